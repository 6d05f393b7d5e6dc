// Walking every match of a word in a hypertext card by script: a 10,000-line file with the word on
// every tenth line (1,000 matches), found one after the other by repeated
// "(hypertext-card-string-search <card> needle)", against a plain byte scan of the same text for
// the same word. The ratio is what the script search costs over the scan.
#include "bench/bench.h"
#include "bench/shape_bench.h"

#include "app/cards/CardLifecycle.h"
#include "app/cards/HypertextCard.h"
#include "app/cards/IndexObjects.h"
#include "app/cards/Items.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/TypeRegistry.h"
#include "app/scriptapi/ApplicationScriptFunctions.h"
#include "scripthost/ScriptEngine.h"
#include "scripthost/ScriptEvaluation.h"
#include "scripthost/ClipsEngine.h"

#include <cctype>
#include <cstdio>
#include <string>

namespace {

const int lines = 10000;

std::string Text()
{
    std::string text;
    for (int i = 0; i < lines; i++) {
        text += "Line " + std::to_string(i) + " of the plain filler text";
        if (i % 10 == 5)
            text += " with a needle in it";
        text += "\r\n";
    }
    return text;
}

std::string WriteFile(const std::string& text)
{
    char directory[MAX_PATH];
    GetTempPathA(sizeof directory, directory);
    std::string path = std::string(directory) + "morva-bench-search.hyp";
    FILE* file = fopen(path.c_str(), "wb");
    if (file) {
        fwrite(text.data(), 1, text.size(), file);
        fclose(file);
    }
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return path;
}

// The matches of the word, letters compared without case, as the search compares them.
int Scan(const std::string& text, const char* word)
{
    size_t length = strlen(word);
    int found = 0;
    for (size_t at = 0; at + length <= text.size(); at++) {
        size_t i = 0;
        while (i < length && tolower((unsigned char)text[at + i]) == word[i])
            i++;
        if (i == length)
            found++;
    }
    return found;
}

long Integer(const std::string& expression)
{
    CallbackResult.type = ScriptResultNone;
    EvaluateScriptCommand(("(return-result " + expression + ")").c_str());
    return CallbackResult.type == ScriptResultInteger ? CallbackResult.integer : -1;
}

}  // namespace

int main()
{
    shapebench::Running running;
    CreateIndexObjectTable();
    RegisterStandardTypes();
    InstallItemAndLinkMakers();
    InstallHypertextCardMakers();
    InstallApplicationScripting();
    if (!StartScriptEngine())
        return 1;
    EvaluateScriptCommand("(deffunction walk (?card)"
                          "  (bind ?n 0)"
                          "  (if (= (hypertext-card-string-search ?card needle 0 0) 1) then (bind ?n 1))"
                          "  (while (= (hypertext-card-string-search ?card needle) 1) (bind ?n (+ ?n 1)))"
                          "  ?n)");

    std::string text = Text();
    std::string path = WriteFile(text);
    long card = Integer("(hypertext-card-create 0 \"Hypertext card\" 0)");
    if (card <= 0 || Integer("(hypertext-card-load-file " + std::to_string(card) + " \"" + path + "\")") != 1) {
        std::printf("the card could not load %s\n", path.c_str());
        return 1;
    }
    std::string walk = "(walk " + std::to_string(card) + ")";
    long matches = Integer(walk);
    int scanned = Scan(text, "needle");
    std::printf("%d lines, %ld matches by script, %d by the scan\n", lines, matches, scanned);
    if (matches != scanned)
        std::printf("the script search found %ld matches, the scan %d\n", matches, scanned);

    double script = morvabench::Seconds([&] { morvabench::Keep(Integer(walk)); }, 5);
    double scan = morvabench::Seconds([&] { morvabench::Keep(Scan(text, "needle")); }, 5);
    std::printf("  script walk %.2f ms, byte scan %.3f ms\n", script * 1e3, scan * 1e3);
    morvabench::Ratio("walking 1,000 matches by script / byte scan of the text", script, scan);
    DeleteFileA(path.c_str());
    return 0;
}

// The program's script functions as a user's scripts meet them: the class library, the script
// host with the development window, every script function registered by the application's
// registration, and the real card kinds (text, hypertext and media cards) made through the type
// registry. Script files are loaded as start-up files are; error lines are read back from the
// development window's console, and every box is answered and recorded.
#ifndef MORVA_TESTS_APP_SCRIPTAPI_SCRIPT_API_FIXTURE_H
#define MORVA_TESTS_APP_SCRIPTAPI_SCRIPT_API_FIXTURE_H

// The controls' headers come before the script engine's, whose macros clash with their names.
#include "controls/qzTextWindow.h"

#include "app/cards/Card.h"
#include "app/cards/CardFrame.h"
#include "app/cards/CardLifecycle.h"
#include "app/cards/EventHandlers.h"
#include "app/cards/HypertextCard.h"
#include "app/cards/IndexFile.h"
#include "app/cards/IndexObjects.h"
#include "app/cards/ItemSelection.h"
#include "app/cards/Items.h"
#include "app/cards/MediaCard.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/TextCard.h"
#include "app/cards/TypeRegistry.h"
#include "app/diagrams/DiagramCard.h"
#include "app/scriptapi/ApplicationScriptFunctions.h"
#include "foundation/qzUtilities.h"
#include "scripthost/ScriptEngine.h"
#include "scripthost/ScriptEvaluation.h"
#include "scripthost/ScriptHost.h"
#include "scripthost/ScriptObjectTable.h"
#include "support/dialog_answerer.h"
#include "scripthost/host_fixture.h"
#include "support/test_paths.h"
#include "scripthost/ClipsEngine.h"

// The engine names macros after the links' type getter.
#undef GetType

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace apitest {

using hosttest::App;

// The development window's console, its pending partial line flushed first.
inline std::string Console()
{
    FlushDeveloperOutput();
    return hosttest::Console();
}

// What the argument of "(keep-value <expression>)" gave, kept even when the engine stopped the
// evaluation around it (a wrong argument count does): its type and value.
struct Kept {
    int type = -1;
    long long integer = 0;
    std::string text;
};
inline Kept kept;

inline void TestKeepValue(void* env)
{
    DATA_OBJECT value;
    EnvRtnUnknown(env, 1, &value);
    kept.type = value.type;
    kept.integer = kept.type == INTEGER ? DOToLong(value) : 0;
    kept.text = kept.type == STRING || kept.type == SYMBOL ? DOToString(value) : "";
}

// The engine started once with the application's registration; each test begins with an empty
// index, fresh event tables, the development window closed and its console empty.
struct Scripts {
    // "caption: text" of every box, in order; each is answered with the button given.
    std::vector<std::string> boxes;
    int answer = IDOK;
    morvatest::DialogAnswerer answerer{[this](HWND box) {
        morvatest::DialogAnswerer::DescribeWhenFilled(box, [this](HWND shown, const morvatest::SeenDialog& d) {
            boxes.push_back(d.caption + ": " + d.text);
            int button = answer;
            if (!GetDlgItem(shown, button))
                button = GetDlgItem(shown, IDOK) ? IDOK : IDYES;
            morvatest::DialogAnswerer::Press(shown, button);
        });
    }};

    Scripts()
    {
        static bool started = false;
        if (!started) {
            started = true;
            App();
            REQUIRE(qzEntryInit(GetModuleHandleA(nullptr), (LPSTR) "", SW_SHOW));
            InstallApplicationScripting();
            InitScriptHost();
            // The start-up turns every watch item on; the traces of deffunction calls would
            // stand between the error lines.
            EnvUnwatch(ScriptEnvironment(), "all");
            EnvDefineFunction2(ScriptEnvironment(), "keep-value", 'v', PTIEF TestKeepValue, "TestKeepValue", nullptr);
        }
        REQUIRE(ScriptHostRunning());
        RegisterStandardTypes();
        InstallItemAndLinkMakers();
        InstallTextCardMaker();
        InstallHypertextCardMakers();
        InstallMediaCardMakers();
        RebuildEventHandlerRegistry();
        ClearIndex();
        IndexModified = FALSE;
        EditLevel = 3;
        MdiMode = 0;
        Reset();
    }
    ~Scripts()
    {
        DeselectAllItems();
        ClearIndex();
        Reset();
        ClearEventHandlerRegistry();
        SetPendingType(&PendingHypertextType, nullptr);
        IndexModified = FALSE;
    }
    static void Reset()
    {
        CloseDeveloperWindow();
        morvatest::Pump();
        App().DeletePendingObjects();
        EvaluateScriptCommand("(clear)");
    }

    // Loads a script file of the fixtures as the "-clips" start-up file of constructs is loaded.
    void Load(const char* name)
    {
        std::string path = std::string(MORVA_SCRIPTAPI_FIXTURES) + "/" + name;
        REQUIRE(EnvLoad(ScriptEnvironment(), path.c_str()) == 1);
    }

    // The answer of "(return-result <expression>)".
    static long Integer(const std::string& expression)
    {
        CallbackResult.type = ScriptResultNone;
        EvaluateScriptCommand(("(return-result " + expression + ")").c_str());
        CHECK_MESSAGE(CallbackResult.type == ScriptResultInteger, expression);
        return CallbackResult.type == ScriptResultInteger ? CallbackResult.integer : -999999;
    }
    static std::string Text(const std::string& expression)
    {
        CallbackResult.type = ScriptResultNone;
        EvaluateScriptCommand(("(return-result " + expression + ")").c_str());
        CHECK_MESSAGE(CallbackResult.type == ScriptResultString, expression);
        return CallbackResult.type == ScriptResultString ? CallbackResult.text : "(no text)";
    }
    // What the development window shows, and empties it for the next check.
    static std::string TakeConsole()
    {
        std::string text = Console();
        if (vkDeveloperFrame* frame = DeveloperFrame())
            frame->GetConsole()->Clear();
        return text;
    }

    // The value the call answered, although the engine stops the evaluation around it.
    static Kept ValueOf(const std::string& call)
    {
        kept = Kept();
        EvaluateScriptCommand(("(keep-value " + call + ")").c_str());
        return kept;
    }

    static vkCard* Card(long id) { return (vkCard*)FindIndexObject((int32_t)id, -1); }
    static std::string Str(long value) { return std::to_string(value); }
};

// A script string of the text, its backslashes doubled.
inline std::string Quoted(const std::string& text)
{
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

// The native frame window of an open card.
inline HWND FrameWindow(vkCard* card)
{
    return card && card->GetFrame() ? card->GetFrame()->GetHWND() : nullptr;
}

inline std::string WindowText(HWND window)
{
    char text[256] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

}  // namespace apitest

#endif

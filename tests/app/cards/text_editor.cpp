// The text card's external editor: started for real (the tests' editor program, which records
// its arguments and appends a line to the file it is given), waited for, and the file loaded
// again; unsaved edits are offered for saving first.
#include "text_card_fixture.h"

using namespace texttest;

namespace {

const char* const appended = "Added by the editor\n";

// Splits at each '\n' and leaves the newline out. Text after the last newline is dropped:
// "-x\nabc" gives only "-x", so a log whose last line was not ended fails the comparison. An empty
// text gives no lines.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// The text as the window holds it.
std::string Crlf(const std::string& text)
{
    std::string out;
    // The text must come in with bare newlines, as a file's "\r\n" would turn into "\r\r\n". Both
    // branches build a std::string because the conditional needs one type.
    for (char ch : text)
        out += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    return out;
}

struct Editing : Cards {
    Editing() : Cards("cards-text-editor") {}
};

}  // namespace

TEST_CASE("the editor's command: EDITOR split at its first blank, the file name one argument")
{
    using Args = std::vector<std::string>;
    struct Case {
        const char* editor;
        Args expected;
    };
    // Two blanks in a row or a blank at the end make no empty argument: "testeditor  -x -y " gives
    // the program, two options and the file name. Quotes keep the blank inside a program's path
    // and are themselves removed. Unset, empty and all-blank values each fall back to notepad.
    const Case cases[] = {
        {"testeditor", {"testeditor", "C:\\a b\\c d.txt"}},
        {"testeditor -x", {"testeditor", "-x", "C:\\a b\\c d.txt"}},
        {"testeditor  -x -y ", {"testeditor", "-x", "-y", "C:\\a b\\c d.txt"}},
        {"\"C:\\Program Files\\ed.exe\" -n", {"C:\\Program Files\\ed.exe", "-n", "C:\\a b\\c d.txt"}},
        {nullptr, {"notepad", "C:\\a b\\c d.txt"}},
        {"", {"notepad", "C:\\a b\\c d.txt"}},
        {"   ", {"notepad", "C:\\a b\\c d.txt"}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.editor ? c.editor : "(unset)");
        CHECK(EditorArguments(c.editor, "C:\\a b\\c d.txt") == c.expected);
    }
}

TEST_CASE_FIXTURE(Editing, "Run Editor runs EDITOR with its option on the file and shows the file as the editor left it")
{
    SetEnvironmentVariableA("EDITOR", "testeditor -x");
    // A file name with blanks arrives whole.
    std::string path = File("my notes.txt", "original\n");
    vkTextCard* card = Shown(path);
    card->SendCommand(vkTEXT_RUN_EDITOR);
    // An unmodified card that has a file goes straight to the editor, with no question, selector
    // or error.
    CHECK(seen.empty());
    // The log holds one line for each argument. Had the path been split at its blank, there would
    // be three lines here instead of two.
    CHECK(Lines(Read(Path("editor.log"))) == std::vector<std::string>{"-x", path});
    CHECK(Read(path) == std::string("original\n") + appended);
    // Checked as soon as the command returns, so the second line proves both the wait for the
    // editor and the reload. The window has "\r\n" where the file has "\n".
    CHECK(Text(card) == "original\r\nAdded by the editor\r\n");
    CHECK(!card->IsModified());
    CHECK(std::string(card->GetFilename()) == path);
    card->Quit(2);
}

TEST_CASE_FIXTURE(Editing, "Run Editor on a modified card asks first: Yes saves the edits for the editor, No drops them")
{
    const std::string question = "Message: Save edits (Yes), Discard edits (No)?";
    struct Case {
        int answer;
        std::string file;
    };
    // With Yes the edit stands before the editor's line, so the save must come before the editor
    // starts. With No the editor gets the file as it was on disk, and the reload replaces the
    // edited text.
    const Case cases[] = {
        {IDYES, std::string("original\nedited\n") + appended},
        {IDNO, std::string("original\n") + appended},
    };
    for (const Case& c : cases) {
        CAPTURE(c.answer);
        // Written afresh in each round, because the editor run of the round before has changed it.
        std::string path = File("asked.txt", "original\n");
        vkTextCard* card = Shown(path);
        Edit(card, "edited\n");
        // Emptied after the edit, so that what is seen afterwards comes from the command alone.
        seen.clear();
        answer = c.answer;
        card->SendCommand(vkTEXT_RUN_EDITOR);
        // Asked once: the reload finds nothing left unsaved.
        CHECK(seen == std::vector<std::string>{question});
        CHECK(Read(path) == c.file);
        CHECK(Text(card) == Crlf(c.file));
        CHECK(!card->IsModified());
        card->Quit(2);
        DestroyCard(card, TRUE);
    }
}

TEST_CASE_FIXTURE(Editing, "Run Editor without a file asks for one; cancelled nothing runs; a save that fails runs nothing")
{
    std::string log = Path("editor.log");
    vkTextCard* card = Shown();
    chosen.clear();
    card->SendCommand(vkTEXT_RUN_EDITOR);
    CHECK(seen == std::vector<std::string>{"selector: Select a text file to open"});
    // The log was not written, so the cancelled selector ended the command before any editor
    // started.
    CHECK(Read(log) == "<none>");
    CHECK(card->GetFilename() == nullptr);

    std::string path = File("picked.txt", "picked\n");
    chosen = path;
    // Cleared first, so that the check below shows the command itself set it.
    IndexModified = FALSE;
    card->SendCommand(vkTEXT_RUN_EDITOR);
    CHECK(Lines(Read(log)) == std::vector<std::string>{path});
    CHECK(std::string(card->GetFilename()) == path);
    CHECK(Text(card) == "picked\r\nAdded by the editor\r\n");
    CHECK(IndexModified);

    // Yes, but the edits cannot be written: they stay, and the editor does not run.
    DeleteFileA(log.c_str());
    // The folder does not exist, so a file in it cannot be created and the save must fail. The log
    // of the run above had to be deleted first, or it could pass for a new one.
    std::string unwritable = Path("no such folder") + "\\gone.txt";
    card->SetFilename(unwritable.c_str());
    Edit(card, "kept\n");
    seen.clear();
    answer = IDYES;
    card->SendCommand(vkTEXT_RUN_EDITOR);
    // The order matters: the question, then the failed save. The command stops there, with the
    // edit still in the window and the card still modified.
    CHECK(seen == std::vector<std::string>{"Message: Save edits (Yes), Discard edits (No)?",
                                           "Morva Error: Text file " + unwritable + " could not be written!"});
    CHECK(Read(log) == "<none>");
    CHECK(card->IsModified());
    CHECK(Text(card) == "picked\r\nAdded by the editor\r\nkept\r\n");
    card->Quit(2);
}

TEST_CASE_FIXTURE(Editing, "an editor that is a batch file, or is not found, is reported and nothing runs")
{
    // The batch file would write ran.txt into its own folder (%~dp0), so the absence of that file
    // shows it was not started.
    std::string batch = File("edit.bat", "@echo off\r\necho ran > \"%~dp0ran.txt\"\r\n");
    File("named.cmd", "@echo off\r\n");
    const std::string refused = " cannot be run: batch files are not started; name a program";
    struct Case {
        std::string editor, message;
    };
    // The messages name the program alone: the option -x and the quotes around the path are not
    // repeated in them.
    const Case cases[] = {
        {batch + " -x", "The editor " + batch + refused},
        // A name without its extension finds the batch file all the same.
        {Path("named"), "The editor " + Path("named") + refused},
        {"\"" + Path("no such editor.exe") + "\"",
         "The editor " + Path("no such editor.exe") + " cannot be run: no such program was found; name a program"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.editor);
        SetEnvironmentVariableA("EDITOR", c.editor.c_str());
        std::string path = File("kept.txt", "kept\n");
        vkTextCard* card = Shown(path);
        seen.clear();
        card->SendCommand(vkTEXT_RUN_EDITOR);
        CHECK(seen == std::vector<std::string>{"Morva Error: " + c.message});
        // No program took the refused editor's place, and the batch file did not run either. The
        // file and the window keep their text.
        CHECK(Read(Path("editor.log")) == "<none>");
        CHECK(Read(Path("ran.txt")) == "<none>");
        CHECK(Read(path) == "kept\n");
        CHECK(Text(card) == "kept\r\n");
        card->Quit(2);
        DestroyCard(card, TRUE);
    }
}

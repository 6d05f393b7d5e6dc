// The main frame's close with unsaved changes, as a table, the managers and editors that may
// refuse a close or a reset, and the index commands of the main menu. A refusing "Exit" handler
// stops each close after the steps under test, so the program's shut-down never runs inside the
// test.
#include "life_fixture.h"

#include "app/cards/MainFrame.h"
#include "app/cards/Preferences.h"
#include "app/cards/UpperLayerHooks.h"
#include "support/settings_guard.h"
#include "support/test_paths.h"

#include <dlgs.h>

#include <string>
#include <vector>

namespace {

using morvatest::DialogAnswerer;
using morvatest::SeenDialog;

// Makes the script function named by its one string argument the "Exit" handler of the "Toplevel"
// table. The result is 0 when that table cannot be found.
long TestRegisterExit(void* env)
{
    vkEventHandlerTable* table = FindEventHandlerTable("Toplevel");
    return table ? table->RegisterHandler("Exit", EnvRtnLexeme(env, 1)) : 0;
}

// A card that refuses to save.
class Unsaved : public lifetest::LifeCard
{
public:
    Unsaved(const char* type) : LifeCard(type, vkKIND_TEXT_CARD) {}
    // Logs the request before refusing, so a test can tell from the events whether the close got
    // as far as asking this card. The 0 is the refusal.
    int SaveIfModified(int) override
    {
        lifetest::events.push_back("save asked");
        return 0;
    }
};
// Has the signature of the registry's makers, so a test can put it in KindMakers.textCard and have
// NewCard produce refusing cards. NewCard's cast to LifeCard still holds, since Unsaved derives
// from it.
qzObject* MakeUnsaved(const char* type) { return new Unsaved(type); }

// Life is constructed first, so the test kinds and an empty index are in place before the top card
// is made here. On the way out the main frame is deleted before Life clears the index.
struct Closing : lifetest::Life {
    morvatest::SettingsGuard guard;
    std::string dir, index;
    // The answers: the save question's button and the file the selector picks (empty: Cancel).
    int answer = IDYES;
    std::string chosen;
    // One entry for each dialog answered, as "caption: text" in the order shown, file selectors
    // included. Tests clear it between steps to judge a step by itself.
    std::vector<std::string> seen;
    // Reads answer and chosen when a dialog appears, not when the fixture is built, so a test may
    // change them between two closes. It is declared after the members it uses and is therefore
    // destroyed before them.
    DialogAnswerer answerer{[this](HWND box) {
        DialogAnswerer::DescribeWhenFilled(box, [this](HWND shown, const SeenDialog& d) {
            seen.push_back(d.caption + ": " + d.text);
            // A file selector is known by its file name field, which is either the combo box cmb13
            // or the edit box edt1. This is tested before the caption, because otherwise the last
            // branch would accept the selector with whatever name it holds.
            if (GetDlgItem(shown, cmb13) || GetDlgItem(shown, edt1)) {
                if (chosen.empty()) {
                    DialogAnswerer::Press(shown, IDCANCEL);
                } else {
                    DialogAnswerer::SetText(shown, GetDlgItem(shown, cmb13) ? cmb13 : edt1, chosen);
                    DialogAnswerer::Press(shown, IDOK);
                }
            } else if (d.caption == "Warning" || d.caption == "Confirm") {
                DialogAnswerer::Press(shown, answer);
            } else {
                // Replace the existing file; OK for reports.
                DialogAnswerer::Press(shown, GetDlgItem(shown, IDYES) ? IDYES : IDOK);
            }
        });
    }};
    Closing()
    {
        // The fixture is built anew for each test case, but the script function is defined just
        // once per run. "11s" means at least one and at most one argument, a string; 'l' is a long
        // result.
        static bool registered = false;
        if (!registered) {
            registered = true;
            EnvDefineFunction2(env, "test-register-exit", 'l', PTIEF TestRegisterExit, "TestRegisterExit", "11s");
        }
        guard.Clear();
        Preferences.SetDefaults();
        MainFrame = new vkMainFrame(nullptr, "Morva", 0, 0, 500, 300);
        dir = morvatest::ScratchDir("cards-main-close");
        index = dir + "\\a.ind";
        // "old" marks a file that no save has touched: the tests compare File() with it to see
        // whether anything was written.
        REQUIRE(morvatest::WriteFile(index, "old"));
        // A backup left by an earlier run would make Backup() report a save that never took place.
        DeleteFileA((index + ".bak").c_str());
        ReplaceOwnedText(CurrentIndexFile, index.c_str());
        EvaluateScriptCommand("(defglobal ?*exits* = 0)");
        // Counts first and then returns 0, the refusal. The count shows that a close got past all
        // the steps before the handler.
        EvaluateScriptCommand("(deffunction on-exit () (bind ?*exits* (+ ?*exits* 1)) 0)");
        EvaluateScriptCommand("(test-register-exit \"on-exit\")");
        // A top card and the modified flag together give the close something it must save and is
        // able to write.
        TopCard = NewCard("Text card", "Top");
        IndexModified = TRUE;
    }
    ~Closing()
    {
        IndexSaveMode = 0;
        delete MainFrame;
        ReplaceOwnedText(CurrentIndexFile, nullptr);
    }
    // Sets the save mode for one close only: 0 asks, 1 saves without asking, 2 discards. Because
    // the "Exit" handler refuses too, a result of 0 does not say where the close stopped; Exits(),
    // File() and seen do.
    int Close(int mode)
    {
        IndexSaveMode = mode;
        int agreed = MainFrame->OnClose();
        IndexSaveMode = 0;
        return agreed;
    }
    long Exits() { return scripttest::Integer("?*exits*"); }
    std::string File() { return morvatest::ReadFile(index); }
    bool Backup() { return GetFileAttributesA((index + ".bak").c_str()) != INVALID_FILE_ATTRIBUTES; }
};

}  // namespace

TEST_CASE_FIXTURE(Closing, "Cancel, or Yes with the selector cancelled, refuses the close and saves nothing")
{
    answer = IDCANCEL;
    CHECK(Close(0) == 0);
    answer = IDYES;
    chosen.clear();
    CHECK(Close(0) == 0);
    CHECK(File() == "old");
    CHECK_FALSE(Backup());
    // The handler was not reached, so both refusals came from the save step itself.
    CHECK(Exits() == 0);
    REQUIRE(seen.size() >= 2);
    CHECK(seen[0] == "Warning: Save Morva index changes?");
}

TEST_CASE_FIXTURE(Closing, "Yes writes the index through a temporary file and keeps the old one as \"<path>.bak\"")
{
    // Picking the current file again leads to the question about replacing it, which the answerer
    // accepts.
    chosen = index;
    NewCard("Text card", "Shown")->Display(nullptr, FALSE, 10, 10, 200, 100, nullptr);
    REQUIRE(OpenCardFrames.Number() == 1);
    CHECK(Close(0) == 0);  // refused by the "Exit" handler, after the steps under test
    CHECK(Exits() == 1);
    CHECK(File().find("header(") != std::string::npos);
    CHECK(morvatest::ReadFile(index + ".bak") == "old");
    CHECK_FALSE(IndexModified);
    // What closed before the refusal stays closed.
    CHECK(OpenCardFrames.Number() == 0);
    // Closing the frame removed no card: "Top", never displayed, and "Shown" are both still in the
    // index.
    CHECK(CardList.Number() == 2);
}

TEST_CASE_FIXTURE(Closing, "save modes and edit levels: what is asked and what is written")
{
    struct Row {
        const char* name;
        int mode, level, answer;
        bool asked, written;
    } rows[] = {
        {"No", 0, 3, IDNO, true, false},
        {"edit level 1", 0, 1, IDYES, false, false},
        {"discard", 2, 3, IDYES, false, false},
        {"save without asking", 1, 3, IDYES, false, true},
    };
    for (const Row& row : rows) {
        CAPTURE(std::string(row.name));
        // Each row starts from an untouched file and a modified index, so what one row wrote
        // cannot pass for the result of the next.
        REQUIRE(morvatest::WriteFile(index, "old"));
        seen.clear();
        IndexModified = TRUE;
        EditLevel = row.level;
        answer = row.answer;
        CHECK(Close(row.mode) == 0);
        CHECK(!seen.empty() == row.asked);
        CHECK((File() != "old") == row.written);
        EditLevel = 3;
    }
    // All four rows reached the handler, so answering No or discarding lets the close go on just
    // as saving does.
    CHECK(Exits() == 4);
}

TEST_CASE_FIXTURE(Closing, "no top card, or a card that refuses to save, refuses the close")
{
    KindMakers.textCard = MakeUnsaved;
    NewCard("Text card", "Refusing");
    CHECK(Close(1) == 0);
    // The refusal came from the card before the file was written, and the top card, an ordinary
    // LifeCard, logged nothing.
    CHECK(lifetest::events == std::vector<std::string>{"save asked"});
    CHECK(File() == "old");
    // Discarding asks no card.
    CHECK(Close(2) == 0);
    CHECK(lifetest::events.size() == 1);
    CHECK(Exits() == 1);
    // Removes the refusing card, so that the next refusal can only come from the missing top card.
    ClearIndex();

    // Changes without a top card cannot be written: kept, not lost.
    KindMakers.textCard = lifetest::MakeText;
    TopCard = nullptr;
    IndexModified = TRUE;
    seen.clear();
    CHECK(Close(1) == 0);
    CHECK(File() == "old");
    CHECK(IndexModified);
    CHECK(Exits() == 1);
    REQUIRE(seen.size() == 1);
    CHECK(seen[0].find("No top card! Cannot save index.") != std::string::npos);
}

TEST_CASE_FIXTURE(Closing, "Clear Index asks first; Save asks for a name when there is no current file")
{
    answer = IDNO;
    DispatchMainCommand(vkCMD_CLEAR_INDEX);
    CHECK(CardList.Number() == 1);
    answer = IDYES;
    DispatchMainCommand(vkCMD_CLEAR_INDEX);
    CHECK(CardList.Number() == 0);
    CHECK_FALSE(IndexModified);
    CHECK(seen == std::vector<std::string>{"Confirm: Delete current hypertext index?", "Confirm: Delete current hypertext index?"});

    seen.clear();
    TopCard = NewCard("Text card", "Top again");
    // Without a current path, the save has to bring up the selector, which is then given b.ind.
    ReplaceOwnedText(CurrentIndexFile, nullptr);
    chosen = dir + "\\b.ind";
    // With no file of that name left from an earlier run, the contents read below must come from
    // this save.
    DeleteFileA(chosen.c_str());
    DispatchMainCommand(vkCMD_SAVE_INDEX);
    REQUIRE(seen.size() >= 1);
    CHECK(seen[0].find("Hypertext index file to save to") == 0);
    CHECK(morvatest::ReadFile(chosen).find("header(") != std::string::npos);
}

namespace {

// The windows of the layers above, asked in turn; the one named in "refusing" refuses.
std::vector<std::string> asked;
std::string refusing;
// Notes the window before deciding, so the refusing one is in the list as well. An empty
// "refusing" matches no window, and all agree.
int Ask(const char* window)
{
    asked.push_back(window);
    return refusing != window;
}

// The hook tables are copied by the member initialisers, before the constructor body overwrites
// them, and are put back before Closing's destructor deletes the main frame.
struct Tools : Closing {
    vkShellWindowHooks savedShell = ShellWindows;
    vkUpperLayerHooks savedUpper = UpperLayers;
    Tools()
    {
        asked.clear();
        refusing.clear();
        // This hook and the card search's return nothing and so cannot refuse; they only leave
        // their mark in the order.
        ShellWindows.closeFileBrowser = [] { asked.push_back("file browser"); };
        ShellWindows.closeCardSearch = [] { asked.push_back("card search"); };
        UpperLayers.closeDiagramTypeManager = [] { return Ask("diagram types"); };
        ShellWindows.closeHypertextTypeManager = [] { return Ask("hypertext types"); };
        ShellWindows.closeMediaTypeManager = [] { return Ask("media types"); };
        UpperLayers.closeSymbolLibrarian = [] { return Ask("symbol librarian"); };
        UpperLayers.closeSymbolEditor = [] { return Ask("symbol editor"); };
        UpperLayers.closeArcSymbolEditor = [] { return Ask("arc symbol editor"); };
    }
    ~Tools()
    {
        ShellWindows = savedShell;
        UpperLayers = savedUpper;
    }
};

}  // namespace

TEST_CASE_FIXTURE(Tools, "the managers and editors are asked in order; the first refusal ends the close, the later ones unasked")
{
    const std::vector<std::string> order = {"file browser",  "diagram types",    "hypertext types",  "media types",
                                            "symbol librarian", "symbol editor", "arc symbol editor", "card search"};
    // Starts at 1 because the file browser cannot refuse. With refuser 3, "media types" refuses
    // and the first four names are expected; with 7, nobody refuses and all eight are.
    for (size_t refuser = 1; refuser <= order.size() - 1; refuser++) {
        // The last row: none refuses, and the "Exit" handler is asked.
        refusing = refuser < order.size() - 1 ? order[refuser] : "";
        CAPTURE(refusing);
        asked.clear();
        long exits = Exits();
        // Mode 2 discards the changes, so no save question comes before the windows under test.
        CHECK(Close(2) == 0);
        std::vector<std::string> expected(order.begin(), order.begin() + (long)refuser + 1);
        CHECK(asked == expected);
        CHECK(Exits() == exits + (refusing.empty() ? 1 : 0));
    }

    // A reset refused by one of them has cleared the index already; the reset event is not raised.
    refusing = "symbol librarian";
    asked.clear();
    long exits = Exits();
    CHECK(MainFrame->Reset() == 0);
    CHECK(asked == std::vector<std::string>{"file browser", "diagram types", "hypertext types", "media types",
                                            "symbol librarian"});
    CHECK(CardList.Number() == 0);
    CHECK(Exits() == exits);
}

// The text card: its menus, loading through the search path, the save rules when it closes and
// from its menu, the clipboard commands, and text cards made from the main menu and the card menu
// with the card tree following.
#include "text_card_fixture.h"

#include "app/cards/CardTree.h"
#include "app/cards/MainFrame.h"
#include "shapes/ShapeLibrary.h"
#include "windows/qzFrame.h"

using namespace texttest;

namespace {

// "label" for each entry of the frame's menu bar, "label: id label | ---- | ..." for each menu.
std::vector<std::string> MenuTexts(HWND frame)
{
    std::vector<std::string> out;
    HMENU bar = GetMenu(frame);
    // A frame without a menu bar gives an empty list, and a bar entry without a submenu gives just
    // its label and a colon.
    for (int i = 0; bar && i < GetMenuItemCount(bar); i++) {
        char label[128] = "";
        GetMenuStringA(bar, i, label, sizeof label, MF_BYPOSITION);
        std::string text = std::string(label) + ":";
        HMENU menu = GetSubMenu(bar, i);
        for (int j = 0; menu && j < GetMenuItemCount(menu); j++) {
            MENUITEMINFOA info = {};
            info.cbSize = sizeof info;
            // Both parts are needed: the type tells separators apart, and the ID is the command
            // number the entry sends. The size must be set before the call or Windows rejects the
            // structure.
            info.fMask = MIIM_FTYPE | MIIM_ID;
            GetMenuItemInfoA(menu, j, TRUE, &info);
            if (info.fType & MFT_SEPARATOR) {
                text += " | ----";
                continue;
            }
            char entry[128] = "";
            GetMenuStringA(menu, j, entry, sizeof entry, MF_BYPOSITION);
            // The first entry follows the colon after a blank and later ones after a bar, so an
            // Edit menu starts "&Edit: 554 Cu&t | 552 &Copy".
            text += (j ? " | " : " ") + std::to_string(info.wID) + " " + entry;
        }
        out.push_back(text);
    }
    return out;
}

std::string Clipboard()
{
    // Stays when the clipboard holds no text. The other marker means it could not be opened, so a
    // failed comparison shows which of the two happened.
    std::string text = "<empty>";
    if (!OpenClipboard(nullptr))
        return "<not opened>";
    // The handle belongs to the clipboard: it is locked only to copy the text out, must not be
    // freed here, and may not be used after CloseClipboard.
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        text = (const char*)GlobalLock(data);
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

void PutOnClipboard(const std::string& text)
{
    REQUIRE(OpenClipboard(nullptr));
    EmptyClipboard();
    // SetClipboardData needs movable memory, and CF_TEXT ends at a zero byte, hence the extra
    // byte.
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    memcpy(GlobalLock(data), text.c_str(), text.size() + 1);
    GlobalUnlock(data);
    // From here on the system owns the memory, so it is not freed.
    SetClipboardData(CF_TEXT, data);
    CloseClipboard();
}

}  // namespace

TEST_CASE_FIXTURE(Cards, "a text card has its title, kind and event class, and four menus with their separators")
{
    vkTextCard* card = (vkTextCard*)CreateNewCard("Text card");
    REQUIRE(card != nullptr);
    CHECK(card->GetClassInfo() == QZ_CLASSINFO(vkTextCard));
    CHECK(std::string(card->GetTitle()) == "A text card");
    CHECK(std::string(card->typeName) == "Text card");
    CHECK(card->kindCode == vkKIND_TEXT_CARD);
    CHECK(std::string(card->GetHandlerTypeName()) == "Text card");
    // Without a file nothing is loaded and nothing is reported.
    card->Display(nullptr, FALSE, 10, 10, 300, 200, nullptr);
    REQUIRE(card->GetFrame() != nullptr);
    CHECK(seen.empty());
    CHECK(card->TextWindow()->IsNative());
    CHECK(std::string(card->TextWindow()->GetName()) == "textWindow");
    // Compares the whole bar at once, so a changed number, label, order or separator fails. Other
    // tests send some of these numbers directly: 81, 84, 88 and 89.
    CHECK(MenuTexts(card->GetFrame()->GetHWND()) ==
          std::vector<std::string>{
              "&File: 92 &Goto Control Window | ---- | 87 &Open File... | 88 &Save File | 89 Save &As... | ---- | "
              "85 Card &Title... | ---- | 84 &Delete Card | 80 &Quit Card",
              "&Edit: 554 Cu&t | 552 &Copy | 553 &Paste | ---- | 550 &Run Editor",
              "&Hyperlinks: 91 &Select Card | 81 &Link New Card... | 82 Link &Card to Selection | ---- | "
              "94 &Order Links... | 83 &Delete Link... | ---- | 93 &Toggle Link Panel Display",
              "&Help: 551 &Help on Text Cards",
          });
    CHECK(CommandNameToId("TextRunEditor") == vkTEXT_RUN_EDITOR);
}

TEST_CASE_FIXTURE(Cards, "a file found through the search path loads under its full path; a missing one is reported")
{
    std::string full = File("notes found.txt", "first line\nsecond line\n");
    // The card is given only the bare file name, so the folder has to be on the search path before
    // the card is shown.
    SearchPath.AddFileDirectory(full.c_str());
    vkTextCard* found = Shown("notes found.txt");
    CHECK(std::string(found->GetFilename()) == full);
    // The file's lines end in LF, the window's in CR LF.
    CHECK(Text(found) == "first line\r\nsecond line\r\n");
    CHECK(!found->IsModified());
    CHECK(seen.empty());

    // A missing file does not undo the card: it keeps the name as given, its frame and its place
    // in the card list, with an empty text.
    vkTextCard* missing = Shown("nowhere.txt", "Missing");
    CHECK(seen == std::vector<std::string>{"Morva Error: Text file nowhere.txt not found!"});
    CHECK(std::string(missing->GetFilename()) == "nowhere.txt");
    CHECK(missing->GetFrame() != nullptr);
    CHECK(CardList.Member(missing));
    CHECK(Text(missing) == "");
}

TEST_CASE_FIXTURE(Cards, "the save rules when a modified card closes")
{
    const std::string question = "Message: Save edits (Yes), Discard edits (No)?";
    // The folder in this path does not exist, so opening the file for writing fails.
    const std::string unwritable = Path("no such folder") + "\\lost.txt";
    struct Case {
        const char* name;
        int mode;          // the save mode of the close
        bool withFile;     // the card has a file
        int answer;        // the save question's button
        std::string pick;  // the file chosen in the selector (empty: Cancel)
        bool unwritable;   // the file cannot be written
        bool closed, modified;
        std::string file;  // the card's file afterwards
        std::vector<std::string> boxes;
    };
    // Mode 0 asks, 1 saves without asking and 2 discards without asking, so the answer column
    // matters only in the rows with mode 0. A cancelled or failed save leaves the card open and
    // still modified, whichever mode was used.
    const Case cases[] = {
        {"discard mode", 2, true, IDYES, "", false, true, false, "old\n", {}},
        {"save mode", 1, true, IDYES, "", false, true, false, "old\nnew\n", {}},
        {"Yes", 0, true, IDYES, "", false, true, false, "old\nnew\n", {question}},
        {"No", 0, true, IDNO, "", false, true, false, "old\n", {question}},
        {"Cancel", 0, true, IDCANCEL, "", false, false, true, "old\n", {question}},
        {"Yes, no file, selector cancelled", 0, false, IDYES, "", false, false, true, "<none>",
         {question, "selector: Select a text file to save to"}},
        {"Yes, no file, a file chosen", 0, false, IDYES, "chosen.txt", false, true, false, "new\n",
         {question, "selector: Select a text file to save to"}},
        {"Yes, the file cannot be written", 0, true, IDYES, "", true, false, true, "<none>",
         {question, "Morva Error: Text file " + unwritable + " could not be written!"}},
        {"save mode, the file cannot be written", 1, true, IDYES, "", true, false, true, "<none>",
         {"Morva Error: Text file " + unwritable + " could not be written!"}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        // Both files are put back to a known state for each row: "card.txt" holds "old" again and
        // "chosen.txt" is gone, so a result left by an earlier row cannot pass for this one's.
        std::string path = File("card.txt", "old\n");
        DeleteFileA(Path("chosen.txt").c_str());
        vkTextCard* card = Shown(c.withFile ? path : "");
        // The file name is changed only after the card has loaded its readable file, so the save
        // is the one step that fails.
        if (c.unwritable)
            card->SetFilename(unwritable.c_str());
        Edit(card, "new\n");
        // Drops what was recorded while the card was shown and edited, so the comparison covers
        // the boxes of the close alone.
        seen.clear();
        answer = c.answer;
        chosen = c.pick.empty() ? "" : Path(c.pick);
        CHECK(card->Quit(c.mode) == (c.closed ? 1 : 0));
        CHECK(seen == c.boxes);
        CHECK((card->GetFrame() == nullptr) == c.closed);
        CHECK(card->IsModified() == (c.modified ? 1 : 0));
        // The mode given to Quit holds for that one close; it is back to 0 even when the card
        // stayed open.
        CHECK(card->GetSaveMode() == 0);
        std::string written = c.unwritable ? unwritable : !c.pick.empty() ? Path(c.pick) : c.withFile ? path : "";
        CHECK(Read(written) == c.file);
        if (!c.pick.empty())
            CHECK(std::string(card->GetFilename()) == Path(c.pick));
        // The cards still open are given up without a question.
        if (card->GetFrame())
            card->Quit(2);
        // Quit closes the frame but leaves the card object, which the checks above still use; it
        // is removed here so that no card is carried into the next row.
        DestroyCard(card, TRUE);
    }
}

TEST_CASE_FIXTURE(Cards, "Save File writes to the card's file; Save As asks for a new name and the card refers to it")
{
    std::string first = File("first.txt", "one\n");
    vkTextCard* card = Shown(first);
    Edit(card, "two\n");
    // 88 is Save File and 89, used below, is Save As, as numbered in the card's File menu.
    card->SendCommand(88);
    CHECK(seen.empty());
    CHECK(Read(first) == "one\ntwo\n");
    CHECK(!card->IsModified());

    Edit(card, "three\n");
    // Reset just before Save As, so the check below can only see a change made by that command.
    IndexModified = FALSE;
    chosen = Path("second.txt");
    card->SendCommand(89);
    CHECK(seen == std::vector<std::string>{"selector: Select a text file to save to"});
    CHECK(Read(chosen) == "one\ntwo\nthree\n");
    // The first file keeps what Save File wrote; the line typed after it goes to the new file
    // alone.
    CHECK(Read(first) == "one\ntwo\n");
    CHECK(std::string(card->GetFilename()) == chosen);
    CHECK(!card->IsModified());
    // The index stores the card's file name.
    CHECK(IndexModified);

    // Cancelled, nothing is written and the card keeps its file.
    Edit(card, "four\n");
    // An empty name makes the fixture cancel the selector.
    chosen.clear();
    card->SendCommand(89);
    CHECK(Read(Path("second.txt")) == "one\ntwo\nthree\n");
    CHECK(std::string(card->GetFilename()) == Path("second.txt"));
    CHECK(card->IsModified());
    card->Quit(2);
}

TEST_CASE_FIXTURE(Cards, "Copy, Cut and Paste go through the clipboard")
{
    vkTextCard* card = Shown(File("clip.txt", "alpha beta\n"));
    qzTextWindow* window = card->TextWindow();
    // The end position is not included: 0 to 5 covers "alpha", and 5 to 10 below covers " beta"
    // with its blank but not the line end.
    window->SetSelection(0, 5);
    card->SendCommand(vkTEXT_COPY);
    CHECK(Clipboard() == "alpha");
    CHECK(Text(card) == "alpha beta\r\n");

    window->SetSelection(5, 10);
    card->SendCommand(vkTEXT_CUT);
    CHECK(Clipboard() == " beta");
    CHECK(Text(card) == "alpha\r\n");
    CHECK(card->IsModified());

    // Replaces the text left by Cut, so the paste has to take what is on the clipboard now.
    PutOnClipboard(" gamma");
    // An empty selection only places the caret, here after "alpha" and before the line end.
    window->SetSelection(5, 5);
    card->SendCommand(vkTEXT_PASTE);
    CHECK(Text(card) == "alpha gamma\r\n");
    card->Quit(2);
}

TEST_CASE_FIXTURE(Cards, "Create Top Card and Link New Card make text cards; the tree follows, Draw Tree redraws it")
{
    InitObjectGraphics(nullptr, nullptr, nullptr, nullptr);
    qzFrame* treeFrame = new qzFrame(nullptr, "tree", 20, 20, 420, 340);
    // The canvas is a child of the frame, so deleting the frame at the end deletes it too, and the
    // global must then be null.
    CardTreeCanvas = new vkCardTreeCanvas(treeFrame, 0, 0, 400, 300, 0);
    TopCard = nullptr;

    // The command asks for a card type, and the fixture picks "Text card" in that choice.
    DispatchMainCommand(vkCMD_CREATE_TOP_CARD);
    REQUIRE(TopCard != nullptr);
    CHECK(TopCard->GetClassInfo() == QZ_CLASSINFO(vkTextCard));
    CHECK(TopCard->GetFrame() != nullptr);
    CHECK(seen == std::vector<std::string>{"choice: Choice"});
    REQUIRE(CardTreeNodes.Number() == 1);
    CHECK(TopCard->treeNode == CardTreeNodes.First()->Data());

    // 81 is Link New Card. The new card joins the end of the card list, and the tree gains one box
    // and one line.
    TopCard->SendCommand(81);
    REQUIRE(CardList.Number() == 2);
    vkCard* linked = (vkCard*)CardList.Last()->Data();
    CHECK(linked->GetClassInfo() == QZ_CLASSINFO(vkTextCard));
    CHECK(linked->GetFrame() != nullptr);
    CHECK(CardTreeNodes.Number() == 2);
    CHECK(CardTreeLinks.Number() == 1);
    CHECK(linked->treeNode != nullptr);

    // Clears only the drawn tree. The cards and their link remain, so Draw Tree can build the same
    // two boxes and one line again.
    ClearCardTree();
    CHECK(CardTreeNodes.Number() == 0);
    DispatchMainCommand(vkCMD_DRAW_TREE);
    CHECK(CardTreeNodes.Number() == 2);
    CHECK(CardTreeLinks.Number() == 1);

    // Deleting the linked card takes its box and line.
    linked->SendCommand(84);
    CHECK(CardTreeNodes.Number() == 1);
    CHECK(CardTreeLinks.Number() == 0);

    // The card is closed and the index cleared while the canvas still exists; then the frame goes
    // with the canvas, and the graphics are shut down last.
    TopCard->Quit(2);
    ClearIndex();
    delete treeFrame;
    CHECK(CardTreeCanvas == nullptr);
    TopCard = nullptr;
    CleanUpObjectGraphics();
}

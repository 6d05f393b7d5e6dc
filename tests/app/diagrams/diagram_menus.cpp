// The diagram card's menu bar and commands, sent as the user's menu choices (WM_COMMAND to the
// card's frame), by id and by command name: menus by the type's switches and the edit level, the
// custom menu's handler, the selection commands following the selection, the title, file and LISP
// commands, control points, clearing, expansions, duplicating images and the toggles.
#include "diagrams_fixture.h"

#include "app/cards/ItemSelection.h"
#include "app/definitions/ArcDefinition.h"
#include "app/definitions/DiagramDefinition.h"
#include "app/diagrams/DiagramPalette.h"
#include "app/diagrams/ExpansionCard.h"
#include "shapes/LineObject.h"
#include "support/dialog_answerer.h"
#include "windows/qzMenu.h"

#include <deque>
#include <fstream>

using namespace diagtest;

namespace {

// Doctest builds a new fixture for each test case, so both containers start empty. A test queues
// its answers before it sends a command, then compares the recorded boxes with the ones it
// expected.
struct Menus : Diagrams {
    // Answers in turn: a file name for a file selector ("" cancels), else a button label or, for a
    // text prompt, "=text" typed before OK. Every box is recorded as "caption: text".
    std::deque<std::string> answers;
    std::vector<std::string> seen;
    // Declared after the two containers its callback uses, so it is built after them and destroyed
    // before them. Keep that order, or the callback could touch a container that no longer exists.
    morvatest::DialogAnswerer answerer{[this](HWND handle) {
        morvatest::DialogAnswerer::DescribeWhenFilled(handle, [this](HWND shown, const morvatest::SeenDialog& d) {
            // Each box takes one answer from the front. An empty queue gives "", which cancels a
            // file selector and presses OK elsewhere, so a box no test expected is still closed
            // and recorded rather than left waiting.
            std::string answer = answers.empty() ? "" : answers.front();
            if (!answers.empty())
                answers.pop_front();
            // Either file name control of the common file dialog marks the box as a file selector.
            // The combo box is tried first when the name is typed, the plain edit field otherwise.
            if (GetDlgItem(shown, cmb13) || GetDlgItem(shown, edt1)) {
                seen.push_back("file: " + d.caption);
                if (answer.empty()) {
                    morvatest::DialogAnswerer::Press(shown, IDCANCEL);
                } else {
                    morvatest::DialogAnswerer::SetText(shown, GetDlgItem(shown, cmb13) ? cmb13 : edt1, answer);
                    morvatest::DialogAnswerer::Press(shown, IDOK);
                }
                // Leaving here keeps a selector to one record, with its caption alone; the code
                // below would record it again and look for a button.
                return;
            }
            seen.push_back(d.caption + ": " + d.text);
            // For example "=Main flow" types "Main flow" into the first edit field, and the answer
            // then becomes "OK", so the button search below confirms the prompt.
            if (!answer.empty() && answer[0] == '=') {
                if (HWND edit = FindWindowExA(shown, nullptr, "Edit", nullptr))
                    SetWindowTextA(edit, answer.substr(1).c_str());
                answer = "OK";
            }
            // A label the box does not have falls back to IDOK, so a misspelt answer confirms the
            // box. The check on what was recorded does not show which button was pressed.
            HWND button = morvatest::DialogAnswerer::FindButton(shown, answer.empty() ? "OK" : answer);
            morvatest::DialogAnswerer::Press(shown, button ? GetDlgCtrlID(button) : IDOK);
        });
    }};

    Menus() : Diagrams("diagrams-menus") {}

    // The user's menu choice on the card's frame.
    void Choose(vkCard* card, int id)
    {
        REQUIRE(card->GetFrame() != nullptr);
        // SendMessageA returns only when the frame has handled the message, boxes included, so a
        // test can check results on the next line. Zero in the high word and in the last argument
        // is how Windows marks a menu choice.
        SendMessageA(card->GetFrame()->GetHWND(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
    }
    // Null when the card has no frame. Titles, Entries and Has take that as no menus, while
    // Enabled uses the bar unchecked and needs a card that has one.
    qzMenuBar* Bar(vkCard* card) { return card->GetFrame() ? card->GetFrame()->GetMenuBar() : nullptr; }
    std::vector<std::string> Titles(vkCard* card)
    {
        std::vector<std::string> titles;
        qzMenuBar* bar = Bar(card);
        for (int i = 0; bar && i < bar->GetMenuCount(); i++)
            titles.push_back(bar->GetMenuTitle(i));
        return titles;
    }
    // The labels of the menu's entries, separators as "-".
    std::vector<std::string> Entries(vkCard* card, const char* title)
    {
        std::vector<std::string> labels;
        qzMenuBar* bar = Bar(card);
        for (int i = 0; bar && i < bar->GetMenuCount(); i++) {
            // The title is compared as written, ampersand included, so "File" would not find
            // "&File". No match gives an empty list.
            if (std::string(bar->GetMenuTitle(i)) != title)
                continue;
            for (qzNode* node = bar->GetMenu(i)->GetItems()->First(); node; node = node->Next()) {
                qzMenuItem* item = (qzMenuItem*)node->Data();
                labels.push_back(item->IsSeparator() ? "-" : item->GetLabel());
            }
        }
        return labels;
    }
    bool Has(vkCard* card, int id) { return Bar(card) && Bar(card)->FindItemForId(id); }
    bool Enabled(vkCard* card, int id)
    {
        // The lookup is by command id and reaches into submenus. A missing id returns -1, which
        // has all bits set and would pass for a disabled entry, so that case fails the test
        // instead.
        UINT state = GetMenuState(Bar(card)->GetHMENU(), id, MF_BYCOMMAND);
        REQUIRE(state != (UINT)-1);
        return !(state & (MF_GRAYED | MF_DISABLED));
    }
    // Makes a "Process" image and moves it to the given point. The positions matter to Line, which
    // reads them for its ends, and to the Duplicate Image test, which compares them with the
    // copy's.
    CanvasObject* Node(vkDiagramCard* card, float x, float y)
    {
        CanvasObject* shape = card->CreateNodeImage("Process");
        REQUIRE(shape != nullptr);
        shape->Move(x, y, FALSE);
        return shape;
    }
    // Builds the arc object with its own id first, then its image, then joins the image to both
    // nodes. The ends are set explicitly from the nodes' positions, so moving a node before this
    // call changes the line.
    LineObject* Line(vkDiagramCard* card, CanvasObject* from, CanvasObject* to)
    {
        auto* arc = new vkArcObject(flow, "Link", card);
        arc->SetId(qzNewId());
        LineObject* line = arc->CreateImage(card, nullptr, nullptr);
        REQUIRE(line != nullptr);
        from->AddLine(line, to);
        line->SetEnds(from->GetX(), from->GetY(), to->GetX(), to->GetY());
        return line;
    }
    // A full path, so that a name typed into a file selector does not depend on the folder the
    // dialog happens to show.
    std::string Path(const char* name) { return dir + "\\" + name; }
};

}  // namespace

TEST_CASE_FIXTURE(Menus, "menu bars by the type's switches and the edit level")
{
    flow->SetCustomMenuName("&Tools");
    flow->customMenuItems.Add("&Count");
    const std::vector<std::string> all = {"&File", "&Edit", "&Layout", "&Tools", "&Hyperlinks", "&Help"};
    // Each row gives the edit level, the value for all five switches, the expected titles and
    // whether the palette toggle is there. At level 1 with the switches on, Edit, Layout and the
    // custom menu go; at level 3 with them off, only the custom menu stays, as no switch in the
    // list covers it.
    struct Case {
        int level;
        bool switchesOn;
        std::vector<std::string> titles;
        bool palette;
    } cases[] = {
        {3, true, all, true},
        {2, true, all, true},
        {1, true, {"&File", "&Hyperlinks", "&Help"}, false},
        {3, false, {"&Tools"}, false},
        {1, false, {}, false},
    };
    // Pointers to members let one loop set the five switches together. The tool bar has a flag of
    // its own, tested separately below.
    int vkDiagramDefinition::*switches[] = {&vkDiagramDefinition::showFileMenu, &vkDiagramDefinition::showEditMenu,
                                            &vkDiagramDefinition::showLayoutMenu,
                                            &vkDiagramDefinition::showHyperlinksMenu,
                                            &vkDiagramDefinition::showHelpMenu};
    for (const Case& c : cases) {
        CAPTURE(c.level);
        CAPTURE(c.switchesOn);
        EditLevel = c.level;
        for (auto flag : switches)
            flow->*flag = c.switchesOn;
        // A new card for each row, made after the level and switches are set, so that its menu bar
        // reflects that row.
        vkDiagramCard* card = NewCard();
        CHECK(Titles(card) == c.titles);
        CHECK(Has(card, 229) == c.palette);
        if (c.switchesOn)
            CHECK(Has(card, 224));
        // The row's card is closed and pending deletions are carried out before the next row, so
        // cards do not pile up through the loop.
        card->Quit(2);
        qzTheApp->DeletePendingObjects();
    }
    // The last row left the level at 1 and the switches off; the File menu checks below need the
    // full menus back.
    EditLevel = 3;
    for (auto flag : switches)
        flow->*flag = 1;

    // Without the tool bar switch there is no toggle for it.
    flow->showToolbar = 0;
    vkDiagramCard* plain = NewCard();
    CHECK_FALSE(Has(plain, 224));
    flow->showToolbar = 1;

    // The top-level File menu against an expansion card's.
    CHECK(Entries(plain, "&File") ==
          std::vector<std::string>{"&Goto Control Window", "-", "&Open File...", "&Save File", "Save &As...", "-",
                                   "B&rowse...", "-", "&Print...", "Print Pre&view", "&Export PostScript...",
                                   "Print &Hierarchy to Files", "Save &Bitmap...", "Save &Metafile...", "-",
                                   "Opt&ions...", "Card &Title...", "-", "&Delete Card", "&Quit Card"});
    // Compared with the top-level menu, an expansion has no Open, Save, Save As, Browse or Print
    // Hierarchy entries and gains Goto Hierarchy Root.
    vkDiagramCard* expansion = plain->CreateExpansion(nullptr, nullptr);
    REQUIRE(expansion != nullptr);
    CHECK(Entries(expansion, "&File") ==
          std::vector<std::string>{"&Goto Control Window", "Goto &Hierarchy Root", "-", "&Print...", "Print Pre&view",
                                   "&Export PostScript...", "Save &Bitmap...", "Save &Metafile...", "-",
                                   "Opt&ions...", "Card &Title...", "-", "&Delete Card", "&Quit Card"});
    // Goto Hierarchy Root shows the root again.
    plain->Quit(2);
    // Closing took the root's frame away but left the card itself. Requiring null here proves that
    // the frame found after the command was made by it.
    REQUIRE(plain->GetFrame() == nullptr);
    Choose(expansion, 249);
    CHECK(plain->GetFrame() != nullptr);
}

TEST_CASE_FIXTURE(Menus, "custom menu entries reach the CustomMenu handler with the label as written")
{
    flow->SetCustomMenuName("&Tools");
    // In menu text a single ampersand marks the access key, a doubled one shows as one, and a tab
    // starts the shortcut column. The handler should get none of that markup: "&Run && stop"
    // arrives as "Run & stop", and the second entry ends before its tab.
    flow->customMenuItems.Add("&Run && stop");
    flow->customMenuItems.Add("Say \"hi\" \\ there\tCtrl+H");
    Listen({"CustomMenu"});
    vkDiagramCard* card = NewCard();
    CHECK(Entries(card, "&Tools") == std::vector<std::string>{"&Run && stop", "Say \"hi\" \\ there\tCtrl+H"});
    std::string id = std::to_string(card->GetId());
    // The handler's arguments: the card id and the label as one string, as it stands.
    auto label = [] { return scripttest::Text("(nth$ 4 ?*heard*)"); };
    Choose(card, 300);
    // Fields of the recorded call count from 1: the second is the event name, the third the card
    // id, the fourth the label.
    CHECK(scripttest::Text("(str-cat (nth$ 2 ?*heard*) \" \" (nth$ 3 ?*heard*))") == "CustomMenu " + id);
    CHECK(label() == "Run & stop");
    // Clears the record, so the next label() can only come from the next command.
    Forget();
    // Custom entries take ids from 300 in the order they were added, so 301 is the second of the
    // two and 302 lies past the end.
    CHECK(card->SendCommand(301) == 1);
    CHECK(label() == "Say \"hi\" \\ there");
    Forget();
    // Past the entries, and without a handler: nothing.
    Choose(card, 302);
    // Entry 300 still exists in the menu but now has no handler. The single check below covers
    // this choice and the one of 302, as the record was cleared before both.
    FindEventHandlerTable("Flow")->DeleteHandlers();
    Choose(card, 300);
    CHECK(Heard().empty());
}

TEST_CASE_FIXTURE(Menus, "the selection commands follow the first and last selected item, Duplicate on the type's other cards")
{
    vkDiagramCard* card = NewCard();
    vkDiagramCard* other = NewCard();
    CanvasObject* a = Node(card, 60, 60);
    CanvasObject* b = Node(card, 160, 60);
    const int selectionIds[] = {234, 235, 232, 204, 205, 230, 231, 225, 218, 219, 221, 236, 222, 207, 210};
    // Counts the enabled ids, so 0 or 15 shows that the whole group switches together; a command
    // left behind would give a number in between. Enabled also requires each id to be in the menu.
    auto enabled = [&](vkCard* on) {
        int count = 0;
        for (int id : selectionIds)
            count += Enabled(on, id);
        return count;
    };
    CHECK(enabled(card) == 0);
    CHECK_FALSE(Enabled(other, 232));
    CHECK(Enabled(card, 209));  // not a selection command

    a->Select(TRUE);
    CHECK(enabled(card) == 15);
    // Duplicate, 232, acts on a destination card and takes its source from a selection elsewhere,
    // so the other card offers it with nothing selected there. Command 234 follows the card's own
    // selection and stays disabled.
    CHECK(Enabled(other, 232));
    CHECK_FALSE(Enabled(other, 234));
    b->Select(TRUE);
    // With b selected first, the selection never becomes empty, so dropping a must leave the
    // commands enabled. Only the last deselection below turns them off.
    a->Select(FALSE);
    CHECK(enabled(card) == 15);
    b->Select(FALSE);
    CHECK(enabled(card) == 0);
    CHECK_FALSE(Enabled(other, 232));
}

TEST_CASE_FIXTURE(Menus, "commands reach their operations by id and by name; 211 and 214 do nothing")
{
    vkDiagramCard* card = NewCard();
    CanvasObject* a = Node(card, 60, 60);
    CanvasObject* b = Node(card, 160, 60);
    // Each row has a step that sets up the state and a test of the result. Both palette rows use
    // the same id and start from opposite states, to prove that the command toggles.
    struct Case {
        int id;
        std::function<void()> before;
        std::function<bool()> done;
    } cases[] = {
        {209, [] {}, [&] { return a->Selected() && b->Selected(); }},
        {201, [&] { a->Select(TRUE); }, [&] { return !a->Selected(); }},
        {236, [&] { a->Select(TRUE); },
         [&] { return card->GetShapes()->Last()->Data() == a; }},
        {222, [&] { a->Select(TRUE); },
         [&] { return card->GetShapes()->First()->Data() == a; }},
        {243, [] {}, [&] { return std::abs(card->scale - 0.5f) < 0.01f; }},
        {248, [] {}, [&] { return std::abs(card->scale - 1.0f) < 0.01f; }},
        {224, [&] { card->ShowToolBar(1, 1); }, [&] { return card->showToolBar == 0; }},
        {229, [&] { card->ShowPalette(FALSE); }, [&] { return PaletteCanvasOf(flow) && card->showPalette == 1; }},
        {229, [&] { card->ShowPalette(TRUE); }, [&] { return !PaletteCanvasOf(flow) && card->showPalette == 0; }},
        {215, [] {}, [&] { return card->GetShapes()->Number() == 2; }},
        {211, [] {}, [&] { return card->GetShapes()->Number() == 2 && !card->IsModified(); }},
        {214, [] {}, [&] { return card->GetShapes()->Number() == 2 && !card->IsModified(); }},
    };
    // The table runs twice on one card, by id and then by name, so a row must work from what
    // earlier rows left. Row 243 halves the scale and 248 brings it back to 1; 236 puts a last in
    // the shape list and 222 puts it first again.
    for (int byName = 0; byName < 2; byName++)
        for (const Case& c : cases) {
            CAPTURE(c.id);
            CAPTURE(byName);
            // Both resets come before the row's own setup, which may select a. A clean modified
            // flag is what lets rows 211 and 214 show that they changed nothing.
            card->DeselectAll();
            card->SetModified(0);
            c.before();
            if (byName) {
                // The name must lead back to the same command, so a missing name stops the test
                // before it is used.
                const char* name = CommandIdToName(c.id);
                REQUIRE(name != nullptr);
                CHECK(card->SendCommandString(name) == 1);
            } else {
                CHECK(card->SendCommand(c.id) == 1);
            }
            CHECK(c.done());
        }
    card->ShowPalette(FALSE);
    CHECK(seen.empty());
}

TEST_CASE_FIXTURE(Menus, "Card Title asks with the card's type and level, and marks the card and the index")
{
    vkDiagramCard* card = NewCard();
    answers = {"=Main flow"};
    // Cleared just before the command, so that finding it set afterwards can only be due to the
    // title change.
    IndexModified = FALSE;
    Choose(card, 85);
    CHECK(seen == std::vector<std::string>{"Edit Title: Please enter title for card of type Flow (top level)"});
    CHECK(std::string(card->GetTitle()) == "Main flow");
    CHECK(card->IsModified());
    CHECK(IndexModified);

    vkDiagramCard* expansion = card->CreateExpansion(nullptr, nullptr);
    REQUIRE(expansion != nullptr);
    seen.clear();
    answers = {"Cancel"};
    Choose(expansion, 85);
    // The cancelled prompt is recorded too, because the caption and text are stored before the
    // button is pressed.
    CHECK(seen == std::vector<std::string>{"Edit Title: Please enter title for card of type Flow (expansion)"});
    CHECK(std::string(expansion->GetTitle()) != "Main flow");
}

TEST_CASE_FIXTURE(Menus, "Save, Save As, the LISP export and Open go to the files chosen")
{
    vkDiagramCard* card = NewCard();
    Node(card, 60, 60);
    answers = {Path("first.dia")};
    // The card has no file name yet, so Save has to ask for one just as Save As does.
    Choose(card, 88);
    CHECK(seen == std::vector<std::string>{"file: Select a diagram card filename to save to"});
    CHECK(std::ifstream(dir + "/first.dia").good());
    CHECK_FALSE(card->IsModified());
    // Save As always asks; once a name is known Save asks nothing.
    seen.clear();
    // The added node makes the card differ from first.dia, which holds one node; the Open check
    // further down relies on that difference.
    Node(card, 160, 60);
    answers = {Path("second.dia")};
    Choose(card, 89);
    CHECK(seen == std::vector<std::string>{"file: Select a diagram card filename to save to"});
    CHECK(std::ifstream(dir + "/second.dia").good());
    CHECK(std::string(card->GetFilename()).find("second.dia") != std::string::npos);
    seen.clear();
    Node(card, 160, 160);
    // No answer is queued and no box may appear. The node added just before gives Save an edit to
    // write, and the cleared modified flag shows that it did.
    Choose(card, 88);
    CHECK(seen.empty());
    CHECK_FALSE(card->IsModified());

    seen.clear();
    answers = {Path("flow.lsp")};
    CHECK(card->SendCommand(200) == 1);
    CHECK(seen == std::vector<std::string>{"file: Select a LISP file to write to"});
    std::ifstream lisp(dir + "/flow.lsp");
    std::string first;
    std::getline(lisp, first);
    CHECK(first.find("diagram") != std::string::npos);

    // Open: the first file (one node) replaces the two nodes.
    seen.clear();
    answers = {Path("first.dia")};
    // The card was just saved, so no question about edits comes up and the selector is the only
    // box.
    Choose(card, 87);
    CHECK(seen == std::vector<std::string>{"file: Select a diagram card filename to open"});
    // Three nodes had been put on the card by now, and first.dia was saved with one, so a count of
    // 1 proves that the old content was replaced and not added to.
    CHECK(card->GetNodeObjects().Number() == 1);
    CHECK(std::string(card->GetFilename()).find("first.dia") != std::string::npos);

    // Cancelled choices do nothing.
    seen.clear();
    answers = {"", "", ""};
    Choose(card, 87);
    Choose(card, 89);
    // A cancelled export still returns 1: the result says the command was recognised, not that a
    // file was written.
    CHECK(card->SendCommand(200) == 1);
    CHECK(seen.size() == 3);
    CHECK(std::string(card->GetFilename()).find("first.dia") != std::string::npos);
}

TEST_CASE_FIXTURE(Menus, "Open File asks to save edits first and keeps the diagram when the new file cannot be read")
{
    vkDiagramCard* card = NewCard();
    Node(card, 60, 60);
    card->SetFilename(Path("kept.dia").c_str());
    REQUIRE(card->SaveDiagram(card->GetFilename()) == 1);
    vkDiagramCard* expansion = card->CreateExpansion(nullptr, nullptr);
    REQUIRE(expansion != nullptr);
    // The id is kept because the card behind the pointer might be deleted by a later step; looking
    // the id up in the index is valid either way.
    long expansionId = expansion->GetId();
    Node(card, 160, 60);
    REQUIRE(card->IsModified());
    // The clause is never closed, so the file exists and can be chosen but cannot be parsed.
    Write("broken.dia", "diagram(type = \"Flow\"\n");

    // Cancel at the question: nothing changes.
    answers = {Path("broken.dia"), "Cancel"};
    // The file selector comes first and the question about edits second, so the answers are queued
    // in that order.
    Choose(card, 87);
    CHECK(seen == std::vector<std::string>{"file: Select a diagram card filename to open",
                                           "Diagram card: Save diagram edits (Yes), discard edits (No)?"});
    CHECK(card->GetNodeObjects().Number() == 2);

    // Discarding, then a file that cannot be read: the card, its file name and its expansion stay.
    seen.clear();
    // The third answer closes the box that reports the failed read. Only the number of boxes is
    // checked, not that box's text.
    answers = {Path("broken.dia"), "No", "OK"};
    Choose(card, 87);
    CHECK(seen.size() == 3);
    CHECK(card->GetNodeObjects().Number() == 2);
    CHECK(std::string(card->GetFilename()).find("kept.dia") != std::string::npos);
    CHECK(FindIndexObject((int32_t)expansionId, -1) != nullptr);
    // Answering No does not clear the flag by itself. As the read failed, the edits are still on
    // the card and still count as unsaved.
    CHECK(card->IsModified());
}

TEST_CASE_FIXTURE(Menus, "control points change only the selected lines and mark the card; clearing takes the expansions first")
{
    vkDiagramCard* card = NewCard();
    CanvasObject* a = Node(card, 60, 60);
    CanvasObject* b = Node(card, 200, 60);
    LineObject* line = Line(card, a, b);
    vkArcDefinition* link = flow->FindArcDefinition("Link");
    // The junction gets its symbol from the fixture's library; both names are set before the image
    // is made from the definition.
    link->SetJunctionLibrary("Fixture");
    link->SetJunctionSymbol("Spot");
    CanvasObject* junction = link->CreateJunctionImage(card, nullptr);
    REQUIRE(junction != nullptr);
    card->AddShape(junction);
    int points = line->GetLineControlPoints()->Number();
    card->SetModified(0);
    // A line, a node and a junction are selected together, so the command has to pick out the line
    // and leave the other two alone.
    line->Select(TRUE);
    a->Select(TRUE);
    junction->Select(TRUE);
    Choose(card, 204);
    CHECK(line->GetLineControlPoints()->Number() == points + 1);
    CHECK(card->IsModified());
    // The line must stay selected, since command 205 below removes the point again without a new
    // selection.
    CHECK(line->Selected());
    card->SetModified(0);
    Choose(card, 205);
    CHECK(line->GetLineControlPoints()->Number() == points);
    CHECK(card->IsModified());

    // Clearing: Cancel keeps everything; OK deletes the expansion card, then every image.
    vkDiagramCard* expansion = card->CreateExpansion(a, nullptr);
    REQUIRE(expansion != nullptr);
    long expansionId = expansion->GetId();
    answers = {"Cancel"};
    card->SendCommand(206);
    CHECK(seen == std::vector<std::string>{"Warning: Delete all diagram elements?"});
    // The junction is also on the card, yet the count is 2: it is not among the node objects.
    CHECK(card->GetNodeObjects().Number() == 2);
    answers = {"OK"};
    card->SendCommand(206);
    // The expansion pointer must not be used after this command, so the check goes through the id
    // saved earlier.
    CHECK(FindIndexObject((int32_t)expansionId, -1) == nullptr);
    CHECK(card->GetNodeObjects().Number() == 0);
}

TEST_CASE_FIXTURE(Menus, "New Expansion expands the first selected image, or asks to expand the card")
{
    vkDiagramCard* card = NewCard();
    CanvasObject* a = Node(card, 60, 60);
    CanvasObject* b = Node(card, 160, 60);
    // Selected in the reverse of creation order, so the test can tell the first image in the
    // card's shape list from the first one selected.
    b->Select(TRUE);
    a->Select(TRUE);
    Choose(card, 208);
    // Exactly one of the two may still be selected. The image that was expanded loses its
    // selection, which is how the next line identifies it.
    CHECK(!a->Selected() != !b->Selected());
    CanvasObject* expanded = a->Selected() ? b : a;
    CHECK(expanded == card->GetShapes()->First()->Data());
    bool linked = false;
    // The callback returns true at the match, which ends the walk and keeps the result; the
    // counting callbacks below return false to visit every expansion.
    ForEachExpansion(card, [&](vkItem* item, vkDiagramCard*) { return linked = item == RecordOf(expanded)->item; });
    CHECK(linked);
    CHECK(seen.empty());

    card->DeselectAll();
    // One answer for each of the two choices that follow: the first refuses the link, the second
    // accepts it.
    answers = {"No", "Yes"};
    Choose(card, 208);
    CHECK(seen == std::vector<std::string>{"Message: Link this card to an expansion card?"});
    int expansions = 0;
    // An expansion of the card as a whole hangs from its special item, not from an image's item,
    // so only those are counted. The counter carries over to the second walk, which works because
    // this one must leave it at 0.
    ForEachExpansion(card, [&](vkItem* item, vkDiagramCard*) {
        expansions += item == card->GetSpecialItem();
        return false;
    });
    CHECK(expansions == 0);
    Choose(card, 208);
    ForEachExpansion(card, [&](vkItem* item, vkDiagramCard*) {
        expansions += item == card->GetSpecialItem();
        return false;
    });
    CHECK(expansions == 1);
}

TEST_CASE_FIXTURE(Menus, "Duplicate Image puts another image of the object on the card, within one hierarchy and type")
{
    vkDiagramCard* root = NewCard();
    CanvasObject* a = Node(root, 80, 90);
    vkDiagramCard* expansion = root->CreateExpansion(nullptr, nullptr);
    REQUIRE(expansion != nullptr);
    // Creating the node and the expansion may have marked the root, so the flag is cleared for the
    // later check that duplicating onto the expansion marks the root.
    root->SetModified(0);
    a->Select(TRUE);
    // The command goes to the destination card, while the source is the image selected on the
    // root.
    Choose(expansion, 232);
    CHECK(seen.empty());
    REQUIRE(expansion->GetShapes()->Number() == 1);
    CanvasObject* copy = (CanvasObject*)expansion->GetShapes()->First()->Data();
    // Both images share one object, so the copy is a second view of it and not a new object; it
    // also takes the source's position.
    CHECK(RecordOf(copy)->object == RecordOf(a)->object);
    CHECK(copy->GetX() == doctest::Approx(80));
    CHECK(copy->GetY() == doctest::Approx(90));
    CHECK(root->IsModified());

    // Another hierarchy; another type (a card of a second type in this hierarchy's place).
    vkDiagramCard* stranger = NewCard();
    // The image a is still selected on the root, but this card is the root of its own hierarchy,
    // so the command is refused with a warning and adds nothing.
    Choose(stranger, 232);
    CHECK(seen == std::vector<std::string>{"Warning: Object not in same hierarchy as destination card - ignoring"});
    CHECK(stranger->GetShapes()->Number() == 0);
    seen.clear();
    // The expansion accepted the image before, so changing only its type makes the type check the
    // one that refuses. The count of 1 below is the earlier copy.
    expansion->SetDiagramType("Chart");
    Choose(expansion, 232);
    CHECK(seen == std::vector<std::string>{"Warning: Card types must be identical for this operation!"});
    CHECK(expansion->GetShapes()->Number() == 1);
    // Puts the type back, so the card does not reach the fixture's cleanup under a changed type.
    expansion->SetDiagramType("Flow");
}

// The diagram canvas as the user meets it: clicks and drags on the empty canvas, the rubber band,
// the control keys, the highlight of linked images, the card's tool bar and its "Diagram Options"
// dialog. Mouse events go through the canvas's event handler and keys through its window.
#include "app/cards/HelpForm.h"
#include "controls/qzCheckBox.h"
#include "controls/qzText.h"

#include "diagrams_fixture.h"

#include "app/cards/TypeRegistry.h"
#include "app/diagrams/DiagramToolBar.h"
#include "app/diagrams/ImageEvents.h"
#include "graphics/qzPen.h"
#include "shapes/ControlPoint.h"
#include "shapes/LineObject.h"
#include "support/dialog_answerer.h"
#include "support/library_fixture.h"
#include "windows/qzWindowPeer.h"

#include <map>

// The script engine's header names a macro after the controls' setter.
#undef SetValue

using namespace diagtest;

namespace {

// Fixture for the canvas tests, built on two process nodes a and b on one card. It keeps a copy of
// the global palette queries, because a test may replace them.
struct Canvas : TwoProcesses {
    vkPaletteQueries savedPalette = PaletteQueries;
    Canvas() : TwoProcesses("diagrams-canvas") {}
    // Puts the palette queries back. Without this a later test's clicks would still ask the
    // replaced query and could place nodes.
    ~Canvas() { PaletteQueries = savedPalette; }

    // A drag from (x1, y1) to (x2, y2): pressed 4 to the left, past the threshold, so that the drag
    // begins at (x1, y1).
    void Drag(bool right, float x1, float y1, float x2, float y2, int keys = 0)
    {
        // Drag(false, 60, 20, 200, 100) presses at (56, 20), starts the drag at (60, 20), moves to
        // (200, 100) and releases there. The two flags after the position tell which button is
        // held, and the release passes both as false.
        Mouse(right ? qzEVENT_TYPE_RIGHT_DOWN : qzEVENT_TYPE_LEFT_DOWN, x1 - 4, y1, !right, right, keys);
        Mouse(qzEVENT_TYPE_MOTION, x1, y1, !right, right, keys);
        Mouse(qzEVENT_TYPE_MOTION, x2, y2, !right, right, keys);
        Mouse(right ? qzEVENT_TYPE_RIGHT_UP : qzEVENT_TYPE_LEFT_UP, x2, y2, false, false, keys);
    }
};

}  // namespace

TEST_CASE_FIXTURE(Canvas, "a left click on the empty canvas deselects the images unless CanvasLeftClick answers 0")
{
    Listen({"CanvasLeftClick"});
    a->Select(TRUE);
    b->Select(TRUE);
    // The handler's 0 stops the canvas's own reaction, so both images must still be selected after
    // the click.
    Answer(0);
    Click(300, 200, KEY_SHIFT);
    // The record ends with the position and then the shift and control flags, here 1 0 for a click
    // with shift held.
    CHECK(Heard() == "| CanvasLeftClick " + CardId() + " 300.0 200.0 1 0");
    CHECK(a->Selected());
    CHECK(b->Selected());

    Answer(1);
    Click(300, 200);
    CHECK(!a->Selected());
    CHECK(!b->Selected());
}

TEST_CASE_FIXTURE(Canvas, "with a node tool chosen in the palette a click places a node of its type at the click")
{
    // Static so that the lambda can read it without a capture; the test changes the chosen tool by
    // assigning to it.
    static const char* chosen = nullptr;
    PaletteQueries.selectedNodeType = [](vkDiagramCard*) { return chosen; };
    chosen = "Process";
    int before = card->GetNodeObjects().Number();
    Click(300, 210);
    REQUIRE(card->GetNodeObjects().Number() == before + 1);
    // New nodes go to the end of the card's list, so the last object is the one just placed. Its
    // image's position must be the click itself.
    auto* object = (vkDiagramObject*)card->GetNodeObjects().Last()->Data();
    auto* image = (CanvasObject*)object->GetImages().First()->Data();
    CHECK(image->GetX() == doctest::Approx(300));
    CHECK(image->GetY() == doctest::Approx(210));

    // An unknown type places nothing; a handler answering 0 stops the tool too.
    chosen = "No such type";
    Click(300, 100);
    CHECK(card->GetNodeObjects().Number() == before + 1);
    // The type is valid again, so the unchanged count below can come from the handler's 0 alone.
    chosen = "Process";
    Listen({"CanvasLeftClick"});
    Answer(0);
    Click(300, 100);
    CHECK(card->GetNodeObjects().Number() == before + 1);
}

TEST_CASE_FIXTURE(Canvas, "a rubber band selects the images whose centres lie inside it, drawn either way, borders included")
{
    CanvasObject* c = card->CreateNodeImage("Process");
    // C is put at y = 200, well below the bands, which all cover x 60 to 200 and y 20 to 100 and
    // differ in the corner the drag starts from.
    c->Move(200, 200, FALSE);
    struct Band {
        float x1, y1, x2, y2;
    };
    // A's centre lies on the band's left border, B's on its right one; C is below it.
    for (Band band : {Band{60, 20, 200, 100}, Band{200, 100, 60, 20}, Band{60, 100, 200, 20}}) {
        CAPTURE(band.x1);
        CAPTURE(band.y1);
        // C is selected beforehand so that finding it deselected afterwards shows the drag cleared
        // the old selection.
        c->Select(TRUE);
        Drag(false, band.x1, band.y1, band.x2, band.y2);
        CHECK(a->Selected());
        CHECK(b->Selected());
        // The drag began by deselecting everything.
        CHECK(!c->Selected());
        // Clears both images so that the next band has to select them itself.
        a->Select(FALSE);
        b->Select(FALSE);
    }
}

TEST_CASE_FIXTURE(Canvas, "right drags from the empty canvas to a node, to the canvas and to an arc")
{
    // The arc runs from a to b at y = 60, so the third drag's end point (130, 60) lies on it,
    // midway between the nodes.
    LineObject* line = CreateArcImage(RecordOf(a), a, b, 0, 0, "Link", nullptr);
    REQUIRE(line != nullptr);
    // The two right-click events are listened for as well, so the record would show it if a drag
    // were also reported as a click.
    Listen({"RightDragCanvasToNode", "RightDragCanvasToCanvas", "ArcRightClick", "NodeRightClick"});
    Drag(true, 130, 200, 200, 60, KEY_CTRL);
    Drag(true, 130, 200, 300, 250);
    Drag(true, 130, 200, 130, 60, KEY_SHIFT);
    // The last two values are shift and control: the first drag gives 0 1, the third 1 0. Ending
    // on an arc is reported as ending on the canvas, with the end position.
    CHECK(Heard() == "| RightDragCanvasToNode " + CardId() + " " + Id(b) + " 0 130.0 200.0 0 1" +
                         " | RightDragCanvasToCanvas " + CardId() + " 130.0 200.0 300.0 250.0 0 0" +
                         " | RightDragCanvasToCanvas " + CardId() + " 130.0 200.0 130.0 60.0 1 0");
    // The one arc is the one made above; the drag between canvas and node has added none.
    CHECK(card->GetArcObjects().Number() == 1);
}

TEST_CASE_FIXTURE(Canvas, "control keys and Delete send the card's commands; other keys do not")
{
    HWND window = canvas->GetHWND();
    auto press = [&](int character, bool control) {
        // WM_CHAR does not say whether control is held, so the key is also marked in the thread's
        // keyboard state, where the high bit 0x80 means down. The rest of the state is kept as
        // read.
        BYTE state[256];
        GetKeyboardState(state);
        state[VK_CONTROL] = control ? 0x80 : 0;
        SetKeyboardState(state);
        // Windows turns control and a letter into the letter's number in the alphabet.
        WPARAM sent = control && isalpha(character) ? (WPARAM)(tolower(character) - 'a' + 1) : (WPARAM)character;
        SendMessageA(window, WM_CHAR, sent, 1);
    };
    press('a', true);
    press('C', true);
    press('v', true);
    press('x', true);
    press('a', false);
    press('q', true);
    SendMessageA(window, WM_KEYDOWN, VK_DELETE, 1);
    BYTE state[256];
    // The last press left control marked as down. It is released here so that the state does not
    // reach later tests.
    GetKeyboardState(state);
    state[VK_CONTROL] = 0;
    SetKeyboardState(state);
    // In order: control with a, c, v and x, then Delete, which sends the same 234 as control x.
    // Plain a and control q leave no entry.
    CHECK(card->commands == std::vector<int>{209, 235, 233, 234, 234});
}

TEST_CASE_FIXTURE(Canvas, "the OnMenuCommand handler sees the tool bar's and the keys' commands as the menu's, and may refuse them")
{
    Listen({"OnMenuCommand"});
    card->ShowToolBar(1, 1);
    auto* bar = (vkDiagramToolBar*)card->GetFrame()->GetToolBar();
    REQUIRE(bar != nullptr);
    // Clicks a tool through the bar's window with real mouse messages at the tool's centre, moving
    // there first, so the bar's own hit test finds the tool.
    auto clickTool = [&](int id) {
        qzToolBarTool* tool = bar->FindTool(id);
        REQUIRE(tool != nullptr);
        LPARAM at = MAKELPARAM(int(tool->x + tool->width / 2), int(tool->y + tool->height / 2));
        SendMessageA(bar->GetHWND(), WM_MOUSEMOVE, 0, at);
        SendMessageA(bar->GetHWND(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageA(bar->GetHWND(), WM_LBUTTONUP, 0, at);
    };
    auto routes = [&] {
        clickTool(24);  // Cut
        clickTool(25);  // Copy
        // Delete sends the same command as the Cut tool, so one round gives 234, 235, 234.
        SendMessageA(canvas->GetHWND(), WM_KEYDOWN, VK_DELETE, 1);
    };
    const std::string id = CardId();
    const std::string heard = "| OnMenuCommand " + id + " 234 | OnMenuCommand " + id + " 235 | OnMenuCommand " + id + " 234";

    // Refused: the card runs none of them.
    Answer(0);
    routes();
    CHECK(Heard() == heard);
    // The handler has heard the three commands, yet its 0 kept them from reaching the card.
    CHECK(card->commands.empty());

    // Let through: each runs once, after the handler saw it.
    Forget();
    Answer(1);
    routes();
    CHECK(Heard() == heard);
    CHECK(card->commands == std::vector<int>{234, 235, 234});
}

TEST_CASE_FIXTURE(Canvas, "a first link thickens a highlighted type's node by one pixel and removing the last restores it")
{
    // Gives -1 for a shape without a pen, which the requirement below refuses together with a
    // width of 0.
    auto width = [](CanvasObject* shape) { return shape->GetPen() ? shape->GetPen()->GetWidth() : -1; };
    int plain = width(a);
    REQUIRE(plain >= 1);
    vkItem* item = RecordOf(a)->item;
    REQUIRE(item != nullptr);
    vkDiagramCard* other = NewCard(false);

    // A type without the flag is left alone.
    flow->FindNodeDefinition("Process")->highlightIfLinked = 0;
    card->DeleteLink(item->LinkToItem(other->GetSpecialItem()));
    CHECK(width(a) == plain);
    CHECK(!a->IsHighlighted());

    flow->FindNodeDefinition("Process")->highlightIfLinked = 1;
    // Cleared first, so that the modified flag checked below comes from the new link's highlight.
    card->SetModified(FALSE);
    vkLink* first = item->LinkToItem(other->GetSpecialItem());
    CHECK(width(a) == plain + 1);
    CHECK(a->IsHighlighted());
    CHECK(card->IsModified());
    // The highlight follows whether there are links and not how many: with a plain width of 1 the
    // pen is 2 after the first link, stays 2 after the second and after one removal, and returns
    // to 1 when none is left.
    vkLink* second = item->LinkToItem(other->GetSpecialItem());
    CHECK(width(a) == plain + 1);
    card->DeleteLink(first);
    CHECK(width(a) == plain + 1);
    card->DeleteLink(second);
    CHECK(width(a) == plain);
    CHECK(!a->IsHighlighted());
    // Arcs are never highlighted.
    LineObject* line = CreateArcImage(RecordOf(a), a, b, 0, 0, "Link", nullptr);
    int lineWidth = width(line);
    // Asks for the highlight directly on an arc's record, so no link or type flag is involved; the
    // pen must keep its width.
    SetLinkedHighlight(RecordOf(line), TRUE);
    CHECK(width(line) == lineWidth);
}

TEST_CASE_FIXTURE(Canvas, "dragging a line's bend marks the card modified")
{
    LineObject* line = CreateArcImage(RecordOf(a), a, b, 0, 0, "Link", nullptr);
    REQUIRE(line != nullptr);
    line->InsertLineControlPoint();
    // The list starts with the line's end point, so the second entry is the inserted bend. The
    // pointer leads into the line's own list, so writing through it moves the line.
    qzPoint* bend = (qzPoint*)line->GetLineControlPoints()->First()->Next()->Data();
    bend->x = 130;
    bend->y = 100;
    // Selecting makes the handles, so the bend has to be in place before; the drag below then
    // starts on its handle at (130, 100).
    line->Select(TRUE);
    // Making and bending the line may already have marked the card, so the flag is cleared right
    // before the drag.
    card->SetModified(FALSE);
    Drag(false, 130, 100, 140, 150);
    CHECK(bend->y == doctest::Approx(150));
    CHECK(card->IsModified());
}

TEST_CASE_FIXTURE(Canvas, "the tool bar: tools by the type's menu flags, status texts, and clicks that send commands")
{
    auto toolIds = [](qzWindow* bar) {
        std::vector<int> ids;
        for (qzNode* node = ((qzToolBar*)bar)->GetTools()->First(); node; node = node->Next()) {
            auto* tool = (qzToolBarTool*)node->Data();
            // Separators are written as 0, so the expected lists show the grouping as well as the
            // order of the tools.
            ids.push_back(tool->toolStyle == qzTOOL_STYLE_SEPARATOR ? 0 : (int)tool->index);
        }
        return ids;
    };
    card->ShowToolBar(1, 1);
    auto* bar = (vkDiagramToolBar*)card->GetFrame()->GetToolBar();
    REQUIRE(bar != nullptr);
    CHECK(toolIds(bar) == std::vector<int>{0,  22, 20, 21, 23, 0, 31, 32, 0, 24, 25, 26, 0, 2, 1, 4, 0, 15,
                                           16, 12, 0,  5,  7,  6, 8, 10, 9, 11, 13, 14});
    struct Tip {
        int id;
        const char* text;
    };
    // Id 3 is on no tool of this bar and still has its text; 99 is unknown and clears the status
    // line.
    for (Tip s : {Tip{22, "Clear diagram"}, Tip{15, "Fit images to contents"},
                  Tip{9, "Horizontally align selected images on bottom side"}, Tip{3, "Right justify text"},
                  Tip{99, ""}}) {
        bar->OnMouseEnter(s.id);
        CHECK(std::string(Status()) == s.text);
    }
    for (int id : {22, 20, 21, 23, 31, 32, 24, 25, 26, 5})
        CHECK(bar->OnLeftClick(id, FALSE));
    // Ten clicks but nine commands: each click is accepted, yet 5 leaves no entry. The others map
    // in order, for example 22 to 206 and 26 to 233.
    CHECK(card->commands == std::vector<int>{206, 87, 88, 237, 238, 239, 234, 235, 233});

    // Only the file menu, on an expansion card: the one "Clear diagram" tool.
    flow->showEditMenu = 0;
    flow->showLayoutMenu = 0;
    // The kind is changed on the live card just to see which tools it gets, and is set back at the
    // end of the test before the card is torn down.
    card->kindCode = vkKIND_EXPANSION_CARD;
    // Called directly, this returns a new bar that the test has to delete itself, as it does
    // below.
    qzWindow* own = card->CreateToolBar(card->GetFrame());
    REQUIRE(own != nullptr);
    CHECK(toolIds(own) == std::vector<int>{0, 22});
    delete own;
    // No menus at all: no tool bar.
    flow->showFileMenu = 0;
    CHECK(card->CreateToolBar(card->GetFrame()) == nullptr);
    card->kindCode = vkKIND_DIAGRAM_CARD;
}

TEST_CASE_FIXTURE(Canvas, "Diagram Options: the fields on OK, the scale floor, a refused grid spacing, and modified either way")
{
    // Text to enter by field label. The answerer holds it and the next two variables by reference,
    // so changing them between dialogs changes the next answer; fields not listed keep what the
    // dialog shows.
    std::map<std::string, std::string> typed;
    bool pressOk = true;
    std::vector<std::string> labels;
    morvatest::DialogAnswerer answerer([&](HWND dialog) {
        qzWindowPeer* peer = qzFindPeer(dialog);
        // The answerer is called for any dialog that comes up. One that is not the options dialog,
        // such as a message box, is closed with OK so that the test does not hang on it.
        if (!peer || !peer->GetWindow() || !qzIsKindOfClass(peer->GetWindow(), "vkPropertyDialog")) {
            morvatest::DialogAnswerer::Press(dialog, IDOK);
            return;
        }
        auto* box = (vkPropertyDialog*)peer->GetWindow();
        // Emptied for each options dialog, so the labels checked later belong to one dialog and do
        // not pile up.
        labels.clear();
        for (qzNode* node = box->GetForm()->formItems.First(); node; node = node->Next()) {
            auto* item = (qzFormItem*)node->Data();
            if (!item->label)
                continue;
            labels.push_back(item->label);
            auto found = typed.find(item->label);
            if (found == typed.end())
                continue;
            // The words on and off select the check box branch, so the label must belong to a
            // check box; any other value is typed into a text field.
            if (found->second == "on" || found->second == "off")
                ((qzCheckBox*)item->control)->SetValue(found->second == "on");
            else
                ((qzText*)item->control)->SetValue(found->second.c_str());
        }
        HWND button = morvatest::DialogAnswerer::FindButton(dialog, pressOk ? "OK" : "Cancel");
        // Sends what a click on the button would send: its id with BN_CLICKED and its window
        // handle.
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED), (LPARAM)button);
    });

    typed = {{"Scale", "2.5"}, {"Grid spacing", "10"}, {"Snap to grid", "off"}, {"Quick edit mode", "on"},
             {"Width", "800"}, {"Y spacing", "45"}};
    card->EditOptions();
    morvatest::Pump();
    CHECK(labels == std::vector<std::string>{"Label arcs with abbreviation", "Snap to grid", "Colour",
                                             "Quick edit mode", "Scale", "Grid spacing", "Print file",
                                             "AUTO-LAYOUT OPTIONS", "Left margin", "Top margin", "Width", "Height",
                                             "X spacing", "Y spacing"});
    CHECK(card->scale == doctest::Approx(2.5));
    CHECK(card->gridSpacing == doctest::Approx(10));
    // The spacing lives in the card and in the canvas, and OK has to update both.
    CHECK(canvas->GetGridSpacing() == doctest::Approx(10));
    CHECK(!canvas->GetSnapToGrid());
    CHECK(canvas->GetQuickEditMode());
    CHECK(card->layoutWidth == doctest::Approx(800));
    CHECK(card->layoutSpacingY == doctest::Approx(45));
    CHECK(card->IsModified());

    // A scale of 0 becomes 1.0; a grid spacing of 0 is refused and the old one kept.
    typed = {{"Scale", "0"}, {"Grid spacing", "0"}};
    // The two zeros are treated differently: the scale is replaced by 1.0, while the spacing stays
    // at the 10 set by the first dialog.
    card->EditOptions();
    morvatest::Pump();
    CHECK(card->scale == doctest::Approx(1.0));
    CHECK(card->gridSpacing == doctest::Approx(10));
    CHECK(canvas->GetGridSpacing() == doctest::Approx(10));

    // Cancel keeps the values and still marks the card modified; the card's command 213 opens it.
    card->SetModified(FALSE);
    pressOk = false;
    typed = {{"Scale", "3"}};
    // The qualified name calls the base class's handler directly and skips any override in the
    // test's card, so the dialog really opens.
    card->vkDiagramCard::OnMenuCommand(213);
    morvatest::Pump();
    CHECK(answerer.Seen().back().caption == "Diagram Options");
    // The 3 was typed into the field but then cancelled, so the 1.0 of the previous dialog
    // remains.
    CHECK(card->scale == doctest::Approx(1.0));
    CHECK(card->IsModified());
}

TEST_CASE_FIXTURE(Canvas, "selection handles leave the canvas's list when their image is deselected")
{
    // Handles sit in the same shape list as the images, so they are told apart by class.
    auto handles = [&] {
        int count = 0;
        for (qzNode* node = canvas->GetShapeList()->First(); node; node = node->Next())
            count += ((CanvasObject*)node->Data())->IsKindOf(QZ_CLASSINFO(ControlPoint)) ? 1 : 0;
        return count;
    };
    // Taken before anything is selected; the last check compares against it.
    int images = canvas->GetShapeList()->Number();
    a->Select(TRUE);
    b->Select(TRUE);
    CHECK(handles() > 0);
    Drag(false, 300, 250, 10, 10);  // a rubber band deselects first, then selects both again
    CHECK(a->Selected());
    // A click on empty canvas, which deselects both images. The handles must be gone and the list
    // as long as at the start, so no other shape, such as one from the rubber band, stays behind.
    Click(350, 280);
    CHECK(!a->Selected());
    CHECK(handles() == 0);
    CHECK(canvas->GetShapeList()->Number() == images);
}

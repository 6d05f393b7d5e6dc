// Divisions of a container: splitting from the division menu (called directly and chosen from the
// popup), the handles on shared edges and the drags that move them or put everything back, the
// right click that goes to the container, the "Division properties" dialog, drawing by pixels,
// copies and files.
#include "foundation/qzProlog.h"
#include "graphics/qzPen.h"
#include "shape_clause.h"
#include "shape_fixture.h"
#include "support/dialog_answerer.h"
#include "windows/qzMenu.h"

using namespace shapetest;

namespace {

// A composite that counts the right clicks it gets.
class Container : public CompositeObject
{
public:
    // Counts first and then forwards to the base class, so the container still reacts to the click
    // as a plain composite would.
    void OnRightClick(float x, float y, int keys, int attachment) override
    {
        ++rightClicks;
        CompositeObject::OnRightClick(x, y, keys, attachment);
    }
    int rightClicks = 0;
};

// A 100 x 60 container centred at (150, 100) on the canvas: left 100, top 70.
struct ContainerRun : PaperRun {
    Container* container;
    // Sizes and places the container before making it a container; the first test then expects a
    // single division with the same centre and size, 150,100 and 100x60.
    ContainerRun()
    {
        container = new Container;
        container->SetSize(100, 60, FALSE);
        Place(container, 150, 100);
        container->MakeContainer();
    }
    // Runs before the PaperRun base is torn down, so the canvas still exists while the shape is
    // deselected and deleted. Tests may therefore end, or stop at a failed REQUIRE, with the
    // container still selected.
    ~ContainerRun()
    {
        if (container->Selected())
            container->Select(FALSE);
        delete container;
    }
    // Counts from 0 in the order of the division list, which is not the order on the canvas: a
    // split appends the new division at the end. The node is used without a check, so the division
    // must exist.
    DivisionObject* Nth(int n) { return (DivisionObject*)container->GetDivisions().Nth(n)->Data(); }
    // Chooses an item of the division menu for the division, as the menu does.
    void Choose(DivisionObject* division, int item)
    {
        // The callback receives just the menu and the event, so the division travels in the client
        // data of the shared menu. It has to be set before the call, or the callback would act on
        // the division of an earlier one.
        DivisionMenu->SetClientData((intptr_t)division);
        qzCommandEvent event(qzEVENT_TYPE_MENU_COMMAND);
        event.commandInt = item;
        DivisionMenuCallback(*DivisionMenu, event);
    }
};

// "x,y wxh" of a shape.
std::string Geometry(CanvasObject* shape)
{
    // The position is the centre, not a corner: "125,100 50x60" spans x from 100 to 150. %g drops
    // trailing zeros, which is why the expected texts read "100" and "112.5".
    float w, h;
    shape->GetOwnSize(&w, &h);
    char text[64];
    std::snprintf(text, sizeof text, "%g,%g %gx%g", shape->GetX(), shape->GetY(), w, h);
    return text;
}

// The handles of a division on the canvas, as "x,y kind".
std::string Handles(DivisionObject* division)
{
    // Handle offsets are relative to the division's centre, so they are added to it to get canvas
    // coordinates: a division centred at x 125 with a handle offset of 25 gives 150.
    std::string out;
    for (qzNode* node = division->GetControlPoints().First(); node; node = node->Next()) {
        ControlPoint* handle = (ControlPoint*)node->Data();
        char text[48];
        std::snprintf(text, sizeof text, "%g,%g %d", division->GetX() + handle->GetXOffset(),
                      division->GetY() + handle->GetYOffset(), handle->GetKind());
        out += (out.empty() ? "" : "; ") + std::string(text);
    }
    return out;
}

// Takes a position counted from 0, not the item number that Choose takes: item 1 sits at position
// 0. For a position without an item GetMenuState returns -1, which has the MF_GRAYED bit set, so
// that reads as not enabled.
bool MenuItemEnabled(int position)
{
    return !(GetMenuState(DivisionMenu->GetHMENU(), position, MF_BYPOSITION) & MF_GRAYED);
}

}  // namespace

TEST_CASE("a fresh container's division draws nothing, has no handle and cannot edit its edges")
{
    ContainerRun run;
    REQUIRE(run.container->GetDivisions().Number() == 1);
    DivisionObject* division = run.Nth(0);
    CHECK(Geometry(division) == "150,100 100x60");
    // Left drags are missing from the filter, which is what lets a left drag inside the container
    // move the container itself.
    CHECK(division->GetSensitivityFilter() == (OP_CLICK_LEFT | OP_CLICK_RIGHT | OP_DRAG_RIGHT));
    CHECK(division->GetRegions().Number() == 0);
    // An x1 of -1 is the extent's way of saying that no pixel differs from white.
    CHECK(ExtentOfNot(run.Fresh(), kWhite).x1 == -1);

    run.container->Select(TRUE);
    CHECK(division->GetControlPoints().Number() == 0);
    run.container->Select(FALSE);

    // The menu's edge items follow the division's sides.
    DivisionMenu->Enable(3, TRUE);
    // Both edge items are switched on beforehand, so the greyed state checked below can only come
    // from the right click.
    DivisionMenu->Enable(4, TRUE);
    run.frame->Show(TRUE);
    // The menu is closed again from inside its own loop.
    PostMessageA(run.canvas->GetHWND(), WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessageA(run.canvas->GetHWND(), WM_KEYDOWN, VK_ESCAPE, 0);
    // Control makes the division open its own menu. The call returns once the queued Escape keys
    // have closed the popup, so the checks after it see the state the menu was shown with.
    division->OnRightClick(150, 100, KEY_CTRL, 0);
    CHECK(DivisionMenu->GetClientData() == (intptr_t)division);
    CHECK(MenuItemEnabled(0));
    CHECK_FALSE(MenuItemEnabled(3));
    CHECK_FALSE(MenuItemEnabled(4));
    // Closing the menu with Escape chooses nothing, so no split has taken place.
    CHECK(run.container->GetDivisions().Number() == 1);
}

TEST_CASE("splitting gives two halves with handles on the shared edge")
{
    SUBCASE("horizontally, chosen from the popup menu")
    {
        ContainerRun run;
        // Fetched before the split because the same object lives on as the left half: it shrinks
        // from 100 to 50 wide and its centre moves from 150 to 125. The new right half is appended
        // as number 1.
        DivisionObject* left = run.Nth(0);
        run.frame->Show(TRUE);
        // The keys wait in the queue for the menu's own loop: the first item is chosen.
        PostMessageA(run.canvas->GetHWND(), WM_KEYDOWN, VK_DOWN, 0);
        PostMessageA(run.canvas->GetHWND(), WM_KEYDOWN, VK_RETURN, 0);
        left->OnRightClick(120, 100, KEY_CTRL, 0);
        REQUIRE(run.container->GetDivisions().Number() == 2);
        DivisionObject* right = run.Nth(1);
        CHECK(Geometry(left) == "125,100 50x60");
        CHECK(Geometry(right) == "175,100 50x60");
        CHECK(left->GetRightSide() == right);
        CHECK(right->GetLeftSide() == left);
        // Each half names the side that faces the other one, so both refer to the one shared edge
        // at x 150.
        CHECK(left->GetHandleSide() == DIVISION_SIDE_RIGHT);
        CHECK(right->GetHandleSide() == DIVISION_SIDE_LEFT);
        CHECK(right->GetParent() == run.container);

        // Only the right half draws an edge: its left one.
        const Extent drawn = ExtentOfNot(run.Fresh(), kWhite);
        // The edge is one pixel wide, at the x where the halves meet. The second pair of
        // parentheses is needed because doctest cannot take apart an expression with && in it.
        CHECK((drawn.x1 == 150 && drawn.x2 == 150));
        // The container spans y 70 to 130; the bounds leave a pixel of play at each end of the
        // line.
        CHECK((drawn.y1 >= 70 && drawn.y1 <= 71 && drawn.y2 >= 128 && drawn.y2 <= 129));
        run.container->Select(TRUE);
        // Both halves put a handle on the same spot, the middle of the shared edge. Kind 2 belongs
        // to an upright edge; the other subcase shows kind 1 for a level one.
        CHECK(Handles(left) == "150,100 2");
        CHECK(Handles(right) == "150,100 2");
    }
    SUBCASE("vertically, by the menu's callback")
    {
        ContainerRun run;
        DivisionObject* upper = run.Nth(0);
        // Item 2 splits the height: 60 becomes 30 and 30, with centres at 85 and 115, and the
        // existing division stays as the upper half.
        run.Choose(upper, 2);
        REQUIRE(run.container->GetDivisions().Number() == 2);
        DivisionObject* lower = run.Nth(1);
        CHECK(Geometry(upper) == "150,85 100x30");
        CHECK(Geometry(lower) == "150,115 100x30");
        CHECK(upper->GetBottomSide() == lower);
        CHECK(lower->GetTopSide() == upper);
        const Extent drawn = ExtentOfNot(run.Fresh(), kWhite);
        CHECK((drawn.y1 == 100 && drawn.y2 == 100));
        CHECK((drawn.x1 == 100 && drawn.x2 >= 199 && drawn.x2 <= 200));
        run.container->Select(TRUE);
        CHECK(Handles(upper) == "150,100 1");
        CHECK(Handles(lower) == "150,100 1");
    }
}

TEST_CASE("dragging a shared edge moves both neighbours, or puts every division back")
{
    // Three columns: a [100, 125], c [125, 150], b [150, 200].
    ContainerRun run;
    // The first split gives a [100, 150] and b [150, 200]. The second halves a again, and the new
    // c lands at index 2 although it lies between a and b.
    DivisionObject* a = run.Nth(0);
    run.Choose(a, 1);
    DivisionObject* b = run.Nth(1);
    run.Choose(a, 1);
    DivisionObject* c = run.Nth(2);
    REQUIRE(Geometry(a) == "112.5,100 25x60");
    REQUIRE(Geometry(c) == "137.5,100 25x60");
    REQUIRE(Geometry(b) == "175,100 50x60");
    // Before the second split b's left neighbour was a. Splitting a must also relink b to c, or a
    // later drag of b's left edge would resize the wrong division.
    CHECK(b->GetLeftSide() == c);
    CHECK(c->GetRightSide() == b);
    // Selecting the container puts the handles on the canvas. Without them the drags below would
    // move the whole container, as the test of right clicks shows for an unselected one.
    run.container->Select(TRUE);

    // One text for all three, listed from left to right, so that a refused drag that changes just
    // one of them is still noticed.
    const std::string before = Geometry(a) + " | " + Geometry(c) + " | " + Geometry(b);
    // Each fromX is the present place of an edge, 125 or 150. The targets would leave a division
    // with a width of zero or less or put an edge beyond the container: moving 150 to 120 would
    // make c run from 125 to 120.
    struct {
        const char* what;
        float fromX, toX;
    } refused[] = {
        {"c's left edge past its own right edge", 125, 160},
        {"b's left edge so that c gets no width", 150, 120},
        {"b's left edge outside the container", 150, 90},
        {"c's left edge onto the container's edge", 125, 100},
    };
    for (const auto& r : refused) {
        CAPTURE(std::string(r.what));
        Drag(run.canvas, r.fromX, 100, r.toX, 100);
        CHECK(Geometry(a) + " | " + Geometry(c) + " | " + Geometry(b) == before);
    }

    // Accepted: b's left edge to 140 narrows c; then c's left edge to 110 narrows a.
    Drag(run.canvas, 150, 100, 140, 100);
    // c now spans 125 to 140, so its centre is 132.5 and its width 15; b spans 140 to 200. Column
    // a does not touch the moved edge and keeps its geometry.
    CHECK(Geometry(c) == "132.5,100 15x60");
    CHECK(Geometry(b) == "170,100 60x60");
    CHECK(Geometry(a) == "112.5,100 25x60");
    Drag(run.canvas, 125, 100, 110, 100);
    // a is now [100, 110] and c [110, 140]. This drag starts from the result of the one before.
    CHECK(Geometry(a) == "105,100 10x60");
    CHECK(Geometry(c) == "125,100 30x60");
    // c has one handle, on its left edge, and it has followed the edge to 110. The edge at 140 is
    // handled by b.
    CHECK(Handles(c) == "110,100 2");
}

TEST_CASE("a right click without control goes to the container")
{
    ContainerRun run;
    Mouse(run.canvas, qzEVENT_TYPE_RIGHT_DOWN, 150, 100, false, true);
    Mouse(run.canvas, qzEVENT_TYPE_RIGHT_UP, 150, 100);
    // Exactly one: the down and up pair makes a single click, and the division passes it on once.
    CHECK(run.container->rightClicks == 1);
    // A left drag inside a container drags the container (from the first motion, half way).
    Drag(run.canvas, 150, 100, 170, 110);
    // The mouse goes 20 right and 10 down, but the drag counts from the first motion at (160,
    // 105), so the container moves by the remaining 10 and 5.
    CHECK(Geometry(run.container) == "160,105 100x60");
    CHECK(Geometry(run.Nth(0)) == "160,105 100x60");
}

namespace {

// Answers the edge dialog: the width and the style typed and chosen, then the button.
void AnswerEdge(HWND dialog, const char* width, const char* style, const char* button)
{
    // Collected in child order. The style list is the second one, so a change in the order of the
    // dialog's controls would break this helper.
    std::vector<HWND> combos;
    // Walks the direct children only, so an edit field inside a combo box would not be given the
    // width.
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const std::string kind = morvatest::WindowClass(child);
        // Window class names do not depend on case, so the comparison ignores it too.
        if (_stricmp(kind.c_str(), "Edit") == 0)
            SetWindowTextA(child, width);
        else if (_stricmp(kind.c_str(), "ComboBox") == 0)
            combos.push_back(child);
    }
    REQUIRE(combos.size() == 2);
    // A start index of -1 searches the whole list. The message selects the first item that begins
    // with the text, so a short name may also match a longer one.
    SendMessageA(combos[1], CB_SELECTSTRING, (WPARAM)-1, (LPARAM)style);
    morvatest::DialogAnswerer::Press(dialog, GetDlgCtrlID(morvatest::DialogAnswerer::FindButton(dialog, button)));
}

}  // namespace

TEST_CASE("the edge dialog makes the edge's pen; Cancel keeps it; both leave nothing behind")
{
    ContainerRun run;
    DivisionObject* upper = run.Nth(0);
    run.Choose(upper, 2);
    DivisionObject* lower = run.Nth(1);

    {
        // The answerer must exist before the menu item is chosen, because the dialog runs inside
        // that call. The block ends its life before the next answerer is made.
        morvatest::DialogAnswerer answerer([](HWND h) { AnswerEdge(h, "2", "Dot Dash", "OK"); });
        run.Choose(lower, 4);
        REQUIRE(answerer.Count() == 1);
        CHECK(answerer.Seen()[0].caption == "Division properties");
        CHECK(answerer.Seen()[0].buttons == std::vector<std::string>{"OK", "Revert", "Cancel", "Help"});
    }
    REQUIRE(lower->GetTopSidePen() != nullptr);
    CHECK(lower->GetTopSidePen()->GetWidth() == 2);
    CHECK(lower->GetTopSidePen()->GetStyle() == qzDOT_DASH);
    CHECK(std::string(lower->GetTopSideStyle()) == "Dot Dash");
    // Editing the top edge leaves the left one at its defaults, the stock black pen and "Solid".
    CHECK(lower->GetLeftSidePen() == StockBlackPen);
    CHECK(std::string(lower->GetLeftSideStyle()) == "Solid");

    qzPen* chosen = lower->GetTopSidePen();
    {
        morvatest::DialogAnswerer answerer([](HWND h) { AnswerEdge(h, "5", "Dot", "Cancel"); });
        // Called directly, so 2 is the argument of EditEdge itself and not the menu's item 2,
        // which splits.
        lower->EditEdge(2);
        CHECK(answerer.Count() == 1);
    }
    // Compares addresses: Cancel must keep the very same pen object, not build an equal one.
    CHECK(lower->GetTopSidePen() == chosen);
    CHECK(std::string(lower->GetTopSideStyle()) == "Dot Dash");
    // The dialogs go once the program is idle (the heap checker sees any use after that).
    qzTheApp->OnIdle();
}

TEST_CASE("copies and files keep the sides, the handle side, the edge colours and styles")
{
    ContainerRun run;
    DivisionObject* upper = run.Nth(0);
    run.Choose(upper, 2);
    DivisionObject* lower = run.Nth(1);
    lower->SetTopSideColour("RED");
    lower->SetTopSideStyle("Dot");
    // The clauses name neighbours by id, so the shapes need their ids before anything is written.
    run.container->AssignNewIds();

    SUBCASE("a copy points at the copies")
    {
        // The map is shared between copies; clearing it keeps entries of an earlier copy out of
        // this one.
        ShapeCopyMap.Clear();
        CompositeObject* copy = (CompositeObject*)run.container->Clone();
        REQUIRE(copy->GetDivisions().Number() == 2);
        DivisionObject* copiedUpper = (DivisionObject*)copy->GetDivisions().Nth(0)->Data();
        DivisionObject* copiedLower = (DivisionObject*)copy->GetDivisions().Nth(1)->Data();
        CHECK(copiedUpper->GetBottomSide() == copiedLower);
        CHECK(copiedLower->GetTopSide() == copiedUpper);
        CHECK(copiedLower->GetHandleSide() == DIVISION_SIDE_TOP);
        CHECK(std::string(copiedLower->GetTopSideColour()) == "RED");
        // Compares addresses, not texts: the copy must hold its own "RED", so that changing or
        // deleting one shape leaves the other's text alone.
        CHECK(copiedLower->GetTopSideColour() != lower->GetTopSideColour());
        // ContainerRun deletes only its own container, so the copy has to be deleted here.
        delete copy;
    }
    SUBCASE("the clauses, read back")
    {
        const std::string text = ClauseText(*run.container) + ClauseText(*upper) + ClauseText(*lower);
        CHECK(ValueText(ClauseText(*lower), "top_side") == std::to_string(upper->GetId()));
        CHECK(ValueText(ClauseText(*lower), "left_side") == "");
        // Indexed by the integer "id", which is what lets HashFind below fetch each clause by its
        // shape's id.
        PrologDatabase database(PrologHashInteger, "id", 31);
        REQUIRE(database.ReadFromString(text.c_str()));
        CompositeObject container;
        DivisionObject* readUpper = new DivisionObject;
        DivisionObject* readLower = new DivisionObject;
        PrologTerm* containerClause = database.HashFind("node_image", run.container->GetId());
        PrologTerm* upperClause = database.HashFind("node_image", upper->GetId());
        PrologTerm* lowerClause = database.HashFind("node_image", lower->GetId());
        REQUIRE((containerClause && upperClause && lowerClause));
        readUpper->ReadPrologAttributes(upperClause);
        readLower->ReadPrologAttributes(lowerClause);
        // ReadDivisions is given the clauses and not the shapes read from them. The client data
        // leads from a clause found by id to its object, so it must be set before that call.
        upperClause->SetClientData(readUpper);
        lowerClause->SetClientData(readLower);
        container.AddChild(readUpper);
        container.AddChild(readLower);
        // Comes last, since a link can only be made once both divisions exist and hang on their
        // clauses.
        DivisionObject::ReadDivisions(&container, containerClause, &database);
        CHECK(container.GetDivisions().Number() == 2);
        CHECK(readUpper->GetBottomSide() == readLower);
        CHECK(readLower->GetTopSide() == readUpper);
        CHECK(readLower->GetLeftSide() == nullptr);
        CHECK(readLower->GetHandleSide() == DIVISION_SIDE_TOP);
        CHECK(readUpper->GetHandleSide() == DIVISION_SIDE_BOTTOM);
        CHECK(std::string(readLower->GetTopSideColour()) == "RED");
        CHECK(std::string(readLower->GetTopSideStyle()) == "Dot");
        // The edge pen is made from the names.
        CHECK(readLower->GetTopSidePen()->GetStyle() == qzDOT);
        CHECK(readLower->GetTopSidePen()->GetColour().Red() == 255);
        CHECK(readLower->GetTopSidePen()->GetColour().Green() == 0);
        CHECK(Geometry(readLower) == Geometry(lower));
    }
}

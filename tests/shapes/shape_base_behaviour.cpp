// The shape base class: the sensitivity filter, moving, the hit test, selection and the tree of
// shapes, tried through the tests' own small shapes.
#include "shape_fixture.h"

using namespace shapetest;

TEST_CASE("the sensitivity filter: what a shape refuses climbs to its parent with the parent's attachment")
{
    ShapeRun run;
    Composite group("group", 100, 100, &run.log);
    Box part("part", 40, 40, &run.log);
    group.Adopt(&part, 100, 100);
    run.Place(&group, 100, 100);
    // The group offers attachment 1 on its right side.
    group.SetAttachmentMode(TRUE);
    // Offsets count from the group's centre at (100,100), so attachment 1 stands at (150,100) and
    // attachment 3 at (50,100).
    group.GetAttachments().Append(new AttachmentPoint(1, 50, 0));
    group.GetAttachments().Append(new AttachmentPoint(3, -50, 0));

    run.log.Clear();
    part.SetSensitivityFilter(0);
    // The group looks up its own nearest attachment instead of taking the part's 0. From x 115
    // attachment 1 is 35 away and 3 is 65 away, so it gets 1; the click at x 85 gets 3 by the same
    // measure. The keys pass up unchanged.
    part.OnLeftClick(115, 100, KEY_SHIFT, 0);
    part.OnRightClick(85, 100, 0, 0);
    part.OnBeginDragRight(115, 100, 0, 0);
    part.OnDragRight(TRUE, 116, 100, 0, 0);
    part.OnEndDragRight(117, 100, 0, 0);
    CHECK(run.log.Joined() ==
          "part.LeftClick(115,100)[1,0]; group.LeftClick(115,100)[1,1]; "
          "part.RightClick[0,0]; group.RightClick[0,3]; "
          "part.BeginDragRight(115,100); group.BeginDragRight(115,100); "
          "part.DragRight+(116,100); group.DragRight+(116,100); "
          "part.EndDragRight(117,100); group.EndDragRight(117,100)");

    // Outside the parent's box the parent's attachment is 0.
    run.log.Clear();
    // The group's box ends at x 150, so its hit test fails at 300. The part's attachment 2 is not
    // handed up in its place.
    part.OnLeftClick(300, 100, 0, 2);
    CHECK(run.log.Joined() == "part.LeftClick(300,100)[0,2]; group.LeftClick(300,100)[0,0]");

    // A top-level shape that refuses an operation drops it.
    run.log.Clear();
    // The part's filter is still 0, so both refuse. The group is still called, which is why it is
    // in the log, but there is no parent left to pass the click to.
    group.SetSensitivityFilter(0);
    part.OnLeftClick(115, 100, 0, 0);
    CHECK(run.log.Joined() == "part.LeftClick(115,100)[0,0]; group.LeftClick(115,100)[0,1]");

    // Left drags climb too: dragging the part drags the whole group.
    group.SetSensitivityFilter(OP_ALL);
    // Everything but the left drag, so the part still takes clicks and right drags itself while
    // left drags go to the group.
    part.SetSensitivityFilter(OP_CLICK_LEFT | OP_CLICK_RIGHT | OP_DRAG_RIGHT);
    run.log.Clear();
    // The press alone starts nothing; the drag begins at the first motion. There the pointer is at
    // 110 and the group's centre at 100, a distance of 10 that is kept, so the release at 120 puts
    // the centre at 110 and not at 120.
    Mouse(run.canvas, qzEVENT_TYPE_LEFT_DOWN, 100, 100, true);
    Mouse(run.canvas, qzEVENT_TYPE_MOTION, 110, 100, true);
    Mouse(run.canvas, qzEVENT_TYPE_LEFT_UP, 120, 100);
    CHECK(run.log.Joined() ==
          "part.BeginDragLeft(110,100); group.BeginDragLeft(110,100); "
          "part.DragLeft-(110,100); group.DragLeft-(110,100); "
          "part.EndDragLeft(120,100); group.EndDragLeft(120,100); group.ResetControlPoints; group.Moved(110,100); "
          "canvas.Redraw");
    CHECK(group.GetX() == 110.0f);
    CHECK(part.GetX() == 100.0f);  // the base moves no children; composites do
}

TEST_CASE("bit 4 of the filter is draggability")
{
    struct Case {
        int filter;
        int draggable;  // -1: leave alone
        int filterAfter;
        bool draggableAfter;
    };
    // The filter and the flag are two views of one bit and must agree whichever is set. Switching
    // draggability off takes 4 from 15 and leaves 11; switching it on adds 4 to 11 or to 0. The
    // rows with -1 show that setting the filter alone also settles the flag.
    const Case cases[] = {
        {OP_ALL, -1, 15, true},  {11, -1, 11, false}, {15, 0, 11, false},
        {11, 1, 15, true},       {0, 1, 4, true},     {4, 0, 0, false},
    };
    ShapeRun run;
    for (const Case& c : cases) {
        CAPTURE(c.filter);
        CAPTURE(c.draggable);
        Composite group("group", 10, 10);
        Box child("child", 10, 10);
        group.Adopt(&child);
        // The filter is set first, since setting it afterwards would overwrite the bit that
        // SetDraggable changes. TRUE carries both settings down to the child.
        group.SetSensitivityFilter(c.filter, TRUE);
        if (c.draggable >= 0)
            group.SetDraggable(c.draggable != 0, TRUE);
        CHECK(group.GetSensitivityFilter() == c.filterAfter);
        CHECK(bool(group.IsDraggable()) == c.draggableAfter);
        CHECK(child.GetSensitivityFilter() == c.filterAfter);
        CHECK(bool(child.IsDraggable()) == c.draggableAfter);
    }
    // Without recursion the children keep theirs.
    Composite group("group", 10, 10);
    Box child("child", 10, 10);
    group.Adopt(&child);
    // Without a second argument the call stays with the group, so the child keeps all four bits.
    group.SetDraggable(FALSE);
    CHECK(child.GetSensitivityFilter() == OP_ALL);
}

TEST_CASE("moving: a veto changes nothing, display off re-routes the lines without drawing")
{
    ShapeRun run;
    Box box("box", 20, 20, &run.log);
    run.Place(&box, 50, 50);
    Segment line("line", 50, 50, 200, 50, &run.log);
    box.GetLines().Append(&line);
    Paper paper(100, 100);
    // The box draws on its own small white paper instead of the canvas, so any painting shows up
    // in the pixel count.
    box.SetDC(&paper.dc);

    run.log.Clear();
    // The veto has to come before every side effect: no handle is reset, no line is routed again
    // and no Moved is reported, as the empty log shows.
    box.allowMove = FALSE;
    box.Move(80, 80, TRUE);
    CHECK(box.GetX() == 50.0f);
    CHECK(box.GetY() == 50.0f);
    CHECK(run.log.Joined() == "");
    CHECK(box.draws == 0);
    CHECK(paper.Read().CountOf(kWhite) == 100u * 100u);

    box.allowMove = TRUE;
    box.Move(80, 70, FALSE);
    CHECK(box.GetX() == 80.0f);
    CHECK(box.GetY() == 70.0f);
    // The handles and lines are brought up to date before Moved is called, so a shape that
    // overrides Moved finds them at the new place.
    CHECK(run.log.Joined() == "box.ResetControlPoints; line.OnMoveLink; box.Moved(80,70)");
    CHECK(box.draws == 0);
    CHECK(paper.Read().CountOf(kWhite) == 100u * 100u);

    run.log.Clear();
    box.Move(30, 30, TRUE);
    CHECK(run.log.Joined() == "box.ResetControlPoints; line.OnMoveLink; box.Moved(30,30)");
    CHECK(box.draws == 1);
    const Extent drawn = ExtentOfNot(paper.Read(), kWhite);
    // A 20 wide box centred on 30 runs from 20 to 40. Its right and bottom edges are not painted,
    // so the last coloured pixel is 39.
    CheckExtent(drawn, 20, 20, 39, 39);
    // The line is declared after the box and so is destroyed first. Emptying the list leaves the
    // box no pointer to it.
    box.GetLines().Clear();
}

TEST_CASE("the end of a drag redraws the canvas, except in quick-edit mode")
{
    for (bool quick : {false, true}) {
        CAPTURE(quick);
        ShapeRun run;
        Box box("box", 20, 20, &run.log);
        run.Place(&box, 50, 50);
        run.canvas->SetQuickEditMode(quick);
        run.log.Clear();
        // The handlers are called directly, begin before drag before end. The drag starts on the
        // centre, so the box ends exactly where the pointer does, at (60,60).
        box.OnBeginDragLeft(50, 50, 0, 0);
        box.OnDragLeft(TRUE, 60, 60, 0, 0);
        box.OnEndDragLeft(60, 60, 0, 0);
        CHECK(box.GetX() == 60.0f);
        CHECK(box.draws == (quick ? 1 : 2));  // the move draws the shape, the redraw again
        const std::string expected = "box.BeginDragLeft(50,50); box.DragLeft+(60,60); box.EndDragLeft(60,60); "
                                     "box.ResetControlPoints; box.Moved(60,60)";
        CHECK(run.log.Joined() == (quick ? expected : expected + "; canvas.Redraw"));
        // Whatever drawing mode the drag used, the canvas must be back in copy mode, or later
        // shapes would be drawn wrongly.
        CHECK(run.canvas->GetDC()->GetLogicalFunction() == qzCOPY);
    }
}

TEST_CASE("the hit test: the box grows by 4 and is at least 8 x 8, and answers the nearest attachment")
{
    ShapeRun run;
    // With no size the box counts as 8 x 8, so it reaches 4 each way: 96 and 104 still hit, 95.5
    // and 104.5 miss.
    Box dot("dot", 0, 0);
    dot.SetX(100);
    dot.SetY(100);
    float distance = 0;
    int attachment = -1;
    CHECK(dot.HitTest(104, 104, &attachment, &distance));
    CHECK(dot.HitTest(96, 96, &attachment, &distance));
    CHECK(!dot.HitTest(104.5f, 100, &attachment, &distance));
    CHECK(!dot.HitTest(100, 95.5f, &attachment, &distance));
    // Adding 4 to 3.5 would give 7.5, a reach of 3.75, and 103.9 would miss. The minimum of 8
    // gives a reach of 4, so it hits. The negative height counts by its magnitude.
    Box thin("thin", 3.5f, -3.5f);  // still counted as 4 wide and high
    thin.SetX(100);
    thin.SetY(100);
    CHECK(thin.HitTest(103.9f, 96.1f, &attachment, &distance));

    Box box("box", 40, 20);
    box.SetX(100);
    box.SetY(100);
    // 40 x 20 grows to 44 x 24, a reach of 22 across and 12 down. So x 122 lies just on the edge
    // and 122.5 is outside.
    CHECK(box.HitTest(122, 111, &attachment, &distance));
    CHECK(!box.HitTest(122.5f, 100, &attachment, &distance));
    // Attachment mode off: every attachment is the centre; the first of equals is 0.
    CHECK(attachment == 0);
    CHECK(box.HitTest(103, 104, &attachment, &distance));
    CHECK(attachment == 0);
    // The pointer is 3 across and 4 down from the centre, which makes 5.
    CHECK(distance == doctest::Approx(5.0));
    // Attachment mode on with user points 0 and 7: the attachments in between are invalid.
    box.SetAttachmentMode(TRUE);
    box.GetAttachments().Append(new AttachmentPoint(0, 0, -10));
    box.GetAttachments().Append(new AttachmentPoint(7, 20, 10));
    // The number is the highest id plus one, not the count of points: ids 0 and 7 give 8. Loops
    // over it must ask whether each attachment is valid.
    CHECK(box.GetNumberOfAttachments() == 8);
    CHECK(box.HitTest(118, 108, &attachment, &distance));
    // Attachment 7 stands at (120,110), 2 away in each direction, while attachment 0 is up at
    // (100,90).
    CHECK(attachment == 7);
    CHECK(distance == doctest::Approx(std::hypot(2.0, 2.0)));
    // No valid attachment at all: 0 and a distance of 999999.
    box.ClearAttachments();
    // A hit does not depend on having attachments. The 7 left in the variable by the last test
    // must be overwritten with 0.
    CHECK(box.HitTest(100, 100, &attachment, &distance));
    CHECK(attachment == 0);
    CHECK(distance == 999999.0f);
    // Resizing scales the user points.
    box.GetAttachments().Append(new AttachmentPoint(4, 10, 10));
    // The point has to be there before the resize to be scaled. Both sides double, so the offset
    // (10,10) becomes (20,20), which from the centre at (100,100) is (120,120).
    box.SetSize(80, 40);
    float x, y;
    CHECK(box.GetAttachmentPosition(4, &x, &y));
    CHECK(x == 120.0f);
    CHECK(y == 120.0f);
}

TEST_CASE("selection makes and deletes the handles; divisions leave their children's alone")
{
    ShapeRun run;
    Composite group("group", 100, 100, &run.log);
    Box part("part", 40, 40, &run.log);
    group.Adopt(&part);
    // Makes the group log its handle drawing as well, which the expected text below includes.
    group.noteHandleDrawing = true;
    group.Select(TRUE);
    CHECK(group.Selected());
    CHECK(part.AncestorSelected());
    CHECK(!part.Selected());
    group.Select(FALSE);
    // Selecting the group gives the part only its mandatory handles, without selecting it.
    // Deselecting deletes the group's handles first and then the part's.
    CHECK(run.log.Joined() == "group.MakeControlPoints; part.MakeMandatoryControlPoints; group.OnDrawControlPoints; "
                              "group.DeleteControlPoints; part.DeleteControlPoints");

    run.log.Clear();
    Division cell("cell", 100, 100, &run.log);
    Box inside("inside", 40, 40, &run.log);
    cell.Adopt(&inside);
    // Same steps as for the group, but the child inside must not appear in the log at all, neither
    // on selecting nor on deselecting.
    cell.Select(TRUE);
    cell.Select(FALSE);
    CHECK(run.log.Joined() == "cell.MakeControlPoints; cell.DeleteControlPoints");
}

TEST_CASE("the tree of shapes: top ancestors stop below divisions, descendants, showing, new ids")
{
    ShapeRun run;
    Composite outer("outer", 200, 200);
    Composite inner("inner", 100, 100);
    Box leaf("leaf", 10, 10);
    outer.Adopt(&inner);
    inner.Adopt(&leaf);
    CHECK(leaf.GetTopAncestor() == &outer);
    CHECK(outer.GetTopAncestor() == &outer);
    CHECK(outer.HasDescendant(&leaf));
    // A shape counts as its own descendant, so a caller that wants only those below must rule out
    // the shape itself.
    CHECK(outer.HasDescendant(&outer));
    CHECK(!leaf.HasDescendant(&outer));

    Division cell("cell", 100, 100);
    Box held("held", 10, 10);
    Box deeper("deeper", 5, 5);
    outer.Adopt(&cell);
    cell.Adopt(&held);
    // A link has two sides, the parent's list for walks down and the child's pointer for walks up.
    // Both are set by hand here; with one missing, either Show or GetTopAncestor would not get
    // through.
    held.GetChildren().Append(&deeper);
    deeper.SetParent(&held);
    // The climb stops at a shape whose parent is a division, so held is the top for itself and for
    // deeper. The cell's own parent is an ordinary composite, so from the cell the climb goes on
    // to outer.
    CHECK(held.GetTopAncestor() == &held);
    CHECK(deeper.GetTopAncestor() == &held);
    CHECK(cell.GetTopAncestor() == &outer);

    // Showing reaches every descendant; a new shape is hidden.
    CHECK(!deeper.IsShown());
    outer.Show(TRUE);
    CHECK(deeper.IsShown());
    CHECK(leaf.IsShown());

    // New ids only where there is none.
    leaf.SetId(77);
    outer.AssignNewIds();
    CHECK(leaf.GetId() == 77);
    CHECK(outer.GetId() != 0);
    CHECK(deeper.GetId() != 0);
    CHECK(deeper.GetId() != held.GetId());

    // Highlight, handles and the canvas reach the descendants.
    outer.SetHighlight(TRUE, TRUE);
    CHECK(deeper.IsHighlighted());
    // Unlike SetHighlight above, this takes no flag for recursion and still reaches the
    // descendants.
    outer.SetDrawHandles(FALSE);
    CHECK(!deeper.GetDrawHandles());
    outer.SetCanvas(run.canvas);
    CHECK(deeper.GetCanvas() == run.canvas);
    // The canvas is taken away again from the whole tree before the shapes are destroyed.
    outer.SetCanvas(nullptr);

    // A child deleted first leaves its parent's list; a parent deleted first leaves no child
    // pointing at it.
    Composite* parent = new Composite("p", 10, 10);
    Box* first = new Box("first", 1, 1);
    Box* second = new Box("second", 1, 1);
    parent->Adopt(first);
    parent->Adopt(second);
    delete first;
    CHECK(parent->GetChildren().Number() == 1);
    // The parent does not own its children: second stays alive, becomes a top shape of its own and
    // has to be deleted by the test.
    delete parent;
    CHECK(second->GetParent() == nullptr);
    CHECK(second->GetTopAncestor() == second);
    delete second;
}

TEST_CASE("the base's defaults")
{
    ShapeRun run;
    Box box("box", 30, 20);
    float w, h;
    box.GetBoundingBoxMax(&w, &h);
    CHECK(w == 30.0f);
    CHECK(h == 20.0f);
    // The shadow adds 6 to each side of the bounding box, so 30 x 20 becomes 36 x 26.
    box.SetShadowMode(1);
    box.GetBoundingBoxMax(&w, &h);
    CHECK(w == 36.0f);
    CHECK(h == 26.0f);
    CHECK(box.GetPen() == BlackPen);
    CHECK(box.GetBrush() == WhiteBrush);
    CHECK(box.GetSensitivityFilter() == OP_ALL);
    CHECK(box.IsDraggable());
    CHECK(box.GetCentreResize());
    CHECK(box.GetSpaceAttachments());
    CHECK(!box.GetAttachmentMode());
    CHECK(box.GetNumberOfTextRegions() == 1);
    CHECK(std::string(box.GetRegionName(0)) == "0");
    CHECK(std::string(box.GetTextColour(0)) == "BLACK");
    CHECK(box.GetFont(0) == NormalFont);
    CHECK(box.GetFormatMode(0) == 3);
    CHECK(std::string(box.GetFunctor()) == "node_image");
    float x, y;
    // The base finds no meeting point and returns false, so x and y are not looked at.
    CHECK(!box.GetPerimeterPoint(0, 0, 10, 10, &x, &y));
    box.Rotate(0, 0, 1.5f);
    CHECK(box.GetRotation() == 1.5f);
    CHECK(box.Recompute());
    CHECK(!box.Constrain());
    CHECK(box.IsKindOf(QZ_CLASSINFO(CanvasObject)));
    CHECK(!box.IsKindOf(QZ_CLASSINFO(LineObject)));

    // Lines take clicks but no drags and carry the regions Middle, Start and End.
    Segment line("line", 0, 0, 10, 0);
    CHECK(line.GetSensitivityFilter() == (OP_CLICK_LEFT | OP_CLICK_RIGHT));
    CHECK(!line.Draggable());
    CHECK(line.GetNumberOfTextRegions() == 3);
    // Regions are numbered from 0 in the order Middle, Start, End, which gives End the id 2.
    CHECK(line.GetRegionId("End") == 2);
    CHECK(line.IsKindOf(QZ_CLASSINFO(CanvasObject)));

    Division cell("cell", 10, 10);
    CHECK(cell.IsKindOf(QZ_CLASSINFO(CompositeObject)));
    CHECK(qzClassRecord::FindClass("CanvasObject") == QZ_CLASSINFO(CanvasObject));
    // The class can be looked up by name, yet creating it by name gives null, so a caller must
    // check the result even for a known class.
    CHECK(qzCreateObjectByName("CanvasObject") == nullptr);
}

// What the hypertext window draws, by pixels, and what mouse events do: clicks on blocks, Shift to
// select, and a dragged rectangle that marks a new block.
#include "hypertext_fixture.h"

#include "graphics/qzFont.h"
#include "graphics/qzGDIObject.h"

using namespace hypertest;

// Runs the hypertext window through HyperRun, which shows a text on a paper whose pixels can be
// read back and passes mouse events on. Drawing cases measure the extent of the non-white pixels
// or use the line bottoms the last drawing recorded. Mouse cases ask Locate for the position of a
// character, given as line and character counted from 0, send presses, moves and releases there,
// and compare the window's log or its text written back as markup. A text must therefore be shown
// before its characters can be located. The last case works without HyperRun and copies pixels
// from a window in a frame.
TEST_CASE("drawing: a one-line text is drawn inside the margins; no text clears the paper")
{
    HyperRun run;
    run.Show("Hello");
    Extent e = ExtentOfNot(run.paper.Read(), kWhite);
    // An extent of -1 means that no pixel differs from white, so this stops the case before the
    // margin checks measure an empty paper.
    REQUIRE(e.x1 >= 0);
    CHECK(e.x1 >= 10);
    CHECK(e.y1 >= 5);
    CHECK(e.x2 < 10 + 60);
    CHECK(run.window->bottomCount == 1);

    run.window->ClearText();
    run.window->Redraw();
    CHECK(ExtentOfNot(run.paper.Read(), kWhite).x1 == -1);
    CHECK(run.window->bottomCount == 0);
}

TEST_CASE("drawing: hidden blocks show only while the window is editable; an empty line is as tall as X")
{
    HyperRun run;
    run.mapping.AddMapping(2, -1, -1, -1, -1, nullptr, "Hidden", -1, 0);
    run.Show("ab\\hy-2{5}{HIDDEN TEXT}cd\n\nlast");
    Extent editable = ExtentOfNot(run.paper.Read(), kWhite);
    run.window->SetEditable(FALSE);
    run.window->Redraw();
    Extent reading = ExtentOfNot(run.paper.Read(), kWhite);
    // The 11 characters of the hidden block must account for more than 50 pixels of the line, so
    // the line ends that much further left once editing is off.
    CHECK(reading.x2 < editable.x2 - 50);

    // Line bottoms: "X" in the 12-point Swiss font for the empty line.
    float w = 0, x = 0, textHeight = 0;
    qzFont* base = run.window->FindBlockStart(5)->font;
    run.paper.dc.GetTextExtent("X", &w, &x, nullptr, nullptr, base);
    run.paper.dc.GetTextExtent("last", &w, &textHeight, nullptr, nullptr, base);
    REQUIRE(run.window->bottomCount == 3);
    CHECK(run.window->lineBottoms[1] - run.window->lineBottoms[0] == doctest::Approx(x));
    CHECK(run.window->lineBottoms[2] - run.window->lineBottoms[1] == doctest::Approx(textHeight));
    // The first bottom is the top margin of 5 plus the height of one line of text.
    CHECK(run.window->lineBottoms[0] == doctest::Approx(5 + textHeight));

    // A hidden chunk takes no room for the pointer, but its characters count: 'c' follows the
    // 11 hidden characters.
    float cx = 0, cy = 0;
    // Characters 0 and 1 are "ab" and 2 to 12 are the hidden text, which puts 'c' at 13.
    REQUIRE(run.Locate(0, 13, &cx, &cy));
    float bx = 0, by = 0;
    REQUIRE(run.Locate(0, 1, &bx, &by));
    // Only the width of 'b' may lie between the two positions. If the hidden text still took room,
    // the gap would be far more than 20.
    CHECK(cx - bx < 20);
}

TEST_CASE("drawing: at most 500 lines are drawn and found in one drawing")
{
    HyperRun run;
    std::string text;
    for (int i = 0; i < 600; i++)
        text += "line " + std::to_string(i) + "\n";
    run.Show(text);
    CHECK(run.window->displayLast == 600);
    CHECK(run.window->bottomCount == 500);
    CHECK(run.window->drawnLines[499] == 499);
}

TEST_CASE("mouse: clicks reach the block they were pressed on; small drags are clicks")
{
    HyperRun run;
    run.Show("ab \\hy-3{7}{cd} ef");
    // Not editable, so drags mark no blocks.
    run.window->SetEditable(FALSE);
    float ax = 0, ay = 0, cx = 0, cy = 0, ex = 0, ey = 0;
    REQUIRE(run.Locate(0, 0, &ax, &ay));
    // The block's markup is not counted: in "ab cd ef" the 'c' is character 3, inside block 7, and
    // the 'e' is character 6, after it.
    REQUIRE(run.Locate(0, 3, &cx, &cy));
    REQUIRE(run.Locate(0, 6, &ex, &ey));
    struct Step {
        int type;
        float x, y;
        bool left, right;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::string log;
    };
    const int D = qzEVENT_TYPE_LEFT_DOWN, U = qzEVENT_TYPE_LEFT_UP, M = qzEVENT_TYPE_MOTION;
    const int RD = qzEVENT_TYPE_RIGHT_DOWN, RU = qzEVENT_TYPE_RIGHT_UP;
    // The log holds whole numbers, so the expected positions are cut the same way: 4 is added
    // first and the sum is then truncated, as happens to the position in the event.
    const int x4 = (int)(cx + 4), y = (int)cy;
    // A log entry such as "left 0,3 #7 k0" gives line, character, block id and key flags, with #-1
    // for no block. In the 3-unit case the two moves are 6 apart but both within 3 of the press,
    // so the distance counts from the press and not from the previous move. An empty log means
    // that neither a click nor a drag was reported.
    const Case cases[] = {
        {"a click in a block", {{D, cx, cy, true, false}, {U, cx, cy, false, false}}, "left 0,3 #7 k0"},
        {"a click outside blocks", {{D, ax, ay, true, false}, {U, ax, ay, false, false}}, "left 0,0 #-1 k0"},
        {"3 units in x and y is still a click",
         {{D, cx, cy, true, false},
          {M, cx + 3, cy + 3, true, false},
          {M, cx - 3, cy - 3, true, false},
          {U, cx, cy, false, false}},
         "left 0,3 #7 k0"},
        {"4 units make a drag",
         {{D, cx, cy, true, false}, {M, cx + 4, cy, true, false}, {U, cx + 4, cy, false, false}},
         Fmt("begin %d,%d #7", x4, y) + Fmt("; drag- %d,%d", x4, y) + Fmt("; end %d,%d", x4, y)},
        {"pressed in the block, released outside: no click", {{D, cx, cy, true, false}, {U, ex, ey, false, false}}, ""},
        {"pressed outside, released in the block: no click", {{D, ax, ay, true, false}, {U, cx, cy, false, false}}, ""},
        {"released beside the text: no click", {{D, cx, cy, true, false}, {U, 399, 299, false, false}}, ""},
        {"pressed beside the text: nothing",
         {{D, 399, 299, true, false}, {M, 300, 200, true, false}, {U, cx, cy, false, false}},
         ""},
        {"a right click", {{RD, cx, cy, false, true}, {RU, cx, cy, false, false}}, "right 0,3 #7"},
        {"a right drag",
         {{RD, cx, cy, false, true}, {M, ex, ey, false, true}, {RU, ex, ey, false, false}},
         Fmt("beginR %d,%d #7", (int)ex, (int)ey) + Fmt("; endR %d,%d", (int)ex, (int)ey)},
        {"a left press and a right release: no click", {{D, cx, cy, true, false}, {RU, cx, cy, false, false}}, ""},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        // One window serves all the cases, so the log starts empty for each.
        run.window->log.clear();
        for (const Step& s : c.steps)
            run.Mouse(s.type, s.x, s.y, s.left, s.right);
        CHECK(Join(run.window->log) == c.log);
        // A state left over from an unfinished press would change how the next case's events are
        // taken, so each sequence has to end idle, even one that reported nothing.
        CHECK(run.window->dragState == qzHT_DRAG_IDLE);
    }
    // A drag that ends outside the text marks no block.
    CHECK(Structure(*run.window) == "L0'ab ' B3#7'cd' E7' ef'");
}

TEST_CASE("mouse: a dragged rectangle marks a selected block of the reserved type; deselecting it removes it")
{
    HyperRun run;
    const std::string original = "alpha beta\r\ngamma delta";
    run.Show(original);
    float bx = 0, by = 0, lx = 0, ly = 0;
    REQUIRE(run.Locate(0, 6, &bx, &by));
    // Character 8 of "gamma delta" is the 'l'. The character under the release point belongs to
    // the block, which is why the marked text ends with "del".
    REQUIRE(run.Locate(1, 8, &lx, &ly));
    run.window->log.clear();
    run.Drag(bx, by, lx, ly);
    int id = run.window->GetFirstSelection();
    REQUIRE(id > 0);
    CHECK(run.window->GetNextSelection() == -1);
    CHECK(run.window->GetBlockType(id) == 9999);
    // The block runs from the first corner to the second in reading order, across the line break,
    // and is not cut to the columns of the rectangle: "beta" and "gamma del" are both inside.
    CHECK(Written(*run.window) == "alpha \\hy-9999{" + std::to_string(id) + "}{beta\r\ngamma del}ta");
    CHECK(Join(run.window->log).find(Fmt("select #%d 1", id)) != std::string::npos);
    // The block is drawn selected.
    CHECK(run.paper.Read().CountOf(kCyan) > 50u);

    // Dragged from the bottom right to the top left, the rectangle is the same.
    run.window->SelectBlock(id, FALSE);
    // Deselecting takes away the markup and leaves the characters, so the text is again what was
    // shown at the start.
    CHECK(Written(*run.window) == original);
    CHECK(run.window->FindBlockStart(id) == nullptr);
    // Removing the block changed the chunks, so their styles are computed and the text is drawn
    // again before the next drag. The positions located earlier still serve, as the characters are
    // the same.
    run.window->ComputeChunkStyles();
    run.window->Redraw();
    run.Drag(lx, ly, bx, by);
    int second = run.window->GetFirstSelection();
    // The id of the removed block is not given out again; the new block gets a higher one.
    REQUIRE(second > id);
    CHECK(Written(*run.window) == "alpha \\hy-9999{" + std::to_string(second) + "}{beta\r\ngamma del}ta");

    // A block given another type stays when it is deselected.
    run.window->SetBlockType(second, 3);
    run.window->SelectBlock(second, FALSE);
    CHECK(run.window->GetFirstSelection() == -1);
    CHECK(run.window->GetBlockType(second) == 3);

    // A window that is not editable marks nothing.
    run.window->ComputeChunkStyles();
    run.window->Redraw();
    run.window->SetEditable(FALSE);
    const std::string before = Written(*run.window);
    run.Drag(bx, by, lx, ly);
    CHECK(Written(*run.window) == before);
    CHECK(run.window->GetFirstSelection() == -1);
}

TEST_CASE("mouse: Shift-click toggles a block's selection in an editable window")
{
    HyperRun run;
    run.mapping.AddMapping(3, -1, -1, -1, -1, nullptr, "Link", -1, -1);
    run.Show("ab \\hy-3{7}{cd} \\hy-3{8}{ef}");
    float cx = 0, cy = 0, ex = 0, ey = 0, ax = 0, ay = 0;
    REQUIRE(run.Locate(0, 3, &cx, &cy));
    REQUIRE(run.Locate(0, 6, &ex, &ey));
    REQUIRE(run.Locate(0, 0, &ax, &ay));
    run.Click(cx, cy, qzHT_KEY_SHIFT);
    // Control held together with Shift does not stop the selection, and this click adds block 8 to
    // the selected block 7 instead of replacing it.
    run.Click(ex, ey, qzHT_KEY_SHIFT | qzHT_KEY_CONTROL);
    CHECK(run.window->GetFirstSelection() == 7);
    CHECK(run.window->GetNextSelection() == 8);
    CHECK(run.window->IsSelected(7));
    // The selection shows in the block's start chunk: its text background is set while the block
    // is selected and unset again after the toggle below.
    CHECK(run.window->FindBlockStart(7)->textBackground.Ok());
    // Neither a click without Shift nor a Shift-click outside any block changes the selection.
    run.Click(cx, cy);
    run.Click(ax, ay, qzHT_KEY_SHIFT);
    CHECK(run.window->IsSelected(7));
    run.Click(cx, cy, qzHT_KEY_SHIFT);
    CHECK_FALSE(run.window->IsSelected(7));
    CHECK(run.window->GetFirstSelection() == 8);
    CHECK_FALSE(run.window->FindBlockStart(7)->textBackground.Ok());
    // The click that selected block 8 was also logged as a left click, with both key flags in k3,
    // so selecting does not swallow the click.
    CHECK(Join(run.window->log).find("left 0,6 #8 k3") != std::string::npos);
    run.window->SetEditable(FALSE);
    run.Click(cx, cy, qzHT_KEY_SHIFT);
    // Block 7 was deselected before editing was switched off, so a toggle that still worked would
    // select it here.
    CHECK_FALSE(run.window->IsSelected(7));
}

TEST_CASE("drawing: the window draws on its own device context, and again when it is scrolled")
{
    morvatest::LibraryRun run(SW_HIDE);
    qzHyperTextMapping mapping;
    qzFrame* frame = new qzFrame(nullptr, "hypertext", 20, 20, 420, 340);
    qzHyperTextWindow* window = new qzHyperTextWindow(frame, 0, 0, 400, 300);
    window->SetMapping(&mapping);
    std::string text;
    for (int i = 0; i < 40; i++)
        text += "line " + std::to_string(i) + "\n";
    Read(*window, text);
    frame->Show(TRUE);
    window->DisplayBlock(-1, TRUE);
    Paper copy(400, 300);
    // What the window shows inside its scroll bars; the window's logical origin moves with the
    // view, so the copy starts at the view's first pixel.
    auto copied = [&]() {
        // The view's start comes in scroll units and Blit wants logical coordinates, hence the
        // multiplication by the unit.
        int vx = 0, vy = 0;
        window->ViewStart(&vx, &vy);
        copy.dc.Clear();
        copy.dc.Blit(0, 0, 400, 300, window->GetDC(), (float)(vx * qzHT_SCROLL_UNIT), (float)(vy * qzHT_SCROLL_UNIT));
        morvatest::Pixels all = copy.Read(), inside;
        // Only 360 by 260 of the 400 by 300 pixels are measured. This leaves out strips at the
        // right and the bottom, where the scroll bars would count as non-white.
        inside.width = 360;
        inside.height = 260;
        for (int y = 0; y < inside.height; y++)
            for (int x = 0; x < inside.width; x++)
                inside.rgb.push_back(all.At(x, y));
        return ExtentOfNot(inside, kWhite);
    };
    Extent top = copied();
    CHECK(top.x1 >= 10);
    CHECK(top.y1 >= 5);
    CHECK(window->drawnLines[0] == 0);
    // Scrolled down by five lines, line 5 is drawn first.
    window->Scroll(0, 5);
    window->Redraw();
    CHECK(window->drawnLines[0] == 5);
    Extent scrolled = copied();
    CHECK(scrolled.x1 >= 10);
    CHECK(scrolled.y1 >= 5);
    delete frame;
}

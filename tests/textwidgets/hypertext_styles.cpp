// Block-type mappings, the appearance each chunk takes from them, the selection highlight, and
// sections with the displayed range.
#include "hypertext_fixture.h"

#include "graphics/qzFont.h"
#include "graphics/qzGDIObject.h"

using namespace hypertest;

namespace {

// The walk keeps its place inside the mapping and ends at -1, so no other walk over the same
// mapping may run within it. A type entered twice is listed twice.
std::vector<int> Types(qzHyperTextMapping& mapping)
{
    std::vector<int> types;
    for (int t = mapping.GetFirstType(); t != -1; t = mapping.GetNextType())
        types.push_back(t);
    return types;
}

qzTextChunk* Nth(qzHyperTextBase& text, int n)
{
    qzNode* node = text.chunks.Nth(n);
    return node ? (qzTextChunk*)node->Data() : nullptr;
}

}  // namespace

TEST_CASE("a mapping holds the reserved type; the first entry of a type wins; ClearMappings keeps the reserved")
{
    morvatest::LibraryRun run(SW_HIDE);
    qzHyperTextMapping mapping;
    CHECK(Types(mapping) == std::vector<int>{9999});
    qzHTMappingStructure* reserved = mapping.FindByType(9999);
    REQUIRE(reserved);
    CHECK(std::string(reserved->name) == "RESERVED");
    CHECK(reserved->colourName == nullptr);
    CHECK(reserved->pointSize == -1);
    CHECK(reserved->visible == -1);
    CHECK(reserved->sectionFlag == -1);

    mapping.AddMapping(1, 14, qzROMAN, -1, qzBOLD, "RED", "Heading", 1, 1);
    mapping.AddMapping(1, 30, qzSWISS, -1, -1, nullptr, "Second heading", -1, -1);
    mapping.AddMapping(2, -1, -1, -1, -1, nullptr, nullptr, -1, 0);
    // Both entries for type 1 stay in the list, after the reserved one at index 0. Lookup by type
    // stops at the first, so GetMapping gives 14 points and not 30; the second can still be
    // reached by its name, at index 2.
    CHECK(Types(mapping) == std::vector<int>{9999, 1, 1, 2});
    int size = 0, family = 0, style = 0, weight = 0, section = 0, visible = 0;
    char* colour = nullptr;
    char* name = nullptr;
    REQUIRE(mapping.GetMapping(1, &size, &family, &style, &weight, &colour, &name, &section, &visible));
    CHECK(size == 14);
    CHECK(family == qzROMAN);
    CHECK(style == -1);
    CHECK(weight == qzBOLD);
    CHECK(std::string(colour) == "RED");
    CHECK(std::string(name) == "Heading");
    CHECK(section == 1);
    CHECK(visible == 1);
    CHECK_FALSE(mapping.GetMapping(3, &size, &family, &style, &weight, &colour, &name, &section, &visible));
    CHECK(mapping.FindByName("Second heading") == mapping.Nth(2)->Data());
    // Names must match whole and in letter case: "heading" finds neither "Heading" nor "Second
    // heading".
    CHECK(mapping.FindByName("heading") == nullptr);
    CHECK(mapping.FindByName("Default") == nullptr);
    CHECK(std::string(mapping.GetTypeName(1)) == "Heading");
    // Type 2 exists without a name and type 3 does not exist. Both give null, so a null name does
    // not tell whether a type is known.
    CHECK(mapping.GetTypeName(2) == nullptr);
    CHECK(mapping.GetTypeName(3) == nullptr);

    // The copy is whole and its own.
    qzHTMappingStructure* copy = mapping.FindByType(1)->Copy();
    // The copy has its own name string, so deleting it below cannot take the mapping's name with
    // it.
    CHECK(copy->name != mapping.FindByType(1)->name);
    CHECK(std::string(copy->name) == "Heading");
    CHECK(copy->weight == qzBOLD);
    qzFont* font = copy->GetFont();
    REQUIRE(font);
    CHECK(font->GetPointSize() == 14);
    CHECK(font->GetFamily() == qzROMAN);
    CHECK(font == copy->GetFont());
    delete copy;

    mapping.ClearMappings();
    CHECK(Types(mapping) == std::vector<int>{9999});
    mapping.ClearMappings();
    CHECK(Types(mapping) == std::vector<int>{9999});
}

TEST_CASE("appearances: -1 and a missing colour inherit, the section flag does not; unknown types look like "
          "their surroundings")
{
    HyperRun run;
    run.mapping.AddMapping(1, 20, -1, -1, -1, nullptr, "Section", 1, -1);
    run.mapping.AddMapping(2, -1, qzMODERN, qzITALIC, qzBOLD, "RED", "Hot", -1, 0);
    Read(*run.window, "a \\hy-1{1}{b \\hy-2{2}{c \\hy-77{3}{d}} e} f");
    REQUIRE(Structure(*run.window) == "L0'a ' B1#1'b ' B2#2'c ' B77#3'd' E3'' E2' e' E1' f'");

    // Without a "Default" entry the text starts from 12 points, Swiss, normal, black, shown.
    struct Row {
        int chunk, size, family, style, weight, visible, section, block;
        unsigned colour;
    };
    // Chunk 2 takes size 20 from the block around it and the rest of its look from its own entry;
    // chunk 3, of the unknown type 77, repeats that look. An end chunk holds the text behind the
    // end and goes back to the surroundings: chunk 5 closes block 2, so it is Swiss, black and
    // shown again, still at 20 points. Its section flag is 0 although it lies in block 1, whose
    // start chunk has 1.
    const Row rows[] = {
        {0, 12, qzSWISS, qzNORMAL, qzNORMAL, 1, 0, -1, 0x000000},
        {1, 20, qzSWISS, qzNORMAL, qzNORMAL, 1, 1, 1, 0x000000},
        {2, 20, qzMODERN, qzITALIC, qzBOLD, 0, -1, 2, 0xFF0000},
        {3, 20, qzMODERN, qzITALIC, qzBOLD, 0, -1, 3, 0xFF0000},
        {4, 20, qzMODERN, qzITALIC, qzBOLD, 0, 0, 2, 0xFF0000},
        {5, 20, qzSWISS, qzNORMAL, qzNORMAL, 1, 0, 1, 0x000000},
        {6, 12, qzSWISS, qzNORMAL, qzNORMAL, 1, 0, -1, 0x000000},
    };
    for (const Row& r : rows) {
        CAPTURE(r.chunk);
        qzTextChunk* c = Nth(*run.window, r.chunk);
        REQUIRE(c);
        REQUIRE(c->font);
        CHECK(c->font->GetPointSize() == r.size);
        CHECK(c->font->GetFamily() == r.family);
        CHECK(c->font->GetStyle() == r.style);
        CHECK(c->font->GetWeight() == r.weight);
        CHECK(c->visible == r.visible);
        CHECK(c->sectionFlag == r.section);
        CHECK(c->blockId == r.block);
        CHECK(c->line == 0);
        const qzColour& ink = c->textColour;
        CHECK((unsigned)((ink.Red() << 16) | (ink.Green() << 8) | ink.Blue()) == r.colour);
        CHECK(c->drawingFunction == qzCOPY);
        CHECK_FALSE(c->textBackground.Ok());
    }
    // Only the known section type starts a section.
    REQUIRE(run.window->sections.size() == 1);
    CHECK(run.window->sections[0]->blockId == 1);

    // A "Default" entry starts the text; what it leaves at -1 comes from the built-in base.
    run.mapping.AddMapping(3, 9, qzROMAN, -1, qzLIGHT, "BLUE", "Default", -1, -1);
    // The new entry reaches the chunks when their styles are computed again. Its style of -1
    // leaves the text normal. Type 1 names no family or colour, so chunk 1 now takes Roman and
    // blue from the "Default" entry.
    run.window->ComputeChunkStyles();
    qzTextChunk* first = Nth(*run.window, 0);
    CHECK(first->font->GetPointSize() == 9);
    CHECK(first->font->GetFamily() == qzROMAN);
    CHECK(first->font->GetStyle() == qzNORMAL);
    CHECK(first->font->GetWeight() == qzLIGHT);
    CHECK(first->textColour.Blue() == 255);
    CHECK(Nth(*run.window, 1)->font->GetFamily() == qzROMAN);
    CHECK(Nth(*run.window, 1)->textColour.Blue() == 255);
}

TEST_CASE("selected blocks: cyan behind them on a colour display, inverted on a monochrome one")
{
    HyperRun run;
    run.mapping.AddMapping(1, -1, -1, -1, -1, nullptr, "Plain", -1, -1);
    run.Show("ab \\hy-1{5}{MMMM} cd");
    qzTextChunk* block = run.window->FindBlockStart(5);
    REQUIRE(block);
    CHECK(run.paper.Read().CountOf(kCyan) == 0u);

    run.window->SelectBlock(5, TRUE);
    run.window->ComputeChunkStyles();
    CHECK(block->drawingFunction == qzINVERT);
    CHECK(block->textBackground.Red() == 0);
    CHECK(block->textBackground.Green() == 255);
    CHECK(block->textBackground.Blue() == 255);
    // The text after the block is plain again.
    qzTextChunk* after = Nth(*run.window, 2);
    CHECK(after->drawingFunction == qzCOPY);
    CHECK_FALSE(after->textBackground.Ok());
    run.window->Redraw();
    morvatest::Pixels colour = run.paper.Read();
    CHECK(colour.CountOf(kCyan) > 100u);

    // ComputeChunkStyles goes by the canvas's colour flag, so it has to run again after the
    // change. The background goes from cyan to white, which turns black when the block is inverted
    // in the redraw.
    run.paper.dc.colour = FALSE;
    run.window->ComputeChunkStyles();
    CHECK(block->textBackground.Red() == 255);
    CHECK(block->textBackground.Blue() == 255);
    run.window->Redraw();
    morvatest::Pixels mono = run.paper.Read();
    CHECK(mono.CountOf(kCyan) == 0u);
    // The block's cell is inverted: far more black than the text alone gives.
    CHECK(mono.CountOf(kBlack) > colour.CountOf(kBlack) + 100u);
}

TEST_CASE("sections: the displayed range of a block, the first, next and previous section")
{
    HyperRun run;
    run.mapping.AddMapping(1, 16, -1, -1, qzBOLD, nullptr, "Chapter", 1, -1);
    run.Show("intro\n"
             "\\hy-1{10}{Chapter one}\n"
             "body one\n"
             "\\hy-1{20}{Chapter two}\n"
             "body two \\hy-5{21}{inner}\n"
             "\\hy-1{30}{Chapter three}\n"
             "end");
    qzHyperTextWindow* w = run.window;
    // Gives "first-last id": the lines on display and the block id of the current section.
    // currentSection is an index into sections, and a negative value means that the display is in
    // none of them.
    auto range = [w]() {
        int section = w->currentSection;
        std::string name = section < 0 ? "none" : std::to_string(w->sections[(size_t)section]->blockId);
        return std::to_string(w->displayFirst) + "-" + std::to_string(w->displayLast) + " " + name;
    };
    REQUIRE(w->sections.size() == 3);
    CHECK(range() == "0-0 none");
    struct Case {
        int id;
        const char* range;
        int scroll;
    };
    const Case cases[] = {
        {21, "3-4 20", 1}, {30, "5-6 30", 0}, {10, "1-2 10", 0}, {20, "3-4 20", 0}, {-1, "0-0 none", 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.id);
        w->DisplayBlock(c.id, TRUE);
        CHECK(range() == c.range);
        int x = -1, y = -1;
        w->ViewStart(&x, &y);
        CHECK(y == c.scroll);
    }
    // A block that does not exist changes nothing.
    w->DisplayBlock(30, TRUE);
    w->DisplayBlock(12345, TRUE);
    CHECK(range() == "5-6 30");

    w->DisplayBlock(-1, TRUE);
    // The fourth step finds no later section and stays on the last.
    const char* walk[] = {"1-2 10", "3-4 20", "5-6 30", "5-6 30"};
    for (const char* expected : walk) {
        w->NextSection();
        CHECK(range() == std::string(expected));
    }
    // Going back from the first section leads to the text before it, where a further step changes
    // nothing.
    const char* back[] = {"3-4 20", "1-2 10", "0-0 none", "0-0 none"};
    for (const char* expected : back) {
        w->PreviousSection();
        CHECK(range() == std::string(expected));
    }
    w->DisplayFirstSection();
    CHECK(range() == "1-2 10");

    // The view keeps its section across a change that adds a line to it.
    w->DisplayBlock(20, TRUE);
    w->SaveViewPosition();
    int endLine = 0, endChar = 0;
    REQUIRE(w->InsertText(4, 0, &endLine, &endChar, "new line\n"));
    w->ComputeChunkStyles();
    w->RestoreViewPosition();
    CHECK(range() == "3-5 20");

    // Without sections the whole text is on show.
    run.mapping.ClearMappings();
    w->ComputeChunkStyles();
    w->DisplayBlock(-1, TRUE);
    // The seven lines and the inserted one make 0 to 7. With no section to go to,
    // DisplayFirstSection leaves the range as it is.
    CHECK(range() == "0-7 none");
    w->DisplayFirstSection();
    CHECK(range() == "0-7 none");
}

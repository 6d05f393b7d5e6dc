// The palette functions run from scripts on "Marks" cards: showing and hiding the type's palette
// frame, and its node, arc image and annotation choices as the tools show them.
#include "marks_fixture.h"

using apitest::Marks;

namespace {

// What the pressed tools offer, in tool order: node type names, "arc:<image>" and annotation
// names.
std::string Pressed(vkDiagramDefinition* type)
{
    // The palette must be open, or the test stops here. The tools are read from the canvas itself,
    // so the result does not depend on the script getters that are being tested.
    vkPaletteCanvas* bar = PaletteCanvasOf(type);
    REQUIRE(bar != nullptr);
    std::string pressed;
    for (qzNode* node = bar->GetTools()->First(); node; node = node->Next()) {
        auto* tool = (qzToolBarTool*)node->Data();
        if (!tool->toggleState)
            continue;
        int index = (int)tool->index;
        std::string what = "?";
        // A tool's index is tried as a node type, then as an arc image, then as an annotation. A
        // pressed tool that is none of these shows as "?", which makes the comparison fail instead
        // of passing unseen.
        if (vkNodeDefinition* nodeType = bar->NodeTypeOfTool(index))
            what = nodeType->GetTypeName();
        else if (vkArcImage* image = bar->ArcImageOfTool(index))
            what = std::string("arc:") + image->GetName();
        else if (vkAnnotation* annotation = bar->AnnotationOfTool(index))
            what = annotation->name;
        pressed += (pressed.empty() ? "" : " ") + what;
    }
    return pressed;
}

}  // namespace

TEST_CASE("diagram-palette-show opens the type's palette frame and flag 0 deletes it; a card without a frame opens nothing")
{
    Marks m("scriptapi_palette_show");
    vkDiagramCard* card = m.NewMarksCard();
    std::string id = m.Id(card);

    // A closed palette: the getters are empty, and the card stays as it is.
    CHECK(m.Text("(diagram-palette-get-node-selection " + id + ")") == "");
    // Asking for the choice did not open the palette.
    CHECK(m.marks->palette == nullptr);

    CHECK(m.Integer("(diagram-palette-show " + id + ")") == 1);
    auto* palette = (vkPalette*)m.marks->palette;
    REQUIRE(palette != nullptr);
    CHECK(IsWindowVisible(palette->GetHWND()));
    CHECK(apitest::WindowText(palette->GetHWND()) == "Palette");
    CHECK(m.Integer("(diagram-palette-set-node-selection " + id + " Task 1)") == 1);
    CHECK(m.Integer("(diagram-palette-set-arc-selection " + id + " Line Plain 1)") == 1);
    CHECK(m.Text("(diagram-palette-get-node-selection " + id + ")") == "Task");

    // Deleting the frame also clears the type's pointer to it, and the choices go with it: the
    // getters below give empty text, although Task and Line were chosen.
    CHECK(m.Integer("(diagram-palette-show " + id + " 0)") == 1);
    CHECK(m.marks->palette == nullptr);
    for (const char* getter : {"diagram-palette-get-node-selection", "diagram-palette-get-arc-selection",
                               "diagram-palette-get-arc-selection-image"})
        CHECK_MESSAGE(m.Text(std::string("(") + getter + " " + id + ")") == "", getter);
    CHECK(m.Text("(diagram-palette-get-first-annotation-selection " + id + " Both)") == "");
    // Without a palette there is no tool to press, so setting returns 0 where the getters return
    // empty text.
    CHECK(m.Integer("(diagram-palette-set-node-selection " + id + " Task 1)") == 0);

    // A card never shown has no frame: nothing is opened.
    auto* closed = (vkDiagramCard*)CreateNewCard("Marks");
    REQUIRE(closed != nullptr);
    CHECK(m.Integer("(diagram-palette-show " + m.Id(closed) + ")") == 0);
    CHECK(closed->GetFrame() == nullptr);
    CHECK(m.marks->palette == nullptr);
    CHECK(m.TakeConsole() == "");

    // The getters open it iconized.
    CHECK(m.Text("(diagram-palette-get-arc-selection " + m.Id(closed) + ")") == "");
    REQUIRE(apitest::FrameWindow(closed));
    CHECK(IsIconic(apitest::FrameWindow(closed)));

    // Only an unknown card writes a console line; the refusal for the card without a frame was
    // silent.
    CHECK(m.Integer("(diagram-palette-show 999999)") == 0);
    CHECK(m.TakeConsole() == "Error in MorvaDiagramPaletteShow: could not find card 999999\n");
}

TEST_CASE("node and arc choices: one of each at a time, 0 releases, an unknown image takes the type's first")
{
    Marks m("scriptapi_palette_choices");
    vkDiagramCard* card = m.NewMarksCard();
    std::string id = m.Id(card);
    REQUIRE(m.Integer("(diagram-palette-show " + id + " 1)") == 1);

    CHECK(m.Integer("(diagram-palette-set-node-selection " + id + " Task 1)") == 1);
    // Choosing Twin releases Task, so one node tool is left pressed.
    CHECK(m.Integer("(diagram-palette-set-node-selection " + id + " Twin 1)") == 1);
    CHECK(Pressed(m.marks) == "Twin");
    CHECK(m.Text("(diagram-palette-get-node-selection " + id + ")") == "Twin");
    CHECK(m.Integer("(diagram-palette-set-node-selection " + id + " Twin 0)") == 1);
    CHECK(Pressed(m.marks) == "");
    CHECK(m.Text("(diagram-palette-get-node-selection " + id + ")") == "");

    CHECK(m.Integer("(diagram-palette-set-arc-selection " + id + " Line Plain 1)") == 1);
    CHECK(m.Text("(diagram-palette-get-arc-selection-image " + id + ")") == "Plain");
    // "Nowhere" is no image of Line, so the call falls back to Line's first image, Marked. That
    // also releases Plain, as the arc images share one choice.
    CHECK(m.Integer("(diagram-palette-set-arc-selection " + id + " Line Nowhere 1)") == 1);
    CHECK(Pressed(m.marks) == "arc:Marked");
    CHECK(m.Text("(diagram-palette-get-arc-selection " + id + ")") == "Line");
    CHECK(m.Text("(diagram-palette-get-arc-selection-image " + id + ")") == "Marked");

    // Unknown types and names are refused without a line; a node choice leaves the arc alone.
    CHECK(m.Integer("(diagram-palette-set-node-selection " + id + " Nothing 1)") == 0);
    CHECK(m.Integer("(diagram-palette-set-arc-selection " + id + " Nothing Plain 1)") == 0);
    CHECK(m.Integer("(diagram-palette-set-annotation-selection " + id + " nothing 1)") == 0);
    // Node and arc choices are held apart: Loose is pressed while Marked stays, giving "Loose
    // arc:Marked".
    CHECK(m.Integer("(diagram-palette-set-node-selection " + id + " Loose 1)") == 1);
    CHECK(Pressed(m.marks) == "Loose arc:Marked");
    CHECK(m.TakeConsole() == "");
}

TEST_CASE("the annotation walk gives node names, listed names or both in palette order; another kind is refused")
{
    Marks m("scriptapi_palette_annotations");
    vkDiagramCard* card = m.NewMarksCard();
    std::string id = m.Id(card);
    REQUIRE(m.Integer("(diagram-palette-show " + id + ")") == 1);
    // By a node symbol's name, by an arc symbol's name and by a name an arc symbol lists.
    CHECK(m.Integer("(diagram-palette-set-annotation-selection " + id + " Pin 1)") == 1);
    CHECK(m.Integer("(diagram-palette-set-annotation-selection " + id + " p 1)") == 1);
    CHECK(m.Integer("(diagram-palette-set-annotation-selection " + id + " third 1)") == 1);
    CHECK(m.Integer("(diagram-palette-set-annotation-selection " + id + " Flag 1)") == 1);
    CHECK(Pressed(m.marks) == "Flag Pin p r");

    m.Load("marks.clp");
    CHECK(m.Text("(chosen-annotations " + id + " Node)") == "Flag Pin");
    // For arcs the walk gives the names the symbols list, not the symbols' own: the two tools p
    // and r come out as three names, origin, first and third.
    CHECK(m.Text("(chosen-annotations " + id + " Arc)") == "origin first third");
    CHECK(m.Text("(chosen-annotations " + id + " Both)") == "Flag Pin origin first third");
    const std::string next = "(diagram-palette-get-next-annotation-selection)";
    // The script's walk has run to its end, so a further step gives empty text.
    CHECK(m.Text(next) == "");

    // Releasing one leaves the others.
    CHECK(m.Integer("(diagram-palette-set-annotation-selection " + id + " Pin 0)") == 1);
    CHECK(Pressed(m.marks) == "Flag p r");

    // A wrong kind keeps the running walk.
    CHECK(m.Text("(diagram-palette-get-first-annotation-selection " + id + " Both)") == "Flag");
    // The kind is compared with its case: "node" is refused where "Node" is accepted.
    CHECK(m.Text("(diagram-palette-get-first-annotation-selection " + id + " node)") == "");
    CHECK(m.TakeConsole() ==
          "Error in MorvaDiagramPaletteGetFirstAnnotationSelection: type should be Both, Arc or Node\n");
    // The walk begun with Flag goes on from there. Pin was released, so the next name is origin,
    // the first of the arc names; had the refused call reset the walk, this would not follow.
    CHECK(m.Text(next) == "origin");
}

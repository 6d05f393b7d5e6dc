// The annotation functions run from scripts on "Marks" cards: arrowheads put at the start, middle
// and end of an arc, annotation images at the drop sites of a composite node, the walks over
// them, their descriptions, and their deletion with the lines attached to them.
#include "marks_fixture.h"

#include "shapes/ArrowHead.h"

using apitest::Marks;

namespace {

// The scene the tests share: two "Task" nodes one above the other, a line from the first to the
// second, and a "Tagged" composite to their right. The helpers below make each call through the
// script functions, so the tests check the answers a script would get.
struct Annotated : Marks {
    vkDiagramCard* card;
    CanvasObject* a;
    CanvasObject* b;
    CanvasObject* tagged;
    LineObject* line;
    std::string cardId;

    explicit Annotated(const char* scratch) : Marks(scratch)
    {
        card = NewMarksCard();
        cardId = Id(card);
        a = Node(card, 60, 60, "Task");
        b = Node(card, 60, 260, "Task");
        tagged = Node(card, 250, 160, "Tagged");
        line = Line(a, b);
        // Listening to all four annotation events is what gives the later checks of an empty
        // Heard() their meaning: an event raised by the script functions would show there.
        // Forget() comes last so that building the scene does not count.
        ListenOnMarks({"AddNodeAnnotation", "AddArcAnnotation", "DeleteNodeAnnotation", "DeleteArcAnnotation"});
        Forget();
    }
    // Answers the new annotation's id, above 0, or -1 when the program refuses it.
    long Add(CanvasObject* image, const std::string& name, const std::string& site)
    {
        return Integer("(diagram-image-add-annotation " + cardId + " " + Id(image) + " " + apitest::Quoted(name) +
                       " " + apitest::Quoted(site) + ")");
    }
    // The word given completes the function's name, so it must be "name", "logical-name" or
    // "drop-site": the last one calls diagram-image-annotation-get-drop-site.
    std::string Describe(const char* what, CanvasObject* image, long annotation)
    {
        return Text(std::string("(diagram-image-annotation-get-") + what + " " + cardId + " " + Id(image) + " " +
                    Str(annotation) + ")");
    }
    // Only the first call names the card and image; the next one takes no arguments, so the place
    // in the walk is kept between calls.
    std::vector<long> Annotations(CanvasObject* image)
    {
        return Walk("(diagram-image-get-first-annotation " + cardId + " " + Id(image) + ")",
                    "(diagram-image-get-next-annotation)");
    }
};

}  // namespace

TEST_CASE("arc annotations: Start, Middle and End put arrowheads there, read back, walked and deleted, with no events")
{
    Annotated t("scriptapi_annotations_arc");
    // The divisible image shows its mandatory arrowhead only.
    std::vector<long> mandatory = t.Annotations(t.line);
    // Must hold before the element is read below. This arrowhead, "q", also turns up last in the
    // list further down.
    REQUIRE(mandatory.size() == 1);
    CHECK(t.Describe("name", t.line, mandatory[0]) == "q");

    long start = t.Add(t.line, "p", "Start");
    long middle = t.Add(t.line, "m", "Middle");
    long end = t.Add(t.line, "r", "End");
    // A refused one would be -1, which finds no arrowhead, and the position checks below would go
    // through a null pointer.
    REQUIRE(start > 0);
    REQUIRE(middle > 0);
    REQUIRE(end > 0);
    CHECK(t.line->FindArrowHeadById(start)->GetPosition() == ARROW_POSITION_START);
    CHECK(t.line->FindArrowHeadById(middle)->GetPosition() == ARROW_POSITION_MIDDLE);
    CHECK(t.line->FindArrowHeadById(end)->GetPosition() == ARROW_POSITION_END);
    CHECK(t.Heard() == "");
    const struct {
        long id;
        const char *name, *logical, *site;
    } rows[] = {{start, "p", "origin", "Start"}, {middle, "m", "centre", "Middle"}, {end, "r", "third", "End"}};
    // The name and the logical name are separate texts for an arrowhead: "p" reads back as "p" and
    // "origin".
    for (const auto& row : rows) {
        CHECK(t.Describe("name", t.line, row.id) == row.name);
        CHECK(t.Describe("logical-name", t.line, row.id) == row.logical);
        CHECK(t.Describe("drop-site", t.line, row.id) == row.site);
    }
    // In the line's order of arrowheads.
    t.Load("marks.clp");
    // Newest first: added as p, m, r, they are listed as r, m, p, with the mandatory "q" at the
    // end.
    CHECK(t.Text("(describe-annotations " + t.cardId + " " + t.Id(t.line) + ")") ==
          " r@End m@Middle p@Start q@End");

    // Refused: one already there, a symbol the image lacks at that end, a site in lower case.
    CHECK(t.Add(t.line, "p", "Start") == -1);
    // "m" was accepted at the middle, so it is the end that rules it out here. Both refusals so
    // far are silent; only the misspelt site below writes a line.
    CHECK(t.Add(t.line, "m", "End") == -1);
    CHECK(t.TakeConsole() == "");
    CHECK(t.Add(t.line, "m", "middle") == -1);
    CHECK(t.TakeConsole() ==
          "Error in MorvaDiagramImageAddAnnotation: arc drop site name must be Start, Middle or End\n");

    // An unfinished call: each use adds the annotation's id and the closing bracket.
    const std::string del = "(diagram-image-delete-annotation " + t.cardId + " " + t.Id(t.line) + " ";
    CHECK(t.Integer(del + t.Str(middle) + ")") == 1);
    CHECK(t.line->FindArrowHeadById(middle) == nullptr);
    // A second deletion answers 0 and the description is empty, both without a console line, as
    // the check of the console below shows.
    CHECK(t.Integer(del + t.Str(middle) + ")") == 0);
    CHECK(t.Describe("drop-site", t.line, middle) == "");
    CHECK(t.Heard() == "");
    CHECK(t.TakeConsole() == "");
    // The card keeps them: the arrowheads are in the file.
    CHECK(t.card->IsModified());
}

TEST_CASE("node annotations: at drop sites of composites only, walked and described; no events")
{
    Annotated t("scriptapi_annotations_node");
    CHECK(t.Add(t.a, "Flag", "Top") == -1);
    CHECK(t.TakeConsole() == "Error in MorvaDiagramImageAddAnnotation: node image " + t.Id(t.a) + " must be composite\n");
    CHECK(t.Annotations(t.tagged).empty());
    // Asking on after a walk that found nothing gives -1 again.
    CHECK(t.Integer("(diagram-image-get-next-annotation)") == -1);

    // For a node the drop site decides the image, not the name passed: "Top" gives an annotation
    // that reads back as "Flag", and an empty name does as well for "Left".
    long flag = t.Add(t.tagged, "ignored", "Top");
    REQUIRE(flag > 0);
    // Held by the body's constraint: centred on it.
    auto* flagImage = (CanvasObject*)FindIndexObject((int32_t)t.card->GetId(), (int32_t)flag);
    REQUIRE(flagImage != nullptr);
    CHECK(flagImage->GetX() == doctest::Approx(250));
    CHECK(flagImage->GetY() == doctest::Approx(160));
    long pin = t.Add(t.tagged, "", "Left");
    REQUIRE(pin > 0);
    // An unknown site of a composite is refused without a line; the next look at the console,
    // further down, finds it empty.
    CHECK(t.Add(t.tagged, "Flag", "Nowhere") == -1);
    CHECK(t.Heard() == "");
    // Nodes list their annotations in the order added, unlike the arrowheads of an arc.
    CHECK(t.Annotations(t.tagged) == std::vector<long>{flag, pin});
    CHECK(t.Describe("name", t.tagged, flag) == "Flag");
    CHECK(t.Describe("logical-name", t.tagged, flag) == "Flag");
    CHECK(t.Describe("drop-site", t.tagged, pin) == "Left");
    // An image that is no annotation describes as nothing; an unknown one is said.
    CHECK(t.Describe("name", t.tagged, t.a->GetId()) == "");
    CHECK(t.TakeConsole() == "");
    CHECK(t.Describe("drop-site", t.tagged, 999999) == "");
    CHECK(t.TakeConsole() ==
          "Error in MorvaDiagramImageAnnotationGetDropSite: could not find annotation image 999999\n");

    // The last row names an image that exists but is itself an annotation, hence "invalid" and not
    // "could not find".
    const struct {
        std::string call, line;
    } missing[] = {
        {"(diagram-image-add-annotation " + t.cardId + " 999999 \"p\" \"Start\")",
         "Error in MorvaDiagramImageAddAnnotation: could not find node or arc image 999999\n"},
        {"(diagram-image-get-first-annotation " + t.cardId + " 999999)",
         "Error in MorvaDiagramImageGetFirstAnnotation: could not find image 999999\n"},
        {"(diagram-image-delete-annotation " + t.cardId + " " + t.Id(t.tagged) + " 999999)",
         "Error in MorvaDiagramImageDeleteAnnotation: could not find annotation 999999\n"},
        {"(diagram-image-add-annotation " + t.cardId + " " + t.Str(flag) + " \"p\" \"Top\")",
         "Error in MorvaDiagramImageAddAnnotation: invalid node or arc image " + t.Str(flag) + "\n"},
    };
    for (const auto& row : missing) {
        // The deletion fails with 0 and the other calls with -1, so the expected value is picked
        // by looking for "delete" in the call's text.
        CHECK_MESSAGE(t.Integer(row.call) == (row.call.find("delete") != std::string::npos ? 0 : -1), row.call);
        CHECK(t.TakeConsole() == row.line);
    }
}

TEST_CASE("deleting a node annotation takes the lines attached to it and keeps the node's others; a line that may not go keeps it")
{
    Annotated t("scriptapi_annotations_delete");
    long flag = t.Add(t.tagged, "", "Top");
    long pin = t.Add(t.tagged, "", "Left");
    REQUIRE(flag > 0);
    REQUIRE(pin > 0);
    auto* flagImage = (CanvasObject*)FindIndexObject((int32_t)t.card->GetId(), (int32_t)flag);
    auto* pinImage = (CanvasObject*)FindIndexObject((int32_t)t.card->GetId(), (int32_t)pin);
    REQUIRE(flagImage != nullptr);
    REQUIRE(pinImage != nullptr);
    // One line for each case: to the annotation that will go, to the one that must stay, and to
    // the node itself, which must not lose its line when an annotation is deleted.
    LineObject* toFlag = t.Line(t.a, flagImage, "Plain");
    LineObject* toPin = t.Line(t.b, pinImage, "Plain");
    LineObject* toNode = t.Line(t.a, t.tagged, "Plain");
    // Taken now because the line at "Flag" is deleted with it, and its pointer may not be used
    // after that.
    long toFlagId = toFlag->GetId(), toPinId = toPin->GetId();
    t.Forget();

    // The line at "Pin" has an expansion card: it stays, and so does "Pin".
    long expansion = t.Integer("(diagram-card-create-expansion " + t.cardId + " " + t.Str(toPinId) + ")");
    REQUIRE(expansion > 0);
    // Leaves only the boxes that the deletion itself brings up.
    t.boxes.clear();
    const std::string del = "(diagram-image-delete-annotation " + t.cardId + " " + t.Id(t.tagged) + " ";
    CHECK(t.Integer(del + t.Str(pin) + ")") == 0);
    CHECK(t.boxes == std::vector<std::string>{"Warning: Delete expansion card before deleting this image."});
    // A refusal changes nothing: the annotation, its line and the walk are all as before.
    CHECK(FindIndexObject((int32_t)t.card->GetId(), (int32_t)pin) == (qzObject*)pinImage);
    CHECK(FindIndexObject((int32_t)t.card->GetId(), (int32_t)toPinId) == (qzObject*)toPin);
    CHECK(t.Annotations(t.tagged) == std::vector<long>{flag, pin});

    CHECK(t.Integer(del + t.Str(flag) + ")") == 1);
    CHECK(FindIndexObject((int32_t)t.card->GetId(), (int32_t)flag) == nullptr);
    CHECK(FindIndexObject((int32_t)t.card->GetId(), (int32_t)toFlagId) == nullptr);
    // Only lines ending at the annotation go with it; this one ends at the composite and is still
    // in its list.
    CHECK(t.tagged->GetLines().Member(toNode));
    CHECK(t.Annotations(t.tagged) == std::vector<long>{pin});
    CHECK(t.Heard() == "");
    CHECK(t.TakeConsole() == "");
}

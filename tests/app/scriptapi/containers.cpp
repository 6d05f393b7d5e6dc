// The container region functions run from scripts on "Marks" cards: a container with two regions,
// the walk over them, node images put in and taken out (with the handlers' and the type's say),
// and the region an image sits in.
#include "marks_fixture.h"

using apitest::Marks;

namespace {

// Puts one container with two regions and one plain image on a fresh card, and keeps raw pointers
// to them so that a test can compare what a script call returns with the state of the objects
// themselves. The container starts at 200, 150 and the plain image at 60, 60, outside both
// regions, so a test that needs it inside one must add it first.
struct TwoRegions : Marks {
    vkDiagramCard* card;
    CanvasObject* twin;
    CanvasObject* left;
    CanvasObject* right;
    CanvasObject* task;
    std::string cardId;

    explicit TwoRegions(const char* scratch) : Marks(scratch)
    {
        card = NewMarksCard();
        cardId = Id(card);
        twin = Node(card, 200, 150, "Twin");
        task = Node(card, 60, 60, "Task");
        auto& divisions = ((CompositeObject*)twin)->GetDivisions();
        // The regions are read from the ends of the list, so exactly two are needed: with one,
        // left and right would be the same object, and with three the middle one would be missed.
        REQUIRE(divisions.Number() == 2);
        left = (CanvasObject*)divisions.First()->Data();
        right = (CanvasObject*)divisions.Last()->Data();
        // List order has to match the order on the canvas, since the tests use left and right both
        // as positions and as first and last in the walk.
        REQUIRE(left->GetX() < right->GetX());
    }
    // "(function card region image x y)".
    std::string Call(const char* function, CanvasObject* region, CanvasObject* image, float x, float y)
    {
        // std::to_string writes a float with six decimals, so 170 reaches the script as
        // 170.000000, a float and not an integer.
        return std::string("(") + function + " " + cardId + " " + Id(region) + " " + Id(image) + " " +
               std::to_string(x) + " " + std::to_string(y) + ")";
    }
};

}  // namespace

TEST_CASE("a container and its regions: the tests, the walk over the regions and the parent of an image")
{
    TwoRegions t("scriptapi_containers_walk");
    // Container and region exclude each other here: the outer image is only a container, its
    // division only a region, and the plain image neither.
    const struct {
        CanvasObject* image;
        long container, region;
    } rows[] = {{t.twin, 1, 0}, {t.left, 0, 1}, {t.task, 0, 0}};
    for (const auto& row : rows) {
        CHECK(t.Integer("(node-image-is-container " + t.cardId + " " + t.Id(row.image) + ")") == row.container);
        CHECK(t.Integer("(node-image-is-container-region " + t.cardId + " " + t.Id(row.image) + ")") == row.region);
    }
    CHECK(t.Walk("(node-image-get-first-container-region " + t.cardId + " " + t.Id(t.twin) + ")",
                 "(node-image-get-next-container-region)") == std::vector<long>{t.left->GetId(), t.right->GetId()});
    // An image without regions ends the walk at once.
    CHECK(t.Integer("(node-image-get-first-container-region " + t.cardId + " " + t.Id(t.twin) + ")") ==
          t.left->GetId());
    // The walk begun just above still has the right region to give. Starting on an image without
    // regions must drop it, or the next call would return that region's id instead of -1.
    CHECK(t.Integer("(node-image-get-first-container-region " + t.cardId + " " + t.Id(t.task) + ")") == -1);
    CHECK(t.Integer("(node-image-get-next-container-region)") == -1);
    // 0 means the image exists but sits in no region; an unknown image gives -1, as checked below.
    CHECK(t.Integer("(node-image-get-container-parent " + t.cardId + " " + t.Id(t.task) + ")") == 0);
    // None of the -1 results above counts as an error, so nothing was printed.
    CHECK(t.TakeConsole() == "");

    // The yes/no test answers 0 for an unknown image too, so only the console line tells that
    // apart from a real no.
    CHECK(t.Integer("(node-image-is-container " + t.cardId + " 999999)") == 0);
    CHECK(t.Integer("(node-image-get-container-parent " + t.cardId + " 999999)") == -1);
    CHECK(t.TakeConsole() == "Error in MorvaNodeImageIsContainer: could not find node image 999999\n"
                             "Error in MorvaNodeImageGetContainerParent: could not find node image 999999\n");
}

TEST_CASE("container-region-add-node-image: accepted, moved and found in its region; refused by the handler, the type or a plain region")
{
    TwoRegions t("scriptapi_containers_add");
    t.ListenOnMarks({"ContainerAddPre", "ContainerAddPost", "NodeMovePost"});

    // A plain node image is no region.
    CHECK(t.Integer(t.Call("container-region-add-node-image", t.task, t.task, 10, 10)) == -1);
    CHECK(t.TakeConsole() ==
          "Error in MorvaContainerRegionAddNodeImage: not a valid container region " + t.Id(t.task) + "\n");

    // The handler says no: nothing moves.
    t.Answer(0);
    CHECK(t.Integer(t.Call("container-region-add-node-image", t.left, t.task, 170, 150)) == 0);
    CHECK(t.task->GetParent() == nullptr);
    CHECK(t.task->GetX() == doctest::Approx(60));
    // The handler gets the ids of the card, container, image and region, in that order, though the
    // script call names only the region.
    CHECK(t.Heard() == "| ContainerAddPre " + t.cardId + " " + t.Id(t.twin) + " " + t.Id(t.task) + " " +
                           t.Id(t.left));
    t.Forget();

    t.Answer(1);
    CHECK(t.Integer(t.Call("container-region-add-node-image", t.left, t.task, 170, 150)) == 1);
    CHECK(t.task->GetParent() == t.left);
    CHECK(t.task->GetX() == doctest::Approx(170));
    CHECK(t.task->GetY() == doctest::Approx(150));
    // The move is reported after ContainerAddPost, with the new position first and the old one
    // second: 170, 150 and then 60, 60.
    CHECK(t.Heard() == "| ContainerAddPre " + t.cardId + " " + t.Id(t.twin) + " " + t.Id(t.task) + " " +
                           t.Id(t.left) + " | ContainerAddPost " + t.cardId + " " + t.Id(t.twin) + " " +
                           t.Id(t.task) + " " + t.Id(t.left) + " | NodeMovePost " + t.cardId + " " + t.Id(t.task) +
                           " 170.0 150.0 60.0 60.0");
    CHECK(t.Integer("(node-image-get-container-parent " + t.cardId + " " + t.Id(t.task) + ")") == t.left->GetId());
    // An image already in a region is refused.
    CHECK(t.Integer(t.Call("container-region-add-node-image", t.right, t.task, 230, 150)) == 0);
    CHECK(t.task->GetParent() == t.left);

    // A type the container does not admit: the "Containment" box.
    CanvasObject* loose = t.Node(t.card, 60, 200, "Loose");
    // Emptied so that the comparison below sees only the box raised by this call. The handler's
    // answer is still 1, so the refusal comes from the type.
    t.boxes.clear();
    CHECK(t.Integer(t.Call("container-region-add-node-image", t.right, loose, 230, 150)) == 0);
    CHECK(t.boxes == std::vector<std::string>{"Containment: Not a legal container for this image."});
    CHECK(loose->GetParent() == nullptr);
    CHECK(t.TakeConsole() == "");

    // Each row spoils one id and keeps those before it valid. In the first row the card is
    // reported, not the images numbered 1, so the card is looked up first.
    const struct {
        std::string call, line;
    } missing[] = {
        {"(container-region-add-node-image 999999 1 1 0.0 0.0)",
         "Error in MorvaContainerRegionAddNodeImage: could not find card 999999\n"},
        {"(container-region-add-node-image " + t.cardId + " 999999 " + t.Id(loose) + " 0.0 0.0)",
         "Error in MorvaContainerRegionAddNodeImage: could not find container image 999999\n"},
        {"(container-region-add-node-image " + t.cardId + " " + t.Id(t.right) + " 999999 0.0 0.0)",
         "Error in MorvaContainerRegionAddNodeImage: could not find image to be contained 999999\n"},
        {"(container-region-remove-node-image " + t.cardId + " " + t.Id(t.right) + " 999999 0.0 0.0)",
         "Error in MorvaContainerRegionRemoveNodeImage: could not find image to be contained 999999\n"},
    };
    for (const auto& row : missing) {
        CHECK_MESSAGE(t.Integer(row.call) == -1, row.call);
        CHECK(t.TakeConsole() == row.line);
    }
}

TEST_CASE("container-region-remove-node-image takes an image out of whichever region holds it; the handler may refuse")
{
    TwoRegions t("scriptapi_containers_remove");
    // Done before listening starts, so the add leaves no events in what the removal is compared
    // with. Everything below relies on the image being in the left region.
    REQUIRE(t.Integer(t.Call("container-region-add-node-image", t.left, t.task, 170, 150)) == 1);
    t.ListenOnMarks({"ContainerRemovePre", "ContainerRemovePost"});

    t.Answer(0);
    CHECK(t.Integer(t.Call("container-region-remove-node-image", t.right, t.task, 40, 300)) == 0);
    CHECK(t.task->GetParent() == t.left);
    t.Forget();

    // Named by the other region of the same container, the image still leaves the left one.
    t.Answer(1);
    CHECK(t.Integer(t.Call("container-region-remove-node-image", t.right, t.task, 40, 300)) == 1);
    CHECK(t.task->GetParent() == nullptr);
    // The link has two ends, the image's parent and the region's list of children, and both must
    // be cleared.
    CHECK(t.left->GetChildren().Member(t.task) == FALSE);
    CHECK(t.task->GetX() == doctest::Approx(40));
    CHECK(t.task->GetY() == doctest::Approx(300));
    // Both events carry the left region, which really held the image, not the right one named in
    // the call.
    CHECK(t.Heard() == "| ContainerRemovePre " + t.cardId + " " + t.Id(t.twin) + " " + t.Id(t.task) + " " +
                           t.Id(t.left) + " | ContainerRemovePost " + t.cardId + " " + t.Id(t.twin) + " " +
                           t.Id(t.task) + " " + t.Id(t.left));
    CHECK(t.Integer("(node-image-get-container-parent " + t.cardId + " " + t.Id(t.task) + ")") == 0);
    // Still on the canvas: a click there finds it.
    int attachment = 0;
    CHECK(t.card->GetDiagramCanvas()->FindShape(40, 300, &attachment) == t.task);

    // An image in no region is left as it is: 1, and it moves.
    t.Forget();
    // With nothing to take out, the handlers are not asked, yet the position is still applied: x
    // goes from 40 to 50.
    CHECK(t.Integer(t.Call("container-region-remove-node-image", t.left, t.task, 50, 310)) == 1);
    CHECK(t.Heard() == "");
    CHECK(t.task->GetX() == doctest::Approx(50));
    CHECK(t.TakeConsole() == "");
}

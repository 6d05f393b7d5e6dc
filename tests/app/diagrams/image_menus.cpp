// The popup menus of diagram images, opened by right clicks and driven by keys waiting in the
// queue for the menu's own loop, as the user picks an entry.
#include "diagrams_fixture.h"

#include "app/definitions/ArcDefinition.h"
#include "app/diagrams/ImageEvents.h"
#include "app/diagrams/ImageMenus.h"
#include "shapes/LineObject.h"
#include "windows/qzMenu.h"

#include <cmath>

using namespace diagtest;

namespace {

struct Menus : TwoProcesses {
    Menus() : TwoProcesses("diagrams-menus") { BuildImagePopupMenus(); }
    // Right clicks of the other tests pop up nothing.
    ~Menus() { FreeImagePopupMenus(); }

    // Queues the keys that pick the nth entry of the next popup (0: close it without a choice).
    void Pick(int entry)
    {
        HWND window = canvas->GetHWND();
        if (entry == 0) {
            PostMessageA(window, WM_KEYDOWN, VK_ESCAPE, 0);
            return;
        }
        for (int i = 0; i < entry; i++)
            PostMessageA(window, WM_KEYDOWN, VK_DOWN, 0);
        PostMessageA(window, WM_KEYDOWN, VK_RETURN, 0);
    }
};

// Entries of the node and arc menus, in their order.
enum { EDIT = 1, LINK_SELECTION = 2, LINK_NEW = 3, EXPAND = 4, UNLINK = 5, DELETE_IMAGE = 6 };

}  // namespace

TEST_CASE_FIXTURE(Menus, "the node and arc menus hold the six commands in order; a handler answering 0 keeps them shut")
{
    for (qzMenu* menu : {GetNodeImageMenu(), GetArcImageMenu()}) {
        std::vector<std::string> labels;
        for (int id : {1, 2, 3, 6, 4, 5})
            labels.push_back(menu->GetLabel(id) ? menu->GetLabel(id) : "");
        CHECK(labels == std::vector<std::string>{"Edit attributes", "Hyperlink to selection", "Hyperlink to new card",
                                                 "New expansion", "Unlink item", "Delete image"});
    }
    // Vetoed: no menu, so the queued choice is never taken and A stays.
    Listen({"NodeRightClick"});
    Answer(0);
    RightClick(60, 60);
    CHECK(card->GetNodeObjects().Number() == 2);
    CHECK(Heard() == "| NodeRightClick " + CardId() + " " + Id(a) + " 60.0 60.0 0 0");
}

TEST_CASE_FIXTURE(Menus, "Delete image deletes the node and marks the card modified; Escape chooses nothing")
{
    Pick(0);
    RightClick(60, 60);
    CHECK(card->GetNodeObjects().Number() == 2);
    CHECK(!card->IsModified());
    Pick(DELETE_IMAGE);
    RightClick(60, 60);
    CHECK(card->GetNodeObjects().Number() == 1);
    CHECK(card->IsModified());
}

TEST_CASE_FIXTURE(Menus, "links from the menus: to the selection, and Unlink item deletes a lone link without asking")
{
    b->Select(TRUE);
    vkItem* itemA = RecordOf(a)->item;
    Pick(LINK_SELECTION);
    RightClick(60, 60);
    REQUIRE(itemA->GetLinks()->Number() == 1);
    auto* link = (vkLink*)itemA->GetLinks()->First()->Data();
    CHECK(link->GetToItem() == RecordOf(b)->item);

    // On an arc: no links, so nothing; then on A, its one link goes.
    LineObject* line = CreateArcImage(RecordOf(a), a, b, 0, 0, "Link", nullptr);
    REQUIRE(line != nullptr);
    size_t shown = boxes.seen.size();
    Pick(UNLINK);
    RightClick(130, 60);
    CHECK(boxes.seen.size() == shown);
    Pick(UNLINK);
    RightClick(60, 60);
    CHECK(itemA->GetLinks()->Number() == 0);
    CHECK(boxes.seen.size() == shown);
}

TEST_CASE_FIXTURE(Menus, "the junction menu turns a junction to an absolute angle")
{
    vkArcDefinition* link = flow->FindArcDefinition("Link");
    link->SetJunctionLibrary("Fixture");
    link->SetJunctionSymbol("Spot");
    link->junctionWidth = 16;
    link->junctionHeight = 12;
    CanvasObject* c = card->CreateNodeImage("Process");
    c->Move(200, 200, FALSE);
    c->Select(TRUE);
    REQUIRE(CreateArcImage(RecordOf(a), a, b, 0, 0, nullptr, nullptr) != nullptr);
    CanvasObject* junction = nullptr;
    for (qzNode* node = canvas->GetShapeList()->First(); node; node = node->Next())
        if (IsJunctionImage((CanvasObject*)node->Data()))
            junction = (CanvasObject*)node->Data();
    REQUIRE(junction != nullptr);
    for (int face : {4, 2, 2}) {
        CAPTURE(face);
        Pick(face);
        RightClick(junction->GetX(), junction->GetY());
        CHECK(junction->GetRotation() == doctest::Approx((face - 1) * 3.1415927 / 2));
    }
}

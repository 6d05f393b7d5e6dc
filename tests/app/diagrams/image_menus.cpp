// The popup menus of diagram images, opened by right clicks and driven by keys waiting in the
// queue for the menu's own loop, as the user picks an entry.
#include "diagrams_fixture.h"

#include "app/cards/MorvaGlobals.h"
#include "app/definitions/ArcDefinition.h"
#include "app/diagrams/ImageEvents.h"
#include "app/diagrams/AttributeEditor.h"
#include "app/diagrams/ImageMenus.h"
#include "shapes/LineObject.h"
#include "support/dialog_answerer.h"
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

// Answers the next list choice with the entry of the text (the first one for null), recording
// "caption: text" of the box.
struct ChooseEntry {
    std::vector<std::string> seen;
    morvatest::DialogAnswerer answerer;
    explicit ChooseEntry(const char* text)
        : answerer([this, text](HWND dialog) {
              morvatest::SeenDialog shown = morvatest::DialogAnswerer::Describe(dialog);
              seen.push_back(shown.caption + ": " + shown.text);
              HWND list = FindWindowExA(dialog, nullptr, "ListBox", nullptr);
              if (text)
                  SendMessageA(list, LB_SELECTSTRING, (WPARAM)-1, (LPARAM)text);
              else
                  SendMessageA(list, LB_SETCURSEL, 0, 0);
              HWND ok = morvatest::DialogAnswerer::FindButton(dialog, "OK");
              PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(ok), BN_CLICKED), (LPARAM)ok);
          })
    {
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
        card->SetModified(0);
        Pick(face);
        RightClick(junction->GetX(), junction->GetY());
        CHECK(junction->GetRotation() == doctest::Approx((face - 1) * 3.1415927 / 2));
        // The facing is saved with the diagram.
        CHECK(card->IsModified());
    }
}

TEST_CASE_FIXTURE(Menus, "Edit attributes opens the editor over the card; Hyperlink to new card goes through the card chooser")
{
    boxes.ignore = [](const morvatest::SeenDialog& d) { return d.caption.rfind("Editing", 0) == 0; };
    auto* object = (vkNodeObject*)RecordOf(a)->object;
    Pick(EDIT);
    RightClick(60, 60);
    REQUIRE(object->GetEditor() != nullptr);
    CHECK(object->GetEditor()->GetParent() == card->GetFrame());
    object->GetEditor()->OnCancelButton();

    // The chooser cancelled: nothing; chosen: a new card linked from the image's item.
    vkItem* itemA = RecordOf(a)->item;
    boxes.answers = {deftests::Press("Cancel")};
    Pick(LINK_NEW);
    RightClick(60, 60);
    CHECK(boxes.Texts() == std::vector<std::string>{"Choice: Choose a card type"});
    CHECK((itemA->GetLinks() == nullptr || itemA->GetLinks()->Number() == 0));
    CHECK(!card->IsModified());
    int cards = CardList.Number();
    {
        ChooseEntry flowCard("Flow");
        Pick(LINK_NEW);
        RightClick(60, 60);
        CHECK(flowCard.seen == std::vector<std::string>{"Choice: Choose a card type"});
    }
    REQUIRE(CardList.Number() == cards + 1);
    vkCard* made = (vkCard*)CardList.Last()->Data();
    REQUIRE(itemA->GetLinks()->Number() == 1);
    CHECK(((vkLink*)itemA->GetLinks()->First()->Data())->GetToItem() == made->GetSpecialItem());
    CHECK(card->IsModified());
}

TEST_CASE_FIXTURE(Menus, "Unlink item asks among several links and refuses an expansion link; Delete image refuses an expanded node")
{
    vkItem* itemA = RecordOf(a)->item;
    itemA->LinkToItem(RecordOf(b)->item);
    itemA->LinkToItem(card->GetSpecialItem());
    {
        ChooseEntry first(nullptr);
        Pick(UNLINK);
        RightClick(60, 60);
        REQUIRE(first.seen.size() == 1);
        CHECK(first.seen[0].find("Choose a link to delete") != std::string::npos);
    }
    CHECK(itemA->GetLinks()->Number() == 1);
    CHECK(card->IsModified());

    // B's only link is its expansion's: not the user's to delete, nor is B while it is expanded.
    vkDiagramCard* expansion = card->CreateExpansion(b, nullptr);
    REQUIRE(expansion != nullptr);
    expansion->Quit(2);
    boxes.seen.clear();
    Pick(UNLINK);
    RightClick(200, 60);
    CHECK(boxes.Texts() == std::vector<std::string>{"Error: This link not user-deletable"});
    CHECK(RecordOf(b)->item->GetLinks()->Number() == 1);
    boxes.seen.clear();
    card->SetModified(0);
    Pick(DELETE_IMAGE);
    RightClick(200, 60);
    CHECK(boxes.Texts() == std::vector<std::string>{"Warning: Delete expansion card before deleting this image."});
    CHECK(card->GetNodeObjects().Number() == 2);
    CHECK(card->IsModified());
}

namespace {

// Where the last popup menu window showed, found by a timer inside the menu's own loop, which
// then closes the menu.
RECT shownAt;
HWND menuOwner;
void CALLBACK FindPopup(HWND, UINT, UINT_PTR timer, DWORD)
{
    HWND popup = FindWindowA("#32768", nullptr);
    if (!popup || !IsWindowVisible(popup))
        return;
    GetWindowRect(popup, &shownAt);
    KillTimer(nullptr, timer);
    PostMessageA(menuOwner, WM_KEYDOWN, VK_ESCAPE, 0);
}

}  // namespace

TEST_CASE_FIXTURE(Menus, "the menu opens at the click point, also on a scrolled canvas")
{
    menuOwner = canvas->GetHWND();
    struct Case {
        int scrollX, scrollY;
    } cases[] = {{0, 0}, {2, 3}};
    for (const Case& c : cases) {
        CAPTURE(c.scrollX);
        CAPTURE(c.scrollY);
        canvas->Scroll(c.scrollX, c.scrollY);
        int viewX = -1, viewY = -1;
        canvas->ViewStart(&viewX, &viewY);
        REQUIRE(viewX == c.scrollX);
        REQUIRE(viewY == c.scrollY);
        shownAt = RECT{-1, -1, -1, -1};
        SetTimer(nullptr, 0, 30, FindPopup);
        RightClick(200, 60);
        // The point as the user sees it: the canvas point less the scrolled-away pixels.
        POINT expected{200 - c.scrollX * 20, 60 - c.scrollY * 20};
        ClientToScreen(canvas->GetHWND(), &expected);
        CHECK(shownAt.left == expected.x);
        CHECK(shownAt.top == expected.y);
    }
    CHECK(card->GetNodeObjects().Number() == 2);
}

// Cut, copy and paste of diagram images, and the drawing order.
//
// Select All, Copy, Paste (onto a second card of the type) and Cut of 1,000 and 5,000 images
// ("Process" nodes, every second one joined to the next by a "Link" arc, so half as many lines
// again): the time of each step and its ratio between the two sizes (5 when linear). Copy includes
// the picture put on the system clipboard.
//
// To Front of 1,000 selected images among 10,000 and of 2,000 among 20,000: the ratio shows
// whether moving them scans the drawing order once or once per image.
//
// Actions on a whole card of 1,000 and of 10,000 nodes (with their lines, every image selected
// where the action takes a selection): deselecting by a click on the empty canvas, To Front, Cut,
// the Delete key, closing the card's frame and closing the index. Each prints its time per image
// at both sizes and their ratio; the goal is 1.5 at most (every action linear in the images).
#include "bench/bench.h"
#include "bench/diagram_bench.h"
#include "bench/shape_bench.h"

#include "app/cards/CardFrame.h"
#include "app/cards/ItemSelection.h"
#include "app/definitions/ImageRecord.h"
#include "app/diagrams/DiagramCanvas.h"
#include "app/diagrams/DiagramClipboard.h"
#include "app/diagrams/ImageEvents.h"
#include "app/cards/IndexFile.h"
#include "foundation/qzEvent.h"
#include "foundation/qzSysUtils.h"
#include "graphics/qzClipboard.h"
#include "windows/qzKeyCodes.h"

#include <cstdio>
#include <vector>

namespace {

vkDiagramCard* card = nullptr;
vkDiagramCard* target = nullptr;
std::vector<CanvasObject*> nodes;

HWND ClipboardOwner() { return card && card->GetFrame() ? card->GetFrame()->GetHWND() : nullptr; }

void Build(long n, bool joined)
{
    card = diagrambench::ShowFlowCard();
    card->GetDiagramCanvas()->SetQuickEditMode(TRUE);
    nodes.clear();
    for (long i = 0; i < n; i++) {
        CanvasObject* shape = card->CreateNodeImage("Process");
        if (!shape)
            break;
        shape->Move(40.0f + (float)(i % 50) * 50, 40.0f + (float)(i / 50) * 30, FALSE);
        nodes.push_back(shape);
        if (joined && i % 2 == 1)
            CreateArcImage((vkImageRecord*)nodes[(size_t)i - 1]->GetClientData(), nodes[(size_t)i - 1], shape, 0, 0,
                           "Link", nullptr);
    }
}

void Drop()
{
    DeselectAllItems();
    diagrambench::DropCard(card);
    card = nullptr;
    nodes.clear();
}

void ShowTarget()
{
    target = diagrambench::ShowFlowCard();
    target->GetDiagramCanvas()->SetQuickEditMode(TRUE);
}

void DropTarget()
{
    diagrambench::DropCard(target);
    target = nullptr;
}

void Report(const char* step, long n, double s, double previous)
{
    std::printf("  %-10s %5ld images: %9.1f ms, %7.2f us per image", step, n, s * 1e3, s / (double)n * 1e6);
    if (previous > 0)
        std::printf(", ratio %.2f", s / previous);
    std::printf("\n");
}

void ClipboardSteps()
{
    std::printf("Select All, Copy, Paste and Cut (nodes with a line between every second pair)\n");
    double last[4] = {0, 0, 0, 0};
    for (long n : {1000L, 5000L}) {
        long images = n + n / 2;
        double select = morvabench::Seconds([&] { Build(n, true); }, [] { card->SelectAll(); }, [] { Drop(); }, 3);
        double copy = morvabench::Seconds(
            [&] {
                Build(n, true);
                card->SelectAll();
            },
            [] { card->Copy(DiagramClipboard); }, [] { Drop(); }, 3);
        // The buffer of the last copy stays for the pastes.
        Build(n, true);
        card->SelectAll();
        card->Copy(DiagramClipboard);
        Drop();
        double paste = morvabench::Seconds([] { ShowTarget(); }, [] { target->Paste(DiagramClipboard); },
                                           [] { DropTarget(); }, 3);
        double cut = morvabench::Seconds(
            [&] {
                Build(n, true);
                card->SelectAll();
            },
            [] { card->Cut(DiagramClipboard); }, [] { Drop(); }, 3);
        DiagramClipboard.Clear();
        Report("Select All", images, select, last[0]);
        Report("Copy", images, copy, last[1]);
        Report("Paste", images, paste, last[2]);
        Report("Cut", images, cut, last[3]);
        last[0] = select;
        last[1] = copy;
        last[2] = paste;
        last[3] = cut;
    }
}

void ToFront()
{
    std::printf("To Front of every tenth image\n");
    double previous = 0;
    for (long n : {10000L, 20000L}) {
        double s = morvabench::Seconds(
            [&] {
                Build(n, false);
                for (long i = 0; i < n; i += 10)
                    nodes[(size_t)i]->Select(TRUE);
            },
            [] { card->PutToFront(1); }, [] { Drop(); }, 3);
        std::printf("  %5ld of %5ld: %7.2f ms", n / 10, n, s * 1e3);
        if (previous > 0)
            std::printf(", ratio %.2f for twice the images", s / previous);
        std::printf("\n");
        previous = s;
    }
}

void Press(float x, float y, int type)
{
    qzMouseEvent event(type);
    event.x = x;
    event.y = y;
    event.leftButtonDown = type == qzEVENT_TYPE_LEFT_DOWN;
    card->GetDiagramCanvas()->OnEvent(&event);
}

void BuildSelected(long n)
{
    Build(n, true);
    card->SelectAll();
}

void WholeCard()
{
    std::printf("Whole-card actions: time per image at 1,000 and 10,000 nodes (each with half as many lines)\n");
    struct Action {
        const char* name;
        void (*setup)(long);
        void (*run)();
        bool dropsCard;  // the action ends the card itself
    };
    const Action actions[] = {
        {"Deselect", BuildSelected,
         [] {
             // A click on the empty canvas, left of the first column.
             Press(3, 3, qzEVENT_TYPE_LEFT_DOWN);
             Press(3, 3, qzEVENT_TYPE_LEFT_UP);
         },
         false},
        {"To Front", BuildSelected, [] { card->PutToFront(1); }, false},
        {"Cut", BuildSelected, [] { card->Cut(DiagramClipboard); }, false},
        {"Delete key", BuildSelected,
         [] {
             qzKeyEvent key(qzEVENT_TYPE_CHAR);
             key.keyCode = QZK_DELETE;
             card->GetDiagramCanvas()->OnChar(&key);
         },
         false},
        {"Close card", [](long n) { Build(n, true); },
         [] {
             card->GetFrame()->Close(FALSE);
             qzTheApp->DeletePendingObjects();
         },
         false},
        {"Close index", [](long n) { Build(n, true); },
         [] {
             ClearIndex();
             qzTheApp->DeletePendingObjects();
         },
         true},
    };
    for (const Action& action : actions) {
        double each[2] = {0, 0};
        int i = 0;
        for (long n : {1000L, 10000L}) {
            const long images = n + n / 2;
            double s = morvabench::Seconds([&] { action.setup(n); }, action.run,
                                           [&] {
                                               if (action.dropsCard) {
                                                   card = nullptr;
                                                   nodes.clear();
                                               } else {
                                                   Drop();
                                               }
                                           },
                                           n > 1000 ? 2 : 3);
            DiagramClipboard.Clear();
            each[i++] = s / (double)images;
        }
        const double ratio = each[1] / each[0];
        std::printf("  %-11s %7.2f us per image at 1k, %7.2f at 10k: ratio %.2f (goal <= 1.5) %s\n", action.name,
                    each[0] * 1e6, each[1] * 1e6, ratio, ratio <= 1.5 ? "met" : "MISSED");
        std::fflush(stdout);
    }
}

}  // namespace

int main()
{
    shapebench::Running running;
    if (!diagrambench::StartFlow())
        return 1;
    qzTopWindowHook = ClipboardOwner;
    qzInitClipboard();
    ClipboardSteps();
    ToFront();
    WholeCard();
    qzTopWindowHook = nullptr;
    ClearIndex();
    qzTheApp->DeletePendingObjects();
    EndSymbolLibrarian();
    return 0;
}

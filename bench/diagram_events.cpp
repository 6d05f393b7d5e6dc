// Mouse actions on a shown diagram card, through the canvas's mouse events as the user makes them.
// - Dragging 500 selected "Process" nodes by one of them: the press, two motions (the outlines of
//   every selected image drawn) and the release that moves them all with their move events, with
//   no move handlers and with "NodeMovePre" and "NodeMovePost" handlers in the type's table; the
//   baseline moves 500 plain rectangles of the shape library the same distance on the same canvas
//   (erase, move, draw). The ratios show what the image records and the events add.
// - A rubber band drawn over 1,000 and 10,000 images, which deselects everything first and then
//   selects every image (each selection joins the item selection and raises "SelectNodeImage"):
//   the time per image at both sizes and their ratio, near 1 when selecting does not scan what is
//   already selected.
#include "bench/bench.h"
#include "bench/shape_bench.h"
#include "bench/diagram_bench.h"

#include "app/cards/CardLifecycle.h"
#include "app/cards/IndexFile.h"
#include "app/cards/ItemSelection.h"
#include "foundation/qzEvent.h"
#include "scripthost/ScriptEvaluation.h"
#include "shapes/RectangleObject.h"

#include <cstdio>
#include <vector>

namespace {

vkDiagramCard* card = nullptr;

// A new "Flow" card, shown, that goes without a save question.
vkDiagramCard* ShowFlowCard()
{
    vkDiagramCard* shown = (vkDiagramCard*)CreateNewCard("Flow");
    shown->Display(nullptr, FALSE, 10, 10, 400, 300, nullptr);
    shown->SetSaveMode(2);
    return shown;
}

void DropCard(vkDiagramCard* dropped)
{
    DestroyCard(dropped, TRUE, 0);
    qzTheApp->DeletePendingObjects();
}

void Mouse(ObjectCanvas* canvas, int type, float x, float y, bool left)
{
    qzMouseEvent event(type);
    event.x = x;
    event.y = y;
    event.leftButtonDown = left;
    canvas->OnEvent(&event);
}

// A left drag from one point to another, past the drag threshold.
void Drag(ObjectCanvas* canvas, float x1, float y1, float x2, float y2)
{
    Mouse(canvas, qzEVENT_TYPE_LEFT_DOWN, x1, y1, true);
    Mouse(canvas, qzEVENT_TYPE_MOTION, x1 + 5, y1, true);
    Mouse(canvas, qzEVENT_TYPE_MOTION, x2, y2, true);
    Mouse(canvas, qzEVENT_TYPE_LEFT_UP, x2, y2, false);
}

std::vector<CanvasObject*> Fill(int count) { return diagrambench::FillGrid(card, count, false); }

// Seconds of one drag of 500 selected nodes by the first, back and forth by 20.
double GroupDrag()
{
    card = ShowFlowCard();
    std::vector<CanvasObject*> images = Fill(500);
    for (CanvasObject* image : images)
        image->Select(TRUE);
    ObjectCanvas* canvas = card->GetDiagramCanvas();
    CanvasObject* first = images.front();
    EvaluateScriptCommand("(bind ?*moves* 0)");
    float step = 20;
    double s = morvabench::Seconds([&] {
        float x = first->GetX(), y = first->GetY();
        Drag(canvas, x, y, x + 5 + step, y);
        step = -step;
    }, 5);
    if (first->GetX() < 0)
        std::printf("  the dragged node left the canvas\n");
    DropCard(card);
    return s;
}

// Seconds of moving 500 plain rectangles by 20 on a card's canvas, as the library moves shapes.
double LibraryMove()
{
    card = ShowFlowCard();
    ObjectCanvas* canvas = card->GetDiagramCanvas();
    std::vector<RectangleObject*> boxes;
    for (int i = 0; i < 500; i++) {
        RectangleObject* box = new RectangleObject(100, 50);
        box->SetX(60.0f + 120 * (i % 100));
        box->SetY(40.0f + 70 * (i / 100));
        canvas->AddShape(box);
        box->Show(TRUE);
        boxes.push_back(box);
    }
    float step = 20;
    double s = morvabench::Seconds([&] {
        for (RectangleObject* box : boxes) {
            box->Erase();
            box->Move(box->GetX() + step, box->GetY(), TRUE);
        }
        step = -step;
    }, 5);
    for (RectangleObject* box : boxes) {
        canvas->RemoveShape(box);
        delete box;
    }
    DropCard(card);
    return s;
}

}  // namespace

int main()
{
    shapebench::Running running;
    if (!diagrambench::StartFlow())
        return 1;

    std::printf("dragging 500 selected nodes on a shown card\n");
    EvaluateScriptCommand("(defglobal ?*moves* = 0)");
    double library = LibraryMove();
    double plain = GroupDrag();
    EvaluateScriptCommand("(deffunction bench-move ($?args) (bind ?*moves* (+ ?*moves* 1)) (return-result 1))");
    vkEventHandlerTable* table = FindEventHandlerTable("Flow");
    table->RegisterHandler("NodeMovePre", "bench-move");
    table->RegisterHandler("NodeMovePost", "bench-move");
    double handled = GroupDrag();
    // Each of the five drags moves 500 nodes, each move heard twice.
    EvaluateScriptCommand("(return-result ?*moves*)");
    if (CallbackResult.type != ScriptResultInteger || CallbackResult.integer != 5 * 500 * 2)
        std::printf("  the move handlers heard %ld of %d moves\n", CallbackResult.integer, 5 * 500 * 2);
    std::printf("  shape library alone:   %.1f ms\n", library * 1e3);
    std::printf("  no move handlers:      %.1f ms, ratio %.2f to the library\n", plain * 1e3, plain / library);
    std::printf("  with move handlers:    %.1f ms, ratio %.2f to the library, %.2f to no handlers\n", handled * 1e3,
                handled / library, handled / plain);
    RebuildEventHandlerRegistry();
    AddEventHandlerTable("Flow");

    std::printf("a rubber band over every image\n");

    double previous = 0;
    for (int count : {1000, 10000}) {
        card = ShowFlowCard();
        int made = (int)Fill(count).size();
        ObjectCanvas* canvas = card->GetDiagramCanvas();
        int selected = 0;
        double s = morvabench::Seconds(
            [&] { Drag(canvas, 2, 2, 12100, 7100); }, 3);
        for (qzNode* node = canvas->GetShapeList()->First(); node; node = node->Next())
            selected += ((CanvasObject*)node->Data())->Selected() ? 1 : 0;
        if (selected != made)
            std::printf("  %d of %d images were selected\n", selected, made);
        double each = s / count;
        std::printf("  %5d images: %.1f ms, %.2f us per image", count, s * 1e3, each * 1e6);
        if (previous > 0)
            std::printf(", per-image ratio %.2f", each / previous);
        std::printf("\n");
        previous = each;
        DeselectAll();
        DropCard(card);
    }
    ClearIndex();
    qzTheApp->DeletePendingObjects();
    EndSymbolLibrarian();
    return 0;
}

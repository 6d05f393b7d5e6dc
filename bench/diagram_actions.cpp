// One-object actions on a shown diagram card of 1,000 and of 10,000 "Process" nodes (every second
// one joined to the next by a "Link" arc), made through the canvas's mouse and key events as the
// user makes them: moving one node by a drag, connecting two by a right drag and by
// "arc-image-create", the Delete key on one selected node, a small rubber band over four nodes,
// and To Front of one selected node. Each prints its time at both sizes and their ratio; the goal
// is 2 at most (an action costs what it touches, not what the card holds).
//
// Then one arc made by "arc-image-create" on a card of 20 and of 2,000 nodes: the goal is again 2
// at most.
#include "bench/bench.h"
#include "bench/diagram_bench.h"
#include "bench/shape_bench.h"

#include "app/cards/ItemSelection.h"
#include "app/diagrams/DiagramCanvas.h"
#include "app/diagrams/DiagramClipboard.h"
#include "app/diagrams/ImageEvents.h"
#include "app/scriptapi/ApplicationScriptFunctions.h"
#include "foundation/qzEvent.h"
#include "windows/qzKeyCodes.h"
// The script engine's header last: its macros would rename the application's members.
#include "bench/bench_script.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

vkDiagramCard* card = nullptr;
std::vector<CanvasObject*> nodes;

void Build(int n)
{
    card = diagrambench::ShowFlowCard();
    card->GetDiagramCanvas()->SetQuickEditMode(TRUE);
    nodes = diagrambench::FillGrid(card, n, true);
}

void Drop()
{
    DeselectAll();
    diagrambench::DropCard(card);
    card = nullptr;
    nodes.clear();
}

void Mouse(int type, float x, float y, bool left, bool right)
{
    qzMouseEvent event(type);
    event.x = x;
    event.y = y;
    event.leftButtonDown = left;
    event.rightButtonDown = right;
    card->GetDiagramCanvas()->OnEvent(&event);
}

void Click(float x, float y)
{
    Mouse(qzEVENT_TYPE_LEFT_DOWN, x, y, true, false);
    Mouse(qzEVENT_TYPE_LEFT_UP, x, y, false, false);
}

// A drag past the threshold from one point to another, with the left or the right button.
void Drag(float x1, float y1, float x2, float y2, bool right)
{
    Mouse(right ? qzEVENT_TYPE_RIGHT_DOWN : qzEVENT_TYPE_LEFT_DOWN, x1, y1, !right, right);
    Mouse(qzEVENT_TYPE_MOTION, x1 + 5, y1 + 5, !right, right);
    Mouse(qzEVENT_TYPE_MOTION, x2, y2, !right, right);
    Mouse(right ? qzEVENT_TYPE_RIGHT_UP : qzEVENT_TYPE_LEFT_UP, x2, y2, false, false);
}

// The last line made at the node, deleted with its arc.
void DeleteLastLine(CanvasObject* node)
{
    if (qzNode* last = node->GetLines().Last())
        card->DeleteImage((CanvasObject*)last->Data(), 1);
}

// A node in the middle of the card, the one after it and the one ten rows below.
CanvasObject* Middle(size_t offset = 0) { return nodes[nodes.size() / 2 + 50 + offset]; }

// The best time of one action of many (setup and teardown not timed).
template <class S, class F, class T> double Best(S setup, F action, T teardown)
{
    return morvabench::Seconds(setup, action, teardown, 25);
}

double Move()
{
    CanvasObject* node = Middle();
    float step = 30;
    return Best([] {},
                [&] {
                    Drag(node->GetX(), node->GetY(), node->GetX() + step, node->GetY(), false);
                    step = -step;
                },
                [] {});
}

double ConnectByDrag()
{
    CanvasObject* from = Middle(2);
    CanvasObject* to = Middle(202);
    return Best([] {}, [&] { Drag(from->GetX(), from->GetY(), to->GetX(), to->GetY(), true); },
                [&] { DeleteLastLine(from); });
}

double ConnectByScript(void* env)
{
    CanvasObject* from = Middle(4);
    CanvasObject* to = Middle(204);
    std::string call = "(arc-image-create " + std::to_string(card->GetId()) + " \"Link\" " +
                       std::to_string(from->GetId()) + " " + std::to_string(to->GetId()) + ")";
    return Best([] {}, [&] { morvabench::EvaluateInteger(env, call); }, [&] { DeleteLastLine(from); });
}

double DeleteKey()
{
    CanvasObject* spare = nullptr;
    return Best(
        [&] {
            // A new node of its own right of the first row (the same place at both sizes, since
            // the copied picture reaches from the origin), selected.
            spare = card->CreateNodeImage("Process");
            spare->Move(60.0f + 120 * 100, 40, FALSE);
            spare->Select(TRUE);
        },
        [] {
            qzKeyEvent key(qzEVENT_TYPE_CHAR);
            key.keyCode = QZK_DELETE;
            card->GetDiagramCanvas()->OnChar(&key);
        },
        [] { DiagramClipboard.Clear(); });
}

double RubberBand()
{
    // From the gap above and left of a middle node over it, its neighbour and the two below.
    CanvasObject* node = Middle(10);
    const float x = node->GetX() - 55, y = node->GetY() - 33;
    return Best([] {}, [&] { Drag(x, y, x + 230, y + 130, false); }, [] { Click(2, 2); });
}

double ToFront()
{
    CanvasObject* node = Middle(6);
    return Best([&] { node->Select(TRUE); }, [] { card->PutToFront(1); }, [] { Click(2, 2); });
}

void Report(const char* what, double small, double large, const char* sizes)
{
    const double ratio = large / small;
    std::printf("  %-18s %8.3f ms, %8.3f ms: ratio %.2f %s (goal <= 2) %s\n", what, small * 1e3, large * 1e3, ratio,
                sizes, ratio <= 2 ? "met" : "MISSED");
    std::fflush(stdout);
}

}  // namespace

int main()
{
    shapebench::Running running;
    InstallApplicationScripting();
    if (!diagrambench::StartFlow())
        return 1;
    void* env = ScriptEnvironment();

    std::printf("One-object actions on a card of 1,000 and of 10,000 nodes (with half as many lines)\n");
    const char* names[] = {"move by drag", "connect by drag", "connect by script", "Delete key", "rubber band of 4",
                           "To Front of one"};
    double times[2][6];
    int size = 0;
    for (int n : {1000, 10000}) {
        Build(n);
        double* t = times[size++];
        t[0] = Move();
        t[1] = ConnectByDrag();
        t[2] = ConnectByScript(env);
        t[3] = DeleteKey();
        t[4] = RubberBand();
        t[5] = ToFront();
        Drop();
    }
    for (int i = 0; i < 6; i++)
        Report(names[i], times[0][i], times[1][i], "10k / 1k");

    std::printf("One arc by arc-image-create on a card of 20 and of 2,000 nodes\n");
    double arc[2];
    size = 0;
    for (int n : {20, 2000}) {
        Build(n);
        CanvasObject* from = nodes[2];
        CanvasObject* to = nodes[n - 3];
        std::string call = "(arc-image-create " + std::to_string(card->GetId()) + " \"Link\" " +
                           std::to_string(from->GetId()) + " " + std::to_string(to->GetId()) + ")";
        arc[size++] = Best([] {}, [&] { morvabench::EvaluateInteger(env, call); }, [&] { DeleteLastLine(from); });
        Drop();
    }
    Report("arc-image-create", arc[0], arc[1], "2,000 / 20");

    diagrambench::EndFlow();
    return 0;
}

// The image script functions on a shown diagram card: 100,000 evaluations of
// "(diagram-image-get-x card image)" against as many of "(+ 1 1)", with 10 and with 10,000 images
// on the card (the lookup goes through the index object table, so the two ratios should be about
// the same); and a node holding 10, 100 and 1,000 arcs moved by "diagram-image-move" (time per move
// and the ratio per step: each move re-routes every attached line, so ten times the arcs should
// cost about ten times as much).
#include "bench/bench.h"
#include "bench/diagram_bench.h"
#include "bench/shape_bench.h"

#include "app/cards/CardLifecycle.h"
#include "app/cards/IndexFile.h"
#include "app/definitions/ImageRecord.h"
#include "app/diagrams/ImageEvents.h"
#include "app/scriptapi/ApplicationScriptFunctions.h"
#include "shapes/LineObject.h"
#include "bench/bench_script.h"

#include <cstdio>
#include <string>

namespace {

const int calls = 100000;

double LookupRatio(void* env, int images)
{
    vkDiagramCard* card = diagrambench::ShowFlowCard();
    CanvasObject* middle = nullptr;
    for (int i = 0; i < images; i++) {
        CanvasObject* image = card->CreateNodeImage("Process");
        if (i == images / 2)
            middle = image;
    }
    std::string call = "(diagram-image-get-x " + std::to_string(card->GetId()) + " " +
                       std::to_string(middle ? middle->GetId() : 0) + ")";
    double function = morvabench::Evaluations(env, call, calls);
    double arithmetic = morvabench::Evaluations(env, "(+ 1 1)", calls);
    char what[80];
    std::snprintf(what, sizeof what, "diagram-image-get-x / (+ 1 1), %d images", images);
    morvabench::Ratio(what, function, arithmetic);
    diagrambench::DropCard(card);
    return function / arithmetic;
}

}  // namespace

int main()
{
    shapebench::Running running;
    InstallApplicationScripting();
    if (!diagrambench::StartFlow())
        return 1;
    void* env = ScriptEnvironment();

    std::printf("%d evaluations each\n", calls);
    double few = LookupRatio(env, 10);
    double many = LookupRatio(env, 10000);
    std::printf("%-60s ratio %.2f\n", "the ratio with 10,000 images / with 10 images", few > 0 ? many / few : 0.0);

    std::printf("moving a node with its arcs by script\n");
    double previous = 0;
    for (int arcs : {10, 100, 1000}) {
        vkDiagramCard* card = diagrambench::ShowFlowCard();
        CanvasObject* hub = card->CreateNodeImage("Process");
        hub->Move(200, 200, FALSE);
        for (int i = 0; i < arcs; i++) {
            CanvasObject* other = card->CreateNodeImage("Process");
            other->Move(50.0f + (i % 40) * 20, 50.0f + (i / 40) * 20, FALSE);
            CreateArcImage((vkImageRecord*)hub->GetClientData(), hub, other, 0, 0, "Link", nullptr);
        }
        const int moves = 20;
        std::string id = std::to_string(card->GetId()) + " " + std::to_string(hub->GetId());
        int step = 0;
        double s = morvabench::Seconds(
            [&] {
                DATA_OBJECT result;
                for (int i = 0; i < moves; i++, step++) {
                    std::string move = "(diagram-image-move " + id + " " + std::to_string(200 + step % 7) + ".0 200.0)";
                    EnvEval(env, move.c_str(), &result);
                }
            },
            3);
        double each = s / moves;
        std::printf("  %5d arcs: %.3f ms per move", arcs, each * 1e3);
        if (previous > 0)
            std::printf(", ratio %.2f for 10x the arcs", each / previous);
        std::printf("\n");
        previous = each;
        diagrambench::DropCard(card);
    }
    ClearIndex();
    qzTheApp->DeletePendingObjects();
    EndSymbolLibrarian();
    return 0;
}

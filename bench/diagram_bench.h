// What the diagram card benchmarks share: the diagram type "Flow" ("Process" nodes on a plain box
// with two text regions, "Link" arcs drawn as plain lines), its symbol library "Bench", the script
// engine with the type's (empty) handler table, and the diagram layer's makers.
#ifndef MORVA_BENCH_DIAGRAM_BENCH_H
#define MORVA_BENCH_DIAGRAM_BENCH_H

#include "app/cards/CardLifecycle.h"
#include "app/cards/EventHandlers.h"
#include "app/cards/IndexFile.h"
#include "app/cards/IndexObjects.h"
#include "app/cards/Items.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/TypeRegistry.h"
#include "app/definitions/DiagramDefinition.h"
#include "app/definitions/ImageRecord.h"
#include "app/definitions/NodeDefinition.h"
#include "app/definitions/SymbolLibrarian.h"
#include "app/definitions/SymbolLibrary.h"
#include "app/diagrams/DiagramCard.h"
#include "app/diagrams/DiagramObject.h"
#include "foundation/qzUtilities.h"
#include "scripthost/ScriptEngine.h"
#include "shapes/CanvasObject.h"
#include "shapes/LineObject.h"
#include "shapes/ObjectRegion.h"
#include "windows/qzApp.h"

#include <cstdio>
#include <string>
#include <vector>

namespace diagrambench {

const char* const FlowTypes =
    "diagram_definition(type = \"Flow\").\n"
    "node_definition(type = \"Process\", library_name = \"Bench\", symbol_name = \"Box\","
    " attributes = [\"name\", \"notes\"], format_string = \"%1\", abbreviation_format_string = \"%1\","
    " region1 = [\"Name\", \"%1\", 1, 14, 74, 90, 92, \"GREEN\"], region2 = [\"Notes\", \"%2\", 2, 10, 74, 90, 90, "
    "\"BLUE\"]).\n"
    "arc_definition(type = \"Link\", attributes = [\"label\"], can_connect_from = [\"*\"], can_connect_to = [\"*\"],"
    " arc_image1 = [\"Plain\", \"\", \"\", \"BLACK\", \"\", \"\", \"BLACK\", \"\", \"\", \"BLACK\","
    " \"BLACK\", \"Solid\", 1, 0, 0, 0, 1]).\n";

// The library "Bench" with the symbol "Box": a 40 x 20 rectangle with the regions "Name" and "Notes".
inline vkSymbolLibrary* MakeLibrary()
{
    vkSymbolLibrary* library = new vkSymbolLibrary("Bench");
    CanvasObject* box = vkSymbolLibrary::CreateShape("rectangle");
    box->SetSize(40.0f, 20.0f);
    box->ClearRegions();
    for (const char* name : {"Name", "Notes"}) {
        ObjectRegion* region = new ObjectRegion;
        region->SetName(name);
        box->AddRegion(region);
    }
    library->AddSymbol("Box", box);
    return library;
}

// The "Flow" type read from its file; null when it cannot be read.
inline vkDiagramDefinition* ReadFlow()
{
    char directory[MAX_PATH];
    GetTempPathA(sizeof directory, directory);
    std::string path = std::string(directory) + "morva-bench-flow.def";
    FILE* file = fopen(path.c_str(), "wb");
    if (!file)
        return nullptr;
    fputs(FlowTypes, file);
    fclose(file);
    vkDiagramDefinition* flow = new vkDiagramDefinition;
    flow->SetFileName(path.c_str());
    int read = flow->ReadDefinition(nullptr);
    DeleteFileA(path.c_str());
    if (read != 1) {
        delete flow;
        return nullptr;
    }
    return flow;
}

// Everything up for diagram cards of the type "Flow" (once, after the libraries); false, said,
// when the script engine or the type could not be started.
inline bool StartFlow()
{
    MakeContainerRegionDefinition();
    CreateIndexObjectTable();
    RegisterStandardTypes();
    if (!StartScriptEngine())
        return false;
    RebuildEventHandlerRegistry();
    AddEventHandlerTable("Flow");
    StartSymbolLibrarian();
    SymbolLibrarianInstance->AddLibrary(MakeLibrary());
    vkDiagramDefinition* flow = ReadFlow();
    if (!flow) {
        std::printf("the diagram type could not be read\n");
        return false;
    }
    GlobalDefinitionList.Append(flow);
    InstallItemAndLinkMakers();
    InstallDiagramCards();
    EditLevel = 3;
    MdiMode = 0;
    return true;
}

// A "Flow" card shown in its frame; it goes without a save question.
inline vkDiagramCard* ShowFlowCard()
{
    vkDiagramCard* card = (vkDiagramCard*)CreateNewCard("Flow");
    card->Display(nullptr, FALSE, 10, 10, 400, 300, nullptr);
    card->SetSaveMode(2);
    return card;
}

// A "Link" arc from one node image to another, its line added to both; false when the line could
// not be made.
inline bool LinkImages(vkDiagramCard* card, CanvasObject* from, CanvasObject* to)
{
    auto* arc = new vkArcObject(card->GetDefinition(), "Link", card);
    arc->SetId(qzNewId());
    LineObject* line = arc->CreateImage(card, nullptr, nullptr);
    if (!line)
        return false;
    from->AddLine(line, to);
    arc->AddConnection((vkNodeObject*)((vkImageRecord*)from->GetClientData())->object,
                       (vkNodeObject*)((vkImageRecord*)to->GetClientData())->object, line);
    return true;
}

inline void DropCard(vkDiagramCard* card)
{
    DestroyCard(card, TRUE, 0);
    qzTheApp->DeletePendingObjects();
}

// n "Process" nodes in rows of 100, 120 apart, the rows 70 apart, the first at (60, 40); with
// joined, every second one linked to the one before by a line laid between them.
inline std::vector<CanvasObject*> FillGrid(vkDiagramCard* card, int n, bool joined)
{
    std::vector<CanvasObject*> nodes;
    for (int i = 0; i < n; i++) {
        CanvasObject* image = card->CreateNodeImage("Process");
        if (!image)
            break;
        if (joined && i % 2 == 1)
            LinkImages(card, nodes[(size_t)i - 1], image);
        // Placed after it is linked, so the line is laid between the two.
        image->Move(60.0f + 120 * (i % 100), 40.0f + 70 * (i / 100), FALSE);
        nodes.push_back(image);
    }
    return nodes;
}

// The index, the pending deletions and the symbol librarian go at the end of a benchmark.
inline void EndFlow()
{
    ClearIndex();
    qzTheApp->DeletePendingObjects();
    EndSymbolLibrarian();
}

}  // namespace diagrambench

#endif

// What the tests of the application shapes, the symbol libraries and the Symbol Librarian share:
// the class library with the shape library's stock objects, the script engine with fresh event
// tables, a hidden shape canvas, a card of the tests' own whose events are looked up under
// "Test diagram", and message boxes recorded and answered.
#ifndef MORVA_TESTS_APP_DEFINITIONS_SYMBOL_FIXTURE_H
#define MORVA_TESTS_APP_DEFINITIONS_SYMBOL_FIXTURE_H

#include "app/cards/Card.h"
#include "app/cards/EventHandlers.h"
#include "app/cards/Items.h"
#include "app/cards/TypeDefinition.h"
#include "app/definitions/ApplicationShapes.h"
#include "app/definitions/ImageRecord.h"
#include "app/definitions/SymbolLibrary.h"
#include "foundation/qzProlog.h"
#include "app/cards/cards_fixture.h"
#include "scripthost/script_fixture.h"
#include "shapes/ObjectCanvas.h"
#include "shapes/ShapeLibrary.h"
#include "support/dialog_answerer.h"
#include "support/library_fixture.h"
#include "support/test_paths.h"
#include "windows/qzFrame.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace symboltest {

// A diagram card stand-in: its events are looked up under "Test diagram".
class TestCard : public vkCard
{
public:
    TestCard() { SetId(4711); }
    qzWindow* CreateCanvas(vkCardFrame*) override { return nullptr; }
    int LoadFile(int) override { return 1; }
    int CloseFile() override { return 1; }
    qzMenuBar* CreateMenuBar() override { return nullptr; }
    const char* GetHandlerTypeName() override { return "Test diagram"; }
};

// Boxes recorded and answered, as the shell's tests have them.
using cardstest::Boxes;

struct SymbolRun : morvatest::LibraryRun, scripttest::Engine {
    qzFrame* frame = nullptr;
    ObjectCanvas* canvas = nullptr;
    SymbolRun() : LibraryRun(SW_HIDE)
    {
        InitObjectGraphics(nullptr, nullptr, nullptr, nullptr);
        RebuildEventHandlerRegistry();
        frame = new qzFrame(nullptr, "definitions", 20, 20, 420, 340);
        canvas = new ObjectCanvas(frame, 0, 0, 400, 300);
    }
    ~SymbolRun()
    {
        for (vkImageRecordHandlers& mode : ImageRecordModes)
            mode = vkImageRecordHandlers();
        DiagramObjectLinks = vkDiagramObjectLinks();
        delete frame;
        ClearEventHandlerRegistry();
        CleanUpObjectGraphics();
    }
    // Registers the handler under the test card's type.
    static void Handle(const char* eventName, const char* function)
    {
        vkEventHandlerTable* table = FindEventHandlerTable("Test diagram");
        if (!table)
            table = AddEventHandlerTable("Test diagram");
        table->RegisterHandler(eventName, function);
    }
};

// The clause of a shape as the file writes it.
inline std::string ClauseText(CanvasObject* shape)
{
    PrologTerm* clause = new PrologTerm(shape->GetFunctor());
    PrologTermWriter writer(clause);
    shape->WritePrologAttributes(&writer);
    std::ostringstream out;
    clause->WriteClause(out);
    delete clause;
    return out.str();
}

inline vkImageRecord* RecordOf(CanvasObject* shape)
{
    return (vkImageRecord*)shape->GetClientData();
}

}  // namespace symboltest

#endif

// The Node and the Arc Type Editor opened by the Diagram Type Manager on the fixture's types, with
// the cursors, the image clicks and the librarian's notices of both installed.
#ifndef MORVA_TESTS_APP_DEFINITIONS_TYPE_EDITOR_FIXTURE_H
#define MORVA_TESTS_APP_DEFINITIONS_TYPE_EDITOR_FIXTURE_H

#include "type_symbols.h"

#include "app/definitions/ArcTypeEditor.h"
#include "app/definitions/DiagramTypeManager.h"
#include "app/definitions/NodeTypeEditor.h"
#include "controls/qzListBox.h"
#include "graphics/qzBitmap.h"

#include <memory>
#include <string>
#include <vector>

namespace deftests {

// The rows of a list box.
inline std::vector<std::string> Rows(qzListBox* list)
{
    std::vector<std::string> rows;
    for (int i = 0; i < list->Number(); i++)
        rows.push_back(list->GetString(i));
    return rows;
}

// Fixture for tests that open a type editor. The base constructor has already read the definition
// and started the librarian, so the manager can be pointed at that definition here.
struct TypeEditors : TypeSymbols {
    std::unique_ptr<FakeDiagramCard> card;
    TypeEditors()
    {
        HandCursor = new qzCursor(qzCURSOR_HAND);
        CrossCursor = new qzCursor(qzCURSOR_CROSS);
        InstallNodeTypeEditor();
        InstallArcTypeEditor();
        GetDiagramTypeManager()->current = &definition;
    }
    // Runs before the base destructor, so the editors close while the Symbol Librarian still
    // exists. The cards leave the list first, because they are what marks a type as in use when an
    // editor closes.
    ~TypeEditors()
    {
        CardList.Clear();
        for (int kind : {vkNODE_TYPE_EDITOR, vkARC_TYPE_EDITOR})
            if (vkTypeEditor* open = OpenTypeEditor(kind))
                open->Close(FALSE);
        EndDiagramTypeManager();
        // Carries out the deletions that closing left pending, before the links and cursors are
        // reset.
        library.app.DeletePendingObjects();
        // These are globals shared by the tests of one program; default values keep one test's
        // handlers out of the next.
        TypeEditorLinks = vkTypeEditorLinks();
        SymbolEditorLinks = vkSymbolEditorLinks();
        for (vkImageRecordHandlers& mode : ImageRecordModes)
            mode = vkImageRecordHandlers();
        CardList.Clear();
        delete HandCursor;
        delete CrossCursor;
        HandCursor = CrossCursor = nullptr;
    }
    vkNodeTypeEditor* Open(vkNodeDefinition* type)
    {
        DiagramTypeManager->OpenNodeTypeEditor(type);
        vkNodeTypeEditor* editor = OpenNodeTypeEditor();
        REQUIRE(editor != nullptr);
        return editor;
    }
    vkArcTypeEditor* Open(vkArcDefinition* type)
    {
        DiagramTypeManager->OpenArcTypeEditor(type);
        vkArcTypeEditor* editor = OpenArcTypeEditor();
        REQUIRE(editor != nullptr);
        return editor;
    }
    void Choose(const char* symbol) { SymbolLibrarianInstance->SelectSymbol(symbols->FindSymbol(symbol)); }
    // The member owns the card and the list gets its bare pointer. Clear CardList before calling
    // this again, since the assignment destroys the previous card.
    void InUse()
    {
        card = std::make_unique<FakeDiagramCard>("Types", 2);
        CardList.Append(card.get());
    }
};

}  // namespace deftests

#endif

// A diagram type: a card type whose cards hold node-and-arc diagrams. Its definition holds the node
// and arc types, seven switches for the menus and tool windows of its cards, its palette window and
// the annotation table the palette offers. It lives in a definition file of its own:
//
//     diagram_definition(type = "Flow", category = "Charts", morva_version = 1.87,
//       custom_menu_strings = [], show_toolbar = 1, show_palette = 1, show_layout_menu = 1,
//       show_hyperlinks_menu = 1, show_help_menu = 1, show_edit_menu = 1, show_file_menu = 1).
//     node_definition(type = "Step", ..., region1 = ["0", "%1", 3, 10, 74, 90, 90, "BLACK"], ...).
//     arc_definition(type = "Next", ..., arc_image1 = [...], annotation_properties1 = [...]).
//
// Older files convert on reading (a node type's "image_type", an arc type's single-image keys).
#ifndef MORVA_APP_DEFINITIONS_DIAGRAMDEFINITION_H
#define MORVA_APP_DEFINITIONS_DIAGRAMDEFINITION_H

#include "app/cards/TypeDefinition.h"

class CanvasObject;
class qzWindow;
class vkArcDefinition;
class vkArcImage;
class vkNodeDefinition;

class vkDiagramDefinition : public vkTypeDefinition
{
    QZ_DECLARE_DYNAMIC_CLASS(vkDiagramDefinition)
public:
    vkDiagramDefinition();
    ~vkDiagramDefinition() override;
    vkDiagramDefinition(const vkDiagramDefinition&) = delete;
    vkDiagramDefinition& operator=(const vkDiagramDefinition&) = delete;

    // The "diagram_definition" clause, then one clause per node type and per arc type in list
    // order; 1. The modified flag is left alone.
    int WriteDefinition(std::ostream& stream) override;
    // Reads the file found through the search path; 1 on success. 0 when it is not found
    // (silently), is no diagram definition, has diagram cards of its type in the index, has
    // errors the user chose not to load past, or the user declines to replace a type whose name
    // is in the list given.
    int ReadDefinition(qzStringList* namesInUse) override;
    // The read of a parsed file: its node and arc types in file order and the header clause given
    // (the file's first, see FindHeader); then the annotation table. 0 when the user declines to
    // replace a loaded type.
    int ReadClauses(PrologDatabase& database, PrologTerm* header, qzStringList* namesInUse);
    static PrologTerm* FindHeader(PrologDatabase& database);
    // A type read from a file with errors lost what could not be read: saving asks first.
    int ConfirmSave(qzWindow* parent) override;

    // "Container region" gives the built-in type; else the first node type of the name, or null.
    vkNodeDefinition* FindNodeDefinition(const char* name) const;
    vkArcDefinition* FindArcDefinition(const char* name) const;
    // New lists of the named node (arc) types' names in list order; the caller deletes them.
    qzStringList* GetNodeTypeNames() const;
    qzStringList* GetArcTypeNames() const;
    void AddNodeDefinition(vkNodeDefinition* definition);
    void AddArcDefinition(vkArcDefinition* definition);
    // Delete the first type of the name (nothing when none), then rebuild the annotation table.
    void DeleteNodeDefinition(const char* name);
    void DeleteArcDefinition(const char* name);

    // Whether a diagram or expansion card of the index is of this type.
    int IsInUse() const;

    // The annotation-table passes, always run in this order.
    void ClearAnnotations();
    void BuildNodeAnnotations();
    void CheckArcAnnotations();
    // Completes an arc image's properties of one end from the symbol shape's arrowheads and enters
    // its optional ones in the annotation table; 0 when properties had to be made.
    int CheckArcImageAnnotations(vkArcDefinition* arcDefinition, CanvasObject* symbolShape, int end,
                                 vkArcImage* image);
    // Rebuilds the table: the three passes.
    void RebuildAnnotations();

    // The modal "Definition options" dialog on the seven switches.
    void EditOptions(qzWindow* parent);

    qzList nodeDefinitions;  // of vkNodeDefinition, owned, in file order
    qzList arcDefinitions;   // of vkArcDefinition, owned, in file order
    int showPalette;
    int showToolbar;
    int showLayoutMenu;
    int showHyperlinksMenu;
    int showHelpMenu;
    int showEditMenu;
    int showFileMenu;
    qzList annotations;      // keyed by annotation name: vkAnnotation, owned
    qzWindow* palette;       // the palette of the type's cards, or null
    int paletteX;
    int paletteY;
    int palettePlaced = 0;   // the position is the palette's own (kept when it closed)
    qzList openCards;        // the type's cards whose diagrams are open, not owned
    // The file had errors: what could not be read is not in the type (its name, for the warning).
    char* incompleteFile;
};

// The diagram definition a diagram card holds, installed by the diagram cards; until then cards
// are matched by their diagram type name only.
extern vkHeldDefinitionHook DiagramCardDefinitionHook;

// Whether a diagram card (expansion cards included) of the index is of the type, by name or, when
// a definition is given, holding it.
Bool DiagramCardsOfTypeExist(const char* typeName, const vkTypeDefinition* definition = nullptr);

// The program's version number, written into the definition files.
extern const float DefinitionFileVersion;

// Hands the application shell the start-up and exit steps of the diagram types and the Diagram
// Type Manager.
void InstallDiagramDefinitions();

#endif

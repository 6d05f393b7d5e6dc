// Node types: the library symbol that draws the nodes of a type, their default size, outline and
// fill, how lines attach to them, the node types they may contain, and the drop sites at which
// annotation symbols are placed on them. Also the built-in "Container region" type, the type of the
// division shapes of container nodes, which every diagram type finds by that name.
#ifndef MORVA_APP_DEFINITIONS_NODEDEFINITION_H
#define MORVA_APP_DEFINITIONS_NODEDEFINITION_H

#include "app/definitions/ObjectDefinition.h"

class DrawnObject;
class qzWindow;

// A place on a composite node symbol where an annotation image can be dropped.
class vkDropSite : public qzObject
{
public:
    // No names, 50 x 50, "WHITE", attachment mode 0, space attachments 1, no constraints.
    vkDropSite();
    ~vkDropSite() override;
    vkDropSite(const vkDropSite&) = delete;
    vkDropSite& operator=(const vkDropSite&) = delete;

    // Copies; null clears.
    void SetName(const char* text);
    void SetAnnotationName(const char* text);
    void SetSymbolName(const char* text);
    void SetLibraryName(const char* text);
    void SetColour(const char* text);
    void SetWidth(double value) { width = value; }
    void SetHeight(double value) { height = value; }
    void SetAttachmentMode(int mode) { attachmentMode = mode; }
    void SetSpaceAttachments(int flag) { spaceAttachments = flag; }

    const char* GetName() const { return name; }
    const char* GetAnnotationName() const { return annotationName; }
    const char* GetSymbolName() const { return symbolName; }
    const char* GetLibraryName() const { return libraryName; }
    const char* GetColour() const { return colour; }
    double GetWidth() const { return width; }
    double GetHeight() const { return height; }
    int GetAttachmentMode() const { return attachmentMode; }
    int GetSpaceAttachments() const { return spaceAttachments; }
    qzList& GetConstraints() { return constraints; }

    // Gives a shape the site's attachment mode and spacing, a solid brush of its colour (the
    // stock white brush when there is none) and its size, children included.
    void ApplyToShape(CanvasObject* shape) const;
    // Takes attachment mode and spacing, the brush's colour when the colour database names it,
    // and the size of the shape's bounding box.
    void ReadFromShape(CanvasObject* shape);
    // A shown copy of the site's symbol (on no canvas) given ApplyToShape; null when a name is
    // missing or the symbol is not found.
    CanvasObject* CreateAnnotationImage() const;

    char* name;
    char* annotationName;  // key of the diagram type's annotation table
    char* symbolName;
    char* libraryName;
    double width;
    double height;
    char* colour;
    int attachmentMode;
    int spaceAttachments;
    qzList constraints;  // integer ids of constraints of the node type's composite symbol
};

class vkNodeDefinition : public vkObjectDefinition
{
    QZ_DECLARE_DYNAMIC_CLASS(vkNodeDefinition)
public:
    // Image type "Rectangle", fill colour "WHITE", and the defaults of the fields below.
    explicit vkNodeDefinition(vkDiagramDefinition* owner = nullptr);
    ~vkNodeDefinition() override;

    // The "node_definition" clause, written to the stream.
    void WriteAttributes(PrologTerm* clause, std::ostream& stream) override;
    void ReadAttributes(PrologTerm* clause) override;
    // The shape of the type's symbol; null when a name is missing or the symbol is not found.
    CanvasObject* GetSymbolShape() override;

    void SetOutlineColour(const char* text);
    void SetLibraryName(const char* text);
    void SetSymbolName(const char* text);
    const char* GetOutlineColour() const { return outlineColour; }
    const char* GetLibraryName() const { return libraryName; }
    const char* GetSymbolName() const { return symbolName; }

    // A type whose images may hold other images.
    int IsContainer() const { return containable.Number() > 0; }
    // The first drop site of the name; null for no name or no match.
    vkDropSite* FindDropSite(const char* name) const;
    void AddDropSite(vkDropSite* site) { dropSites.Append(site); }
    void DeleteAllDropSites();

    // Gives a node image the type's look: mouse sensitivity, then on its body (GetNodeBodyShape)
    // the outline pen, attachment settings, text region styles and fill brush, and to the image
    // itself the default size. A region the image lacks marks the diagram type modified.
    void ApplyToImage(CanvasObject* image);
    // Takes the type's look from a symbol's shape: outline, attachments, regions (remade from the
    // shape's region names), colours the colour database can name, styles and size.
    void ReadFromImage(CanvasObject* shape);
    // Copies the current drawing of the type's symbol into an existing image, so that edited
    // symbols show on old diagrams. A symbol that cannot be resolved is reported and nothing is
    // copied; the built-in container region is left alone.
    void RefreshImageFromSymbol(CanvasObject* image);
    // The recursive copy behind it: drawn pictures (scaled and rotated to the target) and bitmaps,
    // then the children paired in order up to the shorter list.
    static void CopySymbolDrawing(CanvasObject* source, CanvasObject* target);

    // The Node Type Editor's buttons, given the editor's window and the image it shows (or null).
    // "Node image properties": OK stores the form and restyles the image; Cancel changes nothing.
    void EditImageProperties(qzWindow* editor, CanvasObject* image);
    // "Containment": the node type names of the diagram type and "*" offered for the containable
    // list; Add and Delete take effect at once.
    void EditContainment(qzWindow* editor);
    // "Drop sites": refused for an image that is not a composite; opens the drop-sites dialog
    // through NodeTypeEditorLinks.
    void EditDropSites(qzWindow* editor, CanvasObject* image);

    int outlineWidth;
    double defaultWidth;
    double defaultHeight;
    int canResize;
    int resizeToContents;  // read from files only
    int centreText;
    int useAttachments;
    char* outlineColour;
    int outlineStyle;      // pen style code
    int fillStyle;         // brush style code
    char* libraryName;
    char* symbolName;
    int shadow;
    int spaceAttachments;
    qzStringList containable;  // node type names, "*" for every type
    qzList dropSites;          // of vkDropSite, owned
    int displayOnPalette;
    int forceTopLevelArcs;
};

// What the node type operations ask of the type editors above this layer.
struct vkNodeTypeEditorLinks {
    // Opens (or shows again) the "Drop Sites" dialog of the editor for the node type.
    void (*openDropSites)(qzWindow* editor, vkNodeDefinition* definition) = nullptr;
};
extern vkNodeTypeEditorLinks NodeTypeEditorLinks;

// The mouse sensitivity of a node image: 15 for the top shape, 10 (right click and drag) for a
// divided child, 8 (right drag) for any other child; events a child refuses go to its parent.
void SetNodeImageSensitivity(CanvasObject* shape);
// Copies the source's picture into the target, scaled to the target's size and rotated by its
// rotation.
void CopyDrawnPicture(DrawnObject* source, DrawnObject* target);

// The brush style names of the property dialogs, null-terminated in the order offered; the name
// of a code ("Solid" for a code without one) and the code of a name (solid for a name not listed).
// The pen styles are the shapes library's (PenStyleName, PenStyleFromName).
extern const char* const BrushStyleNames[];
const char* BrushStyleName(int style);
int BrushStyleCode(const char* name);

// The name of the built-in node type.
extern const char* const ContainerRegionName;
// The built-in type, made by CreateContainerRegionDefinition (null before).
extern vkNodeDefinition* ContainerRegionDefinition;
// The start-up step that makes it (again from new when called twice).
void MakeContainerRegionDefinition();
// Deletes it at exit.
void DeleteContainerRegionDefinition();

#endif

// Node types: the library symbol that draws the nodes of a type, their default size, outline and
// fill, how lines attach to them, the node types they may contain, and the drop sites at which
// annotation symbols are placed on them. Also the built-in "Container region" type, the type of the
// division shapes of container nodes, which every diagram type finds by that name.
#ifndef MORVA_APP_DEFINITIONS_NODEDEFINITION_H
#define MORVA_APP_DEFINITIONS_NODEDEFINITION_H

#include "app/definitions/ObjectDefinition.h"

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

// The name of the built-in node type.
extern const char* const ContainerRegionName;
// The built-in type, made by CreateContainerRegionDefinition (null before).
extern vkNodeDefinition* ContainerRegionDefinition;
// The start-up step that makes it (again from new when called twice).
void MakeContainerRegionDefinition();
// Deletes it at exit.
void DeleteContainerRegionDefinition();

#endif

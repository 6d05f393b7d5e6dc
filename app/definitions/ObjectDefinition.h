// What node types and arc types have in common: the type name, the user attributes every object of
// the type carries, the format strings that turn attribute values into the text of an image, and
// the text regions of the type's image. Also the annotation record of a diagram type's annotation
// table, and the rule that keeps user attribute names clear of the keys of the object clauses.
#ifndef MORVA_APP_DEFINITIONS_OBJECTDEFINITION_H
#define MORVA_APP_DEFINITIONS_OBJECTDEFINITION_H

#include "foundation/qzList.h"

#include <iosfwd>

class CanvasObject;
class PrologTerm;
class qzFont;
class qzListBox;
class qzWindow;
class vkArcDefinition;
class vkDiagramDefinition;

// One text region of a type's image, applied to the image's region of the same name.
class vkRegionDefinition : public qzObject
{
public:
    // No name, format string "%1", the shapes library's normal font, format mode 3, "BLACK".
    vkRegionDefinition();
    ~vkRegionDefinition() override;
    vkRegionDefinition(const vkRegionDefinition&) = delete;
    vkRegionDefinition& operator=(const vkRegionDefinition&) = delete;

    // Copies; null clears.
    void SetName(const char* text);
    void SetFormatString(const char* text);
    void SetTextColour(const char* text);
    const char* GetName() const { return name; }
    const char* GetFormatString() const { return formatString; }
    const char* GetTextColour() const { return textColour; }

    char* name;
    char* formatString;
    qzFont* font;     // shared, from the font list; null: none
    int formatMode;   // 1 centre horizontally, 2 centre vertically, 4 fit to contents
    char* textColour;
};

// The base of node and arc types (abstract: never made by name).
class vkObjectDefinition : public qzObject
{
    QZ_DECLARE_ABSTRACT_CLASS(vkObjectDefinition)
public:
    explicit vkObjectDefinition(vkDiagramDefinition* owner);
    ~vkObjectDefinition() override;
    vkObjectDefinition(const vkObjectDefinition&) = delete;
    vkObjectDefinition& operator=(const vkObjectDefinition&) = delete;

    // Adds the keys common to node and arc types to the clause (first in it), or takes them from
    // one. The derived classes add their own keys and write the finished clause to the stream.
    virtual void WriteAttributes(PrologTerm* clause, std::ostream& stream);
    virtual void ReadAttributes(PrologTerm* clause);
    // The shape of the type's library symbol, or null.
    virtual CanvasObject* GetSymbolShape() { return nullptr; }

    // Copies; null clears.
    void SetTypeName(const char* text);
    void SetImageType(const char* text);
    void SetColour(const char* text);
    void SetAttributeForLabel(const char* text);
    void SetFormatString(const char* text);
    void SetAbbreviationFormatString(const char* text);
    const char* GetTypeName() const { return typeName; }
    const char* GetImageType() const { return imageType; }
    const char* GetColour() const { return colour; }
    const char* GetFormatString() const { return formatString; }
    const char* GetAbbreviationFormatString() const { return abbreviationFormatString; }
    vkDiagramDefinition* GetDiagramDefinition() const { return diagramDefinition; }

    // Deletes every region definition.
    void ClearRegions();
    // The first region definition of the name, or null.
    vkRegionDefinition* FindRegion(const char* name) const;
    // Appends a region definition (owned from then on).
    void AddRegion(vkRegionDefinition* region);

    // A type editor's rename of the attribute selected in its "Attributes" list (refilled after):
    // refused while the diagram type is in use, asked for with "Edit attribute name", passed through
    // FixReservedAttributeName, and refused when another attribute has the new name. 0 when
    // refused for the type being in use, else 1 (also when cancelled or refused as a duplicate).
    int RenameAttribute(qzListBox* attributeList, qzWindow* parent);

    char* typeName;
    char* imageType;       // older name of the type's symbol; read, never written
    char* colour;          // node types: fill colour; arc types: line colour of the older form
    int textSize;
    int highlightIfLinked;
    qzStringList attributes;
    char* attributeForLabel;  // read and kept; never written
    char* formatString;
    char* abbreviationFormatString;
    qzList regions;        // of vkRegionDefinition, owned
    vkDiagramDefinition* diagramDefinition;  // not owned; null for the built-in container region
};

// One entry of a diagram type's annotation table: a node annotation from a drop site, or an arc
// annotation from an arrowhead of an arc symbol.
class vkAnnotation : public qzObject
{
    QZ_DECLARE_ABSTRACT_CLASS(vkAnnotation)
public:
    enum { NODE = 0, ARC = 1 };
    // Copies both names and takes the image over: it was made for the entry alone.
    vkAnnotation(const char* name, const char* dropSiteName, int kind, vkArcDefinition* definition,
                 CanvasObject* image);
    ~vkAnnotation() override;
    vkAnnotation(const vkAnnotation&) = delete;
    vkAnnotation& operator=(const vkAnnotation&) = delete;

    CanvasObject* image;
    char* name;
    char* dropSiteName;
    qzStringList logicalNames;
    vkArcDefinition* definition;
    int kind;
};

// The keys of the node and arc clauses of diagram files that a user attribute may not take.
extern const char* const ReservedAttributeNames[];
// A name equal to a reserved key (exact comparison) gets an upper-case first letter, in place.
void FixReservedAttributeName(char* name);

// Replaces a string field with a copy (null clears).
void ReplaceDefinitionString(char** field, const char* value);

#endif

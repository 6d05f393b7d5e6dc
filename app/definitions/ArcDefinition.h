// Arc types: which node types their arcs may join (pairs of the can-connect-from and can-connect-to
// lists), the named arc images that draw them (up to three arc symbols each, at the start, end and
// middle of the line, whose arrowheads are the image's annotations), and the junction drawn where
// arcs of the type meet.
#ifndef MORVA_APP_DEFINITIONS_ARCDEFINITION_H
#define MORVA_APP_DEFINITIONS_ARCDEFINITION_H

#include "app/definitions/ObjectDefinition.h"

class ArrowHead;
class LineObject;
class qzWindow;
class vkCard;
class vkItem;

// End codes of an arc.
enum { vkARC_START = 0, vkARC_END = 1, vkARC_MIDDLE = 2, vkARC_ANY_END = -1 };
// "Start", "End", "Middle" for 0, 1, 2; null for another code.
const char* ArcEndName(int end);

// The properties of one annotation of an arc image: an arrowhead of one end's symbol.
class vkArcImageAnnotation : public qzObject
{
public:
    vkArcImageAnnotation();
    ~vkArcImageAnnotation() override;
    vkArcImageAnnotation(const vkArcImageAnnotation&) = delete;
    vkArcImageAnnotation& operator=(const vkArcImageAnnotation&) = delete;

    void SetPosition(int end) { position = end; }
    void SetMandatory(int flag) { mandatory = flag; }
    // Copies; null clears.
    void SetName(const char* text);
    void SetLogicalName(const char* text);
    int GetPosition() const { return position; }
    int IsMandatory() const { return mandatory; }
    const char* GetName() const { return name; }
    const char* GetLogicalName() const { return logicalName; }

    int position;   // end code
    int mandatory;  // always on the arc
    char* name;     // the arrowhead's name in the end's symbol
    char* logicalName;
};

class vkArcImage : public qzObject
{
    QZ_DECLARE_ABSTRACT_CLASS(vkArcImage)
public:
    // Named "Default", black ends and line, "Solid", width 1, shown on the palette.
    explicit vkArcImage(vkArcDefinition* owner);
    ~vkArcImage() override;
    vkArcImage(const vkArcImage&) = delete;
    vkArcImage& operator=(const vkArcImage&) = delete;

    // Copies; null clears.
    void SetName(const char* text);
    void SetStartLibrary(const char* text);
    void SetStartSymbol(const char* text);
    void SetStartColour(const char* text);
    void SetEndLibrary(const char* text);
    void SetEndSymbol(const char* text);
    void SetEndColour(const char* text);
    void SetMiddleLibrary(const char* text);
    void SetMiddleSymbol(const char* text);
    void SetMiddleColour(const char* text);
    void SetLineStyle(const char* text);
    void SetLineColour(const char* text);
    void SetLineWidth(int width) { lineWidth = width; }
    void SetSpline(int flag) { spline = flag; }
    void SetAnnotationsDivisible(int flag) { annotationsDivisible = flag; }
    void SetUseSplineIfReflexive(int flag) { useSplineIfReflexive = flag; }
    void SetDisplayOnPalette(int flag) { displayOnPalette = flag; }

    const char* GetName() const { return name; }
    const char* GetStartLibrary() const { return startLibrary; }
    const char* GetStartSymbol() const { return startSymbol; }
    const char* GetStartColour() const { return startColour; }
    const char* GetEndLibrary() const { return endLibrary; }
    const char* GetEndSymbol() const { return endSymbol; }
    const char* GetEndColour() const { return endColour; }
    const char* GetMiddleLibrary() const { return middleLibrary; }
    const char* GetMiddleSymbol() const { return middleSymbol; }
    const char* GetMiddleColour() const { return middleColour; }
    const char* GetLineStyle() const { return lineStyle; }
    const char* GetLineColour() const { return lineColour; }
    int GetLineWidth() const { return lineWidth; }
    int GetSpline() const { return spline; }
    int GetAnnotationsDivisible() const { return annotationsDivisible; }
    int GetUseSplineIfReflexive() const { return useSplineIfReflexive; }
    int GetDisplayOnPalette() const { return displayOnPalette; }
    vkArcDefinition* GetArcDefinition() const { return arcDefinition; }
    qzList& GetAnnotations() { return annotations; }

    // The library and symbol names of an end (null for another code).
    const char* GetEndLibraryName(int end) const;
    const char* GetEndSymbolName(int end) const;
    // The shape of an end's symbol, or null.
    CanvasObject* GetEndSymbolShape(int end) const;
    // The first arrowhead of the name on an end's symbol, at any position on it; for -1 the end's,
    // else the start's, else the middle's. Null when the symbol cannot be resolved.
    ArrowHead* FindAnnotationArrow(int end, const char* arrowName) const;
    // The first properties of the end (any end for -1) and arrowhead name; null when none.
    vkArcImageAnnotation* FindAnnotation(int end, const char* arrowName) const;
    vkArcImageAnnotation* FindAnnotationByLogicalName(int end, const char* logicalName) const;
    // The logical name of FindAnnotation, or null.
    const char* GetAnnotationLogicalName(int end, const char* arrowName) const;
    // Appends properties (owned from then on).
    void AddAnnotation(vkArcImageAnnotation* annotation) { annotations.Append(annotation); }
    // Remakes the properties of an end (start, middle and end for -1) from its symbol's
    // arrowheads: name and logical name the arrowhead's, not mandatory. An end whose symbol is not
    // found keeps none.
    void RebuildAnnotations(int end);
    void DeleteAllAnnotations();

    vkArcDefinition* arcDefinition;
    char* name;
    char* startLibrary;
    char* startSymbol;
    char* startColour;
    char* endLibrary;
    char* endSymbol;
    char* endColour;
    char* middleLibrary;
    char* middleSymbol;
    char* middleColour;
    char* lineStyle;
    char* lineColour;
    int lineWidth;
    int spline;
    int useSplineIfReflexive;
    int annotationsDivisible;
    int displayOnPalette;
    qzList annotations;  // of vkArcImageAnnotation, owned
};

class vkArcDefinition : public vkObjectDefinition
{
    QZ_DECLARE_DYNAMIC_CLASS(vkArcDefinition)
public:
    // Image type "Line", colour "BLACK", and the defaults of the fields below.
    explicit vkArcDefinition(vkDiagramDefinition* owner = nullptr);
    ~vkArcDefinition() override;

    // The "arc_definition" clause, written to the stream.
    void WriteAttributes(PrologTerm* clause, std::ostream& stream) override;
    void ReadAttributes(PrologTerm* clause) override;

    void SetArrowType(const char* text);
    void SetLineStyle(const char* text);
    void SetJunctionLibrary(const char* text);
    void SetJunctionSymbol(const char* text);
    const char* GetJunctionLibrary() const { return junctionLibrary; }
    const char* GetJunctionSymbol() const { return junctionSymbol; }

    // The first arc image of the name; the first image for no name or a name no image has; null
    // when the type has none.
    vkArcImage* FindArcImage(const char* imageName) const;
    void AddArcImage(vkArcImage* image) { arcImages.Append(image); }

    // Whether an arc of the type may go from a node of the source type to one of the target type:
    // some pair of the can-connect-from and can-connect-to lists, taken together from the start,
    // allows it ("*" or the exact name on each side). No pairs connect nothing.
    Bool CanConnect(const char* sourceType, const char* targetType) const;
    // A new line of the application's line class with two control points and the image's spline
    // flag, styled by ApplyArcImage when apply is set; null when the type has no arc image. With a
    // clause, the line is made for a read of it (see vkSymbolLibrary::CreateLineToRead).
    LineObject* CreateLineShape(const char* imageName, Bool apply, const PrologTerm* toRead = nullptr);
    // Pen and brush from the image's line colour, width and style name; the arrowheads of the end
    // symbols (position 1 of each symbol's line: in order at the end, reversed at the start and the
    // middle); the fonts, colours and format modes of the type's regions.
    void ApplyArcImage(vkArcImage* image, LineObject* line);
    // Line width from the line's pen, and its colour when the colour database names it.
    void ReadArcImageFromLine(vkArcImage* image, LineObject* line);
    // A junction image: a copy of the junction symbol sized to the junction (or the shape given),
    // with a junction record in card mode; on a card also a "Diagram item" and an entry in the
    // object table. Null, silently, when the junction symbol cannot be resolved.
    CanvasObject* CreateJunctionImage(vkCard* card, CanvasObject* shape);
    // Copies the junction symbol's current picture into a junction image, scaled and rotated to
    // it; a symbol that cannot be used is reported.
    void RefreshJunctionImage(CanvasObject* junction);
    // Whether the named arc image's end symbol (any end for -1) has an arrowhead of the name.
    Bool HasAnnotationSymbol(LineObject* line, const char* name, const char* imageName, int end);
    // Adds an optional annotation to an arc's line, asking for the end when several fit; offers
    // "AddArcAnnotation", whose integer 0 takes it off again. The new arrowhead, or null.
    ArrowHead* AddArcAnnotation(LineObject* line, const char* name, const char* imageName, int end,
                                Bool byLogicalName, qzWindow* parent);
    // Removes an annotation that is not mandatory, asking for the end when several fit; offers
    // "DeleteArcAnnotation", whose integer 0 keeps it. 1 when an arrowhead went.
    int DeleteArcAnnotation(LineObject* line, const char* name, const char* imageName, int end, qzWindow* parent);
    // The Arc Type Editor's OK: true with constraints, else when the user goes on without.
    Bool ConfirmConstraints(qzWindow* editor);

    int segmentable;
    qzStringList canConnectTo;
    qzStringList canConnectFrom;
    int width;          // the older single-image form, read only
    char* arrowType;    // "End", "Start", "Both" or another: the older form, read only
    char* lineStyle;    // the older form, read only
    qzList arcImages;   // of vkArcImage, owned; the first is the default
    char* junctionLibrary;
    char* junctionSymbol;
    int junctionUseTwoWay;
    double junctionWidth;
    double junctionHeight;
    int junctionAttachmentInput;
    int junctionAttachmentOne;
    int junctionAttachmentTwo1;
    int junctionAttachmentTwo2;
    int junctionAttachmentThree;
    int junctionAutoDogleg;
};

// What arc types ask of the diagram cards, installed by the diagram layer. Until then a card has
// no suppressed events, an item takes no image and a junction is entered in the object table as
// a node image (kind 44) under the card's id.
struct vkArcCardLinks {
    // Whether scripts adding annotations themselves have turned the card's annotation events off.
    int (*annotationEventsSuppressed)(vkCard* card) = nullptr;
    // The diagram item shows the shape.
    void (*setItemImage)(vkItem* item, CanvasObject* shape) = nullptr;
    // The card enters a node or junction image in the object table.
    void (*registerNodeImage)(vkCard* card, CanvasObject* shape) = nullptr;
};
extern vkArcCardLinks ArcCardLinks;

#endif

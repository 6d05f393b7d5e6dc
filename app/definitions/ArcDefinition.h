// Arc types: which node types their arcs may join (pairs of the can-connect-from and can-connect-to
// lists), the named arc images that draw them (up to three arc symbols each, at the start, end and
// middle of the line, whose arrowheads are the image's annotations), and the junction drawn where
// arcs of the type meet.
#ifndef MORVA_APP_DEFINITIONS_ARCDEFINITION_H
#define MORVA_APP_DEFINITIONS_ARCDEFINITION_H

#include "app/definitions/ObjectDefinition.h"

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

#endif

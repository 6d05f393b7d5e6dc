/*
 * Turns an arc type's stored look and rules into line shapes on a diagram, and back into
 * attributes of a Prolog clause. An arc definition holds a list of images. Each image names a
 * library symbol for the start, middle and end of the line, and the arrowheads of those symbols
 * are what gets copied onto real lines. Annotations record a logical name and a mandatory flag for
 * such arrowheads, matched by end and name. Adding or deleting an arrowhead on a line can be
 * vetoed by a diagram event. Reading a clause fills in an image and three text regions where the
 * clause gives too few.
 */
#include "app/definitions/ArcDefinition.h"

#include "app/cards/AppMessages.h"
#include "app/cards/Card.h"
#include "app/cards/IndexObjects.h"
#include "app/cards/Items.h"
#include "app/cards/TypeRegistry.h"
#include "app/definitions/DefinitionClauses.h"
#include "app/definitions/ImageRecord.h"
#include "app/definitions/NodeDefinition.h"
#include "app/definitions/SymbolLibrarian.h"
#include "app/definitions/SymbolLibrary.h"
#include "app/definitions/SymbolLookup.h"
#include "foundation/qzProlog.h"
#include "foundation/qzString.h"
#include "foundation/qzUtilities.h"
#include "graphics/qzBrush.h"
#include "graphics/qzColour.h"
#include "graphics/qzGDIObject.h"
#include "graphics/qzPen.h"
#include "graphics/qzStockObjects.h"
#include "scripthost/ScriptCallbacks.h"
#include "shapes/ArrowHead.h"
#include "shapes/DrawnObject.h"
#include "shapes/LineObject.h"
#include "shapes/ShapeLibrary.h"
#include "shapes/ShapePropertyForm.h"
#include "controls/qzTextDialogs.h"
#include "windows/qzCommonDialogs.h"

#include <cstring>
#include <ostream>
#include <vector>

QZ_IMPLEMENT_DYNAMIC_CLASS(vkArcDefinition, vkObjectDefinition)
QZ_IMPLEMENT_ABSTRACT_CLASS(vkArcImage, qzObject)

vkArcCardLinks ArcCardLinks;

// The result is a string literal, so callers must not free it. ChooseEnd shows it to the user and
// AddArcAnnotation puts it in the event text, so both need one of the three real ends: any other
// value gives null.
const char* ArcEndName(int end)
{
    switch (end) {
    case vkARC_START:
        return "Start";
    case vkARC_END:
        return "End";
    case vkARC_MIDDLE:
        return "Middle";
    default:
        return nullptr;
    }
}

namespace {

// Null equals nothing here, not even another null. A search for a null name therefore finds no
// match, and an annotation without a name is never found by name.
Bool Same(const char* a, const char* b) { return a && b && strcmp(a, b) == 0; }

// The arrowheads of a symbol that is a line; null for any other shape or none.
qzList* SymbolArrows(CanvasObject* symbol)
{
    // The kind test must come before the cast below. Callers also use a non-null result as proof
    // that the symbol may be cast to LineObject.
    if (!symbol || !symbol->IsKindOf(QZ_CLASSINFO(LineObject)))
        return nullptr;
    // This is the symbol's own list and not a copy, so callers copy an arrowhead before changing
    // it or putting it on another line.
    return &((LineObject*)symbol)->GetArrows();
}

}  // namespace

// ---- vkArcImageAnnotation ----

vkArcImageAnnotation::vkArcImageAnnotation() : position(0), mandatory(0), name(nullptr), logicalName(nullptr) {}

vkArcImageAnnotation::~vkArcImageAnnotation()
{
    // Both strings belong to the annotation and are freed with delete[], so the fields may only
    // hold null or an array of their own.
    delete[] name;
    delete[] logicalName;
}

void vkArcImageAnnotation::SetName(const char* text) { ReplaceDefinitionString(&name, text); }
void vkArcImageAnnotation::SetLogicalName(const char* text) { ReplaceDefinitionString(&logicalName, text); }

// ---- vkArcImage ----

vkArcImage::vkArcImage(vkArcDefinition* owner)
    : arcDefinition(owner), name(qzCopyString("Default")), startLibrary(nullptr), startSymbol(nullptr),
      startColour(qzCopyString("BLACK")), endLibrary(nullptr), endSymbol(nullptr), endColour(qzCopyString("BLACK")),
      middleLibrary(nullptr), middleSymbol(nullptr), middleColour(qzCopyString("BLACK")),
      lineStyle(qzCopyString("Solid")), lineColour(qzCopyString("BLACK")), lineWidth(1), spline(0),
      useSplineIfReflexive(0), annotationsDivisible(0), displayOnPalette(1)
{
}

vkArcImage::~vkArcImage()
{
    // The table holds the addresses of all twelve string fields. A new string field must be added
    // here or it leaks. The owning definition is not freed, since arcDefinition is only a pointer
    // back to it.
    char** strings[] = {&name,          &startLibrary, &startSymbol,  &startColour, &endLibrary,
                        &endSymbol,     &endColour,    &middleLibrary, &middleSymbol, &middleColour,
                        &lineStyle,     &lineColour};
    for (char** field : strings)
        delete[] *field;
    DeleteAllAnnotations();
}

void vkArcImage::SetName(const char* text) { ReplaceDefinitionString(&name, text); }
void vkArcImage::SetStartLibrary(const char* text) { ReplaceDefinitionString(&startLibrary, text); }
void vkArcImage::SetStartSymbol(const char* text) { ReplaceDefinitionString(&startSymbol, text); }
void vkArcImage::SetStartColour(const char* text) { ReplaceDefinitionString(&startColour, text); }
void vkArcImage::SetEndLibrary(const char* text) { ReplaceDefinitionString(&endLibrary, text); }
void vkArcImage::SetEndSymbol(const char* text) { ReplaceDefinitionString(&endSymbol, text); }
void vkArcImage::SetEndColour(const char* text) { ReplaceDefinitionString(&endColour, text); }
void vkArcImage::SetMiddleLibrary(const char* text) { ReplaceDefinitionString(&middleLibrary, text); }
void vkArcImage::SetMiddleSymbol(const char* text) { ReplaceDefinitionString(&middleSymbol, text); }
void vkArcImage::SetMiddleColour(const char* text) { ReplaceDefinitionString(&middleColour, text); }
void vkArcImage::SetLineStyle(const char* text) { ReplaceDefinitionString(&lineStyle, text); }
void vkArcImage::SetLineColour(const char* text) { ReplaceDefinitionString(&lineColour, text); }

// Maps an end to its library field. Together with GetEndSymbolName it lets the rest of the code
// loop over ends instead of naming the fields; a value that is not a single real end gives null.
const char* vkArcImage::GetEndLibraryName(int end) const
{
    return end == vkARC_START ? startLibrary : end == vkARC_END ? endLibrary : end == vkARC_MIDDLE ? middleLibrary : nullptr;
}

const char* vkArcImage::GetEndSymbolName(int end) const
{
    return end == vkARC_START ? startSymbol : end == vkARC_END ? endSymbol : end == vkARC_MIDDLE ? middleSymbol : nullptr;
}

// The symbol is looked up again on each call and not kept, so a changed library or symbol name
// takes effect at the next call.
CanvasObject* vkArcImage::GetEndSymbolShape(int end) const
{
    return FindSymbolShape(GetEndLibraryName(end), GetEndSymbolName(end));
}

// Returns the arrowhead inside the library symbol itself, not one on a diagram line.
// AddArcAnnotation makes a copy of it before placing it.
ArrowHead* vkArcImage::FindAnnotationArrow(int end, const char* arrowName) const
{
    if (end == vkARC_ANY_END) {
        // The end is tried before the start and the middle, so a name present at several ends
        // resolves to the arrowhead of the end symbol. Each inner call gets one real end, so the
        // recursion goes one level deep.
        for (int each : {vkARC_END, vkARC_START, vkARC_MIDDLE})
            if (ArrowHead* arrow = FindAnnotationArrow(each, arrowName))
                return arrow;
        return nullptr;
    }
    CanvasObject* symbol = GetEndSymbolShape(end);
    // SymbolArrows is tested first because it is null unless the symbol is a LineObject, which
    // makes the cast valid.
    return SymbolArrows(symbol) && arrowName ? ((LineObject*)symbol)->FindArrowHead(-1, arrowName) : nullptr;
}

// Matches the arrowhead's own name; FindAnnotationByLogicalName matches the name given to it for
// display or scripts to use. With vkARC_ANY_END the first match in list order wins, whichever end
// it is for.
vkArcImageAnnotation* vkArcImage::FindAnnotation(int end, const char* arrowName) const
{
    for (qzNode* node = annotations.First(); node; node = node->Next()) {
        vkArcImageAnnotation* annotation = (vkArcImageAnnotation*)node->Data();
        if ((end == vkARC_ANY_END || annotation->position == end) && Same(annotation->name, arrowName))
            return annotation;
    }
    return nullptr;
}

vkArcImageAnnotation* vkArcImage::FindAnnotationByLogicalName(int end, const char* logical) const
{
    for (qzNode* node = annotations.First(); node; node = node->Next()) {
        vkArcImageAnnotation* annotation = (vkArcImageAnnotation*)node->Data();
        if ((end == vkARC_ANY_END || annotation->position == end) && Same(annotation->logicalName, logical))
            return annotation;
    }
    return nullptr;
}

// Null means either that there is no such annotation or that it has no logical name. Callers that
// format the result must replace null first, as AddArcAnnotation does.
const char* vkArcImage::GetAnnotationLogicalName(int end, const char* arrowName) const
{
    vkArcImageAnnotation* annotation = FindAnnotation(end, arrowName);
    return annotation ? annotation->logicalName : nullptr;
}

void vkArcImage::DeleteAllAnnotations()
{
    // Taking the first node afresh each time avoids stepping on from a node that has just been
    // deleted. The annotation is freed before its node because the node holds the pointer to it.
    while (qzNode* node = annotations.First()) {
        delete (vkArcImageAnnotation*)node->Data();
        annotations.DeleteNode(node);
    }
}

// Replaces the annotations of an end with one for each arrowhead of its current symbol. Logical
// names and mandatory flags set earlier for that end are lost: each new entry takes the
// arrowhead's name as its logical name and is not mandatory.
void vkArcImage::RebuildAnnotations(int end)
{
    if (end == vkARC_ANY_END) {
        RebuildAnnotations(vkARC_START);
        RebuildAnnotations(vkARC_MIDDLE);
        RebuildAnnotations(vkARC_END);
        return;
    }
    qzNode* node = annotations.First();
    while (node) {
        // The next node is fetched before this one may be deleted, since the loop could not step
        // on from a deleted node.
        qzNode* next = node->Next();
        vkArcImageAnnotation* annotation = (vkArcImageAnnotation*)node->Data();
        if (annotation->position == end) {
            delete annotation;
            annotations.DeleteNode(node);
        }
        node = next;
    }
    // The old entries are already gone at this point, so an end whose symbol is missing or is not
    // a line finishes with no annotations.
    qzList* arrows = SymbolArrows(GetEndSymbolShape(end));
    if (!arrows)
        return;
    for (qzNode* arrowNode = arrows->First(); arrowNode; arrowNode = arrowNode->Next()) {
        ArrowHead* arrow = (ArrowHead*)arrowNode->Data();
        vkArcImageAnnotation* annotation = new vkArcImageAnnotation;
        annotation->SetPosition(end);
        annotation->SetName(arrow->GetName());
        annotation->SetLogicalName(arrow->GetName());
        AddAnnotation(annotation);
    }
}

// ---- vkArcDefinition ----

vkArcDefinition::vkArcDefinition(vkDiagramDefinition* owner)
    : vkObjectDefinition(owner), segmentable(1), width(1), arrowType(qzCopyString("End")),
      lineStyle(qzCopyString("Solid")), junctionLibrary(nullptr), junctionSymbol(nullptr), junctionUseTwoWay(0),
      junctionWidth(20.0), junctionHeight(20.0), junctionAttachmentInput(0), junctionAttachmentOne(0),
      junctionAttachmentTwo1(0), junctionAttachmentTwo2(0), junctionAttachmentThree(0), junctionAutoDogleg(1)
{
    // ReadAttributes passes the colour on to the image it builds for a clause without arc_image
    // attributes, so black is what that image gets unless the colour has been replaced by then.
    SetImageType("Line");
    SetColour("BLACK");
}

// The definition owns its arc images, and each image frees its own strings and annotations in
// turn. A pointer obtained from FindArcImage is not valid after this.
vkArcDefinition::~vkArcDefinition()
{
    delete[] arrowType;
    delete[] lineStyle;
    delete[] junctionLibrary;
    delete[] junctionSymbol;
    while (qzNode* node = arcImages.First()) {
        delete (vkArcImage*)node->Data();
        arcImages.DeleteNode(node);
    }
}

void vkArcDefinition::SetArrowType(const char* text) { ReplaceDefinitionString(&arrowType, text); }
void vkArcDefinition::SetLineStyle(const char* text) { ReplaceDefinitionString(&lineStyle, text); }
void vkArcDefinition::SetJunctionLibrary(const char* text) { ReplaceDefinitionString(&junctionLibrary, text); }
void vkArcDefinition::SetJunctionSymbol(const char* text) { ReplaceDefinitionString(&junctionSymbol, text); }

// An unknown or null name falls back to the first image, so a non-null result does not prove that
// the name exists. Null comes back only when the definition has no images.
vkArcImage* vkArcDefinition::FindArcImage(const char* imageName) const
{
    for (qzNode* node = arcImages.First(); node; node = node->Next()) {
        vkArcImage* image = (vkArcImage*)node->Data();
        if (Same(image->name, imageName))
            return image;
    }
    return arcImages.First() ? (vkArcImage*)arcImages.First()->Data() : nullptr;
}

// ---- Connecting and drawing arcs ----

Bool vkArcDefinition::CanConnect(const char* sourceType, const char* targetType) const
{
    // The two lists are read as pairs, item by item, and "*" matches any type. With from = [A, *]
    // and to = [B, C], A to B matches the first pair and X to C the second, but X to B matches
    // neither. Items beyond the shorter list are ignored, and an empty list allows no connection.
    qzNode* from = canConnectFrom.First();
    qzNode* to = canConnectTo.First();
    for (; from && to; from = from->Next(), to = to->Next()) {
        const char* fromName = qzStringList::StringAt(from);
        const char* toName = qzStringList::StringAt(to);
        if ((Same(fromName, "*") || Same(fromName, sourceType)) && (Same(toName, "*") || Same(toName, targetType)))
            return TRUE;
    }
    return FALSE;
}

LineObject* vkArcDefinition::CreateLineShape(const char* imageName, Bool apply, const PrologTerm* toRead)
{
    vkArcImage* image = FindArcImage(imageName);
    if (!image)
        return nullptr;
    // Only the presence of toRead matters here: it picks the kind of line to create, and its
    // contents are not read.
    LineObject* line = toRead ? vkSymbolLibrary::CreateLineToRead() : MakeSampleLine();
    line->SetSpline(image->spline);
    // Without apply the line gets only the spline setting; pen, brush, arrowheads and region
    // formats stay as the line was created.
    if (apply)
        ApplyArcImage(image, line);
    return line;
}

namespace {

// Copies of the arrowheads at the end of an end symbol's line, appended to the line at the
// position, in the symbol's order or reversed; the line's old ones at the position go first.
void CopySymbolArrows(LineObject* line, CanvasObject* symbol, int position, Bool reversed)
{
    // Clearing comes before the symbol is examined, so an end whose symbol is missing or is not a
    // line loses its arrowheads instead of keeping those of an earlier image.
    line->ClearArrowsAtPosition(position);
    qzList* arrows = SymbolArrows(symbol);
    if (!arrows)
        return;
    for (qzNode* node = reversed ? arrows->Last() : arrows->First(); node;
         node = reversed ? node->Previous() : node->Next()) {
        ArrowHead* arrow = (ArrowHead*)node->Data();
        // The library symbol is itself a line, and only the arrowheads at its end position serve
        // as the pattern. The copies are then moved to the wanted position on the target line.
        if (arrow->GetPosition() != ARROW_POSITION_END)
            continue;
        ArrowHead* copy = new ArrowHead(*arrow);
        copy->SetPosition(position);
        line->GetArrows().Append(copy);
    }
}

}  // namespace

// Can be applied again to a line that already has an image, because the arrowheads at each end are
// cleared before the new ones are copied. Arrowheads added through AddArcAnnotation at those ends
// are cleared too.
void vkArcDefinition::ApplyArcImage(vkArcImage* image, LineObject* line)
{
    int style = PenStyleFromName(image->lineStyle);
    qzPen* pen = image->lineColour ? GlobalPenList->FindOrCreatePen(image->lineColour, image->lineWidth, style) : nullptr;
    qzBrush* brush = image->lineColour ? GlobalBrushList->FindOrCreateBrush(image->lineColour, qzSOLID) : nullptr;
    // The stock black pen and brush stand in when the image has no line colour or the lists return
    // nothing, so the line is always given a pen and a brush.
    line->SetPen(pen ? pen : StockBlackPen);
    line->SetBrush(brush ? brush : StockBlackBrush);
    // The end keeps the symbol's order while the start and middle are reversed. A symbol with end
    // arrowheads a, b, c appends a, b, c at the end but c, b, a at the start.
    CopySymbolArrows(line, image->GetEndSymbolShape(vkARC_END), vkARC_END, FALSE);
    CopySymbolArrows(line, image->GetEndSymbolShape(vkARC_START), vkARC_START, TRUE);
    CopySymbolArrows(line, image->GetEndSymbolShape(vkARC_MIDDLE), vkARC_MIDDLE, TRUE);
    for (qzNode* node = regions.First(); node; node = node->Next()) {
        vkRegionDefinition* region = (vkRegionDefinition*)node->Data();
        int regionId = 0;
        // FindRegion returns the object that holds the named region and sets regionId to its
        // number within that object. Both are needed for the calls below; regions the line does
        // not have are skipped.
        CanvasObject* holder = region->name ? line->FindRegion(region->name, &regionId) : nullptr;
        if (!holder)
            continue;
        holder->SetFont(region->font ? region->font : NormalFont, regionId);
        holder->SetTextColour(region->textColour ? region->textColour : "BLACK", regionId);
        holder->SetFormatMode(region->formatMode, regionId);
    }
}

// Copies only width and colour from the line back to the image; style, symbols and spline are
// untouched. A line without a pen gives width 1. If the pen's colour has no name in the database,
// the image keeps its previous colour, since colours are stored by name.
void vkArcDefinition::ReadArcImageFromLine(vkArcImage* image, LineObject* line)
{
    qzPen* pen = line->GetPen();
    image->SetLineWidth(pen ? pen->GetWidth() : 1);
    if (pen && GlobalColourDatabase)
        if (const char* name = GlobalColourDatabase->FindName(pen->GetColour()))
            image->SetLineColour(name);
}

// ---- Junctions ----

CanvasObject* vkArcDefinition::CreateJunctionImage(vkCard* card, CanvasObject* shape)
{
    // The symbol is needed even when the caller supplies a shape, so without one the call returns
    // null and leaves that shape unchanged.
    CanvasObject* symbol = FindSymbolShape(junctionLibrary, junctionSymbol);
    if (!symbol)
        return nullptr;
    // Only a shape made here gets a size, and an id if there is a card. A shape passed in keeps
    // its own size and id.
    if (!shape) {
        shape = symbol->CreateNewCopy(nullptr);
        if (card)
            shape->SetId(qzNewId());
        shape->SetSize((float)junctionWidth, (float)junctionHeight, TRUE);
    }
    // A record already attached to the shape is reused and pointed at the new card, which avoids
    // leaving a second record behind.
    vkImageRecord* record = (vkImageRecord*)shape->GetClientData();
    if (!record) {
        record = new vkImageRecord(vkIMAGE_JUNCTION, shape, nullptr);
        shape->SetClientData(record);
    }
    record->kind = vkIMAGE_JUNCTION;
    record->card = card;
    record->mode = vkIMAGE_MODE_CARD;
    // Without a card the shape is only a picture: it gets a record but no diagram item and no
    // entry in the index.
    if (!card)
        return shape;
    // The item must have its card and id and be in the record before the hook runs, so that the
    // hook sees a complete item. If no item can be created, the shape is still registered below.
    if (vkItem* item = (vkItem*)CreateItemByTypeName("Diagram item")) {
        item->card = card;
        item->SetId(qzNewId());
        record->item = item;
        card->AddItem(item);
        if (ArcCardLinks.setItemImage)
            ArcCardLinks.setItemImage(item, shape);
    }
    // The hook takes over registration when it is set. Otherwise the shape is entered in the index
    // directly under the card's id and its own id.
    if (ArcCardLinks.registerNodeImage)
        ArcCardLinks.registerNodeImage(card, shape);
    else
        AddIndexObject((int32_t)card->GetId(), (int32_t)shape->GetId(), shape, vkKIND_NODE_IMAGE);
    return shape;
}

void vkArcDefinition::RefreshJunctionImage(CanvasObject* junction)
{
    // The name goes into %s formats below, where a null pointer must not be passed.
    const char* type = typeName ? typeName : "";
    vkSymbolLookupFailure failure;
    CanvasObject* symbol = LookUpSymbolShape(junctionLibrary, junctionSymbol, &failure);
    // Each failure reports its own message and returns, so the code after the switch runs with a
    // symbol that was found.
    switch (failure) {
    case vkSYMBOL_FOUND:
        break;
    case vkSYMBOL_NO_LIBRARY_NAME:
        ReportError(qzString("Junction library name missing from arc type definition %s", type));
        return;
    case vkSYMBOL_NO_SYMBOL_NAME:
        ReportError(qzString("Junction symbol name missing from arc type definition %s", type));
        return;
    case vkSYMBOL_NO_LIBRARIAN:
        ReportError("No symbol librarian!");
        return;
    case vkSYMBOL_LIBRARY_NOT_FOUND:
        ReportError(qzString("Library %s not found for junction, arc type definition %s", junctionLibrary, type));
        return;
    case vkSYMBOL_NOT_FOUND:
        ReportError(qzString("Symbol %s not found for junction, arc type definition %s", junctionSymbol, type));
        return;
    }
    if (!symbol->IsKindOf(QZ_CLASSINFO(DrawnObject))) {
        ReportError(qzString("Symbol %s not the right kind of symbol (metafile) for junction type definition %s",
                             junctionSymbol, type));
        return;
    }
    // Both shapes must be DrawnObject for the picture to be copied. A null junction or one of
    // another kind is left alone without a message, because only problems with the symbol are
    // reported.
    if (junction && junction->IsKindOf(QZ_CLASSINFO(DrawnObject)))
        CopyDrawnPicture((DrawnObject*)symbol, (DrawnObject*)junction);
}

// ---- Arc annotations ----

namespace {

// The card whose diagram type hears of a line's annotations, or null when its events are off.
vkCard* AnnotationEventCard(LineObject* line)
{
    vkImageRecord* record = GetImageRecord(line);
    vkCard* card = record ? record->GetCard() : nullptr;
    if (card && ArcCardLinks.annotationEventsSuppressed && ArcCardLinks.annotationEventsSuppressed(card))
        return nullptr;
    return card;
}

Bool IsMandatory(vkArcImage* image, int end, const char* name)
{
    // An arrowhead with no annotation entry counts as not mandatory.
    vkArcImageAnnotation* properties = image->FindAnnotation(end, name);
    return properties && properties->IsMandatory();
}

// The end among the candidates: the only one, or the user's choice; -1 when there is none or the
// user cancels.
int ChooseEnd(const std::vector<int>& candidates, const char* question, const char* name, qzWindow* parent)
{
    if (candidates.empty())
        return -1;
    // A single candidate is taken without asking the user.
    if (candidates.size() == 1)
        return candidates[0];
    // The names are added in candidate order, so the index returned by the dialog is also the
    // index into candidates. With candidates {start, end}, choosing "End" gives index 1 and so
    // vkARC_END. The pointers refer to string literals and are not freed.
    std::vector<char*> names;
    for (int end : candidates)
        names.push_back((char*)ArcEndName(end));
    qzString message(question, name);
    int chosen = qzGetSingleChoiceIndex(message, "Choice", (int)names.size(), names.data(), parent, -1, -1, TRUE,
                                        200, 150);
    return chosen >= 0 ? candidates[(size_t)chosen] : -1;
}

// This order is also the order in which the user sees the ends in the choice dialog.
const int annotationEnds[] = {vkARC_START, vkARC_MIDDLE, vkARC_END};

}  // namespace

// Tells whether the image offers this arrowhead at the end, not whether the line already carries
// it; the line is not looked at.
Bool vkArcDefinition::HasAnnotationSymbol(LineObject*, const char* name, const char* imageName, int end)
{
    vkArcImage* image = FindArcImage(imageName);
    return image && image->FindAnnotationArrow(end, name);
}

ArrowHead* vkArcDefinition::AddArcAnnotation(LineObject* line, const char* name, const char* imageName, int end,
                                             Bool byLogicalName, qzWindow* parent)
{
    vkArcImage* image = FindArcImage(imageName);
    if (!image || !line || !name)
        return nullptr;
    // A logical name is translated to the arrowhead's own name, since symbols and lines are
    // searched by that. If no annotation matches, the given name is used unchanged.
    if (byLogicalName)
        if (vkArcImageAnnotation* properties = image->FindAnnotationByLogicalName(end, name))
            if (properties->GetName())
                name = properties->GetName();
    // An end qualifies if its symbol has the arrowhead and it is not mandatory there. If "Tip" is
    // in the start and middle symbols but mandatory in the middle, only the start remains and no
    // question is asked. Whether the line already has it is tested only once the end is settled.
    if (end == vkARC_ANY_END) {
        std::vector<int> candidates;
        for (int each : annotationEnds)
            if (image->FindAnnotationArrow(each, name) && !IsMandatory(image, each, name))
                candidates.push_back(each);
        end = ChooseEnd(candidates, "At which end should %s be placed?", name, parent);
        if (end < 0)
            return nullptr;
    }
    ArrowHead* arrow = image->FindAnnotationArrow(end, name);
    // A line holds a given arrowhead at most once per end as far as this method adds them, so a
    // repeated request returns null.
    if (!arrow || line->FindArrowHead(end, name))
        return nullptr;
    ArrowHead* copy = new ArrowHead(*arrow);
    copy->SetPosition(end);
    // The line keeps the order of the symbol's arrowheads.
    if (!line->AddArrowOrdered(copy, *SymbolArrows(image->GetEndSymbolShape(end)), end)) {
        delete copy;
        return nullptr;
    }
    if (vkCard* card = AnnotationEventCard(line)) {
        const char* logical = image->GetAnnotationLogicalName(end, name);
        long copyId = copy->GetId();
        // The event is sent after the arrowhead is on the line, so a handler can find it by the id
        // it receives. A veto therefore has to undo the addition, and the caller gets null.
        if (DiagramEventVetoed(card, "AddArcAnnotation", "%ld %ld %ld \"%s\" \"%s\"", card->GetId(), line->GetId(),
                               copyId, (const char*)QuoteScriptText(logical ? logical : ""), ArcEndName(end))) {
            line->DeleteArrowHeadById(copyId);
            return nullptr;
        }
    }
    return copy;
}

// Returns 1 only if an arrowhead was really removed. Cancelling the choice, a mandatory arrowhead,
// a missing one and a veto all give 0.
int vkArcDefinition::DeleteArcAnnotation(LineObject* line, const char* name, const char* imageName, int end,
                                         qzWindow* parent)
{
    vkArcImage* image = FindArcImage(imageName);
    if (!image || !line || !name)
        return 0;
    // Unlike adding, the candidates come from what the line carries now, not from what the image's
    // symbols offer.
    if (end == vkARC_ANY_END) {
        std::vector<int> candidates;
        for (int each : annotationEnds)
            if (line->FindArrowHead(each, name) && !IsMandatory(image, each, name))
                candidates.push_back(each);
        end = ChooseEnd(candidates, "From which end should %s be deleted?", name, parent);
        if (end < 0)
            return 0;
    } else if (IsMandatory(image, end, name)) {
        return 0;
    }
    ArrowHead* arrow = line->FindArrowHead(end, name);
    if (!arrow)
        return 0;
    // The event is sent before deletion, the reverse of adding, so a veto needs nothing undone.
    long arrowId = arrow->GetId();
    if (vkCard* card = AnnotationEventCard(line))
        if (DiagramEventVetoed(card, "DeleteArcAnnotation", "%ld %ld %ld", card->GetId(), line->GetId(), arrowId))
            return 0;
    // The handler may have changed the line: the arrowhead goes by its id.
    return line->DeleteArrowHeadById(arrowId) ? 1 : 0;
}

// Only canConnectTo is counted because CanConnect needs an item from it for every pair, so an
// empty list rules out all arcs. TRUE means the editor may go on, either without a question or
// because the user did not answer No.
Bool vkArcDefinition::ConfirmConstraints(qzWindow* editor)
{
    if (canConnectTo.Number() > 0)
        return TRUE;
    return qzMessageBox("You added no constraints, so no arcs can be created.\nContinue?", "Warning", qzYES_NO,
                        editor) != qzNO;
}

namespace {

// An "arc_image%d" list of 17 elements, missing strings written empty.
PrologTerm* ArcImageTerm(const vkArcImage* image)
{
    PrologTerm* list = new PrologTerm(PrologList, nullptr);
    // The order is part of the stored format and must match the setters in ArcImageFromTerm. Line
    // colour is element 10 and line style element 11, followed by the five numbers at 12 to 16.
    const char* strings[] = {image->name,          image->startLibrary,  image->startSymbol, image->startColour,
                             image->endLibrary,    image->endSymbol,     image->endColour,   image->middleLibrary,
                             image->middleSymbol,  image->middleColour,  image->lineColour,  image->lineStyle};
    for (const char* text : strings)
        list->Append(StringTerm(text));
    list->Append(new PrologTerm(image->lineWidth));
    list->Append(new PrologTerm(image->spline));
    list->Append(new PrologTerm(image->annotationsDivisible));
    list->Append(new PrologTerm(image->useSplineIfReflexive));
    list->Append(new PrologTerm(image->displayOnPalette));
    return list;
}

// A string element 0 to 9: an empty string reads as none.
const char* NamedElement(const PrologTerm* list, int index)
{
    // The writer stores a missing string as an empty one, so turning empty back into null restores
    // the field as it was before writing.
    const char* text = TermText(list->Nth(index));
    return text && *text ? text : nullptr;
}

vkArcImage* ArcImageFromTerm(vkArcDefinition* owner, const PrologTerm* value)
{
    // The constructor fills in "Default", "BLACK" and "Solid", which must not pass for stored
    // values, so all strings are cleared below. The numeric fields keep the constructor's values
    // until they are read.
    vkArcImage* image = new vkArcImage(owner);
    void (vkArcImage::*setters[])(const char*) = {
        &vkArcImage::SetName,          &vkArcImage::SetStartLibrary, &vkArcImage::SetStartSymbol,
        &vkArcImage::SetStartColour,   &vkArcImage::SetEndLibrary,   &vkArcImage::SetEndSymbol,
        &vkArcImage::SetEndColour,     &vkArcImage::SetMiddleLibrary, &vkArcImage::SetMiddleSymbol,
        &vkArcImage::SetMiddleColour,  &vkArcImage::SetLineColour,   &vkArcImage::SetLineStyle};
    // A missing element leaves the field without a value.
    for (auto set : setters)
        (image->*set)(nullptr);
    // A value that is not a list still yields an image, one with no strings. ReadAttributes adds
    // it like any other, so the numbering of the images that follow is kept.
    if (!value || value->Type() != PrologList)
        return image;
    int count = value->Number();
    for (int i = 0; i < 7; i++)
        (image->*setters[i])(NamedElement(value, i));
    // The three middle fields are read together or not at all. A list of 9 elements leaves all
    // three null, even though elements 7 and 8 are there.
    if (count >= 10)
        for (int i = 7; i < 10; i++)
            (image->*setters[i])(NamedElement(value, i));
    // Line colour and style are kept as they stand, an empty string included.
    image->SetLineColour(TermText(value->Nth(10)));
    image->SetLineStyle(TermText(value->Nth(11)));
    // These indexes follow the order in ArcImageTerm, where annotationsDivisible comes before
    // useSplineIfReflexive, the other way round from the constructor.
    TermInteger(value->Nth(12), image->lineWidth);
    TermInteger(value->Nth(13), image->spline);
    TermInteger(value->Nth(14), image->annotationsDivisible);
    TermInteger(value->Nth(15), image->useSplineIfReflexive);
    TermInteger(value->Nth(16), image->displayOnPalette);
    return image;
}

// The "annotation_properties%d" value of an image: one [name, logical name, position, mandatory]
// list per annotation, written only while the end's symbol still has the arrowhead (or cannot be
// found to tell).
PrologTerm* AnnotationsTerm(const vkArcImage* image)
{
    PrologTerm* list = new PrologTerm(PrologList, nullptr);
    for (qzNode* node = image->annotations.First(); node; node = node->Next()) {
        vkArcImageAnnotation* annotation = (vkArcImageAnnotation*)node->Data();
        CanvasObject* symbol = image->GetEndSymbolShape(annotation->position);
        // An entry is dropped only when the symbol is found and lacks the arrowhead. If the
        // library is not loaded, the symbol cannot be found, and keeping the entry saves its
        // logical name and mandatory flag from being lost on writing.
        if (symbol) {
            qzList* arrows = SymbolArrows(symbol);
            if (!arrows || !((LineObject*)symbol)->FindArrowHead(1, annotation->name))
                continue;
        }
        PrologTerm* entry = new PrologTerm(PrologList, nullptr);
        entry->Append(StringTerm(annotation->name));
        entry->Append(StringTerm(annotation->logicalName));
        entry->Append(new PrologTerm(annotation->position));
        entry->Append(new PrologTerm(annotation->mandatory));
        list->Append(entry);
    }
    return list;
}

void ReadAnnotations(vkArcImage* image, const PrologTerm* value)
{
    if (value->Type() != PrologList)
        return;
    for (PrologTerm* entry = value->GetFirst(); entry; entry = entry->GetNext()) {
        if (entry->Type() != PrologList)
            continue;
        int position = vkARC_END;
        int mandatory = 0;
        // A name that is not a text reads as the writer writes it, the empty string: an entry
        // that would repeat another once written is skipped here already.
        const char* arrowName = TermText(entry->Nth(0));
        if (!arrowName)
            arrowName = "";
        TermInteger(entry->Nth(2), position);
        TermInteger(entry->Nth(3), mandatory);
        // Position and name together identify an annotation, and the first entry wins. Two entries
        // for "Tip" at the same end keep the first one's logical name and flag, while "Tip" at
        // another end is added separately.
        if (image->FindAnnotation(position, arrowName))
            continue;
        vkArcImageAnnotation* annotation = new vkArcImageAnnotation;
        annotation->SetName(arrowName);
        annotation->SetLogicalName(TermText(entry->Nth(1)));
        annotation->SetPosition(position);
        annotation->SetMandatory(mandatory);
        image->AddAnnotation(annotation);
    }
}

}  // namespace

// The base attributes go first and the clause is written out last, once everything has been added.
// The single arrow type, line style and width are not written, since each arc_image carries its
// own values.
void vkArcDefinition::WriteAttributes(PrologTerm* clause, std::ostream& stream)
{
    vkObjectDefinition::WriteAttributes(clause, stream);
    clause->AddAttributeValue("segmentable", segmentable);
    clause->AddAttributeValueStringList("can_connect_to", &canConnectTo);
    // CanConnect needs both lists, so a clause without can_connect_from gives pairs only if that
    // list is filled some other way.
    if (canConnectFrom.Number() > 0)
        clause->AddAttributeValueStringList("can_connect_from", &canConnectFrom);
    clause->AddAttributeValueString("junction_symbol", junctionSymbol);
    clause->AddAttributeValueString("junction_library", junctionLibrary);
    clause->AddAttributeValue("junction_use_two_way", junctionUseTwoWay);
    clause->AddAttributeValue("junction_attachment_input", junctionAttachmentInput);
    clause->AddAttributeValue("junction_attachment_one", junctionAttachmentOne);
    clause->AddAttributeValue("junction_attachment_two1", junctionAttachmentTwo1);
    clause->AddAttributeValue("junction_attachment_two2", junctionAttachmentTwo2);
    clause->AddAttributeValue("junction_attachment_three", junctionAttachmentThree);
    clause->AddAttributeValue("junction_auto_dogleg", junctionAutoDogleg);
    clause->AddAttributeValue("junction_width", junctionWidth);
    clause->AddAttributeValue("junction_height", junctionHeight);
    // Numbers start at 1 and have no gaps, which ReadAttributes relies on. The annotation list
    // shares the number of its image.
    int number = 1;
    for (qzNode* node = arcImages.First(); node; node = node->Next(), number++) {
        vkArcImage* image = (vkArcImage*)node->Data();
        clause->AddAttributeValue(qzString("arc_image%d", number), ArcImageTerm(image));
        clause->AddAttributeValue(qzString("annotation_properties%d", number), AnnotationsTerm(image));
    }
    clause->WriteClause(stream);
}

void vkArcDefinition::ReadAttributes(PrologTerm* clause)
{
    vkObjectDefinition::ReadAttributes(clause);
    // These three values are used only by the single-image form below, so they must be read before
    // it.
    clause->GetAttributeValue("arrow_type", arrowType);
    clause->GetAttributeValue("line_style", lineStyle);
    clause->GetAttributeValue("width", width);
    clause->GetAttributeValue("segmentable", segmentable);
    clause->GetAttributeValueStringList("can_connect_to", &canConnectTo);
    clause->GetAttributeValueStringList("can_connect_from", &canConnectFrom);
    clause->GetAttributeValue("junction_symbol", junctionSymbol);
    clause->GetAttributeValue("junction_library", junctionLibrary);
    clause->GetAttributeValue("junction_use_two_way", junctionUseTwoWay);
    clause->GetAttributeValue("junction_attachment_input", junctionAttachmentInput);
    clause->GetAttributeValue("junction_attachment_one", junctionAttachmentOne);
    clause->GetAttributeValue("junction_attachment_two1", junctionAttachmentTwo1);
    clause->GetAttributeValue("junction_attachment_two2", junctionAttachmentTwo2);
    clause->GetAttributeValue("junction_attachment_three", junctionAttachmentThree);
    clause->GetAttributeValue("junction_auto_dogleg", junctionAutoDogleg);
    clause->GetAttributeValue("junction_width", junctionWidth);
    clause->GetAttributeValue("junction_height", junctionHeight);

    int number = 1;
    // Reading stops at the first missing number: with arc_image1 and arc_image3 present, only the
    // first is read.
    while (PrologTerm* value = clause->AttributeValue(qzString("arc_image%d", number))) {
        vkArcImage* image = ArcImageFromTerm(this, value);
        AddArcImage(image);
        PrologTerm* properties = clause->AttributeValue(qzString("annotation_properties%d", number));
        // If the attribute is present it decides the annotations, even when it yields none. Only
        // when it is absent are they rebuilt from the symbols, which must wait until the image has
        // its library and symbol names.
        if (properties)
            ReadAnnotations(image, properties);
        else
            image->RebuildAnnotations(vkARC_ANY_END);
        number++;
    }

    // The older single-image form: one image from the arrow type, line style, colour and width.
    if (arcImages.Number() == 0) {
        vkArcImage* image = new vkArcImage(this);
        // "Both" sets start and end alike. "Start" gives only a start symbol, and any value other
        // than the three, or none, gives neither, which the third branch covers with the "No
        // arrowhead" symbol so that the image still names an end symbol.
        Bool start = Same(arrowType, "Start") || Same(arrowType, "Both");
        Bool end = Same(arrowType, "End") || Same(arrowType, "Both");
        if (start) {
            image->SetStartLibrary("Standard");
            image->SetStartSymbol("Normal arrowhead");
        }
        if (end) {
            image->SetEndLibrary("Standard");
            image->SetEndSymbol("Normal arrowhead");
        }
        if (!start && !end) {
            image->SetEndLibrary("Standard");
            image->SetEndSymbol("No arrowhead");
        }
        image->SetLineStyle(lineStyle);
        image->SetLineColour(colour);
        image->SetLineWidth(width);
        AddArcImage(image);
    }
    // An arc's text goes in three regions along its line.
    if (regions.Number() < 3) {
        ClearRegions();
        const char* names[] = {"Start", "Middle", "End"};
        // Only the middle region gets a "%1" format; the start and end regions begin with an empty
        // one. ApplyArcImage later finds the matching regions on a line by the names above.
        const char* formats[] = {"", "%1", ""};
        for (int i = 0; i < 3; i++) {
            vkRegionDefinition* region = new vkRegionDefinition;
            region->SetName(names[i]);
            region->SetFormatString(formats[i]);
            region->formatMode = 7;
            region->font = NormalFont;
            AddRegion(region);
        }
    }
}

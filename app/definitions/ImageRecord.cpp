/*
 * Connects the shapes on a canvas with what they stand for and passes their mouse, move, size and
 * selection events to replaceable handlers. A hook picks a handler table by the record's mode,
 * calls the entry if there is one, and otherwise gives a default answer. The lookups find the
 * record that speaks for a shape by climbing its parents, and a node record finds its card by the
 * same climb. The event functions at the end turn a card into its handler type name and raise a
 * script event under it. The handler tables and object links start out null and are filled from
 * elsewhere.
 */
#include "app/definitions/ImageRecord.h"

#include "app/cards/Card.h"
#include "app/cards/EventHandlers.h"
#include "foundation/qzUtilities.h"
#include "shapes/CompositeObject.h"
#include "shapes/DivisionObject.h"
#include "shapes/LineObject.h"

#include <cstdarg>
#include <cstring>

vkImageRecordHandlers ImageRecordModes[4];
vkDiagramObjectLinks DiagramObjectLinks;

namespace {

CanvasObject* ChildAt(qzNode* node)
{
    return (CanvasObject*)node->Data();
}

// Takes the left-click bit from the shape's descendants.
void ClearLeftClicks(CanvasObject* shape)
{
    for (qzNode* node = shape->GetChildren().First(); node; node = node->Next()) {
        CanvasObject* child = ChildAt(node);
        // Only this one bit is masked out, so right clicks and drags set for the child survive.
        // The shape first passed in keeps its own filter, because the walk starts at its children.
        child->SetSensitivityFilter(child->GetSensitivityFilter() & ~OP_CLICK_LEFT);
        ClearLeftClicks(child);
    }
}

const char* HandlerTypeName(vkCard* card)
{
    // A null card gives a null type name, so the event functions below accept a missing card
    // without reading through it.
    return card ? card->GetHandlerTypeName() : nullptr;
}

}  // namespace

// ---- Records ----

vkImageRecord::vkImageRecord(int imageKind, CanvasObject* imageShape, const char* name)
    : kind(imageKind), item(nullptr), card(nullptr), shape(imageShape), symbol(nullptr),
      imageName(qzSharedText(name)), dropName(nullptr), object(nullptr), mode(vkIMAGE_MODE_CARD),
      topLevelDrag(0)
{
}

// The names are copied as pointers, which works because they are shared texts that no record owns.
// The item and the drag flag start afresh, while the object is taken over without telling it about
// the new shape.
vkImageRecord::vkImageRecord(const vkImageRecord& other, CanvasObject* newShape)
    : qzObject(), kind(other.kind), item(nullptr), card(other.card), shape(newShape), symbol(other.symbol),
      imageName(other.imageName), dropName(other.dropName), object(other.object), mode(other.mode),
      topLevelDrag(0)
{
    if (newShape)
        newShape->SetClientData(this);
}

vkImageRecord::~vkImageRecord()
{
    // The object keeps its own list of images, so it must be told before the record is gone. With
    // no object, no shape or no installed link the step is skipped. The names are shared texts and
    // are not deleted here.
    if (object && shape && DiagramObjectLinks.forgetImage)
        DiagramObjectLinks.forgetImage(object, shape);
}

void vkImageRecord::SetImageName(const char* text)
{
    imageName = qzSharedText(text);
}

void vkImageRecord::SetDropName(const char* text)
{
    dropName = qzSharedText(text);
}

vkCard* vkImageRecord::GetCard()
{
    // Only node records look further. The test against this record ends the search at the top,
    // where GetImageRecord gives back the record itself and would otherwise recurse without end.
    // The card found is stored, so later calls return it without climbing and do not notice a
    // change in the top record.
    if (!card && kind == vkIMAGE_NODE && shape) {
        vkImageRecord* top = GetImageRecord(shape);
        if (top && top != this)
            card = top->GetCard();
    }
    return card;
}

CanvasObject* vkImageRecord::FindImageByName(const char* name)
{
    if (!shape)
        return nullptr;
    // A null name matches nothing, and neither does a record without an image name. The comparison
    // is exact, including case.
    if (name && imageName && strcmp(name, imageName) == 0)
        return shape;
    for (qzNode* node = shape->GetChildren().First(); node; node = node->Next()) {
        vkImageRecord* childRecord = (vkImageRecord*)ChildAt(node)->GetClientData();
        // A child without a record is passed over together with its descendants, since the search
        // goes from record to record.
        if (!childRecord)
            continue;
        if (CanvasObject* found = childRecord->FindImageByName(name))
            return found;
    }
    return nullptr;
}

void vkImageRecord::SetChildrenSelectable(Bool on)
{
    if (!shape)
        return;
    if (!on) {
        ClearLeftClicks(shape);
        return;
    }
    for (qzNode* node = shape->GetChildren().First(); node; node = node->Next()) {
        CanvasObject* child = ChildAt(node);
        child->SetSensitivityFilter(child->GetSensitivityFilter() | OP_CLICK_LEFT);
        // Clicks are to stop at the direct children. If the shape holds A and A holds B, A gains
        // the left-click bit and B loses it. A child's record does the clearing through its own
        // shape; a child without one is cleared directly.
        if (vkImageRecord* childRecord = (vkImageRecord*)child->GetClientData())
            childRecord->SetChildrenSelectable(FALSE);
        else
            ClearLeftClicks(child);
    }
}

// ---- Hooks ----

namespace {

// The handlers of a mode; a mode nobody installed (or no mode) has none.
const vkImageRecordHandlers& ModeHandlers(int mode)
{
    static const vkImageRecordHandlers none;
    // The range check keeps a mode such as 0 or 4 from indexing the table, and such a record acts
    // as if no handler were installed.
    return mode >= 1 && mode <= 3 ? ImageRecordModes[mode] : none;
}

// The handler's answer, or the answer without one.
template <class Handler, class Answer, class... Args>
Answer Ask(Handler handler, Answer otherwise, Args... args)
{
    // The type of the fallback decides the return type, so the handler's answer is converted to
    // it.
    return handler ? handler(args...) : otherwise;
}

}  // namespace

Bool vkImageRecord::OnLeftClick(CanvasObject* target, float x, float y, int keys, int attachment)
{
    // The mode is read at the moment of the event, so changing it on a live record redirects the
    // next hook at once. The click and drag hooks below work the same way.
    return Ask(ModeHandlers(mode).onLeftClick, FALSE, this, target, x, y, keys, attachment);
}

Bool vkImageRecord::OnRightClick(CanvasObject* target, float x, float y, int keys, int attachment)
{
    return Ask(ModeHandlers(mode).onRightClick, FALSE, this, target, x, y, keys, attachment);
}

Bool vkImageRecord::OnBeginDragLeft(CanvasObject* target, float x, float y, int keys, int attachment)
{
    return Ask(ModeHandlers(mode).onBeginDragLeft, FALSE, this, target, x, y, keys, attachment);
}

Bool vkImageRecord::OnDragLeft(CanvasObject* target, Bool draw, float x, float y, int keys, int attachment)
{
    return Ask(ModeHandlers(mode).onDragLeft, FALSE, this, target, draw, x, y, keys, attachment);
}

Bool vkImageRecord::OnEndDragLeft(CanvasObject* target, float x, float y, int keys, int attachment)
{
    return Ask(ModeHandlers(mode).onEndDragLeft, FALSE, this, target, x, y, keys, attachment);
}

Bool vkImageRecord::OnBeginDragRight(CanvasObject* target, float x, float y, int keys, int attachment)
{
    return Ask(ModeHandlers(mode).onBeginDragRight, FALSE, this, target, x, y, keys, attachment);
}

Bool vkImageRecord::OnDragRight(CanvasObject* target, Bool draw, float x, float y, int keys, int attachment)
{
    return Ask(ModeHandlers(mode).onDragRight, FALSE, this, target, draw, x, y, keys, attachment);
}

Bool vkImageRecord::OnEndDragRight(CanvasObject* target, float x, float y, int keys, int attachment)
{
    return Ask(ModeHandlers(mode).onEndDragRight, FALSE, this, target, x, y, keys, attachment);
}

Bool vkImageRecord::OnArcLeftClick(LineObject* line, float x, float y, int keys, int attachment)
{
    return Ask(ModeHandlers(mode).onArcLeftClick, FALSE, this, line, x, y, keys, attachment);
}

Bool vkImageRecord::OnArcRightClick(LineObject* line, float x, float y, int keys, int attachment)
{
    return Ask(ModeHandlers(mode).onArcRightClick, FALSE, this, line, x, y, keys, attachment);
}

int vkImageRecord::OnMovePre(CanvasObject* target, float x, float y, float oldX, float oldY, Bool display)
{
    // The fallback is 1 here, not FALSE as in the click hooks: 0 refuses a move, so shapes in a
    // mode without this handler could not be moved.
    return Ask(ModeHandlers(mode).onMovePre, 1, this, target, x, y, oldX, oldY, display);
}

void vkImageRecord::OnMovePost(CanvasObject* target, float x, float y, float oldX, float oldY, Bool display)
{
    // There is no answer to pass back, so the entry is tested directly and its int result is
    // dropped.
    if (auto handler = ModeHandlers(mode).onMovePost)
        handler(this, target, x, y, oldX, oldY, display);
}

void vkImageRecord::OnEndSize(CanvasObject* target)
{
    if (auto handler = ModeHandlers(mode).onEndSize)
        handler(this, target);
}

void vkImageRecord::OnSelect(CanvasObject* target, Bool selected)
{
    if (auto handler = ModeHandlers(mode).onSelect)
        handler(this, target, selected);
}

// ---- Lookups ----

vkImageRecord* GetImageRecord(CanvasObject* shape)
{
    // Parts of a composite answer through its top shape; a division holds images of its own.
    while (shape) {
        CanvasObject* parent = shape->GetParent();
        // A division is itself a part and climbs to its composite, but an image placed inside the
        // division stops here and answers for itself.
        if (!parent || parent->IsKindOf(QZ_CLASSINFO(DivisionObject)))
            return (vkImageRecord*)shape->GetClientData();
        shape = parent;
    }
    return nullptr;
}

Bool IsNodeImage(CanvasObject* shape)
{
    vkImageRecord* record = shape ? (vkImageRecord*)shape->GetClientData() : nullptr;
    if (!record || record->kind != vkIMAGE_NODE)
        return FALSE;
    // The shape's own record is read, not that of its top shape, so a part inside a plain
    // composite is no node image even if its record has the node kind.
    CanvasObject* parent = shape->GetParent();
    return !parent || parent->IsKindOf(QZ_CLASSINFO(DivisionObject));
}

Bool IsJunctionImage(CanvasObject* shape)
{
    vkImageRecord* record = shape ? (vkImageRecord*)shape->GetClientData() : nullptr;
    return record && record->kind == vkIMAGE_JUNCTION;
}

CanvasObject* GetNodeBodyShape(CanvasObject* shape)
{
    if (!shape || !shape->IsKindOf(QZ_CLASSINFO(CompositeObject)))
        return shape;
    CompositeObject* composite = (CompositeObject*)shape;
    if (composite->GetDivisions().Number() == 0)
        return shape;
    for (qzNode* node = composite->GetChildren().First(); node; node = node->Next()) {
        CanvasObject* child = ChildAt(node);
        // Divisions are also children of the composite, so membership in the division list is what
        // tells them from the symbol. If the children are all divisions, the container itself is
        // returned below.
        if (!composite->GetDivisions().Member(child))
            return child;
    }
    return shape;
}

const char* DiagramObjectTypeName(vkDiagramObject* object)
{
    return object && DiagramObjectLinks.typeName ? DiagramObjectLinks.typeName(object) : nullptr;
}

// ---- Diagram events ----

Bool DiagramEventVetoed(vkCard* card, const char* eventName, const char* argumentFormat, ...)
{
    va_list arguments;
    va_start(arguments, argumentFormat);
    // The raising routine clears the result record first: a handler that stores no answer never
    // inherits an earlier handler's veto.
    Bool raised = RaiseScriptEventV(HandlerTypeName(card), eventName, TRUE, argumentFormat, arguments);
    va_end(arguments);
    // The answer is read only if a handler ran. An event without a handler therefore never counts
    // as a veto.
    return raised && ScriptAnswerIs(0);
}

Bool DiagramEventHandled(vkCard* card, const char* eventName)
{
    return FindEventHandler(HandlerTypeName(card), eventName) != nullptr;
}

Bool RaiseDiagramNotice(vkCard* card, const char* eventName, const char* argumentFormat, ...)
{
    va_list arguments;
    va_start(arguments, argumentFormat);
    // FALSE asks for no answer, unlike the TRUE in DiagramEventVetoed, so the result tells only
    // whether the event was raised.
    Bool raised = RaiseScriptEventV(HandlerTypeName(card), eventName, FALSE, argumentFormat, arguments);
    va_end(arguments);
    return raised;
}

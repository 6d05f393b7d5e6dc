/*
 * Routes shape events to the image record that each shape carries as client data, and falls back
 * on the shape library's own behaviour. For clicks and drags, a zero answer from the record lets
 * the library class act as well; in OnMovePre, zero refuses the move. Saving and loading work in
 * the same two layers: the record's keys are handled first, then the library class handles its
 * own. A clone gets a copy of the record before the library attributes are copied, and the
 * destructors delete the record, so no two shapes share one.
 */
#include "app/definitions/ApplicationShapes.h"

#include "app/cards/Card.h"
#include "app/cards/Items.h"
#include "app/definitions/ImageRecord.h"
#include "foundation/qzProlog.h"
#include "foundation/qzUtilities.h"
#include "graphics/qzPoint.h"
#include "scripthost/ScriptCallbacks.h"
#include "shapes/ShapeClauseKeys.h"

namespace {

// The cast is unchecked: the client data of these shapes must hold an image record or null,
// nothing else.
vkImageRecord* OwnRecord(CanvasObject* shape)
{
    return shape ? (vkImageRecord*)shape->GetClientData() : nullptr;
}

void DeleteOwnRecord(CanvasObject* shape)
{
    vkImageRecord* record = OwnRecord(shape);
    // The pointer is cleared before the delete, so nothing that runs during the record's
    // destruction can reach it again through the shape.
    shape->SetClientData(nullptr);
    delete record;
}

// Sets the field from the attribute when the clause has it (a string or a word).
void ReadName(const ShapeClauseKeys& keys, const char* attribute, vkImageRecord* record,
              void (vkImageRecord::*set)(const char*))
{
    // A number or a list under the key is passed over, and the field keeps the value it had.
    const PrologTerm* value = keys.Other(attribute);
    if (value && (value->Type() == PrologWord || value->Type() == PrologString))
        (record->*set)(value->StringValue());
}

}  // namespace

void WriteImageKeys(CanvasObject* shape, PrologClauseWriter* clause, const char* typeName, Bool withDropName)
{
    // Written ahead of the record check, so even a shape without a record saves the type name it
    // is made again by.
    clause->AddAttributeValueString("type", typeName);
    vkImageRecord* record = OwnRecord(shape);
    if (!record)
        return;
    if (record->item)
        clause->AddAttributeValue("item_id", record->item->GetId());
    if (record->imageName)
        clause->AddAttributeValueString("image_name", record->imageName);
    if (withDropName && record->dropName)
        clause->AddAttributeValueString("drop_name", record->dropName);
}

// Only the names come back: "item_id" is written by WriteImageKeys but not read here, so reading a
// clause leaves the record's item as it was.
void ReadImageKeys(CanvasObject* shape, const ShapeClauseKeys& keys, Bool withDropName)
{
    vkImageRecord* record = OwnRecord(shape);
    if (!record)
        return;
    ReadName(keys, "image_name", record, &vkImageRecord::SetImageName);
    if (withDropName)
        ReadName(keys, "drop_name", record, &vkImageRecord::SetDropName);
}

// ---- The node hooks ----

template <class Base>
vkNodeShape<Base>::~vkNodeShape()
{
    // The library class's destructor runs after this body, so the record goes while that part of
    // the shape is still whole.
    DeleteOwnRecord(this);
}

template <class Base>
void vkNodeShape<Base>::OnLeftClick(float x, float y, int keys, int attachment)
{
    // The test for null comes first, so a shape without a record behaves as a plain library shape.
    // The six drag hooks below follow the same pattern.
    vkImageRecord* record = GetImageRecord(this);
    if (!record || !record->OnLeftClick(this, x, y, keys, attachment))
        Base::OnLeftClick(x, y, keys, attachment);
}

template <class Base>
void vkNodeShape<Base>::OnRightClick(float x, float y, int keys, int attachment)
{
    vkImageRecord* record = GetImageRecord(this);
    // Here the test is "and", not "or": the library class acts only when a record exists and
    // answers zero.
    if (record && !record->OnRightClick(this, x, y, keys, attachment))
        Base::OnRightClick(x, y, keys, attachment);
}

template <class Base>
Bool vkNodeShape<Base>::OnMovePre(float x, float y, float oldX, float oldY, Bool)
{
    vkImageRecord* record = GetImageRecord(this);
    // A refusal ends the move at once, and the library class is not asked.
    if (record && !record->OnMovePre(this, x, y, oldX, oldY, TRUE))
        return FALSE;
    return Base::OnMovePre(x, y, oldX, oldY, TRUE);
}

template <class Base>
void vkNodeShape<Base>::OnMovePost(float x, float y, float oldX, float oldY, Bool)
{
    // The library class's own OnMovePost is not called, with or without a record.
    if (vkImageRecord* record = GetImageRecord(this))
        record->OnMovePost(this, x, y, oldX, oldY, TRUE);
}

template <class Base>
void vkNodeShape<Base>::OnDragLeft(Bool draw, float x, float y, int keys, int attachment)
{
    vkImageRecord* record = GetImageRecord(this);
    if (!record || !record->OnDragLeft(this, draw, x, y, keys, attachment))
        Base::OnDragLeft(draw, x, y, keys, attachment);
}

template <class Base>
void vkNodeShape<Base>::OnBeginDragLeft(float x, float y, int keys, int attachment)
{
    vkImageRecord* record = GetImageRecord(this);
    if (!record || !record->OnBeginDragLeft(this, x, y, keys, attachment))
        Base::OnBeginDragLeft(x, y, keys, attachment);
}

template <class Base>
void vkNodeShape<Base>::OnEndDragLeft(float x, float y, int keys, int attachment)
{
    vkImageRecord* record = GetImageRecord(this);
    if (!record || !record->OnEndDragLeft(this, x, y, keys, attachment))
        Base::OnEndDragLeft(x, y, keys, attachment);
}

template <class Base>
void vkNodeShape<Base>::OnDragRight(Bool draw, float x, float y, int keys, int attachment)
{
    vkImageRecord* record = GetImageRecord(this);
    if (!record || !record->OnDragRight(this, draw, x, y, keys, attachment))
        Base::OnDragRight(draw, x, y, keys, attachment);
}

template <class Base>
void vkNodeShape<Base>::OnBeginDragRight(float x, float y, int keys, int attachment)
{
    vkImageRecord* record = GetImageRecord(this);
    if (!record || !record->OnBeginDragRight(this, x, y, keys, attachment))
        Base::OnBeginDragRight(x, y, keys, attachment);
}

template <class Base>
void vkNodeShape<Base>::OnEndDragRight(float x, float y, int keys, int attachment)
{
    vkImageRecord* record = GetImageRecord(this);
    if (!record || !record->OnEndDragRight(this, x, y, keys, attachment))
        Base::OnEndDragRight(x, y, keys, attachment);
}

template <class Base>
void vkNodeShape<Base>::OnEndSize(float, float)
{
    // The two sizes are dropped: the record is given just the shape and has to ask it for its
    // dimensions. The library class's hook is not called.
    if (vkImageRecord* record = GetImageRecord(this))
        record->OnEndSize(this);
}

template <class Base>
void vkNodeShape<Base>::Select(Bool select)
{
    if (vkImageRecord* record = GetImageRecord(this))
        record->OnSelect(this, select);
    Base::Select(select);
}

template <class Base>
void vkNodeShape<Base>::OnReadClause(const ShapeClauseKeys& keys)
{
    ReadImageKeys(this, keys, TRUE);
    Base::OnReadClause(keys);
}

template <class Base>
CanvasObject* vkNodeShape<Base>::FinishClone(CanvasObject* copy)
{
    // The new record is held by no variable here; the constructor's second argument is its only
    // tie to the copy.
    if (vkImageRecord* record = OwnRecord(this))
        new vkImageRecord(*record, copy);
    // The "this->" is needed because CopyInto comes from the template parameter Base, where an
    // unqualified name would not be looked up.
    this->CopyInto(*copy);
    return copy;
}

// The template's bodies are in this file alone, so a node class over a further library base needs
// its own line here, or it will not link.
template class vkNodeShape<RectangleObject>;
template class vkNodeShape<DrawnObject>;
template class vkNodeShape<BitmapObject>;
template class vkNodeShape<CompositeObject>;
template class vkNodeShape<DivisionObject>;
template class vkNodeShape<DividedObject>;
template class vkNodeShape<TextObject>;
template class vkNodeShape<PolygonObject>;
template class vkNodeShape<EllipseObject>;
template class vkNodeShape<CircleObject>;

// ---- The classes ----

const char vkRectangleTypeName[] = "rectangle";
// A const array is normally private to its file; the extern declaration in the header gives these
// the external linkage other files need to use them as template arguments.
const char vkDrawnTypeName[] = "drawn";
const char vkBitmapTypeName[] = "bitmap";
const char vkCompositeTypeName[] = "composite";
const char vkDivisionTypeName[] = "division";
const char vkDividedTypeName[] = "divided";
const char vkTextTypeName[] = "text";
const char vkPolygonTypeName[] = "polygon";
const char vkEllipseTypeName[] = "ellipse";
const char vkCircleTypeName[] = "circle";

CanvasObject* vkRectangleShape::Clone()
{
    // The constructor wants a size, so the current one is passed; FinishClone then copies the rest
    // over it.
    return FinishClone(new vkRectangleShape(width, height));
}

CanvasObject* vkDrawnShape::Clone()
{
    return FinishClone(new vkDrawnShape);
}

CanvasObject* vkBitmapShape::Clone()
{
    return FinishClone(new vkBitmapShape);
}

CanvasObject* vkCompositeShape::Clone()
{
    return FinishClone(new vkCompositeShape);
}

CompositeObject* vkCompositeShape::OnCreateDivision()
{
    vkDivisionShape* division = new vkDivisionShape;
    // The record and the id are in place before the division is handed to adoptContainerRegion
    // below.
    division->SetClientData(new vkImageRecord(vkIMAGE_NODE, division, nullptr));
    division->SetId(qzNewId());
    // The card is found through the composite's own record. Without a record, a card or a filled
    // hook, the division is still returned, just not tied to a new object.
    vkImageRecord* record = OwnRecord(this);
    vkCard* card = record ? record->GetCard() : nullptr;
    if (card && DiagramObjectLinks.adoptContainerRegion)
        DiagramObjectLinks.adoptContainerRegion(card, this, division);
    return division;
}

Bool vkDivisionShape::OnMovePre(float x, float y, float oldX, float oldY, Bool display)
{
    // Naming DivisionObject steps past vkNodeShape, so the record is not asked, and the caller's
    // display flag is passed on instead of a fixed TRUE.
    return DivisionObject::OnMovePre(x, y, oldX, oldY, display);
}

void vkDivisionShape::OnMovePost(float x, float y, float oldX, float oldY, Bool display)
{
    DivisionObject::OnMovePost(x, y, oldX, oldY, display);
}

void vkDivisionShape::OnRightClick(float x, float y, int keys, int attachment)
{
    // Either key alone is enough, since the mask tests for any of the two bits.
    if (keys & (KEY_SHIFT | KEY_CTRL))
        DivisionObject::OnRightClick(x, y, keys, attachment);
    else
        vkNodeShape::OnRightClick(x, y, keys, attachment);
}

CanvasObject* vkDivisionShape::Clone()
{
    return FinishClone(new vkDivisionShape);
}

CanvasObject* vkDividedShape::Clone()
{
    return FinishClone(new vkDividedShape(width, height));
}

CanvasObject* vkTextShape::Clone()
{
    return FinishClone(new vkTextShape(width, height));
}

CanvasObject* vkPolygonShape::Clone()
{
    return FinishClone(new vkPolygonShape);
}

vkDiamondShape::vkDiamondShape(float width, float height)
{
    // The points are offsets from the centre: a width of 40 and a height of 20 give (0, -10), (20,
    // 0), (0, 10) and (-20, 0).
    qzList* points = new qzList;
    points->Append(new qzPoint(0.0f, -height / 2));
    points->Append(new qzPoint(width / 2, 0.0f));
    points->Append(new qzPoint(0.0f, height / 2));
    points->Append(new qzPoint(-width / 2, 0.0f));
    Create(points);
}

void vkDiamondShape::WritePrologAttributes(PrologClauseWriter* clause)
{
    // The polygon's writer below calls WriteImageKeys again with "polygon", so the item id and
    // names are repeated too. This call must stay first for the shape to read back as a diamond.
    WriteImageKeys(this, clause, "diamond", TRUE);
    vkPolygonShape::WritePrologAttributes(clause);
}

CanvasObject* vkDiamondShape::Clone()
{
    // The default constructor makes no points, so the copy's outline depends on the copying in
    // FinishClone.
    return FinishClone(new vkDiamondShape);
}

CanvasObject* vkEllipseShape::Clone()
{
    return FinishClone(new vkEllipseShape(width, height));
}

CanvasObject* vkCircleShape::Clone()
{
    // A circle takes one diameter, and its width serves for that.
    return FinishClone(new vkCircleShape(width));
}

// ---- The line ----

vkLineShape::~vkLineShape()
{
    DeleteOwnRecord(this);
}

void vkLineShape::OnLeftClick(float x, float y, int keys, int attachment)
{
    // Lines use the record's separate arc handlers, not the ones the node shapes call.
    vkImageRecord* record = GetImageRecord(this);
    if (!record || !record->OnArcLeftClick(this, x, y, keys, attachment))
        LineObject::OnLeftClick(x, y, keys, attachment);
}

void vkLineShape::OnRightClick(float x, float y, int keys, int attachment)
{
    vkImageRecord* record = GetImageRecord(this);
    // Unlike a node, a line without a record still gets the library's right click.
    if (!record || !record->OnArcRightClick(this, x, y, keys, attachment))
        LineObject::OnRightClick(x, y, keys, attachment);
}

void vkLineShape::Select(Bool select)
{
    if (vkImageRecord* record = GetImageRecord(this))
        record->OnSelect(this, select);
    LineObject::Select(select);
}

void vkLineShape::WritePrologAttributes(PrologClauseWriter* clause)
{
    WriteImageKeys(this, clause, "line", FALSE);
    LineObject::WritePrologAttributes(clause);
}

void vkLineShape::OnReadClause(const ShapeClauseKeys& keys)
{
    ReadImageKeys(this, keys, FALSE);
    const PrologTerm* controls = keys.Value(ShapeClauseKeys::Controls);
    // Points the line already has are kept, and a list in the clause is left to the library class.
    // A missing value, or one that is not a list, brings the default points, made before the
    // library reads the rest.
    if (!GetLineControlPoints() && !(controls && controls->Type() == PrologList))
        MakeDefaultPoints();
    LineObject::OnReadClause(keys);
}

void vkLineShape::MakeDefaultPoints()
{
    // The points are made before SetEnds places the two ends.
    MakeLineControlPoints(2);
    SetEnds(10.0f, 10.0f, 80.0f, 10.0f);
    InitialiseLineControlPoints();
}

CanvasObject* vkLineShape::Clone()
{
    // A line does not derive from vkNodeShape, so the steps of FinishClone are repeated here:
    // record first, then the library attributes. Keep the two in step.
    vkLineShape* copy = new vkLineShape;
    if (vkImageRecord* record = OwnRecord(this))
        new vkImageRecord(*record, copy);
    CopyInto(*copy);
    return copy;
}

void vkLineShape::OnMoveControlPoint(int pointIndex, float x, float y)
{
    vkImageRecord* record = GetImageRecord(this);
    vkCard* card = record ? record->GetCard() : nullptr;
    // Every image of a moved node tells its lines: the type's name is escaped only for a handler.
    if (!card || !record->object || !DiagramEventHandled(card, "ArcMoveControlPoint"))
        return;
    // The arc type's name comes from a definition file: escaped, it stays one string.
    const char* typeName = DiagramObjectTypeName(record->object);
    RaiseDiagramNotice(card, "ArcMoveControlPoint", "%ld \"%s\" %ld %d %.2f %.2f", card->GetId(),
                       (const char*)QuoteScriptText(typeName ? typeName : ""), GetId(), pointIndex, (double)x,
                       (double)y);
}

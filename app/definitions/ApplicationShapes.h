// The application's shape classes: every node, arc, annotation and division image on a card, and
// every shape of a symbol library or a symbol editor, is one of these twelve.
//
// Each derives from one shape library class and adds three things: it hands its mouse, drag,
// move, size and selection hooks to the image record (ImageRecord.h) that it carries as client
// data; it writes "type", "item_id", "image_name" and "drop_name" before the library's own keys
// and reads back the two names; and it clones itself with a copy of its record. The shape owns
// its record and deletes it first when it goes.
//
// None registers a class record: asked for its class each answers with its library base's, so
// kind tests against the library classes work and none is made by class name (shapes are made
// by type name, vkSymbolLibrary::CreateShape).
#ifndef MORVA_APP_DEFINITIONS_APPLICATIONSHAPES_H
#define MORVA_APP_DEFINITIONS_APPLICATIONSHAPES_H

#include "shapes/BitmapObject.h"
#include "shapes/CompositeObject.h"
#include "shapes/DividedObject.h"
#include "shapes/DivisionObject.h"
#include "shapes/DrawnObject.h"
#include "shapes/EllipseObject.h"
#include "shapes/LineObject.h"
#include "shapes/PolygonObject.h"
#include "shapes/RectangleObject.h"

class vkImageRecord;

// The keys the application writes before the library's: "type", then from the shape's own record
// "item_id" (with an item), "image_name" and, for nodes, "drop_name" (when set).
void WriteImageKeys(CanvasObject* shape, PrologClauseWriter* clause, const char* typeName, Bool withDropName);
// Reads "image_name" and, for nodes, "drop_name" into the shape's own record, each when present.
void ReadImageKeys(CanvasObject* shape, const ShapeClauseKeys& keys, Bool withDropName);

// The hooks every node class shares, over the library class Base (instantiated in
// ApplicationShapes.cpp for the ten bases used below).
template <class Base>
class vkNodeShape : public Base
{
public:
    using Base::Base;
    // Deletes the record, then the library class does the rest.
    ~vkNodeShape() override;

    void OnLeftClick(float x, float y, int keys = 0, int attachment = 0) override;
    // Ignored when the shape has no record.
    void OnRightClick(float x, float y, int keys = 0, int attachment = 0) override;
    // The record first; when it allows, the library class decides. Both are told display on.
    Bool OnMovePre(float x, float y, float oldX, float oldY, Bool display = TRUE) override;
    void OnMovePost(float x, float y, float oldX, float oldY, Bool display = TRUE) override;
    void OnDragLeft(Bool draw, float x, float y, int keys = 0, int attachment = 0) override;
    void OnBeginDragLeft(float x, float y, int keys = 0, int attachment = 0) override;
    void OnEndDragLeft(float x, float y, int keys = 0, int attachment = 0) override;
    void OnDragRight(Bool draw, float x, float y, int keys = 0, int attachment = 0) override;
    void OnBeginDragRight(float x, float y, int keys = 0, int attachment = 0) override;
    void OnEndDragRight(float x, float y, int keys = 0, int attachment = 0) override;
    void OnEndSize(float width, float height) override;
    // The record hears of it before the library class selects.
    void Select(Bool select = TRUE) override;
    // The two names into the own record, as the library class reads its keys.
    void OnReadClause(const ShapeClauseKeys& keys) override;

protected:
    // Gives the copy a copy of the own record, then the library attributes; answers the copy.
    CanvasObject* FinishClone(CanvasObject* copy);
};

// A node class whose clause starts with "type" = TypeName (then the record's keys and the library
// class's).
template <class Base, const char* TypeName>
class vkTypedNodeShape : public vkNodeShape<Base>
{
public:
    using vkNodeShape<Base>::vkNodeShape;
    void WritePrologAttributes(PrologClauseWriter* clause) override
    {
        WriteImageKeys(this, clause, TypeName, TRUE);
        Base::WritePrologAttributes(clause);
    }
};

// The type names of the node classes, as their clauses and CreateShape name them.
extern const char vkRectangleTypeName[], vkDrawnTypeName[], vkBitmapTypeName[], vkCompositeTypeName[],
    vkDivisionTypeName[], vkDividedTypeName[], vkTextTypeName[], vkPolygonTypeName[], vkEllipseTypeName[],
    vkCircleTypeName[];

class vkRectangleShape : public vkTypedNodeShape<RectangleObject, vkRectangleTypeName>
{
public:
    vkRectangleShape(float width, float height) : vkTypedNodeShape(width, height) {}
    vkRectangleShape(float width, float height, WithoutDefaultRegion without)
        : vkTypedNodeShape(width, height, without)
    {
    }
    CanvasObject* Clone() override;
};

class vkDrawnShape : public vkTypedNodeShape<DrawnObject, vkDrawnTypeName>
{
public:
    vkDrawnShape() {}
    CanvasObject* Clone() override;
};

class vkBitmapShape : public vkTypedNodeShape<BitmapObject, vkBitmapTypeName>
{
public:
    vkBitmapShape() {}
    CanvasObject* Clone() override;
};

class vkCompositeShape : public vkTypedNodeShape<CompositeObject, vkCompositeTypeName>
{
public:
    vkCompositeShape() {}
    CanvasObject* Clone() override;
    // A division with a record of its own and a new id; on a card it becomes the image of a new
    // "Container region" object (DiagramObjectLinks.adoptContainerRegion).
    CompositeObject* OnCreateDivision() override;
};

class vkDivisionShape : public vkTypedNodeShape<DivisionObject, vkDivisionTypeName>
{
public:
    vkDivisionShape() {}
    // A division moves by the library's hooks and raises no move events.
    Bool OnMovePre(float x, float y, float oldX, float oldY, Bool display = TRUE) override;
    void OnMovePost(float x, float y, float oldX, float oldY, Bool display = TRUE) override;
    // With shift or control, the division's own menu; otherwise the record's.
    void OnRightClick(float x, float y, int keys = 0, int attachment = 0) override;
    CanvasObject* Clone() override;
};

class vkDividedShape : public vkTypedNodeShape<DividedObject, vkDividedTypeName>
{
public:
    vkDividedShape(float width, float height) : vkTypedNodeShape(width, height) {}
    CanvasObject* Clone() override;
};

class vkTextShape : public vkTypedNodeShape<TextObject, vkTextTypeName>
{
public:
    vkTextShape(float width, float height) : vkTypedNodeShape(width, height) {}
    CanvasObject* Clone() override;
};

class vkPolygonShape : public vkTypedNodeShape<PolygonObject, vkPolygonTypeName>
{
public:
    vkPolygonShape() {}
    CanvasObject* Clone() override;
};

// A polygon of four points: top, right, bottom, left. Its clause holds "type" twice, "diamond"
// first, so it reads back as a diamond.
class vkDiamondShape : public vkPolygonShape
{
public:
    vkDiamondShape() {}
    vkDiamondShape(float width, float height);
    void WritePrologAttributes(PrologClauseWriter* clause) override;
    CanvasObject* Clone() override;
};

class vkEllipseShape : public vkTypedNodeShape<EllipseObject, vkEllipseTypeName>
{
public:
    vkEllipseShape(float width, float height) : vkTypedNodeShape(width, height) {}
    vkEllipseShape(float width, float height, WithoutDefaultRegion without)
        : vkTypedNodeShape(width, height, without)
    {
    }
    CanvasObject* Clone() override;
};

class vkCircleShape : public vkTypedNodeShape<CircleObject, vkCircleTypeName>
{
public:
    explicit vkCircleShape(float diameter) : vkTypedNodeShape(diameter) {}
    vkCircleShape(float diameter, WithoutDefaultRegion without) : vkTypedNodeShape(diameter, without) {}
    CanvasObject* Clone() override;
};

// The arc image: clicks and selection go to the record; moving a control point raises
// "ArcMoveControlPoint" for a line on a card.
class vkLineShape : public LineObject
{
public:
    vkLineShape() {}
    explicit vkLineShape(WithoutLabelRegions without) : LineObject(without) {}
    ~vkLineShape() override;
    void OnLeftClick(float x, float y, int keys = 0, int attachment = 0) override;
    void OnRightClick(float x, float y, int keys = 0, int attachment = 0) override;
    void Select(Bool select = TRUE) override;
    // "type", "item_id" and "image_name" (never "drop_name"), then the line's keys.
    void WritePrologAttributes(PrologClauseWriter* clause) override;
    // The image name into the own record; a line made to read a clause (without points) that
    // gives no list of points gets the two a new line has.
    void OnReadClause(const ShapeClauseKeys& keys) override;
    CanvasObject* Clone() override;
    // The two points of a new line, from (10, 10) to (80, 10).
    void MakeDefaultPoints();
    // Point index from 1 (the "from" end) to the number of points (the "to" end).
    void OnMoveControlPoint(int pointIndex, float x, float y) override;
};

#endif

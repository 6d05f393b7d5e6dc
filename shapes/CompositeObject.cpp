/*
 * Implements a shape made of child shapes, with constraints that arrange them and divisions that
 * are listed among the children as well. Moving, resizing and erasing pass from the composite down
 * to its children, while CalculateSize goes the other way and derives position and size from them.
 * Recompute repeats Constrain, which measures first and then evaluates constraints, until a pass
 * changes nothing. Copying records each original and its clone in ShapeCopyMap, so that divisions
 * and constraints can be pointed at the copies. In files shapes refer to each other by id, and
 * ReadConstraints turns the ids back into pointers, so the shapes must exist before it runs.
 */
#include "shapes/CompositeObject.h"

#include <cstdio>

#include "foundation/qzProlog.h"
#include "foundation/qzSysUtils.h"
#include "foundation/qzUtilities.h"
#include "graphics/qzDC.h"
#include "shapes/DivisionObject.h"
#include "shapes/ObjectCanvas.h"
#include "shapes/ObjectConstraint.h"
#include "shapes/ShapeLibrary.h"

QZ_IMPLEMENT_DYNAMIC_CLASS(CompositeObject, RectangleObject)

// The pointer where the running composite drag started (one drag at a time).
static float dragStartX, dragStartY;

static CanvasObject* ShapeAt(qzNode* node)
{
    return (CanvasObject*)node->Data();
}

static ObjectConstraint* ConstraintAt(qzNode* node)
{
    return (ObjectConstraint*)node->Data();
}

// The 10 by 10 size is a starting value that CalculateSize or SetSize replaces. startX and startY
// can read xpos and ypos because the base class is constructed first.
CompositeObject::CompositeObject() : RectangleObject(10, 10), startX(xpos), startY(ypos), selectable(0) {}

CompositeObject::~CompositeObject()
{
    for (qzNode* node = constraints.First(); node; node = node->Next())
        delete ConstraintAt(node);
    constraints.Clear();
    // Divisions are also children, so this list is just emptied; the loop below deletes the
    // shapes, and deleting them here too would free them twice.
    divisions.Clear();
    // Each child leaves the list before it is deleted: its destructor leaves its parent.
    while (qzNode* node = children.First()) {
        // The child is fetched before its node goes, and the loop starts again from First()
        // because that node no longer exists.
        CanvasObject* child = ShapeAt(node);
        children.DeleteNode(node);
        child->SetParent(nullptr);
        child->Unlink();
        delete child;
    }
}

void CompositeObject::OnDraw()
{
    // Only the shadow: the children draw the rest.
    if (SelectShadowTools())
        DrawBody(xpos - width / 2 + shadowOffsetX, ypos - height / 2 + shadowOffsetY);
}

// Children are drawn in list order, each followed by its links, and the composite's own text comes
// last, on top of them.
void CompositeObject::OnDrawContents()
{
    for (qzNode* node = children.First(); node; node = node->Next()) {
        ShapeAt(node)->Draw();
        ShapeAt(node)->DrawLinks(-1, FALSE);
    }
    CanvasObject::OnDrawContents();
}

void CompositeObject::OnErase()
{
    RectangleObject::OnErase();
    for (qzNode* node = children.First(); node; node = node->Next())
        ShapeAt(node)->Erase();
}

// Children shift by the same offset as the composite, which keeps their arrangement. A move from
// (50, 50) to (70, 45) adds 20 to each child's x and takes 5 from its y. Each child is erased
// while it still has its old position.
Bool CompositeObject::OnMovePre(float x, float y, float oldX, float oldY, Bool display)
{
    const float dx = x - oldX, dy = y - oldY;
    for (qzNode* node = children.First(); node; node = node->Next()) {
        CanvasObject* child = ShapeAt(node);
        child->Erase();
        child->Move(child->GetX() + dx, child->GetY() + dy, display);
    }
    return TRUE;
}

void CompositeObject::OnBeginDragLeft(float x, float y, int, int)
{
    // The start is stored before snapping, while the outline uses the snapped pointer. With xpos
    // at 100 and a pointer at 103 that snaps to 100, the outline is centred at 97.
    dragStartX = x;
    dragStartY = y;
    // Erasing has to come before the dc is switched to XOR, which would change how it paints.
    Erase();
    if (dc) {
        dc->SetLogicalFunction(qzXOR);
        dc->SetPen(BlackDashPen);
        dc->SetBrush(TransparentBrush);
    }
    if (canvas) {
        canvas->CaptureMouse();
        canvas->Snap(&x, &y);
    }
    OnDrawOutline(xpos + x - dragStartX, ypos + y - dragStartY, width, height);
}

// Draws with the XOR function, dashed pen and transparent brush left in the dc by OnBeginDragLeft.
// Under XOR, drawing the same outline a second time at the same place removes it.
void CompositeObject::OnDragLeft(Bool, float x, float y, int, int)
{
    if (canvas)
        canvas->Snap(&x, &y);
    OnDrawOutline(xpos + x - dragStartX, ypos + y - dragStartY, width, height);
}

void CompositeObject::OnEndDragLeft(float x, float y, int, int)
{
    // The mouse is released before the draggable test, so the capture also ends when the event is
    // passed on to the parent.
    if (canvas)
        canvas->ReleaseMouse();
    if (!draggable) {
        if (parent)
            parent->OnEndDragLeft(x, y, 0, 0);
        return;
    }
    // Normal drawing must be back before Move, which displays the shape.
    if (dc)
        dc->SetLogicalFunction(qzCOPY);
    if (canvas)
        canvas->Snap(&x, &y);
    // This is the same sum as for the outline, so the composite lands where the last outline for
    // this pointer position stood.
    Move(xpos + x - dragStartX, ypos + y - dragStartY, TRUE);
    if (canvas && !canvas->GetQuickEditMode())
        canvas->Redraw();
}

// Without the control key the click is ignored. With it, the first division in list order that is
// hit receives the click, along with the attachment found by the hit test.
void CompositeObject::OnRightClick(float x, float y, int keys, int)
{
    if (!(keys & KEY_CTRL))
        return;
    for (qzNode* node = divisions.First(); node; node = node->Next()) {
        CanvasObject* division = ShapeAt(node);
        int attachment = 0;
        float distance;
        if (division->HitTest(x, y, &attachment, &distance)) {
            division->OnRightClick(x, y, keys, attachment);
            return;
        }
    }
}

// Scales the arrangement about the composite's centre. Going from width 100 to 200 gives a scale
// of 2: a child 30 to the right of the centre ends up 60 to the right, and its width of 20 becomes
// 40. When not recursive, the children and the default region keep their sizes.
void CompositeObject::SetSize(float w, float h, Bool recursive)
{
    SetAttachmentSize(w, h);
    // The scales need the old width and height, so they are computed before the assignment. An old
    // size of 1 or less counts as 1, which avoids dividing by zero or a tiny number.
    const float xScale = width > 1.0f ? w / width : w;
    const float yScale = height > 1.0f ? h / height : h;
    width = w;
    height = h;
    if (!recursive)
        return;
    for (qzNode* node = children.First(); node; node = node->Next()) {
        CanvasObject* child = ShapeAt(node);
        const float x = xpos + (child->GetX() - xpos) * xScale;
        const float y = ypos + (child->GetY() - ypos) * yScale;
        // The child is hidden while it moves, so that it does not appear at its new place in its
        // old size.
        child->Show(FALSE);
        child->Move(x, y, TRUE);
        child->Show(TRUE);
        float cw, ch;
        child->GetOwnSize(&cw, &ch);
        // A child with a fixed width or height keeps that dimension, though its position has still
        // been scaled.
        if (!child->GetFixedWidth())
            cw *= xScale;
        if (!child->GetFixedHeight())
            ch *= yScale;
        child->SetSize(cw, ch, TRUE);
    }
    SizeDefaultRegion();
}

// Children share the composite's dc, so a change has to reach them as well; AddChild does the same
// for a child that joins later.
void CompositeObject::SetDC(qzDC* newDC)
{
    dc = newDC;
    for (qzNode* node = children.First(); node; node = node->Next())
        ShapeAt(node)->SetDC(newDC);
}

// Takes the smallest box around the children. Children at x 10 and 50 with widths 20 and 40 span 0
// to 70, giving width 70 and xpos 35. The fields are set directly, because Move would shift the
// children too.
void CompositeObject::CalculateSize()
{
    float right = -999999.875f, bottom = -999999.875f, left = 999999.875f, top = 999999.875f;
    for (qzNode* node = children.First(); node; node = node->Next()) {
        CanvasObject* child = ShapeAt(node);
        // The child is measured first, so a nested composite reports bounds that fit its own
        // children.
        child->CalculateSize();
        float w, h;
        child->GetBoundingBoxMax(&w, &h);
        left = child->GetX() - w / 2 < left ? child->GetX() - w / 2 : left;
        right = child->GetX() + w / 2 > right ? child->GetX() + w / 2 : right;
        top = child->GetY() - h / 2 < top ? child->GetY() - h / 2 : top;
        bottom = child->GetY() + h / 2 > bottom ? child->GetY() + h / 2 : bottom;
    }
    width = right - left;
    height = bottom - top;
    xpos = left + width / 2;
    ypos = top + height / 2;
    BoundsChanged();
}

Bool CompositeObject::Constrain()
{
    // Sizes are brought up to date before any constraint is evaluated. Children then settle their
    // own constraints ahead of this composite's, and every one is evaluated even after a change
    // has been seen.
    CalculateSize();
    Bool changed = FALSE;
    for (qzNode* node = children.First(); node; node = node->Next())
        if (ShapeAt(node)->Constrain())
            changed = TRUE;
    for (qzNode* node = constraints.First(); node; node = node->Next())
        if (ConstraintAt(node)->Evaluate())
            changed = TRUE;
    return changed;
}

// TRUE means that the last pass changed nothing. At least one pass is made, so the bounds are
// recalculated even without constraints.
Bool CompositeObject::Recompute()
{
    // Contradicting constraints never settle: the passes stop after 500.
    for (int pass = 0; pass < 500; ++pass)
        if (!Constrain())
            return TRUE;
    return FALSE;
}

void CompositeObject::AddChild(CanvasObject* child, CanvasObject* addAfter)
{
    children.Append(child);
    child->SetParent(this);
    if (canvas) {
        // With addAfter the child is taken off the canvas first, so that it can be put back right
        // behind that shape. Otherwise it is added only if the canvas lacks it, which prevents a
        // second entry.
        if (addAfter) {
            child->RemoveFromCanvas(canvas);
            child->AddToCanvas(canvas, addAfter);
        } else if (!canvas->FindShapeNode(child)) {
            child->AddToCanvas(canvas);
        }
        child->SetDC(dc);
    }
}

// The child is detached, not deleted, so it is the caller's to keep or free. Constraints it was
// the constraining shape of are deleted along the way.
void CompositeObject::RemoveChild(CanvasObject* child)
{
    children.DeleteObject(child);
    divisions.DeleteObject(child);
    RemoveChildFromConstraints(child);
    child->SetParent(nullptr);
}

// The composite owns the constraint from here on and deletes it in its destructor. An id of 0
// means none was given yet, so a new one is assigned.
ObjectConstraint* CompositeObject::AddConstraint(ObjectConstraint* constraint)
{
    constraints.Append(constraint);
    if (constraint->id == 0)
        constraint->id = qzNewId();
    return constraint;
}

ObjectConstraint* CompositeObject::AddConstraint(int kind, CanvasObject* constraining, qzList& constrained)
{
    return AddConstraint(new ObjectConstraint(kind, constraining, constrained));
}

ObjectConstraint* CompositeObject::AddConstraint(int kind, CanvasObject* constraining, CanvasObject* constrained)
{
    qzList list;
    list.Append(constrained);
    return AddConstraint(kind, constraining, list);
}

// Searches this composite first, then nested ones depth first. The optional holder receives the
// composite whose list has the constraint, which is the one to call DeleteConstraint on; it is
// left untouched when nothing is found.
ObjectConstraint* CompositeObject::FindConstraint(long id, CompositeObject** holder)
{
    for (qzNode* node = constraints.First(); node; node = node->Next())
        if (ConstraintAt(node)->id == id) {
            if (holder)
                *holder = this;
            return ConstraintAt(node);
        }
    for (qzNode* node = children.First(); node; node = node->Next())
        if (ShapeAt(node)->IsKindOf(QZ_CLASSINFO(CompositeObject)))
            if (ObjectConstraint* found = ((CompositeObject*)ShapeAt(node))->FindConstraint(id, holder))
                return found;
    return nullptr;
}

void CompositeObject::DeleteConstraint(ObjectConstraint* constraint)
{
    constraints.DeleteObject(constraint);
    delete constraint;
}

// Deletes a constraint outright if the child plays any part in it, unlike
// RemoveChildFromConstraints, which keeps those that merely lose a constrained shape.
void CompositeObject::DeleteConstraintsInvolvingChild(CanvasObject* child)
{
    qzNode* node = constraints.First();
    while (node) {
        // The next node is read first, since DeleteConstraint removes the current one from the
        // list.
        qzNode* next = node->Next();
        ObjectConstraint* constraint = ConstraintAt(node);
        if (constraint->constrainingObject == child || constraint->constrainedObjects.Member(child))
            DeleteConstraint(constraint);
        node = next;
    }
}

void CompositeObject::RemoveChildFromConstraints(CanvasObject* child)
{
    qzNode* node = constraints.First();
    while (node) {
        qzNode* next = node->Next();
        ObjectConstraint* constraint = ConstraintAt(node);
        constraint->constrainedObjects.DeleteObject(child);
        if (constraint->constrainingObject == child)
            constraint->constrainingObject = nullptr;
        // Without a constraining shape the constraint has nothing to work from. One whose
        // constrained list has become empty is kept.
        if (!constraint->constrainingObject)
            DeleteConstraint(constraint);
        node = next;
    }
}

CompositeObject* CompositeObject::OnCreateDivision()
{
    return new DivisionObject;
}

// The new division goes into both lists and starts out covering the whole composite. Recompute
// then lets the constraints adjust it before it is shown.
void CompositeObject::MakeContainer()
{
    CompositeObject* division = OnCreateDivision();
    divisions.Append(division);
    AddChild(division);
    division->SetSize(width, height, TRUE);
    division->Move(xpos, ypos, TRUE);
    Recompute();
    division->Show(TRUE);
}

// Returns the first child that is not a division, or null if there is none.
CanvasObject* CompositeObject::FindContainerImage()
{
    for (qzNode* node = children.First(); node; node = node->Next())
        if (!divisions.Member(ShapeAt(node)))
            return ShapeAt(node);
    return nullptr;
}

// Looks through nested composites too, so the division need not belong to this one directly.
Bool CompositeObject::ContainsDivision(CanvasObject* division)
{
    if (divisions.Member(division))
        return TRUE;
    for (qzNode* node = children.First(); node; node = node->Next())
        if (ShapeAt(node)->IsKindOf(QZ_CLASSINFO(CompositeObject)) &&
            ((CompositeObject*)ShapeAt(node))->ContainsDivision(division))
            return TRUE;
    return FALSE;
}

// ---------------------------------------------------------------------------------------------
// Copying

static CanvasObject* CopyOf(CanvasObject* shape)
{
    // Keyed by the original's address. Null comes back both for a null shape and for one that has
    // not been copied.
    qzNode* node = shape ? ShapeCopyMap.Find((intptr_t)shape) : nullptr;
    return node ? ShapeAt(node) : nullptr;
}

// The order matters: children are cloned and entered in ShapeCopyMap first, because the division
// and constraint steps look their shapes up there. The entries stay in the map when this returns.
void CompositeObject::CopyInto(CanvasObject& copy)
{
    RectangleObject::CopyInto(copy);
    if (!copy.IsKindOf(QZ_CLASSINFO(CompositeObject)))
        return;
    CompositeObject& composite = (CompositeObject&)copy;
    composite.selectable = selectable;
    // The composite itself is entered so that constraints which name it find the copy.
    ShapeCopyMap.Append((intptr_t)this, &copy);
    for (qzNode* node = children.First(); node; node = node->Next()) {
        CanvasObject* child = ShapeAt(node);
        CanvasObject* clone = child->Clone();
        // Files refer to shapes by id, so a clone may not stay at 0.
        if (clone->GetId() == 0)
            clone->SetId(qzNewId());
        clone->SetParent(&composite);
        composite.children.Append(clone);
        if (divisions.Member(child))
            composite.divisions.Append(clone);
        ShapeCopyMap.Append((intptr_t)child, clone);
    }
    // The copied divisions neighbour the copies of their neighbours.
    for (qzNode* node = divisions.First(); node; node = node->Next()) {
        CanvasObject* clone = CopyOf(ShapeAt(node));
        if (!clone || !clone->IsKindOf(QZ_CLASSINFO(DivisionObject)))
            continue;
        DivisionObject* original = (DivisionObject*)ShapeAt(node);
        DivisionObject* copied = (DivisionObject*)clone;
        // A side without a neighbour stays null, and a neighbour that was not copied becomes null
        // rather than pointing back into the original.
        copied->SetLeftSide((DivisionObject*)CopyOf(original->GetLeftSide()));
        copied->SetTopSide((DivisionObject*)CopyOf(original->GetTopSide()));
        copied->SetRightSide((DivisionObject*)CopyOf(original->GetRightSide()));
        copied->SetBottomSide((DivisionObject*)CopyOf(original->GetBottomSide()));
    }
    // Constraints point only at copies; a shape outside the copy is left out of it.
    for (qzNode* node = constraints.First(); node; node = node->Next()) {
        ObjectConstraint* constraint = ConstraintAt(node);
        qzList constrained;
        for (qzNode* c = constraint->constrainedObjects.First(); c; c = c->Next())
            if (CanvasObject* mapped = CopyOf(ShapeAt(c)))
                constrained.Append(mapped);
        ObjectConstraint* made = new ObjectConstraint(constraint->kind, CopyOf(constraint->constrainingObject), constrained);
        // The copy keeps the original's constraint id, and is appended directly instead of through
        // AddConstraint.
        made->id = constraint->id;
        if (constraint->name) {
            // Any name set by the constructor is freed first. The copied string keeps the two
            // constraints from sharing one buffer.
            delete[] made->name;
            made->name = qzCopyString(constraint->name);
        }
        made->SetSpacing(constraint->xSpacing, constraint->ySpacing);
        composite.constraints.Append(made);
    }
}

// Makes a plain CompositeObject, so a derived class needs its own Clone to keep its type.
CanvasObject* CompositeObject::Clone()
{
    CompositeObject* copy = new CompositeObject;
    CopyInto(*copy);
    return copy;
}

// ---------------------------------------------------------------------------------------------
// Files

void CompositeObject::WritePrologAttributes(PrologClauseWriter* clause)
{
    RectangleObject::WritePrologAttributes(clause);
    clause->AddAttributeValue("selectable", (long)selectable);
    // Numbers run from 1 without gaps, because ReadConstraints stops at the first key it does not
    // find.
    int number = 1;
    for (qzNode* node = constraints.First(); node; node = node->Next(), ++number) {
        ObjectConstraint* constraint = ConstraintAt(node);
        // The order of the terms is the file format: kind, name, id, x spacing, y spacing,
        // constraining id, list of constrained ids. ReadConstraints fetches them by position, 0 to
        // 6, so both must change together.
        PrologTerm* value = new PrologTerm(PrologList, nullptr, FALSE);
        value->Append(new PrologTerm((long)constraint->kind));
        value->Append(new PrologTerm(PrologString, constraint->name ? constraint->name : "", TRUE));
        value->Append(new PrologTerm(constraint->id));
        value->Append(new PrologTerm(constraint->xSpacing));
        value->Append(new PrologTerm(constraint->ySpacing));
        value->Append(new PrologTerm(constraint->constrainingObject ? constraint->constrainingObject->GetId() : 0L));
        PrologTerm* ids = new PrologTerm(PrologList, nullptr, FALSE);
        for (qzNode* c = constraint->constrainedObjects.First(); c; c = c->Next())
            ids->Append(new PrologTerm(ShapeAt(c)->GetId()));
        value->Append(ids);
        // The word takes 10 characters and an int at most 11 more, so 32 bytes are enough.
        char key[32];
        std::snprintf(key, sizeof key, "constraint%d", number);
        clause->AddAttributeValue(key, value);
    }
    // Only ids are written for the children; their own attributes are not part of this clause.
    PrologTerm* childIds = new PrologTerm(PrologList, nullptr, FALSE);
    for (qzNode* node = children.First(); node; node = node->Next())
        childIds->Append(new PrologTerm(ShapeAt(node)->GetId()));
    clause->AddAttributeValue("children", childIds);
    if (divisions.Number() > 0) {
        PrologTerm* divisionIds = new PrologTerm(PrologList, nullptr, FALSE);
        for (qzNode* node = divisions.First(); node; node = node->Next())
            divisionIds->Append(new PrologTerm(ShapeAt(node)->GetId()));
        clause->AddAttributeValue("divisions", divisionIds);
    }
}

// Constraints are left to ReadConstraints, which needs the database to find the shapes they name.
void CompositeObject::ReadPrologAttributes(PrologTerm* clause)
{
    RectangleObject::ReadPrologAttributes(clause);
    clause->GetAttributeValue("selectable", selectable);
}

// The shape of the file's "node_image" clause of that id; null when there is none.
static CanvasObject* ShapeOfId(PrologDatabase* database, const PrologTerm* idTerm)
{
    // The type is checked before the value is read. The shape comes from the clause's client data,
    // so it must have been stored there before constraints are read.
    if (!idTerm || idTerm->Type() != PrologInteger)
        return nullptr;
    PrologTerm* found = database->HashFind("node_image", idTerm->IntegerValue());
    return found ? (CanvasObject*)found->GetClientData() : nullptr;
}

void CompositeObject::ReadConstraints(PrologTerm* clause, PrologDatabase* database)
{
    for (int number = 1;; ++number) {
        char key[32];
        std::snprintf(key, sizeof key, "constraint%d", number);
        PrologTerm* value = clause->AttributeValue(key);
        if (!value)
            return;
        const PrologTerm* kind = value->Nth(0);
        const PrologTerm* name = value->Nth(1);
        const PrologTerm* id = value->Nth(2);
        const PrologTerm* xSpacing = value->Nth(3);
        const PrologTerm* ySpacing = value->Nth(4);
        // A damaged or hand-edited file loses only the constraint that names no shape.
        CanvasObject* constraining = ShapeOfId(database, value->Nth(5));
        if (!constraining) {
            qzErrorBox("Couldn't find constraining image of composite.", "Object graphics error");
            continue;
        }
        const PrologTerm* ids = value->Nth(6);
        qzList constrained;
        // One unknown id drops the whole constraint instead of shortening its list. An empty list
        // counts as complete.
        Bool missing = !ids || ids->Type() != PrologList;
        for (PrologTerm* c = ids ? ids->GetFirst() : nullptr; c && !missing; c = c->GetNext()) {
            CanvasObject* shape = ShapeOfId(database, c);
            if (shape)
                constrained.Append(shape);
            else
                missing = TRUE;
        }
        if (missing || !kind || kind->Type() != PrologInteger) {
            qzErrorBox("Couldn't find constrained image of composite.", "Object graphics error");
            continue;
        }
        // AddConstraint has just assigned a new id; the one from the file replaces it below, so
        // that references by id still hold.
        ObjectConstraint* constraint = AddConstraint((int)kind->IntegerValue(), constraining, constrained);
        if (xSpacing && ySpacing)
            constraint->SetSpacing(xSpacing->RealValue(), ySpacing->RealValue());
        if (id && id->Type() == PrologInteger)
            constraint->id = id->IntegerValue();
        // The name may be a quoted string or a bare word, and each has its own accessor.
        if (name && (name->Type() == PrologString || name->Type() == PrologWord)) {
            delete[] constraint->name;
            constraint->name = qzCopyString(name->Type() == PrologString ? name->StringValue() : name->WordValue());
        }
    }
}

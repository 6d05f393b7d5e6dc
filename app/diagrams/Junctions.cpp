/*
 * Routes a new arc through a junction shape, so that arcs of one type from one node share a stem
 * and fan out to their targets. ConnectThroughJunction drives it: it turns the canvas selection
 * into a target list, lets ChooseJunction decide between no junction, an existing one and a new
 * one, places and rotates a new one by PlaceJunction, and hangs one line per target on it. The
 * junction's rotation is the only record of its orientation, and DoglegJunctionLines reads it back
 * from there. A line belongs to a shape both by the shape's line list and by its own from end, and
 * the two must agree.
 */
#include "app/diagrams/Junctions.h"

#include "app/cards/AppMessages.h"
#include "app/definitions/ArcDefinition.h"
#include "app/definitions/ImageRecord.h"
#include "app/diagrams/DiagramCanvas.h"
#include "app/diagrams/DiagramCard.h"
#include "app/diagrams/DiagramObject.h"
#include "foundation/qzUtilities.h"
#include "graphics/qzPoint.h"
#include "shapes/LineObject.h"

#include <algorithm>
#include <cmath>

namespace {

const float Pi = 3.1415927f;

bool WithinTolerance(float value, float target, float tolerance) { return std::fabs(value - target) <= tolerance; }

LineObject* LineAt(qzNode* node) { return (LineObject*)node->Data(); }

// The arc type of a line's arc object, or null.
vkArcDefinition* ArcTypeOf(LineObject* line)
{
    // A line's client data is its image record; the kind is tested before the cast because a
    // record's object need not be an arc object.
    vkImageRecord* record = (vkImageRecord*)line->GetClientData();
    if (!record || !record->object || record->kind != vkIMAGE_ARC)
        return nullptr;
    return ((vkArcObject*)record->object)->GetArcDefinition();
}

bool Contains(const std::vector<CanvasObject*>& shapes, CanvasObject* shape)
{
    return std::find(shapes.begin(), shapes.end(), shape) != shapes.end();
}

// The lines that leave the junction, in its list's order.
std::vector<LineObject*> Outputs(CanvasObject* junction)
{
    // The result is a copy, so callers may change the lines or the junction's list while they walk
    // it.
    std::vector<LineObject*> lines;
    for (qzNode* node = junction->GetLines().First(); node; node = node->Next())
        if (LineAt(node)->GetFrom() == junction)
            lines.push_back(LineAt(node));
    return lines;
}

// Looks at both ends of each line, so the stem counts as a line with the source node as well.
// ConnectThroughJunction uses it to avoid a second output to a node the junction already serves.
bool HasLineWith(CanvasObject* junction, CanvasObject* shape)
{
    for (qzNode* node = junction->GetLines().First(); node; node = node->Next())
        if (LineAt(node)->GetFrom() == shape || LineAt(node)->GetTo() == shape)
            return true;
    return false;
}

// True when one shape lies inside the other, at any depth the descendant test covers; such a pair
// must not be joined by an extra branch.
bool Related(CanvasObject* a, CanvasObject* b) { return a->HasDescendant(b) || b->HasDescendant(a); }

const char* TypeOfShape(CanvasObject* shape)
{
    vkImageRecord* record = GetImageRecord(shape);
    return record ? DiagramObjectTypeName(record->object) : nullptr;
}

// The start attachment of the nth output of a junction with the given number of targets.
int OutputAttachment(vkArcDefinition* type, int n, int targets)
{
    // n counts from 0, and the number of targets matters only for the first output. One target
    // gives One; three targets on a new junction give Two1, Two2 and Three in turn, and later
    // outputs share Three.
    if (n == 0)
        return targets == 1 ? type->junctionAttachmentOne : type->junctionAttachmentTwo1;
    if (n == 1)
        return type->junctionAttachmentTwo2;
    return type->junctionAttachmentThree;
}

void SetStartAttachment(LineObject* line, int attachment) { line->SetAttachments(attachment, line->GetAttachmentTo()); }

// A new arc object of the type with its line on the card, shown; null when no line could be made.
LineObject* NewArcLine(vkDiagramCard* card, vkArcObject* like, vkArcObject** made)
{
    // The arc object comes first because the line is made as its image. On failure *made is left
    // as it was, so callers test the returned line.
    vkArcObject* arc = new vkArcObject(card->GetDefinition(), like->GetTypeName(), card, like->GetArcImageType());
    arc->SetId(qzNewId());
    LineObject* line = arc->CreateImage(card, like->GetArcImageType(), nullptr);
    if (!line) {
        delete arc;  // which takes it off the card's list
        return nullptr;
    }
    line->Show(TRUE);
    *made = arc;
    return line;
}

}  // namespace

// Walks the source's lines in list order and stops at the first that settles the matter: a wanted
// junction is reused, while a selected direct line of the type asks for a new one. If none does, a
// new junction is still made when the type uses one for single targets or when there are several
// targets.
int ChooseJunction(vkArcDefinition* arcType, CanvasObject* from, const std::vector<CanvasObject*>& targets,
                   CanvasObject** junction)
{
    *junction = nullptr;
    if (!arcType || !arcType->GetJunctionSymbol() || !*arcType->GetJunctionSymbol())
        return vkJUNCTION_NONE;
    for (qzNode* node = from->GetLines().First(); node; node = node->Next()) {
        LineObject* line = LineAt(node);
        if (line->GetFrom() != from || ArcTypeOf(line) != arcType)
            continue;
        CanvasObject* end = line->GetTo();
        if (!end)
            continue;
        if (IsJunctionImage(end)) {
            bool wanted = line->Selected() || end->Selected();
            for (qzNode* j = end->GetLines().First(); j && !wanted; j = j->Next()) {
                // The stem ends at the junction itself and is no target, hence the test against
                // end. The list is searched as well as the selection because
                // ConnectThroughJunction has already deselected the shapes it put there.
                CanvasObject* target = LineAt(j)->GetTo();
                wanted = target && target != end && (target->Selected() || Contains(targets, target));
            }
            if (wanted) {
                *junction = end;
                return vkJUNCTION_REUSE;
            }
        } else if (line->Selected()) {
            return vkJUNCTION_NEW;
        }
    }
    if (arcType->junctionUseTwoWay || targets.size() > 1)
        return vkJUNCTION_NEW;
    return vkJUNCTION_NONE;
}

// y grows downwards, so south means a larger y. With the source at (0, 50) and targets at (200, 0)
// and (200, 100) the centroid is (200, 50): dx is 200 and dy is 0, so the junction faces east and
// stands at x = (0 + 200) / 2 = 100, y = (50 + 50) / 2 = 50. The comparisons are strict, so equal
// distances fall through to east.
void PlaceJunction(float fx, float fy, float cx, float cy, float minX, float minY, float maxX, float maxY,
                   int* orientation, float* x, float* y)
{
    float dx = std::fabs(cx - fx), dy = std::fabs(cy - fy);
    if (cy > fy && dy > dx)
        *orientation = vkJUNCTION_SOUTH;
    else if (cx < fx && dy < dx)
        *orientation = vkJUNCTION_WEST;
    else if (cy < fy && dy > dx)
        *orientation = vkJUNCTION_NORTH;
    else
        *orientation = vkJUNCTION_EAST;
    switch (*orientation) {
    // Facing south, the nearest target is the one with the smallest y; west and north use the
    // largest x and y in the same way, since their targets lie on the lower side of the source.
    case vkJUNCTION_SOUTH:
        *x = (fx + cx) / 2;
        *y = (fy + minY) / 2;
        break;
    case vkJUNCTION_WEST:
        *x = (fx + maxX) / 2;
        *y = (fy + cy) / 2;
        break;
    case vkJUNCTION_NORTH:
        *x = (fx + cx) / 2;
        *y = (fy + maxY) / 2;
        break;
    default:
        *x = (fx + minX) / 2;
        *y = (fy + cy) / 2;
        break;
    }
}

// Reads the orientation from the rotation, within 0.05 radians of a quarter turn; an angle that
// matches none of the three counts as east.
void DoglegJunctionLines(CanvasObject* junction)
{
    float rotation = junction->GetRotation();
    int orientation = vkJUNCTION_EAST;
    if (WithinTolerance(rotation, Pi / 2, 0.05f))
        orientation = vkJUNCTION_SOUTH;
    else if (WithinTolerance(rotation, Pi, 0.05f))
        orientation = vkJUNCTION_WEST;
    else if (WithinTolerance(rotation, 3 * Pi / 2, 0.05f))
        orientation = vkJUNCTION_NORTH;
    std::vector<LineObject*> outputs = Outputs(junction);
    if (outputs.size() == 1) {
        qzList* points = outputs[0]->GetLineControlPoints();
        if (points && points->Number() == 3) {
            outputs[0]->DeleteLineControlPoint();
            return;
        }
    }
    for (LineObject* line : outputs) {
        if (line->Selected())
            line->Select(FALSE);
        qzList* points = line->GetLineControlPoints();
        CanvasObject* end = line->GetTo();
        if (!points || points->Number() < 2 || !end)
            continue;
        // With three or more control points the second one serves as the bend; a line with only
        // its two ends gets a point inserted.
        qzPoint* bend = points->Number() >= 3 ? (qzPoint*)points->First()->Next()->Data()
                                              : (qzPoint*)line->InsertLineControlPoint()->Data();
        float sx, sy, ex, ey;
        if (orientation == vkJUNCTION_EAST || orientation == vkJUNCTION_WEST) {
            // The end points depend on where the bend lies, so it is first set from the two
            // centres, and then moved onto the ends that were found. Facing east or west, ends at
            // (110, 100) and (180, 155) put the bend at (110, 155): the line runs vertically from
            // the junction, then horizontally into the target.
            bend->x = junction->GetX();
            bend->y = end->GetY();
            line->FindLineEndPoints(&sx, &sy, &ex, &ey);
            bend->x = sx;
            bend->y = ey;
        } else {
            // Facing south or north the roles swap: the line leaves horizontally at the junction's
            // end height and then runs vertically to the target.
            bend->x = end->GetX();
            bend->y = junction->GetY();
            line->FindLineEndPoints(&sx, &sy, &ex, &ey);
            bend->x = ex;
            bend->y = sy;
        }
        line->SetEnds(sx, sy, ex, ey);
    }
}

void RedoglegJunctionLines(CanvasObject* junction)
{
    vkArcDefinition* type = nullptr;
    // The junction shape is not asked for its type; the first of its lines that has an arc type
    // supplies it.
    for (qzNode* node = junction->GetLines().First(); node && !type; node = node->Next())
        type = ArcTypeOf(LineAt(node));
    if (!type || !type->junctionAutoDogleg)
        return;
    DoglegJunctionLines(junction);
    junction->Move(junction->GetX(), junction->GetY(), FALSE);
}

// FALSE means that the line was not attached here and is still the caller's to attach. The target
// and the accepted nodes are deselected before the decision, so they stay deselected even then. On
// TRUE the given arc still has no connection from this function; only the extra branches get
// theirs here.
Bool ConnectThroughJunction(vkDiagramCard* card, vkArcObject* arc, LineObject* line, CanvasObject* from,
                            CanvasObject* to, int fromAttachment, int toAttachment)
{
    vkArcDefinition* type = arc->GetArcDefinition();
    ObjectCanvas* canvas = from->GetCanvas();
    if (!type || !canvas || !canvas->GetShapeList())
        return FALSE;
    vkImageRecord* fromRecord = GetImageRecord(from);
    const char* fromType = fromRecord ? DiagramObjectTypeName(fromRecord->object) : nullptr;

    // The targets: the target, then every other selected node the arc type may reach.
    std::vector<CanvasObject*> targets{to};
    to->Select(FALSE);
    float sumX = to->GetX(), sumY = to->GetY();
    int count = 1;
    float minX = to->GetX(), maxX = to->GetX(), minY = to->GetY(), maxY = to->GetY();
    // The selection is copied first because the loop deselects shapes as it accepts them.
    std::vector<CanvasObject*> selected;
    canvas->GetSelectedShapes(selected);
    for (CanvasObject* shape : selected) {
        // Lines, the two ends themselves, and shapes that contain or lie in either end are no
        // further targets.
        if (!shape->Selected() || shape == to || shape == from || Related(shape, to) || Related(shape, from) ||
            shape->IsKindOf(QZ_CLASSINFO(LineObject)))
            continue;
        vkImageRecord* top = GetImageRecord(shape);
        if (!top || top->kind != vkIMAGE_NODE || !top->object || !type->CanConnect(fromType, TypeOfShape(shape)))
            continue;
        targets.push_back(shape);
        shape->Select(FALSE);
        float x = shape->GetX(), y = shape->GetY();
        sumX += x;
        sumY += y;
        ++count;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }

    CanvasObject* junction = nullptr;
    int decision = ChooseJunction(type, from, targets, &junction);
    if (decision == vkJUNCTION_NONE)
        return FALSE;
    float jx = 0, jy = 0;
    int orientation = vkJUNCTION_EAST;
    if (decision == vkJUNCTION_REUSE) {
        junction->Select(FALSE);
        // Erased at its old place before its lines change; the Move at the end draws it again at
        // the same position.
        junction->Erase();
        jx = junction->GetX();
        jy = junction->GetY();
    } else {
        junction = type->CreateJunctionImage(card, nullptr);
        if (!junction) {
            ReportError("Could not create junction image.");
            return FALSE;
        }
        junction->SetDC(canvas->GetDC());
        card->AddShape(junction);
        junction->Show(TRUE);
        // The arcs of the type already leaving the source for nodes now leave the junction.
        std::vector<LineObject*> moving;
        // Collected first and moved afterwards, because moving a line takes its node out of the
        // list being walked.
        for (qzNode* node = from->GetLines().First(); node; node = node->Next()) {
            LineObject* other = LineAt(node);
            if (other->GetFrom() == from && ArcTypeOf(other) == type && other->GetTo() &&
                !IsJunctionImage(other->GetTo()))
                moving.push_back(other);
        }
        for (LineObject* other : moving) {
            other->Erase();
            // The line changes lists and its from end together; Outputs checks both, so a line
            // with only one of them changed would not be counted as an output.
            from->GetLines().DeleteObject(other);
            junction->GetLines().Append(other);
            other->SetFrom(junction);
            SetStartAttachment(other, type->junctionAttachmentOne);
            other->ClearArrowsAtPosition(0);
            CanvasObject* end = other->GetTo();
            // An end that is also a target is already in the sums and must not weigh twice in the
            // centroid.
            if (!Contains(targets, end)) {
                sumX += end->GetX();
                sumY += end->GetY();
                ++count;
            }
        }
        PlaceJunction(from->GetX(), from->GetY(), sumX / count, sumY / count, minX, minY, maxX, maxY, &orientation,
                      &jx, &jy);
        // Quarter turns by orientation: south is 1 and gives Pi / 2, which DoglegJunctionLines
        // later recognises.
        junction->Rotate(0, 0, orientation * Pi / 2);
        // The stem: an arc object of its own with no connection and no arrowheads at its end.
        vkArcObject* stemArc = nullptr;
        if (LineObject* stem = NewArcLine(card, arc, &stemArc)) {
            stem->ClearArrowsAtPosition(1);
            from->AddLine(stem, junction, fromAttachment, type->junctionAttachmentInput);
        }
    }

    // Counted before the new line joins, so that numbering goes on after the outputs already
    // there. A lone output moves from its single place to Two1, the new line then takes Two2 and a
    // further one Three.
    int n = (int)Outputs(junction).size();
    if (n == 1)
        SetStartAttachment(Outputs(junction)[0], type->junctionAttachmentTwo1);
    // Attachment 0 is provisional; the loop below sets the real start attachment once the output's
    // number is known.
    junction->AddLine(line, to, 0, toAttachment);
    line->ClearArrowsAtPosition(0);

    vkNodeObject* fromObject = fromRecord ? (vkNodeObject*)fromRecord->object : nullptr;
    int targetCount = (int)targets.size();
    for (CanvasObject* target : targets) {
        LineObject* output = nullptr;
        if (target == to) {
            // The target already has its line by now, so it must be picked out before HasLineWith,
            // which would skip it.
            output = line;
        } else if (!HasLineWith(junction, target)) {
            vkArcObject* branchArc = nullptr;
            output = NewArcLine(card, arc, &branchArc);
            if (!output)
                continue;
            AddSelectedArcAnnotations(card, arc->GetTypeName(), output, arc->GetArcImageType(), -1);
            junction->AddLine(output, target, 0, toAttachment);
            output->ClearArrowsAtPosition(0);
            vkImageRecord* targetRecord = GetImageRecord(target);
            vkImageRecord* own = (vkImageRecord*)target->GetClientData();
            // The target's own record is preferred; the one GetImageRecord finds stands in when
            // the target has none with an object.
            vkNodeObject* targetObject =
                (vkNodeObject*)(own && own->object ? own->object : targetRecord ? targetRecord->object : nullptr);
            if (fromObject && targetObject)
                branchArc->AddConnection(fromObject, targetObject, output);
        } else {
            continue;
        }
        // Only outputs attached in this call reach this point, so skipped targets use up no
        // number.
        SetStartAttachment(output, OutputAttachment(type, n, targetCount));
        ++n;
    }

    if (decision == vkJUNCTION_NEW) {
        // The dogleg below works from the junction's centre, so a new junction must have its
        // position before the bends are set.
        junction->SetX(jx);
        junction->SetY(jy);
    }
    if (type->junctionAutoDogleg)
        DoglegJunctionLines(junction);
    junction->Move(jx, jy, TRUE);
    return TRUE;
}

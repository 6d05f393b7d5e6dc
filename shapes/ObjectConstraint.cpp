/*
 * Moves a set of shapes to the places that one constraining shape dictates. Evaluate reads the
 * extents of the constrained shapes, works out a new centre for each from the kind, and moves
 * those that stand too far from it; for the centring kinds Distribute lays out the whole row or
 * column at once. Its result tells the caller whether another round is needed, since one
 * constraint's moves may upset another. The table of kinds is separate: Evaluate does not read it,
 * and InitObjectConstraintTypes fills it.
 */
#include "shapes/ObjectConstraint.h"

#include <vector>

#include "foundation/qzUtilities.h"
#include "shapes/CanvasObject.h"

// Integer keys, so each entry is appended together with its code.
qzList ObjectConstraintTypes(qzListKeyInteger);

ObjectConstraint::ObjectConstraint(int constraintKind, CanvasObject* constraining, qzList& constrained)
    : xSpacing(0), ySpacing(0), kind(constraintKind), name(qzCopyString("noname")), id(0),
      constrainingObject(constraining)
{
    for (qzNode* node = constrained.First(); node; node = node->Next())
        constrainedObjects.Append(node->Data());
}

ObjectConstraint::~ObjectConstraint()
{
    delete[] name;
}

namespace {

// Spreads shapes of the given extents along one axis of a constraining extent about its centre:
// equal gaps before, between and after them when they fit, else the spacing between them and the
// run overflowing both sides alike.
std::vector<float> Distribute(const std::vector<float>& extents, float centre, float extent, float spacing)
{
    // One gap more than there are shapes: three shapes leave four gaps.
    const float n = float(extents.size() + 1);
    float total = 0;
    for (float e : extents)
        total += e;
    float gap, run;
    // With centre 50, extent 100 and shapes of 20 and 30: spacing 5 needs 65, which fits, so the
    // gaps become 50 / 3 and the run starts at 0. Spacing 20 needs 110, so the gap stays 20 and
    // the run goes from -5 to 105, with centres at 25 and 70.
    if (n * spacing + total > extent) {
        gap = spacing;
        run = centre - (n * spacing + total) / 2;
    } else {
        gap = (extent - total) / n;
        run = centre - extent / 2;
    }
    std::vector<float> centres;
    for (float e : extents) {
        const float c = run + gap + e / 2;
        centres.push_back(c);
        run = c + e / 2;
    }
    return centres;
}

}  // namespace

// Positions are centres throughout, so edges are reached by adding or taking away half a size.
Bool ObjectConstraint::Evaluate()
{
    if (!constrainingObject || kind < 1 || kind > 15)
        return FALSE;
    float W, H;
    constrainingObject->GetOwnSize(&W, &H);
    const float X = constrainingObject->GetX(), Y = constrainingObject->GetY();

    const int count = constrainedObjects.Number();
    // All sizes are read before the first move, because Distribute needs their total before it can
    // place even the first shape.
    std::vector<float> widths, heights;
    for (qzNode* node = constrainedObjects.First(); node; node = node->Next()) {
        float w, h;
        ((CanvasObject*)node->Data())->GetBoundingBoxMax(&w, &h);
        widths.push_back(w);
        heights.push_back(h);
    }
    // Each stays empty unless the kind centres along its axis; the switch below indexes them only
    // for those kinds.
    std::vector<float> xs, ys;
    if (kind == CONSTRAINT_CENTRED_HORIZONTALLY || kind == CONSTRAINT_CENTRED_BOTH)
        xs = Distribute(widths, X, W, xSpacing);
    if (kind == CONSTRAINT_CENTRED_VERTICALLY || kind == CONSTRAINT_CENTRED_BOTH)
        ys = Distribute(heights, Y, H, ySpacing);

    Bool moved = FALSE;
    int i = 0;
    // The arrays hold count entries, so the index is bounded as well as the node.
    for (qzNode* node = constrainedObjects.First(); node && i < count; node = node->Next(), ++i) {
        CanvasObject* shape = (CanvasObject*)node->Data();
        const float w = widths[i], h = heights[i];
        float x = shape->GetX(), y = shape->GetY();
        switch (kind) {
        case CONSTRAINT_CENTRED_VERTICALLY: y = ys[i]; break;
        case CONSTRAINT_CENTRED_HORIZONTALLY: x = xs[i]; break;
        case CONSTRAINT_CENTRED_BOTH: x = xs[i]; y = ys[i]; break;
        // With X 100, W 40, w 20 and spacing 5 the centre becomes 65: the shape's right edge is at
        // 75, 5 short of the constraining edge at 80.
        case CONSTRAINT_LEFT_OF: x = X - W / 2 - w / 2 - xSpacing; break;
        case CONSTRAINT_RIGHT_OF: x = X + W / 2 + w / 2 + xSpacing; break;
        case CONSTRAINT_ABOVE: y = Y - H / 2 - h / 2 - ySpacing; break;
        case CONSTRAINT_BELOW: y = Y + H / 2 + h / 2 + ySpacing; break;
        case CONSTRAINT_ALIGNED_TOP: y = Y - H / 2 + h / 2 + ySpacing; break;
        case CONSTRAINT_ALIGNED_BOTTOM: y = Y + H / 2 - h / 2 - ySpacing; break;
        case CONSTRAINT_ALIGNED_LEFT: x = X - W / 2 + w / 2 + xSpacing; break;
        case CONSTRAINT_ALIGNED_RIGHT: x = X + W / 2 - w / 2 - xSpacing; break;
        // The midaligned kinds put the shape's centre on the edge itself, and the spacing plays no
        // part.
        case CONSTRAINT_MIDALIGNED_TOP: y = Y - H / 2; break;
        case CONSTRAINT_MIDALIGNED_BOTTOM: y = Y + H / 2; break;
        case CONSTRAINT_MIDALIGNED_LEFT: x = X - W / 2; break;
        // Only kind 15 arrives here, as the check at the top turns away codes outside 1 to 15.
        default: x = X + W / 2; break;
        }
        // A difference of up to 0.5 counts as being in place, so that rounding alone does not keep
        // repeated evaluation going.
        if (!Equals(x, shape->GetX()) || !Equals(y, shape->GetY())) {
            // The unchanged coordinate goes back as it was; nothing is drawn.
            shape->Move(Equals(x, shape->GetX()) ? shape->GetX() : x, Equals(y, shape->GetY()) ? shape->GetY() : y,
                        FALSE);
            moved = TRUE;
        }
    }
    return moved;
}

ObjectConstraintType::ObjectConstraintType(int typeCode, const char* menuName, const char* typePhrase)
    : code(typeCode), name(qzCopyString(menuName)), phrase(qzCopyString(typePhrase))
{
}

ObjectConstraintType::~ObjectConstraintType()
{
    delete[] name;
    delete[] phrase;
}

void InitObjectConstraintTypes()
{
    // A second start-up keeps the table it made first.
    if (ObjectConstraintTypes.Number() > 0)
        return;
    // The rows must stay in the order of the CONSTRAINT_ codes: code 4, CONSTRAINT_LEFT_OF, takes
    // row 3, "Left of".
    static const struct {
        const char* name;
        const char* phrase;
    } kinds[15] = {
        {"Centre vertically", "centred vertically w.r.t."},
        {"Centre horizontally", "centred horizontally w.r.t."},
        {"Centre", "centred w.r.t."},
        {"Left of", "left of"},
        {"Right of", "right of"},
        {"Above", "above"},
        {"Below", "below"},
        {"Top-aligned", "aligned to the top of"},
        {"Bottom-aligned", "aligned to the bottom of"},
        {"Left-aligned", "aligned to the left of"},
        {"Right-aligned", "aligned to the right of"},
        {"Top-midaligned", "centred on the top of"},
        {"Bottom-midaligned", "centred on the bottom of"},
        {"Left-midaligned", "centred on the left of"},
        {"Right-midaligned", "centred on the right of"},
    };
    for (int code = 1; code <= 15; ++code)
        ObjectConstraintTypes.Append(code, new ObjectConstraintType(code, kinds[code - 1].name, kinds[code - 1].phrase));
}

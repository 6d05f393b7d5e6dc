/*
 * Lets scripts create, query and change arc images, the lines that join node images on a diagram
 * card. A script call enters through a clips wrapper, which checks and reads the arguments and
 * passes them to the Morva function that does the work. That function finds the line by card and
 * image id, reports trouble on the script error stream and answers with a plain value such as -1,
 * 0 or null. The tables at the end tie script names to wrappers, and RegisterArcImageFamily hands
 * them to the engine.
 */
#include "app/scriptapi/ArcImageScriptFunctions.h"

#include "app/cards/IndexObjects.h"
#include "app/cards/TypeRegistry.h"
#include "app/definitions/DiagramDefinition.h"
#include "app/definitions/ImageRecord.h"
#include "app/diagrams/DiagramCard.h"
#include "app/diagrams/ImageEvents.h"
#include "app/scriptapi/DiagramCardScriptFunctions.h"
#include "app/scriptapi/DiagramImageScriptFunctions.h"
#include "app/scriptapi/ScriptFunctionSupport.h"
#include "graphics/qzPoint.h"
#include "scripthost/ScriptEngine.h"
#include "scripthost/ScriptErrorStream.h"
#include "shapes/LineObject.h"
#include "scripthost/ClipsEngine.h"

#include <cstring>

namespace {

// The arc image with the card looked up first ("could not find card ", then "could not find arc
// image "), or the arc image alone ("could not find image ").
LineObject* CheckedArc(const char* implementation, int32_t cardId, long imageId)
{
    // The cast is unchecked, so the kind asked for has to stay vkKIND_ARC_IMAGE.
    return (LineObject*)FindCardAndImage(implementation, cardId, imageId, vkKIND_ARC_IMAGE, "arc image ");
}

LineObject* ArcOnly(const char* implementation, int32_t cardId, long imageId)
{
    return (LineObject*)FindImageOnly(implementation, cardId, imageId, vkKIND_ARC_IMAGE, "image ");
}

// A missing shape, or one without an image record, counts as no junction, so callers may pass a
// line's end without testing it.
bool IsJunction(CanvasObject* shape)
{
    vkImageRecord* record = shape ? (vkImageRecord*)shape->GetClientData() : nullptr;
    return record && record->kind == vkIMAGE_JUNCTION;
}

// The point of the id (1 the from end), or null: 0 and ids past the count write their lines, a
// negative id none.
qzPoint* ControlPoint(const char* implementation, LineObject* line, long pointId)
{
    qzList* points = line->GetLineControlPoints();
    // A line without a point list counts as having no points, so any positive id is then refused
    // as too big.
    long count = points ? points->Number() : 0;
    if (pointId == 0) {
        scriptErrorStream << "Error in " << implementation << ": point id must not be zero.\n";
        return nullptr;
    }
    if (pointId > count) {
        scriptErrorStream << "Error in " << implementation << ": invalid point id (bigger than number of points).\n";
        return nullptr;
    }
    // Ids count from 1 and Nth from 0: with three points, id 3 reads Nth(2) and id 4 was refused
    // above. A positive id that gets here also proves that the list exists.
    return pointId < 0 ? nullptr : (qzPoint*)points->Nth((int)pointId - 1)->Data();
}

// Adds or removes a control point with the line off the window, then draws it; 0 for a line
// that is no arc image.
long EditPoints(const char* implementation, int32_t cardId, long imageId, bool add)
{
    LineObject* line = CheckedArc(implementation, cardId, imageId);
    if (!line || !line->GetClientData())
        return 0;
    // A selected line is deselected while it still has its old points, and it is not selected
    // again afterwards.
    if (line->Selected())
        line->Select(FALSE);
    line->Erase();
    if (add)
        line->InsertLineControlPoint();
    else
        line->DeleteLineControlPoint();
    line->Draw();
    // The 1 means that the line was found and the edit called for; what the insert or delete did
    // is not looked at.
    return 1;
}

}  // namespace

// Answers the new image's id, or -1 when a check fails. The checks run from the card to its node
// images to the arc type, and nothing is created until all have passed.
long MorvaArcImageCreate(int32_t cardId, const char* arcTypeName, long fromImageId, long toImageId, int fromAttachment,
                         int toAttachment, const char* arcImageName)
{
    // CLIPS gives a null lexeme for an argument that is neither symbol nor string; it ends here
    // without a line of its own.
    if (!arcTypeName)
        return -1;
    vkDiagramCard* card = FindDiagramCardOrSay("MorvaArcImageCreate", cardId);
    // From here on the card is the one OpenDiagramCard answers, which may be null; the lookups
    // below must use that pointer.
    if (!card || !(card = OpenDiagramCard(card)))
        return -1;
    // Both ends are looked up on the same card, so an arc cannot join nodes of two cards.
    CanvasObject* from = LookUpImage(card, fromImageId, vkKIND_NODE_IMAGE);
    CanvasObject* to = LookUpImage(card, toImageId, vkKIND_NODE_IMAGE);
    if (!from || !to) {
        scriptErrorStream << "Error in MorvaArcImageCreate: could not find one or both node images to link.\n";
        return -1;
    }
    vkImageRecord* record = (vkImageRecord*)from->GetClientData();
    if (!record || !to->GetClientData()) {
        scriptErrorStream << "Error in MorvaArcImageCreate: Invalid node images\n";
        return -1;
    }
    // The type must be known to the card's own diagram definition; a card without a definition
    // gets the same message.
    if (!card->GetDefinition() || !card->GetDefinition()->FindArcDefinition(arcTypeName)) {
        scriptErrorStream << "Error in MorvaArcImageCreate: could not find arc type " << arcTypeName
                          << " in diagram definition.\n";
        return -1;
    }
    LineObject* line = CreateArcImage(record, from, to, fromAttachment, toAttachment, arcTypeName, arcImageName);
    return line ? line->GetId() : -1;
}

// The answer -1 stands both for an image that was not found and for a line with no node at this
// end.
long MorvaArcImageGetImageFrom(int32_t cardId, long imageId)
{
    LineObject* line = ArcOnly("MorvaArcImageGetImageFrom", cardId, imageId);
    return line && line->GetFrom() ? line->GetFrom()->GetId() : -1;
}

long MorvaArcImageGetImageTo(int32_t cardId, long imageId)
{
    LineObject* line = ArcOnly("MorvaArcImageGetImageTo", cardId, imageId);
    return line && line->GetTo() ? line->GetTo()->GetId() : -1;
}

long MorvaArcImageGetAttachmentFrom(int32_t cardId, long imageId)
{
    LineObject* line = ArcOnly("MorvaArcImageGetAttachmentFrom", cardId, imageId);
    return line ? line->GetAttachmentFrom() : -1;
}

long MorvaArcImageGetAttachmentTo(int32_t cardId, long imageId)
{
    LineObject* line = ArcOnly("MorvaArcImageGetAttachmentTo", cardId, imageId);
    return line ? line->GetAttachmentTo() : -1;
}

// Moves one end of the line to another attachment point of the node it is already on, and with a
// position of 0 or more also sets its place among the lines there. The node's links are erased
// first and laid out again at the end. Answers 0 when the line or the node at that end is missing.
long MorvaArcImageChangeAttachment(int32_t cardId, long imageId, int toEnd, int attachment, long position)
{
    LineObject* line = CheckedArc("MorvaArcImageChangeAttachment", cardId, imageId);
    CanvasObject* node = line ? (toEnd ? line->GetTo() : line->GetFrom()) : nullptr;
    if (!node)
        return 0;
    // Erasing has to come before the attachment and the list order change, while the links still
    // stand where they were drawn.
    node->EraseLinks(-1, FALSE);
    // SetAttachments takes both ends, so the end that stays is passed back with its present value.
    if (toEnd)
        line->SetAttachments(line->GetAttachmentFrom(), attachment);
    else
        line->SetAttachments(attachment, line->GetAttachmentTo());
    // A negative position, which the wrapper passes when the script gives none, changes the
    // attachment and leaves the list order alone.
    if (position >= 0) {
        qzList& lines = node->GetLines();
        // Taken out first, so that the position counts the other lines only and the line cannot be
        // found as its own neighbour.
        lines.DeleteObject(line);
        // The others whose same end is at this node and point, in list order.
        qzNode* before = nullptr;
        long seen = 0;
        for (qzNode* each = lines.First(); each && !before; each = each->Next()) {
            LineObject* other = (LineObject*)each->Data();
            bool here = toEnd ? other->GetTo() == node && other->GetAttachmentTo() == attachment
                              : other->GetFrom() == node && other->GetAttachmentFrom() == attachment;
            // The count goes up only for lines at this point. With others A, B and C there and
            // position 1, A is number 0 and B number 1, so the line goes in before B. With too few
            // such lines, before stays null.
            if (here && seen++ == position)
                before = each;
        }
        // Position 0 puts the line at the head of the node's whole list, ahead of lines at other
        // attachment points too.
        if (position == 0)
            lines.Insert(line);
        else
            lines.Insert(before, line);
        // Needed only in this branch, where the order of the node's lines has changed.
        LineObject::ForgetPlaces();
    }
    // Runs for a negative position too, since the links were erased in either case.
    node->MoveLinks();
    return 1;
}

// Three answers: 1 for a spline, 0 for a straight line, -1 when the image is not found.
long MorvaArcImageIsSpline(int32_t cardId, long imageId)
{
    LineObject* line = ArcOnly("MorvaArcImageIsSpline", cardId, imageId);
    return line ? (line->IsSpline() ? 1 : 0) : -1;
}

long MorvaArcImageSetSpline(int32_t cardId, long imageId, int spline)
{
    if (LineObject* line = ArcOnly("MorvaArcImageSetSpline", cardId, imageId))
        line->SetSpline(spline ? TRUE : FALSE);
    // The answer is -1 whether or not the line was found; a missing image shows only on the error
    // stream.
    return -1;
}

long MorvaArcImageControlPointCount(int32_t cardId, long imageId)
{
    LineObject* line = CheckedArc("MorvaArcImageControlPointCount", cardId, imageId);
    // The answer 0 covers a line that was not found, one without an image record and one without a
    // point list.
    if (!line || !line->GetClientData() || !line->GetLineControlPoints())
        return 0;
    return line->GetLineControlPoints()->Number();
}

long MorvaArcImageControlPointAdd(int32_t cardId, long imageId)
{
    return EditPoints("MorvaArcImageControlPointAdd", cardId, imageId, true);
}

long MorvaArcImageControlPointRemove(int32_t cardId, long imageId)
{
    return EditPoints("MorvaArcImageControlPointRemove", cardId, imageId, false);
}

long MorvaArcImageControlPointMove(int32_t cardId, long imageId, long pointId, double x, double y)
{
    LineObject* line = CheckedArc("MorvaArcImageControlPointMove", cardId, imageId);
    qzPoint* point = line ? ControlPoint("MorvaArcImageControlPointMove", line, pointId) : nullptr;
    if (!point)
        return 0;
    // Writes straight into the line's own point, narrowing the script's doubles to float.
    // BoundsChanged must follow, because the line cannot notice a change made behind its back.
    point->x = (float)x;
    point->y = (float)y;
    line->BoundsChanged();
    return 1;
}

// Answers 0.0 when there is no such line or point, which a script cannot tell from a real
// coordinate of 0 except by the error stream.
double MorvaArcImageControlPointX(int32_t cardId, long imageId, long pointId)
{
    LineObject* line = CheckedArc("MorvaArcImageControlPointX", cardId, imageId);
    qzPoint* point = line ? ControlPoint("MorvaArcImageControlPointX", line, pointId) : nullptr;
    return point ? point->x : 0.0;
}

double MorvaArcImageControlPointY(int32_t cardId, long imageId, long pointId)
{
    LineObject* line = CheckedArc("MorvaArcImageControlPointY", cardId, imageId);
    qzPoint* point = line ? ControlPoint("MorvaArcImageControlPointY", line, pointId) : nullptr;
    return point ? point->y : 0.0;
}

long MorvaArcImageSetAlignmentType(int32_t cardId, long imageId, int toEnd, const char* type)
{
    LineObject* line = CheckedArc("MorvaArcImageSetAlignmentType", cardId, imageId);
    if (!line)
        return 0;
    // Checked before the comparisons because strcmp must not be given null; a missing image has
    // been reported by then and ends the call first.
    if (!type) {
        scriptErrorStream << "Error in MorvaArcImageSetAlignmentType: no alignment type\n";
        return 0;
    }
    // SetAlignmentType takes a number: 2 for aligning to the next handle, 0 for none.
    // MorvaArcImageGetAlignmentType tests for the same 2, so the two must change together.
    int bit;
    if (strcmp(type, "ALIGN_TO_NEXT_HANDLE") == 0)
        bit = 2;
    else if (strcmp(type, "ALIGN_NONE") == 0)
        bit = 0;
    else {
        scriptErrorStream << "Error in MorvaArcImageSetAlignmentType: type should be ALIGN_TO_NEXT_HANDLE or "
                             "ALIGN_NONE.\n";
        return 0;
    }
    line->SetAlignmentType(toEnd ? TRUE : FALSE, bit);
    return 1;
}

const char* MorvaArcImageGetAlignmentType(int32_t cardId, long imageId, int toEnd)
{
    LineObject* line = CheckedArc("MorvaArcImageGetAlignmentType", cardId, imageId);
    if (!line)
        return nullptr;
    // Any value other than 2 reads as ALIGN_NONE. Both names are literals, so the caller has
    // nothing to free.
    return line->GetAlignmentType(toEnd ? TRUE : FALSE) == 2 ? "ALIGN_TO_NEXT_HANDLE" : "ALIGN_NONE";
}

// A stem is an arc that ends at a junction, and a leg is one that starts at a junction; an arc
// between two junctions is both. The answer 0 also covers an arc that was not found.
long MorvaArcImageIsStem(int32_t cardId, long imageId)
{
    LineObject* line = CheckedArc("MorvaArcImageIsStem", cardId, imageId);
    return line && IsJunction(line->GetTo()) ? 1 : 0;
}

long MorvaArcImageIsLeg(int32_t cardId, long imageId)
{
    LineObject* line = CheckedArc("MorvaArcImageIsLeg", cardId, imageId);
    return line && IsJunction(line->GetFrom()) ? 1 : 0;
}

// ---- Wrappers ----

namespace {

// Shared by the x and y wrappers, which differ only in the function given as template argument. A
// wrong argument count gives 0.0, the same answer as a missing point.
template <double (*Implementation)(int32_t, long, long)>
double PointCoordinate(void* env, const char* actualName)
{
    if (!ArgumentsExactly(env, actualName, 3))
        return 0.0;
    return Implementation(IndexIdArgument(env, 1), ImageIdArgument(env, 2), OptionalInteger(env, 3, 0));
}

// Card, type and the two node images are required. With four arguments both attachments become 0
// and the image name null.
long clipsArcImageCreate(void* env)
{
    if (!ArgumentsAtLeast(env, "clipsArcImageCreate", 4))
        return -1;
    const char* type = EnvRtnLexeme(env, 2);
    const char* imageName = OptionalLexeme(env, 7, nullptr);
    return MorvaArcImageCreate(IndexIdArgument(env, 1), type, OptionalInteger(env, 3, INT32_MIN),
                               OptionalInteger(env, 4, INT32_MIN), (int)OptionalInteger(env, 5, 0),
                               (int)OptionalInteger(env, 6, 0), imageName);
}

long clipsArcImageGetImageFrom(void* env)
{
    return CardAndId<MorvaArcImageGetImageFrom, -1, ImageIdArgument>(env, "clipsArcImageGetImageFrom");
}
long clipsArcImageGetImageTo(void* env) { return CardAndId<MorvaArcImageGetImageTo, -1, ImageIdArgument>(env, "clipsArcImageGetImageTo"); }
long clipsArcImageGetAttachmentFrom(void* env)
{
    return CardAndId<MorvaArcImageGetAttachmentFrom, -1, ImageIdArgument>(env, "clipsArcImageGetAttachmentFrom");
}
long clipsArcImageGetAttachmentTo(void* env)
{
    return CardAndId<MorvaArcImageGetAttachmentTo, -1, ImageIdArgument>(env, "clipsArcImageGetAttachmentTo");
}

long clipsArcImageChangeAttachment(void* env)
{
    if (!ArgumentsAtLeast(env, "clipsArcImageChangeAttachment", 4))
        return 0;
    // The fifth argument is optional; its default of -1 skips the reordering and changes the
    // attachment alone.
    return MorvaArcImageChangeAttachment(IndexIdArgument(env, 1), ImageIdArgument(env, 2), (int)OptionalInteger(env, 3, 0),
                                         (int)OptionalInteger(env, 4, 0), OptionalInteger(env, 5, -1));
}

long clipsArcImageIsSpline(void* env) { return CardAndId<MorvaArcImageIsSpline, -1, ImageIdArgument>(env, "clipsArcImageIsSpline"); }
long clipsArcImageSetSpline(void* env)
{
    return CardImageFlag<MorvaArcImageSetSpline, -1>(env, "clipsArcImageSetSpline");
}
long clipsArcImageControlPointCount(void* env)
{
    return CardAndId<MorvaArcImageControlPointCount, 0, ImageIdArgument>(env, "clipsArcImageControlPointCount");
}
long clipsArcImageControlPointAdd(void* env)
{
    return CardAndId<MorvaArcImageControlPointAdd, 0, ImageIdArgument>(env, "clipsArcImageControlPointAdd");
}
long clipsArcImageControlPointRemove(void* env)
{
    return CardAndId<MorvaArcImageControlPointRemove, 0, ImageIdArgument>(env, "clipsArcImageControlPointRemove");
}

long clipsArcImageControlPointMove(void* env)
{
    // All five arguments must be there, so a point cannot be moved along one axis without giving
    // the other coordinate.
    if (!ArgumentsExactly(env, "clipsArcImageControlPointMove", 5))
        return 0;
    return MorvaArcImageControlPointMove(IndexIdArgument(env, 1), ImageIdArgument(env, 2), OptionalInteger(env, 3, 0),
                                         EnvRtnDouble(env, 4), EnvRtnDouble(env, 5));
}

double clipsArcImageControlPointX(void* env)
{
    return PointCoordinate<MorvaArcImageControlPointX>(env, "clipsArcImageControlPointX");
}
double clipsArcImageControlPointY(void* env)
{
    return PointCoordinate<MorvaArcImageControlPointY>(env, "clipsArcImageControlPointY");
}

long clipsArcImageSetAlignmentType(void* env)
{
    if (!ArgumentsExactly(env, "clipsArcImageSetAlignmentType", 4))
        return 0;
    // This may be null when the argument is not a symbol or string; MorvaArcImageSetAlignmentType
    // reports that case.
    const char* type = EnvRtnLexeme(env, 4);
    return MorvaArcImageSetAlignmentType(IndexIdArgument(env, 1), ImageIdArgument(env, 2), (int)OptionalInteger(env, 3, 0),
                                         type);
}

// The engine expects a function declared 's' to answer one of its own text values, not a char
// pointer, so both ways out go through TextResult, the null text included.
void* clipsArcImageGetAlignmentType(void* env)
{
    if (!ArgumentsExactly(env, "clipsArcImageGetAlignmentType", 3))
        return TextResult(env, nullptr);
    return TextResult(env, MorvaArcImageGetAlignmentType(IndexIdArgument(env, 1), ImageIdArgument(env, 2),
                                                         (int)OptionalInteger(env, 3, 0)));
}

long clipsArcImageIsStem(void* env) { return CardAndId<MorvaArcImageIsStem, -1, ImageIdArgument>(env, "clipsArcImageIsStem"); }
long clipsArcImageIsLeg(void* env) { return CardAndId<MorvaArcImageIsLeg, -1, ImageIdArgument>(env, "clipsArcImageIsLeg"); }

// The letter tells the engine what the wrapper returns: 'l' a long, 'd' a double, 's' a string. It
// must match the wrapper's C++ return type, because the compiler does not check the one against
// the other.
const ScriptFunctionEntry arcImageFunctions[] = {
    SCRIPT_FUNCTION("arc-image-create", 'l', clipsArcImageCreate),
    SCRIPT_FUNCTION("arc-image-get-image-from", 'l', clipsArcImageGetImageFrom),
    SCRIPT_FUNCTION("arc-image-get-image-to", 'l', clipsArcImageGetImageTo),
    SCRIPT_FUNCTION("arc-image-get-attachment-from", 'l', clipsArcImageGetAttachmentFrom),
    SCRIPT_FUNCTION("arc-image-get-attachment-to", 'l', clipsArcImageGetAttachmentTo),
    SCRIPT_FUNCTION("arc-image-change-attachment", 'l', clipsArcImageChangeAttachment),
    SCRIPT_FUNCTION("arc-image-is-spline", 'l', clipsArcImageIsSpline),
    SCRIPT_FUNCTION("arc-image-set-spline", 'l', clipsArcImageSetSpline),
    SCRIPT_FUNCTION("arc-image-control-point-count", 'l', clipsArcImageControlPointCount),
    SCRIPT_FUNCTION("arc-image-control-point-add", 'l', clipsArcImageControlPointAdd),
    SCRIPT_FUNCTION("arc-image-control-point-remove", 'l', clipsArcImageControlPointRemove),
    SCRIPT_FUNCTION("arc-image-control-point-move", 'l', clipsArcImageControlPointMove),
    SCRIPT_FUNCTION("arc-image-control-point-x", 'd', clipsArcImageControlPointX),
    SCRIPT_FUNCTION("arc-image-control-point-y", 'd', clipsArcImageControlPointY),
    SCRIPT_FUNCTION("arc-image-set-alignment-type", 'l', clipsArcImageSetAlignmentType),
    SCRIPT_FUNCTION("arc-image-get-alignment-type", 's', clipsArcImageGetAlignmentType),
    SCRIPT_FUNCTION("arc-image-is-stem", 'l', clipsArcImageIsStem),
    SCRIPT_FUNCTION("arc-image-is-leg", 'l', clipsArcImageIsLeg),
};

// The older names lead to the same wrappers as the current ones, so both behave alike and their
// error messages carry the same function names.
const ScriptFunctionEntry olderArcImageNames[] = {
    SCRIPT_FUNCTION("create-arc-image", 'l', clipsArcImageCreate),
    SCRIPT_FUNCTION("get-arc-image-from", 'l', clipsArcImageGetImageFrom),
    SCRIPT_FUNCTION("get-arc-image-to", 'l', clipsArcImageGetImageTo),
    SCRIPT_FUNCTION("get-arc-image-from-attachment", 'l', clipsArcImageGetAttachmentFrom),
    SCRIPT_FUNCTION("get-arc-image-to-attachment", 'l', clipsArcImageGetAttachmentTo),
};

}  // namespace

// Hands over both tables with the flag, so a new function needs only a wrapper and a table entry.
void RegisterArcImageFamily(bool legacy)
{
    DefineFamily(arcImageFunctions, olderArcImageNames, legacy);
}

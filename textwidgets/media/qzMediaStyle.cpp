/*
 * Text styles are kept as a tree of changes over a root style and turned into ready fonts, pens,
 * brushes and colours. Each style holds either a delta over its base or, as a join style, a base
 * and a shift style whose own changes are replayed over that base. A style list owns its styles
 * and keeps bases and shifts ahead of their dependents; Recompute relies on that order to spread a
 * change in one walk and then tells the watchers. Searches for dependents, loops and moves share
 * one mark per style, told apart by fresh stamps. During a stream pass a list is written in full
 * once and afterwards only by its number, so passes must be begun and ended around saving and
 * loading.
 */
#include "textwidgets/media/qzMediaStyle.h"

#include "controls/qzTextDialogs.h"
#include "foundation/qzSysUtils.h"
#include "foundation/qzUtilities.h"
#include "graphics/qzBrush.h"
#include "graphics/qzDC.h"
#include "graphics/qzFont.h"
#include "graphics/qzGDIObject.h"
#include "graphics/qzPen.h"
#include "textwidgets/media/qzMediaStream.h"
#include "windows/qzApp.h"
#include "windows/qzCommonDialogs.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <new>
#include <vector>

QZ_IMPLEMENT_DYNAMIC_CLASS(qzColourScale, qzObject)
QZ_IMPLEMENT_DYNAMIC_CLASS(qzColourOffset, qzObject)
QZ_IMPLEMENT_DYNAMIC_CLASS(qzStyleAdjustment, qzObject)
QZ_IMPLEMENT_ABSTRACT_CLASS(qzStyle, qzObject)
QZ_IMPLEMENT_DYNAMIC_CLASS(qzStyleList, qzList)

int qzMediaDefaultPointSize = 12;
// Null until qzInitializeStyles makes it, and null again after qzCleanUpStyles.
qzStyleList* qzDefaultStyleList = nullptr;

namespace {

// Shared by all style lists, so an id is not repeated from one list to another.
int nextWatcherId = 0;
// The lists written or read in the present stream pass, by stream number.
qzList streamLists(qzListKeyInteger);
// Starting values for white and black. qzInitializeStyles replaces them with the colour database's
// own entries when it has them.
qzColour whiteColour(255, 255, 255);
qzColour blackColour(0, 0, 0);

// One registered callback. The data pointer goes back to the function untouched and is not freed
// with the watcher.
struct Watcher : public qzObject {
    Watcher(qzStyleWatcherFunction function, void* data, int id) : function(function), data(data), id(id) {}
    qzStyleWatcherFunction function;
    void* data;
    int id;
};

// Values from a damaged stream can be anything: arithmetic on them is kept inside int.
int ClampToInt(double value)
{
    // Only a NaN differs from itself. It must be caught here, since both comparisons below are
    // false for it and casting it to int is undefined.
    if (!(value == value))
        return 0;
    if (value >= (double)INT_MAX)
        return INT_MAX;
    if (value <= (double)INT_MIN)
        return INT_MIN;
    return (int)value;
}

// A sum such as 30000 + 10000 comes out as 32767 and does not wrap to a negative addition.
short ClampToShort(int value) { return (short)(value > SHRT_MAX ? SHRT_MAX : (value < SHRT_MIN ? SHRT_MIN : value)); }

// One colour channel of a style: the base channel scaled, then shifted, then held to 0..255. A
// base of 200 with multiplier 0.5 and addition 30 gives 130; 200 with 1 and 100 gives 255.
unsigned char Channel(unsigned char base, float multiplier, short addition)
{
    double value = (double)base * multiplier + addition;
    // Written as a negated test so that a NaN lands here too and becomes 0.
    if (!(value > 0))
        return 0;
    return value >= 255 ? 255 : (unsigned char)value;
}

// In a style, weight or alignment pair -1 means "not set". Both halves set is how a toggle is
// stored.
Bool BothSet(int on, int off) { return on != -1 && off != -1; }

// A style, weight or alignment pair applied to a base value with its plain value.
int ApplyPair(int value, int on, int off, int plain)
{
    // A value equal to off falls back to plain. With on and off both bold, a bold base becomes
    // normal through this line, and the toggleHit test keeps the next step from making it bold
    // again; a light base matches neither and becomes bold.
    int result = value == off ? plain : value;
    Bool toggleHit = on != -1 && on == off && value == on;
    if (!toggleHit && on != -1)
        result = on;
    return result;
}

// Works out the pair for an inner delta followed by an outer one. An unset outer pair takes the
// inner one, and an outer setting stays and hides the inner. An outer toggle over an inner value
// comes out unset, which suits only equal toggles, so FoldIn must have refused the other mixtures
// first.
void MergePair(int& outerOn, int& outerOff, int innerOn, int innerOff)
{
    if (outerOn == -1 && outerOff == -1) {
        outerOn = innerOn;
        outerOff = innerOff;
    } else if (BothSet(outerOn, outerOff) && (innerOn != -1 || (innerOff != -1 && outerOn == outerOff))) {
        outerOn = outerOff = -1;
    }
}

Bool SameColour(const qzColour& a, const qzColour& b)
{
    return a.Red() == b.Red() && a.Green() == b.Green() && a.Blue() == b.Blue();
}

// The six colour channels of a delta: foreground red, green, blue, then background.
void Channels(const qzStyleAdjustment& d, float scale[6], short add[6])
{
    d.foregroundMultiplier.Get(&scale[0], &scale[1], &scale[2]);
    d.backgroundMultiplier.Get(&scale[3], &scale[4], &scale[5]);
    d.foregroundAddition.Get(&add[0], &add[1], &add[2]);
    d.backgroundAddition.Get(&add[3], &add[4], &add[5]);
}

// Uses the same channel order as Channels, so that index i means one and the same channel in both
// arrays.
void SetChannels(qzStyleAdjustment& d, const float scale[6], const short add[6])
{
    d.foregroundMultiplier.Set(scale[0], scale[1], scale[2]);
    d.backgroundMultiplier.Set(scale[3], scale[4], scale[5]);
    d.foregroundAddition.Set(add[0], add[1], add[2]);
    d.backgroundAddition.Set(add[3], add[4], add[5]);
}

// Exactly this colour on one side: no multiplier, the colour as the addition.
void SetSide(qzColourScale& scale, qzColourOffset& add, const qzColour& colour)
{
    // With the multiplier at 0 the base drops out: a base red of 90 under colour red 200 gives 90
    // * 0 + 200 = 200.
    scale.Set(0, 0, 0);
    add.Set(colour.Red(), colour.Green(), colour.Blue());
}

// Null when there is no colour database, no name or no such colour. Callers then keep the colour
// they have.
const qzColour* NamedColour(const char* name)
{
    return GlobalColourDatabase && name ? GlobalColourDatabase->FindColour(name) : nullptr;
}

}  // namespace

// ---- Colour scales and offsets ----

void qzColourScale::Get(float* r, float* g, float* b) const
{
    *r = red;
    *g = green;
    *b = blue;
}

void qzColourScale::Set(float r, float g, float b)
{
    red = r;
    green = g;
    blue = b;
}

void qzColourOffset::Get(short* r, short* g, short* b) const
{
    *r = red;
    *g = green;
    *b = blue;
}

void qzColourOffset::Set(short r, short g, short b)
{
    red = r;
    green = g;
    blue = b;
}

// ---- Style adjustments ----

qzStyleAdjustment::qzStyleAdjustment(int command, int argument) : face(nullptr)
{
    // Clearing first gives every field a value, since most commands set only a few of them. It
    // also deletes the old face, which is why face must already be null here.
    ApplyCommand(DeltaClear);
    ApplyCommand(command, argument);
}

// The face starts as null because the assignment deletes whatever face it finds.
qzStyleAdjustment::qzStyleAdjustment(const qzStyleAdjustment& other) : qzObject(other), face(nullptr)
{
    *this = other;
}

qzStyleAdjustment& qzStyleAdjustment::operator=(const qzStyleAdjustment& other)
{
    if (this == &other)
        return *this;
    // The copy is made before the old face is deleted, and each delta owns its own string.
    char* copy = other.face ? qzCopyString(other.face) : nullptr;
    delete[] face;
    face = copy;
    family = other.family;
    sizeMultiplier = other.sizeMultiplier;
    sizeAddition = other.sizeAddition;
    weightOn = other.weightOn;
    weightOff = other.weightOff;
    styleOn = other.styleOn;
    styleOff = other.styleOff;
    underlineOn = other.underlineOn;
    underlineOff = other.underlineOff;
    foregroundMultiplier = other.foregroundMultiplier;
    backgroundMultiplier = other.backgroundMultiplier;
    foregroundAddition = other.foregroundAddition;
    backgroundAddition = other.backgroundAddition;
    alignmentOn = other.alignmentOn;
    alignmentOff = other.alignmentOff;
    return *this;
}

qzStyleAdjustment::~qzStyleAdjustment() { delete[] face; }

// Each command changes only its own fields, so several can be applied one after another to build
// up a delta. An unknown command changes nothing. The delta itself is returned so that calls can
// be chained.
qzStyleAdjustment& qzStyleAdjustment::ApplyCommand(int command, int argument)
{
    switch (command) {
    // The delta that changes nothing: multipliers 1, additions 0, pairs at -1. Underline is
    // different: it uses 0 for unset, so 0/0 leaves it alone, 1/0 turns it on, 0/1 turns it off
    // and 1/1 toggles.
    case DeltaClear:
        family = -1;
        delete[] face;
        face = nullptr;
        sizeMultiplier = 1.0f;
        sizeAddition = 0;
        weightOn = weightOff = -1;
        styleOn = styleOff = -1;
        underlineOn = underlineOff = 0;
        foregroundMultiplier.Set(1, 1, 1);
        backgroundMultiplier.Set(1, 1, 1);
        foregroundAddition.Set(0, 0, 0);
        backgroundAddition.Set(0, 0, 0);
        alignmentOn = alignmentOff = -1;
        break;
    case DeltaSetStyle:
        styleOn = argument;
        styleOff = -1;
        break;
    case DeltaSetWeight:
        weightOn = argument;
        weightOff = -1;
        break;
    case DeltaSetUnderline:
        underlineOn = argument ? 1 : 0;
        underlineOff = argument ? 0 : 1;
        break;
    case DeltaSetSize:
        // Multiplier 0 removes the base size, so the addition is the absolute size: 12 * 0 + 18 =
        // 18.
        sizeMultiplier = 0;
        sizeAddition = argument;
        break;
    case DeltaSetFamily:
        family = argument;
        // A family and a face exclude each other: setting one drops the other, here and in
        // SetFaceName.
        delete[] face;
        face = nullptr;
        break;
    case DeltaSetAlignment:
        alignmentOn = argument;
        alignmentOff = -1;
        break;
    case DeltaMakeBold:
        weightOn = qzBOLD;
        weightOff = -1;
        break;
    case DeltaMakeItalic:
        styleOn = qzITALIC;
        styleOff = -1;
        break;
    // Equal on and off values mark a toggle; ApplyPair recognises it by that equality.
    case DeltaToggleStyle: styleOn = styleOff = argument; break;
    case DeltaToggleWeight: weightOn = weightOff = argument; break;
    case DeltaToggleUnderline: underlineOn = underlineOff = 1; break;
    case DeltaGrow:
        sizeMultiplier = 1.0f;
        sizeAddition = argument;
        break;
    case DeltaShrink:
        sizeMultiplier = 1.0f;
        sizeAddition = -argument;
        break;
    // Sets every property absolutely, so the result does not depend on the base. The root style
    // carries this delta.
    case DeltaPlain:
        family = qzDEFAULT;
        delete[] face;
        face = nullptr;
        sizeMultiplier = 0;
        sizeAddition = qzMediaDefaultPointSize;
        weightOn = qzNORMAL;
        weightOff = -1;
        styleOn = qzNORMAL;
        styleOff = -1;
        underlineOn = 0;
        underlineOff = 1;
        alignmentOn = qzALIGN_BOTTOM;
        alignmentOff = -1;
        ApplyCommand(DeltaPlainColours);
        break;
    case DeltaPlainColours:
        foregroundMultiplier.Set(0, 0, 0);
        foregroundAddition.Set(0, 0, 0);
        backgroundMultiplier.Set(0, 0, 0);
        backgroundAddition.Set(255, 255, 255);
        break;
    default: break;
    }
    return *this;
}

void qzStyleAdjustment::SetFaceName(const char* name)
{
    // Copied before the delete, so that a name pointing into the present face still works. A null
    // name leaves the delta without a face or a family.
    char* copy = name ? qzCopyString(name) : nullptr;
    delete[] face;
    face = copy;
    family = -1;
}

void qzStyleAdjustment::SetForegroundColour(const qzColour& colour)
{
    SetSide(foregroundMultiplier, foregroundAddition, colour);
}

void qzStyleAdjustment::SetForegroundColour(const char* name)
{
    // An unknown name leaves the foreground part of the delta as it was.
    if (const qzColour* colour = NamedColour(name))
        SetForegroundColour(*colour);
}

void qzStyleAdjustment::SetBackgroundColour(const qzColour& colour)
{
    SetSide(backgroundMultiplier, backgroundAddition, colour);
}

void qzStyleAdjustment::SetBackgroundColour(const char* name)
{
    if (const qzColour* colour = NamedColour(name))
        SetBackgroundColour(*colour);
}

// Makes this delta stand for the inner one applied first and this one after it, so that StyleFor
// can skip a style in between. Returns FALSE when one delta cannot express the pair. For size, an
// outer +2 over an inner times 2 turns 12 into 26, and so does the merged times 2, +2.
Bool qzStyleAdjustment::FoldIn(const qzStyleAdjustment& inner)
{
    // A multiplier applied after an addition cannot be said by one delta.
    if (sizeMultiplier != 1.0f && inner.sizeAddition != 0)
        return FALSE;
    float outerScale[6], innerScale[6];
    short outerAdd[6], innerAdd[6];
    Channels(*this, outerScale, outerAdd);
    Channels(inner, innerScale, innerAdd);
    // An outer 0.5 over an inner +40 turns 100 into 70, while a single delta of 0.5 and +40 would
    // give 90. Such a pair has to stay as two styles.
    for (int i = 0; i < 6; i++)
        if (outerScale[i] != 1.0f && innerAdd[i] != 0)
            return FALSE;

    // A toggle after a setting depends on what the setting gave.
    if ((styleOn != inner.styleOn || styleOff != inner.styleOff) && BothSet(styleOn, styleOff) &&
        (inner.styleOn != -1 || inner.styleOff != -1))
        return FALSE;
    // Weight, and alignment below, are stricter than style: their toggle is refused over any pair
    // that differs, even an unset one. The styles then stay chained, which gives the same values
    // with one style more.
    if ((weightOn != inner.weightOn || weightOff != inner.weightOff) && BothSet(weightOn, weightOff))
        return FALSE;
    if ((underlineOn != inner.underlineOn || underlineOff != inner.underlineOff) && underlineOn && underlineOff &&
        (inner.underlineOn || inner.underlineOff))
        return FALSE;
    if ((alignmentOn != inner.alignmentOn || alignmentOff != inner.alignmentOff) && BothSet(alignmentOn, alignmentOff))
        return FALSE;

    // Nothing is changed before this point. StyleFor goes on using the delta after a refusal, so
    // every test that can refuse must stay above.
    sizeMultiplier *= inner.sizeMultiplier;
    sizeAddition = ClampToInt((double)sizeAddition + inner.sizeAddition);
    for (int i = 0; i < 6; i++) {
        outerScale[i] *= innerScale[i];
        outerAdd[i] = ClampToShort(outerAdd[i] + innerAdd[i]);
    }
    SetChannels(*this, outerScale, outerAdd);

    // Only a delta that leaves the face alone takes the inner one's: an outer face (whose
    // family is -1) wins over an inner family.
    if (family == -1 && !face) {
        family = inner.family;
        face = inner.face ? qzCopyString(inner.face) : nullptr;
    }
    // Where both deltas set a value the outer one stays, as it is applied last.
    MergePair(styleOn, styleOff, inner.styleOn, inner.styleOff);
    MergePair(weightOn, weightOff, inner.weightOn, inner.weightOff);
    MergePair(alignmentOn, alignmentOff, inner.alignmentOn, inner.alignmentOff);
    if (!underlineOn && !underlineOff) {
        underlineOn = inner.underlineOn;
        underlineOff = inner.underlineOff;
    } else if (underlineOn && underlineOff && inner.underlineOn && inner.underlineOff) {
        // Two underline toggles undo each other, so nothing is left to change.
        underlineOn = underlineOff = 0;
    }
    return TRUE;
}

// Compares exactly, without a tolerance. When either side has a face only the faces count and the
// families are ignored; qzStyleKey follows the same rule, and the two must be changed together.
Bool qzStyleAdjustment::SameAs(const qzStyleAdjustment& other) const
{
    if (face || other.face) {
        if (!face || !other.face || strcmp(face, other.face) != 0)
            return FALSE;
    } else if (family != other.family) {
        return FALSE;
    }
    float a[6], b[6];
    short c[6], d[6];
    Channels(*this, a, c);
    Channels(other, b, d);
    for (int i = 0; i < 6; i++)
        if (a[i] != b[i] || c[i] != d[i])
            return FALSE;
    return sizeMultiplier == other.sizeMultiplier && sizeAddition == other.sizeAddition &&
           weightOn == other.weightOn && weightOff == other.weightOff && styleOn == other.styleOn &&
           styleOff == other.styleOff && underlineOn == other.underlineOn && underlineOff == other.underlineOff &&
           alignmentOn == other.alignmentOn && alignmentOff == other.alignmentOff;
}

// The order of the fields is the stream format, and Read takes them back in the same order. A
// missing face is written as an empty string.
void qzStyleAdjustment::Write(qzMediaWriter& writer) const
{
    float r, g, b;
    short x, y, z;
    writer.WriteCompact(family).WriteString(face ? face : "").WriteFloat(sizeMultiplier).WriteCompact(sizeAddition);
    writer.WriteCompact(weightOn).WriteCompact(weightOff).WriteCompact(styleOn).WriteCompact(styleOff);
    writer.WriteCompact(underlineOn).WriteCompact(underlineOff);
    foregroundMultiplier.Get(&r, &g, &b);
    writer.WriteFloat(r).WriteFloat(g).WriteFloat(b);
    backgroundMultiplier.Get(&r, &g, &b);
    writer.WriteFloat(r).WriteFloat(g).WriteFloat(b);
    foregroundAddition.Get(&x, &y, &z);
    writer.WriteCompact(x).WriteCompact(y).WriteCompact(z);
    backgroundAddition.Get(&x, &y, &z);
    writer.WriteCompact(x).WriteCompact(y).WriteCompact(z);
    writer.WriteCompact(alignmentOn).WriteCompact(alignmentOff);
}

void qzStyleAdjustment::Read(qzMediaReader& reader)
{
    char name[256];
    float r, g, b;
    short x, y, z;
    reader.ReadCompact(family).ReadString(name, sizeof name).ReadFloat(sizeMultiplier).ReadCompact(sizeAddition);
    // The old face goes before the new one is stored. An empty name means no face, the counterpart
    // of what Write puts out.
    delete[] face;
    face = name[0] ? qzCopyString(name) : nullptr;
    reader.ReadCompact(weightOn).ReadCompact(weightOff).ReadCompact(styleOn).ReadCompact(styleOff);
    reader.ReadCompact(underlineOn).ReadCompact(underlineOff);
    reader.ReadFloat(r).ReadFloat(g).ReadFloat(b);
    foregroundMultiplier.Set(r, g, b);
    reader.ReadFloat(r).ReadFloat(g).ReadFloat(b);
    backgroundMultiplier.Set(r, g, b);
    reader.ReadCompact(x).ReadCompact(y).ReadCompact(z);
    foregroundAddition.Set(x, y, z);
    reader.ReadCompact(x).ReadCompact(y).ReadCompact(z);
    backgroundAddition.Set(x, y, z);
    reader.ReadCompact(alignmentOn).ReadCompact(alignmentOff);
    // A multiplier that is no number is damage: styles made from it would never equal one
    // another (the list would grow by a style at every save) and their sizes would be undefined.
    float scale[6];
    short add[6];
    Channels(*this, scale, add);
    Bool finite = std::isfinite(sizeMultiplier);
    for (int i = 0; i < 6; i++)
        finite = finite && std::isfinite(scale[i]);
    // A reader that has already failed keeps the error it has. Otherwise the damage is reported
    // and the delta becomes one that changes nothing.
    if (reader.IsOk() && !finite) {
        reader.Fail(qzMEDIA_STREAM_ERROR_TEXT);
        *this = qzStyleAdjustment();
    }
}

// ---- Styles ----

qzStyle::qzStyle(qzStyleList* list, const char* theName)
    : styleList(list), name(theName ? qzCopyString(theName) : nullptr), baseStyle(nullptr), joinFlag(FALSE),
      shiftStyle(nullptr), delta(nullptr), foreground(blackColour), background(whiteColour), font(nullptr),
      pen(nullptr), brush(nullptr), alignment(qzALIGN_BOTTOM), pointSize(qzMediaDefaultPointSize),
      family(qzDEFAULT), fontStyle(qzNORMAL), weight(qzNORMAL), underlined(FALSE), computedFace(nullptr),
      mark(0), position(0)
{
}

// Frees only what the style owns. Font, pen and brush come from the global lists and stay there,
// and the links to and from other styles are not undone.
qzStyle::~qzStyle()
{
    delete[] name;
    delete delta;
    delete[] computedFace;
}

const char* qzStyle::FaceName() const { return font ? font->GetFamilyString() : ""; }

// A style that is not a join style answers with the root.
qzStyle* qzStyle::ShiftStyle() const { return joinFlag ? shiftStyle : styleList->RootStyle(); }

// A join style has no delta of its own, so the caller gets one that changes nothing.
void qzStyle::CopyDelta(qzStyleAdjustment& out) const
{
    if (joinFlag || !delta)
        out.ApplyCommand(qzStyleAdjustment::DeltaClear);
    else
        out = *delta;
}

// Refused for join styles, which have no delta, and for the root, whose values are fixed by
// ResetToRoot.
Bool qzStyle::ReplaceDelta(const qzStyleAdjustment& newDelta)
{
    if (joinFlag || !delta || this == styleList->RootStyle())
        return FALSE;
    *delta = newDelta;
    // The index files unnamed styles under a key made from their delta, so the old entry would no
    // longer be found, or would be found for the wrong delta.
    styleList->ForgetIndex();
    Recompute();
    return TRUE;
}

// Sets a base or shift field and enters this style among the dependents of the other one. It does
// not undo an earlier link: the caller must take this style out of the old dependents first.
void qzStyle::Link(qzStyle*& field, qzStyle* to)
{
    field = to;
    if (to)
        to->dependents.Append(this);
}

// Each link made one entry in a dependents list, so each is removed by itself, even when base and
// shift are the same style.
void qzStyle::Unlink()
{
    if (baseStyle)
        baseStyle->dependents.DeleteObject(this);
    if (shiftStyle)
        shiftStyle->dependents.DeleteObject(this);
    baseStyle = shiftStyle = nullptr;
}

// Null means the root. Fails without a change for the root itself, for a base from another list,
// and for a base that depends on this style, since Recompute would then never end.
Bool qzStyle::SetBase(qzStyle* base)
{
    qzStyle* root = styleList->RootStyle();
    if (this == root)
        return FALSE;
    if (!base)
        base = root;
    if (!styleList->Holds(base) || styleList->WouldLoop(this, base))
        return FALSE;
    // Relinking is needed only for a new base, but the values are recomputed either way.
    if (base != baseStyle) {
        if (baseStyle)
            baseStyle->dependents.DeleteObject(this);
        Link(baseStyle, base);
        styleList->ForgetIndex();
        styleList->KeepBasesFirst(this);
    }
    Recompute();
    return TRUE;
}

// The counterpart of SetBase for the second link of a join style, with the same checks; other
// styles refuse it.
Bool qzStyle::SetShift(qzStyle* shift)
{
    if (!joinFlag)
        return FALSE;
    if (!shift)
        shift = styleList->RootStyle();
    if (!styleList->Holds(shift) || styleList->WouldLoop(this, shift))
        return FALSE;
    if (shift != shiftStyle) {
        if (shiftStyle)
            shiftStyle->dependents.DeleteObject(this);
        Link(shiftStyle, shift);
        styleList->KeepBasesFirst(this);
    }
    Recompute();
    return TRUE;
}

// Sets only what differs from the previous style, so the DC must still be as that style left it.
// Pass null to set everything. Fonts and pens are compared by pointer, colours by their channels.
void qzStyle::ApplyToDC(qzDC* dc, qzStyle* previous)
{
    if (font && (!previous || previous->font != font))
        dc->SetFont(font);
    if (!previous || !SameColour(previous->foreground, foreground))
        dc->SetTextForeground(&foreground);
    if (!previous || !SameColour(previous->background, background))
        dc->SetTextBackground(&background);
    if (pen && (!previous || previous->pen != pen))
        dc->SetPen(pen);
}

void qzStyle::SetComputedFace(const char* face)
{
    // Compute passes the target's own string when base and target are one style and the face is
    // inherited. Deleting it first would leave nothing to copy.
    if (face == computedFace)
        return;
    char* copy = face ? qzCopyString(face) : nullptr;
    delete[] computedFace;
    computedFace = copy;
}

// This style's delta over the base's values, into the target. The base may be the target.
void qzStyle::Compute(qzStyle* base, qzStyle* target) const
{
    const qzStyleAdjustment& d = *delta;
    // The product is cut to a whole number before the addition: 9 * 0.5 + 1 gives 4 + 1 = 5. A
    // size never falls below 1, so 12 * 1 - 16 also gives 1.
    int size = ClampToInt(std::trunc((double)base->pointSize * d.sizeMultiplier) + d.sizeAddition);
    if (size <= 0)
        size = 1;
    // Family and face are taken together, both from the delta or both from the base. A delta that
    // sets only a family therefore drops the base's face, and one that sets a face brings family
    // -1.
    Bool ownFamily = d.face || d.family != -1;
    int newFamily = ownFamily ? d.family : base->family;
    const char* newFace = ownFamily ? d.face : base->computedFace;
    int newStyle = ApplyPair(base->fontStyle, d.styleOn, d.styleOff, qzNORMAL);
    int newWeight = ApplyPair(base->weight, d.weightOn, d.weightOff, qzNORMAL);
    int newAlignment = ApplyPair(base->alignment, d.alignmentOn, d.alignmentOff, qzALIGN_BOTTOM);
    Bool newUnderline = base->underlined;
    // The toggle has to be tested first, because it has both flags set and would match either of
    // the single tests.
    if (d.underlineOn && d.underlineOff)
        newUnderline = !base->underlined;
    else if (d.underlineOff)
        newUnderline = FALSE;
    else if (d.underlineOn)
        newUnderline = TRUE;

    float scale[6];
    short add[6];
    Channels(d, scale, add);
    const qzColour& bf = base->foreground;
    const qzColour& bb = base->background;
    qzColour fore(Channel(bf.Red(), scale[0], add[0]), Channel(bf.Green(), scale[1], add[1]),
                  Channel(bf.Blue(), scale[2], add[2]));
    qzColour back(Channel(bb.Red(), scale[3], add[3]), Channel(bb.Green(), scale[4], add[4]),
                  Channel(bb.Blue(), scale[5], add[5]));

    // Writing starts only now, with all new values already worked out: if base and target are one
    // style, an earlier write would change what is still to be read.
    target->SetComputedFace(newFace);
    target->pointSize = size;
    target->family = newFamily;
    target->fontStyle = newStyle;
    target->weight = newWeight;
    target->underlined = newUnderline;
    target->alignment = newAlignment;
    target->foreground = fore;
    target->background = back;
    // The face of a face change goes to the font too, so that the face shows.
    target->font = GlobalFontList ? GlobalFontList->FindOrCreateFont(size, newFamily, newStyle, newWeight, newUnderline,
                                                                     target->computedFace)
                                  : nullptr;
    // Pen and brush are looked up through the target's own colours, so those must be stored before
    // this.
    target->pen = GlobalPenList ? GlobalPenList->FindOrCreatePen(&target->foreground, 1, qzSOLID) : nullptr;
    target->brush = GlobalBrushList ? GlobalBrushList->FindOrCreateBrush(&target->background, qzSOLID) : nullptr;
}

// Works out values from the base and stores them in the target, or in this style when there is
// none. With "over" given, the chain of bases is replayed with that style in place of the root,
// which is how a shift acts on a join's base. A bold base joined with a shift that toggles bold
// over the root comes out normal.
void qzStyle::Recompute(qzStyle* over, qzStyle* target, Bool withDependents, Bool finalNotice)
{
    qzStyle* t = target ? target : this;
    qzStyle* root = styleList->RootStyle();
    // The root's values are set by hand in ResetToRoot and stay as they are.
    if (t == root)
        return;
    qzStyle* base = baseStyle ? baseStyle : root;
    if (over) {
        // The bottom of the chain is reached: here "over" takes the root's place. The root itself
        // can be the shift, and its plain delta is then applied to "over".
        if (base == root || this == root) {
            base = over;
        } else {
            // The bases are replayed into the target first, and this style's own change then goes
            // on top of the values found there.
            baseStyle->Recompute(over, t, FALSE, FALSE);
            base = t;
        }
    }
    // The shift's changes are applied to the base chosen above, with the result going to t. The
    // shift style itself is not altered.
    if (joinFlag)
        (shiftStyle ? shiftStyle : root)->Recompute(base, t, FALSE, FALSE);
    else if (delta)
        Compute(base, t);

    // Every style that depends on this one, directly or not, once each and in list order: the
    // list keeps bases ahead of their dependents, so each is computed over bases already done.
    // Join styles are followed too, so that styles made over a join style stay in step.
    if (withDependents && !target && dependents.Number() > 0) {
        // All due styles are collected before the first is recomputed, because recomputing calls
        // watchers, and these may start other searches that overwrite the marks.
        std::vector<qzStyle*> due;
        unsigned stamp = styleList->NextMark();
        mark = stamp;
        Bool past = FALSE;
        // Styles ahead of this one cannot depend on it, so the search starts after it. For A, B
        // over A, and C joined with shift B, marking B is what lets C be found in the same walk.
        for (qzNode* node = styleList->First(); node; node = node->Next()) {
            qzStyle* s = (qzStyle*)node->Data();
            if (s == this)
                past = TRUE;
            else if (past && ((s->baseStyle && s->baseStyle->mark == stamp) ||
                              (s->joinFlag && s->shiftStyle && s->shiftStyle->mark == stamp))) {
                s->mark = stamp;
                due.push_back(s);
            }
        }
        for (qzStyle* s : due)
            s->Recompute(nullptr, nullptr, FALSE, FALSE);
    }
    // Names the style that received the values. A join style is named by the nested calls as well,
    // so one change may report it more than once.
    styleList->TellWatchers(t);
    // A null style tells watchers that the whole change is finished.
    if (finalNotice)
        styleList->TellWatchers(nullptr);
}

// ---- Style lists ----

qzStyleList::qzStyleList()
    : qzList(qzListKeyNone), rootStyle(nullptr), usage(0), readStyles(nullptr), readCount(0), streamNumber(0),
      markCounter(0), indexValid(FALSE)
{
    // The list owns its styles and its watchers: removing either from its list deletes it.
    DeleteContents(TRUE);
    watchers.DeleteContents(TRUE);
    ResetToRoot();
}

qzStyleList::~qzStyleList()
{
    ReleaseReadStyles();
    // A list that dies during a stream pass must leave the table of numbered lists, or later
    // lookups would return a dangling pointer.
    if (streamNumber)
        while (streamLists.DeleteObject(this)) {
        }
    Clear();
}

// Frees only the table from stream index to style; the styles in it belong to the list.
void qzStyleList::ReleaseReadStyles()
{
    delete[] readStyles;
    readStyles = nullptr;
    readCount = 0;
}

// Gives a stamp that no style carries yet, so a search can mark styles without clearing the marks
// of the one before. It also ends the validity of earlier stamps, so two searches must not be
// interleaved.
unsigned qzStyleList::NextMark()
{
    // A wrap would meet marks of long ago; clearing them keeps every stamp new.
    if (++markCounter == 0) {
        for (qzNode* node = First(); node; node = node->Next())
            ((qzStyle*)node->Data())->mark = 0;
        // Zero is skipped because it is the mark of new and cleared styles.
        markCounter = 1;
    }
    return markCounter;
}

// Deletes every style, so style pointers held elsewhere are dead afterwards. The stream table and
// the index point into the list and are dropped first. Watchers stay registered and are not told.
void qzStyleList::ResetToRoot()
{
    ReleaseReadStyles();
    ForgetIndex();
    Clear();
    rootStyle = new qzStyle(this, "Basic");
    rootStyle->delta = new qzStyleAdjustment(qzStyleAdjustment::DeltaPlain);
    // Filled in by hand, since Recompute leaves the root untouched. The values must agree with
    // DeltaPlain, which the root's delta holds.
    rootStyle->pointSize = qzMediaDefaultPointSize;
    rootStyle->family = qzDEFAULT;
    rootStyle->fontStyle = qzNORMAL;
    rootStyle->weight = qzNORMAL;
    rootStyle->underlined = FALSE;
    rootStyle->alignment = qzALIGN_BOTTOM;
    rootStyle->foreground = blackColour;
    rootStyle->background = whiteColour;
    if (GlobalFontList)
        rootStyle->font =
            GlobalFontList->FindOrCreateFont(qzMediaDefaultPointSize, qzDEFAULT, qzNORMAL, qzNORMAL, FALSE, nullptr);
    if (GlobalPenList)
        rootStyle->pen = GlobalPenList->FindOrCreatePen(&rootStyle->foreground, 1, qzSOLID);
    if (GlobalBrushList)
        rootStyle->brush = GlobalBrushList->FindOrCreateBrush(&rootStyle->background, qzSOLID);
    // The root is the first style and so has index 0, which the stream form counts on.
    Append(rootStyle);
}

// Null for a position outside the list.
qzStyle* qzStyleList::StyleAt(int position) const
{
    qzNode* node = position >= 0 ? Nth(position) : nullptr;
    return node ? (qzStyle*)node->Data() : nullptr;
}

int qzStyleList::IndexOf(qzStyle* style) const
{
    int i = 0;
    for (qzNode* node = First(); node; node = node->Next(), i++)
        if (node->Data() == style)
            return i;
    return -1;
}

// Makes a style without looking for an equal one. A shift makes it a join style and the delta is
// then ignored; a missing delta becomes one that changes nothing. Base and shift must already be
// in this list, so that adding at the end keeps them ahead.
qzStyle* qzStyleList::MakeStyle(const char* name, qzStyle* base, qzStyle* shift, const qzStyleAdjustment* delta)
{
    qzStyle* style = new qzStyle(this, name);
    style->Link(style->baseStyle, base);
    if (shift) {
        style->joinFlag = TRUE;
        style->Link(style->shiftStyle, shift);
    } else {
        style->delta = delta ? new qzStyleAdjustment(*delta) : new qzStyleAdjustment;
    }
    Append(style);
    // An index that is not valid needs no entry, as StyleFor will build it from the whole list.
    if (indexValid)
        IndexUnnamed(style);
    style->Recompute();
    return style;
}

// The hash of a base and a delta: equal for deltas that SameAs finds equal.
static size_t qzStyleKey(const qzStyle* base, const qzStyleAdjustment& d)
{
    // The base counts by its address, so the key has a meaning only in the running program.
    size_t h = std::hash<const void*>()(base);
    auto mix = [&h](size_t v) { h ^= v + 0x9e3779b9u + (h << 6) + (h >> 2); };
    // A face replaces the family in the key because SameAs ignores the family when there is a
    // face.
    if (d.face) {
        for (const char* c = d.face; *c; c++)
            mix((unsigned char)*c);
    } else {
        mix((size_t)d.family);
    }
    float scale[6];
    short add[6];
    Channels(d, scale, add);
    for (int i = 0; i < 6; i++) {
        // Plus zero: a negative zero is equal to zero, and must hash alike.
        mix(std::hash<float>()(scale[i] + 0.0f));
        mix((size_t)(unsigned short)add[i]);
    }
    mix(std::hash<float>()(d.sizeMultiplier + 0.0f));
    for (int v : {d.sizeAddition, d.weightOn, d.weightOff, d.styleOn, d.styleOff, d.underlineOn, d.underlineOff,
                  d.alignmentOn, d.alignmentOff})
        mix((size_t)(unsigned)v);
    return h;
}

// Only unnamed delta styles are filed. StyleFor must not return a named style, which may be
// redefined by its name later, and join styles are searched for separately.
void qzStyleList::IndexUnnamed(qzStyle* style)
{
    if (!style->name && !style->joinFlag && style->delta)
        unnamedIndex[qzStyleKey(style->baseStyle, *style->delta)].push_back(style);
}

// To be called whenever a filed style may have a new base or delta. The next StyleFor builds the
// index again.
void qzStyleList::ForgetIndex()
{
    unnamedIndex.clear();
    indexValid = FALSE;
}

// Finds or makes the unnamed style for a delta over a base, so that equal requests share one
// style. A base that is not in this list counts as the root.
qzStyle* qzStyleList::StyleFor(qzStyle* base, const qzStyleAdjustment& delta)
{
    qzStyleAdjustment merged(delta);
    if (!Holds(base))
        base = rootStyle;
    // Unnamed bases are folded into the delta as far as possible: +2 over an unnamed bold style
    // over the root becomes one style, bold and +2, directly over the root. That style no longer
    // follows changes to the one skipped. Named bases are kept, so that redefining them still
    // reaches their dependents.
    while (base != rootStyle && !base->name && !base->joinFlag && base->delta && merged.FoldIn(*base->delta))
        base = base->baseStyle ? base->baseStyle : rootStyle;
    if (!indexValid) {
        for (qzNode* node = First(); node; node = node->Next())
            IndexUnnamed((qzStyle*)node->Data());
        indexValid = TRUE;
    }
    auto bucket = unnamedIndex.find(qzStyleKey(base, merged));
    // Different deltas can share a key, so base and delta are compared in full.
    if (bucket != unnamedIndex.end())
        for (qzStyle* s : bucket->second)
            if (!s->name && !s->joinFlag && s->baseStyle == base && s->delta && s->delta->SameAs(merged))
                return s;
    return MakeStyle(nullptr, base, nullptr, &merged);
}

// Finds or makes the unnamed join of two styles. Without a usable shift there is nothing to join
// and the base itself is returned.
qzStyle* qzStyleList::JoinStyleFor(qzStyle* base, qzStyle* shift)
{
    if (!Holds(base))
        base = rootStyle;
    if (!Holds(shift))
        return base;
    // Join styles are not in the index, so the whole list is searched.
    for (qzNode* node = First(); node; node = node->Next()) {
        qzStyle* s = (qzStyle*)node->Data();
        if (!s->name && s->joinFlag && s->baseStyle == base && s->shiftStyle == shift)
            return s;
    }
    return MakeStyle(nullptr, base, shift, nullptr);
}

// Exact match, case included. Null when nothing fits or no name is given.
qzStyle* qzStyleList::FindByName(const char* name) const
{
    if (!name)
        return nullptr;
    for (qzNode* node = First(); node; node = node->Next()) {
        qzStyle* s = (qzStyle*)node->Data();
        if (s->name && strcmp(s->name, name) == 0)
            return s;
    }
    return nullptr;
}

// A name already in use gives back the existing style unchanged, whatever "like" is.
qzStyle* qzStyleList::AddNamed(const char* name, qzStyle* like) { return Named(name, like, FALSE); }
// Redefines a style in place, so its address stays the same and the styles that depend on it
// follow.
qzStyle* qzStyleList::ReplaceNamed(const char* name, qzStyle* like) { return Named(name, like, TRUE); }

// The named style takes over the base and the change of "like" and becomes its sibling, not its
// dependent: later changes to "like" do not reach it. With no name, "like" itself is returned.
qzStyle* qzStyleList::Named(const char* name, qzStyle* like, Bool replace)
{
    if (!Holds(like))
        like = rootStyle;
    if (!name || !*name)
        return like;
    qzStyle* style = FindByName(name);
    if (style && !replace)
        return style;

    // What the style becomes, taken before the style changes (it may be the like style itself).
    Bool join = like->joinFlag;
    // The root has no base, so a style made like it hangs from the root with a delta that changes
    // nothing.
    qzStyle* base = like == rootStyle ? rootStyle : like->baseStyle;
    qzStyle* shift = join ? like->shiftStyle : nullptr;
    qzStyleAdjustment delta;
    if (!join && like != rootStyle && like->delta)
        delta = *like->delta;

    Bool made = style == nullptr;
    if (made) {
        style = new qzStyle(this, name);
    } else {
        // The root stays the root, and no style may come to depend on itself.
        if (style == rootStyle || WouldLoop(style, base) || (shift && WouldLoop(style, shift)))
            return style;
        // The old links go before the new ones are made. The style's own dependents are not
        // touched and remain linked to it.
        style->Unlink();
    }
    style->joinFlag = join;
    if (join) {
        delete style->delta;
        // A join style has no delta, and WriteRecord and CopyDelta choose their form by that rule.
        style->delta = nullptr;
    } else if (style->delta) {
        *style->delta = delta;
    } else {
        style->delta = new qzStyleAdjustment(delta);
    }
    style->Link(style->baseStyle, base);
    if (join)
        style->Link(style->shiftStyle, shift);
    // A new style goes to the end, which is behind its base and shift. A redefined one may now
    // stand ahead of them and has to be moved.
    if (made)
        Append(style);
    else
        KeepBasesFirst(style);
    style->Recompute();
    return style;
}

// Gives this list's counterpart of a style from another list, making it and what it depends on as
// needed. Null becomes the root.
qzStyle* qzStyleList::Adopt(qzStyle* style)
{
    if (!style)
        return rootStyle;
    if (Holds(style))
        return style;
    // A style of the same name is used as it stands, even if its values differ. The other list's
    // root also has a name, so the climb through the bases ends here.
    if (style->name)
        if (qzStyle* same = FindByName(style->name))
            return same;
    // Base and shift are brought over first, since a style can be made only over styles of this
    // list.
    qzStyle* base = style->baseStyle ? Adopt(style->baseStyle) : rootStyle;
    qzStyle* result;
    if (style->joinFlag) {
        result = JoinStyleFor(base, Adopt(style->shiftStyle));
    } else {
        qzStyleAdjustment delta;
        style->CopyDelta(delta);
        result = StyleFor(base, delta);
    }
    return style->name ? AddNamed(style->name, result) : result;
}

// The id returned is what RemoveWatcher needs, on the same list.
int qzStyleList::AddWatcher(qzStyleWatcherFunction function, void* data)
{
    int id = nextWatcherId++;
    watchers.Append(new Watcher(function, data, id));
    return id;
}

// An id that is not in this list is ignored.
void qzStyleList::RemoveWatcher(int id)
{
    for (qzNode* node = watchers.First(); node; node = node->Next())
        if (((Watcher*)node->Data())->id == id) {
            watchers.DeleteNode(node);
            // The node is gone, so the walk must not go on from it.
            return;
        }
}

void qzStyleList::TellWatchers(qzStyle* style)
{
    for (qzNode* node = watchers.First(); node; node = node->Next()) {
        Watcher* w = (Watcher*)node->Data();
        if (w->function)
            w->function(style, w->data);
    }
}

// True when the candidate is the style itself or depends on it by any path of bases and shifts. If
// B is based on A, then making B the base of A is found by going from B to A.
Bool qzStyleList::WouldLoop(qzStyle* style, qzStyle* candidate) const
{
    if (!style || !candidate)
        return FALSE;
    // Each ancestor once: styles may share ancestors many times over.
    unsigned stamp = const_cast<qzStyleList*>(this)->NextMark();
    std::vector<qzStyle*> pending(1, candidate);
    while (!pending.empty()) {
        qzStyle* s = pending.back();
        pending.pop_back();
        if (!s || s->mark == stamp)
            continue;
        if (s == style)
            return TRUE;
        s->mark = stamp;
        pending.push_back(s->baseStyle);
        if (s->joinFlag)
            pending.push_back(s->shiftStyle);
    }
    return FALSE;
}

// After a link of the style changed: when a style it now depends on stands after it, the style
// and every style that depends on it move, in their order, to just after the last style they
// depend on from outside, so every base and shift stands ahead of its dependents again.
void qzStyleList::KeepBasesFirst(qzStyle* style)
{
    // The style's base may be new, and the index keys contain the base.
    ForgetIndex();
    std::vector<qzStyle*> order;
    order.reserve((size_t)Number());
    for (qzNode* node = First(); node; node = node->Next()) {
        qzStyle* s = (qzStyle*)node->Data();
        s->position = (int)order.size();
        order.push_back(s);
    }
    unsigned stamp = NextMark();
    style->mark = stamp;
    // The furthest position of a style outside the moving group on which the group depends.
    int last = -1;
    // Everything that depends on the style stands after it, so the styles ahead need no look.
    for (size_t i = (size_t)style->position; i < order.size(); i++) {
        qzStyle* s = order[i];
        Bool member = s == style || (s->baseStyle && s->baseStyle->mark == stamp) ||
                      (s->joinFlag && s->shiftStyle && s->shiftStyle->mark == stamp);
        if (!member)
            continue;
        s->mark = stamp;
        if (s->baseStyle && s->baseStyle->mark != stamp && s->baseStyle->position > last)
            last = s->baseStyle->position;
        if (s->joinFlag && s->shiftStyle && s->shiftStyle->mark != stamp && s->shiftStyle->position > last)
            last = s->shiftStyle->position;
    }
    // All outside bases and shifts already stand ahead, so the order is good.
    if (last < style->position)
        return;
    std::vector<qzStyle*> moved, rebuilt;
    for (qzStyle* s : order)
        if (s->mark == stamp)
            moved.push_back(s);
    // With the order root, A, B, C, where B is based on A and A has just been based on C, the
    // group is A and B and the last outside style is C. The result is root, C, A, B.
    for (qzStyle* s : order) {
        if (s->mark != stamp)
            rebuilt.push_back(s);
        if (s == order[(size_t)last])
            rebuilt.insert(rebuilt.end(), moved.begin(), moved.end());
    }
    // Clear would delete the styles while the list owns them, so ownership is given up until they
    // are all back.
    DeleteContents(FALSE);
    Clear();
    for (qzStyle* s : rebuilt)
        Append(s);
    DeleteContents(TRUE);
}

// ---- The stream form ----

void qzStyleList::BeginStreamPass() { EndStreamPass(); }

// Frees the index tables and numbers of all lists in the pass; the lists themselves stay. From
// here ReadStyleAt gives the root for every index, so styles must be looked up before the pass
// ends.
void qzStyleList::EndStreamPass()
{
    for (qzNode* node = streamLists.First(); node; node = node->Next()) {
        qzStyleList* list = (qzStyleList*)node->Data();
        list->ReleaseReadStyles();
        list->streamNumber = 0;
    }
    streamLists.Clear();
}

void qzStyleList::WriteRecord(qzMediaWriter& writer)
{
    // Already written in this pass: the number alone refers back to the full record.
    if (streamNumber) {
        writer.WriteCompact(streamNumber);
        return;
    }
    streamNumber = streamLists.Number() + 1;
    writer.WriteCompact(streamNumber).WriteCompact(Count());
    // Styles refer to each other by position, which is refreshed here because it is not kept up to
    // date between uses.
    int i = 0;
    for (qzNode* node = First(); node; node = node->Next())
        ((qzStyle*)node->Data())->position = i++;
    // The root is counted but not written, as every list has its own. Position 0 stands for it.
    for (qzNode* node = First() ? First()->Next() : nullptr; node; node = node->Next()) {
        qzStyle* s = (qzStyle*)node->Data();
        writer.WriteCompact(s->baseStyle ? s->baseStyle->position : 0).WriteString(s->name ? s->name : "");
        if (s->joinFlag) {
            writer.WriteCompact(1).WriteCompact(s->shiftStyle ? s->shiftStyle->position : 0);
        } else {
            writer.WriteCompact(0);
            s->delta->Write(writer);
        }
    }
    streamLists.Append((intptr_t)streamNumber, this);
}

// The smallest record of a style: base index, an empty name, join flag and shift index.
static const long qzSTYLE_RECORD_MINIMUM = 5;

// Reads a list record into the given list, using styles it already has where they match. A number
// known from this pass gives back the list read or written earlier, without a new record. Null
// means failure, or a new number with no list to fill. After a failure part way through, the
// styles already made stay in the list.
qzStyleList* qzStyleList::ReadRecord(qzMediaReader& reader, qzStyleList* into)
{
    int number = 0;
    reader.ReadCompact(number);
    if (!reader.IsOk())
        return nullptr;
    if (qzNode* node = streamLists.Find((intptr_t)number))
        return (qzStyleList*)node->Data();
    if (!into)
        return nullptr;
    int count = 0;
    reader.ReadCompact(count);
    // The count sizes the index array: refused before anything is reserved unless every style
    // it announces can be in the bytes that remain.
    if (!reader.CheckLength((long)count - 1, qzSTYLE_RECORD_MINIMUM))
        return nullptr;
    if ((size_t)count > SIZE_MAX / sizeof(qzStyle*))
        return nullptr;
    qzStyle** styles = new (std::nothrow) qzStyle*[(size_t)count];
    if (!styles) {
        reader.Fail(qzMEDIA_STREAM_ERROR_TEXT);
        return nullptr;
    }
    // The table leads from stream index to style. A style may stand at another position in this
    // list than in the stream, so the two must not be confused.
    styles[0] = into->rootStyle;
    for (int i = 1; i < count && reader.IsOk(); i++) {
        int baseIndex = 0, shiftIndex = 0, join = 0;
        char name[256];
        reader.ReadCompact(baseIndex);
        // A base must have an index below the style's own, so its entry is already filled and no
        // loop can arise. The shift is held to the same rule.
        if (reader.IsOk() && (baseIndex < 0 || baseIndex >= i)) {
            reader.Fail("Bad style index.");
            break;
        }
        reader.ReadString(name, sizeof name).ReadCompact(join);
        qzStyleAdjustment delta;
        if (join) {
            reader.ReadCompact(shiftIndex);
            if (reader.IsOk() && (shiftIndex < 0 || shiftIndex >= i)) {
                reader.Fail("Bad style index.");
                break;
            }
        } else {
            delta.Read(reader);
        }
        if (!reader.IsOk())
            break;
        qzStyle* base = styles[baseIndex];
        qzStyle* shift = join ? styles[shiftIndex] : nullptr;
        qzStyle* style;
        if (!name[0])
            style = join ? into->JoinStyleFor(base, shift) : into->StyleFor(base, delta);
        else if (!(style = into->FindByName(name)))
            // A named style is made from its record directly (one of that name already in the list
            // is used as it is): made like the unnamed style of its base and delta, it would leave
            // that unnamed style in the list too, one more style in every file saved after a load.
            style = into->MakeStyle(name, base, shift, join ? nullptr : &delta);
        styles[i] = style;
    }
    if (!reader.IsOk()) {
        delete[] styles;
        return nullptr;
    }
    // The table now belongs to the list, which frees it at the end of the pass or at the next
    // read.
    into->ReleaseReadStyles();
    into->readStyles = styles;
    into->readCount = count;
    // A list already entered in this pass is not entered a second time.
    if (!into->streamNumber)
        streamLists.Append((intptr_t)number, into);
    into->streamNumber = number;
    return into;
}

// Translates a style index from the stream just read. Without a table, or outside its range, the
// root is the answer.
qzStyle* qzStyleList::ReadStyleAt(int index) const
{
    if (readStyles && index >= 0 && index < readCount)
        return readStyles[index];
    return rootStyle;
}

// ---- Set-up ----

void qzInitializeStyles()
{
    qzMediaDefaultPointSize = 12;
    const char* section = qzTheApp ? qzTheApp->GetAppName() : nullptr;
    // The application's own font size is taken only if it is found and above 0; otherwise 12
    // stays.
    int size = 0;
    if (section && *section && qzGetResource(section, "defaultFontSize", &size) && size > 0)
        qzMediaDefaultPointSize = size;
    // Size and colours are settled before the list is made, because its root style copies them.
    if (const qzColour* white = NamedColour("WHITE"))
        whiteColour = *white;
    if (const qzColour* black = NamedColour("BLACK"))
        blackColour = *black;
    // A second call keeps the existing list and its styles.
    if (!qzDefaultStyleList)
        qzDefaultStyleList = new qzStyleList;
}

void qzCleanUpStyles()
{
    // Ends the pass first, so that the table of numbered lists does not hold a deleted list.
    qzStyleList::EndStreamPass();
    delete qzDefaultStyleList;
    qzDefaultStyleList = nullptr;
}

// ---- The font menu ----

Bool qzFontMenuDelta(int offset, qzStyleAdjustment& result, qzWindow* parent)
{
    // The order of these tables is the order of the menu items: an item's offset less the first
    // offset of its group is the index used below.
    static const int sizes[] = {9, 10, 12, 14, 16, 24, 32, 48};
    static const int styles[] = {qzNORMAL, qzSLANT, qzITALIC};
    static const int weights[] = {qzNORMAL, qzLIGHT, qzBOLD};
    static const int alignments[] = {qzALIGN_TOP, qzALIGN_MIDDLE, qzALIGN_BOTTOM};
    static const char* colours[] = {"BLACK", "WHITE",  "RED",  "ORANGE",  "YELLOW", "GREEN",
                                    "BLUE",  "PURPLE", "CYAN", "MAGENTA", "GREY"};
    typedef qzStyleAdjustment A;
    qzStyleAdjustment delta;
    // The offset is added to the first family, so this group relies on the family constants
    // following one another.
    if (offset >= 0 && offset <= 5) {
        delta.ApplyCommand(A::DeltaSetFamily, qzDEFAULT + offset);
    } else if (offset == 6) {
        char* face = qzGetTextFromUser("Face name:", "Select Face", "", parent);
        // A cancelled or empty entry counts as no choice, and the result is left alone.
        if (!face || !*face)
            return FALSE;
        delta.SetFaceName(face);
    } else if (offset >= 7 && offset <= 12) {
        // Steps by powers of two: offsets 7 to 12 add 1, 2, 4, 8, 16 and 32 points.
        delta.ApplyCommand(A::DeltaGrow, 1 << (offset - 7));
    } else if (offset >= 13 && offset <= 16) {
        // Offsets 13 to 16 multiply the size by 2 to 5. Growing by 0 clears the addition, so the
        // multiplier acts alone.
        delta.ApplyCommand(A::DeltaGrow, 0);
        delta.sizeMultiplier = (float)(offset - 11);
    } else if (offset >= 17 && offset <= 22) {
        delta.ApplyCommand(A::DeltaShrink, 1 << (offset - 17));
    } else if (offset >= 23 && offset <= 26) {
        delta.ApplyCommand(A::DeltaShrink, 0);
        // Offsets 23 to 26 divide by 2 to 5: offset 24 gives 1/3, and a size of 12 becomes 4.
        delta.sizeMultiplier = 1.0f / (float)(offset - 21);
    } else if (offset >= 27 && offset <= 34) {
        delta.ApplyCommand(A::DeltaSetSize, sizes[offset - 27]);
    } else if (offset >= 35 && offset <= 37) {
        delta.ApplyCommand(A::DeltaSetStyle, styles[offset - 35]);
    } else if (offset >= 38 && offset <= 40) {
        delta.ApplyCommand(A::DeltaSetWeight, weights[offset - 38]);
    } else if (offset == 41 || offset == 42) {
        // Offset 41 turns underlining off and 42 turns it on.
        delta.ApplyCommand(A::DeltaSetUnderline, offset - 41);
    } else if (offset == 43) {
        delta.ApplyCommand(A::DeltaToggleUnderline);
    } else if (offset >= 44 && offset <= 46) {
        delta.ApplyCommand(A::DeltaSetAlignment, alignments[offset - 44]);
    } else if (offset >= 47 && offset <= 57) {
        // A colour the database does not know leaves the delta without a change, and the call
        // still returns TRUE.
        delta.SetForegroundColour(colours[offset - 47]);
    } else if (offset >= 58 && offset <= 68) {
        delta.SetBackgroundColour(colours[offset - 58]);
    } else {
        return FALSE;
    }
    // Written only once a choice is complete, so after FALSE the caller's delta is as it was.
    result = delta;
    return TRUE;
}

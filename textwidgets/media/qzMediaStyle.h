// Styles of the media editor: style adjustments (deltas), styles and the shared style lists.
//
// A style is not stored as absolute values but as its base style changed by a delta, or (a join
// style) its shift style's chain of deltas applied on top of another base. Every list's root is
// "Basic"; the computed font, colours, pen, brush and alignment of each style are kept up to date
// whenever a style or one of its ancestors changes, and the list's watchers hear of every change.
// A list keeps each style's base and shift ahead of it, which the stream form relies on.
//
// Style lists are shared by buffers and the clipboard through a use count: whoever drops the
// last use deletes the list.
#ifndef MORVA_TEXTWIDGETS_MEDIA_QZMEDIASTYLE_H
#define MORVA_TEXTWIDGETS_MEDIA_QZMEDIASTYLE_H

#include "foundation/qzList.h"
#include "graphics/qzColour.h"

#include <stddef.h>

#include <unordered_map>
#include <vector>

class qzBrush;
class qzDC;
class qzFont;
class qzMediaReader;
class qzMediaWriter;
class qzPen;
class qzStyleList;
class qzWindow;

// Red, green and blue multipliers.
class qzColourScale : public qzObject
{
    QZ_DECLARE_DYNAMIC_CLASS(qzColourScale)
public:
    qzColourScale() : red(1.0f), green(1.0f), blue(1.0f) {}
    void Get(float* r, float* g, float* b) const;
    void Set(float r, float g, float b);

private:
    float red, green, blue;
};

// Red, green and blue additions.
class qzColourOffset : public qzObject
{
    QZ_DECLARE_DYNAMIC_CLASS(qzColourOffset)
public:
    qzColourOffset() : red(0), green(0), blue(0) {}
    void Get(short* r, short* g, short* b) const;
    void Set(short r, short g, short b);

private:
    short red, green, blue;
};

// What a style changes of its base. Each on/off pair reads: on alone sets the value; off alone
// turns a base value equal to it into the plain one (normal, bottom, not underlined); on equal
// to off toggles. -1 (for underline: 0) means no change.
class qzStyleAdjustment : public qzObject
{
    QZ_DECLARE_DYNAMIC_CLASS(qzStyleAdjustment)
public:
    enum
    {
        DeltaClear = 0,
        DeltaSetStyle = 1,
        DeltaSetWeight = 2,
        DeltaSetUnderline = 3,
        DeltaSetSize = 4,
        DeltaSetFamily = 5,
        DeltaSetAlignment = 6,
        DeltaMakeBold = 7,
        DeltaMakeItalic = 8,
        DeltaToggleStyle = 9,
        DeltaToggleWeight = 10,
        DeltaToggleUnderline = 11,
        DeltaGrow = 12,
        DeltaShrink = 13,
        DeltaPlain = 14,
        DeltaPlainColours = 15
    };

    explicit qzStyleAdjustment(int command = DeltaClear, int argument = 0);
    qzStyleAdjustment(const qzStyleAdjustment& other);
    qzStyleAdjustment& operator=(const qzStyleAdjustment& other);
    ~qzStyleAdjustment() override;

    // The commands above; other numbers change nothing.
    qzStyleAdjustment& ApplyCommand(int command, int argument = 0);
    // A copy of the name (none removes the face); the family becomes -1.
    void SetFaceName(const char* name);
    // Exactly this colour on that side; an unknown name changes nothing.
    void SetForegroundColour(const qzColour& colour);
    void SetForegroundColour(const char* name);
    void SetBackgroundColour(const qzColour& colour);
    void SetBackgroundColour(const char* name);

    // Makes this delta (applied second) also do what the inner one does first, when one delta
    // can say both; FALSE and no change when it cannot.
    Bool FoldIn(const qzStyleAdjustment& inner);
    Bool SameAs(const qzStyleAdjustment& other) const;

    // The stream form: the fields in their stored order.
    void Write(qzMediaWriter& writer) const;
    void Read(qzMediaReader& reader);

    int family;
    char* face;
    float sizeMultiplier;
    int sizeAddition;
    int weightOn, weightOff;
    int styleOn, styleOff;
    int underlineOn, underlineOff;
    qzColourScale foregroundMultiplier;
    qzColourScale backgroundMultiplier;
    qzColourOffset foregroundAddition;
    qzColourOffset backgroundAddition;
    int alignmentOn, alignmentOff;
};

// Vertical alignment of a style.
#define qzALIGN_TOP 0
#define qzALIGN_BOTTOM 1
#define qzALIGN_MIDDLE 2

// A style of a list. The list makes styles; users read them and ask the list for others.
class qzStyle : public qzObject
{
    QZ_DECLARE_ABSTRACT_CLASS(qzStyle)
public:
    ~qzStyle() override;
    qzStyle(const qzStyle&) = delete;
    qzStyle& operator=(const qzStyle&) = delete;

    // Null for an unnamed style.
    const char* Name() const { return name; }
    qzStyleList* GetStyleList() const { return styleList; }
    int Family() const { return family; }
    // The computed font's family as a style name ("Swiss", ...).
    const char* FaceName() const;
    qzFont* Font() const { return font; }
    int PointSize() const { return pointSize; }
    int Weight() const { return weight; }
    int FontStyle() const { return fontStyle; }
    Bool Underlined() const { return underlined; }
    const qzColour& Foreground() const { return foreground; }
    const qzColour& Background() const { return background; }
    qzPen* Pen() const { return pen; }
    qzBrush* Brush() const { return brush; }
    int Alignment() const { return alignment; }
    Bool IsJoinStyle() const { return joinFlag; }
    qzStyle* BaseStyle() const { return baseStyle; }
    // A style that is not a join style answers the list's root.
    qzStyle* ShiftStyle() const;

    // The style's delta; a join style gives a cleared one.
    void CopyDelta(qzStyleAdjustment& out) const;
    // Only for a style that is neither a join style nor the root.
    Bool ReplaceDelta(const qzStyleAdjustment& delta);
    // Not for the root; none means the root. A style outside the list, or one that would make
    // this style its own ancestor, is refused (FALSE).
    Bool SetBase(qzStyle* base);
    // Only for join styles; refused like SetBase.
    Bool SetShift(qzStyle* shift);

    // Selects the font, the text colours and the pen, each only when it differs from the
    // previous style's (none: all of them).
    void ApplyToDC(qzDC* dc, qzStyle* previous = nullptr);

    // Computes the style's values from its base (or, given, over another base) into the target
    // (itself when none), then its dependents when asked, and tells the watchers; with the final
    // notice the watchers hear once more, with none.
    void Recompute(qzStyle* over = nullptr, qzStyle* target = nullptr, Bool withDependents = TRUE,
                   Bool finalNotice = TRUE);

private:
    friend class qzStyleList;
    qzStyle(qzStyleList* list, const char* name);
    void Link(qzStyle*& field, qzStyle* to);
    void Unlink();
    void Compute(qzStyle* base, qzStyle* target) const;
    void SetComputedFace(const char* face);

    qzStyleList* styleList;
    char* name;
    qzStyle* baseStyle;
    Bool joinFlag;
    qzStyle* shiftStyle;
    qzStyleAdjustment* delta;  // none for a join style
    qzColour foreground;
    qzColour background;
    qzFont* font;
    qzPen* pen;
    qzBrush* brush;
    int alignment;
    qzList dependents;  // styles whose base or shift this is; not owned

    // What the font is made of, kept so that the values hold without a font list.
    int pointSize;
    int family;
    int fontStyle;
    int weight;
    Bool underlined;
    char* computedFace;  // the face of the nearest face change, or none

    // Scratch of the list's walks: a visit stamp and the position in the list.
    unsigned mark;
    int position;
};

// A watcher hears of every style computed (the style) and of the end of a change (none).
typedef void (*qzStyleWatcherFunction)(qzStyle* style, void* data);

class qzStyleList : public qzList
{
    QZ_DECLARE_DYNAMIC_CLASS(qzStyleList)
public:
    // A list with the root "Basic" only.
    qzStyleList();
    ~qzStyleList() override;

    // Deletes every style and makes the root again. The watchers stay: a buffer that loads a
    // file into its list keeps hearing of its styles.
    void ResetToRoot();

    qzStyle* RootStyle() const { return rootStyle; }
    int Count() const { return Number(); }
    qzStyle* StyleAt(int position) const;
    int IndexOf(qzStyle* style) const;
    // Whether the style belongs to this list (asked for every snip a save writes).
    Bool Holds(qzStyle* style) const { return style && style->styleList == this; }

    // The one unnamed style of that base and delta, found or made (a base outside the list is
    // the root).
    qzStyle* StyleFor(qzStyle* base, const qzStyleAdjustment& delta);
    // The one unnamed join style of that base and shift, found or made; a shift outside the list
    // answers the base.
    qzStyle* JoinStyleFor(qzStyle* base, qzStyle* shift);
    qzStyle* FindByName(const char* name) const;
    // A named style made like the given one (outside the list: the root). AddNamed answers an
    // existing style of that name unchanged; ReplaceNamed makes it over (not the root, and not
    // when it would become its own ancestor: then it stays as it was).
    qzStyle* AddNamed(const char* name, qzStyle* like);
    qzStyle* ReplaceNamed(const char* name, qzStyle* like);
    // The style of this list equivalent to one of another list.
    qzStyle* Adopt(qzStyle* style);

    int AddWatcher(qzStyleWatcherFunction function, void* data);
    void RemoveWatcher(int id);
    void TellWatchers(qzStyle* style);

    // Whether the style is the candidate or one of its ancestors through base and shift links.
    Bool WouldLoop(qzStyle* style, qzStyle* candidate) const;

    void AddUse() { usage++; }
    void DropUse()
    {
        if (usage > 0)
            usage--;
    }
    Bool InUse() const { return usage != 0; }
    int UseCount() const { return usage; }

    // ---- The stream form ----
    // A stream pass runs from a stream's header to its end: each list is written once, later
    // records give only its number, and a reader hands back a list met before.
    static void BeginStreamPass();
    static void EndStreamPass();
    // Writes the list's record (or, when written before in this pass, its number).
    void WriteRecord(qzMediaWriter& writer);
    // Once the record is written in this pass: the style's place in it (as IndexOf, without a
    // walk of the list), -1 for a style of another list.
    int WrittenIndexOf(qzStyle* style) const { return Holds(style) ? style->position : -1; }
    // Reads a record into the list; answers the list (or one read before in this pass under
    // that number), or none when the record is bad ("Bad style index.") or the reader fails.
    static qzStyleList* ReadRecord(qzMediaReader& reader, qzStyleList* into);
    // While reading: the style read at that position (position 0 is the root); else the root.
    qzStyle* ReadStyleAt(int index) const;
    // The number of styles of the record read in this pass (the root included), 0 when none.
    int ReadCount() const { return readCount; }
    int StreamNumber() const { return streamNumber; }

private:
    friend class qzStyle;
    qzStyle* MakeStyle(const char* name, qzStyle* base, qzStyle* shift, const qzStyleAdjustment* delta);
    void KeepBasesFirst(qzStyle* style);
    qzStyle* Named(const char* name, qzStyle* like, Bool replace);
    void ReleaseReadStyles();
    unsigned NextMark();
    // Puts an unnamed style that is not a join style into the index.
    void IndexUnnamed(qzStyle* style);
    // After a style changed its base or delta, or the list its order: made again when next asked.
    void ForgetIndex();

    qzStyle* rootStyle;
    qzList watchers;
    int usage;
    qzStyle** readStyles;
    int readCount;
    int streamNumber;
    unsigned markCounter;
    // The unnamed styles by a hash of their base and delta, each bucket in list order, so that
    // StyleFor finds a style without walking the list.
    std::unordered_map<size_t, std::vector<qzStyle*>> unnamedIndex;
    Bool indexValid;
};

// The library's style values, set up with the media library (qzInitializeStyles).
extern int qzMediaDefaultPointSize;
// Its root is the style of every newly made snip.
extern qzStyleList* qzDefaultStyleList;

// Reads "defaultFontSize" (12 when missing), looks up the colours and makes the default list.
void qzInitializeStyles();
// Deletes the default list; run before the graphics objects go.
void qzCleanUpStyles();

// The delta of an entry of the font menu, by its offset from the menu's first id (0 to 68). The
// "Other..." face (offset 6) asks for the name; FALSE for a cancel or another offset, and the
// delta stays as it was.
Bool qzFontMenuDelta(int offset, qzStyleAdjustment& delta, qzWindow* parent = nullptr);
// The number of entries of the font menu.
#define qzFONT_MENU_ENTRIES 69

#endif

// The attributes of a shape's clause that the shape classes read, found in one walk over the
// clause (CanvasObjectFile.cpp): each attribute's name is matched against the names the readers
// know (mostly by the address of the reader's shared copy of it and its place in the clause
// before: see qzNameCodes), and kept under its key; a shape's clause holds some fifteen
// attributes and its readers ask for some forty. As with the clause's AttributeValue, the first
// attribute of a name holds. The regions' keys ("region1", "text1", ...) are kept by number for
// the first few regions; the clause itself answers for the others. The attributes of other names
// (an application's own) are kept in order as they come, for the application's shape classes to
// ask by name (Other) without a walk of their own.
#ifndef MORVA_SHAPES_SHAPECLAUSEKEYS_H
#define MORVA_SHAPES_SHAPECLAUSEKEYS_H

#include <cstdint>

#include "foundation/qzClauseKeys.h"
#include "foundation/qzProlog.h"

class ShapeClauseKeys
{
public:
    enum Key {
        // Every shape's.
        Id, X, Y, Text, PenColour, BrushColour, TextColour, RegionName, PenWidth, PenStyle, BrushStyle,
        UseAttachments, Sensitivity, SpaceAttachments, FixedWidth, FixedHeight, FormatMode, ShadowMode,
        CentreResize, Hilite, Rotation, PointSize, UserAttachments,
        // The box-shaped classes'.
        Width, Height, Corner,
        // A line's.
        IsSpline, KeepLinesStraight, AlignStart, AlignEnd, AttachmentTo, AttachmentFrom, Controls, Arrows,
        KeyCount
    };

    explicit ShapeClauseKeys(const PrologTerm* clause);

    PrologTerm* Value(Key key) const { return values[key]; }
    // What the clause's GetAttributeValue does: out keeps its value when the key is absent.
    template <typename T> void Get(Key key, T& out) const { qzClauseKeys::Read(values[key], out); }
    // The values of "region<number>" and "text<number>", numbers from 1.
    PrologTerm* Region(int number) const { return Numbered(regions, "region", number); }
    PrologTerm* RegionText(int number) const { return Numbered(texts, "text", number); }
    // The value of an attribute whose name is none of the keys above, as the clause's
    // AttributeValue answers it.
    PrologTerm* Other(const char* name) const;

private:
    static const int KeptRegions = 9;
    static const int KeptOthers = 8;

    PrologTerm* Numbered(PrologTerm* const (&kept)[KeptRegions], const char* stem, int number) const;
    static int CodeOf(const char* text, const void*);
    // Keeps the value under the slot unless an attribute of that name came before.
    void Keep(PrologTerm*& slot, uint64_t bit, PrologTerm* value)
    {
        if (!(seen & bit)) {
            seen |= bit;
            slot = value;
        }
    }

    const PrologTerm* clause;
    uint64_t seen = 0;  // bit per key, then per kept region and text
    PrologTerm* values[KeyCount] = {};
    PrologTerm* regions[KeptRegions] = {};  // region1 at 0
    PrologTerm* texts[KeptRegions] = {};
    // The names of other attributes, in the clause's order; past the last kept, the clause answers.
    const PrologTerm* others[KeptOthers] = {};
    int otherCount = 0;
};

#endif

// Word-break maps: the character classes with which a text buffer finds words, both for moving
// the caret by words and for choosing where a wrapped line breaks.
//
// Each of the 256 entries is a set of bits, one per reason for asking: a character is inside a
// word for a reason when its entry has that reason's bit. The text buffer asks with reason 1 for
// caret motion and reason 2 for line breaking. A new map makes letters and digits word
// characters for every reason, every other character that is not white space a word character
// for line breaking only, and the hyphen a separator for every reason: the caret stops at
// punctuation while lines break only at blanks and hyphens.
#ifndef MORVA_TEXTWIDGETS_MEDIA_QZWORDBREAKMAP_H
#define MORVA_TEXTWIDGETS_MEDIA_QZWORDBREAKMAP_H

#include "foundation/qzObject.h"

#define qzWORD_BREAK_FOR_CARET 1
#define qzWORD_BREAK_FOR_LINE 2

// The character at a position, or -1 outside the text.
typedef int (*qzCharacterReader)(void* data, int position);

class qzWordBreakMap : public qzObject
{
    QZ_DECLARE_DYNAMIC_CLASS(qzWordBreakMap)
public:
    // The standard classes, unused.
    qzWordBreakMap();

    // Codes outside 0..255 are ignored (SetClass) or have no bits (GetClass).
    void SetClass(int code, int value);
    int GetClass(int code) const;
    // up 1 adds a use, 0 takes one off.
    void AdjustUseCount(int up);
    int IsInUse() const { return useCount > 0; }

    // The standard word-boundary scan over the text that the reader gives. A start moves back to
    // the start of the word at or before it, an end forward over what separates words and then
    // to the end of the word after it; either may be null. A scan stays inside the paragraph of
    // its position (newlines bound it), except that a caret scan (reason 1) may go on into one
    // more paragraph. Only the characters between a position and its answer are read.
    void FindWordBounds(qzCharacterReader read, void* data, int* start, int* end, int reason) const;

private:
    Bool IsWordCharacter(int character, int reason) const;

    int useCount;
    signed char map[256];
};

// The map every text buffer starts with: made when the program starts, deleted when it ends.
qzWordBreakMap* qzGetDefaultWordBreakMap();

#endif

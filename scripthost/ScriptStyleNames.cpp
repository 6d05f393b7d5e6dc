/*
 * Turns the names of style flags and keys that scripts write into the library's numbers, and key
 * codes back into names. The style flags are written by subject and sorted in place by name before
 * their first use; the keys stay as written and are searched row by row. ParseStyleFlags ties the
 * style side together: it takes names off the text one at a time with NextStyleFlagName, looks
 * them up with FindNamedValue and joins the values with OR. That lookup is a binary search, so the
 * functions that use or hand out the style table sort it first.
 */
#include "scripthost/ScriptStyleNames.h"

#include <cstdlib>
#include <cstring>

#include "foundation/qzString.h"
#include "scripthost/ScriptErrorStream.h"
#include "windows/qzKeyCodes.h"

namespace {

// The values are the library's own: scripts hand them straight to its constructors.
ScriptNamedValue styleFlags[] = {
    // List box, choice, gauge and text items
    {"qzSINGLE", 0}, {"qzMULTIPLE", 1}, {"qzEXTENDED", 2}, {"qzLB_SINGLE", 0}, {"qzLB_MULTIPLE", 64},
    {"qzLB_EXTENDED", 128}, {"qzNEEDED_SB", 0}, {"qzALWAYS_SB", 8}, {"qzLB_NEEDED_SB", 0},
    {"qzLB_ALWAYS_SB", 8}, {"qzLB_SORT", 16}, {"qzCB_SIMPLE", 4}, {"qzCB_DROPDOWN", 0},
    {"qzCB_SORT", 8}, {"qzGA_PROGRESSBAR", 4}, {"qzPASSWORD", 8}, {"qzPROCESS_ENTER", 4},
    {"qzTE_READONLY", 0x10000000}, {"qzTE_PASSWORD", 8}, {"qzTE_PROCESS_ENTER", 4},
    {"qzFIXED_LENGTH", 1024},
    // Alignment and toolbar
    {"qzALIGN_LEFT", 0}, {"qzALIGN_CENTER", 256}, {"qzALIGN_CENTRE", 256}, {"qzALIGN_RIGHT", 512},
    {"qzTB_3DBUTTONS", 32768},
    // Window styles
    {"qzVSCROLL", 0x80000000}, {"qzHSCROLL", 0x40000000}, {"qzCAPTION", 0x20000000},
    {"qzSTAY_ON_TOP", 32768}, {"qzICONIZE", 16384}, {"qzMINIMIZE", 16384}, {"qzMAXIMIZE", 8192},
    {"qzSDI", 0}, {"qzMDI_PARENT", 16}, {"qzMDI_CHILD", 8}, {"qzTHICK_FRAME", 4096},
    {"qzRESIZE_BORDER", 64}, {"qzSYSTEM_MENU", 2048}, {"qzMINIMIZE_BOX", 1024}, {"qzMAXIMIZE_BOX", 512},
    {"qzRESIZE_BOX", 512}, {"qzDEFAULT_FRAME", 0x20001E40}, {"qzDEFAULT_DIALOG_STYLE", 0x20001800},
    {"qzBORDER", 0x2000000}, {"qzRETAINED", 1}, {"qzEDITABLE", 0}, {"qzREADONLY", 0x10000000},
    {"qzNATIVE_IMPL", 0x1000000}, {"qzUSER_COLOURS", 0x800000}, {"qzBACKINGSTORE", 1},
    {"qzFLAT", 0x200000}, {"qzCOLOURED", 2048}, {"qzTINY_CAPTION_HORIZ", 256},
    {"qzTINY_CAPTION_VERT", 128},
    // Font families, styles and weights
    {"qzDEFAULT", 70}, {"qzDECORATIVE", 71}, {"qzROMAN", 72}, {"qzSCRIPT", 73}, {"qzSWISS", 74},
    {"qzMODERN", 75}, {"qzTELETYPE", 76}, {"qzVARIABLE", 80}, {"qzFIXED", 81}, {"qzNORMAL", 90},
    {"qzLIGHT", 91}, {"qzBOLD", 92}, {"qzITALIC", 93}, {"qzSLANT", 94},
    // Pen and brush styles, joins and caps
    {"qzSOLID", 100}, {"qzDOT", 101}, {"qzLONG_DASH", 102}, {"qzSHORT_DASH", 103}, {"qzDOT_DASH", 104},
    {"qzUSER_DASH", 105}, {"qzTRANSPARENT", 106}, {"qzSTIPPLE", 110}, {"qzBDIAGONAL_HATCH", 111},
    {"qzCROSSDIAG_HATCH", 112}, {"qzFDIAGONAL_HATCH", 113}, {"qzCROSS_HATCH", 114},
    {"qzHORIZONTAL_HATCH", 115}, {"qzVERTICAL_HATCH", 116}, {"qzJOIN_BEVEL", 120},
    {"qzJOIN_MITER", 121}, {"qzJOIN_ROUND", 122}, {"qzCAP_ROUND", 130}, {"qzCAP_PROJECTING", 131},
    {"qzCAP_BUTT", 132},
    // Logical drawing functions
    {"qzCLEAR", 0}, {"qzXOR", 1}, {"qzINVERT", 2}, {"qzOR_REVERSE", 3}, {"qzAND_REVERSE", 4},
    {"qzCOPY", 5}, {"qzAND", 6}, {"qzAND_INVERT", 7}, {"qzNO_OP", 8}, {"qzNOR", 9}, {"qzEQUIV", 10},
    {"qzSRC_INVERT", 11}, {"qzOR_INVERT", 12}, {"qzNAND", 13}, {"qzOR", 14}, {"qzSET", 15},
    // Flood fill, polygon fill rules, orientation
    {"qzFLOOD_SURFACE", 1}, {"qzFLOOD_BORDER", 2}, {"qzODDEVEN_RULE", 1}, {"qzWINDING_RULE", 2},
    {"qzHORIZONTAL", 1}, {"qzVERTICAL", 2}, {"qzBOTH", 3}, {"qzCENTER_FRAME", 4},
    // Message box, colours and labels
    {"qzOK", 1}, {"qzYES_NO", 2}, {"qzCANCEL", 4}, {"qzYES", 8}, {"qzNO", 16},
    {"qzICON_EXCLAMATION", 32}, {"qzICON_HAND", 64}, {"qzICON_QUESTION", 128},
    {"qzICON_INFORMATION", 256}, {"qzICON_STOP", 64}, {"qzICON_ASTERISK", 256}, {"qzICON_MASK", 480},
    {"qzCENTRE", 512}, {"qzCENTER", 512}, {"qzUSER_COLOURS", 0x800000}, {"qzVERTICAL_LABEL", 0x8000000},
    // Bitmap types
    {"qzBITMAP_TYPE_BMP", 2}, {"qzBITMAP_TYPE_XPM", 1024}, {"qzBITMAP_TYPE_XBM", 128},
    {"qzBITMAP_TYPE_RESOURCE", 4}, {"qzBITMAP_TYPE_GIF", 8192}, {"qzBITMAP_TYPE_TIF", 4096},
    {"qzBITMAP_TYPE_ICO", 8}, {"qzBITMAP_TYPE_ICO_RESOURCE", 16}, {"qzBITMAP_TYPE_CUR", 32},
    {"qzBITMAP_TYPE_CUR_RESOURCE", 64}, {"qzBITMAP_TYPE_XBM_DATA", 256},
    {"qzBITMAP_TYPE_XPM_DATA", 2048}, {"qzBITMAP_TYPE_ANY", 16384},
    // File selector
    {"qzOPEN", 1}, {"qzSAVE", 2}, {"qzOVERWRITE_PROMPT", 4}, {"qzHIDE_READONLY", 8},
    // Event types
    {"qzEVENT_TYPE_BUTTON_COMMAND", 10001}, {"qzEVENT_TYPE_CHECKBOX_COMMAND", 10002},
    {"qzEVENT_TYPE_CHOICE_COMMAND", 10004}, {"qzEVENT_TYPE_LISTBOX_COMMAND", 10005},
    {"qzEVENT_TYPE_LISTBOX_DCLICK_COMMAND", 10006}, {"qzEVENT_TYPE_TEXT_COMMAND", 10007},
    {"qzEVENT_TYPE_TEXT_ENTER_COMMAND", 10013}, {"qzEVENT_TYPE_MULTITEXT_COMMAND", 10008},
    {"qzEVENT_TYPE_MENU_COMMAND", 10009}, {"qzEVENT_TYPE_SLIDER_COMMAND", 10010},
    {"qzEVENT_TYPE_RADIOBOX_COMMAND", 10011}, {"qzEVENT_TYPE_SET_FOCUS", 10014},
    {"qzEVENT_TYPE_KILL_FOCUS", 10015}, {"qzEVENT_TYPE_LEFT_DOWN", 10030},
    {"qzEVENT_TYPE_LEFT_UP", 10031}, {"qzEVENT_TYPE_MIDDLE_DOWN", 10032},
    {"qzEVENT_TYPE_RIGHT_DOWN", 10034}, {"qzEVENT_TYPE_RIGHT_UP", 10035},
    {"qzEVENT_TYPE_MOTION", 10036}, {"qzEVENT_TYPE_ENTER_WINDOW", 10037},
    {"qzEVENT_TYPE_LEAVE_WINDOW", 10038}, {"qzEVENT_TYPE_LEFT_DCLICK", 10039},
    {"qzEVENT_TYPE_MIDDLE_DCLICK", 10040}, {"qzEVENT_TYPE_RIGHT_DCLICK", 10041},
    // Clipboard formats
    {"qzCF_TEXT", 1}, {"qzCF_BITMAP", 2}, {"qzCF_METAFILE", 3}, {"qzCF_DIB", 8}, {"qzCF_OEMTEXT", 7},
    // Mapping modes
    {"MM_TEXT", 1}, {"MM_ISOTROPIC", 7}, {"MM_ANISOTROPIC", 8}, {"MM_LOMETRIC", 2}, {"MM_HIMETRIC", 3},
    {"MM_TWIPS", 6}, {"MM_POINTS", 7}, {"MM_METRIC", 8},
    // Other
    {"qzFILE", 1}, {"qzDIR", 2}, {"qzVERSION_NUMBER", 1606},
};

// Counted from the table itself, so a new row can join whichever group it suits; the sort finds
// its place.
const int styleFlagCount = (int)(sizeof styleFlags / sizeof styleFlags[0]);
Bool styleFlagsSorted = FALSE;

// Has to order names just as FindNamedValue compares them, by strcmp, or the search would miss
// names that are present. Capitals come before small letters, so the MM_ names sort ahead of the
// qz names.
int CompareNames(const void* one, const void* two)
{
    return strcmp(((const ScriptNamedValue*)one)->name, ((const ScriptNamedValue*)two)->name);
}

// Sorts on the first call only, so a table handed out by StyleFlagTable keeps its row order
// afterwards. qsort may leave equal names in either order; qzUSER_COLOURS is listed twice, but
// with the same value, so either row answers alike.
void SortStyleFlags()
{
    if (!styleFlagsSorted) {
        qsort(styleFlags, styleFlagCount, sizeof styleFlags[0], CompareNames);
        styleFlagsSorted = TRUE;
    }
}

// The # operator takes the argument as spelled, before macro expansion, so the text stays the
// key's name even where the second use expands to a number.
#define QZ_KEY(name) {#name, name}

// Not in strcmp order (QZK_BACK, QZK_TAB, QZK_RETURN), so this table cannot be given to
// FindNamedValue.
const ScriptNamedValue keyNames[] = {
    QZ_KEY(QZK_BACK), QZ_KEY(QZK_TAB), QZ_KEY(QZK_RETURN), QZ_KEY(QZK_ESCAPE), QZ_KEY(QZK_SPACE),
    QZ_KEY(QZK_DELETE), QZ_KEY(QZK_START), QZ_KEY(QZK_LBUTTON), QZ_KEY(QZK_RBUTTON), QZ_KEY(QZK_CANCEL),
    QZ_KEY(QZK_MBUTTON), QZ_KEY(QZK_CLEAR), QZ_KEY(QZK_SHIFT), QZ_KEY(QZK_CONTROL), QZ_KEY(QZK_MENU),
    QZ_KEY(QZK_PAUSE), QZ_KEY(QZK_CAPITAL), QZ_KEY(QZK_PRIOR), QZ_KEY(QZK_NEXT), QZ_KEY(QZK_END),
    QZ_KEY(QZK_HOME), QZ_KEY(QZK_LEFT), QZ_KEY(QZK_UP), QZ_KEY(QZK_RIGHT), QZ_KEY(QZK_DOWN),
    QZ_KEY(QZK_SELECT), QZ_KEY(QZK_PRINT), QZ_KEY(QZK_EXECUTE), QZ_KEY(QZK_SNAPSHOT),
    QZ_KEY(QZK_INSERT), QZ_KEY(QZK_HELP), QZ_KEY(QZK_NUMPAD0), QZ_KEY(QZK_NUMPAD1), QZ_KEY(QZK_NUMPAD2),
    QZ_KEY(QZK_NUMPAD3), QZ_KEY(QZK_NUMPAD4), QZ_KEY(QZK_NUMPAD5), QZ_KEY(QZK_NUMPAD6),
    QZ_KEY(QZK_NUMPAD7), QZ_KEY(QZK_NUMPAD8), QZ_KEY(QZK_NUMPAD9), QZ_KEY(QZK_MULTIPLY),
    QZ_KEY(QZK_ADD), QZ_KEY(QZK_SEPARATOR), QZ_KEY(QZK_SUBTRACT), QZ_KEY(QZK_DECIMAL),
    QZ_KEY(QZK_DIVIDE), QZ_KEY(QZK_F1), QZ_KEY(QZK_F2), QZ_KEY(QZK_F3), QZ_KEY(QZK_F4), QZ_KEY(QZK_F5),
    QZ_KEY(QZK_F6), QZ_KEY(QZK_F7), QZ_KEY(QZK_F8), QZ_KEY(QZK_F9), QZ_KEY(QZK_F10), QZ_KEY(QZK_F11),
    QZ_KEY(QZK_F12), QZ_KEY(QZK_F13), QZ_KEY(QZK_F14), QZ_KEY(QZK_F15), QZ_KEY(QZK_F16),
    QZ_KEY(QZK_F17), QZ_KEY(QZK_F18), QZ_KEY(QZK_F19), QZ_KEY(QZK_F20), QZ_KEY(QZK_F21),
    QZ_KEY(QZK_F22), QZ_KEY(QZK_F23), QZ_KEY(QZK_F24), QZ_KEY(QZK_NUMLOCK), QZ_KEY(QZK_SCROLL),
};

}  // namespace

// The rows come in name order, ready for FindNamedValue. The answer is the table itself, not a
// copy, and a caller that does not need the count may pass null.
const ScriptNamedValue* StyleFlagTable(int* count)
{
    SortStyleFlags();
    if (count)
        *count = styleFlagCount;
    return styleFlags;
}

// Reads one name at *position and moves *position past it and the separators behind it; the caller
// starts at 0 and repeats until null. In "qzOK | qzCANCEL" the first call gives "qzOK" and moves 0
// to 7, the second gives "qzCANCEL" and moves to 15. The position must lie within the text, as it
// is not checked.
const char* NextStyleFlagName(const char* text, int* position)
{
    // Static, so that the returned characters outlive the call. The next call overwrites them: use
    // or copy a name before asking for another.
    static qzString name;
    if (!text || !position)
        return nullptr;
    name = "";
    int at = *position;
    for (char c = text[at]; (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
         c = text[++at])
        name += c;
    // Separators may come in any number and mix. Any other character stays at the position, so the
    // next call finds no name there and returns null.
    while (text[at] == ' ' || text[at] == '|' || text[at] == ',')
        at++;
    *position = at;
    return name.Length() > 0 ? name.Chars() : nullptr;
}

// Binary search in a table sorted by strcmp. Being found is answered apart from the value because
// 0 is a real value (qzSDI, for one); *value is left alone when the name is missing.
Bool FindNamedValue(const char* name, unsigned long* value, const ScriptNamedValue* table, int count)
{
    if (!name || !*name || !table || count <= 0)
        return FALSE;
    // The range excludes hi. After a step up, lo is a row already compared, not the one behind it,
    // so the range never becomes empty and needs another way to stop.
    int lo = 0, hi = count, previous = 0, middle = 0, comparison = 0;
    // The middle repeating means the range has closed on a name that is not there.
    do {
        middle = (lo + hi) / 2;
        comparison = strcmp(name, table[middle].name);
        // With five rows, a name beyond the last tries rows 2, 3, 4 and 4 again, and would go on
        // trying 4 without this test. Starting previous at 0 stops nothing early: the first middle
        // is 0 only in a table of one row, which has just been compared.
        if (middle == previous && comparison != 0)
            break;
        if (comparison < 0)
            hi = middle;
        else if (comparison > 0)
            lo = middle;
        previous = middle;
    } while (comparison != 0);
    if (comparison != 0)
        return FALSE;
    if (value)
        *value = table[middle].value;
    return TRUE;
}

// "qzOK | qzCANCEL" gives 1 | 4 = 5. Null or empty text gives 0. An unknown name is reported and
// adds nothing, while the names around it still count.
long ParseStyleFlags(const char* text)
{
    SortStyleFlags();
    unsigned long result = 0;
    int position = 0;
    for (const char* name = NextStyleFlagName(text, &position); name; name = NextStyleFlagName(text, &position)) {
        unsigned long value = 0;
        if (FindNamedValue(name, &value, styleFlags, styleFlagCount))
            result |= value;
        else
            scriptErrorStream << "Unrecognised flag " << name << "\n";
    }
    // Where long has 32 bits, as on Windows, qzVSCROLL (0x80000000) makes the result negative with
    // its bits unchanged, so callers should test bits and not the sign.
    return (long)result;
}

// Should two names share a code, the one listed first in keyNames is the answer. The returned text
// is a literal and stays valid.
const char* KeyCodeToName(long code)
{
    for (const ScriptNamedValue& key : keyNames)
        if ((long)key.value == code)
            return key.name;
    return nullptr;
}

// The whole name must match, capitals included. Null and unknown names both give -1.
long KeyNameToCode(const char* name)
{
    if (!name)
        return -1;
    for (const ScriptNamedValue& key : keyNames)
        if (strcmp(key.name, name) == 0)
            return (long)key.value;
    return -1;
}

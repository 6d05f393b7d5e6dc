/*
 * Gives scripts ids for drawing tools and lets them create, query and delete those tools by id.
 * Pens, brushes, fonts and icons are made as Script subclasses that enter themselves in the
 * routing table while being constructed and leave it in their destructors; bitmaps and cursors are
 * plain library objects entered after creation. A wrapper checks its argument count, reads its
 * arguments, reports bad names or ids on scriptErrorStream and returns an id, a value or a failure
 * code. Colours are not objects here: they travel as one packed integer, so they need no deletion.
 * RegisterGdiScriptFunctions ties the script names to the wrappers.
 */
#include "bindings/GdiScriptFunctions.h"

#include <cstdio>
#include <cstring>

#include "bindings/ScriptRouting.h"
#include "foundation/qzPathUtils.h"
#include "graphics/qzColour.h"
#include "scripthost/ClipsEngine.h"
#include "scripthost/GeneralScriptFunctions.h"
#include "scripthost/ScriptEngine.h"
#include "scripthost/ScriptErrorStream.h"
#include "scripthost/ScriptObjectTable.h"
#include "scripthost/ScriptStyleNames.h"

// ---- Routing tools ----

ScriptPen::ScriptPen(const qzColour& colour, int width, int style) : qzPen(colour, width, style)
{
    // The object is entered under the library's class record, not one of its own, because the
    // delete and lookup functions below search for qzPen. The brush, font and icon constructors
    // follow the same rule.
    EnterRoutingObject(this, QZ_CLASSINFO(qzPen));
}

// Runs on whichever path destroys the pen, so the script's id cannot outlive the object.
ScriptPen::~ScriptPen() { LeaveRoutingObject(this); }

// Called when a user of the pen lets go. The base class does its own release first and its answer
// is kept in a local, because ReleaseDeletedTool may free this object if a script has already
// deleted it. Nothing after that call may touch a member. The brush and font versions keep the
// same order.
Bool ScriptPen::Release()
{
    Bool released = qzPen::Release();
    ReleaseDeletedTool(this);
    return released;
}

ScriptBrush::ScriptBrush(const qzColour& colour, int style) : qzBrush(colour, style)
{
    EnterRoutingObject(this, QZ_CLASSINFO(qzBrush));
}

ScriptBrush::~ScriptBrush() { LeaveRoutingObject(this); }

Bool ScriptBrush::Release()
{
    Bool released = qzBrush::Release();
    ReleaseDeletedTool(this);
    return released;
}

ScriptFont::ScriptFont(int pointSize, int family, int style, int weight, Bool underlined)
    : qzFont(pointSize, family, style, weight, underlined, nullptr)
{
    EnterRoutingObject(this, QZ_CLASSINFO(qzFont));
}

ScriptFont::~ScriptFont() { LeaveRoutingObject(this); }

Bool ScriptFont::Release()
{
    Bool released = qzFont::Release();
    ReleaseDeletedTool(this);
    return released;
}

// Icons have no Release override, unlike pens, brushes and fonts, so they take no part in the
// ReleaseDeletedTool step.
ScriptIcon::ScriptIcon(const char* name, long type) : qzIcon(name, type)
{
    EnterRoutingObject(this, QZ_CLASSINFO(qzIcon));
}

ScriptIcon::~ScriptIcon() { LeaveRoutingObject(this); }

// ---- Colours ----

long PackColour(long red, long green, long blue)
{
    // Each part is cut to its low 8 bits before shifting, so an oversized value cannot spill into
    // its neighbour: 256 becomes 0. For example, red 255, green 128, blue 0 gives 255 + 128 * 256
    // = 33023.
    return (red & 0xff) | ((green & 0xff) << 8) | ((blue & 0xff) << 16);
}

// The three readers undo PackColour and ignore bits above 23. From 33023 they give 255, 128 and 0.
long PackedColourRed(long colour) { return colour & 0xff; }
long PackedColourGreen(long colour) { return (colour >> 8) & 0xff; }
long PackedColourBlue(long colour) { return (colour >> 16) & 0xff; }

long PackNamedColour(const char* name)
{
    // A null name and a colour database that does not exist yet are treated like an unknown name,
    // so callers need not test for either.
    qzColour* colour = name && GlobalColourDatabase ? GlobalColourDatabase->FindColour(name) : nullptr;
    return colour ? PackColour(colour->Red(), colour->Green(), colour->Blue()) : 0;
}

namespace {

// ---- Name tables: compared exactly, case included ----

const ScriptNamedValue penStyles[] = {{"qzSOLID", qzSOLID},         {"qzDOT", qzDOT},
                                      {"qzLONG_DASH", qzLONG_DASH}, {"qzSHORT_DASH", qzSHORT_DASH},
                                      {"qzDOT_DASH", qzDOT_DASH},   {"qzTRANSPARENT", qzTRANSPARENT}};
// Brushes accept only these two names; a dash style that is valid for a pen is refused by
// brush-create.
const ScriptNamedValue brushStyles[] = {{"qzSOLID", qzSOLID}, {"qzTRANSPARENT", qzTRANSPARENT}};
// "qzDEFAULT" makes the modern family here, unlike the style flags' 70.
const ScriptNamedValue fontFamilies[] = {{"qzROMAN", qzROMAN}, {"qzSCRIPT", qzSCRIPT},   {"qzDECORATIVE", qzDECORATIVE},
                                         {"qzSWISS", qzSWISS}, {"qzMODERN", qzMODERN}, {"qzDEFAULT", qzMODERN}};
// "qzNORMAL" is in both the weight and the style table, which is why each font argument is looked
// up in its own table and not in a merged one.
const ScriptNamedValue fontWeights[] = {{"qzNORMAL", qzNORMAL}, {"qzBOLD", qzBOLD}, {"qzLIGHT", qzLIGHT}};
const ScriptNamedValue fontStyles[] = {{"qzNORMAL", qzNORMAL}, {"qzITALIC", qzITALIC}};
// The order of this table is part of its meaning: cursor-create passes the position plus one to
// qzCursor as the stock cursor number. "qzCURSOR_ARROW" is 1, "qzCURSOR_HAND" is 5 and
// "qzCURSOR_BLANK" is 25. Inserting or reordering names would silently select other cursors.
const char* const stockCursors[] = {
    "qzCURSOR_ARROW",       "qzCURSOR_BULLSEYE",       "qzCURSOR_CHAR",         "qzCURSOR_CROSS",
    "qzCURSOR_HAND",        "qzCURSOR_IBEAM",          "qzCURSOR_LEFT_BUTTON",  "qzCURSOR_MAGNIFIER",
    "qzCURSOR_MIDDLE_BUTTON", "qzCURSOR_NO_ENTRY",     "qzCURSOR_PAINT_BRUSH",  "qzCURSOR_PENCIL",
    "qzCURSOR_POINT_LEFT",  "qzCURSOR_POINT_RIGHT",    "qzCURSOR_QUESTION_ARROW", "qzCURSOR_RIGHT_BUTTON",
    "qzCURSOR_SIZENESW",    "qzCURSOR_SIZENS",         "qzCURSOR_SIZENWSE",     "qzCURSOR_SIZEWE",
    "qzCURSOR_SIZING",      "qzCURSOR_SPRAYCAN",       "qzCURSOR_WAIT",         "qzCURSOR_WATCH",
    "qzCURSOR_BLANK"};

// The row count is deduced from the array, so a table can grow without a separate length. *value
// is written only on a match; a null or unknown name returns FALSE and leaves it as it was.
template <int count> Bool Lookup(const ScriptNamedValue (&table)[count], const char* name, int* value)
{
    for (const ScriptNamedValue& row : table)
        if (name && strcmp(row.name, name) == 0) {
            *value = (int)row.value;
            return TRUE;
        }
    return FALSE;
}

// The object of the kind, or null after "Error in <function>: could not find <kind> <id>.".
qzObject* Find(long id, qzClassRecord* classRecord, const char* function, const char* kind)
{
    // The class is part of the search, so the id of a live object of another kind fails just as an
    // unused id does.
    qzObject* object = FindScriptObjectOfClass(id, classRecord);
    if (!object)
        scriptErrorStream << "Error in " << function << ": could not find " << kind << " " << id << ".\n";
    return object;
}

// The id of an object a creator made for the script; 0 when it could not be made.
long EnterPlain(qzObject* object)
{
    // For objects that do not enter themselves in the table. The Script subclasses do so in their
    // constructors, and their creators use ScriptObjectId instead.
    return object ? AddScriptCreatedObject(object) : 0;
}

// Fetches the argument in its generic form to learn its CLIPS type, so that callers can choose
// between the integer and the text reader before using either.
int ArgumentType(void* env, int position)
{
    DATA_OBJECT value;
    EnvRtnUnknown(env, position, &value);
    return GetType(value);
}

// A tool's colour argument: a name from the colour database or a packed colour. FALSE, with
// *failure set, when it names none.
Bool ColourArgument(void* env, const char* function, qzColour* colour, long* failure)
{
    // The colour is expected in position 1, as in both pen-create and brush-create. Callers have
    // already refused types other than integer, symbol and string, so whatever is not an integer
    // here is read as text.
    int type = ArgumentType(env, 1);
    if (type == INTEGER) {
        long packed = EnvRtnLong(env, 1);
        *colour = qzColour((unsigned char)PackedColourRed(packed), (unsigned char)PackedColourGreen(packed),
                           (unsigned char)PackedColourBlue(packed));
        // An integer always names a colour: bits outside the three bytes are dropped, so this
        // branch cannot fail.
        return TRUE;
    }
    const char* name = EnvRtnLexeme(env, 1);
    qzColour* found = name && GlobalColourDatabase ? GlobalColourDatabase->FindColour(name) : nullptr;
    if (!found) {
        scriptErrorStream << "Error in " << function << ": could not find colour " << (name ? name : "") << ".\n";
        *failure = 0;
        return FALSE;
    }
    *colour = *found;
    // The database's colour is copied into the caller's object, so the tool does not depend on the
    // database entry.
    return TRUE;
}

// CLIPS keeps symbols and strings as separate types; accepting both lets a script write either red
// or "red".
Bool IsText(int type) { return type == SYMBOL || type == STRING; }

// ---- Pens, brushes, fonts ----

long clipsPenCreate(void* env)
{
    // Failure codes differ by cause and scripts may test them: a wrong argument count, an unknown
    // style or an unknown colour name gives 0, while an argument of the wrong type gives -1.
    // brush-create uses the same codes.
    if (EnvArgCountCheck(env, "clipsPenCreate", EXACTLY, 3) == -1)
        return 0;
    int colourType = ArgumentType(env, 1);
    if (!IsText(colourType) && colourType != INTEGER)
        return -1;
    long width = EnvRtnLong(env, 2);
    const char* styleName = EnvRtnLexeme(env, 3);
    if (!styleName)
        return -1;
    int style = 0;
    // The style is settled before the colour, so a call that is wrong in both reports only the
    // style, and no pen is built until both are known to be good.
    if (!Lookup(penStyles, styleName, &style)) {
        scriptErrorStream << "Error in pen-create: unrecognized style " << styleName << "\n"
                          << "Style must be one of qzSOLID, qzDOT, qzLONG_DASH, qzSHORT_DASH, qzDOT_DASH, "
                             "qzTRANSPARENT.\n";
        return 0;
    }
    qzColour colour;
    long failure = 0;
    if (!ColourArgument(env, "pen-create", &colour, &failure))
        return failure;
    // The constructor has already entered the pen in the table, so its id only has to be read
    // back. Entering it here as well would register it twice.
    return ScriptObjectId(new ScriptPen(colour, (int)width, style));
}

long clipsBrushCreate(void* env)
{
    if (EnvArgCountCheck(env, "clipsBrushCreate", EXACTLY, 2) == -1)
        return 0;
    int colourType = ArgumentType(env, 1);
    if (!IsText(colourType) && colourType != INTEGER)
        return -1;
    const char* styleName = EnvRtnLexeme(env, 2);
    if (!styleName)
        return -1;
    int style = 0;
    // Same sequence as pen-create, without a width: the style is argument 2.
    if (!Lookup(brushStyles, styleName, &style)) {
        scriptErrorStream << "Error in brush-create: unrecognized style " << styleName << "\n"
                          << "Style must be one of qzSOLID, qzTRANSPARENT.\n";
        return 0;
    }
    qzColour colour;
    long failure = 0;
    if (!ColourArgument(env, "brush-create", &colour, &failure))
        return failure;
    return ScriptObjectId(new ScriptBrush(colour, style));
}

long clipsFontCreate(void* env)
{
    if (EnvArgCountCheck(env, "clipsFontCreate", EXACTLY, 5) == -1)
        return 0;
    long pointSize = EnvRtnLong(env, 1);
    const char* familyName = EnvRtnLexeme(env, 2);
    const char* styleName = EnvRtnLexeme(env, 3);
    const char* weightName = EnvRtnLexeme(env, 4);
    long underlined = EnvRtnLong(env, 5);
    // All five arguments are read before any is judged. Only the three names are tested for null
    // here; their spelling is checked next.
    if (!familyName || !styleName || !weightName)
        return -1;
    // The checks run family, weight, style, although the script passes family, style, weight. The
    // first bad name is the one reported. An unknown name returns -1 here, where pen-create and
    // brush-create return 0.
    int family = 0, weight = 0, style = 0;
    if (!Lookup(fontFamilies, familyName, &family)) {
        scriptErrorStream << "Error in font-create: unrecognized family " << familyName << ".\n"
                          << "Family must be one of qzDECORATIVE, qzDEFAULT, qzMODERN, qzROMAN, qzSCRIPT, qzSWISS.\n";
        return -1;
    }
    if (!Lookup(fontWeights, weightName, &weight)) {
        scriptErrorStream << "Error in font-create: unrecognized weight " << weightName << ".\n"
                          << "Weight must be one of qzNORMAL, qzBOLD, qzLIGHT.\n";
        return -1;
    }
    if (!Lookup(fontStyles, styleName, &style)) {
        scriptErrorStream << "Error in font-create: unrecognized style " << styleName << ".\n"
                          << "Style must be one of qzNORMAL, qzITALIC.\n";
        return -1;
    }
    // Any nonzero fifth argument means underlined.
    return ScriptObjectId(new ScriptFont((int)pointSize, family, style, weight, underlined != 0));
}

// A delete function of the tools: "could not find" for an unknown id, else the object goes
// (at once, or when its last user lets go).
long DeleteTool(void* env, const char* wrapper, qzClassRecord* classRecord, const char* function, const char* kind)
{
    // The wrapper name serves the argument-count check, while the function name is the one scripts
    // know and appears in the error line.
    if (EnvArgCountCheck(env, wrapper, EXACTLY, 1) == -1)
        return 0;
    long id = ScriptIdArgument(env, 1);
    qzObject* object = Find(id, classRecord, function, kind);
    // An id that was already deleted ends here with the error line and 0, so deleting twice does
    // not reach DeleteScriptObject a second time.
    if (!object)
        return 0;
    // After this call the object may already be freed, so the table entry is removed by id and the
    // pointer is not used again.
    DeleteScriptObject(object);
    // Plain objects (bitmaps, cursors) leave the table here; routing ones have already.
    RemoveScriptObject(id);
    return 1;
}

long clipsPenDelete(void* env) { return DeleteTool(env, "clipsPenDelete", QZ_CLASSINFO(qzPen), "pen-delete", "pen"); }
long clipsBrushDelete(void* env)
{
    return DeleteTool(env, "clipsBrushDelete", QZ_CLASSINFO(qzBrush), "brush-delete", "brush");
}
long clipsFontDelete(void* env)
{
    return DeleteTool(env, "clipsFontDelete", QZ_CLASSINFO(qzFont), "font-delete", "font");
}

// ---- Bitmaps ----

long clipsBitmapCreate(void* env)
{
    if (EnvArgCountCheck(env, "clipsBitmapCreate", AT_LEAST, 2) == -1)
        return 0;
    long width = EnvRtnLong(env, 1);
    long height = EnvRtnLong(env, 2);
    // The depth is optional and -1 is handed to qzBitmap when it is left out.
    long depth = OptionalInteger(env, 3, -1);
    return EnterPlain(new qzBitmap((int)width, (int)height, (int)depth));
}

// Whether the file can be opened for reading (a directory or a locked file cannot).
bool Readable(const char* path)
{
    // Opening is the test itself: it catches missing files as well as those that exist but cannot
    // be read.
    FILE* file = std::fopen(path, "rb");
    if (!file)
        return false;
    std::fclose(file);
    return true;
}

long clipsBitmapLoadFromFile(void* env)
{
    // A missing type argument means a BMP file. A bad count, a null file name or an unknown type
    // name returns 0; a file that cannot be loaded returns -1.
    if (EnvArgCountCheck(env, "clipsBitmapLoadFromFile", AT_LEAST, 1) == -1)
        return 0;
    const char* file = EnvRtnLexeme(env, 1);
    if (!file)
        return 0;
    qzString fileName = file;
    qzString typeName = OptionalTextArgument(env, 2, "qzBITMAP_TYPE_BMP");
    // ParseStyleFlags answering 0 is taken as "no such type", so 0 cannot be used as a valid
    // bitmap type here.
    long flags = ParseStyleFlags(typeName.Chars());
    if (!flags) {
        scriptErrorStream << "Error in bitmap-load-from-file: unrecognized bitmap type " << typeName.Chars() << ".\n";
        return 0;
    }
    // The BMP reader reports a file it cannot open in a message box; a script must not wait on
    // one, so such a file fails here with the usual line.
    bool fromFile = !(flags & qzBITMAP_TYPE_RESOURCE) && (flags & (qzBITMAP_TYPE_BMP | qzBITMAP_TYPE_ANY));
    // The readability test applies only to BMP and "any" types read from disk. A resource name is
    // not a path, so testing it as a file would wrongly refuse it.
    qzBitmap* bitmap = fromFile && !Readable(fileName.Chars()) ? nullptr : new qzBitmap(fileName.Chars(), flags);
    if (!bitmap || !bitmap->Ok()) {
        // The bitmap has not been entered in the table yet, so a plain delete is enough; deleting
        // null, for the unreadable file, does nothing.
        delete bitmap;
        scriptErrorStream << "Error in bitmap-load-from-file: error while loading bitmap " << fileName.Chars() << ".\n";
        return -1;
    }
    return EnterPlain(bitmap);
}

long clipsBitmapDelete(void* env)
{
    // Does not go through DeleteTool because the bitmap's colour map may have its own table entry,
    // made by bitmap-get-colourmap, which has to go too.
    if (EnvArgCountCheck(env, "clipsBitmapDelete", EXACTLY, 1) == -1)
        return 0;
    long id = ScriptIdArgument(env, 1);
    qzBitmap* bitmap = (qzBitmap*)Find(id, QZ_CLASSINFO(qzBitmap), "bitmap-delete", "bitmap");
    if (!bitmap)
        return 0;
    // Must come before the bitmap is deleted: the map is reached through the bitmap, and its id
    // would otherwise be left pointing at a map whose owner has gone.
    if (bitmap->GetColourMap())
        RemoveScriptObject(bitmap->GetColourMap());
    DeleteScriptObject(bitmap);
    RemoveScriptObject(id);
    return 1;
}

// A bitmap query: the value, or 0 after the "could not find" line.
template <class Query>
long QueryBitmap(void* env, const char* wrapper, qzClassRecord* classRecord, const char* function, const char* kind,
                 Query query)
{
    if (EnvArgCountCheck(env, wrapper, EXACTLY, 1) == -1)
        return 0;
    // The cast holds for icons as well as bitmaps because the lookup has already limited the
    // object to the class record given, which must be qzBitmap or a class derived from it.
    qzBitmap* bitmap = (qzBitmap*)Find(ScriptIdArgument(env, 1), classRecord, function, kind);
    return bitmap ? query(bitmap) : 0;
}

long clipsBitmapGetWidth(void* env)
{
    return QueryBitmap(env, "clipsBitmapGetWidth", QZ_CLASSINFO(qzBitmap), "bitmap-get-width", "bitmap",
                       [](qzBitmap* b) { return (long)b->GetWidth(); });
}
long clipsBitmapGetHeight(void* env)
{
    return QueryBitmap(env, "clipsBitmapGetHeight", QZ_CLASSINFO(qzBitmap), "bitmap-get-height", "bitmap",
                       [](qzBitmap* b) { return (long)b->GetHeight(); });
}
long clipsBitmapGetDepth(void* env)
{
    return QueryBitmap(env, "clipsBitmapGetDepth", QZ_CLASSINFO(qzBitmap), "bitmap-get-depth", "bitmap",
                       [](qzBitmap* b) { return (long)b->GetDepth(); });
}
long clipsBitmapGetColourMap(void* env)
{
    // The colour map is the bitmap's: entered once, as a program object scripts cannot delete.
    return QueryBitmap(env, "clipsBitmapGetColourMap", QZ_CLASSINFO(qzBitmap), "bitmap-get-colourmap", "bitmap",
                       [](qzBitmap* b) {
                           qzColourMap* map = b->GetColourMap();
                           // The returns are written as long values, 0L included, because a lambda
                           // with several returns must deduce the same type from each.
                           if (!map)
                               return 0L;
                           // A second query for the same map finds the id given by the first, so
                           // repeated calls do not add entries.
                           long id = ScriptObjectId(map);
                           return id ? id : AddScriptObject(map, QZ_CLASSINFO(qzColourMap));
                       });
}

// ---- Icons ----

long clipsIconCreate(void* env)
{
    if (EnvArgCountCheck(env, "clipsIconCreate", EXACTLY, 1) == -1)
        return 0;
    const char* name = EnvRtnLexeme(env, 1);
    if (!name)
        return -1;
    // The name goes to the icon with the ICO type and without a file check, unlike
    // icon-load-from-file.
    return ScriptObjectId(new ScriptIcon(name, qzBITMAP_TYPE_ICO));
}

long clipsIconLoadFromFile(void* env)
{
    if (EnvArgCountCheck(env, "clipsIconLoadFromFile", AT_LEAST, 1) == -1)
        return 0;
    const char* file = EnvRtnLexeme(env, 1);
    if (!file)
        return 0;
    qzString fileName = file;
    qzString typeName = OptionalTextArgument(env, 2, "qzBITMAP_TYPE_ICO");
    // The file is checked before the type name, so a call wrong in both reports the missing file.
    // Both failures return 0.
    if (!qzFileExists(fileName.Chars())) {
        scriptErrorStream << "Error in icon-load-from-file: could not find icon file " << fileName.Chars() << ".\n";
        return 0;
    }
    long flags = ParseStyleFlags(typeName.Chars());
    if (!flags) {
        scriptErrorStream << "Error in icon-load-from-file: unrecognized bitmap type " << typeName.Chars() << ".\n";
        return 0;
    }
    return ScriptObjectId(new ScriptIcon(fileName.Chars(), flags));
}

long clipsIconDelete(void* env)
{
    return DeleteTool(env, "clipsIconDelete", QZ_CLASSINFO(qzIcon), "icon-delete", "icon");
}
long clipsIconGetWidth(void* env)
{
    return QueryBitmap(env, "clipsIconGetWidth", QZ_CLASSINFO(qzIcon), "icon-get-width", "icon",
                       [](qzBitmap* b) { return (long)b->GetWidth(); });
}
long clipsIconGetHeight(void* env)
{
    return QueryBitmap(env, "clipsIconGetHeight", QZ_CLASSINFO(qzIcon), "icon-get-height", "icon",
                       [](qzBitmap* b) { return (long)b->GetHeight(); });
}

// ---- Cursors ----

long clipsCursorCreate(void* env)
{
    if (EnvArgCountCheck(env, "clipsCursorCreate", EXACTLY, 1) == -1)
        return 0;
    const char* name = EnvRtnLexeme(env, 1);
    if (!name)
        return 0;
    // The match is exact, and the table position becomes the stock number: "qzCURSOR_HAND" is
    // found at index 4 and makes qzCursor(5).
    for (int i = 0; i < (int)(sizeof stockCursors / sizeof stockCursors[0]); i++)
        if (strcmp(stockCursors[i], name) == 0)
            return EnterPlain(new qzCursor(i + 1));
    scriptErrorStream << "Error in cursor-create: " << name << " is not a know stock cursor name.\n";
    return 0;
}

long clipsCursorLoadFromFile(void* env)
{
    if (EnvArgCountCheck(env, "clipsCursorLoadFromFile", AT_LEAST, 1) == -1)
        return 0;
    const char* file = EnvRtnLexeme(env, 1);
    if (!file)
        return 0;
    qzString fileName = file;
    qzString typeName = OptionalTextArgument(env, 2, "qzBITMAP_TYPE_CUR");
    // The type, x and y are all optional, but positional: a script must give the type to be able
    // to give x and y, which otherwise are 0.
    long x = OptionalInteger(env, 3, 0);
    long y = OptionalInteger(env, 4, 0);
    if (!qzFileExists(fileName.Chars())) {
        scriptErrorStream << "Error in cursor-load-from-file: could not find cursor file " << fileName.Chars()
                          << ".\n";
        return 0;
    }
    long flags = ParseStyleFlags(typeName.Chars());
    if (!flags) {
        scriptErrorStream << "Error in cursor-load-from-file: unrecognized bitmap type " << typeName.Chars() << ".\n";
        return 0;
    }
    return EnterPlain(new qzCursor(fileName.Chars(), flags, (int)x, (int)y));
}

long clipsCursorDelete(void* env)
{
    // Cursors are plain objects, so they depend on DeleteTool's final RemoveScriptObject to lose
    // their id.
    return DeleteTool(env, "clipsCursorDelete", QZ_CLASSINFO(qzCursor), "cursor-delete", "cursor");
}

// ---- Colours ----

long clipsColourCreate(void* env)
{
    // The first check only makes sure argument 1 exists. Its type then decides the exact count:
    // one argument for a colour name, three for red, green and blue. Two integers therefore fail
    // the second check.
    if (EnvArgCountCheck(env, "clipsColourCreate", AT_LEAST, 1) == -1)
        return 0;
    int type = ArgumentType(env, 1);
    if (IsText(type)) {
        if (EnvArgCountCheck(env, "clipsColourCreate", EXACTLY, 1) == -1)
            return 0;
        return PackNamedColour(EnvRtnLexeme(env, 1));
    }
    if (type == INTEGER) {
        if (EnvArgCountCheck(env, "clipsColourCreate", EXACTLY, 3) == -1)
            return 0;
        // For example, (colour-create 255 128 0) gives 33023, which pen-create and brush-create
        // accept as their colour.
        return PackColour(EnvRtnLong(env, 1), EnvRtnLong(env, 2), EnvRtnLong(env, 3));
    }
    // Any other type, such as a float, gives 0, the same value as black.
    return 0;
}

long clipsColourCreateRed(void* env)
{
    return EnvArgCountCheck(env, "clipsColourRed", EXACTLY, 1) == -1 ? 0 : PackedColourRed(EnvRtnLong(env, 1));
}
long clipsColourCreateGreen(void* env)
{
    return EnvArgCountCheck(env, "clipsColourGreen", EXACTLY, 1) == -1 ? 0 : PackedColourGreen(EnvRtnLong(env, 1));
}
long clipsColourCreateBlue(void* env)
{
    return EnvArgCountCheck(env, "clipsColourBlue", EXACTLY, 1) == -1 ? 0 : PackedColourBlue(EnvRtnLong(env, 1));
}

}  // namespace

void RegisterGdiScriptFunctions()
{
    // The letter is the CLIPS return code and must match the wrapper's C++ return type: 'l' is a
    // long integer, which is what all of these wrappers return. A new wrapper is not visible to
    // scripts until it has a row here.
    static const ScriptFunctionEntry functions[] = {
        SCRIPT_FUNCTION("bitmap-create", 'l', clipsBitmapCreate),
        SCRIPT_FUNCTION("bitmap-load-from-file", 'l', clipsBitmapLoadFromFile),
        SCRIPT_FUNCTION("bitmap-delete", 'l', clipsBitmapDelete),
        SCRIPT_FUNCTION("bitmap-get-width", 'l', clipsBitmapGetWidth),
        SCRIPT_FUNCTION("bitmap-get-height", 'l', clipsBitmapGetHeight),
        SCRIPT_FUNCTION("bitmap-get-depth", 'l', clipsBitmapGetDepth),
        SCRIPT_FUNCTION("bitmap-get-colourmap", 'l', clipsBitmapGetColourMap),
        SCRIPT_FUNCTION("icon-create", 'l', clipsIconCreate),
        SCRIPT_FUNCTION("icon-load-from-file", 'l', clipsIconLoadFromFile),
        SCRIPT_FUNCTION("icon-delete", 'l', clipsIconDelete),
        SCRIPT_FUNCTION("icon-get-width", 'l', clipsIconGetWidth),
        SCRIPT_FUNCTION("icon-get-height", 'l', clipsIconGetHeight),
        SCRIPT_FUNCTION("cursor-create", 'l', clipsCursorCreate),
        SCRIPT_FUNCTION("cursor-load-from-file", 'l', clipsCursorLoadFromFile),
        SCRIPT_FUNCTION("cursor-delete", 'l', clipsCursorDelete),
        SCRIPT_FUNCTION("brush-create", 'l', clipsBrushCreate),
        SCRIPT_FUNCTION("brush-delete", 'l', clipsBrushDelete),
        SCRIPT_FUNCTION("font-create", 'l', clipsFontCreate),
        SCRIPT_FUNCTION("font-delete", 'l', clipsFontDelete),
        SCRIPT_FUNCTION("pen-create", 'l', clipsPenCreate),
        SCRIPT_FUNCTION("pen-delete", 'l', clipsPenDelete),
        SCRIPT_FUNCTION("colour-create", 'l', clipsColourCreate),
        SCRIPT_FUNCTION("colour-red", 'l', clipsColourCreateRed),
        SCRIPT_FUNCTION("colour-green", 'l', clipsColourCreateGreen),
        SCRIPT_FUNCTION("colour-blue", 'l', clipsColourCreateBlue),
    };
    DefineScriptFunctions(functions);
}

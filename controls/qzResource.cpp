// Resource entries, the resource table, and reading resource files and texts into it.
#include "controls/qzResource.h"

#include "foundation/qzProlog.h"
#include "foundation/qzUtilities.h"
#include "graphics/qzBitmap.h"
#include "graphics/qzColour.h"
#include "graphics/qzFont.h"
#include "windows/qzCommonDialogs.h"

#include <cctype>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>

// Turns resource text into a table of entries that describe dialogs, panels, menus, bitmaps and
// icons. Characters from a Source become tokens in one shared buffer, tokens become statements,
// and each statement yields an identifier or a clause database. The databases are interpreted into
// qzItemResource trees only after the text has been read, so a menu may use an identifier that is
// defined further down. The root of each tree goes into the table, while its children belong to
// the root's own list. The free functions take a null table to mean the global one, and problems
// are reported through qzResourceWarning.
QZ_IMPLEMENT_DYNAMIC_CLASS(qzItemResource, qzObject)
QZ_IMPLEMENT_DYNAMIC_CLASS(qzResourceTable, qzHashTable)

qzResourceTable qzTheResourceTable;
// A second name for the same object, not another table: entries added through either name are seen
// through both.
qzResourceTable& GlobalResourceTable = qzTheResourceTable;

namespace {

// Gives field its own copy of text, or null, and frees the old string. The field must hold null or
// an array from new[], because it is released with delete[].
void ReplaceText(char*& field, const char* text)
{
    // Setting a field to its own pointer must do nothing, since the delete below would free the
    // text before it is copied.
    if (text == field)
        return;
    delete[] field;
    field = text ? qzCopyString(text) : nullptr;
}

// Warnings are formatted into a bounded buffer; names inserted into them are cut at 300 characters.
void Warn(const char* format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    qzResourceWarning(text);
}

// Every free function that accepts an optional table goes through here, so null means the global
// table in all of them.
qzResourceTable* TableOr(qzResourceTable* table) { return table ? table : &qzTheResourceTable; }

// An identifier's value, stored in the identifier table.
class IdentifierValue : public qzObject
{
public:
    // The identifier table is read back with a plain cast to this class, so nothing else may be
    // put into it.
    explicit IdentifierValue(long v) : value(v) {}
    long value;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Entries

qzItemResource::qzItemResource()
    : type(nullptr), x(0), y(0), width(0), height(0), title(nullptr), name(nullptr), style(0), value1(0),
      value2(0), value3(0), value4(0), stringValue(nullptr), stringValues(nullptr), bitmap(nullptr),
      backgroundColour(nullptr), labelColour(nullptr), buttonColour(nullptr), buttonFont(nullptr),
      labelFont(nullptr), data(nullptr)
{
    // Makes the child list the owner of its entries: removing a node or clearing the list deletes
    // the child too, and through its destructor the whole subtree. DeleteResource has to work
    // around this when it detaches a child.
    children.DeleteContents(TRUE);
}

// Releases what the entry owns. The two fonts are left alone because they come from the global
// font list, which may hand the same font to several entries, and data is left alone because it is
// the array a caller registered.
qzItemResource::~qzItemResource()
{
    delete[] type;
    delete[] title;
    delete[] name;
    delete[] stringValue;
    delete stringValues;
    delete bitmap;
    delete backgroundColour;
    delete labelColour;
    delete buttonColour;
    children.Clear();
}

void qzItemResource::SetType(const char* text) { ReplaceText(type, text); }
void qzItemResource::SetTitle(const char* text) { ReplaceText(title, text); }
void qzItemResource::SetName(const char* text) { ReplaceText(name, text); }
void qzItemResource::SetStringValue(const char* text) { ReplaceText(stringValue, text); }

void qzItemResource::SetSize(long newX, long newY, long newWidth, long newHeight)
{
    x = newX;
    y = newY;
    width = newWidth;
    height = newHeight;
}

// Takes ownership of the list. Passing the list already held keeps it, where an unconditional
// delete would leave the field pointing at freed memory.
void qzItemResource::SetStringValues(qzStringList* values)
{
    if (values != stringValues)
        delete stringValues;
    stringValues = values;
}

namespace {
// The entry owns its colours, so the old one is deleted unless it is the very object being set.
// Null is accepted and leaves the entry without that colour.
void ReplaceColour(qzColour*& field, qzColour* colour)
{
    if (colour != field)
        delete field;
    field = colour;
}
}  // namespace

void qzItemResource::SetBackgroundColour(qzColour* colour) { ReplaceColour(backgroundColour, colour); }
void qzItemResource::SetLabelColour(qzColour* colour) { ReplaceColour(labelColour, colour); }
void qzItemResource::SetButtonColour(qzColour* colour) { ReplaceColour(buttonColour, colour); }

// ---------------------------------------------------------------------------------------------
// The table

qzResourceTable::qzResourceTable() : qzHashTable(qzListKeyString, 1000), identifiers(qzListKeyString, 1000) {}

// Entries and identifiers live in two separate hash tables, neither of which is relied on to
// delete its data, so both are emptied by hand.
qzResourceTable::~qzResourceTable()
{
    ClearTable();
    identifiers.BeginFind();
    while (qzNode* node = identifiers.Next())
        delete node->Data();
    identifiers.Clear();
}

// Looks up by the key AddResource chose, which is the entry's title when it has no name. Children
// of dialogs, menus and bitmaps are not found here unless they were also added themselves.
qzItemResource* qzResourceTable::FindResource(const char* resourceName)
{
    if (!resourceName)
        return nullptr;
    return (qzItemResource*)Get(resourceName);
}

// The table takes over the entry, which ClearTable or DeleteResource later deletes. The key is the
// name, else the title, else the fixed text "no name", so entries with neither share one key.
void qzResourceTable::AddResource(qzItemResource* entry)
{
    if (!entry)
        return;
    const char* key = entry->GetName() ? entry->GetName() : entry->GetTitle() ? entry->GetTitle() : "no name";
    // Takes out an older holder of the key first, so that a lookup finds the new entry.
    Delete(key);
    Put(key, entry);
}

// Removes the entry from the table, unhooks it from an entry that lists it as a child, and deletes
// it with its own children. It restarts the table's BeginFind and Next cursor, so it must not be
// called from inside such a loop over the same table.
Bool qzResourceTable::DeleteResource(const char* resourceName)
{
    qzItemResource* entry = FindResource(resourceName);
    if (!entry)
        return FALSE;
    // The key goes out before the search below, so the loop does not meet the entry itself as a
    // possible holder under this key.
    Delete(resourceName);
    // An entry may also hang below another one; the first holder in table order lets it go.
    BeginFind();
    while (qzNode* node = Next()) {
        qzItemResource* holder = (qzItemResource*)node->Data();
        if (qzNode* child = holder ? holder->children.Member(entry) : nullptr) {
            // The child list deletes the data of a node it drops. Emptying the node first leaves
            // the entry alive for the single delete at the end.
            child->SetData(nullptr);
            holder->children.DeleteNode(child);
            break;
        }
    }
    // Deleted last, because resourceName may point into the entry's own name and the loop above
    // still compares the entry's address.
    delete entry;
    return TRUE;
}

Bool qzResourceTable::SaveResource(const char*) { return FALSE; }

// Wraps the caller's array in an entry of type qzXPMData. The entry's destructor does not free
// data, so the array remains the caller's to manage.
Bool qzResourceTable::RegisterXPMData(const char* resourceName, const char** xpmData)
{
    qzItemResource* entry = new qzItemResource;
    entry->SetType("qzXPMData");
    entry->SetName(resourceName);
    entry->SetData(xpmData);
    AddResource(entry);
    return TRUE;
}

Bool qzResourceTable::RegisterXBMData(const char* resourceName, const char* bits, int bitmapWidth, int bitmapHeight)
{
    qzItemResource* entry = new qzItemResource;
    entry->SetType("qzXBMData");
    entry->SetName(resourceName);
    entry->SetData(bits);
    // The size goes into value2 and value3 rather than width and height, so readers of a qzXBMData
    // entry must look there.
    entry->SetValue2(bitmapWidth);
    entry->SetValue3(bitmapHeight);
    AddResource(entry);
    return TRUE;
}

// Deletes every entry and then empties the table. Identifiers stay, so the values read from
// #define statements outlast a clear.
void qzResourceTable::ClearTable()
{
    BeginFind();
    while (qzNode* node = Next())
        delete node->Data();
    // Must follow the loop at once: until then the nodes still point at deleted entries.
    Clear();
}

// A repeated identifier takes the latest value. The old value object is removed and deleted before
// the new one goes in, so one object is kept per identifier.
void qzResourceTable::AddIdentifier(const char* identifier, long value)
{
    if (!identifier)
        return;
    delete identifiers.Delete(identifier);
    identifiers.Put(identifier, new IdentifierValue(value));
}

// Returns FALSE and leaves *value untouched when the identifier is unknown, so callers set their
// variable beforehand. A null value pointer merely asks whether the identifier exists.
Bool qzResourceTable::FindIdentifier(const char* identifier, long* value) const
{
    IdentifierValue* found = identifier ? (IdentifierValue*)identifiers.Get(identifier) : nullptr;
    if (found && value)
        *value = found->value;
    return found != nullptr;
}

// ---------------------------------------------------------------------------------------------
// Tokens

namespace {

// The token buffer shared by every reading: grown by 1000 characters whenever it is full.
char* tokenBuffer = nullptr;
// tokenSize counts allocated characters and tokenLength those in use without the closing zero, so
// tokenLength stays below tokenSize.
size_t tokenSize = 0;
size_t tokenLength = 0;

// Allocates the buffer on first use and afterwards only resets it, so a buffer that grew for one
// long string keeps its size for later readings.
void TokenClear()
{
    if (!tokenBuffer) {
        tokenSize = 1000;
        tokenBuffer = new char[tokenSize];
    }
    tokenLength = 0;
    tokenBuffer[0] = 0;
}

void TokenPut(int c)
{
    // Keeps one place for the closing zero. With 1000 characters allocated, 999 fit; the next call
    // finds 999 + 1 >= 1000 and grows the buffer to 2000 before storing.
    if (tokenLength + 1 >= tokenSize) {
        char* bigger = new char[tokenSize + 1000];
        memcpy(bigger, tokenBuffer, tokenLength);
        delete[] tokenBuffer;
        tokenBuffer = bigger;
        tokenSize += 1000;
    }
    tokenBuffer[tokenLength++] = (char)c;
    // The zero is written after each character, so the buffer is a valid string even when the text
    // ends in the middle of a token.
    tokenBuffer[tokenLength] = 0;
}

// A file opened as text, or a string with its reading position.
struct Source {
    // Get and Unget test file first and turn to text only when it is null, so one of the two must
    // be set before reading starts.
    FILE* file = nullptr;
    const char* text = nullptr;
    size_t position = 0;
    Bool includes = TRUE;  // "#include" is a statement of files only

    int Get()
    {
        if (file)
            return fgetc(file);
        // Going through unsigned char keeps a byte such as 0xFF at 255. As a signed char it could
        // become -1 and be taken for EOF.
        unsigned char c = (unsigned char)text[position];
        // The position stays on the closing zero, so further calls go on returning EOF, which the
        // callers count on after a token that ended with the text.
        if (!c)
            return EOF;
        position++;
        return c;
    }
    // Steps back by one character. EOF is ignored because Get did not advance for it, and stepping
    // back would return the last real character a second time.
    void Unget(int c)
    {
        if (c == EOF)
            return;
        if (file)
            ungetc(c, file);
        else if (position > 0)
            position--;
    }
};

inline bool IsBlank(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Skips white space, block comments and a slash with the character after it; FALSE at the end.
bool SkipSpace(Source& source)
{
    for (;;) {
        int c = source.Get();
        if (c == EOF)
            return false;
        if (IsBlank(c))
            continue;
        if (c == '/') {
            int next = source.Get();
            if (next == EOF)
                return false;
            if (next == '*') {
                int previous = 0;
                for (;;) {
                    c = source.Get();
                    if (c == EOF)
                        return false;  // an open comment ends the text
                    if (previous == '*' && c == '/')
                        break;
                    previous = c;
                }
            }
            continue;
        }
        // The first character of the token goes back, and ReadToken reads it again to tell a
        // quoted token from a plain one.
        source.Unget(c);
        return true;
    }
}

// Reads one token into the buffer. TRUE when the token ended by itself (a blank after it, or its
// closing quote); FALSE when the text ended first, the buffer then holding what was read.
bool ReadToken(Source& source)
{
    // Cleared before anything else, so the buffer is empty, not left with the previous token, when
    // only blanks and comments remain.
    TokenClear();
    if (!SkipSpace(source))
        return false;
    int c = source.Get();
    if (c == '"') {
        for (;;) {
            c = source.Get();
            if (c == EOF)
                return false;
            // The quotes themselves are never stored, so "" gives an empty token with a TRUE
            // result, and callers cannot tell a quoted word from a plain one.
            if (c == '"')
                return true;
            if (c == '\\') {
                int next = source.Get();
                // An escaped quote is stored without its backslash and does not end the token. A
                // backslash at the end of a line is dropped too, while the newline stays in the
                // text.
                if (next == '"' || next == '\n') {
                    TokenPut(next);
                    continue;
                }
                // Any other backslash stays; the character after it is read normally.
                TokenPut('\\');
                // After \n written as two characters, for instance, the backslash is stored and
                // the n comes round again as an ordinary character. At the end of the text nothing
                // is put back, and the next Get reports the end.
                source.Unget(next);
                continue;
            }
            TokenPut(c);
        }
    }
    TokenPut(c);
    for (;;) {
        c = source.Get();
        if (c == EOF)
            return false;
        // Only a blank ends a plain token, and it is consumed. Quotes, semicolons and slashes
        // inside the word are part of it, so name="x" without blanks is one token.
        if (IsBlank(c))
            return true;
        TokenPut(c);
    }
}

// The value of the leading decimal digits, saturated at the largest long.
long LeadingDigits(const char* text)
{
    long value = 0;
    for (; *text >= '0' && *text <= '9'; text++) {
        int digit = *text - '0';
        // Tests before multiplying, so the sum cannot overflow. With a 32-bit long, 214748364
        // followed by 7 still gives 2147483647, while a following 8 makes the limit 214748363 and
        // the largest value is returned.
        if (value > (LONG_MAX - digit) / 10)
            return LONG_MAX;
        value = value * 10 + digit;
    }
    return value;
}

// The clause databases read from one file or text, one per declaration, in reading order.
struct Reading {
    qzResourceTable* table;
    qzList databases;  // PrologDatabase, owned
    explicit Reading(qzResourceTable* t) : table(t) { databases.DeleteContents(TRUE); }
    // Run once, after the reading has ended, in the order of the declarations. A later entry with
    // the same name therefore replaces an earlier one, and all identifiers of the text are known
    // by then.
    void Interpret()
    {
        for (qzNode* node = databases.First(); node; node = node->Next())
            qzResourceInterpretResources(table, (PrologDatabase*)node->Data());
    }
};

// Only StatementRead lets the reading go on. The other two both stop it; StatementFailed marks a
// rejected statement and StatementEnd a text that ran out.
enum StatementResult { StatementRead, StatementFailed, StatementEnd };

// Reads one #define, #include or static declaration, chosen by its first token. Identifiers go
// into the table at once, while clauses are only collected in reading. The token buffer is
// overwritten by each ReadToken, so a word needed later is copied first.
StatementResult ReadStatement(Source& source, Reading& reading)
{
    if (!ReadToken(source))
        return StatementEnd;

    if (strcmp(tokenBuffer, "#define") == 0) {
        // The name and the value are taken as they stand, even when the text ends in them.
        ReadToken(source);
        char* defined = qzCopyString(tokenBuffer);
        ReadToken(source);
        StatementResult result = StatementRead;
        // The value has to begin with a digit, so a minus sign or a name is refused. Only the
        // leading digits count: 12abc defines 12, and 0x10 defines 0.
        if (tokenBuffer[0] >= '0' && tokenBuffer[0] <= '9') {
            reading.table->AddIdentifier(defined, LeadingDigits(tokenBuffer));
        } else {
            Warn("#define %.300s must be an integer.", defined);
            result = StatementFailed;
        }
        delete[] defined;
        return result;
    }

    if (source.includes && strcmp(tokenBuffer, "#include") == 0) {
        // Include files are searched for #define only, so an #include inside one is not followed
        // and files cannot include each other endlessly.
        ReadToken(source);
        char* file = qzCopyString(tokenBuffer);
        size_t n = strlen(file);
        char* start = file;
        // ReadToken has already removed the quotes around a quoted name; this trims a quote still
        // left at either end. For a lone quote the first step leaves an empty string, and the
        // second then finds nothing.
        if (n > 0 && file[n - 1] == '"')
            file[--n] = 0;
        if (start[0] == '"')
            start++;
        if (!qzResourceParseIncludeFile(start, reading.table))
            Warn("Could not find resource include file %.300s.", start);
        delete[] file;
        // A missing include file costs a warning but does not stop the reading.
        return StatementRead;
    }

    // Expects static char *name = "clauses" ; with the asterisk joined to the name. Since tokens
    // end at blanks, both "char* name" and "* name" are turned down.
    if (strcmp(tokenBuffer, "static") == 0) {
        if (!ReadToken(source)) {
            Warn("Unexpected end of file whilst parsing resource.");
            return StatementEnd;
        }
        if (strcmp(tokenBuffer, "char") != 0) {
            Warn("Expected 'char' whilst parsing resource.");
            return StatementFailed;
        }
        if (!ReadToken(source)) {
            Warn("Unexpected end of file whilst parsing resource.");
            return StatementEnd;
        }
        if (tokenBuffer[0] != '*') {
            Warn("Expected '*' whilst parsing resource.");
            return StatementFailed;
        }
        char declaration[100];
        // The name serves only the syntax warning below, so cutting it at 99 characters does no
        // harm.
        snprintf(declaration, sizeof declaration, "%s", tokenBuffer + 1);
        if (!ReadToken(source)) {
            Warn("Unexpected end of file whilst parsing resource.");
            return StatementEnd;
        }
        if (strcmp(tokenBuffer, "=") != 0) {
            Warn("Expected '=' whilst parsing resource.");
            return StatementFailed;
        }
        if (!ReadToken(source)) {
            Warn("Unexpected end of file whilst parsing resource.");
            return StatementEnd;
        }
        // A declaration's clauses count only when the whole text reads: a rejected one adds nothing.
        PrologDatabase* database = new PrologDatabase(PrologGetErrorHandler());
        // The quoted token arrives with its escaped quotes resolved, so this parses the clauses as
        // plain Prolog text.
        if (!database->ReadFromString(tokenBuffer)) {
            delete database;
            Warn("%s: ill-formed resource file syntax.", declaration);
            return StatementFailed;
        }
        // Ownership passes to the list, which deletes the database along with the Reading.
        // Appending before the terminator is read keeps the last declaration when the text ends
        // right at its semicolon.
        reading.databases.Append((qzObject*)database);
        // The terminator, normally ";", is read and dropped.
        if (!ReadToken(source))
            return StatementEnd;
        return StatementRead;
    }

    char found[31];
    // At most 30 characters of the unexpected token are shown, as it may be a long quoted string.
    snprintf(found, sizeof found, "%s", tokenBuffer);
    Warn("Found %s, expected static, #include or #define\nwhilst parsing resource.", found);
    return StatementFailed;
}

void ReadStatements(Source& source, Reading& reading)
{
    while (ReadStatement(source, reading) == StatementRead) {
    }
}

}  // namespace

// Returns FALSE only when the file cannot be opened. A rejected statement ends the reading with a
// warning, but the declarations before it are still interpreted and the result is TRUE.
Bool qzResourceTable::ParseResourceFile(const char* fileName)
{
    FILE* file = fileName ? fopen(fileName, "r") : nullptr;
    if (!file)
        return FALSE;
    Reading reading(this);
    Source source;
    source.file = file;
    ReadStatements(source, reading);
    fclose(file);
    reading.Interpret();
    return TRUE;
}

// Takes bare clauses, without the static char wrapping, #define or #include that the file form
// has. Here ill-formed text is reported as FALSE and adds nothing.
Bool qzResourceTable::ParseResourceData(const char* text)
{
    if (!text)
        return FALSE;
    PrologDatabase database(PrologGetErrorHandler());
    if (!database.ReadFromString(text)) {
        Warn("Ill-formed resource file syntax.");
        return FALSE;
    }
    return qzResourceInterpretResources(this, &database);
}

Bool qzResourceParseFile(const char* fileName, qzResourceTable* table)
{
    return TableOr(table)->ParseResourceFile(fileName);
}

Bool qzResourceParseData(const char* text, qzResourceTable* table) { return TableOr(table)->ParseResourceData(text); }

// Reads the same statements as a file, except that #include is not recognized and stops the
// reading as an unexpected token. The result is FALSE only for null text.
Bool qzResourceParseString(const char* text, qzResourceTable* table)
{
    if (!text)
        return FALSE;
    // A private copy: a backslash before a carriage return goes, with it, as two blanks.
    char* copy = qzCopyString(text);
    for (char* p = copy; *p; p++)
        if (p[0] == '\\' && p[1] == '\r')
            p[0] = p[1] = ' ';
    Reading reading(TableOr(table));
    Source source;
    source.text = copy;
    // Must be set before ReadStatements, since a Source allows includes unless told otherwise.
    source.includes = FALSE;
    ReadStatements(source, reading);
    // The copy can go before the interpretation, because the databases were built from the token
    // buffer and not from this text.
    delete[] copy;
    reading.Interpret();
    return TRUE;
}

// Collects the #define lines with numeric values from a header and passes over other tokens
// without a warning. The identifiers go straight into the table, ready when the including text is
// interpreted.
Bool qzResourceParseIncludeFile(const char* fileName, qzResourceTable* table)
{
    FILE* file = fileName ? fopen(fileName, "r") : nullptr;
    if (!file)
        return FALSE;
    qzResourceTable* t = TableOr(table);
    Source source;
    source.file = file;
    bool more = ReadToken(source);
    // A token that runs up to the end of the file makes ReadToken return FALSE with the buffer
    // filled, so the length is tested as well.
    while (more || tokenLength > 0) {
        if (strcmp(tokenBuffer, "#define") == 0) {
            ReadToken(source);
            char* defined = qzCopyString(tokenBuffer);
            // The result is kept because the value may be the last word of the file: for "#define
            // A 5" with nothing after the 5, the identifier is still added and the loop then ends.
            more = ReadToken(source);
            if (tokenBuffer[0] >= '0' && tokenBuffer[0] <= '9')
                t->AddIdentifier(defined, LeadingDigits(tokenBuffer));
            delete[] defined;
        }
        if (!more)
            break;
        more = ReadToken(source);
    }
    fclose(file);
    return TRUE;
}

Bool qzResourceRegisterBitmapData(const char* resourceName, const char* bits, int width, int height,
                                  qzResourceTable* table)
{
    return TableOr(table)->RegisterXBMData(resourceName, bits, width, height);
}

Bool qzResourceRegisterBitmapData(const char* resourceName, const char** xpmData, qzResourceTable* table)
{
    return TableOr(table)->RegisterXPMData(resourceName, xpmData);
}

Bool qzResourceClear(qzResourceTable* table)
{
    TableOr(table)->ClearTable();
    return TRUE;
}

Bool qzResourceAddIdentifier(const char* identifier, long value, qzResourceTable* table)
{
    TableOr(table)->AddIdentifier(identifier, value);
    return TRUE;
}

// Returns 0 for an unknown identifier, which cannot be told from one defined as 0. FindIdentifier
// makes that distinction.
long qzResourceGetIdentifier(const char* identifier, qzResourceTable* table)
{
    long value = 0;
    TableOr(table)->FindIdentifier(identifier, &value);
    return value;
}

// When set, it receives each warning in place of the message box. The text lies in a local buffer
// of Warn, so a hook that wants to keep it must copy it.
void (*qzResourceWarningHook)(const char* message) = nullptr;

void qzResourceWarning(const char* message)
{
    if (qzResourceWarningHook)
        qzResourceWarningHook(message);
    else
        qzMessageBox(message, "Warning", qzOK, nullptr, -1, -1);
}

// ---------------------------------------------------------------------------------------------
// Style strings

namespace {

// One name and its value. Not all values are single bits: the font names from qzDEFAULT to qzSLANT
// are plain numbers, and joining two of them gives a third, as qzSWISS | qzBOLD is 74 | 92 = 94,
// the value of qzSLANT.
struct StyleName {
    const char* name;
    long value;
};

// Values are the library's own constants of these names.
const StyleName styleNames[] = {
    {"qzSINGLE", 0},
    {"qzMULTIPLE", 1},
    {"qzEXTENDED", 2},
    {"qzLB_SINGLE", 0},
    {"qzLB_MULTIPLE", 64},
    {"qzLB_EXTENDED", 128},
    {"qzNEEDED_SB", 0},
    {"qzALWAYS_SB", 8},
    {"qzLB_NEEDED_SB", 0},
    {"qzLB_ALWAYS_SB", 8},
    {"qzLB_SORT", 16},
    {"qzCB_SIMPLE", 4},
    {"qzCB_DROPDOWN", 0},
    {"qzCB_SORT", 8},
    {"qzGA_PROGRESSBAR", 4},
    {"qzPASSWORD", 8},
    {"qzPROCESS_ENTER", 4},
    {"qzTE_PASSWORD", 8},
    {"qzTE_READONLY", 0x10000000},
    {"qzTE_PROCESS_ENTER", 4},
    {"qzRB_GROUP", 4},
    {"qzFIXED_LENGTH", 0x400},
    {"qzALIGN_LEFT", 0},
    {"qzALIGN_CENTER", 256},
    {"qzALIGN_CENTRE", 256},
    {"qzALIGN_RIGHT", 512},
    {"qzTB_3DBUTTONS", 0x8000},
    {"qzVSCROLL", (long)0x80000000UL},
    {"qzHSCROLL", 0x40000000},
    {"qzCAPTION", 0x20000000},
    {"qzSTAY_ON_TOP", 0x8000},
    {"qzICONIZE", 0x4000},
    {"qzMINIMIZE", 0x4000},
    {"qzMAXIMIZE", 0x2000},
    {"qzSDI", 0},
    {"qzMDI_PARENT", 16},
    {"qzMDI_CHILD", 8},
    {"qzTHICK_FRAME", 0x1000},
    {"qzRESIZE_BORDER", 64},
    {"qzSYSTEM_MENU", 0x800},
    {"qzMINIMIZE_BOX", 0x400},
    {"qzMAXIMIZE_BOX", 512},
    {"qzRESIZE_BOX", 512},
    {"qzDEFAULT_FRAME", 0x20001e40},
    {"qzDEFAULT_DIALOG_STYLE", 0x20001800},
    {"qzBORDER", 0x2000000},
    {"qzRETAINED", 1},
    {"qzEDITABLE", 0},
    {"qzREADONLY", 0x10000000},
    {"qzNATIVE_IMPL", 0x1000000},
    {"qzEXTENDED_IMPL", 0},
    {"qzBACKINGSTORE", 1},
    {"qzFLAT", 0x200000},
    {"qzFIXED_LENGTH", 0x400},
    {"qzCOLOURED", 0x800},
    {"qzTINY_CAPTION_HORIZ", 256},
    {"qzTINY_CAPTION_VERT", 128},
    {"qzDEFAULT", 70},
    {"qzDECORATIVE", 71},
    {"qzROMAN", 72},
    {"qzSCRIPT", 73},
    {"qzSWISS", 74},
    {"qzMODERN", 75},
    {"qzTELETYPE", 76},
    {"qzVARIABLE", 80},
    {"qzFIXED", 81},
    {"qzNORMAL", 90},
    {"qzLIGHT", 91},
    {"qzBOLD", 92},
    {"qzITALIC", 93},
    {"qzSLANT", 94},
    {"qzSOLID", 100},
    {"qzDOT", 101},
    {"qzLONG_DASH", 102},
    {"qzSHORT_DASH", 103},
    {"qzDOT_DASH", 104},
    {"qzUSER_DASH", 105},
    {"qzTRANSPARENT", 106},
    {"qzSTIPPLE", 110},
    {"qzBDIAGONAL_HATCH", 111},
    {"qzCROSSDIAG_HATCH", 112},
    {"qzFDIAGONAL_HATCH", 113},
    {"qzCROSS_HATCH", 114},
    {"qzHORIZONTAL_HATCH", 115},
    {"qzVERTICAL_HATCH", 116},
    {"qzJOIN_BEVEL", 120},
    {"qzJOIN_MITER", 121},
    {"qzJOIN_ROUND", 122},
    {"qzCAP_ROUND", 130},
    {"qzCAP_PROJECTING", 131},
    {"qzCAP_BUTT", 132},
    {"qzCLEAR", 0},
    {"qzXOR", 1},
    {"qzINVERT", 2},
    {"qzOR_REVERSE", 3},
    {"qzAND_REVERSE", 4},
    {"qzCOPY", 5},
    {"qzAND", 6},
    {"qzAND_INVERT", 7},
    {"qzNO_OP", 8},
    {"qzNOR", 9},
    {"qzEQUIV", 10},
    {"qzSRC_INVERT", 11},
    {"qzOR_INVERT", 12},
    {"qzNAND", 13},
    {"qzOR", 14},
    {"qzSET", 15},
    {"qzFLOOD_SURFACE", 1},
    {"qzFLOOD_BORDER", 2},
    {"qzODDEVEN_RULE", 1},
    {"qzWINDING_RULE", 2},
    {"qzHORIZONTAL", 1},
    {"qzVERTICAL", 2},
    {"qzBOTH", 3},
    {"qzCENTER_FRAME", 4},
    {"qzOK", 1},
    {"qzYES_NO", 2},
    {"qzCANCEL", 4},
    {"qzYES", 8},
    {"qzNO", 16},
    {"qzICON_EXCLAMATION", 32},
    {"qzICON_HAND", 64},
    {"qzICON_QUESTION", 128},
    {"qzICON_INFORMATION", 256},
    {"qzICON_STOP", 64},
    {"qzICON_ASTERISK", 256},
    {"qzICON_MASK", 480},
    {"qzCENTRE", 512},
    {"qzCENTER", 512},
    {"qzUSER_COLOURS", 0x800000},
    {"qzVERTICAL_LABEL", 0x8000000},
    {"qzHORIZONTAL_LABEL", 0x4000000},
    {"qzBITMAP_TYPE_XPM", 0x400},
    {"qzBITMAP_TYPE_XBM", 128},
    {"qzBITMAP_TYPE_BMP", 2},
    {"qzBITMAP_TYPE_RESOURCE", 4},
    {"qzBITMAP_TYPE_BMP_RESOURCE", 4},
    {"qzBITMAP_TYPE_GIF", 0x2000},
    {"qzBITMAP_TYPE_TIF", 0x1000},
    {"qzBITMAP_TYPE_ICO", 8},
    {"qzBITMAP_TYPE_ICO_RESOURCE", 16},
    {"qzBITMAP_TYPE_CUR", 32},
    {"qzBITMAP_TYPE_CUR_RESOURCE", 64},
    {"qzBITMAP_TYPE_XBM_DATA", 256},
    {"qzBITMAP_TYPE_XPM_DATA", 0x800},
    {"qzBITMAP_TYPE_ANY", 0x4000},
};

// The current style word. Longer words than any name are cut here; they are unknown either way.
char styleWord[64];

// Compares plain ASCII ranges, so the result does not depend on the locale and a negative char is
// simply not a letter.
inline bool IsWordStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
// Digits go on a word (qzTB_3DBUTTONS is a name) but cannot begin one.
inline bool IsWordCharacter(char c) { return IsWordStart(c) || (c >= '0' && c <= '9'); }

}  // namespace

// Combines the named values with a bitwise or: "qzCAPTION | qzSYSTEM_MENU" gives 0x20000000 |
// 0x800 = 0x20000800. Blanks, bars and commas separate words in any mixture.
long qzResourceParseStyle(const char* text)
{
    if (!text)
        return 0;
    long flags = 0;
    const char* p = text;
    for (;;) {
        const char* start = p;
        if (IsWordStart(*p))
            while (IsWordCharacter(*p))
                p++;
        size_t length = (size_t)(p - start);
        while (*p == ' ' || *p == '|' || *p == ',')
            p++;
        // No word begins here, so the text has ended or holds some other character. The flags
        // gathered so far are the result, and what follows is not looked at.
        if (length == 0)
            return flags;
        size_t kept = length < sizeof styleWord - 1 ? length : sizeof styleWord - 1;
        memcpy(styleWord, start, kept);
        styleWord[kept] = 0;
        const StyleName* found = nullptr;
        // A word that was cut is not searched for, so its first 63 characters cannot match a name
        // by chance.
        if (kept == length)
            for (const StyleName& row : styleNames)
                if (strcmp(row.name, styleWord) == 0) {
                    found = &row;
                    break;
                }
        if (!found) {
            Warn("Unrecognized style %s whilst parsing resource.", styleWord);
            // One unknown word discards the flags found before it too, so the caller gets 0 and
            // not a partial style.
            return 0;
        }
        flags |= found->value;
    }
}

// ---------------------------------------------------------------------------------------------
// Interpreting clauses

namespace {

// The characters of a word or string term, else null.
const char* TextOf(const PrologTerm* term)
{
    if (!term)
        return nullptr;
    // The pointer returned belongs to the term and lasts only as long as it does. Null is
    // accepted, so the result of Nth or AttributeValue can be passed in unchecked.
    if (term->Type() == PrologWord)
        return term->WordValue();
    if (term->Type() == PrologString)
        return term->StringValue();
    return nullptr;
}

inline bool IsList(const PrologTerm* term) { return term && term->Type() == PrologList; }
inline bool IsInteger(const PrologTerm* term) { return term && term->Type() == PrologInteger; }
inline bool IsNumber(const PrologTerm* term)
{
    return term && (term->Type() == PrologInteger || term->Type() == PrologReal);
}

// Integers as they are, reals truncated, anything else 0.
long NumberOf(const PrologTerm* term) { return IsNumber(term) ? term->IntegerValue() : 0; }

long StyleOf(const PrologTerm* term)
{
    const char* text = TextOf(term);
    return text ? qzResourceParseStyle(text) : 0;
}

// Six upper-case hexadecimal digits, else null.
qzColour* ColourOf(const PrologTerm* term)
{
    const char* text = TextOf(term);
    if (!text)
        return nullptr;
    // The length is tested first, so the loop never looks beyond the end of a shorter text. FF8000
    // passes and is split into FF, 80 and 00; ff8000 is refused with a warning.
    bool good = strlen(text) == 6;
    for (int i = 0; good && i < 6; i++)
        good = (text[i] >= '0' && text[i] <= '9') || (text[i] >= 'A' && text[i] <= 'F');
    if (!good) {
        Warn("Colour %.100s should be six upper-case hexadecimal digits whilst parsing resource.", text);
        return nullptr;
    }
    return new qzColour((unsigned char)qzHexToByte(text), (unsigned char)qzHexToByte(text + 2),
                        (unsigned char)qzHexToByte(text + 4));
}

// The term must be a list, which TakeStrings checks. Elements that are neither words nor strings
// are left out, so later strings move up. The caller owns the result.
qzStringList* StringsOf(const PrologTerm* term)
{
    qzStringList* strings = new qzStringList;
    for (PrologTerm* element = term->GetFirst(); element; element = element->GetNext())
        if (const char* text = TextOf(element))
            strings->Add(text);
    return strings;
}

// The attribute's value when it is a number (reals truncated); otherwise the fallback.
long NumberAttribute(const PrologTerm* clause, const char* attribute, long fallback)
{
    PrologTerm* value = clause->AttributeValue(attribute);
    return IsNumber(value) ? value->IntegerValue() : fallback;
}

// The value term of an attribute element ("=", name, value) of that name, or null.
PrologTerm* AttributeOfElement(const PrologTerm* element, const char* attribute)
{
    if (!IsList(element))
        return nullptr;
    // An attribute such as width = 200 is held as a list of three terms: the word "=", the name
    // and the value. Walking the elements this way finds every control or bitmap of a clause,
    // where AttributeValue yields one value per name.
    PrologTerm* head = element->GetFirst();
    PrologTerm* attributeName = head ? head->GetNext() : nullptr;
    if (!head || head->Type() != PrologWord || strcmp(head->WordValue(), "=") != 0 || !attributeName ||
        attributeName->Type() != PrologWord || strcmp(attributeName->WordValue(), attribute) != 0)
        return nullptr;
    return attributeName->GetNext();
}

// Sets the font of positions that hold a font list.
void TakeLabelFont(qzItemResource* entry, const PrologTerm* term)
{
    // Anything but a list leaves the font unset, so an omitted trailing position needs no check by
    // the caller.
    if (IsList(term))
        entry->SetLabelFont(qzResourceInterpretFontSpec(const_cast<PrologTerm*>(term)));
}

void TakeButtonFont(qzItemResource* entry, const PrologTerm* term)
{
    if (IsList(term))
        entry->SetButtonFont(qzResourceInterpretFontSpec(const_cast<PrologTerm*>(term)));
}

// Takes integers only and otherwise keeps the field's present value, which is 0 in a new entry.
// Unlike NumberOf, it does not truncate reals.
void TakeValue(const PrologTerm* term, long& field)
{
    if (IsInteger(term))
        field = term->IntegerValue();
}

void TakeStrings(qzItemResource* entry, const PrologTerm* term)
{
    if (IsList(term))
        entry->SetStringValues(StringsOf(term));
}

// Builds one child entry from a control list whose meaning goes by position: type, title, style,
// name, x, y, width and height at 0 to 7, then items that depend on the type. Returns null,
// without a warning, for a type not listed, and the caller skips it.
qzItemResource* InterpretControl(const PrologTerm* control)
{
    const char* type = TextOf(control->Nth(0));
    if (!type)
        return nullptr;
    // Each type here has a branch in the chain below. A new type needs both, as one missing here
    // is refused before the chain is reached.
    static const char* const knownTypes[] = {"qzButton",   "qzMessage",  "qzGroupBox",     "qzText",
                                             "qzMultiText", "qzCheckBox", "qzRadioButton", "qzGauge",
                                             "qzSlider",    "qzScrollBar", "qzListBox",    "qzChoice",
                                             "qzRadioBox"};
    bool known = false;
    for (const char* name : knownTypes)
        known = known || strcmp(name, type) == 0;
    if (!known)
        return nullptr;

    qzItemResource* entry = new qzItemResource;
    entry->SetType(type);
    entry->SetTitle(TextOf(control->Nth(1)));
    entry->SetStyle(StyleOf(control->Nth(2)));
    entry->SetName(TextOf(control->Nth(3)));
    PrologTerm* w = control->Nth(6);
    PrologTerm* h = control->Nth(7);
    // A missing width or height becomes -1, whereas one that is present but not a number becomes
    // 0.
    entry->SetSize(NumberOf(control->Nth(4)), NumberOf(control->Nth(5)), w ? NumberOf(w) : -1, h ? NumberOf(h) : -1);

    PrologTerm* p8 = control->Nth(8);
    PrologTerm* p9 = control->Nth(9);
    PrologTerm* p10 = control->Nth(10);
    PrologTerm* p11 = control->Nth(11);
    PrologTerm* p12 = control->Nth(12);
    if (strcmp(type, "qzButton") == 0 || strcmp(type, "qzMessage") == 0) {
        // The third character separates the two types that share this branch: B in qzButton, M in
        // qzMessage.
        bool isButton = type[2] == 'B';
        // Position 8 is optional text naming a bitmap. When it is there the font moves to position
        // 9; otherwise position 8 itself is tried as the font.
        if (const char* bitmapName = TextOf(p8)) {
            entry->SetStringValue(bitmapName);
            isButton ? TakeButtonFont(entry, p9) : TakeLabelFont(entry, p9);
        } else {
            isButton ? TakeButtonFont(entry, p8) : TakeLabelFont(entry, p8);
        }
    } else if (strcmp(type, "qzGroupBox") == 0) {
        TakeLabelFont(entry, p8);
    } else if (strcmp(type, "qzText") == 0 || strcmp(type, "qzMultiText") == 0) {
        entry->SetStringValue(TextOf(p8));
        TakeLabelFont(entry, p9);
        TakeButtonFont(entry, p10);
    } else if (strcmp(type, "qzCheckBox") == 0 || strcmp(type, "qzRadioButton") == 0) {
        TakeValue(p8, entry->value1);
        TakeLabelFont(entry, p9);
    } else if (strcmp(type, "qzGauge") == 0) {
        TakeValue(p8, entry->value1);
        TakeValue(p9, entry->value2);
        TakeLabelFont(entry, p10);
        TakeButtonFont(entry, p11);
    } else if (strcmp(type, "qzSlider") == 0) {
        TakeValue(p8, entry->value1);
        TakeValue(p9, entry->value2);
        TakeValue(p10, entry->value3);
        TakeLabelFont(entry, p11);
        TakeButtonFont(entry, p12);
    } else if (strcmp(type, "qzScrollBar") == 0) {
        TakeValue(p8, entry->value1);
        TakeValue(p9, entry->value2);
        TakeValue(p10, entry->value3);
        TakeValue(p11, entry->value4);
    } else if (strcmp(type, "qzListBox") == 0) {
        TakeStrings(entry, p8);
        const char* mode = TextOf(p9);
        // The value is 0 unless the word is exactly qzMULTIPLE, giving 1, or qzEXTENDED, giving 2.
        // Combined style strings are not taken apart here.
        entry->SetValue1(!mode ? 0 : strcmp(mode, "qzMULTIPLE") == 0 ? 1 : strcmp(mode, "qzEXTENDED") == 0 ? 2 : 0);
        TakeLabelFont(entry, p10);
        TakeButtonFont(entry, p11);
    } else if (strcmp(type, "qzChoice") == 0) {
        TakeStrings(entry, p8);
        TakeLabelFont(entry, p9);
        TakeButtonFont(entry, p10);
    } else if (strcmp(type, "qzRadioBox") == 0) {
        TakeStrings(entry, p8);
        TakeValue(p9, entry->value1);
        TakeLabelFont(entry, p10);
        TakeButtonFont(entry, p11);
    }
    return entry;
}

// Builds the entry for a dialog or panel clause from its named attributes, then adds its controls
// as children in the order they are written. The caller owns the entry until it is put into a
// table.
qzItemResource* InterpretDialog(const PrologTerm* clause, bool isDialog)
{
    qzItemResource* entry = new qzItemResource;
    entry->SetType(isDialog ? "qzDialogBox" : "qzPanel");
    entry->SetName(TextOf(clause->AttributeValue("name")));
    entry->SetTitle(TextOf(clause->AttributeValue("title")));
    PrologTerm* style = clause->AttributeValue("style");
    // A dialog without a style gets 0x20001800, the value of qzDEFAULT_DIALOG_STYLE in the table
    // above, and a panel gets 0. A style that is given replaces this default entirely.
    entry->SetStyle(style ? StyleOf(style) : isDialog ? 0x20001800 : 0);
    entry->SetSize(NumberAttribute(clause, "x", 0), NumberAttribute(clause, "y", 0),
                   NumberAttribute(clause, "width", -1), NumberAttribute(clause, "height", -1));
    entry->SetValue1(NumberAttribute(clause, "modal", 0));
    TakeLabelFont(entry, clause->AttributeValue("label_font"));
    TakeButtonFont(entry, clause->AttributeValue("button_font"));
    if (PrologTerm* colour = clause->AttributeValue("background_colour"))
        entry->SetBackgroundColour(ColourOf(colour));
    if (PrologTerm* colour = clause->AttributeValue("label_colour"))
        entry->SetLabelColour(ColourOf(colour));
    if (PrologTerm* colour = clause->AttributeValue("button_colour"))
        entry->SetButtonColour(ColourOf(colour));
    for (PrologTerm* element = clause->GetFirst(); element; element = element->GetNext()) {
        PrologTerm* control = AttributeOfElement(element, "control");
        if (!IsList(control))
            continue;
        if (qzItemResource* child = InterpretControl(control))
            entry->children.Append(child);
    }
    return entry;
}

// The named entry is only a holder; each bitmap or icon element becomes a child that describes one
// alternative, with its platform in value2 and its size in width and height.
qzItemResource* InterpretBitmap(const PrologTerm* clause, bool isIcon)
{
    qzItemResource* entry = new qzItemResource;
    entry->SetType(isIcon ? "qzIcon" : "qzBitmap");
    entry->SetName(TextOf(clause->AttributeValue("name")));
    for (PrologTerm* element = clause->GetFirst(); element; element = element->GetNext()) {
        PrologTerm* alternative = AttributeOfElement(element, "bitmap");
        if (!alternative)
            alternative = AttributeOfElement(element, "icon");
        if (!IsList(alternative))
            continue;
        qzItemResource* child = new qzItemResource;
        child->SetType("qzBitmap");
        child->SetName(TextOf(alternative->Nth(0)));
        child->SetStyle(StyleOf(alternative->Nth(1)));
        const char* platform = TextOf(alternative->Nth(2));
        // Stays at this code when the platform is missing or unknown. Only all lower-case and all
        // upper-case spellings are matched, so "Windows" counts as any platform.
        long code = qzRESOURCE_PLATFORM_ANY;
        if (platform) {
            if (strcmp(platform, "windows") == 0 || strcmp(platform, "WINDOWS") == 0)
                code = qzRESOURCE_PLATFORM_WINDOWS;
            else if (strcmp(platform, "x") == 0 || strcmp(platform, "X") == 0)
                code = qzRESOURCE_PLATFORM_X;
            else if (strcmp(platform, "mac") == 0 || strcmp(platform, "MAC") == 0)
                code = qzRESOURCE_PLATFORM_MAC;
        }
        child->SetValue2(code);
        child->SetValue3(NumberOf(alternative->Nth(3)));
        child->SetSize(0, 0, NumberOf(alternative->Nth(4)), NumberOf(alternative->Nth(5)));
        entry->children.Append(child);
    }
    return entry;
}

}  // namespace

// Builds one menu item and, by calling itself, the items below it. For ['File', 1, 'Help',
// ['Open', 2], []] the title is File, value1 is 1 and the string value is Help, with one item and
// one separator as children. The result is never null, and the caller owns it.
qzItemResource* qzResourceInterpretMenuItem(qzResourceTable* table, PrologTerm* term)
{
    qzItemResource* entry = new qzItemResource;
    // An empty list or a term that is no list stands for a separator. Leaving here also ensures
    // that the code below has a first element.
    if (!IsList(term) || term->Number() == 0) {
        entry->SetType("qzMenuSeparator");
        return entry;
    }
    entry->SetType("qzMenu");
    PrologTerm* first = term->GetFirst();
    PrologTerm* second = first->GetNext();
    PrologTerm* third = second ? second->GetNext() : nullptr;
    // Elements before the first list describe the item; that list and all after it are children.
    PrologTerm* firstChild = first;
    while (firstChild && !IsList(firstChild))
        firstChild = firstChild->GetNext();
    // Each test builds on the one before, so a position counts only if it comes before the first
    // list. In ['File', ['Open', 2]] firstChild is the second element, so only the title is
    // described. Without any list, firstChild is null and every existing position counts.
    bool describes1 = firstChild != first;
    bool describes2 = describes1 && second && firstChild != second;
    bool describes3 = describes2 && third && firstChild != third;

    if (describes1)
        entry->SetTitle(TextOf(first));
    if (describes2) {
        if (IsInteger(second)) {
            entry->SetValue1(second->IntegerValue());
        } else if (const char* id = TextOf(second)) {
            long value = 0;
            TableOr(table)->FindIdentifier(id, &value);
            // An undefined identifier and one defined as 0 look the same here, so both bring the
            // warning. The item is still built, with 0 as its value.
            if (value == 0)
                Warn("Could not resolve menu id '%.300s'. Use (non-zero) integer instead\n or provide #define (see "
                     "manual for caveats)",
                     id);
            entry->SetValue1(value);
        }
    }
    if (describes3)
        entry->SetStringValue(TextOf(third));
    for (PrologTerm* element = firstChild; element; element = element->GetNext())
        entry->children.Append(qzResourceInterpretMenuItem(table, element));
    return entry;
}

// Reads size, family, style, weight, underline and face by position and asks the global font list
// for a match. The entries therefore do not own their fonts. Returns null when the term is no list
// or the font list does not exist.
qzFont* qzResourceInterpretFontSpec(PrologTerm* term)
{
    if (!IsList(term) || !GlobalFontList)
        return nullptr;
    PrologTerm* size = term->Nth(0);
    PrologTerm* family = term->Nth(1);
    PrologTerm* style = term->Nth(2);
    PrologTerm* weight = term->Nth(3);
    PrologTerm* underline = term->Nth(4);
    // Missing positions fall back to size 10, 74 for qzSWISS, and 90 for qzNORMAL in both style
    // and weight. The numbers agree with the style table above.
    return GlobalFontList->FindOrCreateFont(IsInteger(size) ? (int)size->IntegerValue() : 10,
                                            family ? (int)StyleOf(family) : 74, style ? (int)StyleOf(style) : 90,
                                            weight ? (int)StyleOf(weight) : 90,
                                            IsInteger(underline) ? (Bool)(underline->IntegerValue() != 0) : FALSE,
                                            TextOf(term->Nth(5)));
}

// Adds an entry for each clause whose functor is known and passes over the others in silence. The
// result is TRUE in every case, even for a null database, so it says nothing about how many
// entries were made.
Bool qzResourceInterpretResources(qzResourceTable* table, PrologDatabase* database)
{
    qzResourceTable* t = TableOr(table);
    if (!database)
        return TRUE;
    for (qzNode* node = database->First(); node; node = node->Next()) {
        PrologTerm* clause = reinterpret_cast<PrologTerm*>(node->Data());
        const char* functor = clause ? clause->Functor() : nullptr;
        if (!functor)
            continue;
        qzItemResource* entry = nullptr;
        if (strcmp(functor, "dialog") == 0 || strcmp(functor, "panel") == 0) {
            entry = InterpretDialog(clause, functor[0] == 'd');
        } else if (strcmp(functor, "menubar") == 0) {
            PrologTerm* menus = clause->AttributeValue("menu");
            // A menu bar clause without a menu attribute adds nothing. The bar itself becomes a
            // qzMenu entry whose children are the top-level menus.
            if (menus) {
                entry = new qzItemResource;
                entry->SetType("qzMenu");
                entry->SetName(TextOf(clause->AttributeValue("name")));
                if (IsList(menus))
                    for (PrologTerm* menu = menus->GetFirst(); menu; menu = menu->GetNext())
                        entry->children.Append(qzResourceInterpretMenuItem(t, menu));
            }
        } else if (strcmp(functor, "menu") == 0) {
            if (PrologTerm* menu = clause->AttributeValue("menu")) {
                entry = qzResourceInterpretMenuItem(t, menu);
                entry->SetName(TextOf(clause->AttributeValue("name")));
            }
        } else if (strcmp(functor, "bitmap") == 0 || strcmp(functor, "icon") == 0) {
            entry = InterpretBitmap(clause, functor[0] == 'i');
        }
        if (!entry)
            continue;
        // Deletes an older entry of the same name together with its children; AddResource alone
        // would only take its key out of the table. This has to come before the new entry is
        // added, or the new one would be the one found and deleted.
        if (entry->GetName())
            t->DeleteResource(entry->GetName());
        t->AddResource(entry);
    }
    return TRUE;
}

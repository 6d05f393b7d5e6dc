// Clause database: terms, clauses made of a functor word and "name = value"
// attributes, the database that reads clause files into a list of clauses
// (optionally indexed on one attribute), and its writers (clause files,
// S-expressions and CLIPS facts and templates).
#ifndef QZ_FOUNDATION_QZPROLOG_H
#define QZ_FOUNDATION_QZPROLOG_H

#include <iosfwd>
#include <string>
#include <vector>

#include "foundation/qzList.h"

class qzHashTable;
class PrologDatabase;
namespace qzprolog
{
class TermArena;
}
class FactTemplate;

// Term types.
enum
{
    PrologInteger = 1,
    PrologReal = 2,
    PrologWord = 3,
    PrologString = 4,
    PrologList = 5
};

// Index kinds of a database (the type of the indexed attribute's value).
enum
{
    PrologHashInteger = 1,
    PrologHashString = 4
};

// Receives (level, message); level 2 is a syntax error found while reading.
typedef void (*PrologErrorHandler)(int level, char* message);

// One term. A plain record: no virtual operations, so clauses stay small.
// Word and string texts are owned by the term (read them, never free, replace
// or change them: the reader lets words of equal text share one copy); a list
// owns its elements, chained through their next links. Clause files make
// millions of terms, so terms and their short texts come from pools of their
// own rather than one heap block each.
//
// Most terms of a file are numbers, words and strings (each attribute is a list of three), and
// they need neither a list's last element nor client data: the reader and the database's own
// makers give them a narrow block, the fields up to next only, which saves two fifths of their
// memory. Every list is wide, and so is every term declared or made by new, and the functor word
// of a clause read or made whole; client data asked of a narrow term is null, and set on one is
// not kept.
class PrologTerm
{
public:
    static void* operator new(size_t size);
    static void operator delete(void* block);

    // A clause: a list holding one word, a copy of the functor.
    explicit PrologTerm(const char* functor);
    // Type PrologWord or PrologString: the text, copied when copy is TRUE,
    // else taken over (it must come from new[]). PrologList: an empty list.
    PrologTerm(int type, const char* text, Bool copy = TRUE);
    explicit PrologTerm(long number) : PrologTerm(Wide, PrologInteger, 0) { value.integer = number; }
    explicit PrologTerm(int number) : PrologTerm((long)number) {}
    explicit PrologTerm(float number) : PrologTerm(Wide, PrologReal, 0) { value.real = number; }
    explicit PrologTerm(double number) : PrologTerm((float)number) {}
    // A list term holding one element: a new list of the given terms, in
    // order. The terms are taken over and the container is deleted, so it
    // must not own its data.
    explicit PrologTerm(qzList* terms);
    ~PrologTerm();

    PrologTerm(const PrologTerm&) = delete;
    PrologTerm& operator=(const PrologTerm&) = delete;

    int Type() const { return type; }
    long IntegerValue() const;
    float RealValue() const;
    char* StringValue() const;
    char* WordValue() const;
    void* GetClientData() const { return wide ? clientData : nullptr; }
    void SetClientData(void* data)
    {
        if (wide)
            clientData = data;
    }
    // Whether the term has client data and a last element (lists always have).
    bool IsWide() const { return wide != 0; }

    PrologTerm* GetFirst() const { return type == PrologList ? value.first : nullptr; }
    PrologTerm* GetNext() const { return next; }
    void Append(PrologTerm* term);
    void Insert(PrologTerm* term);
    PrologTerm* Nth(int n) const;
    PrologTerm* NthOfType(int termType, int n) const;
    int Number() const;
    char* Functor() const;
    Bool IsFunctor(const char* name) const;
    PrologTerm* Copy() const;
    // A clause of the functor followed by the terms (taken over); the
    // argument list ends with a null.
    static PrologTerm* MakeClause(const char* functor, ...);

    // Attributes: elements ("=", name, value).
    // The name term of an element that is an attribute as AttributeValue and DeleteAttribute take
    // one (a list whose head is a word beginning with '=' and whose second element is a word); null
    // otherwise. Its value is the name's next.
    static PrologTerm* NameOfAttribute(const PrologTerm* element);
    PrologTerm* AttributeValue(const char* name) const;
    void DeleteAttribute(const char* name);
    void AddAttributeValue(const char* name, PrologTerm* term);
    void AddAttributeValue(const char* name, long number);
    void AddAttributeValue(const char* name, int number) { AddAttributeValue(name, (long)number); }
    void AddAttributeValue(const char* name, float number);
    void AddAttributeValue(const char* name, double number) { AddAttributeValue(name, (float)number); }
    void AddAttributeValue(const char* name, qzList* terms);
    void AddAttributeValueString(const char* name, const char* text);
    void AddAttributeValueWord(const char* name, const char* text);
    void AddAttributeValueStringList(const char* name, qzList* texts);
    void GetAttributeValue(const char* name, long& out) const;
    void GetAttributeValue(const char* name, int& out) const;
    void GetAttributeValue(const char* name, float& out) const;
    void GetAttributeValue(const char* name, double& out) const;
    // A new copy (new[]) of a word or string value; the old text is deleted.
    void GetAttributeValue(const char* name, char*& out) const;
    // The value term itself, not a copy.
    void GetAttributeValue(const char* name, PrologTerm*& out) const;
    void GetAttributeValueStringList(const char* name, qzList* texts) const;
    // The values of several attributes found in one walk over the clause, where each
    // AttributeValue walks it again: values[i] is what AttributeValue(names[i]) gives. At most
    // 32 names; those past the 32nd are left as they were.
    void AttributeValues(const char* const* names, int count, PrologTerm** values) const;
    // What GetAttributeValue does with the value term found (null changes nothing).
    static void ReadValue(const PrologTerm* v, long& out);
    static void ReadValue(const PrologTerm* v, int& out);
    static void ReadValue(const PrologTerm* v, char*& out);
    // The strings of a list value, copied onto texts (what GetAttributeValueStringList appends).
    static void ReadStringList(const PrologTerm* v, qzList* texts);

    // Type checks of a call: null when acceptable, else a new error text
    // (delete[]). The codes end with 0.
    static char* CheckArguments(PrologTerm* call, int type, ...);
    // Codes held as data pointers of the list, matched from the first element.
    static char* CheckArgumentList(PrologTerm* call, qzList* types);

    // Writers (qzPrologWrite.cpp).
    void WriteClause(std::ostream& stream) const;
    void WriteValue(std::ostream& stream) const;
    void WriteLispExpr(std::ostream& stream) const;
    void WriteClipsFact(std::ostream& stream, Bool filtered, PrologDatabase* database) const;
    void WriteClipsSlot(std::ostream& stream, FactTemplate* factTemplate) const;
    void WriteClipsMultiField(std::ostream& stream) const;

    // For the reader: a text buffer of the given size from the text pool, and
    // a word or string term that takes over such a buffer of that size.
    static char* NewPooledText(size_t bytes);
    static PrologTerm* WithPooledText(int type, char* text, size_t bytes);

    // For the makers of narrow terms (the reader's and the database's own): a term of the type
    // whose text lives as textKind says, its value and next null. A narrow term is made in a
    // block of qzprolog::NarrowTermBytes, and the fields past next are left alone.
    enum Width
    {
        Narrow,
        Wide
    };
    PrologTerm(Width width, int theType, int kind)
        : type((short)theType), textKind((unsigned char)kind), wide(width == Wide), next(nullptr)
    {
        value.first = nullptr;
        if (width == Wide) {
            clientData = nullptr;
            last = nullptr;
        }
    }

    // The type, where the text lives and the width share one word: clause files make millions of
    // terms, and the bytes of each count.
    short type;
    unsigned char textKind;  // where a word's or string's text lives: new[], a text pool or the shared words
    unsigned char wide;  // whether the fields past next are there
    union
    {
        long integer;
        float real;
        char* text;
        PrologTerm* first;
    } value;
    PrologTerm* next;
    // Only a wide term has these.
    void* clientData;
    PrologTerm* last;
};

// TRUE when the term exists and is a clause headed by that functor.
Bool IsFunctor(const PrologTerm* term, const char* name);

// Where clauses go as they are made, attribute by attribute: into terms (PrologTermWriter) or
// straight into the clause file's text (PrologTextWriter), which makes no terms, so that a large
// file is written without a term tree for each clause. The attribute calls are PrologTerm's own,
// and skip null names, texts and terms alike.
class PrologClauseWriter
{
public:
    virtual ~PrologClauseWriter() {}

    // A clause: Begin, its attributes and elements, End. A clause made as terms goes whole (taken
    // over).
    virtual void Begin(const char* functor) = 0;
    virtual void End() = 0;
    virtual void AddClause(PrologTerm* clause) = 0;

    // Attributes, while no list is open. A term is taken over.
    virtual void AddAttributeValue(const char* name, long number) = 0;
    void AddAttributeValue(const char* name, int number) { AddAttributeValue(name, (long)number); }
    virtual void AddAttributeValue(const char* name, float number) = 0;
    void AddAttributeValue(const char* name, double number) { AddAttributeValue(name, (float)number); }
    virtual void AddAttributeValue(const char* name, PrologTerm* term) = 0;
    virtual void AddAttributeValueString(const char* name, const char* text) = 0;
    virtual void AddAttributeValueWord(const char* name, const char* text) = 0;
    void AddAttributeValueStringList(const char* name, qzList* texts);
    // An element of the clause, or an attribute's value, made beforehand (copied), while no list
    // is open.
    virtual void AddElement(const PrologTerm* element) = 0;
    virtual void AddAttributeCopy(const char* name, const PrologTerm* value) = 0;

    // A list value made element by element: BeginList(name) opens the attribute's list,
    // BeginList() a list inside the open one; each ends with EndList.
    virtual void BeginList(const char* name = nullptr) = 0;
    virtual void EndList() = 0;
    virtual void Append(long number) = 0;
    void Append(int number) { Append((long)number); }
    virtual void Append(float number) = 0;
    void Append(double number) { Append((float)number); }
    virtual void AppendString(const char* text) = 0;
    // Numbers into the open list, as Append writes each: a shape's region writes a run of them.
    virtual void AppendNumbers(const float* numbers, int count);
    virtual void AppendNumbers(const long* numbers, int count);
};

// Clause writing into terms: the attributes of one clause made elsewhere, or whole clauses
// appended to a database.
class PrologTermWriter : public PrologClauseWriter
{
public:
    explicit PrologTermWriter(PrologTerm* clause) : clause(clause), database(nullptr) {}
    explicit PrologTermWriter(PrologDatabase* database) : clause(nullptr), database(database) {}
    ~PrologTermWriter() override;

    void Begin(const char* functor) override;
    void End() override;
    void AddClause(PrologTerm* made) override;
    using PrologClauseWriter::AddAttributeValue;
    void AddAttributeValue(const char* name, long number) override;
    void AddAttributeValue(const char* name, float number) override;
    void AddAttributeValue(const char* name, PrologTerm* term) override;
    void AddAttributeValueString(const char* name, const char* text) override;
    void AddAttributeValueWord(const char* name, const char* text) override;
    void AddElement(const PrologTerm* element) override;
    void AddAttributeCopy(const char* name, const PrologTerm* value) override;
    void BeginList(const char* name = nullptr) override;
    void EndList() override;
    using PrologClauseWriter::Append;
    void Append(long number) override;
    void Append(float number) override;
    void AppendString(const char* text) override;

private:
    // Attributes and elements go to the clause while no list is open.
    bool Attributable() const { return clause && open.empty(); }
    void AddToList(PrologTerm* term);

    PrologTerm* clause;
    PrologDatabase* database;
    // The open lists, innermost last; a list made for no attribute (a null name) is deleted when it
    // ends.
    struct Open
    {
        PrologTerm* list;
        bool owned;
    };
    std::vector<Open> open;
};

// Text as the clause writers make it: a byte costs one compare and a store, and a run of known
// length is given room once, where a string checks its capacity and rewrites its terminator for
// every byte (most runs of a clause are a few bytes: a separator, a name, a number).
class PrologText
{
public:
    PrologText() = default;
    PrologText(const PrologText&) = delete;
    PrologText& operator=(const PrologText&) = delete;

    size_t size() const { return (size_t)(end - begin); }
    const char* data() const { return begin; }
    char* data() { return begin; }
    void clear() { end = begin; }
    void reserve(size_t bytes)
    {
        if ((size_t)(limit - begin) < bytes)
            Grow(bytes - size());
    }
    // Room for that many more bytes at the end; what is written there is kept by Commit.
    char* Room(size_t bytes)
    {
        if ((size_t)(limit - end) < bytes)
            Grow(bytes);
        return end;
    }
    void Commit(char* to) { end = to; }
    void push_back(char c)
    {
        if (end == limit)
            Grow(1);
        *end++ = c;
    }
    void append(const char* text, size_t length);
    PrologText& operator+=(char c)
    {
        push_back(c);
        return *this;
    }
    PrologText& operator+=(const char* text);
    // Whether line ends are written CR LF, as a file open in text mode has them.
    bool CrLf() const { return crLf; }
    void SetCrLf(bool on) { crLf = on; }

private:
    void Grow(size_t bytes);

    bool crLf = false;

    // The bytes live in a string sized to the whole capacity.
    std::string store;
    char* begin = nullptr;
    char* end = nullptr;
    char* limit = nullptr;
};

// Clause writing as text, byte for byte what PrologTerm::WriteClause writes for the same terms,
// handed to the stream some 64 KB at a time and at Flush (and when the writer goes). With crLf,
// every line end is written CR LF, as a file open in text mode would have it, so that a file
// open in binary mode takes the text as it is.
class PrologTextWriter : public PrologClauseWriter
{
public:
    explicit PrologTextWriter(std::ostream& stream, bool crLf = false);
    ~PrologTextWriter() override;
    void Flush();

    void Begin(const char* functor) override;
    void End() override;
    void AddClause(PrologTerm* made) override;
    using PrologClauseWriter::AddAttributeValue;
    void AddAttributeValue(const char* name, long number) override;
    void AddAttributeValue(const char* name, float number) override;
    void AddAttributeValue(const char* name, PrologTerm* term) override;
    void AddAttributeValueString(const char* name, const char* text) override;
    void AddAttributeValueWord(const char* name, const char* text) override;
    void AddElement(const PrologTerm* element) override;
    void AddAttributeCopy(const char* name, const PrologTerm* value) override;
    void BeginList(const char* name = nullptr) override;
    void EndList() override;
    using PrologClauseWriter::Append;
    void Append(long number) override;
    void Append(float number) override;
    void AppendString(const char* text) override;
    void AppendNumbers(const float* numbers, int count) override;
    void AppendNumbers(const long* numbers, int count) override;

private:
    // Starts an element of the clause or of the open list: the separator before all but the first.
    void NextElement();
    // Starts "name = ", an attribute of the clause; false when none can start (no name, or a list open).
    bool StartAttribute(const char* name);

    std::ostream& stream;
    PrologText text;
    // Per open level (the clause, then each open list): whether an element was written in it.
    std::vector<char> started;
    // The open lists from the first made for no attribute (a null name), which write nothing.
    int skipped = 0;
};

class FactTemplateSlot : public qzObject
{
public:
    FactTemplateSlot(const char* name, const char* defaultValue, Bool multiField);
    ~FactTemplateSlot() override;
    void Write(std::ostream& stream) const;

    char* name;
    char* defaultValue;
    Bool multiField;
};

class FactTemplate : public qzObject
{
public:
    explicit FactTemplate(const char* name);
    ~FactTemplate() override;
    void AddSlot(const char* slotName, const char* defaultValue, Bool multiField);
    FactTemplateSlot* FindSlot(const char* slotName) const;
    void Write(std::ostream& stream) const;

    char* name;
    qzList slots;
};

// The clauses are the list's data (PrologTerm pointers); the database
// deletes them itself.
class PrologDatabase : public qzList
{
    QZ_DECLARE_DYNAMIC_CLASS(PrologDatabase)
public:
    explicit PrologDatabase(PrologErrorHandler handler = nullptr);
    PrologDatabase(int hashType, const char* attribute, int hashSize, PrologErrorHandler handler = nullptr);
    ~PrologDatabase() override;

    void BeginFind();
    PrologTerm* FindClause(long id);
    PrologTerm* FindClause(const char* attribute, const char* text);
    PrologTerm* FindClause(const char* attribute, long number);
    PrologTerm* FindClause(const char* attribute, int number) { return FindClause(attribute, (long)number); }
    PrologTerm* FindClause(const char* attribute, float number);
    PrologTerm* FindClause(const char* attribute, double number) { return FindClause(attribute, (float)number); }
    PrologTerm* FindClauseByFunctor(const char* functor);

    // Adds at the end and indexes; the database owns the clause. While a sink is set, the clause
    // goes to the sink instead, which owns it from then on; but a clause whose terms come from
    // the database's arena (UseArena) is only lent: unless the sink keeps it (Keep), its terms go
    // back when the sink returns, and the next clause is read into the same memory.
    void Append(PrologTerm* clause);
    // Adds at the end and indexes whether or not a sink is set: a sink that looks at each clause
    // while it is fresh and keeps it in the database.
    void Keep(PrologTerm* clause);
    // A sink that reads see each clause pass into, as it is read: a reader that makes objects
    // from the clauses takes each while its terms are fresh in memory and gives them back at
    // once, rather than walk millions of terms once the whole file is in. Null ends it.
    typedef void (*ClauseSink)(void* context, PrologTerm* clause);
    void SetClauseSink(ClauseSink sink, void* context);
    // Indexes the clauses held as the constructor of these arguments and Append would have: a
    // reader that finds its clauses itself asks for the index only when something searches it.
    // A database indexed already stays as it is.
    void Index(int hashType, const char* attribute, int hashSize);
    PrologTerm* HashFind(const char* functor, long number) const;
    PrologTerm* HashFind(const char* functor, int number) const { return HashFind(functor, (long)number); }
    PrologTerm* HashFind(const char* functor, const char* text) const;

    // Terms read from now on come from an arena of the database's own and go back all at once
    // when it is cleared or deleted, with no walk over them: for a database read, searched and
    // deleted whole, such as a large file read once to make objects of. Its clauses must stay in
    // it to the end, nothing of theirs may be taken out and kept, and a sink keeps in the database
    // (Keep) each clause it wants past its return; a copy (PrologTerm::Copy) is an ordinary term.
    // Terms added to its clauses by others are not freed with them.
    void UseArena();

    void ClearDatabase();
    // Parse clauses and append them; TRUE when no error was counted. A file
    // that cannot be opened answers FALSE and leaves the database unchanged.
    Bool Read(const char* path);
    Bool ReadFromString(const char* text);
    // Same as ReadFromString for a text of the given length (may hold no terminator).
    Bool ReadFromBuffer(const char* text, size_t length);

    void Write(std::ostream& stream);
    void WriteLisp(std::ostream& stream);
    void WriteClips(std::ostream& stream);
    void WriteClipsWithTemplates(std::ostream& stream);
    // Writes the clause format to a temporary file beside the path and
    // replaces the path with it only when everything was written.
    Bool WriteToFile(const char* path);

    void AddTemplate(FactTemplate* factTemplate);
    FactTemplate* FindTemplate(const char* name) const;

    int GetErrorCount() const { return errorCount; }
    // Whether the text of the last read ended inside a comment (which the
    // reader takes as running to the end): what follows the last clause is
    // then no whole comment, as in a file cut short there.
    Bool EndedInComment() const { return endedInComment; }
    // Counts one error and tells the global handler (level, message).
    void ReportError(int level, const char* message);

    qzHashTable* GetHashTable() const { return hashTable; }
    // The arena reads take their terms from, or null (for the reader).
    qzprolog::TermArena* Arena() const { return arena; }
    const char* GetHashAttribute() const { return hashAttribute; }

    qzNode* findCursor;
    qzHashTable* hashTable;
    char* hashAttribute;
    qzList templates;
    int errorCount;
    Bool endedInComment;

private:
    ClauseSink clauseSink;
    void* sinkContext;
    qzprolog::TermArena* arena;
    PrologTerm* lastKept;  // the last clause of the arena kept
    // Whether a clause of the pool was kept beside those of the arena (cleared one by one).
    bool poolClauses;

    void MakeIndex(int hashType, const char* attribute, int hashSize);
    void IndexClause(PrologTerm* clause);

    // fileText: the bytes of a text file, whose CR LF line ends are line ends.
    Bool ParseBuffer(const char* text, size_t length, bool fileText);
};

// The handler slot shared by every database (the last constructed one wins).
PrologErrorHandler PrologGetErrorHandler();

#endif

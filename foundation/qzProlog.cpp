// Clause terms and the clause database (writers: qzPrologWrite.cpp; text
// reader: qzPrologParse.cpp).
#include "foundation/qzProlog.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#ifdef _WIN32
#include <share.h>
#endif

#include "foundation/qzBlockPool.h"
#include "foundation/qzHashTable.h"
#include "foundation/qzPrologParse.h"
#include "foundation/qzPrologPool.h"
#include "foundation/qzSysUtils.h"
#include "foundation/qzUtilities.h"

namespace {

// One handler serves the whole program: both PrologDatabase constructors overwrite it, also with
// null, so the database made last decides who hears of errors from every database.
PrologErrorHandler prologErrorHandler = nullptr;

inline PrologTerm* AsTerm(qzObject* data)
{
    // The cast leaves the address as it is, so a pointer that AsData put into a qzList must be
    // read back with AsTerm and not used as a qzObject on the way.
    return reinterpret_cast<PrologTerm*>(data);
}

inline qzObject* AsData(PrologTerm* term)
{
    return reinterpret_cast<qzObject*>(term);
}

// An attribute element: a list of at least two elements whose first is a
// word beginning with '=' and whose second is a word.
inline PrologTerm* AttributeName(const PrologTerm* element)
{
    // For the element (= id 7) this gives the term id, and the value is then that term's next; an
    // attribute without a value gives a name whose next is null. Callers rely on that to tell a
    // missing attribute from an empty one.
    if (element->type != PrologList)
        return nullptr;
    PrologTerm* head = element->value.first;
    if (!head || head->type != PrologWord || head->value.text[0] != '=')
        return nullptr;
    PrologTerm* name = head->next;
    if (!name || name->type != PrologWord)
        return nullptr;
    return name;
}

// A word holding the shared copy of the text (a copy of its own when it cannot be shared): the
// functors, names and "=" of the clauses made are the same few words again and again, and a
// shared word takes no block or copy of its own. A functor is wide, names and "=" narrow.
PrologTerm* NewSharedWord(const char* text, PrologTerm::Width width)
{
    // The length and hash are worked out once here and handed on, since the table needs both to
    // look the word up and to store it.
    size_t n = strlen(text);
    char* shared = qzprolog::SharedWord(text, n, qzprolog::WordHash(text, n));
    if (!shared)
        return width == PrologTerm::Wide ? new PrologTerm(PrologWord, text) : qzprolog::NewNarrowTerm(PrologWord, text);
    // The kind TextShared makes FreeText leave the text alone when the word is deleted; with
    // another kind it would free memory that other terms still point at.
    PrologTerm* word = qzprolog::NewPooledTerm(width, PrologWord, qzprolog::TextShared);
    word->value.text = shared;
    return word;
}

// Builds the list (= name value), so "id" and 7 become (= id 7), the shape AttributeName
// recognises. The value belongs to the new list from here on.
PrologTerm* NewAttribute(const char* name, PrologTerm* value)
{
    PrologTerm* a = new PrologTerm(PrologList, nullptr, FALSE);
    a->Append(NewSharedWord("=", PrologTerm::Narrow));
    a->Append(NewSharedWord(name, PrologTerm::Narrow));
    a->Append(value);
    return a;
}

const char* TypeName(int type)
{
    switch (type) {
    case PrologInteger:
        return "integer";
    case PrologReal:
        return "real";
    case PrologWord:
        return "word";
    case PrologString:
        return "string";
    case PrologList:
        return "list";
    default:
        return "unknown";
    }
}

// Matches one element against one expected type code; null when it fits.
char* TypeMismatch(const PrologTerm* element, int expected)
{
    // The types must be the same: an integer does not pass where a real is expected. The message
    // returned is a copy that the caller owns.
    if (element->type == expected)
        return nullptr;
    char message[100];
    snprintf(message, sizeof(message), "%s found where %s expected", TypeName(element->type),
             TypeName(expected));
    return qzCopyString(message);
}

}  // namespace

// ---------------------------------------------------------------- storage

namespace qzprolog {

// Terms come in two block sizes, and a narrow block is too small for a wide term. A block must
// therefore go back to the pool it came from, which the destructor of PrologTerm works out from
// the term itself.
qzBlockPool termPool(sizeof(PrologTerm));
qzBlockPool narrowTermPool(NarrowTermBytes);
// Each pool's blocks are twice the size of the one before, and a text's kind is TextPooled plus
// the pool's index: a text of kind TextPooled + 3 lies in a 64-byte block. Changing the order or
// the sizes here changes what the kinds mean.
qzBlockPool textPools[TextPoolCount] = {qzBlockPool(8),   qzBlockPool(16),  qzBlockPool(32),   qzBlockPool(64),
                                        qzBlockPool(128), qzBlockPool(256), qzBlockPool(512),  qzBlockPool(1024),
                                        qzBlockPool(2048), qzBlockPool(4096)};

char* NewLongText(size_t bytes, int& kind)
{
    // Text from here comes from new[], so its kind must be the one that sends FreeText to
    // delete[].
    kind = TextHeap;
    return new char[bytes];
}

void NoTextMemory()
{
    throw std::bad_alloc();
}

void FreeText(char* text, int kind)
{
    // Shared texts stay for the program's life and arena texts go with their arena, so neither is
    // freed one by one.
    if (!text || kind == TextShared || kind == TextArena)
        return;
    if (kind >= TextPooled && kind < TextPooled + TextPoolCount)
        textPools[kind - TextPooled].Give(text);
    else
        delete[] text;
}

// The shared words: an open-addressed table of texts kept for the program's
// life. Words of clause files are few and repeat endlessly (functors,
// attribute names, symbolic values), so sharing saves a copy per term; the
// table stops growing at a bound, so a file of unique words cannot make it
// large.
SharedEntry* sharedTable = nullptr;
// The number of slots less one, 0 while there is no table. The slots are a power of two, so "and"
// with the mask wraps a slot number round to the start.
size_t sharedMask = 0;

namespace {

// Together the two bounds limit the texts to 32768 words of at most 41 bytes with their end, about
// 1.3 MB. They also see to it that a word fits a fresh block of texts.
const size_t LongestSharedWord = 40;
const size_t MostSharedWords = 1 << 15;
const size_t SharedSpaceBlock = 1 << 16;

size_t sharedCount = 0;
char* sharedSpace = nullptr;  // the unused rest of the newest block of texts
size_t sharedSpaceLeft = 0;

// Doubles the table, or makes the first one of 1024 slots. When there is no memory nothing has
// been touched yet, so the old table goes on serving.
bool GrowSharedTable()
{
    size_t slots = sharedMask ? (sharedMask + 1) * 2 : 1024;
    // Zeroed memory matters here: a null text is what marks a slot as empty.
    SharedEntry* table = (SharedEntry*)calloc(slots, sizeof(SharedEntry));
    if (!table)
        return false;
    SharedEntry* old = sharedTable;
    size_t oldSlots = old ? sharedMask + 1 : 0;
    // The new table and mask are set before the old words are moved, because the search for a free
    // slot below wraps by the new mask.
    sharedTable = table;
    sharedMask = slots - 1;
    for (size_t i = 0; i < oldSlots; ++i) {
        if (!old[i].text)
            continue;
        // The stored hash places the word again without reading its text, and the text itself
        // stays where it is, so terms that point at it are not disturbed.
        size_t slot = SharedSlot(old[i].hash);
        while (table[slot].text)
            slot = (slot + 1) & sharedMask;
        table[slot] = old[i];
    }
    free(old);
    return true;
}

}  // namespace

// Puts a new word into the table and returns its lasting copy, or null when the word is too long,
// the table has reached its bound or memory is out. It does not look whether the word is already
// there, so the caller must have searched first. The text need not end in a zero byte: n says how
// long it is.
char* AddSharedWord(const char* text, size_t n, unsigned hash)
{
    if (n > LongestSharedWord || sharedCount >= MostSharedWords)
        return nullptr;
    // At most half full, so a search always meets an empty slot soon.
    if ((sharedCount + 1) * 2 > sharedMask + 1 && !GrowSharedTable())
        return nullptr;
    // What is left of the old block is given up, at most 40 bytes, as a word needs no more than
    // 41.
    if (sharedSpaceLeft < n + 1) {
        // Room past the last text, so SameWord may read 8 bytes of any text.
        sharedSpace = (char*)malloc(SharedSpaceBlock + 8);
        if (!sharedSpace) {
            // The space pointer is null now, so the room left must be 0 too: the next word then
            // tries for a block again instead of writing through null.
            sharedSpaceLeft = 0;
            return nullptr;
        }
        memset(sharedSpace + SharedSpaceBlock, 0, 8);
        sharedSpaceLeft = SharedSpaceBlock;
    }
    char* copy = sharedSpace;
    memcpy(copy, text, n);
    copy[n] = '\0';
    sharedSpace += n + 1;
    sharedSpaceLeft -= n + 1;
    size_t slot = SharedSlot(hash);
    while (sharedTable[slot].text)
        slot = (slot + 1) & sharedMask;
    // The hash and length are kept beside the text so that most words that differ can be told
    // apart without reading their texts.
    sharedTable[slot].hash = hash;
    sharedTable[slot].length = (unsigned)n;
    sharedTable[slot].text = copy;
    sharedTable[slot].bytes = n <= 8 ? WordBytes(copy, n) : 0;  // 8 bytes may be read from any text here
    ++sharedCount;
    return copy;
}

// Carries word from the destructor of PrologTerm to its operator delete, which gets only the
// address and may no longer read the term. There is one for the whole program, so terms must be
// deleted one at a time, not from two threads at once.
int deletedTermGoesTo = DeletedToTermPool;

// Takes a block of the given width and makes a term in it with no value set; the caller fills in
// the value. For a text, the kind passed must tell where that text lives, as the destructor frees
// it by that kind.
PrologTerm* NewPooledTerm(PrologTerm::Width width, int type, int kind)
{
    void* block = TakeTermBlock(width);
    if (!block)
        throw std::bad_alloc();
    // The class has an operator new of its own, so the global placement form is named with :: to
    // build the term in the block already taken.
    return ::new (block) PrologTerm(width, type, kind);
}

PrologTerm* NewNarrowTerm(long number)
{
    PrologTerm* term = NewPooledTerm(PrologTerm::Narrow, PrologInteger, 0);
    term->value.integer = number;
    return term;
}

PrologTerm* NewNarrowTerm(float number)
{
    PrologTerm* term = NewPooledTerm(PrologTerm::Narrow, PrologReal, 0);
    term->value.real = number;
    return term;
}

// Copies a text into storage chosen by its size and sets kind to match; the two must stay
// together, since FreeText needs the kind. Null is copied as an empty text, so the result can be
// read as a string in any case.
char* CopyText(const char* text, int& kind)
{
    if (!text)
        text = "";
    size_t n = strlen(text);
    char* copy = NewText(n + 1, kind);
    memcpy(copy, text, n + 1);
    return copy;
}

PrologTerm* NewNarrowTerm(int type, const char* text)
{
    int kind;
    char* copy = CopyText(text, kind);
    PrologTerm* term = NewPooledTerm(PrologTerm::Narrow, type, kind);
    term->value.text = copy;
    return term;
}

namespace {

// Chunks of arenas that were reset, for the next arena: kept for the program's life, as the pools
// keep theirs.
const size_t ArenaChunkBytes = (size_t)1 << 20;
void* spareArenaChunks = nullptr;  // chained through their first word

}  // namespace

// Starts a new chunk, or gives a large text a block of its own; null when memory is out. The room
// left in the previous chunk is not used again unless Drop goes back to it.
void* TermArena::TakeSlow(size_t bytes)
{
    // Rounds the header up to a multiple of Alignment so that what follows it is aligned: with an
    // alignment of 16, a header of 20 bytes would take (20 + 15) & ~15 = 32.
    const size_t header = (sizeof(Chunk) + (Alignment - 1)) & ~(Alignment - 1);
    Chunk* chunk;
    // The limit is 256 KB with the header. Anything larger would leave too much of a chunk unused,
    // and above 1 MB it would not fit one at all.
    if (header + bytes > ArenaChunkBytes / 4) {
        // A long text: a block of its own, beside the chunk in use.
        chunk = (Chunk*)malloc(header + bytes);
        if (!chunk)
            return nullptr;
        chunk->bytes = header + bytes;
        // Large blocks have a chain of their own because they go back to the heap, while chunks go
        // to the spares; next and end stay as they are, so the chunk in use goes on filling.
        chunk->next = large;
        large = chunk;
        return (char*)chunk + header;
    }
    if (spareArenaChunks) {
        chunk = (Chunk*)spareArenaChunks;
        spareArenaChunks = *(void**)spareArenaChunks;
    } else {
        chunk = (Chunk*)malloc(ArenaChunkBytes);
        if (!chunk)
            return nullptr;
    }
    // Both fields are set for a spare chunk too: its first word held the link of the spare chain.
    chunk->bytes = ArenaChunkBytes;
    chunk->next = chunks;
    chunks = chunk;
    next = (char*)chunk + header + bytes;
    end = (char*)chunk + ArenaChunkBytes;
    return (char*)chunk + header;
}

// Frees what was taken since the kept marks. Both chains have the newest first, so it is enough to
// unhook from the front until the mark is met; null marks empty the chains. The marks must still
// be in their chains, or the loops run off the end.
void TermArena::GiveBack(Chunk*& chunks, Chunk* keptChunk, Chunk*& large, Chunk* keptLarge)
{
    while (chunks != keptChunk) {
        Chunk* chunk = chunks;
        // The next chunk is read before the line below writes the spare link over the chunk's
        // first word.
        chunks = chunk->next;
        *(void**)chunk = spareArenaChunks;
        spareArenaChunks = chunk;
    }
    while (large != keptLarge) {
        Chunk* block = large;
        large = block->next;
        free(block);
    }
}

// Gives everything back and then holds the empty state, so that a later Drop does not return to
// chunks that are no longer the arena's.
void TermArena::Reset()
{
    GiveBack(chunks, nullptr, large, nullptr);
    next = end = nullptr;
    Hold();
}

// Goes back to the state of the last Hold: what was taken after it is gone, what was taken before
// it stays valid.
void TermArena::Drop()
{
    GiveBack(chunks, held.chunk, large, held.large);
    next = held.next;
    // The end can be worked out from the address alone because the chunks in this chain all have
    // the same size; odd sizes go into the large chain.
    end = chunks ? (char*)chunks + ArenaChunkBytes : nullptr;
}

}  // namespace qzprolog

// ---------------------------------------------------------------- terms

void* PrologTerm::operator new(size_t size)
{
    void* block = size == sizeof(PrologTerm) ? qzprolog::termPool.Take() : malloc(size);
    if (!block)
        throw std::bad_alloc();
    return block;
}

void PrologTerm::operator delete(void* block)
{
    // The destructor has just run and said where the block came from.
    if (!block || qzprolog::deletedTermGoesTo == qzprolog::DeletedToArena)
        return;
    if (qzprolog::deletedTermGoesTo == qzprolog::DeletedToNarrowPool)
        qzprolog::narrowTermPool.Give(block);
    else
        qzprolog::termPool.Give(block);
}

// The kind is dropped here because WithPooledText works it out again from the byte count.
char* PrologTerm::NewPooledText(size_t bytes)
{
    int kind;
    return qzprolog::NewText(bytes, kind);
}

// Makes a term that takes over a text from NewPooledText without copying it. The byte count must
// be the one the text was taken with, not its length, since it decides which pool the text goes
// back to.
PrologTerm* PrologTerm::WithPooledText(int theType, char* text, size_t bytes)
{
    PrologTerm* term = new PrologTerm(theType, text, FALSE);
    term->textKind = bytes <= qzprolog::LargestPooledText ? qzprolog::TextKindFor(bytes) : qzprolog::TextHeap;
    return term;
}

PrologTerm::PrologTerm(const char* functor) : PrologTerm(Wide, PrologList, 0)
{
    Append(NewSharedWord(functor ? functor : "", Wide));
}

// Without copy the term points at the very text it is given. Types other than word and string
// ignore the text, so (PrologList, nullptr, FALSE) is how an empty list is made.
PrologTerm::PrologTerm(int theType, const char* text, Bool copy) : PrologTerm(Wide, theType, 0)
{
    if (theType == PrologWord || theType == PrologString) {
        // Null gets an empty text even when no copy is asked for: AttributeName and others read
        // the text of a word without testing it for null.
        if (copy || !text) {
            int kind;
            value.text = qzprolog::CopyText(text, kind);
            textKind = (unsigned char)kind;
        } else
            value.text = const_cast<char*>(text);
    }
}

// Makes a list whose one element is a list of the given terms: a and b give ((a b)). The terms
// pass to the inner list and the qzList itself is deleted, so the caller must not use it
// afterwards. Null gives an empty inner list.
PrologTerm::PrologTerm(qzList* terms) : PrologTerm(Wide, PrologList, 0)
{
    PrologTerm* inner = new PrologTerm(PrologList, nullptr, FALSE);
    if (terms) {
        for (qzNode* node = terms->First(); node; node = node->Next())
            if (node->Data())
                inner->Append(AsTerm(node->Data()));
        delete terms;
    }
    Append(inner);
}

// Frees the text or the elements with all that is below them, so a deep term recurses as deep as
// it is nested. The term's own next is not followed: a term taken out of a list can be deleted
// alone.
PrologTerm::~PrologTerm()
{
    if (type == PrologWord || type == PrologString)
        qzprolog::FreeText(value.text, textKind);
    else if (type == PrologList) {
        PrologTerm* element = value.first;
        while (element) {
            // Read before the delete, after which the element's next is gone.
            PrologTerm* following = element->next;
            delete element;
            element = following;
        }
    }
    // Last, after the elements' own: operator delete reads it next.
    qzprolog::deletedTermGoesTo = textKind == qzprolog::TextArena ? qzprolog::DeletedToArena
                                  : wide                          ? qzprolog::DeletedToTermPool
                                                                  : qzprolog::DeletedToNarrowPool;
}

// A real loses its fraction towards zero, 2.9 giving 2 and -2.9 giving -2. Other types give 0, so
// a caller that must tell them from a true 0 has to look at the type.
long PrologTerm::IntegerValue() const
{
    if (type == PrologInteger)
        return value.integer;
    if (type == PrologReal)
        return (long)value.real;
    return 0;
}

float PrologTerm::RealValue() const
{
    if (type == PrologReal)
        return value.real;
    if (type == PrologInteger)
        return (float)value.integer;
    return 0.0f;
}

// The text stays the term's own: it must not be freed and lasts only as long as the term.
char* PrologTerm::StringValue() const
{
    return (type == PrologWord || type == PrologString) ? value.text : nullptr;
}

char* PrologTerm::WordValue() const
{
    return StringValue();
}

// The list takes over the term and deletes it with itself, so a term may be in one list only. When
// this is not a list the term is left alone and stays the caller's.
void PrologTerm::Append(PrologTerm* term)
{
    if (type != PrologList || !term)
        return;
    if (!value.first)
        value.first = term;
    else
        last->next = term;
    // Keeps appending at a fixed cost however long the list is. First and last are null together:
    // Insert and DeleteAttribute must keep that up too.
    last = term;
}

// Puts the term before all others, so in a clause it takes the place of the functor.
void PrologTerm::Insert(PrologTerm* term)
{
    if (type != PrologList || !term)
        return;
    term->next = value.first;
    value.first = term;
    if (!last)
        last = term;
}

// Counts from 0, and in a clause element 0 is the functor. Past the end it gives null.
PrologTerm* PrologTerm::Nth(int n) const
{
    if (type != PrologList || n < 0)
        return nullptr;
    PrologTerm* element = value.first;
    while (element && n-- > 0)
        element = element->next;
    return element;
}

// Counts from 1, unlike Nth: in node(a, b), n = 2 is a, and 1 or less is the functor. It looks at
// that one place only and does not search on for the nth element of the type.
PrologTerm* PrologTerm::NthOfType(int termType, int n) const
{
    if (type != PrologList)
        return nullptr;
    PrologTerm* element = Nth(n <= 1 ? 0 : n - 1);
    return element && element->type == termType ? element : nullptr;
}

// Walks the whole list on each call and counts the functor too: node(a, b) has 3.
int PrologTerm::Number() const
{
    if (type != PrologList)
        return 0;
    int n = 0;
    for (PrologTerm* element = value.first; element; element = element->next)
        ++n;
    return n;
}

char* PrologTerm::Functor() const
{
    if (type != PrologList || !value.first || value.first->type != PrologWord)
        return nullptr;
    return value.first->value.text;
}

Bool PrologTerm::IsFunctor(const char* name) const
{
    char* functor = Functor();
    return functor && name && qzSameText(functor, name);
}

Bool IsFunctor(const PrologTerm* term, const char* name)
{
    return term && term->IsFunctor(name);
}

// A deep copy in blocks of its own, which the caller must delete. It does not lean on an arena, so
// a copy of an arena's clause outlives the arena's Drop or Reset.
PrologTerm* PrologTerm::Copy() const
{
    // A copy is as wide as the term: a narrow one gives no room for what it never had.
    switch (type) {
    case PrologInteger:
        return wide ? new PrologTerm(value.integer) : qzprolog::NewNarrowTerm(value.integer);
    case PrologReal:
        return wide ? new PrologTerm(value.real) : qzprolog::NewNarrowTerm(value.real);
    case PrologWord:
    case PrologString:
        return wide ? new PrologTerm(type, value.text) : qzprolog::NewNarrowTerm(type, value.text);
    case PrologList: {
        PrologTerm* copy = new PrologTerm(PrologList, nullptr, FALSE);
        for (PrologTerm* element = value.first; element; element = element->next)
            copy->Append(element->Copy());
        return copy;
    }
    // Null for a type not known here; Append skips a null, so inside a list such an element is
    // left out of the copy.
    default:
        return nullptr;
    }
}

// Takes over the terms up to the first null. That null must be passed as a pointer, not as a plain
// 0, because each argument is read with the size of a pointer.
PrologTerm* PrologTerm::MakeClause(const char* functor, ...)
{
    PrologTerm* clause = new PrologTerm(functor);
    va_list args;
    va_start(args, functor);
    for (PrologTerm* term = va_arg(args, PrologTerm*); term; term = va_arg(args, PrologTerm*))
        clause->Append(term);
    va_end(args);
    return clause;
}

// ---------------------------------------------------------------- attributes

PrologTerm* PrologTerm::NameOfAttribute(const PrologTerm* element)
{
    return element ? AttributeName(element) : nullptr;
}

// The first attribute of the name decides, even when it has no value: the result is then null and
// later ones are not looked at. The value still belongs to this term.
PrologTerm* PrologTerm::AttributeValue(const char* name) const
{
    if (type != PrologList || !name)
        return nullptr;
    for (PrologTerm* element = value.first; element; element = element->next) {
        PrologTerm* attributeName = AttributeName(element);
        if (attributeName && qzSameText(attributeName->value.text, name))
            return attributeName->next;
    }
    return nullptr;
}

// Takes out and deletes only the first attribute of the name. Pointers got earlier from
// AttributeValue for it are dead afterwards.
void PrologTerm::DeleteAttribute(const char* name)
{
    if (type != PrologList || !name)
        return;
    PrologTerm* before = nullptr;
    for (PrologTerm* element = value.first; element; before = element, element = element->next) {
        PrologTerm* attributeName = AttributeName(element);
        if (!attributeName || strcmp(attributeName->value.text, name) != 0)
            continue;
        if (before)
            before->next = element->next;
        else
            value.first = element->next;
        // Without this the next Append would hang its term onto the deleted element. When the only
        // element goes, before is null and the list is properly empty again.
        if (last == element)
            last = before;
        element->next = nullptr;
        delete element;
        return;
    }
}

// Takes over the term only when it is added; when a check fails it stays the caller's.
void PrologTerm::AddAttributeValue(const char* name, PrologTerm* term)
{
    if (type != PrologList || !name || !term)
        return;
    Append(NewAttribute(name, term));
}

void PrologTerm::AddAttributeValue(const char* name, long number)
{
    if (type != PrologList || !name)
        return;
    Append(NewAttribute(name, qzprolog::NewNarrowTerm(number)));
}

void PrologTerm::AddAttributeValue(const char* name, float number)
{
    if (type != PrologList || !name)
        return;
    Append(NewAttribute(name, qzprolog::NewNarrowTerm(number)));
}

// Through the constructor for a qzList the value is a list within a list, so a reader has to go
// one level down to reach the terms. The qzList is deleted once it is used.
void PrologTerm::AddAttributeValue(const char* name, qzList* terms)
{
    if (type != PrologList || !name || !terms)
        return;
    Append(NewAttribute(name, new PrologTerm(terms)));
}

void PrologTerm::AddAttributeValueString(const char* name, const char* text)
{
    if (type != PrologList || !name || !text)
        return;
    Append(NewAttribute(name, qzprolog::NewNarrowTerm(PrologString, text)));
}

void PrologTerm::AddAttributeValueWord(const char* name, const char* text)
{
    if (type != PrologList || !name || !text)
        return;
    Append(NewAttribute(name, qzprolog::NewNarrowTerm(PrologWord, text)));
}

// Here the value is one plain list of strings, as ReadStringList expects, and the texts are
// copied: the caller keeps its qzList.
void PrologTerm::AddAttributeValueStringList(const char* name, qzList* texts)
{
    if (type != PrologList || !name || !texts)
        return;
    PrologTerm* list = new PrologTerm(PrologList, nullptr, FALSE);
    for (qzNode* node = texts->First(); node; node = node->Next())
        list->Append(qzprolog::NewNarrowTerm(PrologString, (const char*)node->Data()));
    Append(NewAttribute(name, list));
}

// Out changes only when the type fits, so callers set a default first and it survives a missing or
// unfit attribute. The other ReadValue and GetAttributeValue forms keep the same rule.
void PrologTerm::ReadValue(const PrologTerm* v, long& out)
{
    if (v && (v->type == PrologInteger || v->type == PrologReal))
        out = v->IntegerValue();
}

void PrologTerm::ReadValue(const PrologTerm* v, int& out)
{
    if (v && (v->type == PrologInteger || v->type == PrologReal))
        out = (int)v->IntegerValue();
}

// The old text is freed, so out must be null or come from new[] on entry, not be a literal. The
// caller owns the new copy.
void PrologTerm::ReadValue(const PrologTerm* v, char*& out)
{
    if (v && (v->type == PrologWord || v->type == PrologString)) {
        delete[] out;
        out = qzCopyString(v->value.text);
    }
}

// Looks up many names in one walk over the elements instead of one walk for each name. Names not
// found, and null names, give null.
void PrologTerm::AttributeValues(const char* const* names, int count, PrologTerm** values) const
{
    // One bit of found stands for each name, hence 32 at most; places in values past that are not
    // written, so they are not even set to null.
    if (count > 32)
        count = 32;
    for (int i = 0; i < count; i++)
        values[i] = nullptr;
    if (type != PrologList)
        return;
    // The first attribute of a name holds, as for AttributeValue, also one without a value.
    uint32_t found = 0;
    // Lets the walk stop as soon as each name has been met: with 3 names found among the first 5
    // elements, the rest are not visited.
    int left = count;
    for (PrologTerm* element = value.first; element && left > 0; element = element->next) {
        PrologTerm* attributeName = AttributeName(element);
        if (!attributeName)
            continue;
        // The found bit, not values[i], tells whether a name was met, since an attribute without a
        // value leaves null there.
        for (int i = 0; i < count; i++)
            if (!(found & (1u << i)) && names[i] && qzSameText(attributeName->value.text, names[i])) {
                found |= 1u << i;
                values[i] = attributeName->next;
                --left;
                break;
            }
    }
}

void PrologTerm::GetAttributeValue(const char* name, long& out) const { ReadValue(AttributeValue(name), out); }

void PrologTerm::GetAttributeValue(const char* name, int& out) const { ReadValue(AttributeValue(name), out); }

void PrologTerm::GetAttributeValue(const char* name, float& out) const
{
    PrologTerm* v = AttributeValue(name);
    if (v && (v->type == PrologInteger || v->type == PrologReal))
        out = v->RealValue();
}

void PrologTerm::GetAttributeValue(const char* name, double& out) const
{
    PrologTerm* v = AttributeValue(name);
    if (v && (v->type == PrologInteger || v->type == PrologReal))
        out = v->RealValue();
}

void PrologTerm::GetAttributeValue(const char* name, char*& out) const { ReadValue(AttributeValue(name), out); }

// Out points into this term: it is not a copy and must not be deleted by the caller.
void PrologTerm::GetAttributeValue(const char* name, PrologTerm*& out) const
{
    PrologTerm* v = AttributeValue(name);
    if (v)
        out = v;
}

void PrologTerm::GetAttributeValueStringList(const char* name, qzList* texts) const
{
    ReadStringList(AttributeValue(name), texts);
}

// Elements that are not strings, words among them, are skipped. The caller's list gets a new copy
// of each text, which the caller must free; what it held before stays.
void PrologTerm::ReadStringList(const PrologTerm* v, qzList* texts)
{
    if (!v || v->type != PrologList || !texts)
        return;
    for (PrologTerm* element = v->value.first; element; element = element->next)
        if (element->type == PrologString)
            texts->Append(reinterpret_cast<qzObject*>(qzCopyString(element->value.text)));
}

// ---------------------------------------------------------------- call checks

char* PrologTerm::CheckArguments(PrologTerm* call, int expected, ...)
{
    // Checks the arguments after the functor against type codes that end with 0, as in
    // CheckArguments(call, PrologInteger, PrologWord, 0). Null means nothing was found amiss;
    // otherwise the text is the caller's to delete.
    if (!call || call->type != PrologList || !call->value.first)
        return qzCopyString("Ill-formed procedure call");
    va_list args;
    va_start(args, expected);
    int code = expected;
    char* result = nullptr;
    for (PrologTerm* element = call->value.first->next; element; element = element->next) {
        // The 0 is the end of the codes, so an argument that meets it is one too many. Stopping
        // here also keeps va_arg from reading past the codes given.
        if (code == 0) {
            result = qzCopyString("Too many arguments");
            break;
        }
        result = TypeMismatch(element, code);
        if (result)
            break;
        code = va_arg(args, int);
    }
    va_end(args);
    return result;
}

// Unlike CheckArguments this starts at the functor, so the first entry of types must be the
// functor's own type. The codes are stored in the nodes as pointer-sized numbers, not as objects.
char* PrologTerm::CheckArgumentList(PrologTerm* call, qzList* types)
{
    if (!call || call->type != PrologList || !call->value.first)
        return qzCopyString("Ill-formed procedure call");
    qzNode* node = types ? types->First() : nullptr;
    for (PrologTerm* element = call->value.first; element; element = element->next) {
        if (!node)
            return qzCopyString("Too many arguments");
        char* result = TypeMismatch(element, (int)(intptr_t)node->Data());
        if (result)
            return result;
        node = node->Next();
    }
    if (node)
        return qzCopyString("Too few arguments");
    return nullptr;
}

// ---------------------------------------------------------------- templates

FactTemplateSlot::FactTemplateSlot(const char* slotName, const char* defaultText, Bool multi)
    : name(qzCopyString(slotName)), defaultValue(defaultText ? qzCopyString(defaultText) : nullptr),
      multiField(multi)
{
}

FactTemplateSlot::~FactTemplateSlot()
{
    delete[] name;
    delete[] defaultValue;
}

FactTemplate::FactTemplate(const char* templateName) : name(qzCopyString(templateName))
{
    // With this on, the list deletes its slots itself, which is why the destructor frees just the
    // name.
    slots.DeleteContents(TRUE);
}

FactTemplate::~FactTemplate()
{
    delete[] name;
}

void FactTemplate::AddSlot(const char* slotName, const char* defaultText, Bool multi)
{
    slots.Append(new FactTemplateSlot(slotName, defaultText, multi));
}

FactTemplateSlot* FactTemplate::FindSlot(const char* slotName) const
{
    if (!slotName)
        return nullptr;
    for (qzNode* node = slots.First(); node; node = node->Next()) {
        FactTemplateSlot* slot = static_cast<FactTemplateSlot*>(node->Data());
        if (strcmp(slot->name, slotName) == 0)
            return slot;
    }
    return nullptr;
}

// ---------------------------------------------------------------- database

QZ_IMPLEMENT_DYNAMIC_CLASS(PrologDatabase, qzList)

PrologErrorHandler PrologGetErrorHandler()
{
    return prologErrorHandler;
}

PrologDatabase::PrologDatabase(PrologErrorHandler handler)
    : findCursor(nullptr), hashTable(nullptr), hashAttribute(nullptr), errorCount(0), endedInComment(FALSE),
      clauseSink(nullptr), sinkContext(nullptr), arena(nullptr), lastKept(nullptr), poolClauses(false)
{
    // This replaces the handler for databases that already exist as well.
    prologErrorHandler = handler;
    templates.DeleteContents(TRUE);
}

PrologDatabase::PrologDatabase(int hashType, const char* attribute, int hashSize, PrologErrorHandler handler)
    : findCursor(nullptr), hashTable(nullptr), hashAttribute(nullptr), errorCount(0), endedInComment(FALSE),
      clauseSink(nullptr), sinkContext(nullptr), arena(nullptr), lastKept(nullptr), poolClauses(false)
{
    prologErrorHandler = handler;
    templates.DeleteContents(TRUE);
    MakeIndex(hashType, attribute, hashSize);
}

// Without a proper type and a size above 0 there is no table and HashFind answers null. With a
// null attribute there is a table, but IndexClause puts nothing into it.
void PrologDatabase::MakeIndex(int hashType, const char* attribute, int hashSize)
{
    if ((hashType == PrologHashString || hashType == PrologHashInteger) && hashSize > 0) {
        hashTable = new qzHashTable(hashType == PrologHashString ? qzListKeyString : qzListKeyInteger, hashSize);
        hashAttribute = attribute ? qzCopyString(attribute) : nullptr;
    }
}

// Can be called after clauses were read: those already held are indexed here, later ones by Keep.
// An index that exists stays, whatever is asked for now.
void PrologDatabase::Index(int hashType, const char* attribute, int hashSize)
{
    if (hashTable)
        return;
    MakeIndex(hashType, attribute, hashSize);
    for (qzNode* node = First(); node; node = node->Next())
        IndexClause(AsTerm(node->Data()));
}

PrologDatabase::~PrologDatabase()
{
    // Comes first, as it still needs the arena and the table to clear them.
    ClearDatabase();
    delete arena;
    delete hashTable;
    delete[] hashAttribute;
}

void PrologDatabase::UseArena()
{
    if (arena)
        return;
    arena = new qzprolog::TermArena;
    // The clauses held so far are the pool's.
    poolClauses = First() != nullptr;
}

// Counts the error even without a handler, since the reads take their result from the count. The
// handler gets at most 63 characters, in a buffer that lasts for the call only.
void PrologDatabase::ReportError(int level, const char* message)
{
    ++errorCount;
    if (prologErrorHandler) {
        char text[64];
        snprintf(text, sizeof(text), "%s", message);
        prologErrorHandler(level, text);
    }
}

// Must come before a search: the cursor starts as null and ClearDatabase sets it back to null, and
// from null each find answers null. The finds share this one cursor, so two searches cannot be
// interleaved.
void PrologDatabase::BeginFind()
{
    findCursor = First();
}

namespace {

// The value of the attribute when the node's clause is a list.
inline PrologTerm* CursorValue(qzNode* node, const char* attribute)
{
    PrologTerm* clause = AsTerm(node->Data());
    if (!clause || clause->type != PrologList)
        return nullptr;
    return clause->AttributeValue(attribute);
}

}  // namespace

PrologTerm* PrologDatabase::FindClause(long id)
{
    return FindClause("id", id);
}

namespace {

// The next clause from the cursor whose attribute value passes the test; the
// cursor moves past every clause looked at.
template <class Test> PrologTerm* FindFromCursor(qzNode*& cursor, const char* attribute, Test test)
{
    while (cursor) {
        qzNode* node = cursor;
        // Moved on before the test, so the next call starts behind a match and calling again and
        // again gives one match after another until null.
        cursor = node->Next();
        PrologTerm* v = CursorValue(node, attribute);
        if (v && test(v))
            return AsTerm(node->Data());
    }
    return nullptr;
}

}  // namespace

PrologTerm* PrologDatabase::FindClause(const char* attribute, const char* text)
{
    return FindFromCursor(findCursor, attribute, [text](const PrologTerm* v) {
        return text && (v->type == PrologWord || v->type == PrologString) && strcmp(v->value.text, text) == 0;
    });
}

// Only an integer value can match: 7 does not find a clause whose value is the real 7.0.
PrologTerm* PrologDatabase::FindClause(const char* attribute, long number)
{
    return FindFromCursor(findCursor, attribute,
                          [number](const PrologTerm* v) { return v->type == PrologInteger && v->value.integer == number; });
}

PrologTerm* PrologDatabase::FindClause(const char* attribute, float number)
{
    return FindFromCursor(findCursor, attribute,
                          [number](const PrologTerm* v) { return v->type == PrologReal && v->value.real == number; });
}

PrologTerm* PrologDatabase::FindClauseByFunctor(const char* functor)
{
    while (findCursor) {
        qzNode* node = findCursor;
        findCursor = node->Next();
        PrologTerm* clause = AsTerm(node->Data());
        if (clause && clause->type == PrologList && clause->IsFunctor(functor))
            return clause;
    }
    return nullptr;
}

namespace {

// Functor and value together pick the bucket; wraps rather than overflows.
inline long HashValue(long functorKey, long valueKey)
{
    // Added as unsigned, where going past the top wraps by the rules of the language; for signed
    // numbers that would be undefined.
    return (long)((unsigned long)functorKey + (unsigned long)valueKey);
}

inline int BucketOf(const qzHashTable* table, long hash)
{
    // Negates as unsigned, because the smallest long has no positive counterpart. With 5 buckets,
    // -7 goes to bucket 7 % 5 = 2. HashFind reads the buckets directly, so this must pick the same
    // one as the table's Put.
    unsigned long magnitude = hash < 0 ? 0UL - (unsigned long)hash : (unsigned long)hash;
    return (int)(magnitude % (unsigned long)table->size);
}

}  // namespace

// With a sink, Append hands clauses to it instead of storing them; a null sink goes back to
// storing. A sink that wants a clause stored calls Keep, as Append would call the sink again.
void PrologDatabase::SetClauseSink(ClauseSink sink, void* context)
{
    clauseSink = sink;
    sinkContext = context;
}

void PrologDatabase::Append(PrologTerm* clause)
{
    if (!clause)
        return;
    if (clauseSink) {
        // An arena's clause is only lent to the sink for the call, while a clause from the pools
        // becomes the sink's to delete.
        bool lent = arena && clause->textKind == qzprolog::TextArena;
        if (lent)
            lastKept = nullptr;
        // Keep sets lastKept when the sink calls it for this clause. If it did not, the arena goes
        // back to its last mark and the next clause reuses the room, so a long file can be read in
        // the space of one clause.
        clauseSink(sinkContext, clause);
        if (lent && lastKept != clause)
            arena->Drop();
        return;
    }
    Keep(clause);
}

void PrologDatabase::Keep(PrologTerm* clause)
{
    if (!clause)
        return;
    if (arena && clause->textKind == qzprolog::TextArena) {
        // Both steps belong together: lastKept tells Append not to drop the clause, and Hold moves
        // the mark past it so that dropping a later clause leaves this one alone.
        lastKept = clause;
        arena->Hold();
    }
    // Once true it stays so until the next clear: one clause from the pools is enough to make
    // ClearDatabase walk the list.
    poolClauses = poolClauses || clause->textKind != qzprolog::TextArena;
    qzList::Append(AsData(clause));
    IndexClause(clause);
}

void PrologDatabase::IndexClause(PrologTerm* clause)
{
    if (!hashTable || !hashAttribute)
        return;
    // A clause without a functor word is not indexed: lookups need one.
    const char* functor = clause->Functor();
    if (!functor)
        return;
    // The clause is filed under the value it has now. Changing the attribute later does not move
    // the entry, and HashFind then still finds the clause under the old value.
    PrologTerm* v = clause->AttributeValue(hashAttribute);
    if (!v)
        return;
    // Only string and integer values are indexed; a clause whose value is a word or a real can be
    // found with FindClause but not with HashFind.
    if (v->type == PrologString)
        hashTable->Put(HashValue(qzHashTable::MakeKey(functor), qzHashTable::MakeKey(v->value.text)), v->value.text,
                       AsData(clause));
    else if (v->type == PrologInteger)
        hashTable->Put(HashValue(qzHashTable::MakeKey(functor), v->value.integer), (intptr_t)v->value.integer,
                       AsData(clause));
}

// Entries of one bucket share their hash value only by chance: compare the
// functor as well as the key, so node(id = 7) is never answered for arc 7.
PrologTerm* PrologDatabase::HashFind(const char* functor, long number) const
{
    if (!hashTable || !functor)
        return nullptr;
    qzList* bucket = hashTable->hashTable[BucketOf(hashTable, HashValue(qzHashTable::MakeKey(functor), number))];
    if (!bucket)
        return nullptr;
    for (qzNode* node = bucket->First(); node; node = node->Next()) {
        // A bucket may hold entries with either kind of key, and the kind must be tested before
        // the key is read.
        if (node->HasStringKey() || node->key.integer != (intptr_t)number)
            continue;
        PrologTerm* clause = AsTerm(node->Data());
        if (clause->IsFunctor(functor))
            return clause;
    }
    return nullptr;
}

PrologTerm* PrologDatabase::HashFind(const char* functor, const char* text) const
{
    if (!hashTable || !functor || !text)
        return nullptr;
    qzList* bucket =
        hashTable->hashTable[BucketOf(hashTable, HashValue(qzHashTable::MakeKey(functor), qzHashTable::MakeKey(text)))];
    if (!bucket)
        return nullptr;
    for (qzNode* node = bucket->First(); node; node = node->Next()) {
        if (!node->HasStringKey() || strcmp(node->key.string, text) != 0)
            continue;
        PrologTerm* clause = AsTerm(node->Data());
        if (clause->IsFunctor(functor))
            return clause;
    }
    return nullptr;
}

// Empties the database but keeps its index table, arena and sink for the next read. Clause
// pointers handed out before are dead afterwards.
void PrologDatabase::ClearDatabase()
{
    errorCount = 0;
    findCursor = nullptr;
    // The arena's terms go with it, unvisited.
    if (!arena || poolClauses)
        for (qzNode* node = First(); node; node = node->Next())
            if (AsTerm(node->Data())->textKind != qzprolog::TextArena)
                delete AsTerm(node->Data());
    // The arena is reset only after the loop above, which reads textKind from the arena's clauses
    // as well when the list is mixed.
    poolClauses = false;
    if (arena)
        arena->Reset();
    qzList::Clear();
    templates.Clear();
    if (hashTable)
        hashTable->Clear();
    // The clauses' nodes (and terms not of an arena) went back in the order of the list and of
    // the index's buckets: put in address order, the next read takes its nodes and terms one after
    // another instead of a scattered block each (a 10 MB read into an arena went from 20.3 to
    // 18.2 ms; ordering its nodes took 0.3 ms). Pools that got few blocks back are left as they are.
    qzBlockPool::OrderFreedBlocks();
}

// The database takes over the template and deletes it when it is cleared.
void PrologDatabase::AddTemplate(FactTemplate* factTemplate)
{
    if (factTemplate)
        templates.Append(factTemplate);
}

FactTemplate* PrologDatabase::FindTemplate(const char* name) const
{
    if (!name)
        return nullptr;
    for (qzNode* node = templates.First(); node; node = node->Next()) {
        FactTemplate* t = static_cast<FactTemplate*>(node->Data());
        if (strcmp(t->name, name) == 0)
            return t;
    }
    return nullptr;
}

// ---------------------------------------------------------------- reading

// Reads are not re-entrant: the parser hands clauses to one database.
Bool PrologDatabase::ParseBuffer(const char* text, size_t length, bool fileText)
{
    // Counts afresh so that the result speaks of this read alone. Clauses already held stay, so
    // several reads add up in one database unless it is cleared between them.
    errorCount = 0;
    bool commentOpen = false;
    PrologParse(this, text, length, fileText, &commentOpen);
    endedInComment = commentOpen;
    return errorCount == 0;
}

Bool PrologDatabase::ReadFromString(const char* text)
{
    if (!text) {
        errorCount = 0;
        endedInComment = FALSE;
        return FALSE;
    }
    return ParseBuffer(text, strlen(text), false);
}

Bool PrologDatabase::ReadFromBuffer(const char* text, size_t length)
{
    errorCount = 0;
    endedInComment = FALSE;
    if (!text)
        return FALSE;
    // The scanner needs a zero byte after the text.
    char* copy = (char*)malloc(length + 1);
    if (!copy) {
        ReportError(1, "no memory for the text");
        return FALSE;
    }
    // The length is taken as given, so the buffer needs no zero byte at its end.
    memcpy(copy, text, length);
    copy[length] = '\0';
    Bool ok = ParseBuffer(copy, length, false);
    free(copy);
    return ok;
}

Bool PrologDatabase::Read(const char* path)
{
    errorCount = 0;
    endedInComment = FALSE;
    if (!path)
        return FALSE;
    char* native = qzCopyString(path);
    for (char* c = native; *c; ++c)
        if (*c == '/')
            *c = '\\';
    // Other programs may read the file but not write it while it is read a piece at a time, so its
    // bytes cannot change under the reader; a file another program holds open for writing is read
    // all the same.
#ifdef _WIN32
    FILE* file = _fsopen(native, "rb", _SH_DENYWR);
    if (!file)
        file = fopen(native, "rb");
#else
    FILE* file = fopen(native, "rb");
#endif
    delete[] native;
    if (!file)
        return FALSE;
    // The reader takes the file a piece at a time into a buffer of its own: no second buffer.
    setvbuf(file, nullptr, _IONBF, 0);
    bool commentOpen = false, failed = false;
    // The file stays open through the whole parse, since PrologReadChunk fetches from it as the
    // parser goes along.
    PrologParseFile(this, file, PrologReadChunk, &commentOpen, &failed);
    fclose(file);
    endedInComment = commentOpen;
    // A failed read is counted like an error in the text, so the result is FALSE even when what
    // was read before it parsed well.
    if (failed)
        ReportError(1, "cannot read file");
    return errorCount == 0;
}

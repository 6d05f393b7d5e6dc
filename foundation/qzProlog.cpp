// Clause terms and the clause database (writers: qzPrologWrite.cpp; text
// reader: qzPrologParse.cpp).
#include "foundation/qzProlog.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "foundation/qzHashTable.h"
#include "foundation/qzPrologParse.h"
#include "foundation/qzUtilities.h"

namespace {

PrologErrorHandler prologErrorHandler = nullptr;

// A free list of equal blocks carved from large chunks. Chunks are kept for
// the program's life: freed blocks are used again by the next read.
class BlockPool
{
public:
    explicit BlockPool(size_t blockSize) : size(blockSize < sizeof(void*) ? sizeof(void*) : blockSize) {}

    void* Take()
    {
        if (!free && !Grow())
            return nullptr;
        void* block = free;
        free = *(void**)block;
        return block;
    }

    void Give(void* block)
    {
        *(void**)block = free;
        free = block;
    }

private:
    bool Grow()
    {
        const size_t count = 65536 / size;
        char* chunk = (char*)malloc(count * size);
        if (!chunk)
            return false;
        for (size_t i = count; i-- > 0;)
            Give(chunk + i * size);
        return true;
    }

    size_t size;
    void* free = nullptr;
};

BlockPool& TermPool()
{
    static BlockPool pool(sizeof(PrologTerm));
    return pool;
}

// Texts up to 64 bytes come from four pools by size; the size class of a
// text is found again from its length when it is freed.
const size_t largestPooledText = 64;

BlockPool* TextPool(size_t bytes)
{
    static BlockPool pools[4] = {BlockPool(8), BlockPool(16), BlockPool(32), BlockPool(64)};
    if (bytes <= 8)
        return &pools[0];
    if (bytes <= 16)
        return &pools[1];
    if (bytes <= 32)
        return &pools[2];
    return &pools[3];
}

char* NewText(const char* text, size_t n, int& pooled)
{
    char* copy = PrologTerm::NewPooledText(n + 1);
    pooled = n + 1 <= largestPooledText;
    memcpy(copy, text, n);
    copy[n] = '\0';
    return copy;
}

inline PrologTerm* AsTerm(qzObject* data)
{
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

PrologTerm* NewAttribute(const char* name, PrologTerm* value)
{
    PrologTerm* a = new PrologTerm(PrologList, nullptr, FALSE);
    a->Append(new PrologTerm(PrologWord, "="));
    a->Append(new PrologTerm(PrologWord, name));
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
    if (element->type == expected)
        return nullptr;
    char message[100];
    snprintf(message, sizeof(message), "%s found where %s expected", TypeName(element->type),
             TypeName(expected));
    return qzCopyString(message);
}

}  // namespace

// ---------------------------------------------------------------- terms

void* PrologTerm::operator new(size_t size)
{
    void* block = size == sizeof(PrologTerm) ? TermPool().Take() : malloc(size);
    if (!block)
        throw std::bad_alloc();
    return block;
}

void PrologTerm::operator delete(void* block)
{
    if (block)
        TermPool().Give(block);
}

char* PrologTerm::NewPooledText(size_t bytes)
{
    if (bytes > largestPooledText)
        return new char[bytes];
    char* text = (char*)TextPool(bytes)->Take();
    if (!text)
        throw std::bad_alloc();
    return text;
}

PrologTerm* PrologTerm::WithPooledText(int theType, char* text, size_t bytes)
{
    PrologTerm* term = new PrologTerm(theType, text, FALSE);
    term->pooledText = bytes <= largestPooledText;
    return term;
}

namespace {

// Releases a pooled text (to the class of its length, which is never above
// the class it was taken from) or a text from new[].
void FreeText(char* text, int pooled)
{
    if (!text)
        return;
    if (pooled)
        TextPool(strlen(text) + 1)->Give(text);
    else
        delete[] text;
}

}  // namespace

PrologTerm::PrologTerm(const char* functor)
    : clientData(nullptr), type(PrologList), pooledText(0), next(nullptr), last(nullptr)
{
    value.first = nullptr;
    Append(new PrologTerm(PrologWord, functor ? functor : ""));
}

PrologTerm::PrologTerm(int theType, const char* text, Bool copy)
    : clientData(nullptr), type(theType), pooledText(0), next(nullptr), last(nullptr)
{
    value.first = nullptr;
    if (theType == PrologWord || theType == PrologString) {
        if (copy || !text) {
            if (!text)
                text = "";
            value.text = NewText(text, strlen(text), pooledText);
        } else
            value.text = const_cast<char*>(text);
    }
}

PrologTerm::PrologTerm(long number)
    : clientData(nullptr), type(PrologInteger), pooledText(0), next(nullptr), last(nullptr)
{
    value.integer = number;
}

PrologTerm::PrologTerm(int number)
    : clientData(nullptr), type(PrologInteger), pooledText(0), next(nullptr), last(nullptr)
{
    value.integer = number;
}

PrologTerm::PrologTerm(float number)
    : clientData(nullptr), type(PrologReal), pooledText(0), next(nullptr), last(nullptr)
{
    value.real = number;
}

PrologTerm::PrologTerm(double number)
    : clientData(nullptr), type(PrologReal), pooledText(0), next(nullptr), last(nullptr)
{
    value.real = (float)number;
}

PrologTerm::PrologTerm(qzList* terms)
    : clientData(nullptr), type(PrologList), pooledText(0), next(nullptr), last(nullptr)
{
    value.first = nullptr;
    PrologTerm* inner = new PrologTerm(PrologList, nullptr, FALSE);
    if (terms) {
        for (qzNode* node = terms->First(); node; node = node->Next())
            if (node->Data())
                inner->Append(AsTerm(node->Data()));
        delete terms;
    }
    Append(inner);
}

PrologTerm::~PrologTerm()
{
    if (type == PrologWord || type == PrologString)
        FreeText(value.text, pooledText);
    else if (type == PrologList) {
        PrologTerm* element = value.first;
        while (element) {
            PrologTerm* following = element->next;
            delete element;
            element = following;
        }
    }
}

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

char* PrologTerm::StringValue() const
{
    return (type == PrologWord || type == PrologString) ? value.text : nullptr;
}

char* PrologTerm::WordValue() const
{
    return StringValue();
}

void PrologTerm::Append(PrologTerm* term)
{
    if (type != PrologList || !term)
        return;
    if (!value.first)
        value.first = term;
    else
        last->next = term;
    last = term;
}

void PrologTerm::Insert(PrologTerm* term)
{
    if (type != PrologList || !term)
        return;
    term->next = value.first;
    value.first = term;
    if (!last)
        last = term;
}

PrologTerm* PrologTerm::Nth(int n) const
{
    if (type != PrologList || n < 0)
        return nullptr;
    PrologTerm* element = value.first;
    while (element && n-- > 0)
        element = element->next;
    return element;
}

PrologTerm* PrologTerm::NthOfType(int termType, int n) const
{
    if (type != PrologList)
        return nullptr;
    PrologTerm* element = Nth(n <= 1 ? 0 : n - 1);
    return element && element->type == termType ? element : nullptr;
}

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
    return functor && name && strcmp(functor, name) == 0;
}

Bool IsFunctor(const PrologTerm* term, const char* name)
{
    return term && term->IsFunctor(name);
}

PrologTerm* PrologTerm::Copy() const
{
    switch (type) {
    case PrologInteger:
        return new PrologTerm(value.integer);
    case PrologReal:
        return new PrologTerm(value.real);
    case PrologWord:
    case PrologString:
        return new PrologTerm(type, value.text);
    case PrologList: {
        PrologTerm* copy = new PrologTerm(PrologList, nullptr, FALSE);
        for (PrologTerm* element = value.first; element; element = element->next)
            copy->Append(element->Copy());
        return copy;
    }
    default:
        return nullptr;
    }
}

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

PrologTerm* PrologTerm::AttributeValue(const char* name) const
{
    if (type != PrologList || !name)
        return nullptr;
    for (PrologTerm* element = value.first; element; element = element->next) {
        PrologTerm* attributeName = AttributeName(element);
        if (attributeName && strcmp(attributeName->value.text, name) == 0)
            return attributeName->next;
    }
    return nullptr;
}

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
        if (last == element)
            last = before;
        element->next = nullptr;
        delete element;
        return;
    }
}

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
    Append(NewAttribute(name, new PrologTerm(number)));
}

void PrologTerm::AddAttributeValue(const char* name, float number)
{
    if (type != PrologList || !name)
        return;
    Append(NewAttribute(name, new PrologTerm(number)));
}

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
    Append(NewAttribute(name, new PrologTerm(PrologString, text)));
}

void PrologTerm::AddAttributeValueWord(const char* name, const char* text)
{
    if (type != PrologList || !name || !text)
        return;
    Append(NewAttribute(name, new PrologTerm(PrologWord, text)));
}

void PrologTerm::AddAttributeValueStringList(const char* name, qzList* texts)
{
    if (type != PrologList || !name || !texts)
        return;
    PrologTerm* list = new PrologTerm(PrologList, nullptr, FALSE);
    for (qzNode* node = texts->First(); node; node = node->Next())
        list->Append(new PrologTerm(PrologString, (const char*)node->Data()));
    Append(NewAttribute(name, list));
}

void PrologTerm::GetAttributeValue(const char* name, long& out) const
{
    PrologTerm* v = AttributeValue(name);
    if (v && (v->type == PrologInteger || v->type == PrologReal))
        out = v->IntegerValue();
}

void PrologTerm::GetAttributeValue(const char* name, int& out) const
{
    PrologTerm* v = AttributeValue(name);
    if (v && (v->type == PrologInteger || v->type == PrologReal))
        out = (int)v->IntegerValue();
}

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

void PrologTerm::GetAttributeValue(const char* name, char*& out) const
{
    PrologTerm* v = AttributeValue(name);
    if (v && (v->type == PrologWord || v->type == PrologString)) {
        delete[] out;
        out = qzCopyString(v->value.text);
    }
}

void PrologTerm::GetAttributeValue(const char* name, PrologTerm*& out) const
{
    PrologTerm* v = AttributeValue(name);
    if (v)
        out = v;
}

void PrologTerm::GetAttributeValueStringList(const char* name, qzList* texts) const
{
    PrologTerm* v = AttributeValue(name);
    if (!v || v->type != PrologList || !texts)
        return;
    for (PrologTerm* element = v->value.first; element; element = element->next)
        if (element->type == PrologString)
            texts->Append(reinterpret_cast<qzObject*>(qzCopyString(element->value.text)));
}

// ---------------------------------------------------------------- call checks

char* PrologTerm::CheckArguments(PrologTerm* call, int expected, ...)
{
    if (!call || call->type != PrologList || !call->value.first)
        return qzCopyString("Ill-formed procedure call");
    va_list args;
    va_start(args, expected);
    int code = expected;
    char* result = nullptr;
    for (PrologTerm* element = call->value.first->next; element; element = element->next) {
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
    : findCursor(nullptr), hashTable(nullptr), hashAttribute(nullptr), errorCount(0)
{
    prologErrorHandler = handler;
    templates.DeleteContents(TRUE);
}

PrologDatabase::PrologDatabase(int hashType, const char* attribute, int hashSize, PrologErrorHandler handler)
    : findCursor(nullptr), hashTable(nullptr), hashAttribute(nullptr), errorCount(0)
{
    prologErrorHandler = handler;
    templates.DeleteContents(TRUE);
    if ((hashType == PrologHashString || hashType == PrologHashInteger) && hashSize > 0) {
        hashTable = new qzHashTable(hashType == PrologHashString ? qzListKeyString : qzListKeyInteger, hashSize);
        hashAttribute = attribute ? qzCopyString(attribute) : nullptr;
    }
}

PrologDatabase::~PrologDatabase()
{
    ClearDatabase();
    delete hashTable;
    delete[] hashAttribute;
}

void PrologDatabase::ReportError(int level, const char* message)
{
    ++errorCount;
    if (prologErrorHandler) {
        char text[64];
        snprintf(text, sizeof(text), "%s", message);
        prologErrorHandler(level, text);
    }
}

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
    return (long)((unsigned long)functorKey + (unsigned long)valueKey);
}

inline int BucketOf(const qzHashTable* table, long hash)
{
    unsigned long magnitude = hash < 0 ? 0UL - (unsigned long)hash : (unsigned long)hash;
    return (int)(magnitude % (unsigned long)table->size);
}

}  // namespace

void PrologDatabase::Append(PrologTerm* clause)
{
    if (!clause)
        return;
    qzList::Append(AsData(clause));
    if (!hashTable || !hashAttribute)
        return;
    // A clause without a functor word is not indexed: lookups need one.
    const char* functor = clause->Functor();
    if (!functor)
        return;
    PrologTerm* v = clause->AttributeValue(hashAttribute);
    if (!v)
        return;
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

void PrologDatabase::ClearDatabase()
{
    errorCount = 0;
    findCursor = nullptr;
    for (qzNode* node = First(); node; node = node->Next())
        delete AsTerm(node->Data());
    qzList::Clear();
    templates.Clear();
    if (hashTable)
        hashTable->Clear();
}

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
Bool PrologDatabase::ParseBuffer(const char* text, size_t length)
{
    errorCount = 0;
    PrologParse(this, text, length);
    return errorCount == 0;
}

Bool PrologDatabase::ReadFromString(const char* text)
{
    if (!text) {
        errorCount = 0;
        return FALSE;
    }
    return ParseBuffer(text, strlen(text));
}

Bool PrologDatabase::ReadFromBuffer(const char* text, size_t length)
{
    if (!text) {
        errorCount = 0;
        return FALSE;
    }
    return ParseBuffer(text, length);
}

Bool PrologDatabase::Read(const char* path)
{
    errorCount = 0;
    if (!path)
        return FALSE;
    char* native = qzCopyString(path);
    for (char* c = native; *c; ++c)
        if (*c == '/')
            *c = '\\';
    FILE* file = fopen(native, "rb");
    delete[] native;
    if (!file)
        return FALSE;
    // The whole file at once: the scanner works in place and has no token limit.
    size_t capacity = 1 << 16, length = 0;
    char* buffer = (char*)malloc(capacity);
    bool failed = !buffer;
    while (!failed) {
        if (length == capacity) {
            char* bigger = (char*)realloc(buffer, capacity * 2);
            if (!bigger) {
                failed = true;
                break;
            }
            buffer = bigger;
            capacity *= 2;
        }
        size_t n = fread(buffer + length, 1, capacity - length, file);
        length += n;
        if (n == 0) {
            failed = ferror(file) != 0;
            break;
        }
    }
    fclose(file);
    if (failed) {
        // Nothing was parsed: count the failure so the read answers FALSE.
        free(buffer);
        ReportError(1, "cannot read file");
        return FALSE;
    }
    // Text-mode line ends: CR LF becomes LF. A final Ctrl-Z (the old end-of-file
    // mark) ends the text; elsewhere it is an ordinary character.
    char* out = (char*)memchr(buffer, '\r', length);
    if (out) {
        const char* in = out;
        const char* end = buffer + length;
        while (in < end) {
            if (*in == '\r' && in + 1 < end && in[1] == '\n')
                ++in;
            *out++ = *in++;
        }
        length = (size_t)(out - buffer);
    }
    if (length > 0 && buffer[length - 1] == 0x1a)
        --length;
    Bool ok = ParseBuffer(buffer, length);
    free(buffer);
    return ok;
}

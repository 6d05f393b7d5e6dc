// The diagram file: one clause file holds a whole expansion hierarchy (a "diagram" clause, a "card"
// clause per card, the node and arc objects, then every image with its parts). Writing hands each
// clause on as it is made; saving writes and frees each in turn into a replacement file, and
// loading reads the whole file back in passes:
// cards, node shapes, divisions, node objects, junctions, arcs, constraints, the order of lines at
// each node, and finally the placement of every shape on its card.
#include "app/diagrams/DiagramFile.h"
#include "app/diagrams/ExpansionCard.h"

#include "app/cards/AppMessages.h"
#include "app/cards/Card.h"
#include "app/cards/CardLifecycle.h"
#include "app/cards/CardTree.h"
#include "app/cards/IdTable.h"
#include "app/cards/IndexObjects.h"
#include "app/cards/Items.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/TypeRegistry.h"
#include "app/definitions/ArcDefinition.h"
#include "app/definitions/DiagramDefinition.h"
#include "app/definitions/ImageRecord.h"
#include "app/definitions/NodeDefinition.h"
#include "app/definitions/SymbolLibrary.h"
#include "app/diagrams/DiagramObject.h"
#include "app/diagrams/ImageEvents.h"
#include "foundation/qzAttributeNames.h"
#include "foundation/qzFileCommitter.h"
#include "foundation/qzPathList.h"
#include "foundation/qzPathUtils.h"
#include "foundation/qzProlog.h"
#include "foundation/qzString.h"
#include "foundation/qzSysUtils.h"
#include "foundation/qzUtilities.h"
#include "graphics/qzCanvasDC.h"
#include "graphics/qzColour.h"
#include "graphics/qzStockObjects.h"
#include "scripthost/ScriptErrorStream.h"
#include "shapes/ArrowHead.h"
#include "shapes/CanvasObject.h"
#include "shapes/CompositeObject.h"
#include "shapes/DivisionObject.h"
#include "shapes/DrawnObject.h"
#include "shapes/LineObject.h"

#include <io.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <new>
#include <ostream>
#include <streambuf>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

// What the reading passes ask of an image, node or arc clause, found in one walk over it rather
// than one walk per name and pass: each value is the one PrologTerm::AttributeValue gives (the
// first attribute of the name; null when there is none, or when the first has no value).
struct vkLoadKeys {
    const PrologTerm *id = nullptr, *type = nullptr, *parent = nullptr, *card = nullptr, *itemId = nullptr,
                     *isJunction = nullptr, *from = nullptr, *to = nullptr, *arcs = nullptr, *images = nullptr,
                     *isSpline = nullptr;
    // Whether some element names "expansion_card" as its second term (the expansions are read only then).
    bool mayExpand = false;
    // Whether the clause is an arc image's.
    bool arcImage = false;
    // Whether the id is an integer, and its value: noted in the walk, while the clause's terms are
    // in the cache (a large file's clauses are far from it when the table of ids is made).
    bool integerId = false;
    long idValue = 0;
    // The item id as an integer (a real's whole part), -1 when there is none.
    long itemIdValue = -1;
    // As IntegerOf reads them: an arc image's ends, -1 where there is none; and the first id its
    // list of images gives a node or arc (-1 for none), found ahead of the arc's turn.
    long fromValue = -1, toValue = -1, firstImageValue = -1;
    // Whether a line's clause gives its spline (a number, as the line reads it).
    bool splineGiven = false;
    // The card as IntegerOf reads it, when it is a number: the passes that place images ask for
    // it long after the walk, when the clause is far from the cache.
    bool cardIsNumber = false;
    long cardValue = 0;

    long CardOr(long fallback) const { return cardIsNumber ? cardValue : fallback; }
    // The clause walked.
    const PrologTerm* clause = nullptr;
    // The shape made from an image clause: as its client data, where the load's passes find it
    // without loading the clause.
    mutable CanvasObject* shape = nullptr;
    // A node image's lines as the arcs attach them (ReadArcs): the id its list should name next,
    // whether any was attached, and whether one came that the list names elsewhere or not at all.
    mutable const PrologTerm* nextLine = nullptr;
    mutable bool linesMet = false, linesOutOfOrder = false;
    // The line read from an arc image clause as the file was read, while the clause was fresh in
    // memory, until an arc takes it: the clauses of a large file are far from the cache by the
    // arcs' turn, and a line's clause is the longest of all. Freed with the load if none does.
    mutable LineObject* readAhead = nullptr;

    vkLoadKeys() = default;
    explicit vkLoadKeys(const PrologTerm* clause);
};

// The keys of the image, node and arc clauses sorted, each found from its clause: a load's clauses
// point to theirs through their functor word's client data (which nothing else of a clause read
// for a load uses), where a table by address took a probe into a block of megabytes per lookup and
// new pages for the table at every load.
class vkLoadKeyTable
{
public:
    // The keys of one more clause, found as it is sorted (while its terms are fresh in memory);
    // with mark, the clause points to them.
    vkLoadKeys& Walk(PrologTerm* clause, bool mark)
    {
        if (used == blocks.size() * BlockSize)
            blocks.push_back(std::make_unique<vkLoadKeys[]>(BlockSize));
        vkLoadKeys& keys = blocks[used / BlockSize][used % BlockSize];
        used++;
        keys = vkLoadKeys(clause);
        keys.clause = clause;
        if (mark)
            if (PrologTerm* functor = clause->GetFirst())
                functor->SetClientData(&keys);
        return keys;
    }
    // The keys of a clause marked by Walk; null for any other (its keys are then walked for).
    static const vkLoadKeys* Find(const PrologTerm* clause)
    {
        const PrologTerm* functor = clause->GetFirst();
        const vkLoadKeys* keys = functor ? (const vkLoadKeys*)functor->GetClientData() : nullptr;
        return keys && keys->clause == clause ? keys : nullptr;
    }
    // The blocks a load made, kept for the next (see vkDiagramLoad).
    void SwapBlocks(vkLoadKeyTable& other)
    {
        blocks.swap(other.blocks);
        std::swap(used, other.used);
    }
    void Clear() { used = 0; }

private:
    // Made one by one as the file is read: blocks of them, never moved.
    static const size_t BlockSize = 1024;
    std::vector<std::unique_ptr<vkLoadKeys[]>> blocks;
    size_t used = 0;
};

// The image clauses of a database by integer id, by functor and id: what its HashFind answers (the
// first clause of the file with that functor and id), in one probe of a flat table instead of a walk
// through a bucket list and each clause's functor. Where the ids lie close together, as in a file
// the program wrote (each object, image and item takes the next id), the table is a row of keys by
// id: the images of the objects, met in file order, then lie one after another in it, where hashed
// ids lay all over a table of megabytes and each lookup was a miss of the cache.
class vkImageIdTable
{
public:
    // The table of the image keys given; false when no memory was left for it.
    bool Build(const std::vector<const vkLoadKeys*>& images)
    {
        if (BuildByPlace(images))
            return true;
        byPlace = false;
        if (!table.Reserve(images.size()))
            return false;
        // The slots of a large file's ids lie apart in a table of megabytes: each is loaded some
        // entries ahead of its own.
        const size_t ahead = 8;
        for (size_t i = 0; i < images.size(); i++) {
            if (i + ahead < images.size() && images[i + ahead]->integerId)
                table.Prefetch(Slot{images[i + ahead], images[i + ahead]->idValue, images[i + ahead]->arcImage});
            if (images[i]->integerId && !table.Add(Slot{images[i], images[i]->idValue, images[i]->arcImage}))
                return false;
        }
        return true;
    }
    // Starts loading the place where a search by id begins, the table built.
    void Prefetch(bool arc, long id) const
    {
        if (!byPlace)
            table.Prefetch(Slot{nullptr, id, arc});
        else if (size_t at = PlaceOf(id); at < placeCount)
            __builtin_prefetch(&places[at]);
    }
    // As database->HashFind finds it, the database's own search when the table was not built.
    PrologTerm* Find(const PrologDatabase* database, bool arc, long id) const
    {
        if (!built)
            return database->HashFind(arc ? "arc_image" : "node_image", id);
        const vkLoadKeys* keys = FindKeys(arc, id);
        return keys ? (PrologTerm*)keys->clause : nullptr;
    }
    // The keys of the clause Find finds, the table built.
    const vkLoadKeys* FindKeys(bool arc, long id) const
    {
        if (byPlace) {
            const size_t at = PlaceOf(id);
            const uintptr_t place = at < placeCount ? places[at] : 0;
            return place && (place & 1) == (arc ? 1u : 0u) ? (const vkLoadKeys*)(place & ~(uintptr_t)1) : nullptr;
        }
        const Slot* found = table.Find(Slot{nullptr, id, arc});
        return found ? found->keys : nullptr;
    }
    // The room of the row, kept from one load for the next: a large file's is a block the heap
    // hands out as fresh pages.
    void SwapRoom(vkImageIdTable& other)
    {
        places.swap(other.places);
        std::swap(placeRoom, other.placeRoom);
        placeCount = other.placeCount = 0;
        byPlace = other.byPlace = false;
    }
    bool built = false;

private:
    // The row, when the ids span at most a few places per image and no node and arc image share
    // an id; false otherwise (the row is then not used).
    bool BuildByPlace(const std::vector<const vkLoadKeys*>& images)
    {
        byPlace = false;
        long lowest = 0, highest = 0;
        bool any = false;
        for (const vkLoadKeys* keys : images)
            if (keys->integerId) {
                lowest = any ? std::min(lowest, keys->idValue) : keys->idValue;
                highest = any ? std::max(highest, keys->idValue) : keys->idValue;
                any = true;
            }
        const unsigned long long span = any ? (unsigned long long)((long long)highest - lowest) + 1 : 0;
        if (!any || span > 8 * (unsigned long long)images.size() + 64)
            return false;
        // A row too large for the memory left is no fault: the table is hashed instead.
        if (placeRoom < span) {
            places.reset(new (std::nothrow) uintptr_t[(size_t)span]);
            placeRoom = places ? (size_t)span : 0;
            if (!places)
                return false;
        }
        placeCount = (size_t)span;
        std::fill(places.get(), places.get() + placeCount, 0);
        first = lowest;
        for (const vkLoadKeys* keys : images) {
            if (!keys->integerId)
                continue;
            uintptr_t& place = places[PlaceOf(keys->idValue)];
            // The first clause of an id stays; a node and an arc image of one id need the hash.
            if (place && (place & 1) != (keys->arcImage ? 1u : 0u))
                return false;
            if (!place)
                place = (uintptr_t)keys | (keys->arcImage ? 1u : 0u);
        }
        byPlace = true;
        return true;
    }
    // The place of an id in the row; its end for an id outside it. The distance is compared before
    // it is narrowed: in a 32-bit build an id far below the row's first would wrap into it.
    size_t PlaceOf(long id) const
    {
        const long long distance = (long long)id - first;
        return distance < 0 || (unsigned long long)distance >= placeCount ? placeCount : (size_t)distance;
    }

    struct Slot {
        const vkLoadKeys* keys = nullptr;
        long id = 0;
        bool arc = false;

        bool Used() const { return keys != nullptr; }
        bool SameKey(const Slot& other) const { return id == other.id && arc == other.arc; }
        size_t Hash() const
        {
            return (size_t)((((uint64_t)(unsigned long)id << 1 | (arc ? 1u : 0u)) * 0x9E3779B97F4A7C15ull) >> 20);
        }
    };
    vkIdTable<Slot> table;
    // Each place holds the keys' address with whether they are an arc image's in its lowest bit
    // (keys lie on even addresses): a lookup reads the row alone, not the keys it finds.
    std::unique_ptr<uintptr_t[]> places;
    size_t placeCount = 0, placeRoom = 0;
    long first = 0;
    bool byPlace = false;
};

// The clauses of a diagram file by functor, in file order: each reading pass walks only its own.
struct vkDiagramClauses {
    std::vector<PrologTerm*> cards, nodes, arcs, nodeImages;
    // Node and arc images together, as the file orders them (the order of the shapes on a card).
    std::vector<PrologTerm*> images;
    vkLoadKeyTable clauseKeys;
    // The keys of arcs[i].
    std::vector<const vkLoadKeys*> arcKeys;
    // The keys of images[i].
    std::vector<const vkLoadKeys*> imageKeys;
    // Whether the clauses sorted point to their keys (those of a load, read for it alone).
    bool marking = false;
    vkImageIdTable imageIds;
    // The integer id of every clause of the file, -1 where it has none, in file order.
    std::vector<long> ids;
    // The buckets of the index by id of a database that a load reads without one (its own table
    // finds the images); 0 for a database searched by its own index.
    int buckets = 0;
    bool sorted = false;
};

namespace {

// An integer or real value as an integer; the fallback otherwise.
long IntegerOf(const PrologTerm* value, long fallback)
{
    if (!value || (value->Type() != PrologInteger && value->Type() != PrologReal))
        return fallback;
    return value->Type() == PrologInteger ? value->IntegerValue() : (long)value->RealValue();
}

}  // namespace

vkLoadKeys::vkLoadKeys(const PrologTerm* clause)
{
    struct Name {
        const char* text;
        const PrologTerm* vkLoadKeys::*value;
    };
    static const Name names[] = {{"id", &vkLoadKeys::id},         {"type", &vkLoadKeys::type},
                                 {"parent", &vkLoadKeys::parent}, {"card", &vkLoadKeys::card},
                                 {"item_id", &vkLoadKeys::itemId}, {"is_junction", &vkLoadKeys::isJunction},
                                 {"from", &vkLoadKeys::from},     {"to", &vkLoadKeys::to},
                                 {"arcs", &vkLoadKeys::arcs},     {"images", &vkLoadKeys::images},
                                 {"is_spline", &vkLoadKeys::isSpline}};
    // Known mostly by the address of the reader's shared copy and the place in the clause before:
    // a load walks some ten attributes of every clause. The last name is only looked out for.
    static const char* const texts[] = {"id",    "type", "parent", "card",   "item_id",   "is_junction",
                                        "from",  "to",   "arcs",   "images", "is_spline", "expansion_card"};
    static_assert(sizeof texts / sizeof texts[0] == sizeof names / sizeof names[0] + 1, "a text per name");
    const int expansionCard = (int)(sizeof names / sizeof names[0]);
    static qzAttributeNames finder(texts, expansionCard + 1);
    unsigned found = 0;
    int place = 0;
    for (const PrologTerm* element = clause->GetFirst(); element; element = element->GetNext()) {
        const PrologTerm* head = element->GetFirst();
        const PrologTerm* second = head ? head->GetNext() : nullptr;
        if (!second || (second->Type() != PrologWord && second->Type() != PrologString))
            continue;
        const char* text = second->StringValue();
        // An attribute as AttributeValue takes one: "=" and a word.
        if (head->Type() != PrologWord || head->value.text[0] != '=' || second->Type() != PrologWord) {
            if (text[0] == 'e' && second->GetNext() && qzSameText(text, "expansion_card"))
                mayExpand = true;
            continue;
        }
        const int i = finder.Index(text, place++);
        if (i == expansionCard)
            mayExpand = mayExpand || second->GetNext();
        else if (i != qzNameCodes::None && !(found & (1u << i))) {
            found |= 1u << i;
            this->*names[i].value = second->GetNext();
        }
    }
    integerId = id && id->Type() == PrologInteger;
    idValue = integerId ? id->IntegerValue() : 0;
    if (itemId && (itemId->Type() == PrologInteger || itemId->Type() == PrologReal))
        itemIdValue = itemId->IntegerValue();
    fromValue = IntegerOf(from, -1);
    toValue = IntegerOf(to, -1);
    splineGiven = isSpline && (isSpline->Type() == PrologInteger || isSpline->Type() == PrologReal);
    cardIsNumber = card && (card->Type() == PrologInteger || card->Type() == PrologReal);
    cardValue = IntegerOf(card, 0);
    if (const PrologTerm* first = images ? images->GetFirst() : nullptr)
        firstImageValue = first->IntegerValue();
}

// What one load keeps besides the database: the card each card id of the file stands for, and
// the clauses sorted once. The room of its lists and keys stays for the next load: those of a
// large file are blocks the heap hands out as fresh pages, and the first touch of each page cost
// more than the lists' own work.
struct vkDiagramLoad {
    std::unordered_map<long, vkDiagramCard*> cards;
    // The card id asked last and its card: the images of a file mostly lie on the card of the
    // one before. Whoever changes cards forgets it.
    long lastCardId = -1;
    vkDiagramCard* lastCard = nullptr;
    bool lastCardKnown = false;
    vkDiagramClauses clauses;
    // Whether ReadArcs noted every line at its ends' keys as it attached it (so that only the
    // node images it found out of order are sorted).
    bool linesNoted = false;
    // The earlier lines of arc image clauses that gave two: the clause names the later one, and
    // the card lists both. With any, the first line's place is checked again by a walk over every
    // node image.
    std::vector<LineObject*> displacedLines;

    vkDiagramLoad() { SwapLists(Kept()); }
    ~vkDiagramLoad()
    {
        for (const vkLoadKeys* keys : clauses.imageKeys)
            delete keys->readAhead;
        vkDiagramClauses& kept = Kept();
        SwapLists(kept);
        for (auto* list : {&kept.cards, &kept.nodes, &kept.arcs, &kept.nodeImages, &kept.images})
            list->clear();
        kept.imageKeys.clear();
        kept.arcKeys.clear();
        kept.ids.clear();
        kept.clauseKeys.Clear();
    }
    vkDiagramLoad(const vkDiagramLoad&) = delete;
    vkDiagramLoad& operator=(const vkDiagramLoad&) = delete;

private:
    // Holds only the room of the lists between loads.
    static vkDiagramClauses& Kept()
    {
        static vkDiagramClauses kept;
        return kept;
    }
    void SwapLists(vkDiagramClauses& other)
    {
        clauses.cards.swap(other.cards);
        clauses.nodes.swap(other.nodes);
        clauses.arcs.swap(other.arcs);
        clauses.nodeImages.swap(other.nodeImages);
        clauses.images.swap(other.images);
        clauses.imageKeys.swap(other.imageKeys);
        clauses.arcKeys.swap(other.arcKeys);
        clauses.ids.swap(other.ids);
        clauses.clauseKeys.SwapBlocks(other.clauseKeys);
        clauses.imageIds.SwapRoom(other.imageIds);
    }
};

namespace {

const float diagramFileVersion = 1.87f;

CanvasObject* ShapeAt(qzNode* node) { return (CanvasObject*)node->Data(); }
PrologTerm* ClauseAt(qzNode* node) { return (PrologTerm*)node->Data(); }
vkImageRecord* OwnRecordOf(CanvasObject* shape) { return (vkImageRecord*)shape->GetClientData(); }

// The next clause of the file into its functor's list, its id noted and the keys of an image,
// node or arc clause found. The keys of an image clause are answered; null for any other.
vkLoadKeys* SortClause(PrologTerm* clause, vkDiagramClauses& clauses)
{
    const char* functor = clause->Functor() ? clause->Functor() : "";
    std::vector<PrologTerm*>* list = nullptr;
    bool arcImage = false;
    if (qzSameText(functor, "node_image")) {
        clauses.nodeImages.push_back(clause);
        list = &clauses.images;
    } else if (qzSameText(functor, "arc_image")) {
        list = &clauses.images;
        arcImage = true;
    } else if (qzSameText(functor, "node"))
        list = &clauses.nodes;
    else if (qzSameText(functor, "arc"))
        list = &clauses.arcs;
    else if (qzSameText(functor, "card"))
        clauses.cards.push_back(clause);
    if (!list) {
        clauses.ids.push_back(IntegerOf(clause->AttributeValue("id"), -1));
        return nullptr;
    }
    list->push_back(clause);
    vkLoadKeys& keys = clauses.clauseKeys.Walk(clause, clauses.marking);
    keys.arcImage = arcImage;
    if (list == &clauses.images)
        clauses.imageKeys.push_back(&keys);
    else if (list == &clauses.arcs)
        clauses.arcKeys.push_back(&keys);
    clauses.ids.push_back(IntegerOf(keys.id, -1));
    return list == &clauses.images ? &keys : nullptr;
}

// The tables of the clauses sorted.
void FinishSort(PrologDatabase* database, vkDiagramClauses& clauses)
{
    // The table answers as HashFind of a database indexed by integer id: a database read by the
    // load without an index, or one indexed so. Should it fail, the database is indexed after all.
    const char* hashed = database->GetHashAttribute();
    bool built = (clauses.buckets > 0 || (database->GetHashTable() && hashed && qzSameText(hashed, "id"))) &&
                 clauses.imageIds.Build(clauses.imageKeys);
    clauses.imageIds.built = built;
    if (!built && clauses.buckets > 0) {
        database->Index(PrologHashInteger, "id", clauses.buckets);
        clauses.buckets = 0;
    }
    clauses.sorted = true;
}

// The clauses by functor, one walk over the database.
void SortClauses(PrologDatabase* database, vkDiagramClauses& clauses)
{
    for (qzNode* node = database->First(); node; node = node->Next())
        SortClause((PrologTerm*)node->Data(), clauses);
    FinishSort(database, clauses);
}

// The sorted clauses of the load under way, or of the database sorted into the spare.
const vkDiagramClauses& ClausesOf(PrologDatabase* database, vkDiagramLoad* load, vkDiagramClauses& spare)
{
    if (load && load->clauses.sorted)
        return load->clauses;
    SortClauses(database, spare);
    return spare;
}

long IntegerOf(const PrologTerm* clause, const char* key, long fallback)
{
    return IntegerOf(clause->AttributeValue(key), fallback);
}

// The keys of an image clause: those the load under way found, else walked for into the spare.
const vkLoadKeys& KeysOf(const PrologTerm* clause, vkDiagramLoad* load, vkLoadKeys& spare)
{
    const vkLoadKeys* keys = load && load->clauses.marking ? vkLoadKeyTable::Find(clause) : nullptr;
    if (keys)
        return *keys;
    spare = vkLoadKeys(clause);
    spare.clause = clause;
    return spare;
}

// Finds image clauses by id for a reading pass: through the keys alone (and the shape made from
// each) where the load's own table holds them, else through the database and each clause.
struct vkImageFinder {
    PrologDatabase* database;
    const vkImageIdTable& images;
    vkDiagramLoad* load;
    bool direct;

    vkImageFinder(PrologDatabase* database, const vkDiagramClauses& clauses, vkDiagramLoad* load)
        : database(database), images(clauses.imageIds), load(load),
          direct(load && load->clauses.marking && &clauses == &load->clauses && clauses.imageIds.built)
    {
    }
    // The keys of the image; null when there is none.
    const vkLoadKeys* Find(bool arc, long id, vkLoadKeys& spare) const
    {
        if (direct)
            return images.FindKeys(arc, id);
        PrologTerm* found = images.Find(database, arc, id);
        return found ? &KeysOf(found, load, spare) : nullptr;
    }
    CanvasObject* ShapeOf(const vkLoadKeys* keys) const
    {
        return !keys ? nullptr : direct ? keys->shape : (CanvasObject*)keys->clause->GetClientData();
    }
};

// A line with the id attached at a node image: true when the image's list names it next (and it
// is an integer there, as the check of its ends asks); otherwise the image's lines are out of order.
bool MeetLine(const vkLoadKeys& keys, long id)
{
    if (!keys.linesMet) {
        keys.linesMet = true;
        keys.nextLine = keys.arcs ? keys.arcs->GetFirst() : nullptr;
    }
    const PrologTerm* next = keys.nextLine;
    if (keys.linesOutOfOrder || !next || next->IntegerValue() != id) {
        keys.linesOutOfOrder = true;
        return false;
    }
    keys.nextLine = next->GetNext();
    return next->Type() == PrologInteger;
}

// Loads ahead what the next node or arc object of a load will wait on: the slots of the index
// where it, its first image and that image's item are entered (the ids of a large file lie apart
// in a table of megabytes), and for an arc its line's image clause and line. The item an image is
// read with is mostly a new one, of the next new id, entered under it: that slot too. The keys
// are those of the load's own tables.
void PrefetchObjectEntries(const PrologTerm* clause, const vkImageIdTable& images, bool arc, long cardId)
{
    const vkLoadKeys* keys = vkLoadKeyTable::Find(clause);
    if (!keys)
        return;
    PrefetchIndexObject((int32_t)cardId, (int32_t)(qzGetCurrentId() + 1));
    if (keys->integerId)
        PrefetchIndexObject((int32_t)cardId, (int32_t)keys->idValue);
    const vkLoadKeys* image = keys->firstImageValue >= 0 ? images.FindKeys(arc, keys->firstImageValue) : nullptr;
    if (!image)
        return;
    if (image->integerId)
        PrefetchIndexObject((int32_t)cardId, (int32_t)image->idValue);
    if (image->itemIdValue >= 0)
        PrefetchIndexObject((int32_t)cardId, (int32_t)image->itemIdValue);
    // A line read ahead needs of its clause only the head, which takes the line as client data;
    // the line itself was made long before, and the arc sets and reads it all over.
    if (arc && image->readAhead) {
        __builtin_prefetch(image->clause, 1);
        for (size_t offset = 0; offset < sizeof(LineObject); offset += 64)
            __builtin_prefetch((const char*)image->readAhead + offset, 1);
    } else if (arc)
        CanvasObject::PrefetchClause(image->clause);
}

// Loads ahead what attaching the first line of the arcs to come waits on, in steps an arc apart,
// each reading what the step before loaded: the slot of the line's image in the table of ids, the
// slots of its two ends, their keys, their shapes, and the shapes' records and lists. The ends of
// a large file's arcs lie anywhere among its node images, and each of those was a miss of the
// cache at the arc's turn; an arc takes far longer than a load from memory, so one arc between
// two steps is enough. Only for a load whose keys its own tables hold.
class vkArcEndsAhead
{
public:
    explicit vkArcEndsAhead(const vkDiagramClauses& clauses) : keys(clauses.arcKeys), images(clauses.imageIds) {}

    // At arc at, before its turn: each step for the arc as far ahead as that step lies.
    void Step(size_t at)
    {
        if (at + 8 < keys.size())
            __builtin_prefetch(&keys[at + 8]->firstImageValue);
        if (at + 6 < keys.size() && keys[at + 6]->firstImageValue >= 0)
            images.Prefetch(true, keys[at + 6]->firstImageValue);
        if (at + 5 < keys.size()) {
            Ahead& next = ring[(at + 5) % RingSize];
            next = Ahead();
            next.image = keys[at + 5]->firstImageValue >= 0 ? images.FindKeys(true, keys[at + 5]->firstImageValue)
                                                            : nullptr;
            if (next.image)
                for (long end : {next.image->fromValue, next.image->toValue})
                    images.Prefetch(false, end);
        }
        if (at + 4 < keys.size()) {
            Ahead& next = ring[(at + 4) % RingSize];
            for (int side = 0; next.image && side < 2; side++) {
                const vkLoadKeys* end =
                    images.FindKeys(false, side == 0 ? next.image->fromValue : next.image->toValue);
                next.ends[side] = end;
                if (end)
                    for (size_t offset = 0; offset < sizeof(vkLoadKeys); offset += 64)
                        __builtin_prefetch((const char*)end + offset);
            }
        }
        if (at + 3 < keys.size())
            for (const vkLoadKeys* end : ring[(at + 3) % RingSize].ends)
                if (end) {
                    if (end->shape)
                        end->shape->PrefetchListHeadFields();
                    if (end->arcs)
                        __builtin_prefetch(end->arcs);
                }
        if (at + 2 < keys.size())
            for (const vkLoadKeys* end : ring[(at + 2) % RingSize].ends)
                if (end) {
                    if (CanvasObject* shape = end->shape) {
                        if (void* record = shape->GetClientData())
                            __builtin_prefetch(record);
                        if (qzNode* last = shape->GetLines().Last())
                            __builtin_prefetch(last);
                    }
                    // The line the node's list names next (see MeetLine).
                    const PrologTerm* named =
                        end->linesMet ? end->nextLine : end->arcs ? end->arcs->GetFirst() : nullptr;
                    if (named)
                        __builtin_prefetch(named);
                }
        if (at + 1 < keys.size())
            for (const vkLoadKeys* end : ring[(at + 1) % RingSize].ends)
                if (end && end->shape)
                    if (auto* record = (vkImageRecord*)end->shape->GetClientData())
                        if (record->object)
                            record->object->PrefetchFields();
    }

private:
    struct Ahead {
        const vkLoadKeys* image = nullptr;
        const vkLoadKeys* ends[2] = {nullptr, nullptr};
    };
    static const size_t RingSize = 8;
    const std::vector<const vkLoadKeys*>& keys;
    const vkImageIdTable& images;
    Ahead ring[RingSize];
};

// The text of a word or string value; null otherwise.
const char* TextOf(const PrologTerm* value)
{
    if (!value || (value->Type() != PrologWord && value->Type() != PrologString))
        return nullptr;
    return value->StringValue();
}

const char* TextOf(const PrologTerm* clause, const char* key) { return TextOf(clause->AttributeValue(key)); }

// Both forms of the two flags: true exactly for the text "true", as word or string.
void ReadFlag(const PrologTerm* clause, const char* key, int& flag)
{
    if (!clause->AttributeValue(key))
        return;
    const char* text = TextOf(clause, key);
    flag = text && strcmp(text, "true") == 0 ? 1 : 0;
}

void ReadReal(const PrologTerm* clause, const char* key, float& value)
{
    const PrologTerm* term = clause->AttributeValue(key);
    if (term && (term->Type() == PrologReal || term->Type() == PrologInteger))
        value = term->Type() == PrologReal ? term->RealValue() : (float)term->IntegerValue();
}

// A damaged file may give a line no points: its ends then start at the origin instead of whatever
// the stack held.
void EndsFromPoints(LineObject* line)
{
    float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
    line->GetEnds(&x1, &y1, &x2, &y2);
    line->SetEnds(x1, y1, x2, y2);
}

// Whether the list holds the id.
bool ListsId(const PrologTerm* list, long id)
{
    for (const PrologTerm* term = list ? list->GetFirst() : nullptr; term; term = term->GetNext())
        if (term->Type() == PrologInteger && term->IntegerValue() == id)
            return true;
    return false;
}

// Every value of the key, in clause order (an attribute may occur more than once).
std::vector<const PrologTerm*> ValuesOf(const PrologTerm* clause, const char* key)
{
    std::vector<const PrologTerm*> values;
    const PrologTerm* first = clause->GetFirst();
    for (const PrologTerm* element = first ? first->GetNext() : nullptr; element; element = element->GetNext()) {
        const PrologTerm* name = element->Nth(1);
        const PrologTerm* value = element->Nth(2);
        if (name && value && (name->Type() == PrologWord || name->Type() == PrologString) &&
            strcmp(name->StringValue(), key) == 0)
            values.push_back(value);
    }
    return values;
}

// A stream into a file open in binary mode, through a buffer of its own: a save hands it a
// batch of clauses at a time, and a call into the C library for each would cost more than the
// text. Unless the text comes with CR LF line ends already (a save's writer makes them), each
// line end goes out as CR LF, as the C library's text mode writes it: done here, as the bytes
// are copied anyway, it costs a fraction of text mode's own conversion. The text is copied eight
// bytes at a time where they hold no line end: lines are short, and a search and a copy call per
// line cost more than the bytes.
class FileStreamBuffer : public std::streambuf
{
public:
    FileStreamBuffer(FILE* file, bool crLfMade, qzFileCommitter* committer = nullptr)
        : file(file), handle((void*)_get_osfhandle(_fileno(file))), crLfMade(crLfMade), committer(committer)
    {
        setp(buffer, buffer + sizeof buffer);
    }

protected:
    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return Drain() ? traits_type::not_eof(c) : traits_type::eof();
        char ch = traits_type::to_char_type(c);
        return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
    }
    std::streamsize xsputn(const char* text, std::streamsize count) override
    {
        const char* run = text;
        const char* end = text + count;
        while (crLfMade && run < end) {
            if (pptr() == epptr() && !Drain())
                return run - text;
            size_t length = std::min((size_t)(end - run), (size_t)(epptr() - pptr()));
            memcpy(pptr(), run, length);
            pbump((int)length);
            run += length;
        }
        while (run < end) {
            // Room for a word with every byte a line end.
            if (epptr() - pptr() < 16 && !Drain())
                return run - text;
            char* out = pptr();
            char* const outEnd = epptr();
            while (end - run >= 8 && outEnd - out >= 16) {
                uint64_t word;
                memcpy(&word, run, 8);
                uint64_t x = word ^ 0x0A0A0A0A0A0A0A0Aull;
                if (((x - 0x0101010101010101ull) & ~x & 0x8080808080808080ull) == 0) {
                    memcpy(out, &word, 8);
                    out += 8;
                } else {
                    for (int i = 0; i < 8; i++) {
                        if (run[i] == '\n')
                            *out++ = '\r';
                        *out++ = run[i];
                    }
                }
                run += 8;
            }
            for (; run < end && outEnd - out >= 2; run++) {
                if (*run == '\n')
                    *out++ = '\r';
                *out++ = *run;
            }
            pbump((int)(out - pptr()));
        }
        return count;
    }
    int sync() override { return Drain() ? 0 : -1; }

private:
    // Writes out what the buffer holds; false when the file took less.
    bool Drain()
    {
        size_t held = (size_t)(pptr() - pbase());
        setp(buffer, buffer + sizeof buffer);
        if (held == 0)
            return true;
        if (fwrite(buffer, 1, held, file) != held)
            return false;
        if (committer)
            committer->Written(handle, (long)held);
        return true;
    }

    FILE* file;
    void* handle;
    bool crLfMade;
    qzFileCommitter* committer;
    char buffer[1 << 16];
};

// Writes the text the writer makes through a replacement beside the target; the old file is kept
// as "<target>.bak" when asked. Its line ends go out as CR LF (crLfMade: the writer makes them so
// itself). Every write, the flush and the close are checked; the target changes only when all
// went well.
bool WriteReplacing(const std::string& target, const std::function<void(std::ostream&)>& writer, bool keepBackup,
                    bool crLfMade)
{
    char temporary[MAX_PATH] = "";
    FILE* out = qzOpenReplacement(target.c_str(), temporary, FALSE);
    if (!out)
        return false;
    setvbuf(out, nullptr, _IOFBF, 1 << 16);
    bool written;
    {
        qzFileCommitter committer(qzFILE_COMMIT_STEP);
        FileStreamBuffer buffer(out, crLfMade, &committer);
        std::ostream stream(&buffer);
        writer(stream);
        stream.flush();
        written = committer.Wait() && (bool)stream;
    }
    return qzCommitReplacement(out, temporary, target.c_str(), written,
                               keepBackup ? (target + ".bak").c_str() : nullptr) != FALSE;
}

std::string WindowsPath(const char* file)
{
    std::string path = file;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

// A diagram file is looked up by id a few times per clause: the hash gets about eight buckets
// per clause (one per 64 bytes of file, a clause taking some 500), so that lookups stay short
// however large the file. Counted from the clauses read: asking the system for the file's size
// cost as much as loading a hundred of its nodes.
int BucketsFor(const PrologDatabase* database)
{
    long buckets = (long)database->Number() * 8;
    if (buckets < 500)
        buckets = 500;
    if (buckets > 1000003)
        buckets = 1000003;
    return (int)buckets;
}

void MarkPlaced(vkAddressSet& placed, CanvasObject* shape)
{
    placed.Insert(shape);
    for (qzNode* node = shape->GetChildren().First(); node; node = node->Next())
        MarkPlaced(placed, ShapeAt(node));
}

// A shape of the file that no card took (its object's type is unknown): it goes with its parts,
// out of the object table. A part that a card took (a node held in a region of a container whose
// type is unknown) stays on that card, on its own.
void DropUnplaced(CanvasObject* shape, long cardId, const vkAddressSet& placed)
{
    while (qzNode* node = shape->GetChildren().First()) {
        CanvasObject* child = ShapeAt(node);
        shape->GetChildren().DeleteNode(node);
        child->SetParent(nullptr);
        if (!placed.Has(child))
            DropUnplaced(child, cardId, placed);
    }
    // Entered under the card its clause named, or the root: neither entry may outlive it, nor
    // may its object (a region's, whose container no card took) still list it.
    vkImageRecord* record = GetImageRecord(shape);
    if (record && record->card)
        RemoveIndexObjectOf((int32_t)record->card->GetId(), (int32_t)shape->GetId(), shape);
    RemoveIndexObjectOf((int32_t)cardId, (int32_t)shape->GetId(), shape);
    if (record && record->object) {
        record->object->ForgetImage(shape);
        record->object = nullptr;
    }
    delete shape;
}

bool IsContainerRegionType(const char* type) { return type && strcmp(type, ContainerRegionName) == 0; }

// A node's image that a damaged file put among another image's parts (not in a region of it)
// leaves that image and becomes a top shape, movable again. Divisions stay with their composite.
// True when it was taken out.
bool TakeOutOfParent(CanvasObject* shape)
{
    CanvasObject* parent = shape->GetParent();
    if (!parent || parent->IsKindOf(QZ_CLASSINFO(DivisionObject)) || shape->IsKindOf(QZ_CLASSINFO(DivisionObject)))
        return false;
    parent->GetChildren().DeleteObject(shape);
    shape->SetParent(nullptr);
    shape->SetDraggable(TRUE);
    return true;
}

// Hands each element of a list on in order, the next two loaded early: two ahead its fields
// (PrefetchFields), one ahead, once those are in, the heads of its lists (PrefetchListHeads), and
// the list's node three ahead. The elements lie apart in memory, and a clause takes far longer to
// write than a load, so that the loads meet no wait.
template <class T, class Each> void WalkPrefetching(const qzList* list, Each each)
{
    qzNode* node = list ? list->First() : nullptr;
    if (qzNode* next = node ? node->Next() : nullptr)
        ((T*)next->Data())->PrefetchFields();
    for (; node; node = node->Next()) {
        if (qzNode* next = node->Next()) {
            ((T*)next->Data())->PrefetchListHeads();
            if (qzNode* after = next->Next()) {
                ((T*)after->Data())->PrefetchFields();
                __builtin_prefetch(after->Next());
            }
        }
        each((T*)node->Data());
    }
}

}  // namespace

CanvasObject* CreateImageByKind(const char* kindName)
{
    // Lines are made by their arc objects only.
    if (!kindName || strcmp(kindName, "line") == 0) {
        ReportError(qzString("Don't know how to create a %s", kindName ? kindName : ""));
        return nullptr;
    }
    return vkSymbolLibrary::CreateShape(kindName);
}

// ---- Writing ----

// Each card's expansion cards, with the items they hang from, in the order of its items and their
// links: found by walking all the card's items, once for a card.
struct vkCardExpansions {
    const std::vector<std::pair<vkItem*, vkDiagramCard*>>& Of(vkDiagramCard* card)
    {
        auto placed = found.try_emplace(card);
        if (placed.second)
            ForEachExpansion(card, [&placed](vkItem* item, vkDiagramCard* child) {
                placed.first->second.push_back({item, child});
                return false;
            });
        return placed.first->second;
    }
    std::unordered_map<vkDiagramCard*, std::vector<std::pair<vkItem*, vkDiagramCard*>>> found;
};

void vkDiagramCard::WriteDiagramClauses(PrologClauseWriter& out)
{
    qzBeginBusyCursor();
    DeselectAll();
    // Every shape's pen and brush colours are named; the colour database changes in no save.
    qzColourNamesKept colourNames;
    // Each card's items are walked for its expansions once, for the card clauses and the images.
    vkCardExpansions expansions;
    out.Begin("diagram");
    out.AddAttributeValueString("type", definition && definition->GetName() ? definition->GetName() : diagramTypeName);
    out.AddAttributeValue("morva_version", diagramFileVersion);
    out.End();
    WriteCardClauses(out, this, 0, expansions);
    for (qzList* objects : {&nodeObjects, &arcObjects})
        WalkPrefetching<vkDiagramObject>(objects, [&out](vkDiagramObject* object) {
            if (object->GetImages().Number() > 0)
                object->WriteClause(out);
        });
    WriteImageClauses(out, expansions);
    qzEndBusyCursor();
}

PrologDatabase* vkDiagramCard::WriteDiagram()
{
    PrologDatabase* database = new PrologDatabase;
    PrologTermWriter writer(database);
    WriteDiagramClauses(writer);
    return database;
}

void vkDiagramCard::WriteCardClauses(PrologClauseWriter& out, vkDiagramCard* parent, int special,
                                     vkCardExpansions& expansions)
{
    // Parents before children, depth first; a damaged index whose links go round is written once.
    std::unordered_set<vkDiagramCard*> written{this};
    std::vector<std::pair<vkDiagramCard*, std::pair<vkDiagramCard*, int>>> pending{{this, {parent, special}}};
    while (!pending.empty()) {
        vkDiagramCard* card = pending.back().first;
        vkDiagramCard* cardParent = pending.back().second.first;
        int cardSpecial = pending.back().second.second;
        pending.pop_back();
        out.Begin("card");
        out.AddAttributeValue("id", card->GetId());
        out.AddAttributeValue("parent", cardParent ? cardParent->GetId() : card->GetId());
        if (cardSpecial)
            out.AddAttributeValueWord("special", "true");
        card->WriteSettings(out);
        out.End();
        std::vector<std::pair<vkDiagramCard*, std::pair<vkDiagramCard*, int>>> children;
        for (const auto& [item, child] : expansions.Of(card))
            if (written.insert(child).second)
                children.push_back({child, {card, item == card->GetSpecialItem() ? 1 : 0}});
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
}

void vkDiagramCard::WriteSettings(PrologClauseWriter& clause)
{
    clause.AddAttributeValueString("title", title ? title : "");
    clause.AddAttributeValue("scale", scale);
    clause.AddAttributeValueWord("label_arcs_with_abbreviation", labelArcsWithAbbreviation ? "true" : "false");
    if (printFile && *printFile)
        clause.AddAttributeValueString("print_file", printFile);
    clause.AddAttributeValueString("snap_to_grid", snapToGrid ? "true" : "false");
    clause.AddAttributeValue("print_width", printWidth);
    clause.AddAttributeValue("print_height", printHeight);
    clause.AddAttributeValue("grid_spacing", gridSpacing);
    clause.AddAttributeValue("layout_spacing_x", layoutSpacingX);
    clause.AddAttributeValue("layout_spacing_y", layoutSpacingY);
    clause.AddAttributeValue("layout_margin_left", layoutMarginLeft);
    clause.AddAttributeValue("layout_margin_top", layoutMarginTop);
    clause.AddAttributeValue("layout_width", layoutWidth);
    clause.AddAttributeValue("layout_height", layoutHeight);
    clause.AddAttributeValue("show_palette", (long)showPalette);
}

void vkDiagramCard::ReadSettings(PrologTerm* clause)
{
    if (const char* text = TextOf(clause, "title"))
        SetTitle(std::string(text).c_str());
    ReadFlag(clause, "label_arcs_with_abbreviation", labelArcsWithAbbreviation);
    ReadFlag(clause, "snap_to_grid", snapToGrid);
    ReadReal(clause, "scale", scale);
    // A zero scale would divide by zero when drawing, a zero grid when snapping.
    if (scale < 0.01f)
        scale = 1.0f;
    if (const char* text = TextOf(clause, "print_file")) {
        delete[] printFile;
        printFile = qzCopyString(text);
        printFileFromFile = 1;
    }
    ReadReal(clause, "print_width", printWidth);
    ReadReal(clause, "print_height", printHeight);
    ReadReal(clause, "grid_spacing", gridSpacing);
    if (!(gridSpacing > 0.0f))
        gridSpacing = 5.0f;
    ReadReal(clause, "layout_spacing_x", layoutSpacingX);
    ReadReal(clause, "layout_spacing_y", layoutSpacingY);
    ReadReal(clause, "layout_margin_left", layoutMarginLeft);
    ReadReal(clause, "layout_margin_top", layoutMarginTop);
    ReadReal(clause, "layout_width", layoutWidth);
    ReadReal(clause, "layout_height", layoutHeight);
    showPalette = (int)IntegerOf(clause, "show_palette", showPalette);
    if (vkDiagramCanvas* canvas = GetDiagramCanvas()) {
        if (qzCanvasDC* context = canvas->GetDC())
            context->SetUserScale(scale, scale);
        canvas->SetSnapToGrid(snapToGrid);
        canvas->SetGridSpacing(gridSpacing);
    }
}

void vkDiagramCard::WriteImageClauses(PrologClauseWriter& out, vkCardExpansions& expansions)
{
    std::unordered_set<vkDiagramCard*> written;
    std::vector<vkDiagramCard*> pending{this};
    while (!pending.empty()) {
        vkDiagramCard* card = pending.back();
        pending.pop_back();
        if (!written.insert(card).second)
            continue;
        WalkPrefetching<CanvasObject>(card->GetShapes(), [card, &out](CanvasObject* shape) {
            if (shape->GetClientData() && !shape->GetParent())
                card->WriteImageClause(shape, out);
        });
        const auto& children = expansions.Of(card);
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            pending.push_back(child->second);
    }
}

void vkDiagramCard::WriteImageClause(CanvasObject* shape, PrologClauseWriter& out)
{
    out.Begin(shape->GetFunctor());
    shape->WritePrologAttributes(&out);
    vkImageRecord* governing = GetImageRecord(shape);
    vkImageRecord* own = OwnRecordOf(shape);
    if (governing && governing->card)
        out.AddAttributeValue("card", governing->card->GetId());
    if (own && own->kind == vkIMAGE_JUNCTION)
        out.AddAttributeValue("is_junction", 1L);
    if (own && own->kind == vkIMAGE_ARC && !own->object)
        out.AddAttributeValue("is_stem", 1L);
    qzList* links = own && own->item ? own->item->GetLinks() : nullptr;
    for (qzNode* node = links ? links->First() : nullptr; node; node = node->Next()) {
        vkLink* link = (vkLink*)node->Data();
        vkItem* to = link->GetToItem();
        if (to && to != own->item && to->card && link->HasKind("Expansion"))
            out.AddAttributeValue("expansion_card", to->card->GetId());
    }
    out.End();
    for (qzNode* node = shape->GetChildren().First(); node; node = node->Next())
        WriteImageClause(ShapeAt(node), out);
}

int vkDiagramCard::SaveDiagram(const char* file)
{
    lastSaveVetoed = 0;
    if (!file || !*file)
        return 0;
    // Taken before the handler runs: the name asked for is often the card's own, which a handler
    // renaming the card frees.
    std::string target = WindowsPath(file);
    // Held while its handler runs: a handler deleting the card would free it under this save.
    vkCardBusy hold(this, &vkCard::held);
    if (DiagramEventVetoed(this, "SaveDiagram", "%ld", id)) {
        lastSaveVetoed = 1;
        return 0;
    }
    hold.Release();
    qzBeginBusyCursor();
    // A temporary file beside the target: the old file and its backup change only once every
    // byte of the new one is on disk. Each clause is written and freed as soon as it is made.
    bool ok = WriteReplacing(
        target,
        [this](std::ostream& stream) {
            PrologTextWriter writer(stream, true);
            WriteDiagramClauses(writer);
            writer.Flush();
        },
        true, true);
    qzEndBusyCursor();
    if (!ok) {
        ReportError(("Could not write diagram file " + target).c_str(), DialogParent());
        return 0;
    }
    modified = 0;
    return 1;
}

int vkDiagramCard::ExportLisp(const char* file)
{
    if (!file || !*file)
        return 0;
    std::string target = WindowsPath(file);
    PrologDatabase* database = WriteDiagram();
    bool ok = WriteReplacing(target, [database](std::ostream& stream) { database->WriteLisp(stream); }, false, false);
    delete database;
    if (!ok) {
        ReportError(("Could not write file " + target).c_str(), DialogParent());
        return 0;
    }
    return 1;
}

// ---- Loading ----

namespace {

// Each clause is sorted as it is read, while its terms are fresh in memory, and kept. In a file
// whose first clause is the header of the card's diagram type, the line of each arc image clause
// is read from it then too (see vkLoadKeys::readAhead); its arc's image styles it once the arc is
// made. The lines of a file that is not loaded after all go with the load.
struct vkSortingRead {
    PrologDatabase* database;
    vkDiagramClauses* clauses;
    const char* diagramType;
    bool first = true;
    bool readingLines = false;

    static void Take(void* context, PrologTerm* clause)
    {
        vkSortingRead* read = (vkSortingRead*)context;
        read->database->Keep(clause);
        vkLoadKeys* image = SortClause(clause, *read->clauses);
        if (read->first) {
            read->first = false;
            const char* type = clause->IsFunctor("diagram") ? TextOf(clause, "type") : nullptr;
            read->readingLines = type && read->diagramType && strcmp(type, read->diagramType) == 0;
        }
        if (image && image->arcImage && read->readingLines) {
            LineObject* line = vkSymbolLibrary::CreateLineToRead();
            CanvasObject::FreshClauses fresh;
            line->ReadPrologAttributes(clause);
            EndsFromPoints(line);
            image->readAhead = line;
        }
    }
};

}  // namespace

PrologDatabase* vkDiagramCard::ReadDiagramFile(vkDiagramLoad& load)
{
    if (!definition || !fileName)
        return nullptr;
    const char* found = SearchPath.FindAbsoluteValidPath(fileName);
    if (!found) {
        ReportError("Diagram file not found!", DialogParent());
        return nullptr;
    }
    std::string path = found;
    // Read without an index: the load finds its clauses through its own tables, and the
    // database is indexed only for the shapes that search it. The load only reads its clauses and
    // keeps every one to the end, so its terms go back in one sweep when it is deleted.
    PrologDatabase* database = new PrologDatabase();
    database->UseArena();
    load.clauses.marking = true;
    vkSortingRead sorting{database, &load.clauses, diagramTypeName};
    database->SetClauseSink(vkSortingRead::Take, &sorting);
    Bool read = database->Read(path.c_str());
    database->SetClauseSink(nullptr, nullptr);
    load.clauses.buckets = BucketsFor(database);
    if (!read) {
        delete database;
        ReportError(qzString("Diagram file %s is corrupt!", path.c_str()), DialogParent());
        return nullptr;
    }
    SetFilename(path.c_str());
    PrologTerm* header = nullptr;
    for (qzNode* node = database->First(); node && !header; node = node->Next())
        if (ClauseAt(node)->IsFunctor("diagram"))
            header = ClauseAt(node);
    if (!header) {
        delete database;
        ReportError("No diagram type!", DialogParent());
        return nullptr;
    }
    const char* type = TextOf(header, "type");
    if (!type || strcmp(type, diagramTypeName) != 0) {
        delete database;
        ReportError((path + " has the wrong diagram type for this card.").c_str(), DialogParent());
        return nullptr;
    }
    FinishSort(database, load.clauses);
    return database;
}

bool vkDiagramCard::ReadingOrSay(const char* function)
{
    vkDiagramCard* root = FindRootCard();
    if (!loading && !(root && root->loading))
        return false;
    // A line, not a box: a box would let yet more scripts in.
    scriptErrorStream << qzString("Error in %s: the diagram of card %ld is being read; try again once it is done\n",
                                  function, id)
                             .Chars();
    return true;
}

int vkDiagramCard::LoadDiagram()
{
    // A second reading into the same hierarchy, from a script run while the first waits.
    if (ReadingOrSay("LoadDiagram"))
        return 0;
    vkDiagramLoad load;
    PrologDatabase* database = ReadDiagramFile(load);
    if (!database)
        return 0;
    LoadDiagramFrom(database, load);
    return 1;
}

int vkDiagramCard::ReplaceDiagram()
{
    if (ReadingOrSay("ReplaceDiagram"))
        return 0;
    // The new file is read and checked before anything of the old diagram goes.
    vkDiagramLoad load;
    PrologDatabase* database = ReadDiagramFile(load);
    if (!database)
        return 0;
    {
        // The deletions' handlers run scripts: the card is busy until the old diagram is gone.
        vkCardBusy busy(this);
        DeleteExpansionCards();
        DeleteAllImages();
    }
    LoadDiagramFrom(database, load);
    return 1;
}

int vkDiagramCard::ReadDiagramNamed(const char* file, bool replace)
{
    // A card being deleted or saved, or whose images a handler hears of, keeps its diagram: read
    // into a card being deleted, the file's expansion cards would be deleted in turn, each
    // deletion's handler reading the file again.
    if (CardHeldOrSay("ReadDiagramNamed", this))
        return 0;
    bool hadName = fileName != nullptr;
    std::string previous = hadName ? fileName : "";
    SetFilename(file);
    int loaded = replace ? ReplaceDiagram() : LoadDiagram();
    // Nothing of the file was read, so no handler ran: the card is still there.
    if (!loaded)
        SetFilename(hadName ? previous.c_str() : nullptr);
    return loaded;
}

void vkDiagramCard::LoadDiagramFrom(PrologDatabase* database, vkDiagramLoad& load)
{
    qzBeginBusyCursor(StockWaitCursor);
    vkDiagramCanvas* shownOn = GetDiagramCanvas();
    qzCursor* previousCursor = shownOn ? shownOn->GetCursor() : nullptr;
    if (shownOn && StockWaitCursor)
        shownOn->SetCursor(StockWaitCursor);
    PrologTerm* header = nullptr;
    for (qzNode* node = database->First(); node && !header; node = node->Next())
        if (ClauseAt(node)->IsFunctor("diagram"))
            header = ClauseAt(node);
    if (header) {
        ReadReal(header, "morva_version", fileVersion);
        if (const char* type = TextOf(header, "type"))
            SetDiagramType(std::string(type).c_str());
    }
    // Every id of the file is registered by the first pass.
    loading = &load;
    // A report box of the reading passes lets scripts and peers run: they find the card busy.
    vkCardBusy busy(this);
    ReadCardClauses(database);
    ReadNodes(database);
    ReadArcs(database);
    ReadCompositeConstraints(database);
    ReadNodeArcOrder(database);
    AddLoadedImages(database);
    RemoveOrphanItems();
    loading = nullptr;
    busy.Release();
    // The map would hold cards that may be deleted later.
    cardIdMap.Clear();

    if (vkDiagramCanvas* canvas = GetDiagramCanvas()) {
        for (qzNode* node = canvas->GetShapeList()->First(); node; node = node->Next())
            ShapeAt(node)->Show(TRUE);
        Redraw();
    }
    if (shownOn && StockWaitCursor)
        shownOn->SetCursor(previousCursor);
    delete database;
    RedrawCardTree();
    RaiseDiagramNotice(this, "LoadDiagram", "%ld", id);
    qzEndBusyCursor();
}

namespace {

// The card a file's card id stands for during a load.
vkDiagramCard* LoadedCard(vkDiagramCard* root, vkDiagramLoad* load, long fileId)
{
    if (!load)
        return root->FindCardById(fileId);
    if (load->lastCardKnown && load->lastCardId == fileId)
        return load->lastCard;
    auto found = load->cards.find(fileId);
    vkDiagramCard* card = found != load->cards.end() ? found->second : root->FindCardById(fileId);
    if (found == load->cards.end())
        load->cards[fileId] = card;
    load->lastCardId = fileId;
    load->lastCard = card;
    load->lastCardKnown = true;
    return card;
}

}  // namespace

void vkDiagramCard::ReadCardClauses(PrologDatabase* database)
{
    cardIdMap.Clear();
    qzList before;
    GetExpansionCards(&before, 1);
    vkDiagramClauses spare;
    const vkDiagramClauses& clauses = ClausesOf(database, loading, spare);
    // Whether the special item shares an id with an item or image of the file.
    const long specialId = specialItem ? specialItem->GetId() : -1;
    bool specialIdTaken = false;
    for (long clauseId : clauses.ids) {
        if (clauseId >= 0) {
            qzRegisterId(clauseId);
            specialIdTaken = specialIdTaken || clauseId == specialId;
        }
    }
    // The load's own keys where it has them: each clause would be loaded again for its keys.
    const bool byKeys = clauses.imageKeys.size() == clauses.images.size();
    vkLoadKeys spareKeys;
    for (size_t at = 0; at < clauses.images.size(); at++) {
        long itemId = (byKeys ? *clauses.imageKeys[at] : KeysOf(clauses.images[at], loading, spareKeys)).itemIdValue;
        if (itemId >= 0) {
            qzRegisterId(itemId);
            specialIdTaken = specialIdTaken || itemId == specialId;
        }
    }

    std::unordered_set<vkDiagramCard*> matched;
    for (PrologTerm* clause : clauses.cards) {
        long cardId = IntegerOf(clause, "id", -1);
        long parentId = IntegerOf(clause, "parent", -1);
        const char* special = TextOf(clause, "special");
        vkDiagramCard* card = FindCardById(cardId);
        if (!card) {
            card = CreateLoadedExpansionCard(cardId, parentId);
            if (card && special && strcmp(special, "true") == 0)
                if (vkDiagramCard* parent = FindCardById(parentId))
                    if (parent->GetSpecialItem())
                        ConnectExpansion(parent->GetSpecialItem(), card);
        }
        if (loading) {
            loading->cards[cardId] = card ? card : cardIdMap.Find(cardId);
            loading->lastCardKnown = false;
        }
        if (!card)
            continue;
        cardIdMap.Add(cardId, card);
        matched.insert(card);
        card->ReadSettings(clause);
    }

    for (qzNode* node = before.First(); node; node = node->Next()) {
        vkDiagramCard* card = (vkDiagramCard*)node->Data();
        // A card deleted with one of its parents is gone already.
        if (matched.count(card) || !CardList.Member(card))
            continue;
        DestroyCard(card, TRUE);
        IndexModified = TRUE;
    }

    // The special item must not share an id with an item or image of the file.
    if (specialItem && specialIdTaken && specialItem->GetId() == specialId) {
        long oldId = specialItem->GetId();
        if (FindIndexObject((int32_t)id, (int32_t)oldId) == (qzObject*)specialItem)
            RemoveIndexObject((int32_t)id, (int32_t)oldId);
        specialItem->SetId(qzNewId());
        specialItemId = specialItem->GetId();
        IndexModified = TRUE;
    }
}

vkDiagramCard* vkDiagramCard::CreateLoadedExpansionCard(long fileCardId, long fileParentId)
{
    if (fileCardId == fileParentId) {
        // The file's root card, saved from another card: this card takes its place.
        cardIdMap.Add(fileCardId, this);
        return nullptr;
    }
    vkDiagramCard* card = CreateExpansionCardOf(this);
    if (!card)
        return nullptr;
    SetModified(1);
    IndexModified = TRUE;
    cardIdMap.Add(fileCardId, card);
    return card;
}

void vkDiagramCard::ReadNodes(PrologDatabase* database)
{
    vkDiagramClauses spare;
    const vkDiagramClauses& clauses = ClausesOf(database, loading, spare);
    // Shapes, each in its parent when that came first.
    // What the passes over every shape below have to mend, noted as the shapes are made.
    bool composites = false, junctions = false, parented = false;
    vkLoadKeys spareKeys;
    for (PrologTerm* clause : clauses.nodeImages) {
        const vkLoadKeys& keys = KeysOf(clause, loading, spareKeys);
        // A box shape is made without the default region that its read replaces.
        CanvasObject* shape = vkSymbolLibrary::CreateBoxShapeToRead(TextOf(keys.type));
        if (!shape)
            shape = CreateImageByKind(TextOf(keys.type));
        if (!shape)
            continue;
        composites = composites || shape->IsKindOf(QZ_CLASSINFO(CompositeObject));
        if (IntegerOf(keys.isJunction, 0) != 0) {
            OwnRecordOf(shape)->kind = vkIMAGE_JUNCTION;
            junctions = true;
        }
        shape->ReadPrologAttributes(clause);
        long parentId = IntegerOf(keys.parent, -1);
        PrologTerm* parentClause = parentId >= 0 ? clauses.imageIds.Find(database, false, parentId) : nullptr;
        CanvasObject* parent = parentClause ? (CanvasObject*)parentClause->GetClientData() : nullptr;
        if (parent) {
            parented = true;
            parent->GetChildren().Append(shape);
            shape->SetParent(parent);
            // Parts of a symbol stay with it; nodes held in a container region move on their own.
            if (!parent->IsKindOf(QZ_CLASSINFO(DivisionObject)))
                shape->SetDraggable(FALSE);
        }
        clause->SetClientData(shape);
        keys.shape = shape;
    }
    // Only a composite takes divisions.
    if (composites) {
        // Composites find their parts through the database's index.
        if (clauses.buckets > 0)
            database->Index(PrologHashInteger, "id", clauses.buckets);
        ResolveCompositeDivisions(*database);
    }
    // A damaged file may list a division of another composite, or leave one of its own out:
    // each composite's divisions become exactly its division children, and only top shapes are
    // junctions.
    if (composites || (junctions && parented))
        for (PrologTerm* clause : clauses.nodeImages) {
            CanvasObject* shape = (CanvasObject*)clause->GetClientData();
            if (!shape)
                continue;
            if (shape->GetParent() && OwnRecordOf(shape)->kind == vkIMAGE_JUNCTION)
                OwnRecordOf(shape)->kind = vkIMAGE_NODE;
            if (!shape->IsKindOf(QZ_CLASSINFO(CompositeObject)))
                continue;
            qzList& divisions = ((CompositeObject*)shape)->GetDivisions();
            for (qzNode* d = divisions.First(); d;) {
                qzNode* next = d->Next();
                if (ShapeAt(d)->GetParent() != shape)
                    divisions.DeleteNode(d);
                d = next;
            }
            for (qzNode* c = shape->GetChildren().First(); c; c = c->Next())
                if (ShapeAt(c)->IsKindOf(QZ_CLASSINFO(DivisionObject)) && !divisions.Member(ShapeAt(c)))
                    divisions.Append(ShapeAt(c));
        }

    // Node objects. Their clauses were read long before and lie in file order: the next one
    // loads while this one is read.
    const vkImageFinder finder(database, clauses, loading);
    vkLoadKeys spareImageKeys, spareContainerKeys;
    for (size_t at = 0; at < 2 && at < clauses.nodes.size(); at++)
        CanvasObject::PrefetchClause(clauses.nodes[at]);
    for (size_t at = 0; at < clauses.nodes.size(); at++) {
        PrologTerm* clause = clauses.nodes[at];
        // As the arcs' below.
        if (at + 2 < clauses.nodes.size())
            CanvasObject::PrefetchClause(clauses.nodes[at + 2]);
        if (finder.direct && at + 1 < clauses.nodes.size())
            PrefetchObjectEntries(clauses.nodes[at + 1], clauses.imageIds, false, id);
        const vkLoadKeys& own = KeysOf(clause, loading, spareKeys);
        const char* type = TextOf(own.type);
        vkNodeDefinition* nodeType =
            IsContainerRegionType(type) || !definition ? nullptr : definition->FindNodeDefinition(type);
        if (!IsContainerRegionType(type) && !nodeType) {
            ReportError(qzString("Error: cannot find node definition for %s", type ? type : ""), DialogParent());
            continue;
        }
        vkNodeObject* object = new vkNodeObject(definition, type, this, clause, nodeType);
        clause->SetClientData(object);
        bool isRegion = IsContainerRegionType(type);
        const PrologTerm* imageIds = own.images;
        for (const PrologTerm* term = imageIds ? imageIds->GetFirst() : nullptr; term; term = term->GetNext()) {
            long imageId = term->IntegerValue();
            const vkLoadKeys* found = finder.Find(false, imageId, spareImageKeys);
            if (!found) {
                ReportError(qzString("Cannot find node image %ld.", imageId), DialogParent());
                continue;
            }
            const vkLoadKeys& keys = *found;
            CanvasObject* shape = finder.ShapeOf(found);
            vkImageRecord* record = shape ? OwnRecordOf(shape) : nullptr;
            if (!isRegion && record && !record->object && !IsNodeImage(shape) && TakeOutOfParent(shape))
                ReportError(qzString("Node image %ld lay inside image %ld: it is kept on its own.", imageId,
                                     IntegerOf(keys.parent, -1)),
                            DialogParent());
            // A node shows on a top shape or one held in a region; a region on a division.
            bool fits = shape && (isRegion ? shape->IsKindOf(QZ_CLASSINFO(DivisionObject)) && shape->GetParent()
                                           : IsNodeImage(shape));
            if (!record || record->object || !fits)
                continue;
            if (object->GetNodeDefinition())
                object->GetNodeDefinition()->RefreshImageFromSymbol(shape);
            // A region lies on its container's card, whatever its own clause names or leaves out:
            // entered under another card, it would stay in the index once its card had gone.
            long onCardId = keys.CardOr(id);
            if (isRegion)
                if (const vkLoadKeys* container = finder.Find(false, IntegerOf(keys.parent, -1), spareContainerKeys))
                    onCardId = container->CardOr(id);
            vkDiagramCard* onCard = LoadedCard(this, loading, onCardId);
            if (!onCard)
                onCard = this;
            record->card = onCard;
            record->object = object;
            record->item = nullptr;
            object->GetImages().Append(shape);
            shape->SetId(imageId);
            onCard->RegisterNodeImage(shape);
            // A region is a part of its container's image: links go to the container's item.
            if (!isRegion)
                ReadImageItem(onCard, shape, record, object, keys);
            else if (keys.itemId)
                ReportError(qzString("Container region image %ld had an item: it is dropped.", imageId),
                            DialogParent());
        }
    }

    // Junctions.
    if (junctions)
        for (PrologTerm* clause : clauses.nodeImages) {
            CanvasObject* shape = (CanvasObject*)clause->GetClientData();
            vkImageRecord* record = shape ? OwnRecordOf(shape) : nullptr;
            if (!record || record->kind != vkIMAGE_JUNCTION)
                continue;
            const vkLoadKeys& keys = KeysOf(clause, loading, spareKeys);
            vkDiagramCard* onCard = LoadedCard(this, loading, keys.CardOr(id));
            if (!onCard)
                onCard = this;
            AddIndexObject((int32_t)onCard->GetId(), (int32_t)IntegerOf(keys.id, shape->GetId()), shape,
                           vkKIND_NODE_IMAGE);
            record->card = onCard;
            record->object = nullptr;
            ReadImageItem(onCard, shape, record, nullptr, keys);
        }
}

void vkDiagramCard::ReadImageItem(vkDiagramCard* onCard, CanvasObject* shape, vkImageRecord* record,
                                  vkDiagramObject* object, const vkLoadKeys& keys)
{
    long itemId = keys.itemIdValue;
    vkItem* item = nullptr;
    int kind = 0;
    qzObject* found = itemId >= 0 ? FindIndexObject((int32_t)onCard->GetId(), (int32_t)itemId, &kind) : nullptr;
    // An item that shows another image already stays with it: two records holding one item would
    // leave one of them pointing at it once it is deleted.
    if (found && IsObjectKindOf(kind, vkKIND_ITEM) && ((vkItem*)found)->card == onCard &&
        found != (qzObject*)onCard->GetSpecialItem() &&
        !(found->IsKindOf(QZ_CLASSINFO(vkDiagramItem)) && ((vkDiagramItem*)found)->GetImage()))
        item = (vkItem*)found;
    if (!item) {
        item = (vkItem*)CreateItemByTypeName("Diagram item");
        if (!item)
            return;
        item->card = onCard;
        item->SetId(qzNewId());
        if (object) {
            std::string label = object->Expand(object->GetFormatString());
            if (!label.empty())
                item->SetLabel(label.c_str());
        }
        onCard->AddItem(item);
        for (const PrologTerm* value : keys.mayExpand ? ValuesOf(keys.clause, "expansion_card")
                                                      : std::vector<const PrologTerm*>()) {
            if (value->Type() != PrologInteger || value->IntegerValue() < 0)
                continue;
            // A card that hangs below a parent already keeps it: the hierarchy stays a tree.
            vkDiagramCard* expansion = LoadedCard(this, loading, value->IntegerValue());
            if (expansion && expansion != this && !ExpansionParentOf(expansion))
                ConnectExpansion(item, expansion);
        }
    }
    record->item = item;
    if (item->IsKindOf(QZ_CLASSINFO(vkDiagramItem)))
        ((vkDiagramItem*)item)->SetImage(shape);
}

void vkDiagramCard::ReadArcs(PrologDatabase* database)
{
    vkDiagramClauses spare;
    const vkDiagramClauses& clauses = ClausesOf(database, loading, spare);
    const vkImageIdTable& images = clauses.imageIds;
    std::vector<long> ids;
    // Each line is noted at its ends' keys as it is attached (see MeetLine), where those of a load
    // found through the load's table: the images and their shapes are then found by their keys
    // alone. The next arc's clause loads while one is read, as the node objects' do.
    const vkImageFinder finder(database, clauses, loading);
    const bool noting = finder.direct;
    vkLoadKeys spareKeys, spareImageKeys, spareToKeys, spareFromKeys;
    for (size_t at = 0; at < 2 && at < clauses.arcs.size(); at++)
        CanvasObject::PrefetchClause(clauses.arcs[at]);
    const bool endsAhead = noting && clauses.arcKeys.size() == clauses.arcs.size();
    vkArcEndsAhead ahead(clauses);
    for (size_t at = 0; at < clauses.arcs.size(); at++) {
        PrologTerm* clause = clauses.arcs[at];
        if (endsAhead)
            ahead.Step(at);
        // Two arcs ahead their clause loads; one ahead, once that is in, the entries it will make
        // and the clause of its first line's image, which the line is read from (the most of an
        // arc's time, and half of a line's waits on its clause otherwise).
        if (at + 2 < clauses.arcs.size())
            CanvasObject::PrefetchClause(clauses.arcs[at + 2]);
        if (noting && at + 1 < clauses.arcs.size())
            PrefetchObjectEntries(clauses.arcs[at + 1], images, true, id);
        const vkLoadKeys& own = KeysOf(clause, loading, spareKeys);
        const char* type = TextOf(own.type);
        vkArcDefinition* arcType = definition ? definition->FindArcDefinition(type) : nullptr;
        if (!arcType) {
            ReportError(qzString("Error: cannot find arc definition for %s", type ? type : ""), DialogParent());
            continue;
        }
        vkArcObject* arc = new vkArcObject(definition, type, this, nullptr, clause, arcType);
        clause->SetClientData(arc);
        const PrologTerm* imageIds = own.images;
        ids.clear();
        for (const PrologTerm* term = imageIds ? imageIds->GetFirst() : nullptr; term; term = term->GetNext())
            ids.push_back(term->IntegerValue());
        for (long imageId : ids) {
            const vkLoadKeys* found = finder.Find(true, imageId, spareImageKeys);
            if (!found) {
                ReportError(qzString("Cannot find arc image %ld.", imageId), DialogParent());
                continue;
            }
            // The ends first: a line that could not be attached would be lost at the next save
            // while its arc still listed it.
            const vkLoadKeys& keys = *found;
            PrologTerm* imageClause = (PrologTerm*)keys.clause;
            long toId = keys.toValue;
            long fromId = keys.fromValue;
            const vkLoadKeys* toKeys = finder.Find(false, toId, spareToKeys);
            const vkLoadKeys* fromKeys = finder.Find(false, fromId, spareFromKeys);
            if (!toKeys)
                ReportError(qzString("Cannot find node image %ld.", toId), DialogParent());
            if (!fromKeys)
                ReportError(qzString("Cannot find node image %ld.", fromId), DialogParent());
            CanvasObject* toShape = finder.ShapeOf(toKeys);
            CanvasObject* fromShape = finder.ShapeOf(fromKeys);
            vkImageRecord* toRecord = toShape ? GetImageRecord(toShape) : nullptr;
            vkImageRecord* fromRecord = fromShape ? GetImageRecord(fromShape) : nullptr;
            bool toJunction = toRecord && toRecord->kind == vkIMAGE_JUNCTION;
            bool fromJunction = fromRecord && fromRecord->kind == vkIMAGE_JUNCTION;
            vkNodeObject* toObject = toRecord ? (vkNodeObject*)toRecord->object : nullptr;
            vkNodeObject* fromObject = fromRecord ? (vkNodeObject*)fromRecord->object : nullptr;
            if (fromJunction) {
                if (fromShape->IsKindOf(QZ_CLASSINFO(DrawnObject)) &&
                    ((DrawnObject*)fromShape)->GetMetaFile().GetOps().Number() == 0)
                    arcType->RefreshJunctionImage(fromShape);
                // The node at the far end of the junction's stem.
                fromObject = nullptr;
                const PrologTerm* stemIds = fromKeys->arcs;
                for (const PrologTerm* term = stemIds ? stemIds->GetFirst() : nullptr; term; term = term->GetNext()) {
                    PrologTerm* stem = images.Find(database, true, term->IntegerValue());
                    vkLoadKeys spareStemKeys;
                    long stemFrom = stem ? IntegerOf(KeysOf(stem, loading, spareStemKeys).from, -1) : -1;
                    if (!stem || stemFrom == fromId)
                        continue;
                    PrologTerm* stemNode = images.Find(database, false, stemFrom);
                    CanvasObject* stemShape = stemNode ? (CanvasObject*)stemNode->GetClientData() : nullptr;
                    vkImageRecord* stemRecord = stemShape ? GetImageRecord(stemShape) : nullptr;
                    fromObject = stemRecord ? (vkNodeObject*)stemRecord->object : nullptr;
                }
            }
            if (!fromShape || !toShape || !fromObject || !(toObject || toJunction))
                continue;

            vkDiagramCard* onCard = LoadedCard(this, loading, keys.CardOr(id));
            if (!onCard)
                onCard = this;
            // A clause that two arcs name gives its line read ahead to the first.
            LineObject* line = nullptr;
            const bool readAhead = keys.readAhead != nullptr;
            if (readAhead) {
                line = arc->AdoptReadLine(onCard, keys.readAhead, keys.splineGiven);
                if (line)
                    keys.readAhead = nullptr;
            } else {
                line = arc->MakeLineShape(onCard, nullptr, 0, imageClause);
            }
            if (!line)
                continue;
            if (!readAhead)
                EndsFromPoints(line);
            if (vkArcImage* arcImage = arcType->FindArcImage(arc->GetArcImageType()))
                for (qzNode* a = line->GetArrows().First(); a; a = a->Next()) {
                    ArrowHead* arrow = (ArrowHead*)a->Data();
                    if (arrow->GetArrowType() != ARROW_METAFILE || arrow->GetMetaFile())
                        continue;
                    ArrowHead* model = arcImage->FindAnnotationArrow(arrow->GetPosition(), arrow->GetName());
                    if (model && model->GetMetaFile())
                        arrow->SetMetaFile(new DrawnMetaFile(*model->GetMetaFile()));
                }
            line->SetId(imageId);
            AddIndexObject((int32_t)onCard->GetId(), (int32_t)imageId, line, vkKIND_ARC_IMAGE);
            vkImageRecord* record = OwnRecordOf(line);
            ReadImageItem(onCard, line, record, arc, keys);
            if (!toJunction)
                arc->AddConnection(fromObject, toObject, line);
            fromShape->AddLine(line, toShape, line->GetAttachmentFrom(), line->GetAttachmentTo());
            // The shape the clause gave already, as its keys know it without loading the clause.
            CanvasObject* earlier = noting ? keys.shape : (CanvasObject*)imageClause->GetClientData();
            if (earlier && loading)
                loading->displacedLines.push_back((LineObject*)earlier);
            imageClause->SetClientData(line);
            keys.shape = line;
            // The line's ends decide; an end that does not list it takes it after the lines it lists.
            for (int side = 0; side < 2; side++) {
                const vkLoadKeys* end = side == 0 ? fromKeys : toKeys;
                // A loop joins its shape's lines once.
                const bool joined = side == 0 || toShape != fromShape;
                if (!(noting && joined && MeetLine(*end, imageId)) && !ListsId(end->arcs, imageId))
                    ReportError(qzString("Arc image %ld is not listed at node image %ld: joined by its ends.", imageId,
                                         IntegerOf(end->id, -1)),
                                DialogParent());
            }
        }
        if (arc->GetImages().Number() == 0) {
            // Nothing of it could be shown: it would not be saved again either.
            arc->RemoveAllConnections();
            delete arc;
            clause->SetClientData(nullptr);
        }
    }
    if (loading)
        loading->linesNoted = noting;
}

void vkDiagramCard::ReadCompositeConstraints(PrologDatabase* database)
{
    vkDiagramClauses spare;
    for (PrologTerm* clause : ClausesOf(database, loading, spare).nodeImages)
        if (clause->GetClientData())
            ((CanvasObject*)clause->GetClientData())->ReadConstraints(clause, database);
}

namespace {

// Whether the shape's lines are already those the list names, in its order (as they mostly are:
// the arcs attach their lines in the order they were made). A fresh shape holds each line once,
// so nothing is left to sort then; an id that names no line leaves the sorting to be done (and
// the id to be reported).
bool ListsLinesInOrder(PrologDatabase* database, const vkImageIdTable& images, const PrologTerm* lineIds,
                       qzList& lines)
{
    qzNode* node = lines.First();
    for (const PrologTerm* term = lineIds->GetFirst(); term; term = term->GetNext(), node = node->Next()) {
        PrologTerm* lineClause = node ? images.Find(database, true, term->IntegerValue()) : nullptr;
        if (!lineClause || lineClause->GetClientData() != node->Data())
            return false;
    }
    return !node;
}

// The shape's lines put in the order of the list of their ids.
void OrderNodeLines(PrologDatabase* database, const vkImageIdTable& images, CanvasObject* shape,
                    const PrologTerm* lineIds, qzWindow* parent)
{
    // Only lines that really end at the shape are listed again; attached lines the list leaves
    // out keep their order after the others.
    qzList& lines = shape->GetLines();
    std::vector<CanvasObject*> before;
    for (qzNode* l = lines.First(); l; l = l->Next())
        before.push_back(ShapeAt(l));
    std::unordered_set<CanvasObject*> left(before.begin(), before.end());
    lines.Clear();
    for (const PrologTerm* term = lineIds->GetFirst(); term; term = term->GetNext()) {
        PrologTerm* lineClause = images.Find(database, true, term->IntegerValue());
        if (!lineClause) {
            ReportError(qzString("Cannot find arc image %ld.", term->IntegerValue()), parent);
            continue;
        }
        CanvasObject* line = (CanvasObject*)lineClause->GetClientData();
        if (line && left.erase(line))
            lines.Append(line);
    }
    for (CanvasObject* line : before)
        if (left.count(line))
            lines.Append(line);
}

}  // namespace

void vkDiagramCard::ReadNodeArcOrder(PrologDatabase* database)
{
    vkDiagramClauses spare;
    const vkDiagramClauses& clauses = ClausesOf(database, loading, spare);
    // The lines noted as they were attached show which node images' lines stand in their lists'
    // order already (every line met where its list names it next, and none left unmet): only the
    // others are looked at, without a walk through every shape's lines.
    if (loading && loading->linesNoted && loading->displacedLines.empty()) {
        for (const vkLoadKeys* keys : clauses.imageKeys) {
            if (keys->arcImage || !keys->arcs)
                continue;
            if (!keys->linesOutOfOrder && !(keys->linesMet ? keys->nextLine : keys->arcs->GetFirst()))
                continue;
            if (CanvasObject* shape = (CanvasObject*)keys->clause->GetClientData())
                OrderNodeLines(database, clauses.imageIds, shape, keys->arcs, DialogParent());
        }
        return;
    }
    vkLoadKeys spareKeys;
    for (PrologTerm* clause : clauses.nodeImages) {
        CanvasObject* shape = (CanvasObject*)clause->GetClientData();
        const PrologTerm* lineIds = shape ? KeysOf(clause, loading, spareKeys).arcs : nullptr;
        if (!lineIds || ListsLinesInOrder(database, clauses.imageIds, lineIds, shape->GetLines()))
            continue;
        OrderNodeLines(database, clauses.imageIds, shape, lineIds, DialogParent());
    }
}

void vkDiagramCard::AddLoadedImages(PrologDatabase* database)
{
    vkAddressSet placed;
    std::vector<CanvasObject*> unplaced;
    vkDiagramClauses spare;
    const vkDiagramClauses& clauses = ClausesOf(database, loading, spare);
    const std::vector<PrologTerm*>& images = clauses.images;
    // Where the arcs pass found the images by their keys, the keys name each shape too: they lie
    // in file order, where the clauses would each be loaded again for it.
    const bool byKeys = loading && loading->linesNoted && &clauses == &loading->clauses;
    // A card without a canvas keeps its shapes itself: room for them at once.
    if (!GetDiagramCanvas())
        storedNodes.Reserve((storedShapes ? (size_t)storedShapes->Number() : 0) + images.size());
    for (size_t at = 0; at < images.size(); at++) {
        CanvasObject* shape =
            byKeys ? clauses.imageKeys[at]->shape : (CanvasObject*)images[at]->GetClientData();
        // Only a shape of a tree (a part, or one with parts) is met again through another's
        // clause: a lone shape, as most are, is met once and needs no place in the table.
        const bool inTree = shape && (shape->GetParent() || shape->GetChildren().Number() > 0);
        if (!shape || (inTree && placed.Has(shape)))
            continue;
        vkImageRecord* record = GetImageRecord(shape);
        vkCard* onCard = record ? record->card : nullptr;
        if (!onCard || !onCard->IsKindOf(QZ_CLASSINFO(vkDiagramCard))) {
            if (!shape->GetParent())
                unplaced.push_back(shape);
            continue;
        }
        if (inTree)
            MarkPlaced(placed, shape);
        ((vkDiagramCard*)onCard)->AddShape(shape);
    }
    for (CanvasObject* shape : unplaced)
        if (!placed.Has(shape))
            DropUnplaced(shape, id, placed);
    // Left off its card, such a line was drawn and deleted by nothing, and its entry in the index
    // outlived the card.
    if (loading)
        for (LineObject* line : loading->displacedLines)
            if (vkImageRecord* record = GetImageRecord(line))
                if (record->card && record->card->IsKindOf(QZ_CLASSINFO(vkDiagramCard)))
                    ((vkDiagramCard*)record->card)->AddShape(line);
}

void vkDiagramCard::RemoveOrphanItems()
{
    // One walk over a card's items finds both the items that go (all but the special item and
    // the diagram items showing an image) and the expansions below the others. The special item
    // takes over the links of those that go, so its expansions are found once they have gone and
    // stand where it stands among the items.
    std::unordered_set<vkDiagramCard*> visited;
    std::vector<vkDiagramCard*> pending{this};
    std::vector<vkItem*> gone;
    std::vector<vkDiagramCard*> children, fromSpecial;
    auto collect = [](std::vector<vkDiagramCard*>& into) {
        return [&into](vkItem*, vkDiagramCard* child) {
            into.push_back(child);
            return false;
        };
    };
    while (!pending.empty()) {
        vkDiagramCard* card = pending.back();
        pending.pop_back();
        if (!visited.insert(card).second)
            continue;
        vkItem* special = card->GetSpecialItem();
        gone.clear();
        children.clear();
        size_t specialAt = children.size();
        qzList* items = card->GetItems();
        for (qzNode* node = items ? items->First() : nullptr; node; node = node->Next()) {
            vkItem* item = (vkItem*)node->Data();
            if (special && item == special)
                specialAt = children.size();
            else if (special && !(item->IsKindOf(QZ_CLASSINFO(vkDiagramItem)) && ((vkDiagramItem*)item)->GetImage()))
                gone.push_back(item);
            else if (item->GetLinks() && item->GetLinks()->First())
                ForEachExpansionOf(item, collect(children));
        }
        if (special) {
            DropItems(card, gone);
            fromSpecial.clear();
            ForEachExpansionOf(special, collect(fromSpecial));
            children.insert(children.begin() + (std::ptrdiff_t)specialAt, fromSpecial.begin(), fromSpecial.end());
        }
        pending.insert(pending.end(), children.begin(), children.end());
    }
}

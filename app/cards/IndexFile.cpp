#include "app/cards/IndexFile.h"

#include "app/cards/AppMessages.h"
#include "app/cards/Card.h"
#include "app/cards/CardFrame.h"
#include "app/cards/CardLifecycle.h"
#include "app/cards/CardTree.h"
#include "app/cards/IdTable.h"
#include "app/cards/IndexObjects.h"
#include "app/cards/Items.h"
#include "app/cards/MainFrame.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/TypeRegistry.h"
#include "foundation/qzAttributeNames.h"
#include "foundation/qzPathUtils.h"
#include "foundation/qzProlog.h"
#include "foundation/qzSysUtils.h"
#include "foundation/qzUtilities.h"
#include "graphics/qzStockObjects.h"
#include "windows/qzCommonDialogs.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The text of a string or word value, or null.
const char* TextOf(PrologTerm* value)
{
    if (!value)
        return nullptr;
    if (value->Type() == PrologString)
        return value->StringValue();
    if (value->Type() == PrologWord)
        return value->WordValue();
    return nullptr;
}

// The objects made from the clauses of one functor by their "id": the first clause of an id keeps
// it, also when it made no object, and one that waits to be placed holds it until then. The ids
// of a file are mostly numbers in a row from one counter, in order: those from the first id on
// live in a block indexed by the id, read and filled front to back, where a table hashed by id
// took a miss of the cache for every few ids; an id before the first, or far past those entered
// (a block more than some times the ids entered), goes to the hashed table. A clause database
// hashes into a few hundred buckets, too few for large indexes.
class ObjectsById
{
public:
    enum
    {
        Unseen,
        Made,
        Waiting
    };
    ObjectsById() = default;
    ObjectsById(const ObjectsById&) = delete;
    ObjectsById& operator=(const ObjectsById&) = delete;
    ~ObjectsById() { free(dense); }

    // TRUE when the id was new: the clause keeps it, with what it made (null for nothing).
    bool Add(long id, int state, void* object = nullptr)
    {
        ++entered;
        Slot* slot = InBlock(id);
        if (!slot)
            slot = Grow(id);
        if (slot) {
            if (slot->Used() || (table.Count() && table.Find(Slot{id, Unseen, nullptr})))
                return false;
            *slot = Slot{id, state, object};
            return true;
        }
        bool added = false;
        table.Add(Slot{id, state, object}, &added);
        return added;
    }
    // What the clause that keeps the id made (null for nothing).
    void SetObject(long id, void* object)
    {
        if (Slot* found = Find(id)) {
            found->object = object;
            found->state = Made;
        }
    }
    int State(long id) const
    {
        Slot* found = Find(id);
        return found ? found->state : Unseen;
    }
    // The object made from the clause with that id, or null.
    void* Object(long id) const
    {
        Slot* found = Find(id);
        return found ? found->object : nullptr;
    }
    // Both, in one lookup.
    int State(long id, void*& object) const
    {
        Slot* found = Find(id);
        object = found ? found->object : nullptr;
        return found ? found->state : Unseen;
    }
    // Empties both, keeping their room.
    void Clear()
    {
        table.Clear();
        if (dense)
            memset(dense, 0, denseSize * sizeof(Slot));
        denseSize = 0;
        entered = 0;
    }

private:
    struct Slot {
        long id;
        int state;
        void* object;

        bool Used() const { return state != Unseen; }
        bool SameKey(const Slot& other) const { return id == other.id; }
        // Ids of one run of 16 stay side by side, the runs spread: the ids of a file come mostly
        // in order, and each lookup finds the slot its neighbour brought into the cache.
        size_t Hash() const
        {
            uint32_t h = ((uint32_t)id >> 4) * 2654435761u;
            h ^= h >> 15;
            return ((size_t)h << 4) | ((uint32_t)id & 15);
        }
    };

    Slot* Find(long id) const
    {
        Slot* slot = InBlock(id);
        if (slot && slot->Used())
            return slot;
        return table.Count() ? table.Find(Slot{id, Unseen, nullptr}) : nullptr;
    }
    // The id's slot of the block, null when the id lies outside it.
    Slot* InBlock(long id) const
    {
        long long at = (long long)id - first;
        return denseSize && at >= 0 && at < (long long)denseSize ? &dense[at] : nullptr;
    }
    // The block started at the id or grown to take it in, and the id's slot; null when the id
    // lies before the block or too far past it, or no memory was left.
    Slot* Grow(long id)
    {
        if (!denseSize)
            first = id;
        long long at = (long long)id - first;
        size_t most = std::max<size_t>((size_t)1 << 16, entered * 8);
        if (at < 0 || at >= (long long)most)
            return nullptr;
        size_t size = std::max<size_t>(denseSize * 2, std::max<size_t>((size_t)at + 1, 1024));
        if (size > denseCapacity) {
            Slot* bigger = (Slot*)realloc(dense, size * sizeof(Slot));
            if (!bigger)
                return nullptr;
            // Kept zeroed past the size, so that a block grown again finds its slots empty.
            memset(bigger + denseCapacity, 0, (size - denseCapacity) * sizeof(Slot));
            dense = bigger;
            denseCapacity = size;
        }
        denseSize = std::min(size, denseCapacity);
        return &dense[at];
    }

    vkIdTable<Slot> table;
    Slot* dense = nullptr;  // the block: the slot of id first + i at i, zero past denseSize
    size_t denseSize = 0, denseCapacity = 0;
    long first = 0;
    size_t entered = 0;  // the ids entered since the last Clear
};

// A card made, where it stands in the card list and the ids of the items it orders.
struct CardRead {
    vkCard* card;
    qzNode* node;
    size_t sortedFrom, sortedTo;
};

// The tables and lists of a read, kept (emptied) from read to read: a large index fills them in
// megabytes, which tables made anew would take as fresh pages at every load, and lists grown
// anew would copy again and again. A read during another (none is known) makes its own.
struct ReadTables {
    ObjectsById cardsById, itemsById;
    std::vector<CardRead> cards;
    std::vector<long> sortedIds;
    std::vector<vkItem*> items;
    std::vector<vkLink*> links;
    bool inUse = false;

    void Clear()
    {
        cardsById.Clear();
        itemsById.Clear();
        cards.clear();
        sortedIds.clear();
        items.clear();
        links.clear();
    }
};
ReadTables keptTables;

// Makes the index's objects from its clauses in file order, each clause lent by the database while
// it is fresh: the cards, the items of each card, the links between items, then each card's ordered
// links. A clause used at once goes back to the database's arena when the reader returns, so the
// whole read fills the same few kilobytes; one that must wait is kept in the database. A file
// whose first clause is its header is placed clause by clause while it is read, and should the
// read fail after all, Undo takes back what was made. Any other file is placed once read whole,
// from its first header. An item whose card is not read yet waits, and so does every later item;
// a link whose items are not both placed waits with every later link: placed at the end, they
// are made in the order, and find the objects, that placing the whole file at once would give.
class IndexReader
{
public:
    // The database lends the clauses and holds those kept.
    explicit IndexReader(PrologDatabase& database)
        : idBefore(qzGetCurrentId()), database(database), own(keptTables.inUse ? new ReadTables : nullptr),
          tables(own ? *own : keptTables)
    {
        tables.inUse = true;
        tables.Clear();
    }
    ~IndexReader()
    {
        tables.inUse = false;
        delete own;
    }

    static void Take(void* reader, PrologTerm* clause) { ((IndexReader*)reader)->Take(clause); }

    // After a read that failed: the objects made leave the index, which is as it was.
    void Undo()
    {
        Bool modified = IndexModified;
        for (auto link = links.rbegin(); link != links.rend(); ++link) {
            (*link)->RemoveFromItems();
            Unmake(*link, 0, (*link)->GetId());
        }
        for (auto item = items.rbegin(); item != items.rend(); ++item)
            Unmake(*item, (*item)->card ? (*item)->card->GetId() : 0, (*item)->GetId());
        for (size_t i = cards.size(); i-- > 0;) {
            CardList.DeleteNode(cards[i].node);
            Unmake(cards[i].card, cards[i].card->GetId(), -1);
        }
        links.clear();
        items.clear();
        cards.clear();
        IndexModified = modified;
        qzRestoreCurrentId(idBefore);
    }

    // After a read that succeeded: places a file read whole (FALSE when it has no header) and
    // what waited, and links each card's ordered links.
    bool Finish()
    {
        if (!placing) {
            PrologTerm* header = nullptr;
            for (PrologTerm* clause : kept)
                if (clause->IsFunctor("header")) {
                    header = clause;
                    break;
                }
            if (!header)
                return false;
            header->GetAttributeValue("top_card", topCardId);
            std::vector<PrologTerm*> all;
            all.swap(kept);
            for (PrologTerm* clause : all)
                Place(clause);
        }
        for (WaitingItem& waiting : waitingItems) {
            vkItem* item = MakeItem(waiting.clause, waiting.type.c_str(), waiting.cardId);
            if (waiting.keepsId)
                itemsById.SetObject(waiting.id, item);
        }
        for (PrologTerm* clause : waitingLinks)
            Link(clause, false);
        for (CardRead& read : cards) {
            vkCard* card = read.card;
            card->specialItem = (vkItem*)itemsById.Object(card->specialItemId);
            for (size_t i = read.sortedFrom; i < read.sortedTo; ++i)
                if (vkItem* item = (vkItem*)itemsById.Object(sortedIds[i]))
                    card->GetOrderedLinks().Append(item);
            // The links read are attached without entries: a card that orders none has nothing
            // to relink, and the walk over its items' links would only clear what is clear.
            if (card->GetOrderedLinks().First())
                card->RelinkOrderedLinks();
        }
        TopCard = (vkCard*)cardsById.Object(topCardId);
        return true;
    }

private:
    // Deletes an object made here, which leaves the index objects under its key (the key its
    // destructor takes out). Should an object of the present index hold that key already (the
    // file clashed with it), that one keeps it.
    static void Unmake(qzObject* object, long cardId, long objectId)
    {
        int kind = 0;
        qzObject* holder = FindIndexObject((int32_t)cardId, (int32_t)objectId, &kind);
        delete object;
        if (holder && holder != object)
            AddIndexObject((int32_t)cardId, (int32_t)objectId, holder, kind);
    }

    void Take(PrologTerm* clause)
    {
        if (first) {
            first = false;
            placing = clause->IsFunctor("header");
            if (placing) {
                clause->GetAttributeValue("top_card", topCardId);
                return;
            }
        }
        if (placing) {
            Place(clause);
        } else {
            database.Keep(clause);
            kept.push_back(clause);
        }
    }

    // Makes the clause's object, or keeps the clause waiting (in the database).
    void Place(PrologTerm* clause)
    {
        if (clause->IsFunctor("card"))
            Card(clause);
        else if (clause->IsFunctor("item"))
            Item(clause);
        else if (clause->IsFunctor("link"))
            Link(clause, true);
    }

    // The values of three names, the first "id", found in one walk over the clause; answers the
    // id (0 when there is none).
    static long IdAndValues(PrologTerm* clause, qzAttributeNames& names, PrologTerm** values)
    {
        names.Values(clause, values);
        long id = 0;
        PrologTerm::ReadValue(values[0], id);
        return id;
    }

    void Card(PrologTerm* clause)
    {
        static const char* const names[] = {"id", "type", "sorted_items"};
        static qzAttributeNames finder(names, 3);
        PrologTerm* values[3];
        long id = IdAndValues(clause, finder, values);
        const char* type = TextOf(values[1]);
        vkCard* card = type ? (vkCard*)CreateCardByTypeName(type) : nullptr;
        if (cardsById.Add(id, ObjectsById::Made, card)) {
            lastCardId = id;
            lastCard = card;
            lastCardKept = true;
        }
        if (card) {
            card->ReadPrologAttributes(clause);
            qzNode* node = CardList.Append(card);
            CardRead read = {card, node, sortedIds.size(), 0};
            if (values[2])
                for (PrologTerm* element = values[2]->GetFirst(); element; element = element->GetNext())
                    sortedIds.push_back(element->IntegerValue());
            read.sortedTo = sortedIds.size();
            cards.push_back(read);
        }
    }

    void Item(PrologTerm* clause)
    {
        static const char* const names[] = {"id", "type", "card"};
        static qzAttributeNames finder(names, 3);
        PrologTerm* values[3];
        long id = IdAndValues(clause, finder, values);
        if (const char* type = TextOf(values[1])) {
            previousType = type;
            typeSeen = true;
        }
        long cardId = -1;
        PrologTerm::ReadValue(values[2], cardId);
        if (cardId == -1)
            cardId = previousCard;
        else
            previousCard = cardId;
        if (typeSeen && !itemsWait && !LastCardIs(cardId) && cardsById.State(cardId) == ObjectsById::Unseen)
            itemsWait = true;
        if (typeSeen && itemsWait) {
            bool keepsId = itemsById.Add(id, ObjectsById::Waiting);
            KeepWaiting(clause);
            waitingItems.push_back({clause, previousType, cardId, id, keepsId});
            return;
        }
        // Nothing the item's making calls reads the items' ids.
        vkItem* item = typeSeen ? MakeItem(clause, previousType.c_str(), cardId) : nullptr;
        itemsById.Add(id, ObjectsById::Made, item);
    }

    // Whether the card clause read last kept that id (its card, or null, is lastCard): an item
    // mostly follows its card.
    bool LastCardIs(long cardId) const { return lastCardKept && cardId == lastCardId; }

    vkItem* MakeItem(PrologTerm* clause, const char* type, long cardId)
    {
        vkCard* card = LastCardIs(cardId) ? lastCard : (vkCard*)cardsById.Object(cardId);
        vkItem* item = card ? (vkItem*)CreateItemByTypeName(type) : nullptr;
        if (!item)
            return nullptr;
        item->card = card;
        card->AddItem(item);
        item->ReadPrologAttributes(clause);
        items.push_back(item);
        return item;
    }

    // canWait: the link may wait for its items (else they are all placed).
    void Link(PrologTerm* clause, bool canWait)
    {
        static const char* const names[] = {"type", "to_item", "from_item"};
        static qzAttributeNames finder(names, 3);
        PrologTerm* values[3];
        finder.Values(clause, values);
        const char* type = TextOf(values[0]);
        long toId = 0, fromId = 0;
        PrologTerm::ReadValue(values[1], toId);
        PrologTerm::ReadValue(values[2], fromId);
        if (!type)
            return;
        void *to = nullptr, *from = nullptr;
        int toState = itemsById.State(toId, to), fromState = itemsById.State(fromId, from);
        if (canWait && !linksWait && (toState != ObjectsById::Made || fromState != ObjectsById::Made))
            linksWait = true;
        if (canWait && linksWait) {
            KeepWaiting(clause);
            waitingLinks.push_back(clause);
            return;
        }
        vkLink* link = to && from ? (vkLink*)CreateLinkByTypeName(type) : nullptr;
        if (link) {
            link->ReadPrologAttributes(clause);
            link->Attach((vkItem*)from, (vkItem*)to);
            links.push_back(link);
        }
    }

    // A clause that waits outlives its lending (one of a file read whole is kept already).
    void KeepWaiting(PrologTerm* clause)
    {
        if (placing)
            database.Keep(clause);
    }

    struct WaitingItem {
        PrologTerm* clause;
        std::string type;
        long cardId;
        long id;
        bool keepsId;
    };

    long idBefore;
    PrologDatabase& database;
    bool first = true;
    bool placing = false;  // clauses are placed as they are read
    long topCardId = 0;
    std::vector<PrologTerm*> kept;  // the clauses of a file read whole (kept in the database)
    ReadTables* own;
    ReadTables& tables;
    ObjectsById& cardsById = tables.cardsById;
    ObjectsById& itemsById = tables.itemsById;
    std::vector<CardRead>& cards = tables.cards;
    std::vector<long>& sortedIds = tables.sortedIds;
    std::vector<vkItem*>& items = tables.items;
    std::vector<vkLink*>& links = tables.links;
    std::string previousType;
    bool typeSeen = false;
    long previousCard = -1;
    long lastCardId = 0;
    vkCard* lastCard = nullptr;
    bool lastCardKept = false;
    bool itemsWait = false, linksWait = false;
    std::vector<WaitingItem> waitingItems;
    std::vector<PrologTerm*> waitingLinks;
};

void ShowStatus(const char* text)
{
    if (MainFrame)
        MainFrame->SetStatusText(text, 0);
}

// The file selector for an index file, starting at the path given.
bool AskForIndexFile(const char* message, const char* path, int flags, std::string& chosen)
{
    return AskForFileAt(message, path, "ind", "*.ind", flags, MainFrame, chosen);
}

void SetCurrentIndexFile(const char* path)
{
    if (path != CurrentIndexFile)
        ReplaceOwnedText(CurrentIndexFile, path);
}

// Whether an existing file may be written (a read-only file may not be replaced either).
bool Writable(const std::string& path)
{
    // Asked first: an administrator may open a read-only file for writing all the same.
    DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY))
        return false;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    return true;
}

// Writes the new index text beside the index file and, once it is whole on disk, puts it in the
// index file's place, the old index going to the backup first. Every step that can fail comes
// before the first that changes a file the user has, so a failure leaves the index file and the
// backup as they were.
bool ReplaceIndexFile(const std::string& text, const std::string& target, const std::string& backup,
                      char* temporary)
{
    bool exists = qzFileExists(target.c_str());
    if (exists && !Writable(target))
        return false;
    FILE* file = qzOpenReplacement(target.c_str(), temporary, TRUE);
    if (!file)
        return false;
    bool written = fwrite(text.data(), 1, text.size(), file) == text.size();
    if (!qzFinishReplacement(file, temporary, written))
        return false;
    if (exists && !qzCopyFile(target.c_str(), backup.c_str())) {
        qzRemoveFile(temporary);
        return false;
    }
    return qzPlaceReplacement(temporary, target.c_str());
}

}  // namespace

int ReadIndexFile(const char* path)
{
    // A file cut short inside a clause fails the read; one cut inside a comment reads whole
    // clauses up to the comment. Such an index is refused rather than loaded as the fragment
    // that a later save would write over the whole file. The header's counts are not checked:
    // hand-edited files and files of other writers may leave them stale.
    if (!path)
        return 0;
    PrologDatabase database;
    database.UseArena();
    IndexReader reader(database);
    database.SetClauseSink(IndexReader::Take, &reader);
    BeginIndexAdditions();
    bool read = database.Read(path) && !database.EndedInComment();
    database.SetClauseSink(nullptr, nullptr);
    if (!read) {
        EndIndexAdditions();
        reader.Undo();
        return 0;
    }
    bool placed = reader.Finish();
    EndIndexAdditions();
    if (!placed) {
        ReportError((std::string(path) + " is not a valid index file!").c_str());
        return 0;
    }
    return 1;
}

int WriteIndexFile(std::ostream& stream)
{
    if (!TopCard) {
        ReportError("No top card! Cannot save index.");
        return 0;
    }
    PrologDatabase database;
    PrologTerm* header = new PrologTerm("header");
    header->AddAttributeValue("morva_version", 1.87f);
    header->AddAttributeValue("top_card", TopCard->GetId());
    header->AddAttributeValue("no_cards", (long)CardList.Number());
    header->AddAttributeValue("no_links", (long)LinkList.Number());
    database.Append(header);
    vkItem::ResetPrologWriting();
    for (qzNode* node = CardList.First(); node; node = node->Next()) {
        vkCard* card = (vkCard*)node->Data();
        // An open card is written where its frame stands now, as its closing would keep it.
        if (vkCardFrame* frame = card->GetFrame())
            frame->KeepGeometry();
        PrologTerm* clause = new PrologTerm("card");
        card->WritePrologAttributes(clause);
        database.Append(clause);
        for (qzNode* i = card->GetItems()->First(); i; i = i->Next()) {
            PrologTerm* itemClause = new PrologTerm("item");
            ((vkItem*)i->Data())->WritePrologAttributes(itemClause);
            database.Append(itemClause);
        }
    }
    for (qzNode* node = LinkList.First(); node; node = node->Next()) {
        PrologTerm* clause = new PrologTerm("link");
        ((vkLink*)node->Data())->WritePrologAttributes(clause);
        database.Append(clause);
    }
    database.Write(stream);
    IndexModified = FALSE;
    return 1;
}

int LoadIndex(const char* path, int ask)
{
    std::string file = path ? path : "";
    if ((ask || !path) && !AskForIndexFile("Hypertext index file to load from", path, qzOPEN, file))
        return 0;
    SetCurrentIndexFile(path && file == path ? path : file.c_str());
    if (!qzFileExists(file.c_str())) {
        ReportError(("Could not open index file " + file).c_str());
        return 0;
    }
    SearchPath.AddFileDirectory(file.c_str());
    qzBeginBusyCursor(StockWaitCursor);
    ShowStatus("Loading index...");
    // Read over cards still there, the file's ids would clash with theirs.
    if (!ClearIndex()) {
        qzEndBusyCursor();
        ShowStatus("");
        return 0;
    }
    int read = ReadIndexFile(file.c_str());
    qzEndBusyCursor();
    if (!read)
        ReportError(("Could not read index file " + file).c_str());
    ShowStatus("");
    IndexModified = FALSE;
    // A file that did not read is told to the caller too: a script must not go on as if the
    // index were there.
    return read ? 1 : 0;
}

int SaveIndex(const char* path, int ask)
{
    if (path)
        SetCurrentIndexFile(path);
    if (ask || !path) {
        std::string chosen;
        if (!AskForIndexFile("Hypertext index file to save to", path, qzSAVE | qzOVERWRITE_PROMPT, chosen))
            return 0;
        SetCurrentIndexFile(chosen.c_str());
    }
    if (EditLevel > 1) {
        for (qzNode* node = CardList.First(); node; node = node->Next())
            if (!((vkCard*)node->Data())->SaveIfModified(!ask))
                return 0;
    }
    if (!CurrentIndexFile)
        return 0;
    std::string target = CurrentIndexFile;
    if (!WriteIndexReplacing(target.c_str(), "index.bak"))
        return 0;
    SearchPath.AddFileDirectory(target.c_str());
    return 1;
}

int WriteIndexReplacing(const char* path, const char* backup)
{
    std::string target = path ? path : "";
    char localBuffer[512];
    char* buffer = ScratchPathBuffer ? ScratchPathBuffer : localBuffer;
    buffer[0] = 0;
    ShowStatus("Saving index...");
    qzBeginBusyCursor(StockWaitCursor);
    Bool modified = IndexModified;
    std::ostringstream text;
    int written = WriteIndexFile(text);
    bool placed = written && text && ReplaceIndexFile(text.str(), target, backup, buffer);
    qzEndBusyCursor();
    ShowStatus("");
    if (!written)
        return 0;
    if (!placed) {
        // The index is not saved: it keeps its changes.
        IndexModified = modified;
        ReportError(("Could not write index file " + target).c_str());
        return 0;
    }
    return 1;
}

int ClearIndex()
{
    // A card being shown, loaded or deleted further out (the index cleared from a handler) would
    // refuse its deletion, and the index would stay half cleared. Every card is in the list, so
    // each is asked of its own mark: asking a card of the ones below it too would walk every
    // hierarchy once for each of its cards. With no card marked the pass is spared: in a large
    // index it is a miss of the cache for every card.
    if (vkCardBusy::AnyCardMarked())
        for (qzNode* node = CardList.First(); node; node = node->Next()) {
            vkCard* card = (vkCard*)node->Data();
            if (CardBusyOrSay("ClearIndex", card) || (card->held > 0 && CardHeldOrSay("ClearIndex", card)))
                return 0;
        }
    ClearCardTree();
    // The whole index goes, so the object table is emptied in one step at the end: taking the
    // cards' entries out one by one cost a miss of the cache each, some tenth of loading an index
    // over another. They are put off meanwhile, so a handler looking an object up finds the table
    // as if each had gone, and should a handler keep its card, those put off are made and the
    // entries of the cards left stay.
    BeginIndexRemovals();
    // A forced deletion deletes unless a handler it raised made its card held: the card leaves
    // CardList in its destructor.
    while (qzNode* node = CardList.First())
        if (!DestroyCard((vkCard*)node->Data(), TRUE)) {
            EndIndexRemovals();
            return 0;
        }
    TopCard = nullptr;
    ClearIndexObjects();
    EndIndexRemovals();
    return 1;
}

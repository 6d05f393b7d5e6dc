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
#include "foundation/qzPathUtils.h"
#include "foundation/qzProlog.h"
#include "foundation/qzSysUtils.h"
#include "foundation/qzUtilities.h"
#include "graphics/qzStockObjects.h"
#include "windows/qzCommonDialogs.h"

#include <windows.h>

#include <cstdint>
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

// The clauses of one functor by their "id" (the first of an id keeps it), with the objects made
// from them. A clause database hashes into a few hundred buckets, too few for large indexes; the
// table is one block sized once for all its clauses.
class ClausesById
{
public:
    explicit ClausesById(const std::vector<PrologTerm*>& all)
    {
        table.Reserve(all.size());
        for (PrologTerm* clause : all) {
            long id = 0;
            clause->GetAttributeValue("id", id);
            table.Add(Slot{id, clause});
        }
    }
    PrologTerm* Clause(long id) const
    {
        Slot* found = table.Find(Slot{id, nullptr});
        return found ? found->clause : nullptr;
    }
    // The object made from the clause with that id, or null.
    void* Object(long id) const
    {
        PrologTerm* clause = Clause(id);
        return clause ? clause->GetClientData() : nullptr;
    }

private:
    struct Slot {
        long id;
        PrologTerm* clause;

        bool Used() const { return clause != nullptr; }
        bool SameKey(const Slot& other) const { return id == other.id; }
        size_t Hash() const
        {
            uint32_t h = (uint32_t)id * 2654435761u;
            return h ^ (h >> 15);
        }
    };
    vkIdTable<Slot> table;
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
    PrologDatabase database;
    if (!path || !database.Read(path) || database.EndedInComment())
        return 0;
    database.BeginFind();
    PrologTerm* header = database.FindClauseByFunctor("header");
    if (!header) {
        ReportError((std::string(path) + " is not a valid index file!").c_str());
        return 0;
    }
    long topCardId = 0;
    header->GetAttributeValue("top_card", topCardId);
    // The clauses of each kind in file order, sorted out in one pass over the database.
    std::vector<PrologTerm*> cardClauses, itemClauses, linkClauses;
    for (qzNode* node = database.First(); node; node = node->Next()) {
        PrologTerm* clause = (PrologTerm*)node->Data();
        if (clause->IsFunctor("card"))
            cardClauses.push_back(clause);
        else if (clause->IsFunctor("item"))
            itemClauses.push_back(clause);
        else if (clause->IsFunctor("link"))
            linkClauses.push_back(clause);
    }
    const ClausesById cardsById(cardClauses), itemsById(itemClauses);

    std::vector<PrologTerm*> cardsRead;
    for (PrologTerm* clause : cardClauses) {
        const char* type = TextOf(clause->AttributeValue("type"));
        vkCard* card = type ? (vkCard*)CreateCardByTypeName(type) : nullptr;
        if (!card)
            continue;
        card->ReadPrologAttributes(clause);
        CardList.Append(card);
        clause->SetClientData(card);
        cardsRead.push_back(clause);
    }

    std::string previousType;
    bool typeSeen = false;
    long previousCard = -1;
    for (PrologTerm* clause : itemClauses) {
        static const char* const names[] = {"type", "card"};
        PrologTerm* values[2];
        clause->AttributeValues(names, 2, values);
        if (const char* type = TextOf(values[0])) {
            previousType = type;
            typeSeen = true;
        }
        long cardId = -1;
        PrologTerm::ReadValue(values[1], cardId);
        if (cardId == -1)
            cardId = previousCard;
        else
            previousCard = cardId;
        vkCard* card = (vkCard*)cardsById.Object(cardId);
        if (!typeSeen || !card)
            continue;
        vkItem* item = (vkItem*)CreateItemByTypeName(previousType.c_str());
        if (!item)
            continue;
        item->card = card;
        card->AddItem(item);
        item->ReadPrologAttributes(clause);
        clause->SetClientData(item);
    }

    for (PrologTerm* clause : linkClauses) {
        static const char* const names[] = {"type", "to_item", "from_item"};
        PrologTerm* values[3];
        clause->AttributeValues(names, 3, values);
        const char* type = TextOf(values[0]);
        if (!type)
            continue;
        long toId = 0, fromId = 0;
        PrologTerm::ReadValue(values[1], toId);
        PrologTerm::ReadValue(values[2], fromId);
        vkItem* to = (vkItem*)itemsById.Object(toId);
        vkItem* from = (vkItem*)itemsById.Object(fromId);
        if (!to || !from)
            continue;
        vkLink* link = (vkLink*)CreateLinkByTypeName(type);
        if (!link)
            continue;
        link->ReadPrologAttributes(clause);
        clause->SetClientData(link);
        link->Attach(from, to);
    }

    for (PrologTerm* clause : cardsRead) {
        vkCard* card = (vkCard*)clause->GetClientData();
        card->specialItem = (vkItem*)itemsById.Object(card->specialItemId);
        if (PrologTerm* sorted = clause->AttributeValue("sorted_items")) {
            for (PrologTerm* id = sorted->GetFirst(); id; id = id->GetNext())
                if (vkItem* item = (vkItem*)itemsById.Object(id->IntegerValue()))
                    card->GetOrderedLinks().Append(item);
        }
        card->RelinkOrderedLinks();
    }
    TopCard = (vkCard*)cardsById.Object(topCardId);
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
    ClearIndex();
    int read = ReadIndexFile(file.c_str());
    qzEndBusyCursor();
    if (!read)
        ReportError(("Could not read index file " + file).c_str());
    ShowStatus("");
    IndexModified = FALSE;
    return 1;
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

void ClearIndex()
{
    ClearCardTree();
    // A forced deletion always deletes: the card leaves CardList in its destructor.
    while (qzNode* node = CardList.First())
        DestroyCard((vkCard*)node->Data(), TRUE);
    TopCard = nullptr;
    ClearIndexObjects();
}

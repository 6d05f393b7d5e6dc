// The index file: written and read back whole, what the reader tolerates, and saving through a
// temporary file with the backup, also when the index file cannot be replaced.
#include "life_fixture.h"

#include "app/cards/CommandLine.h"
#include "foundation/qzPathUtils.h"
#include "foundation/qzProlog.h"
#include "foundation/qzSysUtils.h"
#include "foundation/qzUtilities.h"
#include "support/test_paths.h"

#include <windows.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

using namespace lifetest;

namespace {

// The index in a scratch folder that is also the current directory (where "index.bak" goes).
struct IndexFiles : Life {
    std::string dir, path, backup;
    char previous[MAX_PATH] = "";
    IndexFiles()
    {
        dir = morvatest::ScratchDir("cards-index-file");
        path = dir + "\\test.ind";
        backup = dir + "\\index.bak";
        DeleteFileA(path.c_str());
        DeleteFileA(backup.c_str());
        GetCurrentDirectoryA(sizeof previous, previous);
        SetCurrentDirectoryA(dir.c_str());
        delete[] CurrentIndexFile;
        CurrentIndexFile = nullptr;
    }
    ~IndexFiles()
    {
        SetCurrentDirectoryA(previous);
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        delete[] CurrentIndexFile;
        CurrentIndexFile = nullptr;
    }

    // Three cards of two items each (the special item first), one link from the second item of
    // the first card to the special item of the third; the second card is the top card.
    std::vector<vkCard*> Fixture()
    {
        std::vector<vkCard*> cards;
        for (const char* name : {"First", "Second", "Third"}) {
            vkCard* card = NewCard("Text card", name);
            Item(card, (std::string(name) + " item").c_str());
            cards.push_back(card);
        }
        vkItem* from = (vkItem*)cards[0]->GetItems()->Nth(1)->Data();
        from->LinkToItem(cards[2]->GetSpecialItem());
        TopCard = cards[1];
        return cards;
    }
};

// Every id of the index, in order: each card with its items, then the links with their ends.
std::string Shape()
{
    std::ostringstream out;
    for (qzNode* node = CardList.First(); node; node = node->Next()) {
        vkCard* card = (vkCard*)node->Data();
        out << "card " << card->GetId() << " " << card->GetTitle() << " special "
            << (card->GetSpecialItem() ? card->GetSpecialItem()->GetId() : 0) << " items";
        for (qzNode* i = card->GetItems()->First(); i; i = i->Next())
            out << " " << ((vkItem*)i->Data())->GetId();
        out << " ordered";
        for (qzNode* i = card->GetOrderedLinks().First(); i; i = i->Next())
            out << " " << ((vkItem*)i->Data())->GetId();
        out << "\n";
    }
    for (qzNode* node = LinkList.First(); node; node = node->Next()) {
        vkLink* link = (vkLink*)node->Data();
        out << "link " << link->GetId() << " " << link->GetFromItem()->GetId() << " -> "
            << link->GetToItem()->GetId() << "\n";
    }
    out << "top " << (TopCard ? TopCard->GetId() : 0) << "\n";
    return out.str();
}

int TemporaryIndexFiles()
{
    char folder[MAX_PATH] = "";
    GetTempPathA(sizeof folder, folder);
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((std::string(folder) + "indx*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    int n = 0;
    do
        n++;
    while (FindNextFileA(search, &found));
    FindClose(search);
    return n;
}

}  // namespace

TEST_CASE_FIXTURE(IndexFiles, "an index saved and loaded again has the same cards, items, link, order, top card and ids")
{
    cardstest::Boxes boxes;
    Fixture();
    std::string before = Shape();
    CHECK(SaveIndex(path.c_str(), FALSE) == 1);
    CHECK(!IndexModified);
    CHECK(boxes.seen.empty());

    // Later items of the same type on a card carry neither "type" nor "card".
    std::string text = morvatest::ReadFile(path);
    CHECK(text.find("header(morva_version = 1.87") == 0);
    CHECK(text.find("no_cards = 3") != std::string::npos);
    CHECK(text.find("no_links = 1") != std::string::npos);
    size_t itemClauses = 0, typed = 0, carded = 0;
    for (size_t at = text.find("item(id"); at != std::string::npos; at = text.find("item(id", at + 1)) {
        std::string clause = text.substr(at, text.find(").", at) - at);
        itemClauses++;
        typed += clause.find("type =") != std::string::npos;
        carded += clause.find("card =") != std::string::npos;
    }
    CHECK(itemClauses == 6);
    CHECK(typed == 1);
    CHECK(carded == 3);

    ClearIndex();
    CHECK(CardList.Number() == 0);
    CHECK(LinkList.Number() == 0);
    CHECK(TopCard == nullptr);
    long next = qzNewId();
    IndexModified = TRUE;
    CHECK(LoadIndex(path.c_str(), FALSE) == 1);
    CHECK(Shape() == before);
    CHECK(!IndexModified);
    CHECK(boxes.seen.empty());
    // The ids read stay below new ones.
    CHECK(qzNewId() > next);
    // Saved again, the index file is the same bytes.
    CHECK(SaveIndex(path.c_str(), FALSE) == 1);
    CHECK(morvatest::ReadFile(path) == text);
    // The loaded objects are found by their keys, and the link goes with its card.
    vkCard* first = (vkCard*)CardList.First()->Data();
    CHECK(FindIndexObject((int32_t)first->GetId(), -1) == first);
    CHECK(DestroyCard(first, TRUE) == 1);
    CHECK(LinkList.Number() == 0);
    vkCard* third = (vkCard*)CardList.Nth(1)->Data();
    CHECK(third->GetSpecialItem()->GetLinks()->Number() == 0);
}

TEST_CASE_FIXTURE(IndexFiles, "each loaded link keeps its own entry in the ordered links, also two links to one item")
{
    // Ordered B, C, B: the second link to B owns the third entry, so deleting it leaves B, C.
    vkCard* a = NewCard("Text card", "A");
    vkCard* b = NewCard("Text card", "B");
    vkCard* c = NewCard("Text card", "C");
    a->GetSpecialItem()->LinkToItem(b->GetSpecialItem());
    a->GetSpecialItem()->LinkToItem(c->GetSpecialItem());
    a->GetSpecialItem()->LinkToItem(b->GetSpecialItem());
    TopCard = a;
    std::ostringstream saved;
    REQUIRE(WriteIndexFile(saved) == 1);
    REQUIRE(morvatest::WriteFile(path, saved.str()));
    ClearIndex();
    REQUIRE(ReadIndexFile(path.c_str()) == 1);
    vkCard* loaded = (vkCard*)CardList.First()->Data();
    auto orderedOf = [](vkCard* card) {
        std::vector<vkItem*> out;
        for (qzNode* node = card->GetOrderedLinks().First(); node; node = node->Next())
            out.push_back((vkItem*)node->Data());
        return out;
    };
    std::vector<vkItem*> ordered = orderedOf(loaded);
    REQUIRE(ordered.size() == 3);
    vkLink* last = (vkLink*)LinkList.Nth(2)->Data();
    CHECK(last->GetToItem() == ordered[2]);
    loaded->DeleteLink(last);
    CHECK(orderedOf(loaded) == std::vector<vkItem*>{ordered[0], ordered[1]});
}

TEST_CASE_FIXTURE(IndexFiles, "cards that order their links and cards that order none load and save again byte for byte")
{
    // A orders B, C, B; D links to B and C but orders nothing (a file may leave sorted_items out).
    // Each of A's links keeps its own entry, and D's links take none of A's.
    vkCard* a = NewCard("Text card", "A");
    vkCard* b = NewCard("Text card", "B");
    vkCard* c = NewCard("Text card", "C");
    vkCard* d = NewCard("Text card", "D");
    a->GetSpecialItem()->LinkToItem(b->GetSpecialItem());
    d->GetSpecialItem()->LinkToItem(b->GetSpecialItem());
    a->GetSpecialItem()->LinkToItem(c->GetSpecialItem());
    d->GetSpecialItem()->LinkToItem(c->GetSpecialItem());
    a->GetSpecialItem()->LinkToItem(b->GetSpecialItem());
    TopCard = a;
    std::ostringstream made;
    REQUIRE(WriteIndexFile(made) == 1);
    std::string file = made.str();
    const std::string dOrders = ",\n  sorted_items = [" + std::to_string(b->GetSpecialItem()->GetId()) + ", " +
                                std::to_string(c->GetSpecialItem()->GetId()) + "]";
    size_t at = file.find(dOrders, file.find("title = \"D\""));
    REQUIRE(at != std::string::npos);
    file.erase(at, dOrders.size());
    REQUIRE(file.find("sorted_items") != std::string::npos);  // A's are kept
    REQUIRE(morvatest::WriteFile(path, file));
    ClearIndex();
    REQUIRE(ReadIndexFile(path.c_str()) == 1);
    std::ostringstream again;
    REQUIRE(WriteIndexFile(again) == 1);
    CHECK(again.str() == file);

    auto cardTitled = [](const char* title) {
        for (qzNode* node = CardList.First(); node; node = node->Next())
            if (std::string(((vkCard*)node->Data())->GetTitle()) == title)
                return (vkCard*)node->Data();
        return (vkCard*)nullptr;
    };
    auto titles = [](vkCard* card) {
        std::string out;
        for (qzNode* node = card->GetOrderedLinks().First(); node; node = node->Next())
            out += std::string(((vkItem*)node->Data())->card->GetTitle()) + " ";
        return out;
    };
    vkCard* loadedA = cardTitled("A");
    vkCard* loadedD = cardTitled("D");
    REQUIRE(loadedA != nullptr);
    REQUIRE(loadedD != nullptr);
    CHECK(titles(loadedA) == "B C B ");
    CHECK(titles(loadedD) == "");
    // D's links go; A's order stays. Then A's last link to B goes: its own entry, the third.
    std::vector<vkLink*> fromD, fromA;
    for (qzNode* node = LinkList.First(); node; node = node->Next()) {
        vkLink* link = (vkLink*)node->Data();
        (link->GetFromItem()->card == loadedD ? fromD : fromA).push_back(link);
    }
    REQUIRE(fromD.size() == 2);
    REQUIRE(fromA.size() == 3);
    for (vkLink* link : fromD)
        loadedD->DeleteLink(link);
    CHECK(titles(loadedA) == "B C B ");
    CHECK(titles(loadedD) == "");
    loadedA->DeleteLink(fromA[2]);
    CHECK(titles(loadedA) == "B C ");
}

TEST_CASE_FIXTURE(IndexFiles, "the reader fills missing item types and cards, finds the header anywhere, and skips what it cannot place")
{
    cardstest::Boxes boxes;
    REQUIRE(morvatest::WriteFile(path,
                                 "card(id = 900, type = \"Text card\", title = \"A\", special_item = 901, "
                                 "sorted_items = [911, 999]).\n"
                                 "header(morva_version = 1.87, top_card = 910, no_cards = 3, no_links = 2).\n"
                                 "card(id = 905, type = \"Unknown card\", title = \"U\").\n"
                                 "card(id = 910, type = \"Text card\", special_item = 911).\n"
                                 "item(id = 901, type = \"Default item\", card = 900).\n"
                                 "item(id = 902).\n"
                                 "item(id = 906, card = 905).\n"
                                 "item(id = 911, card = 910).\n"
                                 "link(id = 920, type = \"Default link\", from_item = 902, to_item = 911).\n"
                                 "link(id = 921, type = \"Default link\", from_item = 777, to_item = 911).\n"));
    CHECK(LoadIndex(path.c_str(), FALSE) == 1);
    CHECK(boxes.seen.empty());
    CHECK(Shape() == "card 900 A special 901 items 901 902 ordered 911\n"
                     "card 910 No title special 911 items 911 ordered\n"
                     "link 920 902 -> 911\n"
                     "top 910\n");
    CHECK(!IndexModified);
    CHECK(FindIndexObject(905, -1) == nullptr);
    CHECK(std::string(CurrentIndexFile) == path);
}

TEST_CASE_FIXTURE(IndexFiles, "cards, items and links out of file order load as the whole file read at once gives them")
{
    // Read with the header first, the clauses are placed as they are read, the items and links
    // that come before what they name waiting; with the header last, the file is read whole
    // first. Both must give the same index, also for a second item of one id.
    const char* card900 = "card(id = 900, type = \"Text card\", title = \"A\", special_item = 901, "
                          "sorted_items = [911, 912]).\n";
    const char* card910 = "card(id = 910, type = \"Text card\", title = \"B\", special_item = 911).\n";
    const char* i901 = "item(id = 901, type = \"Default item\", card = 900).\n";
    const char* i902 = "item(id = 902).\n";
    const char* i911 = "item(id = 911, card = 910).\n";
    const char* i912 = "item(id = 912, card = 910).\n";
    const char* again912 = "item(id = 912, card = 900).\n";
    const char* l920 = "link(id = 920, type = \"Default link\", from_item = 902, to_item = 911).\n";
    const char* l921 = "link(id = 921, type = \"Default link\", from_item = 912, to_item = 901).\n";
    const char* l922 = "link(id = 922, type = \"Default link\", from_item = 901, to_item = 911).\n";
    const std::string header = "header(morva_version = 1.87, top_card = 910).\n";
    const std::vector<std::vector<const char*>> orders = {
        {card900, i901, i902, card910, i911, i912, again912, l920, l921, l922},
        {i911, i912, card900, i901, i902, card910, again912, l920, l921, l922},  // items before their cards
        {l920, l921, card900, i901, i902, card910, i911, i912, again912, l922},  // links before their items
        {card900, i901, l922, i902, card910, i911, again912, i912, l920, l921},  // a link between items
    };
    const std::string firstOrder = "card 900 A special 901 items 901 902 912 ordered 911 912\n"
                                   "card 910 B special 911 items 911 912 ordered\n"
                                   "link 920 902 -> 911\nlink 921 912 -> 901\nlink 922 901 -> 911\ntop 910\n";
    for (size_t n = 0; n < orders.size(); n++) {
        CAPTURE(n);
        std::string clauses;
        for (const char* clause : orders[n])
            clauses += clause;
        std::string shapes[2];
        for (int last = 0; last < 2; last++) {
            REQUIRE(morvatest::WriteFile(path, last ? clauses + header : header + clauses));
            cardstest::Boxes boxes;
            CHECK(LoadIndex(path.c_str(), FALSE) == 1);
            CHECK(boxes.seen.empty());
            shapes[last] = Shape();
        }
        CHECK(shapes[0] == shapes[1]);
        if (n == 0)
            CHECK(shapes[0] == firstOrder);
    }
}

TEST_CASE_FIXTURE(IndexFiles, "ids before the first, far past the others or below zero, and an id met again once many ids came, keep their first clause's object")
{
    // The ids of a file mostly come in a row from the first; these do not. 70000 lies far past
    // the first id when its card comes, and among the ids in a row once some nine thousand items
    // have come: the card clause that names it again must still leave it to the first, and the
    // item naming it then belongs to the first. Read placed as it comes and read whole alike.
    auto card = [](long id, const char* title, long special) {
        return "card(id = " + std::to_string(id) + ", type = \"Text card\", title = \"" + title +
               "\", special_item = " + std::to_string(special) + ").\n";
    };
    auto item = [](long id, long cardId) {
        return "item(id = " + std::to_string(id) + ", type = \"Default item\", card = " + std::to_string(cardId) +
               ").\n";
    };
    auto link = [](long id, long from, long to) {
        return "link(id = " + std::to_string(id) + ", type = \"Default link\", from_item = " + std::to_string(from) +
               ", to_item = " + std::to_string(to) + ").\n";
    };
    std::string clauses = card(100, "First", 101) + item(101, 100) + card(70000, "Far", 70001) + item(70001, 70000) +
                          card(50, "Before", 51) + item(51, 50) + card(-7, "Below", -6) + item(-6, -7) +
                          card(2000000000, "Farthest", 2000000001) + item(2000000001, 2000000000);
    for (long id = 102; id < 9200; id++)
        clauses += "item(id = " + std::to_string(id) + ", card = 100).\n";
    clauses += card(70000, "Again", 70002) + item(70003, 70000) + item(101, 50);
    clauses += link(9300, 70003, 2000000001) + link(9301, -6, 51) + link(9302, 9199, 70001) + link(9303, 101, -6);
    const std::string header = "header(morva_version = 1.87, top_card = 70000).\n";
    const std::vector<std::string> expected = {
        "card 70000 Far special 70001 items 70001 70003 ordered\n",
        "card 50 Before special 51 items 51 101 ordered\n",
        "card -7 Below special -6 items -6 ordered\n",
        "card 2000000000 Farthest special 2000000001 items 2000000001 ordered\n",
        "card 70000 Again special 0 items ordered\n",
        "link 9300 70003 -> 2000000001\nlink 9301 -6 -> 51\nlink 9302 9199 -> 70001\nlink 9303 101 -> -6\ntop 70000\n",
    };
    std::string shapes[2];
    for (int last = 0; last < 2; last++) {
        CAPTURE(last);
        REQUIRE(morvatest::WriteFile(path, last ? clauses + header : header + clauses));
        cardstest::Boxes boxes;
        CHECK(LoadIndex(path.c_str(), FALSE) == 1);
        CHECK(boxes.seen.empty());
        shapes[last] = Shape();
        for (const std::string& part : expected)
            CHECK(shapes[last].find(part) != std::string::npos);
        CHECK(shapes[last].find("card 100 First special 101 items 101 102 103 ") == 0);
        CHECK(CardList.Number() == 6);
        CHECK(TopCard == FindIndexObject(70000, -1));
        CHECK(std::string(TopCard->GetTitle()) == "Far");
    }
    CHECK(shapes[0] == shapes[1]);
}

TEST_CASE_FIXTURE(IndexFiles, "a file that fails to read after its first clauses were placed leaves the present index as it was")
{
    // Read into the present index, as "-f" does: what was made from the clauses before the
    // fault goes again, and the next new id is the one it was.
    // A card of the file with the id of a present card does not take its place among the index
    // objects, and its going leaves the present card there.
    std::vector<vkCard*> present = Fixture();
    IndexModified = FALSE;
    const std::string shape = Shape();
    const long nextId = qzGetCurrentId();
    const long clash = present[0]->GetId();
    const std::string placed = "header(morva_version = 1.87, top_card = 5900).\n"
                               "card(id = 5900, type = \"Text card\", title = \"New\", special_item = 5901).\n"
                               "item(id = 5901, type = \"Default item\", card = 5900).\n"
                               "item(id = 5902).\n"
                               "link(id = 5903, type = \"Default link\", from_item = 5902, to_item = 5901).\n";
    const std::string clashing = "card(id = " + std::to_string(clash) + ", type = \"Text card\").\n";
    for (const char* fault : {"card(id = 5910, type = .\n", "/* a comment cut short\n"}) {
        CAPTURE(fault);
        REQUIRE(morvatest::WriteFile(path, placed + clashing + fault));
        cardstest::Boxes boxes;
        CHECK(ReadIndexFile(path.c_str()) == 0);
        CHECK(boxes.seen.empty());
        CHECK(Shape() == shape);
        CHECK(qzGetCurrentId() == nextId);
        CHECK(!IndexModified);
        for (long id : {5901L, 5902L})
            CHECK(FindIndexObject(5900, (int32_t)id) == nullptr);
        CHECK(FindIndexObject(5900, -1) == nullptr);
        CHECK(FindIndexObject(0, 5903) == nullptr);
        CHECK(FindIndexObject((int32_t)clash, -1) == present[0]);
    }
    // Whole, the same clauses load beside the present ones.
    REQUIRE(morvatest::WriteFile(path, placed));
    CHECK(ReadIndexFile(path.c_str()) == 1);
    CHECK(CardList.Number() == 4);
    CHECK(LinkList.Number() == 2);
    CHECK(FindIndexObject(0, 5903) != nullptr);
}

TEST_CASE_FIXTURE(IndexFiles, "a file without a header is refused with both messages, answers 0 and leaves the index empty")
{
    Fixture();
    REQUIRE(morvatest::WriteFile(path, "card(id = 900, type = \"Text card\").\n"));
    cardstest::Boxes boxes;
    CHECK(LoadIndex(path.c_str(), FALSE) == 0);
    CHECK(boxes.Texts("Morva Error") ==
          std::vector<std::string>{path + " is not a valid index file!", "Could not read index file " + path});
    CHECK(CardList.Number() == 0);
    CHECK(TopCard == nullptr);

    // A file that is not there leaves the index alone.
    Fixture();
    std::string shape = Shape();
    std::string missing = dir + "\\missing.ind";
    cardstest::Boxes more;
    CHECK(LoadIndex(missing.c_str(), FALSE) == 0);
    CHECK(more.Texts("Morva Error") == std::vector<std::string>{"Could not open index file " + missing});
    CHECK(Shape() == shape);
}

TEST_CASE_FIXTURE(IndexFiles, "saving keeps the old index as index.bak; without a top card nothing is written")
{
    REQUIRE(morvatest::WriteFile(path, "old index\n"));
    REQUIRE(morvatest::WriteFile(backup, "old backup\n"));
    int temporaries = TemporaryIndexFiles();
    {
        cardstest::Boxes boxes;
        NewCard("Text card", "Alone");
        CHECK(SaveIndex(path.c_str(), FALSE) == 0);
        CHECK(boxes.Texts("Morva Error") == std::vector<std::string>{"No top card! Cannot save index."});
        CHECK(morvatest::ReadFile(path) == "old index\n");
        CHECK(morvatest::ReadFile(backup) == "old backup\n");
    }
    TopCard = (vkCard*)CardList.First()->Data();
    CHECK(SaveIndex(path.c_str(), FALSE) == 1);
    CHECK(morvatest::ReadFile(backup) == "old index\n");
    CHECK(morvatest::ReadFile(path).find("title = \"Alone\"") != std::string::npos);
    CHECK(TemporaryIndexFiles() == temporaries);
}

TEST_CASE_FIXTURE(IndexFiles, "an index file that cannot be replaced keeps its text, and the index its changes")
{
    REQUIRE(morvatest::WriteFile(path, "old index\n"));
    REQUIRE(morvatest::WriteFile(backup, "old backup\n"));
    REQUIRE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
    int temporaries = TemporaryIndexFiles();
    Fixture();
    IndexModified = TRUE;
    cardstest::Boxes boxes;
    CHECK(SaveIndex(path.c_str(), FALSE) == 0);
    CHECK(boxes.Texts("Morva Error") == std::vector<std::string>{"Could not write index file " + path});
    CHECK(morvatest::ReadFile(path) == "old index\n");
    CHECK(morvatest::ReadFile(backup) == "old backup\n");
    CHECK(IndexModified);
    CHECK(TemporaryIndexFiles() == temporaries);

    // A folder that does not exist cannot take the file either.
    std::string nowhere = dir + "\\no such folder\\test.ind";
    cardstest::Boxes more;
    CHECK(SaveIndex(nowhere.c_str(), FALSE) == 0);
    CHECK(more.Texts("Morva Error") == std::vector<std::string>{"Could not write index file " + nowhere});
    CHECK(morvatest::ReadFile(backup) == "old backup\n");
}

// The files of a folder with their sizes, by name: "a 12, b 3".
static std::string FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return "";
    do
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.push_back(std::string(found.cFileName) + " " + std::to_string(found.nFileSizeLow));
    while (FindNextFileA(search, &found));
    FindClose(search);
    std::sort(names.begin(), names.end());
    std::string all;
    for (const std::string& name : names)
        all += (all.empty() ? "" : ", ") + name;
    return all;
}

TEST_CASE_FIXTURE(IndexFiles, "a save onto a full disk says so and keeps the old index and backup; a killed save's leftover goes")
{
    REQUIRE(morvatest::WriteFile(path, "old index\n"));
    REQUIRE(morvatest::WriteFile(backup, "old backup\n"));
    Fixture();
    IndexModified = TRUE;
    {
        cardstest::Boxes boxes;
        qzSetReplacementDevice(morvatest::FullDevice());
        CHECK(SaveIndex(path.c_str(), FALSE) == 0);
        qzSetReplacementDevice(nullptr);
        CHECK(boxes.Texts("Morva Error") == std::vector<std::string>{"Could not write index file " + path});
        CHECK(FilesIn(dir) == "index.bak 11, test.ind 10");
        CHECK(IndexModified);
    }
    // What a save killed half-way leaves beside the index goes with the next save.
    REQUIRE(morvatest::WriteFile(path + ".$$$", "card(id = 1"));
    CHECK(SaveIndex(path.c_str(), FALSE) == 1);
    CHECK(morvatest::ReadFile(backup) == "old index\n");
    std::string files = FilesIn(dir);
    CHECK(files.find("index.bak 10, test.ind ") == 0);
    CHECK(files.find(",", files.find("test.ind")) == std::string::npos);
}

TEST_CASE_FIXTURE(IndexFiles, "an index that does not fit on its small volume is not saved, and the old one stays whole")
{
    std::string why;
    std::string volume = morvatest::SmallVolume(&why);
    if (volume.empty()) {
        MESSAGE("skipped: " << why);
        return;
    }
    std::string full = volume + "\\full.ind";
    // An old index of some 32 KB leaves less room than the new one needs.
    std::string old = "header(top_card = 0).\n" + std::string(31872, '%') + "\n";
    REQUIRE(morvatest::WriteFile(full, old));
    Fixture();
    for (int i = 0; i < 300; i++)
        NewCard("Text card", std::string(100, 'a' + i % 26).c_str());
    cardstest::Boxes boxes;
    CHECK(SaveIndex(full.c_str(), FALSE) == 0);
    CHECK(boxes.Texts("Morva Error") == std::vector<std::string>{"Could not write index file " + full});
    CHECK(morvatest::ReadFile(full) == old);
    CHECK(FilesIn(volume) == "full.ind " + std::to_string(old.size()) + ", mounted 0");
    DeleteFileA(full.c_str());
}

TEST_CASE_FIXTURE(IndexFiles, "an index cut short is reported and not saved over; one cut between clauses loads what it holds")
{
    Fixture();
    REQUIRE(SaveIndex(path.c_str(), FALSE) == 1);
    std::string text = morvatest::ReadFile(path) + "/* the end of the index */\n";
    size_t second = text.find("card(", text.find("card(") + 1);
    size_t link = text.find("link(");
    REQUIRE(second != std::string::npos);
    REQUIRE(link != std::string::npos);
    // In the middle of the second card's clause, of its title, and of the comment after the last
    // clause: the file itself shows it is cut short.
    for (size_t cut : {second + 10, text.find("Second", second) + 3, text.find("the end")}) {
        CAPTURE(cut);
        std::string cutText = text.substr(0, cut);
        REQUIRE(morvatest::WriteFile(path, cutText));
        cardstest::Boxes boxes;
        CHECK(LoadIndex(path.c_str(), FALSE) == 0);
        CHECK(boxes.Texts("Morva Error") == std::vector<std::string>{"Could not read index file " + path});
        CHECK(CardList.Number() == 0);
        CHECK(TopCard == nullptr);
        // The empty index is not saved over the file.
        cardstest::Boxes save;
        CHECK(SaveIndex(path.c_str(), FALSE) == 0);
        CHECK(save.Texts("Morva Error") == std::vector<std::string>{"No top card! Cannot save index."});
        CHECK(morvatest::ReadFile(path) == cutText);
    }
    // Cut after a whole clause, a file is a smaller index: the first card alone (its top card,
    // the second, missing), or the cards without their link.
    struct Cut {
        size_t at;
        int cards;
        bool top;
    } cuts[] = {{second, 1, false}, {link, 3, true}};
    for (const Cut& cut : cuts) {
        CAPTURE(cut.at);
        REQUIRE(morvatest::WriteFile(path, text.substr(0, cut.at)));
        cardstest::Boxes boxes;
        CHECK(LoadIndex(path.c_str(), FALSE) == 1);
        CHECK(boxes.seen.empty());
        CHECK(CardList.Number() == cut.cards);
        CHECK(LinkList.Number() == 0);
        CHECK((TopCard != nullptr) == cut.top);
    }
    // Whole, with its closed comment, it loads.
    REQUIRE(morvatest::WriteFile(path, text));
    cardstest::Boxes boxes;
    CHECK(LoadIndex(path.c_str(), FALSE) == 1);
    CHECK(boxes.seen.empty());
    CHECK(CardList.Number() == 3);
    CHECK(LinkList.Number() == 1);
}

TEST_CASE_FIXTURE(IndexFiles, "stale header counts, a top card not in the file and a skipped card type load, and save what loaded")
{
    const std::string card2 = "card(id = 2, type = \"Text card\", title = \"A\", special_item = 3).\n"
                              "item(id = 3, type = \"Default item\", card = 2).\n";
    struct Row {
        const char* what;
        std::string text;
        const char* shape;
        bool saves;  // else the save is refused
    } rows[] = {
        {"header counts above the clauses", "header(morva_version = 1.87, top_card = 2, no_cards = 5, no_links = 0).\n" + card2,
         "card 2 A special 3 items 3 ordered\ntop 2\n", true},
        {"a top card that is not in the file", "header(morva_version = 1.87, top_card = 77, no_cards = 1, no_links = 0).\n" + card2,
         "card 2 A special 3 items 3 ordered\ntop 0\n", false},
        // The unknown card is skipped with its item, and the link to that item with them.
        {"a card type skipped",
         "header(morva_version = 1.87, top_card = 2, no_cards = 3, no_links = 1).\n" + card2 +
             "card(id = 4, type = \"Unknown card\", title = \"U\", special_item = 5).\n"
             "item(id = 5, card = 4).\n"
             "link(id = 6, type = \"Default link\", from_item = 3, to_item = 5).\n",
         "card 2 A special 3 items 3 ordered\ntop 2\n", true},
    };
    for (const Row& row : rows) {
        CAPTURE(row.what);
        REQUIRE(morvatest::WriteFile(path, row.text));
        cardstest::Boxes boxes;
        CHECK(LoadIndex(path.c_str(), FALSE) == 1);
        CHECK(boxes.seen.empty());
        CHECK(Shape() == row.shape);
        cardstest::Boxes save;
        if (row.saves) {
            // The header counts what was saved.
            CHECK(SaveIndex(path.c_str(), FALSE) == 1);
            CHECK(save.seen.empty());
            std::string written = morvatest::ReadFile(path);
            for (const char* counted : {"top_card = 2,", "no_cards = 1,", "no_links = 0)"})
                CHECK(written.find(counted) != std::string::npos);
            CHECK(written.find("Unknown card") == std::string::npos);
            // And it loads again as it was.
            CHECK(LoadIndex(path.c_str(), FALSE) == 1);
            CHECK(Shape() == row.shape);
        } else {
            CHECK(SaveIndex(path.c_str(), FALSE) == 0);
            CHECK(save.Texts("Morva Error") == std::vector<std::string>{"No top card! Cannot save index."});
            CHECK(morvatest::ReadFile(path) == row.text);
        }
    }
}

TEST_CASE_FIXTURE(IndexFiles, "\"-f\" reads the index into the present one; the top card is shown now, or at start-up")
{
    Fixture();
    REQUIRE(SaveIndex(path.c_str(), FALSE) == 1);
    long topId = TopCard->GetId();
    ClearIndex();
    SplashWanted = 0;
    for (Bool startup : {FALSE, TRUE}) {
        CAPTURE(startup);
        ClearIndex();
        RetireFrames();
        ReplaceOwnedText(IndexFileToLoad, path.c_str());
        CHECK(LoadStartupFiles(startup) == 1);
        REQUIRE(TopCard);
        CHECK(TopCard->GetId() == topId);
        CHECK(CardList.Number() == 3);
        CHECK(std::string(CurrentIndexFile) == path);
        CHECK((TopCard->GetFrame() != nullptr) == !startup);
        ShowStartupTopCard();
        CHECK(TopCard->GetFrame() != nullptr);
    }
    ReplaceOwnedText(IndexFileToLoad, nullptr);

    // A file that does not read is reported as not opened.
    REQUIRE(morvatest::WriteFile(path, "card(id = 1).\n"));
    ReplaceOwnedText(IndexFileToLoad, path.c_str());
    ClearIndex();
    cardstest::Boxes boxes;
    LoadStartupFiles(FALSE);
    ReplaceOwnedText(IndexFileToLoad, nullptr);
    CHECK(boxes.Texts("Morva Error") ==
          std::vector<std::string>{path + " is not a valid index file!", "Could not open index file " + path});
    CHECK(CardList.Number() == 0);
}

TEST_CASE_FIXTURE(IndexFiles, "clearing is refused while a card is marked busy or held, and clears once the mark ends")
{
    // The second round comes after the first's cards were deleted, each under a mark of its own
    // that ended with it.
    for (int vkCard::*mark : {&vkCard::busy, &vkCard::held}) {
        std::vector<vkCard*> cards = Fixture();
        {
            vkCardBusy guard(cards[2], mark);
            CHECK(ClearIndex() == 0);
            CHECK(CardList.Number() == 3);
            CHECK(FindIndexObject((int32_t)cards[2]->GetId(), -1) == cards[2]);
        }
        CHECK(ClearIndex() == 1);
        CHECK(CardList.Number() == 0);
        CHECK(CountIndexObjects() == 0);
    }
}

// Small card, item and link classes of the tests and a fixture holding an index of them.
#ifndef MORVA_TESTS_APP_CARDS_CARD_FIXTURE_H
#define MORVA_TESTS_APP_CARDS_CARD_FIXTURE_H

#include "app/cards/Card.h"
#include "app/cards/IndexObjects.h"
#include "app/cards/ItemSelection.h"
#include "app/cards/Items.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/TypeRegistry.h"
#include "cards_fixture.h"
#include "foundation/qzUtilities.h"

#include <string>
#include <vector>

namespace cardtest {

// Everything the test classes are told, in order.
inline std::vector<std::string> events;

// A card without window or menu bar whose file calls report success, so index code can run without
// real content. What it is told goes into the shared events vector as text.
class TestCard : public vkCard
{
public:
    explicit TestCard(const char* cardTitle)
    {
        kindCode = 4;
        SetTypeName("Text card");
        SetTitle(cardTitle);
    }
    qzWindow* CreateCanvas(vkCardFrame*) override { return nullptr; }
    int LoadFile(int) override { return 1; }
    int CloseFile() override { return 1; }
    qzMenuBar* CreateMenuBar() override { return nullptr; }
    void OnDeleteLink(vkLink*) override { events.push_back(std::string("delete link on ") + title); }
    void Display(vkItem* item, int, int, int, int, int, vkCardFrame*) override
    {
        // A null item or a null label is written as "display ?", since a string must not be built
        // from a null pointer.
        events.push_back(std::string("display ") + (item && item->GetLabel() ? item->GetLabel() : "?"));
    }
};

class TestItem : public vkItem
{
public:
    void OnSelect(int selected) override { events.push_back(Name() + (selected ? " selected" : " deselected")); }
    void OnAddLink(vkLink*) override { events.push_back(Name() + " add link"); }
    void OnRemoveLink(vkLink*) override { events.push_back(Name() + " remove link"); }
    // Prefix of the item's events: a null label gives "special", while the special item made in
    // Card is given the label "Special".
    std::string Name() const { return label ? label : "special"; }
};

// A link the user may not delete from a card menu, as expansion links.
class FixedLink : public vkLink
{
public:
    int IsUserDeletable() const override { return 0; }
};

// Starts and ends with an empty index, and owns the cards made through Card, so a test must not
// delete one of them itself.
struct Index : cardstest::Shell {
    std::vector<TestCard*> cards;
    Index()
    {
        RegisterStandardTypes();
        InstallItemAndLinkMakers();
        ClearIndexObjects();
        events.clear();
        IndexModified = FALSE;
        scripttest::scriptErrors.clear();
    }
    ~Index()
    {
        // Comes before the deletion, while the items still exist: TestItem::OnSelect reads the
        // item's label.
        DeselectAllItems();
        for (TestCard* card : cards)
            delete card;
        ClearIndexObjects();
        IndexModified = FALSE;
    }
    // A card of the test's own kind when given (derived from TestCard).
    template <class C = TestCard> C* Card(const char* cardTitle)
    {
        C* card = new C(cardTitle);
        card->SetId(qzNewId());
        CardList.Append(card);
        // The card has its id and is in CardList before its special item is made, so the card's id
        // is taken first.
        card->specialItem = Item(card, "Special");
        cards.push_back(card);
        return card;
    }
    TestItem* Item(vkCard* card, const char* label, const char* type = "Default item")
    {
        TestItem* item = new TestItem;
        item->SetTypeName(type);
        item->card = card;
        item->SetLabel(label);
        item->SetId(qzNewId());
        card->AddItem(item);
        return item;
    }
    vkLink* Link(vkItem* from, vkItem* to, vkLink* link = nullptr)
    {
        // The type name is set on a link made here; one passed in, such as a FixedLink, keeps its
        // own.
        if (!link) {
            link = new vkLink;
            link->SetTypeName("Default link");
        }
        link->Connect(from, to, nullptr);
        link->SetId(qzNewId());
        return link;
    }
};

// The items of a list, in order.
template <class T> std::vector<T*> Members(qzList& list)
{
    // The cast below is unchecked, so T must match the type the pointers were stored as. An empty
    // list gives an empty vector.
    std::vector<T*> out;
    for (qzNode* node = list.First(); node; node = node->Next())
        out.push_back((T*)node->Data());
    return out;
}

}  // namespace cardtest

#endif

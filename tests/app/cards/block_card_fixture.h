// What the hypertext and the media card fixtures share: real block cards of one kind made through
// the type registry, a type of the kind with a custom menu "&Tools" (Count, Report) and an event
// handler table, a script function "record" that keeps what handlers are given and answers
// ?*answer*, cards of another kind, and the views of a card's blocks, items and links.
#ifndef MORVA_TESTS_APP_CARDS_BLOCK_CARD_FIXTURE_H
#define MORVA_TESTS_APP_CARDS_BLOCK_CARD_FIXTURE_H

#include "app/cards/BlockCard.h"
#include "app/cards/CardLifecycle.h"
#include "app/cards/IndexFile.h"
#include "app/cards/IndexObjects.h"
#include "app/cards/ItemSelection.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/TypeRegistry.h"
#include "cards_fixture.h"
#include "definition_fixture.h"
#include "file_card_fixture.h"

#include <string>
#include <vector>

namespace cardstest {

// Definition: the kind's type definition; Card: the card class; itemKind: its items' kind code.
template <class Definition, class Card, int itemKind>
struct BlockCards : Shell, EditorFolder {
    Definition* type;
    char** pending;  // the type the kind's next new card takes
    std::vector<vkCard*> others;

    // The type makeType makes is given its custom menu and joins the definitions; installMakers
    // registers the kind.
    BlockCards(const char* folder, Definition* (*makeType)(), void (*installMakers)(), char** pendingType)
        : EditorFolder(folder), type(nullptr), pending(pendingType)
    {
        RegisterStandardTypes();
        InstallItemAndLinkMakers();
        installMakers();
        ClearIndex();
        IndexModified = FALSE;
        EditLevel = 3;
        MdiMode = 0;
        SetPendingType(pending, nullptr);

        type = makeType();
        type->SetCustomMenuName("&Tools");
        type->customMenuItems.Add("&Count");
        type->customMenuItems.Add("Re&port");
        GlobalDefinitionList.AddDefinition(type);
        AddEventHandlerTable(type->GetName());
        EvaluateScriptCommand("(defglobal ?*got* = (create$) ?*answer* = 1)");
        EvaluateScriptCommand("(deffunction record ($?args) (bind ?*got* ?args) ?*answer*)");
        scripttest::scriptErrors.clear();
    }
    ~BlockCards()
    {
        DeselectAllItems();
        ClearIndex();
        for (vkCard* other : others)
            if (CardList.Member(other))
                DestroyCard(other, TRUE);
        qzTheApp->DeletePendingObjects();
        GlobalDefinitionList.RemoveDefinition(type);
        delete type;
        GlobalDefinitionList.modified = FALSE;
        SetPendingType(pending, nullptr);
        IndexModified = FALSE;
        EditLevel = 3;
    }

    // A card of another kind, in the index but not shown.
    vkCard* Other()
    {
        others.push_back(NewOtherCard());
        return others.back();
    }
    // The block ids of the window's blocks in text order.
    static std::vector<int> Blocks(Card* card)
    {
        std::vector<int> blocks;
        for (int id = card->Window()->GetFirstBlock(); id != -1; id = card->Window()->GetNextBlock())
            blocks.push_back(id);
        return blocks;
    }
    // The block ids of the card's block items in item order.
    static std::vector<long> ItemBlocks(Card* card)
    {
        std::vector<long> blocks;
        for (qzNode* node = card->GetItems()->First(); node; node = node->Next()) {
            vkItem* item = (vkItem*)node->Data();
            if (item->kindCode == itemKind)
                blocks.push_back(((vkBlockItem*)item)->blockId);
        }
        return blocks;
    }
    // The link's ends as "from-card:from-label -> to-card:to-label" with block ids for labels.
    static std::string Ends(vkLink* link)
    {
        auto end = [](vkItem* item) {
            if (!item)
                return std::string("?");
            std::string name = item->card ? item->card->GetTitle() : "?";
            if (item->kindCode == itemKind)
                return name + ":" + std::to_string(((vkBlockItem*)item)->blockId);
            return name + ":" + (item->IsSpecialItem() ? "special" : "item");
        };
        return end(link->GetFromItem()) + " -> " + end(link->GetToItem());
    }
    static std::vector<std::string> LinksOf(vkItem* item)
    {
        std::vector<std::string> out;
        for (qzNode* node = item->GetLinks()->First(); node; node = node->Next())
            out.push_back(Ends((vkLink*)node->Data()));
        return out;
    }
    std::string Got() { return scripttest::Text("(implode$ ?*got*)"); }
    // The entry picked in the list of a choice box, or Cancel when none is named.
    static void Pick(qzWindow* dialog, const std::string& entry)
    {
        qzListBox* list = ChildOf<qzListBox>(dialog);
        REQUIRE(list != nullptr);
        if (entry.empty()) {
            deftest::Click(dialog, "Cancel");
            return;
        }
        list->SetSelection(list->FindString(entry.c_str()), TRUE);
        deftest::Click(dialog, "OK");
    }
};

}  // namespace cardstest

#endif

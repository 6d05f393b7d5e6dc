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
    // The answers: the Yes/No questions' button, the file a selector picks (empty: Cancel) and
    // the block action picked (empty: Cancel); the kinds add their own.
    int answer = IDYES;
    std::string chosen;
    std::string action;
    // "caption: text" of every box, "selector: caption", and the kinds' own records, in order.
    std::vector<std::string> seen;
    bool closing = false;
    // The boxes whose title the kind answers itself go to Answer; the others are described when
    // filled: a file selector takes the chosen file, a box the kind recognises (AnswerBox) is
    // its own, and the rest are recorded and answered: a Yes/No question with the answer, other
    // boxes by the kind's PressOkOrCancel.
    morvatest::DialogAnswerer answerer{[this](HWND box) {
        // The kind's part has gone.
        if (closing)
            return;
        std::string title = morvatest::WindowTitle(box);
        if (AnswersTitle(title)) {
            Answer(box, title);
            return;
        }
        morvatest::DialogAnswerer::DescribeWhenFilled(box, [this](HWND shown, const morvatest::SeenDialog& d) {
            if (AnswerSelector(shown, d, chosen, seen) || AnswerBox(shown, d))
                return;
            seen.push_back(d.caption + ": " + d.text);
            if (GetDlgItem(shown, IDYES))
                morvatest::DialogAnswerer::Press(shown, answer);
            else
                PressOkOrCancel(shown);
        });
    }};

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
    virtual ~BlockCards()
    {
        closing = true;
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

    virtual bool AnswersTitle(const std::string& title) = 0;
    virtual void Answer(HWND box, const std::string& title) = 0;
    virtual bool AnswerBox(HWND, const morvatest::SeenDialog&) { return false; }
    // A box that asks no Yes/No question: OK, or Cancel when the answer is Cancel.
    virtual void PressOkOrCancel(HWND shown) = 0;

    // The card made, with the file given (none when empty), shown in a frame of its own.
    static Card* ShowInFrame(vkCard* made, const std::string& file)
    {
        Card* card = (Card*)made;
        REQUIRE(card != nullptr);
        if (!file.empty())
            card->SetFilename(file.c_str());
        card->Display(nullptr, FALSE, 10, 10, 400, 300, nullptr);
        REQUIRE(card->GetFrame() != nullptr);
        REQUIRE(card->Window() != nullptr);
        return card;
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

// Real media cards made through the type registry and shown in card frames, a media type
// "Report" with a custom menu and a block type numbered past the fixed Style ids, handlers that
// record what they are given, and every box, selector, text dialog and choice answered as the test
// says and recorded.
#ifndef MORVA_TESTS_APP_CARDS_MEDIA_CARD_FIXTURE_H
#define MORVA_TESTS_APP_CARDS_MEDIA_CARD_FIXTURE_H

// The controls' headers come before the script engine's, whose macros clash with their names.
#include "controls/qzListBox.h"

#include "app/cards/CardFrame.h"
#include "app/cards/CardLifecycle.h"
#include "app/cards/IndexFile.h"
#include "app/cards/IndexObjects.h"
#include "app/cards/ItemSelection.h"
#include "app/cards/Items.h"
#include "app/cards/MediaCard.h"
#include "app/cards/MediaDefinition.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/TypeRegistry.h"
#include "block_card_fixture.h"
#include "cards_fixture.h"
#include "definition_fixture.h"
#include "file_card_fixture.h"
#include "foundation/qzUtilities.h"
#include "support/test_paths.h"
#include "textwidgets/enhanced/qzFontMapping.h"
#include "textwidgets/media/qzSnip.h"
#include "windows/qzMenu.h"

#include <dlgs.h>

#include <string>
#include <vector>

namespace mediacard {

using morvatest::DialogAnswerer;
using morvatest::SeenDialog;

// The text of the sample: "Title" becomes a "Large heading" block, "first" a "Red" one and
// "second" a "Blue" one.
const char* const sampleText = "Title\nIntro first and second.\nThe end.\n";

using cardstest::ChildOf;
using cardstest::FixedLink;

// The type "Report" with a block type numbered past the fixed Style ids.
inline vkMediaDefinition* ReportType()
{
    auto* report = new vkMediaDefinition;
    report->SetName("Report");
    qzFontMapping* types = NewDefaultMediaBlockTypes();
    types->AddMapping(60, -1, -1, -1, 92, nullptr, "Extra", -1, -1);
    report->SetBlockTypes(types);
    return report;
}

struct Cards : cardstest::BlockCards<vkMediaDefinition, vkMediaCard, vkKIND_MEDIA_ITEM> {
    // The text typed into a text dialog (empty: Cancel) and whether the options are confirmed.
    // The records add "menu: caption" with the entries after " | ", "choice: prompt",
    // "text: caption: prompt" and "options: caption".
    std::string typed;
    bool optionsOk = true;
    vkMediaDefinition* report = type;

    Cards() : BlockCards("cards-media", ReportType, InstallMediaCardMakers, &PendingMediaType) {}

    bool AnswersTitle(const std::string& title) override
    {
        return title == "Menu" || title == "Choice" || title == "Media Options";
    }
    // A text dialog takes the text typed.
    bool AnswerBox(HWND shown, const SeenDialog& d) override
    {
        HWND edit = FindWindowExA(shown, nullptr, "Edit", nullptr);
        if (!edit)
            return false;
        seen.push_back("text: " + d.caption + ": " + d.text);
        if (!typed.empty())
            SetWindowTextA(edit, typed.c_str());
        HWND button = DialogAnswerer::FindButton(shown, typed.empty() ? "Cancel" : "OK");
        DialogAnswerer::Press(shown, GetDlgCtrlID(button));
        return true;
    }
    void PressOkOrCancel(HWND shown) override
    {
        if (answer == IDCANCEL && DialogAnswerer::FindButton(shown, "Cancel"))
            DialogAnswerer::Press(shown, GetDlgCtrlID(DialogAnswerer::FindButton(shown, "Cancel")));
        else if (HWND ok = DialogAnswerer::FindButton(shown, "OK"))
            DialogAnswerer::Press(shown, GetDlgCtrlID(ok));
        else
            DialogAnswerer::Press(shown, IDOK);
    }
    void Answer(HWND box, const std::string& title) override
    {
        qzWindow* dialog = deftest::DialogWindow(box);
        REQUIRE(dialog != nullptr);
        if (title == "Choice") {
            // A new card's type: a media card.
            seen.push_back("choice: " + morvatest::DialogAnswerer::Describe(box).text);
            Pick(dialog, "Media card");
            return;
        }
        if (title == "Menu") {
            qzListBox* list = ChildOf<qzListBox>(dialog);
            REQUIRE(list != nullptr);
            std::string shown = "menu: " + morvatest::DialogAnswerer::Describe(box).text;
            for (int i = 0; i < list->Number(); i++)
                shown += std::string(" | ") + list->GetString(i);
            seen.push_back(shown);
            Pick(dialog, action);
            return;
        }
        seen.push_back("options: " + title);
        deftest::Click(dialog, optionsOk ? "OK" : "Cancel");
    }

    // A media card of the type (no type when empty), with the file given (none when empty), shown
    // in a frame of its own.
    vkMediaCard* Shown(const std::string& file = "", const char* type = "")
    {
        SetPendingType(&PendingMediaType, nullptr);
        vkCard* made = CreateNewCard(*type ? type : "Media card");
        SetPendingType(&PendingMediaType, nullptr);
        return ShowInFrame(made, file);
    }
    // Selects the range and applies the block type from the Style menu; the new block's id.
    static int Apply(vkMediaCard* card, int start, int end, int type)
    {
        std::vector<int> before = Blocks(card);
        card->Window()->SetSelection(start, end);
        card->SendCommand(vkMED_STYLE_FIRST + type);
        std::vector<int> after = Blocks(card);
        for (int id : after)
            if (std::find(before.begin(), before.end(), id) == before.end())
                return id;
        return -1;
    }
    // The sample text with its three blocks, in the card's window: their ids.
    static std::vector<int> Sample(vkMediaCard* card)
    {
        card->Window()->InsertText(sampleText, 0);
        return {Apply(card, 0, 5, 5), Apply(card, 12, 17, 2), Apply(card, 22, 28, 3)};
    }
    // A media file holding the sample, written by a card of its own (gone again).
    std::string SampleFile(const std::string& name, std::vector<int>* ids = nullptr)
    {
        vkMediaCard* maker = Shown();
        std::vector<int> made = Sample(maker);
        if (ids)
            *ids = made;
        REQUIRE(maker->Window()->SaveFile(Path(name).c_str()));
        maker->Quit(2);
        DestroyCard(maker, TRUE);
        return Path(name);
    }

    static vkMediaItem* ItemOf(vkMediaCard* card, long block)
    {
        vkMediaItem* item = card->FindItemByBlock(block);
        REQUIRE(item != nullptr);
        return item;
    }
    // The style of the text at the position.
    static qzStyle* StyleAt(vkMediaCard* card, int position)
    {
        qzSnip* snip = card->Window()->GetMediaBuffer()->SnipAt(position, qzSNIP_AFTER);
        REQUIRE(snip != nullptr);
        return snip->style;
    }
    static std::string Text(vkMediaCard* card)
    {
        char* text = card->Window()->GetText(0, card->Window()->GetLastPosition());
        std::string out = text ? text : "";
        delete[] text;
        return out;
    }
};

// The labels and ids of a menu of the card's bar, a submenu's entries after its own as
// "  label".
inline std::vector<std::pair<std::string, long>> MenuEntries(vkCard* card, const char* title)
{
    std::vector<std::pair<std::string, long>> entries;
    qzMenuBar* bar = card->GetFrame()->GetMenuBar();
    for (int i = 0; bar && i < bar->GetMenuCount(); i++) {
        if (std::string(bar->GetMenuTitle(i)) != title)
            continue;
        for (qzNode* node = bar->GetMenu(i)->GetItems()->First(); node; node = node->Next()) {
            qzMenuItem* item = (qzMenuItem*)node->Data();
            if (item->IsSeparator()) {
                entries.push_back({"----", 0});
                continue;
            }
            entries.push_back({item->GetLabel(), item->GetId()});
            if (qzMenu* sub = item->GetSubMenu())
                for (qzNode* n = sub->GetItems()->First(); n; n = n->Next()) {
                    qzMenuItem* subItem = (qzMenuItem*)n->Data();
                    entries.push_back({std::string("  ") + subItem->GetLabel(), subItem->GetId()});
                }
        }
    }
    return entries;
}

inline std::vector<std::string> MenuTitles(vkCard* card)
{
    std::vector<std::string> titles;
    qzMenuBar* bar = card->GetFrame()->GetMenuBar();
    for (int i = 0; bar && i < bar->GetMenuCount(); i++)
        titles.push_back(bar->GetMenuTitle(i));
    return titles;
}

// A press of the button with the keys on the window, at its top left.
inline qzMouseEvent Press(int type, bool shift, bool control)
{
    qzMouseEvent event(type);
    event.x = 8;
    event.y = 8;
    event.shiftDown = shift;
    event.controlDown = control;
    return event;
}

}  // namespace mediacard

#endif

// Real hypertext cards made through the type registry and shown in card frames, a hypertext type
// "Notes" with a custom menu and an extra block type, handlers that record what they are given,
// and every box, selector and choice answered as the test says and recorded.
#ifndef MORVA_TESTS_APP_CARDS_HYPERTEXT_CARD_FIXTURE_H
#define MORVA_TESTS_APP_CARDS_HYPERTEXT_CARD_FIXTURE_H

// The controls' headers come before the script engine's, whose macros clash with their names.
#include "controls/qzListBox.h"
#include "controls/qzText.h"

#include "app/cards/CardFrame.h"
#include "app/cards/CardLifecycle.h"
#include "app/cards/HypertextCard.h"
#include "app/cards/HypertextDefinition.h"
#include "app/cards/IndexFile.h"
#include "app/cards/IndexObjects.h"
#include "app/cards/ItemSelection.h"
#include "app/cards/Items.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/TextCard.h"
#include "app/cards/TypeRegistry.h"
#include "block_card_fixture.h"
#include "cards_fixture.h"
#include "definition_fixture.h"
#include "file_card_fixture.h"
#include "foundation/qzUtilities.h"
#include "support/string_lists.h"
#include "support/test_paths.h"
#include "textwidgets/hypertext/qzHyperTextMapping.h"

#include <dlgs.h>

// The engine's value macros would stand for the controls' own.
#undef GetValue
#undef SetValue

#include <string>
#include <vector>

namespace hypercard {

using morvatest::DialogAnswerer;
using morvatest::SeenDialog;

// Blocks 11 (type 5), 12 and 13 (type 2) and 14 (reserved); the index section links 12 to 13.
const char* const sampleFile = "\\hy-5{11}{Title}\r\n"
                               "Intro \\hy-2{12}{first} and \\hy-2{13}{second}.\r\n"
                               "More \\hy-9999{14}{dragged}\r\n"
                               "\\hyindex{\r\n"
                               "\"Doc\"\r\n"
                               "12 13\r\n"
                               "}\r\n";

using cardstest::ChildOf;
using cardstest::FixedLink;

// The type "Notes" with an extra block type.
inline vkHypertextDefinition* NotesType()
{
    auto* notes = new vkHypertextDefinition;
    notes->SetName("Notes");
    qzHyperTextMapping* types = DefaultHypertextBlockTypes();
    types->AddMapping(10000, -1, -1, -1, -1, "RED", "Extra", -1, -1);
    notes->SetBlockTypes(types);
    return notes;
}

struct Cards : cardstest::BlockCards<vkHypertextDefinition, vkHyperTextCard, vkKIND_HYPERTEXT_ITEM> {
    // The scale typed in the options (empty: Cancel). The records add "menu: caption" and
    // "options: value".
    std::string scale;
    vkHypertextDefinition* notes = type;

    Cards() : BlockCards("cards-hypertext", NotesType, InstallHypertextCardMakers, &PendingHypertextType) {}

    bool AnswersTitle(const std::string& title) override { return title == "Menu" || title == "Hypertext Options"; }
    void PressOkOrCancel(HWND shown) override
    {
        if (GetDlgItem(shown, IDOK) && answer == IDCANCEL && GetDlgItem(shown, IDCANCEL))
            DialogAnswerer::Press(shown, IDCANCEL);
        else
            DialogAnswerer::Press(shown, IDOK);
    }
    void Answer(HWND box, const std::string& title) override
    {
        qzWindow* dialog = deftest::DialogWindow(box);
        REQUIRE(dialog != nullptr);
        if (title == "Menu") {
            seen.push_back("menu: " + morvatest::DialogAnswerer::Describe(box).text);
            Pick(dialog, action);
            return;
        }
        qzText* field = ChildOf<qzText>(dialog);
        REQUIRE(field != nullptr);
        seen.push_back(std::string("options: ") + field->GetValue());
        if (scale.empty()) {
            deftest::Click(dialog, "Cancel");
            return;
        }
        field->SetValue(scale.c_str());
        deftest::Click(dialog, "OK");
    }

    // A hypertext card of the type (the plain kind when empty), with the file given (none when
    // empty), shown in a frame of its own.
    vkHyperTextCard* Shown(const std::string& file = "", const char* type = "Notes")
    {
        // A type that is not loaded reaches the card as the chooser hands it on.
        bool loaded = GlobalDefinitionList.FindDefinition(type) != nullptr;
        if (!loaded)
            SetPendingType(&PendingHypertextType, *type ? type : "Default hypertext");
        return ShowInFrame(CreateNewCard(loaded ? type : "Hypertext card"), file);
    }
    std::string File(const std::string& name, const std::string& text = sampleFile) const
    {
        return EditorFolder::File(name, text);
    }
};

}  // namespace hypercard

#endif

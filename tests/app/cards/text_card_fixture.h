// Real text cards made through the type registry and shown in card frames, with every box,
// selector and choice answered as the test says and recorded, and "EDITOR" naming the tests'
// editor program.
#ifndef MORVA_TESTS_APP_CARDS_TEXT_CARD_FIXTURE_H
#define MORVA_TESTS_APP_CARDS_TEXT_CARD_FIXTURE_H

// The controls' headers come before the script engine's, whose macros clash with their names.
#include "controls/qzListBox.h"
#include "controls/qzTextWindow.h"

#include "app/cards/CardFrame.h"
#include "app/cards/CardLifecycle.h"
#include "app/cards/IndexFile.h"
#include "app/cards/ItemSelection.h"
#include "app/cards/Items.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/TextCard.h"
#include "app/cards/TypeRegistry.h"
#include "cards_fixture.h"
#include "definition_fixture.h"
#include "file_card_fixture.h"
#include "support/test_paths.h"

#include <dlgs.h>

#include <string>
#include <vector>

namespace texttest {

using morvatest::DialogAnswerer;
using morvatest::SeenDialog;

struct Cards : cardstest::Shell, cardstest::EditorFolder {
    // The answers: the save question's button, the file a selector picks (empty: Cancel) and
    // the card type chosen.
    int answer = IDYES;
    std::string chosen;
    std::string cardType = "Text card";
    // "caption: text" of every box, "selector: caption" of every file selector, "choice: caption"
    // of every choice, in order.
    std::vector<std::string> seen;
    DialogAnswerer answerer{[this](HWND box) {
        if (morvatest::WindowTitle(box) == "Choice") {
            seen.push_back("choice: Choice");
            Choose(box);
            return;
        }
        DialogAnswerer::DescribeWhenFilled(box, [this](HWND shown, const SeenDialog& d) {
            if (cardstest::AnswerSelector(shown, d, chosen, seen))
                return;
            seen.push_back(d.caption + ": " + d.text);
            if (d.caption == "Message")
                DialogAnswerer::Press(shown, answer);
            else
                DialogAnswerer::Press(shown, GetDlgItem(shown, IDYES) ? IDYES : IDOK);
        });
    }};
    // Each test program has a scratch folder of its own: they run side by side.
    explicit Cards(const char* folder = "cards-text") : EditorFolder(folder)
    {
        RegisterStandardTypes();
        InstallItemAndLinkMakers();
        InstallTextCardMaker();
        ClearIndex();
        IndexModified = FALSE;
        EditLevel = 3;
        MdiMode = 0;
    }
    ~Cards()
    {
        DeselectAllItems();
        ClearIndex();
        qzTheApp->DeletePendingObjects();
        IndexModified = FALSE;
    }

    void Choose(HWND box)
    {
        qzWindow* dialog = deftest::DialogWindow(box);
        REQUIRE(dialog != nullptr);
        qzListBox* list = nullptr;
        for (qzNode* node = dialog->GetChildren()->First(); node && !list; node = node->Next())
            if (((qzWindow*)node->Data())->IsKindOf(QZ_CLASSINFO(qzListBox)))
                list = (qzListBox*)node->Data();
        REQUIRE(list != nullptr);
        list->SetSelection(list->FindString(cardType.c_str()), TRUE);
        deftest::Click(dialog, "OK");
    }

    // A text card, with the file given (none when empty), shown in a frame of its own.
    vkTextCard* Shown(const std::string& file = "", const char* cardTitle = "Notes")
    {
        vkTextCard* card = (vkTextCard*)CreateNewCard("Text card");
        REQUIRE(card != nullptr);
        card->SetTitle(cardTitle);
        if (!file.empty())
            card->SetFilename(file.c_str());
        card->Display(nullptr, FALSE, 10, 10, 300, 200, nullptr);
        REQUIRE(card->GetFrame() != nullptr);
        return card;
    }
    // The window's text as it holds it (lines end in CR LF).
    static std::string Text(vkTextCard* card)
    {
        qzTextWindow* window = card->TextWindow();
        if (!window)
            return "<no window>";
        char* contents = window->GetContents();
        std::string text = contents;
        delete[] contents;
        return text;
    }
    // Types at the end of the text, as the user would.
    static void Edit(vkTextCard* card, const char* text)
    {
        qzTextWindow* window = card->TextWindow();
        REQUIRE(window != nullptr);
        window->SetInsertionPointEnd();
        window->WriteText(text);
        REQUIRE(card->IsModified());
    }
};

}  // namespace texttest

#endif

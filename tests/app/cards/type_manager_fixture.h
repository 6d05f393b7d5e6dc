// What the tests of the two card-type managers share: a run of one manager whose boxes and dialogs
// are answered by a DialogAnswerer that checks their text. File selectors take a name (empty:
// Cancel), the type-name dialog a type and a category (null: leave the field), the Custom Menu
// Editor a title, the block-type editor the test's own answer (none: only noted), other boxes a
// button.
#ifndef MORVA_TESTS_APP_CARDS_TYPE_MANAGER_FIXTURE_H
#define MORVA_TESTS_APP_CARDS_TYPE_MANAGER_FIXTURE_H

#include "app/cards/CardTypeManager.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/Preferences.h"
#include "controls/qzListBox.h"
#include "controls/qzText.h"
#include "definition_fixture.h"
#include "windows/qzApp.h"
#include "support/queued_answers.h"
#include "windows/qzWindowLookup.h"

#include <deque>
#include <functional>

namespace managertest {

inline bool Exists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

struct TypeNameAnswer {
    std::string type;
    const char* category;
    bool ok;
};

// One kind's manager: where it is kept, and its show and close.
struct ManagerAccess {
    vkCardTypeManager** slot;
    void (*show)();
    int (*close)();
};

// Types is the definition fixture of the kind.
template <class Types> struct ManagerRun : Types {
    ManagerAccess access;
    std::vector<std::string> seen;  // "caption: text" of every box, dialog and file selector
    std::deque<std::string> files;
    std::deque<TypeNameAnswer> typeNames;
    std::deque<int> buttons;
    std::string customMenuTitle;  // typed into the Custom Menu Editor
    std::function<void(qzWindow*)> blockTypeEditor;
    morvatest::DialogAnswerer answerer{[this](HWND handle) {
        if (qzWindow* dialog = deftest::DialogWindow(handle)) {
            seen.push_back(std::string("dialog: ") + dialog->GetTitle());
            if (std::string(dialog->GetTitle()).rfind("Editing block types", 0) == 0) {
                if (blockTypeEditor)
                    blockTypeEditor(dialog);
                return;
            }
            if (qzText* menuTitle = (qzText*)qzFindWindowByName("title", dialog)) {
                menuTitle->SetValue(customMenuTitle.c_str());
                deftest::Click(dialog, "OK");
                return;
            }
            REQUIRE(!typeNames.empty());
            TypeNameAnswer answer = typeNames.front();
            typeNames.pop_front();
            qzText* type = (qzText*)qzFindWindowByName("type", dialog);
            REQUIRE(type != nullptr);
            // Each value is read into the library's one text buffer.
            std::string shown = std::string("shown: ") + type->GetValue() + " / ";
            seen.push_back(shown + ((qzText*)qzFindWindowByName("category", dialog))->GetValue());
            type->SetValue(answer.type.c_str());
            if (answer.category)
                ((qzText*)qzFindWindowByName("category", dialog))->SetValue(answer.category);
            deftest::Click(dialog, answer.ok ? "OK" : "Cancel");
            return;
        }
        morvatest::DialogAnswerer::DescribeWhenFilled(handle, [this](HWND shown, const morvatest::SeenDialog& d) {
            if (morvatest::FileNameField(shown)) {
                seen.push_back("file: " + d.caption);
                REQUIRE(!files.empty());
                morvatest::AnswerFileSelector(shown, morvatest::NextAnswer(files, std::string()));
                return;
            }
            seen.push_back(d.caption + ": " + d.text);
            morvatest::DialogAnswerer::Press(shown, morvatest::NextAnswer(buttons, (int)IDOK));
        });
    }};

    explicit ManagerRun(ManagerAccess kind) : access(kind)
    {
        Preferences.SetDefaults();
        GlobalDefinitionList.SetFileName((this->dir + "\\types.def").c_str());
    }
    ~ManagerRun()
    {
        buttons.assign(10, IDNO);
        access.close();
        qzTheApp->DeletePendingObjects();
        CardList.Clear();
    }

    vkCardTypeManager* Manager() const { return *access.slot; }
    vkCardTypeManager* Open()
    {
        access.show();
        REQUIRE(Manager() != nullptr);
        REQUIRE(Manager()->frame != nullptr);
        return Manager();
    }
    // Makes a definition of the class and adds it to the list.
    template <class T> T* Type(const char* name, const char* category = nullptr)
    {
        T* definition = deftest::Make<T>(name, category);
        GlobalDefinitionList.AddDefinition(definition);
        return definition;
    }
    // Rows of the manager's list, the selected one marked ">".
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> rows;
        qzListBox* list = Manager()->typeList;
        for (int i = 0; i < list->Number(); i++)
            rows.push_back((i == list->GetSelection() ? ">" : "") + std::string(list->GetString(i)));
        return rows;
    }
    void SelectRow(int row)
    {
        qzListBox* list = Manager()->typeList;
        list->SetSelection(row, TRUE);
        deftest::Command(list->GetParent(), list, LBN_SELCHANGE);
    }
    std::string Current() const
    {
        vkTypeDefinition* current = Manager()->current;
        return current ? (current->GetName() ? current->GetName() : "(none)") : "(no current)";
    }
    // Presses a button of the manager's panel.
    void Press(const char* label) { deftest::Click(Manager()->typeList->GetParent(), label); }
};

}  // namespace managertest

#endif

// What the fixtures of the cards that show a file (text, hypertext and media cards) share: the
// tests' external editor named in "EDITOR", a scratch folder with its files, file selectors
// answered with a path, and cards of another kind for links to end on.
#ifndef MORVA_TESTS_APP_CARDS_FILE_CARD_FIXTURE_H
#define MORVA_TESTS_APP_CARDS_FILE_CARD_FIXTURE_H

#include "app/cards/Card.h"
#include "app/cards/Items.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/TypeRegistry.h"
#include "foundation/qzUtilities.h"
#include "support/dialog_answerer.h"
#include "support/queued_answers.h"
#include "support/test_paths.h"
#include "windows/qzMenu.h"
#include "windows/qzWindow.h"

#include <dlgs.h>

#include <string>
#include <vector>

namespace cardstest {

// A scratch folder of the test's own (test programs run side by side), and "EDITOR" naming the
// tests' editor, which logs its arguments to "editor.log" there; never the system's editor, which
// would stay open. The environment is put back afterwards.
struct EditorFolder {
    std::string dir;
    std::string savedEditor;
    bool editorWasSet;

    explicit EditorFolder(const char* folder) : dir(morvatest::ScratchDir(folder))
    {
        char old[1024];
        editorWasSet = GetEnvironmentVariableA("EDITOR", old, sizeof old) > 0;
        savedEditor = editorWasSet ? old : "";
        SetEnvironmentVariableA("EDITOR", "testeditor");
        SetEnvironmentVariableA("MORVA_TESTEDITOR_LOG", (dir + "\\editor.log").c_str());
    }
    ~EditorFolder()
    {
        SetEnvironmentVariableA("EDITOR", editorWasSet ? savedEditor.c_str() : nullptr);
        SetEnvironmentVariableA("MORVA_TESTEDITOR_LOG", nullptr);
    }
    EditorFolder(const EditorFolder&) = delete;
    EditorFolder& operator=(const EditorFolder&) = delete;

    std::string Path(const std::string& name) const { return dir + "\\" + name; }
    // A file in the folder with the text, its full path.
    std::string File(const std::string& name, const std::string& text) const
    {
        REQUIRE(morvatest::WriteFile(Path(name), text));
        return Path(name);
    }
    static std::string Read(const std::string& path)
    {
        return GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES ? "<none>" : morvatest::ReadFile(path);
    }
};

// Answers a file selector with the path (Cancel when it is empty) and records "selector: caption";
// false for a box that is no file selector.
inline bool AnswerSelector(HWND shown, const morvatest::SeenDialog& d, const std::string& chosen,
                           std::vector<std::string>& seen)
{
    if (!morvatest::FileNameField(shown))
        return false;
    seen.push_back("selector: " + d.caption);
    morvatest::AnswerFileSelector(shown, chosen);
    return true;
}

// The titles of the menu bar's menus.
inline std::vector<std::string> MenuTitles(qzMenuBar* bar)
{
    std::vector<std::string> titles;
    for (int i = 0; bar && i < bar->GetMenuCount(); i++)
        titles.push_back(bar->GetMenuTitle(i));
    return titles;
}

// The labels and ids of the entries of the bar's menu with the title, separators left out.
inline std::vector<std::pair<std::string, long>> MenuEntries(qzMenuBar* bar, const char* title)
{
    std::vector<std::pair<std::string, long>> entries;
    for (int i = 0; bar && i < bar->GetMenuCount(); i++) {
        if (std::string(bar->GetMenuTitle(i)) != title)
            continue;
        for (qzNode* node = bar->GetMenu(i)->GetItems()->First(); node; node = node->Next()) {
            qzMenuItem* item = (qzMenuItem*)node->Data();
            if (!item->IsSeparator())
                entries.push_back({item->GetLabel(), item->GetId()});
        }
    }
    return entries;
}

// A card a link ends on, of a kind shown in a plain frame.
class OtherCard : public vkCard
{
public:
    OtherCard() { SetTitle("Other"); }
    qzWindow* CreateCanvas(vkCardFrame*) override { return nullptr; }
    int LoadFile(int) override { return 1; }
    int CloseFile() override { return 1; }
    int OnClose() override { return 1; }
    qzMenuBar* CreateMenuBar() override { return nullptr; }
};

// A new card of another kind with its special item, in the index but not shown; the caller
// destroys it.
inline vkCard* NewOtherCard()
{
    OtherCard* card = new OtherCard;
    card->SetTypeName("Other card");
    card->SetId(qzNewId());
    vkItem* special = (vkItem*)CreateItemByTypeName("Default item");
    special->card = card;
    special->SetId(qzNewId());
    special->SetLabel("Special");
    card->AddItem(special);
    card->specialItem = special;
    CardList.Append(card);
    return card;
}

// A link the user may not delete, as expansion links.
class FixedLink : public vkLink
{
public:
    int IsUserDeletable() const override { return 0; }
};

// The first child of the class of a library dialog.
template <class T> T* ChildOf(qzWindow* dialog)
{
    for (qzNode* node = dialog->GetChildren()->First(); node; node = node->Next())
        if (((qzWindow*)node->Data())->IsKindOf(QZ_CLASSINFO(T)))
            return (T*)node->Data();
    return nullptr;
}

}  // namespace cardstest

#endif

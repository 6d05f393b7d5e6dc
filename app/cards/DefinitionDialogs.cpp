// The two dialogs every type manager uses: the "Custom Menu Editor" of a definition's custom menu
// and the dialog that asks for a type name and a category.
#include "app/cards/MorvaGlobals.h"
#include "app/cards/TypeDefinition.h"
#include "controls/qzButton.h"
#include "controls/qzChoice.h"
#include "controls/qzListBox.h"
#include "controls/qzText.h"
#include "foundation/qzHelp.h"
#include "foundation/qzSysUtils.h"
#include "foundation/qzUtilities.h"
#include "windows/qzDialogBox.h"

#include <cstring>

namespace {

// Null equals nothing here, not even another null.
Bool Same(const char* a, const char* b)
{
    return a && b && strcmp(a, b) == 0;
}

// A modal dialog whose frame close only hides it: whoever showed it deletes it afterwards, so no
// callback deletes the window it runs in.
class vkDefinitionDialog : public qzDialogBox
{
public:
    // The busy cursor begun here is ended in Run, so a dialog that is made must also be run. The
    // keyword is copied and freed with the dialog.
    vkDefinitionDialog(qzWindow* parent, const char* title, int x, int y, const char* keyword)
        : qzDialogBox(parent, title, TRUE, x, y, 400, 400), helpKeyword(keyword ? qzCopyString(keyword) : nullptr)
    {
        qzBeginBusyCursor();
        UseDialogFonts(this, TRUE);
    }
    ~vkDefinitionDialog() override { delete[] helpKeyword; }

    // Counts as "Cancel". Returning FALSE keeps the window alive, since its owner still reads the
    // fields after Run returns.
    Bool OnClose() override
    {
        cancelled = TRUE;
        Show(FALSE);
        return FALSE;
    }

    // Call it after the items are made, because Fit sizes the dialog to them and Centre needs that
    // size. The busy cursor ends before Show, which holds the caller until a callback hides the
    // dialog.
    void Run()
    {
        Fit();
        Centre(qzBOTH);
        qzEndBusyCursor();
        Show(TRUE);
    }

    char* helpKeyword;
    Bool cancelled = FALSE;
    vkTypeDefinition* definition = nullptr;
    qzChoice* categories = nullptr;
    qzText* category = nullptr;
    qzText* type = nullptr;
};

// The cast is unchecked: the item must be a direct child of a vkDefinitionDialog.
vkDefinitionDialog* DialogOf(qzWindow& item)
{
    return (vkDefinitionDialog*)item.GetParent();
}

void OnEnd(qzWindow& item, qzCommandEvent&)
{
    DialogOf(item)->Show(FALSE);
}

void OnCancel(qzWindow& item, qzCommandEvent&)
{
    DialogOf(item)->cancelled = TRUE;
    DialogOf(item)->Show(FALSE);
}

void OnHelp(qzWindow& item, qzCommandEvent&)
{
    const char* keyword = DialogOf(item)->helpKeyword;
    if (!HelpClient || !keyword)
        return;
    HelpClient->LoadFile("morva");
    HelpClient->KeywordSearch(keyword);
}

// ---- The Custom Menu Editor ----

void RefillItems(vkTypeDefinition* definition)
{
    qzListBox* list = definition->editorItemList;
    list->Clear();
    for (qzNode* node = definition->customMenuItems.First(); node; node = node->Next())
        list->Append(qzStringList::StringAt(node));
}

void OnMenuItemSelected(qzWindow& item, qzCommandEvent&)
{
    vkTypeDefinition* definition = DialogOf(item)->definition;
    if (char* text = definition->editorItemList->GetStringSelection())
        definition->editorItemName->SetValue(text);
}

void OnAddItem(qzWindow& item, qzCommandEvent&)
{
    // The item goes into both the list box and the definition at once, at the end of each, so the
    // new row is the last: with three rows after the append, row 2 is selected.
    vkTypeDefinition* definition = DialogOf(item)->definition;
    qzString text(definition->editorItemName->GetValue());
    if (text.Length() == 0)
        return;
    definition->editorItemList->Append(text);
    definition->customMenuItems.Add(text);
    definition->editorItemList->SetSelection(definition->editorItemList->Number() - 1, TRUE);
    definition->editorItemName->SetValue("");
}

void OnSaveItemName(qzWindow& item, qzCommandEvent&)
{
    vkTypeDefinition* definition = DialogOf(item)->definition;
    int row = definition->editorItemList->GetSelection();
    qzString text(definition->editorItemName->GetValue());
    if (row < 0 || text.Length() == 0)
        return;
    // Copied because the list box is cleared by the refill below.
    qzString old(definition->editorItemList->GetString(row));
    for (qzNode* node = definition->customMenuItems.First(); node; node = node->Next()) {
        char* entry = qzStringList::StringAt(node);
        // Every entry with the old text is renamed, not just the selected row: "Open", "Close",
        // "Open" saved as "View" gives "View", "Close", "View". The node gets its new copy before
        // the old text is freed, so it does not point at freed memory.
        if (Same(entry, old)) {
            node->SetData((qzObject*)qzCopyString(text));
            delete[] entry;
        }
    }
    RefillItems(definition);
    // The row is found again by its text, so among equal names the row selected may differ from
    // the one edited.
    int found = definition->editorItemList->FindString(text);
    if (found >= 0)
        definition->editorItemList->SetSelection(found, TRUE);
}

void OnDeleteItem(qzWindow& item, qzCommandEvent&)
{
    vkTypeDefinition* definition = DialogOf(item)->definition;
    int row = definition->editorItemList->GetSelection();
    if (row < 0)
        return;
    // The text is copied before its row goes, because the definition's item is then deleted by
    // that text.
    qzString old(definition->editorItemList->GetString(row));
    definition->editorItemList->Delete(row);
    definition->customMenuItems.Delete(old);
    definition->editorItemName->SetValue("");
}

// ---- The type-name dialog ----

void OnCategoryPicked(qzWindow& item, qzCommandEvent&)
{
    // Picking a category just fills the text field; the field is what the caller gets, so a new
    // category can be typed there.
    vkDefinitionDialog* dialog = DialogOf(item);
    if (char* text = dialog->categories->GetStringSelection())
        dialog->category->SetValue(text);
}

}  // namespace

// Item changes reach the definition as each button is pressed, and closing the window does not
// undo them. The title is taken over after the dialog ends, however it was closed. The two editor
// pointers are fields of the definition because the callbacks reach the controls through it.
void vkTypeDefinition::EditCustomMenu(qzWindow* parent)
{
    vkDefinitionDialog* dialog = new vkDefinitionDialog(parent, "Custom Menu Editor", 10, 10, "Custom menus");
    dialog->definition = this;
    new qzButton(dialog, OnEnd, "OK");
    new qzButton(dialog, OnHelp, "Help");
    dialog->NewLine();
    qzText* title =
        new qzText(dialog, nullptr, "Menu title", customMenuName ? customMenuName : "", -1, -1, 300, -1, 0, "title");
    dialog->NewLine();
    editorItemList = new qzListBox(dialog, OnMenuItemSelected, "Menu items", qzSINGLE, -1, -1, 300, 150, 0, nullptr, 0,
                                   "items");
    RefillItems(this);
    dialog->NewLine();
    editorItemName = new qzText(dialog, nullptr, "Menu item name", "", -1, -1, 300, -1, 0, "itemName");
    dialog->NewLine();
    new qzButton(dialog, OnAddItem, "Add");
    new qzButton(dialog, OnSaveItemName, "Save name");
    new qzButton(dialog, OnDeleteItem, "Delete");
    dialog->Run();

    // Read while the dialog still exists, as the title field goes with it.
    qzString typed(title->GetValue());
    if (!customMenuName || strcmp(customMenuName, typed) != 0)
        SetCustomMenuName(typed);
    // Cleared because the controls they point to are deleted with the dialog.
    editorItemName = nullptr;
    editorItemList = nullptr;
    delete dialog;
}

// The two strings are both input and result: they fill the fields at the start and are written
// back just on "OK". Null for the class offers the categories of all definitions. An empty type
// name is returned as it is, for the caller to judge.
int AskTypeNameAndCategory(qzWindow* parent, qzClassRecord* cls, qzString& typeName, qzString& category,
                           const char* title, const char* helpKeyword)
{
    vkDefinitionDialog* dialog = new vkDefinitionDialog(parent, title ? title : "", -1, -1, helpKeyword);
    new qzButton(dialog, OnEnd, "OK");
    new qzButton(dialog, OnCancel, "Cancel");
    new qzButton(dialog, OnHelp, "Help");
    dialog->NewLine();
    qzStringList entries;
    entries.Add("No category");
    // Collects the distinct categories: definitions in "A", "B" and "A" give "No category", "A",
    // "B".
    for (qzNode* node = GlobalDefinitionList.First(); node; node = node->Next()) {
        vkTypeDefinition* definition = (vkTypeDefinition*)node->Data();
        const char* own = definition->GetCategory();
        if (own && (!cls || definition->IsKindOf(cls)) && !entries.Member(own))
            entries.Add(own);
    }
    char** array = entries.ListToArray(FALSE);
    dialog->categories = new qzChoice(dialog, OnCategoryPicked, "Categories", -1, -1, 250, -1, entries.Number(), array,
                                      0, "categories");
    // Frees the array alone; its strings are not deleted here.
    delete[] array;
    dialog->NewLine();
    dialog->category = new qzText(dialog, nullptr, "Category", "", -1, -1, 250, -1, 0, "category");
    dialog->NewLine();
    dialog->type = new qzText(dialog, nullptr, "Type", typeName, -1, -1, 250, -1, 0, "type");
    if (category.Length() > 0) {
        dialog->categories->SetStringSelection(category);
        dialog->category->SetValue(category);
    }
    dialog->Run();

    int answer = dialog->cancelled ? 0 : 1;
    if (answer) {
        typeName = dialog->type->GetValue();
        category = dialog->category->GetValue();
    }
    delete dialog;
    return answer;
}

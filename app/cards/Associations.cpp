/*
 * Keeps a list of file extensions, each with a name and a command, and turns command text into
 * argument vectors. The list lives in Preferences: it is read from numbered settings, searched by
 * lower-case extension and written back under consecutive numbers. The dialog edits those same
 * objects in place, with each list entry carrying a pointer to its association. One rule holds the
 * dialog together: the text fields belong to the entry numbered by "shown", and they are stored
 * there before another entry is loaded.
 */
#include "app/cards/Associations.h"

#include "app/cards/MorvaGlobals.h"
#include "app/cards/Preferences.h"
#include "controls/qzButton.h"
#include "controls/qzListBox.h"
#include "controls/qzText.h"
#include "foundation/qzGlobals.h"
#include "foundation/qzHelp.h"
#include "foundation/qzSysUtils.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// ---- Argument vectors ----

qzString ExpandProgramDirectory(const char* source)
{
    static const char placeholder[] = "{MORVADIR}";
    const size_t length = sizeof placeholder - 1;
    qzString expanded;
    const char* directory = ProgramDirectory ? ProgramDirectory : "";
    size_t size = strlen(directory);
    auto separator = [](char c) { return c == '\\' || c == '/'; };
    for (const char* p = source ? source : ""; *p;) {
        if (strncmp(p, placeholder, length) == 0) {
            expanded += directory;
            p += length;
            // The directory is joined to a name written straight after it ("{MORVADIR}t.ind"):
            // the module's own directory, and often the MORVA variable, have no separator at the end.
            if (size && !separator(directory[size - 1]) && *p && !separator(*p) && strncmp(p, placeholder, length) != 0)
                expanded += '\\';
        } else {
            expanded += *p++;
        }
    }
    return expanded;
}

// The caller owns the returned array (delete[]) but not the strings in it, which the next call
// overwrites. For "edit {MORVADIR}t.ind" the count is 3: "morva", "edit" and the expanded path.
// Null or blank text gives the program name alone, with a count of 1.
char** BuildArgumentVector(int* count, const char* commandText)
{
    // The words live here until the next call, each ended by a null character.
    static std::vector<char> words;
    static char programName[] = "morva";
    // Split before "{MORVADIR}" is expanded: a program directory holding blanks (as
    // "C:\Program Files\Morva\" does) stays inside its one word.
    auto separator = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    // Offsets rather than pointers, because the buffer may move each time a word is added. They
    // become pointers only once all words are in.
    std::vector<size_t> starts;
    words.clear();
    for (const char* p = commandText ? commandText : ""; *p;) {
        if (separator(*p)) {
            p++;
            continue;
        }
        const char* end = p;
        while (*end && !separator(*end))
            end++;
        qzString expanded = ExpandProgramDirectory(std::string(p, end).c_str());
        starts.push_back(words.size());
        words.insert(words.end(), expanded.Chars(), expanded.Chars() + expanded.Length() + 1);
        p = end;
    }

    // Two more than the words: the program name in front and the closing null, which the count
    // leaves out.
    char** vector = new char*[starts.size() + 2];
    vector[0] = programName;
    for (size_t i = 0; i < starts.size(); i++)
        vector[i + 1] = &words[starts[i]];
    vector[starts.size() + 1] = nullptr;
    if (count)
        *count = (int)starts.size() + 1;
    return vector;
}

char** vkAssociation::BuildArgumentVector(int* count)
{
    return ::BuildArgumentVector(count, command);
}

// ---- The list in the settings ----

vkAssociation* vkPreferences::FindAssociation(const char* text)
{
    if (!text)
        return nullptr;
    qzString key(text);
    for (int i = 0; i < key.Length(); i++)
        if (key[i] >= 'A' && key[i] <= 'Z')
            key[i] = (char)(key[i] - 'A' + 'a');
    for (qzNode* node = associations.First(); node; node = node->Next()) {
        vkAssociation* association = (vkAssociation*)node->Data();
        if (strcmp(association->extension, key) == 0)
            return association;
    }
    return nullptr;
}

// Returns the association now in the list for that extension, or null when the text holds no
// piece. Without "replace" an existing entry stays untouched and is the one returned; with it the
// old entry is destroyed, so pointers to it become invalid, and the new one goes to the end of the
// list.
vkAssociation* vkPreferences::AddAssociation(const char* text, Bool replace)
{
    // Extension, name and command; empty pieces are skipped and a fourth piece is dropped, so a
    // command ends at its first comma.
    qzString pieces[3];
    int found = 0;
    for (const char* p = text ? text : ""; *p && found < 3;) {
        const char* end = strchr(p, ',');
        size_t length = end ? (size_t)(end - p) : strlen(p);
        if (length > 0)
            pieces[found++] = qzString(std::string(p, length).c_str());
        p += length;
        if (*p == ',')
            p++;
    }
    if (found == 0)
        return nullptr;
    vkAssociation* association = new vkAssociation;
    // Lookups lower-case the text they look for: an extension stored with capitals would never
    // be found.
    association->extension = pieces[0];
    association->extension.Downcase();
    association->name = pieces[1];
    association->command = pieces[2];
    // Searched before the new association is appended, or it would find itself.
    if (vkAssociation* existing = FindAssociation(association->extension)) {
        if (!replace) {
            delete association;
            return existing;
        }
        associations.DeleteObject(existing);
        delete existing;
    }
    associations.Append(association);
    return association;
}

// Reads "ext1", "ext2" and so on up to the first missing or empty one, which is why the writer
// numbers without gaps. Of two entries with the same extension the first stays.
void vkPreferences::ReadAssociations()
{
    for (int n = 1;; n++) {
        char* value = nullptr;
        ReadSettingString(qzString("ext%d", n), &value);
        Bool present = value && value[0];
        if (present)
            AddAssociation(value, FALSE);
        delete[] value;
        if (!present)
            break;
    }
}

void vkPreferences::WriteAssociations()
{
    int n = 1;
    for (qzNode* node = associations.First(); node; node = node->Next(), n++) {
        vkAssociation* a = (vkAssociation*)node->Data();
        WriteSettingString(qzString("ext%d", n),
                           qzString("%s,%s,%s", a->extension.Chars(), a->name.Chars(), a->command.Chars()));
    }
    // Keys after the last association go, or a deleted association would come back at the next
    // start; also those past a gap, which would come back once the associations grow to reach it.
    char* names = ReadSettingKeys();
    std::vector<std::string> stale;
    for (const char* name = names; name && *name; name += strlen(name) + 1) {
        char* end = nullptr;
        if (_strnicmp(name, "ext", 3) == 0 && isdigit((unsigned char)name[3]) &&
            strtol(name + 3, &end, 10) >= n && !*end)
            stale.push_back(name);
    }
    delete[] names;
    for (const std::string& key : stale)
        WriteSettingString(key.c_str(), nullptr);
}

// ---- The dialog ----

namespace {

// Relies on the items being direct children of the dialog, as its constructor makes them.
vkAssociationsDialog* DialogOf(qzWindow& item)
{
    return (vkAssociationsDialog*)item.GetParent();
}

void OnOk(qzWindow& item, qzCommandEvent&) { DialogOf(item)->End(TRUE); }
void OnCancel(qzWindow& item, qzCommandEvent&) { DialogOf(item)->End(FALSE); }
void OnAdd(qzWindow& item, qzCommandEvent&) { DialogOf(item)->Add(); }
void OnDelete(qzWindow& item, qzCommandEvent&) { DialogOf(item)->Delete(); }
void OnEntrySelected(qzWindow& item, qzCommandEvent&) { DialogOf(item)->TakeSelection(); }

void OnHelp(qzWindow&, qzCommandEvent&)
{
    if (!HelpClient)
        return;
    qzBeginBusyCursor();
    HelpClient->LoadFile(Preferences.GetHelpFile());
    HelpClient->KeywordSearch("Morva application associations");
    qzEndBusyCursor();
}

qzString EntryLabel(const vkAssociation* a)
{
    return qzString("%s: %s", a->extension.Chars(), a->name.Chars());
}

}  // namespace

vkAssociationsDialog::vkAssociationsDialog(qzWindow* parent, const char* title, int x, int y, int width, int height)
    : qzDialogBox(parent, title, TRUE, x, y, width, height, qzDEFAULT_DIALOG_STYLE, "dialog")
{
    UseDialogFonts(this, TRUE);
    new qzButton(this, OnOk, "OK");
    new qzButton(this, OnCancel, "Cancel");
    new qzButton(this, OnAdd, "Add");
    new qzButton(this, OnDelete, "Delete");
    new qzButton(this, OnHelp, "Help");
    NewLine();
    extensionField = new qzText(this, nullptr, "Extension", "", -1, -1, 100, -1, 0, "extension");
    nameField = new qzText(this, nullptr, "Name", "", -1, -1, 200, -1, 0, "name");
    NewLine();
    commandField = new qzText(this, nullptr, "Command", "", -1, -1, 400, -1, 0, "command");
    NewLine();
    list = new qzListBox(this, OnEntrySelected, "Associations", qzSINGLE, -1, -1, 400, 250, 0, nullptr, 0, "associations");
    // Comes last because it fills the list and the three text fields, which must exist by then.
    FillList();
}

vkAssociation* vkAssociationsDialog::Shown()
{
    return shown >= 0 && shown < list->Number() ? (vkAssociation*)list->GetClientData(shown) : nullptr;
}

void vkAssociationsDialog::FillList()
{
    list->Clear();
    // The fields no longer belong to an entry, so the TakeSelection below loads the first one
    // without storing old text over it.
    shown = -1;
    for (qzNode* node = Preferences.associations.First(); node; node = node->Next()) {
        vkAssociation* a = (vkAssociation*)node->Data();
        list->Append(EntryLabel(a), (char*)a);
    }
    if (list->Number() > 0)
        list->SetSelection(0, TRUE);
    TakeSelection();
}

// Stores the fields into the entry they came from, then loads the selected one. Moving from entry
// 0 to entry 2 writes the fields to 0, refreshes its label and fills them from 2. With nothing
// selected it does neither.
void vkAssociationsDialog::TakeSelection()
{
    int selected = list->GetSelection();
    if (selected < 0)
        return;
    if (vkAssociation* a = Shown()) {
        a->extension = extensionField->GetValue();
        a->extension.Downcase();
        a->command = commandField->GetValue();
        a->name = nameField->GetValue();
        list->SetString(shown, EntryLabel(a));
        // Selects the user's choice again after the label of the other entry has been replaced.
        list->SetSelection(selected, TRUE);
    }
    shown = selected;
    if (vkAssociation* a = Shown()) {
        extensionField->SetValue(a->extension);
        commandField->SetValue(a->command);
        nameField->SetValue(a->name);
    }
}

void vkAssociationsDialog::Add()
{
    // Saves edits to the entry on view before the fields are blanked.
    TakeSelection();
    extensionField->SetValue("");
    nameField->SetValue("");
    commandField->SetValue("");
    vkAssociation* a = new vkAssociation;
    Preferences.associations.Append(a);
    list->Append("ext: name", (char*)a);
    // Hands the blank fields to the new entry directly, so what is typed next is stored there by
    // the next TakeSelection.
    shown = list->Number() - 1;
    list->SetSelection(shown, TRUE);
}

void vkAssociationsDialog::Delete()
{
    int selected = list->GetSelection();
    if (selected < 0)
        return;
    vkAssociation* a = (vkAssociation*)list->GetClientData(selected);
    Preferences.associations.DeleteObject(a);
    delete a;
    // The deleted association must not receive the field texts, so the link is cut before the list
    // is rebuilt from the remaining ones.
    shown = -1;
    FillList();
}

// "store" decides only about the fields on view: entries left earlier were already stored when the
// selection moved.
void vkAssociationsDialog::End(Bool store)
{
    if (store)
        TakeSelection();
    Show(FALSE);
    // Runs from a handler of one of the dialog's own buttons, so the dialog is queued for deletion
    // instead of being deleted here. The check keeps it from being queued twice.
    if (!qzPendingDelete.Member(this))
        qzPendingDelete.Append(this);
}

int vkPreferences::ShowAssociationsDialog(qzWindow* parent)
{
    qzBeginBusyCursor();
    // Not deleted in this function: End queues it for deletion.
    vkAssociationsDialog* dialog =
        new vkAssociationsDialog(parent, "Morva application associations", 10, 10, 500, 500);
    dialog->Fit();
    dialog->Centre(qzBOTH);
    qzEndBusyCursor();
    dialog->Show(TRUE);
    return 1;
}

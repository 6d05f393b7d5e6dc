#include "app/cards/Preferences.h"

#include "app/cards/HelpForm.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/ScriptHostLink.h"
#include "app/cards/UpperLayerHooks.h"
#include "controls/qzButton.h"
#include "controls/qzForm.h"
#include "foundation/qzPathUtils.h"
#include "foundation/qzSysUtils.h"
#include "foundation/qzUtilities.h"
#include "windows/qzDialogBox.h"

#include "foundation/qzString.h"
#include "scripthost/ClipsEngine.h"

#include <mmsystem.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

vkPreferences Preferences;

// ---- Sound events ----

vkSoundEvent::vkSoundEvent(const char* eventName, const char* file, int flag)
    : name(eventName ? qzCopyString(eventName) : nullptr), soundFile(file ? qzCopyString(file) : nullptr),
      enabled(flag)
{
}

vkSoundEvent::~vkSoundEvent()
{
    delete[] name;
    delete[] soundFile;
}

void vkSoundEvent::SetSoundFile(const char* file)
{
    delete[] soundFile;
    soundFile = file ? qzCopyString(file) : nullptr;
}

void PlaySoundEvent(const char* eventName)
{
    vkSoundEvent* event = Preferences.FindSoundEvent(eventName);
    if (!event || !event->GetEnabled() || !event->GetSoundFile())
        return;
    qzString command;
    if (!SoundPlayCommand(SearchPath.FindValidPath(event->GetSoundFile()), command))
        return;
    char answer[1000];
    mciSendStringA(command, answer, sizeof answer, nullptr);
}

Bool SoundPlayCommand(const char* found, qzString& command)
{
    // The path is quoted, so that blanks in it cannot add words to the command; a quote in it
    // could end the path early, so it is refused.
    if (!found || !*found || strchr(found, '"'))
        return FALSE;
    qzString path(found);
    // Wine's MCI finds no device type for a quoted path holding a blank; the short form of the
    // path has none.
    if (strchr(path, ' ')) {
        char shortPath[MAX_PATH];
        DWORD n = GetShortPathNameA(path, shortPath, sizeof shortPath);
        if (n > 0 && n < sizeof shortPath)
            path = shortPath;
    }
    command = qzString("play \"%s\"", path.Chars());
    return TRUE;
}

int SplitSoundValue(const char* value, char* file, char* description)
{
    file[0] = description[0] = 0;
    if (!value)
        return 0;
    const int room = 99;
    int n = 0;
    const char* p = value;
    for (; *p && *p != ','; p++)
        if (*p != ' ' && n < room)
            file[n++] = *p;
    file[n] = 0;
    if (*p == ',') {
        strncpy(description, p + 1, room);
        description[room] = 0;
    }
    return 1;
}

// ---- The settings object ----

namespace {

const char* const section = "morva";

// A new run or another settings file: the section is read again (see SettingsSection).
void ForgetSettingsRead();

char* CopyOrNull(const char* text)
{
    return text ? qzCopyString(text) : nullptr;
}

void Replace(char** field, const char* text)
{
    delete[] *field;
    *field = CopyOrNull(text);
}

// The geometry keys, in the order of the records; null where a record has no such key.
struct GeometryKeys {
    const char* x;
    const char* y;
    const char* width;
    const char* height;
};
const GeometryKeys geometryKeys[vkGEOMETRY_COUNT] = {
    {"mainWindowX", "mainWindowY", "mainWindowWidth", "mainWindowHeight"},
    {"diagDefX", "diagDefY", nullptr, nullptr},
    {"hypDefX", "hypDefY", nullptr, nullptr},
    {"symbolLibrarianX", "symbolLibrarianY", nullptr, nullptr},
    {"devWindowX", "devWindowY", "devWindowWidth", "devWindowHeight"},
    {"symbolEditorX", "symbolEditorY", "symbolEditorWidth", "symbolEditorHeight"},
    {"arcSymbolEditorX", "arcSymbolEditorY", "arcSymbolEditorWidth", "arcSymbolEditorHeight"},
};

}  // namespace

vkPreferences::vkPreferences()
    : settingsFile(nullptr), showLinkPanelOnCreate(0), clickToSelect(0), showToolBarOnCreate(0),
      showPaletteOnCreate(0), objectBitmapSize(0), annotationBitmapSize(0), libraryBitmapSize(0), retainedCanvas(0),
      definitionList(nullptr), mdi(0), openingScreen(0), displayCategories(0), soundEvents(qzListKeyString),
      browseFlags(0), browseExtraFlag(0), applicationName(nullptr), mainFrameTitle(nullptr), authorText(nullptr),
      helpFile(nullptr), customHelpFile(nullptr), aboutText(nullptr), showErrors(0)
{
}

vkPreferences::~vkPreferences()
{
    delete[] settingsFile;
    delete[] definitionList;
    delete[] applicationName;
    delete[] mainFrameTitle;
    delete[] authorText;
    delete[] helpFile;
    delete[] customHelpFile;
    delete[] aboutText;
    ClearSoundEvents();
    // The associations are deleted by whoever takes them out; at the end nobody does.
    while (qzNode* node = associations.First()) {
        delete node->Data();
        associations.DeleteNode(node);
    }
}

void vkPreferences::ClearSoundEvents()
{
    while (qzNode* node = soundEvents.First()) {
        delete node->Data();
        soundEvents.DeleteNode(node);
    }
}

void vkPreferences::SetDefaults()
{
    char directory[256];
    UINT n = GetWindowsDirectoryA(directory, sizeof directory);
    delete[] settingsFile;
    settingsFile = nullptr;
    ForgetSettingsRead();
    if (n > 0 && n < sizeof directory - 12) {
        char path[300];
        snprintf(path, sizeof path, "%s\\morva.ini", directory);
        if (qzFileExists(path))
            settingsFile = qzCopyString(path);
    }

    showLinkPanelOnCreate = 0;
    clickToSelect = 0;
    showToolBarOnCreate = 1;
    showPaletteOnCreate = 1;
    objectBitmapSize = annotationBitmapSize = libraryBitmapSize = 32;
    retainedCanvas = 1;
    Replace(&definitionList, nullptr);
    mdi = 1;
    openingScreen = 1;
    displayCategories = 1;
    ClearSoundEvents();
    AddSoundEvent("MORVAStart", "mostart.wav");
    AddSoundEvent("MORVAExit", "moexit.wav");
    browseFlags = 51;
    browseExtraFlag = 0;
    Replace(&applicationName, "Morva");
    Replace(&mainFrameTitle, "Morva");
    Replace(&authorText, "by the Morva developers");
    Replace(&helpFile, "morva");
    Replace(&customHelpFile, "morva");
    Replace(&aboutText, nullptr);
    showErrors = 1;
    geometries[vkGEOMETRY_MAIN_WINDOW].Set(50, 50, 500, 400);
    geometries[vkGEOMETRY_DIAGRAM_TYPE_MANAGER].Set(10, 10, -1, -1);
    geometries[vkGEOMETRY_HYPERTEXT_TYPE_MANAGER].Set(50, 50, -1, -1);
    geometries[vkGEOMETRY_SYMBOL_LIBRARIAN].Set(10, 10, -1, -1);
    geometries[vkGEOMETRY_DEVELOPMENT_WINDOW].Set(100, 100, 400, 400);
    geometries[vkGEOMETRY_NODE_SYMBOL_EDITOR].Set(100, 100, 400, 300);
    geometries[vkGEOMETRY_ARC_SYMBOL_EDITOR].Set(100, 100, 400, 250);
}

void vkPreferences::AddSoundEvent(const char* name, const char* file)
{
    soundEvents.Append(name ? name : "", new vkSoundEvent(name, file, 1));
}

vkSoundEvent* vkPreferences::FindSoundEvent(const char* name) const
{
    qzNode* node = name ? soundEvents.Find(name) : nullptr;
    return node ? (vkSoundEvent*)node->Data() : nullptr;
}

void vkPreferences::SetApplicationName(const char* text) { Replace(&applicationName, text); }
void vkPreferences::SetMainFrameTitle(const char* text) { Replace(&mainFrameTitle, text); }
void vkPreferences::SetAuthorText(const char* text) { Replace(&authorText, text); }
void vkPreferences::SetHelpFile(const char* text) { Replace(&helpFile, text); }
void vkPreferences::SetCustomHelpFile(const char* text) { Replace(&customHelpFile, text); }
void vkPreferences::SetAboutText(const char* text) { Replace(&aboutText, text); }

// ---- Keys ----

namespace {

// The settings section, read from the file in one go when the preferences are read and answered
// from memory after that: the profile calls reopen the file for each key. What is written goes
// to the file at once, except while the preferences are written together: their keys are then
// gathered and compared with what the file holds at that moment, and only the keys that changed
// are written, so that keys written meanwhile by another part of the program or by another
// program stay.
class SettingsSection
{
public:
    // Reads the section again from the file.
    void Load()
    {
        entries.clear();
        loaded = true;
        std::string text = ReadSectionText();
        for (const char* line = text.c_str(); *line; line += strlen(line) + 1) {
            const char* equals = strchr(line, '=');
            if (equals)
                entries.emplace_back(std::string(line, equals), std::string(equals + 1));
        }
    }
    // Forgets what was read: the next read reads the file (a new run, or another settings file).
    void Forget()
    {
        loaded = false;
        entries.clear();
    }

    // The value as the profile calls answer it (surrounding quotes taken off, at most 1000
    // characters), or null when the key is missing, empty or "$$default".
    const char* Find(const char* key)
    {
        if (!loaded)
            Load();
        for (auto& entry : entries) {
            if (_stricmp(entry.first.c_str(), key) != 0)
                continue;
            found = entry.second;
            if (found.size() > 1 && (found[0] == '"' || found[0] == '\'') && found.back() == found[0])
                found = found.substr(1, found.size() - 2);
            if (found.size() > 1000)
                found.resize(1000);
            return found.empty() || found == "$$default" ? nullptr : found.c_str();
        }
        return nullptr;
    }

    // The key names, each ended by a zero and the list by another (new[]), or null for none.
    char* Keys()
    {
        if (!loaded)
            Load();
        std::string names;
        for (auto& entry : entries)
            names += entry.first + '\0';
        if (names.empty())
            return nullptr;
        char* list = new char[names.size() + 1];
        memcpy(list, names.data(), names.size());
        list[names.size()] = '\0';
        return list;
    }

    // A null text removes the key. Keys and texts the file format cannot hold are refused, as the
    // profile writers refuse them.
    void Write(const char* key, const char* text)
    {
        if (!key || strpbrk(key, "\r\n=") || key[strspn(key, " \t")] == '[' || key[strspn(key, " \t")] == ';' ||
            (text && strpbrk(text, "\r\n")))
            return;
        if (batchDepth > 0)
            pending.emplace_back(key, text ? std::make_unique<std::string>(text) : nullptr);
        else if (!qzWriteResource(section, key, text, Preferences.GetSettingsFile()))
            return;
        if (loaded)
            Set(entries, key, text);
    }

    // The section is read again first: the keys to write are compared with what the file holds
    // now, and the key names the writers look at are the file's.
    void BeginBatch()
    {
        if (batchDepth++ == 0) {
            Load();
            before = entries;
        }
    }
    void EndBatch()
    {
        if (--batchDepth > 0 || pending.empty())
            return;
        std::vector<std::pair<std::string, std::string>> current;
        current.swap(before);
        // Only what differs from the file is written.
        std::vector<const std::pair<std::string, std::unique_ptr<std::string>>*> changes;
        for (auto& change : pending) {
            const std::string* now = Value(current, change.first.c_str());
            const std::string* wanted = change.second.get();
            if (wanted ? !now || *now != Trimmed(*wanted) : now != nullptr) {
                changes.push_back(&change);
                Set(current, change.first.c_str(), wanted ? wanted->c_str() : nullptr);
            }
        }
        // Key by key: a write of the whole section would drop the user's comments in it, and on
        // WIN.INI does not reach where the system keeps the section.
        const char* file = Preferences.GetSettingsFile();
        for (auto* change : changes)
            qzWriteResource(section, change->first.c_str(), change->second ? change->second->c_str() : nullptr, file);
        pending.clear();
    }

private:
    // The section's "key=value" lines, each ended by a zero.
    std::string ReadSectionText()
    {
        const char* file = Preferences.GetSettingsFile();
        // The system answers size - 2 when the section did not fit.
        for (DWORD size = 4096; size <= (1u << 24); size *= 4) {
            std::vector<char> buffer(size);
            DWORD n = file ? GetPrivateProfileSectionA(section, buffer.data(), size, file)
                           : GetProfileSectionA(section, buffer.data(), size);
            if (n + 2 < size)
                return std::string(buffer.data(), n) + '\0';
        }
        return std::string(1, '\0');
    }

    static const std::string* Value(const std::vector<std::pair<std::string, std::string>>& list, const char* key)
    {
        for (auto& entry : list)
            if (_stricmp(entry.first.c_str(), key) == 0)
                return &entry.second;
        return nullptr;
    }

    // A value as the file keeps it: without blanks around it.
    static std::string Trimmed(const std::string& text)
    {
        size_t first = text.find_first_not_of(" \t");
        if (first == std::string::npos)
            return std::string();
        return text.substr(first, text.find_last_not_of(" \t") - first + 1);
    }

    static void Set(std::vector<std::pair<std::string, std::string>>& list, const char* key, const char* text)
    {
        for (auto entry = list.begin(); entry != list.end(); ++entry) {
            if (_stricmp(entry->first.c_str(), key) != 0)
                continue;
            if (text)
                entry->second = text;
            else
                list.erase(entry);
            return;
        }
        if (text)
            list.emplace_back(key, text);
    }

    bool loaded = false;
    std::vector<std::pair<std::string, std::string>> entries;  // names and values as the file has them
    std::string found;
    int batchDepth = 0;
    std::vector<std::pair<std::string, std::string>> before;  // the file's entries when the batch began
    std::vector<std::pair<std::string, std::unique_ptr<std::string>>> pending;  // null: remove the key
};

SettingsSection settings;

void ForgetSettingsRead() { settings.Forget(); }

}  // namespace

void ReadSettingString(const char* key, char** value)
{
    const char* text = key ? settings.Find(key) : nullptr;
    if (!text || !value)
        return;
    delete[] *value;
    *value = qzCopyString(text);
}

void ReadSettingInt(const char* key, int* value)
{
    const char* text = key ? settings.Find(key) : nullptr;
    if (text && value)
        *value = (int)strtol(text, nullptr, 10);
}

char* ReadSettingKeys() { return settings.Keys(); }

void WriteSettingString(const char* key, const char* text) { settings.Write(key, text); }

void WriteSettingInt(const char* key, int value)
{
    char text[20];
    snprintf(text, sizeof text, "%d", value);
    settings.Write(key, text);
}

void ReadPreferences()
{
    vkPreferences& p = Preferences;
    settings.Load();
    ReadSettingInt("showLinkPanelOnCreate", &p.showLinkPanelOnCreate);
    ReadSettingInt("showToolBarOnCreate", &p.showToolBarOnCreate);
    ReadSettingInt("showPaletteOnCreate", &p.showPaletteOnCreate);
    ReadSettingString("definitionList", &p.definitionList);
    ReadSettingInt("showErrors", &p.showErrors);
    ReadSettingInt("displayCategories", &p.displayCategories);
    ReadSettingInt("objectBitmapSize", &p.objectBitmapSize);
    ReadSettingInt("annotationBitmapSize", &p.annotationBitmapSize);
    ReadSettingInt("libraryBitmapSize", &p.libraryBitmapSize);
    ReadSettingInt("clickToSelect", &p.clickToSelect);
    ReadSettingInt("retainedCanvas", &p.retainedCanvas);

    int flags = p.browseFlags | p.browseExtraFlag;
    ReadSettingInt("browseFlags", &flags);
    p.browseExtraFlag = flags & 128;
    p.browseFlags = flags & ~128;

    ReadSettingInt("mdi", &p.mdi);
    ReadSettingInt("openingScreen", &p.openingScreen);

    for (qzNode* node = p.soundEvents.First(); node; node = node->Next()) {
        vkSoundEvent* event = (vkSoundEvent*)node->Data();
        char* value = nullptr;
        qzGetResource("sounds", event->GetName(), &value, p.GetSettingsFile());
        char file[100], description[100];
        if (SplitSoundValue(value, file, description) && file[0])
            event->SetSoundFile(file);
        delete[] value;
        ReadSettingInt(event->GetName(), &event->enabled);
    }

    for (int i = 0; i < vkGEOMETRY_COUNT; i++) {
        const GeometryKeys& keys = geometryKeys[i];
        vkWindowGeometry& g = p.geometries[i];
        ReadSettingInt(keys.x, &g.x);
        ReadSettingInt(keys.y, &g.y);
        if (keys.width)
            ReadSettingInt(keys.width, &g.width);
        if (keys.height)
            ReadSettingInt(keys.height, &g.height);
    }

    if (UpperLayers.readPageLayoutSettings)
        UpperLayers.readPageLayoutSettings();
    p.ReadAssociations();
}

void WritePreferences()
{
    SyncScriptHostSettings();
    vkPreferences& p = Preferences;
    settings.BeginBatch();
    WriteSettingInt("showLinkPanelOnCreate", p.showLinkPanelOnCreate);
    WriteSettingInt("showToolBarOnCreate", p.showToolBarOnCreate);
    WriteSettingInt("showPaletteOnCreate", p.showPaletteOnCreate);
    WriteSettingString("definitionList", p.definitionList ? p.definitionList : "");
    WriteSettingInt("showErrors", p.showErrors);
    WriteSettingInt("displayCategories", p.displayCategories);
    WriteSettingInt("objectBitmapSize", p.objectBitmapSize);
    WriteSettingInt("annotationBitmapSize", p.annotationBitmapSize);
    WriteSettingInt("libraryBitmapSize", p.libraryBitmapSize);
    WriteSettingInt("clickToSelect", p.clickToSelect);
    WriteSettingInt("retainedCanvas", p.retainedCanvas);
    WriteSettingInt("browseFlags", p.browseFlags | p.browseExtraFlag);
    WriteSettingInt("mdi", p.mdi);
    WriteSettingInt("openingScreen", p.openingScreen);

    for (qzNode* node = p.soundEvents.First(); node; node = node->Next()) {
        vkSoundEvent* event = (vkSoundEvent*)node->Data();
        // A null text would remove the key: an event without a file leaves it as it is.
        if (event->GetSoundFile())
            qzWriteResource("sounds", event->GetName(), event->GetSoundFile());
        WriteSettingInt(event->GetName(), event->GetEnabled());
    }

    for (int i = 0; i < vkGEOMETRY_COUNT; i++) {
        const GeometryKeys& keys = geometryKeys[i];
        const vkWindowGeometry& g = p.geometries[i];
        WriteSettingInt(keys.x, g.x);
        WriteSettingInt(keys.y, g.y);
        if (keys.width)
            WriteSettingInt(keys.width, g.width);
        if (keys.height)
            WriteSettingInt(keys.height, g.height);
    }

    if (UpperLayers.writePageLayoutSettings)
        UpperLayers.writePageLayoutSettings();
    p.WriteAssociations();
    settings.EndBatch();
}

// ---- The Preferences dialog ----

namespace {

qzWindow* DialogOf(qzWindow& button)
{
    return button.GetParent();
}

void SoundsButton(qzWindow& button, qzCommandEvent&)
{
    Preferences.ShowSoundsDialog(DialogOf(button));
}

void PageLayoutButton(qzWindow& button, qzCommandEvent&)
{
    if (UpperLayers.showPageLayoutDialog)
        UpperLayers.showPageLayoutDialog(DialogOf(button));
}

void AssociationsButton(qzWindow& button, qzCommandEvent&)
{
    Preferences.ShowAssociationsDialog(DialogOf(button));
}

}  // namespace

int vkPreferences::ShowDialog(qzWindow* parent)
{
    qzBeginBusyCursor();
    vkHelpForm* form = new vkHelpForm("Preferences");
    vkPropertyDialog* dialog = vkPropertyDialog::Make(form, parent, "Morva Preferences", TRUE, 10, 10, 500, 500);

    form->Add(qzMakeFormString("Default definition list", &definitionList, qzFORM_DEFAULT, nullptr, nullptr,
                               qzFORM_LABEL_ABOVE, 400));
    form->Add(qzMakeFormNewLine());
    form->Add(qzMakeFormInt("Node/arc bitmap size", &objectBitmapSize, qzFORM_DEFAULT, nullptr, nullptr,
                            qzFORM_LABEL_ABOVE, 100));
    form->Add(qzMakeFormInt("Annotation bitmap size", &annotationBitmapSize, qzFORM_DEFAULT, nullptr, nullptr,
                            qzFORM_LABEL_ABOVE, 100));
    form->Add(qzMakeFormInt("Library bitmap size", &libraryBitmapSize, qzFORM_DEFAULT, nullptr, nullptr,
                            qzFORM_LABEL_ABOVE, 100));
    form->Add(qzMakeFormNewLine());
    struct {
        const char* label;
        int* flag;
    } checks[] = {
        {"Show link panel by default", &showLinkPanelOnCreate},
        {"Show diagram toolbar by default", &showToolBarOnCreate},
        {"Show diagram palatte by default", &showPaletteOnCreate},
        {"Show errors in development window", &showErrors},
        {"Show categories in card chooser", &displayCategories},
        {"Click to select, shift-click to jump", &clickToSelect},
        {"MDI mode", &mdi},
    };
    for (const auto& check : checks) {
        form->Add(qzMakeFormBool(check.label, check.flag));
        form->Add(qzMakeFormNewLine());
    }
    form->Add(qzMakeFormBool("Show opening screen", &openingScreen));

    dialog->TakeForm();
    dialog->NewLine();
    new qzButton(dialog, SoundsButton, "Sounds...");
    new qzButton(dialog, PageLayoutButton, "Page layout...");
    new qzButton(dialog, AssociationsButton, "Associations...");

    dialog->ShowModal();

    WritePreferences();
    return 1;
}

int vkPreferences::ShowSoundsDialog(qzWindow* parent)
{
    qzBeginBusyCursor();
    vkHelpForm* form = new vkHelpForm(nullptr);
    vkPropertyDialog* dialog = vkPropertyDialog::Make(form, parent, "Morva Sounds", FALSE, 10, 10, 600, 600);
    for (qzNode* node = soundEvents.First(); node; node = node->Next()) {
        vkSoundEvent* event = (vkSoundEvent*)node->Data();
        form->Add(qzMakeFormBool(event->GetName(), &event->enabled));
        form->Add(qzMakeFormNewLine());
    }
    dialog->TakeForm();
    dialog->ShowModal();
    return 1;
}

// ---- The About text ----

const char* BuildAboutText(long freeMemory)
{
    char* text = qzGetSharedTextBuffer();
    char memory[60] = "";
    if (freeMemory >= 0)
        snprintf(memory, sizeof memory, "%ldK free memory\n", freeMemory / 1000);
    snprintf(text, qzSHARED_TEXT_BUFFER_SIZE,
             "Morva is a hypertext-based diagram editor for X and Windows 3.1\n\n"
             "Morva %s, (c) the Morva developers\n"
             "Scripting by CLIPS %s\n"
             "\n"
             "%s",
             VersionText ? VersionText : "", VERSION_STRING, memory);
    return text;
}

const char* BuildAboutText()
{
    return BuildAboutText(qzGetFreeMemory());
}

void vkPreferences::RebuildAboutText()
{
    SetAboutText(BuildAboutText());
}

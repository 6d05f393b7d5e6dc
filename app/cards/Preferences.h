// The settings: preferences, the saved geometry of the main windows, the event sounds and the
// file associations, read once at start-up and written back at reset, at exit and after the
// Preferences dialog.
//
// They live in the section "morva" of "morva.ini" in the Windows directory when that file exists,
// otherwise in the section "morva" of WIN.INI. Sound files sit in the section "sounds": read from
// the settings file, written to WIN.INI whatever the settings file.
#ifndef MORVA_APP_CARDS_PREFERENCES_H
#define MORVA_APP_CARDS_PREFERENCES_H

#include "foundation/qzList.h"
#include "foundation/qzString.h"

class qzWindow;
class vkAssociation;

// A named event with a sound (owned copies; the file may be null).
class vkSoundEvent : public qzObject
{
public:
    vkSoundEvent(const char* name, const char* file, int enabled);
    ~vkSoundEvent() override;
    vkSoundEvent(const vkSoundEvent&) = delete;
    vkSoundEvent& operator=(const vkSoundEvent&) = delete;

    const char* GetName() const { return name; }
    const char* GetSoundFile() const { return soundFile; }
    int GetEnabled() const { return enabled; }
    // A copy replaces the file; null clears it.
    void SetSoundFile(const char* file);
    void SetEnabled(int flag) { enabled = flag; }

    char* name;
    char* soundFile;
    int enabled;
};

// A window's saved place: x, y, width, height; -1 means "not stored".
class vkWindowGeometry : public qzObject
{
public:
    vkWindowGeometry() : x(0), y(0), width(0), height(0) {}
    void Set(int newX, int newY, int newWidth, int newHeight)
    {
        x = newX;
        y = newY;
        width = newWidth;
        height = newHeight;
    }

    int x, y, width, height;
};

// The seven saved geometries, in the order of the settings.
enum vkGeometryIndex {
    vkGEOMETRY_MAIN_WINDOW,
    vkGEOMETRY_DIAGRAM_TYPE_MANAGER,
    vkGEOMETRY_HYPERTEXT_TYPE_MANAGER,
    vkGEOMETRY_SYMBOL_LIBRARIAN,
    vkGEOMETRY_DEVELOPMENT_WINDOW,
    vkGEOMETRY_NODE_SYMBOL_EDITOR,
    vkGEOMETRY_ARC_SYMBOL_EDITOR,
    vkGEOMETRY_COUNT
};

class vkPreferences
{
public:
    // Empty lists and zero geometries; SetDefaults fills it.
    vkPreferences();
    ~vkPreferences();
    vkPreferences(const vkPreferences&) = delete;
    vkPreferences& operator=(const vkPreferences&) = delete;

    // Chooses the settings file (once per run) and sets every default.
    void SetDefaults();
    // Appends an enabled sound event under its name.
    void AddSoundEvent(const char* name, const char* file);
    vkSoundEvent* FindSoundEvent(const char* name) const;
    // The Preferences dialog (modal); the settings are written when it closes, also after Cancel.
    int ShowDialog(qzWindow* parent);
    // The Sounds and Associations dialogs reached from the Preferences dialog.
    int ShowSoundsDialog(qzWindow* parent);
    int ShowAssociationsDialog(qzWindow* parent);

    // The first association whose extension equals the text lower-cased, or null.
    vkAssociation* FindAssociation(const char* text);
    // From "extension,name,command" (the extension stored lower-cased). An extension already
    // present keeps its association (returned) unless replace is set, which deletes it. Null
    // for a text without any piece.
    vkAssociation* AddAssociation(const char* text, Bool replace);
    // The keys "ext1", "ext2", ... up to the first missing one; the first key for an extension wins.
    void ReadAssociations();
    // One key per association, numbered from 1; keys numbered after them are removed.
    void WriteAssociations();
    // The about text becomes a copy of BuildAboutText.
    void RebuildAboutText();

    // The settings file ("<Windows directory>\morva.ini"), or null for WIN.INI.
    const char* GetSettingsFile() const { return settingsFile; }
    vkWindowGeometry& Geometry(int index) { return geometries[index]; }

    // The profile strings that scripts set ("morva-set-name" and its kin): copies replace them.
    void SetApplicationName(const char* text);
    void SetMainFrameTitle(const char* text);
    void SetAuthorText(const char* text);
    void SetHelpFile(const char* text);
    void SetCustomHelpFile(const char* text);
    void SetAboutText(const char* text);
    const char* GetApplicationName() const { return applicationName; }
    const char* GetMainFrameTitle() const { return mainFrameTitle; }
    const char* GetAuthorText() const { return authorText; }
    const char* GetHelpFile() const { return helpFile; }
    const char* GetCustomHelpFile() const { return customHelpFile; }
    const char* GetAboutText() const { return aboutText; }

    char* settingsFile;
    int showLinkPanelOnCreate;
    int clickToSelect;
    int showToolBarOnCreate;
    int showPaletteOnCreate;
    int objectBitmapSize;
    int annotationBitmapSize;
    int libraryBitmapSize;
    int retainedCanvas;
    char* definitionList;  // heap string (the form edits it) or null
    int mdi;
    int openingScreen;
    int displayCategories;
    qzList soundEvents;  // vkSoundEvent keyed by name, owned
    int browseFlags;     // without bit 7
    int browseExtraFlag; // bit 7 (128) of "browseFlags"
    char* applicationName;
    char* mainFrameTitle;
    char* authorText;
    char* helpFile;
    char* customHelpFile;
    char* aboutText;
    qzList associations;  // vkAssociation, in the order read or added
    int showErrors;
    vkWindowGeometry geometries[vkGEOMETRY_COUNT];

private:
    void ClearSoundEvents();
};

// The one settings object.
extern vkPreferences Preferences;

// Reads and writes the keys.
void ReadPreferences();
void WritePreferences();

// The settings file's keys, for the readers and writers of other layers (the page layout's).
// Missing or empty keys leave the value as it was.
void ReadSettingString(const char* key, char** value);
void ReadSettingInt(const char* key, int* value);
// A null text removes the key.
void WriteSettingString(const char* key, const char* text);
// The names of the settings' keys, as qzGetResourceEntries gives them (the caller frees them).
char* ReadSettingKeys();
void WriteSettingInt(const char* key, int value);

// Plays the event's sound when the event is known, enabled and has a file on the search path;
// a sound that cannot be played is skipped silently.
void PlaySoundEvent(const char* eventName);
// The MCI command that plays the sound file at the path found; FALSE for no path or one the
// command cannot hold (a quote).
Bool SoundPlayCommand(const char* found, qzString& command);

// Splits a value of the section "sounds": the file is every character before the first comma
// with the blanks left out, the description everything after it; each holds up to 99
// characters. 0 for a null value, else 1.
int SplitSoundValue(const char* value, char* file, char* description);

// The About box's text: what the program is, its version, the script engine and the free memory
// (the line is empty when the amount is not known). The text is the library's shared text
// buffer, valid until its next use.
const char* BuildAboutText();
// The same for a given amount of free memory in bytes (-1: not known).
const char* BuildAboutText(long freeMemory);

#endif

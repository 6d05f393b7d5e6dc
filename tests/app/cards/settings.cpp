// The settings: their defaults, where they live (WIN.INI or "morva.ini"), the keys that are read
// in a form of their own, and the Preferences dialog, which writes them however it closes.
#include "app/cards/MorvaGlobals.h"
#include "app/cards/Preferences.h"
#include "cards_fixture.h"
#include "support/morva_driver.h"
#include "support/settings_guard.h"
#include "support/test_paths.h"

#include <string>

namespace {

std::string WinIni(const char* key, const char* section = "morva")
{
    char buf[1024];
    GetProfileStringA(section, key, "<none>", buf, sizeof buf);
    return buf;
}

std::string Ini(const char* key, const char* section = "morva")
{
    char buf[1024];
    // The same reading as WinIni, but from the file named by the guard, so a test can ask both
    // places for one key and see which was written.
    GetPrivateProfileStringA(section, key, "<none>", buf, sizeof buf, morvatest::SettingsGuard::IniPath().c_str());
    return buf;
}

// A start with whatever settings are in place.
void Start()
{
    // Preferences is one global object that still holds the values of an earlier test. The
    // defaults go in first, because a setting without a key keeps whatever it had before reading.
    Preferences.SetDefaults();
    ReadPreferences();
}

}  // namespace

TEST_CASE("without keys every setting has its default, and WIN.INI holds the settings")
{
    morvatest::SettingsGuard guard;
    guard.Clear();
    Start();
    const vkPreferences& p = Preferences;
    // No file of its own means that the settings live in WIN.INI; with a "morva.ini" this is that
    // file's path.
    CHECK(p.GetSettingsFile() == nullptr);
    CHECK(p.showLinkPanelOnCreate == 0);
    CHECK(p.clickToSelect == 0);
    CHECK(p.showToolBarOnCreate == 1);
    CHECK(p.showPaletteOnCreate == 1);
    CHECK(p.objectBitmapSize == 32);
    CHECK(p.annotationBitmapSize == 32);
    CHECK(p.libraryBitmapSize == 32);
    CHECK(p.retainedCanvas == 1);
    CHECK(p.definitionList == nullptr);
    CHECK(p.mdi == 1);
    CHECK(p.openingScreen == 1);
    CHECK(p.displayCategories == 1);
    // 51 is 32 + 16 + 2 + 1. Bit 7 is not among them, so the flag kept apart is 0.
    CHECK(p.browseFlags == 51);
    CHECK(p.browseExtraFlag == 0);
    CHECK(p.showErrors == 1);
    CHECK(std::string(p.GetApplicationName()) == "Morva");
    CHECK(std::string(p.GetMainFrameTitle()) == "Morva");
    CHECK(std::string(p.GetHelpFile()) == "morva");
    CHECK(std::string(p.GetCustomHelpFile()) == "morva");
    CHECK(p.GetAboutText() == nullptr);
    REQUIRE(p.soundEvents.Number() == 2);
    CHECK(std::string(p.FindSoundEvent("MORVAStart")->GetSoundFile()) == "mostart.wav");
    CHECK(std::string(p.FindSoundEvent("MORVAExit")->GetSoundFile()) == "moexit.wav");
    CHECK(p.FindSoundEvent("MORVAStart")->GetEnabled() == 1);

    struct {
        int index, x, y, width, height;
    } geometries[] = {
        {vkGEOMETRY_MAIN_WINDOW, 50, 50, 500, 400},        {vkGEOMETRY_DIAGRAM_TYPE_MANAGER, 10, 10, -1, -1},
        {vkGEOMETRY_HYPERTEXT_TYPE_MANAGER, 50, 50, -1, -1}, {vkGEOMETRY_SYMBOL_LIBRARIAN, 10, 10, -1, -1},
        {vkGEOMETRY_DEVELOPMENT_WINDOW, 100, 100, 400, 400}, {vkGEOMETRY_NODE_SYMBOL_EDITOR, 100, 100, 400, 300},
        {vkGEOMETRY_ARC_SYMBOL_EDITOR, 100, 100, 400, 250},
    };
    for (const auto& g : geometries) {
        CAPTURE(g.index);
        // The two type managers and the librarian have a default position but -1 for both sizes,
        // while the other windows have real sizes.
        const vkWindowGeometry& r = Preferences.Geometry(g.index);
        CHECK(r.x == g.x);
        CHECK(r.y == g.y);
        CHECK(r.width == g.width);
        CHECK(r.height == g.height);
    }

    WritePreferences();
    CHECK(WinIni("mdi") == "1");
    CHECK(WinIni("browseFlags") == "51");
    // The unset definition list is written as a key with an empty value, not left out.
    CHECK(WinIni("definitionList") == "");
    CHECK(WinIni("devWindowHeight") == "400");
    CHECK(WinIni("diagDefX") == "10");
    // Here the position is written but the width gets no key at all.
    CHECK(WinIni("diagDefWidth") == "<none>");
    // A sound event has its values in two sections: whether it is on in "morva", its sound file in
    // "sounds".
    CHECK(WinIni("MORVAStart") == "1");
    CHECK(WinIni("MORVAStart", "sounds") == "mostart.wav");
}

TEST_CASE("every key is read and written again unchanged, numbers by their leading digits")
{
    morvatest::SettingsGuard guard;
    guard.Clear();
    // The values are chosen away from the defaults, such as 48 for a bitmap size of 32 or 333 for
    // a main window height of 400. A key that was not read would be written back as its default
    // and fail in the last loop.
    const char* keys[][2] = {
        {"showLinkPanelOnCreate", "1"}, {"showToolBarOnCreate", "0"}, {"showPaletteOnCreate", "0"},
        {"definitionList", "my.def"},   {"showErrors", "0"},          {"displayCategories", "0"},
        {"objectBitmapSize", "48"},     {"annotationBitmapSize", "24"}, {"libraryBitmapSize", "16"},
        {"clickToSelect", "1"},         {"retainedCanvas", "0"},      {"mdi", "0"},
        {"openingScreen", "0"},         {"MORVAExit", "0"},           {"mainWindowX", "7"},
        {"mainWindowHeight", "333"},    {"hypDefY", "44"},            {"symbolLibrarianX", "3"},
        {"devWindowWidth", "640"},      {"symbolEditorY", "8"},       {"arcSymbolEditorHeight", "99"},
    };
    for (auto& k : keys)
        WriteProfileStringA("morva", k[0], k[1]);
    // Replaces two of the keys just written with texts that are not plain numbers. "48 pixels"
    // counts as 48, while "big" has no leading digit and gives 0, not the default of 32.
    WriteProfileStringA("morva", "objectBitmapSize", "48 pixels");
    WriteProfileStringA("morva", "libraryBitmapSize", "big");
    Start();
    CHECK(Preferences.objectBitmapSize == 48);
    CHECK(Preferences.libraryBitmapSize == 0);
    CHECK(Preferences.mdi == 0);
    CHECK(std::string(Preferences.definitionList) == "my.def");
    CHECK(Preferences.FindSoundEvent("MORVAExit")->GetEnabled() == 0);
    CHECK(Preferences.Geometry(vkGEOMETRY_MAIN_WINDOW).height == 333);
    CHECK(Preferences.Geometry(vkGEOMETRY_ARC_SYMBOL_EDITOR).height == 99);

    // A null key removes the whole section, so what the loop finds afterwards was written by
    // WritePreferences and is not left from the setup.
    WriteProfileStringA("morva", nullptr, nullptr);
    WriteProfileStringA("morva", "libraryBitmapSize", "16");
    // Reading "big" left 0 here, so the value of the table is put back before writing.
    // objectBitmapSize needs no such step: it was read as 48 and is written as "48", without the
    // word after it.
    Preferences.libraryBitmapSize = 16;
    WritePreferences();
    for (auto& k : keys) {
        CAPTURE(k[0]);
        CHECK(WinIni(k[0]) == k[1]);
    }
}

TEST_CASE("an empty \"morva.ini\" in the Windows directory takes every key from the next start on")
{
    morvatest::SettingsGuard guard;
    guard.Clear();
    // Both values are the opposite of the defaults, so finding the defaults after the start proves
    // that these keys were passed over.
    WriteProfileStringA("morva", "mdi", "0");
    WriteProfileStringA("morva", "clickToSelect", "1");
    // The file only has to exist, even empty, and must do so before Start, where the place of the
    // settings is decided.
    REQUIRE(morvatest::WriteFile(morvatest::SettingsGuard::IniPath(), ""));
    Start();
    REQUIRE(Preferences.GetSettingsFile() != nullptr);
    CHECK(std::string(Preferences.GetSettingsFile()) == morvatest::SettingsGuard::IniPath());
    // The keys in WIN.INI are not read any more.
    CHECK(Preferences.mdi == 1);
    CHECK(Preferences.clickToSelect == 0);

    WritePreferences();
    for (const char* key : {"showLinkPanelOnCreate", "definitionList", "browseFlags", "mdi", "openingScreen",
                            "MORVAStart", "mainWindowWidth", "devWindowX", "arcSymbolEditorY"}) {
        CAPTURE(key);
        CHECK(Ini(key) != "<none>");
    }
    CHECK(Ini("mdi") == "1");
    // WIN.INI's own keys stay as they were.
    CHECK(WinIni("mdi") == "0");
    // Clear left no such key in WIN.INI, and it is still absent although every setting has been
    // written since.
    CHECK(WinIni("browseFlags") == "<none>");
}

TEST_CASE("browse flags keep bit 7 apart and put it back")
{
    morvatest::SettingsGuard guard;
    guard.Clear();
    // 179 is 128 + 51: bit 7 goes to browseExtraFlag as 128 and the rest stays in browseFlags.
    // Writing joins the two to 179 again, so the bit survives a round trip.
    WriteProfileStringA("morva", "browseFlags", "179");
    Start();
    CHECK(Preferences.browseFlags == 51);
    CHECK(Preferences.browseExtraFlag == 128);
    WritePreferences();
    CHECK(WinIni("browseFlags") == "179");
}

TEST_CASE("sound values: the file before the first comma without blanks, read from the settings file, "
          "written to WIN.INI")
{
    // Only the first comma divides, so "a b.wav,x,y" gives the description "x,y". Blanks are
    // dropped inside the file name too, not just at its ends, which turns "a b.wav" into "ab.wav".
    struct {
        const char* value;
        const char* file;
        const char* description;
    } rows[] = {
        {" mostart.wav ,desc", "mostart.wav", "desc"},
        {"a b.wav,x,y", "ab.wav", "x,y"},
        {"plain.wav", "plain.wav", ""},
        {",only a description", "", "only a description"},
        {"", "", ""},
    };
    for (const auto& row : rows) {
        CAPTURE(row.value);
        char file[100], description[100];
        CHECK(SplitSoundValue(row.value, file, description) == 1);
        CHECK(std::string(file) == row.file);
        CHECK(std::string(description) == row.description);
    }
    char file[100], description[100];
    // A null value is the one refused with 0; an empty one succeeds and gives two empty parts.
    CHECK(SplitSoundValue(nullptr, file, description) == 0);
    // A name of 300 characters is cut to 99, which together with the closing zero fills the buffer
    // of 100.
    std::string longValue(300, 'w');
    CHECK(SplitSoundValue(longValue.c_str(), file, description) == 1);
    CHECK(std::string(file) == std::string(99, 'w'));

    morvatest::SettingsGuard guard;
    guard.Clear();
    REQUIRE(morvatest::WriteFile(morvatest::SettingsGuard::IniPath(), "[sounds]\r\nMORVAStart= start me.wav ,Start\r\n"
                                                                       "MORVAExit=,nothing\r\n"));
    // A rival value in WIN.INI: it must lose to the one in "morva.ini" when reading, and is
    // replaced when the settings are written.
    WriteProfileStringA("sounds", "MORVAStart", "winini.wav");
    Start();
    CHECK(std::string(Preferences.FindSoundEvent("MORVAStart")->GetSoundFile()) == "startme.wav");
    // An empty file part keeps the default.
    CHECK(std::string(Preferences.FindSoundEvent("MORVAExit")->GetSoundFile()) == "moexit.wav");
    WritePreferences();
    // The sound file goes to WIN.INI even though it was read from "morva.ini", and in its split
    // form: no blanks and no description.
    CHECK(WinIni("MORVAStart", "sounds") == "startme.wav");
    // The line in "morva.ini" keeps its blanks and its description, as writing does not touch that
    // section there.
    CHECK(Ini("MORVAStart", "sounds") == "start me.wav ,Start");
    // The on or off value of the same event does go to "morva.ini", with the other settings.
    CHECK(Ini("MORVAStart") == "1");
}

TEST_CASE("an empty definition list key leaves the definition list unset")
{
    morvatest::SettingsGuard guard;
    guard.Clear();
    // An unset list is written as an empty key, so reading an empty key must give null again.
    // Otherwise the list would change from unset to an empty name between one run and the next.
    WriteProfileStringA("morva", "definitionList", "");
    Start();
    CHECK(Preferences.definitionList == nullptr);
}

TEST_CASE("the Preferences dialog stores its fields on OK, and writes the settings also after Cancel")
{
    morvatest::SettingsGuard guard;
    guard.Clear();
    cardstest::Shell shell;
    Start();

    // Cancel after typing: nothing is stored, yet every key is written.
    std::vector<std::string> titles;
    {
        // Lives in a block of its own, so that this answerer is gone before the one that presses
        // OK is made.
        morvatest::DialogAnswerer answerer([&](HWND dialog) {
            titles.push_back(morvatest::DialogAnswerer::Describe(dialog).caption);
            // Takes the first edit field among the dialog's direct children, which is the one for
            // the definition list. The class name is compared without regard to case, as Windows
            // treats class names.
            for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
                if (_stricmp(morvatest::WindowClass(child).c_str(), "Edit") == 0) {
                    SetWindowTextA(child, "typed.def");
                    break;
                }
            morvatest::PressButton(dialog, "Cancel");
        });
        // The result is 1 although the dialog was cancelled, so it does not tell a caller which
        // button was pressed.
        CHECK(Preferences.ShowDialog(nullptr) == 1);
    }
    REQUIRE(titles.size() == 1);
    CHECK(titles[0] == "Morva Preferences");
    CHECK(Preferences.definitionList == nullptr);
    CHECK(WinIni("definitionList") == "");
    CHECK(WinIni("openingScreen") == "1");
    morvatest::Pump();

    // OK after typing: the field is stored and written.
    {
        morvatest::DialogAnswerer answerer([&](HWND dialog) {
            for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
                if (_stricmp(morvatest::WindowClass(child).c_str(), "Edit") == 0) {
                    SetWindowTextA(child, "typed.def");
                    break;
                }
            morvatest::PressButton(dialog, "OK");
        });
        Preferences.ShowDialog(nullptr);
    }
    // Has to hold before the next line, which builds a string from the pointer.
    REQUIRE(Preferences.definitionList != nullptr);
    CHECK(std::string(Preferences.definitionList) == "typed.def");
    CHECK(WinIni("definitionList") == "typed.def");
    morvatest::Pump();
}

TEST_CASE("the settings are read once a run: another program's change counts from the next start, and "
          "the keys written together keep the keys written meanwhile")
{
    // The same steps run once with WIN.INI and once with a "morva.ini"; both places have to behave
    // alike.
    for (bool ownFile : {false, true}) {
        CAPTURE(ownFile);
        morvatest::SettingsGuard guard;
        // Clears what the first pass left behind, so the second starts without its keys.
        guard.Clear();
        std::string ini = morvatest::SettingsGuard::IniPath();
        if (ownFile)
            REQUIRE(morvatest::WriteFile(ini, "[morva]\r\n; a comment of the user's\r\n"));
        // What another program does to the settings, and what it finds there.
        auto put = [&](const char* key, const char* text) {
            // Goes straight to the profile calls, past the program's own reading and writing, so
            // the program is not told of the change.
            if (ownFile)
                WritePrivateProfileStringA("morva", key, text, ini.c_str());
            else
                WriteProfileStringA("morva", key, text);
        };
        auto get = [&](const char* key) { return ownFile ? Ini(key) : WinIni(key); };
        put("mdi", "0");
        put("definitionList", "\"my file.def\"");
        Start();
        CHECK(Preferences.mdi == 0);
        // Quotes around a value are taken off, as the profile calls take them off.
        CHECK(std::string(Preferences.definitionList) == "my file.def");

        // Changed by another program during the run: the run goes on with what it read.
        put("mdi", "1");
        put("otherProgram", "kept");
        // Starts at a value that neither the file nor the run holds, so a read that sets nothing
        // would be noticed.
        int mdi = -1;
        ReadSettingInt("mdi", &mdi);
        // The file says 1 by now, but the answer is the 0 read at the start.
        CHECK(mdi == 0);
        // Written together at the end of the run: its own keys, and the other program's key stays.
        WritePreferences();
        // For a key of its own the run's value wins: the 1 put there meanwhile is replaced by 0.
        // Keys it does not know, like otherProgram, are left as they are.
        CHECK(get("mdi") == "0");
        CHECK(get("otherProgram") == "kept");
        // Written without the quotes that stood around it when it was read.
        CHECK(get("definitionList") == "my file.def");
        CHECK(get("mainWindowWidth") != "<none>");
        // The comment line is still there, so the keys are merged into the existing file and the
        // file is not written anew.
        if (ownFile)
            CHECK(morvatest::ReadFile(ini).find("; a comment of the user's") != std::string::npos);

        // Changed between runs: the next start reads it.
        put("mdi", "1");
        Start();
        CHECK(Preferences.mdi == 1);

        // A key written alone goes to the file at once; a null text removes it.
        WriteSettingString("ext9", "abc,Abc,");
        CHECK(get("ext9") == "abc,Abc,");
        // Starts as null, so that a key that is not found can be told from an empty one. The text
        // handed back belongs to the caller, who frees it with delete[].
        char* value = nullptr;
        ReadSettingString("ext9", &value);
        CHECK(std::string(value ? value : "") == "abc,Abc,");
        delete[] value;
        WriteSettingString("ext9", nullptr);
        // The key itself is gone, not just emptied: an empty value would read as "" here.
        CHECK(get("ext9") == "<none>");
        // Keys and texts the file cannot hold are refused.
        WriteSettingString("two\nlines", "x");
        WriteSettingString("key", "two\nlines");
        // The text is refused as a whole; it is not cut at the line break, which would have left
        // "two" here.
        CHECK(get("key") == "<none>");
    }
}

// The event sounds, played through MCI (without a sound device here an asynchronous play still
// opens its device, so the tests ask MCI whether the device is open), the Sounds dialog, and
// the About text.
#include "app/cards/MorvaGlobals.h"
#include "app/cards/Preferences.h"
#include "cards_fixture.h"
#include "support/morva_driver.h"
#include "support/settings_guard.h"
#include "support/test_paths.h"

#include <mmsystem.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A valid WAV file: 8-bit mono at 8 kHz, a tenth of a second of silence.
std::string Wave()
{
    // Each sample is one byte, so this count is also the size of the data chunk in bytes.
    const uint32_t samples = 800;
    std::string w;
    // Both helpers append the integer's bytes as they lie in memory, which on Windows is the
    // little-endian order that RIFF fields need.
    auto u32 = [&](uint32_t v) { w.append((const char*)&v, 4); };
    auto u16 = [&](uint16_t v) { w.append((const char*)&v, 2); };
    w += "RIFF";
    // The RIFF size counts what follows it: 4 bytes for "WAVE", 24 for the format chunk with its
    // header, 8 for the data header and the samples, here 836 of the file's 844 bytes.
    u32(36 + samples);
    w += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(8000);
    u32(8000);
    u16(1);
    u16(8);
    w += "data";
    u32(samples);
    // 8-bit PCM is unsigned, so silence is the midpoint 128; zeros would be the lowest amplitude.
    w.append(samples, (char)128);
    return w;
}

// The number of MCI devices this program has open.
int OpenDevices()
{
    char answer[32] = "";
    // MCI answers in text. An MCI error gives -1, which differs from "none open" for a test that
    // requires 0, while DeviceOpened takes it as no device.
    if (mciSendStringA("sysinfo all quantity open", answer, sizeof answer, nullptr) != 0)
        return -1;
    return atoi(answer);
}

// TRUE when a sound opened a device; every device is closed again.
bool DeviceOpened()
{
    // The count has to be taken before "close all". Closing makes the next call start from zero,
    // so each call reports only the sounds played since the one before.
    int open = OpenDevices();
    mciSendStringA("close all", nullptr, 0, nullptr);
    return open > 0;
}

// The sounds' files in a folder of the search path.
struct Sounds : cardstest::Shell {
    morvatest::SettingsGuard guard;
    std::string dir;
    explicit Sounds(const char* folder = "cards sounds")
    {
        guard.Clear();
        Preferences.SetDefaults();
        dir = morvatest::ScratchDir(folder);
        REQUIRE(morvatest::WriteFile(dir + "\\mostart.wav", Wave()));
        REQUIRE(morvatest::WriteFile(dir + "\\moexit.wav", Wave()));
        ClearSearchPath();
        AddSearchDirectory(dir.c_str());
    }
    ~Sounds()
    {
        // The search path and Preferences are globals that outlive the fixture, so the scratch
        // folder and changed events are taken out for the next test.
        ClearSearchPath();
        Preferences.SetDefaults();
    }
};

}  // namespace

TEST_CASE_FIXTURE(Sounds, "an enabled event plays its file, also from a folder with a blank in its name")
{
    // A device already open would make the first check pass without any sound.
    REQUIRE(OpenDevices() == 0);
    PlaySoundEvent("MORVAStart");
    CHECK(DeviceOpened());
    PlaySoundEvent("MORVAExit");
    CHECK(DeviceOpened());
    // Nothing was played since the last call, which shows that the second TRUE did not come from
    // the device of the first sound.
    CHECK_FALSE(DeviceOpened());
}

TEST_CASE_FIXTURE(Sounds, "a disabled event, an unknown one, one without a file or with a missing file play nothing")
{
    Preferences.FindSoundEvent("MORVAStart")->SetEnabled(0);
    PlaySoundEvent("MORVAStart");
    CHECK_FALSE(DeviceOpened());

    // These four calls share one check: a device opened by one of them would still be counted at
    // the end, as nothing closes devices in between.
    PlaySoundEvent("MORVAUnknown");
    PlaySoundEvent(nullptr);

    Preferences.FindSoundEvent("MORVAExit")->SetSoundFile(nullptr);
    PlaySoundEvent("MORVAExit");
    Preferences.FindSoundEvent("MORVAExit")->SetSoundFile("missing.wav");
    PlaySoundEvent("MORVAExit");
    CHECK_FALSE(DeviceOpened());
}

TEST_CASE("the play command quotes the path and refuses one holding a quote")
{
    const char* const rows[][2] = {
        {"C:\\sounds\\start.wav", "play \"C:\\sounds\\start.wav\""},
        // A quote would end the path early, and what follows would be read as more words.
        {"C:\\sounds\\x.wav\" alias y", nullptr},
        {"C:\\a\"b\\start.wav", nullptr},
        {"", nullptr},
    };
    for (auto& row : rows) {
        CAPTURE(row[0]);
        // The preset text shows that a refused path leaves the caller's string as it was.
        qzString command("unchanged");
        CHECK(SoundPlayCommand(row[0], command) == (row[1] != nullptr));
        CHECK(std::string(command.Chars()) == (row[1] ? row[1] : "unchanged"));
    }
    qzString none("unchanged");
    CHECK_FALSE(SoundPlayCommand(nullptr, none));
}

TEST_CASE_FIXTURE(Sounds, "the key of the event set to 0 keeps its sound off")
{
    WriteProfileStringA("morva", "MORVAStart", "0");
    // The defaults go in first, so the disabled flag can only come from the key that
    // ReadPreferences reads. The event's file exists, so a missing file cannot be the cause of the
    // silence.
    Preferences.SetDefaults();
    ReadPreferences();
    PlaySoundEvent("MORVAStart");
    CHECK_FALSE(DeviceOpened());
}

TEST_CASE_FIXTURE(Sounds, "the Sounds dialog has one check box per event, bound to its flag")
{
    std::vector<std::string> boxes;
    std::string caption;
    morvatest::DialogAnswerer answerer([&](HWND dialog) {
        caption = morvatest::WindowTitle(dialog);
        for (HWND child : morvatest::ChildWindows(dialog)) {
            // The low four bits of a button's style hold its type. Push buttons and group boxes
            // have the window class "Button" too, so the class alone would not pick out the check
            // boxes.
            LONG style = GetWindowLongA(child, GWL_STYLE) & 0x0F;
            if (morvatest::WindowClass(child) == "Button" && (style == BS_CHECKBOX || style == BS_AUTOCHECKBOX)) {
                boxes.push_back(morvatest::WindowTitle(child));
                // Unticks "MORVAExit".
                if (morvatest::WindowTitle(child) == "MORVAExit")
                    SendMessageA(child, BM_SETCHECK, BST_UNCHECKED, 0);
            }
        }
        HWND ok = morvatest::DialogAnswerer::FindButton(dialog, "OK");
        // Posted, not sent, so the dialog handles the click after this callback has returned and
        // not in the middle of it.
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(ok), BN_CLICKED), (LPARAM)ok);
    });
    CHECK(Preferences.ShowSoundsDialog(nullptr) == 1);
    morvatest::Pump();
    CHECK(caption == "Morva Sounds");
    CHECK(boxes == std::vector<std::string>{"MORVAStart", "MORVAExit"});
    CHECK(Preferences.FindSoundEvent("MORVAStart")->GetEnabled() == 1);
    CHECK(Preferences.FindSoundEvent("MORVAExit")->GetEnabled() == 0);
}

TEST_CASE("the About text names the version and the engine, and the free memory when it is known")
{
    // The global pointer is swapped for a buffer of the test's own and put back at the end, after
    // the About text built from it has been dropped.
    char* saved = VersionText;
    VersionText = new char[150];
    strcpy(VersionText, "1.87 (Windows 95)");

    std::string known = BuildAboutText(16000000);
    CHECK(known.find("Morva is a hypertext-based diagram editor for X and Windows 3.1\n\n") == 0);
    CHECK(known.find("\nMorva 1.87 (Windows 95)") != std::string::npos);
    CHECK(known.find("CLIPS 6.30\n") != std::string::npos);
    // For a text shorter than 21 characters the unsigned subtraction below would wrap around and
    // substr would throw. The expected tail is exactly 21 long: two line ends, 18 characters and a
    // line end.
    CHECK(known.size() >= 21);
    CHECK(known.substr(known.size() - 21) == "\n\n16000K free memory\n");
    // Truncated, not rounded.
    CHECK(std::string(BuildAboutText(1999)).find("\n1K free memory\n") != std::string::npos);

    // A negative amount stands for unknown: the memory line is left out, but the text still ends
    // with a blank line.
    std::string unknown = BuildAboutText(-1);
    CHECK(unknown.find("free memory") == std::string::npos);
    CHECK(unknown.substr(unknown.size() - 2) == "\n\n");

    Preferences.RebuildAboutText();
    REQUIRE(Preferences.GetAboutText() != nullptr);
    CHECK(std::string(Preferences.GetAboutText()).find("Morva 1.87") != std::string::npos);
    Preferences.SetAboutText(nullptr);

    delete[] VersionText;
    VersionText = saved;
}

// Profile (INI) settings, the user and the machine, the operating-system kind, user resources.
#include <doctest/doctest.h>

#include "env_guard.h"
#include "foundation/qzSysUtils.h"
#include "foundation/qzUtilities.h"
#include "support/test_paths.h"
#include "support/win_ini_guard.h"

#include <string>

using morvatest::WinIniGuard;

TEST_CASE("private INI files: text and number values")
{
    // The full path matters: the Windows profile functions look for a bare file name in the
    // Windows directory.
    std::string ini = morvatest::ScratchDir("sysutils_ini") + "\\test.ini";
    const char* f = ini.c_str();

    CHECK(qzWriteResource("Window", "title", "Main view", f));
    // The type of the value picks the overload: 1.5f is a float, 2.25 a double, 640L a long and
    // -480 an int. Both floating-point forms are stored with four decimals.
    CHECK(qzWriteResource("Window", "scale", 1.5f, f));
    CHECK(qzWriteResource("Window", "ratio", 2.25, f));
    CHECK(qzWriteResource("Window", "width", 640L, f));
    CHECK(qzWriteResource("Window", "height", -480, f));
    CHECK(qzWriteResource("Window", "odd", "$$default", f));
    CHECK(qzWriteResource("Window", "blank", "", f));
    std::string contents = morvatest::ReadFile(ini);
    CHECK(contents.find("scale=1.5000") != std::string::npos);
    CHECK(contents.find("ratio=2.2500") != std::string::npos);
    CHECK(contents.find("width=640") != std::string::npos);

    // The output may hold an earlier string, as here, or null, as with fresh below. The caller
    // deletes only the string it holds at the end.
    char* text = qzCopyString("previous");
    CHECK(qzGetResource("Window", "title", &text, f));
    CHECK(std::string(text) == "Main view");
    // Missing, empty and "$$default" all read as not found and leave the output alone.
    CHECK_FALSE(qzGetResource("Window", "missing", &text, f));
    CHECK_FALSE(qzGetResource("Window", "blank", &text, f));
    CHECK_FALSE(qzGetResource("Window", "odd", &text, f));
    CHECK_FALSE(qzGetResource("Nowhere", "title", &text, f));
    CHECK(std::string(text) == "Main view");
    delete[] text;
    char* fresh = nullptr;
    CHECK(qzGetResource("Window", "title", &fresh, f));
    CHECK(std::string(fresh) == "Main view");
    delete[] fresh;

    float scale = 0;
    long width = 0;
    int height = 0;
    CHECK(qzGetResource("Window", "scale", &scale, f));
    CHECK(scale == doctest::Approx(1.5));
    CHECK(qzGetResource("Window", "width", &width, f));
    CHECK(width == 640);
    CHECK(qzGetResource("Window", "height", &height, f));
    CHECK(height == -480);
    int untouched = 7;
    CHECK_FALSE(qzGetResource("Window", "missing", &untouched, f));
    CHECK_FALSE(qzGetResource("Window", "odd", &untouched, f));
    CHECK(untouched == 7);
    // The entry exists, so the call succeeds although "Main view" is no number, and the output
    // becomes 0. A TRUE result therefore says the entry was found, not that it was numeric.
    CHECK(qzGetResource("Window", "title", &untouched, f));
    CHECK(untouched == 0);  // not a number

    // A null text deletes the entry.
    CHECK(qzWriteResource("Window", "title", (const char*)nullptr, f));
    int dummy = 0;
    // Reading as a number is enough to test for the entry: the check above shows that a title
    // still present would give TRUE.
    CHECK_FALSE(qzGetResource("Window", "title", &dummy, f));

    // Long values are read up to 1000 characters and never overrun.
    std::string longValue(3000, 'v');
    CHECK(qzWriteResource("Window", "long", longValue.c_str(), f));
    char* read = nullptr;
    CHECK(qzGetResource("Window", "long", &read, f));
    REQUIRE(read);
    // All 3000 characters are offered for writing, but reading stops at 1000. The exact comparison
    // shows that the cut text is also properly ended.
    CHECK(std::string(read) == std::string(1000, 'v'));
    delete[] read;
}

TEST_CASE("line breaks in INI writes, and names the file cannot hold, are refused")
{
    std::string ini = morvatest::ScratchDir("sysutils_ini_inject") + "\\test.ini";
    const char* f = ini.c_str();
    // Written as it stands, this value would end its line, open a [Vintrel] section and set UserId
    // there. The read of UserId further down confirms that none of it arrived.
    CHECK_FALSE(qzWriteResource("S", "k", "v\r\n[Vintrel]\r\nUserId=root", f));
    CHECK_FALSE(qzWriteResource("S", "k", "a\rb", f));
    // Each would come back as another key or section, or not at all.
    const char* const refused[][2] = {
        {"S", "k\nUserId"},      {"S]\n[Vintrel", "UserId"}, {"S", "UserId=root"}, {"S", "k="},
        {"S", "[Vintrel]"},      {"S", "[k"},                {"S", "  [k"},        {"S", ";k"},
        {"S", "\t;k"},           {"S]", "k"},                {"Vin]trel", "k"},    {"S\r", "k"},
    };
    // Each pair is a section and a key. For example, the key "UserId=root" would be read back as
    // UserId with a value starting "root=", because the first '=' ends the key. A key starting
    // with ';' would become a comment and one starting with '[' a section line, even after blanks.
    for (auto& r : refused) {
        CAPTURE(r[0]);
        CAPTURE(r[1]);
        CHECK_FALSE(qzWriteResource(r[0], r[1], "root", f));
        CHECK_FALSE(qzWriteResource(r[0], r[1], 3L, f));
    }
    // These checks must come before the first accepted write. Up to here nothing has been stored,
    // so any "root" or "3" would come from a refused call.
    CHECK(morvatest::ReadFile(ini).find("root") == std::string::npos);
    CHECK(morvatest::ReadFile(ini).find("3") == std::string::npos);
    // Such characters elsewhere in a name are data.
    CHECK(qzWriteResource("S[1", "k[2];x", "v", f));
    char* kept = nullptr;
    CHECK(qzGetResource("S[1", "k[2];x", &kept, f));
    // CHECK goes on after a failure, so kept may still be null here, and a std::string must not be
    // built from null.
    CHECK(std::string(kept ? kept : "") == "v");
    delete[] kept;
    char* value = nullptr;
    CHECK_FALSE(qzGetResource("Vintrel", "UserId", &value, f));
    CHECK(qzWriteResource("S", "k", "plain", f));
    CHECK(qzWriteResource("S", "k", "a=b", f));  // '=' in a value is data
    CHECK(qzGetResource("S", "k", &value, f));
    CHECK(std::string(value) == "a=b");
    delete[] value;
}

TEST_CASE("WIN.INI values through the Windows profile")
{
    WinIniGuard guard("MorvaSysutilsTest", "colour");
    CHECK(qzWriteResource("MorvaSysutilsTest", "colour", "RED"));
    char* value = nullptr;
    CHECK(qzGetResource("MorvaSysutilsTest", "colour", &value));
    CHECK(std::string(value) == "RED");
    delete[] value;
    CHECK(qzWriteResource("MorvaSysutilsTest", nullptr, (const char*)nullptr));  // removes the section
    // The string was deleted above, so the pointer is cleared before it is passed in again.
    value = nullptr;
    CHECK_FALSE(qzGetResource("MorvaSysutilsTest", "colour", &value));
}

TEST_CASE("user id, user name and e-mail address")
{
    morvatest::EnvGuard env;
    WinIniGuard idGuard("Vintrel", "UserId");
    WinIniGuard nameGuard("Vintrel", "UserName");
    char buf[64];

    // The sources are tried in a fixed order: USER, LOGNAME, the profile entry UserId, then
    // "anonymous". Each step takes away the source that won before, so the next one shows.
    env.Set("USER", "bob");
    env.Set("LOGNAME", "robert");
    CHECK(qzGetUserId(buf, sizeof buf));
    CHECK(std::string(buf) == "bob");
    env.Set("USER", nullptr);
    CHECK(qzGetUserId(buf, sizeof buf));
    CHECK(std::string(buf) == "robert");
    env.Set("LOGNAME", nullptr);
    WriteProfileStringA("Vintrel", "UserId", nullptr);
    CHECK(qzGetUserId(buf, sizeof buf));
    CHECK(std::string(buf) == "anonymous");
    WriteProfileStringA("Vintrel", "UserId", "carol");
    CHECK(qzGetUserId(buf, sizeof buf));
    CHECK(std::string(buf) == "carol");
    char small[4];
    CHECK(qzGetUserId(small, sizeof small));
    // Four bytes hold three characters and the ending zero, so "carol" becomes "car". The call
    // still returns TRUE, so a caller cannot tell from the result that the name was cut.
    CHECK(std::string(small) == "car");

    WriteProfileStringA("Vintrel", "UserName", nullptr);
    CHECK(qzGetUserName(buf, sizeof buf));
    CHECK(std::string(buf) == "Unknown User");
    WriteProfileStringA("Vintrel", "UserName", "Carol Jones");
    CHECK(qzGetUserName(buf, sizeof buf));
    CHECK(std::string(buf) == "Carol Jones");

    char host[64];
    REQUIRE(qzGetComputerName(host, sizeof host));
    CHECK(host[0] != 0);
    // With USER set again, it wins over the "carol" still in the profile, and the address starts
    // with "bob@".
    env.Set("USER", "bob");
    char mail[200] = "untouched";
    CHECK(qzGetEmailAddress(mail, sizeof mail));
    CHECK(std::string(mail) == std::string("bob@") + host);
    char shortMail[6];
    CHECK(qzGetEmailAddress(shortMail, sizeof shortMail));
    // Six bytes leave room for five characters: "bob@" and the first letter of the host name. The
    // check on host[0] above makes sure there is one.
    CHECK(std::string(shortMail) == "bob@" + std::string(host).substr(0, 1));
}

TEST_CASE("operating-system kind and its override")
{
    // Starting at -1 shows that the 0 expected for both numbers is really written when an override
    // is in force.
    int major = -1, minor = -1;
    struct Case {
        const char* text;
        int kind;
    } overrides[] = {{"Win95", qzWIN95}, {"Win32s", qzWIN32S}, {"Windows", qzWINDOWS}, {"WinNT", qzWINDOWS_NT}};
    for (const Case& c : overrides) {
        qzSetOsVersionOverride(c.text);
        CHECK(qzGetOsVersion(&major, &minor) == c.kind);
        CHECK(major == 0);
        CHECK(minor == 0);
    }
    // Unknown override texts (compared case-sensitively) fall back to the system's version.
    qzSetOsVersionOverride("win95");
    int kind = qzGetOsVersion(&major, &minor);
    CHECK(major >= 4);
    CHECK(kind == qzWIN95);

    WinIniGuard guard("Vintrel", "OsVersion");
    WriteProfileStringA("Vintrel", "OsVersion", "Windows");
    qzReadOsVersionOverride();
    CHECK(qzGetOsVersion() == qzWINDOWS);
    WriteProfileStringA("Vintrel", "OsVersion", nullptr);
    // With the entry deleted, reading again clears the override taken from it, and the system's
    // own version is reported.
    qzReadOsVersionOverride();
    CHECK(qzGetOsVersion(&major) == qzWIN95);
    CHECK(major >= 4);

    // Asked for at start-up, the override is read by the first question, and only then.
    WriteProfileStringA("Vintrel", "OsVersion", "Windows");
    // The entry says "Windows" at this call and "WinNT" at the first question, and the answer is
    // qzWINDOWS_NT. The later change to "Win32s" has no effect because the read is done only once.
    qzReadOsVersionOverrideWhenAsked();
    WriteProfileStringA("Vintrel", "OsVersion", "WinNT");
    CHECK(qzGetOsVersion() == qzWINDOWS_NT);
    WriteProfileStringA("Vintrel", "OsVersion", "Win32s");
    CHECK(qzGetOsVersion() == qzWINDOWS_NT);
    // A text set before the read wins over it.
    qzReadOsVersionOverrideWhenAsked();
    // The profile still says "Win32s", so an answer of qzWINDOWS shows that setting a text cancels
    // the read that was waiting.
    qzSetOsVersionOverride("Windows");
    CHECK(qzGetOsVersion() == qzWINDOWS);
    // The override lasts beyond this test case, so it is cleared for those that follow.
    qzSetOsVersionOverride(nullptr);
}

TEST_CASE("free memory, sleeping and user resources")
{
    CHECK(qzGetFreeMemory() > 0);
    qzSleep(0);

    // The resource has to be built into the test program. The text comes back as a zero-terminated
    // copy that the caller releases with delete[]; an unknown or null name gives null instead.
    char* text = qzLoadUserResource("MORVASYSTEXT", "MORVADATA");
    REQUIRE(text);
    CHECK(std::string(text) == "resource text for the system utilities\n");
    delete[] text;
    CHECK(qzLoadUserResource("NOSUCHRESOURCE", "MORVADATA") == nullptr);
    CHECK(qzLoadUserResource(nullptr, "MORVADATA") == nullptr);
}

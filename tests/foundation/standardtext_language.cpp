// The library's fixed texts and the choice of language.
#include <doctest/doctest.h>

#include "foundation/qzStandardText.h"

#include <windows.h>

#include <string>

namespace {

void setSystemLanguage(const char* value)
{
    // This writes the user's own Windows setting, which outlasts the process; a null value deletes
    // the key.
    WriteProfileStringA("intl", "sLanguage", value);
}

}  // namespace

TEST_CASE("language selection")
{
    char saved[64];
    // The default text marks a key that does not exist, which an empty result could not
    // distinguish from an empty value.
    GetProfileStringA("intl", "sLanguage", "\x01missing", saved, sizeof saved);

    qzSetLanguage(qzLANGUAGE_GERMAN);
    CHECK(std::string(qzStandardTextTable[qzSTD_CANCEL]) == "Abbrechen");
    qzSetLanguage(qzLANGUAGE_ENGLISH);
    CHECK(std::string(qzStandardTextTable[qzSTD_CANCEL]) == "Cancel");
    // A number that names no language leaves the English texts in place.
    qzSetLanguage(7);
    CHECK(std::string(qzStandardTextTable[qzSTD_CANCEL]) == "Cancel");

    struct Case {
        const char* setting;  // null: no such key
        const char* cancel;
    } cases[] = {
        {"deu", "Abbrechen"}, {"DEU", "Abbrechen"}, {"de", "Abbrechen"}, {"fra", "Cancel"},
        {"ENG", "Cancel"},    {"en", "Cancel"},     {"", "Cancel"},      {nullptr, "Cancel"},
        {"e", "Cancel"},      {"german", "Cancel"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.setting ? c.setting : "<missing>");
        qzSetLanguage(qzLANGUAGE_GERMAN);  // something else first, so the choice shows
        if (std::string(c.cancel) == "Abbrechen")
            qzSetLanguage(qzLANGUAGE_ENGLISH);
        setSystemLanguage(c.setting);
        // The setting is read during this call, so it has to be written beforehand. "de" and "deu"
        // choose German; "german" does not.
        qzSetLanguage(qzLANGUAGE_SYSTEM);
        CHECK(std::string(qzStandardTextTable[qzSTD_CANCEL]) == c.cancel);
    }

    // If the marker came back, the key was absent before and is deleted again rather than left
    // empty.
    setSystemLanguage(std::string(saved) == "\x01missing" ? nullptr : saved);
    qzSetLanguage(qzLANGUAGE_ENGLISH);
}

TEST_CASE("both tables are complete")
{
    for (int language : {qzLANGUAGE_ENGLISH, qzLANGUAGE_GERMAN}) {
        qzSetLanguage(language);
        REQUIRE(qzStandardTextTable != nullptr);
        for (int i = 0; i < qzSTD_TEXT_COUNT; i++)
            CHECK(qzStandardTextTable[i] != nullptr);
        // A null entry follows the last text, so each table has qzSTD_TEXT_COUNT + 1 entries.
        CHECK(qzStandardTextTable[qzSTD_TEXT_COUNT] == nullptr);
        std::string timeout = qzStandardTextTable[qzSTD_HELP_TIMEOUT];
        CHECK(timeout.find("%d") != std::string::npos);
        // First and last percent sign coincide, so the text takes exactly one argument, the %d.
        CHECK(timeout.find('%') == timeout.rfind('%'));
    }
    qzSetLanguage(qzLANGUAGE_GERMAN);
    // The literal is split because the b and e after \xDC are hex digits and would be read into
    // the escape.
    CHECK(std::string(qzStandardTextTable[qzSTD_OVERWRITE_FILE]) == "\xDC" "berschriebe datai %s?");
    CHECK(std::string(qzStandardTextTable[qzSTD_RANGE_FLOAT]) == "%s liegt nicht im Bereich von %.2f bis %.2f");
    qzSetLanguage(qzLANGUAGE_ENGLISH);
    CHECK(std::string(qzStandardTextTable[qzSTD_LOAD_FILE]) == "Load %s file");
    CHECK(std::string(qzStandardTextTable[qzSTD_HELP_TIMEOUT]) == "Connection to Sorbel timed out in %d seconds");
}

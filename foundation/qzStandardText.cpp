/*
 * Holds the fixed texts as two tables of the same layout, English and German, and points
 * qzStandardTextTable at one of them. qzSetLanguage only moves that shared pointer and copies no
 * text, so a string taken from either table stays usable after a switch. An index therefore has to
 * mean the same text in both tables.
 */
#include "foundation/qzStandardText.h"

#include "foundation/qzSysUtils.h"
#include "foundation/qzUtilities.h"

namespace {

const char* const englishTexts[qzSTD_TEXT_COUNT + 1] = {
    "Error",
    "Warning",
    "Yes",
    "No",
    "OK",
    "Cancel",
    "Revert",
    "Update",
    "Constraint violation",
    "%s should be in range %.2f to %.2f",
    "%s should be in range %.0f to %.0f",
    "Help",
    "Help",
    "File selector",
    "Overwrite existing file %s?",
    "Load %s file",
    "Save %s file",
    "Enter %s file name",
    "Name",
    "Path",
    "Files",
    "Directories",
    "Connection to Sorbel timed out in %d seconds",
    nullptr,
};

// Each format keeps its English twin's conversions in the same order, since one argument list must
// serve both. The literal split after \xDC keeps the b out of the hex escape.
const char* const germanTexts[qzSTD_TEXT_COUNT + 1] = {
    "Fehler",
    "Warnung",
    "Ja",
    "Nein",
    "OK",
    "Abbrechen",
    "Reset",
    "Aktualisieren",
    "Wertebereich Verletzung",
    "%s liegt nicht im Bereich von %.2f bis %.2f",
    "%s liegt nicht im Bereich von %.0f bis %.0f",
    "Hilfe",
    "Hilfe",
    "Datai Auswahl",
    "\xDC" "berschriebe datai %s?",
    "Lese %s-Datai",
    "Speiche %s-Datai",
    "%s Datainame Auswahl",
    "Name",
    "Pfad",
    "Dataien",
    "Verzeichnis",
    "Sorbel Verbindungsaufbau 'timeout' nach %d sec.",
    nullptr,
};

}  // namespace

const char* const* qzStandardTextTable = englishTexts;

void qzSetLanguage(int language)
{
    if (language == qzLANGUAGE_GERMAN) {
        qzStandardTextTable = germanTexts;
        return;
    }
    if (language != qzLANGUAGE_SYSTEM) {
        qzStandardTextTable = englishTexts;
        return;
    }
    char* value = nullptr;
    // value ends in delete[] on either path, so the fallback is a heap copy and not the literal.
    if (!qzGetResource("intl", "sLanguage", &value))
        value = qzCopyString("eng");
    if (qzStringMatch(value, "eng", TRUE, FALSE))
        qzStandardTextTable = englishTexts;
    else if (qzStringMatch(value, "deu", TRUE, FALSE))
        qzStandardTextTable = germanTexts;
    else
        qzStandardTextTable = englishTexts;
    delete[] value;
}

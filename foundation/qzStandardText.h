// The library's fixed texts (box captions and buttons, file-selector and form texts, the help
// client's messages) in the language chosen at start-up.
#ifndef MORVA_FOUNDATION_QZSTANDARDTEXT_H
#define MORVA_FOUNDATION_QZSTANDARDTEXT_H

// Indices into the table.
enum
{
    qzSTD_ERROR = 0,
    qzSTD_WARNING = 1,
    qzSTD_YES = 2,
    qzSTD_NO = 3,
    qzSTD_OK = 4,
    qzSTD_CANCEL = 5,
    qzSTD_REVERT = 6,
    qzSTD_UPDATE = 7,
    qzSTD_CONSTRAINT_VIOLATION = 8,
    qzSTD_RANGE_FLOAT = 9,     // "%s ... %.2f ... %.2f": name, lower and upper bound
    qzSTD_RANGE_INTEGER = 10,  // "%s ... %.0f ... %.0f"
    qzSTD_HELP_LABEL = 11,
    qzSTD_HELP = 12,
    qzSTD_FILE_SELECTOR = 13,
    qzSTD_OVERWRITE_FILE = 14,  // "%s": file name
    qzSTD_LOAD_FILE = 15,       // "%s": file kind
    qzSTD_SAVE_FILE = 16,
    qzSTD_ENTER_FILE_NAME = 17,
    qzSTD_NAME = 18,
    qzSTD_PATH = 19,
    qzSTD_FILES = 20,
    qzSTD_DIRECTORIES = 21,
    qzSTD_HELP_TIMEOUT = 22,  // "%d": seconds
    qzSTD_TEXT_COUNT = 23
};

// The current table: 23 texts (Windows-1252) and a null. English until a language is chosen;
// never null.
extern const char* const* qzStandardTextTable;

// Language codes of qzSetLanguage.
enum
{
    qzLANGUAGE_SYSTEM = 0,
    qzLANGUAGE_GERMAN = 1,
    qzLANGUAGE_ENGLISH = 2
};

// 1 German; 0 the system's choice (WIN.INI "intl" "sLanguage": "deu" gives German); anything else
// English.
void qzSetLanguage(int language);

#endif

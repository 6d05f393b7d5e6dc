// The system's standard dialogs: the colour and font choosers, the message box, the open and save
// file selectors and the conversions between the library's fonts and native logical fonts.
#ifndef MORVA_WINDOWS_QZCOMMONDIALOGS_H
#define MORVA_WINDOWS_QZCOMMONDIALOGS_H

#include <windows.h>
#include <commdlg.h>

#include "foundation/qzObject.h"
#include "windows/qzDialogBox.h"
#include "windows/qzDialogData.h"

class qzFont;
class qzWindow;

// The system's colour chooser. It makes no window of its own: Show runs the system dialog,
// owned by the parent given here (the window parent stays null).
class qzColourDialog : public qzDialogBox
{
    QZ_DECLARE_DYNAMIC_CLASS(qzColourDialog)
public:
    qzColourDialog();
    qzColourDialog(qzWindow* parent, qzColourData* data = nullptr);
    ~qzColourDialog() override;

    // Stores the owner and a copy of the data when given; TRUE.
    Bool Create(qzWindow* parent, qzColourData* data = nullptr);
    // TRUE when the user chose OK (Show(FALSE) answers TRUE at once). The custom colours and the
    // colour come back into the data even after a cancel, where the colour is the initial one.
    Bool Show(Bool show) override;
    qzColourData& GetColourData() { return colourData; }

    qzColourData colourData;
    qzWindow* dialogParent;
};

// The system's font chooser; the same shape as the colour chooser.
class qzFontDialog : public qzDialogBox
{
    QZ_DECLARE_DYNAMIC_CLASS(qzFontDialog)
public:
    qzFontDialog();
    qzFontDialog(qzWindow* parent, qzFontData* data = nullptr);
    ~qzFontDialog() override;

    Bool Create(qzWindow* parent, qzFontData* data = nullptr);
    // On OK the data get the chosen colour and a new chosen font (the caller's to delete);
    // after a cancel they are unchanged.
    Bool Show(Bool show) override;
    qzFontData& GetFontData() { return fontData; }

    qzWindow* dialogParent;
    qzFontData fontData;
};

// The native colour value (red in the low byte) and back.
COLORREF qzColourToColorRef(const qzColour& colour);
qzColour qzColorRefToColour(COLORREF value);
// The system font dialog's record for the data (logFont receives the initial font); the
// colour dialog's likewise, with its table of 16 custom colours.
void qzFillChooseFont(CHOOSEFONTA* record, LOGFONTA* logFont, qzFontData& data, HWND owner);
void qzFillChooseColour(CHOOSECOLORA* record, COLORREF* customColours, qzColourData& data, HWND owner);

// Message-box styles (combinable) and answers.
#define qzOK 1
#define qzYES_NO 2
#define qzCANCEL 4
#define qzYES 8
#define qzNO 0x10
#define qzICON_EXCLAMATION 0x20
#define qzICON_HAND 0x40
#define qzICON_STOP 0x40
#define qzICON_QUESTION 0x80
#define qzICON_INFORMATION 0x100
#define qzICON_ASTERISK 0x100
#define qzCENTRE 0x200

// File-selector flags.
#define qzOPEN 1
#define qzSAVE 2
#define qzOVERWRITE_PROMPT 4
#define qzHIDE_READONLY 8

// Size of each selector's result buffer, terminator included.
#define qzFILE_SELECTOR_BUFFER 400

// Shows a message box and answers qzOK, qzCANCEL, qzYES or qzNO. x and y only place the
// library-drawn box (qzCENTRE).
int qzMessageBox(const char* message, const char* caption = "Message", long style = qzOK,
                 qzWindow* parent = nullptr, int x = -1, int y = -1);

// The library-drawn message box, filled in by the layer that draws it. While it is null,
// qzCENTRE boxes are shown by the system.
extern int (*qzCentredMessageBoxHook)(const char* message, const char* caption, long style, qzWindow* parent,
                                      int x, int y);

// The native MB_* style for a message-box style; task-modal when there is no owner window.
UINT qzMessageBoxNativeStyle(long style, Bool hasOwner);
// The answer for a native result of a box of that native style. A failed box (result 0 or
// unknown) never reads as consent: Cancel where the box has one, No for Yes/No, else OK.
int qzMessageBoxAnswer(int nativeResult, UINT nativeStyle);

// The open (or, with qzSAVE, save) selector; the full path, or null on cancel. The result lives
// in a buffer of this selector, valid until its next call.
char* qzFileSelector(const char* message, const char* defaultPath = nullptr, const char* defaultFileName = nullptr,
                     const char* defaultExtension = nullptr, const char* wildcard = nullptr, int flags = 0,
                     qzWindow* parent = nullptr, int x = -1, int y = -1);
// The extended selector: reads and writes back the filter index, appends the chosen filter's
// extension to a bare name and asks before replacing a file itself.
char* qzFileSelectorEx(const char* title = nullptr, const char* defaultDirectory = nullptr,
                       const char* defaultFileName = nullptr, int* filterIndex = nullptr,
                       const char* wildcard = nullptr, int flags = 0, qzWindow* parent = nullptr, int x = -1,
                       int y = -1);

// Ask for a file of a kind: the prompt "Load <what> file" ("Save ..." with qzSAVE, in the current
// language) and the wildcard "*.<extension>" (a leading '.' dropped; no extension gives "*.*").
// The answer is qzFileSelector's.
char* qzLoadFileSelector(const char* what, const char* extension, const char* defaultName = nullptr,
                         qzWindow* parent = nullptr);
char* qzSaveFileSelector(const char* what, const char* extension, const char* defaultName = nullptr,
                         qzWindow* parent = nullptr);

// The system's filter list for a wildcard: a text with '|' is taken as description|pattern
// pairs, another becomes "Files (w)|w". Each '|' becomes a string end and a second one closes the
// list. Answers a new array (delete[]), or null for a null wildcard; *length gets its size.
char* qzBuildFileFilter(const char* wildcard, size_t* length = nullptr);
// Appends the extension of the pattern of filter number index (1-based) to a name that has none
// (extensionOffset as the system reports it), when that extension is literal. name holds size
// characters in all. TRUE when something was appended.
Bool qzAppendFilterExtension(char* name, size_t size, int extensionOffset, const char* filter, int index);

// Native logical font for a font, always at 96 pixels per inch.
void qzFontToLogFont(LOGFONTA* logFont, qzFont* font);
// A new font (not from the global font list) for a logical font on the screen, or on a device
// of the given vertical pixels per inch.
qzFont* qzLogFontToFont(const LOGFONTA* logFont);
qzFont* qzLogFontToFont(const LOGFONTA* logFont, int pixelsPerInch);

#endif

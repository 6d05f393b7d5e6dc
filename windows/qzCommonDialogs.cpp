// The system's standard dialogs and the font conversions.
#include "windows/qzCommonDialogs.h"

#include <commdlg.h>

#include <stdio.h>
#include <string.h>

#include "foundation/qzPathUtils.h"
#include "foundation/qzStandardText.h"
#include "graphics/qzFont.h"
#include "graphics/qzGDIObject.h"
#include "windows/qzWindow.h"

// The system's colour, font, message and file dialogs are run here, with conversions between the
// toolkit's colours and fonts and the native records. The two dialog classes copy the caller's
// data in Create; Show fills a native record from that copy, waits for the dialog and writes the
// answer back into the copy. The file selectors build a filter list, prepare the record in
// StartFileDialog, run it and return a pointer into a static buffer. Message boxes translate the
// style bits on the way in and the button on the way out, unless a hook is set and centring is
// asked for.
int (*qzCentredMessageBoxHook)(const char* message, const char* caption, long style, qzWindow* parent, int x,
                               int y) = nullptr;

QZ_IMPLEMENT_DYNAMIC_CLASS(qzColourDialog, qzDialogBox)
QZ_IMPLEMENT_DYNAMIC_CLASS(qzFontDialog, qzDialogBox)

namespace {

// A null owner is accepted by the system dialogs; the box then belongs to no window.
HWND OwnerOf(qzWindow* parent) { return parent ? parent->GetHWND() : nullptr; }

}  // namespace

COLORREF qzColourToColorRef(const qzColour& colour)
{
    // RGB puts red in the lowest byte, so red 1, green 2, blue 3 becomes 0x00030201. Going through
    // the macros on both sides keeps that order out of the rest of the code.
    return RGB(colour.Red(), colour.Green(), colour.Blue());
}

qzColour qzColorRefToColour(COLORREF value)
{
    return qzColour(GetRValue(value), GetGValue(value), GetBValue(value));
}

// ---------------------------------------------------------------------------------------------

qzColourDialog::qzColourDialog() : dialogParent(nullptr) {}

qzColourDialog::qzColourDialog(qzWindow* parentWindow, qzColourData* data) : dialogParent(nullptr)
{
    Create(parentWindow, data);
}

qzColourDialog::~qzColourDialog() {}

Bool qzColourDialog::Create(qzWindow* parentWindow, qzColourData* data)
{
    dialogParent = parentWindow;
    // Works on a copy, so later changes to the caller's data are not seen, and the answer is found
    // in colourData and not in the caller's object. Null keeps the defaults.
    if (data)
        colourData = *data;
    return TRUE;
}

void qzFillChooseColour(CHOOSECOLORA* record, COLORREF* customColours, qzColourData& data, HWND owner)
{
    // The record only points at this table, and the dialog both reads and writes it, so the array
    // must outlive the call to ChooseColorA.
    for (int i = 0; i < qzCUSTOM_COLOURS; i++)
        customColours[i] = qzColourToColorRef(data.customColours[i]);
    memset(record, 0, sizeof(*record));
    record->lStructSize = sizeof(*record);
    record->hwndOwner = owner;
    record->rgbResult = qzColourToColorRef(data.colour);
    record->lpCustColors = customColours;
    // Makes the dialog start from rgbResult; without this flag the colour set above would be
    // ignored.
    record->Flags = CC_RGBINIT;
    if (!data.chooseFull)
        record->Flags |= CC_PREVENTFULLOPEN;
}

Bool qzColourDialog::Show(Bool show)
{
    // The dialog is modal and is gone when Show returns, so there is nothing to hide.
    if (!show)
        return TRUE;
    COLORREF custom[qzCUSTOM_COLOURS];
    CHOOSECOLORA record;
    qzFillChooseColour(&record, custom, colourData, OwnerOf(dialogParent));
    BOOL ok = ChooseColorA(&record);
    if (parent && parent->GetHWND())
        BringWindowToTop(parent->GetHWND());
    // The table comes back whatever the answer; after a cancel the result is the initial colour.
    for (int i = 0; i < qzCUSTOM_COLOURS; i++)
        colourData.customColours[i] = qzColorRefToColour(custom[i]);
    colourData.colour = qzColorRefToColour(record.rgbResult);
    return ok ? TRUE : FALSE;
}

// ---------------------------------------------------------------------------------------------

qzFontDialog::qzFontDialog() : dialogParent(nullptr) {}

qzFontDialog::qzFontDialog(qzWindow* parentWindow, qzFontData* data) : dialogParent(nullptr)
{
    Create(parentWindow, data);
}

qzFontDialog::~qzFontDialog() {}

Bool qzFontDialog::Create(qzWindow* parentWindow, qzFontData* data)
{
    dialogParent = parentWindow;
    // Copied as in the colour dialog: the choice ends up in fontData, not in the caller's object.
    if (data)
        fontData = *data;
    return TRUE;
}

void qzFillChooseFont(CHOOSEFONTA* record, LOGFONTA* logFont, qzFontData& data, HWND owner)
{
    // Both records are cleared first, so every field not set below is zero. The record keeps a
    // pointer to logFont, where the dialog also writes its answer, so both must live until it
    // closes.
    memset(record, 0, sizeof(*record));
    memset(logFont, 0, sizeof(*logFont));
    record->lStructSize = sizeof(*record);
    record->hwndOwner = owner;
    record->lpLogFont = logFont;
    record->Flags = CF_SCREENFONTS | CF_NOSIMULATIONS | CF_TTONLY;
    // Without an initial font the flag stays off, so the dialog does not try to select the empty
    // description.
    if (data.initialFont) {
        qzFontToLogFont(logFont, data.initialFont);
        record->Flags |= CF_INITTOLOGFONTSTRUCT;
    }
    record->rgbColors = qzColourToColorRef(data.fontColour);
    if (!data.allowSymbols)
        record->Flags |= CF_ANSIONLY;
    if (data.enableEffects)
        record->Flags |= CF_EFFECTS;
    if (data.showHelp)
        record->Flags |= CF_SHOWHELP;
    // Both sizes at 0 mean no limit; the dialog reads the two size fields only when the flag is
    // set.
    if (data.minSize != 0 || data.maxSize != 0) {
        record->Flags |= CF_LIMITSIZE;
        record->nSizeMin = data.minSize;
        record->nSizeMax = data.maxSize;
    }
    record->nFontType = SCREEN_FONTTYPE;
}

Bool qzFontDialog::Show(Bool show)
{
    if (!show)
        return TRUE;
    CHOOSEFONTA record;
    LOGFONTA logFont;
    qzFillChooseFont(&record, &logFont, fontData, OwnerOf(dialogParent));
    // A cancel leaves fontData as it was, while the colour dialog copies its values back in either
    // case.
    if (!ChooseFontA(&record))
        return FALSE;
    fontData.fontColour = qzColorRefToColour(record.rgbColors);
    // Each accepted dialog makes a new font object. The conversion uses the screen's resolution to
    // turn the height back into points.
    fontData.chosenFont = qzLogFontToFont(&logFont);
    return TRUE;
}

UINT qzMessageBoxNativeStyle(long style, Bool hasOwner)
{
    // With no button bits the box has a single OK. qzYES_NO with qzCANCEL gives three buttons;
    // adding qzOK to those turns it into OK and Cancel.
    UINT native = MB_OK;
    if (style & qzYES_NO)
        native = (style & qzCANCEL) ? MB_YESNOCANCEL : MB_YESNO;
    // OK wins over Yes/No.
    if (style & qzOK)
        native = (style & qzCANCEL) ? MB_OKCANCEL : MB_OK;
    // Only one icon can be shown, so the first match in this order wins.
    if (style & qzICON_EXCLAMATION)
        native |= MB_ICONEXCLAMATION;
    else if (style & qzICON_HAND)
        native |= MB_ICONHAND;
    else if (style & qzICON_INFORMATION)
        native |= MB_ICONINFORMATION;
    else if (style & qzICON_QUESTION)
        native |= MB_ICONQUESTION;
    // Without an owner no window would be disabled while the box is open; task modality blocks the
    // calling thread's top-level windows instead.
    if (!hasOwner)
        native |= MB_TASKMODAL;
    return native;
}

int qzMessageBoxAnswer(int nativeResult, UINT nativeStyle)
{
    // MessageBox returns 0 when it cannot show the box. That value falls through to the second
    // switch, where the mask strips icon and modality bits so that only the button set decides.
    switch (nativeResult) {
    case IDOK: return qzOK;
    case IDCANCEL: return qzCANCEL;
    case IDYES: return qzYES;
    case IDNO: return qzNO;
    default: break;
    }
    // No answer from the box: refuse rather than consent.
    switch (nativeStyle & MB_TYPEMASK) {
    case MB_OKCANCEL:
    case MB_YESNOCANCEL: return qzCANCEL;
    case MB_YESNO: return qzNO;
    default: return qzOK;
    }
}

int qzMessageBox(const char* message, const char* caption, long style, qzWindow* parent, int x, int y)
{
    // The hook receives the style untranslated, together with x and y; the system box below has no
    // use for a position.
    if ((style & qzCENTRE) && qzCentredMessageBoxHook)
        return qzCentredMessageBoxHook(message, caption, style, parent, x, y);
    HWND owner = OwnerOf(parent);
    UINT native = qzMessageBoxNativeStyle(style, owner != nullptr);
    // Null texts become empty ones. Windows would otherwise put its own default title on a box
    // with a null caption.
    int result = MessageBoxA(owner, message ? message : "", caption ? caption : "", native);
    return qzMessageBoxAnswer(result, native);
}

// Makes the list of null-separated strings that the file dialogs expect, as description and
// pattern pairs. "Text|*.txt" has 10 characters and becomes "Text", a null, "*.txt" and two nulls,
// with a length of 12. The caller frees the result with delete[]; a null wildcard gives null.
char* qzBuildFileFilter(const char* wildcard, size_t* length)
{
    if (length)
        *length = 0;
    if (!wildcard)
        return nullptr;
    size_t n = strlen(wildcard);
    size_t size;
    char* filter;
    if (strchr(wildcard, '|')) {
        size = n + 2;
        filter = new char[size];
        memcpy(filter, wildcard, n);
    } else {
        // "Files (w)|w"
        size = n * 2 + 9 + 2;
        // The 9 covers "Files (" and ")|", the 2 the closing nulls. For "*.txt" the text is 19
        // characters long and the buffer 21.
        filter = new char[size];
        snprintf(filter, size, "Files (%s)|%s", wildcard, wildcard);
        n = strlen(filter);
    }
    // The dialog finds the end of the list by an empty string, so a second null must follow the
    // last pattern.
    filter[n] = 0;
    filter[n + 1] = 0;
    for (size_t i = 0; i < n; i++)
        if (filter[i] == '|')
            filter[i] = 0;
    if (length)
        *length = n + 2;
    return filter;
}

Bool qzAppendFilterExtension(char* name, size_t size, int extensionOffset, const char* filter, int index)
{
    // The index counts from 1, as the dialog's does. Every FALSE return leaves the name untouched,
    // since the only write is the copy at the end.
    if (!name || !filter || index < 1)
        return FALSE;
    size_t len = strlen(name);
    // The offset points just past the dot: for "a.txt" it is 2 and name[1] is the dot.
    if (extensionOffset > 0 && (size_t)extensionOffset <= len && name[extensionOffset - 1] == '.')
        return FALSE;
    // Wine reports offset 0 for a name without extension, so the name itself decides.
    const char* base = name;
    // Only the part after the last separator counts, so the dot in "C:\my.dir\report" does not
    // pass for an extension.
    for (const char* q = name; *q; q++)
        if (*q == '\\' || *q == '/' || *q == ':')
            base = q + 1;
    if (strchr(base, '.'))
        return FALSE;
    // Skip to the pattern of pair number index: 2 x index - 1 strings.
    const char* p = filter;
    // Index 2 skips three strings, the first pair and the second description, and lands on the
    // second pattern.
    for (int skip = 2 * index - 1; skip > 0; skip--) {
        if (!*p)
            return FALSE;  // past the end of the list
        p += strlen(p) + 1;
    }
    if (!*p)
        return FALSE;
    // The last dot decides, so "*.txt;*.doc" yields ".doc". A pattern such as "*.*" gives no
    // usable extension and is refused because of its wildcard.
    const char* dot = strrchr(p, '.');
    if (!dot || dot[1] == 0 || dot[1] == ' ' || strpbrk(dot, "*?"))
        return FALSE;
    size_t extLen = strlen(dot);
    // "report" with ".txt" needs 6 + 4 + 1 = 11 bytes; the 1 is for the terminator, which the copy
    // below brings along.
    if (len + extLen + 1 > size)
        return FALSE;
    memcpy(name + len, dot, extLen + 1);
    return TRUE;
}

namespace {

// What both file selectors start from: the result buffer holding the default name (cut to fit),
// and the dialog's record with the owner, filter, result and title buffers, starting folder,
// title and the hide-read-only option.
void StartFileDialog(OPENFILENAMEA* ofn, char* result, DWORD resultSize, const char* defaultFileName,
                     char* fileTitle, DWORD titleSize, const char* filter, const char* folder, const char* title,
                     int flags, qzWindow* parent)
{
    // The dialog shows whatever the buffer holds as its first name, and the selectors' buffers are
    // static, so the previous answer has to be cleared.
    result[0] = 0;
    fileTitle[0] = 0;
    if (defaultFileName) {
        // strncpy writes no terminator when it cuts the name, hence the explicit one after it.
        strncpy(result, defaultFileName, resultSize - 1);
        result[resultSize - 1] = 0;
    }
    // Clears the flags and filter index as well, so callers add theirs after this function, not
    // before. The record stores only pointers; the texts and buffers must stay alive until the
    // dialog closes.
    memset(ofn, 0, sizeof(*ofn));
    ofn->lStructSize = sizeof(*ofn);
    ofn->hwndOwner = OwnerOf(parent);
    ofn->lpstrFilter = filter;
    ofn->lpstrFile = result;
    ofn->nMaxFile = resultSize;
    ofn->lpstrFileTitle = fileTitle;
    ofn->nMaxFileTitle = titleSize;
    ofn->lpstrInitialDir = folder;
    ofn->lpstrTitle = title;
    if (flags & qzHIDE_READONLY)
        ofn->Flags |= OFN_HIDEREADONLY;
}

BOOL RunFileDialog(OPENFILENAMEA* ofn, int flags)
{
    return (flags & qzSAVE) ? GetSaveFileNameA(ofn) : GetOpenFileNameA(ofn);
}

}  // namespace

char* qzFileSelector(const char* message, const char* defaultPath, const char* defaultFileName,
                     const char* defaultExtension, const char* wildcard, int flags, qzWindow* parent, int, int)
{
    // The returned pointer leads here, so the next call overwrites the answer; copy it if it must
    // last. A cancel returns null.
    static char result[qzFILE_SELECTOR_BUFFER];
    char title[50];
    // Made to fit, so a long wildcard cannot overrun a fixed buffer.
    char* filter = qzBuildFileFilter(wildcard);
    OPENFILENAMEA ofn;
    StartFileDialog(&ofn, result, sizeof(result), defaultFileName, title, sizeof(title), filter, defaultPath,
                    message, flags, parent);
    // The index counts from 1; 0 goes with having no filter list.
    ofn.nFilterIndex = filter ? 1 : 0;
    // The dialog itself adds this extension to a name typed without one, so its own overwrite
    // prompt already sees the full name.
    ofn.lpstrDefExt = defaultExtension;
    if (flags & qzOVERWRITE_PROMPT)
        ofn.Flags |= OFN_OVERWRITEPROMPT;
    BOOL ok = RunFileDialog(&ofn, flags);
    delete[] filter;
    return ok ? result : nullptr;
}

char* qzFileSelectorEx(const char* title, const char* defaultDirectory, const char* defaultFileName,
                       int* filterIndex, const char* wildcard, int flags, qzWindow* parent, int, int)
{
    // Separate from the buffer in qzFileSelector, so the two functions do not overwrite each
    // other's answers.
    static char result[qzFILE_SELECTOR_BUFFER];
    char fileTitle[15];
    // With "*.*" as the fallback there is always a list, which the extension step below reads.
    char* filter = qzBuildFileFilter(wildcard ? wildcard : "*.*");
    OPENFILENAMEA ofn;
    StartFileDialog(&ofn, result, sizeof(result), defaultFileName, fileTitle, sizeof(fileTitle), filter,
                    defaultDirectory, title, flags, parent);
    ofn.nFilterIndex = filterIndex ? *filterIndex : 1;
    BOOL ok = RunFileDialog(&ofn, flags);
    char* answer = nullptr;
    if (ok) {
        // Written back only after an accepted dialog, so a cancel keeps the caller's index.
        if (filterIndex)
            *filterIndex = (int)ofn.nFilterIndex;
        // Reads the filter list, so it must run before the list is freed. Its result does not
        // matter here: when nothing is added, the name is used as typed.
        qzAppendFilterExtension(result, sizeof(result), ofn.nFileExtension, filter, (int)ofn.nFilterIndex);
        answer = result;
        // The prompt comes after the extension is added, so it asks about the file really written.
        if ((flags & qzOVERWRITE_PROMPT) && qzFileExists(result)) {
            // The fixed text and the terminator take 16 bytes, so 32 leaves room to spare.
            size_t size = strlen(result) + 32;
            char* text = new char[size];
            snprintf(text, size, "Replace file\n%s\n?", result);
            // Anything but Yes counts as a cancel, including a box that could not be shown,
            // because qzMessageBoxAnswer turns that into No.
            if (qzMessageBox(text, title ? title : "", qzYES_NO, nullptr, -1, -1) != qzYES)
                answer = nullptr;
            delete[] text;
        }
    }
    delete[] filter;
    return answer;
}

namespace {

char* KindFileSelector(int promptText, const char* what, const char* extension, const char* defaultName,
                       qzWindow* parent, int flags)
{
    // Made to fit, so a long kind or extension is neither cut nor run past a buffer.
    const char* format = qzStandardTextTable[promptText];
    if (!what)
        what = "";
    // Large enough as long as the table's text has a single %s for the kind and no other
    // conversion.
    size_t promptSize = strlen(format) + strlen(what) + 1;
    char* prompt = new char[promptSize];
    snprintf(prompt, promptSize, format, what);
    // Accepts "txt" and ".txt" alike. A null, an empty string or a lone dot all end as null and
    // give the pattern "*.*".
    if (extension && *extension == '.')
        extension++;
    if (extension && !*extension)
        extension = nullptr;
    // The 3 is for "*." and the terminator: "txt" needs 6 bytes for "*.txt".
    size_t wildSize = (extension ? strlen(extension) : 1) + 3;
    char* wildcard = new char[wildSize];
    snprintf(wildcard, wildSize, "*.%s", extension ? extension : "*");
    char* answer = qzFileSelector(prompt, nullptr, defaultName, extension, wildcard, flags, parent, -1, -1);
    // Both texts can go now, since the answer points into the static buffer of qzFileSelector.
    delete[] wildcard;
    delete[] prompt;
    return answer;
}

}  // namespace

char* qzLoadFileSelector(const char* what, const char* extension, const char* defaultName, qzWindow* parent)
{
    // Load and save share that one static buffer, so a call to either replaces the answer of the
    // other.
    return KindFileSelector(qzSTD_LOAD_FILE, what, extension, defaultName, parent, 0);
}

char* qzSaveFileSelector(const char* what, const char* extension, const char* defaultName, qzWindow* parent)
{
    return KindFileSelector(qzSTD_SAVE_FILE, what, extension, defaultName, parent, qzSAVE);
}

void qzFontToLogFont(LOGFONTA* lf, qzFont* font)
{
    // A null font gives an all-zero record.
    memset(lf, 0, sizeof(*lf));
    if (!font)
        return;
    // Points are turned into pixels at a fixed 96 per inch, with the fraction dropped: 12 points
    // give 16, 10 points give 13.
    lf->lfHeight = font->GetPointSize() * 96 / 72;
    switch (font->GetWeight()) {
    case qzNORMAL: lf->lfWeight = 400; break;
    case qzLIGHT: lf->lfWeight = 300; break;
    case qzBOLD: lf->lfWeight = 700; break;
    // Zero leaves the weight to the font mapper.
    default: lf->lfWeight = 0; break;
    }
    lf->lfItalic = (font->GetStyle() == qzITALIC || font->GetStyle() == qzSLANT) ? TRUE : FALSE;
    lf->lfUnderline = font->GetUnderlined() ? TRUE : FALSE;
    lf->lfQuality = PROOF_QUALITY;
    const char* face;
    switch (font->GetFamily()) {
    case qzDECORATIVE: lf->lfPitchAndFamily = FF_DECORATIVE; face = ""; break;
    case qzROMAN: lf->lfPitchAndFamily = FF_ROMAN; face = "Times New Roman"; break;
    case qzSCRIPT: lf->lfPitchAndFamily = FF_SCRIPT; face = "Script"; break;
    case qzSWISS: lf->lfPitchAndFamily = FF_SWISS; face = "Arial"; break;
    case qzMODERN:
    case qzTELETYPE: lf->lfPitchAndFamily = FF_MODERN; face = "Courier New"; break;
    default: lf->lfPitchAndFamily = FF_SWISS; face = "MS Sans Serif"; break;
    }
    // A face name of the font's own replaces the family's default, but the family bits stay and
    // still guide the mapper if that face is not installed.
    const char* own = font->GetFaceName();
    if (own && *own)
        face = own;
    // A longer face name is cut to the record's size.
    strncpy(lf->lfFaceName, face, LF_FACESIZE - 1);
    lf->lfFaceName[LF_FACESIZE - 1] = 0;
}

qzFont* qzLogFontToFont(const LOGFONTA* lf, int pixelsPerInch)
{
    int family;
    // The low two bits hold the pitch and would keep the family from matching, so they are masked
    // off.
    switch (lf->lfPitchAndFamily & ~3) {
    case FF_ROMAN: family = qzROMAN; break;
    case FF_SWISS: family = qzSWISS; break;
    case FF_MODERN: family = qzMODERN; break;
    case FF_SCRIPT: family = qzSCRIPT; break;
    case FF_DECORATIVE: family = qzDECORATIVE; break;
    default: family = qzSWISS; break;
    }
    // Only the exact values 300 and 700 are recognised; 600, for example, becomes normal.
    int weight = lf->lfWeight == 300 ? qzLIGHT : lf->lfWeight == 700 ? qzBOLD : qzNORMAL;
    int style = lf->lfItalic ? qzITALIC : qzNORMAL;
    // A negative height measures the characters without internal leading; only its size is used
    // here. At 96 pixels per inch, -16 gives -12 and then 12 points. A resolution of 0 gives 0
    // points instead of a division by zero.
    int points = pixelsPerInch > 0 ? (int)(lf->lfHeight * 72 / pixelsPerInch) : 0;
    if (points < 0)
        points = -points;
    char face[LF_FACESIZE];
    // Copied whole and then closed, so a name that fills the field without a terminator is still a
    // valid string. An empty name is passed on as null.
    memcpy(face, lf->lfFaceName, LF_FACESIZE);
    face[LF_FACESIZE - 1] = 0;
    return new qzFont(points, family, style, weight, lf->lfUnderline ? TRUE : FALSE, face[0] ? face : nullptr);
}

qzFont* qzLogFontToFont(const LOGFONTA* lf)
{
    // The context for the whole screen is borrowed only to read its vertical resolution and must
    // be released again.
    HDC screen = GetDC(nullptr);
    int ppi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return qzLogFontToFont(lf, ppi);
}

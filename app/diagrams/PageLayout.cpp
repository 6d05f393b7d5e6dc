/*
 * Keeps the page layout for printing, that is header and footer texts, title, margins in
 * millimetres and rules, and draws it on a page. One global object holds the values; the settings
 * functions load and save them, the dialog edits them in place, and the drawing functions read
 * them. Each drawing function first sets its font, then calls FrameOf, which scales the context
 * and turns the margins into drawing units, and only then measures and draws text. Measuring
 * before these two steps would give sizes for another font or scale.
 */
#include "app/diagrams/PageLayout.h"

#include "app/cards/HelpForm.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/Preferences.h"
#include "controls/qzForm.h"
#include "controls/qzPrinting.h"
#include "foundation/qzList.h"
#include "foundation/qzUtilities.h"
#include "windows/qzDialogBox.h"
#include "foundation/qzSysUtils.h"
#include "graphics/qzCanvasDC.h"
#include "graphics/qzDC.h"
#include "graphics/qzFont.h"
#include "graphics/qzStockObjects.h"
#include "shapes/ObjectRegion.h"

#include <string.h>

// Constructed before main runs; its constructor sets texts and numbers only, and the fonts wait
// until they are first asked for.
vkPageLayout thePageLayout;

namespace {

// Indexed by the same positions as the texts array, so the order must follow the vkLEFT_HEADER to
// vkRIGHT_FOOTER values.
const char* const textKeys[vkHEADER_FOOTER_COUNT] = {"leftHeader", "middleHeader", "rightHeader",
                                                     "leftFooter", "middleFooter", "rightFooter"};

// The field owns its copy. The old text is freed before the new one is copied, so text must not
// point into the old one.
void Replace(char** field, const char* text)
{
    delete[] *field;
    *field = text ? qzCopyString(text) : nullptr;
}

qzFont* MakeLayoutFont() { return new qzFont(14, qzSWISS, qzNORMAL, qzBOLD, FALSE, nullptr); }

// The font goes once through a screen context, which realises it, before it is set on the page.
void UseFont(qzDC* dc, qzFont* font)
{
    {
        // The inner block ends the screen context before the font goes to the page.
        qzScreenDC screen;
        screen.SetFont(font);
    }
    dc->SetFont(font);
}

// The page frame in drawing units: margins measured from the page's edges.
struct PageFrame {
    // All four are coordinates from the page's top left corner, not widths: at 4 units per mm, a
    // page 210 mm wide with margins of 10 mm has left 40 and right 800.
    float left, right, top, bottom;
    float unitsPerMm;
    int widthMm, heightMm;
};

PageFrame FrameOf(qzPrintout* printout, qzDC* dc)
{
    PageFrame frame;
    // Comes first because it yields unitsPerMm; it also sets the scale of dc, which the callers
    // rely on when they measure text afterwards.
    SetPrintScale(printout, dc, &frame.unitsPerMm);
    printout->GetPageSizeMM(&frame.widthMm, &frame.heightMm);
    const vkPageLayout& l = thePageLayout;
    const float f = frame.unitsPerMm;
    frame.left = l.leftMargin * f;
    frame.right = (frame.widthMm - l.rightMargin) * f;
    frame.top = l.topMargin * f;
    frame.bottom = (frame.heightMm - l.bottomMargin) * f;
    return frame;
}

// The height of one row in the font now set on dc, used to keep a rule clear of its row.
float HeightOfX(qzDC* dc)
{
    float w = 0, h = 0;
    dc->GetTextExtent("X", &w, &h);
    return h;
}

// One row of three texts (positions first .. first + 2) with its top at y, or, for the footer,
// with each text's bottom on y.
void DrawRow(qzDC* dc, const PageFrame& frame, int first, int page, float y, bool bottomAligned)
{
    const vkPageLayout& l = thePageLayout;
    for (int i = 0; i < 3; ++i) {
        const char* text = l.texts[first + i];
        if (!text || !*text)
            continue;
        std::string shown = SubstitutePageNumber(page, text);
        if (shown.empty())
            continue;
        float w = 0, h = 0;
        dc->GetTextExtent(shown.c_str(), &w, &h);
        float x = frame.left;
        // Centred between the margins, not on the page: 210 mm with margins of 10 left and 30
        // right gives 170 / 2 + 10 = 95 mm, less half the text's width.
        if (i == 1)
            x = ((frame.widthMm - l.leftMargin - l.rightMargin) / 2.0f + l.leftMargin) * frame.unitsPerMm - w / 2;
        else if (i == 2)
            x = frame.right - w;
        dc->DrawText(shown.c_str(), x, bottomAligned ? y - h : y);
    }
}

void DrawRule(qzDC* dc, const PageFrame& frame, float y)
{
    dc->SetPen(StockBlackPen);
    dc->DrawLine(frame.left, y, frame.right, y);
}

}  // namespace

// ---- The object ----

vkPageLayout::vkPageLayout() { SetDefaults(); }

vkPageLayout::~vkPageLayout()
{
    // Taken by reference so that Replace clears the array's own entry.
    for (char*& text : texts)
        Replace(&text, nullptr);
    Replace(&title, nullptr);
}

// Goes through Replace, which frees what the fields hold, so they must be null or owned texts even
// when the constructor calls this. The title is left alone.
void vkPageLayout::SetDefaults()
{
    SetHeaders("", "Page %PAGENUM", "");
    SetFooters("", "", "");
    leftMargin = rightMargin = topMargin = bottomMargin = 10;
    headerRule = 1;
    footerRule = 0;
}

// Null for a position out of range, and also for a text that was never set.
const char* vkPageLayout::GetHeaderFooter(int position) const
{
    return position >= 0 && position < vkHEADER_FOOTER_COUNT ? texts[position] : nullptr;
}

qzFont* vkPageLayout::GetHeaderFont()
{
    if (!headerFont)
        headerFont = MakeLayoutFont();
    return headerFont;
}

qzFont* vkPageLayout::GetTitleFont()
{
    if (!titleFont)
        titleFont = MakeLayoutFont();
    return titleFont;
}

void vkPageLayout::SetHeaderFooter(const char* text, int position)
{
    if (position >= 0 && position < vkHEADER_FOOTER_COUNT)
        Replace(&texts[position], text);
}

void vkPageLayout::SetHeaders(const char* left, const char* middle, const char* right)
{
    SetHeaderFooter(left, vkLEFT_HEADER);
    SetHeaderFooter(middle, vkMIDDLE_HEADER);
    SetHeaderFooter(right, vkRIGHT_HEADER);
}

void vkPageLayout::SetFooters(const char* left, const char* middle, const char* right)
{
    SetHeaderFooter(left, vkLEFT_FOOTER);
    SetHeaderFooter(middle, vkMIDDLE_FOOTER);
    SetHeaderFooter(right, vkRIGHT_FOOTER);
}

void vkPageLayout::SetTitle(const char* text) { Replace(&title, text); }

// ---- Settings ----

void vkPageLayout::ReadSettings()
{
    // The settings reader leaves a value alone when its key is empty; a text the user emptied is
    // stored as an empty key, so a key that is present but reads nothing is the empty text.
    char* keys = ReadSettingKeys();
    // The keys come as one block of names, each ended by a zero byte, with an empty name closing
    // the block. Case is ignored, and a null block contains no key.
    auto present = [keys](const char* key) {
        for (const char* name = keys; name && *name; name += strlen(name) + 1)
            if (_stricmp(key, name) == 0)
                return true;
        return false;
    };
    for (int i = 0; i < vkHEADER_FOOTER_COUNT; ++i) {
        // An absent key leaves the current text, such as the default header, in place.
        if (!present(textKeys[i]))
            continue;
        char* value = nullptr;
        ReadSettingString(textKeys[i], &value);
        Replace(&texts[i], value ? value : "");
        delete[] value;
    }
    delete[] keys;
    ReadSettingInt("headerRule", &headerRule);
    ReadSettingInt("footerRule", &footerRule);
    ReadSettingInt("leftMargin", &leftMargin);
    ReadSettingInt("topMargin", &topMargin);
    ReadSettingInt("rightMargin", &rightMargin);
    ReadSettingInt("bottomMargin", &bottomMargin);
}

void vkPageLayout::WriteSettings()
{
    // A null text is written as an empty key, which ReadSettings turns into an empty text.
    for (int i = 0; i < vkHEADER_FOOTER_COUNT; ++i)
        WriteSettingString(textKeys[i], texts[i] ? texts[i] : "");
    WriteSettingInt("headerRule", GetHeaderRule());
    WriteSettingInt("footerRule", GetFooterRule());
    WriteSettingInt("leftMargin", GetLeftMargin());
    WriteSettingInt("topMargin", GetTopMargin());
    WriteSettingInt("rightMargin", GetRightMargin());
    WriteSettingInt("bottomMargin", GetBottomMargin());
}

// ---- The dialog ----

void vkPageLayout::ShowDialog(qzWindow* parent)
{
    qzBeginBusyCursor();
    vkHelpForm* form = new vkHelpForm(nullptr);
    vkPropertyDialog* dialog = vkPropertyDialog::Make(form, parent, "Morva page layout", TRUE, 10, 10, 600, 600);
    // The form items get the addresses of the layout's own fields, so editing works on the global
    // object and not on a copy. Each text takes a row of its own, while the number items leave the
    // line open so that two margins share a row.
    auto text = [form](const char* label, char** field) {
        form->Add(qzMakeFormString(label, field, qzFORM_DEFAULT, nullptr, nullptr, qzFORM_LABEL_ABOVE, 400));
        form->Add(qzMakeFormNewLine());
    };
    auto number = [form](const char* label, int* field) {
        form->Add(qzMakeFormInt(label, field, qzFORM_DEFAULT, nullptr, nullptr, qzFORM_LABEL_ABOVE, 200));
    };
    text("Left header", &texts[vkLEFT_HEADER]);
    text("Middle header", &texts[vkMIDDLE_HEADER]);
    text("Right header", &texts[vkRIGHT_HEADER]);
    form->Add(qzMakeFormBool("Header rule", &headerRule));
    form->Add(qzMakeFormNewLine());
    text("Left footer", &texts[vkLEFT_FOOTER]);
    text("Middle footer", &texts[vkMIDDLE_FOOTER]);
    text("Right footer", &texts[vkRIGHT_FOOTER]);
    form->Add(qzMakeFormBool("Footer rule", &footerRule));
    form->Add(qzMakeFormNewLine());
    form->Add(qzMakeFormMessage("Margins in mm"));
    form->Add(qzMakeFormNewLine());
    number("Left", &leftMargin);
    number("Right", &rightMargin);
    form->Add(qzMakeFormNewLine());
    number("Top", &topMargin);
    number("Bottom", &bottomMargin);
    dialog->TakeForm();
    dialog->ShowModal();
}

// ---- Drawing ----

float SetPrintScale(qzPrintout* printout, qzDC* dc, float* unitsPerMm)
{
    // Makes one drawing unit a screen pixel on paper. At 600 printer and 96 screen pixels per inch
    // scale is 6.25, and a millimetre is 600 / (6.25 * 25.4), about 3.78 units. Values of zero or
    // less fall back to a factor of 1.
    int printerX = 0, printerY = 0, screenX = 0, screenY = 0, pageW = 0, pageH = 0;
    printout->GetPrinterPixelsPerInch(&printerX, &printerY);
    printout->GetScreenPixelsPerInch(&screenX, &screenY);
    printout->GetPageSizePixels(&pageW, &pageH);
    float scale = screenX > 0 && printerX > 0 ? (float)printerX / (float)screenX : 1.0f;
    float dcW = 0, dcH = 0;
    dc->GetSize(&dcW, &dcH);
    // Shrinks the page to the context it is drawn on: a page 4800 pixels wide on a context of 960
    // gives 0.2 and a user scale of 1.25. unitsPerMm and the returned scale leave this factor out,
    // so layout sums are the same in both cases.
    float fit = pageW > 0 && dcW > 0 ? dcW / (float)pageW : 1.0f;
    dc->SetUserScale(fit * scale, fit * scale);
    dc->SetDeviceOrigin(0, 0);
    if (unitsPerMm)
        *unitsPerMm = printerX > 0 ? (float)printerX / (scale * 25.4f) : 1.0f;
    return scale;
}

void DrawHeader(qzPrintout* printout, qzDC* dc, int page)
{
    UseFont(dc, thePageLayout.GetHeaderFont());
    PageFrame frame = FrameOf(printout, dc);
    DrawRow(dc, frame, vkLEFT_HEADER, page, frame.top, false);
    // The rule lies one text height below the top margin, just under the header row, and is drawn
    // even when the three texts are empty.
    if (thePageLayout.headerRule)
        DrawRule(dc, frame, frame.top + HeightOfX(dc));
}

void DrawFooter(qzPrintout* printout, qzDC* dc, int page)
{
    UseFont(dc, thePageLayout.GetHeaderFont());
    PageFrame frame = FrameOf(printout, dc);
    DrawRow(dc, frame, vkLEFT_FOOTER, page, frame.bottom, true);
    // The footer's texts stand on the bottom margin, so the rule one text height higher runs along
    // their top.
    if (thePageLayout.footerRule)
        DrawRule(dc, frame, frame.bottom - HeightOfX(dc));
}

void DrawTitle(qzPrintout* printout, qzDC* dc)
{
    UseFont(dc, thePageLayout.GetTitleFont());
    PageFrame frame = FrameOf(printout, dc);
    const char* title = thePageLayout.title;
    if (!title || !*title)
        return;
    const float f = frame.unitsPerMm;
    // The box is 20 mm high and as wide as the space between the margins. On a page of 297 mm with
    // a bottom margin of 10 its centre lies at 267 mm, so it spans 257 to 277 mm.
    DrawTextInBox(dc, title, (frame.left + frame.right) / 2, (frame.heightMm - thePageLayout.bottomMargin - 20) * f,
                  frame.right - frame.left, 20 * f, "CENTREBOTH");
}

// Replaces every occurrence of the tag, matching case, and copies the rest unchanged. The tag need
// not end a word: for page 3, "%PAGENUMBER" becomes "3BER". A null text gives an empty string.
std::string SubstitutePageNumber(int page, const char* text)
{
    static const char tag[] = "%PAGENUM";
    const size_t tagLength = sizeof tag - 1;
    std::string out;
    if (!text)
        return out;
    const std::string number = std::to_string(page);
    for (const char* p = text; *p;) {
        if (strncmp(p, tag, tagLength) == 0) {
            out += number;
            p += tagLength;
        } else {
            out += *p++;
        }
    }
    return out;
}

// Returns 0 when there is no text and 1 once it is drawn. A null or unknown alignment leaves the
// mode at 0, with no centring flag.
int DrawTextInBox(qzDC* dc, const char* text, float centreX, float centreY, float width, float height,
                  const char* alignment)
{
    if (!text || !*text)
        return 0;
    int mode = 0;
    if (alignment) {
        if (strcmp(alignment, "CENTREHORIZ") == 0)
            mode = FORMAT_CENTRE_HORIZ;
        else if (strcmp(alignment, "CENTREVERT") == 0)
            mode = FORMAT_CENTRE_VERT;
        else if (strcmp(alignment, "CENTREBOTH") == 0)
            mode = FORMAT_CENTRED;
    }
    qzStringList* wrapped = WordWrapText(dc, text, width, height, mode);
    qzList lines;
    for (qzNode* node = wrapped->First(); node; node = node->Next())
        lines.Append(new ObjectTextLine(0, 0, qzStringList::StringAt(node)));
    // The wrapped strings go before anything is drawn, so the text lines must not depend on them
    // any longer.
    delete wrapped;
    // The lines were made at (0, 0); this step gives them their places, and the drawing after it
    // needs the same box and mode.
    CentreText(dc, &lines, centreX, centreY, width, height, mode);
    DrawFormattedText(dc, &lines, centreX, centreY, width, height, mode);
    // The list holds plain pointers, so the text lines made above are deleted one by one.
    for (qzNode* node = lines.First(); node; node = node->Next())
        delete (ObjectTextLine*)node->Data();
    return 1;
}

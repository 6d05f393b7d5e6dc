// The page layout of printed diagram pages: header and footer texts (with "%PAGENUM" standing for
// the page number), the rules under the header and above the footer, the margins in millimetres,
// the fonts and the title of the page being printed. One object for the whole run, kept in the
// settings and edited in the "Morva page layout" dialog; the drawing routines below place it on a
// page of a printout.
#ifndef MORVA_APP_DIAGRAMS_PAGELAYOUT_H
#define MORVA_APP_DIAGRAMS_PAGELAYOUT_H

#include "foundation/qzObject.h"

#include <string>

class qzDC;
class qzFont;
class qzPrintout;
class qzWindow;

// Positions of the six header and footer texts.
enum {
    vkLEFT_HEADER = 0,
    vkMIDDLE_HEADER,
    vkRIGHT_HEADER,
    vkLEFT_FOOTER,
    vkMIDDLE_FOOTER,
    vkRIGHT_FOOTER,
    vkHEADER_FOOTER_COUNT
};

class vkPageLayout : public qzObject
{
public:
    vkPageLayout();
    ~vkPageLayout() override;
    vkPageLayout(const vkPageLayout&) = delete;
    vkPageLayout& operator=(const vkPageLayout&) = delete;

    // Back to the defaults (texts, margins, rules; the fonts stay).
    void SetDefaults();

    const char* GetLeftHeader() const { return texts[vkLEFT_HEADER]; }
    const char* GetMiddleHeader() const { return texts[vkMIDDLE_HEADER]; }
    const char* GetRightHeader() const { return texts[vkRIGHT_HEADER]; }
    const char* GetLeftFooter() const { return texts[vkLEFT_FOOTER]; }
    const char* GetMiddleFooter() const { return texts[vkMIDDLE_FOOTER]; }
    const char* GetRightFooter() const { return texts[vkRIGHT_FOOTER]; }
    // Position 0 to 5; null outside.
    const char* GetHeaderFooter(int position) const;
    int GetLeftMargin() const { return leftMargin; }
    int GetRightMargin() const { return rightMargin; }
    int GetTopMargin() const { return topMargin; }
    int GetBottomMargin() const { return bottomMargin; }
    int GetHeaderRule() const { return headerRule; }
    int GetFooterRule() const { return footerRule; }
    const char* GetTitle() const { return title; }
    // The fonts, made on first use (14 point bold Swiss) and kept for the run.
    qzFont* GetHeaderFont();
    qzFont* GetTitleFont();

    void SetHeaderRule(int flag) { headerRule = flag; }
    void SetFooterRule(int flag) { footerRule = flag; }
    void SetHeaderFont(qzFont* font) { headerFont = font; }
    void SetTitleFont(qzFont* font) { titleFont = font; }
    // Keeps a copy (null: the position is empty); a position outside 0 to 5 changes nothing.
    void SetHeaderFooter(const char* text, int position);
    void SetHeaders(const char* left, const char* middle, const char* right);
    void SetFooters(const char* left, const char* middle, const char* right);
    void SetTitle(const char* text);

    // The modal "Morva page layout" dialog; OK stores the fields.
    void ShowDialog(qzWindow* parent);

    // The twelve settings keys.
    void ReadSettings();
    void WriteSettings();

    qzFont* headerFont = nullptr;  // not owned: fonts given by scripts, or made here and kept
    qzFont* titleFont = nullptr;
    char* texts[vkHEADER_FOOTER_COUNT] = {};
    char* title = nullptr;
    int leftMargin = 10, rightMargin = 10, topMargin = 10, bottomMargin = 10;
    int headerRule = 1, footerRule = 0;
};

extern vkPageLayout thePageLayout;

// Sets the context's user scale so that one drawing unit is one screen pixel at the printed size
// (also on a preview bitmap smaller than the page) and its device origin to (0, 0). Answers the
// printer-to-screen scale; *unitsPerMm (optional) gets the drawing units per millimetre.
float SetPrintScale(qzPrintout* printout, qzDC* dc, float* unitsPerMm = nullptr);
void DrawHeader(qzPrintout* printout, qzDC* dc, int page);
void DrawFooter(qzPrintout* printout, qzDC* dc, int page);
void DrawTitle(qzPrintout* printout, qzDC* dc);
// The text with every "%PAGENUM" replaced by the page number, at its full length.
std::string SubstitutePageNumber(int page, const char* text);
// Word-wraps the text into the box centred on (centreX, centreY) and draws it clipped to the box:
// "CENTREHORIZ", "CENTREVERT", "CENTREBOTH" or "NONE" (any other name is "NONE"). 0 for a null or
// empty text.
int DrawTextInBox(qzDC* dc, const char* text, float centreX, float centreY, float width, float height,
                  const char* alignment);

#endif

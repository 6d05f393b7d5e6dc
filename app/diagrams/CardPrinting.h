// Printing and previewing diagram cards: by default one card per page (page n is the n-th diagram
// card of the index) with the page layout's header, footer and title around the drawing, scaled
// to fit the page but never beyond its size on the screen. Every step is offered to "Toplevel"
// script hooks first ("OnPreparePrinting", "OnGetPageInfo", "OnPrintPage"), so an application can
// lay out its own pages with the drawing operations below.
#ifndef MORVA_APP_DIAGRAMS_CARDPRINTING_H
#define MORVA_APP_DIAGRAMS_CARDPRINTING_H

#include "controls/qzPrinting.h"
#include "foundation/qzList.h"

class qzDC;
class vkCard;

class vkPrintout : public qzPrintout
{
public:
    // Prints the single card set by PrintDiagramCard or PreviewDiagramCard while it is made, else
    // every diagram card.
    explicit vkPrintout(const char* title);
    // Shows again the card frames hidden for printing.
    ~vkPrintout() override;

    Bool OnBeginDocument(int startPage, int endPage) override;
    void OnPreparePrinting() override;
    Bool HasPage(int page) override;
    Bool OnPrintPage(int page) override;
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;

    // Header, the card's drawing in the page's box, footer and title.
    void PrintStandardPage(int page, vkCard* card);

    vkCard* singleCard;
    // The page range asked for by the print command; -1 leaves a bound at the first or last card.
    int fromPage = -1, toPage = -1;
};

// The cards to print in page order, and those whose frames were hidden for it (not owned).
extern qzList PrintCardList;
extern qzList HiddenCardFrames;
// Set only while PrintDiagramCard or PreviewDiagramCard runs.
extern vkCard* PrintSingleCard;
// The printout being printed or previewed, or null.
extern vkPrintout* CurrentPrintout;

// Fills PrintCardList (the single card, else the diagram and expansion cards of the index in
// order) and hides the frames of its cards that are not iconised.
void PreparePrintCardList();

// Entry points of the print commands; -1 leaves a page bound unset.
void PrintCards(int prompt, int fromPage, int toPage);
int PrintDiagramCard(vkCard* card, int prompt);
void PreviewCards(int fromPage, int toPage);
void PreviewDiagramCard(vkCard* card);
void ShowPrintSetup();

// The card's drawing fitted into the box and centred, at most at the largest scale; 0 when the
// card has no shapes (even once opened) or its drawing has no width or height.
int DrawDiagramInBox(vkCard* card, qzDC* dc, float x, float y, float width, float height, float largestScale);
// The bounding box of the card's drawing; 0 when it has no shapes.
int GetDiagramExtent(vkCard* card, float* minX, float* minY, float* maxX, float* maxY);

// Drawing operations of printing scripts: each answers 0 and draws nothing outside a print or
// preview; they draw on the current printout's context.
int PrintDiagramPage(vkCard* card, int page);
int PrintDiagramInBox(vkCard* card, float x, float y, float width, float height);
int PrintTextInBox(const char* text, float centreX, float centreY, float width, float height, const char* alignment);
int PrintHeaderFooter(int page);
// "TEXTSCALE" (only while printing), the four margin keys ("LEFTMARGIN", ...) and the two rule
// keys; 0 for an unknown key.
int GetPrintInfo(const char* key, float* value);
// The margin and rule keys; 0 for any other key.
int SetPrintInfo(const char* key, float value);

// Fills the application shell's print and page layout hooks; once at start-up.
void InstallCardPrinting();

#endif

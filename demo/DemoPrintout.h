// The demo's printed page: a title, a frame and a small diagram, the same in the print preview
// and on the printer.
#ifndef MORVA_DEMO_DEMOPRINTOUT_H
#define MORVA_DEMO_DEMOPRINTOUT_H

#include "controls/qzPrinting.h"

class DemoPrintout : public qzPrintout
{
public:
    DemoPrintout();
    // One page.
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;
    // Draws on a 600 x 800 page whatever the context's size (the preview's is smaller).
    Bool OnPrintPage(int page) override;
};

#endif

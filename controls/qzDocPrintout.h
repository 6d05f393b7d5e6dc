// The printout of the document/view framework: one page on which a view draws itself, scaled so
// that it comes out at the size it has on the screen.
#ifndef MORVA_CONTROLS_QZDOCPRINTOUT_H
#define MORVA_CONTROLS_QZDOCPRINTOUT_H

#include "controls/qzPrinting.h"

class qzView;

class qzDocPrintout : public qzPrintout
{
    QZ_DECLARE_DYNAMIC_CLASS(qzDocPrintout)
public:
    explicit qzDocPrintout(qzView* view = nullptr, const char* title = "Printout");

    Bool OnBeginDocument(int startPage, int endPage) override;
    Bool HasPage(int page) override { return page == 1; }
    Bool OnPrintPage(int page) override;
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;
    virtual qzView* GetView() { return printoutView; }

    qzView* printoutView;  // not owned
};

#endif

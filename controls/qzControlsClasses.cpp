// Every class record of the controls library. CMake compiles this table into each program that links the
// library, so that all of its classes are linked and can be made by name (QZ_CLASS_TABLE, qzObject.h).
#include "controls/qzButton.h"
#include "controls/qzButtonBar.h"
#include "controls/qzCheckBox.h"
#include "controls/qzChoice.h"
#include "controls/qzColourFontDialogs.h"
#include "controls/qzCommand.h"
#include "controls/qzDocManager.h"
#include "controls/qzDocPrintout.h"
#include "controls/qzDocument.h"
#include "controls/qzFileHistory.h"
#include "controls/qzForm.h"
#include "controls/qzGauge.h"
#include "controls/qzItem.h"
#include "controls/qzListBox.h"
#include "controls/qzMessage.h"
#include "controls/qzMultiText.h"
#include "controls/qzPrintDialog.h"
#include "controls/qzPrintPreview.h"
#include "controls/qzPrintSetup.h"
#include "controls/qzPrinting.h"
#include "controls/qzRadioBox.h"
#include "controls/qzResource.h"
#include "controls/qzScrollBar.h"
#include "controls/qzText.h"
#include "controls/qzTextWindow.h"
#include "controls/qzToolBar.h"

// Lists the class records by QZ_CLASSINFO, which needs the full class declaration, so each class
// named here must have its header among the includes above. A class added to the library needs
// both an include and an entry; without the entry this table does nothing to link it or make it
// known by name. Abstract classes such as qzCommand and qzDocParentFrame are listed too, so an
// entry does not mean that the class can be created. The rows follow the order of the includes,
// which makes a forgotten class easier to spot.
QZ_CLASS_TABLE(qzControls) = {
    QZ_CLASSINFO(qzButton),
    QZ_CLASSINFO(qzButtonBar),
    QZ_CLASSINFO(qzCheckBox),
    QZ_CLASSINFO(qzChoice),
    QZ_CLASSINFO(qzGenericColourDialog), QZ_CLASSINFO(qzGenericFontDialog),
    QZ_CLASSINFO(qzCommand), QZ_CLASSINFO(qzCommandProcessor),
    QZ_CLASSINFO(qzDocManager), QZ_CLASSINFO(qzDocParentFrame), QZ_CLASSINFO(qzDocChildFrame),
    QZ_CLASSINFO(qzDocPrintout),
    QZ_CLASSINFO(qzDocument), QZ_CLASSINFO(qzView), QZ_CLASSINFO(qzDocTemplate), QZ_CLASSINFO(qzPrintInfo),
    QZ_CLASSINFO(qzFileHistory),
    QZ_CLASSINFO(qzRealRange), QZ_CLASSINFO(qzFormItemConstraint), QZ_CLASSINFO(qzFormItem),
    QZ_CLASSINFO(qzForm),
    QZ_CLASSINFO(qzGauge),
    QZ_CLASSINFO(qzItem),
    QZ_CLASSINFO(qzListBox),
    QZ_CLASSINFO(qzMessage),
    QZ_CLASSINFO(qzMultiText),
    QZ_CLASSINFO(qzPrintData), QZ_CLASSINFO(qzPrintDialog), QZ_CLASSINFO(qzGenericPrintDialog),
    QZ_CLASSINFO(qzGenericPrintSetupDialog),
    QZ_CLASSINFO(qzPrintPreview), QZ_CLASSINFO(qzPreviewCanvas), QZ_CLASSINFO(qzPreviewControlBar),
    QZ_CLASSINFO(qzPreviewFrame),
    QZ_CLASSINFO(qzPrintSetupData), QZ_CLASSINFO(qzPrintPaperType), QZ_CLASSINFO(qzPrintPaperDatabase),
    QZ_CLASSINFO(qzPrintout), QZ_CLASSINFO(qzPrinter),
    QZ_CLASSINFO(qzGroupBox), QZ_CLASSINFO(qzRadioBox), QZ_CLASSINFO(qzRadioButton),
    QZ_CLASSINFO(qzItemResource), QZ_CLASSINFO(qzResourceTable),
    QZ_CLASSINFO(qzScrollBar), QZ_CLASSINFO(qzSlider),
    QZ_CLASSINFO(qzText),
    QZ_CLASSINFO(qzTextWindow),
    QZ_CLASSINFO(qzToolBarTool), QZ_CLASSINFO(qzToolBar),
};

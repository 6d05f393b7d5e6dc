// Hands the window core the controls layer's start-up, clean-up and colour services.
//
// The window core sits below this layer and calls these through qzControlLayer. Every program that
// links the controls library compiles this file in itself (CMake adds it as an interface source of
// the library): a static initialiser inside the library would never be pulled in by the linker.
#include "controls/qzFafa.h"
#include "controls/qzItem.h"
#include "controls/qzListBox.h"
#include "controls/qzPrintSetup.h"
#include "controls/qzResource.h"
#include "controls/qzScrollBar.h"
#include "controls/qzTextDialogs.h"
#include "controls/zYzGauge.h"
#include "windows/qzControlServices.h"

namespace {

HBRUSH FafaFaceBrush() { return fafaFaceBrush; }
void InitializePrintSetupData(BOOL create) { qzInitializePrintSetupData(create); }
void PaperDatabase(BOOL create) { qzInitializePaperDatabase(create); }

// Panel items as the window core and the panels reach them.
qzItem* AsItem(qzObject* object)
{
    return object && object->IsKindOf(QZ_CLASSINFO(qzItem)) ? (qzItem*)object : nullptr;
}

int SendItemCommand(qzObject* target, qzCommandEvent* event)
{
    qzItem* item = AsItem(target);
    return item && event ? item->Command(*event) : 0;
}

void PanelDefaultCommand(qzWindow* window, int eventType)
{
    if (qzItem* item = AsItem(window)) {
        qzCommandEvent event(eventType);
        item->Command(event);
    }
}

Bool IsPanelItem(qzWindow* window) { return AsItem(window) != nullptr; }
Bool ItemIsSelected(qzWindow* window) { return ((qzItem*)window)->IsEditSelected(); }

void ItemDrawSelectionHandles(qzWindow* window, qzDC* dc, Bool erase)
{
    ((qzItem*)window)->DrawSelectionHandles(dc, erase);
}

int ItemSelectionHandleHitTest(qzWindow* window, int x, int y)
{
    return ((qzItem*)window)->SelectionHandleHitTest(x, y);
}

void ItemDragBegin(qzWindow* window, int x, int y, int keys, qzDC* dc, int handle)
{
    ((qzItem*)window)->OnDragBegin(x, y, keys, dc, handle);
}

void ItemDragContinue(qzWindow* window, Bool paint, int x, int y, int keys, qzDC* dc, int handle)
{
    ((qzItem*)window)->OnDragContinue(paint, x, y, keys, dc, handle);
}

void ItemDragEnd(qzWindow* window, int x, int y, int keys, qzDC* dc, int handle)
{
    ((qzItem*)window)->OnDragEnd(x, y, keys, dc, handle);
}

struct Installer {
    Installer()
    {
        qzControlLayer.fafaInitialize = FafaStart;
        qzControlLayer.fafaTerminate = FafaTerminate;
        qzControlLayer.fafaUpdateSystemColours = FafaUpdateSystemColours;
        qzControlLayer.fafaFaceBrush = FafaFaceBrush;
        qzCommandSender = SendItemCommand;
        qzPanelItems.processCommand = PanelDefaultCommand;
        qzPanelItems.isItem = IsPanelItem;
        qzPanelItems.isSelected = ItemIsSelected;
        qzPanelItems.drawSelectionHandles = ItemDrawSelectionHandles;
        qzPanelItems.selectionHandleHitTest = ItemSelectionHandleHitTest;
        qzPanelItems.onDragBegin = ItemDragBegin;
        qzPanelItems.onDragContinue = ItemDragContinue;
        qzPanelItems.onDragEnd = ItemDragEnd;
        qzControlLayer.initializePrintSetupData = InitializePrintSetupData;
        qzControlLayer.paperDatabase = PaperDatabase;
        qzPanelItems.listBoxDefaultAction = qzListBoxDefaultAction;
        qzControlScrollHook = qzControlScroll;
        qzInstallResourceServices();
        qzCentredMessageBoxHook = qzGenericMessageBox;
    }
} installed;

}  // namespace

// What the window core uses of the controls layer, which lives in the folder above.
//
// The controls library fills qzControlLayer during its static initialisation; a program
// without it runs with every hook null, and start-up and clean-up then skip those steps.
// Static initialisers run only for objects the linker pulls in, so the controls library must
// install its hooks from an object that every program using controls references.
//
// The control id counter and the table from native handle to control object belong to the
// window core here, since it hands out the ids and looks controls up by handle itself.
#ifndef MORVA_WINDOWS_QZCONTROLSERVICES_H
#define MORVA_WINDOWS_QZCONTROLSERVICES_H

#include "foundation/qzDefs.h"

#include <windows.h>

class qzWindow;

struct qzControlLayerHooks {
    // Start-up and clean-up of the owner-drawn 3-D control set (its window classes are
    // registered with its first control).
    void (*fafaInitialize)(HINSTANCE instance);
    void (*fafaTerminate)();
    // Rebuilds the 3-D control set's colour objects from the system colours.
    void (*fafaUpdateSystemColours)();
    // The 3-D control set's face brush (button-face colour), or 0.
    HBRUSH (*fafaFaceBrush)();
    // TRUE creates the print setup data with its defaults, FALSE deletes it.
    void (*initializePrintSetupData)(BOOL create);
    // TRUE creates and fills the paper database, FALSE deletes it.
    void (*paperDatabase)(BOOL create);
    // Deletes every resource of the global resource table.
    void (*clearResourceTable)();
};

extern qzControlLayerHooks qzControlLayer;

// The last control id handed out. Notifications carry ids in 16 bits, so ids run from 1 to
// 0xFFFF and then start again at 1, skipping every id still in use; 0 only when all are taken.
extern long qzLastControlId;
long qzNewControlId();
// Gives an id back once its window is gone (ids outside 1..0xFFFF are ignored).
void qzReleaseControlId(long id);
Bool qzControlIdInUse(long id);

// The table of subclassed controls, made on first use.
void qzAddSubclassedControl(HWND handle, qzWindow* control);
qzWindow* qzFindSubclassedControl(HWND handle);
void qzRemoveSubclassedControl(HWND handle);
void qzDeleteSubclassedControlTable();

#endif

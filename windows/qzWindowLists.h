// Window lists of the panel and dialog layer that frames share: the windows that a modal dialog
// box disables while it runs, and the modal dialog boxes being shown. Neither owns its windows.
#ifndef MORVA_WINDOWS_QZWINDOWLISTS_H
#define MORVA_WINDOWS_QZWINDOWLISTS_H

#include "foundation/qzList.h"

// Frames and modeless dialog boxes.
extern qzList qzModelessWindows;
// Modal dialog boxes, the most recently shown last.
extern qzList qzModalDialogs;

#endif

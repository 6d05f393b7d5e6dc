// Window lists of the class library, built by static construction. Neither
// owns its windows; both are emptied by their users.
#ifndef QZ_FOUNDATION_QZGLOBALS_H
#define QZ_FOUNDATION_QZGLOBALS_H

#include "foundation/qzList.h"

// Frames and dialog boxes without a parent: they append themselves when made
// and remove themselves when destroyed.
extern qzList qzTopLevelWindows;
// Windows closed during event handling, deleted at idle time.
extern qzList qzPendingDelete;

#endif

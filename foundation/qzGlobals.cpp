#include "foundation/qzGlobals.h"

// Constant-initialised, so windows made by other static constructors may
// already use them.
qzList qzTopLevelWindows;
qzList qzPendingDelete;

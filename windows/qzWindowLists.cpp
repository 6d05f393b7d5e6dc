/*
 * Gives the two shared window lists their single, program-lifetime definition.
 */
#include "windows/qzWindowLists.h"

qzList qzModelessWindows;
qzList qzModalDialogs;

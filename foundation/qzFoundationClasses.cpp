// Every class record of the foundation library. CMake compiles this table into each program that links the
// library, so that all of its classes are linked and can be made by name (QZ_CLASS_TABLE, qzObject.h).
#include "foundation/qzDDE.h"
#include "foundation/qzDate.h"
#include "foundation/qzEvent.h"
#include "foundation/qzFraction.h"
#include "foundation/qzHashTable.h"
#include "foundation/qzHelp.h"
#include "foundation/qzList.h"
#include "foundation/qzObject.h"
#include "foundation/qzPathList.h"
#include "foundation/qzProlog.h"
#include "foundation/qzRectangle.h"
#include "foundation/qzSystemEventStruc.h"
#include "foundation/qzTime.h"
#include "foundation/qzTimer.h"

QZ_CLASS_TABLE(qzFoundation) = {
    QZ_CLASSINFO(qzIPCObject), QZ_CLASSINFO(qzServer), QZ_CLASSINFO(qzClient), QZ_CLASSINFO(qzConnection),
    QZ_CLASSINFO(qzDate),
    QZ_CLASSINFO(qzEvent), QZ_CLASSINFO(qzCommandEvent), QZ_CLASSINFO(qzMouseEvent), QZ_CLASSINFO(qzKeyEvent),
    QZ_CLASSINFO(qzFraction),
    QZ_CLASSINFO(qzHashTable),
    QZ_CLASSINFO(qzHelpInstance), QZ_CLASSINFO(qzHelpConnection),
    QZ_CLASSINFO(qzNode), QZ_CLASSINFO(qzList), QZ_CLASSINFO(qzStringList),
    QZ_CLASSINFO(qzObject),
    QZ_CLASSINFO(qzPathList),
    QZ_CLASSINFO(PrologDatabase),
    QZ_CLASSINFO(qzRectangle),
    QZ_CLASSINFO(qzSystemEventClassStruc), QZ_CLASSINFO(qzSystemEventNameStruc),
    QZ_CLASSINFO(qzTime),
    QZ_CLASSINFO(qzTimer),
};

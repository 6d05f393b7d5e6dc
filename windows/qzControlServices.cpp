/*
 * Hands out control ids and maps native handles to control objects. A bitmap records the ids in
 * use, so an id stays reserved from the moment it is given out until it is released. The handle
 * table is a list keyed by the handle's integer value; the first add creates it, and lookups and
 * removals accept that it does not exist yet.
 */
#include "windows/qzControlServices.h"

#include "foundation/qzList.h"
#include "windows/qzWindow.h"

qzControlLayerHooks qzControlLayer = {};

long qzLastControlId = 0;

static const long qzMaxControlId = 0xFFFF;
// One bit per id; long sessions that build and drop dialogs keep finding free ids.
static unsigned char qzControlIdsInUse[(qzMaxControlId + 1) / 8];

Bool qzControlIdInUse(long id)
{
    if (id < 1 || id > qzMaxControlId)
        return FALSE;
    return (qzControlIdsInUse[id >> 3] >> (id & 7)) & 1;
}

long qzNewControlId()
{
    // The search goes on from the last id given out, wrapping from 0xFFFF to 1. Its 0xFFFF tries
    // visit each id once before 0 is answered.
    long id = qzLastControlId;
    for (long tried = 0; tried < qzMaxControlId; tried++) {
        id = id >= qzMaxControlId || id < 1 ? 1 : id + 1;
        if (!qzControlIdInUse(id)) {
            // Id 10 is bit 2 (10 & 7) of byte 1 (10 >> 3).
            qzControlIdsInUse[id >> 3] |= (unsigned char)(1 << (id & 7));
            qzLastControlId = id;
            return id;
        }
    }
    return 0;
}

void qzReleaseControlId(long id)
{
    if (id >= 1 && id <= qzMaxControlId)
        qzControlIdsInUse[id >> 3] &= (unsigned char)~(1 << (id & 7));
}

static qzList* qzSubclassedControls = nullptr;

void qzAddSubclassedControl(HWND handle, qzWindow* control)
{
    if (!qzSubclassedControls)
        qzSubclassedControls = new qzList(qzListKeyInteger);
    qzSubclassedControls->Append((intptr_t)handle, control);
}

qzWindow* qzFindSubclassedControl(HWND handle)
{
    if (!qzSubclassedControls)
        return nullptr;
    qzNode* node = qzSubclassedControls->Find((intptr_t)handle);
    return node ? (qzWindow*)node->Data() : nullptr;
}

void qzRemoveSubclassedControl(HWND handle)
{
    if (!qzSubclassedControls)
        return;
    if (qzNode* node = qzSubclassedControls->Find((intptr_t)handle))
        qzSubclassedControls->DeleteNode(node);
}

void qzDeleteSubclassedControlTable()
{
    delete qzSubclassedControls;
    qzSubclassedControls = nullptr;
}

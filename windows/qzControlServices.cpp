#include "windows/qzControlServices.h"

#include "foundation/qzList.h"
#include "windows/qzWindow.h"

qzControlLayerHooks qzControlLayer = {};

long qzLastControlId = 0;

long qzNewControlId() { return ++qzLastControlId; }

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

/*
 * Releasing a graphics object only lowers its count and raises the application's clean-up flag.
 * The native objects go later, when the idle handler has the global font, pen and brush lists
 * walked.
 */
#include "graphics/qzGDIObject.h"

#include "foundation/qzSysUtils.h"
#include "graphics/qzBrush.h"
#include "graphics/qzFont.h"
#include "graphics/qzPen.h"

void (*qzGDICleanupPendingHook)(Bool pending) = nullptr;

void qzGDIObject::DecrementUsage()
{
    --usageCount;
    if (qzGDICleanupPendingHook)
        qzGDICleanupPendingHook(TRUE);
    if (usageCount < 0)
        qzDebugMsg("Object %lld usage count is %d\n", (long long)(intptr_t)this, (int)usageCount);
}

namespace {
void freeUnused(qzList* list)
{
    if (!list)
        return;
    for (qzNode* node = list->First(); node; node = node->Next()) {
        qzGDIObject* object = static_cast<qzGDIObject*>(node->Data());
        // The walk reads Next after this call, so FreeNative must not remove the object's node.
        if (object && !object->IsNativeFree() && object->GetUsageCount() == 0)
            object->FreeNative();
    }
}
}  // namespace

void qzFreeUnusedGDIObjects()
{
    freeUnused(GlobalFontList);
    freeUnused(GlobalPenList);
    freeUnused(GlobalBrushList);
}

Bool qzIsWindowsNT() { return (GetVersion() & 0x80000000u) == 0; }

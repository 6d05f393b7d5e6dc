// Usage-counted graphics objects (fonts, pens, brushes), the style codes they share with
// resource files and scripts, and the idle-time clean-up of their native objects.
//
// A font, pen or brush keeps its attributes in a portable base and makes its native object only
// when a device context first selects it. Device contexts Use() what they select and Release() it
// when they let go; a native object whose usage count is 0 is freed at the next idle time, never
// while a context holds it.
#ifndef MORVA_GRAPHICS_QZGDIOBJECT_H
#define MORVA_GRAPHICS_QZGDIOBJECT_H

#include "foundation/qzList.h"
#include "foundation/qzObject.h"

// Font families.
#define qzDEFAULT 70
#define qzDECORATIVE 71
#define qzROMAN 72
#define qzSCRIPT 73
#define qzSWISS 74
#define qzMODERN 75
#define qzTELETYPE 76
// Font weights and styles (qzNORMAL is also the normal style).
#define qzNORMAL 90
#define qzLIGHT 91
#define qzBOLD 92
#define qzITALIC 93
#define qzSLANT 94
// Pen and brush styles.
#define qzSOLID 100
#define qzDOT 101
#define qzLONG_DASH 102
#define qzSHORT_DASH 103
#define qzDOT_DASH 104
#define qzUSER_DASH 105
#define qzTRANSPARENT 106
#define qzSTIPPLE 110
#define qzBDIAGONAL_HATCH 111
#define qzCROSSDIAG_HATCH 112
#define qzFDIAGONAL_HATCH 113
#define qzCROSS_HATCH 114
#define qzHORIZONTAL_HATCH 115
#define qzVERTICAL_HATCH 116
// Pen joins and caps.
#define qzJOIN_BEVEL 120
#define qzJOIN_MITER 121
#define qzJOIN_ROUND 122
#define qzCAP_ROUND 130
#define qzCAP_PROJECTING 131
#define qzCAP_BUTT 132

// Base of fonts, pens and brushes: the usage count. It has no class record of its own.
class qzGDIObject : public qzObject
{
public:
    qzGDIObject() : usageCount(0) {}
    ~qzGDIObject() override {}

    virtual Bool CreateNative() { return FALSE; }
    virtual Bool FreeNative() { return FALSE; }
    virtual Bool Use()
    {
        IncrementUsage();
        return TRUE;
    }
    virtual Bool Release()
    {
        DecrementUsage();
        return TRUE;
    }
    virtual Bool IsNativeFree() { return FALSE; }
    virtual void* GetNativeHandle() { return nullptr; }

    void IncrementUsage() { ++usageCount; }
    // Flags the application for idle clean-up; a count below 0 is reported as debug output.
    void DecrementUsage();
    int GetUsageCount() const { return usageCount; }

protected:
    int32_t usageCount;
};

// Filled in by the application object at start-up: sets its GDI clean-up flag
// (qzApp::SetGDICleanupPending). Null while there is no application object.
extern void (*qzGDICleanupPendingHook)(Bool pending);

// The idle clean-up: frees the native object of every font, then pen, then brush of the global
// lists that has one and is not in use. The application's idle handler calls it.
void qzFreeUnusedGDIObjects();

// Deletes every member of a list of graphics objects (taking the next node before deleting the
// current member). Members of the global list remove their own nodes as they go; the nodes of any
// other list are removed here.
template <class T>
void qzDeleteGraphicsMembers(qzList* list, qzList* global)
{
    qzNode* node = list->First();
    while (node) {
        T* member = static_cast<T*>(node->Data());
        qzNode* next = node->Next();
        if (list != global)
            list->DeleteNode(node);
        delete member;
        node = next;
    }
}

// TRUE on the Windows NT line (the platform bit of the version word is clear), where geometric
// pens and icon sizes from resources are available.
Bool qzIsWindowsNT();

#endif

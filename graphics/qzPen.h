// Pens and the global pen list from which shared pens are found or made.
#ifndef MORVA_GRAPHICS_QZPEN_H
#define MORVA_GRAPHICS_QZPEN_H

#include "foundation/qzList.h"
#include "graphics/qzColour.h"
#include "graphics/qzGDIObject.h"

class qzBitmap;

// One dash or gap length of a user-dashed pen.
typedef DWORD qzDash;

// Portable part of a pen: its attributes. The stipple bitmap and the dash array are the caller's
// and must outlive the pen.
class qzPenBase : public qzGDIObject
{
public:
    qzPenBase();
    // The arguments of the derived constructors; the base only sets itself up.
    qzPenBase(const qzColour& colour, int width, int style);
    qzPenBase(const char* colourName, int width, int style);
    ~qzPenBase() override;

    virtual Bool SetColour(unsigned char red, unsigned char green, unsigned char blue);
    virtual Bool SetColour(const char* name);
    virtual Bool SetColour(const qzColour& colour);
    virtual Bool SetWidth(int width);
    virtual Bool SetStyle(int style);
    virtual Bool SetStipple(qzBitmap* stipple);
    virtual Bool SetDashes(int count, qzDash* dashes);
    virtual Bool SetJoin(int join);
    virtual Bool SetCap(int cap);
    // The pen's own colour, not a copy.
    virtual qzColour& GetColour();
    virtual int GetWidth();
    virtual int GetStyle();
    virtual int GetJoin();
    virtual int GetCap();
    virtual int GetDashes(qzDash** dashes);
    virtual qzBitmap* GetStipple();

protected:
    int32_t width;
    int32_t style;
    int32_t join;
    int32_t cap;
    qzBitmap* stipple;
    int32_t dashCount;
    qzDash* dashes;
    qzColour colour;
};

class qzPen : public qzPenBase
{
    QZ_DECLARE_DYNAMIC_CLASS(qzPen)
public:
    qzPen();
    // Under Win32s a dashed or dotted pen (qzDOT to qzUSER_DASH) is narrowed to width 1.
    qzPen(const qzColour& colour, int width, int style);
    // Unknown names give black, not set; qzDOT to qzDOT_DASH are narrowed to width 1.
    qzPen(const char* colourName, int width, int style);
    ~qzPen() override;

    Bool CreateNative() override;
    Bool FreeNative() override;
    Bool Use() override;
    Bool Release() override;
    Bool IsNativeFree() override;
    void* GetNativeHandle() override;
    HPEN GetHPEN() const { return native; }

    // Each setter stores the value, then rebuilds the native pen when it could free it (no
    // device context holds it); TRUE when a native pen was rebuilt.
    Bool SetColour(unsigned char red, unsigned char green, unsigned char blue) override;
    Bool SetColour(const char* name) override;
    Bool SetColour(const qzColour& colour) override;
    Bool SetWidth(int width) override;
    Bool SetStyle(int style) override;
    Bool SetStipple(qzBitmap* stipple) override;
    Bool SetDashes(int count, qzDash* dashes) override;
    Bool SetJoin(int join) override;
    Bool SetCap(int cap) override;

private:
    Bool Rebuild();
    HPEN native;
};

class qzPenList : public qzList
{
    QZ_DECLARE_DYNAMIC_CLASS(qzPenList)
public:
    qzPenList();
    // Deletes every pen it still holds.
    ~qzPenList() override;

    void Register(qzPen* pen);
    void Remove(qzPen* pen);
    // The first pen of this width, style and colour, else a new one; null for a null colour or
    // an unknown name.
    qzPen* FindOrCreatePen(const qzColour* colour, int width, int style);
    qzPen* FindOrCreatePen(const char* colourName, int width, int style);

private:
    qzLastNamedColour lastNamed;
};

extern qzPenList* GlobalPenList;

// The native pen style of a library style (shared with brushes for the hatches).
int qzNativePenStyle(int style);
// HS_* of the six hatch styles, or -1 for any other style.
int qzNativeHatch(int style);

#endif

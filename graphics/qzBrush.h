// Brushes and the global brush list from which shared brushes are found or made.
#ifndef MORVA_GRAPHICS_QZBRUSH_H
#define MORVA_GRAPHICS_QZBRUSH_H

#include "foundation/qzList.h"
#include "graphics/qzColour.h"
#include "graphics/qzGDIObject.h"

class qzBitmap;

// Portable part of a brush. The stipple bitmap is the caller's and must outlive the brush.
class qzBrushBase : public qzGDIObject
{
public:
    qzBrushBase();
    // The arguments of the derived constructors; the base only sets itself up.
    qzBrushBase(const qzColour& colour, int style);
    qzBrushBase(const char* colourName, int style);
    ~qzBrushBase() override;

    virtual Bool SetColour(unsigned char red, unsigned char green, unsigned char blue);
    virtual Bool SetColour(const char* name);
    virtual Bool SetColour(const qzColour& colour);
    virtual Bool SetStyle(int style);
    virtual Bool SetStipple(qzBitmap* stipple);
    virtual qzColour& GetColour();
    virtual int GetStyle();
    virtual qzBitmap* GetStipple();

protected:
    int32_t style;
    qzBitmap* stipple;
    qzColour colour;
};

class qzBrush : public qzBrushBase
{
    QZ_DECLARE_DYNAMIC_CLASS(qzBrush)
public:
    qzBrush();
    qzBrush(const qzColour& colour, int style);
    qzBrush(const char* colourName, int style);
    ~qzBrush() override;

    Bool CreateNative() override;
    Bool FreeNative() override;
    Bool Use() override;
    Bool Release() override;
    Bool IsNativeFree() override;
    void* GetNativeHandle() override;
    HBRUSH GetHBRUSH() const { return native; }

    // As for pens: store, then rebuild only when the native brush could be freed.
    Bool SetColour(unsigned char red, unsigned char green, unsigned char blue) override;
    Bool SetColour(const char* name) override;
    Bool SetColour(const qzColour& colour) override;
    Bool SetStyle(int style) override;
    Bool SetStipple(qzBitmap* stipple) override;

private:
    Bool Rebuild();
    HBRUSH native;
};

class qzBrushList : public qzList
{
    QZ_DECLARE_DYNAMIC_CLASS(qzBrushList)
public:
    qzBrushList();
    // Deletes every brush it still holds.
    ~qzBrushList() override;

    void Register(qzBrush* brush);
    void Remove(qzBrush* brush);
    qzBrush* FindOrCreateBrush(const qzColour* colour, int style);
    qzBrush* FindOrCreateBrush(const char* colourName, int style);

private:
    qzLastNamedColour lastNamed;
};

extern qzBrushList* GlobalBrushList;

#endif

// Fonts and the global font list from which shared fonts are found or made.
#ifndef MORVA_GRAPHICS_QZFONT_H
#define MORVA_GRAPHICS_QZFONT_H

#include "foundation/qzList.h"
#include "graphics/qzGDIObject.h"

// Portable part of a font: its attributes.
class qzFontBase : public qzGDIObject
{
public:
    qzFontBase();
    // The arguments of the derived constructor; the base only sets itself up.
    qzFontBase(int pointSize, int family, int style, int weight, Bool underlined, const char* face);
    ~qzFontBase() override;

    virtual const char* GetFamilyString();
    virtual const char* GetFaceName();
    virtual const char* GetStyleString();
    virtual const char* GetWeightString();
    virtual Bool GetUnderlined();

    int GetPointSize() const { return pointSize; }
    int GetFamily() const { return family; }
    int GetStyle() const { return style; }
    int GetWeight() const { return weight; }

protected:
    int32_t pointSize;
    int32_t family;
    int32_t style;
    int32_t weight;
    Bool underlined;
    char* faceName;
};

// The largest point size a native font is made at; a font of a larger size keeps its size but
// draws at this one.
#define qzMAX_NATIVE_POINT_SIZE 1638

class qzFont : public qzFontBase
{
    QZ_DECLARE_DYNAMIC_CLASS(qzFont)
public:
    // Attributes come from a later Create.
    qzFont();
    qzFont(int pointSize, int family, int style, int weight, Bool underlined = FALSE, const char* face = nullptr);
    ~qzFont() override;

    // Stores the attributes (a copy of the face name) and drops no native font; TRUE.
    Bool Create(int pointSize, int family, int style, int weight, Bool underlined, const char* face);

    Bool CreateNative() override;
    Bool FreeNative() override;
    Bool Use() override;
    Bool Release() override;
    Bool IsNativeFree() override;
    void* GetNativeHandle() override;
    HFONT GetHFONT() const { return native; }

private:
    HFONT native;
};

// How many native fonts have been freed so far: a handle seen before stands for the same font for
// as long as this count has not moved, since only a freed handle can be made again for another.
unsigned qzNativeFontsFreed();

class qzFontList : public qzList
{
    QZ_DECLARE_DYNAMIC_CLASS(qzFontList)
public:
    qzFontList();
    // Deletes every font it still holds.
    ~qzFontList() override;

    void Register(qzFont* font);
    void Remove(qzFont* font);
    // The first font with these attributes whose face matches (no face on either side matches
    // any face), else a new one; the list keeps it.
    qzFont* FindOrCreateFont(int pointSize, int family, int style, int weight, Bool underlined = FALSE,
                             const char* face = nullptr);
};

extern qzFontList* GlobalFontList;

#endif

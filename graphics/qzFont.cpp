/*
 * Keeps font attributes and makes the Windows font handle from them on demand. A qzFont adds
 * itself to GlobalFontList, if there is one, when constructed and removes itself when destroyed.
 * Create only stores attributes; CreateNative turns them into an HFONT, and FreeNative deletes
 * that once usageCount is zero. FindOrCreateFont searches the list for a font to share before it
 * makes another.
 */
#include "graphics/qzFont.h"

#include "foundation/qzUtilities.h"

#include <cstdlib>
#include <cstring>

QZ_IMPLEMENT_DYNAMIC_CLASS(qzFont, qzObject)
QZ_IMPLEMENT_DYNAMIC_CLASS(qzFontList, qzList)

qzFontList* GlobalFontList = nullptr;

// ---- qzFontBase ----

qzFontBase::qzFontBase()
    : pointSize(0), family(qzDEFAULT), style(qzNORMAL), weight(qzNORMAL), underlined(FALSE), faceName(nullptr)
{
}

// The arguments are dropped here. Delegating leaves faceName null, so the delete[] in the first
// Create has nothing stale to free.
qzFontBase::qzFontBase(int, int, int, int, Bool, const char*) : qzFontBase() {}

qzFontBase::~qzFontBase() { delete[] faceName; }

const char* qzFontBase::GetFamilyString()
{
    switch (family) {
    case qzDECORATIVE: return "qzDECORATIVE";
    case qzROMAN: return "qzROMAN";
    case qzSCRIPT: return "qzSCRIPT";
    case qzSWISS: return "qzSWISS";
    case qzMODERN: return "qzMODERN";
    case qzTELETYPE: return "qzTELETYPE";
    default: return "qzDEFAULT";
    }
}

const char* qzFontBase::GetFaceName() { return faceName; }

const char* qzFontBase::GetStyleString()
{
    switch (style) {
    case qzITALIC: return "qzITALIC";
    case qzSLANT: return "qzSLANT";
    default: return "qzNORMAL";
    }
}

const char* qzFontBase::GetWeightString()
{
    switch (weight) {
    case qzLIGHT: return "qzLIGHT";
    case qzBOLD: return "qzBOLD";
    default: return "qzNORMAL";
    }
}

Bool qzFontBase::GetUnderlined() { return underlined; }

// ---- qzFont ----

qzFont::qzFont() : native(nullptr)
{
    // The list pointer is null until a list is set up, so a font made before that is simply not
    // registered.
    if (GlobalFontList)
        GlobalFontList->Register(this);
}

qzFont::qzFont(int size, int fam, int sty, int wei, Bool under, const char* face)
    : qzFontBase(size, fam, sty, wei, under, face), native(nullptr)
{
    if (GlobalFontList)
        GlobalFontList->Register(this);
    Create(size, fam, sty, wei, under, face);
}

qzFont::~qzFont()
{
    FreeNative();
    if (GlobalFontList)
        GlobalFontList->Remove(this);
}

Bool qzFont::Create(int size, int fam, int sty, int wei, Bool under, const char* face)
{
    pointSize = size;
    family = fam;
    style = sty;
    weight = wei;
    underlined = under;
    // The copy is taken before the old name is freed, so a caller may pass this font's own
    // GetFaceName().
    char* copy = face ? qzCopyString(face) : nullptr;
    delete[] faceName;
    faceName = copy;
    return TRUE;
}

Bool qzFont::CreateNative()
{
    // An existing handle is kept and the answer is FALSE. Attributes changed by Create therefore
    // show only after FreeNative has succeeded and CreateNative runs again.
    if (native)
        return FALSE;
    BYTE pitchFamily;
    const char* face;
    switch (family) {
    case qzDECORATIVE: pitchFamily = FF_DECORATIVE; face = nullptr; break;
    case qzROMAN: pitchFamily = FF_ROMAN; face = "Times New Roman"; break;
    case qzSCRIPT: pitchFamily = FF_SCRIPT; face = "Script"; break;
    case qzSWISS: pitchFamily = FF_SWISS; face = "Arial"; break;
    case qzMODERN:
    case qzTELETYPE: pitchFamily = FF_MODERN; face = "Courier New"; break;
    default: pitchFamily = FF_SWISS; face = "MS Sans Serif"; break;
    }
    pitchFamily |= DEFAULT_PITCH;
    // GDI has a single italic flag, so slanted and italic fonts come out alike.
    const BOOL italic = style == qzITALIC || style == qzSLANT;
    int nativeWeight = weight == qzNORMAL ? FW_NORMAL : weight == qzLIGHT ? FW_LIGHT : weight == qzBOLD ? FW_BOLD : FW_DONTCARE;
    // A stored face name replaces the family's default, while pitchFamily still guides the font
    // mapper if that face is not installed.
    if (faceName)
        face = faceName;
    // The screen is taken to have 96 pixels per inch whatever it reports. A size beyond the
    // largest a word processor offers (1,638 points, as from a damaged file) is drawn at that:
    // larger letters take the platform minutes to draw, and cover every screen anyway.
    const int points = pointSize < qzMAX_NATIVE_POINT_SIZE ? pointSize : qzMAX_NATIVE_POINT_SIZE;
    // Integer division drops the fraction: 12 points give 16 pixels, 10 points give 13 (960 / 72),
    // and the cap of 1638 gives 2184.
    const int height = points * 96 / 72;
    native = CreateFontA(height, 0, 0, 0, nativeWeight, italic, BYTE(underlined & 0xFF), FALSE, ANSI_CHARSET,
                         OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY, pitchFamily, face);
    return native != nullptr;
}

static unsigned nativeFontsFreed = 0;

unsigned qzNativeFontsFreed() { return nativeFontsFreed; }

Bool qzFont::FreeNative()
{
    // FALSE means nothing was freed: either the font is still in use or it has no handle.
    if (usageCount != 0 || !native)
        return FALSE;
    DeleteObject(native);
    native = nullptr;
    nativeFontsFreed++;
    return TRUE;
}

Bool qzFont::Use() { return qzGDIObject::Use(); }
Bool qzFont::Release() { return qzGDIObject::Release(); }
Bool qzFont::IsNativeFree() { return native == nullptr; }
void* qzFont::GetNativeHandle() { return native; }

// ---- qzFontList ----

qzFontList::qzFontList() {}

qzFontList::~qzFontList() { qzDeleteGraphicsMembers<qzFont>(this, GlobalFontList); }

void qzFontList::Register(qzFont* font) { Append(font); }

void qzFontList::Remove(qzFont* font) { DeleteObject(font); }

qzFont* qzFontList::FindOrCreateFont(int size, int fam, int sty, int wei, Bool under, const char* face)
{
    for (qzNode* node = First(); node; node = node->Next()) {
        qzFont* f = static_cast<qzFont*>(node->Data());
        if (f->GetPointSize() != size || f->GetStyle() != sty || f->GetWeight() != wei || f->GetUnderlined() != under ||
            f->GetFamily() != fam)
            continue;
        const char* have = f->GetFaceName();
        // A missing name on either side is a wildcard, so list order decides: a request without a
        // face can get an "Arial" font if that comes first. Two given names must match exactly,
        // including case.
        if (!have || !face || std::strcmp(have, face) == 0)
            return f;
    }
    // Nothing is appended here because the constructor registers the new font, with GlobalFontList
    // rather than with this list.
    return new qzFont(size, fam, sty, wei, under, face);
}

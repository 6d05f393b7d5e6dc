/*
 * Pens keep portable attributes and turn them into a native pen on demand. A setter stores its
 * value in the base and then calls Rebuild, which replaces the native pen only if there is one and
 * nobody uses it. CreateNative picks a simple or a geometric pen from the style, join, cap and
 * platform. Pens enter the global list when constructed and leave it when destroyed, and the list
 * looks for a pen of the same colour, width and style before making another.
 */
#include "graphics/qzPen.h"

#include "foundation/qzSysUtils.h"
#include "graphics/qzBitmap.h"

#include <new>

QZ_IMPLEMENT_DYNAMIC_CLASS(qzPen, qzObject)
QZ_IMPLEMENT_DYNAMIC_CLASS(qzPenList, qzList)

qzPenList* GlobalPenList = nullptr;

// Hatch and stipple styles come out as solid here, because their pattern comes from the brush that
// CreateNative passes to ExtCreatePen. User dashes need the NT line and become dots elsewhere.
int qzNativePenStyle(int style)
{
    switch (style) {
    case qzDOT: return PS_DOT;
    case qzLONG_DASH:
    case qzSHORT_DASH: return PS_DASH;
    case qzUSER_DASH: return qzIsWindowsNT() ? PS_USERSTYLE : PS_DOT;
    case qzTRANSPARENT: return PS_NULL;
    default: return PS_SOLID;  // qzDOT_DASH too: it draws solid on screen
    }
}

// Callers must test for a result of 0 or more, not for nonzero: HS_HORIZONTAL is 0, and -1 means
// the style is no hatch.
int qzNativeHatch(int style)
{
    switch (style) {
    case qzBDIAGONAL_HATCH: return HS_BDIAGONAL;
    case qzCROSSDIAG_HATCH: return HS_DIAGCROSS;
    case qzFDIAGONAL_HATCH: return HS_FDIAGONAL;
    case qzCROSS_HATCH: return HS_CROSS;
    case qzHORIZONTAL_HATCH: return HS_HORIZONTAL;
    case qzVERTICAL_HATCH: return HS_VERTICAL;
    default: return -1;
    }
}

// ---- qzPenBase ----

qzPenBase::qzPenBase()
    : width(1), style(qzSOLID), join(qzJOIN_ROUND), cap(qzCAP_ROUND), stipple(nullptr), dashCount(0), dashes(nullptr)
{
}

// The arguments are dropped and the defaults kept; the qzPen constructors store colour, width and
// style themselves.
qzPenBase::qzPenBase(const qzColour&, int, int) : qzPenBase() {}
qzPenBase::qzPenBase(const char*, int, int) : qzPenBase() {}
qzPenBase::~qzPenBase() {}

Bool qzPenBase::SetColour(unsigned char r, unsigned char g, unsigned char b)
{
    colour.Set(r, g, b);
    return TRUE;
}
Bool qzPenBase::SetColour(const char* name)
{
    colour.SetByName(name);
    return TRUE;
}
Bool qzPenBase::SetColour(const qzColour& c)
{
    colour = c;
    return TRUE;
}
Bool qzPenBase::SetWidth(int w)
{
    width = w;
    return TRUE;
}
Bool qzPenBase::SetStyle(int s)
{
    style = s;
    return TRUE;
}
Bool qzPenBase::SetStipple(qzBitmap* b)
{
    stipple = b;
    return TRUE;
}
Bool qzPenBase::SetDashes(int count, qzDash* array)
{
    // Only the pointer is kept, so the caller's array must stay valid for as long as CreateNative
    // may read it.
    dashCount = count;
    dashes = array;
    return TRUE;
}
Bool qzPenBase::SetJoin(int j)
{
    join = j;
    return TRUE;
}
Bool qzPenBase::SetCap(int c)
{
    cap = c;
    return TRUE;
}
qzColour& qzPenBase::GetColour() { return colour; }
int qzPenBase::GetWidth() { return width; }
int qzPenBase::GetStyle() { return style; }
int qzPenBase::GetJoin() { return join; }
int qzPenBase::GetCap() { return cap; }
int qzPenBase::GetDashes(qzDash** array)
{
    if (array)
        *array = dashes;
    return dashCount;
}
qzBitmap* qzPenBase::GetStipple() { return stipple; }

// ---- qzPen ----

qzPen::qzPen() : native(nullptr)
{
    if (GlobalPenList)
        GlobalPenList->Register(this);
}

qzPen::qzPen(const qzColour& c, int w, int s) : qzPenBase(c, w, s), native(nullptr)
{
    colour = c;
    width = w;
    style = s;
    if (qzGetOsVersion() == qzWIN32S && s >= qzDOT && s <= qzUSER_DASH)
        width = 1;
    if (GlobalPenList)
        GlobalPenList->Register(this);
}

qzPen::qzPen(const char* name, int w, int s) : qzPenBase(name, w, s), native(nullptr)
{
    colour.SetByName(name);
    width = w;
    style = s;
    // Unlike the constructor above, this narrows the pen on every platform but leaves user dashes
    // alone: width 3 with qzDOT gives 1, with qzUSER_DASH it stays 3.
    if (s >= qzDOT && s <= qzDOT_DASH)
        width = 1;
    if (GlobalPenList)
        GlobalPenList->Register(this);
}

qzPen::~qzPen()
{
    FreeNative();
    if (GlobalPenList)
        GlobalPenList->Remove(this);
}

Bool qzPen::CreateNative()
{
    // An existing native pen is kept as it is, so changed attributes take effect only after
    // FreeNative.
    if (native)
        return FALSE;
    if (style == qzTRANSPARENT) {
        native = static_cast<HPEN>(GetStockObject(NULL_PEN));
        return TRUE;
    }
    const int nativeStyle = qzNativePenStyle(style);
    const COLORREF pixel = COLORREF(colour.GetPixel());
    if ((join == qzJOIN_ROUND && cap == qzCAP_ROUND && style != qzUSER_DASH && style != qzSTIPPLE) || !qzIsWindowsNT()) {
        // Cosmetic pen; systems without geometric pens get this one too.
        native = CreatePen(nativeStyle, width, pixel);
        return TRUE;
    }
    // Round joins and round caps are the zero bits of the GDI style, so they need no flag below.
    DWORD flags = DWORD(nativeStyle) | PS_GEOMETRIC;
    if (join == qzJOIN_BEVEL)
        flags |= PS_JOIN_BEVEL;
    else if (join == qzJOIN_MITER)
        flags |= PS_JOIN_MITER;
    if (cap == qzCAP_PROJECTING)
        flags |= PS_ENDCAP_SQUARE;
    else if (cap == qzCAP_BUTT)
        flags |= PS_ENDCAP_FLAT;
    // A geometric pen takes its colour or pattern from a brush. The meaning of lbHatch depends on
    // lbStyle: a bitmap handle for a pattern, a hatch index for a hatch, unused for solid.
    LOGBRUSH lb;
    lb.lbColor = pixel;
    lb.lbHatch = 0;
    const int hatch = qzNativeHatch(style);
    if (style == qzSTIPPLE) {
        lb.lbStyle = BS_PATTERN;
        lb.lbHatch = ULONG_PTR(stipple ? stipple->GetHBITMAP() : nullptr);
    } else if (hatch >= 0) {
        lb.lbStyle = BS_HATCHED;
        lb.lbHatch = ULONG_PTR(hatch);
    } else {
        lb.lbStyle = BS_SOLID;
    }
    // User dashes are given in pen widths.
    DWORD* scaled = nullptr;
    DWORD count = 0;
    if (style == qzUSER_DASH && dashCount > 0 && dashes) {
        scaled = new (std::nothrow) DWORD[size_t(dashCount)];
        if (scaled) {
            count = DWORD(dashCount);
            // With a width of 4, dashes of 3 and 1 become lengths of 12 and 4.
            for (int i = 0; i < dashCount; ++i)
                scaled[i] = dashes[i] * DWORD(width);
        }
    }
    native = ExtCreatePen(flags, DWORD(width), &lb, count, scaled);
    delete[] scaled;
    return TRUE;
}

Bool qzPen::FreeNative()
{
    // A native pen must not be deleted while a device context has it selected, which the usage
    // count tells.
    if (usageCount != 0 || !native)
        return FALSE;
    DeleteObject(native);  // no effect on the stock null pen
    native = nullptr;
    return TRUE;
}

Bool qzPen::Use() { return qzGDIObject::Use(); }
Bool qzPen::Release() { return qzGDIObject::Release(); }
Bool qzPen::IsNativeFree() { return native == nullptr; }
void* qzPen::GetNativeHandle() { return native; }

// FALSE does not mean that the new value was refused, as the setters have stored it already. If a
// pen with usage count 1 is set to width 5, the old native pen stays until it is freed at count 0,
// and the next CreateNative uses 5.
Bool qzPen::Rebuild() { return FreeNative() ? CreateNative() : FALSE; }

Bool qzPen::SetColour(unsigned char r, unsigned char g, unsigned char b)
{
    qzPenBase::SetColour(r, g, b);
    return Rebuild();
}
Bool qzPen::SetColour(const char* name)
{
    qzPenBase::SetColour(name);
    return Rebuild();
}
Bool qzPen::SetColour(const qzColour& c)
{
    qzPenBase::SetColour(c);
    return Rebuild();
}
Bool qzPen::SetWidth(int w)
{
    qzPenBase::SetWidth(w);
    return Rebuild();
}
Bool qzPen::SetStyle(int s)
{
    qzPenBase::SetStyle(s);
    return Rebuild();
}
Bool qzPen::SetStipple(qzBitmap* b)
{
    qzPenBase::SetStipple(b);
    return Rebuild();
}
Bool qzPen::SetDashes(int count, qzDash* array)
{
    qzPenBase::SetDashes(count, array);
    return Rebuild();
}
Bool qzPen::SetJoin(int j)
{
    qzPenBase::SetJoin(j);
    return Rebuild();
}
Bool qzPen::SetCap(int c)
{
    qzPenBase::SetCap(c);
    return Rebuild();
}

// ---- qzPenList ----

qzPenList::qzPenList() {}
qzPenList::~qzPenList() { qzDeleteGraphicsMembers<qzPen>(this, GlobalPenList); }
void qzPenList::Register(qzPen* pen) { Append(pen); }
void qzPenList::Remove(qzPen* pen)
{
    // The note must go with the pen, or a later search by name could reach a deleted object.
    lastNamed.Forget(pen);
    DeleteObject(pen);
}

// Join, cap, dashes and stipple are not compared, so the pen found may differ from a new one in
// these. It may also be shared with other callers, who would see any change made to it.
qzPen* qzPenList::FindOrCreatePen(const qzColour* c, int w, int s)
{
    if (!c)
        return nullptr;
    for (qzNode* node = First(); node; node = node->Next()) {
        qzPen* pen = static_cast<qzPen*>(node->Data());
        const qzColour& have = pen->GetColour();
        if (pen->GetWidth() == w && pen->GetStyle() == s && have.Red() == c->Red() && have.Green() == c->Green() &&
            have.Blue() == c->Blue())
            return pen;
    }
    // The constructor registers the pen in GlobalPenList, so appending it here would list it
    // twice.
    return new qzPen(*c, w, s);
}

qzPen* qzPenList::FindOrCreatePen(const char* name, int w, int s)
{
    // The noted pen is checked again because its setters may have changed it since it was noted.
    if (qzPen* noted = name ? (qzPen*)lastNamed.Find(name, w, s) : nullptr)
        if (noted->GetWidth() == w && noted->GetStyle() == s && lastNamed.SameColour(noted->GetColour()))
            return noted;
    // A null or unknown name, or a missing colour database, ends in a null result and leaves
    // nothing noted.
    qzColour* c = GlobalColourDatabase && name ? GlobalColourDatabase->FindColour(name) : nullptr;
    qzPen* pen = c ? FindOrCreatePen(c, w, s) : nullptr;
    if (pen)
        lastNamed.Note(name, w, s, *c, pen);
    return pen;
}

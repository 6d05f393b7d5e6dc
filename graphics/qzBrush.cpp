/*
 * Keeps a brush's portable settings (colour, style, stipple) apart from the native brush built
 * from them. The setters store the new value first and then go through Rebuild, which replaces a
 * native brush only if one exists and is not in use. Constructors enter the brush in
 * GlobalBrushList and the destructor takes it out, so the list must exist before a brush that is
 * to be found again. The list's searches by colour or by name hand out shared brushes and make a
 * new one when none matches.
 */
#include "graphics/qzBrush.h"

#include "graphics/qzBitmap.h"
#include "graphics/qzPen.h"

QZ_IMPLEMENT_DYNAMIC_CLASS(qzBrush, qzObject)
QZ_IMPLEMENT_DYNAMIC_CLASS(qzBrushList, qzList)

qzBrushList* GlobalBrushList = nullptr;

// ---- qzBrushBase ----

qzBrushBase::qzBrushBase() : style(qzSOLID), stipple(nullptr) {}
qzBrushBase::qzBrushBase(const qzColour&, int) : qzBrushBase() {}
qzBrushBase::qzBrushBase(const char*, int) : qzBrushBase() {}
qzBrushBase::~qzBrushBase() {}

Bool qzBrushBase::SetColour(unsigned char r, unsigned char g, unsigned char b)
{
    colour.Set(r, g, b);
    return TRUE;
}
Bool qzBrushBase::SetColour(const char* name)
{
    colour.SetByName(name);
    return TRUE;
}
Bool qzBrushBase::SetColour(const qzColour& c)
{
    colour = c;
    return TRUE;
}
Bool qzBrushBase::SetStyle(int s)
{
    style = s;
    return TRUE;
}
Bool qzBrushBase::SetStipple(qzBitmap* b)
{
    stipple = b;
    return TRUE;
}
qzColour& qzBrushBase::GetColour() { return colour; }
int qzBrushBase::GetStyle() { return style; }
qzBitmap* qzBrushBase::GetStipple() { return stipple; }

// ---- qzBrush ----

qzBrush::qzBrush() : native(nullptr)
{
    if (GlobalBrushList)
        GlobalBrushList->Register(this);
}

// The base constructor ignores both arguments and sets defaults, so colour and style have to be
// stored here.
qzBrush::qzBrush(const qzColour& c, int s) : qzBrushBase(c, s), native(nullptr)
{
    colour = c;
    style = s;
    if (GlobalBrushList)
        GlobalBrushList->Register(this);
}

qzBrush::qzBrush(const char* name, int s) : qzBrushBase(name, s), native(nullptr)
{
    colour.SetByName(name);
    style = s;
    if (GlobalBrushList)
        GlobalBrushList->Register(this);
}

qzBrush::~qzBrush()
{
    FreeNative();
    if (GlobalBrushList)
        GlobalBrushList->Remove(this);
}

Bool qzBrush::CreateNative()
{
    // An existing native brush is kept, so new settings reach the screen only after FreeNative has
    // succeeded.
    if (native)
        return FALSE;
    const COLORREF pixel = COLORREF(colour.GetPixel());
    const int hatch = qzNativeHatch(style);
    // The order decides: a stipple style without a usable bitmap falls through to the later cases,
    // and a negative hatch number ends in a solid brush.
    if (style == qzTRANSPARENT)
        native = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    else if (style == qzSTIPPLE && stipple && stipple->GetHBITMAP())
        native = CreatePatternBrush(stipple->GetHBITMAP());
    else if (hatch >= 0)
        native = CreateHatchBrush(hatch, pixel);
    else
        native = CreateSolidBrush(pixel);
    return TRUE;
}

Bool qzBrush::FreeNative()
{
    if (usageCount != 0 || !native)
        return FALSE;
    DeleteObject(native);  // no effect on the stock null brush
    native = nullptr;
    return TRUE;
}

Bool qzBrush::Use() { return qzGDIObject::Use(); }
Bool qzBrush::Release() { return qzGDIObject::Release(); }
Bool qzBrush::IsNativeFree() { return native == nullptr; }
void* qzBrush::GetNativeHandle() { return native; }

// With no native brush yet, this answers FALSE although the setter has stored its value; the next
// CreateNative picks it up.
Bool qzBrush::Rebuild() { return FreeNative() ? CreateNative() : FALSE; }

Bool qzBrush::SetColour(unsigned char r, unsigned char g, unsigned char b)
{
    qzBrushBase::SetColour(r, g, b);
    return Rebuild();
}
Bool qzBrush::SetColour(const char* name)
{
    qzBrushBase::SetColour(name);
    return Rebuild();
}
Bool qzBrush::SetColour(const qzColour& c)
{
    qzBrushBase::SetColour(c);
    return Rebuild();
}
Bool qzBrush::SetStyle(int s)
{
    qzBrushBase::SetStyle(s);
    return Rebuild();
}
Bool qzBrush::SetStipple(qzBitmap* b)
{
    qzBrushBase::SetStipple(b);
    return Rebuild();
}

// ---- qzBrushList ----

qzBrushList::qzBrushList() {}
qzBrushList::~qzBrushList() { qzDeleteGraphicsMembers<qzBrush>(this, GlobalBrushList); }
void qzBrushList::Register(qzBrush* brush) { Append(brush); }
void qzBrushList::Remove(qzBrush* brush)
{
    // The brush is on its way out, so the name note must go too, or a later search by name could
    // return a dangling pointer.
    lastNamed.Forget(brush);
    DeleteObject(brush);
}

qzBrush* qzBrushList::FindOrCreateBrush(const qzColour* c, int s)
{
    if (!c)
        return nullptr;
    for (qzNode* node = First(); node; node = node->Next()) {
        qzBrush* brush = static_cast<qzBrush*>(node->Data());
        const qzColour& have = brush->GetColour();
        // The stipple is not compared, only style and the three colour components.
        if (brush->GetStyle() == s && have.Red() == c->Red() && have.Green() == c->Green() && have.Blue() == c->Blue())
            return brush;
    }
    // The constructor registers the brush in GlobalBrushList; appending it here as well would list
    // it twice.
    return new qzBrush(*c, s);
}

qzBrush* qzBrushList::FindOrCreateBrush(const char* name, int s)
{
    // A shared brush can be recoloured or restyled after it was noted, so the note counts only if
    // the brush still has the noted colour and the wanted style.
    if (qzBrush* noted = name ? (qzBrush*)lastNamed.Find(name, 0, s) : nullptr)
        if (noted->GetStyle() == s && lastNamed.SameColour(noted->GetColour()))
            return noted;
    qzColour* c = GlobalColourDatabase && name ? GlobalColourDatabase->FindColour(name) : nullptr;
    qzBrush* brush = c ? FindOrCreateBrush(c, s) : nullptr;
    if (brush)
        lastNamed.Note(name, 0, s, *c, brush);
    return brush;
}

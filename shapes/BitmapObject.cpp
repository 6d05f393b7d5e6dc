/*
 * Draws a bitmap through a temporary memory context and lets that bitmap dictate the shape's size.
 * SetBitmap ends in SetSize, which swaps any requested size for the bitmap's own. The bitmap is
 * owned or borrowed as the delete flag says, while the file name is always the shape's own copy.
 */
#include "shapes/BitmapObject.h"

#include "foundation/qzProlog.h"
#include "foundation/qzUtilities.h"
#include "graphics/qzBitmap.h"
#include "graphics/qzCanvasDC.h"
#include "graphics/qzDC.h"

QZ_IMPLEMENT_DYNAMIC_CLASS(BitmapObject, RectangleObject)

BitmapObject::BitmapObject() : RectangleObject(100.0f, 50.0f), bitmap(nullptr), deleteBitmap(0), filename(nullptr) {}

BitmapObject::~BitmapObject()
{
    if (deleteBitmap)
        delete bitmap;
    delete[] filename;
}

void BitmapObject::OnDraw()
{
    if (!dc || !bitmap)
        return;
    const float w = (float)bitmap->GetWidth(), h = (float)bitmap->GetHeight();
    qzMemoryDC memory;
    memory.SelectObject(bitmap);
    // The position is the centre, so a 40 by 20 bitmap at (100, 50) is drawn from (80, 40).
    dc->Blit(xpos - w / 2, ypos - h / 2, w, h, &memory, 0, 0, qzCOPY);
    // The bitmap must leave the memory context before either goes.
    memory.SelectObject(nullptr);
}

void BitmapObject::SetSize(float w, float h, Bool)
{
    if (bitmap) {
        w = (float)bitmap->GetWidth();
        h = (float)bitmap->GetHeight();
    }
    SetAttachmentSize(w, h);
    width = w;
    height = h;
    SizeDefaultRegion();
}

void BitmapObject::SetBitmap(qzBitmap* newBitmap)
{
    bitmap = newBitmap;
    if (bitmap)
        SetSize((float)bitmap->GetWidth(), (float)bitmap->GetHeight(), TRUE);
}

void BitmapObject::SetFilename(const char* name)
{
    // Given its own pointer, the code below would free the text before copying it.
    if (name == filename)
        return;
    delete[] filename;
    filename = name ? qzCopyString(name) : nullptr;
}

void BitmapObject::WritePrologAttributes(PrologClauseWriter* clause)
{
    RectangleObject::WritePrologAttributes(clause);
    if (deleteBitmap)
        clause->AddAttributeValue("delete_bitmap", (long)deleteBitmap);
    if (filename)
        clause->AddAttributeValueString("filename", filename);
}

void BitmapObject::ReadPrologAttributes(PrologTerm* clause)
{
    RectangleObject::ReadPrologAttributes(clause);
    clause->GetAttributeValue("delete_bitmap", deleteBitmap);
    clause->GetAttributeValue("filename", filename);
}

void BitmapObject::CopyInto(CanvasObject& copy)
{
    RectangleObject::CopyInto(copy);
    // A target of another class gets the rectangle's part only.
    if (!copy.IsKindOf(QZ_CLASSINFO(BitmapObject)))
        return;
    BitmapObject& other = (BitmapObject&)copy;
    other.bitmap = bitmap;
    // Two owners would delete the bitmap twice. As a borrower, the copy must not be drawn after
    // the bitmap is gone.
    other.deleteBitmap = 0;
    other.SetFilename(filename);
}

CanvasObject* BitmapObject::Clone()
{
    BitmapObject* copy = new BitmapObject;
    CopyInto(*copy);
    return copy;
}

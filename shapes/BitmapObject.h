// The bitmap shape: shows a bitmap centred on its position and takes the bitmap's size as its own.
// Files keep only the name of the bitmap's file; whoever reads the shape loads the file and hands
// the bitmap over (SetBitmap), usually with the delete flag so that the shape owns it.
#ifndef MORVA_SHAPES_BITMAPOBJECT_H
#define MORVA_SHAPES_BITMAPOBJECT_H

#include "shapes/RectangleObject.h"

class qzBitmap;

class BitmapObject : public RectangleObject
{
    QZ_DECLARE_DYNAMIC_CLASS(BitmapObject)
public:
    BitmapObject();
    // Deletes the bitmap only when the delete flag is set.
    ~BitmapObject() override;

    // The bitmap alone: no outline, no shadow.
    void OnDraw() override;
    // While a bitmap is held, the shape keeps the bitmap's size whatever it is given.
    void SetSize(float w, float h, Bool recursive = TRUE) override;
    void WritePrologAttributes(PrologClauseWriter* clause) override;
    // Reads the name and the flag; the bitmap is the caller's to load.
    void ReadPrologAttributes(PrologTerm* clause) override;
    CanvasObject* Clone() override;
    // The copy shows the same bitmap without owning it.
    void CopyInto(CanvasObject& copy) override;

    // Stores the bitmap (a previous one and the delete flag are left alone) and takes its size.
    void SetBitmap(qzBitmap* newBitmap);
    qzBitmap* GetBitmap() const { return bitmap; }
    // A copy of the name; null clears it.
    void SetFilename(const char* name);
    const char* GetFilename() const { return filename; }
    void SetDeleteBitmap(Bool flag) { deleteBitmap = flag; }
    Bool GetDeleteBitmap() const { return deleteBitmap; }

protected:
    qzBitmap* bitmap;
    int deleteBitmap;
    char* filename;
};

#endif

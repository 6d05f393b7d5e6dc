// Metafiles: the device context that records drawing calls into a Windows metafile, the
// metafile it gives when closed, and the rewrite of a metafile file as a placeable metafile.
#ifndef MORVA_GRAPHICS_QZMETAFILE_H
#define MORVA_GRAPHICS_QZMETAFILE_H

#include "graphics/qzDC.h"

class qzMetaFileBase : public qzObject
{
public:
    qzMetaFileBase() {}
    virtual Bool SetClipboard(int /*width*/ = 0, int /*height*/ = 0) { return FALSE; }
};

class qzMetaFile : public qzMetaFileBase
{
    QZ_DECLARE_DYNAMIC_CLASS(qzMetaFile)
public:
    // Loads the metafile stored in the file when a name is given (plain or placeable); a file
    // that is no sound metafile leaves the object without one.
    explicit qzMetaFile(const char* file = nullptr);
    ~qzMetaFile() override;

    // Puts the metafile on the clipboard as a metafile picture, which takes the native metafile.
    Bool SetClipboard(int width = 0, int height = 0) override;
    // Plays the metafile on the context (or on its window's native context); TRUE.
    Bool Play(qzDC* dc);

    HMETAFILE GetHMETAFILE() const { return metafile; }
    // Hands the native metafile over (the clipboard's) or takes one; the previous is not deleted.
    void SetHMETAFILE(HMETAFILE m) { metafile = m; }
    // The native mapping mode that goes with the picture on the clipboard.
    int GetWindowsMappingMode() const { return windowsMappingMode; }
    void SetWindowsMappingMode(int mode) { windowsMappingMode = mode; }

private:
    HMETAFILE metafile;
    int32_t windowsMappingMode;
};

class qzMetaFileDCBase : public qzDC
{
public:
    qzMetaFileDCBase() {}
    // Ends the recording; the metafile made, the caller's, or null.
    virtual qzMetaFile* Close() { return nullptr; }
    void SetMapMode(int) override {}
};

class qzMetaFileDC : public qzMetaFileDCBase
{
    QZ_DECLARE_ABSTRACT_CLASS(qzMetaFileDC)
public:
    // Records in memory; Close writes the file named (replacing it only once written whole) and
    // answers null when that fails.
    explicit qzMetaFileDC(const char* file = nullptr);
    // The same, with the recording's window origin and extent set: an anisotropic picture.
    qzMetaFileDC(const char* file, int xext, int yext, int xorg, int yorg);
    // Finishes and frees a recording that was never closed, so that its file is let go.
    ~qzMetaFileDC() override;

    qzMetaFile* Close() override;
    // Only the scale: the recording keeps the coordinates drawn.
    void SetMapMode(int mode) override;
    // Measured on the screen, since a recording context has no fonts to measure with.
    void GetTextExtent(const char* text, float* width, float* height, float* descent = nullptr,
                       float* externalLeading = nullptr, qzFont* font = nullptr, Bool flag = FALSE) override;

    int GetMetaFileMappingMode() const { return metafileMappingMode; }

private:
    void Init(const char* file);
    int32_t metafileMappingMode;
    char* fileName = nullptr;
};

// Rewrites a metafile file in place as a placeable metafile with the bounding box, the units per
// inch 576 / scale and, when asked, window origin and extent records from the box. The new file
// is complete before it replaces the old one; FALSE (old file untouched) on any failure,
// including a file that is no sound metafile.
Bool qzMakeMetaFilePlaceable(const char* file, int x1, int y1, int x2, int y2, float scale,
                             Bool useOriginAndExtent = TRUE);
Bool qzMakeMetaFilePlaceable(const char* file, float scale);

// Checks a metafile image (plain, or placeable with a sound checksum): header, record lengths,
// the object slots and the counts of points, bytes, scans and bitmap rows that records declare,
// and the closing record. On success *offset and *length give the plain metafile's bytes.
Bool qzCheckMetaFileBytes(const unsigned char* bytes, size_t size, size_t* offset, size_t* length);

#endif

// Metafiles, the metafile device context and placeable metafile files.
#include "graphics/qzMetaFile.h"

#include <string.h>

#include <string>
#include <vector>

#include "foundation/qzUtilities.h"
#include "graphics/qzClipboard.h"
#include "graphics/qzFont.h"
#include "graphics/qzPen.h"
#include "graphics/qzBrush.h"

QZ_IMPLEMENT_DYNAMIC_CLASS(qzMetaFile, qzObject)
QZ_IMPLEMENT_ABSTRACT_CLASS(qzMetaFileDC, qzDC)

namespace {

const uint32_t kPlaceableKey = 0x9AC6CDD7u;
const size_t kPlaceableHeaderSize = 22;
const size_t kMetaHeaderSize = 18;
// Metafiles are read whole; anything larger is refused rather than read.
const unsigned long long kMaxMetaFileSize = 256ull * 1024 * 1024;

inline uint16_t Word(const unsigned char* p)
{
    return (uint16_t)(p[0] | (p[1] << 8));
}

inline uint32_t DWord(const unsigned char* p)
{
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}

inline void PutWord(std::string& out, int value)
{
    out.push_back((char)(value & 0xFF));
    out.push_back((char)((value >> 8) & 0xFF));
}

inline void PutDWord(std::string& out, uint32_t value)
{
    PutWord(out, (int)(value & 0xFFFF));
    PutWord(out, (int)(value >> 16));
}

// Reads a whole file; FALSE when it cannot be opened or read or is too large.
Bool ReadWholeFile(const char* path, std::string* out)
{
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return FALSE;
    LARGE_INTEGER size;
    Bool good = GetFileSizeEx(file, &size) && (unsigned long long)size.QuadPart <= kMaxMetaFileSize;
    if (good) {
        out->resize((size_t)size.QuadPart);
        DWORD got = 0;
        good = out->empty() ||
               (ReadFile(file, &(*out)[0], (DWORD)out->size(), &got, nullptr) && got == out->size());
    }
    CloseHandle(file);
    return good;
}

}  // namespace

Bool qzCheckMetaFileBytes(const unsigned char* bytes, size_t size, size_t* offset, size_t* length)
{
    size_t start = 0;
    if (size >= 4 && DWord(bytes) == kPlaceableKey) {
        if (size < kPlaceableHeaderSize)
            return FALSE;
        uint16_t sum = 0;
        for (size_t i = 0; i < 20; i += 2)
            sum ^= Word(bytes + i);
        if (sum != Word(bytes + 20))
            return FALSE;
        start = kPlaceableHeaderSize;
    }
    const unsigned char* h = bytes + start;
    size_t available = size - start;
    if (available < kMetaHeaderSize)
        return FALSE;
    uint16_t type = Word(h), headerWords = Word(h + 2), version = Word(h + 4);
    unsigned long long totalBytes = 2ull * DWord(h + 6);
    if ((type != 1 && type != 2) || headerWords != 9 || (version != 0x0100 && version != 0x0300))
        return FALSE;
    if (totalBytes < kMetaHeaderSize + 6 || totalBytes > available)
        return FALSE;
    // Every record must lie inside the metafile, and the closing record must be there.
    size_t pos = kMetaHeaderSize;
    for (;;) {
        if (pos + 6 > totalBytes)
            return FALSE;
        unsigned long long recordBytes = 2ull * DWord(h + pos);
        uint16_t function = Word(h + pos + 4);
        if (recordBytes < 6 || recordBytes > totalBytes - pos)
            return FALSE;
        if (function == 0)
            break;
        pos += (size_t)recordBytes;
    }
    *offset = start;
    *length = (size_t)totalBytes;
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// qzMetaFile

qzMetaFile::qzMetaFile(const char* file) : metafile(nullptr), windowsMappingMode(MM_ANISOTROPIC)
{
    if (!file)
        return;
    std::string bytes;
    size_t offset = 0, length = 0;
    if (!ReadWholeFile(file, &bytes) ||
        !qzCheckMetaFileBytes((const unsigned char*)bytes.data(), bytes.size(), &offset, &length))
        return;
    metafile = SetMetaFileBitsEx((UINT)length, (const BYTE*)bytes.data() + offset);
}

qzMetaFile::~qzMetaFile()
{
    if (metafile)
        DeleteMetaFile(metafile);
}

Bool qzMetaFile::SetClipboard(int width, int height)
{
    Bool openedHere = FALSE;
    if (!qzClipboardOpen()) {
        if (!qzOpenClipboard())
            return FALSE;
        openedHere = TRUE;
        if (!qzEmptyClipboard()) {
            qzCloseClipboard();
            return FALSE;
        }
    }
    Bool put = qzSetClipboardData(qzCF_METAFILE, this, width, height) != nullptr;
    if (openedHere)
        qzCloseClipboard();
    return put;
}

Bool qzMetaFile::Play(qzDC* dc)
{
    if (!dc)
        return TRUE;
    HDC native = dc->AcquireHDC();
    if (native && metafile)
        PlayMetaFile(native, metafile);
    dc->ReleaseAcquiredHDC(native);
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// qzMetaFileDC

qzMetaFileDC::qzMetaFileDC(const char* file) : metafileMappingMode(MM_TEXT)
{
    Init(file);
    SetMapMode(MM_TEXT);
}

qzMetaFileDC::qzMetaFileDC(const char* file, int xext, int yext, int xorg, int yorg)
    : metafileMappingMode(MM_ANISOTROPIC)
{
    Init(file);
    if (nativeDC) {
        SetWindowOrgEx(nativeDC, xorg, yorg, nullptr);
        SetWindowExtEx(nativeDC, xext, yext, nullptr);
    }
    SetMapMode(MM_TEXT);
}

void qzMetaFileDC::Init(const char* file)
{
    deviceKind = qzDEVICE_WINDOWS;
    minX = minY = 10000;
    maxX = maxY = -10000;
    if (file && GetFileAttributesA(file) != INVALID_FILE_ATTRIBUTES)
        DeleteFileA(file);
    nativeDC = CreateMetaFileA(file);
    ok = TRUE;
}

qzMetaFileDC::~qzMetaFileDC()
{
    if (nativeDC) {
        SelectOldObjects(nativeDC);
        HMETAFILE unfinished = CloseMetaFile(nativeDC);
        if (unfinished)
            DeleteMetaFile(unfinished);
        nativeDC = nullptr;
    }
}

qzMetaFile* qzMetaFileDC::Close()
{
    if (!nativeDC)
        return nullptr;
    SelectOldObjects(nativeDC);
    HMETAFILE made = CloseMetaFile(nativeDC);
    nativeDC = nullptr;
    if (!made)
        return nullptr;
    qzMetaFile* result = new qzMetaFile;
    result->SetHMETAFILE(made);
    result->SetWindowsMappingMode(metafileMappingMode);
    return result;
}

void qzMetaFileDC::SetMapMode(int mode)
{
    mappingMode = mode;
    // Ten units a millimetre.
    float scale = 1.0f;
    switch (mode) {
    case MM_LOMETRIC:
        scale = 1.0f;
        break;
    case MM_TWIPS:
        scale = 10 * 0.0176388889f;
        break;
    case MM_POINTS:
        scale = 10 * 0.352777778f;
        break;
    case MM_METRIC:
        scale = 10.0f;
        break;
    default:
        break;
    }
    logicalScaleX = logicalScaleY = scale;
    windowExtX = windowExtY = 100;
}

void qzMetaFileDC::GetTextExtent(const char* text, float* width, float* height, float* descent,
                                 float* externalLeading, qzFont* theFont, Bool)
{
    qzFont* f = theFont ? theFont : font;
    HDC screen = GetDC(nullptr);
    HFONT previous = nullptr;
    if (f) {
        f->CreateNative();
        HFONT native = (HFONT)f->GetNativeHandle();
        if (native && screen)
            previous = (HFONT)SelectObject(screen, native);
    }
    SIZE size = {0, 0};
    TEXTMETRICA tm = {};
    if (screen) {
        GetTextExtentPoint32A(screen, text ? text : "", text ? (int)strlen(text) : 0, &size);
        GetTextMetricsA(screen, &tm);
        if (previous)
            SelectObject(screen, previous);
        ReleaseDC(nullptr, screen);
    }
    *width = (float)size.cx;
    *height = (float)size.cy;
    if (descent)
        *descent = (float)tm.tmDescent;
    if (externalLeading)
        *externalLeading = (float)tm.tmExternalLeading;
}

// ---------------------------------------------------------------------------------------------
// Placeable metafiles

namespace {

// The folder part of a path ("." without one).
std::string FolderOf(const char* path)
{
    std::string p(path);
    size_t cut = p.find_last_of("\\/");
    if (cut == std::string::npos)
        return ".";
    if (cut == 0 || (cut == 2 && p[1] == ':'))
        return p.substr(0, cut + 1);
    return p.substr(0, cut);
}

Bool WriteAll(HANDLE file, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD chunk = (DWORD)((bytes.size() - done) > 0x100000 ? 0x100000 : (bytes.size() - done));
        DWORD wrote = 0;
        if (!WriteFile(file, bytes.data() + done, chunk, &wrote, nullptr) || wrote != chunk)
            return FALSE;
        done += chunk;
    }
    return TRUE;
}

}  // namespace

Bool qzMakeMetaFilePlaceable(const char* file, int x1, int y1, int x2, int y2, float scale,
                             Bool useOriginAndExtent)
{
    if (!file || !(scale > 0))
        return FALSE;
    double perInch = 576.0 / scale;
    if (perInch >= 65536.0)
        return FALSE;

    std::string input;
    if (!ReadWholeFile(file, &input))
        return FALSE;
    // Only a plain metafile is rewritten: a placeable one would get a second header.
    const unsigned char* in = (const unsigned char*)input.data();
    size_t offset = 0, length = 0;
    if (!qzCheckMetaFileBytes(in, input.size(), &offset, &length) || offset != 0)
        return FALSE;

    uint32_t inserted = useOriginAndExtent ? 14 : 4;
    uint32_t oldWords = DWord(in + 6);
    if (oldWords > 0xFFFFFFFFu - inserted)
        return FALSE;

    std::string out;
    out.reserve(input.size() + kPlaceableHeaderSize + 2 * inserted);
    PutDWord(out, kPlaceableKey);
    PutWord(out, 0);
    PutWord(out, x1);
    PutWord(out, y1);
    PutWord(out, x2);
    PutWord(out, y2);
    PutWord(out, (int)perInch);
    PutDWord(out, 0);
    uint16_t sum = 0;
    for (size_t i = 0; i < 20; i += 2)
        sum ^= Word((const unsigned char*)out.data() + i);
    PutWord(out, sum);

    out.append(input, 0, 6);
    PutDWord(out, oldWords + inserted);
    out.append(input, 10, kMetaHeaderSize - 10);

    PutDWord(out, 4);
    PutWord(out, 0x0103);
    PutWord(out, MM_ANISOTROPIC);
    if (useOriginAndExtent) {
        PutDWord(out, 5);
        PutWord(out, 0x020B);
        PutWord(out, y1);
        PutWord(out, x1);
        PutDWord(out, 5);
        PutWord(out, 0x020C);
        PutWord(out, y2 - y1);
        PutWord(out, x2 - x1);
    }
    out.append(input, kMetaHeaderSize, std::string::npos);

    // Written beside the file, so that the finished copy replaces it in one step.
    char temporary[MAX_PATH];
    if (!GetTempFileNameA(FolderOf(file).c_str(), "mf", 0, temporary))
        return FALSE;
    HANDLE handle = CreateFileA(temporary, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        DeleteFileA(temporary);
        return FALSE;
    }
    Bool written = WriteAll(handle, out) && FlushFileBuffers(handle);
    written = CloseHandle(handle) && written;
    if (!written || !MoveFileExA(temporary, file, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileA(temporary);
        return FALSE;
    }
    return TRUE;
}

Bool qzMakeMetaFilePlaceable(const char* file, float scale)
{
    return qzMakeMetaFilePlaceable(file, 0, 0, 0, 0, scale, FALSE);
}

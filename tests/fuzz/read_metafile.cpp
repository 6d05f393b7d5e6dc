// Metafiles: the byte check, loading from a file, playing into a memory context, and the rewrite
// as a placeable metafile loaded and played again, as a metafile shape would use them.
#include "fuzz_harness.h"

#include "graphics/qzBitmap.h"
#include "graphics/qzBrush.h"
#include "graphics/qzFont.h"
#include "graphics/qzMetaFile.h"
#include "graphics/qzPen.h"
#include "graphics/qzPoint.h"

#include <fstream>
#include <sstream>

namespace {

// Record function numbers (little-endian) and the placeable key.
const char* const dictionary[] = {"\xD7\xCD\xC6\x9A", "\x01\x00\x09\x00", "\x02\x00\x09\x00", "\x00\x03",
                                  "\x03\x00\x00\x00\x00\x00", "\x24\x03", "\x25\x03", "\x38\x05", "\x21\x05",
                                  "\x32\x0A", "\x2D\x01", "\xF0\x01", "\xFC\x02", "\xFA\x02", "\xFB\x02",
                                  "\x41\x0B", "\x43\x0F", "\x40\x09", "\x0B\x02", "\x0C\x02", "\x1B\x04",
                                  "\x18\x04", nullptr};

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Drawings of every kind of record the library writes: pens, brushes, fonts, text, lines,
// shapes, polygons, arcs, clipping and an anisotropic picture.
void Seeds(std::vector<fuzz::Bytes>& out)
{
    std::string path = fuzz::ScratchPath("metafile-seed.wmf");
    for (int kind = 0; kind < 3; kind++) {
        DeleteFileA(path.c_str());
        qzMetaFileDC* recorder = kind == 2 ? new qzMetaFileDC(path.c_str(), 200, 100, 5, 7)
                                           : new qzMetaFileDC(path.c_str());
        recorder->SetPen(GlobalPenList->FindOrCreatePen("RED", 2, qzSOLID));
        recorder->SetBrush(GlobalBrushList->FindOrCreateBrush("BLUE", kind ? qzCROSS_HATCH : qzSOLID));
        recorder->DrawLine(1, 2, 50, 60);
        recorder->DrawRectangle(5, 5, 40, 30);
        if (kind != 1) {
            recorder->SetFont(GlobalFontList->FindOrCreateFont(10, qzSWISS, qzNORMAL, qzBOLD));
            recorder->DrawText("Morva", 3, 4);
            recorder->DrawEllipse(10, 10, 20, 12);
            recorder->DrawRoundedRectangle(2, 3, 30, 20, 5);
        }
        if (kind != 0) {
            qzPoint points[4] = {qzPoint(1, 1), qzPoint(30, 5), qzPoint(20, 40), qzPoint(4, 25)};
            recorder->DrawPolygon(4, points);
            recorder->DrawLines(4, points);
            recorder->DrawArc(10, 0, 0, 10, 0, 0);
            recorder->SetClippingRegion(0, 0, 20, 20);
            recorder->DrawSpline(4, points);
        }
        delete recorder->Close();
        delete recorder;
        out.push_back(ReadAll(path));
        if (kind == 1 && qzMakeMetaFilePlaceable(path.c_str(), 0, 0, 64, 64, 1.0f))
            out.push_back(ReadAll(path));
    }
    DeleteFileA(path.c_str());
}

void Play(const char* path)
{
    qzMetaFile metafile(path);
    if (metafile.GetHMETAFILE())
        metafile.Play(&fuzz::DrawingContext());
}

void Run(fuzz::Input& input)
{
    size_t offset = 0, length = 0;
    Bool sound = qzCheckMetaFileBytes(input.data, input.size, &offset, &length);
    if (sound && (offset > input.size || length > input.size - offset))
        input.Fail("the check answered bytes %lu + %lu of %lu", (unsigned long)offset, (unsigned long)length,
                   (unsigned long)input.size);
    if (!sound)
        input.Refused();

    const char* path = input.File();
    Play(path);
    // The rewrite works on a copy, as the export does.
    const char* copy = input.OutputFile();
    if (CopyFileA(path, copy, FALSE)) {
        // Only plain metafiles are rewritten; a placeable one would get a second header.
        Bool plain = sound && offset == 0;
        Bool placeable = qzMakeMetaFilePlaceable(copy, 0, 0, 100, 80, 1.5f);
        if (placeable != plain)
            input.Fail("the rewrite %s a file the check %s", placeable ? "took" : "refused",
                       plain ? "took as plain" : "did not take as plain");
        if (placeable) {
            std::string rewritten = ReadAll(copy);
            size_t at = 0, bytes = 0;
            if (!qzCheckMetaFileBytes((const unsigned char*)rewritten.data(), rewritten.size(), &at, &bytes) ||
                at != 22)
                input.Fail("the rewritten placeable metafile does not pass the check");
            Play(copy);
        }
    }
}

const fuzz::Reader reader = {"metafile", ".wmf", 1500, Seeds, nullptr, dictionary, Run, nullptr, nullptr, false};
fuzz::Registration registration(reader);

}  // namespace

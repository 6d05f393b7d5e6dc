// Every picture file the graphics library writes, onto a disk that takes no more bytes: the write
// fails, the old file stays as it was and nothing else is left in its folder.
#include <doctest/doctest.h>

#include "foundation/qzPathUtils.h"
#include "foundation/qzSysUtils.h"
#include "gfx_fixtures.h"
#include "graphics/qzBitmap.h"
#include "graphics/qzMetaFile.h"
#include "ps_fixture.h"
#include "support/test_paths.h"

#include <functional>
#include <string>

namespace {

// The next-file call takes no argument, so the search state is kept between calls and one walk has
// to finish before another starts.
int FilesIn(const std::string& dir)
{
    int files = 0;
    for (char* f = qzFindFirstFile((dir + "\\*").c_str(), qzFILE); f; f = qzFindNextFile())
        ++files;
    return files;
}

// Makes the plain metafile that the placeable case copies. Close returns an object the caller must
// delete; the file on disk stays.
void RecordLine(const std::string& path)
{
    qzMetaFileDC recorder(path.c_str());
    recorder.DrawLine(1, 1, 30, 20);
    delete recorder.Close();
}

}  // namespace

TEST_CASE_FIXTURE(pstest::Fixture, "a picture written onto a full disk fails and leaves the old file whole")
{
    std::string dir = morvatest::ScratchDir("graphics_full_disk");
    std::string target = dir + "\\picture";
    std::string metafile = dir + "\\source.wmf";
    RecordLine(metafile);
    qzBitmap bitmap(gfxtest::Fixture("bmp_24bit.bmp").c_str(), qzBITMAP_TYPE_BMP);
    REQUIRE(bitmap.Ok());
    // One way of writing the target. The function returns true only on success and is run twice,
    // first on the full device and then with room, so it must be repeatable.
    struct Writer {
        const char* name;
        std::function<bool()> write;
    };
    const Writer writers[] = {
        {"bitmap", [&] { return bitmap.SaveFile(target.c_str(), qzBITMAP_TYPE_BMP) != 0; }},
        {"recorded metafile",
         [&] {
             qzMetaFileDC recorder(target.c_str());
             recorder.DrawLine(1, 1, 30, 20);
             qzMetaFile* made = recorder.Close();
             delete made;
             return made != nullptr;
         }},
        {"placeable metafile",
         [&] {
             // The copy replaces "old" before the step that is meant to fail. For this writer the
             // content that has to survive is therefore the source metafile, which is why the loop
             // below expects something else for it.
             CopyFileA(metafile.c_str(), target.c_str(), FALSE);
             return qzMakeMetaFilePlaceable(target.c_str(), 0, 0, 40, 30, 1.0f) != 0;
         }},
        {"PostScript",
         [&] {
             qzPostScriptDC dc(target.c_str(), FALSE);
             if (!dc.StartDoc("full"))
                 return false;
             dc.StartPage();
             dc.DrawLine(10, 10, 20, 20);
             dc.EndPage();
             dc.EndDoc();
             // EndDoc gives no result here, so success is asked for afterwards.
             return dc.LastDocumentOk() != 0;
         }},
    };
    for (const Writer& writer : writers) {
        CAPTURE(writer.name);
        // Emptied for each writer so that the PostScript check below sees only the messages of its
        // own round.
        pstest::Reports().clear();
        std::string old = writer.name == std::string("placeable metafile") ? morvatest::ReadFile(metafile) : "old";
        REQUIRE(morvatest::WriteFile(target, "old"));
        // The device is replaced only around the one write. It must be reset before the second
        // round, which expects the same writer to succeed.
        qzSetReplacementDevice(morvatest::FullDevice());
        bool written = writer.write();
        qzSetReplacementDevice(nullptr);
        CHECK_FALSE(written);
        CHECK(morvatest::ReadFile(target) == old);
        // The two files are source.wmf and picture. A third would be a temporary file left behind
        // by the failed write.
        CHECK(FilesIn(dir) == 2);
        if (writer.name == std::string("PostScript"))
            CHECK(pstest::Reports() == std::vector<std::string>{"Cannot write the PostScript file " + target + "."});
        // With room, the same writer replaces the file.
        REQUIRE(morvatest::WriteFile(target, "old"));
        CHECK(writer.write());
        // "old" is 3 bytes long, so anything longer shows that the content was replaced.
        CHECK(morvatest::ReadFile(target).size() > 3);
        CHECK(FilesIn(dir) == 2);
    }
}

// Media files: the prefix and the buffer body read into a buffer as a saved file is loaded (with
// a nested buffer, special sections, image snips naming a picture beside the file, and snip-data
// lists), the snips measured and drawn, the text taken, the buffer saved and loaded again (from
// the third save on, saving gives the same bytes) and its snips copied through a clipboard block
// and pasted into another buffer, which must get the same text.
// The test buffer comes from the media tests; their test framework is left out of this program.
#define DOCTEST_CONFIG_DISABLE
#include "fuzz_harness.h"

#include "graphics/qzBitmap.h"
#include "graphics/qzStockObjects.h"
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include "textwidgets/media_test_buffer.h"
#pragma GCC diagnostic pop
#include "textwidgets/media/qzMediaLibrary.h"
#include "windows/qzCommonDialogs.h"

#include <stdio.h>
#include <string.h>

using mediatest::TestBuffer;

namespace {

const char* const dictionary[] = {"QZME", "0102", "0101", "\x07qztext", "\x06qztab", "\x08qzmedia",
                                  "\x08qzimage", "\x06qzloc", "\x09Standard", "\x07nested", "\xC0\x7F\xFF\xFF\xFF",
                                  "\xC1\xFF", "\x00\x00\x03\xE9", "\x00\x00\x00\x65", "\x7F\xFF\xFF\xFF",
                                  "\xFF\xFF\xFF\xFF", nullptr};

// The picture an image snip names by a name relative to its file.
const char* const pictureName = "fuzz-picture.bmp";

// Answers to the reader's questions: whether to give up at a suspicious count is taken from the
// input, so that both ways are run.
int messages = 0;
int answer = qzNO;
int CountMessage(const char*, const char*, long style)
{
    messages++;
    return (style & qzYES_NO) ? answer : qzOK;
}

void SetUp()
{
    qzInitializeMediaLibrary();
    qzMediaMessageHook = CountMessage;
    // An 8 x 8 picture beside the inputs.
    qzBitmap picture(8, 8, 0);
    qzMemoryDC dc;
    dc.SelectObject(&picture);
    dc.SetBackground(StockWhiteBrush);
    dc.Clear();
    dc.SetPen(StockBlackPen);
    dc.DrawLine(0, 0, 8, 8);
    dc.SelectObject(nullptr);
    picture.SaveFile(fuzz::ScratchPath(pictureName).c_str(), qzBITMAP_TYPE_BMP);
}

void TearDown()
{
    qzMediaMessageHook = nullptr;
    qzCleanUpMediaLibrary();
}

// The buffer as a file: its bytes, or none when it did not write.
bool Save(TestBuffer& buffer, const char* path, std::string& bytes)
{
    FILE* f = fopen(path, "w+b");
    if (!f)
        return false;
    int written = buffer.WriteStreamFile(f);
    fclose(f);
    if (!written)
        return false;
    f = fopen(path, "rb");
    if (!f)
        return false;
    char block[4096];
    size_t got;
    bytes.clear();
    while ((got = fread(block, 1, sizeof block, f)) > 0)
        bytes.append(block, got);
    fclose(f);
    return true;
}

// Loads the file into the buffer (and its nested one) as a program opens it: 1 loaded, 0 failed,
// -1 no media file.
int Load(TestBuffer& buffer, const char* path)
{
    buffer.SetFile(path);
    FILE* f = fopen(path, "rb");
    if (!f)
        return 0;
    int prefix = qzMediaBuffer::ReadStreamFilePrefix(f);
    int ok = prefix == 1 ? buffer.ReadStreamFile(f) : prefix;
    fclose(f);
    return ok;
}

// Sizes and draws every snip as a line of them, the way a buffer lays them out.
void Draw(TestBuffer& buffer)
{
    qzMemoryDC& dc = fuzz::DrawingContext();
    float x = 0;
    for (qzSnip* s = buffer.first; s; s = s->next) {
        float w = 0, h = 0, descent = 0, space = 0, left = 0, right = 0;
        s->GetExtent(&dc, x, 0, &w, &h, &descent, &space, &left, &right);
        s->Draw(&dc, x, 0, 0, 0, 64, 64, 0, 0, FALSE);
        if (w > 0 && w < 64)
            x += w;
    }
    delete[] buffer.GetPlainText();
}

void Seeds(std::vector<fuzz::Bytes>& out)
{
    std::string path = fuzz::ScratchPath("media-file-seed.med");
    for (int kind = 0; kind < 3; kind++) {
        TestBuffer buffer, inner;
        buffer.SetFile(path.c_str());
        qzStyleList* styles = buffer.GetStyleList();
        qzStyleAdjustment bold;
        bold.SetFaceName("Arial");
        bold.foregroundAddition.Set(10, 20, 30);
        qzStyle* heading = styles->AddNamed("Heading", styles->StyleFor(styles->FindByName("Standard"), bold));
        qzTextSnip* text = mediatest::NewText("Morva media");
        text->style = heading;
        buffer.Append(text);
        buffer.Append(new qzTabSnip);
        buffer.Append(mediatest::NewText("tab\tstop"));
        qzImageSnip* image = new qzImageSnip;
        image->Resize(20, 10);
        if (kind != 1)
            image->LoadFile(pictureName, qzBITMAP_TYPE_BMP, TRUE);
        buffer.Append(image);
        if (kind == 1) {
            buffer.headersOut = {{"one", "x"}, {"two", "yz"}};
            buffer.footersOut = {{"three", ""}};
            buffer.extraData[text] = new qzLocationSnipData(3, 4);
        }
        if (kind == 2) {
            inner.MoveToStyleList(styles);
            inner.Append(mediatest::NewText("inside"));
            buffer.nested = &inner;
        }
        std::string bytes;
        if (Save(buffer, path.c_str(), bytes))
            out.push_back(bytes);
    }
    DeleteFileA(path.c_str());
}

// A buffer with a nested one: the nested body starts from a bare style list, as the outer body
// of a file does.
struct Loaded {
    TestBuffer outer, inner;
    Loaded()
    {
        outer.nested = &inner;
        inner.GetStyleList()->ResetToRoot();
    }
};

void Run(fuzz::Input& input)
{
    answer = input.size % 2 ? qzYES : qzNO;
    Loaded first;
    int loaded = Load(first.outer, input.File());
    Draw(first.outer);
    Draw(first.inner);
    if (loaded != 1) {
        input.Refused();
        return;
    }
    TestBuffer& buffer = first.outer;

    // Saved and loaded again, twice: the first load may fold or drop what the damaged file held
    // (and name a "Standard" it lacked), the second may fold what that left, and from then on
    // saving gives the same bytes. Nothing that loaded is lost on the way.
    std::string bytes[3];
    if (!Save(buffer, input.OutputFile(), bytes[0])) {
        input.Fail("a buffer loaded from a file does not save");
        return;
    }
    for (int round = 1; round < 3; round++) {
        Loaded again;
        messages = 0;
        if (Load(again.outer, input.OutputFile()) != 1 || messages) {
            input.Fail("a buffer saved after loading does not load again (%d messages)", messages);
            return;
        }
        Draw(again.outer);
        if (again.outer.Text() != buffer.Text() || again.outer.Count() != buffer.Count() ||
            again.inner.Text() != first.inner.Text()) {
            input.Fail("a buffer saved and loaded again has %d snips \"%.40s\", %d \"%.40s\" before",
                       again.outer.Count(), again.outer.Text().c_str(), buffer.Count(), buffer.Text().c_str());
            return;
        }
        if (!Save(again.outer, input.OutputFile(), bytes[round])) {
            input.Fail("a buffer loaded from its own saved file does not save");
            return;
        }
    }
    if (bytes[2] != bytes[1])
        input.Fail("saving and loading does not settle: %lu bytes, then %lu, then %lu", (unsigned long)bytes[0].size(),
                   (unsigned long)bytes[1].size(), (unsigned long)bytes[2].size());

    // Copied and pasted: the clipboard block of every snip, read into a fresh buffer.
    qzList snips;
    for (qzSnip* s = buffer.first; s; s = s->next)
        snips.Append(s);
    int length = 0;
    char* block = qzMediaBuffer::WriteClipboardBlock(buffer.GetStyleList(), &snips, nullptr, nullptr, &length);
    if (!block) {
        input.Fail("the snips of a loaded buffer do not copy");
        return;
    }
    TestBuffer pasted;
    qzSnipData* extra = nullptr;
    if (!pasted.ReadClipboardBlock(block, length, &extra) || pasted.Text() != buffer.Text())
        input.Fail("the copied snips paste as \"%.40s\", not \"%.40s\"", pasted.Text().c_str(),
                   buffer.Text().c_str());
    delete extra;
    delete[] block;
}

const fuzz::Reader reader = {"media_file", ".med", 1000, Seeds, nullptr, dictionary, Run, SetUp, TearDown, false};
fuzz::Registration registration(reader);

}  // namespace

// Hypertext files: read with a mapping of every kind of entry, drawn section by section and hit by
// the pointer, queried, searched, edited by inserting text and by a dragged block that is kept and
// let go, and translated. What is written must read back as the same bytes, and a block added and
// cleared again must give the text back.
#include "fuzz_harness.h"

#include "graphics/qzFont.h"
#include "textwidgets/hypertext/qzHyperTextMapping.h"
#include "textwidgets/hypertext/qzHyperTextWindow.h"

#include <string.h>

#include <algorithm>
#include <vector>

namespace {

const char* const dictionary[] = {"\\hy-",  "\\hy-1{", "\\hy-2{5}{", "\\hy-4{6}{", "\\hy-9999{7}{", "}{",
                                  "{",      "}",       "\r\n",       "\n",         "\r",            "\\hyindex{",
                                  "\"",     "\\",      "2147483647", "2147483648", "99999999999",   " 7 other.hyp",
                                  nullptr};

void Seeds(std::vector<fuzz::Bytes>& out)
{
    out.push_back("\\hy-1{1}{Intro} with {a group} and \\hy-2{2}{bold {nested \\hy-3{3}{red}} text}\r\n\r\n"
                  "\\hy-4{4}{hidden} last line\r\n");
    out.push_back("\\hy-3{12}{Intro}\r\n\\hyindex{\r\n\"The title\"\r\n5 7\r\n5 7 other.hyp\r\nnot an entry\r\n}\r\n"
                  "after the index");
    out.push_back("x \\hy-2{7}{one\r\ntwo\r\nthree} y}\r\n\\hy-1{8}{Second section}\r\n\\hy-5{9}{unknown type\r\n"
                  "left open");
    out.push_back("\\hy-1{2147483647}{a} \\hy-1{2147483648}{b} \\hy3{1}{c} \\hy-{1}{d} a\\b \\hy-3{12x{e}\n{a}}\n");
}

// Draws on the harness's memory bitmap.
class PaperWindow : public qzHyperTextWindow
{
public:
    qzCanvasDC* GetDC() override { return &fuzz::DrawingContext(); }
};

qzHyperTextMapping* mapping = nullptr;
PaperWindow* window = nullptr;

void SetUp()
{
    mapping = new qzHyperTextMapping;
    mapping->AddMapping(100, 10, qzSWISS, qzNORMAL, qzNORMAL, "BLACK", "Default", 0, 1);
    mapping->AddMapping(1, 14, qzROMAN, qzNORMAL, qzBOLD, "BLUE", "Section", 1, 1);
    mapping->AddMapping(2, -1, -1, -1, qzBOLD, nullptr, "Bold", -1, -1);
    mapping->AddMapping(3, -1, -1, qzITALIC, -1, "RED", "Red", 0, -1);
    mapping->AddMapping(4, 8, qzMODERN, -1, -1, "NO SUCH COLOUR", "Hidden", 0, 0);
    window = new PaperWindow;
    window->SetMapping(mapping);
}

void TearDown()
{
    delete window;
    delete mapping;
    window = nullptr;
    mapping = nullptr;
}

std::string Written(const qzHyperTextBase& text)
{
    std::string bytes;
    text.WriteBytes(&bytes);
    return bytes;
}

// What is written reads back and writes the same.
void CheckWrittenReadsBack(fuzz::Input& input, const std::string& written, const char* after)
{
    qzHyperTextBase again;
    again.SetMapping(mapping);
    again.ReadBytes(written.data(), written.size(), "f.hyp");
    again.ComputeChunkStyles();
    if (Written(again) != written)
        input.Fail("after %s, the written text reads back otherwise: %.300s", after, written.c_str());
}

// A buffer with guard bytes after the size the callee is given.
struct Guarded {
    explicit Guarded(int n) : size(n), bytes((size_t)n + 16, 'G') {}
    char* data() { return bytes.data(); }
    bool Intact() const
    {
        return std::count(bytes.begin() + size, bytes.end(), 'G') == 16 && memchr(bytes.data(), 0, (size_t)size);
    }
    int size;
    std::vector<char> bytes;
};

void Run(fuzz::Input& input)
{
    PaperWindow& text = *window;
    text.SetEditable(input.size % 2 == 0);
    text.ReadBytes((const char*)input.data, input.size, "f.hyp");
    text.ComputeChunkStyles();
    const std::string once = Written(text);
    CheckWrittenReadsBack(input, once, "reading");
    const int lines = text.GetLineCount();
    if (lines < 1) {
        // Only an index section running to the end of the file takes every line.
        if (input.Copy().find("\\hyindex{") == std::string::npos)
            input.Fail("a text of no lines");
        return;
    }

    // Every section drawn, and the pointer over what was drawn.
    text.DisplayFirstSection();
    for (size_t i = 0; i < 20 && i < text.sections.size(); i++) {
        text.NextSection();
        int ch = 0, line = 0, block = 0;
        for (float y = 0; y < 60; y += 7)
            if (text.FindPosition(12 + y * 3, y, &ch, &line, &block) &&
                (ch < 0 || ch >= text.GetLineLength(line)))
                input.Fail("the pointer hit char %d of line %d, which has %d", ch, line, text.GetLineLength(line));
    }
    text.PreviousSection();

    // The queries stay within their buffers and the text.
    Guarded span(200);
    text.GetSpanText(span.data(), span.size, 0, 0, lines, 0, TRUE);
    for (int id = text.GetFirstBlock(); id != -1; id = text.GetNextBlock()) {
        text.GetBlockText(span.data(), span.size, id);
        if (text.GetBlockType(id) < 0)
            input.Fail("block %d has no type", id);
    }
    if (!span.Intact())
        input.Fail("a query wrote past its buffer");

    // A piece of the middle line is found where it stands, or before.
    const int mid = lines / 2, length = text.GetLineLength(mid);
    if (length > 0) {
        const int ch = length / 2, n = std::min(8, length - ch);
        char piece[16];
        text.GetSpanText(piece, n + 1, mid, ch, mid, ch + n - 1, TRUE);
        int line = 0, at = 0, endLine = -1, endChar = -1;
        if (!text.StringSearch(piece, &line, &at, FALSE) || line > mid || (line == mid && at > ch))
            input.Fail("\"%s\" from line %d char %d found at %d, %d", piece, mid, ch, line, at);
        if (!text.GetOffsetPosition(mid, ch, n, &endLine, &endChar) || endLine != mid || endChar != ch + n - 1)
            input.Fail("the end of %d characters from %d, %d is %d, %d", n, mid, ch, endLine, endChar);
    }

    // A dragged block: kept, it is written; let go, it leaves the text as it was.
    const int startChar = (int)(input.size % 5), endChar = (int)(input.size % 11);
    const int id = text.NewBlockId();
    if (text.AddBlock(startChar, 0, endChar, lines - 1, qzRESERVED_BLOCK_TYPE, id)) {
        text.SelectBlock(id, TRUE);
        text.SaveViewPosition();
        text.ComputeChunkStyles();
        text.RestoreViewPosition();
        CheckWrittenReadsBack(input, Written(text), "adding a block");
        text.SelectBlock(id, FALSE);
        text.ComputeChunkStyles();
        if (Written(text) != once)
            input.Fail("a block added and let go changed the text: %.300s", Written(text).c_str());
    } else if (Written(text) != once) {
        input.Fail("a block refused changed the text");
    }

    // Text inserted with a line end, then the walk that translates.
    int endLine = 0, endAt = 0;
    if (!text.InsertText(mid, length / 2, &endLine, &endAt, "new\nline") || text.GetLineCount() != lines + 1 ||
        endLine != mid + 1 || endAt != 4)
        input.Fail("inserting at %d, %d gave %d lines, the end at %d, %d", mid, length / 2, text.GetLineCount(),
                   endLine, endAt);
    text.ComputeChunkStyles();
    CheckWrittenReadsBack(input, Written(text), "inserting text");
    text.Translate();
    text.Redraw();
}

const fuzz::Reader reader = {"hypertext", ".hyp", 2000, Seeds, nullptr, dictionary, Run, SetUp, TearDown, false};
fuzz::Registration registration(reader);

}  // namespace

// The text buffer's files: the format chosen by the first bytes, plain text with the platform's
// line ends and with the wrapped lines, media stream files of both versions, and the failures: a
// file whose prefix is not known or that breaks off changes nothing, a save that fails leaves the old file whole and
// the buffer's name as it was, an empty buffer saves as a stream that loads back.
#include "media_text_fixture.h"

#include "foundation/qzPathUtils.h"
#include "support/test_paths.h"
#include "textwidgets/media/qzMediaFile.h"
#include "textwidgets/media/qzMediaSnip.h"

#include <map>

using namespace mediatest;

namespace {

struct Loaded {
    int result = -1;
    std::vector<SeenBox> boxes;
};

// Each box is answered with the button of that label.
Loaded Load(qzMediaTextBuffer& b, const char* name, int format, const char* button = "OK")
{
    Loaded l;
    l.boxes = Boxes([&] { l.result = b.LoadFile(name, format); }, button);
    return l;
}
Loaded Load(qzMediaTextBuffer& b, const std::string& path, int format) { return Load(b, path.c_str(), format); }

Loaded Save(qzMediaTextBuffer& b, const char* name, int format, const char* button = "OK")
{
    Loaded l;
    l.boxes = Boxes([&] { l.result = b.SaveFile(name, format); }, button);
    return l;
}
Loaded Save(qzMediaTextBuffer& b, const std::string& path, int format) { return Save(b, path.c_str(), format); }

std::vector<std::string> Texts(const std::vector<SeenBox>& boxes)
{
    std::vector<std::string> texts;
    for (const SeenBox& box : boxes)
        texts.push_back(box.caption + ": " + box.text);
    return texts;
}

std::string Name(qzMediaBuffer& b)
{
    const char* name = b.GetFilename();
    return name ? name : "";
}

// The names of the files in a folder.
std::vector<std::string> FilesIn(const std::string& dir)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA((dir + "\\*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.push_back(found.cFileName);
    } while (FindNextFileA(h, &found));
    FindClose(h);
    std::sort(names.begin(), names.end());
    return names;
}

// A stream file by hand: the class lists, no special headers, a style list of the root alone, one
// class header of no bytes, the text snip "ab" in the root style, no footers. Its one fixed
// integer that is not 0 shows the version's byte order.
std::string HandMadeStream(const char* version)
{
    std::string header = Written([](qzMediaWriter& w) {
        WriteStreamHeader(w);
        EndStreamWrite();
    });
    std::string zero(4, '\0'), one = FromHex(version[1] == '1' ? "01 00 00 00" : "00 00 00 01");
    return std::string("QZME01") + version + header + zero + FromHex("01 01") + one + FromHex("00") + zero +
           FromHex("01 00 00 03 09 02 61 62 00") + zero;
}

// Numbered lines, every so many with a tab before its line end, typed into the buffer and saved
// as a stream file; answers the text.
std::string TypedAndSaved(TextBuffer& typed, const std::string& path, int lines, int tabEvery)
{
    std::string text;
    for (int i = 0; i < lines; i++)
        text += "line " + std::to_string(i) + (i % tabEvery ? "\n" : "\t\n");
    typed.InsertText(text.c_str());
    REQUIRE(Save(typed, path, qzMEDIA_FORMAT_STREAM).result == 1);
    return text;
}

// A buffer whose special headers fail after writing some bytes: a failing write.
struct FailingBuffer : TextBuffer {
    int WriteHeaders(qzMediaWriter& writer) override
    {
        long at = 0;
        BeginSpecialSection(writer, "broken", &at);
        writer.WriteString("half of it");
        return 0;
    }
};

}  // namespace

TEST_CASE("format 0 reads a stream only after a leading \"QZME\"; any other file, short ones too, as text")
{
    MediaRun run;
    std::string dir = morvatest::ScratchDir("media_text_file_choose");
    TextBuffer source;
    source.InsertText("styled\tstream\nfile");
    REQUIRE(Save(source, dir + "\\stream.med", qzMEDIA_FORMAT_STREAM).result == 1);
    struct Row {
        const char* name;
        std::string bytes;
        int format;
        const char* text;
    } rows[] = {
        {"empty", "", qzMEDIA_FORMAT_TEXT, ""},
        {"short", "QZM", qzMEDIA_FORMAT_TEXT, "QZM"},
        {"near miss", "QZMe0102", qzMEDIA_FORMAT_TEXT, "QZMe0102"},
        {"text", "one\ttwo", qzMEDIA_FORMAT_TEXT, "one\ttwo"},
        {"stream", morvatest::ReadFile(dir + "\\stream.med"), qzMEDIA_FORMAT_STREAM, "styled\tstream\nfile"},
    };
    for (const Row& r : rows) {
        CAPTURE(r.name);
        std::string path = dir + "\\" + r.name;
        REQUIRE(morvatest::WriteFile(path, r.bytes));
        TextBuffer b;
        b.InsertText("before");
        b.SetSaveFormat(qzMEDIA_FORMAT_TEXT_WRAPPED);
        Loaded l = Load(b, path, 0);
        CHECK(l.result == 1);
        CHECK(Texts(l.boxes).empty());
        CHECK(Text(b) == r.text);
        CHECK(b.GetSaveFormat() == r.format);
        CHECK(Name(b) == path);
        CHECK_FALSE(b.IsModified());
        CHECK(b.CountUndoRecords() == 0);
        CHECK(b.SelectionStart() == 0);
        CHECK(ModelFault(b) == "");
    }
}

TEST_CASE("format 1 on a text file says so and reads it as text; format 4 is the buffer's")
{
    MediaRun run;
    std::string dir = morvatest::ScratchDir("media_text_file_not_stream");
    std::string path = dir + "\\notes.txt";
    REQUIRE(morvatest::WriteFile(path, "plain words"));
    TextBuffer b;
    Loaded l = Load(b, path, qzMEDIA_FORMAT_STREAM);
    CHECK(l.result == 1);
    CHECK(Texts(l.boxes) == std::vector<std::string>{"Error: This is not a Tovren file."});
    CHECK(Text(b) == "plain words");
    CHECK(b.GetSaveFormat() == qzMEDIA_FORMAT_TEXT);
    // The buffer's format is now text: a stream file read that way is its bytes.
    TextBuffer source;
    source.InsertText("x");
    REQUIRE(Save(source, dir + "\\x.med", qzMEDIA_FORMAT_STREAM).result == 1);
    l = Load(b, dir + "\\x.med", qzMEDIA_FORMAT_BUFFER);
    CHECK(l.result == 1);
    CHECK(Text(b).substr(0, 8) == "QZME0102");
    CHECK(ModelFault(b) == "");
}

TEST_CASE("a wrapped paragraph: format 3 writes the lines as shown, format 2 the paragraph; both read back as written")
{
    MediaRun run;
    std::string dir = morvatest::ScratchDir("media_text_file_wrapped");
    TextHost host;
    TextBuffer b;
    b.SetHost(&host);
    b.InsertText("aa bb cc\ndd", 0);
    b.SetWrapWidth(1.5);
    REQUIRE(Save(b, dir + "\\three.txt", qzMEDIA_FORMAT_TEXT_WRAPPED).result == 1);
    REQUIRE(Save(b, dir + "\\two.txt", qzMEDIA_FORMAT_TEXT).result == 1);
    CHECK(morvatest::ReadFile(dir + "\\three.txt") == "aa \r\nbb \r\ncc\r\ndd");
    CHECK(morvatest::ReadFile(dir + "\\two.txt") == "aa bb cc\r\ndd");
    CHECK(b.GetSaveFormat() == qzMEDIA_FORMAT_TEXT);
    CHECK(Name(b) == dir + "\\two.txt");
    b.SetHost(nullptr);

    TextBuffer r;
    REQUIRE(Load(r, dir + "\\three.txt", qzMEDIA_FORMAT_TEXT).result == 1);
    CHECK(Text(r) == "aa \nbb \ncc\ndd");
    CHECK(r.CountLines() == 4);
    REQUIRE(Load(r, dir + "\\two.txt", qzMEDIA_FORMAT_TEXT_WRAPPED).result == 1);
    CHECK(Text(r) == "aa bb cc\ndd");
    CHECK(r.GetSaveFormat() == qzMEDIA_FORMAT_TEXT_WRAPPED);
    CHECK(ModelFault(r) == "");
}

TEST_CASE("CR LF text gives one newline a line, also where a line end falls on a block's edge")
{
    MediaRun run;
    std::string dir = morvatest::ScratchDir("media_text_file_crlf");
    // The file is read 1000 bytes at a time: this line end straddles the first two.
    std::string longLine(999, 'a');
    std::string bytes = "one\r\ntwo\r\n\r\n" + longLine + "\r\nlast\r\n";
    REQUIRE(morvatest::WriteFile(dir + "\\crlf.txt", bytes));
    TextBuffer b;
    REQUIRE(Load(b, dir + "\\crlf.txt", 0).result == 1);
    CHECK(Text(b) == "one\ntwo\n\n" + longLine + "\nlast\n");
    CHECK(b.CountLines() == 5);
    CHECK(b.HasExtraLine());
    // Saved again as text, the file is what it was.
    REQUIRE(Save(b, dir + "\\again.txt", 0).result == 1);
    CHECK(morvatest::ReadFile(dir + "\\again.txt") == bytes);
    CHECK(ModelFault(b) == "");
}

TEST_CASE("stream versions: \"01\" and \"02\" load; \"03\" says so and changes nothing")
{
    MediaRun run;
    std::string dir = morvatest::ScratchDir("media_text_file_versions");
    for (const char* version : {"02", "01"}) {
        CAPTURE(version);
        std::string path = dir + "\\v" + version + ".med";
        REQUIRE(morvatest::WriteFile(path, HandMadeStream(version)));
        TextBuffer b;
        Loaded l = Load(b, path, 0);
        CHECK(l.result == 1);
        CHECK(Texts(l.boxes).empty());
        CHECK(Text(b) == "ab");
        CHECK(b.GetStyleList()->FindByName("Standard") != nullptr);
        CHECK(ModelFault(b) == "");
    }
    strcpy(qzMediaFileVersion, "02");

    // A buffer with a file of its own and a change not yet saved.
    TextBuffer b;
    b.InsertText("kept");
    std::string own = dir + "\\own.med";
    REQUIRE(Save(b, own, qzMEDIA_FORMAT_STREAM).result == 1);
    b.InsertText("!");
    REQUIRE(b.IsModified());
    std::string bad = dir + "\\v03.med";
    REQUIRE(morvatest::WriteFile(bad, std::string("QZME0103") + HandMadeStream("02").substr(8)));
    for (int format : {0, 1}) {
        CAPTURE(format);
        Loaded l = Load(b, bad, format);
        CHECK(l.result == 0);
        CHECK(Texts(l.boxes) == std::vector<std::string>{"Error: Unknown version number.",
                                                         "Error: There was an error loading the file."});
        CHECK(Text(b) == "kept!");
        CHECK(Name(b) == own);
        CHECK(b.IsModified());
        CHECK(b.GetSaveFormat() == qzMEDIA_FORMAT_STREAM);
    }
    // Undo still knows the change.
    CHECK(b.CountUndoRecords() > 0);
    // The next save goes to the buffer's own file; the unreadable one is not touched.
    std::string badBytes = morvatest::ReadFile(bad);
    REQUIRE(Save(b, nullptr, 0).result == 1);
    CHECK(morvatest::ReadFile(bad) == badBytes);
    TextBuffer c;
    REQUIRE(Load(c, own, 0).result == 1);
    CHECK(Text(c) == "kept!");
}

TEST_CASE("a stream that breaks off after its prefix: the buffer keeps its text, name, format and flag; a save writes them")
{
    MediaRun run;
    std::string dir = morvatest::ScratchDir("media_text_file_cut");
    TextBuffer source;
    source.InsertText("first line\nsecond line\nthird line");
    REQUIRE(Save(source, dir + "\\whole.med", 1).result == 1);
    std::string whole = morvatest::ReadFile(dir + "\\whole.med");
    std::string cut = dir + "\\cut.med";
    REQUIRE(morvatest::WriteFile(cut, whole.substr(0, whole.size() - 20)));

    TextBuffer b;
    b.InsertText("mine");
    std::string own = dir + "\\own.txt";
    REQUIRE(Save(b, own, qzMEDIA_FORMAT_TEXT).result == 1);
    Loaded l = Load(b, cut, 0);
    CHECK(l.result == 0);
    REQUIRE_FALSE(l.boxes.empty());
    CHECK(Texts(l.boxes).back() == "Error: There was an error loading the file.");
    CHECK(Name(b) == own);
    CHECK(b.GetSaveFormat() == qzMEDIA_FORMAT_TEXT);
    CHECK_FALSE(b.IsModified());
    CHECK(Text(b) == "mine");
    CHECK(ModelFault(b) == "");
    // A save without a name goes to the buffer's own file; the cut file stays as it was.
    REQUIRE(Save(b, nullptr, 0).result == 1);
    CHECK(morvatest::ReadFile(cut) == whole.substr(0, whole.size() - 20));
    CHECK(morvatest::ReadFile(own) == "mine");
}

TEST_CASE("loads one after another into blocks kept from the last: each file whole, a cut one leaves the text before")
{
    MediaRun run;
    std::string dir = morvatest::ScratchDir("media_text_file_kept");
    // Files larger and smaller than the blocks the loads before them kept, two buffers taking
    // turns, and a cut file after a large one (what the buffer held is kept in a block of the last
    // load, and read back from it).
    auto lines = [](int n, const char* word) {
        std::string text;
        for (int i = 0; i < n; i++)
            text += std::string(word) + " " + std::to_string(i) + "\n";
        return text;
    };
    std::string large = lines(3000, "large"), small = lines(3, "small"), middle = lines(700, "middle");
    std::map<std::string, std::string> files = {{"large", large}, {"small", small}, {"middle", middle}};
    for (auto& [name, text] : files) {
        TextBuffer made;
        made.InsertText(text.c_str());
        REQUIRE(Save(made, dir + "\\" + name + ".med", qzMEDIA_FORMAT_STREAM).result == 1);
    }
    std::string whole = morvatest::ReadFile(dir + "\\middle.med");
    REQUIRE(morvatest::WriteFile(dir + "\\cut.med", whole.substr(0, whole.size() / 2)));
    TextBuffer one, two;
    struct Step {
        TextBuffer* buffer;
        const char* file;
        int result;
        std::string text;
    } steps[] = {
        {&one, "large", 1, large}, {&two, "small", 1, small},  {&one, "small", 1, small},
        {&two, "large", 1, large}, {&two, "cut", 0, large},    {&one, "middle", 1, middle},
        {&one, "cut", 0, middle},  {&two, "middle", 1, middle}, {&one, "large", 1, large},
    };
    int i = 0;
    for (const Step& step : steps) {
        CAPTURE(i++);
        CAPTURE(step.file);
        CHECK(Load(*step.buffer, dir + "\\" + step.file + ".med", 0).result == step.result);
        CHECK(Text(*step.buffer) == step.text);
        CHECK(ModelFault(*step.buffer) == "");
    }
}

// A load erases what the buffer held in one step and appends the file's snips at its end: the
// lines, their starts and every position's line come out as the same text typed into an empty
// buffer, and what is loaded erases and edits from its start as typed text does.
TEST_CASE("a stream loaded over other text has the lines and positions of the same text typed into an empty buffer")
{
    MediaRun run;
    std::string dir = morvatest::ScratchDir("media_text_file_over");
    std::string old;
    for (int i = 0; i < 200; i++)
        old += "old line " + std::to_string(i) + (i % 7 ? "\n" : "\t\n");
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"one line without a line end", "one"},
        {"one line with its end", "one\n"},
        {"only line ends", "\n\n\n"},
        {"a line of 5,000 characters", std::string(5000, 'x') + "\nshort"},
        {"tabs at the ends of lines", "\ta\tb\t\n\tc\n\t"},
    };
    int i = 0;
    for (const Case& c : cases) {
        CAPTURE(c.what);
        std::string path = dir + "\\case" + std::to_string(i++) + ".med";
        TextBuffer typed;
        typed.InsertText(c.text.c_str());
        REQUIRE(Save(typed, path, qzMEDIA_FORMAT_STREAM).result == 1);
        TextBuffer loaded;
        loaded.InsertText(old.c_str());
        CHECK(Load(loaded, path, 0).result == 1);
        CHECK(Text(loaded) == c.text);
        CHECK(ModelFault(loaded) == "");
        REQUIRE(loaded.CountLines() == typed.CountLines());
        for (int line = 0; line < typed.CountLines(); line++)
            CHECK(loaded.LineStart(line) == typed.LineStart(line));
        for (int p = 0; p <= typed.GetLength(); p++)
            if (loaded.LineOfPosition(p) != typed.LineOfPosition(p)) {
                CAPTURE(p);
                CHECK(loaded.LineOfPosition(p) == typed.LineOfPosition(p));
                break;
            }
        int cut = typed.GetLength() < 2 ? typed.GetLength() : 2;
        if (cut > 0) {
            loaded.Delete(0, cut);
            typed.Delete(0, cut);
            CHECK(Text(loaded) == Text(typed));
            CHECK(ModelFault(loaded) == "");
        }
        loaded.EraseAll();
        CHECK(loaded.GetLength() == 0);
        CHECK(ModelFault(loaded) == "");
    }
}

namespace {

// Asks for lines in the middle of a load, as a hook of a derived buffer may: the line of the end
// after every few snips read, and where a line starts.
struct AskingBuffer : TextBuffer {
    int inserts = 0, every = 5;
    std::vector<int> endLines, starts;
    int Inserted(int start, int n) override
    {
        if (++inserts % every == 0) {
            endLines.push_back(LineOfPosition(start + n));
            starts.push_back(LineStart(endLines.back() / 2));
        }
        return TextBuffer::Inserted(start, n);
    }
};

}  // namespace

// The lines a load reads at the end join the line tree when it ends, or as soon as anything asks
// for a line before that: the answers in between and the lines after are those of the text.
TEST_CASE("a hook asking for lines in the middle of a load is answered from the text read so far")
{
    MediaRun run;
    std::string dir = morvatest::ScratchDir("media_text_file_asking");
    std::string path = dir + "\\asked.med";
    TextBuffer typed;
    std::string text = TypedAndSaved(typed, path, 300, 9);
    for (int format : {qzMEDIA_FORMAT_STREAM, qzMEDIA_FORMAT_TEXT}) {
        CAPTURE(format);
        AskingBuffer loaded;
        loaded.InsertText("what was there\n\n");
        if (format == qzMEDIA_FORMAT_TEXT) {
            std::string plain = dir + "\\asked.txt";
            REQUIRE(morvatest::WriteFile(plain, text));
            path = plain;
        }
        // A text file goes in by blocks of a thousand characters: each is asked after.
        loaded.inserts = 0;
        loaded.every = format == qzMEDIA_FORMAT_TEXT ? 1 : 5;
        loaded.endLines.clear();
        loaded.starts.clear();
        CHECK(Load(loaded, path, format).result == 1);
        CHECK(Text(loaded) == text);
        CHECK(ModelFault(loaded) == "");
        REQUIRE(loaded.CountLines() == typed.CountLines());
        for (int line = 0; line < typed.CountLines(); line++)
            CHECK(loaded.LineStart(line) == typed.LineStart(line));
        REQUIRE(loaded.endLines.size() >= (format == qzMEDIA_FORMAT_TEXT ? 3u : 10u));
        // What each answer was: the hook saw the text up to its insert, lines as typed.
        size_t wrong = 0;
        for (size_t i = 0; i < loaded.endLines.size(); ++i)
            if (loaded.starts[i] != typed.LineStart(loaded.endLines[i] / 2))
                wrong++;
        CHECK(wrong == 0);
        CHECK(std::is_sorted(loaded.endLines.begin(), loaded.endLines.end()));
        CHECK(loaded.endLines.back() >= typed.CountLines() - 2);
    }
}

namespace {

// Logs every insertion the hooks are told of once armed, and refuses the one asked for.
struct HookedBuffer : TextBuffer {
    bool armed = false;
    int asked = 0, refuse = -1;
    std::vector<std::pair<int, int>> inserted;
    Bool MayInsert(int start, int n) override
    {
        if (armed && ++asked == refuse)
            return FALSE;
        return TextBuffer::MayInsert(start, n);
    }
    int Inserted(int start, int n) override
    {
        if (armed)
            inserted.push_back({start, n});
        return TextBuffer::Inserted(start, n);
    }
};

// Each snip's text and the point size of its style: "ab:12|\n:12|cd:30".
std::string StyledSnips(qzMediaTextBuffer& b)
{
    std::string out;
    for (qzSnip* s = b.FirstSnip(); s; s = s->GetNext())
        out += (s == b.FirstSnip() ? "" : "|") + SnipText(s) + ":" + std::to_string(s->style->PointSize());
    return out;
}

}  // namespace

// A load tells the hooks of each snip it appends, as any insertion does; a snip refused there
// fails the load, which puts back the text, its styles and the selection the buffer had.
TEST_CASE("a load's hooks hear of every snip at its place; one refused puts back the text, styles and selection")
{
    MediaRun run;
    std::string dir = morvatest::ScratchDir("media_text_file_hooks");
    std::string path = dir + "\\hooked.med";
    TextBuffer typed;
    std::string text = TypedAndSaved(typed, path, 40, 4);

    for (int refuse : {-1, 1, 2, 37}) {
        CAPTURE(refuse);
        HookedBuffer b;
        b.InsertText("plain BIG plain\nsecond");
        qzStyleAdjustment big(qzStyleAdjustment::DeltaSetSize, 30);
        b.ApplyStyle(&big, 6, 9);
        b.SetSelection(7, 12);
        std::string before = StyledSnips(b);
        Bool wasModified = b.IsModified();
        b.armed = true;
        b.refuse = refuse;
        Loaded l = Load(b, path, 0);
        b.armed = false;
        CHECK(ModelFault(b) == "");
        // Each snip's place follows the one before, from the start.
        int expected = refuse < 0 ? typed.CountSnips() : refuse - 1;
        CHECK((int)b.inserted.size() >= expected);
        int at = 0;
        for (int i = 0; i < expected && i < (int)b.inserted.size(); i++) {
            CHECK(b.inserted[i].first == at);
            at += b.inserted[i].second;
        }
        int start = -1, end = -1;
        b.GetSelection(&start, &end);
        if (refuse < 0) {
            CHECK(l.result == 1);
            CHECK(at == (int)text.size());
            CHECK(Text(b) == text);
            CHECK(start == 0);
            CHECK(end == 0);
        } else {
            CHECK(l.result == 0);
            CHECK(StyledSnips(b) == before);
            CHECK(start == 7);
            CHECK(end == 12);
            CHECK(b.IsModified() == wasModified);
        }
    }
}

namespace {

// Freed blocks filled with a pattern while it lives: an object read after its deletion finds nonsense.
struct PoisonedBlocks {
    PoisonedBlocks() { qzPoisonFreedBlocks(true); }
    ~PoisonedBlocks() { qzPoisonFreedBlocks(false); }
};

// A buffer whose stream carries a word in a header and one in a footer, each taken in as read.
struct TaggedBuffer : TextBuffer {
    std::string head, foot;
    static int WriteTag(TaggedBuffer& b, qzMediaWriter& writer, const char* name, const std::string& tag)
    {
        long at = 0;
        b.BeginSpecialSection(writer, name, &at);
        writer.WriteString(tag.c_str());
        b.EndSpecialSection(writer, at);
        return 1;
    }
    static int ReadTag(qzMediaReader& reader, std::string& tag)
    {
        char data[64];
        reader.ReadString(data, sizeof data);
        tag = data;
        return reader.IsOk();
    }
    int WriteHeaders(qzMediaWriter& writer) override { return WriteTag(*this, writer, "head", head); }
    int WriteFooters(qzMediaWriter& writer) override { return WriteTag(*this, writer, "foot", foot); }
    int ReadHeader(qzMediaReader& reader, const char* name) override
    {
        return strcmp(name, "head") == 0 ? ReadTag(reader, head) : TextBuffer::ReadHeader(reader, name);
    }
    int ReadFooter(qzMediaReader& reader, const char* name) override
    {
        return strcmp(name, "foot") == 0 ? ReadTag(reader, foot) : TextBuffer::ReadFooter(reader, name);
    }
};

}  // namespace

// A file that breaks off anywhere (in its header, its snips or its footer, after the read changed
// what the sections hold) puts back the sections with the snips in their styles and the
// selection, whether the buffer's style list is its own (which the read starts afresh) or shared
// with another buffer, which keeps its styles; freed blocks are poisoned, so that a snip or style
// used after the load let it go shows.
TEST_CASE("a file cut in its header, styles, snips or footer puts back both sections with the text, its style list shared or not")
{
    MediaRun run;
    PoisonedBlocks poisoned;
    std::string dir = morvatest::ScratchDir("media_text_file_sections");
    TaggedBuffer source;
    source.head = "new head";
    source.foot = "new foot";
    source.InsertText("loaded one\nloaded two\nloaded three");
    qzStyleAdjustment small(qzStyleAdjustment::DeltaSetSize, 9);
    source.ApplyStyle(&small, 7, 14);
    std::string path = dir + "\\tagged.med", cut = dir + "\\cut.med", again = dir + "\\again.med";
    REQUIRE(Save(source, path, qzMEDIA_FORMAT_STREAM).result == 1);
    std::string file = morvatest::ReadFile(path);
    std::string loaded = StyledSnips(source);

    // A cut in each part of the file (each failed load answers a box: not every byte), and none.
    auto after = [&](const char* bytes, size_t more) { return file.find(bytes) + more; };
    struct Cut {
        const char* part;
        size_t at;
    } cuts[] = {
        {"header", after("new head", 3)},     {"styles", after("Standard", 12)},  {"first snip", after("loaded ", 3)},
        {"middle snip", after("ded t", 2)},   {"last snip", after("three", 2)},   {"footer", after("new foot", 3)},
        {"last byte", file.size() - 1},       {"none", file.size()},
    };
    for (bool shared : {false, true}) {
        CAPTURE(shared);
        TaggedBuffer b;
        TextBuffer other;
        other.InsertText("other");
        if (shared)
            other.MoveToStyleList(b.GetStyleList());
        std::string otherBefore = StyledSnips(other);
        for (const Cut& c : cuts) {
            CAPTURE(c.part);
            b.head = "old head";
            b.foot = "old foot";
            b.EraseAll();
            b.InsertText("plain BIG plain\nsecond");
            qzStyleAdjustment big(qzStyleAdjustment::DeltaSetSize, 30);
            b.ApplyStyle(&big, 6, 9);
            b.SetSelection(7, 12);
            std::string before = StyledSnips(b);
            REQUIRE(morvatest::WriteFile(cut, file.substr(0, c.at)));
            int result = Load(b, cut, qzMEDIA_FORMAT_STREAM).result;
            REQUIRE(ModelFault(b) == "");
            CHECK(StyledSnips(other) == otherBefore);
            if (c.at == file.size()) {
                CHECK(result == 1);
                CHECK(b.head == "new head");
                CHECK(b.foot == "new foot");
                CHECK(StyledSnips(b) == loaded);
                continue;
            }
            CHECK(result == 0);
            CHECK(b.head == "old head");
            CHECK(b.foot == "old foot");
            CHECK(StyledSnips(b) == before);
            int start = -1, end = -1;
            b.GetSelection(&start, &end);
            CHECK(start == 7);
            CHECK(end == 12);
            // What was put back saves and loads as it was.
            TaggedBuffer copy;
            REQUIRE(Save(b, again, qzMEDIA_FORMAT_STREAM).result == 1);
            REQUIRE(Load(copy, again, 0).result == 1);
            CHECK(copy.head == "old head");
            CHECK(copy.foot == "old foot");
            CHECK(StyledSnips(copy) == before);
        }
        CHECK(ModelFault(other) == "");
    }
}

TEST_CASE("a save that cannot open its target says so and changes nothing")
{
    MediaRun run;
    std::string dir = morvatest::ScratchDir("media_text_file_unopenable");
    std::string targets[] = {dir + "\\no such folder\\x.med", dir};
    for (const std::string& target : targets) {
        CAPTURE(target);
        TextBuffer b;
        b.InsertText("text");
        b.SetFilePath("old.med", FALSE);
        for (Bool modified : {TRUE, FALSE}) {
            b.MarkModified(modified);
            Loaded l = Save(b, target, qzMEDIA_FORMAT_STREAM);
            CHECK(l.result == 0);
            CHECK(Texts(l.boxes) == std::vector<std::string>{"Error: Couldn't write the file."});
            CHECK(Name(b) == "old.med");
            CHECK(b.IsModified() == modified);
        }
    }
    CHECK(FilesIn(dir).empty());
}

TEST_CASE("a write that fails leaves the old file whole and the buffer's name as it was")
{
    MediaRun run;
    std::string dir = morvatest::ScratchDir("media_text_file_failing");
    std::string target = dir + "\\precious.med";
    REQUIRE(morvatest::WriteFile(target, "the only copy"));
    FailingBuffer b;
    b.InsertText("new content");
    b.MarkModified(FALSE);
    Loaded l = Save(b, target, qzMEDIA_FORMAT_STREAM);
    CHECK(l.result == 0);
    CHECK(Texts(l.boxes) == std::vector<std::string>{"Error: There was an error writing the file."});
    CHECK(morvatest::ReadFile(target) == "the only copy");
    // No half-written file is left beside it.
    CHECK(FilesIn(dir) == std::vector<std::string>{"precious.med"});
    CHECK(Name(b) == "");
    CHECK(b.IsModified());
    CHECK(b.GetSaveFormat() == qzMEDIA_FORMAT_STREAM);

    // A save that works replaces the file, and nothing else is left there.
    TextBuffer good;
    good.InsertText("replaced");
    REQUIRE(Save(good, target, qzMEDIA_FORMAT_TEXT).result == 1);
    CHECK(morvatest::ReadFile(target) == "replaced");
    CHECK(FilesIn(dir) == std::vector<std::string>{"precious.med"});
    CHECK(Name(good) == target);
    CHECK_FALSE(good.IsModified());

    // A disk with no room: the runtime's close alone would not tell that the last bytes failed.
    good.InsertText(" and more");
    qzSetReplacementDevice(morvatest::FullDevice());
    Loaded full = Save(good, target, qzMEDIA_FORMAT_TEXT);
    qzSetReplacementDevice(nullptr);
    CHECK(full.result == 0);
    CHECK(Texts(full.boxes) == std::vector<std::string>{"Error: There was an error writing the file."});
    CHECK(morvatest::ReadFile(target) == "replaced");
    CHECK(FilesIn(dir) == std::vector<std::string>{"precious.med"});
    CHECK(good.IsModified());
}

TEST_CASE("an empty buffer saves as a stream without snips, which loads back with its empty snip in \"Standard\"")
{
    MediaRun run;
    std::string dir = morvatest::ScratchDir("media_text_file_empty");
    std::string path = dir + "\\empty.med";
    TextBuffer empty;
    REQUIRE(Save(empty, path, qzMEDIA_FORMAT_STREAM).result == 1);
    // No class headers, no snips, no footers.
    std::string bytes = Hex(morvatest::ReadFile(path));
    REQUIRE(bytes.size() > 26);
    CHECK(bytes.substr(bytes.size() - 26) == "00 00 00 00 00 00 00 00 00");

    // The loading buffer had text in a style of its own, and shares its style list with another.
    TextBuffer b;
    b.InsertText("old text");
    qzStyle* bold = b.GetStyleList()->AddNamed("Loud", b.GetStyleList()->RootStyle());
    b.FirstSnip()->style = bold;
    b.GetStyleList()->AddUse();
    qzStyleList* shared = b.GetStyleList();
    Loaded l = Load(b, path, 0);
    CHECK(l.result == 1);
    CHECK(Texts(l.boxes).empty());
    CHECK(b.GetLength() == 0);
    CHECK(b.GetStyleList() != shared);
    qzStyle* standard = b.GetStyleList()->FindByName("Standard");
    REQUIRE(standard);
    CHECK(b.FirstSnip()->style == standard);
    CHECK(ModelFault(b) == "");
    shared->DropUse();
    CHECK_FALSE(shared->InUse());
    delete shared;
    // Typed text takes that style, and the buffer saves and loads again.
    b.InsertText("typed");
    CHECK(b.FirstSnip()->style == standard);
    REQUIRE(Save(b, path, 0).result == 1);
    TextBuffer again;
    REQUIRE(Load(again, path, 0).result == 1);
    CHECK(Text(again) == "typed");
}

TEST_CASE("a stream file loaded and saved again is the same file, its text in the same styles")
{
    MediaRun run;
    std::string dir = morvatest::ScratchDir("media_text_file_again");
    // Text in "Standard", in an unnamed style over it, in a named style and in a join style.
    TextBuffer b;
    b.InsertText("plain bold heading joined");
    qzStyleList* list = b.GetStyleList();
    qzStyleAdjustment bold(qzStyleAdjustment::DeltaMakeBold), big(qzStyleAdjustment::DeltaSetSize, 20);
    b.ApplyStyle(&bold, 6, 10);
    qzStyle* heading = list->AddNamed("Heading", list->StyleFor(list->FindByName("Standard"), big));
    b.ApplyNamedStyle(heading, 11, 18);
    b.ApplyNamedStyle(list->JoinStyleFor(heading, b.SnipAt(7, qzSNIP_AFTER)->style), 19, 25);
    int styles = list->Count();

    std::string saved[3];
    for (int round = 0; round < 3; round++) {
        CAPTURE(round);
        std::string path = dir + "\\round" + std::to_string(round) + ".med";
        TextBuffer loaded;
        qzMediaTextBuffer& from = round == 0 ? (qzMediaTextBuffer&)b : loaded;
        if (round > 0)
            REQUIRE(Load(loaded, dir + "\\round" + std::to_string(round - 1) + ".med", 0).result == 1);
        REQUIRE(Save(from, path, qzMEDIA_FORMAT_STREAM).result == 1);
        saved[round] = morvatest::ReadFile(path);
        if (round == 0)
            continue;
        CHECK(Hex(saved[round]) == Hex(saved[round - 1]));
        CHECK(loaded.GetStyleList()->Count() == styles);
        auto at = [&](int p) { return loaded.SnipAt(p, qzSNIP_AFTER)->style; };
        CHECK(Text(loaded) == "plain bold heading joined");
        CHECK(std::string(at(2)->Name()) == "Standard");
        CHECK(at(7)->Name() == nullptr);
        CHECK(at(7)->Weight() == qzBOLD);
        CHECK(at(7)->BaseStyle() == at(2));
        CHECK(std::string(at(12)->Name()) == "Heading");
        CHECK(at(12)->PointSize() == 20);
        CHECK(at(12)->Weight() == qzNORMAL);
        CHECK(at(20)->IsJoinStyle());
        CHECK(at(20)->BaseStyle() == at(12));
        CHECK(at(20)->ShiftStyle() == at(7));
        CHECK(at(20)->PointSize() == 20);
        CHECK(at(20)->Weight() == qzBOLD);
        CHECK(ModelFault(loaded) == "");
    }
}

TEST_CASE("a stream of many windows: committed as it is written, the same bytes; a full disk keeps the old file")
{
    MediaRun run;
    std::string dir = morvatest::ScratchDir("media_text_file_long");
    std::string target = dir + "\\long.med", reference = dir + "\\reference.bin";
    // Lines of differing lengths, some runs bold, to some megabytes: many windows of the file
    // sink, and several commits asked for on the way.
    TextBuffer b;
    std::string text;
    for (int i = 0; i < 80000; i++)
        text += "line " + std::to_string(i) + std::string((size_t)(i * 7 % 61), (char)('a' + i % 26)) + "\n";
    b.InsertText(text.c_str());
    qzStyleAdjustment bold(qzStyleAdjustment::DeltaMakeBold);
    for (int at = 100; at + 50 < b.GetLength(); at += 4999)
        b.ApplyStyle(&bold, at, at + 50);

    // The bytes as written without commits.
    FILE* ref = fopen(reference.c_str(), "wb");
    REQUIRE(ref);
    CHECK(b.WriteStreamFile(ref) == 1);
    fclose(ref);
    std::string expected = morvatest::ReadFile(reference);
    std::remove(reference.c_str());
    REQUIRE(expected.size() > 16 * 262144);

    // The save commits its file as it writes, on the committing thread.
    REQUIRE(morvatest::WriteFile(target, "the old copy"));
    REQUIRE(qzMediaFileSink::StartCommitter());
    Loaded saved = Save(b, target, qzMEDIA_FORMAT_STREAM);
    CHECK(saved.result == 1);
    CHECK(saved.boxes.empty());
    CHECK(morvatest::ReadFile(target) == expected);
    CHECK(FilesIn(dir) == std::vector<std::string>{"long.med"});
    TextBuffer loaded;
    REQUIRE(Load(loaded, target, 0).result == 1);
    CHECK(Text(loaded) == text);

    // A disk with no room: the stream fails at its first window, the save says so once the
    // stream ends, the old file stays and nothing is left beside it.
    b.InsertText("more");
    qzSetReplacementDevice(morvatest::FullDevice());
    Loaded full = Save(b, target, qzMEDIA_FORMAT_STREAM);
    qzSetReplacementDevice(nullptr);
    CHECK(full.result == 0);
    CHECK(Texts(full.boxes) == std::vector<std::string>{"Error: " qzMEDIA_STREAM_ERROR_TEXT,
                                                         "Error: There was an error writing the file."});
    CHECK(morvatest::ReadFile(target) == expected);
    CHECK(FilesIn(dir) == std::vector<std::string>{"long.med"});
    CHECK(b.IsModified());
}

TEST_CASE("the name: none means the buffer's own file; without a usable one the user is asked")
{
    MediaRun run;
    std::string dir = morvatest::ScratchDir("media_text_file_names");
    TextBuffer b;
    b.InsertText("named");
    std::string own = dir + "\\own.txt";
    REQUIRE(Save(b, own, qzMEDIA_FORMAT_TEXT).result == 1);
    b.InsertText("more ", 0);
    REQUIRE(Save(b, nullptr, 0).result == 1);
    CHECK(morvatest::ReadFile(own) == "more named");
    TextBuffer c;
    REQUIRE(Load(c, own, 0).result == 1);
    c.InsertText("!");
    REQUIRE(Load(c, nullptr, 0).result == 1);
    CHECK(Text(c) == "more named");

    // A temporary file is not the buffer's to write or read: the user is asked, and a cancel
    // gives 0 and changes nothing.
    c.SetFilePath(own.c_str(), TRUE);
    c.InsertText("?");
    Loaded l = Save(c, nullptr, 0, "Cancel");
    CHECK(l.result == 0);
    REQUIRE(l.boxes.size() == 1);
    CHECK(l.boxes[0].caption == "Save file as");
    l = Load(c, nullptr, 0, "Cancel");
    CHECK(l.result == 0);
    REQUIRE(l.boxes.size() == 1);
    CHECK(l.boxes[0].caption == "Choose a file");
    CHECK(Text(c) == "?more named");
    CHECK(c.IsModified());
    CHECK(morvatest::ReadFile(own) == "more named");
}

TEST_CASE("loading a folder or a missing file says so; a locked buffer loads nothing")
{
    MediaRun run;
    std::string dir = morvatest::ScratchDir("media_text_file_missing");
    struct Row {
        std::string path;
        const char* text;
    } rows[] = {
        {dir, "Error: Can't load a directory."},
        {dir + "\\absent.med", "Error: Couldn't open the file."},
    };
    for (const Row& r : rows) {
        CAPTURE(r.path);
        TextBuffer b;
        b.InsertText("stays");
        Loaded l = Load(b, r.path, 0);
        CHECK(l.result == 0);
        CHECK(Texts(l.boxes) == std::vector<std::string>{r.text});
        CHECK(Text(b) == "stays");
        CHECK(Name(b) == "");
    }
    // A locked buffer loads nothing, and says nothing, as it takes no other edit.
    std::string path = dir + "\\there.txt";
    REQUIRE(morvatest::WriteFile(path, "there"));
    TextBuffer b;
    b.InsertText("stays");
    b.SetOptionFlag(1);
    Loaded l = Load(b, path, 0);
    CHECK(l.result == 0);
    CHECK(l.boxes.empty());
    CHECK(Text(b) == "stays");
    CHECK(Name(b) == "");
    b.SetOptionFlag(0);
    CHECK(Load(b, path, 0).result == 1);
    CHECK(Text(b) == "there");
}

TEST_CASE("the content section of a range: whole snips from the one holding its start to the one holding its end")
{
    MediaRun run;
    TextBuffer b;
    b.InsertText("one two\nthree");
    REQUIRE(Snips(b) == "one two|\n|three");
    struct Row {
        int start, end;
        const char* into;
    } rows[] = {
        // Start inside the first snip, end inside the last: the first two snips.
        {1, 9, "Xone two\nY"},
        // To the end: everything from the snip holding the start.
        {8, -1, "XthreeY"},
        {-1, 8, "Xone two\nY"},
        {-1, 7, "Xone twoY"},
        // No whole snip before the one holding the end, and an empty buffer: no snips at all.
        {2, 5, "XY"},
        {13, 13, "XY"},
    };
    for (const Row& r : rows) {
        CAPTURE(r.start);
        CAPTURE(r.end);
        std::string bytes = Written([&](qzMediaWriter& w) {
            WriteStreamHeader(w);
            CHECK(b.WriteContent(w, r.start, r.end) == 1);
            EndStreamWrite();
        });
        TextBuffer into;
        into.InsertText("XY");
        into.SetSelection(2);
        qzMediaMemorySource source(bytes.data(), (long)bytes.size());
        qzMediaReader reader(&source);
        REQUIRE(ReadStreamHeader(reader));
        CHECK(into.ReadContent(reader, 1) == 1);
        EndStreamRead();
        CHECK(Text(into) == r.into);
        CHECK(into.GetReadPosition() == 1 + (int)Text(into).size() - 2);
        CHECK(ModelFault(into) == "");
    }
    TextBuffer empty;
    std::string bytes = Written([&](qzMediaWriter& w) {
        WriteStreamHeader(w);
        CHECK(empty.WriteContent(w) == 1);
        EndStreamWrite();
    });
    // A negative position reads at the selection's start.
    TextBuffer into;
    into.InsertText("XY");
    into.SetSelection(1);
    qzMediaMemorySource source(bytes.data(), (long)bytes.size());
    qzMediaReader reader(&source);
    REQUIRE(ReadStreamHeader(reader));
    CHECK(into.ReadContent(reader, -1) == 1);
    EndStreamRead();
    CHECK(Text(into) == "XY");
}

namespace {

// Each snip of the buffer: its class, flags, id and count, its text, image or box (the box's
// buffer in brackets), and its style by name or by what it changes over its base.
std::string Describe(qzMediaTextBuffer& b)
{
    std::string out;
    for (qzSnip* s = b.FirstSnip(); s; s = s->GetNext()) {
        out += std::string(s->snipClass ? s->snipClass->GetName() : "none") + " " + std::to_string(s->flags & 0xFFFF) +
               " " + std::to_string(s->id) + " " + std::to_string(s->count);
        if (s->IsKindOf(QZ_CLASSINFO(qzMediaSnip))) {
            out += " [" + Describe(*(qzMediaTextBuffer*)((qzMediaSnip*)s)->GetEmbeddedBuffer()) + "]";
        } else if (s->IsKindOf(QZ_CLASSINFO(qzImageSnip))) {
            Bool relative = FALSE;
            const char* name = ((qzImageSnip*)s)->GetFilename(&relative);
            out += std::string(" image ") + (name ? name : "none") + (relative ? " relative" : "");
        } else {
            out += " \"" + SnipText(s) + "\"";
        }
        qzStyle* style = s->style;
        qzStyle* base = style->BaseStyle();
        if (style->Name())
            out += std::string(" ") + style->Name();
        else
            out += " (" + std::to_string(style->PointSize()) + "pt weight " + std::to_string(style->Weight()) + " on " +
                   (base && base->Name() ? base->Name() : "?") + ")";
        out += "\n";
    }
    return out;
}

// A file of every snip kind a text buffer saves, as the program has written it: text in
// "Standard", in bold and in a named style "Heading" of 20 points, tabs, hard line ends, the image
// "pic.bmp" named relative to the file, and a box holding text and a tab of its own.
const char* everyKindFile =
    "51 5A 4D 45 30 31 30 32 04 07 71 7A 74 65 78 74 00 01 01 06 71 7A 74 61 62 00 01 01 08 71 7A 6D 65 64 69 61 "
    "00 01 01 08 71 7A 69 6D 61 67 65 00 01 00 01 06 71 7A 6C 6F 63 00 00 00 00 00 01 05 00 09 53 74 61 6E 64 61 "
    "72 64 00 00 C1 FF 01 00 3F F0 00 00 00 00 00 00 00 C1 FF C1 FF C1 FF C1 FF 00 00 3F F0 00 00 00 00 00 00 3F "
    "F0 00 00 00 00 00 00 3F F0 00 00 00 00 00 00 3F F0 00 00 00 00 00 00 3F F0 00 00 00 00 00 00 3F F0 00 00 00 "
    "00 00 00 00 00 00 00 00 00 C1 FF C1 FF 01 01 00 00 C1 FF 01 00 3F F0 00 00 00 00 00 00 00 5C C1 FF C1 FF C1 "
    "FF 00 00 3F F0 00 00 00 00 00 00 3F F0 00 00 00 00 00 00 3F F0 00 00 00 00 00 00 3F F0 00 00 00 00 00 00 3F "
    "F0 00 00 00 00 00 00 3F F0 00 00 00 00 00 00 00 00 00 00 00 00 C1 FF C1 FF 01 01 00 00 C1 FF 01 00 00 00 00 "
    "00 00 00 00 00 14 C1 FF C1 FF C1 FF C1 FF 00 00 3F F0 00 00 00 00 00 00 3F F0 00 00 00 00 00 00 3F F0 00 00 "
    "00 00 00 00 3F F0 00 00 00 00 00 00 3F F0 00 00 00 00 00 00 3F F0 00 00 00 00 00 00 00 00 00 00 00 00 C1 FF "
    "C1 FF 01 08 48 65 61 64 69 6E 67 00 00 C1 FF 01 00 00 00 00 00 00 00 00 00 14 C1 FF C1 FF C1 FF C1 FF 00 00 "
    "3F F0 00 00 00 00 00 00 3F F0 00 00 00 00 00 00 3F F0 00 00 00 00 00 00 3F F0 00 00 00 00 00 00 3F F0 00 00 "
    "00 00 00 00 3F F0 00 00 00 00 00 00 00 00 00 00 00 00 C1 FF C1 FF 00 00 00 04 00 00 00 00 00 01 00 00 00 00 "
    "03 00 00 00 00 02 00 00 00 00 0B 00 01 03 02 05 70 6C 61 69 6E 00 01 01 41 03 01 09 00 00 02 03 04 04 62 6F "
    "6C 64 00 00 01 1D 05 01 0A 00 00 04 03 06 07 68 65 61 64 69 6E 67 00 01 04 41 07 01 09 00 00 01 1D 08 01 0A "
    "00 03 00 00 00 2D 00 08 70 69 63 2E 62 6D 70 00 02 BF F0 00 00 00 00 00 00 BF F0 00 00 00 00 00 00 00 00 00 "
    "00 00 00 00 00 00 00 00 00 00 00 00 00 01 00 02 00 01 01 05 05 05 05 01 00 01 00 BF F0 00 00 00 00 00 00 BF "
    "F0 00 00 00 00 00 00 BF F0 00 00 00 00 00 00 BF F0 00 00 00 00 00 00 00 00 00 00 02 02 00 09 53 74 61 6E 64 "
    "61 72 64 00 00 C1 FF 01 00 3F F0 00 00 00 00 00 00 00 C1 FF C1 FF C1 FF C1 FF 00 00 3F F0 00 00 00 00 00 00 "
    "3F F0 00 00 00 00 00 00 3F F0 00 00 00 00 00 00 3F F0 00 00 00 00 00 00 3F F0 00 00 00 00 00 00 3F F0 00 00 "
    "00 00 00 00 00 00 00 00 00 00 C1 FF C1 FF 00 00 00 00 03 00 01 03 0A 06 69 6E 20 74 68 65 00 01 01 41 0B 01 "
    "09 00 00 01 03 0C 03 62 6F 78 00 00 00 00 00 00 00 01 1D 0D 01 0A 00 00 01 03 0E 03 65 6E 64 00 00 00 00 00";
const char* everyKindSnips =
    "qztext 16387 2 5 \"plain\" Standard\n"
    "qztab 16449 3 1 \"\t\" Standard\n"
    "qztext 16387 4 4 \"bold\" (12pt weight 92 on Standard)\n"
    "qztext 16413 5 1 \"\n"
    "\" Standard\n"
    "qztext 16387 6 7 \"heading\" Heading\n"
    "qztab 16449 7 1 \"\t\" Heading\n"
    "qztext 16413 8 1 \"\n"
    "\" Standard\n"
    "qzimage 18432 0 1 image pic.bmp relative Basic\n"
    "qzmedia 18464 0 1 [qztext 16387 10 6 \"in the\" Standard\n"
    "qztab 16449 11 1 \"\t\" Standard\n"
    "qztext 16387 12 3 \"box\" Standard\n"
    "] Basic\n"
    "qztext 16413 13 1 \"\n"
    "\" Standard\n"
    "qztext 16387 14 3 \"end\" Standard\n";

// The file of every kind beside its picture in a scratch folder, loaded into a buffer a host shows.
struct EveryKindLoaded {
    std::string dir, file, path;
    TextHost host;
    TextBuffer b;
    explicit EveryKindLoaded(const char* folder)
        : dir(morvatest::ScratchDir(folder)), file(FromHex(everyKindFile)), path(dir + "\\kinds.med")
    {
        {
            qzBitmap picture(30, 17);
            REQUIRE(picture.SaveFile((dir + "\\pic.bmp").c_str(), qzBITMAP_TYPE_BMP));
        }
        REQUIRE(morvatest::WriteFile(path, file));
        b.SetHost(&host);
        REQUIRE(Load(b, path, 0).result == 1);
    }
    ~EveryKindLoaded() { b.SetHost(nullptr); }
};

}  // namespace

TEST_CASE("a file of every snip kind loads to the same snips and styles and saves again byte for byte")
{
    MediaRun run;
    EveryKindLoaded loaded("media_text_file_kinds");
    TextBuffer& b = loaded.b;
    std::string again = loaded.dir + "\\again.med";
    CHECK(Describe(b) == everyKindSnips);
    CHECK(ModelFault(b) == "");
    REQUIRE(Save(b, again, qzMEDIA_FORMAT_STREAM).result == 1);
    CHECK(Hex(morvatest::ReadFile(again)) == Hex(loaded.file));
}

// Cuts of a file of every kind all through it (each failed load answers a box: not every byte),
// loaded over the same file: a load that reads whole has its snips, one that breaks off puts back
// every snip as it was (kind, flags, id, style, the box's own) with the selection, and no rule of
// the model is broken either way.
TEST_CASE("a file of every snip kind cut anywhere and loaded over itself: it reads whole or all comes back")
{
    MediaRun run;
    EveryKindLoaded loaded("media_text_file_kinds_cut");
    TextBuffer& b = loaded.b;
    const std::string& file = loaded.file;
    std::string cut = loaded.dir + "\\cut.med";
    int failed = 0;
    for (size_t n = 9; n < file.size(); n += n + 3 < file.size() ? 23 : 1) {
        CAPTURE(n);
        REQUIRE(morvatest::WriteFile(cut, file.substr(0, n)));
        b.SetSelection(3, 9);
        int result = Load(b, cut, qzMEDIA_FORMAT_STREAM).result;
        REQUIRE(ModelFault(b) == "");
        if (result == 1)
            continue;
        failed++;
        REQUIRE(Describe(b) == everyKindSnips);
        int start = -1, end = -1;
        b.GetSelection(&start, &end);
        CHECK(start == 3);
        CHECK(end == 9);
    }
    CHECK(failed > 0);
}

TEST_CASE("a whole buffer writes the bytes of a walk over all its snips, whatever classes came and went")
{
    MediaRun run;
    struct Row {
        const char* what;
        std::function<void(TextBuffer&)> edit;
        Bool tab;
        int warnings;
    } rows[] = {
        // Both classes met at once: the count of the snips after them is the buffer's.
        {"a tab before long text",
         [](TextBuffer& b) {
             b.InsertText("\t", 0);
             for (int i = 0; i < 20; i++)
                 b.InsertText("line of text\n");
         },
         TRUE, 0},
        // The tab's class is met only at the last snip: its class header still comes.
        {"a tab after long text",
         [](TextBuffer& b) {
             for (int i = 0; i < 20; i++)
                 b.InsertText("line of text\n");
             b.InsertText("\t", b.GetLength());
         },
         TRUE, 0},
        // A class that was in the buffer and left: no header for it.
        {"a tab put in and taken out",
         [](TextBuffer& b) {
             b.InsertText("one two\nthree");
             b.InsertText("\t", 3);
             b.Delete(3, 4);
         },
         FALSE, 0},
        // Snips without a class are each warned about, the last one too.
        {"two snips without a class",
         [](TextBuffer& b) {
             b.InsertText("one\ntwo\nthree");
             Boxes([&] {
                 b.InsertSnip(new qzSnip, 1);
                 b.InsertSnip(new qzSnip, b.GetLength());
             });
         },
         FALSE, 2},
    };
    for (const Row& r : rows) {
        std::string what = r.what;
        CAPTURE(what);
        TextBuffer b;
        r.edit(b);
        REQUIRE(ModelFault(b) == "");
        REQUIRE((Text(b).find('\t') != std::string::npos) == (r.tab != FALSE));
        std::string whole, walked;
        std::vector<SeenBox> boxes = Boxes([&] {
            whole = Written([&](qzMediaWriter& w) {
                WriteStreamHeader(w);
                CHECK(b.WriteContent(w) == 1);
                EndStreamWrite();
            });
        });
        CHECK(boxes.size() == (size_t)r.warnings);
        Boxes([&] {
            walked = Written([&](qzMediaWriter& w) {
                WriteStreamHeader(w);
                CHECK(b.WriteSpecialSections(w, TRUE) == 1);
                CHECK(qzMediaBuffer::WriteSnipsToStream(w, b.GetStyleList(), b.FirstSnip(), nullptr, nullptr, &b) == 1);
                CHECK(b.WriteSpecialSections(w, FALSE) == 1);
                EndStreamWrite();
            });
        });
        CHECK(Hex(whole) == Hex(walked));
    }
}

TEST_CASE("snips read from a file grow, split and go as other snips do, and undo brings them back")
{
    MediaRun run;
    std::string dir = morvatest::ScratchDir("media_text_file_kinds");
    std::string path = dir + "\\edited.med";
    REQUIRE(morvatest::WriteFile(path, FromHex(everyKindFile)));
    TextBuffer b;
    REQUIRE(Load(b, path, 0).result == 1);
    std::string before = Text(b);
    // Into "plain" past its room, a line end inside "heading", most of "heading" away, then all.
    b.InsertText(" and a good deal more than five characters", 3, 3);
    CHECK(Text(b).substr(0, 50) == "pla and a good deal more than five charactersin\tbo");
    int heading = (int)Text(b).find("heading");
    b.InsertText("\n", heading + 2, heading + 2);
    b.Delete(heading + 4, heading + 8);
    CHECK(ModelFault(b) == "");
    for (int i = 0; i < 3; i++)
        b.Undo();
    CHECK(Text(b) == before);
    CHECK(ModelFault(b) == "");
    b.Delete(0, b.GetLength());
    CHECK(Text(b) == "");
}

TEST_CASE("text snips read with their room go back whole: with freed blocks poisoned, the snips beside keep their text")
{
    MediaRun run;
    // A block given back as larger than it is would poison the snip made after it.
    PoisonedBlocks poisoned;
    std::string dir = morvatest::ScratchDir("media_text_file_pooled");
    std::string path = dir + "\\lines.med";
    // Lines of 1 to 60 characters: rooms of many sizes, each size's blocks side by side.
    std::string text;
    for (int i = 0; i < 300; i++)
        text += std::string((size_t)(1 + i % 60), (char)('a' + i % 26)) + "\n";
    {
        TextBuffer made;
        made.InsertText(text.c_str());
        REQUIRE(Save(made, path, qzMEDIA_FORMAT_STREAM).result == 1);
    }
    TextBuffer b;
    for (int round = 0; round < 3; round++) {
        CAPTURE(round);
        REQUIRE(Load(b, path, 0).result == 1);
        REQUIRE(Text(b) == text);
        // From the last line up, so that the lines above keep their places: every third line
        // grows past its room, every fifth goes.
        std::string expected = text;
        std::vector<int> starts;
        for (size_t at = 0; at < text.size(); at = text.find('\n', at) + 1)
            starts.push_back((int)at);
        for (int i = (int)starts.size() - 1; i >= 0; i--) {
            int start = starts[(size_t)i];
            int end = (int)text.find('\n', (size_t)start) + 1;
            if (i % 5 == 0) {
                b.Delete(start, end);
                expected.erase((size_t)start, (size_t)(end - start));
            } else if (i % 3 == 0) {
                const char* more = " grown well past the room it was read with";
                b.InsertText(more, start + 1, start + 1);
                expected.insert((size_t)start + 1, more);
            }
        }
        CHECK(Text(b) == expected);
        CHECK(ModelFault(b) == "");
    }
    b.Delete(0, b.GetLength());
    CHECK(Text(b) == "");
}

TEST_CASE("undo puts back a whole file of every snip kind without reading its image again")
{
    MediaRun run;
    // Without its picture the file's image is reported missing once, as it loads; with it the
    // image put back still shows it.
    for (bool picture : {false, true}) {
        CAPTURE(picture);
        std::string dir = morvatest::ScratchDir(picture ? "media_text_file_undo_pic" : "media_text_file_undo");
        std::string path = dir + "\\undone.med";
        if (picture) {
            qzBitmap bitmap(30, 17);
            REQUIRE(bitmap.SaveFile((dir + "\\pic.bmp").c_str(), qzBITMAP_TYPE_BMP));
        }
        REQUIRE(morvatest::WriteFile(path, FromHex(everyKindFile)));
        TextBuffer b;
        Loaded loaded = Load(b, path, 0);
        REQUIRE(loaded.result == 1);
        CHECK(loaded.boxes.size() == (picture ? 0u : 1u));
        std::string text = Text(b);
        b.InsertText(" and a good deal more than five characters", 3, 3);
        int heading = (int)Text(b).find("heading");
        b.InsertText("\n", heading + 2, heading + 2);
        b.Delete(heading + 4, heading + 8);
        std::string edited = Text(b);
        b.Delete(0, b.GetLength());
        REQUIRE(Text(b) == "");
        std::vector<std::string> steps;
        std::vector<SeenBox> boxes = Boxes([&] {
            for (int i = 0; i < 4; i++) {
                b.Undo();
                steps.push_back(Text(b));
                CHECK(ModelFault(b) == "");
            }
        });
        CHECK(Texts(boxes) == std::vector<std::string>{});
        CHECK(steps[0] == edited);
        CHECK(steps[3] == text);
        // The image and the box come back as they were (the edited runs stay in pieces).
        CHECK(Describe(b).find("qzimage 18432 0 1 image pic.bmp relative Basic\n"
                               "qzmedia 18464 0 1 [qztext 16387 10 6 \"in the\" Standard\n") != std::string::npos);
        qzSnip* image = b.FirstSnip();
        while (image && !image->IsKindOf(QZ_CLASSINFO(qzImageSnip)))
            image = image->GetNext();
        REQUIRE(image);
        qzBitmap* shown = ((qzImageSnip*)image)->GetBitmap();
        CHECK((shown && shown->Ok()) == picture);
    }
}

// Clause files written and read back: the same terms and the same bytes, on
// a corpus of index-, diagram- and definition-like fixtures and on awkward
// words, strings and numbers; files replaced only when completely written.
#include <doctest/doctest.h>

#include <cstring>
#include <sstream>
#include <string>

#include "foundation/qzProlog.h"
#include "support/test_paths.h"

#include <windows.h>

namespace {

const char* const indexFixture = R"(/* an index file */
index(version = 3,
  top_card = 101,
  title = "Project \"Alpha\"").

card(id = 101,
  type = 'Diagram card',
  name = "Top level",
  file = "C:\\data\\top.dia",
  x = 10,
  y = -20,
  width = 300.5,
  height = 2.255e+002,
  items = [1, 2, 3],
  special_item = 0).

item(id = 1,
  card = 101,
  kind = node,
  label = "",
  links = []).

link(id = 7,
  from = 1,
  to = 2,
  attributes = [colour, r = 255, g = 0, b = 1e-005]).

'Card Type'(name = 'Node', empty = '', quote = 'it\'s', slash = 'a\\b', 'e' = 'e', digits = '007').
)";

const char* const diagramFixture = R"(node_image(id = 12, x = 100.5, y = 200.25, width = 60, height = 40,
  text = ["line one", "line \"two\"", 'Three'], pen = [pen, colour = "BLACK", width = 1],
  constraint1 = [1, 12, [13, 14], 0.5, -0.5, 'C', "c"]).
arc_image(id = 13, from = 12, to = 12, points = [[1, 2], [3.5, -4.5]], arrow = [arrow, kind = 1, size = 10]).
go.
[plain, list, clause].
)";

std::string Written(PrologDatabase& db)
{
    std::ostringstream out;
    db.Write(out);
    return out.str();
}

// Deep equality of two terms.
bool Same(const PrologTerm* a, const PrologTerm* b)
{
    if (!a || !b || a->Type() != b->Type())
        return false;
    switch (a->Type()) {
    case PrologInteger:
        return a->IntegerValue() == b->IntegerValue();
    case PrologReal:
        return a->RealValue() == b->RealValue();
    case PrologWord:
    case PrologString:
        return strcmp(a->StringValue(), b->StringValue()) == 0;
    default:
        break;
    }
    const PrologTerm* x = a->GetFirst();
    const PrologTerm* y = b->GetFirst();
    for (; x && y; x = x->GetNext(), y = y->GetNext())
        if (!Same(x, y))
            return false;
    return !x && !y;
}

PrologTerm* ClauseAt(PrologDatabase& db, int i)
{
    return reinterpret_cast<PrologTerm*>(db.Nth(i)->Data());
}

// Every byte but the zero in words and strings, quotes and backslashes
// among them, and numbers at the edges of their forms.
PrologDatabase* AwkwardDatabase()
{
    PrologDatabase* db = new PrologDatabase;
    const char* words[] = {"e", "E", "e1", "123", "-5", "1.5", "it's", "a\\b", "'", "\\", "\\'", "", "Node", "x y",
                           "=", ".", "a.b.", "/*", "*/", "\"", "tab\there", "line\nend", "cr\r", "crlf\r\n", "not\\n",
                           "\x1a", "caf\xe9", "_", "__x9"};
    PrologTerm* w = new PrologTerm("words");
    PrologTerm* s = new PrologTerm("strings");
    for (const char* word : words) {
        w->AddAttributeValueWord("w", word);
        s->AddAttributeValueString("s", word);
    }
    std::string all;
    for (int c = 1; c < 256; ++c)
        all += (char)c;
    w->AddAttributeValueWord("all", all.c_str());
    s->AddAttributeValueString("all", all.c_str());
    db->Append(w);
    db->Append(s);
    // Awkward functors and attribute names.
    for (const char* word : {"e", "123", "it's", "a b", "Upper", "\\"}) {
        PrologTerm* c = new PrologTerm(word);
        c->AddAttributeValue(word, 1L);
        db->Append(c);
    }
    PrologTerm* n = new PrologTerm("numbers");
    for (long v : {0L, 1L, -1L, 2147483647L, -2147483647L - 1})
        n->AddAttributeValue("i", v);
    for (float v : {0.0f, 0.1f, -0.1f, 2.0f, 1e6f, 1.5e-7f, 123456.0f, 1234567.0f, 3.4e38f, -1.17549e-38f, 1e-40f})
        n->AddAttributeValue("r", v);
    db->Append(n);
    // A very long clause with deep-ish nesting.
    PrologTerm* big = new PrologTerm("big");
    for (int i = 0; i < 3000; ++i) {
        PrologTerm* inner = new PrologTerm("inner");
        inner->AddAttributeValue("k", (long)i);
        inner->AddAttributeValueString("v", std::to_string(i).c_str());
        big->AddAttributeValue(("a" + std::to_string(i)).c_str(), inner);
    }
    PrologTerm* deep = new PrologTerm(PrologList, nullptr, FALSE);
    PrologTerm* at = deep;
    for (int i = 0; i < 300; ++i) {
        PrologTerm* next = new PrologTerm(PrologList, nullptr, FALSE);
        at->Append(next);
        at = next;
    }
    big->AddAttributeValue("deep", deep);
    db->Append(big);
    return db;
}

}  // namespace

TEST_CASE("read, write, read, write gives the same bytes")
{
    std::string dir = morvatest::ScratchDir("clause_roundtrip");
    std::string first = dir + "\\first.ind", second = dir + "\\second.ind";
    for (const char* fixture : {indexFixture, diagramFixture}) {
        PrologDatabase one;
        REQUIRE(one.ReadFromString(fixture));
        REQUIRE(one.WriteToFile(first.c_str()));
        PrologDatabase two;
        REQUIRE(two.Read(first.c_str()));
        REQUIRE(two.Number() == one.Number());
        for (int i = 0; i < one.Number(); ++i)
            CHECK(Same(ClauseAt(one, i), ClauseAt(two, i)));
        REQUIRE(two.WriteToFile(second.c_str()));
        std::string a = morvatest::ReadFile(first), b = morvatest::ReadFile(second);
        CHECK(a.size() > 100);
        CHECK(a == b);
        // Files carry the platform's line ends; the reader takes either.
        CHECK(a.find("\r\n") != std::string::npos);
        CHECK(Written(one) == Written(two));
    }
}

TEST_CASE("awkward words, strings and numbers come back as written")
{
    std::string dir = morvatest::ScratchDir("clause_awkward");
    std::string first = dir + "\\first.dia", second = dir + "\\second.dia";
    PrologDatabase* made = AwkwardDatabase();
    REQUIRE(made->WriteToFile(first.c_str()));
    PrologDatabase back;
    CHECK(back.Read(first.c_str()));
    CHECK(back.GetErrorCount() == 0);
    REQUIRE(back.Number() == made->Number());
    for (int i = 0; i < made->Number(); ++i) {
        CAPTURE(i);
        PrologTerm* a = ClauseAt(*made, i);
        PrologTerm* b = ClauseAt(back, i);
        if (a->IsFunctor("numbers")) {
            // Reals keep six digits; integral reals come back as integers.
            CHECK(a->Number() == b->Number());
            continue;
        }
        CHECK(Same(a, b));
    }
    REQUIRE(back.WriteToFile(second.c_str()));
    PrologDatabase again;
    CHECK(again.Read(second.c_str()));
    std::string a = morvatest::ReadFile(second);
    CHECK(a == morvatest::ReadFile(first));
    delete made;

    // The same through a string, without the file's line-end translation.
    PrologDatabase* fresh = AwkwardDatabase();
    std::string text = Written(*fresh);
    PrologDatabase viaText;
    CHECK(viaText.ReadFromBuffer(text.data(), text.size()));
    CHECK(Written(viaText) == Written(again));
    delete fresh;
}

// One clause read from text, written as expected, and read back as the same term.
static void CheckOneClauseRoundTrip(const char* text, const char* expected)
{
    CAPTURE(text);
    PrologDatabase first;
    REQUIRE(first.ReadFromString(text));
    REQUIRE(first.Number() == 1);
    std::string written = Written(first);
    CHECK(written == expected);
    PrologDatabase second;
    CHECK(second.ReadFromString(written.c_str()));
    CHECK(second.GetErrorCount() == 0);
    REQUIRE(second.Number() == 1);
    CHECK(Same(ClauseAt(first, 0), ClauseAt(second, 0)));
}

TEST_CASE("clauses read from lists whose head is no word are written as those lists")
{
    // Each came back as "head(...)." before, which does not read: the clause was lost on saving.
    const char* const cases[][2] = {
        {"[1, b].", "[1, b].\n\n"},
        {"[1.5].", "[1.5].\n\n"},
        {"[\"s\", b].", "[\"s\", b].\n\n"},
        {"[[a], b].", "[[a], b].\n\n"},
        {"[f(a), b].", "[[f, a], b].\n\n"},
        {"[id = a, b].", "[id = a, b].\n\n"},
        {"[go, x = 1].", "go(x = 1).\n\n"},
    };
    for (auto& c : cases)
        CheckOneClauseRoundTrip(c[0], c[1]);
}

TEST_CASE("lists headed by = inside an attribute's value are written as lists")
{
    // "x = ab = c" does not read: the clause was lost on saving. Only an argument of a clause or
    // of a list may take the attribute form.
    const char* const cases[][2] = {
        {"f(x = ['=', ab, c]).", "f(x = ['=', ab, c]).\n\n"},
        {"f(x = ['=', ab, ['=', c, d]]).", "f(x = ['=', ab, c = d]).\n\n"},
        {"f(x = [y = ['=', a, b]]).", "f(x = [y = ['=', a, b]]).\n\n"},
        {"f(x = [['=', a, b]]).", "f(x = [a = b]).\n\n"},
        {"f(['=', a, b]).", "f(a = b).\n\n"},
        {"f(x = g(y = ['=', a, 1])).", "f(x = [g, y = ['=', a, 1]]).\n\n"},
    };
    for (auto& c : cases)
        CheckOneClauseRoundTrip(c[0], c[1]);
}

TEST_CASE("files are replaced only when completely written")
{
    std::string dir = morvatest::ScratchDir("clause_replace");
    std::string path = dir + "\\file.ind";
    REQUIRE(morvatest::WriteFile(path, std::string(5000, 'x')));
    PrologDatabase db;
    db.ReadFromString("a(1).");
    CHECK(db.WriteToFile(path.c_str()));
    CHECK(morvatest::ReadFile(path) == "a(1).\r\n\r\n");
    // No temporary file is left beside it.
    CHECK(morvatest::ReadFile(path + ".$$$").empty());
    // Forward slashes are taken as backslashes.
    std::string slashed = path;
    for (char& c : slashed)
        if (c == '\\')
            c = '/';
    PrologDatabase reread;
    CHECK(reread.Read(slashed.c_str()));
    CHECK(reread.Number() == 1);

    // A folder that does not exist: nothing is written, FALSE.
    CHECK_FALSE(db.WriteToFile((dir + "\\missing\\file.ind").c_str()));
    CHECK_FALSE(db.WriteToFile(nullptr));
    // An old file ending in the Ctrl-Z end mark reads.
    REQUIRE(morvatest::WriteFile(path, "a(1).\r\n\x1a"));
    PrologDatabase old;
    CHECK(old.Read(path.c_str()));
    CHECK(old.Number() == 1);
}

// A file is read in place where it can be and copied where it cannot (its size fills its last
// page, it ends in Ctrl-Z, another program holds it open for writing): the clauses are the same
// either way, and a file cut short stops at its last byte.
TEST_CASE("files read in place and files copied give the same clauses")
{
    std::string dir = morvatest::ScratchDir("clause_in_place");
    std::string path = dir + "\\file.ind";
    std::string index = indexFixture, crlf;
    for (char c : index)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // Padded with a comment to a size that fills whole pages.
    auto padded = [&](size_t size) {
        std::string text = crlf + "/*";
        text += std::string(size - text.size() - 2, '-');
        return text + "*/";
    };
    // The same text with line feeds for line ends and no end mark, read from memory.
    auto lineFeeds = [](std::string text) {
        if (!text.empty() && text.back() == '\x1a')
            text.pop_back();
        std::string out;
        for (size_t i = 0; i < text.size(); ++i)
            if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
                out += text[i];
        return out;
    };
    struct Case {
        const char* what;
        std::string bytes;
        bool ok;
    } cases[] = {
        {"CR LF line ends", crlf, true},
        {"4096 bytes", padded(4096), true},
        {"8192 bytes", padded(8192), true},
        {"a final Ctrl-Z", crlf + "\x1a", true},
        {"cut inside a clause", crlf + "tail(x = 1", false},
        {"cut inside a quote", crlf + "tail(x = \"abc", false},
        {"a zero byte", crlf + std::string(1, '\0') + "z(1). y(2).", false},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        REQUIRE(morvatest::WriteFile(path, c.bytes));
        PrologDatabase read, expected;
        CHECK(read.Read(path.c_str()) == (c.ok ? TRUE : FALSE));
        std::string text = lineFeeds(c.bytes);
        CHECK(expected.ReadFromBuffer(text.data(), text.size()) == (c.ok ? TRUE : FALSE));
        CHECK(read.Number() >= 5);
        CHECK(Written(read) == Written(expected));
    }
    // Held open for writing by another program: read all the same.
    REQUIRE(morvatest::WriteFile(path, crlf));
    HANDLE writer = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    REQUIRE(writer != INVALID_HANDLE_VALUE);
    PrologDatabase held, expected;
    CHECK(held.Read(path.c_str()));
    expected.ReadFromString(indexFixture);
    CHECK(Written(held) == Written(expected));
    CloseHandle(writer);
    // The file is free again once read.
    CHECK(morvatest::WriteFile(path, "b(2)."));
}

namespace {

std::string readPath;
int writersRefused = 0;

// A syntax error's handler, heard in the middle of the read: another program tries to write the file.
void TryToWrite(int, char*)
{
    HANDLE writer = CreateFileA(readPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    if (writer == INVALID_HANDLE_VALUE)
        ++writersRefused;
    else
        CloseHandle(writer);
}

}  // namespace

TEST_CASE("no program writes a file while it is read, and it may write it once read")
{
    readPath = morvatest::ScratchDir("clause_held") + "\\file.ind";
    REQUIRE(morvatest::WriteFile(readPath, "bad(. a(1).\r\nb(2).\r\n"));
    writersRefused = 0;
    PrologDatabase db(TryToWrite);
    CHECK_FALSE(db.Read(readPath.c_str()));
    CHECK(db.GetErrorCount() == 2);  // the error and the resumption after its "."
    CHECK(writersRefused == 2);
    CHECK(db.Number() == 2);
    CHECK(morvatest::WriteFile(readPath, "c(3)."));
    PrologDatabase quiet;  // the handler goes with the last database made
}

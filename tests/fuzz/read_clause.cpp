// Clause files (index, diagram, definition and symbol-library files are all clause files): read,
// written back and read again; the second read must give the same clauses.
#include "fuzz_harness.h"

#include "foundation/qzProlog.h"

#include <string.h>

#include <sstream>

namespace {

const char* const dictionary[] = {"(",  ")",  "[",   "]",  ",", "=",  ".", "\"", "'",  "\\", "/*", "*/", "\r\n",
                                  "e+", "-",  "1.5", "2147483648", "-2147483648", "1e+400", "[]", "node(", "id = ",
                                  "\\\"", "\\'", "\\\\", "\n", "'='", "['=', ", nullptr};

void Seeds(std::vector<fuzz::Bytes>& out)
{
    out.push_back("node(id = 5, label = a, x = 10.5, y = -2, text = \"two\nlines\").\n"
                  "arc(id = 6, from = 5, to = 5, points = [[1, 2], [3, 4]], style = 'dotted line').\n");
    out.push_back("card(id = 1, title = \"Index \\\"card\\\"\", items = [item(kind = node, id = 3), [], \"s\"]).\r\n"
                  "  /* a comment */ link(id = 2, from = [1, 3], to = [4, 5]).\r\n");
    out.push_back("'Hello World'(x = 1e+006, y = 1.5e-007, z = -0.5, w = 'it\\'s', v = 'a\\\\b', n = '123', q = '').\n"
                  "go. [a, b]. f(plain, g(1), [x]).\n");
    out.push_back("definition(name = \"Process\", attributes = [\"name\", \"cost\"], symbol = 'Box',\n"
                  "  regions = [region(format = \"%s\", x = 0.0, y = 0.0)], n = 2147483647, m = -2147483648).\n");
    out.push_back("symbol(name = 'Box', shapes = [rectangle(w = 40, h = 20), ellipse(w = 3, h = 3), "
                  "text(s = \"\")], colour = colour(r = 255, g = 0, b = 0)).\n");
    // Lists headed by = as attribute values, also one level deeper: they are no attributes there.
    out.push_back("f(x = ['=', ab, c], y = ['=', ab, ['=', c, d]], z = [w = ['=', a, 1]]).\n");
}

std::string Written(PrologDatabase& database)
{
    std::ostringstream out;
    database.Write(out);
    return out.str();
}

// The clauses that hold something: an empty list read as a clause ("[].") is written as nothing.
int Kept(PrologDatabase& database)
{
    int kept = 0;
    for (qzNode* node = database.First(); node; node = node->Next()) {
        PrologTerm* clause = (PrologTerm*)node->Data();
        kept += clause->Type() != PrologList || clause->GetFirst();
    }
    return kept;
}

void Run(fuzz::Input& input)
{
    PrologDatabase first;
    if (!first.ReadFromBuffer((const char*)input.data, input.size))
        input.Refused();
    std::string text = Written(first);

    PrologDatabase second;
    if (!second.ReadFromBuffer(text.data(), text.size()) || second.GetErrorCount())
        input.Fail("the written file does not read again (%d errors): %.300s", second.GetErrorCount(), text.c_str());
    else if (second.Number() != Kept(first))
        input.Fail("%d clauses read, %d after writing and reading again", Kept(first), second.Number());
    else if (Written(second) != text)
        input.Fail("the clauses changed in writing and reading again: %.300s", text.c_str());

    // A file as the program opens one; its CR LF line ends are line ends, so only files without
    // them must read as the same bytes in memory do.
    if (input.size < 4096 && !memchr(input.data, '\r', input.size)) {
        PrologDatabase fromFile;
        Bool fileOk = fromFile.Read(input.File());
        if (fileOk && !first.GetErrorCount() && Written(fromFile) != text)
            input.Fail("the file and the same bytes in memory read differently");
    }
}

const fuzz::Reader reader = {"clause", ".txt", 1500, Seeds, nullptr, dictionary, Run, nullptr, nullptr, false};
fuzz::Registration registration(reader);

}  // namespace

// Reading and writing a 10 MB index-like clause file (tens of thousands of
// clauses, hashed on "id"), against plain reading and writing of the same bytes.
#include "bench/bench.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "foundation/qzProlog.h"

namespace {

std::string GenerateIndex(size_t targetBytes, int& clauses)
{
    std::string text = "index(version = 3, top_card = 1).\n\n";
    clauses = 1;
    char buf[1024];
    for (int n = 1; text.size() < targetBytes; ++n) {
        snprintf(buf, sizeof(buf),
                 "card(id = %d,\n  type = 'Diagram card',\n  name = \"Card %d with \\\"quotes\\\"\",\n"
                 "  file = \"C:\\\\data\\\\card%d.dia\",\n  x = %d,\n  y = -%d,\n  width = 300.5,\n"
                 "  height = 2.255e+002,\n  items = [%d, %d, %d],\n  tags = [alpha, beta, gamma]).\n\n"
                 "item(id = %d,\n  card = %d,\n  kind = node,\n  label = \"Item of card %d\").\n\n",
                 n, n, n, n % 800, n % 600, 3 * n, 3 * n + 1, 3 * n + 2, 1000000 + n, n, n);
        text += buf;
        clauses += 2;
    }
    return text;
}

double MB(size_t bytes)
{
    return bytes / (1024.0 * 1024.0);
}

}  // namespace

int main()
{
    int clauses = 0;
    std::string text = GenerateIndex(10 * 1024 * 1024, clauses);
    const char* path = "bench_clause_file.ind";
    const char* copy = "bench_clause_copy.ind";
    {
        FILE* f = fopen(path, "wb");
        fwrite(text.data(), 1, text.size(), f);
        fclose(f);
    }
    std::printf("%d clauses, %.1f MB\n", clauses, MB(text.size()));

    double plainRead = morvabench::Seconds(
        [&] {
            FILE* f = fopen(path, "rb");
            std::string bytes(text.size(), '\0');
            size_t n = fread(&bytes[0], 1, bytes.size(), f);
            fclose(f);
            morvabench::Keep((long long)n);
        },
        5);
    double parse = morvabench::Seconds(
        [&] {
            PrologDatabase db(PrologHashInteger, "id", 500);
            Bool ok = db.Read(path);
            if (!ok || db.Number() != clauses)
                std::printf("read failed: %d clauses, %d errors\n", db.Number(), db.GetErrorCount());
            morvabench::Keep(db.Number());
        },
        3);

    PrologDatabase db(PrologHashInteger, "id", 500);
    db.Read(path);
    std::ostringstream once;
    db.Write(once);
    size_t written = once.str().size();
    double plainWrite = morvabench::Seconds(
        [&] {
            std::ofstream out(copy);
            out.write(once.str().data(), (std::streamsize)written);
        },
        5);
    double write = morvabench::Seconds([&] { morvabench::Keep(db.WriteToFile(copy)); }, 3);
    double lookups = morvabench::Seconds(
        [&] {
            long found = 0;
            for (int n = 1; n <= clauses / 2; ++n)
                found += db.HashFind("card", (long)n) != nullptr;
            morvabench::Keep(found);
        },
        3);
    double scan = morvabench::Seconds(
        [&] {
            long found = 0;
            db.BeginFind();
            while (db.FindClauseByFunctor("card"))
                ++found;
            morvabench::Keep(found);
        },
        3);

    std::printf("read  %.1f MB/s, write %.1f MB/s, %.0f hash lookups per ms\n", MB(text.size()) / parse,
                MB(written) / write, (clauses / 2) / (lookups * 1e3));
    morvabench::Ratio("read and parse 10 MB clause file / plain read of it", parse, plainRead);
    morvabench::Ratio("write 10 MB clause file via temporary / plain text write", write, plainWrite);
    morvabench::Ratio("one hash lookup per card / one functor scan over all clauses", lookups, scan);
    remove(path);
    remove(copy);
    return 0;
}

// Reading and writing clause files against plain reading and writing of the
// same bytes (the read's floor is a fresh-buffer read: a buffer allocated and
// filled from the file for each run): a 10 MB index-like file (tens of thousands of clauses, hashed
// on "id", CR LF line ends as the program writes them), a 10 MB file of long
// strings and deep lists, and a file of 100,000 quotes without a closing
// quote (linear: twice the quotes take twice the time).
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
    std::string text = "index(version = 3, top_card = 1).\r\n\r\n";
    clauses = 1;
    char buf[1024];
    for (int n = 1; text.size() < targetBytes; ++n) {
        snprintf(buf, sizeof(buf),
                 "card(id = %d,\r\n  type = 'Diagram card',\r\n  name = \"Card %d with \\\"quotes\\\"\",\r\n"
                 "  file = \"C:\\\\data\\\\card%d.dia\",\r\n  x = %d,\r\n  y = -%d,\r\n  width = 300.5,\r\n"
                 "  height = 2.255e+002,\r\n  items = [%d, %d, %d],\r\n  tags = [alpha, beta, gamma]).\r\n\r\n"
                 "item(id = %d,\r\n  card = %d,\r\n  kind = node,\r\n  label = \"Item of card %d\").\r\n\r\n",
                 n, n, n, n % 800, n % 600, 3 * n, 3 * n + 1, 3 * n + 2, 1000000 + n, n, n);
        text += buf;
        clauses += 2;
    }
    return text;
}

// Clauses of long strings (with escapes and line ends), point lists and a
// list nested 60 deep.
std::string GenerateLongAndDeep(size_t targetBytes, int& clauses)
{
    std::string text;
    clauses = 0;
    std::string deep;
    for (int d = 0; d < 60; ++d)
        deep += "[w" + std::to_string(d) + ", ";
    deep += "leaf";
    deep += std::string(60, ']');
    for (int n = 1; text.size() < targetBytes; ++n) {
        text += "note(id = " + std::to_string(n) + ",\r\n  text = \"";
        for (int line = 0; line < 20; ++line)
            text += "Line " + std::to_string(line) + " of note " + std::to_string(n) +
                    " says \\\"see C:\\\\notes\\\\n.txt\\\" and goes on for a while.\r\n";
        text += "\",\r\n  points = [";
        for (int i = 0; i < 24; ++i)
            text += (i ? ", [" : "[") + std::to_string(i * 7 % 500) + ", " + std::to_string(n % 900) + ".25]";
        text += "],\r\n  tree = " + deep + ").\r\n\r\n";
        ++clauses;
    }
    return text;
}

// Each line holds a clause with a quote that no closing quote follows (the
// later ones are all escaped) and a sound clause after it.
std::string GenerateOpenQuotes(int quotes)
{
    std::string text;
    for (int n = 0; n < quotes; ++n)
        text += "f(x = \\\"a). g(n = " + std::to_string(n) + ").\n";
    return text;
}

double MB(size_t bytes)
{
    return bytes / (1024.0 * 1024.0);
}

void Save(const char* path, const std::string& text)
{
    FILE* f = fopen(path, "wb");
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
}

// The best time of Read alone: the database is made before and cleared after.
double ClauseRead(const char* path, int clauses, double* clear = nullptr, int runs = 7)
{
    PrologDatabase* db = nullptr;
    double bestClear = 1e30;
    double read = morvabench::Seconds([&] { db = new PrologDatabase(PrologHashInteger, "id", 500); },
                                      [&] {
                                          db->Read(path);
                                          morvabench::Keep(db->Number());
                                      },
                                      [&] {
                                          if (db->Number() != clauses)
                                              std::printf("read failed: %d clauses, %d errors\n", db->Number(),
                                                          db->GetErrorCount());
                                          double c = morvabench::Seconds([&] { delete db; }, 1);
                                          if (c < bestClear)
                                              bestClear = c;
                                      },
                                      runs);
    if (clear)
        *clear = bestClear;
    return read;
}

// One read into a new database, timed, and the page faults it took (-1 when they are not counted).
long long FaultedRead(const char* path, double& seconds)
{
    PrologDatabase* db = new PrologDatabase(PrologHashInteger, "id", 500);
    long long before = morvabench::PageFaults();
    seconds = morvabench::Seconds([&] { db->Read(path); }, 1);
    long long after = morvabench::PageFaults();
    delete db;
    return before >= 0 && after >= before ? after - before : -1;
}

}  // namespace

int main()
{
    const char* path = "bench_clause_file.ind";
    const char* copy = "bench_clause_copy.ind";

    int clauses = 0;
    std::string text = GenerateIndex(10 * 1024 * 1024, clauses);
    Save(path, text);
    std::printf("index-like file: %d clauses, %.1f MB\n", clauses, MB(text.size()));
    double plainRead = morvabench::FreshRead(path);
    double warmRead = morvabench::WarmRead(path);
    // The first read in the process: its pools have no memory yet, so every block it takes is a
    // new page (what opening the first file costs); the timed reads after it reuse those pages.
    double firstRead = 0;
    long long firstFaults = FaultedRead(path, firstRead);
    double clear = 0;
    double read = ClauseRead(path, clauses, &clear);
    // What of the read is new memory: the page faults of one more read, after the timed ones.
    double faultedRead = 0;
    long long readFaults = FaultedRead(path, faultedRead);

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
    double write = morvabench::Seconds([&] { morvabench::Keep(db.WriteToFile(copy)); }, 5);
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
    db.ClearDatabase();

    int deepClauses = 0;
    std::string deepText = GenerateLongAndDeep(10 * 1024 * 1024, deepClauses);
    Save(path, deepText);
    std::printf("long strings and deep lists: %d clauses, %.1f MB\n", deepClauses, MB(deepText.size()));
    double plainDeep = morvabench::FreshRead(path);
    double readDeep = ClauseRead(path, deepClauses);

    std::string open = GenerateOpenQuotes(100000);
    Save(path, open);
    double plainOpen = morvabench::FreshRead(path);
    double readOpen = ClauseRead(path, 100000, nullptr, 5);
    Save(path, GenerateOpenQuotes(50000));
    double readHalfOpen = ClauseRead(path, 50000, nullptr, 5);

    std::printf("read index %.1f MB/s, read long and deep %.1f MB/s, write %.1f MB/s, %.0f hash lookups per ms\n",
                MB(text.size()) / read, MB(deepText.size()) / readDeep, MB(written) / write,
                (clauses / 2) / (lookups * 1e3));
    morvabench::Goal("read 10 MB index-like clause file / fresh-buffer read", read, plainRead, 2);
    morvabench::Ratio("  the same / read into a warm reused buffer", read, warmRead);
    morvabench::FreshPagesNote("fresh-buffer read", text.size(), plainRead);
    if (readFaults >= 0) {
        double perPage = morvabench::FreshPageSeconds(text.size());
        std::printf("  the read's own new pages: %lld page faults in one read of %.3f ms, at %.2f us each %.3f ms\n",
                    readFaults, faultedRead * 1e3, perPage * 1e6, readFaults * perPage * 1e3);
    } else
        std::printf("  the read's own new pages: page faults are not counted here\n");
    morvabench::Ratio("  the first read in the process / fresh-buffer read", firstRead, plainRead);
    if (firstFaults >= 0)
        std::printf("  its new pages: %lld (%.1f MB, %.1f times the file)\n", firstFaults,
                    MB((size_t)firstFaults * 4096), (double)firstFaults * 4096 / (double)text.size());
    morvabench::Ratio("read 10 MB of long strings and deep lists / fresh read", readDeep, plainDeep);
    morvabench::Ratio("clear the index's clauses / fresh read of the file", clear, plainRead);
    morvabench::Ratio("write 10 MB clause file via temporary / plain text write", write, plainWrite);
    morvabench::Ratio("read 100,000 open quotes / fresh read of them", readOpen, plainOpen);
    morvabench::Ratio("read 100,000 open quotes / 50,000 (linear: 2)", readOpen, readHalfOpen);
    morvabench::Ratio("one hash lookup per card / one functor scan over all clauses", lookups, scan);
    remove(path);
    remove(copy);
    return 0;
}

// Comparing a layout with Graphviz's dot on the same graph: dot run as a native program from the
// folder it is installed in (its plain-text drawing read back), and the edge crossings of a drawing
// counted from its node centres in one way for every layout (straight lines between centres).
#ifndef MORVA_BENCH_DOT_COMPARE_H
#define MORVA_BENCH_DOT_COMPARE_H

#include "bench/native_shell.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "tests/shapes/graph_reference.h"

namespace dotbench {

struct Point {
    double x, y;
};

// Edges whose straight lines cross (edges sharing an end never count).
inline long Crossings(const graphref::Graph& g, const std::vector<Point>& at)
{
    auto side = [](const Point& a, const Point& b, const Point& c) {
        const double d = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        return d > 1e-9 ? 1 : (d < -1e-9 ? -1 : 0);
    };
    long count = 0;
    for (size_t i = 0; i < g.edges.size(); ++i)
        for (size_t j = i + 1; j < g.edges.size(); ++j) {
            const auto [a, b] = g.edges[i];
            const auto [c, d] = g.edges[j];
            if (a == c || a == d || b == c || b == d)
                continue;
            const Point &p = at[(size_t)a], &q = at[(size_t)b], &r = at[(size_t)c], &s = at[(size_t)d];
            const int s1 = side(p, q, r), s2 = side(p, q, s), s3 = side(r, s, p), s4 = side(r, s, q);
            if (s1 * s2 < 0 && s3 * s4 < 0)
                ++count;
        }
    return count;
}

inline long DistinctRows(const std::vector<Point>& at)
{
    std::set<long> rows;
    for (const Point& p : at)
        rows.insert((long)(p.y * 100 + (p.y < 0 ? -0.5 : 0.5)));
    return (long)rows.size();
}

// dot, run as a native program from the folder it is installed in. Wine names Unix paths for
// Windows programs; elsewhere (or without dot) there is nothing to compare with.
class Dot
{
public:
    Dot() : folder(TempFolder()), native(folder, {"/usr/bin/dot"}) {}
    ~Dot()
    {
        for (const std::string& f : files)
            DeleteFileA(f.c_str());
        if (!folder.empty())
            RemoveDirectoryA(folder.c_str());
    }
    bool Ok() const { return native.Ok(); }

    // Writes the graph in dot's language, nodes in order and then the edges.
    std::string Write(const graphref::Graph& g, const std::string& name)
    {
        const std::string path = folder + "\\" + name + ".gv";
        FILE* f = std::fopen(path.c_str(), "w");
        if (!f)
            return "";
        std::fprintf(f, "digraph G {\n");
        for (long i = 0; i < g.n; ++i)
            std::fprintf(f, "n%ld;\n", i);
        for (const auto& e : g.edges)
            std::fprintf(f, "n%ld -> n%ld;\n", e.first, e.second);
        std::fprintf(f, "}\n");
        std::fclose(f);
        Track(path);
        return name;
    }

    // Lays out the named graph into its plain-text drawing; the seconds it took, -1 on failure.
    double Run(const std::string& name)
    {
        const std::string out = folder + "\\" + name + ".plain";
        DeleteFileA(out.c_str());
        Track(out);
        Track(folder + "\\" + name + ".ns");
        const std::string u = native.UnixFolder() + "/" + name;
        const long long nanoseconds = native.Timed("/usr/bin/dot -Tplain -o " + u + ".plain " + u + ".gv", name);
        if (nanoseconds < 0 || GetFileAttributesA(out.c_str()) == INVALID_FILE_ATTRIBUTES)
            return -1;
        return (double)nanoseconds * 1e-9;
    }

    // The node centres of the drawing dot made of the named graph.
    std::vector<Point> Positions(const std::string& name, long n)
    {
        std::vector<Point> at((size_t)n, Point{0, 0});
        FILE* f = std::fopen((folder + "\\" + name + ".plain").c_str(), "r");
        if (!f)
            return at;
        char text[4096];
        while (std::fgets(text, sizeof text, f)) {
            long id;
            double x, y;
            if (std::sscanf(text, "node n%ld %lf %lf", &id, &x, &y) == 3 && id >= 0 && id < n)
                at[(size_t)id] = {x, -y};  // dot's y grows upward
        }
        std::fclose(f);
        return at;
    }

private:
    static std::string TempFolder()
    {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        const std::string made = std::string(temp) + "morva-graph-bench-" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(made.c_str(), nullptr);
        return made;
    }

    void Track(const std::string& path)
    {
        if (std::find(files.begin(), files.end(), path) == files.end())
            files.push_back(path);
    }

    std::string folder;
    morvabench::NativeShell native;
    std::vector<std::string> files;
};

inline double BestOf(int runs, Dot& dot, const std::string& name)
{
    double best = -1;
    for (int i = 0; i < runs; ++i) {
        const double s = dot.Run(name);
        if (s < 0)
            return -1;
        if (best < 0 || s < best)
            best = s;
    }
    return best;
}

}  // namespace dotbench

#endif

// Graph layout against Graphviz's dot on one seeded family of random acyclic graphs (E = 1.5 N,
// each edge within N/5 of its source, N from 100 to 2,000): the time of each, their ratio, the
// layers each used and the edge crossings of each drawing, counted from the node positions in one
// way for both (straight lines between node centres). Our time covers building the graph and
// laying it out; dot runs as a native program on the same graph written as a file, and its time
// less that of an empty graph (its start-up) is set against ours. The target: at least 5 times
// faster than dot at every size; crossings are shown, not tuned.
//
// Then the row descent on layered complete-bipartite ladders: its node visits for each doubling
// of the number of layers, without and with rungs that skip a layer.
#include "bench/bench.h"
#include "bench/native_shell.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/shapes/graph_reference.h"

namespace {

struct Point {
    double x, y;
};

// Edges whose straight lines cross (edges sharing an end never count).
long Crossings(const graphref::Graph& g, const std::vector<Point>& at)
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

long DistinctRows(const std::vector<Point>& at)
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

double BestOf(int runs, Dot& dot, const std::string& name)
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

void CompareWithDot()
{
    Dot dot;
    if (!dot.Ok())
        std::printf("dot was not found (Debian package graphviz, run under Wine): only our own figures\n");
    double startUp = -1;
    if (dot.Ok()) {
        graphref::Graph empty;
        dot.Write(empty, "empty");
        startUp = BestOf(5, dot, "empty");
        std::printf("dot start-up (an empty graph): %.1f ms\n", startUp * 1e3);
    }
    std::printf("\n%6s %6s %10s %10s %10s %8s %9s %9s %10s %10s\n", "nodes", "edges", "ours ms", "dot ms",
                "dot-start", "ratio", "layers", "dot's", "crossings", "dot's");
    for (long n : {100L, 200L, 500L, 1000L, 2000L}) {
        graphref::Random random(1000 + (uint64_t)n);
        const graphref::Graph g = graphref::RandomGraph(random, n, n * 3 / 2, true, n / 5);
        std::vector<Point> ours((size_t)n);
        long layers = 0;
        const double seconds = morvabench::Seconds(
            [&] {
                qzGraphLayout layout;
                layout.SetBoundingBox(0, 0, 1000, 1000);
                graphref::Load(layout, g);
                layout.DoLayout();
                for (long i = 0; i < n; ++i)
                    ours[(size_t)i] = {layout.GetNodeX(i), layout.GetNodeY(i)};
                layers = layout.GetDeepestRow() + 1;
            },
            7);
        const long ourCrossings = Crossings(g, ours);
        if (!dot.Ok()) {
            std::printf("%6ld %6zu %10.3f %10s %10s %8s %9ld %9s %10ld %10s\n", n, g.edges.size(), seconds * 1e3, "-",
                        "-", "-", layers, "-", ourCrossings, "-");
            continue;
        }
        const std::string name = "g" + std::to_string(n);
        dot.Write(g, name);
        const double dotSeconds = BestOf(n >= 1000 ? 3 : 5, dot, name);
        if (dotSeconds < 0) {
            std::printf("%6ld: dot failed\n", n);
            continue;
        }
        const std::vector<Point> theirs = dot.Positions(name, n);
        const double dotLayout = std::max(dotSeconds - startUp, 0.0);
        std::printf("%6ld %6zu %10.3f %10.1f %10.1f %8.0f %9ld %9ld %10ld %10ld\n", n, g.edges.size(), seconds * 1e3,
                    dotSeconds * 1e3, dotLayout * 1e3, dotLayout / seconds, layers, DistinctRows(theirs),
                    ourCrossings, Crossings(g, theirs));
    }
}

void LadderVisits()
{
    std::printf("\nRow descent on ladders: node visits (each placement of a node counts)\n");
    for (long width : {2L, 4L})
        for (bool skips : {false, true}) {
            std::printf("\nwidth %ld, %s\n%8s %8s %10s %10s %10s\n", width,
                        skips ? "rungs also to the layer after next" : "rungs to the next layer only", "layers",
                        "nodes", "visits", "per node", "doubling");
            long previous = 0;
            for (long layers = 16; layers <= 512; layers *= 2) {
                const graphref::Graph g = graphref::Ladder(layers, width, skips);
                graphref::DescentProbe probe;
                graphref::Load(probe, g);
                const long visits = probe.Descend().visits;
                std::printf("%8ld %8ld %10ld %10.1f", layers, g.n, visits, (double)visits / (double)g.n);
                if (previous > 0)
                    std::printf(" %10.2f\n", (double)visits / (double)previous);
                else
                    std::printf(" %10s\n", "-");
                previous = visits;
            }
        }
}

}  // namespace

int main()
{
    std::printf("Graph layout against dot (x86_64 build under Wine when run by tools/bench.sh; dot native)\n");
    CompareWithDot();
    LadderVisits();
    return 0;
}

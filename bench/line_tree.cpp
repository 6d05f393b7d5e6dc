// Line lookups in the text buffer's line tree: a million random lookups by number and by position
// on 10,000 and on 100,000 lines. The tree is balanced, so ten times the lines should cost about
// log(100000)/log(10000) = 1.25 times as much per lookup, not ten; the larger tree no longer fits
// the processor's caches, which adds to its time per node.
#include "bench/bench.h"

#include "textwidgets/media/qzLineRecord.h"

#include <random>

namespace {

struct LineTree {
    qzLineRecord* root = qzLineRecord::Sentinel();
    int total = 0;
    explicit LineTree(int lines)
    {
        qzLineRecord* last = qzLineRecord::InsertLine(nullptr, root, FALSE);
        last->ChangeLength(40);
        for (int i = 1; i < lines; ++i) {
            last = qzLineRecord::InsertLine(last, root, FALSE);
            last->ChangeLength(20 + i % 50);
        }
        total = last->StartPosition() + last->length;
    }
    ~LineTree() { qzLineRecord::DeleteTree(root); }
};

const int lookups = 1000000;

double Lookups(LineTree& tree, int lines)
{
    return morvabench::Seconds([&] {
        std::mt19937 random(7);
        long long sum = 0;
        for (int i = 0; i < lookups / 2; ++i) {
            sum += tree.root->LineAt(int(random() % unsigned(lines)))->length;
            sum += tree.root->LineHolding(int(random() % unsigned(tree.total)))->Number();
        }
        morvabench::Keep(sum);
    }, 5);
}

// The mean number of nodes a lookup by number passes: the work the time above is made of,
// free of the cache misses that grow with the tree's size.
double MeanDepth(LineTree& tree, int lines)
{
    std::mt19937 random(7);
    long long sum = 0;
    const int samples = 100000;
    for (int i = 0; i < samples; ++i)
        for (qzLineRecord* l = tree.root->LineAt(int(random() % unsigned(lines))); !qzLineRecord::IsNone(l);
             l = l->parent)
            ++sum;
    return double(sum) / samples;
}

} // namespace

int main()
{
    LineTree small(10000), large(100000);
    double a = Lookups(small, 10000);
    double b = Lookups(large, 100000);
    std::printf("10,000 lines: %.1f ns per lookup\n", a * 1e9 / lookups);
    std::printf("100,000 lines: %.1f ns per lookup\n", b * 1e9 / lookups);
    double da = MeanDepth(small, 10000), db = MeanDepth(large, 100000);
    std::printf("mean nodes per lookup: %.2f on 10,000 lines, %.2f on 100,000 lines, ratio %.2f\n", da, db, db / da);
    morvabench::Ratio("lookup on 100,000 lines / on 10,000 lines (logarithmic: about 1.25, linear: 10)", b, a);
    return 0;
}

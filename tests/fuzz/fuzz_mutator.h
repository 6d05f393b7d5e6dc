// The harness's mutator: a damaged input made from small valid ones, the same for the same seed
// and iteration on every machine and build (no library random numbers, whose sequences differ).
#ifndef MORVA_TESTS_FUZZ_FUZZ_MUTATOR_H
#define MORVA_TESTS_FUZZ_FUZZ_MUTATOR_H

#include <stdint.h>

#include <string>
#include <vector>

namespace fuzz {

// splitmix64: small, fast and the same everywhere.
class Random
{
public:
    explicit Random(uint64_t seed) : state(seed) {}
    // The generator of one iteration of a run, independent of every other iteration, so that any
    // iteration replays alone.
    static Random ForIteration(uint64_t seed, uint64_t iteration);

    uint64_t Next();
    // 0 .. n - 1 (0 when n is 0).
    size_t Below(size_t n) { return n ? (size_t)(Next() % n) : 0; }
    bool OneIn(size_t n) { return Below(n) == 0; }

private:
    uint64_t state;
};

// One mutant: a seed chosen, then one to eight changes (bit flips, interesting bytes and 16/32-bit
// values in either byte order, small sums, random bytes, truncation, chunks duplicated, deleted or
// overwritten, a splice with another seed, dictionary tokens inserted or laid over), no longer
// than maxSize.
std::string Mutate(const std::vector<std::string>& seeds, const char* const* dictionary, Random& random,
                   size_t maxSize);

}  // namespace fuzz

#endif

/*
 * Turns a seed into a damaged input by applying a chain of random edits to one string, each edit
 * working on what the last one left. Every choice is drawn from the single Random passed by
 * reference, so adding, dropping or reordering a draw changes all that follows and old iterations
 * no longer replay. Edits may lengthen the string freely, since the size limit is applied once, at
 * the end.
 */
#include "fuzz_mutator.h"

#include <string.h>

namespace fuzz {

// Steps the state by an odd constant and mixes a copy of it; the mixed value never goes back into
// the state. All arithmetic wraps at 64 bits.
uint64_t Random::Next()
{
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

Random Random::ForIteration(uint64_t seed, uint64_t iteration)
{
    // Neighbouring iterations start one apart (seed 0 gives states 4 and 5), so the second mixed
    // output, not this sum, becomes the new generator's state.
    Random mix(seed * 0xD1B54A32D192ED03ull + iteration);
    mix.Next();
    return Random(mix.Next());
}

namespace {

// Values at the edges of what lengths, counts and offsets are checked against.
const uint8_t interesting8[] = {0, 1, 2, 0x7F, 0x80, 0x81, 0xFF, 0xFE, 0x10, 0x20, 0x40, 0x64};
const uint16_t interesting16[] = {0, 1, 0x7FFF, 0x8000, 0xFFFF, 0xFFFE, 0x00FF, 0x0100, 0x0200, 0x1000, 1000, 4096, 32767};
const uint32_t interesting32[] = {0,          1,          0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0xFFFFFFFE,
                                  0x0000FFFF, 0x00010000, 0x01000000, 0x3FFFFFFF, 0x40000000, 100000,
                                  0x7FFFFFF0, 0xC0000000};

// Overwrites in place and never grows the string: bytes that would fall past the end are dropped.
// 0x1234 at width 2 is stored as 12 34 big-endian, 34 12 otherwise.
void PutValue(std::string& bytes, size_t at, uint32_t value, int width, bool bigEndian)
{
    for (int i = 0; i < width && at + i < bytes.size(); i++) {
        int shift = bigEndian ? 8 * (width - 1 - i) : 8 * i;
        bytes[at + i] = (char)(value >> shift);
    }
}

// Bytes past the end count as zero, so a big-endian read of width 2 on a last byte 0x12 gives
// 0x1200. The unsigned char cast keeps bytes from 0x80 up from spreading sign bits.
uint32_t GetValue(const std::string& bytes, size_t at, int width, bool bigEndian)
{
    uint32_t value = 0;
    for (int i = 0; i < width && at + i < bytes.size(); i++) {
        int shift = bigEndian ? 8 * (width - 1 - i) : 8 * i;
        value |= (uint32_t)(unsigned char)bytes[at + i] << shift;
    }
    return value;
}

size_t DictionarySize(const char* const* dictionary)
{
    size_t n = 0;
    while (dictionary && dictionary[n])
        n++;
    return n;
}

void MutateOnce(std::string& bytes, const std::vector<std::string>& seeds, const char* const* dictionary,
                Random& random)
{
    size_t size = bytes.size();
    size_t words = DictionarySize(dictionary);
    // Width and byte order are drawn before the case is known, so they use two draws even where
    // the case ignores them.
    int width = 1 << random.Below(3);  // 1, 2 or 4 bytes
    bool bigEndian = random.OneIn(2);
    // Without tokens only cases 0 to 10 can come up, as the last two index the dictionary.
    switch (random.Below(words ? 13 : 11)) {
    case 0:  // a bit flip
        if (size)
            bytes[random.Below(size)] ^= (char)(1 << random.Below(8));
        break;
    case 1:  // a random byte
        if (size)
            bytes[random.Below(size)] = (char)random.Next();
        break;
    case 2:  // an interesting value of one, two or four bytes, in either byte order
    case 3: {
        if (!size)
            break;
        uint32_t value = width == 1   ? interesting8[random.Below(sizeof interesting8)]
                         : width == 2 ? interesting16[random.Below(sizeof interesting16 / 2)]
                                      : interesting32[random.Below(sizeof interesting32 / 4)];
        PutValue(bytes, random.Below(size), value, width, bigEndian);
        break;
    }
    case 4: {  // a small sum on a value: a length or count one off, or a little more
        if (!size)
            break;
        size_t at = random.Below(size);
        // Gives -17 to 17. The sum wraps and only the low bytes are stored: a single byte 0 less 1
        // becomes 0xFF.
        int32_t delta = (int32_t)random.Below(35) - 17;
        PutValue(bytes, at, GetValue(bytes, at, width, bigEndian) + (uint32_t)delta, width, bigEndian);
        break;
    }
    case 5:  // truncation
        bytes.resize(random.Below(size + 1));
        break;
    case 6: {  // a chunk duplicated in place
        if (!size)
            break;
        // The length depends on the position and stays inside the string: with size 10 and from 7
        // it is 1 to 3.
        size_t from = random.Below(size), length = 1 + random.Below(size - from < 64 ? size - from : 64);
        bytes.insert(from, bytes.substr(from, length));
        break;
    }
    case 7: {  // a chunk deleted
        if (!size)
            break;
        size_t from = random.Below(size);
        bytes.erase(from, 1 + random.Below(size - from < 64 ? size - from : 64));
        break;
    }
    case 8: {  // a chunk copied over another place
        if (size < 2)
            break;
        size_t from = random.Below(size), to = random.Below(size);
        size_t length = 1 + random.Below(32);
        // The chunk is clipped at the end of the string, but laying it down may lengthen it: 4
        // bytes put at 8 in a string of 10 make 12.
        std::string chunk = bytes.substr(from, length);
        bytes.replace(to, chunk.size(), chunk);
        break;
    }
    case 9: {  // a splice: the start of this input, the end of another seed
        const std::string& other = seeds[random.Below(seeds.size())];
        size_t cut = random.Below(size + 1);
        size_t otherCut = random.Below(other.size() + 1);
        bytes = bytes.substr(0, cut) + other.substr(otherCut);
        break;
    }
    case 10: {  // random bytes inserted
        size_t at = random.Below(size + 1), count = 1 + random.Below(8);
        std::string fill;
        for (size_t i = 0; i < count; i++)
            fill += (char)random.Next();
        bytes.insert(at, fill);
        break;
    }
    case 11: {  // a token inserted
        const char* token = dictionary[random.Below(words)];
        bytes.insert(random.Below(size + 1), token);
        break;
    }
    default: {  // a token laid over
        const char* token = dictionary[random.Below(words)];
        size_t at = random.Below(size + 1);
        bytes.replace(at, strlen(token), token);
        break;
    }
    }
}

}  // namespace

std::string Mutate(const std::vector<std::string>& seeds, const char* const* dictionary, Random& random,
                   size_t maxSize)
{
    // A copy, so the seeds stay unchanged for later mutants. There must be at least one seed,
    // because Below(0) still gives index 0.
    std::string bytes = seeds[random.Below(seeds.size())];
    // Mostly few changes, now and then many.
    int changes = 1 + (int)random.Below(random.OneIn(4) ? 8 : 2);
    for (int i = 0; i < changes; i++)
        MutateOnce(bytes, seeds, dictionary, random);
    if (bytes.size() > maxSize)
        bytes.resize(maxSize);
    return bytes;
}

}  // namespace fuzz

#include "foundation/qzPooledBlocks.h"

#include "foundation/qzBlockPool.h"
#include "foundation/qzUtilities.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>
#include <unordered_set>
#include <utility>

namespace {

// Pools by steps of 16 bytes; larger objects come from the program's operator new (the tests that
// watch what a damaged file makes the program ask for see them there).
const size_t Step = 16;
const size_t PoolCount = 64;

template <size_t... I> struct Pools {
    qzBlockPool pool[sizeof...(I)] = {qzBlockPool((I + 1) * Step)...};
};
template <size_t... I> constexpr Pools<I...> MakePools(std::index_sequence<I...>) { return Pools<I...>(); }

// Made at constant initialisation, usable by objects made in static constructors.
auto pools = MakePools(std::make_index_sequence<PoolCount>());

}  // namespace

void* qzTakeBlock(size_t size)
{
    size_t n = (size + Step - 1) / Step;
    return n >= 1 && n <= PoolCount ? pools.pool[n - 1].Take() : ::operator new(size, std::nothrow);
}

void* qzTakeBlockOrFail(size_t size)
{
    void* block = qzTakeBlock(size);
    if (!block)
        throw std::bad_alloc();
    return block;
}

static bool poisonFreed = false;

void qzPoisonFreedBlocks(bool on) { poisonFreed = on; }

void qzGiveBlock(void* block, size_t size)
{
    if (!block)
        return;
    size_t n = (size + Step - 1) / Step;
    if (poisonFreed)
        memset(block, 0xDD, n >= 1 && n <= PoolCount ? n * Step : size);
    if (n >= 1 && n <= PoolCount)
        pools.pool[n - 1].Give(block);
    else
        ::operator delete(block);
}

const char* qzSharedText(const char* name)
{
    if (!name)
        return nullptr;
    // The few texts asked last come again for most objects of a file, in turn (a shape's regions'
    // names and colours, one after the other), where the hash of each would cost more. Taken in
    // turn, the slots must outnumber the texts of one object: a node image of two regions asks
    // for five, and with four slots each found its slot taken by then.
    static const char* recent[8] = {};
    static unsigned next = 0;
    for (const char* text : recent)
        if (text && qzSameText(text, name))
            return text;
    static std::unordered_set<std::string_view>* names = new std::unordered_set<std::string_view>;
    auto found = names->find(name);
    if (found == names->end()) {
        size_t length = strlen(name);
        char* copy = new char[length + 1];
        memcpy(copy, name, length + 1);
        found = names->insert(std::string_view(copy, length)).first;
    }
    recent[next++ % 8] = found->data();
    return found->data();
}

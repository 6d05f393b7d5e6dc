// Deliberately faulty readers for the harness's self-test (harness_selftest.sh): each trusts a
// count in its input's first byte the way a careless reader trusts a length field, and each
// detector must catch one of them within a short run.
#include "fuzz_harness.h"

namespace {

void Seeds(std::vector<fuzz::Bytes>& out) { out.push_back(std::string("\x03" "abc", 4)); }

// Reads as many bytes as the count claims: past the end of its input.
void Overread(fuzz::Input& input)
{
    if (!input.size)
        return;
    volatile unsigned sum = 0;
    for (size_t i = 0; i < input.data[0]; i++)
        sum = sum + input.data[1 + i];
}

// Steps through the input by the count: forever when it is 0.
void Loop(fuzz::Input& input)
{
    if (!input.size)
        return;
    volatile unsigned sum = 0;
    for (size_t i = 1; i < input.size; i += input.data[0] % 8)
        sum = sum + input.data[i];
}

// Frees its buffer on the error path and again on the way out when the count is too large.
void DoubleFree(fuzz::Input& input)
{
    char* volatile buffer = new char[16];
    if (input.size && input.data[0] > input.size - 1)
        delete[] buffer;
    delete[] buffer;
}

const fuzz::Reader overread = {"selftest-overread", ".bin", 200, Seeds, nullptr, nullptr, Overread, nullptr, nullptr, true};
const fuzz::Reader loop = {"selftest-loop", ".bin", 200, Seeds, nullptr, nullptr, Loop, nullptr, nullptr, true};
const fuzz::Reader doubleFree = {"selftest-doublefree", ".bin", 200, Seeds, nullptr, nullptr, DoubleFree, nullptr, nullptr, true};
fuzz::Registration registrations[] = {fuzz::Registration(overread), fuzz::Registration(loop),
                                      fuzz::Registration(doubleFree)};

}  // namespace

// The readers' fuzz harness: every reader of outside files is fed mutants of small valid inputs,
// and whatever a user would do next with what it read is done too. A crash, a hang past the time
// bound, heap damage or a failed check of the reader's own is a finding: the harness prints the
// seed and iteration, saves the input and exits non-zero.
//
// Adding a reader is one file, tests/fuzz/read_<name>.cpp, holding a static fuzz::Reader of that
// name and a fuzz::Registration of it: CMake gives every such file a short run in the test
// command, and tools/fuzz.sh runs it long.
#ifndef MORVA_TESTS_FUZZ_FUZZ_HARNESS_H
#define MORVA_TESTS_FUZZ_FUZZ_HARNESS_H

#include <stddef.h>

#include "graphics/qzCanvasDC.h"

#include <string>
#include <vector>

namespace fuzz {

typedef std::string Bytes;

// One input on its way through a reader.
class Input
{
public:
    // The bytes; the page right after the last one can be neither read nor written, and the
    // bytes themselves are read-only, so a reader that reads past its buffer or writes into it
    // faults at once.
    const unsigned char* data;
    size_t size;

    // A copy as a string (for readers that take a terminated text).
    Bytes Copy() const { return Bytes((const char*)data, size); }
    // A scratch file (Windows path) holding the input, written on the first call.
    const char* File();
    // A second scratch file path for what a reader writes (nothing is written there here).
    const char* OutputFile();

    // The reader refused the input with an error: counted, not a finding.
    void Refused() { refused = true; }
    // A wrong result: a finding with this text.
    void Fail(const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;

    bool refused = false;
    bool written = false;
    std::string failure;
    std::string file, outputFile;
};

struct Reader {
    const char* name;       // also the file name read_<name>.cpp and the ctest name fuzz/<name>
    const char* extension;  // of scratch files and saved findings, ".bmp"
    int shortRun;           // iterations of the test command's short run
    // Small valid inputs covering the format's variants; files named from the repository root
    // ("tests/graphics/fixtures/*.bmp") are added to them.
    void (*seeds)(std::vector<Bytes>& out);
    const char* seedFiles;  // wildcards from the repository root, apart by ';', or null
    // Tokens of the format the mutator inserts; null-terminated list, or null.
    const char* const* dictionary;
    void (*run)(Input& input);
    // Once before the first input and after the last, or null.
    void (*setUp)();
    void (*tearDown)();
    // A deliberately faulty reader of the harness's own self-test; not part of "all".
    bool selfTest;
};

struct Registration {
    explicit Registration(const Reader& reader);
};

// Every registered reader, in name order.
std::vector<const Reader*> Readers();

// For a reader whose boxes would cost more than its reading (Wine takes tens of milliseconds to
// make, show and close each): from now on every dialog box, message boxes included, fails to
// open, and the call that shows it answers as when the system cannot make one (OK, else Cancel
// or No). The summary counts them. Called from the reader's setUp.
void RefuseBoxes();

// A path in the harness's scratch folder (Windows path).
std::string ScratchPath(const char* name);

// A memory context with a 64 x 64 bitmap to draw what was read on: made once, cleared to white
// for each caller.
qzMemoryDC& DrawingContext();

}  // namespace fuzz

#endif

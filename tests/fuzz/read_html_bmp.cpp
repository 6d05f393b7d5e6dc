// BMP images of HTML pages, bare DIBs among them (see html_image_use.h).
#include "html_image_use.h"

namespace {

const char* const bmpTokens[] = {"BM", "\x28\x00\x00\x00", "\x0C\x00\x00\x00", "\x7C\x00\x00\x00", "\x01\x00\x08\x00",
                                 "\x01\x00\x04\x00", "\x01\x00\x18\x00", "\x01\x00\x00\x00", "\x02\x00\x00\x00",
                                 "\x03\x00\x00\x00", "\x00\x01", "\x00\x02", "\xFF\xFF\xFF\xFF", nullptr};

// The type is passed outright instead of being worked out from the bytes, so damaged input that
// has lost its BM signature still goes in as a BMP.
void Run(fuzz::Input& input) { fuzz_html::Use(input, qzHTML_IMAGE_BMP); }

// No seed function is given; starting inputs come from the two fixture patterns, parted by a
// semicolon.
const fuzz::Reader reader = {"html_bmp", ".bmp", 3000, nullptr, "tests/addons/fixtures/*.bmp;tests/addons/fixtures/*.dib",
                             bmpTokens, Run, nullptr, nullptr, false};
fuzz::Registration registration(reader);

}  // namespace

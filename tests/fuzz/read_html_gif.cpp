// GIF images of HTML pages (see html_image_use.h).
#include "html_image_use.h"

namespace {

const char* const gifTokens[] = {"GIF89a", "GIF87a", "!\xF9\x04", "!\xFF\x0B", ",", ";", "\x00", "\x08", "\x0C",
                                 "\xFF\xFF", "\x80", "\xC7", "\x40", nullptr};

void Run(fuzz::Input& input) { fuzz_html::Use(input, qzHTML_IMAGE_GIF); }

// The seed function slot is null, so starting inputs come from the fixture pattern.
const fuzz::Reader reader = {"html_gif", ".gif", 3000, nullptr, "tests/addons/fixtures/*.gif", gifTokens, Run,
                             nullptr, nullptr, false};
// Must stay below reader, since objects in one source file are initialised in order.
fuzz::Registration registration(reader);

}  // namespace

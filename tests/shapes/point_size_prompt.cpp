// The point-size prompt of the shape library: the sizes it takes, those it refuses with a
// message, and what it offers.
#include "shape_fixture.h"
#include "shapes/ShapePropertyForm.h"
#include "support/dialog_answerer.h"

using namespace shapetest;

namespace {

// Types the text into the prompt and presses its button; a refusal's box is answered with OK and
// recorded.
struct Prompt {
    std::string typed;
    const char* button = "OK";
    std::vector<std::string> refusals;
    std::string offered;
    int Ask(int current)
    {
        morvatest::DialogAnswerer answerer([this](HWND h) {
            // The refusal's message box gets its text only after it is activated.
            if (morvatest::WindowTitle(h) != "Font size") {
                morvatest::DialogAnswerer::DescribeWhenFilled(h, [this](HWND box, const morvatest::SeenDialog& seen) {
                    refusals.push_back(seen.caption + ": " + seen.text);
                    morvatest::DialogAnswerer::Press(box, IDOK);
                });
                return;
            }
            const morvatest::SeenDialog seen = morvatest::DialogAnswerer::Describe(h);
            CHECK(seen.text.find("Enter point size") != std::string::npos);
            for (HWND child = GetWindow(h, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
                if (_stricmp(morvatest::WindowClass(child).c_str(), "Edit") == 0) {
                    offered = morvatest::WindowTitle(child);
                    SetWindowTextA(child, typed.c_str());
                }
            morvatest::DialogAnswerer::Press(h, GetDlgCtrlID(morvatest::DialogAnswerer::FindButton(h, button)));
        });
        const int size = GetPointSizeFromUser(nullptr, current);
        // The prompt's dialog goes when the program is idle.
        qzTheApp->OnIdle();
        return size;
    }
};

}  // namespace

TEST_CASE("the point-size prompt takes 1 to 40 and refuses the rest with a message")
{
    ShapeRun run;
    struct {
        const char* typed;
        int size;
        bool refused;
    } cases[] = {
        {"1", 1, false}, {"40", 40, false}, {"12pt", 12, false}, {"0", 0, true}, {"41", 0, true}, {"pt", 0, true},
    };
    for (const auto& k : cases) {
        CAPTURE(std::string(k.typed));
        Prompt prompt;
        prompt.typed = k.typed;
        CHECK(prompt.Ask(14) == k.size);
        CHECK(prompt.offered == "14");
        CHECK(prompt.refusals.size() == (k.refused ? 1u : 0u));
        if (!prompt.refusals.empty())
            CHECK(prompt.refusals[0] == "Error: Invalid point size!");
    }
    // Cancel gives 0 without a message; a size not above 0 offers 10.
    Prompt cancelled;
    cancelled.typed = "20";
    cancelled.button = "Cancel";
    CHECK(cancelled.Ask(0) == 0);
    CHECK(cancelled.offered == "10");
    CHECK(cancelled.refusals.empty());
}

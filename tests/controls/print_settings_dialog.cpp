// The "Printer Settings" dialog on the global settings, answered headless, also as the PostScript
// device context shows it.
#include "print_fixture.h"

#include <string.h>

#include "controls/qzPrintSetup.h"
#include "foundation/qzSysUtils.h"
#include "graphics/qzPostScriptDC.h"
#include "support/dialog_answerer.h"
#include "support/test_paths.h"

using printtest::Checked;
using printtest::Children;
using printtest::Control;
using printtest::Running;

namespace {

// What the dialog showed, and the answer to give: fields to type (X scaling, Y scaling, X translation,
// Y translation; null leaves one alone), radio buttons to click, then the button to press.
struct Visit {
    // Matched by position with the dialog's edits, in the order Children returns them. An empty
    // string is not the same as null: it is typed and so clears the edit.
    std::vector<const char*> fields;
    std::vector<std::string> click;
    int press = IDOK;
    // Seen:
    std::vector<std::string> values;
    bool landscapeChecked = false, portraitChecked = false;
    // The two enabled flags start true, so a CHECK_FALSE on them passes only after the visit has
    // run. A missing button also reads as not enabled.
    bool sendEnabled = true, previewEnabled = true, previewShown = false;
    std::vector<bool> modeChecked;

    // Reads the whole dialog before touching it, so the recorded state is the one it opened with.
    // Only then does it type, click and, last, press the answering button, which may end the
    // dialog and its controls.
    void operator()(HWND dialog)
    {
        std::vector<HWND> edits = Children(dialog, "Edit");
        for (HWND e : edits) {
            char text[64] = "";
            GetWindowTextA(e, text, sizeof text);
            values.push_back(text);
        }
        HWND portrait = Control(dialog, "Portrait");
        HWND landscape = Control(dialog, "Landscape");
        HWND send = Control(dialog, "Send to Printer");
        HWND file = Control(dialog, "Print to File");
        HWND preview = Control(dialog, "Preview Only");
        portraitChecked = portrait && Checked(portrait);
        landscapeChecked = landscape && Checked(landscape);
        sendEnabled = send && IsWindowEnabled(send);
        previewShown = preview != nullptr;
        previewEnabled = preview && IsWindowEnabled(preview);
        // A missing button adds no entry, so the length tells which buttons exist: two entries
        // without Preview Only, three with it, in the order send, file, preview.
        for (HWND b : {send, file, preview})
            if (b)
                modeChecked.push_back(Checked(b));
        for (size_t i = 0; i < fields.size() && i < edits.size(); ++i)
            if (fields[i])
                SetWindowTextA(edits[i], fields[i]);
        for (const std::string& label : click)
            if (HWND b = Control(dialog, label.c_str()))
                SendMessageA(b, BM_CLICK, 0, 0);
        HWND answer = morvatest::DialogAnswerer::FindButton(dialog, press == IDOK ? "OK" : "Cancel");
        if (answer)
            SendMessageA(answer, BM_CLICK, 0, 0);
    }
};

}  // namespace

TEST_CASE("Printer Settings: the settings shown, Landscape and numbers stored on OK, a field without a number refused")
{
    Running run(2);
    qzWriteResource("Vintrel", "PSView", (const char*)nullptr);
    // The dialog reads these when it opens: scaling 1 and translation 0 give the texts 1.00 and
    // 0.00 expected below.
    qzThePrintSetupData->SetPrinterScaling(1.0f, 1.0f);
    qzThePrintSetupData->SetPrinterTranslation(0, 0);
    Visit visit;
    // One case for each edit: no number, a fraction, an emptied field and a negative translation.
    visit.fields = {"abc", "2.5", "", "-12"};
    visit.click = {"Landscape", "Print to File"};
    Bool result;
    {
        // The lambda holds visit by reference, so what the dialog showed lands in this object and
        // not in a copy.
        morvatest::DialogAnswerer answer([&](HWND d) { visit(d); });
        result = qzShowPrinterSettingsDialog(nullptr);
        REQUIRE(answer.Count() == 1);
        CHECK(answer.Seen()[0].caption == "Printer Settings");
    }
    // The refused "abc" does not hold back the OK: the dialog still answers true and the valid
    // fields are stored.
    CHECK(result);
    CHECK(visit.values == std::vector<std::string>{"1.00", "1.00", "0.00", "0.00"});
    CHECK(visit.portraitChecked);
    CHECK_FALSE(visit.landscapeChecked);
    // Without the "PSView" key: no "Preview Only", and mode 2 has no button, so none is chosen.
    CHECK_FALSE(visit.previewShown);
    CHECK(visit.modeChecked == std::vector<bool>{false, false});
    // The two entries in modeChecked show that the button exists, so false here means disabled,
    // not missing.
    CHECK_FALSE(visit.sendEnabled);

    float x, y;
    qzThePrintSetupData->GetPrinterScaling(&x, &y);
    CHECK(x == 1.0f);  // "abc" refused: the old value stays
    CHECK(y == 2.5f);
    qzThePrintSetupData->GetPrinterTranslation(&x, &y);
    CHECK(x == 0.0f);  // empty: unchanged
    CHECK(y == -12.0f);
    CHECK(qzThePrintSetupData->GetPrinterOrientation() == 1);
    CHECK(qzThePrintSetupData->GetPrinterMode() == qzPS_PRINT_TO_FILE);
}

TEST_CASE("Printer Settings: Cancel and the close box store nothing")
{
    Running run(2);
    for (int way = 0; way < 2; ++way) {
        CAPTURE(way);
        Visit visit;
        // OK would accept these numbers, so a scaling still at 1 shows that nothing was stored.
        visit.fields = {"9", "9", "9", "9"};
        visit.click = {"Landscape"};
        visit.press = IDCANCEL;
        // Made anew on each pass, so its count starts from zero, while both passes share the same
        // settings.
        morvatest::DialogAnswerer answer([&](HWND d) {
            if (way == 0) {
                visit(d);
            } else {
                visit.press = 0;
                visit(d);
                SendMessageA(d, WM_CLOSE, 0, 0);
            }
        });
        CHECK_FALSE(qzShowPrinterSettingsDialog(nullptr));
        CHECK(answer.Count() == 1);
        CHECK(qzThePrintSetupData->GetPrinterOrientation() == 0);
        CHECK(qzThePrintSetupData->GetPrinterMode() == qzPS_PREVIEW_ONLY);
        float x, y;
        qzThePrintSetupData->GetPrinterScaling(&x, &y);
        CHECK(x == 1.0f);
    }
}

TEST_CASE("Printer Settings with a PSView key: Preview Only is shown, chosen and disabled")
{
    Running run(2);
    REQUIRE(qzWriteResource("Vintrel", "PSView", "gsview"));
    Visit visit;
    {
        morvatest::DialogAnswerer answer([&](HWND d) { visit(d); });
        CHECK(qzShowPrinterSettingsDialog(nullptr));
    }
    // Removed before the checks, because a failing REQUIRE leaves the test at once and the key
    // would stay behind for later tests.
    qzWriteResource("Vintrel", "PSView", (const char*)nullptr);
    CHECK(visit.previewShown);
    CHECK_FALSE(visit.previewEnabled);
    CHECK(visit.modeChecked == std::vector<bool>{false, false, true});
    REQUIRE(qzThePrintSetupData->GetPrintPreviewCommand() != nullptr);
    CHECK(strcmp(qzThePrintSetupData->GetPrintPreviewCommand(), "gsview") == 0);
    CHECK(qzThePrintSetupData->GetPrinterMode() == qzPS_PREVIEW_ONLY);
}

TEST_CASE("an interactive PostScript context shows the dialog: OK makes it usable, Cancel does not")
{
    Running run(2);
    std::string path = morvatest::ScratchDir("print_settings_dialog") + "\\interactive.eps";
    {
        // The dialog runs inside the constructor of the device context, so the answerer has to
        // exist first. Its block ends it before the Cancel answerer is made.
        morvatest::DialogAnswerer ok("OK");
        qzPostScriptDC dc(path.c_str(), TRUE, nullptr);
        CHECK(ok.Count() == 1);
        CHECK(dc.Ok());
    }
    {
        morvatest::DialogAnswerer cancel("Cancel");
        qzPostScriptDC dc(path.c_str(), TRUE, nullptr);
        CHECK(cancel.Count() == 1);
        CHECK_FALSE(dc.Ok());
    }
}

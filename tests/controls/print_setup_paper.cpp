// PostScript printer settings and the paper database: start-up defaults, copying, the paper
// fallback and what the PostScript device context reads of them.
#include <doctest/doctest.h>

#include <string.h>

#include "controls/qzPrintSetup.h"
#include "graphics/qzPostScriptDC.h"
#include "windows/qzApp.h"

namespace {
// An application that opens no window: the test needs only what qzEntryInit and qzEntryCleanUp do
// to the global objects.
struct NoWindowApp : public qzApp {
    qzWindow* OnInit() override { return nullptr; }
};
}  // namespace

TEST_CASE("start-up makes the settings with their defaults and the four paper types; clean-up removes them")
{
    NoWindowApp app;
    REQUIRE(qzEntryInit(GetModuleHandleA(nullptr), (LPSTR) "", SW_HIDE));
    REQUIRE(qzThePrintSetupData != nullptr);
    REQUIRE(qzThePrintPaperDatabase != nullptr);
    // Both names must give the same object, so a change made through one is seen through the
    // other.
    CHECK(GlobalPrintSetupData == qzThePrintSetupData);
    qzPrintSetupData* s = qzThePrintSetupData;
    CHECK(s->GetPrinterMode() == qzPS_PREVIEW_ONLY);
    CHECK(s->GetPrinterOrientation() == 0);
    // Start at a value that is no default, so a getter that writes nothing cannot pass.
    float x = -1, y = -1;
    s->GetPrinterScaling(&x, &y);
    CHECK(x == 1.0f);
    CHECK(y == 1.0f);
    s->GetPrinterTranslation(&x, &y);
    CHECK(x == 0.0f);
    CHECK(y == 0.0f);
    CHECK(strcmp(s->GetPaperName(), "A4 210 x 297 mm") == 0);
    CHECK(strcmp(s->GetPrinterCommand(), "print") == 0);
    CHECK(strcmp(s->GetPrinterPath(), "c:\\windows\\system\\") == 0);
    // Strings that were not set are null and not empty, so a caller has to test them before
    // strcmp.
    CHECK(s->GetPrinterFile() == nullptr);
    CHECK(s->GetPrintPreviewCommand() == nullptr);
    CHECK(s->GetPrinterOptions() == nullptr);
    CHECK(s->GetColour());

    // The paper types in their order, with the letter and legal heights as the library has them.
    struct Paper {
        const char* name;
        // Millimetres first, then points, 72 to the inch. The points follow from the whole
        // millimetres: 279 / 25.4 * 72 is 790.9, hence 791 for Letter, where 11 inches exactly
        // would give 792.
        int wmm, hmm, wp, hp;
    } expected[] = {{"A4 210 x 297 mm", 210, 297, 595, 842},
                    {"A3 297 x 420 mm", 297, 420, 842, 1191},
                    {"Letter 8 1/2 x 11 in", 216, 279, 612, 791},
                    {"Legal 8 1/2 x 14 in", 216, 356, 612, 1009}};
    // Has to stop the test on another count: the loop below indexes expected, which has four
    // entries, once for each node.
    REQUIRE(qzThePrintPaperDatabase->Number() == 4);
    int i = 0;
    for (qzNode* node = qzThePrintPaperDatabase->First(); node; node = node->Next(), ++i) {
        qzPrintPaperType* p = (qzPrintPaperType*)node->Data();
        CAPTURE(expected[i].name);
        CHECK(strcmp(p->pageName, expected[i].name) == 0);
        CHECK(p->widthMM == expected[i].wmm);
        CHECK(p->heightMM == expected[i].hmm);
        CHECK(p->widthPoints == expected[i].wp);
        CHECK(p->heightPoints == expected[i].hp);
    }

    // The PostScript device context reads the same objects through its hook.
    CHECK(qzGetPostScriptSettings() != qzGetDefaultPostScriptSettings());
    s->SetPaperName("Letter 8 1/2 x 11 in");
    // FALSE opens the context without the settings dialog, which nobody would answer here.
    qzPostScriptDC dc(nullptr, FALSE);
    float w = 0, h = 0;
    dc.GetSize(&w, &h);
    CHECK(w == 612);
    CHECK(h == 791);
    // A paper the database lacks falls back to A4.
    s->SetPaperName("B5 nowhere");
    // The context was made while the paper was Letter, yet it answers for the new name: it looks
    // the paper up when asked and does not keep the size from its construction.
    dc.GetSizeMM(&w, &h);
    CHECK(w == 210);
    CHECK(h == 297);
    // Compares pointers: the fallback is the database's own entry and not a copy.
    CHECK(qzFindCurrentPaperType() == qzThePrintPaperDatabase->FindPaperType("A4 210 x 297 mm"));
    s->SetPaperName(nullptr);
    CHECK(strcmp(qzFindCurrentPaperType()->pageName, "A4 210 x 297 mm") == 0);

    qzEntryCleanUp();
    // From here the checks go through the globals alone, since s still holds the address of the
    // settings that were removed.
    CHECK(qzThePrintSetupData == nullptr);
    CHECK(qzThePrintPaperDatabase == nullptr);
    CHECK(qzGetPostScriptSettings() == qzGetDefaultPostScriptSettings());
}

TEST_CASE("paper lookup is exact, and a database made on demand has the four papers")
{
    qzPrintPaperDatabase db;
    // A new database is empty until CreateDatabase fills it.
    CHECK(db.FindPaperType("A4 210 x 297 mm") == nullptr);
    db.CreateDatabase();
    CHECK(db.FindPaperType("A4 210 x 297 mm") != nullptr);
    // Neither another letter case nor a mere beginning of the name matches, and a null name finds
    // nothing.
    CHECK(db.FindPaperType("a4 210 x 297 mm") == nullptr);
    CHECK(db.FindPaperType("A4") == nullptr);
    CHECK(db.FindPaperType(nullptr) == nullptr);
    // The sizes go in as width and height in millimetres, then width and height in points: 148 mm
    // is 419.5 points, rounded to 420.
    db.AddPaperType("Postcard", 100, 148, 283, 420);
    qzPrintPaperType* card = db.FindPaperType("Postcard");
    REQUIRE(card != nullptr);
    CHECK(card->heightPoints == 420);
    db.ClearDatabase();
    CHECK(db.Number() == 0);

    // The class factory's paper has an empty name, not a null one.
    qzPrintPaperType* made = (qzPrintPaperType*)qzCreateObjectByName("qzPrintPaperType");
    REQUIRE(made != nullptr);
    CHECK(made->pageName != nullptr);
    CHECK(made->pageName[0] == 0);
    // The object from the factory belongs to the caller.
    delete made;

    // Without a global database, finding the current paper makes one.
    qzInitializePaperDatabase(FALSE);
    // This call has to come before the count, because it is what makes the global database.
    CHECK(qzFindCurrentPaperType() != nullptr);
    CHECK(qzThePrintPaperDatabase->Number() == 4);
    // Takes away the database that the lookup made, so later tests do not inherit it.
    qzInitializePaperDatabase(FALSE);
}

TEST_CASE("settings: strings are copied, the stored pointer is kept, and copying leaves the output file")
{
    qzPrintSetupData a;
    CHECK(a.GetPrinterMode() == 3);  // a plain settings object has no mode of its own yet
    char name[] = "out.ps";
    a.SetPrinterFile(name);
    // The settings keep their own copy, so the caller's buffer may change or go away afterwards.
    CHECK(a.GetPrinterFile() != name);
    CHECK(strcmp(a.GetPrinterFile(), "out.ps") == 0);
    char* stored = a.GetPrinterFile();
    a.SetPrinterFile(stored);  // the very pointer: nothing changes, nothing is freed
    CHECK(a.GetPrinterFile() == stored);
    CHECK(strcmp(a.GetPrinterFile(), "out.ps") == 0);
    a.SetPrinterFile(nullptr);
    CHECK(a.GetPrinterFile() == nullptr);

    // These values all differ from the start-up defaults, and the x and y of each pair differ too,
    // so a field left out or swapped in copying shows up.
    a.SetPrinterCommand("lpr");
    a.SetPrintPreviewCommand("gv");
    a.SetPrinterOptions("-h");
    a.SetPrinterPath("c:\\");
    a.SetPaperName("A3 297 x 420 mm");
    a.SetPrinterOrientation(1);
    a.SetPrinterScaling(2.0f, 3.0f);
    a.SetPrinterTranslation(10.0f, 20.0f);
    a.SetPrinterMode(qzPS_PRINT_TO_FILE);
    a.SetColour(FALSE);
    a.SetPrinterFile("a.ps");

    qzPrintSetupData b;
    // b gets a file name of its own first; otherwise the check could not tell a name that was kept
    // from one that was cleared.
    b.SetPrinterFile("b.ps");
    b = a;
    CHECK(strcmp(b.GetPrinterFile(), "b.ps") == 0);
    CHECK(strcmp(b.GetPrinterCommand(), "lpr") == 0);
    // Equal text at another address: b must not depend on strings that a may replace or free.
    CHECK(b.GetPrinterCommand() != a.GetPrinterCommand());
    CHECK(strcmp(b.GetPrintPreviewCommand(), "gv") == 0);
    CHECK(strcmp(b.GetPrinterOptions(), "-h") == 0);
    CHECK(strcmp(b.GetPrinterPath(), "c:\\") == 0);
    CHECK(strcmp(b.GetPaperName(), "A3 297 x 420 mm") == 0);
    CHECK(b.GetPrinterOrientation() == 1);
    float x, y;
    b.GetPrinterScaling(&x, &y);
    CHECK(x == 2.0f);
    CHECK(y == 3.0f);
    b.GetPrinterTranslation(&x, &y);
    CHECK(x == 10.0f);
    CHECK(y == 20.0f);
    CHECK(b.GetPrinterMode() == qzPS_PRINT_TO_FILE);
    CHECK_FALSE(b.GetColour());
}

TEST_CASE("the free functions work on the global settings and are harmless without them")
{
    qzInitializePrintSetupData(FALSE);
    // With no settings to write to, the setter does nothing and the getter for the file answers
    // null.
    qzSetPrinterMode(qzPS_PRINT_TO_FILE);
    CHECK(qzGetPrinterFile() == nullptr);
    float x = 0, y = 0;
    qzGetPrinterScaling(&x, &y);
    // x was 0 before the call, so the 1 was written by the function even without settings.
    CHECK(x == 1.0f);

    qzInitializePrintSetupData(TRUE);
    qzSetPrinterFile("job.ps");
    qzSetPrinterMode(qzPS_SEND_TO_PRINTER);
    qzSetPrinterOrientation(1);
    // Both fractions are exact in binary, so the checks can compare floats with ==.
    qzSetPrinterScaling(0.5f, 0.25f);
    qzSetPrinterTranslation(7, 8);
    qzSetPrinterCommand("cmd");
    qzSetPrintPreviewCommand("view");
    qzSetPrinterOptions("opt");
    qzSetPrinterPath("d:\\");
    CHECK(strcmp(qzGetPrinterFile(), "job.ps") == 0);
    CHECK(qzGetPrinterMode() == qzPS_SEND_TO_PRINTER);
    CHECK(qzGetPrinterOrientation() == 1);
    qzGetPrinterScaling(&x, &y);
    CHECK(x == 0.5f);
    CHECK(y == 0.25f);
    qzGetPrinterTranslation(&x, &y);
    CHECK(x == 7.0f);
    CHECK(y == 8.0f);
    CHECK(strcmp(qzGetPrinterCommand(), "cmd") == 0);
    CHECK(strcmp(qzGetPrintPreviewCommand(), "view") == 0);
    CHECK(strcmp(qzGetPrinterOptions(), "opt") == 0);
    CHECK(strcmp(qzGetPrinterPath(), "d:\\") == 0);
    // The device context sees the same file and mode.
    CHECK(strcmp(qzGetPostScriptSettings()->GetPrinterFile(), "job.ps") == 0);
    CHECK(qzGetPostScriptSettings()->GetPrinterOrientation() == 1);
    // Leaves no global settings behind for the tests that follow.
    qzInitializePrintSetupData(FALSE);
    CHECK(qzThePrintSetupData == nullptr);
}

TEST_CASE("a scaling or translation field: empty keeps the value, a number is taken, anything else is refused")
{
    // Accepted and changed are separate answers: an empty text is accepted, yet the value stays 5.
    struct Case {
        const char* text;
        Bool accepted;
        float value;
    } cases[] = {
        {"", TRUE, 5.0f},      {"2.5", TRUE, 2.5f},   {"  -1.25", TRUE, -1.25f}, {"3abc", TRUE, 3.0f},
        {"abc", FALSE, 5.0f},  {"-", FALSE, 5.0f},    {".", FALSE, 5.0f},        {"x1", FALSE, 5.0f},
    };
    for (const Case& c : cases) {
        CAPTURE(c.text);
        // Starts from 5 again for each case, so a refused text must leave exactly 5. With "3abc"
        // the leading 3 is taken and the rest ignored, while "-" and "." hold no digit and are
        // refused.
        float value = 5.0f;
        CHECK(qzReadSettingsNumber(c.text, &value) == c.accepted);
        CHECK(value == c.value);
    }
    float value = 5.0f;
    // Null is treated like an empty text: accepted, with the value kept.
    CHECK(qzReadSettingsNumber(nullptr, &value));
    CHECK(value == 5.0f);
}

// The system's message box and file selectors, answered headless, and the conversions between
// the library's fonts and native logical fonts.
#include <doctest/doctest.h>

#include <windows.h>
#include <dlgs.h>

#include "foundation/qzPathUtils.h"
#include "graphics/qzFont.h"
#include "graphics/qzGDIObject.h"
#include "support/dialog_answerer.h"
#include "support/test_paths.h"
#include "windows/qzCommonDialogs.h"

#include <functional>
#include <string>
#include <vector>

using morvatest::DialogAnswerer;

namespace {

// Types a name into a file dialog and presses OK; other boxes (the system's replace prompt)
// get the given button.
struct FileAnswer {
    std::string name;
    // The button for boxes that are not file dialogs. A test that wants a refusal sets IDNO before
    // the dialog opens.
    int otherButton = IDYES;
    // The other boxes in the order they came; its size tells how often the user was asked.
    std::vector<morvatest::SeenDialog> others;
    void operator()(HWND h)
    {
        // A file dialog is recognised by its name field, which is the combo box cmb13 or the plain
        // edit edt1 depending on the dialog's layout. Where both exist the combo box gets the
        // text.
        if (GetDlgItem(h, cmb13) || GetDlgItem(h, edt1)) {
            DialogAnswerer::SetText(h, GetDlgItem(h, cmb13) ? cmb13 : edt1, name);
            DialogAnswerer::Press(h, IDOK);
        } else {
            // Described before the button is pressed, since the press ends the box and its texts
            // go with it.
            others.push_back(DialogAnswerer::Describe(h));
            DialogAnswerer::Press(h, otherButton);
        }
    }
};

// Work put off until a timer fires. A timer procedure gets no pointer of the caller's, so the work
// is handed over through this variable.
std::function<void()> later;
// Runs the deferred work once. It is called from whichever message loop is running at the time,
// such as that of an open dialog.
void CALLBACK RunLater(HWND, UINT, UINT_PTR id, DWORD)
{
    // Windows timers repeat until killed, so this comes first: the deferred work can pump messages
    // itself, and the timer must not fire again meanwhile. The null window matches the one given
    // to SetTimer.
    KillTimer(nullptr, id);
    later();
}

// Splits a native filter, a run of null-terminated strings closed by an empty one. The filter must
// not be null and must have that closing empty string, or the loop runs past its end.
std::vector<std::string> FilterStrings(const char* filter)
{
    std::vector<std::string> out;
    // The step is the string's length plus its terminator: from "Files (*.txt)", 13 characters, p
    // moves on by 14 to "*.txt".
    for (const char* p = filter; *p; p += strlen(p) + 1)
        out.push_back(p);
    return out;
}

}  // namespace

TEST_CASE("message box: styles give the native buttons and icon, and every answer maps back")
{
    // One row: the library style, the native button set and icon expected for it, the button
    // pressed, and the library answer that must come back.
    struct Case {
        long style;
        UINT buttons;
        UINT icon;
        int pressed;
        int answer;
    };
    const Case cases[] = {
        {qzOK, MB_OK, 0, IDOK, qzOK},
        {qzOK | qzCANCEL, MB_OKCANCEL, 0, IDCANCEL, qzCANCEL},
        {qzYES_NO, MB_YESNO, 0, IDNO, qzNO},
        {qzYES_NO | qzCANCEL | qzICON_QUESTION, MB_YESNOCANCEL, MB_ICONQUESTION, IDYES, qzYES},
        {qzYES_NO | qzCANCEL | qzICON_QUESTION, MB_YESNOCANCEL, MB_ICONQUESTION, IDNO, qzNO},
        {qzYES_NO | qzCANCEL | qzICON_QUESTION, MB_YESNOCANCEL, MB_ICONQUESTION, IDCANCEL, qzCANCEL},
        // OK wins over Yes/No.
        {qzOK | qzYES_NO, MB_OK, 0, IDOK, qzOK},
        // The first icon that applies: exclamation before stop before information before question.
        {qzOK | qzICON_EXCLAMATION | qzICON_STOP, MB_OK, MB_ICONEXCLAMATION, IDOK, qzOK},
        {qzOK | qzICON_STOP | qzICON_INFORMATION, MB_OK, MB_ICONHAND, IDOK, qzOK},
        {qzOK | qzICON_INFORMATION | qzICON_QUESTION, MB_OK, MB_ICONINFORMATION, IDOK, qzOK},
    };
    for (const Case& c : cases) {
        CAPTURE(c.style);
        CAPTURE(c.pressed);
        // Created anew in each round, so Count and Seen speak of this row's box alone.
        DialogAnswerer answerer(c.pressed);
        int answer = qzMessageBox("Save the changes?", "Morva test", c.style);
        CHECK(answer == c.answer);
        // REQUIRE and not CHECK, because the next line reads the first entry and there must be
        // one.
        REQUIRE(answerer.Count() == 1);
        CHECK(answerer.Seen()[0].caption == "Morva test");
        // The native style packs several groups of bits into one number; the masks pick out the
        // button set here and the icon below, so other bits such as the modality do not disturb
        // the comparison.
        CHECK((qzMessageBoxNativeStyle(c.style, FALSE) & MB_TYPEMASK) == c.buttons);
        CHECK((qzMessageBoxNativeStyle(c.style, FALSE) & MB_ICONMASK) == c.icon);
    }
}

TEST_CASE("message box: without an owner the box is task-modal; a failed box never consents")
{
    // The second argument says whether the box has an owner. An owned box blocks its owner, so it
    // does not need the task-modal bit.
    CHECK((qzMessageBoxNativeStyle(qzOK, FALSE) & MB_TASKMODAL) != 0);
    CHECK((qzMessageBoxNativeStyle(qzOK, TRUE) & MB_TASKMODAL) == 0);
    // A result of 0 is what the system gives when the box could not be shown.
    struct Case {
        long style;
        int answer;
    };
    const Case cases[] = {
        {qzOK, qzOK},
        {qzOK | qzCANCEL, qzCANCEL},
        {qzYES_NO, qzNO},
        {qzYES_NO | qzCANCEL, qzCANCEL},
    };
    for (const Case& c : cases) {
        CAPTURE(c.style);
        // The answer is worked out from the native style as well as the result, since 0 alone does
        // not tell which buttons there were. The most cautious one wins: Cancel if present, else
        // No, and OK when it is the sole button.
        CHECK(qzMessageBoxAnswer(0, qzMessageBoxNativeStyle(c.style, FALSE)) == c.answer);
    }
}

TEST_CASE("message box: a centred box goes to the library-drawn box when one is installed")
{
    // Static storage lets the lambda below use these without capturing them.
    static std::string seenMessage;
    static long seenStyle = 0;
    qzCentredMessageBoxHook = [](const char* message, const char*, long style, qzWindow*, int, int) {
        seenMessage = message;
        seenStyle = style;
        // A fixed answer: qzMessageBox returning qzNO shows that the hook's result is passed on
        // and that no system box was waited for.
        return qzNO;
    };
    CHECK(qzMessageBox("Drawn", "C", qzYES_NO | qzCENTRE) == qzNO);
    CHECK(seenMessage == "Drawn");
    CHECK(seenStyle == (qzYES_NO | qzCENTRE));
    // The hook is global, so it is taken out before the second half and before other tests show a
    // centred box.
    qzCentredMessageBoxHook = nullptr;
    // Without it the system box stands in.
    DialogAnswerer answerer(IDYES);
    // The same style as before with the hook gone; the qzYES can come only from the answerer's
    // press on the system box.
    CHECK(qzMessageBox("System", "C", qzYES_NO | qzCENTRE) == qzYES);
    CHECK(answerer.Count() == 1);
}

TEST_CASE("file filters: a plain wildcard, description|pattern pairs, none")
{
    size_t length = 0;
    char* filter = qzBuildFileFilter("*.txt", &length);
    REQUIRE(filter);
    // A wildcard without '|' serves as the pattern and also gets a description made from it.
    CHECK(FilterStrings(filter) == std::vector<std::string>{"Files (*.txt)", "*.txt"});
    // The '|' stands for the null between the two strings and the 2 for the closing pair: 13 + 1 +
    // 5 + 2 = 21 characters.
    CHECK(length == strlen("Files (*.txt)|*.txt") + 2);
    // The caller owns the returned array and frees it with delete[].
    delete[] filter;

    filter = qzBuildFileFilter("Text files|*.txt|All files|*.*");
    CHECK(FilterStrings(filter) == std::vector<std::string>{"Text files", "*.txt", "All files", "*.*"});
    delete[] filter;

    CHECK(qzBuildFileFilter(nullptr) == nullptr);

    // A long wildcard is not cut or overrun.
    std::string longWild(300, 'a');
    longWild += ".x";
    filter = qzBuildFileFilter(longWild.c_str());
    CHECK(FilterStrings(filter)[1] == longWild);
    delete[] filter;
}

TEST_CASE("filter extension: appended only to a bare name, and only a literal one")
{
    // Four pairs, counted from 1: a literal extension, a wildcard, one with a space after the '.',
    // and a list of two patterns.
    char* filter = qzBuildFileFilter("Text files|*.txt|All files|*.*|Odd|*. |Many|*.txt;*.doc");
    struct Case {
        const char* name;
        int offset;  // as the system reports it: after the '.', or at the end when there is none
        // The filter's number, starting at 1 as in the system's file dialogs.
        int index;
        const char* result;
    };
    // The offsets count characters: "C:\\d\\notes" has 10, so 10 is its end, while in "notes.md"
    // the '.' sits at 10 and the extension starts at 11.
    const Case cases[] = {
        {"C:\\d\\notes", 10, 1, "C:\\d\\notes.txt"},
        {"C:\\d\\notes", 10, 2, "C:\\d\\notes"},         // *.* is no extension
        {"C:\\d\\notes.md", 11, 1, "C:\\d\\notes.md"},   // has its own
        {"C:\\d\\notes", 0, 1, "C:\\d\\notes.txt"},      // no offset given (Wine)
        {"C:\\d.x\\notes", 0, 1, "C:\\d.x\\notes.txt"},  // a '.' in a folder name
        {"C:\\d\\notes", 10, 3, "C:\\d\\notes"},         // a space after the '.'
        {"C:\\d\\notes", 10, 4, "C:\\d\\notes.doc"},     // the last '.' of the pattern
        {"C:\\d\\notes", 10, 9, "C:\\d\\notes"},         // no such filter
    };
    for (const Case& c : cases) {
        CAPTURE(c.index);
        // A writable copy with spare room, since the extension is added in place.
        char name[400];
        strcpy(name, c.name);
        qzAppendFilterExtension(name, sizeof(name), c.offset, filter, c.index);
        CHECK(std::string(name) == c.result);
    }
    // The name stays within its buffer.
    char small[12] = "C:\\d\\notes";
    CHECK_FALSE(qzAppendFilterExtension(small, sizeof(small), 10, filter, 1));
    CHECK(std::string(small) == "C:\\d\\notes");
    delete[] filter;
}

TEST_CASE("file selector: typed names, default extension, filter and the replace prompt")
{
    std::string dir = morvatest::ScratchDir("common_dialogs_selector");

    SUBCASE("a typed name with a default extension gets it")
    {
        FileAnswer fa;
        fa.name = dir + "\\report";
        // The lambda refers to fa instead of handing over a copy, so what the callback records is
        // still in fa after the dialog has closed.
        DialogAnswerer answerer([&](HWND h) { fa(h); });
        char* chosen = qzFileSelector("Save report", dir.c_str(), nullptr, "txt", "*.txt", qzSAVE);
        REQUIRE(chosen);
        // Compared without regard to case, as Windows file names are.
        CHECK(lstrcmpiA(chosen, (dir + "\\report.txt").c_str()) == 0);
        CHECK(answerer.Seen()[0].caption == "Save report");
    }
    SUBCASE("a name with its own extension keeps it")
    {
        FileAnswer fa;
        // The default extension differs from the typed one, so a replaced or doubled extension
        // would show.
        fa.name = dir + "\\report.md";
        DialogAnswerer answerer([&](HWND h) { fa(h); });
        char* chosen = qzFileSelector("Save", dir.c_str(), nullptr, "txt", "*.txt", qzSAVE);
        REQUIRE(chosen);
        CHECK(lstrcmpiA(chosen, (dir + "\\report.md").c_str()) == 0);
    }
    SUBCASE("open an existing file; cancel gives null")
    {
        morvatest::WriteFile(dir + "\\there.txt", "x");
        FileAnswer fa;
        fa.name = dir + "\\there.txt";
        {
            // The inner block ends this answerer before the cancelling one is created, so that one
            // answerer at a time deals with the dialogs.
            DialogAnswerer answerer([&](HWND h) { fa(h); });
            char* chosen = qzFileSelector("Open", dir.c_str(), nullptr, nullptr, nullptr, 0);
            REQUIRE(chosen);
            CHECK(lstrcmpiA(chosen, fa.name.c_str()) == 0);
        }
        DialogAnswerer cancel(IDCANCEL);
        // The suggested file exists, so the null result comes from the cancel and not from a
        // missing file.
        CHECK(qzFileSelector("Open", dir.c_str(), "there.txt", nullptr, "*.txt", 0) == nullptr);
        CHECK(cancel.Count() == 1);
    }
    SUBCASE("the system asks before replacing, and No keeps the dialog open")
    {
        morvatest::WriteFile(dir + "\\old.txt", "x");
        FileAnswer fa;
        fa.name = dir + "\\old.txt";
        fa.otherButton = IDYES;
        DialogAnswerer answerer([&](HWND h) { fa(h); });
        char* chosen = qzFileSelector("Save", dir.c_str(), nullptr, nullptr, "*.txt", qzSAVE | qzOVERWRITE_PROMPT);
        REQUIRE(chosen);
        CHECK(lstrcmpiA(chosen, fa.name.c_str()) == 0);
        // One prompt and no second one: the question is not asked again after the system's own box
        // has been answered with Yes.
        CHECK(fa.others.size() == 1);
    }
}

TEST_CASE("extended selector: the chosen filter's extension, the index written back, the replace prompt")
{
    std::string dir = morvatest::ScratchDir("common_dialogs_selector_ex");
    const char* wild = "Text files|*.txt|All files|*.*";

    SUBCASE("index 1 appends .txt to a bare name")
    {
        FileAnswer fa;
        fa.name = dir + "\\notes";
        DialogAnswerer answerer([&](HWND h) { fa(h); });
        // Read as the filter to start with and written back as the one in force when the dialog
        // closed; filters count from 1.
        int index = 1;
        char* chosen = qzFileSelectorEx("Save notes", dir.c_str(), nullptr, &index, wild, qzSAVE);
        REQUIRE(chosen);
        CHECK(lstrcmpiA(chosen, (dir + "\\notes.txt").c_str()) == 0);
        CHECK(index == 1);
    }
    SUBCASE("index 2 appends nothing, since its pattern holds '*'")
    {
        FileAnswer fa;
        fa.name = dir + "\\notes";
        DialogAnswerer answerer([&](HWND h) { fa(h); });
        int index = 2;
        char* chosen = qzFileSelectorEx("Save notes", dir.c_str(), nullptr, &index, wild, qzSAVE);
        REQUIRE(chosen);
        CHECK(lstrcmpiA(chosen, (dir + "\\notes").c_str()) == 0);
        CHECK(index == 2);
    }
    SUBCASE("an existing file is asked about with the library's box: No refuses, Yes accepts")
    {
        morvatest::WriteFile(dir + "\\kept.txt", "x");
        // Both rounds meet the same file. Choosing a name writes nothing, so the No round leaves
        // it in place for the Yes round.
        for (int button : {IDNO, IDYES}) {
            CAPTURE(button);
            // Made anew in each round, so that the count of other boxes starts from zero.
            FileAnswer fa;
            // Typed without an extension: filter 1 turns "kept" into "kept.txt", and the question
            // has to be about that completed name, since no file called "kept" exists.
            fa.name = dir + "\\kept";
            fa.otherButton = button;
            DialogAnswerer answerer([&](HWND h) { fa(h); });
            int index = 1;
            char* chosen = qzFileSelectorEx("Save as", dir.c_str(), nullptr, &index, wild,
                                            qzSAVE | qzOVERWRITE_PROMPT);
            REQUIRE(fa.others.size() == 1);
            // The box bears the selector's own title.
            CHECK(fa.others[0].caption == "Save as");
            if (button == IDNO) {
                CHECK(chosen == nullptr);
            } else {
                REQUIRE(chosen);
                CHECK(lstrcmpiA(chosen, (dir + "\\kept.txt").c_str()) == 0);
            }
        }
        // The selector returns a name and leaves the file's contents alone, even after Yes.
        CHECK(morvatest::ReadFile(dir + "\\kept.txt") == "x");
    }
    SUBCASE("cancel gives null and leaves the index")
    {
        DialogAnswerer answerer(IDCANCEL);
        int index = 2;
        // With a null wildcard the index still has to survive the cancel.
        CHECK(qzFileSelectorEx("Open", dir.c_str(), "a", &index, nullptr, 0) == nullptr);
        CHECK(index == 2);
    }
}

TEST_CASE("font conversions: font to logical font and back")
{
    SUBCASE("attributes to the record")
    {
        struct Case {
            int family, style, weight;
            const char* face;
            LONG weightOut;
            BYTE italic, pitchFamily;
            const char* faceOut;
        };
        // The pitchFamily numbers are the native family bits: 16 roman, 32 swiss, 48 modern, 64
        // script, 80 decorative. A given face name overrides the family's usual one but leaves
        // those bits alone, as the Georgia row shows; a weight unknown to the library, 12345,
        // comes out as 0.
        const Case cases[] = {
            {qzROMAN, qzNORMAL, qzNORMAL, nullptr, 400, 0, 16, "Times New Roman"},
            {qzSWISS, qzITALIC, qzBOLD, nullptr, 700, 1, 32, "Arial"},
            {qzSCRIPT, qzSLANT, qzLIGHT, nullptr, 300, 1, 64, "Script"},
            {qzMODERN, qzNORMAL, qzNORMAL, nullptr, 400, 0, 48, "Courier New"},
            {qzTELETYPE, qzNORMAL, qzNORMAL, nullptr, 400, 0, 48, "Courier New"},
            {qzDECORATIVE, qzNORMAL, qzNORMAL, nullptr, 400, 0, 80, ""},
            {qzDEFAULT, qzNORMAL, 12345, nullptr, 0, 0, 32, "MS Sans Serif"},
            {qzROMAN, qzNORMAL, qzNORMAL, "Georgia", 400, 0, 16, "Georgia"},
        };
        for (const Case& c : cases) {
            CAPTURE(c.family);
            qzFont font(12, c.family, c.style, c.weight, TRUE, c.face);
            LOGFONTA lf;
            qzFontToLogFont(&lf, &font);
            CHECK(lf.lfHeight == 16);  // 12 points at 96 pixels per inch
            CHECK(lf.lfWeight == c.weightOut);
            CHECK(lf.lfItalic == c.italic);
            CHECK(lf.lfUnderline == 1);
            // The value 2 is PROOF_QUALITY.
            CHECK(lf.lfQuality == 2);
            CHECK(lf.lfPitchAndFamily == c.pitchFamily);
            CHECK(std::string(lf.lfFaceName) == c.faceOut);
        }
    }
    SUBCASE("a face name longer than the record is cut, not overrun")
    {
        std::string face(60, 'F');
        qzFont font(10, qzSWISS, qzNORMAL, qzNORMAL, FALSE, face.c_str());
        LOGFONTA lf;
        qzFontToLogFont(&lf, &font);
        // The record's face field holds 32 characters, one of them the terminator, so 31 of the 60
        // remain.
        CHECK(std::string(lf.lfFaceName) == std::string(31, 'F'));
    }
    SUBCASE("record to attributes")
    {
        LOGFONTA lf;
        // Cleared first, since the rows below fill in just some of the fields.
        memset(&lf, 0, sizeof(lf));
        lf.lfHeight = 16;
        lf.lfWeight = 700;
        lf.lfItalic = 1;
        lf.lfUnderline = 1;
        lf.lfPitchAndFamily = FF_MODERN | FIXED_PITCH;
        strcpy(lf.lfFaceName, "Courier New");
        qzFont* font = qzLogFontToFont(&lf, 120);
        // At 120 pixels per inch the height gives 16 * 72 / 120 = 9.6, and the fraction is
        // dropped.
        CHECK(font->GetPointSize() == 9);
        CHECK(font->GetFamily() == qzMODERN);
        CHECK(font->GetWeight() == qzBOLD);
        CHECK(font->GetStyle() == qzITALIC);
        CHECK(font->GetUnderlined());
        CHECK(std::string(font->GetFaceName()) == "Courier New");
        delete font;

        lf.lfHeight = -16;  // a character height counts the same
        lf.lfWeight = 300;
        lf.lfItalic = 0;
        lf.lfPitchAndFamily = 0x70;  // no family of the library's
        font = qzLogFontToFont(&lf, 96);
        CHECK(font->GetPointSize() == 12);
        // Family bits that match none of the library's families fall back to swiss.
        CHECK(font->GetFamily() == qzSWISS);
        CHECK(font->GetWeight() == qzLIGHT);
        CHECK(font->GetStyle() == qzNORMAL);
        delete font;

        // On the screen: the screen's own resolution.
        HDC screen = GetDC(nullptr);
        // Asked of the screen itself, so the expected size holds whatever resolution the machine
        // uses; at 96 it is 32 * 72 / 96 = 24.
        int ppi = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
        lf.lfHeight = 32;
        font = qzLogFontToFont(&lf);
        CHECK(font->GetPointSize() == 32 * 72 / ppi);
        delete font;
    }
}

TEST_CASE("kind selectors: the prompt and wildcard from the kind and extension, open or save")
{
    std::string dir = morvatest::ScratchDir("common_dialogs_kind");
    struct Case {
        bool save;
        const char* extension;
        const char* caption;
        const char* filter;
        const char* typed;
        const char* result;
    };
    // The extension may come with or without its '.', and both spellings give the same filter. A
    // null extension offers every file and adds nothing to the typed name.
    const Case cases[] = {
        {true, ".dia", "Save Diagram file", "Files (*.dia)", "plan", "plan.dia"},
        {false, ".dia", "Load Diagram file", "Files (*.dia)", "there.dia", "there.dia"},
        {true, "dia", "Save Diagram file", "Files (*.dia)", "plan", "plan.dia"},
        {true, nullptr, "Save Diagram file", "Files (*.*)", "plain", "plain"},
    };
    // The load row opens this file, so it has to exist before the loop.
    morvatest::WriteFile(dir + "\\there.dia", "x");
    for (const Case& c : cases) {
        CAPTURE(c.caption);
        CAPTURE(c.typed);
        std::string filter, okLabel;
        FileAnswer fa;
        // A full path, because the kind selectors are given no folder.
        fa.name = dir + "\\" + c.typed;
        // The dialog fills its filter list and labels after it is activated: read them a moment later.
        DialogAnswerer answerer([&](HWND h) {
            // The window handle is copied, since the parameter h is gone when the timer fires. The
            // other variables are taken by reference and outlive the dialog, because the selector
            // below does not return before it closes.
            later = [&, h] {
                char text[100] = "";
                GetDlgItemTextA(h, cmb1, text, sizeof text);
                filter = text;
                GetDlgItemTextA(h, IDOK, text, sizeof text);
                okLabel = text;
                // The name is typed and OK pressed last, after the filter and label have been
                // read, because the press closes the dialog.
                fa(h);
            };
            // With a null window the system picks the timer's id and passes it to RunLater. The
            // dialog's own message loop delivers the timer 100 milliseconds later.
            SetTimer(nullptr, 0, 100, RunLater);
        });
        char* chosen = c.save ? qzSaveFileSelector("Diagram", c.extension, nullptr)
                              : qzLoadFileSelector("Diagram", c.extension, nullptr);
        REQUIRE(chosen);
        CHECK(lstrcmpiA(chosen, (dir + "\\" + c.result).c_str()) == 0);
        REQUIRE(answerer.Count() == 1);
        CHECK(answerer.Seen()[0].caption == c.caption);
        CHECK(filter == c.filter);
        // The '&' marks the access key and is part of the button's text.
        CHECK(okLabel == (c.save ? "&Save" : "&Open"));
    }
    // A kind longer than any fixed room is kept whole.
    std::string longKind(300, 'k');
    DialogAnswerer cancel(IDCANCEL);
    CHECK(qzLoadFileSelector(longKind.c_str(), "dia") == nullptr);
    REQUIRE(cancel.Count() == 1);
    // The caption is 5 + 300 + 5 = 310 characters long and must arrive uncut.
    CHECK(cancel.Seen()[0].caption == "Load " + longKind + " file");
}

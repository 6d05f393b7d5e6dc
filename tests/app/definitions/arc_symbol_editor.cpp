// The arc symbol editor: collecting end arrowheads from the chosen arc symbols, clearing them,
// the two property dialogs, storing the line into a library or back into its symbol, renaming,
// and the questions of opening and closing.
#include "librarian_fixture.h"

#include "app/cards/UpperLayerHooks.h"
#include "app/definitions/ArcSymbolEditor.h"
#include "app/definitions/SymbolLibraryWindow.h"
#include "graphics/qzColour.h"
#include "graphics/qzPen.h"
#include "graphics/qzBitmap.h"
#include "graphics/qzBrush.h"
#include "shapes/ArrowHead.h"

using namespace symboltest;

namespace {

struct ArcRun : LibrarianRun {
    std::string dir = morvatest::ScratchDir("definitions_arc_editor");
    ArcRun()
    {
        InstallSymbolLibraryWindow();
        InstallArcSymbolEditor();
        Open();
    }
    ~ArcRun()
    {
        buttons.assign(10, IDNO);
        CloseArcSymbolEditor();
        CloseSymbolLibrarianWindow();
        qzTheApp->DeletePendingObjects();
        LibraryWindowLinks = vkLibraryWindowLinks();
    }

    vkArcSymbolEditor* Editor()
    {
        REQUIRE(ArcSymbolEditorFrame != nullptr);
        return ArcSymbolEditorFrame;
    }
    // The editor's line, name and library symbol; null once it closed.
    static LineObject* Line() { return ArcSymbolEditorFrame ? ArcSymbolEditorFrame->Line() : nullptr; }
    static const char* Name() { return ArcSymbolEditorFrame ? ArcSymbolEditorFrame->name : nullptr; }
    static vkSymbol* Edited() { return ArcSymbolEditorFrame ? ArcSymbolEditorFrame->edited : nullptr; }
    // A user library, selected in the librarian, with a line whose arrowheads are at the start
    // ("Tail"), the end ("Head", "Bar") and the middle ("Mid").
    vkSymbolLibrary* Arrows()
    {
        vkSymbolLibrary* library = UserLibrary("Arrows");
        LineObject* line = (LineObject*)vkSymbolLibrary::CreateShape("line");
        line->AddArrow(ARROW_HOLLOW_CIRCLE, ARROW_POSITION_START, 8.0f, 0.0f, "Tail");
        line->AddArrow(ARROW_ARROW, ARROW_POSITION_END, 10.0f, 0.0f, "Head");
        line->AddArrow(ARROW_FILLED_CIRCLE, ARROW_POSITION_MIDDLE, 6.0f, 0.0f, "Mid");
        line->AddArrow(ARROW_FILLED_CIRCLE, ARROW_POSITION_END, 6.0f, 0.0f, "Bar");
        library->AddSymbol("Mixed", line);
        library->modified = 0;
        SelectRow("Arrows");
        return library;
    }
    static std::vector<std::string> ArrowNames(LineObject* line)
    {
        std::vector<std::string> names;
        for (qzNode* node = line->GetArrows().First(); node; node = node->Next()) {
            ArrowHead* arrow = (ArrowHead*)node->Data();
            names.push_back(std::to_string(arrow->GetPosition()) + " " + (arrow->GetName() ? arrow->GetName() : ""));
        }
        return names;
    }
    static float Length(LineObject* line)
    {
        float x1, y1, x2, y2;
        line->GetEnds(&x1, &y1, &x2, &y2);
        return x2 - x1;
    }
};

}  // namespace

TEST_CASE_FIXTURE(ArcRun, "a click with an arc symbol chosen takes copies of its end arrowheads only")
{
    vkSymbolLibrary* library = Arrows();
    OpenArcSymbolEditor(nullptr);
    vkArcSymbolEditor* editor = Editor();
    REQUIRE(Line() != nullptr);
    CHECK(std::string(editor->GetTitle()) == "Editing arc symbol [unnamed]");
    CHECK(Length(Line()) == doctest::Approx(190.0));

    vkSymbol* mixed = library->FindSymbol("Mixed");
    Librarian()->SelectSymbol(mixed);
    editor->canvas->OnLeftClick(5.0f, 5.0f, 0);
    CHECK(ArrowNames(Line()) == std::vector<std::string>{"1 Head", "1 Bar"});
    CHECK(Librarian()->GetSelectedSymbol() == nullptr);
    CHECK(editor->modified);
    // The copies are the line's own.
    ArrowHead* copy = (ArrowHead*)Line()->GetArrows().First()->Data();
    CHECK(copy != (ArrowHead*)((LineObject*)mixed->GetShape())->GetArrows().First()->Next()->Data());

    // A click on the line itself does the same, through its record; a symbol without end
    // arrowheads adds nothing but is used up all the same.
    editor->modified = FALSE;
    Librarian()->SelectSymbol(Standard()->FindSymbol("No arrowhead"));
    Line()->OnLeftClick(20.0f, 0.0f, 0, 0);
    CHECK(ArrowNames(Line()).size() == 2);
    CHECK(Librarian()->GetSelectedSymbol() == nullptr);
    CHECK(editor->modified);

    // A node symbol changes nothing and stays chosen; a right click drops it.
    editor->modified = FALSE;
    Librarian()->SelectSymbol(Standard()->FindSymbol("Circle"));
    editor->canvas->OnLeftClick(5.0f, 5.0f, 0);
    CHECK(ArrowNames(Line()).size() == 2);
    CHECK(Librarian()->GetSelectedSymbol() == Standard()->FindSymbol("Circle"));
    CHECK_FALSE(editor->modified);
    editor->canvas->OnRightClick(5.0f, 5.0f, 0);
    CHECK(Librarian()->GetSelectedSymbol() == nullptr);

    // The canvas cursor says whether a click would take arrowheads.
    qzCursor hand(qzCURSOR_HAND), cross(qzCURSOR_CROSS);
    HandCursor = &hand;
    CrossCursor = &cross;
    Librarian()->SelectSymbol(mixed);
    CHECK(editor->canvas->GetCursor() == &cross);
    Librarian()->SelectSymbol(Standard()->FindSymbol("Circle"));
    CHECK(editor->canvas->GetCursor() == &hand);
    Librarian()->SelectSymbol(nullptr);
    CHECK(editor->canvas->GetCursor() == &hand);
    editor->canvas->SetCursor(nullptr);
    HandCursor = CrossCursor = nullptr;

    // "Clear Symbols" takes only the end's.
    Line()->AddArrow(ARROW_HOLLOW_CIRCLE, ARROW_POSITION_START, 8.0f, 0.0f, "Start");
    Line()->AddArrow(ARROW_HOLLOW_CIRCLE, ARROW_POSITION_MIDDLE, 8.0f, 0.0f, "Middle");
    editor->OnMenuCommand(vkARC_EDITOR_CLEAR_ARROWS);
    CHECK(ArrowNames(Line()) == std::vector<std::string>{"0 Start", "2 Middle"});
    CHECK(editor->modified);
}

TEST_CASE_FIXTURE(ArcRun, "adding to a library: the refusals, then the shortened line, and back again")
{
    vkSymbolLibrary* library = Arrows();
    OpenArcSymbolEditor(nullptr);
    vkArcSymbolEditor* editor = Editor();

    // No library selected, then Standard.
    SendMessageA(Librarian()->libraryList->GetHWND(), LB_SETCURSEL, (WPARAM)-1, 0);
    CHECK_FALSE(editor->AddToLibrary());
    SelectRow("Standard");
    CHECK_FALSE(editor->AddToLibrary());
    SelectRow("Arrows");
    texts = {"Mixed"};
    CHECK_FALSE(editor->AddToLibrary());
    CHECK(seen == std::vector<std::string>{"Warning: You must select a library in the Symbol Library Manager!",
                                           "Warning: You cannot add symbols to the standard symbol library.",
                                           "input: Input Text: Enter symbol name",
                                           "Warning: This library already has a symbol with that name!"});
    // The name typed stays for the next try.
    CHECK(std::string(Name()) == "Mixed");
    CHECK(library->GetSymbols().Number() == 2);

    // Stored under a new name: shortened to what it needs, 20 without arrowheads.
    texts = {"Plain"};
    editor->OnMenuCommand(vkARC_EDITOR_RENAME);
    editor->OnMenuCommand(vkARC_EDITOR_STORE);
    qzTheApp->DeletePendingObjects();
    CHECK(ArcSymbolEditorFrame == nullptr);
    vkSymbol* plain = library->FindSymbol("Plain");
    REQUIRE(plain != nullptr);
    REQUIRE(plain->GetShape()->IsKindOf(QZ_CLASSINFO(LineObject)));
    LineObject* stored = (LineObject*)plain->GetShape();
    CHECK(Length(stored) == doctest::Approx(20.0));
    CHECK(stored->GetIgnoreArrowOffsets());
    CHECK(RecordOf(stored)->symbol == plain);

    // With arrowheads it is as long as they need, stacked; opened again it is stretched back.
    OpenArcSymbolEditor(nullptr);
    Librarian()->SelectSymbol(library->FindSymbol("Mixed"));
    Editor()->canvas->OnLeftClick(5.0f, 5.0f, 0);
    ((ArrowHead*)Line()->GetArrows().First()->Data())->SetXOffset(0.5f);
    texts = {"Headed"};
    CHECK(Editor()->AddToLibrary());
    LineObject* headed = (LineObject*)library->FindSymbol("Headed")->GetShape();
    float needed = Length(headed);
    CHECK(needed > 20.0f);
    CHECK(needed < 190.0f);
    CHECK(headed->GetIgnoreArrowOffsets());

    OpenArcSymbolEditor(library->FindSymbol("Headed"));
    CHECK(Edited() == library->FindSymbol("Headed"));
    CHECK(Length(Line()) == doctest::Approx(190.0));
    CHECK_FALSE(Line()->GetIgnoreArrowOffsets());
    CHECK(((ArrowHead*)Line()->GetArrows().First()->Data())->GetXOffset() == doctest::Approx(0.5));
    CHECK(std::string(Editor()->GetTitle()) == "Editing arc symbol Headed");
    CHECK(ArcSymbolEditorIsEditing(library->FindSymbol("Headed")));

    // A library symbol goes back into its symbol, never into a library as another one.
    vkSymbolLibrary* other = UserLibrary("Other");
    SelectRow("Other");
    seen.clear();
    CHECK_FALSE(Editor()->AddToLibrary());
    CHECK(seen == std::vector<std::string>{"Warning: This symbol already belongs to a library!"});
    CHECK(other->FindSymbol("Headed") == nullptr);
}

TEST_CASE_FIXTURE(ArcRun, "updating a library symbol stores its new colour in pen and brush")
{
    vkSymbolLibrary* library = Arrows();
    vkSymbol* mixed = library->FindSymbol("Mixed");
    OpenArcSymbolEditor(mixed);
    vkArcSymbolEditor* editor = Editor();

    morvatest::DialogAnswerer properties([&](HWND dialog) {
        morvatest::DialogAnswerer::DescribeWhenFilled(dialog, [&](HWND shown, const morvatest::SeenDialog& d) {
            seen.push_back("dialog: " + d.caption);
            for (HWND child = GetWindow(shown, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
                if (morvatest::WindowClass(child) == "ComboBox" &&
                    SendMessageA(child, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM) "RED") != CB_ERR)
                    SendMessageA(child, CB_SELECTSTRING, (WPARAM)-1, (LPARAM) "RED");
            HWND ok = morvatest::DialogAnswerer::FindButton(shown, "OK");
            REQUIRE(ok != nullptr);
            morvatest::DialogAnswerer::Press(shown, GetDlgCtrlID(ok));
        });
    });
    editor->OnMenuCommand(vkARC_EDITOR_ARC_PROPERTIES);
    CHECK(seen == std::vector<std::string>{"dialog: Arc properties"});
    CHECK(editor->modified);
    editor->OnMenuCommand(vkARC_EDITOR_STORE);
    qzTheApp->DeletePendingObjects();
    CHECK(ArcSymbolEditorFrame == nullptr);

    LineObject* line = (LineObject*)mixed->GetShape();
    REQUIRE(line->GetPen() != nullptr);
    REQUIRE(line->GetBrush() != nullptr);
    qzColour& pen = line->GetPen()->GetColour();
    qzColour& brush = line->GetBrush()->GetColour();
    CHECK(int(pen.Red()) == 255);
    CHECK(int(pen.Green()) == 0);
    CHECK(int(brush.Red()) == 255);
    CHECK(int(brush.Blue()) == 0);
    CHECK(line->GetPen()->GetWidth() == 1);
    CHECK(library->modified == 1);
    CHECK(ArrowNames(line).size() == 4);
    CHECK(line->GetIgnoreArrowOffsets());
}

TEST_CASE_FIXTURE(ArcRun, "annotation offsets out of range are refused")
{
    Arrows();
    OpenArcSymbolEditor(nullptr);
    Line()->AddArrow(ARROW_ARROW, ARROW_POSITION_END, 10.0f, 0.0f, "Head");
    struct Case {
        const char* field;
        const char* value;
    };
    for (const Case& c : {Case{"X offset", "1.5"}, Case{"Y offset", "-150"}}) {
        CAPTURE(c.field);
        std::vector<std::string> boxes;
        HWND properties = nullptr;
        morvatest::DialogAnswerer answer([&](HWND dialog) {
            morvatest::DialogAnswerer::DescribeWhenFilled(dialog, [&](HWND shown, const morvatest::SeenDialog& d) {
                if (d.caption == "Annotation Properties") {
                    properties = shown;
                    // The fields follow their labels.
                    bool next = false;
                    for (HWND child = GetWindow(shown, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
                        if (next && morvatest::WindowClass(child) == "Edit") {
                            SetWindowTextA(child, c.value);
                            break;
                        }
                        if (morvatest::WindowTitle(child) == c.field)
                            next = true;
                    }
                    morvatest::DialogAnswerer::Press(shown, GetDlgCtrlID(morvatest::DialogAnswerer::FindButton(shown, "OK")));
                    return;
                }
                boxes.push_back(d.text);
                morvatest::DialogAnswerer::Press(shown, IDOK);
                HWND cancel = morvatest::DialogAnswerer::FindButton(properties, "Cancel");
                morvatest::DialogAnswerer::Press(properties, GetDlgCtrlID(cancel));
            });
        });
        Editor()->OnMenuCommand(vkARC_EDITOR_ANNOTATION_PROPERTIES);
        REQUIRE(boxes.size() == 1);
        CHECK(boxes[0].find(c.field) != std::string::npos);
        ArrowHead* head = (ArrowHead*)Line()->GetArrows().First()->Data();
        CHECK(head->GetXOffset() == 0.0f);
        CHECK(head->GetYOffset() == 0.0f);
    }
}

TEST_CASE_FIXTURE(ArcRun, "opening, renaming and closing ask before anything is lost")
{
    vkSymbolLibrary* library = Arrows();
    vkSymbol* mixed = library->FindSymbol("Mixed");

    // A node symbol is no arc symbol.
    OpenArcSymbolEditor(library->FindSymbol("Box"));
    CHECK(seen.back() == "Morva Error: This is not an arc symbol!");
    CHECK(Edited() == nullptr);

    // Opened again without a symbol, a modified line stays; with one, it is refused.
    Line()->AddArrow(ARROW_ARROW, ARROW_POSITION_END, 10.0f, 0.0f, "Kept");
    Editor()->modified = TRUE;
    LineObject* kept = Line();
    OpenArcSymbolEditor(nullptr);
    CHECK(Line() == kept);
    OpenArcSymbolEditor(mixed);
    CHECK(seen.back() == "Warning: Please finish editing existing symbol before editing another.");
    CHECK(Line() == kept);

    // Closing while modified: Cancel keeps it open, No lets the line go.
    buttons = {IDCANCEL};
    CHECK(CloseArcSymbolEditor() == 0);
    CHECK(seen.back() == "Confirm: Save changes to modified symbol?");
    CHECK(Line() == kept);
    buttons = {IDNO};
    CHECK(CloseArcSymbolEditor() == 1);
    qzTheApp->DeletePendingObjects();
    CHECK(ArcSymbolEditorFrame == nullptr);
    CHECK(Line() == nullptr);

    // Renaming a library symbol warns first, refuses a name another symbol has, and the library
    // finds it under its old name until it is written and read again.
    OpenArcSymbolEditor(mixed);
    seen.clear();
    buttons = {IDNO, IDYES, IDOK, IDYES};
    texts = {"Box", "Renamed"};
    Editor()->OnMenuCommand(vkARC_EDITOR_RENAME);
    Editor()->OnMenuCommand(vkARC_EDITOR_RENAME);
    Editor()->OnMenuCommand(vkARC_EDITOR_RENAME);
    const std::string question = "Warning: Changing the name could confuse definitions that use this symbol.\nContinue?";
    CHECK(seen == std::vector<std::string>{question, question, "input: Edit: Edit name",
                                           "Warning: This library already has a symbol with that name!", question,
                                           "input: Edit: Edit name"});
    CHECK(std::string(mixed->GetName()) == "Renamed");
    CHECK(std::string(Editor()->GetTitle()) == "Editing symbol Renamed");
    CHECK(library->FindSymbol("Mixed") == mixed);
    CHECK(library->FindSymbol("Renamed") == nullptr);
    std::string file = dir + "\\arrows.slb";
    REQUIRE(WriteDefinitionFile(library, file.c_str()));
    vkSymbolLibrary again;
    again.SetFileName(file.c_str());
    REQUIRE(again.ReadDefinition(nullptr) == 1);
    CHECK(again.FindSymbol("Renamed") != nullptr);
    CHECK(again.FindSymbol("Mixed") == nullptr);

    // The library window will not delete the symbol in the editor; a library that goes all the
    // same (a definition list loaded over it) leaves the line in the editor as a new symbol.
    library->ShowWindow(TRUE);
    Librarian()->SelectSymbol(mixed);
    seen.clear();
    ((vkSymbolLibraryFrame*)library->GetWindow())->OnMenuCommand(vkLIBRARY_DELETE_SYMBOL);
    CHECK(seen == std::vector<std::string>{"Warning: You cannot delete a symbol that is being edited."});
    LineObject* line = Line();
    library->modified = 0;
    Librarian()->RemoveLibrary(library);
    CHECK(Edited() == nullptr);
    CHECK(Line() == line);
    CHECK(std::string(Name()) == "Renamed");
    CHECK_FALSE(ArcSymbolEditorIsEditing(mixed));
}

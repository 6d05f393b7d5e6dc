// The Arc Type Editor's dialogs on the fixture's arc type "Flow": "Arc image properties" (spline
// choice, form values, the restyled sample line), "Annotation Properties" (rows, moving between
// them, and edits that only OK keeps) and the "Junction Editor" (place, stored values, the sizes
// that keep the old value, "Clear Junction").
#include "arc_type_editor_fixture.h"

#include "app/definitions/ArcImageDialogs.h"
#include "controls/qzCheckBox.h"
#include "graphics/qzPen.h"

namespace {

// Walks the type's image list in order and returns the first image whose name matches exactly. A
// name that isn't there ends the test at the REQUIRE, so callers use the result without a null
// check, and the final return is there just to complete the function.
vkArcImage* ImageNamed(vkArcDefinition* type, const char* name)
{
    for (qzNode* node = type->arcImages.First(); node; node = node->Next()) {
        auto* image = (vkArcImage*)node->Data();
        if (Text(image->GetName()) == name)
            return image;
    }
    REQUIRE_MESSAGE(false, "no image " << name);
    return nullptr;
}

// The end is part of the key because one image can carry the same name at two ends: "Both" has a
// "p" at the start and another at the end.
vkArcImageAnnotation* AnnotationOf(vkArcImage* image, int end, const char* name)
{
    vkArcImageAnnotation* annotation = image->FindAnnotation(end, name);
    REQUIRE(annotation != nullptr);
    return annotation;
}

// Selects the row as a user does: the list's selection callback runs.
void SelectRow(qzListBox* list, int row)
{
    // The selection is set from code, which by itself sends no change notification on Windows, so
    // the next line runs the callback by hand. The selection comes first so that the callback
    // finds the new row already current.
    list->SetSelection(row, TRUE);
    list->ControlCommand(LBN_SELCHANGE, 0);
}

// What the annotation dialog's fields show.
struct Fields {
    // The label of the logical name field doubles as the annotation's name: "p" when a row is
    // loaded, "(None)" when there is none.
    std::string label;
    std::string text;
    // The check box value, 0 or 1, kept as an int so that it compares directly with what the
    // control returns.
    int mandatory;
    bool operator==(const Fields& other) const
    {
        return label == other.label && text == other.text && mandatory == other.mandatory;
    }
};
// Lets doctest print both sides of a failed comparison, for example "q / second / 1".
doctest::String toString(const Fields& f)
{
    return (f.label + " / " + f.text + " / " + std::to_string(f.mandatory)).c_str();
}
// Reads the live controls, so it has to be called from a step, while the dialog is still open.
Fields FieldsOf(vkAnnotationPropertiesDialog* dialog)
{
    return Fields{Text(dialog->logicalNameField->GetLabel()), Text(dialog->logicalNameField->GetValue()),
                  dialog->mandatoryBox->GetValue()};
}

}  // namespace

TEST_CASE_FIXTURE(Editor, "arc image properties: the radio choice sets the two spline flags on OK, and Cancel keeps them")
{
    vkArcDefinition* flow = Arc("Flow");
    vkArcTypeEditor* editor = Open(flow);
    vkArcImage* both = ImageNamed(flow, "Both");
    // The last two columns are the flags expected after the dialog closes. The Cancel rows both
    // expect 0 and 1, the state set before the dialog opens, whatever choice was clicked.
    const struct {
        const char* choice;
        const char* button;
        int spline;
        int reflexive;
    } rows[] = {
        {"Use line", "OK", 0, 0},
        {"Use spline if reflexive", "OK", 0, 1},
        {"Use spline", "OK", 1, 0},
        {"Use line", "Cancel", 0, 1},
        {"Use spline", "Cancel", 0, 1},
    };
    for (const auto& row : rows) {
        CAPTURE(std::string(row.choice));
        CAPTURE(std::string(row.button));
        // The Cancel rows start from "Use spline if reflexive".
        both->SetSpline(0);
        // Both flags are reset on each pass because an OK row leaves its own values behind.
        // Without this, the first Cancel row would start from the 1 and 0 stored by "Use spline".
        both->SetUseSplineIfReflexive(1);
        Steps steps;
        // The step has to be in place before EditArcImage is called, since it runs while that call
        // has the dialog open.
        steps.steps = {[&](HWND dialog) {
            Click(dialog, row.choice);
            Click(dialog, row.button);
        }};
        editor->EditArcImage(both);
        CHECK(steps.captions == std::vector<std::string>{"Arc image properties"});
        CHECK(both->GetSpline() == row.spline);
        CHECK(both->GetUseSplineIfReflexive() == row.reflexive);
        library.app.DeletePendingObjects();
    }
}

TEST_CASE_FIXTURE(Editor, "arc image properties: OK writes the form, the format string is the arc type's, the line is restyled")
{
    vkArcDefinition* flow = Arc("Flow");
    // The format string is set on the arc type, not on an image, so the dialogs of "Both" and
    // "Plain end" edit the same value.
    flow->SetAbbreviationFormatString("%1");
    vkArcTypeEditor* editor = Open(flow);
    vkArcImage* both = ImageNamed(flow, "Both");
    vkArcImage* plain = ImageNamed(flow, "Plain end");
    REQUIRE(editor->sampleLine != nullptr);
    REQUIRE(editor->sampleLine->GetPen() != nullptr);
    CHECK(editor->sampleLine->GetPen()->GetWidth() == 3);

    {
        Steps steps;
        steps.steps = {[&](HWND dialog) {
            // The edit fields are addressed by their order in the dialog: 0 is the format string,
            // 1 the line width.
            CHECK(EditText(dialog, 0) == "%1");
            CHECK(EditText(dialog, 1) == "3");
            SetEditText(dialog, 0, "[%1]");
            SetEditText(dialog, 1, "5");
            // The box starts checked, so one toggle turns it off and OK stores 0.
            Toggle(dialog, "Annotations are divisible");
            Click(dialog, "OK");
        }};
        editor->EditArcImage(both);
    }
    CHECK(Text(flow->GetAbbreviationFormatString()) == "[%1]");
    CHECK(both->GetLineWidth() == 5);
    CHECK(both->GetAnnotationsDivisible() == 0);
    // Colour and style were not touched in the step, so OK must write back the values the form was
    // loaded with.
    CHECK(Text(both->GetLineColour()) == "RED");
    CHECK(Text(both->GetLineStyle()) == "Dot");
    CHECK(editor->sampleLine->GetPen()->GetWidth() == 5);
    library.app.DeletePendingObjects();

    // Another image's dialog shows the arc type's new string; its Cancel writes nothing, so a
    // colour the choice does not offer stays.
    SelectRow(editor->imageList, 1);
    // Confirms that the selection callback really moved the editor to the second image before its
    // dialog is opened.
    REQUIRE(editor->SelectedArcImage() == plain);
    {
        Steps steps;
        steps.steps = {[&](HWND dialog) {
            CHECK(EditText(dialog, 0) == "[%1]");
            SetEditText(dialog, 0, "changed");
            SetEditText(dialog, 1, "9");
            Click(dialog, "Cancel");
        }};
        editor->EditArcImage(plain);
    }
    CHECK(Text(flow->GetAbbreviationFormatString()) == "[%1]");
    CHECK(plain->GetLineWidth() == 1);
    CHECK(Text(plain->GetLineColour()) == "NO SUCH COLOUR");
}

TEST_CASE_FIXTURE(Editor, "annotation properties: a heading for each end over its annotations, the first one loaded")
{
    vkArcDefinition* flow = Arc("Flow");
    vkArcTypeEditor* editor = Open(flow);
    // An image without slots.
    ImageNamed(flow, "Plain end")->DeleteAllAnnotations();
    // The current row is an index into the whole list, headings included. For "Both" it is 1,
    // because row 0 is the "Start annotations" heading; with headings alone there is nothing to
    // load and it is -1.
    const struct {
        const char* image;
        std::vector<std::string> rows;
        int current;
        Fields fields;
    } cases[] = {
        {"Both",
         {"Start annotations", "   p", "   q", "   r", "Middle annotations", "   m", "End annotations", "   p", "   q",
          "   r"},
         1,
         {"p", "first", 0}},
        {"Plain end", {"Start annotations", "Middle annotations", "End annotations"}, -1, {"(None)", "", 0}},
    };
    for (const auto& c : cases) {
        CAPTURE(std::string(c.image));
        Steps steps;
        steps.steps = {[&](HWND dialog) {
            auto* shown = WindowOf<vkAnnotationPropertiesDialog>(dialog);
            CHECK(Rows(shown->annotationList) == c.rows);
            CHECK(shown->currentRow == c.current);
            CHECK(shown->annotationList->GetSelection() == c.current);
            CHECK(FieldsOf(shown) == c.fields);
            Click(dialog, "Cancel");
        }};
        ShowAnnotationProperties(editor, ImageNamed(flow, c.image), editor);
        CHECK(steps.captions == std::vector<std::string>{"Annotation Properties"});
    }
}

TEST_CASE_FIXTURE(Editor, "annotation properties: edits move with the rows and reach the image only through OK")
{
    vkArcDefinition* flow = Arc("Flow");
    vkArcTypeEditor* editor = Open(flow);
    vkArcImage* both = ImageNamed(flow, "Both");
    // The close box must behave as Cancel does: the edits made in the dialog are dropped.
    const struct {
        const char* ending;
        bool kept;
    } endings[] = {{"OK", true}, {"Cancel", false}, {"close box", false}};
    for (const auto& ending : endings) {
        CAPTURE(std::string(ending.ending));
        Steps steps;
        steps.steps = {[&](HWND dialog) {
            auto* shown = WindowOf<vkAnnotationPropertiesDialog>(dialog);
            shown->logicalNameField->SetValue("origin");
            // Row 2 is "q" at the start. Leaving row 1 is what makes the dialog hold on to
            // "origin", which is checked on the way back.
            SelectRow(shown->annotationList, 2);
            CHECK(FieldsOf(shown) == Fields{"q", "second", 1});
            shown->mandatoryBox->SetValue(0);
            // A heading keeps the fields as they stand, and the row they came from is stored.
            SelectRow(shown->annotationList, 4);
            // With no current row, the fields still showing "q" belong to no row, so the move back
            // to row 1 must not store them anywhere.
            CHECK(shown->currentRow == -1);
            CHECK(FieldsOf(shown) == Fields{"q", "second", 0});
            SelectRow(shown->annotationList, 1);
            CHECK(FieldsOf(shown) == Fields{"p", "origin", 0});
            if (std::string(ending.ending) == "close box")
                PostMessageA(dialog, WM_CLOSE, 0, 0);
            else
                Click(dialog, ending.ending);
        }};
        ShowAnnotationProperties(editor, both, editor);
        vkArcImageAnnotation* p = AnnotationOf(both, vkARC_START, "p");
        vkArcImageAnnotation* q = AnnotationOf(both, vkARC_START, "q");
        CHECK(Text(p->GetLogicalName()) == (ending.kept ? "origin" : "first"));
        CHECK(q->IsMandatory() == (ending.kept ? 0 : 1));
        // The end's "p" shares its name with the edited one, so this catches an edit that was
        // matched by name alone.
        CHECK(Text(AnnotationOf(both, vkARC_END, "p")->GetLogicalName()) == "first");
        // Undoes what the OK pass stored, so that the next pass again starts from "first" and
        // mandatory 1.
        p->SetLogicalName("first");
        q->SetMandatory(1);
    }
}

TEST_CASE_FIXTURE(Editor, "arc image properties: \"Annotation properties...\" opens the image's annotations and returns")
{
    vkArcDefinition* flow = Arc("Flow");
    vkArcTypeEditor* editor = Open(flow);
    vkArcImage* both = ImageNamed(flow, "Both");
    Steps steps;
    // The first step's click opens the second dialog, which the second step answers before the
    // click returns. The first dialog must then be visible again to take its own Cancel.
    steps.steps = {[&](HWND dialog) {
                       ClickNow(dialog, "Annotation properties...");
                       CHECK(IsWindowVisible(dialog));
                       Click(dialog, "Cancel");
                   },
                   [&](HWND dialog) {
                       auto* shown = WindowOf<vkAnnotationPropertiesDialog>(dialog);
                       CHECK(shown->image == both);
                       shown->logicalNameField->SetValue("origin");
                       Click(dialog, "OK");
                   }};
    editor->EditArcImage(both);
    CHECK(steps.captions == std::vector<std::string>{"Arc image properties", "Annotation Properties"});
    // The annotation edits were stored by their own dialog's OK, so cancelling the outer dialog
    // afterwards does not undo them.
    CHECK(Text(AnnotationOf(both, vkARC_START, "p")->GetLogicalName()) == "origin");
}

TEST_CASE_FIXTURE(Editor, "the junction editor: beside the editor, its values stored on close, sizes that are not above 0 kept")
{
    vkArcDefinition* flow = Arc("Flow");
    vkArcTypeEditor* editor = Open(flow);
    // Set before the junction editor opens, because the fields are filled from the type at that
    // point.
    flow->junctionAttachmentOne = 2;
    editor->OpenJunctionEditor();
    vkJunctionEditor* junction = editor->junctionEditor;
    REQUIRE(junction != nullptr);
    CHECK(std::string(junction->GetTitle()) == "Junction Editor");
    CHECK(Text(junction->widthField->GetValue()) == "16.00");
    CHECK(Text(junction->heightField->GetValue()) == "12.00");
    CHECK(Text(junction->oneField->GetValue()) == "2");
    CHECK(morvatest::DialogAnswerer::Describe(junction->GetHWND()).text.find("Select a library symbol and click on canvas") !=
          std::string::npos);

    int ex = 0, ey = 0, ew = 0, eh = 0, jx = 0, jy = 0, jw = 0, jh = 0;
    editor->GetPosition(&ex, &ey);
    editor->GetSize(&ew, &eh);
    junction->GetPosition(&jx, &jy);
    junction->GetSize(&jw, &jh);
    // The left edge meets the editor's right edge and the bottoms line up. An editor at x 100 that
    // is 400 wide puts the junction editor at x 500.
    CHECK(jx == ex + ew);
    CHECK(jy + jh == ey + eh);

    // Opening it again shows the same one.
    editor->OpenJunctionEditor();
    CHECK(editor->junctionEditor == junction);

    // "Use junction for two-way arcs" is stored at once.
    Toggle(junction->GetHWND(), "Use junction for two-way arcs");
    CHECK(flow->junctionUseTwoWay == 1);

    // The rows build on each other: the 20 stored by the first remains through "abc", "0" and
    // "-4.5", until " 8.25 " replaces it. The input number has no such guard: "x" becomes 0 and -1
    // is stored as it is.
    const struct {
        const char* width;
        const char* input;
        double storedWidth;
        int storedInput;
    } rows[] = {
        {"20", "7", 20.0, 7}, {"abc", "x", 20.0, 0}, {"0", "3", 20.0, 3}, {"-4.5", "0", 20.0, 0}, {" 8.25 ", "-1", 8.25, -1},
    };
    for (const auto& row : rows) {
        CAPTURE(std::string(row.width));
        CAPTURE(std::string(row.input));
        // The first pass uses the window opened above; OK closes it, so later passes open a new
        // one.
        if (!editor->junctionEditor)
            editor->OpenJunctionEditor();
        junction = editor->junctionEditor;
        junction->widthField->SetValue(row.width);
        junction->inputField->SetValue(row.input);
        // A good height next to a bad width shows that a refused field does not stop the others
        // from being stored.
        junction->heightField->SetValue("30");
        ClickNow(junction->GetHWND(), "OK");
        CHECK(editor->junctionEditor == nullptr);
        CHECK(flow->junctionWidth == doctest::Approx(row.storedWidth));
        CHECK(flow->junctionHeight == doctest::Approx(30.0));
        CHECK(flow->junctionAttachmentInput == row.storedInput);
        CHECK(flow->junctionAttachmentOne == 2);
        CHECK(flow->junctionUseTwoWay == 1);
        library.app.DeletePendingObjects();
    }
}

TEST_CASE_FIXTURE(Editor, "the junction editor while the type is in use: values still stored, the junction not cleared")
{
    vkArcDefinition* flow = Arc("Flow");
    vkArcTypeEditor* editor = Open(flow);
    // Called before the junction editor opens, so that it comes up with the notice checked below.
    InUse();
    editor->OpenJunctionEditor();
    vkJunctionEditor* junction = editor->junctionEditor;
    REQUIRE(junction != nullptr);
    CHECK(morvatest::DialogAnswerer::Describe(junction->GetHWND()).text.find("Editing disabled since definition is in use") !=
          std::string::npos);
    {
        Boxes boxes;
        // The junction editor's own window stays open during the click and would otherwise be
        // counted among the message boxes.
        boxes.ignore = [](const morvatest::SeenDialog& d) { return d.caption == "Junction Editor"; };
        ClickNow(junction->GetHWND(), "Clear Junction");
        CHECK(boxes.Texts() ==
              std::vector<std::string>{"Morva Warning: Cannot clear the junction image since the definition is in use."});
    }
    CHECK(Text(flow->GetJunctionSymbol()) == "Spot");
    CHECK(editor->junctionImage != nullptr);

    junction->heightField->SetValue("40");
    // Closing the Arc Type Editor closes the junction editor, which stores its fields.
    editor->Close(FALSE);
    CHECK(OpenArcTypeEditor() == nullptr);
    // The value is read from the arc type, which outlives both windows; the editor and junction
    // pointers must not be used after the close.
    CHECK(flow->junctionHeight == doctest::Approx(40.0));
}

TEST_CASE_FIXTURE(Editor, "\"Clear Junction\" forgets the junction symbol and centres the sample line")
{
    vkArcDefinition* flow = Arc("Flow");
    vkArcTypeEditor* editor = Open(flow);
    editor->OpenJunctionEditor();
    REQUIRE(editor->junctionImage != nullptr);
    ClickNow(editor->junctionEditor->GetHWND(), "Clear Junction");
    CHECK(editor->junctionImage == nullptr);
    CHECK(flow->GetJunctionSymbol() == nullptr);
    CHECK(flow->GetJunctionLibrary() == nullptr);
    int width = 0, height = 0;
    editor->canvas->GetClientSize(&width, &height);
    REQUIRE(editor->sampleLine != nullptr);
    // Without a junction the line sits at half the canvas's client width, so a canvas 400 wide
    // puts it at x 200.
    CHECK(editor->sampleLine->GetX() == doctest::Approx(width / 2.0));
}

// The node symbol editor's dialogs of one shape: "Image properties", the attachment point editor
// and the metafile colour assignment.
// The controls come before the script engine's headers, whose macros clash with their names.
#include "controls/qzText.h"
#include "librarian_fixture.h"

#include "app/cards/UpperLayerHooks.h"
#include "app/definitions/SymbolEditor.h"
#include "app/definitions/SymbolEditorDialogs.h"
#include "graphics/qzColour.h"
#include "graphics/qzPen.h"
#include "shapes/DrawOp.h"
#include "shapes/DrawnObject.h"

using namespace symboltest;

namespace {

// Every test starts with the librarian running and the node symbol editor open on a new symbol.
// Boxes that a test does not answer itself are recorded in the base's "seen".
struct DialogRun : LibrarianRun {
    DialogRun()
    {
        InstallSymbolEditor();
        OpenSymbolEditor(nullptr);
        REQUIRE(SymbolEditorFrame != nullptr);
    }
    ~DialogRun()
    {
        // This body runs before the base destructor, so the editor closes while the librarian
        // still exists. The No answers are for the question about saving a modified symbol; with
        // an empty queue the answerer would press OK instead.
        buttons.assign(10, IDNO);
        CloseSymbolEditor();
        qzTheApp->DeletePendingObjects();
    }
    // Goes the way a user does: choose a Standard symbol in the librarian, then click on the
    // canvas. The copy is appended to the top composite, so the last child is the new one. The
    // composite keeps it; callers must not delete it.
    CanvasObject* Place(const char* name, float x, float y)
    {
        Librarian()->SelectSymbol(Standard()->FindSymbol(name));
        SymbolEditorFrame->canvas->OnLeftClick(x, y, 0);
        return (CanvasObject*)SymbolEditorFrame->shape->GetChildren().Last()->Data();
    }
    static std::vector<std::string> Rows(qzListBox* list)
    {
        std::vector<std::string> rows;
        for (int i = 0; i < list->Number(); i++)
            rows.push_back(list->GetString(i));
        return rows;
    }
    // Gives each point as "id x y", with the coordinates cut to whole numbers: id 9 at 1.0, 5.0
    // becomes "9 1 5". Fractions are lost, so the tests use whole values.
    static std::vector<std::string> Points(CanvasObject* shape)
    {
        std::vector<std::string> rows;
        for (qzNode* node = shape->GetAttachments().First(); node; node = node->Next()) {
            AttachmentPoint* point = (AttachmentPoint*)node->Data();
            rows.push_back(std::to_string(point->id) + " " + std::to_string((int)point->x) + " " +
                           std::to_string((int)point->y));
        }
        return rows;
    }
};

// The fields' texts as the user sees them (the script engine's macros hide the controls' own
// accessors here).
std::string Field(qzText* text)
{
    // Starts empty, so a field without text gives an empty string. Texts longer than 63 characters
    // would be cut.
    char buffer[64] = "";
    GetWindowTextA(text->GetHWND(), buffer, sizeof buffer);
    return buffer;
}

void SetField(qzText* text, const char* value)
{
    SetWindowTextA(text->GetHWND(), value);
}

// Answers "Image properties": the edit field after the label gets the text, then the button.
struct PropertiesAnswer {
    // Pairs of label and value. The label must equal the window title exactly; one that is not
    // found changes nothing and raises no error.
    std::vector<std::pair<std::string, std::string>> fields;
    std::string button = "OK";
    // One entry for each dialog answered, so comparing the whole vector also shows that just one
    // came up.
    std::vector<std::string> captions;
    // Declared last because its callback uses the members above: it is constructed after them and
    // destroyed before them.
    morvatest::DialogAnswerer answerer{[this](HWND handle) {
        morvatest::DialogAnswerer::DescribeWhenFilled(handle, [this](HWND shown, const morvatest::SeenDialog& d) {
            captions.push_back(d.caption);
            for (const auto& field : fields) {
                // Set once the label has been passed, after which the first edit field or combo
                // box among the following siblings gets the value. The title is tested at the end
                // of the loop body, so the label's own window is never taken for the field.
                bool next = false;
                for (HWND child = GetWindow(shown, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
                    if (next && morvatest::WindowClass(child) == "Edit") {
                        SetWindowTextA(child, field.second.c_str());
                        break;
                    }
                    if (next && morvatest::WindowClass(child) == "ComboBox") {
                        // Start index -1 searches the list from its top. The match is by prefix
                        // and ignores case; without a match the selection stays as it was.
                        SendMessageA(child, CB_SELECTSTRING, (WPARAM)-1, (LPARAM)field.second.c_str());
                        break;
                    }
                    if (morvatest::WindowTitle(child) == field.first)
                        next = true;
                }
            }
            HWND pressed = morvatest::DialogAnswerer::FindButton(shown, button);
            REQUIRE(pressed != nullptr);
            morvatest::DialogAnswerer::Press(shown, GetDlgCtrlID(pressed));
        });
    }};
};

}  // namespace

TEST_CASE_FIXTURE(DialogRun, "image properties: Cancel keeps the shape, a new width resizes, a colour does not")
{
    CanvasObject* rectangle = Place("Rectangle", 80.0f, 60.0f);
    vkSymbolEditor* editor = SymbolEditorFrame;
    // A dash the dialog does not offer and a colour without a name.
    qzColour odd(12, 34, 56);
    // The pen list hands out shared pens, so comparing pointers after Cancel shows whether the
    // shape's pen was replaced.
    qzPen* dashed = GlobalPenList->FindOrCreatePen(&odd, 2, 105);
    rectangle->SetPen(dashed);
    // Placing the shape has marked the symbol as modified. The flag is cleared so that the check
    // after Cancel tells something about the dialog.
    editor->modified = FALSE;
    float w0 = 0, h0 = 0;
    rectangle->GetBoundingBoxMax(&w0, &h0);
    {
        // The answerer must be alive before the command opens the dialog, and the block ends it
        // before the next one is set up.
        PropertiesAnswer answer;
        answer.button = "Cancel";
        answer.fields = {{"Width", "200"}};
        // The menu command works on the selected shape, so it is selected first. The later steps
        // pass the shape directly to SymbolEditorEditImage.
        editor->SelectImage(rectangle, TRUE);
        editor->OnMenuCommand(vkSYMBOL_EDITOR_EDIT_OBJECT);
        CHECK(answer.captions == std::vector<std::string>{"Properties for Rectangle"});
    }
    CHECK(rectangle->GetPen() == dashed);
    CHECK_FALSE(editor->modified);
    float w = 0, h = 0;
    rectangle->GetBoundingBoxMax(&w, &h);
    CHECK(w == doctest::Approx(w0));

    // A colour alone: the size stays.
    {
        PropertiesAnswer answer;
        answer.fields = {{"Outline colour", "RED"}};
        SymbolEditorEditImage(rectangle);
    }
    REQUIRE(rectangle->GetPen() != nullptr);
    CHECK(int(rectangle->GetPen()->GetColour().Red()) == 255);
    // The dialog could not show the pen's own dash, and OK builds the pen from what the fields
    // hold, so the outline becomes solid though only the colour was changed.
    CHECK(rectangle->GetPen()->GetStyle() == qzSOLID);
    CHECK(editor->modified);
    rectangle->GetBoundingBoxMax(&w, &h);
    CHECK(w == doctest::Approx(w0));

    // A new width resizes the shape.
    {
        PropertiesAnswer answer;
        answer.fields = {{"Width", "120"}, {"Height", "50"}};
        SymbolEditorEditImage(rectangle);
    }
    rectangle->GetBoundingBoxMax(&w, &h);
    CHECK(w == doctest::Approx(120.0));
    CHECK(h == doctest::Approx(50.0));

    // The top composite has no name of its own.
    {
        PropertiesAnswer answer;
        answer.button = "Cancel";
        SymbolEditorEditImage(SymbolEditorFrame->shape);
        CHECK(answer.captions == std::vector<std::string>{"Image properties"});
    }
}

TEST_CASE_FIXTURE(DialogRun, "attachment points: ids from 4, reuse of the newest, Cancel and OK")
{
    CanvasObject* rectangle = Place("Rectangle", 80.0f, 60.0f);
    // The dialog edits a working copy of the points. It is not deleted here: OnCancel and OnOk
    // close it, and DeletePendingObjects then frees it.
    auto* dialog = new vkAttachmentPointDialog(rectangle, SymbolEditorFrame, "Attachment point editor", FALSE, 10, 10,
                                               500, 500);
    CHECK(dialog->pointList->Number() == 0);
    CHECK_FALSE(dialog->idText->IsEnabled());
    dialog->OnNew();
    CHECK(Rows(dialog->pointList) == std::vector<std::string>{"4"});
    CHECK(dialog->idText->IsEnabled());
    CHECK(Field(dialog->xText) == "0.00");
    // The fields belong to the selected point. The next OnNew reads them into that point before it
    // adds and selects another.
    SetField(dialog->xText, "7");
    SetField(dialog->yText, "-3");
    dialog->OnNew();
    dialog->OnNew();
    CHECK(Rows(dialog->pointList) == std::vector<std::string>{"4", "5", "6"});
    // The newest deleted: its id comes back.
    dialog->OnDelete();
    // After a deletion no point is selected, so there is no id to edit.
    CHECK_FALSE(dialog->idText->IsEnabled());
    dialog->OnNew();
    CHECK(Rows(dialog->pointList) == std::vector<std::string>{"4", "5", "6"});
    // Another one deleted: the counter stays.
    dialog->pointList->SetSelection(1, TRUE);
    // Called by hand so that the dialog takes row 1, the point with id 5, as its current one
    // before deleting it.
    dialog->OnSelectEntry();
    dialog->OnDelete();
    dialog->OnNew();
    // Deleting 6, the newest, let the counter step back and give 6 again. Deleting 5 leaves the
    // counter at 7, so ids of older points are not reused and the gap stays.
    CHECK(Rows(dialog->pointList) == std::vector<std::string>{"4", "6", "7"});
    // Cancel: the shape keeps its (no) points.
    dialog->OnCancel();
    qzTheApp->DeletePendingObjects();
    CHECK(Points(rectangle).empty());

    // OK moves the working points in, in order; the next dialog starts from them.
    rectangle->GetAttachments().Append(new AttachmentPoint(9, 1.0f, 2.0f));
    dialog = new vkAttachmentPointDialog(rectangle, SymbolEditorFrame, "Attachment point editor", FALSE, 10, 10, 500,
                                         500);
    CHECK(Rows(dialog->pointList) == std::vector<std::string>{"9"});
    CHECK(Field(dialog->idText) == "9");
    // A blank field leaves the value as it is: x stays 1 while y goes from 2 to 5.
    SetField(dialog->xText, "");
    SetField(dialog->yText, "5");
    dialog->OnNew();
    SetField(dialog->xText, "11");
    dialog->OnOk();
    qzTheApp->DeletePendingObjects();
    // The new point got the id after 9. Its x of 11 was taken over by OnOk without another OnNew,
    // and its untouched y stayed 0.
    CHECK(Points(rectangle) == std::vector<std::string>{"9 1 5", "10 11 0"});
}

TEST_CASE("metafile operations are described by kind")
{
    DrawnMetaFile picture;
    struct Case {
        long kind;
        const char* text;
    };
    // The number before the bracket is the first argument of DescribeDrawOp, and the 7 is the
    // index given to the operation. Only pens and brushes show that index.
    const Case cases[] = {{DRAWOP_SET_PEN, "3) Set pen (7)"},
                          {DRAWOP_SET_BRUSH, "3) Set brush (7)"},
                          {DRAWOP_SET_FONT, "3) Set font (UNSUPPORTED)"},
                          {DRAWOP_SET_TEXT_COLOUR, "3) Set text colour"},
                          {DRAWOP_SET_BK_COLOUR, "3) Unrecognised operation"},
                          {DRAWOP_SET_BK_MODE, "3) Set background mode"}};
    for (const Case& c : cases) {
        // All rows share one CHECK, so the kind is printed with a failure to tell which row it
        // was.
        CAPTURE(c.kind);
        OpSetGDI op(c.kind, &picture, 7);
        CHECK(DescribeDrawOp(3, &op) == c.text);
    }
    struct Drawn {
        long kind;
        const char* text;
    };
    // Drawing kinds show no index. A kind without a description of its own, such as the spline,
    // gets the general text.
    const Drawn drawn[] = {{DRAWOP_SET_CLIPPING_RECT, "1) Set clipping rectangle"},
                           {DRAWOP_DESTROY_CLIPPING_RECT, "1) Destroy clipping rectangle"},
                           {DRAWOP_DRAW_LINE, "1) Draw line"},
                           {DRAWOP_DRAW_RECT, "1) Draw rectangle"},
                           {DRAWOP_DRAW_ROUNDED_RECT, "1) Draw rounded rectangle"},
                           {DRAWOP_DRAW_ELLIPSE, "1) Draw ellipse"},
                           {DRAWOP_DRAW_POINT, "1) Draw point"},
                           {DRAWOP_DRAW_ARC, "1) Draw arc (UNSUPPORTED)"},
                           {DRAWOP_DRAW_TEXT, "1) Draw text"},
                           {DRAWOP_DRAW_POLYLINE, "1) Draw polyline"},
                           {DRAWOP_DRAW_POLYGON, "1) Draw polygon"},
                           {DRAWOP_DRAW_SPLINE, "1) Unrecognised operation"}};
    for (const Drawn& c : drawn) {
        CAPTURE(c.kind);
        OpSetGDI op(c.kind, &picture, 0);  // only the kind is read
        CHECK(DescribeDrawOp(1, &op) == c.text);
    }
}

TEST_CASE_FIXTURE(DialogRun, "metafile colours: pens and brushes to the outline, brushes to the fill")
{
    // Never placed in the editor, so the test owns it and deletes it at the end, once the dialog
    // that refers to it is gone.
    vkDrawnShape* drawn = new vkDrawnShape;
    DrawnMetaFile& picture = drawn->GetMetaFile();
    // The last argument is the index of the pen or brush in the metafile. These indices, not the
    // operations' positions, are what the outline and fill lists hold.
    picture.AddOp(new OpSetGDI(DRAWOP_SET_PEN, &picture, 2));
    picture.AddOp(new OpSetGDI(DRAWOP_SET_BRUSH, &picture, 5));
    picture.AddOp(new OpSetGDI(DRAWOP_SET_TEXT_COLOUR, &picture, 0));
    // An entry from before the dialog opens, to show that it is loaded and stays in front of new
    // ones.
    picture.GetFillObjects().push_back(8);
    auto* dialog = new vkMetafileColourDialog(drawn, SymbolEditorFrame, "Metafile colour assignment", FALSE, 10, 10,
                                              500, 500);
    CHECK(Rows(dialog->operationList) ==
          std::vector<std::string>{"1) Set pen (2)", "2) Set brush (5)", "3) Set text colour"});
    CHECK(Rows(dialog->fillList) == std::vector<std::string>{"8"});

    dialog->AddToOutline();  // nothing selected
    dialog->operationList->SetSelection(0, TRUE);
    dialog->AddToOutline();
    // A repeated add is ignored without a box: index 2 appears once in the outline list.
    dialog->AddToOutline();
    dialog->AddToFill();
    dialog->operationList->SetSelection(1, TRUE);
    dialog->AddToOutline();
    dialog->AddToFill();
    dialog->operationList->SetSelection(2, TRUE);
    dialog->AddToOutline();
    // The pen offered to the fill gives the first warning and the text colour offered to the
    // outline the second. The call with nothing selected gives none.
    CHECK(seen == std::vector<std::string>{"Warning: Can only assign brush operations to fill!",
                                           "Warning: Can only assign pen and brush operations to outline!"});
    CHECK(Rows(dialog->outlineList) == std::vector<std::string>{"2", "5"});
    CHECK(Rows(dialog->fillList) == std::vector<std::string>{"8", "5"});
    // Up to here only the dialog's lists have changed; OnOk writes them to the metafile.
    CHECK(picture.GetOutlineObjects().empty());
    dialog->OnOk();
    qzTheApp->DeletePendingObjects();
    CHECK(picture.GetOutlineObjects() == std::vector<long>{2, 5});
    CHECK(picture.GetFillObjects() == std::vector<long>{8, 5});
    delete drawn;
}

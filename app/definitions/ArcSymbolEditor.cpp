/*
 * Runs the one window in which a line with arrowheads is built and stored as an arc symbol.
 * OpenArcSymbolEditor puts a fresh line in the window and, given a symbol, replaces it with a copy
 * of that symbol's line. Menu commands and librarian choices then change the line in place and set
 * modified. Storing goes through the base class, TakeShape hands over the finished line, and a new
 * line takes its place. Clicks on the line arrive through the handler table of the image records,
 * so InstallArcSymbolEditor has to run before they can reach the editor.
 */
#include "app/definitions/ArcSymbolEditor.h"

#include "app/cards/AppMessages.h"
#include "app/cards/HelpForm.h"
#include "app/cards/Card.h"
#include "app/cards/MainFrame.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/Preferences.h"
#include "app/cards/UpperLayerHooks.h"
#include "app/definitions/ApplicationShapes.h"
#include "app/definitions/ImageRecord.h"
#include "app/definitions/SymbolEditorCommon.h"
#include "app/definitions/SymbolLibrarian.h"
#include "app/definitions/SymbolLibrary.h"
#include "controls/qzTextDialogs.h"
#include "foundation/qzHelp.h"
#include "foundation/qzString.h"
#include "foundation/qzSysUtils.h"
#include "foundation/qzUtilities.h"
#include "graphics/qzBrush.h"
#include "graphics/qzColour.h"
#include "graphics/qzPen.h"
#include "graphics/qzStockObjects.h"
#include "shapes/ArrowHead.h"
#include "shapes/LineObject.h"
#include "shapes/ShapePropertyForm.h"
#include "windows/qzCommonDialogs.h"
#include "windows/qzMenu.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// The values are matched by position, so their order must follow the fields of vkSymbolEditorKind.
const vkSymbolEditorKind arcKind = {vkGEOMETRY_ARC_SYMBOL_EDITOR, "Editing arc symbol [unnamed]",
                                     "Editing arc symbol %s", "Input Text", "Arc Symbol Editor",
                                     "&Help on Arc Symbol Editor", "Morva Arc Symbol Editor"};

// Guards the casts to LineObject in EditSymbol and PlaceChoice. A null shape counts as no line,
// and classes derived from LineObject pass.
Bool IsLine(CanvasObject* shape)
{
    return shape && shape->IsKindOf(QZ_CLASSINFO(LineObject));
}

// Lays the line out from (10, 10) to (200, 10) in the middle of the canvas window.
void PlaceLine(ObjectCanvas* canvas, LineObject* line)
{
    line->SetEnds(10.0f, 10.0f, 200.0f, 10.0f);
    line->InitialiseLineControlPoints();
    line->Show(TRUE);
    int w = 0, h = 0;
    canvas->GetClientSize(&w, &h);
    // In a 400 by 300 window the centre goes to (200, 150), so the line, 190 long, runs from x 105
    // to x 295.
    line->Move((float)w / 2.0f, (float)h / 2.0f, FALSE);
}

// Left clicks on the line of the editor reach the editor's canvas.
vkImageRecordHandlers::LineClick previousArcLeftClick = nullptr;

// Called for the lines whose image record is in symbol mode, so it first checks that the line is
// the editor's own. Other lines go on to the handler that was installed before this one, or are
// reported as not handled when there was none.
Bool OnEditorLineClick(vkImageRecord* record, LineObject* line, float x, float y, int keys, int attachment)
{
    if (ArcSymbolEditorFrame && line == ArcSymbolEditorFrame->shape) {
        vkArcSymbolEditor::LeftClick(x, y, keys);
        return TRUE;
    }
    return previousArcLeftClick ? previousArcLeftClick(record, line, x, y, keys, attachment) : FALSE;
}

// Gives the main menu an entry that needs no argument. Without a symbol, an editor that is already
// open keeps its contents.
void OpenFromMainMenu()
{
    OpenArcSymbolEditor(nullptr);
}

}  // namespace

// ---- The frame ----

vkArcSymbolEditor::vkArcSymbolEditor() : vkSymbolEditorOf(arcKind) {}

// The ids are acted on in OnMenuCommand; renaming has no case there and falls through to the base
// class.
void vkArcSymbolEditor::AddEditCommands(qzMenu* edit)
{
    edit->Append(vkARC_EDITOR_RENAME, "&Edit Symbol Name...");
    edit->Append(vkARC_EDITOR_ARC_PROPERTIES, "Edit &Arc Properties...");
    edit->Append(vkARC_EDITOR_ANNOTATION_PROPERTIES, "Edit A&nnotation Properties...");
    edit->AppendSeparator();
    edit->Append(vkARC_EDITOR_CLEAR_ARROWS, "&Clear Symbols");
    edit->AppendSeparator();
    edit->Append(vkARC_EDITOR_REFRESH, "&Refresh");
}

void vkArcSymbolEditor::NewSymbol()
{
    ClearSymbol();
    vkLineShape* line = new vkLineShape;
    line->MakeLineControlPoints(2);
    line->SetPen(StockBlackPen);
    line->SetBrush(StockBlackBrush);
    line->SetEnds(10.0f, 10.0f, 200.0f, 10.0f);
    line->InitialiseLineControlPoints();
    // The record's mode selects the entry of ImageRecordModes that handles clicks on the line.
    // Without symbol mode they would not get to OnEditorLineClick.
    vkImageRecord* record = new vkImageRecord(vkIMAGE_ARC, line, nullptr);
    record->mode = vkIMAGE_MODE_SYMBOL;
    line->SetClientData(record);
    shape = line;
    canvas->AddShape(line);
    PlaceLine(canvas, line);
}

Bool vkArcSymbolEditor::EditSymbol(vkSymbol* symbol)
{
    // Refused before anything is cleared: the editor keeps the line it had.
    if (symbol && symbol->GetShape() && !IsLine(symbol->GetShape())) {
        ReportError("This is not an arc symbol!");
        return FALSE;
    }
    ClearSymbol();
    // A null symbol or one without a shape is noticed only after clearing, so here, unlike in the
    // refusal above, the previous line is not kept.
    if (!symbol || !symbol->GetShape())
        return FALSE;
    // Work is done on a copy, so the library's own line does not change while the user edits.
    LineObject* line = (LineObject*)symbol->GetShape()->CreateNewCopy();
    shape = line;
    // TakeShape makes a stored line ignore its arrow offsets. The copy has to obey them again, or
    // the spacing would not show while editing.
    line->SetIgnoreArrowOffsets(FALSE);
    canvas->AddShape(line);
    PlaceLine(canvas, line);
    TakeName(symbol);
    return TRUE;
}

Bool vkArcSymbolEditor::AddToLibrary()
{
    if (!vkSymbolEditorBase::AddToLibrary())
        return FALSE;
    // TakeShape has taken the old line off the canvas for the library, so the editor needs another
    // one to go on with. A store that fails returns earlier and leaves the line alone.
    NewSymbol();
    return TRUE;
}

// Needs a line in the editor. The line is taken off the canvas but not deleted, and the caller
// receives that same object, not a copy.
CanvasObject* vkArcSymbolEditor::TakeShape(Bool)
{
    LineObject* line = Line();
    // The library draws the arrowheads at their sizes alone; the editor spaces them by offsets.
    line->SetIgnoreArrowOffsets(TRUE);
    line->FindMinimumWidth();
    canvas->RemoveShape(line);
    return line;
}

void vkArcSymbolEditor::EditArcProperties()
{
    if (!Line())
        return;
    qzBeginBusyCursor();
    qzPen* pen = Line()->GetPen();
    int width = pen ? pen->GetWidth() : 1;
    // The form gets the addresses of style and colour and may put other strings there, so both
    // start as heap copies. They are freed once the pen and brush have been looked up. A line
    // without a pen is offered as solid, black and 1 wide.
    char* style = qzCopyString(PenStyleName(pen ? pen->GetStyle() : qzSOLID));
    const char* found = pen && GlobalColourDatabase ? GlobalColourDatabase->FindName(pen->GetColour()) : nullptr;
    char* colour = qzCopyString(found ? found : "BLACK");

    vkHelpForm* form = new vkHelpForm("Arc symbols");
    form->Add(qzMakeFormInt("Line width", &width, qzFORM_TEXT, nullptr, nullptr, 2, 100));
    form->Add(qzMakeFormString("Line style", &style, qzFORM_CHOICE, ShapeNameChoices(PenStyleNames), nullptr, 2));
    form->Add(qzMakeFormString("Line colour", &colour, qzFORM_CHOICE, ShapeNameChoices(ShapeColourNames), nullptr, 2));
    ShowSymbolPropertyDialog(form, nullptr, "Arc properties");

    int code = PenStyleFromName(style);
    // Pens and brushes come from the global lists, which share them between users, so nothing here
    // deletes the old or the new ones. The stock black ones stand in when a list gives none.
    qzPen* newPen = GlobalPenList ? GlobalPenList->FindOrCreatePen(colour, width, code) : nullptr;
    qzBrush* newBrush = GlobalBrushList ? GlobalBrushList->FindOrCreateBrush(colour, qzSOLID) : nullptr;
    delete[] style;
    delete[] colour;
    // Filled arrowheads take the line's colour.
    Line()->SetPen(newPen ? newPen : StockBlackPen);
    Line()->SetBrush(newBrush ? newBrush : StockBlackBrush);
    canvas->Redraw();
    modified = TRUE;
}

void vkArcSymbolEditor::EditAnnotationProperties()
{
    if (!Line())
        return;
    qzBeginBusyCursor();
    struct Values {
        float size, spacing, x, y;
    };
    std::vector<ArrowHead*> arrows;
    for (qzNode* node = Line()->GetArrows().First(); node; node = node->Next())
        arrows.push_back((ArrowHead*)node->Data());
    // The form keeps pointers to the elements, so the vector gets its full size now. Growing it
    // inside the loop could move the elements and leave the form writing to freed memory.
    std::vector<Values> values(arrows.size());
    vkHelpForm* form = new vkHelpForm("Arc annotations");
    for (size_t i = 0; i < arrows.size(); i++) {
        ArrowHead* arrow = arrows[i];
        values[i] = {arrow->GetSize(), arrow->GetSpacing(), arrow->GetXOffset(), arrow->GetYOffset()};
        if (i > 0)
            form->Add(qzMakeFormNewLine());
        form->Add(qzMakeFormMessage(arrow->GetName() ? arrow->GetName() : ""));
        form->Add(qzMakeFormNewLine());
        form->Add(qzMakeFormFloat("Size", &values[i].size, qzFORM_DEFAULT, nullptr, nullptr, 2, 80));
        form->Add(qzMakeFormFloat("Spacing", &values[i].spacing, qzFORM_DEFAULT, nullptr, nullptr, 2, 80));
        // The X offset is limited to 0 to 1 and the Y offset to -100 to 100. Size and spacing
        // carry no range.
        qzList* xRange = new qzList;
        xRange->Append(qzMakeConstraintRange(0.0, 1.0));
        form->Add(qzMakeFormFloat("X offset", &values[i].x, qzFORM_DEFAULT, xRange, nullptr, 2, 80));
        qzList* yRange = new qzList;
        yRange->Append(qzMakeConstraintRange(-100.0, 100.0));
        form->Add(qzMakeFormFloat("Y offset", &values[i].y, qzFORM_DEFAULT, yRange, nullptr, 2, 80));
    }
    ShowSymbolPropertyDialog(form, this, "Annotation Properties");

    // values[i] belongs to arrows[i], as both were filled in list order. The arrowheads themselves
    // change only here, after the dialog.
    for (size_t i = 0; i < arrows.size(); i++) {
        ArrowHead* arrow = arrows[i];
        arrow->SetSpacing(values[i].spacing);
        arrow->SetXOffset(values[i].x);
        arrow->SetYOffset(values[i].y);
        // Drawn arrowheads are scaled to their new size.
        arrow->SetSize(values[i].size);
    }
    // What the old sizes and offsets drew is wiped before the line is painted again.
    canvas->Clear();
    canvas->Redraw();
    modified = TRUE;
}

void vkArcSymbolEditor::OnMenuCommand(int id)
{
    switch (id) {
    case vkARC_EDITOR_CLEAR_ARROWS:
        if (Line()) {
            // Only arrowheads at the end position go, the same position at which PlaceChoice adds
            // them. Without a line nothing happens and modified stays as it was.
            Line()->ClearArrowsAtPosition(ARROW_POSITION_END);
            modified = TRUE;
            canvas->Redraw();
        }
        break;
    case vkARC_EDITOR_NEW:
        NewSymbol();
        break;
    case vkARC_EDITOR_REFRESH:
        canvas->Clear();
        canvas->Redraw();
        break;
    case vkARC_EDITOR_REDRAW:
        canvas->Redraw();
        break;
    case vkARC_EDITOR_ARC_PROPERTIES:
        EditArcProperties();
        break;
    case vkARC_EDITOR_ANNOTATION_PROPERTIES:
        EditAnnotationProperties();
        break;
    default:
        vkSymbolEditorBase::OnMenuCommand(id);
        break;
    }
}

// Returns FALSE only when there is no line to place on. A chosen symbol that is no line still
// gives TRUE, although nothing is added and the choice is kept. The chosen symbol must not be
// null.
Bool vkArcSymbolEditor::PlaceChoice(vkSymbol* chosen, float, float)
{
    LineObject* line = Line();
    if (!line)
        return FALSE;
    if (!IsLine(chosen->GetShape()))
        return TRUE;
    LineObject* from = (LineObject*)chosen->GetShape();
    // The line is erased while it still has the arrowheads it was drawn with; the loop below
    // changes its extent.
    line->Erase();
    for (qzNode* node = from->GetArrows().First(); node; node = node->Next()) {
        ArrowHead* arrow = (ArrowHead*)node->Data();
        // A symbol with one arrowhead at its start and two at its end contributes two.
        if (arrow->GetPosition() != ARROW_POSITION_END)
            continue;
        // The line gets its own arrowheads, so later changes to size or spacing do not touch the
        // library symbol. They are appended after those already there, and choosing the same
        // symbol twice adds its arrowheads twice.
        ArrowHead* copy = new ArrowHead(*arrow);
        copy->SetPosition(ARROW_POSITION_END);
        line->GetArrows().Append(copy);
    }
    DropLibrarianChoice();
    modified = TRUE;
    canvas->Redraw();
    return TRUE;
}

// ---- Module operations ----

void OpenArcSymbolEditor(vkSymbol* symbol)
{
    // Read before OpenFrame, which may create the frame and so make this test true in every case.
    Bool wasOpen = ArcSymbolEditorFrame != nullptr;
    vkArcSymbolEditor* editor = vkArcSymbolEditor::OpenFrame(symbol);
    // Opened again without a symbol: whatever is being edited stays.
    if (!editor || (wasOpen && !symbol))
        return;
    // The plain line comes first, so a symbol that EditSymbol refuses leaves something to edit.
    // The store command then reads "Add to Library", as nothing was loaded that could be updated.
    editor->NewSymbol();
    Bool loaded = symbol && editor->EditSymbol(symbol);
    editor->GetMenuBar()->SetLabel(vkSYMBOL_EDITOR_STORE, loaded ? "&Update" : "Add to &Library");
}

void InstallArcSymbolEditor()
{
    UpperLayers.openArcSymbolEditor = OpenFromMainMenu;
    UpperLayers.closeArcSymbolEditor = vkArcSymbolEditor::CloseWindow;
    SymbolEditorLinks.openArcSymbolEditor = OpenArcSymbolEditor;
    SymbolEditorLinks.arcSymbolEditorIsEditing = vkArcSymbolEditor::IsEditing;
    SymbolEditorLinks.setArcSymbolEditorCursor = vkArcSymbolEditor::SetCursor;
    vkArcSymbolEditor::InstallSymbolDeleted(SymbolEditorLinks.symbolDeleted);
    // Installing twice must not save OnEditorLineClick as its own predecessor, because a click on
    // any other line would then call it without end.
    if (ImageRecordModes[vkIMAGE_MODE_SYMBOL].onArcLeftClick != OnEditorLineClick) {
        previousArcLeftClick = ImageRecordModes[vkIMAGE_MODE_SYMBOL].onArcLeftClick;
        ImageRecordModes[vkIMAGE_MODE_SYMBOL].onArcLeftClick = OnEditorLineClick;
    }
}

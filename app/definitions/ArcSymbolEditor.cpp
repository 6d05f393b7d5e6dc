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

vkArcSymbolEditor* ArcSymbolEditorFrame = nullptr;
char* arcSymbolName = nullptr;
LineObject* arcSymbolLine = nullptr;
vkSymbol* editedArcSymbol = nullptr;

namespace {

const char* const untitled = "Editing arc symbol [unnamed]";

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
    line->Move((float)w / 2.0f, (float)h / 2.0f, FALSE);
}

// Left clicks on the line of the editor reach the editor's canvas.
vkImageRecordHandlers::LineClick previousArcLeftClick = nullptr;

Bool OnEditorLineClick(vkImageRecord* record, LineObject* line, float x, float y, int keys, int attachment)
{
    if (ArcSymbolEditorFrame && line == arcSymbolLine) {
        ArcSymbolEditorLeftClick(x, y, keys);
        return TRUE;
    }
    return previousArcLeftClick ? previousArcLeftClick(record, line, x, y, keys, attachment) : FALSE;
}

// The symbol's library let it go (the library was deleted or replaced): the line stays in the
// editor as a new symbol.
void ForgetDeletedSymbol(vkSymbol* symbol)
{
    if (!symbol || symbol != editedArcSymbol)
        return;
    editedArcSymbol = nullptr;
    if (ArcSymbolEditorFrame) {
        ArcSymbolEditorFrame->GetMenuBar()->SetLabel(vkARC_EDITOR_STORE, "Add to &library");
        ArcSymbolEditorFrame->SetTitle(qzString("Editing arc symbol %s", arcSymbolName ? arcSymbolName : ""));
    }
}

void OpenFromMainMenu()
{
    OpenArcSymbolEditor(nullptr);
}

}  // namespace

// ---- The frame ----

vkArcSymbolEditor::vkArcSymbolEditor(qzFrame* parent, const char* title, int x, int y, int width, int height,
                                     long style)
    : vkSymbolEditorBase(parent, title, x, y, width, height, style, vkGEOMETRY_ARC_SYMBOL_EDITOR), canvas(nullptr)
{
}

void vkArcSymbolEditor::ClearSymbol()
{
    modified = FALSE;
    if (canvas) {
        canvas->RemoveAllShapes();
        canvas->Clear();
    }
    ReplaceSymbolName(arcSymbolName, nullptr);
    delete arcSymbolLine;
    arcSymbolLine = nullptr;
    editedArcSymbol = nullptr;
    SetTitle(untitled);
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
    vkImageRecord* record = new vkImageRecord(vkIMAGE_ARC, line, nullptr);
    record->mode = vkIMAGE_MODE_SYMBOL;
    line->SetClientData(record);
    arcSymbolLine = line;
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
    if (!symbol || !symbol->GetShape())
        return FALSE;
    editedArcSymbol = symbol;
    arcSymbolLine = (LineObject*)symbol->GetShape()->CreateNewCopy();
    arcSymbolLine->SetIgnoreArrowOffsets(FALSE);
    canvas->AddShape(arcSymbolLine);
    PlaceLine(canvas, arcSymbolLine);
    ReplaceSymbolName(arcSymbolName, symbol->GetName());
    SetTitle(qzString("Editing arc symbol %s", symbol->GetName() ? symbol->GetName() : ""));
    return TRUE;
}

Bool vkArcSymbolEditor::AddToLibrary()
{
    vkSymbolLibrary* library = SymbolLibrarianInstance ? SymbolLibrarianInstance->GetSelectedLibrary() : nullptr;
    if (!library || !library->IsUserDefined()) {
        ShowSymbolLibrarian();
        SymbolEditorWarn(library ? "You cannot add symbols to the standard symbol library."
                     : "You must select a library in the Symbol Library Manager!",
             this);
        return FALSE;
    }
    if (!arcSymbolName) {
        char* answer = qzGetTextFromUser("Enter symbol name", "Input Text", "", nullptr);
        if (!answer)
            return FALSE;
        ReplaceSymbolName(arcSymbolName, answer);
    }
    if (library->FindSymbol(arcSymbolName)) {
        SymbolEditorWarn("This library already has a symbol with that name!", this);
        return FALSE;
    }
    if (editedArcSymbol) {
        SymbolEditorWarn("This symbol already belongs to a library!", this);
        return FALSE;
    }
    if (!arcSymbolLine)
        return FALSE;
    arcSymbolLine->SetIgnoreArrowOffsets(TRUE);
    arcSymbolLine->FindMinimumWidth();
    library->ShowWindow(TRUE);
    LineObject* line = arcSymbolLine;
    canvas->RemoveShape(line);
    arcSymbolLine = nullptr;
    library->AddSymbol(arcSymbolName, line);
    library->RefreshWindow();
    modified = FALSE;
    NewSymbol();
    return TRUE;
}

Bool vkArcSymbolEditor::UpdateSymbol()
{
    if (!modified || !editedArcSymbol)
        return TRUE;
    if (!arcSymbolLine)
        return FALSE;
    arcSymbolLine->FindMinimumWidth();
    arcSymbolLine->SetIgnoreArrowOffsets(TRUE);
    LineObject* line = arcSymbolLine;
    canvas->RemoveShape(line);
    arcSymbolLine = nullptr;
    vkSymbol* symbol = editedArcSymbol;
    symbol->SetShape(line);
    symbol->MakeBitmap();
    if (vkSymbolLibrary* library = symbol->GetLibrary()) {
        library->ShowWindow(TRUE);
        library->RefreshWindow();
        library->modified = 1;
    }
    modified = FALSE;
    canvas->RemoveAllShapes();
    canvas->Clear();
    ReplaceSymbolName(arcSymbolName, nullptr);
    editedArcSymbol = nullptr;
    return TRUE;
}

void vkArcSymbolEditor::RenameSymbol()
{
    if (!AskSymbolRename(this, arcSymbolName, editedArcSymbol))
        return;
    SetTitle(qzString("Editing symbol %s", arcSymbolName));
    modified = TRUE;
}

void vkArcSymbolEditor::EditArcProperties()
{
    if (!arcSymbolLine)
        return;
    qzBeginBusyCursor();
    qzPen* pen = arcSymbolLine->GetPen();
    int width = pen ? pen->GetWidth() : 1;
    char* style = qzCopyString(PenStyleName(pen ? pen->GetStyle() : qzSOLID));
    const char* found = pen && GlobalColourDatabase ? GlobalColourDatabase->FindName(pen->GetColour()) : nullptr;
    char* colour = qzCopyString(found ? found : "BLACK");

    vkHelpForm* form = new vkHelpForm("Arc symbols");
    form->Add(qzMakeFormInt("Line width", &width, qzFORM_TEXT, nullptr, nullptr, 2, 100));
    form->Add(qzMakeFormString("Line style", &style, qzFORM_CHOICE, ShapeNameChoices(PenStyleNames), nullptr, 2));
    form->Add(qzMakeFormString("Line colour", &colour, qzFORM_CHOICE, ShapeNameChoices(ShapeColourNames), nullptr, 2));
    ShowSymbolPropertyDialog(form, nullptr, "Arc properties");

    int code = PenStyleFromName(style);
    qzPen* newPen = GlobalPenList ? GlobalPenList->FindOrCreatePen(colour, width, code) : nullptr;
    qzBrush* newBrush = GlobalBrushList ? GlobalBrushList->FindOrCreateBrush(colour, qzSOLID) : nullptr;
    delete[] style;
    delete[] colour;
    // Filled arrowheads take the line's colour.
    arcSymbolLine->SetPen(newPen ? newPen : StockBlackPen);
    arcSymbolLine->SetBrush(newBrush ? newBrush : StockBlackBrush);
    canvas->Redraw();
    modified = TRUE;
}

void vkArcSymbolEditor::EditAnnotationProperties()
{
    if (!arcSymbolLine)
        return;
    qzBeginBusyCursor();
    struct Values {
        float size, spacing, x, y;
    };
    std::vector<ArrowHead*> arrows;
    for (qzNode* node = arcSymbolLine->GetArrows().First(); node; node = node->Next())
        arrows.push_back((ArrowHead*)node->Data());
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
        qzList* xRange = new qzList;
        xRange->Append(qzMakeConstraintRange(0.0, 1.0));
        form->Add(qzMakeFormFloat("X offset", &values[i].x, qzFORM_DEFAULT, xRange, nullptr, 2, 80));
        qzList* yRange = new qzList;
        yRange->Append(qzMakeConstraintRange(-100.0, 100.0));
        form->Add(qzMakeFormFloat("Y offset", &values[i].y, qzFORM_DEFAULT, yRange, nullptr, 2, 80));
    }
    ShowSymbolPropertyDialog(form, this, "Annotation Properties");

    for (size_t i = 0; i < arrows.size(); i++) {
        ArrowHead* arrow = arrows[i];
        arrow->SetSpacing(values[i].spacing);
        arrow->SetXOffset(values[i].x);
        arrow->SetYOffset(values[i].y);
        // Drawn arrowheads are scaled to their new size.
        arrow->SetSize(values[i].size);
    }
    canvas->Clear();
    canvas->Redraw();
    modified = TRUE;
}

void vkArcSymbolEditor::OnMenuCommand(int id)
{
    switch (id) {
    case vkARC_EDITOR_EXIT:
        Close(FALSE);
        break;
    case vkARC_EDITOR_HELP:
        ShowHelpKeyword("Arc Symbol Editor");
        break;
    case vkARC_EDITOR_CLEAR_ARROWS:
        if (arcSymbolLine) {
            arcSymbolLine->ClearArrowsAtPosition(ARROW_POSITION_END);
            modified = TRUE;
            canvas->Redraw();
        }
        break;
    case vkARC_EDITOR_RENAME:
        RenameSymbol();
        break;
    case vkARC_EDITOR_STORE:
        if (StoreSymbol())
            Close(FALSE);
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
        break;
    }
}

Bool vkArcSymbolEditor::StoreSymbol()
{
    return editedArcSymbol ? UpdateSymbol() : AddToLibrary();
}

void vkArcSymbolEditor::ForgetFrame()
{
    if (ArcSymbolEditorFrame == this)
        ArcSymbolEditorFrame = nullptr;
}

// ---- The canvas ----

vkArcSymbolEditorCanvas::vkArcSymbolEditorCanvas(qzWindow* parent, int x, int y, int width, int height)
    : vkSymbolEditorCanvasBase(parent, x, y, width, height)
{
}

void vkArcSymbolEditorCanvas::OnLeftClick(float x, float y, int keys)
{
    vkSymbol* chosen = LibrarianChoice();
    if (!chosen || !arcSymbolLine) {
        ObjectCanvas::OnLeftClick(x, y, keys);
        return;
    }
    if (!IsLine(chosen->GetShape()))
        return;
    LineObject* from = (LineObject*)chosen->GetShape();
    arcSymbolLine->Erase();
    for (qzNode* node = from->GetArrows().First(); node; node = node->Next()) {
        ArrowHead* arrow = (ArrowHead*)node->Data();
        if (arrow->GetPosition() != ARROW_POSITION_END)
            continue;
        ArrowHead* copy = new ArrowHead(*arrow);
        copy->SetPosition(ARROW_POSITION_END);
        arcSymbolLine->GetArrows().Append(copy);
    }
    DropLibrarianChoice();
    if (ArcSymbolEditorFrame)
        ArcSymbolEditorFrame->modified = TRUE;
    Redraw();
}

// ---- Module operations ----

void OpenArcSymbolEditor(vkSymbol* symbol)
{
    vkArcSymbolEditor* editor = ArcSymbolEditorFrame;
    if (editor) {
        editor->Iconize(FALSE);
        editor->Show(TRUE);
        if (symbol && editor->modified) {
            SymbolEditorWarn("Please finish editing existing symbol before editing another.", editor);
            return;
        }
        // Opened again without a symbol: whatever is being edited stays.
        if (!symbol)
            return;
    } else {
        qzBeginBusyCursor();
        const vkWindowGeometry& place = Preferences.Geometry(vkGEOMETRY_ARC_SYMBOL_EDITOR);
        editor = new vkArcSymbolEditor(MainFrame, untitled, place.x, place.y, place.width, place.height);
        ArcSymbolEditorFrame = editor;
        editor->CreateStatusLine(1);
        editor->SetIcon(new qzIcon("symb_icn", qzBITMAP_TYPE_ICO_RESOURCE | 1));
        qzMenu* file = new qzMenu;
        file->Append(vkARC_EDITOR_STORE, "Add to &Library");
        file->Append(vkARC_EDITOR_EXIT, "E&xit");
        qzMenu* edit = new qzMenu;
        edit->Append(vkARC_EDITOR_RENAME, "&Edit Symbol Name...");
        edit->Append(vkARC_EDITOR_ARC_PROPERTIES, "Edit &Arc Properties...");
        edit->Append(vkARC_EDITOR_ANNOTATION_PROPERTIES, "Edit A&nnotation Properties...");
        edit->AppendSeparator();
        edit->Append(vkARC_EDITOR_CLEAR_ARROWS, "&Clear Symbols");
        edit->AppendSeparator();
        edit->Append(vkARC_EDITOR_REFRESH, "&Refresh");
        qzMenu* help = new qzMenu;
        help->Append(vkARC_EDITOR_HELP, "&Help on Arc Symbol Editor");
        qzMenuBar* bar = new qzMenuBar;
        bar->Append(file, "&File");
        bar->Append(edit, "&Edit");
        bar->Append(help, "&Help");
        editor->SetMenuBar(bar);
        editor->canvas = new vkArcSymbolEditorCanvas(editor, 0, 0, -1, -1);
        SetArcSymbolEditorCursor(LibrarianChoice() != nullptr);
        int w = 0, h = 0;
        editor->GetClientSize(&w, &h);
        ((qzFrameBase*)editor)->OnSize(w, h);
        editor->SetStatusText("Morva Arc Symbol Editor");
        editor->Show(TRUE);
        qzEndBusyCursor();
    }
    editor->NewSymbol();
    qzMenuBar* bar = editor->GetMenuBar();
    if (symbol && editor->EditSymbol(symbol))
        bar->SetLabel(vkARC_EDITOR_STORE, "&Update");
    else
        bar->SetLabel(vkARC_EDITOR_STORE, "Add to &library");
}

int CloseArcSymbolEditorWindow()
{
    if (!CloseSymbolEditorFrame(ArcSymbolEditorFrame))
        return 0;
    ArcSymbolEditorFrame = nullptr;
    return 1;
}

void ArcSymbolEditorLeftClick(float x, float y, int keys)
{
    if (ArcSymbolEditorFrame && ArcSymbolEditorFrame->canvas)
        ArcSymbolEditorFrame->canvas->OnLeftClick(x, y, keys);
}

int ArcSymbolEditorIsEditing(vkSymbol* symbol)
{
    return symbol && symbol == editedArcSymbol ? 1 : 0;
}

void SetArcSymbolEditorCursor(int on)
{
    if (ArcSymbolEditorFrame)
        SetEditorCanvasCursor(ArcSymbolEditorFrame->canvas, on);
}

void InstallArcSymbolEditor()
{
    UpperLayers.openArcSymbolEditor = OpenFromMainMenu;
    UpperLayers.closeArcSymbolEditor = CloseArcSymbolEditorWindow;
    SymbolEditorLinks.openArcSymbolEditor = OpenArcSymbolEditor;
    SymbolEditorLinks.arcSymbolEditorIsEditing = ArcSymbolEditorIsEditing;
    SymbolEditorLinks.setArcSymbolEditorCursor = SetArcSymbolEditorCursor;
    SymbolEditorLinks.symbolDeleted = ForgetDeletedSymbol;
    if (ImageRecordModes[vkIMAGE_MODE_SYMBOL].onArcLeftClick != OnEditorLineClick) {
        previousArcLeftClick = ImageRecordModes[vkIMAGE_MODE_SYMBOL].onArcLeftClick;
        ImageRecordModes[vkIMAGE_MODE_SYMBOL].onArcLeftClick = OnEditorLineClick;
    }
}

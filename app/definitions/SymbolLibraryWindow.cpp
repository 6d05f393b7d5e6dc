/*
 * Shows a symbol library as a frame holding a tool bar of toggle tools, and turns clicks, menu
 * commands and dropped files into changes to the library. Tool index, client data and bitmap tie
 * each tool to its symbol: RefreshWindow numbers the tools in list order and is run again after a
 * symbol is added or deleted. The choice itself is held by the Symbol Librarian, so clicks pass
 * through ChooseSymbol, while selectedTool records which tool is down. Tools borrow the symbols'
 * bitmaps, so they are cleared before bitmaps or symbols are deleted. Closing the frame stores its
 * geometry, offers to save, then unlinks library and frame from each other.
 */
#include "app/definitions/SymbolLibraryWindow.h"

#include "app/cards/Card.h"
#include "app/cards/MainFrame.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/Preferences.h"
#include "app/cards/TypeDefinition.h"
#include "app/definitions/ApplicationShapes.h"
#include "app/definitions/ImageRecord.h"
#include "app/definitions/SymbolLibrarian.h"
#include "app/definitions/SymbolLibrary.h"
#include "controls/qzButton.h"
#include "controls/qzCheckBox.h"
#include "controls/qzMessage.h"
#include "controls/qzText.h"
#include "controls/qzTextDialogs.h"
#include "foundation/qzHelp.h"
#include "foundation/qzString.h"
#include "foundation/qzSysUtils.h"
#include "foundation/qzUtilities.h"
#include "graphics/qzBitmap.h"
#include "graphics/qzCanvasDC.h"
#include "graphics/qzStockObjects.h"
#include "shapes/ArrowHead.h"
#include "windows/qzCommonDialogs.h"
#include "windows/qzDialogBox.h"
#include "windows/qzMenu.h"

#include <cstring>
#include <string>

namespace {

vkSymbol* SymbolAt(qzNode* node)
{
    return (vkSymbol*)node->Data();
}

// The cast relies on SetWindow being given nothing but a vkSymbolLibraryFrame, as the frame's
// constructor does. Null means that the library has no open window.
vkSymbolLibraryFrame* FrameOf(vkSymbolLibrary* library)
{
    return library ? (vkSymbolLibraryFrame*)library->GetWindow() : nullptr;
}

// Compares pointers only and does not look inside the library, so it can be asked about one that
// is already being deleted.
Bool IsListed(vkSymbolLibrary* library)
{
    for (qzNode* node = GlobalDefinitionList.First(); node; node = node->Next())
        if (node->Data() == library)
            return TRUE;
    return FALSE;
}

// A null library counts as not standard, so callers that go on to use the library test for null
// themselves.
Bool IsStandard(vkSymbolLibrary* library)
{
    return library && !library->IsUserDefined();
}

void Warn(const char* text, qzWindow* parent)
{
    qzMessageBox(text, "Warning", qzOK, parent);
}

vkSymbol* ChosenSymbol()
{
    return SymbolLibrarianInstance ? SymbolLibrarianInstance->GetSelectedSymbol() : nullptr;
}

void ChooseSymbol(vkSymbol* symbol)
{
    if (SymbolLibrarianInstance)
        SymbolLibrarianInstance->SelectSymbol(symbol);
}

// The tool bitmaps go with the window: the tools only borrow them.
void ForgetTools(vkSymbolLibrary* library, vkSymbolCanvas* toolBar)
{
    // Clearing comes first so that no tool is left with a deleted bitmap. GetBitmap makes the
    // bitmaps again when a window next fills its tool bar.
    if (toolBar)
        toolBar->ClearTools();
    if (!library)
        return;
    for (qzNode* node = library->GetSymbols().First(); node; node = node->Next())
        SymbolAt(node)->DeleteBitmap();
}

// The "Symbol name" dialog of a metafile symbol: its name, whether it is an arc symbol, and
// whether the drawing turns with its node.
class SymbolNameDialog : public qzAnswerDialogBox
{
public:
    // The defaults suit a node symbol that turns: "Arc symbol" starts off and "Rotatable" on. The
    // caller reads the three controls after Show returns and before it deletes the dialog.
    explicit SymbolNameDialog(qzWindow* parent) : qzAnswerDialogBox(parent, "Symbol name", TRUE, -1, -1, 400, 400)
    {
        SetLabelPosition(qzHORIZONTAL);
        new qzMessage(this, "Name of new symbol");
        arc = new qzCheckBox(this, nullptr, "Arc symbol");
        arc->SetValue(0);
        rotatable = new qzCheckBox(this, nullptr, "Rotatable");
        rotatable->SetValue(1);
        NewLine();
        name = new qzText(this, nullptr, nullptr, "", -1, -1, 250);
        NewLine();
        qzButton* ok = new qzButton(this, AcceptProc, "OK");
        ok->SetDefault();
        new qzButton(this, RefuseProc, "Cancel");
        Fit();
        Centre(qzBOTH);
    }

    qzCheckBox* arc;
    qzCheckBox* rotatable;
    qzText* name;
};

// A drawn picture at the end of a short line: the arc symbol of a metafile.
CanvasObject* MetafileLine(DrawnMetaFile* drawing, const char* symbolName)
{
    vkLineShape* line = new vkLineShape;
    line->SetClientData(new vkImageRecord(vkIMAGE_ARC, line, nullptr));
    // The two control points have to exist before the ends can be set on them.
    line->MakeLineControlPoints(2);
    line->SetEnds(10.0f, 10.0f, 50.0f, 10.0f);
    line->InitialiseLineControlPoints();
    line->AddArrow(ARROW_METAFILE, ARROW_POSITION_END, drawing->GetWidth(), 0.0f, symbolName, drawing, -1);
    line->SetPen(StockBlackPen);
    line->Show(TRUE);
    return line;
}

// A node symbol shows in the editors and on cards with its regions named from the top.
CanvasObject* NodeSymbolShape(CanvasObject* shape)
{
    shape->SetClientData(new vkImageRecord(vkIMAGE_NODE, shape, nullptr));
    shape->Show(TRUE);
    shape->NameRegions("");
    return shape;
}

// Installed as LibraryWindowLinks.show. A library has at most one window through this path: an
// open one is restored and raised instead of a second being made.
void ShowLibraryWindow(vkSymbolLibrary* library, Bool show)
{
    vkSymbolLibraryFrame* open = FrameOf(library);
    if (!show) {
        if (open) {
            open->Close(FALSE);
            // OnClose normally clears this link already; clearing it again leaves the library
            // without a window whichever way the close went.
            library->SetWindow(nullptr);
        }
        return;
    }
    if (open) {
        open->Iconize(FALSE);
        open->Show(TRUE);
        return;
    }
    // Must come before the frame is made, since x, y, width and height are passed to its
    // constructor just below.
    library->EnsureWindowGeometry();
    // The result of new is not kept, because the constructor registers the frame with the library.
    // FrameOf finds it from there, and so does RefreshWindow, which fills the tool bar before the
    // frame is shown.
    new vkSymbolLibraryFrame(library, MainFrame, library->GetName() ? library->GetName() : "", library->x, library->y,
                             library->width, library->height);
    library->RefreshWindow();
    if (vkSymbolLibraryFrame* made = FrameOf(library))
        made->Show(TRUE);
}

// Lets code outside the window switch a tool while keeping at most one down. With tool 2 down,
// switching 5 on releases 2 and sets selectedTool to 5; switching 2 off after that leaves
// selectedTool at 5, and switching 5 off makes it -1. The librarian's choice is not touched here.
void ToggleSymbolTool(vkSymbol* symbol, Bool on)
{
    vkSymbolLibraryFrame* frame = symbol ? FrameOf(symbol->GetLibrary()) : nullptr;
    if (!frame || !frame->toolBar)
        return;
    vkSymbolCanvas* bar = frame->toolBar;
    int index = symbol->GetToolIndex();
    if (!bar->FindTool(index))
        return;
    if (on && bar->selectedTool >= 0 && bar->selectedTool != index)
        bar->ToggleTool(bar->selectedTool, FALSE);
    bar->ToggleTool(index, on);
    if (on)
        bar->selectedTool = index;
    else if (bar->selectedTool == index)
        bar->selectedTool = -1;
}

}  // namespace

// ---- Tool bitmaps ----

qzBitmap* vkSymbol::GetBitmap()
{
    if (!bitmap && shape)
        MakeBitmap();
    return bitmap;
}

qzBitmap* vkSymbol::MakeBitmap()
{
    // The old bitmap goes even when there is no shape, so a symbol that has lost its shape does
    // not keep showing the old picture.
    DeleteBitmap();
    if (!shape)
        return nullptr;
    shape->Recompute();
    // A setting of zero or less falls back to 32 pixels, which also keeps the scale below
    // positive.
    int n = Preferences.libraryBitmapSize > 0 ? Preferences.libraryBitmapSize : 32;
    qzBitmap* made = new qzBitmap(n, n, -1);
    qzMemoryDC dc;
    shape->SetDC(&dc);

    float w = 0.0f, h = 0.0f;
    shape->GetBoundingBoxMax(&w, &h);
    const float m = w > h ? w : h;
    const float margin = 4.0f;
    // Fits the longer side plus a margin of 4 units at both ends into the bitmap. For a shape of
    // 40 by 20 and n = 32, m is 40 and the scale is 32 / 48, about 0.67. The bitmap is then 48
    // units across, and c = 48 / 2 - 1 = 23 puts the shape's centre one unit short of the middle.
    const float scale = (float)n / (m + 2.0f * margin);
    const float c = ((float)n / scale) / 2.0f - 1.0f;

    // The scale is set before the shape is drawn because c is in scaled units, not pixels.
    dc.SetUserScale(scale, scale);
    dc.SelectObject(made);
    dc.SetBackground(StockWhiteBrush);
    dc.Clear();
    shape->Show(TRUE);
    shape->Move(c, c, TRUE);

    // The bitmap is released from the device context before it is handed out, and the shape lets
    // go of the context, which is a local that ends with this method.
    dc.SelectObject(nullptr);
    shape->SetDC(nullptr);
    bitmap = made;
    return bitmap;
}

// ---- The library's window ----

void vkSymbolLibrary::RefreshWindow()
{
    vkSymbolLibraryFrame* frame = FrameOf(this);
    if (!frame || !frame->toolBar)
        return;
    vkSymbolCanvas* bar = frame->toolBar;
    bar->ClearTools();
    bar->Clear();
    // The old index means nothing once the tools are renumbered; it is set again below if the
    // chosen symbol belongs to this library.
    bar->selectedTool = -1;
    int i = 0;
    for (qzNode* node = symbols.First(); node; node = node->Next(), i++) {
        vkSymbol* symbol = SymbolAt(node);
        // The symbol goes along as the tool's client data, which is how SymbolOfTool gets back
        // from an index to a symbol.
        bar->AddTool(i, symbol->GetBitmap(), nullptr, TRUE, -1.0f, -1.0f, symbol);
        symbol->SetToolIndex(i);
    }
    // The chosen symbol keeps its tool on.
    vkSymbol* chosen = ChosenSymbol();
    if (chosen && chosen->GetLibrary() == this && bar->FindTool(chosen->GetToolIndex())) {
        bar->ToggleTool(chosen->GetToolIndex(), TRUE);
        bar->selectedTool = chosen->GetToolIndex();
    }
    bar->Layout();
    bar->Refresh();
}

// Asks for the name before it reads the file, so a cancelled dialog, an empty name or one in use
// costs no loading. The library changes only at AddSymbol, after the drawing has loaded; each
// earlier return leaves it as it was.
Bool vkSymbolLibrary::LoadSymbolFromMetafile(const char* path)
{
    qzWindow* parent = window;
    std::string file;
    if (path) {
        file = path;
    } else {
        const char* chosen = qzFileSelector("Load symbol from metafile", nullptr, nullptr, "wmf", "*.wmf", qzOPEN, parent);
        if (!chosen)
            return FALSE;
        file = chosen;
    }

    SymbolNameDialog* dialog = new SymbolNameDialog(parent);
    dialog->Show(TRUE);
    // The answers are copied out here because the controls go with the dialog.
    Bool accepted = dialog->accepted;
    Bool isArc = dialog->arc->GetValue() != 0;
    Bool rotatable = dialog->rotatable->GetValue() != 0;
    std::string symbolName = dialog->name->GetValue() ? dialog->name->GetValue() : "";
    delete dialog;
    if (!accepted || symbolName.empty())
        return FALSE;
    if (FindSymbol(symbolName.c_str())) {
        Warn("Sorry, this name is already in use.", parent);
        return FALSE;
    }

    CanvasObject* shape = nullptr;
    if (isArc) {
        DrawnMetaFile* drawing = new DrawnMetaFile;
        float w = 15.0f, h = 15.0f;
        // Until it loads, the drawing belongs to this method, which deletes it on failure;
        // afterwards it is handed to the line's arrowhead.
        if (!drawing->LoadFromMetaFile(file.c_str(), &w, &h)) {
            delete drawing;
            Warn("Could not load metafile into symbol.", parent);
            return FALSE;
        }
        drawing->SetRotateable(rotatable);
        shape = MetafileLine(drawing, symbolName.c_str());
    } else {
        vkDrawnShape* drawn = new vkDrawnShape;
        if (!drawn->LoadFromMetaFile(file.c_str())) {
            delete drawn;
            Warn("Could not load metafile into symbol.", parent);
            return FALSE;
        }
        drawn->GetMetaFile().SetRotateable(rotatable);
        drawn->SetPen(StockBlackPen);
        drawn->SetBrush(StockWhiteBrush);
        shape = NodeSymbolShape(drawn);
    }
    AddSymbol(symbolName.c_str(), shape);
    RefreshWindow();
    return TRUE;
}

// Works like the metafile load but makes node symbols only, and the name dialog is a plain text
// prompt. Cancelling it gives null, which ends the load.
Bool vkSymbolLibrary::LoadSymbolFromBitmap(const char* path)
{
    qzWindow* parent = window;
    std::string file;
    if (path) {
        file = path;
    } else {
        const char* chosen =
            qzFileSelector("Load node symbol from bitmap", nullptr, nullptr, "bmp", "*.bmp", qzOPEN, parent);
        if (!chosen)
            return FALSE;
        file = chosen;
    }
    char* answer = qzGetTextFromUser("Please enter the node symbol name", "Symbol name", "", parent);
    if (!answer)
        return FALSE;
    std::string symbolName = answer;
    if (FindSymbol(symbolName.c_str())) {
        Warn("Sorry, this name is already in use.", parent);
        return FALSE;
    }
    qzBitmap* picture = new qzBitmap(file.c_str(), qzBITMAP_TYPE_BMP);
    if (!picture->Ok()) {
        delete picture;
        Warn("Could not load bitmap into symbol.", parent);
        return FALSE;
    }
    vkBitmapShape* shape = new vkBitmapShape;
    shape->SetBitmap(picture);
    shape->SetFilename(file.c_str());
    // From here the shape is told to delete the picture; this method deletes it itself only when
    // loading failed.
    shape->SetDeleteBitmap(TRUE);
    AddSymbol(symbolName.c_str(), NodeSymbolShape(shape));
    RefreshWindow();
    return TRUE;
}

// ---- The frame ----

vkSymbolLibraryFrame::vkSymbolLibraryFrame(vkSymbolLibrary* owner, qzFrame* parent, const char* title, int x, int y,
                                           int width, int height, long style)
    : qzFrame(parent, title, x, y, width, height, style), library(owner), toolBar(nullptr)
{
    SetIcon(new qzIcon("lib_icn", qzBITMAP_TYPE_ICO_RESOURCE | 1));

    qzMenu* file = new qzMenu;
    file->Append(vkLIBRARY_EDIT_SYMBOL, "&Edit Selected Symbol");
    file->Append(vkLIBRARY_DELETE_SYMBOL, "&Delete Selected Symbol");
    file->AppendSeparator();
    file->Append(vkLIBRARY_LOAD_METAFILE, "&Load Symbol from Metafile...");
    file->Append(vkLIBRARY_LOAD_BITMAP, "&Load Symbol from Bitmap...");
    file->AppendSeparator();
    file->Append(vkLIBRARY_EXIT, "E&xit Symbol Library");
    qzMenu* help = new qzMenu;
    help->Append(vkLIBRARY_HELP, "&Help on Symbol Library");
    qzMenuBar* bar = new qzMenuBar;
    bar->Append(file, "&File");
    bar->Append(help, "&Help");
    SetMenuBar(bar);
    if (IsStandard(owner))
        for (int id : {vkLIBRARY_EDIT_SYMBOL, vkLIBRARY_DELETE_SYMBOL, vkLIBRARY_LOAD_METAFILE, vkLIBRARY_LOAD_BITMAP})
            bar->Enable(id, FALSE);

    CreateStatusLine(1);
    // The library can find this frame before the tool bar exists, which is why RefreshWindow and
    // ToggleSymbolTool test toolBar for null.
    owner->SetWindow(this);

    toolBar = new vkSymbolCanvas(this, 0, 0, -1, -1, 0, qzVERTICAL, 4);
    toolBar->SetScrollbars(20, 20, 50, 50, 4, 4, 0, 0, FALSE);
    // Runs the base class's sizing directly, now that there is a tool bar to fit into the client
    // area.
    qzFrameBase::OnSize(width, height);
}

// After OnClose the library pointer is null and nothing remains to be done here. The comparison
// with GetWindow leaves alone a library that has since been given another window.
vkSymbolLibraryFrame::~vkSymbolLibraryFrame()
{
    // Closed without OnClose (its parent went first): the library forgets it all the same.
    if (library && library->GetWindow() == this) {
        ForgetTools(library, toolBar);
        library->SetWindow(nullptr);
    }
}

vkSymbol* vkSymbolLibraryFrame::ChosenSymbol() const
{
    // The scope operator reaches the helper above; without it the method would call itself. The
    // librarian has one choice for all libraries, so a symbol of another library gives null here.
    vkSymbol* chosen = ::ChosenSymbol();
    return chosen && chosen->GetLibrary() == library ? chosen : nullptr;
}

void vkSymbolLibraryFrame::EditSymbol(vkSymbol* symbol)
{
    if (!symbol || !symbol->GetShape())
        return;
    // The choice is dropped even if the editor turns out to hold this symbol already.
    ChooseSymbol(nullptr);
    const vkSymbolEditorLinks& links = SymbolEditorLinks;
    // Lines go to the arc symbol editor and other shapes to the node symbol editor. Each link is
    // tested because an editor that is not installed leaves it null.
    if (symbol->GetShape()->IsKindOf(QZ_CLASSINFO(LineObject))) {
        if (links.arcSymbolEditorIsEditing && links.arcSymbolEditorIsEditing(symbol))
            return;
        if (links.openArcSymbolEditor)
            links.openArcSymbolEditor(symbol);
    } else {
        if (links.symbolEditorIsEditing && links.symbolEditorIsEditing(symbol))
            return;
        if (links.openSymbolEditor)
            links.openSymbolEditor(symbol);
    }
}

void vkSymbolLibraryFrame::DeleteChosenSymbol()
{
    vkSymbol* symbol = ChosenSymbol();
    if (!symbol) {
        Warn("Please select a symbol to delete first.", this);
        return;
    }
    const vkSymbolEditorLinks& links = SymbolEditorLinks;
    if ((links.symbolEditorIsEditing && links.symbolEditorIsEditing(symbol)) ||
        (links.arcSymbolEditorIsEditing && links.arcSymbolEditorIsEditing(symbol))) {
        Warn("You cannot delete a symbol that is being edited.", this);
        return;
    }
    qzString question("Delete symbol %s?", symbol->GetName() ? symbol->GetName() : "");
    if (qzMessageBox(question, "Warning", qzYES_NO, this) != qzYES)
        return;
    // The librarian must let go of the symbol before it is deleted, or its choice would point to
    // freed memory.
    ChooseSymbol(nullptr);
    // The tools borrow the bitmaps: they go before the symbol does.
    toolBar->ClearTools();
    // A symbol added as "Pump" and renamed "Valve" starts here as "Valve"; the loop replaces that
    // with its key "Pump", which DeleteSymbol can find. The copy matters too, since the key is
    // part of the list entry being removed.
    std::string name = symbol->GetName() ? symbol->GetName() : "";
    // The library lists a renamed symbol under the name it was added with.
    for (qzNode* node = library->GetSymbols().First(); node; node = node->Next())
        if (SymbolAt(node) == symbol) {
            name = node->HasStringKey() && node->key.string ? node->key.string : "";
            break;
        }
    library->DeleteSymbol(name.c_str());
    library->RefreshWindow();
}

// The loading and deleting cases repeat the test for the standard library, so they do not depend
// on the menu items being disabled.
void vkSymbolLibraryFrame::OnMenuCommand(int id)
{
    switch (id) {
    case vkLIBRARY_EXIT:
        Close(FALSE);
        break;
    case vkLIBRARY_EDIT_SYMBOL:
        if (vkSymbol* symbol = ChosenSymbol())
            EditSymbol(symbol);
        else
            Warn("Please select a symbol to edit first.", this);
        break;
    case vkLIBRARY_HELP:
        ShowHelpKeyword("Symbol Libraries");
        break;
    case vkLIBRARY_LOAD_METAFILE:
        if (!IsStandard(library))
            library->LoadSymbolFromMetafile(nullptr);
        break;
    case vkLIBRARY_LOAD_BITMAP:
        if (!IsStandard(library))
            library->LoadSymbolFromBitmap(nullptr);
        break;
    case vkLIBRARY_DELETE_SYMBOL:
        if (!IsStandard(library))
            DeleteChosenSymbol();
        break;
    default:
        break;
    }
}

// Returns TRUE on each path, so the close is not refused. A second call finds the library pointer
// null and does nothing.
Bool vkSymbolLibraryFrame::OnClose()
{
    if (!library)
        return TRUE;
    // A minimised window does not report its normal place and size, so the geometry stored earlier
    // is kept.
    if (!Iconized()) {
        GetPosition(&library->x, &library->y);
        GetSize(&library->width, &library->height);
        library->WriteWindowGeometry();
    }
    // Also when the librarian closes every window at shut-down without a window of its own to
    // ask: a changed library is never dropped unasked. A library being deleted is no longer
    // listed and has nothing to save.
    if (library->modified && IsListed(library))
        GlobalDefinitionList.QuerySaveChanges(QZ_CLASSINFO(vkSymbolLibrary), 0);
    ForgetTools(library, toolBar);
    if (library->GetWindow() == this)
        library->SetWindow(nullptr);
    // Tells the destructor that the library has been dealt with.
    library = nullptr;
    return TRUE;
}

// ---- The tool bar ----

vkSymbolCanvas::vkSymbolCanvas(vkSymbolLibraryFrame* owner, int x, int y, int width, int height, long style,
                               int orientation, int rowsOrColumns)
    : qzToolBar(owner, x, y, width, height, style, orientation, rowsOrColumns), frame(owner), selectedTool(-1)
{
    DragAcceptFiles(TRUE);
    SetMargins(2, 2);
    if (GetDC())
        GetDC()->SetBackground(StockLightGreyBrush);
}

// An index without a tool gives null, so the mouse handlers can pass on whatever index they
// receive.
vkSymbol* vkSymbolCanvas::SymbolOfTool(int index)
{
    return FindTool(index) ? (vkSymbol*)GetToolClientData(index) : nullptr;
}

void vkSymbolCanvas::OnDropFiles(int count, char** files, int, int)
{
    vkSymbolLibrary* library = frame->library;
    if (!library || IsStandard(library))
        return;
    // Each file brings up its own name dialog, and cancelling one goes on to the next. Null
    // entries are skipped because a null path would open the file selector.
    for (int i = 0; i < count; i++)
        if (files[i])
            library->LoadSymbolFromMetafile(files[i]);
}

// Keeps one tool down at most. With tool 1 down, a click on 3 releases 1 and chooses the symbol of
// 3; a second click on 3 sets selectedTool to -1 and chooses nothing.
Bool vkSymbolCanvas::OnLeftClick(int index, Bool toggleDown)
{
    if (toggleDown) {
        if (selectedTool >= 0 && selectedTool != index)
            ToggleTool(selectedTool, FALSE);
        selectedTool = index;
    } else if (selectedTool == index) {
        selectedTool = -1;
    }
    // Comes after selectedTool is updated, so a call to ToggleSymbolTool made in response would
    // find this tool already recorded.
    ChooseSymbol(toggleDown ? SymbolOfTool(index) : nullptr);
    return TRUE;
}

void vkSymbolCanvas::OnRightClick(int index, float, float)
{
    vkSymbol* symbol = SymbolOfTool(index);
    if (!symbol || !frame->library || IsStandard(frame->library))
        return;
    frame->EditSymbol(symbol);
}

// A negative index means the pointer is over no tool, and the status line is emptied.
void vkSymbolCanvas::OnMouseEnter(int index)
{
    if (index < 0) {
        frame->SetStatusText("", 0);
        return;
    }
    vkSymbol* symbol = SymbolOfTool(index);
    if (symbol && symbol->GetName())
        frame->SetStatusText(symbol->GetName(), 0);
}

// Must run before a library is asked to show its window: until then the links are null and
// ShowWindow does nothing.
void InstallSymbolLibraryWindow()
{
    LibraryWindowLinks.show = ShowLibraryWindow;
    LibraryWindowLinks.toggleTool = ToggleSymbolTool;
}

#include "app/definitions/SymbolEditorCommon.h"

#include "app/cards/HelpForm.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/Preferences.h"
#include "app/definitions/SymbolLibrarian.h"
#include "app/definitions/SymbolLibrary.h"
#include "controls/qzTextDialogs.h"
#include "foundation/qzString.h"
#include "foundation/qzSysUtils.h"
#include "foundation/qzUtilities.h"
#include "windows/qzCommonDialogs.h"
#include "windows/qzFrame.h"
#include "graphics/qzBitmap.h"

#include <string>

vkSymbol* LibrarianChoice()
{
    return SymbolLibrarianInstance ? SymbolLibrarianInstance->GetSelectedSymbol() : nullptr;
}

void DropLibrarianChoice()
{
    if (SymbolLibrarianInstance)
        SymbolLibrarianInstance->SelectSymbol(nullptr);
}

void SymbolEditorWarn(const char* text, qzWindow* parent)
{
    qzMessageBox(text, "Warning", qzOK, parent);
}

void ReplaceSymbolName(char*& slot, const char* text)
{
    char* copy = text ? qzCopyString(text) : nullptr;
    delete[] slot;
    slot = copy;
}

void ShowSymbolPropertyDialog(vkHelpForm* form, qzWindow* parent, const char* title)
{
    vkPropertyDialog* dialog = new vkPropertyDialog(form, parent, title, TRUE);
    if (DialogBoldFont)
        dialog->SetLabelFont(DialogBoldFont);
    if (DialogFont)
        dialog->SetButtonFont(DialogFont);
    dialog->SetLabelPosition(qzVERTICAL);
    form->AssociatePanel(dialog);
    form->SetWindow(dialog);
    dialog->Fit();
    dialog->Centre(qzBOTH);
    qzEndBusyCursor();
    dialog->Show(TRUE);
}

namespace {

class vkAnsweredForm : public vkHelpForm
{
public:
    vkAnsweredForm(const char* keyword, Bool* flag) : vkHelpForm(keyword), accepted(flag) { *accepted = FALSE; }
    void OnOk() override
    {
        *accepted = TRUE;
        vkHelpForm::OnOk();
    }
    Bool* accepted;
};

}  // namespace

vkHelpForm* NewAnsweredForm(const char* helpKeyword, Bool* accepted)
{
    return new vkAnsweredForm(helpKeyword, accepted);
}

void RememberEditorGeometry(qzFrame* frame, int geometrySlot)
{
    if (frame->Iconized())
        return;
    vkWindowGeometry& place = Preferences.Geometry((vkGeometryIndex)geometrySlot);
    frame->GetPosition(&place.x, &place.y);
    frame->GetSize(&place.width, &place.height);
}

Bool AskSymbolRename(qzWindow* parent, char*& slot, vkSymbol* edited)
{
    if (edited &&
        qzMessageBox("Changing the name could confuse definitions that use this symbol.\nContinue?", "Warning",
                     qzYES_NO, parent) != qzYES)
        return FALSE;
    char* answer = qzGetTextFromUser("Edit name", "Edit", slot ? slot : "", nullptr);
    if (!answer)
        return FALSE;
    std::string name = answer;
    // Two symbols of one name in a library: lookups would find the wrong one once it is read again.
    if (edited && edited->GetLibrary()) {
        vkSymbol* holder = edited->GetLibrary()->FindSymbol(name.c_str());
        if (holder && holder != edited) {
            SymbolEditorWarn("This library already has a symbol with that name!", parent);
            return FALSE;
        }
    }
    ReplaceSymbolName(slot, name.c_str());
    if (edited)
        edited->SetName(slot);
    return TRUE;
}

// ---- The editors' frame and canvas ----

vkSymbolEditorBase::vkSymbolEditorBase(qzFrame* parent, const char* title, int x, int y, int width, int height,
                                       long style, int slot)
    : qzFrame(parent, title, x, y, width, height, style, "frame"), modified(FALSE), geometrySlot(slot)
{
}

Bool vkSymbolEditorBase::OnClose()
{
    RememberEditorGeometry(this, geometrySlot);
    if (modified) {
        int answer = qzMessageBox("Save changes to modified symbol?", "Confirm", qzYES_NO | qzCANCEL, this);
        if (answer == qzCANCEL)
            return FALSE;
        if (answer == qzYES && !StoreSymbol())
            return FALSE;
    }
    ClearSymbol();
    ForgetFrame();
    return TRUE;
}

vkSymbolEditorCanvasBase::vkSymbolEditorCanvasBase(qzWindow* parent, int x, int y, int width, int height)
    : ObjectCanvas(parent, x, y, width, height)
{
    SetSnapToGrid(TRUE);
    SetGridSpacing(2.0f);
}

void vkSymbolEditorCanvasBase::OnRightClick(float x, float y, int keys)
{
    if (LibrarianChoice())
        DropLibrarianChoice();
    else
        ObjectCanvas::OnRightClick(x, y, keys);
}

int CloseSymbolEditorFrame(qzFrame* frame)
{
    return !frame || frame->Close(FALSE) ? 1 : 0;
}

void SetEditorCanvasCursor(ObjectCanvas* canvas, int on)
{
    qzCursor* cursor = on ? CrossCursor : HandCursor;
    if (canvas && cursor)
        canvas->SetCursor(cursor);
}

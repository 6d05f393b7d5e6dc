// Dialog boxes: panels whose native window is a top-level window made from a dialog template.
// A modal dialog box disables the other top-level windows and runs its own message loop until
// it is hidden; a modeless one is shown and hidden like a frame.
#ifndef MORVA_WINDOWS_QZDIALOGBOX_H
#define MORVA_WINDOWS_QZDIALOGBOX_H

#include "windows/qzPanel.h"
#include "windows/qzWindowPeer.h"

// Caption, thick frame and system menu.
#define qzDEFAULT_DIALOG_STYLE 0x20001800

class qzDialogBoxBase : public qzPanel
{
public:
    qzDialogBoxBase();
    // Leaves the top-level window list.
    ~qzDialogBoxBase() override;

    // Stores style and modal flag; without a parent the box becomes a top-level window.
    Bool Create(qzWindow* parent, const char* title, Bool modal, int x, int y, int width, int height, long style,
                const char* name);
    void Centre(int direction) override;

    virtual void Iconize(Bool) {}
    virtual Bool Iconized() { return FALSE; }
    virtual Bool IsModal() { return modal; }
    virtual void SetModal(Bool flag) { modal = flag; }

    Bool modal;
};

class qzDialogBox : public qzDialogBoxBase
{
    QZ_DECLARE_DYNAMIC_CLASS(qzDialogBox)
public:
    qzDialogBox();
    qzDialogBox(qzWindow* parent, const char* title, Bool modal = FALSE, int x = -1, int y = -1, int width = -1,
                int height = -1, long style = qzDEFAULT_DIALOG_STYLE, const char* name = "dialogBox");
    ~qzDialogBox() override;

    virtual Bool Create(qzWindow* parent, const char* title, Bool modal = FALSE, int x = -1, int y = -1,
                        int width = -1, int height = -1, long style = qzDEFAULT_DIALOG_STYLE, const char* name = "dialogBox");

    Bool CreateFromResource(qzWindow* parent, const qzPanelResource& resource) override;
    Bool OnCharHook(qzKeyEvent* event) override;
    void GetPosition(int* x, int* y) override;
    using qzWindowBase::SetSize;
    void SetSize(int x, int y, int width, int height, int flags) override;
    Bool Show(Bool show) override;
    Bool IsShown() override { return shown; }
    void SetTitle(const char* title) override;
    char* GetTitle() override;
    void Fit() override { qzPanel::Fit(); }
    void SetModal(Bool flag) override;

    Bool IsModalLoopRunning() const { return modalLoopRunning; }

    Bool modalLoopRunning;
};

// A dialog box answered by its buttons: an accepting one (OK) sets accepted, a refusing one
// (Cancel) and the close box clear it. Each hides the dialog, which ends its modal loop, and the
// caller deletes it afterwards, so that no button deletes the window its own callback runs in.
class qzAnswerDialogBox : public qzDialogBox
{
public:
    using qzDialogBox::qzDialogBox;
    Bool OnClose() override;
    void Answer(Bool accept);
    // Callbacks for buttons placed on the dialog itself.
    static void AcceptProc(qzWindow& button, qzCommandEvent& event);
    static void RefuseProc(qzWindow& button, qzCommandEvent& event);

    Bool accepted = FALSE;
};

class qzDialogPeer : public qzSubWindowPeer
{
public:
    qzDialogPeer(qzWindowPeer* parentPeer, qzWindow* dialog, int x, int y, int width, int height,
                 const char* templateName);

    Bool OnEraseBkgnd(HDC dc) override;
    Bool OnClose() override;
    LRESULT DefWindowProc(UINT message, WPARAM first, LPARAM second) override;
    Bool PreTranslate(MSG* message) override;
};

#endif

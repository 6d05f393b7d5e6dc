// The list box of the panels: a native "LISTBOX" window with an optional label window, single,
// multiple or extended selection and one client-data word per entry. A change of selection
// reports the first selected entry; a double click goes to the panel's default action.
#ifndef MORVA_CONTROLS_QZLISTBOX_H
#define MORVA_CONTROLS_QZLISTBOX_H

#include "controls/qzItemBases.h"

class qzListBox : public qzListBoxBase
{
    QZ_DECLARE_DYNAMIC_CLASS(qzListBox)
public:
    qzListBox();
    qzListBox(qzPanel* panel, qzFunction callback, const char* label, int mode = qzSINGLE, int x = -1, int y = -1,
              int width = -1, int height = -1, int n = 0, char** choices = nullptr, long style = 0,
              const char* name = "listBox");
    ~qzListBox() override;

    Bool Create(qzPanel* panel, qzFunction callback, const char* label, int mode, int x, int y, int width,
                int height, int n, char** choices, long style, const char* name);

    void Append(const char* item, char* clientData) override;
    void Append(const char* item) override;
    void Set(int n, char** choices) override;
    int FindString(const char* item) override;
    void Clear() override;
    void SetSelection(int index, Bool select = TRUE) override;
    char* GetClientData(int index) override;
    void SetClientData(int index, char* clientData) override;
    void Deselect(int index) override;
    int GetSelection() override;
    void SetString(int index, const char* item) override;
    Bool Selected(int index) override;
    void Delete(int index) override;
    int GetSelections(int** selections) override;
    char* GetString(int index) override;
    int SetFirstItem(const char* item) override;
    void SetFirstItem(int index) override;
    int InsertItems(int count, char** items, int position) override;

    void GetSize(int* width, int* height) override;
    void GetPosition(int* x, int* y) override;
    using qzListBoxBase::SetSize;
    void SetSize(int x, int y, int width, int height, int flags) override;
    char* GetLabel() override;
    void SetLabel(const char* label) override;
    Bool ControlCommand(int notificationCode, int id) override;

    // Whether several entries can be selected at once (mode or style).
    Bool IsMultiple() const;
    // The native list's horizontal scrolling width.
    int GetHorizontalExtent() const;

protected:
    // Widens the horizontal scrolling width for one entry, or sets it for all of them (null).
    void SetHorizontalExtent(const char* item);
    // The width an entry needs: its text plus one average character of the button font.
    int EntryExtent(HDC dc, const char* text) const;
};

// The panel's default action for a double-clicked list box: a double-click command with the
// single selection's index, text and client data (-1 and none otherwise).
Bool qzListBoxDefaultAction(qzWindow* listBox);

// The text of a list or combo-box entry, read with the control's length and text messages into
// the shared text buffer (cut to fit); null when the control has no such entry.
char* qzReadEntryText(HWND control, UINT lengthMessage, UINT textMessage, int index);

// Sends the entries to a list or combo box with the message, an add or (atIndex) an insertion
// after the entries taken so far; answers how many the control took, so that a count kept beside
// the control stays in step with it.
int qzSendEntries(HWND control, UINT message, int n, char** entries, Bool atIndex);

#endif

// The choice of the panels: a drop-down list ("COMBOBOX" without an edit field) with an optional
// label window. A change of selection reports the selected index and string. Its height covers
// the closed control and its list, computed from the number of entries.
#ifndef MORVA_CONTROLS_QZCHOICE_H
#define MORVA_CONTROLS_QZCHOICE_H

#include "controls/qzItemBases.h"

class qzChoice : public qzChoiceBase
{
    QZ_DECLARE_DYNAMIC_CLASS(qzChoice)
public:
    qzChoice();
    qzChoice(qzPanel* panel, qzFunction callback, const char* label, int x = -1, int y = -1, int width = -1,
             int height = -1, int n = 0, char* choices[] = nullptr, long style = 0, const char* name = "choice");
    ~qzChoice() override;

    Bool Create(qzPanel* panel, qzFunction callback, const char* label, int x, int y, int width, int height, int n,
                char* choices[], long style, const char* name);

    void Append(const char* item) override;
    void Clear() override;
    int GetSelection() override;
    void SetSelection(int index) override;
    int FindString(const char* text) override;
    char* GetString(int index) override;
    int Number() const { return noStrings; }

    void GetSize(int* width, int* height) override;
    void GetPosition(int* x, int* y) override;
    using qzChoiceBase::SetSize;
    void SetSize(int x, int y, int width, int height, int flags) override;
    char* GetLabel() override;
    void SetLabel(const char* label) override;
    Bool ControlCommand(int notificationCode, int id) override;
};

// The height of a drop-down list with its list: 15 lines when empty, otherwise one line more
// than its entries (at most 10 shown), each line 1.5 line heights.
int qzChoiceListHeight(int entries, int lineHeight);

#endif

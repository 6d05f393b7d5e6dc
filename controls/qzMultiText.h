// The multi-line text of the panels: an "EDIT" control in multi-line mode with an optional label
// window. It is a text: label, value setter, selection, reporting and sizes come from qzText.
#ifndef MORVA_CONTROLS_QZMULTITEXT_H
#define MORVA_CONTROLS_QZMULTITEXT_H

#include "controls/qzText.h"

class qzMultiText : public qzMultiTextBase
{
    QZ_DECLARE_DYNAMIC_CLASS(qzMultiText)
public:
    qzMultiText();
    qzMultiText(qzPanel* panel, qzFunction callback, const char* label, const char* value = "", int x = -1,
                int y = -1, int width = -1, int height = -1, long style = 0, const char* name = "text");

    Bool Create(qzPanel* panel, qzFunction callback, const char* label, const char* value, int x, int y, int width,
                int height, long style, const char* name);

    // The whole text, in the class's own buffer, which the next call replaces.
    char* GetValue() override;
    // At most count characters (count at most 32766) into a buffer of count + 1; answers count.
    int GetValue(char* buffer, int count);
    int GetNumberOfLines();
    long XYToPosition(long column, long line);
    // Answers the line.
    long PositionToXY(long position, long* column, long* line);
    // Scrolls so that the position's line is the first one shown.
    void ShowPosition(long position);
    int GetLineLength(long line);
    // At most 128 characters into a buffer of 129; answers how many.
    int GetLineText(long line, char* buffer);
    // Inserts at the caret, replacing the selection; line feeds get their carriage returns.
    void WriteText(const char* text);

    using qzMultiTextBase::SetSize;
    void SetSize(int x, int y, int width, int height, int flags) override;
};

// The buffer of the last qzMultiText::GetValue.
extern char* qzMultiTextValueBuffer;

#endif

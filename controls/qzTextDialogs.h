// Blocking helpers that ask the user one question in a modal dialog box laid out by the library:
// a line of text, one or several entries of a list, or a message with Yes/No/OK/Cancel buttons.
// Each fills a process-wide result record from its buttons; the strings the helpers return live
// in that record until the next helper call.
#ifndef MORVA_CONTROLS_QZTEXTDIALOGS_H
#define MORVA_CONTROLS_QZTEXTDIALOGS_H

#include "windows/qzCommonDialogs.h"
#include "windows/qzDialogBox.h"

class qzText;
class qzListBox;

// The dialog box of one helper call, with its one input item. Closing it from its system menu
// removes it and leaves the result code as it is.
class qzGenericDialogBox : public qzDialogBox
{
public:
    qzGenericDialogBox(qzWindow* parent, const char* title, Bool modal = FALSE, int x = -1, int y = -1,
                       int width = -1, int height = -1, long style = qzDEFAULT_DIALOG_STYLE);
    Bool OnClose() override { return TRUE; }

    qzText* textItem;
    qzListBox* listBox;
};

// What the last helper's dialog produced.
struct qzDialogResults {
    int code;            // qzOK, qzCANCEL, qzYES, qzNO; 0 while a multiple choice runs
    char* text;          // the text item's value at OK
    char* chosenString;  // the single-choice list's selection at OK, or null
    int chosenIndex;     // -1 when none
    char* chosenData;    // the client data of the chosen entry
    int* selections;     // the multiple-choice list's selected indices at OK
    int selectionCount;
};
extern qzDialogResults qzDialogResult;

// The text, or null when cancelled. x or y below 0 centre the dialog along that axis; centre
// TRUE centres every message line.
char* qzGetTextFromUser(const char* message, const char* caption = "Input text", const char* defaultValue = "",
                        qzWindow* parent = nullptr, int x = -1, int y = -1, Bool centre = TRUE);
// The chosen string, or null.
char* qzGetSingleChoice(const char* message, const char* caption, int n, char* choices[], qzWindow* parent = nullptr,
                        int x = -1, int y = -1, Bool centre = TRUE, int width = 150, int height = 200);
// The chosen index, or -1.
int qzGetSingleChoiceIndex(const char* message, const char* caption, int n, char* choices[],
                           qzWindow* parent = nullptr, int x = -1, int y = -1, Bool centre = TRUE, int width = 150,
                           int height = 200);
// The chosen entry's client data, or null.
char* qzGetSingleChoiceData(const char* message, const char* caption, int n, char* choices[], char* clientData[],
                            qzWindow* parent = nullptr, int x = -1, int y = -1, Bool centre = TRUE, int width = 150,
                            int height = 200);
// The first nSelected indices of selection are preselected; at OK the chosen indices are written
// to the front of selection (room for n) and their count answered; -1 when cancelled.
int qzGetMultipleChoice(const char* message, const char* caption, int n, char* choices[], int nSelected,
                        int* selection, qzWindow* parent = nullptr, int x = -1, int y = -1, Bool centre = TRUE,
                        int width = 150, int height = 200);
// The library-drawn message box: the result code, qzCANCEL when closed without a button.
int qzGenericMessageBox(const char* message, const char* caption, long style = qzOK, qzWindow* parent = nullptr,
                        int x = -1, int y = -1);

#endif

// The text card: a plain text file (".txt") shown and edited in a multi-line text window, or in
// the external editor the environment variable "EDITOR" names. Its script handlers are those of
// the event class "Text card".
//
// A save that the user cancels, or whose writing fails, counts as Cancel: the card stays open and
// modified, and a failed write is reported with the file's path.
#ifndef MORVA_APP_CARDS_TEXTCARD_H
#define MORVA_APP_CARDS_TEXTCARD_H

#include "app/cards/Card.h"

#include <functional>
#include <string>
#include <vector>

class qzTextWindow;

// The text card's own menu commands.
enum {
    vkTEXT_RUN_EDITOR = 550,
    vkTEXT_HELP = 551,
    vkTEXT_COPY = 552,
    vkTEXT_PASTE = 553,
    vkTEXT_CUT = 554
};

class vkTextCard : public vkCard
{
    QZ_DECLARE_DYNAMIC_CLASS(vkTextCard)
public:
    vkTextCard();

    qzWindow* CreateCanvas(vkCardFrame* frame) override;
    // Finds the file through the search path; the path found becomes the file name. A missing
    // file is reported and leaves the card open and empty. Always 1.
    int LoadFile(int iconic) override;
    // Offers to save unsaved edits (Yes or No, no Cancel), then empties the window. 0 when a save
    // asked for did not happen: the window keeps the edits.
    int CloseFile() override;
    void OnMenuCommand(int id) override;
    int OnClose() override;
    // 0 when the user cancels, or when a save was asked for and did not happen.
    int SaveIfModified(int force) override;
    qzMenuBar* CreateMenuBar() override;
    qzIcon* CreateIcon() override;
    const char* GetHandlerTypeName() override { return "Text card"; }
    // The window's text was edited, or the card's flag is set.
    int IsModified() override;

    // The content window while the card is open, else null.
    qzTextWindow* TextWindow();
    // Writes the window's text to the card's file and clears the modified flag; a failed write is
    // reported ("Morva Error" with the path) and keeps the flag. Nothing to write while the card
    // is not open. 0 when not written.
    int SaveText();
    // The "Yes" of a save question: asks for a file when the card has none, then saves. 0 when
    // the selector was cancelled or the writing failed.
    int SaveAsked();
    // Runs the external editor on the card's file, waits for it and loads the file again.
    void RunEditor();

private:
    vkCardEdits Edits();
    // The selectors for a file to save to and to open; the chosen path becomes the file name
    // (and the index, which stores it, changed). False when cancelled.
    bool ChooseSaveFile();
    bool ChooseOpenFile();
};

// The program and the arguments that run the editor on the file: "EDITOR" (or "notepad" when it
// is unset or empty) is split at its first blank into the program and its options, the program
// in double quotes taken whole; the options are split at blanks, and the file name is one
// argument of its own whatever it holds.
std::vector<std::string> EditorArguments(const char* editor, const char* fileName);
// Runs the editor "EDITOR" names on the file (see EditorArguments), without a command
// interpreter, and returns once it has ended; the program serves its messages meanwhile. An
// editor that is a batch file, or is not found, is reported in an error box over the parent and
// not run: 0.
// A fallback names the program used when "EDITOR" is unset or empty (else "notepad").
int RunExternalEditor(const char* fileName, qzWindow* parent = nullptr, const char* fallback = nullptr);

// The card's unsaved edits settled before its file goes: none, or the save mode 2, gives 1 at
// once; the save mode 1 with a file saves; otherwise the card is shown and asked "Save edits (Yes),
// Discard edits (No)?", Yes saving and No throwing the edits away. 0 when a save asked for did not
// happen (cancelled or not written): the edits stay, and the caller keeps the file.
int SaveOrDiscardEdits(vkCard* card, const vkCardEdits& edits);
// The "Run Editor" command of a card: unsaved edits are saved or thrown away as the user answers
// "Save edits (Yes), Discard edits (No)?" (a save that does not happen runs nothing, since the
// reload would lose the edits); a card without a file asks for one (chooseFile, false when
// cancelled); the editor runs on the file and, once it has ended and the card is still there,
// reload shows the file.
void RunEditorOnCard(vkCard* card, const vkCardEdits& edits, const std::function<bool()>& chooseFile,
                     const std::function<void(const std::string&)>& reload);

// The text card as the type registry's maker of "Text card".
void InstallTextCardMaker();

#endif

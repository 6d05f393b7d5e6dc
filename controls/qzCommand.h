// Undoable commands and the command processor that runs, undoes and redoes them.
//
// A document keeps one processor; the processor owns the commands it stores, oldest first, and
// labels the Undo (qzID_UNDO) and Redo (qzID_REDO) items of an Edit menu after every change.
#ifndef MORVA_CONTROLS_QZCOMMAND_H
#define MORVA_CONTROLS_QZCOMMAND_H

#include "foundation/qzList.h"
#include "foundation/qzObject.h"

class qzMenu;

// The standard menu command ids of the document/view framework.
#define qzID_OPEN 5000
#define qzID_CLOSE 5001
#define qzID_NEW 5002
#define qzID_SAVE 5003
#define qzID_SAVEAS 5004
#define qzID_REVERT 5005
#define qzID_EXIT 5006
#define qzID_UNDO 5007
#define qzID_REDO 5008
#define qzID_HELP 5009
#define qzID_PRINT 5010
#define qzID_PRINT_SETUP 5011
#define qzID_PREVIEW 5012
// The file history's items: qzID_FILE1 + index.
#define qzID_FILE1 5050
#define qzID_FILE9 5058

class qzCommand : public qzObject
{
    QZ_DECLARE_ABSTRACT_CLASS(qzCommand)
public:
    // The name is copied; null stays none.
    explicit qzCommand(Bool canUndo = FALSE, const char* name = nullptr);
    ~qzCommand() override;

    // TRUE on success.
    virtual Bool Do() = 0;
    virtual Bool Undo() = 0;
    virtual Bool CanUndo() { return canUndoIt; }
    virtual const char* GetName() { return commandName; }

    Bool canUndoIt;
    char* commandName;
};

class qzCommandProcessor : public qzObject
{
    QZ_DECLARE_DYNAMIC_CLASS(qzCommandProcessor)
public:
    explicit qzCommandProcessor(int maxCommands = 100);
    // Deletes the commands.
    ~qzCommandProcessor() override;

    // Runs the command; a command that succeeds is kept when store is set (the processor then
    // owns it), cutting off every undone command and, at the limit, the oldest one. A command that
    // fails or is not stored stays the caller's. Answers the command's Do.
    virtual Bool Submit(qzCommand* command, Bool store = TRUE);
    virtual Bool Undo();
    virtual Bool Redo();
    virtual Bool CanUndo();
    virtual void SetEditMenu(qzMenu* menu) { editMenu = menu; }
    virtual qzMenu* GetEditMenu() { return editMenu; }
    // Relabels and enables the Undo and Redo items of the edit menu (nothing without one).
    virtual void SetMenuStrings();
    // The last command becomes the current one.
    virtual void Initialize();
    virtual qzList* GetCommands() { return &commands; }
    virtual int GetMaxCommands() { return maxNoCommands; }
    // Deletes every command; the menu is left as it is.
    virtual void ClearCommands();

    // The command done last, or null when every command is undone (or none was stored).
    qzCommand* GetCurrentCommand() const { return currentCommand ? (qzCommand*)currentCommand->Data() : nullptr; }

    int maxNoCommands;
    qzList commands;           // qzCommand, owned, oldest first
    qzNode* currentCommand;    // position of the command done last, or null
    qzMenu* editMenu;          // not owned

private:
    // The command that Redo would run, or null.
    qzNode* RedoNode() const;
};

#endif

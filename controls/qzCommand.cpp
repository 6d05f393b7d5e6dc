/*
 * Keeps a linear undo history: one list of commands, split by currentCommand. The commands up to
 * and including that node are done; those after it are undone and wait for Redo. Submit, Undo and
 * Redo move the mark only once the command's own Do or Undo has succeeded, and then refresh the
 * menu.
 */
#include "controls/qzCommand.h"

#include "foundation/qzString.h"
#include "foundation/qzUtilities.h"
#include "windows/qzMenu.h"

QZ_IMPLEMENT_ABSTRACT_CLASS(qzCommand, qzObject)
QZ_IMPLEMENT_DYNAMIC_CLASS_ARGS(qzCommandProcessor, qzObject, (100))

qzCommand::qzCommand(Bool canUndo, const char* name)
    : canUndoIt(canUndo), commandName(name ? qzCopyString(name) : nullptr)
{
}

qzCommand::~qzCommand()
{
    delete[] commandName;
    commandName = nullptr;
}

qzCommandProcessor::qzCommandProcessor(int maxCommands)
    : maxNoCommands(maxCommands), currentCommand(nullptr), editMenu(nullptr)
{
    // The list deletes each command along with its node, so DeleteNode and Clear are enough to
    // free them.
    commands.DeleteContents(TRUE);
}

qzCommandProcessor::~qzCommandProcessor() { ClearCommands(); }

qzNode* qzCommandProcessor::RedoNode() const
{
    // With no current command every stored one is undone, so the first in the list is the next to
    // redo.
    return currentCommand ? currentCommand->Next() : commands.First();
}

Bool qzCommandProcessor::Submit(qzCommand* command, Bool store)
{
    if (!command)
        return FALSE;
    Bool done = command->Do();
    if (!done || !store)
        return done;
    // Room is made before the append: with a limit of 3 and A, B, C all done, D drops A and leaves
    // B, C, D. If A was the current command, the mark is cleared before its node goes; RedoNode
    // then gives B, so B and C are cut as undone.
    if (commands.Number() >= maxNoCommands && commands.First()) {
        qzNode* oldest = commands.First();
        if (oldest == currentCommand)
            currentCommand = nullptr;
        commands.DeleteNode(oldest);
    }
    // The undone commands can never be redone once another command is done.
    qzNode* cut = RedoNode();
    while (cut) {
        // The next node is read before this one is deleted.
        qzNode* next = cut->Next();
        commands.DeleteNode(cut);
        cut = next;
    }
    currentCommand = commands.Append(command);
    SetMenuStrings();
    return done;
}

Bool qzCommandProcessor::Undo()
{
    qzCommand* command = GetCurrentCommand();
    if (!command || !command->CanUndo() || !command->Undo())
        return FALSE;
    // Stepping back from the first node leaves null, which stands for everything undone.
    currentCommand = currentCommand->Previous();
    SetMenuStrings();
    return TRUE;
}

Bool qzCommandProcessor::Redo()
{
    qzNode* node = RedoNode();
    if (!node || !((qzCommand*)node->Data())->Do())
        return FALSE;
    currentCommand = node;
    SetMenuStrings();
    return TRUE;
}

Bool qzCommandProcessor::CanUndo()
{
    qzCommand* command = GetCurrentCommand();
    return command ? command->CanUndo() : FALSE;
}

static const char* qzCommandLabelName(qzCommand* command)
{
    const char* name = command->GetName();
    return name ? name : "Unnamed command";
}

void qzCommandProcessor::SetMenuStrings()
{
    if (!editMenu)
        return;
    if (qzCommand* command = GetCurrentCommand()) {
        Bool canUndo = command->CanUndo();
        qzString label(canUndo ? "&Undo %s" : "Can't &Undo %s", qzCommandLabelName(command));
        editMenu->SetLabel(qzID_UNDO, label);
        editMenu->Enable(qzID_UNDO, canUndo);
    } else {
        editMenu->SetLabel(qzID_UNDO, "&Undo");
        editMenu->Enable(qzID_UNDO, FALSE);
    }
    if (qzNode* node = RedoNode()) {
        qzString label("&Redo %s", qzCommandLabelName((qzCommand*)node->Data()));
        editMenu->SetLabel(qzID_REDO, label);
        editMenu->Enable(qzID_REDO, TRUE);
    } else {
        editMenu->SetLabel(qzID_REDO, "&Redo");
        editMenu->Enable(qzID_REDO, FALSE);
    }
}

void qzCommandProcessor::Initialize()
{
    currentCommand = commands.Last();
    SetMenuStrings();
}

void qzCommandProcessor::ClearCommands()
{
    commands.Clear();
    currentCommand = nullptr;
}

/*
 * Shows a text file in a card's window, saves it, and hands it to an external editor on request.
 * Unsaved edits are known from two places, the window's own state and the card's flag, and both
 * have to be cleared together. The helpers that settle edits and run the editor reach a card
 * through the callbacks in vkCardEdits, so they depend on nothing particular to text cards. Saves
 * pass through SaveText, whose result of 0 travels back up so that the caller keeps the card, the
 * file and the edits.
 */
#include "app/cards/TextCard.h"

// The controls' headers come before the engine's (through the event tables), whose macros clash
// with their names.
#include "controls/qzTextWindow.h"

#include "app/cards/AppMessages.h"
#include "app/cards/CardFrame.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/TypeRegistry.h"
#include "foundation/qzHelp.h"
#include "foundation/qzPathList.h"
#include "foundation/qzString.h"
#include "foundation/qzSysUtils.h"
#include "foundation/qzUtilities.h"
#include "graphics/qzBitmap.h"
#include "graphics/qzStockObjects.h"
#include "windows/qzCommonDialogs.h"
#include "windows/qzMenu.h"

#include <cstring>

QZ_IMPLEMENT_DYNAMIC_CLASS(vkTextCard, vkCard)

namespace {

const char* const saveQuestion = "Save edits (Yes), Discard edits (No)?";

}  // namespace

vkTextCard::vkTextCard()
{
    SetTitle("A text card");
    kindCode = vkKIND_TEXT_CARD;
}

qzWindow* vkTextCard::CreateCanvas(vkCardFrame* shownIn)
{
    qzTextWindow* window = new qzTextWindow(shownIn, -1, -1, -1, -1, qzNATIVE_IMPL, "textWindow");
    window->Show(TRUE);
    return window;
}

qzTextWindow* vkTextCard::TextWindow() { return (qzTextWindow*)GetCanvas(); }

int vkTextCard::IsModified()
{
    qzTextWindow* window = TextWindow();
    return (window && window->Modified()) || modified;
}

qzIcon* vkTextCard::CreateIcon() { return new qzIcon("text", qzBITMAP_TYPE_ICO_RESOURCE | 1); }

// ---- The file ----

int vkTextCard::LoadFile(int)
{
    if (!LocateFile("Text"))
        return 1;
    if (qzTextWindow* window = TextWindow()) {
        bool read = window->LoadFile(fileName) != 0;
        SetFileRead(read);
        if (!read)
            ReportError(qzString("Text file %s could not be read!", fileName));
    }
    // The flag is cleared after a failed read too, but a file that could not be located returns
    // earlier and leaves the flag as it was.
    SetModified(FALSE);
    return 1;
}

int vkTextCard::SaveText()
{
    qzTextWindow* window = TextWindow();
    // Both refusals come before anything is written or cleared, so the card stays modified and a
    // later save can try again.
    if (!fileName || RefuseSaveOverUnread())
        return 0;
    // A card that is not open holds no text of its own: its file is all there is.
    if (window && !window->SaveFile(fileName)) {
        ReportError(qzString("Text file %s could not be written!", fileName), DialogParent());
        return 0;
    }
    SetModified(FALSE);
    return 1;
}

bool vkTextCard::ChooseSaveFile()
{
    if (!ChooseFile("Select a text file to save to", "txt", "*.txt", TRUE, TRUE))
        return false;
    IndexModified = TRUE;
    return true;
}

bool vkTextCard::ChooseOpenFile()
{
    if (!ChooseFile("Select a text file to open", "txt", "*.txt", FALSE, FALSE))
        return false;
    IndexModified = TRUE;
    return true;
}

int vkTextCard::SaveAsked()
{
    if (!fileName && !ChooseSaveFile())
        return 0;
    return SaveText();
}

namespace {

// The edits thrown away: the window unmodified, and the card's flag cleared.
void Discard(vkTextCard* card)
{
    // IsModified is true when either the window or the card's flag says so; clearing only one of
    // them could leave the card modified and the question coming back.
    if (qzTextWindow* window = card->TextWindow())
        window->DiscardEdits();
    card->SetModified(FALSE);
}

// Shows the card and asks the save question over its frame.
int AskToSave(vkCard* card, long buttons)
{
    card->Display(nullptr, FALSE, -1, -1, -1, -1, nullptr);
    return qzMessageBox(saveQuestion, "Message", buttons, card->DialogParent());
}

}  // namespace

int vkTextCard::SaveIfModified(int)
{
    // Save mode 2 lets the edits go without a question. Mode 1 saves silently, but only when there
    // is a file name: a card in mode 1 without one falls through to the question, where Yes opens
    // the selector.
    if (saveMode == 2 || !IsModified())
        return 1;
    if (saveMode == 1 && fileName)
        return SaveText();
    switch (AskToSave(this, qzYES_NO | qzCANCEL)) {
    case qzYES:
        return SaveAsked();
    case qzNO:
        Discard(this);
        return 1;
    default:
        return 0;
    }
}

int vkTextCard::OnClose() { return SaveIfModified(0); }

int vkTextCard::CloseFile()
{
    if (saveMode == 2)
        return 1;
    if (IsModified() && saveMode == 1 && fileName)
        return SaveText();
    // Edits whose save did not happen stay in the window.
    if (!SaveOrDiscardEdits(this, Edits()))
        return 0;
    // Fetched after the question, since asking displays the card.
    qzTextWindow* window = TextWindow();
    if (window)
        window->Clear();
    return 1;
}

// ---- The external editor ----

std::vector<std::string> EditorArguments(const char* editor, const char* file)
{
    std::string command = editor && *editor ? editor : "notepad";
    size_t start = command.find_first_not_of(' ');
    // A value of blanks only counts as unset too. The start is reset because npos would not be a
    // valid index below.
    if (start == std::string::npos)
        command = "notepad", start = 0;
    std::string program, options;
    // For example, "C:\My Tools\ed.exe" -n with the quotes gives the program C:\My Tools\ed.exe
    // and the options " -n"; without the quotes the program would end at C:\My. When the closing
    // quote is missing, the whole rest is the program.
    if (command[start] == '"') {
        size_t close = command.find('"', start + 1);
        program = command.substr(start + 1, close == std::string::npos ? std::string::npos : close - start - 1);
        if (close != std::string::npos)
            options = command.substr(close + 1);
    } else {
        size_t blank = command.find(' ', start);
        program = command.substr(start, blank == std::string::npos ? std::string::npos : blank - start);
        if (blank != std::string::npos)
            options = command.substr(blank + 1);
    }
    std::vector<std::string> arguments{program};
    // Runs of blanks give no empty arguments. With the options "-n  -w" (two blanks), at 0 finds
    // end 2 and takes "-n", at 3 finds end 3 and takes nothing, and at 4 finds end 6 and takes
    // "-w"; at is then 7 and the loop stops.
    for (size_t at = 0; at < options.size();) {
        size_t end = options.find(' ', at);
        if (end == std::string::npos)
            end = options.size();
        if (end > at)
            arguments.push_back(options.substr(at, end - at));
        at = end + 1;
    }
    arguments.push_back(file ? file : "");
    return arguments;
}

int RunExternalEditor(const char* file, qzWindow* parent, const char* fallback)
{
    char editor[1024];
    if (!qzGetEnv("EDITOR", editor, sizeof editor))
        editor[0] = 0;
    // EDITOR wins, then the fallback. With neither, the empty string goes through and
    // EditorArguments turns it into "notepad".
    std::vector<std::string> arguments = EditorArguments(editor[0] || !fallback ? editor : fallback, file);
    // Batch files are never started (they would need a command interpreter, which reads the file
    // name as commands): say so rather than do nothing.
    char found[1024];
    // The second lookup, which admits batch files, only chooses the wording of the message;
    // whatever it finds is not run.
    if (!qzResolveProgram(arguments[0].c_str(), found, sizeof found, FALSE)) {
        Bool batch = qzResolveProgram(arguments[0].c_str(), found, sizeof found, TRUE);
        std::string message = "The editor " + arguments[0] + " cannot be run: " +
                              (batch ? "batch files are not started" : "no such program was found") +
                              "; name a program";
        ReportError(message.c_str(), parent);
        return 0;
    }
    // The pointers are borrowed from the strings in arguments, which must stay unchanged until
    // qzExecute returns. The closing null marks the end of the list.
    std::vector<const char*> vector;
    for (const std::string& argument : arguments)
        vector.push_back(argument.c_str());
    vector.push_back(nullptr);
    // No command interpreter: the program gets each argument as it stands.
    qzExecute(vector.data(), TRUE);
    return 1;
}

int SaveOrDiscardEdits(vkCard* card, const vkCardEdits& edits)
{
    if (card->GetSaveMode() == 2 || !edits.modified())
        return 1;
    if (card->GetSaveMode() == 1 && card->GetFilename())
        return edits.saveAsked();
    if (AskToSave(card, qzYES_NO) == qzYES)
        return edits.saveAsked();
    edits.discard();
    return 1;
}

void RunEditorOnCard(vkCard* card, const vkCardEdits& edits, const std::function<bool()>& chooseFile,
                     const std::function<void(const std::string&)>& reload)
{
    // The save mode plays no part here, unlike in SaveOrDiscardEdits: unsaved edits always lead to
    // the question.
    if (edits.modified()) {
        if (AskToSave(card, qzYES_NO) == qzYES) {
            if (!edits.saveAsked())
                return;
        } else {
            edits.discard();
        }
    }
    if (!card->GetFilename() && !chooseFile())
        return;
    // A copy, because the card and its own file name may be gone by the time the editor ends.
    std::string file = card->GetFilename();
    if (!RunExternalEditor(file.c_str(), card->DialogParent()))
        return;
    // The card may have gone while the editor ran and the program served its messages.
    if (CardList.Member(card))
        reload(file);
}

vkCardEdits vkTextCard::Edits()
{
    // The callbacks hold a bare pointer to the card, so they must not be called once it is
    // deleted. RunEditorOnCard uses them only before the editor starts.
    return {[this] { return IsModified() != 0; }, [this] { return SaveAsked(); }, [this] { Discard(this); }};
}

void vkTextCard::RunEditor()
{
    RunEditorOnCard(this, Edits(), [this] { return ChooseOpenFile(); },
                    [this](const std::string& file) { ChangeFile(file.c_str()); });
}

// ---- Commands ----

void vkTextCard::OnMenuCommand(int commandId)
{
    qzTextWindow* window = TextWindow();
    switch (commandId) {
    // Asks for a file only when the card has none, whereas 89 asks every time. In both, a
    // cancelled selector writes nothing.
    case 88:
        if (fileName || ChooseSaveFile())
            SaveText();
        return;
    case 89:
        if (ChooseSaveFile())
            SaveText();
        return;
    case vkTEXT_RUN_EDITOR:
        RunEditor();
        return;
    case vkTEXT_HELP:
        ShowHelpKeyword("Text cards");
        return;
    case vkTEXT_COPY:
        if (window)
            window->Copy();
        return;
    case vkTEXT_PASTE:
        if (window)
            window->Paste();
        return;
    case vkTEXT_CUT:
        if (window)
            window->Cut();
        return;
    default:
        vkCard::OnMenuCommand(commandId);
        return;
    }
}

qzMenuBar* vkTextCard::CreateMenuBar()
{
    qzMenu* file = new qzMenu;
    AppendFileMenuHead(file);
    AppendFileMenuEnd(file);

    qzMenu* edit = new qzMenu;
    edit->Append(vkTEXT_CUT, "Cu&t");
    edit->Append(vkTEXT_COPY, "&Copy");
    edit->Append(vkTEXT_PASTE, "&Paste");
    edit->AppendSeparator();
    edit->Append(vkTEXT_RUN_EDITOR, "&Run Editor");

    qzMenuBar* bar = new qzMenuBar;
    bar->Append(file, "&File");
    bar->Append(edit, "&Edit");
    bar->Append(CreateHyperlinksMenu(), "&Hyperlinks");
    bar->Append(CreateHelpMenu(vkTEXT_HELP, "&Help on Text Cards"), "&Help");
    return bar;
}

void InstallTextCardMaker()
{
    KindMakers.textCard = [](const char* type) -> qzObject* {
        vkTextCard* card = new vkTextCard;
        card->SetTypeName(type);
        return card;
    };
}

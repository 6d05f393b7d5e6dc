/*
 * Runs the developer's window onto the CLIPS engine: a menu, a toolbar and a command line send
 * commands in, and the engine's text comes back into a read-only console. Tools other than Copy go
 * through OnMenuCommand, which serves the window's own commands and passes the rest to
 * RunEngineCommand. Printed text gathers in a queue that ShowDeveloperOutput empties, on a timer
 * tick or just before the console is used directly. The pointer developerFrame names the one live
 * window and is cleared as soon as it closes, which can be before the frame is deleted; the busy
 * count decides when deletion must wait.
 */
#include "scripthost/DeveloperWindow.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "controls/qzButton.h"
#include "controls/qzCheckBox.h"
#include "controls/qzMessage.h"
#include "controls/qzText.h"
#include "controls/qzTextDialogs.h"
#include "controls/qzTextWindow.h"
#include "foundation/qzEvent.h"
#include "foundation/qzHelp.h"
#include "foundation/qzPathUtils.h"
#include "foundation/qzString.h"
#include "foundation/qzSysUtils.h"
#include "graphics/qzBitmap.h"
#include "graphics/qzDC.h"
#include "graphics/qzStockObjects.h"
#include "scripthost/ClipsEngine.h"
// The engine's accessor macros take the names of the text items' own.
#undef GetValue
#undef SetValue
#include "scripthost/ScriptEngine.h"
#include "scripthost/ScriptEvaluation.h"
#include "scripthost/ScriptHost.h"
#include "windows/qzCommonDialogs.h"
#include "windows/qzDialogBox.h"
#include "windows/qzMenu.h"
#include "windows/qzPanel.h"

// One mark for each entry of watchItems, in the same order; index 4, compilations, starts checked.
// ShowDeveloperWatches fills its boxes from here and does not ask the engine which watches are on.
Bool developerWatchMarks[7] = {FALSE, FALSE, FALSE, FALSE, TRUE, FALSE, FALSE};

namespace {

// Null when no window is open, and also while a closed frame still waits for its deletion, so
// handlers must test it.
vkDeveloperFrame* developerFrame = nullptr;

// The last limit of "Run with limit", and the last batch file chosen.
int runLimit = -1;
qzString lastBatchFile;

// ---- Toolbar pictures ----

const char* const toolBitmapNames[] = {"LOADTOOL", "HELPTOOL", "BATCHTOOL", "CLEARTOOL",
                                       "RESETTOOL", "RUNTOOL",  "COPYTOOL"};
// Uses the same index as toolBitmapNames; an entry is null until loaded. The toolbar is handed
// these very pointers, so they have to outlive it.
qzBitmap* toolBitmaps[7] = {};

// Gives null for a name that is not in the table, and for a known one before
// LoadDeveloperToolBitmaps has run.
qzBitmap* ToolBitmap(const char* name)
{
    for (int i = 0; i < 7; i++)
        if (strcmp(toolBitmapNames[i], name) == 0)
            return toolBitmaps[i];
    return nullptr;
}

// Counts one of the window's handlers as running for as long as it lives.
struct Busy {
    // A count and not a flag, because handlers can nest: when a menu command arrives while a run
    // from the command line yields, its end must take the count from 2 to 1, not to 0. The
    // destructor writes to the frame, so the frame must outlive every Busy made for it.
    explicit Busy(vkDeveloperFrame* theFrame) : frame(theFrame) { frame->busy++; }
    ~Busy() { frame->busy--; }
    vkDeveloperFrame* frame;
};

void CommandLineCallback(qzWindow&, qzCommandEvent& event)
{
    // Only the Enter key's event runs the line; other events of the text item are ignored, as is
    // Enter once the window is closing.
    if (event.GetEventType() != qzEVENT_TYPE_TEXT_ENTER_COMMAND || !developerFrame)
        return;
    developerFrame->RunCommandLine();
}

// The engine commands of the menus end with the engine's flags cleared and its temporary values
// freed, as a command typed at the command line does.
void EndEngineCommand(void* env)
{
    // Both flags stay set until something clears them, so a halt left over from one command could
    // stop the next before it did any work.
    SetHaltExecution(env, FALSE);
    SetEvaluationError(env, FALSE);
    CleanScriptGarbage();
    FlushDeveloperOutput();
}

// The names the engine's watch functions take. watchLabels and developerWatchMarks share the
// index, so the three must change together, and "all" must stay first.
const char* const watchItems[7] = {"all", "facts", "rules", "activations", "compilations", "statistics", "globals"};
const char* const watchLabels[7] = {"All", "Facts", "Rules", "Activations", "Compilations", "Statistics", "Globals"};

// Only hides the dialog, which ends its modal Show. ShowDeveloperWatches still has to read the
// check boxes and deletes the dialog itself.
void HideDialogCallback(qzWindow& item, qzCommandEvent&)
{
    if (qzWindow* dialog = item.GetParent())
        dialog->Show(FALSE);
}

}  // namespace

// ---- The toolbar ----

vkDeveloperToolBar::vkDeveloperToolBar(qzFrame* frame) : qzButtonBar(frame, 0, 0, -1, -1, 0, 2, 1, "buttonbar")
{
    // The pictures are loaded when the first development window opens, and kept until exit.
    LoadDeveloperToolBitmaps();
    SetMargins(2.0f, 2.0f);
    if (qzDC* dc = GetDC())
        dc->SetBackground(StockLightGreyBrush);
    // A button, or a separator when bitmap is null. Neighbouring buttons lie 26 apart (10, 36) and
    // those across a separator 36 (36, 72). The id is what OnLeftClick and OnMouseEnter switch on.
    struct Tool {
        int id;
        const char* bitmap;
        float x;
        const char* help;
    };
    const Tool toolList[] = {{1, "LOADTOOL", 10, "Load"},          {3, "BATCHTOOL", 36, "Batch"},
                             {0, nullptr, 0, nullptr},             {7, "RUNTOOL", 72, "Run rules"},
                             {6, "RESETTOOL", 98, "Reset"},        {0, nullptr, 0, nullptr},
                             {8, "COPYTOOL", 134, "Copy"},         {4, "CLEARTOOL", 160, "Clear screen"},
                             {0, nullptr, 0, nullptr},             {2, "HELPTOOL", 196, "Help"}};
    AddSeparator();
    for (const Tool& tool : toolList) {
        if (!tool.bitmap)
            AddSeparator();
        else
            AddTool(tool.id, ToolBitmap(tool.bitmap), nullptr, FALSE, tool.x, -1, nullptr, tool.help);
    }
    CreateTools();
}

void vkDeveloperToolBar::OnPaint()
{
    // The base class paints first, so that the line along the bottom stays visible on top. With
    // the height of 28 set by the frame's OnSize, the line lies at y = 27, the bar's last row.
    qzButtonBar::OnPaint();
    qzDC* dc = GetDC();
    if (!dc)
        return;
    int w = 0, h = 0;
    GetSize(&w, &h);
    dc->SetPen(StockBlackPen);
    dc->SetBrush(StockTransparentBrush);
    dc->DrawLine(0, (float)(h - 1), (float)w, (float)(h - 1));
}

// Translates tool numbers into menu commands, so a button and its menu entry run the same code.
// Copy has no menu command and is done here.
Bool vkDeveloperToolBar::OnLeftClick(int tool, Bool)
{
    vkDeveloperFrame* frame = developerFrame;
    if (!frame)
        return TRUE;
    switch (tool) {
    case 1:
        frame->OnMenuCommand(DeveloperLoad);
        break;
    case 2:
        frame->OnMenuCommand(DeveloperFunctionsReference);
        break;
    case 3:
        frame->OnMenuCommand(DeveloperBatch);
        break;
    case 4:
        frame->OnMenuCommand(DeveloperClearWindow);
        break;
    case 6:
        frame->OnMenuCommand(DeveloperReset);
        break;
    case 7:
        frame->OnMenuCommand(DeveloperRun);
        break;
    case 8:
        if (frame->GetConsole()) {
            ShowDeveloperOutput();
            frame->GetConsole()->Copy();
        }
        break;
    default:
        break;
    }
    return TRUE;
}

// A number without a case here sends the empty text, which wipes the previous tool's hint from the
// status line.
void vkDeveloperToolBar::OnMouseEnter(int tool)
{
    if (!developerFrame)
        return;
    const char* text = "";
    switch (tool) {
    case 1:
        text = "Load CLIPS constructs";
        break;
    case 2:
        text = "Display help contents";
        break;
    case 3:
        text = "Batch CLIPS file";
        break;
    case 4:
        text = "Clear window";
        break;
    case 6:
        text = "Reset CLIPS";
        break;
    case 7:
        text = "Run rules";
        break;
    case 8:
        text = "Copy selected text to clipboard";
        break;
    default:
        break;
    }
    developerFrame->SetStatusText(text);
}

// ---- The frame ----

vkDeveloperFrame::vkDeveloperFrame()
    : qzFrame(nullptr, "Morva Developer", scriptHostSettings->devWindowX, scriptHostSettings->devWindowY,
              scriptHostSettings->devWindowWidth, scriptHostSettings->devWindowHeight, qzDEFAULT_FRAME, "frame"),
      busy(0), tools(nullptr), panel(nullptr), commandLine(nullptr), console(nullptr)
{
    // Registered before the children are made, because their handlers find the window through this
    // pointer.
    developerFrame = this;
    SetIcon(new qzIcon("door_icn", qzBITMAP_TYPE_ICO_RESOURCE));
    CreateStatusLine(1, "status_line");

    qzMenu* file = new qzMenu;
    file->Append(DeveloperBatch, "&Batch...");
    file->Append(DeveloperLoad, "&Load definitions...");
    file->Append(DeveloperSave, "&Save definitions...");
    file->AppendSeparator();
    file->Append(DeveloperBload, "BL&oad...");
    file->Append(DeveloperBsave, "BS&ave...");
    file->AppendSeparator();
    file->Append(DeveloperClearWindow, "&Clear window");
    file->Append(DeveloperSaveWindow, "Save &window");
    file->AppendSeparator();
    file->Append(DeveloperExit, "&Exit");
    qzMenu* run = new qzMenu;
    run->Append(DeveloperResetAndRun, "R&eset and Run");
    run->Append(DeveloperRun, "&Run");
    run->Append(DeveloperRunWithLimit, "Run with &limit,,,");
    run->Append(DeveloperReset, "Re&set");
    run->AppendSeparator();
    run->Append(DeveloperClear, "&Clear");
    run->AppendSeparator();
    run->Append(DeveloperWatch, "&Watch...");
    run->AppendSeparator();
    run->Append(DeveloperAssertFact, "Assert &fact...");
    qzMenu* list = new qzMenu;
    list->Append(DeveloperRules, "&Rules");
    list->Append(DeveloperFacts, "&Facts");
    list->Append(DeveloperMatches, "&Matches");
    list->Append(DeveloperAgenda, "&Agenda");
    list->Append(DeveloperBreakpoints, "&Breakpoints");
    list->Append(DeveloperTemplates, "&Templates");
    list->Append(DeveloperGlobals, "&Globals");
    qzMenu* help = new qzMenu;
    help->Append(DeveloperProgramming, "&Programming MORVA");
    help->AppendSeparator();
    help->Append(DeveloperFunctionsReference, "&MORVA functions reference");
    help->Append(DeveloperInterfaceReference, "&Interface functions reference");
    help->Append(DeveloperClipsReference, "&CLIPS 6.0 reference");
    help->AppendSeparator();
    help->Append(DeveloperAbout, "&About MORVA Developer");
    qzMenuBar* bar = new qzMenuBar;
    bar->Append(file, "&File");
    bar->Append(run, "&Run");
    bar->Append(list, "&List");
    bar->Append(help, "&Help");
    SetMenuBar(bar);

    tools = new vkDeveloperToolBar(this);
    // The positions and sizes given to the children are provisional; the OnSize call below fits
    // them to the real client area.
    panel = new qzPanel(this, 0, 28, 500, 102, 0, "panel");
    commandLine = new qzText(panel, CommandLineCallback, nullptr, "", 2, -1, 400, -1, qzPROCESS_ENTER, "text");
    console = new qzTextWindow(this, 0, 130, 500, 400, qzREADONLY | qzBORDER | qzNATIVE_IMPL, "textWindow");

    int w = 0, h = 0;
    GetClientSize(&w, &h);
    OnSize(w, h);
    Show(TRUE);
}

vkDeveloperFrame::~vkDeveloperFrame()
{
    // After a queued close, a newer window may already be registered when this frame is finally
    // deleted. The test keeps the old frame from unregistering the new one and dropping its
    // output.
    if (developerFrame == this) {
        developerFrame = nullptr;
        DropDeveloperOutput();
    }
}

void vkDeveloperFrame::OnSize(int, int)
{
    // A size event can arrive during construction, before all four children exist.
    if (!tools || !panel || !commandLine || !console)
        return;
    // The library hands some sizes as the frame's outer size: the client area is asked.
    int width = 0, height = 0;
    GetClientSize(&width, &height);
    int x = 0, y = 0, lineWidth = 0, lineHeight = 0;
    commandLine->GetPosition(&x, &y);
    commandLine->GetSize(&lineWidth, &lineHeight);
    // The panel ends 5 below the command line but is at least 20 high. With the line at y = 5 and
    // 24 high, the panel takes 34, the console starts at 62, and a client height of 400 leaves it
    // 338.
    int panelHeight = y + lineHeight + 5;
    if (panelHeight < 20)
        panelHeight = 20;
    tools->SetSize(0, 0, width, 28, 0);
    panel->SetSize(0, 28, width, panelHeight, 0);
    console->SetSize(0, 28 + panelHeight, width, height - panelHeight - 28, 0);
    commandLine->SetSize(x, y, width - x - 5, lineHeight, 0);
}

// Stores the placement in the settings, from which the constructor places the next window. An
// iconized frame is skipped, because its position and size are not those of the open window. The
// answer never refuses the close.
Bool vkDeveloperFrame::OnClose()
{
    if (!Iconized()) {
        GetPosition(&scriptHostSettings->devWindowX, &scriptHostSettings->devWindowY);
        GetSize(&scriptHostSettings->devWindowWidth, &scriptHostSettings->devWindowHeight);
    }
    return TRUE;
}

void vkDeveloperFrame::OnActivate(Bool active)
{
    if (active && commandLine)
        commandLine->SetFocus();
}

void vkDeveloperFrame::RunCommandLine()
{
    // While this lives, CloseDeveloperWindow queues the frame's deletion and does not delete it at
    // once, so a command that closes the window leaves the members used below intact.
    Busy running(this);
    qzString text(commandLine->GetValue());
    // The echo is written straight to the console and not through the queue, so older output has
    // to be shown first to stay above it.
    ShowDeveloperOutput();
    console->SetInsertionPointEnd();
    console->WriteText(qzString("CLIPS> %s\n", text.Chars()));
    RouteCommand(text);
    if (void* env = ScriptEnvironment())
        EndEngineCommand(env);
    // The command may have closed the window; the frame then waits for its deletion.
    if (developerFrame != this)
        return;
    commandLine->SetValue("");
    commandLine->SetFocus();
    FlushDeveloperOutput();
}

void vkDeveloperFrame::OnMenuCommand(int id)
{
    Busy running(this);
    void* env = ScriptEnvironment();
    switch (id) {
    case DeveloperExit:
        // Called for its saving of the placement; its answer is always TRUE and needs no test.
        OnClose();
        // Queued: the frame is still in its own handler.
        developerFrame = nullptr;
        DropDeveloperOutput();
        Close(TRUE);
        break;
    case DeveloperSaveWindow: {
        const char* path = qzFileSelector("Text file for window contents", nullptr, nullptr, "txt", "*.txt", qzSAVE,
                                          this);
        if (path) {
            // Brings output still in the queue into the console, so that the saved file includes
            // it.
            ShowDeveloperOutput();
            console->SaveFile(qzString(path));
        }
        break;
    }
    case DeveloperClearWindow:
        ClearDeveloperConsole();
        break;
    case DeveloperWatch:
        ShowDeveloperWatches();
        break;
    case DeveloperAbout:
        qzMessageBox(qzString("MORVA Developer\n\nThe C Language Integrated Production System\nCLIPS version %s",
                              VERSION_STRING),
                     "About CLIPS for MORVA", qzOK | qzCENTRE, nullptr);
        break;
    case DeveloperFunctionsReference:
        ShowHelp("morva", "Morva functions reference");
        break;
    case DeveloperInterfaceReference:
        ShowHelp("morva", "Interface functions reference");
        break;
    case DeveloperProgramming:
        ShowHelp("morva", "Programming MORVA");
        break;
    case DeveloperClipsReference:
        ShowHelp("clips6", nullptr);
        break;
    default:
        // Without an engine the remaining commands do nothing, while the window's own commands
        // above still work.
        if (env)
            RunEngineCommand(id);
        break;
    }
}

// Works in two steps: the first switch asks for a path where the command needs one, the second
// does the work. The caller must have checked that the engine exists. Cancelled dialogs and ids
// without a case return before EndEngineCommand; every command that ran reaches it.
void vkDeveloperFrame::RunEngineCommand(int id)
{
    void* env = ScriptEnvironment();
    // The file commands: a cancelled dialog does nothing; the engine works under the busy cursor.
    const char* path = nullptr;
    switch (id) {
    case DeveloperLoad:
        path = qzFileSelector("CLIPS file to load", nullptr, nullptr, "clp", "*.clp", qzOPEN, this);
        break;
    case DeveloperSave:
        path = qzFileSelector("CLIPS file to save to", nullptr, nullptr, "clp", "*.clp", qzSAVE | qzOVERWRITE_PROMPT,
                              this);
        break;
    case DeveloperBload:
        path = qzFileSelector("CLIPS file to binary load", nullptr, nullptr, "clp", "*.clp", qzOPEN, this);
        break;
    case DeveloperBsave:
        path = qzFileSelector("CLIPS file to binary save to", nullptr, nullptr, "clp", "*.clp", qzSAVE, this);
        break;
    case DeveloperBatch: {
        // Splits the last choice so that the dialog reopens there: after C:\rules\start.clp it
        // starts in C:\rules and proposes start.clp. Before any choice both parts are empty and
        // null is passed.
        qzString directory(lastBatchFile.Length() ? qzPathOnly(lastBatchFile) : nullptr);
        qzString name(lastBatchFile.Length() ? qzFileNameFromPath(lastBatchFile.Chars()) : "");
        path = qzFileSelector("CLIPS batch file to execute", directory.Length() ? directory.Chars() : nullptr,
                              name.Length() ? name.Chars() : nullptr, "clp", "*.clp", qzOPEN, this);
        if (path)
            lastBatchFile = path;
        break;
    }
    default:
        break;
    }
    // A copy, so the name no longer depends on the memory the file dialog returned while the
    // engine works.
    qzString file(path ? path : "");
    switch (id) {
    case DeveloperLoad:
    case DeveloperSave:
    case DeveloperBload:
    case DeveloperBsave:
    case DeveloperBatch:
        if (!path)
            return;
        // Paired with qzEndBusyCursor below; a return added in between would leave the busy cursor
        // on.
        qzBeginBusyCursor(StockWaitCursor);
        if (id == DeveloperLoad || id == DeveloperBload) {
            // On for the load alone. No result of the load is tested, so the setting is switched
            // off again after a failed one too.
            SetPrintWhileLoading(env, TRUE);
            if (id == DeveloperLoad)
                LoadScriptConstructs(file);
            else
                EnvBload(env, file);
            SetPrintWhileLoading(env, FALSE);
        } else if (id == DeveloperSave) {
            EnvSave(env, file);
        } else if (id == DeveloperBsave) {
            EnvBsave(env, file);
        } else {
            RunBatchFile(file);
        }
        qzEndBusyCursor();
        break;
    case DeveloperResetAndRun:
        EnvReset(env);
        // A limit of -1 means none: rules fire until the agenda is empty or something halts the
        // run.
        EnvRun(env, -1);
        break;
    case DeveloperRun:
        EnvRun(env, -1);
        break;
    case DeveloperRunWithLimit: {
        const char* answer =
            qzGetTextFromUser("Enter limit value: ", "Respond please", qzString("%d", runLimit), this);
        if (!answer)
            return;
        // Text with no leading number gives 0, with which the engine fires no rule; "25 rules"
        // gives 25, and a negative number runs without a limit. The value is kept as the next
        // dialog's proposal.
        runLimit = (int)strtol(answer, nullptr, 10);
        EnvRun(env, runLimit);
        break;
    }
    case DeveloperReset:
        EnvReset(env);
        break;
    case DeveloperClear:
        // The engine refuses while constructs are in use (rules running under the yield) and
        // says so on "werror"; nothing here takes the engine for cleared.
        EnvClear(env);
        break;
    case DeveloperAssertFact: {
        const char* answer = qzGetTextFromUser("Enter fact (no outer brackets): ", "Respond please", "", this);
        if (!answer)
            return;
        // For the answer "colour red" the console's message shows the words as typed, while the
        // engine is given "(colour red)".
        qzString fact(answer);
        EnvPrintRouter(env, "wdialog", qzString("Asserting fact %s\n", fact.Chars()));
        // The engine reads a fact with its brackets.
        EnvAssertString(env, qzString("(%s)", fact.Chars()));
        break;
    }
    // The listings cover every module.
    case DeveloperAgenda:
        EnvAgenda(env, "stdout", nullptr);
        break;
    case DeveloperRules:
        EnvListDefrules(env, "stdout", nullptr);
        break;
    case DeveloperFacts:
        EnvListDeffacts(env, "stdout", nullptr);
        break;
    case DeveloperBreakpoints:
        EnvShowBreaks(env, "stdout", nullptr);
        break;
    case DeveloperTemplates:
        EnvListDeftemplates(env, "stdout", nullptr);
        break;
    case DeveloperGlobals:
        EnvListDefglobals(env, "stdout", nullptr);
        break;
    default:
        // Matches among them: nothing.
        return;
    }
    EndEngineCommand(env);
}

void vkDeveloperFrame::ShowHelp(const char* file, const char* keyword)
{
    // Both the hook and the client it returns may be null; help commands then do nothing.
    qzHelpInstance* help = scriptHostApplication.helpClient ? scriptHostApplication.helpClient() : nullptr;
    if (!help)
        return;
    qzBeginBusyCursor(StockWaitCursor);
    help->LoadFile(file);
    // A keyword leads to its topic; null opens the contents of the file.
    if (keyword)
        help->KeywordSearch(keyword);
    else
        help->DisplayContents();
    qzEndBusyCursor();
}

// ---- The Watches dialog ----

void ShowDeveloperWatches()
{
    qzDialogBox* dialog = new qzDialogBox(nullptr, "Watches", TRUE, 100, 100, 200, 200, qzDEFAULT_DIALOG_STYLE,
                                          "dialog");
    new qzMessage(dialog, "Edit watches");
    qzCheckBox* boxes[7];
    for (int i = 0; i < 7; i++) {
        dialog->NewLine();
        boxes[i] = new qzCheckBox(dialog, nullptr, watchLabels[i]);
        boxes[i]->SetValue(developerWatchMarks[i]);
    }
    dialog->NewLine();
    new qzButton(dialog, HideDialogCallback, "OK");
    dialog->Fit();
    dialog->Show(TRUE);
    // Read before the dialog and its boxes are deleted, and before the engine is looked for, so
    // the choice is kept even without an engine. The result of Show is not tested: however the
    // dialog was closed, its marks apply.
    for (int i = 0; i < 7; i++)
        developerWatchMarks[i] = boxes[i]->GetValue();
    delete dialog;
    void* env = ScriptEnvironment();
    if (!env)
        return;
    // "all" first: an item left unchecked is off even when All is checked.
    for (int i = 0; i < 7; i++) {
        // With the initial marks, "all" first turns every watch off and "compilations" then comes
        // back on alone.
        if (developerWatchMarks[i])
            EnvWatch(env, watchItems[i]);
        else
            EnvUnwatch(env, watchItems[i]);
    }
}

// ---- The module's entries ----

vkDeveloperFrame* DeveloperFrame()
{
    return developerFrame;
}

void ShowDeveloperWindow()
{
    qzBeginBusyCursor(StockWaitCursor);
    // There is at most one window: an open one is restored if iconized, and no second is made.
    if (developerFrame) {
        if (developerFrame->Iconized())
            developerFrame->Iconize(FALSE);
    } else {
        // The result need not be stored, as the constructor registers the frame in developerFrame.
        new vkDeveloperFrame;
    }
    qzEndBusyCursor();
}

void CloseDeveloperWindow()
{
    vkDeveloperFrame* frame = developerFrame;
    if (!frame || !frame->OnClose())
        return;
    if (frame->busy) {
        // Asked from inside one of the window's own handlers: gone for everyone now, deleted
        // once the handler has returned.
        developerFrame = nullptr;
        DropDeveloperOutput();
        frame->Close(TRUE);
    } else {
        // No handler is running, so the frame can go at once; its destructor clears developerFrame
        // and drops the output, which the other branch does by hand.
        delete frame;
    }
}

Bool DeveloperWindowOpen()
{
    return developerFrame != nullptr;
}

namespace {

// Output for the console, shown in one append when the message loop is idle or when someone
// reads or writes the console. The text control spends the same time on an append of one line
// as of hundreds, so lines printed one by one are gathered.
std::string consoleQueue;
// Zero means that no timer is running, which is how AppendToDeveloperConsole knows whether to
// start one.
UINT_PTR consoleTimer = 0;
// The console keeps this many characters at most: older lines are dropped from its top, a
// quarter of it at a time, so an append costs the same in a full console as in an empty one.
// Output waiting for it is cut the same way once it holds twice as much.
const long consoleLimit = 128 * 1024;

// Keeps the last lines of the text, some keep characters of them.
void KeepLastLines(std::string* text, size_t keep)
{
    if (text->size() <= keep)
        return;
    // Cuts after the first line end found in the part to keep, so the rest starts with a whole
    // line. For "ab\ncdef\ngh" and keep 5 the search starts at index 5, finds the line end at 7
    // and leaves "gh". With no line end there, exactly keep characters stay.
    size_t from = text->find('\n', text->size() - keep);
    text->erase(0, from == std::string::npos ? text->size() - keep : from + 1);
}

// Ticks arrive through the message loop, so queued text waits while the engine runs without
// yielding. Each tick is the timer's last, since ShowDeveloperOutput stops it.
void CALLBACK ConsoleTimer(HWND, UINT, UINT_PTR, DWORD)
{
    ShowDeveloperOutput();
}

void StopConsoleTimer()
{
    if (consoleTimer)
        KillTimer(nullptr, consoleTimer);
    consoleTimer = 0;
}

// Makes room for the coming characters: the console's first lines go, so that with them it
// holds three quarters of its limit.
void TrimConsole(qzTextWindow* console, HWND control, long coming)
{
    long length = console->GetLastPosition();
    if (length + coming <= consoleLimit)
        return;
    // The limit is 131072 and three quarters of it 98304. With 130000 characters present and 2000
    // coming, at least 33696 go, so the console has about 32768 characters of room before the next
    // trim.
    long excess = length + coming - consoleLimit * 3 / 4;
    // Happens when the coming text alone reaches 98304 characters; nothing old is worth keeping
    // then.
    if (excess >= length) {
        console->Clear();
        return;
    }
    char* text = console->GetContents();
    const char* lineEnd = text ? strchr(text + excess, '\n') : nullptr;
    // The cut falls just behind a line end, so that the console begins with a whole line. If no
    // line end follows the excess, or no contents were given, everything goes.
    long cut = lineEnd ? (long)(lineEnd - text) + 1 : length;
    delete[] text;
    // Selecting the first characters and replacing them with nothing deletes them in place; FALSE
    // keeps the change out of the control's undo buffer.
    SendMessageA(control, EM_SETSEL, 0, (LPARAM)cut);
    SendMessageA(control, EM_REPLACESEL, FALSE, (LPARAM) "");
}

}  // namespace

void AppendToDeveloperConsole(const char* text)
{
    // Text printed while no window is open is dropped, not saved for the next window.
    if (!developerFrame || !developerFrame->GetConsole() || !text)
        return;
    consoleQueue += text;
    // Beyond 262144 waiting characters only the last lines, up to 65536 characters, are kept, so a
    // long run that never yields cannot grow the queue without end.
    if (consoleQueue.size() > 2 * (size_t)consoleLimit)
        KeepLastLines(&consoleQueue, consoleLimit / 2);
    // A running timer is not restarted, so steady output appears about every 20 milliseconds and
    // is not put off by each new line.
    if (!consoleTimer)
        consoleTimer = SetTimer(nullptr, 0, 20, ConsoleTimer);
}

void ShowDeveloperOutput()
{
    StopConsoleTimer();
    qzTextWindow* console = developerFrame ? developerFrame->GetConsole() : nullptr;
    std::string text;
    // Empties the queue before anything is written, so text appended meanwhile starts a fresh
    // queue with its own timer. Without a console the text is discarded.
    text.swap(consoleQueue);
    if (!console || text.empty())
        return;
    // A text longer than the console holds: only its last lines can show.
    if ((long)text.size() > consoleLimit * 3 / 4)
        KeepLastLines(&text, consoleLimit / 2);
    // The control counts a line end as two characters.
    long coming = (long)text.size() + (long)std::count(text.begin(), text.end(), '\n');
    if (HWND control = console->GetHWND())
        TrimConsole(console, control, coming);
    // Clicks and selections move the insertion point, and TrimConsole leaves it at the top; the
    // text must go to the end.
    console->SetInsertionPointEnd();
    console->WriteText(text.c_str());
}

void ClearDeveloperConsole()
{
    StopConsoleTimer();
    // Waiting text goes too, or the next flush would bring old output back into the cleared
    // console.
    consoleQueue.clear();
    if (qzTextWindow* console = developerFrame ? developerFrame->GetConsole() : nullptr)
        console->Clear();
}

void LoadDeveloperToolBitmaps()
{
    for (int i = 0; i < 7; i++)
        if (!toolBitmaps[i])
            toolBitmaps[i] = new qzBitmap(toolBitmapNames[i], qzBITMAP_TYPE_RESOURCE);
}

void DeleteDeveloperToolBitmaps()
{
    // Null entries let LoadDeveloperToolBitmaps load the pictures again. This belongs before
    // qzDeleteGraphicsObjects, which deletes any bitmap still in the global list and would leave
    // such pointers here dangling.
    for (qzBitmap*& bitmap : toolBitmaps) {
        delete bitmap;
        bitmap = nullptr;
    }
}

/*
 * Routes the file, undo and print commands of a document/view program to the document in use, and
 * opens, lists and closes documents. A command passes from a child frame to its parent and on to
 * the manager, which acts through currentView and hands that view the ids it does not know.
 * CreateDocument finds a template, by asking the user or from the path's extension, and lets it
 * make the document. CreateView later finds the view types by the type name the document was
 * given. A document's listingManager tells which manager lists it, and AddDocument and
 * RemoveDocument keep the two in step.
 */
#include "controls/qzDocManager.h"

#include "controls/qzCommand.h"
#include "controls/qzDocPrintout.h"
#include "controls/qzFileHistory.h"
#include "controls/qzPrintDialog.h"
#include "controls/qzPrintPreview.h"
#include "controls/qzPrinting.h"
#include "controls/qzTextDialogs.h"
#include "foundation/qzString.h"
#include "windows/qzApp.h"
#include "windows/qzCommonDialogs.h"
#include "windows/qzMenu.h"

#include <cstring>

QZ_IMPLEMENT_DYNAMIC_CLASS_ARGS(qzDocManager, qzEvtHandler, (1, TRUE))
QZ_IMPLEMENT_ABSTRACT_CLASS(qzDocParentFrame, qzFrame)
QZ_IMPLEMENT_ABSTRACT_CLASS(qzDocChildFrame, qzFrame)

// ---------------------------------------------------------------------------------------------
// qzDocManager

qzDocManager::qzDocManager(long flags, Bool initialize)
    : managerFlags(flags), defaultDocumentNameCounter(1), maxDocsOpen(10000), currentView(nullptr),
      fileHistory(nullptr)
{
    // During construction a virtual call reaches this class's version, so a derived class's own
    // OnCreateFileHistory would not run from here. Such a class can pass FALSE and call Initialize
    // itself; until then fileHistory is null.
    if (initialize)
        Initialize();
}

qzDocManager::~qzDocManager()
{
    // Documents go first, while the history and the template list are still there for whatever
    // their closing calls. The forced Clear does not stop at a refusal.
    Clear(TRUE);
    delete fileHistory;
    fileHistory = nullptr;
    // The templates outlive the manager: they must not unregister from it later.
    for (qzNode* node = templates.First(); node; node = node->Next())
        ((qzDocTemplate*)node->Data())->documentManager = nullptr;
    templates.Clear();
}

Bool qzDocManager::Initialize()
{
    fileHistory = OnCreateFileHistory();
    return TRUE;
}

void qzDocManager::OnMenuCommand(int id)
{
    switch (id) {
    case qzID_OPEN: OnFileOpen(); break;
    case qzID_CLOSE: OnFileClose(); break;
    case qzID_NEW: OnFileNew(); break;
    case qzID_SAVE: OnFileSave(); break;
    case qzID_SAVEAS: OnFileSaveAs(); break;
    case qzID_REVERT: OnFileRevert(); break;
    case qzID_UNDO: OnUndo(); break;
    case qzID_REDO: OnRedo(); break;
    case qzID_PRINT: OnPrint(); break;
    case qzID_PRINT_SETUP: OnPrintSetup(); break;
    case qzID_PREVIEW: OnPreview(); break;
    default:
        // Other ids belong to the view; with no current view they are dropped.
        if (currentView)
            currentView->OnMenuCommand(id);
        break;
    }
}

Bool qzDocManager::CloseDocument(qzDocument* document, Bool force)
{
    // Close is asked even when force is set; force only overrides a refusal. After DeleteAllViews
    // the pointer may be stale, so it serves just as a value to look up until the list shows that
    // the document still exists.
    if (!document->Close() && !force)
        return FALSE;
    document->DeleteAllViews();
    // The document may have gone with its last view; one still listed is deleted here, and it
    // leaves the list first, whether or not it knows its manager.
    if (documents.Member((qzObject*)document)) {
        RemoveDocument(document);
        delete document;
    }
    return TRUE;
}

void qzDocManager::OnFileClose()
{
    if (qzDocument* document = GetCurrentDocument())
        CloseDocument(document, FALSE);
}

void qzDocManager::OnFileNew() { CreateDocument(nullptr, qzDOC_NEW); }

// Without a path and without qzDOC_SILENT, CreateDocument asks the user for the file.
void qzDocManager::OnFileOpen() { CreateDocument(nullptr, 0); }

void qzDocManager::OnFileRevert()
{
    if (qzDocument* document = GetCurrentDocument())
        document->Revert();
}

void qzDocManager::OnFileSave()
{
    if (qzDocument* document = GetCurrentDocument())
        document->Save();
}

void qzDocManager::OnFileSaveAs()
{
    if (qzDocument* document = GetCurrentDocument())
        document->SaveAs();
}

void qzDocManager::OnPrint()
{
    if (!currentView)
        return;
    qzPrintout* printout = currentView->OnCreatePrintout();
    if (!printout)
        return;
    qzPrinter printer(nullptr);
    printer.Print(currentView->GetFrame(), printout, TRUE);
    // The view makes the printout, but it remains this method's to delete once Print has returned.
    delete printout;
}

void qzDocManager::OnPrintSetup()
{
    // The current view's frame is the first choice of parent, then the application's top window,
    // then none.
    qzWindow* parent = currentView && currentView->GetFrame() ? (qzWindow*)currentView->GetFrame()
                                                               : qzTheApp ? qzTheApp->GetTopWindow() : nullptr;
    qzPrintDialog* dialog = new qzPrintDialog(parent, nullptr);
    dialog->GetPrintData().SetSetupDialog(TRUE);
    dialog->Show(TRUE);
    delete dialog;
}

void qzDocManager::OnPreview()
{
    if (!currentView)
        return;
    qzPrintout* printout = currentView->OnCreatePrintout();
    if (!printout)
        return;
    // The preview owns both printouts, and the frame owns the preview.
    qzPrintPreview* preview = new qzPrintPreview(printout, currentView->OnCreatePrintout(), nullptr);
    qzWindow* top = qzTheApp ? qzTheApp->GetTopWindow() : nullptr;
    // The top window is cast only after its class is checked; if it is no frame, the preview frame
    // gets no parent.
    qzFrame* parent = top && top->IsKindOf(QZ_CLASSINFO(qzFrame)) ? (qzFrame*)top : nullptr;
    qzPreviewFrame* frame = new qzPreviewFrame(preview, parent, "Print Preview", 100, 100, 600, 650,
                                               qzDEFAULT_FRAME, "frame");
    frame->Centre(qzBOTH);
    frame->Initialize();
    frame->Show(TRUE);
}

void qzDocManager::OnUndo()
{
    qzDocument* document = GetCurrentDocument();
    // A document may have no command processor; the command then does nothing. The same holds for
    // OnRedo.
    if (document && document->GetCommandProcessor())
        document->GetCommandProcessor()->Undo();
}

void qzDocManager::OnRedo()
{
    qzDocument* document = GetCurrentDocument();
    if (document && document->GetCommandProcessor())
        document->GetCommandProcessor()->Redo();
}

qzDocTemplate** qzDocManager::VisibleTemplates(int* count)
{
    // The caller deletes the array but not the templates in it. The extra slot keeps its length
    // above zero when no template is registered.
    qzDocTemplate** visible = new qzDocTemplate*[templates.Number() + 1];
    int n = 0;
    for (qzNode* node = templates.First(); node; node = node->Next()) {
        qzDocTemplate* docTemplate = (qzDocTemplate*)node->Data();
        if (docTemplate->IsVisible())
            visible[n++] = docTemplate;
    }
    *count = n;
    return visible;
}

void qzDocManager::AdoptDocument(qzDocument* document, qzDocTemplate* docTemplate)
{
    // The document takes the template's type name, which CreateView later compares to find the
    // view types that suit it.
    document->SetDocumentName(docTemplate->GetDocumentName());
    document->SetDocumentTemplate(docTemplate);
}

qzDocument* qzDocManager::CreateDocument(const char* path, long flags)
{
    int count = 0;
    qzDocTemplate** visible = VisibleTemplates(&count);
    qzDocument* document = nullptr;
    qzDocTemplate* docTemplate = nullptr;
    if (count == 0)
        goto done;
    // At the limit the first document in the list is closed to make room. With maxDocsOpen at 1,
    // opening a second file closes the first, and if that close is refused nothing is opened and
    // the answer is null.
    if (documents.Number() >= maxDocsOpen && documents.First()) {
        if (!CloseDocument((qzDocument*)documents.First()->Data(), FALSE))
            goto done;
    }
    if (flags & qzDOC_NEW) {
        // A single visible template is taken without asking; with several, making no choice ends
        // the call with null.
        docTemplate = count == 1 ? visible[0] : SelectDocumentType(visible, count);
        if (!docTemplate)
            goto done;
        document = docTemplate->CreateDocument(path, flags);
        if (document) {
            AdoptDocument(document, docTemplate);
            document->OnNewDocument();
        }
    } else {
        // Room for what the file selector can answer, or for the whole path given.
        size_t given = path ? strlen(path) : 0;
        // The extra byte is for the terminator: a given path of 3000 characters needs at least
        // 3001 bytes, and a shorter buffer would cut it into another file's name.
        int size = (int)(given + 1 > (size_t)qzFILE_SELECTOR_BUFFER ? given + 1 : (size_t)qzFILE_SELECTOR_BUFFER);
        char* buffer = new char[size];
        snprintf(buffer, (size_t)size, "%s", path ? path : "");
        // A silent open takes the template from the path given; otherwise the selector's answer
        // fills the buffer and decides the template.
        if (flags & qzDOC_SILENT)
            docTemplate = FindTemplateForPath(buffer);
        else
            docTemplate = SelectDocumentPath(visible, count, buffer, size, flags, FALSE);
        if (docTemplate)
            document = docTemplate->CreateDocument(buffer, flags);
        if (document) {
            // Type name and template are set before the file is read, so OnOpenDocument can use
            // them. The file joins the history only after a successful read.
            AdoptDocument(document, docTemplate);
            if (document->OnOpenDocument(buffer)) {
                AddFileToHistory(buffer);
            } else {
                // A document that could not be read goes with its views, without a save prompt.
                document->Modify(FALSE);
                CloseDocument(document, TRUE);
                // CloseDocument has deleted the document by now, so the caller must get null and
                // not the old pointer.
                document = nullptr;
            }
        }
        delete[] buffer;
    }
done:
    delete[] visible;
    return document;
}

qzView* qzDocManager::CreateView(qzDocument* document, long flags)
{
    if (!document)
        return nullptr;
    // Templates match when they are visible and carry the document's type name, so several
    // templates sharing one name offer several views of the same document. One match is used
    // without asking, and no match gives null.
    const char* typeName = document->GetDocumentName();
    qzDocTemplate** matching = new qzDocTemplate*[templates.Number() + 1];
    int count = 0;
    for (qzNode* node = templates.First(); node; node = node->Next()) {
        qzDocTemplate* docTemplate = (qzDocTemplate*)node->Data();
        const char* name = docTemplate->GetDocumentName();
        if (docTemplate->IsVisible() && name && typeName && strcmp(name, typeName) == 0)
            matching[count++] = docTemplate;
    }
    qzDocTemplate* chosen = count == 1 ? matching[0] : count > 1 ? SelectViewType(matching, count) : nullptr;
    delete[] matching;
    if (!chosen)
        return nullptr;
    qzView* view = chosen->CreateView(document, flags);
    if (view)
        view->SetViewName(chosen->GetViewName());
    return view;
}

void qzDocManager::ManagerHook1(long, long) {}

long qzDocManager::ManagerHook2(long) { return 0; }

long qzDocManager::ManagerHook3(long) { return 0; }

qzDocTemplate* qzDocManager::SelectDocumentPath(qzDocTemplate** list, int count, char* path, int bufferSize, long,
                                                Bool)
{
    if (!path || bufferSize <= 0)
        return nullptr;
    // Each visible template adds a description and a pattern, divided by bars: "Text" with "*.txt"
    // and "Drawing" with "*.drw" give "Text (*.txt) |*.txt|Drawing (*.drw) |*.drw|".
    qzString filter;
    for (int i = 0; i < count; i++) {
        qzDocTemplate* docTemplate = list[i];
        if (!docTemplate->IsVisible())
            continue;
        const char* description = docTemplate->GetDescription() ? docTemplate->GetDescription() : "";
        const char* pattern = docTemplate->GetFileFilter() ? docTemplate->GetFileFilter() : "";
        filter += description;
        filter += " (";
        filter += pattern;
        filter += ") |";
        filter += pattern;
        filter += "|";
    }
    // The bar after the last pattern is taken off, since no further pair follows it.
    if (filter.Length() > 0)
        filter.Replace(filter.Length() - 1, 1, "");
    const char* chosen = qzFileSelector("Select a file", nullptr, nullptr, nullptr, filter, 0,
                                        qzTheApp ? qzTheApp->GetTopWindow() : nullptr);
    // A path that does not fit is refused rather than cut: a cut path names another file.
    if (!chosen || strlen(chosen) >= (size_t)bufferSize) {
        path[0] = '\0';
        return nullptr;
    }
    snprintf(path, (size_t)bufferSize, "%s", chosen);
    // The template follows from the chosen file's extension, not from the filter the user had
    // selected. A file that matches none gives null, though path keeps its name.
    return FindTemplateForPath(path);
}

qzDocTemplate* qzDocManager::SelectDocumentType(qzDocTemplate** list, int count)
{
    // Both arrays are filled in step, so a description and its template share an index once hidden
    // templates are left out.
    qzDocTemplate** visible = new qzDocTemplate*[count > 0 ? count : 1];
    char** descriptions = new char*[count > 0 ? count : 1];
    int n = 0;
    for (int i = 0; i < count; i++) {
        if (list[i]->IsVisible()) {
            visible[n] = list[i];
            descriptions[n] = (char*)(list[i]->GetDescription() ? list[i]->GetDescription() : "");
            n++;
        }
    }
    qzDocTemplate* chosen = nullptr;
    // A single candidate is taken without a dialog. Otherwise the template pointers go along as
    // the data of the entries, so the answer is the template itself and not an index.
    if (n == 1)
        chosen = visible[0];
    else if (n > 1)
        chosen = (qzDocTemplate*)qzGetSingleChoiceData("Select a document template", "Templates", n, descriptions,
                                                       (char**)visible, nullptr, -1, -1, TRUE, 200, 150);
    delete[] visible;
    delete[] descriptions;
    return chosen;
}

qzDocTemplate* qzDocManager::SelectViewType(qzDocTemplate** list, int count)
{
    qzDocTemplate** named = new qzDocTemplate*[count > 0 ? count : 1];
    char** names = new char*[count > 0 ? count : 1];
    int n = 0;
    for (int i = 0; i < count; i++) {
        // A template without a view name has nothing to show in the list and is left out.
        if (list[i]->IsVisible() && list[i]->GetViewName()) {
            named[n] = list[i];
            names[n] = (char*)list[i]->GetViewName();
            n++;
        }
    }
    // Asked even for one view type; with none there is nothing to ask.
    qzDocTemplate* chosen = n > 0 ? (qzDocTemplate*)qzGetSingleChoiceData("Select a document view", "Views", n, names,
                                                                          (char**)named, nullptr, -1, -1, TRUE, 200,
                                                                          150)
                                  : nullptr;
    delete[] named;
    delete[] names;
    return chosen;
}

// The extension of the file's name (the text after its last dot, not a leading one), or null.
static const char* qzPathExtension(const char* path)
{
    if (!path)
        return nullptr;
    // The scan runs backwards and stops at the first separator, so a dot in a directory name does
    // not count: "notes.old.txt" gives "txt", while "v1.2/notes" gives null. A name ending in a
    // dot gives an empty string, not null.
    for (const char* p = path + strlen(path); p > path + 1;) {
        --p;
        if (*p == '\\' || *p == '/' || *p == ':')
            return nullptr;
        if (*p == '.')
            return p + 1;
    }
    return nullptr;
}

qzDocTemplate* qzDocManager::FindTemplateForPath(const char* path)
{
    // A path without an extension finds no template, even when just one is registered; with an
    // extension, a lone template takes the file whatever the extension is.
    const char* found = qzPathExtension(path);
    if (!found)
        return nullptr;
    if (templates.Number() == 1)
        return (qzDocTemplate*)templates.First()->Data();
    // The copy is put in lower case, so "REPORT.TXT" finds a template for "txt". The template's
    // own extension is compared as it stands and must therefore be in lower case. Hidden templates
    // are searched too, and the first match wins.
    qzString extension(found);
    extension.Downcase();
    for (qzNode* node = templates.First(); node; node = node->Next()) {
        qzDocTemplate* docTemplate = (qzDocTemplate*)node->Data();
        const char* own = docTemplate->GetDefaultExtension();
        if (own && strcmp(own, extension.Chars()) == 0)
            return docTemplate;
    }
    return nullptr;
}

void qzDocManager::ActivateView(qzView* view, Bool activate, Bool)
{
    if (activate)
        currentView = view;
    else if (currentView == view)
        // Another view going inactive (or away) leaves the current one current.
        currentView = nullptr;
}

Bool qzDocManager::MakeDefaultName(char* buffer)
{
    // The buffer must have room for qzDEFAULT_NAME_SIZE characters. The first call gives
    // "unnamed1" and the next "unnamed2"; closing a document does not give its number back.
    snprintf(buffer, qzDEFAULT_NAME_SIZE, "unnamed%d", defaultDocumentNameCounter);
    defaultDocumentNameCounter++;
    return TRUE;
}

// Nine files fit the menu ids from qzID_FILE1 to qzID_FILE9, 5050 to 5058.
qzFileHistory* qzDocManager::OnCreateFileHistory() { return new qzFileHistory(9); }

void qzDocManager::AddFileToHistory(const char* file)
{
    // The history may be null when Initialize has not run; the history methods below then do
    // nothing or answer 0 or null.
    if (fileHistory)
        fileHistory->AddFileToHistory(file);
}

int qzDocManager::GetNoHistoryFiles() { return fileHistory ? fileHistory->GetNoHistoryFiles() : 0; }

const char* qzDocManager::GetHistoryFile(int index)
{
    return fileHistory ? fileHistory->GetHistoryFile(index) : nullptr;
}

void qzDocManager::FileHistoryUseMenu(qzMenu* menu)
{
    if (fileHistory)
        fileHistory->UseMenu(menu);
}

void qzDocManager::FileHistoryLoad(const char* file, const char* section)
{
    if (fileHistory)
        fileHistory->Load(file, section);
}

void qzDocManager::FileHistorySave(const char* file, const char* section)
{
    if (fileHistory)
        fileHistory->Save(file, section);
}

void qzDocManager::AssociateTemplate(qzDocTemplate* docTemplate)
{
    // A template is listed once at most, or it would appear twice in the choices and upset the
    // tests for a single template.
    if (docTemplate && !templates.Member((qzObject*)docTemplate))
        templates.Append((qzObject*)docTemplate);
}

void qzDocManager::DisassociateTemplate(qzDocTemplate* docTemplate) { templates.DeleteObject((qzObject*)docTemplate); }

void qzDocManager::AddDocument(qzDocument* document)
{
    if (!document)
        return;
    // The other manager lets go of the document first, because its RemoveDocument clears
    // listingManager; set before that call, the new value would not lead back to the old list.
    if (document->listingManager && document->listingManager != this)
        document->listingManager->RemoveDocument(document);
    if (!documents.Member((qzObject*)document))
        documents.Append((qzObject*)document);
    document->listingManager = this;
}

void qzDocManager::RemoveDocument(qzDocument* document)
{
    // The link is cleared only if the document was listed here and still names this manager, so
    // another manager's claim is left alone.
    if (documents.DeleteObject((qzObject*)document) && document->listingManager == this)
        document->listingManager = nullptr;
}

qzDocument* qzDocManager::GetCurrentDocument() { return currentView ? currentView->GetDocument() : nullptr; }

Bool qzDocManager::Clear(Bool force)
{
    // Each pass closes the first document, which leaves the list, or stops.
    while (qzNode* node = documents.First()) {
        // On a refusal the documents closed in earlier passes stay closed; with force set no
        // refusal stops the loop.
        if (!CloseDocument((qzDocument*)node->Data(), force))
            return FALSE;
    }
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// qzDocParentFrame

qzDocParentFrame::qzDocParentFrame(qzDocManager* manager, qzFrame* parentFrame, const char* title, int x, int y,
                                   int width, int height, long style, const char* frameName)
    : qzFrame(parentFrame, title, x, y, width, height, style, frameName), documentManager(manager)
{
}

void qzDocParentFrame::OnMenuCommand(int id)
{
    if (id == qzID_EXIT) {
        Close(FALSE);
        return;
    }
    if (!documentManager)
        return;
    qzFileHistory* history = documentManager->GetFileHistory();
    // The range covers at least nine ids and grows with a larger history: 12 files end at 5050 +
    // 12 - 1 = 5061, while 9 or fewer end at 5058.
    int lastHistoryId = qzID_FILE1 + (history && history->GetMaxFiles() > 9 ? history->GetMaxFiles() : 9) - 1;
    if (id >= qzID_FILE1 && id <= lastHistoryId) {
        // A copy: the history may change while the file opens.
        if (const char* file = documentManager->GetHistoryFile(id - qzID_FILE1)) {
            qzString path(file);
            documentManager->CreateDocument(path, qzDOC_SILENT);
        }
        // An id in the history range stops here even when no file stands at that position, so it
        // does not reach the manager or the view.
        return;
    }
    documentManager->OnMenuCommand(id);
}

// One document that refuses to close keeps the frame open; without a manager nothing stands in the
// way.
Bool qzDocParentFrame::OnClose() { return documentManager ? documentManager->Clear(FALSE) : TRUE; }

// ---------------------------------------------------------------------------------------------
// qzDocChildFrame

qzDocChildFrame::qzDocChildFrame(qzDocument* document, qzView* view, qzFrame* parentFrame, const char* title, int x,
                                 int y, int width, int height, long style, const char* frameName)
    : qzFrame(parentFrame, title, x, y, width, height, style, frameName), childDocument(document), childView(view)
{
    // The link runs both ways, so the destructor and OnClose must undo it on the view's side as
    // well.
    if (view)
        view->SetFrame(this);
}

qzDocChildFrame::~qzDocChildFrame()
{
    // The view may have been given another frame meanwhile; only a link back to this one is cut,
    // so that it does not point at a deleted frame.
    if (childView && childView->GetFrame() == this)
        childView->SetFrame(nullptr);
    childView = nullptr;
    childDocument = nullptr;
}

void qzDocChildFrame::OnMenuCommand(int id)
{
    // The view is activated before the command goes up, because the manager's handlers act on its
    // current view.
    if (childView)
        childView->Activate(TRUE);
    if (qzWindow* parentWindow = GetParent())
        parentWindow->OnMenuCommand(id);
}

void qzDocChildFrame::OnActivate(Bool active)
{
    qzFrame::OnActivate(active);
    if (childView)
        childView->Activate(active);
}

Bool qzDocChildFrame::OnClose()
{
    if (!childView)
        return TRUE;
    // A refusal leaves the frame, the view and their links as they were.
    if (!childView->Close(FALSE))
        return FALSE;
    childView->Activate(FALSE);
    // The links are cut on both sides before the view is deleted, so that its destruction does not
    // find this frame and the frame's destructor does not touch a deleted view.
    qzView* view = childView;
    childView = nullptr;
    childDocument = nullptr;
    view->SetFrame(nullptr);
    delete view;
    return TRUE;
}

/*
 * Ties documents, their views and the templates that build both together, and carries out opening,
 * saving and closing. A template makes a document, which asks the template for a view; the view
 * enters itself in the document's list. Once that list is empty the document deletes itself,
 * unless the user refuses at the save question. Closing a view closes its document: the user is
 * asked about changes, then the names are dropped. A save builds the whole text in memory before
 * it replaces the target. Removing a view can therefore destroy the document the call runs on.
 */
#include "controls/qzDocument.h"

#include "controls/qzCommand.h"
#include "controls/qzDocManager.h"
#include "controls/qzDocPrintout.h"
#include "foundation/qzPathUtils.h"
#include "foundation/qzString.h"
#include "foundation/qzSysUtils.h"
#include "foundation/qzUtilities.h"
#include "windows/qzApp.h"
#include "windows/qzCommonDialogs.h"
#include "windows/qzFrame.h"

#include <cstring>
#include <fstream>
#include <istream>
#include <ostream>
#include <sstream>
#include <string>

QZ_IMPLEMENT_ABSTRACT_CLASS(qzDocument, qzEvtHandler)
QZ_IMPLEMENT_ABSTRACT_CLASS(qzView, qzEvtHandler)
QZ_IMPLEMENT_ABSTRACT_CLASS(qzDocTemplate, qzObject)
QZ_IMPLEMENT_DYNAMIC_CLASS(qzPrintInfo, qzObject)

// Room for a printable name: paths hold at most 499 characters.
static const int qzPRINTABLE_NAME_SIZE = qzPATH_BUFFER_SIZE;

// Replaces an owned copy: the very string stored already changes nothing, null clears.
static void qzReplaceCopy(char*& field, const char* text)
{
    if (text == field)
        return;
    // The copy is made before the old string is freed, so text may point into the middle of the
    // stored string.
    char* copy = text ? qzCopyString(text) : nullptr;
    delete[] field;
    field = copy;
}

static const char* qzApplicationName()
{
    // A missing application and an empty name both give null, so callers need just one test before
    // they use their own caption.
    const char* name = qzTheApp ? qzTheApp->GetAppName() : nullptr;
    return name && *name ? name : nullptr;
}

static qzDocChildFrame* qzAsDocChildFrame(qzFrame* frame)
{
    return frame && frame->IsKindOf(QZ_CLASSINFO(qzDocChildFrame)) ? (qzDocChildFrame*)frame : nullptr;
}

// ---------------------------------------------------------------------------------------------
// qzDocument

qzDocument::qzDocument(qzDocument* parent)
    : documentFile(nullptr), documentTitle(nullptr), documentTypeName(nullptr), documentTemplate(nullptr),
      documentModified(FALSE), documentParent(parent), commandProcessor(nullptr), listingManager(nullptr)
{
}

qzDocument::~qzDocument()
{
    // The derived part of the object is already gone here, so this reaches qzDocument's own
    // DeleteContents. A derived class has to free its contents in its own destructor.
    DeleteContents();
    qzReplaceCopy(documentFile, nullptr);
    qzReplaceCopy(documentTitle, nullptr);
    qzReplaceCopy(documentTypeName, nullptr);
    delete commandProcessor;
    commandProcessor = nullptr;
    if (listingManager)
        listingManager->RemoveDocument(this);
    // Views that outlive their document (one refused to close) must not reach it any more.
    while (qzNode* node = documentViews.First()) {
        // The node goes first and the view is cut off after it, so the loop ends even when a view
        // is null.
        qzView* view = (qzView*)node->Data();
        documentViews.DeleteNode(node);
        if (!view)
            continue;
        view->ForgetDocument();
        if (qzDocChildFrame* frame = qzAsDocChildFrame(view->GetFrame()))
            if (frame->GetDocument() == this)
                frame->SetDocument(nullptr);
    }
}

std::istream& qzDocument::LoadObject(std::istream& stream) { return stream; }

std::ostream& qzDocument::SaveObject(std::ostream& stream) { return stream; }

void qzDocument::SetFilename(const char* name) { qzReplaceCopy(documentFile, name); }

void qzDocument::SetTitle(const char* title) { qzReplaceCopy(documentTitle, title); }

void qzDocument::SetDocumentName(const char* name) { qzReplaceCopy(documentTypeName, name); }

qzView* qzDocument::GetFirstView() const
{
    qzNode* node = documentViews.First();
    return node ? (qzView*)node->Data() : nullptr;
}

// Empties the document but does not delete it; the object goes when its last view is removed.
// FALSE means the user cancelled or the save failed, and nothing has been dropped.
Bool qzDocument::Close()
{
    if (OnSaveModified())
        return OnCloseDocument();
    return FALSE;
}

Bool qzDocument::Save()
{
    // An unmodified document counts as saved even when it has no file name yet, so no dialog
    // appears for it.
    if (!IsModified())
        return TRUE;
    if (documentFile && *documentFile)
        return OnSaveDocument(documentFile);
    return SaveAs();
}

Bool qzDocument::SaveAs()
{
    // The dialog takes its directory, extension and filter from the template, so a document
    // without one cannot be saved under a new name.
    qzDocTemplate* docTemplate = GetDocumentTemplate();
    if (!docTemplate)
        return FALSE;
    char* chosen = qzFileSelector("Save as", docTemplate->GetDirectory(), nullptr, docTemplate->GetDefaultExtension(),
                                  docTemplate->GetFileFilter(), qzSAVE | qzOVERWRITE_PROMPT, GetDocumentWindow());
    if (!chosen)
        return FALSE;
    // The selector's buffer is shared: keep a copy, and keep the old names for a failed save.
    qzString path(chosen);
    // A qzString cannot tell null from empty, so the two flags remember whether there was a name
    // at all. GetPrintableName treats a null title differently from an empty one.
    qzString oldFile(documentFile ? documentFile : "");
    qzString oldTitle(documentTitle ? documentTitle : "");
    Bool hadFile = documentFile != nullptr;
    Bool hadTitle = documentTitle != nullptr;

    // The new names are set before the save, so the views already show them while it runs; a
    // failed save puts the old ones back and tells the views again.
    SetFilename(path);
    SetTitle(qzFileNameFromPath(path.Chars()));
    for (qzNode* node = documentViews.First(); node; node = node->Next())
        ((qzView*)node->Data())->OnChangeFilename();
    if (OnSaveDocument(documentFile)) {
        if (qzDocManager* manager = GetDocumentManager())
            manager->AddFileToHistory(path);
        return TRUE;
    }
    // The document stays what it was: its file and title, and the history without the new name.
    SetFilename(hadFile ? oldFile.Chars() : nullptr);
    SetTitle(hadTitle ? oldTitle.Chars() : nullptr);
    for (qzNode* node = documentViews.First(); node; node = node->Next())
        ((qzView*)node->Data())->OnChangeFilename();
    return FALSE;
}

Bool qzDocument::Revert() { return FALSE; }

void qzDocument::ReportFileError(const char* message)
{
    const char* caption = qzApplicationName();
    qzMessageBox(message, caption ? caption : "File error", qzOK | qzICON_EXCLAMATION, GetDocumentWindow());
}

// Writes to a temporary first and commits it over the target at the end. When any step fails, the
// modified flag and the file name stay as they were, so the user can try again.
Bool qzDocument::OnSaveDocument(const char* file)
{
    if (!file || !*file)
        return FALSE;
    // Keep the name: the file may be this document's own name, which SetFilename replaces.
    qzString target(file);
    char temporary[MAX_PATH];
    FILE* out = qzOpenReplacement(target, temporary, TRUE);
    if (!out) {
        ReportFileError("Sorry, could not open this file for saving.");
        return FALSE;
    }
    std::ostringstream stream;
    SaveObject(stream);
    std::string text = stream.str();
    // An error flagged by SaveObject and a short write both make this FALSE. The commit is called
    // in either case, because it also takes over the open temporary file.
    Bool written = stream.good() && fwrite(text.data(), 1, text.size(), out) == text.size();
    if (!qzCommitReplacement(out, temporary, target, written)) {
        ReportFileError("Sorry, could not save this file.");
        return FALSE;
    }
    Modify(FALSE);
    SetFilename(target);
    return TRUE;
}

// The question about unsaved changes comes before the name is even checked. Answering No clears
// the modified flag, and it stays cleared if opening then fails.
Bool qzDocument::OnOpenDocument(const char* file)
{
    if (!OnSaveModified())
        return FALSE;
    if (!file || !*file) {
        ReportFileError("Sorry, could not open this file.");
        return FALSE;
    }
    qzString path(file);
    std::ifstream stream(path.Chars());
    if (!stream.is_open()) {
        ReportFileError("Sorry, could not open this file.");
        return FALSE;
    }
    LoadObject(stream);
    // good() is also false once the end-of-file bit is set, so a LoadObject that reads past the
    // end of the file counts as failed. It has to stop at the end of its own data.
    if (!stream.good()) {
        ReportFileError("Sorry, could not open this file.");
        return FALSE;
    }
    SetFilename(path);
    Modify(FALSE);
    for (qzNode* node = documentViews.First(); node; node = node->Next())
        ((qzView*)node->Data())->OnChangeFilename();
    UpdateAllViews(nullptr, nullptr);
    return TRUE;
}

Bool qzDocument::OnNewDocument()
{
    // OnCloseDocument has cleared the title by the time a default name is made. Without a manager
    // the title stays null and GetPrintableName falls back on "unnamed".
    if (!OnSaveModified() || !OnCloseDocument())
        return FALSE;
    DeleteContents();
    Modify(FALSE);
    SetFilename(nullptr);
    if (qzDocManager* manager = GetDocumentManager()) {
        char name[qzDEFAULT_NAME_SIZE];
        manager->MakeDefaultName(name);
        SetTitle(name);
    }
    for (qzNode* node = documentViews.First(); node; node = node->Next())
        ((qzView*)node->Data())->OnChangeFilename();
    return TRUE;
}

Bool qzDocument::OnCloseDocument()
{
    DeleteContents();
    SetFilename(nullptr);
    SetTitle(nullptr);
    // With the flag cleared, the OnSaveModified call made when the last view is removed returns at
    // once, so the user is not asked a second time.
    Modify(FALSE);
    return TRUE;
}

// TRUE lets the caller go on and lose the contents. Yes gives the result of Save, so cancelling
// the file dialog that Save may open also stops the caller. No clears the modified flag so that
// later checks stay silent.
Bool qzDocument::OnSaveModified()
{
    if (!IsModified())
        return TRUE;
    char name[qzPRINTABLE_NAME_SIZE];
    GetPrintableName(name, (int)sizeof name);
    qzString message("Do you want to save changes to document %s?", name);
    const char* caption = qzApplicationName();
    int answer = qzMessageBox(message, caption ? caption : "Warning", qzYES_NO | qzCANCEL | qzICON_QUESTION,
                              GetDocumentWindow());
    if (answer == qzNO) {
        Modify(FALSE);
        return TRUE;
    }
    if (answer == qzYES)
        return Save();
    if (answer == qzCANCEL)
        return FALSE;
    return TRUE;
}

Bool qzDocument::OnCreate(const char*, long flags)
{
    // The new view needs no storing here, because it adds itself to documentViews through
    // SetDocument.
    qzDocTemplate* docTemplate = GetDocumentTemplate();
    return docTemplate && docTemplate->CreateView(this, flags) ? TRUE : FALSE;
}

qzCommandProcessor* qzDocument::OnCreateCommandProcessor() { return new qzCommandProcessor(100); }

// Takes ownership: the previous processor is deleted here and the last one in the destructor.
// Setting the same one again must do nothing, or the stored pointer would refer to a deleted
// object.
void qzDocument::SetCommandProcessor(qzCommandProcessor* processor)
{
    if (processor == commandProcessor)
        return;
    delete commandProcessor;
    commandProcessor = processor;
}

// May delete this document, so it must live on the heap and callers may not use a member
// afterwards. If the user cancels the save question, the document stays alive without views.
void qzDocument::OnChangedViewList()
{
    if (documentViews.Number() == 0 && OnSaveModified())
        delete this;
}

Bool qzDocument::DeleteContents() { return TRUE; }

Bool qzDocument::DocumentHook(long) { return TRUE; }

Bool qzDocument::AddView(qzView* view)
{
    if (!view)
        return FALSE;
    // A view already listed is not added twice, which would leave a dangling entry after its
    // deletion. After Append the list holds at least one view, so the call below cannot delete the
    // document from here.
    if (!documentViews.Member((qzObject*)view)) {
        documentViews.Append((qzObject*)view);
        OnChangedViewList();
    }
    return TRUE;
}

Bool qzDocument::RemoveView(qzView* view)
{
    documentViews.DeleteObject((qzObject*)view);
    // The document may be gone after this call; returning a constant touches none of its members.
    OnChangedViewList();
    return TRUE;
}

// The sender is updated as well and can recognise itself by the first argument. The next node is
// read after OnUpdate returns, so a view must not leave the list during that call.
void qzDocument::UpdateAllViews(qzView* sender, qzObject* hint)
{
    for (qzNode* node = documentViews.First(); node; node = node->Next())
        ((qzView*)node->Data())->OnUpdate(sender, hint);
}

Bool qzDocument::DeleteAllViews()
{
    while (qzNode* node = documentViews.First()) {
        qzView* view = (qzView*)node->Data();
        if (!view) {
            documentViews.DeleteNode(node);
            continue;
        }
        // A refusal stops the loop at this view, which stays alive and listed, as do those after
        // it.
        if (!view->Close(TRUE))
            return FALSE;
        // The destructor of a view that dropped this document during Close will not call
        // RemoveView. It is taken off the list here, or the list would keep a pointer to a deleted
        // view.
        if (view->GetDocument() != this)
            ForgetView(view);
        // Deleting the last view may delete this document: nothing of it is touched afterwards.
        Bool last = documentViews.Number() <= 1;
        delete view;
        if (last)
            return TRUE;
    }
    return TRUE;
}

// The template's manager comes first. The listing manager still serves a document whose template
// has been destroyed, since the template's destructor sets that link to null.
qzDocManager* qzDocument::GetDocumentManager()
{
    qzDocManager* manager = documentTemplate ? documentTemplate->GetDocumentManager() : nullptr;
    return manager ? manager : listingManager;
}

Bool qzDocument::GetPrintableName(char* buffer, int size)
{
    if (!buffer || size <= 0)
        return FALSE;
    const char* name = "unnamed";
    if (documentTitle)
        name = documentTitle;
    else if (documentFile)
        name = qzFileNameFromPath(documentFile);
    // Longer names are cut to fit: a size of 32 leaves 31 characters and the terminating zero.
    snprintf(buffer, (size_t)size, "%s", name);
    return TRUE;
}

qzWindow* qzDocument::GetDocumentWindow()
{
    // The first view's frame is returned even when it is null; the application's top window is
    // used just for a document without views.
    if (qzView* view = GetFirstView())
        return view->GetFrame();
    return qzTheApp ? qzTheApp->GetTopWindow() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// qzView

qzView::qzView(qzDocument* document) : viewDocument(nullptr), viewTypeName(nullptr), viewFrame(nullptr)
{
    SetDocument(document);
}

qzView::~qzView()
{
    // The manager is found through viewDocument, so this has to come before that pointer is
    // cleared.
    if (qzDocManager* manager = GetDocumentManager())
        manager->ActivateView(this, FALSE, TRUE);
    if (qzDocChildFrame* frame = qzAsDocChildFrame(viewFrame)) {
        if (frame->GetView() == this) {
            frame->SetView(nullptr);
            frame->SetDocument(nullptr);
        }
    }
    viewFrame = nullptr;
    // RemoveView may delete the document, so the view's own pointer is cleared first and a local
    // one is used for the call.
    qzDocument* document = viewDocument;
    viewDocument = nullptr;
    if (document)
        document->RemoveView(this);
    qzReplaceCopy(viewTypeName, nullptr);
}

void qzView::SetDocument(qzDocument* document)
{
    viewDocument = document;
    if (document)
        document->AddView(this);
}

void qzView::SetViewName(const char* name) { qzReplaceCopy(viewTypeName, name); }

void qzView::OnActivateView(Bool, qzView*, qzView*) {}

void qzView::OnPrint(qzDC* dc, qzObject*) { OnDraw(dc); }

void qzView::OnUpdate(qzView*, qzObject*) {}

Bool qzView::OnChangeFilename()
{
    if (!viewFrame || !viewDocument)
        return FALSE;
    char name[qzPRINTABLE_NAME_SIZE];
    viewDocument->GetPrintableName(name, (int)sizeof name);
    // An MDI child shows the bare name. Another frame puts the application in front: with
    // application "Editor" and document "a.txt" the title is "Editor - a.txt".
    if (viewFrame->GetWindowStyle() & qzMDI_CHILD) {
        viewFrame->SetTitle(name);
        return TRUE;
    }
    const char* application = qzApplicationName();
    if (application) {
        qzString title("%s - %s", application, name);
        viewFrame->SetTitle(title);
    } else {
        viewFrame->SetTitle(name);
    }
    return TRUE;
}

Bool qzView::OnCreate(qzDocument*, long) { return TRUE; }

Bool qzView::Close(Bool deleteWindow) { return OnClose(deleteWindow) ? TRUE : FALSE; }

// Closes the whole document, even when other views still show it. The flag is ignored here, and a
// view without a document can be closed at once.
Bool qzView::OnClose(Bool) { return viewDocument ? viewDocument->Close() : TRUE; }

void qzView::Activate(Bool activate)
{
    qzDocManager* manager = GetDocumentManager();
    if (!manager)
        return;
    // Called before the manager is told, so the third argument is still the view that was current
    // until now.
    OnActivateView(activate, this, manager->GetCurrentView());
    manager->ActivateView(this, activate, FALSE);
}

qzDocManager* qzView::GetDocumentManager() { return viewDocument ? viewDocument->GetDocumentManager() : nullptr; }

// The printout just borrows this view, so the view must outlive it.
qzPrintout* qzView::OnCreatePrintout() { return new qzDocPrintout(this, "Printout"); }

// ---------------------------------------------------------------------------------------------
// qzDocTemplate

qzDocTemplate::qzDocTemplate(qzDocManager* manager, const char* descriptionText, const char* filter,
                             const char* dir, const char* extension, const char* docTypeName,
                             const char* viewName, qzClassRecord* documentClass, qzClassRecord* viewClass,
                             long flags)
    : templateFlags(flags), fileFilter(nullptr), directory(nullptr), description(nullptr),
      defaultExtension(nullptr), documentTypeName(nullptr), viewTypeName(nullptr), documentManager(manager),
      documentClassInfo(documentClass), viewClassInfo(viewClass)
{
    // The fields were set to null in the initializer list because qzReplaceCopy frees whatever
    // they hold.
    qzReplaceCopy(fileFilter, filter);
    qzReplaceCopy(directory, dir);
    qzReplaceCopy(description, descriptionText);
    qzReplaceCopy(defaultExtension, extension);
    qzReplaceCopy(documentTypeName, docTypeName);
    qzReplaceCopy(viewTypeName, viewName);
    if (documentManager)
        documentManager->AssociateTemplate(this);
}

qzDocTemplate::~qzDocTemplate()
{
    // Documents made by this template forget it rather than keep a pointer to it.
    if (documentManager)
        for (qzNode* node = documentManager->GetDocuments()->First(); node; node = node->Next())
            if (((qzDocument*)node->Data())->GetDocumentTemplate() == this)
                ((qzDocument*)node->Data())->SetDocumentTemplate(nullptr);
    qzReplaceCopy(fileFilter, nullptr);
    qzReplaceCopy(directory, nullptr);
    qzReplaceCopy(description, nullptr);
    qzReplaceCopy(defaultExtension, nullptr);
    qzReplaceCopy(documentTypeName, nullptr);
    qzReplaceCopy(viewTypeName, nullptr);
    if (documentManager)
        documentManager->DisassociateTemplate(this);
}

void qzDocTemplate::SetFileFilter(const char* filter) { qzReplaceCopy(fileFilter, filter); }
void qzDocTemplate::SetDirectory(const char* dir) { qzReplaceCopy(directory, dir); }
void qzDocTemplate::SetDescription(const char* text) { qzReplaceCopy(description, text); }
void qzDocTemplate::SetDefaultExtension(const char* extension) { qzReplaceCopy(defaultExtension, extension); }

// An object of the class, or null when the record makes none or makes something else.
static qzObject* qzCreateOfKind(qzClassRecord* record, qzClassRecord* kind)
{
    // Callers cast the result to the requested class without a further test, which is why an
    // object of another kind is deleted here.
    qzObject* object = record ? record->CreateObject() : nullptr;
    if (object && !object->IsKindOf(kind)) {
        delete object;
        object = nullptr;
    }
    return object;
}

// Records the path as the file name without reading the file. Null is returned when the class
// makes no document or OnCreate fails.
qzDocument* qzDocTemplate::CreateDocument(const char* path, long flags)
{
    qzDocument* document = (qzDocument*)qzCreateOfKind(documentClassInfo, QZ_CLASSINFO(qzDocument));
    if (!document)
        return nullptr;
    document->SetFilename(path);
    // The template must be set before OnCreate, which asks the document for it to make the first
    // view.
    document->SetDocumentTemplate(this);
    if (documentManager)
        documentManager->AddDocument(document);
    document->SetCommandProcessor(document->OnCreateCommandProcessor());
    if (!document->OnCreate(path, flags)) {
        // The document still exists here after a failed CreateView, because that call unlists its
        // view without triggering the document's self-deletion. Its destructor also takes it off
        // the manager's list.
        delete document;
        return nullptr;
    }
    return document;
}

qzView* qzDocTemplate::CreateView(qzDocument* document, long flags)
{
    qzView* view = (qzView*)qzCreateOfKind(viewClassInfo, QZ_CLASSINFO(qzView));
    if (!view)
        return nullptr;
    view->SetDocument(document);
    if (!view->OnCreate(document, flags)) {
        // A view that was never made does not count as the document's last view going.
        if (document)
            document->ForgetView(view);
        // With the link cut, the view's destructor skips RemoveView. Otherwise the document could
        // delete itself there and CreateDocument would delete it again.
        view->ForgetDocument();
        delete view;
        return nullptr;
    }
    return view;
}

// ---------------------------------------------------------------------------------------------
// Files

Bool qzTransferFileToStream(const char* file, std::ostream& stream)
{
    if (!file)
        return FALSE;
    std::ifstream in(file, std::ios::in | std::ios::binary);
    if (!in.is_open())
        return FALSE;
    char block[4096];
    // The last read usually falls short and fails, yet its bytes still count. A file of 5000 bytes
    // gives 4096, then a failed read with gcount() 904, which is written, then 0, which ends the
    // loop.
    while (in.read(block, sizeof block) || in.gcount() > 0)
        stream.write(block, in.gcount());
    return TRUE;
}

Bool qzTransferStreamToFile(std::istream& stream, const char* file)
{
    std::ostringstream bytes;
    // Takes everything from the stream's current position to its end before the file is touched.
    // An empty stream yields an empty string, so size 0 is passed on.
    bytes << stream.rdbuf();
    std::string all = bytes.str();
    return qzWriteFileReplacing(file, all.data(), all.size());
}

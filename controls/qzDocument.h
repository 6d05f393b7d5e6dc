// The document/view framework: documents that hold data and know their file, views that show a
// document (each usually in a frame of its own), and templates that tie a document class to a view
// class and a file description. The document manager (qzDocManager.h) owns the documents, knows the
// templates and runs the file commands.
//
// Documents read and write themselves through the root object's stream hooks (LoadObject,
// SaveObject); the framework's own versions read and write nothing. A document is saved into a
// temporary file beside its file, which replaces the file only once everything is written.
#ifndef MORVA_CONTROLS_QZDOCUMENT_H
#define MORVA_CONTROLS_QZDOCUMENT_H

#include "foundation/qzList.h"
#include "windows/qzEvtHandler.h"

#include <fstream>
#include <iosfwd>

class qzCommandProcessor;
class qzDC;
class qzDocManager;
class qzDocTemplate;
class qzFrame;
class qzPrintout;
class qzView;
class qzWindow;

// Document flags of CreateDocument: a new document, or opening a given path without asking.
#define qzDOC_NEW 4
#define qzDOC_SILENT 8

// Template flags: a visible template is offered in the choices of the manager.
#define qzTEMPLATE_VISIBLE 1
#define qzTEMPLATE_INVISIBLE 2
#define qzDEFAULT_TEMPLATE_FLAGS qzTEMPLATE_VISIBLE

class qzDocument : public qzEvtHandler
{
    QZ_DECLARE_ABSTRACT_CLASS(qzDocument)
public:
    explicit qzDocument(qzDocument* parent = nullptr);
    // Leaves the manager's list; views still attached are told that the document is gone.
    ~qzDocument() override;

    std::istream& LoadObject(std::istream& stream) override;
    std::ostream& SaveObject(std::ostream& stream) override;

    // Copies; null clears; the very string stored already changes nothing.
    void SetFilename(const char* name);
    const char* GetFilename() const { return documentFile; }
    void SetTitle(const char* title);
    char* GetTitle() const { return documentTitle; }
    void SetDocumentName(const char* name);
    const char* GetDocumentName() const { return documentTypeName; }
    qzView* GetFirstView() const;
    qzList* GetViews() { return &documentViews; }
    qzDocument* GetDocumentParent() const { return documentParent; }

    // The save prompt, then OnCloseDocument.
    virtual Bool Close();
    virtual Bool Save();
    virtual Bool SaveAs();
    virtual Bool Revert();
    virtual Bool OnSaveDocument(const char* file);
    virtual Bool OnOpenDocument(const char* file);
    virtual Bool OnNewDocument();
    virtual Bool OnCloseDocument();
    // "Do you want to save changes...": Yes saves, No forgets the changes, Cancel answers FALSE.
    virtual Bool OnSaveModified();
    virtual Bool OnCreate(const char* path, long flags);
    virtual qzCommandProcessor* OnCreateCommandProcessor();
    virtual qzCommandProcessor* GetCommandProcessor() { return commandProcessor; }
    // The document owns its processor; one set before is deleted.
    virtual void SetCommandProcessor(qzCommandProcessor* processor);
    // With no view left, a document whose save prompt agrees deletes itself.
    virtual void OnChangedViewList();
    virtual Bool DeleteContents();
    virtual Bool DocumentHook(long value);
    virtual Bool IsModified() { return documentModified; }
    virtual void Modify(Bool modified) { documentModified = modified; }
    virtual Bool AddView(qzView* view);
    virtual Bool RemoveView(qzView* view);
    virtual void UpdateAllViews(qzView* sender = nullptr, qzObject* hint = nullptr);
    // Closes and deletes every view; FALSE when one refuses. The document itself may be gone
    // afterwards (it deletes itself with its last view): callers must not use it again unless
    // the manager still lists it.
    virtual Bool DeleteAllViews();
    virtual qzDocManager* GetDocumentManager();
    virtual qzDocTemplate* GetDocumentTemplate() { return documentTemplate; }
    virtual void SetDocumentTemplate(qzDocTemplate* docTemplate) { documentTemplate = docTemplate; }
    // The title, else the file's name without directories, else "unnamed", cut to the buffer's
    // size characters (terminator included).
    virtual Bool GetPrintableName(char* buffer, int size);
    virtual qzWindow* GetDocumentWindow();

    // Takes a view off the list without asking anything (a view being unmade).
    void ForgetView(qzView* view) { documentViews.DeleteObject((qzObject*)view); }

    qzList documentViews;      // qzView, not owned
    qzList documentChildren;   // kept for subclasses; the framework does not use it
    char* documentFile;
    char* documentTitle;
    char* documentTypeName;
    qzDocTemplate* documentTemplate;
    Bool documentModified;
    qzDocument* documentParent;
    qzCommandProcessor* commandProcessor;
    // The manager whose list holds the document, kept by the manager itself: the document can
    // still leave the list when its template has gone first.
    qzDocManager* listingManager;

private:
    // Message boxes about files: captioned with the application's name, else "File error".
    void ReportFileError(const char* message);
};

class qzView : public qzEvtHandler
{
    QZ_DECLARE_ABSTRACT_CLASS(qzView)
public:
    explicit qzView(qzDocument* document = nullptr);
    // Deactivates itself in the manager and leaves its document, which may delete itself.
    ~qzView() override;

    void SetDocument(qzDocument* document);
    qzDocument* GetDocument() const { return viewDocument; }
    void SetViewName(const char* name);
    const char* GetViewName() const { return viewTypeName; }
    void SetFrame(qzFrame* frame) { viewFrame = frame; }
    qzFrame* GetFrame() const { return viewFrame; }

    Bool OnClose() override { return FALSE; }
    virtual void OnActivateView(Bool activate, qzView* activeView, qzView* deactiveView);
    virtual void OnDraw(qzDC* dc) = 0;
    virtual void OnPrint(qzDC* dc, qzObject* info);
    virtual void OnUpdate(qzView* sender, qzObject* hint);
    // The frame's title from the document's printable name.
    virtual Bool OnChangeFilename();
    virtual Bool OnCreate(qzDocument* document, long flags);
    virtual Bool Close(Bool deleteWindow = TRUE);
    virtual Bool OnClose(Bool deleteWindow);
    virtual void Activate(Bool activate);
    virtual qzDocManager* GetDocumentManager();
    // A new printout of this view (the caller deletes it).
    virtual qzPrintout* OnCreatePrintout();

    // Leaves the document without telling it (the document is going, or the view is being unmade).
    void ForgetDocument() { viewDocument = nullptr; }

    qzDocument* viewDocument;  // not owned
    char* viewTypeName;
    qzFrame* viewFrame;        // not owned
};

class qzDocTemplate : public qzObject
{
    QZ_DECLARE_ABSTRACT_CLASS(qzDocTemplate)
public:
    // Copies the texts (null leaves a field empty) and registers with the manager.
    qzDocTemplate(qzDocManager* manager, const char* description, const char* filter, const char* directory,
                  const char* extension, const char* documentTypeName, const char* viewTypeName,
                  qzClassRecord* documentClass, qzClassRecord* viewClass, long flags = qzDEFAULT_TEMPLATE_FLAGS);
    // Unregisters from the manager.
    ~qzDocTemplate() override;

    // A new document of the document class with its first view, or null.
    virtual qzDocument* CreateDocument(const char* path, long flags = 0);
    // A new view of the view class on the document, or null.
    virtual qzView* CreateView(qzDocument* document, long flags = 0);
    virtual const char* GetViewName() { return viewTypeName; }
    virtual const char* GetDocumentName() { return documentTypeName; }

    qzDocManager* GetDocumentManager() const { return documentManager; }
    const char* GetDefaultExtension() const { return defaultExtension; }
    const char* GetDirectory() const { return directory; }
    const char* GetFileFilter() const { return fileFilter; }
    const char* GetDescription() const { return description; }
    Bool IsVisible() const { return (templateFlags & qzTEMPLATE_VISIBLE) != 0; }
    long GetFlags() const { return templateFlags; }
    void SetFileFilter(const char* filter);
    void SetDirectory(const char* dir);
    void SetDescription(const char* text);
    void SetDefaultExtension(const char* extension);
    void SetFlags(long flags) { templateFlags = flags; }
    qzClassRecord* GetDocClassInfo() const { return documentClassInfo; }
    qzClassRecord* GetViewClassInfo() const { return viewClassInfo; }

    long templateFlags;
    char* fileFilter;
    char* directory;
    char* description;
    char* defaultExtension;
    char* documentTypeName;
    char* viewTypeName;
    qzDocManager* documentManager;  // not owned
    qzClassRecord* documentClassInfo;
    qzClassRecord* viewClassInfo;
};

// What a view's OnPrint is told about the job; nothing in the framework reads it.
class qzPrintInfo : public qzObject
{
    QZ_DECLARE_DYNAMIC_CLASS(qzPrintInfo)
public:
    qzPrintInfo() : pageNumber(1) {}

    int pageNumber;
};

// Copies a whole file into a stream: FALSE when the file cannot be opened.
Bool qzTransferFileToStream(const char* file, std::ostream& stream);
// Copies a stream to its end into a file, through a temporary file that replaces the file only
// when everything was written: FALSE when the file cannot be written.
Bool qzTransferStreamToFile(std::istream& stream, const char* file);

#endif

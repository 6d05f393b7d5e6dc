// The document manager and the frames of the document/view framework.
//
// The manager owns the open documents, knows the templates, follows the view activated last, keeps
// the file history and carries out the standard File, Edit and print commands (ids in
// qzCommand.h). A parent frame (usually the main or MDI parent frame) sends its menu commands to
// the manager; a child frame shows one view of one document and deletes that view when it closes.
#ifndef MORVA_CONTROLS_QZDOCMANAGER_H
#define MORVA_CONTROLS_QZDOCMANAGER_H

#include "controls/qzDocument.h"
#include "foundation/qzList.h"
#include "windows/qzEvtHandler.h"
#include "windows/qzFrame.h"

class qzFileHistory;
class qzMenu;

class qzDocManager : public qzEvtHandler
{
    QZ_DECLARE_DYNAMIC_CLASS(qzDocManager)
public:
    explicit qzDocManager(long flags = 1, Bool initialize = TRUE);
    // Closes every document by force; the templates stay the application's.
    ~qzDocManager() override;

    void OnMenuCommand(int id) override;

    virtual Bool Initialize();
    virtual void OnFileClose();
    virtual void OnFileNew();
    virtual void OnFileOpen();
    virtual void OnFileRevert();
    virtual void OnFileSave();
    virtual void OnFileSaveAs();
    virtual void OnPrint();
    virtual void OnPrintSetup();
    virtual void OnPreview();
    virtual void OnUndo();
    virtual void OnRedo();
    // qzDOC_NEW makes a new document, qzDOC_SILENT opens the path without asking; otherwise the
    // user picks the file. The document, or null.
    virtual qzDocument* CreateDocument(const char* path, long flags = 0);
    virtual qzView* CreateView(qzDocument* document, long flags = 0);
    virtual void ManagerHook1(long a, long b);
    virtual long ManagerHook2(long a);
    virtual long ManagerHook3(long a);
    // The file selector over the templates' filters; the chosen path goes into the buffer of
    // bufferSize characters (a path that does not fit is refused). The template for the path,
    // or null.
    virtual qzDocTemplate* SelectDocumentPath(qzDocTemplate** templates, int count, char* path, int bufferSize,
                                              long flags, Bool save = FALSE);
    virtual qzDocTemplate* SelectDocumentType(qzDocTemplate** templates, int count);
    virtual qzDocTemplate* SelectViewType(qzDocTemplate** templates, int count);
    virtual qzDocTemplate* FindTemplateForPath(const char* path);
    virtual void ActivateView(qzView* view, Bool activate = TRUE, Bool deleting = FALSE);
    virtual qzView* GetCurrentView() { return currentView; }
    virtual qzList* GetDocuments() { return &documents; }
    // "unnamed%d" into the buffer (at least qzDEFAULT_NAME_SIZE characters); the number advances.
    virtual Bool MakeDefaultName(char* buffer);
    virtual qzFileHistory* OnCreateFileHistory();
    virtual qzFileHistory* GetFileHistory() { return fileHistory; }
    virtual void AddFileToHistory(const char* file);
    virtual int GetNoHistoryFiles();
    virtual const char* GetHistoryFile(int index);
    virtual void FileHistoryUseMenu(qzMenu* menu);
    virtual void FileHistoryLoad(const char* file, const char* section);
    virtual void FileHistorySave(const char* file, const char* section);

    void AssociateTemplate(qzDocTemplate* docTemplate);
    void DisassociateTemplate(qzDocTemplate* docTemplate);
    void AddDocument(qzDocument* document);
    void RemoveDocument(qzDocument* document);
    qzDocument* GetCurrentDocument();
    qzList* GetTemplates() { return &templates; }
    // Closes every document (each may refuse unless forced) with its views. FALSE when one refused.
    Bool Clear(Bool force = TRUE);
    int GetMaxDocsOpen() const { return maxDocsOpen; }
    void SetMaxDocsOpen(int n) { maxDocsOpen = n; }

    long managerFlags;
    int defaultDocumentNameCounter;
    int maxDocsOpen;
    qzList documents;    // qzDocument, owned, oldest first
    qzList templates;    // qzDocTemplate, not owned
    qzView* currentView;
    qzFileHistory* fileHistory;

private:
    // Closes the document (force skips asking), deletes its views and, when it is still listed,
    // the document. FALSE when it refused to close.
    Bool CloseDocument(qzDocument* document, Bool force);
    // The visible templates in registration order: a new array (delete[]) and their number.
    qzDocTemplate** VisibleTemplates(int* count);
    void AdoptDocument(qzDocument* document, qzDocTemplate* docTemplate);
};

#define qzDEFAULT_NAME_SIZE 32

// A frame whose menu commands go to the document manager: the history items open their files,
// qzID_EXIT closes the frame, and closing it closes every document (each may refuse).
class qzDocParentFrame : public qzFrame
{
    QZ_DECLARE_ABSTRACT_CLASS(qzDocParentFrame)
public:
    qzDocParentFrame(qzDocManager* manager, qzFrame* parent, const char* title, int x = -1, int y = -1,
                     int width = -1, int height = -1, long style = qzDEFAULT_FRAME, const char* name = "frame");

    void OnMenuCommand(int id) override;
    Bool OnClose() override;

    qzDocManager* GetDocumentManager() const { return documentManager; }

    qzDocManager* documentManager;  // not owned
};

// A frame that shows one view of a document. Closing it closes the view (which asks the document)
// and deletes the view.
class qzDocChildFrame : public qzFrame
{
    QZ_DECLARE_ABSTRACT_CLASS(qzDocChildFrame)
public:
    qzDocChildFrame(qzDocument* document, qzView* view, qzFrame* parent, const char* title, int x = -1, int y = -1,
                    int width = -1, int height = -1, long style = qzDEFAULT_FRAME, const char* name = "frame");
    // A view still shown forgets the frame.
    ~qzDocChildFrame() override;

    void OnMenuCommand(int id) override;
    void OnActivate(Bool active) override;
    Bool OnClose() override;

    qzDocument* GetDocument() const { return childDocument; }
    qzView* GetView() const { return childView; }
    void SetDocument(qzDocument* document) { childDocument = document; }
    void SetView(qzView* view) { childView = view; }

    qzDocument* childDocument;  // not owned
    qzView* childView;          // deleted when the frame closes
};

#endif

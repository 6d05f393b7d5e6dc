// The document manager's New, Open, Close, Revert, Undo and history commands with one and several
// templates, and the parent and child frames that carry them.
#include "docview_fixture.h"

#include "foundation/qzPathUtils.h"

#include <functional>
#include <memory>

using namespace docviewtest;
using morvatest::DialogAnswerer;

namespace {

// Answers any box with Cancel and counts it: for flows that must show nothing.
struct NoDialogs {
    DialogAnswerer answer{IDCANCEL};
    // The check runs at the end of the enclosing scope, so a block around some commands decides
    // which of them are covered. An unexpected box is closed with Cancel instead of holding up the
    // run, and is then reported here.
    ~NoDialogs() { CHECK(answer.Count() == 0); }
};

// It starts without templates, and each test adds those it needs, since the number of visible ones
// decides whether the manager has to ask. The documents' flags are cleared at the end so that
// nothing prompts while the members are destroyed.
struct Manager {
    qzDocManager manager;
    Manager() { Log().clear(); }
    ~Manager()
    {
        for (qzNode* node = manager.GetDocuments()->First(); node; node = node->Next())
            ((qzDocument*)node->Data())->Modify(FALSE);
    }
    // The description serves as the document type's name too, and the filter is built from the
    // extension: "txt" gives "*.txt". Every template made here calls its view type "Text view", so
    // a test that needs another name builds its own template.
    qzDocTemplate* Add(const char* description, const char* extension, qzClassRecord* view = QZ_CLASSINFO(TextView),
                       long flags = qzDEFAULT_TEMPLATE_FLAGS)
    {
        std::string filter = std::string("*.") + extension;
        owned.push_back(std::unique_ptr<qzDocTemplate>(new qzDocTemplate(
            &manager, description, filter.c_str(), "", extension, description, "Text view",
            QZ_CLASSINFO(TextDocument), view, flags)));
        // The pointer stays good when more templates are added: a growing vector moves the
        // unique_ptrs, not the templates they hold.
        return owned.back().get();
    }
    // Stops the test unless there is exactly one document, so First() cannot be null in the line
    // after the check.
    qzDocument* Only()
    {
        REQUIRE(manager.GetDocuments()->Number() == 1);
        return (qzDocument*)manager.GetDocuments()->First()->Data();
    }
    // Declared after the manager, so the templates are destroyed before the manager they were
    // constructed with.
    std::vector<std::unique_ptr<qzDocTemplate>> owned;
};

}  // namespace

TEST_CASE("manager: no visible template makes New and Open do nothing")
{
    Library library;
    Manager m;
    m.Add("Hidden", "hid", QZ_CLASSINFO(TextView), qzTEMPLATE_INVISIBLE);
    NoDialogs none;
    m.manager.OnMenuCommand(qzID_NEW);
    m.manager.OnMenuCommand(qzID_OPEN);
    CHECK(m.manager.GetDocuments()->Number() == 0);
    // Naming a path outright does not help either: a hidden template is not used to create a
    // document here, although FindTemplateForPath does return hidden ones.
    CHECK(m.manager.CreateDocument("c:\\a.hid", qzDOC_SILENT) == nullptr);
}

TEST_CASE("manager: New with one template needs no dialog and numbers the default names")
{
    Library library;
    Manager m;
    m.Add("Text", "txt");
    {
        NoDialogs none;
        m.manager.OnMenuCommand(qzID_NEW);
        m.manager.OnMenuCommand(qzID_NEW);
    }
    REQUIRE(m.manager.GetDocuments()->Number() == 2);
    qzDocument* first = (qzDocument*)m.manager.GetDocuments()->First()->Data();
    qzDocument* second = (qzDocument*)m.manager.GetDocuments()->Last()->Data();
    CHECK(std::string(first->GetTitle()) == "unnamed1");
    CHECK(std::string(second->GetTitle()) == "unnamed2");
    CHECK(std::string(first->GetDocumentName()) == "Text");
    CHECK(first->GetFilename() == nullptr);
    char name[qzDEFAULT_NAME_SIZE];
    m.manager.MakeDefaultName(name);
    // The manager keeps the count: two new documents took 1 and 2, so asking for a name directly
    // gives 3. The buffer must have the size of qzDEFAULT_NAME_SIZE.
    CHECK(std::string(name) == "unnamed3");
}

TEST_CASE("manager: Open asks for a file over every template's filter and picks the template by extension")
{
    Library library;
    Manager m;
    qzDocTemplate* text = m.Add("Text", "txt");
    qzDocTemplate* notes = m.Add("Notes", "not");
    std::string dir = morvatest::ScratchDir("docview_manager_open");
    REQUIRE(morvatest::WriteFile(dir + "\\a.txt", "text file"));
    // The extension is in capitals while the template has "not", so the choice must ignore case.
    REQUIRE(morvatest::WriteFile(dir + "\\b.NOT", "notes file"));
    REQUIRE(morvatest::WriteFile(dir + "\\plain", "no extension"));
    REQUIRE(morvatest::WriteFile(dir + "\\bad.txt", "failLoad"));
    qzMenu* fileMenu = new qzMenu;
    m.manager.FileHistoryUseMenu(fileMenu);

    struct Case {
        const char* name;
        qzDocTemplate* made;
        const char* contents;
    };
    // Each round opens one file and expects the template that belongs to its extension. Last() is
    // the document just made, because the manager adds new ones at the end of its list.
    for (const Case& c : {Case{"a.txt", text, "text file"}, Case{"b.NOT", notes, "notes file"}}) {
        CAPTURE(c.name);
        FileAnswer chooser{dir + "\\" + c.name};
        {
            DialogAnswerer answer(std::ref(chooser));
            m.manager.OnMenuCommand(qzID_OPEN);
        }
        REQUIRE(chooser.files.size() == 1);
        CHECK(chooser.files[0].caption == "Select a file");
        // One entry for each visible template, in the order they were added. The blank at the end
        // of each entry is part of the text being compared.
        CHECK(chooser.files[0].types == std::vector<std::string>{"Text (*.txt) ", "Notes (*.not) "});
        CHECK(chooser.others.boxes.empty());
        qzDocument* opened = (qzDocument*)m.manager.GetDocuments()->Last()->Data();
        CHECK(opened->GetDocumentTemplate() == c.made);
        CHECK(((TextDocument*)opened)->text == c.contents);
        // The newest file stands at index 0. After both rounds b.NOT is at 0 and a.txt at 1, which
        // the subcase about history items relies on.
        CHECK(std::string(m.manager.GetHistoryFile(0)) == dir + "\\" + c.name);
    }
    CHECK(m.manager.GetDocuments()->Number() == 2);

    SUBCASE("a file without extension, or a cancelled choice, creates nothing")
    {
        // The first name has no extension to find a template by; the empty one makes FileAnswer
        // press Cancel. Neither may show a message, create a document or enter the history.
        for (std::string name : {dir + "\\plain", std::string()}) {
            FileAnswer chooser{name};
            DialogAnswerer answer(std::ref(chooser));
            m.manager.OnMenuCommand(qzID_OPEN);
            CHECK(chooser.files.size() == 1);
            CHECK(chooser.others.boxes.empty());
        }
        CHECK(m.manager.GetDocuments()->Number() == 2);
        CHECK(m.manager.GetNoHistoryFiles() == 2);
    }
    SUBCASE("a file that cannot be read: reported, and the half-made document goes with its view")
    {
        Log().clear();
        // IDOK closes the error message, which FileAnswer passes on to its inner BoxAnswer because
        // it is not a file selector.
        FileAnswer chooser{dir + "\\bad.txt", IDOK};
        {
            DialogAnswerer answer(std::ref(chooser));
            m.manager.OnMenuCommand(qzID_OPEN);
        }
        REQUIRE(chooser.others.boxes.size() == 1);
        CHECK(chooser.others.boxes[0].text == "Sorry, could not open this file.");
        CHECK(m.manager.GetDocuments()->Number() == 2);
        // By the time reading fails, the document and its view exist. Both have to go again, the
        // view first, and the file stays out of the history.
        CHECK(Log() == std::vector<std::string>{"view deleted", "document deleted"});
        CHECK(m.manager.GetNoHistoryFiles() == 2);
    }
    SUBCASE("a history item opens its file without a dialog; an index without a file does nothing")
    {
        qzDocParentFrame* parent = new qzDocParentFrame(&m.manager, nullptr, "Docs", 0, 0, 300, 200);
        {
            NoDialogs none;
            // The ids count on from qzID_FILE1, so + 1 means history index 1, which is a.txt.
            // Index 5 lies past the two files there are, and the command must pass without effect.
            parent->OnMenuCommand(qzID_FILE1 + 1);
            parent->OnMenuCommand(qzID_FILE1 + 5);
        }
        REQUIRE(m.manager.GetDocuments()->Number() == 3);
        qzDocument* again = (qzDocument*)m.manager.GetDocuments()->Last()->Data();
        CHECK(std::string(again->GetFilename()) == dir + "\\a.txt");
        // Opening it again kept the history as it was.
        CHECK(std::string(m.manager.GetHistoryFile(0)) == dir + "\\b.NOT");
        // The documents go first, while the frame and the menu still exist.
        m.manager.Clear(TRUE);
        delete parent;
    }
    m.manager.FileHistoryUseMenu(nullptr);
    delete fileMenu;
}

TEST_CASE("manager: the template for a path")
{
    Library library;
    Manager m;
    qzDocTemplate* text = m.Add("Text", "txt");
    SUBCASE("one template takes any extension, but a path needs one")
    {
        CHECK(m.manager.FindTemplateForPath("c:\\a.xyz") == text);
        CHECK(m.manager.FindTemplateForPath("c:\\noext") == nullptr);
        // The dot belongs to the folder's name, so the file still counts as having no extension.
        CHECK(m.manager.FindTemplateForPath("c:\\dir.d\\noext") == nullptr);
        CHECK(m.manager.FindTemplateForPath(nullptr) == nullptr);
    }
    SUBCASE("several: the first whose extension matches the lower-cased one, hidden ones included")
    {
        qzDocTemplate* hidden = m.Add("Hidden", "hid", QZ_CLASSINFO(TextView), qzTEMPLATE_INVISIBLE);
        qzDocTemplate* second = m.Add("Text again", "txt");
        CHECK(m.manager.FindTemplateForPath("c:\\a.TXT") == text);
        // Only what follows the last dot counts: "a.b.hid" has the extension "hid".
        CHECK(m.manager.FindTemplateForPath("c:\\a.b.hid") == hidden);
        CHECK(m.manager.FindTemplateForPath("c:\\a.doc") == nullptr);
        // Makes sure that the two templates for "txt" are different objects, so that the match
        // above really shows the first one winning.
        CHECK(second != text);
    }
}

TEST_CASE("manager: Close, Revert, Undo and Redo act on the current view's document")
{
    Library library;
    Manager m;
    m.Add("Text", "txt");
    std::string dir = morvatest::ScratchDir("docview_manager_close");
    REQUIRE(morvatest::WriteFile(dir + "\\r.txt", "on disk"));
    // Unlike a template's CreateDocument with flags 0, this call reads the file, so the text is
    // "on disk" from the start. The subcases compare against that.
    TextDocument* document = (TextDocument*)m.manager.CreateDocument((dir + "\\r.txt").c_str(), qzDOC_SILENT);
    REQUIRE(document);
    TextView* view = (TextView*)document->GetFirstView();
    // Nothing is current until a view is activated.
    CHECK(m.manager.GetCurrentDocument() == nullptr);
    // Close, Revert, Undo and Redo find their document through the current view, so without this
    // the commands below would have nothing to act on.
    view->Activate(TRUE);
    CHECK(m.manager.GetCurrentView() == view);
    CHECK(m.manager.GetCurrentDocument() == document);

    SUBCASE("Revert reads the file again")
    {
        document->text = "edited";
        document->Modify(TRUE);
        // TextDocument::Revert clears the modified flag before it opens the file again. That is
        // why no prompt appears and no answerer is needed, even though the document was just
        // changed.
        m.manager.OnMenuCommand(qzID_REVERT);
        CHECK(document->text == "on disk");
        CHECK_FALSE(document->IsModified());
    }
    SUBCASE("Close with changes asks: Cancel keeps the document, No closes and deletes it")
    {
        document->Modify(TRUE);
        {
            DialogAnswerer answer(IDCANCEL);
            m.manager.OnMenuCommand(qzID_CLOSE);
            CHECK(answer.Count() == 1);
        }
        CHECK(m.manager.GetDocuments()->Number() == 1);
        Log().clear();
        {
            DialogAnswerer answer(IDNO);
            m.manager.OnMenuCommand(qzID_CLOSE);
            CHECK(answer.Count() == 1);
        }
        CHECK(m.manager.GetDocuments()->Number() == 0);
        // The manager must forget the view when it is deleted, or the next command would go
        // through a dangling pointer.
        CHECK(m.manager.GetCurrentView() == nullptr);
        CHECK(Log() == std::vector<std::string>{"view deleted", "document deleted"});
    }
    SUBCASE("Undo and Redo go to the document's processor; other ids to the current view")
    {
        // The command changes the document's text through a reference. Do adds one character and
        // Undo takes one off, so the text shows at each step which of them ran last.
        struct Toggle : qzCommand {
            Toggle(std::string& s) : qzCommand(TRUE, "Toggle"), text(s) {}
            Bool Do() override
            {
                text += "!";
                return TRUE;
            }
            Bool Undo() override
            {
                text.pop_back();
                return TRUE;
            }
            std::string& text;
        };
        // Submit runs the command at once, hence the "!" in the next check. The command is not
        // deleted here because the processor keeps it for Undo and Redo.
        document->GetCommandProcessor()->Submit(new Toggle(document->text));
        CHECK(document->text == "on disk!");
        m.manager.OnMenuCommand(qzID_UNDO);
        CHECK(document->text == "on disk");
        m.manager.OnMenuCommand(qzID_REDO);
        CHECK(document->text == "on disk!");
        // An id the manager does not handle itself. It is passed to the current view, where
        // TextView::OnMenuCommand records it.
        m.manager.OnMenuCommand(4242);
        CHECK(view->commands == std::vector<int>{4242});
    }
    SUBCASE("deactivating another view leaves the current one")
    {
        // A single template leaves nothing to choose, so the second view is made without a dialog.
        qzView* other = m.manager.CreateView(document);
        REQUIRE(other);
        CHECK(std::string(other->GetViewName()) == "Text view");
        // The other view was never current. Deactivating or deleting it must not clear the
        // manager's pointer to the one that is; only deactivating that one does.
        other->Activate(FALSE);
        CHECK(m.manager.GetCurrentView() == view);
        delete other;
        CHECK(m.manager.GetCurrentView() == view);
        view->Activate(FALSE);
        CHECK(m.manager.GetCurrentView() == nullptr);
        // With no current view there is no document to close, so the command leaves the list as it
        // was.
        m.manager.OnMenuCommand(qzID_CLOSE);
        CHECK(m.manager.GetDocuments()->Number() == 1);
    }
}

TEST_CASE("manager: at the limit of open documents the oldest closes first")
{
    Library library;
    Manager m;
    m.Add("Text", "txt");
    CHECK(m.manager.GetMaxDocsOpen() == 10000);
    // A low limit lets the third document reach it, where the default of 10000 never would.
    m.manager.SetMaxDocsOpen(2);
    qzDocument* oldest = m.manager.CreateDocument(nullptr, qzDOC_NEW);
    qzDocument* middle = m.manager.CreateDocument(nullptr, qzDOC_NEW);
    REQUIRE(oldest);
    REQUIRE(middle);
    SUBCASE("the oldest goes")
    {
        Log().clear();
        // One document is closed to make room, so the count stays at two. The pointer oldest is
        // dangling afterwards, and the checks use only the log and the list.
        qzDocument* newest = m.manager.CreateDocument(nullptr, qzDOC_NEW);
        REQUIRE(newest);
        CHECK(Log() == std::vector<std::string>{"view deleted", "document deleted"});
        CHECK(m.manager.GetDocuments()->Number() == 2);
        CHECK(m.manager.GetDocuments()->First()->Data() == middle);
    }
    SUBCASE("an oldest document that refuses to close stops the new one")
    {
        oldest->Modify(TRUE);
        DialogAnswerer answer(IDCANCEL);
        // Cancel keeps the oldest document, so there is no room and the call returns null. It does
        // not go on to close the next oldest instead: one prompt, and both documents are still
        // there.
        CHECK(m.manager.CreateDocument(nullptr, qzDOC_NEW) == nullptr);
        CHECK(answer.Count() == 1);
        CHECK(m.manager.GetDocuments()->Number() == 2);
    }
}

TEST_CASE("manager and frames: closing a child frame closes its view and asks for its document")
{
    Library library;
    Manager m;
    m.Add("Text", "txt", QZ_CLASSINFO(FramedView));
    qzDocParentFrame* parent =
        new qzDocParentFrame(&m.manager, nullptr, "Docs", 0, 0, 500, 400, qzDEFAULT_FRAME | qzMDI_PARENT);
    parent->Show(TRUE);
    // This has to be set before the New command: FramedView::OnCreate refuses without a parent,
    // and the document would go with the view. The parent is an MDI frame, so the view makes its
    // own frame an MDI child.
    FramedView::ParentForViews() = parent;
    parent->OnMenuCommand(qzID_NEW);
    Pump();
    qzDocument* document = m.Only();
    FramedView* view = (FramedView*)document->GetFirstView();
    qzDocChildFrame* child = (qzDocChildFrame*)view->GetFrame();
    REQUIRE(child);
    CHECK(child->GetView() == view);
    CHECK(child->GetDocument() == document);
    CHECK(TitleOf(child) == "unnamed1");
    // The new child frame is active, so its view is current.
    CHECK(m.manager.GetCurrentView() == view);

    SUBCASE("a command in the child activates its view and reaches the manager through the parent")
    {
        // The view is current after New, so it is deactivated first. Otherwise the check could not
        // tell that the command itself made it current again.
        view->Activate(FALSE);
        child->OnMenuCommand(4711);
        CHECK(m.manager.GetCurrentView() == view);
        // The command passes from the child to the parent, on to the manager and back to the
        // current view. One entry shows that it arrives, and that it arrives only once.
        CHECK(view->commands == std::vector<int>{4711});
    }
    SUBCASE("Cancel keeps the frame; No closes it with its view and document")
    {
        document->Modify(TRUE);
        // The handle is kept because the frame object is gone after the close, while IsWindow can
        // still be asked about the handle.
        HWND childWindow = child->GetHWND();
        {
            DialogAnswerer answer(IDCANCEL);
            // SendMessage returns only after the message is handled, so the prompt comes and is
            // answered while the answerer of this block exists.
            SendMessageA(childWindow, WM_CLOSE, 0, 0);
            CHECK(answer.Count() == 1);
        }
        CHECK(IsWindow(childWindow));
        CHECK(document->GetFirstView() == view);
        Log().clear();
        {
            BoxAnswer box(IDNO);
            DialogAnswerer answer(std::ref(box));
            SendMessageA(childWindow, WM_CLOSE, 0, 0);
            REQUIRE(box.boxes.size() == 1);
            CHECK(box.boxes[0].text == "Do you want to save changes to document unnamed1?");
        }
        Pump();
        CHECK_FALSE(IsWindow(childWindow));
        CHECK(Log() == std::vector<std::string>{"view deleted", "document deleted"});
        CHECK(m.manager.GetDocuments()->Number() == 0);
        CHECK(m.manager.GetCurrentView() == nullptr);
    }
    SUBCASE("closing the parent frame asks for a changed document; Cancel keeps the frame open")
    {
        document->Modify(TRUE);
        HWND parentWindow = parent->GetHWND();
        {
            DialogAnswerer answer(IDCANCEL);
            SendMessageA(parentWindow, WM_CLOSE, 0, 0);
            CHECK(answer.Count() == 1);
        }
        CHECK(IsWindow(parentWindow));
        CHECK(m.manager.GetDocuments()->Number() == 1);
        {
            DialogAnswerer answer(IDNO);
            // The second attempt goes through the Exit command instead of WM_CLOSE. It asks the
            // same question once, and "No" lets the document and then the frame go.
            parent->OnMenuCommand(qzID_EXIT);
            CHECK(answer.Count() == 1);
        }
        CHECK(m.manager.GetDocuments()->Number() == 0);
        // Closing only hides the frame at first; the window itself is still there until the idle
        // call below.
        CHECK_FALSE(IsWindowVisible(parentWindow));
        // The closed frame goes at the next idle time.
        library.app.OnIdle();
        CHECK_FALSE(IsWindow(parentWindow));
        // The frame has deleted itself by now. Null turns the delete at the end of the test into a
        // no-op instead of a second deletion.
        parent = nullptr;
    }
    SUBCASE("a frame deleted with its parent leaves its view without a frame")
    {
        delete parent;
        parent = nullptr;
        // The child frame went with its parent, but the view and the document live on. The view
        // must have dropped its pointer to the frame, and the document then finds no window.
        CHECK(view->GetFrame() == nullptr);
        CHECK(document->GetDocumentWindow() == nullptr);
        m.manager.Clear(TRUE);
    }
    // The pointer is static and outlives this test, so it is reset before the frame is deleted.
    FramedView::ParentForViews() = nullptr;
    delete parent;
    Pump();
}

namespace {

struct ChoiceBox {
    std::string caption;
    std::vector<std::string> texts;
    std::vector<std::string> entries;
};

// EnumChildWindows passes one value through, so the address of a pair carries both results: the
// box to fill in and the place for the list's handle. Child windows other than list boxes and
// labels with text are passed over.
BOOL CALLBACK NoteChoiceChild(HWND h, LPARAM data)
{
    std::pair<ChoiceBox*, HWND*>* into = (std::pair<ChoiceBox*, HWND*>*)data;
    char cls[32] = "", text[200] = "";
    GetClassNameA(h, cls, sizeof cls);
    GetWindowTextA(h, text, sizeof text);
    if (lstrcmpiA(cls, "ListBox") == 0) {
        *into->second = h;
        int n = (int)SendMessageA(h, LB_GETCOUNT, 0, 0);
        for (int i = 0; i < n; i++) {
            SendMessageA(h, LB_GETTEXT, (WPARAM)i, (LPARAM)text);
            into->first->entries.push_back(text);
        }
    } else if (lstrcmpiA(cls, "Static") == 0 && *text) {
        into->first->texts.push_back(text);
    }
    // TRUE asks for the next child window. FALSE would end the walk before the remaining labels or
    // the list were seen.
    return TRUE;
}

// Picks an entry of the single-choice box (or presses Cancel for -1) and keeps what it showed.
struct Choose {
    // The number is the entry's index in the list, counted from 0; anything negative means Cancel.
    explicit Choose(int chosen) : entry(chosen) {}
    int entry;
    std::vector<ChoiceBox> boxes;
    void operator()(HWND h)
    {
        ChoiceBox box;
        char text[200] = "";
        GetWindowTextA(h, text, sizeof text);
        box.caption = text;
        HWND list = nullptr;
        std::pair<ChoiceBox*, HWND*> into(&box, &list);
        EnumChildWindows(h, NoteChoiceChild, (LPARAM)&into);
        // What the box showed is stored before a button is pressed, because pressing it may close
        // the box.
        boxes.push_back(box);
        // Setting the selection by message sends no LBN_SELCHANGE to the box, so it has to learn
        // the choice from the list itself.
        if (list && entry >= 0)
            SendMessageA(list, LB_SETCURSEL, (WPARAM)entry, 0);
        // The button is looked up by its label, and its control id is then read from the window,
        // as Press works with ids.
        HWND button = DialogAnswerer::FindButton(h, entry >= 0 ? "OK" : "Cancel");
        if (button)
            DialogAnswerer::Press(h, GetDlgCtrlID(button));
    }
};

}  // namespace

TEST_CASE("manager: with several templates New asks for one; several views of a document type ask for one")
{
    Library library;
    Manager m;
    m.Add("Text", "txt");
    qzDocTemplate* notes = m.Add("Notes", "not");
    m.Add("Hidden", "hid", QZ_CLASSINFO(TextView), qzTEMPLATE_INVISIBLE);

    SUBCASE("the chosen template makes the new document")
    {
        // Entry 1 of "Text" and "Notes" is Notes. The hidden template was added too but is not
        // offered, so it takes up no index.
        Choose choose(1);
        {
            DialogAnswerer answer(std::ref(choose));
            m.manager.OnMenuCommand(qzID_NEW);
        }
        REQUIRE(choose.boxes.size() == 1);
        CHECK(choose.boxes[0].caption == "Templates");
        CHECK(choose.boxes[0].texts == std::vector<std::string>{"Select a document template"});
        CHECK(choose.boxes[0].entries == std::vector<std::string>{"Text", "Notes"});
        CHECK(m.Only()->GetDocumentTemplate() == notes);
        CHECK(std::string(m.Only()->GetTitle()) == "unnamed1");
    }
    SUBCASE("Cancel makes nothing")
    {
        Choose cancel(-1);
        DialogAnswerer answer(std::ref(cancel));
        m.manager.OnMenuCommand(qzID_NEW);
        CHECK(cancel.boxes.size() == 1);
        CHECK(m.manager.GetDocuments()->Number() == 0);
    }
    SUBCASE("two visible templates of one document type: the view type is asked for, even with one named")
    {
        // The manager now has two visible templates with the document type "Text" that differ in
        // their view type. The template is a local declared after m, so it is destroyed before the
        // manager.
        qzDocTemplate outline(&m.manager, "Text outline", "*.txt", "", "txt", "Text", "Outline view",
                              QZ_CLASSINFO(TextDocument), QZ_CLASSINFO(TextView));
        qzDocument* document = m.owned[0]->CreateDocument("c:\\v.txt", 0);
        REQUIRE(document);
        // "Text" is the type name that m.owned[0] and outline have in common, and with two views
        // on offer for it the manager must ask.
        document->SetDocumentName("Text");
        Choose choose(1);
        qzView* view = nullptr;
        {
            DialogAnswerer answer(std::ref(choose));
            view = m.manager.CreateView(document);
        }
        REQUIRE(choose.boxes.size() == 1);
        CHECK(choose.boxes[0].caption == "Views");
        CHECK(choose.boxes[0].texts == std::vector<std::string>{"Select a document view"});
        CHECK(choose.boxes[0].entries == std::vector<std::string>{"Text view", "Outline view"});
        REQUIRE(view);
        // The name comes from the chosen template, outline, although the document was made by the
        // other one.
        CHECK(std::string(view->GetViewName()) == "Outline view");
        {
            Choose cancel(-1);
            DialogAnswerer answer(std::ref(cancel));
            qzDocTemplate* one[] = {m.owned[0].get()};
            // The question is asked even when the array holds a single template, and Cancel gives
            // null. The one entry is not simply taken.
            CHECK(m.manager.SelectViewType(one, 1) == nullptr);
            CHECK(cancel.boxes.size() == 1);
        }
        // The second view was made through outline, which ends with this subcase, so the document
        // and its views are cleared away while both templates still exist.
        m.manager.Clear(TRUE);
    }
}

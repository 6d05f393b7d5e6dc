// Documents, views and templates: creation through class records, printable names, the save
// prompt's answers, saving through a temporary file, opening, new documents, and a document that
// deletes itself with its last view.
#include "docview_fixture.h"

#include "foundation/qzPathUtils.h"
#include "foundation/qzSysUtils.h"

#include <functional>

#include <fstream>
#include <sstream>

using namespace docviewtest;
using morvatest::DialogAnswerer;

namespace docviewtest {
// The header declares these classes for both test files, so the class records and the static flag
// are defined once, here. FramedView is used by the manager tests; defining any of this again
// there would clash when the program is linked.
QZ_IMPLEMENT_DYNAMIC_CLASS(TextDocument, qzDocument)
QZ_IMPLEMENT_DYNAMIC_CLASS(TextView, qzView)
QZ_IMPLEMENT_DYNAMIC_CLASS(FramedView, TextView)
bool TextView::refuseCreate = false;
}  // namespace docviewtest

namespace {

// The order of the members matters: text is constructed with the manager's address, so the manager
// has to come first, and text is destroyed before it. The destructor's body runs ahead of both,
// while the documents can still be reached through the manager.
struct Templates {
    qzDocManager manager;
    qzDocTemplate text{&manager, "Text", "*.txt", "", "txt", "TextDocument", "TextView",
                       QZ_CLASSINFO(TextDocument), QZ_CLASSINFO(TextView)};
    // The log is one static vector for the whole program. Without this, entries of an earlier test
    // would stand in front of those a test compares with an exact list.
    Templates() { Log().clear(); }
    // Only the modified flags are cleared. No document is deleted in the loop, so the list stays
    // unchanged while it is walked.
    ~Templates()
    {
        // No prompt at the end of a test.
        for (qzNode* node = manager.GetDocuments()->First(); node; node = node->Next())
            ((qzDocument*)node->Data())->Modify(FALSE);
    }
};

std::string Read(const std::string& path) { return morvatest::ReadFile(path); }

}  // namespace

// doctest runs the body again from the top for each subcase, so every one of them starts with a
// fresh library, manager and document. The path is only recorded with these flags: nothing here
// reads or writes the file.
TEST_CASE("documents: a template makes the document with its view, a processor and the manager's entry")
{
    Library library;
    Templates t;
    qzDocument* document = t.text.CreateDocument("c:\\notes\\plan.txt", 0);
    // REQUIRE ends the test on a null pointer, where CHECK would go on and dereference it in the
    // next lines.
    REQUIRE(document);
    CHECK(document->IsKindOf(QZ_CLASSINFO(TextDocument)));
    CHECK(std::string(document->GetFilename()) == "c:\\notes\\plan.txt");
    CHECK(document->GetDocumentTemplate() == &t.text);
    CHECK(document->GetDocumentManager() == &t.manager);
    CHECK(t.manager.GetDocuments()->Member(document));
    REQUIRE(document->GetCommandProcessor());
    CHECK(document->GetCommandProcessor()->GetMaxCommands() == 100);
    REQUIRE(document->GetViews()->Number() == 1);
    qzView* view = document->GetFirstView();
    CHECK(view->IsKindOf(QZ_CLASSINFO(TextView)));
    CHECK(view->GetDocument() == document);

    char name[64];
    // The three sources are tried by taking them away. First there is no title, so the path gives
    // "plan.txt"; then the title "Plan" wins over the path; with both set to null only "unnamed"
    // is left.
    SUBCASE("printable names: the title, else the file's name, else \"unnamed\"")
    {
        document->GetPrintableName(name, sizeof name);
        CHECK(std::string(name) == "plan.txt");
        document->SetTitle("Plan");
        document->GetPrintableName(name, sizeof name);
        CHECK(std::string(name) == "Plan");
        document->SetTitle(nullptr);
        document->SetFilename(nullptr);
        document->GetPrintableName(name, sizeof name);
        CHECK(std::string(name) == "unnamed");
        // A name longer than the buffer is cut, terminated.
        document->SetTitle("a very long title indeed");
        // Seven bytes hold six characters and the terminator, so "a very long title indeed" comes
        // back as "a very".
        char small[7];
        document->GetPrintableName(small, sizeof small);
        CHECK(std::string(small) == "a very");
    }
    SUBCASE("the same pointer again changes nothing; null clears")
    {
        // The argument is the document's own string. A setter that freed the old name before
        // copying the new one would read freed memory, so the name must come through this call
        // intact.
        document->SetFilename(document->GetFilename());
        CHECK(std::string(document->GetFilename()) == "c:\\notes\\plan.txt");
        document->SetDocumentName(nullptr);
        CHECK(document->GetDocumentName() == nullptr);
    }
    SUBCASE("update reaches every view; the document's window is its first view's frame or the top window")
    {
        Log().clear();
        document->UpdateAllViews();
        // One view is attached, so one "update" is expected. The view has no frame and the library
        // runs without a top window, which leaves the document's window null.
        CHECK(Log() == std::vector<std::string>{"update"});
        CHECK(document->GetDocumentWindow() == nullptr);
        CHECK(view->Close(FALSE));
    }
    SUBCASE("deleting the document leaves the manager; the view no longer reaches it")
    {
        // Deleting the document directly does not delete its view; it only cuts the link. The view
        // therefore belongs to the test from here on and is deleted below, and the document
        // pointer must not be used again.
        delete document;
        CHECK(t.manager.GetDocuments()->Number() == 0);
        CHECK(view->GetDocument() == nullptr);
        delete view;
    }
}

TEST_CASE("documents: a view that refuses to be made is deleted and the document with it")
{
    Library library;
    Templates t;
    // The template makes the view itself, so the test has no object on which to set a refusal; the
    // static flag reaches TextView::OnCreate instead. It is put back right after the call, before
    // any check, so that later views are made as usual.
    TextView::refuseCreate = true;
    qzDocument* document = t.text.CreateDocument("c:\\x.txt", 0);
    TextView::refuseCreate = false;
    CHECK(document == nullptr);
    CHECK(t.manager.GetDocuments()->Number() == 0);
    // The order is part of the check: the refused view goes first, then the document that was made
    // for it.
    CHECK(Log() == std::vector<std::string>{"view deleted", "document deleted"});
    // Classes that make no document or view, or something else.
    qzDocTemplate none(&t.manager, "None", "*.n", "", "n", "N", "N", nullptr, nullptr);
    CHECK(none.CreateDocument("c:\\a.n") == nullptr);
    // The record given for the document describes a view. CreateDocument has to notice that the
    // object made is no qzDocument and return null, rather than use it through a wrong cast.
    qzDocTemplate wrong(&t.manager, "Wrong", "*.w", "", "w", "W", "W", QZ_CLASSINFO(TextView), nullptr);
    CHECK(wrong.CreateDocument("c:\\a.w") == nullptr);
    // Constructing a template enters it in the manager, so there are three: the one in Templates
    // and the two above. Both locals are declared after t and so are destroyed before its manager.
    CHECK(t.manager.GetTemplates()->Number() == 3);
}

TEST_CASE("documents: the save prompt's three answers")
{
    Library library;
    Templates t;
    std::string dir = morvatest::ScratchDir("docview_prompt");
    std::string file = dir + "\\kept.txt";
    TextDocument* document = (TextDocument*)t.text.CreateDocument(file.c_str(), 0);
    REQUIRE(document);
    // Setting the text does not mark the document as changed; Modify(TRUE) does, and the prompt
    // depends on that flag.
    document->text = "changed";
    document->Modify(TRUE);

    SUBCASE("Yes saves the document")
    {
        BoxAnswer box(IDYES);
        // The answerer gets a reference, so what is recorded about the box lands in this object,
        // where the checks below read it. A plain copy would leave box.boxes empty here.
        DialogAnswerer answer(std::ref(box));
        CHECK(document->OnSaveModified());
        REQUIRE(box.boxes.size() == 1);
        CHECK(box.boxes[0].caption == "Morva Test");
        CHECK(box.boxes[0].text == "Do you want to save changes to document kept.txt?");
        CHECK(box.boxes[0].buttons == std::vector<std::string>{"Yes", "No", "Cancel"});
        CHECK_FALSE(document->IsModified());
        CHECK(Read(file) == "changed");
    }
    SUBCASE("No forgets the changes, so no prompt comes again")
    {
        DialogAnswerer answer(IDNO);
        CHECK(document->OnSaveModified());
        CHECK_FALSE(document->IsModified());
        CHECK_FALSE(qzFileExists(file.c_str()));
        CHECK(document->Close());
        // OnSaveModified showed the one prompt. "No" cleared the modified flag, so the Close after
        // it had nothing to ask and the count stays at one.
        CHECK(answer.Count() == 1);
    }
    SUBCASE("Cancel keeps the document modified and refuses")
    {
        DialogAnswerer answer(IDCANCEL);
        CHECK_FALSE(document->OnSaveModified());
        CHECK_FALSE(document->Close());
        CHECK(document->IsModified());
        // Cancel leaves the flag set, so OnSaveModified and Close each ask: two calls, two
        // prompts.
        CHECK(answer.Count() == 2);
        CHECK(document->GetFilename() != nullptr);
    }
    SUBCASE("without an application name the caption is \"Warning\"")
    {
        // Both names the application could supply are taken away, which leaves the fixed caption.
        // Cancel is pressed so that the case writes no file.
        library.app.SetAppName(nullptr);
        library.app.SetClassName(nullptr);
        DialogAnswerer answer(IDCANCEL);
        CHECK_FALSE(document->OnSaveModified());
        REQUIRE(answer.Count() == 1);
        CHECK(answer.Seen()[0].caption == "Warning");
    }
}

TEST_CASE("documents: saving goes through a temporary file that replaces the file only when complete")
{
    Library library;
    Templates t;
    std::string dir = morvatest::ScratchDir("docview_save");
    std::string file = dir + "\\doc.txt";
    REQUIRE(morvatest::WriteFile(file, "the old contents"));
    TextDocument* document = (TextDocument*)t.text.CreateDocument(file.c_str(), 0);
    REQUIRE(document);

    SUBCASE("an unmodified document is not written")
    {
        // Modify is left out on purpose here. Save goes by the flag and not by the contents, so it
        // reports success and the file keeps its old text.
        document->text = "new";
        CHECK(document->Save());
        CHECK(Read(file) == "the old contents");
    }
    SUBCASE("a good save replaces the file and clears the modified flag")
    {
        document->text = "the new contents";
        document->Modify(TRUE);
        CHECK(document->Save());
        CHECK(Read(file) == "the new contents");
        CHECK_FALSE(document->IsModified());
        // The pattern covers the names of the temporary files, and null means that nothing
        // matched. After a good save no such file may be left beside the document.
        CHECK(qzFindFirstFile((dir + "\\*.~*").c_str()) == nullptr);
    }
    SUBCASE("a save that fails half-way keeps the old file and reports")
    {
        // TextDocument::SaveObject writes the text and then sets badbit because it finds
        // "failSave" in it. The stream thus fails after data has gone out, which is the case the
        // temporary file is there for: the old contents must survive, and the document must stay
        // modified so that it can be saved again.
        document->text = "half written failSave";
        document->Modify(TRUE);
        BoxAnswer box(IDOK);
        DialogAnswerer answer(std::ref(box));
        CHECK_FALSE(document->Save());
        REQUIRE(box.boxes.size() == 1);
        CHECK(box.boxes[0].text == "Sorry, could not save this file.");
        CHECK(box.boxes[0].caption == "Morva Test");
        CHECK(box.boxes[0].buttons == std::vector<std::string>{"OK"});
        CHECK(Read(file) == "the old contents");
        CHECK(document->IsModified());
        CHECK(qzFindFirstFile((dir + "\\*.~*").c_str()) == nullptr);
    }
    SUBCASE("a file in a folder that does not exist cannot be opened for saving")
    {
        BoxAnswer box(IDOK);
        DialogAnswerer answer(std::ref(box));
        // Here the failure comes before any writing, and so the message speaks of opening the
        // file, unlike the one for a stream that breaks during the save. The document keeps its
        // own file name although another path was passed in.
        CHECK_FALSE(document->OnSaveDocument((dir + "\\missing\\doc.txt").c_str()));
        REQUIRE(box.boxes.size() == 1);
        CHECK(box.boxes[0].text == "Sorry, could not open this file for saving.");
        CHECK(std::string(document->GetFilename()) == file);
        CHECK_FALSE(document->OnSaveDocument(nullptr));
    }
    SUBCASE("save as: the chosen path becomes the file name and title and enters the history")
    {
        qzMenu* menu = new qzMenu;
        t.manager.FileHistoryUseMenu(menu);
        document->text = "saved as";
        document->Modify(TRUE);
        // Without a file name Save cannot know where to write and has to ask, so it takes the same
        // way as SaveAs.
        document->SetFilename(nullptr);
        FileAnswer chooser{dir + "\\other.txt"};
        {
            // The block ends this answerer before the nested subcases set up their own, so two
            // never compete for one dialog.
            DialogAnswerer answer(std::ref(chooser));
            CHECK(document->Save());
        }
        REQUIRE(chooser.files.size() == 1);
        CHECK(chooser.files[0].caption == "Save as");
        CHECK(Read(dir + "\\other.txt") == "saved as");
        CHECK(std::string(document->GetFilename()) == dir + "\\other.txt");
        // The title is the name part of the chosen path, while the file name above keeps the
        // folder.
        CHECK(std::string(document->GetTitle()) == "other.txt");
        REQUIRE(t.manager.GetNoHistoryFiles() == 1);
        CHECK(std::string(t.manager.GetHistoryFile(0)) == dir + "\\other.txt");

        SUBCASE("a failed save as leaves the names and the history as they were")
        {
            document->text = "failSave";
            document->Modify(TRUE);
            // IDOK is for the error message, which is no file selector and so goes to the inner
            // BoxAnswer. That is why the single box is counted in again.others and not in
            // again.files.
            FileAnswer again{dir + "\\third.txt", IDOK};
            {
                DialogAnswerer answer(std::ref(again));
                CHECK_FALSE(document->SaveAs());
            }
            CHECK(again.others.boxes.size() == 1);
            CHECK(std::string(document->GetFilename()) == dir + "\\other.txt");
            CHECK(std::string(document->GetTitle()) == "other.txt");
            CHECK(t.manager.GetNoHistoryFiles() == 1);
            // The target did not exist before, and a failed save must not leave a half-written one
            // behind.
            CHECK_FALSE(qzFileExists((dir + "\\third.txt").c_str()));
        }
        SUBCASE("a cancelled save as changes nothing")
        {
            // An empty name makes FileAnswer press Cancel in the selector.
            FileAnswer cancel{""};
            DialogAnswerer answer(std::ref(cancel));
            CHECK_FALSE(document->SaveAs());
            CHECK(std::string(document->GetTitle()) == "other.txt");
        }
        SUBCASE("save as onto another existing file asks before replacing it")
        {
            REQUIRE(morvatest::WriteFile(dir + "\\taken.txt", "someone else's"));
            document->text = "replaced";
            document->Modify(TRUE);
            // The question about replacing the file is a message box, so the inner BoxAnswer meets
            // it and presses Yes. Exactly one is expected: asking twice would fail the check
            // below.
            FileAnswer onto{dir + "\\taken.txt", IDYES};
            {
                DialogAnswerer answer(std::ref(onto));
                CHECK(document->SaveAs());
            }
            REQUIRE(onto.others.boxes.size() == 1);
            CHECK(Read(dir + "\\taken.txt") == "replaced");
        }
        // The history lets go of the menu before it is deleted, so the manager, which lives until
        // the end of the test, holds no pointer to a freed menu.
        t.manager.FileHistoryUseMenu(nullptr);
        delete menu;
    }
}

TEST_CASE("documents: opening reads the file; a file that cannot be read is reported")
{
    Library library;
    Templates t;
    std::string dir = morvatest::ScratchDir("docview_open");
    REQUIRE(morvatest::WriteFile(dir + "\\in.txt", "from the file"));
    REQUIRE(morvatest::WriteFile(dir + "\\bad.txt", "failLoad"));
    TextDocument* document = (TextDocument*)t.text.CreateDocument("", 0);
    REQUIRE(document);
    Log().clear();

    SUBCASE("a good file: contents, file name, not modified, views updated")
    {
        document->Modify(TRUE);
        // The flag ends up cleared, so OnOpenDocument has no changes to ask about. No answerer is
        // set up here, and a prompt would have nobody to close it.
        document->Modify(FALSE);
        CHECK(document->OnOpenDocument((dir + "\\in.txt").c_str()));
        CHECK(document->text == "from the file");
        CHECK(std::string(document->GetFilename()) == dir + "\\in.txt");
        CHECK(Log() == std::vector<std::string>{"update"});
    }
    SUBCASE("a missing or unreadable file")
    {
        // The two fail at different points, the first because there is no file, the second because
        // LoadObject sets failbit after reading "failLoad". Both must give the same message and no
        // update to the views.
        for (const char* name : {"\\missing.txt", "\\bad.txt"}) {
            CAPTURE(name);
            BoxAnswer box(IDOK);
            DialogAnswerer answer(std::ref(box));
            CHECK_FALSE(document->OnOpenDocument((dir + name).c_str()));
            REQUIRE(box.boxes.size() == 1);
            CHECK(box.boxes[0].text == "Sorry, could not open this file.");
            CHECK(Log().empty());
        }
    }
    SUBCASE("a refused save prompt keeps the document as it is")
    {
        document->text = "mine";
        document->Modify(TRUE);
        DialogAnswerer answer(IDCANCEL);
        // The prompt comes before the file is read. If it came later, the text would already be
        // "from the file" when Cancel is pressed.
        CHECK_FALSE(document->OnOpenDocument((dir + "\\in.txt").c_str()));
        CHECK(document->text == "mine");
    }
    SUBCASE("a new document clears the contents and takes the next default name")
    {
        document->text = "old";
        CHECK(document->OnNewDocument());
        CHECK(document->text.empty());
        CHECK(document->GetFilename() == nullptr);
        // The number comes from the manager and moves on with each new document, even when the
        // same object is started afresh, hence "unnamed1" and then "unnamed2".
        CHECK(std::string(document->GetTitle()) == "unnamed1");
        CHECK(document->OnNewDocument());
        CHECK(std::string(document->GetTitle()) == "unnamed2");
        // A new document has no file name, so TextDocument::Revert returns FALSE before it touches
        // the contents.
        CHECK_FALSE(document->Revert());
    }
}

TEST_CASE("documents: the last view's going deletes the document unless the prompt is cancelled")
{
    Library library;
    Templates t;
    TextDocument* document = (TextDocument*)t.text.CreateDocument("c:\\two.txt", 0);
    REQUIRE(document);
    // Both views are fetched before anything is deleted, as the document may be gone by the time
    // the second is needed.
    qzView* first = document->GetFirstView();
    qzView* second = t.text.CreateView(document);
    REQUIRE(second);
    CHECK(document->GetViews()->Number() == 2);
    document->Modify(TRUE);
    Log().clear();

    SUBCASE("Cancel keeps the document alive with no views")
    {
        DialogAnswerer answer(IDCANCEL);
        delete first;
        // One view is still attached after the first deletion, so nothing is asked yet. Only
        // deleting the second one raises the question about the changes.
        CHECK(answer.Count() == 0);
        delete second;
        CHECK(answer.Count() == 1);
        CHECK(Log() == std::vector<std::string>{"view deleted", "view deleted"});
        CHECK(t.manager.GetDocuments()->Member(document));
        CHECK(document->GetViews()->Number() == 0);
        document->Modify(FALSE);
    }
    SUBCASE("No lets it go")
    {
        DialogAnswerer answer(IDNO);
        delete first;
        delete second;
        // After the last view the document pointer is dangling, so the result is read from the log
        // and the manager alone.
        CHECK(Log() == std::vector<std::string>{"view deleted", "view deleted", "document deleted"});
        CHECK(t.manager.GetDocuments()->Number() == 0);
    }
    SUBCASE("deleting every view asks once and ends with the document gone")
    {
        DialogAnswerer answer(IDNO);
        // The call deletes the very object it is made on and still returns TRUE. The question is
        // asked once for the document, not once for each of its two views.
        CHECK(document->DeleteAllViews());
        CHECK(answer.Count() == 1);
        CHECK(Log() == std::vector<std::string>{"view deleted", "view deleted", "document deleted"});
        CHECK(t.manager.GetDocuments()->Number() == 0);
    }
    SUBCASE("a refusal stops deleting views")
    {
        DialogAnswerer answer(IDCANCEL);
        CHECK_FALSE(document->DeleteAllViews());
        // Both views are still there, which shows that the question comes before the first
        // deletion.
        CHECK(document->GetViews()->Number() == 2);
        document->Modify(FALSE);
    }
}

TEST_CASE("documents: a view's frame title, the printout and file transfers")
{
    Library library;
    Templates t;
    qzFrame* sdi = new qzFrame(nullptr, "sdi", 0, 0, 200, 100);
    qzFrame* mdi = new qzFrame(nullptr, "mdi", 0, 0, 300, 200, qzDEFAULT_FRAME | qzMDI_PARENT);
    // The child has mdi as its parent and goes with it, so only sdi and mdi are deleted below.
    qzFrame* child = new qzFrame(mdi, "child", 0, 0, 100, 80, qzDEFAULT_FRAME | qzMDI_CHILD);
    qzDocument* document = t.text.CreateDocument("c:\\dir\\name.txt", 0);
    REQUIRE(document);
    qzView* view = document->GetFirstView();
    // Without a frame there is no title to set, and the call says so with FALSE.
    CHECK_FALSE(view->OnChangeFilename());
    view->SetFrame(sdi);
    CHECK(view->OnChangeFilename());
    CHECK(TitleOf(sdi) == "Morva Test - name.txt");
    CHECK(document->GetDocumentWindow() == sdi);
    view->SetFrame(child);
    view->OnChangeFilename();
    // An MDI child shows the document's name alone. The ordinary frame above puts the
    // application's name in front, and drops it once that name is null, as the next step shows.
    CHECK(TitleOf(child) == "name.txt");
    view->SetFrame(sdi);
    library.app.SetAppName(nullptr);
    library.app.SetClassName(nullptr);
    view->OnChangeFilename();
    CHECK(TitleOf(sdi) == "name.txt");
    // The view outlives the frame, so it is detached first and keeps no pointer to a deleted
    // window.
    view->SetFrame(nullptr);
    delete sdi;
    delete mdi;

    std::string dir = morvatest::ScratchDir("docview_transfer");
    // The length is given because of the zero byte inside: without it the string would end after
    // "binary", at 12 of its 18 characters. The mix of "\r\n" and a bare "\n" would show any
    // translation of line ends in either direction.
    std::string bytes("line\r\nbinary\0zero\n", 18);
    std::istringstream in(bytes);
    CHECK(qzTransferStreamToFile(in, (dir + "\\copy.bin").c_str()));
    CHECK(Read(dir + "\\copy.bin") == bytes);
    std::ostringstream out;
    CHECK(qzTransferFileToStream((dir + "\\copy.bin").c_str(), out));
    CHECK(out.str() == bytes);
    CHECK_FALSE(qzTransferFileToStream((dir + "\\none.bin").c_str(), out));
    // A fresh stream is needed, since the first one has been read to its end. The failure must
    // come from the missing folder and not from empty input.
    std::istringstream again(bytes);
    CHECK_FALSE(qzTransferStreamToFile(again, (dir + "\\no\\such\\dir.bin").c_str()));

    qzObject* info = QZ_CLASSINFO(qzPrintInfo)->CreateObject();
    REQUIRE(info);
    CHECK(((qzPrintInfo*)info)->pageNumber == 1);
    delete info;
}

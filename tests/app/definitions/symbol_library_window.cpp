// The window of a symbol library: its tools and what clicking them chooses, the pictures, the
// status line, loading symbols from metafiles (also dropped on it) and bitmaps, editing and
// deleting symbols, the built-in library's window that changes nothing, and its geometry.
// The shell header first: the script engine's macros clash with its names.
#include <shlobj.h>

#include "librarian_fixture.h"

#include "app/definitions/SymbolLibraryWindow.h"
#include "graphics/qzBitmap.h"
#include "shapes/ArrowHead.h"
#include "shapes/metafile_bytes.h"

#include <algorithm>
#include <cstring>

using namespace symboltest;

namespace {

// What the editors were asked to open: "arc NAME" / "node NAME".
std::vector<std::string> opened;

// Each test scripts its answers first (buttons, texts, arcChecks), drives the real windows, then
// compares what was recorded in seen, told and opened. The helpers take a library and fetch its
// window anew, so a test need not hold a frame pointer across a close.
struct WindowRun : LibrarianRun {
    std::string dir = morvatest::ScratchDir("definitions_library_window");
    WindowRun()
    {
        // The list lives outside the fixture and outlasts a test case, so entries from the case
        // before would otherwise show up in this one. Open comes last, when the recording
        // functions already stand in for the editors.
        opened.clear();
        InstallSymbolLibraryWindow();
        SymbolEditorLinks.openArcSymbolEditor = [](vkSymbol* s) { opened.push_back(std::string("arc ") + s->GetName()); };
        SymbolEditorLinks.openSymbolEditor = [](vkSymbol* s) { opened.push_back(std::string("node ") + s->GetName()); };
        Open();
    }
    ~WindowRun()
    {
        // Closing may ask whether to save a changed library, so ten No answers are queued before
        // it starts. The windows are then really deleted by DeletePendingObjects, and only after
        // that are the window links put back to their defaults.
        buttons.assign(10, IDNO);
        CloseSymbolLibrarianWindow();
        qzTheApp->DeletePendingObjects();
        LibraryWindowLinks = vkLibraryWindowLinks();
    }

    // Opens the window if need be and otherwise raises the one already there, so the helpers below
    // can call it freely. It also means that asking for the bar or the status text of a closed
    // library opens its window again.
    vkSymbolLibraryFrame* Window(vkSymbolLibrary* library)
    {
        library->ShowWindow(TRUE);
        REQUIRE(library->GetWindow() != nullptr);
        return (vkSymbolLibraryFrame*)library->GetWindow();
    }
    vkSymbolCanvas* Bar(vkSymbolLibrary* library) { return Window(library)->toolBar; }
    // A real click on the tool, as the user makes it.
    void Click(vkSymbolLibrary* library, int index, UINT down = WM_LBUTTONDOWN, UINT up = WM_LBUTTONUP)
    {
        // SendMessage returns once the message has been handled, so move, press and release arrive
        // in that order at the middle of the tool: one at x 10 and 34 wide is hit at 27. The
        // release carries no button flag because the button is up by then. Pump handles whatever
        // the click posted.
        vkSymbolCanvas* bar = Bar(library);
        qzToolBarTool* tool = bar->FindTool(index);
        REQUIRE(tool != nullptr);
        LPARAM at = MAKELPARAM(int(tool->x + tool->width / 2), int(tool->y + tool->height / 2));
        SendMessageA(bar->GetHWND(), WM_MOUSEMOVE, 0, at);
        SendMessageA(bar->GetHWND(), down, down == WM_LBUTTONDOWN ? MK_LBUTTON : MK_RBUTTON, at);
        SendMessageA(bar->GetHWND(), up, 0, at);
        morvatest::Pump();
    }
    std::vector<int> ToolsOn(vkSymbolLibrary* library)
    {
        // Gathers the tools that are on in the order of the bar. Comparing the whole list with a
        // single index therefore also proves that no other tool stayed on.
        std::vector<int> on;
        vkSymbolCanvas* bar = Bar(library);
        for (qzNode* node = bar->GetTools()->First(); node; node = node->Next()) {
            qzToolBarTool* tool = (qzToolBarTool*)node->Data();
            if (tool->toggleState)
                on.push_back((int)tool->index);
        }
        return on;
    }
    std::string Status(vkSymbolLibrary* library)
    {
        // A status line without text may give null, which a std::string must not be built from.
        const char* text = Window(library)->GetStatusWindow(0)->GetText();
        return text ? text : "";
    }
    // Posts the drop of the files on the tool bar and lets it arrive.
    void Drop(vkSymbolLibrary* library, const std::vector<std::string>& files)
    {
        // The names follow one another, each ended by a zero byte, with one more zero to end the
        // list: "a.wmf" and "b.wmf" take 6 + 6 + 1 = 13 bytes. The length must come from size(),
        // since c_str() functions would stop at the first zero.
        std::string names;
        for (const std::string& f : files)
            names += f + '\0';
        names += '\0';
        // GHND clears the block, so fWide stays 0 and the names are read as ANSI; pFiles is the
        // distance from the start of the structure to the names. The memory is not freed here
        // because the window that receives WM_DROPFILES ends the drop with DragFinish.
        HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + names.size());
        DROPFILES* drop = (DROPFILES*)GlobalLock(memory);
        drop->pFiles = sizeof(DROPFILES);
        memcpy((char*)drop + sizeof(DROPFILES), names.data(), names.size());
        GlobalUnlock(memory);
        PostMessageA(Bar(library)->GetHWND(), WM_DROPFILES, (WPARAM)memory, 0);
        morvatest::Pump(30);
    }
    // A placeable metafile the platform recorded: a framed ellipse in a 200 x 100 box.
    std::string Metafile(const char* name, std::string folder = "")
    {
        if (folder.empty())
            folder = dir;
        // The callback draws into a recording device context, which yields plain metafile records
        // without a bounding box. The placeable header supplies that box and has to stand before
        // the records in the file.
        shapetest::Bytes recorded = shapetest::RecordPlatformMetaFile([](HDC dc) {
            Rectangle(dc, 0, 0, 200, 100);
            Ellipse(dc, 20, 10, 180, 90);
        });
        REQUIRE(!recorded.empty());
        shapetest::Bytes file = shapetest::PlaceableHeader(0, 0, 200, 100, 96);
        file.insert(file.end(), recorded.begin(), recorded.end());
        std::string path = folder + "\\" + name;
        REQUIRE(shapetest::WriteBytes(path, file));
        return path;
    }
    // Names come in list order, which is the order in which the symbols were added, so comparisons
    // check the position of a new symbol as well as its presence.
    std::vector<std::string> Names(vkSymbolLibrary* library)
    {
        std::vector<std::string> names;
        for (qzNode* node = library->GetSymbols().First(); node; node = node->Next())
            names.push_back(((vkSymbol*)node->Data())->GetName());
        return names;
    }
    // GetMenuState answers with all bits set for an id the menu does not have, so a missing item
    // also counts as grey here.
    static Bool MenuGrey(qzFrame* frame, int id)
    {
        return (GetMenuState(GetMenu(frame->GetHWND()), id, MF_BYCOMMAND) & MF_GRAYED) != 0;
    }
};

}  // namespace

TEST_CASE_FIXTURE(WindowRun, "the Standard window: fifteen tools, no editing, drops and right clicks ignored")
{
    vkSymbolLibraryFrame* frame = Window(Standard());
    CHECK(std::string(frame->GetTitle()) == "Standard");
    CHECK(Bar(Standard())->GetTools()->Number() == 15);
    for (int id : {vkLIBRARY_EDIT_SYMBOL, vkLIBRARY_DELETE_SYMBOL, vkLIBRARY_LOAD_METAFILE, vkLIBRARY_LOAD_BITMAP}) {
        CAPTURE(id);
        CHECK(MenuGrey(frame, id));
    }
    CHECK_FALSE(MenuGrey(frame, vkLIBRARY_EXIT));

    // No name is queued for this drop: had the window taken the file, its question would appear in
    // seen. OnMenuCommand is called directly, past the grey menu item, so the command itself must
    // refuse and do so without a message.
    Drop(Standard(), {Metafile("standard.wmf")});
    Click(Standard(), 12, WM_RBUTTONDOWN, WM_RBUTTONUP);
    frame->OnMenuCommand(vkLIBRARY_DELETE_SYMBOL);
    CHECK(seen.empty());
    CHECK(opened.empty());
    CHECK(Standard()->GetSymbols().Number() == 15);
    CHECK(Standard()->modified == 0);

    // Showing it again raises the same window.
    Standard()->ShowWindow(TRUE);
    CHECK(Standard()->GetWindow() == frame);
}

TEST_CASE_FIXTURE(WindowRun, "a library window shows the library icon")
{
    // LoadIcon hands out a shared handle, the same one for repeated loads of one resource, so the
    // handles can be compared directly. A shared icon must not be destroyed by the caller.
    HICON own = LoadIconA(GetModuleHandleA(nullptr), "lib_icn");
    REQUIRE(own != nullptr);
    CHECK((HICON)SendMessageA(Window(Standard())->GetHWND(), WM_QUERYDRAGICON, 0, 0) == own);
}

TEST_CASE_FIXTURE(WindowRun, "one tool on at a time, and the librarian chooses its symbol")
{
    vkSymbolLibrary* standard = Standard();
    // The second click has to switch tool 2 off by itself, as nothing releases it in between.
    Click(standard, 2);
    Click(standard, 5);
    CHECK(ToolsOn(standard) == std::vector<int>{5});
    REQUIRE(Librarian()->GetSelectedSymbol() != nullptr);
    CHECK(std::string(Librarian()->GetSelectedSymbol()->GetName()) == "Diamond");
    CHECK(Bar(standard)->selectedTool == 5);
    // The list keeps growing during the run, so only its last two entries are compared. The editor
    // that can use the symbol is told 1 first, then the other is told 0; for the line symbol below
    // the two change places.
    CHECK(std::vector<std::string>(told.end() - 2, told.end()) ==
          std::vector<std::string>{"node editor 1", "arc editor 0"});

    // Clicking the tool that is on switches it off and clears the librarian's choice too. An index
    // of -1 stands for no tool, since 0 is a real one.
    Click(standard, 5);
    CHECK(ToolsOn(standard).empty());
    CHECK(Librarian()->GetSelectedSymbol() == nullptr);
    CHECK(Bar(standard)->selectedTool == -1);
    CHECK(told.back() == "arc editor 0");

    // A line symbol turns the arc editor's cursor; choosing from elsewhere moves the tool.
    Click(standard, 13);
    CHECK(std::vector<std::string>(told.end() - 2, told.end()) ==
          std::vector<std::string>{"arc editor 1", "node editor 0"});
    // Here the choice starts at the librarian instead of the bar, so the bar must follow: tool 13
    // goes off and tool 4 comes on without a click.
    Librarian()->SelectSymbol(standard->FindSymbol("Circle"));
    CHECK(ToolsOn(standard) == std::vector<int>{4});

    // The status line names the symbol under the pointer.
    Bar(standard)->OnMouseEnter(3);
    CHECK(Status(standard) == "Ellipse");
    Bar(standard)->OnMouseEnter(-1);
    CHECK(Status(standard) == "");
}

TEST_CASE_FIXTURE(WindowRun, "tool pictures take the library bitmap size and show the symbol")
{
    for (int size : {32, 48}) {
        CAPTURE(size);
        // The size is set before the window opens, so that the pictures are made with it. Each
        // pass uses a library name of its own and so starts with a fresh bar.
        Preferences.libraryBitmapSize = size;
        vkSymbolLibrary* library = UserLibrary(size == 32 ? "Small" : "Large");
        vkSymbolCanvas* bar = Bar(library);
        qzToolBarTool* tool = bar->FindTool(0);
        REQUIRE(tool != nullptr);
        // The tool bar draws a one-pixel frame round each picture.
        CHECK(tool->GetWidth() == size + 2);
        CHECK(tool->GetHeight() == size + 2);
        vkSymbol* box = library->FindSymbol("Box");
        REQUIRE(box->GetBitmap() != nullptr);
        CHECK(box->GetBitmap()->GetWidth() == size);
        CHECK(box->GetToolIndex() == 0);
        // The picture holds the black outline on white.
        qzMemoryDC dc;
        // The bitmap is selected into a memory context to read its pixels and must be taken out
        // again afterwards, because Windows does not delete a bitmap that is still selected and
        // closing the window below discards the picture.
        dc.SelectObject(box->GetBitmap());
        HDC native = dc.AcquireHDC();
        int dark = 0;
        for (int y = 0; y < size; y++)
            for (int x = 0; x < size; x++)
                if (GetPixel(native, x, y) == RGB(0, 0, 0))
                    dark++;
        dc.ReleaseAcquiredHDC(native);
        dc.SelectObject(nullptr);
        // One straight line across the picture gives at most size black pixels, 32 in the small
        // case. More than that takes a shape with several sides, not a stray line.
        CHECK(dark > size);
        // The pictures go with the window.
        library->modified = 0;
        // With modified cleared, closing asks nothing about saving.
        library->ShowWindow(FALSE);
        CHECK(library->GetWindow() == nullptr);
        CHECK(box->bitmap == nullptr);
    }
}

TEST_CASE_FIXTURE(WindowRun, "loading metafiles: node and arc symbols, names in use, unreadable files, drops")
{
    vkSymbolLibrary* library = UserLibrary("Mine");
    Window(library);
    // Kept for libwmf's converter, which reads it after this program ends.
    std::string wmf = Metafile("symbol.wmf", morvatest::ScratchDir("definitions_symbol_wmf"));

    // Answers for the dialog of one load: the symbol's name, and whether the arc box is ticked.
    // Unticked, the metafile becomes a node shape of its own; ticked, as further down, it becomes
    // the arrowhead at the end of a line.
    texts = {"Drawn"};
    arcChecks = {false};
    CHECK(library->LoadSymbolFromMetafile(wmf.c_str()));
    vkSymbol* drawn = library->FindSymbol("Drawn");
    REQUIRE(drawn != nullptr);
    REQUIRE(drawn->GetShape()->IsKindOf(QZ_CLASSINFO(DrawnObject)));
    CHECK(((DrawnObject*)drawn->GetShape())->GetMetaFile().IsRotateable());
    CHECK(RecordOf(drawn->GetShape())->kind == vkIMAGE_NODE);
    CHECK(drawn->GetShape()->GetRegionName(0) != nullptr);
    CHECK(Bar(library)->GetTools()->Number() == 2);

    texts = {"Arrow"};
    arcChecks = {true};
    CHECK(library->LoadSymbolFromMetafile(wmf.c_str()));
    vkSymbol* arrow = library->FindSymbol("Arrow");
    REQUIRE(arrow != nullptr);
    REQUIRE(arrow->GetShape()->IsKindOf(QZ_CLASSINFO(LineObject)));
    LineObject* line = (LineObject*)arrow->GetShape();
    REQUIRE(line->GetArrows().Number() == 1);
    ArrowHead* head = (ArrowHead*)line->GetArrows().First()->Data();
    CHECK(head->GetArrowType() == ARROW_METAFILE);
    CHECK(head->GetPosition() == ARROW_POSITION_END);
    REQUIRE(head->GetMetaFile() != nullptr);
    // The arrowhead's size is the width of its metafile, and that width is 15 although the file's
    // box is 200 wide, so the drawing has been scaled down on the way in.
    CHECK(head->GetSize() == doctest::Approx(head->GetMetaFile()->GetWidth()));
    CHECK(head->GetSize() == doctest::Approx(15.0));
    CHECK(std::string(head->GetName()) == "Arrow");
    CHECK(RecordOf(line)->kind == vkIMAGE_ARC);

    struct Refusal {
        const char* file;
        const char* name;
        const char* message;
    };
    std::string junk = dir + "\\junk.wmf";
    REQUIRE(shapetest::WriteBytes(junk, shapetest::Bytes(40, 0x5A)));
    // This file is sound, so in the first row only the name "Box", already in the library, can
    // cause the refusal. The file of the third row is not written at all.
    Metafile("one.wmf");
    const Refusal refusals[] = {
        {"one.wmf", "Box", "Warning: Sorry, this name is already in use."},
        {"junk.wmf", "Junk", "Warning: Could not load metafile into symbol."},
        {"missing.wmf", "Missing", "Warning: Could not load metafile into symbol."},
    };
    // Three refusals, each as node and as arc, make six loads. The messages and the modified flag
    // are reset in each pass, so a load that fails must leave names, order and flag as they were.
    for (bool arc : {false, true})
        for (const Refusal& r : refusals) {
            CAPTURE(r.name);
            CAPTURE(arc);
            seen.clear();
            texts = {r.name};
            arcChecks = {arc};
            library->modified = 0;
            CHECK_FALSE(library->LoadSymbolFromMetafile((dir + "\\" + r.file).c_str()));
            CHECK(seen.back() == r.message);
            CHECK(Names(library) == std::vector<std::string>{"Box", "Drawn", "Arrow"});
            CHECK(library->modified == 0);
        }
    // Cancel and an empty name add nothing, without a word.
    seen.clear();
    texts = {""};
    CHECK_FALSE(library->LoadSymbolFromMetafile(wmf.c_str()));
    // The single entry is the question for the name itself; no warning follows it.
    CHECK(seen.size() == 1);

    // Two dropped files ask for two names in turn.
    seen.clear();
    texts = {"One", "Two"};
    Drop(library, {Metafile("one.wmf"), Metafile("two.wmf")});
    CHECK(seen == std::vector<std::string>{"input: Symbol name: Name of new symbol",
                                           "input: Symbol name: Name of new symbol"});
    CHECK(Names(library) == std::vector<std::string>{"Box", "Drawn", "Arrow", "One", "Two"});
    // Five symbols, five tools: the open bar is updated by each successful load, while the refused
    // ones added nothing to it.
    CHECK(Bar(library)->GetTools()->Number() == 5);
}

TEST_CASE_FIXTURE(WindowRun, "a bitmap symbol keeps its file name through saving and loading the library")
{
    vkSymbolLibrary* library = UserLibrary("Pictures");
    Window(library);
    std::string path = dir + "\\picture.bmp";
    {
        qzBitmap bitmap(8, 6);
        REQUIRE(qzSaveBitmap(path.c_str(), &bitmap));
    }
    // Two loads of the same file use these names in turn. The second is refused for its name
    // alone, as the first has just shown that the file can be read.
    texts = {"Picture", "Box"};
    CHECK(library->LoadSymbolFromBitmap(path.c_str()));
    CHECK(seen.back() == "input: Symbol name: Please enter the node symbol name");
    CHECK_FALSE(library->LoadSymbolFromBitmap(path.c_str()));
    CHECK(seen.back() == "Warning: Sorry, this name is already in use.");
    std::string junk = dir + "\\junk.bmp";
    REQUIRE(shapetest::WriteBytes(junk, shapetest::Bytes(30, 0x42)));
    texts = {"Junk"};
    CHECK_FALSE(library->LoadSymbolFromBitmap(junk.c_str()));
    CHECK(seen.back() == "Warning: Could not load bitmap into symbol.");

    vkSymbol* picture = library->FindSymbol("Picture");
    REQUIRE(picture != nullptr);
    REQUIRE(picture->GetShape()->IsKindOf(QZ_CLASSINFO(BitmapObject)));
    BitmapObject* shape = (BitmapObject*)picture->GetShape();
    CHECK(std::string(shape->GetFilename()) == path);
    // The shape owns the bitmap it loaded and deletes it along with itself.
    CHECK(shape->GetDeleteBitmap());

    std::string file = dir + "\\pictures.slb";
    REQUIRE(WriteDefinitionFile(library, file.c_str()));
    vkSymbolLibrary again;
    again.SetFileName(file.c_str());
    REQUIRE(again.ReadDefinition(nullptr) == 1);
    vkSymbol* back = again.FindSymbol("Picture");
    REQUIRE(back != nullptr);
    REQUIRE(back->GetShape()->IsKindOf(QZ_CLASSINFO(BitmapObject)));
    BitmapObject* read = (BitmapObject*)back->GetShape();
    CHECK(std::string(read->GetFilename()) == path);
    REQUIRE(read->GetBitmap() != nullptr);
    // The width is that of the 8 by 6 picture written at the start, so the library read back holds
    // the picture as well as the file name.
    CHECK(read->GetBitmap()->GetWidth() == 8);
}

TEST_CASE_FIXTURE(WindowRun, "editing and deleting the chosen symbol")
{
    vkSymbolLibrary* library = UserLibrary("Mine");
    // Added before the window opens, so Box is tool 0 and Line is tool 1. The clicks below rely on
    // these indices.
    library->AddSymbol("Line", vkSymbolLibrary::CreateShape("line"));
    vkSymbolLibraryFrame* frame = Window(library);

    frame->OnMenuCommand(vkLIBRARY_EDIT_SYMBOL);
    frame->OnMenuCommand(vkLIBRARY_DELETE_SYMBOL);
    // A symbol of another library is not this window's to edit or delete.
    Librarian()->SelectSymbol(Standard()->FindSymbol("Circle"));
    frame->OnMenuCommand(vkLIBRARY_DELETE_SYMBOL);
    CHECK(seen == std::vector<std::string>{"Warning: Please select a symbol to edit first.",
                                           "Warning: Please select a symbol to delete first.",
                                           "Warning: Please select a symbol to delete first."});

    // Edit opens each kind in its own editor and drops the choice; a right click does the same.
    Click(library, 1);
    frame->OnMenuCommand(vkLIBRARY_EDIT_SYMBOL);
    CHECK(Librarian()->GetSelectedSymbol() == nullptr);
    // The right click needs no choice beforehand: nothing is selected at this point, yet Box
    // opens.
    Click(library, 0, WM_RBUTTONDOWN, WM_RBUTTONUP);
    CHECK(opened == std::vector<std::string>{"arc Line", "node Box"});
    // ...unless that editor holds it already.
    SymbolEditorLinks.arcSymbolEditorIsEditing = [](vkSymbol* s) { return strcmp(s->GetName(), "Line") == 0 ? 1 : 0; };
    Librarian()->SelectSymbol(library->FindSymbol("Line"));
    frame->OnMenuCommand(vkLIBRARY_EDIT_SYMBOL);
    // Still two entries: an edit command for a symbol already in its editor does not open it
    // again.
    CHECK(opened.size() == 2);

    seen.clear();
    Librarian()->SelectSymbol(library->FindSymbol("Line"));
    frame->OnMenuCommand(vkLIBRARY_DELETE_SYMBOL);
    CHECK(seen == std::vector<std::string>{"Warning: You cannot delete a symbol that is being edited."});

    seen.clear();
    // The first command is answered No and the second Yes. Box is not selected again in between,
    // so a refused deletion must keep the choice.
    buttons = {IDNO, IDYES};
    Librarian()->SelectSymbol(library->FindSymbol("Box"));
    frame->OnMenuCommand(vkLIBRARY_DELETE_SYMBOL);
    CHECK(Names(library) == std::vector<std::string>{"Box", "Line"});
    frame->OnMenuCommand(vkLIBRARY_DELETE_SYMBOL);
    CHECK(seen == std::vector<std::string>{"Warning: Delete symbol Box?", "Warning: Delete symbol Box?"});
    CHECK(Names(library) == std::vector<std::string>{"Line"});
    CHECK(Librarian()->GetSelectedSymbol() == nullptr);
    CHECK(Bar(library)->GetTools()->Number() == 1);
    // Line moves from tool 1 to tool 0 when Box goes. An index kept from before a deletion may
    // therefore belong to another symbol.
    CHECK(library->FindSymbol("Line")->GetToolIndex() == 0);

    // A renamed symbol is deleted all the same.
    SymbolEditorLinks.arcSymbolEditorIsEditing = nullptr;
    library->FindSymbol("Line")->SetName("Renamed");
    // The list still has the symbol under its first name, so it is found as "Line" although its
    // own name is now "Renamed". Deletion has to cope with the two names being different.
    Librarian()->SelectSymbol(library->FindSymbol("Line"));
    buttons = {IDYES};
    frame->OnMenuCommand(vkLIBRARY_DELETE_SYMBOL);
    CHECK(library->GetSymbols().Number() == 0);
}

TEST_CASE_FIXTURE(WindowRun, "a library window opens where WIN.INI puts it when it opens")
{
    // Written after the librarian made the Standard library, as another run of the program may.
    const char* const keys[] = {"libraryStandardX", "libraryStandardY", "libraryStandardW", "libraryStandardH"};
    const char* const values[] = {"35", "45", "320", "260"};
    for (int i = 0; i < 4; i++)
        WriteProfileStringA("morva", keys[i], values[i]);
    // The library object existed before these entries were written, so values it read when it was
    // made would be out of date. The window must read WIN.INI again as it opens.
    vkSymbolLibraryFrame* frame = Window(Standard());
    int x = 0, y = 0, w = 0, h = 0;
    frame->GetPosition(&x, &y);
    frame->GetSize(&w, &h);
    // Writing a null value deletes the entry. The geometry is already in local variables, so the
    // checks do not need the entries any more.
    for (const char* key : keys)
        WriteProfileStringA("morva", key, nullptr);
    CHECK(x == 35);
    CHECK(y == 45);
    CHECK(w == 320);
    CHECK(h == 260);
}

TEST_CASE_FIXTURE(WindowRun, "closing the window keeps its geometry in WIN.INI")
{
    vkSymbolLibrary* library = UserLibrary("My Shapes");
    vkSymbolLibraryFrame* frame = Window(library);
    frame->SetSize(40, 50, 330, 270, 0);
    library->modified = 0;
    frame->OnMenuCommand(vkLIBRARY_EXIT);
    // A closed frame is only queued for deletion; this call carries it out, as the program's idle
    // time would.
    qzTheApp->DeletePendingObjects();
    CHECK(library->GetWindow() == nullptr);
    CHECK(GetProfileIntA("morva", "libraryMyShapesX", -1) == 40);
    CHECK(GetProfileIntA("morva", "libraryMyShapesY", -1) == 50);
    CHECK(GetProfileIntA("morva", "libraryMyShapesW", -1) == 330);
    CHECK(GetProfileIntA("morva", "libraryMyShapesH", -1) == 270);
    // The entries are removed once checked. A missing entry leaves the library's own numbers
    // alone, so the window opened next still has 40, 50, 330 and 270 to go by.
    for (const char* key : {"libraryMyShapesX", "libraryMyShapesY", "libraryMyShapesW", "libraryMyShapesH"})
        WriteProfileStringA("morva", key, nullptr);

    // A changed library is offered for saving (the list of definitions is left unchanged here),
    // also when the librarian closes its windows at shut-down with its own window closed.
    frame = Window(library);
    library->modified = 1;
    GlobalDefinitionList.modified = 0;
    seen.clear();
    buttons = {IDNO};
    frame->OnMenuCommand(vkLIBRARY_EXIT);
    CHECK(seen == std::vector<std::string>{"Confirm: Save edits to My Shapes?"});
    library->modified = 1;
    Window(library);
    // The librarian's window gone (the library was opened from the file browser, say).
    Librarian()->frame->Close(TRUE);
    qzTheApp->DeletePendingObjects();
    // The case below needs the librarian without a window of its own; closing it must have left a
    // null pointer, not one to a deleted frame.
    REQUIRE(Librarian()->frame == nullptr);
    seen.clear();
    buttons = {IDNO};
    // No means closing without saving, not calling the close off, so the answer is still 1. The
    // library has let go of its window right away, before the pending objects are deleted.
    CHECK(CloseSymbolLibrarianWindow() == 1);
    CHECK(seen == std::vector<std::string>{"Confirm: Save edits to My Shapes?"});
    CHECK(library->GetWindow() == nullptr);
    qzTheApp->DeletePendingObjects();

    // Opened again, it comes back there.
    frame = Window(library);
    int x, y, w, h;
    frame->GetPosition(&x, &y);
    frame->GetSize(&w, &h);
    CHECK(x == 40);
    CHECK(w == 330);
}

// Loading a definition list in the running program while every window that shows definitions is
// open: the three type managers, the Symbol Librarian and a library window, and in some rows the
// node or arc type editor and the symbol editor on the library's symbol. Whichever window the load
// is started from (each manager's and the librarian's "Load list", the file browser's Load), the
// others close (a type whose editor was open asks to be saved) and the one that stays shows the
// new definitions: "Save type" in each manager still open works on a type that exists, and the
// program ends cleanly.
#include "diagram_driving.h"

using morvarun::patience;

namespace {

const char* const managers[] = {"Diagram Type Manager", "Hypertext Type Manager", "Media Type Manager"};
// The windows that hold definitions once the test has opened them.
const char* const holders[] = {"Diagram Type Manager", "Hypertext Type Manager", "Media Type Manager",
                               "Symbol Librarian", "My Shapes", "Node Type Editor", "Arc Type Editor",
                               "Editing symbol Box"};

// The editors a row opens before the load.
enum { NODE_TYPE_EDITOR = 1, ARC_TYPE_EDITOR = 2, SYMBOL_EDITOR = 4 };

void WriteDefinitions(const std::string& dir)
{
    REQUIRE(morvatest::WriteFile(dir + "\\shapes.slb",
                                 "symbol_library(program_version = 1.87, name = \"My Shapes\").\n\n"
                                 "node_image(type = \"rectangle\", id = 1, width = 30, height = 20, "
                                 "symbol_name = \"Box\").\n"));
    REQUIRE(morvatest::WriteFile(dir + "\\flow.def", "diagram_definition(type = \"Flow\").\n"
                                                     "node_definition(type = \"Step\").\n"
                                                     "arc_definition(type = \"Next\").\n"));
    REQUIRE(morvatest::WriteFile(dir + "\\notes.def", "hypertext_definition(type = \"Notes\").\n"));
    REQUIRE(morvatest::WriteFile(dir + "\\clip.def", "media_definition(type = \"Clip\").\n"));
    REQUIRE(morvatest::WriteFile(dir + "\\types.def", "definitions(morva_version = 1.87).\n\n"
                                                      "symbol_library(file = \"shapes.slb\").\n"
                                                      "diagram_definition(file = \"flow.def\").\n"
                                                      "hypertext_definition(file = \"notes.def\").\n"
                                                      "media_definition(file = \"clip.def\").\n"));
}

// A button of a frame's panel, clicked as the user clicks it (the panel hears the command); the
// nth of those with the label.
bool Click(HWND window, const std::string& label, int nth = 1)
{
    HWND button = nullptr;
    for (HWND child : morvatest::ChildWindows(window))
        if (_stricmp(morvatest::WindowClass(child).c_str(), "Button") == 0 && morvatest::WindowTitle(child) == label &&
            --nth == 0)
            button = child;
    if (!button)
        return false;
    PostMessageA(GetParent(button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED), (LPARAM)button);
    return true;
}

// The list box of the window whose rows include the text; the row is selected and its parent told
// (with a double click when asked).
bool PickRow(HWND window, const std::string& text, bool twice = false)
{
    for (HWND child : morvatest::ChildWindows(window)) {
        if (_stricmp(morvatest::WindowClass(child).c_str(), "ListBox") != 0)
            continue;
        LRESULT row = SendMessageA(child, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)text.c_str());
        if (row == LB_ERR)
            continue;
        SendMessageA(child, LB_SETCURSEL, (WPARAM)row, 0);
        int id = GetDlgCtrlID(child);
        SendMessageA(GetParent(child), WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), (LPARAM)child);
        if (twice)
            SendMessageA(GetParent(child), WM_COMMAND, MAKEWPARAM(id, LBN_DBLCLK), (LPARAM)child);
        return true;
    }
    return false;
}

std::vector<std::string> OpenHolders(DWORD pid)
{
    std::vector<std::string> open;
    for (const char* title : holders)
        if (morvatest::WaitForWindow(pid, title, 0))
            open.push_back(title);
    return open;
}

// The Diagram Type Manager's editor of the "Flow" type's node type or arc type: its row picked,
// then the Edit button below its list.
void OpenTypeEditor(DWORD pid, int editor)
{
    HWND manager = morvatest::WaitForWindow(pid, "Diagram Type Manager", 0);
    REQUIRE(manager != nullptr);
    bool node = editor == NODE_TYPE_EDITOR;
    REQUIRE(PickRow(manager, "   Flow"));  // under its category
    REQUIRE(PickRow(manager, node ? "Step" : "Next"));
    REQUIRE(Click(manager, "Edit", node ? 1 : 2));
    REQUIRE(morvatest::WaitForWindow(pid, node ? "Node Type Editor" : "Arc Type Editor", patience) != nullptr);
}

// The symbol editor on the library window's symbol, which a right click on it opens.
void OpenSymbolEditor(DWORD pid)
{
    HWND library = morvatest::WaitForWindow(pid, "My Shapes", 0);
    REQUIRE(library != nullptr);
    HWND canvas = morvarun::CanvasOf(library);
    REQUIRE(canvas != nullptr);
    morvarun::Send(canvas, WM_RBUTTONDOWN, MK_RBUTTON, 8, 8);
    morvarun::Send(canvas, WM_RBUTTONUP, 0, 8, 8);
    REQUIRE(morvatest::WaitForWindow(pid, "Editing symbol Box", patience) != nullptr);
}

}  // namespace

TEST_CASE_FIXTURE(morvarun::Morva, "a definition list loaded from any window leaves no window on a deleted definition")
{
    std::string dir = morvatest::ScratchDir("morva-definition-lists");
    WriteProfileStringA("morva", "mdi", "0");
    struct Loader {
        const char* from;  // the window whose "Load list" runs; null: the file browser
        std::vector<std::string> stays;
        int editors;  // open before the load; the Diagram Type Manager waits while its editor is open
    } loaders[] = {
        {"Diagram Type Manager", {"Diagram Type Manager"}, 0},
        {"Hypertext Type Manager", {"Hypertext Type Manager"}, 0},
        {"Media Type Manager", {"Media Type Manager"}, 0},
        {"Symbol Librarian", {"Symbol Librarian"}, 0},
        // The browser shows the Diagram Type Manager again once the list is loaded.
        {nullptr, {"Diagram Type Manager"}, 0},
        {"Hypertext Type Manager", {"Hypertext Type Manager"}, NODE_TYPE_EDITOR | SYMBOL_EDITOR},
        {"Media Type Manager", {"Media Type Manager"}, ARC_TYPE_EDITOR},
        // The librarian's own library goes, with the symbol editor on its symbol.
        {"Symbol Librarian", {"Symbol Librarian"}, ARC_TYPE_EDITOR | SYMBOL_EDITOR},
        {nullptr, {"Diagram Type Manager"}, NODE_TYPE_EDITOR | SYMBOL_EDITOR},
    };
    for (const Loader& loader : loaders) {
        std::string from = loader.from ? loader.from : "the file browser";
        CAPTURE(from);
        CAPTURE(loader.editors);
        WriteDefinitions(dir);
        Start("-nobanner -server -port $SERVICE -def types.def", {{"MORVA", dir}});
        REQUIRE(Connect());
        HWND main = MainWindow();
        for (int command : {41, 42, 50, 43})
            PostMessageA(main, WM_COMMAND, MAKEWPARAM(command, 0), 0);
        HWND librarian = morvatest::WaitForWindow(Pid(), "Symbol Librarian", patience);
        REQUIRE(librarian != nullptr);
        REQUIRE(PickRow(librarian, "My Shapes"));
        REQUIRE(Click(librarian, "Show"));
        REQUIRE(morvatest::WaitForWindow(Pid(), "My Shapes", patience) != nullptr);
        for (const char* title : managers)
            REQUIRE(morvatest::WaitForWindow(Pid(), title, patience) != nullptr);
        size_t open = 5;
        for (int editor : {NODE_TYPE_EDITOR, ARC_TYPE_EDITOR})
            if (loader.editors & editor) {
                OpenTypeEditor(Pid(), editor);
                open++;
            }
        if (loader.editors & SYMBOL_EDITOR) {
            OpenSymbolEditor(Pid());
            open++;
        }
        CHECK(OpenHolders(Pid()).size() == open);

        if (loader.from) {
            HWND window = morvatest::WaitForWindow(Pid(), loader.from, 0);
            REQUIRE(window != nullptr);
            REQUIRE(Click(window, "Load list"));
        } else {
            PostMessageA(main, WM_COMMAND, MAKEWPARAM(7, 0), 0);  // Browse Files
            HWND browser = morvatest::WaitForBox(Pid(), "File Browser", patience);
            REQUIRE(browser != nullptr);
            // To the folder: its path typed in, then "." taken.
            for (HWND child : morvatest::ChildWindows(browser))
                if (_stricmp(morvatest::WindowClass(child).c_str(), "Edit") == 0 &&
                    !(GetWindowLongA(child, GWL_STYLE) & ES_MULTILINE))
                    SetWindowTextA(child, dir.c_str());
            REQUIRE(PickRow(browser, ".", true));
            REQUIRE(morvatest::PumpUntil([&] { return PickRow(browser, "types.def"); }, patience));
            REQUIRE(Click(browser, "Load"));
        }
        HWND warning = morvatest::WaitForBox(Pid(), "Warning", patience);
        REQUIRE(warning != nullptr);
        REQUIRE(morvatest::PressButton(warning, "Yes"));
        if (loader.editors & (NODE_TYPE_EDITOR | ARC_TYPE_EDITOR)) {
            HWND question = morvatest::WaitForBox(Pid(), "Confirm", patience);
            REQUIRE(question != nullptr);
            REQUIRE(morvatest::PressButton(question, "No"));
        }
        if (loader.from)
            REQUIRE(morvarun::ChooseFile(Pid(), dir + "\\types.def"));
        CHECK(Eval("(+ 1 2)") == "3");
        CHECK(OpenHolders(Pid()) == loader.stays);

        // "Save type" in each manager still open: a selector for a type that exists, cancelled
        // (the type is written to its own file).
        for (const char* title : managers) {
            HWND manager = morvatest::WaitForWindow(Pid(), title, 0);
            if (!manager)
                continue;
            CAPTURE(title);
            REQUIRE(Click(manager, "Save type"));
            CHECK(Eval("(+ 1 2)") == "3");
            if (HWND selector = morvarun::FileSelector(Pid(), 2000)) {
                PostMessageA(selector, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), (LPARAM)GetDlgItem(selector, IDCANCEL));
                morvatest::WaitGone(selector, patience);
            }
            CHECK(Eval("(+ 1 2)") == "3");
        }
        DWORD code = 99;
        CHECK(Quit(&code));
        CHECK(code == 0);
    }
}

// A new user's first diagram: Morva started in a folder seeded as tools/run.sh seeds a new user's
// (tests/tools/user_folder_check.sh, which runs first) finds the shipped example diagram types at
// start-up. A flow chart card is made from Cards > Create Top Card, drawn with its palette (a node
// tool places a node per click on the canvas; a right drag from node to node joins them), saved from
// the card's File menu with the index, and opened again in a second run.
#include "diagram_driving.h"

#include <cstdlib>

using namespace morvarun;

namespace {

// The folder the user-folder check seeded (a Windows path).
std::string SeededFolder()
{
    char root[MAX_PATH] = "";
    GetEnvironmentVariableA("MORVA_TEST_SCRATCH", root, sizeof root);
    return std::string(root) + "\\first_user_folder";
}

const char* const countScript =
    "(deffunction count-nodes (?card) (bind ?n 0) (bind ?o (diagram-card-get-first-node ?card))"
    " (while (> ?o 0) (bind ?n (+ ?n 1)) (bind ?o (diagram-card-get-next-node))) ?n)\n"
    "(deffunction count-arcs (?card) (bind ?n 0) (bind ?o (diagram-card-get-first-arc ?card))"
    " (while (> ?o 0) (bind ?n (+ ?n 1)) (bind ?o (diagram-card-get-next-arc))) ?n)\n"
    // How many of the card's node images stand inside a container region.
    "(deffunction count-contained (?card) (bind ?n 0) (bind ?i (diagram-card-get-first-node-image ?card))"
    " (while (> ?i 0) (if (> (node-image-get-container-parent ?card ?i) 0) then (bind ?n (+ ?n 1)))"
    " (bind ?i (diagram-card-get-next-node-image))) ?n)\n";

// Answers the card chooser with a type of the category, the chooser showing categories (the
// settings' default).
void ChooseType(DWORD pid, const char* category, const char* type)
{
    HWND choice = morvatest::WaitForWindow(pid, "Choose a card type", patience);
    REQUIRE(choice != nullptr);
    std::vector<HWND> lists = ListBoxes(choice);
    REQUIRE(lists.size() == 2);
    REQUIRE(SelectRow(choice, lists[0], category));
    REQUIRE(SelectRow(choice, lists[1], type));
    REQUIRE(morvatest::PressButton(choice, "OK"));
    morvatest::WaitGone(choice, patience);
}

}  // namespace

TEST_CASE_FIXTURE(Morva, "the shipped example types load at start-up; a flow chart is drawn, saved and opened again")
{
    const std::string dir = SeededFolder();
    REQUIRE(FileExists(dir + "\\diagrams.def"));
    REQUIRE(morvatest::WriteFile(dir + "\\first.clp", std::string(CommandScript) + countScript));
    // No -def: the list is the one in the folder MORVA names, as tools/run.sh starts the program.
    Start("-nobanner -server -port $SERVICE -clips first.clp", {{"MORVA", dir}});
    REQUIRE(Connect());
    HWND main = MainWindow();

    CHECK(Eval("(morva-get-first-diagram-definition)") == "Flow chart");
    CHECK(Eval("(morva-get-next-diagram-definition)") == "Block diagram");
    CHECK(Eval("(morva-diagram-definition-get-first-node-type \"Flow chart\")") == "Process");
    CHECK(Eval("(morva-diagram-definition-get-next-node-type)") == "Decision");
    CHECK(Eval("(morva-diagram-definition-get-next-node-type)") == "Store");
    CHECK(Eval("(morva-diagram-definition-get-first-arc-type \"Flow chart\")") == "Flow");
    CHECK(Eval("(morva-diagram-definition-get-first-node-type \"Block diagram\")") == "Group");

    PostMessageA(main, WM_COMMAND, MAKEWPARAM(22, 0), 0);  // Cards > Create Top Card...
    ChooseType(Pid(), "Examples", "Flow chart");
    std::string card = Eval("(morva-get-top-card)");
    REQUIRE(std::atol(card.c_str()) > 0);
    DiagramWindows windows(main, Pid(), "Diagram card: Flow chart");
    REQUIRE(windows.Complete());
    HWND frame = windows.frame, canvas = windows.canvas, tools = windows.tools;
    // The card shows whole inside the main window (in MDI mode, the settings' default), and the
    // palette stands beside it, hiding nothing of it.
    RECT frameBox, paletteBox, clientBox, overlap;
    GetWindowRect(frame, &frameBox);
    GetWindowRect(GetParent(frame), &clientBox);
    CHECK(frameBox.right <= clientBox.right);
    CHECK(frameBox.bottom <= clientBox.bottom);
    GetWindowRect(windows.palette, &paletteBox);
    CHECK_FALSE(IntersectRect(&overlap, &frameBox, &paletteBox));

    // The "Process" tool (the first), then two clicks: two nodes. The "Decision" tool, one click.
    Click(tools, 18, 34);
    Click(canvas, 90, 80);
    Click(canvas, 90, 220);
    CHECK(Eval("(count-nodes " + card + ")") == "2");
    Click(tools, 52, 34);
    Click(canvas, 330, 80);
    CHECK(Eval("(count-nodes " + card + ")") == "3");

    // A right drag from the first process to the decision joins them with a "Flow" arc. The
    // pointer is the whole desktop's: the frame comes to the top first, and a drag another window
    // took is tried again.
    for (int attempt = 0; attempt < 5 && Eval("(count-arcs " + card + ")") == "0"; ++attempt) {
        SetWindowPos(GetAncestor(frame, GA_ROOT), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        RightDrag(canvas, 90, 80, 330, 80);
    }
    CHECK(Eval("(count-arcs " + card + ")") == "1");
    CHECK(Name(Pid(), canvas, 90, 80, "Order arrives"));

    // File > Save File asks for the diagram's file; then the index is saved.
    const std::string diagram = dir + "\\first.dia", index = dir + "\\first.ind";
    DeleteFileA(diagram.c_str());  // left by an earlier run in the same folder
    DeleteFileA(index.c_str());
    PrepareCommands(*this, card);
    Command(*this, 88);
    CHECK(ChooseFile(Pid(), diagram));
    morvatest::PumpUntil([&] { return FileExists(diagram); }, patience);
    // File > Goto Control Window brings the main window's menus back; its File > Save Index File As...
    Command(*this, 92);
    HWND browser = Browser(main);
    REQUIRE(browser != nullptr);
    morvatest::PumpUntil([&] { return (HWND)SendMessageA(GetParent(browser), WM_MDIGETACTIVE, 0, 0) == browser; },
                         patience);
    PostMessageA(main, WM_COMMAND, MAKEWPARAM(4, 0), 0);
    CHECK(ChooseFile(Pid(), index));
    morvatest::PumpUntil([&] { return FileExists(index); }, patience);
    std::string saved = morvatest::ReadFile(diagram);
    CHECK(saved.find("\"Process\"") != std::string::npos);
    CHECK(saved.find("\"Decision\"") != std::string::npos);
    CHECK(saved.find("Order arrives") != std::string::npos);
    CHECK(Quit());

    // The second run opens the index: its top card shows the same drawing.
    Start("-nobanner -server -port $SERVICE -clips first.clp -f \"" + index + "\"", {{"MORVA", dir}});
    REQUIRE(Connect());
    card = Eval("(morva-get-top-card)");
    REQUIRE(std::atol(card.c_str()) > 0);
    CHECK(Eval("(card-is-shown " + card + ")") == "1");
    CHECK(Eval("(count-nodes " + card + ")") == "3");
    CHECK(Eval("(count-arcs " + card + ")") == "1");
    CHECK(Quit());
}

// What the README says of junctions and groups: with two targets selected by shift-clicks, one right
// drag from the source makes a stem and an arrow to each target through a junction; a block clicked
// inside a group of the block diagram stands in the group's region.
TEST_CASE_FIXTURE(Morva, "a right drag to selected nodes fans out through a junction; a block goes inside a group")
{
    const std::string dir = SeededFolder();
    REQUIRE(morvatest::WriteFile(dir + "\\first.clp", std::string(CommandScript) + countScript));
    Start("-nobanner -server -port $SERVICE -clips first.clp", {{"MORVA", dir}});
    REQUIRE(Connect());
    HWND main = MainWindow();

    std::string flow = Eval("(card-create 0 \"Flow chart\")");
    REQUIRE(std::atol(flow.c_str()) > 0);
    {
        DiagramWindows windows(main, Pid(), "Diagram card: Flow chart");
        REQUIRE(windows.Complete());
        Click(windows.tools, 18, 34);  // Process
        const int at[3][2] = {{80, 150}, {300, 60}, {300, 240}};
        for (const auto& point : at)
            Click(windows.canvas, point[0], point[1]);
        Click(windows.tools, 18, 34);  // the tool off again: clicks select
        REQUIRE(Eval("(count-nodes " + flow + ")") == "3");
        Click(windows.canvas, at[1][0], at[1][1], MK_SHIFT);
        Click(windows.canvas, at[2][0], at[2][1], MK_SHIFT);
        for (int attempt = 0; attempt < 5 && Eval("(count-arcs " + flow + ")") == "0"; ++attempt) {
            SetWindowPos(GetAncestor(windows.frame, GA_ROOT), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
            RightDrag(windows.canvas, at[0][0], at[0][1], at[1][0], at[1][1]);
        }
        // The stem and one arrow per target, each its own arc.
        CHECK(Eval("(count-arcs " + flow + ")") == "3");
    }

    std::string blocks = Eval("(card-create 0 \"Block diagram\")");
    REQUIRE(std::atol(blocks.c_str()) > 0);
    DiagramWindows windows(main, Pid(), "Diagram card: Block diagram");
    REQUIRE(windows.Complete());
    Click(windows.tools, 18, 34);  // Group
    Click(windows.canvas, 200, 150);
    // A block clicked inside the group: the program asks, and Yes puts it in. One clicked beside
    // the group stands on its own.
    Click(windows.tools, 52, 34);  // Block
    PostMessageA(windows.canvas, WM_MOUSEMOVE, 0, MAKELPARAM(200, 150));
    PostMessageA(windows.canvas, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 150));
    PostMessageA(windows.canvas, WM_LBUTTONUP, 0, MAKELPARAM(200, 150));
    morvatest::SeenDialog seen;
    HWND ask = morvatest::WaitForBox(Pid(), "Containment", patience, &seen);
    REQUIRE(ask != nullptr);
    CHECK(seen.text == "Put image(s) in container?");
    CHECK(morvatest::PressButton(ask, "Yes"));
    morvatest::WaitGone(ask, patience);
    Click(windows.canvas, 420, 150);
    CHECK(Eval("(count-nodes " + blocks + ")") == "4");  // the group, its region, two blocks
    CHECK(Eval("(count-contained " + blocks + ")") == "1");
    CHECK(Quit());
}

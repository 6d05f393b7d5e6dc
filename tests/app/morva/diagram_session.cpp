// A user's session with a diagram card, end to end: a definition list naming a symbol library and a
// diagram type, with a script that logs the type's events; a card made without a chooser (one
// type), three nodes placed by the palette's node tool and clicks on the canvas, two of them
// joined by a right drag, each named in the attribute editor; the card and the index saved. A
// second run opens the index and the card and saves again, byte for byte the same; then the card
// is written as EPS, BMP and WMF and printed. The independent readers look at every file
// (tests/app/diagrams/export_readers_check.sh) and the log holds the events in order.
#include "morva_fixture.h"

#include <dlgs.h>

using morvarun::patience;

namespace {

const char* const library =
    "symbol_library(program_version = 1.87, name = \"Session Shapes\").\n\n"
    "node_image(type = \"rectangle\", id = 1, width = 60, height = 40, symbol_name = \"Box\").\n";

const char* const flowType =
    "diagram_definition(type = \"Flow\").\n"
    "node_definition(type = \"Step\", library_name = \"Session Shapes\", symbol_name = \"Box\","
    " attributes = [\"name\"], colour = \"RED\", default_width = 60.0, default_height = 40.0).\n"
    "arc_definition(type = \"Next\", can_connect_from = [\"*\"], can_connect_to = [\"*\"],"
    " arc_image1 = [\"Plain\", \"\", \"\", \"BLACK\", \"\", \"\", \"BLACK\", \"\", \"\", \"BLACK\","
    " \"BLACK\", \"Solid\", 1, 0, 0, 0, 1]).\n";

const char* const definitionList =
    "definitions(morva_version = 1.87).\n\n"
    "symbol_library(file = \"shapes.slb\").\n"
    "diagram_definition(file = \"flow.def\").\n";

// Each handler logs its event's name and answers a symbol, which neither vetoes nor takes over.
const char* const events[] = {"CreateCard", "LoadDiagram", "SaveDiagram", "CreateNodeImage", "CreateArcImage",
                              "RightDragNodeToNode", "AttributeModifiedPost"};

std::string LogScript()
{
    std::string script = "(defglobal ?*log* = (create$))\n"
                         // The test's own: a card command run from a timer (see Command).
                         "(defglobal ?*card* = 0 ?*command* = 0 ?*timer* = 0)\n"
                         "(deffunction run-command (?timer) (timer-stop ?timer) (card-send-command ?*card* ?*command*))\n";
    for (const char* event : events) {
        script += std::string("(deffunction log-") + event + " ($?arguments) (bind ?*log* (create$ ?*log* " + event +
                  ")) logged)\n";
        script += std::string("(register-event-handler \"") + event + "\" \"Flow\" \"log-" + event + "\")\n";
    }
    return script;
}

HWND FindTitled(HWND main, DWORD pid, const std::string& title)
{
    for (HWND child : morvatest::ChildWindows(main))
        if (morvatest::WindowTitle(child) == title)
            return child;
    for (HWND top : morvatest::TopWindows(pid))
        if (morvatest::WindowTitle(top) == title)
            return top;
    return nullptr;
}

// The largest canvas inside the frame: the card's drawing area (the tool bar is a smaller one).
HWND CanvasOf(HWND frame)
{
    HWND best = nullptr;
    long bestArea = 0;
    for (HWND child : morvatest::ChildWindows(frame)) {
        if (morvatest::WindowClass(child) != "qzCanvasClass")
            continue;
        RECT r;
        GetClientRect(child, &r);
        long area = (long)(r.right - r.left) * (r.bottom - r.top);
        if (area > bestArea) {
            bestArea = area;
            best = child;
        }
    }
    return best;
}

void Send(HWND window, UINT message, WPARAM keys, int x, int y)
{
    SendMessageA(window, message, keys, MAKELPARAM(x, y));
}

void Click(HWND window, int x, int y, WPARAM keys = 0)
{
    Send(window, WM_MOUSEMOVE, keys, x, y);
    Send(window, WM_LBUTTONDOWN, keys | MK_LBUTTON, x, y);
    Send(window, WM_LBUTTONUP, keys, x, y);
}

// The canvas takes motion only while the pointer is over it: the pointer moves along.
void MoveTo(HWND window, int x, int y, WPARAM keys)
{
    POINT at = {x, y};
    ClientToScreen(window, &at);
    SetCursorPos(at.x, at.y);
    Send(window, WM_MOUSEMOVE, keys, x, y);
}

void RightDrag(HWND window, int x1, int y1, int x2, int y2)
{
    MoveTo(window, x1, y1, 0);
    Send(window, WM_RBUTTONDOWN, MK_RBUTTON, x1, y1);
    for (int step = 1; step <= 4; ++step)
        MoveTo(window, x1 + (x2 - x1) * step / 4, y1 + (y2 - y1) * step / 4, MK_RBUTTON);
    Send(window, WM_RBUTTONUP, 0, x2, y2);
}

// Answers the next file selector of the process with the path.
bool ChooseFile(DWORD pid, const std::string& path, std::string* caption = nullptr)
{
    HWND selector = nullptr;
    morvatest::PumpUntil(
        [&] {
            for (HWND top : morvatest::TopWindows(pid))
                if (morvatest::WindowClass(top) == "#32770" && (GetDlgItem(top, cmb13) || GetDlgItem(top, edt1)))
                    selector = top;
            return selector != nullptr;
        },
        patience);
    if (!selector)
        return false;
    if (caption)
        *caption = morvatest::WindowTitle(selector);
    SetDlgItemTextA(selector, GetDlgItem(selector, cmb13) ? cmb13 : edt1, path.c_str());
    PostMessageA(selector, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(selector, IDOK));
    return morvatest::WaitGone(selector, patience);
}

// Names the node under (x, y) in the attribute editor a control-click opens.
bool Name(DWORD pid, HWND canvas, int x, int y, const std::string& name)
{
    Click(canvas, x, y, MK_CONTROL);
    HWND editor = morvatest::WaitForWindow(pid, "Editing object attributes", patience);
    if (!editor)
        return false;
    HWND value = nullptr;
    for (HWND child : morvatest::ChildWindows(editor))
        if (_stricmp(morvatest::WindowClass(child).c_str(), "Edit") == 0)
            value = child;
    if (!value)
        return false;
    SetWindowTextA(value, name.c_str());
    morvatest::PressButton(editor, "OK");
    return morvatest::WaitGone(editor, patience);
}

bool FileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// A path as a script string: backslashes doubled.
std::string Quoted(const std::string& path)
{
    std::string out = "\"";
    for (char c : path)
        out += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return out + "\"";
}

// The card's commands that ask for files run from a script timer, in the program's own message
// loop, so that their boxes do not hold up the evaluation that started them.
void PrepareCommands(morvarun::Morva& morva, const std::string& card)
{
    morva.Eval("(bind ?*card* " + card + ")");
    CHECK(std::atol(morva.Eval("(bind ?*timer* (timer-create))").c_str()) > 0);
    CHECK(morva.Eval("(object-add-callback ?*timer* Notify run-command)") == "1");
}

void Command(morvarun::Morva& morva, int id)
{
    morva.Eval("(bind ?*command* " + std::to_string(id) + ")");
    morva.Eval("(timer-start ?*timer* 20)");
}

}  // namespace

TEST_CASE_FIXTURE(morvarun::Morva, "a diagram card made, drawn, named, saved, read back, exported and printed")
{
    std::string dir = morvatest::ScratchDir("morva-diagram-session");
    REQUIRE(morvatest::WriteFile(dir + "\\shapes.slb", library));
    REQUIRE(morvatest::WriteFile(dir + "\\flow.def", flowType));
    REQUIRE(morvatest::WriteFile(dir + "\\types.def", definitionList));
    REQUIRE(morvatest::WriteFile(dir + "\\log.clp", LogScript()));
    WriteProfileStringA("morva", "showPaletteOnCreate", "1");
    WriteProfileStringA("morva", "mdi", "0");
    const std::string arguments = "-nobanner -server -port $SERVICE -def types.def -clips log.clp";

    // ---- The first run: make and save ----
    Start(arguments, {{"MORVA", dir}});
    REQUIRE(Connect());
    HWND main = MainWindow();
    std::string id = Eval("(card-create 0 \"Diagram card\" 0 360 240 520 420)");
    REQUIRE(std::atol(id.c_str()) > 0);
    HWND frame = nullptr;
    morvatest::PumpUntil([&] { return (frame = FindTitled(main, Pid(), "Diagram card: Flow")) != nullptr; }, patience);
    REQUIRE(frame != nullptr);
    HWND canvas = CanvasOf(frame);
    REQUIRE(canvas != nullptr);
    HWND palette = morvatest::WaitForWindow(Pid(), "Palette", patience);
    REQUIRE(palette != nullptr);
    HWND tools = CanvasOf(palette);
    REQUIRE(tools != nullptr);

    // The node tool, then three clicks on the canvas.
    Click(tools, 18, 34);
    const int nodes[3][2] = {{100, 100}, {260, 100}, {100, 240}};
    for (const auto& at : nodes)
        Click(canvas, at[0], at[1]);
    // The canvas follows a drag only while the pointer is over it, and the pointer is the whole
    // desktop's: the frame comes to the top first, and a drag another window took is tried again.
    std::string arc = "-1";
    for (int attempt = 0; attempt < 5 && std::atol(arc.c_str()) <= 0; ++attempt) {
        SetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        RightDrag(canvas, nodes[0][0], nodes[0][1], nodes[1][0], nodes[1][1]);
        arc = Eval("(diagram-card-get-first-arc " + id + ")");
        if (std::atol(arc.c_str()) <= 0) {
            POINT at = {nodes[1][0], nodes[1][1]};
            ClientToScreen(canvas, &at);
            MESSAGE("the drag went to \"" << morvatest::WindowTitle(WindowFromPoint(at)) << "\", tried again");
        }
    }
    CHECK(std::atol(arc.c_str()) > 0);
    const char* names[] = {"Start", "Middle", "End"};
    for (int i = 0; i < 3; ++i)
        CHECK(Name(Pid(), canvas, nodes[i][0], nodes[i][1], names[i]));

    const std::string diagram = dir + "\\session.dia", index = dir + "\\session.ind";
    CHECK(Eval("(card-set-string-attribute " + id + " \"filename\" " + Quoted(diagram) + ")") == "1");
    CHECK(Eval("(diagram-card-save-file " + id + " " + Quoted(diagram) + ")") == "1");
    CHECK(Eval("(morva-save-index " + Quoted(index) + ")") == "1");
    std::string firstLog = Eval("(implode$ ?*log*)");
    CHECK(firstLog == "CreateCard CreateNodeImage CreateNodeImage CreateNodeImage RightDragNodeToNode CreateArcImage"
                      " AttributeModifiedPost AttributeModifiedPost AttributeModifiedPost SaveDiagram");
    std::string saved = morvatest::ReadFile(diagram);
    CHECK(saved.find("Start") != std::string::npos);
    CHECK(saved.find("End") != std::string::npos);
    CHECK(Quit());

    // ---- The second run: read back, save again, export and print ----
    Start(arguments + " -f \"" + index + "\"", {{"MORVA", dir}});
    REQUIRE(Connect());
    main = MainWindow();
    CHECK(Eval("(card-show " + id + ")") == "1");
    frame = nullptr;
    morvatest::PumpUntil([&] { return (frame = FindTitled(main, Pid(), "Diagram card: Flow")) != nullptr; }, patience);
    REQUIRE(frame != nullptr);
    CHECK(Eval("(diagram-card-save-file " + id + " " + Quoted(diagram) + ")") == "1");
    CHECK(FileExists(diagram + ".bak"));
    CHECK(morvatest::ReadFile(diagram) == saved);

    std::string epsFolder = morvatest::ScratchDir("readers_eps_session"), eps = epsFolder + "\\session.eps";
    // Inside each box, clear of its centre, where a name could be written.
    const char* const inside = "80 88 red\n240 88 red\n80 228 red\n";
    CHECK(morvatest::WriteFile(epsFolder + "\\session.centres", inside));
    std::string caption;
    PrepareCommands(*this, id);
    Command(*this, 217);  // Print Hierarchy to Files
    CHECK(ChooseFile(Pid(), eps, &caption));
    CHECK(caption == "Enter print file for Diagram card: Flow");
    Command(*this, 227);  // Save Bitmap
    CHECK(ChooseFile(Pid(), dir + "\\session.bmp"));
    Command(*this, 228);  // Save Metafile
    CHECK(ChooseFile(Pid(), dir + "\\session.wmf"));
    morvatest::PumpUntil([&] { return FileExists(dir + "\\session.wmf"); }, patience);

    std::string out = morvatest::PrinterOutputPath();
    DeleteFileA(out.c_str());
    Command(*this, 238);  // Print, with the print dialog
    HWND print = morvatest::WaitForBox(Pid(), "Print", patience);
    REQUIRE(print != nullptr);
    CHECK(morvatest::PressButton(print, "OK"));
    std::string ps;
    morvatest::PumpUntil(
        [&] {
            ps = morvatest::ReadFile(out);
            return ps.find("%%EOF") != std::string::npos;
        },
        patience);
    CHECK(ps.find("%%Page: ") != std::string::npos);
    CHECK(morvatest::WriteFile(morvatest::ScratchDir("readers_print_session") + "\\session_1.ps", ps));

    CHECK(Eval("(implode$ ?*log*)") == "LoadDiagram SaveDiagram");
    CHECK(Quit());

    // The pictures for the readers: the bitmap's and metafile's folders take them with what the
    // readers look for.
    std::string bmpFolder = morvatest::ScratchDir("readers_bmp_session"), wmfFolder = morvatest::ScratchDir("readers_wmf_session");
    CHECK(CopyFileA((dir + "\\session.bmp").c_str(), (bmpFolder + "\\session.bmp").c_str(), FALSE));
    CHECK(CopyFileA((dir + "\\session.wmf").c_str(), (wmfFolder + "\\session.wmf").c_str(), FALSE));
    CHECK(morvatest::WriteFile(bmpFolder + "\\session.centres", inside));
    CHECK(morvatest::WriteFile(wmfFolder + "\\session.boxes", "70 80 60 40 red\n230 80 60 40 red\n70 220 60 40 red\n"));
}

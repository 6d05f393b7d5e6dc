// A user's session with a diagram card, end to end: a definition list naming a symbol library and a
// diagram type, with a script that logs the type's events; a card made without a chooser (one
// type), three nodes placed by the palette's node tool and clicks on the canvas, two of them
// joined by a right drag, each named in the attribute editor; the card and the index saved. A
// second run opens the index and the card and saves again, byte for byte the same; then the card
// is written as EPS (by Print Hierarchy and by Export PostScript), BMP and WMF and printed. The independent readers look at every file
// (tests/app/diagrams/export_readers_check.sh) and the log holds the events in order.
#include "diagram_driving.h"

#include "foundation/env_guard.h"
#include "support/bitmap_dump.h"
#include "support/dde_test_support.h"
#include "support/test_paths.h"

using namespace morvarun;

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
    std::string script = std::string("(defglobal ?*log* = (create$))\n") + CommandScript;
    for (const char* event : events) {
        script += std::string("(deffunction log-") + event + " ($?arguments) (bind ?*log* (create$ ?*log* " + event +
                  ")) logged)\n";
        script += std::string("(register-event-handler \"") + event + "\" \"Flow\" \"log-" + event + "\")\n";
    }
    return script;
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
    DiagramWindows windows(main, Pid(), "Diagram card: Flow");
    REQUIRE(windows.Complete());
    HWND frame = windows.frame, canvas = windows.canvas, tools = windows.tools;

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
    // Export PostScript: the print setup (printing to a file), then the file selector.
    const std::string exported = epsFolder + "\\exported.eps";
    CHECK(morvatest::WriteFile(epsFolder + "\\exported.centres", inside));
    DeleteFileA(exported.c_str());
    Command(*this, 212);
    HWND setup = morvatest::WaitForWindow(Pid(), "Printer Settings", patience);
    REQUIRE(setup != nullptr);
    CHECK(morvatest::PressButton(setup, "OK"));
    CHECK(ChooseFile(Pid(), exported, &caption));
    CHECK(caption == "Save PostScript file");
    CHECK(morvatest::PumpUntil([&] { return morvatest::ReadFile(exported).find("showpage") != std::string::npos; },
                               patience));
    Command(*this, 227);  // Save Bitmap
    CHECK(ChooseFile(Pid(), dir + "\\session.bmp"));
    Command(*this, 228);  // Save Metafile
    CHECK(ChooseFile(Pid(), dir + "\\session.wmf"));
    morvatest::PumpUntil([&] { return FileExists(dir + "\\session.wmf"); }, patience);

    std::string ps = PrintCard(*this, morvatest::PrinterOutputPath());  // with the print dialog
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

// The development window's console once a line of the test's own, written last, shows in it:
// every line written before is there too.
static std::string ConsoleAfterAllLines(morvarun::Morva& morva)
{
    morva.Eval("(card-delete 987654)");
    std::string console;
    morvatest::PumpUntil(
        [&] {
            console = morvarun::DeveloperConsole(morva.Pid());
            return console.find("Error in MorvaCardDelete: could not find card 987654") != std::string::npos;
        },
        patience);
    return console;
}

// A scratch folder with the symbol library, the type "Flow" and the definition list naming both.
static std::string FlowFiles(const char* scratch)
{
    std::string dir = morvatest::ScratchDir(scratch);
    REQUIRE(morvatest::WriteFile(dir + "\\shapes.slb", library));
    REQUIRE(morvatest::WriteFile(dir + "\\flow.def", flowType));
    REQUIRE(morvatest::WriteFile(dir + "\\types.def", definitionList));
    return dir;
}

// The second peer of the test below, in a process of its own: once told to go, it loads the card's
// file and lays the card out, and writes the two answers.
TEST_CASE("diagram load peer (a child process)")
{
    std::string dir = ddetest::Env("MORVA_LOAD_PEER_DIR");
    std::string service = ddetest::Env("MORVA_LOAD_PEER_SERVICE");
    std::string card = ddetest::Env("MORVA_LOAD_PEER_CARD");
    if (dir.empty() || service.empty())
        return;
    morvatest::DdeClient peer;
    REQUIRE(peer.Connect(service, "morva", patience));
    REQUIRE(ddetest::PumpUntil([&] { return ddetest::FileExists(dir + "\\go"); }));
    std::string answers;
    for (std::string call : {"(diagram-card-load-file " + card + " \"" + morvarun::ScriptPath(dir) + "/flow.dia\")",
                             "(diagram-card-layout-graph " + card + ")"}) {
        std::string value;
        answers += (peer.Execute(call) && peer.Request("value", &value) ? value : "<none>") + " ";
    }
    morvatest::WriteFile(dir + "\\answers", answers);
    morvatest::WriteFile(dir + "\\done", "done");
}

// Wine's DDE serves one peer's transaction after the other's, so the second peer's load comes once
// the first peer's has ended; a load nested inside another evaluation takes the same path (see the
// script function tests of diagram cards, where a handler runs inside the card's showing).
TEST_CASE_FIXTURE(morvarun::Morva, "a peer loads and lays out a card that another peer has loaded: no id is entered twice")
{
    std::string dir = FlowFiles("morva-diagram-peers");
    // The start-up script's error opens the development window, where the lines of the loads go.
    REQUIRE(morvatest::WriteFile(dir + "\\open.clp", "(no-such-function)\n"));
    WriteProfileStringA("morva", "showErrors", "1");
    WriteProfileStringA("morva", "mdi", "0");
    Start("-nobanner -server -port $SERVICE -def types.def -clips open.clp", {{"MORVA", dir}});
    REQUIRE(Connect());
    std::string card = Eval("(card-create 0 \"Diagram card\" 0 360 240 520 420)");
    REQUIRE(std::atol(card.c_str()) > 0);
    std::string file = "\"" + morvarun::ScriptPath(dir) + "/flow.dia\"";
    CHECK(Eval("(progn (node-image-create " + card + " Step) (node-image-create " + card + " Step))") != "-1");
    REQUIRE(Eval("(diagram-card-save-file " + card + " " + file + ")") == "1");

    morvatest::EnvGuard env;
    env.Set("MORVA_LOAD_PEER_DIR", dir.c_str());
    env.Set("MORVA_LOAD_PEER_SERVICE", service.c_str());
    env.Set("MORVA_LOAD_PEER_CARD", card.c_str());
    ddetest::Child peer("diagram load peer (a child process)");
    REQUIRE(peer.Started());
    REQUIRE(Eval("(diagram-card-load-file " + card + " " + file + ")") == "1");
    morvatest::WriteFile(dir + "\\go", "go");
    CHECK(peer.Wait() == 0);
    std::string count = Eval("(progn (bind ?n 0) (bind ?i (diagram-card-get-first-node-image " + card + " 0 0))"
                             " (while (<> ?i -1) (bind ?n (+ ?n 1)) (bind ?i (diagram-card-get-next-node-image))) ?n)");
    CHECK(count == "2");
    CHECK(morvatest::ReadFile(dir + "\\answers") == "1 1 ");
    std::string console = ConsoleAfterAllLines(*this);
    CHECK(console.find("Error in MorvaCardDelete: could not find card 987654") != std::string::npos);
    CHECK(console.find("hash table clash") == std::string::npos);
    CHECK(Quit());
}

TEST_CASE_FIXTURE(morvarun::Morva, "a diagram card's tool bar and the children of its frame have ids, the same each time")
{
    std::string dir = FlowFiles("morva-diagram-windows");
    WriteProfileStringA("morva", "showToolBarOnCreate", "1");
    WriteProfileStringA("morva", "mdi", "0");
    Start("-nobanner -server -port $SERVICE -def types.def", {{"MORVA", dir}});
    REQUIRE(Connect());
    std::string card = Eval("(card-create 0 \"Diagram card\" 0 360 240 520 420)");
    REQUIRE(std::atol(card.c_str()) > 0);
    std::string bar = Eval("(card-get-toolbar " + card + ")");
    REQUIRE(std::atol(bar.c_str()) > 0);
    CHECK(Eval("(card-get-toolbar " + card + ")") == bar);
    std::string frame = Eval("(card-get-frame " + card + ")");
    CHECK(Eval("(window-get-parent " + bar + ")") == frame);
    CHECK(Eval("(window-get-height " + bar + ")") != "0");

    // The frame's children, none of them made by a script: the canvas and the tool bar among them.
    const std::string walk = "(progn (bind ?ids \"\") (bind ?c (window-get-next-child " + frame +
                             " 0)) (while (<> ?c -1) (bind ?ids (str-cat ?ids ?c \" \"))"
                             " (bind ?c (window-get-next-child " + frame + " ?c))) ?ids)";
    std::string children = Eval(walk);
    CAPTURE(children);
    CHECK(children.find(bar + " ") != std::string::npos);
    CHECK(children.find(Eval("(card-get-canvas " + card + ")") + " ") != std::string::npos);
    CHECK(Eval(walk) == children);
    CHECK(Eval("(window-get-parent " + Eval("(card-get-canvas " + card + ")") + ")") == frame);

    // Closed, the card's windows are gone: their ids name nothing.
    CHECK(Eval("(card-quit " + card + " 2)") == "1");
    morvatest::PumpUntil([] { return false; }, 700);
    CHECK(Eval("(card-get-toolbar " + card + ")") == "0");
    CHECK(Eval("(window-get-height " + bar + ")") == "0");
    CHECK(Quit());
}

// The program reads a card's file from its own message loop (a script timer) and stops on a
// report box; the peer is served while the box is up, inside the reading of that card.
TEST_CASE_FIXTURE(morvarun::Morva, "a peer loading and deleting a card while the program reads that card is refused")
{
    std::string dir = FlowFiles("morva-diagram-reading");
    WriteProfileStringA("morva", "mdi", "0");
    Start("-nobanner -server -port $SERVICE -def types.def", {{"MORVA", dir}});
    REQUIRE(Connect());
    std::string card = Eval("(card-create 0 \"Diagram card\" 0 360 240 520 420)");
    REQUIRE(std::atol(card.c_str()) > 0);
    const std::string good = "\"" + morvarun::ScriptPath(dir) + "/good.dia\"";
    const std::string damaged = morvarun::ScriptPath(dir) + "/damaged.dia";
    CHECK(Eval("(progn (node-image-create " + card + " Step) (node-image-create " + card + " Step))") != "-1");
    REQUIRE(Eval("(diagram-card-save-file " + card + " " + good + ")") == "1");
    // The same diagram with one node of a type the definition lacks: its reading reports it.
    std::string text = morvatest::ReadFile(dir + "\\good.dia");
    size_t at = text.find("  type = \"Step\"", text.find("node("));
    REQUIRE(at != std::string::npos);
    text.replace(at, 15, "  type = \"Nope\"");
    REQUIRE(morvatest::WriteFile(dir + "\\damaged.dia", text));

    REQUIRE(morvatest::WriteFile(dir + "\\reading.clp",
                                 "(defglobal ?*timer* = 0)\n(deffunction read-damaged (?timer) (timer-stop ?timer)"
                                 " (diagram-card-load-file " + card + " \"" + damaged + "\"))\n"));
    REQUIRE(Eval("(load \"" + morvarun::ScriptPath(dir) + "/reading.clp\")") == "TRUE");
    REQUIRE(std::atol(Eval("(bind ?*timer* (timer-create))").c_str()) > 0);
    CHECK(Eval("(object-add-callback ?*timer* Notify read-damaged)") == "1");
    Eval("(timer-start ?*timer* 20)");
    morvatest::SeenDialog seen;
    HWND box = morvatest::WaitForBox(Pid(), "Morva Error", patience, &seen);
    REQUIRE(box != nullptr);
    CHECK(seen.text == "Error: cannot find node definition for Nope");
    // Served inside the reading: refused, the card and its ids left to the reading.
    CHECK(Eval("(diagram-card-load-file " + card + " " + good + ")") == "0");
    CHECK(Eval("(card-delete " + card + ")") == "0");
    morvatest::PressButton(box, "OK");
    morvatest::WaitGone(box, patience);
    // Any later report of the same reading is answered too.
    while (HWND more = morvatest::WaitForBox(Pid(), "Morva Error", 1500)) {
        morvatest::PressButton(more, "OK");
        morvatest::WaitGone(more, patience);
    }
    CHECK(Eval("(diagram-card-load-file " + card + " " + good + ")") == "1");
    std::string console = ConsoleAfterAllLines(*this);
    CAPTURE(console);
    CHECK(console.find("Error in MorvaDiagramCardLoadFile: card " + card + " is being shown or loaded") !=
          std::string::npos);
    CHECK(console.find("Error in MorvaCardDelete: card " + card + " is being shown or loaded") != std::string::npos);
    CHECK(console.find("hash table clash") == std::string::npos);
    CHECK(Quit());
}

namespace {

// The bitmap on the clipboard as another program reads it (empty when there is none).
morvatest::Pixels ClipboardBitmap()
{
    morvatest::Pixels pixels;
    if (OpenClipboard(nullptr)) {
        if (HBITMAP bitmap = (HBITMAP)GetClipboardData(CF_BITMAP))
            pixels = morvatest::ReadBitmap(bitmap);
        CloseClipboard();
    }
    return pixels;
}

}  // namespace

// Copy offers the selection's bitmap for later: the program draws it when another program reads
// it, and before it quits when nobody has.
TEST_CASE_FIXTURE(morvarun::Morva, "a copied selection's bitmap reaches other programs while the program runs and after it quits")
{
    std::string dir = FlowFiles("morva-diagram-clipboard");
    WriteProfileStringA("morva", "mdi", "0");
    Start("-nobanner -server -port $SERVICE -def types.def", {{"MORVA", dir}});
    REQUIRE(Connect());
    std::string card = Eval("(card-create 0 \"Diagram card\" 0 360 240 520 420)");
    REQUIRE(std::atol(card.c_str()) > 0);
    std::string second = Eval("(node-image-create " + card + " Step)");
    REQUIRE(Eval("(node-image-create " + card + " Step)") != "-1");
    CHECK(Eval("(diagram-image-move " + card + " " + second + " 200 120)") != "0");
    REQUIRE(Eval("(card-select-all " + card + ")") == "1");
    REQUIRE(Eval("(diagram-card-copy " + card + ")") == "1");
    morvatest::Pixels running = ClipboardBitmap();
    CHECK(running.width > 100);
    CHECK(running.height > 50);
    CHECK(running.CountOf(0xFFFFFF) < running.rgb.size());
    CHECK(running.CountOf(0x000000) > 0);

    // Copied again and not read: the program draws it as it quits.
    REQUIRE(Eval("(diagram-card-copy " + card + ")") == "1");
    DWORD code = 1;
    CHECK(Quit(&code));
    CHECK(code == 0);
    morvatest::Pixels after = ClipboardBitmap();
    CHECK(after.width == running.width);
    CHECK(after.height == running.height);
    CHECK(after.rgb == running.rgb);
}

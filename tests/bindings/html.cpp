// HTML viewer script functions, run from a script as a user's script runs them, on viewers in a
// real frame: pages opened by file and URL, the "OnOpenURL" veto, history, saving, the escaping
// of URLs and status texts that come from pages, and the viewer's ids.
#include "frame_fixture.h"

#include <string>

#include "addons/html/qzHtml.h"
#include "support/test_paths.h"
#include "windows/qzCanvas.h"

using bindingtest::Call;
using bindingtest::Pump;
using scripttest::Integer;
using scripttest::scriptErrors;
using scripttest::Text;

namespace {

// The HTML fixture loaded, in a frame of 500 x 420.
struct Running : bindingtest::WithFrame {
    Running() : WithFrame("html.clp", 500, 420) {}
    qzHtml* Viewer(long id) { return (qzHtml*)FindScriptObjectOfClass(id, QZ_CLASSINFO(qzHtml)); }
};

// A script string holding the text.
std::string Quoted(const std::string& text)
{
    std::string quoted = "\"";
    for (char c : text) {
        // The script reader ends a string at a bare quote and treats a backslash as an escape.
        // C:\T is therefore written as C:\\T inside the quotes and reads back as C:\T.
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

}  // namespace

TEST_CASE("a user's viewer: files and URLs opened, a veto, history and the source saved")
{
    Running run;
    // The result is not checked, since the call also fails when the directory is already there.
    // The REQUIRE on the first file written catches a directory that cannot be used.
    CreateDirectoryA("C:\\T", nullptr);
    const std::string page = "<HTML><TITLE>Page</TITLE><P>Hello <A HREF=\"p2.htm\">next</A></HTML>\n";
    REQUIRE(morvatest::WriteFile("C:\\T\\Page.htm", page));
    REQUIRE(morvatest::WriteFile("C:\\T\\p2.htm", "<P>second\n"));
    const std::string saved = morvatest::ScratchDir("html_scripts") + "\\saved.htm";
    // A copy left by an earlier run would let the final comparison pass without anything having
    // been saved.
    DeleteFileA(saved.c_str());

    long viewer = Integer(("(browse " + std::to_string(run.frameId) + " " + Quoted(saved) + ")").c_str());
    CHECK(viewer > 1);
    // A URL resolved against the page drops the drive's ':' (the viewer reads both forms).
    CHECK(run.Log() == "status Rendering...;status Done.;"
                       "1 file:///c:/t/page.htm;"
                       "status Rendering...;status Done.;"
                       "1 file:///c/t/p2.htm;"
                       "open page.htm;0 file:///c/t/p2.htm;"
                       "open page.htm;status Rendering...;status Done.;1 file:///c/t/page.htm;"
                       "0 file:///c/t/page.htm;"
                       "status Rendering...;status Done.;file:///c/t/p2.htm;"
                       "1;");
    CHECK(scriptErrors == "OnOpenURL callback for html canvas should return an integer (1 or 0)!\n");
    // The saved file is the page's source, markup and line end included, not the text as
    // displayed.
    CHECK(morvatest::ReadFile(saved) == "<P>second\n");
}

TEST_CASE("URLs and status texts from pages reach callbacks exactly as they are")
{
    Running run;
    long viewer = Integer(("(html-create " + std::to_string(run.frameId) + " 0 0 480 380)").c_str());
    qzHtml* v = run.Viewer(viewer);
    REQUIRE(v);
    EvaluateScriptCommand(Call("object-add-callback", viewer, "OnOpenURL on-open").c_str());
    EvaluateScriptCommand(Call("object-add-callback", viewer, "OnSetStatusText on-status").c_str());
    // The open below comes back as 0, so the URL need not name a real page.
    EvaluateScriptCommand("(bind ?*answer* 0)");
    // Pasted unescaped into a script command, the first quote would close the string and the
    // printout would run as a command of its own. The checks look for the text arriving whole and
    // for no such output.
    const std::string hostile = "x\")(printout t \"PWNED\")(\"";
    CHECK(Integer(Call("html-open-url", viewer, Quoted(hostile)).c_str()) == 0);
    CHECK(run.Log() == "open " + hostile + ";");
    CHECK(scripttest::engineOut.find("PWNED") == std::string::npos);

    // Hovering a link hands its HREF to the status callback.
    v->SetPage("<P><A HREF=\"c:\\dir\\a.htm\">a link</A> after", FALSE);
    // The page is laid out at a known size and painted before its link positions are read.
    v->SetSize(0, 0, 480, 380, 0);
    InvalidateRect(v->GetHWND(), nullptr, TRUE);
    UpdateWindow(v->GetHWND());
    Pump();
    run.Log();
    qzHtmlHotSpot* link = v->GetHotSpots();
    REQUIRE(link);
    // Five pixels in from the link's corner, so the point lies on the link and not on its border.
    const int x = int(link->x + 5), y = int(link->y + 5);
    POINT screen = {x, y};
    // The real cursor is put at the spot the posted message names, so a handler sees the same
    // place whether it reads the message or asks for the cursor position.
    ClientToScreen(v->GetHWND(), &screen);
    SetCursorPos(screen.x, screen.y);
    PostMessageA(v->GetHWND(), WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    Pump();
    // Searched for rather than compared whole, as other status texts may be logged around it. The
    // backslashes must come through unchanged.
    CHECK(run.Log().find("status c:\\dir\\a.htm;") != std::string::npos);
    CHECK(scripttest::engineOut.find("PWNED") == std::string::npos);
    CHECK(scriptErrors == "");
}

TEST_CASE("unknown viewers and parents, a viewer without a parent, and the ids that go with a viewer")
{
    Running run;
    // The failure value follows the return type: 0 here, an empty string for the current URL
    // below.
    CHECK(Integer("(html-open-url 5 \"a\")") == 0);
    CHECK(scriptErrors == "Error in html-open-url: could not find html 5.\n");
    scriptErrors.clear();
    CHECK(Text("(html-get-current-url 5)") == "");
    EvaluateScriptCommand("(html-back 5)");
    CHECK(scriptErrors == "Error in html-get-current-url: could not find html 5.\n"
                          "Error in html-back: could not find html 5.\n");
    scriptErrors.clear();

    // A live window of the wrong class, registered by hand, so that html-create meets an id that
    // exists but cannot be its parent.
    qzCanvas* canvas = new qzCanvas(run.frame, 0, 0, 50, 50);
    long canvasId = AddScriptObject(canvas);
    CHECK(Integer(Call("html-create", canvasId, "0 0 100 100").c_str()) == 0);
    CHECK(scriptErrors == "Type error: qzCanvas found where qzFrame expected.\n"
                          "Error in html-create: could not find parent window " + std::to_string(canvasId) + ".\n");
    scriptErrors.clear();
    RemoveScriptObject(canvas);

    long viewer = Integer(("(html-create " + std::to_string(run.frameId) + ")").c_str());
    CHECK(Text(Call("html-get-current-url", viewer).c_str()) == "");
    EvaluateScriptCommand(Call("html-back", viewer).c_str());  // no history: nothing happens
    CHECK(Integer(Call("html-open-url", viewer, "42").c_str()) == 0);  // no text: 0, silently
    CHECK(Integer(Call("html-save-file", viewer, "\"C:\\\\T\\\\none.htm\"").c_str()) == 0);  // no page
    // A refused save must not leave an empty file behind either.
    CHECK(GetFileAttributesA("C:\\T\\none.htm") == INVALID_FILE_ATTRIBUTES);
    long dc = ScriptObjectId(run.Viewer(viewer)->GetDC());
    CHECK(dc > 1);
    EvaluateScriptCommand(Call("object-add-callback", viewer, "OnDelete on-delete").c_str());
    CHECK(Integer(Call("object-delete", viewer).c_str()) == 1);
    CHECK(run.Log() == "deleted;");
    CHECK(FindScriptObject(viewer) == nullptr);
    // The device context's id goes with the viewer, although only the viewer was deleted by the
    // script.
    CHECK(FindScriptObject(dc) == nullptr);
    CHECK(scriptErrors == "");

    // Without a parent the viewer takes the size given.
    long lone = Integer("(html-create 0 10 10 200 150)");
    qzHtml* v = run.Viewer(lone);
    REQUIRE(v);
    int w = 0, h = 0;
    v->GetSize(&w, &h);
    CHECK(w == 200);
    CHECK(h == 150);
    // Only a range is checked: borders and a scroll bar may take some of the 200, by an amount
    // that depends on the system.
    CHECK(v->clientWidth > 0);
    CHECK(v->clientWidth <= 200);
    CHECK(Integer(Call("object-delete", lone).c_str()) == 1);
}

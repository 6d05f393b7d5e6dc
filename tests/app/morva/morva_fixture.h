// The program in the test prefix, started with a command line of the test's choosing, with the
// settings put back afterwards, and a DDE client for its script server.
#ifndef MORVA_TESTS_APP_MORVA_MORVA_FIXTURE_H
#define MORVA_TESTS_APP_MORVA_MORVA_FIXTURE_H

#include "support/morva_driver.h"
#include "support/settings_guard.h"
#include "support/test_paths.h"

#include <doctest/doctest.h>
#include <dlgs.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace morvarun {

// How long the program may take to show a window or answer; only a guard against hanging.
const DWORD patience = 30000;

// The rows of the first list box among the window's children.
inline std::vector<std::string> FirstListRows(HWND window)
{
    std::vector<std::string> rows;
    for (HWND child : morvatest::ChildWindows(window)) {
        if (morvatest::WindowClass(child) != "ListBox")
            continue;
        LRESULT count = SendMessageA(child, LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; i++) {
            // The control is asked in its own character set across the processes.
            wchar_t text[256] = L"";
            if (SendMessageW(child, LB_GETTEXTLEN, (WPARAM)i, 0) < 255)
                SendMessageW(child, LB_GETTEXT, (WPARAM)i, (LPARAM)text);
            char narrow[512] = "";
            WideCharToMultiByte(CP_ACP, 0, text, -1, narrow, sizeof narrow, nullptr, nullptr);
            rows.push_back(narrow);
        }
        break;
    }
    return rows;
}

// The file selector the process shows, waiting up to ms; null when none showed.
inline HWND FileSelector(DWORD pid, DWORD ms = patience)
{
    HWND selector = nullptr;
    morvatest::PumpUntil(
        [&] {
            for (HWND top : morvatest::TopWindows(pid))
                if (morvatest::WindowClass(top) == "#32770" && (GetDlgItem(top, cmb13) || GetDlgItem(top, edt1)))
                    selector = top;
            return selector != nullptr;
        },
        ms);
    return selector;
}

// Answers the next file selector of the process with the path.
inline bool ChooseFile(DWORD pid, const std::string& path, std::string* caption = nullptr)
{
    HWND selector = FileSelector(pid);
    if (!selector)
        return false;
    if (caption)
        *caption = morvatest::WindowTitle(selector);
    SetDlgItemTextA(selector, GetDlgItem(selector, cmb13) ? cmb13 : edt1, path.c_str());
    PostMessageA(selector, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(selector, IDOK));
    return morvatest::WaitGone(selector, patience);
}

// A path as a script string: forward slashes need no escapes.
inline std::string ScriptPath(std::string path)
{
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return path;
}

// The text of the development window's console (empty when it is not open).
inline std::string DeveloperConsole(DWORD pid)
{
    HWND frame = morvatest::WaitForWindow(pid, "Morva Developer", patience);
    if (!frame)
        return "";
    std::string text;
    for (HWND child : morvatest::ChildWindows(frame)) {
        char name[32] = "";
        GetClassNameA(child, name, sizeof name);
        if (_stricmp(name, "Edit") != 0 || !(GetWindowLongA(child, GWL_STYLE) & ES_READONLY))
            continue;
        LRESULT length = SendMessageA(child, WM_GETTEXTLENGTH, 0, 0);
        text.resize((size_t)length + 1);
        SendMessageA(child, WM_GETTEXT, (WPARAM)text.size(), (LPARAM)&text[0]);
        text.resize(strlen(text.c_str()));
    }
    return text;
}

// What the printer wrote to the file once a whole job is there (empty when none came in time).
inline std::string PrintedPages(const std::string& file)
{
    std::string ps;
    morvatest::PumpUntil(
        [&] {
            ps = morvatest::ReadFile(file);
            return ps.find("%%EOF") != std::string::npos;
        },
        patience);
    return ps;
}

// The list boxes among the window's children, in order.
inline std::vector<HWND> ListBoxes(HWND window)
{
    std::vector<HWND> lists;
    for (HWND child : morvatest::ChildWindows(window))
        if (_stricmp(morvatest::WindowClass(child).c_str(), "ListBox") == 0)
            lists.push_back(child);
    return lists;
}

// Selects the row of the list that reads the text, telling the dialog as a click would; false when
// there is none.
inline bool SelectRow(HWND dialog, HWND list, const char* text)
{
    LRESULT row = SendMessageA(list, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)text);
    if (row == LB_ERR)
        return false;
    SendMessageA(list, LB_SETCURSEL, (WPARAM)row, 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_SELCHANGE), (LPARAM)list);
    return true;
}

struct Morva {
    morvatest::SettingsGuard settings;
    std::string service = morvatest::UniqueService();
    std::unique_ptr<morvatest::ProgramRun> run;
    morvatest::DdeClient client;

    Morva() { settings.Clear(); }
    ~Morva()
    {
        client.Disconnect();
        if (run && run->Running()) {
            // A test that failed half-way: ask politely, then end it.
            if (HWND main = MainWindow(0))
                PostMessageA(main, WM_CLOSE, 0, 0);
            run->WaitExit(5000);
        }
    }

    // Starts the program; "$SERVICE" in the arguments becomes a service name of this run's own,
    // so a peer never reaches an earlier run still leaving.
    // The program's folder goes in front of PATH (unless the test sets PATH), so that the default
    // definition list beside the program is found whatever "MORVA" names.
    void Start(std::string arguments, std::vector<std::pair<std::string, std::string>> environment = {})
    {
        client.Disconnect();
        morvatest::PutProgramFolderOnPath(&environment);
        service = morvatest::UniqueService();
        for (size_t at; (at = arguments.find("$SERVICE")) != std::string::npos;)
            arguments.replace(at, 8, service);
        run.reset(new morvatest::ProgramRun(morvatest::ProgramPath("morva.exe"), arguments, environment));
        CAPTURE(run->StartError());
        REQUIRE(run->Started());
    }
    DWORD Pid() const { return run ? run->Pid() : 0; }
    // The main frame once it shows (null when it did not within ms).
    HWND MainWindow(DWORD ms = patience) { return morvatest::WaitForWindow(Pid(), "Morva", ms); }
    // Connects once start-up is over (the main frame shows): the server is registered while
    // start-up still runs, and an evaluation served then would share the result record with the
    // start-up's own events.
    bool Connect(const std::string& topic = "morva")
    {
        return MainWindow() != nullptr && client.Connect(service, topic, patience);
    }
    // Evaluates the expression and answers the "value" item ("<no data>" when none, with the
    // reason when the transaction itself failed).
    std::string Eval(const std::string& expression)
    {
        CHECK(client.Execute(expression));
        std::string value;
        if (client.Request("value", &value))
            return value;
        UINT error = client.LastError();
        return error == DMLERR_NO_ERROR || error == DMLERR_NOTPROCESSED
                   ? "<no data>"
                   : std::string("<no data: ") + qzDDEErrorText(error) + ">";
    }
    // "(quit 2)" over DDE; the program ends without asking.
    bool Quit(DWORD* exitCode = nullptr)
    {
        client.Execute("(quit 2)");
        client.Disconnect();
        return run->WaitExit(patience, exitCode);
    }
    // Closes the main frame as its close box would.
    bool Close()
    {
        HWND main = MainWindow();
        if (main)
            PostMessageA(main, WM_CLOSE, 0, 0);
        return run->WaitExit(patience);
    }
    // A key of the section "morva" of WIN.INI, where the settings go ("<none>" when absent).
    static std::string WinIni(const char* key)
    {
        char buf[256];
        GetProfileStringA("morva", key, "<none>", buf, sizeof buf);
        return buf;
    }
    // The main frame's "Browser" child (MDI mode), or null.
    static HWND Browser(HWND main)
    {
        for (HWND child : morvatest::ChildWindows(main))
            if (morvatest::WindowTitle(child) == "Browser")
                return child;
        return nullptr;
    }
    // Answers the box with OK and gives its text ("<no box>" when none showed).
    std::string AnswerBox(const std::string& caption)
    {
        morvatest::SeenDialog seen;
        HWND box = morvatest::WaitForBox(Pid(), caption, patience, &seen);
        if (!box)
            return "<no box>";
        morvatest::PressButton(box, "OK");
        morvatest::WaitGone(box, patience);
        return seen.text;
    }
};

}  // namespace morvarun

#endif

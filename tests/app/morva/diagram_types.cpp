// Diagram types in the running program: a definition list naming a diagram type's file loads the
// type at start-up, and the card chooser offers it under its category.
#include "morva_fixture.h"

using morvarun::patience;

TEST_CASE_FIXTURE(morvarun::Morva, "a diagram type of the definition list is offered by the card chooser")
{
    std::string dir = morvatest::ScratchDir("morva-diagram-types");
    REQUIRE(morvatest::WriteFile(dir + "\\flow.def", "diagram_definition(type = \"Flow\", category = \"Charts\").\n"
                                                     "node_definition(type = \"Step\").\n"
                                                     "arc_definition(type = \"Next\", can_connect_to = [\"*\"]).\n"));
    REQUIRE(morvatest::WriteFile(dir + "\\types.def", "definitions(morva_version = 1.87).\n"
                                                      "diagram_definition(file = \"flow.def\").\n"));
    Start("-nobanner -server -port $SERVICE -def \"" + dir + "\\types.def\"", {{"MORVA", dir}});
    REQUIRE(Connect());
    HWND main = MainWindow();

    PostMessageA(main, WM_COMMAND, MAKEWPARAM(22, 0), 0);  // New card
    HWND choice = morvatest::WaitForWindow(Pid(), "Choose a card type", patience);
    REQUIRE(choice != nullptr);
    std::vector<HWND> lists;
    for (HWND child : morvatest::ChildWindows(choice))
        if (_stricmp(morvatest::WindowClass(child).c_str(), "ListBox") == 0)
            lists.push_back(child);
    REQUIRE(lists.size() == 2);
    HWND categories = lists[0], types = lists[1];
    LRESULT row = SendMessageA(categories, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM) "Charts");
    REQUIRE(row != LB_ERR);
    SendMessageA(categories, LB_SETCURSEL, (WPARAM)row, 0);
    SendMessageA(choice, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(categories), LBN_SELCHANGE), (LPARAM)categories);
    CHECK(SendMessageA(types, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM) "Flow") != LB_ERR);
    REQUIRE(morvatest::PressButton(choice, "Cancel"));
    morvatest::WaitGone(choice, patience);
    CHECK(Quit());
}

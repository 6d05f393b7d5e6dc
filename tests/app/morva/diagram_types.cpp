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
    std::vector<HWND> lists = morvarun::ListBoxes(choice);
    REQUIRE(lists.size() == 2);
    REQUIRE(morvarun::SelectRow(choice, lists[0], "Charts"));
    CHECK(SendMessageA(lists[1], LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM) "Flow") != LB_ERR);
    REQUIRE(morvatest::PressButton(choice, "Cancel"));
    morvatest::WaitGone(choice, patience);
    CHECK(Quit());
}

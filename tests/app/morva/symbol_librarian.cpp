// The Symbol Librarian in the running program: a library that the definition list names is
// loaded at start-up beside "Standard", the main menu shows the librarian's window listing both,
// and the close sequence closes it with the program.
#include "morva_fixture.h"

TEST_CASE_FIXTURE(morvarun::Morva, "a listed library loads beside Standard and the librarian's window shows both")
{
    std::string dir = morvatest::ScratchDir("morva-symbol-librarian");
    REQUIRE(morvatest::WriteFile(dir + "\\shapes.slb",
                                 "symbol_library(program_version = 1.87, name = \"My Shapes\").\n\n"
                                 "node_image(type = \"rectangle\", id = 1, width = 30, height = 20, "
                                 "symbol_name = \"Box\").\n"));
    REQUIRE(morvatest::WriteFile(dir + "\\types.def",
                                 "definitions(morva_version = 1.87).\n\nsymbol_library(file = \"shapes.slb\").\n"));
    Start("-nobanner -server -port $SERVICE -def types.def", {{"MORVA", dir}});
    REQUIRE(Connect());
    HWND main = MainWindow();
    PostMessageA(main, WM_COMMAND, MAKEWPARAM(43, 0), 0);
    HWND librarian = morvatest::WaitForWindow(Pid(), "Symbol Librarian", morvarun::patience);
    REQUIRE(librarian != nullptr);
    CHECK(morvarun::FirstListRows(librarian) == std::vector<std::string>{"Standard", "My Shapes"});
    // Nothing changed: the program closes without a question, and ends cleanly (the libraries
    // and their shapes go with the definition list at the very end).
    client.Disconnect();
    PostMessageA(main, WM_CLOSE, 0, 0);
    DWORD code = 99;
    CHECK(run->WaitExit(morvarun::patience, &code));
    CHECK(code == 0);
}

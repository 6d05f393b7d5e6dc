// A package named as the program's only argument, quoted as the shell passes it: asked about,
// unpacked into the program directory, its file loaded, its association kept in the settings,
// and the package deleted because it lay in the temporary directory; and a package without a file
// to load, whose association then runs from a program directory with a blank in its name.
#include "morva_fixture.h"

TEST_CASE_FIXTURE(morvarun::Morva, "morva.exe p.mpk unpacks the package and keeps its association")
{
    std::string dir = morvatest::ScratchDir("morva-package");
    std::string program = dir + "\\prog";
    std::string temp = dir + "\\my temp";
    REQUIRE(CreateDirectoryA(program.c_str(), nullptr));
    REQUIRE(CreateDirectoryA(temp.c_str(), nullptr));
    const std::string source = "alpha\r\nbeta";
    std::string package = temp + "\\p.mpk";
    REQUIRE(morvatest::WriteFile(package, "#ASSOCIATION tst,Test,-f {MORVADIR}t.ind\r\n#FILE USER sub\\a.txt\r\n" +
                                              source + "\r\n#LOADFILE USER t.ind\r\nheader(morva_version = 1.87).\r\n"
                                                       "\r\n"));
    // Quoted, as the shell passes a file it opens: the folder's name holds a blank.
    Start("\"" + package + "\"", {{"MORVA", program}, {"TEMP", temp}});

    morvatest::SeenDialog question;
    HWND box = morvatest::WaitForBox(Pid(), "Morva Package", morvarun::patience, &question);
    REQUIRE(box);
    CHECK(question.text.find("\n    sub\\a.txt\n    t.ind  (loaded)\n") != std::string::npos);
    CHECK(question.text.find("Application association: tst,Test,-f {MORVADIR}t.ind") != std::string::npos);
    REQUIRE(morvatest::PressButton(box, "Yes"));

    HWND main = MainWindow();
    REQUIRE(main);
    CHECK(morvatest::ReadFile(program + "\\sub\\a.txt") == source + "\r\n");
    CHECK(morvatest::ReadFile(program + "\\t.ind") == "header(morva_version = 1.87).\r\n\r\n");
    CHECK(GetFileAttributesA(package.c_str()) == INVALID_FILE_ATTRIBUTES);

    // The Exit command; the settings written at exit hold the association.
    PostMessageA(main, WM_COMMAND, 6, 0);
    CHECK(run->WaitExit(morvarun::patience));
    CHECK(WinIni("ext1") == "tst,Test,-f {MORVADIR}t.ind");
}

TEST_CASE_FIXTURE(morvarun::Morva, "a package's association runs from a program directory whose name holds a blank")
{
    std::string dir = morvatest::ScratchDir("morva-package-blank");
    std::string program = dir + "\\my prog";
    REQUIRE(CreateDirectoryA(program.c_str(), nullptr));
    std::string package = dir + "\\p.mpk";
    // No file to load: the opener runs the association, whose "-f" names the index it unpacked.
    REQUIRE(morvatest::WriteFile(package, "#ASSOCIATION tst,Test,-nobanner -f {MORVADIR}\\t.ind\r\n#FILE USER t.ind\r\n"
                                          "header(morva_version = 1.87, top_card = 900, no_cards = 1, no_links = 0).\r\n"
                                          "card(id = 900, type = \"Text card\", title = \"Installed\", special_item = 901).\r\n"
                                          "item(id = 901, type = \"Default item\", card = 900).\r\n"));
    Start(package, {{"MORVA", program}});

    HWND box = morvatest::WaitForBox(Pid(), "Morva Package", morvarun::patience);
    REQUIRE(box);
    REQUIRE(morvatest::PressButton(box, "Yes"));
    // The index was read from the whole path: its top card shows in the main frame, and no error
    // came first.
    HWND main = MainWindow();
    REQUIRE(main);
    auto shown = [&] {
        for (HWND child : morvatest::ChildWindows(main))
            if (morvatest::WindowTitle(child) == "Installed")
                return true;
        return false;
    };
    CHECK(morvatest::PumpUntil(shown, morvarun::patience));
    CHECK(morvatest::WaitForBox(Pid(), "Morva Error", 0) == nullptr);
    CHECK(Close());
}

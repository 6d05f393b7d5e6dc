// A package named as the program's only argument, quoted as the shell passes it: asked about,
// unpacked into the program directory, its file loaded, its association kept in the settings,
// and the package deleted because it lay in the temporary directory.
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

// The index named with "-f" is read at start-up: a file that is no index is reported and the
// program starts all the same; and the card functions scripts reach for are there.
#include "morva_fixture.h"

TEST_CASE_FIXTURE(morvarun::Morva, "\"-f\" with a file that is no index reports it and starts all the same")
{
    std::string dir = morvatest::ScratchDir("morva-index-start");
    std::string path = dir + "\\broken.ind";
    REQUIRE(morvatest::WriteFile(path, "card(id = 3, type = \"Text card\").\n"));
    Start("-nobanner -f " + path, {{"MORVA", dir}});
    CHECK(AnswerBox("Morva Error") == path + " is not a valid index file!");
    CHECK(AnswerBox("Morva Error") == "Could not open index file " + path);
    CHECK(MainWindow() != nullptr);
    CHECK(Close());
}

TEST_CASE_FIXTURE(morvarun::Morva, "an index read at start-up; \"card-quit\" of a card that is not there answers 0")
{
    std::string dir = morvatest::ScratchDir("morva-index-start");
    std::string path = dir + "\\plain.ind";
    REQUIRE(morvatest::WriteFile(path, "header(morva_version = 1.87, top_card = 0, no_cards = 0, no_links = 0).\n"));
    Start("-nobanner -server -port $SERVICE -f " + path, {{"MORVA", dir}});
    REQUIRE(Connect());
    CHECK(Eval("(card-quit 123456)") == "0");
    CHECK(Eval("(card-quit 123456 2)") == "0");
    CHECK(Eval("(quit-card 123456)") == "0");
    CHECK(Quit());
}

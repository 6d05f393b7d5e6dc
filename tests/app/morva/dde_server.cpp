// The script-evaluation DDE server as another program sees it: expressions evaluated, their
// results read back by type and value, the topics it refuses, and a quit that ends the program.
#include "morva_fixture.h"

TEST_CASE_FIXTURE(morvarun::Morva, "a peer evaluates expressions and reads their type and value")
{
    Start("-nobanner -server -port $SERVICE");
    REQUIRE(Connect());
    struct {
        const char* expression;
        const char* type;
        const char* value;
    } rows[] = {
        {"(+ 1 2)", "long", "3"},
        {"(/ 1 4)", "double", "0.2500"},
        {"(sym-cat morva -run)", "string", "morva-run"},
        {"\"a text\"", "string", "a text"},
        {"(no-such-function)", "unknown", "<no data>"},
    };
    for (const auto& row : rows) {
        std::string expression = row.expression;
        CAPTURE(expression);
        CHECK(Eval(row.expression) == row.value);
        std::string type;
        CHECK(client.Request("type", &type));
        CHECK(type == row.type);
    }
    // Item names in any case: DDE's string handles keep the case of their first user.
    std::string type;
    CHECK(client.Request("TYPE", &type));
    CHECK(type == "unknown");
    std::string other;
    CHECK_FALSE(client.Request("other", &other));
    CHECK_FALSE(client.Request("values", &other));
    // An expression longer than the program's shared text buffer (1,500 bytes) is evaluated whole.
    CHECK(Eval("(str-length \"" + std::string(2900, 'x') + "\")") == "2900");
    CHECK(Quit());
}

TEST_CASE_FIXTURE(morvarun::Morva, "the topic \"STDIO\" is served only with \"-pipe\"")
{
    Start("-nobanner -server -port $SERVICE");
    REQUIRE(Connect("anything"));
    client.Disconnect();
    CHECK_FALSE(client.Connect(service, "STDIO"));
    REQUIRE(Connect());
    CHECK(Quit());

    Start("-nobanner -server -pipe -port $SERVICE");
    REQUIRE(Connect("STDIO"));
    CHECK(Eval("(* 6 7)") == "42");
    CHECK(Quit());
}

TEST_CASE_FIXTURE(morvarun::Morva, "\"-server\" without \"-port\" serves on 4242")
{
    Start("-nobanner -server");
    service = "4242";
    REQUIRE(Connect());
    CHECK(Eval("(+ 1 2)") == "3");
    CHECK(Quit());
}

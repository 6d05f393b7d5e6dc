// The argument checks of the class library's script families: a function that takes a fixed
// number of arguments refuses one more or one fewer, one with optional arguments refuses fewer
// than its fixed ones, before anything is done, the engine's complaint naming the wrapper, and
// answers the failure value of its type.
#include "binding_fixture.h"

#include "count_tables.h"
#include "scripthost/general_counts.h"
#include "support/wrong_counts.h"

#include <string>
#include <vector>

using namespace bindingtest;

namespace {

using namespace bindingcounts;

// What the engine and the script functions wrote since the last call.
std::string Said()
{
    std::string text = scripttest::engineErr + scripttest::scriptErrors;
    scripttest::engineErr.clear();
    scripttest::scriptErrors.clear();
    return text;
}

}  // namespace

TEST_CASE("every function refuses a wrong argument count, naming its wrapper and answering its failure value")
{
    Running run("items.clp");
    const struct {
        const char* family;
        const std::vector<morvatest::FixedCount>& table;
    } families[] = {
        {"windows, controls, dates, databases and device contexts", exactCounts},
        {"with optional arguments", leastCounts},
        {"KQML", kqml},
        {"DDE", dde},
        {"makers", makers},
    };
    for (const auto& f : families) {
        INFO(f.family);
        morvatest::CheckWrongCounts(f.table, Said);
    }
}

TEST_CASE("every registered wrapper of the library and the script host is in a table of argument counts")
{
    Running run("items.clp");
    morvatest::CheckEveryWrapperListed({&exactCounts, &leastCounts, &kqml, &dde, &makers, &generalcounts::generalCounts},
                                       {&uncounted, &generalcounts::uncounted});
}

TEST_CASE("colour-create takes one name or three levels, and refuses other counts")
{
    Running run("items.clp");
    for (const char* call : {"(colour-create)", "(colour-create 0 0)", "(colour-create 0 0 0 0)"}) {
        CAPTURE(call);
        Said();
        morvatest::Answer answered = morvatest::AnswerOf(ScriptEnvironment(), call);
        CHECK(Said().find("Function clipsColourCreate expected") != std::string::npos);
        CHECK(answered.type == INTEGER);
        CHECK(answered.integer == 0);
    }
}


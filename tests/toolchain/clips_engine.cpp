// The script engine, built for the target, evaluates an expression.
#include <doctest/doctest.h>

#include <string>

extern "C" {
#include <clips.h>
}

// The program supplies the engine's user-function hooks.
extern "C" void UserFunctions(void) {}
extern "C" void EnvUserFunctions(void*) {}

TEST_CASE("the script engine adds two numbers")
{
    void* env = CreateEnvironment();
    REQUIRE(env != nullptr);
    DATA_OBJECT result;
    CHECK(EnvEval(env, "(+ 1 2)", &result) == 1);
    CHECK(GetType(result) == INTEGER);
    CHECK(DOToLong(result) == 3);
    CHECK(EnvEval(env, "(str-cat \"a\" \"b\")", &result) == 1);
    CHECK(std::string(DOToString(result)) == "ab");
    DestroyEnvironment(env);
}

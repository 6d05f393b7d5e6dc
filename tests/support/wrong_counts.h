// Calls of a script function with a wrong number of arguments, for the tables of argument checks.
#ifndef MORVA_TESTS_SUPPORT_WRONG_COUNTS_H
#define MORVA_TESTS_SUPPORT_WRONG_COUNTS_H

#include <doctest/doctest.h>

#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "scripthost/ClipsEngine.h"
#include "scripthost/ScriptEngine.h"
#include "scripthost/ScriptEvaluation.h"

namespace morvatest {

constexpr bool exactly = false, atLeast = true;

// A script function's argument check: the name the check gives, and exactly (or at least) how
// many arguments it wants. An integer function answers `failure` when the check fails; the
// others answer the empty value of their type.
struct FixedCount {
    const char* name;
    const char* check;
    int count;
    bool atLeast = false;
    long failure = 0;
};

// The calls of the function with one argument more and (when it takes any) one fewer than its
// count, each argument 0.
inline std::vector<std::string> WrongCountCalls(const char* name, int count)
{
    std::vector<std::string> calls;
    for (int given : {count + 1, count - 1}) {
        if (given < 0)
            continue;
        std::string call = std::string("(") + name;
        for (int i = 0; i < given; i++)
            call += " 0";
        calls.push_back(call + ")");
    }
    return calls;
}

// What a call answered: its type and value.
struct Answer {
    int type = -1;
    long long integer = 0;
    double real = -1;
    std::string text;
    long length = -1;
};
inline Answer answer;

inline void KeepAnswer(void* env)
{
    DATA_OBJECT value;
    EnvRtnUnknown(env, 1, &value);
    answer = Answer();
    answer.type = value.type;
    if (value.type == INTEGER)
        answer.integer = DOToLong(value);
    else if (value.type == FLOAT)
        answer.real = DOToDouble(value);
    else if (value.type == STRING || value.type == SYMBOL || value.type == INSTANCE_NAME)
        answer.text = DOToString(value);
    else if (value.type == MULTIFIELD)
        answer.length = GetDOLength(value);
}

// The answer of the call, kept although the engine stops the evaluation around a wrong count.
inline Answer AnswerOf(void* env, const std::string& call)
{
    if (!FindFunction(env, "wrong-count-answer"))
        EnvDefineFunction2(env, "wrong-count-answer", 'v', PTIEF KeepAnswer, "KeepAnswer", nullptr);
    answer = Answer();
    EvaluateScriptCommand(("(wrong-count-answer " + call + ")").c_str());
    return answer;
}

// Calls each function of the table with one argument more and one fewer than an exact count, or
// one fewer than its least count. Each call must give the engine's complaint under the check's
// name, answer the failure value of the function's type and do nothing: with every argument 0 a
// wrapper that went on would look up a missing object and write its line. `said` gives, and
// then forgets, what the engine and the script functions wrote.
template <class Said> void CheckWrongCounts(const std::vector<FixedCount>& table, Said said)
{
    void* env = ScriptEnvironment();
    for (const FixedCount& f : table) {
        struct FunctionDefinition* function = FindFunction(env, f.name);
        CHECK_MESSAGE(function != nullptr, f.name);
        if (!function)
            continue;
        std::vector<std::string> calls = WrongCountCalls(f.name, f.count);
        if (f.atLeast)
            calls.erase(calls.begin());
        for (const std::string& call : calls) {
            CAPTURE(call);
            said();
            Answer answered = AnswerOf(env, call);
            std::string text = said();
            CHECK(text.find(std::string("Function ") + f.check + (f.atLeast ? " expected at least " : " expected exactly ") +
                            std::to_string(f.count) + " argument") != std::string::npos);
            CHECK(text.find("could not") == std::string::npos);
            CHECK(text.find("Type error") == std::string::npos);
            switch (function->returnValueType) {
            case 'l':
            case 'i':
            case 'g':
                CHECK(answered.type == INTEGER);
                CHECK(answered.integer == f.failure);
                break;
            case 'd':
            case 'f':
                CHECK(answered.type == FLOAT);
                CHECK(answered.real == 0.0);
                break;
            case 's':
                CHECK(answered.type == STRING);
                CHECK(answered.text == "");
                break;
            case 'w':
                CHECK(answered.type == SYMBOL);
                CHECK(answered.text == "");
                break;
            case 'b':
                CHECK(answered.type == SYMBOL);
                CHECK(answered.text == "FALSE");
                break;
            case 'o':
                CHECK(answered.type == INSTANCE_NAME);
                CHECK(answered.text == "");
                break;
            case 'm':
                CHECK(answered.type == MULTIFIELD);
                CHECK(answered.length == 0);
                break;
            default:  // 'v': nothing to answer
                break;
            }
        }
    }
}

// Every wrapper of the program that the engine holds (named "clips...", or the callbacks' and
// the fact test's) is called by one of the tables, under its own name or an older one, or is
// named among the functions that check no count.
inline void CheckEveryWrapperListed(std::initializer_list<const std::vector<FixedCount>*> tables,
                                    std::initializer_list<const std::vector<const char*>*> uncounted)
{
    void* env = ScriptEnvironment();
    // By the wrappers' names: the compiler may fold wrappers of the same code into one.
    std::set<std::string> wrappers;
    auto add = [&](const char* name) {
        if (struct FunctionDefinition* function = FindFunction(env, name))
            wrappers.insert(function->actualFunctionName);
    };
    for (const std::vector<FixedCount>* table : tables)
        for (const FixedCount& f : *table)
            add(f.name);
    for (const std::vector<const char*>* names : uncounted)
        for (const char* name : *names)
            add(name);
    for (struct FunctionDefinition* f = GetFunctionList(env); f; f = f->next) {
        std::string actual = f->actualFunctionName;
        if (actual.rfind("clips", 0) == 0 || actual.rfind("qzc", 0) == 0 || actual == "FactStringExistp")
            CHECK_MESSAGE(wrappers.count(actual) == 1, std::string(ValueToString(f->callFunctionName)));
    }
}

}  // namespace morvatest

#endif

// The CLIPS forms in the script engine itself: template output loads and
// gives the facts, and clause data cannot add constructs or run functions.
#include <doctest/doctest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/qzProlog.h"
#include "support/test_paths.h"

// The engine declares a GetFocus of its own, which windows.h already has.
#define GetFocus ClipsGetFocus
extern "C" {
#include <clips.h>
}
#undef GetFocus

// The engine's user-function hooks; this test program registers none.
extern "C" void UserFunctions(void) {}
extern "C" void EnvUserFunctions(void*) {}

namespace {

struct Engine
{
    Engine() : env(CreateEnvironment()) {}
    ~Engine() { DestroyEnvironment(env); }

    // Loads a file written by the given writer; the load result of the engine.
    template <class Writer> int Load(const std::string& path, Writer write)
    {
        {
            std::ofstream out(path.c_str());
            write(out);
        }
        int loaded = EnvLoad(env, path.c_str());
        EnvReset(env);
        return loaded;
    }

    std::string Text(const char* expression)
    {
        DATA_OBJECT result;
        if (!EnvEval(env, expression, &result))
            return "(eval failed)";
        int type = GetType(result);
        if (type == STRING || type == SYMBOL)
            return DOToString(result);
        if (type == INTEGER)
            return std::to_string(DOToLong(result));
        return "(other)";
    }

    // Relation names of all facts.
    std::vector<std::string> Relations()
    {
        std::vector<std::string> names;
        for (void* fact = EnvGetNextFact(env, nullptr); fact; fact = EnvGetNextFact(env, fact))
            names.push_back(EnvGetDeftemplateName(env, EnvFactDeftemplate(env, fact)));
        return names;
    }

    void* env;
};

void AddTemplates(PrologDatabase& db)
{
    FactTemplate* node = new FactTemplate("node");
    node->AddSlot("id", nullptr, FALSE);
    node->AddSlot("title", "\"untitled\"", FALSE);
    node->AddSlot("kind", nullptr, FALSE);
    node->AddSlot("tags", nullptr, TRUE);
    db.AddTemplate(node);
    FactTemplate* arc = new FactTemplate("arc");
    arc->AddSlot("from", nullptr, FALSE);
    arc->AddSlot("to", nullptr, FALSE);
    db.AddTemplate(arc);
}

}  // namespace

TEST_CASE("the engine loads facts written with templates")
{
    PrologDatabase db;
    AddTemplates(db);
    REQUIRE(db.ReadFromString("node(id = 1, title = \"First \\\"one\\\" C:\\\\dir\", kind = box, tags = [a, b, 3], x = 5).\n"
                              "node(id = 2, kind = 'Round Box', size = 2.5).\n"
                              "arc(from = 1, to = 2).\n"
                              "other(id = 9).\n"));
    Engine engine;
    std::string path = morvatest::ScratchDir("clause_clips") + "\\facts.clp";
    CHECK(engine.Load(path, [&](std::ostream& out) { db.WriteClipsWithTemplates(out); }) == 1);
    CHECK(engine.Text("(length$ (find-all-facts ((?f node)) TRUE))") == "2");
    CHECK(engine.Text("(length$ (find-all-facts ((?f arc)) TRUE))") == "1");
    CHECK(engine.Text("(fact-slot-value (nth$ 1 (find-all-facts ((?f node)) (= ?f:id 1))) title)") ==
          "First \"one\" C:\\dir");
    CHECK(engine.Text("(fact-slot-value (nth$ 1 (find-all-facts ((?f node)) (= ?f:id 2))) title)") == "untitled");
    CHECK(engine.Text("(fact-slot-value (nth$ 1 (find-all-facts ((?f node)) (= ?f:id 2))) kind)") == "Round Box");
    CHECK(engine.Text("(implode$ (fact-slot-value (nth$ 1 (find-all-facts ((?f node)) (= ?f:id 1))) tags))") ==
          "a b 3");
}

TEST_CASE("clause data cannot add constructs or call functions in the engine")
{
    PrologDatabase db;
    AddTemplates(db);
    // Each value tries to leave its slot: a string closing itself, a word
    // with parentheses, a list shaped like a function call.
    PrologTerm* strings = new PrologTerm("node");
    strings->AddAttributeValue("id", 1L);
    strings->AddAttributeValueString("title", "x\")) (assert (pwned1)) (deffacts more (pwned2 \"");
    strings->AddAttributeValueWord("kind", "y)) (assert (pwned3)) (z");
    db.Append(strings);
    Engine engine;
    std::string dir = morvatest::ScratchDir("clause_clips_data");
    CHECK(engine.Load(dir + "\\strings.clp", [&](std::ostream& out) { db.WriteClipsWithTemplates(out); }) == 1);
    CHECK(engine.Text("(fact-slot-value (nth$ 1 (find-all-facts ((?f node)) TRUE)) title)") ==
          "x\")) (assert (pwned1)) (deffacts more (pwned2 \"");
    CHECK(engine.Text("(fact-slot-value (nth$ 1 (find-all-facts ((?f node)) TRUE)) kind)") ==
          "y)) (assert (pwned3)) (z");

    // Lists shaped like function calls, in single and multi-field slots and in
    // a fact without template (whose parenthesised slots the engine would
    // take as calls): the engine may reject them but never calls anything.
    PrologDatabase calls;
    AddTemplates(calls);
    REQUIRE(calls.ReadFromString("node(id = 2, title = [assert, [pwned4]]).\n"
                                 "node(id = 3, tags = [a, [assert, [pwned5]]]).\n"
                                 "loose(assert = [pwned6]).\n"));
    Engine filtered, all;
    filtered.Load(dir + "\\filtered.clp", [&](std::ostream& out) { calls.WriteClipsWithTemplates(out); });
    all.Load(dir + "\\all.clp", [&](std::ostream& out) { calls.WriteClips(out); });
    for (Engine* e : {&engine, &filtered, &all})
        for (const std::string& relation : e->Relations()) {
            CAPTURE(relation);
            CHECK(relation.find("pwned") == std::string::npos);
        }
    // The engine does run calls in facts: the same data written plainly would.
    Engine plain;
    plain.Load(dir + "\\plain.clp", [&](std::ostream& out) { out << "(deffacts f (loose (assert (pwned6))))\n"; });
    std::vector<std::string> relations = plain.Relations();
    CHECK(std::find(relations.begin(), relations.end(), "pwned6") != relations.end());
}

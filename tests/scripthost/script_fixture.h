// The script engine started once for the test program, with what it prints and what the script
// functions write to their error stream caught for the tests to read.
#ifndef MORVA_TESTS_SCRIPTHOST_SCRIPT_FIXTURE_H
#define MORVA_TESTS_SCRIPTHOST_SCRIPT_FIXTURE_H

#include <doctest/doctest.h>

#include <string>

#include "scripthost/ClipsEngine.h"
#include "scripthost/ScriptCallbacks.h"
#include "scripthost/ScriptEngine.h"
#include "scripthost/ScriptErrorStream.h"
#include "scripthost/ScriptEvaluation.h"
#include "scripthost/ScriptObjectTable.h"

namespace scripttest {

// "stdout" of the engine, its error and warning output, and the script error stream.
inline std::string engineOut, engineErr, scriptErrors;

inline int CaptureQuery(void*, const char* name)
{
    std::string n = name;
    return n == "stdout" || n == "werror" || n == "wwarning" || n == "wtrace" || n == "wdisplay";
}

inline int CapturePrint(void*, const char* name, const char* text)
{
    std::string n = name;
    (n == "werror" || n == "wwarning" ? engineErr : engineOut) += text;
    return 1;
}

inline int CaptureGetc(void*, const char*) { return -1; }
inline int CaptureUngetc(void*, int c, const char*) { return c; }
inline int CaptureExit(void*, int) { return 1; }

inline long CaptureScriptOutput(const char* text)
{
    scriptErrors += text;
    return (long)std::string(text).size();
}

// Script functions of the tests:
//   (nested "<command>")      evaluates the command with EvaluateScriptCommand, answers nothing
//   (run-batch "<path>")      runs a batch file with RunBatchFile
//   (source-open "<name>")    1 while an input source of that name is open, else 0
//   (object-class <id>)       the class name of a registered object, or "none"
inline void TestNested(void* env)
{
    const char* command = EnvRtnLexeme(env, 1);
    if (command)
        EvaluateScriptCommand(command);
}

inline long TestRunBatch(void* env)
{
    const char* path = EnvRtnLexeme(env, 1);
    return path ? RunBatchFile(path) : -1;
}

inline long TestSourceOpen(void* env)
{
    const char* name = EnvRtnLexeme(env, 1);
    return name && QueryRouters(env, name) ? 1 : 0;
}

inline void* TestObjectClass(void* env)
{
    qzClassRecord* record = nullptr;
    qzObject* object = FindScriptObject(ScriptIdArgument(env, 1), &record);
    return EnvAddSymbol(env, object && record ? record->GetClassName() : "none");
}

// Starts the engine on first use; empties the captures and the engine's constructs.
struct Engine {
    Engine()
    {
        static bool started = false;
        if (!started) {
            started = true;
            // The class records' bases, as the library's start-up resolves them.
            qzClassRecord::InitializeClasses();
            RegisterEventInvokers();
            AddScriptYield();
            EnvAddRouter(ScriptEnvironment(), "test-capture", 50, CaptureQuery, CapturePrint, CaptureGetc,
                         CaptureUngetc, CaptureExit);
            ScriptOutputSink = CaptureScriptOutput;
            void* e = ScriptEnvironment();
            EnvDefineFunction2(e, "nested", 'v', PTIEF TestNested, "TestNested", "11s");
            EnvDefineFunction2(e, "run-batch", 'l', PTIEF TestRunBatch, "TestRunBatch", "11s");
            EnvDefineFunction2(e, "source-open", 'l', PTIEF TestSourceOpen, "TestSourceOpen", "11s");
            EnvDefineFunction2(e, "object-class", 'w', PTIEF TestObjectClass, "TestObjectClass", "11i");
        }
        env = ScriptEnvironment();
        REQUIRE(env != nullptr);
        EvaluateScriptCommand("(clear)");
        Clear();
    }
    void Clear()
    {
        engineOut.clear();
        engineErr.clear();
        scriptErrors.clear();
    }
    void* env = nullptr;
};

// Answers of the result record after evaluating "(return-result <expression>)".
inline long Integer(const char* expression)
{
    CallbackResult.type = ScriptResultNone;
    EvaluateScriptCommand((std::string("(return-result ") + expression + ")").c_str());
    CHECK(CallbackResult.type == ScriptResultInteger);
    return CallbackResult.type == ScriptResultInteger ? CallbackResult.integer : -999999;
}

inline std::string Text(const char* expression)
{
    CallbackResult.type = ScriptResultNone;
    EvaluateScriptCommand((std::string("(return-result ") + expression + ")").c_str());
    CHECK(CallbackResult.type == ScriptResultString);
    return CallbackResult.type == ScriptResultString ? CallbackResult.text : "(no text)";
}

}  // namespace scripttest

#endif

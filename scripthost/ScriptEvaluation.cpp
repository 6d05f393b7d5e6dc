#include "scripthost/ScriptEvaluation.h"

#include <stdint.h>
#include <cstdio>
#include <cstring>
#include <cctype>
#include <deque>
#include <string>
#include <vector>

#include "foundation/qzString.h"
#include "foundation/qzPathUtils.h"
#include "foundation/qzSysUtils.h"
#include "foundation/qzUtilities.h"
#include "scripthost/ClipsEngine.h"
#include "scripthost/ScriptEngine.h"
#include "windows/qzApp.h"
#include "windows/qzCommonDialogs.h"

ScriptResultRecord CallbackResult = {ScriptResultNone, nullptr, 0, 0.0};
int scriptPrintResult = 1;
unsigned long scriptYieldInterval = 10;

namespace {

long commandCounter = 0;

// The engine's state of the command being run at the top level. The engine's own router sets
// and clears these; a nested evaluation that cleared them would let the engine reclaim the
// values the outer evaluation still uses, so each evaluation puts back what it found.
struct TopLevelState {
    explicit TopLevelState(void* environment)
        : env(environment), parsing(CommandLineData(env)->ParsingTopLevelCommand),
          evaluating(CommandLineData(env)->EvaluatingTopLevelCommand),
          command(CommandLineData(env)->CurrentCommand)
    {
    }
    void RestoreParsing() { CommandLineData(env)->ParsingTopLevelCommand = parsing; }
    void RestoreEvaluating()
    {
        CommandLineData(env)->EvaluatingTopLevelCommand = evaluating;
        CommandLineData(env)->CurrentCommand = command;
    }

    void* env;
    int parsing;
    int evaluating;
    struct expr* command;
};

void PrintLineEnd(void* env, const char* logicalName)
{
    EnvPrintRouter(env, logicalName, "\n");
}

// RouteCommand on an open source; the caller closes nothing and cleans up.
int RouteFromSource(void* env, const char* source)
{
    struct token token;
    GetToken(env, source, &token);

    if (token.type == FLOAT || token.type == INTEGER || token.type == SYMBOL || token.type == STRING) {
        CloseStringSource(env, source);
        PrintAtom(env, STDOUT, token.type, token.value);
        PrintLineEnd(env, STDOUT);
        return 1;
    }

    if (token.type == GBL_VARIABLE) {
        CloseStringSource(env, source);
        DATA_OBJECT value;
        struct expr* constant = GenConstant(env, token.type, token.value);
        EvaluateExpression(env, constant, &value);
        ReturnExpression(env, constant);
        PrintDataObject(env, STDOUT, &value);
        PrintLineEnd(env, STDOUT);
        return 1;
    }

    if (token.type != LPAREN) {
        PrintErrorID(env, "COMMLINE", 1, FALSE);
        EnvPrintRouter(env, WERROR, "Expected a '(', constant, or global variable\n");
        CloseStringSource(env, source);
        return 0;
    }

    GetToken(env, source, &token);
    if (token.type != SYMBOL) {
        PrintErrorID(env, "COMMLINE", 2, FALSE);
        EnvPrintRouter(env, WERROR, "Expected a command.\n");
        CloseStringSource(env, source);
        return 0;
    }
    const char* name = ValueToString(token.value);

    int constructResult = ParseConstruct(env, name, source);
    if (constructResult != -1) {
        CloseStringSource(env, source);
        if (constructResult == 1) {
            EnvPrintRouter(env, WERROR, "\nERROR:\n");
            PrintInChunks(env, WERROR, GetPPBuffer(env));
            EnvPrintRouter(env, WERROR, "\n");
        }
        DestroyPPBuffer(env);
        return constructResult;
    }

    TopLevelState outer(env);
    int dangling = ConstructData(env)->DanglingConstructs;
    CommandLineData(env)->ParsingTopLevelCommand = TRUE;
    struct expr* call = Function2Parse(env, source, name);
    outer.RestoreParsing();
    ClearParsedBindNames(env);
    if (!call) {
        ConstructData(env)->DanglingConstructs = dangling;
        CloseStringSource(env, source);
        return 0;
    }

    DATA_OBJECT result;
    ExpressionInstall(env, call);
    CommandLineData(env)->EvaluatingTopLevelCommand = TRUE;
    CommandLineData(env)->CurrentCommand = call;
    EvaluateExpression(env, call, &result);
    outer.RestoreEvaluating();
    ExpressionDeinstall(env, call);
    ReturnExpression(env, call);
    ConstructData(env)->DanglingConstructs = dangling;

    if (result.type != RVOID && scriptPrintResult) {
        PrintDataObject(env, STDOUT, &result);
        PrintLineEnd(env, STDOUT);
    }
    // Closed only now: the call may read further from its source while it runs.
    CloseStringSource(env, source);
    return 1;
}

void ClearEngineFlags(void* env)
{
    SetHaltExecution(env, FALSE);
    SetEvaluationError(env, FALSE);
}

void StoreText(const char* text)
{
    delete[] CallbackResult.text;
    CallbackResult.text = qzCopyString(text);
    CallbackResult.type = ScriptResultString;
}

// "return-result": stores its one argument in the result record and answers nothing.
void clipsReturnResult(void* env)
{
    // The first argument is the answer; any after it are not looked at.
    if (EnvArgCountCheck(env, "return-result", AT_LEAST, 1) == -1) {
        CallbackResult.type = ScriptResultNone;
        return;
    }
    // A handler that failed has answered nothing; only an error of this argument counts.
    int earlierError = GetEvaluationError(env);
    SetEvaluationError(env, FALSE);
    DATA_OBJECT value;
    EnvRtnUnknown(env, 1, &value);
    int failed = GetEvaluationError(env);
    if (earlierError)
        SetEvaluationError(env, TRUE);
    if (failed)
        return;
    switch (GetType(value)) {
    case FLOAT:
        CallbackResult.real = DOToDouble(value);
        CallbackResult.type = ScriptResultFloat;
        break;
    case INTEGER: {
        // The record keeps 32 bits: a larger answer is held at the nearest bound, never cut to
        // a different number (4294967296 would become the veto 0).
        long long number = DOToLong(value);
        CallbackResult.integer = number > INT32_MAX ? INT32_MAX : number < INT32_MIN ? INT32_MIN : (long)number;
        CallbackResult.type = ScriptResultInteger;
        break;
    }
    case SYMBOL:
    case STRING:
        StoreText(DOToString(value));
        break;
    case RVOID:
        // A handler that ends with its own (return-result ...) answers nothing to the
        // (return-result ...) its raiser wrapped around the call: the answer stored inside
        // stands.
        break;
    default:
        CallbackResult.type = ScriptResultNone;
        break;
    }
}

void YieldPeriodic(void*)
{
    ScriptYield();
}

}  // namespace

namespace {
// RouteCommand calls under way: more than one while evaluations nest.
int evaluationDepth = 0;
// What waits for the outermost evaluation to return.
std::deque<void (*)()> stepsAfterEvaluation;
// While a waiting step runs: its own evaluations return at depth 0 too.
bool runningSteps = false;

void RunWaitingSteps()
{
    // A step may evaluate, and so come back here: the next step waits until this one has
    // finished (a step clearing the engine evaluates "(halt)" first; the command line after it
    // must not run in between).
    if (runningSteps)
        return;
    runningSteps = true;
    while (evaluationDepth == 0 && !stepsAfterEvaluation.empty()) {
        void (*step)() = stepsAfterEvaluation.front();
        stepsAfterEvaluation.pop_front();
        step();
    }
    runningSteps = false;
}
}  // namespace

void RunAfterScriptEvaluation(void (*step)())
{
    if (!step)
        return;
    stepsAfterEvaluation.push_back(step);
    RunWaitingSteps();
}

int RouteCommand(const char* command)
{
    long number = ++commandCounter;
    void* env = ScriptEnvironment();
    if (!command || !env)
        return 0;
    qzString source("command%ld", number);
    OpenStringSource(env, source, command, 0);
    evaluationDepth++;
    int result = RouteFromSource(env, source);
    evaluationDepth--;
    CleanScriptGarbage();
    RunWaitingSteps();
    return result;
}

Bool ScriptEvaluationRunning()
{
    return evaluationDepth > 0;
}

long ScriptCommandCount()
{
    return commandCounter;
}

void EvaluateScriptCommand(const char* command)
{
    int saved = scriptPrintResult;
    scriptPrintResult = 0;
    RouteCommand(command);
    if (void* env = ScriptEnvironment())
        ClearEngineFlags(env);
    scriptPrintResult = saved;
}

int HaltScriptEngine()
{
    return RouteCommand("(halt)");
}

namespace {

// The batch files running, outermost first: the file and the line being read.
struct RunningBatch {
    const char* path;
    long line;
};
std::vector<RunningBatch> runningBatches;

// Says why a batch did not run or stopped, on "werror".
void BatchError(void* env, int number, const qzString& text)
{
    PrintErrorID(env, "MORVA", number, FALSE);
    EnvPrintRouter(env, WERROR, text);
}

// The line of the first character of the text that is neither blank nor in a comment, counting
// from the text's first line; 0 when there is none.
long FirstCommandLine(const std::string& text, long firstLine)
{
    Bool comment = FALSE;
    long line = firstLine;
    for (char c : text) {
        if (c == '\n') {
            comment = FALSE;
            line++;
        } else if (c == '\r') {
            comment = FALSE;
        } else if (c == ';') {
            comment = TRUE;
        } else if (!comment && !isspace((unsigned char)c)) {
            return line;
        }
    }
    return 0;
}

}  // namespace

int RunBatchFile(const char* path)
{
    void* env = ScriptEnvironment();
    if (env && path && runningBatches.size() >= (size_t)ScriptBatchNestingLimit) {
        const RunningBatch& caller = runningBatches.back();
        BatchError(env, 3,
                   qzString("Batch file %s not run from line %ld of %s: batch files nest at most %d deep.\n", path,
                            caller.line, caller.path, ScriptBatchNestingLimit));
        return -1;
    }
    if (!path || !qzFileExists(path) || !env)
        return qzMessageBox(qzString("Cannot find CLIPS file %s", path ? path : ""), "Brintle problem", qzOK,
                            nullptr, -1, -1);
    FILE* file = fopen(path, "rb");
    if (!file) {
        BatchError(env, 4, qzString("Batch file %s could not be opened.\n", path));
        return -1;
    }
    // The file is read here, into a buffer of this call: the engine's own batch input is one
    // stack that only its command loop reads, so a batch run from inside a batch (or through
    // the yield) would wait for the outer one. Each line is echoed as the engine's batch does.
    runningBatches.push_back({path, 1});
    ClearEngineFlags(env);
    // Held in standard strings: a command may be longer than the library's strings hold.
    std::string buffer, line;
    long bufferLine = 1;
    Bool ended = FALSE;
    while (!ended) {
        int c = getc(file);
        if (c == EOF) {
            ended = TRUE;
            // A last command without a line end still runs.
            c = '\n';
            if (!line.empty())
                EnvPrintRouter(env, STDOUT, line.c_str());
        } else {
            line += (char)c;
            if (c == '\n') {
                EnvPrintRouter(env, STDOUT, line.c_str());
                line.clear();
            }
        }
        if (buffer.empty())
            bufferLine = runningBatches.back().line;
        buffer += (char)c;
        if ((c == '\n' || c == '\r') && CompleteCommand(buffer.c_str()) != 0) {
            RouteCommand(buffer.c_str());
            ClearEngineFlags(env);
            buffer.clear();
        }
        if (c == '\n')
            runningBatches.back().line++;
    }
    if (ferror(file))
        BatchError(env, 4, qzString("Batch file %s stopped at line %ld: the file could not be read further.\n", path,
                                    runningBatches.back().line));
    else if (long start = FirstCommandLine(buffer, bufferLine))
        BatchError(env, 4,
                   qzString("Batch file %s ended inside the command that starts at line %ld; it was not run.\n", path,
                            start));
    runningBatches.pop_back();
    fclose(file);
    return 0;
}

int LoadScriptConstructs(const char* path)
{
    void* env = ScriptEnvironment();
    // Text mode, as the engine's own load reads: line ends count once in its messages.
    FILE* file = env && path ? fopen(path, "r") : nullptr;
    if (!file)
        return 0;
    std::string text;
    char chunk[8192];
    size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, file)) > 0)
        text.append(chunk, got);
    Bool unreadable = ferror(file) != 0;
    fclose(file);
    if (unreadable) {
        PrintErrorID(env, "MORVA", 4, FALSE);
        EnvPrintRouter(env, WERROR, qzString("File %s could not be read; nothing of it was loaded.\n", path));
        return -1;
    }
    // Read from a string source, not the engine's fast file input, so that the input routers
    // (and the stack check among them) see the parser read.
    static long loads = 0;
    qzString source("loadfile%ld", ++loads);
    const char* oldName = EnvGetParsingFileName(env);
    std::string savedName = oldName ? oldName : "";
    OpenStringSource(env, source, text.c_str(), 0);
    EnvSetParsingFileName(env, path);
    int loaded = LoadConstructsFromLogicalName(env, source);
    EnvSetParsingFileName(env, oldName ? savedName.c_str() : nullptr);
    CloseStringSource(env, source);
    CleanScriptGarbage();
    return loaded ? 1 : -1;
}

void ScriptYield()
{
    static DWORD lastYield = 0;
    DWORD now = GetTickCount();
    if (scriptYieldInterval && now - lastYield < scriptYieldInterval)
        return;
    lastYield = now;
    qzYield();
}

void AddScriptYield()
{
    if (void* env = ScriptEnvironment())
        EnvAddPeriodicFunction(env, "qzyield", YieldPeriodic, 100);
}

void CleanScriptGarbage()
{
    void* env = StartedScriptEnvironment();
    if (!env)
        return;
    if (UtilityData(env)->CurrentGarbageFrame->topLevel && !CommandLineData(env)->EvaluatingTopLevelCommand &&
        EvaluationData(env)->CurrentExpression == nullptr && UtilityData(env)->GarbageCollectionLocks == 0)
        CleanCurrentGarbageFrame(env, nullptr);
}

void RegisterResultScriptFunctions()
{
    DefineScriptFunction("return-result", 'v', PTIEF clipsReturnResult, "clipsReturnResult");
}

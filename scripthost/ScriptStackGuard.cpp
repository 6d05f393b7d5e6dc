#include "scripthost/ScriptStackGuard.h"

#include <stdint.h>
#include <string.h>

#include "scripthost/ClipsEngine.h"

extern "C" {
#include <strngrtr.h>
}
#include "scripthost/ScriptEvaluation.h"

size_t DefaultScriptStackReserve()
{
    return (size_t)1024 * 1024 * (sizeof(void*) / 4);
}

size_t scriptStackReserve = DefaultScriptStackReserve();

namespace {

// The stack of the thread last asked about: its top (from the thread's information block) and
// the lowest address of its reservation. A thread's top names its stack, so the system is asked
// again only when another thread asks.
struct ThreadStack {
    void* top;
    uintptr_t bottom;
};
ThreadStack knownStack = {nullptr, 0};

// The system's header reads the thread's block through an array of no length.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
void* StackTop()
{
    return reinterpret_cast<NT_TIB*>(NtCurrentTeb())->StackBase;
}
#pragma GCC diagnostic pop

uintptr_t StackBottom()
{
    void* top = StackTop();
    if (top != knownStack.top) {
        MEMORY_BASIC_INFORMATION info;
        if (VirtualQuery(__builtin_frame_address(0), &info, sizeof info) != sizeof info)
            return 0;
        knownStack.top = top;
        knownStack.bottom = reinterpret_cast<uintptr_t>(info.AllocationBase);
    }
    return knownStack.bottom;
}

Bool StackLow()
{
    return ScriptStackRoom() < scriptStackReserve;
}

// Set when a step was refused: while the halt it caused lasts, the engine's further complaints
// (one "execution halted" line for every procedure on the way back, or the whole text of a
// construct cut short) and the watch trace of the procedures given up are not shown; the
// refusal has said what happened.
Bool unwinding = FALSE;

void Refused(void* env, int number, const char* text)
{
    PrintErrorID(env, "MORVA", number, FALSE);
    EnvPrintRouter(env, WERROR, text);
    SetEvaluationError(env, TRUE);
    SetHaltExecution(env, TRUE);
    unwinding = TRUE;
}

// ---- Evaluation ----

// Refuses a step when the stack is low: says so once for the evaluation and halts it, so that
// every procedure on the way back returns at once.
Bool RefuseStep(void* env)
{
    if (!StackLow())
        return FALSE;
    if (!GetHaltExecution(env))
        Refused(env, 1, "Script nested too deeply for the program's stack; evaluation halted.\n");
    SetEvaluationError(env, TRUE);
    SetHaltExecution(env, TRUE);
    return TRUE;
}

// Each wrapped function keeps its own entry point in its user data; the engine sets the call
// being evaluated before it calls the function, which is how a wrapper finds whom it stands for.
struct WrappedFunction {
    struct userData header;
    int (*function)(void);
};

void* NewWrappedFunction(void*)
{
    return new WrappedFunction{{0, nullptr}, nullptr};
}

void DeleteWrappedFunction(void*, void* data)
{
    delete static_cast<WrappedFunction*>(data);
}

unsigned char guardDataId = 0;
struct userDataRecord guardDataRecord = {0, NewWrappedFunction, DeleteWrappedFunction};

struct FunctionDefinition* CalledFunction(void* env)
{
    return static_cast<struct FunctionDefinition*>(EvaluationData(env)->CurrentExpression->value);
}

// The entry point as the engine would call it for the function's return type.
template <class Function> Function Original(void* env)
{
    auto* wrapped = reinterpret_cast<WrappedFunction*>(TestUserData(guardDataId, CalledFunction(env)->usrData));
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(wrapped->function));
}

void GuardedVoid(void* env)
{
    if (!RefuseStep(env))
        Original<void (*)(void*)>(env)(env);
}

template <class Result> Result GuardedNumber(void* env)
{
    return RefuseStep(env) ? Result(0) : Original<Result (*)(void*)>(env)(env);
}

char GuardedCharacter(void* env)
{
    return RefuseStep(env) ? 'F' : Original<char (*)(void*)>(env)(env);
}

// Symbols, strings, instance names and addresses. Refused: the symbol FALSE, the empty string,
// or no address (the engine stands its dummy fact or instance in for that).
void* GuardedPointer(void* env)
{
    if (!RefuseStep(env))
        return Original<void* (*)(void*)>(env)(env);
    switch (CalledFunction(env)->returnValueType) {
    case 's':
        return EnvAddSymbol(env, "");
    case 'w':
    case 'o':
        return EnvFalseSymbol(env);
    default:
        return nullptr;
    }
}

void GuardedValue(void* env, DATA_OBJECT* result)
{
    if (!RefuseStep(env)) {
        Original<void (*)(void*, DATA_OBJECT*)>(env)(env, result);
        return;
    }
    if (CalledFunction(env)->returnValueType == 'm') {
        EnvSetMultifieldErrorValue(env, result);
        return;
    }
    result->type = SYMBOL;
    result->value = EnvFalseSymbol(env);
}

int (*WrapperFor(int returnType))(void)
{
    switch (returnType) {
    case 'v':
        return PTIF GuardedVoid;
    case 'b':
    case 'i':
        return PTIF GuardedNumber<int>;
    case 'l':
        return PTIF GuardedNumber<long>;
    case 'g':
        return PTIF GuardedNumber<long long>;
    case 'f':
        return PTIF GuardedNumber<float>;
    case 'd':
        return PTIF GuardedNumber<double>;
    case 'c':
        return PTIF GuardedCharacter;
    case 'a':
    case 's':
    case 'w':
    case 'o':
    case 'x':
    case 'y':
        return PTIF GuardedPointer;
    case 'j':
    case 'k':
    case 'm':
    case 'n':
    case 'u':
        return PTIF GuardedValue;
    default:
        return nullptr;
    }
}

void WrapFunctions(void* env)
{
    guardDataId = InstallUserDataRecord(env, &guardDataRecord);
    for (struct FunctionDefinition* f = GetFunctionList(env); f; f = f->next) {
        int (*wrapper)(void) = WrapperFor(f->returnValueType);
        if (!f->environmentAware || !wrapper || TestUserData(guardDataId, f->usrData))
            continue;
        // The engine keeps the record with the function for the environment's life.
        auto* wrapped = static_cast<WrappedFunction*>(NewWrappedFunction(env));
        wrapped->header.dataID = guardDataId;
        wrapped->header.next = f->usrData;
        wrapped->function = f->functionPointer;
        f->usrData = &wrapped->header;
        f->functionPointer = wrapper;
    }
}

// Deffunction and generic-function calls are no function calls of the engine's table: their
// evaluation is the primitive type's own.
intBool (*originalCalls[2])(void*, void*, DATA_OBJECT*) = {nullptr, nullptr};

template <int kind> intBool GuardedProcedureCall(void* env, void* procedure, DATA_OBJECT* result)
{
    if (!RefuseStep(env))
        return originalCalls[kind](env, procedure, result);
    result->type = SYMBOL;
    result->value = EnvFalseSymbol(env);
    return FALSE;
}

void WrapProcedureCalls(void* env)
{
    const int types[2] = {PCALL, GCALL};
    intBool (*guards[2])(void*, void*, DATA_OBJECT*) = {GuardedProcedureCall<0>, GuardedProcedureCall<1>};
    for (int i = 0; i < 2; i++) {
        struct entityRecord* record = EvaluationData(env)->PrimitivesArray[types[i]];
        if (!record || !record->evaluateFunction)
            continue;
        originalCalls[i] = record->evaluateFunction;
        record->evaluateFunction = guards[i];
    }
}

// ---- Reading ----

// The parser reads every nested level through the routers, and this router is asked first. It
// serves nothing: while the stack is low it cuts the text being read (a string source, as every
// command, eval, build and load is read here) at the point reached, so that the engine's own
// reader answers its end from there on, consistently for characters read ahead and put back. The
// parser reports a truncated command and unwinds.
// The engine's mark of a string source opened for reading.
const int readString = 0;

int GuardQuery(void* env, const char* name)
{
    if (unwinding) {
        if (!GetHaltExecution(env))
            unwinding = FALSE;
        else if (strcmp(name, WERROR) == 0 || strcmp(name, WTRACE) == 0)
            return TRUE;
    }
    if (!StackLow())
        return FALSE;
    for (struct stringRouter* source = StringRouterData(env)->ListOfStringRouters; source; source = source->next) {
        if (strcmp(source->name, name) != 0)
            continue;
        // One character more than read: the scanner reads a token's first character, puts it
        // back and reads it again, and a token cut before it would have no text.
        if (source->readWriteType == readString && source->maximumPosition > source->currentPosition + 1) {
            source->maximumPosition = source->currentPosition + 1;
            Refused(env, 2, "Script text nested too deeply for the program's stack; reading stopped.\n");
        }
        break;
    }
    return FALSE;
}

// Never called: the query takes no input. The engine asks only routers that can read.
int GuardGetc(void*, const char*)
{
    return EOF;
}

// The complaints that follow a refusal.
int GuardPrint(void*, const char*, const char*)
{
    return 1;
}

// "load" and "load*" as the engine has them, reading through the routers.
int LoadCommand(void* env, const char* name, Bool printWhileLoading)
{
    if (EnvArgCountCheck(env, name, EXACTLY, 1) == -1)
        return FALSE;
    const char* file = GetFileName(env, name, 1);
    if (!file)
        return FALSE;
    if (printWhileLoading)
        SetPrintWhileLoading(env, TRUE);
    int loaded = LoadScriptConstructs(file);
    if (printWhileLoading)
        SetPrintWhileLoading(env, FALSE);
    if (loaded == 0)
        OpenErrorMessage(env, name, file);
    return loaded == 1;
}

int LoadFunction(void* env)
{
    return LoadCommand(env, "load", TRUE);
}

int LoadStarFunction(void* env)
{
    return LoadCommand(env, "load*", FALSE);
}

void ReplaceLoadFunctions(void* env)
{
    if (struct FunctionDefinition* load = FindFunction(env, "load"))
        load->functionPointer = PTIF LoadFunction;
    if (struct FunctionDefinition* loadStar = FindFunction(env, "load*"))
        loadStar->functionPointer = PTIF LoadStarFunction;
}

}  // namespace

size_t ScriptStackRoom()
{
    uintptr_t here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    uintptr_t bottom = StackBottom();
    return here > bottom ? (size_t)(here - bottom) : 0;
}

void InstallScriptStackGuard(void* env)
{
    if (!env)
        return;
    ReplaceLoadFunctions(env);
    WrapFunctions(env);
    WrapProcedureCalls(env);
    EnvAddRouter(env, "qzstackguard", 1000, GuardQuery, GuardPrint, GuardGetc, nullptr, nullptr);
}

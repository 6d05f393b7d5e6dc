// Evaluation of script commands in the engine, the result record of "return-result", batch
// files and the yield.
//
// Every part of the program that hands work to scripts evaluates one command text: an event
// raiser formats a call such as "(return-result (handler 12 3))", evaluates it silently and
// reads back what the handler stored with "return-result". Evaluations nest: a script function
// may raise an event whose handler runs at once, and the periodic yield serves window messages
// and DDE transactions that evaluate commands of their own in the middle of a running loop.
#ifndef MORVA_SCRIPTHOST_SCRIPTEVALUATION_H
#define MORVA_SCRIPTHOST_SCRIPTEVALUATION_H

#include "foundation/qzObject.h"

// Types of the result record.
enum {
    ScriptResultNone = 0,
    ScriptResultString = 1,
    ScriptResultFloat = 2,
    ScriptResultInteger = 3
};

// What "return-result" stored last. Readers look at the type first and read only its field.
// Storing an integer, a float or nothing changes the type and leaves the other fields; the text
// stays allocated until the next string replaces it.
struct ScriptResultRecord {
    int type;
    char* text;    // owned copy; valid while type is ScriptResultString
    long integer;  // 32 bits; valid while type is ScriptResultInteger
    double real;   // valid while type is ScriptResultFloat
};

// Never reset by an evaluation: a reader that must tell a missing answer from an old one sets
// the type to ScriptResultNone before evaluating.
extern ScriptResultRecord CallbackResult;

// While non-zero, RouteCommand echoes the value of an evaluated function call to "stdout".
// Initially 1; only EvaluateScriptCommand changes it (and restores it).
extern int scriptPrintResult;

// Evaluates the first command of the text, read from an input source of its own named
// "command<n>" after a counter that every call moves first, also for a null command. Constants
// and global variables are echoed to "stdout"; a function call's value is echoed (unless void)
// while scriptPrintResult is set; constructs are defined. Answers 0 for a null command, input
// that is no command or a call that does not parse; 1 after a constant, a global variable or a
// call was evaluated; for a construct the construct parser's answer (0 defined, 1 error).
int RouteCommand(const char* command);
// The number of RouteCommand calls so far: the last source was "command<count>".
long ScriptCommandCount();

// TRUE while a command is being evaluated (a script function, or a window message or DDE
// transaction served by the yield, runs inside it).
Bool ScriptEvaluationRunning();

// Runs the step when no evaluation is running: at once, or when the outermost evaluation has
// returned (work the engine refuses while its constructs are in use, such as "(clear)"). Steps
// that wait run in the order given, each to its end before the next starts (also when a step
// evaluates).
void RunAfterScriptEvaluation(void (*step)());

// Evaluates the text without echoing its value, then clears the engine's halt and
// evaluation-error flags, so neither an error nor a (halt) inside it outlives the call.
void EvaluateScriptCommand(const char* command);

// Evaluates "(halt)"; the script host's shut-down calls it.
int HaltScriptEngine();

// Runs a batch file of engine commands to its end before it returns (0); a failing or halting
// command does not stop the ones after it. A missing file shows "Cannot find CLIPS file <path>"
// in a box titled "Brintle problem" and answers the box's result. Every other stop is an error
// line on "werror" naming the file and answers -1: a batch started from batches already nested
// ScriptBatchNestingLimit deep (the line of the file that started it is named too), and a file
// that cannot be opened. A file that cannot be read to its end, or that ends inside a command
// (which is not run), is said after the commands before.
int RunBatchFile(const char* path);
// How deep batch files may start one another.
const int ScriptBatchNestingLimit = 64;

// Loads the constructs of a file as the engine's "load" does (which calls it): 1 when all were
// defined, -1 when some had errors (their messages on "werror"), 0 when the file cannot be
// opened. The text goes through the engine's input routers, so a construct nested too deeply
// for the stack is refused like a typed one.
int LoadScriptConstructs(const char* path);

// Dispatches waiting window messages (qzYield) at most once per interval; the engine calls it
// inside rule firings and loops, which would otherwise spend more time asking for messages than
// running the script.
void ScriptYield();
// The interval in milliseconds; 0 yields at every call.
extern unsigned long scriptYieldInterval;
// Registers ScriptYield as the engine's periodic function "qzyield".
void AddScriptYield();

// Frees the engine's temporary values when no evaluation is running. The engine frees them only
// in its own command loop, which this program never runs: every outermost evaluation ends here.
void CleanScriptGarbage();

// Registers "return-result".
void RegisterResultScriptFunctions();

#endif

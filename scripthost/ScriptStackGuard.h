// Keeps deep scripts from running the program's stack out.
//
// The engine recurses for every nested expression it reads or evaluates and for every
// deffunction, method and message-handler call. A script nested deeper than the thread's stack
// holds would end the program, so the engine checks the room left at each of those steps: every
// function call, every deffunction and generic-function call, and every character the parser
// reads. Below the reserve the step is refused with an error line on "werror", and the evaluation
// is halted; the stack unwinds with the reserve still free.
//
// The programs link with a large stack reserve (see CMakeLists.txt); the limit follows whatever
// stack the evaluating thread has, so both builds stop before their stack ends whatever their
// frame sizes.
#ifndef MORVA_SCRIPTHOST_SCRIPTSTACKGUARD_H
#define MORVA_SCRIPTHOST_SCRIPTSTACKGUARD_H

#include <stddef.h>

// The stack kept free below the deepest script step, in bytes: room for the error report, for
// unwinding, and for the window messages the periodic yield serves at that depth.
extern size_t scriptStackReserve;
// The reserve the host starts with: 1 MB per 4 bytes of a pointer (frames grow with it).
size_t DefaultScriptStackReserve();

// Bytes of stack left below the caller's frame on the calling thread.
size_t ScriptStackRoom();

// Puts the checks into the engine's environment: every function defined so far, deffunction
// and generic-function calls, and an input router that ends the parser's input when the stack is
// low. "load" and "load*" read their files through the routers too (LoadScriptConstructs), where
// the check sees the parser. Called once, when the engine has started.
void InstallScriptStackGuard(void* environment);

#endif

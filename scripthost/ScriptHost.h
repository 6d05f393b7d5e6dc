// The script host as the application starts and ends it: the engine with every script function,
// the periodic yield, the output router that feeds the development window, and the development
// DDE command server.
//
// The application hands the script host its settings and a few steps of its own before it calls
// InitScriptHost, after reading its settings:
//
//     scriptHostSettings = &preferences.scriptHost;      // or fill the default record
//     scriptHostApplication.helpClient = TheHelpClient;
//     scriptHostApplication.resetApplication = ResetApplication;
//     ...
//     InitScriptHost();
//
// and ends it with ExitScriptHost once the development window is closed.
#ifndef MORVA_SCRIPTHOST_SCRIPTHOST_H
#define MORVA_SCRIPTHOST_SCRIPTHOST_H

#include "foundation/qzObject.h"

class qzHelpInstance;

// The settings the script host reads, and the window geometry it writes back when the
// development window closes. The defaults are the ones shown.
struct ScriptHostSettings {
    int showErrors = 1;        // "showErrors": engine error output opens the development window
    int devWindowX = 100;      // "devWindowX", "devWindowY", "devWindowWidth", "devWindowHeight"
    int devWindowY = 100;
    int devWindowWidth = 400;
    int devWindowHeight = 400;
    int devServer = 0;         // "devServer": InitScriptHost starts the development DDE server
    // "largestExecute": the most bytes a command sent to the development server may carry (0:
    // any); a larger one is not processed, as the script-evaluation server refuses it.
    int largestExecute = 1024 * 1024;
};

// The record in use: a record of the script host's own holding the defaults, until the
// application points this at the record inside its settings object. Never null.
extern ScriptHostSettings* scriptHostSettings;

// Steps of the application that the development window and its DDE server call. Each may stay
// null: a Help command without a help client does nothing; the DDE command "R" answers 0 (as a
// refused reset does) unless buildArgumentVector, resetApplication and parseCommandLine are
// all given.
struct ScriptHostApplicationHooks {
    // The application's help client, or null.
    qzHelpInstance* (*helpClient)() = nullptr;
    // A new vector of the words of a command line, argument 0 the program's name, ended by a
    // null entry; *count gets the number of arguments. The script host frees the vector itself
    // with delete[] (the strings are not its own). Null: no arguments.
    char** (*buildArgumentVector)(int* count, const char* commandLine) = nullptr;
    // Restores the main frame from an icon and shows it.
    void (*showMainFrame)() = nullptr;
    // Empties the application for a new start; 0 when refused.
    int (*resetApplication)() = nullptr;
    // Reads the options; non-zero when the start-up files are to be loaded next.
    int (*parseCommandLine)(int count, char** vector) = nullptr;
    // Loads the script and index files the options named; the flag is set only at start-up.
    int (*loadStartupFiles)(int startup) = nullptr;
};
extern ScriptHostApplicationHooks scriptHostApplication;

// Starts the script host once: the output line buffer, the development DDE server when the
// setting "devServer" is on and the event invokers. The engine with every script function, the
// periodic yield, the output router "qzrouter" and every watch item follow on the engine's first
// use (ScriptEnvironment), the toolbar pictures with the first development window.
// Script output (WriteScriptOutput) then opens the development window and appears there.
void InitScriptHost();
// Ends it: output made from here on is dropped; the engine (if it started) is halted, the line
// buffer freed, the DDE server deleted and the script host's tables emptied. The development
// window must be closed first (CloseDeveloperWindow).
void ExitScriptHost();
// TRUE between InitScriptHost and ExitScriptHost.
Bool ScriptHostRunning();

// The development DDE server (service and topic "MORVA"), for a setting switched while the
// program runs. Starting answers whether the service is registered (a failure shows the
// library's DDE error box); both do nothing when there is nothing to do.
Bool StartDeveloperServer();
void StopDeveloperServer();
Bool DeveloperServerRunning();

// The development window: shows it (restored from an icon when it exists, made otherwise),
// closes it (when its close handler agrees) and answers whether it exists.
void ShowDeveloperWindow();
void CloseDeveloperWindow();
Bool DeveloperWindowOpen();

// Appends text to the development window's console through the line buffer (whole lines, or
// pieces of 200 characters); dropped while the window is closed. Answers the text's length.
long WriteDeveloperOutput(const char* text);
// Appends the pending part of a line.
void FlushDeveloperOutput();

#endif

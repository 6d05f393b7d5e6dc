// The command line: options read into the application's globals, then the script file and the
// index file they name loaded. Start-up, an association's command line and the development
// window's re-run command all go through the same two routines.
//
//     -f <index>        index file (its directory joins the search path)
//     -path <dir>       a directory for the search path
//     -def <file>       definition list      -dir <dir>    working directory
//     -port <service>   the script server's service name ("4242")
//     -level <n>        edit level: 1 none, 2 card level only, 3 unrestricted
//     -server -pipe -nobanner -compatibility
//     -clips <file>     batch file for the engine; -load <file> constructs file
//
// A single argument that is no option is opened as a file; anything else is an invalid option,
// after which nothing more is read.
#ifndef MORVA_APP_CARDS_COMMANDLINE_H
#define MORVA_APP_CARDS_COMMANDLINE_H

#include "foundation/qzObject.h"

// Set by the options (owned copies, or null).
extern char* IndexFileToLoad;
extern char* ScriptFileToLoad;
extern int ScriptFileIsConstructs;  // "-load" 1, "-clips" 0
extern char* WorkingDirectory;

// Reads the options (the vector holds the program's name first). 1 when the caller goes on with
// LoadStartupFiles; 0 when the line named a single file, which has been opened already. Errors
// are reported (ReportError) and reading goes on; an invalid option ends the reading. The third
// argument is not used.
int ParseCommandLine(int argc, char** argv, int unused = 0);
// Loads the script file and the index file the options named; the start-up flag is set only
// when the program starts. Always 1.
int LoadStartupFiles(Bool startup);

// The top card of an index read at start-up, shown once the application's windows stand (before
// "OnMorvaInit"), with the card tree drawn again; nothing without a top card.
void ShowStartupTopCard();

// The program's directory: "MORVA" when set and not empty, else the program file's directory.
// A new copy.
char* FindProgramDirectory();

#endif

// The script functions on the application as a whole: the index file, the main and browser
// frames, the help client, the application's names and texts, event handlers, main commands and
// their names, the search path, the version, quitting, and advises to every peer of the
// script-evaluation server.
#ifndef MORVA_APP_SCRIPTAPI_INDEXSCRIPTFUNCTIONS_H
#define MORVA_APP_SCRIPTAPI_INDEXSCRIPTFUNCTIONS_H

#include "foundation/qzObject.h"

#include <cstdint>

// Registers the family's current names, or (legacy set) its older names for the same wrappers.
void RegisterIndexScriptFunctions(Bool legacy);

// The implementations. Each answers 1, or 0 on failure (a missing text, an unknown type, a
// refused close).
long MorvaRegisterEventHandler(const char* eventName, const char* typeName, const char* functionName);
long MorvaQuit(long saveMode);
// Runs a main command (a menu command id) without the "OnMenuCommand" event.
long MorvaSendCommand(long commandId);
long MorvaSetName(const char* name);
long MorvaSetTitle(const char* title);
long MorvaSetAuthor(const char* text);
long MorvaSetHelpFile(const char* file);
long MorvaSetCustomHelpFile(const char* file);
long MorvaSetAboutString(const char* text);
// 1 when the pair names an object of the index of any kind; nothing is written.
long MorvaObjectIsValid(int32_t cardId, int32_t objectId);

// The index named, never a file selector: loading answers 1 when the file exists (a read failure
// is reported by the load), 0 with the box "Could not open index file <name>" when it does not;
// saving answers the save's result (0 when a card refused to save or a write failed).
long MorvaLoadIndex(const char* fileName);
long MorvaSaveIndex(const char* fileName);
long MorvaClearIndex();
// Script ids of the main frame and, in MDI mode, the "Browser" frame (in SDI mode the main
// frame), entered in the script object table on first use; 0 when there is none.
long MorvaGetTopLevelFrame();
long MorvaGetBrowserFrame();
// The help client's operations and their results; 0 without a help client.
long MorvaHelpLoadFile(const char* file);
long MorvaHelpDisplayContents();
long MorvaHelpDisplaySection(int section);
long MorvaHelpDisplayBlock(long block);
long MorvaHelpKeywordSearch(const char* keyword);
// The built-in command names and ids: 0 and "" when unknown.
long MorvaCommandStringToInt(const char* name);
const char* MorvaCommandIntToString(long id);
// The first existing file for the name on the search path (the name itself when it exists), ""
// when none.
const char* MorvaPathSearch(const char* fileName);
// 1.87 in single precision, as the program has always reported it.
double MorvaGetVersion();
// An advise of the item with the text (plain text) on every conversation of the
// script-evaluation server; 0 when either is missing.
long MorvaDdeAdviseGlobal(const char* item, const char* data);

#endif

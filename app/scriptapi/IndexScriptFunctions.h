// The script functions on the application as a whole: its names and texts, event handlers,
// main commands and quitting.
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

#endif

// The application's script functions, and the registration of every script function of the
// program, which the engine runs once while it starts.
#ifndef MORVA_APP_SCRIPTAPI_APPLICATIONSCRIPTFUNCTIONS_H
#define MORVA_APP_SCRIPTAPI_APPLICATIONSCRIPTFUNCTIONS_H

// The engine's user-function hook: the script host's functions, then the application's.
void RegisterMorvaScriptFunctions();

// Points the engine's registration hook and the script server's connection maker here; the
// program calls it before the application starts.
void InstallApplicationScripting();

// The implementations. Each answers 1, or 0 on failure (a missing text, an unknown type, a
// refused close).
long MorvaRegisterEventHandler(const char* eventName, const char* typeName, const char* functionName);
long MorvaQuit(long saveMode);
// Runs a main command (a menu command id) without the "OnMenuCommand" event.
long MorvaSendCommand(long commandId);
// Closes the card's frame with the save mode for this close; 0 when the card is missing, not
// open or refuses.
long MorvaCardQuit(long cardId, long saveMode);
long MorvaSetName(const char* name);
long MorvaSetTitle(const char* title);
long MorvaSetAuthor(const char* text);
long MorvaSetHelpFile(const char* file);
long MorvaSetCustomHelpFile(const char* file);
long MorvaSetAboutString(const char* text);

#endif

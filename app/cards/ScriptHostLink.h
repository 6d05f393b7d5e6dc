// The script host as the application starts and ends it: the development window, its DDE server
// (the setting "devServer") and the output router, with the application's steps that the
// development window's commands call (help, reset and a new command line for DDE "R").
#ifndef MORVA_APP_CARDS_SCRIPTHOSTLINK_H
#define MORVA_APP_CARDS_SCRIPTHOSTLINK_H

// Hands the script host the settings and the application's steps, then starts it.
void StartApplicationScriptHost();
// Ends it (the development window goes without a say); the engine is halted.
void StopApplicationScriptHost();
// Closes the development window when its close handler agrees.
void CloseDevelopmentWindow();
// Shows the development window.
void ShowDevelopmentWindow();
// Before the settings are written: the development window's geometry comes back from the script
// host, and the error setting goes to it.
void SyncScriptHostSettings();

#endif

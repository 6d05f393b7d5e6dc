// The script host as the application starts and ends it.
#ifndef MORVA_APP_CARDS_SCRIPTHOSTLINK_H
#define MORVA_APP_CARDS_SCRIPTHOSTLINK_H

// The event invokers, the engine with every script function and the periodic yield.
void StartApplicationScriptHost();
// Halts the engine.
void StopApplicationScriptHost();
// Closes the development window, without giving it a say.
void CloseDevelopmentWindow();

#endif

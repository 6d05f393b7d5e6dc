// What the bindings hand the script host at start-up: their family registrars and the deleter
// that keeps a running object alive until its event method returns. Called before the engine
// starts.
#ifndef MORVA_BINDINGS_SCRIPTBINDINGS_H
#define MORVA_BINDINGS_SCRIPTBINDINGS_H

void InstallScriptBindings();

#endif

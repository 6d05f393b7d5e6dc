// Script functions that draw on device contexts: the drawing tools and modes, shapes, text and
// point lists, sizes, copies between device contexts, documents and pages.
//
// Any device context a script holds an id for is accepted: a window's own (its window enters it
// and deletes it) or one a script created with the device-context kinds' functions.
#ifndef MORVA_BINDINGS_DCSCRIPTFUNCTIONS_H
#define MORVA_BINDINGS_DCSCRIPTFUNCTIONS_H

// Registers the drawing functions, then the kinds' and metafiles' (RegisterDcKindScriptFunctions).
void RegisterDcScriptFunctions();

#endif

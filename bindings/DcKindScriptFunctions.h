// Script functions that make device contexts of every kind (PostScript, memory, printer,
// metafile), select bitmaps into memory device contexts, turn recordings into metafiles, put
// metafiles on the clipboard, rewrite metafile files as placeable ones and delete what they made.
//
// What they make are plain objects, entered for the script under their own class, which scripts
// delete with "dc-delete", "metafile-delete" or "object-delete". A window's own device context
// stays its window's.
#ifndef MORVA_BINDINGS_DCKINDSCRIPTFUNCTIONS_H
#define MORVA_BINDINGS_DCKINDSCRIPTFUNCTIONS_H

// Called by RegisterDcScriptFunctions after the drawing functions.
void RegisterDcKindScriptFunctions();

#endif

// Script functions on KQML messages: parsing a received message, taking it apart, making texts
// of its parts, and telling a task manager that a server has started or finished.
//
// Scripts hold expressions by integer ids handed out by a table of this family, never by the
// nodes' addresses: "kqml-make-expression" gives the id of a whole message, which the script
// owns and frees with "kqml-delete-expression"; the functions that give a part of a message
// give the part's id, valid until the message is deleted (one node keeps one id). Deleting a
// part does nothing. The shared empty expression (past the end of an argument list) has one id
// of its own. An unknown or stale id stands for no expression, like 0: "null", 0 or "".
#ifndef MORVA_BINDINGS_KQMLSCRIPTFUNCTIONS_H
#define MORVA_BINDINGS_KQMLSCRIPTFUNCTIONS_H

// Registers the KQML family.
void RegisterKqmlScriptFunctions();

#endif

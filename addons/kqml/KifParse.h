// The KIF reader: turns a text into a KIF expression tree, read either as a term (every KQML
// message is one: a function term whose functor is the performative) or as a form (a sentence,
// a definition or a rule).
#ifndef MORVA_ADDONS_KQML_KIFPARSE_H
#define MORVA_ADDONS_KQML_KIFPARSE_H

#include "addons/kqml/KifObject.h"

// The readings KifParse offers: any non-zero flag reads a term.
const int KIF_READ_FORM = 0;
const int KIF_READ_TERM = 1;

// The longest text KifParse reads, and the most entries its parser stack holds.
const int KIF_TEXT_LIMIT = 1020;
const int KIF_STACK_LIMIT = 600;

// A new expression that the caller owns (KifDelete), or null: for a null text, a text longer than
// KIF_TEXT_LIMIT (a cut message could read as a different one), a syntax error, or a text nested
// deeper than the parser stack holds. Nothing is reported anywhere.
KifObject* KifParse(int readTerm, const char* text);

#endif

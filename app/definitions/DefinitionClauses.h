// Small readers and writers of the terms in the clauses of definition files, shared by the node,
// arc and diagram types.
#ifndef MORVA_APP_DEFINITIONS_DEFINITIONCLAUSES_H
#define MORVA_APP_DEFINITIONS_DEFINITIONCLAUSES_H

class PrologTerm;

// The text of a string or word term; null for another term or none.
const char* TermText(const PrologTerm* term);
// Sets the output from an integer (or a real, truncated) term; unchanged for another term or none.
void TermInteger(const PrologTerm* term, int& out);
// Sets the output from a real (or an integer) term; unchanged for another term or none.
void TermReal(const PrologTerm* term, double& out);
// A new string term of the text, the empty string for null.
PrologTerm* StringTerm(const char* text);

#endif

/*
 * Converts between clause terms and plain C++ values; the number readers write only on a match, so
 * callers can preset a default and pass whatever term a lookup gave.
 */
#include "app/definitions/DefinitionClauses.h"

#include "foundation/qzProlog.h"

const char* TermText(const PrologTerm* term)
{
    return term ? term->StringValue() : nullptr;
}

void TermInteger(const PrologTerm* term, int& out)
{
    if (term && (term->Type() == PrologInteger || term->Type() == PrologReal))
        out = (int)term->IntegerValue();
}

void TermReal(const PrologTerm* term, double& out)
{
    if (term && (term->Type() == PrologInteger || term->Type() == PrologReal))
        out = term->RealValue();
}

PrologTerm* StringTerm(const char* text)
{
    return new PrologTerm(PrologString, text ? text : "");
}

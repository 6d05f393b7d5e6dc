// Shapes written into clauses and read back, as the files that hold them do.
#ifndef MORVA_TESTS_SHAPES_SHAPE_CLAUSE_H
#define MORVA_TESTS_SHAPES_SHAPE_CLAUSE_H

#include <doctest/doctest.h>

#include <sstream>
#include <string>

#include "foundation/qzProlog.h"
#include "shapes/CanvasObject.h"
#include "shape_clause_text.h"

namespace shapetest {

// The names of the clause's attributes in order, blank-separated.
inline std::string Keys(const std::string& text)
{
    PrologDatabase database;
    REQUIRE(database.ReadFromString(text.c_str()));
    REQUIRE(database.Number() == 1);
    std::string keys;
    PrologTerm* clause = (PrologTerm*)database.First()->Data();
    for (PrologTerm* element = clause->GetFirst()->GetNext(); element; element = element->GetNext())
        keys += (keys.empty() ? "" : " ") + std::string(element->Nth(1)->WordValue());
    return keys;
}

// Reads the first clause of the text into the shape.
inline void ReadClause(CanvasObject& shape, const std::string& text)
{
    PrologDatabase database;
    REQUIRE(database.ReadFromString(text.c_str()));
    REQUIRE(database.Number() >= 1);
    shape.ReadPrologAttributes((PrologTerm*)database.First()->Data());
}

// The written value of one attribute ("" when the clause lacks it).
inline std::string ValueText(const std::string& text, const char* key)
{
    PrologDatabase database;
    REQUIRE(database.ReadFromString(text.c_str()));
    PrologTerm* value = ((PrologTerm*)database.First()->Data())->AttributeValue(key);
    if (!value)
        return "";
    std::ostringstream out;
    value->WriteValue(out);
    return out.str();
}

}  // namespace shapetest

#endif

// The clause a shape writes, as text: shared by the shape tests and the fuzz harness's shape reader.
#ifndef MORVA_TESTS_SHAPES_SHAPE_CLAUSE_TEXT_H
#define MORVA_TESTS_SHAPES_SHAPE_CLAUSE_TEXT_H

#include <sstream>
#include <string>

#include "foundation/qzProlog.h"
#include "shapes/CanvasObject.h"

namespace shapetest {

inline std::string ClauseText(CanvasObject& shape)
{
    PrologTerm* clause = new PrologTerm(shape.GetFunctor());
    shape.WritePrologAttributes(clause);
    std::ostringstream out;
    clause->WriteClause(out);
    delete clause;
    return out.str();
}

}  // namespace shapetest

#endif

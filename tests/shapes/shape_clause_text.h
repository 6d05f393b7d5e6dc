// The clause a shape writes, as text: shared by the shape tests and the fuzz harness's shape reader.
#ifndef MORVA_TESTS_SHAPES_SHAPE_CLAUSE_TEXT_H
#define MORVA_TESTS_SHAPES_SHAPE_CLAUSE_TEXT_H

#include <sstream>
#include <string>

#include "foundation/qzProlog.h"
#include "shapes/CanvasObject.h"

namespace shapetest {

// Through a clause made of terms.
inline std::string ClauseText(CanvasObject& shape)
{
    PrologTerm* clause = new PrologTerm(shape.GetFunctor());
    PrologTermWriter writer(clause);
    shape.WritePrologAttributes(&writer);
    std::ostringstream out;
    clause->WriteClause(out);
    delete clause;
    return out.str();
}

// Written straight as text, as a diagram file is saved: the same bytes.
inline std::string StreamedClauseText(CanvasObject& shape)
{
    std::ostringstream out;
    PrologTextWriter writer(out);
    writer.Begin(shape.GetFunctor());
    shape.WritePrologAttributes(&writer);
    writer.End();
    writer.Flush();
    return out.str();
}

}  // namespace shapetest

#endif

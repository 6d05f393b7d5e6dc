// A program that links the shapes library and names none of its classes: the records come in
// through the library's own class table alone.
#include "support/class_table.h"

TEST_CASE("a program linking the shapes library makes each of its classes by name")
{
    qzClassRecord::InitializeClasses();
    morvatest::CheckClassTable(morvatest::Shapes, nullptr, morvatest::Shapes);
}

// A program that links the graphics library and names none of its classes (nor the foundation's):
// the records come in through the libraries' own class tables alone.
#include "support/class_table.h"

TEST_CASE("a program linking only the graphics library makes each of its classes by name")
{
    qzClassRecord::InitializeClasses();
    morvatest::CheckClassTable(morvatest::Graphics);
}

// A program that links the foundation and names none of its classes: the records come in through
// the library's own class table alone.
#include "support/class_table.h"

#include <initializer_list>

TEST_CASE("a program linking only the foundation makes each of its classes by name")
{
    qzClassRecord::InitializeClasses();
    morvatest::CheckClassTable(morvatest::Foundation);
}

TEST_CASE("a name no record has, or has only in another case, makes nothing")
{
    for (const char* name : {"qzNoSuchClass", "qzfraction", "QZFRACTION", "qzFraction ", ""}) {
        CAPTURE(name);
        CHECK(qzCreateObjectByName(name) == nullptr);
        CHECK(qzClassRecord::FindClass(name) == nullptr);
    }
    CHECK(qzCreateObjectByName(nullptr) == nullptr);
}

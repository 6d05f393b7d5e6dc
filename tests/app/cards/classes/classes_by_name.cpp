// A program that links the application shell and names none of its classes: the records come in
// through the library's own class table alone.
#include "foundation/qzObject.h"

#include <doctest/doctest.h>

#include <string>

TEST_CASE("a program linking the application shell makes each of its classes by name")
{
    // This runs once, before any lookup by name, so the records are in place when the loop asks
    // for them and their bases.
    qzClassRecord::InitializeClasses();
    struct {
        const char* name;
        const char* base;
        bool creatable;
    } rows[] = {
        {"vkCard", "qzObject", false},
        {"vkPropertyDialog", "qzDialogBox", true},
        {"vkHypertextDefinition", "vkTypeDefinition", true},
        {"vkMediaDefinition", "vkTypeDefinition", true},
        {"vkTextCard", "vkCard", true},
        {"vkHyperTextCard", "vkCard", true},
        {"vkHyperTextItem", "vkItem", true},
        {"vkMediaCard", "vkCard", true},
    };
    for (const auto& row : rows) {
        std::string name = row.name;
        CAPTURE(name);
        qzClassRecord* record = qzClassRecord::FindClass(row.name);
        REQUIRE(record != nullptr);
        CHECK(std::string(record->GetBaseClassName1()) == row.base);
        // Pointers are compared here, not names: the base must be the very record that a lookup by
        // name finds.
        CHECK(record->GetBaseClassInfo1() == qzClassRecord::FindClass(row.base));
        qzObject* made = qzCreateObjectByName(row.name);
        // vkCard has a record but cannot be made by name, so its row expects null.
        CHECK((made != nullptr) == row.creatable);
        if (made) {
            // A class that declared no record of its own would answer with its base's here.
            CHECK(made->GetClassInfo() == record);
            delete made;
        }
    }
}

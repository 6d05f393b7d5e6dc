/*
 * Exercises the run-time class records behind qzObject: a small hierarchy is registered, partly
 * through macros and partly by hand, then asked about kinship, creation by name, streams and
 * assignment. A record is given its bases by name, and qzClassRecord::InitializeClasses turns
 * those names into links. Kind-of answers between different classes depend on those links, so the
 * cases that register records or test kinship make that call themselves first. Lookup and creation
 * by name go through the same records.
 */
#include <doctest/doctest.h>

#include <sstream>

#include "foundation/qzObject.h"

namespace {

// A small hierarchy registered like the library's own classes.
class RegAnimal : public qzObject
{
    QZ_DECLARE_ABSTRACT_CLASS(RegAnimal)
};
QZ_IMPLEMENT_ABSTRACT_CLASS(RegAnimal, qzObject)

class RegDog : public RegAnimal
{
    QZ_DECLARE_DYNAMIC_CLASS(RegDog)
public:
    RegDog() : legs(4) {}
    int legs;
};
QZ_IMPLEMENT_DYNAMIC_CLASS(RegDog, RegAnimal)

class RegPuppy : public RegDog
{
    QZ_DECLARE_DYNAMIC_CLASS(RegPuppy)
};
QZ_IMPLEMENT_DYNAMIC_CLASS(RegPuppy, RegDog)

// A class without a record of its own answers none.
class RegNoRecord : public qzObject
{
public:
    qzClassRecord* GetClassInfo() const override { return nullptr; }
};

// Whose base name no record carries.
class RegOrphan : public RegDog
{
    QZ_DECLARE_DYNAMIC_CLASS(RegOrphan)
};
QZ_IMPLEMENT_DYNAMIC_CLASS(RegOrphan, RegMissingBase)

// Two bases: base 2 searched only after base 1 completely.
class RegTwoBases : public qzObject
{
public:
    static qzClassRecord classRecord;
    qzClassRecord* GetClassInfo() const override { return &classRecord; }
};
// The first base name finds no record, so a search must go on through RegPuppy and RegDog to reach
// RegAnimal. The null last argument leaves the record without a factory.
qzClassRecord RegTwoBases::classRecord("RegTwoBases", "RegMissingBase", "RegPuppy", 0, nullptr);

int constructedTwins = 0;
// Factories for two records that share a name; the number left in constructedTwins tells which one
// ran.
qzObject* MakeOlderTwin() { constructedTwins = 1; return new RegDog; }
qzObject* MakeNewerTwin() { constructedTwins = 2; return new RegPuppy; }

} // namespace

TEST_CASE("a record is unresolved until the classes are initialised")
{
    // Registered now, after start-up resolution of the others.
    static qzClassRecord late("RegLate", "RegDog", nullptr, 0, nullptr);
    // Identity needs no links, so a record is its own kind even before its base name is resolved.
    CHECK(late.IsKindOf(&late));
    CHECK_FALSE(late.IsKindOf(QZ_CLASSINFO(RegDog)));
    CHECK(late.GetBaseClassInfo1() == nullptr);
    qzClassRecord::InitializeClasses();
    CHECK(late.GetBaseClassInfo1() == QZ_CLASSINFO(RegDog));
    CHECK(late.IsKindOf(QZ_CLASSINFO(RegAnimal)));
    CHECK(late.IsKindOf(QZ_CLASSINFO(qzObject)));
}

TEST_CASE("kind-of tests follow the resolved base names")
{
    qzClassRecord::InitializeClasses();
    RegPuppy puppy;
    RegDog dog;
    qzObject root;
    CHECK(puppy.IsKindOf(QZ_CLASSINFO(RegPuppy)));
    CHECK(puppy.IsKindOf(QZ_CLASSINFO(RegDog)));
    CHECK(puppy.IsKindOf(QZ_CLASSINFO(RegAnimal)));
    CHECK(puppy.IsKindOf(QZ_CLASSINFO(qzObject)));
    CHECK_FALSE(dog.IsKindOf(QZ_CLASSINFO(RegPuppy)));
    CHECK(root.IsKindOf(QZ_CLASSINFO(qzObject)));
    CHECK_FALSE(root.IsKindOf(QZ_CLASSINFO(RegAnimal)));
    CHECK_FALSE(puppy.IsKindOf(nullptr));
    CHECK_FALSE(QZ_CLASSINFO(qzObject)->IsKindOf(nullptr));

    // The chain is cut where a base name has no record.
    CHECK(QZ_CLASSINFO(RegOrphan)->GetBaseClassInfo1() == nullptr);
    CHECK(QZ_CLASSINFO(RegOrphan)->IsKindOf(QZ_CLASSINFO(RegOrphan)));
    // RegOrphan derives from RegDog in C++, but its record names RegMissingBase: the answer comes
    // from the records, not from C++ inheritance.
    CHECK_FALSE(QZ_CLASSINFO(RegOrphan)->IsKindOf(QZ_CLASSINFO(RegDog)));
    CHECK_FALSE(QZ_CLASSINFO(RegOrphan)->IsKindOf(QZ_CLASSINFO(qzObject)));

    // Base 2 is reached when base 1 is missing.
    CHECK(RegTwoBases::classRecord.IsKindOf(QZ_CLASSINFO(RegAnimal)));
    CHECK(RegTwoBases().IsKindOf(QZ_CLASSINFO(qzObject)));

    RegNoRecord none;
    // With a null record there is nothing to compare, so even the root class is denied.
    CHECK_FALSE(none.IsKindOf(QZ_CLASSINFO(qzObject)));
}

TEST_CASE("creation by name")
{
    qzObject* made = qzCreateObjectByName("RegDog");
    REQUIRE(made != nullptr);
    CHECK(made->GetClassInfo() == QZ_CLASSINFO(RegDog));
    // legs gets its 4 in RegDog's constructor, so this shows that the factory really built a
    // RegDog.
    CHECK(static_cast<RegDog*>(made)->legs == 4);
    // The caller owns an object created by name.
    delete made;

    CHECK(qzCreateObjectByName("RegAnimal") == nullptr); // abstract
    CHECK(qzCreateObjectByName("qzObject") == nullptr);
    CHECK(qzCreateObjectByName("regdog") == nullptr); // case counts
    CHECK(qzCreateObjectByName("NoSuchClass") == nullptr);
    CHECK(qzCreateObjectByName(nullptr) == nullptr);
    CHECK(qzClassRecord::FindClass("RegPuppy") == QZ_CLASSINFO(RegPuppy));
    CHECK(qzClassRecord::FindClass("NoSuchClass") == nullptr);
    CHECK(QZ_CLASSINFO(RegAnimal)->CreateObject() == nullptr);
}

TEST_CASE("the newest of two records with one name wins every lookup")
{
    // Function statics are constructed as control reaches them, which makes the second record the
    // newer one.
    static qzClassRecord older("RegTwin", "qzObject", nullptr, 0, MakeOlderTwin);
    static qzClassRecord newer("RegTwin", "RegDog", nullptr, 0, MakeNewerTwin);
    static qzClassRecord child("RegTwinChild", "RegTwin", nullptr, 0, nullptr);
    qzClassRecord::InitializeClasses();
    CHECK(qzClassRecord::FindClass("RegTwin") == &newer);
    CHECK(child.GetBaseClassInfo1() == &newer);
    // Only newer leads to RegAnimal, by way of RegDog; older names qzObject as its base and would
    // bypass it.
    CHECK(child.IsKindOf(QZ_CLASSINFO(RegAnimal)));
    qzObject* made = qzCreateObjectByName("RegTwin");
    CHECK(constructedTwins == 2);
    delete made;
}

TEST_CASE("root hooks: dump names the class, load and save leave the stream alone")
{
    std::ostringstream out;
    qzObject root;
    root.Dump(out);
    CHECK(out.str() == "qzObject");

    std::ostringstream puppyOut;
    RegPuppy().Dump(puppyOut);
    CHECK(puppyOut.str() == "RegPuppy");

    std::ostringstream noneOut;
    RegNoRecord().Dump(noneOut);
    CHECK(noneOut.str() == "unknown object class");

    std::istringstream in("12 abc");
    CHECK(&root.LoadObject(in) == &in);
    // Position 0 shows that not even the leading 12 was consumed.
    CHECK(in.tellg() == 0);
    std::ostringstream saved;
    CHECK(&root.SaveObject(saved) == &saved);
    CHECK(saved.str().empty());
}

TEST_CASE("assignment copies only the type word")
{
    RegDog a, b;
    a.objectType = 7;
    a.legs = 3;
    // The cast picks qzObject's assignment; RegDog's own would copy legs too and leave 3 in b.
    static_cast<qzObject&>(b) = a;
    CHECK(b.objectType == 7);
    CHECK(b.legs == 4);
    CHECK(qzObject().objectType == 0);
}

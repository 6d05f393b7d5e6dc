// What the tests of hypertext types share: cards that stand in for hypertext and text cards of a
// type.
#ifndef MORVA_TESTS_APP_CARDS_HYPERTEXT_FIXTURE_H
#define MORVA_TESTS_APP_CARDS_HYPERTEXT_FIXTURE_H

#include "app/cards/Card.h"
#include "app/cards/EventHandlers.h"
#include "app/cards/HypertextDefinition.h"
#include "app/cards/TypeRegistry.h"
#include "definition_fixture.h"
#include "support/string_lists.h"

#include <string>

namespace hypertest {

// A card of the hypertext kind whose event class is its hypertext type's name.
class FakeHypertextCard : public vkCard
{
public:
    explicit FakeHypertextCard(const char* type) : hypertextType(type) { kindCode = vkKIND_HYPERTEXT_CARD; }
    qzWindow* CreateCanvas(vkCardFrame*) override { return nullptr; }
    int LoadFile(int) override { return 1; }
    int CloseFile() override { return 1; }
    qzMenuBar* CreateMenuBar() override { return nullptr; }
    const char* GetHandlerTypeName() override { return hypertextType.c_str(); }
    std::string hypertextType;
};

// A text card answering a hypertext type's name as its event class.
class FakeTextCard : public FakeHypertextCard
{
public:
    explicit FakeTextCard(const char* type) : FakeHypertextCard(type) { kindCode = vkKIND_TEXT_CARD; }
};

// The definition fixture with the hypertext types' own class; the handler tables that reads add
// go at the end.
struct HypertextTypes : deftest::Definitions {
    HypertextTypes() { DefinitionKinds[vkDEFINITION_HYPERTEXT].className = "vkHypertextDefinition"; }
    ~HypertextTypes() { ClearEventHandlerRegistry(); }
};

}  // namespace hypertest

#endif

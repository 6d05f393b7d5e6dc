// What the tests of media types share: cards that stand in for media cards of a type, and the
// definition fixture with the media types' own class.
#ifndef MORVA_TESTS_APP_CARDS_MEDIA_TYPE_FIXTURE_H
#define MORVA_TESTS_APP_CARDS_MEDIA_TYPE_FIXTURE_H

#include "app/cards/MediaDefinition.h"
#include "hypertext_fixture.h"
#include "textwidgets/enhanced/qzFontMapping.h"

namespace mediatest {

// A card of the media kind whose event class is its media type's name, holding a definition.
class FakeMediaCard : public hypertest::FakeHypertextCard
{
public:
    explicit FakeMediaCard(const char* type, vkMediaDefinition* held = nullptr)
        : FakeHypertextCard(type), definition(held)
    {
        kindCode = vkKIND_MEDIA_CARD;
    }
    vkMediaDefinition* definition;
};

// One block type as the tests compare it.
struct Entry {
    int type;
    std::string name;
    int size, family, style, weight;
    std::string colour;  // "" for none
    int underline, section;
    bool operator==(const Entry& o) const
    {
        return type == o.type && name == o.name && size == o.size && family == o.family && style == o.style &&
               weight == o.weight && colour == o.colour && underline == o.underline && section == o.section;
    }
};

inline std::vector<Entry> Entries(const qzFontMapping* mapping)
{
    std::vector<Entry> out;
    for (qzNode* node = mapping->First(); node; node = node->Next()) {
        auto* e = (qzFontMappingStructure*)node->Data();
        out.push_back({e->blockType, e->name ? e->name : "(none)", e->pointSize, e->family, e->style, e->weight,
                       e->colourName ? e->colourName : "", e->underline, e->sectionFlag});
    }
    return out;
}

// The media cards' hook answers the fake cards' definitions while the fixture lives.
struct MediaTypes : hypertest::HypertextTypes {
    MediaTypes()
    {
        DefinitionKinds[vkDEFINITION_MEDIA].className = "vkMediaDefinition";
        MediaCardDefinitionHook = [](vkCard* card) -> vkTypeDefinition* { return ((FakeMediaCard*)card)->definition; };
    }
    ~MediaTypes() { MediaCardDefinitionHook = nullptr; }
};

}  // namespace mediatest

#endif

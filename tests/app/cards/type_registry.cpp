// The type registry: the kind tree, the factories that make cards, links and items by type name,
// and the card-type choosers with the pending types they set.
#include "definition_fixture.h"

#include "app/cards/Preferences.h"
#include "app/cards/TypeRegistry.h"
#include "controls/qzListBox.h"
#include "windows/qzDialogBox.h"
#include "windows/qzWindowLookup.h"

#include <cstring>

using namespace deftest;

namespace {

// The tests' own cards, links and items: a kind name and the type name they were made for.
struct Made : qzObject {
    std::string kind, typeName;
    // Both texts are copied, so they can be read after the factory has returned. Neither may be
    // null, since a std::string cannot be built from a null pointer.
    Made(const char* k, const char* t) : kind(k), typeName(t) {}
};

// The kind name is pasted into the lambda as a literal, so the lambda captures nothing; a function
// taking the name as a parameter would need a capture. The expansion ends with its own semicolon,
// so the uses have none.
#define MAKER(field, kindName)                                                                                       \
    KindMakers.field = [](const char* typeName) -> qzObject* { return new Made(kindName, typeName); };

struct Registry : Definitions {
    // Member initialisers run before the constructor's body, so this copy holds the makers from
    // before the MAKER lines replace them.
    vkKindMakers savedMakers = KindMakers;
    int savedCategories = Preferences.displayCategories;
    Registry()
    {
        RegisterStandardTypes();
        // Each maker reports a kind name of its own, so the tests can tell which one a factory
        // called and not just that something was made.
        MAKER(textCard, "text card")
        MAKER(hypertextCard, "hypertext card")
        MAKER(mediaCard, "media card")
        MAKER(diagramCard, "diagram card")
        MAKER(expansionCard, "expansion card")
        MAKER(link, "link")
        MAKER(expansionLink, "expansion link")
        MAKER(item, "item")
        MAKER(diagramItem, "diagram item")
        MAKER(hypertextItem, "hypertext item")
        MAKER(mediaItem, "media item")
        for (char** slot : {&PendingDiagramType, &PendingHypertextType, &PendingMediaType})
            SetPendingType(slot, nullptr);
    }
    // The makers, the preference and the pending types are globals that outlive the test, so they
    // are put back or cleared here for the next one.
    ~Registry()
    {
        KindMakers = savedMakers;
        Preferences.displayCategories = savedCategories;
        for (char** slot : {&PendingDiagramType, &PendingHypertextType, &PendingMediaType})
            SetPendingType(slot, nullptr);
    }
};

std::string Text(const char* text)
{
    // Makes a null pointer comparable and printable. A real text "(null)" would look the same.
    return text ? text : "(null)";
}

// "kind typeName" of what a factory made, or "(null)"; the object is deleted.
std::string Describe(qzObject* made)
{
    if (!made)
        return "(null)";
    // The cast relies on the object having come from one of the makers installed by the fixture.
    // Both strings are copied into the result before the object is deleted.
    std::string text = ((Made*)made)->kind + " " + ((Made*)made)->typeName;
    delete made;
    return text;
}


qzListBox* FirstListBox(qzWindow* dialog)
{
    // Looks at direct children only, in their order, and gives null when none is a list box. It
    // finds the list by class, where the "Card Types" dialog's lists are found by name.
    for (qzNode* node = dialog->GetChildren()->First(); node; node = node->Next()) {
        qzWindow* child = (qzWindow*)node->Data();
        if (child->IsKindOf(QZ_CLASSINFO(qzListBox)))
            return (qzListBox*)child;
    }
    return nullptr;
}

std::vector<std::string> Rows(qzListBox* list)
{
    // The rows are copied, so the tests can still compare them after the dialog has closed.
    std::vector<std::string> rows;
    for (int i = 0; i < list->Number(); i++)
        rows.push_back(list->GetString(i));
    return rows;
}



}  // namespace

TEST_CASE_FIXTURE(Registry, "kinds pass the test against themselves and their ancestors")
{
    struct Case {
        int kind, wanted, answer;
    };
    // Each row is kind, wanted, answer. The test runs upwards only: 3 passes for 1, but 1 does not
    // pass for 3. Code 6 is not a registered kind: it passes against itself, yet fails even
    // against 0, which the registered codes below all pass.
    const Case cases[] = {
        {3, 1, 1}, {1, 3, 0}, {44, 43, 1}, {44, 40, 0}, {3, 2, 1}, {23, 21, 1}, {23, 20, 0},
        {0, 0, 1}, {6, 0, 0}, {6, 6, 1}, {6, 1, 0}, {1, 6, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.kind);
        CAPTURE(c.wanted);
        CHECK(IsObjectKindOf(c.kind, c.wanted) == c.answer);
    }
    // These are eighteen codes, the number of entries the table is checked for below.
    for (int code : {1, 2, 3, 4, 5, 7, 20, 21, 22, 23, 24, 25, 40, 41, 42, 43, 44, 45}) {
        CAPTURE(code);
        CHECK(IsObjectKindOf(code, 0) == 1);
        CHECK(GetObjectKindName(code) != nullptr);
    }
    CHECK(Text(GetObjectKindName(0)) == "any");
    CHECK(Text(GetObjectKindName(6)) == "(null)");
    CHECK(Text(GetObjectKindName(3)) == "expansion card");
    CHECK(Text(GetObjectKindName(44)) == "diagram node image");

    // Registering again starts from empty.
    RegisterStandardTypes();
    // Had the second registration added to the first, the counts would be 36 and 10.
    CHECK(ObjectKindTable.Number() == 18);
    CHECK(CardTypeNames.Number() == 5);
    CHECK(LinkTypeNames.HasType("Expansion link") == 1);
    CHECK(ItemTypeNames.HasType("Media item") == 1);
    // Type names are matched with their case.
    CHECK(ItemTypeNames.HasType("media item") == 0);
}

TEST_CASE_FIXTURE(Registry, "the factories make cards, links and items by type name")
{
    GlobalDefinitionList.AddDefinition(Make<TestDiagramDefinition>("Plan"));
    GlobalDefinitionList.AddDefinition(Make<TestHypertextDefinition>("Notes"));
    GlobalDefinitionList.AddDefinition(Make<TestMediaDefinition>("Movie"));
    GlobalDefinitionList.AddDefinition(Make<TestSymbolLibrary>("Shapes"));
    GlobalDefinitionList.AddDefinition(Make<TestHypertextDefinition>("Text card"));  // hidden by the standard name

    struct Case {
        const char* name;
        std::string card;
    };
    // A standard name reaches its own maker. A definition's name reaches the maker of its kind and
    // is passed on unchanged, so "Plan" gives "diagram card Plan". If the definition called "Text
    // card" won over the standard kind, that row would read "hypertext card Text card". A symbol
    // library is a definition but makes no card.
    const Case cards[] = {
        {"Diagram card", "diagram card Diagram card"}, {"Diagram expansion", "expansion card Diagram expansion"},
        {"Text card", "text card Text card"},          {"Hypertext card", "hypertext card Hypertext card"},
        {"Media card", "media card Media card"},       {"Plan", "diagram card Plan"},
        {"Notes", "hypertext card Notes"},             {"Movie", "media card Movie"},
        {"Shapes", "(null)"},                          {"Unknown", "(null)"},
        {"plan", "(null)"},                            {nullptr, "(null)"},
    };
    for (const Case& c : cards) {
        CAPTURE(Text(c.name));
        CHECK(Describe(CreateCardByTypeName(c.name)) == c.card);
    }
    // Set by the rows "Plan", "Notes" and "Movie". The four rows after them make nothing and leave
    // the slots as they are.
    CHECK(Text(PendingDiagramType) == "Plan");
    CHECK(Text(PendingHypertextType) == "Notes");
    CHECK(Text(PendingMediaType) == "Movie");

    CHECK(Describe(CreateLinkByTypeName("Expansion link")) == "expansion link Expansion link");
    CHECK(Describe(CreateLinkByTypeName("Default link")) == "link Default link");
    // A link of an unknown name is still made, as a plain link that keeps the name. An unknown
    // item name, further down, makes nothing.
    CHECK(Describe(CreateLinkByTypeName("Some link of a script")) == "link Some link of a script");
    CHECK(Describe(CreateItemByTypeName("Default item")) == "item Default item");
    CHECK(Describe(CreateItemByTypeName("Diagram item")) == "diagram item Diagram item");
    CHECK(Describe(CreateItemByTypeName("Hypertext item")) == "hypertext item Hypertext item");
    CHECK(Describe(CreateItemByTypeName("Media item")) == "media item Media item");
    CHECK(Describe(CreateItemByTypeName("Other item")) == "(null)");

    // Until its layer fills the maker, a kind is not made.
    KindMakers.mediaCard = nullptr;
    CHECK(Describe(CreateCardByTypeName("Media card")) == "(null)");
}

TEST_CASE_FIXTURE(Registry, "the plain card-type choice offers the standard kinds, then the definitions")
{
    // With 0 the choice goes to the plain one-list dialog, whose caption is "Choice" whatever text
    // the caller gives. With 1, in the next test, the caller's text becomes the caption.
    Preferences.displayCategories = 0;
    GlobalDefinitionList.AddDefinition(Make<TestDiagramDefinition>("Plan"));
    GlobalDefinitionList.AddDefinition(Make<TestHypertextDefinition>("Notes"));
    GlobalDefinitionList.AddDefinition(Make<TestSymbolLibrary>("Shapes"));
    GlobalDefinitionList.AddDefinition(Make<TestMediaDefinition>("Movie"));
    std::vector<std::string> offered;
    std::string caption, pick;
    // Runs while ChooseCardType is still waiting for its dialog. It takes everything by reference,
    // so each round sets pick beforehand and reads caption and offered afterwards.
    morvatest::DialogAnswerer answerer([&](HWND handle) {
        qzWindow* dialog = DialogWindow(handle);
        REQUIRE(dialog != nullptr);
        caption = dialog->GetTitle();
        qzListBox* list = FirstListBox(dialog);
        REQUIRE(list != nullptr);
        offered = Rows(list);
        if (pick.empty()) {
            Click(dialog, "Cancel");
            return;
        }
        list->SetSelection(list->FindString(pick.c_str()), TRUE);
        Click(dialog, "OK");
    });
    struct Case {
        std::string pick;
        std::string answer, diagram, hypertext, media;
    };
    // The answer is a standard kind's name even when a definition is picked; the definition's own
    // name goes into the slot of its kind. "Notes" thus answers "Hypertext card" and leaves
    // "Notes" pending. The plain hypertext and media kinds put a "Default ..." name there, and
    // "Text card" sets no slot. Cancel answers null and sets nothing.
    const Case cases[] = {
        {"Media card", "Media card", "(null)", "(null)", "Default media"},
        {"Hypertext card", "Hypertext card", "(null)", "Default hypertext", "(null)"},
        {"Text card", "Text card", "(null)", "(null)", "(null)"},
        {"Notes", "Hypertext card", "(null)", "Notes", "(null)"},
        {"Plan", "Diagram card", "Plan", "(null)", "(null)"},
        {"Movie", "Media card", "(null)", "(null)", "Movie"},
        {"", "(null)", "(null)", "(null)", "(null)"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.pick);
        // Cleared in each round, so that a name found afterwards was set by this choice.
        for (char** slot : {&PendingDiagramType, &PendingHypertextType, &PendingMediaType})
            SetPendingType(slot, nullptr);
        pick = c.pick;
        CHECK(Text(CardTypeNames.ChooseCardType("Choose a card type")) == c.answer);
        CHECK(caption == "Choice");
        // The symbol library "Shapes" is not offered, nor is the plain "Diagram card". The
        // definitions follow in the order they were added.
        CHECK(offered == std::vector<std::string>{"Hypertext card", "Text card", "Media card", "Plan", "Notes", "Movie"});
        CHECK(Text(PendingDiagramType) == c.diagram);
        CHECK(Text(PendingHypertextType) == c.hypertext);
        CHECK(Text(PendingMediaType) == c.media);
    }
}

TEST_CASE_FIXTURE(Registry, "the \"Card Types\" dialog lists the categories in the order first met")
{
    Preferences.displayCategories = 1;
    GlobalDefinitionList.AddDefinition(Make<TestHypertextDefinition>("Notes", "Work"));
    GlobalDefinitionList.AddDefinition(Make<TestSymbolLibrary>("Shapes", "Library only"));
    GlobalDefinitionList.AddDefinition(Make<TestDiagramDefinition>("Plan", "Home"));
    GlobalDefinitionList.AddDefinition(Make<TestMediaDefinition>("Movie", "Work"));
    std::vector<std::string> categories, standardTypes, workTypes;
    std::string caption;
    // The answerer reads this by reference, so it must be set before each call that opens the
    // dialog.
    enum { OK_FIRST, PICK_MOVIE, DOUBLE_CLICK_PLAN, CANCEL, CLOSE } action = OK_FIRST;
    morvatest::DialogAnswerer answerer([&](HWND handle) {
        qzWindow* dialog = DialogWindow(handle);
        REQUIRE(dialog != nullptr);
        caption = dialog->GetTitle();
        qzListBox* categoryList = (qzListBox*)qzFindWindowByName("categories", dialog);
        qzListBox* typeList = (qzListBox*)qzFindWindowByName("types", dialog);
        REQUIRE(categoryList != nullptr);
        REQUIRE(typeList != nullptr);
        // Read before anything is selected, so these are the rows the dialog opens with: the first
        // category's types are already listed.
        categories = Rows(categoryList);
        standardTypes = Rows(typeList);
        // A selection set from code does not notify the parent window, so the selection message is
        // sent by hand; the type list is refilled in answer to it. Row 1 is "Work".
        categoryList->SetSelection(1, TRUE);
        Command(dialog, categoryList, LBN_SELCHANGE);
        workTypes = Rows(typeList);
        switch (action) {
        case OK_FIRST:
            categoryList->SetSelection(0, TRUE);
            Command(dialog, categoryList, LBN_SELCHANGE);
            typeList->SetSelection(1, TRUE);  // "Hypertext card"
            Click(dialog, "OK");
            break;
        // "Work" is still the selected category, with the rows "Notes" and "Movie", so row 1 is
        // "Movie".
        case PICK_MOVIE:
            typeList->SetSelection(1, TRUE);
            Click(dialog, "OK");
            break;
        // Row 2 is "Home", whose one type is "Plan". The double click ends the dialog by itself,
        // without OK.
        case DOUBLE_CLICK_PLAN:
            categoryList->SetSelection(2, TRUE);
            Command(dialog, categoryList, LBN_SELCHANGE);
            Command(dialog, typeList, LBN_DBLCLK);
            break;
        case CANCEL:
            Click(dialog, "Cancel");
            break;
        case CLOSE:
            // Posted and not sent, so the window handles the close after this answerer has
            // returned.
            PostMessageA(dialog->GetHWND(), WM_CLOSE, 0, 0);
            break;
        }
    });
    SetPendingType(&PendingHypertextType, "Earlier");

    CHECK(Text(CardTypeNames.ChooseCardType("Choose a card type")) == "Hypertext card");
    CHECK(caption == "Choose a card type");
    // "Work" is listed once although two definitions have it. "Library only" is missing because
    // its one definition is a symbol library.
    CHECK(categories == std::vector<std::string>{"Standard cards", "Work", "Home"});
    CHECK(standardTypes == std::vector<std::string>{"Text card", "Hypertext card", "Media card"});
    CHECK(workTypes == std::vector<std::string>{"Notes", "Movie"});
    CHECK(Text(PendingHypertextType) == "Earlier");  // a plain kind leaves the slot

    action = PICK_MOVIE;
    CHECK(Text(ChooseCardTypeByCategory(nullptr, "Types", "Card Types")) == "Media card");
    CHECK(Text(PendingMediaType) == "Movie");

    action = DOUBLE_CLICK_PLAN;
    CHECK(Text(ChooseCardTypeByCategory(nullptr, "Types", "Card Types")) == "Diagram card");
    CHECK(Text(PendingDiagramType) == "Plan");

    action = CANCEL;
    // Cancel and closing the window both give a null pointer, which a caller must tell from a type
    // name.
    CHECK(ChooseCardTypeByCategory(nullptr, "Types", "Card Types") == nullptr);
    action = CLOSE;
    CHECK(ChooseCardTypeByCategory(nullptr, "Types", "Card Types") == nullptr);
}

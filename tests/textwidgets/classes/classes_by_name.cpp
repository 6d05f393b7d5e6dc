// A program that links the text widgets and names none of their classes: the records come in
// through the library's own class table alone.
#include "support/library_fixture.h"

#include <string>

namespace {

// What the class table must say about one class: its direct base and whether it can be made by
// name.
struct Row {
    const char* name;
    const char* base;
    // False means that qzCreateObjectByName must answer null for the class, while its record must
    // still be found.
    bool creatable;
};

// Each row is looked up by itself, so the order does not matter, and a base need not have a row:
// qzMediaTextBuffer is named only as a base.
const Row rows[] = {
    {"qzMediaByteSource", "qzObject", false},
    {"qzMediaByteSink", "qzObject", false},
    {"qzMediaFileSource", "qzMediaByteSource", false},
    {"qzMediaFileSink", "qzMediaByteSink", false},
    {"qzMediaMemorySource", "qzMediaByteSource", false},
    {"qzMediaMemorySink", "qzMediaByteSink", false},
    {"qzMediaReader", "qzObject", false},
    {"qzMediaWriter", "qzObject", false},
    {"qzColourScale", "qzObject", true},
    {"qzColourOffset", "qzObject", true},
    {"qzStyleAdjustment", "qzObject", true},
    {"qzStyle", "qzObject", false},
    {"qzStyleList", "qzList", true},
    {"qzKeymap", "qzObject", true},
    {"qzKeymapBinding", "qzObject", false},
    {"qzKeyFunction", "qzObject", false},
    {"qzMouseFunction", "qzObject", false},
    {"qzBufferHost", "qzObject", false},
    {"qzSnipHost", "qzObject", false},
    {"qzStandardSnipHost", "qzSnipHost", false},
    {"qzMediaBuffer", "qzObject", false},
    {"qzSnip", "qzObject", true},
    {"qzTextSnip", "qzSnip", true},
    {"qzTabSnip", "qzTextSnip", true},
    {"qzImageSnip", "qzSnip", true},
    {"qzSnipClass", "qzObject", false},
    {"qzTextSnipClass", "qzSnipClass", true},
    {"qzTabSnipClass", "qzSnipClass", true},
    {"qzMediaSnipClass", "qzSnipClass", true},
    {"qzImageSnipClass", "qzSnipClass", true},
    {"qzSnipClassList", "qzList", true},
    {"qzSnipData", "qzObject", false},
    {"qzSnipDataClass", "qzObject", false},
    {"qzLocationSnipData", "qzSnipData", true},
    {"qzLocationSnipDataClass", "qzSnipDataClass", true},
    {"qzSnipDataClassList", "qzList", true},
    {"qzWordBreakMap", "qzObject", true},
    {"qzCanvasBufferHost", "qzBufferHost", false},
    {"qzMediaCanvas", "qzCanvas", false},
    {"qzSnipBufferHost", "qzBufferHost", false},
    {"qzMediaSnip", "qzSnip", true},
    {"qzTextChunk", "qzObject", true},
    {"HypertextItem", "qzObject", true},
    {"qzHTMappingStructure", "qzObject", true},
    {"qzHyperTextMapping", "qzList", true},
    {"qzHyperTextWindow", "qzCanvas", true},
    {"qzFontMappingStructure", "qzObject", true},
    {"qzFontMapping", "qzList", true},
    {"qzEnhTextBlock", "qzObject", true},
    {"qzEnhMediaBuffer", "qzMediaTextBuffer", false},
    {"qzEnhTextWindow", "qzMediaCanvas", false},
};

}  // namespace

TEST_CASE("a program linking the text widgets makes each of their classes by name")
{
    // Declared outside the loop, so one run of the library spans the lookups of all rows.
    morvatest::LibraryRun run(SW_HIDE);
    for (const Row& row : rows) {
        std::string name = row.name;
        CAPTURE(name);
        qzClassRecord* record = qzClassRecord::FindClass(row.name);
        // Ends the case on a missing record, because the lines below go through the pointer.
        REQUIRE(record);
        REQUIRE(record->GetBaseClassInfo1());
        CHECK(std::string(record->GetBaseClassInfo1()->GetClassName()) == row.base);
        qzObject* made = qzCreateObjectByName(row.name);
        // Checks both directions: qzStyle must give null, qzKeymap an object.
        CHECK((made != nullptr) == row.creatable);
        if (made) {
            // Compares record addresses, so a class that merely inherited its base's GetClassInfo
            // would fail here.
            CHECK(made->GetClassInfo() == record);
            CHECK(made->IsKindOf(qzClassRecord::FindClass(row.base)));
        }
        // Deleting null does nothing, which covers the rows that cannot be created.
        delete made;
    }
}

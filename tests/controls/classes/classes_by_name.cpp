// A program that links every library of the class library and makes their classes only by name:
// apart from starting the library, it names none of them.
#include "support/class_table.h"
#include "support/dialog_answerer.h"
#include "support/library_fixture.h"

#include <initializer_list>
#include <string>

namespace {

qzApp* runningApp = nullptr;

// An application object made by name takes the running one's place while it lives.
void RestoreApp() { qzTheApp = runningApp; }

// The names of a record's chain of first bases, from the record itself up.
std::string Chain(const char* name)
{
    std::string chain;
    for (qzClassRecord* record = qzClassRecord::FindClass(name); record; record = record->GetBaseClassInfo1()) {
        if (!chain.empty())
            chain += " ";
        chain += record->GetClassName();
    }
    return chain;
}

}  // namespace

TEST_CASE("a program linking every library makes each class of the table by name")
{
    morvatest::LibraryRun run;
    runningApp = qzTheApp;
    morvatest::DialogAnswerer answer(IDOK);
    morvatest::CheckClassTable(morvatest::Controls, RestoreApp);
    CHECK(qzTheApp == runningApp);
    morvatest::Pump();
    CHECK(answer.Count() == 0);
}

TEST_CASE("sizers, panels and dialog boxes have the table's bases")
{
    morvatest::LibraryRun run;
    CHECK(Chain("qzPanel") == "qzPanel qzCanvas qzWindow qzEvtHandler qzObject");
    CHECK(Chain("qzDialogBox") == "qzDialogBox qzPanel qzCanvas qzWindow qzEvtHandler qzObject");
    CHECK(Chain("qzRowColSizer") == "qzRowColSizer qzSizer qzObject");
    CHECK(Chain("qzMultiText") == "qzMultiText qzText qzItem qzWindow qzEvtHandler qzObject");

    qzClassRecord* window = qzClassRecord::FindClass("qzWindow");
    qzObject* sizer = qzCreateObjectByName("qzRowColSizer");
    REQUIRE(sizer != nullptr);
    CHECK_FALSE(sizer->IsKindOf(window));
    CHECK(sizer->IsKindOf(qzClassRecord::FindClass("qzSizer")));
    delete sizer;
    qzObject* box = qzCreateObjectByName("qzDialogBox");
    REQUIRE(box != nullptr);
    CHECK(box->IsKindOf(qzClassRecord::FindClass("qzPanel")));
    CHECK(box->IsKindOf(window));
    delete box;
}

TEST_CASE("an unknown class name makes nothing and shows no box")
{
    morvatest::LibraryRun run;
    morvatest::DialogAnswerer answer(IDOK);
    for (const char* name : {"qzNoSuchClass", "qzbutton", "qzPanelBase", "qzDialogBoxBase", ""}) {
        CAPTURE(name);
        CHECK(qzCreateObjectByName(name) == nullptr);
    }
    morvatest::Pump();
    CHECK(answer.Count() == 0);
}

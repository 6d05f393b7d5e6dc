// Definitions of the tests' own, standing in for the diagram, hypertext and media types and the
// symbol libraries, and a fixture that points the definition list at them.
//
// A test definition file is a clause file with one clause
//     test_type(name = "Name", category = "Category", fail = 1).
// "fail" makes the read fail after the name was taken. Every read is logged by its file's base name.
#ifndef MORVA_TESTS_APP_CARDS_DEFINITION_FIXTURE_H
#define MORVA_TESTS_APP_CARDS_DEFINITION_FIXTURE_H

#include "app/cards/MorvaGlobals.h"
#include "app/cards/TypeDefinition.h"
#include "support/dialog_answerer.h"
#include "support/library_fixture.h"
#include "support/test_paths.h"
#include "windows/qzWindow.h"
#include "windows/qzWindowPeer.h"

#include <string>
#include <vector>

namespace deftest {

class TestDefinition : public vkTypeDefinition
{
public:
    int WriteDefinition(std::ostream& stream) override;
    int ReadDefinition(qzStringList* namesInUse) override;
};

#define MORVA_TEST_DEFINITION(name)                                                                                  \
    class name : public TestDefinition                                                                               \
    {                                                                                                                \
        QZ_DECLARE_DYNAMIC_CLASS(name)                                                                               \
    };
MORVA_TEST_DEFINITION(TestDiagramDefinition)
MORVA_TEST_DEFINITION(TestHypertextDefinition)
MORVA_TEST_DEFINITION(TestMediaDefinition)
#undef MORVA_TEST_DEFINITION

// A hypertext type of a kind derived from the test hypertext class.
class TestDerivedHypertextDefinition : public TestHypertextDefinition
{
    QZ_DECLARE_DYNAMIC_CLASS(TestDerivedHypertextDefinition)
};

class TestSymbolLibrary : public TestDefinition
{
    QZ_DECLARE_DYNAMIC_CLASS(TestSymbolLibrary)
public:
    const char* GetFileExtension() override { return "slb"; }
    int IsCardType() override { return 0; }
    int IsUserDefined() override { return name && std::string(name) == "Standard" ? 0 : 1; }
};

// The library's window of a dialog an answerer was handed.
inline qzWindow* DialogWindow(HWND handle)
{
    qzWindowPeer* peer = qzFindPeer(handle);
    return peer ? peer->GetWindow() : nullptr;
}

// Sends a control's notification to its dialog; it is handled when this returns.
inline void Command(qzWindow* dialog, qzWindow* control, int code)
{
    HWND handle = control->GetHWND();
    SendMessageA(dialog->GetHWND(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(handle), code), (LPARAM)handle);
}

// Presses the dialog's button with the label; handled when this returns.
inline void Click(qzWindow* dialog, const char* label)
{
    HWND button = morvatest::DialogAnswerer::FindButton(dialog->GetHWND(), label);
    REQUIRE(button != nullptr);
    SendMessageA(dialog->GetHWND(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED), (LPARAM)button);
}

// Backslashes doubled, as in a clause string.
inline std::string Escaped(const std::string& path)
{
    std::string out;
    for (char c : path) {
        if (c == '\\')
            out += "\\\\";
        else
            out += c;
    }
    return out;
}

// The base names of the files read, in order.
extern std::vector<std::string> ReadLog;

// Makes a definition of the class with a name and category (not in the list).
template <class T>
T* Make(const char* name, const char* category = nullptr)
{
    T* definition = new T;
    definition->SetName(name);
    if (category)
        definition->SetCategory(category);
    return definition;
}

// Every box shown, answered in turn from a queue of buttons (OK once the queue is empty).
struct AnsweredBoxes {
    std::vector<morvatest::SeenDialog> seen;
    std::vector<int> answers;
    morvatest::DialogAnswerer answerer;
    AnsweredBoxes()
        : answerer([this](HWND dialog) {
              morvatest::DialogAnswerer::DescribeWhenFilled(dialog, [this](HWND shown, const morvatest::SeenDialog& d) {
                  seen.push_back(d);
                  int button = IDOK;
                  if (!answers.empty()) {
                      button = answers.front();
                      answers.erase(answers.begin());
                  }
                  morvatest::DialogAnswerer::Press(shown, button);
              });
          })
    {
    }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const auto& d : seen)
            texts.push_back(d.caption + ": " + d.text);
        return texts;
    }
};

// Reads the card type back from the file of the folder (found through the search path) and checks
// what its header clause gave: no box, the path found, the name, the category "Writing", the
// custom menu with its one entry "&Count", and no modification.
inline void ReadHeaderBack(vkTypeDefinition& read, const std::string& dir, const char* file, const char* name,
                           const char* menuName)
{
    AddSearchDirectory(dir.c_str());
    read.SetFileName(file);
    AnsweredBoxes boxes;
    CHECK(read.ReadDefinition(nullptr) == 1);
    CHECK(boxes.seen.empty());
    CHECK(std::string(read.GetFileName()) == dir + "\\" + file);
    CHECK(std::string(read.GetName()) == name);
    CHECK(std::string(read.GetCategory()) == "Writing");
    CHECK(std::string(read.GetCustomMenuName()) == menuName);
    REQUIRE(read.customMenuItems.Number() == 1);
    CHECK(std::string(qzStringList::StringAt(read.customMenuItems.First())) == "&Count");
    CHECK(read.modified == 0);
}

// The type read back, written again, makes the same file as the one it was read from.
inline void CheckWrittenAgain(vkTypeDefinition& read, const std::string& dir, const std::string& path)
{
    std::string again = dir + "\\again.def";
    REQUIRE(WriteDefinitionFile(&read, again.c_str()));
    CHECK(morvatest::ReadFile(again) == morvatest::ReadFile(path));
}

// The definition list saved to the folder names the type's file in a clause of the functor.
inline void CheckListSaved(const std::string& dir, const std::string& functor, const std::string& file)
{
    std::string saved = dir + "\\saved.def";
    GlobalDefinitionList.SetFileName(saved.c_str());
    CHECK(GlobalDefinitionList.SaveList() == 1);
    CHECK(morvatest::ReadFile(saved).find(functor + "(file = \"" + Escaped(dir) + "\\\\" + file + "\").") !=
          std::string::npos);
}

// The library up, the definition kinds pointed at the test classes, an empty list.
struct Definitions {
    morvatest::LibraryRun library;
    vkDefinitionKind saved[vkDEFINITION_KINDS];
    std::string dir;
    Definitions();
    ~Definitions();
    // Writes a test definition file in the scratch folder and answers its path.
    std::string Definition(const std::string& file, const std::string& name, const std::string& category = "",
                           bool fail = false);
    std::string Write(const std::string& file, const std::string& text);
    // The names of the definitions in list order.
    std::vector<std::string> Names() const;
};

}  // namespace deftest

#endif

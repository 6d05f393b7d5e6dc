// What the tests of diagram types share: the library up with the shapes library's fonts, a scratch
// folder on the search path, the built-in container region, boxes answered from a queue, and cards
// of the diagram kinds that stand in for diagram and expansion cards of a type.
#ifndef MORVA_TESTS_APP_DEFINITIONS_DEFINITIONS_FIXTURE_H
#define MORVA_TESTS_APP_DEFINITIONS_DEFINITIONS_FIXTURE_H

#include "app/cards/Card.h"
#include "app/cards/EventHandlers.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/TypeDefinition.h"
#include "app/cards/TypeRegistry.h"
#include "app/definitions/ArcDefinition.h"
#include "app/definitions/DiagramDefinition.h"
#include "app/definitions/NodeDefinition.h"
#include "shapes/ShapeLibrary.h"
#include "support/dialog_answerer.h"
#include "support/library_fixture.h"
#include "support/string_lists.h"
#include "support/test_paths.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace deftests {

// A card of a diagram kind (2 diagram card, 3 expansion card) whose event class is its type's name.
class FakeDiagramCard : public vkCard
{
public:
    FakeDiagramCard(const char* type, int kind) : diagramType(type) { kindCode = kind; }
    qzWindow* CreateCanvas(vkCardFrame*) override { return nullptr; }
    int LoadFile(int) override { return 1; }
    int CloseFile() override { return 1; }
    qzMenuBar* CreateMenuBar() override { return nullptr; }
    const char* GetHandlerTypeName() override { return diagramType.c_str(); }
    std::string diagramType;
};

// One answer: a button id, a button label (the library's own dialogs), or (typed) a text entered
// before OK.
struct Answer {
    int button = IDOK;
    bool typed = false;
    std::string text;
};
inline Answer Press(int button) { return Answer{button, false, ""}; }
inline Answer Press(const std::string& label) { return Answer{0, false, label}; }
inline Answer Type(const std::string& text) { return Answer{IDOK, true, text}; }

// Every box shown, answered in turn from the queue (OK once it is empty).
struct Boxes {
    std::vector<morvatest::SeenDialog> seen;
    std::deque<Answer> answers;
    // Windows of the program under test that are dialogs too (left alone when it answers true).
    std::function<bool(const morvatest::SeenDialog&)> ignore;
    morvatest::DialogAnswerer answerer{[this](HWND dialog) {
        morvatest::DialogAnswerer::DescribeWhenFilled(dialog, [this](HWND shown, const morvatest::SeenDialog& d) {
            if (ignore && ignore(d))
                return;
            seen.push_back(d);
            Answer answer;
            if (!answers.empty()) {
                answer = answers.front();
                answers.pop_front();
            }
            if (answer.typed) {
                HWND edit = FindWindowExA(shown, nullptr, "Edit", nullptr);
                if (edit)
                    SetWindowTextA(edit, answer.text.c_str());
                answer.text = "OK";
            }
            if (!answer.text.empty()) {
                HWND button = morvatest::DialogAnswerer::FindButton(shown, answer.text);
                morvatest::DialogAnswerer::Press(shown, GetDlgCtrlID(button));
                return;
            }
            morvatest::DialogAnswerer::Press(shown, answer.button);
        });
    }};
    // "caption: text" of each box.
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const auto& d : seen)
            texts.push_back(d.caption + ": " + d.text);
        return texts;
    }
};

struct Fixture {
    morvatest::LibraryRun library;
    std::string dir;
    explicit Fixture(const char* scratch)
    {
        InitObjectGraphics(nullptr, nullptr, nullptr, nullptr);
        MakeContainerRegionDefinition();
        RegisterStandardTypes();
        ClearSearchPath();
        dir = morvatest::ScratchDir(scratch);
        AddSearchDirectory(dir.c_str());
    }
    ~Fixture()
    {
        CardList.Clear();
        GlobalDefinitionList.DeleteContents(TRUE);
        GlobalDefinitionList.Clear();
        GlobalDefinitionList.DeleteContents(FALSE);
        GlobalDefinitionList.modified = 0;
        ClearEventHandlerRegistry();
        DeleteContainerRegionDefinition();
        CleanUpObjectGraphics();
        ClearSearchPath();
    }
    // Writes a file in the scratch folder and answers its path.
    std::string Write(const std::string& file, const std::string& text) const
    {
        std::string path = dir + "\\" + file;
        REQUIRE(morvatest::WriteFile(path, text));
        return path;
    }
    std::string Read(const std::string& file) const { return morvatest::ReadFile(dir + "\\" + file); }
    // Reads the file of the scratch folder into the definition; its result.
    static int ReadInto(vkDiagramDefinition& definition, const std::string& file, qzStringList* names = nullptr)
    {
        definition.SetFileName(file.c_str());
        return definition.ReadDefinition(names);
    }
};

inline std::string Text(const char* text) { return text ? text : "(none)"; }

inline std::vector<std::string> Strings(const qzStringList& list)
{
    std::vector<std::string> out;
    for (qzNode* node = list.First(); node; node = node->Next())
        out.push_back(qzStringList::StringAt(node));
    return out;
}

template <class T>
T* Nth(const qzList& list, int index)
{
    qzNode* node = list.Nth(index);
    return node ? (T*)node->Data() : nullptr;
}

}  // namespace deftests

#endif

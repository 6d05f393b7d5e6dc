// The attribute editor: opening it, applying edited values with their events, adding and deleting
// user attributes, and the external editor.
#include "controls/qzButton.h"
#include "controls/qzListBox.h"
#include "controls/qzMultiText.h"

#include <string>

namespace {

// The value field, reached before the script engine's headers define macros of these names.
void SetField(qzMultiText* field, const char* text) { field->SetValue(text); }
// Returns a std::string, so the checks compare the text itself.
std::string Field(qzMultiText* field) { return field->GetValue(); }

}  // namespace

#include "diagrams_fixture.h"

#include "app/diagrams/AttributeEditor.h"
#include "app/diagrams/ImageEvents.h"
#include "foundation/qzPathUtils.h"
#include "graphics/qzPoint.h"
#include "shapes/LineObject.h"

#include <cmath>

using namespace diagtest;

namespace {

// A card with one "Process" node whose name is "A". Tests rely on that value for the window title
// and as the old value in the events.
struct Editing : Diagrams {
    vkDiagramCard* card = nullptr;
    vkNodeObject* node = nullptr;
    Editing() : Diagrams("diagrams-editor")
    {
        // The attribute editor is a dialog box of its own: only the boxes it shows are answered.
        boxes.ignore = [](const morvatest::SeenDialog& d) { return d.caption.rfind("Editing", 0) == 0; };
        card = NewCard();
        CanvasObject* image = card->CreateNodeImage("Process");
        REQUIRE(image != nullptr);
        node = (vkNodeObject*)RecordOf(image)->object;
        node->ReplaceValue("name", "A");
    }
    // Opening goes through the node, which keeps the pointer to its editor; the tests use that
    // pointer to see whether the editor is still open.
    vkAttributeEditor* Open()
    {
        node->EditAttributes(nullptr);
        REQUIRE(node->GetEditor() != nullptr);
        return node->GetEditor();
    }
    static std::vector<std::string> Lines(vkAttributeEditor* editor)
    {
        std::vector<std::string> lines;
        for (int i = 0; i < editor->attributeList->Number(); i++)
            lines.push_back(editor->attributeList->GetString(i));
        return lines;
    }
    // Calls the selection handler directly, so the value field follows the row without a mouse
    // click.
    static void Select(vkAttributeEditor* editor, int row)
    {
        editor->attributeList->SetSelection(row);
        editor->OnSelect();
    }
};

// The folder named by TMP and TEMP for a while.
struct TemporaryFolder {
    std::string saved;
    explicit TemporaryFolder(const std::string& folder)
    {
        char old[MAX_PATH] = "";
        GetEnvironmentVariableA("TMP", old, sizeof old);
        saved = old;
        CreateDirectoryA(folder.c_str(), nullptr);
        SetEnvironmentVariableA("TMP", folder.c_str());
        SetEnvironmentVariableA("TEMP", folder.c_str());
    }
    ~TemporaryFolder()
    {
        // A null value removes the variable, so one that was unset before does not come back as an
        // empty string.
        SetEnvironmentVariableA("TMP", saved.empty() ? nullptr : saved.c_str());
        SetEnvironmentVariableA("TEMP", saved.empty() ? nullptr : saved.c_str());
    }
};

// Counts plain files, leaving out subfolders and the "." and ".." entries. A folder that does not
// exist also gives 0, so a zero alone does not show that the folder is there.
int FilesIn(const std::string& folder)
{
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &data);
    int count = 0;
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            count++;
    } while (FindNextFileA(find, &data));
    FindClose(find);
    return count;
}

}  // namespace

TEST_CASE_FIXTURE(Editing, "the editor lists the type's attributes, then the user's, and opens once")
{
    // Put on the object before the editor opens, so the list is built with it at row 2, after the
    // type's two attributes.
    node->userAttributes.Add("extra");
    node->ReplaceValue("extra", "E");
    vkAttributeEditor* editor = Open();
    CHECK(Lines(editor) == std::vector<std::string>{"name", "notes", "extra"});
    CHECK(Field(editor->valueText) == "A");
    CHECK(!editor->deleteButton->IsEnabled());
    Select(editor, 2);
    CHECK(Field(editor->valueText) == "E");
    CHECK(editor->deleteButton->IsEnabled());
    char title[200] = "";
    GetWindowTextA(editor->GetHWND(), title, sizeof title);
    CHECK(std::string(title) == "Editing attributes for A");
    // A second request while the editor is open must keep the same window, not make another.
    node->EditAttributes(nullptr);
    CHECK(node->GetEditor() == editor);

    // A long abbreviation is cut after 50 characters in the title.
    editor->OnCancelButton();
    CHECK(node->GetEditor() == nullptr);
    node->ReplaceValue("name", std::string(80, 'x').c_str());
    editor = Open();
    GetWindowTextA(editor->GetHWND(), title, sizeof title);
    CHECK(std::string(title) == "Editing attributes for " + std::string(50, 'x'));
    editor->OnCancelButton();

    // A type without attributes has nothing to edit.
    CanvasObject* holder = card->CreateNodeImage("Holder");
    auto* plain = (vkNodeObject*)RecordOf(holder)->object;
    plain->EditAttributes(nullptr);
    CHECK(plain->GetEditor() == nullptr);
    CHECK(std::string(card->statusText) == "No attributes to edit.");
}

TEST_CASE_FIXTURE(Editing, "OK applies changed values with their events; a veto keeps that attribute alone")
{
    Listen({"AttributeModifiedPre", "AttributeModifiedPost", "AttributesUpdated"});
    // Cleared so that the later check shows it is OK that marks the card modified, even with no
    // value changed.
    card->SetModified(0);
    vkAttributeEditor* editor = Open();
    // Drops what was heard while opening, leaving just the events of OK.
    Forget();
    editor->OnOKButton();
    std::string ids = std::to_string(card->GetId()) + " " + std::to_string(node->GetId());
    // With nothing edited there is no Pre or Post event, yet the update event still comes.
    CHECK(Heard() == "| AttributesUpdated " + ids + " \"Process\"");
    CHECK(card->IsModified());
    CHECK(node->GetEditor() == nullptr);

    editor = Open();
    Forget();
    // The value field is taken over when another line is selected, and by OK.
    SetField(editor->valueText, "say \"hi\" \\ there");
    Select(editor, 1);
    SetField(editor->valueText, "N");
    // Redefines the Pre handler: it returns 0, a veto, for "notes" and 1 for other names. It also
    // records just the name and the two values, which is why the expected Pre events below carry
    // no ids.
    EvaluateScriptCommand("(deffunction hear-AttributeModifiedPre (?c ?o ?n ?old ?new) "
                          "(hear AttributeModifiedPre ?n ?old ?new) (if (eq ?n \"notes\") then 0 else 1))");
    editor->OnOKButton();
    // "name" gets Pre then Post; "notes" gets Pre alone because of the veto, and the closing
    // update still follows. Quotes and backslashes appear escaped in the event text, while the
    // stored value checked next is not escaped.
    CHECK(Heard() == "| AttributeModifiedPre \"name\" \"A\" \"say \\\"hi\\\" \\\\ there\" | AttributeModifiedPost " + ids +
                         " \"name\" \"A\" \"say \\\"hi\\\" \\\\ there\" | AttributeModifiedPre \"notes\" \"\" \"N\" | "
                         "AttributesUpdated " + ids + " \"Process\"");
    CHECK(std::string(node->ValueOf("name")) == "say \"hi\" \\ there");
    CHECK(std::string(node->ValueOf("notes")) == "");
    // The changed attribute moved to the end of the values; the clause keeps the type's order.
    CHECK(std::string(node->GetValues()->GetFirst()->GetNext()->Nth(1)->StringValue()) == "notes");
    CHECK(ClauseOf(node).rfind("node(name = \"say", 0) == 0);
}

TEST_CASE_FIXTURE(Editing, "added attributes stay whatever ends the editor; reserved and used names are handled")
{
    vkAttributeEditor* editor = Open();
    // Queues the answer for the name prompt before the button is pressed, as the prompt appears
    // inside the handler. The reserved name "type" is stored as "Type".
    boxes.answers.push_back(deftests::Type("type"));
    editor->OnAddButton();
    CHECK(Lines(editor) == std::vector<std::string>{"name", "notes", "Type"});
    // The object has the attribute already, before OK or Cancel.
    CHECK(deftests::Strings(node->userAttributes) == std::vector<std::string>{"Type"});
    CHECK(editor->attributeList->GetSelection() == 2);
    CHECK(editor->deleteButton->IsEnabled());

    boxes.answers.push_back(deftests::Type("name"));
    editor->OnAddButton();
    CHECK(boxes.Texts().back() == "Warning: That name has already been used.");
    CHECK(Lines(editor).size() == 3);

    editor->OnCancelButton();
    // Cancel keeps the new attribute, with an empty value. Compare the null after the deletion
    // below, which means the object has no such attribute.
    CHECK(std::string(node->ValueOf("Type")) == "");

    // Deleting a user attribute takes it off the object at once.
    editor = Open();
    Select(editor, 2);
    editor->OnDeleteButton();
    CHECK(Lines(editor) == std::vector<std::string>{"name", "notes"});
    CHECK(node->userAttributes.Number() == 0);
    CHECK(node->ValueOf("Type") == nullptr);
    // Not for an attribute of the type.
    Select(editor, 0);
    // The handler is called directly, past the button's enabled state, so it must itself refuse an
    // attribute of the type.
    editor->OnDeleteButton();
    CHECK(Lines(editor).size() == 2);
    editor->OnCancelButton();
}

TEST_CASE_FIXTURE(Editing, "closing the window applies the values; a deleted object closes its editor")
{
    vkAttributeEditor* editor = Open();
    SetField(editor->valueText, "B");
    // OnClose applies the values and detaches the editor from the node but leaves the window
    // object to its caller, hence the delete below.
    CHECK(editor->OnClose());
    CHECK(node->GetEditor() == nullptr);
    CHECK(std::string(node->ValueOf("name")) == "B");
    delete editor;

    // Left open on purpose: deleting the images removes the node under it. Do not use the node
    // after this.
    Open();
    card->DeleteAllImages();
    CHECK(card->GetNodeObjects().Number() == 0);
}

TEST_CASE_FIXTURE(Editing, "the external editor gets the value in a file, even with blanks in both paths")
{
    std::string tools = dir + "\\edit tools";
    CreateDirectoryA(tools.c_str(), nullptr);
    std::string program = tools + "\\attr editor.exe";
    char self[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, self, sizeof self);
    // The helper program is expected beside the test program: the path is cut at its last
    // backslash and the helper's name added.
    std::string built = std::string(self).substr(0, std::string(self).rfind('\\')) + "\\attreditor.exe";
    REQUIRE(CopyFileA(built.c_str(), program.c_str(), FALSE));
    // The quotes keep the blanks in the path from splitting the command into several words.
    SetEnvironmentVariableA("EDITOR", ("\"" + program + "\"").c_str());
    std::string temporary = dir + "\\temp folder";
    TemporaryFolder folder(temporary);

    vkAttributeEditor* editor = Open();
    // Text typed since the line was selected goes to the editor as well.
    SetField(editor->valueText, "first\r\n");
    // The helper reads this variable from the environment it inherits from the test program.
    SetEnvironmentVariableA("MORVA_ATTREDITOR", "append");
    editor->OnEditButton();
    // The helper wrote a bare line feed after "added"; the field must show it as a carriage return
    // and line feed.
    CHECK(Field(editor->valueText) == "first\r\nadded\r\n");
    CHECK(FilesIn(temporary) == 0);
    CHECK(editor->attributeList->IsEnabled());

    SetEnvironmentVariableA("MORVA_ATTREDITOR", "delete");
    editor->OnEditButton();
    // When the file has vanished, the error is shown and the field keeps the text it had.
    CHECK(boxes.Texts().back() == "Morva Error: Temporary file not found!");
    CHECK(Field(editor->valueText) == "first\r\nadded\r\n");
    CHECK(FilesIn(temporary) == 0);
    editor->OnCancelButton();
    // Null removes both variables, so later tests in this process do not inherit them.
    SetEnvironmentVariableA("MORVA_ATTREDITOR", nullptr);
    SetEnvironmentVariableA("EDITOR", nullptr);
}

TEST_CASE_FIXTURE(Editing, "a diamond's edited label leaves the arrowheads of the diagonal lines meeting it drawn")
{
    // Erasing the label clears the diamond's whole box, corners included, where the diagonal lines
    // end: they must be drawn again with the node.
    CanvasObject* diamond = vkSymbolLibrary::CreateShape("diamond");
    diamond->SetSize(80.0f, 80.0f);
    deftests::NameRegions(diamond, {"Name"});
    symbols->AddSymbol("Diamond", diamond);
    Write("gem.def", "diagram_definition(type = \"Gem\").\n"
                     "node_definition(type = \"Stone\", library_name = \"Fixture\", symbol_name = \"Diamond\","
                     " attributes = [\"name\"], region1 = [\"Name\", \"%1\", 1, 14, 74, 90, 92, \"BLACK\"]).\n"
                     "node_definition(type = \"Post\", library_name = \"Fixture\", symbol_name = \"Box\").\n"
                     "arc_definition(type = \"Ray\", can_connect_from = [\"*\"], can_connect_to = [\"*\"],"
                     " arc_image1 = [\"Plain end\", \"\", \"\", \"BLACK\", \"Fixture\", \"P\", \"BLACK\", \"\", \"\","
                     " \"BLACK\", \"BLACK\", \"Solid\", 1, 0, 0, 0, 1]).\n");
    auto* gem = new vkDiagramDefinition;
    REQUIRE(ReadInto(*gem, "gem.def") == 1);
    GlobalDefinitionList.Append(gem);
    AddEventHandlerTable("Gem");
    auto* board = (vkDiagramCard*)CreateNewCard("Gem");
    REQUIRE(board != nullptr);
    board->Display(nullptr, FALSE, 10, 10, 420, 340, nullptr);
    CanvasObject* stone = board->CreateNodeImage("Stone");
    REQUIRE(stone != nullptr);
    // The posts go to (60, 10) and (340, 290), so with the stone at (200, 150) the three lie on
    // one 45 degree diagonal and the rays meet the diamond from opposite sides.
    stone->Move(200, 150, FALSE);
    std::vector<LineObject*> rays;
    for (float at : {60.0f, 340.0f}) {
        CanvasObject* post = board->CreateNodeImage("Post");
        REQUIRE(post != nullptr);
        post->Move(at, at - 50, FALSE);
        // The arc runs from the post to the stone, which puts the arrowhead, placed at the line's
        // end, against the diamond.
        rays.push_back(CreateArcImage(RecordOf(post), post, stone, 0, 0, "Ray", nullptr));
        REQUIRE(rays.back() != nullptr);
    }
    // Draws the whole picture once, as the state to compare with.
    board->GetDiagramCanvas()->Redraw();

    // The dark pixels in a 7 x 7 square inside each arrowhead, 5 units back from its tip.
    HWND window = board->GetDiagramCanvas()->GetHWND();
    auto inked = [&] {
        std::vector<int> counts;
        HDC context = GetDC(window);
        int saved = SaveDC(context);
        // GetPixel takes logical coordinates, so the mapping is reset to plain window pixels. The
        // shapes' coordinates are then used as pixels, which holds for an unscrolled canvas at
        // normal scale.
        SetMapMode(context, MM_TEXT);
        SetWindowOrgEx(context, 0, 0, nullptr);
        SetViewportOrgEx(context, 0, 0, nullptr);
        for (LineObject* ray : rays) {
            const qzPoint* from = (qzPoint*)ray->GetLineControlPoints()->First()->Data();
            const qzPoint* tip = (qzPoint*)ray->GetLineControlPoints()->Last()->Data();
            const float length = std::hypot(tip->x - from->x, tip->y - from->y);
            // Steps 5 units back along the line, about the middle of a 10 unit arrowhead. On a 45
            // degree line that is 5 x 0.707, or about 3.5, in x and in y.
            const int x = (int)std::lround(tip->x - (tip->x - from->x) * 5 / length);
            const int y = (int)std::lround(tip->y - (tip->y - from->y) * 5 / length);
            int count = 0;
            for (int dy = -3; dy <= 3; dy++)
                for (int dx = -3; dx <= 3; dx++)
                {
                    COLORREF c = GetPixel(context, x + dx, y + dy);
                    // Dark means that red, green and blue are each below 64. A point outside the
                    // window reads as CLR_INVALID, whose parts are 255, and so is not counted.
                    count += GetRValue(c) < 64 && GetGValue(c) < 64 && GetBValue(c) < 64;
                }
            counts.push_back(count);
        }
        RestoreDC(context, saved);
        ReleaseDC(window, context);
        return counts;
    };
    const std::vector<int> before = inked();
    REQUIRE(before.size() == 2);
    // More than 10 of the 49 pixels must be dark first; otherwise two empty squares would compare
    // equal at the end and prove nothing.
    CHECK(before[0] > 10);
    CHECK(before[1] > 10);

    auto* object = (vkNodeObject*)RecordOf(stone)->object;
    object->EditAttributes(nullptr);
    vkAttributeEditor* editor = object->GetEditor();
    REQUIRE(editor != nullptr);
    // The editor opens with the first attribute's value in the field, so no row needs selecting.
    SetField(editor->valueText, "G");
    editor->OnOKButton();
    CHECK(std::string(object->ValueOf("name")) == "G");
    // Measured straight after OK with no Redraw here, since a full repaint would hide arrowheads
    // that the label's erasing had left out.
    CHECK(inked() == before);
}

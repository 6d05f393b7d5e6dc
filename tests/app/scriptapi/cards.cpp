// The card functions on real text, hypertext and media cards shown in card frames (qzFrame):
// creation and the top card, opening on demand, moving, attributes, finding by title, closing
// and deleting.

// The graphics headers come before the script engine's, whose macros clash with their names.
#include "app/definitions/DiagramDefinition.h"
#include "graphics/qzBitmap.h"

#include "script_api_fixture.h"

#include <algorithm>
#include <vector>

using apitest::FrameWindow;
using apitest::Scripts;

namespace {

RECT WindowBox(HWND window)
{
    RECT box = {0, 0, 0, 0};
    GetWindowRect(window, &box);
    return box;
}

}  // namespace

TEST_CASE("card-create: the first card without a parent becomes the top card; an unknown parent links nothing")
{
    Scripts scripts;
    scripts.Load("cards.clp");
    long first = scripts.Integer("(card-create 0 \"Text card\" 1)");
    REQUIRE(first > 0);
    CHECK(TopCard == scripts.Card(first));
    CHECK(scripts.Integer("(morva-get-top-card)") == first);

    long second = scripts.Integer("(create-card 0 \"Hypertext card\" 1)");
    REQUIRE(second > 0);
    CHECK(scripts.Integer("(get-top-card)") == first);

    // A parent that names no card: an unlinked card, no line.
    long orphan = scripts.Integer("(card-create 999999 \"Media card\" 1)");
    REQUIRE(orphan > 0);
    CHECK(scripts.Card(orphan)->GetSpecialItem()->GetLinks()->Number() == 0);
    CHECK(scripts.Integer("(morva-get-top-card)") == first);

    // A real parent is linked to its child's special item with a "Default link".
    long child = scripts.Integer("(make-child " + scripts.Str(first) + " \"Child\")");
    REQUIRE(child > 0);
    vkCard* childCard = scripts.Card(child);
    REQUIRE(childCard->GetSpecialItem()->GetLinks()->Number() == 1);
    vkLink* link = (vkLink*)childCard->GetSpecialItem()->GetLinks()->First()->Data();
    CHECK(link->GetFromItem() == scripts.Card(first)->GetSpecialItem());
    CHECK(std::string(link->GetType()) == "Default link");
    // Shown iconized at the place asked for.
    REQUIRE(FrameWindow(childCard));
    CHECK(IsIconic(FrameWindow(childCard)));
    CHECK(apitest::Console().empty());
    CHECK(scripts.boxes.empty());
}

TEST_CASE("card-create: an unknown type writes its line, answers -1 and adds no card")
{
    Scripts scripts;
    int before = CardList.Number();
    CHECK(scripts.Integer("(card-create 0 \"No such card\")") == -1);
    CHECK(scripts.TakeConsole() == "Error in MorvaCardCreate: could not create new card\n");
    CHECK(CardList.Number() == before);
    CHECK(TopCard == nullptr);
    // A type name that is not a text fails at once, without a line of its own.
    apitest::Kept value = scripts.ValueOf("(card-create 0 (create$ 1 2))");
    CHECK(value.type == INTEGER);
    CHECK(value.integer == -1);
    CHECK(scripts.TakeConsole().find("MorvaCardCreate") == std::string::npos);
}

TEST_CASE("card geometry: a closed card is opened for its frame's place; card-move moves the real window")
{
    Scripts scripts;
    scripts.Load("cards.clp");
    vkCard* card = CreateNewCard("Text card");
    REQUIRE(card);
    card->x = 70, card->y = 80, card->width = 320, card->height = 240;
    std::string id = scripts.Str(card->GetId());
    REQUIRE(card->GetFrame() == nullptr);
    CHECK(scripts.Integer("(card-is-shown " + id + ")") == 0);

    long x = scripts.Integer("(card-get-x " + id + ")");
    REQUIRE(FrameWindow(card));
    RECT box = WindowBox(FrameWindow(card));
    CHECK(x == box.left);
    CHECK(scripts.Text("(card-geometry " + id + ")") ==
          std::to_string(box.left) + " " + std::to_string(box.top) + " " + std::to_string(box.right - box.left) + " " +
              std::to_string(box.bottom - box.top));
    CHECK(scripts.Integer("(card-is-shown " + id + ")") == 1);

    CHECK(scripts.Integer("(card-move " + id + " 150 160)") == 1);
    RECT moved = WindowBox(FrameWindow(card));
    CHECK(moved.left == 150);
    CHECK(moved.top == 160);
    CHECK(moved.right - moved.left == box.right - box.left);
    CHECK(moved.bottom - moved.top == box.bottom - box.top);
    // A closed card is opened by card-move too.
    vkCard* other = CreateNewCard("Media card");
    CHECK(scripts.Integer("(move-card " + scripts.Str(other->GetId()) + " 30 35)") == 1);
    REQUIRE(FrameWindow(other));
    CHECK(WindowBox(FrameWindow(other)).left == 30);
    // Iconizing and showing again act on the real window.
    CHECK(scripts.Integer("(card-iconize " + id + ")") == 1);
    CHECK(IsIconic(FrameWindow(card)));
    CHECK(scripts.Integer("(card-iconize " + id + " 0)") == 1);
    CHECK_FALSE(IsIconic(FrameWindow(card)));
    // A flag beyond 32 bits is set (not its default, 0), as for every family's optional integers.
    CHECK(scripts.Integer("(card-show " + id + " 4294967296)") == 1);
    CHECK(IsIconic(FrameWindow(card)));
    CHECK(scripts.Integer("(card-iconize " + id + " 0)") == 1);
    // Missing cards: the geometry functions write their line; show and iconize are silent.
    CHECK(scripts.Integer("(card-move 999999 1 1)") == 0);
    CHECK(scripts.Integer("(card-get-height 999999)") == 0);
    CHECK(scripts.Integer("(card-show 999999)") == 0);
    CHECK(scripts.Integer("(card-iconize 999999)") == 0);
    CHECK(scripts.TakeConsole() ==
          "Error in MorvaCardMove: could not find card 999999\nError in MorvaCardGetHeight: could not find card 999999\n");
    CHECK(scripts.boxes.empty());
}

TEST_CASE("card attributes: the title retitles the caption; type cannot be set; diagram-type of a text card is empty")
{
    Scripts scripts;
    long id = scripts.Integer("(card-create 0 \"Text card\")");
    REQUIRE(id > 0);
    std::string card = scripts.Str(id);
    CHECK(scripts.Integer("(card-set-string-attribute " + card + " \"title\" \"Plans for May\")") == 1);
    CHECK(apitest::WindowText(FrameWindow(scripts.Card(id))) == "Plans for May");
    CHECK(scripts.Text("(card-get-string-attribute " + card + " \"title\")") == "Plans for May");

    CHECK(scripts.Integer("(card-set-string-attribute " + card + " \"type\" \"Media card\")") == 0);
    CHECK(scripts.Text("(get-card-string-attribute " + card + " \"type\")") == "Text card");
    CHECK(scripts.Text("(card-get-string-attribute " + card + " \"diagram-type\")") == "");
    CHECK(scripts.Text("(card-get-string-attribute " + card + " \"print-file\")") == "");
    CHECK(scripts.Integer("(card-set-string-attribute " + card + " \"print-file\" \"x.ps\")") == 0);

    // The file name is only taken, nothing is loaded.
    CHECK(scripts.Integer("(set-card-string-attribute " + card + " \"filename\" \"notes.txt\")") == 1);
    CHECK(scripts.Text("(card-get-string-attribute " + card + " \"filename\")") == "notes.txt");
    CHECK(scripts.Text("(card-get-string-attribute " + card + " \"colour\")") == "");
    CHECK(scripts.boxes.empty());

    // The modified flag, the status text and a menu command.
    CHECK(scripts.Integer("(card-is-modified " + card + ")") == 0);
    CHECK(scripts.Integer("(card-set-modified " + card + ")") == 1);
    CHECK(scripts.Integer("(is-card-modified " + card + ")") == 1);
    CHECK(scripts.Integer("(card-set-modified " + card + " 0)") == 1);
    CHECK(scripts.Integer("(card-is-modified " + card + ")") == 0);
    CHECK(scripts.Integer("(card-set-status-text " + card + " \"Ready\")") == 1);
    CHECK(std::string(scripts.Card(id)->statusText) == "Ready");
    CHECK(scripts.TakeConsole().empty());

    // Missing cards write the card line and give the failure value.
    CHECK(scripts.Text("(card-get-string-attribute 999999 \"title\")") == "");
    CHECK(scripts.Integer("(card-set-string-attribute 999999 \"title\" \"x\")") == 0);
    CHECK(scripts.Integer("(card-set-status-text 999999 \"x\")") == 0);
    CHECK(scripts.TakeConsole() == "Error in MorvaCardGetStringAttribute: could not find card 999999\n"
                                   "Error in MorvaCardSetStringAttribute: could not find card 999999\n"
                                   "Error in MorvaCardSetStatusText: could not find card 999999\n");
}

TEST_CASE("card-find-by-title: a substring in any case, the whole title with 0, the first card of the list wins")
{
    Scripts scripts;
    long alpha = scripts.Integer("(card-create 0 \"Text card\" 1)");
    long beta = scripts.Integer("(card-create 0 \"Media card\" 1)");
    long plan = scripts.Integer("(card-create 0 \"Hypertext card\" 1)");
    scripts.Card(alpha)->SetTitle("Alpha Plan");
    scripts.Card(beta)->SetTitle("beta plan");
    scripts.Card(plan)->SetTitle("Plan");
    struct Case {
        const char* call;
        long expected;
    };
    const Case cases[] = {
        {"(card-find-by-title \"PLAN\")", alpha},       {"(card-find-by-title \"ta pl\")", beta},
        {"(card-find-by-title \"plan\" 0)", plan},      {"(find-card-by-title \"BETA PLAN\" 0)", beta},
        {"(card-find-by-title \"beta\" 0)", -1},        {"(card-find-by-title \"nothing\")", -1},
    };
    for (const Case& c : cases) {
        INFO(c.call);
        CHECK(scripts.Integer(c.call) == c.expected);
    }
    CHECK(apitest::Console().empty());
}

TEST_CASE("card-quit: mode 2 closes a modified card without a box and without writing its file")
{
    Scripts scripts;
    std::string folder = morvatest::ScratchDir("scriptapi-quit");
    std::string file = folder + "\\notes.txt";
    REQUIRE(morvatest::WriteFile(file, "first words\r\n"));
    long id = scripts.Integer("(card-create 0 \"Text card\")");
    vkTextCard* card = (vkTextCard*)scripts.Card(id);
    REQUIRE(card);
    CHECK(scripts.Integer("(text-card-load-file " + scripts.Str(id) + " " + apitest::Quoted(file) + ")") == 1);
    REQUIRE(card->TextWindow());
    card->TextWindow()->WriteText("more words");
    card->SetModified(TRUE);
    card->SetSaveMode(1);

    CHECK(scripts.Integer("(card-quit " + scripts.Str(id) + " 2)") == 1);
    CHECK(card->GetFrame() == nullptr);
    CHECK(card->GetSaveMode() == 1);
    CHECK(scripts.boxes.empty());
    CHECK(morvatest::ReadFile(file) == "first words\r\n");
    // A card that is not open, or missing, answers 0 without a line.
    CHECK(scripts.Integer("(quit-card " + scripts.Str(id) + ")") == 0);
    CHECK(scripts.Integer("(card-quit 999999 2)") == 0);
    CHECK(apitest::Console().empty());
}

// A file another program holds open without sharing cannot be read: the load says so and answers
// 0, and no save of the card goes over the file it never read (its text is not the file's). A
// read-only file reads, and a save over it is refused with the box, the file as it was.
TEST_CASE("text cards: a locked file is reported at load and never saved over; a read-only one is kept at save")
{
    Scripts scripts;
    std::string folder = morvatest::ScratchDir("scriptapi-locked-text");
    std::string file = folder + "\\held.txt";
    REQUIRE(morvatest::WriteFile(file, "kept words\r\n"));
    long id = scripts.Integer("(card-create 0 \"Text card\")");
    vkTextCard* card = (vkTextCard*)scripts.Card(id);
    REQUIRE(card);
    std::string load = "(text-card-load-file " + scripts.Str(id) + " " + apitest::Quoted(file) + ")";

    HANDLE holder = CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    REQUIRE(holder != INVALID_HANDLE_VALUE);
    CHECK(scripts.Integer(load) == 0);
    REQUIRE(scripts.boxes.size() == 1);
    CHECK(scripts.boxes[0].find("Text file " + file + " could not be read!") != std::string::npos);
    CloseHandle(holder);
    card->SendCommand(88);
    REQUIRE(scripts.boxes.size() == 2);
    CHECK(scripts.boxes[1].find("could not be read, so the card is not saved over it") != std::string::npos);
    CHECK(morvatest::ReadFile(file) == "kept words\r\n");

    // Read once it is free; saved over as before.
    CHECK(scripts.Integer(load) == 1);
    card->TextWindow()->WriteText("more ");
    card->SendCommand(88);
    CHECK(scripts.boxes.size() == 2);
    CHECK(morvatest::ReadFile(file).find("more") != std::string::npos);

    // Read-only: read, but the save is refused and the file stays.
    std::string saved = morvatest::ReadFile(file);
    REQUIRE(SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_READONLY));
    CHECK(scripts.Integer(load) == 1);
    card->TextWindow()->WriteText("lost? ");
    card->SendCommand(88);
    REQUIRE(scripts.boxes.size() == 3);
    CHECK(scripts.boxes[2].find("could not be written") != std::string::npos);
    CHECK(morvatest::ReadFile(file) == saved);
    SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL);
    card->SetSaveMode(2);
    CHECK(apitest::Console().empty());
}

TEST_CASE("text-card-load-file: a closed card is opened iconized and shows the file")
{
    Scripts scripts;
    std::string folder = morvatest::ScratchDir("scriptapi-load");
    std::string file = folder + "\\letter.txt";
    REQUIRE(morvatest::WriteFile(file, "Dear reader"));
    vkTextCard* card = (vkTextCard*)CreateNewCard("Text card");
    REQUIRE(card);
    CHECK(scripts.Integer("(load-text-file " + scripts.Str(card->GetId()) + " " + apitest::Quoted(file) + ")") == 1);
    REQUIRE(FrameWindow(card));
    CHECK(IsIconic(FrameWindow(card)));
    char* text = card->TextWindow()->GetContents();
    CHECK(std::string(text).rfind("Dear reader", 0) == 0);
    delete[] text;
    CHECK(std::string(card->GetFilename()) == file);
}

TEST_CASE("card-delete: a DeleteCard handler answering 0 vetoes; with a second argument 0 no handler is asked")
{
    Scripts scripts;
    scripts.Load("cards.clp");
    // "DeleteCard" is raised for hypertext cards of a type of their own.
    AddEventHandlerTable("Notes");
    SetPendingType(&PendingHypertextType, "Notes");
    long id = scripts.Integer("(card-create 0 \"Hypertext card\" 1)");
    REQUIRE(id > 0);
    std::string card = scripts.Str(id);
    CHECK(scripts.Integer("(register-event-handler \"DeleteCard\" \"Notes\" \"veto-delete\")") == 1);
    CHECK(scripts.Integer("(card-delete " + card + ")") == 0);
    CHECK(scripts.Card(id) != nullptr);
    CHECK(scripts.Integer("(card-is-valid " + card + ")") == 1);

    // The handler would count the calls: it must not be asked at all.
    EvaluateScriptCommand("(defglobal ?*asked* = 0)");
    EvaluateScriptCommand("(deffunction counting-veto (?card) (bind ?*asked* (+ ?*asked* 1)) 0)");
    CHECK(scripts.Integer("(register-event-handler \"DeleteCard\" \"Notes\" \"counting-veto\")") == 1);
    CHECK(scripts.Integer("(delete-card " + card + " 0)") == 1);
    CHECK(scripts.Integer("?*asked*") == 0);
    CHECK(scripts.Card(id) == nullptr);
    CHECK(TopCard == nullptr);
    CHECK(scripts.Integer("(card-is-valid " + card + ")") == 0);
    CHECK(apitest::Console().empty());
    CHECK(scripts.boxes.empty());
    CHECK(scripts.Integer("(card-delete " + card + ")") == 0);
    CHECK(scripts.TakeConsole() == "Error in MorvaCardDelete: could not find card " + card + "\n");
}

// Clearing the index deletes card after card, and the object table is emptied at the end: a
// handler on the way must still find the cards not yet deleted, its own among them, and none of
// those gone before it.
TEST_CASE("morva-clear-index: each DeleteCard handler finds the cards still there and none of those gone")
{
    Scripts scripts;
    scripts.Load("cards.clp");
    AddEventHandlerTable("Notes");
    SetPendingType(&PendingHypertextType, "Notes");
    std::vector<long> made;
    std::string names;
    for (int i = 0; i < 3; i++) {
        made.push_back(scripts.Integer("(card-create 0 \"Hypertext card\" 1)"));
        names += " " + scripts.Str(made.back());
    }
    EvaluateScriptCommand(("(bind ?*cards* (create$" + names + "))").c_str());
    CHECK(scripts.Integer("(register-event-handler \"DeleteCard\" \"Notes\" \"note-found\")") == 1);
    // The cards go in the order of the card list; before each, the ones gone are not found.
    std::vector<long> order;
    for (qzNode* node = CardList.First(); node; node = node->Next())
        order.push_back(((vkCard*)node->Data())->GetId());
    REQUIRE(order.size() == made.size());
    std::string expected;
    for (size_t gone = 0; gone < order.size(); ++gone) {
        expected += std::to_string(order[gone]) + ":";
        for (long card : made)
            expected += std::find(order.begin(), order.begin() + (ptrdiff_t)gone, card) != order.begin() + (ptrdiff_t)gone ? "00" : "11";
        expected += " ";
    }
    CHECK(scripts.Integer("(morva-clear-index)") == 1);
    CHECK(scripts.Text("?*found*") == expected);
    CHECK(CardList.Number() == 0);
    for (long card : made)
        CHECK(scripts.Integer("(object-is-valid " + scripts.Str(card) + " -1)") == 0);
    CHECK(apitest::Console().empty());
}

TEST_CASE("card-get-frame: the frame's id names nothing once the card is closed")
{
    Scripts scripts;
    long id = scripts.Integer("(card-create 0 \"Text card\")");
    std::string card = scripts.Str(id);
    long frame = scripts.Integer("(card-get-frame " + card + ")");
    REQUIRE(frame > 0);
    CHECK(FindScriptObject(frame) == scripts.Card(id)->GetFrame());
    CHECK(scripts.Integer("(card-get-frame " + card + ")") == frame);
    long canvas = scripts.Integer("(card-get-canvas " + card + ")");
    REQUIRE(canvas > 0);
    CHECK(FindScriptObject(canvas) == ((vkTextCard*)scripts.Card(id))->TextWindow());
    CHECK(scripts.Integer("(card-get-toolbar " + card + ")") == 0);
    // The program's frame is no object of the script's: it is not deleted by script.
    CHECK(scripts.Integer("(object-delete " + scripts.Str(frame) + ")") == 0);
    REQUIRE(scripts.Card(id)->GetFrame());
    scripts.TakeConsole();

    CHECK(scripts.Integer("(card-quit " + card + " 2)") == 1);
    apitest::App().DeletePendingObjects();
    CHECK(FindScriptObject(frame) == nullptr);
    CHECK(FindScriptObject(canvas) == nullptr);
    CHECK(scripts.Integer("(object-add-callback " + scripts.Str(frame) + " \"OnSize\" \"resized\")") == 0);
    CHECK(scripts.TakeConsole() ==
          "Error in object-add-callback: could not find object " + scripts.Str(frame) + ".\n");
    // A closed card has no frame, canvas or tool bar.
    CHECK(scripts.Integer("(card-get-frame " + card + ")") == 0);
    CHECK(scripts.Integer("(card-get-canvas " + card + ")") == 0);
    CHECK(scripts.TakeConsole().empty());
}

TEST_CASE("card-set-icon: the frame takes the script's icon over; other ids and closed cards give 0")
{
    Scripts scripts;
    long id = scripts.Integer("(card-create 0 \"Text card\")");
    std::string card = scripts.Str(id);
    qzIcon* icon = new qzIcon;
    long iconId = AddScriptCreatedObject(icon);
    long frameId = scripts.Integer("(card-get-frame " + card + ")");
    // A frame is no icon: the type error, and 0.
    CHECK(scripts.Integer("(card-set-icon " + card + " " + scripts.Str(frameId) + ")") == 0);
    CHECK(scripts.TakeConsole() == "Type error: qzFrame found where qzIcon expected.\n");
    CHECK(scripts.Integer("(card-set-icon 999999 " + scripts.Str(iconId) + ")") == 0);
    CHECK(scripts.Integer("(card-set-icon " + card + " " + scripts.Str(iconId) + ")") == 1);
    CHECK(scripts.Card(id)->GetFrame()->icon == icon);
    // The script can no longer name it, so it is deleted once, with the frame.
    CHECK(FindScriptObject(iconId) == nullptr);
    CHECK(scripts.Integer("(card-quit " + card + " 2)") == 1);
    CHECK(scripts.Integer("(card-set-icon " + card + " " + scripts.Str(iconId) + ")") == 0);
    CHECK(scripts.TakeConsole().empty());
}

TEST_CASE("diagram card attributes: the diagram type, and the print file set and read, the card opened first")
{
    Scripts scripts;
    InstallDiagramCards();
    // A diagram type without node or arc types is enough here.
    vkDiagramDefinition* flow = new vkDiagramDefinition;
    flow->SetName("Flow");
    GlobalDefinitionList.Append(flow);
    vkCard* made = CreateNewCard("Flow");
    REQUIRE(made);
    vkDiagramCard* card = (vkDiagramCard*)made;
    scripts.TakeConsole();
    scripts.boxes.clear();
    std::string id = scripts.Str(card->GetId());
    CHECK(scripts.Text("(card-get-string-attribute " + id + " \"diagram-type\")") == "Flow");
    CHECK(scripts.Integer("(card-set-string-attribute " + id + " \"diagram-type\" \"Other\")") == 0);
    CHECK(scripts.Integer("(card-set-string-attribute " + id + " \"print-file\" \"flow.ps\")") == 1);
    REQUIRE(card->GetFrame() == nullptr);
    CHECK(scripts.Text("(card-get-string-attribute " + id + " \"print-file\")") == "flow.ps");
    REQUIRE(FrameWindow(card));
    CHECK(IsIconic(FrameWindow(card)));
    CHECK(scripts.TakeConsole().empty());
    // Other cards have neither.
    long text = scripts.Integer("(card-create 0 \"Text card\" 1)");
    CHECK(scripts.Text("(card-get-string-attribute " + scripts.Str(text) + " \"print-file\")") == "");
    ClearIndex();
    apitest::App().DeletePendingObjects();
    GlobalDefinitionList.DeleteObject(flow);
    delete flow;
    KindMakers = vkKindMakers();
    InstallItemAndLinkMakers();
    InstallTextCardMaker();
    InstallHypertextCardMakers();
    InstallMediaCardMakers();
}

TEST_CASE("card-show: at the special item, iconized when the second argument asks")
{
    Scripts scripts;
    vkCard* plain = CreateNewCard("Text card");
    vkCard* iconized = CreateNewCard("Hypertext card");
    REQUIRE(plain);
    REQUIRE(iconized);
    CHECK(scripts.Integer("(card-show " + scripts.Str(plain->GetId()) + ")") == 1);
    CHECK(scripts.Integer("(show-card " + scripts.Str(iconized->GetId()) + " 1)") == 1);
    REQUIRE(FrameWindow(plain));
    REQUIRE(FrameWindow(iconized));
    CHECK(IsWindowVisible(FrameWindow(plain)));
    CHECK_FALSE(IsIconic(FrameWindow(plain)));
    CHECK(IsIconic(FrameWindow(iconized)));
    CHECK(scripts.Integer("(card-is-shown " + scripts.Str(iconized->GetId()) + ")") == 1);
    CHECK(apitest::Console().empty());
}

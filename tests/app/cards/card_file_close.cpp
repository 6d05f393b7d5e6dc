// The cards that show a file (media, hypertext and text cards) letting go of it: on every road
// that asks to save the card's edits first, a save that fails keeps the card, its frame and its
// edits; and a frame handed on to another card of the same type carries that card's own menu.
//
// The controls' headers come before the script engine's, whose macros clash with their names.
#include "controls/qzTextWindow.h"

#include "app/cards/CardFrame.h"
#include "app/cards/CardLifecycle.h"
#include "app/cards/HypertextCard.h"
#include "app/cards/HypertextDefinition.h"
#include "app/cards/IndexFile.h"
#include "app/cards/ItemSelection.h"
#include "app/cards/MediaCard.h"
#include "app/cards/MediaDefinition.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/TextCard.h"
#include "app/cards/TypeRegistry.h"
#include "cards_fixture.h"
#include "file_card_fixture.h"
#include "textwidgets/enhanced/qzFontMapping.h"
#include "textwidgets/hypertext/qzHyperTextMapping.h"
#include "windows/qzMenu.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace {

using morvatest::DialogAnswerer;
using morvatest::SeenDialog;

// What the tests need of a kind of card.
struct Kind {
    const char* name;
    const char* type;     // the card type made
    char** pendingType;   // the slot of a user type for the card made next (null: none)
    std::string content;  // the file the card shows
    std::function<void(vkCard*)> edit;
    std::function<std::string(vkCard*)> shown;  // the window's content
    std::function<bool(vkCard*)> modified;      // the window holds unsaved edits
    std::string opening;                        // the selector of Open File
    std::string closing;                        // the frame's save question
    std::string deleting;                       // the delete question ("": none)
    std::function<std::string(const std::string&)> failed;  // the box of a write to the path that fails
};

std::string MediaText(vkCard* card)
{
    vkMediaCardWindow* window = ((vkMediaCard*)card)->Window();
    char* text = window->GetText(0, window->GetLastPosition());
    std::string out = text ? text : "";
    delete[] text;
    return out;
}

std::string HypertextText(vkCard* card)
{
    std::string out;
    ((vkHyperTextCard*)card)->Window()->WriteBytes(&out);
    return out;
}

std::string PlainText(vkCard* card)
{
    char* contents = ((vkTextCard*)card)->TextWindow()->GetContents();
    std::string out = contents ? contents : "";
    delete[] contents;
    return out;
}

const Kind kinds[] = {
    {"media card", "Media card", &PendingMediaType, "old\n",
     [](vkCard* card) { ((vkMediaCard*)card)->Window()->InsertText("new ", 0); }, MediaText,
     [](vkCard* card) { return ((vkMediaCard*)card)->Window()->IsModified() != 0; },
     "selector: Select a media card filename to open", "Media card: Save media edits (Yes), discard edits (No)?",
     "Message: Delete media card?",
     [](const std::string&) { return std::string("Error: Couldn't write the file."); }},
    {"hypertext card", "Hypertext card", &PendingHypertextType, "Intro \\hy-2{12}{first}.\r\n",
     [](vkCard* card) { ((vkHyperTextCard*)card)->Window()->SetBlockType(12, 3); }, HypertextText,
     [](vkCard* card) { return ((vkHyperTextCard*)card)->Window()->IsModified() != 0; },
     "selector: Please enter card filename", "Hypertext card: Save hypertext edits (Yes), discard edits (No)?",
     "Message: Delete hypertext card?",
     [](const std::string& path) { return "Morva Error: Hypertext file " + path + " could not be written!"; }},
    {"text card", "Text card", nullptr, "old\n",
     [](vkCard* card) {
         qzTextWindow* window = ((vkTextCard*)card)->TextWindow();
         window->SetInsertionPointEnd();
         window->WriteText("new\n");
     },
     PlainText, [](vkCard* card) { return card->IsModified() != 0; },
     "selector: Please enter card filename", "Message: Save edits (Yes), Discard edits (No)?", "",
     [](const std::string& path) { return "Morva Error: Text file " + path + " could not be written!"; }},
};

const std::string question = "Message: Save edits (Yes), Discard edits (No)?";

struct Closing : cardstest::Shell, cardstest::EditorFolder {
    // The buttons of the Yes/No questions in turn (Yes once they are used up), the file a selector
    // picks (empty: Cancel); "caption: text" of every box and "selector: caption", in order.
    std::deque<int> answers;
    std::string chosen;
    std::vector<std::string> seen;
    DialogAnswerer answerer{[this](HWND box) {
        DialogAnswerer::DescribeWhenFilled(box, [this](HWND shown, const SeenDialog& d) {
            if (cardstest::AnswerSelector(shown, d, chosen, seen))
                return;
            seen.push_back(d.caption + ": " + d.text);
            if (!GetDlgItem(shown, IDYES)) {
                // The class library's own boxes number their buttons as they please.
                HWND ok = DialogAnswerer::FindButton(shown, "OK");
                DialogAnswerer::Press(shown, ok ? GetDlgCtrlID(ok) : IDOK);
                return;
            }
            int answer = answers.empty() ? IDYES : answers.front();
            if (!answers.empty())
                answers.pop_front();
            DialogAnswerer::Press(shown, answer);
        });
    }};

    Closing() : EditorFolder("cards-close")
    {
        RegisterStandardTypes();
        InstallItemAndLinkMakers();
        InstallMediaCardMakers();
        InstallHypertextCardMakers();
        InstallTextCardMaker();
        ClearIndex();
        IndexModified = FALSE;
        EditLevel = 3;
        MdiMode = 0;
    }
    ~Closing()
    {
        DeselectAllItems();
        ClearIndex();
        qzTheApp->DeletePendingObjects();
        SetPendingType(&PendingMediaType, nullptr);
        SetPendingType(&PendingHypertextType, nullptr);
        IndexModified = FALSE;
    }

    // A card of the kind (of the user type, when given) with the file, not shown.
    static vkCard* Made(const Kind& kind, const std::string& file, const char* userType = nullptr)
    {
        if (kind.pendingType)
            SetPendingType(kind.pendingType, userType);
        vkCard* card = CreateNewCard(kind.type);
        REQUIRE(card != nullptr);
        if (kind.pendingType)
            SetPendingType(kind.pendingType, nullptr);
        card->SetFilename(file.c_str());
        return card;
    }
    // The same, shown in a frame of its own.
    static vkCard* Shown(const Kind& kind, const std::string& file, const char* userType = nullptr)
    {
        vkCard* card = Made(kind, file, userType);
        card->Display(nullptr, FALSE, 10, 10, 400, 300, nullptr);
        REQUIRE(card->GetFrame() != nullptr);
        return card;
    }
};

std::vector<std::string> MenuTitles(vkCardFrame* frame) { return cardstest::MenuTitles(frame->GetMenuBar()); }

std::vector<std::pair<std::string, long>> MenuEntries(vkCardFrame* frame, const char* title)
{
    return cardstest::MenuEntries(frame->GetMenuBar(), title);
}

long EntryId(vkCardFrame* frame, const char* menu, const std::string& label)
{
    for (auto& entry : MenuEntries(frame, menu))
        if (entry.first == label)
            return entry.second;
    return 0;
}

}  // namespace

TEST_CASE_FIXTURE(Closing, "a save that fails as the card's file goes keeps the card, its frame and its edits")
{
    const std::string unwritable = Path("no such folder") + "\\lost";
    enum Road { CLOSE_FILE, QUIT, DELETE_CARD, OPEN_FILE, HAND_ON_FRAME, CLEAR_INDEX };
    struct Case {
        const char* name;
        Road road;
        int saveMode;
        std::deque<int> answers;
    };
    const Case cases[] = {
        {"closing the file, Yes", CLOSE_FILE, 0, {IDYES}},
        {"closing the file in the save mode", CLOSE_FILE, 1, {}},
        {"Quit Card, Yes", QUIT, 0, {IDYES}},
        {"Delete Card, Yes", DELETE_CARD, 0, {IDYES}},
        {"Open File, Yes", OPEN_FILE, 0, {IDYES}},
        {"the frame handed to another card, Yes", HAND_ON_FRAME, 0, {IDYES}},
        // A forced deletion cannot keep the card: the question comes again, and No lets the
        // edits go.
        {"clearing the index, Yes, then No", CLEAR_INDEX, 0, {IDYES, IDNO}},
    };
    for (const Kind& kind : kinds) {
        for (const Case& c : cases) {
            std::string name = std::string(kind.name) + ", " + c.name;
            CAPTURE(name);
            std::string path = File("card", kind.content);
            std::string other = File("other", kind.content);
            vkCard* card = Shown(kind, path);
            vkCardFrame* frame = card->GetFrame();
            card->SetFilename(unwritable.c_str());
            kind.edit(card);
            std::string edited = kind.shown(card);
            REQUIRE(kind.modified(card));
            vkCard* next = c.road == HAND_ON_FRAME ? Made(kind, other) : nullptr;
            card->SetSaveMode(c.saveMode);
            seen.clear();
            answers = c.answers;
            chosen = other;

            std::vector<std::string> boxes{question, kind.failed(unwritable)};
            switch (c.road) {
            case CLOSE_FILE:
                CHECK(card->CloseFile() == 0);
                if (c.saveMode == 1)
                    boxes.erase(boxes.begin());
                break;
            case QUIT:
                card->SendCommand(80);
                boxes[0] = kind.closing;
                break;
            case DELETE_CARD:
                card->SendCommand(84);
                if (!kind.deleting.empty())
                    boxes.insert(boxes.begin(), kind.deleting);
                break;
            case OPEN_FILE:
                card->SendCommand(87);
                boxes.insert(boxes.begin(), kind.opening);
                break;
            case HAND_ON_FRAME:
                CHECK(DisplayCard(next, FALSE, -1, -1, -1, -1, frame) == 1);
                // The other card is shown all the same, in a frame of its own.
                CHECK(next->GetFrame() != nullptr);
                CHECK(next->GetFrame() != frame);
                break;
            case CLEAR_INDEX:
                ClearIndex();
                boxes.push_back(question);
                break;
            }
            CHECK(seen == boxes);
            CHECK(Read(unwritable) == "<none>");
            CHECK(Read(other) == kind.content);
            if (c.road == CLEAR_INDEX) {
                CHECK(CardList.Number() == 0);
                qzTheApp->DeletePendingObjects();
                continue;
            }
            REQUIRE(CardList.Member(card));
            CHECK(card->GetFrame() == frame);
            CHECK(frame->GetCard() == card);
            CHECK(std::string(card->GetFilename()) == unwritable);
            CHECK(kind.modified(card));
            CHECK(kind.shown(card) == edited);
            CHECK(card->GetSaveMode() == c.saveMode);

            card->Quit(2);
            ClearIndex();
            qzTheApp->DeletePendingObjects();
        }
    }
}

TEST_CASE_FIXTURE(Closing, "a frame handed on to another card of the type carries that card's menu, which reaches it")
{
    struct Typed {
        const Kind& kind;
        const char* typeName;
        int firstCustomId;
        // Applies the Style entry with the id to the card's text through its frame; whether the
        // card gave the text that block type.
        std::function<bool(vkCard*, long)> applied;
    };
    const Typed typed[] = {
        {kinds[0], "Report", vkMED_CUSTOM_FIRST,
         [](vkCard* card, long id) {
             vkMediaCardWindow* window = ((vkMediaCard*)card)->Window();
             window->SetSelection(0, 3);
             card->GetFrame()->OnMenuCommand((int)id);
             int block = window->GetFirstBlock();
             return block != -1 && ((vkMediaCard*)card)->FindItemByBlock(block) != nullptr;
         }},
        {kinds[1], "Notes", vkHT_CUSTOM_FIRST,
         [](vkCard* card, long id) {
             vkHyperTextCardWindow* window = ((vkHyperTextCard*)card)->Window();
             window->SelectBlock(12, TRUE);
             card->GetFrame()->OnMenuCommand((int)id);
             return window->GetBlockType(12) == 10000;
         }},
    };
    EvaluateScriptCommand("(defglobal ?*got* = (create$))");
    EvaluateScriptCommand("(deffunction record ($?args) (bind ?*got* ?args) 1)");
    for (const Typed& t : typed) {
        std::string name = t.kind.name;
        CAPTURE(name);
        // The first card was read before its type was loaded: no custom menu, no extra block type.
        vkCard* first = Shown(t.kind, File("first", t.kind.content), t.typeName);
        vkCardFrame* frame = first->GetFrame();
        std::vector<std::string> plain = MenuTitles(frame);
        CHECK(std::find(plain.begin(), plain.end(), "&Tools") == plain.end());

        vkTypeDefinition* definition = nullptr;
        if (t.kind.pendingType == &PendingMediaType) {
            vkMediaDefinition* media = new vkMediaDefinition;
            qzFontMapping* types = NewDefaultMediaBlockTypes();
            types->AddMapping(60, -1, -1, -1, 92, nullptr, "Extra", -1, -1);
            media->SetBlockTypes(types);
            definition = media;
        } else {
            vkHypertextDefinition* hypertext = new vkHypertextDefinition;
            qzHyperTextMapping* types = DefaultHypertextBlockTypes();
            types->AddMapping(10000, -1, -1, -1, -1, "RED", "Extra", -1, -1);
            hypertext->SetBlockTypes(types);
            definition = hypertext;
        }
        definition->SetName(t.typeName);
        definition->SetCustomMenuName("&Tools");
        definition->customMenuItems.Add("&Count");
        definition->customMenuItems.Add("Re&port");
        GlobalDefinitionList.AddDefinition(definition);
        AddEventHandlerTable(t.typeName);
        FindEventHandlerTable(t.typeName)->RegisterHandler("CustomMenu", "record");

        vkCard* second = CreateNewCard(t.typeName);
        REQUIRE(second != nullptr);
        second->SetFilename(File("second", t.kind.content).c_str());
        CHECK(DisplayCard(second, FALSE, -1, -1, -1, -1, frame) == 1);
        REQUIRE(second->GetFrame() == frame);
        CHECK(first->GetFrame() == nullptr);

        // The second card's menu: its custom menu and its Style entry past the fixed ids.
        CHECK(MenuEntries(frame, "&Tools") == std::vector<std::pair<std::string, long>>{
                                                  {"&Count", t.firstCustomId}, {"Re&port", t.firstCustomId + 1}});
        long extra = EntryId(frame, "&Style", "&Extra");
        CHECK(extra >= 1000);
        frame->OnMenuCommand(t.firstCustomId + 1);
        CHECK(scripttest::Text("(implode$ ?*got*)") == std::to_string(second->GetId()) + " \"Report\"");
        CHECK(t.applied(second, extra));

        // Handed back, the frame loses them again.
        second->SetSaveMode(2);
        CHECK(DisplayCard(first, FALSE, -1, -1, -1, -1, frame) == 1);
        second->SetSaveMode(0);
        REQUIRE(first->GetFrame() == frame);
        CHECK(MenuTitles(frame) == plain);
        CHECK(EntryId(frame, "&Style", "&Extra") == 0);

        first->Quit(2);
        ClearIndex();
        qzTheApp->DeletePendingObjects();
        GlobalDefinitionList.RemoveDefinition(definition);
        delete definition;
        GlobalDefinitionList.modified = FALSE;
    }
}

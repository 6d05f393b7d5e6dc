// Cards made, shown in their frames and deleted: the events of their life, frame re-use, the
// menu bar and the edit level, the link panel, the frame's layout, menu commands and closing.
// The frames are real qzFrame windows on the desktop.
#include "life_fixture.h"

#include "app/cards/CardTree.h"
#include "app/cards/MainFrame.h"
#include "scripthost/ScriptObjectTable.h"
#include "shapes/ShapeLibrary.h"
#include "windows/qzMDIFrame.h"

#include <algorithm>

using namespace lifetest;

namespace {

// (card-listed <id>): 1 while the card with that id is in CardList.
long TestCardListed(void* env)
{
    // The item id -1 asks for the card itself. An unknown id gives null and is answered with 0
    // before CardList is asked.
    qzObject* card = FindIndexObject((int32_t)EnvRtnLong(env, 1), -1);
    return card && CardList.Member(card) ? 1 : 0;
}

// (destroy-card <id>): deletes the card, forced.
void TestDestroyCard(void* env) { DestroyCard((vkCard*)FindIndexObject((int32_t)EnvRtnLong(env, 1), -1), TRUE); }

// Adds script handlers to Life. A test registers note, veto or a function of its own with Handle,
// triggers the event from C++ and reads back through Seen which arguments the handler got.
struct Frames : Life {
    Frames()
    {
        // The two C functions are defined once per process, while the script global and functions
        // below are evaluated for each fixture, so ?*seen* starts as an empty list in every test.
        static bool defined = false;
        if (!defined) {
            defined = true;
            EnvDefineFunction2(ScriptEnvironment(), "card-listed", 'l', PTIEF TestCardListed, "TestCardListed", "11i");
            EnvDefineFunction2(ScriptEnvironment(), "destroy-card", 'v', PTIEF TestDestroyCard, "TestDestroyCard",
                               "11i");
        }
        EvaluateScriptCommand("(defglobal ?*seen* = (create$))");
        // note and veto take any number of arguments, so they fit events of different shapes. Both
        // record them and differ in the answer alone: 1 lets the action go on, 0 refuses it.
        EvaluateScriptCommand("(deffunction note ($?args) (bind ?*seen* (create$ ?*seen* $?args)) 1)");
        EvaluateScriptCommand("(deffunction veto ($?args) (bind ?*seen* (create$ ?*seen* $?args)) 0)");
    }
    // Joins the recorded values with blanks: a handler called with card 12 and command 93 leaves
    // "12 93". Calls run together in order, as note and veto append.
    std::string Seen() { return scripttest::Text("(implode$ ?*seen*)"); }
    // Registering the same event of a class again puts the new function in place of the old one,
    // which the menu command test relies on when it goes from veto to note to delete-it.
    void Handle(const char* eventClass, const char* event, const char* function)
    {
        vkEventHandlerTable* table = FindEventHandlerTable(eventClass);
        if (!table)
            table = AddEventHandlerTable(eventClass);
        table->RegisterHandler(event, function);
    }
};

// The card's id as it appears in Seen. It reads the card, so it must be taken before the card is
// deleted.
std::string Id(vkCard* card) { return std::to_string(card->GetId()); }

}  // namespace

TEST_CASE("the frame's layout: tool bar on top, content on two thirds, the panel and its lists on the rest")
{
    // The list boxes are relative to the panel, not to the frame: links starts at x 10 although
    // the panel itself starts at x 400.
    struct Case {
        int width, height, bar, panel;
        vkCardFrameLayout::Box content, panelBox, links, reverse;
    };
    // In the first case 600 * 2 / 3 gives 400 for the content and leaves 200 for the panel. A list
    // is 30 narrower than the panel (170) and half its height less 30 (370 / 2 - 30 = 155); the
    // second starts 20 below the first, at 20 + 155 + 20 = 195. In the third case 66.67 is cut to
    // 66, so the panel gets 34 and its lists 4.
    const Case cases[] = {
        {600, 400, 30, 1, {0, 30, 400, 370}, {400, 30, 200, 370}, {10, 20, 170, 155}, {10, 195, 170, 155}},
        {600, 400, 0, 0, {0, 0, 600, 400}, {}, {}, {}},
        {100, 400, 0, 1, {0, 0, 66, 400}, {66, 0, 34, 400}, {10, 20, 4, 170}, {10, 210, 4, 170}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.width);
        CAPTURE(c.bar);
        vkCardFrameLayout layout = LayOutCardFrame(c.width, c.height, c.bar, c.panel);
        auto same = [](vkCardFrameLayout::Box a, vkCardFrameLayout::Box b) {
            return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
        };
        CHECK(same(layout.content, c.content));
        // Without a panel the expected panel boxes are mere placeholders and are not compared.
        if (c.panel) {
            CHECK(same(layout.panel, c.panelBox));
            CHECK(same(layout.links, c.links));
            CHECK(same(layout.reverseLinks, c.reverse));
        }
        // The tool bar's box spans the full width even beside a panel, and has height 0 when there
        // is no bar.
        CHECK(same(layout.toolBar, {0, 0, c.width, c.bar}));
    }
}

TEST_CASE_FIXTURE(Frames, "creating cards: unknown types, a refused creation and \"CreateCard\" after the card is listed")
{
    CHECK(CreateNewCard("No such type") == nullptr);
    CHECK(CreateNewCard(nullptr) == nullptr);

    // Taking an id here makes the next ones predictable: if this is 10, the refused card would get
    // 11 and its special item 12, the ids looked up below.
    long before = qzNewId();
    behaviour.refuseCreate = 1;
    CHECK(CreateNewCard("Text card") == nullptr);
    behaviour.refuseCreate = 0;
    CHECK(CardList.Number() == 0);
    // Neither the card nor its special item is left in the table.
    CHECK(FindIndexObject((int32_t)before + 1, -1) == nullptr);
    CHECK(FindIndexObject((int32_t)before + 1, (int32_t)before + 2) == nullptr);

    Handle("Text card", "CreateCard", "created");
    // Defined after Handle has registered its name: the name is resolved when the event is raised.
    // The handler records the id and whether the card is in CardList at that moment.
    EvaluateScriptCommand("(deffunction created (?id) (bind ?*seen* (create$ ?*seen* ?id (card-listed ?id))))");
    // Cleared so that the check below shows the creation of this card setting it, not the steps
    // before.
    IndexModified = FALSE;
    LifeCard* card = NewCard("Text card", "Made");
    REQUIRE(card);
    // The 1 after the id is card-listed's answer from inside the handler, proving that the card
    // was already in CardList when the event came.
    CHECK(Seen() == Id(card) + " 1");
    CHECK(IndexModified);
    CHECK(FindIndexObject((int32_t)card->GetId(), -1) == card);
    vkItem* special = card->GetSpecialItem();
    REQUIRE(special);
    CHECK(std::string(special->GetLabel()) == "Special");
    CHECK(special->HasType("Default item"));
    CHECK(FindIndexObject((int32_t)card->GetId(), (int32_t)special->GetId()) == special);
}

TEST_CASE_FIXTURE(Frames, "\"DeleteCard\": raised for hypertext user types only, vetoing unless forced")
{
    // Each class that could be asked gets a vetoing handler, so a wrongly raised event would show
    // twice: as an entry in Seen and as a refused deletion.
    Handle("Text card", "DeleteCard", "veto");
    Handle("Media card", "DeleteCard", "veto");
    Handle("My media", "DeleteCard", "veto");
    Handle("Hypertext card", "DeleteCard", "veto");
    LifeCard* text = NewCard("Text card", "T");
    // The user type is set just for the making of the next card and then put back, so that media
    // alone gets "My media".
    behaviour.userType = "My media";
    LifeCard* media = NewCard("Media card", "M");
    behaviour.userType = "";
    LifeCard* plainHypertext = NewCard("Hypertext card", "H");
    CHECK(DestroyCard(text, FALSE) == 1);
    CHECK(DestroyCard(media, FALSE) == 1);
    CHECK(DestroyCard(plainHypertext, FALSE) == 1);
    // Three deletions went through although the handlers would have refused them: the event was
    // not raised at all, neither for the kinds nor for the media card's user type.
    CHECK(Seen().empty());

    behaviour.userType = "Notes";
    Handle("Notes", "DeleteCard", "veto");
    LifeCard* notes = NewCard("Hypertext card", "N");
    // Made the top card so that the forced deletion can be seen to clear TopCard, which would
    // otherwise point at a deleted card.
    TopCard = notes;
    CHECK(DestroyCard(notes, FALSE) == 0);
    CHECK(CardList.Member(notes));
    CHECK(Seen() == Id(notes));
    // Forced, the handler is still asked, and its answer does not keep the card.
    std::string id = Id(notes);
    CHECK(DestroyCard(notes, TRUE) == 1);
    // The id stands twice, once for the refused deletion and once for the forced one. The text was
    // copied beforehand because notes no longer exists here.
    CHECK(Seen() == id + " " + id);
    CHECK(FindIndexObject(std::stoi(id), -1) == nullptr);
    CHECK(TopCard == nullptr);

    // The card's own confirmation can refuse, unless forced.
    behaviour.refuseDelete = 1;
    behaviour.userType = "";
    LifeCard* kept = NewCard("Text card", "K");
    CHECK(DestroyCard(kept, FALSE) == 0);
    CHECK(CardList.Member(kept));
    CHECK(DestroyCard(kept, TRUE) == 1);
}

TEST_CASE_FIXTURE(Frames, "a frame showing the card is raised; another kind or handler type gets a new frame")
{
    LifeCard* one = NewCard("Text card", "One");
    LifeCard* two = NewCard("Text card", "Two");
    LifeCard* other = NewCard("Media card", "Other");
    behaviour.userType = "Reports";
    LifeCard* report = NewCard("Media card", "Report");
    behaviour.userType = "";

    vkCardFrame* frame = Show(one);
    REQUIRE(frame);
    CHECK(OpenCardFrames.Number() == 1);
    CHECK(std::string(frame->GetTitle()) == "One");
    CHECK(frame->GetMenuBar() != nullptr);
    // Showing the frame has logged events of its own; with those gone, the empty list below means
    // that the card was neither closed nor loaded again.
    events.clear();
    CHECK(DisplayCard(one, FALSE, -1, -1, -1, -1, frame) == 1);
    CHECK(events.empty());
    CHECK(OpenCardFrames.Number() == 1);

    // Same kind and handler type: the frame is re-used, the old card closed and let go.
    CHECK(DisplayCard(two, FALSE, -1, -1, -1, -1, frame) == 1);
    CHECK(two->GetFrame() == frame);
    CHECK(one->GetFrame() == nullptr);
    CHECK(std::string(frame->GetTitle()) == "Two");
    // The old card's file is closed before the new one is loaded. Mode 0 is the save mode outside
    // of Quit.
    CHECK(events == std::vector<std::string>{"close file One mode 0", "load Two"});
    CHECK(OpenCardFrames.Number() == 1);

    // The frame passed in is an offer: a Media card does not take over a Text card's frame, which
    // keeps showing two.
    CHECK(DisplayCard(other, FALSE, -1, -1, -1, -1, frame) == 1);
    CHECK(other->GetFrame() != frame);
    CHECK(two->GetFrame() == frame);
    vkCardFrame* otherFrame = other->GetFrame();
    // Here both cards are of the Media kind and differ by user type alone, which is enough to
    // refuse the frame.
    CHECK(DisplayCard(report, FALSE, -1, -1, -1, -1, otherFrame) == 1);
    CHECK(report->GetFrame() != otherFrame);
    // One frame each for two, other and report; one lost its frame to two.
    CHECK(OpenCardFrames.Number() == 3);
}

TEST_CASE_FIXTURE(Frames, "a re-used frame's link panel lists the new card's links")
{
    LifeCard* one = NewCard("Text card", "One");
    LifeCard* two = NewCard("Text card", "Two");
    LifeCard* away = NewCard("Text card", "Away");
    LifeCard* elsewhere = NewCard("Text card", "Elsewhere");
    // Both cards need the flag: it belongs to the card, so the re-used frame follows the setting
    // of the card it now shows.
    one->displayLinkPanel = two->displayLinkPanel = 1;
    one->LinkToCard(away);
    // A link coming in from away fills the reverse list. An entry is the title of the card at the
    // other end, so both lists read "Away".
    Item(away, "far")->LinkToItem(one->GetSpecialItem());
    two->LinkToCard(elsewhere);
    vkCardFrame* frame = Show(one);
    REQUIRE(frame);
    REQUIRE(frame->GetLinkPanel());
    CHECK(Entries(frame->GetLinksList()) == std::vector<std::string>{"Away"});
    CHECK(Entries(frame->GetReverseLinksList()) == std::vector<std::string>{"Away"});
    CHECK(DisplayCard(two, FALSE, -1, -1, -1, -1, frame) == 1);
    REQUIRE(two->GetFrame() == frame);
    REQUIRE(frame->GetLinkPanel());
    CHECK(Entries(frame->GetLinksList()) == std::vector<std::string>{"Elsewhere"});
    // Nothing links to two, so an empty list shows that the entry left by one was removed.
    CHECK(Entries(frame->GetReverseLinksList()).empty());
}

TEST_CASE_FIXTURE(Frames, "a card chosen by type that cannot be shown is not handed back")
{
    std::vector<std::string> captions;
    morvatest::DialogAnswerer answerer([&](HWND dialog) {
        // The same callback answers both dialogs, the choice of type and the error after the
        // failed load, and keeps their captions in the order they appear.
        morvatest::DialogAnswerer::DescribeWhenFilled(dialog, [&](HWND shown, const morvatest::SeenDialog& d) {
            captions.push_back(d.caption);
            // Goes through the dialog's direct children and selects "Text card" by its exact text
            // in a list box. A dialog without a list box goes straight on to its OK button.
            for (HWND child = GetWindow(shown, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
                if (morvatest::WindowClass(child) == "ListBox")
                    SendMessageA(child, LB_SETCURSEL,
                                 (WPARAM)SendMessageA(child, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM) "Text card"), 0);
            HWND ok = morvatest::DialogAnswerer::FindButton(shown, "OK");
            // Posted, not sent, so that the click is handled by the dialog's message loop after
            // this callback has returned, not while it is still running.
            PostMessageA(shown, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(ok), BN_CLICKED), (LPARAM)ok);
        });
    });
    behaviour.failLoad = 1;
    // The card made was deleted when it could not be shown: the caller gets nothing to use.
    CHECK(ChooseAndCreateCard() == nullptr);
    behaviour.failLoad = 0;
    CHECK(CardList.Number() == 0);
    CHECK(OpenCardFrames.Number() == 0);
    CHECK(captions == std::vector<std::string>{"Choice", "Morva Error"});
    CHECK(events.size() == 1);  // its load, which failed
}

TEST_CASE_FIXTURE(Frames, "the menu bar: a handler's by id, a wrong id reported, and the edit level's disabled commands")
{
    qzMenu notABar;
    // Puts an object of the wrong class in the script table. Its id is valid, so the handler's
    // answer fails on the class, not on the lookup.
    long menuId = AddScriptObject(&notABar, QZ_CLASSINFO(qzMenu));
    // The id is written into the function's body as a constant, so the handler returns it whatever
    // card it is given.
    EvaluateScriptCommand(("(deffunction wrong-bar (?card) " + std::to_string(menuId) + ")").c_str());
    Handle("Text card", "OnCreateMenuBar", "wrong-bar");
    LifeCard* card = NewCard("Text card", "Bar");
    vkCardFrame* frame = Show(card);
    REQUIRE(frame);
    CHECK(scripttest::scriptErrors == "Type error: qzMenu found where qzMenuBar expected.\n");
    qzMenuBar* bar = frame->GetMenuBar();
    REQUIRE(bar);
    // After the type error the frame falls back to the card's own menu bar, known here by its
    // command 80.
    CHECK(bar->FindItemForId(80) != nullptr);
    // The table points at a local object, so the entry must go before that does. The handler stays
    // registered and now returns an id that was taken out, yet the cards below must still get a
    // bar.
    RemoveScriptObject(menuId);

    struct Level {
        int level;
        std::vector<int> disabled;
    };
    // A lower level disables more: none at 3, five commands at 2, and at 1 the same five and six
    // others. Commands 80, 90, 92 and 93 stay enabled at all three.
    const Level levels[] = {{3, {}},
                            {2, {81, 82, 83, 94, 84}},
                            {1, {81, 82, 83, 94, 84, 85, 86, 87, 91, 89, 88}}};
    for (const Level& l : levels) {
        CAPTURE(l.level);
        // Set before the card is shown, since its menu bar is made for the frame at that point.
        // Each level therefore gets a new card and frame.
        EditLevel = l.level;
        LifeCard* shown = NewCard("Text card", "Level");
        vkCardFrame* levelFrame = Show(shown);
        REQUIRE(levelFrame);
        // Walks the whole range instead of the list, so a command disabled by mistake fails as
        // well as one left enabled.
        for (int id = 80; id <= 94; id++) {
            CAPTURE(id);
            bool off = std::find(l.disabled.begin(), l.disabled.end(), id) != l.disabled.end();
            UINT state = GetMenuState(levelFrame->GetMenuBar()->GetHMENU(), (UINT)id, MF_BYCOMMAND);
            // GetMenuState returns -1 for an id the menu lacks. All bits are set in it, so without
            // this check a missing command would pass as greyed.
            REQUIRE(state != (UINT)-1);
            CHECK(((state & MF_GRAYED) != 0) == off);
        }
    }
}

TEST_CASE_FIXTURE(Frames, "the link panel lists links and reverse links, and follows the card's flag")
{
    LifeCard* home = NewCard("Text card", "Home");
    LifeCard* away = NewCard("Text card", "Away");
    home->displayLinkPanel = 1;
    vkCardFrame* frame = Show(home);
    REQUIRE(frame);
    REQUIRE(frame->GetLinkPanel());
    // The links are made while the panel is showing and no refresh is called here: linking itself
    // brings both lists up to date.
    home->LinkToCard(away);
    Item(away, "far")->LinkToItem(home->GetSpecialItem());
    CHECK(Entries(frame->GetLinksList()) == std::vector<std::string>{"Away"});
    CHECK(Entries(frame->GetReverseLinksList()) == std::vector<std::string>{"Away"});

    // With the flag off a refresh changes nothing, though the panel is there.
    home->displayLinkPanel = 0;
    home->LinkToCard(away);
    CHECK(Entries(frame->GetLinksList()) == std::vector<std::string>{"Away"});
    // Setting the flag alone does not touch the lists. The explicit refresh picks up the second
    // link made meanwhile, and two links to one card give two equal entries.
    home->displayLinkPanel = 1;
    frame->RefreshLinkPanel();
    CHECK(Entries(frame->GetLinksList()) == std::vector<std::string>{"Away", "Away"});

    // Toggling removes the panel and brings it back filled.
    home->SendCommand(93);
    // Command 93 flips the flag and removes the panel. Its lists go with it, so they must be
    // fetched from the frame again after the next toggle.
    CHECK(frame->GetLinkPanel() == nullptr);
    home->SendCommand(93);
    REQUIRE(frame->GetLinkPanel());
    CHECK(Entries(frame->GetLinksList()) == std::vector<std::string>{"Away", "Away"});

    // The frame lays its parts out by its client size.
    int width = 0, height = 0;
    frame->GetClientSize(&width, &height);
    frame->OnSize(width, height);
    int x = 0, y = 0, w = 0, h = 0;
    frame->GetLinkPanel()->GetPosition(&x, &y);
    frame->GetLinkPanel()->GetSize(&w, &h);
    // The same cut to a whole number as in the layout: a client width of 500 gives x = 333 and
    // leaves 167 for the panel, so no column is lost to rounding.
    CHECK(x == (int)(width * 2.0 / 3.0));
    CHECK(w == width - x);
}

TEST_CASE_FIXTURE(Frames, "deleting linked cards refreshes the panel of the card left, at every deletion")
{
    LifeCard* home = NewCard("Text card", "Home");
    home->displayLinkPanel = 1;
    vkCardFrame* frame = Show(home);
    REQUIRE(frame);
    REQUIRE(frame->GetLinkPanel());
    std::vector<LifeCard*> away;
    for (const char* title : {"One", "Two", "Three"}) {
        away.push_back(NewCard("Text card", title));
        home->LinkToCard(away.back());
        // Each card is linked in both directions, so deleting one has to take an entry out of both
        // lists.
        Item(away.back(), "far")->LinkToItem(home->GetSpecialItem());
    }
    CHECK(Entries(frame->GetLinksList()) == std::vector<std::string>{"One", "Two", "Three"});
    // Each deletion is a batch of its own: the card left is refreshed at the end of every one.
    CHECK(DestroyCard(away[1], TRUE) == 1);
    // The middle card goes first: the entries around it must stay, and in their order.
    CHECK(Entries(frame->GetLinksList()) == std::vector<std::string>{"One", "Three"});
    CHECK(Entries(frame->GetReverseLinksList()) == std::vector<std::string>{"One", "Three"});
    CHECK(DestroyCard(away[0], TRUE) == 1);
    CHECK(Entries(frame->GetLinksList()) == std::vector<std::string>{"Three"});
    CHECK(DestroyCard(away[2], TRUE) == 1);
    CHECK(Entries(frame->GetLinksList()).empty());
    CHECK(Entries(frame->GetReverseLinksList()).empty());
}

TEST_CASE_FIXTURE(Frames, "menu commands: the handler may veto, let run, or delete the card")
{
    LifeCard* card = NewCard("Text card", "Menu");
    vkCardFrame* frame = Show(card);
    REQUIRE(frame);
    Handle("Text card", "OnMenuCommand", "veto");
    // Command 93 toggles this flag, so comparing with the value kept here tells whether the
    // command ran.
    int panel = card->displayLinkPanel;
    frame->OnMenuCommand(93);
    CHECK(card->displayLinkPanel == panel);
    // The handler gets the card's id and the command's: for card 12 it records "12 93".
    CHECK(Seen() == Id(card) + " 93");

    // Takes the place of veto for this event. The answer 1 lets the command run, so the flag now
    // flips.
    Handle("Text card", "OnMenuCommand", "note");
    frame->OnMenuCommand(93);
    CHECK(card->displayLinkPanel == !panel);

    // A handler that deletes the card stops the command: nothing touches the card after it.
    EvaluateScriptCommand("(deffunction delete-it (?card ?id) (destroy-card ?card) 1)");
    Handle("Text card", "OnMenuCommand", "delete-it");
    // Kept beforehand, as card must not be used once the handler has run.
    long cardId = card->GetId();
    // The handler answers 1, which would normally let command 91 run; with the card gone, the
    // frame has to notice that and stop.
    frame->OnMenuCommand(91);
    CHECK(FindIndexObject((int32_t)cardId, -1) == nullptr);
    CHECK(frame->GetCard() == nullptr);
}

TEST_CASE_FIXTURE(Frames, "deleting a card from its own frame's menu, and the close box, under the heap checker")
{
    LifeCard* card = NewCard("Text card", "Gone");
    // The link to a second card gives the deletion something to clean up: LinkList must be empty
    // afterwards although the other card remains.
    Item(card, "a")->LinkToItem(NewCard("Text card", "Other")->GetSpecialItem());
    vkCardFrame* frame = Show(card);
    REQUIRE(frame);
    // The window handle and the card's id are copied first, as neither pointer may be used after
    // the deletion. A handle can still be asked about with IsWindow.
    HWND window = frame->GetHWND();
    long cardId = card->GetId();
    // As the menu sends it: the frame's handler runs while the card and the frame go.
    SendMessageA(window, WM_COMMAND, 84, 0);
    CHECK(FindIndexObject((int32_t)cardId, -1) == nullptr);
    CHECK(LinkList.Number() == 0);
    CHECK(OpenCardFrames.Number() == 0);
    // The frame leaves in two steps. It is hidden and out of OpenCardFrames at once, but its
    // window is destroyed in RetireFrames, after the message handler that started it all has
    // returned.
    CHECK(!IsWindowVisible(window));
    RetireFrames();
    CHECK(!IsWindow(window));

    LifeCard* closed = NewCard("Text card", "Closed");
    vkCardFrame* closedFrame = Show(closed);
    REQUIRE(closedFrame);
    HWND closedWindow = closedFrame->GetHWND();
    SendMessageA(closedWindow, WM_CLOSE, 0, 0);
    RetireFrames();
    CHECK(!IsWindow(closedWindow));
    CHECK(closed->GetFrame() == nullptr);
    // Unlike command 84, the close box takes away the frame alone: the card stays in the index and
    // can be shown again.
    CHECK(CardList.Member(closed));
    CHECK(OpenCardFrames.Number() == 0);
}

TEST_CASE_FIXTURE(Frames, "closing keeps the card's place, unless the frame is iconized; a refusing card keeps the frame")
{
    LifeCard* card = NewCard("Text card", "Place");
    vkCardFrame* frame = Show(card);
    REQUIRE(frame);
    frame->SetSize(40, 60, 320, 240, 3);
    CHECK(frame->Close());
    // Closing copied the frame's place into the card.
    CHECK(card->x == 40);
    CHECK(card->y == 60);
    CHECK(card->width == 320);
    CHECK(card->height == 240);
    RetireFrames();

    frame = Show(card);
    // These numbers differ from the stored 40, 60, 320, 240 on purpose: if the iconized frame's
    // place were saved, the checks below would see it.
    frame->SetSize(70, 80, 330, 250, 3);
    frame->Iconize(TRUE);
    CHECK(frame->Close());
    CHECK(card->x == 40);
    CHECK(card->width == 320);
    RetireFrames();

    behaviour.refuseClose = 1;
    frame = Show(card);
    CHECK(!frame->Close());
    // After a refusal the card and its frame still belong together, and the frame can go on being
    // used.
    CHECK(card->GetFrame() == frame);
    behaviour.refuseClose = 0;
}

TEST_CASE_FIXTURE(Frames, "a card that cannot be loaded is reported and leaves the index whole")
{
    // Must exist before the failing display, since it answers the error box, which would otherwise
    // wait for a user, and keeps its text.
    cardstest::Boxes okBoxes;
    LifeCard* broken = NewCard("Text card", "Broken");
    LifeCard* other = NewCard("Text card", "Other");
    TopCard = broken;
    vkItem* item = Item(broken, "inside");
    // Gives the failing card a link into a healthy one. Its deletion must take the link out of
    // LinkList and out of the other card's ordered links too.
    item->LinkToItem(other->GetSpecialItem());
    // Both ids are read now because Display deletes the card when its load fails; broken and item
    // are not to be used after that.
    long cardId = broken->GetId(), itemId = item->GetId();
    behaviour.failLoad = 1;
    broken->Display(nullptr, FALSE, -1, -1, -1, -1, nullptr);
    behaviour.failLoad = 0;
    CHECK(okBoxes.Texts("Morva Error") ==
          std::vector<std::string>{"Failed to display card - deleting.\nPosssible inconsistent index, should be OK "
                                   "now.\nSave the index file to avoid this recurring."});
    CHECK(FindIndexObject((int32_t)cardId, -1) == nullptr);
    CHECK(FindIndexObject((int32_t)cardId, (int32_t)itemId) == nullptr);
    CHECK(LinkList.Number() == 0);
    CHECK(other->GetOrderedLinks().Number() == 0);
    // The one left is other: the failure removes the card that could not be loaded and nothing
    // else.
    CHECK(CardList.Number() == 1);
    CHECK(TopCard == nullptr);
    CHECK(OpenCardFrames.Number() == 0);
}

TEST_CASE_FIXTURE(Frames, "a new top card asks before replacing one")
{
    LifeCard* top = NewCard("Text card", "Top");
    TopCard = top;
    // Answers No to the question box. It has to be in place before CreateTopCard opens it.
    cardstest::Boxes no(IDNO);
    CreateTopCard();
    CHECK(no.Texts("Message") == std::vector<std::string>{"Top card already exists! Replace?"});
    CHECK(TopCard == top);
}

TEST_CASE_FIXTURE(Frames, "quitting a card sets its save mode for that close only")
{
    LifeCard* card = NewCard("Text card", "Quit");
    // The card has not been shown, so there is no frame to close and Quit answers 0.
    CHECK(card->Quit(2) == 0);
    for (int mode : {1, 2}) {
        CAPTURE(mode);
        Show(card);
        events.clear();
        CHECK(card->Quit(mode) == 1);
        std::string seen = " Quit mode " + std::to_string(mode);
        // "Quit" in these texts is the card's title, followed by the save mode seen during the
        // call. The card is asked to close first; its file is closed after that.
        CHECK(events == std::vector<std::string>{"close" + seen, "close file" + seen});
        // The mode is back at 0, so a later ordinary close does not inherit it.
        CHECK(card->GetSaveMode() == 0);
        CHECK(card->GetFrame() == nullptr);
        RetireFrames();
    }
    // A card that refuses keeps its frame, and its save mode is back as well.
    Show(card);
    behaviour.refuseClose = 1;
    CHECK(card->Quit(1) == 0);
    CHECK(card->GetFrame() != nullptr);
    CHECK(card->GetSaveMode() == 0);
}

TEST_CASE_FIXTURE(Frames, "the tool bar a handler supplies, shown and hidden; quitting, changing the file, the close question")
{
    LifeCard* card = NewCard("Text card", "Tools");
    vkCardFrame* frame = Show(card);
    REQUIRE(frame);
    CHECK(frame->GetToolBar() == nullptr);
    qzToolBar* bar = new qzToolBar(frame, 0, 0, 200, 30);
    long barId = AddScriptObject(bar, QZ_CLASSINFO(qzToolBar));
    // Unlike note, this function sets ?*seen* afresh, so Seen holds the latest call. Its last
    // value, the bar's id, is the answer the card looks up to get its tool bar.
    EvaluateScriptCommand(("(deffunction tools (?card ?frame) (bind ?*seen* (create$ ?card ?frame)) " +
                           std::to_string(barId) + ")")
                              .c_str());
    Handle("Text card", "OnCreateToolBar", "tools");
    card->ShowToolBar(TRUE, TRUE);
    // The card is passed by its index id, the frame by its id in the script object table.
    CHECK(Seen() == Id(card) + " " + std::to_string(ScriptObjectId(frame)));
    CHECK(frame->GetToolBar() == bar);
    // Starting from -1 keeps a position that was never filled in from passing for a real one.
    int x = -1, y = -1;
    card->GetCanvas()->GetPosition(&x, &y);
    // The canvas is moved down by the bar's height to make room, and back to 0 below once the bar
    // is hidden.
    CHECK(y == card->GetToolBarHeight(bar));
    CHECK(y > 0);
    RemoveScriptObject(barId);
    card->ShowToolBar(FALSE, TRUE);
    CHECK(frame->GetToolBar() == nullptr);
    CHECK(!card->showToolBar);
    card->GetCanvas()->GetPosition(&x, &y);
    CHECK(y == 0);

    events.clear();
    CHECK(card->ChangeFile("other.txt") == 1);
    CHECK(std::string(card->GetFilename()) == "other.txt");
    // The file is closed and loaded again within the frame; there is no "close" event for the card
    // itself.
    CHECK(events == std::vector<std::string>{"close file Tools mode 0", "load Tools"});

    {
        cardstest::Boxes no(IDNO);
        // The qualified name calls the base class version directly, past an override in the test
        // card, because the question is asked there. The answer No gives 0, a refusal to close.
        CHECK(card->vkCard::OnClose() == 0);
        CHECK(no.Texts("Warning") == std::vector<std::string>{"Kill this window?"});
    }
    CHECK(card->SendCommandString("CardQuit") == 1);
    CHECK(card->GetFrame() == nullptr);
}

TEST_CASE_FIXTURE(Frames, "choosing an entry of the link panel opens that card")
{
    LifeCard* home = NewCard("Text card", "Home");
    LifeCard* away = NewCard("Text card", "Away");
    home->displayLinkPanel = 1;
    // Linked before the card is shown, so the panel is filled as it is made.
    home->LinkToCard(away);
    vkCardFrame* frame = Show(home);
    REQUIRE(frame);
    REQUIRE(frame->GetLinksList());
    CHECK(away->GetFrame() == nullptr);
    HWND list = frame->GetLinksList()->GetHWND();
    // LB_SETCURSEL sends no notification, so the selection alone opens nothing. The next line
    // sends the parent what Windows would send for a user's choice: the list's control id in the
    // low word and LBN_SELCHANGE in the high one.
    SendMessageA(list, LB_SETCURSEL, 0, 0);
    SendMessageA(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_SELCHANGE), (LPARAM)list);
    CHECK(away->GetFrame() != nullptr);
    // The chosen card gets a frame of its own; home keeps the one holding the panel.
    CHECK(OpenCardFrames.Number() == 2);
}

namespace {

// The program's MDI layout: the main frame with its menu bar and the card tree in a child frame
// of it. Cards open in child frames made as "Card" and retitled.
struct MdiFrames : Frames {
    qzFrame* browser;
    MdiFrames()
    {
        // Set first, so that the frames made from here on are those of the MDI layout.
        MdiMode = 1;
        InitObjectGraphics(nullptr, nullptr, nullptr, nullptr);
        MainFrame = new vkMainFrame(nullptr, "Morva", 0, 0, 600, 400);
        MainFrame->SetMenuBar(MainFrame->CreateMenuBar());
        MainFrame->Show(TRUE);
        // The first child of the main frame, hence "&1 Browser" at the head of the Window menu;
        // cards opened later are numbered from 2.
        browser = new qzFrame(MainFrame, "Browser", 0, 0, 400, 300, qzDEFAULT_FRAME | qzMDI_CHILD);
        CardTreeCanvas = new vkCardTreeCanvas(browser, 0, 0, 400, 300, 0);
        browser->Show(TRUE);
    }
    ~MdiFrames()
    {
        // The order matters: selection, cards and their frames go while the main frame still
        // exists, then the browser child, then the main frame as their parent. MdiMode is put back
        // last, so the tests outside this fixture get separate frames again.
        DeselectAllItems();
        ClearIndex();
        RetireFrames();
        delete browser;
        // The card it pointed at went with ClearIndex, so the pointer must not reach the next
        // test.
        TopCard = nullptr;
        CleanUpObjectGraphics();
        delete MainFrame;
        MdiMode = 0;
    }
    // The children the main frame's Window menu lists, by their entries' text.
    static std::vector<std::string> WindowList()
    {
        std::vector<std::string> out;
        HMENU bar = GetMenu(MainFrame->GetHWND());
        for (int i = 0; bar && i < GetMenuItemCount(bar); i++) {
            HMENU menu = GetSubMenu(bar, i);
            for (int j = 0; menu && j < GetMenuItemCount(menu); j++) {
                char text[200] = "";
                // A submenu entry yields -1, which as an unsigned number lies far above the range
                // tested next and is skipped. The id range tells the entries of child windows from
                // the menu's own commands.
                UINT id = GetMenuItemID(menu, j);
                if (id >= qzMDI_FIRST_CHILD_ID && id < qzMDI_FIRST_CHILD_ID + 10 &&
                    GetMenuStringA(menu, j, text, sizeof text, MF_BYPOSITION) > 0)
                    out.push_back(text);
            }
        }
        return out;
    }
    static void Click(vkCard* card)
    {
        // The node exists once the tree has been drawn with this card in it, so RedrawCardTree
        // must come before a click.
        TextObject* node = (TextObject*)card->treeNode;
        REQUIRE(node);
        // A click is a press and a release at the node's own position; the button counts as down
        // in the press alone.
        for (int type : {qzEVENT_TYPE_LEFT_DOWN, qzEVENT_TYPE_LEFT_UP}) {
            qzMouseEvent event(type);
            event.x = node->GetX();
            event.y = node->GetY();
            event.leftButtonDown = type == qzEVENT_TYPE_LEFT_DOWN;
            CardTreeCanvas->OnEvent(&event);
        }
    }
};

}  // namespace

TEST_CASE_FIXTURE(MdiFrames, "the Window menu lists a card opened from the card tree or Find Orphans by its title")
{
    LifeCard* top = NewCard("Text card", "Top");
    LifeCard* linked = NewCard("Text card", "Reached from the tree");
    LifeCard* orphan = NewCard("Text card", "An orphan");
    // Makes linked reachable from the top card. Nothing links to orphan, so it has no place in the
    // tree and is left for Find Orphans.
    top->LinkToCard(linked);
    TopCard = top;
    REQUIRE(RedrawCardTree() == 1);
    CHECK(WindowList() == std::vector<std::string>{"&1 Browser"});

    Click(linked);
    REQUIRE(linked->GetFrame());
    CHECK(std::string(linked->GetFrame()->GetTitle()) == "Reached from the tree");
    CHECK(WindowList() == std::vector<std::string>{"&1 Browser", "&2 Reached from the tree"});

    cardstest::Choice choice;
    {
        // The answerer lives in this block so that it is there while the command's dialog is open,
        // and gone afterwards. It picks entry 0 and leaves the entries offered in choice.
        auto answerer = cardstest::Choose(0, &choice);
        DispatchMainCommand(vkCMD_FIND_ORPHANS);
    }
    // Top is missing as the top card itself, and linked because top links to it.
    CHECK(choice.entries == std::vector<std::string>{"An orphan"});
    REQUIRE(orphan->GetFrame());
    CHECK(WindowList() == std::vector<std::string>{"&1 Browser", "&2 Reached from the tree", "&3 An orphan"});

    // A title changed later is followed too.
    orphan->SetTitle("Adopted");
    CHECK(WindowList() == std::vector<std::string>{"&1 Browser", "&2 Reached from the tree", "&3 Adopted"});
}

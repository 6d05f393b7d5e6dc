// The node and arc object functions run from scripts on "Marks" cards: attribute values with
// their events, the walk over the names, user attributes, reserved names, format strings and the
// images' texts, and the walks over an object's images and a node's arcs.
#include "marks_fixture.h"

#include "foundation/qzProlog.h"
#include "shapes/ObjectRegion.h"

using apitest::Marks;
using apitest::Quoted;
using apitest::RecordOf;

namespace {

// Sets up a card with two "Task" nodes and runs the object functions on it as script text,
// checking what the script gets back and what the C++ objects then hold. Every test makes its own
// fixture, so no attribute or card carries over between them. Set, Get and AttributeNames put
// together the calls from the current cardId and objectId, while the registered handlers record
// their arguments in script globals that Given reads back. A test can therefore compare the
// returned number, the stored value, the events and the console text of one call.
struct Objects : Marks {
    vkDiagramCard* card;
    CanvasObject* a;
    CanvasObject* b;
    vkDiagramObject* object;
    std::string cardId, objectId;

    explicit Objects(const char* scratch) : Marks(scratch)
    {
        card = NewMarksCard();
        cardId = Id(card);
        a = Node(card, 60, 60, "Task");
        b = Node(card, 200, 60, "Task");
        // The node object behind the image a, with an id of its own. The object functions take
        // this id and refuse the image's.
        object = RecordOf(a)->object;
        objectId = Str(object->GetId());
        // Placing the nodes comes first, so that a later IsModified tells only of what the test
        // did.
        card->SetModified(FALSE);
        // The "Pre" and "Post" handlers keep the values they were given exactly.
        Load("marks.clp");
        FindEventHandlerTable("Marks")->RegisterHandler("AttributeModifiedPre", "keep-pre");
        FindEventHandlerTable("Marks")->RegisterHandler("AttributeModifiedPost", "keep-post");
    }
    // What a handler was given: name, old value, new value, each on a line.
    static std::string Given(const char* global)
    {
        std::string text;
        for (int i = 1; i <= 3; i++) {
            // The length is tested before nth$, so a missing item reads as "-". Three dashes thus
            // mean the handler was not run, whereas an empty old value gives a blank line:
            // "name\n\nAlpha\n".
            EvaluateScriptCommand((std::string("(return-result (if (>= (length$ ") + global + ") " +
                                   std::to_string(i) + ") then (nth$ " + std::to_string(i) + " " + global +
                                   ") else \"-\"))")
                                      .c_str());
            // A result that is no string shows as "?", so a number handed to a handler as a number
            // would not pass for its text.
            text += (CallbackResult.type == ScriptResultString ? CallbackResult.text : std::string("?")) + "\n";
        }
        return text;
    }
    static void ForgetGiven() { EvaluateScriptCommand("(progn (bind ?*pre* (create$)) (bind ?*post* (create$)))"); }
    long Set(const std::string& name, const std::string& value)
    {
        // Quoted keeps name and value each one script string, whatever characters they hold. The
        // number returned is also 1 when nothing changed or a handler refused.
        return Integer("(diagram-object-set-string-attribute " + cardId + " " + objectId + " " + Quoted(name) + " " +
                       Quoted(value) + ")");
    }
    std::string Get(const std::string& name)
    {
        return Text("(diagram-object-get-string-attribute " + cardId + " " + objectId + " " + Quoted(name) + ")");
    }
    std::string AttributeNames()
    {
        // The next call takes no arguments: the place in the walk is kept by the program, so a
        // walk must be finished before another is begun.
        return Names("(diagram-object-get-first-attribute " + cardId + " " + objectId + ")",
                     "(diagram-object-get-next-attribute)");
    }
};

}  // namespace

TEST_CASE("setting an attribute: the same value is no change, a Pre veto keeps the value, a change moves it last")
{
    Objects t("scriptapi_objects_set");
    CHECK(t.AttributeNames() == "type name notes");
    CHECK(t.Get("type") == "Task");

    // The name is already empty, so the call succeeds without running a handler or marking the
    // card.
    CHECK(t.Set("name", "") == 1);
    CHECK(t.Given("?*pre*") == "-\n-\n-\n");
    CHECK_FALSE(t.card->IsModified());

    // With the answer 0 the Pre handler refuses: it has seen both values, but Post is not run and
    // the old value and the order stay.
    t.Answer(0);
    CHECK(t.Set("name", "Alpha") == 1);
    CHECK(t.Given("?*pre*") == "name\n\nAlpha\n");
    CHECK(t.Given("?*post*") == "-\n-\n-\n");
    CHECK(t.Get("name") == "");
    CHECK(t.AttributeNames() == "type name notes");

    t.Answer(1);
    CHECK(t.Set("name", "Alpha") == 1);
    CHECK(t.Given("?*post*") == "name\n\nAlpha\n");
    CHECK(t.Get("name") == "Alpha");
    // The changed attribute goes from second place to last: "type name notes" becomes "type notes
    // name".
    CHECK(t.AttributeNames() == "type notes name");
    CHECK(t.card->IsModified());
    // An unknown name reads as empty text without a console line, so Get alone can't tell it from
    // an attribute that is empty.
    CHECK(t.Get("nothing") == "");

    // A new name is added first, with the empty value as its old one; the walk of names keeps
    // "type" first even beside an attribute of that name.
    t.Answer(0);
    // The answer 0 refuses only the value: the new name stays in the list, still empty.
    CHECK(t.Set("colour", "red") == 1);
    CHECK(t.Given("?*pre*") == "colour\n\nred\n");
    CHECK(t.AttributeNames() == "type notes name colour");
    CHECK(t.Get("colour") == "");
    // Kept as a user attribute: the diagram file reads those back.
    CHECK(t.object->GetUserAttributes().Member("colour"));

    // The images' texts wait for format-text, which draws them again.
    auto* region = (ObjectRegion*)t.a->GetRegions().First()->Data();
    CHECK(std::string(region->GetText() ? region->GetText() : "") == "");
    CHECK(t.Integer("(diagram-object-format-text " + t.cardId + " " + t.objectId + ")") == 1);
    CHECK(std::string(region->GetText() ? region->GetText() : "") == "Alpha");
    CHECK(t.TakeConsole() == "");
}

TEST_CASE("values reach the handlers exactly: quotes, parentheses and backslashes stay inside their strings")
{
    Objects t("scriptapi_objects_escaping");
    // Pasted into a call unescaped, this text would end its string at the first quote and run the
    // printout as a command of its own.
    const std::string hostile = "x\")(printout t \"PWNED\")(\" back\\slash";
    const std::string next = "y\\\"z";
    CHECK(t.Set("name", hostile) == 1);
    CHECK(t.Set("name", next) == 1);
    // After the second call the first text is the old value and the second the new one, so one
    // check covers both places.
    CHECK(t.Given("?*pre*") == "name\n" + hostile + "\n" + next + "\n");
    CHECK(t.Given("?*post*") == "name\n" + hostile + "\n" + next + "\n");
    CHECK(t.Get("name") == next);
    // A name with them too.
    CHECK(t.Set("a\"b", "1") == 1);
    CHECK(t.Given("?*post*") == "a\"b\n\n1\n");
    CHECK(t.TakeConsole().find("PWNED") == std::string::npos);
}

TEST_CASE("a value that is no text (a number from a hand-written file) reads, compares and is reported as written")
{
    Objects t("scriptapi_objects_numbers");
    t.object->GetValues()->DeleteAttribute("notes");
    // Stored as the integer 5 instead of text, after the text attribute of that name is taken
    // away.
    t.object->GetValues()->AddAttributeValue("notes", 5L);
    CHECK(t.Get("notes") == "5");
    // The comparison is made on the written form, so "5" equals the stored 5 and no handler runs.
    CHECK(t.Set("notes", "5") == 1);
    CHECK(t.Given("?*pre*") == "-\n-\n-\n");
    CHECK(t.Set("notes", "6") == 1);
    CHECK(t.Given("?*pre*") == "notes\n5\n6\n");
    CHECK(t.Get("notes") == "6");
}

TEST_CASE("user attributes: added and deleted by name, reserved names capitalised on adding only")
{
    Objects t("scriptapi_objects_user");
    const std::string call = t.cardId + " " + t.objectId;
    CHECK(t.Integer("(diagram-object-add-attribute " + call + " \"owner\")") == 1);
    // The same action under its other script name; "id" is stored as "Id".
    CHECK(t.Integer("(add-object-attribute " + call + " \"id\")") == 1);
    CHECK(t.AttributeNames() == "type name notes owner Id");
    CHECK(t.object->GetUserAttributes().Member("Id"));
    // Deleting looks for the name exactly as given: "id" matches nothing and "Id" stays, yet the
    // result is still 1.
    CHECK(t.Integer("(diagram-object-delete-attribute " + call + " \"id\")") == 1);
    CHECK(t.AttributeNames() == "type name notes owner Id");
    CHECK(t.Integer("(diagram-object-delete-attribute " + call + " \"Id\")") == 1);
    CHECK(t.Integer("(diagram-object-delete-attribute " + call + " \"owner\")") == 1);
    CHECK(t.AttributeNames() == "type name notes");
    CHECK(t.object->GetUserAttributes().Number() == 0);
    // Adding and deleting attributes this way does not mark the card as modified, unlike setting a
    // value.
    CHECK_FALSE(t.card->IsModified());

    // An object of a type without attributes has only "type".
    vkDiagramObject* loose = RecordOf(t.Node(t.card, 60, 200, "Loose"))->object;
    CHECK(t.Names("(diagram-object-get-first-attribute " + t.cardId + " " + t.Str(loose->GetId()) + ")",
                  "(diagram-object-get-next-attribute)") == "type");
    // Asking again after the end gives empty text once more, with no error.
    CHECK(t.Text("(diagram-object-get-next-attribute)") == "");
    CHECK(t.TakeConsole() == "");

    const struct {
        std::string call, line;
    } missing[] = {
        {"(diagram-object-add-attribute 999999 1 \"x\")",
         "Error in MorvaDiagramObjectAddAttribute: could not find card 999999\n"},
        {"(diagram-object-add-attribute " + t.cardId + " 999999 \"x\")",
         "Error in MorvaDiagramObjectAddAttribute: could not find object 999999\n"},
        {"(diagram-object-set-format-string " + t.cardId + " 999999 \"%1\")",
         "Error in MorvaDiagramObjectSetFormatString: could not find node or arc 999999\n"},
        {"(diagram-object-get-first-image " + t.cardId + " " + t.Id(t.a) + ")",
         "Type error: diagram node image found where arc or node object expected.\n"
         "Error in MorvaDiagramObjectGetFirstImage: could not find node or arc " + t.Id(t.a) + "\n"},
    };
    for (const auto& row : missing) {
        // The walk reports failure as -1, the other functions as 0. Its row passes an image's id,
        // which exists but is of the wrong kind, hence two console lines.
        CHECK_MESSAGE(t.Integer(row.call) == (row.call.find("first-image") != std::string::npos ? -1 : 0), row.call);
        CHECK(t.TakeConsole() == row.line);
    }
}

TEST_CASE("reserved names: \"id\" and \"type\" set Id and Type, so a saved object reloads with its own id and type")
{
    Objects t("scriptapi_objects_reserved");
    // Kept as a plain number, since the object is looked up again by id after the index is
    // cleared.
    long id = t.object->GetId();
    CHECK(t.Set("id", "abc") == 1);
    // The handler is given the capitalised name, not the one the script wrote.
    CHECK(t.Given("?*pre*") == "Id\n\nabc\n");
    CHECK(t.Set("type", "Z") == 1);
    // Reading "type" still gives the object's type name, while the value set went to "Type".
    // Reading "id" does reach "Id".
    CHECK(t.Get("type") == "Task");
    CHECK(t.Get("Type") == "Z");
    CHECK(t.Get("id") == "abc");

    std::string file = t.Path("marks.dia");
    REQUIRE(t.Integer("(diagram-card-save-file " + t.cardId + " " + Quoted(file) + ")") == 1);
    DeselectAllItems();
    // The index is emptied before loading, so that the object found under the old id can only be
    // the one read from the file.
    ClearIndex();
    vkDiagramCard* fresh = t.NewMarksCard();
    REQUIRE(t.Integer("(diagram-card-load-file " + t.Id(fresh) + " " + Quoted(file) + ")") == 1);
    vkDiagramObject* loaded = fresh->FindObject(id);
    REQUIRE(loaded != nullptr);
    CHECK(std::string(loaded->GetTypeName()) == "Task");
    CHECK(loaded->GetId() == id);
    // Get builds its calls from cardId, so it must point to the new card. objectId can stay, as
    // the object came back with its old id.
    t.cardId = t.Id(fresh);
    CHECK(t.Get("Id") == "abc");
    CHECK(t.Get("Type") == "Z");
    CHECK(t.Get("type") == "Task");
    CHECK(t.TakeConsole() == "");
}

TEST_CASE("the images of an object on two cards of a hierarchy, and a node's arcs under the root card only")
{
    Objects t("scriptapi_objects_walks");
    LineObject* ab = t.Line(t.a, t.b);
    // A second arc the other way round, so the node's walk has to give both a leaving and an
    // arriving arc.
    LineObject* ba = t.Line(t.b, t.a);
    long expansionId = t.Integer("(diagram-card-create-expansion " + t.cardId + ")");
    REQUIRE(expansionId > 0);
    auto* expansion = (vkDiagramCard*)t.Card(expansionId);
    // A second image of the same node object, on the expansion card; the object itself is not
    // copied.
    CanvasObject* there = ((vkNodeObject*)t.object)->CreateImage(expansion, nullptr);
    REQUIRE(there != nullptr);

    // From either card of the hierarchy.
    for (const std::string& card : {t.cardId, t.Str(expansionId)})
        CHECK(t.Walk("(diagram-object-get-first-image " + card + " " + t.objectId + ")",
                     "(diagram-object-get-next-image)") == std::vector<long>{t.a->GetId(), there->GetId()});

    long arcAB = RecordOf(ab)->object->GetId(), arcBA = RecordOf(ba)->object->GetId();
    CHECK(t.Walk("(node-object-get-first-arc-object " + t.cardId + " " + t.objectId + ")",
                 "(get-next-node-object-arc)") == std::vector<long>{arcAB, arcBA});
    CHECK(t.TakeConsole() == "");
    // The expansion shows an image of this node, but the arc walk finds the object only through
    // the root card, so it fails with -1.
    CHECK(t.Integer("(node-object-get-first-arc-object " + t.Str(expansionId) + " " + t.objectId + ")") == -1);
    CHECK(t.TakeConsole() == "Error in MorvaNodeObjectGetFirstArcObject: could not find node or arc " + t.objectId + "\n");
    // An arc's images, and the format string kept only when it differs from the type's.
    const std::string arc = t.cardId + " " + t.Str(arcAB);
    CHECK(t.Walk("(get-first-object-image " + arc + ")", "(get-next-object-image)") == std::vector<long>{ab->GetId()});
    CHECK(t.Integer("(diagram-object-set-format-string " + t.cardId + " " + t.objectId + " \"%1\")") == 1);
    // "%1" equals the type's own format, so the object keeps none and its pointer stays null;
    // "<%2>" differs and is stored.
    CHECK(t.object->formatString == nullptr);
    CHECK(t.Integer("(set-object-format-string " + t.cardId + " " + t.objectId + " \"<%2>\")") == 1);
    CHECK(std::string(t.object->formatString) == "<%2>");
}

// Node and arc objects: format strings, the clauses the diagram file holds, descriptions, and the
// objects' places on their card.
#include "diagrams_fixture.h"

#include "app/definitions/ArcDefinition.h"
#include "shapes/LineObject.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>

using namespace diagtest;

namespace {

// doctest builds a new fixture for each test case that names it, so the type definitions, the card
// and the recorded message boxes that one case changes are not carried into the next through the
// fixture.
struct Objects : Diagrams {
    Objects() : Diagrams("diagrams-objects") {}
};

}  // namespace

// One table drives the whole check: each row is a format, the list of attribute names its numbers
// index from 1, and the text expected. The values come from one shared term, so a row differs from
// its neighbours only in format or name list.
TEST_CASE("format strings expand attribute references by position and keep other percent signs")
{
    // Twelve names are needed to tell a two-digit reference from a one-digit one followed by a
    // literal digit. a10 is in this list, yet %10 gives "one0": a1's value, then a plain 0. %12
    // does reach a12.
    qzStringList names;
    for (int i = 1; i <= 12; i++)
        names.Add(qzString("a%d", i));
    PrologTerm values("node");
    values.AddAttributeValueString("a1", "one");
    values.AddAttributeValueString("a2", "two");
    values.AddAttributeValueWord("a3", "three");
    values.AddAttributeValue("a4", 4L);  // not text: nothing
    values.AddAttributeValueString("a12", "twelve");
    // The same values with only two names: %3 then points past the end of the list and gives
    // nothing, although the term itself holds a value for a3.
    qzStringList two("a1", "a2", nullptr);

    struct Row {
        const char* format;
        const qzStringList* names;
        const char* expected;
    } rows[] = {
        {"%1 and %2", &names, "one and two"},
        {"100%%", &names, "100%%"},
        {"%0", &names, "%0"},
        {"ends in %", &names, "ends in "},
        {"%3", &names, "three"},
        {"[%3]", &two, "[]"},      // a third attribute the type lacks
        {"[%4]", &names, "[]"},    // a value that is not text
        {"%12", &names, "twelve"}, // two digits name one attribute
        {"%10", &names, "one0"},   // a second "0" does not extend the reference
        {"%a", &names, "%a"},
        {"", &names, ""},
        {nullptr, &names, ""},
    };
    // A null format is a legal input that must give an empty text. It is replaced only for the
    // failure message, while the call itself still gets the null.
    for (const Row& row : rows) {
        CAPTURE(row.format ? row.format : "(null)");
        CHECK(ExpandFormatString(row.format, row.names, &values) == row.expected);
    }

    // A long value is expanded whole.
    std::string big(100 * 1024, 'x');
    // The value is 102400 characters and the brackets make 102402, so an expansion through a
    // buffer of some fixed, smaller size would show up here as a cut text.
    PrologTerm large("node");
    large.AddAttributeValueString("a1", big.c_str());
    CHECK(ExpandFormatString("<%1>", &names, &large) == "<" + big + ">");
}

// The clause is compared as one whole string, so the order of the attributes is checked along with
// their values: the type's own, user attributes, type, the format if it differs from the type's,
// id, card, images, the user attribute names and the arcs.
TEST_CASE_FIXTURE(Objects, "a node object writes its values in the type's order, then the user attributes and its keys")
{
    vkDiagramCard* card = NewCard(false);
    vkNodeObject node(flow, "Process", card);
    node.SetId(5001);
    // Setting the id is enough to make the node findable, and the lookup needs the card's id as
    // well as the object's. The constructor has already put the node in the card's list.
    CHECK(FindIndexObject((int32_t)card->GetId(), 5001) == &node);
    CHECK(card->GetNodeObjects().Member(&node));
    // The expected text is built with a format because the card's id is only known at run time.
    // There is no format_string in it, as the object has none of its own yet.
    CHECK(ClauseOf(&node) == qzString("node(name = \"\", notes = \"\", type = \"Process\", id = 5001, card = %ld, "
                                      "images = [], arcs = []).",
                                      card->GetId())
                                 .Chars());

    // The type's own format string is not the object's; another one is written.
    node.SetFormatString("%1");
    // A null field means that the type's format applies. Storing an equal copy would make the
    // object write a format_string clause it does not need.
    CHECK(node.formatString == nullptr);
    node.SetFormatString("%2!");
    CHECK(std::string(node.GetFormatString()) == "%2!");

    node.ReplaceValue("name", "A");
    // The name goes into userAttributes as well as into the values. The clause shows both: extra
    // with its value after name and notes, and the name once more in the user_attributes list.
    node.userAttributes.Add("extra");
    node.ReplaceValue("extra", "x \"quoted\"");
    // Two layers of escaping meet here. The doubled percent sign becomes one when qzString formats
    // the text, and the backslashes before the inner quotes belong to the clause, where a quote
    // within a string is written with a backslash.
    CHECK(ClauseOf(&node) == qzString("node(name = \"A\", notes = \"\", extra = \"x \\\"quoted\\\"\", type = \"Process\", "
                                      "format_string = \"%%2!\", id = 5001, card = %ld, images = [], "
                                      "user_attributes = [\"extra\"], arcs = []).",
                                      card->GetId())
                                 .Chars());
}

TEST_CASE_FIXTURE(Objects, "values read from a clause stand in the type's order, the user attributes after them")
{
    vkDiagramCard* card = NewCard(false);
    // The clause deliberately gives the user attribute first and the type's own in reverse: extra,
    // notes, name. Written back they stand as name, notes, extra, so the order comes from the type
    // and not from the input.
    PrologTerm clause("node");
    qzStringList user("extra", nullptr);
    clause.AddAttributeValueString("extra", "x");
    clause.AddAttributeValueString("notes", "N");
    clause.AddAttributeValueString("name", "A");
    clause.AddAttributeValueString("type", "Process");
    clause.AddAttributeValue("id", 7001L);
    clause.AddAttributeValueStringList("user_attributes", &user);
    vkNodeObject node(flow, "Process", card);
    // The clause has no card attribute, but the one written below carries the card's id, which
    // therefore comes from the card passed to the constructor.
    node.ReadPrologAttributes(&clause);
    CHECK(ClauseOf(&node) == qzString("node(name = \"A\", notes = \"N\", extra = \"x\", type = \"Process\", id = 7001, "
                                      "card = %ld, images = [], user_attributes = [\"extra\"], arcs = []).",
                                      card->GetId())
                                 .Chars());
}

// Two objects with the same input are compared throughout: one made directly from the clause, one
// made empty that then reads it. The second way is the reference, so no expected texts are spelled
// out, and any difference between the two paths fails.
TEST_CASE_FIXTURE(Objects, "an object made from a clause holds the values, in the order, that reading it into a new "
                           "one gives, and answers, changes and copies them so before they are first asked for")
{
    // Attributes missing, out of order, unknown, a user attribute named like the type's own, a
    // word value and a number (not a text, so not read).
    struct Case {
        // The pairs are added to the clause in the order given here, so a case can state an order
        // that differs from the type's. The names in user go to the user_attributes list whether
        // or not the clause has a value for them.
        std::vector<std::pair<const char*, const char*>> texts;
        std::vector<const char*> user;
        bool numberedName;
    };
    const Case cases[] = {
        {{}, {}, false},
        {{{"notes", "N"}}, {}, false},
        {{{"extra", "x"}, {"notes", "N"}, {"label", "L"}, {"name", "A"}}, {"extra", "label"}, false},
        {{{"other", "o"}, {"name", "A"}}, {"name", "missing", "extra"}, true},
    };
    vkDiagramCard* card = NewCard(false);
    // A null result and an empty text must count as different answers, so null is turned into a
    // visible mark. It also keeps a null pointer away from the std::string constructor.
    auto text = [](const char* value) { return std::string(value ? value : "(none)"); };
    for (const Case& c : cases)
        for (bool arc : {false, true}) {
            PrologTerm clause(arc ? "arc" : "node");
            for (const auto& [name, value] : c.texts)
                clause.AddAttributeValueString(name, value);
            // The number goes to an attribute that the case leaves without a text, label for an
            // arc and notes for a node, so that a wrongly read number would be seen in the
            // results.
            if (c.numberedName)
                clause.AddAttributeValue(arc ? "label" : "notes", 3L);
            // This is added in each case. In the third one extra has already been given the text
            // x, so there the two ways must also agree on which of the values counts.
            clause.AddAttributeValueWord("extra", "w");
            qzStringList user;
            for (const char* name : c.user)
                user.Add(name);
            clause.AddAttributeValueStringList("user_attributes", &user);
            clause.AddAttributeValueString("type", arc ? "Link" : "Process");
            // Made from the clause (its values kept as read until asked for), or read into a new
            // object that holds its values already.
            auto made = [&]() -> std::unique_ptr<vkDiagramObject> {
                // The clause is passed to the constructor here, while the lambda below passes none
                // and reads afterwards. Both lambdas build a new object on each call, so a caller
                // can get one whose values have not been asked for.
                if (arc)
                    return std::unique_ptr<vkDiagramObject>(new vkArcObject(flow, "Link", card, nullptr, &clause));
                return std::unique_ptr<vkDiagramObject>(new vkNodeObject(flow, "Process", card, &clause));
            };
            auto read = [&]() -> std::unique_ptr<vkDiagramObject> {
                std::unique_ptr<vkDiagramObject> object;
                if (arc)
                    object.reset(new vkArcObject(flow, "Link", card));
                else
                    object.reset(new vkNodeObject(flow, "Process", card));
                object->ReadPrologAttributes(&clause);
                return object;
            };
            CAPTURE(OneLine(&clause));
            std::unique_ptr<vkDiagramObject> kept = made(), held = read();
            // Besides known names the list holds one that differs only in case, one that no clause
            // gives a value, and the empty name, so lookups that find nothing must agree too.
            for (const char* name : {"name", "notes", "label", "extra", "other", "missing", "Name", ""}) {
                CAPTURE(name);
                CHECK(text(kept->ValueOf(name)) == text(held->ValueOf(name)));
            }
            CHECK(kept->Expand("%1|%2|%3|%4") == held->Expand("%1|%2|%3|%4"));
            CHECK(kept->Description() == held->Description());
            CHECK(ClauseOf(kept.get()) == ClauseOf(held.get()));
            // The kept object has already been questioned by now, so a new one is made to have
            // GetValues as its first call. The temporary lives until the full expression ends,
            // long enough for OneLine to read its values.
            CHECK(OneLine(made()->GetValues()) == OneLine(held->GetValues()));

            // Changed, read into again, or copied from and onto, first thing.
            const std::function<void(vkDiagramObject*)> changes[] = {
                [](vkDiagramObject* o) { o->ReplaceValue("notes", "changed"); },
                [](vkDiagramObject* o) { o->ReplaceValue("extra", "e"); },
                [&](vkDiagramObject* o) {
                    PrologTerm again(arc ? "arc" : "node");
                    again.AddAttributeValueString("name", "again");
                    again.AddAttributeValueString("extra", "again");
                    o->ReadPrologAttributes(&again);
                },
                [&](vkDiagramObject* o) { made()->CopyAttributesTo(o); },
                [&](vkDiagramObject* o) {
                    std::unique_ptr<vkDiagramObject> target = made();
                    // Here the object is the source. The target's clause is then stored as the
                    // object's own name, so that the one comparison after the loop also covers
                    // what arrived in the target.
                    o->CopyAttributesTo(target.get());
                    o->ReplaceValue("name", ClauseOf(target.get()).c_str());
                },
            };
            for (size_t i = 0; i < std::size(changes); i++) {
                CAPTURE(i);
                // Both are made again for every change. Reusing them would let the writing of the
                // previous round settle the values first, and the change would no longer come
                // first.
                kept = made();
                held = read();
                changes[i](kept.get());
                changes[i](held.get());
                CHECK(ClauseOf(kept.get()) == ClauseOf(held.get()));
            }
        }
}

// Each object is written out, made to build its values by GetValues, and written again. The 28
// rows, two kinds of object and three sets of type attributes give 168 objects, each with one
// value repeated under all its names.
TEST_CASE_FIXTURE(Objects, "an object saved before its values are first asked for writes the bytes it writes after")
{
    // How each value stands in the clause read.
    enum How { Text, Word, Integer, Real, List };
    struct Row {
        How how;
        const char* text;
    };
    const Row rows[] = {
        {Text, "plain"},
        {Text, ""},
        {Text, "say \"hi\""},
        {Text, "back\\slash\\"},
        {Text, "\\\"\\\""},
        {Text, "it's"},
        {Text, "two\nlines\r\n"},
        {Text, "caf\xc3\xa9 \x01\x7f"},
        {Text, "a text longer than thirty-two bytes, ending in a quote\""},
        {Text, "%1 and %%"},
        // Texts that look like numbers stay texts.
        {Text, "12"},
        {Text, "-3"},
        {Text, "+4"},
        {Text, "1.5"},
        {Text, ".5"},
        {Text, "1e5"},
        {Text, "1.0E-3"},
        {Text, "007"},
        {Text, "-0"},
        {Text, "0x1F"},
        {Text, "1e"},
        // Words, plain and needing quotes, are kept as their texts; numbers and lists are not kept.
        {Word, "word"},
        {Word, "Upper case"},
        {Word, "e"},
        {Word, "'"},
        {Integer, "42"},
        {Real, "2.5"},
        {List, "in a list"},
    };
    // User attribute names needing quotes, one the type's own in other letters, one repeated.
    const char* const userNames[] = {"extra", "Name With Space", "1st", "e", "Notes", "x'y", "LABEL", "extra"};
    // The type's own attributes given: none, the first only (the other then stands before it
    // until written), or all.
    const std::vector<const char*> typeValues[] = {{}, {"name"}, {"name", "notes", "label"}};
    vkDiagramCard* card = NewCard(false);
    for (const Row& row : rows)
        for (bool arc : {false, true})
            for (const auto& given : typeValues) {
                CAPTURE(row.text);
                CAPTURE(arc);
                CAPTURE(given.size());
                PrologTerm clause(arc ? "arc" : "node");
                // The user names come first and the type's own after them, the reverse of the
                // order in which they are written, so an untouched object cannot pass by merely
                // repeating the clause.
                std::vector<const char*> names(std::begin(userNames), std::end(userNames));
                names.insert(names.end(), given.begin(), given.end());
                for (const char* name : names)
                    switch (row.how) {
                    case Text:
                        clause.AddAttributeValueString(name, row.text);
                        break;
                    case Word:
                        clause.AddAttributeValueWord(name, row.text);
                        break;
                    case Integer:
                        // Rows hold their values as text to keep the table uniform, so the two
                        // number forms are converted here: "42" becomes the integer 42 and, below,
                        // "2.5" the real 2.5.
                        clause.AddAttributeValue(name, std::atol(row.text));
                        break;
                    case Real:
                        clause.AddAttributeValue(name, std::atof(row.text));
                        break;
                    case List: {
                        qzStringList texts(row.text, nullptr);
                        clause.AddAttributeValueStringList(name, &texts);
                        break;
                    }
                    }
                qzStringList user;
                // The repeated "extra" is passed on as it stands, so the list and the clause both
                // contain the duplicate and both writings have to treat it alike.
                for (const char* name : userNames)
                    user.Add(name);
                clause.AddAttributeValueStringList("user_attributes", &user);
                clause.AddAttributeValueString("type", arc ? "Link" : "Process");
                std::unique_ptr<vkDiagramObject> object;
                if (arc)
                    object.reset(new vkArcObject(flow, "Link", card, nullptr, &clause));
                else
                    object.reset(new vkNodeObject(flow, "Process", card, &clause));
                // Written as a file's text (with either line end) and as terms.
                auto saved = [&object]() {
                    std::string bytes;
                    for (bool crLf : {false, true}) {
                        std::ostringstream out;
                        {
                            // The inner block ends the writer's life before the stream is read, so
                            // the result does not depend on when the writer hands its text on.
                            PrologTextWriter writer(out, crLf);
                            object->WriteClause(writer);
                        }
                        bytes += out.str();
                    }
                    PrologDatabase database;
                    {
                        // The database is declared outside the block since it must outlive the
                        // writer that fills it, and it is written only after that writer is gone.
                        PrologTermWriter writer(&database);
                        object->WriteClause(writer);
                    }
                    std::ostringstream out;
                    database.Write(out);
                    return bytes + out.str();
                };
                // This must come before GetValues. With the two swapped, both strings would be
                // written from built values and the comparison would prove nothing.
                std::string untouched = saved();
                // The result is dropped on purpose: the call is made for its effect on the object,
                // which from here on holds its values.
                object->GetValues();
                CHECK(untouched == saved());
            }
}

// A written clause is altered and then read into a second arc, so the case covers the way out, the
// way back, and the reading of an id and a format that the first arc never had.
TEST_CASE_FIXTURE(Objects, "clauses read back the values, user attributes, format and arc image; ids stay reserved")
{
    vkDiagramCard* card = NewCard(false);
    vkArcObject arc(flow, "Link", card);
    // The constructor was given no arc image name, so the object reports one by default. The same
    // name then appears in the clause as arc_image_type.
    CHECK(std::string(arc.GetArcImageType()) == "Plain end");
    arc.SetId(6001);
    arc.ReplaceValue("label", "yes");
    arc.userAttributes.Add("weight");
    arc.ReplaceValue("weight", "3");
    // This form of WriteClause returns a term that the caller owns, which is why it is deleted
    // further down.
    PrologTerm* clause = arc.WriteClause();
    {
        CHECK(OneLine(clause) == qzString("arc(label = \"yes\", weight = \"3\", type = \"Link\", id = 6001, card = %ld, "
                                    "images = [], user_attributes = [\"weight\"], connections = [], "
                                    "arc_image_type = \"Plain end\").",
                                    card->GetId())
                               .Chars());
    }
    // The old id is removed before the new one is added, so the clause holds a single id. It also
    // has to differ from 6001, which the first arc still uses on the same card.
    clause->DeleteAttribute("id");
    clause->AddAttributeValue("id", 987654L);
    clause->AddAttributeValueString("format_string", "[%1]");

    // The second arc starts with another image name so that finding "Plain end" afterwards proves
    // that the clause replaced it.
    vkArcObject read(flow, "Link", card, "Other");
    read.ReadPrologAttributes(clause);
    // The clause goes before the checks, so the id, values, names and format tested below must be
    // the object's own and not pointers into the term.
    delete clause;
    CHECK(read.GetId() == 987654);
    CHECK(FindIndexObject((int32_t)card->GetId(), 987654) == &read);
    // Reading an id also moves the source of new ids past it. Otherwise an object made later could
    // be given 987654 a second time.
    CHECK(qzNewId() > 987654);
    CHECK(std::string(read.ValueOf("label")) == "yes");
    CHECK(std::string(read.ValueOf("weight")) == "3");
    CHECK(deftests::Strings(read.userAttributes) == std::vector<std::string>{"weight"});
    CHECK(std::string(read.GetArcImageType()) == "Plain end");
    CHECK(std::string(read.GetFormatString()) == "[%1]");
}

TEST_CASE_FIXTURE(Objects, "the description is the type and its abbreviation text, cut to 199 characters")
{
    vkDiagramCard* card = NewCard(false);
    vkNodeObject node(flow, "Process", card);
    node.ReplaceValue("name", "A");
    CHECK(node.Description() == "Process: A");
    // The description is also shown to the user: the call leaves the same text as the card's
    // status text.
    node.ShowDescription(nullptr);
    CHECK(std::string(card->statusText) == "Process: A");

    // The limit counts the whole description. "Process: " takes 9 characters, so 190 of the 300
    // letters remain and the total is 199.
    node.ReplaceValue("name", std::string(300, 'n').c_str());
    CHECK(node.Description() == "Process: " + std::string(199 - 9, 'n'));

    // An empty abbreviation text gives the type name alone; so does a type without one.
    node.ReplaceValue("name", "");
    // With nothing to show after it the separator goes too, so the result is "Process" and not
    // "Process: ".
    CHECK(node.Description() == "Process");
    vkNodeObject group(flow, "Group", card);
    CHECK(group.Description() == "Group");
}

// Construction does not fail on an unknown type: each constructor reports it in a message box, in
// the order in which the objects are made, and the object keeps the type name it was given.
TEST_CASE_FIXTURE(Objects, "an object of a missing type is reported and made without values")
{
    vkDiagramCard* card = NewCard(false);
    vkNodeObject node(flow, "Nothing", card);
    vkArcObject arc(flow, "None", card);
    CHECK(boxes.Texts() == std::vector<std::string>{"Morva Error: Error: cannot find node definition for Nothing",
                                                    "Morva Error: Error: cannot find arc definition for None"});
    // rfind with position 0 only tests for a prefix. It shows that type comes first, with no
    // values before it, and leaves the rest of the clause open.
    CHECK(ClauseOf(&node).rfind("node(type = \"Nothing\"", 0) == 0);
    CHECK(node.Description() == "Nothing");
    // With no definition to supply a default image the answer is null, so callers must be ready
    // for that before making a string of it.
    CHECK(arc.GetArcImageType() == nullptr);
}

TEST_CASE_FIXTURE(Objects, "copies take the kind, values, user attributes and arc image; deleted objects leave the card")
{
    vkDiagramCard* card = NewCard(false);
    auto* arc = new vkArcObject(flow, "Link", card, "Mine");
    arc->ReplaceValue("label", "L");
    arc->userAttributes.Add("u");
    arc->ReplaceValue("u", "v");
    // The copy has no card, so it enters no card's list. That matters below, where the card's arc
    // count must reach zero while the copy is still alive.
    vkArcObject copy(flow, "Link", nullptr);
    arc->CopyAttributesTo(&copy);
    CHECK(copy.GetKind() == vkKIND_DIAGRAM_ARC);
    CHECK(std::string(copy.GetArcImageType()) == "Mine");
    CHECK(std::string(copy.ValueOf("u")) == "v");
    CHECK(deftests::Strings(copy.userAttributes) == std::vector<std::string>{"u"});

    auto* from = new vkNodeObject(flow, "Process", card);
    auto* to = new vkNodeObject(flow, "Process", card);
    // Connecting enters the arc in the lists of the two nodes. The arc is deleted first and the
    // nodes later, so those lists can still be examined once it has gone.
    arc->AddConnection(from, to, nullptr);
    CHECK(from->arcs.Member(arc));
    arc->SetId(7001);
    // One delete has to undo three registrations: the index entry under 7001, the entries in both
    // nodes, and the place in the card's list.
    delete arc;
    CHECK(FindIndexObject((int32_t)card->GetId(), 7001) == nullptr);
    CHECK(!from->arcs.Member(arc));
    CHECK(!to->arcs.Member(arc));
    CHECK(card->GetArcObjects().Number() == 0);
    delete from;
    delete to;
    CHECK(card->GetNodeObjects().Number() == 0);
}

// After each deletion the card's list is compared with a vector from which the same element was
// removed. This checks which objects remain and in what order, where a count alone would miss a
// wrong one being dropped.
TEST_CASE_FIXTURE(Objects, "objects leave their card's lists in any order, the others staying in theirs")
{
    // A card deletes its objects in the order of its images, which need not be the lists' order.
    const std::vector<std::vector<int>> orders = {
        {0, 1, 2, 3, 4, 5}, {5, 4, 3, 2, 1, 0}, {2, 3, 1, 4, 0, 5}, {3, 0, 5, 1, 4, 2}};
    auto contents = [](qzList& list) {
        std::vector<vkDiagramObject*> found;
        for (qzNode* node = list.First(); node; node = node->Next())
            found.push_back((vkDiagramObject*)node->Data());
        return found;
    };
    for (const auto& order : orders) {
        CAPTURE(order);
        vkDiagramCard* card = NewCard(false);
        std::vector<vkDiagramObject*> nodes, arcs;
        for (int i = 0; i < 6; i++) {
            nodes.push_back(new vkNodeObject(flow, "Process", card));
            arcs.push_back(new vkArcObject(flow, "Link", card));
        }
        // The arcs form a ring: arc i runs from node i to node i + 1, and arc 5 closes it by
        // running from node 5 to node 0. Every node thus has two arcs.
        for (int i = 0; i < 6; i++)
            ((vkArcObject*)arcs[i])->AddConnection((vkNodeObject*)nodes[i], (vkNodeObject*)nodes[(i + 1) % 6], nullptr);
        std::vector<vkDiagramObject*> nodesLeft = nodes, arcsLeft = arcs;
        // Arcs go in the given order and nodes in its mirror image. With 2 first, arc 2 and then
        // node 3 are deleted while arc 3, which starts at node 3, still exists, so a node that
        // leaves must not take its arc out of the card's list.
        for (int at : order) {
            delete arcs[at];
            arcsLeft.erase(std::find(arcsLeft.begin(), arcsLeft.end(), arcs[at]));
            CHECK(contents(card->GetArcObjects()) == arcsLeft);
            delete nodes[5 - at];
            nodesLeft.erase(std::find(nodesLeft.begin(), nodesLeft.end(), nodes[5 - at]));
            CHECK(contents(card->GetNodeObjects()) == nodesLeft);
        }
        CHECK(card->GetNodeObjects().Number() == 0);
        CHECK(card->GetArcObjects().Number() == 0);
    }
}

// The same line pointer is used before and after the change, so restyling has to alter the
// existing line in place. Its pen and arrowheads change, while its points, its ends and the image
// name the arc reports do not.
TEST_CASE_FIXTURE(Objects, "an arc restyled with another arc image keeps its course and its image type")
{
    vkArcDefinition* link = flow->FindArcDefinition("Link");
    auto image = [&](const char* name, const char* symbol) {
        // The new image is added to the type itself, which is where SetArcImage later finds it by
        // name. The red line gives the test a colour to recognise.
        auto* made = new vkArcImage(link);
        made->SetName(name);
        made->SetEndLibrary("Fixture");
        made->SetEndSymbol(symbol);
        made->SetLineColour("RED");
        link->AddArcImage(made);
    };
    image("Three", "PQR");
    // This image exists but its end symbol does not, a different failure from an unknown name. It
    // must be refused as a whole, without first taking off the old arrowhead.
    image("Lost", "Nowhere");
    vkDiagramCard* card = NewCard();
    CanvasObject* a = card->CreateNodeImage("Process");
    CanvasObject* b = card->CreateNodeImage("Process");
    a->Move(60, 60, FALSE);
    b->Move(220, 140, FALSE);
    auto* arc = new vkArcObject(flow, "Link", card);
    arc->SetId(qzNewId());
    LineObject* line = arc->CreateImage(card, nullptr, nullptr);
    REQUIRE(line != nullptr);
    a->AddLine(line, b);
    // A line with only its two ends would keep its course trivially. The inserted point makes
    // three, so a restyle that laid the line out anew could be noticed.
    line->InsertLineControlPoint();
    // The coordinates are copied out as numbers. Holding the line's own point objects would
    // compare them with themselves after the change.
    auto course = [&] {
        std::vector<std::pair<float, float>> points;
        for (qzNode* node = line->GetLineControlPoints()->First(); node; node = node->Next())
            points.emplace_back(((qzPoint*)node->Data())->x, ((qzPoint*)node->Data())->y);
        return points;
    };
    auto before = course();
    REQUIRE(before.size() == 3);
    CHECK(deftests::ArrowNames(line, 1) == std::vector<std::string>{"p"});

    // Refused: nothing changes.
    for (const char* name : {(const char*)nullptr, "Nope", "Lost"}) {
        CAPTURE(name ? name : "(null)");
        // 0 means refused and 1 done. The null name, the unknown name and the image with the lost
        // symbol each leave the arrowhead "p" in place.
        CHECK(arc->SetArcImage(name) == 0);
        CHECK(deftests::ArrowNames(line, 1) == std::vector<std::string>{"p"});
    }

    CHECK(arc->SetArcImage("Three") == 1);
    CHECK(deftests::ArrowNames(line, 1) == std::vector<std::string>{"p", "q", "r"});
    CHECK(line->GetPen() != nullptr);
    CHECK(line->GetPen()->GetColour().Red() == 255);
    CHECK(line->GetPen()->GetColour().Green() == 0);
    // The comparison of floats is exact on purpose, since the points should not be moved or
    // computed again at all.
    CHECK(course() == before);
    CHECK(line->IsShown());
    CHECK(line->GetFrom() == a);
    CHECK(line->GetTo() == b);
    // The line is now drawn as "Three" but the arc still reports the image it was made with, so
    // SetArcImage changes the drawing and not the stored name.
    CHECK(std::string(arc->GetArcImageType()) == "Plain end");
    CHECK(card->GetDiagramCanvas()->GetShapeList()->Member(line));
}

// Arc types at work on real symbols: the connection rule, lines styled by their arc images,
// junction images, and adding and removing the optional annotations of an arc's line.
#include "type_symbols.h"

#include "app/cards/IndexObjects.h"
#include "app/cards/Items.h"
#include "app/cards/cards_fixture.h"
#include "graphics/qzColour.h"
#include "graphics/qzFont.h"

#include <memory>

using namespace deftests;

namespace {

// Builds an arc type that has only its two connection lists. Entry i of the first list and entry i
// of the second form one rule, so the order of the names matters: {"P", "*"} with {"*", "S"} reads
// as P to anything, and anything to S. The caller owns the bare pointer returned, which the tests
// put in a unique_ptr.
vkArcDefinition* ArcWithRules(std::initializer_list<const char*> from, std::initializer_list<const char*> to)
{
    auto* arc = new vkArcDefinition(nullptr);
    for (const char* name : from)
        arc->canConnectFrom.Add(name);
    for (const char* name : to)
        arc->canConnectTo.Add(name);
    return arc;
}

}  // namespace

TEST_CASE_FIXTURE(TypeSymbols, "arc types connect the pairs their lists allow, and find their images by name")
{
    std::unique_ptr<vkArcDefinition> rules(ArcWithRules({"P", "*"}, {"*", "S"}));
    std::unique_ptr<vkArcDefinition> none(ArcWithRules({}, {}));
    // The third "from" entry has no "to" entry: it is ignored.
    std::unique_ptr<vkArcDefinition> longer(ArcWithRules({"X", "Y", "S"}, {"Y", "X"}));
    // The rows borrow plain pointers from the unique_ptrs above. S to P fails under the first type
    // because its first rule wants P as the source and its second wants S as the target. Q to S
    // passes by the second rule alone.
    const struct {
        vkArcDefinition* arc;
        const char* from;
        const char* to;
        bool allowed;
    } cases[] = {{rules.get(), "P", "S", true},  {rules.get(), "S", "P", false}, {rules.get(), "P", "P", true},
                 {rules.get(), "Q", "S", true},  {rules.get(), "Q", "R", false}, {none.get(), "P", "S", false},
                 {longer.get(), "X", "Y", true}, {longer.get(), "S", "X", false}, {longer.get(), "S", "Y", false}};
    for (const auto& row : cases) {
        CAPTURE(row.from);
        CAPTURE(row.to);
        // The cast folds a nonzero result of whatever value to true, so the comparison does not
        // depend on its being exactly 1.
        CHECK(bool(row.arc->CanConnect(row.from, row.to)) == row.allowed);
    }

    // Kept for comparison: an unknown name and a null name both give this image, the first of the
    // list, rather than null.
    vkArcImage* first = Arc("Flow")->FindArcImage("Both");
    CHECK(Arc("Flow")->FindArcImage("Plain end") == Nth<vkArcImage>(Arc("Flow")->arcImages, 1));
    CHECK(Arc("Flow")->FindArcImage("Unknown") == first);
    CHECK(Arc("Flow")->FindArcImage(nullptr) == first);
    // With an empty image list there is no first image to fall back on, so the lookup gives null
    // and CreateLineShape makes no line. Callers have to allow for both.
    CHECK(none->FindArcImage("Both") == nullptr);
    CHECK(none->CreateLineShape("Both", TRUE) == nullptr);
}

TEST_CASE_FIXTURE(TypeSymbols, "a line takes its arrowheads, pen, brush and region styles from its arc image")
{
    vkArcDefinition* flow = Arc("Flow");
    std::unique_ptr<LineObject> line(flow->CreateLineShape("Both", TRUE));
    REQUIRE(line != nullptr);
    CHECK(line->IsSpline());
    CHECK(line->GetLineControlPoints()->Number() == 2);
    CHECK(ArrowNames(line.get(), vkARC_END) == std::vector<std::string>{"p", "q", "r"});
    // The start lists r, q, p where the end lists p, q, r: the same names come in opposite order
    // at the two ends, which matters when comparing or inserting arrowheads.
    CHECK(ArrowNames(line.get(), vkARC_START) == std::vector<std::string>{"r", "q", "p"});
    CHECK(ArrowNames(line.get(), vkARC_MIDDLE) == std::vector<std::string>{"m"});
    // Copies with ids of their own.
    CHECK(line->FindArrowHead(vkARC_END, "p") != ((LineObject*)symbols->FindSymbol("PQR")->GetShape())->FindArrowHead(1, "p"));
    CHECK(GlobalColourDatabase->FindName(line->GetPen()->GetColour()) == std::string("RED"));
    CHECK(line->GetPen()->GetWidth() == 3);
    CHECK(line->GetPen()->GetStyle() == qzDOT);
    CHECK(GlobalColourDatabase->FindName(line->GetBrush()->GetColour()) == std::string("RED"));
    // Fonts and text colours belong to named regions of the line. The name is first turned into
    // the id that GetFont and GetTextColour take.
    int middle = line->GetRegionId("Middle");
    CHECK(line->GetFont(middle)->GetPointSize() == 16);
    CHECK(std::string(line->GetTextColour(middle)) == "RED");
    CHECK(line->GetFont(line->GetRegionId("Start"))->GetPointSize() == 8);

    // Applying another image: ends without a symbol lose their arrowheads; an unknown colour gives
    // the stock black pen and brush; the spline flag stays the caller's.
    flow->ApplyArcImage(flow->FindArcImage("Plain end"), line.get());
    CHECK(ArrowNames(line.get(), vkARC_END) == std::vector<std::string>{"p"});
    CHECK(ArrowNames(line.get(), vkARC_START).empty());
    CHECK(ArrowNames(line.get(), vkARC_MIDDLE).empty());
    // Compared by address: these must be the shared stock objects themselves, not just another
    // black pen and brush.
    CHECK(line->GetPen() == StockBlackPen);
    CHECK(line->GetBrush() == StockBlackBrush);
    std::unique_ptr<LineObject> straight(flow->CreateLineShape("Plain end", FALSE));
    CHECK(!straight->IsSpline());
    // A line made with FALSE starts without arrowheads, although applying this same image above
    // put p at the end. Later tests use this to begin with a bare line.
    CHECK(straight->GetArrows().Number() == 0);

    // The five line styles, and any other name solid.
    vkArcImage* image = flow->FindArcImage("Both");
    const struct {
        const char* name;
        int style;
    } styles[] = {{"Solid", qzSOLID},           {"Dot", qzDOT},           {"Short Dash", qzSHORT_DASH},
                  {"Long Dash", qzLONG_DASH},   {"Dot Dash", qzDOT_DASH}, {"Dashed", qzSOLID},
                  {nullptr, qzSOLID}};
    for (const auto& row : styles) {
        CAPTURE(Text(row.name));
        // All rows share one image and one line, so the changed image has to be applied again
        // before the pen is read.
        image->SetLineStyle(row.name);
        flow->ApplyArcImage(image, line.get());
        CHECK(line->GetPen()->GetStyle() == row.style);
    }

    // Width and a colour with a name are read back from a line.
    vkArcImage read(flow);
    // The image keeps its line colour as a name, so the test picks a pen colour that the colour
    // database can name.
    line->SetPen(GlobalPenList->FindOrCreatePen("NAVY", 4, qzSOLID));
    flow->ReadArcImageFromLine(&read, line.get());
    CHECK(read.GetLineWidth() == 4);
    CHECK(Text(read.GetLineColour()) == "NAVY");
}

TEST_CASE_FIXTURE(TypeSymbols, "junction images without a card, and refreshing them from their symbol")
{
    vkArcDefinition* flow = Arc("Flow");
    std::unique_ptr<CanvasObject> junction(flow->CreateJunctionImage(nullptr, nullptr));
    REQUIRE(junction != nullptr);
    REQUIRE(junction->IsKindOf(QZ_CLASSINFO(DrawnObject)));
    // The image record hangs on the shape as client data and ties it to its card and item. With no
    // card given both stay null, and the shape keeps the id 0.
    vkImageRecord* record = (vkImageRecord*)junction->GetClientData();
    REQUIRE(record != nullptr);
    CHECK(record->kind == vkIMAGE_JUNCTION);
    CHECK(record->mode == vkIMAGE_MODE_CARD);
    CHECK(record->item == nullptr);
    CHECK(record->card == nullptr);
    CHECK(junction->GetId() == 0);
    float width = 0, height = 0;
    junction->GetOwnSize(&width, &height);
    CHECK(width == doctest::Approx(16.0));
    CHECK(height == doctest::Approx(12.0));
    CHECK(IsJunctionImage(junction.get()));

    // The symbol's picture, copied anew at the junction's size.
    auto* drawn = (DrawnObject*)junction.get();
    // Emptying the picture first makes the refresh visible: the two operations counted afterwards
    // cannot be left over from creation.
    drawn->GetMetaFile().ClearOps();
    flow->RefreshJunctionImage(junction.get());
    CHECK(drawn->GetMetaFile().GetOps().Number() == 2);
    CHECK(drawn->GetMetaFile().GetWidth() == doctest::Approx(16.0));

    // A row holds the library name, the symbol name, whether there is a symbol librarian, and the
    // message expected. The rows go from a missing name through a missing librarian, library and
    // symbol to a symbol that is found but is of the wrong kind.
    const Unresolved cases[] = {
        {nullptr, "Spot", true, "Junction library name missing from arc type definition Flow"},
        {"Fixture", nullptr, true, "Junction symbol name missing from arc type definition Flow"},
        {"Fixture", "Spot", false, "No symbol librarian!"},
        {"Nowhere", "Spot", true, "Library Nowhere not found for junction, arc type definition Flow"},
        {"Fixture", "Nothing", true, "Symbol Nothing not found for junction, arc type definition Flow"},
        {"Fixture", "Group", true,
         "Symbol Group not the right kind of symbol (metafile) for junction type definition Flow"},
    };
    // Sets both names on the shared arc type, so each row overwrites the names of the row before.
    auto names = [&](const char* library, const char* symbol) {
        flow->SetJunctionLibrary(library);
        flow->SetJunctionSymbol(symbol);
    };
    for (const Unresolved& row : cases) {
        CAPTURE(row.message);
        drawn->GetMetaFile().ClearOps();
        CHECK(ErrorsOf(row, names, [&] { flow->RefreshJunctionImage(junction.get()); }) ==
              std::vector<std::string>{std::string("Morva Error: ") + row.message});
        // A refresh that fails draws nothing, so the picture emptied just before stays empty.
        CHECK(drawn->GetMetaFile().GetOps().Number() == 0);
        // Nor is a junction made, silently, but from a symbol of another kind.
        std::unique_ptr<CanvasObject> made;
        // The messages that ErrorsOf returns are dropped here, since only the shape made, or its
        // absence, counts.
        ErrorsOf(row, names, [&] { made.reset(flow->CreateJunctionImage(nullptr, nullptr)); });
        // Text comes first because one row has a null symbol, and a std::string cannot be built
        // from a null pointer.
        CHECK((made != nullptr) == (std::string(Text(row.symbol)) == "Group"));
    }
}

TEST_CASE_FIXTURE(TypeSymbols, "annotation properties are rebuilt from the end symbols, and arrowheads found by end")
{
    vkArcImage* image = Arc("Flow")->FindArcImage("Both");
    // The file made q at the start mandatory and gave logical names.
    CHECK(image->FindAnnotation(vkARC_START, "q")->IsMandatory() == 1);
    CHECK(Text(image->GetAnnotationLogicalName(vkARC_END, "r")) == "third");
    CHECK(Text(image->FindAnnotationByLogicalName(vkARC_ANY_END, "centre")->GetName()) == "m");

    // Rebuilding one end resets the properties of that end alone: q at the start loses its
    // mandatory mark and its logical name falls back to q, while q at the end keeps "second".
    image->RebuildAnnotations(vkARC_START);
    CHECK(image->FindAnnotation(vkARC_START, "q")->IsMandatory() == 0);
    CHECK(Text(image->GetAnnotationLogicalName(vkARC_START, "q")) == "q");
    CHECK(Text(image->GetAnnotationLogicalName(vkARC_END, "q")) == "second");
    image->RebuildAnnotations(vkARC_ANY_END);
    std::vector<std::string> rebuilt;
    // Each entry is flattened to position, name, slash and logical name, as in "0q/q". Start is 0,
    // end is 1 and middle is 2, so the expected list runs start, middle, end and not in numeric
    // order.
    for (qzNode* node = image->GetAnnotations().First(); node; node = node->Next()) {
        auto* properties = (vkArcImageAnnotation*)node->Data();
        rebuilt.push_back(std::to_string(properties->GetPosition()) + properties->GetName() + "/" +
                          properties->GetLogicalName());
    }
    CHECK(rebuilt == std::vector<std::string>{"0p/p", "0q/q", "0r/r", "2m/m", "1p/p", "1q/q", "1r/r"});
    // An end whose symbol is gone keeps none.
    image->SetMiddleSymbol("Nothing");
    image->RebuildAnnotations(vkARC_MIDDLE);
    CHECK(image->FindAnnotation(vkARC_MIDDLE, "m") == nullptr);
    // The two lookups use different sources: the one above reads the image's property list, this
    // one the arrowheads of the symbol itself. Both come up empty here.
    CHECK(image->FindAnnotationArrow(vkARC_MIDDLE, "m") == nullptr);

    // With any end: the end's symbol first, then the start's, then the middle's.
    auto* pqr = (LineObject*)symbols->FindSymbol("PQR")->GetShape();
    auto* onlyP = (LineObject*)symbols->FindSymbol("P")->GetShape();
    auto* mid = (LineObject*)symbols->FindSymbol("Mid")->GetShape();
    image->SetMiddleSymbol("Mid");
    image->SetEndSymbol("P");
    // p is on the new end symbol P and also on the start symbol PQR, and the end wins. q is not on
    // P, so the search goes on to PQR, and m is reached only at the middle symbol.
    CHECK(image->FindAnnotationArrow(vkARC_ANY_END, "p") == onlyP->FindArrowHead(1, "p"));
    CHECK(image->FindAnnotationArrow(vkARC_ANY_END, "q") == pqr->FindArrowHead(1, "q"));
    // m is found although the properties were not rebuilt after Mid was set again, because this
    // lookup goes to the symbols.
    CHECK(image->FindAnnotationArrow(vkARC_ANY_END, "m") == mid->FindArrowHead(1, "m"));
    CHECK(image->FindAnnotationArrow(vkARC_ANY_END, "x") == nullptr);
    CHECK(Arc("Flow")->HasAnnotationSymbol(nullptr, "m", "Both", vkARC_MIDDLE));
    CHECK(!Arc("Flow")->HasAnnotationSymbol(nullptr, "m", "Both", vkARC_END));
}

TEST_CASE_FIXTURE(TypeSymbols, "optional arc annotations are added in the symbol's order, asking for the end")
{
    vkArcDefinition* flow = Arc("Flow");
    std::unique_ptr<LineObject> line(flow->CreateLineShape("Both", FALSE));

    // p is on the start and the end symbols: the user chooses; Cancel adds nothing.
    cardstest::Choice seen;
    {
        // Scripts the reply to the choice box, where -1 is Cancel, and notes in seen what the box
        // showed. The braces end this reply before the next one is set up.
        auto answer = cardstest::Choose(-1, &seen);
        CHECK(flow->AddArcAnnotation(line.get(), "p", "Both", vkARC_ANY_END, FALSE, nullptr) == nullptr);
    }
    CHECK(seen.caption == "Choice");
    CHECK(seen.text == "At which end should p be placed?");
    CHECK(seen.entries == std::vector<std::string>{"Start", "End"});
    CHECK(line->GetArrows().Number() == 0);
    {
        // The reply is an index into the entries Start and End, so 1 picks End.
        auto answer = cardstest::Choose(1, &seen);
        ArrowHead* added = flow->AddArcAnnotation(line.get(), "p", "Both", vkARC_ANY_END, FALSE, nullptr);
        REQUIRE(added != nullptr);
        CHECK(added->GetPosition() == vkARC_END);
    }
    CHECK(ArrowNames(line.get(), vkARC_END) == std::vector<std::string>{"p"});

    // The line keeps the symbol's order whatever the order of adding; one already there is not
    // added twice; a name no symbol has adds nothing.
    Boxes none;
    // r goes on before q, and q then lands between p and r. A new arrowhead is placed by the
    // symbol's order, not appended.
    CHECK(flow->AddArcAnnotation(line.get(), "r", "Both", vkARC_END, FALSE, nullptr) != nullptr);
    CHECK(flow->AddArcAnnotation(line.get(), "q", "Both", vkARC_END, FALSE, nullptr) != nullptr);
    CHECK(ArrowNames(line.get(), vkARC_END) == std::vector<std::string>{"p", "q", "r"});
    // Null is the answer for a duplicate, for an unknown name and for Cancel alike, so a caller
    // cannot tell them apart by the result.
    CHECK(flow->AddArcAnnotation(line.get(), "q", "Both", vkARC_END, FALSE, nullptr) == nullptr);
    CHECK(flow->AddArcAnnotation(line.get(), "x", "Both", vkARC_ANY_END, FALSE, nullptr) == nullptr);
    CHECK(ArrowNames(line.get(), vkARC_END).size() == 3);

    // By logical name: "centre" is m, on the middle symbol only, so nobody is asked; q at the start
    // is mandatory, so any end means the end, where q is already.
    ArrowHead* centre = flow->AddArcAnnotation(line.get(), "centre", "Both", vkARC_ANY_END, TRUE, nullptr);
    // TRUE made the lookup go by logical name, yet the arrowhead added carries its own name, m.
    REQUIRE(centre != nullptr);
    CHECK(std::string(centre->GetName()) == "m");
    CHECK(centre->GetPosition() == vkARC_MIDDLE);
    CHECK(flow->AddArcAnnotation(line.get(), "q", "Both", vkARC_ANY_END, FALSE, nullptr) == nullptr);
    // The recorder has been in place since before r was added, so this covers all the additions
    // after the first p.
    CHECK(none.seen.empty());
}

TEST_CASE_FIXTURE(TypeSymbols, "arc annotations are deleted unless mandatory, asking for the end")
{
    vkArcDefinition* flow = Arc("Flow");
    // TRUE puts the arrowheads on at creation, so both ends have something to delete.
    std::unique_ptr<LineObject> line(flow->CreateLineShape("Both", TRUE));
    {
        Boxes none;
        // q at the start is mandatory; q at the end is not.
        CHECK(flow->DeleteArcAnnotation(line.get(), "q", "Both", vkARC_START, nullptr) == 0);
        CHECK(ArrowNames(line.get(), vkARC_START) == std::vector<std::string>{"r", "q", "p"});
        // The mandatory q at the start is no candidate, which leaves one end. That is why any end
        // is settled here without a question.
        CHECK(flow->DeleteArcAnnotation(line.get(), "q", "Both", vkARC_ANY_END, nullptr) == 1);
        CHECK(ArrowNames(line.get(), vkARC_END) == std::vector<std::string>{"p", "r"});
        CHECK(flow->DeleteArcAnnotation(line.get(), "x", "Both", vkARC_ANY_END, nullptr) == 0);
        CHECK(none.seen.empty());
    }
    cardstest::Choice seen;
    {
        auto answer = cardstest::Choose(-1, &seen);
        // 0 means that nothing was deleted, after Cancel just as for a mandatory annotation or an
        // unknown name.
        CHECK(flow->DeleteArcAnnotation(line.get(), "r", "Both", vkARC_ANY_END, nullptr) == 0);
    }
    CHECK(seen.caption == "Choice");
    CHECK(seen.text == "From which end should r be deleted?");
    CHECK(seen.entries == std::vector<std::string>{"Start", "End"});
    {
        auto answer = cardstest::Choose(0, &seen);
        CHECK(flow->DeleteArcAnnotation(line.get(), "r", "Both", vkARC_ANY_END, nullptr) == 1);
    }
    // Only the start has lost its r. The end still has its own, which the next call removes.
    CHECK(ArrowNames(line.get(), vkARC_START) == std::vector<std::string>{"q", "p"});
    CHECK(ArrowNames(line.get(), vkARC_END) == std::vector<std::string>{"p", "r"});
    // An unknown image name does not stop the deletion, in keeping with FindArcImage falling back
    // on the first image.
    CHECK(flow->DeleteArcAnnotation(line.get(), "r", "No such image", vkARC_END, nullptr) == 1);
    CHECK(flow->DeleteArcAnnotation(line.get(), "r", "Both", vkARC_END, nullptr) == 0);
}

TEST_CASE_FIXTURE(TypeSymbols, "an arc type without constraints asks before its editor closes")
{
    std::unique_ptr<vkArcDefinition> none(ArcWithRules({}, {}));
    const struct {
        int answer;
        bool confirmed;
    } cases[] = {{IDYES, true}, {IDNO, false}};
    for (const auto& row : cases) {
        // A new recorder for each row keeps the texts of one row out of the next. The answer must
        // be queued before the call that opens the box.
        Boxes boxes;
        boxes.answers.push_back(Press(row.answer));
        CHECK(bool(none->ConfirmConstraints(nullptr)) == row.confirmed);
        CHECK(boxes.Texts() ==
              std::vector<std::string>{"Warning: You added no constraints, so no arcs can be created.\nContinue?"});
    }
    Boxes boxes;
    CHECK(Arc("Flow")->ConfirmConstraints(nullptr));
    CHECK(boxes.seen.empty());
}

namespace {

// The types with the script engine, and a diagram card of the types' diagram type.
struct CardTypes : TypeSymbols, scripttest::Engine {
    // The card's type name is the name under which the handler table is added below, which is how
    // its events reach these handlers.
    FakeDiagramCard card{"Types", vkKIND_DIAGRAM_CARD};
    CardTypes()
    {
        CreateIndexObjectTable();
        RebuildEventHandlerRegistry();
        card.SetId(4712);
        // Order matters from here on: the table must exist before handlers are registered in it,
        // and the script globals before the function that uses them.
        AddEventHandlerTable("Types");
        EvaluateScriptCommand("(defglobal ?*heard* = none ?*answer* = 1)");
        // Takes any number of arguments as one multifield, keeps them in ?*heard* and returns
        // ?*answer*. Both events share it, so a test sees the arguments of the latest call and
        // sets the reply.
        EvaluateScriptCommand("(deffunction on-annotation ($?args) (bind ?*heard* ?args) ?*answer*)");
        FindEventHandlerTable("Types")->RegisterHandler("AddArcAnnotation", "on-annotation");
        FindEventHandlerTable("Types")->RegisterHandler("DeleteArcAnnotation", "on-annotation");
    }
    ~CardTypes()
    {
        // These hooks are global and the tests point them at lambdas of their own. Resetting them
        // here keeps them out of the next test, even when a REQUIRE ends this one early.
        ArcCardLinks = vkArcCardLinks();
        KindMakers.diagramItem = nullptr;
    }
    // create$ makes a multifield for implode$ even while ?*heard* is the single symbol none.
    // implode$ keeps strings in quotes, hence the quoted names in the expected texts.
    std::string Heard() { return scripttest::Text("(implode$ (create$ ?*heard*))"); }
    // Also puts ?*heard* back to none, so that reading "none" later shows that no handler has run
    // since.
    void Answer(int value)
    {
        EvaluateScriptCommand(qzString("(bind ?*answer* %d)", value));
        EvaluateScriptCommand("(bind ?*heard* none)");
    }
};

}  // namespace

TEST_CASE_FIXTURE(CardTypes, "annotations of a line on a card are offered to the diagram type's handlers")
{
    std::unique_ptr<LineObject> line(Arc("Flow")->CreateLineShape("Both", FALSE));
    line->SetId(77);
    // The card in the image record leads to the diagram type and its handlers, so it is set before
    // any annotation is added.
    GetImageRecord(line.get())->card = &card;

    ArrowHead* added = Arc("Flow")->AddArcAnnotation(line.get(), "m", "Both", vkARC_ANY_END, FALSE, nullptr);
    REQUIRE(added != nullptr);
    // The arguments are the card's id, the line's id, the arrowhead's id, the logical name and the
    // end. The reply is still the initial 1, so the arrowhead stays.
    CHECK(Heard() == "4712 77 " + std::to_string(added->GetId()) + " \"centre\" \"Middle\"");

    // The integer 0 takes the new arrowhead off again, or keeps the one to be deleted.
    Answer(0);
    CHECK(Arc("Flow")->AddArcAnnotation(line.get(), "r", "Both", vkARC_START, FALSE, nullptr) == nullptr);
    CHECK(Heard().find("\"third\" \"Start\"") != std::string::npos);
    CHECK(ArrowNames(line.get(), vkARC_START).empty());
    CHECK(Arc("Flow")->DeleteArcAnnotation(line.get(), "m", "Both", vkARC_MIDDLE, nullptr) == 0);
    // A deletion passes the three ids only, without the logical name and the end.
    CHECK(Heard() == "4712 77 " + std::to_string(added->GetId()));
    CHECK(ArrowNames(line.get(), vkARC_MIDDLE) == std::vector<std::string>{"m"});
    Answer(1);
    CHECK(Arc("Flow")->DeleteArcAnnotation(line.get(), "m", "Both", vkARC_MIDDLE, nullptr) == 1);
    CHECK(ArrowNames(line.get(), vkARC_MIDDLE).empty());

    // Scripts adding annotations themselves hear nothing.
    Answer(0);
    ArcCardLinks.annotationEventsSuppressed = [](vkCard*) { return 1; };
    // The handler would still answer 0, so r staying on the line shows that it was not asked.
    CHECK(Arc("Flow")->AddArcAnnotation(line.get(), "r", "Both", vkARC_START, FALSE, nullptr) != nullptr);
    CHECK(Heard() == "none");
}

TEST_CASE_FIXTURE(CardTypes, "a junction made on a card gets an id, a diagram item and an entry in the object table")
{
    // The junction's diagram item comes from this hook, which is given the type name. The item has
    // to store it, as the test reads "Diagram item" back.
    KindMakers.diagramItem = [](const char* typeName) -> qzObject* {
        auto* item = new vkItem;
        item->SetTypeName(typeName);
        return item;
    };
    // Being static, this can be set by the lambda below without a capture.
    static CanvasObject* shown = nullptr;
    ArcCardLinks.setItemImage = [](vkItem*, CanvasObject* shape) { shown = shape; };
    std::unique_ptr<CanvasObject> junction(Arc("Flow")->CreateJunctionImage(&card, nullptr));
    REQUIRE(junction != nullptr);
    CHECK(junction->GetId() != 0);
    vkImageRecord* record = (vkImageRecord*)junction->GetClientData();
    CHECK(record->kind == vkIMAGE_JUNCTION);
    CHECK(record->card == &card);
    REQUIRE(record->item != nullptr);
    CHECK(record->item->card == &card);
    CHECK(std::string(record->item->GetTypeName()) == "Diagram item");
    CHECK(card.GetItems()->Member(record->item) != nullptr);
    CHECK(shown == junction.get());
    int kind = 0;
    // The table is keyed by card id and shape id together. It reports a kind of its own, the node
    // image kind, where the image record says junction.
    CHECK(FindIndexObject(4712, (int32_t)junction->GetId(), &kind) == junction.get());
    CHECK(kind == vkKIND_NODE_IMAGE);
    // The table holds the shape's address, so the entry goes before the unique_ptr deletes the
    // junction. The record lets go of its item too, which is still in the card's list.
    RemoveIndexObject(4712, (int32_t)junction->GetId());
    record->item = nullptr;
}

// The Arc Type Editor on the fixture's types: the default image, symbols placed by clicks beside
// the sample line's centre, the connection constraints, junction mode, the captions, deleting
// images and what closing applies.
#include "arc_type_editor_fixture.h"

TEST_CASE_FIXTURE(Editor, "a type without images gets \"Default\"; without its end symbol no line shows and clicks do nothing")
{
    auto* bare = new vkArcDefinition(&definition);
    bare->SetTypeName("Bare");
    definition.arcDefinitions.Append(bare);
    vkArcTypeEditor* editor = Open(bare);
    CHECK(std::string(editor->GetTitle()) == "Arc Type Editor");
    CHECK(std::string(editor->nameField->GetValue()) == "Bare");
    // The type was appended with no images, so the one counted here was added while the editor
    // opened. REQUIRE ends the case before First() is read from an empty list.
    REQUIRE(bare->arcImages.Number() == 1);
    auto* image = (vkArcImage*)bare->arcImages.First()->Data();
    CHECK(Text(image->GetName()) == "Default");
    CHECK(Text(image->GetEndLibrary()) == "Standard");
    CHECK(Text(image->GetEndSymbol()) == "No arrowhead");
    CHECK(Rows(editor->imageList) == std::vector<std::string>{"Default"});
    CHECK(editor->sampleLine != nullptr);
    // Nothing here gave the type a junction symbol, so no junction image is expected, unlike
    // "Flow", whose junction is "Spot".
    CHECK(editor->junctionImage == nullptr);
    CHECK(editor->canvas->LineCaption() == "Arc image 'Default'");

    // The name is changed on the image directly, so ShowArcImage has to be called by hand to look
    // the symbol up again.
    image->SetEndSymbol("Nowhere");
    Boxes boxes;
    editor->ShowArcImage(image, FALSE);
    CHECK(boxes.Texts() == std::vector<std::string>{"Morva Error: Cannot find end symbol!"});
    CHECK(editor->sampleLine == nullptr);

    Choose("P");
    // A symbol is chosen, so only the absent line holds this click back: there is no centre to
    // measure it from. The start and middle stay null and the end keeps the name that was not
    // found.
    editor->canvas->OnLeftClick(0, 0, 0);
    CHECK(image->GetStartSymbol() == nullptr);
    CHECK(image->GetMiddleSymbol() == nullptr);
    CHECK(Text(image->GetEndSymbol()) == "Nowhere");
}

TEST_CASE_FIXTURE(Editor, "clicks beside the sample line's centre place the chosen symbol at the start, middle or end")
{
    vkArcDefinition* flow = Arc("Flow");
    // Each row holds a click's x offset from the line's centre and the end it must pick. The
    // middle band runs from -15 to 15 with both limits included: -15 still picks the middle,
    // -15.01 the start and 15.01 the end.
    const struct {
        float offset;
        int end;
    } rows[] = {
        {-10.0f, vkARC_MIDDLE}, {-20.0f, vkARC_START}, {15.0f, vkARC_MIDDLE}, {-15.0f, vkARC_MIDDLE},
        {-15.01f, vkARC_START}, {15.01f, vkARC_END},   {40.0f, vkARC_END},
    };
    for (const auto& row : rows) {
        CAPTURE(row.offset);
        vkArcTypeEditor* editor = Open(flow);
        auto* image = (vkArcImage*)flow->arcImages.First()->Data();
        REQUIRE(editor->SelectedArcImage() == image);
        REQUIRE(editor->sampleLine != nullptr);
        // The click shows the line anew, so this pointer is used only before it; afterwards the
        // code reads editor->sampleLine again.
        LineObject* before = editor->sampleLine;
        CHECK(GetImageRecord(before)->mode == vkIMAGE_MODE_TYPE_EDITOR);
        Choose("P");
        // The cross cursor marks a choice that can be placed. It turns back into the hand once a
        // click has spent the choice.
        CHECK(editor->canvas->GetCursor() == CrossCursor);
        float centre = editor->sampleLine->GetX();
        editor->canvas->OnLeftClick(centre + row.offset, editor->sampleLine->GetY(), 0);
        // Only the clicked end may change. For the offset 15.01 the end becomes "P", while the
        // start stays "PQR" and the middle "Mid".
        for (int end : {vkARC_START, vkARC_MIDDLE, vkARC_END}) {
            CAPTURE(end);
            const char* expected = end == row.end ? "P" : (end == vkARC_MIDDLE ? "Mid" : "PQR");
            CHECK(Text(image->GetEndSymbolName(end)) == expected);
            CHECK(Text(image->GetEndLibraryName(end)) == "Fixture");
        }
        // The annotations at the clicked end follow the new symbol: "P" brings exactly one, with
        // the arrowhead name "p".
        CHECK(AnnotationsAt(image, row.end) == std::vector<std::string>{"p"});
        // The line is shown anew with the new symbol, and the choice is spent.
        CHECK(editor->sampleLine != nullptr);
        CHECK(SymbolLibrarianInstance->GetSelectedSymbol() == nullptr);
        CHECK(editor->canvas->GetCursor() == HandCursor);
        editor->Close(FALSE);
        // Deferred deletions run here, between Close and the next Open, so no row starts with the
        // previous editor's objects still pending.
        library.app.DeletePendingObjects();
        // Back to the fixture's image for the next row.
        image->SetStartSymbol("PQR");
        image->SetMiddleSymbol("Mid");
        image->SetEndSymbol("PQR");
        // The annotations go with the symbols, as the check for "p" shows, so they are rebuilt
        // once all three names are back.
        image->RebuildAnnotations(vkARC_ANY_END);
    }
}

TEST_CASE_FIXTURE(Editor, "placing a symbol is refused while the type is in use, and a click on the line itself places too")
{
    vkArcDefinition* flow = Arc("Flow");
    vkArcTypeEditor* editor = Open(flow);
    auto* image = (vkArcImage*)flow->arcImages.First()->Data();
    Choose("P");
    // doctest runs the whole case again for each subcase, so both start with a newly opened editor
    // and "P" chosen.
    SUBCASE("in use")
    {
        InUse();
        Boxes boxes;
        // An x of 0 lies left of the middle band, so the start symbol is the one this click would
        // have replaced.
        editor->canvas->OnLeftClick(0, 0, 0);
        CHECK(boxes.Texts() ==
              std::vector<std::string>{"Morva Warning: Cannot change the arc type image since the definition is in use."});
        CHECK(Text(image->GetStartSymbol()) == "PQR");
    }
    SUBCASE("through the line's image record")
    {
        vkImageRecord* record = GetImageRecord(editor->sampleLine);
        // The handler is reached through the mode table, as for a click on the line. The line's
        // own x gives an offset of 0, so "P" goes to the middle; the y of 0 does not hinder it.
        ImageRecordModes[vkIMAGE_MODE_TYPE_EDITOR].onLeftClick(record, editor->sampleLine, editor->sampleLine->GetX(),
                                                               0, 0, 0);
        CHECK(Text(image->GetMiddleSymbol()) == "P");
    }
}

TEST_CASE_FIXTURE(Editor, "connection constraints: each pair once, either way round, and OK asks when there are none")
{
    vkArcDefinition* flow = Arc("Flow");
    vkArcTypeEditor* editor = Open(flow);
    CHECK(Rows(editor->constraintList) == std::vector<std::string>{"Plain -> *"});
    // A pair has a direction: "Plain -> Holder" and "Holder -> Plain" are two constraints, and
    // only a repeat in the same direction is refused. "*" is accepted on both sides.
    CHECK(editor->AddConstraintPair("Plain", "Holder"));
    CHECK_FALSE(editor->AddConstraintPair("Plain", "Holder"));
    CHECK(editor->AddConstraintPair("Holder", "Plain"));
    CHECK(editor->AddConstraintPair("*", "*"));
    CHECK(Rows(editor->constraintList) ==
          std::vector<std::string>{"Plain -> *", "Plain -> Holder", "Holder -> Plain", "* -> *"});

    // The dialog offers the node types and "*"; Cancel adds nothing, OK the first of each.
    {
        Boxes boxes;
        boxes.answers = {Press("Cancel"), Press("OK")};
        editor->AddConstraint();
        CHECK(editor->constraintList->Number() == 4);
        editor->AddConstraint();
        CHECK(Rows(editor->constraintList).back() == "Plain -> Plain");
        REQUIRE(boxes.seen.size() == 2);
        CHECK(boxes.seen[0].caption == "Add arc constraint");
    }

    // Row 1 is "Plain -> Holder". The type keeps its pairs as two parallel lists, where entry n of
    // one belongs to entry n of the other, so the deletion must take the matching entry out of
    // both or later pairs would be joined wrongly.
    editor->constraintList->SetSelection(1, TRUE);
    editor->DeleteSelectedConstraint();
    CHECK(Strings(flow->canConnectFrom) == std::vector<std::string>{"Plain", "Holder", "*", "Plain"});
    CHECK(Strings(flow->canConnectTo) == std::vector<std::string>{"*", "Plain", "*", "Plain"});
    CHECK(Rows(editor->constraintList) ==
          std::vector<std::string>{"Plain -> *", "Holder -> Plain", "* -> *", "Plain -> Plain"});

    // The rows below move up after each deletion, so selecting row 0 every time empties the list.
    while (editor->constraintList->Number() > 0) {
        editor->constraintList->SetSelection(0, TRUE);
        editor->DeleteSelectedConstraint();
    }
    CHECK(flow->canConnectFrom.Number() == 0);
    CHECK(flow->canConnectTo.Number() == 0);

    // "OK" with no constraints asks; No keeps the editor, Yes closes it.
    Boxes boxes;
    boxes.answers = {Press(IDNO), Press(IDYES)};
    HWND ok = FindWindowExA(editor->panel->GetHWND(), nullptr, "Button", "OK");
    REQUIRE(ok != nullptr);
    // SendMessage returns only after the handler has run, the question included, so the check that
    // follows sees the answer's effect. The low word of the parameter is the button's id, the high
    // word the notification.
    SendMessageA(editor->panel->GetHWND(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(ok), BN_CLICKED), (LPARAM)ok);
    CHECK(OpenArcTypeEditor() == editor);
    SendMessageA(editor->panel->GetHWND(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(ok), BN_CLICKED), (LPARAM)ok);
    // The editor is closed by now, so neither its pointer nor the button's handle is used from
    // here on.
    CHECK(OpenArcTypeEditor() == nullptr);
    CHECK(boxes.Texts() ==
          std::vector<std::string>(2, "Warning: You added no constraints, so no arcs can be created.\nContinue?"));
}

TEST_CASE_FIXTURE(Editor, "junction mode: a node symbol becomes the junction, beside the line with three equal gaps")
{
    vkArcDefinition* flow = Arc("Flow");
    vkArcTypeEditor* editor = Open(flow);
    REQUIRE(editor->junctionImage != nullptr);
    CHECK(GetImageRecord(editor->junctionImage)->mode == vkIMAGE_MODE_TYPE_EDITOR);
    JunctionMode(editor);
    auto* image = (vkArcImage*)flow->arcImages.First()->Data();

    // A line symbol in junction mode places nothing.
    Choose("P");
    CHECK(editor->canvas->GetCursor() == HandCursor);
    editor->canvas->OnLeftClick(0, 0, 0);
    CHECK(Text(image->GetStartSymbol()) == "PQR");
    CHECK(Text(flow->GetJunctionSymbol()) == "Spot");

    {
        Boxes boxes;
        // The junction editor is a dialog too, so it is left out by its caption and Texts() holds
        // the warning alone.
        boxes.ignore = [](const morvatest::SeenDialog& d) { return d.caption == "Junction Editor"; };
        Choose("Group");
        editor->canvas->OnLeftClick(0, 0, 0);
        CHECK(boxes.Texts() == std::vector<std::string>{"Warning: Sorry, cannot use composites for junction symbols."});
        CHECK(Text(flow->GetJunctionSymbol()) == "Spot");
    }

    // A click on the junction image itself does nothing.
    Choose("Box");
    CHECK(editor->canvas->GetCursor() == CrossCursor);
    CanvasObject* old = editor->junctionImage;
    // The handler is called with the junction image itself as the object clicked. The choice is
    // not spent by it, so the canvas click below places "Box" without choosing again.
    ArcTypeEditorLeftClick(old, old->GetX(), old->GetY(), 0, 0);
    CHECK(editor->junctionImage == old);
    CHECK(Text(flow->GetJunctionSymbol()) == "Spot");

    editor->canvas->OnLeftClick(0, 0, 0);
    CHECK(Text(flow->GetJunctionSymbol()) == "Box");
    CHECK(Text(flow->GetJunctionLibrary()) == "Fixture");
    REQUIRE(editor->junctionImage != nullptr);
    REQUIRE(editor->sampleLine != nullptr);

    int width = 0, height = 0;
    editor->canvas->GetClientSize(&width, &height);
    float jw = 0, jh = 0;
    editor->junctionImage->GetBoundingBoxMax(&jw, &jh);
    // GetX is the centre of an object, so half its width is taken to either side. On a canvas 400
    // wide, a line of 200 and a junction of 50 leave three gaps of 50: the line is centred at 150,
    // the junction at 325.
    float lineLeft = editor->sampleLine->GetX() - ArcSampleLineLength / 2;
    float lineRight = editor->sampleLine->GetX() + ArcSampleLineLength / 2;
    float junctionLeft = editor->junctionImage->GetX() - jw / 2;
    float junctionRight = editor->junctionImage->GetX() + jw / 2;
    // The tolerance is relative: for a gap of 50, an epsilon of 0.01 allows a difference of about
    // half a unit.
    CHECK(lineLeft == doctest::Approx(junctionLeft - lineRight).epsilon(0.01));
    CHECK(width - junctionRight == doctest::Approx(lineLeft).epsilon(0.01));
    // Dividing by 2.0 keeps the half of an odd height: 101 gives 50.5, not 50.
    CHECK(editor->sampleLine->GetY() == doctest::Approx(height / 2.0));
    CHECK(editor->junctionImage->GetY() == doctest::Approx(height / 2.0));
}

TEST_CASE_FIXTURE(Editor, "captions follow the image list, and deleting an image is refused while in use")
{
    vkArcDefinition* flow = Arc("Flow");
    vkArcTypeEditor* editor = Open(flow);
    CHECK(Rows(editor->imageList) == std::vector<std::string>{"Both", "Plain end"});
    CHECK(editor->canvas->LineCaption() == "Arc image 'Both'");
    editor->imageList->SetSelection(1, TRUE);
    CHECK(editor->canvas->LineCaption() == "Arc image 'Plain end'");
    // FALSE takes the selection away, and without a selected image the caption carries no name.
    editor->imageList->SetSelection(1, FALSE);
    CHECK(editor->canvas->LineCaption() == "Arc image");

    editor->imageList->SetSelection(1, TRUE);
    {
        InUse();
        Boxes boxes;
        editor->DeleteSelectedArcImage();
        CHECK(boxes.Texts() ==
              std::vector<std::string>{"Morva Warning: Cannot delete this image since the definition is in use."});
        CHECK(flow->arcImages.Number() == 2);
        // This ends the use of the type, so the same deletion, with the row still selected,
        // succeeds below.
        CardList.Clear();
    }
    editor->DeleteSelectedArcImage();
    CHECK(flow->arcImages.Number() == 1);
    CHECK(Rows(editor->imageList) == std::vector<std::string>{"Both"});
    CHECK(editor->sampleLine != nullptr);

    // The new image's properties open at once.
    Boxes boxes;
    // The first answer names the image and the second cancels its properties. Cancelling those
    // does not take the new image back.
    boxes.answers = {Type("Dashed"), Press("Cancel")};
    editor->NewArcImage();
    REQUIRE(boxes.seen.size() == 2);
    CHECK(boxes.seen[1].caption == "Arc image properties");
    REQUIRE(flow->arcImages.Number() == 2);
    auto* made = (vkArcImage*)flow->arcImages.Last()->Data();
    CHECK(Text(made->GetName()) == "Dashed");
    // An image made by hand ends in an arrowhead, unlike the "Default" one given to a type without
    // images.
    CHECK(Text(made->GetEndSymbol()) == "Normal arrowhead");
    CHECK(editor->SelectedArcImage() == made);
}

// The frame holds the panel and, below it, the canvas with the sample line and the junction; they
// are arranged again when the frame is made larger.
TEST_CASE_FIXTURE(Editor, "the editor opens with its canvas below the panel; the line and junction follow its size")
{
    vkArcTypeEditor* editor = Open(Arc("Flow"));
    REQUIRE(editor->sampleLine != nullptr);
    REQUIRE(editor->junctionImage != nullptr);
    CheckCanvasBelowPanel(editor, editor->panel, editor->canvas, ArcTypeCanvasHeight);
    int canvasWidth = 0, canvasHeight = 0, frameWidth = 0, frameHeight = 0;
    editor->canvas->GetClientSize(&canvasWidth, &canvasHeight);
    CHECK(editor->sampleLine->GetY() == doctest::Approx(canvasHeight / 2.0));

    editor->GetClientSize(&frameWidth, &frameHeight);
    // The canvas takes all of the added height, so it grows by the same 50 as the frame. Its size
    // is read again, since the old values no longer hold.
    editor->SetClientSize(frameWidth + 200, frameHeight + 50);
    editor->canvas->GetClientSize(&canvasWidth, &canvasHeight);
    CHECK(canvasHeight == ArcTypeCanvasHeight + 50);
    CHECK(editor->sampleLine->GetY() == doctest::Approx(canvasHeight / 2.0));
    CHECK(editor->junctionImage->GetY() == doctest::Approx(canvasHeight / 2.0));
    float jw = 0, jh = 0;
    editor->junctionImage->GetBoundingBoxMax(&jw, &jh);
    // The gap right of the junction must again equal the gap left of the line. Had both kept their
    // old places, the added width would all lie on the right.
    CHECK(canvasWidth - (editor->junctionImage->GetX() + jw / 2) ==
          doctest::Approx(editor->sampleLine->GetX() - ArcSampleLineLength / 2).epsilon(0.01));
}

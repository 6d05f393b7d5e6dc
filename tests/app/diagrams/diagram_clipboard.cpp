// Cut, copy and paste of diagram elements through the program's buffer: what goes in, what a paste
// makes on another card of the type (fresh ids, items, objects, connections each time), where
// Paste is offered, and the picture of the selection that this process and another read from the
// system clipboard (its bitmap drawn only when read).
#include "diagrams_fixture.h"

#include "app/diagrams/Containment.h"
#include "app/diagrams/DiagramClipboard.h"
#include "app/diagrams/ImageEvents.h"
#include "foundation/qzSysUtils.h"
#include "graphics/qzBitmap.h"
#include "graphics/qzCanvasDC.h"
#include "graphics/qzClipboard.h"
#include "graphics/qzPen.h"
#include "shapes/CompositeObject.h"
#include "shapes/LineObject.h"
#include "support/bitmap_dump.h"
#include "support/test_paths.h"
#include "windows/qzMenu.h"

#include <algorithm>
#include <cstring>
#include <set>

using namespace diagtest;

namespace {

// Names the environment variable that carries a scratch folder to the second process. An ordinary
// run leaves it unset, so the "diagram clipboard reader" case returns at once without touching the
// clipboard or writing files.
const char* const readerVar = "MORVA_DIAGRAM_CLIPBOARD_READER";

// The card whose frame acts as the program's top window. A test that copies or cuts on another
// card points this at that card first, and it must never be left on a deleted card, because
// OwnerWindow dereferences it.
vkDiagramCard* clipboardOwner = nullptr;
// Looks the card up on each call, so reassigning clipboardOwner is enough to change windows
// without installing the hook again. Gives null when there is no card or the card has no frame.
HWND OwnerWindow() { return clipboardOwner && clipboardOwner->GetFrame() ? clipboardOwner->GetFrame()->GetHWND() : nullptr; }

struct Clip : Diagrams {
    vkDiagramCard* source = nullptr;
    vkDiagramCard* target = nullptr;

    // Both cards are of the same type, so what is copied on one may be pasted on the other. The
    // owner and the hook are set before qzInitClipboard, so a window can already be found when the
    // clipboard starts.
    Clip() : Diagrams("diagrams-clipboard")
    {
        source = NewCard();
        target = NewCard();
        clipboardOwner = source;
        qzTopWindowHook = OwnerWindow;
        qzInitClipboard();
    }
    // A derived destructor's body runs before the base's, so the buffer is emptied while the
    // definitions held by Diagrams still exist.
    ~Clip()
    {
        // The buffer's copies are of this test's types, which go with the fixture.
        DiagramClipboard.Clear();
        // The hook and the owner are globals that outlive the fixture. Left set, they would lead
        // the next test to a card that is gone.
        qzTopWindowHook = nullptr;
        clipboardOwner = nullptr;
    }
    CanvasObject* Node(vkDiagramCard* card, const char* type, float x, float y)
    {
        CanvasObject* shape = card->CreateNodeImage(type);
        REQUIRE(shape != nullptr);
        shape->Move(x, y, FALSE);
        return shape;
    }
    LineObject* Join(CanvasObject* from, CanvasObject* to)
    {
        LineObject* line = CreateArcImage(RecordOf(from), from, to, 0, 0, "Link", nullptr);
        REQUIRE(line != nullptr);
        return line;
    }
    // Goes from the drawing to the diagram object it stands for. The record is used unchecked, so
    // the shape must have one.
    static vkDiagramObject* ObjectOf(CanvasObject* shape) { return RecordOf(shape)->object; }
    // Copies the pointers out of the list, in list order; the objects still belong to whoever held
    // them.
    static std::vector<vkDiagramObject*> Objects(qzList& list)
    {
        std::vector<vkDiagramObject*> out;
        for (qzNode* node = list.First(); node; node = node->Next())
            out.push_back((vkDiagramObject*)node->Data());
        return out;
    }
    // The names keep list order and duplicates, so comparing the result with a literal vector
    // checks order and count together.
    static std::vector<std::string> Types(qzList& list)
    {
        std::vector<std::string> out;
        for (vkDiagramObject* object : Objects(list))
            out.push_back(object->GetTypeName());
        return out;
    }
    // The count includes whatever the card held beforehand, so tests take it before a paste and
    // compare the difference.
    int Items(vkDiagramCard* card) { return card->GetItems()->Number(); }
};

}  // namespace

TEST_CASE_FIXTURE(Clip, "two nodes and their arc pasted twice make two independent sets with fresh ids, items and objects")
{
    CanvasObject* a = Node(source, "Process", 60, 60);
    CanvasObject* b = Node(source, "Process", 200, 60);
    // Only the first node is named. As the arc runs from it, the name later shows that a pasted
    // arc kept its direction.
    ObjectOf(a)->ReplaceValue("name", "alpha");
    LineObject* line = Join(a, b);
    for (CanvasObject* shape : {a, b, (CanvasObject*)line})
        shape->Select(TRUE);
    source->Copy(DiagramClipboard);

    CHECK(DiagramClipboard.HasContentsOfType("Flow"));
    CHECK_FALSE(DiagramClipboard.HasContentsOfType("Other"));
    // Two nodes and one arc make three shapes in the buffer; the line counts as a shape of its
    // own.
    CHECK(Types(DiagramClipboard.GetNodeObjects()) == std::vector<std::string>{"Process", "Process"});
    CHECK(DiagramClipboard.GetArcObjects().Number() == 1);
    CHECK(DiagramClipboard.GetShapes().Number() == 3);
    // The buffer's copies belong to no card, so they don't depend on the source card.
    for (vkDiagramObject* copy : Objects(DiagramClipboard.GetNodeObjects()))
        CHECK(copy->GetCard() == nullptr);

    int items = Items(target);
    // Starts with the six ids in use on the source: three images and three objects. The loop below
    // adds six more for each pasted arc, so a repeat within a paste, between the two pastes or
    // with the source makes an insert fail.
    std::set<long> ids{a->GetId(), b->GetId(), line->GetId(), ObjectOf(a)->GetId(), ObjectOf(b)->GetId(),
                       ObjectOf(line)->GetId()};
    // Cleared first, so that the check after the pastes shows that they set it.
    target->SetModified(0);
    target->Paste(DiagramClipboard);
    target->Paste(DiagramClipboard);
    CHECK(target->modified);
    // Each paste adds three items, one for each node and one for the line; two pastes make six.
    CHECK(Items(target) == items + 6);
    CHECK(Types(target->GetNodeObjects()) == std::vector<std::string>{"Process", "Process", "Process", "Process"});
    std::vector<vkDiagramObject*> arcs = Objects(target->GetArcObjects());
    REQUIRE(arcs.size() == 2);
    std::set<vkDiagramObject*> joined;
    // Follows each pasted arc through its connection and its line to both ends. The line's end
    // images, the connection's objects and the node's own arc list must all agree, and must lie on
    // the target card rather than point back to the source or the buffer.
    for (vkDiagramObject* object : arcs) {
        auto* arc = (vkArcObject*)object;
        REQUIRE(arc->connections.Number() == 1);
        auto* connection = (vkArcConnection*)arc->connections.First()->Data();
        REQUIRE(arc->GetImages().Number() == 1);
        auto* pasted = (LineObject*)arc->GetImages().First()->Data();
        CHECK(connection->line == pasted);
        CHECK(ObjectOf(pasted->GetFrom()) == connection->from);
        CHECK(ObjectOf(pasted->GetTo()) == connection->to);
        CHECK(target->GetNodeObjects().Member(connection->from));
        CHECK(connection->from->arcs.Member(arc));
        CHECK(std::string(connection->from->ValueOf("name")) == "alpha");
        CHECK(RecordOf(pasted)->item != nullptr);
        CHECK(RecordOf(pasted->GetFrom())->item != nullptr);
        CHECK(RecordOf(pasted->GetFrom())->card == target);
        joined.insert(connection->from);
        joined.insert(connection->to);
        // insert().second is false when the id is already in the set, so each new id is checked
        // against all those gathered so far.
        for (long id : {pasted->GetId(), pasted->GetFrom()->GetId(), pasted->GetTo()->GetId(), arc->GetId(),
                        connection->from->GetId(), connection->to->GetId()})
            CHECK(ids.insert(id).second);
    }
    // Two arcs with two ends each give four different nodes. Had the second paste been tied to the
    // first one's nodes, there would be only two.
    CHECK(joined.size() == 4);
    // The source and the buffer are as they were.
    CHECK(source->GetNodeObjects().Number() == 2);
    CHECK(DiagramClipboard.GetNodeObjects().Number() == 2);
}

TEST_CASE_FIXTURE(Clip, "an arc without both ends and a junction without a selected arc in and out are left out")
{
    CanvasObject* a = Node(source, "Process", 60, 60);
    CanvasObject* b = Node(source, "Process", 260, 60);
    CanvasObject* c = Node(source, "Process", 260, 160);
    LineObject* ab = Join(a, b);
    (void)c;
    // b is left unselected, so the line has only one end in the selection. The arc is dropped and
    // a's shape alone is copied.
    a->Select(TRUE);
    ab->Select(TRUE);
    source->Copy(DiagramClipboard);
    CHECK(DiagramClipboard.GetArcObjects().Number() == 0);
    CHECK(DiagramClipboard.GetShapes().Number() == 1);

    // A junction between a and c: its stem from a, its output to c.
    CanvasObject* junction = vkSymbolLibrary::CreateShape("rectangle");
    junction->SetSize(10, 10);
    // The junction is put together by hand: its record is attached as client data and given the
    // card, and the shape gets an id, before it joins the card.
    auto* record = new vkImageRecord(vkIMAGE_JUNCTION, junction, nullptr);
    junction->SetClientData(record);
    record->card = source;
    junction->SetId(qzNewId());
    source->AddShape(junction);
    junction->Move(160, 110, FALSE);
    junction->Show(TRUE);
    // Makes a "Link" arc object and its line image, then ties the line between two shapes. One of
    // them may be the junction, which is why Join isn't used here.
    auto lineVia = [&](CanvasObject* from, CanvasObject* to) {
        auto* arc = new vkArcObject(flow, "Link", source);
        arc->SetId(qzNewId());
        LineObject* made = arc->CreateImage(source, nullptr, nullptr);
        REQUIRE(made != nullptr);
        from->AddLine(made, to);
        return made;
    };
    LineObject* stem = lineVia(a, junction);
    LineObject* output = lineVia(junction, c);
    source->DeselectAll();
    // The stem is missing from this selection. The junction has no arc coming in and is dropped;
    // the output then lacks an end and is dropped too, which leaves two shapes.
    for (CanvasObject* shape : {a, c, junction, (CanvasObject*)output})
        shape->Select(TRUE);
    source->Copy(DiagramClipboard);
    CHECK(DiagramClipboard.GetShapes().Number() == 2);  // a and c only
    // Added to the selection still standing from above, the stem completes the path: a, c, the
    // junction and two lines make five shapes, two of them arcs.
    stem->Select(TRUE);
    source->Copy(DiagramClipboard);
    CHECK(DiagramClipboard.GetShapes().Number() == 5);
    CHECK(DiagramClipboard.GetArcObjects().Number() == 2);

    // A pasted junction is an image of the target card with an item of its own.
    int items = Items(target);
    target->Paste(DiagramClipboard);
    CanvasObject* pasted = nullptr;
    // The paste doesn't hand back what it made, so the junction is found by its record's kind.
    // Shapes without a record are skipped.
    for (qzNode* node = target->GetShapes()->First(); node; node = node->Next())
        if (RecordOf((CanvasObject*)node->Data()) && RecordOf((CanvasObject*)node->Data())->kind == vkIMAGE_JUNCTION)
            pasted = (CanvasObject*)node->Data();
    REQUIRE(pasted != nullptr);
    CHECK(RecordOf(pasted)->card == target);
    REQUIRE(RecordOf(pasted)->item != nullptr);
    CHECK(RecordOf(pasted)->item->card == target);
    // Both the stem and the output must be attached to the pasted junction, not just be present on
    // the card.
    CHECK(pasted->GetLines().Number() == 2);
    // Five items, one for each pasted image: two nodes, the junction and two lines.
    CHECK(Items(target) == items + 5);
}

TEST_CASE_FIXTURE(Clip, "a container comes with its regions, new region objects, and a node inside it once")
{
    CanvasObject* holder = Node(source, "Holder", 150, 150);
    auto* composite = (CompositeObject*)holder;
    // Without a division there would be no region to put the node in, and the line after this one
    // would read through a null node.
    REQUIRE(composite->GetDivisions().Number() > 0);
    auto* division = (CanvasObject*)composite->GetDivisions().First()->Data();
    CanvasObject* inside = Node(source, "Process", 150, 150);
    REQUIRE(AddImageToContainer(division, inside, FALSE, FALSE) == 1);
    // The rest of the test means nothing unless the node really is a child of the region.
    REQUIRE(inside->GetParent() == division);
    int regions = composite->GetDivisions().Number();

    // The inner node is now reachable twice, as a selected image and as a descendant of the
    // selected container. It must still be copied once.
    holder->Select(TRUE);
    inside->Select(TRUE);
    source->Copy(DiagramClipboard);
    std::vector<std::string> types = Types(DiagramClipboard.GetNodeObjects());
    CHECK(std::count(types.begin(), types.end(), "Process") == 1);
    CHECK(std::count(types.begin(), types.end(), "Holder") == 1);
    // The regions were not selected themselves; they come along with their container, one object
    // for each division.
    CHECK(std::count(types.begin(), types.end(), "Container region") == regions);

    target->Paste(DiagramClipboard);
    types = Types(target->GetNodeObjects());
    CHECK(std::count(types.begin(), types.end(), "Process") == 1);
    CHECK(std::count(types.begin(), types.end(), "Container region") == regions);
    // The first division's object stands for the source's regions in the comparisons below. Since
    // the count above equals a number greater than zero, the loop is sure to meet at least one
    // pasted region.
    vkNodeObject* sourceRegion = (vkNodeObject*)RecordOf(division)->object;
    for (vkDiagramObject* object : Objects(target->GetNodeObjects())) {
        if (std::string(object->GetTypeName()) != "Container region")
            continue;
        REQUIRE(object->GetImages().Number() == 1);
        auto* pastedDivision = (CanvasObject*)object->GetImages().First()->Data();
        CHECK(RecordOf(pastedDivision)->object == object);
        CHECK(object != sourceRegion);
        CHECK(object->GetId() != sourceRegion->GetId());
        CHECK(pastedDivision->GetParent() != nullptr);
    }
}

TEST_CASE_FIXTURE(Clip, "a highlighted image pastes without highlight or links; a cut image with an expansion stays but is copied")
{
    // Set on the definition before the link is made; the link to another card below is what then
    // makes the first image highlighted.
    flow->FindNodeDefinition("Process")->highlightIfLinked = 1;
    CanvasObject* a = Node(source, "Process", 60, 60);
    CanvasObject* plain = Node(source, "Process", 160, 60);
    // An unhighlighted image of the same type gives the pen width the pasted image must return to.
    int width = plain->GetPen()->GetWidth();
    vkDiagramCard* other = NewCard(false);
    (new vkLink)->Connect(RecordOf(a)->item, other->GetSpecialItem(), "Link");
    REQUIRE(a->IsHighlighted());
    a->Select(TRUE);
    source->Copy(DiagramClipboard);
    target->Paste(DiagramClipboard);
    REQUIRE(target->GetNodeObjects().Number() == 1);
    auto* pasted = (CanvasObject*)((vkDiagramObject*)target->GetNodeObjects().First()->Data())->GetImages().First()->Data();
    CHECK_FALSE(pasted->IsHighlighted());
    CHECK(pasted->GetPen()->GetWidth() == width);
    qzList* links = RecordOf(pasted)->item->GetLinks();
    // A null list and an empty one both mean that the item has no links.
    CHECK((links == nullptr || links->Number() == 0));
    CHECK(a->IsHighlighted());

    // An image with an expansion is refused by the deletion; the others go.
    (new vkLink)->Connect(RecordOf(a)->item, other->GetSpecialItem(), "Expansion");
    source->DeselectAll();
    a->Select(TRUE);
    plain->Select(TRUE);
    // Cleared so that the last check shows the cut marked the card, even though one of the two
    // images was refused.
    source->SetModified(0);
    source->Cut(DiagramClipboard);
    CHECK(boxes.Texts() == std::vector<std::string>{"Warning: Delete expansion card before deleting this image."});
    CHECK(source->GetShapes()->Member(a));
    CHECK(source->GetNodeObjects().Number() == 1);
    // Copying doesn't depend on the deletion: the buffer holds both nodes, while the card loses
    // one and keeps the one with the expansion.
    CHECK(DiagramClipboard.GetNodeObjects().Number() == 2);
    CHECK(source->modified);
}

TEST_CASE_FIXTURE(Clip, "Paste is offered on the type's other open cards only, and only with something copied")
{
    auto* other = new vkDiagramDefinition;
    Write("other.def", "diagram_definition(type = \"Other\").\n");
    REQUIRE(ReadInto(*other, "other.def") == 1);
    // The type must be in the global list before CreateNewCard is asked for it by name.
    GlobalDefinitionList.Append(other);
    vkDiagramCard* foreign = (vkDiagramCard*)CreateNewCard("Other");
    REQUIRE(foreign != nullptr);
    foreign->Display(nullptr, FALSE, 20, 20, 300, 200, nullptr);
    // Here so that the copies below happen while the type also has a card that isn't open. It gets
    // no menu and is not checked.
    vkDiagramCard* closed = NewCard(false);
    (void)closed;
    std::vector<vkDiagramCard*> shown{source, target, foreign};
    // Each shown card gets its own Paste item, under the same id 233, before the first copy,
    // because the copies are what switch it on and off.
    for (vkDiagramCard* card : shown) {
        auto* edit = new qzMenu;
        edit->Append(233, "&Paste");
        card->GetFrame()->GetMenuBar()->Append(edit, "&Edit");
    }
    // Reads the state from the Windows menu itself, not from the library's item, so it sees what
    // the user would. Either the grayed or the disabled bit counts as off.
    auto enabled = [](vkDiagramCard* card) {
        qzMenu* menu = nullptr;
        qzMenuItem* item = card->GetFrame()->GetMenuBar()->FindItemForId(233, &menu);
        REQUIRE(item != nullptr);
        return (GetMenuState(menu->GetHMENU(), 233, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED)) == 0;
    };
    CanvasObject* a = Node(source, "Process", 60, 60);
    a->Select(TRUE);
    source->Copy(DiagramClipboard);
    CHECK(enabled(source));
    CHECK(enabled(target));
    CHECK_FALSE(enabled(foreign));

    // Nothing selected: the buffer empties and Paste goes off; a paste then does nothing.
    a->Select(FALSE);
    // A copy with nothing selected is not ignored: it replaces the earlier contents with nothing.
    source->Copy(DiagramClipboard);
    CHECK_FALSE(DiagramClipboard.HasContents());
    CHECK_FALSE(enabled(target));
    target->Paste(DiagramClipboard);
    CHECK(target->GetNodeObjects().Number() == 0);

    // A buffer of another type pastes nothing here.
    a->Select(TRUE);
    source->Copy(DiagramClipboard);
    foreign->Paste(DiagramClipboard);
    CHECK(foreign->GetNodeObjects().Number() == 0);
    foreign->Quit(2);
}

TEST_CASE_FIXTURE(Clip, "every copy records the drawing's print size; a bitmap too large is refused and the copy still made")
{
    CanvasObject* a = Node(source, "Process", 60, 60);
    CanvasObject* b = Node(source, "Process", 200, 120);
    a->Select(TRUE);
    source->Copy(DiagramClipboard);
    float w = 0, h = 0;
    a->GetBoundingBoxMax(&w, &h);
    CHECK(source->printWidth == doctest::Approx(w).epsilon(0.1));
    b->Select(TRUE);
    source->Copy(DiagramClipboard);
    // The size runs from the first image's left edge to the second's right edge. With images of
    // equal size this is 140, the distance between their x positions, plus one width; in height it
    // is 60 plus one height. The tolerance is relative, 5 percent here.
    CHECK(source->printWidth == doctest::Approx(EdgesOf(b).right - EdgesOf(a).left).epsilon(0.05));
    CHECK(source->printHeight == doctest::Approx(EdgesOf(b).bottom - EdgesOf(a).top).epsilon(0.05));
    // No box so far means that both earlier bitmaps were made without complaint.
    CHECK(boxes.seen.empty());

    // A picture about 30000 by 30000 pixels would take some 3.6 GB at 32 bits a pixel.
    b->Move(30000, 30000, FALSE);
    // The answer is queued before the copy, because the box comes up while the copy is still
    // running.
    boxes.answers.push_back(deftests::Press("OK"));  // the library's own box
    source->Copy(DiagramClipboard);
    REQUIRE(boxes.seen.size() == 1);
    CHECK(boxes.seen[0].caption == "Clipboard copy problem");
    CHECK(boxes.seen[0].text.rfind("Sorry, could not allocate clipboard bitmap (", 0) == 0);
    CHECK(DiagramClipboard.GetNodeObjects().Number() == 2);
    boxes.answers.push_back(deftests::Press("OK"));
    CHECK(source->CopyBitmapToClipboard() == 0);
    source->DeselectAll();
    // Zero is returned for an empty selection as well as for a bitmap that can't be made. No
    // answer is queued for this call.
    CHECK(source->CopyBitmapToClipboard() == 0);
}

TEST_CASE_FIXTURE(Clip, "the selection's picture leaves the other images as they were: a hidden one stays hidden")
{
    CanvasObject* a = Node(source, "Process", 60, 60);
    CanvasObject* hidden = Node(source, "Process", 200, 120);
    hidden->Show(FALSE);
    a->Select(TRUE);
    source->Copy(DiagramClipboard);
    CHECK(!hidden->IsShown());
    CHECK(a->IsShown());
    // A shape draws to the device context it holds. After the copy both images must hold the
    // canvas's again, or later drawing would go elsewhere.
    qzDC* canvasDC = source->GetDiagramCanvas()->GetDC();
    CHECK(a->GetDC() == canvasDC);
    CHECK(hidden->GetDC() == canvasDC);
    CHECK(DiagramClipboard.GetNodeObjects().Number() == 1);
}

// The second process: started by the cases below, it reads the picture off the system clipboard
// and writes down the bitmap's and the metafile's sizes, and the bitmap's pixels.
TEST_CASE("diagram clipboard reader")
{
    char folder[MAX_PATH];
    if (!qzGetEnv(readerVar, folder, sizeof folder))
        return;
    // If the clipboard can't be opened or either format is missing, "none" is written. The
    // parent's sscanf then matches none of its four numbers and its check fails.
    std::string sizes = "none", pixels;
    if (OpenClipboard(nullptr)) {
        // The clipboard owns this handle, so it is not deleted here, and its pixels are read
        // before CloseClipboard.
        HBITMAP bitmap = (HBITMAP)GetClipboardData(CF_BITMAP);
        BITMAP info = {};
        // This format is a global memory block holding a METAFILEPICT. It has to be locked to be
        // read, and is unlocked before the clipboard is closed.
        HANDLE block = GetClipboardData(CF_METAFILEPICT);
        METAFILEPICT* picture = block ? (METAFILEPICT*)GlobalLock(block) : nullptr;
        if (bitmap && GetObjectA(bitmap, sizeof info, &info) && picture) {
            sizes = std::to_string(info.bmWidth) + "x" + std::to_string(info.bmHeight) + " " +
                    std::to_string(picture->xExt) + "x" + std::to_string(picture->yExt);
            std::vector<unsigned> rgb = morvatest::ReadBitmap(bitmap).rgb;
            pixels.assign((const char*)rgb.data(), rgb.size() * sizeof(unsigned));
        }
        if (picture)
            GlobalUnlock(block);
        CloseClipboard();
    }
    morvatest::WriteFile(std::string(folder) + "\\sizes", sizes);
    morvatest::WriteFile(std::string(folder) + "\\pixels", pixels);
}

namespace {

struct ReadBack {
    int bitmapWidth = 0, bitmapHeight = 0, metafileWidth = 0, metafileHeight = 0;
    std::vector<unsigned> rgb;
};

// What another process reads off the clipboard.
ReadBack ReadInAnotherProcess()
{
    ReadBack read;
    std::string folder = morvatest::ScratchDir("diagram_clipboard_reader");
    // Runs this test program again for the one reader case, handing it the folder in the variable;
    // the results come back as two files.
    CHECK(morvatest::RunOwnTestCase("diagram clipboard reader", readerVar, folder) == 0);
    std::string sizes = morvatest::ReadFile(folder + "\\sizes");
    // The pattern must match what the reader writes: bitmap width and height, a space, then
    // metafile width and height.
    CHECK(sscanf(sizes.c_str(), "%dx%d %dx%d", &read.bitmapWidth, &read.bitmapHeight, &read.metafileWidth,
                 &read.metafileHeight) == 4);
    std::string pixels = morvatest::ReadFile(folder + "\\pixels");
    read.rgb.resize(pixels.size() / sizeof(unsigned));
    memcpy(read.rgb.data(), pixels.data(), read.rgb.size() * sizeof(unsigned));
    return read;
}

// The clipboard's bitmap as this process reads it.
morvatest::Pixels ReadHere()
{
    morvatest::Pixels pixels;
    REQUIRE(qzOpenClipboard());
    // The bitmap is used after the clipboard is closed and deleted below, so it is this function's
    // to free. When there is none, the pixels stay as constructed.
    qzBitmap* bitmap = (qzBitmap*)qzGetClipboardData(qzCF_BITMAP);
    qzCloseClipboard();
    if (bitmap)
        pixels = morvatest::ReadBitmap(bitmap->GetHBITMAP());
    delete bitmap;
    return pixels;
}

// Gathers the shape and all its descendants, each parent before its children.
void AddTree(CanvasObject* shape, std::vector<CanvasObject*>& out)
{
    out.push_back(shape);
    for (qzNode* node = shape->GetChildren().First(); node; node = node->Next())
        AddTree((CanvasObject*)node->Data(), out);
}

// The selected images drawn straight onto a cleared bitmap of the size given: the picture a reader
// must get.
std::vector<unsigned> DrawnStraight(vkDiagramCard* card, int width, int height)
{
    // Three lists: the whole selection, the top-level images to call Draw on, and those images
    // with all their descendants, which must be pointed at the bitmap. A selected container with
    // one region gives one entry in picture and at least two in drawn. Children are left out of
    // picture because their parent draws them, and labels are left out as well.
    std::vector<CanvasObject*> selected, picture, drawn;
    card->GetSelectedShapes(selected);
    for (CanvasObject* shape : selected)
        if (!shape->GetParent() && !shape->IsKindOf(QZ_CLASSINFO(LabelObject))) {
            picture.push_back(shape);
            AddTree(shape, drawn);
        }
    qzBitmap bitmap(width, height, qzDisplayDepth());
    REQUIRE(bitmap.Ok());
    {
        qzMemoryDC memory;
        memory.SelectObject(&bitmap);
        memory.Clear();
        for (CanvasObject* shape : drawn) {
            // Each descendant holds its own device context, so setting the parent's alone would
            // not redirect them. Handles are turned off because the shapes are selected and would
            // otherwise show them in the picture.
            shape->SetDC(&memory);
            shape->SetDrawHandles(FALSE);
        }
        for (CanvasObject* shape : picture)
            shape->Draw();
        // Must happen before memory goes out of scope, or the shapes would keep pointers to a
        // destroyed device context.
        for (CanvasObject* shape : drawn) {
            shape->SetDC(card->GetDiagramCanvas()->GetDC());
            shape->SetDrawHandles(TRUE);
        }
        // Windows requires that a bitmap isn't selected into a device context while its bits are
        // fetched, so it is released before ReadBitmap.
        memory.SelectObject(nullptr);
    }
    return morvatest::ReadBitmap(bitmap.GetHBITMAP()).rgb;
}

}  // namespace

TEST_CASE_FIXTURE(Clip, "another process and this one read a bitmap of the selection, drawn when first read")
{
    CanvasObject* a = Node(source, "Process", 60, 60);
    CanvasObject* b = Node(source, "Process", 200, 120);
    ObjectOf(a)->ReplaceValue("name", "alpha");
    ObjectOf(b)->ReplaceValue("notes", "beta");
    LineObject* line = Join(a, b);
    CanvasObject* holder = Node(source, "Holder", 120, 230);
    for (CanvasObject* shape : {a, b, holder, (CanvasObject*)line})
        shape->Select(TRUE);
    // The node and the container between them reach furthest right and down; the first node and
    // the line lie within that.
    int right = (int)std::max(EdgesOf(b).right, EdgesOf(holder).right);
    int bottom = (int)std::max(EdgesOf(b).bottom, EdgesOf(holder).bottom);

    // Drawn for a read in another process, then for one in this process.
    source->Copy(DiagramClipboard);
    // One format has been promised but not yet drawn. The other process's read forces the drawing,
    // and the count falls to zero.
    CHECK(qzClipboardFormatsLater() == 1);
    ReadBack read = ReadInAnotherProcess();
    CHECK(qzClipboardFormatsLater() == 0);
    // The bitmap runs from the drawing's origin, not from the selection's left edge, to the
    // furthest edge plus a margin of 10. The spare 2 allow for rounding: an edge at 230.6 becomes
    // 230 here, and widths from 240 to 242 pass.
    CHECK(read.bitmapWidth >= right + 10);
    CHECK(read.bitmapWidth <= right + 12);
    CHECK(read.bitmapHeight >= bottom + 10);
    CHECK(read.bitmapHeight <= bottom + 12);
    CHECK(read.metafileWidth == read.bitmapWidth);
    CHECK(read.metafileHeight == read.bitmapHeight);
    std::vector<unsigned> straight = DrawnStraight(source, read.bitmapWidth, read.bitmapHeight);
    // At least one pixel must not be white; otherwise two blank pictures would compare equal
    // below.
    CHECK(std::count(straight.begin(), straight.end(), 0xFFFFFFu) < (long)straight.size());
    CHECK(read.rgb == straight);
    CHECK(ReadHere().rgb == straight);

    // A new copy makes the offer pending again. This time this process reads first, and the other
    // one must then get the same pixels.
    source->Copy(DiagramClipboard);
    CHECK(ReadHere().rgb == straight);
    CHECK(qzClipboardFormatsLater() == 0);
    CHECK(ReadInAnotherProcess().rgb == straight);
}

TEST_CASE_FIXTURE(Clip, "another card's copy replaces an offered bitmap unmade; a cut's is drawn when its card closes")
{
    CanvasObject* a = Node(source, "Process", 60, 60);
    CanvasObject* b = Node(source, "Process", 200, 120);
    ObjectOf(a)->ReplaceValue("name", "gamma");
    Join(a, b)->Select(TRUE);
    a->Select(TRUE);
    b->Select(TRUE);
    source->Copy(DiagramClipboard);
    morvatest::Pixels picture = ReadHere();
    REQUIRE(picture.width > 0);
    CHECK(picture.rgb == DrawnStraight(source, picture.width, picture.height));

    // Offered again and left unread, so that the target's copy has a pending bitmap to replace.
    source->Copy(DiagramClipboard);
    CanvasObject* other = Node(target, "Process", 30, 30);
    other->Select(TRUE);
    clipboardOwner = target;
    target->Copy(DiagramClipboard);
    // Still one, not two: the target's offer took the place of the source's.
    CHECK(qzClipboardFormatsLater() == 1);
    morvatest::Pixels replaced = ReadHere();
    CHECK(replaced.width > 0);
    // A single node at 30, 30 reaches less far right than the source's node at 200, so a narrower
    // bitmap shows that the picture is the target's.
    CHECK(replaced.width < picture.width);
    CHECK(qzClipboardFormatsLater() == 0);

    clipboardOwner = source;
    source->Cut(DiagramClipboard);
    CHECK(source->GetNodeObjects().Number() == 0);
    // The cut images are off the card, yet their picture is still only promised.
    CHECK(qzClipboardFormatsLater() == 1);
    REQUIRE(source->Quit(2));
    // Carries out the card's deferred deletion now. The promised bitmap must be drawn by the end
    // of it, since the card won't be there for a later read.
    qzTheApp->DeletePendingObjects();
    CHECK(qzClipboardFormatsLater() == 0);
    // The source card is gone, so the owner is moved to a card that still exists before anything
    // asks for the window again.
    clipboardOwner = target;
    ReadBack read = ReadInAnotherProcess();
    // The cut images can no longer be drawn straight for comparison, so the picture read earlier
    // from the same selection serves as the reference.
    CHECK(read.bitmapWidth == picture.width);
    CHECK(read.bitmapHeight == picture.height);
    CHECK(read.rgb == picture.rgb);
    CHECK(ReadHere().rgb == picture.rgb);
}

// Node types at work on real symbols: styling images and their bodies, mouse sensitivity, taking
// a type's look from a symbol, refreshing old images from edited symbols, and drop sites.
#include "type_symbols.h"

#include "graphics/qzColour.h"
#include "graphics/qzFont.h"
#include "shapes/BitmapObject.h"
#include "shapes/DividedObject.h"
#include "shapes/DivisionObject.h"

#include <memory>

using namespace deftests;

namespace {

// A shape without a pen and a pen whose colour has no name in the database both give "(none)", so
// a check against a real colour name fails for either.
std::string PenColour(CanvasObject* shape)
{
    qzPen* pen = shape->GetPen();
    const char* name = pen ? GlobalColourDatabase->FindName(pen->GetColour()) : nullptr;
    return name ? name : "(none)";
}

// Works as PenColour does, on the brush: no brush and a nameless fill colour both read as
// "(none)".
std::string BrushColour(CanvasObject* shape)
{
    qzBrush* brush = shape->GetBrush();
    const char* name = brush ? GlobalColourDatabase->FindName(brush->GetColour()) : nullptr;
    return name ? name : "(none)";
}

// Returned as a pair so that both measures are compared in one check; the comparison is exact,
// which suits the whole numbers used here.
std::pair<float, float> SizeOf(CanvasObject* shape)
{
    float width = 0, height = 0;
    shape->GetOwnSize(&width, &height);
    return {width, height};
}

// The cast is unchecked, so the shape must be a DrawnObject; the callers pass shapes made by
// DrawnOf.
int OpCount(CanvasObject* shape) { return ((DrawnObject*)shape)->GetMetaFile().GetOps().Number(); }

}  // namespace

// The stages build on each other: the modified flag has to stay 0 through the first two so that
// the third can show what sets it.
TEST_CASE_FIXTURE(TypeSymbols, "a node type styles a plain image, and the body of a container image")
{
    std::unique_ptr<CanvasObject> plain(CopyOf("Box"));
    Node("Plain")->ApplyToImage(plain.get());
    CHECK(PenColour(plain.get()) == "RED");
    CHECK(plain->GetPen()->GetWidth() == 2);
    CHECK(plain->GetPen()->GetStyle() == qzDOT);
    CHECK(BrushColour(plain.get()) == "BLUE");
    CHECK(plain->GetBrush()->GetStyle() == qzBDIAGONAL_HATCH);
    CHECK(plain->GetAttachmentMode() == 1);
    CHECK(plain->GetSpaceAttachments() == 0);
    CHECK(SizeOf(plain.get()) == std::make_pair(80.0f, 30.0f));
    // Regions are found by name first, because fonts, text colours and format modes are asked for
    // by region id. The two regions expect different sizes, 14 and 10, so a style put on the wrong
    // region shows.
    int name = plain->GetRegionId("Name"), notes = plain->GetRegionId("Notes");
    CHECK(plain->GetFont(name)->GetPointSize() == 14);
    CHECK(plain->GetFont(notes)->GetPointSize() == 10);
    CHECK(std::string(plain->GetTextColour(name)) == "GREEN");
    CHECK(plain->GetFormatMode(notes) == 2);
    // Still 0, because the symbol has the regions that the type names.
    CHECK(definition.modified == 0);

    // The container: pen, brush and regions on its body; the size on the whole image.
    std::unique_ptr<CanvasObject> holder(CopyOf("Holder"));
    CanvasObject* body = GetNodeBodyShape(holder.get());
    // If the body were the container itself, the checks below could not tell a styled body from a
    // styled whole.
    REQUIRE(body != holder.get());
    CHECK(!body->IsKindOf(QZ_CLASSINFO(DivisionObject)));
    // Taken before the type is applied, so that comparing pointers afterwards shows the container
    // kept its very own pen, not just an equal one.
    qzPen* ownPen = holder->GetPen();
    Node("Holder")->ApplyToImage(holder.get());
    CHECK(PenColour(body) == "GREEN");
    CHECK(BrushColour(body) == "CYAN");
    CHECK(holder->GetPen() == ownPen);
    CHECK(std::string(body->GetTextColour(body->GetRegionId("Title"))) == "RED");
    CHECK(SizeOf(holder.get()) == std::make_pair(120.0f, 90.0f));
    CHECK(definition.modified == 0);

    // A region the symbol lacks marks the diagram type modified; colours that cannot be made
    // give the stock pen and brush.
    auto* missing = new vkRegionDefinition;
    missing->SetName("Comment");
    Node("Plain")->AddRegion(missing);
    Node("Plain")->SetOutlineColour("NO SUCH COLOUR");
    Node("Plain")->SetColour("NOR THIS");
    // The image already styled above is styled again, so the stock pen and brush must replace the
    // red and blue ones it has.
    Node("Plain")->ApplyToImage(plain.get());
    CHECK(definition.modified == 1);
    CHECK(plain->GetPen() == StockBlackPen);
    CHECK(plain->GetBrush() == StockWhiteBrush);

    // Writing drops the region the symbol lacks.
    std::string path = dir + "\\written.def";
    REQUIRE(WriteDefinitionFile(&definition, path.c_str()));
    std::string written = morvatest::ReadFile(path);
    // Finding "Notes" proves that regions are written at all; without it the missing "Comment"
    // would prove nothing.
    CHECK(written.find("\"Notes\"") != std::string::npos);
    CHECK(written.find("\"Comment\"") == std::string::npos);
}

TEST_CASE_FIXTURE(TypeSymbols, "node images take left clicks at the top only; divided children take right clicks")
{
    // Builds two levels: the top holds a divided shape and a composite, and the composite holds a
    // rectangle. The one call on the top has to reach the rectangle too.
    auto* top = (CompositeObject*)MakeShape("composite");
    auto* divided = (DividedObject*)MakeShape("divided");
    auto* plain = (CompositeObject*)MakeShape("composite");
    CanvasObject* inner = MakeShape("rectangle");
    plain->AddChild(inner);
    top->AddChild(divided);
    top->AddChild(plain);
    SetNodeImageSensitivity(top);
    const struct {
        CanvasObject* shape;
        int filter;
    } expected[] = {{top, OP_ALL}, {divided, OP_CLICK_RIGHT | OP_DRAG_RIGHT}, {plain, OP_DRAG_RIGHT},
                    {inner, OP_DRAG_RIGHT}};
    // Masking with OP_ALL leaves other bits of the filter out of the comparison.
    for (const auto& row : expected)
        CHECK((row.shape->GetSensitivityFilter() & OP_ALL) == row.filter);
    // The children go with the top, so they are not deleted one by one.
    delete top;
}

TEST_CASE_FIXTURE(TypeSymbols, "a symbol's drawing is copied into an image: the top and the children both have")
{
    // The operation counts 3, 1, 2 and 4 all differ, so a count found in the image tells which
    // part of the symbol it came from.
    DrawnObject* symbol = DrawnOf(3);
    DrawnObject* image = DrawnOf(0);
    for (int ops : {1, 2, 4}) {
        DrawnObject* child = DrawnOf(ops);
        symbol->GetChildren().Append(child);
        // Appending to the list of children does not set the link back to the parent, so both are
        // done by hand.
        child->SetParent(symbol);
    }
    for (int i = 0; i < 2; i++) {
        DrawnObject* child = DrawnOf(0);
        image->GetChildren().Append(child);
        child->SetParent(image);
    }
    // Set before the copy, since the drawing is scaled to the size the image has at that moment.
    image->SetSize(20.0f, 40.0f);
    vkNodeDefinition::CopySymbolDrawing(symbol, image);
    CHECK(OpCount(image) == 3);
    // Scaled to the image's own size.
    CHECK(image->GetMetaFile().GetWidth() == doctest::Approx(20.0));
    CHECK(image->GetMetaFile().GetHeight() == doctest::Approx(40.0));
    CHECK(SizeOf(image) == std::make_pair(20.0f, 40.0f));
    CHECK(OpCount(Nth<CanvasObject>(image->GetChildren(), 0)) == 1);
    CHECK(OpCount(Nth<CanvasObject>(image->GetChildren(), 1)) == 2);
    // The symbol has three children and the image two: the third, with 4 operations, has no
    // counterpart and no child is added for it.
    CHECK(image->GetChildren().Number() == 2);
    DeleteTree(symbol);
    DeleteTree(image);
}

TEST_CASE_FIXTURE(TypeSymbols, "refreshing an image from a symbol that cannot be resolved says why and copies nothing")
{
    vkSymbolLibrary* drawings = new vkSymbolLibrary("Drawings");
    drawings->AddSymbol("Picture", DrawnOf(2));
    SymbolLibrarianInstance->AddLibrary(drawings);
    vkNodeDefinition type(&definition);
    type.SetTypeName("Sketch");
    type.SetLibraryName("Drawings");
    type.SetSymbolName("Picture");
    DrawnObject* image = DrawnOf(0);
    // The case that resolves comes first: 2 operations arrive, which shows that the library and
    // type are set up properly before the rows below spoil one thing at a time.
    type.RefreshImageFromSymbol(image);
    CHECK(OpCount(image) == 2);

    // The first two rows leave out a name and the next two give an unknown one. The last row has
    // two good names and differs in its third field, so its message cannot come from the names.
    const Unresolved cases[] = {
        {nullptr, "Picture", true, "Library name missing from node type definition Sketch"},
        {"Drawings", nullptr, true, "Symbol name missing from node type definition Sketch"},
        {"Nowhere", "Picture", true, "Library Nowhere not found for node type definition Sketch"},
        {"Drawings", "Nothing", true, "Symbol Nothing not found for node type definition Sketch"},
        {"Drawings", "Picture", false, "No symbol librarian!"},
    };
    for (const Unresolved& row : cases) {
        CAPTURE(row.message);
        // A new empty image for each row, so that a count of 0 afterwards means nothing was
        // copied.
        DrawnObject* fresh = DrawnOf(0);
        auto names = [&](const char* library, const char* symbol) {
            type.SetLibraryName(library);
            type.SetSymbolName(symbol);
        };
        // Comparing whole lists also requires that exactly one message appears.
        CHECK(ErrorsOf(row, names, [&] { type.RefreshImageFromSymbol(fresh); }) ==
              std::vector<std::string>{std::string("Morva Error: ") + row.message});
        CHECK(OpCount(fresh) == 0);
        delete fresh;
    }
    // The built-in container region is left alone.
    Boxes boxes;
    // The recorder is made before the call, so a message box from it would appear in the list.
    ContainerRegionDefinition->RefreshImageFromSymbol(image);
    CHECK(boxes.seen.empty());
    delete image;
}

TEST_CASE_FIXTURE(TypeSymbols, "a node type takes its look from a symbol: regions in order, colours that have names")
{
    std::unique_ptr<CanvasObject> holder(CopyOf("Holder"));
    NameRegions(holder.get(), {"Caption"});
    holder->SetPen(GlobalPenList->FindOrCreatePen("RED", 3, qzSHORT_DASH));
    // A colour absent from the database can only be given by its value. The hatch style is still
    // read, which shows that fill colour and fill style are taken separately.
    qzColour unnamed(1, 2, 3);
    holder->SetBrush(GlobalBrushList->FindOrCreateBrush(&unnamed, qzCROSS_HATCH));
    holder->SetAttachmentMode(TRUE);
    holder->SetSpaceAttachments(FALSE);
    CanvasObject* body = GetNodeBodyShape(holder.get());
    body->SetTextColour("MAGENTA", body->GetRegionId("Title"));

    vkNodeDefinition* type = Node("Plain");
    type->ReadFromImage(holder.get());
    std::vector<std::string> names;
    // The list keeps its order and holds untyped pointers, hence the walk from the first node and
    // the cast.
    for (qzNode* node = type->regions.First(); node; node = node->Next())
        names.push_back(Text(((vkRegionDefinition*)node->Data())->GetName()));
    // The division's own region comes after the body's.
    REQUIRE(names.size() >= 2);
    CHECK(names[0] == "Caption");
    CHECK(names[1] == "Title");
    CHECK(Text(type->FindRegion("Title")->GetTextColour()) == "MAGENTA");
    CHECK(Text(type->FindRegion("Title")->GetFormatString()) == "");
    CHECK(type->outlineWidth == 3);
    CHECK(type->outlineStyle == qzSHORT_DASH);
    CHECK(Text(type->GetOutlineColour()) == "RED");
    // The colour database has no name for the fill: the old one stays.
    CHECK(Text(type->GetColour()) == "BLUE");
    CHECK(type->fillStyle == qzCROSS_HATCH);
    CHECK(type->useAttachments == 1);
    CHECK(type->spaceAttachments == 0);
    // The default size comes from the whole container, not from its body.
    auto size = SizeOf(holder.get());
    CHECK(type->defaultWidth == doctest::Approx(size.first));
    CHECK(type->defaultHeight == doctest::Approx(size.second));
}

TEST_CASE_FIXTURE(TypeSymbols, "drop sites style annotation images and take their settings from shapes")
{
    vkDropSite site;
    site.SetLibraryName("Fixture");
    site.SetSymbolName("Box");
    site.SetColour("YELLOW");
    site.SetWidth(24.0);
    site.SetHeight(12.0);
    site.SetAttachmentMode(1);
    site.SetSpaceAttachments(0);
    std::unique_ptr<CanvasObject> image(site.CreateAnnotationImage());
    REQUIRE(image != nullptr);
    // A copy is needed because the caller owns and deletes the image; the symbol must keep its own
    // shape.
    CHECK(image.get() != symbols->FindSymbol("Box")->GetShape());
    CHECK(image->GetCanvas() == nullptr);
    CHECK(BrushColour(image.get()) == "YELLOW");
    CHECK(image->GetBrush()->GetStyle() == qzSOLID);
    CHECK(SizeOf(image.get()) == std::make_pair(24.0f, 12.0f));
    CHECK(image->GetAttachmentMode() == 1);
    CHECK(image->GetSpaceAttachments() == 0);

    // A colour that cannot be made: the stock white brush.
    site.SetColour("NO SUCH COLOUR");
    // Applied to the existing image, which changes in place; no new one is made.
    site.ApplyToShape(image.get());
    CHECK(image->GetBrush() == StockWhiteBrush);

    // Read back from a shape; a colour without a name leaves the site's.
    vkDropSite read;
    // Colour and size now differ from those the first site gave, so the values read below must
    // come from the shape.
    image->SetBrush(GlobalBrushList->FindOrCreateBrush("ORANGE", qzSOLID));
    image->SetSize(30.0f, 18.0f);
    read.ReadFromShape(image.get());
    CHECK(Text(read.GetColour()) == "ORANGE");
    CHECK(read.GetWidth() == doctest::Approx(30.0));
    CHECK(read.GetHeight() == doctest::Approx(18.0));
    CHECK(read.GetAttachmentMode() == 1);
    CHECK(read.GetSpaceAttachments() == 0);
    qzColour unnamed(7, 8, 9);
    image->SetBrush(GlobalBrushList->FindOrCreateBrush(&unnamed, qzSOLID));
    // Read into the same site again, so the "ORANGE" that remains is the one from the read before.
    read.ReadFromShape(image.get());
    CHECK(Text(read.GetColour()) == "ORANGE");

    // No image without a symbol to copy.
    const struct {
        const char* library;
        const char* symbol;
    } unresolved[] = {{nullptr, "Box"}, {"Fixture", nullptr}, {"Nowhere", "Box"}, {"Fixture", "Nothing"}};
    // Each row spoils one of the two names: the first two leave it out, the last two give one that
    // does not exist. A new site per row keeps earlier names from lingering.
    for (const auto& row : unresolved) {
        vkDropSite lost;
        lost.SetLibraryName(row.library);
        lost.SetSymbolName(row.symbol);
        CHECK(lost.CreateAnnotationImage() == nullptr);
    }
}

/*
 * Carries the look of a node type between three forms: the fields of a definition, the shapes
 * drawn on a canvas, and the attributes of a Prolog clause. ApplyToImage and ReadFromImage move
 * pen, brush, regions and size between fields and shapes, while WriteAttributes and ReadAttributes
 * do the same for clauses. Drop sites belong to a node definition and have matching pairs of their
 * own. Symbols come from a library by library and symbol name, and their drawing can be copied
 * again into images already made. One built-in definition, for container regions, lives in a
 * global outside any diagram definition.
 */
#include "app/definitions/NodeDefinition.h"

#include "app/cards/AppMessages.h"
#include "app/definitions/DefinitionClauses.h"
#include "app/definitions/DiagramDefinition.h"
#include "app/definitions/ImageRecord.h"
#include "app/definitions/SymbolLibrarian.h"
#include "app/definitions/SymbolLibrary.h"
#include "app/definitions/SymbolLookup.h"
#include "foundation/qzProlog.h"
#include "foundation/qzString.h"
#include "foundation/qzUtilities.h"
#include "graphics/qzBrush.h"
#include "graphics/qzColour.h"
#include "graphics/qzGDIObject.h"
#include "graphics/qzPen.h"
#include "graphics/qzStockObjects.h"
#include "shapes/BitmapObject.h"
#include "shapes/CanvasObject.h"
#include "shapes/DividedObject.h"
#include "shapes/DrawnObject.h"
#include "shapes/ShapeLibrary.h"

#include <cstring>
#include <ostream>

QZ_IMPLEMENT_DYNAMIC_CLASS(vkNodeDefinition, vkObjectDefinition)

const char* const ContainerRegionName = "Container region";
// Owned by the make and delete functions at the end of the file and null outside their span, so it
// must be tested or compared, not assumed.
vkNodeDefinition* ContainerRegionDefinition = nullptr;
vkNodeTypeEditorLinks NodeTypeEditorLinks;

namespace {

// The colour database's name of a pen's or brush's colour, or null when it has none.
const char* ColourName(qzColour& colour)
{
    return GlobalColourDatabase ? GlobalColourDatabase->FindName(colour) : nullptr;
}

void ShapeSize(CanvasObject* shape, double* width, double* height)
{
    // Shapes report their size as floats while the definitions keep doubles, so the values pass
    // through locals of the right type.
    float w = 0, h = 0;
    shape->GetOwnSize(&w, &h);
    *width = w;
    *height = h;
}

}  // namespace

// ---- Style names ----

const char* const BrushStyleNames[] = {"Solid",       "Transparent",      "Forward diagonal hatch",
                                       "Backward diagonal hatch", "Cross hatch", "Horizontal hatch",
                                       "Vertical hatch", nullptr};

namespace {

// Runs parallel to BrushStyleNames, so both must keep the same order and length. Index 2, for
// example, pairs "Forward diagonal hatch" with qzFDIAGONAL_HATCH. Only the name table has a
// closing null, and that null ends the loops over both.
const int brushStyles[] = {qzSOLID,         qzTRANSPARENT,      qzFDIAGONAL_HATCH, qzBDIAGONAL_HATCH,
                           qzCROSS_HATCH,   qzHORIZONTAL_HATCH, qzVERTICAL_HATCH};

}  // namespace

const char* BrushStyleName(int style)
{
    // A style that is not in the table falls through to "Solid", so turning it into a name and
    // back with BrushStyleCode gives qzSOLID, not the style it started as.
    for (int i = 0; BrushStyleNames[i]; i++)
        if (brushStyles[i] == style)
            return BrushStyleNames[i];
    return "Solid";
}

int BrushStyleCode(const char* name)
{
    // The name test in the loop condition lets a null name skip the search and come out as solid.
    // Names must match exactly, including case.
    for (int i = 0; name && BrushStyleNames[i]; i++)
        if (strcmp(BrushStyleNames[i], name) == 0)
            return brushStyles[i];
    return qzSOLID;
}

// ---- Images ----

void SetNodeImageSensitivity(CanvasObject* shape)
{
    // The filter depends on whether a shape has a parent, not on where the recursion began. A top
    // shape takes all events, a divided part takes right clicks and right drags, and other parts
    // take right drags only. Calling this on a part therefore does not give it the filter of a top
    // shape.
    if (!shape->GetParent())
        shape->SetSensitivityFilter(OP_ALL);
    else if (shape->IsKindOf(QZ_CLASSINFO(DividedObject)))
        shape->SetSensitivityFilter(OP_CLICK_RIGHT | OP_DRAG_RIGHT);
    else
        shape->SetSensitivityFilter(OP_DRAG_RIGHT);
    for (qzNode* node = shape->GetChildren().First(); node; node = node->Next())
        SetNodeImageSensitivity((CanvasObject*)node->Data());
}

void CopyDrawnPicture(DrawnObject* source, DrawnObject* target)
{
    DrawnMetaFile& picture = target->GetMetaFile();
    float width = 0, height = 0;
    // The size is the target's, not the source's. With a source of 100 by 50 and a target of 200
    // by 100, the copied picture ends up 200 by 100.
    target->GetOwnSize(&width, &height);
    picture.ClearOps();
    source->GetMetaFile().CopyInto(picture);
    picture.SetSize(width, height);
    // The target may stand rotated on the canvas, so the fresh copy is turned by the same angle to
    // fit it.
    picture.Rotate(0, 0, target->GetRotation());
}

// ---- vkDropSite ----

vkDropSite::vkDropSite()
    : name(nullptr), annotationName(nullptr), symbolName(nullptr), libraryName(nullptr), width(50.0), height(50.0),
      colour(qzCopyString("WHITE")), attachmentMode(0), spaceAttachments(1)
{
}

vkDropSite::~vkDropSite()
{
    // The site owns its five strings as arrays. The constraints need no such treatment, because
    // their list holds integer ids in the place of object pointers.
    delete[] name;
    delete[] annotationName;
    delete[] symbolName;
    delete[] libraryName;
    delete[] colour;
}

// Each setter passes the address of its field so the pointer itself can be replaced. Whatever is
// stored there must suit the delete[] in the destructor.
void vkDropSite::SetName(const char* text) { ReplaceDefinitionString(&name, text); }
void vkDropSite::SetAnnotationName(const char* text) { ReplaceDefinitionString(&annotationName, text); }
void vkDropSite::SetSymbolName(const char* text) { ReplaceDefinitionString(&symbolName, text); }
void vkDropSite::SetLibraryName(const char* text) { ReplaceDefinitionString(&libraryName, text); }
void vkDropSite::SetColour(const char* text) { ReplaceDefinitionString(&colour, text); }

void vkDropSite::ApplyToShape(CanvasObject* shape) const
{
    shape->SetAttachmentMode(attachmentMode);
    shape->SetSpaceAttachments(spaceAttachments);
    // A missing colour, or one for which no brush can be had, falls back to the stock white brush,
    // so the shape is given a brush in either case.
    qzBrush* brush = colour ? GlobalBrushList->FindOrCreateBrush(colour, qzSOLID) : nullptr;
    shape->SetBrush(brush ? brush : StockWhiteBrush);
    shape->SetSize((float)width, (float)height, TRUE);
}

void vkDropSite::ReadFromShape(CanvasObject* shape)
{
    attachmentMode = shape->GetAttachmentMode();
    spaceAttachments = shape->GetSpaceAttachments();
    // The definition stores colours by name. A shape without a brush, or with a colour the
    // database cannot name, leaves the site's former colour in place.
    if (qzBrush* brush = shape->GetBrush())
        if (const char* name = ColourName(brush->GetColour()))
            SetColour(name);
    ShapeSize(shape, &width, &height);
}

CanvasObject* vkDropSite::CreateAnnotationImage() const
{
    CanvasObject* symbol = FindSymbolShape(libraryName, symbolName);
    if (!symbol)
        return nullptr;
    // The symbol found belongs to the library, so the site's colour and size go onto a copy and
    // the library's shape stays as it was. The caller receives that copy, or null when the symbol
    // is not found.
    CanvasObject* image = symbol->CreateNewCopy(nullptr);
    ApplyToShape(image);
    image->Show(TRUE);
    return image;
}

namespace {

// A "drop_site%d" list: name, annotation name, symbol name, library name, colour, width, height,
// attachment mode, space attachments, constraint ids.
PrologTerm* DropSiteTerm(vkDropSite* site)
{
    // The reader picks the elements by position, so their order here must match the indexes 0 to 9
    // in DropSiteFromTerm. A new field can only go at the end without shifting the older ones.
    PrologTerm* list = new PrologTerm(PrologList, nullptr);
    list->Append(StringTerm(site->name));
    list->Append(StringTerm(site->annotationName));
    list->Append(StringTerm(site->symbolName));
    list->Append(StringTerm(site->libraryName));
    list->Append(StringTerm(site->colour ? site->colour : "WHITE"));
    list->Append(new PrologTerm(site->width));
    list->Append(new PrologTerm(site->height));
    list->Append(new PrologTerm(site->attachmentMode));
    list->Append(new PrologTerm(site->spaceAttachments));
    // The ids form a nested list at index 9. Each is a number kept in a pointer field, so the
    // pointer value itself is written and nothing is read through it.
    PrologTerm* ids = new PrologTerm(PrologList, nullptr);
    for (qzNode* node = site->constraints.First(); node; node = node->Next())
        ids->Append(new PrologTerm((long)(intptr_t)node->Data()));
    list->Append(ids);
    return list;
}

// The elements present set the fields; an empty string stays an empty string.
vkDropSite* DropSiteFromTerm(const PrologTerm* value)
{
    vkDropSite* site = new vkDropSite;
    // A value that is not a list still yields a site with the constructor's defaults, so the
    // caller always has a site to add.
    if (!value || value->Type() != PrologList)
        return site;
    // Each text is tested before it is set, so a missing element leaves the constructor's value
    // alone. For the colour at index 4 that value is WHITE.
    if (TermText(value->Nth(0)))
        site->SetName(TermText(value->Nth(0)));
    if (TermText(value->Nth(1)))
        site->SetAnnotationName(TermText(value->Nth(1)));
    if (TermText(value->Nth(2)))
        site->SetSymbolName(TermText(value->Nth(2)));
    if (TermText(value->Nth(3)))
        site->SetLibraryName(TermText(value->Nth(3)));
    if (TermText(value->Nth(4)))
        site->SetColour(TermText(value->Nth(4)));
    TermReal(value->Nth(5), site->width);
    TermReal(value->Nth(6), site->height);
    TermInteger(value->Nth(7), site->attachmentMode);
    TermInteger(value->Nth(8), site->spaceAttachments);
    PrologTerm* ids = value->Nth(9);
    // Elements that are not integers are skipped. An id of 12 is stored as the pointer value 12,
    // which DropSiteTerm turns back into 12; it must never be dereferenced.
    if (ids && ids->Type() == PrologList)
        for (PrologTerm* id = ids->GetFirst(); id; id = id->GetNext())
            if (id->Type() == PrologInteger)
                site->constraints.Append(reinterpret_cast<qzObject*>((intptr_t)id->IntegerValue()));
    return site;
}

}  // namespace

// ---- vkNodeDefinition ----

vkNodeDefinition::vkNodeDefinition(vkDiagramDefinition* owner)
    : vkObjectDefinition(owner), outlineWidth(1), defaultWidth(100.0), defaultHeight(50.0), canResize(1),
      resizeToContents(0), centreText(1), useAttachments(0), outlineColour(qzCopyString("BLACK")),
      outlineStyle(qzSOLID), fillStyle(qzSOLID), libraryName(nullptr), symbolName(nullptr), shadow(0),
      spaceAttachments(1), displayOnPalette(1), forceTopLevelArcs(0)
{
    // These two fields come from the base class, so they are set through its setters and not in
    // the initializer list.
    SetImageType("Rectangle");
    SetColour("WHITE");
}

vkNodeDefinition::~vkNodeDefinition()
{
    delete[] outlineColour;
    delete[] libraryName;
    delete[] symbolName;
    // The list holds bare pointers to the sites, so they have to be deleted one by one before the
    // list itself goes.
    DeleteAllDropSites();
}

void vkNodeDefinition::SetOutlineColour(const char* text) { ReplaceDefinitionString(&outlineColour, text); }
void vkNodeDefinition::SetLibraryName(const char* text) { ReplaceDefinitionString(&libraryName, text); }
void vkNodeDefinition::SetSymbolName(const char* text) { ReplaceDefinitionString(&symbolName, text); }

// The shape is looked up afresh on each call and not kept, so a changed library or symbol name
// takes effect at the next call.
CanvasObject* vkNodeDefinition::GetSymbolShape() { return FindSymbolShape(libraryName, symbolName); }

vkDropSite* vkNodeDefinition::FindDropSite(const char* wanted) const
{
    if (!wanted)
        return nullptr;
    for (qzNode* node = dropSites.First(); node; node = node->Next()) {
        vkDropSite* site = (vkDropSite*)node->Data();
        // Sites without a name are never found. If two sites share a name, the first in the list
        // wins.
        if (site->name && strcmp(site->name, wanted) == 0)
            return site;
    }
    return nullptr;
}

void vkNodeDefinition::DeleteAllDropSites()
{
    while (qzNode* node = dropSites.First()) {
        // The site goes before its node, because the node is the way to reach it. The loop then
        // starts again from the new first node and never steps on from a deleted one.
        delete (vkDropSite*)node->Data();
        dropSites.DeleteNode(node);
    }
}

void vkNodeDefinition::ApplyToImage(CanvasObject* image)
{
    // The filters are set on the whole image, while the pen, brush, attachments and regions below
    // go to the body alone. For a container the body is the symbol, so its divisions keep their
    // own look.
    SetNodeImageSensitivity(image);
    CanvasObject* body = GetNodeBodyShape(image);
    // A definition without a colour, or one for which no pen can be had, gets the stock black pen,
    // just as the brush below falls back to white.
    qzPen* pen = outlineColour ? GlobalPenList->FindOrCreatePen(outlineColour, outlineWidth, outlineStyle) : nullptr;
    body->SetPen(pen ? pen : StockBlackPen);
    body->SetAttachmentMode(useAttachments);
    body->SetSpaceAttachments(spaceAttachments);
    for (qzNode* node = regions.First(); node; node = node->Next()) {
        vkRegionDefinition* region = (vkRegionDefinition*)node->Data();
        if (!region->name)
            continue;
        int regionId = 0;
        // The region may sit in a part of a composite body, so the search returns both the shape
        // that holds it and its id there. The font, text colour and format mode must then go to
        // that holder and not to the body.
        CanvasObject* holder = body->FindRegion(region->name, &regionId);
        if (!holder) {
            // The type editor drops such regions; until then the type needs saving.
            if (diagramDefinition)
                diagramDefinition->modified = 1;
            continue;
        }
        holder->SetFont(region->font ? region->font : NormalFont, regionId);
        holder->SetTextColour(region->textColour ? region->textColour : "BLACK", regionId);
        holder->SetFormatMode(region->formatMode, regionId);
    }
    qzBrush* brush = colour ? GlobalBrushList->FindOrCreateBrush(colour, fillStyle) : nullptr;
    body->SetBrush(brush ? brush : StockWhiteBrush);
    // The size goes to the whole image, not the body, so a container as a whole takes the default
    // width and height.
    image->SetSize((float)defaultWidth, (float)defaultHeight, TRUE);
}

void vkNodeDefinition::ReadFromImage(CanvasObject* shape)
{
    // Pen, brush and regions are read from the shape exactly as given, without the step to the
    // body that ApplyToImage makes. For a container the caller decides which shape is meant.
    qzPen* pen = shape->GetPen();
    qzBrush* brush = shape->GetBrush();
    outlineWidth = pen ? pen->GetWidth() : 1;
    useAttachments = shape->GetAttachmentMode();
    spaceAttachments = shape->GetSpaceAttachments();

    // The regions are rebuilt from the names the shape reports, not merged with the old ones.
    // Settings that are not read from the shape below do not carry over, so a caller that needs
    // them must save them first.
    ClearRegions();
    qzStringList names;
    shape->FindRegionNames(names);
    for (qzNode* node = names.First(); node; node = node->Next()) {
        const char* name = qzStringList::StringAt(node);
        int regionId = 0;
        CanvasObject* holder = name ? shape->FindRegion(name, &regionId) : nullptr;
        if (!holder)
            continue;
        vkRegionDefinition* region = new vkRegionDefinition;
        region->SetName(name);
        region->SetFormatString("");
        region->font = holder->GetFont(regionId);
        region->SetTextColour(holder->GetTextColour(regionId));
        region->formatMode = holder->GetFormatMode(regionId);
        AddRegion(region);
    }

    // As with drop sites, a colour the database cannot name leaves the stored name unchanged: an
    // outline that was "BLACK" stays "BLACK" if the pen's colour has no name.
    if (brush)
        if (const char* name = ColourName(brush->GetColour()))
            SetColour(name);
    if (pen)
        if (const char* name = ColourName(pen->GetColour()))
            SetOutlineColour(name);
    // Without a pen the outline style is kept, whereas the width above falls back to 1. The fill
    // style is likewise kept when there is no brush.
    if (pen)
        outlineStyle = pen->GetStyle();
    if (brush)
        fillStyle = brush->GetStyle();
    ShapeSize(shape, &defaultWidth, &defaultHeight);
}

void vkNodeDefinition::RefreshImageFromSymbol(CanvasObject* image)
{
    // Container regions are not drawn from a library symbol, so a lookup would only report an
    // error. The name is compared as well as the pointer, so another definition that bears the
    // built-in name is also left out.
    if (this == ContainerRegionDefinition || (typeName && strcmp(typeName, ContainerRegionName) == 0))
        return;
    const char* type = typeName ? typeName : "";
    vkSymbolLookupFailure failure;
    // The reason comes back through the last argument, and the shape is used only for
    // vkSYMBOL_FOUND. In each other case the user gets a message and the image keeps its present
    // drawing.
    CanvasObject* symbol = LookUpSymbolShape(libraryName, symbolName, &failure);
    switch (failure) {
    case vkSYMBOL_FOUND:
        CopySymbolDrawing(symbol, image);
        return;
    case vkSYMBOL_NO_LIBRARY_NAME:
        ReportError(qzString("Library name missing from node type definition %s", type));
        return;
    case vkSYMBOL_NO_SYMBOL_NAME:
        ReportError(qzString("Symbol name missing from node type definition %s", type));
        return;
    case vkSYMBOL_NO_LIBRARIAN:
        ReportError("No symbol librarian!");
        return;
    case vkSYMBOL_LIBRARY_NOT_FOUND:
        ReportError(qzString("Library %s not found for node type definition %s", libraryName, type));
        return;
    case vkSYMBOL_NOT_FOUND:
        ReportError(qzString("Symbol %s not found for node type definition %s", symbolName, type));
        return;
    }
}

void vkNodeDefinition::CopySymbolDrawing(CanvasObject* source, CanvasObject* target)
{
    // The drawing is copied only when both shapes are of the same drawable class. A pair that
    // differs, or is of some other class, is left alone, but its children are still visited.
    if (source->IsKindOf(QZ_CLASSINFO(DrawnObject)) && target->IsKindOf(QZ_CLASSINFO(DrawnObject)))
        CopyDrawnPicture((DrawnObject*)source, (DrawnObject*)target);
    else if (source->IsKindOf(QZ_CLASSINFO(BitmapObject)) && target->IsKindOf(QZ_CLASSINFO(BitmapObject)))
        ((BitmapObject*)target)->SetBitmap(((BitmapObject*)source)->GetBitmap());
    qzNode* from = source->GetChildren().First();
    qzNode* to = target->GetChildren().First();
    // Children are paired by position, so both trees must list their parts in the same order. With
    // three children in the source and two in the target, the third has no partner and is ignored.
    for (; from && to; from = from->Next(), to = to->Next())
        CopySymbolDrawing((CanvasObject*)from->Data(), (CanvasObject*)to->Data());
}

void vkNodeDefinition::WriteAttributes(PrologTerm* clause, std::ostream& stream)
{
    vkObjectDefinition::WriteAttributes(clause, stream);
    clause->AddAttributeValue("default_width", defaultWidth);
    clause->AddAttributeValue("default_height", defaultHeight);
    clause->AddAttributeValue("outline_width", outlineWidth);
    clause->AddAttributeValue("can_resize", canResize);
    clause->AddAttributeValue("centre_text", centreText);
    clause->AddAttributeValue("use_attachments", useAttachments);
    clause->AddAttributeValueString("outline_colour", outlineColour);
    clause->AddAttributeValue("outline_style", outlineStyle);
    clause->AddAttributeValue("fill_style", fillStyle);
    clause->AddAttributeValueString("library_name", libraryName);
    clause->AddAttributeValueString("symbol_name", symbolName);
    clause->AddAttributeValue("shadow", shadow);
    clause->AddAttributeValue("space_attachments", spaceAttachments);
    clause->AddAttributeValue("display_on_palette", displayOnPalette);
    // Written only when set, so a clause without this attribute stands for the constructor's value
    // of 0.
    if (forceTopLevelArcs != 0)
        clause->AddAttributeValue("force_top_level_arcs", forceTopLevelArcs);
    int number = 1;
    // The numbers run from 1 without gaps, as drop_site1, drop_site2 and so on, because the reader
    // stops at the first number it does not find.
    for (qzNode* node = dropSites.First(); node; node = node->Next())
        clause->AddAttributeValue(qzString("drop_site%d", number++), DropSiteTerm((vkDropSite*)node->Data()));
    if (containable.Number() > 0)
        clause->AddAttributeValueStringList("containable", &containable);
    // The clause is written last, so an attribute added after this call would not reach the
    // stream.
    clause->WriteClause(stream);
}

void vkNodeDefinition::ReadAttributes(PrologTerm* clause)
{
    vkObjectDefinition::ReadAttributes(clause);
    clause->GetAttributeValue("default_width", defaultWidth);
    clause->GetAttributeValue("default_height", defaultHeight);
    clause->GetAttributeValue("outline_width", outlineWidth);
    clause->GetAttributeValue("can_resize", canResize);
    clause->GetAttributeValue("resize_to_contents", resizeToContents);
    clause->GetAttributeValue("centre_text", centreText);
    clause->GetAttributeValue("use_attachments", useAttachments);
    clause->GetAttributeValue("outline_colour", outlineColour);
    clause->GetAttributeValue("outline_style", outlineStyle);
    clause->GetAttributeValue("fill_style", fillStyle);
    clause->GetAttributeValue("library_name", libraryName);
    clause->GetAttributeValue("symbol_name", symbolName);
    clause->GetAttributeValue("shadow", shadow);
    clause->GetAttributeValue("space_attachments", spaceAttachments);
    clause->GetAttributeValue("display_on_palette", displayOnPalette);
    clause->GetAttributeValue("force_top_level_arcs", forceTopLevelArcs);
    int number = 1;
    // The count is not stored, so reading ends at the first missing number. With drop_site1,
    // drop_site2 and drop_site4 present, only the first two are read.
    while (PrologTerm* value = clause->AttributeValue(qzString("drop_site%d", number))) {
        AddDropSite(DropSiteFromTerm(value));
        number++;
    }
    clause->GetAttributeValueStringList("containable", &containable);
    // Older files name the symbol by its image type alone, from the standard library.
    if (!libraryName)
        SetLibraryName("Standard");
    // This must follow the reading of the attributes, when a null still means the name was not
    // given. With no names and the constructor's image type, the result is symbol "Rectangle" in
    // library "Standard". The two names are filled in separately, so a file may give just one of
    // them.
    if (!symbolName)
        SetSymbolName(imageType);
}

// ---- The built-in container region ----

void MakeContainerRegionDefinition()
{
    // The former definition is deleted first, so a repeated call leaks nothing. Pointers to it
    // taken earlier are no longer valid afterwards.
    DeleteContainerRegionDefinition();
    ContainerRegionDefinition = new vkNodeDefinition(nullptr);
    ContainerRegionDefinition->SetTypeName(ContainerRegionName);
    // This differs from the constructor's default of 0 and reaches a region's shape through
    // ApplyToImage, which sets it as the attachment mode.
    ContainerRegionDefinition->useAttachments = 1;
}

void DeleteContainerRegionDefinition()
{
    // Deleting null does nothing, so this may be called before any definition was made or twice in
    // a row. Resetting the pointer is what makes the second call harmless.
    delete ContainerRegionDefinition;
    ContainerRegionDefinition = nullptr;
}

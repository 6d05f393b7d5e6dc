#include "app/definitions/NodeDefinition.h"

#include "app/definitions/DefinitionClauses.h"
#include "app/definitions/SymbolLookup.h"
#include "foundation/qzProlog.h"
#include "foundation/qzString.h"
#include "foundation/qzUtilities.h"
#include "graphics/qzBrush.h"
#include "graphics/qzGDIObject.h"
#include "graphics/qzStockObjects.h"
#include "shapes/CanvasObject.h"

#include <cstring>
#include <ostream>

QZ_IMPLEMENT_DYNAMIC_CLASS(vkNodeDefinition, vkObjectDefinition)

const char* const ContainerRegionName = "Container region";
vkNodeDefinition* ContainerRegionDefinition = nullptr;

// ---- vkDropSite ----

vkDropSite::vkDropSite()
    : name(nullptr), annotationName(nullptr), symbolName(nullptr), libraryName(nullptr), width(50.0), height(50.0),
      colour(qzCopyString("WHITE")), attachmentMode(0), spaceAttachments(1)
{
}

vkDropSite::~vkDropSite()
{
    delete[] name;
    delete[] annotationName;
    delete[] symbolName;
    delete[] libraryName;
    delete[] colour;
}

void vkDropSite::SetName(const char* text) { ReplaceDefinitionString(&name, text); }
void vkDropSite::SetAnnotationName(const char* text) { ReplaceDefinitionString(&annotationName, text); }
void vkDropSite::SetSymbolName(const char* text) { ReplaceDefinitionString(&symbolName, text); }
void vkDropSite::SetLibraryName(const char* text) { ReplaceDefinitionString(&libraryName, text); }
void vkDropSite::SetColour(const char* text) { ReplaceDefinitionString(&colour, text); }

void vkDropSite::ApplyToShape(CanvasObject* shape) const
{
    shape->SetAttachmentMode(attachmentMode);
    shape->SetSpaceAttachments(spaceAttachments);
    qzBrush* brush = colour ? GlobalBrushList->FindOrCreateBrush(colour, qzSOLID) : nullptr;
    shape->SetBrush(brush ? brush : StockWhiteBrush);
    shape->SetSize((float)width, (float)height, TRUE);
}

namespace {

// A "drop_site%d" list: name, annotation name, symbol name, library name, colour, width, height,
// attachment mode, space attachments, constraint ids.
PrologTerm* DropSiteTerm(vkDropSite* site)
{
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
    if (!value || value->Type() != PrologList)
        return site;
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
    SetImageType("Rectangle");
    SetColour("WHITE");
}

vkNodeDefinition::~vkNodeDefinition()
{
    delete[] outlineColour;
    delete[] libraryName;
    delete[] symbolName;
    DeleteAllDropSites();
}

void vkNodeDefinition::SetOutlineColour(const char* text) { ReplaceDefinitionString(&outlineColour, text); }
void vkNodeDefinition::SetLibraryName(const char* text) { ReplaceDefinitionString(&libraryName, text); }
void vkNodeDefinition::SetSymbolName(const char* text) { ReplaceDefinitionString(&symbolName, text); }

CanvasObject* vkNodeDefinition::GetSymbolShape() { return FindSymbolShape(libraryName, symbolName); }

vkDropSite* vkNodeDefinition::FindDropSite(const char* wanted) const
{
    if (!wanted)
        return nullptr;
    for (qzNode* node = dropSites.First(); node; node = node->Next()) {
        vkDropSite* site = (vkDropSite*)node->Data();
        if (site->name && strcmp(site->name, wanted) == 0)
            return site;
    }
    return nullptr;
}

void vkNodeDefinition::DeleteAllDropSites()
{
    while (qzNode* node = dropSites.First()) {
        delete (vkDropSite*)node->Data();
        dropSites.DeleteNode(node);
    }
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
    if (forceTopLevelArcs != 0)
        clause->AddAttributeValue("force_top_level_arcs", forceTopLevelArcs);
    int number = 1;
    for (qzNode* node = dropSites.First(); node; node = node->Next())
        clause->AddAttributeValue(qzString("drop_site%d", number++), DropSiteTerm((vkDropSite*)node->Data()));
    if (containable.Number() > 0)
        clause->AddAttributeValueStringList("containable", &containable);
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
    while (PrologTerm* value = clause->AttributeValue(qzString("drop_site%d", number))) {
        AddDropSite(DropSiteFromTerm(value));
        number++;
    }
    clause->GetAttributeValueStringList("containable", &containable);
    // Older files name the symbol by its image type alone, from the standard library.
    if (!libraryName)
        SetLibraryName("Standard");
    if (!symbolName)
        SetSymbolName(imageType);
}

// ---- The built-in container region ----

void MakeContainerRegionDefinition()
{
    DeleteContainerRegionDefinition();
    ContainerRegionDefinition = new vkNodeDefinition(nullptr);
    ContainerRegionDefinition->SetTypeName(ContainerRegionName);
    ContainerRegionDefinition->useAttachments = 1;
}

void DeleteContainerRegionDefinition()
{
    delete ContainerRegionDefinition;
    ContainerRegionDefinition = nullptr;
}

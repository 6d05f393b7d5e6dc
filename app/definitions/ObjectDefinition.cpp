/*
 * Stores the settings that node and arc types share and carries them to and from the Prolog
 * clauses of stored definitions. ReadAttributes fills a definition from a clause and turns each
 * numbered region value into an owned vkRegionDefinition; WriteAttributes does the reverse with
 * the same key names and list positions, so the two have to change together. The string setters go
 * through ReplaceDefinitionString, which leaves a field either null or holding a heap copy that
 * the destructor frees. Names typed into a type editor go through RenameAttribute, which moves
 * them clear of the reserved keys before it compares or stores them.
 */
#include "app/definitions/ObjectDefinition.h"

#include "app/cards/AppMessages.h"
#include "app/definitions/DefinitionClauses.h"
#include "app/definitions/DiagramDefinition.h"
#include "controls/qzListBox.h"
#include "controls/qzTextDialogs.h"
#include "foundation/qzProlog.h"
#include "foundation/qzString.h"
#include "foundation/qzUtilities.h"
#include "graphics/qzFont.h"
#include "shapes/CanvasObject.h"
#include "shapes/ShapeLibrary.h"
#include "windows/qzCommonDialogs.h"

#include <cstring>
#include <ostream>

QZ_IMPLEMENT_ABSTRACT_CLASS(vkObjectDefinition, qzObject)
QZ_IMPLEMENT_ABSTRACT_CLASS(vkAnnotation, qzObject)

// The keys of the object clauses that follow the attribute values: "format_string" and
// "arc_image_type" too, or an attribute of either name would be read back as the object's own.
const char* const ReservedAttributeNames[] = {"type",   "id",          "card",           "arcs",
                                              "images", "connections", "user_attributes", "format_string",
                                              "arc_image_type", nullptr};

// Changes one character and never the length, so the caller's buffer is always big enough: "type"
// becomes "Type", while "Type" and "types" match no key and stay as they are.
void FixReservedAttributeName(char* name)
{
    if (!name)
        return;
    // The null entry at the end of the table stops the loop, so new keys go in before it.
    for (int i = 0; ReservedAttributeNames[i]; i++) {
        if (strcmp(name, ReservedAttributeNames[i]) == 0) {
            if (name[0] >= 'a' && name[0] <= 'z')
                name[0] = (char)(name[0] - 'a' + 'A');
            return;
        }
    }
}

void ReplaceDefinitionString(char** field, const char* value)
{
    // The copy is made before the old string is freed, so value may be the field's own text or
    // point into it.
    char* old = *field;
    *field = value ? qzCopyString(value) : nullptr;
    delete[] old;
}

// ---- vkRegionDefinition ----

vkRegionDefinition::vkRegionDefinition()
    : name(nullptr), formatString(qzCopyString("%1")), font(NormalFont), formatMode(3),
      textColour(qzCopyString("BLACK"))
{
}

// The font is left alone because it is shared through the font list.
vkRegionDefinition::~vkRegionDefinition()
{
    delete[] name;
    delete[] formatString;
    delete[] textColour;
}

void vkRegionDefinition::SetName(const char* text) { ReplaceDefinitionString(&name, text); }
void vkRegionDefinition::SetFormatString(const char* text) { ReplaceDefinitionString(&formatString, text); }
void vkRegionDefinition::SetTextColour(const char* text) { ReplaceDefinitionString(&textColour, text); }

// ---- vkAnnotation ----

vkAnnotation::vkAnnotation(const char* annotationName, const char* dropSite, int annotationKind,
                           vkArcDefinition* arcDefinition, CanvasObject* sample)
    : image(sample), name(annotationName ? qzCopyString(annotationName) : nullptr),
      dropSiteName(dropSite ? qzCopyString(dropSite) : nullptr), definition(arcDefinition), kind(annotationKind)
{
}

// The image belongs to the entry and goes with it; the arc definition is only referred to and
// stays.
vkAnnotation::~vkAnnotation()
{
    delete image;
    delete[] name;
    delete[] dropSiteName;
}

// ---- vkObjectDefinition ----

vkObjectDefinition::vkObjectDefinition(vkDiagramDefinition* owner)
    : typeName(nullptr), imageType(nullptr), colour(nullptr), textSize(10), highlightIfLinked(1),
      attributeForLabel(qzCopyString("name")), formatString(qzCopyString("%1")),
      abbreviationFormatString(qzCopyString("%1")), diagramDefinition(owner)
{
}

// Frees the strings and the regions; the diagram definition is not owned and must not be deleted
// here.
vkObjectDefinition::~vkObjectDefinition()
{
    delete[] typeName;
    delete[] imageType;
    delete[] colour;
    delete[] attributeForLabel;
    delete[] formatString;
    delete[] abbreviationFormatString;
    ClearRegions();
}

void vkObjectDefinition::SetTypeName(const char* text) { ReplaceDefinitionString(&typeName, text); }
void vkObjectDefinition::SetImageType(const char* text) { ReplaceDefinitionString(&imageType, text); }
void vkObjectDefinition::SetColour(const char* text) { ReplaceDefinitionString(&colour, text); }
void vkObjectDefinition::SetAttributeForLabel(const char* text) { ReplaceDefinitionString(&attributeForLabel, text); }
void vkObjectDefinition::SetFormatString(const char* text) { ReplaceDefinitionString(&formatString, text); }
void vkObjectDefinition::SetAbbreviationFormatString(const char* text)
{
    ReplaceDefinitionString(&abbreviationFormatString, text);
}

void vkObjectDefinition::ClearRegions()
{
    // The region is deleted before its node, because the node holds the only pointer to it that
    // the loop has.
    while (qzNode* node = regions.First()) {
        delete (vkRegionDefinition*)node->Data();
        regions.DeleteNode(node);
    }
}

vkRegionDefinition* vkObjectDefinition::FindRegion(const char* wanted) const
{
    if (!wanted)
        return nullptr;
    // Regions without a name are passed over, so they can be reached only by walking the list.
    for (qzNode* node = regions.First(); node; node = node->Next()) {
        vkRegionDefinition* region = (vkRegionDefinition*)node->Data();
        if (region->name && strcmp(region->name, wanted) == 0)
            return region;
    }
    return nullptr;
}

void vkObjectDefinition::AddRegion(vkRegionDefinition* region) { regions.Append(region); }

namespace {

// A "region%d" list: name, format string, format mode, point size, family, style, weight, colour.
PrologTerm* RegionTerm(const vkRegionDefinition* region)
{
    // The elements have no keys, only positions: RegionFromTerm reads them back by index 0 to 7,
    // so a new element can only go at the end if stored files are to stay readable.
    PrologTerm* list = new PrologTerm(PrologList, nullptr);
    list->Append(StringTerm(region->name));
    list->Append(StringTerm(region->formatString));
    list->Append(new PrologTerm(region->formatMode));
    // A region without a font is written as stored files have always had it (style 70).
    qzFont* font = region->font;
    list->Append(new PrologTerm(font ? font->GetPointSize() : 10));
    list->Append(new PrologTerm(font ? font->GetFamily() : 70));
    list->Append(new PrologTerm(font ? font->GetStyle() : 70));
    list->Append(new PrologTerm(font ? font->GetWeight() : 90));
    list->Append(new PrologTerm(PrologString, region->textColour ? region->textColour : "BLACK"));
    return list;
}

// A region from a "region%d" value. A value that is no list gives an unnamed region of mode 0;
// elements missing from a short list take those same values.
vkRegionDefinition* RegionFromTerm(const PrologTerm* value)
{
    // The constructor's "%1", "BLACK" and mode 3 are cleared first, so that a short or malformed
    // value does not pick up defaults that were never stored.
    vkRegionDefinition* region = new vkRegionDefinition;
    region->SetFormatString(nullptr);
    region->SetTextColour(nullptr);
    region->formatMode = 0;
    // These stand in for missing font elements: a list of four elements sets the size and keeps
    // this family, style and weight.
    int size = 10, family = qzSWISS, style = qzNORMAL, weight = qzNORMAL;
    if (value && value->Type() == PrologList) {
        region->SetName(TermText(value->Nth(0)));
        region->SetFormatString(TermText(value->Nth(1)));
        TermInteger(value->Nth(2), region->formatMode);
        TermInteger(value->Nth(3), size);
        TermInteger(value->Nth(4), family);
        TermInteger(value->Nth(5), style);
        TermInteger(value->Nth(6), weight);
        region->SetTextColour(TermText(value->Nth(7)));
    }
    // A font is looked up even when the value was no list, so a region read from a clause does not
    // keep the constructor's font.
    region->font = GlobalFontList->FindOrCreateFont(size, family, style, weight, FALSE, nullptr);
    return region;
}

}  // namespace

void vkObjectDefinition::WriteAttributes(PrologTerm* clause, std::ostream&)
{
    clause->AddAttributeValueString("type", typeName);
    clause->AddAttributeValueString("format_string", formatString);
    clause->AddAttributeValueString("abbreviation_format_string", abbreviationFormatString);
    clause->AddAttributeValueString("colour", colour);
    clause->AddAttributeValue("text_size", textSize);
    clause->AddAttributeValue("highlight_if_linked", highlightIfLinked);
    if (attributes.Number() > 0)
        clause->AddAttributeValueStringList("attributes", &attributes);
    // A region the type's symbol lacks would never be applied: it is dropped.
    CanvasObject* symbol = GetSymbolShape();
    // Counts the regions written, not those held, because ReadAttributes stops at the first
    // missing number. With the second of three regions dropped, the clause gets region1 and
    // region2, without a gap.
    int number = 1;
    for (qzNode* node = regions.First(); node; node = node->Next()) {
        vkRegionDefinition* region = (vkRegionDefinition*)node->Data();
        int regionId = 0;
        // Without a symbol there is nothing to check against and every region is written, even an
        // unnamed one; with a symbol, an unnamed region is dropped too.
        if (symbol && !(region->name && symbol->FindRegion(region->name, &regionId)))
            continue;
        clause->AddAttributeValue(qzString("region%d", number++), RegionTerm(region));
    }
}

// Regions are appended to those already held, so a definition that is to be read again needs
// ClearRegions first.
void vkObjectDefinition::ReadAttributes(PrologTerm* clause)
{
    clause->GetAttributeValue("type", typeName);
    clause->GetAttributeValue("format_string", formatString);
    clause->GetAttributeValue("abbreviation_format_string", abbreviationFormatString);
    clause->GetAttributeValue("colour", colour);
    clause->GetAttributeValue("text_size", textSize);
    clause->GetAttributeValue("highlight_if_linked", highlightIfLinked);
    clause->GetAttributeValueStringList("attributes", &attributes);
    clause->GetAttributeValue("image_type", imageType);
    clause->GetAttributeValue("attribute_for_label", attributeForLabel);

    int number = 1;
    while (PrologTerm* value = clause->AttributeValue(qzString("region%d", number))) {
        AddRegion(RegionFromTerm(value));
        number++;
    }
    // A clause without regions still gets one, named "0", that shows the type's own format string
    // at the type's text size; its mode 3 and "BLACK" come from the constructor.
    if (regions.Number() == 0) {
        vkRegionDefinition* region = new vkRegionDefinition;
        region->SetName("0");
        region->SetFormatString(formatString);
        region->font = GlobalFontList->FindOrCreateFont(textSize, qzSWISS, qzNORMAL, qzNORMAL, FALSE, nullptr);
        AddRegion(region);
    }
}

int vkObjectDefinition::RenameAttribute(qzListBox* attributeList, qzWindow* parent)
{
    char* selected = attributeList ? attributeList->GetStringSelection() : nullptr;
    if (!selected)
        return 1;
    // Held as a copy, since the name is still needed after the dialog and the list box is emptied
    // further down.
    qzString oldName(selected);
    if (diagramDefinition && diagramDefinition->IsInUse()) {
        ReportWarning("Cannot edit this attribute since the definition is in use.", parent);
        return 0;
    }
    char* answer = qzGetTextFromUser("Edit attribute name", "Text input", oldName, parent);
    if (!answer)
        return 1;
    qzString newName(answer);
    // Runs before both comparisons, so they see the name that would really be stored: typing
    // "type" over "Type" counts as no change.
    FixReservedAttributeName(newName.GetData());
    // Has to come before the duplicate test, which would otherwise find the unchanged name in the
    // list and report it as used.
    if (strcmp(newName, oldName) == 0)
        return 1;
    // Two attributes of one name cannot both keep their values in an object clause.
    if (attributes.Member(newName)) {
        qzMessageBox("That name has already been used.", "Warning", qzOK, parent);
        return 1;
    }
    // The string is exchanged inside its node, so the attribute keeps its place in the order.
    for (qzNode* node = attributes.First(); node; node = node->Next()) {
        if (strcmp(qzStringList::StringAt(node), oldName) == 0) {
            delete[] qzStringList::StringAt(node);
            // A string list keeps plain character pointers in nodes made for qzObject pointers,
            // hence the cast; the list owns the new copy in place of the one just deleted.
            node->SetData(reinterpret_cast<qzObject*>(qzCopyString(newName)));
            break;
        }
    }
    // Rebuilt from the attribute list, so the rows keep the same order as the definition.
    attributeList->Clear();
    for (qzNode* node = attributes.First(); node; node = node->Next())
        attributeList->Append(qzStringList::StringAt(node));
    return 1;
}

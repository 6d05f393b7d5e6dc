/*
 * Keeps one diagram type in memory and moves it to and from its definition file. Reading goes from
 * the file to a clause database, through checks on the header, cards in use and parse errors, and
 * then clause by clause into the owned node and arc types. From these types a keyed annotation
 * table is derived, node drop sites first and arc arrowheads second; it must be rebuilt whenever a
 * type is added or removed, as the reading and deleting methods do. Name lookups return the first
 * match in list order, and unnamed types never match.
 */
#include "app/definitions/DiagramDefinition.h"

#include "app/cards/AppMessages.h"
#include "app/cards/HelpForm.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/TypeRegistry.h"
#include "app/cards/UpperLayerHooks.h"
#include "app/definitions/ArcDefinition.h"
#include "app/definitions/DiagramTypeManager.h"
#include "app/definitions/NodeDefinition.h"
#include "app/definitions/SymbolLookup.h"
#include "foundation/qzProlog.h"
#include "foundation/qzString.h"
#include "foundation/qzSysUtils.h"
#include "foundation/qzUtilities.h"
#include "graphics/qzStockObjects.h"
#include "shapes/ArrowHead.h"
#include "shapes/LineObject.h"
#include "windows/qzCommonDialogs.h"

#include <cstring>
#include <ostream>

QZ_IMPLEMENT_DYNAMIC_CLASS(vkDiagramDefinition, vkTypeDefinition)

const float DefinitionFileVersion = 1.87f;
// Passed on afresh at each check rather than copied, so a hook installed later takes effect at the
// next check.
vkHeldDefinitionHook DiagramCardDefinitionHook = nullptr;

namespace {

// Shared by the writer and by FindHeader, so a change here makes existing files unreadable as
// diagram definitions.
const char* const headerFunctor = "diagram_definition";

// The seven switches in the order of the file.
struct SwitchKey {
    const char* key;
    int vkDiagramDefinition::*flag;
};
// One table serves both directions: WriteDefinition and ReadClauses walk it through the member
// pointers. A new switch needs a row here, a start value in the constructor and its own row in
// EditOptions, which has a separate table in another order.
const SwitchKey switchKeys[] = {
    {"show_toolbar", &vkDiagramDefinition::showToolbar},
    {"show_palette", &vkDiagramDefinition::showPalette},
    {"show_layout_menu", &vkDiagramDefinition::showLayoutMenu},
    {"show_hyperlinks_menu", &vkDiagramDefinition::showHyperlinksMenu},
    {"show_help_menu", &vkDiagramDefinition::showHelpMenu},
    {"show_edit_menu", &vkDiagramDefinition::showEditMenu},
    {"show_file_menu", &vkDiagramDefinition::showFileMenu},
};

// Null equals nothing, not even another null, so unnamed types are skipped by the lookups.
Bool Same(const char* a, const char* b) { return a && b && strcmp(a, b) == 0; }

// The list holds untyped pointers, so T must be the type the entries were created as, or the wrong
// destructor runs.
template <class T>
void DeleteAll(qzList& list)
{
    // Takes the first node afresh each time round, because the node just handled no longer exists.
    while (qzNode* node = list.First()) {
        delete (T*)node->Data();
        list.DeleteNode(node);
    }
}

template <class T>
T* FindTyped(const qzList& list, const char* name)
{
    if (!name)
        return nullptr;
    // With two types of one name, the earlier in the list hides the later from lookup and deletion
    // alike.
    for (qzNode* node = list.First(); node; node = node->Next()) {
        T* definition = (T*)node->Data();
        if (Same(definition->GetTypeName(), name))
            return definition;
    }
    return nullptr;
}

template <class T>
Bool DeleteTyped(qzList& list, const char* name)
{
    T* definition = FindTyped<T>(list, name);
    if (!definition)
        return FALSE;
    // The list entry goes before the object, so the list never holds a pointer to a deleted type.
    list.DeleteObject(definition);
    delete definition;
    return TRUE;
}

// Reads node and arc types alike through their common base. The untyped pointer is cast straight
// to that base, which holds only while the base sits at the start of both classes.
qzStringList* TypeNames(const qzList& list)
{
    qzStringList* names = new qzStringList;
    for (qzNode* node = list.First(); node; node = node->Next()) {
        const char* name = ((vkObjectDefinition*)node->Data())->GetTypeName();
        // Unnamed types are left out, so a position in this result need not match the position in
        // the type list: for types A, unnamed, B, the name B is second here but third there.
        if (name)
            names->Add(name);
    }
    return names;
}

}  // namespace

Bool DiagramCardsOfTypeExist(const char* typeName, const vkTypeDefinition* definition)
{
    return CardsOfTypeExist(vkKIND_DIAGRAM_CARD, typeName, definition, DiagramCardDefinitionHook);
}

// The annotation list is keyed by string, which its Find and Append by name depend on; the two
// type lists are plain and are searched by FindTyped instead.
vkDiagramDefinition::vkDiagramDefinition()
    : showPalette(1), showToolbar(1), showLayoutMenu(1), showHyperlinksMenu(1), showHelpMenu(1), showEditMenu(1),
      showFileMenu(1), annotations(qzListKeyString), palette(nullptr), paletteX(20), paletteY(100),
      incompleteFile(nullptr)
{
}

vkDiagramDefinition::~vkDiagramDefinition()
{
    // The palette's tools point at the types and annotation symbols.
    delete palette;
    palette = nullptr;
    // Arc entries are built with a pointer to their arc type, so the table goes before the types.
    ClearAnnotations();
    DeleteAll<vkNodeDefinition>(nodeDefinitions);
    DeleteAll<vkArcDefinition>(arcDefinitions);
    delete[] incompleteFile;
}

// ---- Lookups ----

vkNodeDefinition* vkDiagramDefinition::FindNodeDefinition(const char* name) const
{
    // The built-in type is in no list of this definition, so it is caught before the search, and a
    // listed type of the same name could not be reached.
    if (Same(name, ContainerRegionName))
        return ContainerRegionDefinition;
    return FindTyped<vkNodeDefinition>(nodeDefinitions, name);
}

vkArcDefinition* vkDiagramDefinition::FindArcDefinition(const char* name) const
{
    return FindTyped<vkArcDefinition>(arcDefinitions, name);
}

qzStringList* vkDiagramDefinition::GetNodeTypeNames() const { return TypeNames(nodeDefinitions); }
qzStringList* vkDiagramDefinition::GetArcTypeNames() const { return TypeNames(arcDefinitions); }

void vkDiagramDefinition::AddNodeDefinition(vkNodeDefinition* definition) { nodeDefinitions.Append(definition); }
void vkDiagramDefinition::AddArcDefinition(vkArcDefinition* definition) { arcDefinitions.Append(definition); }

void vkDiagramDefinition::DeleteNodeDefinition(const char* name)
{
    // Works on the owned list alone and not through FindNodeDefinition, so the built-in container
    // region type can't be deleted from here.
    DeleteTyped<vkNodeDefinition>(nodeDefinitions, name);
    RebuildAnnotations();
}

void vkDiagramDefinition::DeleteArcDefinition(const char* name)
{
    DeleteTyped<vkArcDefinition>(arcDefinitions, name);
    // Table entries made from this arc type still point at it, so the table is made anew at once.
    RebuildAnnotations();
}

// Passing this object as well as the name also counts cards that hold this definition under
// another type name, once the hook is installed.
int vkDiagramDefinition::IsInUse() const { return DiagramCardsOfTypeExist(name, this) ? 1 : 0; }

// ---- The definition file ----

int vkDiagramDefinition::WriteDefinition(std::ostream& stream)
{
    // The header term belongs to this method: the switches are added to it, it is written, and
    // then it is deleted.
    PrologTerm* header = MakeCardTypeHeader(this, headerFunctor);
    for (const SwitchKey& s : switchKeys)
        header->AddAttributeValue(s.key, this->*s.flag);
    header->WriteClause(stream);
    delete header;
    for (qzNode* node = nodeDefinitions.First(); node; node = node->Next()) {
        // A fresh clause for each type keeps one type's attributes out of the next.
        // WriteAttributes gets the stream too, as nothing here writes the clause itself.
        PrologTerm clause("node_definition");
        ((vkNodeDefinition*)node->Data())->WriteAttributes(&clause, stream);
    }
    for (qzNode* node = arcDefinitions.First(); node; node = node->Next()) {
        PrologTerm clause("arc_definition");
        ((vkArcDefinition*)node->Data())->WriteAttributes(&clause, stream);
    }
    return 1;
}

int vkDiagramDefinition::ReadDefinition(qzStringList* namesInUse)
{
    const char* found = fileName ? SearchPath.FindValidPath(fileName) : nullptr;
    if (!found)
        return 0;
    // From here on the type carries the path that was found, not the one asked for; the parse and
    // the messages below use it.
    SetFileName(qzString(found));

    PrologDatabase database;
    Bool parsed = database.Read(fileName);
    // With several header clauses, the first one is the type's, for the checks and the read alike.
    PrologTerm* header = FindHeader(database);
    char* type = nullptr;
    if (header)
        header->GetAttributeValue("type", type);
    // Reached both when the file has no header clause and when the header has no type attribute.
    if (!type) {
        ReportError("Wrong file type for diagram definition!");
        return 0;
    }
    // A loaded definition of the same name is about to be replaced, so cards that hold it count as
    // in use along with cards matched by name.
    const vkTypeDefinition* replaced = GlobalDefinitionList.FindDefinition(type, GetClassInfo());
    Bool inUse = DiagramCardsOfTypeExist(type, replaced);
    delete[] type;
    if (inUse) {
        ReportWarning("Delete existing diagram cards before reloading their type definition.");
        return 0;
    }
    // A clause that did not parse is missing from the database: saving the type would drop it
    // from the file, so the user decides, and saving warns again.
    if (!parsed) {
        int errors = database.GetErrorCount();
        // One error reads "1 error was found", three read "3 errors were found".
        qzString question("%d error%s found in the definition file %s; what could not be read is left out of the "
                          "type, and saving the type will remove it from the file.\nLoad the type anyway?",
                          errors, errors == 1 ? " was" : "s were", fileName);
        if (qzMessageBox(question, "Warning", qzYES_NO) != qzYES)
            return 0;
        // Recorded only after the user agrees to load; ConfirmSave later takes a non-null name as
        // the sign that the type is incomplete.
        ReplaceDefinitionString(&incompleteFile, fileName);
    }

    return ReadClauses(database, header, namesInUse);
}

PrologTerm* vkDiagramDefinition::FindHeader(PrologDatabase& database)
{
    // Restarts the search, so the result is the first header of the file wherever an earlier
    // search stopped.
    database.BeginFind();
    return database.FindClauseByFunctor(headerFunctor);
}

int vkDiagramDefinition::ReadClauses(PrologDatabase& database, PrologTerm* header, qzStringList* namesInUse)
{
    // Clauses may come in any order, since each is handled on its own and the annotation table
    // waits until all are in.
    for (qzNode* node = database.First(); node; node = node->Next()) {
        PrologTerm* clause = (PrologTerm*)node->Data();
        if (clause->IsFunctor("node_definition")) {
            vkNodeDefinition* definition = new vkNodeDefinition(this);
            // The type joins the list before its attributes are read, so it is already owned by
            // this definition while reading.
            AddNodeDefinition(definition);
            definition->ReadAttributes(clause);
        } else if (clause->IsFunctor("arc_definition")) {
            vkArcDefinition* definition = new vkArcDefinition(this);
            AddArcDefinition(definition);
            // Works as for node types: the arc type is listed first and filled from its clause
            // afterwards.
            definition->ReadAttributes(clause);
        } else if (clause == header) {
            // The comparison is by pointer, so a second diagram_definition clause in the file is
            // passed over and can't overwrite the first one's switches.
            for (const SwitchKey& s : switchKeys)
                clause->GetAttributeValue(s.key, this->*s.flag);
            // Declining stops the loop at once: types read so far stay in the lists, to be freed
            // with this object, and no annotation table is built.
            if (!TakeCardTypeHeader(this, clause, namesInUse))
                return 0;
        }
    }
    // Must follow the loop, because both passes need the complete node and arc types.
    RebuildAnnotations();
    return 1;
}

int vkDiagramDefinition::ConfirmSave(qzWindow* parent)
{
    // A type made in the program or read without errors has no such name and is saved without a
    // question.
    if (!incompleteFile)
        return 1;
    qzString question("The diagram type %s was read from %s, which had errors: what could not be read will be lost "
                      "from the file.\nSave anyway?",
                      name ? name : "", incompleteFile);
    return qzMessageBox(question, "Warning", qzYES_NO, parent) == qzYES;
}

// ---- The annotation table ----

void vkDiagramDefinition::RebuildAnnotations()
{
    // The builders skip names already in the table, so without clearing first the old entries
    // would stay in place of new ones.
    ClearAnnotations();
    // Nodes go first, so when a drop site and an arrowhead share a name, the drop site's entry
    // takes it.
    BuildNodeAnnotations();
    CheckArcAnnotations();
}

void vkDiagramDefinition::ClearAnnotations() { DeleteAll<vkAnnotation>(annotations); }

void vkDiagramDefinition::BuildNodeAnnotations()
{
    for (qzNode* node = nodeDefinitions.First(); node; node = node->Next()) {
        vkNodeDefinition* nodeDefinition = (vkNodeDefinition*)node->Data();
        for (qzNode* siteNode = nodeDefinition->dropSites.First(); siteNode; siteNode = siteNode->Next()) {
            vkDropSite* site = (vkDropSite*)siteNode->Data();
            // The first drop site of an annotation name gives its entry.
            if (!site->annotationName || annotations.Find(site->annotationName))
                continue;
            // A site whose symbol can't be found makes no entry, which leaves the name free for a
            // later site that has one.
            CanvasObject* symbol = FindSymbolShape(site->libraryName, site->symbolName);
            if (!symbol)
                continue;
            // The drop site's settings are applied to a copy, so the library's symbol keeps its
            // own look.
            CanvasObject* image = symbol->CreateNewCopy(nullptr);
            site->ApplyToShape(image);
            image->Show(TRUE);
            annotations.Append(site->annotationName,
                               new vkAnnotation(site->annotationName, site->name, vkAnnotation::NODE, nullptr, image));
        }
    }
}

void vkDiagramDefinition::CheckArcAnnotations()
{
    Bool changed = FALSE;
    for (qzNode* node = arcDefinitions.First(); node; node = node->Next()) {
        vkArcDefinition* arcDefinition = (vkArcDefinition*)node->Data();
        for (qzNode* imageNode = arcDefinition->arcImages.First(); imageNode; imageNode = imageNode->Next()) {
            vkArcImage* image = (vkArcImage*)imageNode->Data();
            // Images whose annotations can't be divided are skipped entirely: their arrowheads are
            // neither checked nor offered.
            if (!image->annotationsDivisible)
                continue;
            const int ends[] = {vkARC_START, vkARC_END, vkARC_MIDDLE};
            for (int end : ends) {
                CanvasObject* symbol = image->GetEndSymbolShape(end);
                // The check runs for each end that has a symbol, even after a change was found,
                // since it also fills the table.
                if (symbol && !CheckArcImageAnnotations(arcDefinition, symbol, end, image))
                    changed = TRUE;
            }
        }
    }
    // One closing message for the whole type, however many arrowheads lacked properties.
    if (changed)
        ReportWarning(qzString("Your type definition %s has changed, probably due to arc symbol editing.\n"
                               "Please save the definition.",
                               name ? name : ""));
}

int vkDiagramDefinition::CheckArcImageAnnotations(vkArcDefinition* arcDefinition, CanvasObject* symbolShape, int end,
                                                  vkArcImage* image)
{
    int result = 1;
    // Only line symbols carry arrowheads here; another shape, or none, counts as complete.
    if (!symbolShape || !symbolShape->IsKindOf(QZ_CLASSINFO(LineObject)))
        return result;
    qzList& arrows = ((LineObject*)symbolShape)->GetArrows();
    for (qzNode* node = arrows.First(); node; node = node->Next()) {
        ArrowHead* arrow = (ArrowHead*)node->Data();
        const char* arrowName = arrow->GetName();
        vkArcImageAnnotation* properties = image->FindAnnotation(end, arrowName);
        if (!properties) {
            // The arrowhead is in the symbol but unknown to the image, so properties are made with
            // its name as both name and logical name, and the type is marked for saving.
            result = 0;
            modified = 1;
            properties = new vkArcImageAnnotation;
            properties->SetName(arrowName);
            properties->SetLogicalName(arrowName);
            properties->SetPosition(end);
            image->AddAnnotation(properties);
            ReportWarning(qzString("Could not find properties for annotation %s\nin arc definition %s, image %s",
                                   arrowName ? arrowName : "", arcDefinition->GetTypeName() ? arcDefinition->GetTypeName() : "",
                                   image->GetName() ? image->GetName() : ""));
        }
        // Mandatory arrowheads and those without a name get no table entry, though their
        // properties were still completed above.
        if (properties->IsMandatory() || !arrowName)
            continue;
        qzNode* entryNode = annotations.Find(arrowName);
        if (entryNode) {
            vkAnnotation* entry = (vkAnnotation*)entryNode->Data();
            const char* logical = properties->GetLogicalName();
            // Arc types sharing an arrowhead share one entry. If "dot" has the logical name "one"
            // in one type and "many" in another, the entry lists both; a repeated name is added
            // once, and a drop site's entry is left as it is.
            if (entry->kind == vkAnnotation::ARC && logical && !entry->logicalNames.Member(logical))
                entry->logicalNames.Add(logical);
            continue;
        }
        // The palette's sample: a short line carrying the arrowhead at its end.
        LineObject* line = MakeSampleLine();
        line->SetIgnoreArrowOffsets(TRUE);
        line->SetPen(StockBlackPen);
        line->SetBrush(StockBlackBrush);
        // A copy is placed on the sample, so the arrowhead may sit at the end of the line
        // whichever end it has in the arc symbol.
        ArrowHead* copy = new ArrowHead(*arrow);
        copy->SetPosition(vkARC_END);
        line->GetArrows().Append(copy);
        line->FindMinimumWidth();
        line->Show(TRUE);
        vkAnnotation* entry = new vkAnnotation(arrowName, nullptr, vkAnnotation::ARC, arcDefinition, line);
        if (properties->GetLogicalName())
            entry->logicalNames.Add(properties->GetLogicalName());
        annotations.Append(arrowName, entry);
    }
    return result;
}

// ---- The "Definition options" dialog ----

void vkDiagramDefinition::EditOptions(qzWindow* parent)
{
    qzBeginBusyCursor();
    vkHelpForm* form = new vkHelpForm("Diagram definition options");
    // Each field points straight at a switch of this object, so the form edits the definition
    // itself.
    const struct {
        const char* label;
        int* flag;
    } checks[] = {
        {"Show palette", &showPalette},         {"Show toolbar", &showToolbar},
        {"Show file menu", &showFileMenu},      {"Show edit menu", &showEditMenu},
        {"Show layout menu", &showLayoutMenu},  {"Show hyperlinks menu", &showHyperlinksMenu},
        {"Show help menu", &showHelpMenu},
    };
    for (const auto& check : checks) {
        form->Add(qzMakeFormBool(check.label, check.flag));
        form->Add(qzMakeFormNewLine());
    }
    vkPropertyDialog* dialog = vkPropertyDialog::Make(form, parent, "Definition options", FALSE, 10, 10, 500, 500);
    dialog->TakeForm();
    modified = 1;
    dialog->ShowModal();
}

// ---- Start-up ----

void InstallDiagramDefinitions()
{
    // Both steps only register functions; no window is made until one of the hooks is called.
    UpperLayers.createContainerRegionDefinition = MakeContainerRegionDefinition;
    InstallDiagramTypeManager();
}

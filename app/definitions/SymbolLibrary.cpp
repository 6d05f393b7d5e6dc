/*
 * Holds a named set of symbols, each wrapping one canvas shape, and moves that set to and from a
 * file of Prolog clauses. Saving turns each symbol's shape tree into clauses tied together by ids;
 * loading runs several passes over the clauses, because shapes, arrowhead drawings, constraints
 * and divisions refer to one another by id. A vkImageRecord kept as a shape's client data leads
 * from the shape back to its symbol. Deleting a library or a symbol also tells the librarian and
 * the editors, so that they drop their pointers first. The window's place is stored under resource
 * keys built from the library's name.
 */
#include "app/definitions/SymbolLibrary.h"

#include "app/cards/AppMessages.h"
#include "app/cards/MorvaGlobals.h"
#include "app/definitions/ApplicationShapes.h"
#include "app/definitions/ImageRecord.h"
#include "app/definitions/SymbolLibrarian.h"
#include "app/definitions/SymbolLookup.h"
#include "foundation/qzPathList.h"
#include "foundation/qzProlog.h"
#include "foundation/qzString.h"
#include "foundation/qzSysUtils.h"
#include "foundation/qzUtilities.h"
#include "graphics/qzBitmap.h"
#include "shapes/ArrowHead.h"
#include "windows/qzCommonDialogs.h"
#include "windows/qzWindow.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <ostream>
#include <vector>

QZ_IMPLEMENT_DYNAMIC_CLASS(vkSymbolLibrary, vkTypeDefinition)

vkLibraryWindowLinks LibraryWindowLinks;

namespace {

const float libraryFileVersion = 1.87f;

// List nodes hold untyped pointers; the cast is right only for nodes of a library's symbol list.
vkSymbol* SymbolAt(qzNode* node)
{
    return (vkSymbol*)node->Data();
}

CanvasObject* ShapeAt(qzNode* node)
{
    return (CanvasObject*)node->Data();
}

// The clauses of a database, in order.
std::vector<PrologTerm*> Clauses(PrologDatabase& database)
{
    // Only the pointers are copied, so the terms stay in the database and the result must not be
    // used after it is gone.
    std::vector<PrologTerm*> all;
    for (qzNode* node = database.First(); node; node = node->Next())
        all.push_back((PrologTerm*)node->Data());
    return all;
}

// The cast is unchecked: a shape passed here must have a vkImageRecord as its client data, or
// none. A null shape gives null.
vkImageRecord* OwnRecord(CanvasObject* shape)
{
    return shape ? (vkImageRecord*)shape->GetClientData() : nullptr;
}

// The caller picks a value that no real attribute has, and gets it back when the clause lacks the
// name. The reader below passes -1 for "id" and "parent".
long IntegerAttribute(PrologTerm* clause, const char* name, long absent)
{
    long value = absent;
    clause->GetAttributeValue(name, value);
    return value;
}

// A word or string attribute as a text; empty when absent.
qzString TextAttribute(PrologTerm* clause, const char* name)
{
    // The database hands out an allocated copy of the text, which is freed here once the string
    // has its own.
    char* text = nullptr;
    clause->GetAttributeValue(name, text);
    qzString value(text ? text : "");
    delete[] text;
    return value;
}

void Message(const qzString& text, const char* title)
{
    qzMessageBox(text, title, qzOK);
}

// The drawn arrowheads of a line symbol, in order.
void DrawnArrows(CanvasObject* shape, std::vector<ArrowHead*>& arrows)
{
    if (!shape->IsKindOf(QZ_CLASSINFO(LineObject)))
        return;
    for (qzNode* node = ((LineObject*)shape)->GetArrows().First(); node; node = node->Next()) {
        ArrowHead* arrow = (ArrowHead*)node->Data();
        if (arrow->GetArrowType() == ARROW_METAFILE)
            arrows.push_back(arrow);
    }
}

// Reads a bitmap symbol's file through the search path; a missing or unreadable file is reported
// and the symbol stays without its picture.
void LoadSymbolBitmap(BitmapObject* shape)
{
    const char* file = shape->GetFilename();
    if (!file || !*file)
        return;
    // Messages show the name as the symbol has it, while the bitmap is read from the path that the
    // search found.
    qzString written(file);
    const char* found = SearchPath.FindValidPath(written);
    if (!found) {
        Message(qzString("Could not find file %s for bitmap symbol", (const char*)written), "Warning");
        return;
    }
    qzBitmap* bitmap = new qzBitmap(found, qzBITMAP_TYPE_BMP);
    if (!bitmap->Ok()) {
        delete bitmap;
        Message(qzString("Could not read bitmap file %s", (const char*)written), "Warning");
        return;
    }
    // From here the shape owns the bitmap and deletes it. On the failure path above nobody else
    // has it yet, so it is deleted there.
    shape->SetBitmap(bitmap);
    shape->SetDeleteBitmap(TRUE);
}

}  // namespace

// ---- Symbols ----

vkSymbol::vkSymbol(const char* symbolName, CanvasObject* symbolShape)
    : name(qzCopyString(symbolName)), shape(symbolShape), bitmap(nullptr), library(nullptr), toolIndex(0)
{
    // A symbol's shape is a pattern that belongs to no canvas. SetShape does the same for a
    // replacement.
    if (shape)
        shape->SetCanvas(nullptr);
}

// The editors are told while name, bitmap and shape are still whole, so a handler may look at the
// symbol once more. The symbol owns all three, and whoever deletes it must also remove its list
// node.
vkSymbol::~vkSymbol()
{
    NoteSymbolLibraryChange();
    if (SymbolEditorLinks.symbolDeleted)
        SymbolEditorLinks.symbolDeleted(this);
    delete[] name;
    DeleteBitmap();
    delete shape;
}

void vkSymbol::SetName(const char* text)
{
    // Copying before freeing lets the caller pass the symbol's present name, or a part of it.
    char* copy = qzCopyString(text);
    delete[] name;
    name = copy;
}

void vkSymbol::SetShape(CanvasObject* newShape)
{
    // Without this test, setting the shape that the symbol already has would delete it and then
    // keep the dead pointer. Any other shape passes into the symbol's ownership, and the former
    // one is deleted.
    if (newShape == shape)
        return;
    NoteSymbolLibraryChange();
    delete shape;
    shape = newShape;
    if (shape)
        shape->SetCanvas(nullptr);
}

void vkSymbol::DeleteBitmap()
{
    delete bitmap;
    // The pointer is cleared so that a second call, such as the destructor's, deletes nothing.
    bitmap = nullptr;
}

// ---- Libraries ----

vkSymbolLibrary::vkSymbolLibrary(const char* libraryName)
    : symbols(qzListKeyString), window(nullptr), x(10), y(10), width(300), height(230), geometryUnread(FALSE)
{
    NoteSymbolLibraryChange();
    if (libraryName)
        SetName(libraryName);
}

vkSymbolLibrary::~vkSymbolLibrary()
{
    NoteSymbolLibraryChange();
    // However the library goes (deleted, replaced, or with the user's definitions when a list
    // is loaded), none of its symbols stays selected.
    if (SymbolLibrarianInstance && SymbolLibrarianInstance->GetSelectedSymbol() &&
        SymbolLibrarianInstance->GetSelectedSymbol()->GetLibrary() == this)
        SymbolLibrarianInstance->SelectSymbol(nullptr);
    // The member is cleared before Close, so code that runs during the closing finds no window on
    // this library. This comes before the symbols are deleted, while a window could still be
    // showing them.
    if (qzWindow* open = window) {
        window = nullptr;
        open->Close(FALSE);
    }
    // The list does not own its data: the symbol is deleted first, through its node, and then the
    // node. Taking the first node each time avoids stepping from one that is gone.
    while (qzNode* node = symbols.First()) {
        delete SymbolAt(node);
        symbols.DeleteNode(node);
    }
}

// The comparison is exact: "Standard" gives 0, while "standard" or a library without a name gives
// 1.
int vkSymbolLibrary::IsUserDefined()
{
    return name && strcmp(name, "Standard") == 0 ? 0 : 1;
}

// Find is not a const method of the list, hence the cast; the lookup is not meant to change
// anything. A null name finds nothing.
vkSymbol* vkSymbolLibrary::FindSymbol(const char* symbolName) const
{
    qzNode* node = symbolName ? const_cast<qzList&>(symbols).Find(symbolName) : nullptr;
    return node ? SymbolAt(node) : nullptr;
}

// The library takes over the shape. Names are not checked for duplicates here, so a caller that
// wants them unique must ask FindSymbol first. A null name is filed under the empty key, and a
// null shape skips the record.
vkSymbol* vkSymbolLibrary::AddSymbol(const char* symbolName, CanvasObject* shape)
{
    vkSymbol* symbol = new vkSymbol(symbolName, shape);
    symbol->SetLibrary(this);
    symbols.Append(symbolName ? symbolName : "", symbol);
    NoteSymbolLibraryChange();
    // This back link is what GetShapeSymbol returns and what WriteShape uses to decide which shape
    // carries the symbol's name.
    if (vkImageRecord* record = OwnRecord(shape)) {
        record->symbol = symbol;
        record->mode = vkIMAGE_MODE_SYMBOL;
        record->SetImageName(symbolName);
    }
    modified = 1;
    return symbol;
}

// An unknown or null name changes nothing, not even the modified flag. The name is not used after
// the lookup, so passing the symbol's own name string works.
void vkSymbolLibrary::DeleteSymbol(const char* symbolName)
{
    qzNode* node = symbolName ? symbols.Find(symbolName) : nullptr;
    if (!node)
        return;
    delete SymbolAt(node);
    symbols.DeleteNode(node);
    NoteSymbolLibraryChange();
    modified = 1;
}

// Unlike DeleteSymbol, this marks the library modified even when it was already empty.
void vkSymbolLibrary::DeleteAllSymbols()
{
    while (qzNode* node = symbols.First()) {
        delete SymbolAt(node);
        symbols.DeleteNode(node);
    }
    NoteSymbolLibraryChange();
    modified = 1;
}

// AddSymbol sets this link only on the shape it is given, the top of the symbol's tree, and not on
// that shape's children.
vkSymbol* vkSymbolLibrary::GetShapeSymbol(CanvasObject* shape) const
{
    vkImageRecord* record = OwnRecord(shape);
    return record ? record->symbol : nullptr;
}

namespace {

// A line that is about to be read from a clause takes its points from there, so it goes without
// the default ones.
LineObject* CreateLine(vkLineShape* line, Bool withPoints)
{
    if (withPoints)
        line->MakeDefaultPoints();
    line->SetClientData(new vkImageRecord(vkIMAGE_ARC, line, nullptr));
    return line;
}

}  // namespace

// The line has neither label regions nor points yet: the caller must read them from a clause
// before using it.
LineObject* vkSymbolLibrary::CreateLineToRead()
{
    return CreateLine(new vkLineShape(LineObject::WithoutLabelRegions()), FALSE);
}

namespace {

// The box kinds' node shapes, with the default region or, for a read of a clause whose regions
// replace it, without; null for another kind.
CanvasObject* NewBoxShape(const char* type, bool toRead)
{
    const CanvasObject::WithoutDefaultRegion without;
    if (strcmp(type, "ellipse") == 0)
        return toRead ? new vkEllipseShape(10.0f, 10.0f, without) : new vkEllipseShape(10.0f, 10.0f);
    if (strcmp(type, "circle") == 0)
        return toRead ? new vkCircleShape(10.0f, without) : new vkCircleShape(10.0f);
    if (strcmp(type, "rectangle") == 0)
        return toRead ? new vkRectangleShape(10.0f, 10.0f, without) : new vkRectangleShape(10.0f, 10.0f);
    return nullptr;
}

}  // namespace

// Null means that the type is not one of the three box kinds, and no error is reported. As with
// CreateLineToRead, the shape is incomplete until its clause has been read, since it has no
// default region.
CanvasObject* vkSymbolLibrary::CreateBoxShapeToRead(const char* typeName)
{
    CanvasObject* shape = NewBoxShape(typeName ? typeName : "", true);
    if (shape)
        shape->SetClientData(new vkImageRecord(vkIMAGE_NODE, shape, nullptr));
    return shape;
}

// Makes a shape with its default parts and its image record. An unknown type, a null one included,
// is reported and gives null, which callers must check. Lines return early because CreateLine has
// already attached their record; a second one would replace it.
CanvasObject* vkSymbolLibrary::CreateShape(const char* typeName)
{
    const char* type = typeName ? typeName : "";
    CanvasObject* shape = NewBoxShape(type, false);
    if (!shape) {
        if (strcmp(type, "drawn") == 0)
            shape = new vkDrawnShape;
        else if (strcmp(type, "bitmap") == 0)
            shape = new vkBitmapShape;
        else if (strcmp(type, "text") == 0)
            shape = new vkTextShape(10.0f, 10.0f);
        else if (strcmp(type, "polygon") == 0)
            shape = new vkPolygonShape;
        else if (strcmp(type, "diamond") == 0)
            shape = new vkDiamondShape(10.0f, 10.0f);
        else if (strcmp(type, "composite") == 0)
            shape = new vkCompositeShape;
        else if (strcmp(type, "divided") == 0)
            shape = new vkDividedShape(10.0f, 10.0f);
        else if (strcmp(type, "division") == 0)
            shape = new vkDivisionShape;
        else if (strcmp(type, "line") == 0)
            return CreateLine(new vkLineShape, TRUE);
        else {
            ReportError(qzString("Don't know how to create a %s", type));
            return nullptr;
        }
    }
    int kind = shape->IsKindOf(QZ_CLASSINFO(LineObject)) ? vkIMAGE_ARC : vkIMAGE_NODE;
    shape->SetClientData(new vkImageRecord(kind, shape, nullptr));
    return shape;
}

void vkSymbolLibrary::WriteShape(CanvasObject* shape, PrologDatabase& database)
{
    // Every shape of the tree has its id before the first clause is made: a parent's clause
    // names its children and constraints by id.
    shape->AssignNewIds();
    PrologTerm* clause = new PrologTerm(shape->GetFunctor());
    PrologTermWriter writer(clause);
    shape->WritePrologAttributes(&writer);
    vkImageRecord* record = OwnRecord(shape);
    // Only the symbol's own shape gets the name; its children are written without one. On reading,
    // the name is looked up on top-level clauses alone.
    if (record && record->symbol && record->symbol->GetShape() == shape)
        clause->AddAttributeValueString("symbol_name", record->symbol->GetName());
    // The parent's clause goes in before its children's. ReadDefinition attaches each child as it
    // meets it, and can do so only when the parent's shape exists already.
    database.Append(clause);
    for (qzNode* node = shape->GetChildren().First(); node; node = node->Next())
        WriteShape(ShapeAt(node), database);
}

int vkSymbolLibrary::WriteDefinition(std::ostream& stream)
{
    PrologDatabase database;
    PrologTerm* header = new PrologTerm("symbol_library");
    header->AddAttributeValue("program_version", libraryFileVersion);
    if (name)
        header->AddAttributeValueString("name", name);
    database.Append(header);

    // Each drawn arrowhead gets a "metafile" clause with the arrowhead's id, by which
    // ReadDefinition returns the drawing to it. An arrowhead without a drawing still gets a
    // clause, so that it is not reported as missing on reading.
    for (qzNode* node = symbols.First(); node; node = node->Next()) {
        std::vector<ArrowHead*> arrows;
        DrawnArrows(SymbolAt(node)->GetShape(), arrows);
        for (ArrowHead* arrow : arrows) {
            PrologTerm* clause = new PrologTerm("metafile");
            clause->AddAttributeValue("id", arrow->GetId());
            PrologTermWriter writer(clause);
            if (arrow->GetMetaFile())
                arrow->GetMetaFile()->WritePrologAttributes(&writer);
            database.Append(clause);
        }
    }
    for (qzNode* node = symbols.First(); node; node = node->Next())
        if (CanvasObject* shape = SymbolAt(node)->GetShape())
            WriteShape(shape, database);

    database.Write(stream);
    // Buffered output may fail only when it is really written, so the flush must come before the
    // stream's state is tested.
    stream.flush();
    return stream.good() ? 1 : 0;
}

// Returns 0 when there is no file name, the file cannot be read or the header is missing; nothing
// has been added by then. Symbols are appended to those already in the library. A clause's client
// data carries its shape from pass to pass, and a clause without one is passed over.
int vkSymbolLibrary::ReadDefinition(qzStringList*)
{
    if (!fileName || !*fileName)
        return 0;
    NoteSymbolLibraryChange();
    // The index on the integer "id" is what lets HashFind below find a parent's clause.
    PrologDatabase database(PrologInteger, "id", 500);
    if (!database.Read(fileName))
        return 0;
    database.BeginFind();
    PrologTerm* header = database.FindClauseByFunctor("symbol_library");
    if (!header)
        return 0;
    float version = 0;
    header->GetAttributeValue("program_version", version);
    char* libraryName = nullptr;
    header->GetAttributeValue("name", libraryName);
    if (libraryName)
        SetName(libraryName);
    delete[] libraryName;

    // Ids in the file are registered before the first shape is created. Clauses without an id,
    // such as the header, are skipped.
    for (PrologTerm* clause : Clauses(database)) {
        long id = IntegerAttribute(clause, "id", -1);
        if (id != -1)
            qzRegisterId(id);
    }

    // The drawings of the arrowheads, by id, until their lines take them.
    std::map<long, DrawnMetaFile*> drawings;
    for (PrologTerm* clause : Clauses(database)) {
        if (!clause->IsFunctor("metafile"))
            continue;
        DrawnMetaFile* drawing = new DrawnMetaFile;
        drawing->ReadPrologAttributes(clause);
        long id = IntegerAttribute(clause, "id", -1);
        // A new id starts with a null slot. If two clauses share an id the later drawing wins, and
        // the earlier one is deleted here.
        DrawnMetaFile*& slot = drawings[id];
        delete slot;
        slot = drawing;
    }

    // Clauses are kept rather than shapes, because the symbol's name is read from the clause at
    // the end.
    std::vector<PrologTerm*> topLevel;
    std::vector<CanvasObject*> orphans;
    Bool missingDrawing = FALSE;
    for (PrologTerm* clause : Clauses(database)) {
        if (clause->IsFunctor("node_image")) {
            long parentId = IntegerAttribute(clause, "parent", -1);
            CanvasObject* shape = CreateShape(TextAttribute(clause, "type"));
            if (!shape)
                continue;
            shape->ReadPrologAttributes(clause);
            if (shape->IsKindOf(QZ_CLASSINFO(DrawnObject))) {
                float w, h;
                shape->GetOwnSize(&w, &h);
                ((DrawnObject*)shape)->GetMetaFile().SetExtent(w, h);
            }
            if (parentId == -1) {
                topLevel.push_back(clause);
            } else {
                // For a child with parent 12, this finds the "node_image" clause with id 12 and
                // takes the shape stored on it by an earlier turn of this loop. If that clause is
                // absent, comes later or gave no shape, the child is an orphan.
                PrologTerm* parentClause = database.HashFind("node_image", parentId);
                CanvasObject* parent = parentClause ? (CanvasObject*)parentClause->GetClientData() : nullptr;
                if (!parent) {
                    Message("Error! Cannot find parent for image.", "Error");
                    // An orphan's clause gets no client data, so later passes skip it and its own
                    // children become orphans too. Each therefore stands alone in the list and is
                    // deleted exactly once.
                    orphans.push_back(shape);
                    continue;
                }
                parent->GetChildren().Append(shape);
                shape->SetParent(parent);
                shape->SetDraggable(FALSE);
            }
            clause->SetClientData(shape);
        } else if (clause->IsFunctor("arc_image")) {
            CanvasObject* shape = CreateShape(TextAttribute(clause, "type"));
            if (!shape)
                continue;
            shape->ReadPrologAttributes(clause);
            if (!shape->IsKindOf(QZ_CLASSINFO(LineObject))) {
                // Only lines are arcs; another shape under this functor joins the node symbols.
                topLevel.push_back(clause);
                clause->SetClientData(shape);
                continue;
            }
            LineObject* line = (LineObject*)shape;
            float x1, y1, x2, y2;
            line->GetEnds(&x1, &y1, &x2, &y2);
            line->SetEnds(x1, y1, x2, y2);
            line->SetIgnoreArrowOffsets(TRUE);
            std::vector<ArrowHead*> arrows;
            DrawnArrows(line, arrows);
            for (ArrowHead* arrow : arrows) {
                auto found = drawings.find(arrow->GetId());
                if (found == drawings.end() || !found->second) {
                    missingDrawing = TRUE;
                    continue;
                }
                // The arrowhead takes the drawing, and erasing the entry keeps the clean-up below
                // from deleting it. A second arrowhead with the same id would count as having
                // none.
                arrow->SetMetaFile(found->second);
                drawings.erase(found);
            }
            topLevel.push_back(clause);
            clause->SetClientData(shape);
        }
    }
    // However many drawings are missing, the user sees one message.
    if (missingDrawing)
        Message("Could not find metafile for arc arrowhead.", "Error");

    // Constraints name shapes by id, so they wait until every shape has been made and attached.
    for (PrologTerm* clause : Clauses(database))
        if (clause->IsFunctor("node_image") && clause->GetClientData())
            ((CanvasObject*)clause->GetClientData())->ReadConstraints(clause, &database);
    for (PrologTerm* clause : Clauses(database)) {
        CanvasObject* shape = clause->IsFunctor("node_image") ? (CanvasObject*)clause->GetClientData() : nullptr;
        if (shape && shape->IsKindOf(QZ_CLASSINFO(BitmapObject)))
            LoadSymbolBitmap((BitmapObject*)shape);
    }
    ResolveCompositeDivisions(database);

    // Symbols are added last, in file order, when their shapes are complete.
    for (PrologTerm* clause : topLevel) {
        CanvasObject* shape = (CanvasObject*)clause->GetClientData();
        // A symbol without a name is kept under the empty name, so that saving keeps it.
        AddSymbol(TextAttribute(clause, "symbol_name"), shape);
    }
    // What is left in the map was claimed by no arrowhead and still belongs to this method.
    for (auto& kept : drawings)
        delete kept.second;
    // A child whose parent is missing belongs to no tree and no symbol.
    for (CanvasObject* orphan : orphans)
        delete orphan;

    ReadWindowGeometryWhenOpened();
    // AddSymbol has set the flag for every symbol, so it can be cleared only after the last one.
    modified = 0;
    return 1;
}

// ---- Window geometry ----

void vkSymbolLibrary::GeometryKey(char letter, char* buffer, size_t size) const
{
    if (!buffer || size == 0)
        return;
    size_t n = 0;
    const char* prefix = "library";
    for (const char* p = prefix; *p && n + 1 < size; p++)
        buffer[n++] = *p;
    // Spaces are dropped: "My Shapes" with 'X' gives "libraryMyShapesX". The limit of n + 2 keeps
    // room for the letter and the terminator: in a buffer of 200 the name ends at index 197 at the
    // latest, the letter takes 198 and the terminator 199. A long name is thus cut, but the four
    // keys still differ.
    for (const char* p = name ? name : ""; *p && n + 2 < size; p++)
        if (*p != ' ')
            buffer[n++] = *p;
    if (n + 1 < size)
        buffer[n++] = letter;
    buffer[n] = '\0';
}

void vkSymbolLibrary::ReadWindowGeometry()
{
    geometryUnread = FALSE;
    char key[200];
    GeometryKey('X', key, sizeof key);
    qzGetResource("morva", key, &x);
    GeometryKey('Y', key, sizeof key);
    qzGetResource("morva", key, &y);
    GeometryKey('W', key, sizeof key);
    qzGetResource("morva", key, &width);
    GeometryKey('H', key, sizeof key);
    qzGetResource("morva", key, &height);
}

// The keys must match those of ReadWindowGeometry. They contain the library's name, so a renamed
// library uses a different set. Clearing the flag lets the members count as current, with no read
// outstanding.
void vkSymbolLibrary::WriteWindowGeometry()
{
    geometryUnread = FALSE;
    char key[200];
    GeometryKey('X', key, sizeof key);
    qzWriteResource("morva", key, x);
    GeometryKey('Y', key, sizeof key);
    qzWriteResource("morva", key, y);
    GeometryKey('W', key, sizeof key);
    qzWriteResource("morva", key, width);
    GeometryKey('H', key, sizeof key);
    qzWriteResource("morva", key, height);
}

void vkSymbolLibrary::ShowWindow(Bool show)
{
    // Without the window layer's link, the call does nothing.
    if (LibraryWindowLinks.show)
        LibraryWindowLinks.show(this, show);
}

// ---- Composites read from a file ----

void ResolveCompositeDivisions(PrologDatabase& database)
{
    // Must run after the shapes have been stored as client data on their clauses. Clauses without
    // a "divisions" attribute, without a shape or with a shape that is no composite are passed
    // over.
    for (PrologTerm* clause : Clauses(database)) {
        if (!clause->IsFunctor("node_image") || !clause->AttributeValue("divisions"))
            continue;
        CanvasObject* shape = (CanvasObject*)clause->GetClientData();
        if (shape && shape->IsKindOf(QZ_CLASSINFO(CompositeObject)))
            DivisionObject::ReadDivisions((CompositeObject*)shape, clause, &database);
    }
}

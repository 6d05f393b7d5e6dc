// Symbol libraries: named collections of symbols, each a named tree of application shapes that
// node types, arc types, drop sites, junctions and annotations name by library and symbol name.
//
// A library is a type definition: it lives in the global definition list, which owns it, and is
// saved one per ".slb" file, a clause file of one "symbol_library" clause, a "metafile" clause
// per drawn arrowhead of the line symbols, and the "node_image" / "arc_image" clauses of every
// symbol's shapes (each shape before its children; the top shape carries "symbol_name").
//
// Each library keeps the geometry of its window in the "morva" section of WIN.INI under
// "library" + its name without blanks + X, Y, W or H, whatever the settings file.
#ifndef MORVA_APP_DEFINITIONS_SYMBOLLIBRARY_H
#define MORVA_APP_DEFINITIONS_SYMBOLLIBRARY_H

#include "app/cards/TypeDefinition.h"

class CanvasObject;
class LineObject;
class PrologDatabase;
class PrologTerm;
class qzBitmap;
class qzWindow;
class vkSymbolLibrary;

// A named shape of a library. It owns its name, its shape (never on a canvas) and the tool
// bitmap that the library window makes for it.
class vkSymbol : public qzObject
{
public:
    // Takes the shape and detaches it from any canvas; the tool bitmap is made when the library
    // window first shows the symbol.
    vkSymbol(const char* name, CanvasObject* shape);
    ~vkSymbol() override;
    vkSymbol(const vkSymbol&) = delete;
    vkSymbol& operator=(const vkSymbol&) = delete;

    const char* GetName() const { return name; }
    // A copy replaces the name; the library keeps listing the symbol under its first name until
    // it is read again.
    void SetName(const char* text);
    CanvasObject* GetShape() const { return shape; }
    // Deletes the previous shape and takes the new one, detached from any canvas.
    void SetShape(CanvasObject* newShape);
    vkSymbolLibrary* GetLibrary() const { return library; }
    void SetLibrary(vkSymbolLibrary* owner) { library = owner; }
    int GetToolIndex() const { return toolIndex; }
    void SetToolIndex(int index) { toolIndex = index; }

    // The tool bitmap, made on first use when the symbol has a shape.
    qzBitmap* GetBitmap();
    // Draws the shape into a new square tool bitmap of the setting "libraryBitmapSize"; the shape
    // keeps the position it was drawn at. Null without a shape.
    qzBitmap* MakeBitmap();
    void DeleteBitmap();

    char* name;
    CanvasObject* shape;
    qzBitmap* bitmap;
    vkSymbolLibrary* library;
    int toolIndex;
};

class vkSymbolLibrary : public vkTypeDefinition
{
    QZ_DECLARE_DYNAMIC_CLASS(vkSymbolLibrary)
public:
    // An empty library (unnamed for null) with the default geometry and no window.
    explicit vkSymbolLibrary(const char* libraryName = nullptr);
    // Closes the window, then deletes every symbol.
    ~vkSymbolLibrary() override;

    const char* GetFileExtension() override { return "slb"; }
    int IsCardType() override { return 0; }
    // 1, except for the built-in "Standard" library.
    int IsUserDefined() override;
    // Writes the ".slb" clauses; nonzero when the stream took them all. The modified flag is the
    // saver's to clear, once the file is complete.
    int WriteDefinition(std::ostream& stream) override;
    // Reads the file named by the file name; 0 without a name, for a file that does not parse
    // and without a "symbol_library" clause (what was filled so far stays).
    int ReadDefinition(qzStringList* namesInUse) override;

    vkSymbol* FindSymbol(const char* symbolName) const;
    // Appends a symbol of the shape under the name (not checked for uniqueness: callers ask
    // FindSymbol first); the shape's record then names the symbol in mode 2. Marks the library
    // modified.
    vkSymbol* AddSymbol(const char* symbolName, CanvasObject* shape);
    // Both mark the library modified when they delete something.
    void DeleteSymbol(const char* symbolName);
    void DeleteAllSymbols();
    qzList& GetSymbols() { return symbols; }
    // The symbol that the shape's own record names, or null.
    vkSymbol* GetShapeSymbol(CanvasObject* shape) const;

    // A new application shape of the type name with a new record (kind 2 for the line, else 1);
    // an unknown name is reported ("Don't know how to create a %s") and gives null.
    static CanvasObject* CreateShape(const char* typeName);
    // The line CreateShape makes, for a read of a clause: without what the read replaces (the
    // label regions, and the two points, which the read gives it when the clause has none).
    static LineObject* CreateLineToRead();
    // The node shape CreateShape makes, for a read of a clause, where the read replaces all it
    // would start with (the default region): the rectangle, the ellipse and the circle. Null,
    // without a report, for any other type name.
    static CanvasObject* CreateBoxShapeToRead(const char* typeName);
    // Appends the clauses of the shape and its descendants; shapes of id 0 get new ids.
    void WriteShape(CanvasObject* shape, PrologDatabase& database);

    // The window geometry in WIN.INI; reading keeps a value whose entry is missing.
    void ReadWindowGeometry();
    void WriteWindowGeometry();
    // The geometry is read when the window first opens (EnsureWindowGeometry): a library made at
    // start-up does not read WIN.INI before the program's window shows.
    void ReadWindowGeometryWhenOpened() { geometryUnread = TRUE; }
    void EnsureWindowGeometry()
    {
        if (geometryUnread)
            ReadWindowGeometry();
    }
    // The key of one coordinate (letter X, Y, W or H), cut to the key buffer.
    void GeometryKey(char letter, char* buffer, size_t size) const;

    // Opens (or raises) the library's window with show, closes it without. Nothing until the
    // library window is installed (LibraryWindowLinks).
    void ShowWindow(Bool show);
    qzWindow* GetWindow() const { return window; }
    void SetWindow(qzWindow* frame) { window = frame; }
    // Refills the window's tool bar, one toggle tool per symbol in library order.
    void RefreshWindow();
    // Ask for a file (null path) and a name, and add the symbol; TRUE when one was added.
    Bool LoadSymbolFromMetafile(const char* path);
    Bool LoadSymbolFromBitmap(const char* path);

    qzList symbols;  // vkSymbol keyed by the name it was added under; owned
    qzWindow* window;
    int x, y, width, height;

private:
    Bool geometryUnread;
};

// The library window's operations, installed by the window's layer: opening (or closing) a
// library's window, and turning a symbol's tool on or off in it.
struct vkLibraryWindowLinks {
    void (*show)(vkSymbolLibrary* library, Bool show) = nullptr;
    void (*toggleTool)(vkSymbol* symbol, Bool on) = nullptr;
};
extern vkLibraryWindowLinks LibraryWindowLinks;

// The divisions of the composites read from a shape file: each "node_image" clause whose shape is
// a composite with "divisions" takes them (once every shape of the file exists).
void ResolveCompositeDivisions(PrologDatabase& database);

#endif

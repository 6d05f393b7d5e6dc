// Resource files and the resource table.
//
// A resource file holds clause text (dialogs, panels, menu bars, menus, bitmaps, icons) inside C
// string declarations, beside "#define" and "#include" lines, so the same file also compiles as
// source. A resource table reads such files (or such text in a string) and keeps one entry per
// named resource; the builders at the end of this header make the real windows, controls, menus,
// bitmaps and icons from the entries.
#ifndef MORVA_CONTROLS_QZRESOURCE_H
#define MORVA_CONTROLS_QZRESOURCE_H

#include "foundation/qzHashTable.h"
#include "foundation/qzList.h"

class qzBitmap;
class qzIcon;
class qzColour;
class qzFont;
class qzMenu;
class qzMenuBar;
class qzWindow;
class qzPanel;
class PrologTerm;
class PrologDatabase;

// Platforms of a bitmap alternative.
#define qzRESOURCE_PLATFORM_WINDOWS 1
#define qzRESOURCE_PLATFORM_X 2
#define qzRESOURCE_PLATFORM_MAC 3
#define qzRESOURCE_PLATFORM_ANY 4

// One resource entry, or one part of one: a control of a dialog, an item of a menu, an
// alternative of a bitmap.
class qzItemResource : public qzObject
{
    QZ_DECLARE_DYNAMIC_CLASS(qzItemResource)
public:
    qzItemResource();
    // Frees the texts, the string list, the bitmap, the colours and every child entry.
    ~qzItemResource() override;

    qzItemResource(const qzItemResource&) = delete;
    qzItemResource& operator=(const qzItemResource&) = delete;

    const char* GetType() const { return type; }
    long GetX() const { return x; }
    long GetY() const { return y; }
    long GetWidth() const { return width; }
    long GetHeight() const { return height; }
    const char* GetTitle() const { return title; }
    const char* GetName() const { return name; }
    long GetStyle() const { return style; }
    long GetValue1() const { return value1; }
    long GetValue2() const { return value2; }
    long GetValue3() const { return value3; }
    long GetValue4() const { return value4; }
    const char* GetStringValue() const { return stringValue; }
    qzStringList* GetStringValues() const { return stringValues; }
    qzBitmap* GetBitmap() const { return bitmap; }
    qzColour* GetBackgroundColour() const { return backgroundColour; }
    qzColour* GetLabelColour() const { return labelColour; }
    qzColour* GetButtonColour() const { return buttonColour; }
    qzFont* GetButtonFont() const { return buttonFont; }
    qzFont* GetLabelFont() const { return labelFont; }
    qzList& GetChildren() { return children; }
    // The caller's XBM or XPM data registered under this entry (not owned).
    const void* GetData() const { return data; }

    // Store copies; the same pointer again changes nothing, null clears.
    void SetType(const char* text);
    void SetTitle(const char* text);
    void SetName(const char* text);
    void SetStringValue(const char* text);
    void SetSize(long newX, long newY, long newWidth, long newHeight);
    void SetStyle(long flags) { style = flags; }
    void SetValue1(long v) { value1 = v; }
    void SetValue2(long v) { value2 = v; }
    void SetValue3(long v) { value3 = v; }
    void SetValue4(long v) { value4 = v; }
    // Delete what they replace.
    void SetStringValues(qzStringList* values);
    void SetBackgroundColour(qzColour* colour);
    void SetLabelColour(qzColour* colour);
    void SetButtonColour(qzColour* colour);
    // Only store.
    void SetBitmap(qzBitmap* newBitmap) { bitmap = newBitmap; }
    void SetButtonFont(qzFont* font) { buttonFont = font; }
    void SetLabelFont(qzFont* font) { labelFont = font; }
    void SetData(const void* newData) { data = newData; }

    qzList children;  // qzItemResource, owned
    char* type;
    long x, y, width, height;
    char* title;
    char* name;
    long style;
    long value1, value2, value3, value4;
    char* stringValue;
    qzStringList* stringValues;
    qzBitmap* bitmap;
    qzColour* backgroundColour;
    qzColour* labelColour;
    qzColour* buttonColour;
    qzFont* buttonFont;  // shared from the global font list
    qzFont* labelFont;
    const void* data;
};

// The entries by key (string keys, 1000 buckets), and the "#define" names with their values.
// The table owns its entries; an entry's children are not in the table.
class qzResourceTable : public qzHashTable
{
    QZ_DECLARE_DYNAMIC_CLASS(qzResourceTable)
public:
    qzResourceTable();
    // Clears the table and frees the identifiers.
    ~qzResourceTable() override;

    qzResourceTable(const qzResourceTable&) = delete;
    qzResourceTable& operator=(const qzResourceTable&) = delete;

    virtual qzItemResource* FindResource(const char* resourceName);
    // Stores the entry under its name, else its title, else "no name"; an entry already under
    // that key leaves the table (it is not deleted).
    virtual void AddResource(qzItemResource* entry);
    // Removes and deletes the entry of that name; FALSE when there is none.
    virtual Bool DeleteResource(const char* resourceName);
    // FALSE only when the file cannot be opened.
    virtual Bool ParseResourceFile(const char* fileName);
    // Bare clause text; FALSE (with a warning, nothing added) when the clause reader rejects it.
    virtual Bool ParseResourceData(const char* text);
    // Does nothing.
    virtual Bool SaveResource(const char* fileName);
    // The data are the caller's and must outlive the entry.
    virtual Bool RegisterXPMData(const char* resourceName, const char** xpmData);
    virtual Bool RegisterXBMData(const char* resourceName, const char* bits, int bitmapWidth, int bitmapHeight);
    // The panel item of a control entry, placed on the panel, or null.
    virtual qzWindow* CreateItem(qzPanel* panel, qzItemResource* entry);
    // Deletes every entry; the identifiers stay.
    virtual void ClearTable();

    void AddIdentifier(const char* identifier, long value);
    // FALSE when the name is unknown.
    Bool FindIdentifier(const char* identifier, long* value) const;

    qzHashTable identifiers;
};

// The table every operation uses when it is given none.
extern qzResourceTable qzTheResourceTable;
// The same table under the name the window core knows it by.
extern qzResourceTable& GlobalResourceTable;

// A null table means qzTheResourceTable in all of these.
Bool qzResourceParseFile(const char* fileName, qzResourceTable* table = nullptr);
Bool qzResourceParseData(const char* text, qzResourceTable* table = nullptr);
// Text in file form; FALSE for a null text. The caller's text is not changed.
Bool qzResourceParseString(const char* text, qzResourceTable* table = nullptr);
// Reads only the "#define" lines; FALSE when the file cannot be opened.
Bool qzResourceParseIncludeFile(const char* fileName, qzResourceTable* table = nullptr);
Bool qzResourceRegisterBitmapData(const char* resourceName, const char* bits, int width, int height,
                                  qzResourceTable* table = nullptr);
Bool qzResourceRegisterBitmapData(const char* resourceName, const char** xpmData, qzResourceTable* table = nullptr);
Bool qzResourceClear(qzResourceTable* table = nullptr);
Bool qzResourceAddIdentifier(const char* identifier, long value, qzResourceTable* table = nullptr);
// 0 when the name is unknown.
long qzResourceGetIdentifier(const char* identifier, qzResourceTable* table = nullptr);

// The modal "Warning" box every reading and building problem goes to.
void qzResourceWarning(const char* message);
// Where the warnings go instead of the box while it is set: a host without a desktop, or a test
// that reads thousands of damaged files.
extern void (*qzResourceWarningHook)(const char* message);

// Style words ("qzCAPTION | qzSYSTEM_MENU") as flags; an unknown word warns and gives 0.
long qzResourceParseStyle(const char* text);
// The clauses of a database as entries of the table; answers TRUE.
Bool qzResourceInterpretResources(qzResourceTable* table, PrologDatabase* database);
// One menu term as an entry (a separator for anything but a non-empty list).
qzItemResource* qzResourceInterpretMenuItem(qzResourceTable* table, PrologTerm* term);
// The shared font of a font list term, or null.
qzFont* qzResourceInterpretFontSpec(PrologTerm* term);

// Builders.
qzBitmap* qzResourceCreateBitmap(const char* resourceName, qzResourceTable* table = nullptr);
qzIcon* qzResourceCreateIcon(const char* resourceName, qzResourceTable* table = nullptr);
qzMenu* qzResourceCreateMenu(const char* resourceName, qzResourceTable* table = nullptr);
// Fills the given bar, or a new one; null (the given bar untouched) for an unknown or non-menu name.
qzMenuBar* qzResourceCreateMenuBar(const char* resourceName, qzResourceTable* table = nullptr,
                                   qzMenuBar* menuBar = nullptr);
qzMenu* qzResourceMakeMenu(qzItemResource* entry);

// The number of colours a display of that depth shows, saturated at the largest long.
long qzResourceDisplayColours(int depth);
// The alternative of a bitmap or icon entry that suits a Windows display of that many colours.
qzItemResource* qzResourceChooseAlternative(qzItemResource* entry, long displayColours);

// Fills the panel's and the library clean-up's hooks (called by the controls layer's installer).
void qzInstallResourceServices();

#endif

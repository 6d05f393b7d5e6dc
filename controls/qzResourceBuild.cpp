// Building windows, panel items, menus, bitmaps and icons from resource entries, and the hooks
// through which the window core's panels and clean-up reach the resource table.
#include "controls/qzResource.h"

#include "controls/qzButton.h"
#include "controls/qzCheckBox.h"
#include "controls/qzChoice.h"
#include "controls/qzGauge.h"
#include "controls/qzListBox.h"
#include "controls/qzMessage.h"
#include "controls/qzMultiText.h"
#include "controls/qzRadioBox.h"
#include "controls/qzScrollBar.h"
#include "controls/qzText.h"

#include "graphics/qzBitmap.h"
#include "windows/qzControlServices.h"
#include "windows/qzMenu.h"
#include "windows/qzPanel.h"

#include <climits>
#include <cstdio>
#include <cstring>

namespace {

// Lets the builders hand on their optional table argument unchecked: null stands for
// qzTheResourceTable, anything else is used as given.
qzResourceTable* TableOr(qzResourceTable* table) { return table ? table : &qzTheResourceTable; }

// A null entry, or one without a type, answers false, so the result of FindResource can be passed
// in without a null check.
bool TypeIs(const qzItemResource* entry, const char* type)
{
    return entry && entry->GetType() && strcmp(entry->GetType(), type) == 0;
}

// The formats passed in cut the name at 300 characters, so the whole message fits the 512 bytes; a
// new format needs the same limit. A null name prints as nothing.
void WarnName(const char* format, const char* name)
{
    char text[512];
    snprintf(text, sizeof text, format, name ? name : "");
    qzResourceWarning(text);
}

// The alternative for this display, or null (with the warnings of a wrong entry).
qzItemResource* FindAlternative(const char* resourceName, qzResourceTable* table, bool icon)
{
    qzItemResource* entry = TableOr(table)->FindResource(resourceName);
    if (!entry) {
        WarnName(icon ? "Icon resource specification %.300s not found."
                      : "Bitmap resource specification %.300s not found.",
                 resourceName);
        return nullptr;
    }
    // The type is compared before the children are read, because the children of a menu or dialog
    // entry are not alternatives. An icon entry asked for as a bitmap warns and gives null.
    if (!TypeIs(entry, icon ? "qzIcon" : "qzBitmap")) {
        WarnName(icon ? "%.300s not an icon resource specification." : "%.300s not a bitmap resource specification.",
                 resourceName);
        return nullptr;
    }
    // Alternatives are compared by colour count, so the depth is converted first. The answer can
    // still be null, without a warning, when no alternative suits this display.
    return qzResourceChooseAlternative(entry, qzResourceDisplayColours(qzDisplayDepth()));
}

}  // namespace

// Doubles for each bit of depth: 4 gives 16, 8 gives 256, 24 gives 16777216. A depth of zero or
// less gives 1, and then an alternative that asks for 2 or more colours is passed over.
long qzResourceDisplayColours(int depth)
{
    // 2 to the depth overflows a long from 31 bits on (Wine reports 32): saturate.
    if (depth <= 0)
        return 1;
    if (depth >= 31)
        return LONG_MAX;
    return 1L << depth;
}

// Walks the children once in list order and keeps the best so far. On a display of 256 colours
// with counts 16, 256 and 65536, 16 is taken, 256 replaces it and 65536 is rejected. The result
// still belongs to the entry; null means that nothing suits.
qzItemResource* qzResourceChooseAlternative(qzItemResource* entry, long displayColours)
{
    if (!entry)
        return nullptr;
    qzItemResource* choice = nullptr;
    for (qzNode* node = entry->GetChildren().First(); node; node = node->Next()) {
        qzItemResource* alternative = (qzItemResource*)node->Data();
        long platform = alternative->GetValue2();
        if (platform != qzRESOURCE_PLATFORM_WINDOWS && platform != qzRESOURCE_PLATFORM_ANY)
            continue;
        // A count of 0 means none was given. Order matters here: an uncounted alternative replaces
        // the current choice, and a counted one that fits replaces an uncounted choice, so
        // uncounted then 16 gives 16, while 16 then uncounted gives the uncounted one.
        long colours = alternative->GetValue3();
        // No colour count always suits; among counted ones the largest the display shows wins.
        if (colours == 0 || (colours <= displayColours && (!choice || colours > choice->GetValue3())))
            choice = alternative;
    }
    return choice;
}

namespace {

// The flag picks the entry type and the wording of the warnings, and Picture is the class that
// gets built, so the two must agree. The new object passes to the caller.
template <class Picture>
Picture* CreatePicture(const char* resourceName, qzResourceTable* table, bool icon)
{
    qzItemResource* choice = FindAlternative(resourceName, table, icon);
    if (!choice)
        return nullptr;
    // Both in-memory types are turned away before the constructor, which is reached just with the
    // other bitmap types.
    if (choice->GetStyle() == qzBITMAP_TYPE_XBM_DATA) {
        qzResourceWarning("No XBM facility available!");
        return nullptr;
    }
    if (choice->GetStyle() == qzBITMAP_TYPE_XPM_DATA) {
        qzResourceWarning(icon ? "No XPM icon facility available!" : "No XPM facility available!");
        return nullptr;
    }
    Picture* picture = new Picture(choice->GetName(), choice->GetStyle());
    // A picture that did not load is deleted here, so callers have one failure to test for: null.
    if (!picture->Ok()) {
        delete picture;
        return nullptr;
    }
    return picture;
}

}  // namespace

qzBitmap* qzResourceCreateBitmap(const char* resourceName, qzResourceTable* table)
{
    return CreatePicture<qzBitmap>(resourceName, table, false);
}

qzIcon* qzResourceCreateIcon(const char* resourceName, qzResourceTable* table)
{
    return CreatePicture<qzIcon>(resourceName, table, true);
}

// Calls itself for a child that has children of its own, so submenus nest as deep as the entries
// do. A null entry gives an empty menu, not null.
qzMenu* qzResourceMakeMenu(qzItemResource* entry)
{
    qzMenu* menu = new qzMenu(nullptr, nullptr);
    if (!entry)
        return menu;
    for (qzNode* node = entry->GetChildren().First(); node; node = node->Next()) {
        qzItemResource* child = (qzItemResource*)node->Data();
        // Tested before the child count: a separator without children would otherwise be appended
        // as an ordinary item.
        if (TypeIs(child, "qzMenuSeparator"))
            menu->AppendSeparator();
        else if (child->GetChildren().Number() == 0)
            menu->Append(child->GetValue1(), child->GetTitle(), child->GetStringValue(), FALSE);
        else
            menu->Append(child->GetValue1(), child->GetTitle(), qzResourceMakeMenu(child), child->GetStringValue());
    }
    return menu;
}

// An unknown name and an entry of another type both give null, and unlike the bitmap and icon
// builders this one shows no warning.
qzMenu* qzResourceCreateMenu(const char* resourceName, qzResourceTable* table)
{
    qzItemResource* entry = TableOr(table)->FindResource(resourceName);
    if (!TypeIs(entry, "qzMenu"))
        return nullptr;
    return qzResourceMakeMenu(entry);
}

qzMenuBar* qzResourceCreateMenuBar(const char* resourceName, qzResourceTable* table, qzMenuBar* menuBar)
{
    qzItemResource* entry = TableOr(table)->FindResource(resourceName);
    if (!TypeIs(entry, "qzMenu"))
        return nullptr;
    // Reached after the type check, so a wrong name neither allocates a bar nor touches the given
    // one. New menus are added to whatever a given bar already holds.
    qzMenuBar* bar = menuBar ? menuBar : new qzMenuBar;
    for (qzNode* node = entry->GetChildren().First(); node; node = node->Next()) {
        qzItemResource* child = (qzItemResource*)node->Data();
        qzMenu* menu = qzResourceMakeMenu(child);
        // A menu the bar refuses has no other owner, so it is deleted here, and the loop goes on
        // with the next child.
        if (!bar->Append(menu, child->GetTitle()))
            delete menu;
    }
    return bar;
}

// ---------------------------------------------------------------------------------------------
// Panel items

namespace {

// The window name of the entry, or the item class's own default.
const char* NameOr(const qzItemResource* entry, const char* fallback)
{
    // Falls back for a null name; an empty name counts as a name and is kept.
    return entry->GetName() ? entry->GetName() : fallback;
}

// The bitmap of a bitmap button or message: made once per entry and kept there.
qzBitmap* EntryBitmap(qzItemResource* entry, qzResourceTable* table)
{
    // The string value is the resource name of the bitmap. Items made from one entry share the
    // bitmap, which the entry's destructor frees. A failed attempt stores null, so the next call
    // tries again.
    if (!entry->GetBitmap())
        entry->SetBitmap(qzResourceCreateBitmap(entry->GetStringValue(), table));
    return entry->GetBitmap();
}

// The entry's string values as a temporary array of the list's own texts.
struct Strings {
    int count = 0;
    char** array = nullptr;
    explicit Strings(const qzItemResource* entry)
    {
        if (qzStringList* values = entry->GetStringValues()) {
            count = values->Number();
            // A missing or empty list leaves a count of 0 and a null array, which the destructor
            // may still delete.
            if (count > 0)
                array = values->ListToArray(FALSE);
        }
    }
    // Frees the array but not the texts, which stay with the entry's list. Copying is ruled out
    // because two copies would delete the same array.
    ~Strings() { delete[] array; }
    Strings(const Strings&) = delete;
    Strings& operator=(const Strings&) = delete;
};

}  // namespace

// Picks the control class by the entry's type text and passes no callback. An unknown type, or a
// missing panel, entry or type, gives null. The meaning of value1 to value4 depends on the type,
// so each branch reads them its own way.
qzWindow* qzResourceTable::CreateItem(qzPanel* panel, qzItemResource* entry)
{
    if (!panel || !entry || !entry->GetType())
        return nullptr;
    const char* type = entry->GetType();
    const char* title = entry->GetTitle();
    const int x = (int)entry->GetX(), y = (int)entry->GetY();
    const int width = (int)entry->GetWidth(), height = (int)entry->GetHeight();
    const long style = entry->GetStyle();

    qzItem* item = nullptr;
    if (strcmp(type, "qzButton") == 0) {
        if (entry->GetStringValue()) {
            // A string value makes this a bitmap button. The name is looked up in this same table,
            // and when no bitmap comes back there is no item at all, rather than a button with the
            // title.
            qzBitmap* bitmap = EntryBitmap(entry, this);
            if (!bitmap)
                return nullptr;
            item = new qzButton(panel, nullptr, bitmap, x, y, width, height, style, NameOr(entry, "button"));
        } else {
            item = new qzButton(panel, nullptr, title, x, y, width, height, style, NameOr(entry, "button"));
        }
    } else if (strcmp(type, "qzMessage") == 0) {
        if (entry->GetStringValue()) {
            qzBitmap* bitmap = EntryBitmap(entry, this);
            if (!bitmap)
                return nullptr;
            item = new qzMessage(panel, bitmap, x, y, width, height, style, NameOr(entry, "message"));
        } else {
            item = new qzMessage(panel, title, x, y, width, height, style, NameOr(entry, "message"));
        }
    } else if (strcmp(type, "qzText") == 0) {
        item = new qzText(panel, nullptr, title, entry->GetStringValue(), x, y, width, height, style,
                          NameOr(entry, "text"));
    } else if (strcmp(type, "qzMultiText") == 0) {
        item = new qzMultiText(panel, nullptr, title, entry->GetStringValue(), x, y, width, height, style,
                               NameOr(entry, "text"));
    } else if (strcmp(type, "qzCheckBox") == 0) {
        qzCheckBox* box = new qzCheckBox(panel, nullptr, title, x, y, width, height, style, NameOr(entry, "checkBox"));
        box->SetValue((int)entry->GetValue1());
        item = box;
    } else if (strcmp(type, "qzGauge") == 0) {
        qzGauge* gauge = new qzGauge(panel, title, (int)entry->GetValue2(), x, y, width, height, style,
                                     NameOr(entry, "gauge"));
        gauge->SetValue((int)entry->GetValue1());
        item = gauge;
    } else if (strcmp(type, "qzRadioButton") == 0) {
        // The comparison turns a non-zero long into a plain truth value before the cast to Bool.
        item = new qzRadioButton(panel, nullptr, title, (Bool)(entry->GetValue1() != 0), x, y, width, height, style,
                                 NameOr(entry, "radioButton"));
    } else if (strcmp(type, "qzScrollBar") == 0) {
        // With position 30, object length 100 and view length 20, the first SetValue stops at 1,
        // the end of a new bar's range. The first object length gives a range of 99, the second,
        // with the view length known, 80, and then 30 holds.
        qzScrollBar* bar = new qzScrollBar(panel, nullptr, x, y, width, height, style, NameOr(entry, "scrollBar"));
        bar->SetValue((int)entry->GetValue1());
        bar->SetPageLength((int)entry->GetValue2());
        bar->SetObjectLength((int)entry->GetValue3());
        bar->SetViewLength((int)entry->GetValue4());
        // The first position was clamped to the new bar's range, and the view length counts only
        // from the next object length: both again, so that the bar shows what the entry says.
        bar->SetObjectLength((int)entry->GetValue3());
        bar->SetValue((int)entry->GetValue1());
        item = bar;
    } else if (strcmp(type, "qzSlider") == 0) {
        // Value1 is the start value, value2 the minimum and value3 the maximum. The width comes
        // before x and y in this constructor, and the entry's height is not used.
        item = new qzSlider(panel, nullptr, title, (int)entry->GetValue1(), (int)entry->GetValue2(),
                            (int)entry->GetValue3(), width, x, y, style, NameOr(entry, "slider"));
    } else if (strcmp(type, "qzGroupBox") == 0) {
        item = new qzGroupBox(panel, title, x, y, width, height, style, NameOr(entry, "groupBox"));
    } else if (strcmp(type, "qzListBox") == 0) {
        // Must stay alive until the constructor returns; the array is freed at the end of this
        // branch.
        Strings strings(entry);
        item = new qzListBox(panel, nullptr, title, (int)entry->GetValue1(), x, y, width, height, strings.count,
                             strings.array, style, NameOr(entry, "listBox"));
    } else if (strcmp(type, "qzChoice") == 0) {
        Strings strings(entry);
        item = new qzChoice(panel, nullptr, title, x, y, width, height, strings.count, strings.array, style,
                            NameOr(entry, "choice"));
    } else if (strcmp(type, "qzRadioBox") == 0) {
        Strings strings(entry);
        item = new qzRadioBox(panel, nullptr, title, x, y, width, height, strings.count, strings.array,
                              (int)entry->GetValue1(), style, NameOr(entry, "radioBox"));
    }
    if (!item)
        return nullptr;
    // Set after creation, and just when the entry names a font, so that otherwise the item keeps
    // the fonts it was created with.
    if (entry->GetLabelFont())
        item->SetLabelFont(entry->GetLabelFont());
    if (entry->GetButtonFont())
        item->SetButtonFont(entry->GetButtonFont());
    return item;
}

// ---------------------------------------------------------------------------------------------
// Hooks of the window core

namespace {

// The hooks receive the table as a plain qzObject. An object of another class gives null here, and
// the hooks then answer FALSE or null.
qzResourceTable* AsTable(qzObject* table)
{
    return table && table->IsKindOf(QZ_CLASSINFO(qzResourceTable)) ? (qzResourceTable*)table : nullptr;
}

qzObject* GlobalTable() { return &qzTheResourceTable; }

// Unlike the builders, this does not replace a null table by the global one. On FALSE the record
// is left as it was.
Bool FindPanelResource(qzObject* table, const char* resourceName, qzPanelResource* record)
{
    qzResourceTable* t = AsTable(table);
    qzItemResource* entry = t ? t->FindResource(resourceName) : nullptr;
    if (!entry || !record)
        return FALSE;
    record->typeName = entry->GetType();
    record->title = entry->GetTitle();
    record->style = entry->GetStyle();
    record->firstValue = entry->GetValue1();
    record->x = (int)entry->GetX();
    record->y = (int)entry->GetY();
    record->width = (int)entry->GetWidth();
    record->height = (int)entry->GetHeight();
    record->name = entry->GetName();
    record->buttonFont = entry->GetButtonFont();
    record->labelFont = entry->GetLabelFont();
    record->backgroundColour = entry->GetBackgroundColour();
    record->labelColour = entry->GetLabelColour();
    record->buttonColour = entry->GetButtonColour();
    // The entry itself goes along as the description, the kind of object ItemCount and Item
    // expect.
    record->description = entry;
    return TRUE;
}

// Casts without a class check, so the description must be a qzItemResource: one from
// FindPanelResource or a child from Item.
int ItemCount(qzObject* description)
{
    return description ? ((qzItemResource*)description)->GetChildren().Number() : 0;
}

qzObject* Item(qzObject* description, int index)
{
    qzNode* node = description ? ((qzItemResource*)description)->GetChildren().Nth(index) : nullptr;
    return node ? node->Data() : nullptr;
}

qzWindow* CreateItemHook(qzObject* table, qzWindow* panel, qzObject* itemDescription)
{
    qzResourceTable* t = AsTable(table);
    // The panel arrives as a qzWindow, so its class is checked before the cast below; the
    // description is cast unchecked.
    if (!t || !panel || !itemDescription || !qzIsKindOfClass(panel, "qzPanel"))
        return nullptr;
    return t->CreateItem((qzPanel*)panel, (qzItemResource*)itemDescription);
}

void ClearGlobalTable() { qzTheResourceTable.ClearTable(); }

}  // namespace

// Connects the window core, which sees tables and entries just as qzObject, to the functions
// above. These are plain assignments, so a second call changes nothing.
void qzInstallResourceServices()
{
    qzPanelResources.globalTable = GlobalTable;
    qzPanelResources.findPanelResource = FindPanelResource;
    qzPanelResources.itemCount = ItemCount;
    qzPanelResources.item = Item;
    qzPanelResources.createItem = CreateItemHook;
    qzControlLayer.clearResourceTable = ClearGlobalTable;
}

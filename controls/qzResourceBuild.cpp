// Building windows, panel items, menus, bitmaps and icons from resource entries, and the hooks
// through which the window core's panels and clean-up reach the resource table.
#include "controls/qzResource.h"

#include "graphics/qzBitmap.h"
#include "windows/qzControlServices.h"
#include "windows/qzMenu.h"
#include "windows/qzPanel.h"

#include <climits>
#include <cstdio>
#include <cstring>

namespace {

qzResourceTable* TableOr(qzResourceTable* table) { return table ? table : &qzTheResourceTable; }

bool TypeIs(const qzItemResource* entry, const char* type)
{
    return entry && entry->GetType() && strcmp(entry->GetType(), type) == 0;
}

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
    if (!TypeIs(entry, icon ? "qzIcon" : "qzBitmap")) {
        WarnName(icon ? "%.300s not an icon resource specification." : "%.300s not a bitmap resource specification.",
                 resourceName);
        return nullptr;
    }
    return qzResourceChooseAlternative(entry, qzResourceDisplayColours(qzDisplayDepth()));
}

}  // namespace

long qzResourceDisplayColours(int depth)
{
    // 2 to the depth overflows a long from 31 bits on (Wine reports 32): saturate.
    if (depth <= 0)
        return 1;
    if (depth >= 31)
        return LONG_MAX;
    return 1L << depth;
}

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
        long colours = alternative->GetValue3();
        // No colour count always suits; among counted ones the largest the display shows wins.
        if (colours == 0 || (colours <= displayColours && (!choice || colours > choice->GetValue3())))
            choice = alternative;
    }
    return choice;
}

namespace {

template <class Picture>
Picture* CreatePicture(const char* resourceName, qzResourceTable* table, bool icon)
{
    qzItemResource* choice = FindAlternative(resourceName, table, icon);
    if (!choice)
        return nullptr;
    if (choice->GetStyle() == qzBITMAP_TYPE_XBM_DATA) {
        qzResourceWarning("No XBM facility available!");
        return nullptr;
    }
    if (choice->GetStyle() == qzBITMAP_TYPE_XPM_DATA) {
        qzResourceWarning(icon ? "No XPM icon facility available!" : "No XPM facility available!");
        return nullptr;
    }
    Picture* picture = new Picture(choice->GetName(), choice->GetStyle());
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

qzMenu* qzResourceMakeMenu(qzItemResource* entry)
{
    qzMenu* menu = new qzMenu(nullptr, nullptr);
    if (!entry)
        return menu;
    for (qzNode* node = entry->GetChildren().First(); node; node = node->Next()) {
        qzItemResource* child = (qzItemResource*)node->Data();
        if (TypeIs(child, "qzMenuSeparator"))
            menu->AppendSeparator();
        else if (child->GetChildren().Number() == 0)
            menu->Append(child->GetValue1(), child->GetTitle(), child->GetStringValue(), FALSE);
        else
            menu->Append(child->GetValue1(), child->GetTitle(), qzResourceMakeMenu(child), child->GetStringValue());
    }
    return menu;
}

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
    qzMenuBar* bar = menuBar ? menuBar : new qzMenuBar;
    for (qzNode* node = entry->GetChildren().First(); node; node = node->Next()) {
        qzItemResource* child = (qzItemResource*)node->Data();
        qzMenu* menu = qzResourceMakeMenu(child);
        if (!bar->Append(menu, child->GetTitle()))
            delete menu;
    }
    return bar;
}

// ---------------------------------------------------------------------------------------------
// Panel items

qzWindow* qzResourceTable::CreateItem(qzPanel* panel, qzItemResource* entry)
{
    if (!panel || !entry || !entry->GetType())
        return nullptr;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Hooks of the window core

namespace {

qzResourceTable* AsTable(qzObject* table)
{
    return table && table->IsKindOf(QZ_CLASSINFO(qzResourceTable)) ? (qzResourceTable*)table : nullptr;
}

qzObject* GlobalTable() { return &qzTheResourceTable; }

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
    record->description = entry;
    return TRUE;
}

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
    if (!t || !panel || !itemDescription || !qzIsKindOfClass(panel, "qzPanel"))
        return nullptr;
    return t->CreateItem((qzPanel*)panel, (qzItemResource*)itemDescription);
}

void ClearGlobalTable() { qzTheResourceTable.ClearTable(); }

}  // namespace

void qzInstallResourceServices()
{
    qzPanelResources.globalTable = GlobalTable;
    qzPanelResources.findPanelResource = FindPanelResource;
    qzPanelResources.itemCount = ItemCount;
    qzPanelResources.item = Item;
    qzPanelResources.createItem = CreateItemHook;
    qzControlLayer.clearResourceTable = ClearGlobalTable;
}

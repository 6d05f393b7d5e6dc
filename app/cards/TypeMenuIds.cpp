/*
 * Gives out the menu ids of a card's Style and custom entries and turns a command id back into its
 * entry. StyleId and BuildCustomMenu use the fixed ranges while an id fits; past that, both draw
 * on one running counter and record the id in moreIds, which Lookup searches last. Clear restarts
 * that counter, so it belongs before a rebuild of the menus, not while the old ones can still send
 * commands.
 */
#include "app/cards/TypeMenuIds.h"

#include "app/cards/EventHandlers.h"
#include "app/cards/TypeDefinition.h"
#include "foundation/qzProlog.h"
#include "foundation/qzUtilities.h"
#include "windows/qzMenu.h"

vkTypeMenuIds::vkTypeMenuIds(int styleFirst, int styleLast, int customFirst, int customLast, int firstFree)
    : styleFirst(styleFirst), styleLast(styleLast), customFirst(customFirst), customLast(customLast),
      firstFree(firstFree), nextId(firstFree)
{
}

void vkTypeMenuIds::Clear()
{
    moreIds.clear();
    customLabels.clear();
    nextId = firstFree;
}

int vkTypeMenuIds::StyleId(int blockType)
{
    // With a Style range of 500 to 509, block type 9 gets 509, while type 10 or -1 takes the next
    // free id and a record in moreIds.
    int id = styleFirst + blockType;
    if (blockType >= 0 && id <= styleLast)
        return id;
    id = nextId++;
    moreIds.push_back({id, STYLE, blockType});
    return id;
}

void vkTypeMenuIds::AppendStyleEntry(qzMenu* menu, int blockType, const char* name)
{
    menu->Append(StyleId(blockType), (std::string("&") + (name ? name : "")).c_str());
}

qzMenu* vkTypeMenuIds::BuildCustomMenu(vkTypeDefinition* definition)
{
    customLabels.clear();
    if (!definition || !definition->GetCustomMenuName() || definition->customMenuItems.Number() == 0)
        return nullptr;
    qzMenu* custom = new qzMenu;
    int entry = 0;
    for (qzNode* node = definition->customMenuItems.First(); node; node = node->Next(), entry++) {
        const char* label = qzStringList::StringAt(node);
        int id = customFirst + entry;
        if (id > customLast) {
            id = nextId++;
            moreIds.push_back({id, CUSTOM, entry});
        }
        custom->Append(id, label);
        // One label is stored per entry, an empty one if stripping gives null, so that an entry's
        // index is also its index in customLabels.
        char* stripped = qzStripMenuCodes(label);
        customLabels.push_back(stripped ? stripped : "");
    }
    return custom;
}

int vkTypeMenuIds::Lookup(int id, int* value) const
{
    // The fixed ranges are answered by arithmetic alone, even for an id that no entry was given; a
    // custom index may thus lie past the labels, where CustomLabel answers null.
    if (id >= styleFirst && id <= styleLast) {
        *value = id - styleFirst;
        return STYLE;
    }
    if (id >= customFirst && id <= customLast) {
        *value = id - customFirst;
        return CUSTOM;
    }
    for (const MoreId& more : moreIds)
        if (more.id == id) {
            *value = more.value;
            return more.kind;
        }
    return NONE;
}

const char* vkTypeMenuIds::CustomLabel(int index) const
{
    return index >= 0 && index < (int)customLabels.size() ? customLabels[(size_t)index].c_str() : nullptr;
}

void vkTypeMenuIds::RunCustomEntry(int index, const char* eventClass, long cardId) const
{
    if (const char* label = CustomLabel(index))
        RaiseScriptNotification(eventClass, "CustomMenu", new PrologTerm(cardId), new PrologTerm(PrologString, label),
                                (PrologTerm*)nullptr);
}

// The menu ids of a typed card's Style entries and custom menu. The first block types and the
// first custom entries have fixed ranges of ids that scripts may send (the range's first id plus
// the block type's number, or plus the entry's index); block types outside the Style range and
// custom entries past the custom range take ids of their own from a first free id on, and the
// card asks this table what such an id stands for.
#ifndef MORVA_APP_CARDS_TYPEMENUIDS_H
#define MORVA_APP_CARDS_TYPEMENUIDS_H

#include <string>
#include <vector>

class qzMenu;
class vkTypeDefinition;

class vkTypeMenuIds
{
public:
    vkTypeMenuIds(int styleFirst, int styleLast, int customFirst, int customLast, int firstFree);

    // Forgets the ids given out and the custom labels (a menu bar is built anew).
    void Clear();
    // The Style entry's id of the block type.
    int StyleId(int blockType);
    // Appends the Style entry of a block type: "&" and its name.
    void AppendStyleEntry(qzMenu* menu, int blockType, const char* name);
    // The type's custom menu, its entries labelled as the type has them; the labels without
    // their menu codes are kept for the handler. Null when the type has no custom menu name or
    // no entries.
    qzMenu* BuildCustomMenu(vkTypeDefinition* definition);

    enum { NONE, STYLE, CUSTOM };
    // What the command id stands for: STYLE with the block type, CUSTOM with the entry's index,
    // or NONE.
    int Lookup(int id, int* value) const;
    // The custom entry's label without its menu codes; null past the entries of the menu built.
    const char* CustomLabel(int index) const;
    // Calls the event class's "CustomMenu" handler as (handler card-id "label") for the entry of
    // the menu built; nothing past its entries.
    void RunCustomEntry(int index, const char* eventClass, long cardId) const;
    const std::vector<std::string>& CustomLabels() const { return customLabels; }

private:
    struct MoreId {
        int id;
        int kind;
        int value;
    };
    int styleFirst, styleLast, customFirst, customLast, firstFree, nextId;
    std::vector<MoreId> moreIds;
    std::vector<std::string> customLabels;
};

#endif

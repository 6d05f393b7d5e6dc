// What can live in the index: the registered card, link and item type names, the tree of object
// kind codes that every indexed object carries, the factories that turn a type name into a new
// card, link or item, and the card-type chooser.
//
// A type chosen from the definition list reaches the card made next through a pending-type slot:
// the card's own creation takes the name from there.
#ifndef MORVA_APP_CARDS_TYPEREGISTRY_H
#define MORVA_APP_CARDS_TYPEREGISTRY_H

#include "foundation/qzList.h"

class qzWindow;
class vkCard;

// One registered type name.
class vkTypeNameEntry : public qzObject
{
public:
    vkTypeNameEntry(const char* name, int offered);
    ~vkTypeNameEntry() override;

    char* name;
    int offered;  // whether the card-type chooser offers it
};

// A list of type names; it owns its entries.
class vkTypeNameList : public qzList
{
public:
    vkTypeNameList();

    void AddType(const char* name, int offered);
    int HasType(const char* name) const;
    // Asks for a card type (a plain choice, or the "Card Types" dialog when the setting
    // "displayCategories" is on) and answers the card kind name to create, setting the pending
    // type of a user type; null when cancelled.
    const char* ChooseCardType(const char* prompt);
};

extern vkTypeNameList CardTypeNames;
extern vkTypeNameList LinkTypeNames;
extern vkTypeNameList ItemTypeNames;

// The kind codes.
enum {
    vkKIND_ANY = 0,
    vkKIND_CARD = 1,
    vkKIND_DIAGRAM_CARD = 2,
    vkKIND_EXPANSION_CARD = 3,
    vkKIND_TEXT_CARD = 4,
    vkKIND_HYPERTEXT_CARD = 5,
    vkKIND_MEDIA_CARD = 7,
    vkKIND_ITEM = 20,
    vkKIND_LINK = 21,
    vkKIND_DIAGRAM_ITEM = 22,
    vkKIND_EXPANSION_LINK = 23,
    vkKIND_HYPERTEXT_ITEM = 24,
    vkKIND_MEDIA_ITEM = 25,
    vkKIND_ARC_OR_NODE = 40,
    vkKIND_DIAGRAM_NODE = 41,
    vkKIND_DIAGRAM_ARC = 42,
    vkKIND_DIAGRAM_IMAGE = 43,
    vkKIND_NODE_IMAGE = 44,
    vkKIND_ARC_IMAGE = 45
};

class vkObjectKindEntry : public qzObject
{
public:
    vkObjectKindEntry(const char* name, int parent);
    ~vkObjectKindEntry() override;

    char* name;
    int parent;  // 0 for a root
};

// The kinds, keyed by code; it owns its entries.
class vkObjectKindTable : public qzList
{
public:
    vkObjectKindTable();

    void AddKind(int code, int parentCode, const char* name);
};

extern vkObjectKindTable ObjectKindTable;

// Fills the three type name lists and the kind table (again from empty when called twice).
void RegisterStandardTypes();
// Whether the kind is the wanted one or descends from it; every registered kind and 0 pass 0.
int IsObjectKindOf(int kind, int wanted);
// "any" for 0, the registered name, or null for an unknown code.
const char* GetObjectKindName(int kind);
// The first card of the index of the kind (or a kind below it) whose event class is the type name
// (a hypertext or media card's type); null when none.
vkCard* FindCardOfType(int cardKind, const char* typeName);

// The user type chosen last, for the card made next (owned; null when none).
extern char* PendingDiagramType;
extern char* PendingHypertextType;
extern char* PendingMediaType;
// Replaces the slot's string with a copy (null clears it).
void SetPendingType(char** slot, const char* name);

// The makers of each kind, filled by the layer that builds it; each is given the type name, which
// the object keeps as its own. Until a maker is filled its kind is not made (null).
struct vkKindMakers {
    qzObject* (*textCard)(const char* typeName) = nullptr;
    qzObject* (*hypertextCard)(const char* typeName) = nullptr;
    qzObject* (*mediaCard)(const char* typeName) = nullptr;
    qzObject* (*diagramCard)(const char* typeName) = nullptr;
    qzObject* (*expansionCard)(const char* typeName) = nullptr;
    qzObject* (*link)(const char* typeName) = nullptr;
    qzObject* (*expansionLink)(const char* typeName) = nullptr;
    qzObject* (*item)(const char* typeName) = nullptr;
    qzObject* (*diagramItem)(const char* typeName) = nullptr;
    qzObject* (*hypertextItem)(const char* typeName) = nullptr;
    qzObject* (*mediaItem)(const char* typeName) = nullptr;
};
extern vkKindMakers KindMakers;

// The factories: new objects, not yet in the index. A user type's name makes a card of its kind
// and sets the kind's pending type; unknown card and item names give null; any link name other
// than "Expansion link" makes a plain link.
qzObject* CreateCardByTypeName(const char* typeName);
qzObject* CreateLinkByTypeName(const char* typeName);
qzObject* CreateItemByTypeName(const char* typeName);

// The modal "Card Types" dialog: categories on the left, their types on the right. Same answer
// as vkTypeNameList::ChooseCardType, but a plain "Hypertext card" or "Media card" leaves the
// pending slot as it was.
const char* ChooseCardTypeByCategory(qzWindow* parent, const char* prompt, const char* helpKeyword);

#endif

/*
 * Keeps the names of the standard card, link and item types and the tree of object kinds, lets the
 * user pick a card type, and makes objects from type names through the functions in KindMakers.
 * Picking a user-defined type gives two results: the chooser returns the name of the card kind,
 * and the type's own name is left in the pending slot of that kind. RegisterStandardTypes has to
 * run before the choosers and the kind tests, since they read the tables it fills.
 */
#include "app/cards/TypeRegistry.h"

#include "app/cards/Card.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/Preferences.h"
#include "app/cards/TypeDefinition.h"
#include "controls/qzButton.h"
#include "controls/qzListBox.h"
#include "controls/qzTextDialogs.h"
#include "foundation/qzHelp.h"
#include "foundation/qzSysUtils.h"
#include "foundation/qzUtilities.h"
#include "graphics/qzStockObjects.h"
#include "windows/qzDialogBox.h"

#include <cstring>

vkTypeNameList CardTypeNames;
vkTypeNameList LinkTypeNames;
vkTypeNameList ItemTypeNames;
vkObjectKindTable ObjectKindTable;
// Each slot owns its string or is null. SetPendingType is the way to change one, as it frees the
// old string and stores a copy.
char* PendingDiagramType = nullptr;
char* PendingHypertextType = nullptr;
char* PendingMediaType = nullptr;
vkKindMakers KindMakers;

namespace {

// These texts serve as type names, as list rows and as the choosers' answers. They are static, so
// a caller can keep an answer and must not free it.
const char* const diagramCard = "Diagram card";
const char* const hypertextCard = "Hypertext card";
const char* const textCard = "Text card";
const char* const mediaCard = "Media card";

qzObject* Make(qzObject* (*maker)(const char*), const char* typeName)
{
    // A kind whose maker is not installed gives null instead of a call through a null pointer, so
    // the Create functions can answer null even for a name they know.
    return maker ? maker(typeName) : nullptr;
}

Bool Is(const char* a, const char* b)
{
    // Null equals nothing, not even another null, which lets callers pass an unset name or
    // category without a test of their own.
    return a && b && strcmp(a, b) == 0;
}

// The card kind name of a definition's kind (diagram, hypertext or media), else null.
const char* CardKindOf(int definitionKind)
{
    // Symbol libraries and -1 both give null, and FillTypes relies on that to leave out
    // definitions that are not for cards.
    switch (definitionKind) {
    case vkDEFINITION_DIAGRAM:
        return diagramCard;
    case vkDEFINITION_HYPERTEXT:
        return hypertextCard;
    case vkDEFINITION_MEDIA:
        return mediaCard;
    default:
        return nullptr;
    }
}

// The pending slot of a card kind name, or null.
char** PendingSlotOf(const char* cardKind)
{
    // The kind is compared by text, not by address. "Text card" has no slot, as text cards have no
    // definitions, and a null kind gets null too.
    if (Is(cardKind, diagramCard))
        return &PendingDiagramType;
    if (Is(cardKind, hypertextCard))
        return &PendingHypertextType;
    if (Is(cardKind, mediaCard))
        return &PendingMediaType;
    return nullptr;
}

}  // namespace

// ---- Type names ----

vkTypeNameEntry::vkTypeNameEntry(const char* text, int offer) : name(qzCopyString(text ? text : "")), offered(offer)
{
}

vkTypeNameEntry::~vkTypeNameEntry()
{
    delete[] name;
}

vkTypeNameList::vkTypeNameList()
{
    // The list owns its entries: clearing it deletes them along with their names.
    DeleteContents(TRUE);
}

void vkTypeNameList::AddType(const char* name, int offered)
{
    Append(new vkTypeNameEntry(name, offered));
}

int vkTypeNameList::HasType(const char* name) const
{
    for (qzNode* node = First(); node; node = node->Next())
        if (Is(((vkTypeNameEntry*)node->Data())->name, name))
            return 1;
    return 0;
}

// Answers the card kind name, or null when the user cancels. The answer is a static text or an
// entry's own name, not the picked string, so it does not depend on the local lists.
const char* vkTypeNameList::ChooseCardType(const char* prompt)
{
    if (Preferences.displayCategories)
        return ChooseCardTypeByCategory(nullptr, prompt, "Card Types");

    qzStringList choices;
    for (qzNode* node = First(); node; node = node->Next()) {
        vkTypeNameEntry* entry = (vkTypeNameEntry*)node->Data();
        // Entries with offered 0, such as "Diagram card", stay out of the choices; the user
        // reaches diagram cards through the names of their definitions, added below.
        if (entry->offered)
            choices.Add(entry->name);
    }
    qzStringList* names = GlobalDefinitionList.GetNames(nullptr);
    for (qzNode* node = names->First(); node; node = node->Next())
        choices.Add(qzStringList::StringAt(node));
    delete names;

    char** array = choices.ListToArray(FALSE);
    char* picked = qzGetSingleChoice(prompt, "Choice", choices.Number(), array, nullptr, -1, -1, TRUE, 200, 150);
    delete[] array;
    if (!picked)
        return nullptr;
    // The definitions first: a user type bearing a standard name is taken as the user type.
    for (int kind = vkDEFINITION_DIAGRAM; kind <= vkDEFINITION_MEDIA; kind++) {
        // The loop needs the diagram, hypertext and media kinds to stay adjacent in the enum. The
        // test of cls matters because FindDefinition takes a null class to mean any class, so a
        // kind that is not linked in would match definitions of the others.
        qzClassRecord* cls = DefinitionClass(kind);
        if (cls && GlobalDefinitionList.FindDefinition(picked, cls)) {
            const char* cardKind = CardKindOf(kind);
            SetPendingType(PendingSlotOf(cardKind), picked);
            return cardKind;
        }
    }
    // The plain kind has no definition of its own name here, so the default type's name goes into
    // the slot and replaces whatever an earlier choice left there.
    if (Is(picked, hypertextCard)) {
        SetPendingType(&PendingHypertextType, "Default hypertext");
        return hypertextCard;
    }
    if (Is(picked, mediaCard)) {
        SetPendingType(&PendingMediaType, "Default media");
        return mediaCard;
    }
    for (qzNode* node = First(); node; node = node->Next())
        if (Is(((vkTypeNameEntry*)node->Data())->name, picked))
            return ((vkTypeNameEntry*)node->Data())->name;
    return nullptr;
}

// ---- Kinds ----

vkObjectKindEntry::vkObjectKindEntry(const char* text, int parentCode)
    : name(qzCopyString(text ? text : "")), parent(parentCode)
{
}

vkObjectKindEntry::~vkObjectKindEntry()
{
    delete[] name;
}

// Entries are keyed by kind code, so Find goes straight from a code to the entry that holds its
// name and its parent's code.
vkObjectKindTable::vkObjectKindTable() : qzList(qzListKeyInteger)
{
    DeleteContents(TRUE);
}

void vkObjectKindTable::AddKind(int code, int parentCode, const char* name)
{
    Append((intptr_t)code, new vkObjectKindEntry(name, parentCode));
}

void RegisterStandardTypes()
{
    // Clearing first lets a second call rebuild the tables instead of doubling them. Entry names
    // obtained before such a call are freed by it.
    CardTypeNames.Clear();
    LinkTypeNames.Clear();
    ItemTypeNames.Clear();
    ObjectKindTable.Clear();

    CardTypeNames.AddType(diagramCard, 0);
    CardTypeNames.AddType(hypertextCard, 1);
    CardTypeNames.AddType(textCard, 1);
    CardTypeNames.AddType(mediaCard, 1);
    CardTypeNames.AddType("Diagram expansion", 0);
    LinkTypeNames.AddType("Default link", 1);
    LinkTypeNames.AddType("Expansion link", 1);
    ItemTypeNames.AddType("Default item", 1);
    ItemTypeNames.AddType("Diagram item", 1);
    ItemTypeNames.AddType("Hypertext item", 1);
    ItemTypeNames.AddType("Media item", 1);

    // Parent 0 marks the top of a tree. A new kind needs a row here, or IsObjectKindOf will not
    // link it to its parent and GetObjectKindName answers null for it.
    static const struct {
        int code, parent;
        const char* name;
    } kinds[] = {
        {vkKIND_CARD, 0, "card"},
        {vkKIND_DIAGRAM_CARD, vkKIND_CARD, "diagram card"},
        {vkKIND_EXPANSION_CARD, vkKIND_DIAGRAM_CARD, "expansion card"},
        {vkKIND_HYPERTEXT_CARD, vkKIND_CARD, "hypertext card"},
        {vkKIND_TEXT_CARD, vkKIND_CARD, "text card"},
        {vkKIND_MEDIA_CARD, vkKIND_CARD, "media card"},
        {vkKIND_ITEM, 0, "hyperitem"},
        {vkKIND_DIAGRAM_ITEM, vkKIND_ITEM, "diagram item"},
        {vkKIND_HYPERTEXT_ITEM, vkKIND_ITEM, "hypertext item"},
        {vkKIND_MEDIA_ITEM, vkKIND_ITEM, "media item"},
        {vkKIND_LINK, 0, "hyperlink"},
        {vkKIND_EXPANSION_LINK, vkKIND_LINK, "expansion link"},
        {vkKIND_ARC_OR_NODE, 0, "arc or node object"},
        {vkKIND_DIAGRAM_NODE, vkKIND_ARC_OR_NODE, "diagram node"},
        {vkKIND_DIAGRAM_ARC, vkKIND_ARC_OR_NODE, "diagram arc"},
        {vkKIND_DIAGRAM_IMAGE, 0, "diagram image"},
        {vkKIND_NODE_IMAGE, vkKIND_DIAGRAM_IMAGE, "diagram node image"},
        {vkKIND_ARC_IMAGE, vkKIND_DIAGRAM_IMAGE, "diagram arc image"},
    };
    for (const auto& k : kinds)
        ObjectKindTable.AddKind(k.code, k.parent, k.name);
}

int IsObjectKindOf(int kind, int wanted)
{
    // Tested before any lookup, so a code that is not in the table still counts as its own kind.
    if (kind == wanted)
        return 1;
    // Each step moves to a parent; the count bounds the walk should the table ever hold a cycle.
    int steps = ObjectKindTable.Number();
    // For an expansion card and the wanted kind vkKIND_CARD, the first step finds the parent
    // vkKIND_DIAGRAM_CARD, which does not match; the second finds its parent vkKIND_CARD and
    // answers 1. A walk that passes the top looks up 0, finds no entry and answers 0.
    for (int current = kind; steps-- >= 0;) {
        qzNode* node = ObjectKindTable.Find((intptr_t)current);
        if (!node)
            return 0;
        int parent = ((vkObjectKindEntry*)node->Data())->parent;
        if (parent == wanted)
            return 1;
        current = parent;
    }
    return 0;
}

const char* GetObjectKindName(int kind)
{
    if (kind == vkKIND_ANY)
        return "any";
    qzNode* node = ObjectKindTable.Find((intptr_t)kind);
    return node ? ((vkObjectKindEntry*)node->Data())->name : nullptr;
}

// Answers the first match in CardList order. Derived kinds count, so asking for diagram cards
// finds expansion cards too; a card without a handler type name does not match.
vkCard* FindCardOfType(int cardKind, const char* typeName)
{
    if (!typeName)
        return nullptr;
    for (qzNode* node = CardList.First(); node; node = node->Next()) {
        vkCard* card = (vkCard*)node->Data();
        if (!IsObjectKindOf(card->kindCode, cardKind))
            continue;
        const char* own = card->GetHandlerTypeName();
        if (own && strcmp(own, typeName) == 0)
            return card;
    }
    return nullptr;
}

void SetPendingType(char** slot, const char* name)
{
    if (!slot)
        return;
    // The new copy is made before the old string is freed, so the name passed may be the slot's
    // own text.
    char* old = *slot;
    *slot = name ? qzCopyString(name) : nullptr;
    delete[] old;
}

// ---- Factories ----

qzObject* CreateCardByTypeName(const char* typeName)
{
    // Standard names are tested before the definitions, and making a card from one leaves the
    // pending slots as they are. A name that is neither standard nor that of a diagram, hypertext
    // or media definition gives null.
    if (!typeName)
        return nullptr;
    if (Is(typeName, diagramCard))
        return Make(KindMakers.diagramCard, typeName);
    if (Is(typeName, "Diagram expansion"))
        return Make(KindMakers.expansionCard, typeName);
    if (Is(typeName, textCard))
        return Make(KindMakers.textCard, typeName);
    if (Is(typeName, hypertextCard))
        return Make(KindMakers.hypertextCard, typeName);
    if (Is(typeName, mediaCard))
        return Make(KindMakers.mediaCard, typeName);
    vkTypeDefinition* definition = GlobalDefinitionList.FindDefinition(typeName, nullptr);
    switch (DefinitionKindOf(definition)) {
    case vkDEFINITION_DIAGRAM:
        // The slot is set before the maker is called, so the type name is already in place while
        // the card is being made.
        SetPendingType(&PendingDiagramType, typeName);
        return Make(KindMakers.diagramCard, typeName);
    case vkDEFINITION_HYPERTEXT:
        SetPendingType(&PendingHypertextType, typeName);
        return Make(KindMakers.hypertextCard, typeName);
    case vkDEFINITION_MEDIA:
        SetPendingType(&PendingMediaType, typeName);
        return Make(KindMakers.mediaCard, typeName);
    default:
        return nullptr;
    }
}

qzObject* CreateLinkByTypeName(const char* typeName)
{
    // Null becomes an empty name, and every name other than "Expansion link" makes a plain link;
    // CreateItemByTypeName, in contrast, answers null for a name it does not know.
    const char* name = typeName ? typeName : "";
    if (Is(name, "Expansion link"))
        return Make(KindMakers.expansionLink, name);
    return Make(KindMakers.link, name);
}

qzObject* CreateItemByTypeName(const char* typeName)
{
    if (Is(typeName, "Default item"))
        return Make(KindMakers.item, typeName);
    if (Is(typeName, "Diagram item"))
        return Make(KindMakers.diagramItem, typeName);
    if (Is(typeName, "Hypertext item"))
        return Make(KindMakers.hypertextItem, typeName);
    if (Is(typeName, "Media item"))
        return Make(KindMakers.mediaItem, typeName);
    return nullptr;
}

// ---- The "Card Types" dialog ----

namespace {

const char* const standardCategory = "Standard cards";

// The modal dialog behind ChooseCardTypeByCategory. Its handlers only record the outcome in
// cancelled, chosenName and chosenKind and then hide it; the function that opened it reads these
// fields and deletes it.
class vkCardTypeDialog : public qzDialogBox
{
public:
    vkCardTypeDialog(qzWindow* parent, const char* title, const char* keyword)
        : qzDialogBox(parent, title, TRUE, -1, -1, 400, 400), helpKeyword(qzCopyString(keyword ? keyword : ""))
    {
    }
    ~vkCardTypeDialog() override
    {
        delete[] helpKeyword;
        delete[] chosenName;
    }

    // Closing from the frame cancels; the caller deletes the dialog once its modal loop is over.
    Bool OnClose() override
    {
        cancelled = TRUE;
        Show(FALSE);
        return FALSE;
    }

    // A double click in "Types" chooses, as OK does.
    void OnDefaultAction(qzWindow* item) override
    {
        if (item == types)
            Choose();
    }

    void FillTypes()
    {
        // Emptied first, so that the rows of the previous category go even when no category is
        // selected.
        types->Clear();
        const char* category = categories->GetStringSelection();
        if (!category)
            return;
        // The standard rows carry no client data. That null is how the caller later tells them
        // from user-defined types, whose rows carry their card kind.
        if (Is(category, standardCategory)) {
            types->Append(textCard);
            types->Append(hypertextCard);
            types->Append(mediaCard);
        } else {
            for (qzNode* node = GlobalDefinitionList.First(); node; node = node->Next()) {
                vkTypeDefinition* definition = (vkTypeDefinition*)node->Data();
                const char* kind = CardKindOf(DefinitionKindOf(definition));
                if (kind && definition->GetName() && Is(definition->GetCategory(), category))
                    types->Append(definition->GetName(), (char*)kind);
            }
        }
        // Selecting the first row lets OK work at once; an empty list leaves no selection, and
        // Choose then records null.
        if (types->Number() > 0)
            types->SetSelection(0, TRUE);
    }

    // Records the selected type and ends the modal loop.
    void Choose()
    {
        // With no row selected, both the name and the kind become null, and the dialog's answer is
        // null, just as for a cancel.
        int row = types->GetSelection();
        delete[] chosenName;
        chosenName = row >= 0 ? qzCopyString(types->GetString(row)) : nullptr;
        chosenKind = row >= 0 ? types->GetClientData(row) : nullptr;
        Show(FALSE);
    }

    char* helpKeyword;
    qzListBox* categories = nullptr;
    qzListBox* types = nullptr;
    qzButton* ok = nullptr;
    Bool cancelled = FALSE;
    // The name is a copy owned by the dialog, while chosenKind points to one of the static kind
    // texts and must not be freed.
    char* chosenName = nullptr;
    const char* chosenKind = nullptr;
};

vkCardTypeDialog* CardTypeDialogOf(qzWindow& item)
{
    // The cast is unchecked: it holds only for controls created directly on a vkCardTypeDialog.
    return (vkCardTypeDialog*)item.GetParent();
}

void OnCardTypeOk(qzWindow& item, qzCommandEvent&)
{
    CardTypeDialogOf(item)->Choose();
}

void OnCardTypeCancel(qzWindow& item, qzCommandEvent&)
{
    vkCardTypeDialog* dialog = CardTypeDialogOf(item);
    dialog->cancelled = TRUE;
    dialog->Show(FALSE);
}

void OnCardTypeHelp(qzWindow& item, qzCommandEvent&)
{
    vkCardTypeDialog* dialog = CardTypeDialogOf(item);
    if (!HelpClient)
        return;
    HelpClient->LoadFile("morva");
    HelpClient->KeywordSearch(dialog->helpKeyword);
}

void OnCategory(qzWindow& item, qzCommandEvent&)
{
    vkCardTypeDialog* dialog = CardTypeDialogOf(item);
    // The types must follow the category before the focus moves to OK, since OK takes whatever row
    // is selected in the refilled list.
    dialog->FillTypes();
    dialog->ok->SetFocus();
}

void OnType(qzWindow& item, qzCommandEvent&)
{
    CardTypeDialogOf(item)->ok->SetFocus();
}

}  // namespace

// Builds the dialog, runs it and turns its outcome into a card kind name, setting the pending type
// for a user-defined choice. Null means that the user cancelled or nothing was selected.
const char* ChooseCardTypeByCategory(qzWindow* parent, const char* prompt, const char* helpKeyword)
{
    qzBeginBusyCursor(StockWaitCursor);
    vkCardTypeDialog* dialog = new vkCardTypeDialog(parent, prompt ? prompt : "", helpKeyword);
    UseDialogFonts(dialog, TRUE);
    // OK is created before the lists because the handlers of both lists move the focus to
    // dialog->ok.
    dialog->ok = new qzButton(dialog, OnCardTypeOk, "OK");
    new qzButton(dialog, OnCardTypeCancel, "Cancel");
    new qzButton(dialog, OnCardTypeHelp, "Help");
    dialog->NewLine();
    dialog->categories =
        new qzListBox(dialog, OnCategory, "Categories", qzSINGLE, -1, -1, 180, 120, 0, nullptr, 0, "categories");
    dialog->types = new qzListBox(dialog, OnType, "Types", qzSINGLE, -1, -1, 180, 120, 0, nullptr, 0, "types");
    dialog->ok->SetDefault();

    qzStringList seen;
    dialog->categories->Append(standardCategory);
    for (qzNode* node = GlobalDefinitionList.First(); node; node = node->Next()) {
        vkTypeDefinition* definition = (vkTypeDefinition*)node->Data();
        const char* category = definition->GetCategory();
        // Categories appear once each, in definition order: definitions in "A", "B" and "A" give
        // the rows "Standard cards", "A" and "B". Symbol libraries add none, as they define no
        // card type.
        if (!category || DefinitionKindOf(definition) == vkDEFINITION_SYMBOL_LIBRARY || seen.Member(category))
            continue;
        seen.Add(category);
        dialog->categories->Append(category);
    }
    dialog->categories->SetSelection(0, TRUE);
    dialog->FillTypes();

    dialog->Fit();
    dialog->Centre(qzBOTH);
    qzEndBusyCursor();
    // Modal: the call returns once a handler has hidden the dialog, so the outcome can be read
    // right below.
    dialog->Show(TRUE);

    const char* answer = nullptr;
    if (!dialog->cancelled) {
        // A standard row has a null kind and so no slot, which sends it to the second branch.
        char** slot = PendingSlotOf(dialog->chosenKind);
        if (dialog->chosenKind && slot) {
            SetPendingType(slot, dialog->chosenName);
            answer = dialog->chosenKind;
        } else if (dialog->chosenName) {
            // A standard kind: answer the registry's own text, which outlives the dialog.
            for (qzNode* node = CardTypeNames.First(); node; node = node->Next())
                if (Is(((vkTypeNameEntry*)node->Data())->name, dialog->chosenName))
                    answer = ((vkTypeNameEntry*)node->Data())->name;
        }
    }
    // By now the pending slot holds its own copy of the name and the answer points outside the
    // dialog, so neither is lost with it.
    delete dialog;
    return answer;
}

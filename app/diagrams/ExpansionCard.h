// Expansion cards: a diagram card that details one image of another diagram card (or that card
// as a whole). The card expanded is its parent; an "Expansion" link runs from the expanded image's
// item (or the parent's special item) to the expansion card's special item, so the links alone
// hold the hierarchy. The root card keeps the objects, the file and the modified flag of all.
#ifndef MORVA_APP_DIAGRAMS_EXPANSIONCARD_H
#define MORVA_APP_DIAGRAMS_EXPANSIONCARD_H

#include "app/diagrams/DiagramCard.h"

#include <functional>

class vkExpansionCard : public vkDiagramCard
{
    QZ_DECLARE_DYNAMIC_CLASS(vkExpansionCard)
public:
    vkExpansionCard();
    // Chooses no type: it comes from the card expanded (CreateExpansionCardOf) or the index.
    int OnCreate() override;
    // Never reads a file: its images come from the root's, which is opened iconized when closed.
    // 0 when the card no longer hangs below its root.
    int LoadFile(int iconic) override;
    int OnClose() override { return 1; }
    // The root saves the whole hierarchy.
    int SaveIfModified(int) override { return 1; }
};

class vkExpansionLink : public vkLink
{
public:
    vkExpansionLink();
    int IsUserDeletable() const override { return 0; }
};

// A new "Diagram expansion" card of the card's diagram type, in the index; the type is set before
// "CreateCard" is raised, so the type's handler hears of it. Null when it could not be made.
vkDiagramCard* CreateExpansionCardOf(vkDiagramCard* typeSource);
// A new "Expansion link" with a new id from the item to the card's special item; the link panels
// of both cards are refreshed.
vkLink* ConnectExpansion(vkItem* from, vkDiagramCard* expansion);
// Calls visit(item, expansion card) for every "Expansion" link leaving one of the card's items,
// in the order of the items and their links, until visit answers true.
void ForEachExpansion(vkDiagramCard* card, const std::function<bool(vkItem*, vkDiagramCard*)>& visit);
// The same for the links leaving one item; true when visit answered true.
bool ForEachExpansionOf(vkItem* item, const std::function<bool(vkItem*, vkDiagramCard*)>& visit);
// The card the expansion link arriving at the card's special item comes from; null for a root.
vkDiagramCard* ExpansionParentOf(vkDiagramCard* card);

// Fills the type registry's makers of expansion cards and links.
void InstallExpansionCards();

#endif

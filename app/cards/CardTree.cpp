#include "app/cards/CardTree.h"

#include "app/cards/Card.h"
#include "app/cards/Items.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/TypeRegistry.h"
#include "graphics/qzCanvasDC.h"
#include "graphics/qzStockObjects.h"
#include "shapes/ShapeLibrary.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

qzList CardTreeNodes;
qzList CardTreeLinks;

namespace {

vkCardTreeLayout* layoutInstance = nullptr;

// The current build: the cards in the order placed (a node's layout id is its place here), each
// one's parent (-1 for the top card) and children, both as places.
std::vector<vkCard*> placed;
std::vector<long> parents;
std::vector<std::vector<long>> childrenOf;
// The ends of every line of CardTreeLinks, so that a line is found without a scan.
std::set<std::pair<CanvasObject*, CanvasObject*>> linkEnds;

vkCardTreeNode* NodeOf(vkCard* card) { return card ? (vkCardTreeNode*)card->treeNode : nullptr; }

vkCardTreeNode* NodeAt(long order)
{
    if (order < 0 || order >= (long)placed.size())
        return nullptr;
    return NodeOf(placed[order]);
}

// Appends the cards at the far end of the links that start on the card, item by item, each item's
// links in list order; expansion links' cards come first, the last found first. Links back to the
// card itself count only when asked for. One vector serves every card: Wine's heap grows slow when
// a walk allocates a container per card.
void LinkedCards(vkCard* card, bool withSelf, std::vector<vkCard*>& out)
{
    const size_t start = out.size();
    for (int pass = 0; pass < 2; pass++) {
        qzList* items = card->GetItems();
        for (qzNode* itemNode = items ? items->First() : nullptr; itemNode; itemNode = itemNode->Next()) {
            vkItem* item = (vkItem*)itemNode->Data();
            qzList* links = item->GetLinks();
            for (qzNode* linkNode = links ? links->First() : nullptr; linkNode; linkNode = linkNode->Next()) {
                vkLink* link = (vkLink*)linkNode->Data();
                vkItem* from = link->GetFromItem();
                vkItem* to = link->GetToItem();
                if (!from || !to || from->card != card || !to->card)
                    continue;
                if (to->card == card && !withSelf)
                    continue;
                if ((link->kindCode == vkKIND_EXPANSION_LINK) == (pass == 0))
                    out.push_back(to->card);
            }
        }
        if (pass == 0)
            std::reverse(out.begin() + start, out.end());
    }
}

// Makes the card's box, sized to its title, and puts it on the canvas.
void MakeNode(vkCard* card, long parent)
{
    vkCardTreeNode* node = new vkCardTreeNode(card);
    node->order = (long)placed.size();
    placed.push_back(card);
    parents.push_back(parent);
    childrenOf.emplace_back();
    if (parent >= 0)
        childrenOf[parent].push_back(node->order);
    card->treeNode = node;

    const char* title = card->GetTitle() ? card->GetTitle() : "";
    float width = 0, height = 0;
    if (qzCanvasDC* dc = CardTreeCanvas->GetDC()) {
        dc->SetFont(node->GetFont(0));
        dc->GetTextExtent(title, &width, &height);
    }
    node->SetSize(width + 5, height + 5, TRUE);
    node->SetFormatMode(2, 0);
    node->SetDefaultRegionText(title);
    CardTreeNodes.Append(node);
    node->AddToCanvas(CardTreeCanvas);
}

}  // namespace

vkCardTreeCanvas::vkCardTreeCanvas(qzWindow* parentWindow, int x, int y, int width, int height, long style)
    : ObjectCanvas(parentWindow, x, y, width, height, style)
{
}

vkCardTreeCanvas::~vkCardTreeCanvas()
{
    if (CardTreeCanvas == this) {
        ClearCardTree();
        CardTreeCanvas = nullptr;
    }
}

void vkCardTreeCanvas::OnLeftClick(float, float, int) {}

void vkCardTreeCanvas::OnRightClick(float, float, int) {}

vkCardTreeNode::vkCardTreeNode(vkCard* theCard) : TextObject(80, 20), card(theCard)
{
    SetPen(StockBlackPen);
    SetBrush(StockWhiteBrush);
    SetFont(SwissFont10, 0);
    SetAttachmentMode(TRUE);
    SetSpaceAttachments(FALSE);
}

void vkCardTreeNode::OnLeftClick(float, float, int, int)
{
    if (!card)
        return;
    if (canvas)
        ((qzWindow*)canvas)->SetCursor(StockWaitCursor);
    card->Display(nullptr, 0, -1, -1, -1, -1, nullptr);
    // The card's frame may have redrawn the tree (and deleted this node) meanwhile.
    if (CardTreeCanvas)
        ((qzWindow*)CardTreeCanvas)->SetCursor(StockArrowCursor);
}

vkCardTreeLink::vkCardTreeLink()
{
    SetPen(StockBlackPen);
    SetBrush(StockBlackBrush);
    MakeLineControlPoints(2);
}

void vkCardTreeLayout::GetChildren(long node, qzList& list)
{
    if (node < 0 || node >= (long)childrenOf.size())
        return;
    for (long child : childrenOf[node])
        list.Append(child, nullptr);
}

long vkCardTreeLayout::GetNextNode(long node)
{
    if (node < 0 || node + 1 >= (long)placed.size())
        return -1;
    return node + 1;
}

long vkCardTreeLayout::GetNodeParent(long node)
{
    if (node < 0 || node >= (long)parents.size())
        return -1;
    return parents[node];
}

namespace {

// The node's box with its half width and half height, or null.
vkCardTreeNode* BoxAt(long order, float* halfWidth, float* halfHeight)
{
    vkCardTreeNode* shape = NodeAt(order);
    if (shape) {
        shape->GetBoundingBoxMax(halfWidth, halfHeight);
        *halfWidth /= 2;
        *halfHeight /= 2;
    }
    return shape;
}

}  // namespace

// The layout places boxes by their top-left corners; shapes stand at their centres.
float vkCardTreeLayout::GetNodeX(long node)
{
    float halfWidth, halfHeight;
    vkCardTreeNode* shape = BoxAt(node, &halfWidth, &halfHeight);
    return shape ? shape->GetX() - halfWidth : 0;
}

float vkCardTreeLayout::GetNodeY(long node)
{
    float halfWidth, halfHeight;
    vkCardTreeNode* shape = BoxAt(node, &halfWidth, &halfHeight);
    return shape ? shape->GetY() - halfHeight : 0;
}

void vkCardTreeLayout::SetNodeX(long node, float x)
{
    float halfWidth, halfHeight;
    if (vkCardTreeNode* shape = BoxAt(node, &halfWidth, &halfHeight))
        shape->SetX(x + halfWidth);
}

void vkCardTreeLayout::SetNodeY(long node, float y)
{
    float halfWidth, halfHeight;
    if (vkCardTreeNode* shape = BoxAt(node, &halfWidth, &halfHeight))
        shape->SetY(y + halfHeight);
}

void vkCardTreeLayout::SetNodeActive(long node, Bool flag)
{
    if (vkCardTreeNode* shape = NodeAt(node))
        shape->active = flag;
}

Bool vkCardTreeLayout::GetNodeActive(long node)
{
    vkCardTreeNode* shape = NodeAt(node);
    return shape ? shape->active : 0;
}

void vkCardTreeLayout::GetNodeSize(long node, float* width, float* height)
{
    if (node < 0)
        return;
    if (vkCardTreeNode* shape = NodeAt(node)) {
        shape->GetBoundingBoxMax(width, height);
        return;
    }
    *width = 100;
    *height = 60;
}

int RedrawCardTree()
{
    if (!TopCard || !CardTreeCanvas)
        return 0;
    if (!layoutInstance) {
        layoutInstance = new vkCardTreeLayout;
        layoutInstance->SetSpacing(15, 25);
        layoutInstance->SetMargins(20, 20);
    }
    ClearCardTree();
    AddCardTreeNodes(TopCard);
    AddCardTreeLinks();
    layoutInstance->DoLayout(0);
    // Moving each box to its own place routes its lines to the new places.
    for (qzNode* node = CardTreeNodes.First(); node; node = node->Next()) {
        vkCardTreeNode* shape = (vkCardTreeNode*)node->Data();
        shape->Move(shape->GetX(), shape->GetY(), TRUE);
    }
    if (qzCanvasDC* dc = CardTreeCanvas->GetDC())
        dc->SetFont(SwissFont10);
    CardTreeCanvas->ShowAll(TRUE);
    CardTreeCanvas->Clear();
    CardTreeCanvas->Redraw();
    return 1;
}

void ClearCardTree()
{
    if (CardTreeCanvas && CardTreeNodes.First()) {
        CardTreeLinks.Clear();
        linkEnds.clear();
        CardTreeCanvas->Clear();
        CardTreeCanvas->RemoveAllShapes();
        for (qzNode* node = CardTreeNodes.First(); node; node = node->Next()) {
            vkCardTreeNode* shape = (vkCardTreeNode*)node->Data();
            if (shape->card)
                shape->card->treeNode = nullptr;
            while (qzNode* lineNode = shape->GetLines().First()) {
                LineObject* line = (LineObject*)lineNode->Data();
                line->Unlink();
                delete line;
            }
            delete shape;
        }
        CardTreeNodes.Clear();
        for (qzNode* node = CardList.First(); node; node = node->Next())
            ((vkCard*)node->Data())->treeNode = nullptr;
    }
    placed.clear();
    parents.clear();
    childrenOf.clear();
}

void AddCardTreeNodes(vkCard* top)
{
    if (!top || !CardTreeCanvas || top->treeNode)
        return;
    // The walk keeps its own stack so that a long chain of cards cannot exhaust the program's. The
    // cards still to visit from every frame share one vector, each frame owning the range at its
    // end.
    struct Frame {
        long order;
        size_t begin, next, end;
    };
    std::vector<vkCard*> pending;
    std::vector<Frame> stack;
    MakeNode(top, -1);
    LinkedCards(top, false, pending);
    stack.push_back({(long)placed.size() - 1, 0, 0, pending.size()});
    while (!stack.empty()) {
        Frame& frame = stack.back();
        vkCard* child = nullptr;
        while (frame.next < frame.end && !child) {
            vkCard* candidate = pending[frame.next++];
            if (!candidate->treeNode)
                child = candidate;
        }
        if (!child) {
            pending.resize(frame.begin);
            stack.pop_back();
            continue;
        }
        MakeNode(child, frame.order);
        const size_t begin = pending.size();
        LinkedCards(child, false, pending);
        stack.push_back({(long)placed.size() - 1, begin, begin, pending.size()});
    }
}

void AddCardTreeLinks()
{
    if (!CardTreeCanvas)
        return;
    std::vector<vkCard*> targets;
    for (qzNode* cardNode = CardList.First(); cardNode; cardNode = cardNode->Next()) {
        vkCard* card = (vkCard*)cardNode->Data();
        vkCardTreeNode* from = NodeOf(card);
        if (!from)
            continue;
        targets.clear();
        LinkedCards(card, true, targets);
        for (vkCard* target : targets) {
            vkCardTreeNode* to = NodeOf(target);
            if (!to || HasCardTreeLink(from, to))
                continue;
            vkCardTreeLink* line = new vkCardTreeLink;
            from->AddLine(line, to, 1, 3);
            CardTreeLinks.Append(line);
            linkEnds.insert({from, to});
            line->AddToCanvas(CardTreeCanvas);
        }
    }
}

int HasCardTreeLink(CanvasObject* from, CanvasObject* to) { return linkEnds.count({from, to}) ? 1 : 0; }

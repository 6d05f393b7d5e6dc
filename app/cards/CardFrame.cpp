/*
 * Builds and runs the window around one open card. A frame is constructed, given its card and
 * content window by AttachCard, and laid out by OnSize through LayOutCardFrame, which only
 * computes boxes. Frame and card hold pointers to each other, so the teardown paths go through
 * DetachCard, and handlers check the card before using it. The link lists store raw item pointers
 * as client data; RefreshLinkPanel fills them and OnLinkChosen reads them back to display the
 * chosen item's card.
 */
#include "app/cards/CardFrame.h"

#include "app/cards/Card.h"
#include "app/cards/EventHandlers.h"
#include "app/cards/Items.h"
#include "app/cards/MainFrame.h"
#include "app/cards/MorvaGlobals.h"
#include "controls/qzListBox.h"
#include "controls/qzToolBar.h"
#include "foundation/qzSysUtils.h"
#include "graphics/qzBitmap.h"
#include "graphics/qzStockObjects.h"
#include "scripthost/ScriptObjectTable.h"

#include <algorithm>
#include <cmath>

// ---- The link panel ----

vkLinkPanel::vkLinkPanel(qzWindow* parent) : qzPanel(parent, -1, -1, -1, -1, qzBORDER, "panel") {}

namespace {

// Either list: opens the card of the chosen entry's item at that item.
void OnLinkChosen(qzWindow& window, qzCommandEvent&)
{
    qzListBox& list = (qzListBox&)window;
    int chosen = list.GetSelection();
    if (chosen < 0)
        return;
    vkItem* item = (vkItem*)list.GetClientData(chosen);
    if (!item || !item->card || !CardList.Member(item->card))
        return;
    qzBeginBusyCursor(StockWaitCursor);
    item->card->Display(item, FALSE, -1, -1, -1, -1, nullptr);
    qzEndBusyCursor();
}

// The MDI test must match the one that picks the parent in the constructor: a frame styled as an
// MDI child needs MainFrame as its parent.
long FrameStyle(long style)
{
    if (MdiMode && MainFrame)
        return style | qzDEFAULT_FRAME | qzMDI_CHILD | qzICONIZE;
    return style | qzDEFAULT_FRAME;
}

// Only -1 means "not given": Given(-1, 600) yields 600, while Given(0, 50) keeps the 0.
int Given(int value, int own) { return value == -1 ? own : value; }

}  // namespace

// ---- Layout ----

vkCardFrameLayout LayOutCardFrame(int width, int height, int toolBarHeight, int withPanel)
{
    vkCardFrameLayout layout = {};
    int below = height - toolBarHeight;
    layout.toolBar = {0, 0, width, toolBarHeight};
    if (!withPanel) {
        layout.content = {0, toolBarHeight, width, below};
        return layout;
    }
    // With 900 x 600, a 30 high tool bar and the panel, below is 570, the content gets 600 and the
    // panel 300. Each list is 270 wide and (570 - 60) / 2 = 255 high, at y 20 and 295, which
    // leaves 20 free at the bottom. The panel takes the remainder rather than its own third, so
    // rounding leaves no gap.
    int contentWidth = (int)(width * 2.0 / 3.0);
    int panelWidth = width - contentWidth;
    int listWidth = panelWidth - 30;
    int listHeight = (below - 60) / 2;
    layout.content = {0, toolBarHeight, contentWidth, below};
    // Both list boxes are relative to the panel, their parent, not to the frame.
    layout.links = {10, 20, listWidth, listHeight};
    layout.reverseLinks = {10, listHeight + 40, listWidth, listHeight};
    layout.panel = {contentWidth, toolBarHeight, panelWidth, below};
    return layout;
}

// ---- The frame ----

vkCardFrame::vkCardFrame(long style, vkCard* shown, int x, int y, int width, int height)
    : qzFrame(MdiMode && MainFrame ? (qzFrame*)MainFrame : nullptr, "Card", Given(x, shown ? shown->x : 50),
              Given(y, shown ? shown->y : 50), Given(width, shown ? shown->width : 600),
              Given(height, shown ? shown->height : 400), FrameStyle(style), "frame")
{
    AddScriptObject(this, QZ_CLASSINFO(qzFrame));
}

vkCardFrame::~vkCardFrame()
{
    DestroyLinkPanel();
    if (qzWindow* bar = GetToolBar()) {
        // The frame drops its pointer first, so it never refers to a deleted bar.
        SetToolBar(nullptr);
        delete bar;
    }
    RemoveScriptObject(this);
    // Set only when ContentScriptId made the entry itself; an entry that was there before is not
    // removed here.
    if (contentEntry)
        RemoveScriptObject(contentEntry);
    if (card)
        DetachCard(FALSE);
    OpenCardFrames.DeleteObject(this);
}

// An earlier card is not told that it lost the frame, so ReuseFrame calls DetachCard before this.
void vkCardFrame::AttachCard(vkCard* shown, qzWindow* window)
{
    card = shown;
    content = window;
    if (card)
        card->SetFrame(this);
}

void vkCardFrame::DetachCard(int cardIsGoing)
{
    // A card that already points at another frame keeps that one, and a card that is going is not
    // touched at all.
    if (card && !cardIsGoing && card->GetFrame() == this)
        card->SetFrame(nullptr);
    card = nullptr;
    content = nullptr;
}

long vkCardFrame::ContentScriptId()
{
    if (!content)
        return 0;
    long id = ScriptObjectId(content);
    if (!id)
        id = contentEntry = AddScriptObject(content);
    return id;
}

void vkCardFrame::CreateLinkPanel()
{
    if (linkPanel)
        return;
    linkPanel = new vkLinkPanel(this);
    UseDialogFonts(linkPanel, TRUE);
    // Position and size here last only until OnSize lays the lists out.
    linksList = new qzListBox(linkPanel, OnLinkChosen, "Links", qzSINGLE, 10, 10, 80, 50, 0, nullptr, qzHSCROLL,
                              "listBox");
    reverseLinksList = new qzListBox(linkPanel, OnLinkChosen, "Reverse Links", qzSINGLE, 10, 150, 80, 50, 0, nullptr,
                                     qzHSCROLL, "listBox");
}

void vkCardFrame::DestroyLinkPanel()
{
    // The lists are children of the panel and go with it, so their pointers are only cleared.
    delete linkPanel;
    linkPanel = nullptr;
    linksList = nullptr;
    reverseLinksList = nullptr;
}

void vkCardFrame::RefreshLinkPanel()
{
    if (!card || !card->displayLinkPanel || !linksList || !reverseLinksList)
        return;
    linksList->Clear();
    reverseLinksList->Clear();
    for (qzNode* node = card->GetOrderedLinks().First(); node; node = node->Next()) {
        vkItem* item = (vkItem*)node->Data();
        if (item && item->card)
            linksList->Append(item->card->GetTitle(), (char*)item);
    }
    for (qzNode* node = card->GetItems()->First(); node; node = node->Next()) {
        vkItem* item = (vkItem*)node->Data();
        for (qzNode* l = item->GetLinks()->First(); l; l = l->Next()) {
            // A link from A to B is met at both items: at B its source A is listed, at A the
            // source is the item itself and is skipped. Two links from the same card give two
            // entries.
            vkItem* source = ((vkLink*)l->Data())->GetFromItem();
            if (source && source != item && source->card)
                reverseLinksList->Append(source->card->GetTitle(), (char*)source);
        }
    }
}

void vkCardFrame::OnMenuCommand(int id)
{
    vkCard* shown = card;
    if (!shown)
        return;
    if (RaiseScriptEvent(shown->GetHandlerTypeName(), "OnMenuCommand", "%ld %ld", shown->GetId(), (long)id) &&
        ScriptAnswerIs(0))
        return;
    // The handler may have deleted the card, or shown another in this frame.
    if (card != shown || !CardList.Member(shown))
        return;
    shown->OnMenuCommand(id);
}

void vkCardFrame::OnSize(int, int)
{
    // The client size is read afresh instead of using the arguments. Without a shown tool bar the
    // height stays 0 and the content starts at the top.
    int width = 0, height = 0;
    GetClientSize(&width, &height);
    qzWindow* bar = GetToolBar();
    int barHeight = 0;
    if (card && card->showToolBar && bar)
        barHeight = card->GetToolBarHeight(bar);
    vkCardFrameLayout layout = LayOutCardFrame(width, height, barHeight, linkPanel != nullptr);
    if (barHeight > 0)
        bar->SetSize(layout.toolBar.x, layout.toolBar.y, layout.toolBar.width, layout.toolBar.height, 3);
    if (content)
        content->SetSize(layout.content.x, layout.content.y, layout.content.width, layout.content.height, 3);
    if (linkPanel) {
        linksList->SetSize(layout.links.x, layout.links.y, layout.links.width, layout.links.height, 3);
        reverseLinksList->SetSize(layout.reverseLinks.x, layout.reverseLinks.y, layout.reverseLinks.width,
                                  layout.reverseLinks.height, 3);
        linkPanel->SetSize(layout.panel.x, layout.panel.y, layout.panel.width, layout.panel.height, 3);
    }
}

void vkCardFrame::WidenForToolBar()
{
    qzWindow* bar = GetToolBar();
    if (!card || !card->showToolBar || !bar || Iconized() || !qzIsKindOfClass(bar, "qzToolBar"))
        return;
    float barWidth = 0, barHeight = 0;
    ((qzToolBar*)bar)->GetToolsExtent(&barWidth, &barHeight);
    int clientWidth = 0, clientHeight = 0, width = 0, height = 0;
    GetClientSize(&clientWidth, &clientHeight);
    GetSize(&width, &height);
    // The shortfall is measured on the client area but added to the outer width, which keeps the
    // borders: a bar 640.2 wide in a client width of 592 lacks 641 - 592 = 49, so a frame of 600
    // becomes 649.
    int missing = (int)std::ceil(barWidth) - clientWidth;
    if (missing > 0) {
        width += missing;
        SetSize(-1, -1, width, height, 3);
    }
    // An MDI child shows only inside the main frame: that grows to hold it, as far as the screen
    // allows.
    if (!MdiMode || !MainFrame || !GetParent())
        return;
    int x = 0, y = 0, mainX = 0, mainY = 0, mainWidth = 0, mainHeight = 0, screenWidth = 0, screenHeight = 0;
    GetPosition(&x, &y);
    MainFrame->GetClientSize(&clientWidth, &clientHeight);
    MainFrame->GetPosition(&mainX, &mainY);
    MainFrame->GetSize(&mainWidth, &mainHeight);
    qzDisplaySize(&screenWidth, &screenHeight);
    const int margin = 8;
    // From here clientWidth and clientHeight are the main frame's. A child at x 20, 900 wide, in a
    // client width of 780 needs 148 more; a main frame 800 wide at x 100 on a 1024 screen would
    // want 948 but stops at 924.
    int wider = x + width + margin - clientWidth, taller = y + height + margin - clientHeight;
    int newWidth = std::min(mainWidth + std::max(wider, 0), screenWidth - mainX);
    int newHeight = std::min(mainHeight + std::max(taller, 0), screenHeight - mainY);
    // The maximum keeps a main frame that already reaches past the screen edge from being shrunk.
    if (newWidth > mainWidth || newHeight > mainHeight)
        MainFrame->SetSize(-1, -1, std::max(newWidth, mainWidth), std::max(newHeight, mainHeight), 3);
}

void vkCardFrame::KeepGeometry()
{
    // An iconized frame would hand the card the icon's geometry.
    if (card && !Iconized()) {
        GetPosition(&card->x, &card->y);
        GetSize(&card->width, &card->height);
    }
}

Bool vkCardFrame::OnClose()
{
    // A card held by work under way on its window (deleted, saved, translated) keeps it.
    if (!card || card->IsHeld() || !card->OnClose())
        return FALSE;
    // Needs the card, so it comes before DetachCard; the geometry is kept even when the file then
    // refuses to close.
    KeepGeometry();
    if (!card->CloseFile())
        return FALSE;
    DetachCard(FALSE);
    OpenCardFrames.DeleteObject(this);
    return TRUE;
}

void vkCardFrame::OnActivate(Bool active)
{
    if (active && content)
        content->SetFocus();
    else
        qzFrame::OnActivate(active);
}

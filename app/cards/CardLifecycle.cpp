#include "app/cards/CardLifecycle.h"

#include "app/cards/AppMessages.h"
#include "app/cards/Card.h"
#include "app/cards/CardFrame.h"
#include "app/cards/CardTree.h"
#include "app/cards/EventHandlers.h"
#include "app/cards/Items.h"
#include "app/cards/MainFrame.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/TypeRegistry.h"
#include "foundation/qzBlockPool.h"
#include "foundation/qzUtilities.h"
#include "scripthost/ScriptObjectTable.h"
#include "windows/qzCommonDialogs.h"
#include "windows/qzMenu.h"

#include <cstring>

namespace {

Bool Same(const char* a, const char* b) { return a && b && strcmp(a, b) == 0; }

// The commands a card frame offers below each edit level.
const int belowUnrestricted[] = {81, 82, 83, 94, 84};
const int belowCardLevel[] = {85, 86, 87, 91, 89, 88};

void DisableByEditLevel(qzMenuBar* bar)
{
    if (!bar)
        return;
    if (EditLevel < 3)
        for (int id : belowUnrestricted)
            bar->Enable(id, FALSE);
    if (EditLevel < 2)
        for (int id : belowCardLevel)
            bar->Enable(id, FALSE);
}

// The menu bar an "OnCreateMenuBar" handler answers by script id, else the card's own.
qzMenuBar* MenuBarFor(vkCard* card)
{
    qzMenuBar* bar = nullptr;
    const char* eventClass = card->GetHandlerTypeName();
    if (eventClass && RaiseScriptEvent(eventClass, "OnCreateMenuBar", "%ld", card->GetId()) && ScriptAnswerId())
        bar = (qzMenuBar*)FindScriptObjectOfClass(ScriptAnswerId(), QZ_CLASSINFO(qzMenuBar));
    return bar ? bar : card->CreateMenuBar();
}

// The frame's menu bar made for the card shown in it (a handler's or the card's own), with the
// commands of the edit level disabled; the bar it replaces is deleted. A frame handed on to
// another card gets that card's bar, whose entries (Style, custom menu) are the new card's.
void GiveMenuBar(vkCardFrame* frame, vkCard* card)
{
    qzMenuBar* bar = MenuBarFor(card);
    DisableByEditLevel(bar);
    frame->SetMenuBar(bar);
}

// The card lets go of its file. Edits whose save did not happen keep a card that is not deleted
// by force (0); a forced deletion cannot keep it, so the question comes again until the edits
// are saved or thrown away.
int CloseCardFile(vkCard* card, int force)
{
    while (!card->CloseFile()) {
        if (!force)
            return 0;
        // Saving without asking has failed: from here on the user decides.
        if (card->GetSaveMode() == 1)
            card->SetSaveMode(0);
    }
    return 1;
}

// A frame whose card went, or that its card could not fill: out of OpenCardFrames and hidden now,
// deleted once the program is idle, since its own menu command may be what is running.
void RetireFrame(vkCardFrame* frame)
{
    frame->DetachCard(FALSE);
    OpenCardFrames.DeleteObject(frame);
    frame->Close(TRUE);
}

// The card could not be loaded: reported, and taken out of the index whole.
int DisplayFailed(vkCard* card, vkCardFrame* frame)
{
    ReportError("Failed to display card - deleting.\nPosssible inconsistent index, should be OK now.\n"
                "Save the index file to avoid this recurring.");
    RetireFrame(frame);
    DestroyCard(card, TRUE);
    return 0;
}

int ShowLoaded(vkCardFrame* frame)
{
    frame->Show(TRUE);
    if (MdiMode)
        frame->Iconize(FALSE);
    frame->WidenForToolBar();
    return 1;
}

// The frame, whose card has let go of its file, handed on to the card.
int ReuseFrame(vkCard* card, int iconic, vkCardFrame* frame)
{
    qzWindow* content = frame->GetCanvas();
    frame->DetachCard(FALSE);
    frame->AttachCard(card, content);
    frame->SetTitle(card->GetTitle());
    GiveMenuBar(frame, card);
    if (card->HasStatusLine() && !frame->StatusLineExists())
        frame->CreateStatusLine(1, "status_line");
    if (card->statusText)
        frame->SetStatusText(card->statusText, 0);
    Bool relayout = FALSE;
    if (frame->GetLinkPanel() && !card->displayLinkPanel) {
        frame->DestroyLinkPanel();
        relayout = TRUE;
    } else if (!frame->GetLinkPanel() && card->displayLinkPanel) {
        frame->CreateLinkPanel();
        relayout = TRUE;
    }
    // A panel kept from the old card would still list the old card's links.
    frame->RefreshLinkPanel();
    if (!card->LoadFile(iconic))
        return DisplayFailed(card, frame);
    ShowLoaded(frame);
    if (relayout) {
        int width = 0, height = 0;
        frame->GetSize(&width, &height);
        frame->SetSize(-1, -1, width, height, 3);
    }
    return 1;
}

}  // namespace

const char* CreateCardEventClass(vkCard* card)
{
    switch (card->kindCode) {
    case vkKIND_DIAGRAM_CARD:
    case vkKIND_EXPANSION_CARD:
    case vkKIND_HYPERTEXT_CARD:
    case vkKIND_MEDIA_CARD:
        return card->GetHandlerTypeName();
    default:
        return card->typeName;
    }
}

const char* DeleteCardEventClass(vkCard* card)
{
    switch (card->kindCode) {
    case vkKIND_DIAGRAM_CARD:
    case vkKIND_EXPANSION_CARD:
        return card->GetHandlerTypeName();
    case vkKIND_HYPERTEXT_CARD: {
        const char* userType = card->GetHandlerTypeName();
        return userType && !Same(userType, "Hypertext card") ? userType : nullptr;
    }
    default:
        return nullptr;
    }
}

vkCard* CreateNewCard(const char* typeName)
{
    vkCard* card = (vkCard*)CreateCardByTypeName(typeName);
    if (!card)
        return nullptr;
    ClearCardTree();
    card->SetId(qzNewId());
    if (vkItem* special = (vkItem*)CreateItemByTypeName("Default item")) {
        special->card = card;
        special->SetId(qzNewId());
        special->SetLabel("Special");
        card->AddItem(special);
        card->specialItem = special;
    }
    if (!card->OnCreate()) {
        DestroyCard(card, TRUE);
        return nullptr;
    }
    CardList.Append(card);
    IndexModified = TRUE;
    RedrawCardTree();
    if (const char* eventClass = CreateCardEventClass(card))
        RaiseScriptEventCall(eventClass, "CreateCard", "%ld", card->GetId());
    return card;
}

int DestroyCard(vkCard* card, int force, int askHandler)
{
    if (!card)
        return 0;
    // Its showing or loading further out would go on with a freed card.
    if (CardBusyOrSay("DestroyCard", card))
        return 0;
    // Its deletion under way, or a handler hearing of its images, would go on with a freed card.
    if (CardHeldOrSay("DestroyCard", card))
        return 0;
    vkCardBusy held(card, &vkCard::held);
    if (const char* eventClass = askHandler ? DeleteCardEventClass(card) : nullptr) {
        if (RaiseScriptEvent(eventClass, "DeleteCard", "%ld", card->GetId()) && ScriptAnswerIs(0) && !force)
            return 0;
    }
    if (!card->ConfirmDelete(force) && !force)
        return 0;
    // The file goes first: a card whose edits could not be saved stays whole.
    vkCardFrame* frame = card->GetFrame();
    if (frame && !CloseCardFile(card, force))
        return 0;
    card->DeleteAllItems();
    if (frame) {
        RetireFrame(frame);
        card->SetFrame(nullptr);
    }
    ClearCardTree();
    Bool wasTop = card == TopCard;
    held.Forget();
    delete card;
    // A large card gave back its blocks in the order of its deletion: the next one made takes
    // them in address order.
    qzBlockPool::OrderFreedBlocks();
    if (wasTop)
        TopCard = nullptr;
    IndexModified = TRUE;
    RedrawCardTree();
    return 1;
}

int DisplayCard(vkCard* card, int iconic, int x, int y, int width, int height, vkCardFrame* reuse)
{
    if (reuse && reuse->GetCard() == card) {
        reuse->Show(TRUE);
        if (MdiMode)
            reuse->Iconize(FALSE);
        return 1;
    }
    vkCard* shown = reuse ? reuse->GetCard() : nullptr;
    // A card whose edits could not be saved keeps the frame; the card gets a frame of its own.
    if (shown && shown->kindCode == card->kindCode && shown->GetHandlerTypeName() && card->GetHandlerTypeName() &&
        Same(shown->GetHandlerTypeName(), card->GetHandlerTypeName()) && shown->CloseFile())
        return ReuseFrame(card, iconic, reuse);

    // The handlers of the frame's menu bar and tool bar run scripts, and a DDE peer may be served
    // meanwhile: until the frame holds the card, the card is busy (shown again, it would get a
    // second frame and read its file twice).
    vkCardBusy busy(card);

    vkCardFrame* frame = new vkCardFrame(iconic ? qzICONIZE : 0, card, x, y, width, height);
    if (card->displayLinkPanel)
        frame->CreateLinkPanel();
    OpenCardFrames.Append(frame);

    GiveMenuBar(frame, card);

    frame->SetTitle(card->GetTitle());
    if (card->HasStatusLine() && !frame->StatusLineExists())
        frame->CreateStatusLine(1, "status_line");
    frame->SetIcon(card->CreateIcon());

    qzWindow* content = card->CreateCanvas(frame);
    qzWindow* toolBar = card->showToolBar ? card->CreateToolBar(frame) : nullptr;
    frame->SetToolBar(toolBar);
    frame->AttachCard(card, content);
    busy.Release();
    frame->RefreshLinkPanel();
    if (card->statusText && frame->StatusLineExists())
        frame->SetStatusText(card->statusText, 0);

    if (!frame->Iconized())
        frame->SetSize(x == -1 ? card->x : x, y == -1 ? card->y : y, width == -1 ? card->width : width,
                       height == -1 ? card->height : height, 3);
    if (!card->LoadFile(iconic))
        return DisplayFailed(card, frame);
    ShowLoaded(frame);
    if (content)
        content->Show(TRUE);
    return 1;
}

void CreateTopCard()
{
    if (TopCard && qzMessageBox("Top card already exists! Replace?", "Message", qzYES_NO, MainFrame) != qzYES)
        return;
    TopCard = ChooseAndCreateCard();
    RedrawCardTree();
}

vkCard* ChooseAndCreateCard()
{
    const char* typeName = CardTypeNames.ChooseCardType("Choose a card type");
    if (!typeName)
        return nullptr;
    vkCard* card = CreateNewCard(typeName);
    if (!card)
        return nullptr;
    card->Display(nullptr, FALSE, -1, -1, -1, -1, nullptr);
    // A card that could not be shown has been taken out of the index.
    return CardList.Member(card) ? card : nullptr;
}

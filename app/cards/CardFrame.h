// The frame of an open card: the card's content window, an optional tool bar along the top and
// an optional link panel on the right, whose lists show the cards this card links to ("Links")
// and the cards that link to it ("Reverse Links"); choosing an entry opens that card.
//
// The frame and its card point at each other while the card is open. The card-display routine
// (DisplayCard) makes and fills the frame; closing it keeps the card.
#ifndef MORVA_APP_CARDS_CARDFRAME_H
#define MORVA_APP_CARDS_CARDFRAME_H

#include "windows/qzFrame.h"
#include "windows/qzPanel.h"

class qzListBox;
class vkCard;

// The link panel: a plain bordered panel named "panel".
class vkLinkPanel : public qzPanel
{
public:
    explicit vkLinkPanel(qzWindow* parent);
};

class vkCardFrame : public qzFrame
{
public:
    // -1 for a coordinate takes the card's saved value. In MDI mode an MDI child of the main
    // frame that starts iconized (GotoItem shows it); otherwise a frame without parent. Titled
    // "Card" until the display routine sets the card's title; a script object as a qzFrame.
    vkCardFrame(long style, vkCard* card, int x = -1, int y = -1, int width = -1, int height = -1);
    // Deletes the link panel and the tool bar and leaves the script object table; a card still
    // attached forgets the frame, and the frame leaves OpenCardFrames.
    ~vkCardFrame() override;

    // Remembers both and tells the card its frame.
    void AttachCard(vkCard* card, qzWindow* content);
    // Forgets the card and its content window; unless the card is going, the card forgets the
    // frame too.
    void DetachCard(int cardIsGoing);
    vkCard* GetCard() const { return card; }
    qzWindow* GetCanvas() const { return content; }
    // Unless iconized, the frame's position and size become the card's, where its next display
    // opens it (and what the index keeps).
    void KeepGeometry();
    // Widens the frame to show the whole tool bar when its client area is narrower; the main frame
    // grows to hold an MDI child whole.
    void WidenForToolBar();
    // The content window's script id, 0 without one. A window that is not in the script object
    // table is entered for as long as the frame lives: the content window goes with the frame.
    long ContentScriptId();

    void CreateLinkPanel();
    void DestroyLinkPanel();
    vkLinkPanel* GetLinkPanel() const { return linkPanel; }
    qzListBox* GetLinksList() const { return linksList; }
    qzListBox* GetReverseLinksList() const { return reverseLinksList; }
    // Refills both lists, when the frame has a card whose link panel flag is set.
    void RefreshLinkPanel();

    // Offered to the "OnMenuCommand" handler of the card's event class first (the integer 0
    // vetoes), then to the card while it is still in CardList.
    void OnMenuCommand(int id) override;
    // Tool bar along the top, content window on the left two thirds, link panel on the right.
    void OnSize(int width, int height) override;
    // Asks the card; keeps its place and size (unless iconized), closes its file, lets it go and
    // leaves OpenCardFrames. Edits that could not be saved as the card closes its file keep the
    // frame open.
    Bool OnClose() override;
    // The content window gets the focus.
    void OnActivate(Bool active) override;

private:
    qzListBox* linksList = nullptr;
    qzListBox* reverseLinksList = nullptr;
    vkLinkPanel* linkPanel = nullptr;
    qzWindow* content = nullptr;
    vkCard* card = nullptr;
    long contentEntry = 0;  // the id the frame entered its content window under, else 0
};

// Where the frame puts its parts in a client area of width x height, with a tool bar of the
// given height (0 for none) and with or without the link panel.
struct vkCardFrameLayout {
    struct Box {
        int x, y, width, height;
    };
    Box toolBar, content, panel, links, reverseLinks;
};
vkCardFrameLayout LayOutCardFrame(int width, int height, int toolBarHeight, int withPanel);

#endif

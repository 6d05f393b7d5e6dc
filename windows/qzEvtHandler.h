// The object to which windows route their events, and the chain of handlers.
//
// A window is its own event handler until another one is set; the window core calls the
// handlers below on GetEventHandler(), so events can be diverted to another object
// without subclassing the window. Every handler does nothing by default.
#ifndef MORVA_WINDOWS_QZEVTHANDLER_H
#define MORVA_WINDOWS_QZEVTHANDLER_H

#include "foundation/qzObject.h"

class qzWindow;
class qzCommandEvent;
class qzMouseEvent;
class qzKeyEvent;

class qzEvtHandler : public qzObject
{
    QZ_DECLARE_DYNAMIC_CLASS(qzEvtHandler)
public:
    qzEvtHandler();
    // Unlinks the handler from its chain; neither neighbour is deleted.
    ~qzEvtHandler() override;

    qzEvtHandler* GetNextHandler() const { return nextHandler; }
    void SetNextHandler(qzEvtHandler* handler) { nextHandler = handler; }
    qzEvtHandler* GetPreviousHandler() const { return previousHandler; }
    void SetPreviousHandler(qzEvtHandler* handler) { previousHandler = handler; }
    void SetClientData(intptr_t data) { clientData = data; }
    intptr_t GetClientData() const { return clientData; }

    virtual void OnMenuCommand(int id);
    virtual void OnMenuSelect(int id);
    virtual void OnInitMenuPopup(int submenu);
    virtual void OnCommand(qzWindow* window, qzCommandEvent* event);
    virtual void OnScroll(qzCommandEvent* event);
    virtual void OnPaint();
    virtual void OnSize(int width, int height);
    virtual void OnMove(int x, int y);
    virtual void OnEvent(qzMouseEvent* event);
    virtual void OnChar(qzKeyEvent* event);
    // TRUE swallows the key.
    virtual Bool OnCharHook(qzKeyEvent* event);
    // TRUE allows closing.
    virtual Bool OnClose();
    virtual void OnActivate(Bool active);
    virtual void OnSetFocus();
    virtual void OnKillFocus();
    // TRUE: the handler dealt with the change and the library does nothing more.
    virtual Bool OnSysColourChange();
    virtual void OnDropFiles(int count, char** files, int x, int y);
    virtual void OnItemMove(qzWindow* item, int x, int y);
    virtual void OnItemSize(qzWindow* item, int width, int height);
    virtual void OnItemSelect(qzWindow* item, Bool selected);
    virtual void OnLeftClick(int x, int y, int keys);
    virtual void OnRightClick(int x, int y, int keys);
    virtual void OnItemLeftClick(qzWindow* item, int x, int y, int keys);
    virtual void OnItemRightClick(qzWindow* item, int x, int y, int keys);
    virtual void OnItemEvent(qzWindow* item, qzMouseEvent* event);
    virtual void OnSelect(Bool selected);
    virtual void OnDefaultAction(qzWindow* item);
    virtual void OnExtra(intptr_t word1, intptr_t word2);
    virtual Bool OnExtraQuery(intptr_t word);

protected:
    qzEvtHandler* nextHandler;
    qzEvtHandler* previousHandler;
    intptr_t clientData;
};

#endif

/*
 * Supplies the do-nothing defaults of the event handlers and the links that chain one handler to
 * another. A subclass overrides just the events it wants; the defaults that answer a question
 * answer FALSE.
 */
#include "windows/qzEvtHandler.h"

QZ_IMPLEMENT_DYNAMIC_CLASS(qzEvtHandler, qzObject)

qzEvtHandler::qzEvtHandler() : nextHandler(nullptr), previousHandler(nullptr), clientData(0) {}

// Joins the two neighbours: in a chain A, B, C, deleting B leaves A's next as C and C's previous
// as A. The setters write one side only, so whoever links a handler must set both directions for
// this to work.
qzEvtHandler::~qzEvtHandler()
{
    if (previousHandler)
        previousHandler->nextHandler = nextHandler;
    if (nextHandler)
        nextHandler->previousHandler = previousHandler;
}

void qzEvtHandler::OnMenuCommand(int) {}
void qzEvtHandler::OnMenuSelect(int) {}
void qzEvtHandler::OnInitMenuPopup(int) {}
void qzEvtHandler::OnCommand(qzWindow*, qzCommandEvent*) {}
void qzEvtHandler::OnScroll(qzCommandEvent*) {}
void qzEvtHandler::OnPaint() {}
void qzEvtHandler::OnSize(int, int) {}
void qzEvtHandler::OnMove(int, int) {}
void qzEvtHandler::OnEvent(qzMouseEvent*) {}
void qzEvtHandler::OnChar(qzKeyEvent*) {}
Bool qzEvtHandler::OnCharHook(qzKeyEvent*) { return FALSE; }
// Refuses by default: a window closes only if its handler overrides this and answers TRUE.
Bool qzEvtHandler::OnClose() { return FALSE; }
void qzEvtHandler::OnActivate(Bool) {}
void qzEvtHandler::OnSetFocus() {}
void qzEvtHandler::OnKillFocus() {}
Bool qzEvtHandler::OnSysColourChange() { return FALSE; }
void qzEvtHandler::OnDropFiles(int, char**, int, int) {}
void qzEvtHandler::OnItemMove(qzWindow*, int, int) {}
void qzEvtHandler::OnItemSize(qzWindow*, int, int) {}
void qzEvtHandler::OnItemSelect(qzWindow*, Bool) {}
void qzEvtHandler::OnLeftClick(int, int, int) {}
void qzEvtHandler::OnRightClick(int, int, int) {}
void qzEvtHandler::OnItemLeftClick(qzWindow*, int, int, int) {}
void qzEvtHandler::OnItemRightClick(qzWindow*, int, int, int) {}
void qzEvtHandler::OnItemEvent(qzWindow*, qzMouseEvent*) {}
void qzEvtHandler::OnSelect(Bool) {}
void qzEvtHandler::OnDefaultAction(qzWindow*) {}
void qzEvtHandler::OnExtra(intptr_t, intptr_t) {}
Bool qzEvtHandler::OnExtraQuery(intptr_t) { return FALSE; }

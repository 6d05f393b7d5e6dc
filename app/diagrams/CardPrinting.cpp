/*
 * Prints and previews diagram cards, and gives scripts operations for drawing pages of their own.
 * A vkPrintout fills the shared card list and hides the open card frames, then answers page
 * questions and draws pages; its destructor shows the frames again. A standard page passes through
 * DrawDiagramInBox, which measures the drawing on a recording context before drawing it scaled and
 * centred on the real one. The lists, the single card and the current printout are globals, and
 * the script drawing operations depend on OnPreparePrinting or OnPrintPage having set the current
 * printout.
 */
#include "app/diagrams/CardPrinting.h"

#include "app/cards/CardFrame.h"
#include "app/cards/EventHandlers.h"
#include "app/cards/MainFrame.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/TypeRegistry.h"
#include "app/cards/UpperLayerHooks.h"
#include "app/definitions/ImageRecord.h"
#include "app/diagrams/DiagramCard.h"
#include "app/diagrams/DiagramObject.h"
#include "app/diagrams/PageLayout.h"
#include "controls/qzPrintDialog.h"
#include "controls/qzPrintPreview.h"
#include "graphics/qzDC.h"
#include "graphics/qzMetaFile.h"
#include "scripthost/ScriptEvaluation.h"
#include "scripthost/ScriptObjectTable.h"
#include "shapes/CanvasObject.h"
#include "shapes/ObjectCanvas.h"
#include "windows/qzCommonDialogs.h"
#include "windows/qzFrame.h"

#include <string.h>

qzList PrintCardList;
qzList HiddenCardFrames;
vkCard* PrintSingleCard = nullptr;
vkPrintout* CurrentPrintout = nullptr;

namespace {

const char* const printoutTitle = "Morva printout";

// The hook's integer answer to "OnGetPageInfo"; -1 when there is no handler or it answered no
// integer.
long AskPageInfo(const char* key, int number)
{
    if (!RaiseScriptEvent("Toplevel", "OnGetPageInfo", "\"%s\" %ld", key, (long)number))
        return -1;
    // A handler that itself answers -1 counts as having given no answer.
    return CallbackResult.type == ScriptResultInteger ? CallbackResult.integer : -1;
}

vkDiagramCard* DiagramCardOf(vkCard* card)
{
    return card && card->IsKindOf(QZ_CLASSINFO(vkDiagramCard)) ? (vkDiagramCard*)card : nullptr;
}

// Still a card of the index: a card deleted while a preview shows it is not drawn.
bool Alive(vkCard* card) { return card && CardList.Member(card); }

// The shapes of the card, opening it iconised when it has none yet (its diagram is read then).
qzList* ShapesToPrint(vkDiagramCard* card)
{
    qzList* shapes = card->GetShapes();
    if (!shapes) {
        card->Display(nullptr, TRUE, -1, -1, -1, -1, nullptr);
        shapes = card->GetShapes();
    }
    return shapes;
}

// Formats the objects' texts again while their shapes are on a given context. Child shapes and
// junction images are skipped. DrawDiagramInBox calls it before drawing and again once the shapes
// have gone back, so that a layout made for the page does not stay on the screen.
void RefitTexts(qzList* shapes)
{
    for (qzNode* node = shapes->First(); node; node = node->Next()) {
        CanvasObject* shape = (CanvasObject*)node->Data();
        vkImageRecord* record = (vkImageRecord*)shape->GetClientData();
        if (!shape->GetParent() && record && record->object && record->kind != vkIMAGE_JUNCTION)
            record->object->FormatText(0);
    }
}

void PrintData(qzPrintData* data, int fromPage, int toPage)
{
    if (fromPage != -1)
        data->SetFromPage(fromPage);
    if (toPage != -1)
        data->SetToPage(toPage);
}

}  // namespace

// ---- The printout ----

vkPrintout::vkPrintout(const char* title) : qzPrintout(title), singleCard(PrintSingleCard) {}

vkPrintout::~vkPrintout()
{
    // A preview is given two printouts, so deleting one must not clear the global while the other
    // is current.
    if (CurrentPrintout == this)
        CurrentPrintout = nullptr;
    for (qzNode* node = HiddenCardFrames.First(); node; node = node->Next()) {
        vkCard* card = (vkCard*)node->Data();
        // The card may have been deleted since it was hidden; Alive only looks the pointer up in
        // the index, so it must come before GetFrame.
        if (Alive(card) && card->GetFrame())
            card->GetFrame()->Show(TRUE);
    }
    HiddenCardFrames.Clear();
}

Bool vkPrintout::OnBeginDocument(int startPage, int endPage)
{
    return qzPrintout::OnBeginDocument(startPage, endPage);
}

void vkPrintout::OnPreparePrinting()
{
    CurrentPrintout = this;
    // A handler that answers 1 takes over the preparation: the card list stays as it is and no
    // frame is hidden here.
    if (RaiseScriptEvent("Toplevel", "OnPreparePrinting") && ScriptAnswerIs(1))
        return;
    // PreviewDiagramCard clears the global when it returns, and preparation may run later than
    // that. Lending the global this printout's own card makes PreparePrintCardList pick the same
    // card whenever it runs.
    vkCard* previous = PrintSingleCard;
    PrintSingleCard = singleCard;
    PreparePrintCardList();
    PrintSingleCard = previous;
}

void vkPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo)
{
    static const char* const keys[] = {"MINPAGE", "MAXPAGE", "PAGEFROM", "PAGETO"};
    int* values[] = {minPage, maxPage, pageFrom, pageTo};
    long answers[4];
    // The script's four answers count only as a set: the first -1 ends the questions and all four
    // values come from the defaults. With five cards, fromPage -1 and toPage 3, those are 1, 5, 1
    // and 3.
    bool answered = true;
    for (int i = 0; i < 4 && answered; ++i) {
        answers[i] = AskPageInfo(keys[i], 0);
        answered = answers[i] != -1;
    }
    const int count = PrintCardList.Number();
    const int defaults[] = {1, count, fromPage != -1 ? fromPage : 1, toPage != -1 ? toPage : count};
    for (int i = 0; i < 4; ++i)
        *values[i] = answered ? (int)answers[i] : defaults[i];
}

Bool vkPrintout::HasPage(int page)
{
    long answer = AskPageInfo("HASPAGE", page);
    if (answer != -1)
        return answer != 0;
    return page >= 1 && page <= PrintCardList.Number();
}

Bool vkPrintout::OnPrintPage(int page)
{
    CurrentPrintout = this;
    qzDC* dc = GetDC();
    if (!dc)
        return FALSE;
    if (FindEventHandler("Toplevel", "OnPrintPage")) {
        // The page's context is known to scripts for the length of the call.
        Bool registered = ScriptObjectId(dc) == 0;
        // A context that already has an id keeps it and stays registered after the call; only an
        // entry added here is removed again below.
        long id = registered ? AddScriptObject(dc, QZ_CLASSINFO(qzDC)) : ScriptObjectId(dc);
        int w = 0, h = 0, wMm = 0, hMm = 0;
        GetPageSizePixels(&w, &h);
        GetPageSizeMM(&wMm, &hMm);
        // Only an answer of 1 replaces the standard page; after any other answer the card is still
        // drawn, over whatever the handler drew.
        Bool handled = RaiseScriptEvent("Toplevel", "OnPrintPage", "%d %ld %d %d %d %d", page, id, w, h, wMm, hMm) &&
                       ScriptAnswerIs(1);
        if (registered)
            RemoveScriptObject(dc);
        if (handled)
            return TRUE;
    }
    qzNode* node = page >= 1 ? PrintCardList.Nth(page - 1) : nullptr;
    vkCard* card = node ? (vkCard*)node->Data() : nullptr;
    if (!Alive(card))
        return FALSE;
    thePageLayout.SetTitle(card->GetTitle() ? card->GetTitle() : "");
    PrintStandardPage(page, card);
    return TRUE;
}

// The user scale goes back to 1 between the parts, so that none inherits the scale of the one
// before. The margin is a tenth of the width, and a further tenth of the height stays free at the
// bottom: a page of 1000 by 1400 gives a box at (100, 100), 800 wide and 1400 - 200 - 140 = 1060
// high.
void vkPrintout::PrintStandardPage(int page, vkCard* card)
{
    qzDC* dc = GetDC();
    if (!dc)
        return;
    float w = 0, h = 0;
    dc->GetSize(&w, &h);
    const float m = 0.1f * w;
    dc->SetUserScale(1, 1);
    DrawHeader(this, dc, page);
    dc->SetUserScale(1, 1);
    float scale = SetPrintScale(this, dc);
    DrawDiagramInBox(card, dc, m, m, w - 2 * m, h - 2 * m - 0.1f * h, scale);
    dc->SetUserScale(1, 1);
    DrawFooter(this, dc, page);
    dc->SetUserScale(1, 1);
    DrawTitle(this, dc);
    dc->SetUserScale(1, 1);
}

void PreparePrintCardList()
{
    PrintCardList.Clear();
    HiddenCardFrames.Clear();
    if (PrintSingleCard) {
        if (Alive(PrintSingleCard))
            PrintCardList.Append(PrintSingleCard);
    } else {
        for (qzNode* node = CardList.First(); node; node = node->Next()) {
            vkCard* card = (vkCard*)node->Data();
            if (card->kindCode == vkKIND_DIAGRAM_CARD || card->kindCode == vkKIND_EXPANSION_CARD)
                PrintCardList.Append(card);
        }
    }
    for (qzNode* node = PrintCardList.First(); node; node = node->Next()) {
        vkCard* card = (vkCard*)node->Data();
        vkCardFrame* frame = card->GetFrame();
        // Iconised frames are not recorded either, so the printout's destructor does not bring
        // them up.
        if (!frame || frame->Iconized())
            continue;
        frame->Show(FALSE);
        HiddenCardFrames.Append(card);
    }
}

// ---- Entry points ----

void PrintCards(int prompt, int fromPage, int toPage)
{
    qzPrintData data;
    PrintData(&data, fromPage, toPage);
    qzPrinter printer(&data);
    vkPrintout* printout = new vkPrintout(printoutTitle);
    printout->fromPage = fromPage;
    printout->toPage = toPage;
    if (!printer.Print(MainFrame, printout, prompt ? TRUE : FALSE))
        qzMessageBox("There was a problem printing.\nPerhaps your current printer is not set correctly?",
                     "Printing from Morva", qzOK, MainFrame);
    delete printout;
}

int PrintDiagramCard(vkCard* card, int prompt)
{
    PrintSingleCard = card;
    PrintCards(prompt, 1, 1);
    // Left set, the global would make the next PrintCards print this card instead of all diagram
    // cards.
    PrintSingleCard = nullptr;
    return 1;
}

void PreviewCards(int fromPage, int toPage)
{
    qzPrintData data;
    PrintData(&data, fromPage, toPage);
    // Both printouts get the same page range and are handed to the preview, so the failure path
    // below deletes only the preview.
    vkPrintout* printouts[2] = {new vkPrintout(printoutTitle), new vkPrintout(printoutTitle)};
    for (vkPrintout* printout : printouts) {
        printout->fromPage = fromPage;
        printout->toPage = toPage;
    }
    qzPrintPreview* preview = new qzPrintPreview(printouts[0], printouts[1], &data);
    if (!preview->Ok()) {
        delete preview;
        qzMessageBox("There was a problem performing a print preview.\nPerhaps your current printer is not set "
                     "correctly?",
                     "Print preview from Morva", qzOK, MainFrame);
        return;
    }
    qzPreviewFrame* frame = new qzPreviewFrame(preview, MainFrame, "Morva Print Preview", 100, 100, 600, 650,
                                               qzCAPTION | qzTHICK_FRAME | qzSYSTEM_MENU | qzRESIZE_BORDER, "frame");
    frame->Centre(qzBOTH);
    frame->Initialize();
    frame->Show(TRUE);
}

void PreviewDiagramCard(vkCard* card)
{
    // Needed only while the printouts are constructed, as each copies the card; clearing it
    // afterwards does not change what the open preview shows.
    PrintSingleCard = card;
    PreviewCards(1, 1);
    PrintSingleCard = nullptr;
}

void ShowPrintSetup()
{
    qzPrintData data;
    data.SetSetupDialog(TRUE);
    qzPrintDialog* dialog = new qzPrintDialog(MainFrame, &data);
    dialog->Show(TRUE);
    delete dialog;
}

// ---- The drawing in a box ----

int GetDiagramExtent(vkCard* card, float* minX, float* minY, float* maxX, float* maxY)
{
    vkDiagramCard* diagram = DiagramCardOf(card);
    qzList* shapes = diagram ? ShapesToPrint(diagram) : nullptr;
    if (!shapes)
        return 0;
    // Drawing on a recording context shows nothing but collects the bounds. The recording that
    // Close returns is not needed and is deleted.
    qzMetaFileDC recording;
    diagram->DrawShapesOn(&recording, TRUE);
    *minX = recording.GetMinX();
    *minY = recording.GetMinY();
    *maxX = recording.GetMaxX();
    *maxY = recording.GetMaxY();
    delete recording.Close();
    diagram->GiveShapesBack();
    return 1;
}

int DrawDiagramInBox(vkCard* card, qzDC* dc, float x, float y, float width, float height, float largestScale)
{
    vkDiagramCard* diagram = DiagramCardOf(card);
    qzList* shapes = diagram ? ShapesToPrint(diagram) : nullptr;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    if (!shapes || !GetDiagramExtent(card, &minX, &minY, &maxX, &maxY))
        return 0;
    const float drawnW = maxX - minX, drawnH = maxY - minY;
    if (drawnW <= 0 || drawnH <= 0)
        return 0;
    // The tighter side decides the scale, up to the limit. A drawing from (50, 20) to (450, 220)
    // in a box 800 by 1060 at (100, 100) could grow by 2 across and 5.3 down; with a limit of 1.5
    // it gets 1.5. The origin becomes (800 - 600) / 2 + 100 - 75 = 125 across and 380 + 100 - 30 =
    // 450 down, which puts the drawing's left edge at 125 + 75 = 200.
    float scale = width / drawnW;
    if (height / drawnH < scale)
        scale = height / drawnH;
    if (scale > largestScale)
        scale = largestScale;
    dc->SetUserScale(scale, scale);
    dc->SetDeviceOrigin((width - drawnW * scale) / 2 + x - minX * scale, (height - drawnH * scale) / 2 + y - minY * scale);
    SetShapesDC(shapes, dc, FALSE);
    RefitTexts(shapes);
    diagram->DrawShapesOn(dc, TRUE);
    diagram->GiveShapesBack();
    // This must follow GiveShapesBack, or the texts would be fitted to the page's context once
    // more.
    RefitTexts(shapes);
    dc->SetDeviceOrigin(0, 0);
    dc->SetUserScale(1, 1);
    return 1;
}

// ---- What printing scripts draw ----

int PrintDiagramPage(vkCard* card, int page)
{
    if (!CurrentPrintout || !CurrentPrintout->GetDC())
        return 0;
    CurrentPrintout->PrintStandardPage(page, card);
    return 1;
}

int PrintDiagramInBox(vkCard* card, float x, float y, float width, float height)
{
    if (!CurrentPrintout || !CurrentPrintout->GetDC())
        return 0;
    qzDC* dc = CurrentPrintout->GetDC();
    float scale = SetPrintScale(CurrentPrintout, dc);
    // The result is not passed on: 1 tells the script that a printout was there, even when the
    // card had nothing to draw.
    DrawDiagramInBox(card, dc, x, y, width, height, scale);
    return 1;
}

int PrintTextInBox(const char* text, float centreX, float centreY, float width, float height, const char* alignment)
{
    if (!CurrentPrintout || !CurrentPrintout->GetDC())
        return 0;
    DrawTextInBox(CurrentPrintout->GetDC(), text, centreX, centreY, width, height, alignment);
    return 1;
}

int PrintHeaderFooter(int page)
{
    if (!CurrentPrintout || !CurrentPrintout->GetDC())
        return 0;
    qzDC* dc = CurrentPrintout->GetDC();
    dc->SetUserScale(1, 1);
    DrawHeader(CurrentPrintout, dc, page);
    dc->SetUserScale(1, 1);
    DrawFooter(CurrentPrintout, dc, page);
    return 1;
}

namespace {

// The pointer leads into the shared page layout, so a write through it changes the layout at once.
// Keys must match exactly, case included; a null key finds nothing.
int* LayoutField(const char* key)
{
    vkPageLayout& l = thePageLayout;
    struct {
        const char* key;
        int* field;
    } fields[] = {{"LEFTMARGIN", &l.leftMargin}, {"RIGHTMARGIN", &l.rightMargin}, {"TOPMARGIN", &l.topMargin},
                  {"BOTTOMMARGIN", &l.bottomMargin}, {"HEADERRULE", &l.headerRule}, {"FOOTERRULE", &l.footerRule}};
    for (const auto& f : fields)
        if (key && strcmp(key, f.key) == 0)
            return f.field;
    return nullptr;
}

}  // namespace

int GetPrintInfo(const char* key, float* value)
{
    // This value is worked out for the current context and not kept in the layout, which is why
    // SetPrintInfo does not accept the key.
    if (key && strcmp(key, "TEXTSCALE") == 0) {
        if (!CurrentPrintout || !CurrentPrintout->GetDC())
            return 0;
        *value = SetPrintScale(CurrentPrintout, CurrentPrintout->GetDC());
        return 1;
    }
    int* field = LayoutField(key);
    if (!field)
        return 0;
    *value = (float)*field;
    return 1;
}

int SetPrintInfo(const char* key, float value)
{
    // The layout fields are integers, so the fraction is cut off: 12.9 is stored as 12.
    int* field = LayoutField(key);
    if (!field)
        return 0;
    *field = (int)value;
    return 1;
}

// ---- Start-up ----

void InstallCardPrinting()
{
    UpperLayers.printCards = PrintCards;
    UpperLayers.previewCards = PreviewCards;
    UpperLayers.showPrintSetup = ShowPrintSetup;
    UpperLayers.readPageLayoutSettings = [] { thePageLayout.ReadSettings(); };
    UpperLayers.writePageLayoutSettings = [] { thePageLayout.WriteSettings(); };
    UpperLayers.showPageLayoutDialog = [](qzWindow* parent) { thePageLayout.ShowDialog(parent); };
}

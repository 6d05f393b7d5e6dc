// The script functions of printing: print and preview the diagram cards or one of them, draw on
// the page being printed from the printing hooks ("OnPrintPage" and the others of "Toplevel"),
// and read or change the page layout (title, header and footer texts, margins and rules).
#ifndef MORVA_APP_SCRIPTAPI_PRINTINGSCRIPTFUNCTIONS_H
#define MORVA_APP_SCRIPTAPI_PRINTINGSCRIPTFUNCTIONS_H

#include "foundation/qzObject.h"

#include <cstdint>

// Registers the family's names; it has no older ones, so the legacy call registers nothing.
void RegisterPrintingScriptFunctions(Bool legacy);

// The implementations. A card that is missing or not a diagram card gives the card line and 0.
long MorvaPrintAll(int prompt, int fromPage, int toPage);
long MorvaPrintDiagramCard(int32_t cardId, int prompt);
long MorvaPreviewAll(int fromPage, int toPage);
long MorvaPreviewDiagramCard(int32_t cardId);
// The drawing functions answer 0 and draw nothing outside a print or preview.
long MorvaPrintDiagramPage(int32_t cardId, int page);
long MorvaPrintDiagramInBox(int32_t cardId, double x, double y, double width, double height);
long MorvaPrintTextInBox(const char* text, double x, double y, double width, double height, const char* alignment);
long MorvaPrintHeaderFooter(int page);
long MorvaPrintSetTitle(const char* title);
// Header and footer texts numbered 1 to 6 (left, middle and right header, then footer); another
// number is refused: 0, or "" when read.
long MorvaPrintSetHeaderFooter(const char* text, long number);
const char* MorvaPrintGetHeaderFooter(long number);
// The page layout's keys ("LEFTMARGIN", ...), and "TEXTSCALE" while printing; an unknown key
// gives its line and 0.0 (or 0).
double MorvaPrintGetInfo(const char* key);
long MorvaPrintSetInfo(const char* key, double value);

#endif

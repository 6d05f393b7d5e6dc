// The ready-made fonts, pens, brushes, colours and cursors that exist from the library's start-up
// to its exit, and the start-up and exit of the graphics objects as a whole.
#ifndef MORVA_GRAPHICS_QZSTOCKOBJECTS_H
#define MORVA_GRAPHICS_QZSTOCKOBJECTS_H

#include "graphics/qzBitmap.h"
#include "graphics/qzBrush.h"
#include "graphics/qzColour.h"
#include "graphics/qzFont.h"
#include "graphics/qzPen.h"

extern qzFont* StockModern12Font;
extern qzFont* StockSwiss10Font;
extern qzFont* StockRomanItalic12Font;
extern qzFont* StockSwiss12Font;

extern qzPen* StockRedPen;
extern qzPen* StockCyanPen;
extern qzPen* StockGreenPen;
extern qzPen* StockBlackPen;
extern qzPen* StockWhitePen;
extern qzPen* StockTransparentPen;
extern qzPen* StockBlackDashedPen;
extern qzPen* StockGreyPen;
extern qzPen* StockMediumGreyPen;
extern qzPen* StockLightGreyPen;

extern qzBrush* StockBlueBrush;
extern qzBrush* StockGreenBrush;
extern qzBrush* StockWhiteBrush;
extern qzBrush* StockBlackBrush;
extern qzBrush* StockTransparentBrush;
extern qzBrush* StockCyanBrush;
extern qzBrush* StockRedBrush;
extern qzBrush* StockGreyBrush;
extern qzBrush* StockMediumGreyBrush;
extern qzBrush* StockLightGreyBrush;

extern qzColour* StockBlackColour;
extern qzColour* StockWhiteColour;
extern qzColour* StockRedColour;
extern qzColour* StockBlueColour;
extern qzColour* StockGreenColour;
extern qzColour* StockCyanColour;
extern qzColour* StockLightGreyColour;

extern qzCursor* StockArrowCursor;
extern qzCursor* StockWaitCursor;
extern qzCursor* StockCrossCursor;

// Makes the four global lists, then the stock fonts, pens, brushes, colours and cursors, in that
// order. GlobalColourDatabase must exist and be filled first.
void qzInitializeStockObjects();
// Deletes the stock colours and cursors; the stock fonts, pens and brushes go with their lists.
void qzDeleteStockObjects();

// The whole start-up of the graphics objects as the library's initialisation runs it: the colour
// database (string keys, filled), then qzInitializeStockObjects.
void qzInitializeGraphicsObjects();
// The whole exit: qzDeleteStockObjects, then the brush, pen, font and bitmap lists with every
// member left, then the colour database. Each global is null afterwards.
void qzDeleteGraphicsObjects();

// A set colour with the platform's system colour of that index.
qzColour qzGetSysColour(int index);

#endif

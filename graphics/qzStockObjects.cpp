/*
 * Creates the library's shared drawing objects at start-up and destroys them at exit, leaving
 * every global pointer null again. Start-up fills the colour database, then makes the lists, then
 * the objects. Exit runs the other way round and relies on ownership: the font, pen and brush
 * lists delete their members, while the colours and cursors are deleted one by one. The order of
 * both sequences matters, because objects are built from colour names and leave their lists as
 * they die.
 */
#include "graphics/qzStockObjects.h"

#include "graphics/qzBitmap.h"
#include "graphics/qzCanvasDC.h"

// The pointers are null until qzInitializeStockObjects fills them, so a constructor of a static
// object must not use them.
qzFont* StockModern12Font = nullptr;
qzFont* StockSwiss10Font = nullptr;
qzFont* StockRomanItalic12Font = nullptr;
qzFont* StockSwiss12Font = nullptr;

qzPen* StockRedPen = nullptr;
qzPen* StockCyanPen = nullptr;
qzPen* StockGreenPen = nullptr;
qzPen* StockBlackPen = nullptr;
qzPen* StockWhitePen = nullptr;
qzPen* StockTransparentPen = nullptr;
qzPen* StockBlackDashedPen = nullptr;
qzPen* StockGreyPen = nullptr;
qzPen* StockMediumGreyPen = nullptr;
qzPen* StockLightGreyPen = nullptr;

qzBrush* StockBlueBrush = nullptr;
qzBrush* StockGreenBrush = nullptr;
qzBrush* StockWhiteBrush = nullptr;
qzBrush* StockBlackBrush = nullptr;
qzBrush* StockTransparentBrush = nullptr;
qzBrush* StockCyanBrush = nullptr;
qzBrush* StockRedBrush = nullptr;
qzBrush* StockGreyBrush = nullptr;
qzBrush* StockMediumGreyBrush = nullptr;
qzBrush* StockLightGreyBrush = nullptr;

qzColour* StockBlackColour = nullptr;
qzColour* StockWhiteColour = nullptr;
qzColour* StockRedColour = nullptr;
qzColour* StockBlueColour = nullptr;
qzColour* StockGreenColour = nullptr;
qzColour* StockCyanColour = nullptr;
qzColour* StockLightGreyColour = nullptr;

qzCursor* StockArrowCursor = nullptr;
qzCursor* StockWaitCursor = nullptr;
qzCursor* StockCrossCursor = nullptr;

void qzInitializeStockObjects()
{
    // These lists have to exist before the first font, pen or brush is made:
    // qzDeleteGraphicsObjects never deletes the stock ones itself, but counts on finding them in
    // the lists.
    GlobalBrushList = new qzBrushList;
    GlobalPenList = new qzPenList;
    GlobalFontList = new qzFontList;
    GlobalBitmapList = new qzGDIList;

    StockModern12Font = new qzFont(12, qzMODERN, qzNORMAL, qzNORMAL, FALSE, nullptr);
    StockSwiss10Font = new qzFont(10, qzSWISS, qzNORMAL, qzNORMAL, FALSE, nullptr);
    StockRomanItalic12Font = new qzFont(12, qzROMAN, qzITALIC, qzNORMAL, FALSE, nullptr);
    StockSwiss12Font = new qzFont(12, qzSWISS, qzNORMAL, qzNORMAL, FALSE, nullptr);

    StockRedPen = new qzPen("RED", 1, qzSOLID);
    StockCyanPen = new qzPen("CYAN", 1, qzSOLID);
    StockGreenPen = new qzPen("GREEN", 1, qzSOLID);
    StockBlackPen = new qzPen("BLACK", 1, qzSOLID);
    StockWhitePen = new qzPen("WHITE", 1, qzSOLID);
    // Shares colour and width with StockBlackPen; only the style differs.
    StockTransparentPen = new qzPen("BLACK", 1, qzTRANSPARENT);
    StockBlackDashedPen = new qzPen("BLACK", 1, qzSHORT_DASH);
    StockGreyPen = new qzPen("GREY", 1, qzSOLID);
    StockMediumGreyPen = new qzPen("MEDIUM GREY", 1, qzSOLID);
    StockLightGreyPen = new qzPen("LIGHT GREY", 1, qzSOLID);

    StockBlueBrush = new qzBrush("BLUE", qzSOLID);
    StockGreenBrush = new qzBrush("GREEN", qzSOLID);
    StockWhiteBrush = new qzBrush("WHITE", qzSOLID);
    StockBlackBrush = new qzBrush("BLACK", qzSOLID);
    StockTransparentBrush = new qzBrush("BLACK", qzTRANSPARENT);
    StockCyanBrush = new qzBrush("CYAN", qzSOLID);
    StockRedBrush = new qzBrush("RED", qzSOLID);
    StockGreyBrush = new qzBrush("GREY", qzSOLID);
    StockMediumGreyBrush = new qzBrush("MEDIUM GREY", qzSOLID);
    StockLightGreyBrush = new qzBrush("LIGHT GREY", qzSOLID);

    StockBlackColour = new qzColour("BLACK");
    StockWhiteColour = new qzColour("WHITE");
    StockRedColour = new qzColour("RED");
    StockBlueColour = new qzColour("BLUE");
    StockGreenColour = new qzColour("GREEN");
    StockCyanColour = new qzColour("CYAN");
    StockLightGreyColour = new qzColour("LIGHT GREY");

    StockArrowCursor = new qzCursor(qzCURSOR_ARROW);
    StockWaitCursor = new qzCursor(qzCURSOR_WAIT);
    StockCrossCursor = new qzCursor(qzCURSOR_CROSS);
}

namespace {
// Takes the pointer by reference, so the global itself becomes null and not a copy. Since deleting
// null does nothing, a second call on the same global has no effect.
template <class T>
void deleteAndClear(T*& object)
{
    delete object;
    object = nullptr;
}
}  // namespace

// Leaves the font, pen and brush pointers untouched; they stay valid until qzDeleteGraphicsObjects
// deletes the lists.
void qzDeleteStockObjects()
{
    deleteAndClear(StockBlackColour);
    deleteAndClear(StockWhiteColour);
    deleteAndClear(StockRedColour);
    deleteAndClear(StockBlueColour);
    deleteAndClear(StockGreenColour);
    deleteAndClear(StockCyanColour);
    deleteAndClear(StockLightGreyColour);
    deleteAndClear(StockArrowCursor);
    deleteAndClear(StockWaitCursor);
    deleteAndClear(StockCrossCursor);
}

void qzInitializeGraphicsObjects()
{
    // The pens, brushes and colours made afterwards are asked for by names such as "MEDIUM GREY",
    // so the table of names must be filled before them.
    GlobalColourDatabase = new qzColourDatabase(qzListKeyString);
    GlobalColourDatabase->Initialize();
    qzInitializeStockObjects();
}

void qzDeleteGraphicsObjects()
{
    qzDeleteStockObjects();
    // Members remove themselves from their global list as they go, so each global still names
    // its list while the list is deleted.
    deleteAndClear(GlobalBrushList);
    deleteAndClear(GlobalPenList);
    deleteAndClear(GlobalFontList);
    // A memory device context still alive at the end (a script's) gives its bitmap back first:
    // deleting a selected bitmap is a fatal error.
    if (GlobalBitmapList)
        for (qzNode* node = GlobalBitmapList->First(); node; node = node->Next())
            if (qzMemoryDC* holder = static_cast<qzBitmap*>(node->Data())->GetSelectedInto())
                holder->SelectObject(nullptr);
    deleteAndClear(GlobalBitmapList);
    // The database was made first and goes last, after everything that was built from its names.
    deleteAndClear(GlobalColourDatabase);
    // The stock fonts, pens and brushes went with their lists.
    qzFont** fonts[] = {&StockModern12Font, &StockSwiss10Font, &StockRomanItalic12Font, &StockSwiss12Font};
    // Deleting a list leaves these globals holding the addresses of dead objects. The array stores
    // the address of each global, so the loop resets the globals themselves; a stock font added at
    // start-up needs an entry here too.
    for (qzFont** f : fonts)
        *f = nullptr;
    qzPen** pens[] = {&StockRedPen,   &StockCyanPen,        &StockGreenPen, &StockBlackPen,      &StockWhitePen,
                      &StockTransparentPen, &StockBlackDashedPen, &StockGreyPen,  &StockMediumGreyPen, &StockLightGreyPen};
    for (qzPen** p : pens)
        *p = nullptr;
    qzBrush** brushes[] = {&StockBlueBrush, &StockGreenBrush, &StockWhiteBrush, &StockBlackBrush,
                           &StockTransparentBrush, &StockCyanBrush, &StockRedBrush, &StockGreyBrush,
                           &StockMediumGreyBrush, &StockLightGreyBrush};
    for (qzBrush** b : brushes)
        *b = nullptr;
}

qzColour qzGetSysColour(int index)
{
    // A COLORREF keeps red in its lowest byte: 0x00C08040 gives red 64, green 128 and blue 192.
    // The result is a copy, so it does not follow a later change of the system's colours.
    const COLORREF c = GetSysColor(index);
    return qzColour(GetRValue(c), GetGValue(c), GetBValue(c));
}

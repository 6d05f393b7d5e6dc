/*
 * Holds the drawing tools that shapes share as plain global pointers, null until
 * InitObjectGraphics fills them in one pass. That function has to run before a shape draws with
 * them or GetFontForPointSize is asked for a font, since the lookup hands out whatever the globals
 * hold at that moment. CleanUpObjectGraphics takes down just the scratch buffer and the division
 * menu, the two objects that a repeated start-up finds and keeps instead of making anew.
 */
#include "shapes/ShapeLibrary.h"

#include "foundation/qzUtilities.h"
#include "graphics/qzBitmap.h"
#include "graphics/qzBrush.h"
#include "graphics/qzFont.h"
#include "graphics/qzGDIObject.h"
#include "graphics/qzPen.h"
#include "shapes/DivisionObject.h"
#include "shapes/ObjectConstraint.h"
#include "windows/qzMenu.h"

qzFont* NormalFont = nullptr;
qzFont* ItalicFont = nullptr;
qzFont* SwissFont4 = nullptr;
qzFont* SwissFont6 = nullptr;
qzFont* SwissFont8 = nullptr;
qzFont* SwissFont10 = nullptr;
qzFont* SwissFont12 = nullptr;
qzFont* SwissFont14 = nullptr;
qzFont* SwissFont18 = nullptr;
qzFont* SwissFont24 = nullptr;

qzPen* RedPen = nullptr;
qzPen* CyanPen = nullptr;
qzPen* GreenPen = nullptr;
qzPen* BlackPen = nullptr;
qzPen* WhiteBackgroundPen = nullptr;
qzPen* TransparentPen = nullptr;
qzPen* BlackForegroundPen = nullptr;
qzPen* BlackDashPen = nullptr;

qzBrush* BlueBrush = nullptr;
qzBrush* GreenBrush = nullptr;
qzBrush* WhiteBrush = nullptr;
qzBrush* BlackBrush = nullptr;
qzBrush* CyanBrush = nullptr;
qzBrush* RedBrush = nullptr;
qzBrush* WhiteBackgroundBrush = nullptr;
qzBrush* TransparentBrush = nullptr;

qzCursor* LineDragCursor = nullptr;
qzMenu* DivisionMenu = nullptr;
qzHelpInstance* ObjectHelpInstance = nullptr;
char* ObjectHelpFile = nullptr;
qzFont* ObjectButtonFont = nullptr;
qzFont* ObjectLabelFont = nullptr;
char* ObjectScratchBuffer = nullptr;

void InitObjectGraphics(qzHelpInstance* helpInstance, const char* helpFile, qzFont* buttonFont,
                        qzFont* labelFont)
{
    ObjectHelpInstance = helpInstance;
    // A null help file keeps the copy from an earlier call, whereas the help client and the two
    // dialog fonts are replaced each time, by null as well.
    if (helpFile) {
        delete[] ObjectHelpFile;
        ObjectHelpFile = qzCopyString(helpFile);
    }
    ObjectButtonFont = buttonFont;
    ObjectLabelFont = labelFont;

    LineDragCursor = new qzCursor(qzCURSOR_BULLSEYE);

    NormalFont = new qzFont(12, qzMODERN, qzNORMAL, qzNORMAL);
    ItalicFont = new qzFont(12, qzROMAN, qzITALIC, qzNORMAL);
    SwissFont4 = new qzFont(4, qzSWISS, qzNORMAL, qzNORMAL);
    SwissFont6 = new qzFont(6, qzSWISS, qzNORMAL, qzNORMAL);
    SwissFont8 = new qzFont(8, qzSWISS, qzNORMAL, qzNORMAL);
    SwissFont10 = new qzFont(10, qzSWISS, qzNORMAL, qzNORMAL);
    SwissFont12 = new qzFont(12, qzSWISS, qzNORMAL, qzNORMAL);
    SwissFont14 = new qzFont(14, qzSWISS, qzNORMAL, qzNORMAL);
    SwissFont18 = new qzFont(18, qzSWISS, qzNORMAL, qzNORMAL);
    SwissFont24 = new qzFont(24, qzSWISS, qzNORMAL, qzNORMAL);

    RedPen = new qzPen("RED", 3, qzSOLID);
    CyanPen = new qzPen("CYAN", 3, qzSOLID);
    GreenPen = new qzPen("GREEN", 1, qzSOLID);
    BlackPen = new qzPen("BLACK", 1, qzSOLID);
    BlueBrush = new qzBrush("BLUE", qzSOLID);
    GreenBrush = new qzBrush("GREEN", qzSOLID);
    WhiteBrush = new qzBrush("WHITE", qzSOLID);
    BlackBrush = new qzBrush("BLACK", qzSOLID);
    CyanBrush = new qzBrush("CYAN", qzSOLID);
    RedBrush = new qzBrush("RED", qzSOLID);
    WhiteBackgroundPen = new qzPen("WHITE", 1, qzSOLID);
    TransparentPen = new qzPen("WHITE", 1, qzTRANSPARENT);
    TransparentBrush = new qzBrush("BLACK", qzTRANSPARENT);
    // Equal to WhiteBrush in colour and style but an object of its own, so the two pointers can't
    // be compared to tell white brushes apart; BlackForegroundPen and BlackPen are such a pair
    // too.
    WhiteBackgroundBrush = new qzBrush("WHITE", qzSOLID);
    BlackForegroundPen = new qzPen("BLACK", 1, qzSOLID);
    BlackDashPen = new qzPen("BLACK", 1, qzSHORT_DASH);

    // One buffer serves every call; a second start-up does not leak the first.
    if (!ObjectScratchBuffer)
        ObjectScratchBuffer = new char[ObjectScratchBufferSize];

    InitObjectConstraintTypes();

    // The numbers given to Append are the ids of the entries, so a change here has to be matched
    // in DivisionMenuCallback.
    if (!DivisionMenu) {
        DivisionMenu = new qzMenu(nullptr, DivisionMenuCallback);
        DivisionMenu->Append(1, "Split horizontally");
        DivisionMenu->Append(2, "Split vertically");
        DivisionMenu->AppendSeparator();
        DivisionMenu->Append(3, "Edit left edge");
        DivisionMenu->Append(4, "Edit top edge");
    }
}

// Setting both pointers to null makes a second call harmless and lets a later InitObjectGraphics
// build the buffer and the menu again.
void CleanUpObjectGraphics()
{
    delete[] ObjectScratchBuffer;
    ObjectScratchBuffer = nullptr;
    delete DivisionMenu;
    DivisionMenu = nullptr;
}

// There is no rounding to the nearest size: 9 and 20 both give the 10 point font, and so does 10
// itself, through the default case. The font returned is the shared object, not a copy.
qzFont* GetFontForPointSize(int pointSize)
{
    switch (pointSize) {
    case 4: return SwissFont4;
    case 6: return SwissFont6;
    case 8: return SwissFont8;
    case 12: return SwissFont12;
    case 14: return SwissFont14;
    case 18: return SwissFont18;
    case 24: return SwissFont24;
    default: return SwissFont10;
    }
}

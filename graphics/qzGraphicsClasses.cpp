// Every class record of the graphics library. CMake compiles this table into each program that links the
// library, so that all of its classes are linked and can be made by name (QZ_CLASS_TABLE, qzObject.h).
#include "graphics/qzBitmap.h"
#include "graphics/qzBrush.h"
#include "graphics/qzCanvasDC.h"
#include "graphics/qzClipboard.h"
#include "graphics/qzColour.h"
#include "graphics/qzDC.h"
#include "graphics/qzFont.h"
#include "graphics/qzMetaFile.h"
#include "graphics/qzPen.h"
#include "graphics/qzPoint.h"
#include "graphics/qzPostScriptDC.h"
#include "graphics/qzPrinterDC.h"

QZ_CLASS_TABLE(qzGraphics) = {
    QZ_CLASSINFO(qzColourMap), QZ_CLASSINFO(qzBitmap), QZ_CLASSINFO(qzIcon), QZ_CLASSINFO(qzCursor),
    QZ_CLASSINFO(qzGDIList),
    QZ_CLASSINFO(qzBrush), QZ_CLASSINFO(qzBrushList),
    QZ_CLASSINFO(qzCanvasDC), QZ_CLASSINFO(qzMemoryDC), QZ_CLASSINFO(qzPanelDC), QZ_CLASSINFO(qzScreenDC),
    QZ_CLASSINFO(qzClipboardClient), QZ_CLASSINFO(qzClipboard),
    QZ_CLASSINFO(qzColour), QZ_CLASSINFO(qzColourDatabase),
    QZ_CLASSINFO(qzDC),
    QZ_CLASSINFO(qzFont), QZ_CLASSINFO(qzFontList),
    QZ_CLASSINFO(qzMetaFile), QZ_CLASSINFO(qzMetaFileDC),
    QZ_CLASSINFO(qzPen), QZ_CLASSINFO(qzPenList),
    QZ_CLASSINFO(qzPoint), QZ_CLASSINFO(qzIntPoint),
    QZ_CLASSINFO(qzPostScriptDC),
    QZ_CLASSINFO(qzPrinterDC),
};

// Device contexts: the one drawing interface of the library.
//
// qzDCBase is the portable layer (state, slot order, defaults shared by every kind); qzDC is the
// Win32 driver that draws through a native HDC. Canvases, memory bitmaps, panels, the screen,
// printers and metafiles all draw through qzDC; the PostScript context overrides it.
#ifndef MORVA_GRAPHICS_QZDC_H
#define MORVA_GRAPHICS_QZDC_H

#include "foundation/qzObject.h"

#include <windows.h>

#include <vector>

#include "graphics/qzColour.h"

// Win32 maps these names to its A/W functions; the library uses them as operation names.
#undef DrawText
#undef GetCharWidth
#undef StartDoc

class qzGDIObject;
class qzPen;
class qzBrush;
class qzFont;
class qzColourMap;
class qzIcon;
class qzBitmap;
class qzPoint;
class qzIntPoint;
class qzList;
class qzWindow;

// Mapping modes. MM_TEXT, MM_LOMETRIC, MM_HIMETRIC and MM_TWIPS carry the Win32 values; the two
// below are the library's own (their numbers mean something else to Win32).
enum { MM_POINTS = 7, MM_METRIC = 8 };

// Logical functions.
enum {
    qzCLEAR = 0, qzXOR = 1, qzINVERT = 2, qzOR_REVERSE = 3, qzAND_REVERSE = 4, qzCOPY = 5,
    qzAND = 6, qzAND_INVERT = 7, qzNO_OP = 8, qzNOR = 9, qzEQUIV = 10, qzSRC_INVERT = 11,
    qzOR_INVERT = 12, qzNAND = 13, qzOR = 14, qzSET = 15
};

// Flood fill styles and polygon fill rules.
enum { qzFLOOD_SURFACE = 1, qzFLOOD_BORDER = 2 };
enum { qzODDEVEN_RULE = 1, qzWINDING_RULE = 2 };

// Device kinds.
enum { qzDEVICE_POSTSCRIPT = 2, qzDEVICE_WINDOWS = 3 };

class qzDCBase : public qzObject {
public:
    qzDCBase();
    ~qzDCBase() override;

    // 1-30
    virtual void SetAutoReselect(Bool flag) { autoReselect = flag; }
    virtual void BeginDrawing() {}
    virtual void EndDrawing() {}
    virtual void FloodFill(float x, float y, qzColour* colour, int style = qzFLOOD_SURFACE) = 0;
    virtual Bool GetPixel(float x, float y, qzColour* colour) = 0;
    virtual void DrawLine(float x1, float y1, float x2, float y2) = 0;
    virtual void IntDrawLine(int x1, int y1, int x2, int y2) = 0;
    virtual void CrossHair(int x, int y) = 0;
    virtual void DrawArc(float x1, float y1, float x2, float y2, float xc, float yc) = 0;
    virtual void DrawEllipticArc(float x, float y, float width, float height, float start, float end) = 0;
    virtual void DrawPoint(qzPoint& point);
    virtual void DrawPoint(float x, float y) = 0;
    virtual void DrawLines(qzList* points, float xoffset = 0, float yoffset = 0);
    virtual void DrawLines(int n, qzIntPoint points[], int xoffset = 0, int yoffset = 0) = 0;
    virtual void DrawLines(int n, qzPoint points[], float xoffset = 0, float yoffset = 0) = 0;
    virtual void DrawPolygon(qzList* points, float xoffset = 0, float yoffset = 0, int fillRule = qzODDEVEN_RULE);
    virtual void DrawPolygon(int n, qzPoint points[], float xoffset = 0, float yoffset = 0,
                             int fillRule = qzODDEVEN_RULE) = 0;
    virtual void DrawRectangle(float x, float y, float width, float height) = 0;
    virtual void DrawRoundedRectangle(float x, float y, float width, float height, float radius = 20) = 0;
    virtual void DrawEllipse(float x, float y, float width, float height) = 0;
    virtual void DrawSpline(int n, qzPoint points[]);
    virtual void DrawSpline(qzList* points);
    virtual void DrawSpline(float x1, float y1, float x2, float y2, float x3, float y3);
    virtual void DrawIcon(qzIcon* icon, float x, float y) = 0;
    virtual void DrawText(const char* text, float x, float y, Bool flag = FALSE) = 0;
    virtual void Clear() = 0;
    virtual Bool StartDoc(const char* message) = 0;
    virtual void EndDoc() = 0;
    virtual void StartPage() = 0;
    virtual void EndPage() = 0;
    // 31-60
    virtual void SetFont(qzFont* font) = 0;
    virtual void SetPen(qzPen* pen) = 0;
    virtual void SetBrush(qzBrush* brush) = 0;
    virtual void SetLogicalFunction(int function) = 0;
    virtual void SetBackground(qzBrush* brush) = 0;
    virtual void SetTextForeground(qzColour* colour);
    virtual void SetTextBackground(qzColour* colour);
    virtual void SetBackgroundMode(int mode) { backgroundMode = mode; }
    virtual void SetClippingRegion(float x, float y, float width, float height) = 0;
    virtual void SetColourMap(qzColourMap*) {}
    virtual void DestroyClippingRegion() = 0;
    virtual float GetCharHeight() = 0;
    virtual float GetCharWidth() = 0;
    virtual void GetTextExtent(const char* text, float* width, float* height, float* descent = nullptr,
                               float* externalLeading = nullptr, qzFont* font = nullptr,
                               Bool flag = FALSE) = 0;
    virtual Bool Ok() { return ok; }
    virtual Bool CanDrawBitmap() = 0;
    virtual Bool CanGetTextExtent() = 0;
    virtual void SetMapMode(int mode) = 0;
    virtual int GetMapMode() { return mappingMode; }
    virtual qzBrush* GetBackground() { return backgroundBrush; }
    virtual qzBrush* GetBrush() { return brush; }
    virtual qzFont* GetFont() { return font; }
    virtual int GetLogicalFunction() { return logicalFunction; }
    virtual qzPen* GetPen() { return pen; }
    virtual qzColour& GetTextBackground() { return textBackground; }
    virtual qzColour& GetTextForeground() { return textForeground; }
    virtual void SetLogicalOrigin(float x, float y);
    virtual void SetDeviceOrigin(float x, float y);
    virtual void SetLogicalScale(float x, float y);
    virtual void SetUserScale(float x, float y) = 0;
    // 61-78
    virtual float DeviceToLogicalX(int x) = 0;
    virtual float DeviceToLogicalY(int y) = 0;
    virtual float DeviceToLogicalXRel(int x) = 0;
    virtual float DeviceToLogicalYRel(int y) = 0;
    virtual int LogicalToDeviceX(float x) = 0;
    virtual int LogicalToDeviceY(float y) = 0;
    virtual int LogicalToDeviceXRel(float x) = 0;
    virtual int LogicalToDeviceYRel(float y) = 0;
    virtual void GetSize(float* width, float* height);
    virtual void GetSizeMM(float* width, float* height);
    virtual void CalcBoundingBox(float x, float y);
    virtual float GetMinX() { return minX; }
    virtual float GetMaxX() { return maxX; }
    virtual float GetMinY() { return minY; }
    virtual float GetMaxY() { return maxY; }
    virtual Bool Blit(float xdest, float ydest, float width, float height, qzDCBase* source, float xsrc,
                      float ysrc, int logicalFunction = qzCOPY) = 0;
    virtual void SetStateFlag(Bool flag) { stateFlag = flag; }
    virtual Bool GetStateFlag() { return stateFlag; }

    // State shared by every kind (the kinds and the metafile and PostScript contexts read it).
    Bool stateFlag;
    int deviceKind;
    Bool ok;
    Bool clipping;
    Bool interactive;
    float logicalOriginX, logicalOriginY;
    float deviceOriginX, deviceOriginY;
    float logicalScaleX, logicalScaleY;
    float userScaleX, userScaleY;
    int mappingMode;
    float minX, minY, maxX, maxY;
    char* title;
    Bool colour;
    int logicalFunction;
    int backgroundMode;
    qzPen* pen;
    qzBrush* brush;
    qzBrush* backgroundBrush;
    qzColour textForeground;
    qzColour textBackground;
    qzFont* font;
    Bool autoReselect;
};

// What the device context needs of the window it draws on. The window layer sits above this one,
// so it fills these in at start-up (and whenever it creates a canvas); unset entries mean "no
// window support", which leaves window-backed contexts drawing nothing.
struct qzDCWindowServices {
    HDC (*getHDC)(qzWindow* window);                         // qzWindow::GetHDC
    void (*releaseHDC)(qzWindow* window);                    // qzWindow::ReleaseHDC
    int (*hdcCount)(qzWindow* window);                       // outstanding GetHDC calls
    HWND (*getHWND)(qzWindow* window);                       // qzWindow::GetHWND
    // The peer's CalcScrolledPosition of (0, 0) for windows of kind 1, else (0, 0).
    void (*scrollOffset)(qzWindow* window, int* dx, int* dy);
    // Sets the background the window's peer erases with, unless the window is a panel without
    // user colours. brush is the native brush, transparent says it is the null brush.
    void (*setPeerBackground)(qzWindow* window, HBRUSH brush, COLORREF colour, Bool transparent);
};
extern qzDCWindowServices qzDCWindow;

class qzDC : public qzDCBase {
    QZ_DECLARE_DYNAMIC_CLASS(qzDC)
public:
    qzDC();
    ~qzDC() override;

    using qzDCBase::DrawLines;
    using qzDCBase::DrawPoint;
    using qzDCBase::DrawPolygon;

    void BeginDrawing() override;
    void EndDrawing() override;
    void FloodFill(float x, float y, qzColour* colour, int style = qzFLOOD_SURFACE) override;
    Bool GetPixel(float x, float y, qzColour* colour) override;
    void DrawLine(float x1, float y1, float x2, float y2) override;
    void IntDrawLine(int x1, int y1, int x2, int y2) override;
    void CrossHair(int x, int y) override;
    void DrawArc(float x1, float y1, float x2, float y2, float xc, float yc) override;
    void DrawEllipticArc(float x, float y, float width, float height, float start, float end) override;
    void DrawPoint(float x, float y) override;
    void DrawLines(int n, qzIntPoint points[], int xoffset = 0, int yoffset = 0) override;
    void DrawLines(int n, qzPoint points[], float xoffset = 0, float yoffset = 0) override;
    void DrawPolygon(int n, qzPoint points[], float xoffset = 0, float yoffset = 0,
                     int fillRule = qzODDEVEN_RULE) override;
    void DrawRectangle(float x, float y, float width, float height) override;
    void DrawRoundedRectangle(float x, float y, float width, float height, float radius = 20) override;
    void DrawEllipse(float x, float y, float width, float height) override;
    void DrawIcon(qzIcon* icon, float x, float y) override;
    void DrawText(const char* text, float x, float y, Bool flag = FALSE) override;
    void Clear() override;
    Bool StartDoc(const char* message) override;
    void EndDoc() override;
    void StartPage() override;
    void EndPage() override;
    void SetFont(qzFont* font) override;
    void SetPen(qzPen* pen) override;
    void SetBrush(qzBrush* brush) override;
    void SetLogicalFunction(int function) override;
    void SetBackground(qzBrush* brush) override;
    void SetBackgroundMode(int mode) override;
    void SetClippingRegion(float x, float y, float width, float height) override;
    void SetColourMap(qzColourMap* map) override;
    void DestroyClippingRegion() override;
    float GetCharHeight() override;
    float GetCharWidth() override;
    void GetTextExtent(const char* text, float* width, float* height, float* descent = nullptr,
                       float* externalLeading = nullptr, qzFont* font = nullptr, Bool flag = FALSE) override;
    Bool CanDrawBitmap() override;
    Bool CanGetTextExtent() override { return TRUE; }
    void SetMapMode(int mode) override;
    void SetLogicalOrigin(float x, float y) override;
    void SetDeviceOrigin(float x, float y) override;
    void SetUserScale(float x, float y) override;
    float DeviceToLogicalX(int x) override;
    float DeviceToLogicalY(int y) override;
    float DeviceToLogicalXRel(int x) override;
    float DeviceToLogicalYRel(int y) override;
    int LogicalToDeviceX(float x) override;
    int LogicalToDeviceY(float y) override;
    int LogicalToDeviceXRel(float x) override;
    int LogicalToDeviceYRel(float y) override;
    void GetSize(float* width, float* height) override;
    void GetSizeMM(float* width, float* height) override;
    Bool Blit(float xdest, float ydest, float width, float height, qzDCBase* source, float xsrc, float ysrc,
              int logicalFunction = qzCOPY) override;

    // Gives the native context its initial objects back and the drawing objects their uses.
    void SelectOldObjects(HDC dc);
    void GetClippingRegion(float* x, float* y, float* width, float* height);
    // The part of the drawing space that reaches the device (the native clip box less the scroll
    // offset), for callers that skip what cannot show. FALSE where that is not known: no native
    // context, a recording, or an empty box (a hidden window), all taken as "anything may show".
    Bool GetVisibleArea(float* left, float* top, float* right, float* bottom);

    // The native context, for a caller that draws on it itself: the own one, else the window's
    // (borrowed until ReleaseAcquiredHDC). The context forgets what it knew of the native state
    // both when the native context is taken and when it is given back (see RefreshNativeState).
    HDC AcquireHDC();
    void ReleaseAcquiredHDC(HDC dc);
    // The scroll offset of the window drawn on (0, 0 without a scrolled window).
    void ScrollOffset(int* dx, int* dy);

    // The context remembers what it last put into its native context (pen, brush, font, text
    // colour, background colour and mode, raster operation) and skips a selection or setting that
    // is already in place, so that drawing code may set everything before every shape. What it
    // remembers holds for one native context, and only while that one keeps its state between
    // calls: the context's own, one held from BeginDrawing to EndDrawing, or the own native
    // context of a window whose class gives each window one. It is forgotten by BeginDrawing,
    // EndDrawing, SelectOldObjects, the document and page calls, AcquireHDC and
    // ReleaseAcquiredHDC, and when another device context has drawn on the same native context
    // since. A caller that changes the native context through its handle in any other way calls
    // RefreshNativeState before it draws through the context again; the next selections and
    // drawing calls then put everything in place anew.
    void RefreshNativeState();

    int clipX1, clipY1, clipX2, clipY2;
    // The SaveDC calls a recording made before its clips, undone when the clip ends.
    int clipSaves;
    int windowExtX, windowExtY;
    qzWindow* window;
    qzBitmap* selectedBitmap;
    char* outputFile;
    HDC nativeDC;
    HDC lastBackgroundTarget;
    COLORREF lastBackgroundColour;
    HBITMAP initialBitmap;
    HGDIOBJ initialPen;
    HGDIOBJ initialBrush;
    HFONT initialFont;
    HPALETTE initialPalette;

protected:
    class NativeHold;

    // What the context last put into a native context; nothing is known while dc is null, and
    // null handles, CLR_INVALID colours and 0 modes are not known either.
    struct NativeState {
        HDC dc;
        HGDIOBJ pen, brush, font;
        COLORREF textColour, backgroundColour;
        int backgroundMode, rop;
    };

    // The native context of one operation, with what is known of it checked; GiveBackNative
    // returns a borrowed one. Lines waiting to be drawn are drawn first unless the operation
    // keeps them waiting (a selection that may change nothing, or another line).
    HDC TakeNative(Bool keepLines = FALSE);
    void GiveBackNative(HDC dc);
    Bool WindowKeepsItsContext();
    void ApplyClipping(HDC dc);
    void RestoreMapping(HDC dc);
    void SelectFontInto(HDC dc);
    template <class Handle> void PutIntoNative(HDC dc, HGDIOBJ native, Handle& initial, HGDIOBJ& known);
    template <class Handle> void SelectDrawingObject(qzGDIObject* object, Handle& initial, HGDIOBJ& known);
    void SetNativeBackgroundMode(HDC dc, int mode);
    // Room for the native points of a polyline or polygon, kept from call to call.
    POINT* PointRoom(int n);
    // TRUE when a text of this many bytes at (x, y) in the font in place cannot reach past the
    // bounding box, so that it need not be measured.
    Bool TextStaysInBox(HDC dc, int x, int y, int length);

    // What bounds the extent of any text in one native font on one native context and mapping:
    // no character is wider than the widest the font reports, and every text is as high as it.
    struct TextBound {
        HDC dc;
        HGDIOBJ font;
        int windowExtX, windowExtY;
        Bool usable;
        int widest, overhang, height;
    };

    NativeState known;
    TextBound textBound;
    HWND ownContextWindow;  // the window whose class was last asked about below
    Bool ownContext;        // whether that window's class gives it a context of its own
    POINT* pointRoom;
    int pointRoomSize;

    // The advance widths of the 256 bytes in a font and its metrics, so that measuring a text in
    // it costs a sum: text is measured by the thousand (a media file's lines), and each native
    // measurement cost several calls into the system. Kept for the last few fonts measured.
    struct FontWidths {
        HFONT font;
        LOGFONTA logFont;  // what the handle stood for: a handle freed and made again is a new font
        TEXTMETRICA metrics;
        int widths[256];
    };
    static const int fontWidthsKept = 4;
    FontWidths* fontWidths;  // fontWidthsKept entries once one is made
    int fontWidthsNext;
    // The entry the last measurement used, and its handle with the count of fonts freed then: the
    // same handle while none was freed is the same font, and skips asking the system what it is
    // (a call for every text measured, many times the cost of the sum).
    const FontWidths* lastWidths;
    HFONT lastWidthsFont;
    unsigned lastWidthsFreed;
    // The widths of the font, made when missing; null where a sum of widths would not give what
    // the system measures (scaled or printing contexts, fonts of double-byte character sets).
    const FontWidths* WidthsOf(HDC dc, qzFont* font);
    // The widths the last measurement used, when they are the font's; else null. These need no
    // native context: a line of text measured in one font costs no call to borrow one.
    const FontWidths* LastWidthsOf(qzFont* font);

public:
    // Draws the polylines that wait (see below).
    void DrawWaitingLines();
    // Lines wait on a window's context; on the context's own native context (a bitmap's) only
    // when the drawer says so, as one who reads the bitmap itself must first end the drawing.
    void SetLinesWait(Bool wait) { linesMayWait = wait; }
    int WaitingLines() const { return (int)waitingCounts.size(); }

protected:
    // Polylines of a window's context held from BeginDrawing to EndDrawing, drawn with one solid
    // pen in copy mode, wait to be drawn together in one native call, which costs far less than
    // one call each and leaves the same pixels; anything else done on the native context draws
    // them first (TakeNative, and a selection that changes the pen).
    HDC waitingDC;
    int drawingDepth;    // BeginDrawing calls not yet ended
    Bool linesMayWait;   // on a context of its own (see SetLinesWait)
    std::vector<POINT> waitingPoints;
    std::vector<DWORD> waitingCounts;
    Bool CanWaitLines(HDC dc);
};

// Native raster operations for a logical function: the binary one for drawing, the ternary one
// for block transfers.
int qzLogicalFunctionToROP2(int function);
DWORD qzLogicalFunctionToBlitROP(int function);

#endif

// The PostScript device context: writes drawings as an Encapsulated PostScript file.
//
// It has no native context. A document is written as a body while drawing; EndDoc writes the
// header (comments, bounding box, page transform, prolog) and joins the two into the output file.
// Output file, mode, orientation, scaling, translation and paper come from the print settings,
// which belong to the controls layer; the dialogs come from the windows layer. Both sit above
// graphics, so they reach the context through the settings interface and the service hooks below.
#ifndef MORVA_GRAPHICS_QZPOSTSCRIPTDC_H
#define MORVA_GRAPHICS_QZPOSTSCRIPTDC_H

#include <stdio.h>

#include "graphics/qzDC.h"

// PostScript modes of the print settings.
enum { qzPS_PRINTER = 0, qzPS_FILE = 1, qzPS_PREVIEW = 2 };

// One paper type: sizes in millimetres and in points.
struct qzPaperSize {
    int widthMM, heightMM;
    int widthPoints, heightPoints;
};

// What the context reads and writes of the print settings (GlobalPrintSetupData), the paper
// database (GlobalPaperDatabase) and the "Printer Settings" dialog (qzShowPrinterSettingsDialog).
// The controls layer implements it over its own objects and sets qzPostScriptSettingsHook at
// start-up (and back to null before it deletes them).
class qzPostScriptSettings {
public:
    virtual ~qzPostScriptSettings() {}
    // The output file name (owned by the settings) or null; set stores a copy, null clears it.
    virtual const char* GetPrinterFile() = 0;
    virtual void SetPrinterFile(const char* name) = 0;
    virtual int GetPrinterMode() = 0;
    virtual void SetPrinterMode(int mode) = 0;
    // 0 portrait, 1 landscape.
    virtual int GetPrinterOrientation() = 0;
    virtual void GetPrinterScaling(float* x, float* y) = 0;
    virtual void GetPrinterTranslation(float* x, float* y) = 0;
    virtual const char* GetPaperName() = 0;
    // The paper type stored under exactly that name; FALSE when there is none.
    virtual Bool FindPaperType(const char* name, qzPaperSize* size) = 0;
    // Runs the settings dialog; TRUE when the user confirmed (the choices are stored then).
    virtual Bool ShowPrinterSettingsDialog(qzWindow* parent) = 0;
};

// The settings used while nothing else is filled in: the library's defaults (preview only,
// portrait, scaling 1 and 1, translation 0 and 0, "A4 210 x 297 mm", no output file) and the four
// standard paper types. With no dialog to show, ShowPrinterSettingsDialog keeps the settings as
// they are and answers TRUE.
class qzDefaultPostScriptSettings : public qzPostScriptSettings {
public:
    qzDefaultPostScriptSettings();
    ~qzDefaultPostScriptSettings() override;
    qzDefaultPostScriptSettings(const qzDefaultPostScriptSettings&) = delete;
    qzDefaultPostScriptSettings& operator=(const qzDefaultPostScriptSettings&) = delete;

    // Back to the defaults.
    void Reset();

    const char* GetPrinterFile() override { return file; }
    void SetPrinterFile(const char* name) override;
    int GetPrinterMode() override { return mode; }
    void SetPrinterMode(int m) override { mode = m; }
    int GetPrinterOrientation() override { return orientation; }
    void SetPrinterOrientation(int o) { orientation = o; }
    void GetPrinterScaling(float* x, float* y) override;
    void SetPrinterScaling(float x, float y);
    void GetPrinterTranslation(float* x, float* y) override;
    void SetPrinterTranslation(float x, float y);
    const char* GetPaperName() override { return paperName; }
    void SetPaperName(const char* name);
    Bool FindPaperType(const char* name, qzPaperSize* size) override;
    Bool ShowPrinterSettingsDialog(qzWindow* parent) override;

private:
    char* file;
    int mode;
    int orientation;
    float scaleX, scaleY;
    float translateX, translateY;
    char* paperName;
};

// Null: the built-in qzDefaultPostScriptSettings.
extern qzPostScriptSettings* qzPostScriptSettingsHook;
// The settings in force: the hook's, else the built-in ones.
qzPostScriptSettings* qzGetPostScriptSettings();
// The built-in settings (tests and the start-up defaults).
qzDefaultPostScriptSettings* qzGetDefaultPostScriptSettings();

// The four standard paper types by name (the built-in paper database); FALSE for any other name.
Bool qzFindStandardPaperType(const char* name, qzPaperSize* size);

// What the context needs of the windows layer, which fills these in at start-up. Unset entries:
//   saveFileSelector  qzSaveFileSelector (what, extension, default name, parent): the chosen path
//                     (copied at once by the caller) or null. Unset: no file can be chosen.
//   messageBox        qzMessageBox (text, caption, style, parent). Unset: qzErrorBox.
//   programPath       the application's first command-line argument. Unset: the module's path.
struct qzPostScriptServices {
    const char* (*saveFileSelector)(const char* what, const char* extension, const char* defaultName,
                                    qzWindow* parent);
    int (*messageBox)(const char* text, const char* caption, int style, qzWindow* parent);
    const char* (*programPath)();
};
extern qzPostScriptServices qzPostScriptUser;

// A new copy (delete[]) of a fresh preview file name in the user's temporary directory:
// "preview_" + the user id cut down to letters, digits, '-' and '_' + a number when needed + ".ps".
// The file is created empty so that no one else takes the name. Null when that fails.
char* qzMakePreviewFileName();

class qzPostScriptDC : public qzDC {
    QZ_DECLARE_DYNAMIC_CLASS(qzPostScriptDC)
public:
    // Not ok until Create (the class factory's form).
    qzPostScriptDC();
    qzPostScriptDC(const char* file, Bool interactive = TRUE, qzWindow* parent = nullptr);
    ~qzPostScriptDC() override;

    Bool Create(const char* file, Bool interactive = TRUE, qzWindow* parent = nullptr);
    // The print-settings dialog, then the output file (a preview file, or one the user chooses).
    virtual Bool PrinterDialog(qzWindow* parent);

    using qzDCBase::DrawLines;
    using qzDCBase::DrawPoint;
    using qzDCBase::DrawPolygon;
    // The array and six-coordinate forms of the base build a list and draw it with the list form.
    using qzDCBase::DrawSpline;

    void BeginDrawing() override {}
    void EndDrawing() override {}
    void FloodFill(float, float, qzColour*, int = qzFLOOD_SURFACE) override {}
    Bool GetPixel(float x, float y, qzColour* colour) override;
    void DrawLine(float x1, float y1, float x2, float y2) override;
    void IntDrawLine(int x1, int y1, int x2, int y2) override;
    void CrossHair(int, int) override {}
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
    void DrawSpline(qzList* points) override;
    void DrawIcon(qzIcon*, float, float) override {}
    void DrawText(const char* text, float x, float y, Bool flag = FALSE) override;
    void Clear() override {}
    Bool StartDoc(const char* message) override;
    void EndDoc() override;
    void StartPage() override;
    void EndPage() override;
    void SetFont(qzFont* font) override;
    void SetPen(qzPen* pen) override;
    void SetBrush(qzBrush* brush) override;
    void SetLogicalFunction(int) override {}
    void SetBackground(qzBrush* brush) override { backgroundBrush = brush; }
    void SetBackgroundMode(int) override {}
    void SetClippingRegion(float x, float y, float width, float height) override;
    void SetColourMap(qzColourMap*) override {}
    void DestroyClippingRegion() override;
    float GetCharHeight() override;
    float GetCharWidth() override { return 0; }
    void GetTextExtent(const char* text, float* width, float* height, float* descent = nullptr,
                       float* externalLeading = nullptr, qzFont* font = nullptr, Bool flag = FALSE) override;
    Bool CanDrawBitmap() override { return FALSE; }
    Bool CanGetTextExtent() override { return FALSE; }
    void SetMapMode(int mode) override { mappingMode = mode; }
    void SetLogicalOrigin(float x, float y) override { qzDCBase::SetLogicalOrigin(x, y); }
    void SetDeviceOrigin(float x, float y) override { qzDCBase::SetDeviceOrigin(x, y); }
    void SetUserScale(float x, float y) override;
    float DeviceToLogicalX(int x) override { return (float)x; }
    float DeviceToLogicalY(int y) override { return (float)y; }
    float DeviceToLogicalXRel(int x) override { return (float)x; }
    float DeviceToLogicalYRel(int y) override { return (float)y; }
    int LogicalToDeviceX(float x) override { return (int)x; }
    int LogicalToDeviceY(float y) override { return (int)y; }
    int LogicalToDeviceXRel(float x) override { return (int)x; }
    int LogicalToDeviceYRel(float y) override { return (int)y; }
    void GetSize(float* width, float* height) override;
    void GetSizeMM(float* width, float* height) override;
    Bool Blit(float, float, float, float, qzDCBase*, float, float, int = qzCOPY) override { return FALSE; }

    // TRUE while a document is open (between a successful StartDoc and EndDoc).
    Bool IsDocumentOpen() const { return outputStream != nullptr; }
    // FALSE when the last EndDoc could not write or join the file (it was reported then).
    Bool LastDocumentOk() const { return lastDocumentOk; }

    int pageHeight;
    FILE* outputStream;  // the body while a document is open
    char* fileName;      // where the document finally goes
    unsigned char currentRed, currentGreen, currentBlue;

private:
    // Writers; numbers always with a dot, whatever the locale.
    void Put(const char* text);
    void PutNumber(double value);
    // x, " ", y and the operator text.
    void PutPoint(double x, double y, const char* op);
    void PutRectanglePath(float x, float y, float width, float height);
    Bool SelectForPass(int pass);
    void PutInt(long value);
    void PutColour(unsigned char red, unsigned char green, unsigned char blue);
    // A colour as the device shows it: without colour, anything but the one kept shade (white
    // for pens and text, black for brushes) becomes the other.
    void PutDeviceColour(const qzColour& c, unsigned char kept);
    void PutPageTransform();
    void PutSplineList(qzList* points);
    Bool WriteHeader(const char* path);
    void CloseBody();
    void Report(const char* text);
    // The page box of the transformed drawing: lower left and upper right.
    void PageBox(float* llx, float* lly, float* urx, float* ury);
    // Widens the box by what a stroke of the current pen adds around (x, y) (page coordinates).
    void StrokeBox(float x, float y, float extent = -1);
    // A box shape's corners (x, y) and (x + width, y + height) into the box, with the half line
    // width around them on the outline's pass (1).
    void ShapeBox(int pass, float x, float y, float width, float height);
    float HalfLineWidth();
    Bool Fills();
    Bool Strokes();

    char* bodyFile;  // temporary file beside the output file while a document is open
    // FALSE after a page ends: showpage resets the interpreter's colour and dash, so the next
    // ones are written whatever the context remembers.
    Bool colourKnown;
    Bool dashKnown;
    Bool lastDocumentOk;
};

// The page counter that StartPage numbers with; StartDoc sets it to 1.
extern int qzPostScriptPageCounter;

#endif

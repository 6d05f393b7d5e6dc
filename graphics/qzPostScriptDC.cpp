// The PostScript device context: documents, pages, the header and the drawing output.
#include "graphics/qzPostScriptDC.h"

#include <cmath>
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include "foundation/qzList.h"
#include "foundation/qzPathUtils.h"
#include "foundation/qzStandardText.h"
#include "foundation/qzSysUtils.h"
#include "foundation/qzUtilities.h"
#include "graphics/qzBitmap.h"
#include "graphics/qzBrush.h"
#include "graphics/qzFont.h"
#include "graphics/qzPen.h"
#include "graphics/qzPoint.h"
#include "graphics/qzSpline.h"
#include "graphics/qzStockObjects.h"

QZ_IMPLEMENT_DYNAMIC_CLASS(qzPostScriptDC, qzDC)

int qzPostScriptPageCounter = 1;
// While this is null, qzGetPostScriptSettings falls back to the built-in settings object; a host
// sets it to supply its own.
qzPostScriptSettings* qzPostScriptSettingsHook = nullptr;
// Starts with null callbacks, so the code below tests each one before calling it and has a
// fallback for null.
qzPostScriptServices qzPostScriptUser = {};

namespace {

// Must match an entry of kPapers character for character, because the lookup is a plain strcmp;
// both Reset and CurrentPaper rely on it.
const char* const kA4 = "A4 210 x 297 mm";

struct StandardPaper {
    const char* name;
    qzPaperSize size;
};
// Each entry gives width and height in millimetres, then in points of 1/72 inch: for A4, 210 /
// 25.4 * 72 is 595.3, kept as 595.
const StandardPaper kPapers[] = {
    {"A4 210 x 297 mm", {210, 297, 595, 842}},
    {"A3 297 x 420 mm", {297, 420, 842, 1191}},
    {"Letter 8 1/2 x 11 in", {216, 279, 612, 791}},
    {"Legal 8 1/2 x 14 in", {216, 356, 612, 1009}},
};

// Takes x y xrad yrad startangle endangle and adds the arc to the current path as a unit circle
// under a scaled matrix. The matrix is put back before the caller strokes, so the line width is
// not stretched with the radii. It paints nothing itself: DrawEllipse and DrawArc write the fill
// or stroke.
const char* const kEllipseProc =
    "/ellipsedict 8 dict def\nellipsedict /mtrx matrix put\n/ellipse\n{ ellipsedict begin\n"
    "  /endangle exch def\n  /startangle exch def\n  /yrad exch def\n  /xrad exch def\n"
    "  /y exch def\n  /x exch def\n  /savematrix mtrx currentmatrix def\n  x y translate\n"
    "  xrad yrad scale\n  0 0 1 startangle endangle arc\n  savematrix setmatrix\n  end\n  } def\n";
// Works like ellipse but takes a final boolean and paints the path itself, so the caller must
// write no fill or stroke after it. With true the path starts at the centre, which makes the
// filled shape a pie; with false just the curve is stroked.
const char* const kEllipticArcProc =
    "/ellipticarcdict 8 dict def\nellipticarcdict /mtrx matrix put\n/ellipticarc\n"
    "{ ellipticarcdict begin\n  /do_fill exch def\n  /endangle exch def\n  /startangle exch def\n"
    "  /yrad exch def\n  /xrad exch def \n  /y exch def\n  /x exch def\n"
    "  /savematrix mtrx currentmatrix def\n  x y translate\n  xrad yrad scale\n"
    "  do_fill { 0 0 moveto } if\n  0 0 1 startangle endangle arc\n  savematrix setmatrix\n"
    "  do_fill { fill }{ stroke } ifelse\n  end\n} def\n";
// Draws one quadratic section, with ends 1 and 3 and control point 2, as the equivalent cubic. The
// cubic's control points lie two thirds of the way from each end to point 2: for x values 0, 3 and
// 6 they are 2 and 4. The leading lineto needs a current point, which PutSplineList sets up first.
const char* const kSplineProc =
    " /DrawSplineSection {\n\t/y3 exch def\n\t/x3 exch def\n\t/y2 exch def\n\t/x2 exch def\n"
    "\t/y1 exch def\n\t/x1 exch def\n\t/xa x1 x2 x1 sub 0.666667 mul add def\n"
    "\t/ya y1 y2 y1 sub 0.666667 mul add def\n\t/xb x3 x2 x3 sub 0.666667 mul add def\n"
    "\t/yb y3 y2 y3 sub 0.666667 mul add def\n\tx1 y1 lineto\n\txa ya xb yb x3 y3 curveto\n\t} def\n";

// The PostScript miter limit in force (the interpreter's default): joins sharper than this bevel.
const double kMiterLimit = 10.0;

// The copy belongs to the caller and is freed with delete[]; null stays null, so "no name" can be
// told from an empty one.
char* CopyOrNull(const char* text)
{
    return text ? qzCopyString(text) : nullptr;
}

// Header comment values come from outside (titles, user names, paths): a line break in them would
// end the comment and start PostScript, so every control character becomes a blank.
void PutCommentText(FILE* out, const char* text)
{
    // Read as unsigned, because a plain char above 127 may be negative and would then count as a
    // control character.
    for (const unsigned char* p = (const unsigned char*)text; *p; ++p)
        fputc(*p < 32 || *p == 127 ? ' ' : *p, out);
}

// Finds the parameter at which one coordinate of a quadratic curve stops and turns, which is where
// its derivative is zero. For 0, 10, 0 the divisor is -20 and t is -10 / -20 = 0.5. The result may
// lie outside 0 to 1, so callers check that it falls inside the section.
double ExtremeOfQuadratic(double a, double control, double b, double* t)
{
    double d = a - 2 * control + b;
    // The coordinate changes at a constant rate and has no turning point. *t is left unset here,
    // so callers must test the returned value before they read t.
    if (d == 0)
        return -1;
    *t = (a - control) / d;
    return *t;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Settings

qzDefaultPostScriptSettings::qzDefaultPostScriptSettings() : file(nullptr), paperName(nullptr)
{
    // Both pointers are already null at this point, which the setters called by Reset need because
    // they free the old value.
    Reset();
}

qzDefaultPostScriptSettings::~qzDefaultPostScriptSettings()
{
    delete[] file;
    delete[] paperName;
}

// Puts back the defaults: no output file, preview mode, portrait, scale 1, no shift and A4 paper.
void qzDefaultPostScriptSettings::Reset()
{
    SetPrinterFile(nullptr);
    mode = qzPS_PREVIEW;
    orientation = 0;
    scaleX = scaleY = 1.0f;
    translateX = translateY = 0.0f;
    SetPaperName(kA4);
}

void qzDefaultPostScriptSettings::SetPrinterFile(const char* name)
{
    // Handing back the stored pointer changes nothing; going on would only replace the text with
    // an equal copy and leave the caller's pointer dangling.
    if (name == file)
        return;
    // Copied before the old text is freed, so a name that points into the old buffer can still be
    // read.
    char* copy = CopyOrNull(name);
    delete[] file;
    file = copy;
}

void qzDefaultPostScriptSettings::SetPaperName(const char* name)
{
    if (name == paperName)
        return;
    // The same order as in SetPrinterFile: copy first, then free.
    char* copy = CopyOrNull(name);
    delete[] paperName;
    paperName = copy;
}

void qzDefaultPostScriptSettings::GetPrinterScaling(float* x, float* y)
{
    *x = scaleX;
    *y = scaleY;
}

void qzDefaultPostScriptSettings::SetPrinterScaling(float x, float y)
{
    scaleX = x;
    scaleY = y;
}

void qzDefaultPostScriptSettings::GetPrinterTranslation(float* x, float* y)
{
    *x = translateX;
    *y = translateY;
}

void qzDefaultPostScriptSettings::SetPrinterTranslation(float x, float y)
{
    translateX = x;
    translateY = y;
}

Bool qzDefaultPostScriptSettings::FindPaperType(const char* name, qzPaperSize* size)
{
    return qzFindStandardPaperType(name, size);
}

// The built-in settings show no dialog and report acceptance, so PrinterDialog carries on with the
// values already set.
Bool qzDefaultPostScriptSettings::ShowPrinterSettingsDialog(qzWindow*)
{
    return TRUE;
}

// Exact, case-sensitive match on the full paper name. On FALSE, *size is left untouched, and a
// null name is simply not found.
Bool qzFindStandardPaperType(const char* name, qzPaperSize* size)
{
    if (!name)
        return FALSE;
    for (const StandardPaper& paper : kPapers)
        if (strcmp(paper.name, name) == 0) {
            *size = paper.size;
            return TRUE;
        }
    return FALSE;
}

qzDefaultPostScriptSettings* qzGetDefaultPostScriptSettings()
{
    // Built on the first call and kept until the program ends; callers share this one object and
    // must not delete it.
    static qzDefaultPostScriptSettings settings;
    return &settings;
}

qzPostScriptSettings* qzGetPostScriptSettings()
{
    return qzPostScriptSettingsHook ? qzPostScriptSettingsHook : qzGetDefaultPostScriptSettings();
}

// Returns a name the caller frees with delete[], or null. The file already exists, empty, when the
// name is returned: creating it is what reserves the name.
char* qzMakePreviewFileName()
{
    char dir[MAX_PATH];
    DWORD n = GetTempPathA(sizeof dir, dir);
    // Zero means failure, and a value of at least the buffer size means the path did not fit, so
    // dir holds nothing usable.
    if (n == 0 || n >= sizeof dir)
        return nullptr;
    // The user id is anyone's to set (USER, LOGNAME, WIN.INI): only harmless characters of it go
    // into the name, so it cannot climb out of the directory or name a device.
    char id[64] = "";
    qzGetUserId(id, sizeof id);
    // Room for the 32 characters the loop lets through and the closing zero.
    char safe[33];
    int k = 0;
    for (const char* p = id; *p && k < 32; ++p) {
        char c = *p;
        Bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '-' || c == '_';
        safe[k++] = plain ? c : '_';
    }
    safe[k] = 0;
    // A missing user id still has to give a usable name.
    if (k == 0)
        strcpy(safe, "user");
    // The text added to the directory takes at most 48 characters: 8 for "preview_", 32 for the
    // id, 5 for "_9999" and 3 for ".ps". The 64 extra bytes therefore rule out truncation.
    char name[MAX_PATH + 64];
    for (int i = 0; i < 10000; ++i) {
        // The first try has no number: preview_user.ps, then preview_user_1.ps, preview_user_2.ps
        // and so on.
        if (i == 0)
            snprintf(name, sizeof name, "%spreview_%s.ps", dir, safe);
        else
            snprintf(name, sizeof name, "%spreview_%s_%d.ps", dir, safe, i);
        // Taking the name exclusively: an existing file (or a link someone planted) is never reused.
        HANDLE h = CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            // Just the name is wanted; StartDoc later works with the file by name.
            CloseHandle(h);
            return qzCopyString(name);
        }
        // Only a name already taken is worth another try. Other errors, such as a directory that
        // cannot be written, would come back for each number.
        DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            return nullptr;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Creation

qzPostScriptDC::qzPostScriptDC() : qzPostScriptDC(nullptr, FALSE, nullptr)
{
    // The delegated constructor leaves ok TRUE when no dialog is asked for; a context made without
    // arguments counts as not ready until Create or StartDoc succeeds.
    ok = FALSE;
}

qzPostScriptDC::qzPostScriptDC(const char* file, Bool interactiveFlag, qzWindow* parent)
    : pageHeight(792), outputStream(nullptr), fileName(nullptr), currentRed(255), currentGreen(255),
      currentBlue(0), bodyFile(nullptr), colourKnown(TRUE), dashKnown(TRUE), lastDocumentOk(TRUE)
{
    // The base took a use of its white background brush; this context takes none.
    if (backgroundBrush)
        backgroundBrush->Release();
    backgroundBrush = nullptr;
    Create(file, interactiveFlag, parent);
}

qzPostScriptDC::~qzPostScriptDC()
{
    // The stream is closed before the file is removed, because Windows normally refuses to delete
    // a file that is still open.
    CloseBody();
    if (bodyFile) {
        // An unfinished document leaves nothing behind.
        qzRemoveFile(bodyFile);
        delete[] bodyFile;
    }
    delete[] fileName;
}

// Resets the context to its starting state and takes its own copy of the file name. It opens no
// file: that is left to StartDoc, and until then the drawing calls write nothing.
Bool qzPostScriptDC::Create(const char* file, Bool interactiveFlag, qzWindow* parent)
{
    interactive = interactiveFlag;
    font = nullptr;
    deviceKind = qzDEVICE_POSTSCRIPT;
    clipping = FALSE;
    logicalOriginX = logicalOriginY = 0;
    deviceOriginX = deviceOriginY = 0;
    logicalScaleX = logicalScaleY = 1.0f;
    userScaleX = userScaleY = 1.0f;
    mappingMode = MM_TEXT;
    pageHeight = 792;
    // The minimum lies above the maximum on purpose: PageBox recognises a document in which
    // nothing was drawn by this inverted box.
    minX = minY = 1000;
    maxX = maxY = -1000;
    delete[] title;
    title = nullptr;
    delete[] fileName;
    fileName = CopyOrNull(file);

    // File output is the mode unless the dialog changes it, so an accepted dialog that leaves the
    // mode alone leads PrinterDialog to ask for a file name.
    qzGetPostScriptSettings()->SetPrinterMode(qzPS_FILE);
    if (interactive) {
        ok = PrinterDialog(parent);
        // A refused dialog ends here with ok FALSE, before the pen, brush and colour state below
        // is set.
        if (!ok)
            return FALSE;
    } else {
        ok = TRUE;
    }
    currentRed = 255;
    currentGreen = 255;
    currentBlue = 0;
    colourKnown = TRUE;
    dashKnown = TRUE;
    logicalFunction = -1;
    // SetPen and SetBrush ignore calls while no document is open, so these stay null until
    // StartDoc selects the stock black pen and brush.
    pen = nullptr;
    brush = nullptr;
    backgroundBrush = StockWhiteBrush;
    if (StockBlackColour)
        textForeground = *StockBlackColour;
    // Decides in PutDeviceColour whether colours go out as they are or are reduced to black and
    // white.
    colour = qzColourDisplay();
    return ok;
}

// Shows the settings dialog and then makes sure there is an output file name where the mode needs
// one. A name given to Create wins over both branches. ok and the return value agree on each path
// out.
Bool qzPostScriptDC::PrinterDialog(qzWindow* parent)
{
    qzPostScriptSettings* settings = qzGetPostScriptSettings();
    ok = settings->ShowPrinterSettingsDialog(parent);
    if (!ok)
        return FALSE;
    int mode = settings->GetPrinterMode();
    if (!fileName && (mode == qzPS_PREVIEW || mode == qzPS_PRINTER)) {
        char* preview = qzMakePreviewFileName();
        if (!preview) {
            ok = FALSE;
            return FALSE;
        }
        settings->SetPrinterFile(preview);
        // fileName takes over the buffer, so it must not be freed here.
        fileName = preview;
    } else if (!fileName && mode == qzPS_FILE) {
        const char* chosen = qzPostScriptUser.saveFileSelector
                                 ? qzPostScriptUser.saveFileSelector("PostScript", "ps", nullptr, parent)
                                 : nullptr;
        // No selector, a cancelled one and an empty choice are treated alike: there is nowhere to
        // write, so the context is not usable.
        if (!chosen || !*chosen) {
            ok = FALSE;
            return FALSE;
        }
        // The selector keeps its own buffer, so the context stores a copy that it can free.
        fileName = qzCopyString(chosen);
        settings->SetPrinterFile(fileName);
        ok = TRUE;
    }
    return ok;
}

// ---------------------------------------------------------------------------------------------
// Writers

void qzPostScriptDC::Put(const char* text)
{
    // Without an open stream the text is dropped. The writers all go through outputStream, which
    // lets WriteHeader redirect them by swapping that one pointer.
    if (outputStream)
        fputs(text, outputStream);
}

// Writes one number in a form any PostScript reader accepts, without a trailing blank; the caller
// adds the separator.
void qzPostScriptDC::PutNumber(double value)
{
    if (!outputStream)
        return;
    // PostScript has no token for these; a zero keeps the file readable.
    if (!std::isfinite(value) || value == 0)
        value = 0;  // also no "-0"
    char buffer[64];
    // Gives six significant digits, so 595.2756 goes out as 595.276. Very large or small values
    // get an exponent, which PostScript also reads.
    snprintf(buffer, sizeof buffer, "%g", value);
    // A locale with a decimal comma must not reach the file: PostScript reads only the dot.
    for (char* p = buffer; *p; ++p)
        if (*p == ',')
            *p = '.';
    fputs(buffer, outputStream);
}

void qzPostScriptDC::PutInt(long value)
{
    if (!outputStream)
        return;
    fprintf(outputStream, "%ld", value);
}

// Writes the colour only when it differs from the last one written. The bytes are scaled from
// 0..255 to 0..1: 255, 128, 0 becomes "1 0.501961 0 setrgbcolor".
void qzPostScriptDC::PutColour(unsigned char red, unsigned char green, unsigned char blue)
{
    if (!outputStream)
        return;
    // After EndPage colourKnown is FALSE, so the colour is written again even if it is unchanged.
    if (colourKnown && red == currentRed && green == currentGreen && blue == currentBlue)
        return;
    PutPoint((float)red / 255.0f, (float)green / 255.0f, " ");
    PutNumber((float)blue / 255.0f);
    Put(" setrgbcolor\n");
    currentRed = red;
    currentGreen = green;
    currentBlue = blue;
    colourKnown = TRUE;
}

// On a monochrome target one extreme is kept and everything else becomes the opposite. Pens and
// text pass 255: white stays white and red turns black. Brushes pass 0: black stays black and a
// mid grey turns white. So coloured lines stay visible and coloured areas do not swallow them.
void qzPostScriptDC::PutDeviceColour(const qzColour& c, unsigned char kept)
{
    unsigned char r = c.Red(), g = c.Green(), b = c.Blue();
    if (!colour && !(r == kept && g == kept && b == kept))
        r = g = b = 255 - kept;
    PutColour(r, g, b);
}

void qzPostScriptDC::Report(const char* text)
{
    // A host's message box takes precedence over the library's own.
    if (qzPostScriptUser.messageBox)
        qzPostScriptUser.messageBox(text, qzStandardTextTable[qzSTD_ERROR], 1 /* qzOK */, nullptr);
    else
        qzErrorBox(text, qzStandardTextTable[qzSTD_ERROR]);
}

// ---------------------------------------------------------------------------------------------
// Selection

void qzPostScriptDC::SetPen(qzPen* p)
{
    // Selecting a pen has no effect, not even on the stored pointer, while no document is open.
    if (!outputStream)
        return;
    // Kept to tell a change of pen from a repeated selection: the drawing methods select the
    // current pen again and again, and the dash need not be written each time.
    qzPen* previous = pen;
    pen = p;
    // A null pen is remembered, so Strokes turns FALSE and outlines are left out, but there are no
    // attributes to write.
    if (!p)
        return;
    PutInt(p->GetWidth());
    Put(" setlinewidth\n");
    if (p != previous || !dashKnown) {
        // Each pattern lists lengths on and off in user units, and the number after it says how
        // far into the pattern the line starts: "[2 5] 2" begins at the end of the 2-unit dot, in
        // the gap. Styles without a case are written solid.
        switch (p->GetStyle()) {
        case qzDOT: Put("[2 5] 2"); break;
        case qzLONG_DASH: Put("[4 8] 2"); break;
        case qzSHORT_DASH: Put("[4 4] 2"); break;
        case qzDOT_DASH: Put("[6 6 2 6] 4"); break;
        default: Put("[] 0"); break;
        }
        Put(" setdash\n");
        dashKnown = TRUE;
    }
    // 255 keeps white lines white on a monochrome target.
    PutDeviceColour(p->GetColour(), 255);
}

void qzPostScriptDC::SetBrush(qzBrush* b)
{
    if (!outputStream)
        return;
    brush = b;
    if (!b)
        return;
    // PostScript has one current colour for filling and stroking alike, so this replaces the pen's
    // colour until SetPen is called again.
    PutDeviceColour(b->GetColour(), 0);
}

void qzPostScriptDC::SetFont(qzFont* f)
{
    // Selecting the font already in force writes nothing, which spares the output a findfont for
    // each piece of text.
    if (!outputStream || f == font)
        return;
    font = f;
    if (!f)
        return;
    int family = f->GetFamily();
    // Local copies, because the script family overrides style and weight below without changing
    // the font object.
    int style = f->GetStyle();
    int weight = f->GetWeight();
    const char* base;
    switch (family) {
    case qzROMAN: base = "/Times"; break;
    case qzSCRIPT:
        // The font's PostScript name; it takes no style or weight suffix.
        base = "/ZapfChancery-MediumItalic";
        style = qzNORMAL;
        weight = qzNORMAL;
        break;
    case qzSWISS: base = "/Helvetica"; break;
    case qzMODERN:
    case qzTELETYPE: base = "/Courier"; break;
    default: base = "/LucidaSans"; break;
    }
    // Times is singled out because its face names differ: the upright face is "-Roman" rather than
    // no suffix, and the slanted ones are "-Italic" where Helvetica and Courier use "-Oblique".
    Bool times = family == qzROMAN;
    Bool bold = weight == qzBOLD;
    Bool plainWeight = weight == qzNORMAL || weight == qzLIGHT;
    const char* suffix = "";
    // Roman, bold and italic give /Times-BoldItalic, swiss and normal give plain /Helvetica, and
    // modern, bold and slanted give /Courier-BoldOblique. A weight or style outside those tested
    // leaves the bare family name.
    if (bold || plainWeight) {
        if (style == qzNORMAL)
            suffix = bold ? "-Bold" : (times ? "-Roman" : "");
        else if (style == qzITALIC || style == qzSLANT)
            suffix = bold ? (times ? "-BoldItalic" : "-BoldOblique") : (times ? "-Italic" : "-Oblique");
    }
    Put(base);
    Put(suffix);
    Put(" findfont\n");
    // The font is scaled in user units, so the printer scaling written by PutPageTransform
    // enlarges text together with the drawing.
    PutInt(f->GetPointSize());
    Put(" scalefont setfont\n");
}

void qzPostScriptDC::SetUserScale(float x, float y)
{
    userScaleX = x;
    userScaleY = y;
}

// ---------------------------------------------------------------------------------------------
// Bounding box helpers

float qzPostScriptDC::HalfLineWidth()
{
    // A width of 0 is the thinnest line the device draws; count it as 1.
    int width = pen ? pen->GetWidth() : 1;
    // Halved because a line spreads equally to both sides of its path: width 3 reaches 1.5 and
    // width 0 reaches 0.5.
    return (width < 1 ? 1 : width) / 2.0f;
}

void qzPostScriptDC::StrokeBox(float x, float y, float extent)
{
    // A negative extent asks for the current pen's half width; 0 is a real value and adds the bare
    // point. The coordinates are already in PostScript's upward y.
    float e = extent < 0 ? HalfLineWidth() : extent;
    CalcBoundingBox(x - e, y - e);
    CalcBoundingBox(x + e, y + e);
}

void qzPostScriptDC::ShapeBox(int pass, float x, float y, float width, float height)
{
    // A fill ends at its path, while an outline reaches half a line beyond it. Unlike StrokeBox,
    // this method takes drawing coordinates and turns y over itself.
    const float e = pass == 0 ? 0 : HalfLineWidth();
    StrokeBox(x, pageHeight - y, e);
    StrokeBox(x + width, pageHeight - (y + height), e);
}

Bool qzPostScriptDC::Fills()
{
    // A null brush and a transparent one both mean that shapes are not filled.
    return brush && brush->GetStyle() != qzTRANSPARENT;
}

Bool qzPostScriptDC::Strokes()
{
    return pen && pen->GetStyle() != qzTRANSPARENT;
}

// Shapes are written filled (pass 0) and then outlined (pass 1), each only when the brush or pen
// shows; TRUE when the pass is drawn, with its brush or pen written.
Bool qzPostScriptDC::SelectForPass(int pass)
{
    // A skipped pass writes nothing at all, so the caller must move on without adding a path or
    // extending the box.
    if (pass == 0 ? !Fills() : !Strokes())
        return FALSE;
    // Needed before each pass, because the fill and the outline share PostScript's single current
    // colour.
    if (pass == 0)
        SetBrush(brush);
    else
        SetPen(pen);
    return TRUE;
}

// Writes any pair of numbers followed by op. op brings its own leading blank and line end; without
// the blank the operator would run into the second number.
void qzPostScriptDC::PutPoint(double x, double y, const char* op)
{
    PutNumber(x);
    Put(" ");
    PutNumber(y);
    Put(op);
}

// Traces the four corners with y turned over, since PostScript counts y upward from the bottom:
// with a page height of 792, y = 100 becomes 692. The path is left open, and the caller closes it
// and then fills, strokes or clips.
void qzPostScriptDC::PutRectanglePath(float x, float y, float width, float height)
{
    Put("newpath\n");
    PutPoint(x, pageHeight - y, " moveto\n");
    PutPoint(x + width, pageHeight - y, " lineto\n");
    PutPoint(x + width, pageHeight - (y + height), " lineto\n");
    PutPoint(x, pageHeight - (y + height), " lineto\n");
}

namespace {
// How far a mitered join at b (between a-b and b-c) reaches from b, for half line width hw.
float JoinExtent(double ax, double ay, double bx, double by, double cx, double cy, float hw)
{
    // Both vectors point away from b, so the angle between them is the inner angle of the corner:
    // 180 degrees for a line that runs straight on.
    double ux = ax - bx, uy = ay - by, vx = cx - bx, vy = cy - by;
    double lu = sqrt(ux * ux + uy * uy), lv = sqrt(vx * vx + vy * vy);
    // Coinciding points give no direction, and dividing by the length below would fail.
    if (lu == 0 || lv == 0)
        return hw;
    double cosine = (ux * vx + uy * vy) / (lu * lv);
    // Rounding can push the quotient slightly past 1 or -1, where acos has no result.
    if (cosine > 1)
        cosine = 1;
    if (cosine < -1)
        cosine = -1;
    // The tip of the miter lies hw / sin(half the angle) from the corner. At a right angle with hw
    // = 1 that is 1 / 0.7071, about 1.41; on a straight line it is hw itself.
    double halfAngle = acos(cosine) / 2;
    double s = sin(halfAngle);
    // 1 / s is the ratio of miter length to line width that PostScript compares with its limit; at
    // 10 this affects corners sharper than about 11.5 degrees.
    if (s <= 0 || 1 / s > kMiterLimit)
        return hw * 1.5f;  // beveled: within the line's half width (and a margin) of the vertex
    return (float)(hw / s);
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Lines and points

void qzPostScriptDC::DrawLine(float x1, float y1, float x2, float y2)
{
    if (!outputStream)
        return;
    // Selecting the pen again matters because a brush or text may have changed the colour since.
    // Without a pen the line uses the width, dash and colour last written.
    if (pen)
        SetPen(pen);
    Put("newpath\n");
    PutPoint(x1, pageHeight - y1, " moveto\n");
    PutPoint(x2, pageHeight - y2, " lineto\n");
    Put("stroke\n");
    // Both ends go into the box in PostScript coordinates, each with half the line width around
    // it.
    StrokeBox(x1, pageHeight - y1);
    StrokeBox(x2, pageHeight - y2);
}

void qzPostScriptDC::IntDrawLine(int x1, int y1, int x2, int y2)
{
    DrawLine((float)x1, (float)y1, (float)x2, (float)y2);
}

// PostScript has no operator for a single point, so a line one unit long to the right stands for
// it, with the pen's width as its height.
void qzPostScriptDC::DrawPoint(float x, float y)
{
    if (!outputStream)
        return;
    if (pen)
        SetPen(pen);
    Put("newpath\n");
    PutPoint(x, pageHeight - y, " moveto\n");
    PutPoint(x + 1, pageHeight - y, " lineto\n");
    Put("stroke\n");
    StrokeBox(x, pageHeight - y);
    StrokeBox(x + 1, pageHeight - y);
}

void qzPostScriptDC::DrawLines(int n, qzPoint points[], float xoffset, float yoffset)
{
    if (!outputStream || n <= 0)
        return;
    if (pen)
        SetPen(pen);
    Put("newpath\n");
    float hw = HalfLineWidth();
    for (int i = 0; i < n; ++i) {
        float x = points[i].x + xoffset;
        float y = pageHeight - (points[i].y + yoffset);
        PutPoint(x, y, i == 0 ? " moveto\n" : " lineto\n");
        // The two ends have no join and reach half a line width; inner points can stick out
        // further at a miter. Offset and turned y leave angles unchanged, so the join is computed
        // from the raw points.
        float extent = hw;
        if (i > 0 && i < n - 1)
            extent = JoinExtent(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y, points[i + 1].x,
                                points[i + 1].y, hw);
        StrokeBox(x, y, extent);
    }
    Put("stroke\n");
}

void qzPostScriptDC::DrawLines(int n, qzIntPoint points[], int xoffset, int yoffset)
{
    if (!outputStream || n <= 0)
        return;
    // The overload for floating-point coordinates does the drawing. The offset is added while
    // copying, so 0, 0 is passed on and it is not applied twice.
    qzPoint* copy = new qzPoint[n];
    for (int i = 0; i < n; ++i) {
        copy[i].x = (float)(points[i].x + xoffset);
        copy[i].y = (float)(points[i].y + yoffset);
    }
    DrawLines(n, copy, 0, 0);
    delete[] copy;
}

// ---------------------------------------------------------------------------------------------
// Filled shapes

void qzPostScriptDC::DrawPolygon(int n, qzPoint points[], float xoffset, float yoffset, int)
{
    if (!outputStream || n <= 0)
        return;
    for (int pass = 0; pass < 2; ++pass) {
        if (!SelectForPass(pass))
            continue;
        float hw = HalfLineWidth();
        Put("newpath\n");
        for (int i = 0; i < n; ++i) {
            float x = points[i].x + xoffset;
            float y = pageHeight - (points[i].y + yoffset);
            PutPoint(x, y, i == 0 ? " moveto\n" : " lineto\n");
            if (pass == 0) {
                CalcBoundingBox(x, y);
            } else {
                // The neighbours wrap around: with n = 4, point 0 has point 3 before it and point
                // 3 has point 0 after it. Adding n first keeps the index from going negative.
                const qzPoint& a = points[(i + n - 1) % n];
                const qzPoint& c = points[(i + 1) % n];
                StrokeBox(x, y, JoinExtent(a.x, a.y, points[i].x, points[i].y, c.x, c.y, hw));
            }
        }
        if (pass == 0) {
            // The fill operator closes the path by itself, so this pass needs no line back to the
            // first point.
            Put("fill\n");
        } else {
            // The outline needs the last side drawn explicitly, because stroke paints just the
            // segments that are in the path.
            PutPoint(points[0].x + xoffset, pageHeight - (points[0].y + yoffset), " lineto\n");
            Put("stroke\n");
        }
    }
}

void qzPostScriptDC::DrawRectangle(float x, float y, float width, float height)
{
    if (!outputStream)
        return;
    for (int pass = 0; pass < 2; ++pass) {
        if (!SelectForPass(pass))
            continue;
        PutRectanglePath(x, y, width, height);
        // Closing the path gives the first corner a proper join instead of two blunt line ends.
        Put("closepath\n");
        Put(pass == 0 ? "fill\n" : "stroke\n");
        ShapeBox(pass, x, y, width, height);
    }
}

void qzPostScriptDC::DrawRoundedRectangle(float x, float y, float w, float h, float r)
{
    if (!outputStream)
        return;
    // A negative radius is a fraction of the shorter side: -0.25 for a 100 by 40 rectangle gives
    // 10.
    if (r < 0)
        r = -(r * (w < h ? w : h));
    auto Y = [this](float v) { return pageHeight - v; };
    for (int pass = 0; pass < 2; ++pass) {
        if (!SelectForPass(pass))
            continue;
        // The outline runs counter-clockwise on the page from the top left corner, with one
        // quarter circle per corner and a straight side between them. newpath leaves no current
        // point, so the first arc starts the path where it begins.
        Put("newpath\n");
        PutPoint(x + r, Y(y + r), " "), PutNumber(r), Put(" 90 180 arc\n");
        // In the fill pass the moveto starts a second subpath at the end of the first arc. The
        // corner then closes along its chord and the remaining shape closes along the same chord,
        // so together they cover the whole area. The outline must stay in one subpath, or that
        // chord would be drawn as a visible line.
        if (pass == 0)
            PutPoint(x, Y(y + r), " moveto\n");
        else
            PutPoint(x, Y(y + h - r), " lineto\n");
        PutPoint(x + r, Y(y + h - r), " "), PutNumber(r), Put(" 180 270 arc\n");
        PutPoint(x + w - r, Y(y + h), " lineto\n");
        // An end angle below the start is raised by a full turn by the arc operator, so 270 to 0
        // is a quarter circle.
        PutPoint(x + w - r, Y(y + h - r), " "), PutNumber(r), Put(" 270 0 arc\n");
        PutPoint(x + w, Y(y + r), " lineto\n");
        PutPoint(x + w - r, Y(y + r), " "), PutNumber(r), Put(" 0 90 arc\n");
        PutPoint(x + r, Y(y), " lineto\n");
        Put("closepath\n");
        Put(pass == 0 ? "fill\n" : "stroke\n");
        ShapeBox(pass, x, y, w, h);
    }
}

void qzPostScriptDC::DrawEllipse(float x, float y, float width, float height)
{
    if (!outputStream)
        return;
    for (int pass = 0; pass < 2; ++pass) {
        if (!SelectForPass(pass))
            continue;
        // Without newpath, the arc inside ellipse would first draw a line from whatever current
        // point was left over.
        Put("newpath\n");
        // The procedure wants the centre and half the width and height, whereas the arguments give
        // a corner and the full size.
        PutPoint(x + width / 2, pageHeight - (y + height / 2), " ");
        PutPoint(width / 2, height / 2, " 0 360 ellipse\n");
        Put(pass == 0 ? "fill\n" : "stroke\n");
        ShapeBox(pass, x, y, width, height);
    }
}

// ---------------------------------------------------------------------------------------------
// Arcs

void qzPostScriptDC::DrawArc(float x1, float y1, float x2, float y2, float xc, float yc)
{
    if (!outputStream)
        return;
    // The first point alone sets the radius; the second contributes just the direction in which
    // the arc ends.
    double dx = x1 - xc, dy = y1 - yc;
    double radius = sqrt(dx * dx + dy * dy);
    double start, end;
    Bool full = x1 == x2 && y1 == y2;
    // Equal end points mean a full circle rather than an arc of no length.
    if (full) {
        start = 0;
        end = 360;
    } else if (radius == 0) {
        start = end = 360;
    } else {
        // The angles are negated because y grows downward in drawings and upward in PostScript. A
        // point straight above or below the centre is handled without atan2: below gives -90,
        // above gives 90. The factor turns radians into degrees.
        start = x1 == xc ? (y1 - yc >= 0 ? -90 : 90) : -atan2(y1 - yc, x1 - xc) * 57.29577951308;
        end = x2 == xc ? (y2 - yc >= 0 ? -90 : 90) : -atan2(y2 - yc, x2 - xc) * 57.29577951308;
        // Brings both angles into the range above 0 and up to 360, so -90 becomes 270 and 0
        // becomes 360. With the centre at 0, 0, a start at 10, 0 and an end at 0, -10 give 360 and
        // 90, a quarter circle counter-clockwise.
        while (start <= 0)
            start += 360;
        while (start > 360)
            start -= 360;
        while (end <= 0)
            end += 360;
        while (end > 360)
            end -= 360;
    }
    float cy = pageHeight - yc;
    for (int pass = 0; pass < 2; ++pass) {
        if (!SelectForPass(pass))
            continue;
        Put("newpath\n");
        // The radius is written twice because a circle is drawn as an ellipse with equal radii.
        PutNumber(xc), Put(" "), PutNumber(cy), Put(" "), PutNumber(radius), Put(" "), PutNumber(radius);
        Put(" "), PutPoint(start, end, " ellipse\n");
        if (pass == 0) {
            // The fill covers the pie between the arc and the centre; the outline pass draws just
            // the curve, without the two straight sides.
            PutPoint(xc, cy, " lineto\n");
            Put("closepath\n");
            Put("fill\n");
        } else {
            Put("stroke\n");
        }
    }
    // The box holds the ends, every quarter point the arc passes on its way counter-clockwise from
    // start to end, and the centre of a filled pie.
    float e = Strokes() ? HalfLineWidth() : 0;
    StrokeBox(x1, pageHeight - y1, e);
    StrokeBox(x2, pageHeight - y2, e);
    if (radius > 0) {
        // Adding two full turns keeps the argument of fmod positive, because its result takes the
        // sign of the argument. From 360 to 90 the sweep is fmod(450, 360) = 90, so the quarter
        // points at 0 and 90 degrees count and those at 180 and 270 do not.
        double sweep = full ? 360 : fmod(end - start + 720.0, 360.0);
        for (int q = 0; q < 4; ++q) {
            double angle = q * 90.0;
            double offset = fmod(angle - start + 720.0, 360.0);
            if (offset <= sweep)
                StrokeBox((float)(xc + radius * cos(angle / 57.29577951308)),
                          (float)(cy + radius * sin(angle / 57.29577951308)), e);
        }
    }
    if (Fills())
        StrokeBox(xc, cy, e);
}

void qzPostScriptDC::DrawEllipticArc(float x, float y, float w, float h, float start, float end)
{
    if (!outputStream)
        return;
    // Whole turns are dropped by rounding toward zero: 725 becomes 5 and -725 becomes -5, which
    // the next step lifts to 355.
    if (fabsf(start) >= 360)
        start = start - (float)(long)(start / 360) * 360;
    if (fabsf(end) >= 360)
        end = end - (float)(long)(end / 360) * 360;
    if (start < 0)
        start += 360;
    if (end < 0)
        end += 360;
    // Compared after the reduction, so 0 and 360 also count as a full ellipse, which ellipticarc
    // would draw as an arc of no length.
    if (start == end) {
        DrawEllipse(x, y, w, h);
        return;
    }
    for (int pass = 0; pass < 2; ++pass) {
        if (!SelectForPass(pass))
            continue;
        Put("newpath\n");
        PutPoint(x + w / 2, pageHeight - (y + h / 2), " ");
        PutPoint(w / 2, h / 2, " ");
        // Fractions of a degree are cut off: 45.7 goes out as 45.
        PutInt((long)start), Put(" "), PutInt((long)end);
        Put(pass == 0 ? " true ellipticarc\n" : " false ellipticarc\n");
        // The box covers the whole ellipse even when a small arc is drawn, so it may be larger
        // than needed.
        ShapeBox(pass, x, y, w, h);
    }
}

// ---------------------------------------------------------------------------------------------
// Splines

void qzPostScriptDC::DrawSpline(qzList* points)
{
    // The curve object works out the control points from the caller's list and owns the result, so
    // it must outlive the call below.
    qzSplineCurve curve(points);
    PutSplineList(curve.points);
}

// Draws a smooth curve that is pulled toward the control points and passes through the first, the
// last and the midpoints between neighbours. For (0,0), (10,0), (10,10) it runs straight to (5,0),
// bends with control point (10,0) to (10,5), then runs straight to (10,10).
void qzPostScriptDC::PutSplineList(qzList* points)
{
    // Fewer than two control points make no curve.
    if (!outputStream || !points || points->Number() < 2)
        return;
    if (autoReselect)
        SetPen(pen);
    float hw = HalfLineWidth();
    double H = pageHeight;
    qzNode* node = points->First();
    qzPoint* p1 = (qzPoint*)node->Data();
    node = node->Next();
    qzPoint* p2 = (qzPoint*)node->Data();
    double mx = ((double)p1->x + p2->x) / 2, my = ((double)p1->y + p2->y) / 2;
    Put("newpath ");
    PutPoint(p1->x, H - p1->y, " moveto ");
    PutPoint(mx, H - my, " lineto\n");
    StrokeBox(p1->x, (float)(H - p1->y), hw);
    StrokeBox((float)mx, (float)(H - my), hw);
    // c is where the curve has got to and q is the control point whose section has not been drawn
    // yet. With two points the loop does not run and the last line completes a straight stroke.
    double cx = mx, cy = my, qx = p2->x, qy = p2->y;
    for (node = node->Next(); node; node = node->Next()) {
        qzPoint* p = (qzPoint*)node->Data();
        double nx = (qx + p->x) / 2, ny = (qy + p->y) / 2;
        // Six numbers in the order DrawSplineSection pops them: start, control point, end. y is
        // turned over as each is written.
        PutNumber(cx), Put(" "), PutNumber(H - cy), Put(" "), PutNumber(qx), Put(" "), PutNumber(H - qy);
        Put(" "), PutPoint(nx, H - ny, " DrawSplineSection\n");
        StrokeBox((float)cx, (float)(H - cy), hw);
        StrokeBox((float)nx, (float)(H - ny), hw);
        // The section bulges toward its control point: its extremes belong in the box too.
        double t;
        // Only a turning point strictly inside the section adds to the box, since the ends are
        // already in it. The first test also keeps t from being read when none was found. For x
        // values 0, 10, 0, t is 0.5 and the curve reaches x = 5, not 10.
        if (ExtremeOfQuadratic(cx, qx, nx, &t) > 0 && t < 1) {
            double bx = (1 - t) * (1 - t) * cx + 2 * t * (1 - t) * qx + t * t * nx;
            double by = (1 - t) * (1 - t) * cy + 2 * t * (1 - t) * qy + t * t * ny;
            StrokeBox((float)bx, (float)(H - by), hw);
        }
        // x and y usually turn at different places along the section, so each has its own point to
        // add.
        if (ExtremeOfQuadratic(cy, qy, ny, &t) > 0 && t < 1) {
            double bx = (1 - t) * (1 - t) * cx + 2 * t * (1 - t) * qx + t * t * nx;
            double by = (1 - t) * (1 - t) * cy + 2 * t * (1 - t) * qy + t * t * ny;
            StrokeBox((float)bx, (float)(H - by), hw);
        }
        // The midpoint just reached starts the next section, and the current point becomes its
        // control point. Neighbouring sections meet there in the same direction, which keeps the
        // curve free of corners.
        cx = nx;
        cy = ny;
        qx = p->x;
        qy = p->y;
    }
    PutPoint(qx, H - qy, " lineto stroke\n");
    StrokeBox((float)qx, (float)(H - qy), hw);
}

// ---------------------------------------------------------------------------------------------
// Text

void qzPostScriptDC::DrawText(const char* text, float x, float y, Bool)
{
    if (!outputStream || !text)
        return;
    if (font)
        SetFont(font);
    if (textForeground.Ok())
        PutDeviceColour(textForeground, 255);
    int size = font ? font->GetPointSize() : 10;
    // y is the top of the text, while PostScript places the baseline, so the size is added first:
    // 12 points at y = 100 on a height of 792 start at 680.
    PutPoint(x, pageHeight - (y + size), " moveto\n");
    Put("(");
    size_t length = 0;
    for (const unsigned char* p = (const unsigned char*)text; *p; ++p, ++length) {
        unsigned char c = *p;
        // Parentheses delimit the string and a backslash starts an escape, so these three need a
        // backslash before them.
        if (c == '(' || c == ')' || c == '\\')
            fputc('\\', outputStream);
        // Bytes from 128 up are written in octal to keep the file plain ASCII: 233 becomes \351.
        // Such values have three digits, so a digit that follows cannot be taken as part of the
        // code.
        if (c >= 128)
            fprintf(outputStream, "\\%o", c);
        else
            fputc(c, outputStream);
    }
    Put(")");
    Put(" show\n");
    // Descenders reach below the baseline by up to about a quarter of the size.
    CalcBoundingBox(x, pageHeight - (y + size) - size * 0.3f);
    // Allows each character a full size of width, which is more than most need but keeps the text
    // inside the box without font metrics.
    CalcBoundingBox(x + length * size, pageHeight - y);
}

float qzPostScriptDC::GetCharHeight()
{
    return font ? (float)font->GetPointSize() : 12.0f;
}

void qzPostScriptDC::GetTextExtent(const char* text, float* width, float* height, float* descent,
                                   float* externalLeading, qzFont* theFont, Bool)
{
    // A font passed in is measured instead of the selected one, without selecting it.
    qzFont* f = theFont ? theFont : font;
    // The extent is an estimate with the same square character cells as in DrawText's box: three
    // characters at 12 points give 36 by 12. No real metrics are read.
    float size = f ? (float)f->GetPointSize() : 12.0f;
    *width = (float)(text ? strlen(text) : 0) * size;
    *height = size;
    if (descent)
        *descent = 0;
    if (externalLeading)
        *externalLeading = 0;
}

Bool qzPostScriptDC::GetPixel(float, float, qzColour*)
{
    // Output that goes to a file cannot be read back, so the colour argument is left unset.
    return FALSE;
}

// ---------------------------------------------------------------------------------------------
// Clipping

void qzPostScriptDC::SetClippingRegion(float x, float y, float width, float height)
{
    // A second region is ignored while one is in force; the caller must destroy the first before
    // setting another.
    if (!outputStream || clipping)
        return;
    clipping = TRUE;
    // PostScript's clip can only shrink the region, so the state is saved first and grestore
    // brings the full page back.
    Put("gsave\n");
    PutRectanglePath(x, y, width, height);
    // clip leaves the rectangle as the current path; newpath drops it so that it does not become
    // part of the next drawing.
    Put("closepath clip newpath\n");
}

void qzPostScriptDC::DestroyClippingRegion()
{
    if (!outputStream)
        return;
    // Each grestore must answer the gsave written with the region; an extra one would restore a
    // state saved elsewhere.
    if (clipping) {
        clipping = FALSE;
        Put("grestore\n");
    }
}

// ---------------------------------------------------------------------------------------------
// Paper

namespace {
// The settings' paper, else A4, else 1000 by 1000 in both units.
qzPaperSize CurrentPaper()
{
    qzPostScriptSettings* settings = qzGetPostScriptSettings();
    const char* name = settings->GetPaperName();
    qzPaperSize size;
    // The settings are asked a second time with the A4 name, so a host's own settings object can
    // answer for that as well.
    if ((name && settings->FindPaperType(name, &size)) || settings->FindPaperType(kA4, &size))
        return size;
    return qzPaperSize{1000, 1000, 1000, 1000};
}
}  // namespace

void qzPostScriptDC::GetSize(float* width, float* height)
{
    qzPaperSize size = CurrentPaper();
    *width = (float)size.widthPoints;
    *height = (float)size.heightPoints;
}

void qzPostScriptDC::GetSizeMM(float* width, float* height)
{
    qzPaperSize size = CurrentPaper();
    *width = (float)size.widthMM;
    *height = (float)size.heightMM;
}

// ---------------------------------------------------------------------------------------------
// Documents and pages

void qzPostScriptDC::CloseBody()
{
    // May be called when nothing is open, and clearing the pointer turns the drawing methods into
    // no-ops again.
    if (outputStream) {
        fclose(outputStream);
        outputStream = nullptr;
    }
}

Bool qzPostScriptDC::StartDoc(const char* message)
{
    qzPostScriptSettings* settings = qzGetPostScriptSettings();
    // A document still open is abandoned.
    CloseBody();
    if (bodyFile) {
        qzRemoveFile(bodyFile);
        delete[] bodyFile;
        bodyFile = nullptr;
    }
    if (fileName) {
        // Publishes the name through the settings, where EndDoc looks for its destination.
        settings->SetPrinterFile(fileName);
    } else {
        fileName = qzGetTempFileName("ps");
        settings->SetPrinterFile(fileName);
        ok = TRUE;
    }
    // The body goes to a new file beside the output file (the replacement of the output file's
    // own replacement, so a leftover of a killed document goes with the next); the output file
    // itself is replaced only by the finished document, so an old one survives a failed or
    // abandoned document.
    char body[MAX_PATH];
    char bodyOf[MAX_PATH];
    Bool opened = FALSE;
    if (fileName && qzReplacementName(fileName, bodyOf)) {
        outputStream = qzOpenReplacement(bodyOf, body);
        opened = outputStream != nullptr;
    }
    // An existing output file that cannot be replaced fails here rather than at the end.
    if (opened) {
        // A file that does not exist yet has no attributes and is fine; a read-only file or a
        // directory of that name is not.
        DWORD attributes = GetFileAttributesA(fileName);
        if (attributes != INVALID_FILE_ATTRIBUTES &&
            ((attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0)) {
            // The stream is closed before its file is removed. bodyFile is still null, so later
            // calls see no document to clean up.
            CloseBody();
            qzRemoveFile(body);
            opened = FALSE;
        }
    }
    if (!opened) {
        Report("Cannot open file!");
        ok = FALSE;
        return FALSE;
    }
    // Set only once the body is really open: a non-null bodyFile tells the destructor and the next
    // StartDoc that there is a file to remove.
    bodyFile = qzCopyString(body);
    // Each document has a box of its own.
    minX = minY = 1000;
    maxX = maxY = -1000;
    ok = TRUE;
    lastDocumentOk = TRUE;
    // Comes after the stream is open, because both selections are ignored without one. The pen
    // goes last and so leaves its colour as the current one.
    SetBrush(StockBlackBrush);
    SetPen(StockBlackPen);
    qzPostScriptPageCounter = 1;
    // A null message keeps the title that was set before.
    if (message) {
        delete[] title;
        title = qzCopyString(message);
    }
    return TRUE;
}

void qzPostScriptDC::StartPage()
{
    if (!outputStream)
        return;
    Put("%%Page: ");
    PutInt(qzPostScriptPageCounter);
    Put("\n");
    // The counter runs one ahead of the pages started, which is why WriteHeader subtracts 1 for
    // the total.
    ++qzPostScriptPageCounter;
}

// Written once in the header for the first page and after each showpage for the next. Scale comes
// before translate in the file, so a point is shifted first and scaled afterwards; PageBox must
// follow the same order.
void qzPostScriptDC::PutPageTransform()
{
    qzPostScriptSettings* settings = qzGetPostScriptSettings();
    float sx, sy, tx, ty;
    settings->GetPrinterScaling(&sx, &sy);
    settings->GetPrinterTranslation(&tx, &ty);
    // Orientation 1 is landscape. After a quarter turn upward y points to the left, so the drawing
    // is moved down by its largest y, which brings its top to the page's left edge.
    if (settings->GetPrinterOrientation() == 1) {
        Put("90 rotate\n");
        ty -= maxY;
    }
    PutPoint(sx, sy, " scale\n");
    PutPoint(tx, ty, " translate\n");
}

void qzPostScriptDC::EndPage()
{
    if (!outputStream)
        return;
    Put("showpage\n");
    // showpage also resets the transform, so the following page needs it again.
    PutPageTransform();
    // showpage resets the interpreter's colour, line width and dash.
    colourKnown = FALSE;
    dashKnown = FALSE;
}

// Works out the box of the drawing in page coordinates for the header. It uses the extremes
// gathered while drawing, so it is meaningful after the last drawing call.
void qzPostScriptDC::PageBox(float* llx, float* lly, float* urx, float* ury)
{
    qzPostScriptSettings* settings = qzGetPostScriptSettings();
    float sx, sy, tx, ty;
    settings->GetPrinterScaling(&sx, &sy);
    settings->GetPrinterTranslation(&tx, &ty);
    Bool landscape = settings->GetPrinterOrientation() == 1;
    if (minX > maxX || minY > maxY) {
        // Nothing drawn: the start box as it stands.
        *llx = (minX + tx) * sx;
        *lly = (minY + ty) * sy;
        *urx = (maxX + tx) * sx;
        *ury = (maxY + ty) * sy;
        return;
    }
    // The corners of the drawing through the transform the file applies (translate, then scale,
    // then in landscape a quarter turn), and their extremes.
    float ty2 = landscape ? ty - maxY : ty;
    // After a turn a different corner may be the lowest or leftmost, so all four are transformed
    // and compared.
    float xs[2] = {minX, maxX}, ys[2] = {minY, maxY};
    Bool first = TRUE;
    for (float cx : xs)
        for (float cy : ys) {
            // With minX 50, a shift of 10 and a scale of 2 the result is (50 + 10) * 2 = 120.
            float px = (cx + tx) * sx, py = (cy + ty2) * sy;
            // A quarter turn counter-clockwise takes (x, y) to (-y, x); the old py is needed
            // before it is overwritten.
            if (landscape) {
                float turned = -py;
                py = px;
                px = turned;
            }
            // The first corner sets all four results, because the caller passes them in unset.
            if (first || px < *llx)
                *llx = px;
            if (first || px > *urx)
                *urx = px;
            if (first || py < *lly)
                *lly = py;
            if (first || py > *ury)
                *ury = py;
            first = FALSE;
        }
}

// Runs after the body is finished, because the bounding box and the number of pages are not known
// before that. FALSE means the file could not be opened or written whole.
Bool qzPostScriptDC::WriteHeader(const char* path)
{
    // Binary mode keeps the line ends as written instead of turning them into pairs.
    FILE* out = fopen(path, "wb");
    if (!out)
        return FALSE;
    FILE* body = outputStream;
    // Must be undone before returning, as is done below, or later output would go to a closed
    // file; there is no return in between.
    outputStream = out;  // the writers go to the header now
    Put("%!PS-Adobe-2.0 EPSF-2.0\n");
    if (title) {
        Put("%%Title: ");
        PutCommentText(out, title);
        Put("\n");
    }
    Put("%%Creator: ");
    char module[MAX_PATH] = "";
    const char* program = qzPostScriptUser.programPath ? qzPostScriptUser.programPath() : nullptr;
    // Without a host callback, or with one that returns null, the path of the running program is
    // used.
    if (!program) {
        GetModuleFileNameA(nullptr, module, sizeof module);
        program = module;
    }
    PutCommentText(out, program);
    Put("\n");
    Put("%%CreationDate: ");
    PutCommentText(out, qzNow());
    Put("\n");
    char email[256], name[256];
    // A successful call with an empty result counts as no address, so no empty entry is written.
    Bool haveEmail = qzGetEmailAddress(email, sizeof email) && email[0];
    Bool haveName = qzGetUserName(name, sizeof name) && name[0];
    if (haveEmail) {
        Put("%%For: ");
        PutCommentText(out, email);
        if (haveName) {
            Put(" (");
            PutCommentText(out, name);
            Put(")");
        }
        Put("\n");
    } else if (haveName) {
        Put("%%For: ");
        PutCommentText(out, name);
        Put("\n");
    }
    float llx, lly, urx, ury;
    PageBox(&llx, &lly, &urx, &ury);
    Put("%%BoundingBox: ");
    // Rounded outward to whole numbers so that the drawing stays inside: 10.4 becomes 10 and 99.2
    // becomes 100.
    PutNumber(floor((double)llx)), Put(" "), PutNumber(floor((double)lly)), Put(" ");
    PutNumber(ceil((double)urx)), Put(" "), PutNumber(ceil((double)ury)), Put("\n");
    Put("%%Pages: ");
    PutInt(qzPostScriptPageCounter - 1);
    Put("\n");
    Put("%%EndComments\n\n");
    // The box is also written as a path, but behind comment signs, so it is not drawn unless
    // someone removes them.
    Put("% newpath\n");
    Put("% "), PutPoint(llx, lly, " moveto\n");
    Put("% "), PutPoint(urx, lly, " lineto\n");
    Put("% "), PutPoint(urx, ury, " lineto\n");
    Put("% "), PutPoint(llx, ury, " lineto closepath stroke\n");
    PutPageTransform();
    // The procedures must stand in the header, before the body that calls them by name.
    Put(kEllipseProc);
    Put(kEllipticArcProc);
    Put(kSplineProc);
    outputStream = body;
    // The writers do not check their results; the stream's error flag keeps any earlier failure,
    // and flushing brings out one still hidden in the buffer.
    Bool written = fflush(out) == 0 && !ferror(out);
    // Closing can fail as well, and then the header does not count as written.
    if (fclose(out) != 0)
        written = FALSE;
    return written;
}

// Finishes the document: completes the body, writes the header to a temporary file and joins the
// two at the destination. It returns nothing; the outcome is left in lastDocumentOk and failures
// are reported in a box.
void qzPostScriptDC::EndDoc()
{
    if (!outputStream)
        return;
    // Ends an open region while the body can still be written, so that gsave and grestore stay
    // balanced.
    if (clipping) {
        clipping = FALSE;
        Put("grestore\n");
    }
    // A body that could not be written whole is removed here.
    Bool bodyOk = qzFinishReplacement(outputStream, bodyFile);
    // Cleared before the header is written, so WriteHeader puts back null and drawing calls after
    // EndDoc write nothing.
    outputStream = nullptr;

    qzPostScriptSettings* settings = qzGetPostScriptSettings();
    // The settings' file name is preferred and the context's own is the fallback.
    const char* target = settings->GetPrinterFile();
    char* destination = qzCopyString(target ? target : fileName);
    char header[MAX_PATH] = "";
    // Each step runs only if the one before it worked, so header stays empty when no temporary
    // name was obtained; the message below depends on that.
    Bool headerOk = bodyOk && qzGetTempFileName("ps", header) && WriteHeader(header);
    // The parts are joined into a new file beside the destination, which then replaces it. Until
    // that has worked nothing is removed, so a failure loses no part of the document.
    Bool done = headerOk && qzConcatFiles(header, bodyFile, destination);
    // Only now is the document complete at its destination and the two parts are no longer needed.
    if (done) {
        qzRemoveFile(header);
        qzRemoveFile(bodyFile);
    } else if (!bodyOk) {
        if (header[0])
            qzRemoveFile(header);
        char message[MAX_PATH + 64];
        snprintf(message, sizeof message, "Cannot write the PostScript file %s.", destination);
        Report(message);
    } else {
        // Room for three full paths and the text around them: destination, body and header.
        char message[3 * MAX_PATH + 128];
        snprintf(message, sizeof message,
                 "Cannot write the PostScript file %s.\nThe drawing is kept in %s%s%s.", destination, bodyFile,
                 header[0] ? " and its header in " : "", header);
        Report(message);
    }
    // A failed document leaves this FALSE until the next StartDoc sets it again.
    lastDocumentOk = done;
    delete[] destination;
    delete[] bodyFile;
    // Keeps the destructor from removing the body, which is either gone already or kept on purpose
    // after a failed join.
    bodyFile = nullptr;
}

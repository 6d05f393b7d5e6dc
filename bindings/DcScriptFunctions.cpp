/*
 * Gives scripts the drawing interface of qzDC: queries, tools and modes, shapes, point lists,
 * blits and documents. Most wrappers are one call to a shared helper (OnDc, OnFourNumbers, AskDc,
 * SetTool, SetTextColour or DrawPointList) that checks the argument count, finds the device
 * context by the id in argument 1 and then runs a small lambda or member pointer on it. Argument
 * positions count from 1, so an operation's own values start at position 2. Actions answer 1 or 0
 * and measurements answer a double, with 0 standing for failure in both.
 */
#include "bindings/DcScriptFunctions.h"

#include <string.h>

#include "bindings/DcKindScriptFunctions.h"
#include "bindings/ScriptArguments.h"
#include "foundation/qzList.h"
#include "graphics/qzBitmap.h"
#include "graphics/qzBrush.h"
#include "graphics/qzColour.h"
#include "graphics/qzDC.h"
#include "graphics/qzFont.h"
#include "graphics/qzPen.h"
#include "graphics/qzPoint.h"
#include "scripthost/ClipsEngine.h"
#include "scripthost/GeneralScriptFunctions.h"
#include "scripthost/ScriptEngine.h"
#include "scripthost/ScriptErrorStream.h"
#include "scripthost/ScriptObjectTable.h"
#include "scripthost/ScriptStyleNames.h"

namespace {

// The argument check, then the device context of the first argument, or null after its line.
qzDC* DcArgument(void* env, const char* check, int how, int count, const char* function)
{
    return ScriptObjectArgument<qzDC>(env, check, how, count, function, "dc");
}

// The engine delivers doubles while the drawing calls take floats, so large coordinates lose
// precision: 16777217 arrives as 16777216.
float Number(void* env, int position) { return (float)EnvRtnDouble(env, position); }

float OptionalNumber(void* env, int position, float fallback)
{
    // The count includes the device context, so position 6 was given when at least 6 arguments
    // came. Optional arguments can therefore be left out only from the end.
    return EnvRtnArgCount(env) >= position ? Number(env, position) : fallback;
}

// An operation taking exactly count arguments: 1 after it ran, 0 after the lookup's line.
template <class Work> long OnDc(void* env, const char* check, int count, const char* function, Work work)
{
    // The exact count is also what lets work read its arguments unchecked: with a count of 3,
    // positions 2 and 3 are sure to exist. A new caller must pass a count that covers every
    // position its lambda reads.
    qzDC* dc = DcArgument(env, check, EXACTLY, count, function);
    if (!dc)
        return 0;
    work(dc);
    return 1;
}

// An operation on four numbers (a box, or a line's two ends) after the device context.
long OnFourNumbers(void* env, const char* check, const char* function, void (qzDC::*operation)(float, float, float, float))
{
    // The count of 5 is the device context plus the numbers at positions 2 to 5. Calling through
    // the member pointer still reaches an override in a derived device context if the member is
    // virtual.
    return OnDc(env, check, 5, function, [env, operation](qzDC* dc) {
        (dc->*operation)(Number(env, 2), Number(env, 3), Number(env, 4), Number(env, 5));
    });
}

// Answers a query that needs nothing but the device context. A failed lookup gives 0.0, which is
// also a possible real result, so the value alone does not tell a script that the call failed.
template <class Query> double AskDc(void* env, const char* check, const char* function, Query query)
{
    qzDC* dc = DcArgument(env, check, EXACTLY, 1, function);
    return dc ? (double)query(dc) : 0.0;
}

// ---- Queries ----

double clipsDCGetWidth(void* env)
{
    // GetSize fills both measures at once, so the width and height queries each make the full call
    // and drop the half they do not need.
    return AskDc(env, "clipsDCGetWidth", "dc-get-width", [](qzDC* dc) {
        float width = 0, height = 0;
        dc->GetSize(&width, &height);
        return width;
    });
}

double clipsDCGetHeight(void* env)
{
    return AskDc(env, "clipsDCGetHeight", "dc-get-height", [](qzDC* dc) {
        float width = 0, height = 0;
        dc->GetSize(&width, &height);
        return height;
    });
}

double clipsDCGetMinX(void* env) { return AskDc(env, "clipsDCGetMinX", "dc-get-min-x", [](qzDC* dc) { return dc->GetMinX(); }); }
double clipsDCGetMinY(void* env) { return AskDc(env, "clipsDCGetMinY", "dc-get-min-y", [](qzDC* dc) { return dc->GetMinY(); }); }
double clipsDCGetMaxX(void* env) { return AskDc(env, "clipsDCGetMaxX", "dc-get-max-x", [](qzDC* dc) { return dc->GetMaxX(); }); }
double clipsDCGetMaxY(void* env) { return AskDc(env, "clipsDCGetMaxY", "dc-get-max-y", [](qzDC* dc) { return dc->GetMaxY(); }); }

// Both extents name the one function in their line.
double TextExtent(void* env, const char* check, Bool wantHeight)
{
    // The text test stands after the count check and before the lookup, so a second argument that
    // is not text ends the call without the device context being looked for.
    if (EnvArgCountCheck(env, check, EXACTLY, 2) == -1 || !ScriptArgumentIsText(env, 2))
        return 0.0;
    qzDC* dc = FindScriptObjectAs<qzDC>(ScriptIdArgument(env, 1), "dc-get-text-extent", "dc");
    if (!dc)
        return 0.0;
    // Both start at 0, so a measure that GetTextExtent left unset would read as 0 rather than as
    // garbage.
    float width = 0, height = 0;
    dc->GetTextExtent(EnvRtnLexeme(env, 2), &width, &height);
    return wantHeight ? height : width;
}

double clipsDCGetTextExtentWidth(void* env) { return TextExtent(env, "clipsDCGetTextExtentWidth", FALSE); }
double clipsDCGetTextExtentHeight(void* env) { return TextExtent(env, "clipsDCGetTextExtentHeight", TRUE); }

// 0 covers two cases: the id named no device context, or the device context was found but reports
// that it is not usable.
long clipsDCOk(void* env)
{
    qzDC* dc = DcArgument(env, "clipsDCOk", EXACTLY, 1, "dc-ok");
    return dc && dc->Ok() ? 1 : 0;
}

// ---- Drawing state ----

long clipsDCBeginDrawing(void* env)
{
    return OnDc(env, "clipsDCBeginDrawing", 1, "dc-begin-drawing", [](qzDC* dc) { dc->BeginDrawing(); });
}

long clipsDCEndDrawing(void* env)
{
    return OnDc(env, "clipsDCEndDrawing", 1, "dc-end-drawing", [](qzDC* dc) { dc->EndDrawing(); });
}

// A tool by id: 0 passes none; another id must name a tool of the class, else its line and 0
// with the device context unchanged.
template <class Tool, class Set>
long SetTool(void* env, const char* check, const char* function, const qzClassRecord* classRecord, const char* kind,
             Set set)
{
    // The device context is resolved before the tool, so when both ids are wrong only the first is
    // looked up.
    qzDC* dc = DcArgument(env, check, EXACTLY, 2, function);
    if (!dc)
        return 0;
    long id = ScriptIdArgument(env, 2);
    Tool* tool = nullptr;
    if (id) {
        // The cast holds only because classRecord is the record of Tool, and nothing in the
        // template ties the two together. SetTool<qzPen> called with the record of qzBrush would
        // compile and pass a brush as a pen.
        tool = (Tool*)FindScriptObjectOrReport(id, classRecord, function, kind);
        if (!tool)
            return 0;
    }
    set(dc, tool);
    return 1;
}

long clipsDCSetPen(void* env)
{
    return SetTool<qzPen>(env, "clipsDCSetPen", "dc-set-pen", QZ_CLASSINFO(qzPen), "pen",
                          [](qzDC* dc, qzPen* pen) { dc->SetPen(pen); });
}

long clipsDCSetBrush(void* env)
{
    return SetTool<qzBrush>(env, "clipsDCSetBrush", "dc-set-brush", QZ_CLASSINFO(qzBrush), "brush",
                            [](qzDC* dc, qzBrush* brush) { dc->SetBrush(brush); });
}

// Takes the same class of tool as dc-set-brush and differs only in the setter, so one brush id can
// serve both functions.
long clipsDCSetBackground(void* env)
{
    return SetTool<qzBrush>(env, "clipsDCSetBackground", "dc-set-background", QZ_CLASSINFO(qzBrush), "brush",
                            [](qzDC* dc, qzBrush* brush) { dc->SetBackground(brush); });
}

long clipsDCSetFont(void* env)
{
    return SetTool<qzFont>(env, "clipsDCSetFont", "dc-set-font", QZ_CLASSINFO(qzFont), "font",
                           [](qzDC* dc, qzFont* font) { dc->SetFont(font); });
}

long clipsDCSetColourMap(void* env)
{
    return SetTool<qzColourMap>(env, "clipsDCSetColourMap", "dc-set-colourmap", QZ_CLASSINFO(qzColourMap),
                                "colourmap", [](qzDC* dc, qzColourMap* map) { dc->SetColourMap(map); });
}

// A text colour by name from the colour database.
template <class Set> long SetTextColour(void* env, const char* check, const char* function, Set set)
{
    // Checks the count and the text first, so that the lexeme read further down is valid, and
    // looks for the colour only once the device context is known.
    if (EnvArgCountCheck(env, check, EXACTLY, 2) == -1 || !ScriptArgumentIsText(env, 2))
        return 0;
    qzDC* dc = FindScriptObjectAs<qzDC>(ScriptIdArgument(env, 1), function, "dc");
    if (!dc)
        return 0;
    const char* name = EnvRtnLexeme(env, 2);
    // A missing colour database is treated like an unknown name: the script gets the line below
    // and the text colour stays as it was. The colour found is not deleted here, as it came from
    // the database.
    qzColour* colour = GlobalColourDatabase ? GlobalColourDatabase->FindColour(name) : nullptr;
    if (!colour) {
        scriptErrorStream << "Error in " << function << ": could not find colour " << name << ".\n";
        return 0;
    }
    set(dc, colour);
    return 1;
}

long clipsDCSetTextForeground(void* env)
{
    return SetTextColour(env, "clipsDCSetTextForeground", "dc-set-text-foreground",
                         [](qzDC* dc, qzColour* colour) { dc->SetTextForeground(colour); });
}

long clipsDCSetTextBackground(void* env)
{
    return SetTextColour(env, "clipsDCSetTextBackground", "dc-set-text-background",
                         [](qzDC* dc, qzColour* colour) { dc->SetTextBackground(colour); });
}

// The device context and the name of the second argument; null (no line of its own) when the
// name is no text.
qzDC* DcAndName(void* env, const char* check, const char* function, const char** name)
{
    if (EnvArgCountCheck(env, check, EXACTLY, 2) == -1 || !ScriptArgumentIsText(env, 2))
        return nullptr;
    qzDC* dc = FindScriptObjectAs<qzDC>(ScriptIdArgument(env, 1), function, "dc");
    *name = EnvRtnLexeme(env, 2);
    // The name is stored even when the lookup failed, so callers must test the returned device
    // context and not the name. The text is not copied here; the callers use it before they
    // return.
    return dc;
}

// The names scripts may pass, paired with the numbers handed to SetBackgroundMode.
const ScriptNamedValue backgroundModes[] = {{"qzSOLID", 100}, {"qzTRANSPARENT", 106}};
const ScriptNamedValue logicalFunctions[] = {
    {"qzCOPY", qzCOPY}, {"qzXOR", qzXOR}, {"qzINVERT", qzINVERT}, {"qzOR_REVERSE", qzOR_REVERSE},
    {"qzAND_REVERSE", qzAND_REVERSE}};

// The row count is deduced from the array, so a row added to a table is searched without any other
// change. Names must match exactly, including case: "qzTRANSPARENT" stores 106, while
// "transparent" returns FALSE and leaves value untouched.
template <int count> Bool Lookup(const ScriptNamedValue (&table)[count], const char* name, int* value)
{
    for (const ScriptNamedValue& row : table)
        if (strcmp(row.name, name) == 0) {
            *value = (int)row.value;
            return TRUE;
        }
    return FALSE;
}

long clipsDCSetBackgroundMode(void* env)
{
    const char* name = nullptr;
    qzDC* dc = DcAndName(env, "clipsDCSetBackgroundMode", "dc-set-background-mode", &name);
    if (!dc)
        return 0;
    int mode = 0;
    // An unknown name returns before the setter is reached, so the device context keeps its
    // present mode.
    if (!Lookup(backgroundModes, name, &mode)) {
        scriptErrorStream << "Error in dc-set-background-mode: argument should be qzSOLID or qzTRANSPARENT.\n";
        return 0;
    }
    dc->SetBackgroundMode(mode);
    return 1;
}

long clipsDCSetLogicalFunction(void* env)
{
    const char* name = nullptr;
    qzDC* dc = DcAndName(env, "clipsDCSetLogicalFunction", "dc-set-logical-function", &name);
    if (!dc)
        return 0;
    int function = 0;
    if (!Lookup(logicalFunctions, name, &function)) {
        // The message spells out the names in logicalFunctions, so a row added there has to be
        // added to this text too.
        scriptErrorStream << "Error in dc-set-logical-function: unrecognized function " << name << "\n"
                          << "Function must be one of qzCOPY, qzXOR, qzINVERT, qzOR_REVERSE, qzAND_REVERSE.\n";
        return 0;
    }
    dc->SetLogicalFunction(function);
    return 1;
}

// Two numbers follow the device context, hence the count of 3. The lambda captures env because it
// reads them itself, after the checks have passed.
long clipsDCSetUserScale(void* env)
{
    return OnDc(env, "clipsDCSetUserScale", 3, "dc-set-user-scale",
                [env](qzDC* dc) { dc->SetUserScale(Number(env, 2), Number(env, 3)); });
}

long clipsDCSetDeviceOrigin(void* env)
{
    return OnDc(env, "clipsDCSetDeviceOrigin", 3, "dc-set-device-origin",
                [env](qzDC* dc) { dc->SetDeviceOrigin(Number(env, 2), Number(env, 3)); });
}

long clipsDCSetLogicalOrigin(void* env)
{
    return OnDc(env, "clipsDCSetLogicalOrigin", 3, "dc-set-logical-origin",
                [env](qzDC* dc) { dc->SetLogicalOrigin(Number(env, 2), Number(env, 3)); });
}

long clipsDCSetClippingRegion(void* env)
{
    // The four numbers are handed on in the order the script gave them; a wrong count or id leaves
    // the present clipping region in place.
    return OnFourNumbers(env, "clipsDCSetClippingRegion", "dc-set-clipping-region", &qzDC::SetClippingRegion);
}

long clipsDCDestroyClippingRegion(void* env)
{
    return OnDc(env, "clipsDCDestroyClippingRegion", 1, "dc-destroy-clipping-region",
                [](qzDC* dc) { dc->DestroyClippingRegion(); });
}

// ---- Drawing ----

long clipsDCClear(void* env) { return OnDc(env, "clipsDCClear", 1, "dc-clear", [](qzDC* dc) { dc->Clear(); }); }

// Positions 2 to 5 are the two ends of the line, where the rectangle and ellipse functions pass a
// box through the same helper.
long clipsDCDrawLine(void* env)
{
    return OnFourNumbers(env, "clipsDCDrawLine", "dc-draw-line", &qzDC::DrawLine);
}

long clipsDCDrawPoint(void* env)
{
    return OnDc(env, "clipsDCDrawPoint", 3, "dc-draw-point",
                [env](qzDC* dc) { dc->DrawPoint(Number(env, 2), Number(env, 3)); });
}

long clipsDCDrawRectangle(void* env)
{
    return OnFourNumbers(env, "clipsDCDrawRectangle", "dc-draw-rectangle", &qzDC::DrawRectangle);
}

long clipsDCDrawRoundedRectangle(void* env)
{
    // Only the first five arguments are required. The sixth goes through OptionalNumber, and 20 is
    // passed in its place when it is left out.
    qzDC* dc = DcArgument(env, "clipsDCDrawRoundedRectangle", AT_LEAST, 5, "dc-draw-rounded-rectangle");
    if (!dc)
        return 0;
    dc->DrawRoundedRectangle(Number(env, 2), Number(env, 3), Number(env, 4), Number(env, 5), OptionalNumber(env, 6, 20));
    return 1;
}

long clipsDCDrawEllipse(void* env)
{
    return OnFourNumbers(env, "clipsDCDrawEllipse", "dc-draw-ellipse", &qzDC::DrawEllipse);
}

long clipsDCDrawText(void* env)
{
    // The text stands between the id and the coordinates, so the numbers are at positions 3 and 4
    // here, not at 2 and 3 as in dc-draw-point.
    if (EnvArgCountCheck(env, "clipsDCDrawText", EXACTLY, 4) == -1 || !ScriptArgumentIsText(env, 2))
        return 0;
    qzDC* dc = FindScriptObjectAs<qzDC>(ScriptIdArgument(env, 1), "dc-draw-text", "dc");
    if (!dc)
        return 0;
    dc->DrawText(EnvRtnLexeme(env, 2), Number(env, 3), Number(env, 4), FALSE);
    return 1;
}

// The points of the second argument, a multifield of numbers taken in pairs (x, y); FALSE after
// the line for anything else. The list owns its points.
Bool PointListArgument(void* env, const char* function, qzList* points)
{
    // The argument is fetched with its type attached, so that a value of the wrong type can be
    // reported here instead of being converted.
    DATA_OBJECT list;
    EnvRtnUnknown(env, 2, &list);
    if (GetType(list) != MULTIFIELD) {
        scriptErrorStream << "Error in " << function << ": 2nd argument must be a multifield of floating-point numbers.\n";
        return FALSE;
    }
    void* fields = list.value;
    long begin = GetDOBegin(list), end = GetDOEnd(list);
    // Both bounds are inclusive, and a multifield value may be a slice that does not start at the
    // first field: begin 3 and end 6 give a count of 4. An empty multifield gives 0, so the loop
    // does not run and the result is TRUE with no points.
    long count = end - begin + 1;
    float pair[2] = {0, 0};
    // A missing y after the last x is the element just past the end.
    for (long i = 0; i < count + (count % 2); i++) {
        // For the three numbers 1 2 3 the loop runs four times. The point (1, 2) is appended at i
        // = 1, 3 is stored as x at i = 2, and at i = 3 the type is -1, so element 4 is reported
        // without reading beyond the fields.
        int type = i < count ? GetMFType(fields, begin + i) : -1;
        if (type != FLOAT && type != INTEGER) {
            // Elements are numbered from 1 within the argument, whatever field the slice begins
            // at. Points appended before the faulty element stay in the list, and its owner frees
            // them.
            scriptErrorStream << "Error in " << function << ": multifield element " << (long)(i + 1) << " must be a number.\n";
            return FALSE;
        }
        void* value = GetMFValue(fields, begin + i);
        // Even indexes fill x and odd ones y. The value must be unpacked by its own type, since
        // integers and floats are stored differently; a script may mix the two in one list.
        pair[i % 2] = type == FLOAT ? (float)ValueToDouble(value) : (float)ValueToLong(value);
        if (i % 2)
            points->Append(new qzPoint(pair[0], pair[1]));
    }
    return TRUE;
}

// The point-list functions: the device context, the optional offsets, the points, then the
// operation.
template <class Draw>
long DrawPointList(void* env, const char* check, int how, const char* function, Draw draw)
{
    // The count is 2 for every caller, and how decides about offsets: EXACTLY rules them out, so
    // they stay 0, while AT_LEAST admits them at positions 3 and 4.
    qzDC* dc = DcArgument(env, check, how, 2, function);
    if (!dc)
        return 0;
    float xOffset = OptionalNumber(env, 3, 0), yOffset = OptionalNumber(env, 4, 0);
    qzList points;
    // Set before the first point is appended, so that the points are freed on each way out of this
    // function, including a list that fails halfway. They live only for this call, so draw must
    // not keep pointers to them.
    points.DeleteContents(TRUE);
    if (!PointListArgument(env, function, &points))
        return 0;
    return draw(dc, &points, xOffset, yOffset) ? 1 : 0;
}

long clipsDCDrawSpline(void* env)
{
    // The spline reads its first two points without counting them: fewer draw nothing.
    return DrawPointList(env, "clipsDCDrawSpline", EXACTLY, "dc-draw-spline", [](qzDC* dc, qzList* points, float, float) {
        // An empty list or a single point answers 0 without an error line, unlike a list that
        // fails to parse.
        if (points->Number() < 2)
            return FALSE;
        dc->DrawSpline(points);
        return TRUE;
    });
}

long clipsDCDrawPolygon(void* env)
{
    return DrawPointList(env, "clipsDCDrawPolygon", AT_LEAST, "dc-draw-polygon",
                         [](qzDC* dc, qzList* points, float x, float y) {
                             // The fill rule is fixed, so scripts have no argument for it. Under
                             // the odd-even rule, areas that a self-crossing outline encloses an
                             // even number of times stay unfilled.
                             dc->DrawPolygon(points, x, y, qzODDEVEN_RULE);
                             return TRUE;
                         });
}

// An open figure: the polyline, not the filled polygon.
long clipsDCDrawLines(void* env)
{
    return DrawPointList(env, "clipsDCDrawLines", AT_LEAST, "dc-draw-lines", [](qzDC* dc, qzList* points, float x, float y) {
        dc->DrawLines(points, x, y);
        return TRUE;
    });
}

// Positions 1 to 5 are the destination and its four numbers, 6 is the source and 7 and 8 are its
// two numbers; 9 optionally names the operation. The id at position 6 therefore sits among the
// coordinates.
long clipsDCBlit(void* env)
{
    if (EnvArgCountCheck(env, "clipsDCBlit", AT_LEAST, 8) == -1)
        return 0;
    long destinationId = ScriptIdArgument(env, 1), sourceId = ScriptIdArgument(env, 6);
    // Both ids are looked up before either result is tested, so that a single line can name the
    // two of them.
    qzDC* destination = (qzDC*)FindScriptObjectOfClass(destinationId, QZ_CLASSINFO(qzDC));
    qzDC* source = (qzDC*)FindScriptObjectOfClass(sourceId, QZ_CLASSINFO(qzDC));
    if (!destination || !source) {
        scriptErrorStream << "Error in dc-blit: could not find one or both device contexts, " << destinationId << " or "
                          << sourceId << ".\n";
        return 0;
    }
    // The operation's name goes through ParseStyleFlags and not through the logicalFunctions
    // table, so changes to that table do not affect blits.
    const char* function = OptionalTextArgument(env, 9, "qzCOPY");
    destination->Blit(Number(env, 2), Number(env, 3), Number(env, 4), Number(env, 5), source, Number(env, 7),
                      Number(env, 8), (int)ParseStyleFlags(function));
    return 1;
}

// ---- Documents and pages ----

long clipsDCStartDoc(void* env)
{
    qzDC* dc = DcArgument(env, "clipsDCStartDoc", AT_LEAST, 1, "dc-start-doc");
    if (!dc)
        return 0;
    // Passes on the device context's own answer, so 0 can also mean that the document did not
    // start. dc-end-doc and the two page functions answer 1 whenever the device context was found.
    return dc->StartDoc(OptionalTextArgument(env, 2, nullptr)) ? 1 : 0;
}

long clipsDCEndDoc(void* env) { return OnDc(env, "clipsDCEndDoc", 1, "dc-end-doc", [](qzDC* dc) { dc->EndDoc(); }); }

long clipsDCStartPage(void* env)
{
    return OnDc(env, "clipsDCStartPage", 1, "dc-start-page", [](qzDC* dc) { dc->StartPage(); });
}

long clipsDCEndPage(void* env) { return OnDc(env, "clipsDCEndPage", 1, "dc-end-page", [](qzDC* dc) { dc->EndPage(); }); }

}  // namespace

void RegisterDcScriptFunctions()
{
    // The letter is the C return type the engine expects: 'd' for the measurements, which return
    // double, and 'l' for the wrappers that return long. A mismatch would make the engine misread
    // the result.
    static const ScriptFunctionEntry functions[] = {
        SCRIPT_FUNCTION("dc-get-width", 'd', clipsDCGetWidth),
        SCRIPT_FUNCTION("dc-get-height", 'd', clipsDCGetHeight),
        SCRIPT_FUNCTION("dc-get-min-x", 'd', clipsDCGetMinX),
        SCRIPT_FUNCTION("dc-get-min-y", 'd', clipsDCGetMinY),
        SCRIPT_FUNCTION("dc-get-max-x", 'd', clipsDCGetMaxX),
        SCRIPT_FUNCTION("dc-get-max-y", 'd', clipsDCGetMaxY),
        SCRIPT_FUNCTION("dc-get-text-extent-width", 'd', clipsDCGetTextExtentWidth),
        SCRIPT_FUNCTION("dc-get-text-extent-height", 'd', clipsDCGetTextExtentHeight),
        SCRIPT_FUNCTION("dc-ok", 'l', clipsDCOk),
        SCRIPT_FUNCTION("dc-begin-drawing", 'l', clipsDCBeginDrawing),
        SCRIPT_FUNCTION("dc-end-drawing", 'l', clipsDCEndDrawing),
        SCRIPT_FUNCTION("dc-set-pen", 'l', clipsDCSetPen),
        SCRIPT_FUNCTION("dc-set-brush", 'l', clipsDCSetBrush),
        SCRIPT_FUNCTION("dc-set-background", 'l', clipsDCSetBackground),
        SCRIPT_FUNCTION("dc-set-font", 'l', clipsDCSetFont),
        SCRIPT_FUNCTION("dc-set-colourmap", 'l', clipsDCSetColourMap),
        SCRIPT_FUNCTION("dc-set-text-foreground", 'l', clipsDCSetTextForeground),
        SCRIPT_FUNCTION("dc-set-text-background", 'l', clipsDCSetTextBackground),
        SCRIPT_FUNCTION("dc-set-background-mode", 'l', clipsDCSetBackgroundMode),
        SCRIPT_FUNCTION("dc-set-logical-function", 'l', clipsDCSetLogicalFunction),
        SCRIPT_FUNCTION("dc-set-user-scale", 'l', clipsDCSetUserScale),
        SCRIPT_FUNCTION("dc-set-device-origin", 'l', clipsDCSetDeviceOrigin),
        SCRIPT_FUNCTION("dc-set-logical-origin", 'l', clipsDCSetLogicalOrigin),
        SCRIPT_FUNCTION("dc-set-clipping-region", 'l', clipsDCSetClippingRegion),
        SCRIPT_FUNCTION("dc-destroy-clipping-region", 'l', clipsDCDestroyClippingRegion),
        SCRIPT_FUNCTION("dc-clear", 'l', clipsDCClear),
        SCRIPT_FUNCTION("dc-draw-line", 'l', clipsDCDrawLine),
        SCRIPT_FUNCTION("dc-draw-point", 'l', clipsDCDrawPoint),
        SCRIPT_FUNCTION("dc-draw-rectangle", 'l', clipsDCDrawRectangle),
        SCRIPT_FUNCTION("dc-draw-rounded-rectangle", 'l', clipsDCDrawRoundedRectangle),
        SCRIPT_FUNCTION("dc-draw-ellipse", 'l', clipsDCDrawEllipse),
        SCRIPT_FUNCTION("dc-draw-text", 'l', clipsDCDrawText),
        SCRIPT_FUNCTION("dc-draw-spline", 'l', clipsDCDrawSpline),
        SCRIPT_FUNCTION("dc-draw-polygon", 'l', clipsDCDrawPolygon),
        SCRIPT_FUNCTION("dc-draw-lines", 'l', clipsDCDrawLines),
        SCRIPT_FUNCTION("dc-blit", 'l', clipsDCBlit),
        SCRIPT_FUNCTION("dc-start-doc", 'l', clipsDCStartDoc),
        SCRIPT_FUNCTION("dc-end-doc", 'l', clipsDCEndDoc),
        SCRIPT_FUNCTION("dc-start-page", 'l', clipsDCStartPage),
        SCRIPT_FUNCTION("dc-end-page", 'l', clipsDCEndPage),
    };
    DefineScriptFunctions(functions);
    RegisterDcKindScriptFunctions();
}

/*
 * Gives rule scripts access to printing and previewing diagram cards, to printing text and headers
 * at a place on the page, and to the page layout's title, header and footer texts and keyed
 * numbers. The Morva functions check for missing cards, texts and keys, then pass the work to the
 * printing code or to the shared thePageLayout. What a script sets there stays for later calls,
 * since the layout is one global object. The clips wrappers below them check argument counts, fill
 * in defaults and convert values between script and C types.
 */
#include "app/scriptapi/PrintingScriptFunctions.h"

#include "app/cards/Card.h"
#include "app/diagrams/CardPrinting.h"
#include "app/diagrams/DiagramCard.h"
#include "app/diagrams/PageLayout.h"
#include "app/scriptapi/DiagramCardScriptFunctions.h"
#include "app/scriptapi/ScriptFunctionSupport.h"
#include "scripthost/ScriptEngine.h"
#include "scripthost/ScriptErrorStream.h"
#include "scripthost/ClipsEngine.h"

#include <cstring>

// The answer is 1 whatever becomes of the printing, because PrintCards is called without looking
// at a result.
long MorvaPrintAll(int prompt, int fromPage, int toPage)
{
    PrintCards(prompt, fromPage, toPage);
    return 1;
}

// Here the printing code's own answer goes back to the script; 0 also stands for a card that was
// not found.
long MorvaPrintDiagramCard(int32_t cardId, int prompt)
{
    vkDiagramCard* card = FindDiagramCardOrSay("MorvaPrintDiagramCard", cardId);
    return card ? PrintDiagramCard(card, prompt) : 0;
}

long MorvaPreviewAll(int fromPage, int toPage)
{
    PreviewCards(fromPage, toPage);
    return 1;
}

// 1 says that the card was found and the preview was asked for, not how the preview ended.
long MorvaPreviewDiagramCard(int32_t cardId)
{
    vkDiagramCard* card = FindDiagramCardOrSay("MorvaPreviewDiagramCard", cardId);
    if (!card)
        return 0;
    PreviewDiagramCard(card);
    return 1;
}

long MorvaPrintDiagramPage(int32_t cardId, int page)
{
    vkDiagramCard* card = FindDiagramCardOrSay("MorvaPrintDiagramPage", cardId);
    return card ? PrintDiagramPage(card, page) : 0;
}

// Script numbers are doubles and the printing code takes floats, so positions and sizes keep about
// seven significant digits.
long MorvaPrintDiagramInBox(int32_t cardId, double x, double y, double width, double height)
{
    vkDiagramCard* card = FindDiagramCardOrSay("MorvaPrintDiagramInBox", cardId);
    return card ? PrintDiagramInBox(card, (float)x, (float)y, (float)width, (float)height) : 0;
}

// Both strings are needed: without a text or an alignment nothing is printed and the answer is 0.
// An empty text is not null and is passed on.
long MorvaPrintTextInBox(const char* text, double x, double y, double width, double height, const char* alignment)
{
    if (!text || !alignment)
        return 0;
    return PrintTextInBox(text, (float)x, (float)y, (float)width, (float)height, alignment);
}

long MorvaPrintHeaderFooter(int page) { return PrintHeaderFooter(page); }

long MorvaPrintSetTitle(const char* title)
{
    if (!title)
        return 0;
    thePageLayout.SetTitle(title);
    return 1;
}

// The layout holds six texts: a number outside 1 to 6 names none of them.
long MorvaPrintSetHeaderFooter(const char* text, long number)
{
    // The range is tested on the long, before the cast to int. Where long has 64 bits, 4294967297
    // would shrink to 1 if it were cast first and would then pass as a valid number.
    if (!text || number < 1 || number > vkHEADER_FOOTER_COUNT)
        return 0;
    // Scripts count the texts from 1 and the layout from 0, so number 1 goes to slot 0 and number
    // 6 to slot 5.
    thePageLayout.SetHeaderFooter(text, (int)number - 1);
    return 1;
}

// Uses the same numbering as the setter. The result is never null: a number out of range and a
// slot without a text both come back as "", so a script cannot tell them apart.
const char* MorvaPrintGetHeaderFooter(long number)
{
    if (number < 1 || number > vkHEADER_FOOTER_COUNT)
        return "";
    const char* text = thePageLayout.GetHeaderFooter((int)number - 1);
    return text ? text : "";
}

// An unknown key gives 0.0, the same number as a stored zero; the error line is what sets them
// apart. A null key gives 0.0 without a line.
double MorvaPrintGetInfo(const char* key)
{
    if (!key)
        return 0.0;
    float value = 0;
    if (!GetPrintInfo(key, &value)) {
        scriptErrorStream << "Error in MorvaPrintGetInfo: could not get information for key '" << key << "'.\n";
        return 0.0;
    }
    // The value is a float widened to double, so a setting of 0.1 reads back as roughly
    // 0.1000000015. Scripts should compare with a tolerance.
    return value;
}

// The value is narrowed to float before it is handed on. A key that SetPrintInfo refuses gives an
// error line and 0, and a null key gives 0 without a line.
long MorvaPrintSetInfo(const char* key, double value)
{
    if (!key)
        return 0;
    if (!SetPrintInfo(key, (float)value)) {
        scriptErrorStream << "Error in MorvaPrintSetInfo: could not set information for key '" << key << "'.\n";
        return 0;
    }
    return 1;
}

// ---- Wrappers ----

namespace {

// Narrows the engine's long for functions that take an int page number.
int Int(void* env, int position) { return (int)EnvRtnLong(env, position); }

// Every argument may be left out: the prompt flag then is 1 and both page numbers are -1. A call
// with just 0 and 2 passes prompt 0, first page 2 and last page -1.
long clipsMorvaPrintAll(void* env)
{
    if (!ArgumentsAtLeast(env, "clipsMorvaPrintAll", 0))
        return 0;
    return MorvaPrintAll((int)OptionalInteger(env, 1, 1), (int)OptionalInteger(env, 2, -1),
                         (int)OptionalInteger(env, 3, -1));
}

long clipsMorvaPrintDiagramCard(void* env)
{
    return CardAndOption<MorvaPrintDiagramCard, 1>(env, "clipsMorvaPrintDiagramCard");
}

// There is no prompt flag here, so the first argument is already the starting page, unlike in the
// print-all wrapper.
long clipsMorvaPreviewAll(void* env)
{
    if (!ArgumentsAtLeast(env, "clipsMorvaPreviewAll", 0))
        return 0;
    return MorvaPreviewAll((int)OptionalInteger(env, 1, -1), (int)OptionalInteger(env, 2, -1));
}

long clipsMorvaPreviewDiagramCard(void* env)
{
    if (!ArgumentsExactly(env, "clipsMorvaPreviewDiagramCard", 1))
        return 0;
    return MorvaPreviewDiagramCard(IndexIdArgument(env, 1));
}

long clipsMorvaPrintDiagramPage(void* env)
{
    if (!ArgumentsExactly(env, "clipsMorvaPrintDiagramPage", 2))
        return 0;
    return MorvaPrintDiagramPage(IndexIdArgument(env, 1), Int(env, 2));
}

long clipsMorvaPrintDiagramInBox(void* env)
{
    if (!ArgumentsExactly(env, "clipsMorvaPrintDiagramInBox", 5))
        return 0;
    return MorvaPrintDiagramInBox(IndexIdArgument(env, 1), EnvRtnDouble(env, 2), EnvRtnDouble(env, 3),
                                  EnvRtnDouble(env, 4), EnvRtnDouble(env, 5));
}

long clipsMorvaPrintTextInBox(void* env)
{
    if (!ArgumentsExactly(env, "clipsMorvaPrintTextInBox", 6))
        return 0;
    // Reading into locals, one statement after another, takes the arguments in script order;
    // within a single call's argument list C++ leaves that order open.
    const char* text = EnvRtnLexeme(env, 1);
    double x = EnvRtnDouble(env, 2), y = EnvRtnDouble(env, 3);
    double width = EnvRtnDouble(env, 4), height = EnvRtnDouble(env, 5);
    const char* alignment = EnvRtnLexeme(env, 6);
    return MorvaPrintTextInBox(text, x, y, width, height, alignment);
}

long clipsMorvaPrintHeaderFooter(void* env)
{
    if (!ArgumentsExactly(env, "clipsMorvaPrintHeaderFooter", 1))
        return 0;
    return MorvaPrintHeaderFooter(Int(env, 1));
}

long clipsMorvaPrintSetTitle(void* env)
{
    if (!ArgumentsExactly(env, "clipsMorvaPrintSetTitle", 1))
        return 0;
    return MorvaPrintSetTitle(EnvRtnLexeme(env, 1));
}

long clipsMorvaPrintSetHeaderFooter(void* env)
{
    if (!ArgumentsExactly(env, "clipsMorvaPrintSetHeaderFooter", 2))
        return 0;
    const char* text = EnvRtnLexeme(env, 1);
    // The number stays a long here, so the range test in MorvaPrintSetHeaderFooter sees the
    // script's full value.
    return MorvaPrintSetHeaderFooter(text, EnvRtnLong(env, 2));
}

// A function registered with 's' must give the engine its own kind of string value, not a bare
// char pointer. That is why the failure path also goes through TextResult.
void* clipsMorvaPrintGetHeaderFooter(void* env)
{
    if (!ArgumentsExactly(env, "clipsMorvaPrintGetHeaderFooter", 1))
        return TextResult(env, "");
    return TextResult(env, MorvaPrintGetHeaderFooter(EnvRtnLong(env, 1)));
}

double clipsMorvaPrintGetInfo(void* env)
{
    if (!ArgumentsExactly(env, "clipsMorvaPrintGetInfo", 1))
        return 0.0;
    return MorvaPrintGetInfo(EnvRtnLexeme(env, 1));
}

long clipsMorvaPrintSetInfo(void* env)
{
    if (!ArgumentsExactly(env, "clipsMorvaPrintSetInfo", 2))
        return 0;
    const char* key = EnvRtnLexeme(env, 1);
    return MorvaPrintSetInfo(key, EnvRtnDouble(env, 2));
}

// The letter must match the wrapper's return type, as the engine calls through it: 'l' for long,
// 'd' for double, 's' for a string value returned as a pointer. A wrapper whose type changes needs
// its letter changed too.
const ScriptFunctionEntry printingFunctions[] = {
    SCRIPT_FUNCTION("morva-print-all", 'l', clipsMorvaPrintAll),
    SCRIPT_FUNCTION("morva-print-diagram-card", 'l', clipsMorvaPrintDiagramCard),
    SCRIPT_FUNCTION("morva-preview-all", 'l', clipsMorvaPreviewAll),
    SCRIPT_FUNCTION("morva-preview-diagram-card", 'l', clipsMorvaPreviewDiagramCard),
    SCRIPT_FUNCTION("morva-print-diagram-page", 'l', clipsMorvaPrintDiagramPage),
    SCRIPT_FUNCTION("morva-print-diagram-in-box", 'l', clipsMorvaPrintDiagramInBox),
    SCRIPT_FUNCTION("morva-print-text-in-box", 'l', clipsMorvaPrintTextInBox),
    SCRIPT_FUNCTION("morva-print-header-footer", 'l', clipsMorvaPrintHeaderFooter),
    SCRIPT_FUNCTION("morva-print-set-title", 'l', clipsMorvaPrintSetTitle),
    SCRIPT_FUNCTION("morva-print-set-header-footer", 'l', clipsMorvaPrintSetHeaderFooter),
    SCRIPT_FUNCTION("morva-print-get-header-footer", 's', clipsMorvaPrintGetHeaderFooter),
    SCRIPT_FUNCTION("morva-print-get-info", 'd', clipsMorvaPrintGetInfo),
    SCRIPT_FUNCTION("morva-print-set-info", 'l', clipsMorvaPrintSetInfo),
};

}  // namespace

// These functions have no older names, so the legacy pass defines nothing.
void RegisterPrintingScriptFunctions(Bool legacy)
{
    if (!legacy)
        DefineScriptFunctions(printingFunctions);
}

// Canvases made for scripts, and the "canvas-" script functions.
//
// A script canvas routes its scroll, paint, size, mouse and key events to script callbacks; a
// callback that wants the canvas's own handling too calls "canvas-on-scroll", "canvas-on-event"
// or "canvas-on-char" with the event it got. The canvas's device context is known to scripts
// ("canvas-get-dc") for as long as the canvas lives; scripts draw on it but cannot delete it.
#ifndef MORVA_BINDINGS_CANVASSCRIPTFUNCTIONS_H
#define MORVA_BINDINGS_CANVASSCRIPTFUNCTIONS_H

#include "bindings/ScriptRouting.h"
#include "windows/qzCanvas.h"

using ScriptCanvasRouting = ScriptKeyRouting<ScriptMouseRouting<ScriptPaintSizeRouting<qzCanvas>>>;

class ScriptCanvas : public ScriptCanvasRouting
{
public:
    ScriptCanvas(qzWindow* parent, int x, int y, int width, int height, long style, const char* name);
    ~ScriptCanvas() override;

    void OnScroll(qzCommandEvent* event) override;
};

// Registered first by RegisterWindowScriptFunctions.
void RegisterCanvasScriptFunctions();

#endif

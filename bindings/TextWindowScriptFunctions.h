// Text windows made for scripts, and the "text-window-" script functions.
//
// A script text window routes its size and key events to script callbacks; an "OnChar" callback
// that does not hand the key on with "text-window-on-char" swallows it. Scripts write to the
// window like an output stream ("text-window-write"), load, save, edit and query it.
#ifndef MORVA_BINDINGS_TEXTWINDOWSCRIPTFUNCTIONS_H
#define MORVA_BINDINGS_TEXTWINDOWSCRIPTFUNCTIONS_H

#include "bindings/ScriptRouting.h"
#include "controls/qzTextWindow.h"

class ScriptTextWindow : public ScriptKeyRouting<ScriptSizeRouting<qzTextWindow>>
{
public:
    ScriptTextWindow(qzWindow* parent, int x, int y, int width, int height, long style, const char* name);
    ~ScriptTextWindow() override;
};

// Registered by RegisterWindowScriptFunctions after the panel block.
void RegisterTextWindowScriptFunctions();

#endif

// Frames made for scripts, and the "frame-" script functions.
//
// A script frame routes its menu commands, menu highlighting, activation, resizing, key hook and
// close requests to the script callbacks attached to it; without a callback the library's own
// behaviour runs. A frame without an "OnClose" callback agrees to close. Closed by the user
// (its close box), a script frame is hidden and deleted at idle time, as "window-close" does,
// so no callback runs inside a frame already freed. A menu bar given to a frame belongs to the
// frame from then on; an icon stays the script's, and the frame forgets it when it goes.
#ifndef MORVA_BINDINGS_FRAMESCRIPTFUNCTIONS_H
#define MORVA_BINDINGS_FRAMESCRIPTFUNCTIONS_H

#include "windows/qzFrame.h"

class ScriptFrame : public qzFrame
{
public:
    ScriptFrame(qzFrame* parent, const char* title, int x, int y, int width, int height, long style,
                const char* name);
    ~ScriptFrame() override;

    void OnMenuCommand(int id) override;
    void OnMenuSelect(int id) override;
    void OnSize(int width, int height) override;
    Bool OnCharHook(qzKeyEvent* event) override;
    Bool OnClose() override;
    void OnActivate(Bool active) override;
    Bool Close(Bool force = FALSE) override;
};

// Registered by RegisterWindowScriptFunctions in the frames' place.
void RegisterFrameScriptFunctions();

#endif

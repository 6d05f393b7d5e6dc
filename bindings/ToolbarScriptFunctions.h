// Toolbars made for scripts, drawn or native, and the "toolbar-" script functions.
//
// Both kinds route their painting, tool clicks, right clicks and the pointer entering a tool to
// script callbacks; an "OnLeftClick" callback answers 1 to accept the click and 0 to refuse it.
// The creator enters the toolbar (as a qzToolBar or a qzButtonBar); the toolbar enters its device
// context itself.
#ifndef MORVA_BINDINGS_TOOLBARSCRIPTFUNCTIONS_H
#define MORVA_BINDINGS_TOOLBARSCRIPTFUNCTIONS_H

#include "controls/qzButtonBar.h"
#include "controls/qzToolBar.h"

// The routed methods the two kinds share, over either base.
template <class Base> class ScriptToolRouting : public Base
{
public:
    using Base::Base;
    using Base::OnLeftClick;
    using Base::OnRightClick;
    void OnPaint() override;
    Bool OnLeftClick(int index, Bool toggleDown) override;
    void OnRightClick(int index, float x, float y) override;
    void OnMouseEnter(int index) override;
};

class ScriptToolBar : public ScriptToolRouting<qzToolBar>
{
public:
    ScriptToolBar(qzWindow* parent, int x, int y, int width, int height, long style, int orientation,
                  int rowsOrColumns, const char* name);
    ~ScriptToolBar() override;
};

class ScriptButtonBar : public ScriptToolRouting<qzButtonBar>
{
public:
    ScriptButtonBar(qzWindow* parent, int x, int y, int width, int height, long style, int orientation,
                    int rowsOrColumns, const char* name);
    ~ScriptButtonBar() override;
};

// Registers the toolbar family, after the windows.
void RegisterToolbarScriptFunctions();

#endif

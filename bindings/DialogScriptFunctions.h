// Dialog boxes and panels made for scripts, item by item or whole from a loaded resource, and
// their script functions.
//
// Both route their commands, paints, sizes, mouse events and default actions to script callbacks
// (a dialog box its close requests too). Items made from a resource are routing items without a
// callback function of their own, so their commands rise to the panel's "OnCommand" callback; a
// panel without one passes them on to its parent.
#ifndef MORVA_BINDINGS_DIALOGSCRIPTFUNCTIONS_H
#define MORVA_BINDINGS_DIALOGSCRIPTFUNCTIONS_H

#include "bindings/ScriptRouting.h"
#include "windows/qzDialogBox.h"
#include "windows/qzPanel.h"

// The routed methods the two share, over either base (paints, sizes and mouse events as other script windows).
template <class Base> class ScriptPanelRouting : public ScriptMouseRouting<ScriptPaintSizeRouting<Base>>
{
public:
    using ScriptMouseRouting<ScriptPaintSizeRouting<Base>>::ScriptMouseRouting;
    void OnCommand(qzWindow* item, qzCommandEvent* event) override;
    void OnDefaultAction(qzWindow* item) override;
    // Makes the routing item of the entry's kind, with no callback function of its own.
    qzWindow* CreateItemFromResource(qzObject* itemDescription, qzObject* table = nullptr) override;
};

class ScriptDialogBox : public ScriptPanelRouting<qzDialogBox>
{
public:
    ScriptDialogBox(qzWindow* parent, const char* title, Bool modal, int x, int y, int width, int height, long style,
                    const char* name);
    // For resources: no window until the resource is loaded.
    ScriptDialogBox();
    ~ScriptDialogBox() override;

    Bool OnClose() override;
    Bool Close(Bool force = FALSE) override;
};

class ScriptPanel : public ScriptPanelRouting<qzPanel>
{
public:
    ScriptPanel(qzWindow* parent, int x, int y, int width, int height, long style, const char* name);
    ScriptPanel();
    ~ScriptPanel() override;
};

// Registered by RegisterWindowScriptFunctions in their places: the dialog box block after the
// canvases, the panel block after the frames.
void RegisterDialogBoxScriptFunctions();
void RegisterPanelScriptFunctions();

#endif

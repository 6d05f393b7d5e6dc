// Script functions on HTML viewers: creation in a frame, opening pages and files, going back,
// saving the page source, and the viewer's own events "OnOpenURL" (a callback answering 0
// refuses the open) and "OnSetStatusText". URLs and status texts reach callbacks escaped, so a
// page cannot add commands of its own to the call.
#ifndef MORVA_BINDINGS_HTMLSCRIPTFUNCTIONS_H
#define MORVA_BINDINGS_HTMLSCRIPTFUNCTIONS_H

#include "addons/html/qzHtml.h"
#include "bindings/ScriptRouting.h"

class ScriptHtml : public ScriptSizeRouting<qzHtml>
{
public:
    // Style and name are accepted and unused. Without a parent the viewer takes the size given.
    ScriptHtml(qzWindow* parent, int x, int y, int width, int height, long style, const char* name);
    ~ScriptHtml() override;

    void OnSetStatusText(const char* text) override;
    Bool OnOpenURL(const char* url) override;
};

// Registers the HTML viewer family.
void RegisterHtmlScriptFunctions();

#endif

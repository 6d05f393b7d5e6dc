/*
 * Finds windows with one recursive walk over a window tree, which gets the text to compare through
 * a function, so the label and name searches differ only in that function. The search starts at a
 * given window or goes through the top-level windows in turn, and stops at the first match.
 */
#include "windows/qzWindowLookup.h"

#include "foundation/qzGlobals.h"
#include "foundation/qzUtilities.h"
#include "windows/qzFrame.h"
#include "windows/qzMenu.h"

typedef char* (*qzWindowText)(qzWindow* window);

static char* qzLabelOf(qzWindow* window) { return window->GetLabel(); }
static char* qzNameOf(qzWindow* window) { return window->GetName(); }

static qzWindow* qzFindInTree(qzWindow* window, const char* text, qzWindowText textOf)
{
    if (!window)
        return nullptr;
    const char* own = textOf(window);
    // A window without a text cannot match, but its children are still searched.
    if (own && qzStringMatch(text, own, TRUE, FALSE))
        return window;
    qzList* children = window->GetChildren();
    for (qzNode* node = children ? children->First() : nullptr; node; node = node->Next()) {
        qzWindow* found = qzFindInTree((qzWindow*)node->Data(), text, textOf);
        if (found)
            return found;
    }
    return nullptr;
}

static qzWindow* qzFindWindow(const char* text, qzWindow* parent, qzWindowText textOf)
{
    if (!text)
        return nullptr;
    if (parent)
        return qzFindInTree(parent, text, textOf);
    for (qzNode* node = qzTopLevelWindows.First(); node; node = node->Next()) {
        qzWindow* found = qzFindInTree((qzWindow*)node->Data(), text, textOf);
        if (found)
            return found;
    }
    return nullptr;
}

qzWindow* qzFindWindowByLabel(const char* label, qzWindow* parent)
{
    return qzFindWindow(label, parent, qzLabelOf);
}

qzWindow* qzFindWindowByName(const char* name, qzWindow* parent)
{
    qzWindow* found = qzFindWindow(name, parent, qzNameOf);
    // Only a search of the whole program falls back to labels; with a parent given, a miss stays a
    // miss.
    if (!found && !parent)
        found = qzFindWindowByLabel(name, nullptr);
    return found;
}

int qzFindMenuItemId(qzFrame* frame, const char* menuTitle, const char* itemLabel)
{
    qzMenuBar* bar = frame ? frame->GetMenuBar() : nullptr;
    return bar ? bar->FindMenuItem(menuTitle, itemLabel) : -1;
}

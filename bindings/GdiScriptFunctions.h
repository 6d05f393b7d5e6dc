// Script functions on the drawing tools: pens, brushes, fonts, bitmaps, icons, cursors, colour
// maps, and colours packed into one integer (red in bits 0-7, green 8-15, blue 16-23).
//
// Pens, brushes, fonts and icons are routing objects: each raises "OnDelete" once when it goes.
// A tool still in use when a script deletes it (a pen, brush or font selected into a device
// context, a bitmap selected into a memory device context) leaves the script at once and is
// freed when its last user lets go.
#ifndef MORVA_BINDINGS_GDISCRIPTFUNCTIONS_H
#define MORVA_BINDINGS_GDISCRIPTFUNCTIONS_H

#include "graphics/qzBitmap.h"
#include "graphics/qzBrush.h"
#include "graphics/qzFont.h"
#include "graphics/qzPen.h"

class ScriptPen : public qzPen
{
public:
    ScriptPen(const qzColour& colour, int width, int style);
    ~ScriptPen() override;
    Bool Release() override;
};

class ScriptBrush : public qzBrush
{
public:
    ScriptBrush(const qzColour& colour, int style);
    ~ScriptBrush() override;
    Bool Release() override;
};

class ScriptFont : public qzFont
{
public:
    ScriptFont(int pointSize, int family, int style, int weight, Bool underlined);
    ~ScriptFont() override;
    Bool Release() override;
};

class ScriptIcon : public qzIcon
{
public:
    ScriptIcon(const char* name, long type);
    ~ScriptIcon() override;
};

long PackColour(long red, long green, long blue);
long PackedColourRed(long colour);
long PackedColourGreen(long colour);
long PackedColourBlue(long colour);
// The packed colour of a colour-database name; 0 for an unknown name (as for black).
long PackNamedColour(const char* name);

// Registers the GDI family, the first of the class-library families.
void RegisterGdiScriptFunctions();

#endif

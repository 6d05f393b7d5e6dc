#include "app/cards/CardTree.h"

#include "app/cards/MorvaGlobals.h"

vkCardTreeCanvas::vkCardTreeCanvas(qzWindow* parentWindow, int x, int y, int width, int height, long style)
    : ObjectCanvas(parentWindow, x, y, width, height, style)
{
}

vkCardTreeCanvas::~vkCardTreeCanvas()
{
    if (CardTreeCanvas == this)
        CardTreeCanvas = nullptr;
}

void vkCardTreeCanvas::OnLeftClick(float, float, int) {}

void vkCardTreeCanvas::OnRightClick(float, float, int) {}

void ClearCardTree() {}

void RedrawCardTree() {}

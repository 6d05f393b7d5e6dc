/*
 * Registers both entry classes and releases each entry's name; delete[] accepts a null one.
 */
#include "foundation/qzSystemEventStruc.h"

QZ_IMPLEMENT_DYNAMIC_CLASS(qzSystemEventClassStruc, qzObject)
QZ_IMPLEMENT_DYNAMIC_CLASS(qzSystemEventNameStruc, qzObject)

qzSystemEventClassStruc::~qzSystemEventClassStruc()
{
    delete[] name;
}

qzSystemEventNameStruc::~qzSystemEventNameStruc()
{
    delete[] name;
}

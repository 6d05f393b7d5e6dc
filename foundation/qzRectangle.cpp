/*
 * Implements what QZ_DECLARE_DYNAMIC_CLASS declares inside qzRectangle, with qzObject as the base.
 */
#include "foundation/qzRectangle.h"

QZ_IMPLEMENT_DYNAMIC_CLASS(qzRectangle, qzObject)

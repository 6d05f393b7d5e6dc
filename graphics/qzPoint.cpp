/*
 * Defines the out-of-line destructors and class entries of both point types.
 */
#include "graphics/qzPoint.h"

QZ_IMPLEMENT_DYNAMIC_CLASS(qzPoint, qzObject)
QZ_IMPLEMENT_DYNAMIC_CLASS(qzIntPoint, qzObject)

qzPoint::~qzPoint() {}
qzIntPoint::~qzIntPoint() {}

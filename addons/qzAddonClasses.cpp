// Every class record of the add-ons library. CMake compiles this table into each program that links the
// library, so that all of its classes are linked and can be made by name (QZ_CLASS_TABLE, qzObject.h).
#include "addons/grid/qzGenericGrid.h"
#include "addons/html/qzHtml.h"
#include "addons/odbc/qzDatabase.h"
#include "addons/odbc/qzRecordSet.h"

QZ_CLASS_TABLE(qzAddons) = {
    QZ_CLASSINFO(qzHtml),
    QZ_CLASSINFO(qzGenericGrid),
    QZ_CLASSINFO(qzDatabase), QZ_CLASSINFO(qzRecordSet), QZ_CLASSINFO(qzQueryCol), QZ_CLASSINFO(qzQueryField),
};

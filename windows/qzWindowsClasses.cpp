// Every class record of the windows library. CMake compiles this table into each program that links the
// library, so that all of its classes are linked and can be made by name (QZ_CLASS_TABLE, qzObject.h).
#include "windows/qzApp.h"
#include "windows/qzCanvas.h"
#include "windows/qzCommonDialogs.h"
#include "windows/qzDialogBox.h"
#include "windows/qzDialogData.h"
#include "windows/qzEvtHandler.h"
#include "windows/qzFrame.h"
#include "windows/qzLayout.h"
#include "windows/qzMenu.h"
#include "windows/qzPanel.h"
#include "windows/qzSizer.h"
#include "windows/qzWindow.h"

QZ_CLASS_TABLE(qzWindows) = {
    QZ_CLASSINFO(qzApp),
    QZ_CLASSINFO(qzCanvas),
    QZ_CLASSINFO(qzColourDialog), QZ_CLASSINFO(qzFontDialog),
    QZ_CLASSINFO(qzDialogBox),
    QZ_CLASSINFO(qzColourData), QZ_CLASSINFO(qzFontData),
    QZ_CLASSINFO(qzEvtHandler),
    QZ_CLASSINFO(qzFrame),
    QZ_CLASSINFO(qzIndividualLayoutConstraint), QZ_CLASSINFO(qzLayoutConstraints),
    QZ_CLASSINFO(qzMenuItem), QZ_CLASSINFO(qzMenu), QZ_CLASSINFO(qzMenuBar),
    QZ_CLASSINFO(qzPanel),
    QZ_CLASSINFO(qzSizer), QZ_CLASSINFO(qzRowColSizer),
    QZ_CLASSINFO(qzWindow),
};

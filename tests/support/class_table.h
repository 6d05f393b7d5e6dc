// The class library's table of classes as data: each class's registered name, its registered base,
// whether it can be made by name, and the library that defines it. Every program that links a
// library must be able to make each of that library's classes by name, with its base chain as here.
#ifndef MORVA_TESTS_SUPPORT_CLASS_TABLE_H
#define MORVA_TESTS_SUPPORT_CLASS_TABLE_H

#include "foundation/qzObject.h"

#include <doctest/doctest.h>

#include <string>

namespace morvatest {

// In link order: a library links every one before it.
enum ClassLibrary { Foundation, Graphics, Windows, Controls, Shapes };

// The expected facts about one class, held as plain pointers to literals. The base is given by
// name and has a row of its own, in the same library or an earlier one, so checking up to some
// library never needs a base from a later one.
struct ClassRow {
    const char* name;
    const char* base;  // null for the root
    // Must agree both with the record having a constructor function and with creation by name
    // giving an object.
    bool creatable;    // has a factory
    // Compared by its place in the enumeration, so the order of ClassLibrary matters to the check
    // below.
    ClassLibrary library;
};

// The check walks this table and not the registered classes, so a new class is covered only once
// it has a row here. Rows need not follow their bases: qzClient stands before qzIPCObject, which
// works because bases are looked up by name. Being inline, the table is one object shared by the
// sources that include it.
inline const ClassRow classTable[] = {
    // The foundation.
    {"qzClient", "qzIPCObject", true, Foundation},
    {"qzCommandEvent", "qzEvent", true, Foundation},
    {"qzConnection", "qzObject", false, Foundation},
    {"qzDate", "qzObject", true, Foundation},
    {"qzEvent", "qzObject", false, Foundation},
    {"qzFraction", "qzObject", true, Foundation},
    {"qzHashTable", "qzObject", true, Foundation},
    {"qzHelpConnection", "qzConnection", false, Foundation},
    {"qzHelpInstance", "qzClient", true, Foundation},
    {"qzIPCObject", "qzObject", false, Foundation},
    {"qzKeyEvent", "qzEvent", true, Foundation},
    {"qzList", "qzObject", true, Foundation},
    {"qzMouseEvent", "qzEvent", true, Foundation},
    {"qzNode", "qzObject", true, Foundation},
    {"qzObject", nullptr, false, Foundation},
    {"PrologDatabase", "qzList", true, Foundation},  // the clause database's own
    {"qzPathList", "qzList", true, Foundation},
    {"qzRectangle", "qzObject", true, Foundation},
    {"qzServer", "qzIPCObject", true, Foundation},
    {"qzStringList", "qzList", true, Foundation},
    {"qzSystemEventClassStruc", "qzObject", true, Foundation},
    {"qzSystemEventNameStruc", "qzObject", true, Foundation},
    {"qzTime", "qzObject", true, Foundation},
    {"qzTimer", "qzObject", true, Foundation},
    // Graphics.
    {"qzBitmap", "qzObject", true, Graphics},
    {"qzBrush", "qzObject", true, Graphics},
    {"qzBrushList", "qzList", true, Graphics},
    {"qzCanvasDC", "qzDC", true, Graphics},
    {"qzClipboard", "qzObject", true, Graphics},
    {"qzClipboardClient", "qzObject", false, Graphics},
    {"qzColour", "qzObject", true, Graphics},
    {"qzColourDatabase", "qzList", false, Graphics},
    {"qzColourMap", "qzObject", true, Graphics},
    {"qzCursor", "qzBitmap", true, Graphics},
    {"qzDC", "qzObject", false, Graphics},
    {"qzFont", "qzObject", true, Graphics},
    {"qzFontList", "qzList", true, Graphics},
    {"qzGDIList", "qzList", true, Graphics},
    {"qzIcon", "qzBitmap", true, Graphics},
    {"qzIntPoint", "qzObject", true, Graphics},
    {"qzMemoryDC", "qzCanvasDC", true, Graphics},
    {"qzMetaFile", "qzObject", true, Graphics},
    {"qzMetaFileDC", "qzDC", false, Graphics},
    {"qzPanelDC", "qzCanvasDC", true, Graphics},
    {"qzPen", "qzObject", true, Graphics},
    {"qzPenList", "qzList", true, Graphics},
    {"qzPoint", "qzObject", true, Graphics},
    {"qzPostScriptDC", "qzDC", true, Graphics},
    {"qzPrinterDC", "qzDC", false, Graphics},
    {"qzScreenDC", "qzCanvasDC", true, Graphics},
    // Windows, frames and dialogs.
    {"qzApp", "qzObject", true, Windows},
    {"qzCanvas", "qzWindow", true, Windows},
    {"qzColourData", "qzObject", true, Windows},
    {"qzColourDialog", "qzDialogBox", true, Windows},
    {"qzDialogBox", "qzPanel", true, Windows},
    {"qzEvtHandler", "qzObject", true, Windows},
    {"qzFontData", "qzObject", true, Windows},
    {"qzFontDialog", "qzDialogBox", true, Windows},
    {"qzFrame", "qzWindow", true, Windows},
    {"qzIndividualLayoutConstraint", "qzObject", true, Windows},
    {"qzLayoutConstraints", "qzObject", true, Windows},
    {"qzMenu", "qzWindow", true, Windows},
    {"qzMenuBar", "qzWindow", true, Windows},
    {"qzMenuItem", "qzObject", true, Windows},
    {"qzPanel", "qzCanvas", true, Windows},
    {"qzRowColSizer", "qzSizer", true, Windows},
    {"qzSizer", "qzObject", true, Windows},
    {"qzWindow", "qzEvtHandler", true, Windows},
    // Controls, printing, resources, document/view.
    {"qzButton", "qzItem", true, Controls},
    {"qzButtonBar", "qzToolBar", true, Controls},
    {"qzCheckBox", "qzItem", true, Controls},
    {"qzChoice", "qzItem", true, Controls},
    {"qzCommand", "qzObject", false, Controls},
    {"qzCommandProcessor", "qzObject", true, Controls},
    {"qzDocChildFrame", "qzFrame", false, Controls},
    {"qzDocManager", "qzEvtHandler", true, Controls},
    {"qzDocParentFrame", "qzFrame", false, Controls},
    {"qzDocPrintout", "qzPrintout", true, Controls},
    {"qzDocTemplate", "qzObject", false, Controls},
    {"qzDocument", "qzEvtHandler", false, Controls},
    {"qzFileHistory", "qzObject", true, Controls},
    {"qzForm", "qzObject", true, Controls},
    {"qzFormItem", "qzObject", true, Controls},
    {"qzFormItemConstraint", "qzObject", false, Controls},
    {"qzGauge", "qzItem", true, Controls},
    {"qzGenericColourDialog", "qzDialogBox", true, Controls},
    {"qzGenericFontDialog", "qzDialogBox", true, Controls},
    {"qzGenericPrintDialog", "qzDialogBox", false, Controls},
    {"qzGenericPrintSetupDialog", "qzDialogBox", false, Controls},
    {"qzGroupBox", "qzItem", true, Controls},
    {"qzItem", "qzWindow", false, Controls},
    {"qzItemResource", "qzObject", true, Controls},
    {"qzListBox", "qzItem", true, Controls},
    {"qzMessage", "qzItem", true, Controls},
    {"qzMultiText", "qzText", true, Controls},
    {"qzPreviewCanvas", "qzCanvas", false, Controls},
    {"qzPreviewControlBar", "qzPanel", false, Controls},
    {"qzPreviewFrame", "qzFrame", false, Controls},
    {"qzPrintData", "qzObject", true, Controls},
    {"qzPrintDialog", "qzDialogBox", true, Controls},
    {"qzPrinter", "qzObject", true, Controls},
    {"qzPrintInfo", "qzObject", true, Controls},
    {"qzPrintout", "qzObject", false, Controls},
    {"qzPrintPaperDatabase", "qzList", true, Controls},
    {"qzPrintPaperType", "qzObject", true, Controls},
    {"qzPrintPreview", "qzObject", false, Controls},
    {"qzPrintSetupData", "qzObject", true, Controls},
    {"qzRadioBox", "qzItem", true, Controls},
    {"qzRadioButton", "qzItem", true, Controls},
    {"qzRealRange", "qzObject", false, Controls},
    {"qzResourceTable", "qzHashTable", true, Controls},
    {"qzScrollBar", "qzItem", true, Controls},
    {"qzSlider", "qzItem", true, Controls},
    {"qzText", "qzItem", true, Controls},
    {"qzTextWindow", "qzWindow", true, Controls},
    {"qzToolBar", "qzPanel", true, Controls},
    {"qzToolBarTool", "qzObject", true, Controls},
    {"qzView", "qzEvtHandler", false, Controls},
    // The shapes library.
    {"BitmapObject", "RectangleObject", true, Shapes},
    {"CanvasObject", "qzObject", false, Shapes},
    {"CircleObject", "EllipseObject", true, Shapes},
    {"CompositeObject", "RectangleObject", true, Shapes},
    {"ControlPoint", "RectangleObject", true, Shapes},
    {"DividedObject", "RectangleObject", true, Shapes},
    {"DividedObjectControlPoint", "ControlPoint", false, Shapes},
    {"DivisionObject", "CompositeObject", true, Shapes},
    {"EllipseObject", "CanvasObject", true, Shapes},
    {"LabelObject", "RectangleObject", false, Shapes},
    {"LineObject", "CanvasObject", true, Shapes},
    {"ObjectCanvas", "qzCanvas", false, Shapes},
    {"ObjectRegion", "qzObject", true, Shapes},
    {"PolygonObject", "CanvasObject", true, Shapes},
    {"RectangleObject", "CanvasObject", true, Shapes},
    {"TextObject", "RectangleObject", true, Shapes},
};

// Checks every row of the libraries from `first` up to `last`: the record is there under the name, with the
// table's base (and no second one) resolved to that base's record, is a kind of its base and of
// the root, and makes an object of its own class exactly when it has a factory. The records must
// have been resolved. `afterDelete` runs after each made object is deleted.
inline void CheckClassTable(ClassLibrary last, void (*afterDelete)() = nullptr, ClassLibrary first = Foundation)
{
    qzClassRecord* root = qzClassRecord::FindClass("qzObject");
    // Each row is compared with the root, so without it there is no point in going on.
    REQUIRE(root != nullptr);
    for (const ClassRow& row : classTable) {
        // Both ends count. With last = Windows and the default first, the rows of Foundation,
        // Graphics and Windows are checked; with first and last both Graphics, only that
        // library's. A library the program does not link must lie outside the range, or its rows
        // fail as missing.
        if (row.library < first || row.library > last)
            continue;
        std::string name = row.name;
        // Puts the class name into the message of any check that fails in this round of the loop.
        CAPTURE(name);
        qzClassRecord* record = qzClassRecord::FindClass(row.name);
        CHECK(record != nullptr);
        // A missing record fails its own row only: the checks below would go through a null
        // pointer, so the loop moves on to the next class.
        if (!record)
            continue;
        // The classes here have a single base, so both the name and the resolved pointer of a
        // second one must be empty.
        CHECK(record->GetBaseClassName2() == nullptr);
        CHECK(record->GetBaseClassInfo2() == nullptr);
        // This holds for the row of qzObject as well, where the record is the root itself, so a
        // class must count as a kind of itself.
        CHECK(record->IsKindOf(root));
        if (row.base) {
            // A std::string must not be built from a null pointer. The empty string stands in for
            // a missing name and equals no base in the table, so the check fails in the ordinary
            // way.
            CHECK(std::string(record->GetBaseClassName1() ? record->GetBaseClassName1() : "") == row.base);
            qzClassRecord* base = qzClassRecord::FindClass(row.base);
            CHECK(base != nullptr);
            // Compares the pointers, not the names: the link in the record must lead to the very
            // record that the lookup finds. The link is filled in when the records are resolved,
            // which is why that has to happen before this function is called.
            CHECK(record->GetBaseClassInfo1() == base);
            CHECK(record->IsKindOf(base));
            // The relation must hold in one direction only. This catches an IsKindOf that says yes
            // to everything, which the checks above would let through.
            if (base)
                CHECK_FALSE(base->IsKindOf(record));
        } else {
            // Only qzObject comes here, the one row without a base.
            CHECK(record->GetBaseClassName1() == nullptr);
        }
        // Tried for classes without a factory too, since a null answer is what their rows call
        // for.
        qzObject* made = qzCreateObjectByName(row.name);
        CHECK((made != nullptr) == row.creatable);
        // Looks at the record itself, so a failure tells a missing factory from one that is there
        // but makes nothing.
        CHECK((record->GetConstructor() != nullptr) == row.creatable);
        if (made) {
            // The object must report exactly this record. A factory that makes some other class
            // fails here, and so does a class that reports its base's record as its own, which
            // IsKindOf on the base would not reveal.
            CHECK(made->GetClassInfo() == record);
            CHECK(made->IsKindOf(record));
            // The caller owns what was made by name, so each object is gone before the next class
            // is tried.
            delete made;
            // Runs once per made object, not once per row: classes that cannot be made by name do
            // not reach it. It may be null, in which case nothing happens between one object and
            // the next.
            if (afterDelete)
                afterDelete();
        }
    }
}

}  // namespace morvatest

#endif

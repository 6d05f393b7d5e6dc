// Every class record of the text widgets library. CMake compiles this table into each program that
// links the library, so that all of its classes are linked and can be made by name (QZ_CLASS_TABLE,
// qzObject.h).
#include "textwidgets/enhanced/qzEnhTextWindow.h"
#include "textwidgets/enhanced/qzFontMapping.h"
#include "textwidgets/hypertext/qzHyperText.h"
#include "textwidgets/hypertext/qzHyperTextMapping.h"
#include "textwidgets/hypertext/qzHyperTextWindow.h"
#include "textwidgets/media/qzKeymap.h"
#include "textwidgets/media/qzMediaBuffer.h"
#include "textwidgets/media/qzMediaCanvas.h"
#include "textwidgets/media/qzMediaSnip.h"
#include "textwidgets/media/qzMediaStream.h"
#include "textwidgets/media/qzMediaStyle.h"
#include "textwidgets/media/qzSnip.h"
#include "textwidgets/media/qzSnipClass.h"
#include "textwidgets/media/qzWordBreakMap.h"

// The table names the classes in three groups: the media editor with its streams, styles, snips
// and keymaps, then the hypertext window, then the enhanced text window. An entry refers to its
// class by name, so the header that declares the class has to be among the includes above. That
// reference is what makes the linker take the class's object file out of a static library; a class
// that nothing else mentions could otherwise be left out of the program, and making it by name
// would find no record. A new dynamic class therefore needs an entry here as well as its own
// macros.
QZ_CLASS_TABLE(qzTextWidgets) = {
    // The media editor.
    QZ_CLASSINFO(qzMediaByteSource),   QZ_CLASSINFO(qzMediaByteSink),   QZ_CLASSINFO(qzMediaFileSource),
    QZ_CLASSINFO(qzMediaFileSink),     QZ_CLASSINFO(qzMediaMemorySource), QZ_CLASSINFO(qzMediaMemorySink),
    QZ_CLASSINFO(qzMediaReader),       QZ_CLASSINFO(qzMediaWriter),     QZ_CLASSINFO(qzColourScale),
    QZ_CLASSINFO(qzColourOffset),      QZ_CLASSINFO(qzStyleAdjustment), QZ_CLASSINFO(qzStyle),
    QZ_CLASSINFO(qzStyleList),         QZ_CLASSINFO(qzKeymap),          QZ_CLASSINFO(qzKeymapBinding),
    QZ_CLASSINFO(qzKeyFunction),       QZ_CLASSINFO(qzMouseFunction),   QZ_CLASSINFO(qzBufferHost),
    QZ_CLASSINFO(qzSnipHost),          QZ_CLASSINFO(qzStandardSnipHost), QZ_CLASSINFO(qzMediaBuffer),
    QZ_CLASSINFO(qzSnip),              QZ_CLASSINFO(qzTextSnip),        QZ_CLASSINFO(qzTabSnip),
    QZ_CLASSINFO(qzImageSnip),         QZ_CLASSINFO(qzSnipClass),       QZ_CLASSINFO(qzTextSnipClass),
    QZ_CLASSINFO(qzTabSnipClass),      QZ_CLASSINFO(qzMediaSnipClass),  QZ_CLASSINFO(qzImageSnipClass),
    QZ_CLASSINFO(qzSnipClassList),     QZ_CLASSINFO(qzSnipData),        QZ_CLASSINFO(qzSnipDataClass),
    QZ_CLASSINFO(qzLocationSnipData),  QZ_CLASSINFO(qzLocationSnipDataClass), QZ_CLASSINFO(qzSnipDataClassList),
    QZ_CLASSINFO(qzWordBreakMap),      QZ_CLASSINFO(qzCanvasBufferHost), QZ_CLASSINFO(qzMediaCanvas),
    QZ_CLASSINFO(qzSnipBufferHost),    QZ_CLASSINFO(qzMediaSnip),
    // The hypertext window.
    QZ_CLASSINFO(qzTextChunk),         QZ_CLASSINFO(HypertextItem),     QZ_CLASSINFO(qzHTMappingStructure),
    QZ_CLASSINFO(qzHyperTextMapping),  QZ_CLASSINFO(qzHyperTextWindow),
    // The enhanced text window.
    QZ_CLASSINFO(qzFontMappingStructure), QZ_CLASSINFO(qzFontMapping), QZ_CLASSINFO(qzEnhTextBlock),
    QZ_CLASSINFO(qzEnhMediaBuffer),       QZ_CLASSINFO(qzEnhTextWindow),
};

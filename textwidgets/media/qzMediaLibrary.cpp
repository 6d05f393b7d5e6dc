#include "textwidgets/media/qzMediaLibrary.h"

#include "graphics/qzClipboard.h"
#include "textwidgets/media/qzMediaBuffer.h"
#include "textwidgets/media/qzMediaFile.h"
#include "textwidgets/media/qzMediaSnip.h"
#include "textwidgets/media/qzMediaStream.h"
#include "textwidgets/media/qzMediaStyle.h"
#include "textwidgets/media/qzMediaTextBuffer.h"
#include "textwidgets/media/qzSnipClass.h"

static bool qzMediaReady = false;

void qzInitializeMediaLibrary()
{
    if (qzMediaReady)
        return;
    qzMediaReady = true;
    qzInitClipboard();
    qzInitializeStyles();
    // The registries list their classes from the start: "qztext", "qztab", "qzmedia",
    // "qzimage" and the location data.
    qzGetSnipClassList();
    qzGetSnipDataClassList();
    // The edit menu's "Insert Text Box" and "Insert Graphic Box".
    qzInstallMediaBoxes();
}

void qzCleanUpMediaLibrary()
{
    if (!qzMediaReady)
        return;
    qzMediaReady = false;
    qzCleanUpMediaClipboard();
    qzCleanUpTextBufferPointers();
    qzCleanUpStyles();
    qzMediaFileSink::ReleaseKept();
    qzReleaseLoadBlocks();
}

bool qzMediaLibraryReady() { return qzMediaReady; }

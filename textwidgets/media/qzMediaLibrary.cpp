#include "textwidgets/media/qzMediaLibrary.h"

#include "textwidgets/media/qzMediaStyle.h"

static bool qzMediaReady = false;

void qzInitializeMediaLibrary()
{
    if (qzMediaReady)
        return;
    qzMediaReady = true;
    qzInitializeStyles();
}

void qzCleanUpMediaLibrary()
{
    if (!qzMediaReady)
        return;
    qzMediaReady = false;
    qzCleanUpStyles();
}

bool qzMediaLibraryReady() { return qzMediaReady; }

// Start-up and clean-up of the media editor, run by a program after the class library has
// started (the styles need its fonts, pens, brushes and colours) and before it cleans up.
#ifndef MORVA_TEXTWIDGETS_MEDIA_QZMEDIALIBRARY_H
#define MORVA_TEXTWIDGETS_MEDIA_QZMEDIALIBRARY_H

// Once per start of the class library; a second call does nothing.
void qzInitializeMediaLibrary();
// Lets go of what start-up made; the library can be started again afterwards.
void qzCleanUpMediaLibrary();
// Whether the media editor is set up.
bool qzMediaLibraryReady();

#endif

// How the application speaks to the user outside its windows: the error and warning boxes and
// the splash window shown while the program starts.
#ifndef MORVA_APP_CARDS_APPMESSAGES_H
#define MORVA_APP_CARDS_APPMESSAGES_H

#include "foundation/qzObject.h"

class qzBitmap;
class qzFrame;
class qzWindow;

// A box titled "Morva Error" (or "Morva Warning") with the message and OK, over the parent
// (none when null). The splash window goes first, so that no box hides behind it. Answers the
// button pressed.
int ReportError(const char* message, qzWindow* parent = nullptr);
int ReportWarning(const char* message, qzWindow* parent = nullptr);

// Shows the splash window (unless the setting "openingScreen" is off) or removes it. It shows
// "mostart.bmp" when found on the search path, else the program's bitmap "ENTRYBITMAP", and
// under it the lines of "mostart.txt" from the search path, or a welcome of its own.
void ShowSplash(Bool show);

// The splash window while it is shown, else null; the picture, loaded once and kept.
extern qzFrame* SplashFrame;
extern qzBitmap* SplashBitmap;

#endif

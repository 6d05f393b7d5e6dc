// The application object: its start-up builds everything the application needs, in a fixed
// order, and answers the main frame, which the class library then shows before its main loop.
#ifndef MORVA_APP_CARDS_MORVAAPP_H
#define MORVA_APP_CARDS_MORVAAPP_H

#include "windows/qzApp.h"

class vkApp : public qzApp
{
public:
    // English messages; the application's name is "morva".
    vkApp();

    // The start-up: null when it fails (an "OnMorvaInit" handler answered 0), after the main
    // frame's close sequence has run.
    qzWindow* OnInit() override;
    // Key presses go to the scripts' "OnCharHook" callbacks first; non-zero consumes the key.
    Bool OnCharHook(qzKeyEvent* event) override;
    // The main loop, then the rest of a shut-down agreed while an evaluation was running.
    int MainLoop() override;
};

#endif

// The timer that scripts create: its ticks reach the timer's "Notify" callback.
#ifndef MORVA_SCRIPTHOST_SCRIPTTIMER_H
#define MORVA_SCRIPTHOST_SCRIPTTIMER_H

#include "foundation/qzTimer.h"

// Registers itself as a script-created object of the class qzTimer; its destructor raises
// "OnDelete" and leaves the table. It has no class record of its own: scripts see it as a
// qzTimer (type errors name that class).
class ScriptTimer : public qzTimer
{
public:
    ScriptTimer();
    ~ScriptTimer() override;

    // The "Notify" callback, in place of the library's own Notify.
    void Notify() override;
};

#endif

// The script host's shut-down: output made once ExitScriptHost has begun (the halt, "OnDelete"
// callbacks of objects deleted late) is dropped, never written into the freed line buffer or a
// closed window. The host ends for the rest of this program, so the file runs on its own.
#include "host_fixture.h"

#include "scripthost/ScriptErrorStream.h"
#include "scripthost/ScriptCallbacks.h"
#include "scripthost/ScriptObjectTable.h"
#include "scripthost/ScriptTimer.h"

TEST_CASE("shut-down: later output is dropped and opens no window")
{
    hosttest::Host host;
    ShowDeveloperWindow();
    // A partial line waits in the line buffer; a timer prints when it goes; a rule prints when
    // halted.
    WriteDeveloperOutput("pending part");
    EvaluateScriptCommand("(deffunction say-gone (?id) (printout t \"timer gone\" crlf) (printout werror \"late error\" crlf))");
    ScriptTimer* timer = new ScriptTimer;
    CHECK(qzcObjectAddCallback(ScriptObjectId(timer), "OnDelete", "say-gone") == 1);
    scriptHostSettings->showErrors = 1;

    ExitScriptHost();
    CHECK(!ScriptHostRunning());
    CHECK(!DeveloperWindowOpen());

    delete timer;
    EvaluateScriptCommand("(printout t \"after exit\" crlf)");
    EvaluateScriptCommand("(printout werror \"an error after exit\" crlf)");
    scriptErrorStream << "Error in something: could not find object " << 3L << ".\n";
    CHECK(WriteDeveloperOutput("direct text\n") == 12);
    FlushDeveloperOutput();
    CHECK(!DeveloperWindowOpen());
    hosttest::App().DeletePendingObjects();
}

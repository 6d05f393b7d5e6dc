/*
 * Lends the script host one settings record and a set of callbacks, and keeps that record in step
 * with the preferences. Start-up fills the record, publishes its address and installs the
 * callbacks before it initialises the host. Later the sync step carries the window's geometry back
 * to the preferences and the error setting the other way.
 */
#include "app/cards/ScriptHostLink.h"

#include "app/cards/Associations.h"
#include "app/cards/MainFrame.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/Preferences.h"
#include "scripthost/ScriptHost.h"

namespace {

// The script host's settings while the application runs it.
ScriptHostSettings hostSettings;

qzHelpInstance* Help()
{
    return HelpClient;
}

void ShowMainFrame()
{
    if (!MainFrame)
        return;
    MainFrame->Iconize(FALSE);
    MainFrame->Show(TRUE);
}

// The files are loaded here too (after a reset that waits for the running evaluation, only
// then): the script host goes no further.
int ReadCommandLine(int count, char** vector)
{
    RunCommandLine(count, vector);
    return 0;
}

}  // namespace

void StartApplicationScriptHost()
{
    const vkWindowGeometry& place = Preferences.Geometry(vkGEOMETRY_DEVELOPMENT_WINDOW);
    hostSettings.showErrors = Preferences.showErrors;
    hostSettings.devWindowX = place.x;
    hostSettings.devWindowY = place.y;
    hostSettings.devWindowWidth = place.width;
    hostSettings.devWindowHeight = place.height;
    ReadSettingInt("devServer", &hostSettings.devServer);
    ReadSettingInt("largestExecute", &hostSettings.largestExecute);
    // The host gets the record's address, so edits on either side are seen by both. The same
    // pointer later tells SyncScriptHostSettings that the start got this far.
    scriptHostSettings = &hostSettings;

    ScriptHostApplicationHooks& app = scriptHostApplication;
    app.helpClient = Help;
    app.buildArgumentVector = BuildArgumentVector;
    app.showMainFrame = ShowMainFrame;
    app.resetApplication = ResetApplication;
    app.parseCommandLine = ReadCommandLine;
    InitScriptHost();
}

void StopApplicationScriptHost()
{
    ExitScriptHost();
}

void CloseDevelopmentWindow()
{
    CloseDeveloperWindow();
}

void ShowDevelopmentWindow()
{
    ShowDeveloperWindow();
}

void SyncScriptHostSettings()
{
    // Before the start the record has not been filled from the preferences, and copying its
    // geometry would overwrite the stored window place.
    if (scriptHostSettings != &hostSettings)
        return;
    Preferences.Geometry(vkGEOMETRY_DEVELOPMENT_WINDOW)
        .Set(hostSettings.devWindowX, hostSettings.devWindowY, hostSettings.devWindowWidth,
             hostSettings.devWindowHeight);
    hostSettings.showErrors = Preferences.showErrors;
}

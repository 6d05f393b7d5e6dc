/*
 * Puts up message boxes and a start-up window of a picture above centred text lines. Both report
 * functions take the splash down before opening their box, so ShowSplash is the one place that
 * creates and destroys the frame. SplashFrame doubles as the shown state: null means no splash.
 * The picture outlives each frame and is looked for once per run.
 */
#include "app/cards/AppMessages.h"

#include "app/cards/MorvaGlobals.h"
#include "app/cards/Preferences.h"
#include "controls/qzMessage.h"
#include "graphics/qzBitmap.h"
#include "windows/qzApp.h"
#include "windows/qzCommonDialogs.h"
#include "windows/qzFrame.h"
#include "windows/qzPanel.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

qzFrame* SplashFrame = nullptr;
qzBitmap* SplashBitmap = nullptr;

int ReportError(const char* message, qzWindow* parent)
{
    ShowSplash(FALSE);
    return qzMessageBox(message, "Morva Error", qzOK, parent, -1, -1);
}

int ReportWarning(const char* message, qzWindow* parent)
{
    ShowSplash(FALSE);
    return qzMessageBox(message, "Morva Warning", qzOK, parent, -1, -1);
}

namespace {

Bool splashBitmapTried = FALSE;

// The file is tried before the resource. When both fail SplashBitmap stays null and the splash
// shows text only.
void LoadSplashBitmap()
{
    if (splashBitmapTried)
        return;
    // Set before the attempt, so a failed search is not repeated at the next splash.
    splashBitmapTried = TRUE;
    if (const char* path = SearchPath.FindValidPath("mostart.bmp"))
        SplashBitmap = qzLoadBitmap(path);
    if (!SplashBitmap) {
        qzBitmap* resource = new qzBitmap("ENTRYBITMAP", qzBITMAP_TYPE_RESOURCE);
        if (resource->Ok())
            SplashBitmap = resource;
        else
            delete resource;
    }
}

// The lines of "mostart.txt" (each up to 99 characters, empty ones left out), or the built-in
// welcome when the file is not on the search path.
std::vector<std::string> SplashLines()
{
    std::vector<std::string> lines;
    const char* path = SearchPath.FindValidPath("mostart.txt");
    FILE* file = path ? fopen(path, "r") : nullptr;
    if (!file) {
        lines = {" Welcome to Morva,", " a hypertext-based diagramming and development tool.",
                 " Built on its own class library and the CLIPS engine.", " Loading..."};
        return lines;
    }
    char line[100];
    while (fgets(line, sizeof line, file)) {
        size_t n = strlen(line);
        // No newline at the end means that the buffer filled up or the file ended. A line of 150
        // characters gives its first 99 here, and the loop below discards the other 51.
        Bool whole = n > 0 && line[n - 1] == '\n';
        while (n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r'))
            line[--n] = 0;
        if (n > 0)
            lines.push_back(line);
        // The rest of a longer line is dropped.
        if (!whole && !feof(file)) {
            int c;
            while ((c = fgetc(file)) != EOF && c != '\n') {
            }
        }
    }
    fclose(file);
    return lines;
}

// Changes x only: an item 100 wide on a panel 400 wide moves to x = 150, and one wider than the
// panel to 0.
void CentreHorizontally(qzWindow* item, int panelWidth)
{
    int x, y, width, height;
    item->GetPosition(&x, &y);
    item->GetSize(&width, &height);
    item->Move((panelWidth - width) / 2 > 0 ? (panelWidth - width) / 2 : 0, y);
}

}  // namespace

void ShowSplash(Bool show)
{
    if (!show) {
        if (SplashFrame) {
            qzFrame* frame = SplashFrame;
            // Cleared before the frame is hidden and deleted, so the global never points to a
            // destroyed window.
            SplashFrame = nullptr;
            frame->Show(FALSE);
            delete frame;
            qzYield();
        }
        return;
    }
    if (!Preferences.openingScreen || SplashFrame)
        return;
    LoadSplashBitmap();

    SplashFrame = new qzFrame(nullptr, "", -1, -1, 500, 500, qzSTAY_ON_TOP, "frame");
    qzPanel* panel = new qzPanel(SplashFrame, 0, 0, 500, 500, 0, "panel");
    std::vector<qzWindow*> items;
    if (SplashBitmap)
        items.push_back(new qzMessage(panel, SplashBitmap, -1, -1, 0, "message"));
    panel->NewLine();
    std::vector<std::string> lines = SplashLines();
    for (size_t i = 0; i < lines.size(); i++) {
        items.push_back(new qzMessage(panel, lines[i].c_str(), -1, -1, 0, "message"));
        if (i + 1 < lines.size())
            panel->NewLine();
    }
    panel->Fit();
    SplashFrame->Fit();
    SplashFrame->Centre(qzBOTH);
    int width, height;
    panel->GetClientSize(&width, &height);
    // Centring has to wait for the Fit calls, since the panel's final width is known only after
    // them.
    for (qzWindow* item : items)
        CentreHorizontally(item, width);
    SplashFrame->Show(TRUE);
    qzYield();
}

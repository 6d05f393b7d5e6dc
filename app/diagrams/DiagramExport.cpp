// Writing a diagram card's drawing to files besides its diagram file: encapsulated PostScript (one
// card, or a whole expansion hierarchy one file per card), a Windows bitmap and a placeable
// metafile. Each draws the card's shapes onto a device context of its own and then gives them back
// to the canvas.
#include "app/cards/AppMessages.h"
#include "app/cards/CardFrame.h"
#include "app/cards/Items.h"
#include "app/definitions/ImageRecord.h"
#include "app/diagrams/DiagramCard.h"
#include "app/diagrams/ExpansionCard.h"
#include "foundation/qzPathUtils.h"
#include "foundation/qzString.h"
#include "foundation/qzSysUtils.h"
#include "foundation/qzUtilities.h"
#include "graphics/qzBitmap.h"
#include "graphics/qzCanvasDC.h"
#include "graphics/qzMetaFile.h"
#include "graphics/qzPen.h"
#include "graphics/qzPostScriptDC.h"
#include "shapes/CanvasObject.h"
#include "shapes/ObjectCanvas.h"
#include "windows/qzCommonDialogs.h"

#include <ctype.h>
#include <limits.h>
#include <string.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// A file the card may write without asking: a PostScript name that is no device. Names read
// from a diagram file come from wherever the file came from.
bool EndsWith(const std::string& text, const char* tail)
{
    const size_t n = strlen(tail);
    return text.size() >= n && _stricmp(text.c_str() + text.size() - n, tail) == 0;
}

bool IsDeviceName(const char* path)
{
    if (strncmp(path, "\\\\.\\", 4) == 0 || strncmp(path, "\\\\?\\", 4) == 0 || strncmp(path, "//./", 4) == 0)
        return true;
    // The reserved names are devices in any folder and with any extension.
    std::string base = qzFileNameFromPath(path);
    base = base.substr(0, base.find('.'));
    while (!base.empty() && (base.back() == ' ' || base.back() == ':'))
        base.pop_back();
    static const char* const devices[] = {"CON", "PRN", "AUX", "NUL", "CLOCK$", "CONIN$", "CONOUT$"};
    for (const char* device : devices)
        if (_stricmp(base.c_str(), device) == 0)
            return true;
    return base.size() == 4 && (_strnicmp(base.c_str(), "COM", 3) == 0 || _strnicmp(base.c_str(), "LPT", 3) == 0) &&
           isdigit((unsigned char)base[3]);
}

// Whether a relative name stays inside the folder it is taken from: no drive or root of its own,
// and no ".." that climbs above the folder. A component of dots alone counts as going up
// (the system drops trailing dots, so "..." may name the parent too).
bool StaysInFolder(const char* name)
{
    if (name[0] == '\\' || name[0] == '/' || strchr(name, ':'))
        return false;
    int depth = 0;
    for (const char* p = name; *p;) {
        const char* end = p + strcspn(p, "\\/");
        std::string part(p, end);
        const bool dotsOnly = !part.empty() && part.find_first_not_of(". ") == std::string::npos;
        if (dotsOnly && part != ".") {
            if (--depth < 0)
                return false;
        } else if (!part.empty() && part != ".") {
            ++depth;
        }
        p = *end ? end + 1 : end;
    }
    return true;
}

// The path the print file names, or "" when it must be asked for: a relative name lies in the
// folder of the diagram file. A name read from a diagram file is taken only inside that folder.
std::string TrustedPrintFile(vkDiagramCard* card, const char* name)
{
    if (!name || !*name || IsDeviceName(name))
        return "";
    std::string path = name;
    if (!EndsWith(path, ".ps") && !EndsWith(path, ".eps"))
        return "";
    if (qzIsAbsolutePath(name))
        return card->printFileFromFile ? "" : path;
    if (!StaysInFolder(name))
        return "";
    const char* diagramFile = card->FindRootCard()->GetFilename();
    const char* folder = diagramFile ? qzPathOnly(diagramFile) : nullptr;
    if (!folder)
        return "";
    return std::string(folder) + "\\" + path;
}

void SetPrintFile(vkDiagramCard* card, const char* name)
{
    delete[] card->printFile;
    card->printFile = name ? qzCopyString(name) : nullptr;
    card->printFileFromFile = 0;
}

// The file selector for saving with an overwrite prompt; "" when cancelled.
std::string AskExportFile(vkDiagramCard* card, const char* what, const char* defaultName, const char* extension)
{
    qzString message("Enter %s file for %s", what, card->GetTitle() ? card->GetTitle() : "");
    qzString wildcard("*.%s", extension);
    std::string folder, file;
    if (defaultName) {
        const char* dir = qzPathOnly(defaultName);
        folder = dir ? dir : "";
        file = qzFileNameFromPath(defaultName);
    }
    char* chosen = qzFileSelector(message, folder.empty() ? nullptr : folder.c_str(), file.empty() ? nullptr : file.c_str(),
                                  extension, wildcard, qzSAVE | qzOVERWRITE_PROMPT, card->GetFrame());
    return chosen ? std::string(chosen) : std::string();
}

bool HasRecord(CanvasObject* shape) { return shape->GetClientData() != nullptr; }

}  // namespace

// ---- The common core ----

void vkDiagramCard::DrawShapesOn(qzDC* dc, int withRecordsOnly)
{
    qzList* shapes = GetShapes();
    if (!shapes)
        return;
    SetShapesDC(shapes, dc, FALSE);
    for (qzNode* node = shapes->First(); node; node = node->Next()) {
        CanvasObject* shape = (CanvasObject*)node->Data();
        if (shape->GetParent() || (withRecordsOnly && !HasRecord(shape)))
            continue;
        shape->OnDraw();
        shape->OnDrawContents();
    }
}

void vkDiagramCard::GiveShapesBack()
{
    qzList* shapes = GetShapes();
    vkDiagramCanvas* canvas = GetDiagramCanvas();
    if (shapes)
        SetShapesDC(shapes, canvas ? canvas->GetDC() : nullptr, TRUE);
}

int vkDiagramCard::GetDrawnExtent(float* left, float* top, float* right, float* bottom)
{
    DrawnBox extent;
    qzList* shapes = GetShapes();
    for (qzNode* node = shapes ? shapes->First() : nullptr; node; node = node->Next()) {
        CanvasObject* shape = (CanvasObject*)node->Data();
        if (!shape->GetParent() && HasRecord(shape))
            AddDrawnBox(shape, extent);
    }
    *left = extent.left;
    *top = extent.top;
    *right = extent.right;
    *bottom = extent.bottom;
    return extent.empty ? 0 : 1;
}

// ---- PostScript ----

int vkDiagramCard::ExportPostScript(int interactive)
{
    qzPostScriptDC* dc = nullptr;
    if (interactive) {
        dc = new qzPostScriptDC(nullptr, TRUE, GetFrame());
        if (!dc->Ok()) {
            delete dc;
            return 0;
        }
        qzPostScriptSettings* settings = qzGetPostScriptSettings();
        const char* chosen = settings->GetPrinterFile();
        if (settings->GetPrinterMode() == qzPS_FILE && chosen && *chosen) {
            SetPrintFile(this, chosen);
            SetModified(TRUE);
        }
    } else {
        std::string path = TrustedPrintFile(this, printFile);
        if (path.empty()) {
            // No print file yet, or one this card may not write without the user's word.
            path = AskExportFile(this, "print", printFile, "ps");
            if (!path.empty()) {
                SetPrintFile(this, path.c_str());
                SetModified(TRUE);
            }
        }
        if (path.empty())
            return 1;
        dc = new qzPostScriptDC(path.c_str(), FALSE, nullptr);
    }
    if (dc->Ok()) {
        dc->colour = colour ? TRUE : FALSE;
        if (dc->StartDoc("Diagram printout")) {
            dc->StartPage();
            DrawShapesOn(dc, TRUE);
            GiveShapesBack();
            dc->EndPage();
            dc->EndDoc();
            float w = 0, h = 0;
            dc->qzDCBase::GetSize(&w, &h);
            printWidth = w;
            printHeight = h;
        }
    }
    delete dc;
    return 1;
}

void vkDiagramCard::PrintHierarchy()
{
    // A damaged index could make a card expand into one above it: each card is written once.
    std::set<vkDiagramCard*> done;
    std::function<void(vkDiagramCard*)> print = [&](vkDiagramCard* card) {
        if (!done.insert(card).second)
            return;
        card->ExportPostScript(FALSE);
        ForEachExpansion(card, [&](vkItem*, vkDiagramCard* expansion) {
            print(expansion);
            return false;
        });
    };
    print(this);
}

// ---- Bitmap ----

int vkDiagramCard::SaveBitmap(const char* file)
{
    std::string path = file ? file : AskExportFile(this, "bitmap", nullptr, "bmp");
    if (path.empty())
        return 0;
    if (!GetShapes())
        return 0;
    qzBeginBusyCursor();

    // The bitmap reaches from the origin to 10 units beyond the drawing's right and bottom edges,
    // at the card's zoom; the shapes' boxes say where those are, without a drawing pass.
    float left = 0, top = 0, right = -10, bottom = -10;
    const bool drawn = GetDrawnExtent(&left, &top, &right, &bottom) != 0;
    printWidth = drawn ? right - left : 0;
    printHeight = drawn ? bottom - top : 0;
    const int drawnW = drawn ? (int)right : -10, drawnH = drawn ? (int)bottom : -10;

    int width = (int)((drawnW + 10) * scale), height = (int)((drawnH + 10) * scale);
    if (width <= 0)
        width = 5;
    if (height <= 0)
        height = 5;

    // Drawn a band of rows at a time, each band only with the shapes whose boxes reach into it
    // (by a few rows more for rounding, and by their pen's width, which the boxes leave out): the
    // pixels are held once, a band's worth, and written as they lie.
    struct Rows {
        CanvasObject* shape;
        int top, bottom;
    };
    std::vector<Rows> drawnRows;
    for (qzNode* node = GetShapes()->First(); node; node = node->Next()) {
        CanvasObject* shape = (CanvasObject*)node->Data();
        if (shape->GetParent())
            continue;
        DrawnBox box;
        AddDrawnBox(shape, box);
        if (box.empty) {
            drawnRows.push_back({shape, INT_MIN, INT_MAX});
        } else {
            const float reach = 4 + (shape->GetPen() ? (float)shape->GetPen()->GetWidth() * scale : 0);
            drawnRows.push_back(
                {shape, (int)std::floor(box.top * scale - reach), (int)std::ceil(box.bottom * scale + reach)});
        }
    }
    qzMemoryDC memory;
    memory.SetUserScale(scale, scale);
    SetShapesDC(GetShapes(), &memory, FALSE);
    auto drawRows = [&](int first, int end) {
        for (const Rows& rows : drawnRows)
            if (rows.bottom >= first && rows.top < end) {
                rows.shape->OnDraw();
                rows.shape->OnDrawContents();
            }
    };
    const int written = qzWriteBitmapInBands(path.c_str(), &memory, width, height, bitmapBandBytes, drawRows) ? 1 : 0;
    GiveShapesBack();
    qzEndBusyCursor();
    if (!written)
        ReportError(qzString("Could not write the bitmap %s (%d x %d pixels).", path.c_str(), width, height),
                    GetFrame());
    return written;
}

// ---- Metafile ----

int vkDiagramCard::SaveMetafile(const char* file, float metafileScale)
{
    std::string path = file ? file : AskExportFile(this, "metafile", nullptr, "wmf");
    if (path.empty())
        return 0;
    if (!GetShapes())
        return 0;
    qzBeginBusyCursor();

    // Recorded and made placeable under the replacement name, then put in place whole.
    char temporary[MAX_PATH];
    int written = 0;
    if (qzReplacementName(path.c_str(), temporary)) {
        qzMetaFileDC* dc = new qzMetaFileDC(temporary);
        if (dc->Ok()) {
            dc->SetUserScale(scale, scale);
            DrawShapesOn(dc, TRUE);
            float w = 0, h = 0;
            dc->GetSize(&w, &h);
            printWidth = w;
            printHeight = h;
            const int left = (int)dc->GetMinX() - 10, top = (int)dc->GetMinY() - 10;
            const int right = (int)dc->GetMaxX() + 10, bottom = (int)dc->GetMaxY() + 10;
            qzMetaFile* metafile = dc->Close();
            if (metafile && qzMakeMetaFilePlaceable(temporary, left, top, right, bottom, metafileScale, TRUE))
                written = qzPlaceReplacement(temporary, path.c_str()) ? 1 : 0;
            delete metafile;
        }
        delete dc;
        if (!written)
            DeleteFileA(temporary);
    }
    GiveShapesBack();
    qzEndBusyCursor();
    if (!written)
        ReportError(qzString("Could not write the metafile %s.", path.c_str()), GetFrame());
    return written;
}

// The buffer's edit and font menus and their commands, embedded boxes and printing to PostScript:
// what every media buffer offers an application's menu bar (images: qzMediaBufferImages.cpp).
#include "textwidgets/media/qzMediaBuffer.h"

#include "controls/qzTextDialogs.h"
#include "foundation/qzSysUtils.h"
#include "foundation/qzUtilities.h"
#include "graphics/qzPostScriptDC.h"
#include "textwidgets/media/qzMediaStyle.h"
#include "textwidgets/media/qzSnip.h"
#include "windows/qzCommonDialogs.h"
#include "windows/qzMenu.h"

#include <cstring>

// Hands out menu ids counted from a first id the caller chooses, and later turns an id's offset
// from it back into an action. The appending methods and the command methods therefore share one
// numbering and must change together. A command from the menu goes to the snip holding the caret
// if there is one, otherwise it acts on this buffer; a font offset first becomes a style delta.
// Boxes come from this hook, which returns the snip and passes its inner buffer back through the
// second argument; while it is null, the box commands do nothing.
qzSnip* (*qzMediaBoxSnipHook)(int kind, qzMediaBuffer** inner) = nullptr;

// ---- The edit menu ----

int qzMediaBuffer::AppendEditItems(qzMenu* menu, int firstId)
{
    // The offsets are the case labels of DoEditCommand. Copy is listed before Cut but keeps the
    // higher offset, so the order on screen and the numbering differ here.
    menu->Append(firstId + 1, "Undo");
    menu->Append(firstId + 2, "Redo");
    menu->AppendSeparator();
    menu->Append(firstId + 3, "Clear");
    menu->Append(firstId + 5, "Copy");
    menu->Append(firstId + 4, "Cut");
    menu->Append(firstId + 6, "Paste");
    menu->AppendSeparator();
    menu->Append(firstId + 8, "Insert Text Box");
    menu->Append(firstId + 9, "Insert Graphic Box");
    menu->Append(firstId + 10, "Insert Image...");
    // The next id free for the caller's own items. Offset 7 lies inside the reserved range without
    // an item: DoEditCommand cuts a line for it.
    return firstId + 12;
}

void qzMediaBuffer::DoEditCommand(int offset, Bool fromMenu, long time)
{
    // The offset is passed on unchanged, so the snip must read it by the same numbering. A call
    // with fromMenu false acts on this buffer even while a snip holds the caret.
    if (fromMenu && caretSnip) {
        caretSnip->DoEditCommand(offset, TRUE, time);
        return;
    }
    switch (offset) {
    case 1: Undo(); break;
    case 2: Redo(); break;
    case 3: Clear(); break;
    case 4: Cut(FALSE, time); break;
    case 5: Copy(FALSE, time); break;
    case 6: Paste(time); break;
    case 7: CutLine(time); break;
    case 8: InsertBox(qzMEDIA_TEXT_BUFFER); break;
    case 9: InsertBox(qzMEDIA_PASTEBOARD); break;
    // The null name makes InsertImage open the file selector.
    case 10: InsertImage(nullptr, 0, FALSE); break;
    default: break;
    }
}

// ---- The font menu ----

namespace {

// Offsets from the font menu's first id.
enum {
    // Each First is the previous one plus the number of labels in that group: SizeFirst 27 and
    // eight sizes give StyleFirst 35. A label added to a group moves all later offsets, and the
    // matching count in qzFontCommandDelta has to grow with it.
    FaceFirst = 0,
    FaceOther = 6,
    BiggerFirst = 7,
    BiggerTimesFirst = 13,
    SmallerFirst = 17,
    SmallerPartFirst = 23,
    SizeFirst = 27,
    StyleFirst = 35,
    WeightFirst = 38,
    UnderlineFirst = 41,
    AlignmentFirst = 44,
    ColourFirst = 47,
    BackgroundFirst = 58,
    FontOffsets = 69
};

// The order matters: the index is added to 70 to give the family, so Swiss at index 4 sets 74.
const char* const faceLabels[] = {"Standard", "Decorative", "Roman", "Script", "Swiss", "Fixed"};
// Entry i stands for 1 << i points, computed from the offset and not read from the label.
const char* const biggerLabels[] = {"+1", "+2", "+4", "+8", "+16", "+32"};
const char* const timesLabels[] = {"x2", "x3", "x4", "x5"};
const char* const smallerLabels[] = {"-1", "-2", "-4", "-8", "-16", "-32"};
const char* const partLabels[] = {"1/2", "1/3", "1/4", "1/5"};
const char* const sizeLabels[] = {"9", "10", "12", "14", "16", "24", "32", "48"};
// Runs parallel to sizeLabels: the same index gives the label and the size it sets.
const int sizes[] = {9, 10, 12, 14, 16, 24, 32, 48};
const char* const styleLabels[] = {"Normal", "Slant", "Italic"};
// Parallel to styleLabels and not in rising order: Slant is 94 and Italic 93.
const int styles[] = {90, 94, 93};
const char* const weightLabels[] = {"Normal", "Light", "Bold"};
const int weights[] = {90, 91, 92};
const char* const underlineLabels[] = {"No Underline", "Underlined", "Toggle"};
const char* const alignmentLabels[] = {"Top", "Center", "Bottom"};
// Parallel to alignmentLabels: Center sets 2 and Bottom 1, so the index itself cannot be used as
// the value.
const int alignments[] = {0, 2, 1};
const char* const colourLabels[] = {"Black", "White", "Red", "Orange", "Yellow", "Green",
                                    "Blue",  "Purple", "Cyan", "Magenta", "Grey"};
// The names looked up for colourLabels, in the same order. Both the text colour and the background
// group index this table.
const char* const colourNames[] = {"BLACK", "WHITE", "RED", "ORANGE", "YELLOW", "GREEN",
                                   "BLUE",  "PURPLE", "CYAN", "MAGENTA", "GREY"};

// The array is taken by reference so that N comes from its length and the ids run without gaps:
// three weight labels from offset 38 take 38 to 40.
template <int N>
void AppendItems(qzMenu* menu, int firstId, const char* const (&labels)[N])
{
    for (int i = 0; i < N; i++)
        menu->Append(firstId + i, labels[i]);
}

// Submenus carry no command of their own (-1 would make them read as separators).
const long submenuId = 0;

}  // namespace

// The submenus are filled before they are attached; Bigger and Smaller hang under Size, the others
// directly under the menu. Returns the first id after the 69 offsets reserved here.
int qzMediaBuffer::AppendFontItems(qzMenu* menu, int firstId)
{
    qzMenu* face = new qzMenu;
    AppendItems(face, firstId + FaceFirst, faceLabels);
    face->AppendSeparator();
    face->Append(firstId + FaceOther, "Other...");

    qzMenu* bigger = new qzMenu;
    AppendItems(bigger, firstId + BiggerFirst, biggerLabels);
    bigger->AppendSeparator();
    AppendItems(bigger, firstId + BiggerTimesFirst, timesLabels);
    qzMenu* smaller = new qzMenu;
    AppendItems(smaller, firstId + SmallerFirst, smallerLabels);
    smaller->AppendSeparator();
    AppendItems(smaller, firstId + SmallerPartFirst, partLabels);
    qzMenu* size = new qzMenu;
    size->Append(submenuId, "Bigger", bigger, nullptr);
    size->Append(submenuId, "Smaller", smaller, nullptr);
    AppendItems(size, firstId + SizeFirst, sizeLabels);

    qzMenu* style = new qzMenu;
    AppendItems(style, firstId + StyleFirst, styleLabels);
    qzMenu* weight = new qzMenu;
    AppendItems(weight, firstId + WeightFirst, weightLabels);
    qzMenu* underline = new qzMenu;
    AppendItems(underline, firstId + UnderlineFirst, underlineLabels);
    qzMenu* alignment = new qzMenu;
    AppendItems(alignment, firstId + AlignmentFirst, alignmentLabels);
    qzMenu* colour = new qzMenu;
    AppendItems(colour, firstId + ColourFirst, colourLabels);
    qzMenu* background = new qzMenu;
    AppendItems(background, firstId + BackgroundFirst, colourLabels);

    menu->Append(submenuId, "Face", face, nullptr);
    menu->Append(submenuId, "Size", size, nullptr);
    menu->Append(submenuId, "Style", style, nullptr);
    menu->Append(submenuId, "Weight", weight, nullptr);
    menu->Append(submenuId, "Underline", underline, nullptr);
    menu->Append(submenuId, "Alignment", alignment, nullptr);
    menu->Append(submenuId, "Color", colour, nullptr);
    menu->Append(submenuId, "Background", background, nullptr);
    return firstId + FontOffsets;
}

// The delta of a font menu offset; FALSE for an offset that changes nothing (or a cancelled face).
static Bool qzFontCommandDelta(int offset, qzStyleAdjustment& delta)
{
    // The upper end is excluded, so neighbouring groups do not overlap.
    auto in = [offset](int first, int count) { return offset >= first && offset < first + count; };
    if (in(FaceFirst, 6)) {
        delta.ApplyCommand(qzStyleAdjustment::DeltaSetFamily, 70 + offset - FaceFirst);
    } else if (offset == FaceOther) {
        char* name = qzGetTextFromUser("Face name:", "Select Face");
        // A cancelled or empty answer reports no change, and DoFontCommand then applies nothing.
        if (!name || !*name)
            return FALSE;
        delta.SetFaceName(name);
    } else if (in(BiggerFirst, 6)) {
        // Offset 10 gives 1 << 3, the 8 points of the label "+8".
        delta.ApplyCommand(qzStyleAdjustment::DeltaGrow, 1 << (offset - BiggerFirst));
    } else if (in(BiggerTimesFirst, 4)) {
        // The command adds no points; the factor written after it does the work. Offset 15 gives
        // 15 - 13 + 2 = 4, the label "x4".
        delta.ApplyCommand(qzStyleAdjustment::DeltaGrow, 0);
        delta.sizeMultiplier = (float)(offset - BiggerTimesFirst + 2);
    } else if (in(SmallerFirst, 6)) {
        delta.ApplyCommand(qzStyleAdjustment::DeltaShrink, 1 << (offset - SmallerFirst));
    } else if (in(SmallerPartFirst, 4)) {
        delta.ApplyCommand(qzStyleAdjustment::DeltaShrink, 0);
        // Offset 24 gives 1 / (24 - 23 + 2), a third. The division is in floating point, since
        // whole numbers would give 0.
        delta.sizeMultiplier = 1.0f / (float)(offset - SmallerPartFirst + 2);
    } else if (in(SizeFirst, 8)) {
        delta.ApplyCommand(qzStyleAdjustment::DeltaSetSize, sizes[offset - SizeFirst]);
    } else if (in(StyleFirst, 3)) {
        delta.ApplyCommand(qzStyleAdjustment::DeltaSetStyle, styles[offset - StyleFirst]);
    } else if (in(WeightFirst, 3)) {
        delta.ApplyCommand(qzStyleAdjustment::DeltaSetWeight, weights[offset - WeightFirst]);
    } else if (in(UnderlineFirst, 2)) {
        // Only the first two entries map to a value, 0 and 1; the toggle has a command of its own.
        delta.ApplyCommand(qzStyleAdjustment::DeltaSetUnderline, offset - UnderlineFirst);
    } else if (offset == UnderlineFirst + 2) {
        delta.ApplyCommand(qzStyleAdjustment::DeltaToggleUnderline);
    } else if (in(AlignmentFirst, 3)) {
        delta.ApplyCommand(qzStyleAdjustment::DeltaSetAlignment, alignments[offset - AlignmentFirst]);
    } else if (in(ColourFirst, 11)) {
        delta.SetForegroundColour(colourNames[offset - ColourFirst]);
    } else if (in(BackgroundFirst, 11)) {
        delta.SetBackgroundColour(colourNames[offset - BackgroundFirst]);
    } else {
        // Reached by negative offsets and by those from 69 on.
        return FALSE;
    }
    return TRUE;
}

// Works in two steps: qzFontCommandDelta translates the offset, then ApplyStyle receives the
// delta, which lives only for this call.
void qzMediaBuffer::DoFontCommand(int offset, Bool fromMenu)
{
    if (fromMenu && caretSnip) {
        caretSnip->DoFontCommand(offset, TRUE);
        return;
    }
    qzStyleAdjustment delta;
    if (qzFontCommandDelta(offset, delta))
        ApplyStyle(&delta);
}

// ---- Boxes ----

void qzMediaBuffer::InsertBox(int boxKind)
{
    if (!qzMediaBoxSnipHook)
        return;
    // The batch spans the insertion and the caret's move, and it is closed below even when the
    // hook returns no snip.
    BeginBatch(TRUE);
    qzMediaBuffer* inner = nullptr;
    qzSnip* snip = qzMediaBoxSnipHook(boxKind, &inner);
    if (snip) {
        // Without a style of that name in the list, the snip keeps the style it came with.
        if (qzStyle* standard = styleList->FindByName("Standard"))
            snip->style = standard;
        InsertSnip(snip);
        // The hook may leave inner null, for a snip without a buffer. Otherwise the inner buffer
        // shares this one's keymap and style list.
        if (inner) {
            inner->SetKeymap(keymap);
            inner->MoveToStyleList(styleList);
        }
        // Done last, so that the caret enters a box whose keymap and styles are already in place.
        GiveCaretToSnip(snip);
    }
    EndBatch();
}

// ---- Printing ----

void qzMediaBuffer::PrintToPostScript(const char* fileName, Bool interactive)
{
    // The output file is settled before the device context exists, so that the context writes
    // where the user said: a chosen file in the print-to-file mode, else a temporary one that goes
    // afterwards.
    char* name = nullptr;
    Bool temporary = FALSE;
    if (fileName) {
        name = qzCopyString(fileName);
    } else if (qzGetPostScriptSettings()->GetPrinterMode() == qzPS_FILE) {
        const char* chosen = qzFileSelector("PostScript file name", nullptr, nullptr, "ps", "*.*", qzSAVE);
        // A cancelled choice leaves before anything has been allocated.
        if (!chosen || !*chosen)
            return;
        name = qzCopyString(chosen);
    } else {
        name = qzGetTempFileName("qzmeps");
        if (!name)
            return;
        temporary = TRUE;
    }
    qzPostScriptDC* dc = new qzPostScriptDC(name, interactive);
    // EndDoc pairs only with a StartDoc that succeeded; on failure the cleanup below still runs.
    if (dc->Ok() && dc->StartDoc("Printing buffer")) {
        Print(dc);
        dc->EndDoc();
    }
    // The context writes to the named file, so it goes before the file is removed and before the
    // name is freed.
    delete dc;
    if (temporary)
        qzRemoveFile(name);
    // On each path that gets here the name is a buffer this method owns.
    delete[] name;
}

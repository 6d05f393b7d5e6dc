/*
 * Builds a diagram card's tool bar from one table and carries out its tools, and shows the card's
 * options dialog. vkDiagramCard::CreateToolBar walks the table, keeps the groups that the diagram
 * type's menu flags allow and places each tool from left to right. A click or a pointer entry
 * comes back to vkDiagramToolBar with a tool id, which is looked up in the same table to find the
 * action or the status text. Actions go either to the card as a menu command or through the
 * function pointers in DiagramToolActions. EditOptions lets a form change the card's members, then
 * corrects them and passes them to the canvas.
 */
#include "app/diagrams/DiagramToolBar.h"

#include "app/cards/AppMessages.h"
#include "app/cards/CardFrame.h"
#include "app/cards/HelpForm.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/TypeRegistry.h"
#include "app/definitions/DiagramDefinition.h"
#include "app/diagrams/DiagramCard.h"
#include "foundation/qzSysUtils.h"
#include "foundation/qzUtilities.h"
#include "graphics/qzBitmap.h"
#include "graphics/qzCanvasDC.h"
#include "graphics/qzStockObjects.h"
#include "windows/qzCommonDialogs.h"
#include "windows/qzPanel.h"

#include <cstring>
#include <string>

// Starts with null pointers, so until they are filled the text and layout tools do nothing, while
// the COMMAND tools already work.
vkDiagramToolActions DiagramToolActions;

namespace {

// Each group is shown or hidden as a whole by GroupShown. New stands apart from the other file
// tools because it is also offered on expansion cards, where they are not.
enum Group { FILE_TOOLS, TOP_FILE_TOOLS, CLIPBOARD_TOOLS, TEXT_TOOLS, LAYOUT_TOOLS };
// The action decides how a tool's value is read: a menu command for COMMAND, a format code for
// REGION_FORMAT, a side for the two alignments. The remaining actions ignore the value.
enum Action { COMMAND, REGION_FORMAT, REGION_FONT, ALIGN_COLUMN, ALIGN_ROW, STRAIGHTEN, TREE, GRAPH };

struct DiagramTool {
    Group group;
    int id;
    const char* bitmap;
    const char* shortHelp;
    Action action;
    int value;  // the command, the region format code or the side to align
    const char* statusText;
    bool separatorAfter;
};

// Table order is the order on the bar. The id, the bitmap number and the value are independent:
// the tool with id 15 shows "dbmp13" and sends format code 5. Ids must stay unique, since
// FindDiagramTool returns the first match.
const DiagramTool diagramTools[] = {
    {FILE_TOOLS, 22, "bm_new", "Clear diagram", COMMAND, 206, "Clear diagram", false},
    {TOP_FILE_TOOLS, 20, "bm_open", "Open", COMMAND, 87, "Open diagram file", false},
    {TOP_FILE_TOOLS, 21, "bm_save", "Save", COMMAND, 88, "Save diagram file", false},
    {TOP_FILE_TOOLS, 23, "bm_browse", "Browse files", COMMAND, 237, "Browse diagram files", true},
    {TOP_FILE_TOOLS, 31, "bm_print", "Print", COMMAND, 238, "Print this card", false},
    {TOP_FILE_TOOLS, 32, "bm_preview", "Preview", COMMAND, 239, "Preview this card", true},
    {CLIPBOARD_TOOLS, 24, "bm_cut", "Cut", COMMAND, 234, "Cut", false},
    {CLIPBOARD_TOOLS, 25, "bm_copy", "Copy", COMMAND, 235, "Copy", false},
    {CLIPBOARD_TOOLS, 26, "bm_paste", "Paste", COMMAND, 233, "Paste", true},
    {TEXT_TOOLS, 2, "dbmp2", "Left justify", REGION_FORMAT, 2, "Left justify text", false},
    {TEXT_TOOLS, 1, "dbmp1", "Centre text", REGION_FORMAT, 1, "Centre text", false},
    {TEXT_TOOLS, 4, "dbmp4", "Left/top-align text", REGION_FORMAT, 4, "No centring or justification", true},
    {TEXT_TOOLS, 15, "dbmp13", "Size to contents", REGION_FORMAT, 5, "Fit images to contents", false},
    {TEXT_TOOLS, 16, "dbmp14", "No size to contents", REGION_FORMAT, 6, "Don't fit images to contents", false},
    {TEXT_TOOLS, 12, "dbmp12", "Change font", REGION_FONT, 0, "Choose font", true},
    {LAYOUT_TOOLS, 5, "dbmp5", "Left align", ALIGN_COLUMN, 0, "Vertically align selected images on left side", false},
    {LAYOUT_TOOLS, 7, "dbmp7", "Centre align", ALIGN_COLUMN, 1, "Vertically align selected images on centre", false},
    {LAYOUT_TOOLS, 6, "dbmp6", "Right align", ALIGN_COLUMN, 2, "Vertically align selected images on right side",
     false},
    {LAYOUT_TOOLS, 8, "dbmp8", "Top align", ALIGN_ROW, 0, "Horizontally align selected images on top side", false},
    {LAYOUT_TOOLS, 10, "dbmp10", "Centre align", ALIGN_ROW, 1, "Horizontally align selected images on centre", false},
    {LAYOUT_TOOLS, 9, "dbmp9", "Bottom align", ALIGN_ROW, 2, "Horizontally align selected images on bottom side",
     false},
    {LAYOUT_TOOLS, 11, "dbmp11", "Straighten lines", STRAIGHTEN, 0, "Straighten lines", false},
    {LAYOUT_TOOLS, 13, "dbmp15", "Format tree", TREE, 0, "Format tree", false},
    {LAYOUT_TOOLS, 14, "dbmp16", "Format graph", GRAPH, 0, "Format graph", false},
};

const DiagramTool* FindDiagramTool(int id)
{
    for (const DiagramTool& tool : diagramTools)
        if (tool.id == id)
            return &tool;
    return nullptr;
}

// The tool bars' pictures, made on the first tool bar and shared by all until the program ends.
const char* const extraBitmaps[] = {"bm_new", "bm_open", "bm_save", "bm_browse", "bm_cut",
                                    "bm_copy", "bm_paste", "bm_print", "bm_preview"};
// The numbered pictures fill slots 0 to 15 and the named ones follow from slot 16, in the order of
// extraBitmaps. LoadToolBitmaps and ToolBitmap both rely on this layout and must change together.
const int numberedBitmaps = 16;
qzBitmap* sharedBitmaps[numberedBitmaps + sizeof extraBitmaps / sizeof extraBitmaps[0]];
bool bitmapsLoaded = false;

void LoadToolBitmaps()
{
    // Later tool bars reuse the pictures, so a second call must not allocate them again.
    if (bitmapsLoaded)
        return;
    bitmapsLoaded = true;
    int at = 0;
    for (int n = 1; n <= numberedBitmaps; n++)
        sharedBitmaps[at++] = new qzBitmap(qzString("dbmp%d", n), qzBITMAP_TYPE_RESOURCE | 1);
    for (const char* name : extraBitmaps)
        sharedBitmaps[at++] = new qzBitmap(name, qzBITMAP_TYPE_RESOURCE | 1);
}

// Turns a table name into its shared picture: "dbmp13" gives slot 13 - 1 = 12, and "bm_print",
// eighth of the named ones, gives 16 + 7 = 23. A number after "dbmp" must lie between 1 and 16, as
// it becomes the index directly. An unknown name gives null, and so does a known one before
// LoadToolBitmaps has run.
qzBitmap* ToolBitmap(const char* name)
{
    int at = 0;
    if (strncmp(name, "dbmp", 4) == 0)
        return sharedBitmaps[atoi(name + 4) - 1];
    at = numberedBitmaps;
    for (const char* extra : extraBitmaps) {
        if (strcmp(extra, name) == 0)
            return sharedBitmaps[at];
        ++at;
    }
    return nullptr;
}

// The type must not be null; CreateToolBar returns early without a definition. Clipboard and text
// tools share the edit flag, so they appear and vanish together.
bool GroupShown(Group group, vkDiagramDefinition* type, bool topLevel)
{
    switch (group) {
    case FILE_TOOLS: return type->showFileMenu != 0;
    case TOP_FILE_TOOLS: return type->showFileMenu && topLevel;
    case CLIPBOARD_TOOLS:
    case TEXT_TOOLS: return type->showEditMenu != 0;
    case LAYOUT_TOOLS: return type->showLayoutMenu != 0;
    }
    return false;
}

}  // namespace

const char* DiagramToolStatusText(int toolId)
{
    // Right justification has a status text but no tool.
    if (toolId == 3)
        return "Right justify text";
    const DiagramTool* tool = FindDiagramTool(toolId);
    return tool ? tool->statusText : nullptr;
}

// ---- The tool bar ----

vkDiagramToolBar::vkDiagramToolBar(vkDiagramCard* owner, qzWindow* parentWindow, int x, int y, int width, int height)
    : vkMainToolBar(parentWindow, x, y, width, height, 0, qzVERTICAL, 1), card(owner)
{
}

Bool vkDiagramToolBar::OnLeftClick(int toolId, Bool)
{
    // Clicks are answered with TRUE on every path, including an id outside the table or a bar
    // without a card, where nothing else happens.
    const DiagramTool* tool = FindDiagramTool(toolId);
    if (!tool || !card)
        return TRUE;
    const vkDiagramToolActions& actions = DiagramToolActions;
    switch (tool->action) {
    case COMMAND:
        card->RouteMenuCommand(tool->value);
        break;
    case REGION_FORMAT:
        if (actions.setRegionFormat)
            actions.setRegionFormat(card, tool->value);
        break;
    case REGION_FONT:
        if (actions.changeRegionFont)
            actions.changeRegionFont(card);
        break;
    case ALIGN_COLUMN:
    case ALIGN_ROW:
        // Both alignments share one operation. Bottom align (id 9) is ALIGN_ROW with value 2, so
        // it calls alignImages with row 1 and side 2.
        if (actions.alignImages)
            actions.alignImages(card, tool->action == ALIGN_ROW ? 1 : 0, tool->value);
        break;
    case STRAIGHTEN:
        if (actions.straightenLines)
            actions.straightenLines(card);
        break;
    case TREE:
        if (actions.layoutTree)
            actions.layoutTree(card);
        break;
    case GRAPH:
        if (actions.layoutGraph)
            actions.layoutGraph(card);
        break;
    }
    return TRUE;
}

void vkDiagramToolBar::OnMouseEnter(int toolId)
{
    if (!card)
        return;
    // An id without a status text writes the empty text, which clears what the previous tool left
    // in the status line.
    const char* text = DiagramToolStatusText(toolId);
    card->SetStatusText(text ? text : "");
}

qzWindow* vkDiagramCard::CreateToolBar(vkCardFrame* shownIn)
{
    if (!definition)
        return nullptr;
    // A bar supplied by the base class takes precedence and is returned as it is, before the menu
    // flags are looked at.
    if (qzWindow* scripted = vkCard::CreateToolBar(shownIn))
        return scripted;
    if (!definition->showFileMenu && !definition->showEditMenu && !definition->showLayoutMenu)
        return nullptr;
    // The pictures must exist before the loop below, because ToolBitmap would hand out null for
    // them.
    LoadToolBitmaps();
    vkDiagramToolBar* bar = new vkDiagramToolBar(this, shownIn, 0, 0, 100, 28);
    bar->SetMargins(2.0f, 2.0f);
    if (qzCanvasDC* dc = bar->GetDC())
        dc->SetBackground(StockLightGreyBrush);
    // An expansion card gets the New tool but not open, save, browse, print or preview.
    bool topLevel = kindCode != vkKIND_EXPANSION_CARD;
    const int pitch = 24, separator = 6;
    int x = separator;
    bar->AddSeparator();
    // Positions advance only for tools that are shown, so hidden groups leave no gap. On an
    // expansion card with the file and edit flags set, New stands at 6, Cut at 30, Copy at 54 and
    // Paste at 78; the separator after Paste then puts Left justify at 108 (78 + 24 + 6).
    for (const DiagramTool& tool : diagramTools) {
        if (!GroupShown(tool.group, definition, topLevel))
            continue;
        bar->AddTool(tool.id, ToolBitmap(tool.bitmap), nullptr, FALSE, (float)x, -1, nullptr, tool.shortHelp,
                     nullptr);
        x += pitch;
        // The separator closing a group shows only when the group's last tool is shown.
        if (tool.separatorAfter) {
            bar->AddSeparator();
            x += separator;
        }
    }
    // Called once, after the last tool and separator have been added.
    bar->CreateTools();
    return bar;
}

// ---- The "Diagram Options" dialog ----

void vkDiagramCard::EditOptions()
{
    qzBeginBusyCursor();
    // The old values are kept because the form is given the addresses of the card's members and
    // overwrites them. The label setting and the scale are compared later, and the old spacing may
    // have to be restored.
    float oldScale = scale;
    int oldLabels = labelArcsWithAbbreviation;
    float oldSpacing = gridSpacing;
    vkDiagramCanvas* canvas = GetDiagramCanvas();
    // The canvas holds the quick edit mode, not the card, so the form edits a local copy that is
    // written back below. Without a canvas the box starts unticked and its answer is dropped.
    Bool quickEdit = canvas ? canvas->GetQuickEditMode() : FALSE;

    vkHelpForm* form = new vkHelpForm("Diagram card options");
    const long above = qzFORM_LABEL_ABOVE;
    form->Add(qzMakeFormBool("Label arcs with abbreviation", &labelArcsWithAbbreviation));
    form->Add(qzMakeFormNewLine());
    form->Add(qzMakeFormBool("Snap to grid", &snapToGrid));
    form->Add(qzMakeFormBool("Colour", &colour));
    form->Add(qzMakeFormBool("Quick edit mode", &quickEdit));
    form->Add(qzMakeFormNewLine());
    form->Add(qzMakeFormFloat("Scale", &scale, qzFORM_DEFAULT, nullptr, nullptr, above, 150));
    form->Add(qzMakeFormFloat("Grid spacing", &gridSpacing, qzFORM_DEFAULT, nullptr, nullptr, above, 150));
    form->Add(qzMakeFormNewLine());
    form->Add(qzMakeFormString("Print file", &printFile, qzFORM_DEFAULT, nullptr, nullptr, above, 300));
    form->Add(qzMakeFormNewLine());
    form->Add(qzMakeFormNewLine());
    form->Add(qzMakeFormMessage("AUTO-LAYOUT OPTIONS"));
    form->Add(qzMakeFormNewLine());
    form->Add(qzMakeFormFloat("Left margin", &layoutMarginLeft, qzFORM_DEFAULT, nullptr, nullptr, above, 150));
    form->Add(qzMakeFormFloat("Top margin", &layoutMarginTop, qzFORM_DEFAULT, nullptr, nullptr, above, 150));
    form->Add(qzMakeFormNewLine());
    form->Add(qzMakeFormFloat("Width", &layoutWidth, qzFORM_DEFAULT, nullptr, nullptr, above, 150));
    form->Add(qzMakeFormFloat("Height", &layoutHeight, qzFORM_DEFAULT, nullptr, nullptr, above, 150));
    form->Add(qzMakeFormNewLine());
    form->Add(qzMakeFormFloat("X spacing", &layoutSpacingX, qzFORM_DEFAULT, nullptr, nullptr, above, 150));
    form->Add(qzMakeFormFloat("Y spacing", &layoutSpacingY, qzFORM_DEFAULT, nullptr, nullptr, above, 150));
    vkPropertyDialog::ShowForm(form, DialogParent(), "Diagram Options", FALSE, 150, 150, 400, 400);

    // Zero, negative and tiny scales fall back to full size: 0.005 becomes 1.0. This comes before
    // the scale reaches the canvas and before the comparison that decides on a redraw.
    if (scale < 0.01f)
        scale = 1.0f;
    // Snapping divides by the spacing: a spacing not above 0 is refused and the old one kept.
    if (!(gridSpacing > 0)) {
        gridSpacing = oldSpacing;
        ReportError("The grid spacing must be above 0.", DialogParent());
    }
    // The canvas has its own copies of these settings, so they are passed on after the corrections
    // above.
    if (canvas) {
        canvas->SetQuickEditMode(quickEdit);
        if (qzCanvasDC* context = canvas->GetDC())
            context->SetUserScale(scale, scale);
        canvas->SetGridSpacing(gridSpacing);
        canvas->SetSnapToGrid(snapToGrid);
    }
    // Arc labels are rebuilt or cleared only when the setting really changed.
    if (labelArcsWithAbbreviation != oldLabels) {
        if (labelArcsWithAbbreviation)
            FormatArcLabels();
        else
            ClearArcLabels();
    }
    // Compares the corrected scale: entering 0 on a card already at 1.0 gives 1.0 again and causes
    // no redraw.
    if (scale != oldScale && canvas) {
        canvas->Clear();
        canvas->Redraw();
    }
    SetModified(1);
}

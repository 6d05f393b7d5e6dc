// The diagram card's menu bar, built from its diagram type's switches, its custom menu and the
// edit level, and the card's own commands: title, open and save, the LISP export, control points,
// annotations, new expansion, duplicating an image for the same object, the palette and tool bar
// toggles. The editing, layout, clipboard and printing commands are dispatched beside the
// operations themselves (DiagramEditing.cpp).
#include "app/diagrams/DiagramCard.h"

#include "app/cards/CardFrame.h"
#include "app/cards/FileBrowser.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/TypeRegistry.h"
#include "app/definitions/ArcDefinition.h"
#include "app/definitions/DiagramDefinition.h"
#include "app/definitions/ImageRecord.h"
#include "app/definitions/NodeDefinition.h"
#include "app/diagrams/DiagramClipboard.h"
#include "app/diagrams/DiagramObject.h"
#include "app/diagrams/DiagramPalette.h"
#include "app/diagrams/ExpansionCard.h"
#include "controls/qzTextDialogs.h"
#include "foundation/qzString.h"
#include "foundation/qzSysUtils.h"
#include "foundation/qzUtilities.h"
#include "graphics/qzCanvasDC.h"
#include "shapes/LineObject.h"
#include "windows/qzCommonDialogs.h"
#include "windows/qzMenu.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// The commands that need a selection on the card.
const int selectionCommands[] = {234, 235, 232, 204, 205, 230, 231, 225, 218, 219, 221, 236, 222, 207, 210};

// The list nodes carry untyped data, so the cast holds only for nodes of a canvas's shape list;
// nodes of CardList or ItemSelection hold other types.
CanvasObject* ShapeAt(qzNode* node) { return (CanvasObject*)node->Data(); }

bool IsExpansionKind(vkCard* card) { return card->IsKindOf(QZ_CLASSINFO(vkExpansionCard)); }

// The selected top-level images: selected shapes of the canvas with a record and no parent.
std::vector<CanvasObject*> SelectedTopImages(vkDiagramCanvas* canvas)
{
    // The images are gathered before the caller touches them, so deselecting and reselecting in
    // the caller's loop cannot disturb this walk. The vector owns nothing: its pointers are good
    // only while the images live.
    std::vector<CanvasObject*> images;
    for (qzNode* node = canvas->GetShapeList()->First(); node; node = node->Next())
        if (ShapeAt(node)->Selected() && ShapeAt(node)->GetClientData() && !ShapeAt(node)->GetParent())
            images.push_back(ShapeAt(node));
    return images;
}

// The arc type of a selected line whose type draws it as a plain or curved line; else null.
vkArcDefinition* LineArcType(vkImageRecord* record)
{
    // The record must not be null, which SelectedTopImages ensures by skipping shapes without
    // client data. Its object can be null: a diagram object that is deleted clears the pointer in
    // the records of its remaining images.
    if (record->kind != vkIMAGE_ARC || !record->object)
        return nullptr;
    vkArcDefinition* type = (vkArcDefinition*)record->object->GetDefinition();
    const char* imageType = type ? type->GetImageType() : nullptr;
    // The comparison is exact, case included. A type without an image type name is refused like
    // any other kind of drawing.
    if (!imageType || (strcmp(imageType, "Spline") != 0 && strcmp(imageType, "Line") != 0))
        return nullptr;
    return type;
}

}  // namespace

// Each menu is built only when its switch is on and otherwise stays null, and the bar then takes
// those that exist, from left to right. Menus can therefore be missing, and later code must look
// an item up before enabling it.
qzMenuBar* vkDiagramCard::CreateMenuBar()
{
    vkDiagramDefinition* type = definition;
    bool expansion = IsExpansionKind(this);
    bool editing = EditLevel >= 2;
    // A card without a definition shows everything its edit level allows, since a null type counts
    // as every switch being on.
    auto on = [type](int vkDiagramDefinition::*flag) { return !type || type->*flag; };

    qzMenu* file = nullptr;
    if (on(&vkDiagramDefinition::showFileMenu)) {
        file = new qzMenu;
        // An expansion card gets ways back to the control window and the root in place of the
        // open, save and browse commands, and does not offer printing the hierarchy.
        if (expansion) {
            file->Append(92, "&Goto Control Window");
            file->Append(249, "Goto &Hierarchy Root");
            file->AppendSeparator();
        } else {
            AppendFileMenuHead(file);
            file->Append(237, "B&rowse...");
            file->AppendSeparator();
        }
        file->Append(238, "&Print...");
        file->Append(239, "Print Pre&view");
        file->Append(212, "&Export PostScript...");
        if (!expansion)
            file->Append(217, "Print &Hierarchy to Files");
        file->Append(227, "Save &Bitmap...");
        file->Append(228, "Save &Metafile...");
        file->AppendSeparator();
        file->Append(213, "Opt&ions...");
        AppendFileMenuEnd(file);
    }

    qzMenu* edit = nullptr;
    if (editing && on(&vkDiagramDefinition::showEditMenu)) {
        edit = new qzMenu;
        edit->Append(209, "&Select All\tCtrl+A");
        edit->Append(201, "&Deselect All");
        edit->AppendSeparator();
        edit->Append(234, "Cu&t\tCtrl+X");
        edit->Append(235, "&Copy\tCtrl+C");
        edit->Append(233, "&Paste\tCtrl+V");
        edit->Append(232, "Du&plicate Image for Same Object");
        edit->AppendSeparator();
        edit->Append(207, "&Format Text");
        edit->Append(210, "Change &Font");
        edit->AppendSeparator();
        edit->Append(204, "&Add Control Point");
        edit->Append(205, "&Remove Control Point");
        edit->AppendSeparator();
        edit->Append(230, "Add A&nnotation");
        edit->Append(231, "&Remove Annotation");
        edit->AppendSeparator();
        edit->Append(208, "&New Expansion");
        edit->Append(215, "Re&fresh Display");
        // Paste is offered only while the buffer holds elements of this card's type.
        edit->Enable(233, DiagramClipboard.HasContentsOfType(GetDiagramType()) != 0);
    }

    qzMenu* layout = nullptr;
    if (editing && on(&vkDiagramDefinition::showLayoutMenu)) {
        layout = new qzMenu;
        layout->Append(218, "Align &Vertically");
        layout->Append(219, "Align &Horizontally");
        layout->Append(221, "&Straighten Lines");
        layout->Append(236, "To &Front");
        layout->Append(222, "To &Back");
        layout->AppendSeparator();
        layout->Append(225, "Format T&ree");
        layout->Append(226, "Format &Graph");
        layout->AppendSeparator();
        layout->Append(250, "&Apply Definition");
        layout->AppendSeparator();
        qzMenu* zoom = new qzMenu;
        static const char* const zoomLabels[] = {"&30%", "&40%", "&50%", "&60%", "&70%", "&80%", "&90%", "&100%"};
        // The ids run on from 241: "30%" is 241, "60%" is 244 and "100%" is 248. The next id, 249,
        // is already Goto Hierarchy Root, so a ninth step would need ids of its own.
        for (int i = 0; i < 8; i++)
            zoom->Append(241 + i, zoomLabels[i], nullptr, TRUE);
        layout->Append(240, "&Zoom", zoom, nullptr);
    }

    // Emptied on each build, ahead of the calls that make the hyperlinks and custom menus, so that
    // no id of an earlier bar is carried over.
    menuIds.Clear();

    qzMenu* links = nullptr;
    if (on(&vkDiagramDefinition::showHyperlinksMenu)) {
        links = CreateHyperlinksMenu();
        // Both toggles live in the Hyperlinks menu, so a type that hides that menu offers neither,
        // whatever its tool bar and palette switches say. The palette toggle also needs the
        // editing level.
        if (on(&vkDiagramDefinition::showToolbar))
            links->Append(224, "Toggle Tool&bar");
        if (editing && on(&vkDiagramDefinition::showPalette))
            links->Append(229, "Toggle &Palette");
    }


    qzMenuBar* bar = new qzMenuBar;
    if (file)
        bar->Append(file, "&File");
    if (edit)
        bar->Append(edit, "&Edit");
    if (layout)
        bar->Append(layout, "&Layout");
    if (editing)
        AppendCustomMenu(bar, type);
    if (links)
        bar->Append(links, "&Hyperlinks");
    if (on(&vkDiagramDefinition::showHelpMenu))
        bar->Append(CreateHelpMenu(223, "&Help on Diagram Cards"), "&Help");
    // The new bar starts with its selection commands disabled. It is handed over directly, and
    // must already hold its menus, because items are looked up by id.
    UpdateEditMenu(bar, 0);
    return bar;
}

// Enables or disables the selection commands on the given bar, then Duplicate alone on the bars of
// other diagram cards. A null bar skips only the first part.
void vkDiagramCard::UpdateEditMenu(qzMenuBar* bar, int enable)
{
    if (bar)
        for (int id : selectionCommands)
            if (bar->FindItemForId(id))
                bar->Enable(id, enable);
    // Duplicating works on another card's selection: the other open cards of the type follow.
    for (qzNode* node = CardList.First(); node; node = node->Next()) {
        vkCard* other = (vkCard*)node->Data();
        // The kind is tested before the cast to vkDiagramCard below, and the frame before its menu
        // bar is asked for. This card is left out because its own bar was dealt with above.
        if (other == this || !other->IsKindOf(QZ_CLASSINFO(vkDiagramCard)) || !other->GetFrame())
            continue;
        if (strcmp(((vkDiagramCard*)other)->GetDiagramType(), GetDiagramType()) != 0)
            continue;
        qzMenuBar* otherBar = other->GetFrame()->GetMenuBar();
        if (otherBar && otherBar->FindItemForId(232))
            otherBar->Enable(232, enable);
    }
}

// ---- The card's own commands ----

void vkDiagramCard::EditTitle()
{
    const char* kind = IsExpansionKind(this) ? " (expansion)" : " (top level)";
    qzString message("Please enter title for card of type %s%s", GetDiagramType(), kind);
    // Null leaves the title and the modified marks as they were. An empty text is not null, so it
    // goes on to SetTitle and empties the title.
    char* text = qzGetTextFromUser(message, "Edit Title", title ? title : "", DialogParent(), -1, -1, TRUE);
    if (!text)
        return;
    SetTitle(text);
    SetModified(1);
    IndexModified = TRUE;
}

void vkDiagramCard::OpenDiagramFile()
{
    std::string chosen;
    if (!AskForFile("Select a diagram card filename to open", "dia", "*.dia", qzOPEN, chosen))
        return;
    // Unsaved edits of the hierarchy are offered for saving first, as closing does: the diagram
    // and its expansion cards are about to be replaced.
    vkDiagramCard* root = FindRootCard();
    if (root->IsModified() && !root->SaveIfModified(0))
        return;
    // Added before the read, so the file's directory is already on the search path while the
    // diagram is loaded.
    SearchPath.AddFileDirectory(chosen.c_str());
    // The new file is read and checked before the old diagram goes; one that cannot be read
    // (reported by the load) leaves the card as it was.
    if (!ReadDiagramNamed(chosen.c_str(), true))
        return;
    IndexModified = TRUE;
    if (vkDiagramCanvas* canvas = GetDiagramCanvas())
        canvas->Refresh();
}

// With 0 (Save) the user is asked only when the card has no file name yet; with 1 (Save As) the
// dialog comes up even if it has one. A dialog given up returns before anything is marked or
// written.
void vkDiagramCard::SaveDiagramFile(int askName)
{
    if ((askName || !fileName) && !ChooseFile("Select a diagram card filename to save to", "dia", "*.dia", TRUE, TRUE))
        return;
    IndexModified = TRUE;
    SaveDiagram(fileName);
}

void vkDiagramCard::ExportLispFile()
{
    std::string chosen;
    if (!AskForFile("Select a LISP file to write to", "lsp", "*.lsp", qzSAVE | qzOVERWRITE_PROMPT, chosen))
        return;
    qzBeginBusyCursor();
    ExportLisp(chosen.c_str());
    qzEndBusyCursor();
}

// Adds a control point to each selected plain or curved line when insert is nonzero, and removes
// one otherwise. Selected nodes and arcs drawn in other ways are passed over.
void vkDiagramCard::ChangeControlPoints(int insert)
{
    vkDiagramCanvas* canvas = GetDiagramCanvas();
    if (!canvas || !canvas->GetShapeList())
        return;
    bool changed = false;
    for (CanvasObject* image : SelectedTopImages(canvas)) {
        if (!LineArcType((vkImageRecord*)image->GetClientData()))
            continue;
        // The cast rests on the check above: LineArcType answers non-null only for an arc's
        // record.
        LineObject* line = (LineObject*)image;
        // The handles and the line come off the screen while the line still has its old course.
        // Erased after the change, it would be wiped along the new course and the old one could
        // stay visible.
        line->Select(FALSE);
        line->Erase();
        if (insert)
            line->InsertLineControlPoint();
        else
            line->DeleteLineControlPoint();
        // Selected again so that the command can be repeated on the same line, with handles
        // matching the new points.
        line->Select(TRUE);
        line->Draw();
        changed = true;
    }
    // The bends are kept in the diagram file.
    if (changed)
        SetModified(1);
    Redraw();
}

void vkDiagramCard::ClearDiagram()
{
    if (qzMessageBox("Delete all diagram elements?", "Warning", qzOK | qzCANCEL, DialogParent()) != qzOK)
        return;
    // The expansion cards go first: images with expansion links would otherwise be deleted by
    // force and leave those cards in the index cut off from the hierarchy.
    DeleteExpansionCards();
    DeleteAllImages();
    SetModified(1);
}

// Expands the first selected image that qualifies and ignores the rest of the selection. With
// none, the user may link the card itself instead, which is asked for by passing a null image.
void vkDiagramCard::NewExpansion()
{
    vkDiagramCanvas* canvas = GetDiagramCanvas();
    if (!canvas || !canvas->GetShapeList())
        return;
    for (qzNode* node = canvas->GetShapeList()->First(); node; node = node->Next()) {
        CanvasObject* image = ShapeAt(node);
        if (!image->GetClientData() || !image->Selected())
            continue;
        // A selected part inside a larger image counts only if it is a node image in its own
        // right; other parts are skipped and the search goes on.
        if (image->GetParent() && !IsNodeImage(image))
            continue;
        image->Select(FALSE);
        Redraw();
        CreateExpansion(image, nullptr);
        // Returning here also means that the shape list is not walked further after
        // CreateExpansion may have changed it.
        return;
    }
    if (qzMessageBox("Link this card to an expansion card?", "Message", qzYES_NO, DialogParent()) == qzYES)
        CreateExpansion(nullptr, nullptr);
}

void vkDiagramCard::AnnotateSelection(int add)
{
    vkDiagramCanvas* canvas = GetDiagramCanvas();
    if (!canvas || !canvas->GetShapeList())
        return;
    for (CanvasObject* image : SelectedTopImages(canvas)) {
        vkImageRecord* record = (vkImageRecord*)image->GetClientData();
        // Nodes go straight to their annotation functions; only lines need the deselect, erase and
        // redraw steps below.
        if (record->kind == vkIMAGE_NODE) {
            if (add)
                AddSelectedNodeAnnotations(image);
            else
                DeleteNodeAnnotation(image);
            continue;
        }
        vkArcDefinition* type = LineArcType(record);
        if (!type)
            continue;
        LineObject* line = (LineObject*)image;
        // LineArcType has already established that the record is an arc's and that its object
        // exists, so neither is tested again here.
        const char* imageName = ((vkArcObject*)record->object)->GetArcImageType();
        // As with control points, the line is taken off the screen before its annotations change
        // and drawn again afterwards.
        line->Select(FALSE);
        line->Erase();
        if (add)
            AddSelectedArcAnnotations(type, line, imageName, -1);
        else
            DeleteSelectedArcAnnotations(type, line, imageName);
        line->Select(TRUE);
        line->Draw();
    }
    Redraw();
}

// Makes further images on this card of the objects selected, not copies of the objects: the old
// and new images share one object. The sources come from ItemSelection rather than this card's
// canvas, so they may stand on another card of the hierarchy.
void vkDiagramCard::DuplicateSelection()
{
    vkDiagramCanvas* canvas = GetDiagramCanvas();
    if (!canvas)
        return;
    vkDiagramCard* root = FindRootCard();
    // A snapshot: new images are not selected, but warnings let the user change the selection.
    std::vector<vkItem*> selected;
    for (qzNode* node = ItemSelection.First(); node; node = node->Next())
        selected.push_back((vkItem*)node->Data());
    for (vkItem* item : selected) {
        // Membership is tested first because it compares only the pointer. An item that left the
        // selection during a message box may be deleted, and asking it for its kind would then
        // read freed memory.
        if (!ItemSelection.Member(item) || !item->IsKindOf(QZ_CLASSINFO(vkDiagramItem)))
            continue;
        CanvasObject* source = ((vkDiagramItem*)item)->GetImage();
        vkImageRecord* record = source ? (vkImageRecord*)source->GetClientData() : nullptr;
        if (!record || record->kind != vkIMAGE_NODE || !record->object)
            continue;
        vkCard* owner = record->GetCard();
        if (!owner || !owner->IsKindOf(QZ_CLASSINFO(vkDiagramCard)))
            continue;
        vkDiagramCard* from = (vkDiagramCard*)owner;
        // A diagram object belongs to the root card of its hierarchy, so an image in another
        // hierarchy would show an object its own root does not hold. Such an item is skipped with
        // a warning, and the rest are still tried.
        if (from->FindRootCard() != root) {
            qzMessageBox("Object not in same hierarchy as destination card - ignoring", "Warning", qzOK,
                         DialogParent());
            continue;
        }
        if (strcmp(from->GetDiagramType(), GetDiagramType()) != 0) {
            qzMessageBox("Card types must be identical for this operation!", "Warning", qzOK, DialogParent());
            continue;
        }
        CanvasObject* made = ((vkNodeObject*)record->object)->CreateImage(this, nullptr);
        // A failed creation ends the whole command, unlike the unsuitable items above. Images
        // already made stay.
        if (!made)
            return;
        made->Show(TRUE);
        // The source's position is used only when neither coordinate is above 0. An image at (0,
        // 0) is moved there, while one at (120, 0) counts as placed and stays.
        if (!(made->GetX() > 0) && !(made->GetY() > 0))
            made->Move(source->GetX(), source->GetY(), TRUE);
        // Formatting goes over the images the object lists, so those on other cards are redrawn
        // too, not just the new one.
        record->object->FormatText(1);
        SetModified(1);
    }
}

void vkDiagramCard::TogglePalette()
{
    // The choice follows whether the type has a palette canvas now, not the showPalette flag,
    // which is only set to match. Without a definition the show branch is taken.
    if (definition && PaletteCanvasOf(definition)) {
        ShowPalette(FALSE);
        showPalette = 0;
    } else {
        ShowPalette(TRUE);
        showPalette = 1;
    }
}

void vkDiagramCard::GotoRoot()
{
    vkDiagramCard* root = FindRootCard();
    root->Display(nullptr, FALSE, -1, -1, -1, -1, nullptr);
}

// The ids are those given out in CreateMenuBar, so a change there must be made here too. The
// canvas may be null: the cases that use it here test it, and the methods that need one fetch and
// test their own.
void vkDiagramCard::RunCardCommand(int id)
{
    vkDiagramCanvas* canvas = GetDiagramCanvas();
    switch (id) {
    case 85: EditTitle(); return;
    case 87: OpenDiagramFile(); return;
    case 88: SaveDiagramFile(0); return;
    case 89: SaveDiagramFile(1); return;
    case 200: ExportLispFile(); return;
    case 201:
        if (canvas)
            DeselectAll();
        return;
    case 204: ChangeControlPoints(1); return;
    case 205: ChangeControlPoints(0); return;
    case 206: ClearDiagram(); return;
    case 208: NewExpansion(); return;
    case 213: EditOptions(); return;
    case 215:
        if (canvas) {
            // The whole surface is cleared before the redraw, so remnants outside the shapes'
            // present places go as well.
            if (canvas->GetDC())
                canvas->GetDC()->Clear();
            canvas->Redraw();
        }
        return;
    case 223: ShowHelpKeyword("Diagram cards"); return;
    case 224: ShowToolBar(!showToolBar, 1); return;
    case 229: TogglePalette(); return;
    case 230: AnnotateSelection(1); return;
    case 231: AnnotateSelection(0); return;
    case 232: DuplicateSelection(); return;
    case 237: ShowFileBrowser(DialogParent(), 1, GetDiagramType(), this, 1, 0, 0); return;
    case 249: GotoRoot(); return;
    // The qualified name calls vkCard's own version rather than an override of it, which leaves
    // ids not listed here to the general card commands.
    default: vkCard::OnMenuCommand(id); return;
    }
}

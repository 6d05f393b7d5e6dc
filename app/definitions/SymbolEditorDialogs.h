// The node symbol editor's dialogs of one shape: its own attachment points, and which recorded
// pens and brushes of a metafile shape follow the outline and fill colours a node type gives it.
// "Image properties", which opens both, is vkSymbolEditor::EditImageProperties.
#ifndef MORVA_APP_DEFINITIONS_SYMBOLEDITORDIALOGS_H
#define MORVA_APP_DEFINITIONS_SYMBOLEDITORDIALOGS_H

#include "foundation/qzList.h"
#include "windows/qzDialogBox.h"

#include <string>

class AttachmentPoint;
class CanvasObject;
class DrawOp;
class DrawnObject;
class qzListBox;
class qzText;

// The "%d) ..." text of the numbered drawing operation.
std::string DescribeDrawOp(int number, DrawOp* op);

// Works on copies of the shape's points; only OK moves them into the shape.
class vkAttachmentPointDialog : public qzDialogBox
{
public:
    vkAttachmentPointDialog(CanvasObject* shape, qzWindow* parent, const char* title, Bool modal, int x, int y,
                            int width, int height);
    // Frees the working points still held.
    ~vkAttachmentPointDialog() override;
    // Closing from the frame discards the working points.
    Bool OnClose() override;

    void FillList();
    void ShowFields();
    void StoreFields();
    // The buttons' and the list's work.
    void OnSelectEntry();
    void OnNew();
    void OnDelete();
    void OnOk();
    void OnCancel();
    void DiscardPoints();

    qzListBox* pointList;
    qzList points;  // AttachmentPoint; owned
    qzText* idText;
    qzText* xText;
    qzText* yText;
    CanvasObject* shape;
    AttachmentPoint* currentPoint;
    int nextAttachmentId;
};

class vkMetafileColourDialog : public qzDialogBox
{
public:
    vkMetafileColourDialog(DrawnObject* shape, qzWindow* parent, const char* title, Bool modal, int x, int y,
                           int width, int height);
    ~vkMetafileColourDialog() override;
    Bool OnClose() override;

    // The selected operation joins the outline (pens and brushes) or the fill (brushes) list, once.
    void AddToOutline();
    void AddToFill();
    // The metafile takes both lists, in order.
    void OnOk();
    void OnCancel();

    qzListBox* operationList;
    qzListBox* outlineList;
    qzListBox* fillList;
    DrawnObject* shape;
};

#endif

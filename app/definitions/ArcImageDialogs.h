// The Arc Type Editor's dialogs: "Annotation Properties" (the logical names and mandatory flags of
// an arc image's annotations) and the "Junction Editor" (the junction's size, attachment points,
// two-way use and dog-leg). The "Arc image properties" form is vkArcTypeEditor::EditArcImage,
// defined beside them.
#ifndef MORVA_APP_DEFINITIONS_ARCIMAGEDIALOGS_H
#define MORVA_APP_DEFINITIONS_ARCIMAGEDIALOGS_H

#include "windows/qzDialogBox.h"

#include <string>
#include <vector>

class qzCheckBox;
class qzListBox;
class qzText;
class vkArcImage;
class vkArcImageAnnotation;
class vkArcTypeEditor;

// Modal. The rows are the headings "Start annotations", "Middle annotations" and "End annotations",
// each followed by the annotations of that end. Edits are kept in the dialog and reach the image
// only through OK; Cancel and the close box leave its annotations as they were.
class vkAnnotationPropertiesDialog : public qzDialogBox
{
public:
    vkAnnotationPropertiesDialog(qzWindow* parent, vkArcImage* image);
    // The selected row becomes the current one and fills the fields; a heading leaves them.
    void LoadRow();
    // The fields into the current row's edit.
    void StoreRow();
    // "OK": the edits into the image's annotations.
    void Accept();
    // The close box: the edits go; the dialog only hides (its opener deletes it).
    Bool OnClose() override;

    // An annotation's values as edited so far.
    struct Edit {
        vkArcImageAnnotation* annotation;
        std::string logicalName;
        Bool mandatory;
    };
    // The edit of the row, or null for a heading or no row.
    Edit* EditOfRow(int row);

    vkArcImage* image;
    int currentRow = -1;
    qzListBox* annotationList = nullptr;
    qzText* logicalNameField = nullptr;
    qzCheckBox* mandatoryBox = nullptr;
    std::vector<Edit> edits;
    Bool accepted = FALSE;
};

// Fills and shows the modal dialog for the image, over the parent; returns when it has closed.
void ShowAnnotationProperties(vkArcTypeEditor* editor, vkArcImage* image, qzWindow* parent);

// Modeless, at most one per Arc Type Editor, which is in junction mode while it is open.
class vkJunctionEditor : public qzDialogBox
{
public:
    // Builds the dialog beside the editor's right edge, level with its bottom, and shows it.
    explicit vkJunctionEditor(vkArcTypeEditor* editor);
    // "Clear Junction": refused while the diagram type is in use.
    void ClearJunction();
    // The fields into the arc type's junction settings. A size that is not a number above 0
    // keeps the old one; an attachment that is not a number becomes 0.
    void StoreFields();
    // Stores the fields (also while the type is in use) and ends junction mode.
    Bool OnClose() override;

    vkArcTypeEditor* typeEditor;
    qzText* widthField = nullptr;
    qzText* heightField = nullptr;
    qzText* inputField = nullptr;
    qzText* oneField = nullptr;
    qzText* twoFirstField = nullptr;
    qzText* twoSecondField = nullptr;
    qzText* threeField = nullptr;
    qzCheckBox* twoWayBox = nullptr;
    qzCheckBox* doglegBox = nullptr;
};

#endif

// Images inserted into a media buffer, with the dialog that asks for an image's type. Apart from
// the menus because the panel items and the styles name their alignments alike.
#include "textwidgets/media/qzMediaBuffer.h"

#include "controls/qzButton.h"
#include "controls/qzRadioBox.h"
#include "foundation/qzUtilities.h"
#include "graphics/qzBitmap.h"
#include "textwidgets/media/qzSnip.h"
#include "windows/qzCommonDialogs.h"
#include "windows/qzDialogBox.h"

#include <cstring>

namespace {

struct ImageType {
    const char* label;
    const char* extension;
    long type;
};
const ImageType imageTypes[] = {
    {"Windows Bitmap", "bmp", qzBITMAP_TYPE_BMP},
    {"GIF", "gif", qzBITMAP_TYPE_GIF},
    {"X Bitmap", "xbm", qzBITMAP_TYPE_XBM},
    {"XPM", "xpm", qzBITMAP_TYPE_XPM},
};
const int imageTypeCount = (int)(sizeof imageTypes / sizeof imageTypes[0]);

}  // namespace

// The entry of imageTypes whose extension is the file's (A-Z lowered; an extension longer than 8
// characters counts as none), or -1.
static int qzImageTypeForFileName(const char* fileName)
{
    const char* dot = fileName ? strrchr(fileName, '.') : nullptr;
    if (!dot || strlen(dot + 1) > 8)
        return -1;
    char extension[9];
    int n = 0;
    for (const char* p = dot + 1; *p; ++p)
        extension[n++] = (*p >= 'A' && *p <= 'Z') ? (char)(*p - 'A' + 'a') : *p;
    extension[n] = 0;
    for (int i = 0; i < imageTypeCount; i++)
        if (strcmp(extension, imageTypes[i].extension) == 0)
            return i;
    return -1;
}

// The type the user picks for the file, or 0 when cancelled.
static long qzAskImageType(const char* fileName)
{
    qzAnswerDialogBox* dialog =
        new qzAnswerDialogBox(nullptr, "Image Type", TRUE, -1, -1, -1, -1, qzDEFAULT_DIALOG_STYLE, "dialog");
    if (!dialog->GetHWND()) {
        delete dialog;
        return 0;
    }
    dialog->SetLabelPosition(qzVERTICAL);
    char* choices[imageTypeCount];
    for (int i = 0; i < imageTypeCount; i++)
        choices[i] = (char*)imageTypes[i].label;
    qzRadioBox* format = new qzRadioBox(dialog, nullptr, "Image format:", -1, -1, -1, -1, imageTypeCount, choices,
                                        imageTypeCount, qzFLAT);
    int preselected = qzImageTypeForFileName(fileName);
    if (preselected >= 0)
        format->SetSelection(preselected);
    dialog->NewLine();
    new qzButton(dialog, qzAnswerDialogBox::RefuseProc, "Cancel");
    qzButton* ok = new qzButton(dialog, qzAnswerDialogBox::AcceptProc, "OK");
    ok->SetDefault();
    dialog->Fit();
    dialog->Centre(qzBOTH);
    dialog->Show(TRUE);
    int chosen = format->GetSelection();
    long type = dialog->accepted && chosen >= 0 && chosen < imageTypeCount ? imageTypes[chosen].type : 0;
    delete dialog;
    return type;
}

void qzMediaBuffer::InsertImage(const char* fileName, long type, Bool relative)
{
    char* name = nullptr;
    if (fileName) {
        name = qzCopyString(fileName);
    } else {
        const char* chosen = qzFileSelector("Image", nullptr, nullptr, nullptr, nullptr, qzOPEN);
        if (!chosen || !*chosen)
            return;
        name = qzCopyString(chosen);
    }
    Bool known = FALSE;
    for (const ImageType& t : imageTypes)
        known = known || t.type == type;
    if (!known)
        type = qzAskImageType(name);
    if (type)
        InsertSnip(new qzImageSnip(name, type, relative));
    delete[] name;
}

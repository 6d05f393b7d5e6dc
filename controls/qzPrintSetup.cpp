// PostScript printer settings, paper types and the settings hook of the PostScript device context.
#include "controls/qzPrintSetup.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "controls/qzButton.h"
#include "controls/qzRadioBox.h"
#include "controls/qzText.h"
#include "foundation/qzStandardText.h"
#include "foundation/qzSysUtils.h"
#include "foundation/qzUtilities.h"
#include "graphics/qzPostScriptDC.h"
#include "windows/qzDialogBox.h"

// Keeps the global PostScript print settings and the table of paper sizes, and lets the user edit
// the settings in a dialog. The two qzInitialize functions make and delete the global objects; the
// paper table is also made on demand by the lookups. The PostScript device context reads both
// through a hook object that is installed only while the settings exist. The free functions at
// global level test the settings pointer before using it, whereas the hook object does not, so the
// order of set-up and tear-down matters.
QZ_IMPLEMENT_DYNAMIC_CLASS(qzPrintSetupData, qzObject)
QZ_IMPLEMENT_DYNAMIC_CLASS_ARGS(qzPrintPaperType, qzObject, (nullptr, 0, 0, 0, 0))
QZ_IMPLEMENT_DYNAMIC_CLASS(qzPrintPaperDatabase, qzList)

qzPrintSetupData* qzThePrintSetupData = nullptr;
qzPrintPaperDatabase* qzThePrintPaperDatabase = nullptr;
// References to the pointers themselves, not copies: when the object is made or deleted, both
// names show the change.
qzPrintSetupData*& GlobalPrintSetupData = qzThePrintSetupData;
qzPrintPaperDatabase*& GlobalPaperDatabase = qzThePrintPaperDatabase;

// ---------------------------------------------------------------------------------------------
// Settings

qzPrintSetupData::qzPrintSetupData()
    : printerCommand(nullptr), previewCommand(nullptr), printerOptions(nullptr), printerFile(nullptr),
      orientation(0), scaleX(1.0f), scaleY(1.0f), translateX(0), translateY(0), mode(3), printerPath(nullptr),
      paperName(nullptr), colour(TRUE)
{
}

// A string that was never set is null, which delete[] accepts.
qzPrintSetupData::~qzPrintSetupData()
{
    delete[] printerCommand;
    delete[] previewCommand;
    delete[] printerOptions;
    delete[] printerFile;
    delete[] printerPath;
    delete[] paperName;
}

// Replaces one owned string. With "abc" stored and the text pointing at its "bc", the copy "bc" is
// made before "abc" is freed.
void qzPrintSetupData::Store(char** field, const char* text)
{
    // Compares addresses, not contents: null over null ends here, while equal text at another
    // address is copied again.
    if (*field == text)
        return;
    // Copy first: the text may live inside the string being replaced.
    char* copy = text ? qzCopyString(text) : nullptr;
    delete[] *field;
    *field = copy;
}

qzPrintSetupData& qzPrintSetupData::operator=(const qzPrintSetupData& other)
{
    if (this == &other)
        return *this;
    // Strings go through the setters so that both objects own separate copies; copying the
    // pointers would free them twice.
    SetPrinterCommand(other.printerCommand);
    SetPrintPreviewCommand(other.previewCommand);
    SetPrinterOptions(other.printerOptions);
    translateX = other.translateX;
    translateY = other.translateY;
    scaleX = other.scaleX;
    scaleY = other.scaleY;
    orientation = other.orientation;
    mode = other.mode;
    SetPrinterPath(other.printerPath);
    SetPaperName(other.paperName);
    colour = other.colour;
    return *this;
}

// ---------------------------------------------------------------------------------------------
// Paper

qzPrintPaperType::qzPrintPaperType(const char* name, int wmm, int hmm, int wp, int hp)
    : widthMM(wmm), heightMM(hmm), widthPoints(wp), heightPoints(hp), pageName(qzCopyString(name))
{
}

qzPrintPaperType::~qzPrintPaperType() { delete[] pageName; }

qzPrintPaperDatabase::qzPrintPaperDatabase() : qzList(qzListKeyString) { DeleteContents(TRUE); }

qzPrintPaperDatabase::~qzPrintPaperDatabase() { ClearDatabase(); }

// The points are the millimetres at 72 to the inch, rounded: 210 / 25.4 * 72 is about 595.3,
// stored as 595, and 297 gives 841.9, stored as 842. Nothing is cleared first, so a second call
// appends the four papers again.
void qzPrintPaperDatabase::CreateDatabase()
{
    AddPaperType(qzDEFAULT_PAPER_NAME, 210, 297, 595, 842);
    AddPaperType("A3 297 x 420 mm", 297, 420, 842, 1191);
    AddPaperType("Letter 8 1/2 x 11 in", 216, 279, 612, 791);
    AddPaperType("Legal 8 1/2 x 14 in", 216, 356, 612, 1009);
}

// Leaves a usable but empty table. qzInitializePaperDatabase(TRUE) does not refill it, because the
// object still exists; until CreateDatabase or AddPaperType runs, even the default paper is not
// found.
void qzPrintPaperDatabase::ClearDatabase()
{
    // Set again here so that the papers are freed even if a caller had switched deletion off.
    DeleteContents(TRUE);
    Clear();
}

void qzPrintPaperDatabase::AddPaperType(const char* name, int wmm, int hmm, int wp, int hp)
{
    qzPrintPaperType* paper = new qzPrintPaperType(name, wmm, hmm, wp, hp);
    // The key is the paper's own copy of the name, so the caller's text may go away after the
    // call. No check is made for a name already present.
    Append(paper->pageName, paper);
}

qzPrintPaperType* qzPrintPaperDatabase::FindPaperType(const char* name)
{
    if (!name)
        return nullptr;
    qzNode* node = Find(name);
    // The cast relies on every node holding a qzPrintPaperType, which is what AddPaperType
    // appends.
    return node ? (qzPrintPaperType*)node->Data() : nullptr;
}

// Looks up in two steps: the name from the settings, then the default. A stored name that is not
// in the table therefore yields A4, as does having no settings at all.
qzPrintPaperType* qzFindCurrentPaperType()
{
    qzInitializePaperDatabase(TRUE);
    const char* name = qzThePrintSetupData ? qzThePrintSetupData->GetPaperName() : nullptr;
    qzPrintPaperType* paper = qzThePrintPaperDatabase->FindPaperType(name ? name : qzDEFAULT_PAPER_NAME);
    if (!paper)
        paper = qzThePrintPaperDatabase->FindPaperType(qzDEFAULT_PAPER_NAME);
    return paper;
}

// ---------------------------------------------------------------------------------------------
// What the PostScript device context sees of the global settings

namespace {

// Holds no state: each call goes through the global pointer afresh. The pointer is not tested, so
// these methods may run only while the settings object exists.
class GlobalSettings : public qzPostScriptSettings
{
public:
    const char* GetPrinterFile() override { return qzThePrintSetupData->GetPrinterFile(); }
    void SetPrinterFile(const char* name) override { qzThePrintSetupData->SetPrinterFile(name); }
    int GetPrinterMode() override { return qzThePrintSetupData->GetPrinterMode(); }
    void SetPrinterMode(int m) override { qzThePrintSetupData->SetPrinterMode(m); }
    int GetPrinterOrientation() override { return qzThePrintSetupData->GetPrinterOrientation(); }
    void GetPrinterScaling(float* x, float* y) override { qzThePrintSetupData->GetPrinterScaling(x, y); }
    void GetPrinterTranslation(float* x, float* y) override { qzThePrintSetupData->GetPrinterTranslation(x, y); }
    const char* GetPaperName() override { return qzThePrintSetupData->GetPaperName(); }
    // Copies the four sizes out, so the graphics layer needs no knowledge of the paper class. When
    // the name is not found, the caller's structure stays untouched.
    Bool FindPaperType(const char* name, qzPaperSize* size) override
    {
        qzInitializePaperDatabase(TRUE);
        qzPrintPaperType* paper = qzThePrintPaperDatabase->FindPaperType(name);
        if (!paper)
            return FALSE;
        size->widthMM = paper->widthMM;
        size->heightMM = paper->heightMM;
        size->widthPoints = paper->widthPoints;
        size->heightPoints = paper->heightPoints;
        return TRUE;
    }
    Bool ShowPrinterSettingsDialog(qzWindow* parent) override { return qzShowPrinterSettingsDialog(parent); }
};

// The one instance; its address also tells the tear-down whether the installed hook is this one.
GlobalSettings theHook;

}  // namespace

// With TRUE an existing object is kept and reset, so pointers to the object stay valid, but
// strings fetched from it earlier may have been freed. The output file, scaling, translation and
// colour are not reset.
void qzInitializePrintSetupData(Bool create)
{
    if (create) {
        if (!qzThePrintSetupData)
            qzThePrintSetupData = new qzPrintSetupData;
        qzPrintSetupData* s = qzThePrintSetupData;
        s->SetPrintPreviewCommand(nullptr);
        s->SetPrinterCommand("print");
        s->SetPrinterOptions(nullptr);
        s->SetPrinterOrientation(0);
        s->SetPrinterMode(qzPS_PREVIEW_ONLY);
        s->SetPaperName(qzDEFAULT_PAPER_NAME);
        s->SetPrinterPath("c:\\windows\\system\\");
        // Installed last, once there is an object for the hook to read.
        qzPostScriptSettingsHook = &theHook;
    } else {
        // The hook goes before the object it reads, and a hook installed by someone else is left
        // alone.
        if (qzPostScriptSettingsHook == &theHook)
            qzPostScriptSettingsHook = nullptr;
        delete qzThePrintSetupData;
        // Null makes the forwarders inactive and lets a later TRUE make a new object.
        qzThePrintSetupData = nullptr;
    }
}

void qzInitializePaperDatabase(Bool create)
{
    if (create) {
        // An existing table is left as it is, so papers added by the program survive repeated
        // calls, and the lookups can call this every time.
        if (!qzThePrintPaperDatabase) {
            qzThePrintPaperDatabase = new qzPrintPaperDatabase;
            qzThePrintPaperDatabase->CreateDatabase();
        }
    } else {
        delete qzThePrintPaperDatabase;
        qzThePrintPaperDatabase = nullptr;
    }
}

// ---------------------------------------------------------------------------------------------
// Forwarders

#define QZ_ON_SETTINGS(statement)                                                                                    \
    do {                                                                                                             \
        if (qzThePrintSetupData)                                                                                     \
            qzThePrintSetupData->statement;                                                                          \
    } while (0)

void qzSetPrinterCommand(const char* text) { QZ_ON_SETTINGS(SetPrinterCommand(text)); }
void qzSetPrintPreviewCommand(const char* text) { QZ_ON_SETTINGS(SetPrintPreviewCommand(text)); }
void qzSetPrinterOptions(const char* text) { QZ_ON_SETTINGS(SetPrinterOptions(text)); }
void qzSetPrinterFile(const char* text) { QZ_ON_SETTINGS(SetPrinterFile(text)); }
void qzSetPrinterOrientation(int orientation) { QZ_ON_SETTINGS(SetPrinterOrientation(orientation)); }
void qzSetPrinterScaling(float x, float y) { QZ_ON_SETTINGS(SetPrinterScaling(x, y)); }
void qzSetPrinterTranslation(float x, float y) { QZ_ON_SETTINGS(SetPrinterTranslation(x, y)); }
void qzSetPrinterMode(int mode) { QZ_ON_SETTINGS(SetPrinterMode(mode)); }
void qzSetPrinterPath(const char* path) { QZ_ON_SETTINGS(SetPrinterPath(path)); }

// The string still belongs to the settings: the caller must not free it, and setting the command
// again can invalidate it.
char* qzGetPrinterCommand() { return qzThePrintSetupData ? qzThePrintSetupData->GetPrinterCommand() : nullptr; }
char* qzGetPrintPreviewCommand()
{
    return qzThePrintSetupData ? qzThePrintSetupData->GetPrintPreviewCommand() : nullptr;
}
char* qzGetPrinterOptions() { return qzThePrintSetupData ? qzThePrintSetupData->GetPrinterOptions() : nullptr; }
char* qzGetPrinterFile() { return qzThePrintSetupData ? qzThePrintSetupData->GetPrinterFile() : nullptr; }
int qzGetPrinterOrientation() { return qzThePrintSetupData ? qzThePrintSetupData->GetPrinterOrientation() : 0; }
void qzGetPrinterScaling(float* x, float* y)
{
    *x = *y = 1.0f;
    // The neutral factor 1.0 is stored first, so without settings the caller still gets a usable
    // scale.
    QZ_ON_SETTINGS(GetPrinterScaling(x, y));
}
void qzGetPrinterTranslation(float* x, float* y)
{
    *x = *y = 0;
    QZ_ON_SETTINGS(GetPrinterTranslation(x, y));
}
// Without settings the answer is the preview mode, 2, rather than 0, which would mean sending to
// the printer.
int qzGetPrinterMode() { return qzThePrintSetupData ? qzThePrintSetupData->GetPrinterMode() : qzPS_PREVIEW_ONLY; }
char* qzGetPrinterPath() { return qzThePrintSetupData ? qzThePrintSetupData->GetPrinterPath() : nullptr; }

// Text after the number is ignored: "1.5x" stores 1.5. For "abc" or blanks alone strtod leaves end
// at the start, and the value is not touched.
Bool qzReadSettingsNumber(const char* text, float* value)
{
    if (!text || !*text)
        return TRUE;
    char* end = nullptr;
    double number = strtod(text, &end);
    if (end == text)
        return FALSE;
    *value = (float)number;
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// The "Printer Settings" dialog

namespace {

// The field shows two decimals, and OK reads the text back: a stored 1.234 appears as "1.23" and
// becomes 1.23 even if nobody edits it. The longest float takes 43 characters in this format, so
// the buffer suffices.
qzText* NumberField(qzPanel* panel, const char* label, float value)
{
    char text[64];
    snprintf(text, sizeof text, "%.2f", value);
    return new qzText(panel, nullptr, label, text, -1, -1, 100);
}

}  // namespace

// Fills the controls from the settings, runs the dialog, and after OK reads the controls back.
// Without a settings object there is nothing to edit and the answer is FALSE.
Bool qzShowPrinterSettingsDialog(qzWindow* parent)
{
    qzPrintSetupData* s = qzThePrintSetupData;
    if (!s)
        return FALSE;
    // Covers the building of the dialog; the failure path and the path to Show each end it once.
    qzBeginBusyCursor();
    // The dialog lives only for the call.
    qzAnswerDialogBox* dialog =
        new qzAnswerDialogBox(parent, "Printer Settings", TRUE, 150, 150, 400, 400, qzDEFAULT_DIALOG_STYLE, "dialog");
    if (!dialog->GetHWND()) {
        qzEndBusyCursor();
        delete dialog;
        return FALSE;
    }
    dialog->SetLabelPosition(qzVERTICAL);
    qzButton* ok = new qzButton(dialog, qzAnswerDialogBox::AcceptProc, qzStandardTextTable[qzSTD_OK]);
    new qzButton(dialog, qzAnswerDialogBox::RefuseProc, qzStandardTextTable[qzSTD_CANCEL]);
    dialog->NewLine();
    dialog->NewLine();
    ok->SetDefault();

    char* orientations[] = {(char*)"Portrait", (char*)"Landscape"};
    qzRadioBox* orientation =
        new qzRadioBox(dialog, nullptr, "Orientation: ", -1, -1, -1, -1, 2, orientations, 2, qzFLAT);
    // The button order matches the stored value: 0 is portrait, 1 landscape.
    orientation->SetSelection(s->GetPrinterOrientation());

    // Passes the address of the settings' own field; what it holds afterwards decides whether
    // there is a third mode button.
    qzGetResource("Vintrel", "PSView", &s->previewCommand);
    Bool preview = s->GetPrintPreviewCommand() && s->GetPrintPreviewCommand()[0];
    char* modes[] = {(char*)"Send to Printer", (char*)"Print to File", (char*)"Preview Only"};
    // The count cuts the last label off: without a preview command the radio box gets the first
    // two entries of the array.
    int modeCount = preview ? 3 : 2;
    qzRadioBox* mode = new qzRadioBox(dialog, nullptr, "PostScript:", -1, -1, -1, -1, modeCount, modes, modeCount,
                                      qzFLAT);
    // The button is disabled rather than left out, so button indexes keep matching the mode
    // values.
    mode->Enable(0, FALSE);
    if (preview)
        mode->Enable(2, FALSE);
    // Mode 2 without a preview command fails this test, as modeCount is then 2.
    if (s->GetPrinterMode() >= 0 && s->GetPrinterMode() < modeCount) {
        mode->SetSelection(s->GetPrinterMode());
    } else {
        // A mode without a button of its own: none is chosen, so OK keeps the mode.
        for (int i = 0; i < modeCount; i++)
            if (mode->buttons && mode->buttons[i])
                SendMessageA(mode->buttons[i], BM_SETCHECK, BST_UNCHECKED, 0);
        // The messages above change the look of the buttons; this brings the box's own record in
        // line, which the test after OK depends on.
        mode->selected = -1;
    }

    dialog->NewLine();
    dialog->NewLine();
    float x, y;
    s->GetPrinterScaling(&x, &y);
    qzText* scaleX = NumberField(dialog, "X Scaling: ", x);
    qzText* scaleY = NumberField(dialog, "Y Scaling: ", y);
    dialog->NewLine();
    s->GetPrinterTranslation(&x, &y);
    qzText* translateX = NumberField(dialog, "X Translation: ", x);
    qzText* translateY = NumberField(dialog, "Y Translation: ", y);
    dialog->NewLine();
    dialog->NewLine();

    dialog->Fit();
    qzEndBusyCursor();
    // Modal: the call returns once the dialog is closed, and the controls can still be read until
    // the delete below.
    dialog->Show(TRUE);

    Bool result = dialog->accepted;
    if (result) {
        // A field that does not read as a number keeps the value it had.
        s->GetPrinterScaling(&x, &y);
        // The fields are independent: with 1.0 stored for both, "abc" in X and "2" in Y give 1.0
        // and 2.0.
        qzReadSettingsNumber(scaleX->GetValue(), &x);
        qzReadSettingsNumber(scaleY->GetValue(), &y);
        s->SetPrinterScaling(x, y);
        s->GetPrinterTranslation(&x, &y);
        qzReadSettingsNumber(translateX->GetValue(), &x);
        qzReadSettingsNumber(translateY->GetValue(), &y);
        s->SetPrinterTranslation(x, y);
        // Anything but the second button, including no selection, counts as portrait.
        s->SetPrinterOrientation(orientation->GetSelection() == 1 ? 1 : 0);
        if (mode->GetSelection() >= 0)
            s->SetPrinterMode(mode->GetSelection());
    }
    delete dialog;
    return result;
}

// PostScript printer settings and paper sizes.
//
// One global settings object (qzThePrintSetupData) and one global paper database
// (qzThePrintPaperDatabase) serve the PostScript device context, the print preview and the generic
// print dialogs. The device context sits in the graphics layer below: it reaches these objects
// through qzPostScriptSettingsHook, which the controls layer points at them while they exist.
#ifndef MORVA_CONTROLS_QZPRINTSETUP_H
#define MORVA_CONTROLS_QZPRINTSETUP_H

#include "foundation/qzList.h"
#include "foundation/qzObject.h"

class qzWindow;

// The paper every lookup falls back to.
#define qzDEFAULT_PAPER_NAME "A4 210 x 297 mm"

// PostScript modes of the settings.
enum { qzPS_SEND_TO_PRINTER = 0, qzPS_PRINT_TO_FILE = 1, qzPS_PREVIEW_ONLY = 2 };

class qzPrintSetupData : public qzObject
{
    QZ_DECLARE_DYNAMIC_CLASS(qzPrintSetupData)
public:
    qzPrintSetupData();
    ~qzPrintSetupData() override;
    qzPrintSetupData(const qzPrintSetupData&) = delete;
    // Copies everything but the output file, which stays as it was.
    qzPrintSetupData& operator=(const qzPrintSetupData& other);

    // Each string setter stores a copy (null stores null); the pointer already stored changes nothing.
    void SetPrinterCommand(const char* text) { Store(&printerCommand, text); }
    void SetPrintPreviewCommand(const char* text) { Store(&previewCommand, text); }
    void SetPrinterOptions(const char* text) { Store(&printerOptions, text); }
    void SetPrinterFile(const char* text) { Store(&printerFile, text); }
    void SetPrinterPath(const char* text) { Store(&printerPath, text); }
    void SetPaperName(const char* text) { Store(&paperName, text); }
    char* GetPrinterCommand() const { return printerCommand; }
    char* GetPrintPreviewCommand() const { return previewCommand; }
    char* GetPrinterOptions() const { return printerOptions; }
    char* GetPrinterFile() const { return printerFile; }
    char* GetPrinterPath() const { return printerPath; }
    char* GetPaperName() const { return paperName; }

    void SetPrinterOrientation(int value) { orientation = value; }
    int GetPrinterOrientation() const { return orientation; }
    void SetPrinterScaling(float x, float y)
    {
        scaleX = x;
        scaleY = y;
    }
    void GetPrinterScaling(float* x, float* y) const
    {
        *x = scaleX;
        *y = scaleY;
    }
    void SetPrinterTranslation(float x, float y)
    {
        translateX = x;
        translateY = y;
    }
    void GetPrinterTranslation(float* x, float* y) const
    {
        *x = translateX;
        *y = translateY;
    }
    void SetPrinterMode(int value) { mode = value; }
    int GetPrinterMode() const { return mode; }
    void SetColour(Bool flag) { colour = flag; }
    Bool GetColour() const { return colour; }

    char* printerCommand;
    char* previewCommand;
    char* printerOptions;
    char* printerFile;
    int orientation;
    float scaleX, scaleY;
    float translateX, translateY;
    int mode;
    char* printerPath;
    char* paperName;
    Bool colour;

private:
    static void Store(char** field, const char* text);
};

class qzPrintPaperType : public qzObject
{
    QZ_DECLARE_DYNAMIC_CLASS(qzPrintPaperType)
public:
    // The name is copied (null as empty text).
    qzPrintPaperType(const char* name, int widthMM, int heightMM, int widthPoints, int heightPoints);
    ~qzPrintPaperType() override;
    qzPrintPaperType(const qzPrintPaperType&) = delete;
    qzPrintPaperType& operator=(const qzPrintPaperType&) = delete;

    int widthMM;
    int heightMM;
    int widthPoints;
    int heightPoints;
    char* pageName;
};

// Paper types keyed by name; the database deletes them with itself.
class qzPrintPaperDatabase : public qzList
{
    QZ_DECLARE_DYNAMIC_CLASS(qzPrintPaperDatabase)
public:
    qzPrintPaperDatabase();
    ~qzPrintPaperDatabase() override;

    // Adds A4, A3, Letter and Legal.
    void CreateDatabase();
    void ClearDatabase();
    void AddPaperType(const char* name, int widthMM, int heightMM, int widthPoints, int heightPoints);
    // Exactly that name (case-sensitive), or null; the database keeps it.
    qzPrintPaperType* FindPaperType(const char* name);
};

extern qzPrintSetupData* qzThePrintSetupData;
extern qzPrintPaperDatabase* qzThePrintPaperDatabase;
// The same objects under the names the window core's documentation uses.
extern qzPrintSetupData*& GlobalPrintSetupData;
extern qzPrintPaperDatabase*& GlobalPaperDatabase;

// TRUE makes the global settings with the library's defaults (and points the PostScript device
// context at them); FALSE deletes them.
void qzInitializePrintSetupData(Bool create);
// TRUE makes and fills the global paper database when there is none; FALSE deletes it.
void qzInitializePaperDatabase(Bool create);
// The paper of the global settings: its own name, else the default paper; null when neither is
// in the database (the database is made first when there is none).
qzPrintPaperType* qzFindCurrentPaperType();

// Forwarders to the global settings (they do nothing, or answer null or 0, while there are none).
void qzSetPrinterCommand(const char* text);
void qzSetPrintPreviewCommand(const char* text);
void qzSetPrinterOptions(const char* text);
void qzSetPrinterFile(const char* text);
void qzSetPrinterOrientation(int orientation);
void qzSetPrinterScaling(float x, float y);
void qzSetPrinterTranslation(float x, float y);
void qzSetPrinterMode(int mode);
void qzSetPrinterPath(const char* path);
char* qzGetPrinterCommand();
char* qzGetPrintPreviewCommand();
char* qzGetPrinterOptions();
char* qzGetPrinterFile();
int qzGetPrinterOrientation();
void qzGetPrinterScaling(float* x, float* y);
void qzGetPrinterTranslation(float* x, float* y);
int qzGetPrinterMode();
char* qzGetPrinterPath();

// The modal "Printer Settings" dialog on the global settings: TRUE when confirmed (the choices
// are stored), FALSE when cancelled (nothing stored).
Bool qzShowPrinterSettingsDialog(qzWindow* parent);

// Reads a scaling or translation field: an empty text keeps the value; a text that does not
// start with a number is refused (FALSE) and keeps it too.
Bool qzReadSettingsNumber(const char* text, float* value);

#endif

// Resource files: read as a program loads its resource file (with the "#include" files it names),
// as a string in file form and as bare clauses, then every entry built as a program builds it:
// menu bars, menus, bitmaps, icons, and dialog boxes and panels with their controls (made
// hidden). The input is also read as an include file of identifiers.
#include "fuzz_harness.h"

#include "controls/qzResource.h"
#include "foundation/qzSysUtils.h"
#include "graphics/qzBitmap.h"
#include "windows/qzDialogBox.h"
#include "windows/qzMenu.h"

#include <string.h>

namespace {

const char* const dictionary[] = {"static char *", " = \"", "\";\n", "#define ", "#include ", "\\\"", "\\\n",
                                  "menu(name = ", "menubar(name = ", "dialog(name = ", "panel(name = ",
                                  "bitmap(name = ", "icon(name = ", "control = [", "menu = [", "bitmap = [",
                                  "icon = [", "'qzBITMAP_TYPE_BMP'", "'qzBITMAP_TYPE_XBM_DATA'", "windows", "[]",
                                  "qzButton", "qzListBox", "qzChoice", "qzRadioBox", "qzGauge", "qzScrollBar", "qzMultiText",
                                  "qzMessage", "qzGroupBox", "'qzDEFAULT_DIALOG_STYLE'", "-1", "'qzSWISS'",
                                  "2147483647", "'FFFFFF'", nullptr};

int warnings = 0;
void CountWarning(const char*) { warnings++; }

// The include file the seeds name, found from the scratch folder as a program finds one from its
// own folder.
const char* const includeName = "resource-idents.h";

void SetUp()
{
    qzResourceWarningHook = CountWarning;
    qzSetWorkingDirectory(fuzz::ScratchPath("").c_str());
    FILE* include = fopen(fuzz::ScratchPath(includeName).c_str(), "w");
    if (include) {
        fputs("/* identifiers */\n#define idm_open 101\n#define idm_exit 102 /* last */\n#define idm_big 99999999999\n",
              include);
        fclose(include);
    }
}
void TearDown() { qzResourceWarningHook = nullptr; }

std::string Escaped(const std::string& path)
{
    std::string out;
    for (char c : path)
        out += c == '\\' ? std::string("\\\\\\\\") : std::string(1, c);
    return out;
}

void Seeds(std::vector<fuzz::Bytes>& out)
{
    std::string picture = fuzz::ScratchPath("resource-seed.bmp");
    qzBitmap(6, 5, -1).SaveFile(picture.c_str(), qzBITMAP_TYPE_BMP);
    // The include comes last: resource strings hold no "#include", and a string stops at it.
    out.push_back("#define idm_more 103\n"
                  "static char *file = \"menu(name = 'file', menu = ['File', 0, '', ['Open', idm_open, 'Opens'],"
                  " [], ['Exit', idm_exit], ['More', 0, '', ['Deep', idm_more]]]).\";\n"
                  "static char *bar = \"menubar(name = 'bar', menu = [['File', 0, '', ['New', 1]],"
                  " ['Help', 0, '', ['About', 2]]]).\";\n"
                  "#include \"" + std::string(includeName) + "\"\n");
    out.push_back("static char *pic = \"bitmap(name = 'pic', bitmap = [\\\"" + Escaped(picture) +
                  "\\\", 'qzBITMAP_TYPE_BMP', 'windows', 16], bitmap = [\\\"" + Escaped(picture) +
                  "\\\", 'qzBITMAP_TYPE_BMP', 'windows', 256], bitmap = [other, '']).\";\n"
                  "static char *ic = \"icon(name = 'ic', icon = [fafa_icn, 'qzBITMAP_TYPE_ICO_RESOURCE', windows, 16],"
                  " icon = [\\\"" + Escaped(picture) + "\\\", 'qzBITMAP_TYPE_BMP']).\";\n");
    out.push_back(std::string() + "static char *box = \"dialog(name = 'box', title = 'A box', x = 20, y = 30,\\\n"
                  "  width = 300, height = 200, style = 'qzDEFAULT_DIALOG_STYLE | qzCAPTION',\\\n"
                  "  button_font = [12, 'qzSWISS', 'qzNORMAL', 'qzBOLD', 0, 'Arial'],\\\n"
                  "  background_colour = [200, 210, 220],\\\n"
                  "  control = [qzButton, 'Press', '', 'press', 10, 10, 80, 24, [12, 'qzMODERN']],\\\n"
                  "  control = [qzText, 'Name', '', 'name', 10, 50, 200, -1, 'Fred'],\\\n"
                  "  control = [qzListBox, 'List', '', 'list', 10, 90, 120, 80, [one, two], qzMULTIPLE],\\\n"
                  "  control = [qzSlider, 'Level', '', 'slider', 10, 170, 150, -1, 5, 1, 10]).\";\n"
                  "static char *p = \"panel(name = p, width = 300, height = 200,\\\n"
                  "  control = [qzCheckBox, 'Tick', '', 'tick', 260, 50, -1, -1, 1],\\\n"
                  "  control = [qzButton, '', '', 'picButton', 100, 10, -1, -1, pic],\\\n"
                  "  control = [qzMessage, '', '', 'picMessage', 300, 10, -1, -1, 'pic'],\\\n"
                  "  control = [qzMultiText, 'Notes', '', 'notes', 10, 90, 200, 60, 'line one', [11, 'qzROMAN']],\\\n"
                  "  control = [qzRadioButton, 'Radio', '', 'radio', 260, 80, -1, -1, 1],\\\n"
                  "  control = [qzGauge, 'Progress', '', 'gauge', 260, 110, 150, 20, 30, 200],\\\n"
                  "  control = [qzScrollBar, '', 'qzVERTICAL', 'scroll', 480, 10, 20, 150, 5, 10, 100, 20],\\\n"
                  "  control = [qzGroupBox, 'Group', '', 'group', 250, 160, 200, 80],\\\n"
                  "  control = [qzChoice, 'Pick', '', 'pick', 200, 260, 100, -1, [red, green]],\\\n"
                  "  control = [qzRadioBox, 'Box', '', 'box', 10, 310, -1, -1, [x, y, z], 1]).\";\n"
                  "static char *pic = \"bitmap(name = 'pic', bitmap = [\\\"" + Escaped(picture) +
                  "\\\", 'qzBITMAP_TYPE_BMP']).\";\n");
    // Bare clauses, as a program reads resources from a string of its own.
    out.push_back("dialog(name = coloured, title = 'Coloured', x = 30, y = 40, width = 200, height = 150,\n"
                  "  background_colour = '20A040', label_colour = '0000FF', button_colour = 'FF0000',\n"
                  "  label_font = [11], button_font = [13],\n"
                  "  control = [qzMessage, 'Hello there', '', 'hello', 20, 10]).\n"
                  "panel(name = plain, title = 'Plain panel', width = 120, height = 80).\n"
                  "menu(name = m, menu = ['M', 1, 'help', ['Sub', 2]]).\n");
}

void Build(qzResourceTable& table)
{
    std::vector<std::string> names;
    table.BeginFind();
    while (qzNode* node = table.Next())
        if (node->HasStringKey())
            names.push_back(node->key.string);
    for (const std::string& name : names) {
        qzItemResource* entry = table.FindResource(name.c_str());
        const char* type = entry ? entry->GetType() : nullptr;
        if (!type)
            continue;
        if (strcmp(type, "qzMenu") == 0) {
            delete qzResourceCreateMenuBar(name.c_str(), &table);
            delete qzResourceCreateMenu(name.c_str(), &table);
        } else if (strcmp(type, "qzBitmap") == 0) {
            delete qzResourceCreateBitmap(name.c_str(), &table);
        } else if (strcmp(type, "qzIcon") == 0) {
            delete qzResourceCreateIcon(name.c_str(), &table);
        } else if (strcmp(type, "qzDialogBox") == 0 || strcmp(type, "qzPanel") == 0) {
            // A dialog box entry as a dialog box, a panel entry into a dialog box of its own.
            qzDialogBox* box = new qzDialogBox;
            box->LoadFromResource(nullptr, name.c_str(), &table);
            delete box;
        }
    }
}

void Run(fuzz::Input& input)
{
    std::string text = input.Copy();
    warnings = 0;
    qzResourceTable fromFile;
    if (!qzResourceParseFile(input.File(), &fromFile))
        input.Fail("the resource file could not be opened");
    Build(fromFile);
    int fileWarnings = warnings;
    qzResourceTable identifiers;
    qzResourceParseIncludeFile(input.File(), &identifiers);
    // The same text from a string reads the same way but for includes: only read here, as the
    // entries are built above.
    qzResourceTable fromString;
    qzResourceParseString(text.c_str(), &fromString);
    warnings = 0;
    qzResourceTable bare;
    qzResourceParseData(text.c_str(), &bare);
    Build(bare);
    // A text is refused when it reads cleanly neither as a file nor as bare clauses.
    if (fileWarnings && warnings)
        input.Refused();
}

const fuzz::Reader reader = {"resource", ".wxr", 750, Seeds, nullptr, dictionary, Run, SetUp, TearDown, false};
fuzz::Registration registration(reader);

}  // namespace

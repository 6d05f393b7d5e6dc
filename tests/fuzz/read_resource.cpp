// Resource files: read in file form and as bare clauses, then every menu bar, menu, bitmap and
// icon entry built as a program builds them (dialogs are read, not shown: that needs a desktop).
#include "fuzz_harness.h"

#include "controls/qzResource.h"
#include "graphics/qzBitmap.h"
#include "windows/qzMenu.h"

#include <string.h>

namespace {

const char* const dictionary[] = {"static char *", " = \"", "\";\n", "#define ", "#include ", "\\\"", "\\\n",
                                  "menu(name = ", "menubar(name = ", "dialog(name = ", "panel(name = ",
                                  "bitmap(name = ", "icon(name = ", "control = [", "menu = [", "bitmap = [",
                                  "icon = [", "'qzBITMAP_TYPE_BMP'", "'qzBITMAP_TYPE_XBM_DATA'", "windows", "[]",
                                  "qzButton", "qzListBox", "'qzDEFAULT_DIALOG_STYLE'", "-1", "'qzSWISS'", nullptr};

int warnings = 0;
void CountWarning(const char*) { warnings++; }

void SetUp() { qzResourceWarningHook = CountWarning; }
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
    out.push_back("#define idm_open 101\n#define idm_exit 102\n"
                  "static char *file = \"menu(name = 'file', menu = ['File', 0, '', ['Open', idm_open, 'Opens'],"
                  " [], ['Exit', idm_exit], ['More', 0, '', ['Deep', 7]]]).\";\n"
                  "static char *bar = \"menubar(name = 'bar', menu = [['File', 0, '', ['New', 1]],"
                  " ['Help', 0, '', ['About', 2]]]).\";\n");
    out.push_back("static char *pic = \"bitmap(name = 'pic', bitmap = [\\\"" + Escaped(picture) +
                  "\\\", 'qzBITMAP_TYPE_BMP', 'windows', 16], bitmap = [\\\"" + Escaped(picture) +
                  "\\\", 'qzBITMAP_TYPE_BMP', 'windows', 256], bitmap = [other, '']).\";\n"
                  "static char *ic = \"icon(name = 'ic', icon = [fafa_icn, 'qzBITMAP_TYPE_ICO_RESOURCE', windows, 16],"
                  " icon = [\\\"" + Escaped(picture) + "\\\", 'qzBITMAP_TYPE_BMP']).\";\n");
    out.push_back("static char *box = \"dialog(name = 'box', title = 'A box', x = 20, y = 30,\\\n"
                  "  width = 300, height = 200, style = 'qzDEFAULT_DIALOG_STYLE | qzCAPTION',\\\n"
                  "  button_font = [12, 'qzSWISS', 'qzNORMAL', 'qzBOLD', 0, 'Arial'],\\\n"
                  "  background_colour = [200, 210, 220],\\\n"
                  "  control = [qzButton, 'Press', '', 'press', 10, 10, 80, 24, [12, 'qzMODERN']],\\\n"
                  "  control = [qzText, 'Name', '', 'name', 10, 50, 200, -1, 'Fred'],\\\n"
                  "  control = [qzListBox, 'List', '', 'list', 10, 90, 120, 80, [one, two], qzMULTIPLE],\\\n"
                  "  control = [qzSlider, 'Level', '', 'slider', 10, 170, 150, -1, 5, 1, 10]).\";\n"
                  "static char *p = \"panel(name = p, width = 300, height = 200,\\\n"
                  "  control = [qzCheckBox, 'Tick', '', 'tick', 260, 50, -1, -1, 1]).\";\n");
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
        }
    }
}

void Run(fuzz::Input& input)
{
    std::string text = input.Copy();
    warnings = 0;
    qzResourceTable fileForm;
    qzResourceParseString(text.c_str(), &fileForm);
    Build(fileForm);
    qzResourceTable bare;
    qzResourceParseData(text.c_str(), &bare);
    Build(bare);
    if (warnings)
        input.Refused();
}

const fuzz::Reader reader = {"resource", ".wxr", 1500, Seeds, nullptr, dictionary, Run, SetUp, TearDown, false};
fuzz::Registration registration(reader);

}  // namespace

/*
 * Builds and looks up block types, the named sets of font and colour changes that can be applied
 * to text. An entry owns private copies of its name and colour strings and frees them when it is
 * destroyed. A mapping collects entries by type number and hands out their values, where -1 or a
 * null colour means "leave this attribute alone". Callers without a mapping of their own share one
 * default table, built on the first request.
 */
#include "textwidgets/enhanced/qzFontMapping.h"

#include "foundation/qzUtilities.h"
#include "graphics/qzDC.h"
#include "graphics/qzFont.h"
#include "graphics/qzGDIObject.h"

QZ_IMPLEMENT_DYNAMIC_CLASS(qzFontMappingStructure, qzObject)
QZ_IMPLEMENT_DYNAMIC_CLASS(qzFontMapping, qzList)

namespace {

char* CopyOrNull(const char* text)
{
    return text ? qzCopyString(text) : nullptr;
}

}  // namespace

qzFontMappingStructure::qzFontMappingStructure()
    : name(nullptr), blockType(-1), pointSize(-1), family(-1), style(-1), weight(-1), sectionFlag(-1), underline(-1),
      colourName(nullptr), drawingFunction(qzCOPY)
{
}

qzFontMappingStructure::qzFontMappingStructure(int type, int size, int fontFamily, int fontStyle, int fontWeight,
                                               const char* colour, const char* entryName, int section,
                                               int underlined)
    : name(CopyOrNull(entryName)), blockType(type), pointSize(size), family(fontFamily), style(fontStyle),
      weight(fontWeight), sectionFlag(section), underline(underlined), colourName(CopyOrNull(colour)),
      drawingFunction(qzCOPY)
{
}

qzFontMappingStructure::~qzFontMappingStructure()
{
    delete[] name;
    delete[] colourName;
}

qzFontMappingStructure* qzFontMappingStructure::Copy() const
{
    // The constructor duplicates both strings, so the two entries can be deleted independently. It
    // has no parameters for the drawing function and background, which must therefore be carried
    // over separately.
    qzFontMappingStructure* copy = new qzFontMappingStructure(blockType, pointSize, family, style, weight,
                                                              colourName, name, sectionFlag, underline);
    copy->drawingFunction = drawingFunction;
    copy->textBackground = textBackground;
    return copy;
}

qzFont* qzFontMappingStructure::GetFont() const
{
    if (!GlobalFontList)
        return nullptr;
    // Values of -1 are passed on as they stand: "Normal text" asks the list for -1 in all four.
    return GlobalFontList->FindOrCreateFont(pointSize, family, style, weight, FALSE, nullptr);
}

void qzFontMappingStructure::SetName(const char* text)
{
    // Copied before the old name is freed, so the text may be the entry's own name.
    char* copy = CopyOrNull(text);
    delete[] name;
    name = copy;
}

qzFontMapping::qzFontMapping() : modified(FALSE) {}

void qzFontMapping::AddMapping(int blockType, int pointSize, int family, int style, int weight,
                               const char* colourName, const char* name, int sectionFlag, int underline)
{
    AppendEntry(new qzFontMappingStructure(blockType, pointSize, family, style, weight, colourName, name,
                                           sectionFlag, underline));
}

Bool qzFontMapping::GetMapping(int blockType, int* pointSize, int* family, int* style, int* weight,
                               char** colourName, char** name, int* sectionFlag, int* underline) const
{
    qzFontMappingStructure* entry = FindByType(blockType);
    // On FALSE the caller's variables are left untouched.
    if (!entry)
        return FALSE;
    *pointSize = entry->pointSize;
    *family = entry->family;
    *style = entry->style;
    *weight = entry->weight;
    *colourName = entry->colourName;
    *name = entry->name;
    *sectionFlag = entry->sectionFlag;
    *underline = entry->underline;
    return TRUE;
}

int qzFontMapping::GetLargestType() const
{
    // Starting at 0 keeps entries of type -1 from counting. The editor numbers a new type one
    // above this result: 15 for the untouched default table, 1 for an empty mapping.
    int largest = 0;
    for (qzNode* node = First(); node; node = node->Next()) {
        int type = ((qzFontMappingStructure*)node->Data())->blockType;
        if (type > largest)
            largest = type;
    }
    return largest;
}

qzFontMapping* qzGetDefaultFontMapping()
{
    // Every caller gets the same object, so a change made through one window's mapping shows in
    // all that share it.
    static qzFontMapping* shared = nullptr;
    if (shared)
        return shared;
    shared = new qzFontMapping;
    // Blocks refer to their type by number, so renumbering an entry changes what existing blocks
    // mean.
    shared->AddMapping(1, -1, -1, -1, -1, nullptr, "Normal text", -1, -1);
    shared->AddMapping(14, -1, qzMODERN, -1, -1, nullptr, "Teletype", -1, -1);
    shared->AddMapping(12, 10, -1, -1, -1, nullptr, "Small text", -1, -1);
    shared->AddMapping(2, -1, -1, -1, -1, "RED", "Red", -1, -1);
    shared->AddMapping(3, -1, -1, -1, -1, "BLUE", "Blue", -1, -1);
    shared->AddMapping(4, -1, -1, -1, -1, "FOREST GREEN", "Green", -1, -1);
    shared->AddMapping(7, -1, -1, qzITALIC, -1, nullptr, "Italic", -1, -1);
    shared->AddMapping(8, -1, -1, -1, qzBOLD, nullptr, "Bold", -1, -1);
    shared->AddMapping(13, -1, -1, qzITALIC, -1, "RED", "Red italic", -1, -1);
    // The headings set weight, style and colour outright: red italic text becomes upright, bold
    // and black, whereas "Bold" would change only its weight.
    shared->AddMapping(5, 20, qzSWISS, qzNORMAL, qzBOLD, "BLACK", "Large heading", -1, -1);
    shared->AddMapping(6, 14, qzSWISS, qzNORMAL, qzBOLD, "BLACK", "Small heading", -1, -1);
    return shared;
}

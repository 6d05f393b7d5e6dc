/*
 * Keeps the appearance entries that say how blocks of each type are drawn. A mapping starts with
 * the reserved entry and grows through AddMapping, while GetMapping looks entries up by type. Each
 * entry owns its two strings, and GetFont turns its four font values into a font from the global
 * list.
 */
#include "textwidgets/hypertext/qzHyperTextMapping.h"

#include "foundation/qzUtilities.h"
#include "graphics/qzDC.h"
#include "graphics/qzFont.h"

QZ_IMPLEMENT_DYNAMIC_CLASS(qzHTMappingStructure, qzObject)
QZ_IMPLEMENT_DYNAMIC_CLASS(qzHyperTextMapping, qzList)

namespace {

// Keeps null apart from "": an absent colour means the enclosing text's colour.
char* CopyOrNull(const char* text)
{
    return text ? qzCopyString(text) : nullptr;
}

}  // namespace

qzHTMappingStructure::qzHTMappingStructure()
    : name(nullptr), blockType(-1), pointSize(-1), family(-1), style(-1), weight(-1), sectionFlag(-1), visible(-1),
      colourName(nullptr), drawingFunction(qzCOPY)
{
}

qzHTMappingStructure::qzHTMappingStructure(int type, int size, int fontFamily, int fontStyle, int fontWeight,
                                           const char* colour, const char* entryName, int section, int shown)
    : name(CopyOrNull(entryName)), blockType(type), pointSize(size), family(fontFamily), style(fontStyle),
      weight(fontWeight), sectionFlag(section), visible(shown), colourName(CopyOrNull(colour)),
      drawingFunction(qzCOPY)
{
}

qzHTMappingStructure::~qzHTMappingStructure()
{
    delete[] name;
    delete[] colourName;
}

qzHTMappingStructure* qzHTMappingStructure::Copy() const
{
    // The constructor duplicates both strings, so either entry can be deleted first. It takes no
    // drawing function or background, hence the two assignments after it.
    qzHTMappingStructure* copy = new qzHTMappingStructure(blockType, pointSize, family, style, weight, colourName,
                                                          name, sectionFlag, visible);
    copy->drawingFunction = drawingFunction;
    copy->textBackground = textBackground;
    return copy;
}

qzFont* qzHTMappingStructure::GetFont() const
{
    if (!GlobalFontList)
        return nullptr;
    // The values go in as they stand, a -1 included; nothing of the enclosing text is filled in
    // here.
    return GlobalFontList->FindOrCreateFont(pointSize, family, style, weight, FALSE, nullptr);
}

qzHyperTextMapping::qzHyperTextMapping()
{
    // With no value of its own, a block marked by dragging keeps the font and colour of the text
    // around it.
    AddMapping(qzRESERVED_BLOCK_TYPE, -1, -1, -1, -1, nullptr, qzRESERVED_BLOCK_NAME, -1, -1);
}

void qzHyperTextMapping::AddMapping(int blockType, int pointSize, int family, int style, int weight,
                                    const char* colourName, const char* name, int sectionFlag, int visible)
{
    AppendEntry(new qzHTMappingStructure(blockType, pointSize, family, style, weight, colourName, name, sectionFlag,
                                         visible));
}

Bool qzHyperTextMapping::GetMapping(int blockType, int* pointSize, int* family, int* style, int* weight,
                                    char** colourName, char** name, int* sectionFlag, int* visible) const
{
    // Without an entry the caller's variables stay untouched. The two strings handed out belong to
    // the entry: the caller must not delete them or use them after it is gone.
    qzHTMappingStructure* entry = FindByType(blockType);
    if (!entry)
        return FALSE;
    *pointSize = entry->pointSize;
    *family = entry->family;
    *style = entry->style;
    *weight = entry->weight;
    *colourName = entry->colourName;
    *name = entry->name;
    *sectionFlag = entry->sectionFlag;
    *visible = entry->visible;
    return TRUE;
}

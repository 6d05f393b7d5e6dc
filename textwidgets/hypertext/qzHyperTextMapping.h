// Block-type mappings: how the hypertext window draws the blocks of each type.
//
// An entry names a block type and the appearance of its blocks: point size, family, style,
// weight, colour, whether the text is shown and whether a block of the type starts a section.
// Values of -1 (and an absent colour) take the enclosing text's, so an entry changes only what it
// names. Every mapping holds the reserved type 9999 "RESERVED", the type of blocks marked by
// dragging; ClearMappings keeps it.
#ifndef MORVA_TEXTWIDGETS_HYPERTEXT_QZHYPERTEXTMAPPING_H
#define MORVA_TEXTWIDGETS_HYPERTEXT_QZHYPERTEXTMAPPING_H

#include "graphics/qzColour.h"
#include "textwidgets/qzBlockTypeList.h"

class qzFont;

// The type of blocks marked by dragging; its entry is named qzRESERVED_BLOCK_NAME.
const int qzRESERVED_BLOCK_TYPE = 9999;

class qzHTMappingStructure : public qzObject
{
    QZ_DECLARE_DYNAMIC_CLASS(qzHTMappingStructure)
public:
    // Every value -1, no name and no colour.
    qzHTMappingStructure();
    // Copies both strings (null stays null); drawing function qzCOPY, no background.
    qzHTMappingStructure(int blockType, int pointSize, int family, int style, int weight, const char* colourName,
                         const char* name, int sectionFlag, int visible);
    ~qzHTMappingStructure() override;
    qzHTMappingStructure(const qzHTMappingStructure&) = delete;
    qzHTMappingStructure& operator=(const qzHTMappingStructure&) = delete;

    // A new entry with every field, the strings copied.
    qzHTMappingStructure* Copy() const;
    // The shared font of the font list with this size, family, style and weight (made when
    // missing); null while there is no font list.
    qzFont* GetFont() const;

    char* name;
    int blockType;
    int pointSize;
    int family;
    int style;
    int weight;
    int sectionFlag;
    int visible;
    char* colourName;
    int drawingFunction;
    qzColour textBackground;  // not set: none
};

// The entries keyed by block type, in the order they were added.
class qzHyperTextMapping : public qzBlockTypeList<qzHTMappingStructure>
{
    QZ_DECLARE_DYNAMIC_CLASS(qzHyperTextMapping)
public:
    // Holds the reserved entry alone.
    qzHyperTextMapping();

    // Appends an entry; one of a type already present is kept behind the earlier one.
    void AddMapping(int blockType, int pointSize, int family, int style, int weight, const char* colourName,
                    const char* name, int sectionFlag, int visible);
    // The first entry of the type: its values (the strings are the entry's own), TRUE; FALSE when
    // there is none.
    Bool GetMapping(int blockType, int* pointSize, int* family, int* style, int* weight, char** colourName,
                    char** name, int* sectionFlag, int* visible) const;
};

#endif

// Font mappings: the block types of the enhanced text window.
//
// An entry names a block type and the font and colour changes that applying it to a stretch of
// text makes: point size, family, style, weight, underlining and foreground colour. The changes
// are applied once, as styles, so -1 (and an absent colour) leaves that attribute as the text has
// it. Media type definitions own one mapping each; windows without one use the shared default
// mapping. Unlike the hypertext mapping, a new font mapping is empty.
#ifndef MORVA_TEXTWIDGETS_ENHANCED_QZFONTMAPPING_H
#define MORVA_TEXTWIDGETS_ENHANCED_QZFONTMAPPING_H

#include "graphics/qzColour.h"
#include "textwidgets/qzBlockTypeList.h"

class qzFont;
class qzWindow;

class qzFontMappingStructure : public qzObject
{
    QZ_DECLARE_DYNAMIC_CLASS(qzFontMappingStructure)
public:
    // Every value -1, no name and no colour, drawing function qzCOPY, no background.
    qzFontMappingStructure();
    // Copies both strings (null stays null).
    qzFontMappingStructure(int blockType, int pointSize, int family, int style, int weight, const char* colourName,
                           const char* name, int sectionFlag, int underline);
    ~qzFontMappingStructure() override;
    qzFontMappingStructure(const qzFontMappingStructure&) = delete;
    qzFontMappingStructure& operator=(const qzFontMappingStructure&) = delete;

    // A new entry with every field, the strings copied.
    qzFontMappingStructure* Copy() const;
    // The shared font of the font list with this size, family, style and weight, not underlined
    // and without a face name (made when missing); null while there is no font list.
    qzFont* GetFont() const;
    // Replaces the name with a copy of the text.
    void SetName(const char* text);

    char* name;
    int blockType;
    int pointSize;
    int family;       // qzDEFAULT ... qzTELETYPE
    int style;        // qzNORMAL, qzITALIC, qzSLANT
    int weight;       // qzNORMAL, qzLIGHT, qzBOLD
    int sectionFlag;  // 1 marks a section type; kept and edited, not used by the window
    int underline;    // any value but -1 turns underlining on
    char* colourName;
    int drawingFunction;
    qzColour textBackground;  // not set: none
};

// The entries keyed by block type, in the order they were added (qzBlockTypeList gives the
// lookups by type and name, the iteration over the types, ClearMappings, and deleting and
// retyping an entry).
class qzFontMapping : public qzBlockTypeList<qzFontMappingStructure>
{
    QZ_DECLARE_DYNAMIC_CLASS(qzFontMapping)
public:
    // Empty, not modified.
    qzFontMapping();

    // Appends an entry keyed by its type; one of a type already present stays behind the earlier.
    void AddMapping(int blockType, int pointSize, int family, int style, int weight, const char* colourName,
                    const char* name, int sectionFlag, int underline);
    // Appends the entry, which the mapping then owns, keyed by its type.
    void AddEntry(qzFontMappingStructure* entry) { AppendEntry(entry); }
    // The first entry of the type: its values (the strings are the entry's own), TRUE; FALSE when
    // there is none.
    Bool GetMapping(int blockType, int* pointSize, int* family, int* style, int* weight, char** colourName,
                    char** name, int* sectionFlag, int* underline) const;
    // The largest block type of the entries, 0 when there are none (or none above 0).
    int GetLargestType() const;

    // The block-type editor on this mapping, a modal dialog: returns once it is closed. While an
    // editor is open, this only brings it to the front.
    void Edit(qzWindow* parent);

    // Set when the block-type editor stores into the mapping; its owner clears it.
    Bool IsModified() const { return modified; }
    void SetModified(Bool flag) { modified = flag; }

private:
    Bool modified;
};

// The shared default mapping, made on first use and kept for the rest of the run.
qzFontMapping* qzGetDefaultFontMapping();

#endif

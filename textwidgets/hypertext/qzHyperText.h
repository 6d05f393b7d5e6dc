// The hypertext model: marked-up text of typed, nested blocks, read from and written to hypertext
// files, with its index of links, its selection and sections, and the text queries, insertion and
// translation walk that scripts use. It holds no window: qzHyperTextWindow (qzHyperTextWindow.h)
// derives from it and a canvas, and a program may read a file's bytes into a model of its own.
//
// File format. Each line of text may hold
//   \hy-TYPE{ID}{ text }   a block of that type and id (the character after ID may be any);
//   { text }               a plain group, whose braces are part of the text;
// and blocks and groups nest and may span lines. TYPE and ID are 1 to 10 digits and at most
// 2147483647; other markup stays text. A line beginning "\hyindex{" starts the index section: a
// title line ("title"), entry lines "SOURCE TARGET [file]" and a closing line beginning "}".
// Lines end with CR LF (a bare LF reads the same). The writer writes no index section.
//
// The model is a flat list of chunks: every line begins with a line start, and each block start,
// group start and group end is a chunk of its own carrying the text that follows it up to the next
// markup. A position is (line, char): char counts the characters of the line's chunk texts, line
// breaks are no characters, and spans include both ends.
#ifndef MORVA_TEXTWIDGETS_HYPERTEXT_QZHYPERTEXT_H
#define MORVA_TEXTWIDGETS_HYPERTEXT_QZHYPERTEXT_H

#include "foundation/qzHashTable.h"
#include "foundation/qzList.h"
#include "graphics/qzColour.h"

#include <stddef.h>
#include <stdio.h>

#include <string>
#include <utility>
#include <vector>

class qzFont;
class qzHTMappingStructure;
class qzHyperTextMapping;

// Chunk kinds.
enum {
    qzHT_BLOCK_START = 1,  // "\hy-TYPE{ID}{"
    qzHT_GROUP_START = 2,  // a "{" that opens no block; its text begins with the brace
    qzHT_GROUP_END = 3,    // a "}"; the text of one that closes a plain group begins with the brace
    qzHT_LINE_START = 4
};

// Events of the translation walk (OnTranslate).
enum {
    qzHT_TRANSLATE_BLOCK_START = 1,
    qzHT_TRANSLATE_BLOCK_END = 2,
    qzHT_TRANSLATE_DOCUMENT_START = 3,
    qzHT_TRANSLATE_DOCUMENT_END = 4,
    qzHT_TRANSLATE_PARAGRAPH_END = 5
};

class qzTextChunk : public qzObject
{
    QZ_DECLARE_DYNAMIC_CLASS(qzTextChunk)
public:
    qzTextChunk(int kind = qzHT_LINE_START, int line = -1, int blockType = -1, int blockId = -1);

    int GetLength() const { return (int)text.size(); }

    int kind;
    int line;           // the line it lies on (line starts from the start, the rest once styled)
    int blockType;      // a block start's type, else -1
    int blockId;        // a block start's id; for the rest the innermost enclosing block's, or -1
    int closedBlockId;  // a group end's block, -1 for a plain group or nothing open
    int selected;       // a block start of a selected block
    std::string text;
    // The appearance, set when styles are computed.
    qzFont* font;
    qzColour textColour;
    qzColour textBackground;  // not set: white
    int drawingFunction;
    int visible;
    int sectionFlag;  // 1: this block start begins a section
};

// One entry of the index section: the key in the index table is the source block id.
class HypertextItem : public qzObject
{
    QZ_DECLARE_DYNAMIC_CLASS(HypertextItem)
public:
    HypertextItem();
    HypertextItem(const char* fileName, int targetId);
    ~HypertextItem() override;
    HypertextItem(const HypertextItem&) = delete;
    HypertextItem& operator=(const HypertextItem&) = delete;

    char* fileName;
    int targetId;
};

class qzHyperTextBase
{
public:
    qzHyperTextBase();
    virtual ~qzHyperTextBase();
    qzHyperTextBase(const qzHyperTextBase&) = delete;
    qzHyperTextBase& operator=(const qzHyperTextBase&) = delete;

    // ---- Text and file format ----
    // Replaces the text and the index with what the bytes of a hypertext file hold; fileName is
    // the file the index's entries without a file name belong to. Every block id read is
    // registered (qzRegisterId), so that new ids stay above it. Styles are not computed.
    void ReadBytes(const char* bytes, size_t length, const char* fileName);
    // The file's bytes for the chunks as they stand: no line break after the last line.
    void WriteBytes(std::string* out) const;
    // Empties the chunks and the selection; no lines.
    void ClearText();
    // Deletes the index entries.
    void ClearIndex();
    int GetLineCount() const { return lineCount; }
    // The title from the index section; "" when none was read.
    void SetTitle(const char* title);
    char* GetTitle() { return title; }
    void SetEditable(Bool flag) { editable = flag; }
    Bool IsEditable() const { return editable; }
    Bool IsModified() const { return modified; }
    void ClearModified() { modified = FALSE; }

    // ---- Blocks ----
    // A fresh id from the class library's counter.
    virtual int NewBlockId();
    // Marks the characters from (startLine, startChar) to (endLine, endChar), both included, as a
    // block. A char beyond its line's end counts on into the following lines. Groups and blocks
    // that begin or end at the range's first or last character are taken in where that makes the
    // block's inside balanced. FALSE, changing nothing, when a line or a position is missing, the
    // end lies before the start or the range crosses the edge of a group or block.
    Bool AddBlock(int startChar, int startLine, int endChar, int endLine, int type, int id);
    // Removes the block's markup (its text stays); FALSE when there is no such block.
    Bool ClearBlock(int id);
    // Block ids in text order; -1 at the end.
    int GetFirstBlock();
    int GetNextBlock();
    // Sets the modified flag even for an id that does not exist.
    void SetBlockType(int id, int type);
    int GetBlockType(int id);
    // The block's text, whole chunk texts while they fit in size - 1 characters; "" when there is
    // no such block.
    void GetBlockText(char* buffer, int size, int id);
    qzTextChunk* FindBlockStart(int id);
    // Selects or deselects a block and tells OnSelectBlock. A block of the reserved type loses its
    // markup when it is deselected. The screen follows after ComputeChunkStyles.
    void SelectBlock(int id, Bool select);
    Bool IsSelected(int id) const;
    // Selected block ids in the order they were selected; -1 at the end.
    int GetFirstSelection();
    int GetNextSelection();
    virtual void OnSelectBlock(int id, Bool selected);

    // ---- Appearance and sections ----
    // The mapping stays the caller's.
    void SetMapping(qzHyperTextMapping* mapping);
    qzHyperTextMapping* GetMapping() const { return mapping; }
    // Recomputes every chunk's appearance, line and enclosing block, and the section list.
    void ComputeChunkStyles();
    // Whether selected blocks get a coloured background (else they are inverted).
    virtual Bool IsColourDisplay() { return TRUE; }
    // Sets the displayed range to the section that holds the block (-1: the beginning of the
    // text) and gives the line the block starts on; FALSE, changing nothing, when there is no
    // such block or no text.
    Bool ComputeDisplayRange(int id, int* targetLine);

    // ---- Text queries and insertion ----
    // -1 when there is no such line.
    int GetLineLength(int line);
    // The position of the count-th character counted from (line, ch) on, across line ends; a
    // count that runs past the text's end gives its last character. FALSE when the line is
    // missing.
    Bool GetOffsetPosition(int line, int ch, int count, int* outLine, int* outChar);
    // The span's characters (at most size - 1 of them); each line end in it is a blank with
    // blanks set, else a newline. The buffer is left alone when line1 is missing.
    void GetSpanText(char* buffer, int size, int line1, int char1, int line2, int char2, Bool blanks);
    // Finds the pattern from (line, ch) on, line ends matching blanks; TRUE with the match's
    // position, FALSE with the text's end.
    Bool StringSearch(const char* pattern, int* line, int* ch, Bool ignoreCase);
    // Inserts the text at (line, ch) (a char beyond the line's end: at its end); each newline
    // starts a new line. A missing line is appended first. Gives the position just after the
    // inserted text. The caller computes styles afterwards.
    Bool InsertText(int line, int ch, int* endLine, int* endChar, const char* text);

    // ---- Translation ----
    // Opens translator file 1 or 2 for writing (text mode), closing one open under that number.
    // The file is written beside its name and takes the place of a file of that name when closed
    // (FALSE when it could not be written whole; the old file then stays).
    Bool TranslatorOpenFile(int which, const char* name);
    Bool TranslatorCloseFile(int which);
    // To file 1, 2 or both (-1), those that are open.
    void TranslatorOutput(int which, const char* text);
    // Walks the text once, telling OnTranslate of each block boundary and copying the text to the
    // translator files.
    void Translate();
    virtual void OnTranslate(int event, int blockType, int blockId);

    // ---- State ----
    Bool modified;
    Bool editable;
    qzList selection;  // integer keys: the selected ids
    qzNode* selectionCursor;
    std::vector<qzTextChunk*> sections;  // block starts that begin sections, in text order
    int currentSection;                  // index into sections, -1 for none
    char* title;
    qzList chunks;  // owns its chunks
    qzHyperTextMapping* mapping;
    qzHTMappingStructure* defaultEntry;  // the mapping's "Default", or null
    qzHashTable indexTable;              // source block id -> HypertextItem, owned
    qzNode* blockCursor;
    int lineCount;
    int displayFirst, displayLast;  // the lines on show
    int savedSectionId;             // the section kept by SaveViewPosition, -1 for none
    FILE* translatorFiles[2];
    std::string translatorNames[2];  // the files they replace when closed

protected:
    // The line start of the line, null when there is none.
    qzNode* LineNode(int line);
    // The text of the line.
    void LineText(int line, std::string* out);
    // Forgets the line index after the chunks changed.
    void LinesChanged() { lineIndexValid = false; }
    qzNode* FindBlockStartNode(int id);
    // The group end that closes the block or group the node starts, by nesting; null when none.
    qzNode* FindClosingNode(qzNode* start) const;
    // Unlinks and deletes a chunk, keeping the cursors and the section list valid.
    void DeleteChunkNode(qzNode* node);

private:
    // One line of text; open holds the groups open so far (a block's id, -1 for a plain group).
    void ReadTextLine(const char* text, size_t length, std::vector<int>* open);
    // Reads the index section from its title line (lines[i]: offset and length in bytes) on;
    // answers the index of the line after its closing line.
    size_t ReadIndexSection(const char* bytes, const std::vector<std::pair<size_t, size_t>>& lines, size_t i,
                            const char* fileName);
    // The chunk that holds the line's char-th character, counting on into later lines, and the
    // character's offset in it; null when the text ends first.
    qzNode* ChunkAtChar(int line, int ch, int* offset);

    std::vector<qzNode*> lineIndex;
    bool lineIndexValid;
};

#endif

#include "textwidgets/hypertext/qzHyperText.h"

#include "foundation/qzPathUtils.h"
#include "foundation/qzUtilities.h"
#include "graphics/qzDC.h"
#include "graphics/qzFont.h"
#include "graphics/qzGDIObject.h"
#include "textwidgets/hypertext/qzHyperTextMapping.h"

#include <limits.h>
#include <string.h>

#include <algorithm>

QZ_IMPLEMENT_DYNAMIC_CLASS(qzTextChunk, qzObject)
QZ_IMPLEMENT_DYNAMIC_CLASS(HypertextItem, qzObject)

namespace {

inline qzTextChunk* ChunkOf(qzNode* node)
{
    return (qzTextChunk*)node->Data();
}

inline bool IsLineStart(qzNode* node)
{
    return node && ChunkOf(node)->kind == qzHT_LINE_START;
}

// A group end whose text begins with the brace of the plain group it closes (or of a "}" that
// closes nothing, which stays text).
inline bool CarriesBrace(const qzTextChunk* chunk)
{
    return chunk->kind == qzHT_GROUP_END && !chunk->text.empty() && chunk->text[0] == '}';
}

// The decimal number at s[at]: its digit count, or 0 when there is no number there, the run of
// digits is longer than 10 or its value is above 2147483647.
size_t ReadNumber(const char* s, size_t n, size_t at, int* value)
{
    size_t digits = 0;
    long long v = 0;
    while (at + digits < n && s[at + digits] >= '0' && s[at + digits] <= '9') {
        if (digits == 10)
            return 0;
        v = v * 10 + (s[at + digits] - '0');
        digits++;
    }
    if (digits == 0 || v > INT_MAX)
        return 0;
    *value = (int)v;
    return digits;
}

// "\hy-TYPE{ID}{" at s[i], the character after ID being any: the type, the id and where the
// block's text begins.
bool ReadBlockStart(const char* s, size_t n, size_t i, int* type, int* id, size_t* after)
{
    if (n - i < 6 || memcmp(s + i + 1, "hy-", 3) != 0)
        return false;
    size_t p = i + 4;
    size_t digits = ReadNumber(s, n, p, type);
    if (!digits)
        return false;
    p += digits;
    if (p >= n || s[p] != '{')
        return false;
    p++;
    digits = ReadNumber(s, n, p, id);
    if (!digits)
        return false;
    p += digits + 1;  // the id's closing character, whatever it is
    if (p >= n || s[p] != '{')
        return false;
    *after = p + 1;
    return true;
}

inline char Fold(char c)
{
    return c >= 'A' && c <= 'Z' ? (char)(c - 'A' + 'a') : c;
}

inline bool SameChar(char a, char b, bool ignoreCase)
{
    return ignoreCase ? Fold(a) == Fold(b) : a == b;
}

// What a chunk looks like while styles are computed.
struct Look {
    int pointSize, family, style, weight, visible, function;
    const char* colourName;
    qzColour background;
    qzFont* font;
    qzColour colour;
};

// What the entry names replaces the look's; what it leaves at -1 (or without a colour) stays.
void Overlay(Look* look, const qzHTMappingStructure* entry)
{
    look->pointSize = entry->pointSize >= 0 ? entry->pointSize : look->pointSize;
    look->family = entry->family >= 0 ? entry->family : look->family;
    look->style = entry->style >= 0 ? entry->style : look->style;
    look->weight = entry->weight >= 0 ? entry->weight : look->weight;
    look->visible = entry->visible >= 0 ? entry->visible : look->visible;
    look->colourName = entry->colourName ? entry->colourName : look->colourName;
}

void ResolveLook(Look* look)
{
    look->font = GlobalFontList ? GlobalFontList->FindOrCreateFont(look->pointSize, look->family, look->style,
                                                                   look->weight, FALSE, nullptr)
                                : nullptr;
    const qzColour* named = look->colourName && GlobalColourDatabase
                                ? GlobalColourDatabase->FindColour(look->colourName)
                                : nullptr;
    look->colour = named ? *named : qzColour(0, 0, 0);
}

// The fonts and colours of the looks resolved so far in one style computation: a text uses few
// looks, and the font list and colour database are searched one entry at a time.
class LookCache
{
public:
    void Resolve(Look* look)
    {
        for (const Look& known : looks)
            if (known.pointSize == look->pointSize && known.family == look->family && known.style == look->style &&
                known.weight == look->weight && known.colourName == look->colourName) {
                look->font = known.font;
                look->colour = known.colour;
                return;
            }
        ResolveLook(look);
        looks.push_back(*look);
    }

private:
    std::vector<Look> looks;
};

qzColour NamedColour(const char* name, unsigned char r, unsigned char g, unsigned char b)
{
    const qzColour* found = GlobalColourDatabase ? GlobalColourDatabase->FindColour(name) : nullptr;
    return found ? *found : qzColour(r, g, b);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Chunks and index entries

qzTextChunk::qzTextChunk(int chunkKind, int chunkLine, int type, int id)
    : kind(chunkKind), line(chunkLine), blockType(type), blockId(id), closedBlockId(-1), selected(0),
      font(nullptr), drawingFunction(qzCOPY), visible(1), sectionFlag(0)
{
}

HypertextItem::HypertextItem() : fileName(qzCopyString("")), targetId(-1) {}

HypertextItem::HypertextItem(const char* file, int target) : fileName(qzCopyString(file)), targetId(target) {}

HypertextItem::~HypertextItem()
{
    delete[] fileName;
}

// ---------------------------------------------------------------------------------------------
// The model

qzHyperTextBase::qzHyperTextBase()
    : modified(FALSE), editable(TRUE), selection(qzListKeyInteger), selectionCursor(nullptr), currentSection(-1),
      title(qzCopyString("")), chunks(qzListKeyNone), mapping(nullptr), defaultEntry(nullptr),
      indexTable(qzListKeyInteger, 1000), blockCursor(nullptr), lineCount(0), displayFirst(0), displayLast(0),
      savedSectionId(-1), translatorFiles{nullptr, nullptr}, lineIndexValid(false)
{
    chunks.DeleteContents(TRUE);
}

qzHyperTextBase::~qzHyperTextBase()
{
    TranslatorCloseFile(1);
    TranslatorCloseFile(2);
    ClearIndex();
    delete[] title;
}

void qzHyperTextBase::ClearIndex()
{
    indexTable.BeginFind();
    while (qzNode* node = indexTable.Next())
        delete node->Data();
    indexTable.Clear();
}

void qzHyperTextBase::SetTitle(const char* text)
{
    char* copy = qzCopyString(text);
    delete[] title;
    title = copy;
}

void qzHyperTextBase::ClearText()
{
    chunks.Clear();
    selection.Clear();
    selectionCursor = nullptr;
    blockCursor = nullptr;
    sections.clear();
    currentSection = -1;
    lineCount = 0;
    LinesChanged();
}

// ---------------------------------------------------------------------------------------------
// Reading and writing the file format

void qzHyperTextBase::ReadBytes(const char* bytes, size_t length, const char* fileName)
{
    ClearIndex();
    ClearText();
    if (!bytes)
        length = 0;
    // Lines end at line feeds, a carriage return before one belonging to the line end; the piece
    // after the last line feed is a line too.
    std::vector<std::pair<size_t, size_t>> lines;
    size_t at = 0;
    for (;;) {
        const char* feed = length > at ? (const char*)memchr(bytes + at, '\n', length - at) : nullptr;
        if (!feed) {
            lines.push_back({at, length - at});
            break;
        }
        size_t end = (size_t)(feed - bytes);
        size_t textEnd = end > at && bytes[end - 1] == '\r' ? end - 1 : end;
        lines.push_back({at, textEnd - at});
        at = end + 1;
    }
    std::vector<int> open;  // the groups open so far: a block's id, -1 for a plain group
    for (size_t i = 0; i < lines.size();) {
        const char* text = bytes ? bytes + lines[i].first : "";
        size_t n = lines[i].second;
        i++;
        if (n >= 9 && memcmp(text, "\\hyindex{", 9) == 0)
            i = ReadIndexSection(bytes, lines, i, fileName);
        else
            ReadTextLine(text, n, &open);
    }
}

size_t qzHyperTextBase::ReadIndexSection(const char* bytes, const std::vector<std::pair<size_t, size_t>>& lines,
                                         size_t i, const char* fileName)
{
    if (i >= lines.size())
        return i;
    // The title line: a quote, the title, a quote.
    const char* text = bytes + lines[i].first;
    size_t n = lines[i].second;
    i++;
    if (n > 1) {
        const char* quote = (const char*)memchr(text + 1, '"', n - 1);
        size_t end = quote ? (size_t)(quote - text) : n;
        if (end > 1)
            SetTitle(std::string(text + 1, end - 1).c_str());
    }
    // Entries up to the closing line: SOURCE, one character, TARGET, and optionally one character
    // and a file name. Lines that do not begin with two numbers are passed over.
    while (i < lines.size()) {
        text = bytes + lines[i].first;
        n = lines[i].second;
        i++;
        if (n > 0 && text[0] == '}')
            break;
        int source = 0, target = 0;
        size_t sourceDigits = ReadNumber(text, n, 0, &source);
        if (!sourceDigits)
            continue;
        size_t targetDigits = ReadNumber(text, n, sourceDigits + 1, &target);
        if (!targetDigits)
            continue;
        size_t nameAt = sourceDigits + 1 + targetDigits + 1;
        std::string name = nameAt < n ? std::string(text + nameAt, n - nameAt) : std::string();
        if (name.empty() && fileName)
            name = fileName;
        indexTable.Put((intptr_t)source, new HypertextItem(name.c_str(), target));
    }
    return i;
}

void qzHyperTextBase::ReadTextLine(const char* text, size_t n, std::vector<int>* open)
{
    qzTextChunk* current = new qzTextChunk(qzHT_LINE_START, lineCount);
    size_t runStart = 0;
    // The text gathered since the last markup goes to the current chunk, which joins the list.
    auto finish = [&](size_t upTo) {
        current->text.append(text + runStart, upTo - runStart);
        chunks.Append(current);
    };
    size_t i = 0;
    while (i < n) {
        char c = text[i];
        int type = 0, id = 0;
        size_t after = 0;
        if (c == '\\' && ReadBlockStart(text, n, i, &type, &id, &after)) {
            finish(i);
            current = new qzTextChunk(qzHT_BLOCK_START, -1, type, id);
            open->push_back(id);
            qzRegisterId(id);
            i = runStart = after;
        } else if (c == '{') {
            finish(i);
            current = new qzTextChunk(qzHT_GROUP_START);
            current->text = "{";
            open->push_back(-1);
            i = runStart = i + 1;
        } else if (c == '}') {
            finish(i);
            current = new qzTextChunk(qzHT_GROUP_END);
            if (!open->empty()) {
                current->closedBlockId = open->back();
                open->pop_back();
            }
            // The brace of a plain group is text; so is one that closes nothing, which is kept
            // so that writing the file gives it back.
            if (current->closedBlockId < 0)
                current->text = "}";
            i = runStart = i + 1;
        } else {
            i++;
        }
    }
    finish(n);
    lineCount++;
    LinesChanged();
}

void qzHyperTextBase::WriteBytes(std::string* out) const
{
    out->clear();
    char number[16];
    for (qzNode* node = chunks.First(); node; node = node->Next()) {
        const qzTextChunk* chunk = ChunkOf(node);
        switch (chunk->kind) {
        case qzHT_LINE_START:
            if (node != chunks.First())
                out->append("\r\n");
            break;
        case qzHT_BLOCK_START:
            out->append("\\hy-");
            snprintf(number, sizeof number, "%d", chunk->blockType);
            out->append(number);
            out->append("{");
            snprintf(number, sizeof number, "%d", chunk->blockId);
            out->append(number);
            out->append("}{");
            break;
        case qzHT_GROUP_END:
            if (chunk->closedBlockId >= 0)
                out->append("}");
            break;
        default: break;
        }
        out->append(chunk->text);
    }
}

// ---------------------------------------------------------------------------------------------
// Lines and chunks

qzNode* qzHyperTextBase::LineNode(int line)
{
    if (!lineIndexValid) {
        lineIndex.clear();
        for (qzNode* node = chunks.First(); node; node = node->Next())
            if (IsLineStart(node))
                lineIndex.push_back(node);
        lineIndexValid = true;
    }
    return line >= 0 && (size_t)line < lineIndex.size() ? lineIndex[(size_t)line] : nullptr;
}

void qzHyperTextBase::LineText(int line, std::string* out)
{
    out->clear();
    qzNode* node = LineNode(line);
    if (!node)
        return;
    do {
        out->append(ChunkOf(node)->text);
        node = node->Next();
    } while (node && !IsLineStart(node));
}

int qzHyperTextBase::GetLineLength(int line)
{
    qzNode* node = LineNode(line);
    if (!node)
        return -1;
    int length = 0;
    do {
        length += ChunkOf(node)->GetLength();
        node = node->Next();
    } while (node && !IsLineStart(node));
    return length;
}

qzNode* qzHyperTextBase::FindBlockStartNode(int id)
{
    for (qzNode* node = chunks.First(); node; node = node->Next()) {
        qzTextChunk* chunk = ChunkOf(node);
        if (chunk->kind == qzHT_BLOCK_START && chunk->blockId == id)
            return node;
    }
    return nullptr;
}

qzTextChunk* qzHyperTextBase::FindBlockStart(int id)
{
    qzNode* node = FindBlockStartNode(id);
    return node ? ChunkOf(node) : nullptr;
}

qzNode* qzHyperTextBase::FindClosingNode(qzNode* start) const
{
    int depth = 0;
    for (qzNode* node = start; node; node = node->Next()) {
        int kind = ChunkOf(node)->kind;
        if (kind == qzHT_BLOCK_START || kind == qzHT_GROUP_START)
            depth++;
        else if (kind == qzHT_GROUP_END && --depth == 0)
            return node;
    }
    return nullptr;
}

void qzHyperTextBase::DeleteChunkNode(qzNode* node)
{
    qzTextChunk* chunk = ChunkOf(node);
    if (blockCursor == node)
        blockCursor = node->Next();
    auto section = std::find(sections.begin(), sections.end(), chunk);
    if (section != sections.end()) {
        int index = (int)(section - sections.begin());
        sections.erase(section);
        // The section before a removed current one becomes current.
        if (index <= currentSection)
            currentSection--;
    }
    if (chunk->kind == qzHT_LINE_START)
        LinesChanged();
    chunks.DeleteNode(node);
}

qzNode* qzHyperTextBase::ChunkAtChar(int line, int ch, int* offset)
{
    qzNode* node = LineNode(line);
    if (!node || ch < 0)
        return nullptr;
    int start = 0;
    for (; node; node = node->Next()) {
        int length = ChunkOf(node)->GetLength();
        if (ch < start + length) {
            *offset = ch - start;
            return node;
        }
        start += length;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Blocks

int qzHyperTextBase::NewBlockId()
{
    return (int)qzNewId();
}

Bool qzHyperTextBase::AddBlock(int startChar, int startLine, int endChar, int endLine, int type, int id)
{
    if (type < 0 || id < 0)
        return FALSE;
    int startOffset = 0, endOffset = 0;
    qzNode* start = ChunkAtChar(startLine, startChar, &startOffset);
    qzNode* end = ChunkAtChar(endLine, endChar, &endOffset);
    if (!start || !end)
        return FALSE;
    // The end must not lie before the start.
    if (start == end) {
        if (endOffset < startOffset)
            return FALSE;
    } else {
        qzNode* node = start;
        while (node && node != end)
            node = node->Next();
        if (!node)
            return FALSE;
    }
    // The markup inside the new block, [firstIn, stop), must balance, or the file written would
    // read back with other blocks and with braces added to the text. A brace of a plain group at
    // the start is a character of the range, so its group is inside. Markup that stands at the
    // same character as either end may be taken in to balance the range: opening markup before
    // its first character, block ends after its last; a range that still does not balance
    // crosses the edge of a group or block and is refused.
    qzNode* firstIn = start->Next();
    if (startOffset == 0 && (ChunkOf(start)->kind == qzHT_GROUP_START || CarriesBrace(ChunkOf(start))))
        firstIn = start;
    qzNode* stop = end->Next();
    int depth = 0, lowest = 0;
    for (qzNode* node = firstIn; node != stop; node = node->Next()) {
        int kind = ChunkOf(node)->kind;
        if (kind == qzHT_BLOCK_START || kind == qzHT_GROUP_START)
            depth++;
        else if (kind == qzHT_GROUP_END)
            lowest = std::min(lowest, --depth);
    }
    while (lowest < 0) {
        qzNode* before = firstIn->Previous();
        int gap = before == start ? startOffset : before ? ChunkOf(before)->GetLength() : 1;
        if (gap != 0 || (ChunkOf(before)->kind != qzHT_BLOCK_START && ChunkOf(before)->kind != qzHT_GROUP_START))
            return FALSE;
        firstIn = before;
        depth++;
        lowest++;
    }
    qzNode* last = end;  // the last node inside; the closer goes after it
    size_t keep = (size_t)endOffset + 1;
    while (depth > 0) {
        if (ChunkOf(last)->text.size() > keep || !stop || ChunkOf(stop)->kind != qzHT_GROUP_END ||
            CarriesBrace(ChunkOf(stop)))
            return FALSE;
        last = stop;
        stop = stop->Next();
        keep = 0;
        depth--;
    }
    // The end first, so that splitting the start does not move it.
    const bool splitStart = firstIn == start->Next();
    qzTextChunk* lastChunk = ChunkOf(last);
    qzTextChunk* closer = new qzTextChunk(qzHT_GROUP_END);
    closer->closedBlockId = id;
    closer->text = lastChunk->text.substr(keep);
    lastChunk->text.resize(keep);
    chunks.Insert(last->Next(), closer);

    qzTextChunk* opener = new qzTextChunk(qzHT_BLOCK_START, -1, type, id);
    if (splitStart) {
        qzTextChunk* first = ChunkOf(start);
        opener->text = first->text.substr((size_t)startOffset);
        first->text.resize((size_t)startOffset);
    }
    chunks.Insert(splitStart ? start->Next() : firstIn, opener);
    qzRegisterId(id);
    modified = TRUE;
    return TRUE;
}

Bool qzHyperTextBase::ClearBlock(int id)
{
    qzNode* start = FindBlockStartNode(id);
    if (!start || !start->Previous())
        return FALSE;
    qzNode* closer = FindClosingNode(start);
    if (qzNode* selected = selection.Find((intptr_t)id)) {
        if (selectionCursor == selected)
            selectionCursor = selected->Next();
        selection.DeleteNode(selected);
    }
    ChunkOf(start->Previous())->text.append(ChunkOf(start)->text);
    DeleteChunkNode(start);
    // A block left open at the end of the text has no end to remove.
    if (closer) {
        ChunkOf(closer->Previous())->text.append(ChunkOf(closer)->text);
        DeleteChunkNode(closer);
    }
    modified = TRUE;
    return TRUE;
}

int qzHyperTextBase::GetFirstBlock()
{
    blockCursor = chunks.First();
    return GetNextBlock();
}

int qzHyperTextBase::GetNextBlock()
{
    while (blockCursor) {
        qzTextChunk* chunk = ChunkOf(blockCursor);
        blockCursor = blockCursor->Next();
        if (chunk->kind == qzHT_BLOCK_START)
            return chunk->blockId;
    }
    return -1;
}

void qzHyperTextBase::SetBlockType(int id, int type)
{
    modified = TRUE;
    qzTextChunk* chunk = FindBlockStart(id);
    // A negative type could not be written back as markup.
    if (chunk && type >= 0)
        chunk->blockType = type;
}

int qzHyperTextBase::GetBlockType(int id)
{
    qzTextChunk* chunk = FindBlockStart(id);
    return chunk ? chunk->blockType : -1;
}

void qzHyperTextBase::GetBlockText(char* buffer, int size, int id)
{
    if (!buffer || size <= 0)
        return;
    buffer[0] = 0;
    qzNode* start = FindBlockStartNode(id);
    if (!start)
        return;
    qzNode* closer = FindClosingNode(start);
    int total = 0;
    for (qzNode* node = start; node && node != closer; node = node->Next()) {
        const std::string& text = ChunkOf(node)->text;
        if (total + (int)text.size() > size - 1)
            break;
        memcpy(buffer + total, text.data(), text.size());
        total += (int)text.size();
    }
    buffer[total] = 0;
}

void qzHyperTextBase::SelectBlock(int id, Bool select)
{
    qzTextChunk* chunk = FindBlockStart(id);
    if (!chunk)
        return;
    Bool listed = IsSelected(id);
    if (select) {
        if (chunk->selected && listed)
            return;
        chunk->selected = 1;
        if (!listed)
            selection.Append((intptr_t)id, nullptr);
        OnSelectBlock(id, TRUE);
        return;
    }
    if (!chunk->selected && !listed)
        return;
    chunk->selected = 0;
    if (listed) {
        qzNode* node = selection.Find((intptr_t)id);
        if (selectionCursor == node)
            selectionCursor = node->Next();
        selection.DeleteNode(node);
    }
    OnSelectBlock(id, FALSE);
    // A block marked by dragging that is not kept vanishes.
    if (GetBlockType(id) == qzRESERVED_BLOCK_TYPE)
        ClearBlock(id);
}

Bool qzHyperTextBase::IsSelected(int id) const
{
    return selection.Find((intptr_t)id) != nullptr;
}

int qzHyperTextBase::GetFirstSelection()
{
    selectionCursor = selection.First();
    return GetNextSelection();
}

int qzHyperTextBase::GetNextSelection()
{
    if (!selectionCursor)
        return -1;
    int id = (int)selectionCursor->key.integer;
    selectionCursor = selectionCursor->Next();
    return id;
}

void qzHyperTextBase::OnSelectBlock(int, Bool) {}

// ---------------------------------------------------------------------------------------------
// Appearance and sections

void qzHyperTextBase::SetMapping(qzHyperTextMapping* newMapping)
{
    mapping = newMapping;
    defaultEntry = mapping ? mapping->FindByName("Default") : nullptr;
}

void qzHyperTextBase::ComputeChunkStyles()
{
    sections.clear();
    currentSection = -1;
    // The mapping may have changed since it was set; its "Default" entry is looked up anew.
    defaultEntry = mapping ? mapping->FindByName("Default") : nullptr;

    // The base appearance: the "Default" entry, what it leaves at -1 taken from the built-in one.
    Look base = {12, qzSWISS, qzNORMAL, qzNORMAL, 1, qzCOPY, "BLACK", qzColour(), nullptr, qzColour()};
    if (defaultEntry) {
        Overlay(&base, defaultEntry);
        base.function = defaultEntry->drawingFunction;
        base.background = defaultEntry->textBackground;
    }
    LookCache resolved;
    resolved.Resolve(&base);
    const Bool colourDisplay = IsColourDisplay();
    const qzColour highlight = colourDisplay ? NamedColour("CYAN", 0, 255, 255) : NamedColour("WHITE", 255, 255, 255);

    // The open blocks and groups: the id (-1 for a plain group), the innermost enclosing block
    // and the appearance inside.
    struct Level {
        int id, enclosing;
        Look look;
    };
    std::vector<Level> stack(1, Level{-1, -1, base});
    int line = -1, lastSectionId = -1;
    for (qzNode* node = chunks.First(); node; node = node->Next()) {
        qzTextChunk* chunk = ChunkOf(node);
        switch (chunk->kind) {
        case qzHT_BLOCK_START: {
            Look look = stack.back().look;
            const qzHTMappingStructure* entry = mapping ? mapping->FindByType(chunk->blockType) : nullptr;
            if (entry) {
                Overlay(&look, entry);
                chunk->sectionFlag = entry->sectionFlag;
                if (chunk->selected) {
                    look.background = highlight;
                    look.function = qzINVERT;
                }
                resolved.Resolve(&look);
            } else {
                // An unknown type draws as its surroundings and starts no section.
                chunk->sectionFlag = -1;
            }
            stack.push_back(Level{chunk->blockId, chunk->blockId, look});
            break;
        }
        case qzHT_GROUP_START:
            chunk->blockId = stack.back().enclosing;
            stack.push_back(Level{-1, stack.back().enclosing, stack.back().look});
            break;
        case qzHT_GROUP_END:
            if (stack.size() > 1) {
                chunk->closedBlockId = stack.back().id;
                stack.pop_back();
            }
            if (chunk->closedBlockId < 0 && !CarriesBrace(chunk))
                chunk->text.insert(0, 1, '}');
            chunk->blockId = stack.back().enclosing;
            break;
        default:
            line++;
            chunk->blockId = stack.back().enclosing;
            if (lastSectionId == savedSectionId)
                displayLast = line;
            break;
        }
        const Look& look = stack.back().look;
        chunk->line = line;
        chunk->font = look.font;
        chunk->textColour = look.colour;
        chunk->textBackground = look.background;
        chunk->drawingFunction = look.function;
        chunk->visible = look.visible;
        if (chunk->kind == qzHT_BLOCK_START && chunk->sectionFlag == 1) {
            sections.push_back(chunk);
            lastSectionId = chunk->blockId;
        }
    }
}

Bool qzHyperTextBase::ComputeDisplayRange(int id, int* targetLine)
{
    qzNode* start = chunks.First();
    if (id != -1) {
        start = FindBlockStartNode(id);
        while (start && !IsLineStart(start))
            start = start->Previous();
    }
    if (!start)
        return FALSE;
    *targetLine = ChunkOf(start)->line;
    displayFirst = 0;
    displayLast = lineCount - 1;
    currentSection = -1;
    if (sections.empty())
        return TRUE;
    // The nearest section start at or before the start chunk (for a line start, the chunk after
    // it counts too, so a line that opens with a section belongs to it).
    qzNode* from = IsLineStart(start) && start->Next() ? start->Next() : start;
    qzNode* found = nullptr;
    int index = -1;
    for (qzNode* node = from; node && !found; node = node->Previous()) {
        qzTextChunk* chunk = ChunkOf(node);
        if (chunk->kind == qzHT_BLOCK_START && chunk->sectionFlag == 1) {
            auto at = std::find(sections.begin(), sections.end(), chunk);
            if (at != sections.end()) {
                found = node;
                index = (int)(at - sections.begin());
            }
        }
    }
    if (found) {
        currentSection = index;
        displayFirst = ChunkOf(found)->line;
        displayLast = (size_t)index + 1 < sections.size() ? sections[(size_t)index + 1]->line - 1 : lineCount - 1;
    } else {
        displayFirst = ChunkOf(chunks.First())->line;
        displayLast = sections.front()->line - 1;
    }
    // Two sections that begin on one line: the first shows that line.
    if (displayLast < displayFirst)
        displayLast = displayFirst;
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Text queries and insertion

Bool qzHyperTextBase::GetOffsetPosition(int line, int ch, int count, int* outLine, int* outChar)
{
    int length = GetLineLength(line);
    if (length < 0)
        return FALSE;
    if (ch < 0)
        ch = 0;
    if (count <= 0) {
        *outLine = line;
        *outChar = std::max(0, ch + count - 1);
        return TRUE;
    }
    // The span's first character is at (line, ch), or at the next character of the text when ch
    // lies beyond the line; the answer lies count - 1 characters further on.
    int remaining = count - 1;
    int lastLine = line, lastChar = std::max(0, std::min(ch, length) - 1);
    for (int at = line;;) {
        if (ch > length)
            ch = length;
        if (ch < length) {
            if (remaining < length - ch) {
                *outLine = at;
                *outChar = ch + remaining;
                return TRUE;
            }
            remaining -= length - ch;
            lastLine = at;
            lastChar = length - 1;
        }
        length = GetLineLength(++at);
        if (length < 0)
            break;
        ch = 0;
    }
    // Past the text's end: its last character.
    *outLine = lastLine;
    *outChar = lastChar;
    return TRUE;
}

void qzHyperTextBase::GetSpanText(char* buffer, int size, int line1, int char1, int line2, int char2, Bool blanks)
{
    if (!buffer || size <= 0 || !LineNode(line1))
        return;
    if (line2 >= lineCount) {
        line2 = lineCount - 1;
        char2 = INT_MAX;
    }
    std::string span, text;
    const size_t limit = (size_t)size - 1;
    for (int line = line1; line <= line2 && span.size() < limit; line++) {
        LineText(line, &text);
        int from = line == line1 ? std::max(0, char1) : 0;
        int to = line == line2 ? std::min(char2, (int)text.size() - 1) : (int)text.size() - 1;
        if (from <= to)
            span.append(text, (size_t)from, (size_t)(to - from + 1));
        if (line < line2)
            span += blanks ? ' ' : '\n';
    }
    if (span.size() > limit)
        span.resize(limit);
    memcpy(buffer, span.data(), span.size());
    buffer[span.size()] = 0;
}

Bool qzHyperTextBase::StringSearch(const char* pattern, int* line, int* ch, Bool ignoreCase)
{
    if (!pattern || !line || !ch || !LineNode(*line))
        return FALSE;
    const size_t m = strlen(pattern);
    int at = *line;
    size_t c = *ch > 0 ? (size_t)*ch : 0;
    std::string text;
    LineText(at, &text);
    // The lines after the current one, fetched while a match runs on past its end.
    std::vector<std::string> ahead;
    auto lineAhead = [&](size_t k) -> const std::string* {
        if (at + 1 + (int)k >= lineCount)
            return nullptr;
        while (ahead.size() <= k) {
            ahead.emplace_back();
            LineText(at + 1 + (int)ahead.size() - 1, &ahead.back());
        }
        return &ahead[k];
    };
    // Whether the pattern stands at c, line ends reading as blanks; never when the text ends
    // before the pattern does.
    auto matches = [&]() {
        const std::string* source = &text;
        size_t p = c;
        for (size_t k = 0, next = 0; k < m; k++) {
            if (p >= source->size()) {
                source = lineAhead(next++);
                if (!source || pattern[k] != ' ')
                    return false;
                p = 0;
                continue;
            }
            if (!SameChar((*source)[p], pattern[k], ignoreCase))
                return false;
            p++;
        }
        return true;
    };
    for (;;) {
        if (c >= text.size()) {
            if (at + 1 >= lineCount) {
                *line = at;
                *ch = (int)text.size();
                return FALSE;
            }
            at++;
            c = 0;
            if (!ahead.empty()) {
                text.swap(ahead.front());
                ahead.erase(ahead.begin());
            } else {
                LineText(at, &text);
            }
            continue;
        }
        if (matches()) {
            *line = at;
            *ch = (int)c;
            return TRUE;
        }
        c++;
    }
}

Bool qzHyperTextBase::InsertText(int line, int ch, int* endLine, int* endChar, const char* text)
{
    if (!text || line < 0)
        return FALSE;
    if (line >= lineCount) {
        chunks.Append(new qzTextChunk(qzHT_LINE_START, lineCount));
        line = lineCount++;
        ch = 0;
        LinesChanged();
    }
    // The chunk of the line that takes the text: at a boundary between two chunks the later one,
    // at or past the line's end the line's last chunk.
    qzNode* node = LineNode(line);
    int start = 0;
    if (ch < 0)
        ch = 0;
    for (;;) {
        int length = ChunkOf(node)->GetLength();
        qzNode* next = node->Next();
        if (start + length > ch || !next || IsLineStart(next))
            break;
        start += length;
        node = next;
    }
    int offset = std::min(ch - start, ChunkOf(node)->GetLength());
    const int insertAt = start + offset;
    // Text before a brace of a plain group goes to the end of the chunk before it, so the brace
    // stays at the start of its chunk.
    qzTextChunk* chunk = ChunkOf(node);
    if (offset == 0 && (chunk->kind == qzHT_GROUP_START || CarriesBrace(chunk))) {
        node = node->Previous();
        chunk = ChunkOf(node);
        offset = chunk->GetLength();
    }
    // The pieces between newlines (a CR LF counting as one).
    std::vector<std::string> pieces(1);
    for (const char* p = text; *p; p++) {
        if (*p == '\r' && p[1] == '\n')
            continue;
        if (*p == '\n')
            pieces.emplace_back();
        else
            pieces.back() += *p;
    }
    std::string rest = chunk->text.substr((size_t)offset);
    chunk->text.resize((size_t)offset);
    chunk->text += pieces[0];
    const int added = (int)pieces.size() - 1;
    if (added == 0) {
        chunk->text += rest;
        *endLine = line;
        *endChar = insertAt + (int)pieces[0].size();
    } else {
        qzNode* after = node;
        for (int i = 1; i <= added; i++) {
            qzTextChunk* lineStart = new qzTextChunk(qzHT_LINE_START, line + i);
            lineStart->text = pieces[(size_t)i];
            if (i == added)
                lineStart->text += rest;
            after = chunks.Insert(after->Next(), lineStart);
        }
        for (qzNode* later = after->Next(); later; later = later->Next())
            if (IsLineStart(later))
                ChunkOf(later)->line += added;
        lineCount += added;
        LinesChanged();
        *endLine = line + added;
        *endChar = (int)pieces.back().size();
    }
    if (sections.empty())
        displayLast = lineCount - 1;
    modified = TRUE;
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Translation

Bool qzHyperTextBase::TranslatorOpenFile(int which, const char* name)
{
    if (which != 1 && which != 2)
        return FALSE;
    TranslatorCloseFile(which);
    if (!name || !*name)
        return FALSE;
    char temporary[MAX_PATH];
    translatorFiles[which - 1] = qzOpenReplacement(name, temporary, TRUE);
    translatorNames[which - 1] = name;
    return translatorFiles[which - 1] != nullptr;
}

Bool qzHyperTextBase::TranslatorCloseFile(int which)
{
    if ((which != 1 && which != 2) || !translatorFiles[which - 1])
        return FALSE;
    const std::string& name = translatorNames[which - 1];
    char temporary[MAX_PATH];
    qzReplacementName(name.c_str(), temporary);
    Bool done = qzCommitReplacement(translatorFiles[which - 1], temporary, name.c_str());
    translatorFiles[which - 1] = nullptr;
    return done;
}

void qzHyperTextBase::TranslatorOutput(int which, const char* text)
{
    if (!text)
        return;
    size_t length = strlen(text);
    for (int i = 1; i <= 2; i++)
        if ((which == i || which == -1) && translatorFiles[i - 1])
            fwrite(text, 1, length, translatorFiles[i - 1]);
}

void qzHyperTextBase::Translate()
{
    // The walk runs over a copy of the chunks as they stand, so a hook that changes the text
    // (the card's translate function may) cannot pull chunks from under it.
    struct Step {
        int kind, blockType, blockId, closedBlockId;
        std::string text;
    };
    std::vector<Step> steps;
    steps.reserve((size_t)chunks.Number());
    for (qzNode* node = chunks.First(); node; node = node->Next()) {
        const qzTextChunk* chunk = ChunkOf(node);
        steps.push_back(Step{chunk->kind, chunk->blockType, chunk->blockId, chunk->closedBlockId, chunk->text});
    }
    auto write = [this](const std::string& text, size_t from, Bool* lineEmpty) {
        if (from >= text.size())
            return;
        *lineEmpty = FALSE;
        for (FILE* file : translatorFiles)
            if (file)
                fwrite(text.data() + from, 1, text.size() - from, file);
    };
    OnTranslate(qzHT_TRANSLATE_DOCUMENT_START, 0, 0);
    Bool lineEmpty = FALSE, firstLine = TRUE;
    std::vector<int> openTypes;  // the types of the open blocks, -1 for plain groups
    for (const Step& step : steps) {
        switch (step.kind) {
        case qzHT_LINE_START:
            if (lineEmpty) {
                OnTranslate(qzHT_TRANSLATE_PARAGRAPH_END, step.blockType, step.blockId);
                lineEmpty = FALSE;
            } else {
                lineEmpty = TRUE;
            }
            if (!firstLine)
                TranslatorOutput(-1, "\n");
            firstLine = FALSE;
            write(step.text, 0, &lineEmpty);
            break;
        case qzHT_BLOCK_START:
        case qzHT_GROUP_START:
            OnTranslate(qzHT_TRANSLATE_BLOCK_START, step.blockType, step.blockId);
            openTypes.push_back(step.kind == qzHT_BLOCK_START ? step.blockType : -1);
            write(step.text, 0, &lineEmpty);
            break;
        default: {
            // A plain group's closing brace belongs inside it; the text after the end follows
            // the end event.
            size_t brace = step.closedBlockId < 0 && !step.text.empty() && step.text[0] == '}' ? 1 : 0;
            write(step.text.substr(0, brace), 0, &lineEmpty);
            int type = -1;
            if (!openTypes.empty()) {
                type = openTypes.back();
                openTypes.pop_back();
            }
            OnTranslate(qzHT_TRANSLATE_BLOCK_END, type, step.closedBlockId);
            write(step.text, brace, &lineEmpty);
            break;
        }
        }
    }
    OnTranslate(qzHT_TRANSLATE_DOCUMENT_END, 0, 0);
}

void qzHyperTextBase::OnTranslate(int, int, int) {}

/*
 * Reads a Windows metafile into a list of records and turns that list into the drawing operations
 * of a DrawnMetaFile. ReadFile loads the bytes, ReadBytes checks the headers and walks the
 * records, and ReadRecord decodes each one, dropping those it does not keep. Created objects are
 * kept in a list in order of creation, while a slot table follows the metafile's reused handle
 * numbers; a selection is resolved to a list index while reading. ConvertMetaFile depends on that
 * order, because its operations name GDI objects by the same index. Play instead draws simple
 * records straight onto a DC.
 */
#include "shapes/MetaFileReader.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "foundation/qzPathUtils.h"
#include "graphics/qzBrush.h"
#include "graphics/qzColour.h"
#include "graphics/qzFont.h"
#include "graphics/qzPen.h"
#include "graphics/qzPoint.h"
#include "shapes/DrawOp.h"
#include "shapes/DrawnObject.h"

namespace {

// A file that starts with this number has a placeable header of 22 bytes, holding the picture's
// box, in front of the standard header of 18 bytes.
const unsigned long PlaceableMagic = 0x9AC6CDD7UL;
const size_t PlaceableHeaderSize = 22;
const size_t StandardHeaderSize = 18;

// Metafile numbers are little-endian: the bytes 34 12 (hex) give 0x1234. Putting the value
// together byte by byte works at odd addresses and on any host byte order. The caller makes sure
// that the bytes are there.
unsigned Word(const unsigned char* p)
{
    return unsigned(p[0]) | unsigned(p[1]) << 8;
}

// The detour through short brings back the sign: 0xFFFE becomes -2 rather than 65534.
long SignedWord(const unsigned char* p)
{
    return long(short(Word(p)));
}

// The low word comes first, so the bytes 05 00 00 00 give 5.
unsigned long DWord(const unsigned char* p)
{
    return (unsigned long)Word(p) | (unsigned long)Word(p + 2) << 16;
}

// Colours are stored as the bytes red, green, blue and a zero.
void TakeColour(const unsigned char* p, long* r, long* g, long* b)
{
    *r = p[0];
    *g = p[1];
    *b = p[2];
}

// Expects at least 10 bytes: style at 0, width at 2, colour from 6. The word at 4 is the unused y
// part of the width. The pen comes from the global list, so the record that points to it does not
// delete it; without that list there is no pen.
qzGDIObject* MakePen(const unsigned char* p)
{
    if (!GlobalPenList)
        return nullptr;
    int style;
    // The style is in the low four bits. Dash-dot styles and other unlisted values become solid.
    switch (Word(p) & 0x0F) {
    case 2: style = qzDOT; break;         // PS_DOT
    case 1: style = qzSHORT_DASH; break;  // PS_DASH
    case 5: style = qzTRANSPARENT; break; // PS_NULL
    default: style = qzSOLID; break;
    }
    // The width is brought into 0 to WMF_MAX_PEN_WIDTH, so a damaged record cannot ask for a
    // negative or huge pen.
    long width = SignedWord(p + 2);
    if (width < 0)
        width = 0;
    if (width > WMF_MAX_PEN_WIDTH)
        width = WMF_MAX_PEN_WIDTH;
    qzColour colour(p[6], p[7], p[8]);
    return GlobalPenList->FindOrCreatePen(&colour, int(width), style);
}

// Expects at least 8 bytes: style at 0, colour from 2, hatch at 6. A style other than hollow or
// hatched, such as a pattern, gives a solid brush of the stored colour.
qzGDIObject* MakeBrush(const unsigned char* p)
{
    if (!GlobalBrushList)
        return nullptr;
    int style = qzSOLID;
    const unsigned brushStyle = Word(p);
    if (brushStyle == 1) {  // BS_NULL: a hollow brush must not fill
        style = qzTRANSPARENT;
    } else if (brushStyle == 2) {  // BS_HATCHED
        // Hatch 4 is the upright cross and takes the default, together with unknown values.
        switch (Word(p + 6)) {
        case 0: style = qzHORIZONTAL_HATCH; break;
        case 1: style = qzVERTICAL_HATCH; break;
        case 2: style = qzFDIAGONAL_HATCH; break;
        case 3: style = qzBDIAGONAL_HATCH; break;
        case 5: style = qzCROSSDIAG_HATCH; break;
        default: style = qzCROSS_HATCH; break;
        }
    }
    qzColour colour(p[2], p[3], p[4]);
    return GlobalBrushList->FindOrCreateBrush(&colour, style);
}

// Expects at least 18 bytes: height at 0, weight at 8, the italic and underline flags at 10 and
// 11, and the family in the high half of byte 17. The face name that follows is not used; the
// family alone picks the typeface.
qzGDIObject* MakeFont(const unsigned char* p)
{
    if (!GlobalFontList)
        return nullptr;
    // The sign of a stored height tells cell height from character height. Both are treated alike,
    // by their absolute value.
    const long height = std::labs(SignedWord(p));
    const long weight = SignedWord(p + 8);
    int family;
    switch (p[17] & 0xF0) {
    case 0x30: family = qzMODERN; break;      // FF_MODERN
    case 0x10: family = qzROMAN; break;       // FF_ROMAN
    case 0x20: family = qzSWISS; break;       // FF_SWISS
    case 0x50: family = qzDECORATIVE; break;  // FF_DECORATIVE
    default: family = qzDEFAULT; break;
    }
    const int style = p[10] ? qzITALIC : qzNORMAL;
    // Bold from the usual bold weight up, light for the light weights; 0 asks for no weight.
    const int fontWeight = weight >= 700 ? qzBOLD : (weight > 0 && weight <= 300 ? qzLIGHT : qzNORMAL);
    // The scaled height is cut to a whole number: 20 gives 14.4 and so size 14.
    return GlobalFontList->FindOrCreateFont(int(height * 72 / 100), family, style, fontWeight, p[11] != 0);
}

// Coordinates are stored last first: the n signed words become p1 .. pn in reverse order. FALSE
// when the record is too short to hold them.
Bool TakeReversed(MetaRecord* record, const unsigned char* p, size_t size, int n)
{
    if (size < size_t(n) * 2)
        return FALSE;
    // For a rectangle the words are stored as bottom, right, top, left, so p1 to p4 become left,
    // top, right, bottom. The table has six entries, so n must not exceed 6.
    long* params[] = {&record->p1, &record->p2, &record->p3, &record->p4, &record->p5, &record->p6};
    for (int i = 0; i < n; ++i)
        *params[i] = SignedWord(p + 2 * (n - 1 - i));
    return TRUE;
}

}  // namespace

// ReadRecord and ConvertMetaFile both ask this function which records create an object. They have
// to agree, since one record more or less on either side would shift the index of every later
// object.
Bool IsObjectRecord(long function)
{
    switch (function) {
    case WMF_CREATEPENINDIRECT:
    case WMF_CREATEBRUSHINDIRECT:
    case WMF_CREATEFONTINDIRECT:
    case WMF_CREATEPALETTE:
    case WMF_CREATEBRUSH:
    case WMF_DIBCREATEPATTERNBRUSH:
    case WMF_CREATEPATTERNBRUSH:
    case WMF_CREATEBITMAPINDIRECT:
    case WMF_CREATEBITMAP:
    case WMF_CREATEREGION:
        return TRUE;
    default:
        return FALSE;
    }
}

// Frees only the arrays made for this record. Its GDI object belongs to the global lists and lives
// on.
MetaRecord::~MetaRecord()
{
    delete[] text;
    delete[] points;
}

// Reads at once when given a file, and GetOk then tells whether that worked. A null file gives an
// empty reader that is not ok.
MetaFileReader::MetaFileReader(const char* file)
    : currentX(0), currentY(0), ok(FALSE), left(0), top(0), right(0), bottom(0), slotsUsed(0)
{
    for (long& slot : slots)
        slot = -1;
    if (file)
        ok = ReadFile(file);
}

MetaFileReader::~MetaFileReader()
{
    Clear();
}

void MetaFileReader::Clear()
{
    // The records are deleted through this list alone. The objects vector holds the same pointers
    // a second time and is merely emptied.
    for (qzNode* node = records.First(); node; node = node->Next())
        delete node->Data();
    records.Clear();
    objects.clear();
    for (long& slot : slots)
        slot = -1;
    slotsUsed = 0;
    left = top = right = bottom = 0;
}

// Takes the lowest free slot, as the metafile's own handle numbers do: with slots 0, 1 and 2 in
// use and 1 freed, the next object gets 1, and the one after it gets 3. Returns -1 when all
// WMF_MAX_OBJECTS slots are taken.
int MetaFileReader::AddObjectSlot(long objectIndex)
{
    for (int i = 0; i < slotsUsed; ++i)
        if (slots[i] < 0) {
            slots[i] = objectIndex;
            return i;
        }
    if (slotsUsed >= WMF_MAX_OBJECTS)
        return -1;
    slots[slotsUsed] = objectIndex;
    return slotsUsed++;
}

// Frees the number only. The object keeps its place in the objects list, so selections already
// read still point to it, and slotsUsed does not shrink.
void MetaFileReader::FreeObjectSlot(int slot)
{
    if (slot >= 0 && slot < slotsUsed)
        slots[slot] = -1;
}

// Reads the whole file into memory before decoding it. The reader is emptied first, so a file that
// cannot be opened or read leaves no records of an earlier one.
Bool MetaFileReader::ReadFile(const char* file)
{
    Clear();
    if (!file)
        return FALSE;
    FILE* in = std::fopen(file, "rb");
    if (!in)
        return FALSE;
    std::vector<unsigned char> bytes;
    unsigned char block[65536];
    size_t got;
    while ((got = std::fread(block, 1, sizeof block, in)) > 0)
        bytes.insert(bytes.end(), block, block + got);
    // fread returns 0 both at the end of the file and on an error; ferror tells them apart, and
    // has to be asked before the file is closed.
    const Bool readError = std::ferror(in) != 0;
    std::fclose(in);
    if (readError)
        return FALSE;
    return ReadBytes(bytes.data(), bytes.size());
}

// Returns FALSE for bad headers or a full slot table. A damaged or cut-off record just ends the
// reading, and the records before it are kept.
Bool MetaFileReader::ReadBytes(const unsigned char* bytes, size_t size)
{
    Clear();
    size_t pos = 0;
    if (size >= 4 && DWord(bytes) == PlaceableMagic) {
        if (size < PlaceableHeaderSize)
            return FALSE;
        // The box follows the 4-byte key and a 2-byte handle, as left, top, right, bottom. Without
        // a placeable header it stays all zero from Clear.
        left = float(SignedWord(bytes + 6));
        top = float(SignedWord(bytes + 8));
        right = float(SignedWord(bytes + 10));
        bottom = float(SignedWord(bytes + 12));
        pos = PlaceableHeaderSize;
    }
    // pos is at most size at this point, so the unsigned subtraction cannot wrap around. The
    // record loop keeps the same rule by refusing a record longer than the bytes left.
    if (size - pos < StandardHeaderSize)
        return FALSE;
    // Type 1 is a metafile in memory and 2 one on disk; the version word sits 4 bytes into the
    // header. Other values mean that this is not a metafile.
    const unsigned type = Word(bytes + pos), version = Word(bytes + pos + 4);
    if ((type != 1 && type != 2) || (version != 0x300 && version != 0x100))
        return FALSE;
    pos += StandardHeaderSize;

    // Each record: its size in 16-bit words (32 bits), its function (16 bits), its parameters.
    while (size - pos >= 6) {
        const unsigned long words = DWord(bytes + pos);
        const unsigned function = Word(bytes + pos + 4);
        // A size below the record's own header would never advance; one past the end is cut off.
        if (words < 3 || words > (size - pos) / 2)
            break;
        // A line record of 5 words is 10 bytes long: 6 for size and function, and 4 for its two
        // coordinates, which are all that ReadRecord gets to see.
        const size_t length = size_t(words) * 2;
        if (function == 0)  // the closing record
            break;
        Bool tableFull = FALSE;
        MetaRecord* record = ReadRecord(function, bytes + pos + 6, length - 6, &tableFull);
        // Once an object has no slot, later handle numbers could no longer be matched to objects,
        // so the whole picture is given up.
        if (tableFull) {
            Clear();
            return FALSE;
        }
        if (record)
            records.Append(record);
        pos += length;
    }
    return TRUE;
}

// Enters the record in the slot table and the objects list together, and notes its list index in
// p2. When no slot is free nothing is changed, and the record remains the caller's to delete.
Bool MetaFileReader::AddObject(MetaRecord* record)
{
    const int slot = AddObjectSlot(long(objects.size()));
    if (slot < 0)
        return FALSE;
    record->p2 = long(objects.size());
    objects.push_back(record);
    return TRUE;
}

// Decodes the parameters of one record; size is their length without the 6-byte record header. The
// caller takes over the returned record. Null means that nothing is to be kept: an unknown
// function, parameters that are too short, or a deletion. Only a full slot table sets tableFull.
MetaRecord* MetaFileReader::ReadRecord(unsigned function, const unsigned char* p, size_t size, Bool* tableFull)
{
    MetaRecord* record = new MetaRecord(function);
    Bool kept = FALSE;
    switch (function) {
    case WMF_SETBKMODE:
    case WMF_SETMAPMODE:
        if (size >= 2) {
            record->p1 = Word(p);
            if (function == WMF_SETBKMODE)
                record->p1 = record->p1 == 2 ? 100 : 106;  // OPAQUE, else transparent
            kept = TRUE;
        }
        break;
    case WMF_SETBKCOLOR:
    case WMF_SETTEXTCOLOR:
        if (size >= 4) {
            TakeColour(p, &record->p1, &record->p2, &record->p3);
            kept = TRUE;
        }
        break;
    case WMF_SETWINDOWORG:
    case WMF_SETWINDOWEXT:
    case WMF_MOVETO:
    case WMF_LINETO:
        kept = TakeReversed(record, p, size, 2);
        break;
    case WMF_EXCLUDECLIPRECT:
    case WMF_INTERSECTCLIPRECT:
    case WMF_RECTANGLE:
    case WMF_ELLIPSE:
        kept = TakeReversed(record, p, size, 4);
        break;
    case WMF_ROUNDRECT:
        kept = TakeReversed(record, p, size, 6);
        break;
    case WMF_SETPIXEL:
        if (size >= 8) {
            // This record starts with its 4-byte colour, followed by y and then x, so TakeReversed
            // does not fit it.
            TakeColour(p, &record->p3, &record->p4, &record->p5);
            record->p2 = SignedWord(p + 4);
            record->p1 = SignedWord(p + 6);
            kept = TRUE;
        }
        break;
    case WMF_TEXTOUT:
        if (size >= 2) {
            const size_t count = Word(p);
            // The position follows the padded text. For 5 characters the text is at bytes 2 to 6,
            // a filler at 7, y at 8 and x at 10, so 12 bytes are needed.
            const size_t padded = count + (count & 1);  // a filler byte follows odd-length text
            if (size >= 2 + padded + 4) {
                record->text = new char[count + 1];
                std::memcpy(record->text, p + 2, count);
                record->text[count] = 0;
                record->p2 = SignedWord(p + 2 + padded);
                record->p1 = SignedWord(p + 2 + padded + 2);
                kept = TRUE;
            }
        }
        break;
    case WMF_EXTTEXTOUT:
        // y, x, length, options, the clipping or opaque box when the options name one, the text.
        if (size >= 8) {
            const size_t count = Word(p + 4);
            // Either of the two option bits means that a box of 8 bytes stands before the text,
            // which then starts at 16 instead of 8.
            const size_t start = 8 + ((Word(p + 6) & 0x0006) ? 8 : 0);
            if (size >= start && size - start >= count) {
                // Stored as a plain text record, so that the conversion needs a single case for
                // both kinds.
                record->metaFunction = WMF_TEXTOUT;
                record->text = new char[count + 1];
                std::memcpy(record->text, p + start, count);
                record->text[count] = 0;
                record->p2 = SignedWord(p);
                record->p1 = SignedWord(p + 2);
                kept = TRUE;
            }
        }
        break;
    case WMF_POLYGON:
    case WMF_POLYLINE:
        if (size >= 2) {
            const size_t count = Word(p);
            // Dividing the space instead of multiplying the count keeps the check free of
            // overflow: 3 points need 2 + 12 bytes. Unlike other coordinates, these are stored x
            // first and in drawing order.
            if (count > 0 && (size - 2) / 4 >= count) {
                record->points = new qzPoint[count];
                for (size_t i = 0; i < count; ++i) {
                    record->points[i].x = float(SignedWord(p + 2 + 4 * i));
                    record->points[i].y = float(SignedWord(p + 4 + 4 * i));
                }
                record->p1 = long(count);
                kept = TRUE;
            }
        }
        break;
    case WMF_SELECTOBJECT:
        if (size >= 2) {
            const unsigned slot = Word(p);
            // An empty or unknown slot selects nothing.
            record->p1 = slot < unsigned(slotsUsed) ? slots[slot] : -1;
            kept = TRUE;
        }
        break;
    case WMF_DELETEOBJECT:
        // Freeing the slot is the whole effect, and no record is kept for it: selections hold list
        // indices by now, so the conversion has no need of deletions.
        if (size >= 2)
            FreeObjectSlot(int(Word(p)));
        break;
    default:
        if (!IsObjectRecord(function))
            break;
        // Every object takes its slot, even one too short to make anything of.
        if (function == WMF_CREATEPENINDIRECT && size >= 10)
            record->object = MakePen(p);
        else if (function == WMF_CREATEBRUSHINDIRECT && size >= 8)
            record->object = MakeBrush(p);
        else if (function == WMF_CREATEFONTINDIRECT && size >= 18)
            record->object = MakeFont(p);
        // On success the record is returned whether or not an object could be made, with a null
        // object if not, which keeps the numbering whole. On failure it is in no list yet and is
        // deleted below.
        if (!AddObject(record)) {
            *tableFull = TRUE;
            break;
        }
        return record;
    }
    if (kept)
        return record;
    delete record;
    return nullptr;
}

// Draws moves, lines and the two kinds of rectangle with whatever pen and brush the DC has;
// selections are passed over here. A null DC draws nothing and still returns TRUE.
Bool MetaFileReader::Play(qzDC* dc)
{
    if (!dc)
        return TRUE;
    for (qzNode* node = records.First(); node; node = node->Next()) {
        MetaRecord* record = (MetaRecord*)node->Data();
        switch (record->metaFunction) {
        case WMF_MOVETO:
            currentX = float(record->p1);
            currentY = float(record->p2);
            break;
        case WMF_LINETO:
            // A line record holds only its end point. The start is the current position, which
            // then moves on to that end, so successive lines join up.
            dc->DrawLine(currentX, currentY, float(record->p1), float(record->p2));
            currentX = float(record->p1);
            currentY = float(record->p2);
            break;
        case WMF_RECTANGLE:
            // The record holds two corners, while the DC wants a corner and a size.
            dc->DrawRectangle(float(record->p1), float(record->p2), float(record->p3 - record->p1),
                              float(record->p4 - record->p2));
            break;
        case WMF_ROUNDRECT:
            dc->DrawRoundedRectangle(float(record->p1), float(record->p2), float(record->p3 - record->p1),
                                     float(record->p4 - record->p2), float(record->p5));
            break;
        case WMF_CREATEREGION:
            dc->DestroyClippingRegion();
            break;
        default:
            break;
        }
    }
    return TRUE;
}

// ---- the null metafile context ----

void NullMetaFileDC::GetTextExtent(const char*, float* width, float* height, float* descent, float* externalLeading,
                                   qzFont*, Bool)
{
    *width = 0;
    *height = 0;
    // Descent and leading are optional and may be null; width and height are written without a
    // check.
    if (descent)
        *descent = 0;
    if (externalLeading)
        *externalLeading = 0;
}

// The context has no surface, so its size is zero in both units.
void NullMetaFileDC::GetSize(float* width, float* height)
{
    *width = 0;
    *height = 0;
}

void NullMetaFileDC::GetSizeMM(float* width, float* height)
{
    *width = 0;
    *height = 0;
}

// ---- conversion into a drawn picture ----

static void AddSelection(DrawnMetaFile* picture, MetaFileReader& reader, long index)
{
    // The index is -1 when the selected slot was empty; such a selection adds no operation.
    if (index < 0 || size_t(index) >= reader.GetObjects().size())
        return;
    qzGDIObject* object = reader.GetObjects()[size_t(index)]->object;
    // Palettes, bitmaps, regions and records that were too short have no object, and selecting
    // them changes nothing in the picture.
    if (!object)
        return;
    long kind = 0;
    if (object->IsKindOf(QZ_CLASSINFO(qzPen)))
        kind = DRAWOP_SET_PEN;
    else if (object->IsKindOf(QZ_CLASSINFO(qzBrush)))
        kind = DRAWOP_SET_BRUSH;
    else if (object->IsKindOf(QZ_CLASSINFO(qzFont)))
        kind = DRAWOP_SET_FONT;
    // The operation stores the index, not the object. It is valid in the picture's gdiObjects too,
    // since that list is filled in the same order.
    if (kind)
        picture->AddOp(new OpSetGDI(kind, picture, index));
}

// The reader deletes its records' points when it goes, so the picture's operation needs an array
// of its own.
static qzPoint* CopyPoints(const qzPoint* points, long count)
{
    qzPoint* copy = new qzPoint[count];
    for (long i = 0; i < count; ++i) {
        copy[i].x = points[i].x;
        copy[i].y = points[i].y;
    }
    return copy;
}

// The picture's old operations are dropped only in ConvertMetaFile, so a missing or unreadable
// file leaves the picture as it was. The reader lives just for this call.
Bool DrawnMetaFile::LoadFromMetaFile(const char* file, float* requestedWidth, float* outHeight)
{
    if (!file || !qzFileExists(file))
        return FALSE;
    MetaFileReader reader(file);
    if (!reader.GetOk())
        return FALSE;
    ConvertMetaFile(reader, requestedWidth, outHeight);
    return TRUE;
}

void DrawnMetaFile::ConvertMetaFile(MetaFileReader& reader, float* requestedWidth, float* outHeight)
{
    ClearOps();

    // Moves make no operation of their own. The position is followed here so that each line
    // operation gets both of its ends.
    float currentX = 0, currentY = 0;
    for (qzNode* node = reader.GetRecords().First(); node; node = node->Next()) {
        MetaRecord* r = (MetaRecord*)node->Data();
        const float x1 = float(r->p1), y1 = float(r->p2), x2 = float(r->p3), y2 = float(r->p4);
        switch (r->metaFunction) {
        case WMF_SETBKMODE:
            AddOp(new OpSetGDI(DRAWOP_SET_BK_MODE, this, 0, r->p1));
            break;
        case WMF_SETBKCOLOR:
        case WMF_SETTEXTCOLOR: {
            OpSetGDI* op = new OpSetGDI(r->metaFunction == WMF_SETBKCOLOR ? DRAWOP_SET_BK_COLOUR : DRAWOP_SET_TEXT_COLOUR,
                                        this);
            // The three values were read from single bytes, so the casts lose nothing.
            op->SetColour((unsigned char)r->p1, (unsigned char)r->p2, (unsigned char)r->p3);
            AddOp(op);
            break;
        }
        case WMF_MOVETO:
            currentX = x1;
            currentY = y1;
            break;
        case WMF_LINETO:
            AddOp(new OpDraw(DRAWOP_DRAW_LINE, currentX, currentY, x1, y1));
            currentX = x1;
            currentY = y1;
            break;
        case WMF_RECTANGLE:
            // Corners become a corner and a size: (10, 20) to (110, 70) gives (10, 20) with size
            // 100 x 50.
            AddOp(new OpDraw(DRAWOP_DRAW_RECT, x1, y1, x2 - x1, y2 - y1));
            break;
        case WMF_ELLIPSE:
            AddOp(new OpDraw(DRAWOP_DRAW_ELLIPSE, x1, y1, x2 - x1, y2 - y1));
            break;
        case WMF_ROUNDRECT:
            // p5 is the full width of the ellipse that rounds the corners, so half of it is the
            // radius: 20 gives 10.
            AddOp(new OpDraw(DRAWOP_DRAW_ROUNDED_RECT, x1, y1, x2 - x1, y2 - y1, float(r->p5) / 2));
            break;
        case WMF_SETPIXEL:
            AddOp(new OpDraw(DRAWOP_DRAW_POINT, x1, y1, 0, 0));
            break;
        case WMF_TEXTOUT:
            AddOp(new OpDraw(DRAWOP_DRAW_TEXT, x1, y1, 0, 0, 0, r->text));
            break;
        case WMF_POLYGON:
        case WMF_POLYLINE:
            AddOp(new OpPolyDraw(r->metaFunction == WMF_POLYGON ? DRAWOP_DRAW_POLYGON : DRAWOP_DRAW_POLYLINE, r->p1,
                                 CopyPoints(r->points, r->p1)));
            break;
        case WMF_SELECTOBJECT:
            AddSelection(this, reader, r->p1);
            break;
        default:
            // The object-creating records give the GDI entries, in the objects list's order.
            if (IsObjectRecord(r->metaFunction))
                gdiObjects.push_back(r->object);
            break;
        }
    }

    // Centre the box on the origin, then scale it to the requested width.
    const float w = std::fabs(reader.GetRight() - reader.GetLeft());
    const float h = std::fabs(reader.GetBottom() - reader.GetTop());
    Translate(-w / 2, -h / 2);
    float factor = 1;
    if (w != 0) {
        // The height follows the width so that the proportions stay: a box of 200 x 100 asked for
        // at width 50 gives the factor 0.25 and the height 25. The test above keeps a box of no
        // width from being divided by.
        factor = *requestedWidth / w;
        *outHeight = h * factor;
    }
    Scale(factor, factor);
    width = w * factor;
    height = *outHeight;
}

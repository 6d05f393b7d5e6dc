/*
 * Turns a Windows bitmap or a placeable metafile into the text of an RTF picture group. Both
 * conversions run through Convert: a header step checks the input and writes the opening control
 * words, then a dump step seeks to where the picture data starts and writes the rest as hex. The
 * steps share only the RtfDumpState, whose line length the header step must set before the dump
 * runs. Output goes to a replacement file, so a failed conversion leaves the target alone.
 */
#include "app/scriptapi/RtfPictures.h"

#include "foundation/qzPathUtils.h"
#include "scripthost/ScriptErrorStream.h"

#include <windows.h>

namespace {

// Little-endian values; a short read gives FALSE.
bool ReadBytes(FILE* in, unsigned char* bytes, size_t count) { return fread(bytes, 1, count, in) == count; }
// Built by arithmetic, so the machine's own byte order does not matter: the bytes 34 12 (hex) give
// 0x1234.
unsigned long Word(const unsigned char* at) { return at[0] + 256ul * at[1]; }
unsigned long Dword(const unsigned char* at) { return Word(at) + 65536ul * Word(at + 2); }

// Every byte from the input's position to its end as hex, a line break before each full line.
void DumpHex(FILE* in, FILE* out, long lineBytes)
{
    static const char digits[] = "0123456789ABCDEF";
    unsigned char block[16384];
    // A byte gives two digits and at most one line break, so three characters for each byte of the
    // block are enough.
    char text[sizeof block * 3 + 2];
    // Lives outside the read loop, so a line runs on unbroken from one block into the next.
    long column = 0;
    size_t got;
    while ((got = fread(block, 1, sizeof block, in)) > 0) {
        size_t length = 0;
        for (size_t i = 0; i < got; i++) {
            // Breaking before the next byte leaves no empty line after a last full one: with 2
            // bytes to a line, 01 02 03 gives "0102", a break, then "03".
            if (column == lineBytes) {
                text[length++] = '\n';
                column = 0;
            }
            text[length++] = digits[block[i] >> 4];
            text[length++] = digits[block[i] & 15];
            column++;
        }
        fwrite(text, 1, length, out);
    }
    fputs("\n}\n", out);
}

// The bytes of one row as the dump counts them; -1 for a depth the group cannot describe.
long WidthBytes(long width, long bits)
{
    switch (bits) {
    case 1:
    case 2:
    case 4:
    case 8:
        // 8 / bits is the number of pixels in a byte: 20 pixels at 4 bits give 20 / 2 = 10.
        return width / (8 / bits);
    case 16:
    case 24:
    case 32:
        return width * bits / 8;
    default:
        return -1;
    }
}

typedef int (*HeaderStep)(FILE*, FILE*, RtfDumpState&);
typedef int (*DumpStep)(FILE*, FILE*, const RtfDumpState&);

int Convert(const char* implementation, const char* headerLine, HeaderStep header, DumpStep dump, const char* from,
            const char* to)
{
    // A null name is answered with 0 and no error line.
    if (!from || !to)
        return 0;
    FILE* in = fopen(from, "rb");
    if (!in) {
        scriptErrorStream << "Error in " << implementation << ": file " << from << " not found.\n";
        return 0;
    }
    char temporary[MAX_PATH];
    FILE* out = qzOpenReplacement(to, temporary);
    if (!out) {
        scriptErrorStream << "Error in " << implementation << ": could not open file " << to << ".\n";
        fclose(in);
        return 0;
    }
    RtfDumpState state;
    int result = header(in, out, state);
    if (!result) {
        scriptErrorStream << "Error in " << implementation << ": " << headerLine << "\n";
        qzFinishReplacement(out, temporary, FALSE);
    } else {
        // The end of the file and a read error both stop the dump's loop, so ferror has to tell
        // them apart before the output is committed.
        dump(in, out, state);
        bool readOk = !ferror(in);
        if (!qzCommitReplacement(out, temporary, to, readOk ? TRUE : FALSE)) {
            scriptErrorStream << "Error in " << implementation << ": could not write file " << to << ".\n";
            result = 0;
        }
    }
    fclose(in);
    return result;
}

}  // namespace

int WriteBitmapRtfHeader(FILE* in, FILE* out, RtfDumpState& state)
{
    // The 14-byte file header and the 40-byte info header together; the offsets below count from
    // the start of the file.
    unsigned char header[54];
    if (!ReadBytes(in, header, sizeof header) || header[0] != 'B' || header[1] != 'M')
        return 0;
    long width = (long)Dword(header + 18);
    long height = (long)Dword(header + 22);
    long planes = (long)Word(header + 26);
    long bits = (long)Word(header + 28);
    long widthBytes = WidthBytes(width, bits);
    if (widthBytes < 0)
        return 0;
    state.lineBytes = widthBytes;
    // The goal sizes are in twips, 1440 to the inch: 15 for each pixel means 96 pixels to the
    // inch, so 100 pixels become 1500.
    fprintf(out, "{\\pict\\dibitmap\\picw%ld\\pich%ld\\wbmbitspixel%ld\\wbmplanes%ld\\wbmwidthbytes%ld"
                 "\\picwgoal%ld\\pichgoal%ld\n",
            width, height, bits, planes, widthBytes, width * 15, height * 15);
    return 1;
}

int WriteBitmapRtfDump(FILE* in, FILE* out, const RtfDumpState& state)
{
    // The header step has read 54 bytes; going back to 14 puts the info header into the dump too.
    fseek(in, 14, SEEK_SET);
    DumpHex(in, out, state.lineBytes);
    return 1;
}

int WriteMetafileRtfHeader(FILE* in, FILE* out, RtfDumpState& state)
{
    unsigned char header[22];
    if (!ReadBytes(in, header, sizeof header) || Dword(header) != 0x9AC6CDD7ul)
        return 0;
    double left = Word(header + 6), top = Word(header + 8);
    double right = Word(header + 10), bottom = Word(header + 12);
    unsigned long unitsPerInch = Word(header + 14);
    // 0 units per inch would make the size infinite.
    if (unitsPerInch == 0)
        return 0;
    // Units to twips: a box 2000 units wide at 1000 units per inch is 2 inches, or 2880.
    long width = (long)((right - left) * 1440.0 / unitsPerInch);
    long height = (long)((bottom - top) * 1440.0 / unitsPerInch);
    state.lineBytes = 64;
    fprintf(out, "{\\pict\\wmetafile8\\picw%ld\\pich%ld\\picwgoal%ld\\pichgoal%ld\n", width, height, width, height);
    return 1;
}

int WriteMetafileRtfDump(FILE* in, FILE* out, const RtfDumpState& state)
{
    fseek(in, 22, SEEK_SET);
    DumpHex(in, out, state.lineBytes);
    return 1;
}

int ConvertBitmapToRtfFile(const char* bitmapFile, const char* rtfFile)
{
    return Convert("MorvaConvertBitmapToRTF", "error reading bitmap header.", WriteBitmapRtfHeader,
                   WriteBitmapRtfDump, bitmapFile, rtfFile);
}

int ConvertMetafileToRtfFile(const char* metafileFile, const char* rtfFile)
{
    return Convert("MorvaConvertMetafileToRTF", "error reading metafile header.", WriteMetafileRtfHeader,
                   WriteMetafileRtfDump, metafileFile, rtfFile);
}

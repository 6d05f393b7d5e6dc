// The clipboard: text, bitmaps, DIBs, metafile pictures and registered formats put and taken
// in this process, a client's formats, and the same data read by a second process.
//
// The second process is this test program itself, started on the writer case with an
// environment variable naming the folder where it signals; without the variable that case does
// nothing.
#include <doctest/doctest.h>

#include <string.h>

#include <string>
#include <vector>

#include "dc_fixture.h"
#include "foundation/qzPathUtils.h"
#include "foundation/qzSysUtils.h"
#include "foundation/qzUtilities.h"
#include "graphics/qzClipboard.h"
#include "graphics/qzMetaFile.h"
#include "support/test_paths.h"

using dctest::Canvas;
using dctest::kRed;
using dctest::kWhite;

namespace {

// Written as 0xRRGGBB, the order in which the pixel readers give their colours, and not as a
// COLORREF, where the low byte is red.
const unsigned kBlue = 0x0000FF;
const char* const kChildVar = "MORVA_CLIPBOARD_CHILD_DIR";
// The zero in the middle would end a copy made as a string, and 0xFF would suffer from a text
// conversion, so only a raw copy brings back all seven bytes.
const unsigned char kRegisteredBytes[] = {0x51, 0x5A, 0x00, 0x4D, 0x45, 0xFF, 0x01};

// One window serves all the cases of a run. The first fixture makes it and later ones find it
// here, and the library reaches it through the TopWindow hook.
HWND topWindow = nullptr;
HWND TopWindow() { return topWindow; }

// A window whose procedure passes the clipboard owner's messages on, as the library's do.
LRESULT CALLBACK OwnerProc(HWND h, UINT message, WPARAM first, LPARAM second)
{
    // An answer other than zero means the message was one of the clipboard's and has been dealt
    // with. Without this call a format offered for later would not be made when a reader asks, and
    // offers would not be dropped when the clipboard changes hands.
    if (qzClipboardOwnerMessage(h, message, first))
        return 0;
    return DefWindowProcA(h, message, first, second);
}

// Makes a hidden window that can own the clipboard: WS_POPUP without WS_VISIBLE puts nothing on
// the screen. The class is registered on the first call only, because registering the same name
// again in one process fails.
HWND NewOwnerWindow()
{
    static bool registered = false;
    if (!registered) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = OwnerProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "MorvaClipboardOwner";
        registered = RegisterClassA(&wc) != 0;
    }
    return CreateWindowExA(0, "MorvaClipboardOwner", "clipboard test", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

// A top window for the clipboard to belong to, and an empty clipboard to start from.
struct ClipboardFixture {
    // The order counts. The window must exist before the hook gives it out, and the hook must be
    // set before the clipboard is opened, because qzOpenClipboard refuses without a top window. If
    // another program holds the clipboard at that moment, emptying it is skipped.
    ClipboardFixture()
    {
        dctest::EnsureStockObjects();
        if (!topWindow)
            topWindow = NewOwnerWindow();
        qzTopWindowHook = TopWindow;
        qzInitClipboard();
        if (qzOpenClipboard()) {
            qzEmptyClipboard();
            qzCloseClipboard();
        }
    }
    // Only the hook is taken away. The window stays for the next fixture, together with whatever
    // it still has on the clipboard.
    ~ClipboardFixture() { qzTopWindowHook = nullptr; }
};

// Draws the little picture the bitmap cases exchange.
void DrawMark(qzDC& dc)
{
    // A red outline round a blue filling, 9 by 7 from (2, 3), which lies wholly inside the 14 by
    // 12 canvases used below.
    dc.SetPen(StockRedPen);
    dc.SetBrush(StockBlueBrush);
    dc.DrawRectangle(2, 3, 9, 7);
}

// Records the mark instead of drawing it. Close hands over a new metafile object that the caller
// deletes.
qzMetaFile* RecordMark()
{
    qzMetaFileDC recorder;
    DrawMark(recorder);
    return recorder.Close();
}

// Plays the metafile picture on the clipboard into a bitmap of the given size.
morvatest::Pixels PlayClipboardPicture(int width, int height, METAFILEPICT* header)
{
    // The caller must have the clipboard open. The block and the metafile in it belong to the
    // clipboard, so they are locked and played but not freed, and the copied header is only good
    // for its numbers once the clipboard is closed.
    Canvas c(width, height);
    HANDLE block = GetClipboardData(CF_METAFILEPICT);
    REQUIRE(block);
    METAFILEPICT* picture = (METAFILEPICT*)GlobalLock(block);
    REQUIRE(picture);
    *header = *picture;
    // The records play in the units they were drawn in. The size in the header doesn't stretch
    // them, so a picture marked 140 by 120 still fills the same pixels as the mark drawn directly.
    PlayMetaFile(c.dc.nativeDC, picture->hMF);
    GlobalUnlock(block);
    return c.Read();
}

// Lists the formats in the order they were put. 0 starts the enumeration, each answer asks for the
// one after it, and another 0 ends it. A clipboard that can't be opened gives the same empty list
// as one with nothing on it.
std::vector<int> AvailableFormats()
{
    std::vector<int> formats;
    if (!qzOpenClipboard())
        return formats;
    for (int f = qzEnumClipboardFormats(0); f; f = qzEnumClipboardFormats(f))
        formats.push_back(f);
    qzCloseClipboard();
    return formats;
}

// Gives the place of the first match, or -1. The order checks need both values to be present,
// since -1 would count as coming before everything.
int IndexOf(const std::vector<int>& v, int value)
{
    for (size_t i = 0; i < v.size(); i++)
        if (v[i] == value)
            return (int)i;
    return -1;
}

// A client offering "TEXT" and a registered format, counting its replacement notices.
class TestClient : public qzClipboardClient
{
public:
    TestClient()
    {
        // TEXT is added first and the registered format second. The test relies on this to show
        // that they are asked for in the opposite order.
        formats.Add("TEXT");
        formats.Add("MorvaClientFormat");
    }
    void BeingReplaced() override { replaced++; }
    char* GetData(const char* name, long* size) override
    {
        // The order of the requests is recorded before anything is answered. Both answers point at
        // static data, so they stay valid after the call and after the client is gone.
        asked.push_back(name);
        if (strcmp(name, "TEXT") == 0) {
            *size = textSize;
            return (char*)"client text";
        }
        *size = sizeof kRegisteredBytes;
        return (char*)kRegisteredBytes;
    }
    int replaced = 0;
    // The 11 characters of "client text" and the terminator.
    long textSize = 12;
    std::vector<std::string> asked;
};

const char* const kLaterName = "MorvaLaterFormat";

// What became of the renderers of one offer.
struct Tally {
    // Kept apart from the renderer because that is deleted by the clipboard code, often before the
    // test looks at the result. gone counts destructor calls, so 1 means deleted once and neither
    // leaked nor deleted twice.
    int rendered = 0, gone = 0;
};

// Offers a text in a registered format for later, counting its renders and its end.
class TextLater : public qzClipboardRenderer
{
public:
    // Keeps a reference and a bare pointer, so the tally and the text must both outlive the offer,
    // which can last well past the call that made it.
    TextLater(Tally& tally, const char* text) : tally(tally), text(text) {}
    ~TextLater() override { tally.gone++; }
    void Render(int format) override
    {
        // Puts the real data under the format that was asked for, terminator included, so "made
        // late" goes as 10 bytes. It doesn't open or empty the clipboard: the reader has it open
        // at that moment.
        tally.rendered++;
        qzSetClipboardData(format, (void*)text, (int)strlen(text) + 1, 1);
    }

private:
    Tally& tally;
    const char* text;
};

// Offers a text to be made on demand, owned by the given window or by the top window if there is
// none. It answers FALSE without making a renderer if the clipboard can't be opened. Otherwise the
// renderer passes to qzSetClipboardDataLater, which deletes it even when it refuses.
Bool OfferLater(Tally& tally, const char* text, HWND owner = nullptr)
{
    if (!(owner ? OpenClipboard(owner) : qzOpenClipboard()))
        return FALSE;
    // Emptying makes the opening window the owner, and an offer needs an owner that can be asked
    // for the data. It also ends any offer made before.
    EmptyClipboard();
    Bool offered = qzSetClipboardDataLater(qzRegisterClipboardFormat(kLaterName), new TextLater(tally, text));
    // Closed the way it was opened, because the library keeps its own record of whether it has the
    // clipboard open.
    owner ? CloseClipboard() : qzCloseClipboard();
    return offered;
}

// Reads the format through the library, which makes the system ask for a pending offer. The bytes
// are a copy for the caller to delete. The block may be larger than the text, so the length is
// searched for only within size, and "(none)" stands for a format that isn't there.
std::string LaterText()
{
    long size = 0;
    char* bytes = GlobalClipboard->GetClipboardData(kLaterName, &size, 0);
    std::string text = bytes && size > 0 ? std::string(bytes, strnlen(bytes, (size_t)size)) : "(none)";
    delete[] bytes;
    return text;
}

// Puts the mark's metafile as a picture with its bitmap for later, on an open, emptied clipboard.
void OfferMark()
{
    qzMetaFile* metafile = RecordMark();
    REQUIRE(metafile);
    // The native metafile passes to the clipboard and the object is left empty, as the next check
    // shows. The object itself still belongs to this function, and deleting it doesn't touch the
    // picture on the clipboard.
    CHECK(qzSetClipboardPicture(metafile, 14, 12));
    CHECK(metafile->GetHMETAFILE() == nullptr);
    delete metafile;
}

// The reference for the exchanged pictures: the same mark drawn directly, without the clipboard.
morvatest::Pixels MarkPixels()
{
    Canvas direct(14, 12);
    DrawMark(direct.dc);
    return direct.Read();
}

// The clipboard's bitmap as this process reads it, or an empty picture.
morvatest::Pixels ClipboardBitmap()
{
    morvatest::Pixels pixels;
    if (!qzOpenClipboard())
        return pixels;
    // The answer is a new bitmap that the caller owns, not the clipboard's handle, so it can be
    // read after the clipboard is closed and has to be deleted.
    qzBitmap* bitmap = (qzBitmap*)qzGetClipboardData(qzCF_BITMAP);
    qzCloseClipboard();
    if (bitmap) {
        CHECK(bitmap->GetDepth() == qzDisplayDepth());
        pixels = morvatest::ReadBitmap(bitmap->GetHBITMAP());
        delete bitmap;
    }
    return pixels;
}

}  // namespace

TEST_CASE_FIXTURE(ClipboardFixture, "clipboard text: the string, its terminator, OEM text and no text")
{
    // With nothing on the clipboard the answer is an empty string and not null, and it must be
    // deleted like any other.
    char* empty = GlobalClipboard->GetClipboardString(0);
    REQUIRE(empty);
    CHECK(std::string(empty) == "");
    delete[] empty;

    // The copy is handed over and not deleted here. SetClipboardString opens and closes the
    // clipboard itself, which the next check confirms.
    GlobalClipboard->SetClipboardString(qzCopyString("abc"), 0);
    CHECK_FALSE(qzClipboardOpen());
    REQUIRE(qzOpenClipboard());
    long size = 0;
    char* block = (char*)qzGetClipboardData(qzCF_TEXT, &size);
    REQUIRE(block);
    // Three letters and the terminator.
    CHECK(size == 4);
    CHECK(std::string(block) == "abc");
    delete[] block;
    qzCloseClipboard();
    char* text = GlobalClipboard->GetClipboardString(0);
    CHECK(std::string(text) == "abc");
    delete[] text;

    // OEM text is stored as plain text, and read back as it.
    REQUIRE(qzOpenClipboard());
    qzEmptyClipboard();
    // The size passed is 0, so for text the length must come from the string's own terminator.
    CHECK(qzSetClipboardData(qzCF_OEMTEXT, (void*)"oem", 0, 0) != nullptr);
    CHECK(qzEnumClipboardFormats(0) == qzCF_TEXT);
    char* oem = (char*)qzGetClipboardData(qzCF_OEMTEXT);
    REQUIRE(oem);
    CHECK(std::string(oem) == "oem");
    delete[] oem;
    qzCloseClipboard();
}

TEST_CASE_FIXTURE(ClipboardFixture, "the clipboard opens once, and only for a top window")
{
    REQUIRE(qzOpenClipboard());
    CHECK(qzClipboardOpen());
    // A second open is refused while the first one lasts, so code that opens the clipboard must
    // not call something that expects to open it again.
    CHECK_FALSE(qzOpenClipboard());
    CHECK(qzCloseClipboard());
    CHECK_FALSE(qzClipboardOpen());

    qzTopWindowHook = nullptr;
    CHECK_FALSE(qzOpenClipboard());
    // Without an open clipboard the string goes nowhere and reads as empty.
    GlobalClipboard->SetClipboardString(qzCopyString("lost"), 0);
    // Reading can't open the clipboard either, and the answer is an empty string, so a caller
    // can't tell this from a clipboard without text.
    char* text = GlobalClipboard->GetClipboardString(0);
    CHECK(std::string(text) == "");
    delete[] text;
    qzTopWindowHook = TopWindow;

    // Formats the put does not handle give nothing.
    REQUIRE(qzOpenClipboard());
    for (int format : {qzCF_SYLK, qzCF_DIF, qzCF_TIFF, qzCF_PALETTE})
        CHECK(qzSetClipboardData(format, (void*)"x", 1, 1) == nullptr);
    // Nothing was put in this case, so asking for a picture gives null, unlike GetClipboardString
    // with its empty string.
    CHECK(qzGetClipboardData(qzCF_METAFILE) == nullptr);
    CHECK(qzGetClipboardData(qzCF_BITMAP) == nullptr);
    qzCloseClipboard();
}

TEST_CASE_FIXTURE(ClipboardFixture, "bitmaps and DIBs go by copy and come back with their pixels")
{
    Canvas source(14, 12);
    DrawMark(source.dc);
    morvatest::Pixels drawn = source.Read();
    // Remembered to show that the put copies: the source must keep this very handle, and the
    // bitmap taken back must have another.
    HBITMAP own = source.bitmap.GetHBITMAP();

    // Put while still selected into its memory context.
    REQUIRE(qzOpenClipboard());
    qzEmptyClipboard();
    CHECK(qzSetClipboardData(qzCF_BITMAP, &source.bitmap, 0, 0) != nullptr);
    CHECK(source.bitmap.GetHBITMAP() == own);
    qzBitmap* taken = (qzBitmap*)qzGetClipboardData(qzCF_BITMAP);
    qzCloseClipboard();
    REQUIRE(taken);
    CHECK(taken->Ok());
    CHECK(taken->GetWidth() == 14);
    CHECK(taken->GetHeight() == 12);
    CHECK(taken->GetDepth() == qzDisplayDepth());
    CHECK(taken->GetHBITMAP() != own);
    // A bitmap made from the clipboard joins the global list like any other, and leaves it when
    // the caller deletes it.
    CHECK(GlobalBitmapList->Member(taken) != nullptr);
    morvatest::Pixels back = morvatest::ReadBitmap(taken->GetHBITMAP());
    CHECK(back.rgb == drawn.rgb);
    delete taken;

    REQUIRE(qzOpenClipboard());
    qzEmptyClipboard();
    // Converting to a DIB reads the bitmap's bits, which Windows doesn't allow while it is
    // selected into a device context. It is selected again further down, so that the canvas ends
    // in the state it started in.
    source.dc.SelectObject(nullptr);
    CHECK(qzSetClipboardData(qzCF_DIB, &source.bitmap, 0, 0) != nullptr);
    long size = 0;
    BITMAPINFOHEADER* dib = (BITMAPINFOHEADER*)qzGetClipboardData(qzCF_DIB, &size);
    qzCloseClipboard();
    source.dc.SelectObject(&source.bitmap);
    REQUIRE(dib);
    CHECK(size >= (long)sizeof(BITMAPINFOHEADER));
    CHECK(dib->biWidth == 14);
    CHECK(dib->biHeight == 12);
    // The data came as an array of char, so it must be deleted as one and not through the header
    // type it was cast to.
    delete[] (char*)dib;
}

TEST_CASE_FIXTURE(ClipboardFixture, "a metafile goes on the clipboard as a picture and gives up its metafile")
{
    qzMetaFile* metafile = RecordMark();
    REQUIRE(metafile);
    REQUIRE(metafile->GetHMETAFILE());
    // SetClipboard opens and closes the clipboard by itself here. On success the system owns the
    // native metafile, so the object must let go of its handle, or its destructor would delete the
    // picture under the clipboard.
    CHECK(metafile->SetClipboard(140, 120));
    CHECK(metafile->GetHMETAFILE() == nullptr);
    CHECK_FALSE(qzClipboardOpen());
    delete metafile;  // deletes nothing: the clipboard has the metafile

    Canvas direct(14, 12);
    DrawMark(direct.dc);
    REQUIRE(qzOpenClipboard());
    METAFILEPICT header = {};
    morvatest::Pixels played = PlayClipboardPicture(14, 12, &header);
    qzCloseClipboard();
    CHECK(header.mm == MM_TEXT);
    CHECK(header.xExt == 140);
    CHECK(header.yExt == 120);
    // Makes sure something blue was really drawn, so the comparison below can't succeed with two
    // blank pictures.
    CHECK(played.CountOf(kBlue) > 0);
    CHECK(played.rgb == direct.Read().rgb);

    // A metafile without a native metafile: whatever the platform answers, the clipboard is
    // let go again.
    qzMetaFile none;
    none.SetClipboard(1, 1);
    CHECK_FALSE(qzClipboardOpen());
}

TEST_CASE_FIXTURE(ClipboardFixture, "registered formats: one number a name, raw bytes both ways")
{
    int format = qzRegisterClipboardFormat("MorvaTestFormat");
    // Windows gives registered formats numbers from 0xC000 up, so a smaller one would clash with
    // the fixed formats.
    CHECK(format >= 0xC000);
    CHECK(qzRegisterClipboardFormat("MorvaTestFormat") == format);
    CHECK(qzClipboardFormatOfName("MorvaTestFormat") == format);
    // The fixed formats can be found by name as well, but the lookup in the other direction,
    // checked below, answers only for registered ones.
    CHECK(qzClipboardFormatOfName("TEXT") == qzCF_TEXT);
    char name[64];
    REQUIRE(qzGetClipboardFormatName(format, name, sizeof name));
    CHECK(std::string(name) == "MorvaTestFormat");
    CHECK_FALSE(qzGetClipboardFormatName(qzCF_TEXT, name, sizeof name));

    REQUIRE(qzOpenClipboard());
    qzEmptyClipboard();
    CHECK(qzSetClipboardData(format, (void*)kRegisteredBytes, sizeof kRegisteredBytes, 1) != nullptr);
    CHECK(qzIsClipboardFormatAvailable(format));
    qzCloseClipboard();
    long size = 0;
    char* back = GlobalClipboard->GetClipboardData("MorvaTestFormat", &size, 0);
    REQUIRE(back);
    // The size given back is that of the clipboard's memory block, which may be rounded up, so it
    // can exceed the seven bytes put. A format that needs an exact length must carry it in its
    // data.
    CHECK(size >= (long)sizeof kRegisteredBytes);
    CHECK(memcmp(back, kRegisteredBytes, sizeof kRegisteredBytes) == 0);
    delete[] back;
    CHECK(GlobalClipboard->GetClipboardData("MorvaNeverPut", &size, 0) == nullptr);
}

TEST_CASE_FIXTURE(ClipboardFixture, "a client's formats are put last first, and it is told once")
{
    TestClient client;
    // The client is asked for all its formats at once, then told it is replaced, and forgotten. It
    // can therefore live on the stack: nothing refers to it after this call.
    GlobalClipboard->SetClipboardClient(&client, 0);
    CHECK(client.replaced == 1);
    CHECK(GlobalClipboard->GetClipboardClient() == nullptr);
    CHECK_FALSE(qzClipboardOpen());
    REQUIRE(client.asked.size() == 2);
    CHECK(client.asked[0] == "MorvaClientFormat");
    CHECK(client.asked[1] == "TEXT");

    std::vector<int> formats = AvailableFormats();
    int registered = qzRegisterClipboardFormat("MorvaClientFormat");
    REQUIRE(IndexOf(formats, registered) >= 0);
    REQUIRE(IndexOf(formats, qzCF_TEXT) >= 0);
    // The formats are enumerated in the order they were put, so the registered format added last
    // comes out ahead of TEXT.
    CHECK(IndexOf(formats, registered) < IndexOf(formats, qzCF_TEXT));
    char* text = GlobalClipboard->GetClipboardString(0);
    CHECK(std::string(text) == "client text");
    delete[] text;

    // A put that fails ends the loop; the clipboard is closed all the same.
    if (qzOpenClipboard()) {
        qzEmptyClipboard();
        qzCloseClipboard();
    }
    // No put for a negative size.
    class Refusing : public TestClient
    {
    public:
        // The base class still records the request and answers it. Only the size is spoiled, and
        // only for one name, so the failure falls on a chosen format.
        char* GetData(const char* name, long* size) override
        {
            char* data = TestClient::GetData(name, size);
            if (strcmp(name, "MorvaOtherFormat") == 0)
                *size = -1;
            return data;
        }
    } refusing;
    // The list is built again so that the format that fails stands last and is therefore asked for
    // first. The other one must then not be asked for at all, which is why a single request is
    // expected below.
    refusing.formats.Clear();
    refusing.formats.Add("MorvaClientFormat");
    refusing.formats.Add("MorvaOtherFormat");
    GlobalClipboard->SetClipboardClient(&refusing, 0);
    CHECK(refusing.replaced == 1);
    CHECK(refusing.asked.size() == 1);
    CHECK_FALSE(qzClipboardOpen());
    // The clipboard was emptied before the failing put, so nothing is left on it, not even from
    // the successful client above.
    CHECK(AvailableFormats().empty());
}

TEST_CASE_FIXTURE(ClipboardFixture, "a format offered for later is made once when read, and forgotten unmade when the clipboard passes on")
{
    Tally read;
    REQUIRE(OfferLater(read, "made late"));
    CHECK(qzIsClipboardFormatAvailable(qzRegisterClipboardFormat(kLaterName)));
    // Readers see the format as available although no data exists yet. The library counts it as
    // one open offer, and asking about it must not make it.
    CHECK(qzClipboardFormatsLater() == 1);
    CHECK(read.rendered == 0);
    // Made at the first read; the second reads what was put.
    CHECK(LaterText() == "made late");
    CHECK(LaterText() == "made late");
    // Two reads and one render: the first read put real data in place of the offer, and the
    // renderer was deleted once it had done its work.
    CHECK(read.rendered == 1);
    CHECK(read.gone == 1);
    CHECK(qzClipboardFormatsLater() == 0);

    // A new copy of this program's: the earlier offer goes, never made.
    Tally replaced, taken;
    // The second offer empties the clipboard first, and that ends this one. The two tallies keep
    // the fates of the two renderers apart.
    REQUIRE(OfferLater(replaced, "replaced"));
    REQUIRE(OfferLater(taken, "taken"));
    CHECK(replaced.rendered == 0);
    CHECK(replaced.gone == 1);
    CHECK(qzClipboardFormatsLater() == 1);

    // Another window takes the clipboard: the offer goes unmade, and no reader is answered with it.
    HWND other = NewOwnerWindow();
    REQUIRE(other);
    // Opened past the library, as a foreign program would. Emptying it sends WM_DESTROYCLIPBOARD
    // to the previous owner, and OwnerProc passes that on so the library can drop its offer.
    REQUIRE(OpenClipboard(other));
    EmptyClipboard();
    CloseClipboard();
    CHECK(taken.rendered == 0);
    CHECK(taken.gone == 1);
    CHECK(qzClipboardFormatsLater() == 0);
    CHECK(LaterText() == "(none)");
    CHECK(taken.rendered == 0);

    // The owner goes: what it still offers is made first and stays for readers.
    Tally left;
    REQUIRE(OfferLater(left, "left behind", other));
    CHECK(qzClipboardFormatsLater() == 1);
    // Windows sends WM_RENDERALLFORMATS to a clipboard owner that is being destroyed, so the text
    // is made inside this call and the checks can follow directly.
    DestroyWindow(other);
    CHECK(left.rendered == 1);
    CHECK(left.gone == 1);
    CHECK(qzClipboardFormatsLater() == 0);
    CHECK(LaterText() == "left behind");

    // Without an owner nothing can be made later: the offer is refused and its renderer goes.
    Tally ownerless;
    // Opening for no window and then emptying leaves the clipboard without an owner, so there is
    // nobody the system could ask for the data later.
    REQUIRE(OpenClipboard(nullptr));
    EmptyClipboard();
    CHECK_FALSE(qzSetClipboardDataLater(qzRegisterClipboardFormat(kLaterName), new TextLater(ownerless, "x")));
    CloseClipboard();
    // The refused offer has deleted its renderer already, so a caller must not delete it again
    // after FALSE.
    CHECK(ownerless.gone == 1);
    CHECK_FALSE(qzSetClipboardDataLater(qzCF_TEXT, nullptr));
}

TEST_CASE_FIXTURE(ClipboardFixture, "a picture goes as a metafile with a bitmap of it made when read")
{
    REQUIRE(qzOpenClipboard());
    qzEmptyClipboard();
    OfferMark();
    qzCloseClipboard();
    // Only the bitmap waits to be made. The metafile is put at once and isn't counted.
    CHECK(qzClipboardFormatsLater() == 1);
    std::vector<int> formats = AvailableFormats();
    REQUIRE(IndexOf(formats, qzCF_BITMAP) >= 0);
    // The bitmap has to come ahead of the metafile, because a program that takes the first format
    // it knows would otherwise get the metafile.
    CHECK(IndexOf(formats, qzCF_BITMAP) < IndexOf(formats, CF_METAFILEPICT));

    morvatest::Pixels want = MarkPixels();
    // This read makes the bitmap by playing the metafile, and its size of 14 by 12 comes from the
    // numbers given to qzSetClipboardPicture. Afterwards no offer is left, as the count below
    // shows.
    morvatest::Pixels bitmap = ClipboardBitmap();
    CHECK(bitmap.width == 14);
    CHECK(bitmap.height == 12);
    CHECK(bitmap.rgb == want.rgb);
    CHECK(qzClipboardFormatsLater() == 0);
    REQUIRE(qzOpenClipboard());
    METAFILEPICT header = {};
    morvatest::Pixels played = PlayClipboardPicture(14, 12, &header);
    qzCloseClipboard();
    CHECK(header.xExt == 14);
    CHECK(header.yExt == 12);
    CHECK(played.rgb == want.rgb);

    // Nothing to play, or no size: nothing is offered.
    REQUIRE(qzOpenClipboard());
    qzEmptyClipboard();
    qzMetaFile none;
    CHECK_FALSE(qzSetClipboardPicture(&none, 14, 12));
    CHECK_FALSE(qzSetClipboardPicture(nullptr, 14, 12));
    qzMetaFile* mark = RecordMark();
    CHECK_FALSE(qzSetClipboardPicture(mark, 0, 12));
    // A refused picture keeps its native metafile, so the caller still owns everything and the
    // delete below really frees it.
    CHECK(mark->GetHMETAFILE() != nullptr);
    delete mark;
    qzCloseClipboard();
    CHECK(qzClipboardFormatsLater() == 0);
    CHECK(AvailableFormats().empty());
}

// ---------------------------------------------------------------------------------------------
// Across two processes

namespace {

std::string ChildDir()
{
    // An unset variable gives an empty string, which the child cases take as the sign that this is
    // an ordinary run.
    char buf[MAX_PATH];
    return qzGetEnv(kChildVar, buf, sizeof buf) ? std::string(buf) : std::string();
}

}  // namespace

TEST_CASE("clipboard child: writer")
{
    std::string dir = ChildDir();
    if (dir.empty())
        return;
    // Made here and not through TEST_CASE_FIXTURE, because that would empty the user's clipboard
    // even in an ordinary run, where this case has nothing to do.
    ClipboardFixture fixture;
    Canvas mark(14, 12);
    DrawMark(mark.dc);
    qzMetaFile* metafile = RecordMark();
    REQUIRE(qzOpenClipboard());
    qzEmptyClipboard();
    qzSetClipboardData(qzCF_TEXT, (void*)"from the writer", 0, 0);
    qzSetClipboardData(qzCF_BITMAP, &mark.bitmap, 0, 0);
    // Here the clipboard is already open. The text and the bitmap put before must stay on it and
    // it must still be open for the next put, as the reader looks for all four formats.
    metafile->SetClipboard(140, 120);
    qzSetClipboardData(qzRegisterClipboardFormat("MorvaTestFormat"), (void*)kRegisteredBytes,
                       sizeof kRegisteredBytes, 1);
    qzCloseClipboard();
    delete metafile;
    // Written only after the clipboard is closed, since the reader starts to open it as soon as
    // the file appears.
    morvatest::WriteFile(dir + "\\ready", "1");
    // The data lives while this process does: stay until the reader is done.
    morvatest::WaitForFile(dir + "\\done");

    // Then a picture whose bitmap this process makes when the reader asks (the wait handles the
    // clipboard's messages).
    REQUIRE(qzOpenClipboard());
    // Drops the first set of formats, which the reader has finished with, and makes this process's
    // window the owner that will be asked for the bitmap.
    qzEmptyClipboard();
    OfferMark();
    qzCloseClipboard();
    morvatest::WriteFile(dir + "\\later", "1");
    // Ending earlier would have the bitmap made by the closing window and not by a request, which
    // is another case's subject.
    morvatest::WaitForFile(dir + "\\read");
}

// Offers a picture and a text for later, then ends as a program does, its window first.
TEST_CASE("clipboard child: quitting writer")
{
    std::string dir = ChildDir();
    if (dir.empty())
        return;
    // Declared outside the block so that it outlives the fixture and can be written out once the
    // window is gone.
    Tally tally;
    {
        ClipboardFixture fixture;
        REQUIRE(qzOpenClipboard());
        qzEmptyClipboard();
        OfferMark();
        qzSetClipboardDataLater(qzRegisterClipboardFormat(kLaterName), new TextLater(tally, "left by the writer"));
        qzCloseClipboard();
        // Both offers, the picture's bitmap and the text, are made during this call. The window
        // pointer is cleared because the handle is dead and a later fixture would otherwise give
        // it to the library.
        DestroyWindow(topWindow);
        topWindow = nullptr;
    }
    // Three numbers for the parent to compare: renders of the text, ends of its renderer, and
    // offers still open. All done gives "1 1 0".
    morvatest::WriteFile(dir + "\\tally", std::to_string(tally.rendered) + " " + std::to_string(tally.gone) + " " +
                                                 std::to_string(qzClipboardFormatsLater()));
}

// Takes the clipboard from the program that offered formats for later, and reads them.
TEST_CASE("clipboard child: taker")
{
    std::string dir = ChildDir();
    if (dir.empty())
        return;
    // Stays "none" if the clipboard can't be opened, so the parent can tell that from having
    // looked and found no bitmap.
    std::string seen = "none";
    if (OpenClipboard(nullptr)) {
        // The parent's window is the owner at this point and is told that it loses the clipboard.
        // Its offers have to vanish with that, before anything is read below.
        EmptyClipboard();
        // Six bytes are the five letters of "taken" and the terminator. SetClipboardData wants a
        // movable block, and once it accepts the block the system owns it, so it isn't freed here.
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 6);
        memcpy(GlobalLock(block), "taken", 6);
        GlobalUnlock(block);
        SetClipboardData(CF_TEXT, block);
        // Only text was put after the emptying, so finding a bitmap or the later format would mean
        // that an offer of the old owner was still being answered.
        seen = GetClipboardData(CF_BITMAP) ? "bitmap" : "no bitmap";
        if (GetClipboardData(qzRegisterClipboardFormat(kLaterName)))
            seen += ", text";
        CloseClipboard();
    }
    morvatest::WriteFile(dir + "\\seen", seen);
}

TEST_CASE_FIXTURE(ClipboardFixture, "another process reads text, a bitmap, a metafile and a registered format")
{
    std::string dir = morvatest::ScratchDir("clipboard_processes");
    // Set just around the start of the child, which gets its own copy of the environment. It is
    // cleared before the REQUIRE, so a failed start can't leave it set and wake the child cases in
    // this process.
    SetEnvironmentVariableA(kChildVar, dir.c_str());
    char program[MAX_PATH];
    GetModuleFileNameA(nullptr, program, sizeof program);
    // The quotes keep a program path with blanks and the test name, which has blanks too, as one
    // argument each.
    std::string line = std::string("\"") + program + "\" --no-version --minimal \"--test-case=clipboard child: writer\"";
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    // The command line parameter isn't const, so the string's own buffer is passed instead of
    // c_str().
    BOOL started = CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
    SetEnvironmentVariableA(kChildVar, nullptr);
    REQUIRE(started);

    bool ready = morvatest::WaitForFile(dir + "\\ready");
    // A CHECK and not a REQUIRE: stopping here would skip the signal files written below, and the
    // child waits for them.
    CHECK(ready);
    if (ready) {
        char* text = GlobalClipboard->GetClipboardString(0);
        CHECK(std::string(text) == "from the writer");
        delete[] text;

        long size = 0;
        char* bytes = GlobalClipboard->GetClipboardData("MorvaTestFormat", &size, 0);
        REQUIRE(bytes);
        CHECK(memcmp(bytes, kRegisteredBytes, sizeof kRegisteredBytes) == 0);
        delete[] bytes;

        Canvas direct(14, 12);
        DrawMark(direct.dc);
        morvatest::Pixels want = direct.Read();
        REQUIRE(qzOpenClipboard());
        qzBitmap* bitmap = (qzBitmap*)qzGetClipboardData(qzCF_BITMAP);
        // Also only a CHECK, because the clipboard is open and must reach the qzCloseClipboard
        // below even if there is no bitmap.
        CHECK(bitmap);
        if (bitmap) {
            CHECK(bitmap->GetWidth() == 14);
            CHECK(morvatest::ReadBitmap(bitmap->GetHBITMAP()).rgb == want.rgb);
            delete bitmap;
        }
        METAFILEPICT header = {};
        morvatest::Pixels played = PlayClipboardPicture(14, 12, &header);
        qzCloseClipboard();
        CHECK(header.xExt == 140);
        CHECK(played.rgb == want.rgb);
    }
    morvatest::WriteFile(dir + "\\done", "1");
    // The bitmap the writer makes when asked.
    if (morvatest::WaitForFile(dir + "\\later")) {
        // The bitmap doesn't exist yet when this asks for it. The system passes the request to the
        // writer's window, and the call comes back when that process has put the data.
        morvatest::Pixels bitmap = ClipboardBitmap();
        CHECK(bitmap.width == 14);
        CHECK(bitmap.rgb == MarkPixels().rgb);
    } else {
        CHECK(false);
    }
    // Written whether or not the bitmap came, so the child isn't left waiting.
    morvatest::WriteFile(dir + "\\read", "1");
    CHECK(WaitForSingleObject(pi.hProcess, 60000) == WAIT_OBJECT_0);  // a bound against hanging
    // Starts as a failure, so a query that doesn't work isn't taken for success.
    DWORD code = 1;
    GetExitCodeProcess(pi.hProcess, &code);
    CHECK(code == 0);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
}

TEST_CASE_FIXTURE(ClipboardFixture, "a program that quits makes what it offered for later, for the others to read")
{
    std::string dir = morvatest::ScratchDir("clipboard_quitting");
    // The call answers with the child's exit code, so the writer has ended by the next line. What
    // is read below can only be data that it left with the system.
    CHECK(morvatest::RunOwnTestCase("clipboard child: quitting writer", kChildVar, dir) == 0);
    CHECK(morvatest::ReadFile(dir + "\\tally") == "1 1 0");
    // No process is there to make the bitmap any more, so it must have been made from the metafile
    // while the writer's window was closing.
    morvatest::Pixels bitmap = ClipboardBitmap();
    CHECK(bitmap.width == 14);
    CHECK(bitmap.rgb == MarkPixels().rgb);
    CHECK(LaterText() == "left by the writer");
}

TEST_CASE_FIXTURE(ClipboardFixture, "another program that takes the clipboard finds no offer, and this one forgets it unmade")
{
    Tally tally;
    REQUIRE(qzOpenClipboard());
    qzEmptyClipboard();
    OfferMark();
    qzSetClipboardDataLater(qzRegisterClipboardFormat(kLaterName), new TextLater(tally, "never made"));
    qzCloseClipboard();
    // Two offers are open: the picture's bitmap and the text. The metafile was put at once and
    // doesn't count.
    REQUIRE(qzClipboardFormatsLater() == 2);

    std::string dir = morvatest::ScratchDir("clipboard_taker");
    CHECK(morvatest::RunOwnTestCase("clipboard child: taker", kChildVar, dir) == 0);
    // Neither offer was found in the other process: ", text" would have been added for the second
    // one.
    CHECK(morvatest::ReadFile(dir + "\\seen") == "no bitmap");
    // Taking the clipboard away isn't a request for the data, so the renderer goes without having
    // made anything.
    CHECK(tally.rendered == 0);
    CHECK(tally.gone == 1);
    CHECK(qzClipboardFormatsLater() == 0);
    char* text = GlobalClipboard->GetClipboardString(0);
    CHECK(std::string(text) == "taken");
    delete[] text;
    // ClipboardBitmap gives an empty picture when there is no bitmap, so no pixels here means the
    // offered one is gone for this process too.
    CHECK(ClipboardBitmap().rgb.empty());
}

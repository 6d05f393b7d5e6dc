// The media editor's clipboard: the snips of the last copy with their data lists, offered to the
// platform clipboard as "TEXT" and "QZME", and pasted back through a buffer's read-insert
// operations.
#include "textwidgets/media/qzMediaBuffer.h"

#include "graphics/qzClipboard.h"
#include "textwidgets/media/qzMediaStyle.h"
#include "textwidgets/media/qzMediaTextBuffer.h"
#include "textwidgets/media/qzSnip.h"
#include "textwidgets/media/qzSnipClass.h"

#include <cstring>
#include <string>

qzList* qzMediaClipboardSnips = nullptr;
qzList* qzMediaClipboardSnipData = nullptr;

namespace {

qzStyleList* clipboardStyles = nullptr;
qzSnipData* clipboardBufferData = nullptr;

// The bytes of the last "QZME" block the editor put on the clipboard: when the clipboard still
// holds exactly these, the copied snips themselves are pasted.
std::string lastBlock;

void ReleaseClipboardStyles()
{
    if (!clipboardStyles)
        return;
    clipboardStyles->DropUse();
    if (!clipboardStyles->InUse())
        delete clipboardStyles;
    clipboardStyles = nullptr;
}

class qzMediaClipboardClient : public qzClipboardClient
{
public:
    qzMediaClipboardClient() : data(nullptr)
    {
        formats.Add("TEXT");
        formats.Add("QZME");
    }
    ~qzMediaClipboardClient() override { delete[] data; }

    void BeingReplaced() override {}

    char* GetData(const char* format, long* size) override
    {
        delete[] data;
        data = nullptr;
        *size = 0;
        if (!qzMediaClipboardSnips)
            return nullptr;
        if (strcmp(format, "TEXT") == 0) {
            std::string text;
            for (qzNode* node = qzMediaClipboardSnips->First(); node; node = node->Next()) {
                qzSnip* snip = (qzSnip*)node->Data();
                char* piece = snip->GetText(0, snip->count, TRUE);
                // Other programs show a bare line feed as no line break at all.
                for (const char* p = piece ? piece : ""; *p; ++p) {
                    if (*p == '\n')
                        text += '\r';
                    text += *p;
                }
                delete[] piece;
            }
            data = new char[text.size() + 1];
            memcpy(data, text.c_str(), text.size() + 1);
            *size = (long)text.size();
            return data;
        }
        if (strcmp(format, "QZME") == 0 && clipboardStyles) {
            int n = 0;
            data = qzMediaBuffer::WriteClipboardBlock(clipboardStyles, qzMediaClipboardSnips,
                                                      qzMediaClipboardSnipData, clipboardBufferData, &n);
            *size = data ? n : 0;
            lastBlock.assign(data ? data : "", data ? (size_t)n : 0);
            return data;
        }
        return nullptr;
    }

private:
    // What the last request answered: the client keeps it until the next one.
    char* data;
};

qzMediaClipboardClient* client = nullptr;

}  // namespace

void qzEmptyMediaClipboard()
{
    if (qzMediaClipboardSnips)
        qzMediaClipboardSnips->Clear();
    if (qzMediaClipboardSnipData)
        qzMediaClipboardSnipData->Clear();
    delete clipboardBufferData;
    clipboardBufferData = nullptr;
}

void qzSetMediaClipboardBufferData(qzSnipData* data)
{
    if (data == clipboardBufferData)
        return;
    delete clipboardBufferData;
    clipboardBufferData = data;
}

qzSnipData* qzMediaClipboardBufferData() { return clipboardBufferData; }

void qzCleanUpMediaClipboard()
{
    qzEmptyMediaClipboard();
    delete qzMediaClipboardSnips;
    delete qzMediaClipboardSnipData;
    qzMediaClipboardSnips = nullptr;
    qzMediaClipboardSnipData = nullptr;
    ReleaseClipboardStyles();
    delete client;
    client = nullptr;
    lastBlock.clear();
}

void qzMediaBuffer::BeginCopyToClipboard(long time)
{
    if (styleList != clipboardStyles) {
        styleList->AddUse();
        ReleaseClipboardStyles();
        clipboardStyles = styleList;
    }
    if (!client)
        client = new qzMediaClipboardClient;
    qzInitClipboard();
    lastBlock.clear();
    GlobalClipboard->SetClipboardClient(client, time);
}

void qzMediaBuffer::DoPaste(long time)
{
    qzInitClipboard();
    qzMediaTextBuffer* text = kind == qzMEDIA_TEXT_BUFFER ? (qzMediaTextBuffer*)this : nullptr;
    long size = 0;
    char* block = GlobalClipboard->GetClipboardData("QZME", &size, time);
    // The copied snips are the clipboard's content while the platform clipboard still holds the
    // block made of them, or while the copy never reached the platform clipboard (no window to
    // own it) and nothing else is there.
    Bool own = qzMediaClipboardSnips && qzMediaClipboardSnips->Number() > 0 &&
               (block ? !lastBlock.empty() && (size_t)size >= lastBlock.size() &&
                            memcmp(block, lastBlock.data(), lastBlock.size()) == 0
                      : lastBlock.empty());
    if (own) {
        qzNode* dataNode = qzMediaClipboardSnipData->First();
        for (qzNode* node = qzMediaClipboardSnips->First(); node; node = node->Next()) {
            qzSnip* copy = ((qzSnip*)node->Data())->Copy();
            qzSnipData* data = dataNode ? (qzSnipData*)dataNode->Data() : nullptr;
            dataNode = dataNode ? dataNode->Next() : nullptr;
            if (!ReadInsertSnipWithData(copy, data))
                delete copy;
        }
        if (text)
            text->AttachPastedRangeData(clipboardBufferData);
    } else if (block) {
        qzSnipData* bufferData = nullptr;
        ReadClipboardBlock(block, size, &bufferData);
        if (text)
            text->AttachPastedRangeData(bufferData);
        delete bufferData;
    } else {
        char* plain = GlobalClipboard->GetClipboardString(time);
        if (plain)
            ReadInsertText(plain);
        delete[] plain;
    }
    delete[] block;
}

// A whole media buffer nested in another as one snip: the text and graphic boxes of the buffer's
// edit menu. The snip draws the nested buffer inside margins, with an optional border between
// them, limits the content's size, hands events, the caret and the menu commands down, and writes
// the nested buffer's body inside the outer buffer's stream.
//
// The nested buffer sees the outer world through a qzSnipBufferHost, which turns its requests into
// calls on the snip's own host, shifted by the snip's place and margins.
#ifndef MORVA_TEXTWIDGETS_MEDIA_QZMEDIASNIP_H
#define MORVA_TEXTWIDGETS_MEDIA_QZMEDIASNIP_H

#include "textwidgets/media/qzMediaBuffer.h"
#include "textwidgets/media/qzSnip.h"

class qzMediaSnip;

// The deepest nesting of boxes a stream may hold; a deeper box fails the read.
#define qzMEDIA_SNIP_MAX_DEPTH 64

// The host of an embedded buffer. While the snip draws or delivers an event, a context holds the
// drawing context and where the content's corner lies on it; contexts nest.
class qzSnipBufferHost : public qzBufferHost
{
    QZ_DECLARE_ABSTRACT_CLASS(qzSnipBufferHost)
public:
    // What a context replaces, to be put back when it ends.
    struct Context {
        int32_t inContext;
        float x, y;
        qzDC* dc;
    };

    explicit qzSnipBufferHost(qzMediaSnip* snip);

    // In a context the context's drawing context, the content's corner at (0, 0); outside one the
    // drawing context of the snip's host.
    qzDC* GetBufferDC(float* x, float* y) override;
    // The part of the host's view over the content, in the embedded buffer's coordinates; at most
    // the snip's maximum width and height.
    void GetVisibleArea(float* x, float* y, float* width, float* height, Bool full) override;
    int ScrollIntoView(float x, float y, float width, float height, Bool refresh, int bias) override;
    void TakeFocus() override;
    void ContentResized(Bool redrawNow) override;
    void InvalidateArea(float x, float y, float width, float height) override;
    void SetPointer(qzCursor* cursor) override;

    // The content's corner is at (x, y) on the drawing context until the matching PopContext.
    void PushContext(Context* saved, qzDC* dc, float x, float y);
    void PopContext(const Context& saved);

    int32_t inContext;
    float xOffset, yOffset;
    qzDC* contextDC;
    qzMediaSnip* snip;
};

class qzMediaSnip : public qzSnip
{
    QZ_DECLARE_DYNAMIC_CLASS(qzMediaSnip)
public:
    // The snip owns the buffer; without one it makes a text buffer (line spacing 1.0, no tab
    // stops). Limits of 0 or less mean none.
    explicit qzMediaSnip(qzMediaBuffer* buffer = nullptr, Bool border = TRUE, int leftMargin = 5, int topMargin = 5,
                         int rightMargin = 5, int bottomMargin = 5, int leftInset = 1, int topInset = 0,
                         int rightInset = 1, int bottomInset = 0, float minWidth = -1.0f, float maxWidth = -1.0f,
                         float minHeight = -1.0f, float maxHeight = -1.0f);
    ~qzMediaSnip() override;

    // The buffer has the snip's buffer host exactly while the snip has a host. A buffer without a
    // file of its own takes the outer buffer's as a temporary name, so that relative names in it
    // resolve against the outer file.
    void SetHost(qzSnipHost* host) override;
    void OnMouse(qzDC* dc, float x, float y, float editorX, float editorY, qzMouseEvent* event) override;
    void OnKey(qzDC* dc, float x, float y, float editorX, float editorY, qzKeyEvent* event) override;
    void SetFocused(Bool flag) override;
    void DoEditCommand(int operation, Bool recursive, long time) override;
    void DoFontCommand(int command, Bool recursive) override;
    // Never: no two boxes are one.
    Bool Matches(qzSnip* other) override;
    void InvalidateSize() override;
    // The content's size within the limits, plus the margins.
    void GetExtent(qzDC* dc, float x, float y, float* width, float* height, float* descent, float* space,
                   float* leftSpace, float* rightSpace) override;
    void Draw(qzDC* dc, float x, float y, float left, float top, float right, float bottom, float dx, float dy,
              Bool showCaret) override;
    // Flattened the nested buffer's text, else ".".
    char* GetText(int offset, int count, Bool flattened) override;
    // A box with a copy of the buffer and the same frame and limits.
    qzSnip* Copy() override;
    void Write(qzMediaWriter& writer) override;
    // Fixes the content at the size less the margins (never below 0).
    int Resize(float width, float height) override;
    int CountScrollSteps() override;
    int ScrollStepAtY(float y) override;
    float ScrollStepY(int step) override;

    qzMediaBuffer* GetEmbeddedBuffer() const { return buffer; }
    qzSnipBufferHost* GetBufferHost() const { return mediaHost; }
    void SetMargins(int left, int top, int right, int bottom);
    void GetMargins(int* left, int* top, int* right, int* bottom) const;
    void SetInsets(int left, int top, int right, int bottom);
    void GetInsets(int* left, int* top, int* right, int* bottom) const;
    void SetBorderShown(Bool flag);
    Bool IsBorderShown() const { return border; }
    void SetMaxWidth(float width);
    void SetMinWidth(float width);
    void SetMaxHeight(float height);
    void SetMinHeight(float height);
    float GetMaxWidth() const { return maxWidth; }
    float GetMinWidth() const { return minWidth; }
    float GetMaxHeight() const { return maxHeight; }
    float GetMinHeight() const { return minHeight; }

    // The buffer's size held within the limits.
    void GetContentSize(float* width, float* height);

private:
    // The host hears of a new size.
    void Resized();

    qzMediaBuffer* buffer;
    qzSnipBufferHost* mediaHost;
    int32_t border;
    int32_t leftMargin, topMargin, rightMargin, bottomMargin;
    int32_t leftInset, topInset, rightInset, bottomInset;
    float minWidth, maxWidth, minHeight, maxHeight;
};

// A new empty buffer of a box kind: a text buffer for qzMEDIA_TEXT_BUFFER, a pasteboard for any
// other kind.
qzMediaBuffer* qzNewBoxBuffer(int kind);
// Sets the buffers' box maker (qzMediaBoxSnipHook): the boxes of the edit menu.
void qzInstallMediaBoxes();

#endif

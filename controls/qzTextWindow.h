// The multi-line text window: shows and edits text, loads and saves text files, accepts dropped
// files, and doubles as an output stream (insertion operators, or a std::ostream on the window,
// which is its own stream buffer).
//
// Two variants, chosen by the style. The native one (qzNATIVE_IMPL) is a multi-line "EDIT"
// control whose keys are routed through the library's key events: every key the control would
// get becomes a qzKeyEvent for OnChar, whose default replays it into the control, so a subclass
// can see, change or swallow any key. The drawn one is an output-only window that keeps its
// text as a list of lines and paints them itself.
#ifndef MORVA_CONTROLS_QZTEXTWINDOW_H
#define MORVA_CONTROLS_QZTEXTWINDOW_H

#include "windows/qzWindow.h"
#include "windows/qzWindowPeer.h"

#include <streambuf>

class qzStringList;
class qzTextWindowPeer;

// Style bits of text windows (qzBORDER, qzHSCROLL and qzREADONLY come with the window).
#define qzNATIVE_IMPL 0x1000000

// The portable base: the window, the stream buffer and the text operations.
class qzTextWindowBase : public qzWindow, public std::streambuf
{
public:
    qzTextWindowBase();
    ~qzTextWindowBase() override;
    qzTextWindowBase(const qzTextWindowBase&) = delete;
    qzTextWindowBase& operator=(const qzTextWindowBase&) = delete;

    // Loads the first dropped file.
    void OnDropFiles(int count, char** files, int x, int y) override;
    void SetFont(qzFont* newFont) override;

    virtual Bool LoadFile(const char* file) = 0;
    virtual Bool SaveFile(const char* file) = 0;
    virtual void WriteText(const char* text) = 0;
    virtual void Clear() = 0;
    virtual void DiscardEdits() = 0;
    virtual Bool Modified() = 0;
    // A new string the caller frees (delete[]).
    virtual char* GetContents() = 0;
    virtual void SetInsertionPoint(long position) = 0;
    virtual void SetInsertionPointEnd() = 0;
    virtual long GetInsertionPoint() = 0;
    virtual long GetLastPosition() = 0;
    virtual long XYToPosition(long x, long y) = 0;
    virtual void PositionToXY(long position, long* x, long* y) = 0;
    virtual int GetNumberOfLines() = 0;
    virtual void ShowPosition(long position) = 0;
    virtual int GetLineLength(long line) = 0;
    virtual int GetLineText(long line, char* buffer) = 0;
    virtual void Replace(long from, long to, const char* text) = 0;
    virtual void Remove(long from, long to) = 0;
    virtual void SetSelection(long from, long to) = 0;
    virtual void Copy() = 0;
    virtual void Paste() = 0;
    virtual void Cut() = 0;
    virtual void SetEditable(Bool editable) = 0;

    // Output; each answers the window so that insertions chain.
    qzTextWindowBase& operator<<(const char* text);
    qzTextWindowBase& operator<<(float value);
    qzTextWindowBase& operator<<(double value);
    qzTextWindowBase& operator<<(int value);
    qzTextWindowBase& operator<<(long value);
    qzTextWindowBase& operator<<(char value);

    // The reserve area of the stream buffer, used as its put area.
    enum { qzTEXT_STREAM_BUFFER = 1024 };

protected:
    // The collected characters and then the character, unless end-of-file, go to WriteText in
    // one piece; answers the character (0 for end-of-file).
    int_type overflow(int_type c) override;
    int sync() override;
    // The window cannot be read as a stream.
    int_type underflow() override;

    char* reserve;
};

class qzTextWindow : public qzTextWindowBase
{
    QZ_DECLARE_DYNAMIC_CLASS(qzTextWindow)
public:
    // The factory's window: no control yet.
    qzTextWindow();
    qzTextWindow(qzWindow* parent, int x = -1, int y = -1, int width = -1, int height = -1, long style = 0,
                 const char* name = "textWindow");
    ~qzTextWindow() override;

    // Always TRUE; without a control (it could not be made) the native operations do nothing.
    virtual Bool Create(qzWindow* parent, int x = -1, int y = -1, int width = -1, int height = -1, long style = 0,
                        const char* name = "textWindow");

    // Replays the key into the control.
    void OnChar(qzKeyEvent* event) override;
    using qzWindow::SetSize;
    void SetSize(int x, int y, int width, int height, int flags) override;
    void SetFont(qzFont* newFont) override;
    qzFont* GetFont() const override { return font; }

    Bool LoadFile(const char* file) override;
    Bool SaveFile(const char* file) override;
    void WriteText(const char* text) override;
    void Clear() override;
    void DiscardEdits() override;
    Bool Modified() override;
    char* GetContents() override;
    void SetInsertionPoint(long position) override;
    void SetInsertionPointEnd() override;
    long GetInsertionPoint() override;
    long GetLastPosition() override;
    long XYToPosition(long x, long y) override;
    void PositionToXY(long position, long* x, long* y) override;
    int GetNumberOfLines() override;
    void ShowPosition(long position) override;
    int GetLineLength(long line) override;
    // Native: at most 128 characters (the buffer holds 129). Drawn: at most 491 (492).
    int GetLineText(long line, char* buffer) override;
    void Replace(long from, long to, const char* text) override;
    void Remove(long from, long to) override;
    void SetSelection(long from, long to) override;
    void Copy() override;
    void Paste() override;
    void Cut() override;
    void SetEditable(Bool editable) override;

    // A key for OnChar: a virtual key (translated, ignored when it has no library code) or a
    // character, with the Shift and Control flags of the routing.
    void SendCharEvent(int code, Bool isCharacter);
    // Hands the keys OnChar posted to the control before the text is read or changed.
    void ProcessPendingKeys();

    HWND GetControlHWND() const { return handle_; }
    qzTextWindowPeer* GetTextPeer() const { return textPeer; }
    WNDPROC GetPreviousProc() const { return previousProc; }
    const char* GetFileName() const { return fileName; }
    Bool IsNative() const { return (windowStyle & qzNATIVE_IMPL) != 0; }
    void RememberMessage(UINT message, WPARAM first, LPARAM second)
    {
        lastMessage = message;
        lastFirst = first;
        lastSecond = second;
    }

    qzTextWindowPeer* textPeer;
    char* fileName;
    long insertionPoint;
    WNDPROC previousProc;
    UINT lastMessage;
    WPARAM lastFirst;
    LPARAM lastSecond;

private:
    void RememberFile(const char* file);
};

// The peer of the drawn variant on "qzCanvasClass": the lines and what painting them needs.
class qzTextWindowPeer : public qzSubWindowPeer
{
public:
    qzTextWindowPeer(qzWindowPeer* parentPeer, qzTextWindow* window, int x, int y, int width, int height,
                     DWORD style);
    ~qzTextWindowPeer() override;

    Bool OnPaint() override;
    void OnSize(int width, int height, WPARAM sizeType) override;
    void OnVScroll(WORD code, WORD position, HWND control) override;
    void OnHScroll(WORD code, WORD position, HWND control) override;

    void SetScrollRanges(int width, int height);
    // Character width and line height of the window's font.
    void MeasureFont();
    // Appends the text to the current line, ending lines at line feeds and at 491 characters.
    void Write(const char* text);
    // Every line deleted, one empty line left.
    void Reset();
    void AddLine(const char* text);
    // The last line becomes the current one; ranges recomputed; window repainted.
    void Finish();
    const char* Line(int index) const;
    int GetLineCount() const { return lineCount; }
    int GetCurrentLine() const { return currentLine; }
    int GetFirstVisibleLine() const { return firstVisibleLine; }

    qzStringList* lines;
    int lineCount;
    int currentLine;
    int charWidth, lineHeight;
    int clientWidth, clientHeight;
    int firstVisibleLine;
    int horizontalPosition;
    int longestLine;

private:
    void PaintLine(HDC dc, int index);
    void DrawCurrentLine();
    void ScrollToLine(int first);
    // Limits the value to 0 .. maximum, stores it and shows it on the scroll bar.
    void MoveTo(int bar, int* position, int value, int maximum);
};

// The text window entered under a control handle, or null.
qzTextWindow* qzFindTextWindow(HWND control);
LRESULT CALLBACK qzSubclassedTextWindowProc(HWND control, UINT message, WPARAM first, LPARAM second);

// The longest line the drawn variant holds; longer output continues on the next line.
#define qzTEXT_WINDOW_DRAWN_LINE 491

#endif

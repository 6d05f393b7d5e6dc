// The HTML viewer's own string: a handle to a shared, counted body. Copies share the body; every
// change gives the string a body of its own, so a body held by more than one string never
// changes. A string without a body is empty, yet equals no text (not even "").
//
// NextAttribute reads the NAME=VALUE pairs of a tag's text; every tag handler reads its
// attributes through it.
#ifndef MORVA_ADDONS_HTML_QZHTMLSTRING_H
#define MORVA_ADDONS_HTML_QZHTMLSTRING_H

#include "foundation/qzDefs.h"

#include <iosfwd>

class qzHtmlString
{
public:
    qzHtmlString() : body(nullptr) {}
    explicit qzHtmlString(char c);
    qzHtmlString(const char* text);
    qzHtmlString(const char* text, int maxLength);
    // The substring: the position is limited to the length, the count to what follows it.
    qzHtmlString(const qzHtmlString& from, int position, int count);
    qzHtmlString(const qzHtmlString& other);
    explicit qzHtmlString(long value);
    explicit qzHtmlString(unsigned short value);
    explicit qzHtmlString(short value);
    explicit qzHtmlString(unsigned int value);
    explicit qzHtmlString(int value);
    explicit qzHtmlString(unsigned long value);
    explicit qzHtmlString(double value);
    ~qzHtmlString() { Release(); }

    // Drops this string's reference; the last one frees the body.
    void Release();

    qzHtmlString& operator=(const qzHtmlString& other);
    qzHtmlString& operator=(const char* text);
    qzHtmlString& operator=(char c);

    qzHtmlString& operator+=(const qzHtmlString& other);
    qzHtmlString& operator+=(const char* text);
    qzHtmlString& operator+=(char c);

    const char* Chars() const;
    int Length() const;
    // The character at the index, 0 past the end.
    char operator[](int index) const;
    Bool NotEmpty() const;
    // Case counts; a string without a body equals no text.
    Bool operator==(const char* text) const;
    Bool operator!=(const char* text) const { return !(*this == text); }
    Bool operator==(const qzHtmlString& other) const;
    Bool operator!=(const qzHtmlString& other) const { return !(*this == other); }
    Bool HasBody() const { return body != nullptr; }
    // True when both hold the same body (a copy not yet changed).
    Bool SharesBody(const qzHtmlString& other) const { return body && body == other.body; }

    qzHtmlString Left(int n) const;
    qzHtmlString Right(int n) const;
    qzHtmlString Mid(int position, int count) const;

    void UpperCase();
    void LowerCase();
    // Fills up to n characters with the fill character.
    void Pad(int n, char fill);
    // Drops the trailing run of c.
    void TrimRight(char c);
    // Without its first character and its last when it starts with a quote.
    qzHtmlString Unquote() const;
    // Blanks, carriage returns and line feeds as 0x10 and the character + 128, and back.
    qzHtmlString EscapeBlanks() const;
    qzHtmlString UnescapeBlanks() const;

private:
    struct Body {
        int references;
        int length;
        char* chars;
    };
    static Body* MakeBody(const char* text, int length);
    // Joins two texts into a fresh body.
    static Body* JoinBody(const char* a, int aLength, const char* b, int bLength);
    void Take(Body* fresh);
    // Gives the string a body no other string holds.
    void Unshare();

    Body* body;

    friend qzHtmlString operator+(const qzHtmlString& a, const qzHtmlString& b);
};

qzHtmlString operator+(const qzHtmlString& a, const qzHtmlString& b);
qzHtmlString operator+(const qzHtmlString& a, const char* b);
qzHtmlString operator+(const qzHtmlString& a, char b);
qzHtmlString operator+(const char* a, const qzHtmlString& b);
qzHtmlString operator+(char a, const qzHtmlString& b);

std::ostream& operator<<(std::ostream& out, const qzHtmlString& text);
// Skips white space, then reads up to the next white space. Nothing read sets the fail state.
std::istream& operator>>(std::istream& in, qzHtmlString& text);

// Reads the next NAME=VALUE pair of a tag's text at *cursor and moves the cursor past it.
// FALSE at the end of the text. A value in double quotes still ends at its first blank.
Bool NextAttribute(const char** cursor, qzHtmlString& name, qzHtmlString& value);

#endif

/*
 * Builds, shares and frees the counted text bodies behind the viewer's strings, and splits a tag's
 * text into attributes. New text comes out of JoinBody, and Take swaps the fresh body in for the
 * old one; a copy of another string only raises the count. Changes build the new body before Take
 * releases the old, so the source text may lie inside the string being changed. When JoinBody
 * fails, the string is left without a body and reads as length 0. The counts are plain integers,
 * so strings that share a body have to stay on one thread.
 */
#include "addons/html/qzHtmlString.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <istream>
#include <new>
#include <ostream>

namespace {

// What a string without a body yields.
const char kEmpty[] = "";

}  // namespace

qzHtmlString::Body* qzHtmlString::MakeBody(const char* text, int length)
{
    return JoinBody(text, length, nullptr, 0);
}

// The result carries one reference, which the caller owns; it is null when either allocation
// fails. Lengths are taken as given, so the texts need no terminator and an empty side may be
// null.
qzHtmlString::Body* qzHtmlString::JoinBody(const char* a, int aLength, const char* b, int bLength)
{
    Body* fresh = new (std::nothrow) Body;
    if (!fresh)
        return nullptr;
    fresh->references = 1;
    fresh->length = aLength + bLength;
    // One more than the length, for the terminator that readers of Chars rely on.
    fresh->chars = new (std::nothrow) char[size_t(fresh->length) + 1];
    if (!fresh->chars) {
        delete fresh;
        return nullptr;
    }
    if (aLength)
        std::memcpy(fresh->chars, a, size_t(aLength));
    if (bLength)
        std::memcpy(fresh->chars + aLength, b, size_t(bLength));
    fresh->chars[fresh->length] = 0;
    return fresh;
}

// The reference in fresh passes to this string and is not counted again. Null is accepted and
// leaves no body.
void qzHtmlString::Take(Body* fresh)
{
    Release();
    body = fresh;
}

void qzHtmlString::Release()
{
    if (body && --body->references == 0) {
        delete[] body->chars;
        delete body;
    }
    // Cleared even when others still hold the body, so a second Release does nothing.
    body = nullptr;
}

void qzHtmlString::Unshare()
{
    // A sole owner keeps its body, and the case changes below then write in place.
    if (body && body->references > 1)
        Take(MakeBody(body->chars, body->length));
}

qzHtmlString::qzHtmlString(char c) : body(MakeBody(&c, 1)) {}

qzHtmlString::qzHtmlString(const char* text) : body(nullptr)
{
    if (!text)
        text = kEmpty;
    body = MakeBody(text, int(std::strlen(text)));
}

// Stops at the first zero or at maxLength, whichever comes first; a negative limit gives an empty
// text.
qzHtmlString::qzHtmlString(const char* text, int maxLength) : body(nullptr)
{
    if (!text)
        text = kEmpty;
    int n = 0;
    while (n < maxLength && text[n])
        n++;
    body = MakeBody(text, n);
}

qzHtmlString::qzHtmlString(const qzHtmlString& from, int position, int count) : body(nullptr)
{
    const int length = from.Length();
    if (position < 0)
        position = 0;
    if (position > length)
        position = length;
    if (count < 0)
        count = 0;
    // Measured against the corrected position: for "abcdef", position 4 and count 10 give "ef".
    if (count > length - position)
        count = length - position;
    body = MakeBody(from.Chars() + position, count);
}

qzHtmlString::qzHtmlString(const qzHtmlString& other) : body(other.body)
{
    if (body)
        body->references++;
}

// The 64 bytes hold the longest result of each format. %g keeps six significant digits, so
// 1234567.0 becomes "1.23457e+06".
#define QZ_HTML_NUMBER(type, format)                                                                \
    qzHtmlString::qzHtmlString(type value) : body(nullptr)                                          \
    {                                                                                               \
        char text[64];                                                                              \
        std::snprintf(text, sizeof text, format, value);                                            \
        body = MakeBody(text, int(std::strlen(text)));                                              \
    }
QZ_HTML_NUMBER(long, "%ld")
QZ_HTML_NUMBER(unsigned short, "%u")
QZ_HTML_NUMBER(short, "%d")
QZ_HTML_NUMBER(unsigned int, "%u")
QZ_HTML_NUMBER(int, "%d")
QZ_HTML_NUMBER(unsigned long, "%lu")
QZ_HTML_NUMBER(double, "%g")
#undef QZ_HTML_NUMBER

qzHtmlString& qzHtmlString::operator=(const qzHtmlString& other)
{
    if (body == other.body)
        return *this;
    // Counted before Take, which stores the body without raising its count.
    if (other.body)
        other.body->references++;
    Take(other.body);
    return *this;
}

qzHtmlString& qzHtmlString::operator=(const char* text)
{
    // Null counts as empty text, so the string still gets a body.
    if (!text)
        text = kEmpty;
    Take(MakeBody(text, int(std::strlen(text))));
    return *this;
}

qzHtmlString& qzHtmlString::operator=(char c)
{
    Take(MakeBody(&c, 1));
    return *this;
}

qzHtmlString& qzHtmlString::operator+=(const qzHtmlString& other)
{
    // The other may be this string: its text is joined before the old body goes.
    Take(JoinBody(Chars(), Length(), other.Chars(), other.Length()));
    return *this;
}

qzHtmlString& qzHtmlString::operator+=(const char* text)
{
    if (!text)
        text = kEmpty;
    Take(JoinBody(Chars(), Length(), text, int(std::strlen(text))));
    return *this;
}

qzHtmlString& qzHtmlString::operator+=(char c)
{
    Take(JoinBody(Chars(), Length(), &c, 1));
    return *this;
}

// The result is never null. Rely on the pointer only until this string is changed or released.
const char* qzHtmlString::Chars() const { return body ? body->chars : kEmpty; }

int qzHtmlString::Length() const { return body ? body->length : 0; }

char qzHtmlString::operator[](int index) const
{
    return (body && index >= 0 && index < body->length) ? body->chars[index] : 0;
}

Bool qzHtmlString::NotEmpty() const { return body && body->length > 0; }

Bool qzHtmlString::operator==(const char* text) const
{
    return body && std::strcmp(body->chars, text ? text : kEmpty) == 0;
}

Bool qzHtmlString::operator==(const qzHtmlString& other) const
{
    // Also true when neither has a body; a string without one differs from one that holds an empty
    // text.
    if (body == other.body)
        return TRUE;
    return body && other.body && body->length == other.body->length &&
           std::memcmp(body->chars, other.body->chars, size_t(body->length)) == 0;
}

qzHtmlString qzHtmlString::Left(int n) const { return qzHtmlString(*this, 0, n); }

qzHtmlString qzHtmlString::Right(int n) const
{
    const int length = Length();
    if (n >= length)
        return qzHtmlString(*this, 0, length);
    // A negative n puts the position at the length, and the constructor limits the count to 0.
    return qzHtmlString(*this, length - (n < 0 ? 0 : n), n);
}

qzHtmlString qzHtmlString::Mid(int position, int count) const { return qzHtmlString(*this, position, count); }

void qzHtmlString::UpperCase()
{
    Unshare();
    // The cast keeps bytes above 127 from reaching toupper as negative values, which it does not
    // accept.
    if (body)
        for (int i = 0; i < body->length; i++)
            body->chars[i] = char(std::toupper((unsigned char)body->chars[i]));
}

void qzHtmlString::LowerCase()
{
    Unshare();
    if (body)
        for (int i = 0; i < body->length; i++)
            body->chars[i] = char(std::tolower((unsigned char)body->chars[i]));
}

// "ab" padded to 5 with '.' becomes "ab...". If the larger buffer cannot be had, the text stays
// unpadded.
void qzHtmlString::Pad(int n, char fill)
{
    const int length = Length();
    if (length >= n)
        return;
    Body* fresh = JoinBody(Chars(), length, nullptr, 0);
    if (fresh) {
        // Grown in place of the copy: the copy is the new body, owned by this string alone.
        char* chars = new (std::nothrow) char[size_t(n) + 1];
        if (chars) {
            std::memcpy(chars, fresh->chars, size_t(length));
            std::memset(chars + length, fill, size_t(n - length));
            chars[n] = 0;
            delete[] fresh->chars;
            fresh->chars = chars;
            fresh->length = n;
        }
    }
    Take(fresh);
}

void qzHtmlString::TrimRight(char c)
{
    int n = Length();
    const char* chars = Chars();
    while (n > 0 && chars[n - 1] == c)
        n--;
    // chars still points into the old body; MakeBody copies from it before Take lets it go.
    Take(MakeBody(chars, n));
}

qzHtmlString qzHtmlString::Unquote() const
{
    const char first = (*this)[0];
    // For a lone quote the count is -1, which the constructor limits to an empty text.
    if (first == '"' || first == '\'')
        return qzHtmlString(*this, 1, Length() - 2);
    return qzHtmlString(Chars());
}

qzHtmlString qzHtmlString::EscapeBlanks() const
{
    qzHtmlString out("");
    for (const char* p = Chars(); *p; p++) {
        if (*p == ' ' || *p == '\r' || *p == '\n') {
            // A blank (32) becomes 0x10 and 160, which leaves no blank for NextAttribute to stop
            // at.
            out += char(0x10);
            out += char((unsigned char)*p + 128);
        } else {
            out += *p;
        }
    }
    return out;
}

qzHtmlString qzHtmlString::UnescapeBlanks() const
{
    qzHtmlString out("");
    for (const char* p = Chars(); *p; p++) {
        // A 0x10 at the very end has nothing to restore and is copied as it is.
        if (*p == 0x10 && p[1]) {
            p++;
            out += char((unsigned char)*p - 128);
        } else {
            out += *p;
        }
    }
    return out;
}

qzHtmlString operator+(const qzHtmlString& a, const qzHtmlString& b)
{
    qzHtmlString out;
    out.body = qzHtmlString::JoinBody(a.Chars(), a.Length(), b.Chars(), b.Length());
    return out;
}

qzHtmlString operator+(const qzHtmlString& a, const char* b) { return a + qzHtmlString(b); }
qzHtmlString operator+(const qzHtmlString& a, char b) { return a + qzHtmlString(b); }
qzHtmlString operator+(const char* a, const qzHtmlString& b) { return qzHtmlString(a) + b; }
qzHtmlString operator+(char a, const qzHtmlString& b) { return qzHtmlString(a) + b; }

std::ostream& operator<<(std::ostream& out, const qzHtmlString& text) { return out << text.Chars(); }

std::istream& operator>>(std::istream& in, qzHtmlString& text)
{
    std::istream::sentry ok(in);  // skips leading white space
    if (!ok)
        return in;
    qzHtmlString read("");
    char buffer[256];
    int n = 0;
    int c;
    Bool any = FALSE;
    // peek leaves the closing white space in the stream. Long words are gathered in blocks of 256
    // characters.
    while ((c = in.peek()) != EOF && !std::isspace(c)) {
        buffer[n++] = char(in.get());
        any = TRUE;
        if (n == int(sizeof buffer)) {
            read += qzHtmlString(buffer, n);
            n = 0;
        }
    }
    if (n)
        read += qzHtmlString(buffer, n);
    if (c == EOF)
        in.setstate(std::ios::eofbit);
    // On failure text keeps its old value.
    if (!any)
        in.setstate(std::ios::failbit);
    else
        text = read;
    return in;
}

// "SRC=a.gif ISMAP" yields SRC with "a.gif", then ISMAP with an empty value, then FALSE. Both
// outputs are emptied first, so the cursor must not point into either of them.
Bool NextAttribute(const char** cursor, qzHtmlString& name, qzHtmlString& value)
{
    name = "";
    value = "";
    const char* p = *cursor;
    while (*p == ' ')
        p++;
    if (!*p) {
        *cursor = p;
        return FALSE;
    }
    const char* start = p;
    while (*p && *p != '=' && *p != ' ')
        p++;
    name = qzHtmlString(start, int(p - start));
    if (!*p) {
        *cursor = p;
        return TRUE;
    }
    while (*p == ' ')
        p++;
    // A name without '=' ends here with the cursor on the next name, so that name is not taken for
    // a value.
    if (*p != '=') {
        *cursor = p;
        return TRUE;
    }
    while (*p == ' ' || *p == '=')
        p++;
    if (!*p) {
        *cursor = p;
        return TRUE;
    }
    if (*p == '"')
        p++;
    start = p;
    while (*p && *p != '"' && *p != ' ')
        p++;
    value = qzHtmlString(start, int(p - start));
    if (*p == '"')
        p++;
    while (*p == ' ')
        p++;
    *cursor = p;
    return TRUE;
}

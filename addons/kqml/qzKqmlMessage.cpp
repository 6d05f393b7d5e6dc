// Reading KQML messages through the KIF node interface.
#include "addons/kqml/qzKqmlMessage.h"

#include "addons/kqml/KifParse.h"

#include <climits>
#include <cstring>

namespace {

// The node's text as a string; a string node without its enclosing double quotes (escapes inside
// stay as written).
qzString TextOf(KifObject* node)
{
    // An absent node and KifNull both read as empty text, so the string getters built on this
    // cannot tell a missing keyword from an index past the end.
    if (!node || node == KifNull)
        return qzString();
    // ToText hands over a heap array that is edited in place below and must be released with
    // delete[] once the result holds its copy.
    char* text = node->ToText();
    qzString result;
    size_t length = std::strlen(text);
    // For the five characters "abc" with its quotes, the closing quote at index 4 becomes the
    // terminator and the copy starts at index 1, giving abc. The length test keeps both writes
    // inside the text.
    if (node->GetKind() == KIF_STRING && length >= 2) {
        text[length - 1] = 0;
        result = text + 1;
    } else {
        result = text;
    }
    delete[] text;
    return result;
}

// The name of a function term's functor.
qzString FunctorName(KifObject* node)
{
    if (!node || node->GetKind() != KIF_FUNCTERM)
        return qzString();
    const char* name = node->GetFunction()->GetName();
    return qzString(name ? name : "");
}

KifObject* Nth(int index, KifObject* node)
{
    // The walk has no end test: past the last argument it relies on KifNull answering GetRest and
    // GetFirst with KifNull. A negative index runs no step and gives the first argument.
    KifObject* cell = node->GetArguments();
    for (int i = 0; i < index; ++i)
        cell = cell->GetRest();
    return cell->GetFirst();
}

}  // namespace

qzString qzKqmlGetType(KifObject* expression)
{
    return qzString(expression ? KifTypeName(expression) : "null");
}

int qzKqmlIsPerformative(KifObject* expression)
{
    return expression && expression->GetKind() == KIF_FUNCTERM;
}

qzString qzKqmlGetPerformative(KifObject* expression)
{
    return FunctorName(expression);
}

qzString qzKqmlGetFunctor(KifObject* expression)
{
    return FunctorName(expression);
}

KifObject* qzKqmlGetKeywordValue(const qzString& keyword, KifObject* expression)
{
    if (!expression || expression->GetKind() != KIF_FUNCTERM)
        return nullptr;
    // The key is built at the name's full length: a long name is never cut to a shorter key.
    qzString key(":");
    key += keyword;
    // Steps one cell at a time, not in pairs, so a stray element does not throw later keywords out
    // of step.
    for (KifObject* cell = expression->GetArguments(); cell && cell != KifNull; cell = cell->GetRest()) {
        KifObject* element = cell->GetFirst();
        KifObject* next = cell->GetRest();
        // Only object constants are compared, so a quoted string that spells ":content" is no
        // match.
        if (element && next != KifNull && element->GetKind() == KIF_OBJCONST) {
            const char* name = element->GetName();
            if (name && std::strcmp(name, key.Chars()) == 0)
                return next->GetFirst();
        }
    }
    return nullptr;
}

qzString qzKqmlGetKeywordValueString(const qzString& keyword, KifObject* expression)
{
    return TextOf(qzKqmlGetKeywordValue(keyword, expression));
}

KifObject* qzKqmlGetNth(int index, KifObject* expression)
{
    return expression ? Nth(index, expression) : nullptr;
}

qzString qzKqmlGetNthString(int index, KifObject* expression)
{
    return TextOf(qzKqmlGetNth(index, expression));
}

int qzKqmlGetLength(KifObject* expression)
{
    if (!expression)
        return 0;
    // A sequence cell counts itself and the cells after it; any other node its functor and
    // its arguments.
    KifObject* cell = expression->GetKind() == KIF_SEQUENCE ? expression->GetRest() : expression->GetArguments();
    // Starts at 1 for the functor or the first sequence element: (tell :content x) counts 1 + 2 =
    // 3.
    int length = 1;
    for (; cell != KifNull; cell = cell->GetRest())
        ++length;
    return length;
}

long qzKqmlGetTaskId(KifObject* expression)
{
    // TextOf has already removed quotes, so 17 and "17" give the same id. Reading stops at the
    // first character that is no digit: "42abc" gives 42.
    qzString text = qzKqmlGetKeywordValueString("task-id", expression);
    const char* p = text.Chars();
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')
        ++p;
    bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    // A number beyond the range of long gives the nearest end of the range.
    long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        int digit = *p - '0';
        // Negative numbers are built downwards because LONG_MIN has no positive counterpart. The
        // test comes before the multiplication so that it never overflows: with a 32-bit long,
        // 214748364 followed by 7 gives 2147483647, while a following 8 gives LONG_MAX. Once at
        // the end of the range, further digits leave the value there.
        if (negative)
            value = value < (LONG_MIN + digit) / 10 ? LONG_MIN : value * 10 - digit;
        else
            value = value > (LONG_MAX - digit) / 10 ? LONG_MAX : value * 10 + digit;
    }
    return value;
}

KifObject* qzKqmlGetContent(KifObject* expression)
{
    return qzKqmlGetKeywordValue("content", expression);
}

qzString qzKqmlGetLanguage(KifObject* expression)
{
    return qzKqmlGetKeywordValueString("language", expression);
}

qzString qzKqmlGetCapability(KifObject* expression)
{
    return FunctorName(qzKqmlGetContent(expression));
}

qzString qzKqmlGetFunction(KifObject* expression)
{
    return qzKqmlGetCapability(expression);
}

KifObject* qzKqmlGetInputData(int index, KifObject* expression)
{
    KifObject* content = qzKqmlGetContent(expression);
    return content ? Nth(index, content) : nullptr;
}

qzString qzKqmlGetInputDataString(int index, KifObject* expression)
{
    return TextOf(qzKqmlGetInputData(index, expression));
}

KifObject* qzKqmlGetOutputData(KifObject* expression)
{
    return qzKqmlGetContent(expression);
}

qzString qzKqmlGetOutputDataString(KifObject* expression)
{
    return TextOf(qzKqmlGetContent(expression));
}

int qzKqmlGetInputArgCount(KifObject* expression)
{
    KifObject* content = qzKqmlGetContent(expression);
    // The length includes the functor, which is no argument: content (f a b) has length 3 and 2
    // arguments.
    return content ? qzKqmlGetLength(content) - 1 : 0;
}

KifObject* qzKqmlMakeExpression(const qzString& text)
{
    return KifParse(KIF_READ_TERM, text.Chars());
}

qzString qzKqmlMakeString(KifObject* expression)
{
    if (!expression)
        return qzString();
    // Unlike TextOf, this keeps the quotes of a string node, so the result is still KIF source
    // text.
    char* text = expression->ToText();
    qzString result(text);
    delete[] text;
    return result;
}

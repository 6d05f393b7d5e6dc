// Scanner and parser of clause text; used only by PrologDatabase's read operations.
#ifndef QZ_FOUNDATION_QZPROLOGPARSE_H
#define QZ_FOUNDATION_QZPROLOGPARSE_H

#include <cstddef>

class PrologDatabase;

// Deepest nesting of lists and terms inside one clause; deeper text is a
// syntax error (it bounds the writers' and destructors' recursion too).
const int PrologMaxNesting = 500;

// Parses the text (length bytes, followed by a zero byte that the scanner
// reads as its end mark) into the database, appending every completed clause
// and counting every syntax error there. With fileText the text is a file's
// bytes, whose CR LF pairs are line ends (inside strings too); elsewhere a
// carriage return is a character of its own. Answers 0 when the end of the
// text was reached in order, 1 when parsing was abandoned (input ended while
// recovering from an error). commentOpen, when given, receives whether the
// text ended inside a comment.
int PrologParse(PrologDatabase* database, const char* text, size_t length, bool fileText,
                bool* commentOpen = nullptr);

#endif

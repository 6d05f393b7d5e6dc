// Scanner and parser of clause text; used only by PrologDatabase's read operations.
#ifndef QZ_FOUNDATION_QZPROLOGPARSE_H
#define QZ_FOUNDATION_QZPROLOGPARSE_H

#include <cstddef>
#include <cstdio>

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

// The bytes a file is read in at a time.
const size_t PrologReadChunk = (size_t)64 << 10;

// Parses a file's text as PrologParse does with fileText set, reading it chunkBytes at a time
// (more where a command is longer) from where the file stands; a final Ctrl-Z ends the text.
// readFailed, when given, receives whether the file could not be read to its end (the clauses
// before the failure are in the database).
int PrologParseFile(PrologDatabase* database, FILE* file, size_t chunkBytes = PrologReadChunk,
                    bool* commentOpen = nullptr, bool* readFailed = nullptr);

#endif

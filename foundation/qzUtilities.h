// Portable helper functions: string copies, the object-id counter, number and
// text conversions, case-insensitive and wildcard matching, menu labels, time.
//
// Strings made by the library (qzCopyString and every "new copy") are
// allocated with new[] and freed by the caller with delete[].
#ifndef QZ_FOUNDATION_QZUTILITIES_H
#define QZ_FOUNDATION_QZUTILITIES_H

#include "foundation/qzDefs.h"

// New heap copy of the text; a null text gives a new empty string.
char* qzCopyString(const char* text);

// Object ids: the counter starts at 100.
long qzNewId();
long qzGetCurrentId();
// After reading stored ids: makes sure new ids never collide with them.
void qzRegisterId(long id);
// Puts the counter back where qzGetCurrentId found it, when what registered ids since is undone.
void qzRestoreCurrentId(long id);

// Parses change the output only for a non-empty text and a non-null output.
void qzStringToFloat(const char* text, float* number);
void qzStringToDouble(const char* text, double* number);
void qzStringToLong(const char* text, long* number);
void qzStringToInt(const char* text, int* number);

// Results live in static buffers, overwritten by the next call of the same function.
char* qzFloatToString(float number, const char* format = "%.2f");
char* qzDoubleToString(double number, const char* format = "%.2f");
char* qzIntToString(int number);
char* qzLongToString(long number);

// Two upper-case hexadecimal digits, high nibble first.
int qzHexToByte(const char* hex);
// Writes two upper-case digits and a terminator into buf (3 characters).
void qzByteToHex(int byte, char* buf);

// Whether two texts are equal. Built in where texts are compared by the million (attribute names,
// list keys): the C library's strcmp is a call into another module.
inline bool qzSameText(const char* one, const char* two)
{
    while (*one == *two) {
        if (!*one)
            return true;
        ++one, ++two;
    }
    return false;
}

// Case-insensitive (letters A to Z only) matching; see the definitions.
Bool qzStringMatch(const char* one, const char* two, Bool subString = TRUE, Bool exact = FALSE);
Bool qzIsWild(const char* pattern);
Bool qzMatchWild(const char* pattern, const char* text);

// Menu label without mnemonic marks, cut at the first TAB. A null buffer gives
// a new string (delete[]); otherwise the buffer of size characters, the result
// cut to fit (size -1: the buffer holds the label).
char* qzStripMenuCodes(const char* label, char* out = nullptr, int size = -1);

// Current local time as "Sun Dec 13 13:19:53 2026" (static buffer).
char* qzNow();

#endif

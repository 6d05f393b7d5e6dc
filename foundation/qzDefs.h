// Basic types and constants shared by every part of the class library.
#ifndef QZ_FOUNDATION_QZDEFS_H
#define QZ_FOUNDATION_QZDEFS_H

#include <cstddef>
#include <cstdint>

// Truth values of the library: operations answer TRUE (1) or FALSE (0).
typedef int Bool;
#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

#endif

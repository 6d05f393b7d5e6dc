// The largest block the program asks for while a test watches. media_stream_damage.cpp replaces
// the program's operator new with one that notes the size here; only the watching changes
// anything.
#ifndef MORVA_TESTS_TEXTWIDGETS_ALLOCATION_WATCH_H
#define MORVA_TESTS_TEXTWIDGETS_ALLOCATION_WATCH_H

#include <cstddef>

namespace allocationwatch {

inline bool watching = false;
inline size_t largest = 0;

struct Watch {
    Watch()
    {
        largest = 0;
        watching = true;
    }
    ~Watch() { watching = false; }
};

}  // namespace allocationwatch

#endif

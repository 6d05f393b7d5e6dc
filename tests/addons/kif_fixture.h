// Helpers of the KIF tests, and the count of blocks the program holds from operator new (and
// new[]): kif_model.cpp replaces the program's allocation operators with counting ones, so a test
// can see that what it made was freed, each block once.
#ifndef MORVA_TESTS_ADDONS_KIF_FIXTURE_H
#define MORVA_TESTS_ADDONS_KIF_FIXTURE_H

#include "addons/kqml/KifObject.h"

#include <string>

namespace heapcount {

extern long live;

}  // namespace heapcount

inline std::string Printed(const KifObject* node)
{
    char* text = node->ToText();
    std::string result(text);
    delete[] text;
    return result;
}

#endif

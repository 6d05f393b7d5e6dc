// The "first"/"next" walks of the script functions: a "first" call takes a snapshot of ids or
// names and gives its first element, each "next" call the following one, and past the last one
// the walk empties and gives its end value (-1 for ids, "" for names) until the next "first".
// Each family keeps one walk at file level, shared by nested evaluations, so a handler that starts
// the same family during a walk ends the outer one.
#ifndef MORVA_APP_SCRIPTAPI_SCRIPTWALK_H
#define MORVA_APP_SCRIPTAPI_SCRIPTWALK_H

#include "foundation/qzList.h"

#include <string>
#include <utility>
#include <vector>

template <class Element>
class ScriptWalk
{
public:
    explicit ScriptWalk(Element end) : end(std::move(end)) {}

    const Element& Start(std::vector<Element>&& snapshot)
    {
        elements = std::move(snapshot);
        next = 0;
        return Next();
    }
    const Element& Next()
    {
        if (next >= elements.size()) {
            elements.clear();
            next = 0;
            return end;
        }
        return elements[next++];
    }

private:
    std::vector<Element> elements;
    size_t next = 0;
    Element end;
};

class ScriptIdWalk : public ScriptWalk<long>
{
public:
    ScriptIdWalk() : ScriptWalk<long>(-1) {}

    // A walk over the ids of the list's elements (each an Element), in order; null walks nothing.
    template <class Element>
    long StartOver(qzList* list)
    {
        std::vector<long> ids;
        for (qzNode* node = list ? list->First() : nullptr; node; node = node->Next())
            ids.push_back(((Element*)node->Data())->GetId());
        return Start(std::move(ids));
    }
};

// The texts are the walk's own copies, valid until it moves on.
class ScriptNameWalk : public ScriptWalk<std::string>
{
public:
    ScriptNameWalk() : ScriptWalk<std::string>(std::string()) {}
};

#endif

// Entries of the event-class and event-name registries. The registries fill
// the fields; each entry owns its name copy.
#ifndef QZ_FOUNDATION_QZSYSTEMEVENTSTRUC_H
#define QZ_FOUNDATION_QZSYSTEMEVENTSTRUC_H

#include "foundation/qzObject.h"

class qzEvent;

// Makes a new event record of a class code and a type code.
typedef qzEvent* (*qzEventConstructorFn)(int eventClass, int eventType);

class qzSystemEventClassStruc : public qzObject
{
    QZ_DECLARE_DYNAMIC_CLASS(qzSystemEventClassStruc)
public:
    qzSystemEventClassStruc() : eventClass(0), constructor(nullptr), name(nullptr) {}
    ~qzSystemEventClassStruc() override;

    qzSystemEventClassStruc(const qzSystemEventClassStruc&) = delete;
    qzSystemEventClassStruc& operator=(const qzSystemEventClassStruc&) = delete;

    int16_t eventClass;
    qzEventConstructorFn constructor;
    char* name; // owned (delete[]), may be null
};

class qzSystemEventNameStruc : public qzObject
{
    QZ_DECLARE_DYNAMIC_CLASS(qzSystemEventNameStruc)
public:
    qzSystemEventNameStruc() : eventClass(0), eventType(0), name(nullptr) {}
    ~qzSystemEventNameStruc() override;

    qzSystemEventNameStruc(const qzSystemEventNameStruc&) = delete;
    qzSystemEventNameStruc& operator=(const qzSystemEventNameStruc&) = delete;

    int16_t eventClass;
    int16_t eventType;
    char* name; // owned (delete[]), may be null
};

#endif

// Snip classes read snips back from a media stream; snip data is what a buffer attaches to a
// snip in a stream (a pasteboard's positions). Both have a process-wide registry, listed in every
// stream's header, so that a stream names its classes by number.
#ifndef MORVA_TEXTWIDGETS_MEDIA_QZSNIPCLASS_H
#define MORVA_TEXTWIDGETS_MEDIA_QZSNIPCLASS_H

#include "foundation/qzList.h"

class qzMediaReader;
class qzMediaWriter;
class qzSnip;
class qzTextSnip;

class qzSnipClass : public qzObject
{
    QZ_DECLARE_ABSTRACT_CLASS(qzSnipClass)
public:
    // Named "qzbad", version 0, not required, no stream index.
    qzSnipClass();
    ~qzSnipClass() override;
    qzSnipClass(const qzSnipClass&) = delete;
    qzSnipClass& operator=(const qzSnipClass&) = delete;

    // A new snip from the stream; none fails the read.
    virtual qzSnip* Read(qzMediaReader& reader) = 0;
    // The class's header in a stream, read and written once per stream.
    virtual int ReadHeader(qzMediaReader& reader);
    virtual void ReadDone();
    virtual int WriteHeader(qzMediaWriter& writer);
    virtual void WriteDone();

    const char* GetName() const { return name; }
    void SetName(const char* name);

    // Valid inside one stream pass only.
    int headerDone;
    short streamIndex;
    int version;
    // 1 when the records of the class carry no length in a stream.
    int required;

private:
    char* name;
};

class qzTextSnipClass : public qzSnipClass
{
    QZ_DECLARE_DYNAMIC_CLASS(qzTextSnipClass)
public:
    qzTextSnipClass();
    qzSnip* Read(qzMediaReader& reader) override;
};

class qzTabSnipClass : public qzSnipClass
{
    QZ_DECLARE_DYNAMIC_CLASS(qzTabSnipClass)
public:
    qzTabSnipClass();
    qzSnip* Read(qzMediaReader& reader) override;
};

// The embedded-buffer snip's class (its Read is with the snip, qzMediaSnip.cpp).
class qzMediaSnipClass : public qzSnipClass
{
    QZ_DECLARE_DYNAMIC_CLASS(qzMediaSnipClass)
public:
    qzMediaSnipClass();
    qzSnip* Read(qzMediaReader& reader) override;
};

class qzImageSnipClass : public qzSnipClass
{
    QZ_DECLARE_DYNAMIC_CLASS(qzImageSnipClass)
public:
    qzImageSnipClass();
    qzSnip* Read(qzMediaReader& reader) override;
};

// Reads the stream data shared by text and tab snips into the snip that make gives for the
// number of its characters, and answers it.
qzSnip* qzReadTextSnip(qzTextSnip* (*make)(int length), qzMediaReader& reader);

// The registry of snip classes, keyed by name. It does not own its classes.
class qzSnipClassList : public qzList
{
    QZ_DECLARE_DYNAMIC_CLASS(qzSnipClassList)
public:
    qzSnipClassList();

    qzSnipClass* Find(const char* name) const;
    // 0-based; -1 when absent.
    int FindPosition(qzSnipClass* snipClass) const;
    // A class whose name is listed already is not added.
    void Add(qzSnipClass* snipClass);
    qzSnipClass* Nth(int n) const;
    // Kind 1 ends a read pass, 2 a write pass (the classes whose header was done hear of it), 0
    // neither; every class loses its stream index and header mark.
    void ResetStreamMarks(int kind);
    // The stream header's class list; each class's stream index becomes its position.
    int Write(qzMediaWriter& writer);
    // Gives each listed class the position it has in the stream's list; unknown names are told
    // to the user. 0 when the reader failed.
    int Read(qzMediaReader& reader);
    qzSnipClass* FindByStreamIndex(int index) const;
};

// One item of the data list a buffer attaches to a snip; an item owns the items after it.
class qzSnipDataClass;
class qzSnipData : public qzObject
{
    QZ_DECLARE_ABSTRACT_CLASS(qzSnipData)
public:
    qzSnipData() : dataClass(nullptr), next(nullptr) {}
    ~qzSnipData() override;
    qzSnipData(const qzSnipData&) = delete;
    qzSnipData& operator=(const qzSnipData&) = delete;

    virtual int Write(qzMediaWriter& writer) = 0;

    qzSnipDataClass* dataClass;
    qzSnipData* next;
};

class qzSnipDataClass : public qzObject
{
    QZ_DECLARE_ABSTRACT_CLASS(qzSnipDataClass)
public:
    qzSnipDataClass();
    ~qzSnipDataClass() override;
    qzSnipDataClass(const qzSnipDataClass&) = delete;
    qzSnipDataClass& operator=(const qzSnipDataClass&) = delete;

    // A new item from the stream; none fails the list.
    virtual qzSnipData* Read(qzMediaReader& reader) = 0;

    const char* GetName() const { return name; }
    void SetName(const char* name);

    // 1-based inside one stream pass; 0 when unset.
    short streamIndex;
    int required;

private:
    char* name;
};

// A snip's place on a pasteboard.
class qzLocationSnipData : public qzSnipData
{
    QZ_DECLARE_DYNAMIC_CLASS(qzLocationSnipData)
public:
    qzLocationSnipData(float x = 0, float y = 0);
    int Write(qzMediaWriter& writer) override;

    float x, y;
};

class qzLocationSnipDataClass : public qzSnipDataClass
{
    QZ_DECLARE_DYNAMIC_CLASS(qzLocationSnipDataClass)
public:
    qzLocationSnipDataClass();
    qzSnipData* Read(qzMediaReader& reader) override;
};

class qzSnipDataClassList : public qzList
{
    QZ_DECLARE_DYNAMIC_CLASS(qzSnipDataClassList)
public:
    qzSnipDataClassList();

    qzSnipDataClass* Find(const char* name) const;
    // 1-based; 0 when absent.
    int FindPosition(qzSnipDataClass* dataClass) const;
    void Add(qzSnipDataClass* dataClass);
    qzSnipDataClass* Nth(int n) const;
    // Every data class loses its stream index.
    void ResetStreamMarks();
    // Each data class's stream index becomes its position plus 1.
    int Write(qzMediaWriter& writer);
    int Read(qzMediaReader& reader);
    qzSnipDataClass* FindByStreamIndex(int index) const;
};

// The process-wide registries: "qztext", "qztab", "qzmedia" and "qzimage" in this order, and
// "qzloc". Made on first use and kept to the end of the program.
qzSnipClassList* qzGetSnipClassList();
qzSnipDataClassList* qzGetSnipDataClassList();
qzSnipClass* qzGetTextSnipClass();
qzSnipClass* qzGetTabSnipClass();
qzSnipClass* qzGetMediaSnipClass();
qzSnipClass* qzGetImageSnipClass();
qzSnipDataClass* qzGetLocationSnipDataClass();

#endif

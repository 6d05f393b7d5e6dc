#include "textwidgets/media/qzSnipClass.h"

#include "foundation/qzUtilities.h"
#include "textwidgets/media/qzMediaStream.h"
#include "textwidgets/media/qzSnip.h"
#include "windows/qzCommonDialogs.h"

#include <climits>
#include <cstdio>
#include <cstring>

QZ_IMPLEMENT_ABSTRACT_CLASS(qzSnipClass, qzObject)
QZ_IMPLEMENT_DYNAMIC_CLASS(qzTextSnipClass, qzSnipClass)
QZ_IMPLEMENT_DYNAMIC_CLASS(qzTabSnipClass, qzSnipClass)
QZ_IMPLEMENT_DYNAMIC_CLASS(qzMediaSnipClass, qzSnipClass)
QZ_IMPLEMENT_DYNAMIC_CLASS(qzImageSnipClass, qzSnipClass)
QZ_IMPLEMENT_DYNAMIC_CLASS(qzSnipClassList, qzList)
QZ_IMPLEMENT_ABSTRACT_CLASS(qzSnipData, qzObject)
QZ_IMPLEMENT_ABSTRACT_CLASS(qzSnipDataClass, qzObject)
QZ_IMPLEMENT_DYNAMIC_CLASS(qzLocationSnipData, qzSnipData)
QZ_IMPLEMENT_DYNAMIC_CLASS(qzLocationSnipDataClass, qzSnipDataClass)
QZ_IMPLEMENT_DYNAMIC_CLASS(qzSnipDataClassList, qzList)

static void qzReplaceName(char*& name, const char* text)
{
    char* copy = qzCopyString(text ? text : "");
    delete[] name;
    name = copy;
}

static void qzUnknownClassWarning(const char* format, const char* name)
{
    char text[160];
    snprintf(text, sizeof text, format, name);
    qzMediaMessage(text, "Warning", qzOK | qzCENTRE);
}

// ---- Snip classes ----

qzSnipClass::qzSnipClass() : headerDone(0), streamIndex(-1), version(0), required(0), name(qzCopyString("qzbad")) {}

qzSnipClass::~qzSnipClass() { delete[] name; }

void qzSnipClass::SetName(const char* text) { qzReplaceName(name, text); }

int qzSnipClass::ReadHeader(qzMediaReader&) { return 1; }
void qzSnipClass::ReadDone() {}
int qzSnipClass::WriteHeader(qzMediaWriter&) { return 1; }
void qzSnipClass::WriteDone() {}

static void qzNameClass(qzSnipClass* c, const char* name, int required)
{
    c->SetName(name);
    c->version = 1;
    c->required = required;
}

qzTextSnipClass::qzTextSnipClass() { qzNameClass(this, "qztext", 1); }
qzTabSnipClass::qzTabSnipClass() { qzNameClass(this, "qztab", 1); }
qzMediaSnipClass::qzMediaSnipClass() { qzNameClass(this, "qzmedia", 1); }
qzImageSnipClass::qzImageSnipClass() { qzNameClass(this, "qzimage", 0); }

qzSnip* qzReadTextSnip(qzTextSnip* (*make)(int length), qzMediaReader& reader)
{
    int flags = 0, id = 0;
    reader.ReadCompact(flags).ReadCompact(id);
    // The length leads the byte string: the snip is made with room for the characters before
    // they are read into it.
    int length = 0;
    reader.ReadCompact(length);
    qzTextSnip* snip = make(reader.IsOk() && reader.CheckLength(length) ? length : 0);
    if (reader.IsOk())
        snip->ReadText(length, reader);
    snip->flags = flags & 0xFFFF;
    snip->id = id;
    if (reader.IsOk())
        qzRaiseSnipId(id);
    return snip;
}

// Room for exactly the characters read, in the snip's own block: a snip read is mostly left as it is.
static qzTextSnip* qzMakeTextSnip(int length) { return qzTextSnip::WithRoom(length); }
static qzTextSnip* qzMakeTabSnip(int) { return new qzTabSnip; }

qzSnip* qzTextSnipClass::Read(qzMediaReader& reader) { return qzReadTextSnip(qzMakeTextSnip, reader); }

qzSnip* qzTabSnipClass::Read(qzMediaReader& reader) { return qzReadTextSnip(qzMakeTabSnip, reader); }

qzSnip* qzImageSnipClass::Read(qzMediaReader& reader)
{
    int length = 0;
    char* stored = reader.ReadNewBytes(&length);
    char* name = nullptr;
    if (stored) {
        // The stored string carries its NUL; a damaged one may not.
        name = new char[(size_t)length + 1];
        memcpy(name, stored, (size_t)length);
        name[length] = '\0';
        delete[] stored;
    }
    long type = 0;
    int relative = 0;
    float width = 0, height = 0, dx = 0, dy = 0;
    reader.ReadCompact(type).ReadFloat(width).ReadFloat(height).ReadFloat(dx).ReadFloat(dy).ReadCompact(relative);
    // Nothing is opened for a record that did not read whole.
    qzImageSnip* snip = reader.IsOk() ? new qzImageSnip(name, type, relative != 0) : new qzImageSnip;
    delete[] name;
    snip->Resize(width, height);
    snip->SetOffset(dx, dy);
    return snip;
}

// ---- The snip class registry ----

qzSnipClassList::qzSnipClassList() : qzList(qzListKeyString) {}

qzSnipClass* qzSnipClassList::Find(const char* name) const
{
    qzNode* node = name ? qzList::Find(name) : nullptr;
    return node ? (qzSnipClass*)node->Data() : nullptr;
}

int qzSnipClassList::FindPosition(qzSnipClass* snipClass) const
{
    int i = 0;
    for (qzNode* node = First(); node; node = node->Next(), i++)
        if (node->Data() == snipClass)
            return i;
    return -1;
}

void qzSnipClassList::Add(qzSnipClass* snipClass)
{
    if (snipClass && !Find(snipClass->GetName()))
        Append(snipClass->GetName(), snipClass);
}

qzSnipClass* qzSnipClassList::Nth(int n) const
{
    qzNode* node = n >= 0 ? qzList::Nth(n) : nullptr;
    return node ? (qzSnipClass*)node->Data() : nullptr;
}

void qzSnipClassList::ResetStreamMarks(int kind)
{
    for (qzNode* node = First(); node; node = node->Next()) {
        qzSnipClass* c = (qzSnipClass*)node->Data();
        if (c->headerDone) {
            if (kind == 2)
                c->WriteDone();
            else if (kind == 1)
                c->ReadDone();
        }
        c->headerDone = 0;
        c->streamIndex = -1;
    }
}

int qzSnipClassList::Write(qzMediaWriter& writer)
{
    writer.WriteCompact(Number());
    short i = 0;
    for (qzNode* node = First(); node; node = node->Next(), i++) {
        qzSnipClass* c = (qzSnipClass*)node->Data();
        writer.WriteString(c->GetName()).WriteCompact(c->version).WriteCompact(c->required);
        c->streamIndex = i;
    }
    return 1;
}

// The smallest entry: an empty name without its NUL, a version and a required flag.
static const long qzSNIP_CLASS_ENTRY_MINIMUM = 3;

int qzSnipClassList::Read(qzMediaReader& reader)
{
    int count = 0;
    reader.ReadCompact(count);
    if (!reader.CheckLength(count, qzSNIP_CLASS_ENTRY_MINIMUM))
        return 0;
    for (int i = 0; i < count; i++) {
        char name[256];
        int version = 0, required = 0;
        reader.ReadString(name, sizeof name).ReadCompact(version).ReadCompact(required);
        if (!reader.IsOk())
            return 0;
        // The file's own position names the class in its records, whatever the order of this
        // program's registry.
        qzSnipClass* c = Find(name);
        if (!c)
            qzUnknownClassWarning("Unknown snip class \"%.100s\".", name);
        else if (i <= SHRT_MAX)
            c->streamIndex = (short)i;
    }
    return 1;
}

qzSnipClass* qzSnipClassList::FindByStreamIndex(int index) const
{
    if (index < 0)
        return nullptr;
    for (qzNode* node = First(); node; node = node->Next())
        if (((qzSnipClass*)node->Data())->streamIndex == index)
            return (qzSnipClass*)node->Data();
    return nullptr;
}

// ---- Snip data ----

qzSnipData::~qzSnipData()
{
    // The rest of the list goes too, one item at a time (a long list does not recurse).
    qzSnipData* rest = next;
    next = nullptr;
    while (rest) {
        qzSnipData* after = rest->next;
        rest->next = nullptr;
        delete rest;
        rest = after;
    }
}

qzSnipDataClass::qzSnipDataClass() : streamIndex(0), required(0), name(qzCopyString("qzbad")) {}

qzSnipDataClass::~qzSnipDataClass() { delete[] name; }

void qzSnipDataClass::SetName(const char* text) { qzReplaceName(name, text); }

qzLocationSnipData::qzLocationSnipData(float x, float y) : x(x), y(y) { dataClass = qzGetLocationSnipDataClass(); }

int qzLocationSnipData::Write(qzMediaWriter& writer)
{
    writer.WriteFloat(x).WriteFloat(y);
    return 1;
}

qzLocationSnipDataClass::qzLocationSnipDataClass()
{
    SetName("qzloc");
    required = 1;
}

qzSnipData* qzLocationSnipDataClass::Read(qzMediaReader& reader)
{
    float x = 0, y = 0;
    reader.ReadFloat(x).ReadFloat(y);
    return new qzLocationSnipData(x, y);
}

qzSnipDataClassList::qzSnipDataClassList() : qzList(qzListKeyString) {}

qzSnipDataClass* qzSnipDataClassList::Find(const char* name) const
{
    qzNode* node = name ? qzList::Find(name) : nullptr;
    return node ? (qzSnipDataClass*)node->Data() : nullptr;
}

int qzSnipDataClassList::FindPosition(qzSnipDataClass* dataClass) const
{
    int i = 1;
    for (qzNode* node = First(); node; node = node->Next(), i++)
        if (node->Data() == dataClass)
            return i;
    return 0;
}

void qzSnipDataClassList::Add(qzSnipDataClass* dataClass)
{
    if (dataClass && !Find(dataClass->GetName()))
        Append(dataClass->GetName(), dataClass);
}

qzSnipDataClass* qzSnipDataClassList::Nth(int n) const
{
    qzNode* node = n >= 0 ? qzList::Nth(n) : nullptr;
    return node ? (qzSnipDataClass*)node->Data() : nullptr;
}

void qzSnipDataClassList::ResetStreamMarks()
{
    for (qzNode* node = First(); node; node = node->Next())
        ((qzSnipDataClass*)node->Data())->streamIndex = 0;
}

int qzSnipDataClassList::Write(qzMediaWriter& writer)
{
    writer.WriteCompact(Number());
    short i = 1;
    for (qzNode* node = First(); node; node = node->Next(), i++) {
        qzSnipDataClass* c = (qzSnipDataClass*)node->Data();
        writer.WriteString(c->GetName());
        c->streamIndex = i;
    }
    return 1;
}

int qzSnipDataClassList::Read(qzMediaReader& reader)
{
    int count = 0;
    reader.ReadCompact(count);
    if (!reader.CheckLength(count, 1))
        return 0;
    for (int i = 1; i <= count; i++) {
        char name[256];
        reader.ReadString(name, sizeof name);
        if (!reader.IsOk())
            return 0;
        qzSnipDataClass* c = Find(name);
        if (!c)
            qzUnknownClassWarning("Unknown snip data class \"%.100s\".", name);
        else if (i <= SHRT_MAX)
            c->streamIndex = (short)i;
    }
    return 1;
}

qzSnipDataClass* qzSnipDataClassList::FindByStreamIndex(int index) const
{
    if (index <= 0)
        return nullptr;
    for (qzNode* node = First(); node; node = node->Next())
        if (((qzSnipDataClass*)node->Data())->streamIndex == index)
            return (qzSnipDataClass*)node->Data();
    return nullptr;
}

// ---- The registries ----

namespace {

// Made together on first use, so that a class made during static initialisation elsewhere
// finds them complete; destroyed at exit, the registries before their classes.
struct qzSnipRegistries {
    qzTextSnipClass text;
    qzTabSnipClass tab;
    qzMediaSnipClass media;
    qzImageSnipClass image;
    qzLocationSnipDataClass location;
    qzSnipClassList classes;
    qzSnipDataClassList dataClasses;

    qzSnipRegistries()
    {
        classes.Add(&text);
        classes.Add(&tab);
        classes.Add(&media);
        classes.Add(&image);
        dataClasses.Add(&location);
    }
};

qzSnipRegistries& Registries()
{
    static qzSnipRegistries registries;
    return registries;
}

}  // namespace

qzSnipClassList* qzGetSnipClassList() { return &Registries().classes; }
qzSnipDataClassList* qzGetSnipDataClassList() { return &Registries().dataClasses; }
qzSnipClass* qzGetTextSnipClass() { return &Registries().text; }
qzSnipClass* qzGetTabSnipClass() { return &Registries().tab; }
qzSnipClass* qzGetMediaSnipClass() { return &Registries().media; }
qzSnipClass* qzGetImageSnipClass() { return &Registries().image; }
qzSnipDataClass* qzGetLocationSnipDataClass() { return &Registries().location; }

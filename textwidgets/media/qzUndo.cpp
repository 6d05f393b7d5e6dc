#include "textwidgets/media/qzUndo.h"

#include "textwidgets/media/qzMediaBuffer.h"

#include <cstring>
#include <new>

int qzUndoRecord::TakeBack(qzMediaBuffer*) { return 0; }

void qzUndoRecord::FollowEdit(int, int, int) {}

int UnmodifyRecord::TakeBack(qzMediaBuffer* buffer)
{
    if (buffer && !outdated)
        buffer->MarkModified(FALSE);
    return 0;
}

void qzUndoRecord::ContentSaved() {}

void UnmodifyRecord::FollowEdit(int, int, int) { outdated = TRUE; }

void UnmodifyRecord::ContentSaved() { outdated = TRUE; }

// ---- The ring ----

static qzUndoRecord** qzNewRecordArray(int n)
{
    if (n <= 0)
        return nullptr;
    qzUndoRecord** array = new (std::nothrow) qzUndoRecord*[(size_t)n];
    if (array)
        memset(array, 0, sizeof(qzUndoRecord*) * (size_t)n);
    return array;
}

qzUndoRing::qzUndoRing(int n) : records(qzNewRecordArray(n)), capacity(0), start(0), end(0)
{
    if (records)
        capacity = n;
}

qzUndoRing::~qzUndoRing()
{
    Clear();
    delete[] records;
}

void qzUndoRing::ContentSaved()
{
    for (int i = start; i != end; i = (i + 1) % capacity)
        records[i]->ContentSaved();
}

int qzUndoRing::Count() const
{
    if (!capacity)
        return 0;
    return (end - start + capacity) % capacity;
}

void qzUndoRing::Put(qzUndoRecord* record)
{
    if (!record)
        return;
    if (!capacity) {
        delete record;
        return;
    }
    records[end] = record;
    end = (end + 1) % capacity;
    if (end == start) {
        delete records[start];
        records[start] = nullptr;
        start = (start + 1) % capacity;
    }
}

qzUndoRecord* qzUndoRing::TakeNewest()
{
    if (IsEmpty())
        return nullptr;
    end = (end - 1 + capacity) % capacity;
    qzUndoRecord* record = records[end];
    records[end] = nullptr;
    return record;
}

void qzUndoRing::Clear()
{
    while (!IsEmpty())
        delete TakeNewest();
    start = end = 0;
}

void qzUndoRing::SetCapacity(int n)
{
    if (n < 0)
        n = 0;
    qzUndoRecord** grown = qzNewRecordArray(n);
    if (n > 0 && !grown)
        return;
    // The newest records are the ones later changes build on: an undo must always take back the
    // latest change still in the content, so the oldest records go.
    int keep = Count();
    int fits = n > 0 ? n - 1 : 0;
    while (keep > fits) {
        delete records[start];
        records[start] = nullptr;
        start = (start + 1) % capacity;
        keep--;
    }
    for (int i = 0; i < keep; i++)
        grown[i] = records[(start + i) % capacity];
    delete[] records;
    records = grown;
    capacity = n;
    start = 0;
    end = keep;
}

// ---- The recording list ----

qzUndoList::~qzUndoList()
{
    Clear();
    delete[] records;
}

void qzUndoList::Append(qzUndoRecord* record)
{
    if (!record)
        return;
    if (count == room) {
        int more = room ? room * 2 : 8;
        qzUndoRecord** grown = new (std::nothrow) qzUndoRecord*[(size_t)more];
        if (!grown) {
            // Nowhere to keep it: the change simply cannot be taken back.
            delete record;
            return;
        }
        if (count)
            memcpy(grown, records, sizeof(qzUndoRecord*) * (size_t)count);
        delete[] records;
        records = grown;
        room = more;
    }
    records[count++] = record;
}

qzUndoRecord* qzUndoList::TakeLast() { return count ? records[--count] : nullptr; }

void qzUndoList::Clear()
{
    while (count)
        delete records[--count];
}

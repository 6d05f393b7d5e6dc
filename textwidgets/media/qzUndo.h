// Change records of the media buffers and the rings that keep them.
//
// Every change a buffer makes leaves a record that knows how to take the change back. Taking a
// record back makes its inverse through the buffer's ordinary operations, so undo and redo are
// the same walk over two rings. A record whose continue flag is set asks for the record before it
// to be taken back too: one user action is one chain.
#ifndef MORVA_TEXTWIDGETS_MEDIA_QZUNDO_H
#define MORVA_TEXTWIDGETS_MEDIA_QZUNDO_H

#include "foundation/qzDefs.h"

class qzMediaBuffer;

// A plain polymorphic record: the buffer kinds derive their own.
class qzUndoRecord
{
public:
    qzUndoRecord() {}
    virtual ~qzUndoRecord() {}
    qzUndoRecord(const qzUndoRecord&) = delete;
    qzUndoRecord& operator=(const qzUndoRecord&) = delete;

    // Takes the change back; answers the continue flag (non-zero: the record before this one
    // belongs to the same action). The base does nothing and answers 0.
    virtual int TakeBack(qzMediaBuffer* buffer);
    // For a record kept aside while the buffer goes on changing (a click range's highlight): the
    // positions it holds follow an insertion or deletion at start..end that changed the length by
    // change. The base does nothing.
    virtual void FollowEdit(int start, int end, int change);
    // The buffer's content was just saved to its file. The base does nothing.
    virtual void ContentSaved();
};

// Filed before the first change of an unmodified buffer: taking it back marks the buffer
// unmodified again, unless an edit kept aside from it came after it, or the buffer was saved
// since (the state it leads back to is then not the one in the file).
class UnmodifyRecord : public qzUndoRecord
{
public:
    UnmodifyRecord() : outdated(FALSE) {}
    int TakeBack(qzMediaBuffer* buffer) override;
    void FollowEdit(int start, int end, int change) override;
    void ContentSaved() override;

private:
    Bool outdated;
};

// A ring of capacity n holds at most n - 1 records; equal start and end mean empty.
class qzUndoRing
{
public:
    explicit qzUndoRing(int capacity);
    // Deletes the records it holds.
    ~qzUndoRing();
    qzUndoRing(const qzUndoRing&) = delete;
    qzUndoRing& operator=(const qzUndoRing&) = delete;

    // Takes the record over; a full ring deletes its oldest, a ring of capacity 0 the record.
    void Put(qzUndoRecord* record);
    // The newest record, taken out (the caller owns it); none when empty.
    qzUndoRecord* TakeNewest();
    Bool IsEmpty() const { return start == end; }
    int Count() const;
    int Capacity() const { return capacity; }
    // Deletes every record.
    void Clear();
    // Tells every record it holds that the content was saved.
    void ContentSaved();
    // A new capacity keeping the newest records that fit (capacity - 1 of them); the older ones
    // are deleted.
    void SetCapacity(int n);

private:
    qzUndoRecord** records;
    int capacity;
    int start;
    int end;
};

// The records collected while a buffer records (a private list that a click range keeps and
// takes back later).
class qzUndoList
{
public:
    qzUndoList() : records(nullptr), count(0), room(0) {}
    // Deletes the records it still holds.
    ~qzUndoList();
    qzUndoList(const qzUndoList&) = delete;
    qzUndoList& operator=(const qzUndoList&) = delete;

    void Append(qzUndoRecord* record);
    int Number() const { return count; }
    qzUndoRecord* Nth(int n) const { return n >= 0 && n < count ? records[n] : nullptr; }
    // The last record, taken out (the caller owns it); none when empty.
    qzUndoRecord* TakeLast();
    void Clear();

private:
    qzUndoRecord** records;
    int count;
    int room;
};

#endif

// A sample stream with a bit of everything (sections in sections, a style list written twice,
// strings, numbers and raw bytes), written and read by the damaged-stream tests and the fuzz
// harness's media reader.
#ifndef MORVA_TESTS_TEXTWIDGETS_MEDIA_SAMPLE_H
#define MORVA_TESTS_TEXTWIDGETS_MEDIA_SAMPLE_H

#include "textwidgets/media/qzMediaStream.h"
#include "textwidgets/media/qzMediaStyle.h"

namespace mediatest {

// Inside a stream pass.
inline void WriteSample(qzMediaWriter& w, qzStyleList& list)
{
    long outer = w.BeginSection();
    list.WriteRecord(w);
    w.WriteString("snip").WriteBytes(12, "raw bytes...").WriteDouble(3.5).WriteFloat(-2.25f).WriteFixed(-9);
    long inner = w.BeginSection();
    w.WriteBytes(40, "0123456789012345678901234567890123456789").WriteCompact(70000).WriteCompact(-5);
    w.EndSection(inner);
    w.EndSection(outer);
    list.WriteRecord(w);
    w.WriteCompact(3).WriteString("a").WriteString("bc").WriteString("def");
}

// Reads the sample's shape from whatever bytes it is given, inside a stream pass; answers the
// first style list read (first itself, or one read before in the pass), or none.
inline qzStyleList* ReadSample(qzMediaReader& r, qzStyleList& first, qzStyleList& second)
{
    int length = 0, n = 0, fixed = 0, count = 0;
    double d;
    float f;
    char name[16], buffer[32];
    r.ReadFixed(length);
    r.PushLimit(length);
    qzStyleList* read = qzStyleList::ReadRecord(r, &first);
    r.ReadString(name, sizeof name);
    delete[] r.ReadNewBytes(&n);
    r.ReadDouble(d).ReadFloat(f).ReadFixed(fixed);
    r.ReadFixed(length);
    r.PushLimit(length);
    int size = (int)sizeof buffer;
    r.ReadBytes(size, buffer);
    r.ReadCompact(n).ReadCompact(n);
    r.SkipBytes(r.Remaining());
    r.PopLimit();
    r.SkipBytes(r.Remaining() > 0 ? r.Remaining() : 0);
    r.PopLimit();
    qzStyleList::ReadRecord(r, &second);
    r.ReadCompact(count);
    for (int i = 0; i < count && r.IsOk(); i++)
        delete[] r.ReadNewBytes(&n);
    return read;
}

}  // namespace mediatest

#endif

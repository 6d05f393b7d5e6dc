// The text buffer's content section of a media stream: special headers, the snips, special
// footers.
#include "textwidgets/media/qzMediaTextBuffer.h"

#include "textwidgets/media/qzMediaStream.h"

int qzMediaTextBuffer::WriteContent(qzMediaWriter& writer)
{
    return WriteSpecialSections(writer, TRUE) && WriteSnipsToStream(writer, styleList, firstSnip, nullptr, nullptr, this) &&
           WriteSpecialSections(writer, FALSE);
}

int qzMediaTextBuffer::ReadContent(qzMediaReader& reader) { return ReadBodyContents(reader); }

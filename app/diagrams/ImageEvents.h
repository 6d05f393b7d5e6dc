// What a mouse action on a node, arc or junction image of a diagram card does: the diagram event
// offered to the card's handlers first, then, unless the handler answered the integer 0, the
// built-in behaviour (status line, selection, attribute editor, following links, moving groups,
// connecting by a right drag).
#ifndef MORVA_APP_DIAGRAMS_IMAGEEVENTS_H
#define MORVA_APP_DIAGRAMS_IMAGEEVENTS_H

#include "foundation/qzDefs.h"

class CanvasObject;
class LineObject;
class vkImageRecord;

// Fills the card mode's entry of the image records' handlers; once at start-up.
void InstallImageRecordEvents();

// Joins the record's shape (or the given from shape) to the target with an arc. With no arc type
// name the diagram type's rules choose (asking when several fit); a named type must exist.
// Answers the new line, or null when nothing was made.
LineObject* CreateArcImage(vkImageRecord* record, CanvasObject* from, CanvasObject* to, int fromAttachment,
                           int toAttachment, const char* arcTypeName, const char* arcImageName);

// Thickens the pen of a node image whose type highlights linked images by one (on) or thins it
// again (off), its parts with it, and marks the card modified; arcs and junctions are left alone.
void SetLinkedHighlight(vkImageRecord* record, Bool on);

#endif

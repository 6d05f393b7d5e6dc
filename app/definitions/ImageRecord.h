// The image record: what every application shape carries as its client data. It says what the
// shape shows (a node, an arc or a junction image), on which card, for which diagram object and
// library symbol, under which symbol or annotation name, and it receives every mouse, drag, move,
// size and selection hook of its shape.
//
// What a hook does depends on the record's mode: 1 on a diagram card, 2 in a symbol library or a
// symbol editor, 3 in a type editor. The layers that own those places install the handlers of
// their mode in ImageRecordModes at start-up; a mode without a handler leaves the event to the
// shape library's default behaviour (the handler answers FALSE and the shape runs its library
// class's hook).
//
// Diagram events go through DiagramEventVetoed and RaiseDiagramNotice, which look the handler up
// under the card's handler type name; texts from files are escaped with QuoteScriptText first.
#ifndef MORVA_APP_DEFINITIONS_IMAGERECORD_H
#define MORVA_APP_DEFINITIONS_IMAGERECORD_H

#include "foundation/qzObject.h"
#include "foundation/qzPooledBlocks.h"

class CanvasObject;
class LineObject;
class vkCard;
class vkItem;
class vkDiagramObject;
class vkSymbol;

// Kinds of image.
enum { vkIMAGE_NODE = 1, vkIMAGE_ARC = 2, vkIMAGE_JUNCTION = 3 };
// Modes: where the shape is shown.
enum { vkIMAGE_MODE_CARD = 1, vkIMAGE_MODE_SYMBOL = 2, vkIMAGE_MODE_TYPE_EDITOR = 3 };

class vkImageRecord : public qzObject
{
public:
    QZ_POOLED_BLOCKS
    // Mode 1, nothing attached; the name is shared. The caller makes it the shape's client data.
    vkImageRecord(int kind, CanvasObject* shape, const char* imageName);
    // A copy for another shape: kind, card, symbol, object, mode and both names; no item. Becomes
    // the new shape's client data when a shape is given.
    vkImageRecord(const vkImageRecord& other, CanvasObject* newShape);
    // Leaves the object's list of images and frees the names.
    ~vkImageRecord() override;
    vkImageRecord& operator=(const vkImageRecord&) = delete;

    const char* GetImageName() const { return imageName; }
    const char* GetDropName() const { return dropName; }
    // Shared texts (qzSharedText: the names of symbols and drop sites are few) replace the old
    // ones; null clears.
    void SetImageName(const char* text);
    void SetDropName(const char* text);

    // The card field; a node record without one takes (and keeps) that of its top record.
    vkCard* GetCard();

    // The shape whose record bears the name: this record's shape, else the first found depth
    // first among the records of its children; null when none.
    CanvasObject* FindImageByName(const char* name);
    // On: each direct child takes left clicks and its own children lose them. Off: the children
    // and all their descendants lose left clicks.
    void SetChildrenSelectable(Bool on);

    // ---- hooks of the shape classes, with the shape that received the event ----
    // Each answers TRUE when the mode took the event, FALSE when the shape's library class should
    // run its own hook.
    Bool OnLeftClick(CanvasObject* shape, float x, float y, int keys, int attachment);
    Bool OnRightClick(CanvasObject* shape, float x, float y, int keys, int attachment);
    Bool OnBeginDragLeft(CanvasObject* shape, float x, float y, int keys, int attachment);
    Bool OnDragLeft(CanvasObject* shape, Bool draw, float x, float y, int keys, int attachment);
    Bool OnEndDragLeft(CanvasObject* shape, float x, float y, int keys, int attachment);
    Bool OnBeginDragRight(CanvasObject* shape, float x, float y, int keys, int attachment);
    Bool OnDragRight(CanvasObject* shape, Bool draw, float x, float y, int keys, int attachment);
    Bool OnEndDragRight(CanvasObject* shape, float x, float y, int keys, int attachment);
    Bool OnArcLeftClick(LineObject* line, float x, float y, int keys, int attachment);
    Bool OnArcRightClick(LineObject* line, float x, float y, int keys, int attachment);
    // 1 allows the move, 0 refuses it.
    int OnMovePre(CanvasObject* shape, float x, float y, float oldX, float oldY, Bool display);
    void OnMovePost(CanvasObject* shape, float x, float y, float oldX, float oldY, Bool display);
    void OnEndSize(CanvasObject* shape);
    void OnSelect(CanvasObject* shape, Bool selected);

    int kind;
    vkItem* item;
    vkCard* card;
    CanvasObject* shape;
    vkSymbol* symbol;
    const char* imageName;
    const char* dropName;
    vkDiagramObject* object;
    int mode;
    int topLevelDrag;
};

// The record that answers for a shape: its own, unless it is a part of a composite (not of a
// division), whose top shape's record answers. Null without one.
vkImageRecord* GetImageRecord(CanvasObject* shape);
// A node image: a record of kind 1 and no parent, or a division as parent.
Bool IsNodeImage(CanvasObject* shape);
Bool IsJunctionImage(CanvasObject* shape);
// The body of a node image: for a container (a composite with divisions) its first child that is
// not a division, the node's own symbol; otherwise the shape itself.
CanvasObject* GetNodeBodyShape(CanvasObject* shape);

// The handlers of one mode. A null entry leaves the event to the shape library.
struct vkImageRecordHandlers {
    typedef Bool (*Click)(vkImageRecord* record, CanvasObject* shape, float x, float y, int keys, int attachment);
    typedef Bool (*Drag)(vkImageRecord* record, CanvasObject* shape, Bool draw, float x, float y, int keys,
                         int attachment);
    typedef Bool (*LineClick)(vkImageRecord* record, LineObject* line, float x, float y, int keys, int attachment);
    typedef int (*Move)(vkImageRecord* record, CanvasObject* shape, float x, float y, float oldX, float oldY,
                        Bool display);

    Click onLeftClick = nullptr;
    Click onRightClick = nullptr;
    Click onBeginDragLeft = nullptr;
    Drag onDragLeft = nullptr;
    Click onEndDragLeft = nullptr;
    Click onBeginDragRight = nullptr;
    Drag onDragRight = nullptr;
    Click onEndDragRight = nullptr;
    LineClick onArcLeftClick = nullptr;
    LineClick onArcRightClick = nullptr;
    Move onMovePre = nullptr;   // 1 allows
    Move onMovePost = nullptr;  // answer not read
    void (*onEndSize)(vkImageRecord* record, CanvasObject* shape) = nullptr;
    void (*onSelect)(vkImageRecord* record, CanvasObject* shape, Bool selected) = nullptr;
};
// Indexed by mode (1 to 3); entry 0 is not used.
extern vkImageRecordHandlers ImageRecordModes[4];

// What the records need of the diagram objects, which live in the diagram layer.
struct vkDiagramObjectLinks {
    // The object's node or arc type name, or null.
    const char* (*typeName)(vkDiagramObject* object) = nullptr;
    // The object forgets the shape as one of its images.
    void (*forgetImage)(vkDiagramObject* object, CanvasObject* shape) = nullptr;
    // A new division of a composite image on a card: a "Container region" node object of the
    // card's diagram type takes it as its image, and it leaves the canvas's top-level shapes.
    void (*adoptContainerRegion)(vkCard* card, CanvasObject* composite, CanvasObject* division) = nullptr;
};
extern vkDiagramObjectLinks DiagramObjectLinks;

// The type name of a record's diagram object, or null.
const char* DiagramObjectTypeName(vkDiagramObject* object);

// Raises an answering diagram event ("(return-result (handler args))") under the card's handler
// type name, the arguments formed printf-style. TRUE only when a handler ran and answered the
// integer 0. String arguments must be escaped by the caller (QuoteScriptText).
Bool DiagramEventVetoed(vkCard* card, const char* eventName, const char* argumentFormat, ...)
    __attribute__((format(printf, 3, 4)));
// Whether the card's handler type has a handler for the event: a caller may skip forming
// arguments nobody will read.
Bool DiagramEventHandled(vkCard* card, const char* eventName);
// The same call without "return-result"; nothing is read back. TRUE when a handler ran.
Bool RaiseDiagramNotice(vkCard* card, const char* eventName, const char* argumentFormat, ...)
    __attribute__((format(printf, 3, 4)));

#endif

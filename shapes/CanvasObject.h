// The shape base class: every shape of the library (rectangles, ellipses, polygons, lines,
// composites, divisions, handles, ...) derives from CanvasObject.
//
// A shape lives on an ObjectCanvas, sits at its centre (x, y), draws with a shared pen and brush,
// carries named text regions, has an optional parent and children, and a sensitivity filter that
// decides which mouse operations it takes itself and which go to its parent. The base is abstract:
// every concrete shape supplies its own size (GetOwnSize) and its copy (Clone).
//
// Files of the family: CanvasObject.cpp (drawing, moving, mouse handlers, hit test, selection,
// canvas membership, the tree of shapes, attachment points and the lines at them),
// CanvasObjectText.cpp (the text regions of a shape and their formatting) and CanvasObjectFile.cpp
// (saving a shape into a clause, reading it back, copying it); the handles are ControlPoint.cpp's.
#ifndef MORVA_SHAPES_CANVASOBJECT_H
#define MORVA_SHAPES_CANVASOBJECT_H

#include "foundation/qzList.h"
#include "foundation/qzPooledBlocks.h"
#include "graphics/qzColour.h"

class qzPen;
class qzBrush;
class qzFont;
class qzDC;
class ObjectCanvas;
class ObjectRegion;
class LineObject;
class PrologTerm;
class PrologClauseWriter;
class PrologDatabase;
class ShapeClauseKeys;

// Sensitivity filter bits: the mouse operations a shape takes itself.
enum {
    OP_CLICK_LEFT = 1,
    OP_CLICK_RIGHT = 2,
    OP_DRAG_LEFT = 4,
    OP_DRAG_RIGHT = 8,
    OP_ALL = 15
};

// Keys of the mouse handlers: a bit set.
enum { KEY_SHIFT = 1, KEY_CTRL = 2 };

// A point where lines may join a shape, at an offset from its centre, under an id of the
// application's choosing.
class AttachmentPoint : public qzObject
{
public:
    AttachmentPoint(int pointId = 0, float xOffset = 0, float yOffset = 0) : id(pointId), x(xOffset), y(yOffset) {}

    int id;
    float x, y;
};

// What the canvas listing a shape knows of it. The shape carries it, so that the canvas, which
// looks a shape up several times for each move and redraw, finds it without a search.
struct CanvasListing {
    qzNode* node = nullptr;
    double order = 0;      // rises along the list
    bool changed = false;  // to be filed again before the next search
    int filed = 0;         // 0 not filed, 1 in the cells below, 2 tried everywhere
    int cells[4] = {0, 0, 0, 0};  // first column, first row, last column, last row
    unsigned filing = 0;   // the canvas's filing that last filed it as changed
};

class CanvasObject : public qzObject
{
    QZ_DECLARE_ABSTRACT_CLASS(CanvasObject)
public:
    QZ_POOLED_BLOCKS
    explicit CanvasObject(ObjectCanvas* canvas = nullptr);
    // A shape that sets up regions of its own (a line's three labels) is made without the default
    // region, which it would only free again.
    struct WithoutDefaultRegion {};
    CanvasObject(ObjectCanvas* canvas, WithoutDefaultRegion);
    // Leaves the parent and the canvas and frees the regions, attachment points and any handles
    // left by a shape deleted while selected. Children and lines are their owners' to delete.
    ~CanvasObject() override;

    CanvasObject(const CanvasObject&) = delete;
    CanvasObject& operator=(const CanvasObject&) = delete;

    // ---- virtual operations, in slot order ----
    // The own size plus the shadow offsets when the shadow is on.
    virtual void GetBoundingBoxMax(float* width, float* height);
    virtual void GetOwnSize(float* width, float* height) = 0;
    // Where the line from (x1, y1) to (x2, y2) meets the outline; the base knows no outline.
    virtual Bool GetPerimeterPoint(float x1, float y1, float x2, float y2, float* x3, float* y3);
    // Adds the shape to the canvas after the given shape, then its children after it.
    virtual void AddToCanvas(ObjectCanvas* canvas, CanvasObject* after = nullptr);
    // Puts the shape at the front of the canvas's list, its children after it.
    virtual void InsertInCanvas(ObjectCanvas* canvas);
    virtual void RemoveFromCanvas(ObjectCanvas* canvas);
    virtual void OnDraw() {}
    // Draws the text of the default region.
    virtual void OnDrawContents();
    // Re-routes every attached line.
    virtual void OnMoveLinks();
    // Lines detach themselves from their shapes here.
    virtual void Unlink() {}
    virtual void OnErase();
    virtual void OnEraseContents();
    virtual void EmptyHook1() {}
    virtual void OnLeftClick(float x, float y, int keys = 0, int attachment = 0);
    virtual void OnRightClick(float x, float y, int keys = 0, int attachment = 0);
    virtual void EmptyHook2(float, float) {}
    // Whether the move to (x, y) may happen; false keeps the shape where it was.
    virtual Bool OnMovePre(float x, float y, float oldX, float oldY, Bool display = TRUE);
    virtual void OnMovePost(float, float, float, float, Bool = TRUE) {}
    virtual void OnDragLeft(Bool draw, float x, float y, int keys = 0, int attachment = 0);
    virtual void OnBeginDragLeft(float x, float y, int keys = 0, int attachment = 0);
    virtual void OnEndDragLeft(float x, float y, int keys = 0, int attachment = 0);
    virtual void OnDragRight(Bool draw, float x, float y, int keys = 0, int attachment = 0);
    virtual void OnBeginDragRight(float x, float y, int keys = 0, int attachment = 0);
    virtual void OnEndDragRight(float x, float y, int keys = 0, int attachment = 0);
    // The closed outline of a width x height box centred on (x, y), with the DC's current tools.
    virtual void OnDrawOutline(float x, float y, float width, float height);
    // Control points (ControlPoint.cpp): the eight resize handles of a selected shape, drawn when
    // draw handles is on; then the children's.
    virtual void OnDrawControlPoints();
    virtual void OnEraseControlPoints();
    virtual void EmptyHook3(float, float) {}
    virtual void OnEndSize(float, float) {}
    // Makes the eight handles on the shape's canvas (none without one).
    virtual void MakeControlPoints();
    // Erases, removes and deletes the handles, then the children's.
    virtual void DeleteControlPoints();
    // Places the first eight handles for the present size.
    virtual void ResetControlPoints();
    virtual void MakeMandatoryControlPoints();
    virtual void ResetMandatoryControlPoints();
    virtual Bool Recompute() { return TRUE; }
    virtual void CalculateSize() {}
    virtual void Select(Bool select = TRUE);
    virtual void SetHighlight(Bool flag, Bool recursive = FALSE);
    virtual Bool IsHighlighted() { return highlight; }
    virtual Bool Selected() { return selected; }
    virtual Bool AncestorSelected();
    // Whether (x, y) lies within the shape's box (at least 8 x 8); gives the nearest attachment and
    // its distance.
    virtual Bool HitTest(float x, float y, int* attachment, float* distance);
    // A box outside which HitTest fails (larger is safe); false when the shape cannot say, and
    // is then tried at every point. A class that overrides HitTest overrides this with it.
    virtual Bool GetHitBox(float* left, float* top, float* right, float* bottom);
    // Sets the shown flag of the shape and its descendants; draws nothing.
    virtual void Show(Bool show);
    virtual Bool IsShown() { return shown; }
    // Moves the centre unless OnMovePre refuses; erases nothing (callers erase first).
    virtual void Move(float x, float y, Bool display = TRUE);
    // While set, a shape that moves leaves its lines as they are: a caller moving many shapes
    // lays their lines once afterwards, when both ends of each stand where they go.
    static Bool linesWait;
    virtual void Erase();
    virtual void EraseContents();
    virtual void Draw();
    virtual void Flash();
    virtual void MoveLinks();
    virtual void DrawContents();
    // Scales the user attachment points and gives the default region the shape's own size.
    virtual void SetSize(float width, float height, Bool recursive = TRUE);
    virtual void SetAttachmentSize(float width, float height);
    virtual void SetDC(qzDC* dc) { this->dc = dc; }
    virtual Bool Constrain() { return FALSE; }
    // Text regions (CanvasObjectText.cpp); a region id is the region's index, from 0.
    virtual void FormatText(const char* text, int regionId = 0);
    virtual void SetFormatMode(int mode, int regionId = 0);
    virtual int GetFormatMode(int regionId = 0);
    virtual void SetFont(qzFont* font, int regionId = 0);
    virtual qzFont* GetFont(int regionId = 0);
    virtual void SetTextColour(const char* colourName, int regionId = 0);
    virtual const char* GetTextColour(int regionId = 0);
    virtual int GetNumberOfTextRegions() { return regions.Number(); }
    virtual void SetRegionName(const char* name, int regionId = 0);
    virtual const char* GetRegionName(int regionId = 0);
    virtual int GetRegionId(const char* name);
    virtual void NameRegions(const char* parentName = "");
    virtual void AddRegion(ObjectRegion* region);
    virtual void ClearRegions();
    virtual CanvasObject* FindRegion(const char* name, int* regionId);
    virtual void FindRegionNames(qzStringList& names);
    virtual void ClearText(int regionId = 0);
    // Files (CanvasObjectFile.cpp). A shape writes its common attributes and then its regions;
    // each class adds its own keys after the base's.
    virtual void WriteRegions(PrologClauseWriter* clause);
    // The functor of the shape's clause in files.
    virtual const char* GetFunctor() { return "node_image"; }
    virtual void WritePrologAttributes(PrologClauseWriter* clause);
    virtual void ReadPrologAttributes(PrologTerm* clause);
    // What ReadPrologAttributes reads for every shape, from keys its class found in the clause
    // for its own attributes too (one walk over the clause for all of them).
    void ReadCommonAttributes(const ShapeClauseKeys& keys);
    void ReadRegions(const ShapeClauseKeys& keys);
    // Starts loading a clause read from a file, and the one after it, before it is read: a large
    // file's clauses are out of the cache by the time their shapes are made, and a shape's reading
    // walks each of its terms. The readers of the shape classes start with it.
    static void PrefetchClause(const PrologTerm* clause);
    // While one lives, the clauses read are fresh in memory (each read as the file is read), and
    // PrefetchClause asks for none of them.
    class FreshClauses
    {
    public:
        FreshClauses() : was(clausesFresh) { clausesFresh = true; }
        ~FreshClauses() { clausesFresh = was; }
        FreshClauses(const FreshClauses&) = delete;
        FreshClauses& operator=(const FreshClauses&) = delete;

    private:
        bool was;
    };
    // The second reading pass, once every shape of the file exists.
    virtual void ReadConstraints(PrologTerm*, PrologDatabase*) {}
    // Attachment points: 0 to 3 are the sides, which the shape classes place; the base answers the
    // centre, or a user point's position in attachment mode.
    virtual Bool GetAttachmentPosition(int attachment, float* x, float* y, int nth = 0, int lineCount = 1,
                                       LineObject* line = nullptr);
    virtual int GetNumberOfAttachments();
    virtual void SetAttachmentMode(Bool flag) { attachmentMode = flag; }
    virtual Bool AttachmentIsValid(int attachment);
    // Erase or draw the lines at the attachment (-1: every line) of a shown shape, and with
    // recursive those of its descendants.
    virtual void EraseLinks(int attachment = -1, Bool recursive = FALSE);
    virtual void DrawLinks(int attachment = -1, Bool recursive = FALSE);
    // Puts a line whose end was dropped at (x, y) on this shape among the lines of its
    // attachment, by where along the side it was dropped; a point off the shape changes nothing.
    virtual void MoveLineToNewAttachment(LineObject* line, float x, float y);
    // The lines at the attachment go to the end of the line list in the order of the given list
    // (of LineObject), followed by those it does not name.
    virtual void SortLines(int attachment, qzList& orderedLines);
    virtual Bool Draggable() { return TRUE; }
    // A new shape of the shape's own class (without canvas) made by CopyInto.
    virtual CanvasObject* Clone() = 0;
    // Copies what a copy shares with its original; not the id, canvas, selection, parent,
    // children or lines.
    virtual void CopyInto(CanvasObject& copy);
    // Keeps the angle only.
    virtual void Rotate(float, float, float angle) { rotation = angle; }
    virtual float GetRotation() { return rotation; }
    // Called as the shape reads a clause, before anything of it is read, with the clause's
    // keys: a derived class reads its own attributes from them here (ShapeClauseKeys::Other).
    virtual void OnReadClause(const ShapeClauseKeys&) {}

    // ---- plain operations ----
    float GetX() const { return xpos; }
    float GetY() const { return ypos; }
    void SetX(float x);
    void SetY(float y);
    // Tells the canvas that the shape's place or size changed, so that it is found where it now
    // stands; moves, resizes, line routing and drawing tell it themselves.
    void BoundsChanged();
    CanvasObject* GetParent() const { return parent; }
    void SetParent(CanvasObject* shape) { parent = shape; }
    qzList& GetChildren() { return children; }
    qzList& GetLines() { return lines; }
    qzList& GetRegions() { return regions; }
    qzList& GetControlPoints() { return controlPoints; }
    qzList& GetAttachments() { return attachmentPoints; }
    qzPen* GetPen() const { return pen; }
    qzBrush* GetBrush() const { return brush; }
    // Shared tools: stored, never copied or deleted.
    void SetPen(qzPen* newPen) { pen = newPen; }
    void SetBrush(qzBrush* newBrush) { brush = newBrush; }
    qzDC* GetDC() const { return dc; }
    ObjectCanvas* GetCanvas() const { return canvas; }
    void SetClientData(void* data) { clientData = data; }
    void* GetClientData() const { return clientData; }
    long GetId() const { return id; }
    // Starts loading the id ahead of its reading: a save names many shapes that lie apart in
    // memory, and loads started together overlap their waits.
    void PrefetchId() const { __builtin_prefetch(&id); }
    // A save walking many shapes that lie apart in memory starts loading the next ones a clause
    // or two ahead, in two steps: the shape's fields (the base's and a line's own after them),
    // then, once those are in, the first node of each list its clause reads and its client data.
    void PrefetchFields() const
    {
        for (int offset = 0; offset < 768; offset += 64)
            __builtin_prefetch((const char*)this + offset);
    }
    // Only the fields PrefetchListHeads reads, for a shape met in passing (a line's far end).
    void PrefetchListHeadFields() const
    {
        __builtin_prefetch(&clientData);
        __builtin_prefetch(&lines);
        __builtin_prefetch(&regions);
        __builtin_prefetch(&children);
    }
    void PrefetchListHeads() const
    {
        if (lines.First())
            __builtin_prefetch(lines.First());
        if (regions.First())
            __builtin_prefetch(regions.First());
        if (children.First())
            __builtin_prefetch(children.First());
        if (clientData)
            __builtin_prefetch(clientData);
    }
    // A pass over a large card's shapes (a layout's moves, filing the grid, a redraw) waits on
    // memory for each shape: the shapes lie apart, and a card of a few hundred lines outgrows the
    // caches, which other programs share. The passes load the shapes ahead of their turn: four
    // places ahead (in the order of the walk, step +1 or -1) their fields, two ahead, once those
    // are in, the heads of their lists.
    static void PrefetchAhead(CanvasObject* const* shapes, size_t count, size_t i, int step = 1)
    {
        const size_t four = i + (size_t)(4 * step), two = i + (size_t)(2 * step);
        if (four < count)
            shapes[four]->PrefetchFields();
        if (two < count)
            shapes[two]->PrefetchListHeads();
    }
    // The same for a walk along a list of shapes: two nodes ahead the shape's fields and the node
    // after it, one ahead the heads of the shape's lists.
    static void PrefetchAhead(const qzNode* node)
    {
        const qzNode* next = node->Next();
        if (!next)
            return;
        ((const CanvasObject*)next->Data())->PrefetchListHeads();
        if (const qzNode* after = next->Next()) {
            ((const CanvasObject*)after->Data())->PrefetchFields();
            __builtin_prefetch(after->Next());
        }
    }
    void SetId(long newId) { id = newId; }
    int GetSensitivityFilter() const { return sensitivity; }
    // Bit 4 of the filter is draggability; recursive sets the children's too.
    void SetSensitivityFilter(int filter = OP_ALL, Bool recursive = FALSE);
    void SetDraggable(Bool flag, Bool recursive = FALSE);
    Bool IsDraggable() const { return draggable; }
    void SetDrawHandles(Bool flag);
    Bool GetDrawHandles() const { return drawHandles; }
    void SetShadowMode(int mode, Bool redraw = FALSE);
    int GetShadowMode() const { return shadowMode; }
    void SetShadowBrush(qzBrush* shadow) { shadowBrush = shadow; }
    void SetShadowOffsets(float x, float y) { shadowOffsetX = x; shadowOffsetY = y; }
    void GetShadowOffsets(float* x, float* y) const
    {
        *x = shadowOffsetX;
        *y = shadowOffsetY;
    }
    // The canvas of this shape and its descendants.
    void SetCanvas(ObjectCanvas* canvas);
    void SetCanvasOnly(ObjectCanvas* newCanvas) { canvas = newCanvas; }
    void ClearCanvas() { canvas = nullptr; }
    void SetSpaceAttachments(Bool flag) { spaceAttachments = flag; }
    Bool GetSpaceAttachments() const { return spaceAttachments; }
    Bool GetAttachmentMode() const { return attachmentMode; }
    void SetFixedSize(Bool fixedW, Bool fixedH) { fixedWidth = fixedW; fixedHeight = fixedH; }
    Bool GetFixedWidth() const { return fixedWidth; }
    Bool GetFixedHeight() const { return fixedHeight; }
    void SetCentreResize(Bool flag) { centreResize = flag; }
    Bool GetCentreResize() const { return centreResize; }
    void SetTextMargins(float x, float y) { textMarginX = x; textMarginY = y; }
    Bool GetTextFormatted() const { return textFormatted; }
    void SetTextSuppressed(Bool flag) { textSuppressed = flag; }
    Bool GetTextSuppressed() const { return textSuppressed; }
    // This shape, or the highest ancestor below a division.
    CanvasObject* GetTopAncestor();
    // Whether the shape is this one or one of its descendants.
    Bool HasDescendant(CanvasObject* shape);
    // New ids for this shape and its descendants where the id is 0.
    void AssignNewIds();
    // Deletes every user attachment point.
    void ClearAttachments();
    // Lists the line on this shape and on the other (once each) and makes them its from and to
    // shapes with the two attachments.
    void AddLine(LineObject* line, CanvasObject* other, int fromAttachment = 0, int toAttachment = 0);
    // Takes the line off this shape's list and off that of the shape at its other end.
    void RemoveLine(LineObject* line);
    // A copy through Clone, on the canvas when one is given; the copy has id 0 until
    // AssignNewIds. ShapeCopyMap starts empty for each copy.
    CanvasObject* CreateNewCopy(ObjectCanvas* canvas = nullptr);
    // The default region takes the shape's own size.
    void SizeDefaultRegion();
    // Centres every region's lines again in the shape's box (with the DC's current font).
    void RecentreText();
    // The first region shows the whole text as one line, centred at the next draw.
    void SetDefaultRegionText(const char* text);

    // The offset from the pointer to the dragged shape's centre while a left drag runs (one drag
    // at a time), and the flag set while FormatText resizes a shape inside a composite.
    static float dragOffsetX, dragOffsetY;
    static Bool formatResizing;

protected:
    // The shape's region of that id, or null.
    ObjectRegion* RegionAt(int regionId) const;
    // The start of formatting: the region of that id loses its lines and takes the text, and its
    // font is selected; null without a DC or such a region.
    ObjectRegion* StartFormatting(const char* text, int regionId);
    // Appends the lines of the text wrapped to fit width - 5 by height - 5 (the DC's font).
    void AppendWrappedText(ObjectRegion* region, const char* text, float width, float height);
    // The parent, with its attachment at the point (0 when the point misses it); null without one.
    CanvasObject* ParentAt(float x, float y, int* attachment);
    // For shapes that draw a body and its shadow: selects the shadow brush and no pen and answers
    // TRUE when the shadow is on (the body is then drawn at the shadow offsets).
    Bool SelectShadowTools();
    // Selects the shape's pen (none for a pen of width 0) and brush.
    void SelectOwnTools();
    // For drawing the first region's text in the shape's own box (its size given): selects the
    // shape's pen and the region's font, colour and a transparent background, and centres the
    // text if that was not done yet; the region, or null without a DC or regions.
    ObjectRegion* SelectTextTools(float* width, float* height);

    void* clientData;
    Bool textFormatted;
    float xpos, ypos;
    qzPen* pen;
    qzBrush* brush;
    qzFont* font;
    qzColour textColour;
    // The names are shared (qzSharedText): few, and carried by every shape.
    const char* textColourName;
    ObjectCanvas* canvas;
    qzDC* dc;
    qzList lines;             // LineObject, in attachment order; not owned
    qzList legacyTextLines;   // ObjectTextLine of files with one text region; owned
    qzList controlPoints;     // ControlPoint, while selected; owned
    qzList regions;           // ObjectRegion; owned
    qzList attachmentPoints;  // AttachmentPoint; owned
    Bool shown;
    Bool textSuppressed;
    long id;
    Bool selected;
    Bool highlight;
    float rotation;
    int sensitivity;
    Bool draggable;
    Bool attachmentMode;
    Bool spaceAttachments;
    Bool fixedWidth, fixedHeight;
    Bool centreResize;
    Bool drawHandles;
    qzList children;          // CanvasObject; not deleted by the list
    CanvasObject* parent;
    int legacyFormatMode;
    int shadowMode;
    qzBrush* shadowBrush;
    float shadowOffsetX, shadowOffsetY;
    float textMarginX, textMarginY;
    const char* legacyRegionName;

private:
    static bool clausesFresh;  // see FreshClauses
    friend class ObjectCanvas;
    // The canvas whose listing the shape carries (one listing it too keeps its own in a table).
    ObjectCanvas* listedOn = nullptr;
    CanvasListing listing;
};

// While one copy is made: each shape being copied (keyed by its address) to its copy. Composites
// fill it to connect the copies of their parts.
extern qzList ShapeCopyMap;

#endif

// The logical layer of a diagram: one node object per node and one arc object per arc, each with
// its type, id, attribute values and user attributes, and the shapes (images) that show it on the
// cards of its hierarchy. Also the expansion of format strings, which turns a type's format and an
// object's values into the texts of its images, its item's label and its description.
#ifndef MORVA_APP_DIAGRAMS_DIAGRAMOBJECT_H
#define MORVA_APP_DIAGRAMS_DIAGRAMOBJECT_H

#include "app/cards/TypeRegistry.h"
#include "foundation/qzList.h"
#include "foundation/qzPooledBlocks.h"

#include <string>

class CanvasObject;
class LineObject;
class PrologTerm;
class PrologClauseWriter;
class qzClauseKeys;
class qzWindow;
class vkArcDefinition;
class vkAttributeEditor;
class vkDiagramCard;
class vkDiagramDefinition;
class vkNodeDefinition;
class vkObjectDefinition;


// The text of a format string: "%1" to "%9" stand for the type's attributes by position (two
// digits from 1 to 9 together, "%12", name the twelfth), replaced by the attribute's word or string
// value in the values term and by nothing when there is none; "%" before any other character stays
// with it, a final "%" goes. Built at its full length. Null or empty formats give "".
std::string ExpandFormatString(const char* format, const qzStringList* attributeNames, const PrologTerm* values);

// The word or string value of the attribute in a values term, or null.
const char* AttributeText(const PrologTerm* values, const char* name);

// What node and arc objects share. Only the two subclasses are made.
class vkDiagramObject : public qzObject
{
public:
    QZ_POOLED_BLOCKS
    // Kind 41 or 42; the card is the one the object is created for (its root card is kept).
    vkDiagramObject(int kind, vkDiagramCard* card, const char* typeName);
    ~vkDiagramObject() override;
    vkDiagramObject(const vkDiagramObject&) = delete;
    vkDiagramObject& operator=(const vkDiagramObject&) = delete;

    virtual void DrawImages();
    // The card's status line: "<type>: <abbreviation text>" within 199 characters, or the type name.
    virtual void ShowDescription(CanvasObject* image);
    // Every image erased, its region texts cleared and drawn again.
    virtual void ClearImageTexts();
    // The object's own keys of a clause; see WriteClause. An object made without values (made
    // from a clause) gets them here.
    virtual void ReadPrologAttributes(PrologTerm* clause);
    // What ReadPrologAttributes reads, from keys a subclass found in the clause for its own too.
    void ReadObjectAttributes(const qzClauseKeys& keys);
    virtual void WritePrologAttributes(PrologClauseWriter* clause);
    // The attribute editor (modeless); and applying its entries (1 from OK, 0 from closing it).
    virtual void EditAttributes(qzWindow* parent);
    virtual void AttributesUpdated(int deleteEditor);
    // Stores the id and enters the object in the object table under its card.
    virtual void SetId(long newId);
    // Puts the expanded texts into the regions of every image (redraw: erase and draw them).
    virtual void FormatText(int) {}
    // Keeps a copy only when the text differs from the type's format string; null does nothing.
    virtual void SetFormatString(const char* text);
    virtual const char* GetFormatString();

    // The description text ShowDescription shows.
    std::string Description();
    // The clause the diagram file holds: a copy of the values followed by the object's keys.
    PrologTerm* WriteClause();
    // The same clause, written out.
    void WriteClause(PrologClauseWriter& out);
    // The target gets this kind, a copy of the values and these user attribute names.
    virtual void CopyAttributesTo(vkDiagramObject* target);
    // Raises "AttributeModifiedPre" or "...Post"; 0 when a "Pre" handler vetoes.
    int NotifyAttributeModified(const char* name, int isPre, const char* oldValue, const char* newValue);
    // Replaces the attribute's value; it moves to the end of the values term.
    void ReplaceValue(const char* name, const char* value);
    // The attribute's word or string value, or null.
    const char* ValueOf(const char* name) const;
    // The type's attribute names, or null without a type.
    const qzStringList* GetAttributeNames() const;
    // Expands a format with this object's values.
    std::string Expand(const char* format) const;
    // The object forgets the shape as one of its images (the shape is not deleted).
    void ForgetImage(CanvasObject* shape);
    // Deletes the object as its card deletes every object it lists: the arcs and nodes it is
    // joined to go too, so neither is told of the other (each would be a wait on memory for a
    // far object). The caller sees that its images forget it first.
    void DeleteWithCard();

    long GetId() const { return id; }
    // As CanvasObject::PrefetchId: objects named by a clause are loaded together.
    void PrefetchId() const { __builtin_prefetch(&id); }
    // As CanvasObject's: a save loads the next objects' fields, then the heads of their lists.
    void PrefetchFields() const
    {
        for (int offset = 0; offset < 256; offset += 64)
            __builtin_prefetch((const char*)this + offset);
    }
    virtual void PrefetchListHeads() const
    {
        if (images.First())
            __builtin_prefetch(images.First());
        __builtin_prefetch(pendingValues ? (const void*)pendingValues : (const void*)valuesTerm);
    }
    int GetKind() const { return kind; }
    const char* GetTypeName() const { return typeName; }
    vkDiagramCard* GetCard() const { return card; }
    vkObjectDefinition* GetDefinition() const { return definition; }
    qzList& GetImages() { return images; }
    // The values term (made here first for an object read from a clause, see pendingValues);
    // every reader and changer of the values asks for it here.
    PrologTerm* GetValues() const
    {
        if (pendingValues)
            MakeReadValues();
        return valuesTerm;
    }
    qzStringList& GetUserAttributes() { return userAttributes; }
    vkAttributeEditor* GetEditor() const { return editor; }
    void SetEditor(vkAttributeEditor* newEditor) { editor = newEditor; }

    vkObjectDefinition* definition = nullptr;
    qzList images;  // of CanvasObject, not owned
    vkAttributeEditor* editor = nullptr;
    long id = 0;
    vkDiagramCard* card = nullptr;
    // Shared (qzSharedText): the names of a diagram's types are few.
    const char* typeName = nullptr;
    int kind;
    // Set by DeleteWithCard: the destructors leave the joined objects as they are.
    bool goingWithCard = false;
    char* formatString = nullptr;
    qzStringList userAttributes;

    // Whether the object is in the list (its card's list of node or arc objects, or a buffer's):
    // the node kept answers at once for its card's list. It reads the object: after a call that
    // may have deleted it, ask a vkDiagramObjectWatch first.
    Bool IsListedIn(const qzList& list) const;

protected:
    // Enters the object in its root card's list of node or arc objects, and takes it off again.
    // The object keeps its node there: a card that goes deletes its objects in the order of its
    // images, not of that list, and a search per object made closing a large card quadratic.
    void JoinCardList(qzList& list);
    void LeaveCardList(qzList& list);
    // A values term with the functor and an empty string per attribute of the type.
    void MakeValues(const char* functor);
    // Closes the editor when open.
    void CloseEditor();
    // The texts of every image shown on a card (lines: the arc rules for the "Middle" region).
    void FormatImages(int redraw, int isArc);
    // The values in the order the file holds them (see WriteClause); from the second element
    // when afterHead is set.
    void WriteValues(PrologClauseWriter& out, bool afterHead) const;

private:
    // The term's values from the clause (ReadObjectAttributes): most objects of a large file are
    // never asked for theirs before they go, and the term's four terms an attribute were then
    // made and freed for nothing. Until GetValues makes the term, its texts are kept in one pooled
    // block: its size and the number of attributes, then each attribute's name and value
    // texts, null-terminated, in the term's order.
    void MakeReadValues() const;
    // The functor of the term made from values kept as read.
    const char* ReadFunctor() const { return kind == vkKIND_DIAGRAM_ARC ? "arc" : "node"; }
    void DropReadValues() const;
    mutable PrologTerm* valuesTerm = nullptr;
    mutable char* pendingValues = nullptr;
    qzNode* cardListNode = nullptr;
};

// Tells whether an object was deleted while the watch lived: a veto of its image, or a junction's
// fold taking a trunk's object, deletes it inside the call, and its memory may then hold anything.
// Watches live on the stack, so they nest.
class vkDiagramObjectWatch
{
public:
    explicit vkDiagramObjectWatch(vkDiagramObject* watched);
    ~vkDiagramObjectWatch();
    vkDiagramObjectWatch(const vkDiagramObjectWatch&) = delete;
    vkDiagramObjectWatch& operator=(const vkDiagramObjectWatch&) = delete;
    bool Gone() const { return object == nullptr; }

private:
    friend class vkDiagramObject;
    vkDiagramObject* object;
    vkDiagramObjectWatch* outer;
};

class vkArcObject;

class vkNodeObject : public vkDiagramObject
{
public:
    // The type is the built-in container region for "Container region", else the diagram type's
    // node type of the name (reported when missing). Joins the root card's node objects. No id;
    // with a clause, its values and keys are read from it (ReadPrologAttributes), where values
    // made empty first were each made twice. A caller that found the node type already gives it
    // (the diagram type's, of the name), which is then not looked up again.
    vkNodeObject(vkDiagramDefinition* diagram, const char* nodeTypeName, vkDiagramCard* card,
                 PrologTerm* clause = nullptr, vkNodeDefinition* nodeType = nullptr);
    ~vkNodeObject() override;

    void WritePrologAttributes(PrologClauseWriter* clause) override;
    void PrefetchListHeads() const override
    {
        vkDiagramObject::PrefetchListHeads();
        if (arcs.First())
            __builtin_prefetch(arcs.First());
    }
    void FormatText(int redraw) override;

    vkNodeDefinition* GetNodeDefinition() const { return (vkNodeDefinition*)definition; }

    // Images: made from the type's symbol (a container wrapped when the type contains others), with
    // a diagram item, on the card's canvas or stored shapes, offered to "CreateNodeImagePre" (whose
    // integer 0 takes it away again) and "CreateNodeImage". Null when none could be made.
    CanvasObject* CreateImage(vkDiagramCard* onCard, CanvasObject* shape);
    CanvasObject* MakeImageShape(vkDiagramCard* onCard);
    // Removes one image with its lines, item and links, raising the node image delete events.
    void DeleteImage(CanvasObject* shape);
    void DeleteAllImages();
    // The arc images attached to the shape (every one for null) go, and the arc objects left
    // without images.
    void DeleteArcsTo(CanvasObject* shape);

    qzList arcs;  // of vkArcObject, not owned
};

// One line of an arc that joins two node objects.
class vkArcConnection : public qzObject
{
public:
    QZ_POOLED_BLOCKS
    vkArcConnection(vkNodeObject* fromNode, vkNodeObject* toNode, LineObject* arcLine)
        : from(fromNode), to(toNode), line(arcLine)
    {
    }
    vkNodeObject* from;
    vkNodeObject* to;
    LineObject* line;
};

class vkArcObject : public vkDiagramObject
{
public:
    // The arc type of the name (reported when missing); the arc image named, else the type's
    // first. Joins the root card's arc objects. No id; with a clause, read from it as a node. A
    // caller that found the arc type already gives it, as a node's.
    vkArcObject(vkDiagramDefinition* diagram, const char* arcTypeName, vkDiagramCard* card,
                const char* arcImageName = nullptr, PrologTerm* clause = nullptr,
                vkArcDefinition* arcType = nullptr);
    ~vkArcObject() override;

    void ReadPrologAttributes(PrologTerm* clause) override;
    void WritePrologAttributes(PrologClauseWriter* clause) override;
    void PrefetchListHeads() const override
    {
        vkDiagramObject::PrefetchListHeads();
        if (connections.First())
            __builtin_prefetch(connections.First());
    }
    void FormatText(int redraw) override;
    void CopyAttributesTo(vkDiagramObject* target) override;

    vkArcDefinition* GetArcDefinition() const { return (vkArcDefinition*)definition; }
    void SetArcImageType(const char* name);
    const char* GetArcImageType() const { return arcImageType; }
    // Restyles every line with the type's arc image of the name (its end symbol's shape, then the
    // image's pens and arrowheads); the lines keep their course. 0 when the name, the image or
    // its end symbol is not found. The arc image type stays.
    int SetArcImage(const char* name);

    // A line styled by the named arc image (else the object's), recorded as this object's image;
    // with a clause, then read from it.
    LineObject* MakeLineShape(vkDiagramCard* onCard, const char* arcImageName, int style,
                              PrologTerm* toRead = nullptr);
    // A line read from its clause before this object was made (vkSymbolLibrary::CreateLineToRead,
    // then the read), recorded as MakeLineShape records the line it reads: its spline comes from
    // the object's arc image when the clause gave none. Null where MakeLineShape makes no line;
    // the line is then still the caller's.
    LineObject* AdoptReadLine(vkDiagramCard* onCard, LineObject* line, bool splineRead);
    // The line (made when none is given) with its item, id and object table entry, on the canvas.
    LineObject* CreateImage(vkDiagramCard* onCard, const char* arcImageName, LineObject* line);
    // Removes the line and its connection, collapsing a junction left with too few branches.
    void DeleteImage(LineObject* line);
    void DeleteImagesAttachedTo(CanvasObject* shape);
    // Records that the line joins the two nodes (and joins both nodes' arc lists).
    vkArcConnection* AddConnection(vkNodeObject* from, vkNodeObject* to, LineObject* line);
    vkArcConnection* FindConnection(LineObject* line);
    void RemoveConnection(vkArcConnection* connection);
    void RemoveAllConnections();

    const char* arcImageType = nullptr;  // shared (qzSharedText)
    qzList connections;  // of vkArcConnection, owned

private:
    // The arc type, which must have images to make lines of; null, reported, otherwise.
    vkArcDefinition* LineTypeOrSay();
};

// Whether the line is attached to the shape, to a junction at its ends or to its descendants.
Bool IsLineAttachedTo(CanvasObject* shape, LineObject* line);
// Raises an image event on the card with its id, the image's and a type name, when the card's
// type has a handler for it (none would hear it otherwise, and a large card's deletion raises
// some five for every image).
void RaiseImageNotice(vkCard* card, const char* event, long imageId, const char* typeName);
// Takes a junction no line meets any more off the index, its item and its card, and deletes it.
void DeleteLoneJunction(vkCard* card, CanvasObject* junction);
// Deletes a node image or line of the card, already off the card's stored shapes, with its item
// and index entry, and its object with its last image, as the card deletes all of them
// (vkDiagramCard::SweepAllImages): its lines, ends and joined objects are neither read nor told,
// for they go too. No event is raised.
void DeleteImageWithCard(vkDiagramCard* card, CanvasObject* shape);

// The records' links to the objects (type name, forgetting an image), installed once.
void InstallDiagramObjectLinks();

#endif

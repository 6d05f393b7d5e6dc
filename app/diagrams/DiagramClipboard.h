// The program's own copy buffer of diagram elements: copies of images with copies of their node
// and arc objects and the connections between them, pasted onto any card of the diagram type they
// came from. The copies belong to no card: no items, no object table entries, records without a
// card. Every paste makes fresh ids, items, objects and connections, so one copy pastes any
// number of times. Other programs get only a picture of the selection (the system clipboard).
#ifndef MORVA_APP_DIAGRAMS_DIAGRAMCLIPBOARD_H
#define MORVA_APP_DIAGRAMS_DIAGRAMCLIPBOARD_H

#include "foundation/qzList.h"

class CanvasObject;

class vkDiagramClipboard : public qzObject
{
public:
    vkDiagramClipboard();
    ~vkDiagramClipboard() override;
    vkDiagramClipboard(const vkDiagramClipboard&) = delete;
    vkDiagramClipboard& operator=(const vkDiagramClipboard&) = delete;

    // Deletes the copied objects with their images and lines, forgets the type.
    void Clear();
    // Keeps a copy; null clears.
    void SetDiagramType(const char* name);
    const char* GetDiagramType() const { return type; }
    // Clearing the flag clears the buffer too.
    void SetHasContents(int flag);
    int HasContents() const { return hasContents; }
    // Appends the shape and its descendants, each once.
    void AddShapeTree(CanvasObject* shape);
    // 0 without contents, or when a type is given and the buffer holds another; else 1.
    int HasContentsOfType(const char* typeName) const;

    qzList& GetShapes() { return shapes; }
    qzList& GetNodeObjects() { return nodeObjects; }
    qzList& GetArcObjects() { return arcObjects; }

private:
    char* type = nullptr;
    qzList shapes;       // top-level copies each followed by its descendants, then the lines
    qzList nodeObjects;  // of vkNodeObject, owned
    qzList arcObjects;   // of vkArcObject, owned
    int hasContents = 0;
};

// The one buffer of the program, shared by every diagram card.
extern vkDiagramClipboard DiagramClipboard;

#endif

// The diagram card: one node-and-arc diagram of one diagram type, shown on a shape canvas in the
// card's frame. Its shapes live on the canvas while the card is open and in a stored list while it
// is not; the node and arc objects behind them live on the root card of its hierarchy, which also
// carries the one modified flag and writes the one diagram file.
#ifndef MORVA_APP_DIAGRAMS_DIAGRAMCARD_H
#define MORVA_APP_DIAGRAMS_DIAGRAMCARD_H

#include "app/cards/Card.h"
#include "app/cards/IdTable.h"
#include "app/cards/Items.h"
#include "app/diagrams/DiagramCanvas.h"

#include <functional>
#include <unordered_map>
#include <vector>

class CanvasObject;
class qzDC;
class PrologClauseWriter;
class PrologDatabase;
class vkArcObject;
class vkDiagramCard;
class vkDiagramClipboard;
class vkDiagramDefinition;
class vkDiagramObject;
class LineObject;
class vkArcDefinition;
class vkArcImage;
class vkImageRecord;
class vkNodeDefinition;
class vkNodeObject;
struct vkCardExpansions;
struct vkDiagramLoad;
struct vkLoadKeys;

// While a diagram file is read: the card of the hierarchy matched or made for each card id of the
// file.
class vkCardIdMap
{
public:
    void Add(long fileId, vkDiagramCard* card) { cards[fileId] = card; }
    vkDiagramCard* Find(long fileId) const
    {
        auto found = cards.find(fileId);
        return found == cards.end() ? nullptr : found->second;
    }
    void Clear() { cards.clear(); }

private:
    std::unordered_map<long, vkDiagramCard*> cards;
};

class vkDiagramCard : public vkCard
{
    QZ_DECLARE_DYNAMIC_CLASS(vkDiagramCard)
public:
    vkDiagramCard();
    ~vkDiagramCard() override;

    // ---- the card kind's answers ----
    int OnCreate() override;
    qzMenuBar* CreateMenuBar() override;
    qzWindow* CreateCanvas(vkCardFrame* frame) override;
    // The built-in tool bar of the type's menus (DiagramToolBar.cpp), unless a handler gives one.
    qzWindow* CreateToolBar(vkCardFrame* frame) override;
    qzIcon* CreateIcon() override;
    int HasStatusLine() override { return 1; }
    int OnClose() override { return 1; }
    int LoadFile(int iconic) override;
    int CloseFile() override;
    void GotoItem(vkItem* item, int iconic) override;
    void DeselectAll() override;
    // Deselects the images on the canvas; true when any was selected.
    bool DeselectImages();
    int ConfirmDelete(int force) override;
    int SaveIfModified(int saveWithoutAsking) override;
    void WritePrologAttributes(PrologTerm* clause) override;
    void ReadPrologAttributes(PrologTerm* clause) override;
    const char* GetHandlerTypeName() override;
    // The hierarchy's flag: the root card's.
    void SetModified(int flag) override;

    // ---- The diagram file (DiagramFile.cpp) ----
    // The clauses of the whole hierarchy below this card, each written out as it is made: the
    // "diagram" clause, a "card" clause per card (parents first), the node and arc objects that
    // have images, then every image, each followed by its parts. A save writes them as text
    // straight away, so that neither the file nor a clause of it stands in memory as terms.
    virtual void WriteDiagramClauses(PrologClauseWriter& out);
    // The same clauses in a new database; the caller writes and deletes it.
    PrologDatabase* WriteDiagram();
    // Writes the diagram file through a temporary file beside it, the old file kept as
    // "<name>.bak". 0 when nothing was written: a "SaveDiagram" handler refused, or a write failed
    // (reported, the old file kept, the card still modified).
    virtual int SaveDiagram(const char* file);
    // Reads the card's diagram file (found on the search path) into the hierarchy: expansion
    // cards matched or made, objects, images, items and links; then "LoadDiagram". 0 when the
    // file is missing, corrupt or of another diagram type (reported; nothing is changed).
    virtual int LoadDiagram();
    // True, reported, while this card's hierarchy is in the middle of a reading.
    bool ReadingOrSay(const char* function);
    // The card's file read and checked (found, parsed, of the card's type), its clauses sorted
    // into the load as they are read; null, reported, when not. The caller owns the database.
    PrologDatabase* ReadDiagramFile(vkDiagramLoad& load);
    // Reads the checked database, sorted into the load, into the hierarchy and deletes it.
    void LoadDiagramFrom(PrologDatabase* database, vkDiagramLoad& load);
    // Another file for the card: read and checked first, then the expansions and images go and
    // the file is read in. 0, with the old diagram kept, when the file cannot be read.
    int ReplaceDiagram();
    // The named file becomes the card's and is read in, replacing the card's diagram when asked
    // (else loaded); one that cannot be read (reported) leaves the card's file name as it was, so
    // that a save never writes over the file that failed. The load's answer; 0, with the error
    // line of CardHeldOrSay and nothing changed, while the card is held.
    int ReadDiagramNamed(const char* file, bool replace);
    // The reading passes, in the order LoadDiagram calls them.
    virtual void ReadNodes(PrologDatabase* database);
    virtual void ReadArcs(PrologDatabase* database);
    virtual void ReadCompositeConstraints(PrologDatabase* database);
    virtual void ReadNodeArcOrder(PrologDatabase* database);
    virtual void AddLoadedImages(PrologDatabase* database);

    void WriteCardClauses(PrologClauseWriter& out, vkDiagramCard* parent, int special, vkCardExpansions& expansions);
    void WriteSettings(PrologClauseWriter& clause);
    void ReadSettings(PrologTerm* clause);
    void WriteImageClauses(PrologClauseWriter& out, vkCardExpansions& expansions);
    void WriteImageClause(CanvasObject* shape, PrologClauseWriter& out);
    void ReadCardClauses(PrologDatabase* database);
    vkDiagramCard* CreateLoadedExpansionCard(long fileCardId, long fileParentId);
    void ReadImageItem(vkDiagramCard* onCard, CanvasObject* shape, vkImageRecord* record, vkDiagramObject* object,
                       const vkLoadKeys& keys);
    // Items without an image give their links to the special item and go, on every card of the
    // hierarchy.
    void RemoveOrphanItems();
    // The clause database as S-expressions (".lsp"), written through a temporary file. 0 when it
    // could not be written (reported).
    int ExportLisp(const char* file);

    // ---- The hierarchy (ExpansionCard.cpp) ----
    // A new expansion card of the image (null: of this card as a whole), shown in the frame given
    // or a new one; null when the card could not be made.
    vkDiagramCard* CreateExpansion(CanvasObject* image, vkCardFrame* shownIn);
    // Appends the expansion cards below this card, each once; recursive: depth first.
    void GetExpansionCards(qzList* list, int recursive);
    // Held itself, or an expansion below it (deleted with it) is.
    bool IsHeld() override;
    void DeleteExpansionCards();
    // Takes the images still on the card out of the index (ConfirmDelete, as the card goes).
    void ForgetImagesLeft();
    // The top card of the hierarchy: the card itself when nothing expands into it.
    vkDiagramCard* FindRootCard();
    // A card of the hierarchy below this card with the id, else the card the file's id was mapped
    // to while loading; null when none.
    vkDiagramCard* FindCardById(long cardId);
    vkDiagramCard* FindCardInHierarchy(long cardId);
    // The arc object of the first selected line of this card, else of its expansions (depth
    // first); the line is deselected. Null when none.
    vkArcObject* TakeSelectedArcObject();

    void SetDiagramType(const char* name);
    const char* GetDiagramType() const { return diagramTypeName; }
    vkDiagramDefinition* GetDefinition() const { return definition; }
    void SetDefinition(vkDiagramDefinition* value) { definition = value; }
    vkDiagramCanvas* GetDiagramCanvas();
    // The node object, else the arc object, of this card's lists with the id; or null.
    vkDiagramObject* FindObject(long objectId);
    qzList& GetNodeObjects() { return nodeObjects; }
    qzList& GetArcObjects() { return arcObjects; }

    // Images.
    void SelectAll();
    CanvasObject* CreateNodeImage(const char* nodeTypeName);
    int CreateContainerRegions(CanvasObject* shape);
    // A "Container region" node object of the card's type takes the division as its image.
    vkNodeObject* AdoptContainerRegion(CanvasObject* division);
    void DeleteImage(CanvasObject* shape, int force);
    // Whether the image of that id is still this card's shape: a handler told of it may have
    // deleted it (the shape is then not read, only compared).
    bool HoldsImage(long imageId, const CanvasObject* shape) const;
    // Whether the image, or a line of it or of an image inside it, is being deleted: its deletion
    // is left to the one under way (the lines would be freed twice, or the ends under them).
    static bool DeletionUnderWay(CanvasObject* shape);
    int DeleteAllImages();
    // True, after the line "Error in <function>: the images of card <id> are all being deleted;
    // try again once it is done", while DeleteAllImages runs on the card: an image made then (by
    // a deletion's handler) would be deleted in turn, its handler making another, without end.
    bool EmptyingOrSay(const char* function);
    // The node image in the object table (kind 44) under this card, and out of it.
    void RegisterNodeImage(CanvasObject* shape);
    void UnregisterNodeImage(CanvasObject* shape);
    // Shape storage: the canvas while open, the stored list while not.
    void DetachShapes();
    void AttachShapes();
    void AddShape(CanvasObject* shape);
    void RemoveShape(CanvasObject* shape);
    // Appends a shape to the stored list unless it is there already.
    void StoreShape(CanvasObject* shape);
    qzList* GetStoredShapes() { return storedShapes; }
    // The shapes of the diagram: the canvas's list, else the stored list (null when neither).
    qzList* GetShapes();
    // The selected shapes of the diagram in drawing order (the canvas knows them while open).
    void GetSelectedShapes(std::vector<CanvasObject*>& selected);
    vkItem* FindItemById(long itemId);
    vkItem* GetFirstSelectedItem();
    // Drops the arc type names whose connection rules do not allow from -> to.
    void FilterArcTypes(qzStringList* list, const char* fromNodeType, const char* toNodeType);
    void FormatArcLabels();
    void ClearArcLabels();
    // Redraws unless the canvas is in quick-edit mode.
    void Redraw();
    // The "Diagram Options" dialog (DiagramToolBar.cpp).
    void EditOptions();
    // Export (DiagramExport.cpp). Encapsulated PostScript to the print file, or through the
    // PostScript setup when interactive: 0 when the setup was cancelled.
    int ExportPostScript(int interactive);
    // The card and, depth first, every card it expands into, each to its own print file.
    void PrintHierarchy();
    // A Windows bitmap or a placeable metafile of the drawing, the file asked for when none is
    // given: 1 written, 0 not (nothing left behind).
    int SaveBitmap(const char* file);
    // The most pixel memory a bitmap export holds at once (a band of rows; tests make it small).
    size_t bitmapBandBytes = 16u << 20;
    int SaveMetafile(const char* file, float metafileScale);
    // Draws the top-level shapes (only those with an image record when asked) onto the context,
    // without selection handles; GiveShapesBack returns them to the canvas.
    void DrawShapesOn(qzDC* dc, int withRecordsOnly);
    void GiveShapesBack();
    // The box the top-level shapes with an image record draw in, in drawing units, found from
    // the shapes' boxes (their shadows, parts, arrowheads and line labels) without drawing; 0
    // when they draw nothing.
    int GetDrawnExtent(float* left, float* top, float* right, float* bottom);

    // Enables or disables the selection commands of the menu bar, and "Duplicate Image for Same
    // Object" on the other open cards of the type, whose command works on this card's selection.
    virtual void UpdateEditMenu(qzMenuBar* bar, int enable);

    // The palette of the card's diagram type, shared by its open cards (DiagramPalette.cpp). The
    // queries answer null or 0 while it is closed; the setters answer 1 when the tool was found.
    void ShowPalette(Bool show);
    // The type's palette, while the user has not placed it, beside the card's frame.
    void PlacePaletteBesideFrame();
    vkNodeDefinition* GetPaletteNodeSelection();
    vkArcImage* GetPaletteArcSelection();
    // Appends the names of the annotation tools that are on, in tool order: node symbols' names
    // for "Node" and "Both", arc symbols' logical names for "Arc" and "Both".
    int GetPaletteAnnotationSelections(qzStringList* list, const char* kind);
    int SetPaletteNodeSelection(const char* nodeTypeName, Bool on);
    // A null or unknown image name takes the arc type's first image.
    int SetPaletteArcSelection(const char* arcTypeName, const char* imageName, Bool on);
    // The first annotation tool whose symbol has the name or the logical name.
    int SetPaletteAnnotationSelection(const char* name, Bool on);

    // Annotations (NodeAnnotations.cpp). A node annotation is made from the drop site's symbol,
    // joins the site's constraints in the node's body and is entered in the object table;
    // "AddNodeAnnotation" (whose 0 vetoes, the drawn id staying used) unless the card's annotation
    // events are suppressed. The new image, or null.
    CanvasObject* AddNodeAnnotation(vkNodeDefinition* type, CanvasObject* image, const char* dropSiteName);
    // The palette's node annotation symbols onto the image, asking for the drop site when several
    // take one; 0 when the palette has no selection or the image no record, else 1.
    int AddSelectedNodeAnnotations(CanvasObject* image);
    // Removes the palette's node annotation symbols from the image ("DeleteNodeAnnotation"); stops
    // at one that has lines attached. 1.
    int DeleteNodeAnnotation(CanvasObject* image);
    // The palette's arc annotation symbols onto the line at the end (-1: asked when several fit);
    // a null image name takes the arc's. 1 when anything was added.
    int AddSelectedArcAnnotations(vkArcDefinition* type, LineObject* line, const char* imageName, int end);
    int DeleteSelectedArcAnnotations(vkArcDefinition* type, LineObject* line, const char* imageName);

    vkCardIdMap cardIdMap;

    // The commands of the editing, layout and clipboard operations (and select all); the card's
    // own commands go to RunCardCommand, the rest to the card base.
    void OnMenuCommand(int id) override;

    // The card's own commands (DiagramMenus.cpp): title, file, LISP export,
    // control points, annotations, expansion, duplicating, palette, tool bar and browsing; any
    // other id goes to the card base. Those that work on the canvas do nothing on a closed card.
    void RunCardCommand(int id);
    void EditTitle();
    // Asks for a diagram file; unsaved edits of the hierarchy are offered for saving, then the
    // file replaces the diagram when it can be read (else the card stays as it was).
    void OpenDiagramFile();
    // Save (asking for a name when there is none, or always when asked) to the card's file.
    void SaveDiagramFile(int askName);
    void ExportLispFile();
    // Adds (1) or removes (0) a bend of the selected plain and curved lines.
    void ChangeControlPoints(int insert);
    // "Delete all diagram elements?": the expansion cards, then every image.
    void ClearDiagram();
    // Expands the first selected image, else asks to expand the card as a whole.
    void NewExpansion();
    // The palette's annotations onto (1) or off (0) the selected nodes and lines.
    void AnnotateSelection(int add);
    // A further image on this card of each selected node's object of the same hierarchy and type.
    void DuplicateSelection();
    void TogglePalette();
    // Shows the root card of the hierarchy.
    void GotoRoot();

    // Editing the selected images (DiagramEditing.cpp). Each acts only on a shown card and marks
    // the hierarchy modified when it changed what the diagram file keeps.
    // The selected images (and the given one) go to the end of the drawing order (front 1) or
    // its head (front 0); no redraw. 0 without a canvas.
    int PutToFront(int front, CanvasObject* image = nullptr);
    // Direction 1 lines the images up in a row, 2 in a column; edge 1 centre, 2 left or top,
    // 3 right or bottom; the most recently selected image stays where it is.
    void AlignImages(int direction, int edge);
    void StraightenLines();
    void ChangeRegionFont();
    // Codes 1 to 6 set a format mode on the regions, 7 only re-formats the texts.
    void SetRegionFormat(int code);
    // The scale of the menu entry the percentage falls in (30% to 100%); 0 without a frame.
    int SetZoom(int percent, int redraw);
    // Every image styled by its type again; 0 when the card is not shown.
    int ApplyDefinition();

    // Layout of the node images (DiagramLayout.cpp), in the box of the card's layout settings.
    // Without a root the first selected node image is the root; nothing without one.
    void LayoutTree(CanvasObject* root, int orientation);
    void LayoutGraph();
    // Enters the nodes reachable from the node in the running tree layout's parent map.
    void BuildLayoutTree(CanvasObject* node);

    // Cut, copy and paste through the program's buffer (DiagramClipboard.cpp).
    void Copy(vkDiagramClipboard& clipboard);
    void Cut(vkDiagramClipboard& clipboard);
    // 0 when refused (EmptyingOrSay), else 1.
    int Paste(vkDiagramClipboard& clipboard);
    // A picture of the selected images on the system clipboard, as a bitmap and a metafile; 0
    // when nothing is selected or the bitmap could not be made.
    int CopyBitmapToClipboard();
    // Whether another selected shape of the canvas holds the shape.
    int IsInsideSelectedImage(CanvasObject* shape);

    int showPalette;
    float fileVersion = 1.0f;
    float scale = 1.0f;
    int colour = 1;
    int labelArcsWithAbbreviation = 0;
    int snapToGrid = 1;
    float gridSpacing = 5.0f;
    qzList* storedShapes = nullptr;
    // Each stored shape to its node, so that deleting the images of a closed card does not
    // search the list for each: one flat table, where a map took a heap block for each shape.
    struct StoredNode {
        CanvasObject* shape = nullptr;
        qzNode* node = nullptr;

        bool Used() const { return shape != nullptr; }
        bool SameKey(const StoredNode& other) const { return shape == other.shape; }
        size_t Hash() const { return vkAddressHash(shape); }
    };
    vkIdTable<StoredNode> storedNodes;
    // While DeleteAllImages takes a closed card's images in the list's order, the table is not
    // kept: each image goes from the node the walk is at (takenAt), where finding and taking its
    // entry was a miss of the cache for every shape of a large card. The table is made again
    // from the shapes left before any other use, and when the walk ends.
    bool storedNodesStale = false;
    qzNode* takenAt = nullptr;
    void FreshenStoredNodes();
    // Loads what deleting the shapes after the node's will read (DeleteAllImages).
    void PrefetchDeletionAhead(qzNode* node);
    // Whether a handler of the card's type hears images being deleted, and so their order.
    bool ImageDeletionsHeard();
    // Deletes, in the list's order, the lines that join two nodes and nothing else (DeleteAllImages).
    void DeleteLinesBetweenNodes(qzList* list);
    // Whether every image of the closed card, with every object of its lists, can go in one pass
    // over its stored shapes (SweepAllImages).
    bool SweepableWhole();
    // Deletes every image and object of a closed root card in the order its shapes are stored,
    // nothing taken off anything else first, when SweepableWhole holds; false (nothing changed)
    // when it does not (DeleteAllImages).
    bool SweepAllImages();
    char* diagramTypeName;
    char* printFile = nullptr;
    // The print file came from a diagram file, which may come from anywhere: a name outside the
    // file's folder is asked for before anything is written there.
    int printFileFromFile = 0;
    float printWidth = 0, printHeight = 0;
    float layoutSpacingX = 70.0f, layoutSpacingY = 30.0f;
    float layoutMarginLeft = 20.0f, layoutMarginTop = 20.0f;
    float layoutWidth = 600.0f, layoutHeight = 600.0f;
    vkDiagramDefinition* definition = nullptr;
    qzList nodeObjects;  // of vkNodeObject, on the root card
    qzList arcObjects;   // of vkArcObject, on the root card
    int annotationEventsSuppressed = 0;
    // Set while a layout moves images when no handler of the card's type watches moves: the move
    // hooks, called for every image, then skip looking for handlers.
    bool moveEventsUnwatched = false;
    int lastSaveVetoed = 0;  // the last SaveDiagram was refused by its handler
    vkDiagramLoad* loading = nullptr;  // the clause lookups of the load in progress
    int emptying = 0;                  // above 0 while DeleteAllImages runs
    bool cutting = false;              // while Cut runs
};

// The ids of the images being deleted (scripts ask while the delete events run). A deletion
// asked again for one of them, from a handler the deletion raised, is left to the one under way.
extern qzList PendingDeleteImages;
Bool IsImagePendingDelete(long imageId);
void PushPending(long imageId);
void PopPending(long imageId);

// Notes the image as being deleted for the guard's life.
class vkPendingDeletion
{
public:
    explicit vkPendingDeletion(long imageId) : imageId(imageId) { PushPending(imageId); }
    ~vkPendingDeletion() { PopPending(imageId); }
    vkPendingDeletion(const vkPendingDeletion&) = delete;
    vkPendingDeletion& operator=(const vkPendingDeletion&) = delete;

private:
    long imageId;
};

// Fills the palette's queries of annotations; InstallDiagramCards calls it.
void InstallNodeAnnotations();

// Fills the type registry's makers of diagram cards and items, and the hooks the records and arc
// types use; once at start-up.
void InstallDiagramCards();
// The tool bar's text and layout tools call the card's editing operations; once, from the above.
void InstallDiagramEditing();

#endif

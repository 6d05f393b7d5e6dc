// Panels: windows that hold panel items, place them with a placement cursor, hand them fonts
// and colours, and size themselves around them. The portable part (qzPanelBase) keeps fonts,
// colours, spacings and the default item; the Win32 part (qzPanel) the native window and the
// placement cursor.
#ifndef MORVA_WINDOWS_QZPANEL_H
#define MORVA_WINDOWS_QZPANEL_H

#include "graphics/qzColour.h"
#include "windows/qzCanvas.h"

class qzFont;
class qzDC;

// Panel style flags.
#define qzHORIZONTAL_LABEL 0x4000000
#define qzVERTICAL_LABEL 0x8000000
// Dialog centring on the parent frame.
#define qzCENTER_FRAME 4
#define qzCENTRE_FRAME qzCENTER_FRAME

class qzMouseEvent;

// What the panel needs of its items and of resource tables, which belong to the controls layer;
// it fills these in at start-up. A null entry means the service is not there: the panel does
// nothing (or treats no child as an item).
struct qzPanelItemServices {
    // Runs the list box's command for a double click; FALSE when it has no callback.
    Bool (*listBoxDefaultAction)(qzWindow* listBox);
    // Sends a button command of the given type to the item.
    void (*processCommand)(qzWindow* item, int eventType);
    // Edit mode: whether the child is a panel item, and the item operations of a drag.
    Bool (*isItem)(qzWindow* window);
    Bool (*isSelected)(qzWindow* item);
    void (*drawSelectionHandles)(qzWindow* item, qzDC* dc, Bool erase);
    int (*selectionHandleHitTest)(qzWindow* item, int x, int y);
    void (*onDragBegin)(qzWindow* item, int x, int y, int keys, qzDC* dc, int handle);
    void (*onDragContinue)(qzWindow* item, Bool paint, int x, int y, int keys, qzDC* dc, int handle);
    void (*onDragEnd)(qzWindow* item, int x, int y, int keys, qzDC* dc, int handle);
};
extern qzPanelItemServices qzPanelItems;

// A panel or dialog box description as a resource table holds it; the controls layer's
// resource table answers it through the services below.
struct qzPanelResource {
    const char* typeName;
    const char* title;
    long style;
    long firstValue;  // the modal flag of a dialog box
    int x, y, width, height;
    const char* name;
    qzFont* buttonFont;  // each of the five may be null
    qzFont* labelFont;
    const qzColour* backgroundColour;
    const qzColour* labelColour;
    const qzColour* buttonColour;
    qzObject* description;  // the table's own record, handed back for the items
};

struct qzPanelResourceServices {
    // The global resource table.
    qzObject* (*globalTable)();
    // Fills the record for the named description; FALSE when the table has none.
    Bool (*findPanelResource)(qzObject* table, const char* name, qzPanelResource* resource);
    // The item descriptions of a panel description, in order.
    int (*itemCount)(qzObject* description);
    qzObject* (*item)(qzObject* description, int index);
    // The table's CreateItem: the control made on the panel, or null.
    qzWindow* (*createItem)(qzObject* table, qzWindow* panel, qzObject* itemDescription);
};
extern qzPanelResourceServices qzPanelResources;

class qzPanelBase : public qzCanvas
{
public:
    qzPanelBase();
    ~qzPanelBase() override;

    void OnDefaultAction(qzWindow* item) override;
    void OnExtra(intptr_t, intptr_t) override {}
    Bool OnExtraQuery(intptr_t) override { return FALSE; }

    virtual void SetLabelPosition(int position);
    virtual int GetLabelPosition() const { return labelPosition; }
    virtual void SetButtonFont(qzFont* f) { buttonFont = f; }
    virtual void SetLabelFont(qzFont* f) { labelFont = f; }
    virtual void SetButtonColour(const qzColour& c) { buttonColour = c; }
    virtual void SetLabelColour(const qzColour& c) { labelColour = c; }
    virtual void SetBackgroundColour(const qzColour& c) { backgroundColour = c; }
    virtual qzFont* GetLabelFont() const { return labelFont; }
    virtual qzFont* GetButtonFont() const { return buttonFont; }
    virtual qzColour* GetBackgroundColour() { return &backgroundColour; }
    virtual qzColour* GetLabelColour() { return &labelColour; }
    virtual qzColour* GetButtonColour() { return &buttonColour; }
    virtual void NewLine(int pixels) = 0;
    virtual void NewLine() = 0;
    virtual void Tab(int pixels) = 0;
    virtual void Tab() = 0;
    virtual void GetCursor(int* x, int* y) = 0;
    virtual void SetHorizontalSpacing(int pixels) = 0;
    virtual int GetHorizontalSpacing() = 0;
    virtual void SetVerticalSpacing(int pixels) = 0;
    virtual int GetVerticalSpacing() = 0;
    virtual void SetLastItem(qzWindow* item) = 0;
    virtual void GetValidPosition(int* x, int* y) = 0;
    virtual qzWindow* GetDefaultItem() const { return defaultItem; }

    // Edit mode: mouse events on the panel and those an item passes on.
    void OnEvent(qzMouseEvent* event) override;
    void OnItemEvent(qzWindow* item, qzMouseEvent* event) override;

    virtual Bool LoadFromResource(qzWindow* parent, const char* resourceName, qzObject* table = nullptr);
    virtual qzWindow* CreateItemFromResource(qzObject* itemDescription, qzObject* table = nullptr);
    // The creation of this object's own class from a description.
    virtual Bool CreateFromResource(qzWindow* parent, const qzPanelResource& resource) = 0;
    virtual void ProcessItemDrag(qzWindow* item, qzMouseEvent* event, int handle);
    virtual void PaintSelectionHandles();
    virtual void SetDragOutline(Bool flag) { dragOutline = flag; }
    virtual Bool GetDragOutline() const { return dragOutline; }

    void SetDefaultItem(qzWindow* item) { defaultItem = item; }
    // The child at that position of the children list, or null.
    qzWindow* GetChild(int index) const;

    // Edit-mode state (dragging items with the mouse).
    qzWindow* dragItem;
    int dragState;
    int dragStartX, dragStartY, lastDragX, lastDragY;
    int dragHandle;
    int dragTolerance;
    Bool checkTolerance;
    Bool dragOutline;

    Bool newLinePending;
    int labelPosition;
    qzWindow* defaultItem;
    int hSpacing, vSpacing;
    int currentRowGap, currentColGap;  // horizontal gap, vertical gap
    int initialX, initialY;            // left and top margins
    Bool firstItemPlaced;
    qzFont* labelFont;
    qzFont* buttonFont;
    qzColour backgroundColour;
    qzColour labelColour;
    qzColour buttonColour;

protected:
    // Spacings, margins, fonts and colours as a new panel has them.
    void InitPlacement();
};

class qzPanel : public qzPanelBase
{
    QZ_DECLARE_DYNAMIC_CLASS(qzPanel)
public:
    qzPanel();
    qzPanel(qzWindow* parent, int x, int y, int width, int height, long style = 0, const char* name = "panel");
    ~qzPanel() override;

    virtual Bool Create(qzWindow* parent, int x, int y, int width, int height, long style = 0,
                        const char* name = "panel");

    Bool CreateFromResource(qzWindow* parent, const qzPanelResource& resource) override;
    void Enable(Bool enable) override;
    void Fit() override;
    void Centre(int direction) override;
    void AddChild(qzWindow* child) override;
    using qzWindow::SetSize;
    void SetSize(int x, int y, int width, int height, int flags) override;
    void SetPaintRecord(PAINTSTRUCT* record) override { paintRecord = record; }
    void OnPaint() override { PaintSelectionHandles(); }

    void NewLine(int pixels) override;
    void NewLine() override;
    void Tab(int pixels) override;
    void Tab() override;
    void GetCursor(int* x, int* y) override;
    void SetHorizontalSpacing(int pixels) override;
    int GetHorizontalSpacing() override { return hSpacing; }
    void SetVerticalSpacing(int pixels) override;
    int GetVerticalSpacing() override { return vSpacing; }
    void SetLastItem(qzWindow* item) override { lastItem = item; }
    void GetValidPosition(int* x, int* y) override;

    void GetExtent(int* width, int* height) const
    {
        *width = maxWidth_;
        *height = maxHeight_;
    }

    int cursorX, cursorY;
    int maxWidth_, maxHeight_;
    int maxLineHeight;
    qzWindow* lastItem;
    PAINTSTRUCT* paintRecord;

protected:
    // Accounts for the last item placed and carries out a pending line break.
    void AdvanceCursor();
};

#endif

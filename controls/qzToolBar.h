// The generic toolbar: a panel that shows a grid of bitmap buttons ("tools") and separators,
// draws them itself, tracks the pointer over them, presses, releases and toggles them, and
// reports clicks and the tool under the pointer through three handlers its users override
// (OnLeftClick, OnRightClick, OnMouseEnter). The native button bar (qzButtonBar.h) derives
// from it and leaves drawing and the pointer to the system's toolbar control.
#ifndef MORVA_CONTROLS_QZTOOLBAR_H
#define MORVA_CONTROLS_QZTOOLBAR_H

#include "windows/qzPanel.h"

class qzBitmap;
class qzMemoryDC;
class qzPen;

// Tool kinds.
#define qzTOOL_STYLE_BUTTON 1
#define qzTOOL_STYLE_SEPARATOR 2

// Toolbar style: tools drawn with a bevel.
#define qzTB_3DBUTTONS 0x8000

class qzToolBar;

class qzToolBarTool : public qzObject
{
    QZ_DECLARE_DYNAMIC_CLASS(qzToolBarTool)
public:
    qzToolBarTool();
    // The toolbar is not kept; the bitmaps are not owned; the help texts are copied.
    qzToolBarTool(int index, qzBitmap* bitmap, qzBitmap* pushedBitmap = nullptr, Bool toggle = FALSE,
                  qzToolBar* toolBar = nullptr, float x = -1, float y = -1, const char* shortHelp = nullptr,
                  const char* longHelp = nullptr);
    ~qzToolBarTool() override;
    qzToolBarTool(const qzToolBarTool&) = delete;
    qzToolBarTool& operator=(const qzToolBarTool&) = delete;

    void SetSize(float w, float h)
    {
        width = w;
        height = h;
    }
    float GetWidth() const { return width; }
    float GetHeight() const { return height; }

    long toolStyle;  // qzTOOL_STYLE_BUTTON or qzTOOL_STYLE_SEPARATOR
    qzObject* clientData;
    long index;
    float x, y;
    float width, height;
    long toggleState;  // pressed (buttons) or on (toggles)
    long isToggle;
    long deleteSecondBitmap;
    long enabled;
    qzBitmap* bitmap1;  // shown when the state is 0
    qzBitmap* bitmap2;  // shown when the state is 1
    char* shortHelpString;
    char* longHelpString;
};

class qzToolBar : public qzPanel
{
    QZ_DECLARE_DYNAMIC_CLASS(qzToolBar)
public:
    // No window; the class factory's constructor.
    qzToolBar();
    qzToolBar(qzWindow* parent, int x, int y, int width, int height, long style = 0,
              int orientation = qzVERTICAL, int rowsOrColumns = 2, const char* name = "toolBar");
    ~qzToolBar() override;

    void OnPaint() override;
    void OnSize(int width, int height) override;
    void OnEvent(qzMouseEvent* event) override;
    void OnKillFocus() override;

    // The window handlers of the same names take positions; these take tools.
    using qzPanel::OnLeftClick;
    using qzPanel::OnRightClick;
    // A click on a tool; FALSE for a toggle tool undoes the toggle.
    virtual Bool OnLeftClick(int index, Bool toggleDown);
    virtual void OnRightClick(int index, float x, float y);
    // The tool under the pointer, -1 when the pointer leaves the tools.
    virtual void OnMouseEnter(int index);

    // The bitmap must be given: its size is the tool's size. An x or y not above -1 takes the margin.
    virtual qzToolBarTool* AddTool(int index, qzBitmap* bitmap, qzBitmap* pushedBitmap = nullptr,
                                   Bool toggle = FALSE, float x = -1, float y = -1, qzObject* clientData = nullptr,
                                   const char* shortHelp = nullptr, const char* longHelp = nullptr);
    virtual void AddSeparator();
    virtual void ClearTools();
    virtual void DrawTool(qzMemoryDC* memoryDC, qzToolBarTool* tool);
    virtual void EnableTool(int index, Bool enable);
    virtual void ToggleTool(int index, Bool toggle);
    virtual void SetToolToggle(int index, Bool toggle);
    virtual qzObject* GetToolClientData(int index);
    virtual void GetToolsExtent(float* width, float* height);
    virtual Bool GetToolState(int index);
    virtual Bool GetToolEnabled(int index);
    virtual qzToolBarTool* FindToolAt(float x, float y);
    virtual void ReleaseTool(int index);
    virtual void SetToolShortHelp(int index, const char* helpString);
    virtual char* GetToolShortHelp(int index);
    virtual void SetToolLongHelp(int index, const char* helpString);
    virtual char* GetToolLongHelp(int index);
    virtual void SetMargins(int x, int y);
    virtual void SetToolGap(int gap);
    virtual void SetSeparatorSize(int size);
    virtual void Layout();
    // The native button bar builds its control here.
    virtual Bool CreateTools();

    // The tool with that index, or null.
    qzToolBarTool* FindTool(int index) const;
    qzList* GetTools() { return &tools; }
    int GetCurrentTool() const { return currentTool; }
    int GetOrientation() const { return tilingDirection; }
    int GetRowsOrColumns() const { return rowsOrColumns; }

    qzList tools;
    int tilingDirection;
    int rowsOrColumns;
    int toolsInLine;
    float cursorX_, cursorY_;
    float maxToolWidth, maxToolHeight;
    int currentTool;
    int pressedTool;
    int xMargin, yMargin;
    int toolPacking;
    int toolSeparation;

protected:
    // The defaults of a new toolbar, window or not.
    void InitToolBar(int orientation, int rowsOrColumns);
    // A new tool, not yet in the list: margins for positions not above -1.
    qzToolBarTool* MakeTool(int index, qzBitmap* bitmap, qzBitmap* pushedBitmap, Bool toggle, float x, float y,
                            qzObject* clientData, const char* shortHelp, const char* longHelp);
    // Redraws one tool through a fresh memory device context.
    void RedrawTool(qzToolBarTool* tool);
};

// Every toolbar while it exists, in the order made.
extern qzList qzToolBarList;

#endif

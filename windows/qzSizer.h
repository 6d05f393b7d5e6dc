// Sizers: windows without a native window that arrange a group of windows inside a parent. The
// arranged windows stay children of their real parent; a sizer's children list only names them.
// Positions inside a sizer are relative to it and become real positions along the sizer chain.
#ifndef MORVA_WINDOWS_QZSIZER_H
#define MORVA_WINDOWS_QZSIZER_H

#include "windows/qzWindow.h"

enum qzSizerBehaviour { qzSizerShrink = 0, qzSizerExpand = 1, qzSizerNone = 2 };

class qzSizer : public qzWindow
{
    QZ_DECLARE_DYNAMIC_CLASS(qzSizer)
public:
    qzSizer();
    qzSizer(qzWindow* parent, int behaviour = qzSizerNone);
    // Deletes its sub-sizers, leaves the arranged windows alone and clears its owner's field.
    ~qzSizer() override;

    virtual Bool Create(qzWindow* parent, int behaviour = qzSizerNone);

    void GetSize(int* w, int* h) override;
    void GetPosition(int* px, int* py) override;
    void GetClientSize(int* w, int* h) override;
    void SetSize(int w, int h) override;
    void SetSize(int px, int py, int w, int h, int flags) override;
    void Move(int px, int py) override;

    virtual Bool SatisfyConstraints(int* changes);
    virtual Bool LayoutChildren(int* changes);
    // Only store the solved values: a sizer's position is already relative to its sizer parent.
    virtual void SizerSetSize(int px, int py, int w, int h);
    virtual void SizerMove(int px, int py);

    virtual void AddSizerChild(qzWindow* window);
    virtual void RemoveSizerChild(qzWindow* window);
    virtual void SetBehaviour(int b) { behaviour = b; }
    virtual int GetBehaviour() const { return behaviour; }
    void SetBorder(int bx, int by)
    {
        borderX = bx;
        borderY = by;
    }

    int behaviour;
    int borderX, borderY;
    int width, height;
    int x, y;

protected:
    // Phase 1 then phase 2 of the layout over the sizer's children.
    void Phases();
};

class qzRowColSizer : public qzSizer
{
    QZ_DECLARE_DYNAMIC_CLASS(qzRowColSizer)
public:
    qzRowColSizer();
    qzRowColSizer(qzWindow* parent, Bool rows = TRUE, int rowOrColSize = 20, int behaviour = qzSizerShrink);

    virtual Bool Create(qzWindow* parent, Bool rows = TRUE, int rowOrColSize = 20, int behaviour = qzSizerShrink);

    void SetSize(int w, int h) override;
    void SetSize(int px, int py, int w, int h, int flags) override;
    Bool SatisfyConstraints(int* changes) override;
    Bool LayoutChildren(int* changes) override;

    virtual void SetRows(Bool flag) { rows = flag; }
    virtual Bool GetRows() const { return rows; }
    virtual void SetRowOrColSize(int count) { rowOrColSize = count; }
    virtual int GetRowOrColSize() const { return rowOrColSize; }
    virtual void SetSpacing(int sx, int sy)
    {
        xSpacing = sx;
        ySpacing = sy;
    }
    virtual void GetSpacing(int* sx, int* sy) const
    {
        *sx = xSpacing;
        *sy = ySpacing;
    }

    Bool rows;
    int rowOrColSize;
    int xSpacing, ySpacing;
};

#endif

// The shape library's shared objects: the stock fonts, pens and brushes every shape draws with,
// the line-drag cursor, the division popup menu, the fonts and help file of the property dialogs
// and a scratch buffer. InitObjectGraphics makes them once the class library is up; shapes share
// them and never delete them (the class library's global lists free the pens, brushes and fonts
// at its exit).
#ifndef MORVA_SHAPES_SHAPELIBRARY_H
#define MORVA_SHAPES_SHAPELIBRARY_H

#include "foundation/qzObject.h"

class qzFont;
class qzPen;
class qzBrush;
class qzCursor;
class qzMenu;
class qzHelpInstance;

extern qzFont* NormalFont;  // 12 point modern: the default font of shapes and regions
extern qzFont* ItalicFont;  // 12 point roman italic
extern qzFont* SwissFont4;
extern qzFont* SwissFont6;
extern qzFont* SwissFont8;
extern qzFont* SwissFont10;
extern qzFont* SwissFont12;
extern qzFont* SwissFont14;
extern qzFont* SwissFont18;
extern qzFont* SwissFont24;

extern qzPen* RedPen;               // width 3
extern qzPen* CyanPen;              // width 3
extern qzPen* GreenPen;
extern qzPen* BlackPen;             // every shape's default pen
extern qzPen* WhiteBackgroundPen;   // erases shapes
extern qzPen* TransparentPen;
extern qzPen* BlackForegroundPen;   // control points
extern qzPen* BlackDashPen;         // drag outlines and rubber bands

extern qzBrush* BlueBrush;
extern qzBrush* GreenBrush;
extern qzBrush* WhiteBrush;         // every shape's default brush
extern qzBrush* BlackBrush;         // default shadow brush, control points
extern qzBrush* CyanBrush;
extern qzBrush* RedBrush;
extern qzBrush* WhiteBackgroundBrush;
extern qzBrush* TransparentBrush;

// The bull's-eye cursor shown while a line end is dragged.
extern qzCursor* LineDragCursor;
// The popup menu of divisions; its client data names the division it pops up for.
extern qzMenu* DivisionMenu;
// The application's help client and the help file of the property dialogs (a copy, or null).
extern qzHelpInstance* ObjectHelpInstance;
extern char* ObjectHelpFile;
// The application's fonts for the buttons and labels of the property dialogs (not owned).
extern qzFont* ObjectButtonFont;
extern qzFont* ObjectLabelFont;
// Working space of the drawn shapes.
enum { ObjectScratchBufferSize = 3000 };
extern char* ObjectScratchBuffer;

// Makes the shared objects. A second call makes a second set of stock objects (the first set stays
// alive in the class library's lists) but keeps the division menu and the scratch buffer.
void InitObjectGraphics(qzHelpInstance* helpInstance, const char* helpFile, qzFont* buttonFont,
                        qzFont* labelFont);
// Frees the scratch buffer and deletes the division menu; both become null.
void CleanUpObjectGraphics();

// The swiss font of a point size the library keeps (4, 6, 8, 12, 14, 18, 24); 10 point for any
// other size.
qzFont* GetFontForPointSize(int pointSize);

#endif

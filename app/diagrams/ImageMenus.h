// The popup menus of diagram images: one for node images, one for arc images (the same six
// commands: attributes, hyperlinks, expansion, deletion) and one that turns a junction. Built
// once at start-up; each popup remembers the image record it was opened on, and its commands act
// on that record's image, object, item and card.
#ifndef MORVA_APP_DIAGRAMS_IMAGEMENUS_H
#define MORVA_APP_DIAGRAMS_IMAGEMENUS_H

class qzCommandEvent;
class qzMenu;
class qzWindow;
class vkImageRecord;

// The three menus (the start-up step of the application shell); a second call does nothing.
void BuildImagePopupMenus();
// Deletes them: right clicks pop up nothing until they are built again.
void FreeImagePopupMenus();
qzMenu* GetNodeImageMenu();
qzMenu* GetArcImageMenu();
qzMenu* GetJunctionMenu();

// Pops the menu up on the record's card's canvas at the canvas point (x, y).
void PopupNodeMenu(vkImageRecord* record, float x, float y);
void PopupArcMenu(vkImageRecord* record, float x, float y);
void PopupJunctionMenu(vkImageRecord* record, float x, float y);

// The menus' commands, for the record the menu was last opened on.
void OnNodeImageMenuCommand(qzWindow& menu, qzCommandEvent& event);
void OnArcImageMenuCommand(qzWindow& menu, qzCommandEvent& event);
void OnJunctionMenuCommand(qzWindow& menu, qzCommandEvent& event);

#endif

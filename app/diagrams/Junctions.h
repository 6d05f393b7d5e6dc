// Arcs of one type that leave a node towards several targets meet in a junction: a stem from the
// source node to the junction image, and one output line per target, each its own arc object.
// Connecting routes a new arc through a junction when the arc type has a junction symbol and the
// selection or the lines already there call for one.
#ifndef MORVA_APP_DIAGRAMS_JUNCTIONS_H
#define MORVA_APP_DIAGRAMS_JUNCTIONS_H

#include "foundation/qzDefs.h"

#include <vector>

class CanvasObject;
class LineObject;
class vkArcDefinition;
class vkArcObject;
class vkDiagramCard;

// Orientations of a junction: the direction its outputs face.
enum { vkJUNCTION_EAST = 0, vkJUNCTION_SOUTH = 1, vkJUNCTION_WEST = 2, vkJUNCTION_NORTH = 3 };

// What ChooseJunction decides.
enum { vkJUNCTION_NONE = 0, vkJUNCTION_REUSE = 1, vkJUNCTION_NEW = 2 };

// Whether a new arc of the type from the shape goes through a junction: none, the one found in
// *junction (an arc of the type from the shape already ends there and it, its junction or one of
// the junction's targets is selected or among the targets), or a new one.
int ChooseJunction(vkArcDefinition* arcType, CanvasObject* from, const std::vector<CanvasObject*>& targets,
                   CanvasObject** junction);

// Where a junction stands between the source centre (fx, fy) and its targets, given by their
// centroid and the extremes of their centres: faces south when they lie mostly below, west when
// mostly to the left, north when mostly above, else east; along that direction it stands halfway
// between the source's centre and the nearest target's.
void PlaceJunction(float fx, float fy, float cx, float cy, float minX, float minY, float maxX, float maxY,
                   int* orientation, float* x, float* y);

// Routes each output of the junction through one bend facing the junction's orientation; a lone
// output with a bend is straightened instead.
void DoglegJunctionLines(CanvasObject* junction);

// After a layout moved the junction and its targets: when its arc type doglegs the outputs, they
// get their bends again where they now run (the old bends would leave spikes), and the junction is
// moved to its centre so that its lines follow.
void RedoglegJunctionLines(CanvasObject* junction);

// Routes the new line of the arc object from the shape to the target through a junction when
// ChooseJunction asks for one, connecting the other selected reachable nodes too. Whether it took
// the line; when not, the caller attaches the line directly.
Bool ConnectThroughJunction(vkDiagramCard* card, vkArcObject* arc, LineObject* line, CanvasObject* from,
                            CanvasObject* to, int fromAttachment, int toAttachment);

#endif

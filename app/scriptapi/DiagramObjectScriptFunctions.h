// The script functions on node and arc objects: reading and setting their attribute values,
// walking the attribute names, adding and deleting user attributes, the object's format string
// and the texts of its images, and walks over an object's images and a node object's arcs.
//
// Objects are found under the root card of the card given (the objects of an expansion hierarchy
// belong to its root), except by "node-object-get-first-arc-object", which takes the card id as
// the root's.
#ifndef MORVA_APP_SCRIPTAPI_DIAGRAMOBJECTSCRIPTFUNCTIONS_H
#define MORVA_APP_SCRIPTAPI_DIAGRAMOBJECTSCRIPTFUNCTIONS_H

#include <cstdint>

// The registrar of the family's current names, then (when the compatibility names are on) its
// older ones.
void RegisterDiagramObjectScriptFunctions();

// The implementations. A missing card or object gives its line and the failure value: 0 for the
// setters, adders and deleters, "" for texts, -1 for the walks.

// "type" gives the type name. Any other name is read as the file keeps it: a reserved name ("id",
// "card", ...) reads the attribute "Id", "Card", ... that setting it made. A value that is not a
// text gives its written form; an attribute the object lacks gives "".
const char* MorvaDiagramObjectGetStringAttribute(int32_t cardId, long objectId, const char* name);
// Sets the value, raising "AttributeModifiedPre" (whose integer 0 keeps the old value) and
// "AttributeModifiedPost"; the attribute moves to the end of the values and the hierarchy is
// marked modified. The same value again does nothing. An attribute the object lacks is added
// first with the empty value, as a user attribute unless the type has it, so that the diagram
// file keeps it. Reserved names are capitalised first, so that "id" or "type" never shadow the
// object's own keys in the diagram file. 1 unless a lookup failed.
long MorvaDiagramObjectSetStringAttribute(int32_t cardId, long objectId, const char* name, const char* value);
// "type", then each attribute value's name in order; "" at the end.
const char* MorvaDiagramObjectGetFirstAttribute(int32_t cardId, long objectId);
const char* MorvaDiagramObjectGetNextAttribute();
// A user attribute with the empty value (a reserved name capitalised); the card is not marked.
long MorvaDiagramObjectAddAttribute(int32_t cardId, long objectId, const char* name);
// The first user attribute and value of the name exactly as given; 1 also when there was none.
long MorvaDiagramObjectDeleteAttribute(int32_t cardId, long objectId, const char* name);
// Kept only when it differs from the type's; the images' texts stay until format-text.
long MorvaDiagramObjectSetFormatString(int32_t cardId, long objectId, const char* format);
// The images' region texts expanded again and redrawn.
long MorvaDiagramObjectFormatText(int32_t cardId, long objectId);
// The object's images on every card of the hierarchy.
long MorvaDiagramObjectGetFirstImage(int32_t cardId, long objectId);
long MorvaDiagramObjectGetNextImage();
// The node object under the card id given, which must be the hierarchy's root card.
long MorvaNodeObjectGetFirstArcObject(int32_t cardId, long objectId);
long MorvaNodeObjectGetNextArcObject();

#endif

/*
 * Gives scripts access to the attributes, format string, images and arcs of diagram objects. A
 * call enters through a clips wrapper, which checks the argument count and converts the arguments,
 * and goes on to the implementation behind it. Implementations that name an object look it up by
 * card and object id on each call, so no object pointer is kept between calls. The walks do keep
 * state: a "first" function fills one of three file-wide walks and the matching "next" function
 * steps it, so "first" has to come before "next". The registrar at the end binds the wrappers to
 * their script names.
 */
#include "app/scriptapi/DiagramObjectScriptFunctions.h"

#include "app/cards/IndexObjects.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/TypeRegistry.h"
#include "app/definitions/ObjectDefinition.h"
#include "app/diagrams/DiagramCard.h"
#include "app/diagrams/DiagramObject.h"
#include "app/scriptapi/DiagramCardScriptFunctions.h"
#include "app/scriptapi/ScriptFunctionSupport.h"
#include "app/scriptapi/ScriptWalk.h"
#include "foundation/qzProlog.h"
#include "scripthost/ScriptEngine.h"
#include "shapes/CanvasObject.h"
#include "scripthost/ClipsEngine.h"

#include <cstring>
#include <sstream>
#include <string>

namespace {

// There is one walk of each kind for the whole program, not one per object. A script that starts a
// second image walk inside a first one shares its position with it.
ScriptIdWalk imageWalk, arcObjectWalk;
ScriptNameWalk attributeWalk;

// The card, then the object under its root card; the lines name the implementation. The
// attribute functions say "could not find object ", the others "could not find node or arc ".
vkDiagramObject* FindObjectOrSay(const char* implementation, int32_t cardId, long objectId, const char* what)
{
    // A missing card is reported inside this call, so the function writes a line of its own only
    // for a missing object.
    vkDiagramCard* card = FindDiagramCardOrSay(implementation, cardId);
    if (!card)
        return nullptr;
    // The kind limits the lookup to nodes and arcs; an id that belongs to something else counts as
    // not found.
    vkDiagramObject* object = LookUpObject(card, objectId, vkKIND_ARC_OR_NODE);
    if (!object)
        WriteCouldNotFind(implementation, what, objectId);
    return object;
}

// The name as the object keeps it: a reserved name capitalised.
std::string KeptName(const char* name)
{
    // The name must not be null, since a std::string cannot be built from a null pointer; the
    // callers test it first. The copy is needed because the fix writes into the buffer, and the
    // caller's text is const. For example "id" comes back as "Id".
    std::string kept = name;
    FixReservedAttributeName(&kept[0]);
    return kept;
}

// The attribute's value as text: a word or string as it is, a number (from a hand-written file)
// as the file writes it; false when the object has no such attribute.
bool ValueText(vkDiagramObject* object, const char* name, std::string* text)
{
    // An object without a values term is treated like one that lacks the attribute. On false,
    // *text is left as it was, so callers must pass in a string that already holds what they want
    // for a missing attribute.
    PrologTerm* value = object->GetValues() ? object->GetValues()->AttributeValue(name) : nullptr;
    if (!value)
        return false;
    if (value->Type() == PrologWord || value->Type() == PrologString) {
        *text = value->StringValue() ? value->StringValue() : "";
    } else {
        // The term's own writer makes the text, so it reads the same as in the file.
        std::ostringstream written;
        value->WriteValue(written);
        *text = written.str();
    }
    return true;
}

// A new attribute with the empty value. Beyond the type's attributes it becomes a user attribute:
// the diagram file reads back only those two kinds, and a value set by a script must not be lost
// when the card is saved.
void AddAttribute(vkDiagramObject* object, const char* name)
{
    // The type may have no name list at all, in which case the attribute can only be a user
    // attribute. The check for an existing user attribute keeps the name from being listed twice,
    // for instance after its value alone was lost.
    const qzStringList* typeNames = object->GetAttributeNames();
    if (!(typeNames && const_cast<qzStringList*>(typeNames)->Member(name)) && !object->GetUserAttributes().Member(name))
        object->GetUserAttributes().Add(name);
    // The values term is used without a test here, so the caller must have made sure that the
    // object has one.
    object->GetValues()->AddAttributeValueString(name, "");
}

// The name of an attribute element ("=", name, value) of a values term, or null.
const char* ElementName(const PrologTerm* element)
{
    // An element such as ("=", colour, "red") gives "colour". An element with no first term, one
    // whose first term is not a word starting with '=', or one whose second term is not a word
    // gives null, and the attribute walk skips it. The returned pointer belongs to the term, so it
    // has to be copied if it is to outlive the object's values.
    const PrologTerm* head = element->GetFirst();
    if (!head || head->Type() != PrologWord || head->StringValue()[0] != '=')
        return nullptr;
    const PrologTerm* name = head->GetNext();
    return name && name->Type() == PrologWord ? name->StringValue() : nullptr;
}

// Whether the object is still kept under its root card after handlers have run (without touching
// it: it may be gone).
bool StillThere(vkDiagramObject* object, long rootId, long objectId)
{
    // The pointer is compared, not followed. The ids are looked up again under the root card, and
    // the object counts as present only if the index still leads to the same address and the entry
    // is still a node or an arc. The caller has to read both ids before the handlers run, because
    // afterwards they can no longer be taken from the object.
    int kind = 0;
    return FindIndexObject((int32_t)rootId, (int32_t)objectId, &kind) == (qzObject*)object &&
           IsObjectKindOf(kind, vkKIND_ARC_OR_NODE);
}

}  // namespace

// ---- Attributes ----

const char* MorvaDiagramObjectGetStringAttribute(int32_t cardId, long objectId, const char* name)
{
    // A null name comes from an argument that was not text, and it must stop here before the
    // comparison and the string copy below.
    if (!name)
        return "";
    vkDiagramObject* object =
        FindObjectOrSay("MorvaDiagramObjectGetStringAttribute", cardId, objectId, "object ");
    if (!object)
        return "";
    // This test comes before the name is capitalised, so "type" answers with the object's type and
    // not with an attribute. A value that a script stored under "type" is kept under the
    // capitalised name and has to be read by that.
    if (strcmp(name, "type") == 0)
        return object->GetTypeName();
    // The text is static so that the returned pointer outlives the call. The next call overwrites
    // it, so a caller that needs two values must copy the first.
    static std::string text;
    // Without the clear, an attribute the object lacks would answer with the value of the previous
    // call, because ValueText leaves the string alone when it finds nothing.
    text.clear();
    ValueText(object, KeptName(name).c_str(), &text);
    return text.c_str();
}

long MorvaDiagramObjectSetStringAttribute(int32_t cardId, long objectId, const char* name, const char* value)
{
    // Sets one value in a fixed order: find the object, add the attribute if it is missing,
    // compare, ask the "Pre" handlers, replace, tell the "Post" handlers, mark the card. Changing
    // "red" to "blue" passes both texts to both events. The result is 1 even when a handler
    // refuses the change, since 0 stands for a null argument, a failed lookup or an object without
    // values.
    if (!name || !value)
        return 0;
    vkDiagramObject* object =
        FindObjectOrSay("MorvaDiagramObjectSetStringAttribute", cardId, objectId, "object ");
    if (!object || !object->GetValues())
        return 0;
    // Taken now because the handlers may delete the object, and StillThere needs the id of its
    // card without touching it.
    long rootId = object->GetCard() ? object->GetCard()->GetId() : 0;
    std::string kept = KeptName(name);
    std::string old;
    // For a missing attribute the old text stays empty, which is also the value that AddAttribute
    // gives it. The events then report a change from the empty text.
    if (!ValueText(object, kept.c_str(), &old))
        AddAttribute(object, kept.c_str());
    // An unchanged value raises no event and does not mark the card. Setting the empty text on a
    // missing attribute also ends here, with the attribute added.
    if (old == value)
        return 1;
    // The handlers may change the object's values: the new value is copied first.
    std::string newValue = value;
    // The second argument is 1 for the event before the change and 0 for the one after it. A zero
    // answer to the first keeps the old value.
    if (!object->NotifyAttributeModified(kept.c_str(), 1, old.c_str(), newValue.c_str()))
        return 1;
    // A "Pre" handler may have deleted the object.
    if (!StillThere(object, rootId, objectId))
        return 1;
    object->ReplaceValue(kept.c_str(), newValue.c_str());
    object->NotifyAttributeModified(kept.c_str(), 0, old.c_str(), newValue.c_str());
    // The "Post" handlers can delete the object too, so it is looked up once more before its card
    // is reached through it.
    if (StillThere(object, rootId, objectId) && object->GetCard())
        object->GetCard()->SetModified(1);
    return 1;
}

// Copies the names into the walk at the start. Attributes that a script adds, deletes or sets
// during the walk therefore neither disturb it nor show up in it.
const char* MorvaDiagramObjectGetFirstAttribute(int32_t cardId, long objectId)
{
    vkDiagramObject* object = FindObjectOrSay("MorvaDiagramObjectGetFirstAttribute", cardId, objectId, "object ");
    if (!object)
        return "";
    // "type" is put in by hand because it is a property of the object and not an element of its
    // values. An object without values still gives this one name.
    std::vector<std::string> names{"type"};
    const PrologTerm* values = object->GetValues();
    for (const PrologTerm* element = values ? values->GetFirst() : nullptr; element; element = element->GetNext())
        if (const char* name = ElementName(element))
            names.push_back(name);
    return attributeWalk.Start(std::move(names)).c_str();
}

// Steps the walk last started, whichever object that was for; nothing is looked up here.
const char* MorvaDiagramObjectGetNextAttribute()
{
    return attributeWalk.Next().c_str();
}

// Unlike the setter, this raises no event and does not ask whether the attribute is already there.
long MorvaDiagramObjectAddAttribute(int32_t cardId, long objectId, const char* name)
{
    if (!name)
        return 0;
    vkDiagramObject* object = FindObjectOrSay("MorvaDiagramObjectAddAttribute", cardId, objectId, "object ");
    // Tested before anything is added, so that a name does not enter the user attributes without a
    // value to go with it.
    if (!object || !object->GetValues())
        return 0;
    std::string kept = KeptName(name);
    object->GetUserAttributes().Add(kept.c_str());
    object->GetValues()->AddAttributeValueString(kept.c_str(), "");
    return 1;
}

// The name is not capitalised here as it is when adding. An attribute added as "id" is kept as
// "Id", and it has to be deleted as "Id".
long MorvaDiagramObjectDeleteAttribute(int32_t cardId, long objectId, const char* name)
{
    if (!name)
        return 0;
    vkDiagramObject* object = FindObjectOrSay("MorvaDiagramObjectDeleteAttribute", cardId, objectId, "object ");
    if (!object)
        return 0;
    // The name and the value are held in two places, and both have to go. If only the value went,
    // the name would stay listed as a user attribute.
    object->GetUserAttributes().Delete(name);
    if (object->GetValues())
        object->GetValues()->DeleteAttribute(name);
    return 1;
}

// ---- Format string and texts ----

long MorvaDiagramObjectSetFormatString(int32_t cardId, long objectId, const char* format)
{
    // A null format is refused before the lookup, so it gives 0 without a line in the error
    // output.
    if (!format)
        return 0;
    vkDiagramObject* object =
        FindObjectOrSay("MorvaDiagramObjectSetFormatString", cardId, objectId, "node or arc ");
    if (!object)
        return 0;
    object->SetFormatString(format);
    return 1;
}

// Completes a change made by setting the format string or an attribute value, neither of which
// formats the texts by itself in this code. A script can thus change several values and format
// once.
long MorvaDiagramObjectFormatText(int32_t cardId, long objectId)
{
    vkDiagramObject* object = FindObjectOrSay("MorvaDiagramObjectFormatText", cardId, objectId, "node or arc ");
    if (!object)
        return 0;
    object->FormatText(1);
    return 1;
}

// ---- Walks ----

long MorvaDiagramObjectGetFirstImage(int32_t cardId, long objectId)
{
    vkDiagramObject* object = FindObjectOrSay("MorvaDiagramObjectGetFirstImage", cardId, objectId, "node or arc ");
    if (!object)
        return -1;
    // The walk is given the object's image list, and its steps answer with numbers, where -1 also
    // stands for a failed lookup.
    return imageWalk.StartOver<CanvasObject>(&object->GetImages());
}

long MorvaDiagramObjectGetNextImage()
{
    return imageWalk.Next();
}

// The range test protects the cast to 32 bits. Where long has 64 bits, an id of 4294967297 would
// otherwise be cut to 1 and find the wrong object. Out of range ids are treated as not found.
long MorvaNodeObjectGetFirstArcObject(int32_t cardId, long objectId)
{
    // The card id must be the root's: the objects are kept there, and no card is looked up.
    vkNodeObject* node = objectId < INT32_MIN || objectId > INT32_MAX
                             ? nullptr
                             : (vkNodeObject*)MorvaFindObject(cardId, (int32_t)objectId, vkKIND_DIAGRAM_NODE);
    // A missing card ends here as well, so a wrong card id is reported with the object's line and
    // not with a card line.
    if (!node) {
        WriteCouldNotFind("MorvaNodeObjectGetFirstArcObject", "node or arc ", objectId);
        return -1;
    }
    return arcObjectWalk.StartOver<vkArcObject>(&node->arcs);
}

long MorvaNodeObjectGetNextArcObject()
{
    return arcObjectWalk.Next();
}

// ---- Wrappers ----

namespace {


// Even a wrong argument count has to answer with a text value, because the function is registered
// as returning text.
void* clipsDiagramObjectGetStringAttribute(void* env)
{
    if (!ArgumentsExactly(env, "clipsDiagramObjectGetStringAttribute", 3))
        return TextResult(env, "");
    // EnvRtnLexeme gives null when the argument is not text, and the implementation answers that
    // with "". The card id is read as 32 bits and the object id as a long, which matches the
    // parameter types.
    const char* name = EnvRtnLexeme(env, 3);
    return TextResult(env, MorvaDiagramObjectGetStringAttribute(IndexIdArgument(env, 1), IndexIdLong(env, 2), name));
}

long clipsDiagramObjectSetStringAttribute(void* env)
{
    if (!ArgumentsExactly(env, "clipsDiagramObjectSetStringAttribute", 4))
        return 0;
    const char* name = EnvRtnLexeme(env, 3);
    const char* value = EnvRtnLexeme(env, 4);
    return MorvaDiagramObjectSetStringAttribute(IndexIdArgument(env, 1), IndexIdLong(env, 2), name, value);
}

void* clipsDiagramObjectGetFirstAttribute(void* env)
{
    if (!ArgumentsExactly(env, "clipsDiagramObjectGetFirstAttribute", 2))
        return TextResult(env, "");
    return TextResult(env, MorvaDiagramObjectGetFirstAttribute(IndexIdArgument(env, 1), IndexIdLong(env, 2)));
}

void* clipsDiagramObjectGetNextAttribute(void* env)
{
    if (!ArgumentsExactly(env, "clipsDiagramObjectGetNextAttribute", 0))
        return TextResult(env, "");
    return TextResult(env, MorvaDiagramObjectGetNextAttribute());
}

// The wrappers of (card, object, text) answering 1 or 0.
template <long (*Implementation)(int32_t, long, const char*)>
long ObjectAndText(void* env, const char* actualName)
{
    // The name of the calling wrapper is passed along so that a wrong count is reported under it
    // and not under this template. The implementation is a template argument, so each of the three
    // wrappers gets its own direct call.
    if (!ArgumentsExactly(env, actualName, 3))
        return 0;
    const char* text = EnvRtnLexeme(env, 3);
    return Implementation(IndexIdArgument(env, 1), IndexIdLong(env, 2), text);
}

long clipsDiagramObjectAddAttribute(void* env)
{
    return ObjectAndText<MorvaDiagramObjectAddAttribute>(env, "clipsDiagramObjectAddAttribute");
}
long clipsDiagramObjectDeleteAttribute(void* env)
{
    return ObjectAndText<MorvaDiagramObjectDeleteAttribute>(env, "clipsDiagramObjectDeleteAttribute");
}
long clipsDiagramObjectSetFormatString(void* env)
{
    return ObjectAndText<MorvaDiagramObjectSetFormatString>(env, "clipsDiagramObjectSetFormatString");
}


// The second template argument of CardAndId agrees with the failure value of the implementation: 0
// for an action, and -1 for the walks below, where 0 would look like an ordinary answer.
long clipsDiagramObjectFormatText(void* env)
{
    return CardAndId<MorvaDiagramObjectFormatText, 0>(env, "clipsDiagramObjectFormatText");
}
long clipsDiagramObjectGetFirstImage(void* env)
{
    return CardAndId<MorvaDiagramObjectGetFirstImage, -1>(env, "clipsDiagramObjectGetFirstImage");
}
long clipsNodeObjectGetFirstArcObject(void* env)
{
    return CardAndId<MorvaNodeObjectGetFirstArcObject, -1>(env, "clipsNodeObjectGetFirstArcObject");
}

// The steps take no arguments, as the walk remembers where it is. A wrong count answers -1 and
// leaves the position alone.
long clipsDiagramObjectGetNextImage(void* env)
{
    return ArgumentsExactly(env, "clipsDiagramObjectGetNextImage", 0) ? MorvaDiagramObjectGetNextImage() : -1;
}
long clipsNodeObjectGetNextArcObject(void* env)
{
    return ArgumentsExactly(env, "clipsNodeObjectGetNextArcObject", 0) ? MorvaNodeObjectGetNextArcObject() : -1;
}

// The letter must agree with what the wrapper returns: 's' for those returning a pointer to a text
// value, 'l' for those returning a long. The compiler may not notice a mismatch, so change both
// together.
const ScriptFunctionEntry objectFunctions[] = {
    SCRIPT_FUNCTION("diagram-object-get-string-attribute", 's', clipsDiagramObjectGetStringAttribute),
    SCRIPT_FUNCTION("diagram-object-set-string-attribute", 'l', clipsDiagramObjectSetStringAttribute),
    SCRIPT_FUNCTION("diagram-object-get-first-attribute", 's', clipsDiagramObjectGetFirstAttribute),
    SCRIPT_FUNCTION("diagram-object-get-next-attribute", 's', clipsDiagramObjectGetNextAttribute),
    SCRIPT_FUNCTION("diagram-object-add-attribute", 'l', clipsDiagramObjectAddAttribute),
    SCRIPT_FUNCTION("diagram-object-delete-attribute", 'l', clipsDiagramObjectDeleteAttribute),
    SCRIPT_FUNCTION("diagram-object-set-format-string", 'l', clipsDiagramObjectSetFormatString),
    SCRIPT_FUNCTION("diagram-object-format-text", 'l', clipsDiagramObjectFormatText),
    SCRIPT_FUNCTION("diagram-object-get-first-image", 'l', clipsDiagramObjectGetFirstImage),
    SCRIPT_FUNCTION("diagram-object-get-next-image", 'l', clipsDiagramObjectGetNextImage),
    SCRIPT_FUNCTION("node-object-get-first-arc-object", 'l', clipsNodeObjectGetFirstArcObject),
    SCRIPT_FUNCTION("node-object-get-next-arc-object", 'l', clipsNodeObjectGetNextArcObject),
};

// The same twelve wrappers in the same order under their older names, so both names of a function
// behave alike and share the same walks.
const ScriptFunctionEntry olderObjectNames[] = {
    SCRIPT_FUNCTION("get-object-string-attribute", 's', clipsDiagramObjectGetStringAttribute),
    SCRIPT_FUNCTION("set-object-string-attribute", 'l', clipsDiagramObjectSetStringAttribute),
    SCRIPT_FUNCTION("get-first-object-attribute", 's', clipsDiagramObjectGetFirstAttribute),
    SCRIPT_FUNCTION("get-next-object-attribute", 's', clipsDiagramObjectGetNextAttribute),
    SCRIPT_FUNCTION("add-object-attribute", 'l', clipsDiagramObjectAddAttribute),
    SCRIPT_FUNCTION("delete-object-attribute", 'l', clipsDiagramObjectDeleteAttribute),
    SCRIPT_FUNCTION("set-object-format-string", 'l', clipsDiagramObjectSetFormatString),
    SCRIPT_FUNCTION("format-object-text", 'l', clipsDiagramObjectFormatText),
    SCRIPT_FUNCTION("get-first-object-image", 'l', clipsDiagramObjectGetFirstImage),
    SCRIPT_FUNCTION("get-next-object-image", 'l', clipsDiagramObjectGetNextImage),
    SCRIPT_FUNCTION("get-first-node-object-arc", 'l', clipsNodeObjectGetFirstArcObject),
    SCRIPT_FUNCTION("get-next-node-object-arc", 'l', clipsNodeObjectGetNextArcObject),
};

}  // namespace

// The current names are defined in any case, and the older ones only when compatibility is
// switched on.
void RegisterDiagramObjectScriptFunctions()
{
    DefineScriptFunctions(objectFunctions);
    if (CompatibilityNames)
        DefineScriptFunctions(olderObjectNames);
}

/*
 * Answers script queries about the loaded definitions by copying names out of the global
 * definition list and handing them out one per call. A "first" function gathers the names and
 * starts one of four file-wide walks; the matching "next" function goes on in the same walk, so it
 * must follow its own "first". Starting the same kind of walk again, even for another diagram
 * type, replaces the one under way. The clips wrappers check the argument count and turn the
 * answer into a script text, and the table at the end ties them to their script names.
 */
#include "app/scriptapi/DefinitionScriptFunctions.h"

#include "app/cards/TypeDefinition.h"
#include "app/definitions/ArcDefinition.h"
#include "app/definitions/DiagramDefinition.h"
#include "app/definitions/NodeDefinition.h"
#include "app/scriptapi/ScriptFunctionSupport.h"
#include "app/scriptapi/ScriptWalk.h"
#include "foundation/qzList.h"
#include "scripthost/ScriptEngine.h"
#include "scripthost/ClipsEngine.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// The walks take copies of the names, so a definition deleted during a walk leaves nothing dangling.
ScriptNameWalk diagramTypeWalk;
// Separate walks let a script step through node types, arc types and attributes in nested loops.
// Two nested loops over node types would share this one walk, and the inner loop would take over
// the outer one's place.
ScriptNameWalk nodeTypeWalk;
ScriptNameWalk arcTypeWalk;
ScriptNameWalk attributeWalk;

// A name not set yet reads "".
std::string TextOf(const char* text) { return text ? text : ""; }

// Null when the name is null or no definition is found. The cast relies on the class information
// handed to the lookup, so the two must name the same class.
vkDiagramDefinition* FindDiagramType(const char* name)
{
    if (!name)
        return nullptr;
    return (vkDiagramDefinition*)GlobalDefinitionList.FindDefinition(name, QZ_CLASSINFO(vkDiagramDefinition));
}

// The type names of a list of node or arc definitions, in its order.
std::vector<std::string> TypeNamesOf(const qzList& definitions)
{
    std::vector<std::string> names;
    for (qzNode* node = definitions.First(); node; node = node->Next())
        names.push_back(TextOf(((vkObjectDefinition*)node->Data())->GetTypeName()));
    return names;
}

// Serves both type walks: the flag picks the list of the diagram type to copy, and the caller
// passes the walk that belongs to it.
const char* StartTypeWalk(ScriptNameWalk& walk, const char* diagramType, bool nodes)
{
    vkDiagramDefinition* type = FindDiagramType(diagramType);
    // Leaving before Start is what keeps a walk already under way intact when the diagram type is
    // unknown.
    if (!type)
        return "";
    return walk.Start(TypeNamesOf(nodes ? type->nodeDefinitions : type->arcDefinitions)).c_str();
}

}  // namespace

const char* MorvaGetFirstDiagramDefinition()
{
    std::vector<std::string> names;
    for (qzNode* node = GlobalDefinitionList.First(); node; node = node->Next()) {
        qzObject* definition = node->Data();
        // The global list is not limited to diagram types, so each entry's class is tested before
        // the cast.
        if (definition && definition->IsKindOf(QZ_CLASSINFO(vkDiagramDefinition)))
            names.push_back(TextOf(((vkDiagramDefinition*)definition)->GetName()));
    }
    return diagramTypeWalk.Start(std::move(names)).c_str();
}

const char* MorvaGetNextDiagramDefinition() { return diagramTypeWalk.Next().c_str(); }

const char* MorvaDiagramDefinitionGetFirstNodeType(const char* diagramType)
{
    return StartTypeWalk(nodeTypeWalk, diagramType, true);
}

const char* MorvaDiagramDefinitionGetNextNodeType() { return nodeTypeWalk.Next().c_str(); }

const char* MorvaDiagramDefinitionGetFirstArcType(const char* diagramType)
{
    return StartTypeWalk(arcTypeWalk, diagramType, false);
}

const char* MorvaDiagramDefinitionGetNextArcType() { return arcTypeWalk.Next().c_str(); }

const char* MorvaObjectTypeGetFirstAttributeName(const char* diagramType, const char* objectType, const char* which)
{
    vkDiagramDefinition* type = FindDiagramType(diagramType);
    if (!type || !objectType || !which)
        return "";
    vkObjectDefinition* object = nullptr;
    bool any = strcmp(which, "any") == 0;
    // Nodes are tried before arcs. With "any" and a name that both a node type and an arc type
    // carry, the node type is found here and the arc lookup below is skipped; with "arc" this
    // lookup is skipped and the arc type is found.
    if (any || strcmp(which, "node") == 0)
        object = type->FindNodeDefinition(objectType);
    if (!object && (any || strcmp(which, "arc") == 0))
        object = type->FindArcDefinition(objectType);
    if (!object)
        return "";
    // A type that exists but has no attributes still starts a walk, an empty one, and so ends the
    // previous attribute walk; an unknown type returned above and did not.
    std::vector<std::string> names;
    for (qzNode* node = object->attributes.First(); node; node = node->Next())
        names.push_back(TextOf(qzStringList::StringAt(node)));
    return attributeWalk.Start(std::move(names)).c_str();
}

const char* MorvaObjectTypeGetNextAttributeName() { return attributeWalk.Next().c_str(); }

// ---- Wrappers ----

namespace {

// Takes the implementation as a template argument, so that each wrapper of one type name needs to
// supply just its own name for the argument check.
template <const char* (*Implementation)(const char*)>
void* TypeNameText(void* env, const char* actualName)
{
    if (!ArgumentsExactly(env, actualName, 1))
        return TextResult(env, "");
    return TextResult(env, Implementation(EnvRtnLexeme(env, 1)));
}

void* clipsGetFirstDiagramDefinition(void* env)
{
    return NoArgumentText<MorvaGetFirstDiagramDefinition>(env, "clipsGetFirstDiagramDefinition");
}
void* clipsGetNextDiagramDefinition(void* env)
{
    return NoArgumentText<MorvaGetNextDiagramDefinition>(env, "clipsGetNextDiagramDefinition");
}
void* clipsDiagramDefinitionGetFirstNodeType(void* env)
{
    return TypeNameText<MorvaDiagramDefinitionGetFirstNodeType>(env, "clipsDiagramDefinitionGetFirstNodeType");
}
void* clipsDiagramDefinitionGetNextNodeType(void* env)
{
    return NoArgumentText<MorvaDiagramDefinitionGetNextNodeType>(env, "clipsDiagramDefinitionGetNextNodeType");
}
void* clipsDiagramDefinitionGetFirstArcType(void* env)
{
    return TypeNameText<MorvaDiagramDefinitionGetFirstArcType>(env, "clipsDiagramDefinitionGetFirstArcType");
}
void* clipsDiagramDefinitionGetNextArcType(void* env)
{
    return NoArgumentText<MorvaDiagramDefinitionGetNextArcType>(env, "clipsDiagramDefinitionGetNextArcType");
}

void* clipsObjectTypeGetFirstAttributeName(void* env)
{
    if (!ArgumentsAtLeast(env, "clipsObjectTypeGetFirstAttributeName", 2))
        return TextResult(env, "");
    // The two names are required; the third argument may be left out, and "any" then searches node
    // types first and arc types after them.
    const char* diagramType = EnvRtnLexeme(env, 1);
    const char* objectType = EnvRtnLexeme(env, 2);
    const char* which = OptionalLexeme(env, 3, "any");
    return TextResult(env, MorvaObjectTypeGetFirstAttributeName(diagramType, objectType, which));
}

void* clipsObjectTypeGetNextAttributeName(void* env)
{
    return NoArgumentText<MorvaObjectTypeGetNextAttributeName>(env, "clipsObjectTypeGetNextAttributeName");
}

// The code 's' declares a string result to CLIPS, which fits wrappers that answer through
// TextResult. A wrapper with another kind of result would need another code here.
const ScriptFunctionEntry definitionFunctions[] = {
    SCRIPT_FUNCTION("morva-get-first-diagram-definition", 's', clipsGetFirstDiagramDefinition),
    SCRIPT_FUNCTION("morva-get-next-diagram-definition", 's', clipsGetNextDiagramDefinition),
    SCRIPT_FUNCTION("morva-diagram-definition-get-first-node-type", 's', clipsDiagramDefinitionGetFirstNodeType),
    SCRIPT_FUNCTION("morva-diagram-definition-get-next-node-type", 's', clipsDiagramDefinitionGetNextNodeType),
    SCRIPT_FUNCTION("morva-diagram-definition-get-first-arc-type", 's', clipsDiagramDefinitionGetFirstArcType),
    SCRIPT_FUNCTION("morva-diagram-definition-get-next-arc-type", 's', clipsDiagramDefinitionGetNextArcType),
    SCRIPT_FUNCTION("morva-object-type-get-first-attribute-name", 's', clipsObjectTypeGetFirstAttributeName),
    SCRIPT_FUNCTION("morva-object-type-get-next-attribute-name", 's', clipsObjectTypeGetNextAttributeName),
};

}  // namespace

void RegisterDefinitionScriptFunctions()
{
    DefineScriptFunctions(definitionFunctions);
}

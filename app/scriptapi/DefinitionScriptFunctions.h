// The script functions that read the loaded definitions: the diagram types of the definition
// list, the node and arc types of a diagram type and the attribute names of one of them. They
// change nothing, write no lines and answer texts, "" when there is nothing (more) to give.
#ifndef MORVA_APP_SCRIPTAPI_DEFINITIONSCRIPTFUNCTIONS_H
#define MORVA_APP_SCRIPTAPI_DEFINITIONSCRIPTFUNCTIONS_H

// The family's names (it has no older ones); the "definitions" registrar.
void RegisterDefinitionScriptFunctions();

// The implementations. Each "first" call starts its walk over a copy of the names; a "first" call
// that finds no diagram type (or no object type) leaves the running walk as it was.
const char* MorvaGetFirstDiagramDefinition();
const char* MorvaGetNextDiagramDefinition();
const char* MorvaDiagramDefinitionGetFirstNodeType(const char* diagramType);
const char* MorvaDiagramDefinitionGetNextNodeType();
const char* MorvaDiagramDefinitionGetFirstArcType(const char* diagramType);
const char* MorvaDiagramDefinitionGetNextArcType();
// which: "any" (a node type of the name, else an arc type), "node" or "arc"; another text finds
// nothing.
const char* MorvaObjectTypeGetFirstAttributeName(const char* diagramType, const char* objectType, const char* which);
const char* MorvaObjectTypeGetNextAttributeName();

#endif

// The item headers come before the engine's, whose macros take the names SetValue and GetValue.
#include "bindings/ListItemScriptFunctions.h"
#include "bindings/ItemScriptFunctions.h"

#include <vector>

#include "foundation/qzUtilities.h"
#include "scripthost/ClipsEngine.h"
#include "scripthost/GeneralScriptFunctions.h"
#include "scripthost/ScriptEngine.h"
#include "scripthost/ScriptErrorStream.h"

#undef GetValue
#undef SetValue

// Releases the data strings of one entry, or of all entries when index is negative. With 3
// entries, -1 visits 0, 1 and 2, index 1 visits only 1, and index 5 visits none because i must
// also stay below count. It must run while the entries still exist, and the data must come from
// new[], since delete[] releases it.
void FreeListBoxClientData(qzListBox* listBox, int index)
{
    int count = listBox->Number();
    for (int i = index < 0 ? 0 : index; i < (index < 0 ? count : index + 1) && i < count; i++) {
        char* data = listBox->GetClientData(i);
        // LB_ERR is the Windows list box's error result, which arrives here dressed as a pointer
        // and must not be deleted.
        if (data && data != (char*)(intptr_t)LB_ERR) {
            // Cleared first, so the entry never points at released memory.
            listBox->SetClientData(i, nullptr);
            delete[] data;
        }
    }
}

namespace {

// ---- The selection cursor: a copy of the indices, never the list box's own array ----

std::vector<int>& SelectionCursor()
{
    // One cursor serves all list boxes, so starting a walk on a second box replaces the walk on
    // the first. The vector is never destroyed.
    static std::vector<int>* indices = new std::vector<int>;
    return *indices;
}
// Index in the cursor of the next selection to hand out.
size_t selectionPosition = 0;

// ---- String lists of the creators ----

// The eighth argument's texts (none when it is left out); FALSE after the complaint when it is no
// multifield of symbols and strings.
Bool StringListArgument(void* env, const char* function, std::vector<const char*>* strings)
{
    // Leaving the list out is no error: strings stays empty and the item is made without entries.
    if (EnvRtnArgCount(env) < 8)
        return TRUE;
    DATA_OBJECT list;
    EnvRtnUnknown(env, 8, &list);
    if (GetType(list) != MULTIFIELD) {
        scriptErrorStream << "Error in " << function << ": 8th argument must be a multifield of strings.\n";
        return FALSE;
    }
    void* fields = list.value;
    // A multifield value may be a segment of a larger one, so its bounds come from the value and
    // need not start at 1. The complaint counts from the segment's start: for fields 3 to 5 with a
    // number in field 4, it names element 4 - 3 + 1 = 2. An empty multifield runs no step.
    for (long i = GetDOBegin(list); i <= GetDOEnd(list); i++) {
        int type = GetMFType(fields, i);
        if (type != SYMBOL && type != STRING) {
            scriptErrorStream << "Error in " << function << ": 8th argument, multifield element "
                              << (int)(i - GetDOBegin(list) + 1) << " must be a string or symbol.\n";
            return FALSE;
        }
        // Stores the engine's own character pointers, not copies, so the vector is meant for use
        // within the current call only.
        strings->push_back(ValueToString(GetMFValue(fields, i)));
    }
    return TRUE;
}

// A text answer of an item query: the empty symbol for none.
void* TextAnswer(void* env, const char* text)
{
    // Keeps a null text away from EnvAddSymbol, so "nothing found" and "no such item" look alike
    // to the script.
    return text ? EnvAddSymbol(env, text) : EmptyScriptString(env);
}

// ---- List boxes ----

long clipsListBoxCreate(void* env)
{
    if (EnvArgCountCheck(env, "clipsListBoxCreate", AT_LEAST, 3) == -1)
        return 0;
    // Arguments are parent, callback, label and mode, then x, y, width and height at 5 to 8, style
    // at 9 and name at 10.
    long parent = ScriptIdArgument(env, 1);
    const char* callback = CallbackNameArgument(env, 2);
    const char* label = EnvRtnLexeme(env, 3);
    int mode = (int)OptionalInteger(env, 4, 0);
    ItemPlacement p = ReadItemPlacement(env, 5, 4, "listBox");
    // Stays -1 when the label, style or name is not text, whereas a missing parent panel gives 0.
    // AttachItemCallback is reached in both cases.
    long id = -1;
    if (label && p.style && p.name)
        id = CreateScriptItem(parent, "list-box-create", 0, p.style, [&](qzPanel* panel, long style) {
            // Made with no entries; a script fills it through list-box-append. The lambda may
            // capture by reference because CreateScriptItem runs it before returning.
            return new ScriptListBox(panel, ListBoxCommandCallback, label, mode, p.x, p.y, p.width, p.height, 0,
                                     nullptr, style, p.name);
        });
    return AttachItemCallback(id, callback);
}

// Turns the engine's count relation into the flag ItemArgumentObject takes. A null result covers
// both a wrong argument count and an id that is no list box, so callers must not read further
// arguments after it.
qzListBox* ListBoxArgument(void* env, const char* check, int relation, int count, const char* function)
{
    return (qzListBox*)ItemArgumentObject(env, check, relation == AT_LEAST, count, QZ_CLASSINFO(qzListBox), function, "list box");
}

long clipsListBoxAppend(void* env)
{
    qzListBox* list = ListBoxArgument(env, "clipsListBoxAppend", AT_LEAST, 2, "list-box-append");
    // The text is read only once the list box is known, since a null list may mean that argument 2
    // is not there.
    const char* text = list ? EnvRtnLexeme(env, 2) : nullptr;
    if (!text)
        return 0;
    // Optional data for the entry; when it is left out, the entry is appended with null and
    // FreeListBoxClientData passes over it.
    const char* data = OptionalLexeme(env, 3, nullptr);
    // The entry keeps a copy: the script's string goes when this call returns.
    list->Append(text, data ? qzCopyString(data) : nullptr);
    return 1;
}

long clipsListBoxFindString(void* env)
{
    qzListBox* list = ListBoxArgument(env, "clipsListBoxFindString", EXACTLY, 2, "list-box-find-string");
    const char* text = list ? EnvRtnLexeme(env, 2) : nullptr;
    // A missing list box or an argument that is not text answers -1, the same as the library's
    // answer for no match.
    return text ? list->FindString(text) : -1;
}

long clipsListBoxClear(void* env)
{
    return OnScriptItem<qzListBox>(env, "clipsListBoxClear", 1, "list-box-clear", "list box", [](qzListBox* list) {
        // The data must go first: after Clear the count is 0 and the pointers could no longer be
        // reached.
        FreeListBoxClientData(list);
        list->Clear();
    });
}

long clipsListBoxSetSelection(void* env)
{
    qzListBox* list = ListBoxArgument(env, "clipsListBoxSetSelection", AT_LEAST, 2, "list-box-set-selection");
    if (!list)
        return 0;
    // The third argument tells whether to select or deselect: left out it counts as 1 and selects,
    // while 0 deselects.
    list->SetSelection((int)EnvRtnLong(env, 2), OptionalInteger(env, 3, 1) != 0);
    return 1;
}

long clipsListBoxGetSelection(void* env)
{
    // The failure value is -1 because 0 is a valid index, that of the first entry.
    return AskScriptItem<qzListBox>(env, "clipsListBoxGetSelection", 1, "list-box-get-selection", "list box", -1,
                                    [](qzListBox* list) { return (long)list->GetSelection(); });
}

void* clipsListBoxGetStringSelection(void* env)
{
    qzListBox* list = ListBoxArgument(env, "clipsListBoxGetStringSelection", EXACTLY, 1,
                                      "list-box-get-string-selection");
    return TextAnswer(env, list ? list->GetStringSelection() : nullptr);
}

long clipsListBoxSetStringSelection(void* env)
{
    qzListBox* list = ListBoxArgument(env, "clipsListBoxSetStringSelection", EXACTLY, 2,
                                      "list-box-set-string-selection");
    const char* text = list ? EnvRtnLexeme(env, 2) : nullptr;
    // Answers 1 only when the list box accepts the text; a missing list box, an argument that is
    // not text and a refusal all give 0.
    return text && list->SetStringSelection(text) ? 1 : 0;
}

long clipsListBoxNumber(void* env)
{
    // Failure is -1 here, so a script can tell a missing list box from an empty one, which answers
    // 0.
    return AskScriptItem<qzListBox>(env, "clipsListBoxNumber", 1, "list-box-number", "list box", -1,
                                    [](qzListBox* list) { return (long)list->Number(); });
}

long clipsListBoxDelete(void* env)
{
    return OnScriptItem<qzListBox>(env, "clipsListBoxDelete", 2, "list-box-delete", "list box", [env](qzListBox* list) {
        int index = (int)EnvRtnLong(env, 2);
        // Comes before Delete, because afterwards the following entries move up and the same index
        // would name another entry's data.
        FreeListBoxClientData(list, index);
        list->Delete(index);
    });
}

void* clipsListBoxGetString(void* env)
{
    qzListBox* list = ListBoxArgument(env, "clipsListBoxGetString", EXACTLY, 2, "list-box-get-string");
    // A missing list box is given index -1, so the range test below rejects it before list is
    // used.
    int index = list ? (int)EnvRtnLong(env, 2) : -1;
    return TextAnswer(env, index >= 0 && index < list->Number() ? list->GetString(index) : nullptr);
}

// Starts a walk over the selected entries and answers the first, or -1 when there is none. With
// entries 2 and 5 selected, this call answers 2, list-box-get-next-selection then answers 5, and
// after that -1. A missing list box also answers -1, but leaves an earlier walk as it was.
long clipsListBoxGetFirstSelection(void* env)
{
    qzListBox* list = ListBoxArgument(env, "clipsListBoxGetFirstSelection", EXACTLY, 1, "list-box-get-first-selection");
    if (!list)
        return -1;
    int* selections = nullptr;
    int count = list->GetSelections(&selections);
    // A copy is taken so that the walk does not depend on the list box's array between script
    // calls. A count of 0 or below, or a null array, gives an empty range.
    SelectionCursor().assign(selections, selections + (count > 0 && selections ? count : 0));
    // Entry 0 is answered by this call, so the next call begins at 1. With an empty cursor, 1 is
    // already past the end.
    selectionPosition = 1;
    return SelectionCursor().empty() ? -1 : SelectionCursor()[0];
}

// Takes no arguments: it goes on from the copy made by the last list-box-get-first-selection.
// Changes to the selection since then do not show, and with no walk started it answers -1.
long clipsListBoxGetNextSelection(void* env)
{
    // A wrong count answers the plain failure value; -1 is the end of the walk.
    if (EnvArgCountCheck(env, "clipsListBoxGetNextSelection", EXACTLY, 0) == -1)
        return 0;
    if (selectionPosition >= SelectionCursor().size())
        return -1;
    return SelectionCursor()[selectionPosition++];
}

// Has three answers: 1 or 0 for an entry that exists, and -1 for an index out of range. A missing
// list box gives 0, the same as an entry that is not selected.
long clipsListBoxIsSelected(void* env)
{
    return AskScriptItem<qzListBox>(env, "clipsListBoxIsSelected", 2, "list-box-is-selected", "list box", 0,
                                    [env](qzListBox* list) {
                                        int index = (int)EnvRtnLong(env, 2);
                                        // The range is checked first, so Selected is asked only
                                        // about entries that exist. The L suffixes keep every
                                        // return of the lambda a long, as its deduced type
                                        // requires.
                                        if (index < 0 || index >= list->Number())
                                            return -1L;
                                        return list->Selected(index) ? 1L : 0L;
                                    });
}

// ---- Choices ----

// The creators of the kinds with a string list: the list is judged before anything else.
long clipsChoiceCreate(void* env)
{
    if (EnvArgCountCheck(env, "clipsChoiceCreate", AT_LEAST, 3) == -1)
        return 0;
    std::vector<const char*> strings;
    // A bad list ends the call at once with -1, before a panel is looked up or a callback
    // attached.
    if (!StringListArgument(env, "choice-create", &strings))
        return -1;
    long parent = ScriptIdArgument(env, 1);
    const char* callback = CallbackNameArgument(env, 2);
    const char* label = EnvRtnLexeme(env, 3);
    // The string list takes argument 8, between the sizes at 4 to 7 and the style at 9, so the
    // style's position is passed explicitly; the name follows at 10.
    ItemPlacement p = ReadItemPlacement(env, 4, 4, "choice", 9);
    long id = -1;
    if (label && p.style && p.name)
        id = CreateScriptItem(parent, "choice-create", 0, p.style, [&](qzPanel* panel, long style) {
            // The constructor gets the vector's own array, which lives until this wrapper returns,
            // or null with a count of 0 when there are no strings.
            return new ScriptChoice(panel, ChoiceCommandCallback, label, p.x, p.y, p.width, p.height,
                                    (int)strings.size(), strings.empty() ? nullptr : (char**)strings.data(), style,
                                    p.name);
        });
    return AttachItemCallback(id, callback);
}

// The choice wrappers using this take a fixed number of arguments, so the count is always exact.
// As with list boxes, null means that no further argument may be read.
qzChoice* ChoiceArgument(void* env, const char* check, int count, const char* function)
{
    return (qzChoice*)ItemArgumentObject(env, check, FALSE, count, QZ_CLASSINFO(qzChoice), function, "choice");
}

long clipsChoiceAppend(void* env)
{
    qzChoice* choice = ChoiceArgument(env, "clipsChoiceAppend", 2, "choice-append");
    const char* text = choice ? EnvRtnLexeme(env, 2) : nullptr;
    if (!text)
        return 0;
    choice->Append(text);
    return 1;
}

long clipsChoiceNumber(void* env)
{
    // Failure is 0 here, unlike list-box-number's -1, so a missing choice looks the same as an
    // empty one.
    return AskScriptItem<qzChoice>(env, "clipsChoiceNumber", 1, "choice-number", "choice", 0,
                                   [](qzChoice* choice) { return (long)choice->Number(); });
}

long clipsChoiceFindString(void* env)
{
    qzChoice* choice = ChoiceArgument(env, "clipsChoiceFindString", 2, "choice-find-string");
    const char* text = choice ? EnvRtnLexeme(env, 2) : nullptr;
    return text ? choice->FindString(text) : -1;
}

long clipsChoiceClear(void* env)
{
    // No data is freed first, because choice-append attaches none to its entries.
    return OnScriptItem<qzChoice>(env, "clipsChoiceClear", 1, "choice-clear", "choice",
                                  [](qzChoice* choice) { choice->Clear(); });
}

long clipsChoiceSetSelection(void* env)
{
    // The index is handed on without a range check, and the answer is 1 whenever the choice
    // exists, whatever the index was.
    return OnScriptItem<qzChoice>(env, "clipsChoiceSetSelection", 2, "choice-set-selection", "choice",
                                  [env](qzChoice* choice) { choice->SetSelection((int)EnvRtnLong(env, 2)); });
}

long clipsChoiceGetSelection(void* env)
{
    return AskScriptItem<qzChoice>(env, "clipsChoiceGetSelection", 1, "choice-get-selection", "choice", -1,
                                   [](qzChoice* choice) { return (long)choice->GetSelection(); });
}

void* clipsChoiceGetStringSelection(void* env)
{
    qzChoice* choice = ChoiceArgument(env, "clipsChoiceGetStringSelection", 1, "choice-get-string-selection");
    return TextAnswer(env, choice ? choice->GetStringSelection() : nullptr);
}

long clipsChoiceSetStringSelection(void* env)
{
    qzChoice* choice = ChoiceArgument(env, "clipsChoiceSetStringSelection", 2, "choice-set-string-selection");
    const char* text = choice ? EnvRtnLexeme(env, 2) : nullptr;
    return text && choice->SetStringSelection(text) ? 1 : 0;
}

void* clipsChoiceGetString(void* env)
{
    qzChoice* choice = ChoiceArgument(env, "clipsChoiceGetString", 2, "choice-get-string");
    // Works as in list-box-get-string: -1 stands for a missing choice and fails the range test
    // before choice is used.
    int index = choice ? (int)EnvRtnLong(env, 2) : -1;
    return TextAnswer(env, index >= 0 && index < choice->Number() ? choice->GetString(index) : nullptr);
}

// ---- Radio boxes ----

long clipsRadioBoxCreate(void* env)
{
    if (EnvArgCountCheck(env, "clipsRadioBoxCreate", AT_LEAST, 3) == -1)
        return 0;
    std::vector<const char*> strings;
    if (!StringListArgument(env, "radio-box-create", &strings))
        return -1;
    long parent = ScriptIdArgument(env, 1);
    const char* callback = CallbackNameArgument(env, 2);
    const char* label = EnvRtnLexeme(env, 3);
    // Argument 9 is the major dimension, 0 when left out. This moves the style to 10 and the name
    // to 11, one further than for a choice.
    int major = (int)OptionalInteger(env, 9, 0);
    ItemPlacement p = ReadItemPlacement(env, 4, 4, "radioBox", 10);
    long id = -1;
    // A label, style or name that is not text makes no item and leaves id at -1; a missing parent
    // panel gives 0.
    if (label && p.style && p.name)
        id = CreateScriptItem(parent, "radio-box-create", 0, p.style, [&](qzPanel* panel, long style) {
            return new ScriptRadioBox(panel, RadioBoxCommandCallback, label, p.x, p.y, p.width, p.height,
                                      (int)strings.size(), strings.empty() ? nullptr : (char**)strings.data(), major,
                                      style, p.name);
        });
    return AttachItemCallback(id, callback);
}

long clipsRadioBoxSetSelection(void* env)
{
    // Reports 1 once the radio box is found; the index itself is not checked here.
    return OnScriptItem<qzRadioBox>(env, "clipsRadioBoxSetSelection", 2, "radio-box-set-selection", "RadioBox",
                                    [env](qzRadioBox* box) { box->SetSelection((int)EnvRtnLong(env, 2)); });
}

long clipsRadioBoxGetSelection(void* env)
{
    return AskScriptItem<qzRadioBox>(env, "clipsRadioBoxGetSelection", 1, "radio-box-get-selection", "radiobox", -1,
                                     [](qzRadioBox* box) { return (long)box->GetSelection(); });
}

// Links each script name to its wrapper. The letter must agree with the wrapper's return type: 'l'
// for long, 's' for a symbol returned as void*. The name given to the engine is also written out
// inside each wrapper that reports errors, so a renamed function needs changing in both places.
const ScriptFunctionEntry listItemFunctions[] = {
    SCRIPT_FUNCTION("list-box-create", 'l', clipsListBoxCreate),
    SCRIPT_FUNCTION("list-box-append", 'l', clipsListBoxAppend),
    SCRIPT_FUNCTION("list-box-find-string", 'l', clipsListBoxFindString),
    SCRIPT_FUNCTION("list-box-clear", 'l', clipsListBoxClear),
    SCRIPT_FUNCTION("list-box-set-selection", 'l', clipsListBoxSetSelection),
    SCRIPT_FUNCTION("list-box-get-selection", 'l', clipsListBoxGetSelection),
    SCRIPT_FUNCTION("list-box-get-string-selection", 's', clipsListBoxGetStringSelection),
    SCRIPT_FUNCTION("list-box-set-string-selection", 'l', clipsListBoxSetStringSelection),
    SCRIPT_FUNCTION("list-box-number", 'l', clipsListBoxNumber),
    SCRIPT_FUNCTION("list-box-delete", 'l', clipsListBoxDelete),
    SCRIPT_FUNCTION("list-box-get-string", 's', clipsListBoxGetString),
    SCRIPT_FUNCTION("list-box-get-first-selection", 'l', clipsListBoxGetFirstSelection),
    SCRIPT_FUNCTION("list-box-get-next-selection", 'l', clipsListBoxGetNextSelection),
    SCRIPT_FUNCTION("list-box-is-selected", 'l', clipsListBoxIsSelected),
    SCRIPT_FUNCTION("choice-create", 'l', clipsChoiceCreate),
    SCRIPT_FUNCTION("choice-append", 'l', clipsChoiceAppend),
    SCRIPT_FUNCTION("choice-number", 'l', clipsChoiceNumber),
    SCRIPT_FUNCTION("choice-find-string", 'l', clipsChoiceFindString),
    SCRIPT_FUNCTION("choice-clear", 'l', clipsChoiceClear),
    SCRIPT_FUNCTION("choice-set-selection", 'l', clipsChoiceSetSelection),
    SCRIPT_FUNCTION("choice-get-selection", 'l', clipsChoiceGetSelection),
    SCRIPT_FUNCTION("choice-get-string-selection", 's', clipsChoiceGetStringSelection),
    SCRIPT_FUNCTION("choice-set-string-selection", 'l', clipsChoiceSetStringSelection),
    SCRIPT_FUNCTION("choice-get-string", 's', clipsChoiceGetString),
    SCRIPT_FUNCTION("radio-box-create", 'l', clipsRadioBoxCreate),
    SCRIPT_FUNCTION("radio-box-set-selection", 'l', clipsRadioBoxSetSelection),
    SCRIPT_FUNCTION("radio-box-get-selection", 'l', clipsRadioBoxGetSelection),
};

}  // namespace

// ---- Implemented, reached by no script name ----

long clipsListBoxDeselect(void* env)
{
    return OnScriptItem<qzListBox>(env, "clipsListBoxDeselect", 2, "list-box-deselect", "list box",
                                   [env](qzListBox* list) { list->Deselect((int)EnvRtnLong(env, 2)); });
}

void* clipsListBoxGetClientData(void* env)
{
    // Reads the entry's data as text, which fits the strings that list-box-append stores. An entry
    // without data, an index out of range and a missing list box all answer the empty symbol.
    qzListBox* list = ListBoxArgument(env, "clipsListBoxGetClientData", EXACTLY, 2, "list-box-get-client-data");
    int index = list ? (int)EnvRtnLong(env, 2) : -1;
    return TextAnswer(env, index >= 0 && index < list->Number() ? list->GetClientData(index) : nullptr);
}

long clipsListBoxSetFirstItem(void* env)
{
    return OnScriptItem<qzListBox>(env, "clipsListBoxSetFirstItem", 2, "list-box-set-first-item", "list box",
                                   [env](qzListBox* list) { list->SetFirstItem((int)EnvRtnLong(env, 2)); });
}

void RegisterListItemScriptFunctions()
{
    // Enters only the functions in the table; the three just above are compiled but not in it, so
    // scripts cannot call them.
    DefineScriptFunctions(listItemFunctions);
}

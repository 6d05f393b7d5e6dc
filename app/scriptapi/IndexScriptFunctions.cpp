/*
 * Gives scripts control of the application as a whole: its index file, name, title and help
 * settings, menu commands, help viewer, frame ids, event handlers and DDE advises. The work is
 * split in two layers: the Morva functions take plain C++ values and act on shared globals such as
 * Preferences, MainFrame and HelpClient, while the clips wrappers read the arguments from the
 * script environment and pass them on. Bad input generally comes back as 0 or an empty text. The
 * tables near the end tie script names to wrappers, and RegisterIndexScriptFunctions hands those
 * tables over, so scripts can call these functions only after it has run.
 */
#include "app/scriptapi/IndexScriptFunctions.h"

#include "app/cards/Card.h"
#include "app/cards/EventHandlers.h"
#include "app/cards/IndexFile.h"
#include "app/cards/IndexObjects.h"
#include "app/cards/MainFrame.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/Preferences.h"
#include "app/cards/TypeRegistry.h"
#include "app/scriptapi/ScriptEvalConnection.h"
#include "app/scriptapi/ScriptFunctionSupport.h"
#include "foundation/qzHelp.h"
#include "foundation/qzString.h"
#include "scripthost/ScriptEngine.h"
#include "scripthost/ScriptErrorStream.h"
#include "scripthost/ScriptObjectTable.h"
#include "windows/qzMenu.h"
#include "scripthost/ClipsEngine.h"

#include <vector>

// ---- Implementations ----

long MorvaRegisterEventHandler(const char* eventName, const char* typeName, const char* functionName)
{
    // A null argument gives 0 without a line on the error stream; only an unknown type name is
    // reported there.
    if (!eventName || !typeName || !functionName)
        return 0;
    // Handlers are kept per card type, so the type has to be resolved first; the event name is
    // left for that type's table to judge, and its answer becomes the result.
    vkEventHandlerTable* table = FindEventHandlerTable(typeName);
    if (!table) {
        scriptErrorStream << "Error in MorvaRegisterEventHandler: could not find type " << typeName << "\n";
        return 0;
    }
    return table->RegisterHandler(eventName, functionName);
}

long MorvaQuit(long saveMode)
{
    return QuitApplication((int)saveMode);
}

long MorvaSendCommand(long commandId)
{
    return SendMainFrameCommand((int)commandId);
}

namespace {

// Does nothing for a null frame or one without a menu bar, so the name can be set before the
// windows exist.
void RelabelAbout(qzFrame* frame, const char* label)
{
    qzMenuBar* bar = frame ? frame->GetMenuBar() : nullptr;
    if (bar)
        bar->SetLabel(vkCMD_ABOUT, label);
}

}  // namespace

long MorvaSetName(const char* name)
{
    if (!name)
        return 0;
    Preferences.SetApplicationName(name);
    // Built from the stored name, so the preference has to be set first. With the name "Atlas" the
    // label becomes "&About Atlas", where the ampersand marks the menu's access key.
    qzString label("&About %s", Preferences.GetApplicationName());
    RelabelAbout(MainFrame, label);
    // The browser frame is touched only in MDI mode; otherwise the main frame stands in for it, as
    // in MorvaGetBrowserFrame, and has been relabelled already.
    if (MdiMode)
        RelabelAbout(BrowserFrame, label);
    return 1;
}

long MorvaSetTitle(const char* title)
{
    if (!title)
        return 0;
    // The title is stored even when there is no main frame yet; an existing frame is updated at
    // once from the stored value.
    Preferences.SetMainFrameTitle(title);
    if (MainFrame)
        MainFrame->SetTitle(Preferences.GetMainFrameTitle());
    return 1;
}

long MorvaSetAuthor(const char* text)
{
    if (!text)
        return 0;
    Preferences.SetAuthorText(text);
    return 1;
}

long MorvaSetHelpFile(const char* file)
{
    if (!file)
        return 0;
    Preferences.SetHelpFile(file);
    return 1;
}

long MorvaSetCustomHelpFile(const char* file)
{
    if (!file)
        return 0;
    Preferences.SetCustomHelpFile(file);
    return 1;
}

long MorvaSetAboutString(const char* text)
{
    if (!text)
        return 0;
    Preferences.SetAboutText(text);
    return 1;
}

long MorvaObjectIsValid(int32_t cardId, int32_t objectId)
{
    // Any kind of object counts, so the result says only whether the card and object ids together
    // find something, not what it is.
    return MorvaFindObject(cardId, objectId, vkKIND_ANY) ? 1 : 0;
}

long MorvaLoadIndex(const char* fileName)
{
    // Never the file selector: a script names its file.
    return fileName ? LoadIndex(fileName, 0) : 0;
}

long MorvaSaveIndex(const char* fileName)
{
    return fileName ? SaveIndex(fileName, 0) : 0;
}

long MorvaClearIndex()
{
    return ClearIndex();
}

namespace {

// The frame's script id; entered as a frame the first time, so later calls give the same id
// without the table's clash warning.
long FrameScriptId(qzFrame* frame)
{
    if (!frame)
        return 0;
    // An id of 0 means the frame has not been entered in the script table yet, which is why 0 also
    // serves as the answer for a null frame.
    long id = ScriptObjectId(frame);
    return id ? id : AddScriptObject(frame, QZ_CLASSINFO(qzFrame));
}

}  // namespace

long MorvaGetTopLevelFrame()
{
    return FrameScriptId(MainFrame);
}

long MorvaGetBrowserFrame()
{
    // Without MDI mode both frame functions return the same id, since the main frame is then the
    // browser frame too.
    return MdiMode ? FrameScriptId(BrowserFrame) : FrameScriptId(MainFrame);
}

long MorvaHelpLoadFile(const char* file)
{
    // The help functions all give 0 while there is no help client, so a script can call them
    // without testing for one.
    return HelpClient && file ? HelpClient->LoadFile(file) : 0;
}

long MorvaHelpDisplayContents()
{
    return HelpClient ? HelpClient->DisplayContents() : 0;
}

long MorvaHelpDisplaySection(int section)
{
    return HelpClient ? HelpClient->DisplaySection(section) : 0;
}

long MorvaHelpDisplayBlock(long block)
{
    return HelpClient ? HelpClient->DisplayBlock(block) : 0;
}

long MorvaHelpKeywordSearch(const char* keyword)
{
    return HelpClient && keyword ? HelpClient->KeywordSearch(keyword) : 0;
}

long MorvaCommandStringToInt(const char* name)
{
    return CommandNameToId(name);
}

const char* MorvaCommandIntToString(long id)
{
    // The range is tested before the cast to int. Where long has 64 bits, 4294967297 would
    // otherwise be cut down to 1 and give the name of an unrelated command.
    const char* name = id >= INT32_MIN && id <= INT32_MAX ? CommandIdToName((int)id) : nullptr;
    // An unknown id gives an empty text, never null, because the wrapper passes the result
    // straight on to TextResult.
    return name ? name : "";
}

const char* MorvaPathSearch(const char* fileName)
{
    const char* found = fileName ? SearchPath.FindValidPath(fileName) : nullptr;
    return found ? found : "";
}

double MorvaGetVersion()
{
    // Held as a float and widened on return, so the caller gets about 1.8700000048, which is not
    // equal to the double 1.87. A script should compare with a tolerance.
    const float version = 1.87f;
    return version;
}

long MorvaDdeAdviseGlobal(const char* item, const char* data)
{
    if (!item || !data)
        return 0;
    // An advise may run a nested transaction in which a peer disconnects, and the connection's
    // end frees its node: the walk keeps the connections, not the nodes, and advises each one
    // only while it is still listed.
    std::vector<qzObject*> connections;
    for (qzNode* node = ScriptEvalConnections.First(); node; node = node->Next())
        connections.push_back(node->Data());
    // Membership is tested again just before each call, because an earlier Advise in this same
    // loop may have removed a later connection. The cast relies on the list holding nothing but
    // vkDdeConnection objects.
    for (qzObject* connection : connections)
        if (ScriptEvalConnections.Member(connection))
            ((vkDdeConnection*)connection)->Advise(item, data, -1, qzIPC_TEXT);
    // The result says that the arguments were usable, not that anyone was reached: it is 1 with no
    // connections too, and what Advise returns is not looked at.
    return 1;
}

// ---- Wrappers ----

namespace {

long clipsRegisterEventHandler(void* env)
{
    // The count is checked before any argument is read, so the reads below ask only for arguments
    // that are there. Arguments are numbered from 1.
    if (!ArgumentsExactly(env, "clipsRegisterEventHandler", 3))
        return 0;
    const char* eventName = EnvRtnLexeme(env, 1);
    const char* typeName = EnvRtnLexeme(env, 2);
    const char* functionName = EnvRtnLexeme(env, 3);
    return MorvaRegisterEventHandler(eventName, typeName, functionName);
}

long clipsQuit(void* env)
{
    // There is no count check here, as the save mode may be left out; it is then 0.
    long mode = OptionalInteger(env, 1, 0);
    return MorvaQuit(mode);
}

// A command id, or the name of a main command ("MorvaExit").
long clipsMorvaSendCommand(void* env)
{
    if (!ArgumentsExactly(env, "clipsMorvaSendCommand", 1))
        return 0;
    // Fetched without a fixed type, since both a number and a name are accepted; the type found
    // decides how it is read.
    DATA_OBJECT argument;
    EnvRtnUnknown(env, 1, &argument);
    // Stays 0 for an argument of any other type, such as the float 3.5, and that 0 is still sent
    // on as the command id.
    long id = 0;
    if (GetType(argument) == INTEGER)
        id = (long)DOToLong(argument);
    else if (GetType(argument) == SYMBOL || GetType(argument) == STRING)
        id = CommandNameToId(DOToString(argument));
    return MorvaSendCommand(id);
}

// The "morva-set-..." functions: one text each.
template <long (*Implementation)(const char*)>
long SetText(void* env, const char* actualName)
{
    if (!ArgumentsExactly(env, actualName, 1))
        return 0;
    return Implementation(EnvRtnLexeme(env, 1));
}

// These thin functions are needed because a table row holds a plain function taking only the
// environment, which leaves no room for SetText's second parameter.
long clipsMorvaSetName(void* env) { return SetText<MorvaSetName>(env, "clipsMorvaSetName"); }
long clipsMorvaSetTitle(void* env) { return SetText<MorvaSetTitle>(env, "clipsMorvaSetTitle"); }
long clipsMorvaSetAuthor(void* env) { return SetText<MorvaSetAuthor>(env, "clipsMorvaSetAuthor"); }
long clipsMorvaSetHelpFile(void* env) { return SetText<MorvaSetHelpFile>(env, "clipsMorvaSetHelpFile"); }
long clipsMorvaSetCustomHelpFile(void* env)
{
    return SetText<MorvaSetCustomHelpFile>(env, "clipsMorvaSetCustomHelpFile");
}
long clipsMorvaSetAboutString(void* env) { return SetText<MorvaSetAboutString>(env, "clipsMorvaSetAboutString"); }

long clipsObjectIsValid(void* env)
{
    if (!ArgumentsExactly(env, "clipsObjectIsValid", 2))
        return 0;
    return MorvaObjectIsValid(IndexIdArgument(env, 1), IndexIdArgument(env, 2));
}

long clipsLoadIndex(void* env)
{
    return ArgumentsExactly(env, "clipsLoadIndex", 1) ? MorvaLoadIndex(EnvRtnLexeme(env, 1)) : 0;
}

long clipsSaveIndex(void* env)
{
    return ArgumentsExactly(env, "clipsSaveIndex", 1) ? MorvaSaveIndex(EnvRtnLexeme(env, 1)) : 0;
}

long clipsClearIndex(void* env)
{
    return ArgumentsExactly(env, "clipsClearIndex", 0) ? MorvaClearIndex() : 0;
}

long clipsGetTopLevelFrame(void* env)
{
    return ArgumentsExactly(env, "clipsGetTopLevelFrame", 0) ? MorvaGetTopLevelFrame() : 0;
}

long clipsGetBrowserFrame(void* env)
{
    return ArgumentsExactly(env, "clipsGetBrowserFrame", 0) ? MorvaGetBrowserFrame() : 0;
}

// Checked under the name the script host's own "help-load-file" uses.
long clipsMorvaHelpLoadFile(void* env)
{
    return ArgumentsExactly(env, "clipsHelpLoadFile", 1) ? MorvaHelpLoadFile(EnvRtnLexeme(env, 1)) : 0;
}

long clipsMorvaHelpDisplayContents(void* env)
{
    return ArgumentsExactly(env, "clipsMorvaHelpDisplayContents", 0) ? MorvaHelpDisplayContents() : 0;
}

long clipsMorvaHelpDisplaySection(void* env)
{
    if (!ArgumentsExactly(env, "clipsMorvaHelpDisplaySection", 1))
        return 0;
    // Exactly one argument is known to be present here, so the default of 0 does not stand for a
    // missing one.
    return MorvaHelpDisplaySection((int)OptionalInteger(env, 1, 0));
}

long clipsMorvaHelpDisplayBlock(void* env)
{
    if (!ArgumentsExactly(env, "clipsMorvaHelpDisplayBlock", 1))
        return 0;
    return MorvaHelpDisplayBlock(OptionalInteger(env, 1, 0));
}

long clipsMorvaHelpKeywordSearch(void* env)
{
    if (!ArgumentsExactly(env, "clipsMorvaHelpKeywordSearch", 1))
        return 0;
    return MorvaHelpKeywordSearch(EnvRtnLexeme(env, 1));
}

long clipsMorvaCommandStringToInt(void* env)
{
    if (!ArgumentsExactly(env, "clipsMorvaCommandStringToInt", 1))
        return 0;
    return MorvaCommandStringToInt(EnvRtnLexeme(env, 1));
}

void* clipsMorvaCommandIntToString(void* env)
{
    // A function that returns text must hand back a text value on failure as well, so the empty
    // string goes through TextResult instead of a null pointer being returned.
    if (!ArgumentsExactly(env, "clipsMorvaCommandIntToString", 1))
        return TextResult(env, "");
    return TextResult(env, MorvaCommandIntToString((long)EnvRtnLong(env, 1)));
}

void* clipsMorvaPathSearch(void* env)
{
    if (!ArgumentsExactly(env, "clipsMorvaPathSearch", 1))
        return TextResult(env, "");
    return TextResult(env, MorvaPathSearch(EnvRtnLexeme(env, 1)));
}

// Any arguments are ignored.
double clipsMorvaGetVersion(void*)
{
    return MorvaGetVersion();
}

long clipsDdeAdviseGlobal(void* env)
{
    if (!ArgumentsExactly(env, "clipsDdeAdviseGlobal", 2))
        return 0;
    const char* item = EnvRtnLexeme(env, 1);
    const char* data = EnvRtnLexeme(env, 2);
    return MorvaDdeAdviseGlobal(item, data);
}

// The letter tells the script engine the wrapper's return type: 'l' for long, 'd' for double, 's'
// for a string value returned as void*. It must match the wrapper, because the function pointer is
// cast and the compiler cannot check it. The help-load-file row is written out so that its last
// field equals the name its wrapper passes to ArgumentsExactly, which is not the wrapper's own
// name.
const ScriptFunctionEntry applicationFunctions[] = {
    SCRIPT_FUNCTION("morva-load-index", 'l', clipsLoadIndex),
    SCRIPT_FUNCTION("morva-save-index", 'l', clipsSaveIndex),
    SCRIPT_FUNCTION("morva-clear-index", 'l', clipsClearIndex),
    SCRIPT_FUNCTION("morva-get-top-level-frame", 'l', clipsGetTopLevelFrame),
    SCRIPT_FUNCTION("morva-get-browser-frame", 'l', clipsGetBrowserFrame),
    {"morva-help-load-file", 'l', (int (*)(void*))(void (*)())clipsMorvaHelpLoadFile, "clipsHelpLoadFile"},
    SCRIPT_FUNCTION("morva-help-display-contents", 'l', clipsMorvaHelpDisplayContents),
    SCRIPT_FUNCTION("morva-help-display-section", 'l', clipsMorvaHelpDisplaySection),
    SCRIPT_FUNCTION("morva-help-display-block", 'l', clipsMorvaHelpDisplayBlock),
    SCRIPT_FUNCTION("morva-help-keyword-search", 'l', clipsMorvaHelpKeywordSearch),
    SCRIPT_FUNCTION("morva-set-name", 'l', clipsMorvaSetName),
    SCRIPT_FUNCTION("morva-set-title", 'l', clipsMorvaSetTitle),
    SCRIPT_FUNCTION("morva-set-help-file", 'l', clipsMorvaSetHelpFile),
    SCRIPT_FUNCTION("morva-set-custom-help-file", 'l', clipsMorvaSetCustomHelpFile),
    SCRIPT_FUNCTION("morva-set-author", 'l', clipsMorvaSetAuthor),
    SCRIPT_FUNCTION("morva-set-about-string", 'l', clipsMorvaSetAboutString),
    SCRIPT_FUNCTION("register-event-handler", 'l', clipsRegisterEventHandler),
    SCRIPT_FUNCTION("quit", 'l', clipsQuit),
    SCRIPT_FUNCTION("morva-send-command", 'l', clipsMorvaSendCommand),
    SCRIPT_FUNCTION("morva-command-string-to-int", 'l', clipsMorvaCommandStringToInt),
    SCRIPT_FUNCTION("morva-command-int-to-string", 's', clipsMorvaCommandIntToString),
    SCRIPT_FUNCTION("object-is-valid", 'l', clipsObjectIsValid),
    SCRIPT_FUNCTION("morva-path-search", 's', clipsMorvaPathSearch),
    SCRIPT_FUNCTION("morva-get-version", 'd', clipsMorvaGetVersion),
    SCRIPT_FUNCTION("dde-advise-global", 'l', clipsDdeAdviseGlobal),
};

// Second names for wrappers already in the table above, so "is-object" behaves exactly like
// "object-is-valid".
const ScriptFunctionEntry olderApplicationNames[] = {
    SCRIPT_FUNCTION("load-index", 'l', clipsLoadIndex),
    SCRIPT_FUNCTION("save-index", 'l', clipsSaveIndex),
    SCRIPT_FUNCTION("is-object", 'l', clipsObjectIsValid),
};

}  // namespace

// The flag goes along with the older names only to DefineFamily, which acts on it. A new script
// function needs a wrapper and a row in one of the two tables to be reachable from here.
void RegisterIndexScriptFunctions(Bool legacy)
{
    DefineFamily(applicationFunctions, olderApplicationNames, legacy);
}

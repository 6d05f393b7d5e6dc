#include "app/scriptapi/IndexScriptFunctions.h"

#include "app/cards/Card.h"
#include "app/cards/EventHandlers.h"
#include "app/cards/IndexObjects.h"
#include "app/cards/MainFrame.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/Preferences.h"
#include "app/cards/TypeRegistry.h"
#include "app/scriptapi/ScriptFunctionSupport.h"
#include "foundation/qzString.h"
#include "scripthost/ScriptEngine.h"
#include "scripthost/ScriptErrorStream.h"
#include "windows/qzMenu.h"
#include "scripthost/ClipsEngine.h"

// ---- Implementations ----

long MorvaRegisterEventHandler(const char* eventName, const char* typeName, const char* functionName)
{
    if (!eventName || !typeName || !functionName)
        return 0;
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
    qzString label("&About %s", Preferences.GetApplicationName());
    RelabelAbout(MainFrame, label);
    if (MdiMode)
        RelabelAbout(BrowserFrame, label);
    return 1;
}

long MorvaSetTitle(const char* title)
{
    if (!title)
        return 0;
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
    return MorvaFindObject(cardId, objectId, vkKIND_ANY) ? 1 : 0;
}

// ---- Wrappers ----

namespace {

long clipsRegisterEventHandler(void* env)
{
    if (!ArgumentsExactly(env, "clipsRegisterEventHandler", 3))
        return 0;
    const char* eventName = EnvRtnLexeme(env, 1);
    const char* typeName = EnvRtnLexeme(env, 2);
    const char* functionName = EnvRtnLexeme(env, 3);
    return MorvaRegisterEventHandler(eventName, typeName, functionName);
}

long clipsQuit(void* env)
{
    long mode = EnvRtnArgCount(env) >= 1 ? (long)EnvRtnLong(env, 1) : 0;
    return MorvaQuit(mode);
}

// A command id, or the name of a main command ("MorvaExit").
long clipsMorvaSendCommand(void* env)
{
    if (!ArgumentsExactly(env, "clipsMorvaSendCommand", 1))
        return 0;
    DATA_OBJECT argument;
    EnvRtnUnknown(env, 1, &argument);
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

const ScriptFunctionEntry applicationFunctions[] = {
    SCRIPT_FUNCTION("morva-set-name", 'l', clipsMorvaSetName),
    SCRIPT_FUNCTION("morva-set-title", 'l', clipsMorvaSetTitle),
    SCRIPT_FUNCTION("morva-set-help-file", 'l', clipsMorvaSetHelpFile),
    SCRIPT_FUNCTION("morva-set-custom-help-file", 'l', clipsMorvaSetCustomHelpFile),
    SCRIPT_FUNCTION("morva-set-author", 'l', clipsMorvaSetAuthor),
    SCRIPT_FUNCTION("morva-set-about-string", 'l', clipsMorvaSetAboutString),
    SCRIPT_FUNCTION("register-event-handler", 'l', clipsRegisterEventHandler),
    SCRIPT_FUNCTION("quit", 'l', clipsQuit),
    SCRIPT_FUNCTION("morva-send-command", 'l', clipsMorvaSendCommand),
    SCRIPT_FUNCTION("object-is-valid", 'l', clipsObjectIsValid),
};

const ScriptFunctionEntry olderApplicationNames[] = {
    SCRIPT_FUNCTION("is-object", 'l', clipsObjectIsValid),
};

}  // namespace

void RegisterIndexScriptFunctions(Bool legacy)
{
    if (legacy)
        DefineScriptFunctions(olderApplicationNames);
    else
        DefineScriptFunctions(applicationFunctions);
}

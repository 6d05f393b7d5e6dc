#include "app/scriptapi/ApplicationScriptFunctions.h"

#include "app/cards/Card.h"
#include "app/cards/EventHandlers.h"
#include "app/cards/IndexObjects.h"
#include "app/cards/MainFrame.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/Preferences.h"
#include "app/cards/ScriptServer.h"
#include "app/cards/TypeRegistry.h"
#include "app/scriptapi/ScriptEvalConnection.h"
#include "foundation/qzString.h"
#include "scripthost/ClipsEngine.h"
#include "scripthost/GuiScriptFunctions.h"
#include "scripthost/ScriptEngine.h"
#include "scripthost/ScriptErrorStream.h"
#include "windows/qzMenu.h"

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

long MorvaCardQuit(long cardId, long saveMode)
{
    // A card that is missing or not open answers 0 without a line of its own.
    vkCard* card = (vkCard*)MorvaFindObject((int32_t)cardId, -1, vkKIND_CARD);
    return card ? card->Quit((int)saveMode) : 0;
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

// ---- Wrappers ----

namespace {

// The engine's own message names the function by its actual name when the count is wrong.
Bool CountIs(void* env, const char* actualName, int count)
{
    return EnvArgCountCheck(env, actualName, EXACTLY, count) != -1;
}

long clipsRegisterEventHandler(void* env)
{
    if (!CountIs(env, "clipsRegisterEventHandler", 3))
        return 0;
    const char* eventName = EnvRtnLexeme(env, 1);
    const char* typeName = EnvRtnLexeme(env, 2);
    const char* functionName = EnvRtnLexeme(env, 3);
    return MorvaRegisterEventHandler(eventName, typeName, functionName);
}

long clipsCardQuit(void* env)
{
    if (EnvArgCountCheck(env, "clipsCardQuit", AT_LEAST, 1) == -1)
        return 0;
    long mode = EnvRtnArgCount(env) >= 2 ? (long)EnvRtnLong(env, 2) : 0;
    return MorvaCardQuit((long)EnvRtnLong(env, 1), mode);
}

long clipsQuit(void* env)
{
    long mode = EnvRtnArgCount(env) >= 1 ? (long)EnvRtnLong(env, 1) : 0;
    return MorvaQuit(mode);
}

// A command id, or the name of a main command ("MorvaExit").
long clipsMorvaSendCommand(void* env)
{
    if (!CountIs(env, "clipsMorvaSendCommand", 1))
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
    if (!CountIs(env, actualName, 1))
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

struct Entry {
    const char* name;
    long (*function)(void*);
    const char* actualName;
};

const Entry applicationFunctions[] = {
    {"morva-set-name", clipsMorvaSetName, "clipsMorvaSetName"},
    {"morva-set-title", clipsMorvaSetTitle, "clipsMorvaSetTitle"},
    {"morva-set-help-file", clipsMorvaSetHelpFile, "clipsMorvaSetHelpFile"},
    {"morva-set-custom-help-file", clipsMorvaSetCustomHelpFile, "clipsMorvaSetCustomHelpFile"},
    {"morva-set-author", clipsMorvaSetAuthor, "clipsMorvaSetAuthor"},
    {"morva-set-about-string", clipsMorvaSetAboutString, "clipsMorvaSetAboutString"},
    {"register-event-handler", clipsRegisterEventHandler, "clipsRegisterEventHandler"},
    {"quit", clipsQuit, "clipsQuit"},
    {"morva-send-command", clipsMorvaSendCommand, "clipsMorvaSendCommand"},
    {"card-quit", clipsCardQuit, "clipsCardQuit"},
};

// The older names, registered too while the compatibility names are on.
const Entry olderNames[] = {
    {"quit-card", clipsCardQuit, "clipsCardQuit"},
};

}  // namespace

void RegisterMorvaScriptFunctions()
{
    // Every family of the script host and the class-library bindings first.
    RegisterGuiScriptFunctions();
    void* env = ScriptEnvironment();
    for (const Entry& entry : applicationFunctions)
        EnvDefineFunction2(env, entry.name, 'l', PTIEF entry.function, entry.actualName, nullptr);
    if (CompatibilityNames)
        for (const Entry& entry : olderNames)
            EnvDefineFunction2(env, entry.name, 'l', PTIEF entry.function, entry.actualName, nullptr);
}

void InstallApplicationScripting()
{
    ScriptFunctionRegistrar = RegisterMorvaScriptFunctions;
    ScriptConnectionMaker = MakeScriptEvalConnection;
}

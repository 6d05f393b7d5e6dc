// Panel items made for scripts, and the script functions every item shares.
//
// Each routing item is its library class entered in the script object table under that class's
// record, so scripts see a qzButton, a qzText and so on. The items that report commands are made
// with their kind's command callback (ButtonCommandCallback, ...), which hands the command to the
// item's "OnCommand" script callback with the command event known for the call:
//
//     new ScriptButton(panel, ButtonCommandCallback, "OK");
//
// Because the item has a callback function of its own, the library never passes its commands on
// to the panel, whether or not a script attached "OnCommand".
#ifndef MORVA_BINDINGS_ITEMSCRIPTFUNCTIONS_H
#define MORVA_BINDINGS_ITEMSCRIPTFUNCTIONS_H

#include "controls/qzButton.h"
#include "controls/qzCheckBox.h"
#include "controls/qzChoice.h"
#include "controls/qzGauge.h"
#include "controls/qzListBox.h"
#include "controls/qzMessage.h"
#include "controls/qzMultiText.h"
#include "controls/qzRadioBox.h"
#include "controls/qzScrollBar.h"
#include "controls/qzText.h"
#include "scripthost/ScriptObjectTable.h"
#include "scripthost/ScriptStyleNames.h"

// The command callbacks, one per item kind that reports commands: each asks for the "OnCommand"
// invoker of its own class.
void ButtonCommandCallback(qzWindow& item, qzCommandEvent& event);
void TextCommandCallback(qzWindow& item, qzCommandEvent& event);
void MultiTextCommandCallback(qzWindow& item, qzCommandEvent& event);
void CheckBoxCommandCallback(qzWindow& item, qzCommandEvent& event);
void SliderCommandCallback(qzWindow& item, qzCommandEvent& event);
void ListBoxCommandCallback(qzWindow& item, qzCommandEvent& event);
void ChoiceCommandCallback(qzWindow& item, qzCommandEvent& event);
void RadioBoxCommandCallback(qzWindow& item, qzCommandEvent& event);

class ScriptButton : public qzButton
{
public:
    ScriptButton(qzPanel* panel, qzFunction callback, const char* label, int x = -1, int y = -1, int width = -1,
                 int height = -1, long style = 0, const char* name = "button");
    ScriptButton(qzPanel* panel, qzFunction callback, qzBitmap* bitmap, int x = -1, int y = -1, int width = -1,
                 int height = -1, long style = 0, const char* name = "button");
    ~ScriptButton() override;
};

class ScriptGroupBox : public qzGroupBox
{
public:
    ScriptGroupBox(qzPanel* panel, const char* label, int x = -1, int y = -1, int width = -1, int height = -1,
                   long style = 0, const char* name = "groupBox");
    ~ScriptGroupBox() override;
};

class ScriptMessage : public qzMessage
{
public:
    ScriptMessage(qzPanel* panel, const char* label, int x = -1, int y = -1, long style = 0,
                  const char* name = "message");
    ScriptMessage(qzPanel* panel, qzBitmap* bitmap, int x = -1, int y = -1, long style = 0,
                  const char* name = "message");
    ~ScriptMessage() override;
};

class ScriptText : public qzText
{
public:
    ScriptText(qzPanel* panel, qzFunction callback, const char* label, const char* value = "", int x = -1,
               int y = -1, int width = -1, int height = -1, long style = 0, const char* name = "text");
    ~ScriptText() override;
};

class ScriptMultiText : public qzMultiText
{
public:
    ScriptMultiText(qzPanel* panel, qzFunction callback, const char* label, const char* value = "", int x = -1,
                    int y = -1, int width = -1, int height = -1, long style = 0, const char* name = "text");
    ~ScriptMultiText() override;
};

class ScriptCheckBox : public qzCheckBox
{
public:
    ScriptCheckBox(qzPanel* panel, qzFunction callback, const char* label, int x = -1, int y = -1, int width = -1,
                   int height = -1, long style = 0, const char* name = "checkBox");
    ~ScriptCheckBox() override;
};

class ScriptSlider : public qzSlider
{
public:
    ScriptSlider(qzPanel* panel, qzFunction callback, const char* label, int value, int minimum, int maximum,
                 int width, int x = -1, int y = -1, long style = 0, const char* name = "slider");
    ~ScriptSlider() override;
};

class ScriptListBox : public qzListBox
{
public:
    ScriptListBox(qzPanel* panel, qzFunction callback, const char* label, int mode = qzSINGLE, int x = -1,
                  int y = -1, int width = -1, int height = -1, int n = 0, char** choices = nullptr, long style = 0,
                  const char* name = "listBox");
    ~ScriptListBox() override;
};

class ScriptChoice : public qzChoice
{
public:
    ScriptChoice(qzPanel* panel, qzFunction callback, const char* label, int x = -1, int y = -1, int width = -1,
                 int height = -1, int n = 0, char* choices[] = nullptr, long style = 0, const char* name = "choice");
    ~ScriptChoice() override;
};

class ScriptRadioBox : public qzRadioBox
{
public:
    ScriptRadioBox(qzPanel* panel, qzFunction callback, const char* label, int x = -1, int y = -1, int width = -1,
                   int height = -1, int n = 0, char* choices[] = nullptr, int majorDimension = 0, long style = 0,
                   const char* name = "radioBox");
    ~ScriptRadioBox() override;
};

class ScriptGauge : public qzGauge
{
public:
    ScriptGauge(qzPanel* panel, const char* label, int range, int x = -1, int y = -1, int width = -1,
                int height = -1, long style = 0, const char* name = "gauge");
    ~ScriptGauge() override;
};

// ---- What the item creators and functions share ----

// The callback name a creator was given: null for the empty string (no callback).
const char* CallbackNameArgument(void* environment, int position);

// The panel or dialog box an item is made on, or null after "Error in <function>: could not find
// parent panel <id>.\n".
qzPanel* FindParentPanel(long id, const char* function);

// The creator steps after the wrapper read its arguments: the parent panel (its failure value
// when missing), the style flags, then the item made on the panel; answers the item's id.
template <class Make>
long CreateScriptItem(long parentId, const char* function, long parentFailure, const char* styleText, Make make)
{
    qzPanel* panel = FindParentPanel(parentId, function);
    if (!panel)
        return parentFailure;
    long style = ParseStyleFlags(styleText);
    return ScriptObjectId(make(panel, style));
}

// The last creator step: a callback name given is attached as the "OnCommand" callback of what
// the creator made (its failure value too, which gets "object-add-callback"'s line). Answers id.
long AttachItemCallback(long id, const char* callbackName);

// The optional position, size, style and name of a creator, read from the position on: as many
// of x, y, width and height as the kind takes, then the style (at stylePosition when other
// arguments come between) and the window name. A style or name given but not text is null.
struct ItemPlacement {
    int x, y, width, height;
    const char* style;
    const char* name;
};
ItemPlacement ReadItemPlacement(void* environment, int position, int sizes, const char* name, int stylePosition = 0);

// The argument check (exactly count arguments, or at least count), then the item of the first
// argument looked up as the class; null after "Error in <function>: could not find <kind> <id>.\n".
qzObject* ItemArgumentObject(void* environment, const char* check, Bool atLeast, int count,
                             const qzClassRecord* classRecord, const char* function, const char* kind);
// The two shapes of most item functions: one that acts on an item (1, or 0 when it is missing)
// and one that asks it (its answer, or the failure value). Exactly count arguments.
template <class Item, class Work>
long OnScriptItem(void* environment, const char* check, int count, const char* function, const char* kind, Work work)
{
    Item* item = (Item*)ItemArgumentObject(environment, check, FALSE, count, QZ_CLASSINFO(Item), function, kind);
    if (!item)
        return 0;
    work(item);
    return 1;
}
template <class Item, class Query>
long AskScriptItem(void* environment, const char* check, int count, const char* function, const char* kind,
                   long failure, Query query)
{
    Item* item = (Item*)ItemArgumentObject(environment, check, FALSE, count, QZ_CLASSINFO(Item), function, kind);
    return item ? query(item) : failure;
}

// Registers the panel item and menu families, after the device contexts and before the windows.
void RegisterItemScriptFunctions();

#endif

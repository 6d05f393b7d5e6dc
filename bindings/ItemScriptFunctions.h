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

// Registers the panel item and menu families, after the device contexts and before the windows.
void RegisterItemScriptFunctions();

#endif

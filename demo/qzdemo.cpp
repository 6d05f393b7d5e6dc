// The class library's demo: a frame with a menu bar, a toolbar, a panel of items and a status
// line, and menu commands that open the standard dialogs, the print preview and the printer.
#include "controls/qzButton.h"
#include "controls/qzCheckBox.h"
#include "controls/qzChoice.h"
#include "controls/qzColourFontDialogs.h"
#include "controls/qzGauge.h"
#include "controls/qzListBox.h"
#include "controls/qzMessage.h"
#include "controls/qzPrintPreview.h"
#include "controls/qzPrinting.h"
#include "controls/qzScrollBar.h"
#include "controls/qzText.h"
#include "controls/qzTextDialogs.h"
#include "controls/qzToolBar.h"
#include "demo/DemoPrintout.h"
#include "foundation/qzEvent.h"
#include "graphics/qzBitmap.h"
#include "graphics/qzColour.h"
#include "graphics/qzDC.h"
#include "graphics/qzFont.h"
#include "windows/qzApp.h"
#include "windows/qzCommonDialogs.h"
#include "windows/qzDialogData.h"
#include "windows/qzFrame.h"
#include "windows/qzMenu.h"
#include "windows/qzPanel.h"

#include <cstdarg>
#include <cstdio>

namespace {

// Menu commands. The toolbar uses the same numbers as tool indices, so a click can be passed to
// OnMenuCommand unchanged.
enum {
    ID_PREVIEW = 101,
    ID_PRINT,
    ID_EXIT,
    ID_TEXT_ENTRY = 201,
    ID_CHOICE,
    ID_COLOUR,
    ID_FONT,
    ID_MESSAGE,
    ID_ABOUT = 301,
};

// Shared by the panel's list box and choice and by the choice dialog. shapeCount must match the
// number of names, as loops and controls rely on it.
const char* const shapeNames[] = {"Card", "Diagram", "Node", "Arc", "Text"};
const int shapeCount = 5;

// Every command reports on the frame's status line.
void Say(const char* format, ...);

// A toolbar picture drawn with plain GDI calls; the toolbar does not own it.
qzBitmap* ToolPicture(int kind)
{
    const int size = 20;
    qzBitmap* bitmap = new qzBitmap(size, size, -1);
    // The screen context serves only to make a compatible memory context, in which the bitmap is
    // then drawn.
    HDC screen = ::GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(memory, bitmap->GetHBITMAP());
    RECT all = {0, 0, size, size};
    FillRect(memory, &all, (HBRUSH)GetStockObject(LTGRAY_BRUSH));
    SetBkMode(memory, TRANSPARENT);
    switch (kind) {
    case 0: {  // a page
        Rectangle(memory, 4, 2, 16, 18);
        // Three text lines, at y = 6, 9 and 12.
        for (int y = 6; y < 15; y += 3) {
            MoveToEx(memory, 6, y, nullptr);
            LineTo(memory, 14, y);
        }
        break;
    }
    case 1: {  // colours
        const COLORREF colours[] = {RGB(220, 0, 0), RGB(0, 160, 0), RGB(0, 0, 220), RGB(230, 200, 0)};
        for (int i = 0; i < 4; i++) {
            // Four 7-pixel squares in two rows of two: i % 2 picks the column and i / 2 the row.
            // For i = 3 the square runs from (10, 10) to (17, 17).
            RECT r = {3 + (i % 2) * 7, 3 + (i / 2) * 7, 10 + (i % 2) * 7, 10 + (i / 2) * 7};
            HBRUSH b = CreateSolidBrush(colours[i]);
            FillRect(memory, &r, b);
            DeleteObject(b);
        }
        break;
    }
    default: {  // a letter
        // Kind 2, the font tool, gets an A; other kinds, here the About tool, get a question mark.
        const char* letter = kind == 2 ? "A" : "?";
        RECT r = all;
        DrawTextA(memory, letter, 1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        break;
    }
    }
    // The bitmap is taken out of the memory context before that is deleted, because a bitmap can
    // be selected into only one context at a time and the toolbar needs it later.
    SelectObject(memory, old);
    DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
    return bitmap;
}

class DemoFrame;
// The one frame, set first thing in its constructor and cleared in its destructor. Say and the
// toolbar reach the frame through it and do nothing while it is null.
DemoFrame* theFrame = nullptr;

// Toolbar clicks are the menu's commands.
class DemoToolBar : public qzToolBar
{
public:
    DemoToolBar(qzWindow* parentWindow) : qzToolBar(parentWindow, 0, 0, 400, 30, 0, qzHORIZONTAL, 10)
    {
        // The three sequences run in parallel: entry i of commands, entry i of helps and picture
        // kind i belong to the same tool. A new tool needs an entry in each, a larger pictures
        // array and a higher loop limit.
        const int commands[] = {ID_PREVIEW, ID_COLOUR, ID_FONT, ID_ABOUT};
        const char* helps[] = {"Print preview", "Colour", "Font", "About"};
        for (int i = 0; i < 4; i++) {
            pictures[i] = ToolPicture(i);
            AddTool(commands[i], pictures[i], nullptr, FALSE, -1, -1, nullptr, helps[i]);
            // The separator sets the preview tool apart from the three that follow.
            if (i == 0)
                AddSeparator();
        }
        // Runs once all tools are in the list, so that it can place them together.
        Layout();
    }
    ~DemoToolBar() override
    {
        // The tools do not own their bitmaps, so the toolbar that made the pictures frees them.
        for (qzBitmap* p : pictures)
            delete p;
    }
    // Defined further down, where DemoFrame is a complete type.
    Bool OnLeftClick(int index, Bool) override;
    void OnMouseEnter(int index) override
    {
        // An index of -1 means the pointer left the tools; the last help text then stays on the
        // status line.
        if (index >= 0)
            Say("%s", GetToolShortHelp(index));
    }

private:
    qzBitmap* pictures[4] = {};
};

class DemoPanel : public qzPanel
{
public:
    // Items are placed in the order they are made, and NewLine starts the next row, so moving a
    // statement moves its item. The list box and the choice share a row.
    DemoPanel(qzWindow* parentWindow) : qzPanel(parentWindow, 0, 30, 400, 300)
    {
        new qzMessage(this, "Items of the class library's panels:");
        NewLine();
        name = new qzText(this, nullptr, "Name:", "Morva", -1, -1, 200);
        NewLine();
        // The controls take an array of plain char pointers, so the constant names are passed
        // through a temporary array with the const cast away.
        char* shapes[shapeCount];
        for (int i = 0; i < shapeCount; i++)
            shapes[i] = (char*)shapeNames[i];
        list = new qzListBox(this, nullptr, "Shapes:", qzSINGLE, -1, -1, 150, 100, shapeCount, shapes);
        choice = new qzChoice(this, nullptr, "Kind:", -1, -1, 120, -1, shapeCount, shapes);
        choice->SetSelection(0);
        NewLine();
        grid = new qzCheckBox(this, nullptr, "Show the grid");
        NewLine();
        slider = new qzSlider(this, nullptr, "Zoom:", 40, 0, 100, 200);
        NewLine();
        gauge = new qzGauge(this, "Level:", 100, -1, -1, 200, 30, qzHORIZONTAL);
        // A narrow bevel leaves the bar most of the height.
        gauge->SetShadowWidth(1);
        gauge->SetBezelFace(1);
        gauge->SetButtonColour(qzColour(0, 0, 160));
        // The same starting value as the slider's, so the two agree before the slider is first
        // moved.
        gauge->SetValue(40);
        NewLine();
        apply = new qzButton(this, nullptr, "Apply");
    }

    // Reports on the status line which item was used, telling the items apart by comparing
    // pointers with the members set in the constructor.
    void OnCommand(qzWindow* item, qzCommandEvent* event) override
    {
        if (item == name) {
            int type = event->GetEventType();
            // Reports only changed text and the Enter key; other events of the text item are
            // passed over.
            if (type == qzEVENT_TYPE_TEXT_COMMAND || type == qzEVENT_TYPE_TEXT_ENTER_COMMAND)
                Say("Name: %s", name->GetValue());
        } else if (item == list) {
            int i = list->GetSelection();
            // A negative selection means that no shape is selected, and GetString must not be
            // asked for one.
            if (i >= 0)
                Say("Shape: %s", list->GetString(i));
        } else if (item == choice) {
            Say("Kind: %s", choice->GetString(choice->GetSelection()));
        } else if (item == grid) {
            Say("Grid %s", grid->GetValue() ? "shown" : "hidden");
        } else if (item == slider) {
            // The gauge mirrors the slider. Both run to 100, so the value needs no scaling and can
            // be shown as a percentage.
            gauge->SetValue(slider->GetValue());
            Say("Zoom %d%%", slider->GetValue());
        } else if (item == apply) {
            int i = list->GetSelection();
            // Collects the current state of the items directly from them; the panel keeps no copy
            // of its own.
            Say("Applied: %s, %s, grid %s, zoom %d%%", name->GetValue(), i >= 0 ? list->GetString(i) : "no shape",
                grid->GetValue() ? "on" : "off", slider->GetValue());
        }
    }

private:
    qzText* name;
    qzListBox* list;
    qzChoice* choice;
    qzCheckBox* grid;
    qzSlider* slider;
    qzGauge* gauge;
    qzButton* apply;
};

class DemoFrame : public qzFrame
{
public:
    DemoFrame() : qzFrame(nullptr, "Morva", -1, -1, 560, 480)
    {
        // Comes before the children are made, so that anything they report through Say can find
        // the frame.
        theFrame = this;
        qzMenu* file = new qzMenu;
        file->Append(ID_PREVIEW, "Print pre&view...", "Show the page as it will print");
        file->Append(ID_PRINT, "&Print...", "Print the page");
        file->AppendSeparator();
        file->Append(ID_EXIT, "E&xit", "End the program");
        qzMenu* dialogs = new qzMenu;
        dialogs->Append(ID_TEXT_ENTRY, "&Text entry...", "Ask for a line of text");
        dialogs->Append(ID_CHOICE, "&Choice...", "Choose one of a list");
        dialogs->Append(ID_COLOUR, "C&olour...", "Choose a colour");
        dialogs->Append(ID_FONT, "&Font...", "Choose a font");
        dialogs->Append(ID_MESSAGE, "&Message box...", "Ask a question");
        qzMenu* help = new qzMenu;
        help->Append(ID_ABOUT, "&About...", "About this program");
        qzMenuBar* bar = new qzMenuBar;
        bar->Append(file, "&File");
        bar->Append(dialogs, "&Dialogs");
        bar->Append(help, "&Help");
        SetMenuBar(bar);
        CreateStatusLine();
        tools = new DemoToolBar(this);
        SetToolBar(tools);
        panel = new DemoPanel(this);
        int w, h;
        GetClientSize(&w, &h);
        // Size events that arrive before both children exist are ignored by OnSize, so the first
        // layout is done explicitly here, once the toolbar and the panel have been made.
        OnSize(w, h);
        SetStatusText("Ready");
    }
    ~DemoFrame() override
    {
        theFrame = nullptr;
        // The frame owns the last font chosen; deleting null is harmless if none was.
        delete chosenFont;
    }

    // The close box, Alt+F4 and the system menu close the demo.
    Bool OnClose() override { return TRUE; }

    // The toolbar along the top, the panel under it.
    void OnSize(int, int) override
    {
        // Both pointers start as null, so a size event during construction ends here.
        if (!tools || !panel)
            return;
        int w, h;
        // The client size is read afresh and the parameters are ignored, so the constructor and
        // the window system get the same layout.
        GetClientSize(&w, &h);
        float tw = 0, th = 0;
        tools->GetToolsExtent(&tw, &th);
        // Four pixels more than the tools need. If they are 26 high, the bar takes 30 and the
        // panel gets the remaining h - 30 below it.
        int barHeight = (int)th + 4;
        tools->SetSize(0, 0, w, barHeight, 0);
        panel->SetSize(0, barHeight, w, h - barHeight, 0);
    }

    // Carries out the commands of both the menus and the toolbar. The dialog commands report their
    // outcome through Say, cancelling included.
    void OnMenuCommand(int id) override
    {
        switch (id) {
        case ID_PREVIEW: Preview(); break;
        case ID_PRINT: {
            qzPrinter printer;
            DemoPrintout printout;
            Say(printer.Print(this, &printout, TRUE) ? "Printed" : "Not printed");
            break;
        }
        case ID_EXIT: Close(TRUE); break;
        case ID_TEXT_ENTRY: {
            char* text = qzGetTextFromUser("Name of the new card:", "Text entry", "Untitled", this);
            // Null means the dialog was cancelled. The text is passed as an argument and not as
            // the format, so a percent sign typed by the user is printed as it is.
            text ? Say("Text: %s", text) : Say("Text entry cancelled");
            break;
        }
        case ID_CHOICE: {
            char* shapes[shapeCount];
            for (int i = 0; i < shapeCount; i++)
                shapes[i] = (char*)shapeNames[i];
            char* chosen = qzGetSingleChoice("Pick a shape:", "Choice", shapeCount, shapes, this);
            chosen ? Say("Chose %s", chosen) : Say("Choice cancelled");
            break;
        }
        case ID_COLOUR: {
            // colourData is a member, so the next dialog is handed the colour chosen last time. It
            // is replaced only when the dialog is confirmed.
            qzGenericColourDialog dialog(this, &colourData);
            if (dialog.Show(TRUE)) {
                colourData = dialog.GetColourData();
                qzColour& c = colourData.GetColour();
                Say("Colour %d, %d, %d", c.Red(), c.Green(), c.Blue());
            } else {
                Say("Colour cancelled");
            }
            break;
        }
        case ID_FONT: {
            qzFontData data;
            // Null the first time, when no font has been chosen yet.
            data.SetInitialFont(chosenFont);
            qzGenericFontDialog dialog(this, &data);
            // The dialog may be confirmed without yielding a font; that counts as cancelled and
            // the earlier font is kept.
            if (dialog.Show(TRUE) && dialog.GetFontData().GetChosenFont()) {
                // The frame takes over the new font and frees the one it held, so it owns at most
                // one at a time.
                delete chosenFont;
                chosenFont = dialog.GetFontData().GetChosenFont();
                Say("Font %s, %d point", chosenFont->GetFamilyString(), chosenFont->GetPointSize());
            } else {
                Say("Font cancelled");
            }
            break;
        }
        case ID_MESSAGE: {
            int answer = qzGenericMessageBox("Keep the changes?", "Message box", qzYES_NO | qzCANCEL, this);
            // Whatever is neither Yes nor No is reported as Cancel.
            Say("Answer: %s", answer == qzYES ? "Yes" : answer == qzNO ? "No" : "Cancel");
            break;
        }
        case ID_ABOUT:
            qzMessageBox("Morva\nA hypertext diagram editor.", "About Morva", qzOK | qzICON_INFORMATION, this);
            break;
        }
    }

private:
    void Preview()
    {
        // The preview gets two separate printout objects. They are not deleted here, whether or
        // not the preview succeeds.
        qzPrintPreview* preview = new qzPrintPreview(new DemoPrintout, new DemoPrintout);
        // If the preview is not usable, it is deleted before any window is made for it. Otherwise
        // it is handed to the preview frame, which is initialized before it is shown.
        if (!preview->Ok()) {
            delete preview;
            Say("No printer to preview on");
            return;
        }
        qzPreviewFrame* frame = new qzPreviewFrame(preview, this, "Morva print preview", 60, 40, 600, 650);
        frame->Initialize();
        frame->Show(TRUE);
        Say("Print preview");
    }

    DemoToolBar* tools = nullptr;
    DemoPanel* panel = nullptr;
    qzColourData colourData;
    qzFont* chosenFont = nullptr;
};

Bool DemoToolBar::OnLeftClick(int index, Bool)
{
    if (theFrame)
        theFrame->OnMenuCommand(index);
    // FALSE would undo the toggle of a toggle tool; none of the tools here is one.
    return TRUE;
}

void Say(const char* format, ...)
{
    char text[300];
    va_list arguments;
    va_start(arguments, format);
    // Longer messages, for example with a long name typed in, are cut to 299 characters and a
    // terminating null.
    vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    if (theFrame)
        theFrame->SetStatusText(text);
}

class DemoApp : public qzApp
{
public:
    // Makes and shows the frame and returns it as the application's window.
    qzWindow* OnInit() override
    {
        DemoFrame* frame = new DemoFrame;
        frame->Show(TRUE);
        return frame;
    }
};

// Constructed during static initialization; the frame is made only when OnInit is called.
DemoApp theApp;

}  // namespace

// The argument checks of the script host's general functions: each function's wrapper name, its
// count and whether it takes at least that many; and the functions that check no count.
#ifndef MORVA_TESTS_SCRIPTHOST_GENERAL_COUNTS_H
#define MORVA_TESTS_SCRIPTHOST_GENERAL_COUNTS_H

#include <vector>

#include "support/wrong_counts.h"

namespace generalcounts {

using morvatest::atLeast;

// Each row pairs the name a script calls with the wrapper name, which is written out because it
// can't be derived: event-get-event-type goes with clipsGetEventType, and fact-string-existp with
// a name that has no clips prefix. A row ending in atLeast sets only a lower bound: hwnd-move with
// 4 arguments has too few, while 6 is no wrong count. A count of 0 without it means that the
// function takes no arguments. A function belongs either here or in uncounted, so a changed check
// in a wrapper needs its row changed or moved. Being inline, the table is one object however many
// sources include it.
inline const std::vector<morvatest::FixedCount> generalCounts = {
    {"object-get-type", "clipsObjectGetType", 1},
    {"object-delete", "clipsObjectDelete", 1},
    {"brintle-object-exists", "clipsBRINTLEObjectExists", 1},
    {"app-set-show-frame-on-init", "clipsAppSetShowFrameOnInit", 2},
    {"app-get-show-frame-on-init", "clipsAppGetShowFrameOnInit", 1},
    {"timer-create", "clipsTimerCreate", 0},
    {"timer-start", "clipsTimerStart", 2},
    {"timer-stop", "clipsTimerStop", 1},
    {"timer-delete", "clipsTimerDelete", 1},
    {"start-timer", "clipsStartTimer", 0},
    {"now", "clipsNow", 0},
    {"event-get-event-type", "clipsGetEventType", 1},
    {"mouse-event-is-button", "clipsMouseEventIsButton", 1},
    {"mouse-event-button-down", "clipsMouseEventButtonDown", 1},
    {"mouse-event-button", "clipsMouseEventButton", 2},
    {"mouse-event-left-down", "clipsMouseEventLeftDown", 1},
    {"mouse-event-middle-down", "clipsMouseEventMiddleDown", 1},
    {"mouse-event-right-down", "clipsMouseEventRightDown", 1},
    {"mouse-event-left-up", "clipsMouseEventLeftUp", 1},
    {"mouse-event-middle-up", "clipsMouseEventMiddleUp", 1},
    {"mouse-event-right-up", "clipsMouseEventRightUp", 1},
    {"mouse-event-dragging", "clipsMouseEventDragging", 1},
    {"mouse-event-control-down", "clipsMouseEventControlDown", 1},
    {"mouse-event-shift-down", "clipsMouseEventShiftDown", 1},
    {"mouse-event-position-x", "clipsMouseEventPositionX", 1},
    {"mouse-event-position-y", "clipsMouseEventPositionY", 1},
    {"key-event-get-key-code", "clipsKeyEventGetKeyCode", 1},
    {"key-event-get-position-x", "clipsKeyEventPositionX", 1},
    {"key-event-get-position-y", "clipsKeyEventPositionY", 1},
    {"key-event-control-down", "clipsKeyEventControlDown", 1},
    {"key-event-shift-down", "clipsKeyEventShiftDown", 1},
    {"key-event-alt-down", "clipsKeyEventAltDown", 1},
    {"command-event-is-selection", "clipsCommandEventIsSelection", 1},
    {"command-event-get-selection", "clipsCommandEventGetSelection", 1},
    {"string-to-float", "clipsStringToFloat", 1},
    {"string-to-long", "clipsStringToLong", 1},
    {"float-to-string", "clipsFloatToString", 1},
    {"long-to-string", "clipsLongToString", 1},
    {"string-to-symbol", "clipsStringToSymbol", 1},
    {"symbol-to-string", "clipsSymbolToString", 1},
    {"bell", "clipsBell", 0},
    {"debug-msg", "clipsDebugMsg", 1},
    {"begin-busy-cursor", "clipsBeginBusyCursor", 0},
    {"end-busy-cursor", "clipsEndBusyCursor", 0},
    {"file-exists", "clipsFileExists", 1},
    {"dir-exists", "clipsDirExists", 1},
    {"copy-file", "clipsCopyFile", 2},
    {"instance-table-add-entry", "clipsInstanceTableAddEntry", 2},
    {"instance-table-get-instance", "clipsInstanceTableGetInstance", 1},
    {"instance-table-delete-entry", "clipsInstanceTableDeleteEntry", 1},
    {"clean-windows", "clipsCleanWindows", 0},
    {"app-create", "clipsAppCreate", 0},
    {"help-delete", "clipsHelpDelete", 1},
    {"help-load-file", "clipsHelpLoadFile", 2},
    {"help-display-contents", "clipsHelpDisplayContents", 1},
    {"help-display-section", "clipsHelpDisplaySection", 2},
    {"help-display-block", "clipsHelpDisplayBlock", 2},
    {"help-keyword-search", "clipsHelpKeywordSearch", 2},
    {"message-box", "clipsMessageBox", 1, atLeast},
    {"get-choice", "clipsGetChoice", 2, atLeast},
    {"string-sort", "clipsStringSort", 1, atLeast},
    {"sleep", "clipsSleep", 1},
    {"execute", "clipsExecute", 1, atLeast},
    {"mci-send-string", "clipsMCISendString", 1},
    {"batch", "clipsBatch", 1},
    {"chdir", "clipsChdir", 1},
    {"mkdir", "clipsMkdir", 1},
    {"rmdir", "clipsRmdir", 1},
    {"write-resource", "clipsWriteResource", 3, atLeast},
    {"get-resource", "clipsGetResource", 2, atLeast},
    {"load-resource-file", "clipsLoadResourceFile", 1},
    {"clear-resources", "clipsClearResources", 0},
    {"find-window-by-name", "clipsFindWindowByName", 1, atLeast},
    {"find-window-by-label", "clipsFindWindowByLabel", 1, atLeast},
    {"hwnd-find", "clipsHWNDFind", 1},
    {"hwnd-show", "clipsHWNDShow", 1, atLeast},
    {"hwnd-iconize", "clipsHWNDIconize", 1, atLeast},
    {"hwnd-refresh", "clipsHWNDRefresh", 1, atLeast},
    {"hwnd-move", "clipsHWNDMove", 5, atLeast},
    {"hwnd-send-message", "clipsHWNDSendMessage", 4},
    {"hwnd-quit", "clipsHWNDQuit", 1},
    {"fact-string-existp", "FactStringExistp", 1},
};

// No count checked, or none that a call could miss (at least none).
inline const std::vector<const char*> uncounted = {
    "return-result", "declare", "read-string", "get-platform", "get-os-version", "yield", "file-selector",
    "get-elapsed-time", "help-create",
    // A wrong count still shows its dialog, with a message of its own.
    "get-text-from-user",
};

}  // namespace generalcounts

#endif

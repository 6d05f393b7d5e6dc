// Registration of the card, item and link functions with their older names, the argument
// checks under the wrappers' own names, and the lookup of index objects by id and kind. The
// error lines are read from the development window (a qzFrame) that they open.
#include "script_api_fixture.h"

#include "bindings/count_tables.h"
#include "scripthost/general_counts.h"
#include "support/wrong_counts.h"

#include <cstring>
#include <string>
#include <vector>

using apitest::Scripts;

namespace {

// One expected registration. The first two cases look its names up in an environment and compare
// what the engine recorded with the remaining fields. A row has room for one older name, so a
// function with two older names takes two rows that agree in everything else.
struct Registered {
    const char* name;
    // Both cases that walk the table test this pointer before using it, so a function with no
    // older name is written as nullptr and not as an empty string, which would be looked up as a
    // name.
    const char* older;  // null: none
    // The name recorded at registration, which is not the name a script calls. The engine quotes
    // it when it complains about arguments, so a call to get-card-x is reported under
    // clipsCardGetX.
    const char* actualName;
    // The engine's one-letter code for the C return type: 'l' is a long, 's' a string and 'd' a
    // double. It decides how the engine reads what the wrapper returned, so it has to agree with
    // the wrapper's real signature.
    char returnType;
};

// The names whose registration is pinned, one row for each pairing of a current name with an older
// one. "item-goto" stands here twice because it has two older names, "card-goto" and "goto-item".
// This is a selection: "media-block-get-type", for example, appears only in the argument counts
// further down. Whether a wrapper has been left out altogether is the concern of the case that
// calls CheckEveryWrapperListed, so a new function needs a count there even if it gets no row
// here.
const Registered registered[] = {
    {"card-create", "create-card", "clipsCardCreate", 'l'},
    {"card-delete", "delete-card", "clipsCardDelete", 'l'},
    {"card-is-valid", nullptr, "clipsCardIsValid", 'l'},
    {"card-show", "show-card", "clipsCardShow", 'l'},
    {"card-iconize", "iconize-card", "clipsCardIconize", 'l'},
    {"card-set-icon", nullptr, "clipsCardSetIcon", 'l'},
    {"card-quit", "quit-card", "clipsCardQuit", 'l'},
    {"card-move", "move-card", "clipsCardMove", 'l'},
    {"card-get-x", "get-card-x", "clipsCardGetX", 'l'},
    {"card-get-y", "get-card-y", "clipsCardGetY", 'l'},
    {"card-get-width", "get-card-width", "clipsCardGetWidth", 'l'},
    {"card-get-height", "get-card-height", "clipsCardGetHeight", 'l'},
    {"card-is-shown", "is-card-shown", "clipsCardIsShown", 'l'},
    {"card-is-modified", "is-card-modified", "clipsCardIsModified", 'l'},
    {"card-set-modified", nullptr, "clipsCardSetModified", 'l'},
    {"card-get-frame", nullptr, "clipsCardGetFrame", 'l'},
    {"card-get-canvas", nullptr, "clipsCardGetCanvas", 'l'},
    {"card-get-toolbar", nullptr, "clipsCardGetToolbar", 'l'},
    {"card-send-command", nullptr, "clipsCardSendCommand", 'l'},
    {"card-get-string-attribute", "get-card-string-attribute", "clipsCardGetStringAttribute", 's'},
    {"card-set-string-attribute", "set-card-string-attribute", "clipsCardSetStringAttribute", 'l'},
    {"card-set-status-text", "set-card-status-text", "clipsCardSetStatusText", 'l'},
    {"text-card-load-file", "load-text-file", "clipsTextCardLoadFile", 'l'},
    {"card-find-by-title", "find-card-by-title", "clipsCardFindByTitle", 'l'},
    {"morva-get-top-card", "get-top-card", "clipsGetTopCard", 'l'},
    {"morva-get-first-card", "get-first-card", "clipsGetFirstCard", 'l'},
    {"morva-get-next-card", "get-next-card", "clipsGetNextCard", 'l'},
    {"item-goto", "card-goto", "clipsItemGoto", 'l'},
    {"item-goto", "goto-item", "clipsItemGoto", 'l'},
    {"link-cards", nullptr, "clipsLinkCards", 'l'},
    {"link-items", nullptr, "clipsLinkItems", 'l'},
    {"card-get-special-item", "get-card-special-item", "clipsCardGetSpecialItem", 'l'},
    {"link-get-item-from", "get-link-from", "clipsLinkGetItemFrom", 'l'},
    {"link-get-item-to", "get-link-to", "clipsLinkGetItemTo", 'l'},
    {"link-get-card-from", "get-link-card-from", "clipsLinkGetCardFrom", 'l'},
    {"link-get-card-to", "get-link-card-to", "clipsLinkGetCardTo", 'l'},
    {"link-get-type", "get-link-type", "clipsLinkGetType", 's'},
    {"link-get-kind", "get-link-kind", "clipsLinkGetKind", 's'},
    {"link-set-kind", nullptr, "clipsLinkSetKind", 'l'},
    {"item-get-type", "get-item-type", "clipsItemGetType", 's'},
    {"item-get-kind", "get-item-kind", "clipsItemGetKind", 's'},
    {"item-set-kind", nullptr, "clipsItemSetKind", 'l'},
    {"card-get-first-item", "get-first-card-item", "clipsCardGetFirstItem", 'l'},
    {"card-get-next-item", "get-next-card-item", "clipsCardGetNextItem", 'l'},
    {"item-get-first-link", "get-first-item-link", "clipsItemGetFirstLink", 'l'},
    {"item-get-next-link", "get-next-item-link", "clipsItemGetNextLink", 'l'},
    {"object-is-valid", "is-object", "clipsObjectIsValid", 'l'},
    {"morva-load-index", "load-index", "clipsLoadIndex", 'l'},
    {"morva-save-index", "save-index", "clipsSaveIndex", 'l'},
    {"morva-clear-index", nullptr, "clipsClearIndex", 'l'},
    {"morva-get-top-level-frame", nullptr, "clipsGetTopLevelFrame", 'l'},
    {"morva-get-browser-frame", nullptr, "clipsGetBrowserFrame", 'l'},
    {"morva-help-load-file", nullptr, "clipsHelpLoadFile", 'l'},
    {"morva-help-display-contents", nullptr, "clipsMorvaHelpDisplayContents", 'l'},
    {"morva-help-display-section", nullptr, "clipsMorvaHelpDisplaySection", 'l'},
    {"morva-help-display-block", nullptr, "clipsMorvaHelpDisplayBlock", 'l'},
    {"morva-help-keyword-search", nullptr, "clipsMorvaHelpKeywordSearch", 'l'},
    {"morva-command-string-to-int", nullptr, "clipsMorvaCommandStringToInt", 'l'},
    {"morva-command-int-to-string", nullptr, "clipsMorvaCommandIntToString", 's'},
    {"morva-path-search", nullptr, "clipsMorvaPathSearch", 's'},
    {"morva-get-version", nullptr, "clipsMorvaGetVersion", 'd'},
    {"dde-advise-global", nullptr, "clipsDdeAdviseGlobal", 'l'},
    {"hypertext-card-create", "create-hypertext-card", "clipsHypertextCardCreate", 'l'},
    {"hypertext-block-add", "hypertext-add-block", "clipsHypertextBlockAdd", 'l'},
    {"hypertext-block-set-type", "set-block-type", "clipsHypertextBlockSetType", 'l'},
    {"hypertext-block-get-type", "get-block-type", "clipsHypertextBlockGetType", 'l'},
    {"hypertext-block-clear", "hypertext-clear-block", "clipsHypertextBlockClear", 'l'},
    {"hypertext-block-get-text", "get-block-text", "clipsHypertextBlockGetText", 's'},
    {"hypertext-block-get-item", "get-block-item", "clipsHypertextBlockGetItem", 'l'},
    {"hypertext-item-get-block", "get-item-block", "clipsHypertextItemGetBlock", 'l'},
    {"hypertext-block-selected", nullptr, "clipsHypertextBlockSelected", 'l'},
    {"hypertext-card-get-first-selection", "get-first-block-selection", "clipsHypertextCardGetFirstSelection", 'l'},
    {"hypertext-card-get-next-selection", "get-next-block-selection", "clipsHypertextCardGetNextSelection", 'l'},
    {"hypertext-card-insert-text", "hypertext-insert-text", "clipsHypertextCardInsertText", 'l'},
    {"hypertext-card-string-search", "hypertext-string-search", "clipsHypertextCardStringSearch", 'l'},
    {"hypertext-card-get-offset-position", "hypertext-get-offset-position", "clipsHypertextCardGetOffsetPosition", 'l'},
    {"hypertext-card-get-current-line", "hypertext-get-current-line", "clipsHypertextCardGetCurrentLine", 'l'},
    {"hypertext-card-get-current-char", "hypertext-get-current-char", "clipsHypertextCardGetCurrentChar", 'l'},
    {"hypertext-card-get-no-lines", "hypertext-get-no-lines", "clipsHypertextCardGetNoLines", 'l'},
    {"hypertext-card-get-line-length", "hypertext-get-line-length", "clipsHypertextCardGetLineLength", 'l'},
    {"hypertext-card-get-span-text", "hypertext-get-span-text", "clipsHypertextCardGetSpanText", 's'},
    {"hypertext-card-load-file", "load-hypertext", "clipsHypertextCardLoadFile", 'l'},
    {"hypertext-card-save-file", "save-hypertext", "clipsHypertextCardSaveFile", 'l'},
    {"hypertext-card-translate", nullptr, "clipsHypertextCardTranslate", 'l'},
    {"hypertext-card-translator-open-file", nullptr, "clipsHypertextCardTranslatorOpenFile", 'l'},
    {"hypertext-card-translator-close-file", nullptr, "clipsHypertextCardTranslatorCloseFile", 'l'},
    {"hypertext-card-translator-output", nullptr, "clipsHypertextCardTranslatorOutput", 'l'},
    {"media-card-create", nullptr, "clipsMediaCardCreate", 'l'},
    {"media-block-create", nullptr, "clipsMediaBlockCreate", 'l'},
    {"media-item-get-block", nullptr, "clipsMediaItemGetBlock", 'l'},
    {"media-card-get-next-block", nullptr, "clipsMediaCardGetNextBlock", 'l'},
    {"media-card-apply-foreground-colour", nullptr, "clipsMediaCardApplyForegroundColour", 'l'},
    {"media-card-find-string", nullptr, "clipsMediaCardFindString", 'l'},
    {"media-card-get-text", nullptr, "clipsMediaCardGetText", 's'},
    {"media-card-get-position-for-line", nullptr, "clipsMediaCardGetPositionForLine", 'l'},
    {"media-card-save-file", nullptr, "clipsMediaCardSaveFile", 'l'},
};

}  // namespace

// Looks up both names of a row in the live environment and compares the two definitions. Equal
// function pointers show that the older name is a true alias: two separate wrappers that merely
// behaved alike would fail. Names without a row, such as "quit", are only checked for being
// present.
TEST_CASE("registration: each name and its older name are one wrapper under its actual name")
{
    // The fixture comes first in each case and lives until the case ends. Keep it ahead of
    // ScriptEnvironment() and of any lookup or evaluation.
    Scripts scripts;
    void* env = ScriptEnvironment();
    for (const Registered& r : registered) {
        // The message is attached to the checks that follow in the same scope, so a failure inside
        // the loop says which row it belongs to. Without it only the shared source line would be
        // reported.
        INFO(r.name);
        struct FunctionDefinition* current = FindFunction(env, r.name);
        // A missing name ends the case here, because the next checks read through the pointer. A
        // CHECK would record the failure and go on to dereference null.
        REQUIRE(current);
        // The recorded name is a C string. Turning it into a std::string makes this a comparison
        // of text; comparing the two pointers would only ask whether they are the same literal.
        CHECK(std::string(current->actualFunctionName) == r.actualName);
        CHECK(current->returnValueType == r.returnType);
        // For "card-create" this block looks up "create-card" as well and expects the same
        // wrapper. For "card-is-valid", which has no older name, the row is finished after the
        // checks above.
        if (r.older) {
            INFO(r.older);
            struct FunctionDefinition* older = FindFunction(env, r.older);
            REQUIRE(older);
            // The casts make both sides plain addresses, which can be compared and printed
            // whatever function type the definition declares.
            CHECK((void*)older->functionPointer == (void*)current->functionPointer);
            CHECK(std::string(older->actualFunctionName) == r.actualName);
            // The older name was found by its own lookup and its definition carries its own return
            // code, so equal function pointers do not prove this one. A wrong code here would make
            // the engine misread the result only when a script uses the older name.
            CHECK(older->returnValueType == r.returnType);
        }
    }
    // The application's functions built before keep their names beside the new families.
    for (const char* name : {"quit", "register-event-handler", "morva-send-command", "morva-set-title"})
        CHECK_MESSAGE(FindFunction(env, name) != nullptr, name);
    // The media block's text has a wrapper and no name.
    CHECK(FindFunction(env, "media-block-get-text") == nullptr);
}

// CompatibilityNames is a global switch that registration consults. The case turns it off, builds
// a second environment under that setting and looks up each row there: the current name must be
// found and the older one must not. The environment used by the other cases was registered earlier
// and keeps both sets of names.
TEST_CASE("registration: without the compatibility names only the current names exist")
{
    // The fixture's own environment has to exist before the switch is changed, since the last line
    // of the case makes it current again.
    Scripts scripts;
    // The earlier value is kept and put back, not assumed to be 1, so the case leaves the switch
    // as it found it.
    int saved = CompatibilityNames;
    CompatibilityNames = 0;
    // A second environment runs the whole registration again.
    void* second = CreateEnvironment();
    // Restored straight after the creation and before the REQUIRE. A failing REQUIRE leaves the
    // case at once, and with the two lines the other way round the switch would stay off for the
    // cases that run later.
    CompatibilityNames = saved;
    REQUIRE(second);
    // CHECK is enough in this loop because no pointer is read through, so one run reports all the
    // names that are wrong.
    for (const Registered& r : registered) {
        INFO(r.name);
        CHECK(FindFunction(second, r.name) != nullptr);
        // Rows without an older name have nothing to be absent. The two "item-goto" rows make sure
        // that both "card-goto" and "goto-item" are gone.
        if (r.older)
            CHECK(FindFunction(second, r.older) == nullptr);
    }
    // The script host's own functions came first.
    CHECK(FindFunction(second, "return-result") != nullptr);
    // The second environment belongs to this case and has to be released here. The definitions
    // found in it go with it, so no lookup in it may follow this line.
    DestroyEnvironment(second);
    // Creating an environment makes it the engine's current one, and destroying it does not bring
    // the previous one back. Engine calls that take no environment argument work on the current
    // one, so without this line later cases would evaluate without the fixture's environment.
    SetCurrentEnvironment(ScriptEnvironment());
}

// Evaluates calls with too few or too many arguments and checks two things for each: the value the
// wrapper answered, and the engine's complaint on the console. Several calls use an older name and
// still expect the wrapper's recorded name in the message, as with "select-image" and
// clipsDiagramImageSelect.
TEST_CASE("registration: a wrong argument count is the engine's message naming the wrapper, and the failure value")
{
    Scripts scripts;
    // One bad call and what has to come of it. Only one of the last two fields matters for a given
    // row: when text is set, integer is not looked at.
    struct Case {
        const char* call;
        const char* actualName;
        // The value differs from function to function: card-get-x answers 0 while card-create
        // answers -1. A script that tests for failure depends on the right one, so each row spells
        // it out.
        long integer;  // the failure value of an integer function
        int text;      // a string function (STRING): the empty string; 0: an integer function
    };
    // The argument counts sit next to the permitted ones. hypertext-block-add takes exactly six
    // and gets five; hypertext-card-get-span-text takes at least five and gets four; card-get-x
    // takes exactly one and is tried with none and, under its older name, with two.
    // diagram-image-show takes exactly three, so both two and four must be refused.
    const Case cases[] = {
        {"(card-get-x)", "clipsCardGetX", 0, 0},
        {"(get-card-x 1 2)", "clipsCardGetX", 0, 0},
        {"(card-create 0)", "clipsCardCreate", -1, 0},
        {"(card-get-string-attribute 1)", "clipsCardGetStringAttribute", 0, STRING},
        {"(item-goto 1)", "clipsItemGoto", -1, 0},
        {"(card-get-next-item 1)", "clipsCardGetNextItem", -1, 0},
        {"(link-set-kind 1)", "clipsLinkSetKind", 0, 0},
        {"(morva-get-top-card 1)", "clipsGetTopCard", -1, 0},
        {"(hypertext-block-add 1 0 0 0 0)", "clipsHypertextBlockAdd", -1, 0},
        {"(hypertext-card-get-span-text 1 0 0 0)", "clipsHypertextCardGetSpanText", 0, STRING},
        {"(get-item-block 1)", "clipsHypertextItemGetBlock", 0, 0},
        {"(media-card-find-string 1)", "clipsMediaCardFindString", -1, 0},
        {"(media-block-get-item 1)", "clipsMediaBlockGetItem", 0, 0},
        {"(media-card-get-line-length 1)", "clipsMediaCardGetLineLength", -1, 0},
        // Without optional arguments, exactly the listed ones.
        {"(diagram-image-show 1 2)", "clipsDiagramImageShow", 0, 0},
        {"(diagram-image-show 1 2 1 0)", "clipsDiagramImageShow", 0, 0},
        {"(diagram-image-select 1 2)", "clipsDiagramImageSelect", 0, 0},
        {"(select-image 1 2 1 0)", "clipsDiagramImageSelect", 0, 0},
        {"(diagram-image-put-to-front 1)", "clipsDiagramImagePutToFront", 0, 0},
    };
    // The engine stops the evaluation around the call; the value the wrapper answered is kept.
    for (const Case& c : cases) {
        // Names the failing call, which matters because all rows share the checks below.
        INFO(c.call);
        // ValueOf hands back the type together with the value. That allows the type to be checked
        // first, so an empty string and the integer 0 cannot be taken for each other.
        apitest::Kept value = scripts.ValueOf(c.call);
        // The field is both flag and expectation: STRING is a non-zero type code, so a row that
        // sets it takes this branch and is then compared with that same code.
        if (c.text) {
            CHECK(value.type == c.text);
            CHECK(value.text == "");
        } else {
            // The type is checked on its own because the number alone would not show that the
            // engine received an integer result.
            CHECK(value.type == INTEGER);
            CHECK(value.integer == c.integer);
        }
        // Taking the text also empties the console, so each row is judged by its own message. If
        // the text were left in place, a second row for the same wrapper, such as the second
        // clipsCardGetX call, could pass on the message of the first.
        std::string console = scripts.TakeConsole();
        // A search for part of the line, for example "Function clipsCardGetX expected". The error
        // code before it and the count after it belong to the engine's wording and are not
        // compared, so a wrong number in the message would not show up here.
        CHECK(console.find(std::string("Function ") + c.actualName + " expected") != std::string::npos);
    }
}

namespace {

using morvatest::atLeast;
using morvatest::exactly;

// Each row gives the script name, the wrapper's recorded name, the count, whether that count is
// exact or a minimum, and the failure value. Left out, the last two mean exactly and 0: card-get-x
// with one argument refuses two and answers 0. To state -1 for an exact count, "exactly" has to be
// written out first, as for morva-get-top-card. A function with optional arguments must say
// atLeast, or a permitted longer call would be treated as a wrong one.
const std::vector<morvatest::FixedCount> cardFunctions = {
    {"card-create", "clipsCardCreate", 2, atLeast, -1},
    {"card-delete", "clipsCardDelete", 1, atLeast},
    {"card-is-valid", "clipsCardIsValid", 1},
    {"card-show", "clipsCardShow", 1, atLeast},
    {"card-iconize", "clipsCardIconize", 1, atLeast},
    {"card-set-icon", "clipsCardSetIcon", 2},
    {"card-quit", "clipsCardQuit", 1, atLeast},
    {"card-move", "clipsCardMove", 3},
    {"card-get-x", "clipsCardGetX", 1},
    {"card-get-y", "clipsCardGetY", 1},
    {"card-get-width", "clipsCardGetWidth", 1},
    {"card-get-height", "clipsCardGetHeight", 1},
    {"card-is-shown", "clipsCardIsShown", 1},
    {"card-is-modified", "clipsCardIsModified", 1},
    {"card-set-modified", "clipsCardSetModified", 1, atLeast},
    {"card-get-frame", "clipsCardGetFrame", 1},
    {"card-get-canvas", "clipsCardGetCanvas", 1},
    {"card-get-toolbar", "clipsCardGetToolbar", 1},
    {"card-send-command", "clipsCardSendCommand", 2},
    {"card-get-string-attribute", "clipsCardGetStringAttribute", 2},
    {"card-set-string-attribute", "clipsCardSetStringAttribute", 3},
    {"card-set-status-text", "clipsCardSetStatusText", 2},
    {"text-card-load-file", "clipsTextCardLoadFile", 2},
    {"card-find-by-title", "clipsCardFindByTitle", 1, atLeast, -1},
    {"morva-get-top-card", "clipsGetTopCard", 0, exactly, -1},
    {"morva-get-first-card", "clipsGetFirstCard", 0, exactly, -1},
    {"morva-get-next-card", "clipsGetNextCard", 0, exactly, -1},
};

// Items are addressed by two numbers, the card and the item, so item-get-type takes two arguments
// where link-get-type takes one. The walks are lopsided: card-get-first-item takes the card and
// card-get-next-item takes nothing, which means that the position of the walk is held outside the
// call. Giving a "next" function the card again is therefore a wrong count and answers -1.
const std::vector<morvatest::FixedCount> itemAndLinkFunctions = {
    {"item-goto", "clipsItemGoto", 2, atLeast, -1},
    {"link-cards", "clipsLinkCards", 2, exactly, -1},
    {"link-items", "clipsLinkItems", 4, exactly, -1},
    {"card-get-special-item", "clipsCardGetSpecialItem", 1, exactly, -1},
    {"link-get-item-from", "clipsLinkGetItemFrom", 1, exactly, -1},
    {"link-get-item-to", "clipsLinkGetItemTo", 1, exactly, -1},
    {"link-get-card-from", "clipsLinkGetCardFrom", 1, exactly, -1},
    {"link-get-card-to", "clipsLinkGetCardTo", 1, exactly, -1},
    {"link-get-type", "clipsLinkGetType", 1},
    {"link-get-kind", "clipsLinkGetKind", 1},
    {"link-set-kind", "clipsLinkSetKind", 2},
    {"item-get-type", "clipsItemGetType", 2},
    {"item-get-kind", "clipsItemGetKind", 2},
    {"item-set-kind", "clipsItemSetKind", 3},
    {"card-get-first-item", "clipsCardGetFirstItem", 1, exactly, -1},
    {"card-get-next-item", "clipsCardGetNextItem", 0, exactly, -1},
    {"item-get-first-link", "clipsItemGetFirstLink", 2, exactly, -1},
    {"item-get-next-link", "clipsItemGetNextLink", 0, exactly, -1},
};

// Index, frames, help, application names, commands, event handlers, validity, path search and
// the global advise; "quit" and "morva-get-version" check no count.
const std::vector<morvatest::FixedCount> indexFunctions = {
    {"morva-load-index", "clipsLoadIndex", 1},
    {"morva-save-index", "clipsSaveIndex", 1},
    {"morva-clear-index", "clipsClearIndex", 0},
    {"morva-get-top-level-frame", "clipsGetTopLevelFrame", 0},
    {"morva-get-browser-frame", "clipsGetBrowserFrame", 0},
    {"morva-help-load-file", "clipsHelpLoadFile", 1},
    {"morva-help-display-contents", "clipsMorvaHelpDisplayContents", 0},
    {"morva-help-display-section", "clipsMorvaHelpDisplaySection", 1},
    {"morva-help-display-block", "clipsMorvaHelpDisplayBlock", 1},
    {"morva-help-keyword-search", "clipsMorvaHelpKeywordSearch", 1},
    {"morva-set-name", "clipsMorvaSetName", 1},
    {"morva-set-title", "clipsMorvaSetTitle", 1},
    {"morva-set-help-file", "clipsMorvaSetHelpFile", 1},
    {"morva-set-custom-help-file", "clipsMorvaSetCustomHelpFile", 1},
    {"morva-set-author", "clipsMorvaSetAuthor", 1},
    {"morva-set-about-string", "clipsMorvaSetAboutString", 1},
    {"morva-send-command", "clipsMorvaSendCommand", 1},
    {"morva-command-string-to-int", "clipsMorvaCommandStringToInt", 1},
    {"morva-command-int-to-string", "clipsMorvaCommandIntToString", 1},
    {"register-event-handler", "clipsRegisterEventHandler", 3},
    {"object-is-valid", "clipsObjectIsValid", 2},
    {"morva-path-search", "clipsMorvaPathSearch", 1},
    {"dde-advise-global", "clipsDdeAdviseGlobal", 2},
};

// "morva-print-all" and "morva-preview-all" take at least none.
const std::vector<morvatest::FixedCount> printingFunctions = {
    {"morva-print-diagram-card", "clipsMorvaPrintDiagramCard", 1, atLeast},
    {"morva-preview-diagram-card", "clipsMorvaPreviewDiagramCard", 1},
    {"morva-print-diagram-page", "clipsMorvaPrintDiagramPage", 2},
    {"morva-print-diagram-in-box", "clipsMorvaPrintDiagramInBox", 5},
    {"morva-print-text-in-box", "clipsMorvaPrintTextInBox", 6},
    {"morva-print-header-footer", "clipsMorvaPrintHeaderFooter", 1},
    {"morva-print-set-title", "clipsMorvaPrintSetTitle", 1},
    {"morva-print-set-header-footer", "clipsMorvaPrintSetHeaderFooter", 2},
    {"morva-print-get-header-footer", "clipsMorvaPrintGetHeaderFooter", 1},
    {"morva-print-get-info", "clipsMorvaPrintGetInfo", 1},
    {"morva-print-set-info", "clipsMorvaPrintSetInfo", 2},
};

// Three nested walks over definitions, their node and arc types, and the attribute names of a
// type. The "first" calls name what is to be walked, with one argument for a definition's types
// and at least two for attribute names, and the "next" calls take none. No row states a failure
// value, so the default applies throughout.
const std::vector<morvatest::FixedCount> definitionFunctions = {
    {"morva-get-first-diagram-definition", "clipsGetFirstDiagramDefinition", 0},
    {"morva-get-next-diagram-definition", "clipsGetNextDiagramDefinition", 0},
    {"morva-diagram-definition-get-first-node-type", "clipsDiagramDefinitionGetFirstNodeType", 1},
    {"morva-diagram-definition-get-next-node-type", "clipsDiagramDefinitionGetNextNodeType", 0},
    {"morva-diagram-definition-get-first-arc-type", "clipsDiagramDefinitionGetFirstArcType", 1},
    {"morva-diagram-definition-get-next-arc-type", "clipsDiagramDefinitionGetNextArcType", 0},
    {"morva-object-type-get-first-attribute-name", "clipsObjectTypeGetFirstAttributeName", 2, atLeast},
    {"morva-object-type-get-next-attribute-name", "clipsObjectTypeGetNextAttributeName", 0},
};

// Only current names are listed. An older name such as "hypertext-add-block" runs the same
// wrapper, as the first case proves, so its count is covered by the row of the current name. The
// failure values are mixed: hypertext-block-add answers -1, while hypertext-block-set-type keeps
// the default.
const std::vector<morvatest::FixedCount> hypertextFunctions = {
    {"hypertext-card-create", "clipsHypertextCardCreate", 2, atLeast, -1},
    {"hypertext-block-add", "clipsHypertextBlockAdd", 6, exactly, -1},
    {"hypertext-block-set-type", "clipsHypertextBlockSetType", 3},
    {"hypertext-block-get-type", "clipsHypertextBlockGetType", 2},
    {"hypertext-block-clear", "clipsHypertextBlockClear", 2},
    {"hypertext-block-get-text", "clipsHypertextBlockGetText", 2},
    {"hypertext-block-get-item", "clipsHypertextBlockGetItem", 2},
    {"hypertext-item-get-block", "clipsHypertextItemGetBlock", 2},
    {"hypertext-block-selected", "clipsHypertextBlockSelected", 2},
    {"hypertext-card-get-first-selection", "clipsHypertextCardGetFirstSelection", 1, exactly, -1},
    {"hypertext-card-get-next-selection", "clipsHypertextCardGetNextSelection", 0, exactly, -1},
    {"hypertext-card-insert-text", "clipsHypertextCardInsertText", 4},
    {"hypertext-card-string-search", "clipsHypertextCardStringSearch", 2, atLeast},
    {"hypertext-card-get-offset-position", "clipsHypertextCardGetOffsetPosition", 4},
    {"hypertext-card-get-current-line", "clipsHypertextCardGetCurrentLine", 1, exactly, -1},
    {"hypertext-card-get-current-char", "clipsHypertextCardGetCurrentChar", 1, exactly, -1},
    {"hypertext-card-get-no-lines", "clipsHypertextCardGetNoLines", 1, exactly, -1},
    {"hypertext-card-get-line-length", "clipsHypertextCardGetLineLength", 2, exactly, -1},
    {"hypertext-card-get-span-text", "clipsHypertextCardGetSpanText", 5, atLeast},
    {"hypertext-card-load-file", "clipsHypertextCardLoadFile", 2},
    {"hypertext-card-save-file", "clipsHypertextCardSaveFile", 2},
    {"hypertext-card-translate", "clipsHypertextCardTranslate", 2},
    {"hypertext-card-translator-open-file", "clipsHypertextCardTranslatorOpenFile", 3},
    {"hypertext-card-translator-close-file", "clipsHypertextCardTranslatorCloseFile", 2},
    {"hypertext-card-translator-output", "clipsHypertextCardTranslatorOutput", 3},
};

// media-card-get-next-block is the exception among the "next" functions listed here: it takes one
// argument where the others take none, so do not align it with them. "media-block-get-text" has no
// row because its wrapper is not registered under a name and a script could not call it.
const std::vector<morvatest::FixedCount> mediaFunctions = {
    {"media-card-create", "clipsMediaCardCreate", 2, atLeast, -1},
    {"media-block-create", "clipsMediaBlockCreate", 2, atLeast, -1},
    {"media-block-set-type", "clipsMediaBlockSetType", 3},
    {"media-block-get-type", "clipsMediaBlockGetType", 2},
    {"media-block-get-position", "clipsMediaBlockGetPosition", 2, exactly, -1},
    {"media-block-get-item", "clipsMediaBlockGetItem", 2},
    {"media-item-get-block", "clipsMediaItemGetBlock", 2},
    {"media-card-get-first-block", "clipsMediaCardGetFirstBlock", 1, exactly, -1},
    {"media-card-get-next-block", "clipsMediaCardGetNextBlock", 1, exactly, -1},
    {"media-card-select-block", "clipsMediaCardSelectBlock", 2, atLeast},
    {"media-card-append-text", "clipsMediaCardAppendText", 2},
    {"media-card-insert-text", "clipsMediaCardInsertText", 2, atLeast},
    {"media-card-insert-image", "clipsMediaCardInsertImage", 2, atLeast},
    {"media-card-delete", "clipsMediaCardDelete", 1},
    {"media-card-copy", "clipsMediaCardCopy", 1},
    {"media-card-cut", "clipsMediaCardCut", 1},
    {"media-card-paste", "clipsMediaCardPaste", 1},
    {"media-card-undo", "clipsMediaCardUndo", 1},
    {"media-card-redo", "clipsMediaCardRedo", 1},
    {"media-card-clear-all-blocks", "clipsMediaCardClearAllBlocks", 1},
    {"media-card-clear", "clipsMediaCardClear", 1},
    {"media-card-apply-foreground-colour", "clipsMediaCardApplyForegroundColour", 2, atLeast},
    {"media-card-apply-family", "clipsMediaCardApplyFamily", 2, atLeast},
    {"media-card-apply-point-size", "clipsMediaCardApplyPointSize", 2, atLeast},
    {"media-card-apply-style", "clipsMediaCardApplyStyle", 2, atLeast},
    {"media-card-apply-weight", "clipsMediaCardApplyWeight", 2, atLeast},
    {"media-card-apply-underline", "clipsMediaCardApplyUnderline", 2, atLeast},
    {"media-card-find-string", "clipsMediaCardFindString", 2, atLeast, -1},
    {"media-card-get-character", "clipsMediaCardGetCharacter", 2},
    {"media-card-get-text", "clipsMediaCardGetText", 3},
    {"media-card-get-selection-start", "clipsMediaCardGetSelectionStart", 1, exactly, -1},
    {"media-card-get-selection-end", "clipsMediaCardGetSelectionEnd", 1, exactly, -1},
    {"media-card-set-selection", "clipsMediaCardSetSelection", 3},
    {"media-card-scroll-to-position", "clipsMediaCardScrollToPosition", 2},
    {"media-card-get-last-position", "clipsMediaCardGetLastPosition", 1, exactly, -1},
    {"media-card-get-number-of-lines", "clipsMediaCardGetNumberOfLines", 1, exactly, -1},
    {"media-card-get-line-length", "clipsMediaCardGetLineLength", 2, exactly, -1},
    {"media-card-get-line-for-position", "clipsMediaCardGetLineForPosition", 2, exactly, -1},
    {"media-card-get-position-for-line", "clipsMediaCardGetPositionForLine", 2, exactly, -1},
    {"media-card-load-file", "clipsMediaCardLoadFile", 2},
    {"media-card-save-file", "clipsMediaCardSaveFile", 2},
};

// The diagram card, palette, image, node, arc, container, annotation and object families.
const std::vector<morvatest::FixedCount> diagramFunctions = {
    {"diagram-card-find-root", "clipsDiagramCardFindRoot", 1, exactly, -1},
    {"diagram-card-get-parent-card", "clipsDiagramCardGetParentCard", 1, exactly, -1},
    {"diagram-card-get-parent-image", "clipsDiagramCardGetParentImage", 1, exactly, -1},
    {"diagram-card-load-file", "clipsDiagramCardLoadFile", 2},
    {"diagram-card-save-file", "clipsDiagramCardSaveFile", 2},
    {"diagram-card-print-hierarchy", "clipsDiagramCardPrintHierarchy", 1},
    {"diagram-card-save-bitmap", "clipsDiagramCardSaveBitmap", 2},
    {"convert-bitmap-to-rtf", "clipsConvertBitmapToRTF", 2},
    {"convert-metafile-to-rtf", "clipsConvertMetafileToRTF", 2},
    {"diagram-card-copy", "clipsDiagramCardCopy", 1},
    {"diagram-card-cut", "clipsDiagramCardCut", 1},
    {"diagram-card-paste", "clipsDiagramCardPaste", 1},
    {"card-select-all", "clipsCardSelectAll", 1},
    {"card-deselect-all", "clipsCardDeselectAll", 1},
    {"diagram-card-delete-all-images", "clipsDiagramCardDeleteAllImages", 1},
    {"diagram-card-clear-canvas", "clipsDiagramCardClearCanvas", 1},
    {"diagram-card-redraw", "clipsDiagramCardRedraw", 1},
    {"diagram-card-popup-menu", "clipsDiagramCardPopupMenu", 4},
    {"diagram-card-get-first-node-object", "clipsDiagramCardGetFirstNodeObject", 1, exactly, -1},
    {"diagram-card-get-first-arc-object", "clipsDiagramCardGetFirstArcObject", 1, exactly, -1},
    {"diagram-card-get-first-descendant", "clipsDiagramCardGetFirstDescendant", 1, exactly, -1},
    {"diagram-card-layout-graph", "clipsDiagramCardLayoutGraph", 1},
    {"diagram-card-set-layout-parameters", "clipsDiagramCardSetLayoutParameters", 7},
    {"diagram-card-set-grid-spacing", "clipsDiagramCardSetGridSpacing", 2},
    {"diagram-card-get-grid-spacing", "clipsDiagramCardGetGridSpacing", 1},
    {"diagram-card-set-scale", "clipsDiagramCardSetScale", 2},
    {"diagram-card-get-scale", "clipsDiagramCardGetScale", 1},
    {"diagram-card-get-print-width", "clipsDiagramCardGetPrintWidth", 1},
    {"diagram-card-get-print-height", "clipsDiagramCardGetPrintHeight", 1},
    {"diagram-palette-get-node-selection", "clipsDiagramPaletteGetNodeSelection", 1},
    {"diagram-palette-get-arc-selection", "clipsDiagramPaletteGetArcSelection", 1},
    {"diagram-palette-get-arc-selection-image", "clipsDiagramPaletteGetArcSelectionImage", 1},
    {"diagram-palette-get-first-annotation-selection", "clipsDiagramPaletteGetFirstAnnotationSelection", 2},
    {"diagram-palette-set-node-selection", "clipsDiagramPaletteSetNodeSelection", 3},
    {"diagram-palette-set-arc-selection", "clipsDiagramPaletteSetArcSelection", 4},
    {"diagram-palette-set-annotation-selection", "clipsDiagramPaletteSetAnnotationSelection", 3},
    {"diagram-image-set-pen-colour", "clipsDiagramImageSetPenColour", 3},
    {"diagram-image-get-pen-colour", "clipsDiagramImageGetPenColour", 2},
    {"diagram-image-set-brush-colour", "clipsDiagramImageSetBrushColour", 3},
    {"diagram-image-get-brush-colour", "clipsDiagramImageGetBrushColour", 2},
    {"diagram-image-show", "clipsDiagramImageShow", 3},
    {"diagram-image-is-shown", "clipsDiagramImageIsShown", 2},
    {"diagram-image-draw", "clipsDiagramImageDraw", 2},
    {"diagram-image-erase", "clipsDiagramImageErase", 2},
    {"diagram-image-select", "clipsDiagramImageSelect", 3},
    {"diagram-image-selected", "clipsDiagramImageSelected", 2},
    {"diagram-image-move", "clipsDiagramImageMove", 4},
    {"diagram-image-resize", "clipsDiagramImageResize", 4},
    {"diagram-image-get-x", "clipsDiagramImageGetX", 2},
    {"diagram-image-get-y", "clipsDiagramImageGetY", 2},
    {"diagram-image-get-width", "clipsDiagramImageGetWidth", 2},
    {"diagram-image-get-height", "clipsDiagramImageGetHeight", 2},
    {"diagram-image-delete", "clipsDiagramImageDelete", 2},
    {"diagram-image-pending-delete", "clipsDiagramImagePendingDelete", 2},
    {"diagram-image-get-card", "clipsDiagramImageGetCard", 2, exactly, -1},
    {"diagram-image-get-object", "clipsDiagramImageGetObject", 2, exactly, -1},
    {"diagram-image-get-item", "clipsDiagramImageGetItem", 2, exactly, -1},
    {"diagram-item-get-image", "clipsDiagramItemGetImage", 2, exactly, -1},
    {"diagram-image-get-first-expansion", "clipsDiagramImageGetFirstExpansion", 2, exactly, -1},
    {"node-image-create", "clipsNodeImageCreate", 2, exactly, -1},
    {"node-image-duplicate", "clipsNodeImageDuplicate", 2, exactly, -1},
    {"node-image-order-arcs", "clipsNodeImageOrderArcs", 4},
    {"node-image-get-first-arc-image", "clipsNodeImageGetFirstArcImage", 2, exactly, -1},
    {"node-image-is-composite", "clipsNodeImageIsComposite", 2, exactly, -1},
    {"node-image-get-first-child", "clipsNodeImageGetFirstChild", 2, exactly, -1},
    {"node-image-get-parent", "clipsNodeImageGetParent", 2, exactly, -1},
    {"node-image-is-junction", "clipsNodeImageIsJunction", 2, exactly, -1},
    {"arc-image-get-image-from", "clipsArcImageGetImageFrom", 2, exactly, -1},
    {"arc-image-get-image-to", "clipsArcImageGetImageTo", 2, exactly, -1},
    {"arc-image-get-attachment-from", "clipsArcImageGetAttachmentFrom", 2, exactly, -1},
    {"arc-image-get-attachment-to", "clipsArcImageGetAttachmentTo", 2, exactly, -1},
    {"arc-image-is-spline", "clipsArcImageIsSpline", 2, exactly, -1},
    {"arc-image-set-spline", "clipsArcImageSetSpline", 3, exactly, -1},
    {"arc-image-control-point-count", "clipsArcImageControlPointCount", 2},
    {"arc-image-control-point-add", "clipsArcImageControlPointAdd", 2},
    {"arc-image-control-point-remove", "clipsArcImageControlPointRemove", 2},
    {"arc-image-control-point-move", "clipsArcImageControlPointMove", 5},
    {"arc-image-control-point-x", "clipsArcImageControlPointX", 3},
    {"arc-image-control-point-y", "clipsArcImageControlPointY", 3},
    {"arc-image-set-alignment-type", "clipsArcImageSetAlignmentType", 4},
    {"arc-image-get-alignment-type", "clipsArcImageGetAlignmentType", 3},
    {"arc-image-is-stem", "clipsArcImageIsStem", 2, exactly, -1},
    {"arc-image-is-leg", "clipsArcImageIsLeg", 2, exactly, -1},
    {"node-image-is-container", "clipsNodeImageIsContainer", 2},
    {"node-image-is-container-region", "clipsNodeImageIsContainerRegion", 2},
    {"node-image-get-first-container-region", "clipsNodeImageGetFirstContainerRegion", 2, exactly, -1},
    {"node-image-get-container-parent", "clipsNodeImageGetContainerParent", 2, exactly, -1},
    {"container-region-add-node-image", "clipsContainerRegionAddNodeImage", 5, exactly, -1},
    {"container-region-remove-node-image", "clipsContainerRegionRemoveNodeImage", 5, exactly, -1},
    {"diagram-image-add-annotation", "clipsDiagramImageAddAnnotation", 4, exactly, -1},
    {"diagram-image-delete-annotation", "clipsDiagramImageDeleteAnnotation", 3, exactly, -1},
    {"diagram-image-get-first-annotation", "clipsDiagramImageGetFirstAnnotation", 2, exactly, -1},
    {"diagram-image-annotation-get-name", "clipsDiagramImageAnnotationGetName", 3},
    {"diagram-image-annotation-get-logical-name", "clipsDiagramImageAnnotationGetLogicalName", 3},
    {"diagram-image-annotation-get-drop-site", "clipsDiagramImageAnnotationGetDropSite", 3},
    {"diagram-object-get-string-attribute", "clipsDiagramObjectGetStringAttribute", 3},
    {"diagram-object-set-string-attribute", "clipsDiagramObjectSetStringAttribute", 4},
    {"diagram-object-get-first-attribute", "clipsDiagramObjectGetFirstAttribute", 2},
    {"diagram-object-add-attribute", "clipsDiagramObjectAddAttribute", 3},
    {"diagram-object-delete-attribute", "clipsDiagramObjectDeleteAttribute", 3},
    {"diagram-object-set-format-string", "clipsDiagramObjectSetFormatString", 3},
    {"diagram-object-format-text", "clipsDiagramObjectFormatText", 2},
    {"diagram-object-get-first-image", "clipsDiagramObjectGetFirstImage", 2, exactly, -1},
    {"node-object-get-first-arc-object", "clipsNodeObjectGetFirstArcObject", 2, exactly, -1},
    {"diagram-card-create", "clipsDiagramCardCreate", 2, atLeast, -1},
    {"diagram-card-create-expansion", "clipsDiagramCardCreateExpansion", 1, atLeast, -1},
    {"diagram-card-save-metafile", "clipsDiagramCardSaveMetafile", 2, atLeast},
    {"diagram-card-get-first-node-image", "clipsDiagramCardGetFirstNodeImage", 1, atLeast, -1},
    {"diagram-card-get-next-node-image", "clipsDiagramCardGetNextNodeImage", 0, exactly, -1},
    {"diagram-card-get-first-arc-image", "clipsDiagramCardGetFirstArcImage", 1, atLeast, -1},
    {"diagram-card-get-next-arc-image", "clipsDiagramCardGetNextArcImage", 0, exactly, -1},
    {"diagram-card-get-next-node-object", "clipsDiagramCardGetNextNodeObject", 0, exactly, -1},
    {"diagram-card-get-next-arc-object", "clipsDiagramCardGetNextArcObject", 0, exactly, -1},
    {"diagram-card-get-next-descendant", "clipsDiagramCardGetNextDescendant", 0, exactly, -1},
    {"diagram-card-layout-tree", "clipsDiagramCardLayoutTree", 2, atLeast},
    {"diagram-palette-show", "clipsDiagramPaletteShow", 1, atLeast},
    {"diagram-palette-get-next-annotation-selection", "clipsDiagramPaletteGetNextAnnotationSelection", 0},
    {"diagram-image-set-text-colour", "clipsDiagramImageSetTextColour", 3, atLeast},
    {"diagram-image-get-text-colour", "clipsDiagramImageGetTextColour", 2, atLeast},
    {"diagram-image-draw-text", "clipsDiagramImageDrawText", 3, atLeast},
    {"diagram-image-set-shadow-mode", "clipsDiagramImageSetShadowMode", 3, atLeast},
    {"diagram-image-put-to-front", "clipsDiagramImagePutToFront", 2, atLeast},
    {"diagram-image-get-next-expansion", "clipsDiagramImageGetNextExpansion", 0, exactly, -1},
    {"node-image-get-next-arc-image", "clipsNodeImageGetNextArcImage", 0, exactly, -1},
    {"node-image-get-next-child", "clipsNodeImageGetNextChild", 0, exactly, -1},
    {"arc-image-create", "clipsArcImageCreate", 4, atLeast, -1},
    {"arc-image-change-attachment", "clipsArcImageChangeAttachment", 4, atLeast},
    {"node-image-get-next-container-region", "clipsNodeImageGetNextContainerRegion", 0, exactly, -1},
    {"diagram-image-get-next-annotation", "clipsDiagramImageGetNextAnnotation", 0, exactly, -1},
    {"diagram-object-get-next-attribute", "clipsDiagramObjectGetNextAttribute", 0},
    {"diagram-object-get-next-image", "clipsDiagramObjectGetNextImage", 0, exactly, -1},
    {"node-object-get-next-arc-object", "clipsNodeObjectGetNextArcObject", 0, exactly, -1},
};

}  // namespace

// Runs seven of the tables through the same helper, so that adding a function means adding a row
// and no test code. The calls are expected to be refused for their count alone, which is why no
// card, item or block is created first.
TEST_CASE("registration: every card, item, link, index, printing, definition, hypertext and media function refuses a "
          "wrong argument count, naming its wrapper and answering its failure value")
{
    // Keeps the script environment available while the helper evaluates calls for all seven
    // families.
    Scripts scripts;
    // Pairs each table with a label for failure reports. A new table has to be added here to be
    // exercised; naming it only in the completeness case further down would record its counts
    // without trying them.
    const struct {
        const char* family;
        // A reference, so the rows are not copied. The tables are objects at namespace scope and
        // outlive this local array.
        const std::vector<morvatest::FixedCount>& table;
    } families[] = {
        {"cards", cardFunctions},           {"items and links", itemAndLinkFunctions},
        {"index and help", indexFunctions}, {"printing", printingFunctions},
        {"definitions", definitionFunctions}, {"hypertext", hypertextFunctions},
        {"media", mediaFunctions},
    };
    for (const auto& f : families) {
        // Adds the family to whatever the helper reports, since a failure inside it would
        // otherwise not say which table was being walked.
        INFO(f.family);
        // TakeConsole is passed as a function without an object, so the helper can fetch and clear
        // the console between calls without knowing the fixture class.
        morvatest::CheckWrongCounts(f.table, Scripts::TakeConsole);
    }
}

// The largest table has a case to itself, so it can be run alone and its failures are reported
// apart from those of the seven families above. The diagram tests built on sample calls earlier
// cover only a handful of these functions; this one goes through all the rows.
TEST_CASE("registration: every diagram function refuses a wrong argument count, naming its wrapper and answering its failure value")
{
    Scripts scripts;
    morvatest::CheckWrongCounts(diagramFunctions, Scripts::TakeConsole);
}

// Closes the gap the tables leave by themselves: a function that nobody listed would simply not be
// tested. The registered wrappers are compared with the union of the tables, so registering a new
// one makes this case fail until it has a row in a table or a place among the uncounted names.
TEST_CASE("registration: every registered wrapper of the application and the script host is in a table of argument "
          "counts")
{
    // The environment must be populated before the comparison, because the registered functions
    // are what the lists are held against.
    Scripts scripts;
    // "quit" and "morva-get-version" check no count; the printing of all cards takes at least none.
    const std::vector<const char*> uncounted = {"quit", "morva-get-version", "morva-print-all", "morva-preview-all"};
    // The first list holds the tables with counts, including two defined in the included headers,
    // and the second the names excused from them. A function that accepts none or more arguments
    // belongs in the second: any number from zero up satisfies it, so there is no wrong count to
    // try. The tables are passed by address and are not copied.
    morvatest::CheckEveryWrapperListed({&cardFunctions, &itemAndLinkFunctions, &indexFunctions, &printingFunctions,
                                        &definitionFunctions, &hypertextFunctions, &mediaFunctions, &diagramFunctions,
                                        &bindingcounts::exactCounts, &generalcounts::generalCounts},
                                       {&uncounted, &generalcounts::uncounted});
}

// Index entries are found by a pair of numbers, card id and object id, together with the kind
// wanted. The subcases cover a pair that is not there, a pair that is there with another kind, and
// the object id -1, which stands for the card itself. The case body is run again from the top for
// each subcase, so each starts with a newly created card.
TEST_CASE("lookup: unknown pairs write nothing; another kind writes the type error, then the function's line")
{
    Scripts scripts;
    // A real card is needed so that an unknown object on a known card can be told from an unknown
    // card.
    long card = scripts.Integer("(card-create 0 \"Text card\" 1)");
    // card-create answers -1 when it fails, and the subcases build their calls from this id, so
    // there is no point in going on without a positive one.
    REQUIRE(card > 0);
    // The text is thrown away on purpose. What follows compares the console with exact strings or
    // expects it empty, and anything written while creating the card would spoil that.
    scripts.TakeConsole();

    // Validity tests are questions, so a "no" must stay silent; a function that needs the card has
    // to complain. The last check passes an id above 32 bits: with a card id of 5 it sends
    // 4294967301, whose low 32 bits are 5 again. If the wrapper narrowed the number before
    // checking its range, it would find the real card and answer 1. The shift is done on 1LL
    // because an int is too narrow for it.
    SUBCASE("unknown pairs")
    {
        // The three calls miss in different ways: an unknown card, an unknown card asked for under
        // object id -1, and a known card with an unknown object.
        CHECK(scripts.Integer("(card-is-valid 999999)") == 0);
        CHECK(scripts.Integer("(object-is-valid 999999 -1)") == 0);
        CHECK(scripts.Integer("(object-is-valid " + scripts.Str(card) + " 424242)") == 0);
        CHECK(apitest::Console().empty());
        // An error line opens the development window, as the last case shows, so a null frame
        // confirms that the failed lookups did not report anything. This has to come before the
        // card-get-x call, which does write a line.
        CHECK(DeveloperFrame() == nullptr);
        // A function's own line names the id it was given.
        CHECK(scripts.Integer("(card-get-x 999999)") == 0);
        // Compared whole, so a second line or a different ending would fail. The line uses the
        // name MorvaCardGetX, not the clipsCardGetX of the argument messages: the count was right
        // here, and the complaint comes from the function's work and not from the engine's
        // argument check.
        CHECK(scripts.TakeConsole() == "Error in MorvaCardGetX: could not find card 999999\n");
        // An integer beyond 32 bits names nothing rather than the card its low bits would.
        CHECK(scripts.Integer("(card-is-valid " + std::to_string((1LL << 32) + card) + ")") == 0);
    }
    // Puts an entry of the wrong kind under a known pair. The lookup finds it, sees that it is no
    // hyperitem and says so, then answers as if nothing were there, which makes the calling
    // function add its own line.
    SUBCASE("a diagram node image where an item is wanted")
    {
        // A local object is enough, since the index is handed its address and the kind separately.
        // It must outlive the entry, so it is declared before the entry is added and the entry is
        // removed before the scope ends.
        qzObject image;
        // The index takes 32-bit ids while scripts work with long, hence the cast. The id 777 is
        // arbitrary; it only has to match the calls below and the number in the expected message.
        AddIndexObject((int32_t)card, 777, &image, vkKIND_NODE_IMAGE);
        // A string function reports failure with the empty string, both here and for a wrong
        // argument count, so a script sees the same value and only the console tells the two
        // apart.
        CHECK(scripts.Text("(item-get-type " + scripts.Str(card) + " 777)") == "");
        // Both lines are compared as one string, which fixes their order as well as their wording:
        // the lookup's type error first, then the line of the function that asked.
        CHECK(scripts.TakeConsole() ==
              "Type error: diagram node image found where hyperitem expected.\n"
              "Error in MorvaItemGetType: could not find item 777\n");
        // Any kind will do for the validity test.
        CHECK(scripts.Integer("(object-is-valid " + scripts.Str(card) + " 777)") == 1);
        // Takes the entry out while the object still exists; otherwise the index would be left
        // with the address of a dead local. The checks above are CHECKs, which record a failure
        // and carry on, so a failed comparison does not skip this line.
        RemoveIndexObject((int32_t)card, 777);
    }
    // The object id -1 means the card as an object in its own right. Cards of three sorts are
    // tried because the answer must not depend on what a card displays.
    SUBCASE("every card is an object of any kind under (card, -1)")
    {
        // Created after the console was emptied, so the final check of this subcase also requires
        // that creating these two cards writes nothing.
        long hypertext = scripts.Integer("(card-create 0 \"Hypertext card\" 1)");
        long media = scripts.Integer("(card-create 0 \"Media card\" 1)");
        for (long id : {card, hypertext, media}) {
            CHECK(scripts.Integer("(object-is-valid " + scripts.Str(id) + " -1)") == 1);
            // The older name is called too. The first case shows that it is registered as the same
            // wrapper; here it is seen to answer the same way in use.
            CHECK(scripts.Integer("(is-object " + scripts.Str(id) + " -1)") == 1);
        }
        // Asking about a card under -1 must not pass through a lookup that complains about the
        // kind, so the console has to be empty after all six questions.
        CHECK(scripts.TakeConsole().empty());
    }
}

// Error lines are shown in a window that is created on demand. The case starts with it closed,
// provokes one error and checks that the window is there, that it is visible and that the line
// which caused it to open was not lost on the way.
TEST_CASE("error output: with the development window closed, the first error line opens it")
{
    Scripts scripts;
    // The starting condition of the case. If the window were already open, the checks below would
    // pass without showing that the error line opened it, so the case stops here instead.
    REQUIRE_FALSE(DeveloperWindowOpen());
    // An id that belongs to no card: the function answers 0, the same as for a card that is not
    // shown, and only the error line tells the two situations apart.
    CHECK(scripts.Integer("(card-is-shown 31337)") == 0);
    CHECK(DeveloperWindowOpen());
    // The frame is dereferenced on the next line, so a null one has to end the case here.
    REQUIRE(DeveloperFrame());
    // Asks Windows itself about the native window. A frame object can exist with a window that was
    // created but not yet shown, and that would not satisfy this check.
    CHECK(IsWindowVisible(DeveloperFrame()->GetHWND()));
    // The whole content is compared: exactly one line, complete from its first character, although
    // the window it went to did not exist when the error was raised.
    CHECK(apitest::Console() == "Error in MorvaCardIsShown: could not find card 31337\n");
}

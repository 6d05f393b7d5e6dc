/*
 * Creates PostScript, memory, printer and metafile device contexts for scripts, selects bitmaps
 * into memory ones, closes recordings into metafiles and deletes the results. Each creating
 * wrapper checks its argument count, reads its optional arguments and hands the new object to
 * EnterCreated, whose result goes back to the script as the id. The other wrappers mostly turn
 * such ids back into objects through the script object table. A failed check or lookup answers 0.
 * dc-delete relies on the table's record of what scripts created, so a new creating function has
 * to enter its object the same way.
 */
#include "bindings/DcKindScriptFunctions.h"

#include "bindings/ScriptArguments.h"
#include "bindings/ScriptRouting.h"
#include "graphics/qzBitmap.h"
#include "graphics/qzCanvasDC.h"
#include "graphics/qzMetaFile.h"
#include "graphics/qzPostScriptDC.h"
#include "graphics/qzPrinterDC.h"
#include "scripthost/ClipsEngine.h"
#include "scripthost/GeneralScriptFunctions.h"
#include "scripthost/ScriptEngine.h"
#include "scripthost/ScriptErrorStream.h"
#include "scripthost/ScriptObjectTable.h"
#include "windows/qzWindow.h"

namespace {

// The class record names the concrete kind, because the object itself arrives here through a base
// pointer.
long EnterCreated(qzObject* object, qzClassRecord* classRecord) { return AddScriptCreatedObject(object, classRecord); }

long clipsPostScriptDCCreate(void* env)
{
    if (EnvArgCountCheck(env, "clipsPostScriptDCCreate", AT_LEAST, 0) == -1)
        return 0;
    const char* file = OptionalName(env, 1);
    // Interactive unless the script passes 0: a missing argument takes the default 1, and any
    // nonzero integer becomes TRUE.
    Bool interactive = OptionalInteger(env, 2, 1) ? TRUE : FALSE;
    // A missing third argument and an id of 0 both mean no parent. A nonzero id that names no
    // window ends the call before a device context is made.
    long parentId = EnvRtnArgCount(env) >= 3 ? ScriptIdArgument(env, 3) : 0;
    qzWindow* parent = nullptr;
    if (parentId) {
        parent = FindScriptObjectAs<qzWindow>(parentId, "postscript-dc-create",
                                                     "parent window");
        if (!parent)
            return 0;
    }
    return EnterCreated(new qzPostScriptDC(file, interactive, parent), QZ_CLASSINFO(qzPostScriptDC));
}

long clipsMemoryDCCreate(void* env)
{
    if (EnvArgCountCheck(env, "clipsMemoryDCCreate", EXACTLY, 0) == -1)
        return 0;
    return EnterCreated(new qzMemoryDC(), QZ_CLASSINFO(qzMemoryDC));
}

// Returns 1 once the selection has been made and 0, with the device context untouched, when a
// check fails. Bitmap id 0 skips the bitmap checks and passes null. A bitmap already selected into
// this same device context is accepted; one held by another is not.
long clipsMemoryDCSelectObject(void* env)
{
    if (EnvArgCountCheck(env, "clipsMemoryDCSelectObject", EXACTLY, 2) == -1)
        return 0;
    qzMemoryDC* dc = FindScriptObjectAs<qzMemoryDC>(ScriptIdArgument(env, 1), "memory-dc-select-object", "memory device context");
    if (!dc)
        return 0;
    long bitmapId = ScriptIdArgument(env, 2);
    qzBitmap* bitmap = nullptr;
    if (bitmapId) {
        bitmap = FindScriptObjectAs<qzBitmap>(bitmapId, "memory-dc-select-object",
                                                     "bitmap");
        if (!bitmap)
            return 0;
        // The library ends the program for a bitmap it cannot select: say so and keep going.
        if ((bitmap->GetSelectedInto() && bitmap->GetSelectedInto() != dc) || !bitmap->GetHBITMAP() || !dc->nativeDC) {
            scriptErrorStream << "Error in memory-dc-select-object: cannot select bitmap " << bitmapId << ".\n";
            return 0;
        }
    }
    dc->SelectObject(bitmap);
    return 1;
}

long clipsPrinterDCCreate(void* env)
{
    if (EnvArgCountCheck(env, "clipsPrinterDCCreate", AT_LEAST, 0) == -1)
        return 0;
    const char* driver = OptionalName(env, 1);
    const char* device = OptionalName(env, 2);
    const char* file = OptionalName(env, 3);
    Bool interactive = OptionalInteger(env, 4, 1) ? TRUE : FALSE;
    return EnterCreated(new qzPrinterDC(driver, device, file, interactive), QZ_CLASSINFO(qzPrinterDC));
}

long clipsMetaFileDCCreate(void* env)
{
    if (EnvArgCountCheck(env, "clipsMetaFileDCCreate", AT_LEAST, 0) == -1)
        return 0;
    return EnterCreated(new qzMetaFileDC(OptionalName(env, 1)), QZ_CLASSINFO(qzMetaFileDC));
}

// The metafile is a second object with its own id. The device context is not removed from the
// table here, so the script still has to delete it separately. When Close yields null, nothing is
// entered and the answer is 0.
long clipsMetaFileDCClose(void* env)
{
    if (EnvArgCountCheck(env, "clipsMetaFileDCClose", EXACTLY, 1) == -1)
        return 0;
    qzMetaFileDC* dc = FindScriptObjectAs<qzMetaFileDC>(ScriptIdArgument(env, 1), "metafile-dc-close", "device context");
    if (!dc)
        return 0;
    qzMetaFile* metafile = dc->Close();
    return metafile ? EnterCreated(metafile, QZ_CLASSINFO(qzMetaFile)) : 0;
}

// Takes two names: check is the wrapper's, used by the argument count check, and function is the
// one scripts call, used for the lookup.
qzMetaFile* MetaFileArgument(void* env, const char* check, int how, int count, const char* function)
{
    return ScriptObjectArgument<qzMetaFile>(env, check, how, count, function, "metafile");
}

long clipsMetaFileDelete(void* env)
{
    qzMetaFile* metafile = MetaFileArgument(env, "clipsMetaFileDelete", EXACTLY, 1, "metafile-delete");
    if (!metafile)
        return 0;
    // The table entry goes first, so the id no longer names the metafile when its memory is
    // released.
    RemoveScriptObject(metafile);
    delete metafile;
    return 1;
}

long clipsMetaFileSetClipboard(void* env)
{
    qzMetaFile* metafile = MetaFileArgument(env, "clipsMetaFileSetClipboard", AT_LEAST, 1, "metafile-set-clipboard");
    if (!metafile)
        return 0;
    // Sizes may be given as floating-point numbers; the cast drops the fraction, so 120.9 becomes
    // 120. A missing size is passed as 0.
    int width = EnvRtnArgCount(env) >= 2 ? (int)EnvRtnDouble(env, 2) : 0;
    int height = EnvRtnArgCount(env) >= 3 ? (int)EnvRtnDouble(env, 3) : 0;
    return metafile->SetClipboard(width, height) ? 1 : 0;
}

// Without a scale the library refuses the file (a scale must be above 0) and leaves it alone.
long clipsMakeMetaFilePlaceable(void* env)
{
    // The count is tested first, so argument 1 is inspected only when it exists. It must be text
    // because it is read as a lexeme below.
    if (EnvArgCountCheck(env, "clipsMakeMetaFilePlaceable", AT_LEAST, 5) == -1 || !ScriptArgumentIsText(env, 1))
        return 0;
    float scale = EnvRtnArgCount(env) >= 6 ? (float)EnvRtnDouble(env, 6) : 0.0f;
    return qzMakeMetaFilePlaceable(EnvRtnLexeme(env, 1), (int)EnvRtnLong(env, 2), (int)EnvRtnLong(env, 3),
                                   (int)EnvRtnLong(env, 4), (int)EnvRtnLong(env, 5), scale, TRUE)
               ? 1
               : 0;
}

long clipsDCDelete(void* env)
{
    if (EnvArgCountCheck(env, "clipsDCDelete", EXACTLY, 1) == -1)
        return 0;
    long id = ScriptIdArgument(env, 1);
    qzDC* dc = FindScriptObjectAs<qzDC>(id, "dc-delete", "device context");
    if (!dc)
        return 0;
    // A window's device context is its window's to delete (and so is any other the program
    // entered rather than a script made).
    const qzClassRecord* kind = dc->GetClassInfo();
    // The two kinds are compared by exact record, so a class derived from them is not caught there
    // and depends on the script-created test. That test has to come before the removal below,
    // which takes the id out of the table.
    if (kind == QZ_CLASSINFO(qzCanvasDC) || kind == QZ_CLASSINFO(qzPanelDC) || !IsScriptCreatedObject(id)) {
        scriptErrorStream << "dc-delete: cannot delete a canvas device context.\n";
        return 0;
    }
    RemoveScriptObject(id);
    DeleteScriptObject(dc);
    return 1;
}

}  // namespace

void RegisterDcKindScriptFunctions()
{
    // The letter must agree with the wrapper's C return type, because the engine reads the result
    // by it: 'l' is a long.
    static const ScriptFunctionEntry functions[] = {
        SCRIPT_FUNCTION("postscript-dc-create", 'l', clipsPostScriptDCCreate),
        SCRIPT_FUNCTION("memory-dc-create", 'l', clipsMemoryDCCreate),
        SCRIPT_FUNCTION("memory-dc-select-object", 'l', clipsMemoryDCSelectObject),
        SCRIPT_FUNCTION("printer-dc-create", 'l', clipsPrinterDCCreate),
        SCRIPT_FUNCTION("metafile-dc-create", 'l', clipsMetaFileDCCreate),
        SCRIPT_FUNCTION("metafile-dc-close", 'l', clipsMetaFileDCClose),
        SCRIPT_FUNCTION("metafile-delete", 'l', clipsMetaFileDelete),
        SCRIPT_FUNCTION("metafile-set-clipboard", 'l', clipsMetaFileSetClipboard),
        SCRIPT_FUNCTION("make-metafile-placeable", 'l', clipsMakeMetaFilePlaceable),
        SCRIPT_FUNCTION("dc-delete", 'l', clipsDCDelete),
    };
    DefineScriptFunctions(functions);
}

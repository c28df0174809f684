// The shared hierarchy locks and the hierarchy's service hooks, made on first use.
#include "hierarchy/hierarchy_locks.h"

#include "hierarchy/hierarchy_services.h"
#include "platform/thread.h"

#include <string>
#include <vector>

namespace Tovik {

// The locks live as long as the process: engine threads are never joined, so a worker can still take one
// (while it lets go of a hierarchy, say) after the exit handlers have destroyed the static objects.
CCriticalSection& GetHierarchyChildListLock()
{
    static CCriticalSection* lock = new CCriticalSection; // never destroyed: see the note above
    return *lock;
}

CCriticalSection& GetHierarchyLoadLock()
{
    static CCriticalSection* lock = new CCriticalSection; // never destroyed: see the note above
    return *lock;
}

CCriticalSection& GetHierarchyRenderLock()
{
    static CCriticalSection* lock = new CCriticalSection; // never destroyed: see the note above
    return *lock;
}

CCriticalSection& GetHierarchyUpdateLock()
{
    static CCriticalSection* lock = new CCriticalSection; // never destroyed: see the note above
    return *lock;
}

SHierarchyServices& GetHierarchyServices()
{
    static SHierarchyServices services;
    return services;
}

std::vector<std::string> ListWaitingHierarchyServices()
{
    const SHierarchyServices& s = GetHierarchyServices();
    // Every hook with the folder that answers it; the engine's own managers (file system, renderer,
    // localisation) are handed over by the composition root.
    const struct {
        bool set;
        const char* name;
        const char* folder;
    } hooks[] = {
        {s.editorListener != nullptr, "editorListener", "engine"},
        {s.fileSystem != nullptr, "fileSystem", "engine"},
        {bool(s.hasRenderer), "hasRenderer", "engine"},
        {bool(s.setDrawOrder), "setDrawOrder", "engine"},
        {bool(s.renderFrame), "renderFrame", "engine"},
        {bool(s.takeRendererTime), "takeRendererTime", "engine"},
        {bool(s.resetInput), "resetInput", "input"},
        {bool(s.isPickingBlocked), "isPickingBlocked", "input"},
        {bool(s.forgetWidget), "forgetWidget", "widgets"},
        {bool(s.widgetInputState), "widgetInputState", "widgets"},
        {bool(s.isFading), "isFading", "widgets"},
        {bool(s.fadeIn), "fadeIn", "widgets"},
        {bool(s.fadeOut), "fadeOut", "widgets"},
        {bool(s.setAlpha), "setAlpha", "widgets"},
        {bool(s.handleDialogClose), "handleDialogClose", "game (dialogs)"},
        {bool(s.mouseLeave), "mouseLeave", "widgets"},
        {bool(s.getWorldPosition), "getWorldPosition", "hierarchy"},
        {bool(s.setWorldPosition), "setWorldPosition", "hierarchy"},
        {bool(s.dialogOpened), "dialogOpened", "project"},
        {bool(s.dialogStackChanged), "dialogStackChanged", "project"},
        {bool(s.findTemplate), "findTemplate", "project"},
        {bool(s.queueDelete), "queueDelete", "project"},
        {bool(s.reportGameEvent), "reportGameEvent", "project"},
        {bool(s.registerMechanicsSound), "registerMechanicsSound", "project"},
        {bool(s.playMechanicsSound), "playMechanicsSound", "project"},
        {bool(s.isFastForwarding), "isFastForwarding", "project"},
        {bool(s.pauseLipsyncComment), "pauseLipsyncComment", "game (comments)"},
        {bool(s.fireAction), "fireAction", "logic"},
        {bool(s.checkCondition), "checkCondition", "logic"},
        {bool(s.pruneTrack), "pruneTrack", "scenario"},
        {bool(s.prepareLipsync), "prepareLipsync", "game (comments)"},
        {bool(s.hasTextKey), "hasTextKey", "engine"},
        {bool(s.collectSoundScriptFiles), "collectSoundScriptFiles", "audio"},
        {bool(s.playSound), "playSound", "audio"},
    };
    std::vector<std::string> waiting;
    for (const auto& hook : hooks)
        if (!hook.set)
            waiting.push_back(std::string(hook.name) + " (" + hook.folder + ")");
    return waiting;
}

} // namespace Tovik

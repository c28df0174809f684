// What the object hierarchy asks of the managers and folders around it (editor notifications, file system,
// input, widgets, the project, actions and conditions, localisation, sounds). Each folder installs its
// hooks at its registration, the engine core its managers when it creates them; an unset hook means the
// service is absent and the hierarchy does without it.
#pragma once

#include "core/service_hooks.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CEditorModeDispatcher;
class CHierarchy;
class CHierarchyObject;
class CSoundInstance;
class IFileSystem;
struct vec2;

// A game event for the project's achievements tracker.
struct SGameEventReport {
    int code = 0;
    std::shared_ptr<CHierarchyObject> object;
    float delay = 0;
    bool timed = false;
    int category = 0;
    int param = 0;
};

// How a widget takes part in hit testing.
enum EWidgetInputState : int {
    WIDGET_NONE = 0,     // not a widget
    WIDGET_NO_INPUT = 1, // a widget whose "No Input" flag is set
    WIDGET_REFUSED = 2,  // input enabled, but the active-widgets filter refuses it
    WIDGET_ACCEPTED = 3, // input enabled and accepted by the filter
};

// What an action fired or a condition checked answers (IHierarchyLogic).
enum ELogicResult : int {
    LOGIC_NOT_APPLICABLE = -1, // the object is not an action (condition)
    LOGIC_FALSE = 0,
    LOGIC_TRUE = 1,
};

// The hooks, each once: X(name, signature, the folder or subsystem that answers it).
// Input: reset of the input state (keep modifiers), the picking block (the pointer lies outside the scene
// and the cursor blocks), and forgetting a deleted object in the widgets input manager.
#define TOVIK_HIERARCHY_INPUT_HOOKS(X)                                                                       \
    X(resetInput, void(bool keepModifiers), "input")                                                         \
    X(isPickingBlocked, bool(), "input")                                                                     \
    X(forgetWidget, void(const std::shared_ptr<CHierarchyObject>&), "widgets")
// Widgets: the hit-test state of an object (EWidgetInputState), fading, alpha, mouse leave.
#define TOVIK_HIERARCHY_WIDGET_HOOKS(X)                                                                      \
    X(widgetInputState, int(const CHierarchyObject&), "widgets")                                             \
    X(isFading, bool(const std::shared_ptr<CHierarchyObject>&), "widgets")                                   \
    X(fadeIn, void(const std::shared_ptr<CHierarchyObject>&, float seconds), "widgets")                      \
    X(fadeOut, void(const std::shared_ptr<CHierarchyObject>&, float seconds), "widgets")                     \
    X(setAlpha, void(const std::shared_ptr<CHierarchyObject>&, float alpha), "widgets")                      \
    X(mouseLeave, void(const std::shared_ptr<CHierarchyObject>&), "widgets")
// 2D objects: the world position of an object (false when it has none) and setting it back.
#define TOVIK_HIERARCHY_POSITION_HOOKS(X)                                                                    \
    X(getWorldPosition, bool(const std::shared_ptr<CHierarchyObject>&, vec2& out), "hierarchy")              \
    X(setWorldPosition, void(const std::shared_ptr<CHierarchyObject>&, const vec2&), "hierarchy")
// The project of a hierarchy: dialog notifications, templates, game events, mechanics sounds, the
// fast-forward and the playing lip-synced comment. The project layer ignores calls for hierarchies that
// have no project; the mechanics sounds go to the project's published table whatever the hierarchy (which
// may be empty).
#define TOVIK_HIERARCHY_PROJECT_HOOKS(X)                                                                     \
    X(dialogOpened, void(const std::shared_ptr<CHierarchy>&, bool stackWasEmpty), "project")                 \
    X(dialogStackChanged, void(const std::shared_ptr<CHierarchy>&, bool stackIsEmpty), "project")            \
    X(findTemplate,                                                                                          \
      std::shared_ptr<CHierarchyObject>(const std::shared_ptr<CHierarchy>&, const std::string& name,         \
                                        int contentKind),                                                    \
      "project")                                                                                             \
    X(reportGameEvent, void(const std::shared_ptr<CHierarchy>&, const SGameEventReport&), "project")         \
    X(registerMechanicsSound, void(const std::shared_ptr<CHierarchy>&, const std::string&), "project")       \
    X(playMechanicsSound, bool(const std::shared_ptr<CHierarchy>&, const std::string&), "project")           \
    X(isFastForwarding, bool(const std::shared_ptr<CHierarchy>&), "project")
// Animation tracks and lip-sync comments, for the editor's clean-up: prune a track's keys (true when the
// track holds neither actions nor keys afterwards), and prepare a comment's lip-sync data.
#define TOVIK_HIERARCHY_CLEANUP_HOOKS(X)                                                                     \
    X(pruneTrack, bool(const std::shared_ptr<CHierarchyObject>&), "scenario")
// Localisation and sound scripts for the map reports, and the sound manager's playing of a sound script
// by name (empty when nothing plays).
#define TOVIK_HIERARCHY_TEXT_AND_SOUND_HOOKS(X)                                                              \
    X(hasTextKey, bool(const std::string&), "engine")                                                        \
    X(collectSoundScriptFiles, void(const std::string& script, std::vector<std::string>& files), "audio")    \
    X(playSound, std::shared_ptr<CSoundInstance>(const std::string& name), "audio")
#define TOVIK_HIERARCHY_HOOKS(X)                                                                             \
    TOVIK_HIERARCHY_INPUT_HOOKS(X)                                                                           \
    TOVIK_HIERARCHY_WIDGET_HOOKS(X)                                                                          \
    TOVIK_HIERARCHY_POSITION_HOOKS(X)                                                                        \
    TOVIK_HIERARCHY_PROJECT_HOOKS(X)                                                                         \
    TOVIK_HIERARCHY_CLEANUP_HOOKS(X)                                                                         \
    TOVIK_HIERARCHY_TEXT_AND_SOUND_HOOKS(X)

struct SHierarchyServices {
    // The engine's managers, handed over by the composition root while the engine lives.
    // Editor-mode dispatcher; empty: no notification is sent.
    std::shared_ptr<CEditorModeDispatcher> editorListener;
    // The engine's file system; empty: map files cannot be opened.
    std::shared_ptr<IFileSystem> fileSystem;

    TOVIK_HIERARCHY_HOOKS(TOVIK_DECLARE_HOOK)
};

// The process-wide set of hooks.
SHierarchyServices& GetHierarchyServices();

// The actions and conditions of the logic folder: an event's or a list's members fired as actions and
// checked as conditions, each answering an ELogicResult (LOGIC_NOT_APPLICABLE for an object that is none).
// Installed by the logic folder's registration; without it no event fires and no condition applies.
class IHierarchyLogic {
public:
    virtual ~IHierarchyLogic() = default;
    virtual int FireAction(const std::shared_ptr<CHierarchyObject>& action) = 0;
    virtual int CheckCondition(const std::shared_ptr<CHierarchyObject>& condition) = 0;
};
// Installs the logic (empty uninstalls it) and gives back the one it replaces.
std::shared_ptr<IHierarchyLogic> InstallHierarchyLogic(std::shared_ptr<IHierarchyLogic> logic);
IHierarchyLogic* HierarchyLogic();

// What a map asks of the game's rooms above this folder, one interface a room, each installed by its
// room's registration; without the room the step is skipped.
// The scene room: a lip-sync comment action prepares its lip-sync documents (for the reports' clean-up).
class IHierarchyScene {
public:
    virtual ~IHierarchyScene() = default;
    virtual void PrepareLipsync(const std::shared_ptr<CHierarchyObject>& action) = 0;
};
// The HUD room: a map that is left ends the lip-synced comment that speaks.
class IHierarchyHud {
public:
    virtual ~IHierarchyHud() = default;
    virtual void PauseLipsyncComment() = 0;
};
// The dialogs room: a dialog closed from the stack runs its own accept or cancel, between the trigger and
// the event list.
class IHierarchyDialogs {
public:
    virtual ~IHierarchyDialogs() = default;
    virtual void HandleDialogClose(const std::shared_ptr<CHierarchyObject>& dialog, bool cancel) = 0;
};
// Installs a room's answers (empty uninstalls them) and gives back the ones it replaces.
std::shared_ptr<IHierarchyScene> InstallHierarchyScene(std::shared_ptr<IHierarchyScene> scene);
std::shared_ptr<IHierarchyHud> InstallHierarchyHud(std::shared_ptr<IHierarchyHud> hud);
std::shared_ptr<IHierarchyDialogs> InstallHierarchyDialogs(std::shared_ptr<IHierarchyDialogs> dialogs);
IHierarchyScene* HierarchyScene();
IHierarchyHud* HierarchyHud();
IHierarchyDialogs* HierarchyDialogs();

// Appends the hooks that nothing has installed, each as "hook (the folder or subsystem that answers it)".
void ListWaitingHierarchyServices(std::vector<std::string>& names);

} // namespace Tovik

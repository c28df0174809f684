// What the object hierarchy asks of the managers around it (editor notifications, file system, graphics
// renderer, input, widgets, actions and conditions, localisation). The engine core fills the hooks when it
// creates its managers; an unset hook means the service is absent and the hierarchy does without it.
#pragma once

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

// Results of the action and condition hooks.
enum ELogicResult : int {
    LOGIC_NOT_APPLICABLE = -1, // the object is not an action (condition)
    LOGIC_FALSE = 0,
    LOGIC_TRUE = 1,
};

struct SHierarchyServices {
    // Editor-mode dispatcher; empty: no notification is sent.
    std::shared_ptr<CEditorModeDispatcher> editorListener;
    // The engine's file system; empty: map files cannot be opened.
    std::shared_ptr<IFileSystem> fileSystem;

    // Graphics renderer: present, reset of the draw-order counter, drawing of the submitted render
    // targets, and the accumulated renderer time in milliseconds (reset by the call).
    std::function<bool()> hasRenderer;
    std::function<void(uint32_t)> setDrawOrder;
    std::function<void()> renderFrame;
    std::function<int32_t()> takeRendererTime;

    // Input: reset of the input state (keep modifiers), the picking block (the pointer lies outside the
    // scene and the cursor blocks), and forgetting a deleted object in the widgets input manager.
    std::function<void(bool keepModifiers)> resetInput;
    std::function<bool()> isPickingBlocked;
    std::function<void(const std::shared_ptr<CHierarchyObject>&)> forgetWidget;

    // Widgets: the hit-test state of an object (EWidgetInputState).
    std::function<int(const CHierarchyObject&)> widgetInputState;

    // Widgets and dialogs: fading, alpha, the dialog's own accept or cancel handling, mouse leave.
    std::function<bool(const std::shared_ptr<CHierarchyObject>&)> isFading;
    std::function<void(const std::shared_ptr<CHierarchyObject>&, float seconds)> fadeIn;
    std::function<void(const std::shared_ptr<CHierarchyObject>&, float seconds)> fadeOut;
    std::function<void(const std::shared_ptr<CHierarchyObject>&, float alpha)> setAlpha;
    std::function<void(const std::shared_ptr<CHierarchyObject>&, bool cancel)> handleDialogClose;
    std::function<void(const std::shared_ptr<CHierarchyObject>&)> mouseLeave;

    // 2D objects: the world position of an object (false when it has none) and setting it back.
    std::function<bool(const std::shared_ptr<CHierarchyObject>&, vec2& out)> getWorldPosition;
    std::function<void(const std::shared_ptr<CHierarchyObject>&, const vec2&)> setWorldPosition;

    // The project of a hierarchy: dialog notifications, templates, deferred deletion, game events,
    // mechanics sounds and the playing lip-synced comment. The project layer ignores calls for
    // hierarchies that have no project; the mechanics sounds go to the project's published table whatever
    // the hierarchy (which may be empty).
    std::function<void(const std::shared_ptr<CHierarchy>&, bool stackWasEmpty)> dialogOpened;
    std::function<void(const std::shared_ptr<CHierarchy>&, bool stackIsEmpty)> dialogStackChanged;
    std::function<std::shared_ptr<CHierarchyObject>(const std::shared_ptr<CHierarchy>&,
                                                    const std::string& name, int contentKind)>
        findTemplate;
    std::function<void(const std::shared_ptr<CHierarchy>&, const std::shared_ptr<CHierarchyObject>&)>
        queueDelete;
    std::function<void(const std::shared_ptr<CHierarchy>&, const SGameEventReport&)> reportGameEvent;
    std::function<void(const std::shared_ptr<CHierarchy>&, const std::string&)> registerMechanicsSound;
    std::function<bool(const std::shared_ptr<CHierarchy>&, const std::string&)> playMechanicsSound;
    std::function<bool(const std::shared_ptr<CHierarchy>&)> isFastForwarding;
    std::function<void()> pauseLipsyncComment;

    // Actions and conditions: fire an action / check a condition (ELogicResult).
    std::function<int(const std::shared_ptr<CHierarchyObject>&)> fireAction;
    std::function<int(const std::shared_ptr<CHierarchyObject>&)> checkCondition;

    // Animation tracks and lip-sync comments, for the editor's clean-up: prune a track's keys (true when
    // the track holds neither actions nor keys afterwards), and prepare a comment's lip-sync data.
    std::function<bool(const std::shared_ptr<CHierarchyObject>&)> pruneTrack;
    std::function<void(const std::shared_ptr<CHierarchyObject>&)> prepareLipsync;

    // Localisation and sound scripts, for the map reports.
    std::function<bool(const std::string&)> hasTextKey;
    std::function<void(const std::string& script, std::vector<std::string>& files)> collectSoundScriptFiles;

    // Sounds: plays a sound script by name through the sound manager (empty when nothing plays).
    std::function<std::shared_ptr<CSoundInstance>(const std::string& name)> playSound;
};

// The process-wide set of hooks.
SHierarchyServices& GetHierarchyServices();

// The hooks that no built folder has installed, each as "hook (the folder that will provide it)".
std::vector<std::string> ListWaitingHierarchyServices();

} // namespace Tovik

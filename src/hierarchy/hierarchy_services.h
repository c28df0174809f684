// What the object hierarchy asks of the managers and folders around it (editor notifications, file system,
// input, widgets, the project, actions and conditions, localisation, sounds). Each folder installs its one
// interface at its registration, the engine core its managers when it creates them; an interface not
// installed means the service is absent and the hierarchy does without it.
#pragma once

#include <cstdint>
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

struct SHierarchyServices {
    // The engine's managers, handed over by the composition root while the engine lives.
    // Editor-mode dispatcher; empty: no notification is sent.
    std::shared_ptr<CEditorModeDispatcher> editorListener;
    // The engine's file system; empty: map files cannot be opened.
    std::shared_ptr<IFileSystem> fileSystem;
};

// The process-wide record of the managers.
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
// the event list; a dialog dismissed (closed by no answer of the player's) goes home at once answering
// nothing.
class IHierarchyDialogs {
public:
    virtual ~IHierarchyDialogs() = default;
    virtual void HandleDialogClose(const std::shared_ptr<CHierarchyObject>& dialog, bool cancel) = 0;
    // False for an object on the stack that is no dialog of the room: the map closes it as a widget.
    virtual bool DismissDialog(const std::shared_ptr<CHierarchyObject>& dialog) = 0;
};
// What a map asks of the engine's folders above this one, one interface a folder, each installed by its
// folder's registration (the texts by the composition root while the engine lives); without it the step is
// skipped and the question answers false or empty.
// The input folder: resetting the input state (keeping the modifiers when asked) when every flight has
// ended, and the picking block (the pointer lies outside the scene and the cursor blocks).
class IHierarchyInput {
public:
    virtual ~IHierarchyInput() = default;
    virtual void ResetInput(bool keepModifiers) = 0;
    virtual bool IsPickingBlocked() = 0;
};
// The widgets folder: an object's part in hit testing (EWidgetInputState), the widgets input manager's
// forgetting of a deleted object, and a widget's fading, alpha and mouse leave; objects that are no widget
// answer WIDGET_NONE and are left alone.
class IHierarchyWidgets {
public:
    virtual ~IHierarchyWidgets() = default;
    virtual int WidgetInputState(const CHierarchyObject& object) = 0;
    virtual void ForgetWidget(const std::shared_ptr<CHierarchyObject>& object) = 0;
    virtual bool IsFading(const std::shared_ptr<CHierarchyObject>& object) = 0;
    virtual void FadeIn(const std::shared_ptr<CHierarchyObject>& object, float seconds) = 0;
    virtual void FadeOut(const std::shared_ptr<CHierarchyObject>& object, float seconds) = 0;
    virtual void SetAlpha(const std::shared_ptr<CHierarchyObject>& object, float alpha) = 0;
    virtual void MouseLeave(const std::shared_ptr<CHierarchyObject>& object) = 0;
};
// The project folder, for the project of a map: dialog notifications, templates, game events for the
// achievements, the mechanics sounds and the fast-forward. Calls for maps that have no project are ignored;
// the mechanics sounds go to the project's published table whatever the map (which may be empty).
class IHierarchyProject {
public:
    virtual ~IHierarchyProject() = default;
    virtual void DialogOpened(const std::shared_ptr<CHierarchy>& map, bool stackWasEmpty) = 0;
    virtual void DialogStackChanged(const std::shared_ptr<CHierarchy>& map, bool stackIsEmpty) = 0;
    virtual std::shared_ptr<CHierarchyObject> FindTemplate(const std::shared_ptr<CHierarchy>& map,
                                                           const std::string& name, int contentKind) = 0;
    virtual void ReportGameEvent(const std::shared_ptr<CHierarchy>& map, const SGameEventReport& report) = 0;
    virtual void RegisterMechanicsSound(const std::shared_ptr<CHierarchy>& map, const std::string& cue) = 0;
    virtual bool PlayMechanicsSound(const std::shared_ptr<CHierarchy>& map, const std::string& cue) = 0;
    virtual bool IsFastForwarding(const std::shared_ptr<CHierarchy>& map) = 0;
};
// The scenario folder, for the editor's clean-up: prunes a track's keys (true when the track holds neither
// actions nor keys afterwards; false for an object that is no track).
class IHierarchyScenario {
public:
    virtual ~IHierarchyScenario() = default;
    virtual bool PruneTrack(const std::shared_ptr<CHierarchyObject>& track) = 0;
};
// The audio folder: the sound manager's playing of a sound script by name (empty when nothing plays) and
// the sample files of a script, for the map reports.
class IHierarchyAudio {
public:
    virtual ~IHierarchyAudio() = default;
    virtual std::shared_ptr<CSoundInstance> PlaySound(const std::string& name) = 0;
    virtual void CollectSoundScriptFiles(const std::string& script, std::vector<std::string>& files) = 0;
};
// The engine's texts, for the map reports: whether the localisation knows a key.
class IHierarchyTexts {
public:
    virtual ~IHierarchyTexts() = default;
    virtual bool HasTextKey(const std::string& key) = 0;
};
std::shared_ptr<IHierarchyInput> InstallHierarchyInput(std::shared_ptr<IHierarchyInput> input);
std::shared_ptr<IHierarchyWidgets> InstallHierarchyWidgets(std::shared_ptr<IHierarchyWidgets> widgets);
std::shared_ptr<IHierarchyProject> InstallHierarchyProject(std::shared_ptr<IHierarchyProject> project);
std::shared_ptr<IHierarchyScenario> InstallHierarchyScenario(std::shared_ptr<IHierarchyScenario> scenario);
std::shared_ptr<IHierarchyAudio> InstallHierarchyAudio(std::shared_ptr<IHierarchyAudio> audio);
std::shared_ptr<IHierarchyTexts> InstallHierarchyTexts(std::shared_ptr<IHierarchyTexts> texts);
IHierarchyInput* HierarchyInput();
IHierarchyWidgets* HierarchyWidgets();
IHierarchyProject* HierarchyProject();
IHierarchyScenario* HierarchyScenario();
IHierarchyAudio* HierarchyAudio();
IHierarchyTexts* HierarchyTexts();

// Installs a room's answers (empty uninstalls them) and gives back the ones it replaces.
std::shared_ptr<IHierarchyScene> InstallHierarchyScene(std::shared_ptr<IHierarchyScene> scene);
std::shared_ptr<IHierarchyHud> InstallHierarchyHud(std::shared_ptr<IHierarchyHud> hud);
std::shared_ptr<IHierarchyDialogs> InstallHierarchyDialogs(std::shared_ptr<IHierarchyDialogs> dialogs);
IHierarchyScene* HierarchyScene();
IHierarchyHud* HierarchyHud();
IHierarchyDialogs* HierarchyDialogs();

// Appends the folders' answers that nothing has installed, each as "interface (the folder that answers it)".
void ListWaitingHierarchyServices(std::vector<std::string>& names);

} // namespace Tovik

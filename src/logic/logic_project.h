// ILogicProject: what actions and conditions ask of the running project (scene kind, game content, main
// menu, maps of project nodes, saves, the return to the menu). The project folder, which sits above this
// one, implements it and installs its lookup with SetLogicProjectLookup; until then every question gets
// the empty answer of the null project.
#pragma once

#include <functional>
#include <memory>

namespace Tovik {

class CHierarchy;
class CHierarchyObject;
struct SGameObjects;

class ILogicProject {
public:
    virtual ~ILogicProject() = default;

    // The running content part: 0 main game, 1 collector's part, 2 extras; 4 when no content runs.
    virtual int GetGameContentType() const = 0;
    // The kind of the shown scene: 0 location, 1 hidden-object game, 2 cut-scene, 3 minigame, 4 diary,
    // 5 zoom, 6 main menu, 7 dialog, 8 unspecified (also when no map is shown).
    virtual int GetCurrentSceneType() const = 0;
    // The project node whose map is shown, and that map; empty when none.
    virtual std::shared_ptr<CHierarchyObject> GetCurrentMapNode() const = 0;
    virtual std::shared_ptr<CHierarchy> GetActiveMap() const = 0;
    // The map hierarchy loaded for a project node; empty when the node is not loaded.
    virtual std::shared_ptr<CHierarchy>
    GetNodeHierarchy(const std::shared_ptr<CHierarchyObject>& node) const = 0;
    // The last map switch left a node marked "Is Main Menu".
    virtual bool IsOpenedFromMainMenu() const = 0;
    // The project's edition flag "is_ce".
    virtual bool IsCE() const = 0;
    virtual bool IsGamePaused() const = 0;
    virtual bool IsFastForwarding() const = 0;
    // The game plays itself until the "Stop Conditions" of stopTarget hold (the project keeps it weakly);
    // with resources, frames are drawn and maps make their graphics meanwhile. False without a project.
    virtual bool FastForwardUntil(const std::shared_ptr<CHierarchyObject>& stopTarget,
                                  bool withResources) = 0;
    // The duration of the map-switch fader of that direction (0 in, 1 out) and kind (0 map, 1 cut-scene,
    // 2 main menu); 0.5 seconds when none is registered.
    virtual float GetFaderDuration(int direction, int kind) const = 0;
    // The design width of the project's scenes (1024, or 1280 or 1366 for wide projects; the height is
    // 768); 0 when there is no project.
    virtual int GetSceneWidth() const = 0;
    // Asks for an autosave at the next map switch (ignored for the extras part and while fast-forwarding).
    virtual void RequestSave() = 0;
    // Leaves for the main menu at the next update.
    virtual void ReturnToMainMenuNow() = 0;
    // Closes the game window.
    virtual void QuitGame() = 0;
    // Tells the project's host that a cutscene starts (true) or ends (false).
    virtual void NotifyHostCutscene(bool started) = 0;
    // The objects of every map the project names (its dialogs, places, minigames, cutscenes...), read once
    // at the first ask; empty when there is no project or one of its maps is only in binary form (a pack,
    // whose maps the pack tool checked together when it made it).
    virtual std::shared_ptr<const SGameObjects> GetObjectsOfEveryMap() = 0;
};

// The project of the hierarchy that holds object; empty when the object belongs to no project.
using LogicProjectLookup = std::function<std::shared_ptr<ILogicProject>(const CHierarchyObject& object)>;

// Installed by the project's registration; an empty lookup removes it.
void SetLogicProjectLookup(LogicProjectLookup lookup);
bool HasLogicProjectLookup();

// The project of object, or the null project (empty pointers, content 4, scene 8, false, fader 0.5 s,
// requests ignored) when there is none. Never empty.
std::shared_ptr<ILogicProject> GetLogicProject(const CHierarchyObject& object);

// Something the story saves changed by the object (an action's work, an item box's content): the project
// of its map is asked for the save soon after, while a game content part runs (the menu and the maps
// outside a story ask nothing; the project itself ignores the extras part and a run of the game by itself).
void NoteStoryChange(const CHierarchyObject& object);

} // namespace Tovik

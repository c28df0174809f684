// The project's sides that the game layer asks about, each a small interface of its own: the display, the
// maps and the content part being played, the dialogs, the tap feedback and the fast-forward. The game layer
// includes this header instead of the whole project; `CProject` implements every side.
#pragma once

#include "core/math_types.h"

#include <memory>
#include <string>

namespace Tovik {

class CHierarchy;
class CHierarchyObject;
class CProject;
class CProject_Achievements;
class CProject_GameContent;
class CProject_Hierarchy;
class CProject_TapSettings;

// The display: the design and screen sizes, the scene width, the window modes the options dialog offers.
class IProjectDisplay {
public:
    virtual const vec2& GetScreenSize() const = 0;
    virtual int GetDesignWidth() const = 0;
    virtual int GetDesignHeight() const = 0;
    virtual int GetSceneWidth() const = 0;
    // The table entry of "Native Resolution".
    virtual const vec2& GetNativeResolution() const = 0;
    virtual bool IsWidescreenActive() const = 0;
    virtual bool IsSceneDeformationOverridden() const = 0;
    virtual bool IsFullScreen() const = 0;
    virtual bool IsAspectCorrectionOn() const = 0;
    virtual bool IsAspectMismatch() const = 0;
    virtual bool IsWindowedModePossible() const = 0;
    virtual bool SetAspectCorrection(bool on) = 0;
    virtual bool SetFullScreen(bool on) = 0;
    virtual void ShowBadScreenSizeDialog() = 0;

protected:
    ~IProjectDisplay() = default;
};

// The maps and the content part being played: the active map, each node's map, the content part and its
// type, the edition, the pause, saving after progress, removals at the end of the frame.
class IProjectPlay {
public:
    virtual std::shared_ptr<CHierarchy> GetActiveMap() const = 0;
    virtual std::shared_ptr<CHierarchy>
    GetNodeHierarchy(const std::shared_ptr<CProject_Hierarchy>& node) const = 0;
    virtual bool IsCurrentNodeHOGame() const = 0;
    virtual std::shared_ptr<CProject_GameContent> GetGameContent() const = 0;
    virtual int GetGameContentType() const = 0;
    // The achievements node of the project file; empty when it has none or the start-up job still runs.
    virtual std::shared_ptr<CProject_Achievements> GetAchievements() const = 0;
    virtual bool IsCE() const = 0;
    virtual bool IsGamePaused() const = 0;
    // Actions, minigames and dialogs call it after the player made progress.
    virtual void RequestSave() = 0;
    // A game was won (a minigame, a hidden-object scene or round): the save is written at once, at the end
    // of the frame (or by the switch already under way), in the extras part too, where the rest of the
    // player's progress is kept when the part is left or the game ends; a win is what a player counts on
    // finding again, also after a crash that comes before the player leaves the place.
    virtual void RequestSaveOfWin() = 0;
    virtual void QueueRemoval(const std::shared_ptr<CHierarchyObject>& object) = 0;

protected:
    ~IProjectPlay() = default;
};

// The dialogs of the current content part.
class IProjectDialogs {
public:
    // The first object of the class in the dialogs map of the current content type, else of each lower type
    // down to 0; empty when none is found or it is not a dialog.
    virtual std::shared_ptr<CHierarchyObject> FindDialog(const std::string& className) const = 0;
    virtual std::shared_ptr<CHierarchyObject> FindInGameMenu() const = 0;

protected:
    ~IProjectDialogs() = default;
};

// The tap feedback: the settings offered first and the indicator an event shows.
class IProjectTaps {
public:
    virtual std::shared_ptr<CProject_TapSettings> GetTapSettings() const = 0;
    virtual bool ShowTapIndicator(const std::string& eventName, const vec2& position) = 0;

protected:
    ~IProjectTaps() = default;
};

// The fast-forward, as the game layer sees it: whether the game is playing itself.
class IProjectFastForward {
public:
    virtual bool IsFastForwarding() const = 0;

protected:
    ~IProjectFastForward() = default;
};

// Each side of a project, sharing its ownership; empty for no project.
std::shared_ptr<IProjectDisplay> ProjectDisplay(const std::shared_ptr<CProject>& project);
std::shared_ptr<IProjectPlay> ProjectPlay(const std::shared_ptr<CProject>& project);
std::shared_ptr<IProjectDialogs> ProjectDialogs(const std::shared_ptr<CProject>& project);
std::shared_ptr<IProjectTaps> ProjectTaps(const std::shared_ptr<CProject>& project);
std::shared_ptr<IProjectFastForward> ProjectFastForward(const std::shared_ptr<CProject>& project);
// The project as an object of its map (its name, its children); empty for no project.
std::shared_ptr<CHierarchyObject> ProjectObject(const std::shared_ptr<CProject>& project);
// The running project (empty when none is made).
std::shared_ptr<CProject> RunningProject();

} // namespace Tovik

// ISaveHost: what the save asks of the game it saves, and nothing more: whether a save may be taken now,
// the parts of the unit the game holds, and how the player is told of a failure. `CProject` is the host;
// `CSave` (project/save.h) decides the rest on its own.
#pragma once

#include "project/project_nodes.h"

#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CHierarchy;
class CProject_Achievements;

class ISaveHost {
public:
    // ---- whether a save may be taken now ----
    // The game writes no save of the story (its project turns saving off).
    virtual bool IsSavingDisabled() const = 0;
    virtual bool IsFastForwarding() const = 0;
    // The content type of the part being played (CProject_GameContent::kExtrasContentType: the extras part).
    virtual int GetGameContentType() const = 0;
    // The part being played; empty outside one.
    virtual std::shared_ptr<CProject_GameContent> GetGameContent() const = 0;
    // The player stands in a node of a content part.
    virtual bool IsInStory() const = 0;
    // A switch that saves is asked for: under way, its fade-out begun, a jump asked for, or a switcher of
    // the active map activated and waiting to be taken.
    virtual bool IsSwitchQueued() = 0;
    virtual std::shared_ptr<CHierarchy> GetActiveMap() const = 0;
    // Something the player is in the middle of holds the progress save (asked every frame; a dialog shown
    // over the place holds nothing, the save sets it aside while it takes the place): an item in hand (saved
    // once it is put down or used), or a round of a node that holds the save under way (saved by its win
    // or by the switch that leaves it).
    virtual bool IsProgressSaveHeld() const = 0;
    // The sequence of the change itself still plays: an object of the active map in flight (the walk passes
    // resting subtrees by); for the progress save, found items still presented by their window hold
    // nothing.
    virtual bool IsSaveHeldByFlight(bool progress) const = 0;

    // ---- the unit's parts ----
    virtual std::shared_ptr<CProject_Achievements> GetAchievements() const = 0;
    // The open dialogs of the active map stand aside for a write (true) and come back after it (false): the
    // write holds the game as it stands under them.
    virtual void SetOpenDialogsAside(bool aside) = 0;
    // The maps of the part's save slot, taken as the player's: without the running game's own objects (its
    // cursor) in the active map. False when they could not be taken.
    virtual bool CollectPartMaps(const std::shared_ptr<CProject_GameContent>& content,
                                 const CProject_GameContent::SSaveSlot& slot,
                                 std::vector<CProject_GameContent::SSaveEntry>& entries) = 0;

    // ---- telling the player ----
    // Shows the box that tells the player the game could not be saved, its text the localisation key;
    // false when the game has no such box or no map to show it over.
    virtual bool ShowSaveFailedBox(const std::string& textKey) = 0;
    // Whether that box stands on a map's stack (shown, or fading in), not answered yet.
    virtual bool IsSaveFailedBoxShown() const = 0;
    // The box goes home unanswered (the switch leaves the map it stands over).
    virtual void PutSaveFailedBoxAway() = 0;
    // The game quits with a save that could not be written: the player is asked outside the game's window
    // (its text the localisation key) whether the game tries again or quits without it.
    enum class EQuitAnswer {
        kTryAgain,
        // Quit without it: the player's answer, or no box could be shown.
        kQuitWithout,
        // The game is asked to end (a SIGTERM, a logout) before or while the box is up.
        kEnded,
    };
    virtual EQuitAnswer TellSaveFailedAtQuit(const std::string& textKey) = 0;

protected:
    ~ISaveHost() = default;
};

} // namespace Tovik

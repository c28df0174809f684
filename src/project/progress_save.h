// IProgressSave: what the achievements ask of the save that writes their progress file with the player's
// other files, and nothing more. `CSave` (project/save.h) answers; the achievements reach it through the
// project without knowing the save's policy.
#pragma once

#include "profiles/profile.h"
#include "project/project_nodes.h"

#include <string>
#include <vector>

namespace Tovik {

class IProgressSave {
public:
    // Whether the caller runs on the game's thread, the one that takes the save's units.
    virtual bool IsOnGameThread() const = 0;
    // The player files and the progress file written alone, on the save's job (asked of the game's thread
    // from another); true when they are handed or asked.
    virtual bool WritePlayerFiles() = 0;
    // What the save holds unwritten of a story pack (an engine path without ".zul"), its entries when held.
    virtual IPlayerFilesKeeper::EHeld
    FindHeldPack(const std::string& pack, std::vector<CProject_GameContent::SSaveEntry>& entries) = 0;
    // The story is finished: its save packs are removed by the next save.
    virtual void RequestStoryEnd(std::vector<std::string> packs) = 0;
    // The player is deleted: nothing of hers a failed save kept is written after.
    virtual void ForgetPlayer(const IProfile& player) = 0;

protected:
    ~IProgressSave() = default;
};

} // namespace Tovik

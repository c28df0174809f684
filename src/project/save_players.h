// ISavePlayers: what the save asks of the players' profiles, in one place: who is listed, whose file a path
// is, who the current player is (the one a failure is told to), and who has a save on disk. The profile
// manager answers by default; the save asks nothing of the profiles but through it.
#pragma once

#include "profiles/profile.h"

#include <string>

namespace Tovik {

class ISavePlayers {
public:
    virtual ~ISavePlayers() = default;
    // The folder of the player files and save packs, ending in '/' (empty without profiles).
    virtual std::string ProfileFolder() const = 0;
    // ---- who is listed (without players listed, every file is a listed one's)
    // Whether a save slot's name (without its folder) is one of a listed player's slots.
    virtual bool IsSlotOfAListedPlayer(const std::string& saveName) const = 0;
    // Whether a progress file (its path as a unit names it) is a listed player's.
    virtual bool IsProgressOfAListedPlayer(const std::string& path) const = 0;
    // ---- whose file a path is
    // The player's progress file, as a unit names it.
    virtual std::string ProgressPathOf(const IProfile& player) const = 0;
    // Whether the save name (a slot's, without its folder) is one of the player's slots or their backups.
    virtual bool IsSlotOfPlayer(const IProfile& player, const std::string& saveName) const = 0;
    // ---- who was told: the current player's name, empty when none is chosen
    virtual std::string CurrentPlayerName() const = 0;
    // ---- who has a save: the current player has a save of any part on disk (a slot or its backup)
    virtual bool HasCurrentPlayerASave() const = 0;
};

// The answers the save asks now: the profile manager's.
ISavePlayers& GetSavePlayers();

} // namespace Tovik

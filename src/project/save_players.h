// ISavePlayers: what the save and the keeper of the player's files ask of the players' profiles, in one
// place: who a player is, who is listed, whose file a path is, who the current player is (the one a failure
// is told to), and who has a save. The profile manager answers by default; the save asks nothing of the
// profiles but through it.
#pragma once

#include "profiles/profile.h"

#include <string>

namespace Tovik {

class ISavePlayers {
public:
    virtual ~ISavePlayers() = default;
    // The folder of the player files and save packs, ending in '/' (empty without profiles).
    virtual std::string ProfileFolder() const = 0;
    // ---- who a player is: her save index, which names her slots and which no player made after her takes
    // while anything of hers is held (a unit, a deletion not carried out whole), so that nothing held for
    // her reaches another, whatever name he takes.
    // A file of nobody in particular (the player files; any file without players listed): always listed.
    static constexpr int kNobody = -1;
    // A file of no listed player.
    static constexpr int kUnlisted = -2;
    virtual int IdentityOf(const IProfile& player) const = 0;
    // The listed player a save slot's name (without its folder, the slot or its backup) is of.
    virtual int OwnerOfSlot(const std::string& saveName) const = 0;
    // The listed player a progress file (its path as a unit names it) is of.
    virtual int OwnerOfProgress(const std::string& path) const = 0;
    // ---- who is listed
    // Whether the player is listed (kNobody always is).
    virtual bool IsListed(int owner) const = 0;
    // Whether the file (an engine path) is the progress file, or its backup, of a listed player.
    virtual bool IsFileOfAListedPlayer(const std::string& path) const = 0;
    // ---- whose file a path is
    // The player's progress file, as a unit names it.
    virtual std::string ProgressPathOf(const IProfile& player) const = 0;
    // Whether the save name (a slot's, without its folder) is one of the player's slots or their backups.
    virtual bool IsSlotOfPlayer(const IProfile& player, const std::string& saveName) const = 0;
    // ---- who was told: the current player, kNobody when none is chosen
    virtual int CurrentPlayer() const = 0;
    // ---- who has a save: the current player has a save of any part kept (IsPlayerSaveKept: a slot or its
    // backup)
    virtual bool HasCurrentPlayerASave() const = 0;
};

// Whether a story pack (an engine path without ".zul") is kept as the keeper leaves the folder: on disk, and
// removed by no unit it holds (a held deletion, a finished story's end).
bool IsPlayerSaveKept(const std::string& pack);

// The answers the save asks now: the profile manager's.
ISavePlayers& GetSavePlayers();

} // namespace Tovik

// ISavePlayers: what the save and the keeper of the player's files ask of the players' profiles, in one
// place: who a player is, who is listed, whose file a path is, and who the current player is (the one a
// failure is told to). The save makes the profile manager's answers (CProfileManagerPlayers) and hands them
// to its keeper; neither asks anything of the profiles but through them.
#pragma once

#include "profiles/profile.h"

#include <string>
#include <vector>

namespace Tovik {

class ISavePlayers {
public:
    virtual ~ISavePlayers() = default;
    // The folder of the player files and save packs, ending in '/' (empty without profiles).
    virtual std::string ProfileFolder() const = 0;
    // ---- who a player is: an identity given to no other player in the run (CProfile::GetIdentity), so that
    // nothing held for her (a unit, a failure told) reaches another, whatever name, number or save index he
    // takes.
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
    // ---- whose file a path is
    // Whether the save name (a slot's, without its folder) is one of the player's slots or their backups.
    virtual bool IsSlotOfPlayer(const IProfile& player, const std::string& saveName) const = 0;
    // ---- who was told: the current player, kNobody when none is chosen
    virtual int CurrentPlayer() const = 0;
    // The story packs (engine paths without ".zul") of the current player's slots of every part and their
    // backups; empty when none is chosen.
    virtual std::vector<std::string> PacksOfCurrentPlayer() const = 0;
};

// The profile manager's answers.
class CProfileManagerPlayers final : public ISavePlayers {
public:
    std::string ProfileFolder() const override;
    int IdentityOf(const IProfile& player) const override;
    int OwnerOfSlot(const std::string& saveName) const override;
    int OwnerOfProgress(const std::string& path) const override;
    bool IsListed(int owner) const override;
    bool IsSlotOfPlayer(const IProfile& player, const std::string& saveName) const override;
    int CurrentPlayer() const override;
    std::vector<std::string> PacksOfCurrentPlayer() const override;

private:
    // The listed player the file is of: kNobody without players listed, kUnlisted when none is hers.
    template <class Predicate> int OwnerBy(Predicate&& isHers) const;
};

} // namespace Tovik

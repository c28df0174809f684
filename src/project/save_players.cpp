// The profile manager's answers to the save's questions about players.
#include "project/save_players.h"

#include "filesystem/package.h"
#include "profiles/profile_manager.h"
#include "project/achievements.h"

#include <memory>

namespace Tovik {

namespace {

// The save slots a player has: the story, the collector's content and the extras part.
constexpr int kSlotParts = 3;

class CProfileManagerPlayers final : public ISavePlayers {
public:
    std::string ProfileFolder() const override
    {
        std::shared_ptr<CProfileManager> manager = CProfileManager::GetInstance();
        return manager ? manager->GetProfileFolder() : std::string();
    }
    int IdentityOf(const IProfile& player) const override
    {
        const auto* profile = dynamic_cast<const CProfile*>(&player);
        return profile ? profile->GetSaveIndex() : kUnlisted;
    }
    int OwnerOfSlot(const std::string& saveName) const override
    {
        return OwnerBy([&](const IProfile& profile) { return IsSlotOfPlayer(profile, saveName); });
    }
    int OwnerOfProgress(const std::string& path) const override
    {
        return OwnerBy([&](const IProfile& profile) { return ProgressPathOf(profile) == path; });
    }
    bool IsListed(int owner) const override
    {
        if (owner == kNobody)
            return true;
        std::shared_ptr<CProfileManager> manager = CProfileManager::GetInstance();
        for (int i = 0; manager && owner >= 0 && i < manager->GetProfileCount(); ++i)
            if (std::shared_ptr<IProfile> profile = manager->GetProfile(i);
                profile && IdentityOf(*profile) == owner)
                return true;
        return false;
    }
    bool IsFileOfAListedPlayer(const std::string& path) const override
    {
        return OwnerBy([&](const IProfile& profile) {
                   return path == ProgressPathOf(profile) ||
                          path == ProfileFolder() +
                                      CProject_Achievements::GetProgressBackupFileName(profile.GetName());
               }) >= 0;
    }
    std::string ProgressPathOf(const IProfile& player) const override
    {
        return ProfileFolder() + CProject_Achievements::GetProgressFileName(player.GetName());
    }
    bool IsSlotOfPlayer(const IProfile& player, const std::string& saveName) const override
    {
        for (int part = 0; part < kSlotParts && !saveName.empty(); ++part)
            if (saveName == player.GetSaveFileName(part) || saveName == player.GetBackupFileName(part))
                return true;
        return false;
    }
    int CurrentPlayer() const override
    {
        std::shared_ptr<CProfileManager> manager = CProfileManager::GetInstance();
        std::shared_ptr<IProfile> player = manager ? manager->GetCurrentProfile() : nullptr;
        return player ? IdentityOf(*player) : kNobody;
    }
    bool HasCurrentPlayerASave() const override
    {
        std::shared_ptr<CProfileManager> manager = CProfileManager::GetInstance();
        std::shared_ptr<IProfile> player = manager ? manager->GetCurrentProfile() : nullptr;
        if (!player)
            return false;
        const std::string folder = manager->GetProfileFolder();
        for (int part = 0; part < kSlotParts; ++part)
            for (const std::string& name : {player->GetSaveFileName(part), player->GetBackupFileName(part)})
                if (!name.empty() && IsPlayerSaveKept(folder + name))
                    return true;
        return false;
    }

private:
    // The listed player the file is of: kNobody without players listed, kUnlisted when none is hers.
    template <class Predicate> int OwnerBy(Predicate&& isHers) const
    {
        std::shared_ptr<CProfileManager> manager = CProfileManager::GetInstance();
        if (!manager || manager->GetProfileCount() == 0)
            return kNobody;
        for (int i = 0; i < manager->GetProfileCount(); ++i)
            if (std::shared_ptr<IProfile> profile = manager->GetProfile(i); profile && isHers(*profile))
                return IdentityOf(*profile);
        return kUnlisted;
    }
};

} // namespace

bool IsPlayerSaveKept(const std::string& pack)
{
    return FindHeldPlayerSave(pack) != IPlayerFilesKeeper::EHeld::kRemoved &&
           IsFileListed(GetPackFileName(pack));
}

ISavePlayers& GetSavePlayers()
{
    static CProfileManagerPlayers players;
    return players;
}

} // namespace Tovik

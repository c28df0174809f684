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
    bool IsSlotOfAListedPlayer(const std::string& saveName) const override
    {
        return IsOfAListedPlayer([&](const IProfile& profile) {
            for (int part = 0; part < kSlotParts; ++part)
                if (profile.GetSaveFileName(part) == saveName)
                    return true;
            return false;
        });
    }
    bool IsProgressOfAListedPlayer(const std::string& path) const override
    {
        return IsOfAListedPlayer([&](const IProfile& profile) { return ProgressPathOf(profile) == path; });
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
    std::string CurrentPlayerName() const override
    {
        std::shared_ptr<CProfileManager> manager = CProfileManager::GetInstance();
        std::shared_ptr<IProfile> player = manager ? manager->GetCurrentProfile() : nullptr;
        return player ? player->GetName() : std::string();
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
                if (!name.empty() && IsFileListed(GetPackFileName(folder + name)))
                    return true;
        return false;
    }

private:
    // Whether one of the listed players answers the question (without players listed, every one does).
    template <class Predicate> static bool IsOfAListedPlayer(Predicate&& isHers)
    {
        std::shared_ptr<CProfileManager> manager = CProfileManager::GetInstance();
        if (!manager || manager->GetProfileCount() == 0)
            return true;
        for (int i = 0; i < manager->GetProfileCount(); ++i)
            if (std::shared_ptr<IProfile> profile = manager->GetProfile(i); profile && isHers(*profile))
                return true;
        return false;
    }
};

} // namespace

ISavePlayers& GetSavePlayers()
{
    static CProfileManagerPlayers players;
    return players;
}

} // namespace Tovik

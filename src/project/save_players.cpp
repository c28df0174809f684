// The profile manager's answers to the save's questions about players.
#include "project/save_players.h"

#include "profiles/profile_manager.h"

#include <memory>

namespace Tovik {

namespace {

// The save slots a player has: the story, the collector's content and the extras part.
constexpr int kSlotParts = 3;

} // namespace

std::string CProfileManagerPlayers::ProfileFolder() const
{
    std::shared_ptr<CProfileManager> manager = CProfileManager::GetInstance();
    return manager ? manager->GetProfileFolder() : std::string();
}

int CProfileManagerPlayers::IdentityOf(const IProfile& player) const
{
    // Identity exists on CProfile alone, so a player of any other class gets kUnlisted and can't
    // be told apart by it.
    const auto* profile = dynamic_cast<const CProfile*>(&player);
    return profile ? profile->GetIdentity() : kUnlisted;
}

int CProfileManagerPlayers::OwnerOfSlot(const std::string& saveName) const
{
    return OwnerBy([&](const IProfile& profile) { return IsSlotOfPlayer(profile, saveName); });
}

int CProfileManagerPlayers::OwnerOfProgress(const std::string& path) const
{
    // The path is rebuilt from the name the profile bears now and compared as a whole string, so
    // it must carry the same folder prefix; OwnerOfSlot takes a bare name instead.
    return OwnerBy([&](const IProfile& profile) {
        return ProfileFolder() + MakeProgressFileName(profile.GetName()) == path;
    });
}

bool CProfileManagerPlayers::IsListed(int owner) const
{
    // Tested before the manager is asked, so files that are no player's, such as the player files
    // FindHeldFile asks about, count as listed even with no manager.
    if (owner == kNobody)
        return true;
    std::shared_ptr<CProfileManager> manager = CProfileManager::GetInstance();
    // Compared by identity, not by name or list position, since a later player may take either.
    // With no manager, or a negative owner, the loop never runs.
    for (int i = 0; manager && owner >= 0 && i < manager->GetProfileCount(); ++i)
        if (std::shared_ptr<IProfile> profile = manager->GetProfile(i);
            profile && IdentityOf(*profile) == owner)
            return true;
    return false;
}

bool CProfileManagerPlayers::IsSlotOfPlayer(const IProfile& player, const std::string& saveName) const
{
    // An empty name is no one's slot: without this test it would match a player whose slot name is
    // empty.
    for (int part = 0; part < kSlotParts && !saveName.empty(); ++part)
        if (saveName == player.GetSaveFileName(part) || saveName == player.GetBackupFileName(part))
            return true;
    return false;
}

int CProfileManagerPlayers::CurrentPlayer() const
{
    std::shared_ptr<CProfileManager> manager = CProfileManager::GetInstance();
    std::shared_ptr<IProfile> player = manager ? manager->GetCurrentProfile() : nullptr;
    return player ? IdentityOf(*player) : kNobody;
}

std::vector<std::string> CProfileManagerPlayers::PacksOfCurrentPlayer() const
{
    std::vector<std::string> packs;
    std::shared_ptr<CProfileManager> manager = CProfileManager::GetInstance();
    std::shared_ptr<IProfile> player = manager ? manager->GetCurrentProfile() : nullptr;
    if (!player)
        return packs;
    const std::string folder = manager->GetProfileFolder();
    // Slot then backup for each part, up to six packs, as folder plus name without ".zul".
    for (int part = 0; part < kSlotParts; ++part)
        for (const std::string& name : {player->GetSaveFileName(part), player->GetBackupFileName(part)})
            if (!name.empty())
                packs.push_back(folder + name);
    return packs;
}

template <class Predicate> int CProfileManagerPlayers::OwnerBy(Predicate&& isHers) const
{
    std::shared_ptr<CProfileManager> manager = CProfileManager::GetInstance();
    // With no players at all a file is nobody's and still passes IsListed; kUnlisted is for a list
    // that has players, none of them matching.
    if (!manager || manager->GetProfileCount() == 0)
        return kNobody;
    for (int i = 0; i < manager->GetProfileCount(); ++i)
        if (std::shared_ptr<IProfile> profile = manager->GetProfile(i); profile && isHers(*profile))
            return IdentityOf(*profile);
    return kUnlisted;
}

} // namespace Tovik

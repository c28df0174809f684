// The optional platform-services object of the engine: what a store platform offers the game (its
// achievement services, the dashboard's return-to-menu request, a handler for the back key). The desktop
// build installs none, so every caller checks for an empty object and an empty service.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Tovik {

// Keeps one callable that the platform runs when the game is to return to its main menu; an empty
// callable clears the stored one.
class IDashboardService {
public:
    virtual ~IDashboardService() = default;
    virtual void SetMenuCallback(std::function<void()> callback) = 0;
};

class IPlatformAchievementService;

// One achievement as a platform records it; shared, and released through the service that made it.
class IAchievement {
public:
    virtual ~IAchievement() = default;
    virtual std::shared_ptr<IPlatformAchievementService> GetManager() = 0;
    virtual bool IsCompleted() = 0;
    virtual void SetProgress(float progress) = 0;
    virtual float GetProgress() = 0;
};

// A platform's achievement service: clearing removes every achievement the platform holds; an achievement
// object is asked for by its identifier on the platform (empty when the platform knows no such one) and
// released when the game drops it.
class IPlatformAchievementService {
public:
    virtual ~IPlatformAchievementService() = default;
    virtual void ClearAchievements() = 0;
    virtual std::shared_ptr<IAchievement> CreateAchievement(const std::string& /*identifier*/)
    {
        return nullptr;
    }
    virtual void Release(const std::shared_ptr<IAchievement>& /*achievement*/) {}
};

// Told once for every achievement that becomes completed, by its identifier.
class IAchievementNotifier {
public:
    virtual ~IAchievementNotifier() = default;
    virtual void AchievementCompleted(const std::string& identifier) = 0;
};

// Asked before the game answers the back key itself.
class IBackKeyHandler {
public:
    virtual ~IBackKeyHandler() = default;
    virtual bool TakesBackKey() = 0;
    virtual void OnBackKey() = 0;
};

class IPlatformServices {
public:
    virtual ~IPlatformServices() = default;
    // The achievement service of a primary type (0, 1, 2); may be empty.
    virtual std::shared_ptr<IPlatformAchievementService> GetAchievementService(int /*primaryType*/)
    {
        return nullptr;
    }
    virtual std::shared_ptr<IAchievementNotifier> GetAchievementNotifier() { return nullptr; }
    virtual std::shared_ptr<IDashboardService> GetDashboardService() { return nullptr; }
    virtual std::shared_ptr<IBackKeyHandler> GetBackKeyHandler() { return nullptr; }
};

} // namespace Tovik

// The optional platform-services object of the engine: what a store platform offers the game (its
// achievement services, the dashboard's return-to-menu request, a handler for the back key). The desktop
// build installs none, so every caller checks for an empty object and an empty service.
#pragma once

#include <functional>
#include <memory>

namespace Tovik {

// Keeps one callable that the platform runs when the game is to return to its main menu; an empty
// callable clears the stored one.
class IDashboardService {
public:
    virtual ~IDashboardService() = default;
    virtual void SetMenuCallback(std::function<void()> callback) = 0;
};

// A platform's achievement service: clearing removes every achievement the platform holds.
class IPlatformAchievementService {
public:
    virtual ~IPlatformAchievementService() = default;
    virtual void ClearAchievements() = 0;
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
    virtual std::shared_ptr<IDashboardService> GetDashboardService() { return nullptr; }
    virtual std::shared_ptr<IBackKeyHandler> GetBackKeyHandler() { return nullptr; }
};

} // namespace Tovik

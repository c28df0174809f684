// The achievements for finishing something: a whole game at a difficulty without changing it
// (CFinishGameAchievement with its profile monitor), and a hidden-object scene, a minigame or a
// hidden-object minigame under conditions (the finish-scene kinds, which classify the scene's events by
// verb, subject and scope depth).
#pragma once

#include "game/diary/achievement_kinds.h"
#include "profiles/profile_manager.h"

#include <memory>

namespace Tovik {

class CFinishGameAchievement;

// What the finish-scene achievements ask of a hidden-object minigame that reports their events: whether the
// player continues an instance of which an item was found already. The minigame framework implements it.
class IAchievementHoMinigame {
public:
    virtual ~IAchievementHoMinigame() = default;
    virtual bool ContinuesFoundInstance() const = 0;
};

// The finish-game achievement's listener on the profile manager; it holds its achievement weakly.
class FinishGameAchievementProfileMonitor : public CProfileMonitorBase {
public:
    explicit FinishGameAchievementProfileMonitor(CFinishGameAchievement& owner) : m_owner(&owner) {}

    void OnGameStarted(const std::shared_ptr<IProfile>& profile, int part) override;
    void OnGameStartCleared(const std::shared_ptr<IProfile>& profile, int part) override;
    // The achievement is going away: later notifications do nothing.
    void Forget() { m_owner = nullptr; }

private:
    CFinishGameAchievement* m_owner;
};

class CFinishGameAchievement : public CAchievement {
    TOVIK_CLASS(CFinishGameAchievement, CAchievement)
public:
    CFinishGameAchievement();
    ~CFinishGameAchievement() override;

    void DetachAll() override;
    int HandleEvent(const std::shared_ptr<CAchievementContainer>& container,
                    const SGameEvent& event) override;
    void Activate() override;
    void OnProgressChanged() override;

    // A game of a content part began (0 main game, 1 collector's part) or ended.
    void OnGameBegun(int contentPart);
    void OnGameEnded(int contentPart);
    bool IsFinishPending() const { return m_pending == kAchievementCompleted; }

    int32_t m_GameMode = 0;
    int32_t m_GameContentType = 4;
    int32_t m_DifficultyChangeCount = 0;

protected:
    void RepairLoadedState() override;

private:
    std::shared_ptr<FinishGameAchievementProfileMonitor> m_monitor;
    int m_pending = kAchievementIdle;
};

class CFinishHiddenObjectAchievement : public CBasicAchievement {
    TOVIK_CLASS(CFinishHiddenObjectAchievement, CBasicAchievement)
public:
    CFinishHiddenObjectAchievement();
    ~CFinishHiddenObjectAchievement() override;

    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    void OnProgressChanged() override;
    int ClassifyEvent(const std::shared_ptr<CAchievementContainer>& container,
                      const SGameEvent& event) override;

    int32_t m_AllowedMistakes = 0;
    bool m_AllowHints = true;
    bool m_AllowSkip = true;
    bool m_AllowContinue = false;
    int32_t m_MistakeCount = 0;
    int32_t m_ContextDepth = 0;

protected:
    void RepairLoadedState() override;
};

class CFinishMiniGameAchievement : public CBasicAchievement {
    TOVIK_CLASS(CFinishMiniGameAchievement, CBasicAchievement)
public:
    CFinishMiniGameAchievement();
    ~CFinishMiniGameAchievement() override;

    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    int ClassifyEvent(const std::shared_ptr<CAchievementContainer>& container,
                      const SGameEvent& event) override;

    bool m_AllowHints = true;
    bool m_AllowWrongMoves = true;
    bool m_AllowSkip = true;
    bool m_AllowRetry = true;
    int32_t m_ContextDepth = 0;

protected:
    void RepairLoadedState() override;
};

class CFinishHOMiniGameAchievement : public CFinishMiniGameAchievement {
    TOVIK_CLASS(CFinishHOMiniGameAchievement, CFinishMiniGameAchievement)
public:
    CFinishHOMiniGameAchievement();
    ~CFinishHOMiniGameAchievement() override;

    int ClassifyEvent(const std::shared_ptr<CAchievementContainer>& container,
                      const SGameEvent& event) override;

    bool m_AllowContinue = true;
};

} // namespace Tovik

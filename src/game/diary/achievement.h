// CAchievement, the base of every achievement: its platform identifiers, texts, icons, score, presentation
// options and its progress from 0 to 1, kept registered with the nearest container above it; and
// UnifiedAchievement, the one platform object that fans the progress out to every platform that knows it.
#pragma once

#include "core/platform_services.h"
#include "hierarchy/hierarchy_object.h"

#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CAchievementContainer;
struct SGameEvent;

// The codes of the game events the achievements tell apart: verbs, subjects and results.
enum EAchievementEventVerb : int {
    kAchVerbNone = 0,
    kAchVerbEnter = 1,
    kAchVerbLeave = 2,
    kAchVerbStart = 3,
    kAchVerbFinish = 4,
    kAchVerbCollect = 5,
    kAchVerbUse = 6,
    kAchVerbMove = 8,
    kAchVerbRetry = 9,
    kAchVerbChange = 16,
};
enum EAchievementEventSubject : int {
    kAchSubjectAchievement = 1,
    kAchSubjectAction = 2,
    kAchSubjectGame = 4,
    kAchSubjectHiddenObject = 5,
    kAchSubjectHint = 6,
    kAchSubjectMinigame = 9,
    kAchSubjectDifficulty = 10,
};
enum EAchievementEventResult : int {
    kAchResultNone = 0,
    kAchResultSkip = 512,
    kAchResultCancel = 768,
    kAchResultGood = 1024,
    kAchResultWrong = 1280,
};

// The states an achievement answers a game event with.
enum EAchievementState : int {
    kAchievementInProgress = 1,
    kAchievementIdle = 3,
    kAchievementCompleted = 5,
};

// The platform objects of one achievement, the primary (first) one answering the questions and every one
// hearing the progress.
class UnifiedAchievement : public IAchievement {
public:
    UnifiedAchievement() = default;
    ~UnifiedAchievement() override;

    // Takes the list in its order; an empty list is refused.
    bool Init(const std::vector<std::shared_ptr<IAchievement>>& objects);

    std::shared_ptr<IPlatformAchievementService> GetManager() override;
    bool IsCompleted() override;
    void SetProgress(float progress) override;
    float GetProgress() override;

private:
    std::vector<std::shared_ptr<IAchievement>> m_objects;
};

class CAchievement : public CHierarchyObject {
    TOVIK_CLASS(CAchievement, CHierarchyObject)
public:
    CAchievement();
    ~CAchievement() override;

    // Hierarchy hooks: activation after loading or creation, and staying registered across moves.
    void OnParentChanged(const HierarchyObjectPtr& parent, int distance) override;
    void DetachAll() override;
    void OnCreated(bool loading) override;
    void PostLoad() override;
    void SetParent(const HierarchyObjectPtr& parent) override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;

    // Judges one game event; the base is always idle.
    virtual int HandleEvent(const std::shared_ptr<CAchievementContainer>& container, const SGameEvent& event);
    virtual void PushProgress();
    virtual void PullProgress();
    virtual void ResetProgress();
    virtual bool IsCompleted() const;
    virtual const std::string& GetIdentifier() const { return m_identifier; }
    virtual const std::string& GetTitle() const { return m_Title; }
    virtual const std::string& GetDescription() const { return m_Description; }
    virtual const std::string& GetCompletedDescription() const { return m_CompletedDescription; }
    virtual const std::string& GetIconName() const { return m_IconName; }
    virtual const std::string& GetCompletedIconName() const { return m_CompletedIconName; }
    virtual int32_t GetScore() const { return m_Score; }
    // "Hidden": the item panels leave the achievement out (not the object's own hidden flag).
    virtual bool IsHiddenAchievement() const { return m_Hidden; }
    virtual float GetProgress() const { return m_Progress; }
    virtual bool PresentsOnNextEnterEvent() const { return m_PresentOnNextEnterEvent; }
    virtual int32_t GetWasPosted() const { return m_WasPosted; }
    virtual void MarkPosted(int32_t bits);
    virtual void Activate();
    // Keeps only a larger value, clamped to 0..1, and pushes it to the platforms.
    virtual void SetProgress(float progress);
    // The kinds clear their counting state here.
    virtual void OnProgressChanged() {}

    std::shared_ptr<CAchievementContainer> FindContainer() const;
    void RegisterWithContainer();
    void UnregisterFromContainer();
    void RebuildPlatformAchievement();
    // The developer's gain: completes the achievement and reports it collected.
    void Gain();
    bool IsActivated() const { return m_activated; }
    const std::shared_ptr<IAchievement>& GetPlatformAchievement() const { return m_platform; }

    int32_t m_PrimaryType = 0;
    std::string m_GameCenterId;
    std::string m_FacebookId;
    std::string m_Title;
    std::string m_Description;
    std::string m_CompletedDescription;
    std::string m_IconName;
    std::string m_CompletedIconName;
    int32_t m_Score = 0;
    bool m_Hidden = false;
    bool m_PresentOnNextEnterEvent = false;
    bool m_Persistent = false;
    float m_Progress = 0.0f;
    int32_t m_WasPosted = 0;

protected:
    // Puts run-time values read from a progress file back in their range, with a logged error for each
    // one that was not; the kinds add their own state fields.
    virtual void RepairLoadedState();
    // One logged error about a damaged value of this achievement's progress.
    void LogDamagedValue(const char* field, const char* what) const;
    // The play time of the running game content in seconds; 0 without one.
    float CurrentPlayTime() const;

private:
    bool AddPlatformAchievement(int platformType, std::vector<std::shared_ptr<IAchievement>>& objects);
    const std::string& ChosenIdentifier() const;

    bool m_activated = false;
    std::shared_ptr<IAchievement> m_platform;
    std::string m_identifier;
};

} // namespace Tovik

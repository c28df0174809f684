// The achievement kinds that count game events: CBasicAchievement (a verb, result and subject matched,
// optionally from listed objects, in order and within time limits, counted up to "Count") and
// CEventAchievement, which the story collects with an action.
#pragma once

#include "game/diary/achievement.h"
#include "reflection/reference_ptr.h"

#include <vector>

namespace Tovik {

struct FieldHandle;

// Classifications of one event by a counting achievement.
enum EAchievementClassification : int {
    kAchAccept = 0,
    kAchInstanceRunning = 1,
    kAchFail = 2,
    kAchIgnore = 3,
    kAchAbort = 4,
};

class CBasicAchievement : public CAchievement {
    TOVIK_CLASS(CBasicAchievement, CAchievement)
public:
    CBasicAchievement();
    ~CBasicAchievement() override;

    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    int HandleEvent(const std::shared_ptr<CAchievementContainer>& container,
                    const SGameEvent& event) override;
    // Clears the counting state ("Last State" keeps its value).
    void OnProgressChanged() override;
    virtual int GetLastState() const { return m_LastState; }
    virtual int ClassifyEvent(const std::shared_ptr<CAchievementContainer>& container,
                              const SGameEvent& event);

    int AcceptRepetition(const std::shared_ptr<CAchievementContainer>& container, const SGameEvent& event,
                         bool fresh);
    int BeginInstance(const std::shared_ptr<CAchievementContainer>& container, const SGameEvent& event);
    int FailAttempt(const std::shared_ptr<CAchievementContainer>& container, const SGameEvent& event);
    int AbortAttempt(const std::shared_ptr<CAchievementContainer>& container, const SGameEvent& event);
    // The "Context" test of the event's object (which may be empty).
    bool MatchesContext(const std::shared_ptr<CAchievementContainer>& container,
                        const std::shared_ptr<CHierarchyObject>& object) const;

    // Handles of the three matched codes, by which the finish kinds announce their fixed values.
    static FieldHandle& TypeField();
    static FieldHandle& AttributeField();
    static FieldHandle& CategoryField();

    int32_t m_Type = 0;
    int32_t m_Attribute = 0;
    std::vector<reference_ptr<IHierarchyObject>> m_EventObjects;
    int32_t m_Category = 0;
    std::vector<reference_ptr<IHierarchyObject>> m_ContextObjects;
    bool m_Strict = false;
    int32_t m_Count = 1;
    bool m_InOrder = false;
    bool m_Continuous = false;
    float m_Overall = 0.0f;
    float m_Instance = 0.0f;
    int32_t m_LastState = kAchievementIdle;
    int32_t m_RepetitionCount = 0;
    float m_StartTime = 0.0f;
    float m_InstanceStartTime = 0.0f;

protected:
    void RepairLoadedState() override;
};

class CEventAchievement : public CAchievement {
    TOVIK_CLASS(CEventAchievement, CAchievement)
public:
    CEventAchievement();
    ~CEventAchievement() override;

    // Completes on its own collect event.
    int HandleEvent(const std::shared_ptr<CAchievementContainer>& container,
                    const SGameEvent& event) override;
    // Reports the collect event of this achievement, unless it is completed already.
    void Collect();
};

} // namespace Tovik

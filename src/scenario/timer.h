// CTimer: an invisible hierarchy object that counts a time down in the frame update and, when it runs
// out, raises "OnTimer"; it can restart itself with a random length, a bounded or unbounded number of times.
#pragma once

#include "hierarchy/hierarchy_object.h"

#include <cstdint>

namespace Tovik {

class CTimer : public CHierarchyObject {
    TOVIK_CLASS(CTimer, CHierarchyObject)
public:
    CTimer();
    ~CTimer() override;

    bool IsInFlight(float& remaining) const override;
    void FinishFlight() override;
    // Stops the countdown with neither "OnTimer" nor "OnStop", also when the story ends in its own list.
    void EndWithStory() override;
    void Update(float dt) override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    // Start with a reset.
    virtual void StartTimer();
    virtual void StopTimer();

    // With reset: running with a fresh countdown and the repeats reloaded, raising "OnStart"; true.
    // Without: resumes a paused timer (true); anything else changes nothing (false).
    bool Start(bool reset);
    // "Active" off, raising "OnStop"; true.
    bool Stop();

    // The pause the pause action makes: a running timer becomes paused (true); otherwise false.
    bool Pause();

    bool IsActive() const { return m_Active; }
    bool IsPaused() const { return m_TimerPaused; }
    float GetTimeLeft() const { return m_TimeLeft; }
    int32_t GetRepeatLeft() const { return m_RepeatLeft; }

    float m_IntervalVar = 0.0f;
    float m_Timer = 10.0f;
    int32_t m_RepeatCount = 0;
    int32_t m_RepeatLeft = 0;
    float m_TimeLeft = 0.0f;
    bool m_Active = false;
    bool m_Looped = false;
    bool m_TimerPaused = false;
    bool m_UseFastForward = true;

private:
    bool InEditorMode() const;
    float DrawCountdown() const;
    // The trigger, then the actions filed under the same name.
    void Raise(const char* event);
    // "OnTimer", as a list of the story's own.
    void RaiseTimeUp();

    // Set when the story ends while "OnTimer" runs, so that the countdown does not start over after it.
    bool m_endedWithStory = false;
};

} // namespace Tovik

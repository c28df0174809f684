// CScenario: the timeline object that plays its child tracks together, owns their clock and ends, loops or
// deletes itself; CScenarioEx (tracks keep their key objects), CFaderScenario (a map-switch fade) and CGroup.
#pragma once

#include "hierarchy/hierarchy_object.h"
#include "widgets/scenario_timeline.h"

#include <functional>
#include <memory>
#include <vector>

namespace Tovik {

class CTrack;

class CScenario : public CHierarchyObject, public IScenarioTimeline {
    TOVIK_CLASS(CScenario, CHierarchyObject)
public:
    // Bits of the object word, registered as flag fields.
    static constexpr uint32_t kAutostartOnce = 0x40;
    static constexpr uint32_t kAutoLoop = 0x80;
    static constexpr uint32_t kAutostart = 0x100;
    static constexpr uint32_t kPlaying = 0x4000;
    static constexpr uint32_t kAutoDelete = 0x80000;
    static constexpr uint32_t kForceTime = 0x100000;
    static constexpr uint32_t kForward = 0x200000;

    CScenario();
    ~CScenario() override;

    // Hierarchy hooks.
    bool IsInFlight(float& remaining) const override;
    void FinishFlight() override;
    // Stops where it stands, raising no end and firing no more of its tracks' actions.
    void EndWithStory() override;
    void RemoveChildAt(unsigned index) override;
    void Update(float dt) override;
    std::shared_ptr<CClassField> FindLegacyProperty(const std::string& name, const std::string& group,
                                                    bool& wholeValue) override;
    bool LoadUnknownProperty(const std::string& name, const std::string& group,
                             const std::string& text) override;
    // The location became active: "Autostart" plays, and "Autostart Once" then clears "Autostart".
    void Enter() override;
    void DetachAll() override;
    void PostLoad() override;
    void AddChild(const HierarchyObjectPtr& child) override;

    // Playback and timeline.
    virtual void PlayFromEvent(const std::shared_ptr<CRttiClass>& argument);
    virtual unsigned GetTrackCount() const { return unsigned(m_Tracks.size()); }
    virtual std::shared_ptr<CTrack> GetTrack(unsigned index) const;
    virtual void Play();
    virtual void PlayBackward();
    virtual void PlayForward();
    virtual void ChangeDirection();
    virtual void SetDirection(bool forward);
    virtual float GetTimeIndicator() const { return m_TimeIndicator; }
    virtual void SetTimeIndicator(float t) { m_TimeIndicator = t; }
    float GetTime() const override { return m_Time; }
    // The duration cached by the last ComputeDuration.
    float GetDuration() const override { return m_Duration; }
    virtual void SetAutoDelete(bool on) { SetWordBit(kAutoDelete, on); }
    virtual void PreviewAtTime(float t);
    virtual void Pause() { SetPaused(true); }
    virtual void SetPaused(bool paused);
    virtual void Unpause() { SetPaused(false); }
    virtual void ResetActions();
    virtual void FirePlayAndEndEvents();
    // The largest duration of the tracks (0 without tracks), cached for GetDuration.
    float ComputeDuration() override;
    virtual void Rewind() { FinishFlight(); }
    // Seeks to t; at or past the end the playback stops and "OnEnd" (or "OnLoop") is raised.
    void SetTime(float t) override;
    virtual void Replay();
    virtual void Stop();
    virtual bool IsPlaying() const { return HasWordBit(kPlaying); }
    virtual bool IsPaused() const { return m_Paused; }
    virtual bool IsForwardDirection();
    // Rescales the key times of every track to a new total duration (timed actions keep their times).
    virtual void SetDuration(float duration);
    virtual void SetForwardFlag(bool forward) { SetWordBit(kForward, forward); }
    virtual bool IsAutoLoop() const { return HasWordBit(kAutoLoop); }
    // Clones this scenario under parent; with a target, every track of the clone animates the target.
    virtual std::shared_ptr<CScenario> CloneForTarget(const HierarchyObjectPtr& parent,
                                                      const HierarchyObjectPtr& target);
    // Moves every key and timed action after time t by delta (never below 0).
    virtual void ShiftKeysAfter(float t, float delta);
    virtual void SetSkipOnlyWhenForced(bool on) { m_SkipOnlyWhenForced = on; }
    // Whether tracks may pack their keys into a key store in the binary form.
    virtual bool AllowsKeyPacking() const { return true; }

    // The time left to the end, when the playback may be finished at once.
    bool GetRemainingTime(float* out) const;
    // Sets "Auto loop" and answers its previous value.
    bool SetAutoLoop(bool on);

    float GetForcedTime() const { return m_ForcedTime; }

protected:
    bool HasWordBit(uint32_t mask) const { return (GetObjectWord() & mask) != 0; }
    void SetWordBit(uint32_t mask, bool on)
    {
        SetObjectWord(on ? (GetObjectWord() | mask) : (GetObjectWord() & ~mask));
    }

private:
    // The end of the timeline: the forced time when "Force scenario time" is on, else the computed duration.
    float ComputeEndTime();
    void StartTracks(float time, bool forward);
    void RaiseEndOrLoop(bool looped);
    void DeleteSelf();
    // Puts every track at the end of the timeline, stops, raises "OnEnd" and, with "Auto delete", deletes
    // the scenario.
    void EndAtOnce();
    bool IsForward() const { return HasWordBit(kForward); }

    std::vector<std::shared_ptr<CTrack>> m_Tracks;
    bool m_Paused = false;
    bool m_SkipOnlyWhenForced = false;
    // A presentation read back playing from a save: the next update ends it instead of playing it.
    bool m_endOnUpdate = false;
    float m_Time = 0.0f;
    float m_Duration = 0.0f;
    float m_TimeIndicator = 0.0f;
    float m_ForcedTime = 10.0f;
};

// A scenario whose tracks keep their key objects in the binary form.
class CScenarioEx : public CScenario {
    TOVIK_CLASS(CScenarioEx, CScenario)
public:
    CScenarioEx();
    ~CScenarioEx() override;
    bool AllowsKeyPacking() const override { return false; }
};

// A scenario the project plays as the fade around a map switch, filed by transition kind and direction.
class CFaderScenario : public CScenario {
    TOVIK_CLASS(CFaderScenario, CScenario)
public:
    CFaderScenario();
    ~CFaderScenario() override;

    void Enter() override;
    void DetachAll() override;
    void PostLoad() override;

    virtual int GetFadeType() const { return m_Type; }
    virtual int GetFadeDirection() const { return m_Direction; }

    // Offers this fader to the project of the owning hierarchy.
    void RegisterFader();

private:
    int m_Direction = 0;
    int m_Type = 0;
};

// What a fader asks of the project above this folder: it offers itself to the project of its hierarchy and
// withdraws. The project layer installs it; without it a fader is nobody's.
class IFaderProject {
public:
    virtual ~IFaderProject() = default;
    virtual void RegisterFader(const std::shared_ptr<CFaderScenario>& fader) = 0;
    virtual void UnregisterFader(const std::shared_ptr<CFaderScenario>& fader) = 0;
};
// Installs the project's answers (empty uninstalls them) and gives back the ones it replaces.
std::shared_ptr<IFaderProject> InstallFaderProject(std::shared_ptr<IFaderProject> project);
IFaderProject* FaderProject();

// A plain node that groups objects in a hierarchy.
class CGroup : public CHierarchyObject {
    TOVIK_CLASS(CGroup, CHierarchyObject)
public:
    CGroup();
    ~CGroup() override;
};

} // namespace Tovik

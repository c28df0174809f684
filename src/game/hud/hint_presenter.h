// CHintPresenter, the part of the hint system that makes a found hint visible: copies of the designer's
// hint scenarios played on the hinted objects (flying from a start marker when floating), the hint's
// comment, the focus point handed to the highlight, and the followers and timers that keep running
// effects on moving objects until they end or the hint is cleared.
#pragma once

#include "core/math_types.h"
#include "game/hud/hint_data.h"

#include <functional>
#include <memory>
#include <vector>

namespace Tovik {

class CHierarchyObject2D;
class CHintSystem;
class CKeyVec2;
class CScenario;

class CHintPresenter {
public:
    using FocusHandler = std::function<void(const vec2&)>;

    explicit CHintPresenter(CHintSystem& owner);
    ~CHintPresenter();
    CHintPresenter(const CHintPresenter&) = delete;
    CHintPresenter& operator=(const CHintPresenter&) = delete;

    // Where the focus of every hint shown goes (the highlight's flashlight glides there); empty drops it.
    static void SetFocusHandler(FocusHandler handler);

    // Shows the last record; nothing for an empty list. The start marker may be empty.
    void Show(const HintList& records, const std::shared_ptr<CHierarchyObject2D>& startMarker);
    // Plays one effect (a hint system's scenario field) on the target; floating from the start object when
    // the hint system floats its effects, then starting after delay. Answers when, in seconds from now,
    // the effect reaches the target (0 when not floating).
    float PlayScenario(const std::shared_ptr<CHierarchyObject>& effect,
                       const std::shared_ptr<CHierarchyObject2D>& target,
                       const std::shared_ptr<CHierarchyObject2D>& start, float delay);
    float PlayScenarioNoMarker(const std::shared_ptr<CHierarchyObject>& effect,
                               const std::shared_ptr<CHierarchyObject2D>& target, float delay);
    // A running copy of the effect on the target (following it), or empty.
    std::shared_ptr<CHierarchyObject> PlayAt(const std::shared_ptr<CHierarchyObject>& effect,
                                             const std::shared_ptr<CHierarchyObject2D>& target);
    // "AE hint scenario" on each object in turn, each after the arrivals of those before it.
    void PlaySequence(const std::vector<std::shared_ptr<CHierarchyObject>>& objects);
    // Ends every hint effect: pending ones never start, running ones stop or finish, widgets fade out.
    void Clear();
    // Keys and effects follow their objects; timers count down and start their copies.
    void Update(float dt);
    // A delayed effect waits; and starting every one of them now.
    bool HasPendingEffects() const { return !m_timers.empty(); }
    void StartPendingEffects();
    // The parent of every running copy, made beside the HUD when missing; empty without a HUD.
    std::shared_ptr<CHierarchyObject> GetTempObjectsParent();

    size_t GetKeyFollowerCount() const { return m_keyFollowers.size(); }
    size_t GetEffectFollowerCount() const { return m_effectFollowers.size(); }

private:
    struct SKeyFollower {
        std::weak_ptr<CKeyVec2> key;
        std::weak_ptr<CHierarchyObject2D> object;
        std::weak_ptr<CHierarchyObject2D> animated;
    };
    struct SEffectFollower {
        std::weak_ptr<CScenario> copy;
        std::weak_ptr<CHierarchyObject2D> target;
        std::weak_ptr<CHierarchyObject2D> animated;
    };
    struct STimer {
        std::weak_ptr<CScenario> copy;
        float remaining = 0.0f;
    };

    void StartAfter(const std::shared_ptr<CScenario>& copy, float delay);
    void ShowSwitcherHint(const std::shared_ptr<CHierarchySwitcher>& switcher,
                          const std::shared_ptr<CHierarchyObject2D>& startMarker);
    void ShowPathComment(const HintList& records);
    void ShowComment(const std::string& text);
    void Focus(const std::shared_ptr<CHierarchyObject2D>& object);
    void RunTimers(float dt);

    CHintSystem& m_owner;
    std::vector<SKeyFollower> m_keyFollowers;
    std::vector<SEffectFollower> m_effectFollowers;
    std::vector<STimer> m_timers;
    std::weak_ptr<CHierarchyObject> m_tempParent;
};

} // namespace Tovik

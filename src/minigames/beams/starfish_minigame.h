// The rotating starfish minigame: five-armed starfish, each turned a fifth of a turn by a click, and three
// connection places, each watched by a pair of notifiers that show the gems two starfish hold there; the
// game finishes once all three pairs show the same gems.
#pragma once

#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigame_object.h"
#include "minigames/framework/minigames_library.h"
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CStarfishMinigame;
class CStarfishNotifier;

class CStarfishObject : public CMinigameObject {
    TOVIK_CLASS(CStarfishObject, CMinigameObject)
    TOVIK_MINIGAME_LOOKUP()
public:
    static constexpr int32_t kArms = 5;

    CStarfishObject();
    ~CStarfishObject() override;

    void Update(float dt) override;
    // The first start: a step chosen once, the angle set from it, the pair test.
    void PostLoad() override;
    void HandleMouseClick(int32_t kind, const vec2* position) override;
    // Step 0 at once, then the pair test.
    void SetSolvedState() override;
    // At rest on the step (its angle set), without the pair test.
    void PlaceOnStep(int32_t step);
    // Whether the start step is drawn at random (no "Initial state").
    bool HasRandomStart() const { return m_InitialState < 0; }

    // The gem texture at the first or second connection arm, for "current_gem" or "target_gem".
    const std::string& GemAtFirstConnection() const { return GemAt(m_FirstConnection, m_CurrentGem); }
    const std::string& GemAtSecondConnection() const { return GemAt(m_SecondConnection, m_CurrentGem); }
    const std::string& TargetGemAtFirstConnection() const { return GemAt(m_FirstConnection, m_TargetGem); }
    const std::string& TargetGemAtSecondConnection() const { return GemAt(m_SecondConnection, m_TargetGem); }
    // The parent as a starfish minigame (cached weakly); empty when the parent is none.
    std::shared_ptr<CStarfishMinigame> GetMinigame();
    bool IsTurning() const { return m_CurrentGem != m_TargetGem; }
    // The seconds of one step's turn; 0 for a time of 0 or less, which turns at once.
    float TurnTime() const { return m_RotationTime > 0.0f ? m_RotationTime : 0.0f; }

    int32_t m_CurrentGem = 0;
    int32_t m_TargetGem = 0;
    reference_ptr<CPanel> m_StateElement;
    float m_BaseRotation = 0.0f;
    float m_CurrentRotTime = 0.0f;
    float m_RotationTime = 1.0f;
    std::array<std::string, kArms> m_Gems;
    int32_t m_SolutionGem = 0;
    int32_t m_FirstConnection = 0;
    int32_t m_SecondConnection = 1;
    int32_t m_InitialState = -1;
    bool m_InitializedStarfish = false;

private:
    const std::string& GemAt(int32_t arm, int32_t step) const;
    // The step a loaded field names, kept on 0 .. 4 (logged when it was not).
    int32_t KeepOnStep(const char* field, int32_t step) const;
    // The absolute angle of the step (fractional steps between two).
    void SetStepAngle(float step);
    // The owner's pair test, when there is an owner.
    void CheckMatches();

    std::weak_ptr<CStarfishMinigame> m_minigame;
};

class CStarfishNotifier : public CPanel {
    TOVIK_CLASS(CStarfishNotifier, CPanel)
    TOVIK_MINIGAME_LOOKUP()
public:
    CStarfishNotifier();
    ~CStarfishNotifier() override;

    void Update(float dt) override;
    void PostLoad() override;

    void SetMatched(bool matched);
    bool IsMatched() const { return m_matched; }
    void ShowCurrentGem();
    void FadeStart();

    reference_ptr<CStarfishObject> m_StarfishObject;
    int32_t m_StarfishConnection = 0;
    bool m_IsFading = false;

private:
    bool m_matched = false;
    float m_fadeTime = 0.0f;
    bool m_swapped = false;
};

class CStarfishMinigame : public CBaseMinigame {
    TOVIK_CLASS(CStarfishMinigame, CBaseMinigame)
    TOVIK_MINIGAME_LOOKUP()
public:
    CStarfishMinigame();
    ~CStarfishMinigame() override;

    void PostLoad() override;
    // Every starfish of the map to step 0, the notifiers shown, then FinishGame.
    void SolveOnSkip() override;
    // The first start: steps drawn at random that already match every pair are drawn again.
    void OnGameStarted() override;
    void CheckStartingBoard() override;

    // The pair test: each pair matched when its two notifiers show the same gem; all three finish the game.
    void CheckMatches();
    // Whether each pair's two notifiers show the same gem (each notifier told when mark is set); false
    // while a notifier is missing.
    bool PairsMatch(bool mark);
    void CollectStarfish();
    const std::vector<reference_ptr<CStarfishObject>>& GetStarfish() const { return m_starfish; }

    // 1a, 1b, 2a, 2b, 3a, 3b.
    std::array<reference_ptr<CStarfishNotifier>, 6> m_Notifiers;

private:
    std::vector<reference_ptr<CStarfishObject>> m_starfish;
};

} // namespace Tovik

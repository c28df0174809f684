// The rings minigame: concentric rings (minigame objects under one parent) that the player turns by
// dragging round their centre, some driving others by a factor from the partner text "A;B;F" (entries
// joined by the two characters "\n"); when every ring is near its desired angle the rings glide into
// place and the game (CRingsMinigame) finishes.
#pragma once

#include "core/math_types.h"
#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigames_library.h"
#include "reflection/reference_ptr.h"

#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CHierarchyObject2D;
class CMinigameObject;
class CWidget;
struct SEventCallInfo;

// One coupling of the partner text: ring driver (0-based) turns ring driven by factor times its angle.
struct SRingPartnerEntry {
    int driver = 0;
    int driven = 0;
    float factor = 0.0f;
};

// The couplings of a partner text over ringCount rings, read up to the first faulty entry (ring numbers
// 1-based, no signs, a ring not driving itself).
std::vector<SRingPartnerEntry> ParseRingPartners(const std::string& text, int ringCount);

class CRingsMinigame : public CBaseMinigame {
    TOVIK_CLASS(CRingsMinigame, CBaseMinigame)
    TOVIK_MINIGAME_LOOKUP()
public:
    CRingsMinigame();
    ~CRingsMinigame() override;

    // The rings of "Rings Parent" (else the game) made draggable, wired and sorted widest first, the
    // highlights hidden, the partner text read; the first initialisation ever scrambles them.
    void InitGame() override;
    // Every ring shows the hand over it.
    void OnGameStarted() override;
    // A start within "Ring Angle Tolerance" of the solution (a random start no turn takes out of it, or
    // rings a save left within it): the game starts solved (warned of).
    void CheckStartingBoard() override;
    // The ring in hand follows the pointer round its centre; without one, a scramble's time runs out, a
    // pending skip snaps, and aligned rings snap and then finish.
    void Update(float dt) override;
    // Snaps at once, or after a running scramble.
    void SolveOnSkip() override;
    // Scrambles again (gliding a second) while the game runs and is not snapping.
    void Reset() override;
    // The rings show the default cursor, then the framework's finish.
    void FinishGame() override;
    // The ring in hand is let go and its highlight fades out.
    void ReleaseGrabbedObject() override;
    void DetachAll() override;

    // "OnRingClick": the ring that started a drag is taken in hand.
    void OnRingClick(const SEventCallInfo& info);
    // "OnDragEnd": the ring in hand turns on to where the pointer was let go, then is let go. A quick flick
    // may start and end its drag between two frames: its turn is not left to the next update.
    void DropHoldObject();
    // Turns the ring and the rings it drives directly.
    void RotateRing(const std::shared_ptr<CHierarchyObject2D>& ring, float angle, float duration);
    // Turns one ring by the angle: over the duration by a rotator, or at once for none.
    void TurnRing(const std::shared_ptr<CHierarchyObject2D>& ring, float angle, float duration);
    void Randomize(float duration);
    void SnapRingsToSolution();
    // Whether every ring stands within the tolerance (degrees) of its desired angle in its holder, each
    // turned on by turns[k] when turns are given (the start a randomisation will leave).
    bool AreRingsAligned(float toleranceDegrees, const std::vector<float>* turns = nullptr) const;
    void ParsePartners();

    // The rings, widest first.
    std::vector<std::shared_ptr<CMinigameObject>> GetRings() const;
    bool IsAutoSolving() const { return m_autoSolving; }
    std::shared_ptr<CMinigameObject> GetHeldRing() const { return m_held; }

    reference_ptr<CHierarchyObject> m_RingsParent;
    std::string m_PartnersDescription;
    float m_RingAngleTolerance = 10.0f;
    std::vector<float> m_DesiredDegrees;
    std::vector<reference_ptr<CWidget>> m_HighlightWidgets;
    float m_HighlightFadeTime = 0.5f;
    std::string m_SoundOnRotate;
    float m_TimeToFireSound = 0.0f;
    float m_RandomizationTimeout = 0.0f;
    bool m_PerformSkip = false;

private:
    struct SRing {
        std::weak_ptr<CMinigameObject> ring;
        std::vector<std::pair<std::weak_ptr<CMinigameObject>, float>> partners;
    };
    // The ring's place in the ring list; -1 when it is none of them.
    int IndexOfRing(const std::shared_ptr<CHierarchyObject2D>& ring) const;
    void FadeHighlight(int index, bool in);
    float DesiredAngle(size_t index) const;
    // The ring in hand turns (its partners following) by the pointer's angle about its centre since the
    // last turn; that angle.
    float FollowPointer();
    // The ring's turn in the rings' holder ("Rings Parent", else the game): its rotation in the scene less
    // the holder's, so that rings in a turned holder play, snap and win as rings placed straight.
    float RingAngle(CHierarchyObject2D& ring) const;

    std::vector<SRing> m_rings;
    std::weak_ptr<CHierarchyObject2D> m_holder;
    std::shared_ptr<CMinigameObject> m_held;
    vec2 m_previousPointer;
    float m_soundTimer = 0.0f;
    bool m_autoSolving = false;
    // The random start could not be kept out of the tolerance.
    bool m_randomStartSolved = false;
};

} // namespace Tovik

// The untangle minigame: knots joined by threads; a thread that crosses another shows its collision
// texture. The player drags the knots inside the game's area until no thread crosses another, and the game
// finishes when a drag ends so. A skip glides every knot in one second to the place the author stored.
#pragma once

#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigame_object.h"
#include "minigames/framework/minigames_library.h"
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <memory>
#include <string>
#include <vector>

namespace Tovik {

struct SDragGestureEventInfo;
struct SEventCallInfo;

// A knot: a draggable end of threads, with the place it takes in the solved layout.
class CUntangledKnot : public CMinigameObject {
    TOVIK_CLASS(CUntangledKnot, CMinigameObject)
    TOVIK_MINIGAME_LOOKUP()
public:
    CUntangledKnot();
    ~CUntangledKnot() override;

    // "Set solution" switched on stores the knot's "Position" as its "Solution" and switches itself off.
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;

    vec2 m_Solution;
    bool m_SetSolution = false;
    // Where the knot stood when the skip's glide began.
    vec2 m_glideStart;
};

// A thread: a panel stretched from "Knot A" to "Knot B" along its local +y axis.
class CUntangledThread : public CPanel {
    TOVIK_CLASS(CUntangledThread, CPanel)
    TOVIK_MINIGAME_LOOKUP()
public:
    CUntangledThread();
    ~CUntangledThread() override;

    // The panel's update, the stretch between the knots, then the texture when the crossing changed.
    void Update(float dt) override;

    // Whether this thread and the other cross (ends included); never for threads sharing a knot or with a
    // knot that does not resolve.
    bool Crosses(CUntangledThread& other);
    // Puts the thread on knot A, as long as the way to knot B and turned toward it.
    void Layout();
    void SetCrossing(bool crossing);
    bool IsCrossing() const { return m_crossing; }
    bool IsTextureDirty() const { return m_textureDirty; }

    reference_ptr<CHierarchyObject2D> m_KnotA;
    reference_ptr<CHierarchyObject2D> m_KnotB;
    std::string m_CollisionTexture = "_blacktex.png";
    std::string m_NoCollisionTexture = "_whitetex.png";

private:
    bool m_crossing = true;
    bool m_textureDirty = true;
};

class CUntangleMinigame : public CBaseMinigame {
    TOVIK_CLASS(CUntangleMinigame, CBaseMinigame)
    TOVIK_MINIGAME_LOOKUP()
public:
    // The skip's glide of every knot onto its solution, in seconds.
    static constexpr float kGlideTime = 1.0f;

    CUntangleMinigame();
    ~CUntangleMinigame() override;

    bool IsInFlight(float& remaining) const override;
    // Ends a running glide at once: every knot on its solution, the game finished.
    void FinishFlight() override;
    void Update(float dt) override;
    void DetachAll() override;
    void PostLoad() override;
    // Lists the threads and knots of the subtree and marks the crossings.
    void InitGame() override;
    // Makes the knots draggable in place and routes their drags to the game.
    void OnGameStarted() override;
    // Takes the knots' input and starts the glide onto the solution.
    void SolveOnSkip() override;

    void KnotDragStart(const SEventCallInfo& info, SDragGestureEventInfo* drag);
    void KnotDragUpdate(const SEventCallInfo& info, SDragGestureEventInfo* drag);
    void KnotDragEnd(const SEventCallInfo& info, SDragGestureEventInfo* drag);

    void UpdateCrossings();
    bool IsUntangled() const;
    void DisableKnots();
    bool IsSolving() const { return m_solving; }

    const std::vector<std::shared_ptr<CUntangledThread>>& GetThreads() const { return m_threads; }
    const std::vector<std::shared_ptr<CUntangledKnot>>& GetKnots() const { return m_knots; }

private:
    void CollectPieces();
    void ConnectKnots();
    // Every knot on its solution, the glide over and the game finished.
    void EndGlide();

    std::vector<std::shared_ptr<CUntangledThread>> m_threads;
    std::vector<std::shared_ptr<CUntangledKnot>> m_knots;
    bool m_solving = false;
    float m_glide = 0.0f;
};

} // namespace Tovik

// The statue minigame: statue pieces sit in slots; the player drags or grabs a piece out of its slot and
// drops it into another slot (when the piece's "Object Mask" shares a bit with the slot's "Allowed Mask"),
// onto another piece, or back. A piece dropped on an occupied slot sends the occupant home first when its
// start slot is free. Every slot that names a "Required Object" holding it wins.
#pragma once

#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigames_library.h"
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"
#include "widgets/widget.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Tovik {

class CParticleEffect2D;
class CStatueMinigame;
class CStatueObject;

class CStatueObjectSlot : public CWidget {
    TOVIK_CLASS(CStatueObjectSlot, CWidget)
    TOVIK_MINIGAME_LOOKUP()
public:
    CStatueObjectSlot();
    ~CStatueObjectSlot() override;

    // The first update after a load outside the editor places the start object (once: "First Load").
    void Update(float dt) override;
    // Loaded: the pivot in the centre and no input of its own.
    void OnCreated(bool loading) override;

    bool CanAccept(const std::shared_ptr<CStatueObject>& piece);
    bool Insert(const std::shared_ptr<CStatueObject>& piece);
    std::shared_ptr<CStatueObject> PullOut();
    // Empty, or emptied by sending the occupant back to its start slot.
    bool MakeRoom();
    bool IsCorrect();
    void SolveSlot();

    int32_t m_AllowedMask = 1;
    bool m_AllowedOnlyStartObject = false;
    reference_ptr<CStatueObject> m_StartObject;
    reference_ptr<CStatueObject> m_RequiredObject;
    reference_ptr<CStatueObject> m_CurObject;
    bool m_FirstLoad = true;
};

class CStatueObject : public CPanel {
    TOVIK_CLASS(CStatueObject, CPanel)
    TOVIK_MINIGAME_LOOKUP()
public:
    CStatueObject();
    ~CStatueObject() override;

    void PostLoad() override;
    void DragStart(SDragGestureEventInfo* info) override;
    void DragEnd(SDragGestureEventInfo* info) override;
    void DragCancel(SDragGestureEventInfo* info) override { DragEnd(info); }
    void GrabStart(SGrabGestureEventInfo* info) override;
    void GrabEnd(SGrabGestureEventInfo* info) override;
    void GrabCancel(SGrabGestureEventInfo* info) override { GrabEnd(info); }
    void GetExpectedGestures(std::set<int>& gestures) override;

    void SetCurrentSlot(const std::shared_ptr<CStatueObjectSlot>& slot);
    bool ReturnToStartSlot();
    bool DropOnPiece(const std::shared_ptr<CStatueObject>& dragged);
    void SetMinigame(const std::shared_ptr<CStatueMinigame>& minigame) { m_minigame = minigame; }
    std::shared_ptr<CStatueMinigame> GetMinigame() const { return m_minigame.lock(); }

    int32_t m_ObjectMask = 1;
    std::string m_InsertedTexture;
    reference_ptr<CStatueObjectSlot> m_StartSlot;
    std::string m_DefaultTexture;
    reference_ptr<CStatueObjectSlot> m_CurrentSlot;
    bool m_CorrectPos = false;
    vec2 m_DefaultSize{0.0f, 0.0f};
    bool m_PostLoadInit = false;
    reference_ptr<CParticleEffect2D> m_ParticleEffect;

private:
    // The piece taken: default look, out of its slot (kept as the source).
    void Take(bool grab);
    // The piece put down where the pointer is: into a slot, onto a piece, or back to the source slot.
    void Drop(const vec2& point, const std::shared_ptr<CHierarchyObject>& dropObject, bool grab);

    std::weak_ptr<CStatueMinigame> m_minigame;
    std::weak_ptr<CStatueObjectSlot> m_sourceSlot;
    std::shared_ptr<CParticleEffect2D> m_effect;
};

class CStatueMinigame : public CBaseMinigame {
    TOVIK_CLASS(CStatueMinigame, CBaseMinigame)
public:
    CStatueMinigame();
    ~CStatueMinigame() override;

    void DetachAll() override;
    void PostLoad() override;
    void FinishGame() override;
    void SolveOnSkip() override;
    void Reset() override;

    // Finishes when every slot of the game is correct (or there is none); only while active.
    void CheckWin();
    std::vector<std::shared_ptr<CStatueObjectSlot>> CollectSlots();
    // The slot whose rectangle holds the scene point; empty when none does.
    std::shared_ptr<CStatueObjectSlot> SlotAt(const vec2& point);
    // The piece other than the one given whose rectangle holds the scene point.
    std::shared_ptr<CStatueObject> PieceAt(const vec2& point, const std::shared_ptr<CStatueObject>& except);
    const std::vector<std::shared_ptr<CStatueObject>>& GetPieces() const { return m_pieces; }

private:
    std::vector<std::shared_ptr<CStatueObject>> m_pieces;
};

} // namespace Tovik

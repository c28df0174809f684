// The jigsaw minigame: the pieces collected, wired and shuffled onto the home strips once, the place and
// turn tests, picking up, turning and laying down, the release kept clear of the closed areas, the
// drawing order of laid pieces, the per-frame win test, the skip's flights, and the binding block.
#include "minigames/tiles/jigsaw_minigame.h"

#include "game/board_kit/board_random.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/visible_object.h"
#include "logic/logic_binding.h"
#include "minigames/framework/board_helpers.h"
#include "minigames/framework/laid_blocks.h"
#include "minigames/framework/minigame_object.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/delegate.h"
#include "reflection/function_bind.h"
#include "scenario/scenario.h"
#include "widgets/widget.h"

#include <cmath>
#include <cstdlib>

namespace Tovik {

namespace Jigsaw {

constexpr char kDropHoldObject[] = "DropHoldObject";
constexpr char kBlockPressed[] = "BlockPressed";
constexpr char kBlockClicked[] = "BlockClicked";
constexpr char kOnBlockDragEnd[] = "OnBlockDragEnd";
constexpr char kOnMGRotationEnded[] = "OnMGRotationEnded";
constexpr char kOnBlockRotated[] = "OnBlockRotated";
constexpr char kOnBlockLaidDownRight[] = "OnBlockLaidDownRight";
constexpr char kOnBlockLaidDownWrong[] = "OnBlockLaidDownWrong";
constexpr float kHalfQuarterTurn = 0.7853982f;
constexpr float kSevenEighthsTurn = 5.4977875f;
constexpr float kFullTurn = 6.2831855f;
// A decoy lying on a solved place at the skip walks off it, this far right and down.
constexpr float kDecoyStepAside = 100.0f;

float Distance(const vec2& a, const vec2& b)
{
    return (a - b).Length();
}

} // namespace Jigsaw

CJigsawMinigame::CJigsawMinigame() = default;
CJigsawMinigame::~CJigsawMinigame() = default;

// ---- the angle rules -----------------------------------------------------------------------------------

float CJigsawMinigame::SnapToQuarterTurn(float rotation)
{
    if (!std::isfinite(rotation))
        return 0.0f;
    const float shifted =
        rotation > 0.0f ? rotation + Jigsaw::kHalfQuarterTurn : rotation - Jigsaw::kHalfQuarterTurn;
    // Reduced to whole turns first, so that no angle is too large for an integer.
    const float quarters = std::fmod(std::trunc(shifted / kQuarterTurn), 4.0f);
    return quarters * kQuarterTurn;
}

bool CJigsawMinigame::IsUpright(float rotation)
{
    if (!std::isfinite(rotation))
        return false;
    float v = std::fabs(rotation);
    v -= std::floor(v / Jigsaw::kFullTurn) * Jigsaw::kFullTurn;
    while (v >= Jigsaw::kSevenEighthsTurn)
        v -= Jigsaw::kFullTurn;
    return v <= kUprightTolerance;
}

// ---- set-up ----------------------------------------------------------------------------------------------

void CJigsawMinigame::InitGame()
{
    // A count below none is a slip: every block is a real one, as with the class's own count.
    if (m_NotFakeBlocksCount < 0) {
        WarnFieldOutOfBounds(*this, "CJigsawMinigame::InitGame", "Not fake blocks count",
                             m_NotFakeBlocksCount, 0, INT32_MAX, kEveryBlockReal);
        m_NotFakeBlocksCount = kEveryBlockReal;
    }
    // The home list is rebuilt from the designer's strips at every load, never appended to a saved one.
    m_homes.clear();
    m_blockHomeVec.clear();
    if (std::shared_ptr<CHierarchyObject> home = m_BlocksHomeParent.Lock())
        CollectWidgetsInSubtree(home, m_homes);
    for (const std::shared_ptr<CWidget>& widget : m_homes)
        m_blockHomeVec.push_back(reference_ptr<CWidget>(widget));

    m_blocks.clear();
    if (!GetFirstTimeInitialized()) {
        for (reference_ptr<CMinigameObject>& block : m_blocksVec)
            if (std::shared_ptr<CMinigameObject> locked = block.Lock())
                m_blocks.push_back(locked);
        return;
    }
    m_blocksVec.clear();
    CollectMinigameObjects(std::dynamic_pointer_cast<CHierarchyObject>(m_Blocks.Lock()), m_blocks);
    for (const std::shared_ptr<CMinigameObject>& block : m_blocks)
        m_blocksVec.push_back(reference_ptr<CMinigameObject>(block));
    WireBlocks();
    ShuffleBlocks();
}

void CJigsawMinigame::WireBlocks()
{
    std::shared_ptr<CRttiClass> self = GetSelf();
    ConnectTriggerOnce("OnClick", self, Jigsaw::kDropHoldObject);
    for (const std::shared_ptr<CMinigameObject>& block : m_blocks) {
        block->SetAllowDrag(true);
        block->SetMoveWithDrag(true);
        block->ConnectTriggerOnce("OnDragStart", self, Jigsaw::kBlockPressed);
        block->ConnectTriggerOnce("OnClick", self, Jigsaw::kBlockClicked);
        block->ConnectTriggerOnce("OnDragEnd", self, Jigsaw::kOnBlockDragEnd);
        block->ConnectTriggerOnce("OnDragCancel", self, Jigsaw::kOnBlockDragEnd);
        block->SetSavedPosition(block->GetPosition());
        block->ConnectTriggerOnce("OnRotationEnd", self, Jigsaw::kOnMGRotationEnded);
    }
}

void CJigsawMinigame::ShuffleBlocks()
{
    for (size_t i = 0; i < m_blocks.size(); ++i) {
        m_blocks[i]->SetRotation(float(BoardRandomRemainder(4)) * kQuarterTurn);
        m_blocks[i]->SetWorldPosition(GetStartPosition(i));
    }
}

vec2 CJigsawMinigame::GetStartPosition(size_t index) const
{
    return HomeStripPoint(index, m_blocks.size(), m_homes, true);
}

void CJigsawMinigame::CheckStartingBoard()
{
    // Only the first "Not fake blocks count" blocks are asked for their places: none asked, none out.
    if (m_NotFakeBlocksCount == 0)
        WarnStartsSolved(*this, "CJigsawMinigame::CheckStartingBoard", "Not fake blocks count",
                         "0 asks no block for its place");
}

void CJigsawMinigame::OnGameStarted()
{
    CBaseMinigame::OnGameStarted();
    for (const std::shared_ptr<CMinigameObject>& block : m_blocks)
        block->SetNoInput(false);
    SetObjectsOverCursor(m_blocks, true);
}

// ---- place tests -----------------------------------------------------------------------------------------

int CJigsawMinigame::GetBlockIndex(const std::shared_ptr<CMinigameObject>& block) const
{
    for (size_t i = 0; block && i < m_blocks.size(); ++i)
        if (m_blocks[i] == block)
            return int(i);
    return -1;
}

vec2 CJigsawMinigame::SolvedScreenPoint(const std::shared_ptr<CMinigameObject>& block)
{
    // "Position saved" is a "Position": a point of the piece's parent, wherever that parent stands now.
    return block->ParentToWorld(block->GetSavedPosition(), false);
}

bool CJigsawMinigame::CheckBlockPlace(const std::shared_ptr<CMinigameObject>& block, bool exact,
                                      bool checkOthers)
{
    if (!block)
        return false;
    const float tolerance = exact ? 1.0f : m_FinalPositionTolerance;
    const vec2 target = SolvedScreenPoint(block);
    if (checkOthers)
        for (const std::shared_ptr<CMinigameObject>& other : m_blocks)
            if (other != block && Jigsaw::Distance(other->GetWorldPosition(), target) < tolerance &&
                CheckBlockPlace(other, false, false))
                return false;
    if (Jigsaw::Distance(target, block->GetWorldPosition()) > tolerance)
        return false;
    return IsUpright(block->GetRotation());
}

bool CJigsawMinigame::IsSolved()
{
    if (m_heldBlock)
        return false;
    for (size_t i = 0; i < m_blocks.size() && IsRealBlock(int(i)); ++i)
        if (!IsBlockPlaced(m_blocks[i], true))
            return false;
    return true;
}

// ---- the player's moves
// ------------------------------------------------------------------------------------

bool CJigsawMinigame::IsTakingMoves() const
{
    return IsActive() && !IsFinished() && !WasSkipped();
}

std::shared_ptr<CMinigameObject> CJigsawMinigame::SenderBlock(const SEventCallInfo& info) const
{
    return CastByClassDescriptor<CMinigameObject>(info.sender);
}

void CJigsawMinigame::BlockPressed(const SEventCallInfo& info)
{
    std::shared_ptr<CMinigameObject> block = SenderBlock(info);
    if (!block || !IsTakingMoves())
        return;
    m_pressPosition = WorldToLocal(block->GetWorldPosition(), true);
    if (m_heldBlock) {
        if (m_heldBlock == block)
            return;
        m_heldBlock->SetAllowRotate(false);
        ReleaseGrabbedObject();
    }
    if (IsBlockPlaced(block, true))
        return;
    block->SetAllowRotate(true);
    m_heldBlock = block;
    while (block->MoveDown()) {
    }
    PlayHoldScenario(true);
}

void CJigsawMinigame::BlockClicked(const SEventCallInfo& info)
{
    std::shared_ptr<CMinigameObject> block = SenderBlock(info);
    if (!block || !IsTakingMoves())
        return;
    const std::shared_ptr<CMinigameObject> heldBefore = m_heldBlock;
    BlockPressed(info);
    if (!heldBefore || heldBefore != block)
        return;
    block->Rotate(kQuarterTurn);
    FireEvent(Jigsaw::kOnBlockRotated);
    LayDownIfPlaced(block);
}

void CJigsawMinigame::TurnHeldBlock(float angle)
{
    if (!m_heldBlock || !IsTakingMoves())
        return;
    m_heldBlock->Rotate(angle);
    FireEvent(Jigsaw::kOnBlockRotated);
}

void CJigsawMinigame::RotateBlockRight()
{
    TurnHeldBlock(kQuarterTurn);
}

void CJigsawMinigame::RotateBlockLeft()
{
    TurnHeldBlock(-kQuarterTurn);
}

void CJigsawMinigame::OnMGRotationEnded(const SEventCallInfo& info)
{
    std::shared_ptr<CMinigameObject> block = SenderBlock(info);
    if (!block || block != m_heldBlock)
        return;
    block->SetRotation(SnapToQuarterTurn(block->GetRotation()));
}

void CJigsawMinigame::OnBlockDragEnd(const SEventCallInfo& info)
{
    std::shared_ptr<CMinigameObject> block = SenderBlock(info);
    if (!block || !IsTakingMoves())
        return;
    const vec2 pickUp = LocalToWorld(m_pressPosition, true);
    std::vector<std::shared_ptr<CWidget>> areas;
    for (reference_ptr<CWidget>* area : {&m_ClosedArea1, &m_ClosedArea2, &m_ClosedArea3, &m_ClosedArea4})
        areas.push_back(area->Lock());
    block->SetWorldPosition(ReleasePointClearOfAreas(pickUp, block->GetWorldPosition(), areas,
                                                     MinigameScreenSize(*this), m_BottomBorder));
    if (!LayDownIfPlaced(block))
        FireEvent(Jigsaw::kOnBlockLaidDownWrong);
}

bool CJigsawMinigame::LayDownIfPlaced(const std::shared_ptr<CMinigameObject>& block)
{
    if (!IsBlockPlaced(block, false))
        return false;
    LayDownBlock(block, true);
    ReleaseGrabbedObject();
    FireEvent(Jigsaw::kOnBlockLaidDownRight);
    return true;
}

void CJigsawMinigame::LayDownBlock(const std::shared_ptr<CMinigameObject>& block, bool snap)
{
    if (snap) {
        block->SetRotation(0.0f);
        block->SetPosition(block->GetSavedPosition());
    }
    if (IsRealBlock(GetBlockIndex(block))) {
        block->SetAllowDrag(false);
        block->SetNoInput(true);
        block->SetOverCursor(CMinigameObject::kCursorDefault);
        block->SetAllowRotate(false);
    }
    for (unsigned i = 0; i < block->GetChildCount(); ++i)
        if (std::shared_ptr<CVisibleObject> child =
                CastByClassDescriptor<CVisibleObject>(block->GetChildObject(i)))
            child->Hide();
    if (m_CorrectPieceToBottom) {
        while (block->MoveUp()) {
        }
    } else {
        RestoreFixedBlocksOrder();
    }
}

void CJigsawMinigame::RestoreFixedBlocksOrder()
{
    for (size_t i = 0; i < m_blocks.size(); ++i) {
        const std::shared_ptr<CMinigameObject>& block = m_blocks[i];
        if (block->GetAllowDrag())
            continue;
        // Each loop also ends when the piece can move no further: pieces that are not their parent's
        // first children, in order, could otherwise never reach their index.
        while (block->GetSiblingIndex() > int(i) && block->MoveUp()) {
        }
        while (block->GetSiblingIndex() < int(i) && block->MoveDown()) {
        }
    }
}

void CJigsawMinigame::PlayHoldScenario(bool start)
{
    // Wound back, the scenario's first values go back onto the piece (a swell shrinks again).
    Tovik::PlayHoldScenario(m_HoldBlockScenario.Lock(), m_heldBlock, start, true);
}

void CJigsawMinigame::ReleaseGrabbedObject()
{
    CBaseMinigame::ReleaseGrabbedObject();
    if (!m_heldBlock)
        return;
    PlayHoldScenario(false);
    m_heldBlock.reset();
}

// ---- the life cycle
// ----------------------------------------------------------------------------------------

void CJigsawMinigame::Update(float dt)
{
    CBaseMinigame::Update(dt);
    if (IsActive() && !Tovik::IsInEditorMap(*this) && !IsFinished() && IsSolved())
        FinishGame();
}

void CJigsawMinigame::FinishGame()
{
    CBaseMinigame::FinishGame();
    SetObjectsOverCursor(m_blocks, false);
}

void CJigsawMinigame::SolveOnSkip()
{
    ReleaseGrabbedObject();
    for (size_t n = m_blocks.size(); n-- > 0;) {
        const std::shared_ptr<CMinigameObject>& block = m_blocks[n];
        if (IsRealBlock(int(n))) {
            if (IsBlockPlaced(block, true))
                continue;
            block->SetRotation(0.0f);
            LayDownBlock(block, false);
            block->StartFlight(block->GetPosition(), block->GetSavedPosition(), kSkipFlightTime, false, 0);
        } else if (IsBlockPlaced(block, true)) {
            // The point beside its screen position, read as a point of the game's own space.
            const vec2 aside =
                block->GetWorldPosition() + vec2{Jigsaw::kDecoyStepAside, Jigsaw::kDecoyStepAside};
            AddPathWalker(block, LocalToWorld(aside, true), kSkipFlightTime);
        }
    }
}

bool CJigsawMinigame::IsInFlight(float& remaining) const
{
    for (const std::shared_ptr<CMinigameObject>& block : m_blocks)
        if (block->HasActiveFlight()) {
            remaining = 0.0f;
            return true;
        }
    return CBaseMinigame::IsInFlight(remaining);
}

void CJigsawMinigame::FinishFlight()
{
    CBaseMinigame::FinishFlight();
    for (const std::shared_ptr<CMinigameObject>& block : m_blocks)
        block->FinishFlight();
    // The skip's flights ended at once (the fast-forward's solve): the win need not wait for a frame.
    if (IsActive() && !IsFinished() && IsSolved())
        FinishGame();
}

void CJigsawMinigame::Leave()
{
    CBaseMinigame::Leave();
}

void CJigsawMinigame::DetachAll()
{
    m_blocks.clear();
    m_blocksVec.clear();
    m_heldBlock.reset();
    m_blockHomeVec.clear();
    m_homes.clear();
    CBaseMinigame::DetachAll();
}

// ---- bindings
// ------------------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CJigsawMinigame, 0)
{
    using namespace Jigsaw;
    bind.Field("Blocks", &CJigsawMinigame::m_Blocks);
    bind.Field("Final position tolerance", &CJigsawMinigame::m_FinalPositionTolerance);
    bind.Field("Hold block scenario", &CJigsawMinigame::m_HoldBlockScenario);
    bind.Field("Blocks home parent", &CJigsawMinigame::m_BlocksHomeParent);
    bind.Field("Bottom border", &CJigsawMinigame::m_BottomBorder);
    bind.Field("Not fake blocks count", &CJigsawMinigame::m_NotFakeBlocksCount);
    bind.Field("Correct Piece To Bottom", &CJigsawMinigame::m_CorrectPieceToBottom);
    bind.Field("Closed area 1", &CJigsawMinigame::m_ClosedArea1);
    bind.Field("Closed area 2", &CJigsawMinigame::m_ClosedArea2);
    bind.Field("Closed area 3", &CJigsawMinigame::m_ClosedArea3);
    bind.Field("Closed area 4", &CJigsawMinigame::m_ClosedArea4);
    bind.Group("Events");
    bind.EventSlot(kOnBlockRotated).Values(&MakeActionClassList);
    bind.EventSlot(kOnBlockLaidDownRight).Values(&MakeActionClassList);
    bind.EventSlot(kOnBlockLaidDownWrong).Values(&MakeActionClassList);
    bind.Group(std::string());
    bind.Field("blocksVec", &CJigsawMinigame::m_blocksVec, FIELD_EDITOR_1);
    bind.Field("blockHomeVec", &CJigsawMinigame::m_blockHomeVec, FIELD_EDITOR_1);
    bind.Function(MakeFunctionDef(kBlockPressed, &CJigsawMinigame::BlockPressed));
    bind.Function(MakeFunctionDef(kBlockClicked, &CJigsawMinigame::BlockClicked));
    bind.Function(MakeFunctionDef(kOnBlockDragEnd, &CJigsawMinigame::OnBlockDragEnd));
    bind.Function(MakeFunctionDef(kDropHoldObject, &CJigsawMinigame::DropHoldObject));
    bind.Function(MakeFunctionDef("RotateBlockRight", &CJigsawMinigame::RotateBlockRight));
    bind.Function(MakeFunctionDef("RotateBlockLeft", &CJigsawMinigame::RotateBlockLeft));
    bind.Function(MakeFunctionDef(kOnMGRotationEnded, &CJigsawMinigame::OnMGRotationEnded));
}

} // namespace Tovik

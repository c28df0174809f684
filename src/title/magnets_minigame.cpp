// The magnets minigame: the crystals' motion under the magnets in range, the slot snap with its lamp and
// sounds, the magnets' drags kept inside the board, the homes and the reset, and the binding block.
#include "title/magnets_minigame.h"

#include "core/string_utils.h"
#include "hierarchy/hierarchy.h"
#include "minigames/framework/board_helpers.h"
#include "reflection/class_binder.h"
#include "widgets/label_variants.h"

namespace Tovik {

namespace {

// A crystal at the point lies within reach of its slot, so that it slots in.
bool IsInReachOfSlot(const std::shared_ptr<CPanel>& slot, const vec2& at, float reach)
{
    // The limit counts as within reach: with a reach of 10, a crystal 10 away slots in. A crystal
    // without a slot is never in reach, so Update does not read the place of an empty slot.
    return slot && (at - slot->GetPosition()).Length() <= reach;
}

} // namespace

// ---- CMagnetsMinigameElement --------------------------------------------------------------------------

CMagnetsMinigameElement::CMagnetsMinigameElement() : CTitlePanel(EGestures::TapAndDrag, kTitleCursorHand) {}
CMagnetsMinigameElement::~CMagnetsMinigameElement() = default;

void CMagnetsMinigameElement::DragStart(SDragGestureEventInfo*)
{
    if (std::shared_ptr<CMagnetsMinigame> owner = Owner<CMagnetsMinigame>())
        owner->PlayNamedSound(*this, owner->m_DragStartSound);
}

void CMagnetsMinigameElement::DragEnd(SDragGestureEventInfo* info)
{
    std::shared_ptr<CMagnetsMinigame> owner = Owner<CMagnetsMinigame>();
    if (!owner)
        return;
    CWidget::DragUpdate(info);
    // The drag itself is not confined here: only the place of the drop is tested, after the
    // release's own movement is applied. A cancelled drag ends here too and obeys the same rule.
    if (!owner->IsInsidePole(GetPosition()))
        SetPosition(m_CorrectLocation);
    owner->PlayNamedSound(*this, owner->m_DragEndSound);
}

// ---- CMagnetsMinigameOthers ---------------------------------------------------------------------------

CMagnetsMinigameOthers::CMagnetsMinigameOthers() : CTitlePanel(EGestures::Tap, kTitleCursorNone) {}
CMagnetsMinigameOthers::~CMagnetsMinigameOthers() = default;

void CMagnetsMinigameOthers::Update(float dt)
{
    CPanel::Update(dt);
    std::shared_ptr<CMagnetsMinigame> owner = Owner<CMagnetsMinigame>();
    std::shared_ptr<IHierarchy> map = GetHierarchy();
    if (!owner || (map && map->IsEditorMode()))
        return;
    const vec2 q = PulledPosition(*owner, GetPosition());
    SetPosition(q);

    std::shared_ptr<CPanel> slot = m_Slot.Lock();
    std::shared_ptr<CPanel> light = m_Light.Lock();
    // The reach is tested at the pulled place, before the snap. A slotted crystal starts the next
    // frame from its slot, so it stays there only while the pull from the slot still ends within
    // reach.
    const bool near = IsInReachOfSlot(slot, q, owner->m_distanceToSlotIn);
    if (!near) {
        if (light)
            light->SetVisible(false);
        m_inSlot = false;
    } else {
        SetPosition(slot->GetPosition());
        if (!m_inSlot) {
            owner->PlayNamedSound(*this, owner->m_CrystalSlotSound);
            if (light)
                light->SetVisible(true);
            // Set before the win test, which reads this flag of the crystals and would otherwise
            // miss the one just slotted.
            m_inSlot = true;
            owner->CheckWin();
        }
    }
    // The exact comparison with the home works because, with no magnet in range, the sum is the
    // home itself times a share of 1. The move sound plays once, when the crystal leaves its home
    // or its slot, and not again until it has rested in one of them.
    if (q == m_CorrectLocation || m_inSlot) {
        m_resting = true;
    } else if (m_resting) {
        owner->PlayNamedSound(*this, owner->m_CrystalMoveSound);
        m_resting = false;
    }
}

// Averages the home with one proposal per magnet in range, all of equal weight. With home and
// crystal at (0, 0), a range of 100 and a pulling magnet at (30, 0), the magnet proposes its own
// place and the result is (15, 0), where the next frames leave it. Pushing, the same magnet
// proposes (-70, 0) and the result is (-35, 0).
vec2 CMagnetsMinigameOthers::PulledPosition(const CMagnetsMinigame& owner, const vec2& p) const
{
    const float range = owner.m_distanceToPull;
    vec2 sum = m_CorrectLocation;
    int n = 1;
    for (const std::shared_ptr<CMagnetsMinigameElement>& magnet : owner.GetMagnets()) {
        vec2 d{magnet->GetPosition().x - p.x, magnet->GetPosition().y - p.y};
        const float dist = d.Length();
        if (!(dist < range))
            continue;
        d.Normalize();
        ++n;
        float along;
        // A push is strongest close to the magnet and fades to nothing at the range. A pull within
        // half the range proposes the magnet's own place; farther out its step is what is left of
        // the range, 30 at a distance of 70 in a range of 100. Both pulls give half the range at
        // the halfway point, so the step does not jump there.
        if (!magnet->m_isPull)
            along = -(range - dist);
        else if (range - dist > range * 0.5f)
            along = dist;
        else
            along = range - dist;
        sum = {sum.x + p.x + along * d.x, sum.y + p.y + along * d.y};
    }
    const float share = 1.0f / float(n);
    return vec2{sum.x * share, sum.y * share};
}

// Replays the steps of Update on a local point, with the magnets where they stand; the crystal
// itself is not moved. It must keep the same pull and reach test as Update, or the warning would
// no longer match the play.
bool CMagnetsMinigameOthers::SlotsInWithNoMove(const CMagnetsMinigame& owner)
{
    // Bounded: a crystal the pull keeps moving without coming to rest is taken as not slotting in.
    constexpr int kFramesFollowed = 1000;
    std::shared_ptr<CPanel> slot = m_Slot.Lock();
    vec2 p = GetPosition();
    for (int frame = 0; slot && frame < kFramesFollowed; ++frame) {
        const vec2 q = PulledPosition(owner, p);
        if (IsInReachOfSlot(slot, q, owner.m_distanceToSlotIn))
            return true;
        // The reach is tested before this, so a crystal that rests within reach of its slot counts
        // as slotted. Being a negated comparison, the test also stops on a step that is not a
        // number.
        if (!((q - p).Length() > 1e-4f))
            return false; // at rest out of reach
        p = q;
    }
    return false;
}

// ---- CMagnetsMinigame ---------------------------------------------------------------------------------

CMagnetsMinigame::CMagnetsMinigame() = default;
CMagnetsMinigame::~CMagnetsMinigame() = default;

void CMagnetsMinigame::DetachAll()
{
    m_magnets.clear();
    m_crystals.clear();
    m_setUp.Reset();
    CBaseMinigame::DetachAll();
}

void CMagnetsMinigame::InitGame()
{
    // A reach of no number, or one beyond any board, would pull a crystal to no place (its sums overflow):
    // it could then land in any slot, or in none, and the game finish with no move.
    m_distanceToPull = KeepFloatFieldWithin(*this, "CMagnetsMinigame::InitGame", "distanceToPull",
                                            m_distanceToPull, 0.0f, kFarthestPull);
    CollectOwnedPieces(m_magnets);
    CollectOwnedPieces(m_crystals);
    m_setUp.Reset();
}

void CMagnetsMinigame::OnGameStarted()
{
    if (!m_setUp.Begin())
        return; // a resume keeps the homes and the places
    if (!m_Pole.Lock())
        TOVIK_LOG(this, LOG_ERROR, "CMagnetsMinigame::OnGameStarted",
                  "'%s' has no \"m_Pole\"; every dropped magnet goes back to its start", GetName().c_str());
    for (const std::shared_ptr<CMagnetsMinigameOthers>& crystal : m_crystals)
        if (!crystal->m_Slot.Lock())
            TOVIK_LOG(this, LOG_ERROR, "CMagnetsMinigame::OnGameStarted",
                      "'%s': crystal '%s' has no \"Slot\"; the game cannot be won by moving magnets",
                      GetName().c_str(), crystal->GetName().c_str());
    // The homes are the places of a game's very first start; a game saved after it keeps its own.
    if (!GetFirstTimeStarted())
        return;
    for (const std::shared_ptr<CMagnetsMinigameOthers>& crystal : m_crystals)
        crystal->m_CorrectLocation = crystal->GetPosition();
    for (const std::shared_ptr<CMagnetsMinigameElement>& magnet : m_magnets)
        magnet->m_CorrectLocation = magnet->GetPosition();
    Reset();
}

void CMagnetsMinigame::CheckStartingBoard()
{
    // A game with no crystals gets no warning. After the first crystal that does not slot in, the
    // others are not followed any more.
    bool allSlotIn = !m_crystals.empty();
    for (const std::shared_ptr<CMagnetsMinigameOthers>& crystal : m_crystals)
        allSlotIn = allSlotIn && crystal->SlotsInWithNoMove(*this);
    if (allSlotIn)
        WarnStartsSolved(
            *this, "CMagnetsMinigame::CheckStartingBoard", "distanceToSlotIn",
            StringPrintf("%g reaches every crystal's slot where the magnets bring it with no move",
                         double(m_distanceToSlotIn)));
}

void CMagnetsMinigame::Reset()
{
    for (const std::shared_ptr<CMagnetsMinigameOthers>& crystal : m_crystals) {
        crystal->SetPosition(crystal->m_CorrectLocation);
        // Cleared so that a later entry counts as new and tests for the win again. The lamps are
        // left alone here: the next update puts out that of each crystal out of reach.
        crystal->m_inSlot = false;
        crystal->m_resting = true;
    }
    for (const std::shared_ptr<CMagnetsMinigameElement>& magnet : m_magnets)
        magnet->SetPosition(magnet->m_CorrectLocation);
    CheckWin();
}

void CMagnetsMinigame::CheckWin()
{
    for (const std::shared_ptr<CMagnetsMinigameOthers>& crystal : m_crystals)
        if (!crystal->m_inSlot)
            return;
    FinishGame();
}

bool CMagnetsMinigame::IsInsidePole(const vec2& point)
{
    return IsStrictlyInside(point, m_Pole.Lock());
}

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CMagnetsMinigameElement, 0)
{
    bind.Field("Correct location", &CMagnetsMinigameElement::m_CorrectLocation, 1);
    bind.Field("isPull", &CMagnetsMinigameElement::m_isPull);
}

TOVIK_IMPLEMENT_CLASS(CMagnetsMinigameOthers, 0)
{
    // m_inSlot and m_resting are not bound: they start false, and Update works them out from the
    // crystal's place.
    bind.Field("Correct location", &CMagnetsMinigameOthers::m_CorrectLocation, 1);
    bind.Field("Slot", &CMagnetsMinigameOthers::m_Slot);
    bind.Field("Light", &CMagnetsMinigameOthers::m_Light);
}

TOVIK_IMPLEMENT_CLASS(CMagnetsMinigame, 0)
{
    bind.Field("Crystal slot sound", &CMagnetsMinigame::m_CrystalSlotSound);
    bind.Field("Crystal move sound", &CMagnetsMinigame::m_CrystalMoveSound);
    bind.Field("Drag start sound", &CMagnetsMinigame::m_DragStartSound);
    bind.Field("Drag end sound", &CMagnetsMinigame::m_DragEndSound);
    bind.Field("m_Label_1", &CMagnetsMinigame::m_Label_1);
    bind.Field("m_Label_2", &CMagnetsMinigame::m_Label_2);
    bind.Field("m_Label_3", &CMagnetsMinigame::m_Label_3);
    bind.Field("m_Label_4", &CMagnetsMinigame::m_Label_4);
    bind.Field("distanceToPull", &CMagnetsMinigame::m_distanceToPull);
    bind.Field("distanceOfChain", &CMagnetsMinigame::m_distanceOfChain);
    bind.Field("distanceToSlotIn", &CMagnetsMinigame::m_distanceToSlotIn);
    bind.Field("m_Pole", &CMagnetsMinigame::m_Pole);
}

} // namespace Tovik

// The spell minigame: the handle's drag that sets the target, the followers' chase with the "Loose Sound"
// over the back panel, the homes and the reset, and the binding block.
#include "title/spell_minigame.h"

#include "core/value_text.h"
#include "reflection/class_binder.h"
#include "widgets/label_variants.h"

#include <cmath>

namespace Tovik {

// ---- CSpellMinigameElement ----------------------------------------------------------------------------

CSpellMinigameElement::CSpellMinigameElement() : CTitlePanel(EGestures::TapAndDrag, kTitleCursorHand) {}
CSpellMinigameElement::~CSpellMinigameElement() = default;

// The drag's state is spread over two objects: the handle keeps where it was taken, while the
// minigame holds the dragging flag, the target and the chase's snapshot that the followers and
// UndoChase read. With the owner gone the drag does nothing.
void CSpellMinigameElement::DragStart(SDragGestureEventInfo*)
{
    std::shared_ptr<CSpellMinigame> owner = Owner<CSpellMinigame>();
    if (!owner)
        return;
    // Kept for DragCancel, which compares the handle's final place with it to tell a carry undone
    // from a plain let-go.
    m_dragFrom = GetPosition();
    // The snapshot comes before the flag, since followers move only while the flag is set; taken
    // later, it could hold places the chase had already changed.
    owner->NoteChaseStart();
    owner->SetDragging(true);
    owner->PlayNamedSound(*this, owner->m_DragStartSound);
}

void CSpellMinigameElement::DragUpdate(SDragGestureEventInfo* info)
{
    std::shared_ptr<CSpellMinigame> owner = Owner<CSpellMinigame>();
    if (!owner)
        return;
    // The base handles the drag first, so the target is read from the position it leaves the
    // handle at.
    CWidget::DragUpdate(info);
    owner->SetTarget(GetPosition());
}

void CSpellMinigameElement::DragEnd(SDragGestureEventInfo* info)
{
    std::shared_ptr<CSpellMinigame> owner = Owner<CSpellMinigame>();
    if (!owner)
        return;
    CWidget::DragUpdate(info);
    // Followers stop where they are once the flag drops; they do not finish the way to the handle.
    owner->SetDragging(false);
    owner->PlayNamedSound(*this, owner->m_DragEndSound);
}

void CSpellMinigameElement::DragCancel(SDragGestureEventInfo* info)
{
    // A cancel runs the whole let-go first, end sound included, so the chase has stopped before
    // the followers are put back.
    DragEnd(info);
    // Put back where it was taken: the carry was undone, and so is what followed it.
    const vec2 at = GetPosition();
    // Half a unit of tolerance on each axis: a handle taken at (100, 200) and now at (100.3, 200)
    // counts as put back, one at (101, 200) does not, and its followers stay where the chase
    // brought them.
    if (std::fabs(at.x - m_dragFrom.x) < 0.5f && std::fabs(at.y - m_dragFrom.y) < 0.5f)
        if (std::shared_ptr<CSpellMinigame> owner = Owner<CSpellMinigame>())
            owner->UndoChase(at);
}

// ---- CSpellMinigameOthers -----------------------------------------------------------------------------

CSpellMinigameOthers::CSpellMinigameOthers() : CTitlePanel(EGestures::Tap, kTitleCursorNone) {}
CSpellMinigameOthers::~CSpellMinigameOthers() = default;

// Each follower works out its own speed from its own gap to the shared target, so it slows down as
// it closes in.
void CSpellMinigameOthers::Update(float dt)
{
    CPanel::Update(dt);
    std::shared_ptr<CSpellMinigame> owner = Owner<CSpellMinigame>();
    if (!owner || !owner->IsDragging())
        return;
    const vec2 target = owner->GetTarget();
    vec2 d{target.x - GetPosition().x, target.y - GetPosition().y};
    const float dist = d.Length();
    // With a gap of 200 and a move_speed of 50 the speed is 100 units a second; a frame of 0.1 s
    // covers 10 and leaves 190, from which the next frame's speed is taken.
    const float speed = dist / 100.0f * owner->m_move_speed;
    const float step = TitleTravelStep(speed, dt);
    owner->ShowSpeed(speed);
    // Landing exactly on the target prevents an overshoot in a long frame. It also takes the case
    // of no gap: speed 0 gives an infinite step, so a zero vector never reaches Normalize.
    if (dist <= step) {
        SetPosition(target);
    } else {
        d.Normalize();
        SetPosition({GetPosition().x + d.x * step, GetPosition().y + d.y * step});
    }
    // Tested at the place just reached, and again on every update of the drag while the follower
    // is over the panel.
    if (owner->IsOverBackPanel(GetPosition()))
        owner->PlayNamedSound(*this, owner->m_LooseSound);
}

// ---- CSpellMinigame -----------------------------------------------------------------------------------

CSpellMinigame::CSpellMinigame() = default;
CSpellMinigame::~CSpellMinigame() = default;

void CSpellMinigame::DetachAll()
{
    m_handles.clear();
    m_followers.clear();
    CBaseMinigame::DetachAll();
}

void CSpellMinigame::InitGame()
{
    // The order of collection matters: the front entry of each list is the one that OnGameStarted
    // and Reset work on.
    CollectOwnedPieces(m_handles);
    CollectOwnedPieces(m_followers);
    WarnInstantMoveSpeed(*this, m_move_speed, "CSpellMinigame::InitGame");
}

void CSpellMinigame::OnGameStarted()
{
    if (m_handles.empty() || m_followers.empty()) {
        TOVIK_LOG(this, LOG_ERROR, "CSpellMinigame::OnGameStarted",
                  "'%s' has no %s; there is nothing to chase", GetName().c_str(),
                  m_handles.empty() ? "handle" : "follower");
        return;
    }
    // Homes are taken from where the pieces stand now, and before Reset, which would otherwise
    // send them to an older home.
    m_followers.front()->m_home = m_followers.front()->GetPosition();
    m_handles.front()->m_home = m_handles.front()->GetPosition();
    Reset();
}

void CSpellMinigame::Reset()
{
    // Cleared first, so that the followers' next updates do not pull them away from the homes set
    // below.
    m_dragging = false;
    // Before the first start the pieces have no home to go back to.
    if (!m_followers.empty() && m_followers.front()->m_home != vec2{-1.0f, -1.0f})
        m_followers.front()->SetPosition(m_followers.front()->m_home);
    if (!m_handles.empty() && m_handles.front()->m_home != vec2{-1.0f, -1.0f})
        m_handles.front()->SetPosition(m_handles.front()->m_home);
}

void CSpellMinigame::ShowSpeed(float speed)
{
    if (std::shared_ptr<CLabel> label = m_Label.Lock())
        label->SetText(FloatToString(speed));
}

void CSpellMinigame::NoteChaseStart()
{
    m_chaseFrom.clear();
    // One entry for each follower, a null one included, keeps the indexes matching those UndoChase
    // walks.
    for (const std::shared_ptr<CSpellMinigameOthers>& follower : m_followers)
        m_chaseFrom.push_back(follower ? follower->GetPosition() : vec2{0.0f, 0.0f});
    std::shared_ptr<CLabel> label = m_Label.Lock();
    m_figureAtChaseStart = label ? label->GetText() : std::string();
}

void CSpellMinigame::UndoChase(const vec2& handleAt)
{
    m_dragging = false;
    m_target = handleAt;
    // Bounded by both lists, so a snapshot shorter than the follower list leaves the remaining
    // followers where they are.
    for (size_t i = 0; i < m_followers.size() && i < m_chaseFrom.size(); ++i)
        if (m_followers[i])
            m_followers[i]->SetPosition(m_chaseFrom[i]);
    if (std::shared_ptr<CLabel> label = m_Label.Lock())
        label->SetText(m_figureAtChaseStart);
}

// False when no back panel is linked, so the loose sound then stays silent.
bool CSpellMinigame::IsOverBackPanel(const vec2& point)
{
    std::shared_ptr<CWidget> back = m_back_Panel.Lock();
    return back && back->HitTest(point.x, point.y);
}

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CSpellMinigameElement, 0) {}

TOVIK_IMPLEMENT_CLASS(CSpellMinigameOthers, 0) {}

TOVIK_IMPLEMENT_CLASS(CSpellMinigame, 0)
{
    bind.Field("Loose Sound", &CSpellMinigame::m_LooseSound);
    bind.Field("Drag Start Sound", &CSpellMinigame::m_DragStartSound);
    bind.Field("Drag End Sound", &CSpellMinigame::m_DragEndSound);
    bind.Field("Input Sound", &CSpellMinigame::m_InputSound);
    bind.Field("move_speed", &CSpellMinigame::m_move_speed);
    bind.Field("m_Label", &CSpellMinigame::m_Label);
    bind.Field("back_Panel", &CSpellMinigame::m_back_Panel);
}

} // namespace Tovik

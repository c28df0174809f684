// The rings minigame: the partner text reader, the rings' set-up, the drag round the centre, the turns of
// a ring and its partners, the scramble, the snap and the solved test, with the binding block.
#include "minigames/locks/rings_minigame.h"

#include "core/string_utils.h"
#include "core/value_text.h"
#include "core/zull.h"
#include "game/board_kit/board_random.h"
#include "game/board_kit/unsolved_start.h"
#include "hierarchy/hierarchy.h"
#include "input/input_service.h"
#include "minigames/framework/board_helpers.h"
#include "minigames/framework/minigame_object.h"
#include "platform/log.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/delegate.h"
#include "reflection/engine_strings.h"
#include "reflection/function_bind.h"
#include "widgets/widget.h"

#include <algorithm>
#include <cmath>

namespace Tovik {

namespace RingsMinigame {
namespace {
constexpr char kOnRingClick[] = "OnRingClick";
constexpr char kDropHoldObject[] = "DropHoldObject";
constexpr float kTwoPi = 2.0f * 3.1415927f;
constexpr uint32_t kLeftButton = 1;
// The partner text is a designer's text: far longer ones are not read.
constexpr size_t kLongestPartnerText = 64 * 1024;
// A scramble's glide (a reset's; the first start's is at once) and the wait after it before the rings are
// looked at: the longest "Randomization Timeout" a scramble sets.
constexpr float kResetGlide = 1.0f;
constexpr float kRandomizationMargin = 0.1f;
constexpr float kLongestRandomization = kResetGlide + kRandomizationMargin;

float WrapAngle(float angle)
{
    return std::fmod(std::fmod(angle, kTwoPi) + kTwoPi, kTwoPi);
}

// The decimal number at p (blanks before it allowed, no sign); then p skips every digit and space.
bool ReadRingNumber(const std::string& text, size_t& p, int& out)
{
    while (p < text.size() && (text[p] == ' ' || text[p] == '\t'))
        ++p;
    long value = 0;
    bool digits = false;
    while (p < text.size() && ((text[p] >= '0' && text[p] <= '9') || text[p] == ' ')) {
        if (text[p] != ' ' && value < 1000000) {
            value = value * 10 + (text[p] - '0');
            digits = true;
        }
        ++p;
    }
    out = digits ? int(value) : 0;
    return true;
}
} // namespace
} // namespace RingsMinigame

std::vector<SRingPartnerEntry> ParseRingPartners(const std::string& fullText, int ringCount)
{
    using namespace RingsMinigame;
    std::vector<SRingPartnerEntry> entries;
    const std::string text = fullText.substr(0, std::min(fullText.size(), kLongestPartnerText));
    size_t p = 0;
    while (p < text.size()) {
        int a = 0, b = 0;
        ReadRingNumber(text, p, a);
        if (p >= text.size() || text[p] != ';')
            break;
        ++p;
        ReadRingNumber(text, p, b);
        if (p >= text.size() || text[p] != ';')
            break;
        ++p;
        const size_t slash = text.find('\\', p);
        const float factor = CStringToFloat(
            text.substr(p, slash == std::string::npos ? std::string::npos : slash - p).c_str());
        p = slash == std::string::npos ? text.size() : std::min(text.size(), slash + 2);
        if (a < 1 || a > ringCount || b < 1 || b > ringCount || a == b)
            break;
        entries.push_back({a - 1, b - 1, factor});
    }
    return entries;
}

CRingsMinigame::CRingsMinigame() = default;
CRingsMinigame::~CRingsMinigame() = default;

std::vector<std::shared_ptr<CMinigameObject>> CRingsMinigame::GetRings() const
{
    std::vector<std::shared_ptr<CMinigameObject>> rings;
    for (const SRing& entry : m_rings)
        rings.push_back(entry.ring.lock());
    return rings;
}

int CRingsMinigame::IndexOfRing(const std::shared_ptr<CHierarchyObject2D>& ring) const
{
    for (size_t i = 0; ring && i < m_rings.size(); ++i)
        if (std::static_pointer_cast<CHierarchyObject2D>(m_rings[i].ring.lock()) == ring)
            return int(i);
    return -1;
}

void CRingsMinigame::FadeHighlight(int index, bool in)
{
    if (index < 0 || size_t(index) >= m_HighlightWidgets.size())
        return;
    if (std::shared_ptr<CWidget> highlight = m_HighlightWidgets[index].Lock()) {
        if (in)
            highlight->FadeIn(m_HighlightFadeTime);
        else
            highlight->FadeOut(m_HighlightFadeTime);
    }
}

float CRingsMinigame::RingAngle(CHierarchyObject2D& ring) const
{
    std::shared_ptr<CHierarchyObject2D> holder = m_holder.lock();
    return ring.GetWorldRotation() - (holder ? holder->GetWorldRotation() : 0.0f);
}

float CRingsMinigame::DesiredAngle(size_t index) const
{
    return RingsMinigame::WrapAngle(index < m_DesiredDegrees.size() ? m_DesiredDegrees[index] : 0.0f);
}

void CRingsMinigame::InitGame()
{
    std::shared_ptr<CHierarchyObject> root = m_RingsParent.Lock();
    if (!root)
        root = GetSelfObject();
    m_holder = CastByClassDescriptor<CHierarchyObject2D>(root);
    // A ring, its holder or the game turned beyond what a float angle can still turn by a step would
    // never reach its solution: each is kept within one turn.
    KeepBoardRotationsInReach(*this, "CRingsMinigame::InitGame", {root});
    // The scramble's time left, as a save or a map gave it: no longer than a scramble sets, so that a skip
    // waiting on it still ends within its show (0 or less, a scramble over, stays).
    if (!(m_RandomizationTimeout <= 0.0f))
        m_RandomizationTimeout =
            KeepFloatFieldWithin(*this, "CRingsMinigame::InitGame", "Randomization Timeout",
                                 m_RandomizationTimeout, 0.0f, RingsMinigame::kLongestRandomization);
    std::vector<std::shared_ptr<CMinigameObject>> rings;
    CollectMinigameObjects(root, rings);
    std::shared_ptr<CRttiClass> self = GetSelf();
    for (size_t k = 0; k < rings.size(); ++k) {
        const std::shared_ptr<CMinigameObject>& ring = rings[k];
        ring->SetAllowDrag(true);
        ring->SetMoveWithDrag(false);
        ring->SetDragDefaultRenderGroup(true);
        ring->ConnectTriggerOnce("OnDragStart", self, RingsMinigame::kOnRingClick);
        ring->ConnectTriggerOnce("OnDragEnd", self, RingsMinigame::kDropHoldObject);
        if (k < m_HighlightWidgets.size())
            if (std::shared_ptr<CWidget> highlight = m_HighlightWidgets[k].Lock())
                highlight->FadeOut(0.0f);
    }
    std::stable_sort(rings.begin(), rings.end(),
                     [](const auto& a, const auto& b) { return a->GetWidth() > b->GetWidth(); });
    m_rings.clear();
    for (const std::shared_ptr<CMinigameObject>& ring : rings)
        m_rings.push_back({ring, {}});
    ParsePartners();
    if (GetFirstTimeInitialized())
        Randomize(0.0f);
}

void CRingsMinigame::ParsePartners()
{
    for (SRing& entry : m_rings)
        entry.partners.clear();
    for (const SRingPartnerEntry& entry : ParseRingPartners(m_PartnersDescription, int(m_rings.size())))
        m_rings[entry.driver].partners.emplace_back(m_rings[entry.driven].ring, entry.factor);
}

void CRingsMinigame::OnGameStarted()
{
    for (const SRing& entry : m_rings)
        if (std::shared_ptr<CMinigameObject> ring = entry.ring.lock())
            ring->SetOverCursor(CMinigameObject::kCursorHand);
}

void CRingsMinigame::CheckStartingBoard()
{
    // Rings within "Ring Angle Tolerance" of the solution snap home before they are played: a random start
    // that no turn could take out of it, or rings a save left within it.
    constexpr const char* kWhere = "CRingsMinigame::CheckStartingBoard";
    if (m_randomStartSolved)
        WarnStartsSolved(
            *this, kWhere, "Ring Angle Tolerance",
            StringPrintf("%g: every turn of every ring stays within it", double(m_RingAngleTolerance)));
    else if (!GetFirstTimeStarted() && !m_rings.empty() &&
             AreRingsAligned(std::max(m_RingAngleTolerance, 0.5f)))
        WarnStartsSolved(*this, kWhere, "Ring Angle Tolerance",
                         StringPrintf("%g: the rings stand within it", double(m_RingAngleTolerance)));
}

void CRingsMinigame::FinishGame()
{
    for (const SRing& entry : m_rings)
        if (std::shared_ptr<CMinigameObject> ring = entry.ring.lock())
            ring->SetOverCursor(CMinigameObject::kCursorDefault);
    CBaseMinigame::FinishGame();
}

void CRingsMinigame::OnRingClick(const SEventCallInfo& info)
{
    if (!IsActive() || m_autoSolving)
        return;
    std::shared_ptr<CMinigameObject> ring = CastByClassDescriptor<CMinigameObject>(info.sender);
    if (!ring)
        return;
    m_held = ring;
    m_previousPointer = ring->GetStoredPosition();
    FadeHighlight(IndexOfRing(ring), true);
}

void CRingsMinigame::ReleaseGrabbedObject()
{
    CBaseMinigame::ReleaseGrabbedObject();
    if (!m_held)
        return;
    FadeHighlight(IndexOfRing(m_held), false);
    m_held.reset();
}

void CRingsMinigame::DetachAll()
{
    m_rings.clear();
    m_held.reset();
    CBaseMinigame::DetachAll();
}

void CRingsMinigame::TurnRing(const std::shared_ptr<CHierarchyObject2D>& ring, float angle, float duration)
{
    if (duration > 0.0f)
        AddRotator(ring, angle, duration, 0.0f);
    else if (ring)
        ring->Rotate(angle);
}

void CRingsMinigame::RotateRing(const std::shared_ptr<CHierarchyObject2D>& ring, float angle, float duration)
{
    TurnRing(ring, angle, duration);
    const int index = IndexOfRing(ring);
    if (index < 0)
        return;
    for (const auto& [partner, factor] : m_rings[index].partners)
        TurnRing(partner.lock(), angle * factor, duration);
}

void CRingsMinigame::Randomize(float duration)
{
    m_RandomizationTimeout = duration + RingsMinigame::kRandomizationMargin;
    // Each ring's own turn and the turns its drivers give it add up to one turn a ring: two rotators on
    // one ring, each aiming at its own end angle, would never both arrive.
    std::vector<float> turns;
    const auto give = [&](size_t i, float angle) {
        turns[i] += angle;
        for (const auto& [partner, factor] : m_rings[i].partners)
            if (const int j = IndexOfRing(partner.lock()); j >= 0)
                turns[size_t(j)] += angle * factor;
    };
    const auto draw = [&] {
        turns.assign(m_rings.size(), 0.0f);
        for (size_t i = 0; i < m_rings.size(); ++i)
            give(i, BoardRandomFraction() * 10.0f * RingsMinigame::kTwoPi);
    };
    // A start within "Ring Angle Tolerance" of the solution would snap home before it is played.
    const float tolerance = std::max(m_RingAngleTolerance, 0.5f);
    const auto solved = [&] { return AreRingsAligned(tolerance, &turns); };
    // The forced move: the first ring that a turn (its partners following) takes out of the tolerance. Of
    // all the turns a ring has, the one that puts it opposite its desired angle takes it farthest: when
    // that one stays within the tolerance (of half a turn or more, in which every angle lies), every turn
    // of that ring does.
    const auto nudge = [&] {
        for (size_t i = 0; i < m_rings.size(); ++i) {
            std::shared_ptr<CMinigameObject> ring = m_rings[i].ring.lock();
            if (!ring)
                continue;
            const float turn = DesiredAngle(i) + 3.1415927f - (RingAngle(*ring) + turns[i]);
            give(i, turn);
            if (!solved())
                return;
            give(i, -turn);
        }
    };
    draw();
    m_randomStartSolved = !KeepRandomStartUnsolved(draw, solved, nudge);
    for (size_t i = 0; i < m_rings.size(); ++i)
        TurnRing(m_rings[i].ring.lock(), turns[i], duration);
}

void CRingsMinigame::SnapRingsToSolution()
{
    using RingsMinigame::kTwoPi;
    m_autoSolving = true;
    for (size_t k = 0; k < m_rings.size(); ++k) {
        std::shared_ptr<CMinigameObject> ring = m_rings[k].ring.lock();
        if (!ring)
            continue;
        const float desired = DesiredAngle(k);
        const float angle = RingsMinigame::WrapAngle(RingAngle(*ring));
        const float delta = std::fmod(angle - desired + kTwoPi, kTwoPi);
        TurnRing(ring, delta > 3.1415927f ? kTwoPi - delta : -delta, 1.0f);
    }
}

bool CRingsMinigame::AreRingsAligned(float toleranceDegrees, const std::vector<float>* turns) const
{
    using RingsMinigame::kTwoPi;
    // A tolerance of no number lets no ring off its desired angle: it is none.
    const float tolerance = std::isnan(toleranceDegrees) ? 0.0f : toleranceDegrees * 3.1415927f / 180.0f;
    for (size_t k = 0; k < m_rings.size(); ++k) {
        std::shared_ptr<CMinigameObject> ring = m_rings[k].ring.lock();
        if (!ring)
            continue;
        const float turn = turns && k < turns->size() ? (*turns)[k] : 0.0f;
        float diff = std::fabs(RingsMinigame::WrapAngle(RingAngle(*ring) + turn) - DesiredAngle(k));
        if (diff > 3.1415927f)
            diff = kTwoPi - diff;
        if (diff > tolerance)
            return false;
    }
    return true;
}

float CRingsMinigame::FollowPointer()
{
    const vec2 pointer = m_held->GetStoredPosition();
    const vec2 centre = m_held->GetWorldPosition();
    const vec2 u{m_previousPointer.x - centre.x, m_previousPointer.y - centre.y};
    const vec2 v{pointer.x - centre.x, pointer.y - centre.y};
    m_previousPointer = pointer;
    float delta = 0.0f;
    // A pointer on the centre gives no direction: nothing turns.
    if ((u.x != 0.0f || u.y != 0.0f) && (v.x != 0.0f || v.y != 0.0f))
        delta = std::atan2(u.x, u.y) - std::atan2(v.x, v.y);
    if (std::fabs(delta) > 3.1415927f)
        delta += delta > 0.0f ? -RingsMinigame::kTwoPi : RingsMinigame::kTwoPi;
    RotateRing(m_held, delta, 0.0f);
    return delta;
}

void CRingsMinigame::DropHoldObject()
{
    if (m_held && IsActive() && !IsFinished() && !m_autoSolving)
        FollowPointer();
    ReleaseGrabbedObject();
}

void CRingsMinigame::Update(float dt)
{
    CBaseMinigame::Update(dt);
    std::shared_ptr<IHierarchy> map = GetHierarchy();
    if (!IsActive() || (map && map->IsEditorMode()) || IsFinished())
        return;
    std::shared_ptr<CRttiClass> keep = GetSelf();
    if (m_held) {
        if (FollowPointer() != 0.0f)
            m_soundTimer += dt;
        if (m_TimeToFireSound <= m_soundTimer) {
            m_soundTimer = 0.0f;
            if (!m_SoundOnRotate.empty())
                PlaySound(m_SoundOnRotate);
        }
        IZull* engine = GetEngine();
        std::shared_ptr<IInput> input = engine ? engine->GetInput() : nullptr;
        if (input && input->WasKeyReleased(RingsMinigame::kLeftButton))
            ReleaseGrabbedObject();
        return;
    }
    if (m_RandomizationTimeout > 0.0f) {
        m_RandomizationTimeout -= dt;
        return;
    }
    if (m_PerformSkip) {
        m_PerformSkip = false;
        SnapRingsToSolution();
    }
    m_soundTimer = 0.0f;
    if (AreRingsAligned(0.5f)) {
        FinishGame();
        return;
    }
    if (m_autoSolving)
        return;
    if (AreRingsAligned(m_RingAngleTolerance))
        SnapRingsToSolution();
}

void CRingsMinigame::SolveOnSkip()
{
    if (m_RandomizationTimeout > 0.0f)
        m_PerformSkip = true;
    else
        SnapRingsToSolution();
}

void CRingsMinigame::Reset()
{
    if (IsActive() && !IsFinished() && !m_autoSolving)
        Randomize(RingsMinigame::kResetGlide);
}

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CRingsMinigame, 0)
{
    bind.Field("Rings Parent", &CRingsMinigame::m_RingsParent);
    bind.Field("Partners description", &CRingsMinigame::m_PartnersDescription);
    bind.Field("Ring Angle Tolerance", &CRingsMinigame::m_RingAngleTolerance);
    bind.Field("Desired Degrees", &CRingsMinigame::m_DesiredDegrees, FIELD_ANGLE).Step(0.1f);
    bind.Field("Highlight widgets", &CRingsMinigame::m_HighlightWidgets)
        .Description("Each highlight widget must be child of corresponding ring in order to rotate with it");
    bind.Field("Highlight fade time", &CRingsMinigame::m_HighlightFadeTime);
    bind.Field("Sound on rotate", &CRingsMinigame::m_SoundOnRotate, FIELD_FILE_NAME)
        .FileFilter(kFilterSounds);
    bind.Field("Time to fire sound", &CRingsMinigame::m_TimeToFireSound);
    bind.Field("Randomization Timeout", &CRingsMinigame::m_RandomizationTimeout);
    bind.Field("Perform Skip", &CRingsMinigame::m_PerformSkip);
    bind.Function(MakeFunctionDef(RingsMinigame::kOnRingClick, &CRingsMinigame::OnRingClick));
    bind.Function(MakeFunctionDef(RingsMinigame::kDropHoldObject, &CRingsMinigame::DropHoldObject));
}

} // namespace Tovik

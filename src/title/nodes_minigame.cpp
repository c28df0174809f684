// The nodes minigame: the lines stretched between their connectors, the lamps' hit test along the lines,
// the rounds, the nodes' drags kept inside the board, the homes and the reset, and the binding block.
#include "title/nodes_minigame.h"

#include "core/string_utils.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "minigames/framework/board_helpers.h"
#include "reflection/class_binder.h"

#include <cmath>

namespace Tovik {

namespace nodes {

// Runs a puzzle in which dragged nodes pull lines across lamps. In each update a line stretches
// itself between its two connectors, and a lamp asks IsLampTouched whether a line reaches it; a
// lamp that has just come on calls CheckRound, which may raise m_Round or finish the game. These
// steps share the piece lists collected in InitGame, and CheckRound relies on the m_lit flags that
// the lamps' own updates leave behind. OnGameStarted has to record the homes before Reset can move
// the pieces back to them.
constexpr float kPi = 3.1415927f;

// The corners are listed so that Cross(b - a, c - a) is positive; PointInTriangle finds no point
// inside a triangle listed the other way round.
struct STriangle {
    vec2 a, b, c;
};

// The four corners of the board where no node may be dropped.
const STriangle kForbidden[] = {
    {{810.0f, 0.0f}, {1214.0f, 46.0f}, {1171.0f, 228.0f}},
    {{1050.0f, 141.0f}, {1334.0f, 306.0f}, {1210.0f, 607.0f}},
    {{568.0f, 0.0f}, {162.0f, 252.0f}, {161.0f, 0.0f}},
    {{323.0f, 105.0f}, {145.0f, 564.0f}, {24.0f, 90.0f}},
};

// Twice the signed area of the triangle spanned by a and b: (1, 0) with (0, 1) gives 1, the
// reverse order gives -1, and parallel vectors give 0.
float Cross(const vec2& a, const vec2& b)
{
    return a.x * b.y - a.y * b.x;
}

void Show(reference_ptr<CPanel>& panel, bool shown)
{
    if (std::shared_ptr<CPanel> target = panel.Lock())
        target->SetVisible(shown);
}

// An empty link counts as not shown, so a lamp lacking the panel it would have to hide never
// switches.
bool IsShown(reference_ptr<CPanel>& panel)
{
    std::shared_ptr<CPanel> target = panel.Lock();
    return target && target->IsVisibleInTree();
}

} // namespace nodes

// Compares doubled areas: v belongs to the triangle p, c, a and t to p, a, b; the third part is
// whole - v - t, so all three must be positive. For (1000, 50) in the first forbidden triangle v
// is 25270, t is 11460 and whole is 75506, so the point is inside. A point on an edge makes one
// part zero and counts as outside.
bool PointInTriangle(const vec2& p, const vec2& a, const vec2& b, const vec2& c)
{
    const float v = nodes::Cross({c.x - p.x, c.y - p.y}, {a.x - p.x, a.y - p.y});
    const float t = nodes::Cross({a.x - p.x, a.y - p.y}, {b.x - p.x, b.y - p.y});
    const float whole = nodes::Cross({b.x - a.x, b.y - a.y}, {c.x - a.x, c.y - a.y});
    return v > 0.0f && t > 0.0f && whole > v + t;
}

// ---- CNodesMinigameElement ----------------------------------------------------------------------------

CNodesMinigameElement::CNodesMinigameElement() : CTitlePanel(EGestures::TapAndDrag, kTitleCursorHand) {}
CNodesMinigameElement::~CNodesMinigameElement() = default;

void CNodesMinigameElement::DragStart(SDragGestureEventInfo*)
{
    std::shared_ptr<CNodesMinigame> owner = Owner<CNodesMinigame>();
    if (!owner)
        return;
    // Kept for DragEnd, which falls back to the place where this drag began and not to m_home.
    m_dragStart = GetPosition();
    owner->SetDragLayer(true);
    owner->PlayNamedSound(*this, owner->m_DragStartSound);
}

// DragCancel ends here too, so a cancelled drag is judged like a drop.
void CNodesMinigameElement::DragEnd(SDragGestureEventInfo* info)
{
    std::shared_ptr<CNodesMinigame> owner = Owner<CNodesMinigame>();
    if (!owner)
        return;
    // The final drag position has to be applied first, or AcceptsDrop would judge an earlier
    // place.
    CWidget::DragUpdate(info);
    if (!owner->AcceptsDrop(GetPosition()))
        SetPosition(m_dragStart);
    owner->SetDragLayer(false);
    owner->PlayNamedSound(*this, owner->m_DragEndSound);
}

// ---- CNodesMinigameOthers -----------------------------------------------------------------------------

CNodesMinigameOthers::CNodesMinigameOthers() : CTitlePanel(EGestures::Tap, kTitleCursorNone) {}
CNodesMinigameOthers::~CNodesMinigameOthers() = default;

void CNodesMinigameOthers::Update(float dt)
{
    CPanel::Update(dt);
    std::shared_ptr<CNodesMinigame> owner = Owner<CNodesMinigame>();
    std::shared_ptr<IHierarchy> map = GetHierarchy();
    if (!owner || (map && map->IsEditorMode()))
        return;
    // Set before CheckRound runs below, so that this lamp already counts as lit there.
    m_lit = owner->IsLampTouched(*this);
    // The panel on show serves as the memory of the last state: once the two are swapped the
    // condition fails, so the sound and the round test come once per change and not in every
    // update.
    if (m_lit && nodes::IsShown(m_off_panel)) {
        owner->PlayNamedSound(*this, owner->m_LightOnSound);
        nodes::Show(m_on_panel, true);
        nodes::Show(m_off_panel, false);
        // Only a lamp coming on can complete a round, so going out needs no test.
        owner->CheckRound();
    } else if (!m_lit && nodes::IsShown(m_on_panel)) {
        owner->PlayNamedSound(*this, owner->m_LightOffSound);
        nodes::Show(m_on_panel, false);
        nodes::Show(m_off_panel, true);
    }
}

// ---- CNodesMinigameLines ------------------------------------------------------------------------------

CNodesMinigameLines::CNodesMinigameLines() : CTitlePanel(EGestures::Tap, kTitleCursorNone) {}
CNodesMinigameLines::~CNodesMinigameLines() = default;

void CNodesMinigameLines::Update(float dt)
{
    CPanel::Update(dt);
    std::shared_ptr<CPanel> first = m_connector_1.Lock();
    std::shared_ptr<CPanel> second = m_connector_2.Lock();
    if (!first || !second)
        return;
    const vec2 c1 = first->GetPosition();
    const vec2 c2 = second->GetPosition();
    // The line begins at the first connector and its width is the distance to the second: from
    // (100, 100) to (400, 500) it is 500 wide.
    SetPosition(c1);
    SetWidth(std::sqrt((c2.x - c1.x) * (c2.x - c1.x) + (c2.y - c1.y) * (c2.y - c1.y)));
    // The angle is taken from the second connector back to the first and turned by half a circle,
    // which gives the direction towards the second in the range 0 to 2 pi. For the points above,
    // -2.214 + 3.142 = 0.927.
    SetRotation(std::atan2(c1.y - c2.y, c1.x - c2.x) + nodes::kPi);
}

// ---- CNodesMinigame -----------------------------------------------------------------------------------

CNodesMinigame::CNodesMinigame() = default;
CNodesMinigame::~CNodesMinigame() = default;

void CNodesMinigame::DetachAll()
{
    m_nodes.clear();
    m_lamps.clear();
    m_lines.clear();
    // Makes the next start record the homes again.
    m_setUp.Reset();
    CBaseMinigame::DetachAll();
}

void CNodesMinigame::InitGame()
{
    CollectOwnedPieces(m_nodes);
    CollectOwnedPieces(m_lamps);
    CollectOwnedPieces(m_lines);
    m_setUp.Reset();
}

void CNodesMinigame::OnGameStarted()
{
    if (!m_setUp.Begin())
        return; // a resume keeps the board and the round
    // Homes are recorded before the early return below, so a game loaded in play takes the places
    // its pieces have now.
    for (const std::shared_ptr<CNodesMinigameOthers>& lamp : m_lamps)
        lamp->m_home = lamp->GetPosition();
    for (const std::shared_ptr<CNodesMinigameElement>& node : m_nodes)
        node->m_home = node->GetPosition();
    for (const std::shared_ptr<CNodesMinigameLines>& line : m_lines)
        line->m_home = line->GetPosition();
    if (!GetFirstTimeStarted() && m_Round >= 1 && m_Round <= kLastRound)
        return; // loaded in play: its round goes on
    FireEvent("Start_round_1");
    m_Round = 1;
    Reset();
}

void CNodesMinigame::CheckStartingBoard()
{
    // Every lamp lit before any move: the rounds run out by themselves.
    const CNodesMinigameOthers* widest = nullptr;
    for (const std::shared_ptr<CNodesMinigameOthers>& lamp : m_lamps) {
        if (!IsLampTouched(*lamp))
            return;
        // The negated comparison keeps the first of equal radii and also holds when a radius is
        // not a number.
        if (!widest || !(lamp->m_radius <= widest->m_radius))
            widest = lamp.get();
    }
    if (widest)
        WarnStartsSolved(
            *widest, "CNodesMinigame::CheckStartingBoard", "radius",
            StringPrintf("%g: a line reaches every lamp before any move", double(widest->m_radius)));
}

// Replays the round in play: m_Round stays as it is. The lamps' panels are left alone, since the
// next Update brings them in line with m_lit.
void CNodesMinigame::Reset()
{
    for (const std::shared_ptr<CNodesMinigameOthers>& lamp : m_lamps) {
        lamp->SetPosition(lamp->m_home);
        lamp->m_lit = false;
    }
    for (const std::shared_ptr<CNodesMinigameElement>& node : m_nodes)
        node->SetPosition(node->m_home);
    for (const std::shared_ptr<CNodesMinigameLines>& line : m_lines)
        line->SetPosition(line->m_home);
    // With every m_lit just cleared, this passes only a round that has no lamps.
    CheckRound();
}

// Moves on by at most one round per call. Lamps of other rounds are ignored, and an m_Round
// outside 1 to 3 changes nothing.
void CNodesMinigame::CheckRound()
{
    for (const std::shared_ptr<CNodesMinigameOthers>& lamp : m_lamps)
        if (lamp->m_round == m_Round && !lamp->m_lit)
            return;
    if (m_Round == 1) {
        FireEvent("Start_round_2");
        m_Round = 2;
    } else if (m_Round == 2) {
        FireEvent("Start_round_3");
        m_Round = 3;
    } else if (m_Round == kLastRound) {
        FinishGame();
    }
}

// Walks each line's runner along it in steps of one unit and measures from the runner's world
// position to the lamp. It moves the runners as a side effect, and a hit leaves the runner where
// it was found.
bool CNodesMinigame::IsLampTouched(const CNodesMinigameOthers& lamp)
{
    const vec2 p = lamp.GetPosition();
    for (const std::shared_ptr<CNodesMinigameLines>& line : m_lines) {
        // A line without a runner, or with its input switched off, touches no lamp.
        std::shared_ptr<CPanel> runner = line->m_runner.Lock();
        if (!runner || !line->IsInputEnabled())
            continue;
        const int width = int(line->GetWidth());
        if (width < 0)
            continue;
        // Half the line's height plus half the lamp's radius value: a height of 10 and a radius of
        // 40 reach 25.
        const float reach = (line->GetHeight() + lamp.m_radius) * 0.5f;
        // Both ends are probed: a width of 300.7 is cut to 300 and gives 301 probes, from 0 to
        // 300.
        for (int k = 0; k <= width; ++k) {
            runner->SetPosition({float(k), runner->GetPosition().y});
            const vec2 a = runner->GetWorldPosition();
            if (reach >= std::sqrt((a.x - p.x) * (a.x - p.x) + (a.y - p.y) * (a.y - p.y)))
                return true;
        }
    }
    return false;
}

// With all four borders at their default 0 no point passes, and every drop goes back.
bool CNodesMinigame::AcceptsDrop(const vec2& point) const
{
    if (!(float(m_LeftBorderX) < point.x && point.x < float(m_RightBorderX) &&
          float(m_TopBorderY) < point.y && point.y < float(m_BotBorderY)))
        return false;
    for (const nodes::STriangle& corner : nodes::kForbidden)
        if (PointInTriangle(point, corner.a, corner.b, corner.c))
            return false;
    return true;
}

// All nodes and lines change layer together, not just the dragged node, so they stay on one common
// layer.
void CNodesMinigame::SetDragLayer(bool dragging)
{
    const int layer = dragging ? kDragLayer : kRestLayer;
    for (const std::shared_ptr<CNodesMinigameElement>& node : m_nodes)
        node->SetRenderLayer(layer);
    for (const std::shared_ptr<CNodesMinigameLines>& line : m_lines)
        line->SetRenderLayer(layer);
}

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CNodesMinigameElement, 0) {}

// m_home and m_lit are not bound: the start records the one and Update works out the other.
TOVIK_IMPLEMENT_CLASS(CNodesMinigameOthers, 0)
{
    bind.Field("on_panel", &CNodesMinigameOthers::m_on_panel);
    bind.Field("off_panel", &CNodesMinigameOthers::m_off_panel);
    bind.Field("radius", &CNodesMinigameOthers::m_radius);
    bind.Field("round", &CNodesMinigameOthers::m_round);
}

TOVIK_IMPLEMENT_CLASS(CNodesMinigameLines, 0)
{
    bind.Field("connector_1", &CNodesMinigameLines::m_connector_1);
    bind.Field("connector_2", &CNodesMinigameLines::m_connector_2);
    bind.Field("runner", &CNodesMinigameLines::m_runner);
}

TOVIK_IMPLEMENT_CLASS(CNodesMinigame, 0)
{
    bind.Field("Light on sound", &CNodesMinigame::m_LightOnSound);
    bind.Field("Light off sound", &CNodesMinigame::m_LightOffSound);
    bind.Field("Drag start sound", &CNodesMinigame::m_DragStartSound);
    bind.Field("Drag end sound", &CNodesMinigame::m_DragEndSound);
    bind.Field("not used", &CNodesMinigame::m_NotUsed);
    bind.Field("Left Border X", &CNodesMinigame::m_LeftBorderX);
    bind.Field("Right Border X", &CNodesMinigame::m_RightBorderX);
    bind.Field("Top Border Y", &CNodesMinigame::m_TopBorderY);
    bind.Field("Bot Border y", &CNodesMinigame::m_BotBorderY);
    bind.Field("Round", &CNodesMinigame::m_Round);
    // These names must match the strings passed to FireEvent letter for letter.
    for (const char* name : {"Start_round_1", "Start_round_2", "Start_round_3"})
        bind.EventSlot(name).Values(&MakeActionClassList);
}

} // namespace Tovik

// The find-path minigame: the network collected from the map, strokes started near the last checkpoint,
// the route advanced along the links the pen follows, checkpoints that commit it, the route drawn as two
// textured meshes (stamps along the links, marks on the passed checkpoints), the skip that draws the
// solution, and the binding block.
#include "minigames/boards/find_path_minigame.h"

#include "core/config.h"
#include "core/zull.h"
#include "gfx/gfx_custom_2d.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/hierarchy.h"
#include "input/gesture_records.h"
#include "minigames/framework/board_helpers.h"
#include "minigames/framework/minigame_object.h"
#include "platform/log.h"
#include "project/project_parts.h"
#include "reflection/class_binder.h"
#include "reflection/delegate.h"
#include "reflection/function_bind.h"
#include "scenario/scenario.h"
#include "widgets/panel.h"

#include <algorithm>
#include <cmath>

namespace Tovik {

namespace FindPathMinigame {
namespace {
// These four names are used twice, when InitGame connects the panel's triggers and when the
// binding block registers the handlers. Both uses must agree, so they share one constant.
constexpr char kOnMapDragStart[] = "OnMapDragStart";
constexpr char kOnMapDragEnd[] = "OnMapDragEnd";
constexpr char kOnMapDragUpdate[] = "OnMapDragUpdate";
constexpr char kOnMapGetExpectedGestures[] = "OnMapGetExpectedGestures";
constexpr int kMapRenderLayer = 7;
constexpr int kTriangleList = 1;
constexpr int kAlphaBlend = 1;
// Fallback design height; SetUpPathDrawables replaces it when the engine's config supplies the
// screen size.
constexpr float kDesignHeight = 768.0f;

float Distance(const vec2& a, const vec2& b)
{
    const float dx = b.x - a.x, dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

// The stamps a link of that length takes at that spacing: one every spacing from its start, none for a
// link of no length.
uint32_t StampCount(float length, float spacing)
{
    // Written as negated comparisons so that a NaN length or spacing also gives 0 and never
    // reaches the division.
    if (!(length > 0.0f) || !(spacing > 0.0f))
        return 0;
    // Rounded up, so the stamps sit at the asked spacing or closer. A length of 100 at spacing 16
    // gives 6.25, hence 7 stamps, which AddLinkStamps then spreads 100 / 7 = 14.3 apart.
    return uint32_t(std::ceil(length / spacing));
}

// Adds the quad with its top-left corner there, in the order top-left, top-right, bottom-left,
// bottom-right, with the triangles (v, v + 1, v + 3) and (v, v + 3, v + 2).
void AddStampQuad(IGfxCustom2D& mesh, uint32_t v, const vec2& topLeft, float width, float height)
{
    // A UV follows its vertex, so the two stay paired. The caller passes as v the number of
    // vertices already in the mesh, otherwise the indices below would point at another quad.
    mesh.AddVertex(topLeft.x, topLeft.y);
    mesh.AddUV(0.0f, 0.0f);
    mesh.AddVertex(topLeft.x + width, topLeft.y);
    mesh.AddUV(1.0f, 0.0f);
    mesh.AddVertex(topLeft.x, topLeft.y + height);
    mesh.AddUV(0.0f, 1.0f);
    mesh.AddVertex(topLeft.x + width, topLeft.y + height);
    mesh.AddUV(1.0f, 1.0f);
    // Indices are 16 bits wide; callers test v + 4 against kMaxMeshVertices before they get here.
    // The corners are passed in order round the outline, not in the order they were added.
    mesh.AddQuad(uint16_t(v), uint16_t(v + 1), uint16_t(v + 3), uint16_t(v + 2));
}

// A panel that serves as a stamp: resolving, with a size above 0.
bool UsableStamp(const std::shared_ptr<CPanel>& panel)
{
    return panel && panel->GetWidth() > 0.0f && panel->GetHeight() > 0.0f;
}
} // namespace
} // namespace FindPathMinigame

CFindPathMinigame::CFindPathMinigame() = default;
CFindPathMinigame::~CFindPathMinigame() = default;

// ---- the network and the strokes ----------------------------------------------------------------------

void CFindPathMinigame::CollectPathpoints()
{
    // Rebuilt from nothing, so collecting again does not list a pathpoint twice. If several points
    // carry the start or end flag, the last one collected wins.
    m_pathpoints.clear();
    std::vector<std::weak_ptr<CPathpoint>> found;
    CollectInMapOfClass(*this, found);
    for (const std::weak_ptr<CPathpoint>& entry : found) {
        std::shared_ptr<CPathpoint> pathpoint = entry.lock();
        if (!pathpoint)
            continue;
        m_pathpoints.push_back(pathpoint);
        if (pathpoint->IsStartPathpoint())
            m_start = pathpoint;
        if (pathpoint->IsEndPathpoint())
            m_end = pathpoint;
    }
}

void CFindPathMinigame::InitGame()
{
    // Has to come first: the three cursors below are copied from the m_start it finds.
    CollectPathpoints();
    m_current = m_start;
    // Strokes may begin only near m_lastCheckpoint, so until a checkpoint is passed the player has
    // to begin at the start point.
    m_lastCheckpoint = m_start;
    m_previous = m_start;
    std::shared_ptr<CPanel> panel = m_MapPanel.Lock();
    if (!panel)
        return;
    std::shared_ptr<CRttiClass> self = GetSelf();
    panel->ConnectTriggerOnce("OnDragStart", self, FindPathMinigame::kOnMapDragStart);
    panel->ConnectTriggerOnce("OnDragEnd", self, FindPathMinigame::kOnMapDragEnd);
    // A cancelled drag is handled like an ended one: the links drawn since the last checkpoint are
    // dropped.
    panel->ConnectTriggerOnce("OnDragCancel", self, FindPathMinigame::kOnMapDragEnd);
    panel->ConnectTriggerOnce("OnDragUpdate", self, FindPathMinigame::kOnMapDragUpdate);
    // Connected only for a panel that is a CMinigameObject, since the handler casts its sender to
    // that class to set the drag flags.
    if (CastByClassDescriptor<CMinigameObject>(std::static_pointer_cast<CRttiClass>(panel)))
        panel->ConnectTriggerOnce("OnGetExpectedGestures", self, FindPathMinigame::kOnMapGetExpectedGestures);
}

void CFindPathMinigame::OnMapGetExpectedGestures(const SEventCallInfo& info)
{
    if (std::shared_ptr<CMinigameObject> object = CastByClassDescriptor<CMinigameObject>(info.sender)) {
        object->SetAllowDrag(true);
        object->SetMoveWithDrag(false);
    }
}

vec2 CFindPathMinigame::PenPosition(const SDragGestureEventInfo& drag)
{
    // Brings the pen into the game's local frame, because it is then measured against the
    // pathpoints' GetPosition values.
    return WorldToLocal(drag.position, false);
}

void CFindPathMinigame::OnMapDragStart(const SEventCallInfo&, SDragGestureEventInfo* drag)
{
    if (!drag)
        return;
    // Set ahead of the checks, so the drag gets this layer even when no stroke is started.
    drag->renderLayer = FindPathMinigame::kMapRenderLayer;
    std::shared_ptr<CPathpoint> checkpoint = m_lastCheckpoint.lock();
    if (!IsActive() || !checkpoint)
        return;
    m_pen = PenPosition(*drag);
    // The comparison is strict: with a limit of 30, a press 29.9 away starts a stroke and one
    // exactly 30 away does not.
    if (FindPathMinigame::Distance(m_pen, checkpoint->GetPosition()) < float(m_MaximumDistanceFromPath)) {
        m_drawing = true;
        // The head goes back to the checkpoint, wherever an earlier stroke left it. The
        // uncommitted links go with it, so the new stroke continues from the committed route.
        m_current = checkpoint;
        m_pending.clear();
    } else {
        // Updates of this drag are then ignored, even if the pen later comes near the checkpoint;
        // a new press is needed.
        m_drawing = false;
    }
    RedrawPath(false);
}

void CFindPathMinigame::OnMapDragUpdate(const SEventCallInfo&, SDragGestureEventInfo* drag)
{
    if (!drag || !IsActive() || !m_drawing || IsFinished())
        return;
    std::shared_ptr<CPathpoint> end = m_end.lock();
    // All three points are held weakly, so any of them may have gone since the last update; the
    // stroke then makes no progress.
    if (!end || !m_current.lock() || !m_previous.lock())
        return;
    m_pen = PenPosition(*drag);
    // Becomes true when the pen is within reach of at least one link scanned in this update,
    // whether or not the head advances. It decides below if the stroke survives.
    bool near = false;
    // An advance from A to B at index 0 goes on with B's link 1, so one update can carry the head
    // over several links.
    for (int i = 0;; ++i) {
        // The head is read anew for every index: after an advance the scan goes on along the new head's
        // links from the next index.
        std::shared_ptr<CPathpoint> current = m_current.lock();
        if (!current || i >= current->GetNextPathpointCount())
            break;
        std::shared_ptr<CPathpoint> next = current->GetNextPathpoint(i);
        if (!next)
            continue; // a linked pathpoint gone from the map leads nowhere
        const uint32_t d = DistanceToLink(m_pen, current->GetPosition(), next->GetPosition());
        if (d >= m_MaximumDistanceFromPath)
            continue;
        near = true;
        // The head moves once the pen is nearer to the far end than to the head. On a link 100
        // long, a pen 60 along it advances (60 > 40), while one at exactly 50 stays.
        if (!(FindPathMinigame::Distance(m_pen, current->GetPosition()) >
              FindPathMinigame::Distance(m_pen, next->GetPosition())))
            continue;
        m_previous = current;
        m_current = next;
        // Going over a link again, in either direction, moves the head but adds no second segment,
        // so its stamps are not drawn twice.
        if (!FindLink(current, next))
            m_pending.push_back(std::make_shared<SPathSegment>(SPathSegment{current, next}));
        if (next->IsCheckpointPathpoint()) {
            bool passed = false;
            for (const std::weak_ptr<CPathpoint>& entry : m_passed)
                passed = passed || entry.lock() == next;
            // Only the first pass of a checkpoint commits. Coming back over a passed one leaves
            // m_lastCheckpoint alone and the new links pending until another checkpoint is
            // reached.
            if (!passed) {
                m_lastCheckpoint = next;
                m_passed.push_back(next);
                // Committed links outlive the stroke; pending ones are cleared when it ends or
                // strays. Moving them here is what saves the player's progress.
                m_committed.insert(m_committed.end(), m_pending.begin(), m_pending.end());
                m_pending.clear();
                if (!m_MoveSound.empty())
                    PlaySound(m_MoveSound);
            }
        }
        // Comes after the commit, so a checkpoint just passed already has its mark in the new
        // mesh.
        RedrawPath(false);
        if (next == end) {
            m_drawing = false;
            FinishGame();
            // Leaves at once, so a finished game neither scans further links nor plays the
            // out-of-borders scenario.
            return;
        }
    }
    // No link of the head is within reach, which is also the case for a head with no live links.
    // The stroke is over and its uncommitted links are lost; the next one starts at
    // m_lastCheckpoint.
    if (!near) {
        m_pending.clear();
        m_drawing = false;
        RedrawPath(false);
        if (std::shared_ptr<CScenario> scenario = m_OutOfMapBordersScenario.Lock())
            scenario->Play();
    }
}

void CFindPathMinigame::OnMapDragEnd(const SEventCallInfo&, SDragGestureEventInfo*)
{
    if (!IsActive())
        return;
    m_drawing = false;
    // Only the uncommitted part goes; m_committed and m_passed keep the route up to the last
    // checkpoint.
    m_pending.clear();
    RedrawPath(false);
}

uint32_t CFindPathMinigame::DistanceToLink(const vec2& p, const vec2& a, const vec2& b)
{
    const vec2 ab{b.x - a.x, b.y - a.y};
    const float length2 = ab.x * ab.x + ab.y * ab.y;
    float d;
    // A link whose ends coincide would make the division below 0 / 0, so it is measured as a
    // point.
    if (length2 == 0.0f) {
        d = FindPathMinigame::Distance(p, a);
    } else {
        // The pen's projection on the link as a fraction of its length. For a (0, 0), b (100, 0)
        // and p (30, 40), t is 0.3, the nearest point is (30, 0) and the distance 40. Outside 0 to
        // 1 the nearer end counts.
        const float t = ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / length2;
        if (t < 0.0f)
            d = FindPathMinigame::Distance(p, a);
        else if (t > 1.0f)
            d = FindPathMinigame::Distance(p, b);
        else
            d = FindPathMinigame::Distance(p, vec2{a.x + t * ab.x, a.y + t * ab.y});
    }
    // Dropping the fraction does not alter the test against a whole-number limit: 29.9 becomes 29
    // and is within 30, while 30.0 stays 30 and is not.
    return uint32_t(d);
}

std::shared_ptr<SPathSegment> CFindPathMinigame::FindLink(const std::shared_ptr<CPathpoint>& a,
                                                          const std::shared_ptr<CPathpoint>& b) const
{
    // Looks through both lists, so a link counts as drawn whether or not a checkpoint has
    // committed it.
    for (const auto* list : {&m_pending, &m_committed})
        for (const std::shared_ptr<SPathSegment>& link : *list) {
            std::shared_ptr<CPathpoint> from = link->from.lock(), to = link->to.lock();
            // Links have no direction here: A to B also matches a stored B to A.
            if ((from == a && to == b) || (from == b && to == a))
                return link;
        }
    return nullptr;
}

// ---- the solution -------------------------------------------------------------------------------------

void CFindPathMinigame::RevealSolutionPath()
{
    for (const std::weak_ptr<CPathpoint>& entry : m_pathpoints) {
        std::shared_ptr<CPathpoint> pathpoint = entry.lock();
        if (!pathpoint)
            continue;
        // The solution is made of the links whose two ends are both special. FindLink also sees
        // those added earlier in this loop, so a link listed at both its ends is added once.
        if (pathpoint->IsSpecialPathpoint())
            for (int i = 0; i < pathpoint->GetNextPathpointCount(); ++i) {
                std::shared_ptr<CPathpoint> next = pathpoint->GetNextPathpoint(i);
                if (next && next->IsSpecialPathpoint() && !FindLink(pathpoint, next))
                    m_pending.push_back(std::make_shared<SPathSegment>(SPathSegment{pathpoint, next}));
            }
        // Checkpoints get their mark whether or not they are special.
        if (pathpoint->IsCheckpointPathpoint())
            m_passed.push_back(pathpoint);
    }
    RedrawPath(false);
}

void CFindPathMinigame::SolveOnSkip()
{
    // Stops a stroke in progress, so further drag updates cannot extend the revealed route.
    m_drawing = false;
    RevealSolutionPath();
    FinishGame();
}

void CFindPathMinigame::Enter()
{
    CBaseMinigame::Enter();
    if (IsFinished()) {
        // The reveal walks m_pathpoints, so the list has to be filled first.
        CollectPathpoints();
        RevealSolutionPath();
    }
}

void CFindPathMinigame::DetachAll()
{
    m_pathpoints.clear();
    m_committed.clear();
    m_pending.clear();
    m_passed.clear();
    CBaseMinigame::DetachAll();
}

// ---- drawing ------------------------------------------------------------------------------------------

bool CFindPathMinigame::AddLinkStamps(const SPathSegment& link, uint32_t first, float width, float height,
                                      uint32_t count)
{
    std::shared_ptr<CPathpoint> from = link.from.lock(), to = link.to.lock();
    // True means "carry on", not "something was drawn": a link with a missing end or no stamps is
    // simply passed over. False is kept for a full mesh.
    if (!from || !to || count == 0)
        return true;
    const vec2 a = from->GetPosition(), b = to->GetPosition();
    const vec2 step{(b.x - a.x) / float(count), (b.y - a.y) / float(count)};
    for (uint32_t k = 0; k < count; ++k) {
        const uint32_t v = first + 4 * k;
        if (v + 4 > kMaxMeshVertices)
            return false;
        // Stamps run from k = 0 at the link's start to one step short of its end. The far end is
        // left bare, and a following link that starts there puts its own first stamp on it.
        const vec2 centre{a.x + float(k) * step.x, a.y + float(k) * step.y};
        FindPathMinigame::AddStampQuad(
            *m_pathDrawable, v, vec2{centre.x - width / 2.0f, centre.y - height / 2.0f}, width, height);
    }
    return true;
}

void CFindPathMinigame::RedrawPath(bool)
{
    // Every redraw builds both meshes anew: the route changes length as it is drawn.
    std::shared_ptr<CPanel> path = m_PathTexture.Lock();
    std::shared_ptr<CPanel> mark = m_CheckpointTexture.Lock();
    // Without both meshes and two usable stamps nothing is rebuilt, and the meshes keep what they
    // held.
    if (!m_pathDrawable || !m_checkpointDrawable || !FindPathMinigame::UsableStamp(path) ||
        !FindPathMinigame::UsableStamp(mark))
        return;
    const float w = path->GetWidth(), h = path->GetHeight();
    // A higher density packs the stamps closer: a stamp 32 wide at density 2 gives a spacing of
    // 16. The clamp keeps the divisor above 0 and the spacing between a tenth of a width and ten
    // widths.
    const float spacing = w / std::clamp(m_PathDensity, 0.1f, 10.0f);

    m_pathDrawable->Begin(FindPathMinigame::kTriangleList);
    uint32_t first = 0;
    bool complete = true;
    for (const auto* list : {&m_committed, &m_pending}) {
        for (const std::shared_ptr<SPathSegment>& link : *list) {
            std::shared_ptr<CPathpoint> from = link->from.lock(), to = link->to.lock();
            // Tested before the lengths are taken, as both points are dereferenced below. A
            // skipped link adds no vertices, so first stays as it is.
            if (!from || !to)
                continue;
            const uint32_t count = FindPathMinigame::StampCount(
                FindPathMinigame::Distance(from->GetPosition(), to->GetPosition()), spacing);
            if (!AddLinkStamps(*link, first, w, h, count)) {
                complete = false;
                break;
            }
            // Has to match what AddLinkStamps added, four vertices a stamp, because the next
            // link's indices start from here.
            first += 4 * count;
        }
        if (!complete)
            break;
    }
    // Reached after an early stop too, so the stamps that did fit are still closed off as a mesh.
    m_pathDrawable->End();
    // Redraws happen repeatedly during a drag, so the flag keeps the warning to one per game
    // object.
    if (!complete && !m_meshLimitLogged) {
        // A long route under a small, dense stamp: what fits is drawn, the rest of the route is not.
        m_meshLimitLogged = true;
        TOVIK_LOG(this, LOG_WARNING, "CFindPathMinigame::RedrawPath",
                  "'%s': the route needs more than %u vertices; its stamps stop there", GetName().c_str(),
                  kMaxMeshVertices);
    }

    const float cw = mark->GetWidth(), ch = mark->GetHeight();
    const vec2 pivot = mark->GetPivot();
    m_checkpointDrawable->Begin(FindPathMinigame::kTriangleList);
    uint32_t v = 0;
    for (const std::weak_ptr<CPathpoint>& entry : m_passed) {
        std::shared_ptr<CPathpoint> checkpoint = entry.lock();
        // Once the mesh is full v no longer grows, so the remaining checkpoints are skipped by
        // this same test.
        if (!checkpoint || v + 4 > kMaxMeshVertices)
            continue;
        const vec2 at = checkpoint->GetPosition();
        // Marks are placed by the panel's pivot, unlike the link stamps, which are centred on
        // their point.
        FindPathMinigame::AddStampQuad(*m_checkpointDrawable, v, vec2{at.x - pivot.x, at.y - pivot.y}, cw,
                                       ch);
        v += 4;
    }
    m_checkpointDrawable->End();
}

void CFindPathMinigame::CreatePathDrawables()
{
    // The old meshes are removed before their pointers are overwritten; afterwards there would be
    // no handle here to remove them by.
    if (m_pathDrawable)
        RemoveGfxObject(m_pathDrawable);
    if (m_checkpointDrawable)
        RemoveGfxObject(m_checkpointDrawable);
    m_pathDrawable = CreateGfxCustom();
    m_checkpointDrawable = CreateGfxCustom();
    SetUpPathDrawables();
}

void CFindPathMinigame::SetUpPathDrawables()
{
    std::shared_ptr<CPanel> path = m_PathTexture.Lock();
    std::shared_ptr<CPanel> mark = m_CheckpointTexture.Lock();
    if (!m_pathDrawable || !m_checkpointDrawable || !path || !mark || path->GetTextureName().empty() ||
        mark->GetTextureName().empty())
        return;
    // The pathpoints' places are in the design frame: the game covers the whole design screen.
    float width = 1024.0f, height = FindPathMinigame::kDesignHeight;
    // The project supplies only a width, so the height stays at kDesignHeight; the engine's
    // config, asked when there is no project display, supplies both.
    if (std::shared_ptr<IProjectDisplay> project = ProjectDisplay(GetProject())) {
        width = float(project->GetSceneWidth());
    } else if (IZull* engine = GetEngine()) {
        if (std::shared_ptr<IConfig> config = engine->GetConfig()) {
            width = float(config->GetDefaultScreenWidth());
            height = float(config->GetDefaultScreenHeight());
        }
    }
    SetWidth(width);
    SetHeight(height);
    // Pairs each mesh with its texture so both get the same set-up. The pointers stay valid
    // through the loop because path and mark keep their panels alive.
    const std::pair<const std::shared_ptr<IGfxCustom2D>*, const std::string*> drawables[] = {
        {&m_pathDrawable, &path->GetTextureName()}, {&m_checkpointDrawable, &mark->GetTextureName()}};
    for (const auto& [drawable, texture] : drawables) {
        (*drawable)->SetFirstTextureName(*texture);
        (*drawable)->SetBlendMode(FindPathMinigame::kAlphaBlend);
        // Shown while the game is (a load makes them for a board put away as well); the object's own
        // showing and hiding then carries them along.
        (*drawable)->SetVisible(IsVisibleInTree());
        (*drawable)->SetColor(color{1.0f, 1.0f, 1.0f, 1.0f});
        (*drawable)->SetMatrix(matrix4{});
    }
    // Comes last, so links and checkpoints already in the lists appear in the new meshes.
    RedrawPath(true);
}

void CFindPathMinigame::PostLoad()
{
    CBaseMinigame::PostLoad();
    CreatePathDrawables();
}

void CFindPathMinigame::RefreshDrawOrder(bool changed)
{
    CBaseMinigame::RefreshDrawOrder(changed);
    std::shared_ptr<IGfxRenderer> renderer = GetGfxRenderer();
    if (!renderer)
        return;
    // Taken after the base class has refreshed its own order. One number is drawn and both meshes
    // share it.
    const uint32_t order = uint32_t(renderer->NextDrawOrder());
    for (const std::shared_ptr<IGfxCustom2D>& drawable : {m_pathDrawable, m_checkpointDrawable})
        if (drawable)
            drawable->SetOrder(order);
}

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CFindPathMinigame, 0)
{
    bind.Field("Map panel", &CFindPathMinigame::m_MapPanel);
    bind.Field("Path texture", &CFindPathMinigame::m_PathTexture);
    bind.Field("Path density", &CFindPathMinigame::m_PathDensity);
    bind.Field("Checkpoint texture", &CFindPathMinigame::m_CheckpointTexture);
    bind.Field("Maximum distance from path", &CFindPathMinigame::m_MaximumDistanceFromPath);
    bind.Field("Out of map borders scenario", &CFindPathMinigame::m_OutOfMapBordersScenario);
    bind.Field("Move Sound", &CFindPathMinigame::m_MoveSound, FIELD_FILE_NAME)
        .FileFilter("Sounds (*.snd *.wav);; Sound script (*.snd);; WAV (*.wav)");
    // The handlers are registered under the names InitGame hands to ConnectTriggerOnce; renaming
    // one means changing its constant, not a string here.
    bind.Function(MakeFunctionDef(FindPathMinigame::kOnMapDragStart, &CFindPathMinigame::OnMapDragStart));
    bind.Function(MakeFunctionDef(FindPathMinigame::kOnMapDragEnd, &CFindPathMinigame::OnMapDragEnd));
    bind.Function(MakeFunctionDef(FindPathMinigame::kOnMapDragUpdate, &CFindPathMinigame::OnMapDragUpdate));
    bind.Function(MakeFunctionDef(FindPathMinigame::kOnMapGetExpectedGestures,
                                  &CFindPathMinigame::OnMapGetExpectedGestures));
}

} // namespace Tovik

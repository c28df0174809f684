// The multi-spot highlight's fades, its spot list, the screen decomposition and mesh rebuilt each frame,
// and the binding blocks of CHighLightEx and CHighLightSpot.
#include "game/hud/multi_highlight.h"

#include "core/config.h"
#include "core/zull.h"
#include "game/hud/hud.h"
#include "game/items/inventory.h"
#include "gfx/gfx_custom_2d.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "project/project_parts.h"
#include "reflection/class_binder.h"
#include "widgets/widget.h"

#include <algorithm>

namespace Tovik {

namespace {

// Runs a screen darkening through fade-in, shown time and fade-out, and builds the mesh that shows
// the spots as holes in it. Activate lays the object out and sets the flags, StepFade moves
// m_currentAlpha on from Update or FinishFlight, and Finish puts the object back once the fade-out
// ends. m_active stays set from Activate to the end of the fade-out, and outside the editor the
// per-frame mesh build depends on it. RebuildSpots collects the spots, DecomposeScreen sorts them
// and cuts the dark rectangles, and BuildMesh turns both into quads, provided CreateMesh has made
// the mesh.
constexpr int kMultiHighlightTriangleList = 1;
// Serves both as the remaining time reported while active and as the oversized time step with
// which FinishFlight pushes each phase to its end.
constexpr float kMultiHighlightFlightSeconds = 1000.0f;

} // namespace

// ---- CHighLightSpot ------------------------------------------------------------------------------------

CHighLightSpot::CHighLightSpot() = default;

CHighLightSpot::~CHighLightSpot() = default;

vec2 CHighLightSpot::GetCenter()
{
    // The target is resolved on each call, so the centre follows a moving widget; the fallback
    // point does not include m_Offset.
    std::shared_ptr<CWidget> target = m_Target.Lock();
    return target ? target->GetWorldPosition() + m_Offset : vec2{512.0f, 384.0f};
}

TOVIK_IMPLEMENT_CLASS(CHighLightSpot, 0)
{
    bind.Field("Target", &CHighLightSpot::m_Target);
    bind.Field("Offset", &CHighLightSpot::m_Offset);
    // DecomposeScreen cuts no hole for a radius of 0 or below.
    bind.Field("Radius", &CHighLightSpot::m_Radius);
}

// ---- CHighLightEx --------------------------------------------------------------------------------------

CHighLightEx::CHighLightEx() = default;

CHighLightEx::~CHighLightEx() = default;

bool CHighLightEx::InEditor() const
{
    // An object without an owning hierarchy counts as being in play.
    std::shared_ptr<CHierarchy> owner = GetOwner();
    return owner && owner->IsEditorMode();
}

void CHighLightEx::Activate()
{
    // m_active also covers the fade-out, so a call made while closing is ignored and the inventory
    // blocker is added once per showing.
    if (m_fadingIn || m_active)
        return;
    LayOut();
    m_active = true;
    m_fadingIn = true;
    m_fadingOut = false;
    // Paired with RemoveBlocker in Finish: the inventory stays blocked until the fade-out has
    // fully ended, not just until Close.
    if (std::shared_ptr<CInventory> inventory = CInventory::GetInstance())
        inventory->AddBlocker(GetSelfObject());
}

void CHighLightEx::Close()
{
    if (!m_active || m_fadingOut)
        return;
    // Closing during the fade-in is allowed. StepFade tests m_fadingIn first, so it must be
    // cleared here; the fade-out then starts from the alpha reached so far, and OnShow does not
    // fire for that showing.
    m_fadingIn = false;
    m_fadingOut = true;
}

void CHighLightEx::LayOut()
{
    // Taken before the reparenting and resizing below, which would change where the pivot lies on
    // the screen.
    const vec2 pivotPoint = LocalToWorld(GetPivot(), true);
    if (std::shared_ptr<CHUD> hud = CHUD::GetInstance())
        if (HierarchyObjectPtr parent = hud->GetHighlightParent(); parent && parent != GetParentObject())
            Reparent(parent, true);
    vec2 size{GetWidth(), GetHeight()};
    SetWorldPosition({0.0f, 0.0f});
    if (std::shared_ptr<IProjectDisplay> project = ProjectDisplay(GetProject()))
        size = project->GetScreenSize();
    // Converted after the reparenting, because the local units depend on the parent the object now
    // has.
    const vec2 localSize = WorldVectorToLocal(size);
    SetWidth(localSize.x);
    SetHeight(localSize.y);
    // The pivot keeps its place on the screen, and the rectangle stays where it was just placed.
    SetPivot(WorldToLocal(pivotPoint, true));
    SetWorldPosition(pivotPoint);
    MakeVisible();
}

void CHighLightEx::Update(float dt)
{
    CLogicObject::Update(dt);
    StepFade(dt);
}

void CHighLightEx::StepFade(float dt)
{
    if (!m_active)
        return;
    // With the default maximum of 200, full is 200 / 255, about 0.784. A fade time of 0.3 and a dt
    // of 0.03 change the alpha by a tenth of that per step, about 0.078, so a fade takes some ten
    // steps.
    const float full = GetFullAlpha();
    if (m_fadingIn) {
        // A fade time of 0 or below completes the fade in this step, whatever the frame time.
        if (m_FadeTime > 0.0f)
            m_currentAlpha += full * dt / m_FadeTime;
        if (m_FadeTime <= 0.0f || m_currentAlpha >= full) {
            m_currentAlpha = full;
            m_fadingIn = false;
            // A show time of 0 never enters the countdown branch below, so such a highlight stays
            // until Close is called from elsewhere.
            m_shownTimer = m_ShowTime;
            ApplyFadeColor();
            // Fired last, when the fade-in flag is cleared and the timer set, so a handler that
            // calls Close starts a proper fade-out.
            FireEvent("OnShow");
            return;
        }
        ApplyFadeColor();
    } else if (m_fadingOut) {
        if (m_FadeTime > 0.0f)
            m_currentAlpha -= full * dt / m_FadeTime;
        if (m_FadeTime <= 0.0f || m_currentAlpha <= 0.0f) {
            m_fadingOut = false;
            m_currentAlpha = 0.0f;
            m_active = false;
            ApplyFadeColor();
            // m_active is already false and Finish runs before the event, so an OnHLFinished
            // handler finds the object hidden and unblocked and can call Activate again.
            Finish();
            FireEvent("OnHLFinished");
            return;
        }
        ApplyFadeColor();
    } else if (m_shownTimer > 0.0f) {
        // When the time runs out, Close only sets the flags; the alpha starts to fall on the next
        // step.
        m_shownTimer -= dt;
        if (m_shownTimer <= 0.0f)
            Close();
    }
}

void CHighLightEx::ApplyFadeColor()
{
    const float full = GetFullAlpha();
    color c = GetColor();
    // The object's colour carries the share of the full alpha, while the mesh gets the alpha
    // itself: at 0.392 of 0.784 the colour has 0.5 and the mesh 0.392. A maximum of 0 would divide
    // by zero, hence the test.
    c.a = full > 0.0f ? m_currentAlpha / full : 0.0f;
    SetColor(c);
    if (m_mesh)
        m_mesh->SetColor(color{1.0f, 1.0f, 1.0f, InEditor() ? full : m_currentAlpha});
}

void CHighLightEx::Finish()
{
    // Undoes the move made by LayOut, using the parent remembered in PostLoad; if that parent no
    // longer resolves, the object stays where it is.
    if (auto parent = std::dynamic_pointer_cast<CHierarchyObject>(m_ParentObject.Lock()))
        if (parent != GetParentObject())
            Reparent(parent, true);
    std::shared_ptr<IProjectDisplay> project = ProjectDisplay(GetProject());
    const vec2 size = project ? project->GetNativeResolution() : vec2{1024.0f, 768.0f};
    SetWidth(size.x);
    SetHeight(size.y);
    SetPivot({0.0f, 0.0f});
    SetWorldPosition({0.0f, 0.0f});
    Hide();
    if (std::shared_ptr<CInventory> inventory = CInventory::GetInstance())
        inventory->RemoveBlocker(GetSelfObject());
}

void CHighLightEx::HandleMouseClick(int32_t kind, const vec2* position)
{
    CLogicObject::HandleMouseClick(kind, position);
    if (kind != kClickLeft && kind != kClickTouch)
        return;
    // Close does nothing when a fade-out already runs, and OnStepForward fires for the click
    // whether or not it closes the highlight.
    if (m_HideOnClick)
        Close();
    FireEvent("OnStepForward");
}

bool CHighLightEx::IsInFlight(float& remaining) const
{
    // A showing may have no time limit, so a fixed large value is reported instead of a computed
    // one; the base answers once the highlight is inactive.
    if (m_active) {
        remaining = kMultiHighlightFlightSeconds;
        return true;
    }
    return CLogicObject::IsInFlight(remaining);
}

void CHighLightEx::FinishFlight()
{
    CLogicObject::FinishFlight();
    // With a show time of 5 and no hiding on click, the first pass completes the fade-in, the
    // second runs the timer out and closes, and the third completes the fade-out. With a show time
    // of 0 only an event handler can close it, so the limit of 100 passes keeps the loop from
    // running forever.
    for (int i = 0; i < 100 && m_active; ++i) {
        StepFade(kMultiHighlightFlightSeconds);
        if (m_HideOnClick)
            Close();
        FireEvent("OnStepForward");
    }
}

// ---- spots and mesh --------------------------------------------------------------------------------------

void CHighLightEx::RebuildSpots()
{
    // Cleared before the search, so a search without a result leaves no stale spots.
    m_spots.clear();
    std::shared_ptr<CHierarchyObjectCollection> found = FindObjectsOfClass(CHighLightSpot::GetStaticClass());
    if (!found)
        return;
    for (unsigned i = 0; i < found->Count(); ++i)
        if (auto spot = CastByClassDescriptor<CHighLightSpot>(found->GetObjectAt(i)))
            m_spots.push_back(spot);
}

std::vector<SHighlightRect> CHighLightEx::DecomposeScreen()
{
    float w = 1024.0f;
    float h = 768.0f;
    // With a project the width follows the scene and the height is fixed at 768; otherwise the
    // configured default size is used if there is one, else 1024 by 768.
    if (std::shared_ptr<IProjectDisplay> project = ProjectDisplay(GetProject())) {
        w = float(project->GetSceneWidth());
        h = 768.0f;
    } else if (IZull* engine = GetEngine()) {
        if (std::shared_ptr<IConfig> config = engine->GetConfig()) {
            w = float(config->GetDefaultScreenWidth());
            h = float(config->GetDefaultScreenHeight());
        }
    }
    struct SPlaced {
        vec2 c;
        float r;
    };
    std::vector<SPlaced> placed;
    placed.reserve(m_spots.size());
    // A copy, because m_spots is refilled in sorted order below while the keys still index the old
    // order.
    std::vector<std::shared_ptr<CHighLightSpot>> order = m_spots;
    std::vector<std::pair<float, size_t>> keys;
    for (size_t i = 0; i < order.size(); ++i)
        keys.emplace_back(order[i]->GetCenter().x - order[i]->m_Radius, i);
    // The row scan below moves x from left to right and relies on this order; spots with equal
    // left edges keep their relative order.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    m_spots.clear();
    for (const auto& key : keys) {
        m_spots.push_back(order[key.second]);
        placed.push_back({order[key.second]->GetCenter(), order[key.second]->m_Radius});
    }
    std::vector<float> edges;
    for (const SPlaced& spot : placed)
        if (spot.r > 0.0f) {
            edges.push_back(spot.c.y - spot.r);
            edges.push_back(spot.c.y + spot.r);
        }
    // Added even without spots, so edges[0] always exists; with no usable spot the result is the
    // single rectangle {0, 0, w, h}.
    edges.push_back(h);
    std::sort(edges.begin(), edges.end());
    std::vector<SHighlightRect> rects;
    rects.push_back({0.0f, 0.0f, w, edges[0]});
    // Each pair of neighbouring edges bounds a horizontal band. For a 1024 by 768 screen and a
    // spot at (512, 384) with radius 100, the edges are 284, 484 and 768. The top rectangle ends
    // at 284, the band 284 to 484 splits into x 0 to 412 and 612 to 1024, and the band 484 to 768
    // is whole: four rectangles.
    for (size_t i = 1; i < edges.size(); ++i) {
        const float top = edges[i - 1];
        const float bottom = edges[i];
        float x = 0.0f;
        for (const SPlaced& spot : placed) {
            if (spot.r <= 0.0f)
                continue;
            const float left = std::max(0.0f, spot.c.x - spot.r);
            const float right = std::min(w, spot.c.x + spot.r);
            const float interTop = std::max(top, spot.c.y - spot.r);
            const float interBottom = std::min(bottom, spot.c.y + spot.r);
            // A spot that merely touches the band has an overlap of zero height and does not split
            // it, like the example spot in the band from 484.
            if (right - left != 0.0f && right > left && interBottom - interTop != 0.0f &&
                interBottom > interTop) {
                rects.push_back({x, top, spot.c.x - spot.r, bottom});
                x = spot.c.x + spot.r;
            }
        }
        rects.push_back({x, top, w, bottom});
    }
    return rects;
}

void CHighLightEx::CreateMesh()
{
    if (m_mesh)
        RemoveGfxObject(m_mesh);
    m_mesh = CreateGfxCustom();
    if (!m_mesh)
        return;
    std::shared_ptr<IProjectDisplay> project = ProjectDisplay(GetProject());
    const vec2 size = project ? project->GetNativeResolution() : vec2{1024.0f, 768.0f};
    SetWidth(size.x);
    SetHeight(size.y);
    SetPivot({0.0f, 0.0f});
    SetWorldPosition({0.0f, 0.0f});
    m_mesh->SetFirstTextureName(m_SpotTexture);
    m_mesh->SetBlendMode(1);
    m_mesh->SetVisible(IsVisibleInTree());
    // Must come before BuildMesh, which works from the list and does not search for spots itself.
    RebuildSpots();
    BuildMesh();
}

void CHighLightEx::BuildMesh()
{
    if (!m_mesh)
        return;
    // One quad per spot and per rectangle: the example with one spot and four rectangles gives n =
    // 5, so Resize gets 20 and 10.
    const std::vector<SHighlightRect> rects = DecomposeScreen();
    const size_t n = m_spots.size() + rects.size();
    m_mesh->Resize(kMultiHighlightTriangleList, uint32_t(4 * n), uint32_t(2 * n));
    m_mesh->Begin(kMultiHighlightTriangleList);
    // Corners come in screen coordinates and are stored local to the object. Quad k refers to
    // vertices 4k to 4k + 3, so k must rise by one with each call.
    auto quad = [&](const vec2(&corners)[4], const vec2(&uv)[4], uint16_t k) {
        for (int i = 0; i < 4; ++i) {
            m_mesh->AddVertex(WorldToLocal(corners[i], true));
            m_mesh->AddUV(uv[i].x, uv[i].y);
            m_mesh->AddUV2(uv[i].x, uv[i].y);
        }
        m_mesh->AddQuad(uint16_t(4 * k), uint16_t(4 * k + 1), uint16_t(4 * k + 2), uint16_t(4 * k + 3));
    };
    // Holes sample the middle of the spot texture, and dark rectangles a thin strip at v 0.05 to
    // 0.1 just outside it, so another texture has to suit both regions.
    const vec2 holeUV[4] = {{0.1f, 0.1f}, {0.9f, 0.1f}, {0.9f, 0.9f}, {0.1f, 0.9f}};
    const vec2 darkUV[4] = {{0.05f, 0.05f}, {0.95f, 0.05f}, {0.95f, 0.1f}, {0.05f, 0.1f}};
    uint16_t k = 0;
    // Spots skipped by the decomposition still get a quad here, which keeps the count in step with
    // n.
    for (const std::shared_ptr<CHighLightSpot>& spot : m_spots) {
        const vec2 c = spot->GetCenter();
        const float r = spot->m_Radius;
        const vec2 corners[4] = {
            {c.x - r, c.y - r}, {c.x + r, c.y - r}, {c.x + r, c.y + r}, {c.x - r, c.y + r}};
        quad(corners, holeUV, k++);
    }
    for (const SHighlightRect& rect : rects) {
        const vec2 corners[4] = {{rect.left, rect.top},
                                 {rect.right, rect.top},
                                 {rect.right, rect.bottom},
                                 {rect.left, rect.bottom}};
        quad(corners, darkUV, k++);
    }
    m_mesh->End();
}

void CHighLightEx::PrepareRender()
{
    CLogicObject::PrepareRender();
    if (m_active || InEditor()) {
        BuildMesh();
        if (m_mesh)
            m_mesh->SetColor(color{1.0f, 1.0f, 1.0f, InEditor() ? GetFullAlpha() : m_currentAlpha});
    }
}

// ---- loading and hooks
// -------------------------------------------------------------------------------------

void CHighLightEx::PostLoad()
{
    CLogicObject::PostLoad();
    CreateMesh();
    // Play starts hidden; LayOut makes the object visible when Activate is called.
    if (!InEditor())
        Hide();
    // Remembered for Finish, since LayOut may move the object under the HUD's parent; this
    // replaces any value the field held before.
    m_ParentObject = GetParentObject();
}

void CHighLightEx::AddChild(const HierarchyObjectPtr& child)
{
    CLogicObject::AddChild(child);
    // Runs after the base has added the child, so the search can find a new spot. Before PostLoad
    // there is no mesh yet and BuildMesh returns at once.
    RebuildSpots();
    BuildMesh();
}

void CHighLightEx::RemoveChildAt(unsigned index)
{
    CLogicObject::RemoveChildAt(index);
    RebuildSpots();
    BuildMesh();
}

void CHighLightEx::DetachAll()
{
    // The list holds shared pointers, which would otherwise keep detached spots referenced.
    m_spots.clear();
    CLogicObject::DetachAll();
}

void CHighLightEx::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CLogicObject::OnPropertyChanged(field);
    if (field && InEditor() && field->GetName() == "Max alpha" && m_mesh)
        m_mesh->SetColor(color{1.0f, 1.0f, 1.0f, GetFullAlpha()});
}

void CHighLightEx::UpdateGfxVisibility()
{
    CLogicObject::UpdateGfxVisibility();
    if (m_mesh)
        m_mesh->SetVisible(IsVisibleInTree());
}

void CHighLightEx::ApplyColorToGfx()
{
    CLogicObject::ApplyColorToGfx();
    // The mesh stays white and takes just the highlight's own alpha, so the object's colour does
    // not tint it.
    if (m_mesh)
        m_mesh->SetColor(color{1.0f, 1.0f, 1.0f, InEditor() ? GetFullAlpha() : m_currentAlpha});
}

TOVIK_IMPLEMENT_CLASS(CHighLightEx, 0)
{
    bind.Field("Spot texture", &CHighLightEx::m_SpotTexture);
    bind.Field("Show time", &CHighLightEx::m_ShowTime);
    // OnPropertyChanged compares against this name, so the two strings must change together.
    bind.Field("Max alpha", &CHighLightEx::m_MaxAlpha);
    bind.Field("Hide on click", &CHighLightEx::m_HideOnClick);
    bind.Field("Fade time", &CHighLightEx::m_FadeTime);
    bind.Field("ParentObject", &CHighLightEx::m_ParentObject).Flags(FIELD_EDITOR_1);
    // The slot names must match the strings passed to FireEvent.
    bind.EventSlot("OnShow").Values(&MakeActionClassList);
    bind.EventSlot("OnStepForward").Values(&MakeActionClassList);
    bind.EventSlot("OnHLFinished").Values(&MakeActionClassList);
}

} // namespace Tovik

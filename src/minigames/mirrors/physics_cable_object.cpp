// The cable's rope: building it (points on a line, links of up to four spans), a step of pinning,
// relaxation, damped falling and edge placing, the strip written into the custom mesh (made once, then
// overwritten in place), and the widget that anchors, rebuilds, simulates and draws it.
#include "minigames/mirrors/physics_cable_object.h"

#include "gfx/gfx_custom_2d.h"
#include "hierarchy/hierarchy.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/engine_strings.h"
#include "scenario/base_scene_2d.h"

#include <algorithm>
#include <cmath>

namespace Tovik {

namespace PhysicsCableObject {
namespace {
// Simulates a hanging rope and turns it into a textured strip. A cord starts as a straight line
// from the left anchor; outside the editor each Update reads both anchors from the widget's
// rectangle, lets Step move the points, then lets FillMesh write out the edges that Step placed. A
// change of size or settings replaces the whole cord and makes the next fill begin a new mesh. The
// used length and width are kept apart from the cord, so that a load can lay the rope as it was
// made.
constexpr float kDamping = 0.8f;
constexpr float kMass = 3.0f;
// Divided by the mass, this gives each point an acceleration of 20 / 3, about 6.67, along y.
constexpr float kForce = 20.0f;

float Length(const vec2& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}
} // namespace
} // namespace PhysicsCableObject

// ---- CCableCord ----------------------------------------------------------------------------------------

CCableCord::CCableCord(const vec2& start, float length, float ropeWidth, int32_t count, int32_t iterations,
                       int32_t levels)
{
    // The lower bound keeps the spacing above zero even when both anchors coincide, and the
    // minimum of four points keeps the division by pointCount - 1 valid. A length of 490 with 50
    // points gives a spacing of 10.
    length = std::clamp(length, 0.01f, 10000.0f);
    pointCount = std::clamp(count, kMinPoints, kMaxPoints);
    iterationCount = std::clamp(iterations, kMinIterations, kMaxIterations);
    levelCount = std::clamp(levels, 1, kMaxLevels);
    width = std::clamp(ropeWidth, 0.0f, 10000.0f);
    // The links below hold raw addresses into this vector, so it must not grow, shrink or be
    // reassigned once they exist. A different point count takes a new cord.
    points.assign(size_t(pointCount), SCordPoint{});
    const float spacing = length / float(pointCount - 1);
    for (int32_t j = 0; j < pointCount; ++j) {
        SCordPoint& point = points[size_t(j)];
        point.position = point.previousPosition = vec2{start.x + float(j) * spacing, start.y};
        point.mass = PhysicsCableObject::kMass;
        point.acceleration = vec2{0.0f, PhysicsCableObject::kForce / PhysicsCableObject::kMass};
    }
    // The longest spans first: a level links each point with the one that many spans on.
    static const int32_t spans[kMaxLevels] = {1, 2, 4, 6};
    // With 50 points and two levels this makes 48 links of span 2, then 49 of span 1. A span too
    // long for the rope adds no links, as span 4 does with 4 points.
    for (int32_t level = levelCount; level >= 1; --level) {
        const int32_t span = spans[level - 1];
        for (int32_t k = 0; k + span < pointCount; ++k) {
            SCordPoint* a = &points[size_t(k)];
            SCordPoint* b = &points[size_t(k + span)];
            // The rest length is measured on the straight layout: at a spacing of 10 a link of
            // span 2 rests at 20. Folding the rope brings its two points closer than that, so the
            // longer links also resist bending.
            links.push_back({a, b, PhysicsCableObject::Length(b->position - a->position)});
        }
    }
    points.front().pinned = true;
    points.back().pinned = true;
}

// Moves both ends along the link, each by half of the error. A pinned end stays put and its half
// is not handed to the other end, so such a link closes only half of its error in one call;
// repeated passes close the rest.
void CCableCord::Solve(SCordLink& link)
{
    const vec2 d = link.b->position - link.a->position;
    const float length = PhysicsCableObject::Length(d);
    // Two points at one place give no direction to pull along: the link waits for the next pass.
    if (!(length > 0.0f))
        return;
    // With a rest of 2 and points 3 apart, the factor is (1 - 2/3) / 2 = 1/6 and c is 0.5 long:
    // both ends move in by 0.5 and the distance becomes 2. A link that is too short gives a
    // negative factor and pushes its ends apart.
    const vec2 c = d * ((1.0f - link.rest / length) * 0.5f);
    if (!link.a->pinned)
        link.a->position = link.a->position + c;
    if (!link.b->pinned)
        link.b->position = link.b->position - c;
}

// No velocity is stored: it is the distance between position and previousPosition, so whatever the
// relaxation moves a point by also feeds its motion. A dt that is zero, negative or not a number
// leaves the cord untouched.
void CCableCord::Step(const vec2& left, const vec2& right, float dt)
{
    const int32_t n = pointCount;
    if (n < 1 || size_t(n) != points.size() || !(dt > 0.0f))
        return;
    // The ends must be in place before the passes, since the rest of the rope learns of an
    // anchor's move only through the links.
    points.front().position = left;
    points.back().position = right;
    for (int32_t pass = 0; pass < iterationCount; ++pass) {
        // Each correction is seen by the links solved after it, so a fixed order would carry
        // changes better towards one end. Alternating the direction evens this out.
        if (pass % 2 == 0)
            for (SCordLink& link : links)
                Solve(link);
        else
            for (auto link = links.rbegin(); link != links.rend(); ++link)
                Solve(*link);
    }
    for (SCordPoint& point : points) {
        if (point.pinned)
            continue;
        // The carried part is a distance per step, not scaled by dt. In free fall it settles where
        // the damping loss equals the gain, at 5 * acceleration * dt: with a dt of 0.015 the gain
        // is 0.1 and the fall tends to 0.5 a step.
        const vec2 velocity = (point.position - point.previousPosition) * PhysicsCableObject::kDamping +
                              point.acceleration * dt;
        point.previousPosition = point.position;
        point.position = point.position + velocity;
    }
    if (n < 2)
        return;
    // First pass: each point gets the half-width normal of the segment that starts at it. The last
    // point starts none and reuses the one before, so with 50 points both 48 and 49 use segment
    // 48. A segment of no length gives a zero normal.
    for (int32_t k = 0; k < n; ++k) {
        const int32_t from = k < n - 1 ? k : n - 2;
        vec2 u = points[size_t(from + 1)].position - points[size_t(from)].position;
        const float length = PhysicsCableObject::Length(u);
        if (length != 0.0f)
            u = u * (1.0f / length);
        points[size_t(k)].edgeB = vec2{-u.y, u.x} * (width * 0.5f);
    }
    // Starting with the first point's own normal keeps the strip's first edge at full width; a
    // zero here would halve it.
    vec2 previous = points.front().edgeB;
    for (SCordPoint& point : points) {
        // Taken by value, because edgeB is overwritten below while the next point still needs this
        // normal. Averaging joins neighbouring segments without a gap but narrows the strip at
        // bends: at a right angle, normals of 5 average to about 3.54.
        const vec2 normal = point.edgeB;
        const vec2 h = (normal + previous) * 0.5f;
        previous = normal;
        point.edgeA = point.position + h;
        point.edgeB = point.position - h;
    }
}

void CCableCord::FillMesh(const std::shared_ptr<IGfxCustom2D>& mesh, bool create) const
{
    if (!mesh)
        return;
    if (create)
        mesh->Begin(1);
    else
        mesh->BeginUpdate();
    // The vertex count follows from the point count, so overwriting in place fits only while the
    // cord keeps as many points as the mesh was made with.
    const int32_t n = int32_t(points.size());
    const float step = n > 1 ? 1.0f / float(n - 1) : 0.0f;
    for (int32_t i = 0; i < n; ++i) {
        mesh->AddVertex(points[size_t(i)].edgeB);
        mesh->AddUV(float(i) * step, 0.0f);
        mesh->AddVertex(points[size_t(i)].edgeA);
        mesh->AddUV(float(i) * step, 1.0f);
    }
    for (int32_t k = 0; k + 1 < n; ++k) {
        // Point i owns vertices 2i (edge B) and 2i + 1 (edge A). For k = 0, c is 2 and the
        // triangles are 1, 0, 2 and 1, 2, 3. At most 500 points give 1000 vertices, well within 16
        // bits.
        const uint16_t c = uint16_t(2 * k + 2);
        mesh->AddTriangle(uint16_t(c - 1), uint16_t(c - 2), c);
        mesh->AddTriangle(uint16_t(c - 1), c, uint16_t(c + 1));
    }
    if (create)
        mesh->End();
    else
        mesh->EndUpdate();
}

// ---- CPhysicsCableObject -------------------------------------------------------------------------------

CPhysicsCableObject::CPhysicsCableObject() = default;
CPhysicsCableObject::~CPhysicsCableObject() = default;

void CPhysicsCableObject::GetEndpoints(vec2& left, vec2& right, float& ropeWidth)
{
    const float w = GetWidth(), h = GetHeight();
    // The edge middles as points of the rectangle itself, the pivot not added: a rope widget turned about
    // the middle of its left edge keeps its left anchor there.
    left = LocalToWorld(vec2{0.0f, h * 0.5f}, true);
    right = LocalToWorld(vec2{w, h * 0.5f}, true);
    ropeWidth = h;
    // The height is a length: mapped as the difference of two mapped points, so the scene's own position
    // does not enter it.
    if (std::shared_ptr<CBaseScene2D> scene = CastByClassDescriptor<CBaseScene2D>(GetScene()))
        ropeWidth = scene->ScreenToScene(vec2{0.0f, h}).y - scene->ScreenToScene(vec2{0.0f, 0.0f}).y;
}

// Needs only the left anchor; the right one pulls the rope over at the next Step. The settings are
// clamped inside the cord, while the members keep the values they were given.
void CPhysicsCableObject::Rebuild(float length, float ropeWidth)
{
    vec2 left, right;
    float unused = 0.0f;
    GetEndpoints(left, right, unused);
    m_cord = std::make_shared<CCableCord>(left, length, ropeWidth, m_SegmentsCount, m_CorrectIterations,
                                          m_CorrectLevels);
}

void CPhysicsCableObject::RebuildFromRectangle()
{
    vec2 left, right;
    GetEndpoints(left, right, m_UsedWidth);
    m_UsedLength = PhysicsCableObject::Length(right - left);
    Rebuild(m_UsedLength, m_UsedWidth);
    // The new cord may have another number of points, so the next Update must make the mesh anew.
    m_meshBuilt = false;
}

void CPhysicsCableObject::OnCreated(bool loading)
{
    CWidget::OnCreated(loading);
    m_mesh = CreateGfxCustom();
    if (m_mesh) {
        m_mesh->SetVisible(IsVisibleInTree());
        m_mesh->SetUseFirstTexture(true);
        m_mesh->SetUseSecondTexture(false);
        m_mesh->SetColor(GetColor());
    }
    // A loaded cable gets its cord in PostLoad, from the stored length and width, so these must
    // not be overwritten with the rectangle's here.
    if (loading)
        return;
    vec2 left, right;
    GetEndpoints(left, right, m_UsedWidth);
    m_UsedLength = PhysicsCableObject::Length(right - left);
    Rebuild(m_UsedLength, m_UsedWidth);
    SetNoInput(true);
}

void CPhysicsCableObject::PostLoad()
{
    CWidget::PostLoad();
    if (m_mesh) {
        m_mesh->SetVisible(IsVisibleInTree());
        m_mesh->SetColor(GetColor());
        m_mesh->SetFirstTextureName(m_Texture);
    }
    LayStraight();
}

void CPhysicsCableObject::LayStraight()
{
    Rebuild(m_UsedLength, m_UsedWidth);
}

void CPhysicsCableObject::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CWidget::OnPropertyChanged(field);
    if (!field)
        return;
    // These names must match the ones in the binding block and in the setters' lookups. The lock
    // holds back only changes of size: a new count still rebuilds, and takes the length from the
    // rectangle as it is then.
    const std::string& name = field->GetName();
    if (name == "Texture") {
        if (m_mesh)
            m_mesh->SetFirstTextureName(m_Texture);
    } else if (name == "Width" || name == "Height") {
        if (m_cord && !m_CordChangesLocked)
            RebuildFromRectangle();
    } else if (name == "Segments Count" || name == "Correct Iterations" || name == "Correct Levels") {
        RebuildFromRectangle();
    }
}

void CPhysicsCableObject::SetSegmentsCount(int32_t count)
{
    // An equal value stops here, since a rebuild would drop the rope's present shape.
    if (count == m_SegmentsCount)
        return;
    m_SegmentsCount = count;
    NotifyPropertyChanged(GetStaticClass()->FindField("Segments Count"));
}

void CPhysicsCableObject::SetCorrectIterations(int32_t count)
{
    if (count == m_CorrectIterations)
        return;
    m_CorrectIterations = count;
    NotifyPropertyChanged(GetStaticClass()->FindField("Correct Iterations"));
}

void CPhysicsCableObject::SetCorrectLevels(int32_t count)
{
    if (count == m_CorrectLevels)
        return;
    m_CorrectLevels = count;
    NotifyPropertyChanged(GetStaticClass()->FindField("Correct Levels"));
}

void CPhysicsCableObject::SetTexture(const std::string& name)
{
    if (name == m_Texture)
        return;
    m_Texture = name;
    NotifyPropertyChanged(GetStaticClass()->FindField("Texture"));
}

// The result shows at the next Update, which adds a step of its own before it fills the mesh.
void CPhysicsCableObject::Simulate(int32_t steps, float dt)
{
    if (!m_cord || steps <= 0)
        return;
    vec2 left, right;
    float unused = 0.0f;
    GetEndpoints(left, right, unused);
    for (int32_t i = 0; i < steps; ++i)
        m_cord->Step(left, right, dt);
}

void CPhysicsCableObject::Update(float dt)
{
    CWidget::Update(dt);
    std::shared_ptr<IHierarchy> map = GetHierarchy();
    if (!m_cord || (map && map->IsEditorMode()))
        return;
    vec2 left, right;
    float unused = 0.0f;
    GetEndpoints(left, right, unused);
    // Step goes first because it alone places the edges that FillMesh copies.
    m_cord->Step(left, right, dt);
    m_cord->FillMesh(m_mesh, !m_meshBuilt);
    m_meshBuilt = true;
}

void CPhysicsCableObject::PrepareRender()
{
    CWidget::PrepareRender();
    // The strip's vertices are world points already (the anchors' own frame): drawn as they stand, not moved
    // again by the widget's placement, which a cable turns and stretches every frame.
    if (m_mesh)
        m_mesh->SetAbsoluteMatrix(matrix4{});
}

void CPhysicsCableObject::UpdateGfxVisibility()
{
    CWidget::UpdateGfxVisibility();
    if (m_mesh)
        m_mesh->SetVisible(IsVisibleInTree());
}

void CPhysicsCableObject::ApplyColorToGfx()
{
    CWidget::ApplyColorToGfx();
    if (m_mesh)
        m_mesh->SetColor(GetEffectiveColor());
}

TOVIK_IMPLEMENT_CLASS(CPhysicsCableObject, 0)
{
    using G = CPhysicsCableObject;
    bind.Field("Texture", &G::m_Texture, FIELD_FILE_NAME).FileFilter(kFilterImages);
    bind.Field("Segments Count", &G::m_SegmentsCount);
    bind.Field("Correct Iterations", &G::m_CorrectIterations);
    bind.Field("Correct Levels", &G::m_CorrectLevels);
    bind.Field("Used Width", &G::m_UsedWidth, FIELD_EDITOR_1);
    bind.Field("Used Length", &G::m_UsedLength, FIELD_EDITOR_1);
    bind.Field("Cord Changes Locked", &G::m_CordChangesLocked, FIELD_EDITOR_1);
}

} // namespace Tovik

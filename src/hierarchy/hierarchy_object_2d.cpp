// CHierarchyObject2D: transform, world caches, colour inheritance, drawables and their scene, the render
// preparation in tree order, and the class binding.
#include "hierarchy/hierarchy_object_2d.h"

#include "core/value_text.h"

#include "gfx/gfx_chart_2d.h"
#include "gfx/gfx_custom_2d.h"
#include "gfx/gfx_image_2d.h"
#include "gfx/gfx_matrix.h"
#include "gfx/gfx_particle_emitter.h"
#include "gfx/gfx_renderer.h"
#include "gfx/gfx_scene.h"
#include "gfx/text_drawable.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/object_2d_flight.h"
#include "platform/log.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/trigger.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace Tovik {

namespace {
FieldHandle s_positionField, s_pivotField, s_scaleField, s_rotationField, s_widthField, s_heightField,
    s_colorField, s_forceColorField, s_pivotInCenterField;

constexpr float kEpsilon = 1.1920929e-7f;

color Modulate(const color& a, const color& b)
{
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

vec2 Add(const vec2& a, const vec2& b)
{
    return {a.x + b.x, a.y + b.y};
}

vec2 Sub(const vec2& a, const vec2& b)
{
    return {a.x - b.x, a.y - b.y};
}

vec2 TransformVector(const matrix4& m, const vec2& v)
{
    return {v.x * m(0, 0) + v.y * m(1, 0), v.x * m(0, 1) + v.y * m(1, 1)};
}

// Through the inverse of the 2D part of the matrix; a degenerate matrix gives (0, 0).
vec2 InverseTransformVector(const matrix4& m, const vec2& v)
{
    const float det = m(0, 0) * m(1, 1) - m(0, 1) * m(1, 0);
    if (det == 0.0f || !std::isfinite(det))
        return {};
    const vec2 scaled{v.x * m(1, 1) - v.y * m(1, 0), v.y * m(0, 0) - v.x * m(0, 1)};
    // A division by 1 changes no value: the matrix of an unscaled parent costs no division.
    if (det == 1.0f)
        return scaled;
    return {scaled.x / det, scaled.y / det};
}

vec2 InverseTransformPoint(const matrix4& m, const vec2& p)
{
    return InverseTransformVector(m, {p.x - m(3, 0), p.y - m(3, 1)});
}

// The weak link names this live object: both share its owner. Told without taking a reference.
template <class T, class U> bool LinksTo(const std::weak_ptr<T>& link, const std::shared_ptr<U>& object)
{
    return object && !link.owner_before(object) && !object.owner_before(link);
}

// A change of one of the 2D object's own fields. Where no class below the 2D object reacts to the field,
// its announcement starts at the 2D object's own reaction, past the overrides that would only hand it on;
// where nothing reacts at all, none is made. setterMarks: the setter marks the transform or the colour
// after the announcement itself, which is all the 2D object's reaction to the field does (its bases react
// to none of its fields), so the reaction is left to the setter unless the field has one of its own.
void Announce(CHierarchyObject2D& object, const FieldHandle& handle, bool setterMarks = false)
{
    const std::shared_ptr<CClassField>& field = handle.Get();
    if (!field)
        return;
    const int depth2D = CHierarchyObject2D::GetStaticClass()->GetChainDepth();
    const int deepest = object.GetClass()->FindChangeReaction(*field);
    if (deepest > depth2D)
        object.NotifyPropertyChanged(field);
    else if (field->HasChangeHandler() || (deepest >= 0 && !setterMarks))
        object.CHierarchyObject2D::OnPropertyChanged(field);
}

// The view of a 2D scene; the identity without one.
const matrix4& SceneView(CHierarchyObject* scene)
{
    static const matrix4 identity;
    return scene ? scene->GetWorldMatrix() : identity;
}
} // namespace

CHierarchyObject2D::CHierarchyObject2D() = default;

CHierarchyObject2D::~CHierarchyObject2D() = default;

bool CHierarchyObject2D::IsHierarchyShuttingDown() const
{
    std::shared_ptr<CHierarchy> hierarchy = GetOwner();
    return hierarchy && hierarchy->IsShuttingDown();
}

namespace {

// Depth first through all children of `object`, whatever their class, calling `call` on the 2D ones in
// the order they stand; true when it met one. Recursive, so that the walks run for every move of an
// object take no heap memory.
template <class F> bool Visit2DBelow(const CHierarchyObject& object, F& call)
{
    bool met = false;
    for (unsigned i = 0; i < object.GetChildCount(); ++i) {
        // The walk only marks flags, which changes no child list, so the children are not held.
        const HierarchyObjectPtr& child = object.GetChildObject(i);
        if (!child)
            continue;
        if (child->IsKindOf(CHierarchyObject2D::GetStaticClass())) {
            call(*static_cast<CHierarchyObject2D*>(static_cast<CRttiClass*>(child.get())));
            met = true;
        }
        met = Visit2DBelow(*child, call) || met;
    }
    return met;
}

} // namespace

template <class F> void CHierarchyObject2D::ForThisAnd2DBelow(F&& call)
{
    call(*this);
    // A walk that meets no 2D object below says so, and the next walks skip the subtree until a 2D object
    // below takes this one as its parent (RefreshParent2D).
    if (!m_no2DBelow && !Visit2DBelow(*this, call))
        m_no2DBelow = true;
}

void CHierarchyObject2D::MarkTransformDirty(CHierarchyObject2D& o)
{
    // The update rebuilds what is marked.
    if (!o.m_TransformDirty)
        o.WakeInUpdate();
    o.m_TransformDirty = o.m_WorldRotationDirty = o.m_WorldPositionDirty = true;
}

void CHierarchyObject2D::MarkColorDirty(CHierarchyObject2D& o)
{
    if (!o.m_ColorDirty)
        o.WakeInUpdate();
    o.m_ColorDirty = true;
}

void CHierarchyObject2D::InvalidateTransform()
{
    ++m_transformMarks;
    // A rebuild of a 2D object's matrix, world position or rotation rebuilds that of its 2D parent first,
    // so while all three of this object are marked, those of every 2D object below are marked too.
    if (m_TransformDirty && m_WorldRotationDirty && m_WorldPositionDirty)
        return;
    ForThisAnd2DBelow(MarkTransformDirty);
}

void CHierarchyObject2D::InvalidatePosition()
{
    ForThisAnd2DBelow([](CHierarchyObject2D& o) { o.m_WorldPositionDirty = true; });
}

void CHierarchyObject2D::InvalidateRotation()
{
    ForThisAnd2DBelow([](CHierarchyObject2D& o) { o.m_WorldRotationDirty = true; });
}

void CHierarchyObject2D::InvalidateColor()
{
    ForThisAnd2DBelow(MarkColorDirty);
}

void CHierarchyObject2D::InvalidateTransformTree()
{
    if (!m_TransformDirty)
        WakeInUpdate();
    m_TransformDirty = m_WorldRotationDirty = m_WorldPositionDirty = true;
    CVisibleObject::InvalidateTransformTree();
}

float CHierarchyObject2D::GetParentWorldRotation()
{
    CHierarchyObject2D* parent = LiveParent2D();
    return parent ? parent->GetWorldRotation() : 0.0f;
}

vec2 CHierarchyObject2D::GetParentWorldPosition()
{
    if (CHierarchyObject2D* parent = LiveParent2D())
        return parent->GetWorldPosition();
    // Without a 2D parent the enclosing 2D scene's view places the object.
    if (CHierarchyObject* scene = m_sceneAbove.Get()) {
        const matrix4& view = scene->GetWorldMatrix();
        return {view(3, 0), view(3, 1)};
    }
    return {};
}

color CHierarchyObject2D::GetPassedDownColor()
{
    std::shared_ptr<CHierarchyObject2D> parent = GetParent2D();
    const color fromAbove = parent ? parent->GetPassedDownColor() : color{1.0f, 1.0f, 1.0f, 1.0f};
    return IsForceColor() ? Modulate(m_Color, fromAbove) : fromAbove;
}

color CHierarchyObject2D::GetParentColor()
{
    std::shared_ptr<CHierarchyObject2D> parent = GetParent2D();
    return parent ? parent->GetPassedDownColor() : color{1.0f, 1.0f, 1.0f, 1.0f};
}

float CHierarchyObject2D::GetParentRotation()
{
    std::shared_ptr<CHierarchyObject2D> parent = GetParent2D();
    return parent ? parent->m_Rotation : 0.0f;
}

vec2 CHierarchyObject2D::GetParentPosition()
{
    std::shared_ptr<CHierarchyObject2D> parent = GetParent2D();
    return parent ? parent->m_Position : vec2{};
}

vec2 CHierarchyObject2D::GetParentScale()
{
    std::shared_ptr<CHierarchyObject2D> parent = GetParent2D();
    return parent ? parent->m_Scale : vec2{1.0f, 1.0f};
}

matrix4 CHierarchyObject2D::GetParentWorldMatrix()
{
    return ParentWorldMatrix();
}

const matrix4& CHierarchyObject2D::ParentWorldMatrix()
{
    if (CHierarchyObject2D* parent = LiveParent2D())
        return parent->GetWorldMatrix();
    return SceneView(m_sceneAbove.Get());
}

void CHierarchyObject2D::RebuildWorldMatrix()
{
    CHierarchyObject2D* parent = LiveParent2D();
    const vec2 parentPivot = parent ? parent->m_Pivot : vec2{};
    // The local transform is the pivot's shift, the scale, the rotation and the shift to the position
    // (seen from the parent's pivot), multiplied in that order. Its only non-trivial terms are the upper
    // 2x2 block and the translation row, so they are formed directly, and the product with the parent's
    // world matrix sums the same terms in the same order as the general product, without its products
    // with zero: the result is the same.
    if (std::bit_cast<uint32_t>(m_Rotation) != std::bit_cast<uint32_t>(m_trigRotation)) {
        m_cosRotation = std::cos(m_Rotation);
        m_sinRotation = std::sin(m_Rotation);
        m_trigRotation = m_Rotation;
    }
    const float c = m_cosRotation, s = m_sinRotation;
    const float shiftX = -m_Pivot.x * m_Scale.x, shiftY = -m_Pivot.y * m_Scale.y;
    const float l00 = m_Scale.x * c, l01 = m_Scale.x * s;
    const float l10 = m_Scale.y * -s, l11 = m_Scale.y * c;
    const float l30 = (shiftX * c + shiftY * -s) + (m_Position.x + parentPivot.x);
    const float l31 = (shiftX * s + shiftY * c) + (m_Position.y + parentPivot.y);
    // The parent's matrix is read in place: it is another object's (or the scene's view), never this one.
    const matrix4& p = ParentWorldMatrix();
    matrix4& w = m_WorldMatrix;
    for (int j = 0; j < 4; ++j) {
        w(0, j) = l00 * p(0, j) + l01 * p(1, j);
        w(1, j) = l10 * p(0, j) + l11 * p(1, j);
        w(2, j) = p(2, j);
        w(3, j) = (l30 * p(0, j) + l31 * p(1, j)) + p(3, j);
    }
    m_TransformDirty = false;
    OnTransformChanged();
}

const matrix4& CHierarchyObject2D::GetWorldMatrix()
{
    if (m_TransformDirty)
        RebuildWorldMatrix();
    return m_WorldMatrix;
}

vec2 CHierarchyObject2D::GetWorldPosition()
{
    if (m_WorldPositionDirty) {
        // The parent's position and matrix, from one look-up of the parent (or of the scene without one).
        if (CHierarchyObject2D* parent = LiveParent2D()) {
            m_WorldPosition =
                Add(parent->GetWorldPosition(), TransformVector(parent->GetWorldMatrix(), m_Position));
        } else {
            const matrix4& view = SceneView(m_sceneAbove.Get());
            m_WorldPosition = Add({view(3, 0), view(3, 1)}, TransformVector(view, m_Position));
        }
        m_WorldPositionDirty = false;
    }
    return m_WorldPosition;
}

float CHierarchyObject2D::GetWorldRotation()
{
    if (m_WorldRotationDirty) {
        m_WorldRotation = GetParentWorldRotation() + m_Rotation;
        m_WorldRotationDirty = false;
    }
    return m_WorldRotation;
}

void CHierarchyObject2D::RebuildColor()
{
    m_EffectiveColor = Modulate(GetParentColor(), m_Color);
    m_ColorDirty = false;
    ApplyColorToGfx();
}

color CHierarchyObject2D::GetEffectiveColor()
{
    if (m_ColorDirty)
        RebuildColor();
    return m_EffectiveColor;
}

void CHierarchyObject2D::ApplyColorToGfx()
{
    const color value = m_EffectiveColor;
    for (const std::shared_ptr<IGfxObject2D>& drawable : m_Drawables)
        if (drawable)
            drawable->SetColor(value);
}

void CHierarchyObject2D::SetPosition(const vec2& position)
{
    if (position != m_Position) {
        m_Position = position;
        // The new position is in place before the announcement, so a marking made while it runs (the
        // change handler's) already covers it, and whatever was rebuilt since saw the new position.
        const uint32_t marks = m_transformMarks;
        Announce(*this, s_positionField, true);
        if (m_transformMarks != marks)
            return;
    }
    InvalidateTransform();
}

void CHierarchyObject2D::SetPivot(const vec2& pivot)
{
    if (pivot == m_Pivot)
        return;
    m_Pivot = pivot;
    Announce(*this, s_pivotField);
}

void CHierarchyObject2D::SetRotation(float rotation)
{
    if (rotation != m_Rotation) {
        m_Rotation = rotation;
        Announce(*this, s_rotationField, true);
    }
    InvalidateTransform();
}

void CHierarchyObject2D::SetScale(const vec2& scale)
{
    if (scale != m_Scale) {
        m_Scale = scale;
        Announce(*this, s_scaleField, true);
    }
    InvalidateTransform();
}

void CHierarchyObject2D::SetHeight(float height)
{
    if (height == m_Height)
        return;
    m_Height = height;
    Announce(*this, s_heightField);
}

void CHierarchyObject2D::SetWidth(float width)
{
    if (width == m_Width)
        return;
    m_Width = width;
    Announce(*this, s_widthField);
}

void CHierarchyObject2D::SetColor(const color& value)
{
    if (value != m_Color) {
        m_Color = value;
        Announce(*this, s_colorField, true);
    }
    InvalidateColor();
}

void CHierarchyObject2D::SetAlpha(float alpha)
{
    color value = m_Color;
    value.a = alpha;
    SetColor(value);
}

void CHierarchyObject2D::SetForceColor(bool on)
{
    if (on == IsForceColor())
        return;
    SetObjectWord(on ? GetObjectWord() | kForceColor : GetObjectWord() & ~kForceColor);
    Announce(*this, s_forceColorField);
}

void CHierarchyObject2D::SetPivotInCenter(bool on)
{
    if (on == IsPivotInCenter())
        return;
    SetObjectWord(on ? GetObjectWord() | kPivotInCenter : GetObjectWord() & ~kPivotInCenter);
    Announce(*this, s_pivotInCenterField);
}

void CHierarchyObject2D::SetWorldPosition(const vec2& position)
{
    Move(Sub(position, GetWorldPosition()));
}

void CHierarchyObject2D::SetWorldRotation(float rotation)
{
    Rotate(rotation - GetWorldRotation());
}

void CHierarchyObject2D::MoveBy(const vec2& offset)
{
    SetPosition(Add(m_Position, offset));
}

void CHierarchyObject2D::RotateBy(float angle)
{
    SetRotation(m_Rotation + angle);
}

void CHierarchyObject2D::MovePivotBy(const vec2& offset)
{
    SetPivot(Add(m_Pivot, offset));
}

void CHierarchyObject2D::Move(const vec2& worldOffset)
{
    const vec2 moved = Add(m_Position, WorldVectorToParent(worldOffset));
    if (moved != m_Position) {
        m_Position = moved;
        // As in SetPosition: the change handler's marking, made with the new position, is enough.
        const uint32_t marks = m_transformMarks;
        Announce(*this, s_positionField, true);
        if (m_transformMarks != marks)
            return;
    }
    InvalidateTransform();
}

void CHierarchyObject2D::Rotate(float angle)
{
    const float rotated = m_Rotation + angle;
    if (rotated != m_Rotation) {
        m_Rotation = rotated;
        Announce(*this, s_rotationField, true);
    }
    InvalidateTransform();
}

void CHierarchyObject2D::MovePivot(const vec2& worldOffset)
{
    if (IsPivotInCenter())
        Move(worldOffset);
    else
        SetPivot(Add(m_Pivot, WorldVectorToLocal(worldOffset)));
}

vec2 CHierarchyObject2D::WorldToLocal(const vec2& point, bool raw)
{
    const vec2 local = InverseTransformPoint(GetWorldMatrix(), point);
    return raw ? local : Sub(local, m_Pivot);
}

vec2 CHierarchyObject2D::WorldVectorToLocal(const vec2& vector)
{
    return InverseTransformVector(GetWorldMatrix(), vector);
}

vec2 CHierarchyObject2D::LocalToWorld(const vec2& point, bool raw)
{
    return TransformPoint(GetWorldMatrix(), raw ? point : Add(point, m_Pivot));
}

vec2 CHierarchyObject2D::LocalVectorToWorld(const vec2& vector)
{
    return TransformVector(GetWorldMatrix(), vector);
}

vec2 CHierarchyObject2D::WorldToParent(const vec2& point, bool raw)
{
    const vec2 local = InverseTransformPoint(GetParentWorldMatrix(), point);
    std::shared_ptr<CHierarchyObject2D> parent = GetParent2D();
    return raw || !parent ? local : Sub(local, parent->m_Pivot);
}

vec2 CHierarchyObject2D::WorldVectorToParent(const vec2& vector)
{
    return InverseTransformVector(ParentWorldMatrix(), vector);
}

vec2 CHierarchyObject2D::ParentToWorld(const vec2& point, bool raw)
{
    std::shared_ptr<CHierarchyObject2D> parent = GetParent2D();
    return TransformPoint(GetParentWorldMatrix(), raw || !parent ? point : Add(point, parent->m_Pivot));
}

vec2 CHierarchyObject2D::ParentVectorToWorld(const vec2& vector)
{
    return TransformVector(GetParentWorldMatrix(), vector);
}

void CHierarchyObject2D::ResizeByHandle(const vec2& worldOffset, int handle)
{
    if (handle < 0 || handle > 7)
        return;
    const vec2 d = WorldVectorToLocal(worldOffset);
    // Width sign, height sign, shift x, shift y for handles 0..7.
    static const int kTable[8][4] = {{-1, -1, 1, 1}, {-1, 0, 1, 0}, {-1, 1, 1, 0}, {0, 1, 0, 0},
                                     {1, 1, 0, 0},   {1, 0, 0, 0},  {1, -1, 0, 1}, {0, -1, 0, 1}};
    const int* row = kTable[handle];
    if (row[0]) {
        const float width = m_Width + float(row[0]) * d.x;
        SetWidth(width < kEpsilon ? 0.0f : width);
    }
    if (row[1]) {
        const float height = m_Height + float(row[1]) * d.y;
        SetHeight(height < kEpsilon ? 0.0f : height);
    }
    const vec2 shift{row[2] ? d.x : 0.0f, row[3] ? d.y : 0.0f};
    if (std::fabs(shift.x) > kEpsilon || std::fabs(shift.y) > kEpsilon)
        Move(LocalVectorToWorld(shift));
}

int CHierarchyObject2D::ClassifyPoint(const vec2& point)
{
    const vec2 p = WorldToLocal(point, true);
    return (p.x > 0.0f && p.x < m_Width && p.y > 0.0f && p.y < m_Height) ? 10 : 12;
}

bool CHierarchyObject2D::ContainsPoint(const vec2& point) const
{
    auto* self = const_cast<CHierarchyObject2D*>(this);
    const vec2 p = self->WorldToLocal(point, true);
    return p.x > 0.0f && p.x < m_Width && p.y > 0.0f && p.y < m_Height;
}

void CHierarchyObject2D::GetLocalCorners(vec2 out[4]) const
{
    out[0] = m_Pivot;
    out[1] = {m_Pivot.x + m_Width, m_Pivot.y};
    out[2] = {m_Pivot.x, m_Pivot.y + m_Height};
    out[3] = {m_Pivot.x + m_Width, m_Pivot.y + m_Height};
}

void CHierarchyObject2D::GetWorldCorners(vec2 out[4])
{
    const vec2 corners[4] = {{0.0f, 0.0f}, {m_Width, 0.0f}, {0.0f, m_Height}, {m_Width, m_Height}};
    for (int i = 0; i < 4; ++i)
        out[i] = LocalToWorld(corners[i], true);
}

bool CHierarchyObject2D::Overlaps(const std::shared_ptr<CHierarchyObject2D>& other, bool allCorners)
{
    if (!other)
        return false;
    vec2 corners[4];
    other->GetWorldCorners(corners);
    bool anyInside = false;
    for (const vec2& corner : corners) {
        const vec2 p = WorldToLocal(corner, true);
        const bool inside = p.x >= 0.0f && p.x < m_Width && p.y >= 0.0f && p.y < m_Height;
        if (allCorners && !inside)
            return false;
        if (!allCorners && inside)
            return true;
        anyInside = anyInside || inside;
    }
    if (allCorners)
        return true;
    GetWorldCorners(corners);
    for (const vec2& corner : corners) {
        const vec2 p = other->WorldToLocal(corner, true);
        if (p.x > 0.0f && p.x < other->GetWidth() && p.y > 0.0f && p.y < other->GetHeight())
            return true;
    }
    return anyInside;
}

void CHierarchyObject2D::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    if (!field)
        return;
    // Told apart by name (a field of a derived class of the same name counts), hashes first.
    static const struct {
        FieldName rotation{"Rotation"}, position{"Position"}, scale{"Scale"}, color{"Color"},
            forceColor{"Force Color"}, pivot{"Pivot"}, width{"Width"}, height{"Height"},
            pivotInCenter{"Pivot In Center"};
    } names;
    const CClassField& f = *field;
    // The field of a move, the most frequent announcement, is told by its number first.
    if (s_positionField.Matches(&f) || names.position.Names(f)) {
        InvalidateTransform();
    } else if (names.rotation.Names(f)) {
        InvalidateTransform();
    } else if (names.scale.Names(f)) {
        InvalidateTransform();
    } else if (names.color.Names(f) || names.forceColor.Names(f)) {
        InvalidateColor();
    } else if (names.pivot.Names(f)) {
        if (!IsPivotInCenter()) {
            Move(LocalVectorToWorld(Sub(m_Pivot, m_PrevPivot)));
        } else {
            const vec2 centre{m_Width * 0.5f, m_Height * 0.5f};
            Move(LocalVectorToWorld(Sub(m_Pivot, centre)));
            m_Pivot = centre;
            NotifyPropertyChangedEx(s_pivotField.field.lock(), false);
        }
        m_PrevPivot = m_Pivot;
        InvalidateTransform();
    } else if (names.width.Names(f) || names.height.Names(f) || names.pivotInCenter.Names(f)) {
        if (IsPivotInCenter()) {
            SetObjectWord(GetObjectWord() & ~kPivotInCenter);
            SetPivot({m_Width * 0.5f, m_Height * 0.5f});
            SetObjectWord(GetObjectWord() | kPivotInCenter);
        }
    }
    // The visible object reacts to "Visible" only; every change goes on to it and to the field's own
    // reaction.
    CVisibleObject::OnPropertyChanged(field);
}

template <class T> std::shared_ptr<T> CHierarchyObject2D::AdoptDrawable(const std::shared_ptr<T>& drawable)
{
    if (!drawable)
        return {};
    drawable->SetOwner(GetSelfObject());
    drawable->SetLayer(uint32_t(m_RenderLayer));
    m_Drawables.push_back(drawable);
    WakeInUpdate();
    if (std::shared_ptr<IGfxScene2D> scene = m_GfxScene.lock())
        scene->AddObject(drawable);
    std::shared_ptr<CHierarchy> hierarchy = GetOwner();
    if (hierarchy && hierarchy->AreGraphicsCreated())
        drawable->Load();
    return drawable;
}

std::shared_ptr<IGfxRenderer> CHierarchyObject2D::GetDrawableRenderer() const
{
    std::shared_ptr<CHierarchy> hierarchy = GetOwner();
    return hierarchy && hierarchy->IsForReading() ? nullptr : GetGfxRenderer();
}

std::shared_ptr<IGfxImage2D> CHierarchyObject2D::CreateGfxImage()
{
    std::shared_ptr<IGfxRenderer> renderer = GetDrawableRenderer();
    return renderer ? AdoptDrawable(renderer->CreateImage2D()) : nullptr;
}

std::shared_ptr<IGfxText2D> CHierarchyObject2D::CreateGfxText()
{
    std::shared_ptr<IGfxRenderer> renderer = GetDrawableRenderer();
    return renderer ? AdoptDrawable(renderer->CreateText2D()) : nullptr;
}

std::shared_ptr<IGfxCustom2D> CHierarchyObject2D::CreateGfxCustom()
{
    std::shared_ptr<IGfxRenderer> renderer = GetDrawableRenderer();
    return renderer ? AdoptDrawable(renderer->CreateCustom2D()) : nullptr;
}

std::shared_ptr<IGfxAnimatedCustom2D> CHierarchyObject2D::CreateGfxAnimatedCustom()
{
    std::shared_ptr<IGfxRenderer> renderer = GetDrawableRenderer();
    return renderer ? AdoptDrawable(renderer->CreateAnimatedCustom2D()) : nullptr;
}

std::shared_ptr<IGfxParticleEmitter2D> CHierarchyObject2D::CreateGfxParticleEmitter()
{
    std::shared_ptr<IGfxRenderer> renderer = GetDrawableRenderer();
    return renderer ? AdoptDrawable(renderer->CreateParticleEmitter2D()) : nullptr;
}

std::shared_ptr<IGfxWideImage2D> CHierarchyObject2D::CreateGfxWideImage()
{
    std::shared_ptr<IGfxRenderer> renderer = GetDrawableRenderer();
    return renderer ? AdoptDrawable(renderer->CreateWideImage2D()) : nullptr;
}

std::shared_ptr<IGfxObject2D> CHierarchyObject2D::CreateGfxObject(int kind)
{
    switch (kind) {
    case 0:
        return CreateGfxImage();
    case 1:
        return CreateGfxText();
    case 2:
        return CreateGfxCustom();
    case 3:
        return CreateGfxParticleEmitter();
    default:
        return {};
    }
}

void CHierarchyObject2D::RemoveGfxObject(const std::shared_ptr<IGfxObject2D>& drawable)
{
    if (IsHierarchyShuttingDown())
        return;
    for (auto it = m_Drawables.begin(); it != m_Drawables.end(); ++it) {
        if (it->get() == drawable.get()) {
            m_Drawables.erase(it);
            return;
        }
    }
}

void CHierarchyObject2D::AttachToScene(const std::shared_ptr<IGfxScene2D>& scene, bool recursive)
{
    // Already there (an expired link counts as no scene): the usual case of a load's second pass.
    if (scene ? LinksTo(m_GfxScene, scene) : m_GfxScene.expired())
        return;
    std::shared_ptr<IGfxScene2D> previous = m_GfxScene.lock();
    for (const std::shared_ptr<IGfxObject2D>& drawable : m_Drawables) {
        if (previous)
            previous->RemoveObject(drawable);
        if (scene)
            scene->AddObject(drawable);
    }
    m_GfxScene = scene;
    if (!recursive)
        return;
    for (unsigned i = 0; i < GetChildCount(); ++i)
        if (auto child = CastByClassDescriptor<CHierarchyObject2D>(GetChildObject(i)))
            child->AttachToScene(scene, true);
}

void CHierarchyObject2D::SetDrawOrder(uint32_t number)
{
    if (number == m_DrawOrder)
        return;
    m_DrawOrder = number;
    RefreshDrawOrder(true);
}

namespace {
thread_local IGfxRenderer* t_passRenderer = nullptr;

// The draw pass's renderer, or the renderer locked into `held` outside a pass.
IGfxRenderer* PassRenderer(std::shared_ptr<IGfxRenderer>& held)
{
    if (t_passRenderer)
        return t_passRenderer;
    held = GetGfxRenderer();
    return held.get();
}
} // namespace

CHierarchyObject2D::SDrawPass::SDrawPass(IGfxRenderer* renderer) : outer(t_passRenderer)
{
    t_passRenderer = renderer;
}

CHierarchyObject2D::SDrawPass::~SDrawPass()
{
    t_passRenderer = outer;
}

void CHierarchyObject2D::RefreshDrawOrder(bool)
{
    std::shared_ptr<IGfxRenderer> held;
    IGfxRenderer* renderer = PassRenderer(held);
    if (!renderer)
        return;
    for (const std::shared_ptr<IGfxObject2D>& drawable : m_Drawables)
        if (drawable)
            drawable->SetOrder(uint32_t(renderer->NextDrawOrder()));
}

void CHierarchyObject2D::SetRenderLayer(int layer)
{
    m_RenderLayer = layer;
    for (const std::shared_ptr<IGfxObject2D>& drawable : m_Drawables)
        if (drawable)
            drawable->SetLayer(uint32_t(layer));
}

void CHierarchyObject2D::SetRenderLayerRecursive(int layer)
{
    ForThisAnd2DBelow([layer](CHierarchyObject2D& o) { o.SetRenderLayer(layer); });
}

void CHierarchyObject2D::RefreshParent2D()
{
    // The walk reads the parent links in place, and a new 2D parent is kept as the link it was found
    // through: no reference is taken.
    const HierarchyObjectPtr* walk = &GetParentObject();
    while (*walk && !(*walk)->IsKindOf(CHierarchyObject2D::GetStaticClass()))
        walk = &(*walk)->GetParentObject();
    const HierarchyObjectPtr& found = *walk;
    // The parent has a 2D object below it again (also when the link stands: the object may have come
    // back under it).
    if (found)
        static_cast<CHierarchyObject2D*>(found.get())->m_no2DBelow = false;
    if (found)
        m_sceneAbove.reset();
    else
        m_sceneAbove = GetScene();
    if (found ? LinksTo(m_Parent2D.Weak(), found) : m_Parent2D.expired())
        return;
    m_Parent2D = found;
    // InvalidateTransform and InvalidateColor in one walk: every object a load attaches comes here.
    ForThisAnd2DBelow([](CHierarchyObject2D& o) {
        MarkTransformDirty(o);
        MarkColorDirty(o);
    });
}

bool CHierarchyObject2D::StartFlight(const vec2& from, const vec2& to, float value, bool world, int mode,
                                     std::shared_ptr<CObject2DFlight> flight)
{
    if (!flight)
        flight = std::make_shared<CObject2DFlight>();
    // The flight replaced here is dropped without finishing, so it raises no "OnFlightFinished".
    m_Flight = flight;
    WakeInUpdate();
    std::shared_ptr<CHierarchyObject2D> self = std::dynamic_pointer_cast<CHierarchyObject2D>(GetSelf());
    const bool started = flight->Start(self, from, to, value, world, mode);
    if (!started && m_Flight == flight)
        m_Flight.reset();
    else if (started && flight->KeepsEndInSaves())
        NoteMovementUnderWay();
    return started;
}

bool CHierarchyObject2D::IsInFlight(float& /*remaining*/) const
{
    return HasActiveFlight() && !(m_Flight->KeepsEndInSaves() && IsSaveInPlaceQuery());
}

bool CHierarchyObject2D::IsSaveInPlaceQuery() const
{
    std::shared_ptr<CHierarchy> map = GetOwner();
    return map && (map->GetFinishFlightsArgument() & CHierarchy::kSaveInPlaceQuery) != 0;
}

bool CHierarchyObject2D::PutLandingInSave(bool landed)
{
    if (!HasActiveFlight() || !m_Flight->KeepsEndInSaves())
        return false;
    if (!landed) {
        m_Position = m_Flight->m_positionAside;
        return true;
    }
    vec2 end;
    if (!m_Flight->GetLandingPosition(end))
        return false;
    m_Flight->m_positionAside = m_Position;
    m_Position = end;
    return true;
}

bool CHierarchyObject2D::HasActiveFlight() const
{
    return m_Flight && m_Flight->IsRunning();
}

void CHierarchyObject2D::FinishFlight()
{
    // Held here, so that a handler of "OnFlightFinished" may start the next flight; that one stays.
    std::shared_ptr<CObject2DFlight> flight = m_Flight;
    if (!flight || !flight->IsRunning())
        return;
    flight->Finish();
    if (m_Flight == flight)
        m_Flight.reset();
}

void CHierarchyObject2D::EndWithStory()
{
    CVisibleObject::EndWithStory();
    if (HasActiveFlight() && m_Flight->KeepsEndInSaves())
        m_Flight.reset();
}

float CHierarchyObject2D::GetFlightDuration() const
{
    return m_Flight ? m_Flight->GetDuration() : 0.0f;
}

void CHierarchyObject2D::FireFlightFinished()
{
    FireTrigger("OnFlightFinished");
    OnFlightFinished();
}

void CHierarchyObject2D::Update(float dt)
{
    if (m_Flight) {
        std::shared_ptr<CObject2DFlight> flight = m_Flight;
        flight->Update(dt);
        if (!flight->IsRunning() && m_Flight == flight)
            m_Flight.reset();
    }
    if (m_TransformDirty)
        RebuildWorldMatrix();
    if (m_ColorDirty)
        RebuildColor();
    for (const std::shared_ptr<IGfxObject2D>& drawable : m_Drawables)
        if (drawable)
            drawable->Update(dt);
    CVisibleObject::Update(dt);
}

bool CHierarchyObject2D::IsAtRest() const
{
    if (m_Flight || m_TransformDirty || m_ColorDirty || !CVisibleObject::IsAtRest())
        return false;
    for (const std::shared_ptr<IGfxObject2D>& drawable : m_Drawables)
        if (drawable && !drawable->IsAtRest())
            return false;
    return true;
}

void CHierarchyObject2D::PrepareRender()
{
    std::shared_ptr<IGfxRenderer> held;
    if (IGfxRenderer* renderer = PassRenderer(held)) {
        const uint32_t number = uint32_t(renderer->NextDrawOrder());
        const bool changed = number != m_DrawOrder;
        m_DrawOrder = number;
        RefreshDrawOrder(changed);
    }
    if (m_TransformDirty)
        RebuildWorldMatrix();
    if (m_ColorDirty)
        RebuildColor();
    CVisibleObject::PrepareRender();
}

void CHierarchyObject2D::UpdateGfxVisibility()
{
    // The walk up the tree is only worth it when there is something to show or hide.
    if (m_Drawables.empty())
        return;
    const bool visible = IsVisibleInTree();
    for (const std::shared_ptr<IGfxObject2D>& drawable : m_Drawables)
        if (drawable)
            drawable->SetVisible(visible);
}

void CHierarchyObject2D::LoadGfxResources()
{
    for (const std::shared_ptr<IGfxObject2D>& drawable : m_Drawables)
        if (drawable)
            drawable->Load();
}

void CHierarchyObject2D::CollectTextureNames(std::vector<std::string>& names)
{
    for (const std::shared_ptr<IGfxObject2D>& drawable : m_Drawables)
        if (drawable)
            drawable->CollectTextureNames(names);
}

void CHierarchyObject2D::ReleaseGfxResources()
{
    for (const std::shared_ptr<IGfxObject2D>& drawable : m_Drawables)
        if (drawable)
            drawable->Unload();
}

void CHierarchyObject2D::OnParentChanged(const HierarchyObjectPtr&, int)
{
    UpdateGfxVisibility();
    RefreshParent2D();
}

void CHierarchyObject2D::SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CVisibleObject::SetHierarchy(hierarchy);
    if (m_Drawables.empty())
        return;
    HierarchyObjectPtr self = GetSelfObject();
    for (const std::shared_ptr<IGfxObject2D>& drawable : m_Drawables)
        if (drawable)
            drawable->SetOwner(self);
}

void CHierarchyObject2D::ReleaseGfx()
{
    if (!IsHierarchyShuttingDown() && !m_GfxScene.expired())
        AttachToScene(nullptr, false);
    m_Drawables.clear();
}

void CHierarchyObject2D::DetachAll()
{
    if (IsHierarchyShuttingDown())
        m_Drawables.clear();
    else
        ReleaseGfx();
    CVisibleObject::DetachAll();
}

void CHierarchyObject2D::PostLoad()
{
    // A size that cannot become a whole number of pixels (not finite, or beyond every screen) is damage:
    // the default stands in for it.
    const struct {
        const char* name;
        float* value;
    } sizes[] = {{"Width", &m_Width}, {"Height", &m_Height}};
    for (const auto& size : sizes) {
        if (IsUsableSize(*size.value))
            continue;
        auto hierarchy = std::dynamic_pointer_cast<CHierarchy>(GetHierarchy());
        TOVIK_LOG(this, LOG_WARNING, "CHierarchyObject2D::PostLoad",
                  "%s: object '%s' (%s): \"%s\" %g is not a size (finite, at most %g either way); %g is used",
                  hierarchy ? hierarchy->LoadSourceName() : "the map", GetName().c_str(),
                  GetClassName().c_str(), size.name, double(*size.value), double(kLargestSize),
                  double(kDefaultSize));
        *size.value = kDefaultSize;
    }
    CVisibleObject::PostLoad();
    UpdateGfxVisibility();
    m_PrevPivot = m_Pivot;
}

void CHierarchyObject2D::SetParent(const HierarchyObjectPtr& parent)
{
    CVisibleObject::SetParent(parent);
    // The drawables join the graphics scene of the nearest object above that has one (a 2D object or
    // the 2D scene); without one they stay where they were registered.
    for (const HierarchyObjectPtr* walk = &parent; *walk; walk = &(*walk)->GetParentObject()) {
        if (std::shared_ptr<IGfxScene2D> scene = (*walk)->GetGfxScene()) {
            AttachToScene(scene, true);
            break;
        }
    }
    RefreshParent2D();
}

void RegisterHierarchyObject2DClass()
{
    CHierarchyObject2D::GetStaticClass();
}

TOVIK_IMPLEMENT_CLASS(CHierarchyObject2D, CLASS_NOT_LISTED)
{
    bind.ReactsTo({"Position", "Rotation", "Scale", "Color", "Force Color", "Pivot", "Width", "Height",
                   "Pivot In Center"});
    bind.Field("Position", &CHierarchyObject2D::m_Position)
        .Group("Transformation")
        .CharParam(0)
        .Step(1.0f)
        .Description("The position of the object relative to its parent.")
        .Handle(s_positionField);
    bind.Field("Pivot", &CHierarchyObject2D::m_Pivot)
        .Group("Transformation")
        .CharParam(0)
        .Step(1.0f)
        .Description("The position of the pivot of the object relative to its upper left corner. Position, "
                     "rotation and scale is calculated relative to this point.")
        .Handle(s_pivotField);
    bind.Field("Scale", &CHierarchyObject2D::m_Scale)
        .Group("Transformation")
        .CharParam(3)
        .Step(0.05f)
        .Description(
            "The scale of the object. The dimensions of this object and its children are multiplied by "
            "these values, X and Y for Width and Height respectively.")
        .Handle(s_scaleField);
    bind.Field("Rotation", &CHierarchyObject2D::m_Rotation)
        .Group("Transformation")
        .CharParam(2)
        .Step(0.01f)
        .Flags(0x2)
        .Description("The rotation angle of this object in degrees, relative to the parent.")
        .Handle(s_rotationField);
    bind.Group("|General|Graphics");
    bind.Field("Width", &CHierarchyObject2D::m_Width)
        .CharParam(0)
        .Step(1.0f)
        .Description("Width of the object in pixels.")
        .Handle(s_widthField);
    bind.Field("Height", &CHierarchyObject2D::m_Height)
        .CharParam(0)
        .Step(1.0f)
        .Description("Height of the object in pixels.")
        .Handle(s_heightField);
    bind.Group("");
    bind.Field("Color", &CHierarchyObject2D::m_Color)
        .Group("Graphics")
        .Description(
            "The color of the object expressed in RGBA. Select the color value from the pallete or edit "
            "the primaries directly.")
        .Handle(s_colorField);
    bind.Flag("Force Color", CHierarchyObject2D::kForceColor)
        .Group("Graphics")
        .Description("Select this flag to enforce color value of this object and it's children. It must be "
                     "enabled to allow fading the visibility on alpha channel.")
        .Handle(s_forceColorField);
    bind.Flag("Pivot In Center", CHierarchyObject2D::kPivotInCenter)
        .Description("Automatically place and keep the pivot in the center of the object.")
        .Handle(s_pivotInCenterField);
    bind.Event(MakeTriggerDef<void()>("OnFlightFinished"));
}

} // namespace Tovik

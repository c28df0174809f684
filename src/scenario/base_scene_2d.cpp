// CBaseScene2D: the view and its transform, the per-frame update and render preparation, the shared render
// texture, the per-scene-type factors, the life cycle hooks and the class binding.
#include "scenario/base_scene_2d.h"

#include "core/device_type_info.h"
#include "core/porting_manager.h"
#include "core/string_utils.h"
#include "core/zull.h"
#include "filesystem/load_info.h"
#include "gfx/gfx_matrix.h"
#include "gfx/gfx_renderer.h"
#include "gfx/gfx_scene.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/reference_family.h"
#include "scenario/render_window.h"
#include "scenario/scene_zoom_rectangle.h"
#include "widgets/widget.h"
#include "widgets/widgets_input_manager.h"

#include <algorithm>

namespace Tovik {

TOVIK_REFERENCE_FAMILY(CZoomingRectangle);

namespace {

// The engine's device (the slot the engine core's device getter and setter wrap).
std::shared_ptr<IDeviceTypeInfo> CurrentDevice()
{
    return GetEngineDevice();
}

// True when the remembered device is this one (by identity: a device that went away is not a later one
// at the same address, nor the absence of a device).
bool IsSameDevice(const std::weak_ptr<IDeviceTypeInfo>& remembered,
                  const std::shared_ptr<IDeviceTypeInfo>& device)
{
    return !remembered.owner_before(device) && !device.owner_before(remembered);
}

// The device's value of "<prefix>.SceneType(<type name>)" as a float; false when there is no device, no
// such key or no number in its text.
bool ReadSceneTypeFactor(const std::shared_ptr<IDeviceTypeInfo>& device, const char* prefix, int sceneType,
                         float& out)
{
    if (!device)
        return false;
    const std::string key =
        std::string(prefix) + ".SceneType(" + GetSceneTypeName(static_cast<unsigned>(sceneType)) + ")";
    const char* text = device->GetSetting(key.c_str());
    if (!text)
        return false;
    const char* end = text;
    bool outOfRange = false;
    const double value = text_detail::ReadDouble(text, &end, &outOfRange);
    if (end == text || outOfRange)
        return false;
    out = static_cast<float>(value);
    return true;
}

} // namespace

std::shared_ptr<IGfxRenderTexture>& SharedSceneRenderTexture()
{
    static std::shared_ptr<IGfxRenderTexture> texture;
    return texture;
}

CBaseScene2D::CBaseScene2D() = default;

CBaseScene2D::~CBaseScene2D() = default;

bool CBaseScene2D::IsEditorModeHierarchy() const
{
    std::shared_ptr<CHierarchy> hierarchy = GetOwner();
    return hierarchy && hierarchy->IsEditorMode();
}

bool CBaseScene2D::IsCloseUpOpen() const
{
    // Asks the zoom scenes whether a close-up is open once that subsystem exists; until then none is.
    return false;
}

// ---- View ------------------------------------------------------------------------------------------

vec2 CBaseScene2D::GetNativeResolution() const
{
    // The project's "Native Resolution" once the project exists; without one the 4:3 reference screen.
    return {1024.0f, 768.0f};
}

vec2 CBaseScene2D::GetReferenceSize() const
{
    // The project's screen size once the project exists; without one the native resolution.
    return GetNativeResolution();
}

void CBaseScene2D::MarkTransformDirty()
{
    if (m_transformDirty)
        return;
    m_transformDirty = true;
    // Cached world transforms below the scene follow the new view.
    CHierarchyObject::InvalidateTransformTree();
}

void CBaseScene2D::SetOffset(const vec2& offset)
{
    if (offset == m_offset)
        return;
    m_offset = offset;
    MarkTransformDirty();
}

void CBaseScene2D::SetSize(const vec2& size)
{
    if (size == m_size)
        return;
    m_size = size;
    MarkTransformDirty();
}

vec2 CBaseScene2D::GetScale() const
{
    const vec2 ref = GetReferenceSize();
    return {ref.x / m_size.x, ref.y / m_size.y};
}

void CBaseScene2D::SetScale(const vec2& scale)
{
    const vec2 ref = GetReferenceSize();
    SetSize({ref.x / scale.x, ref.y / scale.y});
}

vec2 CBaseScene2D::ScreenToScene(const vec2& point) const
{
    const vec2 ref = GetReferenceSize();
    return {m_offset.x + m_size.x * point.x / ref.x, m_offset.y + m_size.y * point.y / ref.y};
}

vec2 CBaseScene2D::SceneToScreen(const vec2& point) const
{
    const vec2 ref = GetReferenceSize();
    return {(point.x - m_offset.x) / m_size.x * ref.x, (point.y - m_offset.y) / m_size.y * ref.y};
}

vec2 CBaseScene2D::SceneVectorToScreen(const vec2& vector) const
{
    const vec2 ref = GetReferenceSize();
    return {vector.x / m_size.x * ref.x, vector.y / m_size.y * ref.y};
}

void CBaseScene2D::RebuildTransform()
{
    const vec2 ref = GetReferenceSize();
    m_transform = MultiplyMatrix(TranslationMatrix(-m_offset.x, -m_offset.y, 0.0f),
                                 ScaleMatrix(ref.x / m_size.x, ref.y / m_size.y, 1.0f));
    m_transformDirty = false;
}

const matrix4& CBaseScene2D::GetTransform()
{
    if (m_transformDirty)
        RebuildTransform();
    return m_transform;
}

// ---- Frame -----------------------------------------------------------------------------------------

void CBaseScene2D::Update(float dt)
{
    CHierarchyObject::Update(dt);
    // While a close-up is shown over the scene its view stays where it is.
    if (!IsCloseUpOpen()) {
        StepViewAnimation(dt);
        StepEdgeScroll(dt);
    }
    if (m_transformDirty)
        RebuildTransform();
}

void CBaseScene2D::PrepareRender()
{
    CHierarchyObject::PrepareRender();
    std::shared_ptr<IGfxRenderer> renderer = GetGfxRenderer();
    if (!renderer)
        return;

    std::vector<std::shared_ptr<IGfxRenderTarget>> targets;
    std::shared_ptr<IGfxRenderTexture>& shared = SharedSceneRenderTexture();
    if (m_renderTextureDirty && !m_renderTextureName.empty() && !IsEditorModeHierarchy() && !shared) {
        const vec2 ref = GetReferenceSize();
        const int d = m_renderTextureDownscale;
        shared = renderer->CreateRenderTexture(m_renderTextureName, int(ref.x / float(d)),
                                               int(ref.y / float(d)), true);
        if (shared) {
            shared->Create();
            shared->SetViewMatrix(ScaleMatrix(1.0f / float(d), 1.0f / float(d), 1.0f));
        }
    }
    // One request renders exactly one frame into the texture.
    if (shared && m_renderTextureDirty) {
        targets.push_back(shared);
        shared->Submit();
        m_renderTextureDirty = false;
    }

    // A nested scene is drawn as part of the enclosing scene's graphics scene.
    if (!GetScene()) {
        std::shared_ptr<CHierarchy> hierarchy = GetOwner();
        const unsigned count = hierarchy ? hierarchy->GetRenderWindowCount() : 0;
        for (unsigned i = 0; i < count; ++i) {
            std::shared_ptr<CRenderWindow> window = hierarchy->GetRenderWindow(i);
            if (std::shared_ptr<IGfxRenderWindow> gfxWindow = window ? window->GetGfxWindow() : nullptr)
                targets.push_back(gfxWindow);
        }
        if (count == 0)
            targets.push_back(nullptr);
    }

    std::vector<std::shared_ptr<IGfxScene>> scenes;
    if (m_gfxScene) {
        scenes.push_back(m_gfxScene);
        m_gfxScene->CollectScenes(scenes);
    }
    for (const std::shared_ptr<IGfxRenderTarget>& target : targets)
        for (const std::shared_ptr<IGfxScene>& scene : scenes)
            renderer->RenderScene(target, nullptr, scene);
}

// ---- Settings and per-scene-type factors --------------------------------------------------------------

void CBaseScene2D::SetRenderTextureDownscale(int downscale)
{
    m_renderTextureDirty = true;
    m_renderTextureDownscale = std::clamp(downscale, 1, 16);
}

float CBaseScene2D::GetAtlasDownscaleFactor()
{
    if (m_textureDownscalePolicy == 1)
        return 1.0f;
    if (m_textureDownscalePolicy == 2)
        return 0.5f;
    std::shared_ptr<IDeviceTypeInfo> device = CurrentDevice();
    if (m_atlasDownscaleFactor >= 0.0f && IsSameDevice(m_atlasFactorDevice, device))
        return m_atlasDownscaleFactor;
    m_atlasFactorDevice = device;
    const std::string key =
        "AtlasDownscaleFactor.SceneType(" + GetSceneTypeName(static_cast<unsigned>(m_sceneType)) + ")";
    if (device && device->GetSetting(key.c_str())) {
        float factor = 1.0f;
        if (!ReadSceneTypeFactor(device, "AtlasDownscaleFactor", m_sceneType, factor))
            factor = 1.0f;
        m_atlasDownscaleFactor = factor;
        return factor;
    }
    // Not cached: the lookup is repeated next time.
    return 1.0f;
}

float CBaseScene2D::GetMaxZoomFactor()
{
    IZull* engine = GetEngine();
    // A load info that read its device record holds the factors of the build.
    if (std::shared_ptr<CLoadInfo> info = engine ? engine->GetLoadInfo() : nullptr)
        if (info->HasLanguages())
            return info->GetZoomFactor(static_cast<uint32_t>(m_sceneType));
    std::shared_ptr<IDeviceTypeInfo> device = CurrentDevice();
    if (IsSameDevice(m_maxZoomDevice, device))
        return m_maxZoomFactor;
    m_maxZoomDevice = device;
    float factor = 1.0f;
    if (!ReadSceneTypeFactor(device, "MaxZoomFactor", m_sceneType, factor))
        factor = 1.0f;
    m_maxZoomFactor = factor;
    return m_maxZoomFactor;
}

// ---- Life cycle --------------------------------------------------------------------------------------

void CBaseScene2D::SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CHierarchyObject::SetHierarchy(hierarchy);
    std::shared_ptr<IGfxRenderer> renderer = GetGfxRenderer();
    m_gfxScene = renderer ? renderer->CreateScene2D() : nullptr;
    if (IsEditorModeHierarchy())
        CreateEditorFrames();
}

void CBaseScene2D::CreateEditorFrames()
{
    // The editor shows the native resolution and the active zoom limits as outlines; the outline drawable
    // is not part of the graphics layer yet, so there is nothing to make.
    UpdateEditorFrames();
}

namespace {
// Hands the drawables of the object's subtree, down to the next 2D scene, to the graphics scene. Joining
// a graphics scene leaves the tree as it is, so the walk reads the child lists in place; a loaded scene
// walks all its objects, so each child's class is asked once and the two classes are fetched once.
void AttachToGfxScene(const CHierarchyObject& object, const std::shared_ptr<IGfxScene2D>& scene,
                      const CClassTypeInfo* sceneClass, const CClassTypeInfo* class2D)
{
    for (unsigned i = 0; i < object.GetChildCount(); ++i) {
        CHierarchyObject* child = object.GetChildObject(i).get();
        if (!child)
            continue;
        const CClassTypeInfo* cls = child->GetClass().get();
        if (cls->IsKindOfClass(sceneClass))
            continue;
        if (cls->IsKindOfClass(class2D))
            static_cast<CHierarchyObject2D*>(child)->AttachToScene(scene, false);
        AttachToGfxScene(*child, scene, sceneClass, class2D);
    }
}
} // namespace

void CBaseScene2D::AttachSubtreeToScene(const std::shared_ptr<IGfxScene2D>& scene)
{
    AttachToGfxScene(*this, scene, CBaseScene2D::GetStaticClass().get(),
                     CHierarchyObject2D::GetStaticClass().get());
}

void CBaseScene2D::RefreshParentScene()
{
    std::shared_ptr<CBaseScene2D> previous = m_parentScene.lock();
    if (previous && previous->m_gfxScene && m_gfxScene)
        previous->m_gfxScene->RemoveScene(m_gfxScene);
    std::shared_ptr<CBaseScene2D> above = CastByClassDescriptor<CBaseScene2D>(GetScene());
    m_parentScene = above;
    if (above && above->m_gfxScene && m_gfxScene)
        above->m_gfxScene->AddScene(m_gfxScene);
}

void CBaseScene2D::SetParent(const HierarchyObjectPtr& parent)
{
    CHierarchyObject::SetParent(parent);
    UpdateEditorFrames();
    RefreshParentScene();
    AttachSubtreeToScene(m_gfxScene);
}

void CBaseScene2D::OnParentChanged(const HierarchyObjectPtr& moved, int distance)
{
    CHierarchyObject::OnParentChanged(moved, distance);
    UpdateEditorFrames();
    RefreshParentScene();
}

void CBaseScene2D::PostLoad()
{
    CHierarchyObject::PostLoad();
    UpdateEditorFrames();
    if (std::shared_ptr<CZoomingRectangle> rectangle = m_externalZoomingRectangle.Lock())
        rectangle->UpdateLimitsRect();
    // The porting settings allow view control on every platform of this build: a loaded scene starts at
    // its start position.
    Unzoom(0.0f);
    if (m_gfxScene)
        AttachSubtreeToScene(m_gfxScene);
}

namespace {

// The scene's form of a gesture record of the widgets input manager.
SSceneGestureInfo ToSceneGesture(const SGestureEventInfo& record)
{
    SSceneGestureInfo gesture;
    gesture.gestureId = record.gestureId;
    gesture.position = record.position;
    if (record.gestureId == GESTURE_DRAG) {
        const auto& drag = static_cast<const SDragGestureEventInfo&>(record);
        gesture.offset = drag.offset;
        gesture.delta = drag.delta;
    } else if (record.gestureId == GESTURE_GRAB) {
        const auto& grab = static_cast<const SGrabGestureEventInfo&>(record);
        gesture.grabStep = grab.step;
        gesture.offset = grab.offset;
        gesture.delta = grab.delta;
    } else if (record.gestureId == GESTURE_PINCH) {
        gesture.scale = static_cast<const SZoomGestureEventInfo&>(record).factor;
    }
    return gesture;
}

} // namespace

void CBaseScene2D::OnInputGestureStart(const std::shared_ptr<CWidget>& widget, SGestureEventInfo* record)
{
    if (record)
        OnInputGestureStart(HierarchyObjectPtr(widget), ToSceneGesture(*record));
}

void CBaseScene2D::OnInputGestureUpdate(const std::shared_ptr<CWidget>& widget, SGestureEventInfo* record)
{
    if (record)
        OnInputGestureUpdate(HierarchyObjectPtr(widget), ToSceneGesture(*record));
}

void CBaseScene2D::OnInputGestureEnd(const std::shared_ptr<CWidget>& widget, SGestureEventInfo* record)
{
    if (record)
        OnInputGestureEnd(HierarchyObjectPtr(widget), ToSceneGesture(*record));
}

void CBaseScene2D::OnInputGestureCancel(const std::shared_ptr<CWidget>& widget, SGestureEventInfo* record)
{
    if (record)
        OnInputGestureCancel(HierarchyObjectPtr(widget), ToSceneGesture(*record));
}

void CBaseScene2D::Enter()
{
    CHierarchyObject::Enter();
    // The scene watches drags and pinches (gesture ids 1 and 3) through the widgets input manager.
    if (CWidgetsInputManager* manager = GetEngineWidgetsInputManager())
        manager->AddInputObserver(GetSelfObject(), {GESTURE_DRAG, GESTURE_PINCH});
}

void CBaseScene2D::Leave()
{
    CHierarchyObject::Leave();
    if (CWidgetsInputManager* manager = GetEngineWidgetsInputManager())
        manager->RemoveInputObserver(GetSelfObject());
    Unzoom(0.0f);
    // The graphics scene keeps no per-frame state; dropping its dead links is all a reset has to do.
    if (m_gfxScene)
        m_gfxScene->Compact();
}

void CBaseScene2D::DetachAll()
{
    if (CWidgetsInputManager* manager = GetEngineWidgetsInputManager())
        manager->RemoveInputObserver(GetSelfObject());
    std::shared_ptr<IGfxRenderTexture>& shared = SharedSceneRenderTexture();
    if (shared) {
        shared->Release();
        shared.reset();
    }
    std::shared_ptr<CHierarchy> hierarchy = GetOwner();
    if (hierarchy && hierarchy->IsShuttingDown() && m_gfxScene)
        m_gfxScene->ClearObjects();
    CHierarchyObject::DetachAll();
}

void CBaseScene2D::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CHierarchyObject::OnPropertyChanged(field);
    if (!field)
        return;
    const std::string& name = field->GetName();
    if (name == "Top left" || name == "Bottom right")
        UpdateEditorFrames();
}

// ---- Registration -----------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CBaseScene2D, 0)
{
    bind.ReactsTo({"Top left", "Bottom right"});
    bind.Field("Scene Type", &CBaseScene2D::m_sceneType, FIELD_EDITOR_40).Group("Atlas");
    bind.Field("Texture Downscale Policy", &CBaseScene2D::m_textureDownscalePolicy, FIELD_EDITOR_40)
        .Group("Atlas");
    bind.Field("Render Texture Name", &CBaseScene2D::m_renderTextureName);
    bind.Field("Render Texture Downscale", &CBaseScene2D::m_renderTextureDownscale, FIELD_EDITOR_1);
    bind.Field("ExternalZoomingRectangle", &CBaseScene2D::m_externalZoomingRectangle, FIELD_EDITOR_1);
}

} // namespace Tovik

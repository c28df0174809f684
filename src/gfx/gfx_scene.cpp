// Viewports, scenes, render lists and render targets of the frame.
#include "gfx/gfx_scene.h"

#include "gfx/gfx_image.h"
#include "gfx/gfx_object.h"
#include "gfx/gfx_renderer.h"
#include "renderer/renderer.h"

#include <algorithm>
#include <set>

namespace Tovik {

namespace {
// A function-local static is built on first use, so a target constructed during static
// initialisation still finds the set ready. The pointers own nothing: the target's constructor
// enters it and its destructor takes it out.
std::set<CGfxRenderTarget*>& LiveTargets()
{
    static std::set<CGfxRenderTarget*> live;
    return live;
}

// Drops the first entry that still points at the target; false when there is none.
template <class T> bool EraseFirst(std::vector<std::weak_ptr<T>>& list, const std::shared_ptr<T>& target)
{
    // Callers pass a non-null target. An expired entry locks to null, so a null target would match
    // the first dead entry instead of failing. If the target was added twice, one entry stays.
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->lock() == target) {
            list.erase(it);
            return true;
        }
    }
    return false;
}
} // namespace

bool CGfxViewport::SetRect(float x, float y, float width, float height)
{
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
    return true;
}

bool CGfxViewport::SetClear(bool clear)
{
    m_clear = clear;
    return true;
}

bool CGfxViewport::SetColor(const color& value)
{
    m_color = value;
    return true;
}

void RenderList::Collect(const std::vector<std::weak_ptr<CGfxObject>>& objects)
{
    items.reserve(items.size() + objects.size());
    for (const std::weak_ptr<CGfxObject>& weak : objects) {
        std::shared_ptr<CGfxObject> object = weak.lock();
        // The null test comes first because an object may have died since it was added. Survivors
        // go in as owning references, so they stay alive as long as the list holds them.
        if (object && object->IsVisibleAndLoaded() && object->GetDrawKey() >= minimumKey)
            items.push_back(std::move(object));
    }
}

bool CompareDrawKeys(const std::shared_ptr<CGfxObject>& a, const std::shared_ptr<CGfxObject>& b)
{
    return a->GetDrawKey() < b->GetDrawKey();
}

// The sort must be stable: objects with equal keys keep the order they were collected in. Keys 5,
// 3, 5 become 3, then the first 5, then the second.
void SortRenderList(RenderList& list)
{
    std::stable_sort(list.items.begin(), list.items.end(), CompareDrawKeys);
}

bool CGfxScene::AddObject(const std::shared_ptr<IGfxObject>& object)
{
    m_objects.push_back(std::dynamic_pointer_cast<CGfxObject>(object));
    // Dead entries are swept only when the list outgrows the threshold, which then rises by 1024,
    // so the full pass over the list is not repeated on every add.
    if (m_objects.size() > m_threshold) {
        m_threshold += 1024;
        Compact();
    }
    return true;
}

bool CGfxScene::RemoveObject(const std::shared_ptr<IGfxObject>& object)
{
    std::shared_ptr<CGfxObject> target = std::dynamic_pointer_cast<CGfxObject>(object);
    if (!target)
        return false;
    return EraseFirst(m_objects, target);
}

bool CGfxScene::ClearObjects()
{
    m_objects.clear();
    return true;
}

// Depth-first search in which a scene contains itself; that is how AddScene also refuses to link a
// scene to itself.
bool CGfxScene::Contains(const CGfxScene* scene) const
{
    if (scene == this)
        return true;
    for (const std::weak_ptr<CGfxScene>& weak : m_scenes)
        if (std::shared_ptr<CGfxScene> child = weak.lock(); child && child->Contains(scene))
            return true;
    return false;
}

bool CGfxScene::AddScene(const std::shared_ptr<IGfxScene>& scene)
{
    std::shared_ptr<CGfxScene> child = std::dynamic_pointer_cast<CGfxScene>(scene);
    if (!child)
        return false;
    // Only direct children are checked for duplicates. A scene may still hang below two different
    // parents, and a walk from a common ancestor then visits it twice.
    for (const std::weak_ptr<CGfxScene>& weak : m_scenes)
        if (weak.lock() == child)
            return false;
    // A link that would put this scene below itself is refused, so the walks below never loop.
    if (child->Contains(this))
        return false;
    m_scenes.push_back(child);
    return true;
}

bool CGfxScene::RemoveScene(const std::shared_ptr<IGfxScene>& scene)
{
    std::shared_ptr<CGfxScene> child = std::dynamic_pointer_cast<CGfxScene>(scene);
    if (!child)
        return false;
    return EraseFirst(m_scenes, child);
}

bool CGfxScene::ClearScenes()
{
    m_scenes.clear();
    return true;
}

// Appends the descendants in pre-order, without this scene and without clearing the output. If A
// holds B and C, and B holds D, A yields B, D, C.
bool CGfxScene::CollectScenes(std::vector<std::shared_ptr<IGfxScene>>& out)
{
    for (const std::weak_ptr<CGfxScene>& weak : m_scenes) {
        if (std::shared_ptr<CGfxScene> child = weak.lock()) {
            out.push_back(child);
            child->CollectScenes(out);
        }
    }
    return true;
}

bool CGfxScene::Compact()
{
    m_objects.erase(std::remove_if(m_objects.begin(), m_objects.end(),
                                   [](const std::weak_ptr<CGfxObject>& weak) { return weak.expired(); }),
                    m_objects.end());
    return true;
}

void CGfxScene2D::CollectDrawables(RenderList& list)
{
    list.Collect(m_objects);
}

// Adds this scene's drawables before those of its children, so after the stable sort a parent's
// object precedes a child's with the same key. Expired children are unlinked on the way. A child
// that is not a 2D scene is skipped along with everything below it.
void CGfxScene2D::CollectTree(RenderList& list)
{
    CollectDrawables(list);
    for (auto it = m_scenes.begin(); it != m_scenes.end();) {
        std::shared_ptr<CGfxScene> child = it->lock();
        if (!child) {
            it = m_scenes.erase(it);
            continue;
        }
        if (auto child2D = std::dynamic_pointer_cast<CGfxScene2D>(child))
            child2D->CollectTree(list);
        ++it;
    }
}

CGfxRenderTarget::CGfxRenderTarget()
{
    LiveTargets().insert(this);
}

CGfxRenderTarget::~CGfxRenderTarget()
{
    LiveTargets().erase(this);
}

bool CGfxRenderTarget::Submit()
{
    std::shared_ptr<CGfxRenderer> renderer = GetGfxRendererInstance();
    if (!renderer)
        return false;
    // The renderer stores only a weak reference, so submitting does not keep the target alive.
    renderer->SubmitTarget(m_self);
    return true;
}

bool CGfxRenderTarget::SetMainWindow(bool main)
{
    m_mainWindow = main;
    return true;
}

void CGfxRenderTarget::ReleaseAllDeviceData()
{
    // Works on a copy because a release may destroy or create targets, which would change the set
    // during the walk. The lookup compares pointers only, so a target destroyed meanwhile is
    // skipped without being touched.
    const std::vector<CGfxRenderTarget*> snapshot(LiveTargets().begin(), LiveTargets().end());
    for (CGfxRenderTarget* target : snapshot)
        if (LiveTargets().count(target))
            target->ReleaseDeviceData();
}

void CGfxRenderTarget::RecreateAllDeviceData()
{
    const std::vector<CGfxRenderTarget*> snapshot(LiveTargets().begin(), LiveTargets().end());
    for (CGfxRenderTarget* target : snapshot)
        if (LiveTargets().count(target))
            target->RecreateDeviceData();
}

CGfxRenderWindow::CGfxRenderWindow()
{
    if (std::shared_ptr<IRenderer> backend = GetLowLevelRenderer())
        m_window = backend->GetRenderWindow();
}

uint32_t CGfxRenderWindow::GetWidth()
{
    return m_window ? m_window->GetWidth() : 0;
}

uint32_t CGfxRenderWindow::GetHeight()
{
    return m_window ? m_window->GetHeight() : 0;
}

void CGfxRenderWindow::ReleaseDeviceData()
{
    m_window.reset();
}

void CGfxRenderWindow::RecreateDeviceData()
{
    const int current = m_handle;
    // SetWindowHandle returns early for an unchanged handle, so the stored one is first made to
    // differ: 0 becomes 4, anything else becomes 0. The call below then overwrites it with the
    // real handle.
    m_handle = current == 0 ? 4 : 0;
    SetWindowHandle(current);
}

bool CGfxRenderWindow::SetWindowHandle(int handle)
{
    if (handle == m_handle)
        return true;
    // The handle is kept even when there is no backend and the call fails, so a later
    // RecreateDeviceData can still make the window for it.
    m_handle = handle;
    m_window.reset();
    std::shared_ptr<IRenderer> backend = GetLowLevelRenderer();
    if (!backend)
        return false;
    if (handle != 0)
        m_window = backend->CreateRenderWindow(OsWinData(handle));
    else
        m_window = backend->GetRenderWindow();
    return true;
}

bool CGfxRenderWindow::Resize(int width, int height)
{
    // The backend takes 16-bit sizes; without the upper limit a width of 65536 would wrap to 0 in
    // the cast.
    if (!m_window || width < 0 || height < 0 || width > 0xFFFF || height > 0xFFFF)
        return false;
    return m_window->Resize(uint16_t(width), uint16_t(height));
}

CGfxRenderTexture::CGfxRenderTexture(const std::string& name, int width, int height, bool keepBackup)
    : m_keepBackup(keepBackup), m_width(width), m_height(height), m_name(name)
{
}

CGfxRenderTexture::~CGfxRenderTexture()
{
    // A texture that was never created, or was already released, leaves the image of its name
    // alone.
    if (m_created)
        if (std::shared_ptr<CGfxRenderer> renderer = GetGfxRendererInstance())
            renderer->UnloadImage(m_name);
}

bool CGfxRenderTexture::SetViewMatrix(const matrix4& m)
{
    m_view = m;
    return true;
}

std::shared_ptr<ITexture> CGfxRenderTexture::GetTexture()
{
    return m_target ? m_target->GetTexture() : nullptr;
}

// Repeated calls do nothing once it has succeeded. A failure leaves the created flag unset, so the
// call can be retried.
bool CGfxRenderTexture::Create()
{
    if (m_created)
        return true;
    std::shared_ptr<IRenderer> backend = GetLowLevelRenderer();
    if (!backend)
        return false;
    m_target = backend->CreateRenderTexture(m_width, m_height, m_name.c_str());
    if (!m_target)
        return false;
    m_target->CopyToTexture(m_keepBackup);
    m_created = true;
    std::shared_ptr<CGfxRenderer> renderer = GetGfxRendererInstance();
    // Binding comes after the target is stored, so GetTexture can already reach it from the object
    // handed over here.
    if (renderer && renderer->GetImageManager())
        renderer->GetImageManager()->BindRenderTexture(*this);
    return true;
}

bool CGfxRenderTexture::Release()
{
    if (std::shared_ptr<CGfxRenderer> renderer = GetGfxRendererInstance())
        renderer->UnloadImage(m_name);
    // Clearing the flag lets Create build the target again and stops the destructor from unloading
    // the name a second time.
    m_created = false;
    m_target.reset();
    return true;
}

} // namespace Tovik

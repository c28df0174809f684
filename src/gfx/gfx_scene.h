// What a frame draws: viewports, scenes (weak lists of drawables and of child scenes), 2D scenes and their
// render lists, and the render targets (the window and off-screen render textures).
#pragma once

#include "core/math_types.h"
#include "renderer/renderer_types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CGfxObject;
class IGfxObject;
class IRenderTarget;
class ITexture;

class IGfxViewport {
public:
    virtual ~IGfxViewport() = default;
    virtual float GetX() = 0;
    virtual float GetY() = 0;
    virtual float GetWidth() = 0;
    virtual float GetHeight() = 0;
    // Fractions of the target's size.
    virtual bool SetRect(float x, float y, float width, float height) = 0;
    virtual bool GetClear() = 0;
    virtual bool SetClear(bool clear) = 0;
    virtual const color& GetColor() = 0;
    virtual bool SetColor(const color& value) = 0;
};

class CGfxViewport : public IGfxViewport {
public:
    float GetX() override { return m_x; }
    float GetY() override { return m_y; }
    float GetWidth() override { return m_width; }
    float GetHeight() override { return m_height; }
    bool SetRect(float x, float y, float width, float height) override;
    bool GetClear() override { return m_clear; }
    bool SetClear(bool clear) override;
    const color& GetColor() override { return m_color; }
    bool SetColor(const color& value) override;

private:
    color m_color{0.0f, 0.0f, 0.0f, 1.0f};
    float m_x = 0.0f, m_y = 0.0f, m_width = 1.0f, m_height = 1.0f;
    bool m_clear = true;
};

// The drawables of one draw pass.
struct RenderList {
    std::vector<std::shared_ptr<CGfxObject>> items;
    uint32_t minimumKey = 0;

    // Appends every live drawable of the list that is visible and loaded and whose key is at least the
    // minimum key.
    void Collect(const std::vector<std::weak_ptr<CGfxObject>>& objects);
    bool IsEmpty() const { return items.empty(); }
};

// Stable, ascending by draw key as unsigned 32-bit values.
bool CompareDrawKeys(const std::shared_ptr<CGfxObject>& a, const std::shared_ptr<CGfxObject>& b);
void SortRenderList(RenderList& list);

class IGfxScene {
public:
    virtual ~IGfxScene() = default;
    virtual bool AddObject(const std::shared_ptr<IGfxObject>& object) = 0;
    virtual bool RemoveObject(const std::shared_ptr<IGfxObject>& object) = 0;
    virtual bool ClearObjects() = 0;
    // False for a non-scene, a scene that is already a child, or one that would make the scenes a cycle.
    virtual bool AddScene(const std::shared_ptr<IGfxScene>& scene) = 0;
    virtual bool RemoveScene(const std::shared_ptr<IGfxScene>& scene) = 0;
    virtual bool ClearScenes() = 0;
    virtual bool CollectScenes(std::vector<std::shared_ptr<IGfxScene>>& out) = 0;
    virtual bool Compact() = 0;
};

class CGfxScene : public virtual IGfxScene {
public:
    bool AddObject(const std::shared_ptr<IGfxObject>& object) override;
    bool RemoveObject(const std::shared_ptr<IGfxObject>& object) override;
    bool ClearObjects() override;
    bool AddScene(const std::shared_ptr<IGfxScene>& scene) override;
    bool RemoveScene(const std::shared_ptr<IGfxScene>& scene) override;
    bool ClearScenes() override;
    bool CollectScenes(std::vector<std::shared_ptr<IGfxScene>>& out) override;
    bool Compact() override;

    // True when the scene is this one or lies below it.
    bool Contains(const CGfxScene* scene) const;
    size_t GetObjectCount() const { return m_objects.size(); }
    uint32_t GetCompactThreshold() const { return m_threshold; }

protected:
    std::vector<std::weak_ptr<CGfxObject>> m_objects;
    std::vector<std::weak_ptr<CGfxScene>> m_scenes;
    uint32_t m_threshold = 2048;
};

class IGfxScene2D : public virtual IGfxScene {};

class CGfxScene2D : public CGfxScene, public IGfxScene2D {
public:
    // The drawables of this scene and of its 2D child scenes; expired child links are dropped.
    void CollectTree(RenderList& list);
    void CollectDrawables(RenderList& list);

    // Set: the drawables are subject to the draw floor and drawn in the first list.
    bool GetFloorFlag() const { return m_floor; }
    void SetFloorFlag(bool floor) { m_floor = floor; }

private:
    bool m_floor = true;
};

class IGfxRenderTarget {
public:
    virtual ~IGfxRenderTarget() = default;
    virtual uint32_t GetWidth() = 0;
    virtual uint32_t GetHeight() = 0;
    // Asks for the target to be rendered in this frame; false without a graphics renderer.
    virtual bool Submit() = 0;
    virtual bool IsMainWindow() = 0;
    virtual bool SetMainWindow(bool main) = 0;
};

class CGfxRenderTarget : public virtual IGfxRenderTarget {
public:
    CGfxRenderTarget();
    ~CGfxRenderTarget() override;

    uint32_t GetWidth() override { return 0; }
    uint32_t GetHeight() override { return 0; }
    bool Submit() override;
    bool IsMainWindow() override { return m_mainWindow; }
    bool SetMainWindow(bool main) override;

    virtual std::shared_ptr<IRenderTarget> GetBackendTarget() = 0;
    virtual const matrix4& GetViewMatrix() { return m_identity; }
    virtual void ReleaseDeviceData() {}
    virtual void RecreateDeviceData() {}

    void SetSelf(const std::shared_ptr<CGfxRenderTarget>& self) { m_self = self; }

    static void ReleaseAllDeviceData();
    static void RecreateAllDeviceData();

private:
    std::weak_ptr<CGfxRenderTarget> m_self;
    bool m_mainWindow = false;
    matrix4 m_identity;
};

class IGfxRenderWindow : public virtual IGfxRenderTarget {
public:
    virtual int GetWindowHandle() = 0;
    virtual bool SetWindowHandle(int handle) = 0;
    virtual bool Resize(int width, int height) = 0;
};

class CGfxRenderWindow : public CGfxRenderTarget, public IGfxRenderWindow {
public:
    CGfxRenderWindow();

    uint32_t GetWidth() override;
    uint32_t GetHeight() override;
    std::shared_ptr<IRenderTarget> GetBackendTarget() override { return m_window; }
    void ReleaseDeviceData() override;
    void RecreateDeviceData() override;
    int GetWindowHandle() override { return m_handle; }
    bool SetWindowHandle(int handle) override;
    bool Resize(int width, int height) override;

private:
    std::shared_ptr<IRenderTarget> m_window;
    int m_handle = 0;
};

class IGfxRenderTexture : public virtual IGfxRenderTarget {
public:
    virtual const std::string& GetName() = 0;
    virtual bool SetViewMatrix(const matrix4& m) = 0;
    virtual bool Create() = 0;
    virtual bool Release() = 0;
    virtual bool IsCreated() = 0;
};

class CGfxRenderTexture : public CGfxRenderTarget, public IGfxRenderTexture {
public:
    CGfxRenderTexture(const std::string& name, int width, int height, bool keepBackup);
    ~CGfxRenderTexture() override;

    uint32_t GetWidth() override { return uint32_t(m_width); }
    uint32_t GetHeight() override { return uint32_t(m_height); }
    std::shared_ptr<IRenderTarget> GetBackendTarget() override { return m_target; }
    const matrix4& GetViewMatrix() override { return m_view; }
    const std::string& GetName() override { return m_name; }
    bool SetViewMatrix(const matrix4& m) override;
    bool Create() override;
    bool Release() override;
    bool IsCreated() override { return m_created; }

    // The texture the target draws into; empty before Create.
    std::shared_ptr<ITexture> GetTexture();

private:
    bool m_created = false;
    bool m_keepBackup = false;
    int m_width = 0;
    int m_height = 0;
    std::string m_name;
    std::shared_ptr<IRenderTarget> m_target;
    matrix4 m_view;
};

} // namespace Tovik

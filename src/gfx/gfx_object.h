// The drawable base: IGfxObject and CGfxObject (visibility, loaded state, local matrix, draw key, owner and
// the process-wide set of live drawables), and the 2D base IGfxObject2D and CGfxObject2D (colour, blend
// mode) with the render-state saving and blend-mode helpers the 2D drawables share.
#pragma once

#include "core/math_types.h"
#include "renderer/renderer_types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class IAVSyncTimer;
class CHierarchyObject;
class IRenderer;
class ITexture;

// Draw key: layer in the top 4 bits, order in the low 28 bits.
constexpr uint32_t kDefaultDrawKey = 0x70000000u;
constexpr uint32_t kDrawOrderMask = 0x0FFFFFFFu;

class IGfxObject {
public:
    virtual ~IGfxObject() = default;
    virtual bool IsVisible() = 0;
    virtual bool SetVisible(bool visible) = 0;
    // Acquires the device resources once; a second Load before Unload is refused.
    virtual bool Load() = 0;
    virtual bool Unload() = 0;
    virtual bool IsLoaded() = 0;
    virtual std::shared_ptr<CHierarchyObject> GetOwner() = 0;
    virtual bool SetOwner(const std::shared_ptr<CHierarchyObject>& owner) = 0;
    virtual const matrix4& GetMatrix() = 0;
    // The local matrix, relative to the owner's world matrix.
    virtual bool SetMatrix(const matrix4& m) = 0;
    // The local matrix as the world matrix; the owner is ignored.
    virtual bool SetAbsoluteMatrix(const matrix4& m) = 0;
    virtual uint32_t GetOrder() = 0;
    virtual bool SetOrder(uint32_t order) = 0;
    virtual uint32_t GetLayer() = 0;
    virtual bool SetLayer(uint32_t layer) = 0;
    // Hands an audio-video sync timer to the drawable's animation; false where there is none.
    virtual bool SetSyncTimer(const std::shared_ptr<IAVSyncTimer>& timer) = 0;
    // Adds the image names the drawable's Load asks for, so that their files can be decoded ahead; a
    // drawable that names none (or whose pictures are not worth it) adds nothing.
    virtual void CollectTextureNames(std::vector<std::string>&) {}
};

// A rectangle of a render target's pixels, rows from the top: x0 <= x < x1, y0 <= y < y1.
struct SGfxPixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool IsEmpty() const { return x0 >= x1 || y0 >= y1; }
};

// A drawable's next Draw as the leaving-out of covered drawables sees it, in a render target's pixels.
struct SGfxPixelFootprint {
    // Every pixel the Draw may touch (a bound, possibly larger).
    SGfxPixelRect bounds;
    // The pixels it replaces whatever lay below them (possibly fewer); empty when none for sure.
    SGfxPixelRect replaced;
    // The world matrix both were found from, which the Draw of the same frame takes over.
    matrix4 world;
};

class CGfxObject : public virtual IGfxObject {
public:
    CGfxObject();
    ~CGfxObject() override;
    CGfxObject(const CGfxObject&) = delete;
    CGfxObject& operator=(const CGfxObject&) = delete;

    bool IsVisible() override { return m_visible; }
    bool SetVisible(bool visible) override;
    bool Load() override;
    bool Unload() override;
    bool IsLoaded() override { return m_loaded; }
    std::shared_ptr<CHierarchyObject> GetOwner() override { return m_owner.lock(); }
    bool SetOwner(const std::shared_ptr<CHierarchyObject>& owner) override;
    const matrix4& GetMatrix() override { return m_matrix; }
    bool SetMatrix(const matrix4& m) override;
    bool SetAbsoluteMatrix(const matrix4& m) override;
    uint32_t GetOrder() override { return m_key & kDrawOrderMask; }
    bool SetOrder(uint32_t order) override;
    uint32_t GetLayer() override { return m_key >> 28; }
    bool SetLayer(uint32_t layer) override;
    bool SetSyncTimer(const std::shared_ptr<IAVSyncTimer>& timer) override;

    // Per frame: Prepare once, then Draw in draw-key order.
    virtual bool Prepare(const std::shared_ptr<IRenderer>& backend);
    virtual bool Draw(const std::shared_ptr<IRenderer>& backend);
    virtual bool IsVisibleAndLoaded();
    // What the renderer needs to leave out what later draws cover, on its states as they stand between two
    // drawables. Asked of every drawable every frame, so with no geometry: false when the next Draw
    // replaces no pixels below it for sure.
    virtual bool MayReplacePixels(IRenderer&) { return false; }
    // The next Draw's footprint, toPixels taking world space to the target's pixels; the replaced pixels
    // only when replacing (asked only where MayReplacePixels holds), else none. False when the drawable
    // cannot tell its bounds: it is then drawn whole and replaces nothing. Only a drawable that answers this
    // is drawn in parts (its Draw called once a part, the backend's scissor set), so its Draw must do the
    // same each time.
    virtual bool GetPixelFootprint(const matrix4& /*toPixels*/, bool /*replacing*/, SGfxPixelFootprint&)
    {
        return false;
    }
    // Draw, with world the footprint's world matrix of this frame's plan (nothing moves between a plan and
    // its draws, so it is what GetWorldMatrix gives).
    virtual bool DrawInWorld(const std::shared_ptr<IRenderer>& backend, const matrix4& /*world*/)
    {
        return Draw(backend);
    }
    // The world matrix by value: the local matrix, after the owner's world matrix unless absolute.
    virtual matrix4 GetWorldMatrix();
    virtual bool OnLoad() { return true; }
    virtual bool OnUnload() { return true; }
    // Around a backend switch or a device reset.
    virtual void ReleaseDeviceData() {}
    virtual void RecreateDeviceData() {}
    virtual bool ReloadDeviceData() { return true; }

    uint32_t GetDrawKey() const { return m_key; }
    bool IsAbsolute() const { return m_absolute; }

    // Walks over every live drawable that is loaded.
    static void ReleaseAllDeviceData();
    static void RecreateAllDeviceData();
    static void ReloadAllDeviceData();
    static size_t GetLiveCount();

protected:
    // The drawable has work in its update again: its owner is told (WakeDrawableOwner).
    void WakeOwner() const;

private:
    bool m_visible = true;
    bool m_loaded = false;
    bool m_absolute = false;
    matrix4 m_matrix;
    uint32_t m_key = kDefaultDrawKey;
    std::weak_ptr<CHierarchyObject> m_owner;
};

// The world matrix of a drawable's owner. Owners are hierarchy objects, which live in a folder above the
// graphics layer, so the hierarchy's registration installs this service; until then an owner counts as the
// identity.
using OwnerWorldMatrixFn = matrix4 (*)(CHierarchyObject& owner);
void SetOwnerWorldMatrixService(OwnerWorldMatrixFn service);
// Tells a drawable's owner that the drawable has work in its update again (an animation was made), so that
// the owner's update runs; installed by the hierarchy's registration like the world matrix.
using OwnerWakeFn = void (*)(CHierarchyObject& owner);
void SetOwnerWakeService(OwnerWakeFn service);
void WakeDrawableOwner(const std::weak_ptr<CHierarchyObject>& owner);

class IGfxObject2D : public virtual IGfxObject {
public:
    virtual const color& GetColor() = 0;
    virtual bool SetColor(const color& value) = 0;
    virtual int GetBlendMode() = 0;
    virtual bool SetBlendMode(int mode) = 0;
    // Advances time-driven content by the frame time in seconds.
    virtual void Update(float seconds) = 0;
    // Update has nothing to advance (no animation plays): the owner's update may pass the drawable by.
    // A drawable that starts advancing again wakes its owner (WakeDrawableOwner).
    virtual bool IsAtRest() const { return false; }
};

class CGfxObject2D : public CGfxObject, public virtual IGfxObject2D {
public:
    const color& GetColor() override { return m_color; }
    bool SetColor(const color& value) override;
    int GetBlendMode() override { return m_blendMode; }
    bool SetBlendMode(int mode) override;
    void Update(float) override {}
    bool IsAtRest() const override { return true; }
    // Not drawn while its alpha is below 0.01 in blend modes 1 and 2.
    bool IsVisibleAndLoaded() override;

protected:
    color m_color{1.0f, 1.0f, 1.0f, 1.0f};
    int m_blendMode = 1;
};

// The render states a 2D drawable may change, read before it draws and put back afterwards.
struct SGfxSavedStates {
    bool zBuffer = false;
    bool alphaTest = false;
    CompareFunc alphaFunc = CMP_ALWAYS;
    float alphaRef = 0.0f;
    BlendFactor srcBlend = BLEND_SRC_ALPHA;
    BlendFactor dstBlend = BLEND_INV_SRC_ALPHA;
    BlendOp blendOp = BLENDOP_ADD;
    color constColor0;
    StageArg colorArg[4][2] = {};
    StageArg alphaArg[4][2] = {};
    StageOp colorOp[4] = {};
    StageOp alphaOp[4] = {};
    bool stageEnabled[4] = {};
    uint8_t texCoords[4] = {};
    WrapMode wrapU[2] = {};
    WrapMode wrapV[2] = {};
    uint8_t stages = 2;

    // Reads the states of stages 0 .. stageCount - 1 (at most 4).
    void Save(IRenderer& renderer, uint8_t stageCount = 2);
    // Puts every saved state back, then disables the stages above 0 and unbinds their textures.
    void Restore(IRenderer& renderer) const;
};

// Blend modes: 0 opaque, 1 alpha blend (the renderer's state), 2 additive, 3 subtractive, 4 colour from the
// drawable; other values behave like 1.
void ApplyBlendMode(IRenderer& renderer, int mode, const color& drawableColor);
// True when a draw of the texture in blend mode mode with the drawable's colour, on the renderer's states
// as they stand (after ApplyBlendMode), gives the same pixels unblended: the opaque mode's blend, or the
// ordinary blend with every fragment's alpha exactly 1 (an opaque texture, an opaque colour, the first
// stage's alpha the texture's times the colour's and no further stage), writes the fragment's own colour.
// Drawn unblended the rasteriser need not read what lies below, and a software one drops the earlier draws it
// covers.
bool DrawsOpaque(IRenderer& renderer, int mode, const color& drawableColor, ITexture* texture);
// DrawsOpaque as it will answer once ApplyBlendMode has set mode on the renderer's states as they stand
// (modes 0 and 1; false for the others).
bool WillDrawOpaque(IRenderer& renderer, int mode, const color& drawableColor, ITexture* texture);
// Stage 1 multiplies the alpha by the alpha texture and keeps the colour.
void SetupAlphaStage(IRenderer& renderer, uint8_t stage, const std::shared_ptr<ITexture>& alphaTexture,
                     uint8_t texCoordSet);

} // namespace Tovik

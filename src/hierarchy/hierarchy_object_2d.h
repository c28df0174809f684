// CHierarchyObject2D: the visible 2D object: position, pivot, scale, rotation, size and colour with lazily
// rebuilt world caches, and the drawables it owns, registers with a graphics scene and keeps in line.
#pragma once

#include "core/weak_link.h"
#include "hierarchy/visible_object.h"
#include "renderer/renderer_types.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Tovik {

class IGfxObject2D;
class IGfxScene2D;
class IGfxImage2D;
class IGfxText2D;
class IGfxCustom2D;
class IGfxAnimatedCustom2D;
class IGfxParticleEmitter2D;
class IGfxWideImage2D;
class IGfxRenderer;
class CObject2DFlight;

class CHierarchyObject2D : public CVisibleObject {
    TOVIK_CLASS(CHierarchyObject2D, CVisibleObject)
public:
    // The width and height of a new object, and of one whose stored size is damage.
    static constexpr float kDefaultSize = 100.0f;
    static constexpr uint32_t kPivotInCenter = 0x2;
    static constexpr uint32_t kForceColor = 0x4;

    CHierarchyObject2D();
    ~CHierarchyObject2D() override;

    // Hierarchy object hooks.
    // True while a flight runs; the remaining time is left as it is.
    bool IsInFlight(float& remaining) const override;
    // Ends a running flight at once: the object lands on the end point and "OnFlightFinished" fires.
    void FinishFlight() override;
    // A flight of the story stops where it stands, raising no "OnFlightFinished".
    void EndWithStory() override;
    // A flight of the story puts its end point in a save's "Position".
    bool PutLandingInSave(bool landed) override;
    bool ContainsPoint(const vec2& point) const override;
    void LoadGfxResources() override;
    void CollectTextureNames(std::vector<std::string>& names) override;
    void ReleaseGfxResources() override;
    void Update(float dt) override;
    // No flight, no transform or colour to rebuild, every drawable at rest.
    bool IsAtRest() const override;
    void PrepareRender() override;
    void OnParentChanged(const HierarchyObjectPtr& moved, int distance) override;
    void SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void DetachAll() override;
    void PostLoad() override;
    void SetParent(const HierarchyObjectPtr& parent) override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    void InvalidateTransformTree() override;
    void UpdateGfxVisibility() override;

    // Drawables: kind 0 image, 1 text, 2 custom, 3 particle emitter.
    virtual std::shared_ptr<IGfxObject2D> CreateGfxObject(int kind);
    virtual void RemoveGfxObject(const std::shared_ptr<IGfxObject2D>& drawable);
    virtual void ReleaseGfx();
    // The local-to-world transform of this object, rebuilt when dirty.
    const matrix4& GetWorldMatrix() override;
    // Moves the drawables (and, when recursive, those of the 2D objects below) into the graphics scene.
    virtual void AttachToScene(const std::shared_ptr<IGfxScene2D>& scene, bool recursive);

    virtual void SetDrawOrder(uint32_t number);
    virtual float GetParentWorldRotation();
    virtual vec2 GetParentWorldPosition();
    virtual color GetParentColor();
    virtual float GetParentRotation();
    virtual vec2 GetParentPosition();
    virtual vec2 GetParentScale();
    virtual matrix4 GetParentWorldMatrix();
    virtual void RefreshDrawOrder(bool changed);
    // The renderer of the draw pass under way on this thread: the hierarchy names it around its objects'
    // PrepareRender (SDrawPass), so that each object takes its draw order from it without locking the
    // renderer itself; outside a pass the renderer is locked as before.
    struct SDrawPass {
        explicit SDrawPass(IGfxRenderer* renderer);
        ~SDrawPass();
        SDrawPass(const SDrawPass&) = delete;
        SDrawPass& operator=(const SDrawPass&) = delete;
        IGfxRenderer* outer;
    };
    virtual const vec2& GetPosition() const { return m_Position; }
    virtual const vec2& GetPivot() const { return m_Pivot; }
    virtual float GetRotation() const { return m_Rotation; }
    virtual const vec2& GetScale() const { return m_Scale; }
    virtual float GetHeight() const { return m_Height; }
    virtual float GetWidth() const { return m_Width; }
    virtual const color& GetColor() const { return m_Color; }
    virtual uint32_t GetDrawOrder() const { return m_DrawOrder; }
    virtual void SetPosition(const vec2& position);
    virtual void SetPivot(const vec2& pivot);
    virtual void SetRotation(float rotation);
    virtual void SetScale(const vec2& scale);
    virtual void SetHeight(float height);
    virtual void SetWidth(float width);
    virtual void SetColor(const color& value);
    virtual void SetAlpha(float alpha);
    virtual void SetForceColor(bool on);
    virtual void SetPivotInCenter(bool on);
    virtual vec2 GetWorldPosition();
    virtual float GetWorldRotation();
    virtual color GetEffectiveColor();
    virtual void SetWorldPosition(const vec2& position);
    virtual void SetWorldRotation(float rotation);
    virtual void MoveBy(const vec2& offset);
    virtual void RotateBy(float angle);
    virtual void MovePivotBy(const vec2& offset);
    virtual void Move(const vec2& worldOffset);
    virtual void Rotate(float angle);
    virtual void MovePivot(const vec2& worldOffset);
    virtual vec2 WorldToLocal(const vec2& point, bool raw);
    virtual vec2 WorldVectorToLocal(const vec2& vector);
    virtual vec2 LocalToWorld(const vec2& point, bool raw);
    virtual vec2 LocalVectorToWorld(const vec2& vector);
    virtual vec2 WorldToParent(const vec2& point, bool raw);
    virtual vec2 WorldVectorToParent(const vec2& vector);
    virtual vec2 ParentToWorld(const vec2& point, bool raw);
    virtual vec2 ParentVectorToWorld(const vec2& vector);
    virtual void ResizeByHandle(const vec2& worldOffset, int handle);
    // 10 inside, 12 outside.
    virtual int ClassifyPoint(const vec2& point);
    virtual void OnTransformChanged() {}
    virtual void ApplyColorToGfx();
    // Shows the localised texts again (text objects override it); nothing here.
    virtual void RefreshTexts() {}
    virtual void SetRenderLayer(int layer);
    virtual void SetRenderLayerRecursive(int layer);
    virtual bool Overlaps(const std::shared_ptr<CHierarchyObject2D>& other, bool allCorners);
    virtual void GetLocalCorners(vec2 out[4]) const;
    virtual void GetWorldCorners(vec2 out[4]);
    virtual void RefreshParent2D();
    // Runs after the event "OnFlightFinished" has fired.
    virtual void OnFlightFinished() {}

    std::shared_ptr<IGfxImage2D> CreateGfxImage();
    std::shared_ptr<IGfxText2D> CreateGfxText();
    std::shared_ptr<IGfxCustom2D> CreateGfxCustom();
    std::shared_ptr<IGfxAnimatedCustom2D> CreateGfxAnimatedCustom();
    std::shared_ptr<IGfxParticleEmitter2D> CreateGfxParticleEmitter();
    std::shared_ptr<IGfxWideImage2D> CreateGfxWideImage();
    // The renderer that makes this object's drawables: none for a hierarchy loaded only to be read.
    std::shared_ptr<IGfxRenderer> GetDrawableRenderer() const;
    int GetRenderLayer() const { return m_RenderLayer; }

    // Starts moving the object from one point to another (world positions when world is set, else
    // positions in the parent's frame) by time (mode 0, value in seconds) or by speed (mode 1, units per
    // second). The flight given, or a new straight one, replaces the current flight without finishing
    // it. False, and no flight, when it cannot start.
    bool StartFlight(const vec2& from, const vec2& to, float value, bool world, int mode,
                     std::shared_ptr<CObject2DFlight> flight = nullptr);
    bool HasActiveFlight() const;
    // The running flight's duration in seconds; 0 without a flight.
    float GetFlightDuration() const;
    // Fires "OnFlightFinished", then the hook OnFlightFinished; the flight calls it when it ends.
    void FireFlightFinished();
    // True while a save of the maps as they stand asks what is in flight: a movement of the story need not
    // land first, for the save writes its end (and the action that started it owes the end's events).
    bool IsSaveInPlaceQuery() const;

    // Marks the matrix, the world position and the world rotation of this object and the 2D ones below
    // it for rebuilding; the two after it mark only their one part.
    void InvalidateTransform();
    void InvalidatePosition();
    void InvalidateRotation();
    void InvalidateColor();

    bool IsForceColor() const { return (GetObjectWord() & kForceColor) != 0; }
    bool IsPivotInCenter() const { return (GetObjectWord() & kPivotInCenter) != 0; }
    const std::vector<std::shared_ptr<IGfxObject2D>>& GetDrawables() const { return m_Drawables; }
    std::shared_ptr<CHierarchyObject2D> GetParent2D() const
    {
        std::shared_ptr<CHierarchyObject> parent = m_Parent2D.lock();
        auto* parent2D = static_cast<CHierarchyObject2D*>(parent.get());
        return std::shared_ptr<CHierarchyObject2D>(std::move(parent), parent2D);
    }
    std::shared_ptr<IGfxScene2D> GetGfxScene() const override { return m_GfxScene.lock(); }

    vec2 m_Position;
    float m_Rotation = 0.0f;
    vec2 m_Pivot;
    vec2 m_Scale{1.0f, 1.0f};
    float m_Width = kDefaultSize;
    float m_Height = kDefaultSize;
    color m_Color{1.0f, 1.0f, 1.0f, 1.0f};

protected:
    // The flight that moves the object, if any.
    std::shared_ptr<CObject2DFlight> m_Flight;

private:
    // Steps of every drawable factory after the renderer made the drawable.
    template <class T> std::shared_ptr<T> AdoptDrawable(const std::shared_ptr<T>& drawable);
    void RebuildWorldMatrix();
    // The parent's world matrix (the scene's view without a 2D parent), where it is kept.
    const matrix4& ParentWorldMatrix();
    // The nearest 2D object above while it lives, without taking a reference: for reading its transform.
    CHierarchyObject2D* LiveParent2D() const { return static_cast<CHierarchyObject2D*>(m_Parent2D.Get()); }
    void RebuildColor();
    // The colour this object hands down to its 2D children.
    color GetPassedDownColor();
    bool IsHierarchyShuttingDown() const;
    // Calls `call` on this object and on every 2D object below it, whatever lies between.
    template <class F> void ForThisAnd2DBelow(F&& call);
    // What InvalidateTransform and InvalidateColor mark on each object they reach.
    static void MarkTransformDirty(CHierarchyObject2D& o);
    static void MarkColorDirty(CHierarchyObject2D& o);

    vec2 m_WorldPosition;
    float m_WorldRotation = 0.0f;
    color m_EffectiveColor{1.0f, 1.0f, 1.0f, 1.0f};
    vec2 m_PrevPivot;
    // The nearest 2D object above, kept as the parent link it was found through (no reference is taken
    // to make a typed one); GetParent2D types it.
    WeakLink<CHierarchyObject> m_Parent2D;
    // Without a 2D parent, the nearest 2D scene above (whose view places the object), found with the 2D
    // parent whenever the object's place in the tree changes.
    WeakLink<CHierarchyObject> m_sceneAbove;
    matrix4 m_WorldMatrix;
    // The cosine and sine of the rotation they were taken for, so that a move rebuilds its matrix
    // without them.
    float m_trigRotation = 0.0f;
    float m_cosRotation = 1.0f;
    float m_sinRotation = 0.0f;
    bool m_TransformDirty = true;
    bool m_WorldRotationDirty = true;
    bool m_WorldPositionDirty = true;
    bool m_ColorDirty = true;
    // Set by a walk below this object that met no 2D object, cleared when a 2D object takes this one as
    // its nearest 2D parent: while it is set, the transform and colour walks have nothing to mark below.
    bool m_no2DBelow = false;
    // Counts the transform invalidations of this object, so that a move whose announcement has already
    // marked the tree below does not walk it a second time.
    uint32_t m_transformMarks = 0;
    std::vector<std::shared_ptr<IGfxObject2D>> m_Drawables;
    uint32_t m_DrawOrder = 0;
    int m_RenderLayer = 7;
    std::weak_ptr<IGfxScene2D> m_GfxScene;
};

// Touches the class for registration (before InitializeReflection).
void RegisterHierarchyObject2DClass();

} // namespace Tovik

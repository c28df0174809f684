// The rope of a cable: CPhysicsCableObject, a widget whose rectangle's left and right edge middles anchor a
// rope of points pulled toward their rest distances and falling with damping every frame, drawn as a
// textured strip that is built once and overwritten in place each frame; CCableCord is the rope itself.
#pragma once

#include "core/math_types.h"
#include "minigames/framework/minigames_library.h"
#include "widgets/widget.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class IGfxCustom2D;

struct SCordPoint {
    vec2 position;
    vec2 previousPosition;
    // Edge B is also the scratch of the half-width normal during a step.
    vec2 edgeB;
    vec2 edgeA;
    vec2 acceleration;
    float mass = 3.0f;
    bool pinned = false;
};

struct SCordLink {
    SCordPoint* a = nullptr;
    SCordPoint* b = nullptr;
    float rest = 0.0f;
};

class CCableCord {
public:
    static constexpr int32_t kMinPoints = 4, kMaxPoints = 500;
    static constexpr int32_t kMinIterations = 3, kMaxIterations = 50;
    static constexpr int32_t kMaxLevels = 4;

    // A horizontal rope from the start point; the settings are clamped to what a rope takes.
    CCableCord(const vec2& start, float length, float width, int32_t points, int32_t iterations,
               int32_t levels);
    CCableCord(const CCableCord&) = delete;
    CCableCord& operator=(const CCableCord&) = delete;

    // One step: the ends pinned to the anchors, the links relaxed, the free points moved, the edges placed.
    void Step(const vec2& left, const vec2& right, float dt);
    // The strip into the drawable: a new mesh with create, else the existing one overwritten in place.
    void FillMesh(const std::shared_ptr<IGfxCustom2D>& mesh, bool create) const;

    std::vector<SCordPoint> points;
    std::vector<SCordLink> links;
    int32_t pointCount = 0;
    int32_t iterationCount = 0;
    int32_t levelCount = 0;
    float width = 0.0f;

private:
    static void Solve(SCordLink& link);
};

class CPhysicsCableObject : public CWidget {
    TOVIK_CLASS(CPhysicsCableObject, CWidget)
    TOVIK_MINIGAME_LOOKUP()
public:
    CPhysicsCableObject();
    ~CPhysicsCableObject() override;

    virtual void LockCordChanges() { m_CordChangesLocked = true; }
    virtual void SetSegmentsCount(int32_t count);
    virtual void SetCorrectIterations(int32_t count);
    virtual void SetCorrectLevels(int32_t count);
    virtual void SetTexture(const std::string& name);
    // That many rope steps of dt at once, the anchors taken once, the drawable untouched.
    virtual void Simulate(int32_t steps, float dt);
    // The rope laid anew as a load lays it: straight out from the left anchor, as long and as wide as it
    // was made; the shape its swing gave it is dropped.
    void LayStraight();

    void Update(float dt) override;
    void PrepareRender() override;
    void OnCreated(bool loading) override;
    void PostLoad() override;
    void OnPropertyChanged(const std::shared_ptr<CClassField>& field) override;
    void UpdateGfxVisibility() override;
    void ApplyColorToGfx() override;

    // The anchors (the middles of the left and the right edge, in scene coordinates) and the rope width:
    // the height as a length in the 2D scene above, where there is one.
    void GetEndpoints(vec2& left, vec2& right, float& width);
    const std::shared_ptr<CCableCord>& GetCord() const { return m_cord; }
    const std::shared_ptr<IGfxCustom2D>& GetMesh() const { return m_mesh; }

    std::string m_Texture;
    int32_t m_SegmentsCount = 50;
    int32_t m_CorrectIterations = 5;
    int32_t m_CorrectLevels = 2;
    float m_UsedWidth = 10.0f;
    float m_UsedLength = 100.0f;
    bool m_CordChangesLocked = false;

private:
    void Rebuild(float length, float width);
    // The rope built again from the widget's rectangle, its length and width taken from it.
    void RebuildFromRectangle();

    std::shared_ptr<CCableCord> m_cord;
    std::shared_ptr<IGfxCustom2D> m_mesh;
    bool m_meshBuilt = false;
};

} // namespace Tovik

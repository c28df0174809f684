// Particle effects drawn on the Direct3D 9 backend over OpenGL (SDL's offscreen driver) and read back: a
// playing effect of two emitters, one of them moved inside the effect, puts its coloured particles where
// the effect and its emitters stand, through the effect object's own drawables and the 2D scene; a stopped
// effect draws nothing.
#include "audio/register_audio.h"
#include "effects/effect_instance.h"
#include "effects/effect_manager.h"
#include "effects/particle_effect.h"
#include "effects/register_effects.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/register_hierarchy.h"
#include "input/register_input.h"
#include "logic/register_logic.h"
#include "platform/d3d9/d3d9.h"
#include "platform/host.h"
#include "project/register_project.h"
#include "reflection/register_reflection.h"
#include "reflection/type_info.h"
#include "renderer/renderer.h"
#include "scenario/register_scenario.h"
#include "support/offscreen_video.h"
#include "widgets/register_widgets.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ParticleOpenGlTest {

using namespace Tovik;
using namespace TovikTest;

// Both resolution pairs given to SetResolution use this size, so the scene positions in the test
// can be read back as pixel coordinates without scaling.
constexpr int kWidth = 200;
constexpr int kHeight = 120;

class ParticleBackBufferHost : public IHost {
public:
    // An arbitrary non-null number with no window behind it; it must not be used as a real handle.
    WindowHandle GetWindowHandle() override { return reinterpret_cast<WindowHandle>(intptr_t(0x7FFF0000)); }
};

// The static local runs the registrations once per process and keeps the result, so a failed
// initialization is reported to every later caller too. Classes are registered before
// InitializeReflection; a new module's registration belongs above that call.
bool ParticleClassesReady()
{
    static const bool ready = [] {
        RegisterReflectionClasses();
        RegisterHierarchyClasses();
        RegisterInputClasses();
        RegisterAudioClasses();
        RegisterWidgetsClasses();
        RegisterScenarioClasses();
        RegisterLogicClasses();
        RegisterProjectClasses();
        RegisterEffectsClasses();
        return InitializeReflection();
    }();
    return ready;
}

// An emitter that gives one still particle of the given colour and size at its origin, living long.
SEmitterDesc StillParticle(color c, vec2 position)
{
    SEmitterDesc e;
    // Must match the name SetUp registers. The image is plain white, so the particle's own colour
    // is what reaches the pixels.
    e.texture = "white";
    e.shape = kShapePoint;
    e.particleFrequency = 0.0f;
    e.duration = 0.0f;
    e.initialSpeed = {0.0f, 0.0f, 0.0f, false, false};
    // Far longer than the single 1/60 step the test takes, so no particle expires before the frame
    // is read.
    e.lifeTime = {100.0f, 100.0f, 100.0f, false, false};
    e.size.value = {30.0f, 30.0f};
    e.colour.value = c;
    e.position = position;
    return e;
}

// Members are destroyed in reverse order, so video, declared first, outlives the host, the
// renderer and the map.
class ParticleOpenGl : public ::testing::Test {
protected:
    OffscreenVideo video;
    ParticleBackBufferHost host;
    std::shared_ptr<CGfxRenderer> renderer;
    std::shared_ptr<CHierarchy> map;

    void SetUp() override
    {
        ASSERT_TRUE(ParticleClassesReady());
        // A skip here leaves renderer and map null, and gtest still runs TearDown, which is why
        // both are tested there.
        if (!D3D9::IsGlAvailable())
            GTEST_SKIP() << "no OpenGL 3.3 core context on this machine";
        renderer = std::make_shared<CGfxRenderer>();
        renderer->SetResolution(kWidth, kHeight, kWidth, kHeight);
        ASSERT_TRUE(renderer->Init(renderer, &host, 3));
        // Init can succeed with another backend; type 0 is the one this test is about, so any
        // other result skips instead of failing.
        if (renderer->GetBackend()->GetRendererType() != 0)
            GTEST_SKIP() << "the Direct3D 9 backend did not start";
        std::vector<uint32_t> white(16 * 16, 0xFFFFFFFFu);
        renderer->RegisterImage("white", white.data(), 16, 16);
        CreateEffectManager({});
    }
    void TearDown() override
    {
        // The scene goes first and the renderer last, so the scene is shut down while the effect
        // manager and renderer still exist.
        if (map)
            map->Shutdown();
        map.reset();
        ReleaseEffectManager();
        if (renderer)
            renderer->Shutdown();
        renderer.reset();
    }
    std::vector<uint32_t> Frame()
    {
        map->Render();
        std::shared_ptr<IRenderTarget> window = renderer->GetBackend()->GetRenderWindow();
        // Sized from the window itself, one 32-bit word per pixel; ReadPixels takes the size in
        // bytes, hence the factor of 4.
        std::vector<uint32_t> pixels(size_t(window->GetWidth()) * window->GetHeight());
        EXPECT_TRUE(
            window->ReadPixels(reinterpret_cast<uint8_t*>(pixels.data()), uint32_t(pixels.size() * 4)));
        // At uses kWidth as the row length, so a window of another width would make it read the
        // wrong pixels.
        EXPECT_EQ(window->GetWidth(), uint32_t(kWidth));
        return pixels;
    }
    static uint32_t At(const std::vector<uint32_t>& px, int x, int y)
    {
        // Rows are packed without padding: (60, 60) is index 60 * 200 + 60 = 12060. Callers must
        // keep x below kWidth and y below kHeight.
        return px[size_t(y) * kWidth + size_t(x)];
    }
};

TEST_F(ParticleOpenGl, ThePlayingEffectsParticlesAppearWhereItsEmittersStand)
{
    // The description is filled in memory under the name without extension, before the effect
    // object asks for "two_dots.tovikeffect" in PostLoad. The check for two drawables below
    // depends on both names leading to this description.
    std::shared_ptr<CEffectInstance2D> description = GetEffectManager()->GetEffect("two_dots", false);
    ASSERT_TRUE(description);
    description->m_Emitters = {StillParticle({1.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f}),
                               StillParticle({0.0f, 1.0f, 0.0f, 1.0f}, {60.0f, 0.0f})};
    map = CHierarchy::Create(false);
    auto scene = map->CreateObjectByClassName("scene", "CScene2D", map->GetRoot());
    ASSERT_TRUE(scene);
    auto effect = CastByClassDescriptor<CParticleEffect2D>(
        map->CreateObjectByClassName("fx", "CParticleEffect2D", scene));
    ASSERT_TRUE(effect);
    effect->m_EffectFile = "two_dots.tovikeffect";
    effect->SetPosition({60.0f, 60.0f});
    // Called by hand because the object is built in code; the file name has to be set by then.
    effect->PostLoad();
    map->CreateGraphics();
    effect->Play();
    map->Update(1.0f / 60.0f);
    ASSERT_EQ(effect->GetEmitterDrawables().size(), 2u);
    ASSERT_EQ(effect->GetParticleCount(), 2u);

    const std::vector<uint32_t> px = Frame();
    // Emitter positions add to the effect's: 60 + 0 puts red at x = 60, 60 + 60 puts green at 120.
    // With a half width of 15, red ends at 75 and green starts at 105, so 90 lies mid-gap.
    const uint32_t red = At(px, 60, 60), green = At(px, 120, 60), outside = At(px, 10, 10),
                   between = At(px, 90, 60);
    EXPECT_TRUE(NearRgb(red, 0xFFFF0000u, 8)) << std::hex << red;
    EXPECT_TRUE(NearRgb(green, 0xFF00FF00u, 8)) << std::hex << green;
    EXPECT_TRUE(NearRgb(outside, 0xFF000000u, 8)) << std::hex << outside;
    EXPECT_TRUE(NearRgb(between, 0xFF000000u, 8)) << std::hex << between;
    // The dots are 30 wide: inside at 14 from the centre, outside at 16.
    EXPECT_TRUE(NearRgb(At(px, 60 + 13, 60), 0xFFFF0000u, 8));
    // The edge is at 75; sampling 73 and 77 leaves two pixels on each side for rasterization
    // rounding.
    EXPECT_TRUE(NearRgb(At(px, 60 + 17, 60), 0xFF000000u, 8));

    // Stopped, the drawables hold empty arrays and nothing is drawn.
    effect->Stop();
    // No Update runs between Stop and this frame, so Stop alone has to empty the drawables, and
    // the earlier dots must not linger in the target.
    const std::vector<uint32_t> after = Frame();
    EXPECT_TRUE(NearRgb(At(after, 60, 60), 0xFF000000u, 8)) << std::hex << At(after, 60, 60);
    EXPECT_TRUE(NearRgb(At(after, 120, 60), 0xFF000000u, 8));
}

} // namespace ParticleOpenGlTest

// The fixture of the 2D scene tests: a graphics renderer over the null backend, the engine's classes
// registered, one hierarchy, and helpers that make scenes and 2D objects in it.
#pragma once

#include "core/porting_manager.h"
#include "gfx/gfx_renderer.h"
#include "gfx/gfx_resource.h"
#include "gfx/gfx_scene.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "hierarchy/register_hierarchy.h"
#include "input/register_input.h"
#include "reflection/register_reflection.h"
#include "reflection/type_info.h"
#include "renderer/Source/LowLevel/Null/null_renderer.h"
#include "scenario/base_scene_2d.h"
#include "scenario/register_scenario.h"
#include "scenario/wide_scene_2d.h"
#include "widgets/register_widgets.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace TovikTest {

inline void InitSceneClasses()
{
    // The function-local static runs the registration once per test process, however many fixtures
    // call this. InitializeReflection comes last, after the classes of each module have been
    // registered.
    static const bool done = [] {
        Tovik::RegisterReflectionClasses();
        Tovik::RegisterHierarchyClasses();
        Tovik::RegisterInputClasses();
        Tovik::RegisterWidgetsClasses();
        Tovik::RegisterScenarioClasses();
        return Tovik::InitializeReflection();
    }();
    (void)done;
}

class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitSceneClasses();
        // The factory has to be in place before the renderer's Init, so that it gets the null
        // backend and needs no real window or graphics device.
        Tovik::CGfxRenderer::SetBackendFactory([](int) -> std::shared_ptr<Tovik::IRenderer> {
            return std::make_shared<Tovik::cNullRenderer>();
        });
        Tovik::SetGfxShuttingDown(false);
        if (withRenderer) {
            renderer = std::make_shared<Tovik::CGfxRenderer>();
            // A failed assertion leaves SetUp early with h still null, which is why TearDown
            // checks h before shutting it down.
            ASSERT_TRUE(renderer->Init(renderer, nullptr, -1));
        }
        Tovik::SharedSceneRenderTexture().reset();
        h = Tovik::CHierarchy::Create(editorMode);
        h->GetRoot();
    }
    void TearDown() override
    {
        // The hierarchy goes first, while the renderer its scenes draw through still exists; the
        // shared texture follows, and the renderer is last. The shared texture, device, shutdown
        // flag and factory are global, so they are reset to keep one test from affecting the next.
        if (h)
            h->Shutdown();
        h.reset();
        Tovik::SharedSceneRenderTexture().reset();
        Tovik::SetEngineDevice(nullptr);
        if (renderer)
            renderer->Shutdown();
        renderer.reset();
        Tovik::SetGfxShuttingDown(false);
        Tovik::CGfxRenderer::SetBackendFactory({});
    }

    template <class T = Tovik::CNonWideScene2D>
    std::shared_ptr<T> MakeScene(const std::string& name, const Tovik::HierarchyObjectPtr& parent = nullptr,
                                 const std::string& className = "CNonWideScene2D")
    {
        // T only sets the type of the returned pointer; className decides what is created. A test
        // that wants another class gives both, as in MakeScene<CBaseScene2D>("base", nullptr,
        // "CBaseScene2D").
        return Tovik::CastByClassDescriptor<T>(
            h->CreateObjectByClassName(name, className, parent ? parent : h->GetRoot()));
    }
    std::shared_ptr<Tovik::CHierarchyObject2D> Make2D(const std::string& name,
                                                      const Tovik::HierarchyObjectPtr& parent)
    {
        return Tovik::CastByClassDescriptor<Tovik::CHierarchyObject2D>(
            h->CreateObjectByClassName(name, "CHierarchyObject2D", parent));
    }
    // The requests of this frame so far whose scene list holds the scene.
    int CountRequests(const std::shared_ptr<Tovik::IGfxScene>& scene,
                      const std::shared_ptr<Tovik::IGfxRenderTarget>& target = nullptr) const
    {
        int n = 0;
        // Without a target, requests for any target count. Render empties the list, so the count
        // has to be taken between PrepareRender and Render, and it needs withRenderer.
        for (const Tovik::RenderRequest& r : renderer->GetRenderRequests())
            for (const auto& s : r.scenes)
                if (s == scene && (!target || r.target == target))
                    ++n;
        return n;
    }

    // The checks do not stop the test, and a failure is reported at the lines below, not at the
    // caller's line.
    static void ExpectVec(const Tovik::vec2& v, float x, float y, float tolerance = 1e-3f)
    {
        EXPECT_NEAR(v.x, x, tolerance);
        EXPECT_NEAR(v.y, y, tolerance);
    }

    // SetUp reads this flag and editorMode, so a change made in a test body comes too late.
    bool withRenderer = true;
    bool editorMode = false;
    std::shared_ptr<Tovik::CGfxRenderer> renderer;
    std::shared_ptr<Tovik::CHierarchy> h;
};

} // namespace TovikTest

// Fixture of the scenario tests that need the engine's classes and one hierarchy, without an engine.
#pragma once

#include "hierarchy/hierarchy.h"
#include "hierarchy/register_hierarchy.h"
#include "input/register_input.h"
#include "reflection/register_reflection.h"
#include "reflection/type_info.h"
#include "scenario/register_scenario.h"
#include "widgets/register_widgets.h"

#include <gtest/gtest.h>

#include <memory>

namespace TovikTest {

// Registers the engine's classes with reflection once per process and then gives each test a
// hierarchy of its own in h, which TearDown shuts down again.
class EngineClassesTest : public ::testing::Test {
protected:
    std::shared_ptr<Tovik::CHierarchy> h;
    void SetUp() override
    {
        // The initializer of a function-local static runs once, so later tests reuse its result;
        // the class registrations come before InitializeReflection.
        static bool done = [] {
            Tovik::RegisterReflectionClasses();
            Tovik::RegisterHierarchyClasses();
            Tovik::RegisterInputClasses();
            Tovik::RegisterWidgetsClasses();
            Tovik::RegisterScenarioClasses();
            return Tovik::InitializeReflection();
        }();
        ASSERT_TRUE(done);
        h = Tovik::CHierarchy::Create(false);
    }
    void TearDown() override { h->Shutdown(); }
};

} // namespace TovikTest

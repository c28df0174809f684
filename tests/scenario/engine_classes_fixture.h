// Fixture of the scenario tests that need the engine's classes and one hierarchy, without an engine.
#pragma once

#include "engine/register_classes.h"
#include "hierarchy/hierarchy.h"
#include "reflection/type_info.h"

#include <gtest/gtest.h>

#include <memory>

namespace TovikTest {

class EngineClassesTest : public ::testing::Test {
protected:
    std::shared_ptr<Tovik::CHierarchy> h;
    void SetUp() override
    {
        static bool done = [] {
            Tovik::RegisterEngineClasses();
            return Tovik::InitializeReflection();
        }();
        ASSERT_TRUE(done);
        h = Tovik::CHierarchy::Create(false);
    }
    void TearDown() override { h->Shutdown(); }
};

} // namespace TovikTest

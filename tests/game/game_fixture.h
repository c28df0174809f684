// Fixture of the game-layer tests: every folder's classes registered up to the game folder, and one
// hierarchy to build objects in.
#pragma once

#include "hierarchy/hierarchy.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Tovik {
class CLowLevelInput;
}

namespace GameTest {

// The running engine's low-level input, through which a test feeds pointer events as the platform does;
// empty without an engine whose input is the game's.
std::shared_ptr<Tovik::CLowLevelInput> LowLevelInput();
// One frame of a map as the game runs it: the input routed to the map, then the map's update.
void RunInputFrame(const std::shared_ptr<Tovik::CHierarchy>& map, float dt);

// Touches the classes of every folder up to the game's, in the composition root's order; the caller adds
// its own test classes and then initialises reflection.
void RegisterClassesUpToGame();

class GameFixture : public ::testing::Test {
protected:
    std::shared_ptr<Tovik::CHierarchy> h;

    void SetUp() override;
    void TearDown() override;

    Tovik::HierarchyObjectPtr Make(const std::string& className, const std::string& name,
                                   const Tovik::HierarchyObjectPtr& parent = nullptr);
    template <class T>
    std::shared_ptr<T> MakeAs(const std::string& className, const std::string& name,
                              const Tovik::HierarchyObjectPtr& parent = nullptr)
    {
        return std::static_pointer_cast<T>(Make(className, name, parent));
    }
};

} // namespace GameTest

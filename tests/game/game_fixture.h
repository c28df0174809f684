// Fixture of the game-layer tests: every folder's classes registered up to the game folder, and one
// hierarchy to build objects in.
#pragma once

#include "hierarchy/hierarchy.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace GameTest {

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

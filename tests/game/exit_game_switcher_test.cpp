// The switcher that ends the game, made by its class name from a map: a hierarchy switcher whose request
// asks to end the game, where a plain switcher's does not.
#include "core/stream_memory.h"
#include "core/xml.h"
#include "game/exit_game_switcher.h"
#include "game/game_fixture.h"
#include "hierarchy/hierarchy.h"
#include "reflection/type_info.h"
#include "support/map_xml.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Tovik;
using TovikTest::Guid;
using TovikTest::Map;
using TovikTest::Object;
using TovikTest::Property;

// Loads a two-switcher map from XML text in memory, finds both objects by path and asks each,
// through the base class, whether its request ends the game. Quit and Door differ in class name
// but share size and parent, so a differing answer comes from the class.
TEST(ExitGameSwitcher, AMapMakesItByNameAsASwitcherWhoseRequestEndsTheGame)
{
    // The static initialiser runs once per process; registration has to come before
    // InitializeReflection.
    static const bool ready = [] {
        GameTest::RegisterClassesUpToGame();
        return InitializeReflection();
    }();
    ASSERT_TRUE(ready);
    const std::string size = Property("Width", "40") + Property("Height", "40");
    const std::string text = Map(Object("Room", "CHierarchyRoot", Guid(1, 1), "",
                                        Object("Quit", "CExitGameSwitcher", Guid(1, 2), size) +
                                            Object("Door", "CHierarchySwitcher", Guid(1, 3), size)));
    // The reader gets a bare pointer and length, so this named vector keeps the memory alive
    // through the load.
    std::vector<unsigned char> bytes(text.begin(), text.end());
    auto h = CHierarchy::Create(false);
    h->LoadXmlDocument(
        LoadXml(std::make_shared<CMemoryStreamReader>(bytes.data(), unsigned(bytes.size()), "m")), true);
    auto quit = CastByClassDescriptor<CHierarchySwitcher>(h->FindObjectByPath("Room.Quit"));
    auto door = CastByClassDescriptor<CHierarchySwitcher>(h->FindObjectByPath("Room.Door"));
    ASSERT_TRUE(quit);
    ASSERT_TRUE(door);
    // Casting back down shows that the name made the derived class itself.
    EXPECT_TRUE(CastByClassDescriptor<CExitGameSwitcher>(quit));
    EXPECT_TRUE(quit->IsExitGameSwitch());
    EXPECT_FALSE(door->IsExitGameSwitch());
    h->Shutdown();
}

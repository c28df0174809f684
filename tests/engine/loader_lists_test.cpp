// The process-wide lists and slots that objects join while their map loads on the I/O manager's loader
// thread, read on the main thread all the while: the item hidden-object games, the profile manager's
// monitors, the object highlight settings and the item logic settings.
#include "core/stream_memory.h"
#include "core/xml.h"
#include "core/zull.h"
#include "game/items/item_ho_game.h"
#include "game/scene/level_settings.h"
#include "game/scene/object_highlight_settings.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/io_manager.h"
#include "profiles/profile_manager.h"
#include "support/map_xml.h"
#include "support/test_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Tovik;
using namespace TovikTest;

// A room with one of each: an item hidden-object game, a cheat-profile filter (a profile monitor), the
// highlight settings and the item logic settings.
std::shared_ptr<IXMLNode> Room(int n)
{
    const std::string text =
        Map(Object("Room", "CHierarchyRoot", Guid(90 + n, 1), "",
                   Object("Game", "CIHOSInstance", Guid(90 + n, 2), "") +
                       Object("Cheats", "CCheatProfileFilter", Guid(90 + n, 3), "") +
                       Object("Highlight", "CObjectHighlightSettings", Guid(90 + n, 4), "") +
                       Object("ItemLogic", "CItemLogicSettings", Guid(90 + n, 5),
                              Property("Drop Item On Wrong Move", "1"))));
    std::vector<unsigned char> bytes(text.begin(), text.end());
    return LoadXml(std::make_shared<CMemoryStreamReader>(bytes.data(), unsigned(bytes.size()), "room.xml"));
}

int CountMonitors(const CProfileManager& profiles)
{
    int count = 0;
    profiles.NotifyMonitors([&count](IProfileMonitor&) { ++count; });
    return count;
}

TEST(LoaderListsTest, ObjectsJoinTheirListsOnTheLoaderThreadWhileTheMainThreadReadsThem)
{
    TestEngine engine;
    engine.Start();
    std::shared_ptr<IIOManager> io = GetEngine()->GetIOManager();
    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    ASSERT_TRUE(io && profiles);
    const int monitorsBefore = CountMonitors(*profiles);

    std::vector<std::shared_ptr<CHierarchy>> rooms;
    int reads = 0;
    for (int n = 0; n < 6; ++n) {
        std::shared_ptr<IXMLNode> document = Room(n);
        ASSERT_TRUE(document);
        auto room = CHierarchy::Create(false);
        ASSERT_TRUE(io->LoadXmlDoc(room, document, true));
        // The main thread goes on reading what the loader thread writes, as the frame does.
        do {
            for (const std::shared_ptr<CIHOSInstance>& game : CIHOSInstance::GetRegisteredGames())
                EXPECT_TRUE(game);
            CObjectHighlightSettings::GetInstance();
            CItemLogicSettings::DropItemOnWrongMove();
            CountMonitors(*profiles);
            ++reads;
        } while (io->IsBusy());
        io->WaitUntilIdle();
        rooms.push_back(room);
    }
    EXPECT_GT(reads, 0);

    // Each list holds what the rooms brought, and the last room's settings are the published ones.
    const std::vector<std::shared_ptr<CIHOSInstance>> games = CIHOSInstance::GetRegisteredGames();
    for (const std::shared_ptr<CHierarchy>& room : rooms) {
        auto game = CastByClassDescriptor<CIHOSInstance>(room->FindObjectByPath("Room.Game"));
        ASSERT_TRUE(game);
        EXPECT_NE(std::find(games.begin(), games.end(), game), games.end());
    }
    EXPECT_EQ(CountMonitors(*profiles), monitorsBefore + int(rooms.size()));
    EXPECT_EQ(CObjectHighlightSettings::GetInstance(), rooms.back()->FindObjectByPath("Room.Highlight"));
    EXPECT_TRUE(CItemLogicSettings::DropItemOnWrongMove());

    // The rooms gone, nothing of them is left in the lists.
    for (const std::shared_ptr<CHierarchy>& room : rooms)
        room->Shutdown();
    rooms.clear();
    EXPECT_TRUE(CIHOSInstance::GetRegisteredGames().empty());
    EXPECT_EQ(CountMonitors(*profiles), monitorsBefore);
    EXPECT_FALSE(CObjectHighlightSettings::GetInstance());
    EXPECT_FALSE(CItemLogicSettings::DropItemOnWrongMove());
}

} // namespace

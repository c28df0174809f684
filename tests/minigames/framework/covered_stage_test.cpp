// The load's word of a later stage that lies over an earlier one, against the map's own hit walk, in both
// map forms: a later stage with no picture of its own, shown from the start and taking input, whose area
// lies over the earlier stage but beside that stage's bell, gives no word and the game plays to its finish
// by clicks; one whose area lies over the bell is warned of, and the bell truly gets no click.
#include "../kit/minigame_kit.h"

#include "minigames/framework/stage_minigame.h"
#include "support/both_forms.h"
#include "support/log_counter.h"
#include "support/map_xml.h"

#include <gtest/gtest.h>

#include <string>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace CoveredStage {

constexpr int kBells = 45;

// A stage whose bell (at x, 300) finishes it when clicked; its own fields as given.
std::string Stage(const std::string& name, int id, int x, const std::string& fields)
{
    return Object(name, "CBaseMinigame", Guid(kBells, id), fields,
                  Object(name + "Bell", "CMinigameObject", Guid(kBells, id + 1),
                         SquareAt(x, 300, 160) + Property("Texture Name", "bell.png"),
                         Object("OnClick", "CHierarchyObject", Guid(kBells, id + 2), "",
                                Object("Struck", "CFinishMinigameAction", Guid(kBells, id + 3),
                                       Property("Target", Guid(kBells, id))))));
}

// The low stage as large as the screen, taking no input itself, its bell at (250, 300); the high stage after
// it, shown and taking input, no picture of its own, in the rectangle given, its bell at (800, 300).
std::string BellsMap(const std::string& highArea)
{
    return Map(Object(
        "Board", "CHierarchyRoot", Guid(kBells, 1), "",
        Object("Game", "CStageMinigame", Guid(kBells, 2),
               Property("Width", "1024") + Property("Height", "768") + Property("No Input", "1") +
                   Property("Minigames", Guid(kBells, 10) + "|" + Guid(kBells, 20)),
               Stage("Low", 10, 250,
                     Property("Width", "1024") + Property("Height", "768") + Property("No Input", "1")) +
                   Stage("High", 20, 800, highArea + Property("No Input", "0")) +
                   EventLogs(kBells, 30, {"OnFinished", "OnSkipped"}))));
}

} // namespace CoveredStage

class CoveredStageTest : public MinigameKit {};

TEST_F(CoveredStageTest, OnlyALaterStageTheHitWalkGivesTheEarlierStagesClicksIsWarnedOfInBothForms)
{
    const struct {
        const char* what;
        std::string highArea;
        bool covers;
    } cases[] = {
        {"over the earlier stage, beside its bell",
         Property("Position", "500:100") + Property("Width", "524") + Property("Height", "600"), false},
        {"over the earlier stage and its bell", Property("Width", "1024") + Property("Height", "768"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LoadInBothForms(
            CoveredStage::BellsMap(c.highArea), "rooms/bells", "CStageMinigame::PostLoad",
            [&](const std::string&, const ErrorLogCounter& log, const std::shared_ptr<CHierarchy>& loaded) {
                EXPECT_EQ(log.count({"'High'", "takes clicks over the earlier stage 'Low'"}),
                          c.covers ? 1 : 0)
                    << log.last();
                map = loaded;
                auto game = Find<CStageMinigame>("Board.Game");
                auto low = Find<CBaseMinigame>("Board.Game.Low");
                auto high = Find<CBaseMinigame>("Board.Game.High");
                ASSERT_TRUE(game && low && high);
                Start(game);
                ASSERT_TRUE(low->IsActive());
                Tap(Find<CHierarchyObject2D>("Board.Game.Low.LowBell"));
                EXPECT_EQ(low->IsFinished(), !c.covers) << "the click on the earlier stage's bell";
                if (!c.covers) {
                    Tap(Find<CHierarchyObject2D>("Board.Game.High.HighBell"));
                    EXPECT_TRUE(game->IsFinished());
                    EXPECT_EQ(Raised("OnFinished"), 1);
                    EXPECT_EQ(Raised("OnSkipped"), 0);
                }
                map->Deactivate();
                map.reset();
                EventLog().clear();
            });
    }
}

} // namespace MinigameTest

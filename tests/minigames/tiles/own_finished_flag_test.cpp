// The switchable mosaic, the portal and the relief each keep a "Finished" of their own beside the framework's
// field of that name, and a stored "Finished" is read into the game's own: a game finished when its map was
// saved comes back finished from both map forms (the framework's flag and a "CMinigamePassedCondition" on
// it agree), and one saved while it ran comes back running and unfinished.
#include "../kit/minigame_kit.h"

#include "logic/conditions/scene_conditions.h"
#include "minigames/framework/base_minigame.h"
#include "support/map_xml.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kOwnFinished = 437;

struct SOwnFinishedCase {
    const char* name;
    const char* gameClass;
    // The game's fields: a board that neither wins by itself at its start nor while it runs.
    std::string (*fields)();
    SaveForm form;
};

void PrintTo(const SOwnFinishedCase& c, std::ostream* out)
{
    *out << c.name;
}

std::string OwnFinishedMap(const SOwnFinishedCase& c)
{
    return Map(Object("Board", "CHierarchyRoot", Guid(kOwnFinished, 1), "",
                      Object("Game", c.gameClass, Guid(kOwnFinished, 2),
                             Property("Position", "100:60") + Property("Width", "240") +
                                 Property("Height", "240") + c.fields()) +
                          Object("Passed", "CMinigamePassedCondition", Guid(kOwnFinished, 3),
                                 Property("Minigame", Guid(kOwnFinished, 2)))));
}

std::string MosaicFields()
{
    return Property("One Type", "0") + Property("Piece Textures", "m0.png|m1.png|m2.png|m3.png");
}
std::string PortalFields()
{
    return Property("Pieces Textures", "p0.png|p1.png|p2.png") + Property("Required Positions", "0:0:9");
}
std::string ReliefFields()
{
    return Property("Relief Image", "relief.png");
}

} // namespace

class OwnFinishedFlagTest : public MinigameKit, public ::testing::WithParamInterface<SOwnFinishedCase> {
protected:
    std::shared_ptr<CBaseMinigame> game;
    std::shared_ptr<CMinigamePassedCondition> passed;

    void Open(const std::string& saved, SaveForm form)
    {
        Load(saved, form);
        game = Find<CBaseMinigame>("Board.Game");
        passed = Find<CMinigamePassedCondition>("Board.Passed");
        ASSERT_TRUE(game && passed);
        map->Activate();
        Frames(2);
    }
    void ExpectFinished()
    {
        EXPECT_TRUE(game->IsFinished());
        EXPECT_FALSE(game->IsActive());
        EXPECT_TRUE(passed->Check());
    }
};

TEST_P(OwnFinishedFlagTest, AFinishedGameComesBackFinishedAndARunningOneRunning)
{
    const SOwnFinishedCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Open(OwnFinishedMap(c), SaveForm::Xml));
    Start(game);
    Frames(2);
    ASSERT_TRUE(game->IsActive());
    ASSERT_FALSE(game->IsFinished());

    // Saved while it runs.
    ASSERT_NO_FATAL_FAILURE(Open(Save(c.form), c.form));
    EXPECT_TRUE(game->IsActive());
    EXPECT_FALSE(game->IsFinished());
    EXPECT_FALSE(passed->Check());

    // Finished by the player's skip, saved, loaded twice over (a load's own save keeps it too).
    game->RequestSkip();
    ASSERT_TRUE(UntilIdle([this] { return game->IsFinished() && !game->IsBusy(); }));
    ExpectFinished();
    for (int load = 1; load <= 2; ++load) {
        SCOPED_TRACE("load " + std::to_string(load));
        ASSERT_NO_FATAL_FAILURE(Open(Save(c.form), c.form));
        ExpectFinished();
        // Nothing starts it again.
        game->StartGame();
        Frames(2);
        ExpectFinished();
    }
}

INSTANTIATE_TEST_SUITE_P(
    TilesGames, OwnFinishedFlagTest,
    ::testing::Values(SOwnFinishedCase{"MosaicXml", "CSwitchableMosaicMinigame", MosaicFields, SaveForm::Xml},
                      SOwnFinishedCase{"MosaicBinary", "CSwitchableMosaicMinigame", MosaicFields,
                                       SaveForm::Binary},
                      SOwnFinishedCase{"PortalXml", "CPortalMinigame", PortalFields, SaveForm::Xml},
                      SOwnFinishedCase{"PortalBinary", "CPortalMinigame", PortalFields, SaveForm::Binary},
                      SOwnFinishedCase{"ReliefXml", "CReliefMinigame", ReliefFields, SaveForm::Xml},
                      SOwnFinishedCase{"ReliefBinary", "CReliefMinigame", ReliefFields, SaveForm::Binary}),
    [](const ::testing::TestParamInfo<SOwnFinishedCase>& info) { return std::string(info.param.name); });

} // namespace MinigameTest

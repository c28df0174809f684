// The guide's small game (tests/engine/guide_game) under a HUD panel as large as the screen with a frame
// picture of its own ("hud_frame.png": a thin border all round and a wide band over the right quarter, the
// rest transparent), played by clicks through the real shell on SDL's offscreen driver, from its XML maps and
// from its packs: the band takes the clicks where it is drawn, before and after the shelf's hidden-object
// round is won, while the transparent window lets every click through to the places; the same HUD without
// its picture lets the band's clicks through again.
#include "guide_player.h"

#include "game/hud/hud.h"
#include "game/scene/active_element.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace GuideHudFrameTest {

using namespace Tovik;

class GuideHudFrameTest : public GuideGame::GuideGameCase<> {
protected:
    // The game's HUD panel (0 x 0 in its map, "No Input" 1) made as large as the screen and given the frame,
    // drawn with its alpha; or its picture taken away again.
    static void FrameTheScreen(const std::string& picture)
    {
        ASSERT_NO_FATAL_FAILURE(GrowTheHudToTheScreen());
        std::shared_ptr<CHUD> hud = CHUD::GetInstance();
        hud->SetAlphaBlendMode(1);
        hud->SetTextureName(picture);
        ASSERT_EQ(hud->GetImage() != nullptr, !picture.empty());
    }
    bool TheCandleIsLit() const
    {
        auto candle = InPlace<CActiveElement>("Tower", "TowerScene.Tower.Candle");
        return candle && candle->IsVisible();
    }
};

// The band covers the yard's shed door (820, 460) and the right of the tower's shelf (800, 300); the
// stairs (670, 200), the shelf's left (720, 300), the round's key and candle, its arrow back and the
// tower's way down lie in the transparent window.
TEST_P(GuideHudFrameTest, TheFrameTakesTheClicksWhereItIsDrawnBeforeAndAfterTheRoundIsWon)
{
    ClickAndWait(512, 380); // Start
    ASSERT_EQ(CurrentNode(), "Yard");
    ASSERT_NO_FATAL_FAILURE(FrameTheScreen("hud_frame.png"));
    ASSERT_FALSE(CHUD::GetInstance()->IsActive()) << "the HUD's map leaves its \"No Input\" set";

    ClickAndWait(820, 460); // the shed door, under the band
    EXPECT_EQ(CurrentNode(), "Yard") << "the frame lets a click through to the shed door";
    ClickAndWait(670, 200); // the stairs, through the window
    ASSERT_EQ(CurrentNode(), "Tower");
    ClickAndWait(720, 300); // the shelf, where the window shows it
    ASSERT_EQ(CurrentNode(), "Shelf");
    ClickAndWait(224, 312, 1.0); // the key
    ClickAndWait(712, 428, 2.0); // the candle
    EXPECT_TRUE(TheCandleIsLit());
    ASSERT_TRUE(CHUD::GetInstance()->IsActive()) << "the round's finish activates the HUD";

    ClickAndWait(72, 712); // the arrow back
    ASSERT_EQ(CurrentNode(), "Tower");
    ClickAndWait(512, 690); // the way down
    ASSERT_EQ(CurrentNode(), "Yard");
    ClickAndWait(820, 460); // the shed door, under the band of the active HUD
    EXPECT_EQ(CurrentNode(), "Yard") << "the active HUD's frame lets a click through to the shed door";

    // Without its picture the HUD draws nothing, and the shed door takes the click.
    ASSERT_NO_FATAL_FAILURE(FrameTheScreen(""));
    ClickAndWait(820, 460);
    EXPECT_EQ(CurrentNode(), "Crates");
    ExpectNoWarningSince(0);
}

INSTANTIATE_TEST_SUITE_P(BothMapForms, GuideHudFrameTest, ::testing::Values("xml", "bin"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

} // namespace GuideHudFrameTest

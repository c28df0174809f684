// The switchers of the guide's small game (tests/engine/guide_game) name what they lead to: the pointer over
// each switcher whose "Cursor Context Text" the game writes (the yard's two minigame doors and its stairs,
// the tower's hidden-object shelf and its way down, the shelf's way back) shows that name in the HUD's
// label and the switcher's cursor, and the pointer moved off it takes the name away. Played through the
// real shell by pointer moves and clicks, in both map forms.
#include "guide_player.h"

#include "core/zull.h"
#include "game/hud/hud.h"
#include "input/cursor.h"
#include "widgets/label.h"

#include <gtest/gtest.h>

#include <string>

namespace GuideSwitchersTest {

using namespace Tovik;

class GuideSwitchersTest : public GuideGame::GuideGameCase<> {
protected:
    struct SSwitcher {
        const char* what;
        int x, y;
        const char* text;
        const char* cursor;
    };
    // The pointer brought over each switcher from a bare spot of the place, and back to that spot.
    void ExpectEachNamesItselfWithItsCursor(std::initializer_list<SSwitcher> switchers, int bareX, int bareY)
    {
        std::shared_ptr<CHUD> hud = CHUD::GetInstance();
        std::shared_ptr<CLabel> label = hud ? hud->m_CursorContextLabel.Lock() : nullptr;
        std::shared_ptr<CCursor> cursor = GetEngine()->GetCursor();
        ASSERT_TRUE(label && cursor);
        for (const SSwitcher& switcher : switchers) {
            SCOPED_TRACE(switcher.what);
            MovePointer(bareX, bareY);
            Play(0.3);
            ASSERT_FALSE(hud->IsCursorContextShown()) << label->GetText();
            const std::string bareCursor = cursor->GetCurrentEntry().name;
            MovePointer(switcher.x, switcher.y);
            Play(0.3);
            EXPECT_TRUE(hud->IsCursorContextShown());
            EXPECT_EQ(label->GetText(), switcher.text);
            std::string words;
            EXPECT_TRUE(GetEngine()->GetLocaleSystem()->GetText(switcher.text, words)) << "the game's text";
            EXPECT_EQ(cursor->GetCurrentEntry().name, switcher.cursor);
            MovePointer(bareX, bareY);
            Play(0.3);
            EXPECT_FALSE(hud->IsCursorContextShown()) << "off the switcher the name goes";
            EXPECT_EQ(cursor->GetCurrentEntry().name, bareCursor) << "and the cursor is the place's again";
        }
    }
};

TEST_P(GuideSwitchersTest, ThePointerOverEachSwitcherShowsItsNameAndItsCursor)
{
    ClickAndWait(512, 380); // Start
    ASSERT_EQ(CurrentNode(), "Yard");
    ASSERT_NO_FATAL_FAILURE(ExpectEachNamesItselfWithItsCursor(
        {{"the tower door (CMinigameSwitcher)", 512, 400, "YARD_TOWER_DOOR", "Close Up"},
         {"the shed door (CMinigameSwitcher)", 820, 460, "YARD_SHED_DOOR", "Close Up"},
         {"the stairs (CLocationSwitcher)", 670, 200, "YARD_STAIRS", "Default"}},
        900, 300));
    ClickAndWait(670, 200); // the stairs
    ASSERT_EQ(CurrentNode(), "Tower");
    ASSERT_NO_FATAL_FAILURE(ExpectEachNamesItselfWithItsCursor(
        {{"the shelf (CHOSwitcher)", 800, 300, "TOWER_SHELF", "Close Up"},
         {"the way down (CBackSwitcher)", 512, 690, "TOWER_WAY_DOWN", "Nav Back"}},
        200, 300));
    ClickAndWait(800, 300); // the shelf
    ASSERT_EQ(CurrentNode(), "Shelf");
    ASSERT_NO_FATAL_FAILURE(ExpectEachNamesItselfWithItsCursor(
        {{"the way back (CBackSwitcher)", 72, 712, "SHELF_BACK", "Nav Back"}}, 500, 150));
    ExpectNoWarningSince(0);
}

INSTANTIATE_TEST_SUITE_P(BothMapForms, GuideSwitchersTest, ::testing::Values("xml", "bin"));

} // namespace GuideSwitchersTest

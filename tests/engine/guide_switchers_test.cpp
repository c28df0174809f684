// The switchers of the guide's small game (tests/engine/guide_game) under the pointer: each shows its cursor,
// and a name in the HUD's label only where its class shows its "Cursor Context Text" (the yard's stairs, a
// location switcher, and the two back switchers). The yard's two minigame doors and the tower's
// hidden-object shelf hold a "Cursor Context Text" too, and show only their cursor; the well's zoom switcher
// has no such field. The pointer moved off a switcher gives the place's cursor back and shows no name.
// Played through the real shell by pointer moves and clicks, in both map forms.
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
        const char* cursor;
        const char* name; // the text key the HUD's label shows, or nullptr for none
    };
    // The pointer brought over each switcher from a bare spot of the place, and back to that spot.
    void ExpectEachCursorAndName(std::initializer_list<SSwitcher> switchers, int bareX, int bareY)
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
            EXPECT_EQ(cursor->GetCurrentEntry().name, switcher.cursor);
            if (switcher.name) {
                EXPECT_TRUE(hud->IsCursorContextShown());
                EXPECT_EQ(label->GetText(), switcher.name);
                std::string words;
                EXPECT_TRUE(GetEngine()->GetLocaleSystem()->GetText(switcher.name, words))
                    << "the game's text";
            } else {
                EXPECT_FALSE(hud->IsCursorContextShown()) << label->GetText();
            }
            MovePointer(bareX, bareY);
            Play(0.3);
            EXPECT_FALSE(hud->IsCursorContextShown()) << "off the switcher no name shows";
            EXPECT_EQ(cursor->GetCurrentEntry().name, bareCursor) << "and the cursor is the place's again";
        }
    }
};

TEST_P(GuideSwitchersTest, ThePointerOverEachSwitcherShowsItsCursorAndANameOnlyWhereItsClassShowsOne)
{
    ClickAndWait(512, 380); // Start
    ASSERT_EQ(CurrentNode(), "Yard");
    ASSERT_NO_FATAL_FAILURE(
        ExpectEachCursorAndName({{"the tower door (CMinigameSwitcher)", 512, 400, "Close Up", nullptr},
                                 {"the shed door (CMinigameSwitcher)", 820, 460, "Close Up", nullptr},
                                 {"the stairs (CLocationSwitcher)", 670, 200, "Default", "YARD_STAIRS"},
                                 {"the well (CZoomSwitcher)", 190, 330, "Close Up", nullptr}},
                                900, 300));
    ClickAndWait(670, 200); // the stairs
    ASSERT_EQ(CurrentNode(), "Tower");
    ASSERT_NO_FATAL_FAILURE(
        ExpectEachCursorAndName({{"the shelf (CHOSwitcher)", 800, 300, "Close Up", nullptr},
                                 {"the way down (CBackSwitcher)", 512, 690, "Nav Back", "TOWER_WAY_DOWN"}},
                                200, 300));
    ClickAndWait(800, 300); // the shelf
    ASSERT_EQ(CurrentNode(), "Shelf");
    ASSERT_NO_FATAL_FAILURE(ExpectEachCursorAndName(
        {{"the way back (CBackSwitcher)", 72, 712, "Nav Back", "SHELF_BACK"}}, 500, 150));
    ExpectNoWarningSince(0);
}

INSTANTIATE_TEST_SUITE_P(BothMapForms, GuideSwitchersTest, ::testing::Values("xml", "bin"));

} // namespace GuideSwitchersTest

// The load's warning for a game whose Escape has nothing to open: a project with a game but no in-game menu
// in its dialogs map is told so, naming the map's file; one with the menu, or with no game to pause, is not.
#include "game/dialogs/dialog_fixture.h"
#include "support/log_counter.h"
#include "support/map_xml.h"

using namespace Tovik;
using namespace DialogTest;
using TovikTest::Guid;
using TovikTest::Object;
using TovikTest::Property;

namespace InGameMenuWarning {

class InGameMenuWarningTest : public DialogEngineTest {};

TEST_F(InGameMenuWarningTest, AGameWithoutAnInGameMenuIsWarnedAtLoad)
{
    const std::string menu =
        Object("Pause", "CInGameMenuDialog", Guid(0, 10, 8900), Property("Visible", "0"));
    const std::string notice = Object("Notice", "CInfoDialog", Guid(0, 11, 8900), Property("Visible", "0"));
    struct Case {
        const char* name;
        std::string dialogs;
        bool inGame;
        int warnings;
    };
    const Case cases[] = {
        {"a game without the menu", notice, true, 1},
        {"a game with it", notice + menu, true, 0},
        {"a menu map and no game to pause", notice, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TovikTest::ErrorLogCounter warnings("CProject::WarnOfNoInGameMenu", LOG_WARNING);
        StartGame(c.dialogs, "", "{}", c.inGame);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(
            warnings.count({"no dialogs map of the project (dialogs.zullmap) holds a CInGameMenuDialog: "
                            "Escape in the game opens nothing"}),
            c.warnings)
            << warnings.last();
        EXPECT_EQ(warnings.errors(), c.warnings) << warnings.last();
        TearDown();
        SetUp();
    }
}

} // namespace InGameMenuWarning

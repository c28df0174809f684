// What a game maker is told of dialogs that cannot do their part: the load's warning for a game whose Escape
// has nothing to open (a project with a game but no in-game menu in its dialogs map is told so, naming the
// map's file; one with the menu, or with no game to pause, is not), and a dialog that cannot be shown over a
// map whose scene holds an object of its name, which is named and left unshown.
#include "game/dialogs/dialog.h"
#include "game/dialogs/dialog_fixture.h"
#include "hierarchy/hierarchy.h"
#include "support/log_counter.h"
#include "support/map_xml.h"

using namespace Tovik;
using namespace DialogTest;
using TovikTest::Guid;
using TovikTest::Object;
using TovikTest::Property;

namespace DialogWarnings {

class DialogWarningsTest : public DialogEngineTest {};

TEST_F(DialogWarningsTest, AGameWithoutAnInGameMenuIsWarnedAtLoad)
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

// The menu map's scene holds a panel named "Notice": the dialog of that name is not shown over the map (it
// would stand unseen and unanswerable on its own map's stack), and the warning names both; another dialog
// shows as ever.
TEST_F(DialogWarningsTest, ADialogNamedAsAnObjectOfTheCoveredSceneIsNamedAndNotShown)
{
    const std::string hidden = Property("Visible", "0") + Box("300", "200", "300");
    StartGame(Object("Notice", "CInfoDialog", Guid(0, 11, 8900), hidden) +
                  Object("Offer", "CQuestionDialog", Guid(0, 12, 8900), hidden),
              Object("Notice", "CPanel", Guid(0, 13, 8900), Box("0", "0", "10")));
    ASSERT_FALSE(HasFatalFailure());
    auto notice = InDialogs<CDialog>("Notice");
    auto offer = InDialogs<CDialog>("Offer");
    ASSERT_TRUE(notice && offer);
    TovikTest::ErrorLogCounter warnings("CDialog::Show", LOG_WARNING);
    notice->Show(Menu(), CDialog::kFade);
    EXPECT_EQ(warnings.count({"dialog 'Notice' cannot be shown over ",
                              ": its scene 'Scene' holds an object of that name already"}),
              1)
        << warnings.last();
    EXPECT_FALSE(notice->IsOnStack());
    EXPECT_FALSE(Menu()->GetTopDialog());
    offer->Show(Menu(), CDialog::kFade);
    EXPECT_EQ(Menu()->GetTopDialog(), offer);
    EXPECT_EQ(warnings.errors(), 1) << warnings.last();
}

} // namespace DialogWarnings

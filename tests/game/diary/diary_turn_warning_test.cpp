// A diary tab that an arrow (CChangeDiaryPageAction) turns, whose page turn can never run, warned of when
// its map loads, in both map forms: the tab names no "Switch page scenario", or the scenario it names runs no
// CSwitchDiaryPageAction of the tab (none at all, or one of another tab). A tab whose scenario turns it, a
// tab no arrow turns, and a tab whose scenario lies in a map not loaded, give no word.
#include "game/diary/diary_fixture.h"

#include "game/scene/scene_fixture.h"
#include "support/both_forms.h"
#include "support/log_counter.h"
#include "support/map_xml.h"
#include "support/test_engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Tovik;
using namespace TovikTest;
using DiaryTest::G;

struct STurnCase {
    const char* what;
    std::string tabFields;            // the fields of the notes tab
    std::string turnTab;              // the tab the scenario's switch action turns; empty: no action
    bool arrow;                       // whether an arrow turns the notes tab
    std::vector<std::string> warning; // the texts of the one warning; empty: none
};

std::string TurnRoom(const STurnCase& c)
{
    const std::string turn = c.turnTab.empty() ? ""
                                               : Object("OnEnd", "CHierarchyObject", G(205), "",
                                                        Object("TurnThePage", "CSwitchDiaryPageAction",
                                                               G(206), Property("Diary tab", c.turnTab)));
    const std::string arrow =
        c.arrow ? Object("NextNote", "CButton", G(210), "",
                         Object("OnClick", "CHierarchyObject", G(211), "",
                                Object("TurnOn", "CChangeDiaryPageAction", G(212),
                                       Property("Diary tab", G(10)) + Property("Show next page", "1"))))
                : "";
    const std::string notes =
        Object("Notes", "CDiaryTab", G(10), c.tabFields,
               Object("Active", "CWidget", G(11), "") +
                   Object("Store", "CWidget", G(12), "",
                          Object("First", "CDiaryPage", G(13),
                                 Property("page_number", "0") + Property("unlocked", "1"))) +
                   arrow);
    const std::string goals = Object("Goals", "CDiaryTab", G(40), Property("Visible", "0"));
    return Map(Object("Room", "CHierarchyRoot", G(1), "",
                      Object("Diary", "CDiary", G(2), "", notes + goals) +
                          Object("NotesTurn", "CScenario", G(200), "", turn)));
}

class DiaryTurnWarningTest : public ::testing::Test {
protected:
    TovikTest::TestEngine engine;
    void SetUp() override
    {
        ASSERT_TRUE(SceneTest::SceneClassesReady());
        engine.Start();
    }
};

TEST_F(DiaryTurnWarningTest, ATabWhosePageTurnNeverRunsIsWarnedOfInBothForms)
{
    const std::string scenario = Property("Switch page scenario", G(200));
    const std::string active = Property("Active page widget", G(11)) + Property("All pages widget", G(12));
    const std::vector<std::string> none = {
        "object 'Notes' (CDiaryTab), field \"Switch page scenario\": the "
        "arrow 'TurnOn' (CChangeDiaryPageAction) turns this tab, but the tab "
        "names no \"Switch page scenario\"",
        "see docs/making-a-game.md, 'The diary'"};
    const std::vector<std::string> idle = {
        "object 'Notes' (CDiaryTab), field \"Switch page scenario\": the "
        "arrow 'TurnOn' (CChangeDiaryPageAction) turns this tab, but its "
        "\"Switch page scenario\" 'NotesTurn' runs no CSwitchDiaryPageAction "
        "whose \"Diary tab\" is this tab",
        "so the page shown stays and the others cannot be read", "see docs/making-a-game.md, 'The diary'"};
    const STurnCase cases[] = {
        {"a scenario whose end turns the tab", scenario + active, G(10), true, {}},
        {"no switch scenario", active, G(10), true, none},
        {"a switch scenario with no switch action", scenario + active, "", true, idle},
        {"a switch scenario that turns another tab", scenario + active, G(40), true, idle},
        {"no arrow and no switch scenario", active, "", false, {}},
        // A scenario of a map not loaded yet is not judged here.
        {"a switch scenario of another map", Property("Switch page scenario", G(250)) + active, "", true, {}},
    };
    for (const STurnCase& c : cases) {
        SCOPED_TRACE(c.what);
        LoadInBothForms(
            TurnRoom(c), "maps/diary", "CDiaryTab::PostLoad",
            [&](const std::string& file, const ErrorLogCounter& log, const std::shared_ptr<CHierarchy>&) {
                ASSERT_EQ(log.errors(), c.warning.empty() ? 0 : 1) << log.last();
                if (c.warning.empty())
                    return;
                for (const std::string& part : c.warning)
                    EXPECT_NE(log.last().find(part), std::string::npos) << part << "\n" << log.last();
                EXPECT_NE(log.last().find(file), std::string::npos) << log.last();
            });
    }
}

} // namespace

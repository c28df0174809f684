// The survey: the log file's name and lines (nothing of the project's name can make a folder part, texts
// are quoted as CSV quotes them), questions taking the place of picks, and the survey games added to scenes
// with unfound items.
#include "game/hidden_objects/ho_instance.h"
#include "game/hidden_objects/ho_item.h"
#include "game/hidden_objects/ho_survey.h"
#include "game/hud/hud.h"
#include "game/scene/scene_fixture.h"
#include "hierarchy/hierarchy.h"
#include "reflection/delegate.h"
#include "support/log_counter.h"
#include "support/map_xml.h"
#include "support/test_engine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace HoSurveyTest {

using namespace Tovik;
using namespace TovikTest;

// The two log tests call plain functions and compare exact strings, with no engine. The other two
// use the fixture, which starts an engine, and load small maps built as text, in which objects
// refer to each other by the ids G makes. The tests then find objects by dotted path from the
// root. In the last test the order matters: the map is activated and updated, the item is clicked,
// the question is shown, and the item counts as found only after the answer.
std::string G(int n)
{
    return Guid(141, n);
}

TEST(HoSurveyLogTest, TheFileNameKeepsOnlySafeCharactersOfTheProjectName)
{
    // In these rows spaces, dots, slashes, backslashes and the colon vanish, while '-' and '_'
    // stay. The long name comes out with 25 characters, its last word gone. The time 0x180000000
    // has the low half 0x80000000, which reads as -2147483648.
    struct Case {
        const char* project;
        int64_t time;
        const char* name;
    } cases[] = {
        {"Tovik", 1700000000, "SL_Tovik_1700000000.csv"},
        {"A very long project name of the demo", 5, "SL_Averylongprojectnameofthe_5.csv"},
        {"../../etc/passwd", 7, "SL_etcpasswd_7.csv"},
        {"C:\\games\\x y", 7, "SL_Cgamesxy_7.csv"},
        {"My-Game_2", 7, "SL_My-Game_2_7.csv"},
        {"", 0, "SL__0.csv"},
        // The low 32 bits of the time, as a signed number.
        {"T", int64_t(0x180000000), "SL_T_-2147483648.csv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.project);
        const std::string name = MakeSurveyLogName(c.project, c.time);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(name.find('/'), std::string::npos);
        EXPECT_EQ(name.find('\\'), std::string::npos);
    }
}

TEST(HoSurveyLogTest, TextsAreQuotedAsCsvQuotesThem)
{
    // A semicolon separates the fields, so the one in Key;Old stays part of the text only through
    // the quotes around it. The numbers stand bare, the fractional ones with six decimals.
    SSurveyLogLine line;
    line.calendarTime = 1700000000;
    line.mapTime = 12.5;
    line.sinceLast = 2.25;
    line.scene = "Garden";
    line.item = "Key;Old";
    line.button = "Say \"yes\"";
    line.clicks = 3;
    EXPECT_EQ(FormatSurveyLogLine(line),
              "1700000000;12.500000;2.250000;\"Garden\";\"Key;Old\";\"Say \"\"yes\"\"\";3\n");
}

class HoSurveyTest : public ::testing::Test {
protected:
    TestEngine engine;
    std::shared_ptr<CHierarchy> map;

    void SetUp() override
    {
        ASSERT_TRUE(SceneTest::SceneClassesReady());
        engine.Start();
    }
    void TearDown() override
    {
        // TearDown runs even when SetUp or the loading failed, and then there is no map.
        if (map)
            map->Shutdown();
        CHUD::ResetInstance();
    }
};

TEST_F(HoSurveyTest, ASurveyGameIsAddedUnderTheGrandparentOfTheLastGameAndNotWithoutOne)
{
    // A finished game under the scene and one unfound item: the scene needs a survey game.
    const std::string finished = Property("RealHoItemsToFound", "0");
    const std::string item = Object("Coin", "CHOItem", G(5), Property("HO Item name", "COIN"));
    map = SceneTest::LoadMapXml(Map(
        Object("Hall", "CHierarchyRoot", G(1), "",
               Object("Scene", "CPanel", G(2), "", Object("Game", "CHOInstance", G(3), finished) + item))));
    ASSERT_TRUE(map);
    CHOSurvey survey;
    // With true the call only answers whether a survey game is needed; with false it makes one.
    // Game lies in Scene and Scene in Hall, so the new game appears under Hall.
    EXPECT_TRUE(survey.AddSurveyInstance(map, true, nullptr));
    EXPECT_FALSE(map->FindObjectByPath("Hall.Survey_Hall")) << "a check changes nothing";
    EXPECT_TRUE(survey.AddSurveyInstance(map, false, nullptr));
    EXPECT_TRUE(CastByClassDescriptor<CHOInstance>(map->FindObjectByPath("Hall.Survey_Hall")));
    // TearDown ends only the map held last, so this one is shut down before its pointer is
    // replaced.
    map->Shutdown();

    // The last game lies right under the root: there is no grandparent, and nothing is made.
    map = SceneTest::LoadMapXml(Map(
        Object("Hall", "CHierarchyRoot", G(1), "", Object("Game", "CHOInstance", G(3), finished) + item)));
    ASSERT_TRUE(map);
    ErrorLogCounter errors("CHOSurvey::AddSurveyInstance");
    EXPECT_FALSE(survey.AddSurveyInstance(map, false, nullptr));
    EXPECT_EQ(errors.errors(), 1);
    // The two children are Game and Coin; a survey game would be a third.
    EXPECT_EQ(map->GetRoot()->GetChildCount(), 2u);
}

TEST_F(HoSurveyTest, WhileTheSurveyIsActiveAClickAsksAndTheAnswerPicksTheItem)
{
    const std::string survey =
        Object("Survey", "CHOSurvey", G(10),
               Property("HO Image Panel", G(12)) + Property("HO Label", G(13)) + Property("HO Dialog", G(14)),
               Object("Frame", "CPanel", G(11), Property("Width", "50") + Property("Height", "50"),
                      Object("Image", "CPanel", G(12), "")) +
                   Object("Name", "CLabel", G(13), "") + Object("Dialog", "CPanel", G(14), "") +
                   Object("Yes", "CButton", G(15), ""));
    const std::string game =
        Object("Game", "CHOInstance", G(20),
               Property("HO Scene Root", G(2)) + Property("HO Required Items count", "1"),
               Object("Cup", "CHOItem", G(21),
                      Property("HO Item name", "CUP") + Property("Width", "100") + Property("Height", "40")));
    const std::string inventory =
        Object("Inventory", "CHOInventory", G(30), Property("ShowVisualsOnHoItemFound", "0"));
    map = SceneTest::LoadMapXml(Map(Object("Hall", "CHierarchyRoot", G(1), "",
                                           Object("Scene", "CPanel", G(2), "", game) + inventory +
                                               Object("HUD", "CHUD", G(60), "") + survey)));
    ASSERT_TRUE(map);
    map->Activate();
    map->Update(0.016f);
    std::shared_ptr<CHOSurvey> active = CHOSurvey::GetInstance();
    ASSERT_TRUE(active);
    EXPECT_TRUE(active->IsSurveyActive());
    std::shared_ptr<CHOItemBase> cup =
        CastByClassDescriptor<CHOItemBase>(map->FindObjectByPath("Hall.Scene.Game.Cup"));
    ASSERT_TRUE(cup);
    // In a game that does not run, an item left unfound after the click would prove nothing about
    // the survey.
    ASSERT_TRUE(CastByClassDescriptor<CHOInstance>(map->FindObjectByPath("Hall.Scene.Game"))->IsRunning());
    const vec2 at = cup->GetWorldPosition();
    cup->HandleMouseClick(0, &at);
    EXPECT_FALSE(cup->IsFound()) << "the click opens the question instead";

    SEventCallInfo ask;
    ask.sender = cup;
    active->ShowPanel(ask);
    // The map text places the survey beside the HUD, but by now the active survey has moved under
    // it, hence this path.
    std::shared_ptr<CHierarchyObject2D> image =
        CastByClassDescriptor<CHierarchyObject2D>(map->FindObjectByPath("Hall.HUD.Survey.Frame.Image"));
    ASSERT_TRUE(image);
    // The cup is 100 by 40 and the frame 50 by 50. The smaller ratio, 50/100, scales both sides,
    // which gives 50 by 20.
    EXPECT_FLOAT_EQ(image->GetWidth(), 50.0f) << "the picture is scaled into its frame";
    EXPECT_FLOAT_EQ(image->GetHeight(), 20.0f);
    SEventCallInfo answer;
    answer.sender = map->FindObjectByPath("Hall.HUD.Survey.Yes");
    // The event carries only the button, so the survey must still know the item from before. No
    // update runs ahead of the check: the pick has to happen within this call.
    active->LogSurvey(answer);
    EXPECT_TRUE(cup->IsFound()) << "the answer picks the item";
}

} // namespace HoSurveyTest

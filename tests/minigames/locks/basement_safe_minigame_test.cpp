// The basement safe played through the real input routing: buttons wired to the eight turn functions turn
// the wheel, and each stopped turn slides the current code field and the later ones and fixes the current
// one; three turns enter the code, judged right or wrong; a skip, a reset, a save in the middle; a safe of no
// letters is warned of and plays, and a wheel of no speed turns at once; a safe without code fields is
// logged, judges nothing by itself and opens by the skip; a paused safe judges no entry. The digit mask's
// tiles, its wipe and its counts.
#include "../kit/minigame_kit.h"
#include "../rotating/rotating_board.h"

#include "core/stream_memory.h"
#include "core/xml.h"
#include "gfx/gfx_image_2d.h"
#include "hierarchy/binary_twin.h"
#include "minigames/framework/cipher_slide_field.h"
#include "minigames/locks/basement_safe_minigame.h"
#include "support/log_counter.h"
#include "support/map_xml.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kSafe = 195;
constexpr float kLetter = 2.0f * 3.14159265f / 12.0f;

struct STurn {
    const char* function;
    int steps;
    bool right;
};
const STurn kTurns[] = {{"Rotate2Right", 2, true}, {"Rotate2Left", 2, false}, {"Rotate3Right", 3, true},
                        {"Rotate3Left", 3, false}, {"Rotate4Right", 4, true}, {"Rotate4Left", 4, false},
                        {"Rotate7Right", 7, true}, {"Rotate7Left", 7, false}};

// A wheel of twelve letters over three code fields of twelve symbols whose code is 3 1 8 (right 3, left 2,
// right 7); a button a turn function; "OnGoodCode" finishes the game.
std::string SafeMap(const std::string& extra = "", bool withFields = true)
{
    std::string buttons;
    int id = 60;
    for (const STurn& turn : kTurns) {
        buttons += Object(turn.function, "CButton", Guid(kSafe, id), SquareAt(100 + (id - 60) * 100, 550, 60),
                          OnClickCalls(Guid(kSafe, id + 1), Guid(kSafe, 2), turn.function));
        id += 2;
    }
    std::string fields;
    const int solutions[] = {3, 1, 8};
    for (int i = 0; i < 3; ++i) {
        std::string properties = SquareAt(250 + 150 * i, 350, 100) + Property("Symbol count", "12") +
                                 Property("Switch time", "0.2") +
                                 Property("Solution position", std::to_string(solutions[i]));
        for (int n = 1; n <= 12; ++n)
            properties += Property("Texture " + std::to_string(n), "letter" + std::to_string(n - 1) + ".png");
        fields += Object("Field" + std::to_string(i), "CCipherSlideField", Guid(kSafe, 30 + i), properties);
    }
    if (!withFields)
        fields.clear();
    const std::string safe =
        Object("Game", "CBasementSafeMinigame", Guid(kSafe, 2),
               Property("Wheel", Guid(kSafe, 20)) + Property("Cipher parent", Guid(kSafe, 21)) +
                   Property("Wheel Speed", "360") + extra,
               Object("Wheel", "CPanel", Guid(kSafe, 20), SquareAt(400, 150, 160)) +
                   Object("Code", "CWidget", Guid(kSafe, 21), "", fields) + buttons +
                   Object("OnGoodCode_finish", "CFinishMinigameAction", Guid(kSafe, 22),
                          Property("Target", Guid(kSafe, 2))) +
                   EventLogs(kSafe, 3, {"OnFinished", "OnSkipped", "OnGoodCode", "OnBadCode"}));
    return Map(Object("Board", "CHierarchyRoot", Guid(kSafe, 1), "", safe));
}

} // namespace

class BasementSafeTest : public MinigameKit {
protected:
    std::shared_ptr<CBasementSafeMinigame> game;
    std::shared_ptr<CPanel> wheel;

    void SetUp() override
    {
        MinigameKit::SetUp();
        Open(SafeMap());
    }
    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CBasementSafeMinigame>("Board.Game");
        wheel = Find<CPanel>("Board.Game.Wheel");
        ASSERT_TRUE(game && wheel);
        Start(game);
        EventLog().clear();
    }
    std::shared_ptr<CCipherSlideField> Field(int i) const
    {
        return Find<CCipherSlideField>("Board.Game.Code.Field" + std::to_string(i));
    }
    void Turn(const char* function)
    {
        Tap(Find<CHierarchyObject2D>(std::string("Board.Game.") + function));
        UntilIdle(game);
    }
    std::string Board() const
    {
        std::string text = std::to_string(game->m_CurrentDigitIndex) + ":";
        for (int i = 0; i < 3; ++i)
            text += " " + std::to_string(Field(i)->m_Current) + (Field(i)->IsVisible() ? "" : "h");
        return text;
    }
    int WheelLetters() const { return int(std::lround(wheel->GetRotation() / kLetter)); }
};

TEST_F(BasementSafeTest, TheFieldsStartHiddenAndEachTurnFixesTheNext)
{
    EXPECT_EQ(game->GetFields().size(), 3u);
    EXPECT_EQ(Board(), "0: 0h 0h 0h");
    Turn("Rotate3Right");
    EXPECT_EQ(WheelLetters(), 3);
    EXPECT_EQ(Board(), "1: 3 3h 3h");
    Turn("Rotate2Left");
    EXPECT_EQ(Board(), "2: 3 1 1h");
    EXPECT_FALSE(game->IsFinished());
    Turn("Rotate7Right");
    EXPECT_EQ(WheelLetters(), 8);
    Frames(2);
    EXPECT_EQ(Board(), "0: 3 1 8");
    EXPECT_EQ(Raised("OnGoodCode"), 1);
    EXPECT_EQ(Raised("OnBadCode"), 0);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

TEST_F(BasementSafeTest, EveryTurnFunctionTurnsTheWheelAndSlidesTheFieldsItsWay)
{
    for (const STurn& turn : kTurns) {
        SCOPED_TRACE(turn.function);
        Open(SafeMap());
        Turn(turn.function);
        const int signedSteps = turn.right ? turn.steps : -turn.steps;
        EXPECT_EQ(WheelLetters(), signedSteps);
        const int shown = (signedSteps + 12) % 12;
        EXPECT_EQ(Board(), "1: " + std::to_string(shown) + " " + std::to_string(shown) + "h " +
                               std::to_string(shown) + "h");
    }
}

TEST_F(BasementSafeTest, ATurnWhileTheWheelTurnsOrAFieldSlidesChangesNothing)
{
    game->Rotate3Right();
    Frame();
    game->Rotate7Left(); // the wheel still turns
    UntilIdle([this] { return !game->IsWheelTurning(); });
    game->Rotate7Left(); // the fields slide
    UntilIdle(game);
    EXPECT_EQ(WheelLetters(), 3);
    EXPECT_EQ(Board(), "1: 3 3h 3h");
}

TEST_F(BasementSafeTest, AWrongCodeIsReportedAndTheEntryStartsAgainFromTheFieldsAsTheyStand)
{
    Turn("Rotate2Right");
    Turn("Rotate2Right");
    Turn("Rotate2Right");
    Frames(2);
    EXPECT_EQ(Raised("OnBadCode"), 1);
    EXPECT_EQ(Raised("OnGoodCode"), 0);
    EXPECT_EQ(Board(), "0: 2 4 6");
    Turn("Rotate4Left");
    EXPECT_EQ(Board(), "1: 10 0 2");
}

TEST_F(BasementSafeTest, ResetTurnsTheWheelBackTheShortWayAndTheFieldsToTheirStart)
{
    Turn("Rotate7Right");
    Turn("Rotate3Right"); // 10 letters: 300 degrees
    game->Reset();
    UntilIdle(game);
    EXPECT_NEAR(wheel->GetRotation(), 2.0f * 3.14159265f, 1e-3f); // +60 degrees, not -300
    EXPECT_EQ(game->m_CurrentDigitIndex, 0u);
    EXPECT_EQ(Field(0)->m_Current, 0);
    EXPECT_EQ(Field(1)->m_Current, 0);
}

TEST_F(BasementSafeTest, ASkipShowsTheSolutionAndTheGoodCodeFinishes)
{
    Turn("Rotate4Left");
    ExpectSolvedAfterSkip(game, [this] { return Board() == "0: 3 1 8"; });
    EXPECT_EQ(Raised("OnGoodCode"), 1);
}

TEST_F(BasementSafeTest, ASaveInTheMiddleLoadsIntoTheSameEntry)
{
    Turn("Rotate3Right");
    ExpectBoardSurvivesSaveAndLoad([this] { return Board(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    Turn("Rotate2Left");
    Turn("Rotate7Right");
    Frames(2);
    EXPECT_EQ(Raised("OnGoodCode"), 1);
    EXPECT_TRUE(game->IsFinished());
}

// A "Letter count" of 0 (or a number that is none, read as 0), from a map and from a save of a running
// safe: warned once at load, naming the map, the game and the field; the safe runs, a turn ends and enters
// a field, and the skip finishes it.
TEST_F(BasementSafeTest, ASafeOfNoLettersIsWarnedOfAndStillPlaysAndIsFinishedByItsSkip)
{
    const std::string running = Property("Active", "1") + Property("FirstTimeStarted", "0");
    for (const char* letters : {"0", "nan", "inf", "-inf"})
        for (bool fromSave : {false, true}) {
            SCOPED_TRACE(std::string(letters) + (fromSave ? " from a save" : " from a map"));
            ErrorLogCounter log(nullptr, LOG_WARNING);
            Open(SafeMap(Property("Letter count", letters) + (fromSave ? running : "")));
            EXPECT_EQ(log.count({"map '" + map->GetName() + "', 'Game': \"Letter count\""}), 1) << log.last();
            EXPECT_EQ(game->m_LetterCount, 1u);
            ASSERT_TRUE(game->IsActive());
            Turn("Rotate3Right");
            EXPECT_TRUE(std::isfinite(wheel->GetRotation()));
            EXPECT_EQ(game->m_CurrentDigitIndex, 1u);
            ExpectSolvedAfterSkip(game, [this] { return game->IsCodeCorrect(); });
            EXPECT_EQ(log.count({"the skip left the game unfinished"}), 0) << log.last();
        }
}

// The pack tool's conversion of a map (an editor-mode load) says the same of a safe of no letters.
TEST_F(BasementSafeTest, ThePackToolsConversionWarnsOfASafeOfNoLetters)
{
    const std::string text = SafeMap(Property("Letter count", "0"));
    std::shared_ptr<IXMLNode> document =
        LoadXml(std::make_shared<CMemoryStreamReader>(text.data(), unsigned(text.size()), "safe.zullmap"));
    ASSERT_TRUE(document);
    ErrorLogCounter log(nullptr, LOG_WARNING);
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(MakeBinaryTwin(document, "maps/safe.zullmap", bytes));
    EXPECT_EQ(log.count({"'Game': \"Letter count\" 0 is below 1; 1 is used"}), 1) << log.last();
}

TEST_F(BasementSafeTest, AWheelOfNoSpeedTurnsAtOnce)
{
    for (const char* speed : {"0", "-5"}) {
        SCOPED_TRACE(speed);
        Open(SafeMap(Property("Wheel Speed", speed)));
        game->Rotate4Right();
        EXPECT_EQ(WheelLetters(), 4);
        Frame();
        EXPECT_FALSE(game->IsWheelTurning());
        EXPECT_EQ(game->m_CurrentDigitIndex, 1u);
    }
}

// ---- the digit mask -----------------------------------------------------------------------------------

class DigitMaskTest : public MinigameKit {
protected:
    std::shared_ptr<CDigitMask> mask;

    void Open(const std::string& properties)
    {
        Load(Map(Object("Board", "CHierarchyRoot", Guid(kSafe, 1), "",
                        Object("Mask", "CDigitMask", Guid(kSafe, 80),
                               Property("Width", "100") + Property("Height", "100") +
                                   Property("Texture Name", "cover.png") + properties))));
        mask = Find<CDigitMask>("Board.Mask");
        ASSERT_TRUE(mask);
        map->Activate();
    }
    std::string Shown() const
    {
        std::string text;
        for (const std::shared_ptr<IGfxImage2D>& cell : mask->GetCells())
            text += cell->IsVisible() ? "#" : ".";
        return text;
    }
};

TEST_F(DigitMaskTest, TheWipeHidesTheTilesAlongADiagonalFrontAndThenTheMask)
{
    Open(Property("Rows count", "2") + Property("Columns count", "2") + Property("Anim time", "1"));
    ASSERT_EQ(mask->GetCells().size(), 4u);
    EXPECT_EQ(mask->GetCells()[3]->GetWidth(), 50.0f);
    EXPECT_EQ(Shown(), "####");
    mask->StartAnimation();
    Frame(0.5f); // the front at 100: the keys 0 and 50 are passed, the key 100 not
    EXPECT_EQ(Shown(), "...#");
    EXPECT_TRUE(mask->IsVisible());
    Frame(0.5f);
    EXPECT_EQ(Shown(), "....");
    EXPECT_FALSE(mask->IsVisible());
}

TEST_F(DigitMaskTest, AFlightFinishEndsTheWipeAndNoAnimTimeWipesNothing)
{
    Open(Property("Rows count", "3") + Property("Columns count", "4"));
    mask->StartAnimation();
    Frame(0.1f);
    float remaining = 0.0f;
    EXPECT_TRUE(mask->IsInFlight(remaining));
    mask->FinishFlight();
    EXPECT_FALSE(mask->IsVisible());
    EXPECT_EQ(Shown(), "............");
    Open(Property("Anim time", "0"));
    mask->StartAnimation();
    Frame(0.5f);
    EXPECT_TRUE(mask->IsVisible());
    EXPECT_EQ(mask->GetCells().size(), 100u);
}

TEST_F(DigitMaskTest, RowsAndColumnsOutsideOneToTwentyFromAMapAreKeptWithinThem)
{
    Open(Property("Rows count", "0") + Property("Columns count", "25"));
    EXPECT_EQ(mask->m_RowsCount, 1u);
    EXPECT_EQ(mask->m_ColumnsCount, 20u);
    EXPECT_EQ(mask->GetCells().size(), 20u);
}

} // namespace MinigameTest

namespace MinigameTest {

TEST_F(BasementSafeTest, APausedSafeTakesNoTurnAndPlaysOnWhenResumed)
{
    Turn("Rotate3Right");
    game->PauseGame();
    EXPECT_FALSE(game->IsActive());
    Turn("Rotate2Left"); // refused while paused
    EXPECT_EQ(Board(), "1: 3 3h 3h");
    game->StartGame();
    Turn("Rotate2Left");
    Turn("Rotate7Right");
    Frames(2);
    EXPECT_EQ(Raised("OnGoodCode"), 1);
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(BasementSafeTest, ASafeWithoutCodeFieldsIsLoggedJudgesNothingByItselfAndOpensByTheSkip)
{
    ErrorLogCounter errors("CBasementSafeMinigame::InitGame");
    Open(SafeMap("", false));
    EXPECT_EQ(errors.errors(), 1);
    EXPECT_TRUE(game->GetFields().empty());
    Frames(31);
    Turn("Rotate3Right");
    EXPECT_EQ(Raised("OnGoodCode"), 0); // an empty entry once fired every frame
    EXPECT_EQ(Raised("OnBadCode"), 0);
    EXPECT_FALSE(game->IsFinished());
    ExpectSolvedAfterSkip(game, nullptr);
    EXPECT_EQ(Raised("OnGoodCode"), 1);
}

TEST_F(BasementSafeTest, APausedSafeJudgesNoEntryUntilItRunsAgain)
{
    Turn("Rotate3Right");
    Turn("Rotate2Left");
    // The last turn: paused while its field still slides, before the entry is judged.
    Tap(Find<CHierarchyObject2D>("Board.Game.Rotate7Right"));
    UntilIdle([this] { return game->m_CurrentDigitIndex >= 3; });
    ASSERT_TRUE(game->IsBusy());
    game->PauseGame();
    Frames(30);
    EXPECT_EQ(Raised("OnGoodCode"), 0);
    EXPECT_EQ(Board(), "3: 3 1 8");
    game->StartGame();
    UntilIdle([this] { return game->IsFinished(); });
    EXPECT_EQ(Raised("OnGoodCode"), 1);
    EXPECT_EQ(Raised("OnFinished"), 1);
}

} // namespace MinigameTest

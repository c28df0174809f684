// The colour mixing bench played as its content plays it (each drop calls one of the game's script
// functions by name): pigments mixed in the bowl, the measures filled and poured into one another and into
// the candle forms; every refusal fires its one event and changes nothing; a level change cross-fades the
// measure's pictures after the delay; a pour locks the input only while its scenario runs, and a pause or a
// skip lifts the lock; the pieces always return to their place; a save in the middle keeps the bench.
#include "../kit/minigame_kit.h"

#include "input/cursor.h"
#include "input/gesture_records.h"
#include "minigames/framework/board_helpers.h"
#include "minigames/mirrors/mix_colors_minigame.h"
#include "reflection/function_bind.h"
#include "scenario/scenario.h"
#include "support/log_counter.h"
#include "widgets/active_widgets_filter.h"
#include "widgets/widgets_input_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

// Group number put into each Guid in the map below. Ids are handed out by hand in blocks, so a new
// object needs an id that no other block uses.
constexpr int kBench = 281;

// Each entry gets a log object of its own in BenchMap, with ids counting up from 102, so these
// sixteen names take 102 to 117. A rule that fires an event missing here would have no listener on
// this bench.
const char* const kEvents[] = {"OnUsedPigmentOnFullBowl",
                               "OnOtherColorInSmallOrLargeThanInBowl",
                               "OnInsertingNotNeededColorToMeasure",
                               "OnCantUseMeasureOnFormBecauseWrongColorOrSteps",
                               "OnCantUseMeasureOnFormBecauseFormIsFilled",
                               "OnForm1FilledCorrectly",
                               "OnForm2FilledCorrectly",
                               "OnForm3FilledCorrectly",
                               "OnForm4FilledCorrectly",
                               "OnLargeMeasureIsEmpty",
                               "OnSmallMeasureIsEmpty",
                               "OnLargeMeasureHasPigment",
                               "OnSmallMeasureHasPigment",
                               "OnCantUseMeasureOnFormAreaBecauseFormAlreadyFilled",
                               "OnCantUseMeasureOnFormAreaBecauseTooMuchPigment",
                               "OnCantUseMeasureOnFormAreaBecauseNotEnoughPigment"};

// The extra text is appended to the square's properties, so a caller can add further properties
// such as Visible to the same object.
std::string Panel(const std::string& name, int id, int x, int y, const std::string& extra = "")
{
    return Object(name, "CPanel", Guid(kBench, id), SquareAt(x, y, 40) + extra);
}

// Both properties go together: one gives the length, the other turns the forced length on. The
// pour then lasts a known time without any animation content.
std::string Scenario(const std::string& name, int id, const std::string& time)
{
    return Object(name, "CScenario", Guid(kBench, id),
                  Property("Forced scenario time", time) + Property("Force scenario time", "1"));
}

// The bench: red, blue and yellow pigments with three mixtures of their own; form 1 wants five steps of
// red and blue, form 2 two of yellow, form 3 seven of red, form 4 five of blue and yellow. The pour
// scenarios last the time given ("" leaves the bowl's scenario out).
std::string BenchMap(const std::string& pourTime = "0.2", bool bowlScenario = true)
{
    // Colours are written red:green:blue:alpha. The mixtures are separate properties, not sums:
    // red and blue is 0.5:0:0.5, the exact value Form1 asks for. A form's colour has to repeat one
    // of the mixtures here for any pigments to reach it.
    std::string game = Property("Red", "1:0:0:1") + Property("Blue", "0:0:1:1") +
                       Property("Yellow", "1:1:0:1") + Property("Red and Yellow", "1:0.5:0:1") +
                       Property("Red and Blue", "0.5:0:0.5:1") + Property("Blue and Yellow", "0:0.5:0:1") +
                       Property("Form1 proper color", "0.5:0:0.5:1") + Property("Form1 proper steps", "5") +
                       Property("Form2 proper color", "1:1:0:1") + Property("Form2 proper steps", "2") +
                       Property("Form3 proper color", "1:0:0:1") + Property("Form3 proper steps", "7") +
                       Property("Form4 proper color", "0:0.5:0:1") + Property("Form4 proper steps", "5") +
                       Property("Fade Delay", "0.5");
    // Collects the child objects while the game string collects the references to them. Each
    // reference and its object must use the same id, so the two are built side by side in the
    // loops.
    std::string pieces;
    // One picture for each step the large measure can hold, with ids 11 to 17. They start hidden,
    // so a picture found visible in a test was shown by the game.
    for (int i = 1; i <= 7; ++i) {
        game += Property("Large step " + std::to_string(i) + " panel", Guid(kBench, 10 + i));
        pieces += Panel("L" + std::to_string(i), 10 + i, 700, 100 + 40 * i, Property("Visible", "0"));
    }
    // The small measure holds five steps, with picture ids 21 to 25.
    for (int i = 1; i <= 5; ++i) {
        game += Property("Small step " + std::to_string(i) + " panel", Guid(kBench, 20 + i));
        pieces += Panel("S" + std::to_string(i), 20 + i, 800, 100 + 40 * i, Property("Visible", "0"));
    }
    // Two panels in the same place, because the bowl cross-fades: one carries the old mixture
    // while the other brings in the new one.
    game += Property("Bowl panel 1", Guid(kBench, 30)) + Property("Bowl panel 2", Guid(kBench, 31));
    pieces += Panel("B1", 30, 500, 500, Property("Visible", "0")) +
              Panel("B2", 31, 500, 500, Property("Visible", "0"));
    // The index decides the object names used by the tests: Pour0 to Pour2 belong to the red, blue
    // and yellow pigments, Pour3 to the bowl, Pour4 to the large measure and Pour5 to the small
    // one. The parents array keeps the same order.
    const char* scenarios[6] = {"Pigment Red Scenario", "Pigment Blue Scenario", "Pigment Yellow Scenario",
                                "Bowl Scenario",        "Measure7 Scenario",     "Measure5 Scenario"};
    const char* parents[6] = {"Pigment Red Parent", "Pigment Blue Parent", "Pigment Yellow Parent",
                              "Bowl Parent",        "Measure7 Parent",     "Measure5 Parent"};
    for (int i = 0; i < 6; ++i) {
        // Index 3 is the bowl. With bowlScenario false both the reference and the scenario object
        // are left out, while the bowl's parent panel is still made.
        if (i != 3 || bowlScenario) {
            game += Property(scenarios[i], Guid(kBench, 40 + i));
            pieces += Scenario("Pour" + std::to_string(i), 40 + i, pourTime);
        }
        game += Property(parents[i], Guid(kBench, 50 + i));
        pieces += Panel("Parent" + std::to_string(i), 50 + i, 100 + 60 * i, 700);
    }
    // Dst0 is the bowl, Dst1 the outflow, Dst2 and Dst3 the measures and Dst4 to Dst7 the four
    // candle forms, with ids 60 to 67.
    const char* destinations[8] = {"Bowl Dst",    "Outflow Dst", "Measure7 Dst", "Measure5 Dst",
                                   "Candle1 Dst", "Candle2 Dst", "Candle3 Dst",  "Candle4 Dst"};
    for (int i = 0; i < 8; ++i) {
        game += Property(destinations[i], Guid(kBench, 60 + i));
        pieces += Panel("Dst" + std::to_string(i), 60 + i, 100 + 100 * i, 50);
    }
    game += Property("Particle effect", Guid(kBench, 70)) + Property("Bowl color panel", Guid(kBench, 71)) +
            Property("Measure7 color panel", Guid(kBench, 72)) +
            Property("Measure5 color panel", Guid(kBench, 73));
    pieces += Object("Drops", "CParticleEffect2D", Guid(kBench, 70), "") + Panel("BowlTint", 71, 300, 600) +
              Panel("LargeTint", 72, 350, 600) + Panel("SmallTint", 73, 400, 600);
    const char* containers[3] = {"Measure7", "Measure5", "Bowl"};
    // Ids 80 to 82, set 150 apart. Each container names the game (id 2) in its Minigame property,
    // and the game names the container in turn, so the link runs both ways.
    for (int i = 0; i < 3; ++i) {
        game += Property(containers[i], Guid(kBench, 80 + i));
        pieces += Object(containers[i], "CMixColorsItemObject", Guid(kBench, 80 + i),
                         SquareAt(200 + 150 * i, 400, 80) + Property("Minigame", Guid(kBench, 2)));
    }
    // A pigment pot that no property of the game refers to. It is there for the drag and grab
    // test, and has its own id 84 outside the containers' block.
    pieces += Object("RedPot", "CMixColorsItemObject", Guid(kBench, 84),
                     SquareAt(150, 250, 60) + Property("Minigame", Guid(kBench, 2)));
    // The two life-cycle events come first, at ids 100 and 101, which is why the bench's own
    // events start at 102.
    std::string logs = EventLogs(kBench, 100, {"OnFinished", "OnSkipped"});
    int id = 102;
    for (const char* event : kEvents)
        logs += EventLogs(kBench, id++, {event});
    // All pieces and logs are children of Game, which gives them the path Board.Game.Name that
    // Piece relies on.
    return Map(Object("Board", "CHierarchyRoot", Guid(kBench, 1), "",
                      Object("Game", "CMixColorsMinigame", Guid(kBench, 2), game, pieces + logs)));
}

} // namespace

// Fixture that opens the standard bench before each test. Tests act through Drop or the game's own
// methods, wait with UntilPoured, and compare what happened through BenchEvents and the whole
// state through Bench.
class MixColorsTest : public MinigameKit {
protected:
    // Points at the game of the bench opened last. Open replaces it, so a pointer to a piece taken
    // before a second Open belongs to the old bench.
    std::shared_ptr<CMixColorsMinigame> game;

    void SetUp() override
    {
        MinigameKit::SetUp();
        Open(BenchMap());
    }
    // Can be called again inside a test to swap the bench, as the save tests do. The assertion for
    // a missing game leaves only this function, since a fatal gtest failure returns from the
    // function it stands in and not from the calling test.
    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CMixColorsMinigame>("Board.Game");
        ASSERT_TRUE(game);
        Start(game);
    }
    // A drop as the content's wiring makes it: the game's script function called by name, then a frame.
    void Drop(const std::string& function)
    {
        // The lookup by name is part of what is tested: a script function that is renamed or no
        // longer registered leaves the call unbound, and the assertion prints the name. One frame
        // runs after the call, so checks that follow a Drop see the bench one frame into the pour.
        Function<void()> call;
        game->BindFunction(function, call);
        ASSERT_TRUE(call.IsBound()) << function;
        CallDelegate1(call, nullptr);
        Frame();
    }
    // The events of the bench's own (the game's life-cycle events left out) since the last call.
    std::vector<std::string> BenchEvents()
    {
        // The raised events form one growing list, and m_seen marks how far it has been read.
        // Calling this and ignoring the result therefore discards everything raised so far.
        std::vector<std::string> events;
        for (size_t i = m_seen; i < RaisedEvents().size(); ++i)
            if (RaisedEvents()[i] != "OnFinished" && RaisedEvents()[i] != "OnSkipped")
                events.push_back(RaisedEvents()[i]);
        // Moves past the life-cycle events as well, so they are not looked at again by the next
        // call.
        m_seen = RaisedEvents().size();
        return events;
    }
    // Takes the name relative to the game, so "Pour1" is looked up as Board.Game.Pour1. Callers
    // check the pointer before they rely on it.
    template <class T> std::shared_ptr<T> Piece(const std::string& name)
    {
        return Find<T>("Board.Game." + name);
    }
    // Puts the whole state into one line, so a single comparison also catches a change in a part
    // the test did not mean to touch. "bowl rb2 large 0 small rb5 forms 0000" means red and blue
    // in the bowl, an empty large measure, five steps of the same mixture in the small one and no
    // form filled.
    std::string Bench() const
    {
        // Flags and amounts are printed independently of each other. An empty measure that kept
        // its blue flag reads "b0", not "0", and some rules below depend on that difference.
        auto flags = [](bool r, bool b, bool y) {
            return std::string(r ? "r" : "") + (b ? "b" : "") + (y ? "y" : "");
        };
        std::string forms;
        // The first digit is form 1, so index 2 of the array is form 3.
        for (bool filled : game->m_FormInCorrectState)
            forms += filled ? "1" : "0";
        return "bowl " + flags(game->m_RedInBowl, game->m_BlueInBowl, game->m_YellowInBowl) +
               std::to_string(game->m_NumberOfColorsInBowl) + " large " +
               flags(game->m_RedInLarge, game->m_BlueInLarge, game->m_YellowInLarge) +
               std::to_string(game->m_StepsInLarge) + " small " +
               flags(game->m_RedInSmall, game->m_BlueInSmall, game->m_YellowInSmall) +
               std::to_string(game->m_StepsInSmall) + " forms " + forms;
    }
    // Waits for the pour in progress to end.
    void UntilPoured()
    {
        // Waits for the input lock, not for the pictures. It returns without a pour to wait for
        // when nothing is locked, and a cross-fade, which has a delay of its own, may still be
        // running afterwards.
        UntilIdle([this] { return !game->IsInputLocked(); });
    }

private:
    // Number of raised events already handed out or skipped by BenchEvents.
    size_t m_seen = 0;
};

TEST_F(MixColorsTest, ARoundOfPoursFillsEveryFormAndFinishesTheGame)
{
    // Form 1: red and blue in the bowl, five steps in the small measure, poured into form 1.
    Drop("OnRedPigmentDroppedOnBowl");
    // Each step of the round waits for the lock of the previous pour to lift, as a player would
    // have to.
    UntilPoured();
    Drop("OnBluePigmentDroppedOnBowl");
    UntilPoured();
    Drop("OnBowlDroppedOnSmallMeasure");
    // The amounts change with the drop, before the pour has ended. Filling a measure does not use
    // up the bowl: it still holds both pigments after giving five steps.
    EXPECT_EQ(Bench(), "bowl rb2 large 0 small rb5 forms 0000");
    UntilPoured();
    Drop("OnSmallMeasureDroppedOnForm1");
    UntilPoured();
    // The bowl keeps its mixture until it is poured out. With two pigments it is full, and the
    // yellow that comes next would be refused.
    Drop("OnBowlDroppedOnOutflow");
    UntilPoured();
    // Three events for the whole form: the pigments and the outflow fire none of the bench's own.
    // The filled form is reported before the emptied measure.
    EXPECT_EQ(BenchEvents(), (std::vector<std::string>{"OnSmallMeasureHasPigment", "OnForm1FilledCorrectly",
                                                       "OnSmallMeasureIsEmpty"}));
    // Form 2: yellow, seven steps, five of them into the small measure, the two left into form 2.
    Drop("OnYellowPigmentDroppedOnBowl");
    UntilPoured();
    Drop("OnBowlDroppedOnLargeMeasure");
    UntilPoured();
    // The small measure has room for five, so 7 - 5 = 2 steps stay in the large one, which is
    // exactly what form 2 wants.
    Drop("OnLargeMeasureDroppedOnSmallMeasure");
    EXPECT_EQ(Bench(), "bowl y1 large y2 small y5 forms 1000");
    UntilPoured();
    Drop("OnLargeMeasureDroppedOnForm2");
    UntilPoured();
    // The five yellow steps left over have to go before red is measured, because the bowl refuses
    // to pour while a measure holds another mixture.
    Drop("OnSmallMeasureDroppedOnOutflow");
    UntilPoured();
    Drop("OnBowlDroppedOnOutflow");
    UntilPoured();
    // Form 3 by the form area: seven steps of red.
    Drop("OnRedPigmentDroppedOnBowl");
    UntilPoured();
    Drop("OnBowlDroppedOnLargeMeasure");
    UntilPoured();
    // The form area is not told which form is meant. It finds form 3 by the red colour, and the
    // full large measure gives the seven steps wanted.
    Drop("OnLargeMeasureDroppedOnFormArea");
    UntilPoured();
    Drop("OnBowlDroppedOnOutflow");
    UntilPoured();
    // Form 4: blue and yellow, five steps.
    Drop("OnBluePigmentDroppedOnBowl");
    UntilPoured();
    Drop("OnYellowPigmentDroppedOnBowl");
    UntilPoured();
    Drop("OnBowlDroppedOnSmallMeasure");
    UntilPoured();
    // Three forms out of four are not enough.
    EXPECT_FALSE(game->IsFinished());
    Drop("OnSmallMeasureDroppedOnForm4");
    // The win comes with the drop itself and does not wait for the last pour, which is only waited
    // out at the end of the test.
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
    // The bowl still holds blue and yellow here, so the checks below cover a container that is not
    // empty as well as two that are.
    EXPECT_EQ(Bench(), "bowl by2 large 0 small 0 forms 1111");
    // A won bench takes no container in hand, whatever it holds.
    for (const char* name : {"Measure7", "Measure5", "Bowl"}) {
        auto container = Piece<CWidget>(name);
        ASSERT_TRUE(container);
        EXPECT_TRUE(container->GetNoInput()) << name;
        EXPECT_FALSE(container->IsEnabled()) << name;
    }
    UntilPoured();
}

// Each rule from a bench state: the events it fires (at most one refusal) and the bench it leaves.
struct RuleCase {
    // Also becomes the last part of the test's name, so it must be unique and use only letters,
    // digits and underscores, as gtest requires.
    const char* name;
    // Sets up the state by writing the game's members, so it runs none of the game's rules.
    std::function<void(CMixColorsMinigame&)> before;
    const char* drop;
    // Compared whole and in order. An empty list states that the drop fires none of the bench's
    // events.
    std::vector<std::string> events;
    // The expected Bench line after the drop. For a refusal it equals the state that was set up.
    const char* bench;
};

// Every case gets its own fixture, and so a freshly opened bench with nothing in it.
class MixColorsRuleTest : public MixColorsTest, public ::testing::WithParamInterface<RuleCase> {};

// The count is derived from the flags, so the two cannot disagree. True, true, false gives 2, a
// full bowl.
void Bowl(CMixColorsMinigame& g, bool r, bool b, bool y)
{
    g.m_RedInBowl = r;
    g.m_BlueInBowl = b;
    g.m_YellowInBowl = y;
    g.m_NumberOfColorsInBowl = int(r) + int(b) + int(y);
}
// Writes the members directly instead of calling SetLargeMeasure. That fires no event and starts
// no fade, and also allows states such as zero steps with a colour flag still set.
void Large(CMixColorsMinigame& g, int steps, bool r, bool b, bool y)
{
    g.m_StepsInLarge = steps;
    g.m_RedInLarge = r;
    g.m_BlueInLarge = b;
    g.m_YellowInLarge = y;
}
// The same for the small measure, with the same freedom to leave flags on an empty one.
void Small(CMixColorsMinigame& g, int steps, bool r, bool b, bool y)
{
    g.m_StepsInSmall = steps;
    g.m_RedInSmall = r;
    g.m_BlueInSmall = b;
    g.m_YellowInSmall = y;
}

TEST_P(MixColorsRuleTest, TheDropFiresItsEventsAndLeavesTheBench)
{
    const RuleCase& c = GetParam();
    c.before(*game);
    // Discards whatever was raised while the bench was opened, so the comparison below covers the
    // drop alone.
    BenchEvents();
    Drop(c.drop);
    EXPECT_EQ(BenchEvents(), c.events);
    EXPECT_EQ(Bench(), c.bench);
    // Lets an accepted pour run out before the fixture is taken down. After a refusal there is no
    // lock and nothing to wait for.
    UntilPoured();
}

// The cases also pin the order of the checks. On a named form an empty measure is ignored, a
// filled form is reported before a wrong colour, and the amount counts only when the colour fits:
// three yellow steps are too many for form 2, three red ones too few for form 3. On the form area
// an empty measure is reported as not enough.
INSTANTIATE_TEST_SUITE_P(
    Rules, MixColorsRuleTest,
    ::testing::Values(RuleCase{"PigmentOnAFullBowl",
                               [](CMixColorsMinigame& g) { Bowl(g, true, true, false); },
                               "OnRedPigmentDroppedOnBowl",
                               {"OnUsedPigmentOnFullBowl"},
                               "bowl rb2 large 0 small 0 forms 0000"},
                      RuleCase{"PigmentAlreadyInTheBowl",
                               [](CMixColorsMinigame& g) { Bowl(g, true, false, false); },
                               "OnRedPigmentDroppedOnBowl",
                               {},
                               "bowl r1 large 0 small 0 forms 0000"},
                      RuleCase{"OtherMixtureInTheSmallMeasure",
                               [](CMixColorsMinigame& g) {
                                   // Red and yellow is a mixture no form wants, yet the event is
                                   // the one about the other colour. So the measures' contents are
                                   // compared before the forms' needs, and the small measure
                                   // counts even though the drop is on the large one.
                                   Bowl(g, true, false, true);
                                   Small(g, 3, false, true, false);
                               },
                               "OnBowlDroppedOnLargeMeasure",
                               {"OnOtherColorInSmallOrLargeThanInBowl"},
                               "bowl ry2 large 0 small b3 forms 0000"},
                      RuleCase{"AnEmptyMeasureWithOldFlagsTakesTheBowl",
                               [](CMixColorsMinigame& g) {
                                   // A measure with zero steps does not count as holding a colour,
                                   // whatever its flags say. The old blue flag stays, which is why
                                   // the small measure reads b0 afterwards.
                                   Bowl(g, true, true, false);
                                   Small(g, 0, false, true, false);
                               },
                               "OnBowlDroppedOnLargeMeasure",
                               {"OnLargeMeasureHasPigment"},
                               "bowl rb2 large rb7 small b0 forms 0000"},
                      RuleCase{"AMixtureNoFormNeeds",
                               [](CMixColorsMinigame& g) { Bowl(g, true, false, true); },
                               "OnBowlDroppedOnSmallMeasure",
                               {"OnInsertingNotNeededColorToMeasure"},
                               "bowl ry2 large 0 small 0 forms 0000"},
                      RuleCase{"AMixtureOnlyAFilledFormNeeds",
                               [](CMixColorsMinigame& g) {
                                   // Form 3 is the only one that wants pure red. Once it is
                                   // filled, red is as unwanted as a mixture that no form asks
                                   // for.
                                   Bowl(g, true, false, false);
                                   g.m_FormInCorrectState[2] = true;
                               },
                               "OnBowlDroppedOnLargeMeasure",
                               {"OnInsertingNotNeededColorToMeasure"},
                               "bowl r1 large 0 small 0 forms 0010"},
                      RuleCase{"TheBowlTopsUpAMeasure",
                               [](CMixColorsMinigame& g) {
                                   // The same colour may be added to: three steps become seven,
                                   // the measure's full amount, in one drop.
                                   Bowl(g, true, false, false);
                                   Large(g, 3, true, false, false);
                               },
                               "OnBowlDroppedOnLargeMeasure",
                               {"OnLargeMeasureHasPigment"},
                               "bowl r1 large r7 small 0 forms 0000"},
                      RuleCase{"LargeIntoSmall",
                               [](CMixColorsMinigame& g) { Large(g, 7, false, false, true); },
                               "OnLargeMeasureDroppedOnSmallMeasure",
                               {"OnLargeMeasureHasPigment", "OnSmallMeasureHasPigment"},
                               "bowl 0 large y2 small y5 forms 0000"},
                      RuleCase{"LargeIntoAFullSmall",
                               [](CMixColorsMinigame& g) {
                                   // No room in the small measure, so no steps move and neither
                                   // measure reports a change.
                                   Large(g, 2, false, false, true);
                                   Small(g, 5, false, false, true);
                               },
                               "OnLargeMeasureDroppedOnSmallMeasure",
                               {},
                               "bowl 0 large y2 small y5 forms 0000"},
                      RuleCase{"SmallIntoLarge",
                               [](CMixColorsMinigame& g) {
                                   // The large measure has room for 7 - 4 = 3 steps, so 5 - 3 = 2
                                   // stay in the small one.
                                   Large(g, 4, true, false, false);
                                   Small(g, 5, true, false, false);
                               },
                               "OnSmallMeasureDroppedOnLargeMeasure",
                               {"OnLargeMeasureHasPigment", "OnSmallMeasureHasPigment"},
                               "bowl 0 large r7 small r2 forms 0000"},
                      RuleCase{"SmallIntoAFullLarge",
                               [](CMixColorsMinigame& g) {
                                   // The same in the other direction: a full large measure takes
                                   // nothing and no event is fired.
                                   Large(g, 7, true, false, false);
                                   Small(g, 5, true, false, false);
                               },
                               "OnSmallMeasureDroppedOnLargeMeasure",
                               {},
                               "bowl 0 large r7 small r5 forms 0000"},
                      RuleCase{"TheRightAmountIntoAForm",
                               [](CMixColorsMinigame& g) { Large(g, 2, false, false, true); },
                               "OnLargeMeasureDroppedOnForm2",
                               {"OnForm2FilledCorrectly", "OnLargeMeasureIsEmpty"},
                               "bowl 0 large 0 small 0 forms 0100"},
                      RuleCase{"TooLittleForAForm",
                               [](CMixColorsMinigame& g) { Large(g, 3, true, false, false); },
                               "OnLargeMeasureDroppedOnForm3",
                               {"OnCantUseMeasureOnFormAreaBecauseNotEnoughPigment"},
                               "bowl 0 large r3 small 0 forms 0000"},
                      RuleCase{"TooMuchForAForm",
                               [](CMixColorsMinigame& g) { Small(g, 3, false, false, true); },
                               "OnSmallMeasureDroppedOnForm2",
                               {"OnCantUseMeasureOnFormAreaBecauseTooMuchPigment"},
                               "bowl 0 large 0 small y3 forms 0000"},
                      RuleCase{"AWrongColourOnAFilledFormReportsTheFilledForm",
                               [](CMixColorsMinigame& g) {
                                   // Two reasons to refuse at once: red is wrong for the yellow
                                   // form 2, and the form is already filled. Only the second is
                                   // reported.
                                   Small(g, 3, true, false, false);
                                   g.m_FormInCorrectState[1] = true;
                               },
                               "OnSmallMeasureDroppedOnForm2",
                               {"OnCantUseMeasureOnFormBecauseFormIsFilled"},
                               "bowl 0 large 0 small r3 forms 0100"},
                      RuleCase{"AWrongColourForAForm",
                               [](CMixColorsMinigame& g) { Small(g, 2, true, false, false); },
                               "OnSmallMeasureDroppedOnForm2",
                               {"OnCantUseMeasureOnFormBecauseWrongColorOrSteps"},
                               "bowl 0 large 0 small r2 forms 0000"},
                      RuleCase{"AnEmptyMeasureOnAForm",
                               [](CMixColorsMinigame& g) { Small(g, 0, false, false, true); },
                               "OnSmallMeasureDroppedOnForm2",
                               {},
                               "bowl 0 large 0 small y0 forms 0000"},
                      RuleCase{"AnEmptyMeasureOnTheFormArea",
                               [](CMixColorsMinigame& g) { Small(g, 0, false, false, true); },
                               "OnSmallMeasureDroppedOnFormArea",
                               {"OnCantUseMeasureOnFormAreaBecauseNotEnoughPigment"},
                               "bowl 0 large 0 small y0 forms 0000"},
                      RuleCase{"TheFormAreaFindsTheFormByColour",
                               [](CMixColorsMinigame& g) { Small(g, 5, true, true, false); },
                               "OnSmallMeasureDroppedOnFormArea",
                               {"OnForm1FilledCorrectly", "OnSmallMeasureIsEmpty"},
                               "bowl 0 large 0 small 0 forms 1000"},
                      RuleCase{"TheFormAreaOnAFilledForm",
                               [](CMixColorsMinigame& g) {
                                   // Seven red steps would be right for form 3, so being filled is
                                   // the only reason left. The form area has its own event for
                                   // this, different from the one fired for a drop on the form
                                   // itself.
                                   Large(g, 7, true, false, false);
                                   g.m_FormInCorrectState[2] = true;
                               },
                               "OnLargeMeasureDroppedOnFormArea",
                               {"OnCantUseMeasureOnFormAreaBecauseFormAlreadyFilled"},
                               "bowl 0 large r7 small 0 forms 0010"},
                      RuleCase{"TheFormAreaWithAColourNoFormHas",
                               [](CMixColorsMinigame& g) { Large(g, 4, true, false, true); },
                               "OnLargeMeasureDroppedOnFormArea",
                               {},
                               "bowl 0 large ry4 small 0 forms 0000"},
                      RuleCase{"TheLargeMeasureIntoTheOutflowKeepsItsFlags",
                               [](CMixColorsMinigame& g) { Large(g, 4, true, false, false); },
                               "OnLargeMeasureDroppedOnOutflow",
                               {},
                               "bowl 0 large r0 small 0 forms 0000"},
                      RuleCase{"TheBowlIntoTheOutflow",
                               [](CMixColorsMinigame& g) { Bowl(g, false, true, true); },
                               "OnBowlDroppedOnOutflow",
                               {},
                               "bowl 0 large 0 small 0 forms 0000"}),
    [](const ::testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

TEST_F(MixColorsTest, ALevelChangeCrossFadesTheMeasuresPicturesAfterTheDelay)
{
    // Pictures are numbered by amount, so L3 is what the large measure shows at three steps and L7
    // at seven.
    auto l3 = Piece<CPanel>("L3");
    auto l7 = Piece<CPanel>("L7");
    auto s5 = Piece<CPanel>("S5");
    ASSERT_TRUE(l3 && l7 && s5);
    // Calls the setter directly rather than through a drop, so no pour or lock comes into play.
    // Finishing the flight then gives a settled starting picture.
    game->SetLargeMeasure(3, true, false, false);
    game->FinishFlight();
    EXPECT_TRUE(l3->IsVisible());
    EXPECT_FLOAT_EQ(l3->GetColor().a, 1.0f);
    // Setting the same amount only replaces the flags.
    BenchEvents();
    game->SetLargeMeasure(3, false, true, false);
    EXPECT_TRUE(BenchEvents().empty());
    EXPECT_EQ(Bench(), "bowl 0 large b3 small 0 forms 0000");

    game->SetLargeMeasure(7, true, false, false);
    float remaining = 0.0f;
    // The argument is filled in by the call. Here only the answer matters: a picture waiting to
    // fade in counts as in flight.
    EXPECT_TRUE(game->IsInFlight(remaining));
    // The new picture is already visible but fully transparent, and it has its colour before the
    // fade begins.
    EXPECT_FLOAT_EQ(l7->GetColor().a, 0.0f);
    EXPECT_TRUE(l7->IsVisible());
    EXPECT_EQ(l7->GetColor().r, 1.0f);
    EXPECT_EQ(l7->GetColor().b, 0.0f);
    // Nothing fades before the delay; after it the new picture is in and the old one out.
    Frames(10);
    // Ten frames have to stay shorter than the map's Fade Delay of 0.5 for this check to hold.
    EXPECT_FLOAT_EQ(l7->GetColor().a, 0.0f);
    // Waits for both halves of the cross-fade, the new picture at full alpha and the old one
    // hidden, because they need not end in the same frame.
    UntilIdle([&] { return l7->GetColor().a >= 1.0f && !l3->IsVisible(); });
    EXPECT_FALSE(game->IsInFlight(remaining));

    // A small measure waiting only for its fade-out is not in flight; an end of the transition completes a
    // cross-fade at once.
    game->SetSmallMeasure(5, true, false, false);
    game->FinishFlight();
    // No picture belongs to zero steps, so there is only the old one to fade out and nothing to
    // fade in.
    game->SetSmallMeasure(0, false, false, false);
    EXPECT_FALSE(game->IsInFlight(remaining));
    game->SetLargeMeasure(2, true, false, false);
    game->FinishFlight();
    auto l2 = Piece<CPanel>("L2");
    EXPECT_TRUE(l2->IsVisible());
    EXPECT_FLOAT_EQ(l2->GetColor().a, 1.0f);
    // Ending the flight hides the old picture and also brings its alpha down to zero.
    EXPECT_FALSE(l7->IsVisible());
    EXPECT_FLOAT_EQ(l7->GetColor().a, 0.0f);
    // An amount beyond the measure is ignored whole.
    game->SetLargeMeasure(8, false, false, true);
    // Eight is one more than the large measure holds and -1 is below empty. The yellow flag passed
    // with each is dropped too, so the large measure still reads r2.
    game->SetSmallMeasure(-1, false, false, true);
    EXPECT_EQ(Bench(), "bowl 0 large r2 small 0 forms 0000");
}

TEST_F(MixColorsTest, TheBowlFadesInItsFirstPigmentAndCrossFadesToTheMixture)
{
    // After a change B1 carries the mixture the bowl had before and B2 the one it has now.
    auto b1 = Piece<CPanel>("B1");
    auto b2 = Piece<CPanel>("B2");
    ASSERT_TRUE(b1 && b2);
    Drop("OnRedPigmentDroppedOnBowl");
    // There was nothing in the bowl before the first pigment, so there is no old picture to show.
    EXPECT_FALSE(b1->IsVisible());
    EXPECT_EQ(b1->GetColor().g, 1.0f); // the mixture of nothing: white
    EXPECT_TRUE(b2->IsVisible());
    EXPECT_FLOAT_EQ(b2->GetColor().a, 0.0f);
    EXPECT_EQ(b2->GetColor().r, 1.0f);
    EXPECT_EQ(b2->GetColor().g, 0.0f);
    UntilPoured();
    // A separate wait for the fade, because the pour lasts 0.2 while the fade only starts after a
    // delay of 0.5. The next drop must begin from a finished picture.
    UntilIdle([&] { return b2->GetColor().a >= 1.0f; });
    Drop("OnBluePigmentDroppedOnBowl");
    // The old red moves to B1 at full alpha, while B2 starts again from transparent with the new
    // mixture. The bowl therefore shows no gap between the two.
    EXPECT_TRUE(b1->IsVisible());
    EXPECT_FLOAT_EQ(b1->GetColor().a, 1.0f);
    // Zero blue tells red apart from the white that B1 had after the first pigment.
    EXPECT_EQ(b1->GetColor().b, 0.0f);       // red
    EXPECT_FLOAT_EQ(b2->GetColor().r, 0.5f); // red and blue
    EXPECT_FLOAT_EQ(b2->GetColor().a, 0.0f);
    UntilIdle([&] { return b2->GetColor().a >= 1.0f && !b1->IsVisible(); });
    // Emptied: both panels hidden at once.
    UntilPoured();
    Drop("OnBowlDroppedOnOutflow");
    // Checked one frame after the drop, so emptying the bowl does not wait for a fade as a change
    // of mixture does.
    EXPECT_FALSE(b1->IsVisible());
    EXPECT_FALSE(b2->IsVisible());
}

TEST_F(MixColorsTest, APourLocksTheInputOnlyWhileItsScenarioRuns)
{
    std::shared_ptr<CCursor> cursor = MinigameCursor();
    CActiveWidgetsFilter* filter = GetEngineActiveWidgetsFilter();
    ASSERT_TRUE(cursor && filter);
    auto parent = Piece<CWidget>("Parent0");
    auto bowlDestination = Piece<CWidget>("Dst0");
    auto pour = Piece<CScenario>("Pour0");
    auto bowl = Piece<CWidget>("Bowl");
    ASSERT_TRUE(parent && bowlDestination && pour && bowl);

    Drop("OnRedPigmentDroppedOnBowl");
    // Still playing after the frame that Drop runs, so the checks that follow see the middle of
    // the pour.
    EXPECT_TRUE(pour->IsPlaying());
    EXPECT_TRUE(game->IsInputLocked());
    // The lock has three visible parts: the game's own flag, an entry hidden in the cursor, and
    // the filter that keeps input from the widgets. Each has to be undone at the end, or the
    // player is left without cursor or input.
    EXPECT_FALSE(cursor->IsEntryVisible(CMixColorsMinigame::kPourCursorState));
    EXPECT_FALSE(filter->IsAllowed(bowl));
    EXPECT_FLOAT_EQ(parent->GetWorldPosition().x, bowlDestination->GetWorldPosition().x);
    // The bowl now holds red and takes input once the pour has ended.
    UntilPoured();
    EXPECT_TRUE(cursor->IsEntryVisible(CMixColorsMinigame::kPourCursorState));
    EXPECT_TRUE(filter->IsAllowed(bowl));
    // The filter and the widget's own flag are separate. The filter opens because the pour ended,
    // while the flag is off because the bowl now holds something.
    EXPECT_FALSE(bowl->GetNoInput());

    // A pause in the middle of a pour lifts the lock.
    Drop("OnBluePigmentDroppedOnBowl");
    // Makes sure there is a lock to lift. Without it the checks after the pause could pass for a
    // pour that never locked.
    ASSERT_TRUE(game->IsInputLocked());
    game->PauseGame();
    EXPECT_FALSE(game->IsInputLocked());
    EXPECT_TRUE(cursor->IsEntryVisible(CMixColorsMinigame::kPourCursorState));
    EXPECT_TRUE(filter->IsAllowed(bowl));
    game->StartGame();
    // Waits for the scenario itself. The pause has already lifted the lock, so UntilPoured would
    // return while the pour was still playing.
    UntilIdle([&] { return !Piece<CScenario>("Pour1")->IsPlaying(); });

    // So does a skip, which only finishes the game.
    Drop("OnBowlDroppedOnOutflow");
    ASSERT_TRUE(game->IsInputLocked());
    // The helper gets the lifted lock as its condition, since the skip comes in the middle of a
    // pour.
    ExpectSolvedAfterSkip(game, [this] { return !game->IsInputLocked(); });
    EXPECT_TRUE(filter->IsAllowed(bowl));
    // The skip finishes the game without filling a form. The bowl is empty because of the drop on
    // the outflow before it.
    EXPECT_EQ(Bench(), "bowl 0 large 0 small 0 forms 0000");
}

TEST_F(MixColorsTest, APourWhoseScenarioNeverRunsChangesTheBenchAndLocksNothing)
{
    // The bowl's pour scenario left out, or one that ends the moment it starts.
    for (const std::string& map : {BenchMap("0.2", false), BenchMap("0")}) {
        // Opens each variant in place of the bench from SetUp, so both start empty.
        Open(map);
        Drop("OnRedPigmentDroppedOnBowl");
        UntilPoured();
        Drop("OnBowlDroppedOnLargeMeasure");
        // There is no wait before these checks: the lock must already be off one frame after the
        // drop.
        EXPECT_FALSE(game->IsInputLocked());
        EXPECT_TRUE(GetEngineActiveWidgetsFilter()->IsAllowed(Piece<CWidget>("Bowl")));
        EXPECT_TRUE(MinigameCursor()->IsEntryVisible(CMixColorsMinigame::kPourCursorState));
        // The state does not depend on the scenario. The measure is filled to seven although no
        // pour was seen.
        EXPECT_EQ(Bench(), "bowl r1 large r7 small 0 forms 0000");
    }
}

TEST_F(MixColorsTest, APieceDraggedOrGrabbedReturnsToItsPlace)
{
    auto pot = Piece<CMixColorsItemObject>("RedPot");
    ASSERT_TRUE(pot);
    // A copy, taken before the piece moves, so it still holds the starting place after the
    // gestures.
    const vec2 home = pot->GetPosition();
    SDragGestureEventInfo drag;
    drag.renderLayer = 13;
    drag.position = vec2{600.0f, 300.0f};
    pot->DragStart(&drag);
    // The layer comes from the gesture's record, so a dragged piece is drawn on the layer given
    // there until it is put down.
    EXPECT_EQ(pot->GetRenderLayer(), 13);
    pot->DragUpdate(&drag);
    EXPECT_NE(pot->GetPosition().x, home.x);
    pot->DragEnd(&drag);
    // Layer and place are back right after DragEnd, with no frame run in between.
    EXPECT_EQ(pot->GetRenderLayer(), CMixColorsItemObject::kRestingLayer);
    EXPECT_FLOAT_EQ(pot->GetPosition().x, home.x);
    EXPECT_FLOAT_EQ(pot->GetPosition().y, home.y);

    std::shared_ptr<CCursor> cursor = MinigameCursor();
    ASSERT_TRUE(cursor);
    SGrabGestureEventInfo grab;
    grab.renderLayer = 12;
    grab.position = vec2{300.0f, 600.0f};
    pot->GrabStart(&grab);
    EXPECT_FALSE(cursor->IsEntryVisible(CMixColorsItemObject::kGrabCursorState));
    pot->GrabUpdate(&grab);
    // The gesture position is in world space, so the world position is compared here, while the
    // return home is checked by the piece's own position.
    EXPECT_FLOAT_EQ(pot->GetWorldPosition().y, 600.0f);
    // A cancelled grab has to clean up like one that ended: the cursor entry hidden by GrabStart
    // must come back.
    pot->GrabCancel(&grab);
    EXPECT_TRUE(cursor->IsEntryVisible(CMixColorsItemObject::kGrabCursorState));
    EXPECT_FLOAT_EQ(pot->GetPosition().y, home.y);

    // A flight back onto an emptied container takes its input away again.
    auto bowl = Piece<CMixColorsItemObject>("Bowl");
    ASSERT_TRUE(bowl);
    // Turns the input on by hand for a bowl that holds nothing, so the flight's end has something
    // to correct.
    bowl->SetNoInput(false);
    bowl->ItemFlightEnd();
    EXPECT_TRUE(bowl->GetNoInput());
}

TEST_F(MixColorsTest, ASaveInTheMiddleKeepsTheBench)
{
    // These steps leave a trace in each kind of state: red through the large measure fills form 3,
    // and the bowl, which keeps its red, takes blue on top. Large measure and small measure end
    // empty.
    Drop("OnRedPigmentDroppedOnBowl");
    UntilPoured();
    Drop("OnBowlDroppedOnLargeMeasure");
    UntilPoured();
    Drop("OnLargeMeasureDroppedOnFormArea");
    UntilPoured();
    Drop("OnBluePigmentDroppedOnBowl");
    UntilPoured();
    // The helper gets one function that describes the state and one that opens a saved board in a
    // given form. The second goes through Open, so game points at the loaded bench from then on.
    ExpectBoardSurvivesSaveAndLoad([this] { return Bench(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    // Compared with a fixed line as well, because a state that was already wrong before the save
    // would pass a comparison of before and after.
    EXPECT_EQ(Bench(), "bowl rb2 large 0 small 0 forms 0010");
    // Plays on from the loaded bench.
    Drop("OnBowlDroppedOnSmallMeasure");
    // Form 1 still wants red and blue, so the drop is accepted. This shows that the loaded flags
    // and filled forms are used by the rules and not just displayed.
    EXPECT_EQ(Bench(), "bowl rb2 large 0 small rb5 forms 0010");
    UntilPoured();
}

// A save that gives a measure more steps than it holds: kept at what it holds, warned of once, and a pour
// of the large measure into the small one adds the two levels without overflowing.
TEST_F(MixColorsTest, ASavedLevelBeyondAMeasureIsKeptAtWhatItHoldsAndPoursOn)
{
    std::string saved = BenchMap();
    // Includes the game's own Guid, so the values are inserted into the game's object and not into
    // one of the items that also refer to it.
    const std::string schema = "CLASSNAME=\"CMixColorsMinigame\" GUID=\"" + Guid(kBench, 2) + "\"><SCHEMA>";
    // If the map's text is ever written differently, this stops the test before the insert would
    // use a position that was not found.
    ASSERT_NE(saved.find(schema), std::string::npos);
    // 2147483647 is the largest 32-bit signed integer. Adding the small measure's one step to it
    // unchecked would overflow, which is undefined behaviour for signed numbers.
    saved.insert(saved.find(schema) + schema.size(),
                 Property("StepsInLarge", "2147483647") + Property("RedInLarge", "1") +
                     Property("StepsInSmall", "1") + Property("RedInSmall", "1"));
    // Created before Open, because the warning is raised while the bench loads.
    ErrorLogCounter log(nullptr, LOG_WARNING);
    Open(saved);
    EXPECT_EQ(log.count({"'Game': \"StepsInLarge\""}), 1) << log.last();
    // The level is cut down to the seven steps the large measure holds, and the flag and the other
    // measure are taken as saved.
    EXPECT_EQ(Bench(), "bowl 0 large r7 small r1 forms 0000");
    Drop("OnLargeMeasureDroppedOnSmallMeasure");
    UntilPoured();
    // The small measure had room for 5 - 1 = 4 steps, so 7 - 4 = 3 remain in the large one.
    EXPECT_EQ(Bench(), "bowl 0 large r3 small r5 forms 0000");
}

} // namespace MinigameTest

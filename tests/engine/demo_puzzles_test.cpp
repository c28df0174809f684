// The demo's "Puzzles" page, played through the real shell with real clicks: the menu's "Puzzles" button
// opens the page; each game of the rotating collection opens in the collection's map (loaded once for the
// whole test) with the HUD's minigame controls and its help line, plays through real input to its end (a
// finish that the skip did not make) and shows its tick on the page; the fast-forward's solve finishes each
// game; the arrow leads back, and the ticks are kept in the player's save slot of the puzzles.
#include "demo_puzzles.h"

#include "minigames/rotating/gears_labyrinth_minigame.h"
#include "minigames/rotating/match_scrollable_parts_minigame.h"
#include "minigames/rotating/rotate_two_parts_minigame.h"
#include "minigames/rotating/rotating_fields_minigame.h"
#include "minigames/rotating/switchable_field.h"
#include "minigames/rotating/toggle_linked_buttons_minigame.h"
#include "widgets/toggle_button.h"

#include <algorithm>
#include <array>
#include <iterator>

using namespace Tovik;
using namespace DemoTest;

namespace {

const char* const kRotatingGames[] = {"RotatingFields", "CheckConditions", "LinkedButtons",
                                      "RotateTwoParts", "ScrollableParts", "SwitchableFields",
                                      "GearsLabyrinth"};
constexpr int kRotatingGameCount = int(std::size(kRotatingGames));

struct DemoPuzzlesTest : DemoPuzzlesFixture {
    DemoPuzzlesTest()
        : DemoPuzzlesFixture({0, "Rotating", "RotatingPuzzles", "RotatingScene",
                              std::vector<std::string>(std::begin(kRotatingGames), std::end(kRotatingGames))})
    {
    }

    // ---- the scripted solves, each reading its board and playing only real clicks

    void SolveTheFields()
    {
        for (int i = 1; i <= 3; ++i) {
            auto field = InGame<CRotatingField>("RotatingFields", "Field" + std::to_string(i));
            ASSERT_TRUE(field);
            const size_t n = field->m_Textures.size();
            ASSERT_EQ(n, 4u);
            const int turns = int((field->m_CorrectTextureNumber + n - field->m_StartTextureNumber) % n);
            EXPECT_GT(turns, 0) << "the shuffle leaves no drum on its picture";
            for (int t = 0; t < turns; ++t) {
                ClickOn(InGame<CWidget>("RotatingFields", "Button" + std::to_string(i)));
                ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return field->IsTurning(); }));
            }
            EXPECT_EQ(field->m_StartTextureNumber, field->m_CorrectTextureNumber);
        }
        ClickOn(InGame<CWidget>("RotatingFields", "Check"));
    }
    // The drums publish their move: the hint button turns the first drum that does not show its picture,
    // one step, and nothing else; once every drum shows its picture it presses the check.
    void ExpectTheDrumsHintToTurnTheFirstWrongDrum()
    {
        std::vector<std::shared_ptr<CRotatingField>> fields;
        for (int i = 1; i <= 3; ++i)
            fields.push_back(InGame<CRotatingField>("RotatingFields", "Field" + std::to_string(i)));
        for (const auto& field : fields)
            ASSERT_TRUE(field);
        // Each drum starts at least one turn short: two presses leave one still to turn.
        for (int press = 0; press < 2; ++press) {
            SCOPED_TRACE(press);
            std::vector<uint32_t> before;
            for (const auto& field : fields)
                before.push_back(field->m_StartTextureNumber);
            size_t first = 0;
            while (first < fields.size() && before[first] == fields[first]->m_CorrectTextureNumber)
                ++first;
            ASSERT_LT(first, fields.size()) << "the shuffled board is not solved";
            // (The button may still be charging: it is pressed until it answers.)
            for (int tries = 0; tries < 12 && !fields[first]->IsTurning(); ++tries) {
                Click(872 + 32, 16 + 32);
                Play(1.0 / 30);
                if (!fields[first]->IsTurning())
                    Play(0.5);
            }
            EXPECT_TRUE(fields[first]->IsTurning());
            ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return fields[first]->IsTurning(); }));
            for (size_t i = 0; i < fields.size(); ++i)
                EXPECT_EQ(fields[i]->m_StartTextureNumber, i == first ? (before[i] + 1) % 4 : before[i]) << i;
            // The hint recharges before it takes the next press.
            Play(1.0);
        }
    }
    // Presses the HUD's hint button until the hint makes its move (the button may still be charging).
    template <class Moving> void PressTheHintUntil(Moving moving)
    {
        for (int tries = 0; tries < 12 && !moving(); ++tries) {
            Click(872 + 32, 16 + 32);
            Play(1.0 / 30);
            if (!moving())
                Play(0.5);
        }
        EXPECT_TRUE(moving()) << "the hint makes a move";
    }
    // The two sides publish their moves: the hint turns, on the first side with an arrow not upright, that
    // side's arrows that are not upright and only those, following the turns the player made before.
    void ExpectTheTwoSidesHintToTurnTheArrowsThatAreWrong()
    {
        std::shared_ptr<CRotatingPart> parts[4];
        const char* const names[4] = {"LeftYellow", "LeftBlue", "RightYellow", "RightBlue"};
        for (int i = 0; i < 4; ++i) {
            parts[i] = InGame<CRotatingPart>("RotateTwoParts", names[i]);
            ASSERT_TRUE(parts[i]) << names[i];
        }
        auto turning = [&] {
            return std::any_of(std::begin(parts), std::end(parts),
                               [](const auto& p) { return p->IsTurning(); });
        };
        auto expectAngles = [&](std::array<int, 4> angles) {
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(parts[i]->m_CurrentAngle, angles[i]) << names[i];
        };
        expectAngles({315, 315, 45, 90});
        // The player turns the left yellow arrow upright on its own.
        ClickOn(InGame<CWidget>("RotateTwoParts", "ChooseYellow"));
        ClickOn(InGame<CWidget>("RotateTwoParts", "TurnLeft"));
        ASSERT_NO_FATAL_FAILURE(UntilIdle(turning));
        expectAngles({0, 315, 45, 90});
        // The hint turns the left blue arrow alone (the yellow one is upright), then both right arrows.
        ASSERT_NO_FATAL_FAILURE(PressTheHintUntil(turning));
        EXPECT_FALSE(parts[0]->IsTurning());
        EXPECT_TRUE(parts[1]->IsTurning());
        ASSERT_NO_FATAL_FAILURE(UntilIdle(turning));
        expectAngles({0, 0, 45, 90});
        Play(1.0);
        ASSERT_NO_FATAL_FAILURE(PressTheHintUntil(turning));
        ASSERT_NO_FATAL_FAILURE(UntilIdle(turning));
        expectAngles({0, 0, 0, 45});
        EXPECT_FALSE(Game("RotateTwoParts")->IsFinished()) << "the right blue arrow is still an eighth away";
        Play(1.0);
    }
    // The levers publish their move: the hint throws the first lever that does not stand as the card shows,
    // and nothing else; two presses finish the game (the middle lever starts right).
    void ExpectTheLeversHintToThrowTheFirstWrongLever()
    {
        std::shared_ptr<CToggleButton> levers[3];
        for (int i = 0; i < 3; ++i) {
            levers[i] = InGame<CToggleButton>("CheckConditions", "Lever" + std::to_string(i + 1));
            ASSERT_TRUE(levers[i]);
        }
        auto up = [&] {
            return std::array<bool, 3>{levers[0]->IsToggled(), levers[1]->IsToggled(),
                                       levers[2]->IsToggled()};
        };
        ASSERT_EQ(up(), (std::array<bool, 3>{false, false, false})) << "every lever starts down";
        ASSERT_NO_FATAL_FAILURE(PressTheHintUntil([&] { return levers[0]->IsToggled(); }));
        EXPECT_EQ(up(), (std::array<bool, 3>{true, false, false})) << "only the first lever was thrown";
        EXPECT_FALSE(Game("CheckConditions")->IsFinished());
        Play(1.0);
        ASSERT_NO_FATAL_FAILURE(PressTheHintUntil([&] { return levers[2]->IsToggled(); }));
        EXPECT_EQ(up(), (std::array<bool, 3>{true, false, true})) << "the right lever is left as it stands";
        Play(0.1);
        EXPECT_TRUE(Game("CheckConditions")->IsFinished()) << "the levers stand as the card shows";
    }
    // The windows publish their move: the hint switches the first window that does not show its wanted
    // picture on to its next picture, as a click does, and leaves the other alone; pressed again and again
    // it finishes the game.
    void ExpectTheWindowsHintToSwitchTheFirstWrongWindow()
    {
        std::shared_ptr<CSwitchableField> fields[2];
        for (int i = 0; i < 2; ++i) {
            fields[i] = InGame<CSwitchableField>("SwitchableFields", "Field" + std::to_string(i + 1));
            ASSERT_TRUE(fields[i]);
            ASSERT_FALSE(fields[i]->IsSolved()) << "window " << i + 1 << " starts on another picture";
        }
        std::shared_ptr<CBaseMinigame> game = Game("SwitchableFields");
        for (int press = 0; press < 8 && !game->IsFinished(); ++press) {
            SCOPED_TRACE(press);
            const int first = fields[0]->IsSolved() ? 1 : 0;
            const int before[2] = {fields[0]->m_CurrentPosition, fields[1]->m_CurrentPosition};
            const int pictures = int(fields[first]->m_Objects.size());
            ASSERT_GT(pictures, 1);
            ASSERT_NO_FATAL_FAILURE(PressTheHintUntil([&] { return fields[first]->IsBusy(); }));
            EXPECT_FALSE(fields[1 - first]->IsBusy());
            ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return fields[first]->IsBusy(); }));
            EXPECT_EQ(fields[first]->m_CurrentPosition, (before[first] + 1) % pictures);
            EXPECT_EQ(fields[1 - first]->m_CurrentPosition, before[1 - first]);
            Play(1.0);
        }
        EXPECT_TRUE(game->IsFinished()) << "the hint's moves show every window's picture";
    }
    void SolveTheLevers()
    {
        for (int i : {1, 3})
            ClickOn(InGame<CWidget>("CheckConditions", "Lever" + std::to_string(i)));
        Play(0.1);
    }
    // A lamp turns over with its neighbours: the solver tries every set of presses on the board as it is and
    // plays the smallest that lights every lamp.
    void SolveTheLamps()
    {
        std::vector<std::shared_ptr<CLinkedToggleButton>> lamps;
        for (int i = 1; i <= 9; ++i)
            lamps.push_back(InGame<CLinkedToggleButton>("LinkedButtons", "Lamp" + std::to_string(i)));
        for (const auto& lamp : lamps)
            ASSERT_TRUE(lamp);
        auto index = [&](const std::shared_ptr<CLinkedToggleButton>& lamp) {
            for (size_t i = 0; i < lamps.size(); ++i)
                if (lamps[i] == lamp)
                    return int(i);
            return -1;
        };
        int best = -1;
        for (int set = 0; set < 512; ++set) {
            std::vector<bool> on;
            for (const auto& lamp : lamps)
                on.push_back(lamp->m_Toggled);
            for (int i = 0; i < 9; ++i) {
                if (!(set & (1 << i)))
                    continue;
                on[i] = !on[i];
                for (auto& link : lamps[i]->m_ConnectedButtons)
                    if (int j = index(link.Lock()); j >= 0)
                        on[j] = !on[j];
            }
            if (std::all_of(on.begin(), on.end(), [](bool b) { return b; }) &&
                (best < 0 || __builtin_popcount(set) < __builtin_popcount(best)))
                best = set;
        }
        ASSERT_GT(best, 0) << "the board is solvable and not solved at the start";
        for (int i = 0; i < 9; ++i)
            if (best & (1 << i))
                ClickOn(lamps[i]);
    }
    // Side by side: the turns each colour's arrow of the side needs; both colours turned together while
    // both need turns, then the colour still short alone (a solved colour turns no more).
    void SolveTheTwoSides()
    {
        for (const char* side : {"Left", "Right"}) {
            const bool clockwise = std::string(side) == "Left";
            std::shared_ptr<CRotatingPart> parts[2];
            int needs[2];
            const char* const colours[2] = {"Yellow", "Blue"};
            for (int c = 0; c < 2; ++c) {
                parts[c] = InGame<CRotatingPart>("RotateTwoParts", std::string(side) + colours[c]);
                ASSERT_TRUE(parts[c]);
                const int eighths = parts[c]->m_CurrentAngle / 45;
                needs[c] = clockwise ? (8 - eighths) % 8 : eighths;
                EXPECT_GT(needs[c], 0) << side << colours[c] << " starts turned away";
            }
            const int together = std::min(needs[0], needs[1]);
            auto turn = [&](const std::string& choice, int times) {
                if (times <= 0)
                    return;
                ClickOn(InGame<CWidget>("RotateTwoParts", "Choose" + choice));
                for (int t = 0; t < times; ++t) {
                    ClickOn(InGame<CWidget>("RotateTwoParts", std::string("Turn") + side));
                    UntilIdle([&] { return parts[0]->IsTurning() || parts[1]->IsTurning(); });
                }
            };
            turn("Both", together);
            turn(needs[0] > together ? "Yellow" : "Blue", std::max(needs[0], needs[1]) - together);
            for (int c = 0; c < 2; ++c)
                EXPECT_EQ(parts[c]->m_CurrentAngle, 0) << side << colours[c];
        }
    }
    // Strip by strip from the left (the left strip takes the middle one along): each dragged by the way
    // round that is shorter to its target, again while it is still off by more than the tolerance (a drag's
    // first movement is dropped); the drag that brings the last within the tolerance glides them all home.
    void SolveTheStrips()
    {
        auto game = InGame<CMatchScrollablePartsMinigame>("ScrollableParts");
        ASSERT_TRUE(game);
        for (int i = 1; i <= 3; ++i) {
            auto part = InGame<CScrollablePart>("ScrollableParts", "Strip" + std::to_string(i));
            ASSERT_TRUE(part);
            EXPECT_GT(part->GetOffsetDistance(), int(game->m_ScrollOffsetTolerance)) << "strip " << i;
            for (int drags = 0; drags < 6 && !part->IsGliding() &&
                                part->GetOffsetDistance() > int(game->m_ScrollOffsetTolerance);
                 ++drags) {
                const int total = part->m_TotalHeight;
                int delta = ((part->m_EndOffset - part->m_StartOffset) % total + total) % total;
                if (delta > total / 2)
                    delta -= total;
                const vec2 at = part->GetWorldPosition() + vec2{part->GetWidth() / 2, part->GetHeight() / 2};
                // Dragging up scrolls the strip forwards.
                Drag(int(at.x), int(at.y), int(at.x), int(at.y) - delta);
                Play(1.0 / 30);
            }
        }
        ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return !game->IsFinished(); }));
    }
    // Each window clicked, a switch let come to rest before the next click, until it shows its wanted
    // picture; the game reads the windows and finishes once both do.
    void SolveTheWindows()
    {
        for (int i = 1; i <= 2; ++i) {
            auto field = InGame<CSwitchableField>("SwitchableFields", "Field" + std::to_string(i));
            ASSERT_TRUE(field);
            EXPECT_FALSE(field->IsSolved()) << "window " << i << " starts on another picture";
            std::shared_ptr<CHierarchyObject2D> shown =
                field->m_Objects[size_t(field->m_CurrentPosition)].Lock();
            ASSERT_TRUE(shown);
            EXPECT_NEAR(shown->GetWorldPosition().x, field->GetWorldPosition().x, 0.5f)
                << "window " << i << " shows its start picture";
            for (int clicks = 0; clicks < 4 && !field->IsSolved(); ++clicks) {
                ClickOn(field);
                ASSERT_NO_FATAL_FAILURE(UntilIdle([&] { return field->IsBusy(); }));
            }
            EXPECT_TRUE(field->IsSolved());
            if (i == 1) {
                EXPECT_FALSE(Game("SwitchableFields")->IsFinished()) << "one window right is not enough";
            }
        }
        Play(0.1);
    }
    // The knob pulled from where it rests towards a point past the goal, again while the game runs (the
    // gear holds the knob while it turns, and the knob slows as it nears the pointer); each pull is let
    // coast to its stop. The goal's "OnPathpointPassed" finishes the game.
    void SolveTheLabyrinth()
    {
        auto handle = InGame<CGearsLabyrinthHandle>("GearsLabyrinth", "Handle");
        auto goal = InGame<CGLPathpoint>("GearsLabyrinth", "Goal");
        ASSERT_TRUE(handle && goal);
        std::shared_ptr<CBaseMinigame> game = Game("GearsLabyrinth");
        for (int pulls = 0; pulls < 8 && !game->IsFinished(); ++pulls) {
            const vec2 from = handle->GetWorldPosition();
            const vec2 past = goal->GetWorldPosition() + vec2{80.0f, 0.0f};
            Drag(int(from.x), int(from.y), int(past.x), int(past.y));
            Play(CGearsLabyrinthMinigame::kCoastSeconds + 0.1);
        }
        EXPECT_NEAR(handle->GetWorldPosition().x, goal->GetWorldPosition().x, 1.0f);
    }
    // After the fast-forward's solve, the board shows its solution: the arrows upright, the strips on their
    // parts of the picture, the windows on their wanted pictures (they switch to them as a click would).
    void ExpectTheBoardShownSolved(int index)
    {
        const std::string& name = collection.games[size_t(index)];
        if (name == "RotateTwoParts") {
            for (const char* part : {"LeftYellow", "LeftBlue", "RightYellow", "RightBlue"})
                EXPECT_EQ(InGame<CRotatingPart>(name, part)->m_CurrentAngle, 0) << part;
        }
        if (name == "ScrollableParts") {
            for (int i = 1; i <= 3; ++i) {
                auto strip = InGame<CScrollablePart>(name, "Strip" + std::to_string(i));
                ASSERT_TRUE(strip);
                EXPECT_EQ(strip->GetOffsetDistance(), 0) << "strip " << i;
            }
        }
        if (name == "SwitchableFields") {
            // The pictures land on the way back to the page.
            ASSERT_NO_FATAL_FAILURE(WaitFor("PuzzlesPage"));
            for (int i = 1; i <= 2; ++i) {
                auto field = InGame<CSwitchableField>(name, "Field" + std::to_string(i));
                ASSERT_TRUE(field);
                ASSERT_FALSE(field->m_ValidObjects.empty());
                EXPECT_EQ(field->m_CurrentPosition, field->m_ValidObjects[0]) << "window " << i;
                auto shown = field->m_Objects[size_t(field->m_CurrentPosition)].Lock();
                ASSERT_TRUE(shown);
                EXPECT_NEAR(shown->GetWorldPosition().x, field->GetWorldPosition().x, 0.5f) << "window " << i;
                EXPECT_NEAR(shown->GetWorldPosition().y, field->GetWorldPosition().y, 0.5f) << "window " << i;
            }
        }
    }
    void Solve(int index)
    {
        switch (index) {
        case 0:
            return SolveTheFields();
        case 1:
            return SolveTheLevers();
        case 2:
            return SolveTheLamps();
        case 3:
            return SolveTheTwoSides();
        case 4:
            return SolveTheStrips();
        case 5:
            return SolveTheWindows();
        default:
            return SolveTheLabyrinth();
        }
    }
};

// Every game of the collection, one after another in one run of the game: entered from the page, solved
// by clicks, finished without the skip, and ticked on the page.
TEST_F(DemoPuzzlesTest, EveryGameSolvedThroughRealInputFinishesAndShowsItsTickOnThePage)
{
    PlayEveryGameThroughRealInput([this](int i) { Solve(i); });
}

// The fast-forward solves a minigame through the framework's skip path: it ends every game finished. The
// drums' hint turns the first wrong drum first, the two sides' the arrows that are wrong.
TEST_F(DemoPuzzlesTest, TheFastForwardsSolveFinishesEveryGame)
{
    FastForwardEveryGame(
        [this](int i) {
            if (i == 0) {
                ExpectTheDrumsHintToTurnTheFirstWrongDrum();
            }
            if (i == 3) {
                ExpectTheTwoSidesHintToTurnTheArrowsThatAreWrong();
            }
        },
        [this](int i) { ExpectTheBoardShownSolved(i); });
}

// The picture windows' hint, pressed again and again, switches the first window that is wrong, one step a
// press, until both show their pictures and the game is finished.
TEST_F(DemoPuzzlesTest, TheWindowsHintSwitchesTheFirstWrongWindowOneStepAPress)
{
    ASSERT_NO_FATAL_FAILURE(OpenThePage());
    ASSERT_NO_FATAL_FAILURE(ChooseTheCollection());
    ASSERT_NO_FATAL_FAILURE(EnterTheGame(5));
    ASSERT_NO_FATAL_FAILURE(ExpectTheWindowsHintToSwitchTheFirstWrongWindow());
    ASSERT_NO_FATAL_FAILURE(WaitFor("PuzzlesPage"));
    EXPECT_TRUE(Tick(kRotatingGames[5])->IsVisibleInTree());
}

// Games left in the middle keep running, put away, while another game of their map is shown: the hint
// answers the game shown (its help line as the remark) and never makes a move on a game put away.
TEST_F(DemoPuzzlesTest, TheHintAnswersTheGameShownNotTheGamesLeftRunningBehindIt)
{
    ASSERT_NO_FATAL_FAILURE(OpenThePage());
    ASSERT_NO_FATAL_FAILURE(ChooseTheCollection());
    for (int left : {0, 1, 3, 5, 6}) {
        ASSERT_NO_FATAL_FAILURE(EnterTheGame(left));
        ASSERT_NO_FATAL_FAILURE(BackToThePage());
        EXPECT_TRUE(Game(kRotatingGames[left])->IsRunning()) << kRotatingGames[left] << " runs on, put away";
    }
    std::vector<std::shared_ptr<CRotatingField>> drums;
    for (int i = 1; i <= 3; ++i)
        drums.push_back(InGame<CRotatingField>("RotatingFields", "Field" + std::to_string(i)));
    std::vector<uint32_t> pictures;
    for (const auto& drum : drums) {
        ASSERT_TRUE(drum);
        pictures.push_back(drum->m_StartTextureNumber);
    }
    auto lever = InGame<CToggleButton>("CheckConditions", "Lever1");
    ASSERT_TRUE(lever);
    ASSERT_NO_FATAL_FAILURE(EnterTheGame(2));
    std::shared_ptr<CWidget> remark = Find<CWidget>("Puzzles_Rotating.HUDScene.HeroRemark");
    std::shared_ptr<CLabel> text = Find<CLabel>("Puzzles_Rotating.HUDScene.HeroRemark.RemarkText");
    ASSERT_TRUE(remark && text);
    for (int press = 0; press < 3; ++press) {
        SCOPED_TRACE(press);
        // The button charged (the content's start, then each hint), then one press.
        Play(4.5);
        ASSERT_FALSE(remark->IsVisibleInTree());
        PressTheHint();
        Play(0.5);
        EXPECT_TRUE(remark->IsVisibleInTree()) << "the hint answers the lamps";
        EXPECT_EQ(text->GetText(), Game(kRotatingGames[2])->m_HelpText);
        for (size_t i = 0; i < drums.size(); ++i) {
            EXPECT_FALSE(drums[i]->IsTurning()) << "drum " << i + 1;
            EXPECT_EQ(drums[i]->m_StartTextureNumber, pictures[i]) << "drum " << i + 1;
        }
        EXPECT_FALSE(lever->IsToggled()) << "no lever of the levers put away is thrown";
    }
}

// The whole way as a player goes it: the menu's button opens the page, its tabs switch between the
// collections' lists, the arrow leads back from a game left
// in the middle, a game plays to its end and leads back to the page with the game ticked, the arrow leads on
// to the menu; after a restart the page still shows the
// tick (it is kept in the player's save slot of the puzzles).
TEST_F(DemoPuzzlesTest, ThePageOpensFromTheMenuAGamePlaysToItsEndAndItsTickIsKept)
{
    ASSERT_NO_FATAL_FAILURE(OpenThePage());
    // A tab shows its collection's list and puts this one away; the first tab brings it back.
    ASSERT_NO_FATAL_FAILURE(ChooseTheTab(1, "Title"));
    EXPECT_FALSE(OnPage<CWidget>("List_Rotating")->IsVisibleInTree());
    EXPECT_FALSE(OnPage<CWidget>("Tab_Rotating.Chosen")->IsVisibleInTree());
    ASSERT_NO_FATAL_FAILURE(ChooseTheTab(0, "Rotating"));
    EXPECT_FALSE(OnPage<CWidget>("List_Title")->IsVisibleInTree());
    // A game left in the middle by the arrow: back on the page, unticked; it keeps running put away while
    // the next game, shown, has the HUD.
    ASSERT_NO_FATAL_FAILURE(EnterTheGame(0));
    ASSERT_NO_FATAL_FAILURE(BackToThePage());
    EXPECT_FALSE(Tick(kRotatingGames[0])->IsVisibleInTree());
    ASSERT_NO_FATAL_FAILURE(EnterTheGame(2));
    EXPECT_TRUE(Game(kRotatingGames[0])->IsActive());
    // The hint of a game without published moves is its help line, as the hero's remark.
    // (The button may still be charging from the content's start: it is pressed until it answers.)
    std::shared_ptr<CWidget> remark = Find<CWidget>("Puzzles_Rotating.HUDScene.HeroRemark");
    ASSERT_TRUE(remark);
    for (int press = 0; press < 12 && !remark->IsVisibleInTree(); ++press) {
        Click(872 + 32, 16 + 32);
        Play(0.5);
    }
    EXPECT_TRUE(remark->IsVisibleInTree()) << "the hint shows the help line";
    std::shared_ptr<CLabel> text = Find<CLabel>("Puzzles_Rotating.HUDScene.HeroRemark.RemarkText");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->GetText(), Game(kRotatingGames[2])->m_HelpText);
    ASSERT_NO_FATAL_FAILURE(BackToThePage());
    // The levers' hint throws the levers that are wrong, one a press, and finishes the game.
    ASSERT_NO_FATAL_FAILURE(EnterTheGame(1));
    ASSERT_NO_FATAL_FAILURE(ExpectTheLeversHintToThrowTheFirstWrongLever());
    EXPECT_TRUE(Game(kRotatingGames[1])->IsFinished());
    ASSERT_NO_FATAL_FAILURE(WaitFor("PuzzlesPage"));
    EXPECT_TRUE(Tick(kRotatingGames[1])->IsVisibleInTree());
    EXPECT_FALSE(Tick(kRotatingGames[0])->IsVisibleInTree());
    Click(24 + 48, 680 + 32);
    ASSERT_NO_FATAL_FAILURE(WaitFor("MainMenu"));

    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_NO_FATAL_FAILURE(OpenThePage());
    EXPECT_TRUE(Tick(kRotatingGames[1])->IsVisibleInTree()) << "the tick is kept with the player";
    EXPECT_FALSE(Tick(kRotatingGames[0])->IsVisibleInTree());
}

} // namespace

// The snow dome played through the real input routing: a click selects a part and lights its neighbours
// (through the map's path points), a click on a lit neighbour swaps the two parts' sets, and the swap that
// leaves every part on the set solving its kind finishes the game. The first start scrambles the board by
// seeded neighbour swaps; a skip shows the solution; a save in the middle keeps the arrangement; a part
// whose texture no set owns is not solved, a board without parts shuffles nothing, and parts that are gone
// are passed over.
#include "../kit/minigame_kit.h"

#include "minigames/mazes/snowdome_minigame.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kSnowdome = 173;
const char* const kSetNames[3] = {"a", "b", "c"};
const char* const kKindNames[3] = {"top", "right", "left"};

std::string DomeGuid(int n)
{
    return Guid(kSnowdome, n);
}

std::string Texture(int set, int kind)
{
    return std::string(kSetNames[set]) + "_" + kKindNames[kind] + ".png";
}

// Part i of kind i at x = 200 + 200 i, starting on set i (solved before the scramble); its path point at
// the same place, linked to the next one.
std::string DomeMap(bool withParts = true)
{
    std::string parts, points, sets;
    for (int i = 0; i < 3 && withParts; ++i) {
        parts += Object("Part" + std::to_string(i), "CSnowdomeElement", DomeGuid(10 + i),
                        SquareAt(200 + 200 * i, 300, 120) + Property("Part type", std::to_string(i)) +
                            Property("Texture Name", Texture(i, i)));
        points += Object("Point" + std::to_string(i), "CPathpoint", DomeGuid(20 + i),
                         Property("Position", std::to_string(200 + 200 * i) + ":300") +
                             (i < 2 ? Property("Next pathpoints", DomeGuid(21 + i)) : ""));
    }
    for (int s = 0; s < 3; ++s)
        sets +=
            Object(std::string("Set_") + kSetNames[s], "CSnowdomeTextureSet", DomeGuid(30 + s),
                   Property("Top texture", Texture(s, 0)) + Property("Right texture", Texture(s, 1)) +
                       Property("Left texture", Texture(s, 2)) + Property("Solution for", std::to_string(s)));
    return Map(Object("Board", "CHierarchyRoot", DomeGuid(1), "",
                      Object("Game", "CSnowdomeMinigame", DomeGuid(2), "",
                             parts + points + sets + EventLogs(kSnowdome, 40, {"OnFinished", "OnSkipped"}))));
}

} // namespace

class SnowdomeTest : public MinigameKit {
protected:
    std::shared_ptr<CSnowdomeMinigame> game;
    std::vector<std::shared_ptr<CSnowdomeElement>> parts;

    void SetUp() override
    {
        MinigameKit::SetUp();
        Open(DomeMap());
    }
    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CSnowdomeMinigame>("Board.Game");
        ASSERT_TRUE(game);
        parts.clear();
        for (int i = 0; i < 3; ++i)
            if (auto part = Find<CSnowdomeElement>("Board.Game.Part" + std::to_string(i)))
                parts.push_back(part);
        Start(game);
    }
    // The set each part carries, by its texture: "abc" when solved.
    std::string Board() const
    {
        std::string board;
        for (const auto& part : parts) {
            char carried = '?';
            for (int s = 0; s < 3; ++s)
                if (part->GetTextureName() == Texture(s, part->m_PartType))
                    carried = kSetNames[s][0];
            board += carried;
        }
        return board;
    }
    // The swaps that sort the board, found breadth first over the parts' neighbours as the game sees them.
    std::vector<std::pair<size_t, size_t>> SolveBySwaps()
    {
        std::map<std::string, std::pair<std::string, std::pair<size_t, size_t>>> from;
        std::deque<std::string> open{Board()};
        from[Board()] = {Board(), {0, 0}};
        while (!open.empty()) {
            std::string s = open.front();
            open.pop_front();
            if (s == "abc") {
                std::vector<std::pair<size_t, size_t>> swaps;
                for (std::string at = s; at != Board(); at = from[at].first)
                    swaps.insert(swaps.begin(), from[at].second);
                return swaps;
            }
            for (size_t i = 0; i < parts.size(); ++i) {
                std::vector<std::shared_ptr<CSnowdomeElement>> neighbours;
                game->CollectNeighbours(*parts[i], neighbours);
                for (const auto& neighbour : neighbours) {
                    const size_t j = size_t(std::find(parts.begin(), parts.end(), neighbour) - parts.begin());
                    std::string next = s;
                    std::swap(next[i], next[j]);
                    if (from.emplace(next, std::make_pair(s, std::make_pair(i, j))).second)
                        open.push_back(next);
                }
            }
        }
        ADD_FAILURE() << "no swaps sort " << Board();
        return {};
    }
};

TEST_F(SnowdomeTest, TheFirstStartScramblesTheBoardBySwapsOfNeighbours)
{
    // Seeded: the same scramble every run, each part still carrying one of the three sets.
    EXPECT_NE(Board(), "abc");
    std::string sorted = Board();
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, "abc");
    EXPECT_FALSE(game->IsFinished());
}

TEST_F(SnowdomeTest, AClickSelectsAPartAndLightsItsNeighboursAndASecondClickDeselects)
{
    Tap(parts[1]);
    EXPECT_TRUE(parts[1]->IsSelected());
    EXPECT_TRUE(parts[0]->IsCandidate());
    EXPECT_TRUE(parts[2]->IsCandidate());
    EXPECT_EQ(parts[1]->GetColor(), (color{1.0f, 0.5f, 0.5f, 1.0f}));
    EXPECT_EQ(parts[0]->GetColor(), (color{0.5f, 1.0f, 0.5f, 1.0f}));
    Tap(parts[1]);
    EXPECT_FALSE(game->GetSelected());
    EXPECT_FALSE(parts[0]->IsMarked());
    EXPECT_FALSE(parts[2]->IsMarked());
    // The first part's only neighbour is the second: the third stays unmarked.
    Tap(parts[0]);
    EXPECT_TRUE(parts[1]->IsCandidate());
    EXPECT_FALSE(parts[2]->IsMarked());
}

TEST_F(SnowdomeTest, TheSwapsOfTheSearchPlayedByClicksFinishTheGame)
{
    std::vector<std::pair<size_t, size_t>> swaps = SolveBySwaps();
    if (swaps.empty()) // the scramble left it sorted: a swap there and back
        swaps = {{0, 1}, {0, 1}};
    for (const auto& [from, to] : swaps) {
        Tap(parts[from]);
        Tap(parts[to]);
    }
    EXPECT_EQ(Board(), "abc");
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

TEST_F(SnowdomeTest, ASkipShowsTheSolutionAndFinishes)
{
    Tap(parts[0]);
    ExpectSolvedAfterSkip(game, [this] { return Board() == "abc"; });
}

TEST_F(SnowdomeTest, ASaveInTheMiddleKeepsTheArrangementAndIsNotScrambledAgain)
{
    Tap(parts[0]);
    Tap(parts[1]);
    ExpectBoardSurvivesSaveAndLoad([this] { return Board(); },
                                   [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    std::vector<std::pair<size_t, size_t>> swaps = SolveBySwaps();
    if (swaps.empty())
        swaps = {{0, 1}, {0, 1}};
    for (const auto& [from, to] : swaps) {
        Tap(parts[from]);
        Tap(parts[to]);
    }
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(SnowdomeTest, APartWhoseTextureNoSetOwnsIsNotSolved)
{
    for (const auto& part : parts)
        part->SetTextureName(Texture(int(part->m_PartType), int(part->m_PartType)));
    parts[2]->SetTextureName("painted_over.png");
    EXPECT_FALSE(parts[2]->IsSolved());
    game->CheckSolved();
    EXPECT_FALSE(game->IsFinished());
    // A swap with it changes neither part.
    game->SwapElements(*parts[1], *parts[2], true);
    EXPECT_EQ(parts[2]->GetTextureName(), "painted_over.png");
    EXPECT_FALSE(game->IsFinished());
}

TEST_F(SnowdomeTest, ABoardWithoutPartsShufflesNothingAndASkipFinishesIt)
{
    Open(DomeMap(false));
    EXPECT_TRUE(game->GetElements().empty());
    ExpectSolvedAfterSkip(game, [] { return true; });
}

TEST_F(SnowdomeTest, APartThatIsGoneIsPassedOver)
{
    for (const auto& part : parts)
        part->SetTextureName(Texture(int(part->m_PartType), int(part->m_PartType)));
    parts[0]->SetTextureName(Texture(1, 0)); // the first two carry each other's sets
    parts[1]->SetTextureName(Texture(0, 1));
    map->DeleteObject(parts[2]);
    parts.pop_back();
    game->CheckSolved();
    EXPECT_FALSE(game->IsFinished());
    Tap(parts[0]);
    Tap(parts[1]);
    EXPECT_EQ(Board(), "ab");
    EXPECT_TRUE(game->IsFinished());
}

} // namespace MinigameTest

// The snow dome on the demo's "Puzzles" page (a game of the mazes collection in a map of its own), played
// through the real shell with real clicks: it opens from its tab, its scrambled parts are swapped back by
// the swaps a breadth-first search over the parts' neighbours finds, it finishes by play and shows its tick
// on the page; the fast-forward's solve finishes it.
#include "demo_puzzles.h"

#include "minigames/mazes/snowdome_minigame.h"

#include <algorithm>
#include <deque>
#include <map>

using namespace Tovik;
using namespace DemoTest;

namespace {

struct DemoSnowdomePuzzlesTest : DemoPuzzlesFixture {
    DemoSnowdomePuzzlesTest()
        : DemoPuzzlesFixture({7, "Snowdome", "SnowdomePuzzles", "SnowdomeScene", {"Snowdome"}})
    {
    }

    std::vector<std::shared_ptr<CSnowdomeElement>> Parts() const
    {
        std::vector<std::shared_ptr<CSnowdomeElement>> parts;
        for (int i = 0; i < 6; ++i)
            parts.push_back(InGame<CSnowdomeElement>("Snowdome", "Part" + std::to_string(i)));
        return parts;
    }
    // The set each part carries, as the index of its set in the sets' order: "012012" when solved.
    static std::string Board(CSnowdomeMinigame& game,
                             const std::vector<std::shared_ptr<CSnowdomeElement>>& parts)
    {
        std::string board;
        for (const auto& part : parts) {
            std::shared_ptr<CSnowdomeTextureSet> set =
                game.FindTextureSet(part->GetTextureName(), part->m_PartType);
            board += set ? char('0' + set->m_SolutionFor) : '?';
        }
        return board;
    }
    void SolveTheDome()
    {
        auto game = std::dynamic_pointer_cast<CSnowdomeMinigame>(Game("Snowdome"));
        ASSERT_TRUE(game);
        const std::vector<std::shared_ptr<CSnowdomeElement>> parts = Parts();
        for (const auto& part : parts)
            ASSERT_TRUE(part);
        // Breadth first over the swaps of neighbours, as the game finds them.
        const std::string start = Board(*game, parts);
        std::map<std::string, std::pair<std::string, std::pair<size_t, size_t>>> from{
            {start, {start, {0, 0}}}};
        std::deque<std::string> open{start};
        std::string end;
        while (!open.empty() && end.empty()) {
            const std::string s = open.front();
            open.pop_front();
            if (s == "012012" && s != start) {
                end = s;
                break;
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
        ASSERT_FALSE(end.empty()) << "no swaps sort " << start;
        std::vector<std::pair<size_t, size_t>> swaps;
        for (std::string at = end; at != start || swaps.empty(); at = from[at].first) {
            swaps.insert(swaps.begin(), from[at].second);
            if (from[at].first == start)
                break;
        }
        for (const auto& [a, b] : swaps) {
            ASSERT_FALSE(game->IsFinished());
            ClickAt(parts[a]->GetWorldPosition());
            Play(0.5); // two clicks on one spot within the double-click time are one double click
            ClickAt(parts[b]->GetWorldPosition());
            Play(0.5);
        }
    }
};

TEST_F(DemoSnowdomePuzzlesTest, TheDomeSolvedThroughRealInputFinishesAndShowsItsTickOnThePage)
{
    PlayEveryGameThroughRealInput([this](int) { SolveTheDome(); });
}

TEST_F(DemoSnowdomePuzzlesTest, TheFastForwardsSolveFinishesTheDome)
{
    FastForwardEveryGame();
}

} // namespace

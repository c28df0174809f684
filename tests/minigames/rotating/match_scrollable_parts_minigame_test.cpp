// The match scrollable parts minigame played through the real input routing: a drag scrolls a strip (its
// first movement dropped) and its linked strips by their multiple; a drag that ends with every strip within
// the tolerance glides them onto their targets and finishes; a skip finishes; a paused game ignores drags;
// a save in the middle loads into the same board without a new random start. The "Game description"
// reader keeps only well-formed links to existing parts and keeps multipliers and scrolls within bounds.
#include "rotating_board.h"

#include "minigames/rotating/match_scrollable_parts_minigame.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace MinigameTest {

using namespace Tovik;
using namespace TovikTest;

namespace {

constexpr int kScrolls = 59;

std::string ScrollGuid(int n)
{
    return Guid(kScrolls, n, 9100);
}

std::string StripAt(const std::string& name, int id, int x, int start, int end)
{
    return Object(name, "CScrollablePart", ScrollGuid(id),
                  SquareAt(x, 300) + Property("Texture Name", "strip.png") + Property("Total height", "100") +
                      Property("Start offset", std::to_string(start)) +
                      Property("End offset", std::to_string(end)));
}

// Three strips: dragging A scrolls B as far (0;1;1); C is on its own. A and B are 40 short of their
// targets, C 20; the line "5;0;1" names no part and is dropped.
std::string ScrollsMap(bool randomize = false)
{
    return Map(Object("Board", "CHierarchyRoot", ScrollGuid(1), "",
                      Object("Game", "CMatchScrollablePartsMinigame", ScrollGuid(2),
                             Property("Game description", "0;1;1\\n5;0;1") +
                                 Property("Randomize start offset", randomize ? "1" : "0"),
                             StripAt("A", 10, 200, 0, 40) + StripAt("B", 11, 400, 10, 50) +
                                 StripAt("C", 12, 600, 30, 50) +
                                 EventLogs(kScrolls, 3, {"OnFinished", "OnSkipped"}, 9100))));
}

} // namespace

class MatchScrollablePartsTest : public MinigameKit {
protected:
    std::shared_ptr<CMatchScrollablePartsMinigame> game;
    std::shared_ptr<CScrollablePart> a, b, c;

    void SetUp() override
    {
        MinigameKit::SetUp();
        Open(ScrollsMap());
    }
    void Open(const std::string& saved, SaveForm form = SaveForm::Xml)
    {
        Load(saved, form);
        game = Find<CMatchScrollablePartsMinigame>("Board.Game");
        a = Find<CScrollablePart>("Board.Game.A");
        b = Find<CScrollablePart>("Board.Game.B");
        c = Find<CScrollablePart>("Board.Game.C");
        ASSERT_TRUE(game && a && b && c);
        Start(game);
    }
    // Drags the strip up by the given distance in steps of 5 (a scroll forwards).
    void DragUp(const std::shared_ptr<CScrollablePart>& strip, float distance)
    {
        const vec2 at = ScreenPositionOf(strip);
        Drag(at, {at.x, at.y - distance}, int(distance / 5.0f));
    }
    std::vector<int> Offsets() const { return {a->m_StartOffset, b->m_StartOffset, c->m_StartOffset}; }
};

TEST_F(MatchScrollablePartsTest, DragsScrollTheLinkedStripsAndTheDragThatFitsThemAllGlidesAndFinishes)
{
    ASSERT_EQ(game->GetLinks().size(), 1u); // "5;0;1" names no part
    DragUp(c, 25);
    // The first movement of the drag is dropped: C moves 20 of the 25, within the tolerance of its target.
    EXPECT_GT(c->m_StartOffset, 30);
    EXPECT_LE(c->GetOffsetDistance(), 10);
    EXPECT_EQ(a->m_StartOffset, 0); // C has no links
    EXPECT_FALSE(a->IsGliding());   // A and B are still far off: no glide

    DragUp(a, 45);
    EXPECT_GT(a->m_StartOffset, 30);
    EXPECT_EQ(b->m_StartOffset, (a->m_StartOffset + 10) % 100); // B followed A by as much
    EXPECT_TRUE(a->IsGliding() && b->IsGliding() && c->IsGliding());
    EXPECT_FALSE(game->IsFinished());
    UntilIdle([&] { return game->IsFinished(); }, 60);
    EXPECT_EQ(Offsets(), (std::vector<int>{40, 50, 50}));
    EXPECT_EQ(Raised("OnFinished"), 1);
    EXPECT_EQ(Raised("OnSkipped"), 0);
}

TEST_F(MatchScrollablePartsTest, ASkipPutsEveryStripOnItsTargetAndFinishes)
{
    DragUp(c, 10);
    ExpectSolvedAfterSkip(game, [this] { return Offsets() == std::vector<int>{40, 50, 50}; });
}

TEST_F(MatchScrollablePartsTest, APausedGameIgnoresDragsAndResumesOnTheSameBoard)
{
    DragUp(c, 25);
    const std::vector<int> before = Offsets();
    game->PauseGame();
    DragUp(a, 45);
    EXPECT_EQ(Offsets(), before);
    game->StartGame();
    EXPECT_EQ(Offsets(), before);
    DragUp(a, 45);
    UntilIdle([&] { return game->IsFinished(); }, 60);
}

TEST_F(MatchScrollablePartsTest, ASaveInTheMiddleLoadsIntoTheSameBoardWithoutANewRandomStart)
{
    Close();
    Open(ScrollsMap(true));
    EXPECT_TRUE(game->m_LoadedFromSave);
    DragUp(c, 25);
    // Dealt once: the loaded board keeps its offsets.
    ExpectBoardSurvivesSaveAndLoad(
        [this] {
            std::string text;
            for (int offset : Offsets())
                text += std::to_string(offset) + " ";
            return text;
        },
        [this](const std::string& saved, SaveForm form) { Open(saved, form); });
    ASSERT_EQ(game->GetLinks().size(), 1u);
    game->SkipGame();
    EXPECT_TRUE(game->IsFinished());
}

TEST(ScrollLinksTest, OnlyWellFormedLinksToExistingPartsAreKeptWithBoundedMultipliers)
{
    struct Case {
        const char* text;
        std::vector<std::vector<int>> links; // source, target, multiplier
    } cases[] = {
        {"0;1;1\\n0;2;-2", {{0, 1, 1}, {0, 2, -2}}},
        {"0;1;3;\\n0;1\\n5;0;1\\n\\n-1;0;1", {}},       // four fields, two, out of range, blank, negative
        {" 1; 2;2\r\\n2;0;3x", {{1, 2, 2}, {2, 0, 3}}}, // atoi's reading: blanks before, junk after
        {"0;1;99999999999\\n1;0;-99999999999", {{0, 1, kMaxScrollMultiplier}, {1, 0, -kMaxScrollMultiplier}}},
        {"4294967296;0;1\\n0;4294967297;1", {}}, // indices that wrap an int name no part
        {"a;b;c", {{0, 0, 0}}},                  // no digits read 0
    };
    for (const Case& test : cases) {
        std::vector<SScrollLinkIndices> links;
        std::string error;
        ASSERT_TRUE(ReadScrollLinks(test.text, 3, links, error)) << test.text;
        std::vector<std::vector<int>> got;
        for (const SScrollLinkIndices& link : links)
            got.push_back({link.source, link.target, link.multiplier});
        EXPECT_EQ(got, test.links) << test.text;
    }
    std::vector<SScrollLinkIndices> links;
    std::string error;
    EXPECT_FALSE(ReadScrollLinks(std::string(100000, '0'), 3, links, error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(links.empty());
}

TEST_F(MatchScrollablePartsTest, HugeLinkedScrollsStayWithinTheStrip)
{
    Close();
    std::string text = ScrollsMap();
    const std::string from = "0;1;1\\n5;0;1";
    text.replace(text.find(from), from.size(), "0;1;99999999999\\n0;2;-99999999999");
    Open(text);
    ASSERT_EQ(game->GetLinks().size(), 2u);
    EXPECT_EQ(game->GetLinks()[0].multiplier, kMaxScrollMultiplier);
    a->Scroll(std::numeric_limits<float>::max());
    game->PropagateScroll(*a, std::numeric_limits<float>::max());
    game->PropagateScroll(*a, -std::numeric_limits<float>::infinity());
    a->Scroll(std::numeric_limits<float>::quiet_NaN());
    for (int offset : Offsets()) {
        EXPECT_GE(offset, 0);
        EXPECT_LT(offset, 100);
    }
}

} // namespace MinigameTest

// Every board of the demo's "Puzzles" page played twice from its map, with the same seed and the same
// input: once with the update walk passing by the objects at rest, once with every object updated every
// frame. The board, in its saved form, is the same after every frame of both: passing resting objects by
// changes nothing a frame does, nor the order in which the objects with work are updated.
#include "page_boards.h"
#include "title_board.h"

#include "hierarchy/hierarchy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace TitleTest {
namespace page_board_rest_walk {

using namespace Tovik;

constexpr int kFrames = 64;
constexpr float kStep = 1.0f / 30.0f;

const std::vector<SPageBoard>& Boards()
{
    static const auto* boards = new std::vector<SPageBoard>(ListPageBoards());
    return *boards;
}

// The saved form with every identifier written as the number of its first appearance: the objects a
// board makes in play take new identifiers in each run, in the same order.
std::string NumberedIdentifiers(const std::string& text)
{
    std::map<std::string, size_t> numbers;
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    const auto guidChar = [](char c) { return (c >= '0' && c <= '9') || c == ':' || c == '-'; };
    while (i < text.size()) {
        if (!guidChar(text[i])) {
            out += text[i++];
            continue;
        }
        size_t end = i;
        while (end < text.size() && guidChar(text[end]))
            ++end;
        const std::string token = text.substr(i, end - i);
        if (std::count(token.begin(), token.end(), ':') == 10) {
            const size_t number = numbers.emplace(token, numbers.size()).first->second;
            out += "#" + std::to_string(number);
        } else {
            out += token;
        }
        i = end;
    }
    return out;
}

// The walk's setting is put back however the case ends.
struct SPassingBy {
    explicit SPassingBy(bool on) { CHierarchyObject::SetPassingByAtRest(on); }
    ~SPassingBy() { CHierarchyObject::SetPassingByAtRest(true); }
};

class PageBoardRestWalkTest : public TitleBoardTest, public ::testing::WithParamInterface<size_t> {
protected:
    // The board's saved form after each frame of one play: the pointer presses and lets go over a grid
    // of points of the screen, one point every few frames, and drags once across the middle.
    std::vector<std::string> Play(const std::string& text, bool passingBy)
    {
        const SPassingBy setting(passingBy);
        Close();
        Seed(1);
        std::srand(1);
        map = CHierarchy::Create(false);
        map->LoadXmlDocument(TovikPuzzleBoards::ParseMap(text, PageMaps()[Board().map].name), true,
                             PageMaps()[Board().map].name);
        map->Activate();
        TovikPuzzleBoards::StartGames(map->GetRoot());
        auto low = GameTest::LowLevelInput();
        // Each play starts with the pointer in the same place, up, over nothing.
        if (low)
            low->OnMouseMove(vec2{1.0f, 1.0f}, 0);
        Frame(kStep);
        std::vector<std::string> frames;
        for (int frame = 0; frame < kFrames; ++frame) {
            if (low) {
                const int point = frame / 4;
                const vec2 at{160.0f + 235.0f * float(point % 4), 150.0f + 230.0f * float(point / 4 % 3)};
                if (frame % 4 == 0)
                    low->OnMouseMove(at, 0);
                if (frame % 4 == 1)
                    low->OnMouseButtonDown(at, 0, 0);
                if (frame % 4 == 2)
                    low->OnMouseMove(at + vec2{40.0f, 25.0f}, 0);
                if (frame % 4 == 3)
                    low->OnMouseButtonUp(at + vec2{40.0f, 25.0f}, 0, 0);
            }
            Frame(kStep);
            frames.push_back(NumberedIdentifiers(Save(MinigameTest::SaveForm::Xml)));
        }
        Close();
        return frames;
    }
    const SPageBoard& Board() const { return Boards()[GetParam()]; }
};

// Where two saved forms first differ, with what comes before it.
std::string FirstDifference(const std::string& a, const std::string& b)
{
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    const size_t from = at > 300 ? at - 300 : 0;
    return "at byte " + std::to_string(at) + "\npassing by: " + a.substr(from, 400) +
           "\nevery object: " + b.substr(from, 400);
}

TEST_P(PageBoardRestWalkTest, PassingRestingObjectsByChangesNothingAFrameDoes)
{
    const std::string text = BoardText(Board());
    ASSERT_FALSE(text.empty()) << Board().name;
    const std::vector<std::string> passed = Play(text, true);
    // A fresh engine for the second play: the first may leave a piece in the hand or a cursor set.
    TearDown();
    engine.Stop();
    SetUp();
    const std::vector<std::string> walked = Play(text, false);
    ASSERT_EQ(passed.size(), walked.size());
    for (size_t frame = 0; frame < passed.size(); ++frame)
        ASSERT_EQ(passed[frame] == walked[frame], true) << Board().name << ", frame " << frame << ":\n"
                                                        << FirstDifference(passed[frame], walked[frame]);
}

INSTANTIATE_TEST_SUITE_P(EveryPageBoard, PageBoardRestWalkTest, ::testing::Range(size_t(0), Boards().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return PageBoardCaseName(Boards()[info.param].name);
                         });

} // namespace page_board_rest_walk
} // namespace TitleTest

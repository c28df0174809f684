// Every board of the demo's "Puzzles" page played twice from its map, with the same seed and the same
// input: once with the update walk passing by the objects at rest, once with every object updated every
// frame. The board, in its saved form, is the same after every frame of both: passing resting objects by
// changes nothing a frame does, nor the order in which the objects with work are updated. The same for the
// match-many board with a field of a resting gem written by name, each field the gem's rest check reads.
#include "page_boards.h"
#include "title_board.h"

#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "minigames/match_many/match_many_minigame.h"
#include "minigames/match_many/mm_object.h"
#include "reflection/property.h"
#include "support/update_walk_setting.h"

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

class PageBoardRestWalkTest : public TitleBoardTest, public ::testing::WithParamInterface<size_t> {
protected:
    // The board's map read from its text and its games started, with the same seed for every play.
    void StartBoard(const std::string& text)
    {
        Close();
        Seed(1);
        std::srand(1);
        map = CHierarchy::Create(false);
        map->LoadXmlDocument(TovikPuzzleBoards::ParseMap(text, PageMaps()[Board().map].name), true,
                             PageMaps()[Board().map].name);
        map->Activate();
        TovikPuzzleBoards::StartGames(map->GetRoot());
    }
    // The board's saved form after each frame of one play: the pointer presses and lets go over a grid
    // of points of the screen, one point every few frames, and drags once across the middle.
    std::vector<std::string> Play(const std::string& text, bool passingBy)
    {
        const TovikTest::ScopedUpdateWalk setting(passingBy);
        StartBoard(text);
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

// A resting gem of the match-many board, one of its fields written by name as a track, an action or the
// editor writes it: the board is the same after every frame whether resting objects are passed by or every
// object is updated, and a gem whose state is written "falling" lands and is idle again in both.
class WrittenGemRestWalkTest : public PageBoardRestWalkTest {
protected:
    struct SWritten {
        std::vector<std::string> frames; // the board's saved form after each frame
        std::vector<int> states;         // the gem's state after each frame
        // The frames after which the walk would pass the gem by while its own check says it has work.
        int passedByWithWork = 0;
    };
    // The board left to come to rest, the field of its first gem in a tile written, then kFrames frames.
    SWritten PlayWritten(const std::string& text, bool passingBy, const std::string& field,
                         const std::string& value)
    {
        const TovikTest::ScopedUpdateWalk setting(passingBy);
        StartBoard(text);
        // A scenario for the gem's idle one to name.
        HierarchyObjectPtr idle = map->CreateObjectByClassName("Idle", "CScenario", nullptr);
        std::shared_ptr<CMMGem> gem;
        std::shared_ptr<CHierarchyObjectCollection> gems =
            map->GetRoot()->FindObjectsOfClass(CMMGem::GetStaticClass());
        for (uint32_t i = 0; !gem && i < gems->Count(); ++i)
            if (gems->GetObjectAt(i)->GetFullName().find(".Tiles.") != std::string::npos)
                gem = CastByClassDescriptor<CMMGem>(gems->GetObjectAt(i));
        SWritten written;
        if (!gem || !gem->GetMinigame() || !idle) {
            ADD_FAILURE() << "no gem in a tile of a board, or no scenario";
            return written;
        }
        // The board in play, as the page puts it when it is shown, and left to come to rest.
        gem->GetMinigame()->SetHOPaused(false);
        for (int frame = 0; frame < 8; ++frame)
            Frame(kStep);
        EXPECT_EQ(gem->IsPassedByInUpdate(), passingBy) << "the gem rests before the write";
        std::shared_ptr<IProperty> property = gem->FindProperty(field, "");
        if (!property) {
            ADD_FAILURE() << "no field " << field;
            return written;
        }
        if (property->GetTypeCode() == TYPE_REFERENCE)
            property->SetGuid(*idle->GetGuid());
        else
            property->SetText(value);
        for (int frame = 0; frame < kFrames; ++frame) {
            written.passedByWithWork += gem->IsPassedByInUpdate() && !gem->IsAtRest();
            Frame(kStep);
            written.frames.push_back(NumberedIdentifiers(Save(MinigameTest::SaveForm::Xml)));
            written.states.push_back(gem->GetState());
        }
        Close();
        return written;
    }
};

TEST_P(WrittenGemRestWalkTest, AFieldOfARestingGemWrittenByNameChangesNothingTheWalkDoes)
{
    // Each field the gem's rest check reads.
    struct SWrite {
        const char* field;
        const char* value;
        bool landsIdle; // the gem is idle again within 30 frames
    };
    const SWrite writes[] = {
        {"state", "4", true},
        {"Idle scenario", "", false},
        {"Idle random interval", "0.5", false},
    };
    const std::string text = BoardText(Board());
    ASSERT_FALSE(text.empty()) << Board().name;
    for (const SWrite& write : writes) {
        SCOPED_TRACE(write.field);
        const SWritten passed = PlayWritten(text, true, write.field, write.value);
        TearDown();
        engine.Stop();
        SetUp();
        const SWritten walked = PlayWritten(text, false, write.field, write.value);
        TearDown();
        engine.Stop();
        SetUp();
        ASSERT_EQ(passed.frames.size(), walked.frames.size());
        size_t same = 0;
        while (same < passed.frames.size() && passed.frames[same] == walked.frames[same])
            ++same;
        if (same < passed.frames.size())
            ADD_FAILURE() << "frame " << same << ":\n"
                          << FirstDifference(passed.frames[same], walked.frames[same]);
        EXPECT_EQ(passed.passedByWithWork, 0) << "the gem is passed by with work";
        if (write.landsIdle)
            for (const SWritten* play : {&passed, &walked}) {
                ASSERT_GE(play->states.size(), 30u);
                EXPECT_EQ(play->states.front(), CMMObject::kFalling) << "the write takes";
                EXPECT_EQ(play->states[29], CMMObject::kIdle)
                    << (play == &passed ? "passing by" : "every object");
            }
    }
}

// The match-many board of the page.
std::vector<size_t> MatchManyBoards()
{
    std::vector<size_t> found;
    for (size_t i = 0; i < Boards().size(); ++i)
        if (Boards()[i].name.rfind("puzzles_match_beads", 0) == 0)
            found.push_back(i);
    return found;
}

INSTANTIATE_TEST_SUITE_P(MatchManyBoard, WrittenGemRestWalkTest, ::testing::ValuesIn(MatchManyBoards()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return PageBoardCaseName(Boards()[info.param].name);
                         });

INSTANTIATE_TEST_SUITE_P(EveryPageBoard, PageBoardRestWalkTest, ::testing::Range(size_t(0), Boards().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return PageBoardCaseName(Boards()[info.param].name);
                         });

} // namespace page_board_rest_walk
} // namespace TitleTest

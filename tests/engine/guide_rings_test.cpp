// The guide's rings board (tests/engine/guide_game, its place "Lens"), played through the real shell on SDL's
// offscreen driver from the packs the pack tool makes and from its loose folder: three rings on one centre,
// each a square picture transparent outside its band and drawn over the wider ring, each with a hit map of
// its picture made by the pack tool. A drag of 20 degrees along each band, at angles all round it, turns that
// band's ring and no other, also where the band lies under the transparent corners of a narrower ring's
// square; and so with the rings' holder turned round their centre, which turns each square and its corners.
// A drag of a few degrees turns the ring by the pointer's angle from the press, and so does a short quick
// flick.
#include "guide_player.h"

#include "minigames/framework/minigame_object.h"
#include "minigames/locks/rings_minigame.h"
#include "project/project.h"
#include "widgets/widget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace GuideRingsTest {

using namespace Tovik;

// The map form, and how far the rings' holder is turned round the rings' centre (radians).
using RingsCase = std::tuple<const char*, float>;

class GuideRingsTest : public GuideGame::GuideGameCase<GuideGame::GuidePlayer, RingsCase> {
protected:
    std::shared_ptr<CMinigameObject> Ring(const std::string& name) const
    {
        return InPlace<CMinigameObject>("Lens", "LensScene.Lens.Rings." + name);
    }
    // From the menu onto the board by its cheat word, its random start over; then the rings' holder is
    // turned as the case asks.
    void EnterTheBoard()
    {
        ClickAndWait(512, 380); // Start
        ASSERT_EQ(CurrentNode(), "Yard");
        Project()->ExecuteConsoleLine("lens"); // the board's own cheat word
        Play(1.5);
        ASSERT_EQ(CurrentNode(), "Lens");
        auto game = InPlace<CRingsMinigame>("Lens", "LensScene.Lens");
        ASSERT_TRUE(game);
        if (!game->IsRunning())
            game->StartGame();
        Play(2.0); // the random start's glide
        ASSERT_EQ(game->GetRings().size(), 3u);
        const float turned = std::get<1>(GetParam());
        if (turned != 0.0f) {
            // The holder stands at the rings' centre, turned, and the rings at its origin: they keep their
            // place on the screen, their squares turned with it.
            auto holder = InPlace<CWidget>("Lens", "LensScene.Lens.Rings");
            ASSERT_TRUE(holder);
            holder->SetPosition({512.0f, 384.0f});
            holder->SetRotation(turned);
            for (const char* name : {"Outer", "Middle", "Inner"})
                Ring(name)->SetPosition({0.0f, 0.0f});
            Play(0.1);
            ASSERT_NEAR(Ring("Middle")->GetWorldPosition().x, 512.0f, 0.01f);
            ASSERT_NEAR(Ring("Middle")->GetWorldPosition().y, 384.0f, 0.01f);
        }
    }
};

struct SBand {
    const char* ring;
    float radius; // the middle of the band, in pixels from the centre
};

TEST_P(GuideRingsTest, ADragAlongEachBandTurnsItsOwnRingAllRoundIt)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheBoard());

    const SBand bands[] = {{"Inner", 65.0f}, {"Middle", 130.0f}, {"Outer", 190.0f}};
    const char* names[] = {"Outer", "Middle", "Inner"};
    const float centreX = 512.0f, centreY = 384.0f;
    std::vector<std::string> wrong;
    for (const SBand& band : bands) {
        for (int step = 0; step < 36; ++step) {
            const float from = float(step * 10 + 5) * 3.14159265f / 180.0f;
            const float to = from + 20.0f * 3.14159265f / 180.0f;
            float before[3];
            for (int k = 0; k < 3; ++k)
                before[k] = Ring(names[k])->GetRotation();
            Drag(int(std::lround(centreX + band.radius * std::cos(from))),
                 int(std::lround(centreY + band.radius * std::sin(from))),
                 int(std::lround(centreX + band.radius * std::cos(to))),
                 int(std::lround(centreY + band.radius * std::sin(to))));
            Play(0.1);
            std::string turned;
            for (int k = 0; k < 3; ++k)
                if (std::fabs(Ring(names[k])->GetRotation() - before[k]) > 1e-4f)
                    turned += std::string(turned.empty() ? "" : "+") + names[k];
            if (turned != band.ring)
                wrong.push_back(std::string(band.ring) + " at " + std::to_string(step * 10 + 5) +
                                " degrees turned '" + turned + "'");
        }
    }
    std::string list;
    for (const std::string& line : wrong)
        list += "\n  " + line;
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " of 108 drags turned another ring:" << list;
    ExpectNoWarningSince(0);
}

// A drag of a few degrees along the middle ring's band, pressed and let go 130 pixels from the centre: the
// ring turns by the pointer's angle about the centre from the press, none of it lost to the drag's start,
// in a turned holder too.
TEST_P(GuideRingsTest, ASmallDragTurnsTheRingByTheAngleFromThePress)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheBoard());
    for (float degrees : {8.0f, 14.0f, 25.0f}) {
        SCOPED_TRACE(std::to_string(int(degrees)) + " degrees");
        const float from = 95.0f * 3.14159265f / 180.0f;
        const float to = from + degrees * 3.14159265f / 180.0f;
        const float before = Ring("Middle")->GetRotation();
        Drag(int(std::lround(512.0f + 130.0f * std::cos(from))),
             int(std::lround(384.0f + 130.0f * std::sin(from))),
             int(std::lround(512.0f + 130.0f * std::cos(to))),
             int(std::lround(384.0f + 130.0f * std::sin(to))));
        Play(0.1);
        EXPECT_NEAR(std::fabs(Ring("Middle")->GetRotation() - before), degrees * 3.14159265f / 180.0f,
                    0.6f * 3.14159265f / 180.0f);
    }
    ExpectNoWarningSince(0);
}

// A short quick flick of the outer ring, pressed and let go 190 pixels from the centre: 16 or 26 pixels in
// 5 or 8 moves, a frame after each or all of them and the release in one frame. A drag of about 15 pixels
// starts the turn whatever its speed, and the ring turns by the pointer's angle about the centre from the
// press.
TEST_P(GuideRingsTest, AShortQuickDragTurnsTheRingByTheAngleFromThePress)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheBoard());
    const struct {
        int pixels, moves;
        double pause;
    } drags[] = {{16, 5, 1.0 / 60}, {26, 8, 1.0 / 60}, {16, 5, 0.0}, {26, 8, 0.0}};
    float at = 95.0f * 3.14159265f / 180.0f;
    for (const auto& drag : drags) {
        SCOPED_TRACE(std::to_string(drag.pixels) + " px in " + std::to_string(drag.moves) + " moves" +
                     (drag.pause > 0.0 ? ", a frame after each" : ", in one frame"));
        // Along the band's tangent from the press.
        const int fromX = int(std::lround(512.0f + 190.0f * std::cos(at)));
        const int fromY = int(std::lround(384.0f + 190.0f * std::sin(at)));
        const int toX = int(std::lround(float(fromX) - float(drag.pixels) * std::sin(at)));
        const int toY = int(std::lround(float(fromY) + float(drag.pixels) * std::cos(at)));
        const float angle = std::atan2(float(toY) - 384.0f, float(toX) - 512.0f) -
                            std::atan2(float(fromY) - 384.0f, float(fromX) - 512.0f);
        const float before = Ring("Outer")->GetRotation();
        DragThrough({{fromX, fromY}, {toX, toY}}, drag.moves, drag.pause);
        Play(0.1);
        EXPECT_NEAR(std::fabs(Ring("Outer")->GetRotation() - before), std::fabs(angle),
                    0.6f * 3.14159265f / 180.0f);
        at += 40.0f * 3.14159265f / 180.0f;
    }
    ExpectNoWarningSince(0);
}

INSTANTIATE_TEST_SUITE_P(BothMapForms, GuideRingsTest,
                         ::testing::Combine(::testing::Values("xml", "bin"), ::testing::Values(0.0f, 0.6f)),
                         [](const ::testing::TestParamInfo<RingsCase>& info) {
                             return std::string(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) != 0.0f ? "_turned" : "_straight");
                         });

} // namespace GuideRingsTest

// Restarts of the demo on saved slots, drawn through OpenGL on SDL's offscreen driver: the player leaves the
// game in a location, a minigame or with a close-up open, starts it again and goes on from the menu's
// Start where the game was left; the scene is drawn as it was before the quit (not only the HUD over a black
// room), and no video or cursor call is refused for having come from the loader thread.
#include "demo_fixture.h"

#include "gfx/gfx_renderer.h"
#include "platform/log.h"
#include "platform/platform_files.h"
#include "platform/win32/win32_window.h"
#include "renderer/renderer.h"
#include "support/frame_picture.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string_view>

using namespace Tovik;

namespace {

// Warnings and errors of the windowing layer while the counter lives.
class WindowingLogCounter {
public:
    WindowingLogCounter() : m_previous(SetLogSink(&Sink)) { Count() = 0; }
    ~WindowingLogCounter() { SetLogSink(m_previous); }
    WindowingLogCounter(const WindowingLogCounter&) = delete;
    WindowingLogCounter& operator=(const WindowingLogCounter&) = delete;
    int count() const { return Count(); }

private:
    static int& Count()
    {
        static int count = 0;
        return count;
    }
    static void Sink(const void*, int level, const char*, int, const char* function, const char*)
    {
        if (level >= LOG_WARNING && function && std::string_view(function).rfind("Win32::", 0) == 0)
            ++Count();
    }
    LogSinkFn m_previous;
};

// The frame as 0xRRGGBB words, row by row.
struct SFrame {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)] & 0xFFFFFF; }
};

// The mean colour of a square block of the frame.
std::uint32_t BlockMean(const SFrame& frame, int x0, int y0, int side)
{
    long sum[3] = {0, 0, 0};
    for (int y = y0; y < y0 + side; ++y)
        for (int x = x0; x < x0 + side; ++x)
            for (int c = 0; c < 3; ++c)
                sum[c] += TovikTest::Channel(frame.At(x, y), 16 - 8 * c);
    const long n = long(side) * side;
    return std::uint32_t(sum[0] / n) << 16 | std::uint32_t(sum[1] / n) << 8 | std::uint32_t(sum[2] / n);
}

// The HUD's parts of the screen: its buttons in the top right corner, and the band at the bottom where the
// inventory bar slides up and the hero's remarks show.
bool InTheHud(int x, int y)
{
    return (y < 96 && x >= 768) || y >= 576;
}

// The share of the scene's 32-pixel blocks whose mean colours agree in both frames, outside the HUD's parts.
// Animation (stars, grass, fireflies) moves single pixels, not block means.
double SharedScene(const SFrame& before, const SFrame& after)
{
    constexpr int kSide = 32;
    int same = 0, all = 0;
    for (int y = 0; y + kSide <= before.height; y += kSide)
        for (int x = 0; x + kSide <= before.width; x += kSide) {
            if (InTheHud(x, y))
                continue;
            ++all;
            same += TovikTest::NearRgb(BlockMean(before, x, y, kSide), BlockMean(after, x, y, kSide), 24);
        }
    return all ? double(same) / all : 0.0;
}

// The share of the scene's pixels that are not black, outside the HUD's parts.
double LitShare(const SFrame& frame)
{
    int lit = 0, all = 0;
    for (int y = 0; y < frame.height; y += 4)
        for (int x = 0; x < frame.width; x += 4) {
            if (InTheHud(x, y))
                continue;
            ++all;
            lit += frame.At(x, y) != 0;
        }
    return all ? double(lit) / all : 0.0;
}

// Writes the frame as a PNG beside the test binary, for a look at a failure.
std::string WriteFrame(const SFrame& frame, const std::string& name)
{
    const std::string path = GetExecutableDirectory() + "/" + name + ".png";
    const std::vector<unsigned char> png =
        TovikTest::EncodePng(TovikTest::ToRgba(frame.pixels), frame.width, frame.height);
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    return path;
}

struct DemoRestartTest : DemoTest::DemoFixture {
    SFrame Frame()
    {
        std::shared_ptr<IRenderTarget> window = GetEngine()->GetRenderer()->GetBackend()->GetRenderWindow();
        SFrame frame;
        frame.width = int(window->GetWidth());
        frame.height = int(window->GetHeight());
        frame.pixels.resize(size_t(frame.width) * size_t(frame.height));
        window->ReadPixels(reinterpret_cast<std::uint8_t*>(frame.pixels.data()),
                           std::uint32_t(frame.pixels.size() * 4));
        return frame;
    }
    // The pointer rests in the sky at the top, away from everything that answers it.
    void RestThePointer()
    {
        MovePointer(512, 60);
        Play(0.5);
    }
    // The frame after the pointer's rest, which is drawn (the frames before it need not be).
    SFrame RestAndTakeTheFrame()
    {
        DrawFrames();
        RestThePointer();
        SFrame frame = Frame();
        DrawFrames(false);
        return frame;
    }
    // A new start of the game, and the menu's Start, which goes on where the game was left.
    void StartAgain(const std::string& where)
    {
        ASSERT_NO_FATAL_FAILURE(LaunchToTheMenu());
        ASSERT_NO_FATAL_FAILURE(StartAt(where));
    }
};

// One way of leaving the game: the moves from the menu's Start to the place, the node the player is in
// there, the moves made after the place was looked at (a close-up opened, which the restart closes), and
// whether the player goes through the menu's quit button (otherwise the window is closed).
struct SRestartCase {
    const char* name;
    void (*reach)(DemoRestartTest&);
    const char* node;
    void (*then)(DemoRestartTest&);
    bool throughTheMenu;
};

void ReachTheGarden(DemoRestartTest& test)
{
    ASSERT_NO_FATAL_FAILURE(test.EnterTheGarden());
    test.Play(6.0);
}

void ReachTheShed(DemoRestartTest& test)
{
    ASSERT_NO_FATAL_FAILURE(test.OpenTheShedDoorInANewGame());
    ASSERT_NO_FATAL_FAILURE(test.EnterTheShed());
}

void ReachThePadlock(DemoRestartTest& test)
{
    ASSERT_NO_FATAL_FAILURE(ReachTheGarden(test));
    ASSERT_NO_FATAL_FAILURE(test.EnterThePadlock());
    ASSERT_NO_FATAL_FAILURE(test.TurnTheWheel(0));
}

// The padlock opened: back in the garden the toolbox's close-up has opened by itself.
void OpenTheToolbox(DemoRestartTest& test)
{
    ASSERT_NO_FATAL_FAILURE(test.UnlockTheToolbox());
}

const SRestartCase kRestartCases[] = {
    {"TheGardenLeftThroughTheMenu", &ReachTheGarden, "Garden", nullptr, true},
    {"TheGardenClosedWithACloseUpOpen", &ReachTheGarden, "Garden", &OpenTheToolbox, false},
    {"TheShed", &ReachTheShed, "Shed", nullptr, false},
    {"ThePadlock", &ReachThePadlock, "Padlock", nullptr, false},
};

struct DemoRestartCaseTest : DemoRestartTest, ::testing::WithParamInterface<SRestartCase> {};

TEST_P(DemoRestartCaseTest, TheGameGoesOnWhereItWasLeftAndDrawsTheScene)
{
    const SRestartCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(c.reach(*this));
    ASSERT_EQ(CurrentNode(), c.node);
    const SFrame before = RestAndTakeTheFrame();
    ASSERT_GT(LitShare(before), 0.5) << "the place is drawn before the quit";
    if (c.then) {
        ASSERT_NO_FATAL_FAILURE(c.then(*this));
    }

    if (c.throughTheMenu) {
        // The garden's arrow back to the menu, and the menu's quit button.
        ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());
        ASSERT_TRUE(Quit());
        Close();
    } else {
        ASSERT_NO_FATAL_FAILURE(CloseTheWindow());
    }
    WindowingLogCounter refused;
    ASSERT_NO_FATAL_FAILURE(StartAgain(c.node));
    const SFrame after = RestAndTakeTheFrame();
    const double shared = SharedScene(before, after);
    EXPECT_GT(LitShare(after), 0.5) << "the scene is drawn, not only the HUD";
    EXPECT_GT(shared, 0.85) << "the place looks as it was left";
    // The layer tells of a refused call once a process, so only the first case of a process can see it.
    EXPECT_EQ(refused.count(), 0) << "no video or cursor call was left undone";
    if (HasFailure())
        ADD_FAILURE() << "the frames are in " << WriteFrame(before, std::string(c.name) + "_before")
                      << " and " << WriteFrame(after, std::string(c.name) + "_after");
}

// A SIGTERM (a desktop's log-out, a plain kill) ends the game as its quit does, at once: the story is saved
// on the way out, and the next start goes on with it. The game's frame clock stands still meanwhile, so the
// end waits for nothing the game times (no fade, no delay), only for the save's writes; the wall clock bounds
// those generously, as a busy machine's disk may be slow.
TEST_F(DemoRestartTest, ASignalToEndEndsTheGameLikeAQuitWithTheFrameClockStandingStill)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    Play(6.0);
    ASSERT_NO_FATAL_FAILURE(PickUpTheKey());
    ASSERT_TRUE(std::raise(SIGTERM) == 0);
    const auto start = std::chrono::steady_clock::now();
    Win32::Message message{};
    bool running = true;
    int turns = 0;
    for (; turns < 600 && running; ++turns) {
        running = App().RunTurn(message);
        message = Win32::Message{};
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_FALSE(running) << "the game goes on after the signal: " << turns
                          << " turns with its frame clock standing still";
    EXPECT_LT(seconds, 30.0) << "the end waited " << seconds << " s on the wall clock";
    Close();
    ASSERT_NO_FATAL_FAILURE(StartAgain("Garden"));
    EXPECT_EQ(Key()->GetObjectState(), CItem::kStateInInventory) << "the key found before the signal";
}

INSTANTIATE_TEST_SUITE_P(Restarts, DemoRestartCaseTest, ::testing::ValuesIn(kRestartCases),
                         [](const ::testing::TestParamInfo<SRestartCase>& info) { return info.param.name; });

// Progress the player made, then one kind of switch, and the game killed (its files left as they are on
// disk): the next start goes on after the switch, with the progress made before it. What the player did
// after the switch, in the place the switch led to, may be lost.
struct SCrashCase {
    const char* name;
    void (*play)(DemoRestartTest&);
    const char* node;
    void (*check)(DemoRestartTest&);
};

void TakeTheKeyAndOpenTheDoor(DemoRestartTest& test)
{
    ASSERT_NO_FATAL_FAILURE(test.OpenTheShedDoorInANewGame());
}

void ExpectTheDoorOpen(DemoRestartTest& test)
{
    std::shared_ptr<CActiveElement> door =
        test.In<CActiveElement>("Garden", "Garden.GardenScene.Garden.Shed.Door");
    ASSERT_TRUE(door);
    EXPECT_EQ(door->GetCurrentState(), "Open");
    EXPECT_EQ(test.Key()->GetObjectState(), CItem::kStateUsedUp);
}

void ExpectTheKeyInTheBar(DemoRestartTest& test)
{
    EXPECT_EQ(test.Key()->GetObjectState(), CItem::kStateInInventory);
}

const SCrashCase kCrashCases[] = {
    {"ALocation",
     [](DemoRestartTest& test) {
         ASSERT_NO_FATAL_FAILURE(TakeTheKeyAndOpenTheDoor(test));
         ASSERT_NO_FATAL_FAILURE(test.EnterTheShed());
     },
     "Shed", &ExpectTheDoorOpen},
    {"AMinigame",
     [](DemoRestartTest& test) {
         ASSERT_NO_FATAL_FAILURE(ReachTheGarden(test));
         ASSERT_NO_FATAL_FAILURE(test.PickUpTheKey());
         ASSERT_NO_FATAL_FAILURE(test.EnterThePadlock());
     },
     "Padlock", &ExpectTheKeyInTheBar},
    {"AMapJourney",
     [](DemoRestartTest& test) {
         ASSERT_NO_FATAL_FAILURE(TakeTheKeyAndOpenTheDoor(test));
         ASSERT_NO_FATAL_FAILURE(test.EnterTheShed());
         ASSERT_NO_FATAL_FAILURE(test.PickUpElement("EmptyJar", test.InShed<CActiveElement>("JarOnTheShelf"),
                                                    300, 266, "ITEM_JAR_EMPTY"));
         // The map button, and a click on the garden's place on the map.
         test.Click(976, 48);
         test.Play(0.6);
         test.Click(364, 400);
         for (int frames = 0; test.CurrentNode() != "Garden" && frames < 200; ++frames)
             test.Play(1.0 / 60);
         ASSERT_EQ(test.CurrentNode(), "Garden");
     },
     "Garden",
     [](DemoRestartTest& test) {
         ASSERT_NO_FATAL_FAILURE(ExpectTheDoorOpen(test));
         EXPECT_EQ(test.Item("EmptyJar")->GetObjectState(), CItem::kStateInInventory);
     }},
    // The padlock opened leads back into the garden, where the toolbox's close-up opens by itself.
    {"AZoomAfterAMinigame",
     [](DemoRestartTest& test) {
         ASSERT_NO_FATAL_FAILURE(ReachTheGarden(test));
         ASSERT_NO_FATAL_FAILURE(OpenTheToolbox(test));
     },
     "Garden",
     [](DemoRestartTest& test) {
         EXPECT_TRUE(test.PadlockGame()->IsFinished());
         EXPECT_FALSE(test.LockedToolbox()->IsVisible());
     }},
};

struct DemoCrashCaseTest : DemoRestartTest, ::testing::WithParamInterface<SCrashCase> {};

TEST_P(DemoCrashCaseTest, AKilledGameGoesOnAfterTheLastSwitchWithTheProgressMadeBeforeIt)
{
    const SCrashCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(c.play(*this));
    ASSERT_EQ(CurrentNode(), c.node);
    ASSERT_NO_FATAL_FAILURE(AbandonAndStartAgain());
    ASSERT_NO_FATAL_FAILURE(StartAt(c.node));
    ASSERT_NO_FATAL_FAILURE(c.check(*this));
}

INSTANTIATE_TEST_SUITE_P(Crashes, DemoCrashCaseTest, ::testing::ValuesIn(kCrashCases),
                         [](const ::testing::TestParamInfo<SCrashCase>& info) { return info.param.name; });

// A win is saved at once: started from a saved stage of the story, the workbench's hidden-object round or
// the glowworm round won, and the game killed a moment later, before the player leaves the place (no
// switch and no orderly quit in between); the next start goes on there, with the win kept. (The story's
// minigames lead back into the garden as they are won, and that switch saves; a Puzzles game's win killed
// in the moment before it leads back is the Puzzles tests'.)
struct SWinCase {
    const char* name;
    DemoTest::DemoFixture::Stage stage;
    void (*win)(DemoRestartTest&);
    const char* node;
    void (*check)(DemoRestartTest&);
};

const SWinCase kWinCases[] = {
    {"TheWorkbenchRound", DemoTest::DemoFixture::Stage::GlowJarInTheBar,
     [](DemoRestartTest& test) {
         ASSERT_NO_FATAL_FAILURE(test.EnterTheShed());
         ASSERT_NO_FATAL_FAILURE(test.HangTheJarOnTheHook());
         ASSERT_NO_FATAL_FAILURE(test.EnterTheWorkbench());
         ASSERT_NO_FATAL_FAILURE(test.FindEverythingOnTheWorkbench());
     },
     "Workbench",
     [](DemoRestartTest& test) {
         EXPECT_EQ(test.WorkbenchRound()->GetFoundItems(), 12);
         EXPECT_FALSE(test.WorkbenchRound()->IsRunning());
         EXPECT_EQ(test.Item("Candle")->GetObjectState(), CItem::kStateInInventory);
     }},
    {"TheGlowwormRound", DemoTest::DemoFixture::Stage::JarInTheBar,
     [](DemoRestartTest& test) {
         ASSERT_NO_FATAL_FAILURE(test.OpenTheFlowerbed());
         ASSERT_NO_FATAL_FAILURE(test.CatchTheGlowworms());
     },
     "Garden",
     [](DemoRestartTest& test) {
         EXPECT_EQ(test.Item("GlowJar")->GetObjectState(), CItem::kStateInInventory);
     }},
};

struct DemoWinCrashTest : DemoRestartTest, ::testing::WithParamInterface<SWinCase> {};

TEST_P(DemoWinCrashTest, AWinIsKeptByAKillBeforeThePlayerLeavesThePlace)
{
    const SWinCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartFrom(c.stage));
    ASSERT_NO_FATAL_FAILURE(c.win(*this));
    ASSERT_EQ(CurrentNode(), c.node);
    Play(0.1);
    ASSERT_NO_FATAL_FAILURE(AbandonAndStartAgain());
    ASSERT_NO_FATAL_FAILURE(StartAt(c.node));
    ASSERT_NO_FATAL_FAILURE(c.check(*this));
}

INSTANTIATE_TEST_SUITE_P(Wins, DemoWinCrashTest, ::testing::ValuesIn(kWinCases),
                         [](const ::testing::TestParamInfo<SWinCase>& info) { return info.param.name; });

} // namespace

namespace {

// A story's win, and the game killed at one moment of what follows it (its found window, the flight into the
// bar, its remark, the way it leads back into the garden, or well after it all): the next start goes on
// from a state the player can play on from, the win kept once its sequence has played, and no remark is
// left on the screen without its plate.
struct SWinKillCase {
    const char* name;
    DemoTest::DemoFixture::Stage stage;
    // The way to the win from the stage, and what is played after it until the kill.
    void (*win)(DemoRestartTest&);
    void (*after)(DemoRestartTest&);
    // Where the next start goes on, and whether the win is found kept there.
    const char* node;
    bool kept;
    // The next step of the story, played from there (the win played again first when it was not kept).
    void (*next)(DemoRestartTest&, bool kept);
};

// The hero's remark shows its text only on its plate: the label is never seen with its comment hidden.
void ExpectNoRemarkWithoutItsPlate(DemoRestartTest& test)
{
    std::shared_ptr<CComment> remark = test.Remark();
    ASSERT_TRUE(remark);
    std::shared_ptr<CLabel> label = remark->m_CommentTextLabel.Lock();
    ASSERT_TRUE(label);
    if (!remark->IsShown()) {
        EXPECT_FALSE(label->IsVisibleInTree())
            << "the remark '" << label->GetText() << "' stays on the screen, shown by nothing";
    } else {
        EXPECT_GT(remark->GetColor().a, 0.5f) << "the remark '" << label->GetText() << "' without its plate";
    }
}

// ---- the glowworm round in the flowerbed's close-up

void CatchTheThreeGlowworms(DemoRestartTest& test)
{
    ASSERT_NO_FATAL_FAILURE(test.OpenTheFlowerbed());
    ASSERT_NO_FATAL_FAILURE(test.HoldTheJarOpen());
    for (int i = 0; i < 3; ++i)
        ASSERT_NO_FATAL_FAILURE(test.CatchTheGlowworm(i));
}

void TakeTheFoundWindow(DemoRestartTest& test)
{
    test.Click(512, 300);
}

// The jar of glowworms in the bar (the round's last glowworm caught again when the win was not kept: the jar
// held open and the catches before the last are steps the save kept, so the round goes on with them), the
// close-up closed, and the jar hung on the shed's hook, which lights the shed.
void HangTheGlowJar(DemoRestartTest& test, bool kept)
{
    if (!kept) {
        EXPECT_EQ(test.Item("EmptyJar")->GetObjectState(), CItem::kStateUsedUp) << "the jar is held open";
        EXPECT_FALSE(test.UnderTheLeaf(0)) << "the first catch is kept";
        // The flowerbed's close-up opened before the round is a step of its own, kept open by the save.
        if (test.ZoomScene()->GetContent() != test.FlowerbedZoom()) {
            ASSERT_NO_FATAL_FAILURE(test.OpenTheFlowerbed());
        }
        ASSERT_NO_FATAL_FAILURE(test.FillTheJar());
    }
    ASSERT_EQ(test.Item("GlowJar")->GetObjectState(), CItem::kStateInInventory);
    if (test.ZoomScene()->GetContent()) {
        ASSERT_NO_FATAL_FAILURE(test.CloseTheZoom());
    }
    ASSERT_NO_FATAL_FAILURE(test.EnterTheShed());
    ASSERT_NO_FATAL_FAILURE(test.HangTheJarOnTheHook());
}

// ---- the hidden-object round on the workbench

void FindTheTwelveThings(DemoRestartTest& test)
{
    ASSERT_NO_FATAL_FAILURE(test.EnterTheShed());
    ASSERT_NO_FATAL_FAILURE(test.HangTheJarOnTheHook());
    ASSERT_NO_FATAL_FAILURE(test.EnterTheWorkbench());
    for (const std::string& name : DemoTest::DemoFixture::ThingNames())
        ASSERT_NO_FATAL_FAILURE(test.FindTheThing(name));
}

// The candle in the bar (won again when the win was not kept), the way back through the shed into the
// garden, and into the lantern's cage, which the candle has brought out.
void TakeTheCandleToTheCage(DemoRestartTest& test, bool kept)
{
    if (!kept) {
        ASSERT_NO_FATAL_FAILURE(test.FindEverythingOnTheWorkbench());
    }
    ASSERT_EQ(test.Item("Candle")->GetObjectState(), CItem::kStateInInventory);
    ASSERT_NO_FATAL_FAILURE(test.LeaveTheWorkbench());
    ASSERT_NO_FATAL_FAILURE(ExpectNoRemarkWithoutItsPlate(test));
    ASSERT_NO_FATAL_FAILURE(test.LeaveTheShed());
    ASSERT_NO_FATAL_FAILURE(ExpectNoRemarkWithoutItsPlate(test));
    ASSERT_NO_FATAL_FAILURE(test.EnterTheCage());
}

// ---- the lantern's brass cage

// Every ring turned upright, up to the frame the last turn wins the game.
void TurnTheRingsUpright(DemoRestartTest& test)
{
    ASSERT_NO_FATAL_FAILURE(test.EnterTheCage());
    std::shared_ptr<CLanternMinigame> game = test.CageGame();
    for (int ring = 0; ring < 3; ++ring) {
        std::shared_ptr<CLanternPart> part = test.CageRing(ring);
        ASSERT_TRUE(part);
        for (int clicks = 0; clicks < 8 && part->m_CurrentPosition != 0; ++clicks) {
            test.Click(512, DemoTest::DemoFixture::kCageRingY[ring]);
            test.Play(1.0 / 60);
            for (int frames = 0; (part->IsTurning() || ring == 2) && !game->IsFinished() && frames < 120;
                 ++frames)
                test.Play(1.0 / 60);
        }
        ASSERT_EQ(part->m_CurrentPosition, 0) << ring;
    }
    ASSERT_TRUE(game->IsFinished());
}

// The candle into the lantern's holder, in the cage put right (again, when the win was not kept).
void PutTheCandleIn(DemoRestartTest& test, bool kept)
{
    if (!kept) {
        if (test.CurrentNode() == "Garden") {
            ASSERT_NO_FATAL_FAILURE(test.EnterTheCage());
        }
        EXPECT_FALSE(test.CageGame()->IsFinished());
        ASSERT_NO_FATAL_FAILURE(test.TurnTheCageRingsUpright());
    }
    ASSERT_TRUE(test.CageGame()->IsFinished());
    ASSERT_FALSE(test.Cage()->IsVisible());
    ASSERT_NO_FATAL_FAILURE(test.Use(test.Item("Candle"), 480, 495));
    EXPECT_EQ(test.Item("Candle")->GetObjectState(), CItem::kStateInScene)
        << "the candle stands in its holder";
}

// ---- the padlock on the toolbox

// The wheels turned to the code, up to the frame the last turn wins the game.
void TurnTheWheelsToTheCode(DemoRestartTest& test)
{
    ASSERT_NO_FATAL_FAILURE(test.EnterThePadlock());
    for (int wheel = 0; wheel < 2; ++wheel)
        ASSERT_NO_FATAL_FAILURE(test.TurnTheWheelTo(wheel, DemoTest::DemoFixture::kPadlockCode[wheel]));
    std::shared_ptr<CBaseMinigame> game = test.PadlockGame();
    for (int turns = 0; turns < 6 && !game->IsFinished(); ++turns) {
        test.Click(DemoTest::DemoFixture::kWheelX[2], DemoTest::DemoFixture::kWheelY);
        for (int frames = 0; frames < 6 && !game->IsFinished(); ++frames)
            test.Play(1.0 / 60);
    }
    ASSERT_TRUE(game->IsFinished());
}

// The matches picked up from the open toolbox (its padlock opened again, when the win was not kept).
void TakeTheMatches(DemoRestartTest& test, bool kept)
{
    if (!kept) {
        if (test.CurrentNode() == "Garden") {
            ASSERT_NO_FATAL_FAILURE(test.EnterThePadlock());
        }
        for (int wheel = 0; wheel < 3; ++wheel)
            ASSERT_NO_FATAL_FAILURE(test.TurnTheWheelTo(wheel, DemoTest::DemoFixture::kPadlockCode[wheel]));
        ASSERT_NO_FATAL_FAILURE(test.WaitForTheGarden());
    }
    ASSERT_TRUE(test.PadlockGame()->IsFinished());
    ASSERT_FALSE(test.LockedToolbox()->IsVisible());
    // The toolbox's close-up, which opened by itself on the way back, is shown again when it was saved open.
    if (test.ZoomScene()->GetContent() == test.ToolboxZoom()) {
        ASSERT_NO_FATAL_FAILURE(
            test.PickUpElement("Matches", test.MatchesInTheToolbox(), 622, 444, "ITEM_MATCHES"));
        ASSERT_NO_FATAL_FAILURE(test.CloseTheZoom());
    } else {
        ASSERT_NO_FATAL_FAILURE(test.PickUpTheMatches());
    }
    EXPECT_EQ(test.Item("Matches")->GetObjectState(), CItem::kStateInInventory);
}

template <int Tenths> void PlayFor(DemoRestartTest& test)
{
    test.Play(Tenths / 10.0);
}
template <int Tenths> void TakeTheWindowAndPlayFor(DemoRestartTest& test)
{
    TakeTheFoundWindow(test);
    test.Play(Tenths / 10.0);
}
template <int Tenths> void BackInTheGardenFor(DemoRestartTest& test)
{
    ASSERT_NO_FATAL_FAILURE(test.WaitForTheGarden());
    test.Play(Tenths / 10.0);
}

using Stage = DemoTest::DemoFixture::Stage;

const SWinKillCase kWinKillCases[] = {
    {"GlowwormsWhileTheJarIsPresented", Stage::JarInTheBar, &CatchTheThreeGlowworms, &PlayFor<5>, "Garden",
     false, &HangTheGlowJar},
    {"GlowwormsWhileTheJarFlies", Stage::JarInTheBar, &CatchTheThreeGlowworms, &TakeTheWindowAndPlayFor<3>,
     "Garden", false, &HangTheGlowJar},
    {"GlowwormsWhileTheRemarkShows", Stage::JarInTheBar, &CatchTheThreeGlowworms,
     &TakeTheWindowAndPlayFor<20>, "Garden", true, &HangTheGlowJar},
    {"GlowwormsWithTheCloseUpLeftOpen", Stage::JarInTheBar, &CatchTheThreeGlowworms,
     &TakeTheWindowAndPlayFor<70>, "Garden", true, &HangTheGlowJar},
    {"WorkbenchWhileTheCandleIsPresented", Stage::GlowJarInTheBar, &FindTheTwelveThings, &PlayFor<6>,
     "Workbench", false, &TakeTheCandleToTheCage},
    {"WorkbenchWhileTheCandleFlies", Stage::GlowJarInTheBar, &FindTheTwelveThings,
     &TakeTheWindowAndPlayFor<3>, "Workbench", false, &TakeTheCandleToTheCage},
    {"WorkbenchWhileTheRemarkShows", Stage::GlowJarInTheBar, &FindTheTwelveThings,
     &TakeTheWindowAndPlayFor<25>, "Workbench", true, &TakeTheCandleToTheCage},
    {"WorkbenchWellAfter", Stage::GlowJarInTheBar, &FindTheTwelveThings, &TakeTheWindowAndPlayFor<80>,
     "Workbench", true, &TakeTheCandleToTheCage},
    {"CageAsItIsWon", Stage::CandleInTheBar, &TurnTheRingsUpright, &PlayFor<0>, "LanternCage", false,
     &PutTheCandleIn},
    {"CageOnTheWayBack", Stage::CandleInTheBar, &TurnTheRingsUpright, &PlayFor<3>, "Garden", true,
     &PutTheCandleIn},
    {"CageBackInTheGarden", Stage::CandleInTheBar, &TurnTheRingsUpright, &BackInTheGardenFor<10>, "Garden",
     true, &PutTheCandleIn},
    {"PadlockAsItIsWon", Stage::DoorOpen, &TurnTheWheelsToTheCode, &PlayFor<0>, "Garden", true,
     &TakeTheMatches},
    {"PadlockOnTheWayBack", Stage::DoorOpen, &TurnTheWheelsToTheCode, &PlayFor<3>, "Garden", true,
     &TakeTheMatches},
    {"PadlockWithTheToolboxOpening", Stage::DoorOpen, &TurnTheWheelsToTheCode, &BackInTheGardenFor<0>,
     "Garden", true, &TakeTheMatches},
    {"PadlockWithTheToolboxLeftOpen", Stage::DoorOpen, &TurnTheWheelsToTheCode, &BackInTheGardenFor<60>,
     "Garden", true, &TakeTheMatches},
};

struct DemoWinKillTest : DemoRestartTest, ::testing::WithParamInterface<SWinKillCase> {};

TEST_P(DemoWinKillTest, TheNextStartGoesOnFromAStateThePlayerCanPlayOnFrom)
{
    const SWinKillCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartFrom(c.stage));
    ASSERT_NO_FATAL_FAILURE(c.win(*this));
    ASSERT_NO_FATAL_FAILURE(c.after(*this));
    ASSERT_NO_FATAL_FAILURE(AbandonAndStartAgain());
    ASSERT_NO_FATAL_FAILURE(StartAt(c.node));
    Play(1.0);
    ASSERT_NO_FATAL_FAILURE(ExpectNoRemarkWithoutItsPlate(*this));
    // A close-up left open is shown again, and closes as any open close-up does; no empty zoom covers the
    // place.
    if (ZoomScene()->IsVisibleInTree()) {
        EXPECT_TRUE(ZoomScene()->GetContent()) << "the next start shows a close-up that nothing closes";
    }
    ASSERT_NO_FATAL_FAILURE(c.next(*this, c.kept));
}

INSTANTIATE_TEST_SUITE_P(Wins, DemoWinKillTest, ::testing::ValuesIn(kWinKillCases),
                         [](const ::testing::TestParamInfo<SWinKillCase>& info) { return info.param.name; });

} // namespace

namespace {

// A walk with nothing done on the way, and the game killed: every place of the story left for another saves
// where the player arrives, so the next start goes on there (not in the place of the save before it).
struct SLeaveCase {
    const char* name;
    DemoTest::DemoFixture::Stage stage;
    void (*walk)(DemoRestartTest&);
    const char* node;
};

const SLeaveCase kLeaveCases[] = {
    {"ThroughTheShedDoor", Stage::DoorOpen,
     [](DemoRestartTest& test) { ASSERT_NO_FATAL_FAILURE(test.EnterTheShed()); }, "Shed"},
    // The map button, and a click on the shed's place on the map (which the shed, once visited, takes).
    {"ByTheMap", Stage::JarInTheBar,
     [](DemoRestartTest& test) {
         test.Click(976, 48);
         test.Play(0.6);
         test.Click(660, 400);
         ASSERT_NO_FATAL_FAILURE(test.WaitFor("Shed"));
     },
     "Shed"},
    // Into the workbench's scene (the jar hung on the way asks for the save that switch writes), and out by
    // its arrow back.
    {"ByTheBackArrow", Stage::GlowJarInTheBar,
     [](DemoRestartTest& test) {
         ASSERT_NO_FATAL_FAILURE(test.EnterTheShed());
         ASSERT_NO_FATAL_FAILURE(test.HangTheJarOnTheHook());
         ASSERT_NO_FATAL_FAILURE(test.EnterTheWorkbench());
         ASSERT_NO_FATAL_FAILURE(test.LeaveTheWorkbench());
     },
     "Shed"},
    {"IntoAMinigame", Stage::DoorOpen,
     [](DemoRestartTest& test) { ASSERT_NO_FATAL_FAILURE(test.EnterThePadlock()); }, "Padlock"},
};

struct DemoLeaveCrashTest : DemoRestartTest, ::testing::WithParamInterface<SLeaveCase> {};

TEST_P(DemoLeaveCrashTest, APlaceLeftIsSavedWhereThePlayerArrives)
{
    const SLeaveCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartFrom(c.stage));
    ASSERT_NO_FATAL_FAILURE(c.walk(*this));
    ASSERT_EQ(CurrentNode(), c.node);
    ASSERT_NO_FATAL_FAILURE(AbandonAndStartAgain());
    ASSERT_NO_FATAL_FAILURE(StartAt(c.node));
}

INSTANTIATE_TEST_SUITE_P(Leaves, DemoLeaveCrashTest, ::testing::ValuesIn(kLeaveCases),
                         [](const ::testing::TestParamInfo<SLeaveCase>& info) { return info.param.name; });

} // namespace

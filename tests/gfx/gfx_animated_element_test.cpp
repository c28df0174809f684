// The animated elements on their own: stop-motion timing, frames from one and from several images, the
// cross-fade, cropping; movie playback, looping, the end, the audio clock, the video texture with the
// device, and the factories on good and damaged files.
#include "gfx_animated_test_support.h"

#include "gfx/font_rounding.h"
#include "gfx/gfx_animated_element.h"
#include "gfx/gfx_image.h"
#include "gfx/gfx_movie_panel.h"
#include "gfx/gfx_stop_motion_panel.h"
#include "gfx/theora_decoder.h"
#include "gfx/webm_decoder.h"

#include <cstdlib>

using namespace Tovik;
using namespace TovikTest;

namespace {
// The helper stores both the strip and its document before it calls the factory, because the
// factory reads them by name. The cast gives null when no stop-motion panel comes back, so each
// test asserts the pointer before using it.
class StopMotionTest : public AnimatedFixture {
protected:
    // Ten frames at 5 frames a second from one 100 x 10 strip.
    std::shared_ptr<CGfxStopMotionPanel> Strip(const std::string& rootAttributes = "", int count = 10,
                                               float fps = 5.0f)
    {
        files->Put("strip.png", MakeRgbaPng(100, 10, 0xFFFFFFFF));
        files->Put("walk.zullimage", StripDocument(count, fps, {"strip.png"}, rootAttributes));
        return std::dynamic_pointer_cast<CGfxStopMotionPanel>(CreateStopMotionPanel("walk.zullimage"));
    }
};

// These tests share a movie of three frames at 0, 40 and 80 ms with luma 50, 100 and 150, so the
// brightness of one pixel tells which frame is in the texture.
class MoviePanelTest : public AnimatedFixture {
protected:
    std::shared_ptr<CGfxMoviePanel> OpenWebm()
    {
        AddWebm("intro.webm");
        auto panel = std::dynamic_pointer_cast<CGfxMoviePanel>(CreateMoviePanel("intro.webm"));
        // A failed creation is passed on as null, so the test's own assertion reports it instead
        // of a crash in here.
        if (panel)
            panel->Open();
        return panel;
    }
    // Reads the first byte of one pixel, which is luma only while the texture has the YUVA format.
    // Without a texture, or with one that is not kept in memory, the result is -1, which lies
    // outside the tolerance of the brightness checks.
    static int Luma(const CGfxMoviePanel& panel)
    {
        auto* texture = dynamic_cast<MemoryTexture*>(panel.GetTexture().get());
        return texture ? texture->At(5, 5)[0] : -1;
    }
};

// A clock the test moves by hand.
struct HandClock : IAVSyncTimer {
    float time = 0.0f;
    // While this is true the panel may follow the clock. Clearing it plays the part of a sound
    // that has ended, with the clock still attached to the panel.
    bool active = true;
    float GetTime() override { return time; }
    bool IsActive() override { return active; }
};
} // namespace

TEST_F(StopMotionTest, TimingOfTenFramesAtFivePerSecond)
{
    auto panel = Strip();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->GetFrameCount(), 10u);
    EXPECT_EQ(panel->GetWidth(), 10u); // a tenth of the strip
    EXPECT_EQ(panel->GetHeight(), 10u);
    // At 5 frames a second a frame lasts 0.2 s, so frame 3 begins at 0.6 s and the whole run takes
    // 2 s. A frame number past the end gives time 0.
    EXPECT_NEAR(panel->GetTimeOfFrame(3), 0.6f, 1e-5f);
    EXPECT_EQ(panel->GetTimeOfFrame(10), 0.0f);
    // 0.5 s times 5 is 2.5, which is cut to frame 2. A time past the 2 s run, such as 5 s, gives
    // frame 0 and neither wraps nor stays on the last frame.
    EXPECT_EQ(panel->GetFrameAtTime(0.5f), 2u);
    EXPECT_EQ(panel->GetFrameAtTime(0.0f), 0u);
    EXPECT_EQ(panel->GetFrameAtTime(5.0f), 0u);
    EXPECT_TRUE(panel->SetPosition(4));
    EXPECT_EQ(panel->GetPosition(), 4u);
    // Valid positions are 0 to 9. A refused position does not keep the old one: it goes from 4
    // back to 0, which is why the rectangle below is that of frame 0, ending at 0.1.
    EXPECT_FALSE(panel->SetPosition(10));
    EXPECT_EQ(panel->GetPosition(), 0u);
    SGfxRect rect = panel->GetCurrentFrameRect();
    EXPECT_FLOAT_EQ(rect.right, 0.1f);
}

TEST_F(StopMotionTest, PlayPauseResumeStopAndTheEnd)
{
    auto panel = Strip();
    ASSERT_TRUE(panel);
    panel->Open();
    EXPECT_TRUE(panel->Play(false));
    EXPECT_FALSE(panel->Play(false)); // already playing
    // 0.5 s is 2.5 frames: the whole part is the position and the fraction is the blend, the share
    // of frame 2 that has already passed.
    panel->Tick(0.5f);
    EXPECT_EQ(panel->GetPosition(), 2u);
    EXPECT_TRUE(panel->HasFrameChanged());
    EXPECT_NEAR(panel->GetBlend(), 0.5f, 1e-4f);
    EXPECT_TRUE(panel->Pause());
    EXPECT_FALSE(panel->Pause());
    // A paused element ignores the time it is given, but the step still clears the frame-changed
    // flag left by the step before.
    panel->Tick(1.0f);
    EXPECT_EQ(panel->GetPosition(), 2u);
    EXPECT_FALSE(panel->HasFrameChanged());
    EXPECT_TRUE(panel->Resume());
    EXPECT_FALSE(panel->Resume());
    // The 0.5 s from before the pause are kept, so this step reaches 3.5 s, well past the 2 s run.
    // Without looping the position is held at frame 9 and playing ends.
    panel->Tick(3.0f);
    EXPECT_EQ(panel->GetPosition(), 9u);
    EXPECT_FALSE(panel->IsPlaying());
    EXPECT_TRUE(panel->HasFinished());
    panel->Tick(0.1f);
    EXPECT_FALSE(panel->HasFinished()); // the flags describe the last step only
    EXPECT_FALSE(panel->Stop());        // not playing any more

    // An unlooped run of 3 seconds from the start also ends on the last frame.
    EXPECT_TRUE(panel->Play(false));
    // Playing again after the end starts from frame 0, not from the last frame that was left
    // showing.
    EXPECT_EQ(panel->GetPosition(), 0u);
    panel->Tick(3.0f);
    EXPECT_EQ(panel->GetPosition(), 9u);
    EXPECT_TRUE(panel->HasFinished());
}

TEST_F(StopMotionTest, LoopingWrapsAndLongStepsEndPromptly)
{
    auto panel = Strip();
    ASSERT_TRUE(panel);
    panel->Open();
    panel->Play(true);
    // 1.9 s is 9.5 frames, still inside the run. The next 0.2 s lead to 2.1 s, or 10.5 frames,
    // which wraps to frame 0 without ending playback.
    panel->Tick(1.9f);
    EXPECT_EQ(panel->GetPosition(), 9u);
    EXPECT_FALSE(panel->HasWrapped());
    panel->Tick(0.2f);
    EXPECT_EQ(panel->GetPosition(), 0u);
    EXPECT_TRUE(panel->HasWrapped());
    EXPECT_TRUE(panel->IsPlaying());
    EXPECT_FALSE(panel->HasFinished());
    // This step covers 50 million frames, so walking through them one at a time would take far too
    // long. Only the range of the position is checked, because a float near ten million moves in
    // steps of a whole second, which is five frames here.
    panel->Tick(1e7f);
    EXPECT_TRUE(panel->HasWrapped());
    EXPECT_LT(panel->GetPosition(), 10u);
    EXPECT_TRUE(panel->Stop());
    EXPECT_FALSE(panel->IsPlaying());
}

TEST_F(StopMotionTest, QuadOfTheCurrentFrameIsCutFromTheStrip)
{
    auto panel = Strip();
    ASSERT_TRUE(panel);
    panel->SetColor({1.0f, 1.0f, 1.0f, 0.5f});
    panel->Open();
    panel->SetPosition(3);
    panel->Prepare();
    auto v = ReadVertices(panel->GetVertexRange(), 6);
    // Frame 3 of ten covers u from 0.3 to 0.4. Vertices 0 and 1 hold its left and right edges, and
    // vertex 4 is the corner where x and y are both 1.
    EXPECT_FLOAT_EQ(v[0].u, 0.3f);
    EXPECT_FLOAT_EQ(v[1].u, 0.4f);
    EXPECT_FLOAT_EQ(v[4].x, 1.0f);
    EXPECT_FLOAT_EQ(v[4].y, 1.0f);
    // Alpha 0.5 times 255 is 127.5, which is cut to 0x7F and not rounded up to 0x80.
    EXPECT_EQ(v[0].color, 0x7FFFFFFFu);
    // The backend keeps a record of every call, so it is emptied before each Draw that is to be
    // counted.
    Backend().calls.clear();
    panel->Draw(Backend());
    auto draws = Backend().Draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].texture0Ptr, panel->GetCurrentImage()->GetTexture().get());
    EXPECT_EQ(draws[0].first, uint32_t(panel->GetVertexRange().Start));

    // The left half of the element: the frame spans the crop twice over and is clipped to its first half.
    panel->SetCropRect({0.0f, 0.0f, 0.5f, 1.0f});
    // The vertices are built again for the new crop. Half of the frame's width of 0.1 remains, so
    // u ends at 0.3 + 0.05 = 0.35 while x still ends at 1.
    panel->Prepare();
    v = ReadVertices(panel->GetVertexRange(), 6);
    EXPECT_FLOAT_EQ(v[1].x, 1.0f);
    EXPECT_NEAR(v[1].u, 0.35f, 1e-6f);
    // A crop of no width or one that lies outside the frame leaves nothing to draw.
    for (SGfxRect crop : {SGfxRect{0.5f, 0.0f, 0.5f, 1.0f}, SGfxRect{0.6f, 0.0f, 0.2f, 1.0f},
                          SGfxRect{2.0f, 0.0f, 3.0f, 1.0f}}) {
        // The three crops have equal edges, a right edge left of the left one, and a place wholly
        // beyond the frame. All must end in no draw call, not in an empty or mirrored quad.
        panel->SetCropRect(crop);
        panel->Prepare();
        EXPECT_TRUE(panel->HasNothingToDraw());
        Backend().calls.clear();
        panel->Draw(Backend());
        EXPECT_TRUE(Backend().Draws().empty());
    }
}

TEST_F(StopMotionTest, FramesFromSeveralImagesBindTheirOwnTextures)
{
    files->Put("a.png", MakeRgbaPng(20, 10, 0xFFFF0000));
    files->Put("b.png", MakeRgbaPng(20, 10, 0xFF00FF00));
    // The frames take the two images in turn: a, b, a, b. Four frames therefore give only two
    // sources, and each frame's width is 20 / 4 = 5 pixels.
    files->Put("ab.zullimage", StripDocument(4, 10.0f, {"a.png", "b.png"}));
    auto panel = std::dynamic_pointer_cast<CGfxStopMotionPanel>(CreateAnimatedElement("ab.zullimage"));
    ASSERT_TRUE(panel);
    ASSERT_EQ(panel->GetSources().size(), 2u);
    EXPECT_EQ(panel->GetWidth(), 5u); // a quarter of the first image
    panel->Open();
    panel->Play(true);
    std::vector<ITexture*> bound;
    for (int i = 0; i < 4; ++i) {
        panel->Prepare();
        Backend().calls.clear();
        panel->Draw(Backend());
        ASSERT_EQ(Backend().Draws().size(), 1u);
        bound.push_back(Backend().Draws()[0].texture0Ptr);
        // At 10 frames a second each step moves on by one frame, so the loop records the texture
        // of every frame in order.
        panel->Tick(0.1f);
    }
    // These pointers do not count as use: after Close the image is reported unused although the
    // test still holds it. Close also gives back the vertex range.
    auto a = renderer->FindImage("a.png"), b = renderer->FindImage("b.png");
    EXPECT_EQ(bound[0], a->GetTexture().get());
    EXPECT_EQ(bound[1], b->GetTexture().get());
    EXPECT_EQ(bound[2], a->GetTexture().get());
    EXPECT_NE(bound[0], bound[1]);
    // Closing gives the images back.
    EXPECT_TRUE(a->IsInUse());
    panel->Close();
    EXPECT_FALSE(a->IsInUse());
    EXPECT_FALSE(HasVertexBuffer(panel->GetVertexRange()));
}

TEST_F(StopMotionTest, CrossFadeSharesTheAlphaBetweenNeighbours)
{
    auto panel = Strip("blendframes=\"1\"");
    ASSERT_TRUE(panel);
    ASSERT_TRUE(panel->GetBlendFrames());
    panel->Open();
    // A blending element reserves two quads of six vertices, the current frame's first and the
    // next frame's after it.
    EXPECT_EQ(panel->GetVertexRange().Count, 12);
    panel->Play(false);
    panel->Tick(0.1f); // half-way through frame 0
    panel->Prepare();
    ASSERT_TRUE(panel->IsBlendActive());
    auto v = ReadVertices(panel->GetVertexRange(), 12);
    // The blend is 0.5 here, yet both quads carry alpha 0.75 and not 0.5 each, so the fade is not
    // a plain linear split. 0.75 times 255 is 191.25, cut to 191.
    EXPECT_EQ(v[0].color >> 24, uint32_t(0.75f * 255.0f));
    EXPECT_EQ(v[6].color >> 24, uint32_t(0.75f * 255.0f));
    EXPECT_FLOAT_EQ(v[6].u, 0.1f); // the next frame's quad
    Backend().calls.clear();
    panel->Draw(Backend());
    auto draws = Backend().Draws();
    ASSERT_EQ(draws.size(), 2u);
    // Both quads lie in the same range, so the second draw starts six vertices after the first.
    EXPECT_EQ(draws[1].first, draws[0].first + 6);

    // At the blend's start the current frame is whole and the next one invisible.
    panel->SetPosition(2);
    panel->Prepare();
    v = ReadVertices(panel->GetVertexRange(), 12);
    EXPECT_EQ(v[0].color >> 24, 0xFFu);
    EXPECT_EQ(v[6].color >> 24, 0u);

    // An unlooped element on its last frame has nothing to fade into; a looped one fades into frame 0.
    panel->SetPosition(9);
    panel->Prepare();
    EXPECT_FALSE(panel->IsBlendActive());
    Backend().calls.clear();
    panel->Draw(Backend());
    EXPECT_EQ(Backend().Draws().size(), 1u);
    panel->SetLooped(true);
    panel->SetPosition(9);
    panel->Prepare();
    EXPECT_TRUE(panel->IsBlendActive());
}

TEST_F(StopMotionTest, RandomStartRotatesTheFrames)
{
    std::srand(7);
    // This repeats the loader's own sum: a random share of the ten frames, rounded and held to 0
    // to 9. The limit matters, since a share of 0.97 gives 9.7, which rounds to 10, one past the
    // last frame.
    const int start = std::clamp(RoundHalfUp(float(std::rand() % 10000) / 10000.0f * 10.0f), 0, 9);
    // Seeding again makes the loader draw the same number as the line above. This holds only while
    // loading the element takes that number before any other call to rand.
    std::srand(7);
    auto panel = Strip("randomstart=\"1\"");
    ASSERT_TRUE(panel);
    // The whole list is turned so that the chosen frame comes first. No frame is lost, so the
    // count stays ten.
    EXPECT_FLOAT_EQ(panel->GetFrames()[0].left, float(start) / 10.0f);
    EXPECT_EQ(panel->GetFrames().size(), 10u);
}

TEST_F(StopMotionTest, DamagedAnimatedImagesGiveNoElement)
{
    files->Put("strip.png", MakeRgbaPng(100, 10, 0xFFFFFFFF));
    // The binary case passes its length because the text begins with a zero byte; without it the
    // string would end there and be empty.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"not xml", "<AnimatedImage fps=\"5\"><frame source=\"strip.png\""},
        {"wrong root", "<Movie><frame source=\"strip.png\"/></Movie>"},
        {"no frames", "<AnimatedImage fps=\"5\"></AnimatedImage>"},
        {"frame without source", "<AnimatedImage fps=\"5\"><frame left=\"0\"/></AnimatedImage>"},
        {"negative rate", "<AnimatedImage fps=\"-5\"><frame source=\"strip.png\"/></AnimatedImage>"},
        {"missing first image", "<AnimatedImage><frame source=\"gone.png\"/></AnimatedImage>"},
        {"binary", std::string("\0\xFF\x01<", 4)},
    };
    for (const auto& [what, text] : cases) {
        // Each case replaces the file of the same name, so the factories must read the new text
        // every time and cannot answer from an earlier one.
        files->Put("bad.zullimage", text);
        EXPECT_FALSE(CreateStopMotionPanel("bad.zullimage")) << what;
        EXPECT_FALSE(CreateAnimatedElement("bad.zullimage")) << what;
    }
    EXPECT_FALSE(CreateAnimatedElement("absent.zullimage"));
    // The strip exists and is a good image, but it is not an animated element, so the general
    // factory refuses it.
    EXPECT_FALSE(CreateAnimatedElement("strip.png"));
    EXPECT_FALSE(CreateAnimatedElement(""));
}

TEST_F(MoviePanelTest, FactoryPicksTheDecoderByName)
{
    AddOgg("intro.ogv");
    auto ogg = std::dynamic_pointer_cast<CGfxMoviePanel>(CreateAnimatedElement("intro.ogv"));
    ASSERT_TRUE(ogg);
    EXPECT_TRUE(std::dynamic_pointer_cast<COggDecoder>(ogg->GetDecoder()));
    AddWebm("intro.webm");
    // The name still asks for the Ogg file, but a WebM file with the same base name now exists and
    // is preferred. The Ogg check above therefore has to come before AddWebm.
    auto webm = std::dynamic_pointer_cast<CGfxMoviePanel>(CreateAnimatedElement("intro.ogv"));
    ASSERT_TRUE(webm);
    EXPECT_TRUE(std::dynamic_pointer_cast<CWebmDecoder>(webm->GetDecoder()));
    EXPECT_TRUE(std::dynamic_pointer_cast<CWebmDecoder>(
        std::dynamic_pointer_cast<CGfxMoviePanel>(CreateMoviePanel("intro.webm"))->GetDecoder()));
    EXPECT_FALSE(CreateMoviePanel("missing.webm"));
    EXPECT_FALSE(CreateMoviePanel("intro.avi"));
    EXPECT_FALSE(CreateMoviePanel(""));
}

TEST_F(MoviePanelTest, OpenMakesTheVideoTextureAndShowsTheFirstFrame)
{
    auto panel = OpenWebm();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(panel->IsDecoderReady());
    EXPECT_EQ(panel->GetWidth(), 32u);
    EXPECT_EQ(panel->GetHeight(), 24u);
    // A caller must not use this value as a loop limit or an upper bound for positions.
    EXPECT_EQ(panel->GetFrameCount(), 0xFFFFFFFFu); // unknown
    ASSERT_TRUE(panel->GetTexture());
    EXPECT_EQ(panel->GetTexture()->GetFormat(), uint32_t(TEXTURE_FORMAT_YUVA));
    EXPECT_EQ(panel->GetVertexRange().Count, 6);
    panel->Prepare();
    EXPECT_NEAR(Luma(*panel), 50, 4);
    auto v = ReadVertices(panel->GetVertexRange(), 6);
    EXPECT_FLOAT_EQ(v[4].u, 1.0f);
    EXPECT_FLOAT_EQ(v[4].v, 1.0f);
    Backend().calls.clear();
    panel->Draw(Backend());
    auto draws = Backend().Draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].texture0Ptr, panel->GetTexture().get());
    // The count is in triangles: six vertices make two.
    EXPECT_EQ(draws[0].count, 2u);
    // Not playing: a later frame is not copied again.
    auto* texture = dynamic_cast<MemoryTexture*>(panel->GetTexture().get());
    // Filling the texture needs a lock, so an unchanged number of locks shows that the second
    // Prepare copied nothing.
    const int locks = texture->locks;
    panel->Prepare();
    EXPECT_EQ(texture->locks, locks);
}

TEST_F(MoviePanelTest, PlayPauseResumeStopAndTheEnd)
{
    auto panel = OpenWebm();
    ASSERT_TRUE(panel);
    panel->Prepare();
    EXPECT_TRUE(panel->Play(false));
    EXPECT_EQ(panel->GetPosition(), 0u);
    panel->Tick(0.04f);
    // A movie's position counts hundredths of a second, not pictures: 0.04 s is position 4,
    // although this is only the second frame.
    EXPECT_EQ(panel->GetPosition(), 4u);
    // While the movie plays, the new picture reaches the texture in Prepare, so the brightness is
    // read after it.
    panel->Prepare();
    EXPECT_NEAR(Luma(*panel), 100, 4);
    EXPECT_TRUE(panel->Pause());
    panel->Tick(0.04f);
    EXPECT_EQ(panel->GetPosition(), 4u);
    EXPECT_TRUE(panel->Resume());
    panel->Tick(0.04f);
    EXPECT_EQ(panel->GetPosition(), 8u);
    EXPECT_FALSE(panel->HasFinished());
    panel->Tick(0.04f); // no frame at or after 120 ms
    EXPECT_TRUE(panel->HasFinished());
    EXPECT_FALSE(panel->IsPlaying());
    EXPECT_EQ(panel->GetPosition(), 8u);

    EXPECT_TRUE(panel->Play(false));
    panel->Tick(0.05f); // the position is the time asked for
    // Position 5 also shows that playing after the end began again at 0, not at the 8 where it had
    // stopped.
    EXPECT_EQ(panel->GetPosition(), 5u);
    EXPECT_TRUE(panel->Stop());
    EXPECT_EQ(panel->GetPosition(), 0u);
    EXPECT_FALSE(panel->IsPlaying());
}

TEST_F(MoviePanelTest, LoopingWrapsToTheStartInTheSameStep)
{
    auto panel = OpenWebm();
    ASSERT_TRUE(panel);
    panel->Play(true);
    panel->Tick(0.08f);
    EXPECT_EQ(panel->GetPosition(), 8u);
    // The step asks for 160 ms, where no frame is left. The movie restarts at exactly 0, and the
    // time left over from the step is not carried into the new round.
    panel->Tick(0.08f);
    EXPECT_TRUE(panel->HasWrapped());
    EXPECT_FALSE(panel->HasFinished());
    EXPECT_TRUE(panel->IsPlaying());
    EXPECT_EQ(panel->GetPosition(), 0u);
    panel->Tick(0.04f);
    EXPECT_FALSE(panel->HasWrapped());
    EXPECT_EQ(panel->GetPosition(), 4u);
}

TEST_F(MoviePanelTest, FramesByTimeAndPositioning)
{
    auto panel = OpenWebm();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->GetFrameAtTime(0.5f), 50u);
    EXPECT_EQ(panel->GetFrameAtTime(-1.0f), 0u);
    EXPECT_NEAR(panel->GetTimeOfFrame(7), 0.07f, 1e-6f);
    EXPECT_TRUE(panel->SetPosition(5)); // shows the first frame at or after 50 ms
    EXPECT_EQ(panel->GetPosition(), 5u);
    // There is no Prepare before this check: SetPosition itself puts the picture into the texture.
    // For 50 ms that is the frame at 80 ms, with luma 150.
    EXPECT_NEAR(Luma(*panel), 150, 4);
    EXPECT_TRUE(panel->SetPosition(0));
    EXPECT_NEAR(Luma(*panel), 50, 4);
}

TEST_F(MoviePanelTest, FollowsTheAudioClock)
{
    struct Case {
        float synced, dt, clock, expected;
    };
    // The picture aims at 0.1 s behind the clock, 1.9 for a clock of 2.0. Close to that it just
    // advances by dt, as 1.95 to 1.97 and 1.85 to 1.87. At 2.3 it is ahead and waits. At 1.5 and
    // 3.0 it is too far off and jumps to 1.9. With a clock of 0.05 the aim would be -0.05, so it
    // is held at 0.
    for (const Case& c :
         {Case{1.95f, 0.02f, 2.0f, 1.97f}, Case{2.3f, 0.02f, 2.0f, 2.3f}, Case{1.5f, 0.02f, 2.0f, 1.9f},
          Case{3.0f, 0.02f, 2.0f, 1.9f}, Case{1.0f, 0.02f, 0.05f, 0.0f}, Case{1.85f, 0.02f, 2.0f, 1.87f}})
        EXPECT_NEAR(CGfxMoviePanel::SyncToTimer(c.synced, c.dt, c.clock), c.expected, 1e-5f)
            << c.synced << " " << c.clock;

    auto panel = OpenWebm();
    ASSERT_TRUE(panel);
    auto clock = std::make_shared<HandClock>();
    EXPECT_TRUE(panel->SetSyncTimer(clock));
    panel->Play(false);
    clock->time = 0.17f; // the picture runs 0.1 s behind the sound
    // The aim is 0.07 s and the movie stands at 0, close enough to advance by its own step.
    // Position 6 and not 7 shows that it did not jump.
    panel->Tick(0.06f);
    EXPECT_EQ(panel->GetPosition(), 6u);
    EXPECT_NEAR(panel->GetTexture() ? (panel->Prepare(), Luma(*panel)) : -1, 150, 4);
    // A sound that has gone leaves the movie on its own time.
    clock->active = false;
    // Stop sets the position back to 0, so the 0.04 s below lead to position 4.
    panel->Stop();
    panel->Play(false);
    panel->Tick(0.04f);
    EXPECT_EQ(panel->GetPosition(), 4u);
}

TEST_F(MoviePanelTest, TextureGoesAndComesBackWithTheDevice)
{
    auto panel = OpenWebm();
    ASSERT_TRUE(panel);
    panel->SetPosition(4);
    panel->ReleaseDeviceData();
    // The panel stays open without its texture, and Draw has to cope with that by issuing no call.
    EXPECT_FALSE(panel->GetTexture());
    Backend().calls.clear();
    panel->Draw(Backend());
    EXPECT_TRUE(Backend().Draws().empty());
    panel->RestoreDeviceData();
    ASSERT_TRUE(panel->GetTexture());
    EXPECT_NEAR(Luma(*panel), 100, 4); // the frame of the position is decoded into the new texture
    panel->Prepare();
    Backend().calls.clear();
    panel->Draw(Backend());
    EXPECT_EQ(Backend().Draws().size(), 1u);
}

TEST_F(MoviePanelTest, TextureFormatsFallBackOrDrawNothing)
{
    // The refusal has to be set before the panel is opened, because opening it is what creates the
    // texture. ARGB is then the second choice.
    Movies().refuseVideoFormat = true;
    auto panel = OpenWebm();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(panel->GetTexture());
    EXPECT_EQ(panel->GetTexture()->GetFormat(), uint32_t(TEXTURE_FORMAT_ARGB8888));
    // Closing and opening makes the panel ask for a texture again, this time with every format
    // refused. Playback must still run through Tick and Prepare without one.
    panel->Close();
    Movies().refuseAll = true;
    panel->Open();
    EXPECT_FALSE(panel->GetTexture());
    panel->Play(true);
    panel->Tick(0.04f);
    panel->Prepare();
    Backend().calls.clear();
    panel->Draw(Backend());
    EXPECT_TRUE(Backend().Draws().empty());
}

TEST_F(MoviePanelTest, ReopensAfterClose)
{
    for (const char* name : {"intro.webm", "intro.ogv"}) {
        if (std::string(name).find(".ogv") != std::string::npos) {
            // The WebM file of the first round has the same base name and would be chosen over the
            // Ogg file, so it must go first.
            files->files.clear();
            AddOgg(name);
        } else {
            AddWebm(name);
        }
        auto panel = std::dynamic_pointer_cast<CGfxMoviePanel>(CreateMoviePanel(name));
        ASSERT_TRUE(panel) << name;
        // The second round opens the same panel object again, so Close must leave the decoder able
        // to start afresh.
        for (int round = 0; round < 2; ++round) {
            panel->Open();
            EXPECT_TRUE(panel->IsDecoderReady()) << name << " round " << round;
            panel->Play(false);
            panel->Tick(0.04f);
            EXPECT_GT(panel->GetPosition(), 0u) << name << " round " << round;
            panel->Stop();
            panel->Close();
        }
    }
}

TEST_F(MoviePanelTest, DamagedMoviesNeverCrash)
{
    const std::string webm = MakeWebm({{50}, {100}, {150}}, {0, 40, 80}, 32, 24);
    const std::string ogg = MakeOgg({{60}, {120}, {180}}, 32, 24, 25);
    int made = 0;
    for (const auto& [name, movie] :
         {std::pair{std::string("cut.webm"), webm}, std::pair{std::string("cut.ogv"), ogg}}) {
        std::vector<std::string> variants;
        // The cuts run from an empty file, through broken headers and half a movie, to one that
        // lacks only its last five bytes.
        for (size_t cut : {size_t(0), size_t(10), size_t(40), movie.size() / 2, movie.size() - 5})
            variants.push_back(movie.substr(0, cut));
        for (size_t at : {size_t(0), size_t(30), movie.size() / 3, movie.size() - 20}) {
            std::string damaged = movie;
            // XOR with a value other than zero changes each of the twelve bytes, so no variant is
            // left intact by chance.
            for (size_t i = at; i < at + 12 && i < damaged.size(); ++i)
                damaged[i] = char(damaged[i] ^ 0x5A);
            variants.push_back(damaged);
        }
        for (const std::string& variant : variants) {
            files->files.clear();
            files->Put(name, variant);
            auto panel = CreateMoviePanel(name);
            if (!panel)
                continue;
            ++made;
            panel->Open();
            panel->Play(true);
            // Ten steps make 0.4 s, well past the last frame at 80 ms, so a looping movie also
            // meets the damage when it returns to the start.
            for (int i = 0; i < 10; ++i) {
                panel->Tick(0.04f);
                panel->Prepare();
                panel->Draw(Backend());
            }
            panel->Close();
        }
    }
    // If the factory refused every variant, the loop would pass without having played anything, so
    // at least one panel must have been made.
    EXPECT_GT(made, 0);
}

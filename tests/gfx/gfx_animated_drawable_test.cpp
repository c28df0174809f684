// The drawables that own an animated element: the image drawable and the animated mesh drawable with a
// stop motion or a movie for a name, their controls passed through, the frame drawn in the drawable's
// transform, the device lost and restored, and damaged files showing the placeholder.
#include "gfx_animated_test_support.h"

#include "gfx/gfx_animated_element.h"
#include "gfx/gfx_custom_2d.h"
#include "gfx/gfx_image.h"
#include "gfx/gfx_movie_panel.h"
#include "gfx/gfx_stop_motion_panel.h"

using namespace Tovik;
using namespace TovikTest;

namespace {
class AnimatedDrawableTest : public AnimatedFixture {
protected:
    // The strip is 100 pixels wide and cut into 10 frames of 10 x 10, shown at 5 frames a second.
    // A frame therefore lasts 0.2 s, spans 0.1 in u, and the whole run takes 2 s; the times and
    // texture coordinates expected below follow from this.
    void SetUp() override
    {
        AnimatedFixture::SetUp();
        files->Put("strip.png", MakeRgbaPng(100, 10, 0xFFFFFFFF));
        files->Put("walk.zullimage", StripDocument(10, 5.0f, {"strip.png"}));
    }
    // Setting the name is what picks the element: the tests find GetAnimation() filled or empty
    // right after this, before any Load().
    std::shared_ptr<CGfxImage2D> Image(const std::string& name)
    {
        auto image = std::dynamic_pointer_cast<CGfxImage2D>(renderer->CreateImage2D());
        image->SetTextureName(name);
        return image;
    }
};
} // namespace

TEST_F(AnimatedDrawableTest, ImageWithAnAnimatedImageDrawsTheElement)
{
    auto image = Image("walk.zullimage");
    ASSERT_TRUE(image->GetAnimation());
    EXPECT_TRUE(image->HasImage());
    image->SetSize(40.0f, 30.0f);
    image->SetUVRect(0.0f, 0.0f, 0.5f, 1.0f);
    // The element exists before Load(), so crop and colour set on the image must reach it already
    // while it is closed.
    EXPECT_FLOAT_EQ(image->GetAnimation()->GetCropRect().right, 0.5f);
    image->SetColor({1.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_FLOAT_EQ(image->GetAnimation()->GetColor().g, 0.0f);
    // The size reported is that of one frame, not of the 100 pixel strip.
    EXPECT_EQ(image->GetTextureWidth(), 10.0f);
    EXPECT_EQ(image->GetTextureHeight(), 10.0f);
    ASSERT_TRUE(image->Load());
    EXPECT_TRUE(image->GetAnimation()->IsOpen());
    // While an element does the drawing, the image holds neither a picture nor vertices of its
    // own; otherwise the frame below could show two draws.
    EXPECT_FALSE(image->GetHeldImage());
    EXPECT_FALSE(HasVertexBuffer(image->GetVertexRange()));
    auto draws = Frame(image);
    ASSERT_EQ(draws.size(), 1u);
    auto frameImage = renderer->FindImage("strip.png");
    EXPECT_EQ(draws[0].texture0Ptr, frameImage->GetTexture().get());
    EXPECT_FLOAT_EQ(draws[0].world(0, 0), 40.0f);
    EXPECT_FLOAT_EQ(draws[0].world(1, 1), 30.0f);
    image->Unload();
    EXPECT_FALSE(image->GetAnimation()->IsOpen());
    // Closing the element must also let go of the strip it used, or the picture would stay in use
    // after the unload.
    EXPECT_FALSE(frameImage->IsInUse());
    // A plain name afterwards drops the element and draws the image again.
    image->Load();
    // The name changes while the drawable is loaded, so the new picture has to be held at once,
    // without another Load().
    image->SetTextureName("strip.png");
    EXPECT_FALSE(image->GetAnimation());
    EXPECT_TRUE(image->GetHeldImage());
    EXPECT_EQ(Frame().size(), 1u);
}

TEST_F(AnimatedDrawableTest, ImageControlsPassThroughToTheElement)
{
    auto plain = Image("strip.png");
    // With no element behind the image, the controls answer false or 0 instead of failing.
    EXPECT_FALSE(plain->Play(true));
    EXPECT_FALSE(plain->IsPlaying());
    EXPECT_EQ(plain->GetFrameCount(), 0);
    EXPECT_FALSE(plain->SetFrame(2));

    auto image = Image("walk.zullimage");
    image->Load();
    EXPECT_EQ(image->GetFrameCount(), 10);
    EXPECT_TRUE(image->Play(false));
    // Play reports whether it changed anything, so a second call on a running animation gives
    // false. Pause and Stop follow the same rule below.
    EXPECT_FALSE(image->Play(false));
    EXPECT_TRUE(image->IsPlaying());
    EXPECT_FALSE(image->IsLooped());
    // 0.5 s at 5 frames a second is 2.5, which rounds down to frame 2.
    image->Update(0.5f);
    EXPECT_EQ(image->GetCurrentFrame(), 2);
    EXPECT_TRUE(image->Pause());
    EXPECT_TRUE(image->IsPaused());
    EXPECT_FALSE(image->Pause());
    // Time passed while paused is dropped: after Resume the animation goes on from 0.5 s, not from
    // 1.5 s.
    image->Update(1.0f);
    EXPECT_EQ(image->GetCurrentFrame(), 2);
    EXPECT_TRUE(image->Resume());
    EXPECT_FALSE(image->IsPaused());
    EXPECT_TRUE(image->SetLooped(true));
    EXPECT_TRUE(image->IsLooped());
    // 0.5 + 1.6 = 2.1 s runs past the 2 s length, so the animation wraps to 0.1 s and frame 0.
    image->Update(1.6f);
    EXPECT_TRUE(image->HasLooped());
    EXPECT_EQ(image->GetCurrentFrame(), 0);
    // HasLooped tells of the last Update only; going from 0.1 to 0.3 s does not wrap, so the flag
    // drops.
    image->Update(0.2f);
    EXPECT_FALSE(image->HasLooped());
    image->SetLooped(false);
    // Without looping, 3.3 s is beyond the end, so playback stops by itself and stays on the last
    // frame, 9.
    image->Update(3.0f);
    EXPECT_TRUE(image->HasFinished());
    EXPECT_FALSE(image->IsPlaying());
    EXPECT_EQ(image->GetCurrentFrame(), 9);
    EXPECT_TRUE(image->SetFrame(4));
    EXPECT_EQ(image->GetCurrentFrame(), 4);
    // A frame out of range is refused, yet the position does not stay at 4: it goes back to 0.
    EXPECT_FALSE(image->SetFrame(12));
    EXPECT_EQ(image->GetCurrentFrame(), 0);
    EXPECT_NEAR(image->GetTimeOfFrame(3), 0.6f, 1e-5f);
    EXPECT_EQ(image->GetFrameAtTime(0.5f), 2);
    EXPECT_TRUE(image->Play(true));
    EXPECT_TRUE(image->Stop());
    EXPECT_FALSE(image->Stop());
}

TEST_F(AnimatedDrawableTest, ImageWithAMovieFollowsTheDeviceAndItsClock)
{
    AddWebm("intro.webm");
    auto image = Image("intro.webm");
    auto movie = std::dynamic_pointer_cast<CGfxMoviePanel>(image->GetAnimation());
    ASSERT_TRUE(movie);
    image->Load();
    EXPECT_EQ(image->GetTextureWidth(), 32.0f);
    // A movie gives -1 for its frame count, unlike the 0 of an image with no element.
    EXPECT_EQ(image->GetFrameCount(), -1);
    auto draws = Frame(image);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].texture0Ptr, movie->GetTexture().get());
    image->Play(false);
    image->Update(0.04f);
    // The movie's frame number counts hundredths of a second, so 0.04 s reads as 4 and, further
    // down, 0.06 s as 6.
    EXPECT_EQ(image->GetCurrentFrame(), 4);

    // A device reset re-makes the video texture with the current frame in it.
    ITexture* before = movie->GetTexture().get();
    // Taken just before the reset, so that the check for made + 1 proves a single new texture.
    const size_t made = Movies().made.size();
    renderer->OnRendererEvent(1);
    ASSERT_TRUE(movie->GetTexture());
    EXPECT_NE(movie->GetTexture().get(), before);
    EXPECT_EQ(Movies().made.size(), made + 1);
    // A texel near 100 shows that the new texture was filled straight away, with no Update after
    // the reset.
    EXPECT_NEAR(static_cast<MemoryTexture*>(movie->GetTexture().get())->At(5, 5)[0], 100, 4);
    draws = Frame();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].texture0Ptr, movie->GetTexture().get());

    // A clock standing still at 0.17 s. Less 0.1 s that is 0.07 s, only 0.01 s away from the
    // movie's 0.06 s, so the movie is not pulled to it.
    struct Clock : IAVSyncTimer {
        float GetTime() override { return 0.17f; }
        bool IsActive() override { return true; }
    };
    std::shared_ptr<IAVSyncTimer> clock = std::make_shared<Clock>();
    EXPECT_TRUE(image->SetSyncTimer(clock));
    image->Update(0.06f); // within 0.1 s of the clock less 0.1 s: the movie runs on to 0.06 s
    EXPECT_EQ(image->GetCurrentFrame(), 6);
    EXPECT_FALSE(Image("strip.png")->SetSyncTimer(clock));
}

TEST_F(AnimatedDrawableTest, ImageWithAMovieSurvivesABackendSwitch)
{
    AddWebm("intro.webm");
    auto image = Image("intro.webm");
    auto movie = std::dynamic_pointer_cast<CGfxMoviePanel>(image->GetAnimation());
    ASSERT_TRUE(movie);
    image->Load();
    Frame(image);
    ITexture* before = movie->GetTexture().get();
    // Unlike a device reset, this replaces the whole backend, so the element has to get its
    // texture from another maker, whose count starts at zero.
    ASSERT_TRUE(renderer->SwitchRenderer(5));
    ASSERT_EQ(backends.size(), 2u);
    ASSERT_TRUE(movie->GetTexture());
    EXPECT_NE(movie->GetTexture().get(), before);
    EXPECT_EQ(Movies().made.size(), 1u); // made by the new backend
    auto draws = Frame();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].texture0Ptr, movie->GetTexture().get());
}

TEST_F(AnimatedDrawableTest, StopMotionIsRewrittenAfterABackendSwitch)
{
    auto image = Image("walk.zullimage");
    image->Load();
    // Frame 3 starts at u = 0.3. Finding that value after the switch shows that the position was
    // kept and the vertices were written again for the new backend.
    image->SetFrame(3);
    Frame(image);
    ASSERT_TRUE(renderer->SwitchRenderer(5));
    auto draws = Frame();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].texture0Ptr, renderer->FindImage("strip.png")->GetTexture().get());
    auto panel = std::dynamic_pointer_cast<CGfxStopMotionPanel>(image->GetAnimation());
    auto v = ReadVertices(panel->GetVertexRange(), 6);
    EXPECT_FLOAT_EQ(v[0].u, 0.3f);
    EXPECT_FLOAT_EQ(v[4].x, 1.0f);
}

TEST_F(AnimatedDrawableTest, AnimatedMeshIsTexturedByTheCurrentFrame)
{
    auto mesh = std::dynamic_pointer_cast<CGfxAnimatedCustom2D>(renderer->CreateAnimatedCustom2D());
    mesh->Begin(1);
    // The loops give the corners as 0 (0,0), 1 (10,0), 2 (0,10) and 3 (10,10), row by row. The
    // quad therefore names them 0, 1, 3, 2 to go round the edge instead of crossing over.
    for (float y : {0.0f, 1.0f})
        for (float x : {0.0f, 1.0f})
            mesh->AddVertex(x * 10.0f, y * 10.0f), mesh->AddUV(x, y);
    mesh->AddQuad(0, 1, 3, 2);
    ASSERT_TRUE(mesh->End());
    mesh->SetTextureName("walk.zullimage");
    ASSERT_TRUE(mesh->GetAnimation());
    mesh->Load();
    auto draws = Frame(mesh);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].texture0Ptr, renderer->FindImage("strip.png")->GetTexture().get());
    auto v = ReadVertices(mesh->GetVertexRange(), 4);
    // The mesh's own u from 0 to 1 is squeezed into the current frame's part of the strip, so the
    // right-hand corner lands on 0.1.
    EXPECT_FLOAT_EQ(v[1].u, 0.1f); // frame 0 of the strip

    EXPECT_TRUE(mesh->Play(true));
    mesh->Update(0.4f);
    EXPECT_EQ(mesh->GetCurrentFrame(), 2);
    // Draw before reading the vertices back, so that the buffer holds the coordinates of the
    // current frame: 0.4 s is frame 2, from 0.2 to 0.3.
    Frame();
    v = ReadVertices(mesh->GetVertexRange(), 4);
    EXPECT_FLOAT_EQ(v[0].u, 0.2f);
    EXPECT_FLOAT_EQ(v[1].u, 0.3f);
    EXPECT_TRUE(mesh->Pause());
    EXPECT_TRUE(mesh->IsPaused());
    EXPECT_TRUE(mesh->Resume());
    EXPECT_EQ(mesh->GetFrameCount(), 10);
    EXPECT_TRUE(mesh->SetFrame(5));
    Frame();
    v = ReadVertices(mesh->GetVertexRange(), 4);
    EXPECT_FLOAT_EQ(v[0].u, 0.5f);
    // SetFrame(5) put the time at 1.0 s, so one more second lands exactly on the 2 s length, and
    // that already counts as a loop.
    mesh->Update(1.0f);
    EXPECT_TRUE(mesh->HasLooped());
    EXPECT_NEAR(mesh->GetTimeOfFrame(3), 0.6f, 1e-5f);
    EXPECT_EQ(mesh->GetFrameAtTime(0.5f), 2);
    EXPECT_TRUE(mesh->Stop());
    EXPECT_FALSE(mesh->IsPlaying());
    mesh->Unload();
    // Unloading closes the element but keeps it, so it can still be asked here.
    EXPECT_FALSE(mesh->GetAnimation()->IsOpen());
}

TEST_F(AnimatedDrawableTest, AnimatedMeshShowsAMovieAndKeepsItThroughADeviceReset)
{
    AddWebm("intro.webm");
    auto mesh = std::dynamic_pointer_cast<CGfxAnimatedCustom2D>(renderer->CreateAnimatedCustom2D());
    mesh->Begin(1);
    mesh->AddVertex(0.0f, 0.0f);
    mesh->AddVertex(1.0f, 0.0f);
    mesh->AddVertex(0.0f, 1.0f);
    mesh->AddTriangle(0, 1, 2);
    mesh->End();
    mesh->SetTextureName("intro.webm");
    mesh->Load();
    auto movie = std::dynamic_pointer_cast<CGfxMoviePanel>(mesh->GetAnimation());
    ASSERT_TRUE(movie);
    auto draws = Frame(mesh);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].texture0Ptr, movie->GetTexture().get());
    renderer->OnRendererEvent(1);
    draws = Frame();
    ASSERT_EQ(draws.size(), 1u);
    ASSERT_TRUE(movie->GetTexture());
    // Ask the movie for its texture again after the reset; a pointer kept from before could name
    // the lost one.
    EXPECT_EQ(draws[0].texture0Ptr, movie->GetTexture().get());
}

TEST_F(AnimatedDrawableTest, AnimatedMeshSpansOnlyTheMoviePicture)
{
    AddOgg("intro.ogv"); // a 32 x 24 picture in frames of 32 x 32
    auto mesh = std::dynamic_pointer_cast<CGfxAnimatedCustom2D>(renderer->CreateAnimatedCustom2D());
    mesh->Begin(1);
    mesh->AddVertex(0.0f, 0.0f);
    mesh->AddUV(0.0f, 0.0f);
    mesh->AddVertex(1.0f, 1.0f);
    mesh->AddUV(1.0f, 1.0f);
    mesh->AddVertex(0.0f, 1.0f);
    mesh->AddUV(0.0f, 1.0f);
    mesh->AddTriangle(0, 1, 2);
    mesh->End();
    mesh->SetTextureName("intro.ogv");
    mesh->Load();
    auto movie = std::dynamic_pointer_cast<CGfxMoviePanel>(mesh->GetAnimation());
    ASSERT_TRUE(movie);
    ASSERT_TRUE(movie->GetTexture());
    Frame(mesh);
    auto v = ReadVertices(mesh->GetVertexRange(), 3);
    EXPECT_FLOAT_EQ(v[1].u, 1.0f);
    // With 24 picture rows in a texture of 32, v = 1 becomes 24 / 32 = 0.75, which keeps the
    // padding rows off the mesh.
    EXPECT_FLOAT_EQ(v[1].v, float(movie->GetHeight()) / float(movie->GetTexture()->GetHeight()));
    // Guards the line above, which would also hold if picture and texture were equally high and
    // nothing was scaled.
    EXPECT_LT(v[1].v, 1.0f);
}

TEST_F(AnimatedDrawableTest, DamagedFilesShowThePlaceholder)
{
    const std::string webm = MakeWebm({{50}, {100}}, {0, 40}, 32, 24);
    // The cases are cut-off XML, an empty file, sound XML naming a picture that is not there, a
    // movie cut after 12 bytes, noise, and a movie description. The last names bad.webm, which an
    // earlier case has put in place, so the order matters.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"bad.zullimage", "<AnimatedImage><frame"},
        {"empty.zullimage", ""},
        {"nofirst.zullimage", "<AnimatedImage><frame source=\"gone.png\"/></AnimatedImage>"},
        {"bad.webm", webm.substr(0, 12)},
        {"noise.webm", std::string(64, '\x5A')},
        {"intro.tovikmovie", "<movie source=\"bad.webm\">"},
    };
    for (const auto& [name, text] : cases) {
        files->Put(name, text);
        auto image = Image(name);
        // The damage shows as soon as the name is set: no element is made, and the image falls
        // back to its plain path.
        EXPECT_FALSE(image->GetAnimation()) << name;
        image->Load();
        EXPECT_FALSE(image->Play(true)) << name;
        image->Update(0.1f);
        // A fresh scene for each case, or the drawables of earlier cases would add to the draw
        // count.
        scene = renderer->CreateScene2D();
        auto draws = Frame(image);
        ASSERT_EQ(draws.size(), 1u) << name;
        EXPECT_EQ(draws[0].texture0, renderer->GetNoTexture()->GetName()) << name;
    }
}

TEST_F(AnimatedDrawableTest, MissingOrDamagedOggShowsNothing)
{
    // The Ogg decoder only learns that the file is bad when the drawable opens it.
    for (const std::string& text : {std::string(), std::string("OggS not really")}) {
        // Empties the file system, so that the first round has no file at all and the second only
        // the damaged one.
        files->files.clear();
        if (!text.empty())
            files->Put("broken.ogv", text);
        auto image = Image("broken.ogv");
        ASSERT_TRUE(image->GetAnimation()); // the Ogg decoder opens any name
        image->Load();
        auto movie = std::dynamic_pointer_cast<CGfxMoviePanel>(image->GetAnimation());
        ASSERT_TRUE(movie);
        EXPECT_FALSE(movie->IsDecoderReady());
        image->Play(true);
        image->Update(0.04f);
        scene = renderer->CreateScene2D();
        // No placeholder here: the element exists, so the image leaves the drawing to it, and
        // without a ready decoder it draws nothing.
        EXPECT_TRUE(Frame(image).empty());
    }
}

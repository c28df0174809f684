// The drawable base and the frame: draw keys, loading, world matrices, scenes, submissions, viewport
// merging, draw-key order, the draw floor and the overlay scene, as the recording backend receives them.
#include "gfx_test_support.h"

#include "gfx/gfx_image_2d.h"
#include "gfx/gfx_object.h"
#include "gfx/gfx_scene.h"

using namespace Tovik;
using namespace TovikTest;

namespace {
// A drawable that notes its calls into a shared journal.
class JournalDrawable : public CGfxObject2D {
public:
    // Keeps a reference to the journal, which must therefore outlive the drawable.
    JournalDrawable(std::vector<std::string>& journal, std::string name)
        : m_journal(journal), m_name(std::move(name))
    {
    }
    bool Prepare(const std::shared_ptr<IRenderer>&) override
    {
        // The prefix sets these entries apart from draws, which are noted by the bare name; Drawn
        // filters on it.
        m_journal.push_back("prepare " + m_name);
        return true;
    }
    bool Draw(const std::shared_ptr<IRenderer>&) override
    {
        m_journal.push_back(m_name);
        return true;
    }
    bool OnLoad() override
    {
        // Counts how often loading really ran, which the return value of Load alone would not
        // show.
        ++loads;
        return true;
    }
    int loads = 0;

private:
    std::vector<std::string>& m_journal;
    std::string m_name;
};

class FrameFixture : public GfxFixture {
protected:
    // Returns a drawable that is already loaded, since unloaded ones are not drawn.
    std::shared_ptr<JournalDrawable> Make(const std::string& name, uint32_t layer, uint32_t order)
    {
        auto drawable = std::make_shared<JournalDrawable>(journal, name);
        drawable->SetLayer(layer);
        drawable->SetOrder(order);
        drawable->Load();
        // The scenes don't keep their drawables alive, so without this a drawable made inside an
        // AddObject call would be gone before the frame.
        keep.push_back(drawable);
        return drawable;
    }
    std::vector<std::string> Drawn() const
    {
        std::vector<std::string> out;
        for (const std::string& entry : journal)
            if (entry.rfind("prepare ", 0) != 0)
                out.push_back(entry);
        return out;
    }
    // Declared before the drawables, so it is destroyed after them and their references stay
    // valid.
    std::vector<std::string> journal;
    std::vector<std::shared_ptr<JournalDrawable>> keep;
};
} // namespace

// The key has the layer in its top four bits and the order in the 28 below, so comparing keys
// compares layers first. A new drawable has layer 7 and order 0.
TEST(GfxObject, DrawKeyHoldsLayerAndOrder)
{
    CGfxObject2D object;
    EXPECT_EQ(object.GetDrawKey(), 0x70000000u);
    object.SetLayer(3);
    object.SetOrder(5);
    EXPECT_EQ(object.GetDrawKey(), 0x30000005u);
    // An order wider than 28 bits must not reach the layer: the key is still layer 3, with each
    // order bit set.
    object.SetOrder(0x1FFFFFFF);
    EXPECT_EQ(object.GetDrawKey(), 0x3FFFFFFFu);
    // 17 is 0x11, and the low four bits leave 1.
    object.SetLayer(17);
    EXPECT_EQ(object.GetLayer(), 1u);
}

TEST(GfxObject, LoadOnceAndUnloadOnlyWhenLoaded)
{
    std::vector<std::string> journal;
    JournalDrawable drawable(journal, "d");
    EXPECT_FALSE(drawable.Unload());
    EXPECT_TRUE(drawable.Load());
    // A second Load answers false and does not run OnLoad again, so the count below stays at 1.
    EXPECT_FALSE(drawable.Load());
    EXPECT_EQ(drawable.loads, 1);
    EXPECT_TRUE(drawable.Unload());
    EXPECT_FALSE(drawable.IsLoaded());
}

TEST(GfxObject, AbsoluteMatrixIgnoresTheOwnerUntilSetMatrix)
{
    CGfxObject2D object;
    matrix4 m;
    // Row 3 holds the translation, so this moves the drawable by 5 in x.
    m(3, 0) = 5.0f;
    object.SetAbsoluteMatrix(m);
    EXPECT_TRUE(object.IsAbsolute());
    object.SetMatrix(m);
    EXPECT_FALSE(object.IsAbsolute());
    // Without a live owner the local matrix is the world matrix.
    EXPECT_EQ(object.GetWorldMatrix()(3, 0), 5.0f);
}

TEST(GfxObject, TransparentDrawablesAreSkippedOnlyInBlendModesOneAndTwo)
{
    CGfxObject2D object;
    object.Load();
    // Small but not zero: an alpha this low already counts as transparent. Outside modes 1 and 2
    // the drawable stays visible even so.
    object.SetColor({1.0f, 1.0f, 1.0f, 0.005f});
    for (int mode : {0, 1, 2, 3, 4}) {
        object.SetBlendMode(mode);
        EXPECT_EQ(object.IsVisibleAndLoaded(), mode != 1 && mode != 2) << mode;
    }
}

// The names give layer and order, and the drawables are added out of key order. The two with 7/2
// must come out as they were added, so the sort has to be stable.
TEST_F(FrameFixture, DrawablesDrawInKeyOrderAndEqualKeysKeepCollectionOrder)
{
    auto scene = renderer->CreateScene2D();
    scene->AddObject(Make("8/0", 8, 0));
    scene->AddObject(Make("7/5", 7, 5));
    scene->AddObject(Make("7/2 first", 7, 2));
    scene->AddObject(Make("7/2 second", 7, 2));
    ASSERT_TRUE(renderer->RenderScene(nullptr, nullptr, scene));
    ASSERT_TRUE(renderer->Render());
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"7/2 first", "7/2 second", "7/5", "8/0"}));
    // Every drawable was prepared before the first one drew.
    EXPECT_EQ(journal.front().rfind("prepare ", 0), 0u);
    EXPECT_EQ(journal[3].rfind("prepare ", 0), 0u);
}

// Scenes sent to the same viewport become one list, sorted by key across both: b with order 1
// draws before a with order 9 although its scene came second. Different viewports stay apart, each
// with its own clear, in the order submitted, so there a comes first.
TEST_F(FrameFixture, SameViewportMergesAndDifferentViewportsClearOnceEach)
{
    auto first = renderer->CreateScene2D();
    auto second = renderer->CreateScene2D();
    first->AddObject(Make("a", 7, 9));
    second->AddObject(Make("b", 7, 1));
    renderer->RenderScene(nullptr, nullptr, first);
    renderer->RenderScene(nullptr, nullptr, second);
    renderer->Render();
    EXPECT_EQ(Backend().Of("Clear").size(), 1u);
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"b", "a"}));

    journal.clear();
    Backend().calls.clear();
    auto left = renderer->CreateViewport();
    left->SetRect(0.0f, 0.0f, 0.5f, 1.0f);
    auto right = renderer->CreateViewport();
    right->SetRect(0.5f, 0.0f, 0.5f, 1.0f);
    renderer->RenderScene(nullptr, right, first);
    renderer->RenderScene(nullptr, left, second);
    renderer->Render();
    ASSERT_EQ(Backend().Of("Viewport").size(), 2u);
    // The rectangle is given in fractions of the target: 0.5 of the 1024 pixel width is 512.
    EXPECT_EQ(Backend().Of("Viewport")[0].x, 512);
    EXPECT_EQ(Backend().Of("Clear").size(), 2u);
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(FrameFixture, ViewportRectRoundsHalfUp)
{
    renderer->SetResolution(801, 600, 801, 600);
    auto scene = renderer->CreateScene2D();
    scene->AddObject(Make("a", 7, 0));
    auto viewport = renderer->CreateViewport();
    viewport->SetRect(0.5f, 0.0f, 0.5f, 1.0f);
    renderer->RenderScene(nullptr, viewport, scene);
    renderer->Render();
    ASSERT_EQ(Backend().Of("Viewport").size(), 1u);
    // 801 * 0.5 = 400.5 goes up to 401, both for the left edge and for the width.
    EXPECT_EQ(Backend().Of("Viewport")[0].x, 401);
    EXPECT_EQ(Backend().Of("Viewport")[0].w, 401);
}

TEST_F(FrameFixture, DrawFloorHidesFloorBoundScenesButNotTheOverlay)
{
    auto scene = renderer->CreateScene2D();
    scene->AddObject(Make("scene", 7, 0));
    renderer->GetOverlayScene()->AddObject(Make("overlay", 7, 0));
    // Puts the floor at layer 8, order 0, above the key of the scene's drawable in layer 7. That
    // drawable isn't even prepared, while the overlay in the same layer is drawn.
    EXPECT_TRUE(renderer->RaiseDrawFloor(8, 0));
    renderer->RenderScene(nullptr, nullptr, scene);
    renderer->Render();
    EXPECT_EQ(journal, (std::vector<std::string>{"prepare overlay", "overlay"}));
    // The floor lasts for one frame and is back at 0 afterwards, so it has to be raised again for
    // the next.
    EXPECT_EQ(renderer->GetDrawFloor(), 0u);
}

TEST_F(FrameFixture, SubmissionsAreConsumedByTheFrame)
{
    auto scene = renderer->CreateScene2D();
    scene->AddObject(Make("a", 7, 0));
    EXPECT_FALSE(renderer->RenderScenes(nullptr, nullptr, {}));
    renderer->RenderScene(nullptr, nullptr, scene);
    renderer->Render();
    // The second frame has no submission left and adds no draw.
    renderer->Render();
    EXPECT_EQ(Drawn().size(), 1u);
    // A request for a target that is never rendered is dropped at the end of the frame.
    auto texture = renderer->CreateRenderTexture("rt", 64, 64, false);
    // The texture is never submitted, so its request waits in the list until the frame ends. If it
    // were kept, such requests would pile up.
    renderer->RenderScene(texture, nullptr, scene);
    EXPECT_EQ(renderer->GetRenderRequests().size(), 1u);
    renderer->Render();
    EXPECT_TRUE(renderer->GetRenderRequests().empty());
}

TEST_F(FrameFixture, SubmittedRenderTextureDrawsBeforeTheWindow)
{
    auto texture = renderer->CreateRenderTexture("rt", 64, 32, false);
    ASSERT_TRUE(texture->Create());
    auto offscreen = renderer->CreateScene2D();
    offscreen->AddObject(Make("offscreen", 7, 0));
    auto onscreen = renderer->CreateScene2D();
    onscreen->AddObject(Make("onscreen", 7, 0));
    renderer->RenderScene(nullptr, nullptr, onscreen);
    // Requested after the window's scene, yet drawn first, because the window may show the texture
    // in the same frame.
    renderer->RenderScene(texture, nullptr, offscreen);
    // Submit is what gets the texture rendered in the next frame; the request alone is dropped, as
    // the test above shows.
    ASSERT_TRUE(texture->Submit());
    renderer->Render();
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"offscreen", "onscreen"}));
    EXPECT_EQ(Backend().Of("Viewport")[0].w, 64);
    // The render texture is published as an image of its name.
    EXPECT_TRUE(renderer->IsImageLoaded("RT"));
    // Release also takes back the image published under the texture's name.
    texture->Release();
    EXPECT_FALSE(renderer->IsImageLoaded("rt"));
}

TEST_F(FrameFixture, FailedBeginSceneSkipsTheTarget)
{
    auto scene = renderer->CreateScene2D();
    scene->AddObject(Make("a", 7, 0));
    Backend().failBeginScene = true;
    renderer->RenderScene(nullptr, nullptr, scene);
    renderer->Render();
    EXPECT_TRUE(Drawn().empty());
    // EndScene belongs to a BeginScene that succeeded, so after a failure it must not be called
    // either.
    EXPECT_TRUE(Backend().Of("EndScene").empty());
}

TEST_F(FrameFixture, DestroyedDrawablesAreSkippedAndCompacted)
{
    auto scene = std::dynamic_pointer_cast<CGfxScene2D>(renderer->CreateScene2D());
    scene->AddObject(Make("kept", 7, 0));
    {
        // The block is its single owner, so the drawable dies at the closing brace and leaves a
        // dead entry in the scene.
        auto gone = std::make_shared<JournalDrawable>(journal, "gone");
        gone->Load();
        scene->AddObject(gone);
    }
    renderer->RenderScene(nullptr, nullptr, scene);
    renderer->Render();
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"kept"}));
    // GetObjectCount counts dead entries too; drawing skips them, and Compact is what removes
    // them.
    EXPECT_EQ(scene->GetObjectCount(), 2u);
    scene->Compact();
    EXPECT_EQ(scene->GetObjectCount(), 1u);
}

TEST_F(FrameFixture, SceneLinksRefuseDuplicatesAndCycles)
{
    auto a = renderer->CreateScene2D();
    auto b = renderer->CreateScene2D();
    auto c = renderer->CreateScene2D();
    EXPECT_TRUE(a->AddScene(b));
    EXPECT_FALSE(a->AddScene(b));
    EXPECT_TRUE(b->AddScene(c));
    // The links run from a to b to c, so this one would close a ring and walking the tree would
    // never end. Linking a scene to itself is the shortest such ring.
    EXPECT_FALSE(c->AddScene(a));
    EXPECT_FALSE(a->AddScene(a));
    EXPECT_FALSE(c->RemoveScene(a));
    std::vector<std::shared_ptr<IGfxScene>> all;
    a->CollectScenes(all);
    // Gives b and c, the scenes below a, without a itself.
    EXPECT_EQ(all.size(), 2u);
    c->AddObject(Make("deep", 7, 0));
    RenderList list;
    std::dynamic_pointer_cast<CGfxScene2D>(a)->CollectTree(list);
    // The drawable was added to c, two links down, and is still found from a.
    EXPECT_EQ(list.items.size(), 1u);
}

TEST_F(FrameFixture, RemoveObjectErasesTheFirstMatch)
{
    auto scene = std::dynamic_pointer_cast<CGfxScene2D>(renderer->CreateScene2D());
    auto a = Make("a", 7, 0);
    scene->AddObject(a);
    // Adding the same drawable twice makes two entries. Each removal takes one, so the third finds
    // nothing and answers false.
    scene->AddObject(a);
    EXPECT_TRUE(scene->RemoveObject(a));
    EXPECT_EQ(scene->GetObjectCount(), 1u);
    EXPECT_TRUE(scene->RemoveObject(a));
    EXPECT_FALSE(scene->RemoveObject(a));
}

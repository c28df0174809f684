// 2D objects over the graphics layer: transforms and pivots, world caches, colour inheritance, size and
// pivot handling, hit tests, drawables in their scene and the draw order of a frame in tree order.
#include "gfx/gfx_test_support.h"

#include "gfx/gfx_image_2d.h"
#include "gfx/gfx_matrix.h"
#include "gfx/gfx_scene.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "hierarchy/hierarchy_services.h"
#include "hierarchy/register_hierarchy.h"
#include "reflection/register_reflection.h"
#include "reflection/type_info.h"

#include <cmath>

using namespace Tovik;
using namespace TovikTest;

namespace {
// The function-local static runs its lambda on the first call only, so however many tests call
// this, registration happens once per process. Both Register calls come before
// InitializeReflection.
void InitClasses()
{
    static bool done = [] {
        RegisterReflectionClasses();
        RegisterHierarchyClasses();
        return InitializeReflection();
    }();
    (void)done;
}

class Object2DFixture : public GfxFixture {
protected:
    // The base SetUp runs first because CreateScene2D needs the renderer it provides, and the
    // classes must be registered before Make can create an object by class name.
    void SetUp() override
    {
        GfxFixture::SetUp();
        InitClasses();
        h = CHierarchy::Create(false);
        scene = renderer->CreateScene2D();
        // The frame submits the test's scene before the renderer draws it.
        submitScene = std::make_shared<SubmitScene>(*this);
        h->AddRenderCallback(submitScene);
    }
    // Takes things down in reverse: the hierarchy is shut down and released while the graphics
    // fixture still stands, then the callback, then the base. The null check covers a SetUp that
    // stopped before the hierarchy was created.
    void TearDown() override
    {
        if (h)
            h->Shutdown();
        h.reset();
        submitScene.reset();
        GfxFixture::TearDown();
    }
    // Goes through the class registry by name, as a null parent means the root. The result is null
    // if creation or the cast fails; most tests dereference it unchecked, so the first test
    // asserts it.
    std::shared_ptr<CHierarchyObject2D> Make(const std::string& name,
                                             const HierarchyObjectPtr& parent = nullptr)
    {
        return CastByClassDescriptor<CHierarchyObject2D>(
            h->CreateObjectByClassName(name, "CHierarchyObject2D", parent ? parent : h->GetRoot()));
    }
    // The tolerance is there for rotated points: the cosine of a float quarter turn is not exactly
    // zero, so 100 times it leaves a tiny residue. Use it for positions, not for values expected
    // to be exact.
    static void ExpectPoint(const vec2& p, float x, float y)
    {
        EXPECT_NEAR(p.x, x, 1e-3f);
        EXPECT_NEAR(p.y, y, 1e-3f);
    }

    // Holds the fixture by reference and reads its scene at render time, so it must not be used
    // after the fixture is gone.
    struct SubmitScene : IRenderCallback {
        explicit SubmitScene(Object2DFixture& fixture) : fixture(fixture) {}
        void OnHierarchyRender() override { fixture.renderer->RenderScene(nullptr, nullptr, fixture.scene); }
        Object2DFixture& fixture;
    };

    std::shared_ptr<CHierarchy> h;
    std::shared_ptr<IGfxScene2D> scene;
    std::shared_ptr<SubmitScene> submitScene;
};
} // namespace

TEST_F(Object2DFixture, NewObjectHasIdentityCaches)
{
    auto o = Make("o");
    ASSERT_NE(o, nullptr);
    ExpectPoint(o->GetWorldPosition(), 0, 0);
    EXPECT_EQ(o->GetWorldRotation(), 0.0f);
    EXPECT_EQ(o->GetEffectiveColor(), (color{1, 1, 1, 1}));
    EXPECT_TRUE(matrix4::Equals(o->GetWorldMatrix(), matrix4{}));
}

TEST_F(Object2DFixture, ChildSitsOnTheParentsPivotAndRotationTurnsClockwise)
{
    auto parent = Make("parent");
    parent->SetPosition({10, 20});
    // Writing the field directly bypasses SetPivot, which can shift the position to hold the
    // rectangle in place. Here the position must stay (10, 20), so the transform is invalidated by
    // hand.
    parent->m_Pivot = {50, 50};
    parent->InvalidateTransform();
    auto child = Make("child", parent);
    // The parent maps its local (50, 50) to 50 - 50 + 10 = 10 and 50 - 50 + 20 = 20. The child at
    // position (0, 0) starts from that pivot, not from the parent's corner at (-40, -30).
    ExpectPoint(child->LocalToWorld({0, 0}, true), 10, 20);
    ExpectPoint(child->GetWorldPosition(), 10, 20);

    auto turned = Make("turned");
    // A quarter turn takes +x to +y, which is clockwise where y points down the screen.
    // WorldToLocal must undo it exactly the other way round.
    turned->SetRotation(float(M_PI / 2));
    ExpectPoint(turned->LocalToWorld({100, 0}, true), 0, 100);
    ExpectPoint(turned->WorldToLocal({0, 100}, true), 100, 0);
}

TEST_F(Object2DFixture, ReparentKeepsTheWorldPositionThroughTheHierarchysOwnHooks)
{
    // The hooks the hierarchy's registration installs, as another test may have replaced them.
    RegisterHierarchyClasses();
    auto from = Make("from");
    from->SetPosition({100, 50});
    auto to = Make("to");
    to->SetPosition({-20, 30});
    auto child = Make("child", from);
    child->SetPosition({10, 10});
    ExpectPoint(child->GetWorldPosition(), 110, 60);

    // With true the world position is held and the local one recomputed: 110 - (-20) = 130 and 60
    // - 30 = 30.
    ASSERT_TRUE(h->Reparent(child, to, true));
    EXPECT_EQ(child->GetParent(), to);
    ExpectPoint(child->GetWorldPosition(), 110, 60);
    ExpectPoint(child->GetPosition(), 130, 30);

    // With false the local (130, 30) is held instead, so the child jumps in the world to 100 + 130
    // = 230 and 50 + 30 = 80.
    ASSERT_TRUE(h->Reparent(child, from, false));
    ExpectPoint(child->GetPosition(), 130, 30);
    ExpectPoint(child->GetWorldPosition(), 230, 80);
}

TEST_F(Object2DFixture, PivotChangeKeepsTheRectangleInPlace)
{
    auto o = Make("o");
    o->PostLoad();
    // The pivot moves by (50, 50) and the position by the same amount, so the two shifts cancel
    // and the local corner still lands on (0, 0).
    o->SetPivot({50, 50});
    ExpectPoint(o->GetPosition(), 50, 50);
    ExpectPoint(o->LocalToWorld({0, 0}, true), 0, 0);
}

TEST_F(Object2DFixture, PivotInCenterFollowsTheWidth)
{
    auto o = Make("o");
    o->PostLoad();
    o->SetPivotInCenter(true);
    ExpectPoint(o->GetPivot(), 50, 50);
    const vec2 left = o->LocalToWorld({0, 0}, true);
    // The centre of the new width is 100, so pivot and position both go from 50 to 100 in x. The
    // left edge stays at -100 + 100 = 0 and the object grows to the right only.
    o->SetWidth(200);
    ExpectPoint(o->GetPivot(), 100, 50);
    ExpectPoint(o->GetPosition(), 100, 50);
    ExpectPoint(o->LocalToWorld({0, 0}, true), left.x, left.y);
}

TEST_F(Object2DFixture, ColourReachesChildrenOnlyWithForceColor)
{
    auto parent = Make("parent");
    parent->SetColor({1, 0, 0, 1});
    auto child = Make("child", parent);
    EXPECT_EQ(parent->GetEffectiveColor(), (color{1, 0, 0, 1}));
    EXPECT_EQ(child->GetEffectiveColor(), (color{1, 1, 1, 1}));
    // The child's colour was read just before, so the switch must also reach a value that has
    // already been worked out. The child's own colour is white, so red is the result whether
    // colours are multiplied or replaced.
    parent->SetForceColor(true);
    EXPECT_EQ(child->GetEffectiveColor(), (color{1, 0, 0, 1}));
}

TEST_F(Object2DFixture, ContainsPointExcludesTheEdgesAndOverlapsCountsLeftAndTopEdges)
{
    auto o = Make("o");
    // A new object is 100 by 100 with its corner at the origin, so x = 0 and x = 100 in the next
    // checks lie exactly on its edges.
    EXPECT_TRUE(o->ContainsPoint({50, 50}));
    EXPECT_FALSE(o->ContainsPoint({0, 50}));
    EXPECT_FALSE(o->ContainsPoint({100, 50}));
    EXPECT_EQ(o->ClassifyPoint({50, 50}), 10);
    EXPECT_EQ(o->ClassifyPoint({150, 50}), 12);
    auto onLeftEdge = Make("a");
    onLeftEdge->SetPosition({-10, 0});
    onLeftEdge->m_Width = 10;
    onLeftEdge->m_Height = 10;
    // Its right corners lie on o's left edge: inside.
    EXPECT_TRUE(o->Overlaps(onLeftEdge, false));
    auto onRightEdge = Make("b");
    // This one spans x from 100 to 110, so its left corners lie on o's right edge, which does not
    // count. Together with the case above, a shared border belongs to one side only.
    onRightEdge->SetPosition({100, 0});
    onRightEdge->m_Width = 10;
    onRightEdge->m_Height = 10;
    EXPECT_FALSE(o->Overlaps(onRightEdge, false));
    // A null object is a valid argument and overlaps nothing.
    EXPECT_FALSE(o->Overlaps(nullptr, false));
}

TEST_F(Object2DFixture, ResizeByHandle)
{
    auto o = Make("o");
    // Handle 8 ignores a purely horizontal drag, so the width keeps its 100.
    o->ResizeByHandle({-10, 0}, 8);
    EXPECT_EQ(o->GetWidth(), 100.0f);
    // Handle 1 moves the left edge: dragging it 10 to the left adds 10 to the width and takes 10
    // from the position, which leaves the right edge at 100.
    o->ResizeByHandle({-10, 0}, 1);
    EXPECT_EQ(o->GetWidth(), 110.0f);
    ExpectPoint(o->GetPosition(), -10, 0);
    // Handle 5 would take the width to 110 - 500 = -390; it stops at zero instead of turning
    // negative.
    o->ResizeByHandle({-500, 0}, 5);
    EXPECT_EQ(o->GetWidth(), 0.0f);
}

TEST_F(Object2DFixture, DrawablesFollowTheObjectAndJoinItsScene)
{
    auto o = Make("o");
    o->AttachToScene(scene, true);
    // The object is moved before the image exists, so the image has to pick up the current
    // transform rather than wait for the next move.
    o->SetPosition({30, 40});
    auto image = o->CreateGfxImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetLayer(), 7u);
    image->Load();
    auto drawable = std::dynamic_pointer_cast<CGfxImage2D>(image);
    const matrix4 world = drawable->GetWorldMatrix();
    EXPECT_FLOAT_EQ(world(3, 0), 30.0f);
    EXPECT_FLOAT_EQ(world(3, 1), 40.0f);
    // The layer must reach drawables that already exist and also be handed to those created later,
    // hence the second image on the line after next.
    o->SetRenderLayer(3);
    EXPECT_EQ(image->GetLayer(), 3u);
    EXPECT_EQ(o->CreateGfxImage()->GetLayer(), 3u);
    // Two images have been created so far, and both joined the scene without a call of their own.
    EXPECT_EQ(std::dynamic_pointer_cast<CGfxScene2D>(scene)->GetObjectCount(), 2u);
    EXPECT_EQ(o->CreateGfxObject(7), nullptr);
    EXPECT_NE(o->CreateGfxObject(1), nullptr);
    // Two images and the object of type 1. The failed request for type 7 leaves no empty entry in
    // the list.
    EXPECT_EQ(o->GetDrawables().size(), 3u);
}

// The world matrix is the pivot's shift, the scale, the rotation and the shift to the position (from the
// parent's pivot), times the parent's world matrix: the same floats as that chain of general products.
TEST_F(Object2DFixture, WorldMatrixIsTheChainOfLocalTransformsTimesTheParent)
{
    // Laid out for row vectors, with the translation in row 3: (1, 0) becomes (cos, sin). The
    // entries not set here rely on a default matrix4 being the identity.
    auto rotation = [](float angle) {
        matrix4 r;
        r(0, 0) = std::cos(angle);
        r(0, 1) = std::sin(angle);
        r(1, 0) = -std::sin(angle);
        r(1, 1) = std::cos(angle);
        return r;
    };
    struct STransform {
        vec2 pivot, scale, position;
        float rotation;
    };
    // With row vectors the leftmost factor applies first. Keep the grouping of the products too,
    // since float products rounded in another order can differ in the last bits. For "pivots only"
    // the child's own shift is (3 + 2 + 5, -11 - 9 + 7) = (10, -13), and the parent's (-5, -7)
    // brings it to (5, -20).
    auto local = [&](const STransform& t, const vec2& parentPivot) {
        matrix4 m = MultiplyMatrix(TranslationMatrix(-t.pivot.x, -t.pivot.y, 0.0f),
                                   ScaleMatrix(t.scale.x, t.scale.y, 1.0f));
        m = MultiplyMatrix(m, rotation(t.rotation));
        return MultiplyMatrix(
            m, TranslationMatrix(t.position.x + parentPivot.x, t.position.y + parentPivot.y, 0.0f));
    };
    // The zero scales give matrices that have no inverse, so the world matrix must be obtained by
    // multiplying down the tree alone.
    const struct {
        const char* what;
        STransform parent, child;
    } cases[] = {
        {"plain", {{0, 0}, {1, 1}, {0, 0}, 0.0f}, {{0, 0}, {1, 1}, {30, 40}, 0.0f}},
        {"pivots only", {{5, 7}, {1, 1}, {0, 0}, 0.0f}, {{-3, 11}, {1, 1}, {2, -9}, 0.0f}},
        {"mirrored scale", {{0, 0}, {-1, 2}, {10, 0}, 0.0f}, {{4, 4}, {0.5f, -3}, {-6, 8}, 0.0f}},
        {"turned parent", {{12, -4}, {1.5f, 0.75f}, {100, 50}, 0.7f}, {{0, 0}, {1, 1}, {20, 0}, 0.0f}},
        {"both turned", {{3, 9}, {2, 2}, {-40, 25}, -1.9f}, {{-8, 2.5f}, {0.25f, 1.75f}, {13, -7}, 2.6f}},
        {"zero scale", {{1, 1}, {0, 1}, {5, 5}, 0.3f}, {{2, 2}, {1, 0}, {1, 1}, 3.14159f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto parent = Make(std::string("parent_") + c.what);
        auto child = Make(std::string("child_") + c.what, parent);
        for (auto& [object, t] : {std::pair{parent, c.parent}, std::pair{child, c.child}}) {
            object->SetPivot(t.pivot);
            object->SetScale(t.scale);
            object->SetRotation(t.rotation);
            // The position is set last so that it overwrites any shift SetPivot made to keep the
            // rectangle in place.
            object->SetPosition(t.position);
        }
        const matrix4 parentWorld = local(c.parent, {});
        const matrix4 childWorld = MultiplyMatrix(local(c.child, c.parent.pivot), parentWorld);
        EXPECT_TRUE(matrix4::Equals(parent->GetWorldMatrix(), parentWorld));
        // This read also fills the child's cache, which the parent's rotation below then has to
        // make stale.
        EXPECT_TRUE(matrix4::Equals(child->GetWorldMatrix(), childWorld));
        // A change of the parent reaches the child's cached matrix.
        parent->SetRotation(c.parent.rotation + 0.5f);
        STransform turned = c.parent;
        turned.rotation += 0.5f;
        EXPECT_TRUE(matrix4::Equals(child->GetWorldMatrix(),
                                    MultiplyMatrix(local(c.child, c.parent.pivot), local(turned, {}))));
    }
}

// Every way of moving an object reaches the cached world positions and matrices of the 2D objects below
// it, whose caches were clean before the move.
TEST_F(Object2DFixture, MovesReachTheCachesBelow)
{
    // Nothing here has a pivot, scale or rotation, so offsets simply add up: middle is at top +
    // (10, 0) and bottom at top + (10, 5).
    auto top = Make("top");
    auto middle = Make("middle", top);
    auto bottom = Make("bottom", middle);
    middle->SetPosition({10, 0});
    bottom->SetPosition({0, 5});
    // The cases build on each other, so their order matters: (100, 200) moved by (-30, 7) is (70,
    // 207), and then by (5, -7) is (75, 200). A case inserted in between must adjust the relative
    // ones after it.
    const struct {
        const char* what;
        void (*move)(CHierarchyObject2D&);
        vec2 topAt;
    } cases[] = {
        {"SetPosition",
         [](CHierarchyObject2D& o) {
             o.SetPosition({100, 200});
         },
         {100, 200}},
        {"MoveBy",
         [](CHierarchyObject2D& o) {
             o.MoveBy({-30, 7});
         },
         {70, 207}},
        {"Move",
         [](CHierarchyObject2D& o) {
             o.Move({5, -7});
         },
         {75, 200}},
        {"SetWorldPosition",
         [](CHierarchyObject2D& o) {
             o.SetWorldPosition({-40, 60});
         },
         {-40, 60}},
        {"same position again",
         [](CHierarchyObject2D& o) {
             // Sets the position top already has, so the caches below must still hold the right
             // values whether or not the setter does any work.
             o.SetPosition({-40, 60});
         },
         {-40, 60}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Read first, so that every cache is clean when the move comes.
        (void)bottom->GetWorldPosition();
        (void)bottom->GetWorldMatrix();
        c.move(*top);
        ExpectPoint(top->GetWorldPosition(), c.topAt.x, c.topAt.y);
        ExpectPoint(middle->GetWorldPosition(), c.topAt.x + 10, c.topAt.y);
        ExpectPoint(bottom->GetWorldPosition(), c.topAt.x + 10, c.topAt.y + 5);
        // The matrix is checked beside the position because a move could refresh one and leave the
        // other stale.
        EXPECT_FLOAT_EQ(bottom->GetWorldMatrix()(3, 0), c.topAt.x + 10);
        EXPECT_FLOAT_EQ(bottom->GetWorldMatrix()(3, 1), c.topAt.y + 5);
    }
}

// A move marks the caches below only when they may be clean: after a walk that met no 2D object below, a
// 2D object that comes below later (also through a plain object, also by a move away and back) is reached
// again, and a second move before any read still shows in every cache below.
TEST_F(Object2DFixture, MovesReachA2DObjectThatCameBelowLater)
{
    auto top = Make("top");
    // A plain object has no transform of its own. Objects below it take theirs from the nearest 2D
    // object above, so late lands at (5 + 1, 5 + 2) = (6, 7).
    auto group = h->CreateObjectByClassName("group", "CHierarchyObject", top);
    ASSERT_NE(group, nullptr);
    // Nothing 2D below yet: the walk of this move meets none.
    top->SetPosition({5, 5});
    auto late = Make("late", group);
    late->SetPosition({1, 2});
    ExpectPoint(late->GetWorldPosition(), 6, 7);
    top->SetPosition({10, 20});
    ExpectPoint(late->GetWorldPosition(), 11, 22);

    // Each case refreshes a different part of late's caches between two moves. A partial read must
    // not leave the second move believing that everything below is still marked.
    const struct {
        const char* what;
        // What is read of the object below between two moves of the top.
        void (*readBetween)(CHierarchyObject2D&);
    } cases[] = {
        {"nothing read", [](CHierarchyObject2D&) {}},
        {"the rotation only", [](CHierarchyObject2D& o) { (void)o.GetWorldRotation(); }},
        {"the matrix only", [](CHierarchyObject2D& o) { (void)o.GetWorldMatrix(); }},
        {"the world position", [](CHierarchyObject2D& o) { (void)o.GetWorldPosition(); }},
    };
    float x = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        (void)late->GetWorldPosition();
        (void)late->GetWorldMatrix();
        (void)late->GetWorldRotation();
        // Each case moves the top twice by 100, so the first goes from 10 to 110 and then 210, and
        // late is expected at 211. The value carries over, so no case meets an old position again.
        top->SetPosition({x += 100, 20});
        c.readBetween(*late);
        top->SetPosition({x += 100, 20});
        ExpectPoint(late->GetWorldPosition(), x + 1, 22);
        EXPECT_FLOAT_EQ(late->GetWorldMatrix()(3, 0), x + 1);
    }

    // Away from the top, and back under its group: the top's moves reach it again.
    ASSERT_TRUE(h->MoveObject(late, h->GetRoot()));
    top->SetPosition({0, 0});
    ExpectPoint(late->GetWorldPosition(), 1, 2);
    ASSERT_TRUE(h->MoveObject(late, group));
    ExpectPoint(late->GetWorldPosition(), 1, 2);
    top->SetPosition({30, 40});
    ExpectPoint(late->GetWorldPosition(), 31, 42);
    // The group itself moves away and back with the object below it.
    ASSERT_TRUE(h->MoveObject(group, h->GetRoot()));
    ExpectPoint(late->GetWorldPosition(), 1, 2);
    // The top moves while the group is elsewhere, and nothing below is read after the group's
    // return. The next move must still get through: -50 + 1 = -49.
    top->SetPosition({-5, 0});
    ASSERT_TRUE(h->MoveObject(group, top));
    top->SetPosition({-50, 0});
    ExpectPoint(late->GetWorldPosition(), -49, 2);
}

TEST_F(Object2DFixture, FrameDrawsInTreeOrderWithTransformsAndColours)
{
    auto root2D = Make("back");
    root2D->AttachToScene(scene, true);
    auto front = Make("front", root2D);
    auto sibling = Make("sibling");
    // Only the parent was attached, and the child was created afterwards, so it gets the scene
    // from its parent. The sibling hangs from the root and needs its own attach.
    EXPECT_EQ(front->GetGfxScene(), scene);
    sibling->AttachToScene(scene, true);
    front->SetPosition({5, 6});
    front->SetColor({0, 1, 0, 1});
    h->CreateGraphics();
    // The images are created in the reverse of the expected draw order, so a result that followed
    // creation order would fail. They are loaded without a Load call because CreateGraphics has
    // already run.
    std::shared_ptr<IGfxImage2D> images[3] = {sibling->CreateGfxImage(), front->CreateGfxImage(),
                                              root2D->CreateGfxImage()};
    for (auto& image : images)
        EXPECT_TRUE(image->IsLoaded());
    // Update comes before Render, and during Render the fixture's callback submits the scene;
    // without that callback there would be nothing of it to draw.
    h->Update(0.0f);
    h->Render();
    std::vector<RecordedCall> draws = Backend().Draws();
    // Asserted rather than expected, because the lines below index the three draws.
    ASSERT_EQ(draws.size(), 3u);
    // back, then its child front, then sibling: the depth-first order of the tree.
    EXPECT_FLOAT_EQ(draws[0].world(3, 0), 0.0f);
    EXPECT_FLOAT_EQ(draws[1].world(3, 0), 5.0f);
    EXPECT_FLOAT_EQ(draws[1].world(3, 1), 6.0f);
    // The images share one vertex buffer, so they differ by world matrix and colour, not by
    // geometry.
    EXPECT_EQ(draws[2].vertexBuffer, draws[0].vertexBuffer);
    EXPECT_EQ(images[1]->GetColor(), (color{0, 1, 0, 1}));
    EXPECT_LT(images[2]->GetOrder(), images[1]->GetOrder());
    EXPECT_LT(images[1]->GetOrder(), images[0]->GetOrder());
}

TEST_F(Object2DFixture, HiddenObjectHidesItsDrawables)
{
    auto o = Make("o");
    o->AttachToScene(scene, true);
    auto image = o->CreateGfxImage();
    image->Load();
    // Hiding acts on the owner, yet the image's own visibility must follow, and MakeVisible must
    // bring it back.
    o->Hide();
    EXPECT_FALSE(image->IsVisible());
    o->MakeVisible();
    EXPECT_TRUE(image->IsVisible());
}

TEST_F(Object2DFixture, ReleaseGfxTakesTheDrawablesOutOfTheScene)
{
    auto o = Make("o");
    o->AttachToScene(scene, true);
    o->CreateGfxImage()->Load();
    o->ReleaseGfx();
    // Both sides are checked: the object's own list here, and below what the scene would collect
    // for drawing, since a drawable left in either would outlast the release.
    EXPECT_TRUE(o->GetDrawables().empty());
    RenderList list;
    std::dynamic_pointer_cast<CGfxScene2D>(scene)->CollectDrawables(list);
    EXPECT_TRUE(list.items.empty());
}

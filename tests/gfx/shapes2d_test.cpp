// The bounding rectangle helper over the graphics layer's custom drawables and the recording backend:
// geometry, colours, visibility, draw orders, scene membership, owner and what a frame draws.
#include "gfx_test_support.h"

#include "gfx/gfx_buffers.h"
#include "gfx/gfx_custom_2d.h"
#include "gfx/gfx_scene.h"
#include "gfx/shapes2d.h"
#include "renderer/renderer.h"

#include <cstddef>
#include <cstring>
#include <vector>

using namespace Tovik;
using namespace TovikTest;

namespace {

// An owner for the drawables. The graphics layer only keeps and hands back its owners' pointers (the
// hierarchy objects live in a folder above it), so a stand-in block of memory serves as one.
std::shared_ptr<CHierarchyObject> MakeOwner()
{
    // The returned pointer shares ownership of the block but is typed as the owner class. No such
    // object is ever constructed there, so tests may compare the pointer but must not call through
    // it.
    auto block = std::make_shared<std::max_align_t>();
    return std::shared_ptr<CHierarchyObject>(block, reinterpret_cast<CHierarchyObject*>(block.get()));
}

// A 2D scene that lists every drawable it holds, shown or hidden, in the order they were added.
class ListingScene : public CGfxScene2D {
public:
    std::vector<std::shared_ptr<CGfxObject>> Members() const
    {
        std::vector<std::shared_ptr<CGfxObject>> out;
        // The scene holds weak pointers, so drawables that have already died are skipped.
        for (const std::weak_ptr<CGfxObject>& weak : m_objects)
            if (std::shared_ptr<CGfxObject> object = weak.lock())
                out.push_back(object);
        return out;
    }
};

// The vertex record of a custom drawable: position, ARGB diffuse, two UV sets.
struct SMeshVertex {
    float x, y, z;
    uint32_t diffuse;
    float uv[4];
};
// WrittenColors copies raw buffer bytes into this struct, so its size must equal the buffer's
// stride: 12 bytes of position, 4 of colour and 16 of UVs.
static_assert(sizeof(SMeshVertex) == 32);

// Keeps the rectangle's two drawables at hand by reading them back from a scene that lists its
// members. The helper owns the rectangle; rect is a plain pointer to the same object and is valid
// only as long as helper is.
class ShapesFixture : public GfxFixture {
protected:
    void SetUp() override
    {
        GfxFixture::SetUp();
        helper = MakeBoundingRectangle2D(renderer);
        rect = dynamic_cast<CBoundingRectangle2D*>(helper.get());
        ASSERT_NE(rect, nullptr);
        // The rectangle adds its outline and then its fill to the scene it joins.
        rect->SetScene(probe);
        std::vector<std::shared_ptr<CGfxObject>> members = probe->Members();
        // The roles are told apart by position alone, so a change in the order of adding would
        // swap outline and fill in every test here.
        ASSERT_EQ(members.size(), 2u);
        outline = std::dynamic_pointer_cast<CGfxCustom2D>(members[0]);
        fill = std::dynamic_pointer_cast<CGfxCustom2D>(members[1]);
        ASSERT_NE(outline, nullptr);
        ASSERT_NE(fill, nullptr);
    }
    void TearDown() override
    {
        // The test's references to the drawables and the helper go before the base fixture takes
        // its own objects down.
        outline.reset();
        fill.reset();
        helper.reset();
        GfxFixture::TearDown();
    }

    // The diffuse colours the drawable writes into the shared vertex buffer, one per vertex.
    static std::vector<uint32_t> WrittenColors(CGfxCustom2D& mesh)
    {
        // Builds the geometry first so that the buffer holds current colours. Any failure returns
        // an empty list, which cannot match the four colours the tests expect.
        if (!mesh.BuildGeometry())
            return {};
        const SGfxBufferRange& range = mesh.GetVertexRange();
        std::vector<SMeshVertex> vertices(size_t(range.Count > 0 ? range.Count : 0));
        std::shared_ptr<IVertexBuffer> buffer = GetVertexBuffer(range);
        void* data = buffer ? buffer->Lock(uint32_t(range.Start), uint32_t(range.Count)) : nullptr;
        if (!data)
            return {};
        std::memcpy(vertices.data(), data, sizeof(SMeshVertex) * vertices.size());
        std::vector<uint32_t> out;
        for (const SMeshVertex& v : vertices)
            out.push_back(v.diffuse);
        return out;
    }

    std::shared_ptr<ListingScene> probe = std::make_shared<ListingScene>();
    std::shared_ptr<IHelper2D> helper;
    CBoundingRectangle2D* rect = nullptr;
    std::shared_ptr<CGfxCustom2D> outline;
    std::shared_ptr<CGfxCustom2D> fill;
};

} // namespace

TEST_F(ShapesFixture, NewRectangleIsHiddenWithoutGeometry)
{
    EXPECT_TRUE(outline->IsLoaded());
    EXPECT_TRUE(fill->IsLoaded());
    // The outline's order is one above the fill's, so it is drawn later and stays on top.
    EXPECT_EQ(outline->GetOrder(), 32490u);
    EXPECT_EQ(fill->GetOrder(), 32489u);
    EXPECT_EQ(outline->GetLayer(), 7u);
    EXPECT_EQ(fill->GetLayer(), 7u);
    EXPECT_EQ(fill->GetBlendMode(), 1);
    EXPECT_FALSE(outline->IsVisible());
    EXPECT_FALSE(fill->IsVisible());
    EXPECT_TRUE(outline->GetPositions().empty());
    EXPECT_TRUE(fill->GetPositions().empty());
    EXPECT_EQ(outline->GetPrimitiveCount(), 0u);
    EXPECT_EQ(helper->GetHelperCode(), 12);
}

TEST_F(ShapesFixture, GeometryOfAPlacedRectangle)
{
    IBoundingRectangle2D& own = *rect;
    own.SetSize(100, 50);
    helper->SetPosition(vec2{10, 20});
    // Four lines and two triangles.
    EXPECT_EQ(outline->GetPrimitiveCount(), 4u);
    EXPECT_EQ(fill->GetPrimitiveCount(), 2u);
    // The outline's left and top edges lie one pixel outside the fill, at 10 - 1 and 20 - 1. Right
    // and bottom are position plus size in both: 10 + 100 = 110 and 20 + 50 = 70.
    EXPECT_EQ(outline->GetPositions(), (std::vector<vec2>{{9, 19}, {110, 19}, {110, 70}, {9, 70}}));
    EXPECT_EQ(fill->GetPositions(), (std::vector<vec2>{{10, 20}, {110, 20}, {110, 70}, {10, 70}}));
    // Four separate line segments, the last returning to corner 0 to close the loop.
    EXPECT_EQ(outline->GetIndexList(), (std::vector<uint16_t>{0, 1, 1, 2, 2, 3, 3, 0}));
    EXPECT_EQ(fill->GetIndexList(), (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(WrittenColors(*outline), std::vector<uint32_t>(4, PackArgb({1.0f, 0.33f, 0.0f, 1.0f})));
    EXPECT_EQ(WrittenColors(*fill), std::vector<uint32_t>(4, PackArgb({1.0f, 0.33f, 0.0f, 0.25f})));

    helper->SetColor(0, 0, 1, 0.5f);
    // The fill takes a quarter of the given alpha, 0.5 * 0.25 = 0.125, while the outline takes it
    // whole.
    EXPECT_EQ(WrittenColors(*fill), std::vector<uint32_t>(4, PackArgb({0, 0, 1, 0.125f})));
    EXPECT_EQ(WrittenColors(*outline), std::vector<uint32_t>(4, PackArgb({0, 0, 1, 0.5f})));
    EXPECT_EQ(outline->GetPositions().size(), 4u);
    EXPECT_EQ(outline->GetIndexList().size(), 8u);
}

TEST_F(ShapesFixture, LaterRedrawsRewriteTheGeometryInPlace)
{
    rect->SetSize(100, 50);
    // An update pass writes over the arrays and keeps their length; a new building pass would cut them
    // back to four vertices. Grow them by hand to tell the two apart.
    outline->Resize(2, 6, 5);
    fill->Resize(1, 6, 3);
    rect->SetSize(30, 40);
    helper->SetPosition(vec2{1, 2});
    ASSERT_EQ(outline->GetPositions().size(), 6u);
    ASSERT_EQ(fill->GetPositions().size(), 6u);
    // The far corner is position plus size, 1 + 30 and 2 + 40. Only the first four entries are
    // rewritten; the two added by hand remain.
    EXPECT_EQ(outline->GetPositions()[2], (vec2{31, 42}));
    EXPECT_EQ(fill->GetPositions()[0], (vec2{1, 2}));
    EXPECT_EQ(fill->GetPositions()[2], (vec2{31, 42}));
    // Five lines of two indices each, as set by hand above. A rebuild would have brought this back
    // to eight.
    EXPECT_EQ(outline->GetIndexList().size(), 10u);
}

TEST_F(ShapesFixture, FillVisibilityFollowsBothFlags)
{
    helper->SetVisible(true);
    EXPECT_TRUE(outline->IsVisible());
    EXPECT_TRUE(fill->IsVisible());
    rect->SetFillVisible(false);
    EXPECT_TRUE(outline->IsVisible());
    EXPECT_FALSE(fill->IsVisible());
    // Showing the whole rectangle again does not override the fill's own flag.
    helper->SetVisible(true);
    EXPECT_FALSE(fill->IsVisible());
    helper->SetVisible(false);
    // The reverse case: turning the fill on while the rectangle is hidden must not make it appear
    // by itself.
    rect->SetFillVisible(true);
    EXPECT_FALSE(fill->IsVisible());
    EXPECT_FALSE(outline->IsVisible());
}

TEST_F(ShapesFixture, LayerSceneAndParent)
{
    rect->SetLayer(0);
    EXPECT_EQ(outline->GetOrder(), 32490u);
    EXPECT_EQ(fill->GetOrder(), 32489u);
    // The value is added to both base orders, 32490 + 5 and 32489 + 5, so the fill stays just
    // below the outline. The drawables' own layer remains 7.
    rect->SetLayer(5);
    EXPECT_EQ(outline->GetOrder(), 32495u);
    EXPECT_EQ(fill->GetOrder(), 32494u);
    EXPECT_EQ(outline->GetLayer(), 7u);

    auto first = std::make_shared<ListingScene>();
    auto second = std::make_shared<ListingScene>();
    // Joining a scene first leaves the previous one, so neither drawable is listed twice. A null
    // scene only leaves.
    rect->SetScene(first);
    EXPECT_TRUE(probe->Members().empty());
    ASSERT_EQ(first->Members().size(), 2u);
    EXPECT_EQ(first->Members()[0], outline);
    EXPECT_EQ(first->Members()[1], fill);
    rect->SetScene(second);
    EXPECT_TRUE(first->Members().empty());
    EXPECT_EQ(second->Members().size(), 2u);
    rect->SetScene(nullptr);
    EXPECT_TRUE(second->Members().empty());

    auto parent = MakeOwner();
    helper->SetParent(parent);
    EXPECT_EQ(outline->GetOwner(), parent);
    EXPECT_EQ(fill->GetOwner(), parent);
    auto other = MakeOwner();
    rect->AttachTo(other);
    EXPECT_EQ(outline->GetOwner(), other);
    EXPECT_EQ(fill->GetOwner(), other);
}

TEST_F(ShapesFixture, VisibleRectangleDrawsItsFillBelowItsOutline)
{
    std::shared_ptr<IGfxScene2D> scene = renderer->CreateScene2D();
    rect->SetScene(scene);
    rect->SetSize(100, 50);
    helper->SetPosition(vec2{10, 20});
    helper->SetVisible(true);
    // Discards the calls recorded during set-up, so that the draws counted below belong to this
    // frame alone.
    Backend().calls.clear();
    renderer->RenderScene(nullptr, nullptr, scene);
    renderer->Render();
    std::vector<RecordedCall> draws = Backend().Draws();
    ASSERT_EQ(draws.size(), 2u);
    // The fill joined the scene second but is drawn first, because the lower order decides and not
    // the order of adding.
    EXPECT_EQ(draws[0].primitive, uint32_t(PRIMITIVE_TRIANGLE_LIST));
    EXPECT_EQ(draws[0].count, 2u);
    EXPECT_EQ(draws[1].primitive, uint32_t(PRIMITIVE_LINE_LIST));
    EXPECT_EQ(draws[1].count, 4u);

    rect->SetFillVisible(false);
    Backend().calls.clear();
    renderer->RenderScene(nullptr, nullptr, scene);
    renderer->Render();
    draws = Backend().Draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].primitive, uint32_t(PRIMITIVE_LINE_LIST));
}

TEST(Shapes2D, RectangleWithoutRendererOnlyStoresValues)
{
    // Without a renderer no drawables exist, so each setter has to cope with their absence.
    // Joining a scene then adds nothing to it.
    auto helper = MakeBoundingRectangle2D(nullptr);
    auto& rect = dynamic_cast<IBoundingRectangle2D&>(*helper);
    rect.SetSize(3, 4);
    helper->SetPosition(vec2{1, 2});
    helper->SetVisible(true);
    rect.SetFillVisible(false);
    helper->SetParent(MakeOwner());
    auto& base = dynamic_cast<CHelper2D&>(*helper);
    auto scene = std::make_shared<ListingScene>();
    base.SetScene(scene);
    base.SetLayer(3);
    EXPECT_TRUE(scene->Members().empty());
}

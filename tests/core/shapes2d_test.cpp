// Tests of the bounding rectangle helper against recording drawables: geometry, visibility, draw orders
// and scene membership.
#include "core/shapes2d.h"

#include "core/shapes2d_gfx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace Tovik;

namespace {

// Stands in for a drawable: it keeps the geometry last written and counts the begin and end calls,
// so a test can check both the shape and whether it was rebuilt or rewritten in place.
class RecordingCustom2D : public IGfxCustom2D {
public:
    void Create() override { ++creates; }
    void SetVisible(bool v) override { visible = v; }
    void SetParent(const std::shared_ptr<IGfxObject>& p) override { parent = p; }
    void SetDrawOrder(int32_t o) override { order = o; }
    void SetBlendMode(int32_t m) override { blendMode = m; }
    void BeginGeometry(int kind) override
    {
        ++begins;
        primitive = kind;
        // A new geometry starts from empty lists. Put appends whenever its cursor is at or past
        // the end of the list, so the colour and index cursors need no reset here.
        vertices.clear();
        colors.clear();
        indices.clear();
        cursor = 0;
    }
    void BeginUpdate() override
    {
        // An update keeps the lists and moves the cursors to the start, so the following Add calls
        // overwrite entries. Writing more entries than before would grow a list, which the size
        // checks in the tests would show.
        ++updates;
        cursor = 0;
        colorCursor = 0;
        indexCursor = 0;
    }
    void EndGeometry() override { ++ends; }
    void EndUpdate() override { ++updateEnds; }
    void AddVertex(float x, float y) override { Put(vertices, cursor, {x, y}); }
    void AddColor(const color& c) override { Put(colors, colorCursor, c); }
    void AddIndex(uint16_t i) override { Put(indices, indexCursor, i); }
    // Splits the quad along its a-c diagonal into two triangles: corners 0, 1, 2, 3 become 0, 1, 2
    // and 0, 2, 3.
    void AddQuad(uint16_t a, uint16_t b, uint16_t c, uint16_t d) override
    {
        for (uint16_t i : {a, b, c, a, c, d})
            AddIndex(i);
    }

    int creates = 0, begins = 0, updates = 0, ends = 0, updateEnds = 0;
    // Starts true, so a test that finds false knows that the rectangle itself hid the drawable.
    bool visible = true;
    std::shared_ptr<IGfxObject> parent;
    int32_t order = 0;
    int32_t blendMode = 0;
    int primitive = 0;
    std::vector<vec2> vertices;
    std::vector<color> colors;
    std::vector<uint16_t> indices;

private:
    template <typename T> void Put(std::vector<T>& list, std::size_t& at, const T& value)
    {
        if (at < list.size())
            list[at] = value;
        else
            list.push_back(value);
        ++at;
    }
    std::size_t cursor = 0, colorCursor = 0, indexCursor = 0;
};

class RecordingRenderer : public IGfxRenderer {
public:
    std::shared_ptr<IGfxCustom2D> CreateCustom2D() override
    {
        made.push_back(std::make_shared<RecordingCustom2D>());
        return made.back();
    }
    // Keeps the drawables in the order they were requested, which is how the fixture tells the
    // outline from the fill.
    std::vector<std::shared_ptr<RecordingCustom2D>> made;
};

class RecordingScene : public IGfxScene2D {
public:
    void AddObject(const std::shared_ptr<IGfxObject>& object) override { objects.push_back(object); }
    // Removes every entry equal to the pointer, so an object added twice would vanish in one call;
    // the size checks after SetScene are what would reveal a double add.
    void RemoveObject(const std::shared_ptr<IGfxObject>& object) override { std::erase(objects, object); }
    std::vector<std::shared_ptr<IGfxObject>> objects;
};

// Members are initialised in the order declared, and that order matters here: building the helper
// makes the renderer create both drawables, and only then can at(0) and at(1) find them. With
// fewer than two, at() throws and the test fails.
struct ShapesFixture : ::testing::Test {
    std::shared_ptr<RecordingRenderer> renderer = std::make_shared<RecordingRenderer>();
    std::shared_ptr<IHelper2D> helper = MakeBoundingRectangle2D(renderer);
    CBoundingRectangle2D& rect = dynamic_cast<CBoundingRectangle2D&>(*helper);
    RecordingCustom2D& outline = *renderer->made.at(0);
    RecordingCustom2D& fill = *renderer->made.at(1);
};

} // namespace

TEST_F(ShapesFixture, NewRectangleIsHiddenWithoutGeometry)
{
    EXPECT_EQ(outline.creates, 1);
    EXPECT_EQ(fill.creates, 1);
    EXPECT_EQ(outline.order, 32490);
    EXPECT_EQ(fill.order, 32489);
    EXPECT_EQ(fill.blendMode, 1);
    EXPECT_FALSE(outline.visible);
    EXPECT_FALSE(fill.visible);
    // Creating the drawables writes no geometry yet; that waits for a setter.
    EXPECT_EQ(outline.begins, 0);
    EXPECT_EQ(fill.begins, 0);
    EXPECT_EQ(helper->GetHelperCode(), 12);
}

TEST_F(ShapesFixture, GeometryOfAPlacedRectangle)
{
    IBoundingRectangle2D& own = rect;
    own.SetSize(100, 50);
    helper->SetPosition(vec2{10, 20});
    EXPECT_EQ(outline.primitive, 2);
    EXPECT_EQ(fill.primitive, 1);
    // The outline starts one unit left of and above the fill, at 10 - 1 = 9 and 20 - 1 = 19, but
    // shares its right and bottom edges, 10 + 100 = 110 and 20 + 50 = 70.
    EXPECT_EQ(outline.vertices, (std::vector<vec2>{{9, 19}, {110, 19}, {110, 70}, {9, 70}}));
    EXPECT_EQ(fill.vertices, (std::vector<vec2>{{10, 20}, {110, 20}, {110, 70}, {10, 70}}));
    // Index pairs form the four edges, the last one leading back to corner 0.
    EXPECT_EQ(outline.indices, (std::vector<uint16_t>{0, 1, 1, 2, 2, 3, 3, 0}));
    EXPECT_EQ(fill.indices, (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
    ASSERT_EQ(outline.colors.size(), 4u);
    EXPECT_EQ(outline.colors[0], (color{1.0f, 0.33f, 0.0f, 1.0f}));
    ASSERT_EQ(fill.colors.size(), 4u);
    // The fill takes a quarter of the colour's alpha: 1.0 gives 0.25 here, and 0.5 gives 0.125
    // after SetColor below.
    EXPECT_EQ(fill.colors[3], (color{1.0f, 0.33f, 0.0f, 0.25f}));
    // Begun once, then rewritten in place.
    EXPECT_EQ(outline.begins, 1);
    // SetSize and SetPosition together cost each drawable one begin and one update, and each of
    // these is closed by its matching end.
    EXPECT_EQ(outline.ends, 1);
    EXPECT_EQ(outline.updates, 1);
    EXPECT_EQ(outline.updateEnds, 1);
    EXPECT_EQ(fill.begins, 1);
    EXPECT_EQ(fill.updates, 1);
    helper->SetColor(0, 0, 1, 0.5f);
    EXPECT_EQ(fill.colors[0], (color{0, 0, 1, 0.125f}));
    EXPECT_EQ(outline.vertices.size(), 4u);
    EXPECT_EQ(outline.begins, 1);
}

TEST_F(ShapesFixture, FillVisibilityFollowsBothFlags)
{
    helper->SetVisible(true);
    EXPECT_TRUE(outline.visible);
    EXPECT_TRUE(fill.visible);
    rect.SetFillVisible(false);
    EXPECT_TRUE(outline.visible);
    EXPECT_FALSE(fill.visible);
    // The fill's own flag outlives changes to the whole: showing the rectangle again must not
    // bring back a fill that was switched off, and switching the fill on while the rectangle is
    // hidden must not show it.
    helper->SetVisible(true);
    EXPECT_FALSE(fill.visible);
    helper->SetVisible(false);
    rect.SetFillVisible(true);
    EXPECT_FALSE(fill.visible);
    EXPECT_FALSE(outline.visible);
}

TEST_F(ShapesFixture, LayerSceneAndParent)
{
    rect.SetLayer(0);
    EXPECT_EQ(outline.order, 32490);
    EXPECT_EQ(fill.order, 32489);
    // The layer is an offset on the base order: 32490 + 5 = 32495.
    rect.SetLayer(5);
    EXPECT_EQ(outline.order, 32495);

    auto first = std::make_shared<RecordingScene>();
    auto second = std::make_shared<RecordingScene>();
    rect.SetScene(first);
    ASSERT_EQ(first->objects.size(), 2u);
    EXPECT_EQ(first->objects[0].get(), &outline);
    EXPECT_EQ(first->objects[1].get(), &fill);
    // Changing scenes must take both drawables out of the old scene before or after adding them to
    // the new one; a null scene only removes them.
    rect.SetScene(second);
    EXPECT_TRUE(first->objects.empty());
    EXPECT_EQ(second->objects.size(), 2u);
    rect.SetScene(nullptr);
    EXPECT_TRUE(second->objects.empty());

    auto parent = std::make_shared<RecordingScene>();
    helper->SetParent(parent);
    EXPECT_EQ(outline.parent, parent);
    EXPECT_EQ(fill.parent, parent);
    auto other = std::make_shared<RecordingScene>();
    rect.AttachTo(other);
    EXPECT_EQ(fill.parent, other);
}

// With no renderer there are no drawables to write to, so each setter has to manage without them.
// The test passes if every call returns without a crash or an exception.
TEST(ShapesTest, WithoutRendererOnlyValuesAreStored)
{
    auto helper = MakeBoundingRectangle2D(nullptr);
    auto& rect = dynamic_cast<IBoundingRectangle2D&>(*helper);
    rect.SetSize(3, 4);
    helper->SetPosition(vec2{1, 2});
    helper->SetVisible(true);
    rect.SetFillVisible(false);
    auto& base = dynamic_cast<CHelper2D&>(*helper);
    base.SetScene(std::make_shared<RecordingScene>());
    base.SetLayer(3);
    SUCCEED();
}

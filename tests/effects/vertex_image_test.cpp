// The vertex image: rows joined within 10 units (the border only exactly), column filling, the regularity
// test, the unshared quads of the mesh and the in-place update, and rows close enough to chain.
#include "effects/physics_fixture.h"
#include "effects/vertex_image.h"
#include "gfx/gfx_custom_2d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

namespace VertexImageTest {

using namespace Tovik;

// One vertex of a built grid as a test expects it. Only position and driving point are compared;
// texture coordinates are checked in the regular grid's test.
struct Expected {
    float x, y;
    // The point of the list that drives the vertex. A vertex filled in to complete a column has
    // -1, and a corner added at 0:0 or width:height has the number of points, one past the last
    // valid index: with two points, 2.
    int index;
};

// The running engine gives the drawable its backend, which its update passes need.
class VertexImageTest : public ::testing::Test {
protected:
    // Declared first, so it is destroyed last, after the image and the drawable.
    TovikTest::TestEngine engine;
    std::shared_ptr<CGfxAnimatedCustom2D> drawable = std::make_shared<CGfxAnimatedCustom2D>();
    // Initialised from the member above it, so the two must keep this order.
    CVertexImage image{drawable};

    void SetUp() override
    {
        ASSERT_TRUE(PhysicsTest::PhysicsClassesReady());
        engine.Start();
    }

    // Compares the rows of the last build, vertex by vertex. The size checks are fatal because the
    // loops index both sides by the expected sizes; they leave only this helper, so a caller's
    // loop goes on to its next case.
    void ExpectRows(const std::vector<std::vector<Expected>>& rows)
    {
        ASSERT_EQ(image.GetRows().size(), rows.size());
        for (size_t r = 0; r < rows.size(); ++r) {
            SCOPED_TRACE(testing::Message() << "row " << r);
            ASSERT_EQ(image.GetRows()[r].size(), rows[r].size());
            for (size_t c = 0; c < rows[r].size(); ++c) {
                SCOPED_TRACE(testing::Message() << "vertex " << c);
                EXPECT_FLOAT_EQ(image.GetRows()[r][c].x, rows[r][c].x);
                EXPECT_FLOAT_EQ(image.GetRows()[r][c].y, rows[r][c].y);
                EXPECT_EQ(image.GetRows()[r][c].index, rows[r][c].index);
            }
        }
    }
};

// Calls Build rather than BuildFromPoints, so that grids with rows of unequal length can be looked
// at too: 7 units apart gives a row of four between rows of three. The same image serves each
// case, so a build must also replace the rows of the one before.
TEST_F(VertexImageTest, RowsAndColumnsOfTheEdgeCases)
{
    struct Case {
        const char* name;
        std::vector<vec2> points;
        float width, height;
        std::vector<std::vector<Expected>> rows;
    } cases[] = {
        {"two top points: the bottom row is filled and never driven",
         {{0, 0}, {100, 0}},
         100,
         50,
         {{{0, 0, 0}, {100, 0, 1}}, {{0, 50, -1}, {100, 50, 2}}}},
        {"a corner the list holds is driven by its point",
         {{100, 50}, {0, 0}},
         100,
         50,
         {{{0, 0, 1}, {100, 0, -1}}, {{0, 50, -1}, {100, 50, 0}}}},
        {"7 units apart: one row",
         {{50, 20}, {50, 27}},
         100,
         100,
         {{{0, 0, 2}, {50, 0, -1}, {100, 0, -1}},
          {{0, 20, -1}, {50, 20, 0}, {50, 27, 1}, {100, 27, -1}},
          {{0, 100, -1}, {50, 100, -1}, {100, 100, 2}}}},
        {"10 units apart: two rows",
         {{50, 20}, {50, 30}},
         100,
         100,
         {{{0, 0, 2}, {50, 0, -1}, {100, 0, -1}},
          {{0, 20, -1}, {50, 20, 0}, {100, 20, -1}},
          {{0, 30, -1}, {50, 30, 1}, {100, 30, -1}},
          {{0, 100, -1}, {50, 100, -1}, {100, 100, 2}}}},
        {"the border joins only equal values",
         {{0, 3}, {100, 3}},
         100,
         100,
         {{{0, 0, 2}, {100, 0, -1}}, {{0, 3, 0}, {100, 3, 1}}, {{0, 100, -1}, {100, 100, 2}}}},
        {"identical points give one vertex driven by the first",
         {{0, 0}, {100, 0}, {100, 0}},
         100,
         50,
         {{{0, 0, 0}, {100, 0, 1}}, {{0, 50, -1}, {100, 50, 3}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        image.Build(c.points, c.width, c.height);
        ExpectRows(c.rows);
    }
}

// The limit is the far border, as 0 is the near one. 20 and 27 are 7 apart and join, while 100 and
// 95 are closer still but do not, since 100 is the limit itself.
TEST_F(VertexImageTest, SameLineJoinsWithinTenUnitsButTheBorderOnlyExactly)
{
    struct Case {
        float a, b, limit;
        bool same;
    } cases[] = {
        {20, 27, 100, true}, {20, 30, 100, false},  {20, 29.9f, 100, true}, {0, 3, 100, false},
        {0, 0, 100, true},   {100, 95, 100, false}, {100, 100, 100, true},  {50, 50, 100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.b);
        EXPECT_EQ(SameLine(c.a, c.b, c.limit), c.same);
    }
}

TEST_F(VertexImageTest, ARegularGridBecomesUnsharedQuadsAndMovesInPlace)
{
    // A 3 x 2 grid of points in a 200 x 100 rectangle: two cells, 8 vertices, 4 triangles.
    const std::vector<vec2> points = {{0, 0}, {100, 0}, {200, 0}, {0, 100}, {100, 100}, {200, 100}};
    ASSERT_TRUE(image.BuildFromPoints(points, 200, 100));
    // Each cell lists its corners from the top left: top right, bottom right, bottom left. The
    // middle column belongs to both cells, so 100:0 stands at 1 and 4, and 100:100 at 2 and 7.
    const std::vector<vec2> expected = {{0, 0},   {100, 0}, {100, 100}, {0, 100},
                                        {100, 0}, {200, 0}, {200, 100}, {100, 100}};
    ASSERT_EQ(drawable->GetPositions().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(drawable->GetPositions()[i], expected[i]);
    }
    EXPECT_EQ(drawable->GetIndexList(), (std::vector<uint16_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
    EXPECT_EQ(drawable->GetPrimitiveCount(), 4u);
    // 100 of the width of 200, and below it 100 of the height of 100.
    EXPECT_FLOAT_EQ(image.GetRows()[0][1].u, 0.5f);
    EXPECT_FLOAT_EQ(image.GetRows()[1][1].v, 1.0f);

    // The middle top point moves; the texture coordinates stay; a shorter list leaves the rest alone.
    std::vector<vec2> moved = points;
    moved[1] = {110, 5};
    EXPECT_TRUE(image.UpdatePositions(moved));
    // Point 1 drives one grid vertex but two mesh vertices; if only one moved, the cells would
    // tear apart along their common edge.
    EXPECT_EQ(drawable->GetPositions()[1], (vec2{110, 5}));
    EXPECT_EQ(drawable->GetPositions()[4], (vec2{110, 5}));
    // Still 100 / 200, not 110 / 200: the texture stretches with the point instead of sliding
    // under it.
    EXPECT_FLOAT_EQ(image.GetRows()[0][1].u, 0.5f);
    EXPECT_TRUE(image.UpdatePositions({{5, 5}}));
    EXPECT_EQ(drawable->GetPositions()[0], (vec2{5, 5}));
    // Point 1 is missing from the one-point list, so it keeps the place of the update before, not
    // that of the build.
    EXPECT_EQ(drawable->GetPositions()[1], (vec2{110, 5}));
    EXPECT_EQ(drawable->GetPositions().size(), expected.size());
    // The updates write positions only: the triangles of the full build stay as they were.
    EXPECT_EQ(drawable->GetIndexList(), (std::vector<uint16_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
    EXPECT_EQ(drawable->GetPrimitiveCount(), 4u);
}

// The rows at 0 and 15 are the borders and join nothing, but those at 5 and 10 are 5 apart and
// merge: six points in one row against three in each border row.
TEST_F(VertexImageTest, RowsThatMergeIntoOneMakeTheGridIrregularAndReleaseTheDrawable)
{
    std::vector<vec2> points;
    for (float y : {0.0f, 5.0f, 10.0f, 15.0f})
        for (float x : {0.0f, 50.0f, 100.0f})
            points.push_back({x, y});
    EXPECT_FALSE(image.BuildFromPoints(points, 100, 15));
    EXPECT_TRUE(image.GetRows().empty());
    EXPECT_FALSE(image.GetDrawable());
    EXPECT_FALSE(image.UpdatePositions(points)) << "no drawable: updates do nothing";
    EXPECT_FALSE(image.BuildFromPoints(points, 100, 100)) << "nor do later builds";

    // The fixture's own pointer kept the drawable alive when the first image let go of it. An
    // empty list fails the build as well, but the image keeps its drawable.
    CVertexImage empty(drawable);
    EXPECT_FALSE(empty.BuildFromPoints({}, 100, 100));
    EXPECT_TRUE(empty.GetDrawable());
}

TEST_F(VertexImageTest, RowsChainedWithinTenUnitsGiveOneWellDefinedRow)
{
    // 20 joins 27 and 27 joins 34, but 20 does not join 34: the three lines chain into one row, in
    // whatever order the points come.
    std::vector<vec2> points = {{60, 34}, {30, 20}, {45, 27}, {30, 34}, {60, 20}};
    // Five rotations of five points try each starting point once and end at the order written
    // above.
    for (int turn = 0; turn < 5; ++turn) {
        SCOPED_TRACE(turn);
        std::rotate(points.begin(), points.begin() + 1, points.end());
        image.Build(points, 100, 100);
        ASSERT_EQ(image.GetRows().size(), 3u);
        // Row 0 is the top border and row 2 the bottom one, so the chain is the row between them.
        const std::vector<CVertexImage::SVertex>& row = image.GetRows()[1];
        int driven = 0;
        for (size_t i = 0; i < row.size(); ++i) {
            // Leaves out filled vertices (-1) and added corners (the number of points).
            if (row[i].index >= 0 && row[i].index < int(points.size()))
                ++driven;
            if (i > 0 && row[i].index >= 0) {
                EXPECT_LE(row[i - 1].x, row[i].x);
            }
        }
        // None is dropped as a duplicate: 30:20 and 30:34 share an x but are different points.
        EXPECT_EQ(driven, 5);
    }

    // Many random close rows, and points that are not numbers: the build stays well defined.
    srand(3);
    std::vector<vec2> noisy;
    for (int i = 0; i < 300; ++i)
        noisy.push_back({float(rand() % 1000) / 10.0f, float(rand() % 1000) / 10.0f});
    // Comparisons such as less-than are false for a NaN, so sorting it among numbers by them alone
    // would have no valid order.
    noisy.push_back({std::numeric_limits<float>::quiet_NaN(), 50.0f});
    noisy.push_back({50.0f, std::numeric_limits<float>::infinity()});
    image.Build(noisy, 100, 100);
    size_t vertices = 0;
    for (const auto& row : image.GetRows())
        vertices += row.size();
    EXPECT_GE(vertices, 3u);
    for (const auto& row : image.GetRows())
        for (const auto& vertex : row) {
            // Filled vertices take coordinates from other points, so a value that is not finite
            // could otherwise spread beyond its own vertex.
            EXPECT_TRUE(std::isfinite(vertex.x));
            EXPECT_TRUE(std::isfinite(vertex.y));
        }
}

} // namespace VertexImageTest

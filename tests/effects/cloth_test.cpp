// The two cloths from maps: the wave-point text, the column, row and grid generators with densities out of
// range, the absolute and incremental waves, the time multiplier, the cloth-parameters action, a cloth that
// has no point, and the simple cloth's sway, clamped counts and pause.
#include "effects/cloth_actions.h"
#include "effects/cloth_simple.h"
#include "effects/cloth_waves.h"
#include "effects/physics_fixture.h"
#include "effects/vertex_image.h"
#include "gfx/gfx_custom_2d.h"
#include "reflection/property.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace ClothTest {

using namespace Tovik;
using namespace TovikTest;
using PhysicsTest::EffectsMapTest;

constexpr int kMap = 62;

std::string G(int n)
{
    return Guid(kMap, n, 8600);
}

std::string Root(const std::string& children)
{
    return Object("Root", "CHierarchyRoot", G(1), "", children);
}

std::string Size(const char* width, const char* height)
{
    return Property("Width", width) + Property("Height", height);
}

class ClothTest : public EffectsMapTest {
protected:
    // The positions the cloth's drawable holds.
    static const std::vector<vec2>& MeshPositions(const std::shared_ptr<CVertexImage>& image)
    {
        static const std::vector<vec2> none;
        auto mesh = image ? std::dynamic_pointer_cast<CGfxMesh2D>(image->GetDrawable()) : nullptr;
        return mesh ? mesh->GetPositions() : none;
    }
};

TEST_F(ClothTest, TheWavePointTextIsReadLineByLine)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::vector<float>> records;
    } cases[] = {
        {"a header line and a line of zeros are dropped", "pos_x; pos_y; x_amp\n0; 0; 0", {}},
        {"two values keep the default term", "5,6", {{5, 6, 1, 1, 0, 1, 1, 0}}},
        {"a ninth value opens a second term", "1;2;3;4;5;6;7;8;9", {{1, 2, 3, 4, 5, 6, 7, 8, 9}}},
        {"real and written line breaks",
         "1;2\n3;4\\n5;6",
         {{1, 2, 1, 1, 0, 1, 1, 0}, {3, 4, 1, 1, 0, 1, 1, 0}, {5, 6, 1, 1, 0, 1, 1, 0}}},
        {"runs of separators count once", ";;,,7 ;\t8", {{7, 8, 1, 1, 0, 1, 1, 0}}},
        {"blank lines", "\n\n\n", {}},
    };
    Load(Root(Object("Flag", "CCloth2D", G(10), Size("200", "100"))));
    auto cloth = Find<CCloth2D>("Flag");
    ASSERT_TRUE(cloth);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cloth->GenerateWavePoints();
        const size_t before = cloth->GetWavePoints().size();
        cloth->ParseWavePoints(c.text);
        const auto& points = cloth->GetWavePoints();
        ASSERT_EQ(points.size() - before, c.records.size());
        for (size_t i = 0; i < c.records.size(); ++i)
            EXPECT_EQ(points[before + i], c.records[i]);
    }
    // The second term of the nine values: its x amplitude, and the defaults for the rest.
    SClothWaveTerm term;
    const std::vector<float> nine = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    ASSERT_TRUE(GetWaveTerm(nine, 1, term));
    EXPECT_EQ(term.xAmplitude, 9.0f);
    EXPECT_EQ(term.xSpeed, 1.0f);
    EXPECT_EQ(term.xPhase, 0.0f);
    EXPECT_EQ(term.yAmplitude, 1.0f);
    EXPECT_EQ(term.ySpeed, 1.0f);
    EXPECT_EQ(term.yPhase, 0.0f);
    EXPECT_FALSE(GetWaveTerm(nine, 2, term));
}

TEST_F(ClothTest, TheDefaultCornersSwingSidewaysAndTheMeshFollows)
{
    Load(Root(Object("Flag", "CCloth2D", G(10), Size("200", "100"))));
    auto cloth = Find<CCloth2D>("Flag");
    ASSERT_TRUE(cloth);
    EXPECT_EQ(cloth->m_PointsDescriptionRelative.size(), 128u);
    ASSERT_EQ(cloth->GetWavePoints().size(), 2u);
    EXPECT_EQ(cloth->GetWavePoints()[0], (std::vector<float>{0, 0, 20, 1.5f, 0, 0, 0, 0}));
    EXPECT_EQ(cloth->GetWavePoints()[1], (std::vector<float>{200, 0, -20, 1, 60, 0, 0, 0}));
    ASSERT_TRUE(cloth->GetVertexImage());

    for (float t : {0.5f, 1.0f, 2.25f}) {
        SCOPED_TRACE(t);
        map->Update(t - map->GetTime());
        const std::vector<vec2>& current = cloth->GetCurrentPositions();
        ASSERT_EQ(current.size(), 2u);
        EXPECT_FLOAT_EQ(current[0].x, std::sin(1.5f * t) * 20.0f);
        EXPECT_FLOAT_EQ(current[0].y, 0.0f);
        EXPECT_FLOAT_EQ(current[1].x, 200.0f + std::sin(t + 60.0f) * -20.0f);
        // One cell: the top corners are driven, the bottom ones stay.
        const std::vector<vec2>& mesh = MeshPositions(cloth->GetVertexImage());
        ASSERT_EQ(mesh.size(), 4u);
        EXPECT_EQ(mesh[0], current[0]);
        EXPECT_EQ(mesh[1], current[1]);
        EXPECT_EQ(mesh[2], (vec2{200, 100}));
        EXPECT_EQ(mesh[3], (vec2{0, 100}));
    }
}

TEST_F(ClothTest, APointOutsideTheRectangleIsClampedIntoIt)
{
    Load(Root(Object("Flag", "CCloth2D", G(10),
                     Size("200", "100") + Property("Points DescriptionRelative", "") +
                         Property("Points Description", "250,50; 3"))));
    auto cloth = Find<CCloth2D>("Flag");
    ASSERT_TRUE(cloth);
    ASSERT_EQ(cloth->GetWavePoints().size(), 1u);
    EXPECT_EQ(cloth->GetWavePoints()[0][0], 200.0f);
    EXPECT_EQ(cloth->GetWavePoints()[0][1], 50.0f);
    EXPECT_TRUE(cloth->GetVertexImage());
}

TEST_F(ClothTest, TheGeneratorsMakeColumnsRowsAndGridsAndKeepTheDensitiesInRange)
{
    struct Case {
        const char* name;
        std::string properties;
        std::vector<std::vector<float>> records;
    } cases[] = {
        // A(0) = 5 - (200 / 200) * -20 = 25, A(200) = 5.
        {"columns of density 2",
         Property("Cloth type", "1") + Property("X density", "2") + Property("X const amplitude", "5"),
         {{0, 0, 0, 0, 0, 25, 10, 0},
          {0, 100, 0, 0, 0, 25, 10, 0},
          {200, 0, 0, 0, 0, 5, 10, 6.2831855f},
          {200, 100, 0, 0, 0, 5, 10, 6.2831855f}}},
        {"rows of density 2",
         Property("Cloth type", "2") + Property("Y density", "2") + Property("Y incremental amplitude", "4"),
         {{0, 0, 5, 10, 0, 0, 0, 0},
          {200, 0, 5, 10, 0, 0, 0, 0},
          {0, 100, 9, 10, 6.2831855f, 0, 0, 0},
          {200, 100, 9, 10, 6.2831855f, 0, 0, 0}}},
        {"a grid of 2 x 2",
         Property("Cloth type", "3") + Property("X density", "2") + Property("Y density", "2") +
             Property("X incremental amplitude", "0"),
         {{0, 0, 5, 10, 0, 0, 10, 0},
          {200, 0, 5, 10, 0, 0, 10, 6.2831855f},
          {0, 100, 5, 10, 6.2831855f, 0, 10, 0},
          {200, 100, 5, 10, 6.2831855f, 0, 10, 6.2831855f}}},
        {"density 1 from a map is taken as 2",
         Property("Cloth type", "1") + Property("X density", "1") + Property("X incremental amplitude", "0"),
         {{0, 0, 0, 0, 0, 0, 10, 0},
          {0, 100, 0, 0, 0, 0, 10, 0},
          {200, 0, 0, 0, 0, 0, 10, 6.2831855f},
          {200, 100, 0, 0, 0, 0, 10, 6.2831855f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsTest::WarningLog warnings("CCloth2D::GenerateWavePoints");
        Load(Root(Object("Flag", "CCloth2D", G(10), Size("200", "100") + c.properties)));
        auto cloth = Find<CCloth2D>("Flag");
        ASSERT_TRUE(cloth);
        ASSERT_EQ(cloth->GetWavePoints().size(), c.records.size());
        for (size_t i = 0; i < c.records.size(); ++i) {
            SCOPED_TRACE(i);
            ASSERT_EQ(cloth->GetWavePoints()[i].size(), 8u);
            for (size_t k = 0; k < 8; ++k)
                EXPECT_FLOAT_EQ(cloth->GetWavePoints()[i][k], c.records[i][k]) << k;
        }
        EXPECT_TRUE(cloth->GetVertexImage());
        EXPECT_EQ(warnings.Messages().size(), cloth->m_XDensity == 1 ? 1u : 0u);
        map->Shutdown();
        map.reset();
    }

    // Density 0 and a huge one: no division by zero, no unbounded list.
    Load(Root(Object("Flag", "CCloth2D", G(10),
                     Size("200", "100") + Property("Cloth type", "3") + Property("X density", "0") +
                         Property("Y density", "100000"))));
    auto cloth = Find<CCloth2D>("Flag");
    ASSERT_TRUE(cloth);
    EXPECT_EQ(cloth->GetWavePoints().size(), 2u * 20u);
    for (const auto& record : cloth->GetWavePoints())
        for (float value : record)
            EXPECT_TRUE(std::isfinite(value));

    // Through the editor the densities are clamped into 2 .. 20.
    cloth->FindProperty("X density", "")->SetInt(25);
    EXPECT_EQ(cloth->m_XDensity, 20u);
    EXPECT_EQ(cloth->m_YDensity, 20u);
    cloth->FindProperty("Y density", "")->SetInt(0);
    EXPECT_EQ(cloth->m_YDensity, 2u);
    EXPECT_EQ(cloth->GetWavePoints().size(), 40u);
}

TEST_F(ClothTest, TheTimeMultiplierSlowsTheWaveFromTheFirstUpdateOn)
{
    Load(Root(Object("Flag", "CCloth2D", G(10), Size("200", "100") + Property("Time multiplier", "0.5"))));
    auto cloth = Find<CCloth2D>("Flag");
    ASSERT_TRUE(cloth);
    map->Update(1.0f);
    EXPECT_FLOAT_EQ(cloth->GetCurrentPositions()[0].x, std::sin(1.5f * 1.0f) * 20.0f);
    map->Update(1.0f);
    EXPECT_FLOAT_EQ(cloth->GetCurrentPositions()[0].x, std::sin(1.5f * 1.5f) * 20.0f);
}

TEST_F(ClothTest, TheParametersActionLetsTheClothMoveOnFromItsShape)
{
    const std::string three = "0,0; 20; 1.5; 0; 0; 0; 0\\n1,0; -20; 1; 60; 0; 0; 0\\n0.5,1; 0; 0; 0; 8; 2; 0";
    Load(Root(Object("Flag", "CCloth2D", G(10), Size("200", "100")) +
              Object("Change", "CChangeClothParams", G(20),
                     Property("Target", G(10)) + Property("Points Description Relative", three)) +
              Object("Loose", "CChangeClothParams", G(21), "")));
    auto cloth = Find<CCloth2D>("Flag");
    auto change = Find<CChangeClothParams>("Change");
    ASSERT_TRUE(cloth && change);
    map->Update(0.75f);
    const std::vector<vec2> before = cloth->GetCurrentPositions();

    EXPECT_TRUE(change->Fire());
    EXPECT_TRUE(cloth->IsIncremental());
    EXPECT_EQ(cloth->m_PointsDescriptionRelative, three);
    ASSERT_EQ(cloth->GetWavePoints().size(), 3u);
    ASSERT_TRUE(cloth->GetVertexImage());
    // A frame of no time leaves the shape as it was; the new point starts from its rest position.
    cloth->Animate(0.75f, 0.75f);
    ASSERT_EQ(cloth->GetCurrentPositions().size(), 3u);
    EXPECT_EQ(cloth->GetCurrentPositions()[0], before[0]);
    EXPECT_EQ(cloth->GetCurrentPositions()[1], before[1]);
    EXPECT_EQ(cloth->GetCurrentPositions()[2], (vec2{100, 100}));
    // The next frame adds the change of the waves since the frame before.
    map->Update(0.25f);
    EXPECT_NEAR(cloth->GetCurrentPositions()[0].x, std::sin(1.5f * 1.0f) * 20.0f, 1e-4f);
    EXPECT_NEAR(cloth->GetCurrentPositions()[2].y, 100.0f + (std::sin(2.0f) - std::sin(1.5f)) * 8.0f, 1e-4f);
    // The scene's activation ends the incremental mode.
    cloth->Enter();
    EXPECT_FALSE(cloth->IsIncremental());

    EXPECT_FALSE(Find<CChangeClothParams>("Loose")->Fire()) << "no target";
}

TEST_F(ClothTest, AClothWithoutPointsDrawsNothing)
{
    Load(Root(Object("Flag", "CCloth2D", G(10), Size("200", "100") + Property("Cloth type", "4"))));
    auto cloth = Find<CCloth2D>("Flag");
    ASSERT_TRUE(cloth);
    EXPECT_FALSE(cloth->GetVertexImage());
    EXPECT_TRUE(cloth->GetDrawables().empty());
    map->Update(0.5f); // nothing to animate, nothing breaks
    cloth->FindProperty("Cloth type", "")->SetInt(0);
    EXPECT_FALSE(cloth->GetVertexImage()) << "property changes do nothing until a new drawable is made";
}

TEST_F(ClothTest, TheSimpleClothSwaysItsInnerLines)
{
    Load(Root(Object("Curtain", "CSimpleCloth", G(10), Size("300", "200"))));
    auto curtain = Find<CSimpleCloth>("Curtain");
    ASSERT_TRUE(curtain && curtain->GetVertexImage());
    ASSERT_EQ(curtain->GetRestGrid().size(), 8u);
    constexpr float kPi = 3.1415927f;
    for (float t : {0.5f, 1.25f}) {
        SCOPED_TRACE(t);
        map->Update(t - map->GetTime());
        const auto& rows = curtain->GetVertexImage()->GetRows();
        ASSERT_EQ(rows.size(), 2u);
        ASSERT_EQ(rows[0].size(), 4u);
        for (int c = 1; c <= 2; ++c) {
            const float x = 100.0f * float(c) + std::sin(t + 137.0f * float(c) * kPi / 180.0f) * 10.0f;
            EXPECT_FLOAT_EQ(rows[0][size_t(c)].x, x);
            EXPECT_FLOAT_EQ(rows[1][size_t(c)].x, x);
            EXPECT_FLOAT_EQ(rows[0][size_t(c)].y, 0.0f);
        }
        EXPECT_FLOAT_EQ(rows[0][0].x, 0.0f);
        EXPECT_FLOAT_EQ(rows[0][3].x, 300.0f);
    }
    // A paused game: the hierarchy's time stands, and so does the shape.
    const float x = curtain->GetVertexImage()->GetRows()[0][1].x;
    map->Update(0.0f);
    EXPECT_FLOAT_EQ(curtain->GetVertexImage()->GetRows()[0][1].x, x);

    // A middle row line moves up and down by a tenth of a cell's height.
    curtain->FindProperty("Rows Count", "")->SetInt(2);
    ASSERT_TRUE(curtain->GetVertexImage());
    map->Update(0.5f);
    const float t = map->GetTime();
    const auto& rows = curtain->GetVertexImage()->GetRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_FLOAT_EQ(rows[1][0].y, 100.0f + std::sin(t + 137.0f * kPi / 180.0f) * 10.0f);
    EXPECT_FLOAT_EQ(rows[1][0].x, 0.0f);
}

TEST_F(ClothTest, TheSimpleClothsCountsStayBetweenOneAndEight)
{
    struct Case {
        const char* columns;
        uint32_t stored;
        size_t gridPoints;
    } cases[] = {{"12", 8, 9 * 2}, {"0", 1, 2 * 2}, {"3", 3, 4 * 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columns);
        Load(Root(Object("Curtain", "CSimpleCloth", G(10), Size("300", "200"))));
        auto curtain = Find<CSimpleCloth>("Curtain");
        ASSERT_TRUE(curtain);
        curtain->FindProperty("Columns Count", "")->SetInt(std::stoi(c.columns));
        EXPECT_EQ(curtain->m_ColumnsCount, c.stored);
        EXPECT_EQ(curtain->GetRestGrid().size(), c.gridPoints);
        map->Shutdown();
        map.reset();

        // The same count straight from a map is used within the same bounds, and nothing divides by zero.
        PhysicsTest::WarningLog warnings("CSimpleCloth::PostLoad");
        Load(Root(Object("Curtain", "CSimpleCloth", G(10),
                         Size("300", "200") + Property("Columns Count", c.columns))));
        curtain = Find<CSimpleCloth>("Curtain");
        ASSERT_TRUE(curtain);
        EXPECT_EQ(curtain->GetRestGrid().size(), c.gridPoints);
        EXPECT_EQ(warnings.Messages().size(), c.stored == uint32_t(std::stoi(c.columns)) ? 0u : 1u);
        map->Update(0.5f);
        for (const auto& row : curtain->GetVertexImage()->GetRows())
            for (const auto& vertex : row)
                EXPECT_TRUE(std::isfinite(vertex.x) && std::isfinite(vertex.y));
        map->Shutdown();
        map.reset();
    }
}

} // namespace ClothTest

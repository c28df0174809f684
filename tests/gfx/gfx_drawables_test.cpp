// The 2D drawables through the recording backend: image quads and their blend modes, wide images, meshes,
// charts and the particle emitter.
#include "gfx_test_support.h"

#include "gfx/gfx_chart_2d.h"
#include "gfx/gfx_custom_2d.h"
#include "gfx/gfx_image.h"
#include "gfx/gfx_image_2d.h"
#include "gfx/gfx_particle_emitter.h"
#include "gfx/gfx_scene.h"
#include "renderer/atlas_manager.h"
#include "renderer/renderer.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace Tovik;
using namespace TovikTest;

namespace {
// Holds one scene for the whole test. The scene does not keep its drawables alive, so a test must
// hold its own pointer to a drawable for as long as it expects it to be drawn.
class DrawableFixture : public GfxFixture {
protected:
    void SetUp() override
    {
        GfxFixture::SetUp();
        scene = renderer->CreateScene2D();
    }
    // Adds the drawable, renders one frame and returns the draws of that frame.
    std::vector<RecordedCall> Frame(const std::shared_ptr<IGfxObject>& object = nullptr)
    {
        // Pass a drawable the first time and nothing on later frames: the scene keeps its entries
        // from frame to frame, and adding the same drawable again makes a second entry and so a
        // second draw.
        if (object)
            scene->AddObject(object);
        Backend().calls.clear();
        // RenderScene files a request and Render carries it out and uses it up, so the scene has
        // to be submitted anew for each frame.
        renderer->RenderScene(nullptr, nullptr, scene);
        renderer->Render();
        return Backend().Draws();
    }
    // T has to match the vertex format of the range byte for byte, because the buffer is copied
    // raw. Start and Count are in vertices, not bytes. If the lock gives no data the result is all
    // zeros, so a test fails on its values instead of crashing.
    template <class T> std::vector<T> ReadVertices(const SGfxBufferRange& range)
    {
        std::vector<T> out(size_t(range.Count));
        void* data = GetVertexBuffer(range)->Lock(uint32_t(range.Start), uint32_t(range.Count));
        if (data)
            std::memcpy(out.data(), data, sizeof(T) * out.size());
        return out;
    }
    std::shared_ptr<IGfxScene2D> scene;
};

// The layout the chart's buffer is read back with: position and packed colour, 16 bytes, no
// texture coordinates. A change to the chart's vertex format must be made here too.
struct SColorVertex {
    float x, y, z;
    uint32_t color;
};
} // namespace

// The size goes into the world matrix while the vertices stay a unit quad, so resizing an image
// changes the matrix and not the corner positions.
TEST_F(DrawableFixture, ImageQuadIsScaledByItsSizeAndTextured)
{
    files->Put("pic.png", MakeRgbaPng(8, 8, 0xFFFFFFFF));
    auto image = renderer->CreateImage2D();
    image->SetTextureName("pic.png");
    image->SetSize(40.0f, 20.0f);
    image->SetColor({1.0f, 0.5f, 0.0f, 1.0f});
    ASSERT_TRUE(image->Load());
    std::vector<RecordedCall> draws = Frame(image);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].kind, "Render");
    // Two triangles without indices, which is why the range read back below holds six vertices and
    // not four.
    EXPECT_EQ(draws[0].count, 2u);
    auto held = std::dynamic_pointer_cast<CGfxImage2D>(image)->GetHeldImage();
    ASSERT_NE(held, nullptr);
    ASSERT_TRUE(held->HasTexture());
    // Compared by address, which shows that the draw used the very texture the image holds and not
    // another one with the same name.
    EXPECT_EQ(draws[0].texture0Ptr, held->GetTexture().get());
    EXPECT_FLOAT_EQ(draws[0].world(0, 0), 40.0f);
    EXPECT_FLOAT_EQ(draws[0].world(1, 1), 20.0f);
    EXPECT_FALSE(draws[0].zBuffer);
    auto drawable = std::dynamic_pointer_cast<CGfxImage2D>(image);
    std::vector<SGfxVertexTex1> v = ReadVertices<SGfxVertexTex1>(drawable->GetVertexRange());
    ASSERT_EQ(v.size(), 6u);
    // Packed as alpha, red, green, blue. Green 0.5 * 255 = 127.5 is cut to 127, which is 0x7F;
    // rounding up would give 0x80 and fail here.
    EXPECT_EQ(v[0].color, 0xFFFF7F00u);
    EXPECT_FLOAT_EQ(v[4].x, 1.0f); // bottom-right of the unit quad
    EXPECT_FLOAT_EQ(v[4].v, 1.0f);
    // The width of the picture file, 8 pixels, whatever size (here 40) the image is drawn at.
    EXPECT_EQ(image->GetTextureWidth(), 8.0f);
}

TEST_F(DrawableFixture, MissingImageDrawsThePlaceholder)
{
    auto image = renderer->CreateImage2D();
    image->SetTextureName("nowhere.png");
    image->Load();
    std::vector<RecordedCall> draws = Frame(image);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].texture0, renderer->GetNoTexture()->GetName());
}

// Draws one image in each mode and compares the state recorded at the draw, then the state left in
// the renderer after the frame. A mode that left its state behind would change how the next
// drawable looks.
TEST_F(DrawableFixture, BlendModesSetTheirStatesAndRestoreThem)
{
    struct Case {
        int mode;
        BlendFactor src, dst;
        BlendOp op;
        bool alphaTest;
        StageArg arg;
    };
    // Mode 0 overwrites the target, 1 is ordinary alpha blending, 2 adds, 3 takes the source away
    // from the target, and 4 blends like 1 but takes its first colour argument from the constant.
    // Mode 9 lies outside the known modes and has to fall back to the states of mode 1.
    const Case cases[] = {
        {0, BLEND_ONE, BLEND_ZERO, BLENDOP_ADD, false, STAGEARG_TEXTURE},
        {1, BLEND_SRC_ALPHA, BLEND_INV_SRC_ALPHA, BLENDOP_ADD, false, STAGEARG_TEXTURE},
        {2, BLEND_SRC_ALPHA, BLEND_ONE, BLENDOP_ADD, true, STAGEARG_TEXTURE},
        {3, BLEND_SRC_ALPHA, BLEND_ONE, BLENDOP_REV_SUBTRACT, true, STAGEARG_TEXTURE},
        {4, BLEND_SRC_ALPHA, BLEND_INV_SRC_ALPHA, BLENDOP_ADD, false, STAGEARG_CONSTANT},
        {9, BLEND_SRC_ALPHA, BLEND_INV_SRC_ALPHA, BLENDOP_ADD, false, STAGEARG_TEXTURE},
    };
    auto image = renderer->CreateImage2D();
    image->Load();
    scene->AddObject(image);
    IRenderer& r = Backend();
    // Read before anything is drawn, so these are the values each frame has to put back.
    const BlendFactor src = r.GetSrcBlend(), dst = r.GetDstBlend();
    const StageArg arg = r.GetColorArg(0, 0);
    for (const Case& c : cases) {
        // The image is loaded once, before the loop: a new mode takes effect at the next frame
        // without another Load.
        image->SetBlendMode(c.mode);
        std::vector<RecordedCall> draws = Frame();
        ASSERT_EQ(draws.size(), 1u) << c.mode;
        EXPECT_EQ(draws[0].src, c.src) << c.mode;
        EXPECT_EQ(draws[0].dst, c.dst) << c.mode;
        EXPECT_EQ(draws[0].op, c.op) << c.mode;
        EXPECT_EQ(draws[0].alphaTest, c.alphaTest) << c.mode;
        if (c.mode == 4) {
            EXPECT_EQ(draws[0].colorArg00, STAGEARG_CONSTANT);
        }
        EXPECT_EQ(r.GetSrcBlend(), src);
        EXPECT_EQ(r.GetDstBlend(), dst);
        EXPECT_EQ(r.GetBlendOp(), BLENDOP_ADD);
        EXPECT_FALSE(r.IsAlphaTestEnabled());
        EXPECT_EQ(r.GetColorArg(0, 0), arg);
    }
}

TEST_F(DrawableFixture, WrapIsSetWhileDrawingAndRestored)
{
    auto image = renderer->CreateImage2D();
    image->Load();
    image->SetUVRect(0.0f, 0.0f, 2.0f, 2.0f);
    image->SetWrap(true);
    // Taken before the frame, since comparing with a value read after it would prove nothing about
    // restoring.
    const WrapMode before = Backend().GetTextureWrapU(0);
    ASSERT_EQ(Frame(image).size(), 1u);
    EXPECT_EQ(Backend().GetTextureWrapU(0), before);
    auto drawable = std::dynamic_pointer_cast<CGfxImage2D>(image);
    std::vector<SGfxVertexTex1> v = ReadVertices<SGfxVertexTex1>(drawable->GetVertexRange());
    // Vertex 4 is the bottom-right corner, so it carries the far edge of the UV rectangle. The 2
    // must reach the buffer unclamped, or the texture could not repeat twice across the quad.
    EXPECT_FLOAT_EQ(v[4].u, 2.0f);
}

// Walks one image through the reasons for not drawing it: not loaded, alpha zero in the default
// blend mode, and unloaded again. The image enters the scene in the first frame, and the later
// frames find it there.
TEST_F(DrawableFixture, UnloadedOrTransparentImagesAreNotDrawn)
{
    auto image = renderer->CreateImage2D();
    EXPECT_TRUE(Frame(image).empty());
    image->Load();
    image->SetColor({1, 1, 1, 0});
    EXPECT_TRUE(Frame().empty());
    // Mode 0 writes the source with factor one and ignores alpha, so an image with alpha 0 still
    // covers what is below it and must be drawn.
    image->SetBlendMode(0);
    EXPECT_EQ(Frame().size(), 1u);
    image->Unload();
    // Unload has to give the vertex range back as well as stop the drawing; the range then no
    // longer leads to a buffer.
    EXPECT_FALSE(HasVertexBuffer(std::dynamic_pointer_cast<CGfxImage2D>(image)->GetVertexRange()));
    EXPECT_TRUE(Frame().empty());
}

// An atlas entry of three parts becomes three draws from one vertex range. The vertices stay in
// the pixels of the entry, 100 x 20, and the world matrix stretches them to the size asked for.
TEST_F(DrawableFixture, WideImageLaysOutThreeSlices)
{
    // A minimal atlas in which the part count and the part rectangles carry the test; the other
    // methods give neutral answers.
    struct Atlas : IZullAtlasManager {
        void Init() override {}
        void Clear() override {}
        bool Contains(const std::string&) override { return false; }
        const std::string& GetAtlasTextureName(const std::string&) override { return none; }
        const rect& GetUVRect(const std::string&) override { return r; }
        rect TransformUV(const std::string&, const rect& x) override { return x; }
        std::shared_ptr<uv_transformer> CreateUVTransformer(const std::string&) override { return {}; }
        bool IsFlipped(const std::string&) override { return false; }
        bool GetTextureInfo(const std::string&, std::string&, rect&, bool&, int32_t&, int32_t&, int32_t&,
                            int32_t&) override
        {
            return false;
        }
        void Reload() override {}
        // Both names claim three parts, but GetParts refuses "thin". That reaches the case where
        // the count promises parts and the lookup then fails.
        int GetPartCount(const std::string& name) override { return name == "bar" || name == "thin" ? 3 : 0; }
        bool GetParts(const std::string& name, int, std::string names[3], rect rects[3], int32_t& w,
                      int32_t& h) override
        {
            if (name == "thin")
                return false;
            // The order is left, right, centre, so index 2 is the middle slice. The vertex order
            // and GetSliceRect follow this order and not the one on screen.
            names[0] = "bar_left";
            names[1] = "bar_right";
            names[2] = "bar_center";
            rects[0] = {0, 0, 30, 20};
            rects[1] = {70, 0, 100, 20};
            // The centre reaches 2 pixels into each neighbour: it starts at 28 where the left part
            // ends at 30, and ends at 72 where the right part starts at 70.
            rects[2] = {28, 0, 72, 20};
            w = 100;
            h = 20;
            return true;
        }
        std::string none;
        rect r;
    };
    renderer->SetAtlasManager(std::make_shared<Atlas>());
    auto wide = renderer->CreateWideImage2D();
    wide->SetTextureName("bar");
    wide->SetSize(300.0f, 20.0f);
    wide->Load();
    std::vector<RecordedCall> draws = Frame(wide);
    ASSERT_EQ(draws.size(), 3u);
    // 300 wanted over the 100 pixels of the entry gives a scale of 3, the same for the whole image
    // and not worked out per slice.
    EXPECT_FLOAT_EQ(draws[0].world(0, 0), 3.0f);
    // The slices lie one after the other in the range, six vertices each, so every draw starts six
    // vertices after the one before.
    EXPECT_EQ(draws[1].first, draws[0].first + 6);
    auto drawable = std::dynamic_pointer_cast<CGfxWideImage2D>(wide);
    EXPECT_TRUE(drawable->IsSplit());
    EXPECT_FLOAT_EQ(drawable->GetSliceRect(2).x0, 28.0f);
    std::vector<SGfxVertexTex1> v = ReadVertices<SGfxVertexTex1>(drawable->GetVertexRange());
    ASSERT_EQ(v.size(), 18u);
    // Vertex 6 is the first of slice 1, the right part, whose rectangle starts at x = 70.
    EXPECT_FLOAT_EQ(v[6].x, 70.0f);

    auto thin = renderer->CreateWideImage2D();
    thin->SetTextureName("thin");
    thin->Load();
    // Takes the first image out of the scene; its three draws would otherwise hide whether "thin"
    // draws anything.
    scene->ClearObjects();
    EXPECT_TRUE(Frame(thin).empty());
}

// With no atlas manager set, the name is taken as a plain picture file and the whole picture is
// one slice.
TEST_F(DrawableFixture, WideImageWithoutAtlasIsOneSlice)
{
    files->Put("plain.png", MakeRgbaPng(50, 10, 0xFFFFFFFF));
    auto wide = renderer->CreateWideImage2D();
    wide->SetTextureName("plain.png");
    wide->Load();
    std::vector<RecordedCall> draws = Frame(wide);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(wide->GetTextureWidth(), 50.0f);
    EXPECT_FLOAT_EQ(draws[0].world(0, 0), 2.0f); // default width 100 over 50 pixels
}

// Follows three building passes on one mesh. Each Begin starts over with empty arrays, and the
// argument decides how many indices make a primitive: three for 1, two for 2.
TEST(GfxMesh, BuildingPassesCountPrimitives)
{
    CGfxCustom2D mesh;
    ASSERT_TRUE(mesh.Begin(1));
    // A second Begin inside an open pass is refused and leaves the pass as it was; the vertices
    // added next still count.
    EXPECT_FALSE(mesh.Begin(1));
    for (int i = 0; i < 4; ++i)
        mesh.AddVertex(float(i), 0.0f);
    mesh.AddQuad(0, 1, 2, 3);
    ASSERT_TRUE(mesh.End());
    EXPECT_EQ(mesh.GetPositions().size(), 4u);
    // The quad is split along the diagonal from corner 0 to corner 2, so both triangles share
    // these two vertices and keep the same winding.
    EXPECT_EQ(mesh.GetIndexList(), (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(mesh.GetPrimitiveCount(), 2u);
    EXPECT_FALSE(mesh.AddVertex(9.0f, 9.0f)); // outside a pass

    ASSERT_TRUE(mesh.Begin(2));
    for (uint16_t i = 0; i < 6; ++i)
        mesh.AddIndex(i);
    mesh.End();
    // Six indices at two a primitive make 3; at three a primitive, as in the first pass, they
    // would make 2.
    EXPECT_EQ(mesh.GetPrimitiveCount(), 3u);

    mesh.Begin(1);
    for (int i = 0; i < 3; ++i)
        mesh.AddVertex(0.0f, 0.0f);
    // Two colours for three vertices. Colours may be left out altogether, as in the first pass,
    // but once given there must be one per vertex; otherwise End fails and empties the mesh.
    mesh.AddColor({1, 1, 1, 1});
    mesh.AddColor({1, 1, 1, 1});
    EXPECT_FALSE(mesh.End());
    EXPECT_TRUE(mesh.GetPositions().empty());
}

// Resize fixes the room at 4 vertices and 2 triangles. An update pass writes from the start of
// these arrays and never grows them, so the fifth vertex and the third triangle are refused.
TEST(GfxMesh, UpdatePassOverwritesWithinTheArrays)
{
    CGfxAnimatedCustom2D mesh;
    mesh.Resize(1, 4, 2);
    ASSERT_TRUE(mesh.BeginUpdate());
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(mesh.AddVertex(float(i), 1.0f));
    EXPECT_FALSE(mesh.AddVertex(5.0f, 5.0f));
    EXPECT_TRUE(mesh.AddTriangle(0, 1, 2));
    EXPECT_TRUE(mesh.AddTriangle(1, 3, 2));
    EXPECT_FALSE(mesh.AddTriangle(0, 0, 0));
    EXPECT_EQ(mesh.GetPositions().size(), 4u);
    EXPECT_FLOAT_EQ(mesh.GetPositions()[3].x, 3.0f);
    EXPECT_FALSE(mesh.EndUpdate()); // no renderer
}

// The bulk form must do what one AddVertex per point does in every pass: append while building, overwrite
// within the arrays while updating (writing what fits and answering false for the rest), nothing outside.
TEST(GfxMesh, AddVerticesActsAsOneAddVertexPerPoint)
{
    const std::vector<vec2> points = {{1, 2}, {3, 4}, {5, 6}};
    const struct {
        const char* pass;
        uint32_t arrays; // the vertex count Resize gives before an update pass
        bool expected;
        // With room for 4, the fourth point keeps the zero from Resize. With room for 2, two
        // points are written and the third makes the answer false. Without a pass, both zeros stay
        // untouched.
        std::vector<vec2> positions;
    } cases[] = {
        {"build", 0, true, {{1, 2}, {3, 4}, {5, 6}}},  {"update", 4, true, {{1, 2}, {3, 4}, {5, 6}, {0, 0}}},
        {"update", 3, true, {{1, 2}, {3, 4}, {5, 6}}}, {"update", 2, false, {{1, 2}, {3, 4}}},
        {"none", 2, false, {{0, 0}, {0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pass << " over " << c.arrays);
        CGfxAnimatedCustom2D mesh;
        // Zero skips Resize, so the building pass starts on a mesh that has no arrays yet.
        if (c.arrays > 0)
            mesh.Resize(1, c.arrays, 1);
        if (std::string(c.pass) == "build") {
            ASSERT_TRUE(mesh.Begin(1));
        } else if (std::string(c.pass) == "update") {
            ASSERT_TRUE(mesh.BeginUpdate());
        }
        EXPECT_EQ(mesh.AddVertices(points.data(), uint32_t(points.size())), c.expected);
        EXPECT_EQ(mesh.GetPositions(), c.positions);
        // Holds even after a call that failed and outside a pass, so callers need no check of
        // their own for an empty list.
        EXPECT_TRUE(mesh.AddVertices(points.data(), 0)) << "no points: nothing fails";
    }
    // After a bulk write that did not fit, single writes fail as well: the pass is at its end.
    CGfxAnimatedCustom2D mesh;
    mesh.Resize(1, 2, 1);
    ASSERT_TRUE(mesh.BeginUpdate());
    // Bulk and single writes move the same position: the bulk call fills vertex 0, the single one
    // vertex 1, and the next bulk call finds no room.
    EXPECT_TRUE(mesh.AddVertices(points.data(), 1));
    EXPECT_TRUE(mesh.AddVertex(7.0f, 8.0f));
    EXPECT_FALSE(mesh.AddVertices(points.data(), 1));
    EXPECT_EQ(mesh.GetPositions(), (std::vector<vec2>{{1, 2}, {7, 8}}));
}

TEST_F(DrawableFixture, MeshDrawsIndexedAndKeepsItsRangesOnColourChange)
{
    auto mesh = renderer->CreateCustom2D();
    mesh->Begin(1);
    mesh->AddVertex(0, 0);
    mesh->AddVertex(10, 0);
    mesh->AddVertex(10, 10);
    mesh->AddVertex(0, 10);
    mesh->AddQuad(0, 1, 2, 3);
    mesh->End();
    mesh->Load();
    std::vector<RecordedCall> draws = Frame(mesh);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].kind, "RenderIndexed");
    EXPECT_EQ(draws[0].count, 2u);
    EXPECT_EQ(draws[0].vertexCount, 4u);
    auto drawable = std::dynamic_pointer_cast<CGfxCustom2D>(mesh);
    // A copy, not a reference, so that it still shows the old place after the mesh has changed.
    const SGfxBufferRange before = drawable->GetVertexRange();
    mesh->SetColor({0.0f, 0.0f, 1.0f, 1.0f});
    // Draws fewer triangles than the mesh holds without touching its arrays: the quad has two, and
    // one is drawn.
    mesh->SetPrimitiveCount(1);
    draws = Frame();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].count, 1u);
    EXPECT_EQ(drawable->GetVertexRange().Start, before.Start);
    EXPECT_EQ(drawable->GetVertexRange().BufferIndex, before.BufferIndex);
    EXPECT_EQ(GetVertexDef(drawable->GetVertexRange())->GetFlags(), GFX_FORMAT_TEX2);
}

TEST_F(DrawableFixture, ChartSizesAndSampleGeometry)
{
    auto chart = renderer->CreateChart2D();
    ASSERT_TRUE(chart->Setup(2, 4));
    auto drawable = std::dynamic_pointer_cast<CGfxChart2D>(chart);
    // The bands behind the curves take 24 vertices and 36 indices. Each of the 4 columns adds two
    // vertices per series, 4 * 2 * 2 = 16, which makes 40. Each of the 3 gaps between columns adds
    // a quad per series, 3 * 2 * 6 = 36, which makes 72 indices.
    EXPECT_EQ(drawable->GetVertexCount(), 40u);
    EXPECT_EQ(drawable->GetIndexCount(), 72u);
    // Series are counted from 0, so with two of them index 2 is already out of range and refused.
    EXPECT_FALSE(chart->SetValue(2, 1));
    chart->SetValue(0, 30);
    chart->SetValue(1, 15);
    // Stores the current values in each row it passes: rows 0 to 2 now hold 30 and 15, and the
    // head stands at row 3.
    chart->Advance(3);
    EXPECT_EQ(drawable->GetHead(), 3u);
    EXPECT_EQ(drawable->GetSample(2, 0), 30u);
    EXPECT_EQ(drawable->GetSample(1, 1), 15u);
    chart->Load();
    std::vector<RecordedCall> draws = Frame(chart);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].count, 24u);
    std::vector<SColorVertex> v = ReadVertices<SColorVertex>(drawable->GetVertexRange());
    // Column 1 holds row 0 (head 3 is the oldest): series 0 from 200 up to 100, series 1 from 100 to 50.
    const size_t column1 = 4 * 6 + 2 * 2;
    // The series are stacked and y grows downwards. The value 30 is 100 units high, from 200 up to
    // 100; 15 is 50 units high and starts where the first ends, from 100 up to 50. Each pair
    // stores the upper edge first.
    EXPECT_FLOAT_EQ(v[column1].y, 100.0f);
    EXPECT_FLOAT_EQ(v[column1 + 1].y, 200.0f);
    EXPECT_FLOAT_EQ(v[column1 + 2].y, 50.0f);
    EXPECT_FLOAT_EQ(v[column1 + 3].y, 100.0f);
}

// One sample leaves no gap between columns to fill, so just the 36 band indices remain, which is
// 12 triangles.
TEST_F(DrawableFixture, ChartOfOneSampleDrawsOnlyTheBands)
{
    auto chart = renderer->CreateChart2D();
    chart->Setup(1, 1);
    chart->Load();
    std::vector<RecordedCall> draws = Frame(chart);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].count, 12u);
}

TEST_F(DrawableFixture, EmitterCapacityCornersAndColours)
{
    auto emitter = renderer->CreateParticleEmitter2D();
    auto drawable = std::dynamic_pointer_cast<CGfxParticleEmitter2D>(emitter);
    emitter->Load();
    EXPECT_TRUE(Frame(emitter).empty()); // no particles: nothing drawn
    ParticleQuad p;
    p.x = 100;
    p.y = 50;
    p.width = 10;
    p.height = 4;
    p.red = 1;
    p.green = 0.5f;
    p.blue = 0;
    // One below 30, the step in which the buffers grow, so that a single further particle shows
    // the growth.
    std::vector<ParticleQuad> particles(29, p);
    emitter->SetParticles(particles);
    std::vector<RecordedCall> draws = Frame();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].count, 58u);
    EXPECT_EQ(drawable->GetCapacity(), 30u);
    std::vector<SGfxVertexTex1> v = ReadVertices<SGfxVertexTex1>(drawable->GetVertexRange());
    // A particle's position is its centre: 100 - 10 / 2 = 95 and 50 - 4 / 2 = 48. A quad has four
    // vertices, with 0 at the top left and 3 at the bottom right.
    EXPECT_FLOAT_EQ(v[0].x, 95.0f);
    EXPECT_FLOAT_EQ(v[0].y, 48.0f);
    EXPECT_FLOAT_EQ(v[0].u, 0.0f);
    EXPECT_FLOAT_EQ(v[3].x, 105.0f);
    EXPECT_FLOAT_EQ(v[3].y, 52.0f);
    EXPECT_EQ(v[0].color, 0xFFFF7F00u);
    particles.resize(30, p);
    emitter->SetParticles(particles);
    Frame();
    // 30 particles would just fit the old 30, yet the capacity goes to 60: it is kept above the
    // count, not equal to it.
    EXPECT_EQ(drawable->GetCapacity(), 60u);
}

TEST_F(DrawableFixture, LargeEmittersUseWideIndices)
{
    auto emitter = renderer->CreateParticleEmitter2D();
    auto drawable = std::dynamic_pointer_cast<CGfxParticleEmitter2D>(emitter);
    emitter->Load();
    ParticleQuad p;
    p.width = p.height = 1;
    // 20000 quads need 80000 vertices, more than the 65536 a 16-bit index can reach, so the
    // emitter has to change to 32-bit indices.
    emitter->SetParticles(std::vector<ParticleQuad>(20000, p));
    std::vector<RecordedCall> draws = Frame(emitter);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_TRUE(drawable->UsesWideIndices());
    std::shared_ptr<IIndexBuffer> indices = GetIndexBuffer(drawable->GetIndexRange());
    ASSERT_NE(indices, nullptr);
    EXPECT_EQ(indices->GetIndexSize(), 4);
    const uint32_t* last = indices->Lock32(uint32_t(drawable->GetIndexRange().Start) + 6 * 19999, 6);
    ASSERT_NE(last, nullptr);
    // The last particle's highest vertex, 79999. Cut to 16 bits it would be 14463 and point into
    // another particle, so this entry proves that the full width is stored.
    EXPECT_EQ(last[4], 4u * 19999 + 3);
    indices->Unlock();
}

// The common renderer: resource registry and purging, dynamic names, the texture cache and its eviction,
// statistics accounting, shutdown, the backend factory, vertex definitions and the matrix helpers.
#include "renderer_test_support.h"

using namespace Tovik;
using TovikTest::NullRendererTest;

namespace {

// A resource that only counts its releases.
class CountingResource : public IRendererRes {
public:
    // The counter is optional and borrowed: null means that releases go uncounted, and a counter
    // that is passed in must outlive every later Release call on the resource.
    explicit CountingResource(int* releases = nullptr) : m_releases(releases) {}
    void Release() override
    {
        if (m_releases)
            ++*m_releases;
    }
    bool IsManaged() override { return true; }
    RendererResType GetType() override { return RES_VERTEX_BUFFER; }

private:
    int* m_releases;
};

// A cacheable texture of a given name and data size; counts its destructions.
class CacheTexture : public cTexture {
public:
    // Fills in the base class fields directly and allocates no pixel storage, so the size is only
    // the figure that the cache accounts for. The cacheable flag is what makes a dropped texture
    // go to the cache instead of being deleted.
    CacheTexture(const std::string& name, uint32_t size, int* destroyed) : m_destroyed(destroyed)
    {
        m_name = name;
        m_dataSize = size;
        m_cacheable = 1;
    }
    // Runs only when the object is really deleted. A count that stays at 0 after a handle was
    // dropped therefore shows that the cache kept the texture.
    ~CacheTexture() override
    {
        if (m_destroyed)
            ++*m_destroyed;
    }
    void Release() override {}
    void* Lock(uint16_t*) override { return nullptr; }
    bool Unlock() override { return false; }

private:
    int* m_destroyed;
};

// Dropping the last handle calls DeleteTexture instead of plain delete, and that is the way into
// the cache. A test can thus insert an entry just by resetting the returned pointer, and
// make_shared would not do because it takes no deleter.
std::shared_ptr<ITexture> MakeCached(const std::string& name, uint32_t size, int* destroyed)
{
    return std::shared_ptr<ITexture>(new CacheTexture(name, size, destroyed),
                                     &cRendererCommon::DeleteTexture);
}

TEST_F(NullRendererTest, PurgeKeepsLiveEntriesInOrder)
{
    std::vector<std::shared_ptr<IRendererRes>> held;
    for (int i = 0; i < 5; ++i) {
        held.push_back(std::make_shared<CountingResource>());
        // The registry must not keep the resource alive, otherwise the resets below would leave no
        // dead entries to purge.
        renderer->RegisterResource(held.back());
    }
    // The raw pointers are taken before the purge and stay valid because held still owns entries
    // 1, 3 and 4. Only 0 and 2 are dropped, so the gaps lie at the front and in the middle.
    std::vector<IRendererRes*> expected = {held[1].get(), held[3].get(), held[4].get()};
    held[0].reset();
    held[2].reset();
    renderer->PurgeResources();
    std::vector<std::shared_ptr<IRendererRes>> left = renderer->GetRegisteredResources();
    ASSERT_EQ(left.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(left[i].get(), expected[i]);
}

// No purge is called here: dropping the last handle of a created buffer must itself remove the
// entry, taking the registry from 2 to 1.
TEST_F(NullRendererTest, ResourceDeleterPurgesTheRegistry)
{
    std::shared_ptr<IIndexBuffer> a = renderer->CreateIndexBuffer(6, false);
    std::shared_ptr<IIndexBuffer> b = renderer->CreateIndexBuffer(6, false);
    ASSERT_EQ(renderer->GetRegistrySize(), 2u);
    a.reset();
    EXPECT_EQ(renderer->GetRegistrySize(), 1u);
}

TEST(RendererCommon, DynamicNames)
{
    cNullRenderer r;
    EXPECT_EQ(r.MakeDynamicName(), "##DYN##RES##0000");
    EXPECT_EQ(r.MakeDynamicName(), "##DYN##RES##0001");
    EXPECT_EQ(r.MakeDynamicName(), "##DYN##RES##0002");
    // Three names are used up already, so the loop takes numbers 3 to 9999 and the next call gets
    // number 10000. Four digits are a minimum width: the number grows to five digits and neither
    // wraps nor gets cut.
    for (int i = 3; i < 10000; ++i)
        r.MakeDynamicName();
    EXPECT_EQ(r.MakeDynamicName(), "##DYN##RES##10000");
}

TEST_F(NullRendererTest, CacheEvictsOldestFirst)
{
    // The limit is inclusive: three textures of 100 bytes fill the 300 exactly and none is
    // evicted.
    renderer->SetTextureCacheLimit(300);
    MakeCached("a", 100, &destroyed).reset();
    MakeCached("b", 100, &destroyed).reset();
    MakeCached("c", 100, &destroyed).reset();
    EXPECT_EQ(renderer->GetStatistics().textureCacheCount, 3u);
    EXPECT_EQ(renderer->GetStatistics().textureCacheBytes, 300u);
    EXPECT_EQ(destroyed, 0);

    // 300 held plus 150 new is 450. Dropping a leaves 350, still over 300, and dropping b leaves
    // 250, which fits, so c survives.
    MakeCached("d", 150, &destroyed).reset(); // a and b go
    EXPECT_EQ(destroyed, 2);
    EXPECT_FALSE(renderer->TakeCachedTexture("a"));
    EXPECT_FALSE(renderer->TakeCachedTexture("b"));
    EXPECT_EQ(renderer->GetStatistics().textureCacheBytes, 250u);

    // Taking a texture moves it out of the cache, so its 100 bytes leave the total of 250 and only
    // d with 150 remains counted.
    std::shared_ptr<ITexture> c = renderer->TakeCachedTexture("c");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->GetName(), "c");
    EXPECT_EQ(renderer->GetStatistics().textureCacheCount, 1u);
    EXPECT_EQ(renderer->GetStatistics().textureCacheBytes, 150u);
    // Dropping the handle handed out again caches it again.
    c.reset();
    EXPECT_EQ(renderer->GetStatistics().textureCacheCount, 2u);
    EXPECT_EQ(destroyed, 2);
}

TEST_F(NullRendererTest, LimitZeroEmptiesCacheButNextInsertStays)
{
    MakeCached("a", 100, &destroyed).reset();
    MakeCached("b", 100, &destroyed).reset();
    // Lowering the limit evicts at once, without waiting for the next insertion.
    renderer->SetTextureCacheLimit(0);
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(renderer->GetStatistics().textureCacheCount, 0u);
    // Eviction for an insertion removes only entries that were already held, never the new one. A
    // single texture above the limit therefore stays: 100 bytes are held under a limit of 0.
    MakeCached("c", 100, &destroyed).reset();
    EXPECT_EQ(renderer->GetStatistics().textureCacheCount, 1u);
    EXPECT_EQ(renderer->GetStatistics().textureCacheBytes, 100u);
    EXPECT_EQ(renderer->GetTextureCacheLimit(), 0u);
}

TEST_F(NullRendererTest, RaisingTheLimitEvictsNothing)
{
    renderer->SetTextureCacheLimit(100);
    MakeCached("a", 100, &destroyed).reset();
    renderer->SetTextureCacheLimit(1000);
    EXPECT_EQ(destroyed, 0);
    // Textures are evicted whole, so going from 100 held bytes to a limit of 50 leaves nothing in
    // the cache.
    renderer->SetTextureCacheLimit(50); // evicts until at most 50 are held
    EXPECT_EQ(destroyed, 1);
}

TEST_F(NullRendererTest, SameNameTwiceTakesTheLaterOne)
{
    std::shared_ptr<ITexture> first = MakeCached("x", 10, &destroyed);
    std::shared_ptr<ITexture> second = MakeCached("x", 20, &destroyed);
    ITexture* later = second.get();
    // The order of the two resets decides which texture is the later one, not the order of
    // creation. Both are cached under the same name, so names are not unique among the entries.
    first.reset();
    second.reset();
    EXPECT_EQ(renderer->GetStatistics().textureCacheCount, 2u);
    std::shared_ptr<ITexture> taken = renderer->TakeCachedTexture("x");
    EXPECT_EQ(taken.get(), later);
    // The second lookup fails although the first x is still held, as the count below shows: the
    // name led only to the later texture.
    EXPECT_FALSE(renderer->TakeCachedTexture("x"));
    // The earlier one stays cached until the cache is cleared.
    EXPECT_EQ(renderer->GetStatistics().textureCacheCount, 1u);
    // Only the earlier texture is destroyed here. The taken one has left the cache and belongs to
    // the handle, so the count is 1 and not 2.
    renderer->ClearTextureCache();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(renderer->GetStatistics().textureCacheBytes, 0u);
    taken.reset(); // cached again, destroyed by the shutdown's cache clearing
}

TEST_F(NullRendererTest, NonCacheableTextureIsDestroyed)
{
    uint32_t pixel = 0;
    std::shared_ptr<ITexture> t = renderer->CreateTexture(1, 1, &pixel);
    // Not being cacheable, the texture is deleted with its last handle and leaves neither a cache
    // entry nor a registry entry behind.
    t.reset();
    EXPECT_EQ(renderer->GetStatistics().textureCacheCount, 0u);
    EXPECT_EQ(renderer->GetRegistrySize(), 0u);
}

TEST_F(NullRendererTest, ShutdownReleasesEverythingAndTwiceIsHarmless)
{
    int releases = 0;
    auto resource = std::make_shared<CountingResource>(&releases);
    renderer->RegisterResource(resource);
    // The handle is kept past the shutdown so that the old definition stays alive. Its address
    // cannot be reused, which makes the comparison at the end reliable.
    std::shared_ptr<IVertexDef> def = renderer->CreateVertexDef(VERTEX_POSITION);
    // The test still owns the resource, so the counted release comes from the shutdown itself and
    // not from destruction.
    EXPECT_TRUE(renderer->Shutdown());
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(renderer->GetRegistrySize(), 0u);
    EXPECT_FALSE(renderer->GetRenderWindow());
    EXPECT_EQ(cRendererCommon::GetCurrentRenderer(), nullptr);
    EXPECT_TRUE(renderer->Shutdown());
    // The first shutdown emptied the registry, so the second one finds nothing to release and the
    // count stays at 1.
    EXPECT_EQ(releases, 1);
    // The definition map was emptied: a new call makes a new definition.
    EXPECT_NE(renderer->CreateVertexDef(VERTEX_POSITION), def);
}

TEST_F(NullRendererTest, AccountingAddsAndRemoves)
{
    std::shared_ptr<IVertexBuffer> vb = renderer->CreateVertexBuffer(VERTEX_POSITION, 10);
    ASSERT_TRUE(vb);
    // The flag selects the direction: false adds the buffer to the statistics, true takes it out
    // again.
    renderer->AccountVertexBuffer(vb.get(), false);
    EXPECT_EQ(renderer->GetStatistics().vertexBufferCount, 1u);
    // Ten vertices with a position of three 4-byte floats each: 10 x 12 = 120.
    EXPECT_EQ(renderer->GetStatistics().vertexBufferBytes, 120u);
    renderer->AccountVertexBuffer(vb.get(), true);
    EXPECT_EQ(renderer->GetStatistics().vertexBufferCount, 0u);
    std::shared_ptr<IIndexBuffer> ib = renderer->CreateIndexBuffer(5, true);
    renderer->AccountIndexBuffer(ib.get(), false);
    // Passing true on creation selects 4-byte indices, so 5 x 4 = 20.
    EXPECT_EQ(renderer->GetStatistics().indexBufferBytes, 20u);
}

TEST(RendererCommon, BackendFactoryChoosesByType)
{
    // Only the Direct3D 9 types get the device backend, and only where its device can start; every
    // other type, and a machine without a device, runs on the null backend.
    for (int type : {-1, 1, 2, 3, 5, 42}) {
        // Even an unknown type such as 42 must give a usable renderer rather than null. The null
        // backend identifies itself as -1.
        std::shared_ptr<IRenderer> r = CreateBackendRenderer(type);
        ASSERT_TRUE(r) << type;
        EXPECT_EQ(r->GetRendererType(), -1) << type;
    }
    for (int type : {0, 6, 7}) {
        std::shared_ptr<IRenderer> r = CreateBackendRenderer(type);
        ASSERT_TRUE(r) << type;
        EXPECT_TRUE(r->GetRendererType() == -1 || r->GetRendererType() == RENDERER_DIRECT3D9) << type;
    }
}

TEST(RendererCommon, VertexDefinitionLayout)
{
    cNullRenderer r;
    std::shared_ptr<IVertexDef> def = r.CreateVertexDef(VERTEX_POSITION | VERTEX_DIFFUSE | VERTEX_TEX1);
    // Position takes 12 bytes, diffuse 4 and the texture coordinates 8, which gives offsets 0, 12
    // and 16 and a stride of 24.
    EXPECT_EQ(def->GetStride(), 24u);
    EXPECT_EQ(def->GetElementOffset(VERTEX_POSITION), 0u);
    EXPECT_EQ(def->GetElementOffset(VERTEX_DIFFUSE), 12u);
    EXPECT_EQ(def->GetElementOffset(VERTEX_TEX1), 16u);
    // An element that the definition lacks also reports offset 0, the same as the first element,
    // so the offset alone does not tell whether an element is present.
    EXPECT_EQ(def->GetElementOffset(0x40), 0u);
    EXPECT_EQ(def->GetType(), RES_VERTEX_DEF);
    // Equal flags return the same shared object, so definitions can be compared by pointer.
    EXPECT_EQ(r.CreateVertexDef(VERTEX_POSITION | VERTEX_DIFFUSE | VERTEX_TEX1), def);

    struct Case {
        uint32_t flags;
        uint32_t stride;
    };
    for (Case c : {Case{0x1 | 0x2 | 0x4 | 0x8 | 0x20, 48}, Case{0x30, 0}, Case{0x2 | 0x10, 20}}) {
        // The result is dereferenced directly, so flags that take up no bytes, such as 0x30, must
        // still give a definition with stride 0.
        EXPECT_EQ(r.CreateVertexDef(c.flags)->GetStride(), c.stride) << c.flags;
    }
}

TEST(RendererMatrix, Ortho)
{
    matrix4 m;
    // A marker that differs from any untouched default shows whether the refused call below wrote
    // to the matrix.
    m.m[0] = 7.0f;
    EXPECT_FALSE(MakeOrthoMatrix(m, 0.0f, 600.0f, 0.0f, 1.0f));
    EXPECT_EQ(m.m[0], 7.0f);
    ASSERT_TRUE(MakeOrthoMatrix(m, 800.0f, 600.0f, 0.0f, 1.0f));
    // Multiplies a row vector by the matrix, with the translation in elements 12 and 13.
    auto apply = [&](float x, float y) {
        return std::pair<float, float>{x * m.m[0] + y * m.m[4] + m.m[12], x * m.m[1] + y * m.m[5] + m.m[13]};
    };
    // Pixel coordinates have their origin at the top left with y pointing down, while clip space
    // has y pointing up. The top left corner maps to (-1, 1) and the bottom right to (1, -1).
    EXPECT_EQ(apply(0, 0), (std::pair<float, float>{-1.0f, 1.0f}));
    EXPECT_EQ(apply(800, 600), (std::pair<float, float>{1.0f, -1.0f}));
}

TEST(RendererMatrix, PerspectiveRefusesDegenerateInput)
{
    matrix4 m;
    EXPECT_FALSE(MakePerspectiveMatrix(m, 0.0f, 1.0f, 0.1f, 10.0f));
    // Equal near and far planes leave a depth range of 10 - 10 = 0, which the projection would
    // divide by.
    EXPECT_FALSE(MakePerspectiveMatrix(m, 1.0f, 1.0f, 10.0f, 10.0f));
    EXPECT_TRUE(matrix4::Equals(m, matrix4{}));
    EXPECT_TRUE(MakePerspectiveMatrix(m, 1.0f, 2.0f, 1.0f, 11.0f));
    // With near 1 and far 11 the depth scale is 11 / (11 - 1) = 1.1 and the offset is -1 x 1.1, so
    // depth 1 maps to 0 and depth 11 to 1 after the divide by w.
    EXPECT_FLOAT_EQ(m.m[10], 1.1f);
    EXPECT_FLOAT_EQ(m.m[14], -1.1f);
    EXPECT_EQ(m.m[15], 0.0f);
}

} // namespace

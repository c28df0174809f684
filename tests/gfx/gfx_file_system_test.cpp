// The graphics file system and its streams: opening through the engine file system, whole-file reads,
// memory positioning and the texture file opener.
#include "gfx_test_support.h"

#include "core/stream.h"
#include "gfx/gfx_file_system.h"
#include "renderer/image_gfx_stream.h"
#include "renderer/texture_files.h"

using namespace Tovik;
using namespace TovikTest;

// Without a renderer there is no engine file system to ask: each name is reported as existing, yet
// opening gives null. A positive answer here therefore doesn't promise a stream.
TEST(GfxFileSystemAlone, WithoutRendererFilesExistAndNothingOpens)
{
    CGfxFileSystem fileSystem;
    EXPECT_TRUE(fileSystem.FileExists("anything.png"));
    EXPECT_EQ(fileSystem.OpenGfxStream("anything.png", true), nullptr);
    EXPECT_TRUE(GfxFileExists("anything.png"));
}

TEST_F(GfxFixture, OpensKnownFilesAndRefusesUnknownOnes)
{
    files->Put("a.bin", Bytes(10, 7));
    // Names are matched without regard to case.
    EXPECT_TRUE(GfxFileExists("A.BIN"));
    EXPECT_FALSE(GfxFileExists("b.bin"));
    EXPECT_EQ(OpenGfxStream("b.bin", true), nullptr);
    // The second argument asks for the whole file in memory, which is what makes GetData usable.
    std::shared_ptr<CGfxStream> stream = OpenGfxStream("a.bin", true);
    ASSERT_NE(stream, nullptr);
    ASSERT_NE(stream->GetData(), nullptr);
    EXPECT_EQ(stream->GetSize(), 10u);
}

TEST_F(GfxFixture, MemoryReadsAndSeeksStopAtTheEnd)
{
    files->Put("ten.bin", Bytes{0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    std::shared_ptr<CGfxStream> stream = OpenGfxStream("ten.bin", true);
    ASSERT_NE(stream, nullptr);
    unsigned char out[5] = {};
    ASSERT_TRUE(stream->Seek(8));
    // Two bytes are left after position 8, so a read of five gives 2 and the next gives 0, not an
    // error.
    EXPECT_EQ(stream->Read(out, 5), 2u);
    EXPECT_EQ(out[0], 8);
    EXPECT_EQ(stream->Read(out, 5), 0u);
    EXPECT_TRUE(stream->Seek(10));
    EXPECT_EQ(stream->Read(out, 1), 0u);
    // Position 10, just after the last byte, is allowed; 11 is refused and leaves the position
    // unchanged.
    EXPECT_FALSE(stream->Seek(11));
    EXPECT_EQ(stream->Tell(), 10u);
}

TEST_F(GfxFixture, EmptyFileKeepsForwardingToTheFileStream)
{
    files->Put("empty.bin", {});
    std::shared_ptr<CGfxStream> stream = OpenGfxStream("empty.bin", true);
    ASSERT_NE(stream, nullptr);
    // Null data doesn't mean a failed open: an empty file has nothing to hold in memory, and the
    // stream stays open.
    EXPECT_EQ(stream->GetData(), nullptr);
    EXPECT_EQ(stream->GetSize(), 0u);
    EXPECT_TRUE(stream->IsOpen());
}

TEST_F(GfxFixture, ShortWholeFileReadFailsTheOpen)
{
    files->Put("cut.bin", Bytes(100, 1));
    // Makes the file announce 120 bytes while 100 can be read, so the whole-file read comes up
    // short.
    files->shortBy["cut.bin"] = 20;
    EXPECT_EQ(OpenGfxStream("cut.bin", true), nullptr);
    // Without the whole-file read the stream forwards and reports what the file announces.
    std::shared_ptr<CGfxStream> forwarding = OpenGfxStream("cut.bin", false);
    ASSERT_NE(forwarding, nullptr);
    EXPECT_EQ(forwarding->GetSize(), 120u);
}

TEST_F(GfxFixture, TextureReadersOpenFilesThroughTheGraphicsFileSystem)
{
    files->Put("t.bin", Bytes(4, 9));
    std::shared_ptr<IStreamReader> reader = OpenTextureFile("t.bin", true);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->GetSize(), 4u);
    // Texture files are opened by way of the renderer, so none opens once it is gone.
    renderer->Shutdown();
    renderer.reset();
    EXPECT_EQ(OpenTextureFile("t.bin", true), nullptr);
}

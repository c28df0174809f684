// Sound file access through the engine's streams and plain files, and the scratch pool's reuse, cap and
// emptying with the last decoder.
#include "audio/audio_file.h"
#include "audio/decoder.h"
#include "audio_test_support.h"

#include <gtest/gtest.h>

using namespace Tovik;
using namespace AudioTest;

TEST(AudioFile, SeeksAndSkipsStayInsideTheFile)
{
    const Bytes bytes(1000, 5);
    TovikTest::TempDir dir;
    TovikTest::WriteFile(dir.File("plain.bin"), std::string(bytes.begin(), bytes.end()));
    auto plain = cAudioFileSystem().Open(dir.File("plain.bin"));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetName(), dir.File("plain.bin"));
    for (const auto& file : {MemoryFile(bytes, "mem.bin"), plain}) {
        SCOPED_TRACE(file->GetName());
        EXPECT_TRUE(file->IsOpen());
        EXPECT_EQ(file->GetSize(), 1000u);
        EXPECT_NE(file->Seek(0, 2), -1);
        EXPECT_EQ(file->Tell(), 1000u);
        ASSERT_NE(file->SeekSet(10), -1);
        EXPECT_EQ(file->SeekSet(1001), -1); // out of range is a failure and does not move
        EXPECT_EQ(file->Tell(), 10u);
        EXPECT_EQ(file->Seek(-11, 1), -1);
        EXPECT_EQ(file->Tell(), 10u);
        EXPECT_FALSE(file->Skip(991));
        EXPECT_EQ(file->Tell(), 10u);
        EXPECT_TRUE(file->Skip(990));
        unsigned char buffer[8];
        EXPECT_EQ(file->Read(buffer, 8), 0u);
    }
    EXPECT_EQ(cAudioFileSystem().Open(dir.File("missing.bin")), nullptr);
    CAudio2File empty(nullptr);
    EXPECT_FALSE(empty.IsOpen());
    EXPECT_EQ(empty.GetName(), "");
    EXPECT_FALSE(empty.Skip(0));
    EXPECT_EQ(CAudio2FileSystem(nullptr).Open("x.wav"), nullptr);
}

TEST(ScratchPool, ReusesCapsAndEmptiesWithTheLastDecoder)
{
    // A live decoder keeps the pool from emptying itself during the test.
    cWaveDecoder keeper;
    FreeScratch();
    void* big = TakeScratch(32768);
    GiveScratch(big);
    EXPECT_EQ(GetKeptScratchBytes(), 32768u);
    void* small = TakeScratch(100);
    EXPECT_EQ(small, big); // first fit: the kept block serves the smaller request
    EXPECT_EQ(GetKeptScratchBytes(), 0u);
    GiveScratch(small);
    EXPECT_EQ(GetKeptScratchBytes(), 32768u);
    GiveScratch(nullptr);

    void* half = TakeScratch(0x80000 - 32768);
    GiveScratch(half);
    EXPECT_EQ(GetKeptScratchBytes(), 0x80000u);
    GiveScratch(TakeScratch(0x90000)); // would pass the cap: freed
    EXPECT_EQ(GetKeptScratchBytes(), 0x80000u);
    {
        cWaveDecoder another;
    }
    EXPECT_EQ(GetKeptScratchBytes(), 0x80000u); // one decoder still lives
}

TEST(ScratchPool, DestroyingTheLastDecoderEmptiesThePool)
{
    {
        cWaveDecoder only;
        GiveScratch(TakeScratch(4096));
        EXPECT_EQ(GetKeptScratchBytes(), 4096u);
    }
    EXPECT_EQ(GetKeptScratchBytes(), 0u);
}

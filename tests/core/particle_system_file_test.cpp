// Tests of the particle-system file: the document with its length, curve blocks written and read back,
// files without curve blocks, the object walk, and damaged files.
#include "core/particle_system_file.h"

#include "core/stream_memory.h"
#include "core/xml.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Tovik;

namespace {

// Writes particle-system files into memory, reads them back, and then damages the bytes to see
// them refused. A file is a four-byte length, the XML document of that length and, in curve mode,
// the curve blocks back to back. The tests read the blocks in the order they were written,
// starting where the document reader leaves the stream. The object walk is tested apart from the
// file format, on a small tree of named nodes.
std::shared_ptr<IXMLNode> MakeDocument()
{
    auto root = CreateXmlNode();
    root->SetName("HIERARCHY");
    auto object = root->AddChild();
    object->SetName("OBJECT");
    object->SetAttribute("Class", "CParticleSystem");
    object->SetAttribute("Name", "fire");
    return root;
}

SParticleCurveRecord Record(int32_t type, std::vector<uint8_t> body)
{
    return SParticleCurveRecord{type, std::move(body)};
}

// A particle with two curve parameters in use (one with an empty slot) and an emitter with no curves.
std::vector<ParticleCurveBlock> SampleBlocks()
{
    // An empty slot (nullopt) and a record with an empty body, as under "Alpha", are different
    // things, and both must survive the round trip.
    ParticleCurveBlock particle = {
        {"Size", {Record(1, {1, 2, 3, 4}), std::nullopt}},
        {"Alpha", {Record(1, {}), Record(7, {9})}},
    };
    // One parameter without curves still makes a non-empty block, unlike the empty block that a
    // reader gives at the end of the data.
    ParticleCurveBlock emitter = {{"Rate", {}}};
    return {emitter, particle};
}

std::shared_ptr<CMemoryStreamReader> ReaderOver(const std::vector<unsigned char>& bytes)
{
    return std::make_shared<CMemoryStreamReader>(bytes.data(), static_cast<unsigned int>(bytes.size()),
                                                 "fire.particles");
}

std::vector<unsigned char> WriteFile(int mode, const std::vector<ParticleCurveBlock>& blocks)
{
    auto writer = std::make_shared<CMemoryStreamWriter>();
    auto document = MakeDocument();
    WriteParticleSystemDocument(writer, document.get());
    // In other modes the blocks passed in are ignored and the file ends with the document.
    if (mode == kParticleCurveMode)
        for (const auto& block : blocks)
            WriteParticleCurveBlock(*writer, block);
    return writer->GetData();
}

struct SNode {
    std::string className;
    std::vector<std::shared_ptr<SNode>> children;
};
using NodePtr = std::shared_ptr<SNode>;

NodePtr Node(const std::string& className, std::vector<NodePtr> children = {})
{
    return std::make_shared<SNode>(SNode{className, std::move(children)});
}

} // namespace

TEST(ParticleSystemFileTest, RoundTripInCurveMode)
{
    const auto blocks = SampleBlocks();
    const auto bytes = WriteFile(kParticleCurveMode, blocks);
    int32_t length = 0;
    std::memcpy(&length, bytes.data(), 4);
    EXPECT_GT(length, 0);

    auto reader = ReaderOver(bytes);
    auto document = ReadParticleSystemDocument(reader);
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(document->NameIs("HIERARCHY"));
    ASSERT_EQ(document->GetChildCount(), 1u);
    EXPECT_STREQ(document->GetChild(0)->GetAttribute("Name"), "fire");
    // The reader must stop exactly at the end of the document, 4 length bytes plus the document,
    // because the first curve block starts there.
    EXPECT_EQ(reader->Tell(), 4u + static_cast<unsigned int>(length));

    for (const auto& expected : blocks) {
        ParticleCurveBlock block;
        ASSERT_TRUE(ReadParticleCurveBlock(*reader, kParticleCurveMode, block));
        EXPECT_EQ(block, expected);
    }
    // An empty slot stays empty for the caller to fill with its default curve.
    ParticleCurveBlock again;
    // Running out of data between blocks is not damage: the read succeeds and gives an empty
    // block.
    EXPECT_TRUE(ReadParticleCurveBlock(*reader, kParticleCurveMode, again));
    EXPECT_TRUE(again.empty());
    EXPECT_TRUE(reader->IsEof());
}

TEST(ParticleSystemFileTest, OtherModesHoldOnlyTheDocument)
{
    const auto bytes = WriteFile(0, SampleBlocks());
    auto reader = ReaderOver(bytes);
    ASSERT_NE(ReadParticleSystemDocument(reader), nullptr);
    EXPECT_TRUE(reader->IsEof());
    ParticleCurveBlock block;
    EXPECT_TRUE(ReadParticleCurveBlock(*reader, 0, block));
    EXPECT_TRUE(ReadParticleCurveBlock(*reader, kParticleCurveMode, block));
    EXPECT_TRUE(block.empty());
}

TEST(ParticleSystemFileTest, LengthZeroReadsTheRestAsTheDocument)
{
    auto bytes = WriteFile(0, {});
    // With length 0 the document takes whatever follows, so nothing is left for curve blocks and
    // the read below finds the end of the data.
    std::memset(bytes.data(), 0, 4);
    auto reader = ReaderOver(bytes);
    auto document = ReadParticleSystemDocument(reader);
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(document->NameIs("HIERARCHY"));
    ParticleCurveBlock block;
    EXPECT_TRUE(ReadParticleCurveBlock(*reader, kParticleCurveMode, block));
    EXPECT_TRUE(block.empty());
}

TEST(ParticleSystemFileTest, DamagedLengthIsRefused)
{
    auto bytes = WriteFile(0, {});
    // A negative length, one just too long and a huge one. The file size itself is 4 too many,
    // since the length field is not part of the document: in a 200-byte file only 196 bytes follow
    // it.
    const int32_t lengths[] = {-1, static_cast<int32_t>(bytes.size()), 0x7FFFFFFF};
    for (int32_t length : lengths) {
        std::memcpy(bytes.data(), &length, 4);
        EXPECT_EQ(ReadParticleSystemDocument(ReaderOver(bytes)), nullptr) << length;
    }
    EXPECT_EQ(ReadParticleSystemDocument(nullptr), nullptr);
    // Two bytes cannot even hold the length field.
    EXPECT_EQ(ReadParticleSystemDocument(ReaderOver({1, 0})), nullptr);
}

TEST(ParticleSystemFileTest, DamagedCurveBlocksAreRefusedAtEveryCut)
{
    CMemoryStreamWriter writer;
    // The particle block is the richer sample, with an empty slot, an empty body and filled
    // bodies, so the cuts fall inside different parts of a block.
    WriteParticleCurveBlock(writer, SampleBlocks()[1]);
    const std::vector<unsigned char> full = writer.GetData();
    // Every truncation but the empty one fails cleanly.
    for (std::size_t cut = 1; cut < full.size(); ++cut) {
        const std::vector<unsigned char> part(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(cut));
        CMemoryStreamReader reader(part.data(), static_cast<unsigned int>(part.size()), "cut");
        ParticleCurveBlock block;
        EXPECT_FALSE(ReadParticleCurveBlock(reader, kParticleCurveMode, block)) << cut;
        // A failed read must not hand back the parameters it had read before the cut.
        EXPECT_TRUE(block.empty());
    }
}

TEST(ParticleSystemFileTest, HugeCountsAreRefusedBeforeAllocating)
{
    struct Case {
        std::vector<unsigned char> bytes;
    };
    // Counts are stored low byte first, so 0, 0, 0, 0x10 means 0x10000000. Each count is negative
    // or claims far more than the few bytes behind it, so it can be refused by comparing it with
    // what remains.
    const Case cases[] = {
        // 0x7FFFFFFF parameters.
        {{0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0, 0, 0, 0, 0}},
        // A negative parameter count.
        {{0xFF, 0xFF, 0xFF, 0xFF}},
        // One parameter whose name claims 4 GiB.
        {{1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}},
        // One parameter "a" with 0x10000000 curves.
        {{1, 0, 0, 0, 1, 0, 0, 0, 'a', 0, 0, 0, 0x10, 0, 0, 0, 0}},
        // One curve whose record claims 1 GiB.
        {{1, 0, 0, 0, 1, 0, 0, 0, 'a', 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0x40}},
    };
    for (const Case& c : cases) {
        CMemoryStreamReader reader(c.bytes.data(), static_cast<unsigned int>(c.bytes.size()), "huge");
        ParticleCurveBlock block;
        EXPECT_FALSE(ReadParticleCurveBlock(reader, kParticleCurveMode, block));
    }
}

TEST(ParticleSystemFileTest, ObjectKindsAndWalkOrder)
{
    // A shared prefix does not decide the kind: "CParticleSystem" is None while
    // "CParticleSystemEx" is a Particle.
    EXPECT_EQ(GetParticleObjectKind("CParticleSystem"), EParticleObjectKind::None);
    EXPECT_EQ(GetParticleObjectKind("CEmitter2D"), EParticleObjectKind::Emitter);
    EXPECT_EQ(GetParticleObjectKind("CParticle2D"), EParticleObjectKind::Particle);
    EXPECT_EQ(GetParticleObjectKind("CParticleSystemEx"), EParticleObjectKind::Particle);
    EXPECT_EQ(GetParticleObjectKind("CHierarchyRoot"), EParticleObjectKind::None);

    const NodePtr root =
        Node("CParticleSystem", {Node("CEmitter2D", {Node("CParticle2D"), Node("CSprite")}),
                                 Node("CFolder", {Node("CParticle2D", {Node("CEmitter2D")})})});
    std::vector<NodePtr> listed;
    // The walk reaches the tree through three callables, for the class name, the child count and
    // the child at an index, so plain nodes can stand in for real objects.
    CollectParticleObjects(
        root, [](const NodePtr& n) { return n->className; },
        [](const NodePtr& n) { return n->children.size(); },
        [](const NodePtr& n, std::size_t i) { return n->children[i]; }, listed);
    // The root, the sprite and the folder are not listed, but the walk still goes down through the
    // folder. The ASSERT guards the indexing below.
    ASSERT_EQ(listed.size(), 4u);
    // A parent comes before its children and siblings keep their order, so the first emitter's
    // particle precedes the one in the folder. The emitter nested in that particle comes last.
    EXPECT_EQ(listed[0], root->children[0]);
    EXPECT_EQ(listed[1], root->children[0]->children[0]);
    EXPECT_EQ(listed[2], root->children[1]->children[0]);
    EXPECT_EQ(listed[3], root->children[1]->children[0]->children[0]);
}

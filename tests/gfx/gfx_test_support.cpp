// The graphics test fixtures: fake file system, recording backend, PNG maker and the renderer fixture.
#include "gfx_test_support.h"

#include "core/stream_memory.h"
#include "filesystem/file_entry.h"
#include "gfx/gfx_file_system.h"
#include "gfx/gfx_resource.h"

#include <cstring>

namespace TovikTest {

using namespace Tovik;

namespace {
// Computes the CRC-32 that PNG chunks carry, bit by bit without a table. The register starts at
// all ones and is inverted at the end, so empty input gives 0.
uint32_t Crc32(const unsigned char* data, size_t size)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // The mask 0u - (crc & 1u) is all ones when the low bit is set and 0 otherwise, so the
        // polynomial is mixed in just for a set bit, without a branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Appends the high byte first, the order that PNG fields and the closing zlib checksum use.
void Put32(Bytes& out, uint32_t v)
{
    out.push_back(uint8_t(v >> 24));
    out.push_back(uint8_t(v >> 16));
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

// Frames one PNG chunk. The length counts the data alone, while the CRC covers type and data,
// hence the joined body. The type must have four readable characters.
void Chunk(Bytes& out, const char* type, const Bytes& data)
{
    Put32(out, uint32_t(data.size()));
    Bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    Put32(out, Crc32(body.data(), body.size()));
}
} // namespace

Bytes MakeRgbaPng(uint32_t width, uint32_t height, uint32_t argb, uint32_t perUnitX, uint32_t perUnitY)
{
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr;
    Put32(ihdr, width);
    Put32(ihdr, height);
    // Bit depth 8 and colour type 6 (RGBA), then the zeros for compression, filter and no
    // interlacing.
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    Chunk(out, "IHDR", ihdr);
    // One non-zero value is enough to write the chunk; the other then goes in as 0. The unit byte
    // 1 means pixels per metre.
    if (perUnitX || perUnitY) {
        Bytes phys;
        Put32(phys, perUnitX);
        Put32(phys, perUnitY);
        phys.push_back(1);
        Chunk(out, "pHYs", phys);
    }
    Bytes raw;
    for (uint32_t y = 0; y < height; ++y) {
        // Each row starts with filter type 0, so the pixels follow unchanged. A 2 x 2 image gives
        // 2 * (1 + 8) = 18 raw bytes.
        raw.push_back(0);
        for (uint32_t x = 0; x < width; ++x)
            raw.insert(raw.end(),
                       {uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb), uint8_t(argb >> 24)});
    }
    Bytes zlib = {0x78, 0x01};
    size_t offset = 0;
    // A stored block holds at most 65535 bytes because its length has 16 bits: 70000 raw bytes
    // become blocks of 65535 and 4465. The test at the end of the loop lets an image without rows
    // still get its final block.
    do {
        const size_t n = std::min<size_t>(65535, raw.size() - offset);
        const bool last = offset + n == raw.size();
        zlib.push_back(last ? 1 : 0);
        // The length and its complement, low byte first: 18 bytes give 12 00 ED FF in hex.
        zlib.insert(zlib.end(), {uint8_t(n), uint8_t(n >> 8), uint8_t(~n), uint8_t(~n >> 8)});
        zlib.insert(zlib.end(), raw.begin() + long(offset), raw.begin() + long(offset + n));
        offset += n;
    } while (offset < raw.size());
    // Adler-32 over the uncompressed bytes, which ends the zlib stream. Both sums stay below
    // 65521, so b fits in the upper 16 bits.
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    Put32(zlib, (b << 16) | a);
    Chunk(out, "IDAT", zlib);
    Chunk(out, "IEND", {});
    return out;
}

// Copies the state at the moment of the call, so later state changes don't alter the record. The
// raw pointers serve to compare identity and don't keep their objects alive. A texture on stage 1
// is named only while that stage is enabled.
RecordedCall RecordingRenderer::Snapshot(const std::string& kind)
{
    RecordedCall call;
    call.kind = kind;
    call.texture0 = bound[0] ? bound[0]->GetName() : "";
    call.texture0Ptr = bound[0].get();
    call.texture1 = bound[1] && IsStageEnabled(1) ? bound[1]->GetName() : "";
    call.world = GetWorldTransform();
    call.src = GetSrcBlend();
    call.dst = GetDstBlend();
    call.op = GetBlendOp();
    call.alphaTest = IsAlphaTestEnabled();
    call.zBuffer = IsZBufferEnabled();
    call.colorArg00 = GetColorArg(0, 0);
    call.vertexBuffer = vertexBuffer.get();
    call.indexBuffer = indexBuffer.get();
    return call;
}

// Keeps a reference to the texture so Snapshot can read its name later. Stages from 8 up don't fit
// the array and are just passed on.
ITexture* RecordingRenderer::SetTexture(uint8_t stage, const std::shared_ptr<ITexture>& texture)
{
    if (stage < 8)
        bound[stage] = texture;
    return cNullRenderer::SetTexture(stage, texture);
}

bool RecordingRenderer::SetVertexBuffer(const std::shared_ptr<IVertexBuffer>& buffer)
{
    vertexBuffer = buffer;
    return cNullRenderer::SetVertexBuffer(buffer);
}

bool RecordingRenderer::SetIndexBuffer(const std::shared_ptr<IIndexBuffer>& buffer)
{
    indexBuffer = buffer;
    return cNullRenderer::SetIndexBuffer(buffer);
}

void RecordingRenderer::Render(PrimitiveType t, uint32_t first, uint32_t count)
{
    RecordedCall call = Snapshot("Render");
    call.primitive = t;
    call.first = first;
    call.count = count;
    calls.push_back(call);
}

void RecordingRenderer::RenderIndexed(PrimitiveType t, int base, uint32_t vertexCount, uint32_t first,
                                      uint32_t count)
{
    RecordedCall call = Snapshot("RenderIndexed");
    call.primitive = t;
    call.base = base;
    call.vertexCount = vertexCount;
    call.first = first;
    call.count = count;
    calls.push_back(call);
}

void RecordingRenderer::Clear(bool color, bool)
{
    RecordedCall call = Snapshot("Clear");
    call.clearColor = color;
    call.clearValue = GetClearColor();
    calls.push_back(call);
}

void RecordingRenderer::SetViewport(int x, int y, int w, int h)
{
    cNullRenderer::SetViewport(x, y, w, h);
    RecordedCall call = Snapshot("Viewport");
    call.x = x;
    call.y = y;
    call.w = w;
    call.h = h;
    calls.push_back(call);
}

// Records the call before the failure switch is tested, so a refused scene also shows up in calls.
bool RecordingRenderer::BeginScene()
{
    calls.push_back(Snapshot("BeginScene"));
    if (failBeginScene)
        return false;
    return cNullRenderer::BeginScene();
}

bool RecordingRenderer::EndScene()
{
    calls.push_back(Snapshot("EndScene"));
    return cNullRenderer::EndScene();
}

std::vector<RecordedCall> RecordingRenderer::Draws() const
{
    std::vector<RecordedCall> out;
    for (const RecordedCall& call : calls)
        if (call.kind == "Render" || call.kind == "RenderIndexed")
            out.push_back(call);
    return out;
}

std::vector<RecordedCall> RecordingRenderer::Of(const std::string& kind) const
{
    std::vector<RecordedCall> out;
    for (const RecordedCall& call : calls)
        if (call.kind == kind)
            out.push_back(call);
    return out;
}

void GfxFixture::SetUp()
{
    // The factory must be in place before Init, so that the backend comes from MakeBackend and is
    // listed in backends.
    CGfxRenderer::SetBackendFactory([this](int number) -> std::shared_ptr<IRenderer> {
        std::shared_ptr<RecordingRenderer> backend = MakeBackend();
        backends.push_back(backend);
        backendNumbers.push_back(number);
        return backend;
    });
    SetGfxShuttingDown(false);
    renderer = std::make_shared<CGfxRenderer>();
    renderer->SetFileSystem(files);
    ASSERT_TRUE(renderer->Init(renderer, nullptr, -1));
}

void GfxFixture::TearDown()
{
    if (renderer)
        renderer->Shutdown();
    renderer.reset();
    SetGfxShuttingDown(false);
    // The factory set in SetUp captures this fixture; replacing it keeps a later renderer from
    // calling into a destroyed object.
    CGfxRenderer::SetBackendFactory({});
}

} // namespace TovikTest

// Plain value types shared by the renderer and the texture and image readers: texture format codes, the
// render-state enumerations, resource kinds, the 4x4 matrix, display modes, window records and the
// statistics record.
#pragma once

#include <cstdint>

namespace Tovik {

// Texture format codes.
enum : uint32_t {
    TEXTURE_FORMAT_ARGB8888 = 0, // 32-bit ARGB
    TEXTURE_FORMAT_A8 = 2,       // 8-bit alpha
    TEXTURE_FORMAT_DXT1 = 3,
    TEXTURE_FORMAT_DXT3 = 5,
    TEXTURE_FORMAT_DXT5 = 7,
    TEXTURE_FORMAT_YUVA = 11, // four bytes a pixel Y, U, V, A
};

// The largest texture side any backend accepts; readers refuse images beyond the current renderer's limit
// (GetCurrentMaxTextureSize), or beyond this one when no renderer exists.
constexpr uint32_t kMaxTextureDimension = 16384;

// The current renderer's maximum texture side, or kMaxTextureDimension when no renderer is current.
uint32_t GetCurrentMaxTextureSize();

// True when both sides are 1 or more and at most the current texture size limit, and width x height x
// bytesPerPixel fits in 32 bits.
bool IsTextureSizeAllowed(uint32_t width, uint32_t height, uint32_t bytesPerPixel);

enum BlendFactor : uint32_t {
    BLEND_ZERO = 0,
    BLEND_ONE = 1,
    BLEND_SRC_COLOR = 2,
    BLEND_INV_SRC_COLOR = 3,
    BLEND_SRC_ALPHA = 4,
    BLEND_INV_SRC_ALPHA = 5,
    BLEND_DEST_ALPHA = 6,
    BLEND_INV_DEST_ALPHA = 7,
    BLEND_DEST_COLOR = 8,
    BLEND_INV_DEST_COLOR = 9,
    BLEND_BLEND_FACTOR = 10,
    BLEND_INV_BLEND_FACTOR = 11,
};

enum BlendOp : uint32_t {
    BLENDOP_ADD = 0,
    BLENDOP_SUBTRACT = 1,
    BLENDOP_REV_SUBTRACT = 2,
    BLENDOP_MIN = 3,
    BLENDOP_MAX = 4,
};

enum DrawMode : uint32_t {
    DRAW_POINT = 0,
    DRAW_WIREFRAME = 1,
    DRAW_SOLID = 2,
};

enum CullMode : uint32_t {
    CULL_CLOCKWISE = 0,
    CULL_COUNTER_CLOCKWISE = 1,
    CULL_NONE = 2,
};

enum CompareFunc : uint32_t {
    CMP_NEVER = 0,
    CMP_LESS = 1,
    CMP_EQUAL = 2,
    CMP_LESS_EQUAL = 3,
    CMP_GREATER = 4,
    CMP_NOT_EQUAL = 5,
    CMP_GREATER_EQUAL = 6,
    CMP_ALWAYS = 7,
};

enum WrapMode : uint32_t {
    WRAP_WRAP = 0,
    WRAP_CLAMP = 1,
};

enum TextureFilter : uint32_t {
    FILTER_NONE = 0,
    FILTER_POINT = 1,
    FILTER_LINEAR = 2,
};

enum StageOp : uint32_t {
    STAGEOP_MODULATE = 0,
    STAGEOP_ADD = 1,
    STAGEOP_SUBTRACT = 2,
    STAGEOP_SELECT_ARG1 = 3,
    STAGEOP_SELECT_ARG2 = 4,
};

enum StageArg : uint32_t {
    STAGEARG_CURRENT = 0,
    STAGEARG_TEXTURE = 1,
    STAGEARG_CONSTANT = 2,
    STAGEARG_DIFFUSE = 3,
};

enum PrimitiveType : uint32_t {
    PRIMITIVE_TRIANGLE_LIST = 1,
    PRIMITIVE_LINE_LIST = 2,
};

enum RendererType : int {
    RENDERER_NULL = -1,
    RENDERER_DIRECT3D9 = 0,
};

enum RendererResType : uint32_t {
    RES_INDEX_BUFFER = 1,
    RES_VERTEX_BUFFER = 2,
    RES_TEXTURE = 3,
    RES_RENDER_WINDOW = 4,
    RES_RENDER_TEXTURE = 5,
    RES_VERTEX_DEF = 6,
};

// Vertex element flags, laid out in this order.
enum : uint32_t {
    VERTEX_POSITION = 0x1, // three floats
    VERTEX_NORMAL = 0x2,   // three floats
    VERTEX_DIFFUSE = 0x4,  // 4 bytes
    VERTEX_SPECULAR = 0x8, // 4 bytes
    VERTEX_TEX1 = 0x10,    // one pair of floats
    VERTEX_TEX2 = 0x20,    // two pairs of floats
    VERTEX_TEX_MASK = 0xF0,
};

// 16 floats, row-major, row vectors (p x M); the translation sits in elements 12..14.
struct matrix4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& operator()(int row, int column) { return m[row * 4 + column]; }
    float operator()(int row, int column) const { return m[row * 4 + column]; }

    static void Copy(matrix4& dst, const matrix4& src);
    // All 16 elements equal as floats (a NaN never equals).
    static bool Equals(const matrix4& a, const matrix4& b);
};

struct DisplayMode {
    int width = 0;
    int height = 0;
    int refreshRate = 0;
    int adapter = 0;
};

// The window record handed to Init and CreateRenderWindow.
class OsData {
public:
    virtual ~OsData() = default;
};

// The window record that carries the native window handle.
class OsWinData : public OsData {
public:
    explicit OsWinData(int handle = 0) : windowHandle(handle) {}
    int windowHandle = 0;
};

// The device's resource-manager figures for one resource kind.
struct RendererDriverStats {
    uint32_t thrashing = 0;
    uint32_t bytesDownloaded = 0;
    uint32_t evictions = 0;
    uint32_t videoCreates = 0;
    uint32_t lastPriority = 0;
    uint32_t used = 0;
    uint32_t usedInVideoMemory = 0;
    uint32_t workingSet = 0;
    uint32_t workingSetBytes = 0;
    uint32_t totalManaged = 0;
    uint32_t totalBytes = 0;
};

struct RendererStatistics {
    uint8_t frameComplete = 0;
    uint32_t frameTextureCount = 0;
    uint32_t frameTextureBytes = 0;
    uint32_t textureCount = 0;
    uint32_t textureBytes = 0;
    uint32_t frameVertexBufferCount = 0;
    uint32_t frameVertexBufferBytes = 0;
    uint32_t vertexBufferCount = 0;
    uint32_t vertexBufferBytes = 0;
    uint32_t frameIndexBufferCount = 0;
    uint32_t frameIndexBufferBytes = 0;
    uint32_t indexBufferCount = 0;
    uint32_t indexBufferBytes = 0;
    RendererDriverStats textureDriverStats;
    RendererDriverStats vertexBufferDriverStats;
    RendererDriverStats indexBufferDriverStats;
    uint32_t textureCacheLimit = 33554432;
    uint32_t textureCacheBytes = 0;
    uint32_t textureCacheCount = 0;
};

} // namespace Tovik

// CGfxImage2D and CGfxWideImage2D: resources, quad geometry in the shared vertex buffers, and drawing.
#include "gfx/gfx_image_2d.h"

#include "gfx/gfx_animated_element.h"
#include "gfx/gfx_image.h"
#include "gfx/gfx_matrix.h"
#include "gfx/gfx_renderer.h"
#include "renderer/atlas_manager.h"
#include "renderer/renderer.h"

#include <algorithm>
#include <cmath>

namespace Tovik {

namespace {
// Two triangles: top-left, top-right, bottom-left; top-right, bottom-right, bottom-left.
void WriteQuad(SGfxVertexTex1* out, const vec2 pos[4], const vec2 uv[4], uint32_t packed)
{
    // Corner indexes run 0 top left, 1 top right, 2 bottom left, 3 bottom right, so pos and uv
    // must both come in that order.
    static const int kCorners[6] = {0, 1, 2, 1, 3, 2};
    for (int i = 0; i < 6; ++i) {
        const int c = kCorners[i];
        out[i] = {pos[c].x, pos[c].y, 0.0f, packed, uv[c].x, uv[c].y};
    }
}
} // namespace

CGfxImage2D::~CGfxImage2D()
{
    if (m_animation)
        m_animation->Close();
    ReleaseVertices(m_vertices);
}

// Serves load, unload, a new name and the return of the device alike: IsLoaded() and m_animation
// choose between an opened animation, a quad with its image, and nothing held.
void CGfxImage2D::RefreshResources()
{
    if (IsLoaded() && m_animation) {
        // DrawInWorld returns right after the animation has drawn, so the quad and the image would
        // be held for nothing.
        ReleaseVertices(m_vertices);
        m_image.reset();
        m_animation->Open();
        return;
    }
    if (IsLoaded()) {
        std::shared_ptr<CGfxRenderer> renderer = GetGfxRendererInstance();
        // A range already held is kept. A new one has no contents yet, so it is marked dirty for
        // Prepare to fill.
        if (renderer && renderer->GetBackend() && !HasVertexBuffer(m_vertices)) {
            if (AllocateVertices(m_vertices, GFX_FORMAT_TEX1, 6))
                MarkDirty(m_vertices);
        }
        m_image = renderer ? renderer->AcquireImage(m_textureName) : nullptr;
        return;
    }
    if (m_animation)
        m_animation->Close();
    ReleaseVertices(m_vertices);
    m_image.reset();
}

// Writes a unit square, not the real size, which DrawInWorld puts into the world matrix. Only the
// colour and the UVs are stored in the vertices, so only their setters, or a new image, need a
// rebuild.
bool CGfxImage2D::RebuildGeometry()
{
    if (!HasVertexBuffer(m_vertices))
        return false;
    const uint32_t packed = PackArgb(m_color);
    // Works on a copy because MapUVs changes the points in place: mapping m_uv itself would map it
    // a second time at the next rebuild.
    vec2 uv[4] = {m_uv[0], m_uv[1], m_uv[2], m_uv[3]};
    if (m_image)
        m_image->MapUVs(uv, 4);
    static const vec2 kUnit[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
    SGfxVertexTex1 vertices[6];
    WriteQuad(vertices, kUnit, uv, packed);
    // On failure the range stays dirty, so the next Prepare tries again.
    if (!WriteVertices(m_vertices, 0, 6, vertices))
        return false;
    ClearDirty(m_vertices);
    return true;
}

bool CGfxImage2D::Prepare(const std::shared_ptr<IRenderer>&)
{
    if (m_animation)
        return m_animation->PrepareIfActive();
    if (IsDirty(m_vertices))
        RebuildGeometry();
    return true;
}

bool CGfxImage2D::Draw(const std::shared_ptr<IRenderer>& backend)
{
    return DrawInWorld(backend, GetWorldMatrix());
}

bool CGfxImage2D::DrawInWorld(const std::shared_ptr<IRenderer>& backend, const matrix4& world)
{
    std::shared_ptr<IVertexBuffer> buffer = GetVertexBuffer(m_vertices);
    // A missing quad is accepted only when an animation does the drawing.
    if (!backend || (!buffer && !m_animation))
        return false;
    IRenderer& r = *backend;
    SGfxSavedStates saved;
    saved.Save(r);
    // With row vectors the left matrix applies first: at width 200 the corner (1, 0) becomes (200,
    // 0) and only then goes through world.
    r.SetWorldTransform(MultiplyMatrix(ScaleMatrix(m_width, m_height, 1.0f), world));
    r.EnableZBuffer(false);
    ApplyBlendMode(r, m_blendMode, m_color);
    if (m_wrap) {
        // Both stages are set, since the alpha texture in stage 1 has to tile together with the
        // picture in stage 0.
        for (uint8_t s = 0; s < 2; ++s) {
            r.SetTextureWrapU(s, WRAP_WRAP);
            r.SetTextureWrapV(s, WRAP_WRAP);
        }
    }
    // Comes after the transform, blend and wrap set-up so that the animation draws under the same
    // states. This early exit must restore them too.
    if (m_animation) {
        m_animation->DrawIfActive(r);
        saved.Restore(r);
        return true;
    }
    if (m_image && m_image->GetAlphaTexture())
        SetupAlphaStage(r, 1, m_image->GetAlphaTexture(), 0);
    std::shared_ptr<ITexture> texture = GetDrawnTexture();
    r.SetTexture(0, texture);
    r.SetVertexBuffer(buffer);
    // A separate alpha texture rules out opaque drawing, whatever the blend mode and colour.
    // Blending is then off for this one call only.
    const bool opaque =
        !(m_image && m_image->GetAlphaTexture()) && DrawsOpaque(r, m_blendMode, m_color, texture.get());
    if (opaque)
        r.EnableAlphaBlend(false);
    r.Render(PRIMITIVE_TRIANGLE_LIST, uint32_t(m_vertices.Start), 2);
    if (opaque)
        r.EnableAlphaBlend(true);
    saved.Restore(r);
    return true;
}

std::shared_ptr<ITexture> CGfxImage2D::GetDrawnTexture() const
{
    return m_image ? m_image->GetTexture() : nullptr;
}

// Finds the corners from three rows instead of two full matrix products: each corner is x * across
// + y * down + origin. With identity matrices and a size of 200 x 50, across is (200, 0), down is
// (0, 50), and the bottom right corner lands on (200, 50).
bool CGfxImage2D::QuadCorners(const matrix4& world, const matrix4& toPixels, vec2 corners[4]) const
{
    // The rows of size x world x toPixels that take the unit square's points (x, y, 0, 1) to the pixels'
    // two axes, summed in the order of the whole product (the size scales the world's rows).
    auto row = [&](int i, float scale, float out[2]) {
        for (int j = 0; j < 2; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += scale * world(i, k) * toPixels(k, j);
            out[j] = sum;
        }
    };
    float across[2], down[2], origin[2];
    row(0, m_width, across);
    row(1, m_height, down);
    row(3, 1.0f, origin);
    static const vec2 kUnit[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
    for (int i = 0; i < 4; ++i) {
        const vec2& p = kUnit[i];
        // The limit is tested as a negated "less than" so that NaN fails it too. Corners that pass
        // can be converted to int by GetPixelFootprint without overflow.
        corners[i] = {p.x * across[0] + p.y * down[0] + origin[0],
                      p.x * across[1] + p.y * down[1] + origin[1]};
        // Far beyond any target: such a quad is not worth the arithmetic.
        if (!(std::fabs(corners[i].x) < 1.0e7f) || !(std::fabs(corners[i].y) < 1.0e7f))
            return false;
    }
    return true;
}

// Must stay in step with the opaque test in DrawInWorld: if this promised replaced pixels and the
// draw then blended, whatever lies beneath would still be needed.
bool CGfxImage2D::MayReplacePixels(IRenderer& r)
{
    return !m_animation && !(m_image && m_image->GetAlphaTexture()) &&
           WillDrawOpaque(r, m_blendMode, m_color, GetDrawnTexture().get());
}

// False means that no bounds could be given. True with an empty replaced rectangle means that the
// quad touches pixels within bounds but promises to cover none of them fully.
bool CGfxImage2D::GetPixelFootprint(const matrix4& toPixels, bool replacing, SGfxPixelFootprint& footprint)
{
    // Cleared first, so each early return leaves it empty.
    footprint.replaced = {};
    if (m_animation)
        return false;
    footprint.world = GetWorldMatrix();
    vec2 c[4];
    if (!QuadCorners(footprint.world, toPixels, c))
        return false;
    // Takes all four corners because a rotated or mirrored quad can have its extremes at any of
    // them. For x from 10.25 to 20.5, bounds runs from 9 to 22 and replaced, if granted, from 12
    // to 19.
    const float x0 = std::min({c[0].x, c[1].x, c[2].x, c[3].x}),
                x1 = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
    const float y0 = std::min({c[0].y, c[1].y, c[2].y, c[3].y}),
                y1 = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    // A pixel is drawn when its sample point, within a pixel of its corner whatever the half-pixel offset,
    // lies inside: one pixel more on every side holds every pixel drawn.
    footprint.bounds = {int(std::floor(x0)) - 1, int(std::floor(y0)) - 1, int(std::ceil(x1)) + 1,
                        int(std::ceil(y1)) + 1};
    // Only a quad drawn replaces pixels, and only one square to the pixels: the top and bottom edges
    // level, the left and right ones upright.
    constexpr float kSlack = 1.0e-3f;
    // The slack, a thousandth of a pixel, absorbs rounding in the matrix sums. A quad turned by 90
    // degrees fails here as well, since its top edge is upright, and reports bounds only.
    if (!replacing || !GetVertexBuffer(m_vertices) || std::fabs(c[0].y - c[1].y) > kSlack ||
        std::fabs(c[2].y - c[3].y) > kSlack || std::fabs(c[0].x - c[2].x) > kSlack ||
        std::fabs(c[1].x - c[3].x) > kSlack)
        return true;
    // One pixel less on every side holds only pixels whose sample point lies inside.
    footprint.replaced = {
        int(std::ceil(std::min(c[0].x, c[1].x))) + 1, int(std::ceil(std::min(c[0].y, c[2].y))) + 1,
        int(std::floor(std::max(c[0].x, c[1].x))) - 1, int(std::floor(std::max(c[0].y, c[2].y))) - 1};
    return true;
}

void CGfxImage2D::CollectTextureNames(std::vector<std::string>& names)
{
    if (!m_animation && !m_textureName.empty())
        names.push_back(m_textureName);
}

// RefreshResources decides by IsLoaded(), so the loaded state must already be set when this runs;
// OnUnload likewise needs it cleared.
bool CGfxImage2D::OnLoad()
{
    RefreshResources();
    return true;
}

bool CGfxImage2D::OnUnload()
{
    RefreshResources();
    return true;
}

// Only device data goes. The image stays held, and RecreateDeviceData gets a new vertex range
// through RefreshResources.
void CGfxImage2D::ReleaseDeviceData()
{
    if (m_animation)
        m_animation->ReleaseDeviceData();
    ReleaseVertices(m_vertices);
}

void CGfxImage2D::RecreateDeviceData()
{
    if (m_animation)
        m_animation->RestoreDeviceData();
    RefreshResources();
}

// With an animation there is no quad of this object to refill, so that case counts as success.
bool CGfxImage2D::ReloadDeviceData()
{
    return m_animation ? true : RebuildGeometry();
}

// The colour is packed into the vertices, hence the dirty mark; an animation has its own copy and
// must be told separately.
bool CGfxImage2D::SetColor(const color& value)
{
    MarkDirty(m_vertices);
    if (m_animation)
        m_animation->SetColor(value);
    return CGfxObject2D::SetColor(value);
}

namespace {
// The bounding rectangle of the top-left and bottom-right UV corners.
SGfxRect UVBounds(const vec2& topLeft, const vec2& bottomRight)
{
    // Ordering the values keeps the rectangle valid for mirrored UVs: (1, 0) and (0, 1) give 0, 0,
    // 1, 1.
    return {std::min(topLeft.x, bottomRight.x), std::min(topLeft.y, bottomRight.y),
            std::max(topLeft.x, bottomRight.x), std::max(topLeft.y, bottomRight.y)};
}
} // namespace

bool CGfxImage2D::SetTextureName(const std::string& name)
{
    m_textureName = name;
    if (m_animation)
        m_animation->Close();
    // Null means that the name is a still picture. The old animation was closed above because this
    // assignment drops it.
    m_animation = CreateAnimatedElement(name);
    // An animation advances in every update of the owner from now on.
    if (m_animation)
        WakeOwner();
    if (m_animation) {
        // A new animation knows nothing of the colour and UVs set earlier, so it gets them before
        // RefreshResources may open it.
        m_animation->SetColor(m_color);
        m_animation->SetCropRect(UVBounds(m_uv[0], m_uv[3]));
    }
    RefreshResources();
    // Needed even when the vertex range was kept: its UVs were mapped for the previous image.
    MarkDirty(m_vertices);
    return true;
}

// The corners are in the image's own 0..1 space and are mapped to the texture only in
// RebuildGeometry. An animation gets just the rectangle spanned by two opposite corners.
bool CGfxImage2D::SetUVs(const vec2& topLeft, const vec2& topRight, const vec2& bottomLeft,
                         const vec2& bottomRight)
{
    m_uv[0] = topLeft;
    m_uv[1] = topRight;
    m_uv[2] = bottomLeft;
    m_uv[3] = bottomRight;
    if (m_animation)
        m_animation->SetCropRect(UVBounds(topLeft, bottomRight));
    MarkDirty(m_vertices);
    return true;
}

bool CGfxImage2D::SetUVRect(float x0, float y0, float x1, float y1)
{
    return SetUVs({x0, y0}, {x1, y0}, {x0, y1}, {x1, y1});
}

bool CGfxImage2D::SetWrap(bool wrap)
{
    m_wrap = wrap;
    return true;
}

// Goes through GetImage rather than m_image, so a size can be had before the object is loaded.
// Zero means no image.
float CGfxImage2D::GetTextureWidth()
{
    if (m_animation)
        return float(m_animation->GetWidth());
    std::shared_ptr<IGfxImage> image = GetImage();
    return image ? float(image->GetWidth()) : 0.0f;
}

float CGfxImage2D::GetTextureHeight()
{
    if (m_animation)
        return float(m_animation->GetHeight());
    std::shared_ptr<IGfxImage> image = GetImage();
    return image ? float(image->GetHeight()) : 0.0f;
}

// Needs no dirty mark, because the size is applied as a scale at draw time.
bool CGfxImage2D::SetSize(float width, float height)
{
    m_width = width;
    m_height = height;
    return true;
}

bool CGfxImage2D::HasImage()
{
    return m_animation || GetImage() != nullptr;
}

// Nothing is held before loading or while an animation runs; the name is then looked up on each
// call and the result is not kept.
std::shared_ptr<IGfxImage> CGfxImage2D::GetImage()
{
    if (m_image)
        return m_image;
    std::shared_ptr<CGfxRenderer> renderer = GetGfxRendererInstance();
    return renderer ? renderer->GetImage(m_textureName) : nullptr;
}

// The timer is not remembered here, so it must be set again after SetTextureName has made a new
// animation. False means there is none to take it.
bool CGfxImage2D::SetSyncTimer(const std::shared_ptr<IAVSyncTimer>& timer)
{
    if (!m_animation)
        return false;
    return m_animation->SetSyncTimer(timer);
}

void CGfxImage2D::Update(float seconds)
{
    if (m_animation)
        m_animation->Tick(seconds);
}

CGfxWideImage2D::~CGfxWideImage2D()
{
    ReleaseVertices(m_vertices);
}

// Zeroing the texture size also makes Draw refuse, which keeps it from dividing by zero.
void CGfxWideImage2D::ReleaseResources()
{
    ReleaseVertices(m_vertices);
    for (std::shared_ptr<CGfxImage>& image : m_sliceImages)
        image.reset();
    m_textureWidth = m_textureHeight = 0;
    m_split = false;
}

void CGfxWideImage2D::RefreshResources()
{
    if (!IsLoaded()) {
        ReleaseResources();
        return;
    }
    std::shared_ptr<CGfxRenderer> renderer = GetGfxRendererInstance();
    if (!renderer)
        return;
    std::shared_ptr<IZullAtlasManager> atlas = renderer->GetAtlasManager();
    // One or three parts are laid out from the atlas; any other count, or no atlas, falls back to
    // the whole image under its name.
    const int kind = atlas ? atlas->GetPartCount(m_textureName) : 0;
    // Clears all three, so that going from a split picture to a single one leaves no old slices
    // held.
    for (std::shared_ptr<CGfxImage>& image : m_sliceImages)
        image.reset();
    if (kind == 1 || kind == 3) {
        m_split = kind == 3;
        std::string names[3];
        rect rects[3];
        int32_t width = 0, height = 0;
        if (!atlas->GetParts(m_textureName, kind, names, rects, width, height)) {
            ReleaseResources();
            return;
        }
        // Slice rectangles are in the units of the whole picture's width and height, which Draw
        // later scales to the wanted size.
        for (int i = 0; i < kind; ++i) {
            m_slices[i] = {rects[i].x0, rects[i].y0, rects[i].x1, rects[i].y1};
            m_sliceImages[i] = renderer->AcquireImage(names[i]);
        }
        // A negative size becomes 0, which Draw rejects; cast directly it would turn into a huge
        // unsigned number.
        m_textureWidth = uint32_t(std::max(width, 0));
        m_textureHeight = uint32_t(std::max(height, 0));
    } else {
        m_split = false;
        m_sliceImages[0] = renderer->AcquireImage(m_textureName);
        m_textureWidth = m_sliceImages[0] ? m_sliceImages[0]->GetWidth() : 0;
        m_textureHeight = m_sliceImages[0] ? m_sliceImages[0]->GetHeight() : 0;
        m_slices[0] = {0.0f, 0.0f, float(m_textureWidth), float(m_textureHeight)};
    }
    // Must follow the choice of m_split, since SliceCount() depends on it: 6 vertices for one
    // slice, 18 for three.
    if (renderer->GetBackend() && AllocateVertices(m_vertices, GFX_FORMAT_TEX1, uint32_t(6 * SliceCount())))
        MarkDirty(m_vertices);
}

// Unlike the unit quad of CGfxImage2D, positions here are in picture units, so that slices of
// different widths line up.
bool CGfxWideImage2D::RebuildGeometry()
{
    if (!HasVertexBuffer(m_vertices))
        return false;
    const uint32_t packed = PackArgb(m_color);
    SGfxVertexTex1 vertices[18];
    const int count = SliceCount();
    for (int i = 0; i < count; ++i) {
        // Set afresh for each slice, because MapUVs overwrites it; each slice shows the whole of
        // its own image.
        vec2 uv[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
        if (m_sliceImages[i])
            m_sliceImages[i]->MapUVs(uv, 4);
        const SliceRect& s = m_slices[i];
        const vec2 pos[4] = {{s.x0, s.y0}, {s.x1, s.y0}, {s.x0, s.y1}, {s.x1, s.y1}};
        WriteQuad(vertices + 6 * i, pos, uv, packed);
    }
    if (!WriteVertices(m_vertices, 0, uint32_t(6 * count), vertices))
        return false;
    ClearDirty(m_vertices);
    return true;
}

bool CGfxWideImage2D::Prepare(const std::shared_ptr<IRenderer>&)
{
    if (IsDirty(m_vertices))
        RebuildGeometry();
    return true;
}

bool CGfxWideImage2D::Draw(const std::shared_ptr<IRenderer>& backend)
{
    std::shared_ptr<IVertexBuffer> buffer = GetVertexBuffer(m_vertices);
    if (!backend || !buffer || m_textureWidth == 0 || m_textureHeight == 0)
        return false;
    IRenderer& r = *backend;
    SGfxSavedStates saved;
    saved.Save(r);
    // For a picture 300 wide drawn at width 600 the factor is 2, so a slice from 100 to 200 covers
    // 200 to 400.
    const matrix4 scale =
        ScaleMatrix(m_width / float(m_textureWidth), m_height / float(m_textureHeight), 1.0f);
    r.SetWorldTransform(MultiplyMatrix(scale, GetWorldMatrix()));
    r.EnableZBuffer(false);
    ApplyBlendMode(r, m_blendMode, m_color);
    r.SetVertexBuffer(buffer);
    // Each slice may have its own texture and so needs its own draw call; the third starts 12
    // vertices into the range.
    for (int i = 0; i < SliceCount(); ++i) {
        const std::shared_ptr<CGfxImage>& image = m_sliceImages[i];
        if (image && image->GetAlphaTexture())
            SetupAlphaStage(r, 1, image->GetAlphaTexture(), 0);
        r.SetTexture(0, image ? image->GetTexture() : nullptr);
        r.Render(PRIMITIVE_TRIANGLE_LIST, uint32_t(m_vertices.Start + 6 * i), 2);
    }
    saved.Restore(r);
    return true;
}

bool CGfxWideImage2D::OnLoad()
{
    RefreshResources();
    return true;
}

bool CGfxWideImage2D::OnUnload()
{
    RefreshResources();
    return true;
}

void CGfxWideImage2D::ReleaseDeviceData()
{
    ReleaseVertices(m_vertices);
}

void CGfxWideImage2D::RecreateDeviceData()
{
    RefreshResources();
}

bool CGfxWideImage2D::ReloadDeviceData()
{
    return RebuildGeometry();
}

bool CGfxWideImage2D::SetColor(const color& value)
{
    MarkDirty(m_vertices);
    return CGfxObject2D::SetColor(value);
}

bool CGfxWideImage2D::SetTextureName(const std::string& name)
{
    m_textureName = name;
    RefreshResources();
    MarkDirty(m_vertices);
    return true;
}

bool CGfxWideImage2D::SetSize(float width, float height)
{
    m_width = width;
    m_height = height;
    return true;
}

} // namespace Tovik

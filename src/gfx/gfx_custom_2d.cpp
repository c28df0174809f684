// The mesh drawables: building and update passes, the shared-buffer geometry and drawing with one or two
// textures.
#include "gfx/gfx_custom_2d.h"

#include "gfx/gfx_animated_element.h"
#include "gfx/gfx_image.h"
#include "gfx/gfx_movie_panel.h"
#include "gfx/gfx_renderer.h"
#include "renderer/renderer.h"

#include <algorithm>
#include <cstring>

namespace Tovik {

namespace {
// The vertex records of the mesh being written; grows to the largest mesh and is reused.
std::vector<uint8_t>& Scratch()
{
    // One buffer serves every mesh, so its bytes count only within one BuildGeometry call, and
    // meshes must not be built on two threads at once.
    static std::vector<uint8_t> scratch;
    return scratch;
}

color Modulate(const color& a, const color& b)
{
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Both can be missing: there may be no renderer yet, or a renderer without a backend.
bool HasBackend()
{
    std::shared_ptr<CGfxRenderer> renderer = GetGfxRendererInstance();
    return renderer && renderer->GetBackend();
}

// The renderer's image of the texture name, or none without a renderer.
std::shared_ptr<CGfxImage> AcquireNamedImage(const std::string& name)
{
    std::shared_ptr<CGfxRenderer> renderer = GetGfxRendererInstance();
    return renderer ? renderer->AcquireImage(name) : nullptr;
}
} // namespace

CGfxMesh2D::~CGfxMesh2D()
{
    ReleaseVertices(m_vertexRange);
    ReleaseIndices(m_indexRange);
}

// Appends in a building pass, overwrites in an updating pass and refuses outside both. An update
// never makes a list longer: once the counter reaches the end, the value is dropped and the answer
// is false.
template <class T> bool CGfxMesh2D::AppendOrWrite(std::vector<T>& list, uint32_t& counter, const T& value)
{
    if (m_building) {
        list.push_back(value);
        return true;
    }
    if (m_updating && counter < list.size()) {
        list[counter++] = value;
        return true;
    }
    return false;
}

// Makes room for an updating pass without a building pass. Positions, coordinates and indices only
// grow, while the colours get exactly vertexCount entries. The number of primitives drawn is not
// touched; SetPrimitiveCount sets it.
bool CGfxMesh2D::Resize(int primitiveType, uint32_t vertexCount, uint32_t primitiveCount)
{
    m_primitiveType = primitiveType;
    if (m_positions.size() < vertexCount)
        m_positions.resize(vertexCount);
    m_colors.resize(vertexCount, color{1.0f, 1.0f, 1.0f, 1.0f});
    for (int set = 0; set < m_uvSets; ++set)
        if (m_uv[set].size() < 2u * vertexCount)
            m_uv[set].resize(2u * vertexCount, 0.0f);
    const uint32_t indexCount = primitiveCount * IndicesPerPrimitive();
    if (m_indices.size() < indexCount)
        m_indices.resize(indexCount, 0);
    return true;
}

// Starts a mesh from nothing, and is refused while another pass is open. A type other than 1
// (triangles) or 2 (lines) keeps the type set before. The buffer ranges stay, as BuildGeometry
// replaces them only if their size no longer fits.
bool CGfxMesh2D::Begin(int primitiveType)
{
    if (m_building || m_updating)
        return false;
    if (primitiveType == 1 || primitiveType == 2)
        m_primitiveType = primitiveType;
    m_positions.clear();
    m_colors.clear();
    m_indices.clear();
    m_uv[0].clear();
    m_uv[1].clear();
    m_primitiveCount = 0;
    m_building = true;
    return true;
}

// Accepts either no colours, which BuildGeometry later fills in as white, or exactly one per
// position. Four positions with three colours therefore lose the whole mesh, images included,
// through Clear.
bool CGfxMesh2D::End()
{
    if (!m_building || m_updating)
        return false;
    m_building = false;
    if (m_colors.empty() || m_colors.size() == m_positions.size()) {
        m_geometryChanged = true;
        return true;
    }
    Clear();
    return false;
}

// Rewinds the counters, so the Add methods overwrite the lists from their first entry. Entries the
// pass does not reach keep their values.
bool CGfxMesh2D::BeginUpdate()
{
    if (m_building || m_updating)
        return false;
    m_positionCounter = m_colorCounter = m_indexCounter = 0;
    m_uvCounter[0] = m_uvCounter[1] = 0;
    m_updating = true;
    return true;
}

// Without a backend the answer is false and the pass stays open, so it can still be ended later;
// until then Begin and BeginUpdate are refused.
bool CGfxMesh2D::EndUpdate()
{
    if (!m_updating || m_building || !HasBackend())
        return false;
    m_updating = false;
    m_geometryChanged = true;
    return true;
}

// Empties the lists and gives back ranges and images, but leaves the pass flags and the primitive
// type alone.
bool CGfxMesh2D::Clear()
{
    ReleaseVertices(m_vertexRange);
    ReleaseIndices(m_indexRange);
    m_positions.clear();
    m_colors.clear();
    m_indices.clear();
    m_uv[0].clear();
    m_uv[1].clear();
    ReleaseImages();
    m_primitiveCount = 0;
    return true;
}

bool CGfxMesh2D::AddVertex(const vec2& point)
{
    return AppendOrWrite(m_positions, m_positionCounter, point);
}

bool CGfxMesh2D::AddVertices(const vec2* points, uint32_t count)
{
    if (m_building) {
        m_positions.insert(m_positions.end(), points, points + count);
        return true;
    }
    if (!m_updating)
        return count == 0;
    // As many as the arrays hold are written; the answer says whether all of them were.
    const size_t room = m_positions.size() > m_positionCounter ? m_positions.size() - m_positionCounter : 0;
    // With 10 positions, the counter at 8 and 5 points given, two are written and the answer is
    // false.
    const size_t written = std::min<size_t>(room, count);
    std::copy(points, points + written, m_positions.begin() + std::ptrdiff_t(m_positionCounter));
    m_positionCounter += uint32_t(written);
    return written == count;
}

bool CGfxMesh2D::AddColor(const color& value)
{
    return AppendOrWrite(m_colors, m_colorCounter, value);
}

bool CGfxMesh2D::AddUV(float u, float v)
{
    // Room for both halves is checked first, so a full list never ends up with a new u beside an
    // old v.
    if (m_updating && m_uvCounter[0] + 2 > m_uv[0].size())
        return false;
    return AppendOrWrite(m_uv[0], m_uvCounter[0], u) && AppendOrWrite(m_uv[0], m_uvCounter[0], v);
}

bool CGfxMesh2D::AddIndex(uint16_t index)
{
    if (!AppendOrWrite(m_indices, m_indexCounter, index))
        return false;
    // While building, the count follows the list, and the integer division leaves out an
    // unfinished last primitive. An update only replaces index values, so the count stands.
    if (m_building)
        m_primitiveCount = uint32_t(m_indices.size()) / IndicesPerPrimitive();
    return true;
}

bool CGfxMesh2D::AddTriangle(uint16_t a, uint16_t b, uint16_t c)
{
    // All three slots must be free before the first is written, or a triangle could mix old and
    // new corners.
    if (m_updating && m_indexCounter + 3 > m_indices.size())
        return false;
    return AddIndex(a) && AddIndex(b) && AddIndex(c);
}

// Splits the quad along a to c, so the corners must be given in order around its outline: 0, 1, 2,
// 3 becomes 0, 1, 2 and 0, 2, 3.
bool CGfxMesh2D::AddQuad(uint16_t a, uint16_t b, uint16_t c, uint16_t d)
{
    return AddTriangle(a, b, c) && AddTriangle(a, c, d);
}

// Read by DrawMesh, so it takes effect without a rebuild and can draw just the front of the index
// list. It is not compared with that list; the next AddIndex of a building pass replaces it.
bool CGfxMesh2D::SetPrimitiveCount(uint32_t count)
{
    m_primitiveCount = count;
    return true;
}

// Turns the lists into packed vertex records and writes them with the indices to the shared
// buffers. Every failure returns before m_geometryChanged is cleared, so Prepare tries again on
// its next call.
bool CGfxMesh2D::BuildGeometry()
{
    if (m_positions.empty()) {
        m_geometryChanged = false;
        return true;
    }
    const size_t vertexCount = m_positions.size();
    // White leaves the object's own colour unchanged when the two are multiplied.
    if (m_colors.empty())
        m_colors.assign(vertexCount, color{1.0f, 1.0f, 1.0f, 1.0f});
    for (int set = 0; set < m_uvSets; ++set)
        if (m_uv[set].empty())
            m_uv[set].assign(2 * vertexCount, 0.0f);
    if (!HasBackend())
        return false;
    // Index values are 16-bit and relative to the range's first vertex, so a range never needs more than
    // 65536 vertices; larger meshes are refused rather than drawn with wrapped indices.
    if (vertexCount > 0x10000)
        return false;
    // The old range is kept only if both its format and its vertex count still match; otherwise
    // the records would not fit it.
    std::shared_ptr<IVertexDef> definition = GetVertexDef(m_vertexRange);
    if (!HasVertexBuffer(m_vertexRange) || !definition || definition->GetFlags() != m_format ||
        m_vertexRange.Count != int32_t(vertexCount)) {
        if (!AllocateVertices(m_vertexRange, m_format, uint32_t(vertexCount)))
            return false;
    }
    // A mesh without indices asks for no index range, and the Draw methods refuse to draw without
    // one.
    if (!m_indices.empty() &&
        (!HasIndexBuffer(m_indexRange) || m_indexRange.Count != int32_t(m_indices.size()))) {
        if (!AllocateIndices(m_indexRange, uint32_t(m_indices.size()), false))
            return false;
    }
    // A record is 12 bytes of position, 4 of packed colour and 8 per coordinate set: 24 with one
    // set, 32 with two.
    const size_t stride = m_uvSets == 2 ? 32 : 24;
    std::vector<uint8_t>& scratch = Scratch();
    if (scratch.size() < stride * vertexCount)
        scratch.resize(stride * vertexCount);
    CGfxImage* images[2] = {GetUVImage(0), m_uvSets == 2 ? GetUVImage(1) : nullptr};
    for (size_t i = 0; i < vertexCount; ++i) {
        uint8_t* out = scratch.data() + i * stride;
        const float position[3] = {m_positions[i].x, m_positions[i].y, 0.0f};
        // The object's colour is multiplied in here and not at drawing time, which is why SetColor
        // has to ask for a rebuild.
        const uint32_t packed =
            PackArgb(Modulate(i < m_colors.size() ? m_colors[i] : color{1, 1, 1, 1}, m_color));
        std::memcpy(out, position, 12);
        std::memcpy(out + 12, &packed, 4);
        for (int set = 0; set < m_uvSets; ++set) {
            vec2 uv{0.0f, 0.0f};
            // Vertices beyond the end of the coordinate list use 0, 0.
            if (2 * i + 1 < m_uv[set].size())
                uv = {m_uv[set][2 * i], m_uv[set][2 * i + 1]};
            // The coordinates stored in the mesh stay as given; only the copy written out is
            // mapped, so a new image or frame can be applied by building again.
            uv = MapMeshUV(set, images[set], uv);
            // Set 0 lands at bytes 16 and 20, set 1 at 24 and 28.
            std::memcpy(out + 16 + 8 * set, &uv.x, 4);
            std::memcpy(out + 20 + 8 * set, &uv.y, 4);
        }
    }
    if (!WriteVertices(m_vertexRange, 0, uint32_t(vertexCount), scratch.data()))
        return false;
    if (!m_indices.empty() && !WriteIndices(m_indexRange, 0, uint32_t(m_indices.size()), m_indices.data()))
        return false;
    ClearDirty(m_vertexRange);
    ClearDirty(m_indexRange);
    m_geometryChanged = false;
    return true;
}

vec2 CGfxMesh2D::MapMeshUV(int, CGfxImage* image, const vec2& uv)
{
    return image ? image->MapUV(uv) : uv;
}

// Answers true even if the build fails; Draw finds out by itself whether the ranges exist.
bool CGfxMesh2D::Prepare(const std::shared_ptr<IRenderer>&)
{
    if (!m_positions.empty() && m_geometryChanged)
        BuildGeometry();
    return true;
}

// The lists survive, so the mesh can be built again after the next OnLoad without the caller
// refilling it.
bool CGfxMesh2D::OnUnload()
{
    ReleaseImages();
    ReleaseVertices(m_vertexRange);
    ReleaseIndices(m_indexRange);
    return true;
}

void CGfxMesh2D::ReleaseDeviceData()
{
    ReleaseVertices(m_vertexRange);
    ReleaseIndices(m_indexRange);
}

// Only asks for a rebuild; the buffers are filled by the next Prepare.
void CGfxMesh2D::RecreateDeviceData()
{
    m_geometryChanged = true;
}

// Unlike RecreateDeviceData this builds at once, and so fails without a backend. The index range
// is reused if its size still fits.
bool CGfxMesh2D::ReloadDeviceData()
{
    ReleaseVertices(m_vertexRange);
    return BuildGeometry();
}

bool CGfxMesh2D::SetColor(const color& value)
{
    m_geometryChanged = true;
    return CGfxObject2D::SetColor(value);
}

// Index values are relative to the mesh's own first vertex, so Start is passed as the base. The
// unnamed argument is not used here.
bool CGfxMesh2D::DrawMesh(IRenderer& r, uint8_t)
{
    r.SetVertexBuffer(GetVertexBuffer(m_vertexRange));
    r.SetIndexBuffer(GetIndexBuffer(m_indexRange));
    r.RenderIndexed(PrimitiveType(m_primitiveType == 2 ? PRIMITIVE_LINE_LIST : PRIMITIVE_TRIANGLE_LIST),
                    m_vertexRange.Start, uint32_t(m_vertexRange.Count), uint32_t(m_indexRange.Start),
                    m_primitiveCount);
    return true;
}

bool CGfxCustom2D::Draw(const std::shared_ptr<IRenderer>& backend)
{
    if (!backend || !HasVertexBuffer(m_vertexRange) || !HasIndexBuffer(m_indexRange))
        return false;
    IRenderer& r = *backend;
    SGfxSavedStates saved;
    // Up to four stages can be in use: the first texture, its alpha, the second texture and its
    // alpha.
    saved.Save(r, 4);
    r.SetWorldTransform(GetWorldMatrix());
    r.EnableZBuffer(false);
    ApplyBlendMode(r, m_blendMode, m_color);
    // The first free stage. With an alpha texture on the first image the second image moves from
    // stage 1 to stage 2, and its own alpha to stage 3.
    uint8_t next = 1;
    if (m_useFirst) {
        r.SetTexture(0, m_firstImage ? m_firstImage->GetTexture() : nullptr);
        if (m_firstImage && m_firstImage->GetAlphaTexture()) {
            SetupAlphaStage(r, 1, m_firstImage->GetAlphaTexture(), 0);
            next = 2;
        }
    } else {
        r.SetTexture(0, nullptr);
    }
    if (m_useSecond && m_secondImage) {
        r.EnableStage(next, true);
        r.SetTexture(next, m_secondImage->GetTexture());
        // Combines the second texture with the result of the stages before it, through the
        // caller's colour operation.
        r.SetColorArg(next, 0, STAGEARG_TEXTURE);
        r.SetColorArg(next, 1, STAGEARG_CURRENT);
        r.SetColorOp(next, StageOp(m_secondColorOp));
        r.SetAlphaOp(next, STAGEOP_MODULATE);
        // The second image reads the coordinates given through AddUV2, as does its alpha texture
        // below.
        r.SetTexCoordsIndex(next, 1);
        if (std::shared_ptr<ITexture> alpha = m_secondImage->GetAlphaTexture()) {
            const uint8_t stage = uint8_t(next + 1);
            r.EnableStage(stage, true);
            r.SetTexture(stage, alpha);
            r.SetAlphaArg(stage, 0, STAGEARG_TEXTURE);
            r.SetAlphaArg(stage, 1, STAGEARG_CURRENT);
            // The caller's alpha operation therefore only matters for a second image that has an
            // alpha texture.
            r.SetAlphaOp(stage, StageOp(m_secondAlphaOp));
            r.SetTexCoordsIndex(stage, 1);
        }
    }
    DrawMesh(r, 4);
    // The stages and blending set above must not leak into the next drawable, so they are put back
    // after the draw.
    saved.Restore(r);
    return true;
}

// With both textures in use the test is CGfxObject's alone, passing over the one of CGfxObject2D.
bool CGfxCustom2D::IsVisibleAndLoaded()
{
    if (m_useFirst && m_useSecond)
        return CGfxObject::IsVisibleAndLoaded();
    return CGfxObject2D::IsVisibleAndLoaded();
}

bool CGfxCustom2D::OnLoad()
{
    // The coordinates are mapped through the images, so newly acquired images need a rebuild.
    m_geometryChanged = true;
    std::shared_ptr<CGfxRenderer> renderer = GetGfxRendererInstance();
    m_firstImage = renderer ? renderer->AcquireImage(m_firstName) : nullptr;
    m_secondImage = renderer ? renderer->AcquireImage(m_secondName) : nullptr;
    return true;
}

// Set 1 has its own counter, so its pairs need not be added in step with those of AddUV.
bool CGfxCustom2D::AddUV2(float u, float v)
{
    if (m_updating && m_uvCounter[1] + 2 > m_uv[1].size())
        return false;
    return AppendOrWrite(m_uv[1], m_uvCounter[1], u) && AppendOrWrite(m_uv[1], m_uvCounter[1], v);
}

// Before loading only the name is kept, and OnLoad acquires the image. The rebuild maps the
// coordinates for the new image.
bool CGfxCustom2D::SetFirstTextureName(const std::string& name)
{
    m_firstName = name;
    m_geometryChanged = true;
    if (IsLoaded())
        m_firstImage = AcquireNamedImage(name);
    return true;
}

bool CGfxCustom2D::SetSecondTextureName(const std::string& name)
{
    m_secondName = name;
    m_geometryChanged = true;
    if (IsLoaded())
        m_secondImage = AcquireNamedImage(name);
    return true;
}

// Read at drawing time, so no rebuild is needed; when off, stage 0 draws without a texture.
bool CGfxCustom2D::SetUseFirstTexture(bool use)
{
    m_useFirst = use;
    return true;
}

bool CGfxCustom2D::SetUseSecondTexture(bool use)
{
    m_useSecond = use;
    return true;
}

bool CGfxCustom2D::SetSecondAlphaOp(uint32_t op)
{
    m_secondAlphaOp = op;
    return true;
}

bool CGfxCustom2D::SetSecondColorOp(uint32_t op)
{
    m_secondColorOp = op;
    return true;
}

// The names are kept, so OnLoad can acquire the same images again.
void CGfxCustom2D::ReleaseImages()
{
    m_firstImage.reset();
    m_secondImage.reset();
}

CGfxImage* CGfxCustom2D::GetUVImage(int set)
{
    return set == 0 ? m_firstImage.get() : m_secondImage.get();
}

CGfxAnimatedCustom2D::~CGfxAnimatedCustom2D()
{
    if (m_animation)
        m_animation->Close();
}

CGfxImage* CGfxAnimatedCustom2D::GetUVImage(int set)
{
    // An animated mesh has an image for set 0 only. The pointer is borrowed and serves just the
    // build that asked for it.
    if (set != 0)
        return nullptr;
    // The frames of a stop motion are cut from its images; a movie has its own texture and no image.
    return m_animation ? m_animation->GetCurrentImage().get() : m_image.get();
}

// Works in two steps: the coordinate is first placed inside the current frame or picture, then
// mapped by the image as for any mesh. The order matters, since frames are given as parts of the
// image.
vec2 CGfxAnimatedCustom2D::MapMeshUV(int set, CGfxImage* image, const vec2& uv)
{
    vec2 inFrame = uv;
    auto* movie = dynamic_cast<CGfxMoviePanel*>(m_animation.get());
    if (movie) {
        // The video texture may be larger than the picture: coordinates 0..1 span only the picture.
        const std::shared_ptr<ITexture>& texture = movie->GetTexture();
        // A 640 x 360 picture in a 1024 x 512 texture turns 1, 1 into 0.625, 0.703. Without a
        // texture of known size the coordinate stays as it is.
        if (texture && texture->GetWidth() > 0 && texture->GetHeight() > 0)
            inFrame = {uv.x * float(movie->GetWidth()) / float(texture->GetWidth()),
                       uv.y * float(movie->GetHeight()) / float(texture->GetHeight())};
    } else if (m_animation) {
        const SGfxRect frame = m_animation->GetCurrentFrameRect();
        // A frame from 0.25 to 0.5 across turns u = 0.5 into 0.375.
        inFrame = {frame.left + uv.x * (frame.right - frame.left),
                   frame.top + uv.y * (frame.bottom - frame.top)};
    }
    return CGfxMesh2D::MapMeshUV(set, image, inFrame);
}

bool CGfxAnimatedCustom2D::Prepare(const std::shared_ptr<IRenderer>& backend)
{
    if (m_animation) {
        // Keeps a movie's texture on the current frame.
        m_animation->PrepareIfActive();
        // The frame is baked into the coordinates, so a new one needs a rebuild; the flag must be
        // set before the base Prepare, which looks at it.
        if (m_animation->HasFrameChanged())
            m_geometryChanged = true;
    }
    return CGfxMesh2D::Prepare(backend);
}

bool CGfxAnimatedCustom2D::Draw(const std::shared_ptr<IRenderer>& backend)
{
    if (!backend || !HasVertexBuffer(m_vertexRange) || !HasIndexBuffer(m_indexRange))
        return false;
    IRenderer& r = *backend;
    SGfxSavedStates saved;
    // One texture and at most one alpha texture, hence two stages.
    saved.Save(r, 2);
    r.SetWorldTransform(GetWorldMatrix());
    r.EnableZBuffer(false);
    ApplyBlendMode(r, m_blendMode, m_color);
    std::shared_ptr<CGfxImage> image = m_animation ? m_animation->GetCurrentImage() : m_image;
    if (image && image->GetAlphaTexture())
        SetupAlphaStage(r, 1, image->GetAlphaTexture(), 0);
    std::shared_ptr<ITexture> texture = image ? image->GetTexture() : nullptr;
    // A movie has no image, so its texture is taken directly. If neither is there, the mesh is
    // drawn with no texture.
    if (!image && m_animation)
        if (auto* movie = dynamic_cast<CGfxMoviePanel*>(m_animation.get()))
            texture = movie->GetTexture();
    r.SetTexture(0, texture);
    DrawMesh(r, 2);
    saved.Restore(r);
    return true;
}

bool CGfxAnimatedCustom2D::OnLoad()
{
    // The image or animation may differ from the one the coordinates were last mapped for.
    m_geometryChanged = true;
    if (m_animation)
        m_animation->Open();
    else
        m_image = AcquireNamedImage(m_textureName);
    return true;
}

bool CGfxAnimatedCustom2D::OnUnload()
{
    if (m_animation)
        m_animation->Close();
    return CGfxMesh2D::OnUnload();
}

void CGfxAnimatedCustom2D::ReleaseDeviceData()
{
    if (m_animation)
        m_animation->ReleaseDeviceData();
    CGfxMesh2D::ReleaseDeviceData();
}

void CGfxAnimatedCustom2D::RecreateDeviceData()
{
    if (m_animation)
        m_animation->RestoreDeviceData();
    CGfxMesh2D::RecreateDeviceData();
}

// Only advances the animation's time; Prepare notices a changed frame and rebuilds.
void CGfxAnimatedCustom2D::Update(float seconds)
{
    if (m_animation)
        m_animation->Tick(seconds);
}

// Switches between a still image and an animation: CreateAnimatedElement decides by the name, and
// without an element the name is used as an image. Before loading nothing is opened or acquired;
// OnLoad does that.
bool CGfxAnimatedCustom2D::SetTextureName(const std::string& name)
{
    m_textureName = name;
    m_geometryChanged = true;
    // The old animation is closed before the assignment below lets go of it.
    if (m_animation)
        m_animation->Close();
    m_animation = CreateAnimatedElement(name);
    // An animation advances in every update of the owner from now on.
    if (m_animation)
        WakeOwner();
    // The old still image goes in either case, so it cannot be drawn under the new name.
    m_image.reset();
    if (IsLoaded()) {
        if (m_animation)
            m_animation->Open();
        else
            m_image = AcquireNamedImage(name);
    }
    return true;
}

bool CGfxAnimatedCustom2D::SetFrame(int index)
{
    if (!m_animation)
        return false;
    // Another frame means other coordinates, so the mesh is built again even while the animation
    // stands still.
    m_geometryChanged = true;
    return CGfxAnimationControls::SetFrame(index);
}

} // namespace Tovik

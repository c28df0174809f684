// The swap games' board: a tile's glide, the point in a tile's parent frame, the marker copies of the
// effects, the builder's new tile and the editor's outline.
#include "minigames/framework/swap_board.h"

#include "core/zull.h"
#include "effects/particle_effect.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/hierarchy_lists.h"
#include "minigames/framework/minigames_library.h"
#include "platform/log.h"
#include "reflection/type_info.h"

namespace Tovik {

// Position, resting cell and target all become the same point, so no later Step moves the tile.
// The speed, the dragging flag and the render layer are left as they are; Step sets the last two
// itself on arrival.
void SSwapTileGlide::RestAt(CHierarchyObject2D& tile, const vec2& point)
{
    tile.SetPosition(point);
    resting = point;
    target = point;
    moving = false;
}

// Only records the glide: the tile moves in the Step calls that follow, and until it arrives
// resting still names the cell it left. TSwapGrid::FindAt passes over the tile meanwhile, since
// moving is set.
void SSwapTileGlide::GlideTo(CHierarchyObject2D& tile, const vec2& point, float unitsPerSecond)
{
    speed = unitsPerSecond;
    target = point;
    moving = true;
    // Held for the length of the glide; Step puts the tile on layer 7 when it arrives.
    tile.SetRenderLayer(13);
}

bool SSwapTileGlide::Step(CHierarchyObject2D& tile, float dt)
{
    if (!moving)
        return false;
    const float step = dt * speed;
    const vec2 at = tile.GetPosition();
    const float dx = target.x - at.x, dy = target.y - at.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    // The last stretch is snapped, not stepped, so the tile never overshoots and ends on exactly
    // the target's floats, which AllCorrect compares with ==. At speed 200 and dt 0.1 a step is
    // 20: from 50 away the tile goes to 30, then 10, then lands. A tile already on its target also
    // lands here, which keeps a zero distance out of the division below.
    if (distance <= step) {
        RestAt(tile, target);
        dragging = false;
        tile.SetRenderLayer(7);
        return true;
    }
    // Moves step units along the straight line: from (0, 0) to (30, 40) the distance is 50, so a
    // step of 20 gives (12, 16).
    tile.SetPosition(vec2{at.x + dx * step / distance, at.y + dy * step / distance});
    return false;
}

vec2 ScenePointInParentOf(CHierarchyObject2D& tile, const vec2& point)
{
    // The inverse of the world position: the parent's position plus its turned and scaled frame.
    const vec2 origin = tile.GetParentWorldPosition();
    // The conversion takes a vector, not a point, so the parent's origin is subtracted first.
    return tile.WorldVectorToParent(vec2{point.x - origin.x, point.y - origin.y});
}

namespace {

// Depth-first, parent before children; a match doesn't end the descent, so effects nested below it
// are found too.
void CollectNamedEffects(const std::shared_ptr<CHierarchyObject>& root, const std::string& name,
                         std::vector<std::shared_ptr<CParticleEffect2D>>& out)
{
    if (!root)
        return;
    if (std::shared_ptr<CParticleEffect2D> effect = CastByClassDescriptor<CParticleEffect2D>(root))
        if (effect->GetName() == name)
            out.push_back(effect);
    for (unsigned i = 0; i < root->GetChildCount(); ++i)
        CollectNamedEffects(root->GetChildObject(i), name, out);
}

} // namespace

std::vector<std::shared_ptr<CParticleEffect2D>>
FindNamedEffects(const std::shared_ptr<CHierarchyObject>& root, const std::string& name)
{
    std::vector<std::shared_ptr<CParticleEffect2D>> out;
    CollectNamedEffects(root, name, out);
    return out;
}

void AddMarkerCopy(const std::shared_ptr<CParticleEffect2D>& effect,
                   const std::shared_ptr<CHierarchyObject2D>& tile, const std::string& name)
{
    if (!effect || !tile || tile->FindChild(name))
        return;
    std::shared_ptr<CHierarchy> map = tile->GetOwner();
    if (!map)
        return;
    std::shared_ptr<CParticleEffect2D> copy =
        CastByClassDescriptor<CParticleEffect2D>(map->Clone(effect, tile));
    if (!copy)
        return;
    // The position is relative to the parent, so zero puts the copy on the tile's origin wherever
    // the source effect stood.
    copy->SetPosition(vec2{0.0f, 0.0f});
    // This name is what the FindChild test above and FindNamedEffects look for.
    copy->SetName(name);
}

void StopMarkers(const std::shared_ptr<CHierarchyObject>& root, const std::string& name)
{
    for (const std::shared_ptr<CParticleEffect2D>& effect : FindNamedEffects(root, name))
        effect->StopEmitters();
}

void ShowMarkers(const std::shared_ptr<CHierarchyObject>& tile, const std::string& name, int renderLayer)
{
    for (const std::shared_ptr<CParticleEffect2D>& effect : FindNamedEffects(tile, name)) {
        effect->SetRenderLayer(renderLayer);
        effect->ResumeEmitting();
    }
}

std::shared_ptr<CHierarchyObject2D> MakeSwapTile(CHierarchy* map,
                                                 const std::shared_ptr<CHierarchyObject>& game,
                                                 const std::string& className, const std::string& name,
                                                 uint32_t column, uint32_t row, const vec2& size)
{
    if (!map)
        return nullptr;
    std::shared_ptr<CHierarchyObject2D> tile =
        CastByClassDescriptor<CHierarchyObject2D>(map->CreateObjectByClassName(name, className, game));
    if (!tile)
        return nullptr;
    tile->SetWidth(size.x);
    tile->SetHeight(size.y);
    // Column 2, row 1 with size 64 x 48 gives (128, 48).
    tile->SetPosition(vec2{float(column) * size.x, float(row) * size.y});
    tile->SetPivotInCenter(true);
    return tile;
}

void DrawTileOutline(CHierarchyObject2D& tile, const std::vector<vec2>& points)
{
    IZull* core = TovikMinigamesObjectsLibrary::GetCore();
    std::shared_ptr<CGfxRenderer> renderer = core ? core->GetRenderer() : nullptr;
    if (!renderer || points.size() < 2)
        return;
    const color green{0.0f, 1.0f, 0.0f, 1.0f};
    // The remainder closes the outline: with four points the last line runs from point 3 to point
    // 0.
    for (size_t i = 0; i < points.size(); ++i)
        renderer->DrawDebugLine(tile.LocalToWorld(points[i], false),
                                tile.LocalToWorld(points[(i + 1) % points.size()], false), green);
}

} // namespace Tovik

// What a map draws, drawable by drawable, for the tests that compare a board as it was drawn with the same
// board read back from a save: which pictures, texts and meshes are shown, where (their corners on the
// screen), in what colour and alpha, with which texture, frame and text, each object's drawables in the
// order it draws them; and the differences between two such pictures, a line a drawable.
#pragma once

#include "gfx/gfx_custom_2d.h"
#include "gfx/gfx_image_2d.h"
#include "gfx/gfx_matrix.h"
#include "gfx/gfx_object.h"
#include "gfx/text_drawable.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object.h"
#include "hierarchy/hierarchy_object_2d.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace TovikTest {

using Tovik::color;
using Tovik::vec2;

// What one drawable draws: its kind with its texture, frame or text, its rectangle's corners on the screen,
// its colour and its layer.
struct SDrawn {
    std::string what;
    std::vector<vec2> corners;
    color colour;
};

inline std::string DescribeDrawn(const SDrawn& drawn)
{
    std::string text = drawn.what;
    char part[96];
    for (const vec2& corner : drawn.corners) {
        std::snprintf(part, sizeof part, " (%.1f, %.1f)", corner.x, corner.y);
        text += part;
    }
    std::snprintf(part, sizeof part, " colour %.2f %.2f %.2f alpha %.2f", drawn.colour.r, drawn.colour.g,
                  drawn.colour.b, drawn.colour.a);
    return text + part;
}

inline bool DrawnNear(float a, float b, float tolerance)
{
    return std::fabs(a - b) <= tolerance || (std::isnan(a) && std::isnan(b));
}

inline bool SameDrawn(const SDrawn& a, const SDrawn& b)
{
    if (a.what != b.what || a.corners.size() != b.corners.size())
        return false;
    for (size_t i = 0; i < a.corners.size(); ++i)
        if (!DrawnNear(a.corners[i].x, b.corners[i].x, 0.5f) ||
            !DrawnNear(a.corners[i].y, b.corners[i].y, 0.5f))
            return false;
    return DrawnNear(a.colour.r, b.colour.r, 0.02f) && DrawnNear(a.colour.g, b.colour.g, 0.02f) &&
           DrawnNear(a.colour.b, b.colour.b, 0.02f) && DrawnNear(a.colour.a, b.colour.a, 0.02f);
}

// The drawables of the subtree that are drawn, by their object's path of names and child indexes and their
// index among its drawables (an object's drawables are drawn in that order, each over the one before).
inline void CollectDrawn(const Tovik::HierarchyObjectPtr& object, const std::string& path,
                         std::map<std::string, SDrawn>& out)
{
    if (!object)
        return;
    if (auto owner = Tovik::CastByClassDescriptor<Tovik::CHierarchyObject2D>(object);
        owner && owner->GetGfxScene()) {
        const std::vector<std::shared_ptr<Tovik::IGfxObject2D>>& drawables = owner->GetDrawables();
        for (size_t i = 0; i < drawables.size(); ++i) {
            auto* gfx = dynamic_cast<Tovik::CGfxObject*>(drawables[i].get());
            // Shown as the renderer shows it: visible, and not of an alpha that blends to nothing (whether
            // its picture's file was found is the renderer's matter, not the board's).
            const int blend = drawables[i]->GetBlendMode();
            if (!gfx || !gfx->IsVisible() ||
                (drawables[i]->GetColor().a < 0.01f && (blend == 1 || blend == 2)))
                continue;
            SDrawn drawn;
            const Tovik::matrix4 world = gfx->GetWorldMatrix();
            float width = 0.0f, height = 0.0f;
            if (auto image = std::dynamic_pointer_cast<Tovik::IGfxImage2D>(drawables[i])) {
                drawn.what = "image " + image->GetTextureName() + " frame " +
                             std::to_string(image->GetFrameCount() > 1 ? image->GetCurrentFrame() : 0);
                width = image->GetWidth();
                height = image->GetHeight();
            } else if (auto text = std::dynamic_pointer_cast<Tovik::IGfxText2D>(drawables[i])) {
                drawn.what = "text \"" + text->GetText() + "\" in " + text->GetFontName();
            } else if (auto mesh = dynamic_cast<Tovik::CGfxMesh2D*>(gfx)) {
                drawn.what = "mesh of " + std::to_string(mesh->GetPositions().size()) + " points";
                for (const vec2& point : mesh->GetPositions())
                    drawn.corners.push_back(Tovik::TransformPoint(world, point));
            } else {
                drawn.what = "drawable";
            }
            drawn.what += " layer " + std::to_string(gfx->GetLayer());
            for (const vec2& corner : {vec2{0.0f, 0.0f}, vec2{width, 0.0f}, vec2{0.0f, height}})
                drawn.corners.push_back(Tovik::TransformPoint(world, corner));
            drawn.colour = drawables[i]->GetColor();
            out[path + " #" + std::to_string(i)] = drawn;
        }
    }
    for (unsigned i = 0; i < object->GetChildCount(); ++i) {
        const Tovik::HierarchyObjectPtr child = object->GetChildObject(i);
        if (child)
            CollectDrawn(child, path + "/" + child->GetName() + "[" + std::to_string(i) + "]", out);
    }
}

// What the map draws.
inline std::map<std::string, SDrawn> DrawnBy(const std::shared_ptr<Tovik::CHierarchy>& map)
{
    std::map<std::string, SDrawn> drawn;
    if (map && map->GetRoot())
        CollectDrawn(map->GetRoot(), map->GetRoot()->GetName(), drawn);
    return drawn;
}

// What differs between two pictures of the board, a line a drawable; empty when they are the same.
inline std::string DrawnDifferences(const std::map<std::string, SDrawn>& finished,
                                    const std::map<std::string, SDrawn>& read)
{
    std::string said;
    for (const auto& [key, drawn] : finished) {
        auto found = read.find(key);
        if (found == read.end())
            said += key + ": drawn at the finish, not read back: " + DescribeDrawn(drawn) + "\n";
        else if (!SameDrawn(drawn, found->second))
            said += key + ":\n  at the finish " + DescribeDrawn(drawn) + "\n  read back     " +
                    DescribeDrawn(found->second) + "\n";
    }
    for (const auto& [key, drawn] : read)
        if (finished.count(key) == 0)
            said += key + ": drawn read back, not at the finish: " + DescribeDrawn(drawn) + "\n";
    return said;
}

} // namespace TovikTest

// Where each shown widget of a board stands and how it is turned, by its place in the map, and the places of
// two runs of a board compared: what the tests of a board's pieces check a run by.
#pragma once

#include "hierarchy/hierarchy_object.h"
#include "widgets/widget.h"

#include <cmath>
#include <map>
#include <string>

namespace TovikTest {

// Where a shown widget stands and how it is turned.
struct SPiecePlace {
    Tovik::vec2 at;
    float rotation;
};
// The places by each widget's place in the map.
using PiecePlaces = std::map<std::string, SPiecePlace>;

// The object's place in the map: the names from the root down, each with its count among the earlier children
// of its name (a move or a carry may bring a piece to the front, which changes its child index).
inline std::string PathOf(const Tovik::HierarchyObjectPtr& object)
{
    std::string path;
    for (Tovik::HierarchyObjectPtr at = object; at; at = at->GetParentObject()) {
        Tovik::HierarchyObjectPtr parent = at->GetParentObject();
        unsigned same = 0;
        for (unsigned i = 0; parent && i < parent->GetChildCount() && parent->GetChildObject(i) != at; ++i)
            if (parent->GetChildObject(i) && parent->GetChildObject(i)->GetName() == at->GetName())
                ++same;
        path = at->GetName() + "#" + std::to_string(same) + "/" + path;
    }
    return path;
}
// The shown widgets of the subtree (the root included), with their places.
inline void CollectPlaces(const Tovik::HierarchyObjectPtr& root, PiecePlaces& places)
{
    if (!root)
        return;
    if (auto widget = Tovik::CastByClassDescriptor<Tovik::CWidget>(root); widget && widget->IsVisibleInTree())
        places[PathOf(root)] = SPiecePlace{widget->GetWorldPosition(), widget->GetRotation()};
    for (unsigned i = 0; i < root->GetChildCount(); ++i)
        CollectPlaces(root->GetChildObject(i), places);
}

// The places unlike those of the other run, one a line; a widget shown in one run and not in the other
// counts too.
inline std::string UnlikePlaces(const PiecePlaces& places, const PiecePlaces& expected)
{
    std::string unlike;
    for (const auto& [path, place] : expected) {
        auto now = places.find(path);
        if (now == places.end()) {
            unlike += "\n" + path + " not shown";
            continue;
        }
        const SPiecePlace& p = now->second;
        if (std::hypot(p.at.x - place.at.x, p.at.y - place.at.y) > 1.5f ||
            std::fabs(p.rotation - place.rotation) > 0.02f)
            unlike += "\n" + path + " at " + std::to_string(p.at.x) + ":" + std::to_string(p.at.y) +
                      " turned " + std::to_string(p.rotation) + "; expected at " +
                      std::to_string(place.at.x) + ":" + std::to_string(place.at.y) + " turned " +
                      std::to_string(place.rotation);
    }
    for (const auto& [path, place] : places)
        if (!expected.count(path))
            unlike += "\n" + path + " shown";
    return unlike;
}

} // namespace TovikTest

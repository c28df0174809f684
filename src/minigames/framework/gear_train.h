// Gear trains of gears set on pins: which gears mesh, how the motors' turn passes from gear to gear (each
// gear turning the other way, by the ratio of the radii), when a train jams, and the plain geometry of
// setting a gear down (pin masks, overlap with a neighbour, the rectangle a loose gear may lie in).
#pragma once

#include "core/math_types.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tovik {

// One gear of a train as one frame sees it: its radius, whether it is locked and its own speed (radians
// a second; a locked gear with a speed is a motor), and the gears it meshes with (indices).
struct SGearTrainGear {
    float radius = 0.0f;
    bool locked = false;
    float speed = 0.0f;
    std::vector<size_t> neighbours;
};

// What one frame of the trains gives: each gear's turn (radians) and its train's number (0: no train).
struct SGearTrainFrame {
    std::vector<float> increments;
    std::vector<int32_t> groups;
};

// How far apart two increments of one gear may be before the train jams.
inline constexpr float kGearJamTolerance = 0.01f;

// Runs the trains of the motors (indices into gears, in the order they were listed) for dt seconds. Each
// motor not yet reached by an earlier motor's train numbers its train (every gear it reaches through
// meshing) and drives it: a motor that is no longer locked or has no speed drives nothing; otherwise each
// gear takes -(radius of the gear that drives it / its own radius) x that gear's turn. A gear reached
// twice (a ring of gears, a second motor) must be asked for the turn it already has, within
// kGearJamTolerance, or the train jams: every gear of a jammed train stands still this frame and belongs
// to no train. Each gear is visited once a drive, so a gear of radius 0 or a ring never recurses without
// end.
void StepGearTrains(const std::vector<SGearTrainGear>& gears, const std::vector<size_t>& motors, float dt,
                    SGearTrainFrame& frame);

// Whether a gear of the mask may sit on a pin of the mask (they share a bit).
inline bool GearFitsPinMask(int32_t gearMask, int32_t pinMask)
{
    return (gearMask & pinMask) != 0;
}
// Whether two gears at the points with the radii mesh (their rims overlap).
bool GearsMesh(const vec2& a, float radiusA, const vec2& b, float radiusB);
// Whether two gears at the points overlap by more than a quarter of the smaller radius.
bool GearsOverlapTooFar(const vec2& a, float radiusA, const vec2& b, float radiusB);

// A rectangle a gear may be laid down in: its centre and size (screen units).
struct SGearRestArea {
    vec2 centre;
    vec2 size;
};
// Whether the area takes a gear of the radius dropped at the point: its centre lies within the area grown
// by the radius, or always when forced. distance is the point's distance from the area's centre.
bool GearRestAreaTakes(const SGearRestArea& area, const vec2& point, float radius, bool force,
                       float& distance);
// The point moved into the area shrunk by the radius, so the gear lies wholly inside it.
vec2 ClampIntoGearRestArea(const SGearRestArea& area, const vec2& point, float radius);

} // namespace Tovik

// Gear trains of gears set on pins: the numbering of each motor's train, the drive that passes the turn
// from gear to gear with the jam test, and the plain geometry of setting a gear down.
#include "minigames/framework/gear_train.h"

#include <algorithm>
#include <cmath>

namespace Tovik {

namespace GearTrain {
namespace {

struct SDrive {
    const std::vector<SGearTrainGear>& gears;
    SGearTrainFrame& frame;
    std::vector<bool> visited;

    bool IsMotor(size_t i) const { return gears[i].locked && gears[i].speed != 0.0f; }

    void Mark(size_t first, int32_t group)
    {
        // Depth first, neighbours in order, without recursion: a long train cannot exhaust the stack.
        std::vector<size_t> pending{first};
        while (!pending.empty()) {
            const size_t i = pending.back();
            pending.pop_back();
            if (frame.groups[i] != 0)
                continue;
            frame.groups[i] = group;
            const std::vector<size_t>& next = gears[i].neighbours;
            for (auto it = next.rbegin(); it != next.rend(); ++it)
                if (*it < gears.size() && frame.groups[*it] == 0)
                    pending.push_back(*it);
        }
    }

    // The turn angle of a gear of the radius passed on to gear i; false when it jams.
    bool Propagate(size_t i, float angle, float radius)
    {
        const float own = gears[i].radius;
        const float b = -(radius / own) * angle;
        if (IsMotor(i) || visited[i])
            return std::fabs(frame.increments[i] - b) < kGearJamTolerance;
        frame.increments[i] = b;
        visited[i] = true;
        for (size_t next : gears[i].neighbours)
            if (next < gears.size() && !Propagate(next, frame.increments[i], own))
                return false;
        return true;
    }

    // The motor's turn over its train; false when the train jams.
    bool Drive(size_t motor, float dt)
    {
        if (!IsMotor(motor))
            return true;
        frame.increments[motor] = gears[motor].speed * dt;
        visited[motor] = true;
        for (size_t next : gears[motor].neighbours)
            if (next < gears.size() && !Propagate(next, frame.increments[motor], gears[motor].radius))
                return false;
        return true;
    }

    void Clear(int32_t group)
    {
        for (size_t i = 0; i < gears.size(); ++i)
            if (frame.groups[i] == group) {
                frame.groups[i] = 0;
                frame.increments[i] = 0.0f;
            }
    }
};

} // namespace
} // namespace GearTrain

void StepGearTrains(const std::vector<SGearTrainGear>& gears, const std::vector<size_t>& motors, float dt,
                    SGearTrainFrame& frame)
{
    frame.increments.assign(gears.size(), 0.0f);
    frame.groups.assign(gears.size(), 0);
    GearTrain::SDrive drive{gears, frame, std::vector<bool>(gears.size(), false)};
    int32_t group = 1;
    for (size_t motor : motors) {
        if (motor >= gears.size() || frame.groups[motor] != 0)
            continue;
        drive.Mark(motor, group);
        if (!drive.Drive(motor, dt))
            drive.Clear(group);
        ++group;
    }
}

bool GearsMesh(const vec2& a, float radiusA, const vec2& b, float radiusB)
{
    return std::hypot(a.x - b.x, a.y - b.y) - (radiusA + radiusB) < 0.0f;
}

bool GearsOverlapTooFar(const vec2& a, float radiusA, const vec2& b, float radiusB)
{
    return std::hypot(a.x - b.x, a.y - b.y) - (radiusA + radiusB) < -0.25f * std::min(radiusA, radiusB);
}

bool GearRestAreaTakes(const SGearRestArea& area, const vec2& point, float radius, bool force,
                       float& distance)
{
    const float dx = area.centre.x - point.x, dy = area.centre.y - point.y;
    distance = std::hypot(dx, dy);
    if (force)
        return true;
    return std::fabs(dx) < area.size.x * 0.5f + radius && std::fabs(dy) < area.size.y * 0.5f + radius;
}

vec2 ClampIntoGearRestArea(const SGearRestArea& area, const vec2& point, float radius)
{
    vec2 out = point;
    const float right = area.centre.x + area.size.x * 0.5f - radius,
                left = area.centre.x - area.size.x * 0.5f + radius;
    const float bottom = area.centre.y + area.size.y * 0.5f - radius,
                top = area.centre.y - area.size.y * 0.5f + radius;
    if (out.x > right)
        out.x = right;
    else if (out.x < left)
        out.x = left;
    if (out.y > bottom)
        out.y = bottom;
    else if (out.y < top)
        out.y = top;
    return out;
}

} // namespace Tovik

// The part of a scenario that widgets drive (the movie panel's fire track, the progress bar's target).
// Scenarios live in a folder above the widgets, so their class implements this interface.
#pragma once

#include <memory>

namespace Tovik {

class CHierarchyObject;

class IScenarioTimeline {
public:
    virtual ~IScenarioTimeline() = default;
    // The current time and the duration cached by the last ComputeDuration, in seconds.
    virtual float GetTime() const = 0;
    virtual float GetDuration() const = 0;
    // The largest duration of the tracks, cached for GetDuration.
    virtual float ComputeDuration() = 0;
    // Moves every track to the time.
    virtual void SetTime(float t) = 0;
};

// The object as a scenario timeline; null when it is none (or empty).
IScenarioTimeline* AsScenarioTimeline(const std::shared_ptr<CHierarchyObject>& object);

} // namespace Tovik

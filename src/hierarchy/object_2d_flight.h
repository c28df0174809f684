// Flights of 2D objects: CObject2DFlight moves an object from a start point to an end point over time in
// a straight line, CObject2DSinFlight along a sine wave around that line.
#pragma once

#include "core/math_types.h"

#include <cstdint>
#include <memory>

namespace Tovik {

class CHierarchyObject2D;

class CObject2DFlight {
public:
    // Value is a time in seconds.
    static constexpr int32_t kByTime = 0;
    // Value is a speed in units per second.
    static constexpr int32_t kBySpeed = 1;

    CObject2DFlight() = default;
    virtual ~CObject2DFlight();

    // The point at t in 0..1 of the path.
    virtual bool GetPointAt(float t, vec2& out) const;
    // The duration of the path in seconds for the stored type and value; false when there is none.
    virtual bool GetFlightTime(float& seconds) const;

    // Stores the flight and derives its duration; false (and not running) for a type other than by time
    // or by speed, a speed that is not positive or a duration that is not positive. With global set the
    // points are world positions, otherwise positions in the parent's frame.
    bool Start(const std::shared_ptr<CHierarchyObject2D>& object, const vec2& start, const vec2& end,
               float value, bool global, int32_t type);
    // Advances the flight; at its end it finishes.
    void Update(float dt);
    // Puts the object on the end point and raises its "OnFlightFinished"; only while running.
    void Finish();
    bool IsRunning() const { return m_Running; }
    float GetDuration() const { return m_Duration; }
    // A flight of the story (a fly-to action's): a save as played writes the object where it lands, so that
    // a load finds it there rather than half-way.
    void KeepEndInSaves() { m_endInSaves = true; }
    bool KeepsEndInSaves() const { return m_endInSaves; }
    // The object's own "Position" where the flight puts it; false when the object is gone.
    bool GetLandingPosition(vec2& out) const;
    // The position the object had before a save's write put the landing in its place.
    vec2 m_positionAside;

protected:
    std::weak_ptr<CHierarchyObject2D> m_Object;
    bool m_Running = false;
    vec2 m_Start;
    vec2 m_End;
    float m_Value = 0.0f;
    bool m_Global = false;
    int32_t m_Type = kByTime;
    float m_Duration = 0.0f;
    float m_Elapsed = 0.0f;
    bool m_endInSaves = false;

private:
    void Place(CHierarchyObject2D& object, const vec2& point) const;
};

class CObject2DSinFlight : public CObject2DFlight {
public:
    // Amplitude: the largest sideways offset (negative starts to the other side); repetitions: the
    // number of half waves along the path.
    CObject2DSinFlight(float amplitude, int32_t repetitions)
        : m_Amplitude(amplitude), m_Repetitions(repetitions)
    {
    }
    ~CObject2DSinFlight() override;

    bool GetPointAt(float t, vec2& out) const override;
    bool GetFlightTime(float& seconds) const override;

    float GetAmplitude() const { return m_Amplitude; }
    int32_t GetRepetitions() const { return m_Repetitions; }

protected:
    float m_Amplitude = 0.0f;
    int32_t m_Repetitions = 0;
};

} // namespace Tovik

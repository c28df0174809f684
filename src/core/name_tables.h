// Name tables of small enumerations of other subsystems (input-filter kinds, game-event categories,
// actions and outcomes, walking directions, gestures) and the record that carries one game event from a
// scene object to the achievements tracker.
#pragma once

#include <memory>
#include <string>

namespace Tovik {

class CHierarchyObject;

std::string GetInputFilterKindName(unsigned int kind);
std::string GetGameEventCategoryName(unsigned int category);
std::string GetGameEventActionName(unsigned int action);
std::string GetGameEventOutcomeName(int outcome);
// Process-wide names built on the first call.
const std::string& GetWalkDirectionName(unsigned int index);
std::string GetGestureName(unsigned int id);

// One game event, copied by value from the reporter into the tracker's queue.
struct SGameEvent {
    SGameEvent(int action, int category);
    SGameEvent(int action, int category, std::shared_ptr<CHierarchyObject> object);
    SGameEvent(int action, int outcome, int category, std::shared_ptr<CHierarchyObject> object);
    // A copy of the event with its value set.
    SGameEvent(const SGameEvent& event, float value);
    SGameEvent(const SGameEvent&) = default;
    SGameEvent& operator=(const SGameEvent&) = default;

    int category = 0;
    // The object that reported the event; empty when the event names none.
    std::shared_ptr<CHierarchyObject> object;
    // Time of the event in seconds of play time.
    float value = 0.0f;
    bool hasValue = false;
    int action = 0;
    int outcome = 0;
};

} // namespace Tovik

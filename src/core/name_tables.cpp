// The name tables and the game-event record.
#include "core/name_tables.h"

#include <array>
#include <utility>

namespace Tovik {

// The value is the index into the table, so the order of the entries must follow the enumeration's
// values. Kind 4 and each value past the table, such as 12, both give "UNKNOWN", so a caller can't
// tell them apart.
std::string GetInputFilterKindName(unsigned int kind)
{
    static const char* const kNames[] = {"EVIDENCE",    "MINIGAME",  "HO_PUNISH", "INV_ITEM",
                                         "UNKNOWN",     "MATCHMANY", "CUTSCENE",  "CURSOR_ANIMATION",
                                         "SUDDEN_ZOOM", "MAPSWITCH", "TUTORIAL",  "INGAMEDIALOG"};
    if (kind < std::size(kNames))
        return kNames[kind];
    return "UNKNOWN";
}

// Category 0 is named "Unknown", while a value past the table, such as 11, gives an empty string.
std::string GetGameEventCategoryName(unsigned int category)
{
    static const char* const kNames[] = {"Unknown", "Achievement",  "Action",    "Friend",
                                         "Game",    "HiddenObject", "Hint",      "Item",
                                         "Level",   "Minigame",     "Difficulty"};
    if (category < std::size(kNames))
        return kNames[category];
    return std::string();
}

std::string GetGameEventActionName(unsigned int action)
{
    static const char* const kNames[] = {"None",    "Enter", "Leave",  "Start", "Finish",
                                         "Collect", "Use",   "Invite", "Move",  "Retry"};
    if (action < std::size(kNames))
        return kNames[action];
    // Action 16 lies apart from the run 0 to 9, so it is tested by itself; 10 to 15 fall through
    // to the empty string.
    if (action == 16)
        return "Change";
    return std::string();
}

std::string GetGameEventOutcomeName(int outcome)
{
    // The outcomes are sparse, so a switch takes the place of a table; 0x100, for one, has no name
    // and gives an empty string.
    switch (outcome) {
    case 0:
        return "None";
    case 0x200:
        return "Skip";
    case 0x300:
        return "Cancel";
    case 0x400:
        return "Good";
    case 0x500:
        return "Wrong";
    default:
        return std::string();
    }
}

const std::string& GetWalkDirectionName(unsigned int index)
{
    static const std::array<std::string, 12> kNames = {
        "Forward",       "Backward",       "Left", "Right", "Forward Left", "Forward Right",
        "Backward Left", "Backward Right", "None", "Idle",  "Auto",         "Custom"};
    // Static, because the function returns a reference that must outlive the call.
    static const std::string kEmpty;
    if (index < kNames.size())
        return kNames[index];
    return kEmpty;
}

std::string GetGestureName(unsigned int id)
{
    static const char* const kNames[] = {"Tap",      "Drag",        "Grab",   "Pinch",
                                         "Rotation", "FirstTouch",  "Flick",  "LongPress",
                                         "Press",    "SimpleTouch", "FourTap"};
    if (id < std::size(kNames))
        return kNames[id];
    // Ids 11 to 20 follow the table directly and become one digit: 13 gives '0' + 2,
    // "UserGesture2". A wider range would run past '9'.
    if (id >= 11 && id <= 20)
        return "UserGesture" + std::string(1, static_cast<char>('0' + (id - 11)));
    return "Unknown";
}

SGameEvent::SGameEvent(int action_, int category_) : category(category_), action(action_) {}

SGameEvent::SGameEvent(int action_, int category_, std::shared_ptr<CHierarchyObject> object_)
    : category(category_), object(std::move(object_)), action(action_)
{
}

// The outcome stands between action and category. All three are int, so arguments in the wrong
// order still compile.
SGameEvent::SGameEvent(int action_, int outcome_, int category_, std::shared_ptr<CHierarchyObject> object_)
    : category(category_), object(std::move(object_)), action(action_), outcome(outcome_)
{
}

// A constructor that delegates can't initialise members in the same list, so the value is set in
// the body, after the copy.
SGameEvent::SGameEvent(const SGameEvent& event, float value_) : SGameEvent(event)
{
    value = value_;
    // Set even for a value of 0, which tells an event at time 0 from one without a time.
    hasValue = true;
}

} // namespace Tovik

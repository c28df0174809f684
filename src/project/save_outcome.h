// How a unit the save hands its keeper ended, and the listener the keeper tells it to: all the save's policy
// needs to know of the keeper's results without the keeper's own header.
#pragma once

#include <memory>

namespace Tovik {

// What the policy keeps of a unit to compare the next one with; the keeper only hands it back once the
// unit is written whole.
struct SSaveKept;

// How a unit's job ended, told to the policy when the keeper takes it.
struct SSaveOutcome {
    bool written = true;
    // The system error number of a failure.
    int error = 0;
    // What the unit keeps (given with it), once it is written whole.
    std::shared_ptr<const SSaveKept> kept;
    // A unit handed after the failed one carries it and is being written now: it is the retry.
    bool retried = false;
};

// What the keeper tells the policy that hands it units.
class ISaveKeeperListener {
public:
    // A job's result was taken (on the game's thread).
    virtual void OnUnitResult(const SSaveOutcome& outcome) = 0;

protected:
    ~ISaveKeeperListener() = default;
};

} // namespace Tovik

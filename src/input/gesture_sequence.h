// Gesture sequences: the recognisers of one interaction (CGestureSequence) with their arbitration, and
// the input service's sequences by id with the touch-id mapping, feeding, ticks and expiry.
#pragma once

#include "input/gesture_recognizer.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace Tovik {

struct STouchInfo;
class IWidgetsInputManager;

class CGestureSequence {
public:
    // Asks the listener's GetExpectedGestures(sequence id) and creates one recogniser per id, ascending;
    // ids without a recogniser class add nothing.
    CGestureSequence(int sequenceId, const std::shared_ptr<IWidgetsInputManager>& listener);
    // A sequence over recognisers made elsewhere (kept in the given order).
    CGestureSequence(int sequenceId, std::vector<GestureRecognizerPtr> recognizers);
    // Releases the recognisers and ends the sequence in the widgets input manager of the engine's input
    // service.
    ~CGestureSequence();

    CGestureSequence(const CGestureSequence&) = delete;
    CGestureSequence& operator=(const CGestureSequence&) = delete;

    // OnTouch on every recogniser in list order, then Arbitrate.
    void Feed(const STouchInfo& touch);
    // Update(now) on every recogniser in list order (no arbitration).
    void Tick(std::uint32_t now);
    // Accepts the recognisers in state 1 that may fire, fails those that never may, cancels the running
    // gestures an accepted one conflicts with.
    void Arbitrate();

    // True when every recogniser is in a final state (2, 5, 6, 7), or there is none.
    bool IsFinished() const;

    int GetSequenceId() const { return m_sequenceId; }
    const std::vector<GestureRecognizerPtr>& GetRecognizers() const { return m_recognizers; }
    // The recogniser of the gesture id in this sequence, or null.
    IGestureRecognizer* FindRecognizer(int gestureId) const;

private:
    // Whether the candidate may fire now; when it may not, fail tells whether it never will.
    bool CanAccept(const IGestureRecognizer& candidate, bool& fail) const;
    void CancelConflicting(const IGestureRecognizer& accepted);

    std::vector<GestureRecognizerPtr> m_recognizers;
    int m_sequenceId = 0;
};

using GestureSequencePtr = std::shared_ptr<CGestureSequence>;

// The sequences of the input service by sequence id and the sequence id of every touch id, with the
// feeding of touch events, the time ticks and the expiry at the end of each dispatch.
class CGestureSequenceSet {
public:
    // Feeds a touch (its previous position and velocity already tracked): to its sequence when its id is
    // mapped to a live one; else, for a touch that begins, to the sequence the listener's BeginSequence
    // names (created when it does not exist yet); any other touch is dropped.
    void Feed(const STouchInfo& touch, const std::shared_ptr<IWidgetsInputManager>& listener);
    // A frame without input: Tick(now) on every sequence in ascending id, then Arbitrate on each.
    void Tick(std::uint32_t now);
    // Removes every sequence that is finished or that the listener no longer reports active, with the
    // touch ids mapped to it.
    void Expire(const std::shared_ptr<IWidgetsInputManager>& listener);
    // Removes every sequence and mapping.
    void Clear();

    const std::map<int, GestureSequencePtr>& GetSequences() const { return m_sequences; }
    GestureSequencePtr FindSequence(int sequenceId) const;
    // The sequence id a touch id is mapped to, or -1.
    int FindSequenceOfTouch(std::int32_t touchId) const;

private:
    std::map<int, GestureSequencePtr> m_sequences;
    std::map<std::int32_t, int> m_touchSequences;
};

} // namespace Tovik

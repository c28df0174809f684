// Gesture sequences: creation of the recognisers a sequence expects, feeding and ticks, the arbitration
// between recognisers that want to fire, and the input service's sequence maps with their expiry.
#include "input/gesture_sequence.h"

#include "core/zull.h"
#include "input/input_event.h"
#include "input/input_service.h"

#include <set>
#include <utility>
#include <vector>

namespace Tovik {

namespace {

// States in which a recogniser counts as active for the exclusion rules.
bool IsActiveState(int state)
{
    // The range spans states 1 to 5, so a gesture that has already fired (2) or ended (5) still
    // blocks the gestures it excludes; only undecided, cancelled and failed ones do not count.
    return state >= GESTURE_STATE_RECOGNIZED && state <= GESTURE_STATE_ENDED;
}

} // namespace

CGestureSequence::CGestureSequence(int sequenceId, const std::shared_ptr<IWidgetsInputManager>& listener)
    : m_sequenceId(sequenceId)
{
    // Without a listener the list stays empty, which IsFinished reports as finished, so the next
    // Expire removes the sequence.
    if (!listener)
        return;
    // The set drops duplicate ids and sorts them, which fixes the order in which recognisers are
    // fed, ticked and arbitrated.
    std::set<int> expected;
    listener->GetExpectedGestures(sequenceId, expected);
    const std::shared_ptr<IHighInputEventsListener> reports = listener;
    for (int gestureId : expected) {
        if (GestureRecognizerPtr recognizer = CreateGestureRecognizer(gestureId, sequenceId, reports))
            m_recognizers.push_back(std::move(recognizer));
    }
}

CGestureSequence::CGestureSequence(int sequenceId, std::vector<GestureRecognizerPtr> recognizers)
    : m_recognizers(std::move(recognizers)), m_sequenceId(sequenceId)
{
    // The loops below dereference every entry without a check, so null entries must not get into
    // the list.
    std::erase(m_recognizers, nullptr);
}

CGestureSequence::~CGestureSequence()
{
    // The recognisers go before the manager is told of the end. The engine, its input service or
    // the manager may already be gone, hence the null check at each step.
    m_recognizers.clear();
    IZull* engine = GetEngine();
    std::shared_ptr<IInput> input = engine ? engine->GetInput() : nullptr;
    std::shared_ptr<IWidgetsInputManager> manager = input ? input->GetWidgetsInputManager() : nullptr;
    if (manager)
        manager->EndSequence(m_sequenceId);
}

void CGestureSequence::Feed(const STouchInfo& touch)
{
    // A copy: the recognisers stay alive while their reports run, whatever the handlers do.
    const std::vector<GestureRecognizerPtr> recognizers = m_recognizers;
    for (const GestureRecognizerPtr& recognizer : recognizers)
        recognizer->OnTouch(touch);
    // Arbitration waits until every recogniser has seen the touch, so a release that makes the tap
    // fail can free a waiting drag in the same feed.
    Arbitrate();
}

void CGestureSequence::Tick(std::uint32_t now)
{
    const std::vector<GestureRecognizerPtr> recognizers = m_recognizers;
    for (const GestureRecognizerPtr& recognizer : recognizers)
        recognizer->Update(now);
}

void CGestureSequence::Arbitrate()
{
    const std::vector<GestureRecognizerPtr> recognizers = m_recognizers;
    // Winners are collected first and accepted afterwards, so no candidate is judged by states
    // that another's Accept changed in this pass. Fail, by contrast, is called inside the loop,
    // and later candidates see its result.
    std::vector<GestureRecognizerPtr> accepted;
    for (const GestureRecognizerPtr& candidate : recognizers) {
        if (candidate->GetState() != GESTURE_STATE_RECOGNIZED)
            continue;
        bool fail = false;
        if (CanAccept(*candidate, fail))
            accepted.push_back(candidate);
        else if (fail)
            candidate->Fail();
        // Otherwise it waits in state 1 and is asked again after the next feed or tick.
    }
    for (const GestureRecognizerPtr& recognizer : accepted) {
        // Cancelling comes first, so a running gesture is told of its cancellation before the new
        // one is accepted.
        CancelConflicting(*recognizer);
        recognizer->Accept();
    }
}

bool CGestureSequence::CanAccept(const IGestureRecognizer& candidate, bool& fail) const
{
    fail = false;
    // The first requirement that is neither cancelled nor failed decides. For a drag waiting on
    // the tap, a tap in state 7 is passed over, one in state 0 makes the drag wait, and one in
    // state 2 fails it for good.
    for (int gestureId : candidate.GetRequiredFailures()) {
        const IGestureRecognizer* other = FindRecognizer(gestureId);
        // A gesture this sequence does not expect cannot hold the candidate back.
        if (!other)
            continue;
        const int state = other->GetState();
        if (state == GESTURE_STATE_CANCELLED || state == GESTURE_STATE_FAILED)
            continue;
        // Fired or ended: the candidate never may; still undecided or running: it waits.
        fail = state == GESTURE_STATE_FIRED || state == GESTURE_STATE_ENDED;
        return false;
    }
    for (int gestureId : candidate.GetExcludingGestures()) {
        const IGestureRecognizer* other = FindRecognizer(gestureId);
        if (other && IsActiveState(other->GetState())) {
            fail = true;
            return false;
        }
    }
    // Exclusion can be declared from either side: above, the candidate names what blocks it; here,
    // an active recogniser names what it blocks. A grab in states 1 to 5 fails a recognised tap
    // this way.
    for (const GestureRecognizerPtr& other : m_recognizers) {
        if (other.get() == &candidate || !IsActiveState(other->GetState()))
            continue;
        if (other->GetExcludedGestures().count(candidate.GetGestureId()) != 0) {
            fail = true;
            return false;
        }
    }
    return true;
}

void CGestureSequence::CancelConflicting(const IGestureRecognizer& accepted)
{
    const GestureIdSet acceptedSimultaneous = accepted.GetSimultaneousGestures();
    const std::vector<GestureRecognizerPtr> recognizers = m_recognizers;
    for (const GestureRecognizerPtr& other : recognizers) {
        if (other.get() == &accepted || other->IsDiscrete())
            continue;
        const int state = other->GetState();
        if (state != GESTURE_STATE_BEGAN && state != GESTURE_STATE_CHANGED)
            continue;
        // One side naming the other is enough for both to run on, so a simple touch survives an
        // accepted drag even if the drag does not list it.
        if (acceptedSimultaneous.count(other->GetGestureId()) != 0 ||
            other->GetSimultaneousGestures().count(accepted.GetGestureId()) != 0)
            continue;
        other->Cancel();
    }
}

bool CGestureSequence::IsFinished() const
{
    for (const GestureRecognizerPtr& recognizer : m_recognizers) {
        if (!IsFinalGestureState(recognizer->GetState()))
            return false;
    }
    return true;
}

IGestureRecognizer* CGestureSequence::FindRecognizer(int gestureId) const
{
    // The returned pointer does not own the recogniser and is valid only while the list keeps it.
    for (const GestureRecognizerPtr& recognizer : m_recognizers) {
        if (recognizer->GetGestureId() == gestureId)
            return recognizer.get();
    }
    return nullptr;
}

// ---- the input service's sequences ----

void CGestureSequenceSet::Feed(const STouchInfo& touch, const std::shared_ptr<IWidgetsInputManager>& listener)
{
    // A touch mapped to a sequence that no longer exists falls through: if it begins, it is mapped
    // anew below, otherwise it is dropped.
    const auto mapped = m_touchSequences.find(touch.id);
    if (mapped != m_touchSequences.end()) {
        // A local reference keeps the sequence alive should a handler clear the set.
        if (GestureSequencePtr sequence = FindSequence(mapped->second)) {
            sequence->Feed(touch);
            return;
        }
    }
    if (touch.phase != TOUCH_PHASE_BEGAN || !listener)
        return;
    // The listener may return the id of a live sequence; a second finger then joins the first
    // one's recognisers, as pinch and rotation need.
    const int sequenceId =
        listener->BeginSequence(touch.position.x, touch.position.y, touch.id == MOUSE_TOUCH_ID);
    m_touchSequences[touch.id] = sequenceId;
    GestureSequencePtr sequence = FindSequence(sequenceId);
    if (!sequence) {
        sequence = std::make_shared<CGestureSequence>(sequenceId, listener);
        m_sequences[sequenceId] = sequence;
    }
    sequence->Feed(touch);
}

void CGestureSequenceSet::Tick(std::uint32_t now)
{
    // Handlers may change the map during the loops, so they run over a copy that also keeps the
    // sequences alive.
    std::vector<GestureSequencePtr> sequences;
    sequences.reserve(m_sequences.size());
    for (const auto& entry : m_sequences)
        sequences.push_back(entry.second);
    for (const GestureSequencePtr& sequence : sequences)
        sequence->Tick(now);
    // Every sequence gets the new time before the first arbitration can run any accept or cancel.
    for (const GestureSequencePtr& sequence : sequences)
        sequence->Arbitrate();
}

void CGestureSequenceSet::Expire(const std::shared_ptr<IWidgetsInputManager>& listener)
{
    std::vector<GestureSequencePtr> removed;
    for (auto it = m_sequences.begin(); it != m_sequences.end();) {
        // The id is copied because the erase below destroys the map entry, while the touch loop
        // still needs it.
        const int sequenceId = it->first;
        if (it->second->IsFinished() || !listener || !listener->IsSequenceActive(sequenceId)) {
            // Destroying a sequence calls EndSequence on the manager, so the last reference is
            // held back until the loop is done.
            removed.push_back(std::move(it->second));
            it = m_sequences.erase(it);
            // Several fingers can share one sequence, so the whole touch map is searched.
            for (auto touch = m_touchSequences.begin(); touch != m_touchSequences.end();) {
                if (touch->second == sequenceId)
                    touch = m_touchSequences.erase(touch);
                else
                    ++touch;
            }
        } else {
            ++it;
        }
    }
    // The removed sequences end in the manager here, once the maps are consistent.
    removed.clear();
}

void CGestureSequenceSet::Clear()
{
    std::map<int, GestureSequencePtr> sequences;
    // The swap delays the sequences' destructors to the end of the function, when both member maps
    // are already empty.
    sequences.swap(m_sequences);
    m_touchSequences.clear();
}

GestureSequencePtr CGestureSequenceSet::FindSequence(int sequenceId) const
{
    const auto it = m_sequences.find(sequenceId);
    return it != m_sequences.end() ? it->second : nullptr;
}

int CGestureSequenceSet::FindSequenceOfTouch(std::int32_t touchId) const
{
    // This consults the touch map alone and does not check that the sequence still exists.
    const auto it = m_touchSequences.find(touchId);
    return it != m_touchSequences.end() ? it->second : -1;
}

} // namespace Tovik

// The low-level event queue: one record per platform call, touch emulation of the mouse in the
// touch-emulation modes, the high-nibble drop and copy rules, and merging of consecutive moves.
#include "input/input_event_queue.h"

#include "core/string_utils.h"
#include "core/zull.h"
#include "input/input_service.h"
#include "input/key_codes.h"

namespace Tovik {

namespace {

// Turns platform key, pointer and touch calls into records and passes them through Queue, which
// appends the record, reads the owner's input mode, lets EmulateTouch rewrite or replace it, and
// lets MergeLastMoves fold the last two entries. These steps work on the end of the list, so their
// order matters. The emulation state below is shared by all queues of the process, while the
// suspend and resume flags belong to one queue and decide whether a record gets in at all.
enum class ESecondFinger { None, Mirrored, Offset };

// The touch emulation's memory across calls, once for the process.
struct STouchEmulation {
    // Follows button 0 as EmulateTouch sees it; mouse moves become touch moves only while it is
    // set.
    bool leftButtonHeld = false;
    ESecondFinger secondFinger = ESecondFinger::None;
    // Vector from the first finger to the second, fixed at the press and read only for Offset.
    vec2 secondFingerOffset;
};

STouchEmulation& Emulation()
{
    static STouchEmulation emulation;
    return emulation;
}

SLowLevelInputEvent MakeRecord(std::uint32_t type)
{
    SLowLevelInputEvent record;
    record.type = type;
    record.key = KEY_NONE;
    return record;
}

SLowLevelInputEvent MakeEmulatedTouch(std::int32_t id, const vec2& position, std::uint32_t phase,
                                      std::uint32_t time)
{
    SLowLevelInputEvent touch = MakeRecord(LOW_LEVEL_EVENT_TOUCH);
    touch.touch.id = id;
    touch.touch.position = position;
    touch.touch.phase = phase;
    touch.touch.time = time;
    return touch;
}

// Where the second finger is for the first finger at p, with the window centre c.
vec2 SecondFingerPosition(const vec2& p, const vec2& c)
{
    // With the centre at (400, 300) and a press at (300, 200), the second finger starts at (500,
    // 400), an offset of (200, 200). When the first moves to (310, 200), Mirrored gives (490, 400)
    // and Offset gives (510, 400). Callers check for None first, because None would fall through
    // to the offset.
    const STouchEmulation& emulation = Emulation();
    if (emulation.secondFinger == ESecondFinger::Mirrored)
        return {p.x - 2.0f * (p.x - c.x), p.y - 2.0f * (p.y - c.y)};
    return {p.x + emulation.secondFingerOffset.x, p.y + emulation.secondFingerOffset.y};
}

} // namespace

void ResetTouchEmulationState()
{
    Emulation() = STouchEmulation{};
}

CLowLevelInput::CLowLevelInput(const std::weak_ptr<IInput>& owner) : m_owner(owner) {}

CLowLevelInput::~CLowLevelInput() = default;

void CLowLevelInput::OnSourceChanged()
{
    // The queue holds its owner weakly; the lock keeps the service alive during the call, and a
    // service already gone is skipped.
    if (auto owner = m_owner.lock())
        owner->RefreshSource();
}

void CLowLevelInput::OnKeyDown(int key, std::uint32_t flags)
{
    SLowLevelInputEvent record = MakeRecord(LOW_LEVEL_EVENT_KEY_DOWN);
    record.key = static_cast<std::uint32_t>(key);
    record.flags = flags;
    Queue(record);
}

void CLowLevelInput::OnKeyUp(int key, std::uint32_t flags)
{
    SLowLevelInputEvent record = MakeRecord(LOW_LEVEL_EVENT_KEY_UP);
    record.key = static_cast<std::uint32_t>(key);
    record.flags = flags;
    Queue(record);
}

void CLowLevelInput::OnChar(std::uint32_t code)
{
    SLowLevelInputEvent record = MakeRecord(LOW_LEVEL_EVENT_CHAR);
    record.character = code;
    Queue(record);
}

void CLowLevelInput::OnMouseButtonDown(const vec2& position, int button, std::uint32_t flags)
{
    // The move goes first, so the pointer is already at the press position when the button event
    // is handled. In touch emulation this move is swallowed if the left button was up.
    OnMouseMove(position, flags);
    SLowLevelInputEvent record = MakeRecord(LOW_LEVEL_EVENT_MOUSE_BUTTON_DOWN);
    record.position = position;
    record.button = static_cast<std::uint32_t>(button);
    record.flags = flags;
    record.touch.time = GetTickMs();
    Queue(record);
}

void CLowLevelInput::OnMouseButtonUp(const vec2& position, int button, std::uint32_t flags)
{
    // In touch emulation with the left button held, this becomes a last touch move at the release
    // position, ahead of the touch end.
    OnMouseMove(position, flags);
    SLowLevelInputEvent record = MakeRecord(LOW_LEVEL_EVENT_MOUSE_BUTTON_UP);
    record.position = position;
    record.button = static_cast<std::uint32_t>(button);
    record.flags = flags;
    record.touch.time = GetTickMs();
    Queue(record);
}

void CLowLevelInput::OnMouseMove(const vec2& position, std::uint32_t flags)
{
    SLowLevelInputEvent record = MakeRecord(LOW_LEVEL_EVENT_MOUSE_MOVE);
    record.position = position;
    record.flags = flags;
    record.touch.time = GetTickMs();
    Queue(record);
}

void CLowLevelInput::OnMouseWheel(float amount, std::uint32_t flags)
{
    SLowLevelInputEvent record = MakeRecord(LOW_LEVEL_EVENT_WHEEL);
    record.wheelAmount = amount;
    record.flags = flags;
    Queue(record);
}

void CLowLevelInput::OnPointerCaptured()
{
    Queue(MakeRecord(LOW_LEVEL_EVENT_POINTER_CAPTURED));
}

void CLowLevelInput::OnPointerReleased()
{
    Queue(MakeRecord(LOW_LEVEL_EVENT_POINTER_RELEASED));
}

void CLowLevelInput::QueueTouch(std::int32_t id, const vec2& position, std::uint32_t flags,
                                std::uint32_t phase)
{
    SLowLevelInputEvent record = MakeEmulatedTouch(id, position, phase, GetTickMs());
    record.flags = flags;
    Queue(record);
}

void CLowLevelInput::OnTouchBegin(std::int32_t id, const vec2& position, std::uint32_t flags)
{
    QueueTouch(id, position, flags, TOUCH_PHASE_BEGAN);
}

void CLowLevelInput::OnTouchEnd(std::int32_t id, const vec2& position, std::uint32_t flags)
{
    QueueTouch(id, position, flags, TOUCH_PHASE_ENDED);
}

void CLowLevelInput::OnTouchMove(std::int32_t id, const vec2& position, std::uint32_t flags)
{
    QueueTouch(id, position, flags, TOUCH_PHASE_MOVED);
}

void CLowLevelInput::OnTouchCancel(std::int32_t id, const vec2& position, std::uint32_t flags)
{
    QueueTouch(id, position, flags, TOUCH_PHASE_CANCELLED);
}

namespace {

// The engine's foreground switch: music, sounds and the background cursor.
void SetEngineInteractive(bool interactive)
{
    if (IZull* engine = GetEngine())
        engine->SetInteractive(interactive);
}

} // namespace

void CLowLevelInput::OnFocusGained()
{
    SetEngineInteractive(true);
}

void CLowLevelInput::OnFocusLost()
{
    SetEngineInteractive(false);
}

void CLowLevelInput::OnApplicationResume()
{
    SetEngineInteractive(true);
    // Queueing stays off here; CompleteResume turns it on, so input arriving between the resume
    // and that call is dropped.
    m_resumePending = true;
}

void CLowLevelInput::OnApplicationSuspend()
{
    SetEngineInteractive(false);
    // Records already in the queue stay there; only later ones are refused.
    m_queueingEnabled = false;
    // Cancels a resume not yet completed, so that a following CompleteResume cannot enable
    // queueing while the application is suspended.
    m_resumePending = false;
}

bool CLowLevelInput::IsCheatProfileActive()
{
    // The project's cheat-profile flag; the engine has no project yet.
    return false;
}

void CLowLevelInput::CompleteResume()
{
    // Without a pending resume this does nothing, so it can be called on every update.
    if (!m_resumePending)
        return;
    m_queueingEnabled = true;
    m_resumePending = false;
}

void CLowLevelInput::Queue(const SLowLevelInputEvent& record)
{
    if (!m_queueingEnabled)
        return;
    m_queue.push_back(record);
    // Without an owner the mode counts as 0: the record is queued as it came and only merging
    // applies.
    const auto owner = m_owner.lock();
    const std::uint32_t mode = owner ? owner->GetInputMode() : 0u;
    if (mode != 0) {
        const std::uint32_t low = mode & 0x0F;
        bool converted = false;
        if (low == INPUT_MODE_TOUCH_EMULATION)
            converted = EmulateTouch(record);
        else if (low != INPUT_MODE_MOUSE)
            return; // the event stays as it came and nothing is merged
        const std::uint32_t high = mode & 0xF0;
        // An unconverted record is still the last entry, since EmulateTouch leaves the queue alone
        // when it returns false, so pop_back removes just that one. The copy in the next branch
        // goes behind the touches made from it, and it also brings back events that the emulation
        // swallowed.
        if (high == INPUT_MODE_DROP_UNCONVERTED && !converted && !m_queue.empty())
            m_queue.pop_back();
        else if (high == INPUT_MODE_KEEP_ORIGINAL && converted)
            m_queue.push_back(record);
    }
    MergeLastMoves();
}

// Expects the record to be the last entry of the queue already. True means handled, which covers
// swallowed events as well as rewritten ones. The record must not be a reference into the queue,
// because it is read after the entry may have been changed.
bool CLowLevelInput::EmulateTouch(const SLowLevelInputEvent& record)
{
    STouchEmulation& emulation = Emulation();
    // A std::list reference stays valid while second fingers are appended, but not after pop_back,
    // so the branches that pop do not use it again.
    SLowLevelInputEvent& e = m_queue.back();
    const vec2 p = record.position;
    vec2 centre;
    if (auto owner = m_owner.lock()) {
        if (auto source = owner->GetInputSource()) {
            const vec2 size = source->GetWindowSize();
            centre = {size.x * 0.5f, size.y * 0.5f};
        }
    }
    const std::uint32_t now = GetTickMs();
    switch (record.type) {
    case LOW_LEVEL_EVENT_MOUSE_BUTTON_DOWN:
    case LOW_LEVEL_EVENT_MOUSE_BUTTON_UP: {
        // Buttons other than the left one have no touch counterpart and are swallowed.
        if (record.button != 0) {
            m_queue.pop_back();
            return true;
        }
        const bool down = record.type == LOW_LEVEL_EVENT_MOUSE_BUTTON_DOWN;
        e.type = LOW_LEVEL_EVENT_TOUCH;
        e.touch.id = 0;
        e.touch.phase = down ? TOUCH_PHASE_BEGAN : TOUCH_PHASE_ENDED;
        e.touch.position = p;
        e.touch.time = now;
        emulation.leftButtonHeld = down;
        // The flags must equal exactly one modifier: Ctrl gives a mirrored finger, Shift one at a
        // fixed offset, and Ctrl with Shift none.
        if (down && (record.flags == INPUT_MODIFIER_CONTROL || record.flags == INPUT_MODIFIER_SHIFT)) {
            SLowLevelInputEvent second = e;
            second.touch.id = 1;
            const vec2 mirrored{p.x - 2.0f * (p.x - centre.x), p.y - 2.0f * (p.y - centre.y)};
            second.touch.position = mirrored;
            emulation.secondFingerOffset = {mirrored.x - p.x, mirrored.y - p.y};
            emulation.secondFinger =
                record.flags == INPUT_MODIFIER_CONTROL ? ESecondFinger::Mirrored : ESecondFinger::Offset;
            m_queue.push_back(second);
        } else if (!down && emulation.secondFinger != ESecondFinger::None) {
            SLowLevelInputEvent second = e;
            second.touch.id = 1;
            // Must come before the reset to None, since the position depends on the finger's mode.
            second.touch.position = SecondFingerPosition(p, centre);
            emulation.secondFinger = ESecondFinger::None;
            m_queue.push_back(second);
        }
        return true;
    }
    case LOW_LEVEL_EVENT_MOUSE_MOVE:
        // A mouse hovering without a press has no touch equivalent.
        if (!emulation.leftButtonHeld) {
            m_queue.pop_back();
            return true;
        }
        e.type = LOW_LEVEL_EVENT_TOUCH;
        e.touch.id = 0;
        e.touch.phase = TOUCH_PHASE_MOVED;
        e.touch.position = p;
        e.touch.time = now;
        // Both fingers move on each mouse move, the first one queued ahead of the second.
        if (emulation.secondFinger != ESecondFinger::None) {
            SLowLevelInputEvent second = e;
            second.touch.id = 1;
            second.touch.position = SecondFingerPosition(p, centre);
            m_queue.push_back(second);
        }
        return true;
    case LOW_LEVEL_EVENT_WHEEL:
    case LOW_LEVEL_EVENT_POINTER_CAPTURED:
    case LOW_LEVEL_EVENT_POINTER_RELEASED:
        m_queue.pop_back();
        return true;
    case LOW_LEVEL_EVENT_KEY_DOWN:
    case LOW_LEVEL_EVENT_KEY_UP:
        // Only the key press makes the tap; the release of the digit falls to the switch below and
        // stays unconverted.
        if (record.type == LOW_LEVEL_EVENT_KEY_DOWN && record.key == KEY_0) {
            // Digit 0 taps a third finger at (100, 100).
            m_queue.pop_back();
            m_queue.push_back(MakeEmulatedTouch(2, {100.0f, 100.0f}, TOUCH_PHASE_BEGAN, now));
            m_queue.push_back(MakeEmulatedTouch(2, {100.0f, 100.0f}, TOUCH_PHASE_ENDED, now));
            return true;
        }
        if (record.type == LOW_LEVEL_EVENT_KEY_DOWN && record.key == KEY_9) {
            // Digit 9 taps four fingers.
            m_queue.pop_back();
            // The outer loop runs over the phases, so all four touches, at 100, 110, 120 and 130
            // on both axes, are down together before the first one ends.
            for (std::uint32_t phase : {TOUCH_PHASE_BEGAN, TOUCH_PHASE_ENDED}) {
                for (std::int32_t id = 0; id < 4; ++id) {
                    const float at = 100.0f + 10.0f * static_cast<float>(id);
                    m_queue.push_back(MakeEmulatedTouch(id, {at, at}, phase, now));
                }
            }
            return true;
        }
        // Press and release are remapped alike, so a device key that goes down also comes up.
        switch (record.key) {
        case KEY_HOME:
            e.key = KEY_DEVICE_1;
            return true;
        case KEY_PAGE_UP:
            e.key = KEY_DEVICE_2;
            return true;
        case KEY_PAGE_DOWN:
            e.key = KEY_DEVICE_3;
            return true;
        case KEY_END:
            e.key = KEY_DEVICE_4;
            return true;
        default:
            return false;
        }
    default:
        return false;
    }
}

// Looks only at the last two entries; since Queue calls it after each append, a run of moves
// shrinks step by step into one record.
void CLowLevelInput::MergeLastMoves()
{
    if (m_queue.size() < 2)
        return;
    auto newer = std::prev(m_queue.end());
    auto older = std::prev(newer);
    // Ids must match, so the alternating moves of two emulated fingers are not merged. A press or
    // release in between also stops merging, which keeps the order of events.
    if (older->type == LOW_LEVEL_EVENT_TOUCH && newer->type == LOW_LEVEL_EVENT_TOUCH &&
        older->touch.phase == TOUCH_PHASE_MOVED && newer->touch.phase == TOUCH_PHASE_MOVED &&
        older->touch.id == newer->touch.id) {
        // The older record takes over the newest position and time, so velocity is later computed
        // over the whole merged stretch.
        older->touch.position = newer->touch.position;
        older->touch.time = newer->touch.time;
        m_queue.erase(newer);
    } else if (older->type == LOW_LEVEL_EVENT_MOUSE_MOVE && newer->type == LOW_LEVEL_EVENT_MOUSE_MOVE) {
        older->position = newer->position;
        older->flags = newer->flags;
        m_queue.erase(newer);
    }
}

} // namespace Tovik

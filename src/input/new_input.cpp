// The input service: source attachment, modes, polling queries, the per-frame dispatch of the low-level
// queue to the widgets input manager, the key table with its modifier synchronisation, and resets.
#include "input/new_input.h"

#include "core/string_utils.h"
#include "core/zull.h"
#include "input/cursor.h"
#include "input/input_event_queue.h"
#include "input/key_codes.h"

#include <bit>

namespace Tovik {

namespace {

// Turns queued platform events into per-frame input state and calls on the widgets input manager.
// The platform source writes to the low-level queue. Once a frame Update has the source report
// pointer entry or exit, then Dispatch drains the queue, converts positions with the transformer,
// records the result in m_state and passes it on. Left-button mouse input also runs through the
// touch path, so gestures can be fed by either device. Attaching a source, changing the mode or
// changing the hierarchy goes through Reset, so no held key or gesture survives the switch. Init
// has to run first, since it creates the queue that RefreshSource hands to the source.
bool IsValidMode(std::uint32_t mode)
{
    // Zero, or exactly one bit in each half of the low byte: 0x11 and 0x24 pass, while 0x01 has no
    // bit in the high half and 0x31 has two, so both fail. The last test refuses bits above the
    // byte, which the two masks cannot see.
    return mode == 0 ||
           (std::popcount(mode & 0x0Fu) == 1 && std::popcount(mode & 0xF0u) == 1 && mode <= 0xFF);
}

} // namespace

void CInputPositionsTransformer::SetClampRect(const vec2& minimum, const vec2& maximum)
{
    m_clampMin = minimum;
    m_clampMax = maximum;
}

void CInputPositionsTransformer::SetInsideRect(const vec2& minimum, const vec2& maximum)
{
    m_insideMin = minimum;
    m_insideMax = maximum;
}

// Shifts, scales, then clamps. The inside answer is taken before the clamp, because afterwards a
// point far outside could look as if it lay in the rectangle. With offset 10 and scale 2, x = 15
// becomes (15 - 10) * 2 = 10.
vec2 CInputPositionsTransformer::Transform(const vec2& point)
{
    vec2 q{(point.x - m_offset.x) * m_scale.x, (point.y - m_offset.y) * m_scale.y};
    // Written with <= and < so that a NaN counts as outside.
    m_lastInside = m_insideMin.x <= q.x && m_insideMin.y <= q.y && q.x < m_insideMax.x && q.y < m_insideMax.y;
    // The minimum is applied after the maximum, so it wins should the two ever cross. A NaN fails
    // all four comparisons and is returned unchanged.
    if (q.x > m_clampMax.x)
        q.x = m_clampMax.x;
    if (q.y > m_clampMax.y)
        q.y = m_clampMax.y;
    if (q.x < m_clampMin.x)
        q.x = m_clampMin.x;
    if (q.y < m_clampMin.y)
        q.y = m_clampMin.y;
    return q;
}

CNewInput::CNewInput() = default;

CNewInput::~CNewInput()
{
    // The sequences end in the manager while it still exists.
    m_state.sequences.Clear();
    m_listener.reset();
    m_lowLevelInput.reset();
}

bool CNewInput::Init(const std::shared_ptr<CNewInput>& self,
                     const std::shared_ptr<IWidgetsInputManager>& listener)
{
    m_self = self;
    m_capabilities = 0;
    m_mode = 0;
    m_onScreenKeyboardShown = false;
    // The queue gets only a weak reference to the service. The service owns the queue, so a shared
    // one would form a cycle and neither would be destroyed.
    m_lowLevelInput = std::make_shared<CLowLevelInput>(std::weak_ptr<IInput>(self));
    m_listener = listener;
    return true;
}

void CNewInput::SetInputSource(const std::shared_ptr<ILowLevelInputSource>& source)
{
    // The previous source is detached first, otherwise two sources would feed the same queue.
    // Setting the current source again skips this and only refreshes it.
    if (auto old = m_source.lock(); old && old != source)
        old->SetListener(nullptr);
    m_source = source;
    RefreshSource();
}

// Also serves to detach: with no live source the capabilities drop to 0. The state is reset first
// because keys and buttons held on the old source would get no release from the new one.
void CNewInput::RefreshSource()
{
    Reset(false);
    if (auto source = m_source.lock()) {
        m_capabilities = source->GetCapabilities();
        source->SetListener(m_lowLevelInput);
    } else {
        m_capabilities = 0;
    }
}

bool CNewInput::IsMouseAvailable()
{
    // Touch emulation swaps the two answers: the mouse is reported as absent here and
    // IsTouchAvailable reports touch as present, whatever the source's capability bits say.
    return (m_capabilities & INPUT_CAPABILITY_MOUSE) != 0 && (m_mode & INPUT_MODE_TOUCH_EMULATION) == 0;
}

bool CNewInput::HasKeyboardCapability()
{
    return (m_capabilities & (INPUT_CAPABILITY_2 | INPUT_CAPABILITY_ON_SCREEN_KEYBOARD)) != 0;
}

bool CNewInput::IsTouchAvailable()
{
    return (m_capabilities & INPUT_CAPABILITY_TOUCH) != 0 || (m_mode & INPUT_MODE_TOUCH_EMULATION) != 0;
}

void CNewInput::SetInputMode(std::uint32_t mode)
{
    // An unchanged or invalid mode returns before the reset, so repeating the current mode does
    // not drop held keys or running gestures.
    if (mode == m_mode || !IsValidMode(mode))
        return;
    Reset(false);
    m_mode = mode;
}

bool CNewInput::ShowOnScreenKeyboard()
{
    // Without a live source nothing is asked and the last known answer is returned.
    if (auto source = m_source.lock())
        m_onScreenKeyboardShown = source->ShowOnScreenKeyboard();
    return m_onScreenKeyboardShown;
}

void CNewInput::HideOnScreenKeyboard()
{
    m_onScreenKeyboardShown = false;
    if (auto source = m_source.lock())
        source->HideOnScreenKeyboard();
}

bool CNewInput::IsPointerOverWindow()
{
    auto source = m_source.lock();
    return source && source->IsCursorOverWindow();
}

bool CNewInput::IsKeyDown(std::uint32_t key)
{
    return key < ENGINE_KEY_COUNT && m_state.keys[key].down;
}

std::string CNewInput::GetKeyName(std::uint32_t key)
{
    return Tovik::GetKeyName(key);
}

char CNewInput::KeyToChar(std::uint32_t key)
{
    return Tovik::KeyToChar(key);
}

std::uint32_t CNewInput::CharToKey(std::uint32_t character)
{
    return Tovik::CharToKey(character);
}

std::uint32_t CNewInput::MouseButtonToKey(int button)
{
    return Tovik::MouseButtonToKey(button);
}

bool CNewInput::KeyToMouseButton(std::uint32_t key, int& button)
{
    return Tovik::KeyToMouseButton(key, button);
}

// Built from the key table, not from the platform, so it matches the events dispatched so far
// rather than the keys held at this instant.
std::uint32_t CNewInput::GetModifiers()
{
    std::uint32_t bits = 0;
    if (IsKeyDown(KEY_ALT))
        bits |= INPUT_MODIFIER_ALT;
    if (IsKeyDown(KEY_SHIFT))
        bits |= INPUT_MODIFIER_SHIFT;
    if (IsKeyDown(KEY_CTRL))
        bits |= INPUT_MODIFIER_CONTROL;
    return bits;
}

bool CNewInput::WasKeyPressed(std::uint32_t key)
{
    int button = -1;
    // Mouse events are recorded in the button arrays and not in the key table, so keys 1 to 3 are
    // answered from there: key 2 is button 1 and reads buttonPressed[1].
    if (Tovik::KeyToMouseButton(key, button))
        return m_state.buttonPressed[static_cast<std::size_t>(button)];
    return key < ENGINE_KEY_COUNT && m_state.keys[key].pressed;
}

bool CNewInput::WasKeyReleased(std::uint32_t key)
{
    int button = -1;
    if (Tovik::KeyToMouseButton(key, button))
        return m_state.buttonReleased[static_cast<std::size_t>(button)];
    return key < ENGINE_KEY_COUNT && m_state.keys[key].released;
}

// Forgets the state without sending key-up or button-up calls; the manager gets a single Reset
// instead. Events still waiting in the queue are not removed here and are dispatched afterwards
// against the fresh state.
void CNewInput::Reset(bool keepModifiers)
{
    for (std::uint32_t key = 0; key < ENGINE_KEY_COUNT; ++key) {
        // The three modifier entries are kept whole, including their pressed and released marks.
        if (keepModifiers && (key == KEY_ALT || key == KEY_CTRL || key == KEY_SHIFT))
            continue;
        m_state.keys[key] = {};
    }

    vec2 position;
    bool inside = false;
    if (auto source = m_source.lock()) {
        // In this mode the pointer counts as inside without asking the source for the cursor.
        if (m_mode == INPUT_MODE_DEVELOPER_TOUCH) {
            inside = true;
        } else {
            position = m_transformer.Transform(source->GetCursorPosition());
            inside = source->IsCursorOverWindow();
        }
    }
    m_state.pointerPosition = position;
    m_state.buttonDown = {};
    m_state.buttonPressed = {};
    m_state.buttonReleased = {};
    // Cleared before the call below, which sets it again and tells the cursor object when the
    // pointer is inside.
    m_state.pointerInside = false;
    if (inside)
        PointerEntered();

    m_state.touchTracking.clear();
    m_state.sequences.Clear();
    if (m_listener)
        m_listener->Reset();
}

// The order matters: the source reports pointer changes before the queue is drained, so they are
// seen in this frame, and a new hierarchy is installed and the state reset before any event can
// reach it.
void CNewInput::Update(const std::shared_ptr<CHierarchy>& hierarchy)
{
    if (auto source = m_source.lock())
        source->UpdatePointerCapture();
    if (m_listener && m_listener->GetHierarchy() != hierarchy) {
        m_listener->SetHierarchy(hierarchy);
        Reset(false);
    }
    if (m_lowLevelInput)
        m_lowLevelInput->CompleteResume();
    Dispatch();
}

void CNewInput::Dispatch()
{
    // The pressed and released marks live from one dispatch to the next. A key that goes down and
    // up within one batch ends with both marks set and down false, so short taps are not lost to
    // polling code.
    m_state.buttonPressed = {};
    m_state.buttonReleased = {};
    for (SKeyState& key : m_state.keys) {
        key.pressed = false;
        key.released = false;
    }
    if (m_listener)
        m_listener->BeginDispatch();

    if (m_lowLevelInput) {
        auto& queue = m_lowLevelInput->GetQueue();
        // A frame without events still has to advance time for gestures, such as those that depend
        // on how long a touch rests. The idle call is made only while the pointer is inside.
        if (queue.empty()) {
            const std::uint32_t now = GetTickMs();
            m_state.sequences.Tick(now);
            if (m_state.pointerInside && m_listener)
                m_listener->OnIdle(now);
        }
        // Events a listener queues while the frame is dispatched are handled in the same frame.
        while (!queue.empty()) {
            // Copied and removed before it is handled, because handlers may add to the queue and
            // DispatchEvent overwrites the position in its argument.
            SLowLevelInputEvent event = queue.front();
            queue.pop_front();
            DispatchEvent(event);
        }
    }

    if (m_listener)
        m_listener->EndDispatch();
    // Expiry needs a manager to report to. Without one the sequences are simply dropped, so they
    // cannot pile up.
    if (m_listener)
        m_state.sequences.Expire(m_listener);
    else
        m_state.sequences.Clear();
}

void CNewInput::DispatchEvent(SLowLevelInputEvent& event)
{
    // Only the positions an event carries are transformed: the unused (0, 0) of a key, character, wheel
    // or pointer event would otherwise reset the transformer's last-inside answer the hit tests read.
    if (event.type == LOW_LEVEL_EVENT_TOUCH)
        event.touch.position = m_transformer.Transform(event.touch.position);
    else if (event.type >= LOW_LEVEL_EVENT_MOUSE_MOVE && event.type <= LOW_LEVEL_EVENT_MOUSE_BUTTON_UP)
        event.position = m_transformer.Transform(event.position);

    const std::uint32_t modifiers = event.flags;
    switch (event.type) {
    case LOW_LEVEL_EVENT_TOUCH:
        m_state.lastInputPosition = event.touch.position;
        ProcessTouch(event.touch);
        break;
    case LOW_LEVEL_EVENT_MOUSE_MOVE:
        m_state.lastInputPosition = m_state.pointerPosition = event.position;
        if (m_listener)
            m_listener->OnMouseMove(event.position, modifiers);
        // While the left button is held, moves double as touch moves; hovering produces no touch.
        if (m_state.buttonDown[0])
            ProcessMouseTouch(event.position, TOUCH_PHASE_MOVED, event.touch.time);
        break;
    case LOW_LEVEL_EVENT_MOUSE_BUTTON_DOWN:
    case LOW_LEVEL_EVENT_MOUSE_BUTTON_UP: {
        const bool down = event.type == LOW_LEVEL_EVENT_MOUSE_BUTTON_DOWN;
        m_state.lastInputPosition = m_state.pointerPosition = event.position;
        // Guards the three-element arrays. A higher button number is not recorded but is still
        // passed to the manager.
        if (event.button <= 2) {
            m_state.buttonDown[event.button] = down;
            if (down)
                m_state.buttonPressed[event.button] = true;
            else
                m_state.buttonReleased[event.button] = true;
        }
        const int button = static_cast<int>(event.button);
        if (m_listener) {
            // The move goes out first so the manager has the pointer at the event's position
            // before it handles the button.
            m_listener->OnMouseMove(event.position, modifiers);
            if (down)
                m_listener->OnMouseButtonDown(event.position, button, modifiers);
            else
                m_listener->OnMouseButtonUp(event.position, button, modifiers);
        }
        // Only the left button acts as a finger: press begins the touch, release ends it.
        if (event.button == 0)
            ProcessMouseTouch(event.position, down ? TOUCH_PHASE_BEGAN : TOUCH_PHASE_ENDED, event.touch.time);
        break;
    }
    case LOW_LEVEL_EVENT_WHEEL:
        // Wheel events carry no position of their own, so the last known pointer position is used.
        if (m_listener)
            m_listener->OnMouseWheel(m_state.pointerPosition, event.wheelAmount, modifiers);
        break;
    case LOW_LEVEL_EVENT_POINTER_CAPTURED:
        // Reset may already have marked the pointer as inside, so the check keeps the cursor
        // object from being told twice.
        if (!m_state.pointerInside)
            PointerEntered();
        break;
    case LOW_LEVEL_EVENT_POINTER_RELEASED:
        if (m_state.pointerInside)
            PointerLeft();
        break;
    case LOW_LEVEL_EVENT_KEY_DOWN:
        SyncModifiers(event.flags);
        // Drops auto-repeat, and also the second report of a modifier. For a Shift press with bits
        // 2, SyncModifiers has already called KeyDown(14), so the event itself finds the key down
        // and stops here.
        if (event.key < ENGINE_KEY_COUNT && m_state.keys[event.key].down)
            break;
        KeyDown(event.key);
        break;
    case LOW_LEVEL_EVENT_KEY_UP:
        SyncModifiers(event.flags);
        // A release is passed on only for a key known to be down, so one whose press was forgotten
        // by a reset stays silent.
        if (event.key < ENGINE_KEY_COUNT && m_state.keys[event.key].down)
            KeyUp(event.key);
        break;
    case LOW_LEVEL_EVENT_CHAR:
        if (m_listener)
            m_listener->OnChar(event.character);
        break;
    default:
        break;
    }
}

void CNewInput::ProcessTouch(STouchInfo& touch)
{
    // Tracking is updated with or without a manager; only the gesture sequences need one.
    TrackTouch(m_state.touchTracking, touch);
    if (m_listener)
        m_state.sequences.Feed(touch, m_listener);
}

// Wraps a mouse event as a touch under one fixed id. The position was already transformed by
// DispatchEvent and must not be transformed again.
void CNewInput::ProcessMouseTouch(const vec2& position, std::uint32_t phase, std::uint32_t time)
{
    STouchInfo touch;
    touch.id = MOUSE_TOUCH_ID;
    touch.position = position;
    touch.phase = phase;
    touch.time = time;
    ProcessTouch(touch);
}

void CNewInput::KeyDown(std::uint32_t key)
{
    if (key >= ENGINE_KEY_COUNT)
        return;
    // The table is updated before the call, so GetModifiers includes the key itself: pressing
    // Shift alone is reported with bits 2.
    m_state.keys[key].down = true;
    m_state.keys[key].pressed = true;
    if (m_listener)
        m_listener->OnKeyDown(key, GetModifiers());
}

void CNewInput::KeyUp(std::uint32_t key)
{
    if (key >= ENGINE_KEY_COUNT)
        return;
    // Cleared before the call, so releasing Ctrl is reported without the control bit.
    m_state.keys[key].down = false;
    m_state.keys[key].released = true;
    if (m_listener)
        m_listener->OnKeyUp(key, GetModifiers());
}

// Brings the table in line with the bits an event carries, making up for modifier changes that had
// no event of their own. With Shift down and bits 5 it presses Ctrl, releases Shift and presses
// Alt, skipping those already right.
void CNewInput::SyncModifiers(std::uint32_t bits)
{
    static const struct {
        std::uint32_t bit;
        std::uint32_t key;
    } kModifiers[] = {
        {INPUT_MODIFIER_CONTROL, KEY_CTRL}, {INPUT_MODIFIER_SHIFT, KEY_SHIFT}, {INPUT_MODIFIER_ALT, KEY_ALT}};
    for (const auto& modifier : kModifiers) {
        const bool set = (bits & modifier.bit) != 0;
        const bool down = m_state.keys[modifier.key].down;
        if (set && !down)
            KeyDown(modifier.key);
        else if (!set && down)
            KeyUp(modifier.key);
    }
}

// The flag is set even when there is no engine or cursor object yet, so dispatch does not depend
// on either.
void CNewInput::PointerEntered()
{
    m_state.pointerInside = true;
    if (IZull* engine = GetEngine()) {
        if (auto cursor = engine->GetCursor())
            cursor->OnPointerEntered();
    }
}

void CNewInput::PointerLeft()
{
    m_state.pointerInside = false;
    if (IZull* engine = GetEngine()) {
        if (auto cursor = engine->GetCursor())
            cursor->OnPointerLeft();
    }
}

} // namespace Tovik

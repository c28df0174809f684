// CLowLevelInput, the engine's receiver of platform input: one queued event per call, with the input
// service's mode applied while queueing (touch emulation, dropping, copies of the originals) and
// consecutive moves merged, until the input service drains the queue once a frame.
#pragma once

#include "input/input_event.h"
#include "input/low_level_input.h"

#include <cstdint>
#include <list>
#include <memory>

namespace Tovik {

class IInput;

class CLowLevelInput : public ILowLevelInput {
public:
    // The owner is the input service whose mode and source the queue consults.
    explicit CLowLevelInput(const std::weak_ptr<IInput>& owner);
    ~CLowLevelInput() override;
    CLowLevelInput(const CLowLevelInput&) = delete;
    CLowLevelInput& operator=(const CLowLevelInput&) = delete;

    void OnSourceChanged() override;
    void OnKeyDown(int key, std::uint32_t flags) override;
    void OnKeyUp(int key, std::uint32_t flags) override;
    void OnChar(std::uint32_t code) override;
    void OnMouseButtonDown(const vec2& position, int button, std::uint32_t flags) override;
    void OnMouseButtonUp(const vec2& position, int button, std::uint32_t flags) override;
    void OnMouseMove(const vec2& position, std::uint32_t flags) override;
    void OnMouseWheel(float amount, std::uint32_t flags) override;
    void OnPointerCaptured() override;
    void OnPointerReleased() override;
    void OnTouchBegin(std::int32_t id, const vec2& position, std::uint32_t flags) override;
    void OnTouchEnd(std::int32_t id, const vec2& position, std::uint32_t flags) override;
    void OnTouchMove(std::int32_t id, const vec2& position, std::uint32_t flags) override;
    void OnTouchCancel(std::int32_t id, const vec2& position, std::uint32_t flags) override;
    void OnApplicationResume() override;
    void OnApplicationSuspend() override;
    bool IsCheatProfileActive() override;
    // Focus changes queue nothing (the application's suspend and resume decide what is dropped); they
    // switch the engine between the foreground and the background.
    void OnFocusGained() override;
    void OnFocusLost() override;

    std::list<SLowLevelInputEvent>& GetQueue() { return m_queue; }
    bool IsQueueingEnabled() const { return m_queueingEnabled; }
    bool IsResumePending() const { return m_resumePending; }
    // The first update after a resume: queueing is enabled again.
    void CompleteResume();

private:
    void Queue(const SLowLevelInputEvent& record);
    void QueueTouch(std::int32_t id, const vec2& position, std::uint32_t flags, std::uint32_t phase);
    // Converts the event just appended; returns whether it was converted.
    bool EmulateTouch(const SLowLevelInputEvent& record);
    void MergeLastMoves();

    std::weak_ptr<IInput> m_owner;
    std::list<SLowLevelInputEvent> m_queue;
    bool m_queueingEnabled = true;
    bool m_resumePending = false;
};

// Forgets the process-wide touch-emulation state (left button held, second finger); for tests.
void ResetTouchEmulationState();

} // namespace Tovik

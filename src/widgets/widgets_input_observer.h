// The hooks through which the widgets input manager tells its input observers (hierarchy objects that
// watch all input) and its global gesture listeners about every event; all are empty by default.
#pragma once

#include "core/math_types.h"

#include <cstdint>
#include <memory>

namespace Tovik {

class CHierarchyObject;
class CWidget;
struct SGestureEventInfo;
struct SGestureEventRecord;

// A hierarchy object registered with AddInputObserver receives these when it also derives from this
// class. Widget arguments may be empty (the event hit no widget).
class IWidgetsInputObserver {
public:
    virtual ~IWidgetsInputObserver() = default;
    virtual void OnInputKeyDown(int /*key*/, uint32_t /*modifiers*/) {}
    virtual void OnInputKeyUp(int /*key*/, uint32_t /*modifiers*/) {}
    virtual void OnInputChar(int /*code*/) {}
    virtual void OnInputMouseDown(const std::shared_ptr<CWidget>& /*widget*/, const vec2& /*position*/,
                                  int /*key*/, uint32_t /*modifiers*/)
    {
    }
    virtual void OnInputMouseUp(const std::shared_ptr<CWidget>& /*widget*/, const vec2& /*position*/,
                                int /*key*/, uint32_t /*modifiers*/)
    {
    }
    virtual void OnInputMouseMove(const std::shared_ptr<CWidget>& /*widget*/, const vec2& /*position*/,
                                  uint32_t /*modifiers*/)
    {
    }
    virtual void OnInputMouseWheel(const std::shared_ptr<CWidget>& /*widget*/, float /*amount*/,
                                   uint32_t /*modifiers*/)
    {
    }
    virtual void OnInputClick(const std::shared_ptr<CWidget>& /*widget*/, const vec2& /*position*/,
                              int /*key*/, uint32_t /*modifiers*/)
    {
    }
    virtual void OnInputTouchClick(const std::shared_ptr<CWidget>& /*widget*/, const vec2& /*position*/) {}
    virtual void OnInputGestureStart(const std::shared_ptr<CWidget>& /*widget*/,
                                     SGestureEventInfo* /*record*/)
    {
    }
    virtual void OnInputGestureUpdate(const std::shared_ptr<CWidget>& /*widget*/,
                                      SGestureEventInfo* /*record*/)
    {
    }
    virtual void OnInputGestureEnd(const std::shared_ptr<CWidget>& /*widget*/, SGestureEventInfo* /*record*/)
    {
    }
    virtual void OnInputGestureCancel(const std::shared_ptr<CWidget>& /*widget*/,
                                      SGestureEventInfo* /*record*/)
    {
    }
    virtual void OnInputGestureRecognized(const std::shared_ptr<CWidget>& /*widget*/,
                                          SGestureEventInfo* /*record*/)
    {
    }
};

// A hierarchy object registered with CWidgetsInputManager::AddGlobalListener receives these when it also
// derives from this class: every event of a gesture id it listed (the record carries the position in
// input coordinates; a recognition also gets the touched widget, which may be empty), besides the normal
// routing; and every wheel movement wherever the pointer is.
class IGlobalGestureListener {
public:
    virtual ~IGlobalGestureListener() = default;
    virtual void OnGlobalMouseWheel(float /*amount*/) {}
    virtual void OnGlobalGestureBegin(SGestureEventRecord* /*record*/) {}
    virtual void OnGlobalGestureUpdate(SGestureEventRecord* /*record*/) {}
    virtual void OnGlobalGestureEnd(SGestureEventRecord* /*record*/) {}
    virtual void OnGlobalGestureCancel(SGestureEventRecord* /*record*/) {}
    // A one-shot recognition (phase 2).
    virtual void OnGlobalGesture(SGestureEventRecord* /*record*/,
                                 const std::shared_ptr<CHierarchyObject>& /*touched*/,
                                 const vec2& /*position*/)
    {
    }
};

} // namespace Tovik

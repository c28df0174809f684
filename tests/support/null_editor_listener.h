// An editor listener that hears every notice and does nothing with it: tests derive from it and record only
// the notices they look at.
#pragma once

#include "core/editor_mode.h"

#include <string>

namespace TovikTest {

class NullEditorListener : public Tovik::IEditorModeListner {
public:
    void OnObjectRemoved(Tovik::HierarchyObjectPtr) override {}
    void OnObject(Tovik::HierarchyObjectPtr) override {}
    void OnObjectChanged(Tovik::HierarchyObjectPtr, Tovik::HierarchyObjectPtr) override {}
    void OnParentChanged(Tovik::HierarchyObjectPtr, Tovik::HierarchyObjectPtr,
                         Tovik::HierarchyObjectPtr) override
    {
    }
    void OnMovedUp(Tovik::HierarchyObjectPtr) override {}
    void OnMovedDown(Tovik::HierarchyObjectPtr) override {}
    void OnNameChanged(Tovik::HierarchyObjectPtr) override {}
    void OnMessage(int, const std::string&, const std::string&) override {}
};

} // namespace TovikTest

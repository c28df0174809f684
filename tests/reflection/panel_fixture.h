// Registered panel objects for the event, stored-form and property tests.
#pragma once

#include "panel_class.h"
#include "reflection_fixture.h"

#include "core/object_registry.h"

#include <gtest/gtest.h>

namespace TovikTest {

// A panel registered under a fresh key (with the given scope word) for the life of the holder.
struct RegisteredPanel {
    std::shared_ptr<Tovik::CTestPanel> panel;
    Tovik::ZULL_GUID key;

    explicit RegisteredPanel(uint32_t scope = 0, bool registered = true)
    {
        InitReflectionOnce();
        key = Tovik::ObjectRegistry::CreateGuid();
        key.scope = scope;
        auto object = Tovik::CTestPanel::GetStaticClass()->CreateInstance(key, "");
        panel = std::static_pointer_cast<Tovik::CTestPanel>(object);
        panel->SetFlagBits(Tovik::RTTI_ALIVE, true);
        if (registered)
            Tovik::ObjectRegistry::Register(key, object);
    }
    ~RegisteredPanel() { Tovik::ObjectRegistry::Unregister(key); }
    Tovik::CTestPanel* operator->() const { return panel.get(); }
};

} // namespace TovikTest

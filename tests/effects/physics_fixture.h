// Shared set-up of the spring and cloth tests: the classes of every folder up to the effects registered
// once, the running engine (its graphics renderer makes the cloths' drawables), maps read from XML text,
// and a log sink that keeps the warnings of one function.
#pragma once

#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object.h"
#include "reflection/rtti_class.h"
#include "support/map_xml.h"
#include "support/test_engine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace PhysicsTest {

// True once the classes are registered and reflection is ready.
bool PhysicsClassesReady();

// A map read from the whole XML text, or empty when nothing was read.
std::shared_ptr<Tovik::CHierarchy> LoadPhysicsMap(const std::string& text);
// The map's XML text.
std::string SavePhysicsMap(const std::shared_ptr<Tovik::CHierarchy>& map);

// Keeps the messages logged at warning level or above under one function while it lives.
class WarningLog {
public:
    explicit WarningLog(const char* function);
    ~WarningLog();
    WarningLog(const WarningLog&) = delete;
    WarningLog& operator=(const WarningLog&) = delete;
    const std::vector<std::string>& Messages() const;
};

// The engine started headless, and a map of the test's own.
class EffectsMapTest : public ::testing::Test {
protected:
    TovikTest::TestEngine engine;
    std::shared_ptr<Tovik::CHierarchy> map;

    void SetUp() override;
    void TearDown() override;
    // Loads the map from the objects' XML (or, LoadText, from a whole map text), activates it and fails the
    // test when nothing was read.
    void Load(const std::string& body) { LoadText(TovikTest::Map(body)); }
    void LoadText(const std::string& text);
    template <class T> std::shared_ptr<T> Find(const std::string& path) const
    {
        return Tovik::CastByClassDescriptor<T>(map->FindObjectByPath("Root." + path));
    }
};

} // namespace PhysicsTest

// Fixture of the diary tests: the running engine and a room read from XML text holding a diary with a notes
// tab of authored pages (a one-second page-turn scenario whose end calls "SwitchPages"), an objectives tab
// with a page generator, the diary button and the story's actions; frames and clicks go through the real
// input routing, and the room can be saved and read back as a restart does.
#pragma once

#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object.h"
#include "support/test_engine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace DiaryTest {

// The identifier of object n of the room.
std::string G(int n);

// The parts of the room a case may change.
struct SRoom {
    std::string notesPages;   // pages of the notes tab (below its store widget); defaults when empty
    std::string buttonFields; // extra fields of the diary button
    std::string generatorFields;
    std::string areas;      // generation areas below the generator; two of 300 by 400 when empty
    std::string objectives; // objectives below the generator; three when empty
    std::string extra;      // more objects under the room
};

std::string RoomXml(const SRoom& room);
// A scenario of the given length (identifiers n to n + 4), whose end runs the given children.
std::string ScenarioXml(const std::string& name, int n, const std::string& seconds,
                        const std::string& onEnd = "");
// An objective below the generator.
std::string ObjectiveXml(const std::string& name, int n, const std::string& extra = "");

class DiaryFixture : public ::testing::Test {
protected:
    TovikTest::TestEngine engine;
    // Files of the engine's game pack, set before SetUp.
    TovikTest::TestEngine::Files engineFiles;
    std::shared_ptr<Tovik::CHierarchy> map;

    void SetUp() override;
    void TearDown() override;

    void Load(const SRoom& room);
    // Saves the room in binary form, shuts it down and reads it into a fresh map of that identifier scope
    // (a restart), activating it.
    void Restart(int scope = 0);
    template <class T> std::shared_ptr<T> Find(const std::string& path) const
    {
        return Tovik::CastByClassDescriptor<T>(map->FindObjectByPath("Room." + path));
    }
    bool Run(const std::string& action);
    void Frame(float dt = 0.05f);
    void Frames(int n, float dt = 0.05f);
    void Click(const Tovik::vec2& at);
    std::vector<std::string> TakeLog();
};

} // namespace DiaryTest

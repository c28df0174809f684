// Fixture of the navigation graph tests: the engine's classes up to the game folder, a recording action and a
// recorder of the character's and nodes' events, one hierarchy, and builders of nodes, connections and
// characters.
#pragma once

#include "game/scene/graph.h"
#include "game/scene/graph_actions.h"
#include "game/scene/graph_character.h"
#include "hierarchy/hierarchy.h"
#include "support/memory_file_system.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace TovikTest {

// What the recording actions and the recorder saw, in order.
std::vector<std::string>& GraphTestLog();

// An action that logs its name when it runs.
class CGraphTestAction : public Tovik::CActionLogic {
    TOVIK_CLASS(CGraphTestAction, Tovik::CActionLogic)
public:
    bool Execute() override;
};

// A plain object with the event list "OnClick", to fire actions as a click would.
class CGraphTestTrigger : public Tovik::CHierarchyObject {
    TOVIK_CLASS(CGraphTestTrigger, Tovik::CHierarchyObject)
};

// Connected to events: logs "MoveEnded:<0|1>" or "<sender>.<event>".
class CGraphTestRecorder : public Tovik::CHierarchyObject {
    TOVIK_CLASS(CGraphTestRecorder, Tovik::CHierarchyObject)
public:
    void NoteMoveEnded(const Tovik::SEventCallInfo& call, bool interrupted);
    void NoteEnter(const Tovik::SEventCallInfo& call);
    void NoteLeave(const Tovik::SEventCallInfo& call);
};

class GraphTest : public ::testing::Test {
protected:
    std::shared_ptr<Tovik::CHierarchy> h;
    std::shared_ptr<Tovik::CGraph> graph;
    std::shared_ptr<CGraphTestRecorder> recorder;
    std::shared_ptr<MemoryFileSystem> files;

    void SetUp() override;
    void TearDown() override;

    Tovik::HierarchyObjectPtr Make(const std::string& className, const std::string& name,
                                   const Tovik::HierarchyObjectPtr& parent = nullptr);
    template <class T>
    std::shared_ptr<T> MakeAs(const std::string& className, const std::string& name,
                              const Tovik::HierarchyObjectPtr& parent = nullptr)
    {
        return std::static_pointer_cast<T>(Make(className, name, parent));
    }
    // A node of the graph at a position with a character scale; its enter and leave are logged.
    std::shared_ptr<Tovik::CGraphNode> Node(const std::string& name, Tovik::vec2 position,
                                            float scale = 1.0f);
    std::shared_ptr<Tovik::CGraphConnection> Connect(const std::shared_ptr<Tovik::CGraphNode>& a,
                                                     const std::shared_ptr<Tovik::CGraphNode>& b,
                                                     uint32_t customDistance = 0, bool bidirectional = true);
    // A character on the graph, walking 100 cost units a second, with an animation per direction named
    // after it ("forward.png", "left.png", ... "idle.png"); its "OnMoveEnded" is logged.
    std::shared_ptr<Tovik::CGraphCharacter> Character(const std::string& name = "Hero");
    // An action of the recording class filed under a list of the owner ("<list>_<name>").
    std::shared_ptr<CGraphTestAction> Action(const std::string& list, const std::string& name,
                                             const Tovik::HierarchyObjectPtr& owner);
    // The names of the path's nodes, the start first: "A B C".
    static std::string PathText(const std::vector<Tovik::SGraphPathStep>& path);
    // Updates the character n times by dt each.
    static void Run(Tovik::CGraphCharacter& character, float dt, int n = 1);
};

} // namespace TovikTest

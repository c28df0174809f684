// The recording classes and the fixture of the navigation graph tests.
#include "graph_test_fixture.h"

#include "game/game_fixture.h"
#include "hierarchy/hierarchy_services.h"
#include "logic/actions/action_logic.h"
#include "logic/logic_binding.h"
#include "reflection/class_binder.h"
#include "reflection/delegate.h"
#include "reflection/function_bind.h"
#include "reflection/type_info.h"

namespace TovikTest {

using namespace Tovik;

// Gives the graph tests one shared string log, classes that append to it, and a fixture that
// builds a fresh hierarchy with a graph and a recorder for each test. Events reach the log through
// the recorder's bound methods, while actions filed under nodes append their own names when
// executed. The class registration has to come before anything is made by class name. SetUp also
// empties the log, because it is static and outlives a single test.
std::vector<std::string>& GraphTestLog()
{
    static std::vector<std::string> log;
    return log;
}

bool CGraphTestAction::Execute()
{
    // The name alone tells the entries apart: the action that Node("A") files for entering logs
    // "OnEnter_A".
    GraphTestLog().push_back(GetName());
    return true;
}

void CGraphTestRecorder::NoteMoveEnded(const SEventCallInfo&, bool interrupted)
{
    // The sender is not logged, so the moves of two characters would read the same.
    GraphTestLog().push_back(interrupted ? "MoveEnded:1" : "MoveEnded:0");
}

void CGraphTestRecorder::NoteEnter(const SEventCallInfo& call)
{
    // An event without a sender still leaves an entry, "?.enter", instead of dereferencing null.
    GraphTestLog().push_back((call.sender ? call.sender->GetName() : std::string("?")) + ".enter");
}

void CGraphTestRecorder::NoteLeave(const SEventCallInfo& call)
{
    GraphTestLog().push_back((call.sender ? call.sender->GetName() : std::string("?")) + ".leave");
}

TOVIK_IMPLEMENT_CLASS(CGraphTestAction, 0) {}
TOVIK_IMPLEMENT_CLASS(CGraphTestTrigger, 0)
{
    ActionList(bind, "OnClick");
}
TOVIK_IMPLEMENT_CLASS(CGraphTestRecorder, 0)
{
    // ConnectTrigger finds the methods by these strings; Character() depends on "NoteMoveEnded"
    // being spelled the same here.
    bind.Function(MakeFunctionDef("NoteMoveEnded", &CGraphTestRecorder::NoteMoveEnded));
    bind.Function(MakeFunctionDef("NoteEnter", &CGraphTestRecorder::NoteEnter));
    bind.Function(MakeFunctionDef("NoteLeave", &CGraphTestRecorder::NoteLeave));
}

void GraphTest::SetUp()
{
    // Runs once per process, with the test classes registered before InitializeReflection. The
    // result is kept, so a failed start fails the later tests too.
    static const bool ready = [] {
        GameTest::RegisterClassesUpToGame();
        CGraphTestAction::GetStaticClass();
        CGraphTestTrigger::GetStaticClass();
        CGraphTestRecorder::GetStaticClass();
        return InitializeReflection();
    }();
    // A failure returns from SetUp here with h still null, which is why TearDown checks it.
    ASSERT_TRUE(ready);
    GraphTestLog().clear();
    files = std::make_shared<MemoryFileSystem>();
    GetHierarchyServices().fileSystem = files;
    h = CHierarchy::Create(false);
    graph = MakeAs<CGraph>("CGraph", "Graph");
    recorder = MakeAs<CGraphTestRecorder>("CGraphTestRecorder", "Recorder");
}

void GraphTest::TearDown()
{
    GetHierarchyServices().fileSystem.reset();
    // The fixture drops its own references before the hierarchy that made the objects is shut
    // down.
    graph.reset();
    recorder.reset();
    if (h)
        h->Shutdown();
    h.reset();
}

HierarchyObjectPtr GraphTest::Make(const std::string& className, const std::string& name,
                                   const HierarchyObjectPtr& parent)
{
    auto object = h->CreateObjectByClassName(name, className, parent ? parent : h->GetRoot());
    // EXPECT rather than ASSERT, because ASSERT only compiles in a function returning void.
    EXPECT_NE(object, nullptr) << className;
    return object;
}

std::shared_ptr<CGraphNode> GraphTest::Node(const std::string& name, vec2 position, float scale)
{
    auto node = MakeAs<CGraphNode>("CGraphNode", name, graph);
    node->SetPosition(position);
    node->m_CharacterScale = scale;
    // Both actions are children of the node and carry its name, so they can only be made once the
    // node exists.
    Action("OnEnter", name, node);
    Action("OnLeave", name, node);
    return node;
}

std::shared_ptr<CGraphConnection> GraphTest::Connect(const std::shared_ptr<CGraphNode>& a,
                                                     const std::shared_ptr<CGraphNode>& b,
                                                     uint32_t customDistance, bool bidirectional)
{
    auto connection = MakeAs<CGraphConnection>("CGraphConnection", a->GetName() + "-" + b->GetName(), graph);
    connection->m_StartNode = a;
    connection->m_EndNode = b;
    connection->m_CustomDistance = customDistance;
    connection->m_Bidirectional = bidirectional;
    return connection;
}

std::shared_ptr<CGraphCharacter> GraphTest::Character(const std::string& name)
{
    auto character = MakeAs<CGraphCharacter>("CGraphCharacter", name);
    character->m_Graph = graph;
    character->m_MovementSpeed = 100.0f;
    character->m_ForwardAnimation = "forward.png";
    character->m_BackwardAnimation = "backward.png";
    character->m_LeftAnimation = "left.png";
    character->m_RightAnimation = "right.png";
    character->m_ForwardLeftAnimation = "forward_left.png";
    character->m_ForwardRightAnimation = "forward_right.png";
    character->m_BackwardLeftAnimation = "backward_left.png";
    character->m_BackwardRightAnimation = "backward_right.png";
    character->m_IdleAnimation = "idle.png";
    EXPECT_TRUE(character->ConnectTrigger("OnMoveEnded", recorder, "NoteMoveEnded"));
    return character;
}

std::shared_ptr<CGraphTestAction> GraphTest::Action(const std::string& list, const std::string& name,
                                                    const HierarchyObjectPtr& owner)
{
    // MakeAs casts statically, so the class string and the template type have to agree.
    return MakeAs<CGraphTestAction>("CGraphTestAction", list + "_" + name, owner);
}

std::string GraphTest::PathText(const std::vector<SGraphPathStep>& path)
{
    if (path.empty())
        return std::string();
    // Only the first step gives its start; the others add their end. Steps A to B and B to C read
    // "A B C".
    std::string text = path.front().from ? path.front().from->GetName() : "?";
    for (const SGraphPathStep& step : path)
        text += " " + (step.to ? step.to->GetName() : std::string("?"));
    return text;
}

void GraphTest::Run(CGraphCharacter& character, float dt, int n)
{
    // Updates the character directly, so the hierarchy itself does not advance.
    for (int i = 0; i < n; ++i)
        character.Update(dt);
}

} // namespace TovikTest

// The scene tests' shared set-up: class registration, the log action and the map copies.
#include "scene_fixture.h"

#include "core/stream_memory.h"
#include "core/xml.h"
#include "game/game_fixture.h"
#include "game/scene/scene_comments.h"
#include "reflection/class_binder.h"
#include "reflection/function_bind.h"
#include "reflection/type_info.h"
#include "support/map_xml.h"

#include <gtest/gtest.h>

namespace SceneTest {

using namespace Tovik;

// The entry is the object's own name, so a test can tell from the log which action ran and in what
// order.
bool CSceneLogAction::Execute()
{
    EventLog().push_back(GetName());
    return true;
}

TOVIK_IMPLEMENT_CLASS(CSceneLogAction, 0) {}

// The object's name is passed on as the third argument, so the map text decides it, and the
// action's result is whatever the call returns.
bool CSceneRemarkAction::Execute()
{
    return ShowSceneCommentOfType("Minor", "Default", GetName(), 2.0f);
}

TOVIK_IMPLEMENT_CLASS(CSceneRemarkAction, 0) {}

TOVIK_IMPLEMENT_CLASS(CSceneHudStandIn, 0)
{
    bind.Field("Bad Use Item Action", &CSceneHudStandIn::m_BadUseItemAction);
}

TOVIK_IMPLEMENT_CLASS(CSceneFixedCondition, 0)
{
    bind.Field("Value", &CSceneFixedCondition::m_Value);
    bind.Field("Probe", &CSceneFixedCondition::m_Probe);
}

void CSceneCounter::Count()
{
    ++CounterCalls();
}

// The counter is shared by CSceneCounter and CSceneItemHolder: two Count calls and one
// ItemFlightEnd give 3. Nothing here resets it, so a test does that through the returned
// reference.
int& CounterCalls()
{
    static int calls = 0;
    return calls;
}

TOVIK_IMPLEMENT_CLASS(CSceneCounter, 0)
{
    bind.Function(MakeFunctionDef("Count", &CSceneCounter::Count));
}

void CSceneItemHolder::ItemFlightEnd()
{
    ++CounterCalls();
}

TOVIK_IMPLEMENT_CLASS(CSceneItemHolder, 0)
{
    bind.Function(MakeFunctionDef("ItemFlightEnd", &CSceneItemHolder::ItemFlightEnd));
}

std::vector<std::string>& EventLog()
{
    static std::vector<std::string> log;
    return log;
}

bool SceneClassesReady()
{
    // The static runs the set-up once per process, and later calls return the stored result, a
    // failure included. The fixture's classes are all named before InitializeReflection, and a new
    // one belongs in the same list.
    static const bool ready = [] {
        GameTest::RegisterClassesUpToGame();
        CSceneLogAction::GetStaticClass();
        CSceneCounter::GetStaticClass();
        CSceneItemHolder::GetStaticClass();
        CSceneFixedCondition::GetStaticClass();
        CSceneRemarkAction::GetStaticClass();
        CSceneHudStandIn::GetStaticClass();
        return InitializeReflection();
    }();
    return ready;
}

std::shared_ptr<CHierarchy> LoadMapXml(const std::string& text)
{
    std::vector<unsigned char> bytes(text.begin(), text.end());
    auto document =
        LoadXml(std::make_shared<CMemoryStreamReader>(bytes.data(), unsigned(bytes.size()), "map.xml"));
    // Null means that the text could not be read as XML.
    if (!document)
        return nullptr;
    auto map = CHierarchy::Create(false);
    map->LoadXmlDocument(document, true);
    return map;
}

// The source map stays alive beside the copy, and the caller shuts down both.
std::shared_ptr<CHierarchy> CopyThroughBinary(const std::shared_ptr<CHierarchy>& map)
{
    std::vector<unsigned char> bytes;
    map->SaveBinary(std::make_shared<CMemoryStreamWriter>(bytes));
    auto copy = CHierarchy::Create(false);
    copy->LoadBinaryStream(std::make_shared<CMemoryStreamReader>(bytes, "map.zullbin"), true);
    return copy;
}

std::shared_ptr<CHierarchy> ReloadThroughXmlAndBinary(std::shared_ptr<CHierarchy>& map)
{
    // Both forms are saved before Shutdown, as the old map is then replaced. The comparisons below
    // use the full text, identifiers included.
    const std::string saved = SaveMapXml(map);
    std::vector<unsigned char> bytes;
    map->SaveBinary(std::make_shared<CMemoryStreamWriter>(bytes));
    map->Shutdown();
    map = LoadMapXml(saved);
    // A failed XML load is recorded, and the binary half still runs.
    EXPECT_TRUE(map);
    if (map) {
        EXPECT_EQ(SaveMapXml(map), saved);
        map->Shutdown();
    }
    // The caller's pointer ends up on the map loaded from binary, which is also the one returned.
    map = CHierarchy::Create(false);
    map->LoadBinaryStream(std::make_shared<CMemoryStreamReader>(bytes, "map.zullbin"), true);
    EXPECT_EQ(SaveMapXml(map), saved);
    return map;
}

std::string SaveMapXml(const std::shared_ptr<CHierarchy>& map)
{
    std::vector<unsigned char> bytes;
    map->SaveXmlStream(std::make_shared<CMemoryStreamWriter>(bytes));
    return std::string(bytes.begin(), bytes.end());
}

std::string LogAction(const std::string& name, const std::string& guid)
{
    return TovikTest::Object(name, "CSceneLogAction", guid, "");
}

} // namespace SceneTest

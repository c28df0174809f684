// The fixture of the title's minigame tests: every class registered up to the title, a map of one board
// loaded over the running engine with the minigames' and the title's object libraries, played through the
// real input routing (taps and drags at screen positions) in frames of a fixed step, the names the board's
// logging actions left, and the cursor layer the pieces set.
#pragma once

#include "../minigames/framework/minigame_fixture.h"

#include "core/zull.h"
#include "input/cursor.h"
#include "input/input_event_queue.h"
#include "input/low_level_input.h"
#include "input/new_input.h"
#include "reflection/type_info.h"
#include "support/log_counter.h"
#include "support/map_xml.h"
#include "support/test_engine.h"
#include "title/register_title.h"
#include "title/title_library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

namespace TitleTest {

using MinigameTest::EventLog;

// The classes up to the minigames, then the title's.
inline bool TitleClassesReady()
{
    static const bool ready = [] {
        if (!MinigameTest::ClassesReady())
            return false;
        Tovik::RegisterTitleClasses();
        return Tovik::InitializeReflection();
    }();
    return ready;
}

// The map properties of a square of the side centred on the point.
inline std::string SquareAt(float x, float y, int side = 80)
{
    using TovikTest::Property;
    auto text = [](float v) {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.')
            s.pop_back();
        return s;
    };
    return Property("Position", text(x) + ":" + text(y)) + Property("Width", std::to_string(side)) +
           Property("Height", std::to_string(side)) +
           Property("Pivot", std::to_string(side / 2) + ":" + std::to_string(side / 2));
}

// The two logging actions every board carries: under "OnFinished" and under "OnSkipped".
inline std::string EndLogs(const std::function<std::string(int)>& guid, int first)
{
    using TovikTest::Object;
    return Object("OnFinished_log", "CMgLogAction", guid(first), "") +
           Object("OnSkipped_log", "CMgLogAction", guid(first + 1), "");
}

class TitleBoardTest : public ::testing::Test {
protected:
    TovikTest::TestEngine engine;
    std::shared_ptr<Tovik::CHierarchy> map;
    std::shared_ptr<Tovik::TovikMinigamesObjectsLibrary> minigames;
    std::shared_ptr<Tovik::ExternalObjectsLibrary> title;
    Tovik::vec2 pointer{512.0f, 384.0f};

    void SetUp() override
    {
        ASSERT_TRUE(TitleClassesReady());
        engine.Start();
        // Both libraries over the running engine, as the game's services make them, so that the boards'
        // references and function calls find their targets.
        minigames = Tovik::TovikMinigamesObjectsLibrary::Create(Tovik::GetEngine());
        title = Tovik::ExternalObjectsLibrary::Create(Tovik::GetEngine());
        ASSERT_TRUE(title);
        EventLog().clear();
    }
    void TearDown() override
    {
        Close();
        title.reset();
        minigames.reset();
    }
    void Load(const std::string& text)
    {
        map = MinigameTest::LoadMapXml(text);
        ASSERT_TRUE(map);
    }
    void Close()
    {
        if (map)
            map->Shutdown();
        map.reset();
    }
    // Saves the map, closes it and loads the saved text again.
    std::string SaveAndClose()
    {
        const std::string saved = MinigameTest::SaveMapXml(map);
        Close();
        return saved;
    }
    template <class T> std::shared_ptr<T> Find(const std::string& path)
    {
        return Tovik::CastByClassDescriptor<T>(map->FindObjectByPath(path));
    }
    std::shared_ptr<Tovik::CLowLevelInput> Low()
    {
        auto input = std::dynamic_pointer_cast<Tovik::CNewInput>(Tovik::GetEngine()->GetInput());
        return input ? input->GetLowLevelInput() : nullptr;
    }
    void Frame(float dt = 0.016f)
    {
        auto input = std::dynamic_pointer_cast<Tovik::CNewInput>(Tovik::GetEngine()->GetInput());
        ASSERT_TRUE(input);
        input->Update(map);
        map->Update(dt);
    }
    void Frames(int count, float dt = 0.016f)
    {
        for (int i = 0; i < count; ++i)
            Frame(dt);
    }
    // The pointer moved there in four frames.
    void MoveTo(const Tovik::vec2& at)
    {
        for (int i = 1; i <= 4; ++i) {
            const float f = float(i) / 4.0f;
            Low()->OnMouseMove({pointer.x + (at.x - pointer.x) * f, pointer.y + (at.y - pointer.y) * f}, 0);
            Frame();
        }
        pointer = at;
    }
    // The pointer moved there, then a press and release of the button (0 left, 1 right).
    void Tap(const Tovik::vec2& at, int button = 0)
    {
        MoveTo(at);
        Low()->OnMouseButtonDown(at, button, 0);
        Frame();
        Low()->OnMouseButtonUp(at, button, 0);
        Frame();
    }
    // A press at one point, the pointer moved in eight steps to the other (looking at the board before the
    // release when asked) and the release there.
    void Drag(const Tovik::vec2& from, const Tovik::vec2& to, const std::function<void()>& beforeRelease = {})
    {
        MoveTo(from);
        Low()->OnMouseButtonDown(from, 0, 0);
        Frame();
        for (int i = 1; i <= 8; ++i) {
            const float t = float(i) / 8.0f;
            Low()->OnMouseMove({from.x + t * (to.x - from.x), from.y + t * (to.y - from.y)}, 0);
            Frame();
        }
        pointer = to;
        if (beforeRelease)
            beforeRelease();
        Low()->OnMouseButtonUp(to, 0, 0);
        Frame();
    }
    // The name on the title's cursor layer; empty when the layer is withdrawn.
    std::string CursorLayer()
    {
        std::shared_ptr<Tovik::CCursor> cursor = Tovik::GetEngine()->GetCursor();
        return cursor ? cursor->GetEntry(8).name : std::string();
    }
    static int Logged(const std::string& name)
    {
        return int(std::count(EventLog().begin(), EventLog().end(), name));
    }
};

} // namespace TitleTest

// The fixture of the rotating collection's tests: a map of one board loaded over the running engine, played
// through the real input routing (taps and drags at screen positions), frames of a fixed step, and the names
// the board's logging actions left.
#pragma once

#include "../framework/minigame_fixture.h"

#include "core/zull.h"
#include "input/input_event_queue.h"
#include "input/low_level_input.h"
#include "input/new_input.h"
#include "support/map_xml.h"
#include "support/test_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

namespace MinigameTest {

// The map properties of a square of 80 units centred on the point.
inline std::string SquareAt(int x, int y)
{
    using TovikTest::Property;
    return Property("Position", std::to_string(x) + ":" + std::to_string(y)) + Property("Width", "80") +
           Property("Height", "80") + Property("Pivot", "40:40");
}

class RotatingBoardTest : public ::testing::Test {
protected:
    TovikTest::TestEngine engine;
    std::shared_ptr<Tovik::CHierarchy> map;
    std::shared_ptr<Tovik::TovikMinigamesObjectsLibrary> library;
    Tovik::vec2 pointer{512.0f, 384.0f};

    void SetUp() override
    {
        ASSERT_TRUE(ClassesReady());
        engine.Start();
        // The minigames library over the running engine, as the game's services make it, so that the
        // board's references and function calls find their minigame targets.
        library = Tovik::TovikMinigamesObjectsLibrary::Create(Tovik::GetEngine());
        EventLog().clear();
    }
    void TearDown() override
    {
        Close();
        library.reset();
    }
    void Load(const std::string& text)
    {
        map = LoadMapXml(text);
        ASSERT_TRUE(map);
    }
    void Close()
    {
        if (map)
            map->Shutdown();
        map.reset();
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
    // The pointer moved there in four frames, then a left press and release.
    void Tap(const Tovik::vec2& at)
    {
        MovePointer(at);
        Low()->OnMouseButtonDown(at, 0, 0);
        Frame();
        Low()->OnMouseButtonUp(at, 0, 0);
        Frame();
    }
    // The pointer moved to from, a left press there, the pointer moved to to in the given number of
    // steps (a frame each), and the release there.
    void Drag(const Tovik::vec2& from, const Tovik::vec2& to, int steps = 10)
    {
        MovePointer(from);
        Low()->OnMouseButtonDown(from, 0, 0);
        Frame();
        for (int i = 1; i <= steps; ++i) {
            const float f = float(i) / float(steps);
            Low()->OnMouseMove({from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f}, 0);
            Frame();
        }
        pointer = to;
        Low()->OnMouseButtonUp(to, 0, 0);
        Frame();
    }
    // The pointer moved there in four frames, no button held.
    void MovePointer(const Tovik::vec2& at)
    {
        for (int i = 1; i <= 4; ++i) {
            const float f = float(i) / 4.0f;
            Low()->OnMouseMove({pointer.x + (at.x - pointer.x) * f, pointer.y + (at.y - pointer.y) * f}, 0);
            Frame();
        }
        pointer = at;
    }
    // Frames until idle answers true; fails instead of hanging.
    void UntilIdle(const std::function<bool()>& idle, int maxFrames = 600)
    {
        for (int i = 0; i < maxFrames; ++i) {
            if (idle())
                return;
            Frame();
        }
        FAIL() << "not idle after " << maxFrames << " frames";
    }
    static int Logged(const std::string& name)
    {
        return int(std::count(EventLog().begin(), EventLog().end(), name));
    }
};

} // namespace MinigameTest

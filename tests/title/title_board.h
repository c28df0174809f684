// The fixture of the title's minigame tests, over the minigame test kit: every class registered up to the
// title, the title's object library over the running engine beside the minigames' one, a right click, the
// name on the cursor layer the title's pieces set, and the two logging actions every board carries.
#pragma once

#include "../minigames/kit/marked_running_table.h"

#include "core/zull.h"
#include "game/game_fixture.h"
#include "input/cursor.h"
#include "input/input_event_queue.h"
#include "reflection/type_info.h"
#include "support/log_counter.h"
#include "support/map_xml.h"
#include "title/register_title.h"
#include "title/title_library.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace TitleTest {

using MinigameTest::SaveForm;
using MinigameTest::SquareAt;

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

// The logging actions of "OnFinished" and "OnSkipped" under a board's game, with the identifiers first and
// first + 1 of the map number.
inline std::string EndLogs(int mapNumber, int first)
{
    return MinigameTest::EventLogs(mapNumber, first, {"OnFinished", "OnSkipped"});
}

class TitleBoardTest : public MinigameTest::MinigameKit {
protected:
    std::shared_ptr<Tovik::ExternalObjectsLibrary> title;

    void SetUp() override
    {
        ASSERT_TRUE(TitleClassesReady());
        MinigameKit::SetUp();
        ASSERT_TRUE(title);
    }
    // The title's library over the running engine beside the minigames' one, as the game's services make
    // it, so that the title's references and function calls find their targets.
    void MakeLibraries() override
    {
        MinigameKit::MakeLibraries();
        title = Tovik::ExternalObjectsLibrary::Create(Tovik::GetEngine());
    }
    void DropLibraries() override
    {
        MinigameKit::DropLibraries();
        title.reset();
    }
    // The pointer moved there, then a right press and release.
    void RightClick(const Tovik::vec2& at)
    {
        MoveTo(at);
        auto low = GameTest::LowLevelInput();
        ASSERT_TRUE(low);
        low->OnMouseButtonDown(at, 1, 0);
        Frame();
        low->OnMouseButtonUp(at, 1, 0);
        Frame();
    }
    // The name on the title's cursor layer; empty when the layer is withdrawn.
    std::string CursorLayer()
    {
        std::shared_ptr<Tovik::CCursor> cursor = Tovik::GetEngine()->GetCursor();
        return cursor ? cursor->GetEntry(8).name : std::string();
    }
};

} // namespace TitleTest

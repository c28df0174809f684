// A player of the guide's small game (tests/engine/guide_game) through the real shell: its start to the menu,
// a click with the frames after it, the frames of a run of the game by itself, an object of a place of the
// story by its path, and the chat on the chat panel. The tests of the guide's game play it over this.
#pragma once

#include "game/scene/chat.h"
#include "game/scene/chat_panel.h"
#include "hierarchy/hierarchy.h"
#include "project/project.h"
#include "project/project_nodes.h"
#include "reflection/cast.h"
#include "support/test_game_services.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace GuideGame {

class GuidePlayer : public TovikTest::DemoPlayer {
public:
    // A start of the game (made first) with the player's files as they are, to its menu.
    void LaunchToTheMenu()
    {
        Make();
        ASSERT_NO_FATAL_FAILURE(Launch());
        Play(1.5);
        ASSERT_EQ(CurrentNode(), "MainMenu");
    }
    void ClickAndWait(int x, int y, double seconds = 1.5)
    {
        Click(x, y);
        Play(seconds);
    }
    // Frames, a sixtieth of a second each, while a run of the game by itself lasts (at most 6,000).
    void PlayWhileFastForwarding()
    {
        for (int frame = 0; frame < 6000 && Project()->IsFastForwarding(); ++frame)
            Play(1.0 / 60);
    }
    // An object of a place of the story, by its path under the map's root, also while the player is
    // elsewhere.
    template <class T> std::shared_ptr<T> InPlace(const char* place, const std::string& path) const
    {
        Tovik::HierarchyObjectPtr story = Project()->FindChild("Story");
        auto node = Tovik::CastByClassDescriptor<Tovik::CProject_Hierarchy>(story ? story->FindChild(place)
                                                                                  : nullptr);
        std::shared_ptr<Tovik::CHierarchy> map = node ? Project()->GetNodeHierarchy(node) : nullptr;
        return map ? Tovik::CastByClassDescriptor<T>(map->FindObjectByPath(path)) : nullptr;
    }
    // The name of the chat running on the chat panel; empty when none is.
    static std::string OpenChat()
    {
        std::shared_ptr<Tovik::CChatPanel> panel = Tovik::CChatPanel::GetInstance();
        std::shared_ptr<Tovik::CChat> chat = panel ? panel->GetChat() : nullptr;
        return chat ? chat->GetName() : std::string();
    }
};

} // namespace GuideGame

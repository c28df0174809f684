// A player of the guide's small game (tests/engine/guide_game) through the real shell on SDL's offscreen
// driver: a fresh player's folder and the warnings the play logs, the game in one map form, its start to the
// menu, a click with the frames after it, the cheat player and a run of the game by itself, an object of a
// place of the story by its path, and the chat on the chat panel. The tests of the guide's game play it over
// this.
#pragma once

#include "game/diary/achievement.h"
#include "game/hud/hud.h"
#include "game/items/inventory_slot.h"
#include "game/items/item.h"
#include "game/scene/chat.h"
#include "game/scene/chat_panel.h"
#include "hierarchy/hierarchy.h"
#include "platform/d3d9/d3d9.h"
#include "platform/platform_files.h"
#include "platform/win32/win32_types.h"
#include "profiles/profile_manager.h"
#include "project/achievements.h"
#include "project/project.h"
#include "project/project_nodes.h"
#include "reflection/cast.h"
#include "support/log_counter.h"
#include "support/offscreen_video.h"
#include "support/test_game_services.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <tuple>

namespace GuideGame {

// The name the game's configuration gives its cheat player, and the key its yard lets that player play by.
inline constexpr const char* kCheatPlayer = "bellringer";
inline constexpr unsigned kF3 = Tovik::Win32::VKEY_F1 + 2;

class GuidePlayer : public TovikTest::DemoPlayer {
public:
    TovikTest::TempDir userData;
    TovikTest::ScopedEnvironmentVariable dataHome{"XDG_DATA_HOME", std::string(userData.Path())};
    TovikTest::OffscreenVideo video;
    TovikTest::LogLineCapture warnings;

    // The game in one map form ("xml": the copy of its source folders the build makes beside the test
    // programs, played loose; "bin": its packs), with its fonts, from Debian's fonts-dejavu-core, in its
    // root folder; false when there is no OpenGL to play on.
    bool UseTheGuideGame(const std::string& form)
    {
        Tovik::D3D9::ResetControls();
        if (!Tovik::D3D9::IsGlAvailable())
            return false;
        UseGameFolder(Tovik::GetExecutableDirectory() + "/guide_game/" + form, "");
        return true;
    }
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
    // The cheat player named in the game's configuration made the current one (a new player when it is
    // not already).
    void SelectTheCheatPlayer()
    {
        std::shared_ptr<Tovik::CProfileManager> profiles = Tovik::CProfileManager::GetInstance();
        ASSERT_TRUE(profiles);
        if (CurrentPlayer() == kCheatPlayer)
            return;
        std::shared_ptr<Tovik::IProfile> cheat = profiles->CreateProfile(kCheatPlayer);
        ASSERT_TRUE(cheat);
        profiles->SelectProfile(cheat);
    }
    // Frames, a sixtieth of a second each, while a run of the game by itself lasts (at most 6,000).
    void PlayWhileFastForwarding()
    {
        for (int frame = 0; frame < 6000 && Project()->IsFastForwarding(); ++frame)
            Play(1.0 / 60);
    }
    // F3 of the cheat player, then frames while the run it starts lasts.
    void PressF3AndPlayTheRun()
    {
        PressKey(kF3);
        Play(0.05);
        PlayWhileFastForwarding();
    }
    // The game's HUD panel, 0 x 0 in its map, made as large as the screen.
    static void GrowTheHudToTheScreen()
    {
        std::shared_ptr<Tovik::CHUD> hud = Tovik::CHUD::GetInstance();
        ASSERT_TRUE(hud);
        hud->SetWidth(1024.0f);
        hud->SetHeight(768.0f);
    }
    // A failure for each warning logged from the one numbered first on (0: the whole play).
    void ExpectNoWarningSince(size_t first) const
    {
        for (size_t i = first; i < warnings.lines().size(); ++i)
            ADD_FAILURE() << warnings.lines()[i];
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
    template <class T> std::shared_ptr<T> InTower(const std::string& path) const
    {
        return InPlace<T>("Tower", "TowerScene.Tower." + path);
    }
    // The item taken out of its slot of the bar (brought up by the pointer), carried to the point and used
    // there by a click, and the seconds after it.
    void UseItem(const std::shared_ptr<Tovik::CItem>& item, int x, int y, double settle = 1.0)
    {
        Tovik::vec2 at;
        ASSERT_NO_FATAL_FAILURE(TakeIntoTheHand(item, at));
        ASSERT_NO_FATAL_FAILURE(CarryTheHandTo(at, x, y));
        ClickAndWait(x, y, settle);
    }
    // The item taken out of its slot of the bar into the hand; at: where its slot lies.
    void TakeIntoTheHand(const std::shared_ptr<Tovik::CItem>& item, Tovik::vec2& at)
    {
        ASSERT_TRUE(item);
        auto slot = Tovik::CastByClassDescriptor<Tovik::CInventorySlot>(item->GetOwnerSlotObject());
        ASSERT_TRUE(slot) << item->GetName() << " lies in no slot of the bar";
        MovePointer(int(slot->GetWorldPosition().x), 740);
        Play(0.8);
        at = slot->GetWorldPosition();
        Click(int(at.x), int(at.y));
        Play(0.1);
        ASSERT_EQ(item->GetObjectState(), Tovik::CItem::kStateInHand);
    }
    // The pointer, with what the hand holds, moved from the point to the other in ten steps.
    void CarryTheHandTo(const Tovik::vec2& at, int x, int y)
    {
        for (int step = 1; step <= 10; ++step)
            MovePointer(int(at.x) + (x - int(at.x)) * step / 10, int(at.y) + (y - int(at.y)) * step / 10);
    }
    // Whether the tower hatch's achievement is earned (a failure when the game has none).
    bool HatchEarned() const
    {
        std::shared_ptr<Tovik::CProject_Achievements> achievements = Project()->GetAchievements();
        std::shared_ptr<Tovik::CHierarchy> map = achievements ? achievements->GetAchievementMap() : nullptr;
        auto hatch = map ? Tovik::CastByClassDescriptor<Tovik::CAchievement>(
                               map->FindObjectByPath("Container.HatchOpened"))
                         : nullptr;
        EXPECT_TRUE(hatch) << "the hatch's achievement";
        return hatch && hatch->IsCompleted();
    }
    // The name of the chat running on the chat panel; empty when none is.
    static std::string OpenChat()
    {
        std::shared_ptr<Tovik::CChatPanel> panel = Tovik::CChatPanel::GetInstance();
        std::shared_ptr<Tovik::CChat> chat = panel ? panel->GetChat() : nullptr;
        return chat ? chat->GetName() : std::string();
    }
};

// The map form a test's parameter names: the parameter itself, or the first of a tuple of them.
inline const char* MapFormOf(const char* form)
{
    return form;
}
template <class... Rest> const char* MapFormOf(const std::tuple<const char*, Rest...>& parameter)
{
    return std::get<0>(parameter);
}

// A test of the guide's game over a player of it, run in each map form its parameter names: the game started
// to its menu with a fresh player's folder before the test and closed after it; skipped without OpenGL.
template <class Player = GuidePlayer, class Parameter = const char*>
class GuideGameCase : public ::testing::TestWithParam<Parameter>, public Player {
protected:
    void SetUp() override
    {
        if (!this->UseTheGuideGame(MapFormOf(this->GetParam())))
            GTEST_SKIP() << "no OpenGL 3.3 core context on this machine";
        ASSERT_NO_FATAL_FAILURE(this->LaunchToTheMenu());
    }
    void TearDown() override { this->Close(); }
};

} // namespace GuideGame

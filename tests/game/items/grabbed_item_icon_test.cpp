// The grabbed-item icon and the inventory's HUD mode: the last icon attached is current, it hides itself
// and takes no input after loading, shows and hides the item's icon only on touch devices and follows the
// slot it was shown on; leaving the inventory mode hides the bar fully and entering it brings it back.
#include "game/scene/scene_fixture.h"

#include "core/zull.h"
#include "game/hud/inventory_hud_mode.h"
#include "game/items/grabbed_item_icon.h"
#include "game/items/inventory_base.h"
#include "hierarchy/hierarchy.h"
#include "input/input_service.h"
#include "support/map_xml.h"
#include "support/test_engine.h"
#include "widgets/panel.h"

#include <gtest/gtest.h>

using namespace Tovik;
using TovikTest::Guid;
using TovikTest::Map;
using TovikTest::Object;
using TovikTest::Property;

namespace {

// The tests build a small map from XML text, drive the icon through its static calls or the bar
// through the mode object, and read the results back from the loaded objects. The current icon and
// the current bar are static state that outlives a map, so the fixture clears them around the
// tests. Followed positions are checked only after a map update. Identifiers pair this map number
// with an object number, so a property can refer to an object by repeating its pair.
constexpr int kIconMap = 61;

// An icon with its "Icon" child panel and a slot-like panel at 300:700 it can follow.
std::string IconMap(const std::string& iconChildClass = "CPanel")
{
    // Every position differs from what the tests expect later: the icon starts at 10:10, away from
    // the slot, and its child at 5:5, away from the 0:0 it gets when shown. A check therefore
    // cannot pass just because nothing moved.
    return Map(Object("Root", "CHierarchyRoot", Guid(kIconMap, 1), "",
                      Object("Grabbed", "CGrabbedItemIcon", Guid(kIconMap, 2), Property("Position", "10:10"),
                             Object("Icon", iconChildClass, Guid(kIconMap, 3), Property("Position", "5:5"))) +
                          Object("Slot", "CPanel", Guid(kIconMap, 4), Property("Position", "300:700"))));
}

class GrabbedItemIconTest : public ::testing::Test {
protected:
    TovikTest::TestEngine engine;
    std::shared_ptr<CHierarchy> map;
    std::shared_ptr<CGrabbedItemIcon> icon;

    void SetUp() override
    {
        ASSERT_TRUE(SceneTest::SceneClassesReady());
        // SetTouch reaches the input service through the engine, so the engine has to run before a
        // test picks its device.
        engine.Start();
        CGrabbedItemIcon::ResetInstance();
    }
    void TearDown() override
    {
        // The map is empty here when loading failed or when a test has already shut it down and
        // dropped it.
        if (map)
            map->Shutdown();
        CGrabbedItemIcon::ResetInstance();
        // A test that stops at a failed assertion may leave its bar current, so it is cleared here
        // for the next one.
        CInventoryBase::SetCurrentBar(nullptr);
    }
    void Load(const std::string& text)
    {
        map = SceneTest::LoadMapXml(text);
        ASSERT_TRUE(map);
        icon = CastByClassDescriptor<CGrabbedItemIcon>(map->FindObjectByPath("Root.Grabbed"));
        ASSERT_TRUE(icon);
    }
    static void SetTouch(bool touch)
    {
        // Zero sets no mode bits and serves as the mouse device.
        GetEngine()->GetInput()->SetInputMode(touch ? std::uint32_t(INPUT_MODE_DEVELOPER_TOUCH) : 0u);
    }
    std::shared_ptr<CHierarchyObject2D> Slot() const
    {
        return CastByClassDescriptor<CHierarchyObject2D>(map->FindObjectByPath("Root.Slot"));
    }
};

TEST_F(GrabbedItemIconTest, AfterLoadingTheIconIsCurrentHiddenAndTakesNoInput)
{
    Load(IconMap());
    EXPECT_EQ(CGrabbedItemIcon::GetInstance(), icon);
    EXPECT_FALSE(icon->IsVisible());
    EXPECT_TRUE(icon->GetNoInput());
    ASSERT_TRUE(icon->GetIconPanel());
    EXPECT_EQ(icon->GetIconPanel()->GetName(), "Icon");
}

TEST_F(GrabbedItemIconTest, TheLastIconAttachedBecomesCurrent)
{
    Load(IconMap());
    std::shared_ptr<CHierarchyObject> second =
        map->CreateObjectByClassName("Second", "CGrabbedItemIcon", map->GetRoot());
    ASSERT_TRUE(second);
    EXPECT_EQ(CGrabbedItemIcon::GetInstance(), second);
    // Once it is gone there is no current icon, not the earlier one.
    map->DeleteObject(second);
    // This local pointer would keep the object alive after the map deleted it, so it is dropped
    // before the check.
    second.reset();
    EXPECT_FALSE(CGrabbedItemIcon::GetInstance());
}

TEST_F(GrabbedItemIconTest, OnATouchDeviceTheIconShowsOnTheSlotAndFollowsIt)
{
    SetTouch(true);
    Load(IconMap());
    std::shared_ptr<CHierarchyObject2D> slot = Slot();
    // 0.5 is exact as a float, which lets the scale be compared below without a tolerance.
    CGrabbedItemIcon::ShowIcon("key_hand.png", vec2{0.5f, 0.5f}, slot);
    EXPECT_TRUE(icon->IsVisible());
    EXPECT_TRUE(CGrabbedItemIcon::IsIconShown());
    EXPECT_EQ(icon->GetScale().x, 0.5f);
    std::shared_ptr<CPanel> panel = icon->GetIconPanel();
    EXPECT_EQ(panel->GetTextureName(), "key_hand.png");
    // Showing centres the child's pivot and moves it from 5:5 to 0:0, so the picture sits around
    // the icon's own position.
    EXPECT_TRUE(panel->IsPivotInCenter());
    EXPECT_EQ(panel->GetPosition().x, 0.0f);
    EXPECT_EQ(panel->GetPosition().y, 0.0f);
    EXPECT_EQ(icon->GetFollowedObject(), slot);

    map->Update(0.016f);
    EXPECT_NEAR(icon->GetWorldPosition().x, 300.0f, 1e-3f);
    EXPECT_NEAR(icon->GetWorldPosition().y, 700.0f, 1e-3f);
    slot->SetPosition(vec2{400.0f, 650.0f});
    map->Update(0.016f);
    EXPECT_NEAR(icon->GetWorldPosition().x, 400.0f, 1e-3f);

    // Hiding also empties the texture name and lets go of the slot, beyond making the icon
    // invisible.
    CGrabbedItemIcon::HideIcon();
    EXPECT_FALSE(icon->IsVisible());
    EXPECT_FALSE(CGrabbedItemIcon::IsIconShown());
    EXPECT_EQ(panel->GetTextureName(), "");
    EXPECT_FALSE(icon->GetFollowedObject());
    // No longer following: a moved slot leaves the icon where it was.
    slot->SetPosition(vec2{100.0f, 100.0f});
    map->Update(0.016f);
    EXPECT_NEAR(icon->GetWorldPosition().x, 400.0f, 1e-3f);
}

TEST_F(GrabbedItemIconTest, WithoutTouchOrWithoutAnIconShowingDoesNothing)
{
    // Each case takes away one of the two conditions for showing and keeps the other, so each is
    // tested alone.
    struct Case {
        const char* name;
        bool touch;
        bool withIcon;
    };
    for (const Case& c : {Case{"mouse device", false, true}, Case{"no icon", true, false}}) {
        SCOPED_TRACE(c.name);
        SetTouch(c.touch);
        Load(IconMap());
        if (!c.withIcon)
            CGrabbedItemIcon::ResetInstance();
        // Loading made the icon current, so the reset above comes after it. The icon object stays
        // in the map and can still be inspected.
        CGrabbedItemIcon::ShowIcon("key_hand.png", vec2{1.0f, 1.0f}, Slot());
        EXPECT_FALSE(icon->IsVisible());
        EXPECT_FALSE(icon->GetFollowedObject());
        EXPECT_FALSE(CGrabbedItemIcon::IsIconShown());
        // A visible icon does not count as shown on a mouse device either.
        icon->SetVisible(true);
        // This is false in both cases: false and true for the mouse device, true and false without
        // a current icon.
        EXPECT_EQ(CGrabbedItemIcon::IsIconShown(), c.touch && c.withIcon);
        CGrabbedItemIcon::HideIcon();
        // The icon made visible by hand stays visible, which proves that hiding did nothing as
        // well.
        EXPECT_TRUE(icon->IsVisible());
        // The map is shut down and dropped so that the next case loads a fresh one.
        map->Shutdown();
        map.reset();
    }
}

TEST_F(GrabbedItemIconTest, AnIconWithoutItsIconPanelStillShowsAndHides)
{
    SetTouch(true);
    // The child keeps its name but is not a panel, so the icon finds no panel to put the texture
    // on.
    Load(IconMap("CHierarchyObject2D"));
    EXPECT_FALSE(icon->GetIconPanel());
    CGrabbedItemIcon::ShowIcon("key_hand.png", vec2{1.0f, 1.0f}, Slot());
    EXPECT_TRUE(icon->IsVisible());
    CGrabbedItemIcon::HideIcon();
    EXPECT_FALSE(icon->IsVisible());
}

// ---- the inventory's HUD mode ---------------------------------------------------------------------------

TEST_F(GrabbedItemIconTest, TheInventoryModeHidesTheBarFullyOnLeavingAndRestoresItOnEntering)
{
    // The fixture's Load is not used because this map has no grabbed icon. The bar refers to its
    // two scenarios by identifiers 12 and 13, and a bar without the hide scenario would refuse to
    // hide fully.
    map = SceneTest::LoadMapXml(
        Map(Object("Root", "CHierarchyRoot", Guid(kIconMap, 10), "",
                   Object("Bar", "CInventoryBase", Guid(kIconMap, 11),
                          Property("Full Hide effect scenario", Guid(kIconMap, 12)) +
                              Property("Revert Full Hide effect scenario", Guid(kIconMap, 13))) +
                       Object("HideEffect", "CScenario", Guid(kIconMap, 12), "") +
                       Object("ShowEffect", "CScenario", Guid(kIconMap, 13), ""))));
    ASSERT_TRUE(map);
    auto bar = CastByClassDescriptor<CInventoryBase>(map->FindObjectByPath("Root.Bar"));
    ASSERT_TRUE(bar);
    cInventoryHudModeManager mode;
    EXPECT_EQ(mode.GetType(), cHudModeManager::kInventoryMode);

    // Without a current inventory nothing happens.
    mode.Leave(nullptr, false);
    EXPECT_FALSE(bar->IsHidden());

    CInventoryBase::SetCurrentBar(bar);
    mode.Leave(nullptr, false);
    EXPECT_TRUE(bar->IsHidden());
    EXPECT_TRUE(bar->IsLocked());
    mode.Enter(nullptr, false);
    EXPECT_FALSE(bar->IsHidden());
    EXPECT_FALSE(bar->IsLocked());

    // The bar is hidden again, this time with the flag set, and then stops being current, so
    // entering finds no bar to restore.
    mode.Leave(nullptr, true);
    CInventoryBase::SetCurrentBar(nullptr);
    mode.Enter(nullptr, false);
    EXPECT_TRUE(bar->IsHidden()) << "entering without an inventory leaves the bar as it was";
}

} // namespace

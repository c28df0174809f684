// The slot bar in maps read from XML: the open progress animated at set times through a move behaviour,
// the timed hide, freezing and full hiding, a bar that cannot be closed, the slots it makes on its first
// enter, paging with the slide buttons, the blocking objects, and the map saved back unchanged after a trip
// through the binary form.
#include "game/scene/scene_fixture.h"

#include "core/guid.h"
#include "game/items/inventory_base.h"
#include "game/items/inventory_slot.h"
#include "game/items/open_behaviors.h"
#include "game/items/slide_area.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "input/gesture_records.h"
#include "support/map_xml.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using namespace Tovik;
using TovikTest::Guid;
using TovikTest::Map;
using TovikTest::Object;
using TovikTest::Property;

namespace {

constexpr int kBarMap = 60;

// A bar at 0:768 whose move behaviour slides it from y 768 (closed) to y 668 (open) in two seconds, with a
// slots panel 410 by 90 showing five slots of 80 whole (its right and bottom edges are outside it), two slots
// placed in the map, slide buttons and a full-hide scenario when asked for.
std::string BarMap(const std::string& barProperties = "", bool withHideScenario = false)
{
    const std::string slot = Property("Width", "80") + Property("Height", "80") + Property("Pivot", "40:40");
    const std::string scenario =
        withHideScenario ? Object("HideEffect", "CScenario", Guid(kBarMap, 20), "") : std::string();
    return Map(Object(
        "Root", "CHierarchyRoot", Guid(kBarMap, 1), "",
        Object("Bar", "CInventoryBase", Guid(kBarMap, 2),
               Property("Position", "0:768") + Property("Width", "500") + Property("Height", "100") +
                   Property("Slots panel", Guid(kBarMap, 4)) +
                   Property("Slide Left Button", Guid(kBarMap, 7)) +
                   Property("Slide Right Button", Guid(kBarMap, 8)) +
                   (withHideScenario ? Property("Full Hide effect scenario", Guid(kBarMap, 20)) : "") +
                   barProperties,
               Object("Open Behavior", "CHierarchyObject", Guid(kBarMap, 3), "",
                      Object("Move", "CInvOpenBehaviorMove", Guid(kBarMap, 9),
                             Property("Time", "2") + Property("Start", "0:768") + Property("End", "0:668") +
                                 Property("Linear", "1"))) +
                   Object("Panel", "CPanel", Guid(kBarMap, 4),
                          Property("Position", "10:10") + Property("Width", "410") + Property("Height", "90"),
                          Object("SlotA", "CInventorySlot", Guid(kBarMap, 5),
                                 Property("Position", "40:40") + slot) +
                              Object("SlotB", "CInventorySlot", Guid(kBarMap, 6),
                                     Property("Position", "120:40") + slot)) +
                   Object("Left", "CWidget", Guid(kBarMap, 7), "") +
                   Object("Right", "CWidget", Guid(kBarMap, 8), "")) +
            scenario));
}

// The map's XML text with every identifier replaced by the name of the object that carries it, so that a
// copy loaded with fresh identifiers reads the same when its references lead to the same objects.
std::string WithNamesForGuids(const std::shared_ptr<CHierarchy>& map)
{
    std::string text = SceneTest::SaveMapXml(map);
    std::vector<std::pair<std::string, std::string>> names;
    CHierarchyIterator it(map->GetRoot());
    for (auto object = it.Current(); object; it.Next(), object = it.Current())
        names.emplace_back(FormatGuidText(*object->GetGuid()), "@" + object->GetName());
    // Longer texts first, so that no identifier is taken for the start of a longer one.
    std::sort(names.begin(), names.end(),
              [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    for (const auto& [guid, name] : names)
        for (size_t at = text.find(guid); at != std::string::npos; at = text.find(guid, at))
            text.replace(at, guid.size(), name);
    return text;
}

class InventoryBarTest : public ::testing::Test {
protected:
    std::shared_ptr<CHierarchy> map;
    std::shared_ptr<CInventoryBase> bar;

    void SetUp() override { ASSERT_TRUE(SceneTest::SceneClassesReady()); }
    void TearDown() override
    {
        if (map)
            map->Shutdown();
    }
    void Load(const std::string& text)
    {
        map = SceneTest::LoadMapXml(text);
        ASSERT_TRUE(map);
        bar = CastByClassDescriptor<CInventoryBase>(map->FindObjectByPath("Bar"));
        ASSERT_TRUE(bar);
    }
    void Frames(int count, float dt)
    {
        for (int i = 0; i < count; ++i)
            map->Update(dt);
    }
    float BarY() const { return bar->GetPosition().y; }
};

TEST_F(InventoryBarTest, TheOpenProgressMovesAtTheSlowestBehavioursPaceAndTheBehaviourMovesTheBar)
{
    Load(BarMap());
    ASSERT_EQ(bar->GetBehaviors().size(), 1u);
    ASSERT_TRUE(bar->GetDragBehavior());
    // Two seconds for a full opening; loaded closed, the behaviour already placed the bar.
    EXPECT_FLOAT_EQ(bar->GetOpenSpeed(), 0.5f);
    EXPECT_FLOAT_EQ(bar->GetOpenProgress(), 0.0f);
    EXPECT_FLOAT_EQ(BarY(), 768.0f);

    bar->Open();
    EXPECT_TRUE(bar->IsAnimating());
    struct Step {
        float at;
        float progress, y;
        bool animating;
    } steps[] = {{0.5f, 0.25f, 743.0f, true}, {1.0f, 0.5f, 718.0f, true}, {2.0f, 1.0f, 668.0f, false}};
    float time = 0.0f;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.at);
        Frames(int((step.at - time) / 0.25f + 0.5f), 0.25f);
        time = step.at;
        EXPECT_NEAR(bar->GetOpenProgress(), step.progress, 1e-4);
        EXPECT_NEAR(BarY(), step.y, 1e-2);
        EXPECT_EQ(bar->IsAnimating(), step.animating);
        EXPECT_TRUE(bar->IsOpen());
    }
    // Nothing holds it: a close starts at once and ends at or below 0.
    bar->Close();
    EXPECT_TRUE(bar->IsAnimating());
    EXPECT_LT(bar->GetOpenVelocity(), 0.0f);
    Frames(8, 0.25f);
    EXPECT_FALSE(bar->IsAnimating());
    EXPECT_LE(bar->GetOpenProgress(), 0.0f);
    EXPECT_NEAR(BarY(), 768.0f, 1e-2);
    EXPECT_FALSE(bar->IsOpen());
}

TEST_F(InventoryBarTest, ATimedOpeningHidesItselfAfterTheDelayUnlessThePointerHoldsIt)
{
    Load(BarMap());
    bar->TimedOpen();
    EXPECT_TRUE(bar->m_Counter);
    EXPECT_FLOAT_EQ(bar->m_TimeToHide, 1.0f);
    // The delay counts only once the opening has ended.
    Frames(8, 0.25f);
    EXPECT_FLOAT_EQ(bar->GetOpenProgress(), 1.0f);
    EXPECT_FLOAT_EQ(bar->m_TimeToHide, 1.0f);
    Frames(3, 0.25f);
    EXPECT_FALSE(bar->IsAnimating());
    EXPECT_FLOAT_EQ(bar->m_TimeToHide, 0.25f);
    Frames(1, 0.25f);
    EXPECT_TRUE(bar->IsAnimating());
    EXPECT_LT(bar->GetOpenVelocity(), 0.0f);
    EXPECT_FALSE(bar->m_Counter);

    // On an open bar without a pending hide a timed opening starts no timer; with one it restarts it.
    Frames(10, 0.25f);
    bar->Open();
    Frames(8, 0.25f);
    ASSERT_GE(bar->GetOpenProgress(), 1.0f);
    bar->TimedOpen();
    EXPECT_FALSE(bar->m_Counter);
    EXPECT_FLOAT_EQ(bar->m_TimeToHide, 0.0f);

    // The pointer over the bar only arms a delayed close; leaving closes at once.
    bar->NotifyOnMouseEnter();
    bar->Close();
    EXPECT_TRUE(bar->m_Counter);
    EXPECT_FLOAT_EQ(bar->m_TimeToHide, 1.0f);
    Frames(8, 0.25f);
    EXPECT_FALSE(bar->IsAnimating());
    EXPECT_FLOAT_EQ(bar->m_TimeToHide, 1.0f);
    bar->NotifyOnMouseLeave();
    EXPECT_TRUE(bar->IsAnimating());
    EXPECT_LT(bar->GetOpenVelocity(), 0.0f);
}

TEST_F(InventoryBarTest, AFrozenBarIgnoresThePlayerAndUnfreezingClosesIt)
{
    Load(BarMap());
    bar->Freeze(true, true);
    EXPECT_TRUE(bar->IsFrozen());
    EXPECT_TRUE(bar->IsAnimating());
    Frames(8, 0.25f);
    EXPECT_FLOAT_EQ(bar->GetOpenProgress(), 1.0f);
    // Frozen: a timed hide never counts down, and the player's requests do nothing.
    Frames(12, 0.25f);
    EXPECT_FLOAT_EQ(bar->GetOpenProgress(), 1.0f);
    bar->SetOpenProgress(0.2f);
    EXPECT_FLOAT_EQ(bar->GetOpenProgress(), 1.0f);
    bar->Freeze(true, false);
    EXPECT_TRUE(bar->IsFrozen());
    bar->Freeze(false, false);
    EXPECT_FALSE(bar->IsFrozen());
    EXPECT_TRUE(bar->IsAnimating());
    EXPECT_LT(bar->GetOpenVelocity(), 0.0f);
}

TEST_F(InventoryBarTest, FullHidingNeedsItsScenarioAndLocksTheBarUntilReverted)
{
    struct Case {
        const char* what;
        bool scenario;
        bool hidden;
    } cases[] = {{"without the scenario", false, false}, {"with the scenario", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (map)
            map->Shutdown();
        Load(BarMap("", c.scenario));
        bar->FullHide();
        EXPECT_EQ(bar->IsHidden(), c.hidden);
        EXPECT_EQ(bar->IsLocked(), c.hidden);
        bar->Open();
        EXPECT_EQ(bar->IsAnimating(), !c.hidden);
        bar->RevertFullHide();
        EXPECT_FALSE(bar->IsHidden());
        EXPECT_FALSE(bar->IsLocked());
    }
}

TEST_F(InventoryBarTest, ABarThatCannotBeClosedStartsOpenAndIgnoresEveryRequest)
{
    Load(BarMap(Property("Can Be Closed", "0")));
    EXPECT_FLOAT_EQ(bar->GetOpenProgress(), 1.0f);
    EXPECT_NEAR(BarY(), 668.0f, 1e-2);
    bar->Close();
    bar->TimedOpen();
    bar->Freeze(true, false);
    bar->SetOpenProgress(0.3f);
    EXPECT_FALSE(bar->IsAnimating());
    EXPECT_FALSE(bar->IsFrozen());
    EXPECT_FLOAT_EQ(bar->GetOpenProgress(), 1.0f);
}

TEST_F(InventoryBarTest, BlockingObjectsAreListedOnceAndAGoneOneStopsBlocking)
{
    Load(BarMap());
    auto flight = map->CreateObjectByClassName("Flight", "CHierarchyObject", map->GetRoot());
    auto blocker = map->CreateObjectByClassName("Blocker", "CHierarchyObject", map->GetRoot());
    bar->AddPendingObject(flight);
    bar->AddPendingObject(flight);
    bar->AddBlocker(blocker);
    EXPECT_EQ(bar->GetPendingCount(), 2);
    EXPECT_TRUE(bar->IsBlocked());
    bar->Open();
    EXPECT_FALSE(bar->IsAnimating());
    bar->RemoveBlocker(blocker);
    bar->RemoveBlocker(blocker);
    EXPECT_EQ(bar->GetPendingCount(), 1);
    map->DeleteObject(flight);
    flight.reset();
    Frames(1, 0.1f);
    EXPECT_EQ(bar->GetPendingCount(), 0);
    EXPECT_FALSE(bar->IsLocked());
}

TEST_F(InventoryBarTest, TheFirstEnterMakesTheReferenceSlotAndTwentySlotsSpacedLikeTheFirstTwo)
{
    Load(BarMap());
    ASSERT_EQ(bar->GetSlots().size(), 2u);
    map->Activate();
    const auto& slots = bar->GetSlots();
    ASSERT_EQ(slots.size(), CInventoryBase::kCreatedSlotCount);
    EXPECT_FLOAT_EQ(bar->m_SlotsOffset.x, 80.0f);
    EXPECT_FLOAT_EQ(bar->m_SlotsOffset.y, 0.0f);
    std::shared_ptr<CSlotBase> reference = bar->m_RefSlot.Lock();
    ASSERT_TRUE(reference);
    EXPECT_EQ(reference->GetName(), "__INV_REF_SLOT__");
    EXPECT_EQ(reference->GetSiblingIndex(), 0);
    EXPECT_FLOAT_EQ(reference->GetPosition().x, 10000.0f);
    for (size_t i = 0; i < slots.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(slots[i], reference);
        EXPECT_FLOAT_EQ(slots[i]->GetPosition().x, 40.0f + 80.0f * float(i));
        // Named by the count of listed slots once the new one has registered.
        if (i >= 2) {
            EXPECT_EQ(slots[i]->GetName(), "__INV_SLOT_" + std::to_string(i + 1) + "_");
        }
        // Every slot made its display panel on entering.
        EXPECT_TRUE(slots[i]->GetDisplayPanel());
    }
    // At rest only the wholly visible slots show: five fit the panel.
    Frames(1, 0.1f);
    for (size_t i = 0; i < slots.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(slots[i]->IsVisible(), i < 5);
    }
    // No slot holds an item, so nothing reaches the right edge: neither button shows.
    EXPECT_FALSE(bar->CanSlideForward());
    EXPECT_FALSE(bar->CanSlideBackward());
    EXPECT_FALSE(bar->m_SlideLeftButton.Lock()->IsVisible());
    EXPECT_FALSE(bar->m_SlideRightButton.Lock()->IsVisible());

    // A second enter (a save loaded with its reference slot) makes nothing more.
    map->Deactivate();
    map->Activate();
    EXPECT_EQ(bar->GetSlots().size(), CInventoryBase::kCreatedSlotCount);
}

TEST_F(InventoryBarTest, ABarWithoutSlotsPanelShowsEverySlotAndNeverSlides)
{
    Load(BarMap(Property("Slots panel", "")));
    map->Activate();
    Frames(1, 0.1f);
    for (const auto& slot : bar->GetSlots())
        EXPECT_TRUE(slot->IsVisible());
    EXPECT_FALSE(bar->CanSlideForward());
    bar->SlideForward();
    Frames(1, 0.1f);
    EXPECT_FALSE(bar->IsAnySlotMoving());
}

TEST_F(InventoryBarTest, SlidesAskedWhileSlotsGlideAreQueuedUpToTenAndRunOnePerQuietFrame)
{
    Load(BarMap());
    map->Activate();
    // One slot out of view glides for a second.
    bar->GetSlots().back()->MoveTo(vec2{0.0f, 10.0f}, 10.0f, true);
    ASSERT_TRUE(bar->IsAnySlotMoving());
    for (int i = 0; i < 11; ++i)
        bar->SlideForward();
    EXPECT_EQ(bar->GetQueuedSlideCount(), CInventoryBase::kSlideQueueLimit);
    Frames(10, 0.1f);
    EXPECT_EQ(bar->GetQueuedSlideCount(), CInventoryBase::kSlideQueueLimit);
    // Once nothing moves, one queued slide per frame; each finds nothing to slide (no slot holds an item).
    Frames(2, 0.1f);
    EXPECT_FALSE(bar->IsAnySlotMoving());
    const size_t left = bar->GetQueuedSlideCount();
    EXPECT_LT(left, CInventoryBase::kSlideQueueLimit);
    Frames(1, 0.1f);
    EXPECT_EQ(bar->GetQueuedSlideCount(), left - 1);
    Frames(12, 0.1f);
    EXPECT_EQ(bar->GetQueuedSlideCount(), 0u);
    EXPECT_FLOAT_EQ(bar->GetSlots().front()->GetPosition().x, 40.0f);
}

TEST_F(InventoryBarTest, APagedBarWithAnEmptyPlaceInViewPagesBackByItself)
{
    Load(BarMap());
    map->Activate();
    const auto& slots = bar->GetSlots();
    bar->SlideSlots(0, int(slots.size()) - 1, 2);
    // Relative moves add up on the targets, and while the slots glide they count as moving.
    EXPECT_FLOAT_EQ(slots.front()->GetTargetPosition().x, -120.0f);
    EXPECT_TRUE(bar->IsAnySlotMoving());
    EXPECT_FALSE(bar->CanSlideBackward());
    // 160 at 200 per second; then one position back per quiet frame, each glide 80 at 100 per second.
    Frames(9, 0.1f);
    EXPECT_FLOAT_EQ(slots.front()->GetPosition().x, -120.0f);
    Frames(30, 0.1f);
    EXPECT_FALSE(bar->IsAnySlotMoving());
    EXPECT_FLOAT_EQ(slots.front()->GetPosition().x, 40.0f);
    EXPECT_TRUE(bar->IsSlotVisible(slots.front(), true));
}

TEST_F(InventoryBarTest, RevealingASlotThreePlacesPastTheViewSlidesTheBarByThreeInOneMove)
{
    Load(BarMap());
    map->Activate();
    Frames(1, 0.1f);
    const auto& slots = bar->GetSlots();
    ASSERT_TRUE(bar->IsSlotVisible(slots[4], true));
    ASSERT_FALSE(bar->IsSlotVisible(slots[7], true));
    bar->RevealSlot(slots[7], 3.0f);
    EXPECT_FLOAT_EQ(bar->GetKeepOpenTime(), 3.0f);
    EXPECT_TRUE(bar->IsAnimating());
    EXPECT_FLOAT_EQ(slots[7]->GetTargetPosition().x, 360.0f);
    EXPECT_FLOAT_EQ(slots[0]->GetTargetPosition().x, -200.0f);
    // A slot in view slides nothing.
    Frames(60, 0.1f);
    ASSERT_FALSE(bar->IsAnySlotMoving());
    ASSERT_TRUE(bar->IsSlotVisible(slots[1], true));
    bar->RevealSlot(slots[1], 1.0f);
    EXPECT_FALSE(bar->IsAnySlotMoving());
}

TEST_F(InventoryBarTest, TheMapLoadsFromXmlAndBinaryAndSavesBackUnchanged)
{
    Load(BarMap(Property("Auto hide delay", "2.5") + Property("Slots Offset", "80:0"), true));
    const std::string saved = WithNamesForGuids(map);
    EXPECT_NE(saved.find("\"Slots panel\">@Panel<"), std::string::npos);
    std::shared_ptr<CHierarchy> copy = SceneTest::CopyThroughBinary(map);
    ASSERT_TRUE(copy);
    EXPECT_EQ(WithNamesForGuids(copy), saved);
    std::shared_ptr<CHierarchy> again = SceneTest::LoadMapXml(SceneTest::SaveMapXml(copy));
    ASSERT_TRUE(again);
    EXPECT_EQ(WithNamesForGuids(again), saved);
    again->Shutdown();
    auto copied = CastByClassDescriptor<CInventoryBase>(copy->FindObjectByPath("Bar"));
    ASSERT_TRUE(copied);
    EXPECT_FLOAT_EQ(copied->m_AutoHideDelay, 2.5f);
    EXPECT_EQ(copied->GetSlots().size(), 2u);
    EXPECT_EQ(copied->GetBehaviors().size(), 1u);
    copy->Shutdown();
}

} // namespace

namespace {

TEST_F(InventoryBarTest, AClickOnTheGrabHandleOpensABarBelowHalfAndClosesOneAtHalfOrMore)
{
    Load(BarMap());
    auto handle = CastByClassDescriptor<CInventoryGrabWidget>(
        map->CreateObjectByClassName("Handle", "CInventoryGrabWidget", bar));
    ASSERT_TRUE(handle);
    handle->m_Inventory = bar;
    struct Case {
        float progress;
        bool opens;
    } cases[] = {{0.49f, true}, {0.5f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        bar->SetOpenProgress(c.progress);
        handle->HandleMouseClick(0, nullptr);
        EXPECT_TRUE(bar->IsAnimating());
        EXPECT_EQ(bar->GetOpenVelocity() > 0.0f, c.opens);
        EXPECT_EQ(bar->m_Counter, c.opens);
    }
    // A drag released above the middle snaps the bar open with the timed hide armed.
    SDragGestureEventInfo drag;
    drag.position = vec2{0.0f, 700.0f};
    handle->SetWorldPosition(bar->GetWorldPosition());
    handle->DragStart(&drag);
    EXPECT_FALSE(bar->IsAnimating());
    EXPECT_NEAR(bar->GetOpenProgress(), 0.68f, 1e-3);
    handle->DragEnd(&drag);
    EXPECT_TRUE(bar->IsAnimating());
    EXPECT_GT(bar->GetOpenVelocity(), 0.0f);
    EXPECT_TRUE(bar->m_Counter);
}

} // namespace

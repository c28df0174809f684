// The recording inventory and window of the item room's tests, and the fixture's set-up.
#include "item_fixture.h"

#include "../scene/scene_fixture.h"
#include "hierarchy/hierarchy_services.h"
#include "support/map_xml.h"

using namespace Tovik;

namespace ItemTest {

namespace {

// A missing object is written as "-", so calls with a null item can still be recorded and
// compared.
std::string ItemNameOf(const std::shared_ptr<CHierarchyObject>& object)
{
    return object ? object->GetName() : std::string("-");
}

} // namespace

bool CRecordingInventory::OnCollected(const std::shared_ptr<CItem>& item, const SItemPickInfo& info)
{
    // The call is recorded before the answer is given, so a refusal set through accepts shows in
    // the list as well.
    calls.push_back("collect " + ItemNameOf(item) + " " + std::to_string(info.flags));
    lastInfo = info;
    if (info.object)
        rotationAtCollect = info.object->GetWorldRotation();
    return accepts;
}

void CRecordingInventory::StartReturnToSlotFlight(const std::shared_ptr<CItem>& item, const SItemPickInfo&)
{
    calls.push_back("return flight " + ItemNameOf(item));
}

void CRecordingInventory::StartItemFlight(const std::shared_ptr<CItem>& item, const SItemPickInfo&)
{
    calls.push_back("flight " + ItemNameOf(item));
}

void CRecordingInventory::DropSelected(bool immediate)
{
    calls.push_back(std::string("drop ") + (immediate ? "now" : "animated"));
    // Only the hand is emptied; the item's state is left as it was, for both kinds of drop.
    hand.reset();
}

void CRecordingInventory::ReleaseToItemBox(const std::shared_ptr<CItem>& item)
{
    calls.push_back("release to box " + ItemNameOf(item));
    // This makes the item static, which HoldStaticItem requires, so a box can later give the same
    // item back into the hand.
    if (item)
        item->m_Collectable = false;
}

bool CRecordingInventory::ReleaseStaticItem(const std::shared_ptr<CItem>& item)
{
    calls.push_back("release " + ItemNameOf(item));
    // Only the item in the hand can be released. A refused request has already been recorded, so
    // tests can tell a refusal from a call that was not made.
    if (!item || item != hand)
        return false;
    hand.reset();
    return true;
}

bool CRecordingInventory::HoldStaticItem(const std::shared_ptr<CItem>& item)
{
    calls.push_back("hold " + ItemNameOf(item));
    // The hand takes one item at a time and no collectable one; a refusal leaves both the hand and
    // the item's state unchanged.
    if (!item || hand || item->IsCollectable())
        return false;
    hand = item;
    item->SetObjectState(CItem::kStateInHand);
    return true;
}

void CRecordingInventory::ShowDraggedItem(bool show)
{
    calls.push_back(show ? "show dragged" : "hide dragged");
}

void CRecordingInventory::OnHandDragStart(SDragGestureEventInfo*, const std::shared_ptr<CWidget>& widget,
                                          const std::shared_ptr<CItem>& item)
{
    calls.push_back("drag start " + ItemNameOf(widget) + " " + ItemNameOf(item));
}

void CRecordingInventory::OnHandGrabStart(SGrabGestureEventInfo*, const std::shared_ptr<CWidget>& widget,
                                          const std::shared_ptr<CItem>& item)
{
    calls.push_back("grab start " + ItemNameOf(widget) + " " + ItemNameOf(item));
}

// Reading empties the list, so each check sees only the calls made since the last one.
std::vector<std::string> CRecordingInventory::Take()
{
    std::vector<std::string> taken = calls;
    calls.clear();
    return taken;
}

bool CRecordingWindow::Present(const std::shared_ptr<CItem>& item, const SItemPickInfo& info)
{
    presented.push_back(ItemNameOf(item) + " " + std::to_string(info.flags));
    return true;
}

void ItemRoomTest::SetUp()
{
    ASSERT_TRUE(SceneTest::SceneClassesReady());
    // The event log is shared between tests, so lines left by an earlier one are dropped here.
    SceneTest::EventLog().clear();
    inventory = std::make_shared<CRecordingInventory>();
    SetItemInventory(inventory);
    // Both callbacks write into this fixture's lists through a captured this, so they must be
    // uninstalled before the fixture goes away.
    project->playMechanicsSound = [this](const std::shared_ptr<CHierarchy>&, const std::string& cue) {
        sounds.push_back(cue);
        return true;
    };
    project->reportGameEvent = [this](const std::shared_ptr<CHierarchy>&, const SGameEventReport& report) {
        gameEvents.push_back(std::to_string(report.category) + "/" + std::to_string(report.code) + " " +
                             ItemNameOf(report.object));
    };
    project.Install();
}

void ItemRoomTest::TearDown()
{
    // The callbacks go first and the map last, so nothing the map does while shutting down reaches
    // the recorded lists or the inventory.
    project.Uninstall();
    SetItemInventory(nullptr);
    inventory.reset();
    if (map)
        map->Shutdown();
    map.reset();
}

void ItemRoomTest::Load(const std::string& body)
{
    // A test may load several maps in turn; objects found in the previous one must not be used
    // afterwards.
    if (map)
        map->Shutdown();
    map = SceneTest::LoadMapXml(
        TovikTest::Map(TovikTest::Object("Garden", "CHierarchyRoot", TovikTest::Guid(70, 1), "", body)));
    // A failed assertion returns from Load only, and the calling test runs on.
    ASSERT_TRUE(map);
}

std::vector<std::string> ItemRoomTest::TakeLog()
{
    std::vector<std::string> log = SceneTest::EventLog();
    SceneTest::EventLog().clear();
    return log;
}

std::vector<std::string> ItemRoomTest::TakeSounds()
{
    std::vector<std::string> taken = sounds;
    sounds.clear();
    return taken;
}

std::vector<std::string> ItemRoomTest::TakeGameEvents()
{
    std::vector<std::string> taken = gameEvents;
    gameEvents.clear();
    return taken;
}

} // namespace ItemTest

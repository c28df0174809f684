// The hint tests' garden map and fixture.
#include "hint_fixture.h"

#include "../scene/scene_fixture.h"
#include "game/hud/hud.h"
#include "game/hud/zoom_scene.h"
#include "game/hud/zoom_switcher.h"
#include "game/items/item_v2.h"
#include "game/scene/game_map.h"
#include "scenario/hierarchy_switcher.h"
#include "support/map_xml.h"

#include <cstdlib>

using namespace Tovik;
using TovikTest::Guid;
using TovikTest::Map;
using TovikTest::Object;
using TovikTest::Property;

namespace HintTest {

// Fixes the map number, so a small number stands for the same object where it is declared and
// where a property such as "Target" refers to it.
std::string Id(int n)
{
    return Guid(kHintMap, n);
}

namespace {
// There is no pivot among these properties; the inventory slots, which need one, write their own
// box.
std::string Box(const std::string& position)
{
    return Property("Position", position) + Property("Width", "80") + Property("Height", "80");
}
} // namespace

// Uses up to three consecutive identifiers: id for the element, id + 1 for the show action and id
// + 2 for the hide action. A lever at 20 thus takes 20 to 22, and the next element must start at
// 23 or later.
std::string ClickElement(const std::string& name, int id, const std::string& shows, bool hidesItself,
                         const std::string& position)
{
    std::string lists = Object("OnUse_show", "CShowAction", Id(id + 1), Property("Target", shows));
    // The hide action gets no "Target"; the tests expect the element itself to disappear.
    if (hidesItself)
        lists += Object("OnUse_hide", "CHideAction", Id(id + 2), "");
    return Object(name, "CActiveElement", Id(id), Box(position), lists);
}

// Takes the identifiers id to id + 2. The log action is a child of the use action, and its whole
// object name is what lands in the log: "Door" gives "Actions_Door_used". The position is fixed,
// so two such elements in one body overlap.
std::string UseElement(const std::string& name, int id, int itemId)
{
    return Object(name, "CActiveElement", Id(id), Box("500:300"),
                  Object("OnUseItem_use", "CUseItemAction", Id(id + 1), Property("Target", Id(itemId)),
                         SceneTest::LogAction("Actions_" + name + "_used", Id(id + 2))));
}

// The identifiers 90 to 93 and 95 are fixed, so a body can hold this only once and must keep its
// other objects off them. In the removal list the destroy action stands before the add action.
std::string StandInHook()
{
    return Object("SpareKey", "CItem", Id(95),
                  Property("Item name", "Key_Spare") + Property("Object state", "0")) +
           Object("Hook", "CItemBox", Id(90),
                  Property("Item Pattern Name", "Key") + Property("Position", "600:300") +
                      Property("Width", "60") + Property("Height", "60"),
                  Object("Item Removed", "CHierarchyObject", Id(91), "",
                         Object("TakeTheKeyAway", "CDestroyItemAction", Id(92), "") +
                             Object("GiveTheSpareKey", "CAddItemAction", Id(93),
                                    Property("Target", Id(95)) + Property("Instant Collect", "1"))));
}

// A shown widget gets no "Visible" property at all and relies on the class's default.
std::string Plain(const std::string& name, int id, bool hidden)
{
    return Object(name, "CWidget", Id(id), hidden ? Property("Visible", "0") : "");
}

// The body becomes the content's children, so its objects are found under the content's path, as
// in "DrawerView.Knob".
std::string ZoomContent(const std::string& name, int id, const std::string& body)
{
    return Object(name, "CZoomContent", Id(id), Property("Visible", "0") + Box("512:384"), body);
}

std::string ZoomSwitcher(const std::string& name, int id, int contentId, const std::string& position)
{
    return Object(name, "CZoomSwitcher", Id(id), Box(position) + Property("Target", Id(contentId)));
}

// The identifiers 1, 2, 4, 5, 6, 10, 11 and 40 are taken here, and a body must not reuse them.
// Slot and item name each other (slot 5 holds item 10, whose owner slot is 5), so both sides have
// to change together. The body comes last among the root's children, which matters to tests that
// rely on tree order.
std::string GardenMap(const std::string& body, const std::string& hintProperties,
                      const std::string& hintChildren)
{
    // The pivot is half the size, so the slots at 40:40 and 120:40, 80 apart, touch without
    // overlapping.
    const std::string slot = Property("Width", "80") + Property("Height", "80") + Property("Pivot", "40:40");
    return Map(Object(
        "Garden", "CHierarchyRoot", Id(1), "",
        Object("Bar", "CInventory", Id(2),
               Property("Position", "0:768") + Property("Width", "500") + Property("Height", "100") +
                   Property("Slots panel", Id(4)),
               Object("Panel", "CPanel", Id(4),
                      Property("Position", "10:10") + Property("Width", "410") + Property("Height", "90"),
                      Object("SlotA", "CInventorySlot", Id(5),
                             Property("Position", "40:40") + Property("Item", Id(10)) + slot) +
                          Object("SlotB", "CInventorySlot", Id(6),
                                 Property("Position", "120:40") + Property("Item", Id(11)) + slot))) +
            Object("Key", "CItem", Id(10),
                   Property("Item name", "Key_Rusty") + Property("Owner Slot", Id(5)) +
                       Property("Object state", "1") + Property("instances Collected", "1")) +
            Object("Gem", "CItem", Id(11),
                   Property("Item name", "Gem") + Property("Owner Slot", Id(6)) +
                       Property("Object state", "1") + Property("instances Collected", "1")) +
            Object("Hints", "CHintSystem", Id(40), hintProperties, hintChildren) + body));
}

// Loads no map; each test calls Load with its own body. The instances are static, so they are
// reset to keep one test's state out of the next, and the fixed seed makes any use of rand()
// repeatable.
void HintMapTest::SetUp()
{
    ASSERT_TRUE(SceneTest::SceneClassesReady());
    SceneTest::EventLog().clear();
    CZoomScene::ResetSceneList();
    CHUD::ResetInstance();
    CHintSystem::ResetInstance();
    srand(7);
}

void HintMapTest::TearDown()
{
    // The map is null when a test ended before it loaded one.
    if (map)
        map->Shutdown();
    map.reset();
    CHintSystem::ResetInstance();
    CZoomScene::ResetSceneList();
}

// Can be called repeatedly in one test, as the table tests do; the previous map is shut down
// before the next is built. Google Test's ASSERT macros return from the function they stand in,
// which must therefore return void.
void HintMapTest::Load(const std::string& body, const std::string& hintProperties)
{
    if (map)
        map->Shutdown();
    map = SceneTest::LoadMapXml(GardenMap(body, hintProperties));
    ASSERT_TRUE(map);
    map->Activate();
    // A step of zero seconds runs one update without moving time on.
    map->Update(0.0);
    bar = Find<CInventory>("Bar");
    key = Find<CItem>("Key");
    gem = Find<CItem>("Gem");
    hints = Find<CHintSystem>("Hints");
    ASSERT_TRUE(bar && key && gem && hints);
    // The static instances must be the ones of this map; one left over from an earlier map fails
    // here.
    ASSERT_EQ(CInventory::GetInstance(), bar);
    ASSERT_EQ(CHintSystem::GetInstance(), hints);
}

// An empty list means that nothing was found. The last record is the step to take now and the
// first is the target it leads to: a lever in a closed drawer gives "1:Lever", then "6:Drawer".
HintList HintMapTest::Search(bool shuffle)
{
    HintList records;
    hints->FindHints(map->GetRoot(), records, true, shuffle);
    return records;
}

std::vector<std::string> HintMapTest::TakeLog()
{
    // Copied before the clear, which empties the shared log; a second call straight after returns
    // nothing.
    std::vector<std::string> log = SceneTest::EventLog();
    SceneTest::EventLog().clear();
    return log;
}

// Gives "kind:name" with the kind as its number, so a click on the lever reads "1:Lever". The
// expected names in the tests spell these numbers out and depend on the enumeration's values.
std::string HintMapTest::NameOf(const SHintData& record)
{
    std::shared_ptr<CHierarchyObject> object;
    switch (record.kind) {
    case SHintData::PickUp:
        object = record.pickUpObject;
        break;
    // For an item use this names the object that receives the item; tests check the item itself
    // through the record.
    case SHintData::Click:
    case SHintData::UseItem:
    case SHintData::UseItemInstance:
    case SHintData::TakeFromBox:
        object = record.target;
        break;
    case SHintData::Minigame:
        object = record.minigame;
        break;
    case SHintData::HOInstance:
        object = record.hoObject;
        break;
    case SHintData::HierarchySwitcher:
    case SHintData::MinigameSwitcher:
        object = record.hierarchySwitcher;
        break;
    case SHintData::ZoomSwitcher:
        object = record.zoomSwitcher;
        break;
    case SHintData::GameMap:
        object = record.gameMap;
        break;
    case SHintData::PickUpInstance:
        object = std::static_pointer_cast<CHierarchyObject>(record.itemInstance);
        break;
    // Kinds without an object of their own, such as closing a zoom, and unknown numbers end as
    // "-", as does a record whose pointer is empty.
    default:
        break;
    }
    return std::to_string(record.kind) + ":" + (object ? object->GetName() : std::string("-"));
}

} // namespace HintTest

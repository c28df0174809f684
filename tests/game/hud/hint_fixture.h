// Shared set-up of the hint tests: a garden map read from XML with a real inventory bar (the rusty key and
// a gem in its slots), a hint system, and the scene objects each test adds; helpers that build the
// elements the search finds and run a search through the hint system.
#pragma once

#include "game/hud/hint_data.h"
#include "game/hud/hint_system.h"
#include "game/items/inventory.h"
#include "game/items/item.h"
#include "hierarchy/hierarchy.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace HintTest {

constexpr int kHintMap = 77;

std::string Id(int n);
// An active element at x:y whose click shows the object of the identifier (and hides itself when asked).
std::string ClickElement(const std::string& name, int id, const std::string& shows, bool hidesItself,
                         const std::string& position = "300:300");
// An active element whose item-use list takes the item of the identifier and logs "<name>_used".
std::string UseElement(const std::string& name, int id, int itemId);
// A plain widget, hidden when asked.
std::string Plain(const std::string& name, int id, bool hidden);
// The guide's recipe of a box whose item the player wants back in the bar: the spare key (id 95), lying
// hidden, and the hook at 600:300 (id 90), which takes the rusty key and whose "Item Removed" list takes the
// item in the hand away and gives the spare key into the bar at once.
std::string StandInHook();
// A zoom content (hidden until shown) holding the body, and a zoom switcher that opens it.
std::string ZoomContent(const std::string& name, int id, const std::string& body);
std::string ZoomSwitcher(const std::string& name, int id, int contentId,
                         const std::string& position = "100:100");

// The garden map with the bar, the key (id 10), the gem (id 11), the hint system (id 40, with its own
// properties and children) and the body.
std::string GardenMap(const std::string& body, const std::string& hintProperties = "",
                      const std::string& hintChildren = "");

class HintMapTest : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;
    void Load(const std::string& body, const std::string& hintProperties = "");
    template <class T> std::shared_ptr<T> Find(const std::string& path) const
    {
        return Tovik::CastByClassDescriptor<T>(map->FindObjectByPath(path));
    }
    // A search from the map's root through the hint system, in normal mode.
    Tovik::HintList Search(bool shuffle = false);
    std::vector<std::string> TakeLog();
    static std::string NameOf(const Tovik::SHintData& record);

    std::shared_ptr<Tovik::CHierarchy> map;
    std::shared_ptr<Tovik::CInventory> bar;
    std::shared_ptr<Tovik::CItem> key;
    std::shared_ptr<Tovik::CItem> gem;
    std::shared_ptr<Tovik::CHintSystem> hints;
};

} // namespace HintTest

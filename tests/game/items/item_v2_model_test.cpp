// The second-generation item model without input: definitions and their limits, instance names, the
// dragged and used item, destruction, appearances by state, flights, the hand-over protocol between
// owners, the inventory's layout, pick-ups, the bindings of the layout's slot list, and save and load.
#include "core/stream_memory.h"
#include "game/items/item_v2.h"
#include "game/items/item_v2_appearance.h"
#include "game/items/item_v2_fixture.h"
#include "game/items/item_v2_flight.h"
#include "game/items/item_v2_inventory.h"
#include "game/items/item_v2_logic.h"
#include "game/items/item_v2_owner.h"
#include "game/items/item_v2_widget.h"
#include "game/scene/scene_fixture.h"
#include "hierarchy/hierarchy_lists.h"
#include "reflection/class_field.h"
#include "reflection/rtti_class.h"
#include "support/map_xml.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace ItemV2Test {

using namespace Tovik;
using namespace TovikTest;

// A test starts in a freshly loaded and entered room, so the pick-ups have already made their
// first instances before its body runs: one lamp and one coin count against their definitions.
// Tests that need another scene call Load again, which replaces the map.
class ItemV2ModelTest : public ::testing::Test {
protected:
    std::shared_ptr<CHierarchy> map;

    void SetUp() override
    {
        // A fatal failure here skips the test body but not TearDown, which is why TearDown has to
        // cope with a map that was never loaded.
        ASSERT_TRUE(ItemV2ClassesReady());
        // The log outlives a single test, so it is emptied before the room is entered; a test can
        // then compare the whole log with what it expects.
        SceneTest::EventLog().clear();
        Load(RoomMap());
    }
    void TearDown() override
    {
        if (map)
            map->Shutdown();
        map.reset();
    }
    // Shuts the old map down before replacing it. Pointers taken from the old map do not carry
    // over, so objects must be looked up again after a call.
    void Load(const std::string& text, bool activate = true)
    {
        if (map)
            map->Shutdown();
        map = SceneTest::LoadMapXml(text);
        // ASSERT_TRUE returns from Load only; the calling test goes on after a failure.
        ASSERT_TRUE(map);
        if (activate)
            map->Activate();
    }
    // Searches whatever map is current at the time of the call, so after a reload the same path
    // gives the object of the new map.
    template <class T> std::shared_ptr<T> Find(const std::string& path)
    {
        return CastByClassDescriptor<T>(map->FindObjectByPath(path));
    }
    // Works for maps with a "Defs" object, as RoomMap has. Tests whose definitions lie directly in
    // the room use Find instead.
    std::shared_ptr<CItemV2Def> Def(const std::string& name) { return Find<CItemV2Def>("Defs." + name); }
    std::shared_ptr<CItemV2InvSlot> Slot(const std::string& name)
    {
        return Find<CItemV2InvSlot>("Inventory.Layout." + name);
    }
    // A new instance of the definition held by the owner (placed without a flight).
    std::shared_ptr<CItemV2Instance> Give(const std::string& def, const std::shared_ptr<CItemV2Owner>& owner)
    {
        // Counts against the definition's limit: the lamp allows two and the lamp pick-up has made
        // one, so in the plain room a lamp can be given just once. The checks are EXPECT because
        // an ASSERT cannot be used in a function that returns a value.
        std::shared_ptr<CItemV2Instance> instance = Def(def)->CreateInstance();
        EXPECT_TRUE(instance);
        if (instance && owner) {
            EXPECT_TRUE(owner->Accept(instance, false));
        }
        return instance;
    }
    // Time passed is count times dt: at the default step 300 frames are 15 seconds and 3 frames
    // are 0.15.
    void Frames(int count, float dt = 0.05f)
    {
        for (int i = 0; i < count; ++i)
            map->Update(dt);
    }
};

// The counter records instances made, not instances alive. The pick-up's lamp is the first and
// this test's the second; destroying the second leaves the counter at 2, so a third is refused.
TEST_F(ItemV2ModelTest, ADefinitionMakesNoMoreThanItsLimitEvenAfterItsInstancesAreDestroyed)
{
    std::shared_ptr<CItemV2Def> lamp = Def("Lamp");
    std::shared_ptr<CItemV2Def> key = Def("Key");
    // Entering the room made one lamp for its pick-up already.
    EXPECT_EQ(lamp->GetCreatedInstances(), 1);
    std::shared_ptr<CItemV2Instance> second = lamp->CreateInstance();
    ASSERT_TRUE(second);
    DestroyItemInstance(second);
    EXPECT_FALSE(lamp->CreateInstance());
    EXPECT_EQ(lamp->GetCreatedInstances(), 2);
    // No limit: any number.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(key->CreateInstance());
    EXPECT_EQ(key->GetCreatedInstances(), 5);
}

// Builds the expected name by hand from the instance's GUID, read as four 32-bit words, and then
// follows the link to the definition through a repeated binding and the definition's deletion.
TEST_F(ItemV2ModelTest, AnInstanceIsNamedFromItsOwnKeyBoundOnceAndLosesItsNameWithItsDefinition)
{
    std::shared_ptr<CItemV2Def> key = Def("Key");
    std::shared_ptr<CItemV2Instance> a = key->CreateInstance();
    std::shared_ptr<CItemV2Instance> b = key->CreateInstance();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a->GetName(), b->GetName());
    const ZULL_GUID& g = *a->GetGuid();
    char expected[96];
    // The casts to unsigned come before the shifts so that no high bit is shifted into the sign of
    // an int. The second 16-bit part goes on top: data2 0x1234 and data3 0xABCD give 0xABCD1234.
    const unsigned w1 = unsigned(g.data2) | unsigned(g.data3) << 16;
    // The first byte is the lowest: bytes 01 02 03 04 make 0x04030201. Spelling this out keeps the
    // expected text independent of the machine's byte order.
    const unsigned w2 = unsigned(g.data4[0]) | unsigned(g.data4[1]) << 8 | unsigned(g.data4[2]) << 16 |
                        unsigned(g.data4[3]) << 24;
    const unsigned w3 = unsigned(g.data4[4]) | unsigned(g.data4[5]) << 8 | unsigned(g.data4[6]) << 16 |
                        unsigned(g.data4[7]) << 24;
    // %X writes no leading zeros, so 0x04030201 appears as 4030201 and the length of a name
    // varies. The longest, a prefix of 17 characters with four words of 8 and three underscores,
    // is 52, well within the buffer.
    std::snprintf(expected, sizeof expected, "__ItemV2Instance_%X_%X_%X_%X", unsigned(g.data1), w1, w2, w3);
    EXPECT_EQ(a->GetName(), expected);
    EXPECT_EQ(a->GetParentObject(), key);
    EXPECT_TRUE(a->IsItemAlive());
    EXPECT_EQ(a->GetItemName(), "KEY_NAME");

    // Bound once: a second binding, even to another definition, changes nothing.
    EXPECT_FALSE(a->Initialize(Def("Lamp")));
    EXPECT_EQ(a->GetDefinition(), key);
    EXPECT_FALSE(a->Initialize(nullptr));

    // Moved out of its definition and the definition deleted: the name is empty, nothing breaks.
    a->Reparent(map->GetRoot(), false);
    // New instances are children of their definition, so without the move above the deletion would
    // concern the instance too. The local pointer still keeps the definition in memory; the empty
    // answer below therefore comes from its deletion in the map, not from the end of the object's
    // lifetime.
    map->DeleteObject(key);
    EXPECT_FALSE(a->GetDefinition());
    EXPECT_EQ(a->GetItemName(), "");
}

// The current item is the dragged one if there is one, otherwise the used one. Both are held
// outside the map, so the test ends with both empty and leaves nothing behind for the next.
TEST_F(ItemV2ModelTest, TheDraggedItemTakesPrecedenceOverTheUsedOneAndDestructionClearsBoth)
{
    std::shared_ptr<CItemV2Instance> a = Def("Key")->CreateInstance();
    std::shared_ptr<CItemV2Instance> b = Def("Key")->CreateInstance();
    EXPECT_FALSE(GetCurrentItemInstance());
    a->MarkAsUsed();
    EXPECT_EQ(GetCurrentItemInstance(), a);
    SetDraggedItemInstance(b);
    EXPECT_EQ(GetCurrentItemInstance(), b);
    // Clearing through another instance still empties the used item.
    b->ClearUsed();
    EXPECT_FALSE(GetUsedItemInstance());
    // Marked again because ClearUsed has emptied the slot, although it was called on b. With b
    // dragged and a used, destroying b must uncover a.
    a->MarkAsUsed();
    DestroyItemInstance(b);
    EXPECT_FALSE(GetDraggedItemInstance());
    EXPECT_EQ(GetCurrentItemInstance(), a);
    DestroyItemInstance(a);
    EXPECT_FALSE(GetCurrentItemInstance());
    // With no instance given, the call is expected simply to return.
    DestroyItemInstance(nullptr);
}

// The local pointers keep the objects in memory after the destruction, so IsAlive, not the
// pointer, tells whether they are gone from the map.
TEST_F(ItemV2ModelTest, DestroyingAHeldInstanceEmptiesItsOwnerAndQueuesOnlyItsWidget)
{
    std::shared_ptr<CItemV2Owner> table = Find<CItemV2Owner>("Table");
    std::shared_ptr<CItemV2Instance> key = Give("Key", table);
    std::shared_ptr<CItemV2Widget> widget = key->GetWidget(false);
    ASSERT_TRUE(widget);
    EXPECT_EQ(widget->GetParentObject(), table);
    DestroyItemInstance(key);
    EXPECT_FALSE(table->HasInstance());
    EXPECT_FALSE(key->IsAlive());
    // No project runs this map, so the widget goes at once.
    EXPECT_FALSE(widget->IsAlive());

    // An instance with no owner and no widget: only the instance goes.
    std::shared_ptr<CItemV2Instance> bare = Def("Key")->CreateInstance();
    // Counted after bare was made, so it is included as a child of its definition; exactly one
    // child fewer must remain.
    const unsigned children = Def("Key")->GetChildCount();
    DestroyItemInstance(bare);
    EXPECT_EQ(Def("Key")->GetChildCount(), children - 1);
}

TEST_F(ItemV2ModelTest, AnInstanceFindsTheFirstInventoryOfItsMapOrNone)
{
    std::shared_ptr<CItemV2Instance> key = Def("Key")->CreateInstance();
    EXPECT_EQ(key->GetInventory(), Find<CItemV2Inventory>("Inventory"));
    // This room has a definition and a table but no inventory, so the look-up must come back empty
    // instead of finding the shelf of the map just shut down.
    Load(Map(Object("Room", "CHierarchyRoot", G(1), "",
                    Object("Key", "CItemV2Def", G(5), "") + Object("Table", "CItemV2Slot", G(12), ""))));
    std::shared_ptr<CItemV2Instance> lone = Find<CItemV2Def>("Key")->CreateInstance();
    EXPECT_FALSE(lone->GetInventory());
    // A tap cannot send it anywhere: it stays on the table.
    auto table = Find<CItemV2Owner>("Table");
    ASSERT_TRUE(table->Accept(lone, false));
    // The refusal must leave the instance where it is, which the next check confirms: an item
    // without a destination is not released first.
    EXPECT_FALSE(table->SendToInventory(true));
    EXPECT_EQ(table->GetInstance(), lone);
}

// Covers three sources of an appearance: a preset that points to a ready one, a preset that names
// just a texture, and the definition's default. What tells them apart is whether a look-up returns
// the same object or adds a child.
TEST_F(ItemV2ModelTest, AppearancesAreChosenByStateInListOrderAndTheDefaultIsMadeOnce)
{
    // First and second both claim state 3, so the order of the search decides between them. The
    // stray child has the right prefix but is no preset and must be passed over. Ready is reached
    // by key from the last preset.
    const std::string presets =
        Object("Appearances", "CHierarchyObject", G(50), "",
               Object("First", "CItemAppearancePreset", G(51),
                      Property("AppearanceState", "3") + Property("TextureName", "first.png"))) +
        Object("Appearances_second", "CItemAppearancePreset", G(52),
               Property("AppearanceState", "3") + Property("TextureName", "second.png")) +
        Object("Appearances_stray", "CWidget", G(53), "") +
        Object("Appearances_ready", "CItemAppearancePreset", G(54),
               Property("AppearanceState", "4") + Property("Appearance", G(55))) +
        Object("Ready", "CItemV2SimpleAppearance", G(55), Property("Texture Name", "ready.png"));
    Load(Map(Object(
        "Room", "CHierarchyRoot", G(1), "",
        Object("Plain", "CItemV2Def", G(5), Property("Default Texture Name", "plain.png")) +
            Object("Rich", "CItemV2Def", G(6), Property("Default Texture Name", "rich.png"), presets))));
    auto plain = Find<CItemV2Def>("Plain");
    // The first request makes the default appearance as a hidden child that takes no input; it is
    // a template, from which widgets get their own visible copies.
    std::shared_ptr<CItemV2Appearance> def = plain->GetDefaultAppearance();
    ASSERT_TRUE(def);
    EXPECT_EQ(def->GetName(), "__DefAppearance");
    EXPECT_EQ(def->GetParentObject(), plain);
    EXPECT_FALSE(def->IsVisible());
    EXPECT_TRUE(def->GetNoInput());
    EXPECT_TRUE(def->IsPivotInCenter());
    EXPECT_EQ(CastByClassDescriptor<CItemV2SimpleAppearance>(def)->m_TextureName, "plain.png");
    // Plain has no presets, so the four states all fall back to the same default object. The child
    // count of 1 below shows that repeated requests made no further ones.
    for (int state : {0, 1, 2, 7})
        EXPECT_EQ(plain->GetAppearance(state), def) << state;
    EXPECT_EQ(plain->GetChildCount(), 1u);

    auto rich = Find<CItemV2Def>("Rich");
    // Gives "-" for an appearance of another class, so a wrong kind fails the comparison instead
    // of dereferencing a null pointer.
    auto texture = [](const std::shared_ptr<CItemV2Appearance>& a) {
        auto simple = CastByClassDescriptor<CItemV2SimpleAppearance>(a);
        return simple ? simple->m_TextureName : std::string("-");
    };
    // The child of the "Appearances" object comes before the prefixed direct child; each texture-only
    // look-up makes a further hidden child.
    const unsigned before = rich->GetChildCount();
    std::shared_ptr<CItemV2Appearance> three = rich->GetAppearance(3);
    EXPECT_EQ(texture(three), "first.png");
    // Second request for the same state, and a different object: with the one above it accounts
    // for the two added children.
    EXPECT_NE(rich->GetAppearance(3), three);
    EXPECT_EQ(rich->GetChildCount(), before + 2);
    // A preset with a ready appearance returns that very object.
    EXPECT_EQ(rich->GetAppearance(4), Find<CItemV2Appearance>("Rich.Ready"));
    // No preset names state 9, so the default's texture is used.
    EXPECT_EQ(texture(rich->GetAppearance(9)), "rich.png");
}

// Follows one widget through fitting, refitting, a change of state and clearing. The scale on a
// side is the widget's size divided by the appearance's size.
TEST_F(ItemV2ModelTest, TheWidgetFitsItsAppearanceAndKeepsItWhenAStateOffersNone)
{
    std::shared_ptr<CItemV2Owner> table = Find<CItemV2Owner>("Table");
    std::shared_ptr<CItemV2Instance> lamp = Give("Lamp", table);
    std::shared_ptr<CItemV2Widget> widget = lamp->GetWidget(false);
    ASSERT_TRUE(widget);
    EXPECT_EQ(widget->GetName(), "__ItemV2Widget");
    // A scene owner shows state 1, which the lamp's definition gives as its default look.
    EXPECT_EQ(widget->m_SelectedAppearance, 1);
    std::shared_ptr<CItemV2Appearance> shown = widget->GetAppearance();
    ASSERT_TRUE(shown);
    // The widget shows a copy of its own, parented to it, while the definition's template stays
    // hidden. Changing the size of shown below therefore does not touch the template.
    EXPECT_EQ(shown->GetParentObject(), widget);
    EXPECT_TRUE(shown->IsVisible());
    // The template is 100 x 100, the widget 80 x 80.
    EXPECT_FLOAT_EQ(shown->GetScale().x, 0.8f);
    EXPECT_FLOAT_EQ(shown->GetScale().y, 0.8f);
    // The same state only refits.
    widget->SetWidth(200.0f);
    // Width 200 over the copy's 100 gives scale 2. Asking for the state already shown must keep
    // the same object.
    EXPECT_TRUE(widget->SelectAppearance(1));
    EXPECT_EQ(widget->GetAppearance(), shown);
    EXPECT_FLOAT_EQ(shown->GetScale().x, 2.0f);
    // An appearance twice the widget's size is halved; one of width 0 keeps scale 1 on that side.
    shown->SetWidth(400.0f);
    shown->SetHeight(0.0f);
    widget->FitAppearance();
    EXPECT_FLOAT_EQ(shown->GetScale().x, 0.5f);
    // A division by the height of 0 is avoided by falling back to 1.
    EXPECT_FLOAT_EQ(shown->GetScale().y, 1.0f);
    // State 2 replaces the copy; hidden with the widget's flag.
    widget->SetAppearanceVisible(false);
    EXPECT_TRUE(widget->SelectAppearance(2));
    EXPECT_NE(widget->GetAppearance(), shown);
    // The old copy must be removed from the map when its replacement comes, or the widget would
    // gather one child for each change.
    EXPECT_FALSE(shown->IsAlive());
    // The new copy takes over the widget's hidden flag; a change of state alone must not make the
    // item appear.
    EXPECT_FALSE(widget->GetAppearance()->IsVisible());
    // Without an instance nothing is selected.
    widget->Clear();
    EXPECT_FALSE(widget->SelectAppearance(1));
    EXPECT_FALSE(widget->GetAppearance());
}

// ---- flights ----

TEST_F(ItemV2ModelTest, AFlightsSpeedComesFromItsDistanceCappedAtThreePerSecond)
{
    struct Case {
        vec2 from;
        float expectedDistance; // 0: not checked
        float expectedSpeed;
    };
    // A speed of -1 marks the row whose expected value is worked out from the flight's own
    // measured distance, since the curve's length is not simply the 2000 between its ends.
    const Case cases[] = {
        {{0.0f, 0.0f}, 0.0f, 3.0f},      // no distance
        {{20.0f, 0.0f}, 0.0f, 3.0f},     // short: capped
        {{-2000.0f, 0.0f}, 0.0f, -1.0f}, // long: 500 over the length of the path
    };
    std::shared_ptr<CItemV2Owner> table = Find<CItemV2Owner>("Table");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from.x));
        std::shared_ptr<CItemV2Instance> key = Give("Key", table);
        std::shared_ptr<CItemV2Widget> widget = key->GetWidget(false);
        // The position is relative to the owner, the widget's parent, so the way home leads to (0,
        // 0) and c.from is the offset the flight has to cover.
        widget->SetPosition(c.from);
        widget->FlyHome();
        auto flight = CastByClassDescriptor<CItemV2CurveFlight>(widget->GetFlight());
        ASSERT_TRUE(flight);
        EXPECT_EQ(flight->GetName(), "__Flight");
        EXPECT_EQ(flight->GetParentObject(), widget);
        EXPECT_TRUE(widget->IsFlying());
        // A flying widget takes no input and is drawn on a higher layer, 12 instead of 7; both
        // must be restored on landing, as checked after the frames.
        EXPECT_FALSE(widget->IsEnabled());
        EXPECT_EQ(widget->GetRenderLayer(), 12);
        // Read before the frames run, while the flight is still part of the map.
        const float d = flight->GetDistance();
        if (c.expectedSpeed > 0.0f)
            EXPECT_FLOAT_EQ(flight->m_ProgressSpeed, c.expectedSpeed);
        else
            EXPECT_FLOAT_EQ(flight->m_ProgressSpeed, 500.0f / d);
        // The flight lands on the owner's origin and the owner places the widget again.
        Frames(300);
        EXPECT_FALSE(widget->IsFlying());
        EXPECT_FALSE(widget->GetFlight());
        EXPECT_FALSE(flight->IsAlive());
        EXPECT_TRUE(widget->IsEnabled());
        EXPECT_EQ(widget->GetRenderLayer(), 7);
        EXPECT_EQ(widget->GetPosition(), (vec2{0.0f, 0.0f}));
        // Frees the table for the next row, because an occupied owner refuses Accept.
        DestroyItemInstance(key);
    }
}

// Drives a flight directly instead of through the widget, so each edge can be set up by hand: no
// length, both directions, landing in one step, and the values half way. The last two arguments of
// Start are the destination.
TEST_F(ItemV2ModelTest, TheCurveFlightsPathLawAndItsEdges)
{
    auto widgetOwner = Find<CItemV2Owner>("Table");
    std::shared_ptr<CItemV2Instance> key = Give("Key", widgetOwner);
    std::shared_ptr<CItemV2Widget> widget = key->GetWidget(false);
    // Made by hand under the widget, so the test chooses when it starts and advances.
    auto flight = CastByClassDescriptor<CItemV2CurveFlight>(
        map->CreateObject(CItemV2CurveFlight::GetStaticClass(), "F", widget));
    ASSERT_TRUE(flight);

    // Start on the destination: no length, the whole curve is the start point.
    widget->SetPosition({0.0f, 0.0f});
    ASSERT_TRUE(flight->Start(widget, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(flight->GetDistance(), 0.0f);
    EXPECT_EQ(flight->m_C1, (vec2{0.0f, 0.0f}));
    // A flight needs a widget to move; without one the start is refused.
    EXPECT_FALSE(flight->Start(nullptr, 0.0f, 1.0f, 1.0f, 5.0f, 5.0f));

    // A short hop to the right: the distance is the sum of the nine chords through the samples.
    widget->SetPosition({-50.0f, 0.0f});
    widget->SetScale({2.0f, 2.0f});
    widget->SetRotation(1.0f);
    ASSERT_TRUE(flight->Start(widget, 0.0f, 0.5f, 0.5f, 0.0f, 0.0f));
    float sum = 0.0f;
    vec2 prev = flight->m_P0;
    for (int i = 1; i <= 9; ++i) {
        // The curve runs from the second point, P0, to the third, E; the outer points C1 and C2
        // just shape it. The samples go from t = 0.1 to 0.9, so the expected distance leaves out
        // the last leg from 0.9 to the end.
        const vec2 p = CItemV2CurveFlight::CatmullRom(flight->m_C1, flight->m_P0, flight->m_E, flight->m_C2,
                                                      float(i) * 0.1f);
        sum += vec2{p.x - prev.x, p.y - prev.y}.Length();
        prev = p;
    }
    EXPECT_FLOAT_EQ(flight->GetDistance(), sum);
    // Going right the side vector is (-n.y, n.x) = (0, 1), and the bend pulls the control points up.
    EXPECT_LT(flight->m_C1.y, 0.0f);
    // Going left the path bends the other way.
    widget->SetPosition({50.0f, 0.0f});
    ASSERT_TRUE(flight->Start(widget, 0.0f, 0.5f, 0.5f, 0.0f, 0.0f));
    // The sign is the same as for the way right, though the side vector has turned to (0, -1): the
    // curve stays on the same side of the screen, which is the other side as seen along the way.
    EXPECT_LT(flight->m_C1.y, 0.0f);
    // The control point lies behind the start, further from the destination at 0 than the widget
    // at 50.
    EXPECT_GT(flight->m_C1.x, 50.0f);

    // Speed 3 and half a second: one update lands on the destination, scale and rotation untouched.
    widget->SetPosition({-50.0f, 0.0f});
    widget->SetScale({2.0f, 2.0f});
    widget->SetRotation(1.0f);
    ASSERT_TRUE(flight->Start(widget, 0.0f, 0.5f, 0.5f, 10.0f, 20.0f));
    flight->SetProgressSpeed(3.0f);
    // 3 per second for 0.5 seconds makes a progress of 1.5, past the end at 1, so the widget must
    // be set exactly on (10, 20) and not beyond it.
    flight->Update(0.5f);
    EXPECT_TRUE(flight->IsFinished());
    EXPECT_EQ(widget->GetPosition(), (vec2{10.0f, 20.0f}));
    // The target scale given to Start was 0.5, yet the landing leaves 2; the final step writes the
    // position alone.
    EXPECT_FLOAT_EQ(widget->GetScale().x, 2.0f);
    EXPECT_FLOAT_EQ(widget->GetRotation(), 1.0f);
    // A finished flight ignores further updates.
    widget->SetPosition({5.0f, 5.0f});
    flight->Update(0.5f);
    EXPECT_EQ(widget->GetPosition(), (vec2{5.0f, 5.0f}));

    // Half way, the ease gives half the scale change.
    auto second = CastByClassDescriptor<CItemV2CurveFlight>(
        map->CreateObject(CItemV2CurveFlight::GetStaticClass(), "G", widget));
    widget->SetScale({2.0f, 2.0f});
    // From scale 2 to scale 1: half of the change gives 2 - 0.5 = 1.5. Apply is called with the
    // progress itself, so no speed or frame time enters the result.
    ASSERT_TRUE(second->Start(widget, 0.0f, 1.0f, 1.0f, 100.0f, 0.0f));
    second->Apply(0.5f);
    EXPECT_NEAR(widget->GetScale().x, 1.5f, 1e-5f);
    // To a target that no longer exists: it keeps the last followed place.
    EXPECT_FALSE(second->StartToTarget(widget, 0.0f, 1.0f, 1.0f, nullptr));

    // The base flight does nothing, answers both starts and finishes at its first update.
    auto plain =
        CastByClassDescriptor<CItemV2Flight>(map->CreateObject(CItemV2Flight::GetStaticClass(), "P", widget));
    EXPECT_TRUE(plain->Start(widget, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_TRUE(plain->StartToTarget(widget, 0.0f, 1.0f, 1.0f, nullptr));
    EXPECT_FLOAT_EQ(plain->GetDistance(), 1.0f);
    // A step of 0.1 is enough to finish, as the base class has no path to follow.
    plain->Update(0.1f);
    EXPECT_TRUE(plain->IsFinished());
}

// The scale at the end of a flight is worked out from the target's size and the look the item will
// have there, so a look of width 0 threatens a division by zero.
TEST_F(ItemV2ModelTest, AFlightToAnOwnerWithAnAppearanceOfNoSizeUsesAFiniteScale)
{
    std::shared_ptr<CItemV2InvSlot> a = Slot("A");
    std::shared_ptr<CItemV2Instance> lamp = Give("Lamp", Find<CItemV2Owner>("Table"));
    // The lamp's look in the inventory (state 2) has no width.
    std::shared_ptr<CItemV2Appearance> inv = Def("Lamp")->GetAppearance(2);
    ASSERT_TRUE(inv);
    auto preset = Find<CItemAppearancePreset>("Defs.Lamp.Appearances_inv");
    // Pointing the preset at this object makes later look-ups of state 2 return it. Otherwise each
    // look-up would make a fresh one from the texture name, and the sizes set below would have no
    // effect.
    preset->m_Appearance = inv;
    inv->SetWidth(0.0f);
    inv->SetHeight(160.0f);
    ASSERT_TRUE(Find<CItemV2Owner>("Table")->GiveInstanceTo(lamp, a, true, false));
    auto flight = CastByClassDescriptor<CItemV2CurveFlight>(lamp->GetWidget(false)->GetFlight());
    ASSERT_TRUE(flight);
    EXPECT_TRUE(std::isfinite(flight->m_DestScale.x));
    // The side without a size falls back to 1, the other is 80 / 160 = 0.5.
    EXPECT_FLOAT_EQ(flight->m_DestScale.x, 1.0f);
    EXPECT_FLOAT_EQ(flight->m_DestScale.y, 0.5f);
    Frames(40);
    // An infinite target would have spread into the widget's own scale while it flew, so this is
    // checked again after 2 seconds of frames.
    EXPECT_TRUE(std::isfinite(lamp->GetWidget(false)->GetScale().x));
}

// ---- owners ----

TEST_F(ItemV2ModelTest, AcceptPlacesTheWidgetAndSetsItsGesturesByTheKindOfOwner)
{
    struct Case {
        const char* owner;
        int state;
        bool click, drag, grab;
    };
    const Case cases[] = {
        {"Table", 1, true, false, false},
        {"Inventory.Layout.A", 2, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.owner);
        auto owner = Find<CItemV2Owner>(c.owner);
        // Made from Key, which has no limit. The lamp has just one instance left in this room, too
        // few for the two rounds.
        std::shared_ptr<CItemV2Instance> lamp = Def("Key")->CreateInstance();
        ASSERT_TRUE(owner->Accept(lamp, false));
        std::shared_ptr<CItemV2Widget> widget = owner->GetItemWidget();
        ASSERT_TRUE(widget);
        EXPECT_EQ(lamp->GetParentObject(), owner);
        EXPECT_EQ(widget->GetParentObject(), owner);
        EXPECT_EQ(lamp->GetItemOwner(), owner);
        EXPECT_EQ(owner->GetInstance(), lamp);
        EXPECT_EQ(widget->GetPosition(), (vec2{0.0f, 0.0f}));
        EXPECT_EQ(widget->GetScale(), (vec2{1.0f, 1.0f}));
        EXPECT_FLOAT_EQ(widget->GetWidth(), 80.0f);
        EXPECT_EQ(widget->m_SelectedAppearance, c.state);
        EXPECT_TRUE(widget->m_AppearanceVisible);
        EXPECT_EQ(widget->m_AllowClick, c.click);
        EXPECT_EQ(widget->m_AllowDrag, c.drag);
        EXPECT_EQ(widget->m_AllowGrab, c.grab);
        // Occupied: refused even for the instance it holds; held elsewhere: refused.
        EXPECT_FALSE(owner->Accept(lamp, false));
        // B is free, yet it refuses because the instance already has an owner. Moving an item
        // therefore goes through GiveInstanceTo on its holder.
        EXPECT_FALSE(Find<CItemV2Owner>("Inventory.Layout.B")->Accept(lamp, false));
        EXPECT_EQ(lamp->GetItemOwner(), owner);
        EXPECT_FALSE(owner->Accept(nullptr, false));
        DestroyItemInstance(lamp);
    }
}

// Checks the moves and the refusals against one rule: afterwards the instance, its widget and its
// owner all agree on who holds what. The late refusals matter most, since the instance may already
// have left its owner when Accept says no.
TEST_F(ItemV2ModelTest, TheHandOverBetweenOwnersAcceptsRefusesSwapsAndNeverLosesAnInstance)
{
    enum Target { kEmptySlot, kFullSlot, kPickyEarly, kPickyLate, kSelf, kNone };
    struct Case {
        const char* name;
        const char* moved; // the definition of the instance that moves
        Target target;
        bool allowSwap;
        bool expected;
    };
    // In the swap refused late, the picky slot holds a lamp and is offered a key. When it refuses
    // the key, the exchange must be undone: the key goes back to A and the lamp to C.
    const Case cases[] = {
        {"accepted by a free slot", "Lamp", kEmptySlot, false, true},
        {"a full slot without a swap", "Lamp", kFullSlot, false, false},
        {"a full slot with a swap", "Lamp", kFullSlot, true, true},
        {"refused at the question", "Key", kPickyEarly, false, false},
        {"refused only by Accept", "Key", kPickyLate, false, false},
        {"refused by Accept after a swap", "Key", kPickyLate, true, false},
        {"to itself", "Lamp", kSelf, false, false},
        {"to nobody", "Lamp", kNone, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row loads a new room, so limits and occupied slots do not carry over. The late mode
        // is switched on just for the rows that need it.
        Load(RoomMap("", c.target == kPickyLate ? Property("Refuse Late", "1") : ""));
        std::shared_ptr<CItemV2InvSlot> a = Slot("A");
        std::shared_ptr<CItemV2InvSlot> b = Slot("B");
        std::shared_ptr<CItemV2InvSlot> picky = Slot("C");
        std::shared_ptr<CItemV2Instance> moved = Give(c.moved, a);
        std::shared_ptr<CItemV2Owner> target;
        std::shared_ptr<CItemV2Instance> resident;
        switch (c.target) {
        case kEmptySlot:
            target = b;
            break;
        case kFullSlot:
            target = b;
            resident = Give("Key", b);
            break;
        case kPickyEarly:
        case kPickyLate:
            target = picky;
            if (c.allowSwap)
                resident = Give("Lamp", picky);
            break;
        case kSelf:
            target = a;
            break;
        case kNone:
            break;
        }
        std::shared_ptr<CItemV2Widget> movedWidget = moved->GetWidget(false);

        EXPECT_EQ(a->GiveInstanceTo(moved, target, false, c.allowSwap), c.expected);
        // Whatever happened, every instance has exactly one owner that holds it, widget and all.
        for (const auto& instance : {moved, resident}) {
            if (!instance)
                continue;
            std::shared_ptr<CItemV2Owner> owner = instance->GetItemOwner();
            ASSERT_TRUE(owner);
            EXPECT_EQ(owner->GetInstance(), instance);
            EXPECT_EQ(instance->GetParentObject(), owner);
            EXPECT_EQ(instance->GetWidget(false)->GetParentObject(), owner);
            EXPECT_EQ(owner->GetItemWidget(), instance->GetWidget(false));
        }
        // Success puts the moved item in the target; failure leaves it in A.
        EXPECT_EQ(moved->GetItemOwner(), c.expected ? target : std::shared_ptr<CItemV2Owner>(a));
        if (resident) {
            // After a swap the resident sits in A, where the moved item came from; after a refusal
            // it is still in the target.
            EXPECT_EQ(resident->GetItemOwner(), c.expected ? std::shared_ptr<CItemV2Owner>(a) : target);
        } else if (!c.expected) {
            EXPECT_EQ(a->GetInstance(), moved);
        }
        // Another instance than the held one is refused.
        std::shared_ptr<CItemV2Instance> stranger = Def("Coin")->CreateInstance();
        // A has to refuse to hand over what it does not hold, even with swapping allowed.
        EXPECT_FALSE(a->GiveInstanceTo(stranger, b, false, true));
    }
}

// Runs through the places an item can be dropped: its own slot, a free one, an occupied one and a
// scene owner.
TEST_F(ItemV2ModelTest, ADropOnAnInventorySlotTakesTheItemOnlyWhenTheSlotIsFree)
{
    std::shared_ptr<CItemV2InvSlot> a = Slot("A");
    std::shared_ptr<CItemV2InvSlot> b = Slot("B");
    std::shared_ptr<CItemV2Instance> lamp = Give("Lamp", a);
    // On the slot it occupies.
    EXPECT_FALSE(a->OnInstanceDropped(lamp));
    // On a free slot: handed over with a flight.
    EXPECT_TRUE(b->OnInstanceDropped(lamp));
    // Ownership changes at the drop, before the flight has landed.
    EXPECT_EQ(lamp->GetItemOwner(), b);
    EXPECT_TRUE(lamp->GetWidget(false)->IsFlying());
    // On an occupied slot: refused, never swapped.
    std::shared_ptr<CItemV2Instance> key = Give("Key", a);
    EXPECT_FALSE(b->OnInstanceDropped(key));
    EXPECT_EQ(key->GetItemOwner(), a);
    // An instance without owner goes into a free slot with a flight.
    std::shared_ptr<CItemV2Instance> coin = Def("Coin")->CreateInstance();
    EXPECT_FALSE(b->OnInstanceDropped(nullptr));
    auto c = Slot("C");
    // C refuses keys alone, so a coin may enter. It has no owner to hand it over and is accepted
    // directly, still with a flight.
    EXPECT_TRUE(c->OnInstanceDropped(coin));
    EXPECT_EQ(coin->GetItemOwner(), c);
    EXPECT_TRUE(coin->GetWidget(false)->IsFlying());
    // A scene slot takes no drop.
    EXPECT_FALSE(Find<CItemV2Owner>("Table")->OnInstanceDropped(coin));
}

TEST_F(ItemV2ModelTest, AnInactiveOrHiddenOwnerIsNotInteractiveAndOwnersOutsideZoomsAreNotInOne)
{
    auto table = Find<CItemV2Owner>("Table");
    EXPECT_TRUE(table->IsInteractive());
    table->SetActive(false);
    EXPECT_FALSE(table->IsInteractive());
    // Active again, so that the next refusal can come from the hidden state alone.
    table->SetActive(true);
    table->SetVisible(false);
    EXPECT_FALSE(table->IsInteractive());
    EXPECT_FALSE(table->IsInOpenZoom());
    EXPECT_FALSE(table->CanPick());
    EXPECT_FALSE(table->Pick());
    EXPECT_FALSE(table->CanBePickedUp());
}

// ---- inventory and layout ----

TEST_F(ItemV2ModelTest, TheInventoryCollectsTheInstancesOfItsSlotsInOrderSkippingGoneOnes)
{
    auto inventory = Find<CItemV2Inventory>("Inventory");
    std::vector<std::shared_ptr<CItemV2Instance>> list;
    // Three empty slots count as nothing collected.
    EXPECT_FALSE(inventory->CollectItemInstances(list));
    std::shared_ptr<CItemV2Instance> first = Give("Key", Slot("A"));
    std::shared_ptr<CItemV2Instance> third = Give("Lamp", Slot("C"));
    std::shared_ptr<CItemV2Instance> before = Def("Coin")->CreateInstance();
    list.push_back(before);
    EXPECT_TRUE(inventory->CollectItemInstances(list));
    // The instances are appended: what was in the list stays in front, then A, then C, and the
    // empty B adds nothing.
    EXPECT_EQ(list, (std::vector<std::shared_ptr<CItemV2Instance>>{before, first, third}));
    // A slot deleted from the list's tree is skipped.
    map->DeleteObject(Slot("A"));
    list.clear();
    // The layout's list still holds the key of the deleted A, which no longer resolves. The slots
    // after it must be read all the same.
    EXPECT_TRUE(inventory->CollectItemInstances(list));
    EXPECT_EQ(list, (std::vector<std::shared_ptr<CItemV2Instance>>{third}));
    EXPECT_TRUE(inventory->TakesPartInHints());
    // The plain inventory takes nothing.
    auto plain = CastByClassDescriptor<CItemV2Inventory>(
        map->CreateObject(CItemV2Inventory::GetStaticClass(), "Plain", map->GetRoot()));
    EXPECT_FALSE(plain->TakeInstance(before, true));
    EXPECT_FALSE(plain->HasRoomFor(before));
    // The list still contains the lamp from above; the answer tells whether something was added,
    // not whether the list is empty.
    EXPECT_FALSE(plain->CollectItemInstances(list));
}

TEST_F(ItemV2ModelTest, ALayoutBindsToItsInventorysSizeAndClearsItsSlotsLater)
{
    auto inventory = Find<CItemV2Inventory>("Inventory");
    // Made after the room was loaded, so the shelf has not taken it as its layout, and its size
    // shows clearly what Bind changes.
    auto layout = CastByClassDescriptor<CItemInvSlotsLayout>(
        map->CreateObject(CItemInvSlotsLayout::GetStaticClass(), "Fresh", inventory));
    layout->SetWidth(10.0f);
    EXPECT_FALSE(layout->Bind(nullptr));
    // A refused binding must leave the size untouched.
    EXPECT_FLOAT_EQ(layout->GetWidth(), 10.0f);
    EXPECT_TRUE(layout->Bind(inventory));
    EXPECT_FLOAT_EQ(layout->GetWidth(), 1024.0f);
    EXPECT_FLOAT_EQ(layout->GetHeight(), 168.0f);
    EXPECT_TRUE(layout->GetNoInput());
    // The plain layout builds no slots of its own.
    EXPECT_FALSE(layout->BuildSlots());

    auto full = Find<CItemInvSlotsLayout>("Inventory.Layout");
    std::shared_ptr<CItemV2Instance> key = Give("Key", Slot("A"));
    // Fetched before Clear, since the slot can no longer be found by its path afterwards; the held
    // pointers serve to check that slot and item are gone.
    std::shared_ptr<CItemV2InvSlot> a = Slot("A");
    full->Clear();
    EXPECT_TRUE(full->GetSlots().empty());
    EXPECT_FALSE(full->m_Inventory.Lock());
    // Without a project running the map the slots go at once, with the items they hold.
    EXPECT_FALSE(a->IsAlive());
    EXPECT_FALSE(key->IsAlive());
}

// Edits the slot list through its reflected field by index and by text. Refused operations must
// leave the list as it was, since all the rows work on the same one.
TEST_F(ItemV2ModelTest, TheSlotListsElementOperationsCheckTheirIndices)
{
    auto layout = Find<CItemInvSlotsLayout>("Inventory.Layout");
    std::shared_ptr<CClassField> field = layout->GetClass()->FindFieldByName("Slots", "");
    ASSERT_TRUE(field);
    // The field works on an untyped pointer, so the pointer is first converted to the base class;
    // a void pointer taken from a derived type need not be the same address.
    void* object = static_cast<CRttiClass*>(layout.get());
    EXPECT_EQ(field->Size(object), 3);
    std::string text;
    // No object in the room has this key. Inserting it shows that the list stores keys without
    // needing them to resolve.
    const std::string key = G(40);
    struct Case {
        const char* name;
        bool expected;
        // A plain function pointer, which is possible because the lambdas capture nothing; the key
        // is passed in for that reason.
        bool (*call)(CClassField&, void*, const std::string&);
    };
    // With three elements, setting and erasing accept 0 to 2, while inserting also accepts 3,
    // which appends. The two rows that succeed come last: the move turns A, B, C into B, A, C, and
    // the insertion then makes four.
    const Case cases[] = {
        {"set at -1", false,
         [](CClassField& f, void* o, const std::string& k) { return f.SetTextAt(o, -1, k, 0); }},
        {"set at 3", false,
         [](CClassField& f, void* o, const std::string& k) { return f.SetTextAt(o, 3, k, 0); }},
        {"insert at 4", false,
         [](CClassField& f, void* o, const std::string& k) { return f.InsertTextAt(o, 4, k, 0); }},
        {"erase at 3", false, [](CClassField& f, void* o, const std::string&) { return f.EraseAt(o, 3); }},
        {"move up at 0", false, [](CClassField& f, void* o, const std::string&) { return f.MoveUp(o, 0); }},
        {"move down at 2", false,
         [](CClassField& f, void* o, const std::string&) { return f.MoveDown(o, 2); }},
        {"move down at 0", true,
         [](CClassField& f, void* o, const std::string&) { return f.MoveDown(o, 0); }},
        {"insert at 3", true,
         [](CClassField& f, void* o, const std::string& k) { return f.InsertTextAt(o, 3, k, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(*field, object, key), c.expected);
    }
    ASSERT_EQ(layout->m_Slots.size(), 4u);
    EXPECT_EQ(layout->m_Slots[0].GetKeyText(), G(33));
    EXPECT_EQ(layout->m_Slots[1].GetKeyText(), G(32));
    EXPECT_FALSE(field->ElementToString(object, 4, text));
    // The text form: keys joined by "|", empty pieces skipped.
    ASSERT_TRUE(field->FromString(object, G(32) + "||" + G(34) + "|", 0));
    ASSERT_EQ(layout->m_Slots.size(), 2u);
    EXPECT_EQ(layout->m_Slots[1].Lock(), Slot("C"));
}

// ---- pick-ups ----

TEST_F(ItemV2ModelTest, APickUpRestocksUntilItsCountIsUsedUpAndThenFadesOut)
{
    struct Case {
        const char* name;
        const char* count;
        const char* fade;
        int taken;         // instances sent to the inventory
        int madeAtStart;   // instances held after entering
        int expectedCount; // "Pickups Count" at the end
        bool enabledAtEnd;
    };
    // With a count of 0 nothing is made on entering, and the fade flag alone decides whether the
    // pick-up disappears at once or stays.
    const Case cases[] = {
        {"three", "3", "1", 3, 1, 0, false},
        {"without end", "-1", "1", 3, 1, -1, true},
        {"none, no fade", "0", "0", 0, 0, 0, true},
        {"none, fading", "0", "1", 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string extra =
            Object("Well", "CItemV2Pickup", G(60),
                   Property("Position", "100:300") + Property("Width", "80") + Property("Height", "80") +
                       Property("Definition", G(5)) + Property("Pickups Count", c.count) +
                       Property("Auto Fade Out", c.fade));
        Load(RoomMap(extra));
        auto well = Find<CItemV2Pickup>("Well");
        EXPECT_EQ(well->HasInstance() ? 1 : 0, c.madeAtStart);
        for (int i = 0; i < c.taken; ++i) {
            ASSERT_TRUE(well->HasInstance()) << i;
            // Fetched anew in each round, because the pick-up makes another instance with its own
            // widget after each taking.
            std::shared_ptr<CItemV2Widget> widget = well->GetItemWidget();
            // "Show Item" is off: the item rests hidden behind the pick-up's picture.
            EXPECT_FALSE(widget->m_AppearanceVisible);
            EXPECT_TRUE(well->IsInteractive());
            EXPECT_TRUE(well->CanBePickedUp());
            if (i == 2) {
                // The inventory is full now (A and B hold keys, C refuses them): the item stays.
                EXPECT_FALSE(well->SendToInventory(true));
                EXPECT_TRUE(well->HasInstance());
                // Frees A, so the same item that was just refused can now be sent.
                DestroyItemInstance(Slot("A")->GetInstance());
            }
            EXPECT_TRUE(well->SendToInventory(true));
            // The flight shows the item.
            EXPECT_TRUE(widget->m_AppearanceVisible);
            EXPECT_TRUE(widget->IsFlying());
        }
        EXPECT_EQ(well->m_PickupsCount, c.expectedCount);
        EXPECT_EQ(well->IsEnabled(), c.enabledAtEnd);
        if (!c.enabledAtEnd) {
            // The pick-up takes no more input from the moment the fade begins, while the fade
            // itself is still running.
            EXPECT_TRUE(well->IsFading());
        }
    }
}

// Pick goes further than SendToInventory: it fires the pick-up's event and places the item without
// a flight.
TEST_F(ItemV2ModelTest, PickFiresItsEventAndPlacesTheItemAtOnceOnlyWhenItCanBePicked)
{
    const std::string extra =
        Object("Well", "CItemV2Pickup", G(60), Property("Definition", G(3)) + Property("Pickups Count", "2"),
               SceneTest::LogAction("OnPick_log", G(61)));
    Load(RoomMap(extra));
    auto well = Find<CItemV2Pickup>("Well");
    // The lamp's limit is 2 and the lamp pick-up made one: the well makes the second.
    ASSERT_TRUE(well->HasInstance());
    std::shared_ptr<CItemV2Instance> lamp = well->GetInstance();
    EXPECT_EQ(well->GetDefinition(), Def("Lamp"));
    well->SetActive(false);
    // Refused while inactive, and the empty log shows that the event is not fired before the
    // check.
    EXPECT_FALSE(well->Pick());
    EXPECT_TRUE(SceneTest::EventLog().empty());
    well->SetActive(true);
    EXPECT_TRUE(well->Pick());
    EXPECT_EQ(SceneTest::EventLog(), (std::vector<std::string>{"OnPick_log"}));
    EXPECT_EQ(lamp->GetItemOwner(), Slot("A"));
    EXPECT_FALSE(lamp->GetWidget(false)->IsFlying());
    EXPECT_EQ(lamp->GetWidget(false)->m_SelectedAppearance, 2);
    // The definition refuses a third lamp: the well stays empty, its count unchanged, not faded.
    EXPECT_FALSE(well->HasInstance());
    // Making the first lamp took the count from 2 to 1. The refused one must not lower it again,
    // and with the count above 0 there is no reason to fade.
    EXPECT_EQ(well->m_PickupsCount, 1);
    EXPECT_TRUE(well->IsEnabled());
}

// ---- save and load ----

TEST_F(ItemV2ModelTest, TheRoomWithItemsInEveryKindOfOwnerSavesAndLoadsUnchanged)
{
    std::shared_ptr<CItemV2Instance> key = Give("Key", Slot("B"));
    std::shared_ptr<CItemV2Instance> coin = Find<CItemV2Owner>("CoinPickup")->GetInstance();
    ASSERT_TRUE(coin);
    // Handing the coin over directly leaves the pick-up empty without a restock, a state the
    // loaded room must reproduce and then fill on entering.
    ASSERT_TRUE(Find<CItemV2Owner>("CoinPickup")->GiveInstanceTo(coin, Slot("A"), false, false));
    // Sets the flag away from its default, so the check after the load proves that it was saved.
    Find<CItemV2Owner>("Table")->SetActive(false);
    const std::string keyName = key->GetName();
    std::shared_ptr<CHierarchy> reloaded = SceneTest::ReloadThroughXmlAndBinary(map);
    ASSERT_TRUE(reloaded);
    // Find, Def and Slot now search the loaded map, whereas key and coin still point to the old
    // one. That is why the name was copied beforehand.
    map = reloaded;
    auto find = [&](const std::string& path) { return map->FindObjectByPath(path); };
    auto b = Slot("B");
    std::shared_ptr<CItemV2Instance> loadedKey = b->GetInstance();
    ASSERT_TRUE(loadedKey);
    EXPECT_EQ(loadedKey->GetName(), keyName);
    EXPECT_EQ(loadedKey->GetItemOwner(), b);
    // Compared with the definition in the new map, so the link must have been resolved there.
    EXPECT_EQ(loadedKey->GetDefinition(), Def("Key"));
    EXPECT_TRUE(loadedKey->IsItemAlive());
    std::shared_ptr<CItemV2Widget> widget = loadedKey->GetWidget(false);
    ASSERT_TRUE(widget);
    // The slot, the instance and the widget refer to one another; each link is followed on its
    // own, as one could be lost while the others survive.
    EXPECT_EQ(b->GetItemWidget(), widget);
    EXPECT_EQ(widget->GetInstance(), loadedKey);
    EXPECT_TRUE(widget->m_AllowDrag);
    EXPECT_FALSE(widget->m_AllowClick);
    EXPECT_EQ(widget->m_SelectedAppearance, 2);
    ASSERT_TRUE(widget->GetAppearance());
    EXPECT_EQ(widget->GetAppearance()->GetParentObject(), widget);
    EXPECT_EQ(Slot("A")->GetInstance()->GetDefinition(), Def("Coin"));
    // The pick-ups' counts and the definitions' counters came back.
    EXPECT_EQ(Find<CItemV2Pickup>("CoinPickup")->m_PickupsCount, 2);
    // One coin made so far: the pick-up's count went from 3 to 2 with it.
    EXPECT_EQ(Def("Coin")->GetCreatedInstances(), 1);
    EXPECT_EQ(Def("Lamp")->GetCreatedInstances(), 1);
    EXPECT_FALSE(Find<CItemV2Owner>("Table")->IsOwnerActive());
    EXPECT_EQ(Find<CItemInvSlotsLayout>("Inventory.Layout")->m_Slots.size(), 3u);
    // Entering the loaded room restocks the empty coin pick-up, not the lamp's, which holds its lamp.
    map->Activate();
    // Entering makes the second coin, which takes the count from 2 to 1. The coin in A does not
    // prevent this, since the pick-up looks at what it holds itself.
    EXPECT_EQ(Find<CItemV2Pickup>("CoinPickup")->m_PickupsCount, 1);
    EXPECT_EQ(Def("Coin")->GetCreatedInstances(), 2);
    EXPECT_EQ(Def("Lamp")->GetCreatedInstances(), 1);
    EXPECT_TRUE(Find<CItemV2Pickup>("LampPickup")->HasInstance());
    EXPECT_TRUE(find("LampPickup"));
}

} // namespace ItemV2Test

namespace ItemV2Test {

// Saves a room with a flight under way. The flight, its widget and the disabled input must come
// back together, or the item would hang in the air or stay deaf.
TEST_F(ItemV2ModelTest, AnItemSavedInFlightLandsAndTakesInputAgainAfterTheLoad)
{
    std::shared_ptr<CItemV2Instance> coin = Find<CItemV2Owner>("CoinPickup")->GetInstance();
    ASSERT_TRUE(Find<CItemV2Owner>("CoinPickup")->SendToInventory(true));
    // 0.15 seconds at the highest speed of 3 is a progress of 0.45, so the item is surely still on
    // its way.
    Frames(3);
    ASSERT_TRUE(coin->GetWidget(false)->IsFlying());
    const std::string name = coin->GetName();
    std::shared_ptr<CHierarchy> reloaded = SceneTest::ReloadThroughXmlAndBinary(map);
    ASSERT_TRUE(reloaded);
    map = reloaded;
    // The slot already owns the item during the flight, so the loaded item is looked for there and
    // not in the pick-up.
    std::shared_ptr<CItemV2Instance> loaded = Slot("A")->GetInstance();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetName(), name);
    std::shared_ptr<CItemV2Widget> widget = loaded->GetWidget(false);
    ASSERT_TRUE(widget);
    EXPECT_TRUE(widget->IsFlying());
    EXPECT_FALSE(widget->IsEnabled());
    Frames(100);
    EXPECT_FALSE(widget->IsFlying());
    EXPECT_TRUE(widget->IsEnabled());
    EXPECT_EQ(widget->GetPosition(), (vec2{0.0f, 0.0f}));
    EXPECT_EQ(widget->m_SelectedAppearance, 2);
    // The appearance is the one child left; the finished flight has been removed.
    EXPECT_EQ(widget->GetChildCount(), 1u);
}

} // namespace ItemV2Test

namespace ItemV2Test {

// Check looks at the item in hand. ProbeTest does not: it is true when a definition is set and the
// condition is neither reversed nor marked m_NotGPA, whatever is held.
TEST_F(ItemV2ModelTest, TheItemInHandConditionAsksForAnyInstanceOfItsDefinitionAndAnswersTheProbe)
{
    auto condition = CastByClassDescriptor<CIsItemPickedV2Condition>(
        map->CreateObject(CIsItemPickedV2Condition::GetStaticClass(), "Picked", map->GetRoot()));
    ASSERT_TRUE(condition);
    std::shared_ptr<CItemV2Instance> key = Def("Key")->CreateInstance();
    std::shared_ptr<CItemV2Instance> otherKey = Def("Key")->CreateInstance();
    std::shared_ptr<CItemV2Instance> lamp = Def("Lamp")->CreateInstance();
    struct Case {
        const char* name;
        const char* definition; // empty: none set
        std::shared_ptr<CItemV2Instance> used;
        std::shared_ptr<CItemV2Instance> dragged;
        bool reverse, notGpa;
        bool check, probe;
    };
    // Dragged goes before used, so a dragged lamp hides the used key. Reversed, Check wants
    // another item in hand, and an empty hand still fails. Without a definition both answers are
    // false.
    const Case cases[] = {
        {"the key used", "Key", key, nullptr, false, false, true, true},
        {"another key dragged", "Key", nullptr, otherKey, false, false, true, true},
        {"the dragged lamp wins over the used key", "Key", key, lamp, false, false, false, true},
        {"nothing in hand", "Key", nullptr, nullptr, false, false, false, true},
        {"nothing in hand, inverted", "Key", nullptr, nullptr, true, false, false, false},
        {"a lamp, inverted", "Key", lamp, nullptr, true, false, true, false},
        {"no definition", "", key, nullptr, false, false, false, false},
        {"not a hint", "Key", key, nullptr, false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (*c.definition)
            condition->m_ItemDefinition = Def(c.definition);
        else
            condition->m_ItemDefinition.Reset();
        condition->SetReversed(c.reverse);
        condition->m_NotGPA = c.notGpa;
        if (c.used)
            c.used->MarkAsUsed();
        else
            key->ClearUsed();
        SetDraggedItemInstance(c.dragged);
        EXPECT_EQ(condition->Check(), c.check);
        EXPECT_EQ(condition->ProbeTest(), c.probe);
    }
    SetDraggedItemInstance(nullptr);
    key->ClearUsed();
    // The destroy action has nothing to destroy now.
    auto destroy = CastByClassDescriptor<CDestroyItemV2Action>(
        map->CreateObject(CDestroyItemV2Action::GetStaticClass(), "Destroy", map->GetRoot()));
    // With the hand empty the action reports failure; with the lamp marked as used it destroys it
    // and the hand is empty again.
    EXPECT_FALSE(destroy->Execute());
    lamp->MarkAsUsed();
    EXPECT_TRUE(destroy->Execute());
    EXPECT_FALSE(lamp->IsAlive());
    EXPECT_FALSE(GetCurrentItemInstance());
}

} // namespace ItemV2Test

// Scene item objects: the pick-up by a real click through the input routing, the record they build, the
// hand check, showing again after a flight, the gestures they expect and hand on, and their font report.
#include "item_fixture.h"

#include "../scene/scene_fixture.h"
#include "game/items/item.h"
#include "game/items/item_object.h"
#include "game/scene/scene_comments.h"
#include "input/gesture_records.h"
#include "reflection/delegate.h"
#include "support/map_xml.h"
#include "widgets/widgets_input_manager.h"

using namespace Tovik;
using ItemTest::ItemRoomTest;
using SceneTest::LogAction;
using TovikTest::Guid;
using TovikTest::Object;
using TovikTest::Property;

namespace {

using ObjectLog = std::vector<std::string>;

// A key lying in the garden at (100, 100), 40 x 40.
std::string KeyInGarden(const std::string& objectProperties = "", const std::string& itemProperties = "")
{
    // GUIDs 70/2 to 70/4 are taken here, so an object that a test loads beside these needs other
    // numbers, such as 70/9. The caller's object properties follow the built-in ones, and its item
    // properties follow the icon.
    return Object("Key", "CItem", Guid(70, 2), Property("Icon Image", "key.png") + itemProperties) +
           Object("Key In Garden", "CItemObject", Guid(70, 3),
                  Property("Item reference", Guid(70, 2)) + Property("Position", "100:100") +
                      Property("Width", "40") + Property("Height", "40") +
                      Property("Texture Name", "key.png") + objectProperties,
                  LogAction("OnPickup_log", Guid(70, 4)));
}

// Takes the place of the scene's comments while a test runs: it counts the hide calls and answers
// a fixed font name. A test installs it with SetSceneComments and puts null back itself.
class ItemObjectCommentsProbe : public ISceneComments {
public:
    bool ShowCommentOfType(const std::string&, const std::string&, const std::string&, float) override
    {
        return true;
    }
    void HideAllComments() override { ++hides; }
    bool GetMinorCommentFontName(std::string& fontName) override
    {
        fontName = "remark.fnt";
        return true;
    }
    int hides = 0;
};

} // namespace

// The click is sent as raw mouse events, so the object has to be found by position, pass the
// pick-up on to its item and reach the recording bar without a direct call from the test.
TEST_F(ItemRoomTest, AClickThroughTheInputRoutingPicksTheItemUpAndFadesTheObjectOut)
{
    Load(KeyInGarden());
    auto object = Find<CItemObject>("Key In Garden");
    ASSERT_TRUE(object);
    auto comments = std::make_shared<ItemObjectCommentsProbe>();
    SetSceneComments(comments);
    map->Activate();
    map->Update(0.0);

    // The hit test as the engine's.
    TovikTest::UnblockedPicking picking;
    CWidgetsInputManager input;
    input.SetHierarchy(map);
    // The point is 20 units past the object's position on both axes, within its 40 x 40 size.
    // Move, press and release share it, so they form a click and not a drag.
    input.OnMouseMove({120.0f, 120.0f}, 0);
    input.OnMouseButtonDown({120.0f, 120.0f}, 0, 0);
    input.OnMouseButtonUp({120.0f, 120.0f}, 0, 0);

    // The 0 is the record's flags, neither instant nor custom texture, so the bar is asked to
    // collect first and then to fly the item.
    EXPECT_EQ(inventory->Take(), (ObjectLog{"collect Key 0", "flight Key"}));
    EXPECT_EQ(inventory->lastInfo.object, object);
    EXPECT_EQ(TakeLog(), ObjectLog{"OnPickup_log"});
    EXPECT_GE(comments->hides, 1);
    // No update has run since the click: the object already refuses input while its fade has only
    // begun.
    EXPECT_TRUE(object->GetNoInput());
    EXPECT_TRUE(object->IsFading());
    SetSceneComments(nullptr);
}

// Two independent choices make up the flags: a flight texture adds kCustomTexture, an instant
// pick-up adds kInstant. A pick-up with a flight is collected at "Start rotation" (1.5), an
// instant one at the object's own rotation (0.25).
TEST_F(ItemRoomTest, ThePickUpRecordCarriesTheFlightTextureAndTheInstantFlag)
{
    struct Case {
        const char* texture;
        bool instant;
        uint32_t flags;
        float rotationDuringPickUp;
    } cases[] = {
        {"", false, 0, 1.5f},
        {"fly.png", false, SItemPickInfo::kCustomTexture, 1.5f},
        {"", true, SItemPickInfo::kInstant, 0.25f},
        {"fly.png", true, SItemPickInfo::kInstant | SItemPickInfo::kCustomTexture, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.texture << " " << c.instant);
        Load(KeyInGarden(Property("Flight item texture", c.texture) + Property("Start rotation", "1.5") +
                         Property("Rotation", "0.25")));
        auto object = Find<CItemObject>("Key In Garden");
        ASSERT_TRUE(object);
        object->OnPickup(c.instant);
        EXPECT_EQ(inventory->lastInfo.flags, c.flags);
        EXPECT_EQ(inventory->lastInfo.texture, c.texture);
        // Read as the bar noted it during the collect call; afterwards the object has its own
        // rotation again and the difference could no longer be seen.
        EXPECT_NEAR(inventory->rotationAtCollect, c.rotationDuringPickUp, 1e-5);
        // The rotation is put back after the pick-up.
        EXPECT_NEAR(object->GetWorldRotation(), 0.25f, 1e-5);
    }
}

TEST_F(ItemRoomTest, AnItemInHandOrNoItemLeavesTheObjectUntouched)
{
    // "Empty" has no item reference but does have a log action, so a silent log proves that its
    // pick-up list did not run.
    Load(KeyInGarden() + Object("Other", "CItem", Guid(70, 9), "") +
         Object("Empty", "CItemObject", Guid(70, 10), "", LogAction("OnPickup_empty", Guid(70, 11))));
    auto object = Find<CItemObject>("Key In Garden");
    auto empty = Find<CItemObject>("Empty");
    ASSERT_TRUE(object && empty);
    inventory->hand = Find<CItem>("Other");
    object->UseObject(nullptr);
    EXPECT_TRUE(inventory->Take().empty());
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_FALSE(object->GetNoInput());

    // With the hand free again, only the missing item can stop the next use.
    inventory->hand.reset();
    empty->UseObject(nullptr);
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_FALSE(empty->GetNoInput());
    EXPECT_EQ(empty->GetItemDisplayName(), "No Item Related");
    std::vector<std::shared_ptr<CItem>> items;
    empty->CollectItems(items);
    EXPECT_TRUE(items.empty());
    object->CollectItems(items);
    EXPECT_EQ(items.size(), 1u);

    // Without a bar the hand check is skipped, the pick-up goes on and the item's route does nothing.
    SetItemInventory(nullptr);
    object->UseObject(nullptr);
    EXPECT_EQ(TakeLog(), ObjectLog{"OnPickup_log"});
    EXPECT_TRUE(object->GetNoInput());
}

TEST_F(ItemRoomTest, AFlightBackShowsTheObjectAndResizesOnlyOnTheExactBoxIcon)
{
    // Without a renderer a texture measures nothing, so only the cases that must keep the size are seen.
    struct Case {
        // The first row keeps the width because other.png is not the item's box icon, which falls
        // back to key.png; the second has the right texture but the option off.
        const char* resize;
        const char* texture;
    } cases[] = {
        {"1", "other.png"},
        {"0", "key.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.resize << " " << c.texture);
        Load(KeyInGarden(Property("Resize On Flight End", c.resize) + Property("Texture Name", c.texture)));
        auto object = Find<CItemObject>("Key In Garden");
        ASSERT_TRUE(object);
        // The pick-up puts the object into the state that ItemFlightEnd has to undo: no input and
        // a running fade.
        object->OnPickup(false);
        // The loaded width is 40, so 7 shows that the value set here survives the flight's end.
        object->SetWidth(7.0f);
        object->ItemFlightEnd();
        EXPECT_FALSE(object->GetNoInput());
        EXPECT_TRUE(object->IsEnabled());
        EXPECT_TRUE(object->IsVisible());
        EXPECT_FALSE(object->IsFading());
        EXPECT_FLOAT_EQ(object->GetColor().a, 1.0f);
        EXPECT_FLOAT_EQ(object->GetWidth(), 7.0f);
    }
}

TEST_F(ItemRoomTest, InsertingAnotherItemTakesItsBoxIcon)
{
    Load(KeyInGarden() +
         Object("Coin", "CItem", Guid(70, 9), Property("Item Box Icon Image", "coin_box.png")));
    auto object = Find<CItemObject>("Key In Garden");
    auto coin = Find<CItem>("Coin");
    ASSERT_TRUE(object && coin);
    object->InsertItem(Find<CItem>("Key"));
    EXPECT_EQ(object->GetTextureName(), "key.png");
    object->InsertItem(coin);
    EXPECT_EQ(object->GetItem(), coin);
    EXPECT_EQ(object->GetTextureName(), "coin_box.png");
    object->InsertItem(nullptr);
    EXPECT_EQ(object->GetItem(), coin);
}

TEST_F(ItemRoomTest, GesturesFollowTheItemKindAndGoToTheBar)
{
    struct Case {
        const char* collectable;
        bool drag;
        // A collectable item expects gesture 0 even with the bar's drag gesture on. An item that
        // is not collectable expects 2, and 1 as well when that setting is on.
        std::set<int> gestures;
    } cases[] = {
        {"1", true, {0}},
        {"0", false, {2}},
        {"0", true, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.collectable << " " << c.drag);
        Load(KeyInGarden("", Property("Collectable", c.collectable)));
        auto object = Find<CItemObject>("Key In Garden");
        ASSERT_TRUE(object);
        inventory->dragGesture = c.drag;
        std::set<int> gestures;
        object->GetExpectedGestures(gestures);
        EXPECT_EQ(gestures, c.gestures);
    }
    SDragGestureEventInfo drag;
    SGrabGestureEventInfo grab;
    // Looked up again in the map that the last row loaded, so the calls below go out from an item
    // that is not collectable.
    auto object = Find<CItemObject>("Key In Garden");
    inventory->Take();
    object->DragStart(&drag);
    object->DragUpdate(&drag);
    object->DragEnd(&drag);
    object->GrabStart(&grab);
    object->GrabCancel(&grab);
    Function<void()> show;
    object->BindFunction("ShowDraggedItem", show);
    CallDelegate1(show, nullptr);
    EXPECT_EQ(inventory->Take(), (ObjectLog{"drag start Key In Garden Key", "drag update", "drag end",
                                            "grab start Key In Garden Key", "grab cancel", "show dragged"}));
}

TEST_F(ItemRoomTest, FontReportsOfItemsAndSceneObjects)
{
    Load(KeyInGarden(Property("Pick Up Hint", "hint_key") + Property("Hint text on switcher", "hint_far")));
    auto object = Find<CItemObject>("Key In Garden");
    auto key = Find<CItem>("Key");
    ASSERT_TRUE(object && key);
    std::vector<std::string> fonts;
    std::string extra;
    EXPECT_TRUE(object->CollectFontNames("Pick Up Hint", 0, fonts, extra));
    EXPECT_TRUE(key->CollectFontNames("Item name (multiple instances)", 0, fonts, extra));
    // Asked from the code instead of written out, so the test holds whatever suffix content type 0
    // has.
    const std::string suffix = CHierarchyObject::GetContentTypeSuffix(0);
    EXPECT_EQ(fonts, (ObjectLog{"BlackBar" + suffix, "CursorContext" + suffix}));

    // Without a "Minor" comment the object reports no usage.
    std::vector<FontUsageRecord> records;
    object->CollectFontUsage(records);
    EXPECT_TRUE(records.empty());
    auto comments = std::make_shared<ItemObjectCommentsProbe>();
    SetSceneComments(comments);
    // With the probe's font known, each hint that is set gives one record: font first, then the
    // hint's text key.
    object->CollectFontUsage(records);
    SetSceneComments(nullptr);
    EXPECT_EQ(records,
              (std::vector<FontUsageRecord>{{"remark.fnt", "hint_key"}, {"remark.fnt", "hint_far"}}));
}

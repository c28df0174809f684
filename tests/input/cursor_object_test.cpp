// Tests of the cursor object and the presets in maps: drawing scaled and oversized cursors, the drawable
// cache, the pivot from the hot spot, following the pointer, streaming, and the binary map round trip.
#include "cursor_test_support.h"

#include "gfx/gfx_image_2d.h"
#include "input/cursor_object.h"
#include "input/cursor_preset.h"
#include "reflection/property.h"

namespace CursorTest {
namespace {

class CursorObjectTest : public CursorFixture {
protected:
    void SetUp() override
    {
        CursorFixture::SetUp();
        StartRenderer();
        PutImage("hand.png", 32, 32);
        PutImage("big.png", 64, 64);
    }
    void MakeService()
    {
        cursor = std::make_shared<CCursor>();
        object = std::static_pointer_cast<CCursorObject>(
            h->CreateObjectByClassName("cursor", "CCursorObject", h->GetRoot()));
        cursor->SetCursorObject(object);
    }
    std::shared_ptr<CCursorObject> object;
};

TEST_F(CursorObjectTest, JoiningAHierarchyAsksForTheDefaultTypeAtTheBottom)
{
    MakeService();
    EXPECT_EQ(object->GetRenderLayer(), 14);
    EXPECT_EQ(cursor->GetEntry(-1).name, "Default");
}

TEST_F(CursorObjectTest, ScaledRotatedAndOversizedCursorsAreDrawnByTheObject)
{
    MakeService();
    EXPECT_TRUE(cursor->SetScaledImage(10, "hand.png", {2.0f, 2.0f}));
    EXPECT_EQ(cursor->GetCurrentEntry().displayMode, CURSOR_DISPLAY_OBJECT);
    EXPECT_FALSE(cursor->IsSystemDrawn());
    EXPECT_TRUE(object->IsCursorVisible());
    EXPECT_EQ(ClassCursor(), Desktop()->GetHiddenHandle());
    EXPECT_EQ(object->GetScale().x, 2.0f);
    EXPECT_EQ(cursor->GetCursorSize().x, 32.0f);

    EXPECT_TRUE(cursor->SetImageByName(20, "big.png"));
    EXPECT_EQ(cursor->GetCurrentEntry().displayMode, CURSOR_DISPLAY_OBJECT);
    EXPECT_EQ(cursor->GetCursorSize().x, 64.0f);

    EXPECT_TRUE(cursor->SetImage(30, "hand.png", {1.0f, 1.0f}, {0.0f, 0.0f}, 90.0f));
    EXPECT_EQ(cursor->GetCurrentEntry().displayMode, CURSOR_DISPLAY_OBJECT);
    EXPECT_FLOAT_EQ(object->GetWorldRotation(), 90.0f);

    // Back to a plain image: the platform shows it and the object hides.
    cursor->RemoveEntry(30);
    cursor->RemoveEntry(20);
    cursor->RemoveEntry(10);
    EXPECT_TRUE(cursor->SetImageByName(40, "hand.png"));
    EXPECT_EQ(cursor->GetCurrentEntry().displayMode, CURSOR_DISPLAY_OS);
    EXPECT_FALSE(object->IsCursorVisible());
    EXPECT_NE(ClassCursor(), Desktop()->GetHiddenHandle());

    // A missing image falls back to the arrow.
    EXPECT_FALSE(cursor->SetScaledImage(50, "missing.png", {2.0f, 2.0f}));
    EXPECT_EQ(cursor->GetCurrentEntry().displayMode, CURSOR_DISPLAY_SYSTEM);
}

TEST_F(CursorObjectTest, DrawablesAreCachedAndThePivotIsTheHotSpotFromTheCorner)
{
    MakeService();
    EXPECT_FALSE(object->SetImage("", {0, 0}, {1, 1}, 0, {1, 1, 1, 1}));
    EXPECT_FALSE(object->SetImage("missing.png", {0, 0}, {1, 1}, 0, {1, 1, 1, 1}));
    EXPECT_EQ(object->GetCacheSize(), 0u);
    ASSERT_TRUE(object->SetImage("hand.png", {-16.0f, -16.0f}, {1, 1}, 0, {1, 1, 1, 1}));
    EXPECT_EQ(object->GetPivot().x, 0.0f);
    EXPECT_EQ(object->GetPivot().y, 0.0f);
    auto first = object->GetDrawable();
    ASSERT_TRUE(object->SetImage("hand.png", {0.0f, 0.0f}, {1, 1}, 0, {1, 1, 1, 1}));
    EXPECT_EQ(object->GetDrawable(), first);
    EXPECT_EQ(object->GetCacheSize(), 1u);
    EXPECT_EQ(object->GetPivot().x, 16.0f);
    ASSERT_TRUE(object->SetImage("big.png", {0.0f, 0.0f}, {1, 1}, 0, {1, 1, 1, 1}));
    EXPECT_EQ(object->GetCacheSize(), 2u);
    EXPECT_EQ(object->GetImageSize().y, 64.0f);
}

TEST_F(CursorObjectTest, TheObjectFollowsThePointerInWindowCoordinates)
{
    MakeService();
    offset = {100.0f, 50.0f};
    scale = {0.5f, 0.5f};
    pointer = {400.0f, 300.0f};
    object->SetVisible(true);
    EXPECT_FLOAT_EQ(object->GetWorldPosition().x, 900.0f);
    EXPECT_FLOAT_EQ(object->GetWorldPosition().y, 650.0f);
    pointer = {0.0f, 0.0f};
    object->PrepareRender();
    EXPECT_FLOAT_EQ(object->GetWorldPosition().x, 100.0f);
    // Leaving the window hides the object.
    ASSERT_TRUE(cursor->SetScaledImage(10, "hand.png", {2.0f, 2.0f}));
    EXPECT_TRUE(object->IsCursorVisible());
    cursor->OnPointerLeft();
    EXPECT_FALSE(object->IsCursorVisible());
    cursor->OnPointerEntered();
    EXPECT_TRUE(object->IsCursorVisible());
}

TEST_F(CursorObjectTest, StreamingDrawsNoDefaultCursor)
{
    variables["streaming"] = "True";
    MakeService();
    EXPECT_TRUE(cursor->IsStreaming());
    auto preset = std::static_pointer_cast<CCursorPreset>(
        h->CreateObjectByClassName("preset", "CCursorPreset", h->GetRoot()));
    preset->m_CustomPreset = true;
    preset->GetRecord(0).imageFile = "big.png";
    preset->GetRecord(2).imageFile = "big.png";
    preset->PostLoad();
    EXPECT_EQ(cursor->GetCurrentEntry().name, "Default");
    EXPECT_EQ(cursor->GetCurrentEntry().displayMode, CURSOR_DISPLAY_OBJECT);
    EXPECT_FALSE(object->IsCursorVisible());
    EXPECT_EQ(ClassCursor(), Desktop()->GetHiddenHandle());
    // Other types are still drawn.
    EXPECT_TRUE(cursor->SetImageByName(5, "Hand"));
    EXPECT_TRUE(object->IsCursorVisible());
}

TEST_F(CursorObjectTest, ADeadCursorObjectIsDropped)
{
    MakeService();
    h->GetRoot()->RemoveChild(object);
    object->DetachAll();
    object.reset();
    EXPECT_FALSE(cursor->SetScaledImage(10, "hand.png", {2.0f, 2.0f}));
    EXPECT_EQ(cursor->GetCurrentEntry().displayMode, CURSOR_DISPLAY_SYSTEM);
    EXPECT_EQ(cursor->GetCursorSize().x, 32.0f);
}

TEST_F(CursorObjectTest, PresetsKeepTheirFieldsThroughABinaryMap)
{
    auto preset = std::static_pointer_cast<CCursorPreset>(
        h->CreateObjectByClassName("preset", "CCursorPreset", h->GetRoot()));
    ASSERT_TRUE(preset->FindProperty("Custom Preset", ""));
    ASSERT_TRUE(preset->FindProperty("Gears HotSpot Type", ""));
    ASSERT_TRUE(preset->FindProperty("Nav Down Left Hint Context Offset", ""));
    preset->m_CustomPreset = true;
    SCursorTypeRecord& gears = preset->GetRecord(23);
    gears.imageFile = "gears.cur";
    gears.hotSpot = {2.0f, -3.0f};
    gears.hotSpotType = 9;
    gears.hintContextOffset = {5.0f, 6.0f};
    preset->GetRecord(0).imageFile = "default.cur";

    std::vector<unsigned char> bytes;
    h->SaveBinary(std::make_shared<CMemoryStreamWriter>(bytes));
    // The copy loads into a hierarchy while a service runs: it registers itself as the custom preset.
    cursor = std::make_shared<CCursor>();
    auto copy = CHierarchy::Create(false);
    copy->LoadBinaryStream(std::make_shared<CMemoryStreamReader>(bytes, "map.zullbin"), true);
    auto loaded = std::static_pointer_cast<CCursorPreset>(copy->GetRoot()->FindChild("preset"));
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->IsCustom());
    EXPECT_EQ(loaded->GetRecord(23).imageFile, "gears.cur");
    EXPECT_EQ(loaded->GetRecord(23).hotSpot.y, -3.0f);
    EXPECT_EQ(loaded->GetRecord(23).hotSpotType, 9);
    EXPECT_EQ(loaded->GetRecord(23).hintContextOffset.x, 5.0f);
    EXPECT_EQ(loaded->GetRecord(0).imageFile, "default.cur");
    EXPECT_EQ(loaded->GetRecord(1).imageFile, "");
    EXPECT_EQ(cursor->ResolveImageName("Gears"), "gears.cur");
    copy->Shutdown();
}

} // namespace
} // namespace CursorTest

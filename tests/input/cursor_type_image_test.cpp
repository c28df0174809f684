// Tests of the replaced cursor type images: a replacement wins over the preset for every request naming
// the type, the shown cursor follows it, an empty name or the restore gives the type its own image back,
// and a type can show the image of another type.
#include "cursor_test_support.h"

#include "input/cursor_preset.h"

namespace CursorTest {
namespace {

// Indices into the cursor type names, where 2 is "Hand". Both lie within the valid range of 0 to
// 23.
constexpr uint32_t kTypeImageHand = 2;
constexpr uint32_t kTypeImagePunish = 22;

// Gives each test a service and one preset with two types that differ in file and in how they
// state the hot spot, so a test can tell from the entry which type's look was taken.
class CursorTypeImageTest : public CursorFixture {
protected:
    void SetUp() override
    {
        CursorFixture::SetUp();
        cursor = std::make_shared<CCursor>();
        PutImage("hand.png", 16, 16, 0x00FF00FFu);
        PutImage("punish.png", 16, 16, 0xFF0000FFu);
        PutImage("game.png", 16, 16, 0x0000FFFFu);
        preset = std::static_pointer_cast<CCursorPreset>(
            h->CreateObjectByClassName("preset", "CCursorPreset", h->GetRoot()));
        // The flag is set after creation, so the preset holds the standard role from its creation
        // as well as the custom one. That is why the tests can switch roles and still find an
        // image for "Hand".
        preset->m_CustomPreset = true;
        preset->GetRecord(kTypeImageHand).imageFile = "hand.png";
        // Hand gets its hot spot from a type, where 1 means (0, 0), while the other record below
        // gives an explicit (2, 3).
        preset->GetRecord(kTypeImageHand).hotSpotType = 1;
        preset->GetRecord(kTypeImagePunish).imageFile = "punish.png";
        preset->GetRecord(kTypeImagePunish).hotSpot = {2.0f, 3.0f};
        preset->PostLoad();
    }

    std::shared_ptr<CCursorPreset> preset;
};

TEST_F(CursorTypeImageTest, AReplacementWinsOverThePresetAndTheEmptyNameRestoresIt)
{
    ASSERT_TRUE(cursor->SetCursorType(100, kTypeImageHand));
    const Win32::HCursor handCursor = ClassCursor();
    ASSERT_EQ(cursor->GetCurrentEntry().imageFile, "hand.png");

    // The entry keeps its name "Hand" and takes file and hot spot from the replacement, so the
    // explicit (4, 5) appears instead of the preset's hot-spot type.
    EXPECT_TRUE(cursor->SetTypeImage(kTypeImageHand, "game.png", {1.0f, 1.0f}, {4.0f, 5.0f}, 0.0f));
    CursorImageDesc entry = cursor->GetCurrentEntry();
    EXPECT_EQ(entry.name, "Hand");
    EXPECT_EQ(entry.imageFile, "game.png");
    EXPECT_EQ(entry.hotSpot.x, 4.0f);
    EXPECT_EQ(entry.hotSpot.y, 5.0f);
    EXPECT_EQ(entry.displayMode, CURSOR_DISPLAY_OS);
    EXPECT_NE(ClassCursor(), handCursor) << "the shown cursor follows the replacement";
    EXPECT_EQ(cursor->ResolveImageName("Hand"), "game.png");

    // Switching presets refreshes the entries; the replacement stays.
    cursor->UseCustomPreset(false);
    cursor->UseCustomPreset(true);
    EXPECT_EQ(cursor->GetCurrentEntry().imageFile, "game.png");

    // The empty name gives the type its own image, hot-spot type included, back.
    EXPECT_TRUE(cursor->SetTypeImageByName(kTypeImageHand, ""));
    entry = cursor->GetCurrentEntry();
    EXPECT_EQ(entry.imageFile, "hand.png");
    EXPECT_EQ(entry.hotSpotType, 1);
    EXPECT_EQ(ClassCursor(), handCursor);
    EXPECT_EQ(cursor->ResolveImageName("Hand"), "hand.png");

    // RestoreTypeImage does the same.
    EXPECT_TRUE(cursor->SetTypeImageByName(kTypeImageHand, "game.png"));
    // This replacement was given by name alone, so the hot spot is back at 0; the 4 of the earlier
    // replacement does not linger.
    EXPECT_EQ(cursor->GetCurrentEntry().hotSpot.x, 0.0f);
    cursor->RestoreTypeImage(kTypeImageHand);
    EXPECT_EQ(cursor->GetCurrentEntry().imageFile, "hand.png");
    EXPECT_EQ(ClassCursor(), handCursor);
}

TEST_F(CursorTypeImageTest, AReplacementOfATypeNotShownWaitsForItsRequest)
{
    PutImage("default.png", 16, 16, 0xFFFFFFFFu);
    ASSERT_TRUE(cursor->SetImageByName(10, "default.png"));
    const Win32::HCursor defaultCursor = ClassCursor();
    // Priority 5 lies under the shown entry at 10. Its image can therefore change, as the entry
    // itself shows below, while the window's cursor stays the same.
    ASSERT_TRUE(cursor->SetCursorType(5, kTypeImageHand));
    EXPECT_TRUE(cursor->SetTypeImageByName(kTypeImageHand, "game.png"));
    EXPECT_EQ(ClassCursor(), defaultCursor);
    EXPECT_EQ(cursor->GetEntry(5).imageFile, "game.png");
    // Requests made after the replacement take it as well.
    ASSERT_TRUE(cursor->SetCursorType(200, kTypeImageHand));
    EXPECT_EQ(cursor->GetCurrentEntry().imageFile, "game.png");
    // Other types keep their own image.
    ASSERT_TRUE(cursor->SetCursorType(300, kTypeImagePunish));
    EXPECT_EQ(cursor->GetCurrentEntry().imageFile, "punish.png");
}

TEST_F(CursorTypeImageTest, ATypeShowsTheImageOfItsSourceType)
{
    ASSERT_TRUE(cursor->SetCursorType(100, kTypeImageHand));
    // The source type lends its hot spot along with its file, so (2, 3) replaces the (0, 0) of
    // Hand.
    EXPECT_TRUE(cursor->SetTypeImageFromType(kTypeImageHand, kTypeImagePunish));
    CursorImageDesc entry = cursor->GetCurrentEntry();
    EXPECT_EQ(entry.name, "Hand");
    EXPECT_EQ(entry.imageFile, "punish.png");
    EXPECT_EQ(entry.hotSpot.x, 2.0f);
    EXPECT_EQ(entry.hotSpot.y, 3.0f);
    EXPECT_EQ(entry.displayMode, CURSOR_DISPLAY_OS);
    EXPECT_EQ(cursor->ResolveImageName("Hand"), "punish.png");

    // A source above 23 is the "Unknown" entry: an empty image, shown as the system arrow.
    EXPECT_TRUE(cursor->SetTypeImageFromType(kTypeImageHand, 24));
    entry = cursor->GetCurrentEntry();
    EXPECT_EQ(entry.imageFile, "");
    EXPECT_EQ(entry.displayMode, CURSOR_DISPLAY_SYSTEM);
    EXPECT_EQ(cursor->ResolveImageName("Hand"), "");

    cursor->RestoreTypeImage(kTypeImageHand);
    EXPECT_EQ(cursor->GetCurrentEntry().imageFile, "hand.png");
    EXPECT_EQ(cursor->GetCurrentEntry().displayMode, CURSOR_DISPLAY_OS);
}

TEST_F(CursorTypeImageTest, TypesAbove23AreRefused)
{
    ASSERT_TRUE(cursor->SetCursorType(100, kTypeImageHand));
    EXPECT_FALSE(cursor->SetTypeImageByName(24, "game.png"));
    EXPECT_FALSE(cursor->SetTypeImage(99, "game.png", {1.0f, 1.0f}, {0.0f, 0.0f}, 0.0f));
    EXPECT_FALSE(cursor->SetTypeImageFromType(30, kTypeImagePunish));
    // Restoring a type above 23 returns nothing to check, so the test looks at the shown entry,
    // which must still be the hand.
    cursor->RestoreTypeImage(30);
    EXPECT_EQ(cursor->GetCurrentEntry().imageFile, "hand.png");
}

TEST_F(CursorTypeImageTest, WithoutAPresetTheReplacementIsTheOnlyImage)
{
    // The preset is detached, taken out of the hierarchy and dropped by the test, so the service
    // finds no preset for either role.
    preset->DetachAll();
    h->GetRoot()->RemoveChild(preset);
    preset.reset();
    // Without a preset "Hand" is looked up as a file name and fails, yet the entry at priority 100
    // remains. The replacement set next is applied to that entry without a new request.
    ASSERT_FALSE(cursor->SetCursorType(100, kTypeImageHand)) << "no file is named Hand";
    EXPECT_TRUE(cursor->SetTypeImageByName(kTypeImageHand, "game.png"));
    EXPECT_EQ(cursor->GetCurrentEntry().imageFile, "game.png");
    EXPECT_EQ(cursor->GetCurrentEntry().displayMode, CURSOR_DISPLAY_OS);
    EXPECT_EQ(cursor->ResolveImageName("Hand"), "game.png");
    cursor->RestoreTypeImage(kTypeImageHand);
    // With neither replacement nor preset left, the type resolves to an empty file and the entry
    // falls back to the system cursor.
    EXPECT_EQ(cursor->GetCurrentEntry().imageFile, "");
    EXPECT_EQ(cursor->GetCurrentEntry().displayMode, CURSOR_DISPLAY_SYSTEM);
}

} // namespace
} // namespace CursorTest

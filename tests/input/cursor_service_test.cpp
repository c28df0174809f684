// Tests of the cursor service: type names, priorities, presets by type name, hot-spot types, the
// system entry, fall-backs, visibility and the simulator implementation.
#include "cursor_test_support.h"

#include "input/cursor_preset.h"

#include <thread>

namespace CursorTest {
namespace {

TEST(CursorTypes, NamesAndIndices)
{
    EXPECT_EQ(GetCursorTypeName(0), "Default");
    EXPECT_EQ(GetCursorTypeName(2), "Hand");
    EXPECT_EQ(GetCursorTypeName(23), "Gears");
    EXPECT_EQ(GetCursorTypeName(24), "Unknown");
    EXPECT_EQ(GetCursorTypeIndex("Nav Down Right"), 21);
    EXPECT_EQ(GetCursorTypeIndex("hand"), 25);
    EXPECT_EQ(GetCursorTypeIndex("Unknown"), 25);
    EXPECT_EQ(GetCursorTypeIndex(""), 25);
}

class CursorServiceTest : public CursorFixture {
protected:
    void SetUp() override
    {
        CursorFixture::SetUp();
        cursor = std::make_shared<CCursor>();
    }
    std::shared_ptr<CCursorPreset> Preset(bool custom)
    {
        auto preset = std::static_pointer_cast<CCursorPreset>(
            h->CreateObjectByClassName("preset", "CCursorPreset", h->GetRoot()));
        preset->m_CustomPreset = custom;
        return preset;
    }
};

TEST_F(CursorServiceTest, EmptyServiceShowsTheSystemCursorAtMinusOne)
{
    ASSERT_NE(Desktop(), nullptr);
    CursorImageDesc current = cursor->GetCurrentEntry();
    EXPECT_EQ(current.priority, -1);
    EXPECT_TRUE(current.name.empty());
    EXPECT_EQ(current.displayMode, CURSOR_DISPLAY_SYSTEM);
    EXPECT_TRUE(cursor->IsSystemDrawn());
    // The entry now exists.
    EXPECT_TRUE(cursor->IsEntryVisible(-1));
    EXPECT_EQ(cursor->GetEntry(-1).priority, -1);
}

TEST_F(CursorServiceTest, TheHighestPriorityWinsAndRemovingItBringsBackTheNext)
{
    PutImage("default.png", 16, 16);
    PutImage("hand.png", 16, 16, 0x00FF00FFu);
    EXPECT_TRUE(cursor->SetImageByName(-1, "default.png"));
    const Win32::HCursor defaultCursor = ClassCursor();
    EXPECT_EQ(cursor->GetCurrentEntry().displayMode, CURSOR_DISPLAY_OS);
    EXPECT_TRUE(cursor->SetImageByName(100, "hand.png"));
    EXPECT_EQ(cursor->GetCurrentEntry().name, "hand.png");
    EXPECT_NE(ClassCursor(), defaultCursor);
    // A lower entry set later does not take over.
    EXPECT_TRUE(cursor->SetImageByName(50, "default.png"));
    EXPECT_EQ(cursor->GetCurrentEntry().name, "hand.png");
    cursor->RemoveEntry(100);
    cursor->RemoveEntry(50);
    EXPECT_EQ(cursor->GetCurrentEntry().name, "default.png");
    EXPECT_EQ(ClassCursor(), defaultCursor);
    // An empty name removes the entry of its priority.
    EXPECT_TRUE(cursor->SetImageByName(100, "hand.png"));
    EXPECT_TRUE(cursor->SetImageByName(100, ""));
    EXPECT_EQ(cursor->GetEntry(100).priority, -1);
    EXPECT_EQ(cursor->GetCurrentEntry().name, "default.png");
}

TEST_F(CursorServiceTest, TypeNamesTakeTheirLookFromTheActivePreset)
{
    PutImage("hand.png", 32, 32);
    auto preset = Preset(true);
    SCursorTypeRecord& hand = preset->GetRecord(GetCursorTypeIndex("Hand"));
    hand.imageFile = "hand.png";
    hand.hotSpotType = 7;
    hand.hintContextOffset = {3.0f, 4.0f};
    preset->PostLoad();
    EXPECT_EQ(cursor->ResolveImageName("Hand"), "hand.png");
    EXPECT_EQ(cursor->ResolveImageName("other.png"), "other.png");
    EXPECT_TRUE(cursor->SetCursorType(100, 2));
    const CursorImageDesc entry = cursor->GetCurrentEntry();
    EXPECT_EQ(entry.imageFile, "hand.png");
    EXPECT_EQ(entry.hotSpot.x, -16.0f);
    EXPECT_EQ(entry.hotSpot.y, -16.0f);
    EXPECT_EQ(entry.hintContextOffset.y, 4.0f);
    EXPECT_EQ(entry.displayMode, CURSOR_DISPLAY_OS);
    // The upper-left corner is the tip: the cursor's own hot spot is (0, 0).
    EXPECT_EQ(ClassCursor()->hotX, 0);
    EXPECT_EQ(ClassCursor()->hotY, 0);

    // A second custom preset while the first lives changes nothing.
    auto second = Preset(true);
    second->GetRecord(2).imageFile = "other.png";
    second->PostLoad();
    EXPECT_EQ(cursor->ResolveImageName("Hand"), "hand.png");

    // Made outside a load while its field still said standard, the first preset also took the
    // standard role; the standard role answers as well.
    cursor->UseCustomPreset(false);
    EXPECT_FALSE(cursor->IsCustomPresetUsed());
    EXPECT_EQ(cursor->ResolveImageName("Hand"), "hand.png");
    // Once it is gone neither role has a preset: nothing resolves.
    preset->DetachAll();
    h->GetRoot()->RemoveChild(preset);
    preset.reset();
    EXPECT_EQ(cursor->ResolveImageName("Hand"), "");
}

// A player chosen while a map loads on the loader thread picks the preset there; the window's cursor can only
// be set on the main thread, so the choice waits for the cursor's next update and is applied then.
TEST_F(CursorServiceTest, APresetChosenOnAnotherThreadIsAppliedByTheNextUpdate)
{
    PutImage("custom_hand.png", 16, 16, 0x00FF00FFu);
    PutImage("plain_hand.png", 16, 16, 0x0000FFFFu);
    auto standard = Preset(false);
    standard->GetRecord(GetCursorTypeIndex("Hand")).imageFile = "plain_hand.png";
    standard->PostLoad();
    auto custom = Preset(true);
    custom->GetRecord(GetCursorTypeIndex("Hand")).imageFile = "custom_hand.png";
    custom->PostLoad();
    ASSERT_TRUE(cursor->SetCursorType(100, 2));
    ASSERT_EQ(cursor->GetCurrentEntry().imageFile, "custom_hand.png");
    const Win32::HCursor customCursor = ClassCursor();

    std::thread loader([&] { cursor->UseCustomPreset(false); });
    loader.join();
    EXPECT_FALSE(cursor->IsCustomPresetUsed()) << "the choice counts at once";
    EXPECT_EQ(cursor->GetCurrentEntry().imageFile, "custom_hand.png")
        << "nothing changed off the main thread";
    EXPECT_EQ(ClassCursor(), customCursor);

    cursor->Update(0.0f);
    EXPECT_EQ(cursor->GetCurrentEntry().imageFile, "plain_hand.png");
    EXPECT_NE(ClassCursor(), customCursor) << "the window shows the chosen preset's cursor";
    EXPECT_FALSE(cursor->IsCustomPresetUsed());
    // A choice on the main thread after one from another thread wins, and the waiting one is dropped.
    std::thread([&] { cursor->UseCustomPreset(true); }).join();
    cursor->UseCustomPreset(false);
    cursor->Update(0.0f);
    EXPECT_FALSE(cursor->IsCustomPresetUsed());
    EXPECT_EQ(cursor->GetCurrentEntry().imageFile, "plain_hand.png");
}

TEST_F(CursorServiceTest, SystemEntryShowsTheArrowEvenWithAPreset)
{
    PutImage("hand.png", 32, 32);
    auto preset = Preset(true);
    preset->GetRecord(2).imageFile = "hand.png";
    preset->PostLoad();
    EXPECT_TRUE(cursor->SetImageByName(100, "Hand"));
    EXPECT_TRUE(cursor->SetImageByName(650000, "system"));
    EXPECT_EQ(cursor->GetCurrentEntry().displayMode, CURSOR_DISPLAY_SYSTEM);
    EXPECT_TRUE(Desktop()->IsSystemCursor());
    EXPECT_EQ(ClassCursor(), Win32::LoadStandardCursor(Win32::CURSOR_ARROW));
    // The system size is the largest the platform allows.
    EXPECT_EQ(cursor->GetCursorSize().x, 32.0f);
}

TEST_F(CursorServiceTest, HotSpotTypes)
{
    PutImage("img.png", 32, 16);
    struct Case {
        int type;
        float x, y;
    } cases[] = {{0, -1, -1},  {1, 0, 0},    {2, 0, -8},  {3, 0, 8},   {4, 16, 0},  {5, -16, 0}, {6, 16, -8},
                 {7, -16, -8}, {8, 16, 8},   {9, -16, 8}, {10, 0, -4}, {11, 0, 4},  {12, 8, 0},  {13, -8, 0},
                 {14, 8, -4},  {15, -8, -4}, {16, 8, 4},  {17, -8, 4}, {18, -1, -1}};
    for (const Case& c : cases) {
        CursorImageDesc d;
        d.name = d.imageFile = "img.png";
        d.priority = 5;
        d.hotSpotType = c.type;
        cursor->SetEntry(d);
        const CursorImageDesc e = cursor->GetEntry(5);
        EXPECT_EQ(e.hotSpot.x, c.x) << "type " << c.type;
        EXPECT_EQ(e.hotSpot.y, c.y) << "type " << c.type;
    }
    // Without a texture type 1 still gives (0, 0), type 8 leaves the hot spot alone.
    CursorImageDesc d;
    d.name = "missing.png";
    d.priority = 6;
    d.hotSpot = {3.0f, 3.0f};
    d.hotSpotType = 1;
    EXPECT_FALSE(cursor->SetEntry(d));
    EXPECT_EQ(cursor->GetEntry(6).hotSpot.x, 0.0f);
    d.hotSpotType = 8;
    cursor->SetEntry(d);
    EXPECT_EQ(cursor->GetEntry(6).hotSpot.x, 3.0f);
}

TEST_F(CursorServiceTest, ImagesThePlatformCannotShowFallBackToTheArrowWithoutACursorObject)
{
    PutImage("big.png", 64, 64);
    PutImage("small.png", 16, 16);
    EXPECT_FALSE(cursor->SetImageByName(10, "big.png"));
    EXPECT_EQ(cursor->GetCurrentEntry().displayMode, CURSOR_DISPLAY_SYSTEM);
    EXPECT_TRUE(Desktop()->IsSystemCursor());
    EXPECT_FALSE(cursor->SetScaledImage(20, "small.png", {2.0f, 2.0f}));
    EXPECT_FALSE(cursor->SetImage(30, "small.png", {1.0f, 1.0f}, {0.0f, 0.0f}, 45.0f));
    EXPECT_FALSE(cursor->SetImageByName(40, "missing.png"));
    EXPECT_EQ(ClassCursor(), Win32::LoadStandardCursor(Win32::CURSOR_ARROW));
    // A type number above 23 names "Unknown", which is taken as a file name.
    EXPECT_FALSE(cursor->SetCursorType(50, 99));
    EXPECT_EQ(cursor->GetCurrentEntry().name, "Unknown");
}

TEST_F(CursorServiceTest, VisibilityHidesTheOperatingSystemCursor)
{
    PutImage("a.png", 16, 16);
    ASSERT_TRUE(cursor->SetImageByName(1, "a.png"));
    const Win32::HCursor shown = ClassCursor();
    cursor->SetEntryVisible(1, false);
    EXPECT_FALSE(cursor->IsEntryVisible(1));
    EXPECT_EQ(ClassCursor(), Desktop()->GetHiddenHandle());
    cursor->SetEntryVisible(1, true);
    EXPECT_EQ(ClassCursor(), shown);
    cursor->SetShown(false);
    EXPECT_EQ(ClassCursor(), Desktop()->GetHiddenHandle());
    cursor->SetShown(true);
    EXPECT_EQ(ClassCursor(), shown);
    EXPECT_EQ(cursor->GetCursorSize().x, 16.0f);
}

TEST_F(CursorServiceTest, TouchEmulationUsesTheSimulatorThatAcceptsEveryImage)
{
    PutImage("big.png", 64, 64);
    inputMode = 0x22;
    cursor->RecreateImplementation();
    // The desktop implementation put the arrow back as it went; the simulator shows the hand.
    EXPECT_EQ(ClassCursor(), Win32::LoadStandardCursor(Win32::CURSOR_HAND));
    ASSERT_EQ(Desktop(), nullptr);
    EXPECT_TRUE(cursor->SetImageByName(1, "big.png"));
    EXPECT_EQ(cursor->GetCurrentEntry().displayMode, CURSOR_DISPLAY_OS);
    EXPECT_EQ(ClassCursor(), Win32::LoadStandardCursor(Win32::CURSOR_HAND));
    EXPECT_FALSE(cursor->SetImageByName(2, "missing.png"));
}

} // namespace
} // namespace CursorTest

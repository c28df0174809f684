// A map of the zoom classes read from XML and from the binary form: every field of the scene (the prefixed
// key references among them), the contents' counters, homes and "Shown" marks, the switchers' targets and
// pop-up parameters, and the zoom group's file name survive a save and a load, and the loaded scene works.
#include "zoom_fixture.h"

#include "../scene/scene_fixture.h"
#include "game/hud/zoom_switcher.h"
#include "reflection/property.h"
#include "support/map_xml.h"

using namespace Tovik;
using TovikTest::Guid;
using TovikTest::Object;
using TovikTest::Property;

namespace {

// Writes a room as map text, loads it and compares the live objects with what was written. The
// text is nested from Object and Property calls, and objects refer to each other by Guid, so a
// number in a reference property has to match the number of the object meant. One test swaps the
// loaded map for its reloaded copy before it checks the fields by path; the other loads the XML
// alone, adopts the contents and opens a zoom with a click. Loaded scenes join the process-wide
// list, so the fixture clears that list before and after each test.
std::string ZoomMapText()
{
    // Gives a hidden holder with the node nested in it, so the paths below have two steps, as in
    // "Room.Zoom.ContentHolder.ContentNode".
    auto node = [](const char* holder, int holderId, const char* name, int id) {
        return Object(holder, "CWidget", Guid(91, holderId), Property("Visible", "0"),
                      Object(name, "CWidget", Guid(91, id), ""));
    };
    // Position and scale keys use the default class; the two rotation keys hold a single number
    // and pass "CKeyFloat".
    auto key = [](const char* name, int id, const char* cls = "CKeyVec2") {
        return Object(name, cls, Guid(91, id), "");
    };
    // The references use the ids given to the nodes and keys further down, for example 11 for
    // ContentNode and 36 for RotationFirst. Some fields are left out, among them the pop-up
    // position keys and the lower limit of the mini zooms, and the first test checks what those
    // hold after loading.
    const std::string sceneFields =
        Property("Visible", "0") + Property("Content Node", Guid(91, 11)) +
        Property("Prev Content Node", Guid(91, 13)) + Property("Show Next Node", Guid(91, 15)) +
        Property("MiniZoom Node", Guid(91, 17)) + Property("PopUp Node", Guid(91, 19)) +
        Property("Position First Key", Guid(91, 30)) + Property("Position Last Key", Guid(91, 31)) +
        Property("PopUp.Scale First Key", Guid(91, 32)) + Property("PopUp.Scale Last Key", Guid(91, 33)) +
        Property("PopUp.Rotation First Key", Guid(91, 36)) +
        Property("PopUp.Rotation Last Key", Guid(91, 37)) +
        Property("MiniZooms.Position Last Key Show", Guid(91, 40)) + Property("MiniZooms.Min top", "200") +
        Property("MiniZooms.Max right", "800") + Property("HideAllOnLeave", "1") +
        Property("Default PopUp Rotation", "0.25") + Property("Use Default PopUp Rotation", "0") +
        Property("Was Visible", "1") + Property("Allow Custom Size Zooms", "1") +
        Property("Default Zoom Size", "800:600");
    // The nodes and keys are children of the scene itself, so their paths begin with "Room.Zoom.".
    const std::string scene = Object(
        "Zoom", "CZoomScene", Guid(91, 2), sceneFields,
        node("ContentHolder", 10, "ContentNode", 11) + node("PrevHolder", 12, "PrevNode", 13) +
            node("NextHolder", 14, "NextNode", 15) + node("MiniHolder", 16, "MiniNode", 17) +
            node("PopUpHolder", 18, "PopUpNode", 19) + key("PositionFirst", 30) + key("PositionLast", 31) +
            key("ScaleFirst", 32) + key("ScaleLast", 33) + key("RotationFirst", 36, "CKeyFloat") +
            key("RotationLast", 37, "CKeyFloat") + key("MiniShow", 40));

    // References may point forward: the note's "Target" is 52, the letter, which stands later in
    // the text. The desk's "Content Node" is 1, the room's root. The letter's counter of 0 makes
    // it an expired content from the start, which the second test uses.
    const std::string switchers =
        Object("Desk", "CZoomContent", Guid(91, 50),
               Property("Visible", "0") + Property("Content Node", Guid(91, 1)) +
                   Property("Expired Counter", "3") + Property("Shared", "1") +
                   Property("Position Offset", "5:6") + Property("Shown", "1") + Property("Width", "300") +
                   Property("Height", "200")) +
        Object("Drawer", "CZoomSwitcher", Guid(91, 60),
               Property("Target", Guid(91, 50)) + Property("Turn off glimmering after visit", "1")) +
        Object("Note", "CPopupSwitcher", Guid(91, 61),
               Property("Target", Guid(91, 52)) + Property("Hide Target", Guid(91, 60)) +
                   Property("Start Rotation", "0.3") + Property("Start Width", "20") +
                   Property("Start Height", "10") + Property("Use Custom Size", "0") +
                   Property("Fade On Pick", "0") + Property("Cursor", "9")) +
        Object("Picture", "CSGPopupSwitcher", Guid(91, 62),
               Property("Texture Name", "desk_thumb.png") + Property("Popup Texture Name", "big.png")) +
        Object("Letter", "CPopUpContent", Guid(91, 52), Property("Expired Counter", "0")) +
        Object("Box", "CMiniZoomContent", Guid(91, 53), "") +
        Object("Group", "CZoomGroup", Guid(91, 54), Property("Filename", "closeup.zullmap"));
    // The root's id is 1, the number the desk's "Content Node" names. Contents and switchers are
    // siblings of the scene here, not its children; they move under it only when a test adopts
    // them.
    return TovikTest::Map(Object("Room", "CHierarchyRoot", Guid(91, 1), "", scene + switchers));
}

// Does not build on ZoomFixture, because the objects have to come from the map text and not from
// code.
class ZoomMapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ZoomTest::ZoomClassesReady());
        CZoomScene::ResetSceneList();
    }
    void TearDown() override
    {
        // The map is null when loading failed or when SetUp stopped before the test body.
        if (map)
            map->Shutdown();
        map.reset();
        CZoomScene::ResetSceneList();
    }
    template <class T> std::shared_ptr<T> Find(const std::string& path) const
    {
        // The path starts with the root's name and its parts are joined by dots. The map has to be
        // loaded before this is called.
        return CastByClassDescriptor<T>(map->FindObjectByPath(path));
    }
    std::shared_ptr<CHierarchy> map;
};

TEST_F(ZoomMapTest, TheZoomClassesLoadFromXmlAndBinaryAndSaveBackUnchanged)
{
    map = SceneTest::LoadMapXml(ZoomMapText());
    ASSERT_TRUE(map);
    // From here on map is the reloaded one, so each check below sees a value that has been written
    // out and read again.
    map = SceneTest::ReloadThroughXmlAndBinary(map);
    // Tests the pointer first, since HasRoot needs a map to ask.
    ASSERT_TRUE(map && map->HasRoot());

    auto scene = Find<CZoomScene>("Room.Zoom");
    ASSERT_TRUE(scene);
    // Compares identities, not names: the Guid in the field has to resolve to the very object
    // found at that path.
    EXPECT_EQ(scene->m_ContentNode.Lock(), map->FindObjectByPath("Room.Zoom.ContentHolder.ContentNode"));
    EXPECT_EQ(scene->m_ShowNextNode.Lock(), map->FindObjectByPath("Room.Zoom.NextHolder.NextNode"));
    EXPECT_EQ(scene->m_PositionFirstKey.Lock(), Find<CKeyVec2>("Room.Zoom.PositionFirst"));
    EXPECT_EQ(scene->m_PopUpScaleFirstKey.Lock(), Find<CKeyVec2>("Room.Zoom.ScaleFirst"));
    EXPECT_EQ(scene->m_PopUpRotationLastKey.Lock(), Find<CKeyFloat>("Room.Zoom.RotationLast"));
    EXPECT_EQ(scene->m_MiniPositionLastKeyShow.Lock(), Find<CKeyVec2>("Room.Zoom.MiniShow"));
    // The text gives no value for this key, and the round trip must not invent one.
    EXPECT_TRUE(scene->m_PopUpPositionFirstKey.IsNull());
    EXPECT_FLOAT_EQ(scene->m_MinTop, 200.0f);
    EXPECT_FLOAT_EQ(scene->m_MaxRight, 800.0f);
    // Also left out of the text; the scene keeps its built-in limit while the neighbouring "Max
    // right" carries the 800 that was written.
    EXPECT_FLOAT_EQ(scene->m_MaxBottom, CZoomScene::kDefaultMaxBottom);
    EXPECT_TRUE(scene->m_HideAllOnLeave);
    EXPECT_FLOAT_EQ(scene->m_DefaultPopUpRotation, 0.25f);
    EXPECT_FALSE(scene->m_UseDefaultPopUpRotation);
    // Saved as set although the scene itself is hidden, so the two flags have to be stored
    // separately.
    EXPECT_TRUE(scene->m_WasVisible);
    EXPECT_TRUE(scene->m_AllowCustomSizeZooms);
    EXPECT_EQ(scene->m_DefaultZoomSize, (vec2{800.0f, 600.0f}));
    // The three "Position First Key" fields are told apart by their prefixes.
    EXPECT_TRUE(scene->FindProperty("Position First Key", ""));
    EXPECT_TRUE(scene->FindProperty("Position First Key", "PopUp"));
    EXPECT_TRUE(scene->FindProperty("Position First Key", "MiniZooms"));

    auto desk = Find<CZoomContent>("Room.Desk");
    ASSERT_TRUE(desk);
    EXPECT_EQ(desk->GetExpiredCounter(), 3);
    EXPECT_TRUE(desk->m_Shared);
    EXPECT_EQ(desk->m_PositionOffset, (vec2{5.0f, 6.0f}));
    // Comes from the saved "Shown" mark and not from an opening in this test; a content that
    // carries the mark does not run "OnFirstShow" again.
    EXPECT_TRUE(desk->WasShown());
    // The desk's home is the room's root, given by id 1 in the text.
    EXPECT_EQ(desk->GetContentNode(), map->GetRoot());

    auto drawer = Find<CZoomSwitcher>("Room.Drawer");
    ASSERT_TRUE(drawer);
    EXPECT_EQ(drawer->GetZoomContent(), desk);
    EXPECT_TRUE(drawer->TurnsOffGlimmeringAfterVisit());
    auto note = Find<CPopupSwitcher>("Room.Note");
    ASSERT_TRUE(note);
    // The target stands later in the text than the switcher, so this also covers a forward
    // reference.
    EXPECT_EQ(note->GetZoomContent(), Find<CPopUpContent>("Room.Letter"));
    EXPECT_EQ(note->m_HideTarget.Lock(), drawer);
    EXPECT_FLOAT_EQ(note->m_StartRotation, 0.3f);
    EXPECT_FLOAT_EQ(note->m_StartWidth, 20.0f);
    EXPECT_FLOAT_EQ(note->m_StartHeight, 10.0f);
    EXPECT_FALSE(note->m_UseCustomSize);
    EXPECT_FALSE(note->m_FadeOnPick);
    EXPECT_EQ(note->GetHoverCursorType(), 9);
    // A loaded pop-up switcher keeps its glimmer flag as saved (clear here).
    EXPECT_FALSE(note->TurnsOffGlimmeringAfterVisit());
    EXPECT_EQ(Find<CSGPopupSwitcher>("Room.Picture")->m_PopupTextureName, "big.png");
    EXPECT_EQ(Find<CZoomGroup>("Room.Group")->m_Filename, "closeup.zullmap");
    // Zero has to survive as zero: it means expired, whereas -1 means that the counter does not
    // count.
    EXPECT_EQ(Find<CPopUpContent>("Room.Letter")->GetExpiredCounter(), 0);
}

TEST_F(ZoomMapTest, ALoadedSceneJoinsTheListAndOpensItsZoom)
{
    map = SceneTest::LoadMapXml(ZoomMapText());
    ASSERT_TRUE(map);
    auto scene = Find<CZoomScene>("Room.Zoom");
    ASSERT_TRUE(scene);
    // Loading is enough to enlist the scene; the test makes no PostLoad call of its own.
    EXPECT_EQ(CZoomScene::GetKnownSceneCount(), 1u);
    // Moves the contents under the scene, so the desk is looked up below at a new path,
    // "Room.Zoom.ContentHolder.ContentNode.Desk", and no longer at "Room.Desk".
    scene->AdoptContents();
    auto drawer = Find<CZoomSwitcher>("Room.Drawer");
    // The desk is 300 x 200 and the scene's default size 800 x 600, so its place works out as (800
    // - 300) / 2 = 250 and (600 - 200) / 2 = 200.
    auto desk = Find<CZoomContent>("Room.Zoom.ContentHolder.ContentNode.Desk");
    ASSERT_TRUE(desk);
    // A custom-size zoom is centred in the default area of 800 x 600.
    EXPECT_EQ(desk->GetPosition(), (vec2{250.0f, 200.0f}));
    // The click goes through the switcher, whose saved "Target" has to lead to the adopted desk
    // for the zoom to open.
    drawer->HandleMouseClick(CWidget::kClickLeft, nullptr);
    EXPECT_EQ(scene->GetContent(), desk);
    EXPECT_EQ(CZoomScene::GetActiveZoomScene(), scene);
    // An expired pop-up (adopted with the desk) never opens.
    auto letter = Find<CPopUpContent>("Room.Zoom.PopUpHolder.PopUpNode.Letter");
    ASSERT_TRUE(letter);
    // The note's target is the letter with counter 0, and a switcher to an expired content does
    // not offer itself.
    EXPECT_FALSE(Find<CPopupSwitcher>("Room.Note")->IsInteractive());
    // Asks the content directly, past the switcher; the refusal has to hold there too, so the desk
    // stays current.
    letter->MakeVisible();
    EXPECT_EQ(scene->GetContent(), desk);
}

} // namespace

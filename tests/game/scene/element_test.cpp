// Active and passive elements: states and their switch, click events by cursor type, item-use events with
// the hint probe and the wrong-use reaction through the comment interface, hover cursors, context texts
// and highlight fades, the service slots, and a map of elements through XML and binary.
#include "scene_fixture.h"

#include "game/scene/active_element.h"
#include "game/scene/object_highlight_settings.h"
#include "game/scene/scene_comments.h"
#include "game/scene/scene_inventory.h"
#include "gfx/gfx_image_2d.h"
#include "gfx/gfx_renderer.h"
#include "gfx/gfx_resource.h"
#include "hierarchy/hierarchy_services.h"
#include "logic/actions/action_logic.h"
#include "logic/logic_game.h"
#include "renderer/Source/LowLevel/Null/null_renderer.h"
#include "scenario/hierarchy_switcher.h"
#include "support/hierarchy_answers.h"
#include "support/map_xml.h"
#include "widgets/hud_cursor_context.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Tovik;
using SceneTest::EventLog;
using SceneTest::LogAction;
using TovikTest::Guid;
using TovikTest::Map;
using TovikTest::Object;
using TovikTest::Property;

namespace {

using Log = std::vector<std::string>;

// The XML text without its object identifiers, which every load into a fresh map gives anew.
std::string ElementXmlWithoutGuids(std::string text)
{
    // The search text is seven characters long, so at + 7 is the first character of the value. In
    // ` GUID="ab"` found at 10 the closing quote is at 19, and 19 + 1 - 10 = 10 characters go, the
    // leading space included. The next search starts at the same position because the rest of the
    // text has moved up.
    for (size_t at = text.find(" GUID=\""); at != std::string::npos; at = text.find(" GUID=\"", at)) {
        const size_t end = text.find('"', at + 7);
        // Without a closing quote everything from here on is cut off, which also ends the loop.
        text.erase(at, end == std::string::npos ? std::string::npos : end + 1 - at);
    }
    return text;
}

// Records what the elements ask of the comment system.
class CElementTestComments : public ISceneComments {
public:
    bool ShowCommentOfType(const std::string& type, const std::string& presetName, const std::string& textKey,
                           float seconds) override
    {
        // The entry reads type/preset/key/seconds, as in "Minor/Default/OnTrigger_remark/2". The
        // cast drops any fraction, so 2.9 seconds would be logged as 2.
        shown.push_back(type + "/" + presetName + "/" + textKey + "/" + std::to_string(int(seconds)));
        return true;
    }
    // Counts the requests, whether or not a comment was showing.
    void HideAllComments() override { ++hides; }
    bool GetMinorCommentFontName(std::string& fontName) override
    {
        // A fixed name, different from the one the context label gives, so that a font report
        // shows which interface it asked.
        fontName = "remark.fnt";
        return true;
    }
    Log shown;
    int hides = 0;
};

// Records what the elements show in the HUD's cursor-context label.
class CElementTestContext : public IHudCursorContext {
public:
    // Colour and font are ignored. Shows and clears go into one list, so a test can check their
    // order as well as their number.
    bool ShowCursorContextText(const std::string& textKey, const color&, const std::string&) override
    {
        shown.push_back("show " + textKey);
        return true;
    }
    void ClearCursorContext() override { shown.push_back("clear"); }
    bool GetCursorContextFontName(std::string& fontName) override
    {
        fontName = "context.fnt";
        return true;
    }
    Log shown;
};

class CElementTestInventory : public ISceneInventory {
public:
    // Resetting item makes this an empty hand, which is a different case from having no inventory
    // installed.
    std::shared_ptr<CHierarchyObject> GetSelectedItem() override { return item; }
    // Answers for whatever it is asked about; a test flips the flag to turn the item in hand into
    // a static one.
    bool IsCollectable(const std::shared_ptr<CHierarchyObject>&) override { return collectable; }
    std::shared_ptr<CHierarchyObject> item;
    bool collectable = true;
};

// The HUD room as the elements see it: the test's HUD object, whichever it is when asked.
class CElementTestHud : public ISwitcherHud {
public:
    explicit CElementTestHud(const std::shared_ptr<CHierarchyObject>& hud) : m_hud(hud) {}
    std::shared_ptr<CHierarchyObject> GetHud() override { return m_hud; }
    std::shared_ptr<CScenario> GetTouchHighlightTemplate() override { return nullptr; }

private:
    // A reference, not a copy: the fixture installs this object while its hud is still empty and
    // assigns hud later. The pointer handed to the constructor must therefore outlive this object.
    const std::shared_ptr<CHierarchyObject>& m_hud;
};

// Each test loads a small map from XML, acts on its elements and reads back what happened. Events
// arrive in the shared EventLog, sounds in a member, and comment and cursor requests in the
// recorders. The services are global slots, so SetUp installs the recorders and TearDown clears
// the slots or puts back what was there.
class ElementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SceneTest::SceneClassesReady());
        // The log is shared by the tests, so entries left by an earlier one would show up in the
        // first check of this one.
        EventLog().clear();
        // The callback keeps the fixture's address, so the project must be uninstalled before the
        // fixture goes away; TearDown does this.
        project->playMechanicsSound = [this](const std::shared_ptr<CHierarchy>&, const std::string& cue) {
            sounds.push_back(cue);
            return true;
        };
        project.Install();
        // The call returns the HUD installed before, which TearDown puts back.
        savedHud = InstallSwitcherHud(std::make_shared<CElementTestHud>(hud));
        comments = std::make_shared<CElementTestComments>();
        inventory = std::make_shared<CElementTestInventory>();
        SetSceneComments(comments);
        SetSceneInventory(inventory);
        // This must come before the new label is installed, or the fixture would save and later
        // restore its own recorder.
        savedContext = GetHudCursorContext();
        contextLabel = std::make_shared<CElementTestContext>();
        SetHudCursorContext(contextLabel);
    }
    void TearDown() override
    {
        SetSceneComments(nullptr);
        SetSceneInventory(nullptr);
        SetHudCursorContext(savedContext);
        // Done here rather than at the end of the probe test, so that the mode and its records are
        // also reset when a test stops early at an ASSERT.
        SetHintProbeMode(false);
        ClearStaticMap();
        InstallSwitcherHud(savedHud);
        project.Uninstall();
        // The HUD and the item in hand are objects of the map, so these pointers are released
        // before the map is shut down.
        hud.reset();
        inventory->item.reset();
        // Several tests build their elements without a map, and only some start a renderer, so
        // both may be empty here.
        if (map)
            map->Shutdown();
        map.reset();
        if (renderer)
            renderer->Shutdown();
        // The renderer goes after the map, whose elements can hold highlight drawables made with
        // it.
        renderer.reset();
        CGfxRenderer::SetBackendFactory({});
    }
    // A graphics renderer over the null backend, so that elements can make their highlight drawables.
    void StartRenderer()
    {
        // The factory is set before Init, so that the renderer comes up on the null backend and
        // needs no device.
        CGfxRenderer::SetBackendFactory(
            [](int) -> std::shared_ptr<IRenderer> { return std::make_shared<cNullRenderer>(); });
        SetGfxShuttingDown(false);
        renderer = std::make_shared<CGfxRenderer>();
        ASSERT_TRUE(renderer->Init(renderer, nullptr, -1));
    }
    void Load(const std::string& body)
    {
        // The body becomes the children of the root, which takes Guid(40, 1); objects in a body
        // need other numbers.
        map = SceneTest::LoadMapXml(Map(Object("Garden", "CHierarchyRoot", Guid(40, 1), "", body)));
        ASSERT_TRUE(map);
    }
    template <class T = CActiveElement> std::shared_ptr<T> Find(const std::string& path)
    {
        // Paths start below the root, as in "Door.OnUseItem_a.Conditions_no". The default type is
        // the active element, so a passive one has to be asked for by its class.
        return CastByClassDescriptor<T>(map->FindObjectByPath(path));
    }
    Log TakeLog()
    {
        // Takes the entries and empties the log, so that each check sees only what happened since
        // the one before.
        Log log = EventLog();
        EventLog().clear();
        return log;
    }
    Log TakeSounds()
    {
        Log taken = sounds;
        sounds.clear();
        return taken;
    }

    std::shared_ptr<CHierarchy> map;
    std::shared_ptr<CGfxRenderer> renderer;
    std::shared_ptr<CElementTestComments> comments;
    std::shared_ptr<CElementTestInventory> inventory;
    // Empty unless a test assigns it. The installed HUD object refers to this member, so an
    // assignment takes effect at once.
    std::shared_ptr<CHierarchyObject> hud;
    Log sounds;
    std::shared_ptr<CElementTestContext> contextLabel;
    std::shared_ptr<IHudCursorContext> savedContext;
    std::shared_ptr<ISwitcherHud> savedHud;
    // Installation is deferred so that SetUp can first set the sound callback.
    TovikTest::ScopedAnswers<TovikTest::FakeHierarchyProject> project{TovikTest::kDeferInstall};
};

// One size serves as both width and height. The validity flag is separate, which allows a state
// whose size is filled in but must be ignored.
std::string State(const std::string& name, const std::string& guid, const std::string& stateName,
                  const std::string& image, const std::string& size, bool sizeOk)
{
    return Object(name, "CActiveElementState", guid,
                  Property("State Name", stateName) + Property("State Image", image) +
                      Property("m_Width", size) + Property("m_Height", size) +
                      Property("SizeOk", sizeOk ? "1" : "0"));
}

// A lantern with a "States" folder: "Lit" twice (the first wins), "Cold" without a valid size.
std::string Lantern(const std::string& properties = "")
{
    // "Default Texture" is what the Default state goes back to, while "Texture Name" is what the
    // element has now. Extra properties are added after these.
    return Object("Lantern", "CActiveElement", Guid(40, 2),
                  Property("Default Texture", "lantern.png") + Property("Def Tex Width", "40") +
                      Property("Def Tex Height", "80") + Property("Texture Name", "lantern.png") + properties,
                  Object("States", "CGroup", Guid(40, 3), "",
                         State("Lit", Guid(40, 4), "Lit", "lit.png", "50", true) +
                             State("Lit2", Guid(40, 5), "Lit", "other.png", "60", true) +
                             State("Cold", Guid(40, 6), "Cold", "cold.png", "70", false)));
}

TEST_F(ElementTest, DefaultsOfTheThreeClasses)
{
    // The objects are made without a map, so these are the values from construction, with nothing
    // loaded over them.
    auto state = std::make_shared<CActiveElementState>();
    EXPECT_EQ(state->m_Width, 0.0f);
    EXPECT_EQ(state->m_Height, 0.0f);
    EXPECT_FALSE(state->m_SizeOk);
    auto element = std::make_shared<CActiveElement>();
    EXPECT_EQ(element->m_CurState, "Default");
    EXPECT_EQ(element->m_CursorType, "Use");
    EXPECT_EQ(element->m_DefTexWidth, 10.0f);
    EXPECT_EQ(element->m_DefTexHeight, 10.0f);
    EXPECT_TRUE(element->IsFirstEnterLeave());
    auto passive = std::make_shared<CPassiveElement>();
    // The passive element stores its cursor type as a number, where the active one stores the
    // name; 7 stands for "Close Up" in the cursor name test below.
    EXPECT_EQ(passive->m_CursorType, 7);
    EXPECT_FALSE(passive->HasCloseUpCursor());
    EXPECT_FALSE(passive->CanGlimmer());
}

TEST_F(ElementTest, StateSwitchTakesTheFirstMatchingStateAndItsSizeOnlyWhenValid)
{
    Load(Lantern());
    auto lantern = Find("Lantern");
    ASSERT_TRUE(lantern);
    std::vector<std::string> names;
    lantern->GetStateNames(names);
    // "Default" comes first although no state object has that name. The others follow in child
    // order, with the duplicate kept.
    EXPECT_EQ(names, (std::vector<std::string>{"Default", "Lit", "Lit", "Cold"}));
    struct Case {
        const char* state;
        bool resize;
        bool answer;
        const char* current;
        const char* texture;
        // The width becomes 50 only when the state is found, a resize is asked for and the state's
        // size is valid. "Lit" takes 50 from the first match, not 60 from the second; "Cold"
        // changes the texture but ignores its 70.
        float width;
    } cases[] = {
        {"Lit", true, true, "Lit", "lit.png", 50.0f},
        {"Cold", true, true, "Cold", "cold.png", 40.0f},
        {"Lit", false, true, "Lit", "lit.png", 40.0f},
        {"lit", true, false, "Default", "lantern.png", 40.0f},
        {"Missing", true, false, "Default", "lantern.png", 40.0f},
        {"Default", true, true, "Default", "lantern.png", 40.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // Every row starts from the Default state at width 40, so no row depends on the one
        // before.
        lantern->SetState("Default", true);
        lantern->SetWidth(40.0f);
        // A name that matches no state, such as "lit", gives false and leaves state, texture and
        // width as they were.
        EXPECT_EQ(lantern->SetState(c.state, c.resize), c.answer);
        EXPECT_EQ(lantern->GetCurrentState(), c.current);
        EXPECT_EQ(lantern->GetTextureName(), c.texture);
        EXPECT_EQ(lantern->GetWidth(), c.width);
    }
}

TEST_F(ElementTest, DefaultStateWithZeroSizeChangesTheTextureButNotTheSize)
{
    // 33 and 44 differ from the default size of 40 by 80, so a resize to that size would show.
    Load(Lantern(Property("Width", "33") + Property("Height", "44")));
    auto lantern = Find("Lantern");
    lantern->m_DefTexWidth = 0.0f;
    lantern->m_DefTexHeight = 0.0f;
    // Changes the texture behind the state's back. The element is already in Default, so the call
    // below must act even when the state stays the same.
    lantern->SetTextureName("lit.png");
    EXPECT_TRUE(lantern->SetState("Default", true));
    EXPECT_EQ(lantern->GetTextureName(), "lantern.png");
    EXPECT_EQ(lantern->GetWidth(), 33.0f);
    EXPECT_EQ(lantern->GetHeight(), 44.0f);
}

TEST_F(ElementTest, StateSlotsAnswerForElementsOnly)
{
    Load(Lantern() + Object("Stone", "CGameObject", Guid(40, 9), ""));
    auto lantern = map->FindObjectByPath("Lantern");
    auto stone = map->FindObjectByPath("Stone");
    ILogicScene* scene = LogicScene();
    ASSERT_TRUE(scene);
    // The slot has three answers: 1 for a switch made, 0 for an element without such a state, -1
    // for an object that is no element.
    EXPECT_EQ(scene->SetElementState(lantern, "Lit", false), 1);
    EXPECT_EQ(scene->SetElementState(lantern, "Gone", false), 0);
    EXPECT_EQ(scene->SetElementState(stone, "Lit", false), -1);
    std::string state;
    EXPECT_TRUE(scene->GetElementState(lantern, state));
    // The failed switch to "Gone" has left the earlier state in place.
    EXPECT_EQ(state, "Lit");
    EXPECT_FALSE(scene->GetElementState(stone, state));
    EXPECT_TRUE(scene->SetElementCursorType(lantern, "Close Up"));
    EXPECT_EQ(Find("Lantern")->GetCursorType(), "Close Up");
    EXPECT_FALSE(scene->SetElementCursorType(stone, "Use"));
}

TEST_F(ElementTest, ClickEventFollowsTheExactCursorType)
{
    // The part of the name before the underscore assigns an action to its event, and each action
    // logs its full name when it runs.
    const std::string events = LogAction("OnUse_a", Guid(40, 10)) + LogAction("OnCloseUp_a", Guid(40, 11)) +
                               LogAction("OnSpeech_a", Guid(40, 12)) +
                               LogAction("OnClickWithNoItem_a", Guid(40, 13));
    Load(Object("Door", "CActiveElement", Guid(40, 2), "", events));
    auto door = Find("Door");
    // The type must match exactly: "close up" falls back to the OnUse list and plays no sound. A
    // silent click runs the main event but neither the follow-up OnClickWithNoItem nor the
    // Close_up sound.
    struct Case {
        const char* type;
        bool silent;
        Log log;
        Log sounds;
    } cases[] = {
        {"Use", false, {"OnUse_a", "OnClickWithNoItem_a"}, {}},
        {"Use", true, {"OnUse_a"}, {}},
        {"Close Up", false, {"OnCloseUp_a", "OnClickWithNoItem_a"}, {"Close_up"}},
        {"Close Up", true, {"OnCloseUp_a"}, {}},
        {"close up", false, {"OnUse_a", "OnClickWithNoItem_a"}, {}},
        {"Speech", false, {"OnSpeech_a", "OnClickWithNoItem_a"}, {}},
        {"", true, {"OnUse_a"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.silent);
        // The type changes on the same door between clicks, so the event has to be chosen at the
        // time of the click.
        door->SetCursorType(c.type);
        if (c.silent)
            door->TryClick();
        else
            door->UseObject(nullptr);
        EXPECT_EQ(TakeLog(), c.log);
        EXPECT_EQ(TakeSounds(), c.sounds);
    }
}

// The element keeps its event lists found from one click to the next: after each change of its children
// the click fires the lists as they stand now.
TEST_F(ElementTest, TheClickFiresTheEventListsAsTheChildrenStandAfterEachChange)
{
    // Idle_c belongs to no event under this name; it is there to be renamed or moved into a list.
    const std::string events = LogAction("OnUse_a", Guid(40, 10)) + LogAction("OnUse_b", Guid(40, 11)) +
                               LogAction("Idle_c", Guid(40, 12)) + LogAction("OnSpeech_s", Guid(40, 13));
    struct Case {
        const char* name;
        std::function<void(CHierarchy&, CActiveElement&)> change;
        Log log;
    };
    const auto child = [](CActiveElement& door, const std::string& name) {
        HierarchyObjectPtr found = door.FindChild(name);
        // ASSERT_TRUE cannot be used in a lambda that returns a value. This one records the
        // failure and still returns the empty pointer.
        EXPECT_TRUE(found) << name;
        return found;
    };
    const Case cases[] = {
        {"nothing changed", [](CHierarchy&, CActiveElement&) {}, {"OnUse_a", "OnUse_b"}},
        {"a member renamed out of the list",
         [&](CHierarchy&, CActiveElement& door) { EXPECT_TRUE(child(door, "OnUse_b")->SetName("Idle_b")); },
         {"OnUse_a"}},
        {"a child renamed into the list",
         [&](CHierarchy&, CActiveElement& door) { EXPECT_TRUE(child(door, "Idle_c")->SetName("OnUse_c")); },
         {"OnUse_a", "OnUse_b", "OnUse_c"}},
        {"a member deleted",
         [&](CHierarchy& map, CActiveElement& door) { map.DeleteObject(child(door, "OnUse_a")); },
         {"OnUse_b"}},
        {"a member moved in front of the other",
         [&](CHierarchy&, CActiveElement& door) { EXPECT_TRUE(door.MoveChildUp(child(door, "OnUse_b"))); },
         {"OnUse_b", "OnUse_a"}},
        {"a member copied behind the others",
         [&](CHierarchy& map, CActiveElement& door) {
             // The copy goes to the end and is named "OnUse_a_cloned", which still has the OnUse
             // prefix, so it joins the same list.
             EXPECT_TRUE(map.Clone(child(door, "OnUse_a"), door.GetSelfObject()));
         },
         {"OnUse_a", "OnUse_b", "OnUse_a_cloned"}},
        {"a folder of the follow-up event made, holding the idle action",
         [&](CHierarchy& map, CActiveElement& door) {
             // A folder named exactly like an event supplies that event's actions whatever they
             // are called, so Idle_c runs without a rename.
             HierarchyObjectPtr folder =
                 map.CreateObjectByClassName("OnClickWithNoItem", "CHierarchyObject", door.GetSelfObject());
             ASSERT_TRUE(folder);
             EXPECT_TRUE(child(door, "Idle_c")->Reparent(folder, false));
         },
         {"OnUse_a", "OnUse_b", "Idle_c"}},
        {"the cursor type changed to speech",
         [](CHierarchy&, CActiveElement& door) { door.SetCursorType("Speech"); },
         {"OnSpeech_s"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a freshly loaded door, so the changes do not add up.
        Load(Object("Door", "CActiveElement", Guid(40, 2), "", events));
        auto door = Find("Door");
        ASSERT_TRUE(door);
        // This first click makes the element find and keep its lists. Without it the change would
        // come before anything was kept, and an outdated list could not be noticed.
        door->FireClickEvent(false);
        EXPECT_EQ(TakeLog(), (Log{"OnUse_a", "OnUse_b"}));
        c.change(*map, *door);
        door->FireClickEvent(false);
        EXPECT_EQ(TakeLog(), c.log);
    }
}

TEST_F(ElementTest, CloseUpClickPlaysItsSoundAndFollowsUpEvenWithoutActions)
{
    Load(Object("Door", "CActiveElement", Guid(40, 2), Property("Cursor type", "Close Up"),
                LogAction("OnClickWithNoItem_a", Guid(40, 13))));
    // There is no OnCloseUp action, yet the call reports true, plays the sound and runs the
    // follow-up.
    EXPECT_TRUE(Find("Door")->FireClickEvent(false));
    EXPECT_EQ(TakeLog(), Log{"OnClickWithNoItem_a"});
    EXPECT_EQ(TakeSounds(), Log{"Close_up"});
}

TEST_F(ElementTest, LeftClickAndTouchHideCommentsAndUseTheElementOtherButtonsDoNot)
{
    Load(Object("Door", "CActiveElement", Guid(40, 2), "", LogAction("OnUse_a", Guid(40, 10))) +
         Object("Tree", "CPassiveElement", Guid(40, 3), "", LogAction("OnCloseUp_t", Guid(40, 11))));
    for (int kind : {0, 1, 2, 3}) {
        SCOPED_TRACE(kind);
        // Kinds 0 and 3 are the ones that use an element; 1 and 2 must leave no event, no sound
        // and no hiding.
        const bool uses = kind == 0 || kind == 3;
        comments->hides = 0;
        Find("Door")->HandleMouseClick(kind, nullptr);
        Find<CPassiveElement>("Tree")->HandleMouseClick(kind, nullptr);
        EXPECT_EQ(TakeLog(), uses ? Log({"OnUse_a", "OnCloseUp_t"}) : Log());
        // The sound comes from the tree, whose default cursor type is the close-up one; the door's
        // default type "Use" has no sound.
        EXPECT_EQ(TakeSounds(), uses ? Log{"Close_up"} : Log());
        // Two elements are clicked in each round, so the check asks whether comments were hidden,
        // not how often.
        EXPECT_EQ(comments->hides > 0, uses);
    }
}

TEST_F(ElementTest, PassiveElementUseOnObjectOnlyHidesComments)
{
    Load(Object("Tree", "CPassiveElement", Guid(40, 3), "", LogAction("OnCloseUp_t", Guid(40, 11))));
    // The tree has an OnCloseUp action that a click would run; using an item on it must not start
    // it.
    Find<CPassiveElement>("Tree")->UseOnObject(nullptr);
    EXPECT_EQ(comments->hides, 1);
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_TRUE(TakeSounds().empty());
}

// A door with a failing "OnUseItem" action, a working "OnUseStaticItem" action, and a HUD whose bad-use
// action makes a remark through the comment interface.
class ElementItemUseTest : public ElementTest {
protected:
    void SetUp() override
    {
        // The base must run first, because it creates the inventory that is filled below and the
        // services the loaded objects use.
        ElementTest::SetUp();
        // The condition's value 0 makes the action refuse to run. This is a different case from an
        // element that has no action for the event.
        const std::string failing =
            Object("OnUseItem_a", "CSceneLogAction", Guid(41, 3), "",
                   Object("Conditions_no", "CSceneFixedCondition", Guid(41, 4), Property("Value", "0")));
        // The HUD names its bad-use action by identifier: Guid(41, 8) in its property is the
        // BadUse object further down.
        Load(Object("Door", "CActiveElement", Guid(41, 2), "",
                    failing + LogAction("OnUseStaticItem_a", Guid(41, 5))) +
             Object("Plain", "CActiveElement", Guid(41, 6), "") +
             Object("Hud", "CSceneHudStandIn", Guid(41, 7), Property("Bad Use Item Action", Guid(41, 8))) +
             Object("BadUse", "CCustomAction", Guid(41, 8), "",
                    Object("OnTrigger_remark", "CSceneRemarkAction", Guid(41, 9), "")) +
             Object("Candle", "CHierarchyObject", Guid(41, 10), ""));
        // The pointers can be set only now, since the objects exist only once the map is loaded.
        hud = map->FindObjectByPath("Hud");
        inventory->item = map->FindObjectByPath("Candle");
    }
};

TEST_F(ElementItemUseTest, TheItemInHandChoosesTheEvent)
{
    auto door = Find("Door");
    // An item that is not collectable chooses OnUseStaticItem, whose action works, so no wrong-use
    // remark follows.
    inventory->collectable = false;
    EXPECT_TRUE(door->FireItemUseEvent(false));
    EXPECT_EQ(TakeLog(), Log{"OnUseStaticItem_a"});
    EXPECT_TRUE(comments->shown.empty());
    inventory->item.reset();
    EXPECT_FALSE(door->FireItemUseEvent(false));
    // An empty hand and a missing inventory are separate cases; both give false, with no event and
    // no sound.
    SetSceneInventory(nullptr);
    EXPECT_FALSE(door->FireItemUseEvent(false));
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_TRUE(TakeSounds().empty());
}

TEST_F(ElementItemUseTest, FailingActionsGiveTheWrongUseRemarkOnceAndNeverSilently)
{
    auto door = Find("Door");
    comments->hides = 0;
    door->UseOnObject(nullptr);
    EXPECT_EQ(comments->hides, 1);
    // The single entry comes through the whole chain: the failing action, the HUD's bad-use action
    // and the remark action below it, whose name ends up as the text key.
    EXPECT_EQ(comments->shown, Log{"Minor/Default/OnTrigger_remark/2"});
    EXPECT_EQ(TakeSounds(), Log{"Item_Wrong_Use"});
    comments->shown.clear();
    // The same failing use in its silent form: neither remark nor sound may follow.
    door->TryUseItem();
    EXPECT_TRUE(comments->shown.empty());
    EXPECT_TRUE(TakeSounds().empty());
    // An element without actions for the event leaves the reaction to the inventory.
    EXPECT_FALSE(Find("Plain")->FireItemUseEvent(false));
    EXPECT_TRUE(comments->shown.empty());
    EXPECT_TRUE(TakeSounds().empty());
}

TEST_F(ElementItemUseTest, NoHudOrAnUnresolvedBadUseActionGivesNoReaction)
{
    auto door = Find("Door");
    // The installed HUD object stays; it merely answers with an empty pointer from here on.
    hud.reset();
    EXPECT_FALSE(door->FireItemUseEvent(false));
    auto standIn = CastByClassDescriptor<SceneTest::CSceneHudStandIn>(map->FindObjectByPath("Hud"));
    // Now there is a HUD, but its link to the bad-use action is empty, which must end as quietly
    // as having no HUD.
    standIn->m_BadUseItemAction = reference_ptr<CCustomAction>();
    hud = standIn;
    EXPECT_FALSE(door->FireItemUseEvent(false));
    EXPECT_TRUE(comments->shown.empty());
    EXPECT_TRUE(TakeSounds().empty());
}

TEST_F(ElementItemUseTest, TheHintProbeRecordsAUseThatWouldRunWithoutRunningIt)
{
    auto door = Find("Door");
    auto condition = CastByClassDescriptor<SceneTest::CSceneFixedCondition>(
        map->FindObjectByPath("Door.OnUseItem_a.Conditions_no"));
    ASSERT_TRUE(condition);
    // The value lets the action run and the probe flag makes the condition answer a probe. Both
    // are needed for a hit; the value alone gives none, as the second half shows.
    condition->m_Value = true;
    condition->m_Probe = true;
    SetHintProbeMode(true);
    // Clearing removes a recorded hit but leaves the mode on, which the next check confirms.
    ClearStaticMap();
    EXPECT_TRUE(IsHintProbeMode());
    door->TryUseItem();
    EXPECT_TRUE(IsHintProbeHit());
    EXPECT_TRUE(TakeLog().empty());
    // A use whose action does not answer the probe is no hit; the probe runs no work either.
    ClearStaticMap();
    condition->m_Probe = false;
    // Switches to the OnUseStaticItem action, which has no condition that could answer the probe.
    inventory->collectable = false;
    door->TryUseItem();
    EXPECT_FALSE(IsHintProbeHit());
    EXPECT_TRUE(TakeLog().empty());
    SetHintProbeMode(false);
    inventory->collectable = true;
    // With the probe off the same use really runs. The condition still has the value true from
    // above, so OnUseItem_a reaches the log.
    EXPECT_TRUE(door->FireItemUseEvent(true));
    EXPECT_EQ(TakeLog(), Log{"OnUseItem_a"});
}

TEST_F(ElementTest, HoverCursorNames)
{
    auto element = std::make_shared<CActiveElement>();
    // A custom cursor replaces only the exact type "Use", and only when one is set. Any other
    // type, even "use" or "Use " with a blank, is returned as it stands.
    struct ActiveCase {
        const char* type;
        const char* custom;
        const char* cursor;
    } active[] = {
        {"Use", "hand.png", "hand.png"}, {"Use", "", "Use"},
        {"use", "hand.png", "use"},      {"Use ", "hand.png", "Use "},
        {"Close Up", "x", "Close Up"},   {"", "hand.png", ""},
    };
    for (const ActiveCase& c : active) {
        SCOPED_TRACE(testing::Message() << c.type << "/" << c.custom);
        element->m_CursorType = c.type;
        element->m_CustomUseCursor = c.custom;
        EXPECT_EQ(element->GetHoverCursorName(), c.cursor);
    }
    auto passive = std::make_shared<CPassiveElement>();
    // 23 still has a name and 24 has none, so the pair marks the upper edge; a negative number
    // also gives "Unknown" and must not be used as an index.
    const std::pair<int, const char*> passiveCases[] = {
        {7, "Close Up"}, {9, "Use"}, {23, "Gears"}, {24, "Unknown"}, {-1, "Unknown"}};
    for (const auto& [type, name] : passiveCases) {
        SCOPED_TRACE(type);
        passive->m_CursorType = type;
        EXPECT_EQ(passive->GetHoverCursorName(), name);
    }
}

TEST_F(ElementTest, HoverShowsAndClearsTheCursorContext)
{
    Load(Object("Door", "CActiveElement", Guid(40, 2), Property("Cursor Context", "ctx_door")) +
         Object("Gate", "CActiveElement", Guid(40, 3), "") +
         Object("Tree", "CPassiveElement", Guid(40, 4), Property("Cursor Context", "ctx_tree")));
    auto door = Find("Door");
    door->HandleMouseEnter(nullptr, nullptr);
    EXPECT_TRUE(door->IsPointerOver());
    door->HandleMouseLeave(nullptr, nullptr);
    EXPECT_FALSE(door->IsPointerOver());
    // The gate has no context text, so entering and leaving it must add neither a show nor a clear
    // to the log.
    Find("Gate")->HandleMouseEnter(nullptr, nullptr);
    Find("Gate")->HandleMouseLeave(nullptr, nullptr);
    // "Close up cursor" is off: the cursor is left alone, the context still shows.
    Find<CPassiveElement>("Tree")->HandleMouseEnter(nullptr, nullptr);
    Find<CPassiveElement>("Tree")->HandleMouseLeave(nullptr, nullptr);
    EXPECT_EQ(contextLabel->shown, (Log{"show ctx_door", "clear", "show ctx_tree", "clear"}));
}

TEST_F(ElementTest, HoverHighlightFadesInAndOutAtTheGroupsTimes)
{
    // Needed before the pointer enters an element, because the highlight drawable is made through
    // the renderer.
    StartRenderer();
    Load(Object("Highlight", "CObjectHighlightSettings", Guid(40, 9),
                Property("ActiveElement.Enabled", "1") + Property("ActiveElement.Intensity", "0.5") +
                    Property("ActiveElement.FadeIn Time", "0.5") +
                    Property("ActiveElement.FadeOut Time", "0") + Property("PasiveElement.Enabled", "0")) +
         Lantern() + Object("Bare", "CActiveElement", Guid(40, 7), "") +
         Object("Tree", "CPassiveElement", Guid(40, 8), Property("Texture Name", "tree.png")));
    auto lantern = Find("Lantern");
    lantern->HandleMouseEnter(nullptr, nullptr);
    // A reference to the element's live highlight, so the checks below see each change without
    // asking again. The lantern must stay alive as long as it is used.
    const SElementHoverHighlight& highlight = lantern->GetHoverHighlight();
    ASSERT_TRUE(highlight.drawable);
    EXPECT_EQ(highlight.drawable->GetBlendMode(), 2);
    EXPECT_EQ(highlight.fade, SElementHoverHighlight::FadeIn);
    // 0.25 of the 0.5 seconds raises the level to 0.5. The drawable's alpha is level times
    // intensity, 0.5 * 0.5 = 0.25.
    lantern->Update(0.25f);
    EXPECT_NEAR(highlight.level, 0.5f, 1e-5f);
    EXPECT_NEAR(highlight.drawable->GetColor().a, 0.25f, 1e-5f);
    // The time now adds up to 0.75 of 0.5 seconds; the level stops at 1 and the fade goes idle.
    lantern->Update(0.5f);
    EXPECT_EQ(highlight.level, 1.0f);
    EXPECT_EQ(highlight.fade, SElementHoverHighlight::Idle);
    // A fade-out time of 0 ends in one frame.
    lantern->HandleMouseLeave(nullptr, nullptr);
    EXPECT_EQ(highlight.fade, SElementHoverHighlight::FadeOut);
    lantern->Update(0.001f);
    EXPECT_EQ(highlight.level, 0.0f);
    EXPECT_EQ(highlight.fade, SElementHoverHighlight::Idle);
    EXPECT_EQ(highlight.drawable->GetColor().a, 0.0f);
    // An untextured element, and a passive element whose group is off, get no highlight.
    Find("Bare")->HandleMouseEnter(nullptr, nullptr);
    EXPECT_FALSE(Find("Bare")->GetHoverHighlight().drawable);
    Find<CPassiveElement>("Tree")->HandleMouseEnter(nullptr, nullptr);
    EXPECT_FALSE(Find<CPassiveElement>("Tree")->GetHoverHighlight().drawable);
    // The group is switched on while the map is running, and the next enter already follows it, so
    // the setting is read on entering and not just at load.
    CObjectHighlightSettings::GetInstance()->m_PasiveElement.enabled = true;
    Find<CPassiveElement>("Tree")->HandleMouseEnter(nullptr, nullptr);
    EXPECT_TRUE(Find<CPassiveElement>("Tree")->GetHoverHighlight().drawable);
}

TEST_F(ElementTest, FontReportsNameTheCategoriesWithTheContentSuffix)
{
    auto element = std::make_shared<CActiveElement>();
    auto passive = std::make_shared<CPassiveElement>();
    std::vector<std::string> fonts;
    std::string extra;
    // The calls append to the same vector, so the result lists them in order: content 1 adds _CE,
    // 3 adds nothing and 0 adds _SE. The refused call adds no entry.
    EXPECT_TRUE(element->CollectFontNames("GPAction Hint", 1, fonts, extra));
    EXPECT_TRUE(element->CollectFontNames("Cursor Context", 3, fonts, extra));
    EXPECT_TRUE(passive->CollectFontNames("Cursor Context", 0, fonts, extra));
    EXPECT_FALSE(passive->CollectFontNames("GPAction Hint", 0, fonts, extra));
    EXPECT_EQ(fonts, (std::vector<std::string>{"BlackBar_CE", "CursorContext", "CursorContext_SE"}));
    element->m_GPActionHint = "hint_key";
    element->m_CursorContext = "ctx_key";
    passive->m_CursorContext = "ctx_tree";
    std::vector<FontUsageRecord> records;
    element->CollectFontUsage(records);
    // Must stop the test when the list is empty, since front and back of an empty vector are
    // undefined.
    ASSERT_FALSE(records.empty());
    // The hint's font comes from the comment interface and the context's from the HUD label, as
    // the two recorders' fixed names show.
    EXPECT_EQ(records.front(), FontUsageRecord("remark.fnt", "hint_key"));
    EXPECT_EQ(records.back(), FontUsageRecord("context.fnt", "ctx_key")) << "the HUD label's font";
    records.clear();
    passive->CollectFontUsage(records);
    EXPECT_EQ(records, (std::vector<FontUsageRecord>{{"context.fnt", "ctx_tree"}}));
    // Without a HUD label the pair is left out.
    SetHudCursorContext(nullptr);
    records.clear();
    passive->CollectFontUsage(records);
    EXPECT_TRUE(records.empty());
}

TEST_F(ElementTest, AMapOfElementsLoadsFromXmlAndBinaryAndSavesBackUnchanged)
{
    Load(Lantern(Property("m_CurState", "Lit") + Property("Cursor type", "Close Up") +
                 Property("Custom Use Cursor", "hand.png") + Property("Cursor Context", "ctx") +
                 Property("GPAction Hint", "hint") + Property("Hint text on switcher", "switch")) +
         Object("Tree", "CPassiveElement", Guid(40, 8),
                Property("Close up cursor", "1") + Property("Cursor type", "19") +
                    Property("Cursor Context", "ctx_tree"),
                LogAction("OnCloseUp_t", Guid(40, 11))));
    auto lantern = Find("Lantern");
    EXPECT_EQ(lantern->GetCurrentState(), "Lit");
    EXPECT_EQ(lantern->GetHintText(), "hint");
    EXPECT_EQ(lantern->GetSwitcherHintText(), "switch");
    auto tree = Find<CPassiveElement>("Tree");
    // The saved flag turns on the close-up cursor, which is off by default.
    EXPECT_TRUE(tree->HasCloseUpCursor());
    EXPECT_EQ(tree->GetHoverCursorName(), "Speech");
    // This text is the measure for both copies. The identifiers have to be removed first, as they
    // differ after each load.
    const std::string saved = ElementXmlWithoutGuids(SceneTest::SaveMapXml(map));
    auto copy = SceneTest::CopyThroughBinary(map);
    EXPECT_EQ(ElementXmlWithoutGuids(SceneTest::SaveMapXml(copy)), saved);
    auto again = SceneTest::LoadMapXml(SceneTest::SaveMapXml(map));
    EXPECT_EQ(ElementXmlWithoutGuids(SceneTest::SaveMapXml(again)), saved);
    // TearDown shuts down only the fixture's own map, so the two copies made here are shut down by
    // hand.
    again->Shutdown();
    auto copied = CastByClassDescriptor<CActiveElement>(copy->FindObjectByPath("Lantern"));
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->FindState("Cold")->m_StateImage, "cold.png");
    // The invalid size must stay invalid through the binary form, or a switch to "Cold" would
    // begin to resize the element.
    EXPECT_FALSE(copied->FindState("Cold")->m_SizeOk);
    copy->Shutdown();
}

} // namespace

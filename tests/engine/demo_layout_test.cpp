// Where the demo's texts, pictures and hot spots lie on the screen, played through the real shell: the
// padlock's help line inside the screen and clear of the HUD's buttons, the workbench's things hidden under
// its clutter and its candle box clear of the hero's remark, the hint's ring on the map button inside
// the screen, the Puzzles page's tabs, games' names and ticks inside their places, and the puzzles' help
// lines on their plate.
#include "demo_fixture.h"
#include "demo_puzzles.h"

#include "filesystem/file_system.h"
#include "filesystem/locale_system.h"
#include "game/hud/hud.h"
#include "game/items/inventory.h"
#include "game/items/item_ho.h"
#include "game/items/item_ho_inventory.h"
#include "game/items/item_v2_inventory.h"
#include "game/items/item_v2_owner.h"
#include "game/scene/comment_actions.h"
#include "gfx/text_drawable.h"
#include "hierarchy/hierarchy_lists.h"
#include "logic/cutscene_invoker.h"
#include "platform/win32/win32_internal.h"
#include "widgets/button.h"
#include "widgets/label.h"

#include <SDL.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace Tovik;

namespace {

using DemoLayoutTest = DemoTest::DemoFixture;

struct Rect {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool Overlaps(const Rect& other) const
    {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
};

std::ostream& operator<<(std::ostream& out, const Rect& r)
{
    return out << "(" << r.left << ", " << r.top << ")-(" << r.right << ", " << r.bottom << ")";
}

Rect WidgetRect(CHierarchyObject2D& widget)
{
    const vec2 origin = widget.LocalToWorld(vec2{0.0f, 0.0f}, true);
    return {origin.x, origin.y, origin.x + widget.GetWidth(), origin.y + widget.GetHeight()};
}

// The rectangle the label's lines are drawn in, on the screen.
Rect TextRect(CBaseLabel& label)
{
    const vec2 origin = label.LocalToWorld(vec2{0.0f, 0.0f}, true);
    Rect text{1e9f, 1e9f, -1e9f, -1e9f};
    const auto& lines = label.GetLines();
    for (unsigned i = 0; i < lines.size(); ++i) {
        if (!lines[i])
            continue;
        const float x = origin.x + label.GetLineX(i);
        const float y = origin.y + label.GetLineY(i);
        text.left = std::min(text.left, x);
        text.right = std::max(text.right, x + lines[i]->GetTextWidth());
        text.top = std::min(text.top, y);
        text.bottom = std::max(text.bottom, origin.y + label.GetLineBottom(i));
    }
    return text;
}

constexpr Rect kScreen{0.0f, 0.0f, 1024.0f, 768.0f};

// The system's pointer over the game's window at that place of its picture, as a player's is: the HUD
// places and shows the label beside it only then (the offscreen window is never under a real pointer).
void PointerOverTheWindow(DemoLayoutTest& test, int x, int y)
{
    Win32::HWindow window = test.App().GetWindow();
    ASSERT_TRUE(window);
    SDL_Event enter{};
    enter.type = SDL_WINDOWEVENT;
    enter.window.windowID = window->sdlId;
    enter.window.event = SDL_WINDOWEVENT_ENTER;
    ASSERT_EQ(SDL_PushEvent(&enter), 1) << SDL_GetError();
    Win32::SetCursorScreenPosition(window->client.left + x, window->client.top + y);
}

TEST_F(DemoLayoutTest, ThePadlocksHelpLineLiesInsideTheScreenAndClearOfTheHudButtons)
{
    ASSERT_NO_FATAL_FAILURE(StartFrom(Stage::DoorOpen));
    ASSERT_NO_FATAL_FAILURE(EnterThePadlock());
    Play(1.0);
    auto help = InHud<CBaseLabel>("MinigameHelp");
    ASSERT_TRUE(help);
    ASSERT_FALSE(help->GetLines().empty()) << "the help line is shown";
    const Rect text = TextRect(*help);
    EXPECT_GE(text.left, kScreen.left) << text;
    EXPECT_GE(text.top, kScreen.top) << text;
    EXPECT_LE(text.right, kScreen.right) << text;
    for (const char* name : {"DiaryButton", "HintButton", "MapButton", "MinigameControls.Skip"}) {
        auto button = InHud<CHierarchyObject2D>(name);
        ASSERT_TRUE(button) << name;
        EXPECT_FALSE(text.Overlaps(WidgetRect(*button))) << name << " " << WidgetRect(*button) << " " << text;
    }
}

// The workbench hides its things: each small, most of them turned, and all under the clutter drawn over
// them, which takes no click, so a click on a thing half under a heap still finds it. The candle box lies
// high enough on the bench for the label naming it (beside the pointer, at most its own height above it)
// to stay above the hero's remark at the bottom.
TEST_F(DemoLayoutTest, TheWorkbenchHidesItsThingsAndItsCandleBoxLiesClearOfTheRemark)
{
    ASSERT_NO_FATAL_FAILURE(StartFrom(Stage::GlowJarInTheBar));
    ASSERT_NO_FATAL_FAILURE(EnterTheShed());
    ASSERT_NO_FATAL_FAILURE(HangTheJarOnTheHook());
    ASSERT_NO_FATAL_FAILURE(EnterTheWorkbench());
    auto clutter = OnTheWorkbench<CWidget>("Clutter");
    ASSERT_TRUE(clutter);
    EXPECT_TRUE(clutter->IsVisibleInTree());
    EXPECT_TRUE(clutter->GetNoInput());
    int turned = 0;
    for (const std::string& name : ThingNames()) {
        std::shared_ptr<CHOItem> thing = Thing(name);
        ASSERT_TRUE(thing) << name;
        EXPECT_LE(std::max(thing->GetWidth(), thing->GetHeight()), 60.0f) << name << " is small";
        EXPECT_GT(clutter->GetDrawOrder(), thing->GetDrawOrder()) << "the clutter lies over " << name;
        turned += std::abs(thing->GetRotation()) > 0.1f ? 1 : 0;
    }
    EXPECT_GE(turned, 8);
    ASSERT_NO_FATAL_FAILURE(FindTheThing("Hammer"));

    auto box = OnTheWorkbench<CHierarchyObject2D>("CandleBox");
    auto remark = InHud<CHierarchyObject2D>("HUD.HeroRemark");
    auto context = InHud<CHierarchyObject2D>("HUD.ContextLabel");
    ASSERT_TRUE(box && remark && context);
    const Rect boxRect = WidgetRect(*box);
    const Rect remarkRect = WidgetRect(*remark);
    EXPECT_LE(boxRect.bottom + context->GetHeight(), remarkRect.top) << boxRect << " " << remarkRect;
    MovePointer(int((boxRect.left + boxRect.right) / 2.0f), int((boxRect.top + boxRect.bottom) / 2.0f));
    Play(0.3);
    std::shared_ptr<CHUD> hud = CHUD::GetInstance();
    ASSERT_TRUE(hud);
    EXPECT_TRUE(hud->IsCursorContextShown()) << "the box answers the pointer where it is drawn";
    ASSERT_NO_FATAL_FAILURE(LeaveTheWorkbench());
    ASSERT_NO_FATAL_FAILURE(LeaveTheShed());
    ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());
}

// The hero's remark stands clear of the inventory bar when the bar is open, so that neither covers the
// other's edge: the bar opened by the pointer at the bottom while the first remark of the garden shows.
TEST_F(DemoLayoutTest, TheHerosRemarkStandsClearOfTheOpenInventoryBar)
{
    ASSERT_NO_FATAL_FAILURE(StartFrom(Stage::DoorOpen));
    std::shared_ptr<CInventory> bar = CInventory::GetInstance();
    auto slots = InHud<CHierarchyObject2D>("Inventory.Slots");
    ASSERT_TRUE(bar && slots && Remark());
    MovePointer(412, 740);
    Play(0.8);
    ASSERT_FLOAT_EQ(bar->GetOpenProgress(), 1.0f);
    Click(200, 380); // the apple tree's remark
    Play(0.3);
    ASSERT_TRUE(Remark()->IsVisibleInTree()) << "a remark shows";
    const Rect remark = WidgetRect(*Remark());
    const Rect open = WidgetRect(*slots);
    EXPECT_LE(remark.bottom, open.top) << remark << " " << open;
    // The remark's two lines keep to its plate.
    auto text = InHud<CBaseLabel>("HUD.HeroRemark.RemarkText");
    ASSERT_TRUE(text);
    ASSERT_FALSE(text->GetLines().empty());
    const Rect lines = TextRect(*text);
    EXPECT_TRUE(lines.top >= remark.top && lines.bottom <= remark.bottom) << lines << " on " << remark;
    ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());
}

// The name of the glowworm a slot of the jar waits for stands beside the jar, not on it, wherever on a slot
// the pointer is, and clear of the hero's remark that the jar's use shows.
TEST_F(DemoLayoutTest, TheGlowwormsNameStandsClearOfTheJar)
{
    ASSERT_NO_FATAL_FAILURE(StartFrom(Stage::JarInTheBar));
    ASSERT_NO_FATAL_FAILURE(OpenTheFlowerbed());
    ASSERT_NO_FATAL_FAILURE(HoldTheJarOpen());
    Play(1.0);
    auto slots = ByGuid<CIHOSInventory>("7002:1:1:0:0:0:0:0:0:7:21");
    auto context = InHud<CBaseLabel>("HUD.ContextLabel");
    std::shared_ptr<CHUD> hud = CHUD::GetInstance();
    ASSERT_TRUE(JarHeldOpen() && slots && context && hud && Remark());
    std::shared_ptr<CItemInvSlotsLayout> layout = slots->GetLayout();
    ASSERT_TRUE(layout);
    const Rect jar = WidgetRect(*JarHeldOpen());
    EXPECT_LE(jar.bottom, WidgetRect(*Remark()).top) << "the jar lies above the remark";
    int named = 0;
    for (reference_ptr<CItemV2Owner>& entry : layout->GetSlots()) {
        auto slot = CastByClassDescriptor<CIHOSItemSlot>(entry.Lock());
        ASSERT_TRUE(slot);
        const Rect place = WidgetRect(*slot);
        for (const vec2& at :
             {vec2{place.left + 4.0f, place.bottom - 4.0f}, vec2{place.right - 4.0f, place.top + 4.0f},
              vec2{(place.left + place.right) / 2.0f, (place.top + place.bottom) / 2.0f}}) {
            SCOPED_TRACE(slot->GetName() + " at " + std::to_string(int(at.x)) + ":" +
                         std::to_string(int(at.y)));
            PointerOverTheWindow(*this, int(at.x), int(at.y));
            MovePointer(int(at.x), int(at.y));
            Play(0.2);
            ASSERT_TRUE(hud->IsCursorContextShown()) << "the slot names what it waits for";
            ASSERT_TRUE(context->IsVisibleInTree());
            EXPECT_EQ(context->GetText(), "ITEM_GLOWWORM");
            EXPECT_FALSE(WidgetRect(*context).Overlaps(jar)) << WidgetRect(*context) << " " << jar;
            EXPECT_FALSE(WidgetRect(*context).Overlaps(WidgetRect(*Remark())))
                << "the remark on the jar's use shows at the same time";
            EXPECT_GE(WidgetRect(*context).left, kScreen.left);
            ++named;
        }
        MovePointer(960, 120);
        Play(0.2);
    }
    EXPECT_EQ(named, 9);
}

// While the closing cutscene plays between the black bars, the buttons of the HUD's top corner and the arrow
// back in the bottom corner stand clear of the bars.
TEST_F(DemoLayoutTest, TheButtonsStandClearOfTheCutscenesBlackBars)
{
    ASSERT_NO_FATAL_FAILURE(StartFrom(Stage::CageOpen));
    ASSERT_NO_FATAL_FAILURE(Use(Item("Candle"), 480, 495));
    ASSERT_NO_FATAL_FAILURE(Use(Item("Matches"), 480, 445));
    auto ending = In<CCutsceneInvoker>("Garden", "Garden.GardenScene.EndingCutscene");
    auto bars = InHud<CWidget>("HUD.Blackbars");
    ASSERT_TRUE(ending && bars);
    Play(1.0);
    ASSERT_TRUE(ending->IsPlaying());
    ASSERT_TRUE(bars->IsVisibleInTree()) << "the cutscene plays between the bars";
    std::vector<std::pair<std::string, std::shared_ptr<CHierarchyObject2D>>> buttons;
    for (const char* name : {"DiaryButton", "HintButton", "MapButton"})
        buttons.emplace_back(name, InHud<CHierarchyObject2D>(name));
    buttons.emplace_back("BackToMenu", In<CHierarchyObject2D>("Garden", "Garden.GardenScene.BackToMenu"));
    for (const char* barName : {"TopBar", "BottomBar"}) {
        auto bar = InHud<CHierarchyObject2D>(std::string("HUD.Blackbars.") + barName);
        ASSERT_TRUE(bar) << barName;
        const Rect barRect = WidgetRect(*bar);
        EXPECT_GT(barRect.bottom - barRect.top, 16.0f) << barName << " is a bar";
        for (const auto& [name, button] : buttons) {
            ASSERT_TRUE(button) << name;
            if (!button->IsVisibleInTree())
                continue;
            EXPECT_FALSE(WidgetRect(*button).Overlaps(barRect))
                << name << " " << WidgetRect(*button) << " over " << barName << " " << barRect;
        }
    }
}

// The keeper's note folds below its writing: in both languages no line of the text is crossed by the fold.
TEST_F(DemoLayoutTest, TheKeepersNoteFoldsBelowItsWriting)
{
    ASSERT_NO_FATAL_FAILURE(StartFrom(Stage::MatchesInTheBar));
    ASSERT_NO_FATAL_FAILURE(OpenTheToolbox());
    Click(342, 464);
    Play(0.6);
    const std::string note = "Garden.HUDScene.ZoomScene.PopUpHolder.PopUpContentNode.KeepersNote.";
    auto text = Find<CBaseLabel>(note + "Text");
    auto fold = Find<CHierarchyObject2D>(note + "Paper.Fold");
    ASSERT_TRUE(text && fold);
    ASSERT_TRUE(text->IsVisibleInTree() && fold->IsVisibleInTree()) << "the note is open";
    std::shared_ptr<IFileSystem> files = GetEngine()->GetFileSystem();
    std::shared_ptr<ILocaleSystem> locale = GetEngine()->GetLocaleSystem();
    ASSERT_TRUE(files && locale);
    for (const char* language : {"en", "de"}) {
        SCOPED_TRACE(language);
        files->SetLanguage(language);
        locale->LoadDictionaries("");
        text->SetTextKey("NOTE_KEEPER");
        Play(1.0 / 30);
        ASSERT_GE(text->GetLineCount(), 3u);
        const Rect foldRect = WidgetRect(*fold);
        const vec2 origin = text->LocalToWorld(vec2{0.0f, 0.0f}, true);
        for (unsigned i = 0; i < text->GetLineCount(); ++i) {
            const float top = origin.y + text->GetLineTop(i), bottom = origin.y + text->GetLineBottom(i);
            EXPECT_TRUE(bottom <= foldRect.top || top >= foldRect.bottom)
                << "line " << i << " " << top << ".." << bottom << " and the fold " << foldRect;
        }
    }
    files->SetLanguage("en");
    locale->LoadDictionaries("");
}

// Once the story holds nothing more to do here the hint points at the map button; its ring, centred on the
// button's position and breathing up to 1.1 times its size, keeps its rim inside the screen.
TEST_F(DemoLayoutTest, TheHintsRingOnTheMapButtonLiesInsideTheScreen)
{
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    auto button = InHud<CHierarchyObject2D>("MapButton");
    auto ring = InHud<CHierarchyObject2D>("HintRing");
    ASSERT_TRUE(button && ring);
    const vec2 at = button->GetWorldPosition();
    const Rect buttonRect = WidgetRect(*button);
    EXPECT_NEAR(at.x, (buttonRect.left + buttonRect.right) / 2.0f, 0.5f) << "the ring sits on the middle";
    EXPECT_NEAR(at.y, (buttonRect.top + buttonRect.bottom) / 2.0f, 0.5f);
    // The ring's bright rim has a radius of 52 of its 128 pixels.
    const float half = 1.1f * 52.0f * ring->GetWidth() / 128.0f;
    const Rect ringRect{at.x - half, at.y - half, at.x + half, at.y + half};
    EXPECT_GE(ringRect.top, kScreen.top) << ringRect;
    EXPECT_LE(ringRect.right, kScreen.right) << ringRect;
    ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());
}

// The texts of the dialog on top of the active map keep clear of the edges of what they stand on: a
// button's name of the button's, every other text of the dialog's plate.
void ExpectTheTopDialogsTextsClearOfTheirEdges(DemoLayoutTest& test, const char* dialogName)
{
    std::shared_ptr<CHierarchy> map = test.Project()->GetActiveMap();
    HierarchyObjectPtr dialog = map ? map->GetTopDialog() : nullptr;
    ASSERT_TRUE(dialog);
    ASSERT_EQ(dialog->GetName(), dialogName);
    auto plate = CastByClassDescriptor<CHierarchyObject2D>(dialog->FindChild("Plate"));
    ASSERT_TRUE(plate) << dialogName;
    const Rect plateRect = WidgetRect(*plate);
    int texts = 0;
    CHierarchyIterator it(dialog);
    for (auto object = it.Current(); object; it.Next(), object = it.Current()) {
        auto label = CastByClassDescriptor<CBaseLabel>(object);
        if (!label || !label->IsVisibleInTree() || label->GetLines().empty())
            continue;
        const Rect text = TextRect(*label);
        auto button = CastByClassDescriptor<CButton>(label->GetParentObject());
        const Rect box = button ? WidgetRect(*button) : plateRect;
        const float margin = button ? 8.0f : 16.0f;
        EXPECT_GE(text.left, box.left + margin) << dialogName << "." << label->GetName() << " " << text;
        EXPECT_LE(text.right, box.right - margin) << dialogName << "." << label->GetName() << " " << text;
        EXPECT_GE(text.top, box.top + (button ? 0.0f : margin)) << dialogName << "." << label->GetName();
        ++texts;
    }
    EXPECT_GT(texts, 0) << dialogName;
}

TEST_F(DemoLayoutTest, TheDialogsTextsKeepClearOfTheirPlatesAndButtons)
{
    constexpr int kMenuX = 682 + 150;
    Click(kMenuX, 500 + 40);
    Play(0.6);
    ASSERT_NO_FATAL_FAILURE(ExpectTheTopDialogsTextsClearOfTheirEdges(*this, "AchievementsScreen"));
    Click(512, 606);
    Play(0.6);
    Click(kMenuX, 400 + 40);
    Play(0.6);
    ASSERT_NO_FATAL_FAILURE(ExpectTheTopDialogsTextsClearOfTheirEdges(*this, "Options"));
    Click(532 + 100, 510 + 40);
    Play(0.6);
    Click(kMenuX, 600 + 40);
    Play(0.6);
    ASSERT_NO_FATAL_FAILURE(ExpectTheTopDialogsTextsClearOfTheirEdges(*this, "QuitQuestion"));
    Click(532 + 100, 390 + 40);
    Play(0.6);
    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    PressKey(Win32::VKEY_ESCAPE);
    Play(0.6);
    ASSERT_NO_FATAL_FAILURE(ExpectTheTopDialogsTextsClearOfTheirEdges(*this, "InGameMenu"));
    PressKey(Win32::VKEY_ESCAPE);
    Play(0.6);
    ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());
}

// The Puzzles page as the first collection opens it; every tab is chosen in turn.
struct DemoPuzzlesLayoutTest : DemoTest::DemoPuzzlesFixture {
    DemoPuzzlesLayoutTest() : DemoPuzzlesFixture({0, "Rotating", "PuzzlesRotating", "RotatingScene", {}}) {}
};

// Every tab lies on the page's sheet and clear of the arrow back to the menu, and each collection's games'
// names keep to one line inside their lines, as the longest names and the most collections the page holds.
TEST_F(DemoPuzzlesLayoutTest, EveryTabAndEveryGamesNameKeepsInsideItsPlace)
{
    ASSERT_NO_FATAL_FAILURE(OpenThePage());
    std::shared_ptr<CWidget> page = OnPage<CWidget>("");
    std::shared_ptr<CWidget> back = OnPage<CWidget>("Back");
    ASSERT_TRUE(back);
    const Rect sheet{52.0f, 36.0f, 972.0f, 732.0f};
    std::shared_ptr<CHierarchy> map = PuzzlesMap("PuzzlesPage");
    ASSERT_TRUE(map);
    HierarchyObjectPtr location = map->FindObjectByPathNoCase("Puzzles.PuzzlesScene.PuzzlesPage");
    ASSERT_TRUE(location);
    float tabsRight = 0.0f;
    for (unsigned i = 0; i < location->GetChildCount(); ++i)
        if (auto tab = CastByClassDescriptor<CWidget>(location->GetChildObject(i));
            tab && tab->GetName().rfind("Tab_", 0) == 0)
            tabsRight = std::max(tabsRight, WidgetRect(*tab).right);
    int tabs = 0;
    for (unsigned i = 0; i < location->GetChildCount(); ++i) {
        auto tab = CastByClassDescriptor<CWidget>(location->GetChildObject(i));
        if (!tab || tab->GetName().rfind("Tab_", 0) != 0)
            continue;
        const std::string name = tab->GetName().substr(4);
        SCOPED_TRACE(name);
        const Rect place = WidgetRect(*tab);
        EXPECT_TRUE(place.left >= sheet.left && place.right <= sheet.right && place.top >= sheet.top &&
                    place.bottom <= sheet.bottom)
            << place;
        EXPECT_FALSE(place.Overlaps(WidgetRect(*back))) << place;
        ASSERT_NO_FATAL_FAILURE(ChooseTheTab(tabs++, name));
        Play(0.1);
        std::shared_ptr<CWidget> list = OnPage<CWidget>("List_" + name);
        ASSERT_TRUE(list);
        for (unsigned g = 0; g < list->GetChildCount(); ++g) {
            auto line = CastByClassDescriptor<CWidget>(list->GetChildObject(g));
            auto title = line ? CastByClassDescriptor<CBaseLabel>(line->FindChild("Name")) : nullptr;
            if (!title)
                continue;
            SCOPED_TRACE(line->GetName());
            EXPECT_EQ(title->GetLines().size(), 1u) << "the name keeps to one line";
            const Rect text = TextRect(*title), row = WidgetRect(*line);
            EXPECT_LE(text.right, row.right - 8.0f) << text << " in " << row;
            EXPECT_GE(text.top, row.top) << text << " in " << row;
            EXPECT_LE(text.bottom, row.bottom) << text << " in " << row;
            // The line keeps clear of the tabs and inside the sheet's rule; the tick stands beside the name.
            EXPECT_GT(row.left, tabsRight) << row;
            EXPECT_LE(row.right, sheet.right - 8.0f) << row;
            auto tick = CastByClassDescriptor<CWidget>(line->FindChild("Tick"));
            ASSERT_TRUE(tick);
            const Rect mark = WidgetRect(*tick);
            EXPECT_LE(mark.right, text.left) << "the tick " << mark << " beside the name " << text;
            EXPECT_TRUE(mark.left >= row.left && mark.top >= row.top && mark.bottom <= row.bottom) << mark;
        }
    }
    EXPECT_GE(tabs, 13);
}

// A game of the page's first collection entered, for the HUD of the puzzles.
struct DemoPuzzlesHelpLineTest : DemoTest::DemoPuzzlesFixture {
    DemoPuzzlesHelpLineTest()
        : DemoPuzzlesFixture({0, "Rotating", "RotatingPuzzles", "RotatingScene", {"RotatingFields"}})
    {
    }
};

// Every text the puzzles' HUD writes while a game runs: each game's help line, and each remark the page's
// maps and the HUD can make (the hint's help line, a check too early, a wrong item).
std::vector<std::string> PuzzlesTexts(const std::vector<std::shared_ptr<CHierarchy>>& maps)
{
    std::vector<std::string> keys;
    auto add = [&keys](const std::string& key) {
        if (!key.empty() && std::find(keys.begin(), keys.end(), key) == keys.end())
            keys.push_back(key);
    };
    for (const std::shared_ptr<CHierarchy>& map : maps) {
        if (!map)
            continue;
        if (auto games = map->FindObjectsOfClass(CBaseMinigame::GetStaticClass()))
            for (uint32_t i = 0; i < games->Count(); ++i)
                add(std::static_pointer_cast<CBaseMinigame>(games->GetObjectAt(i))->m_HelpText);
        if (auto remarks = map->FindObjectsOfClass(CInvokeCommentAction::GetStaticClass()))
            for (uint32_t i = 0; i < remarks->Count(); ++i)
                add(std::static_pointer_cast<CInvokeCommentAction>(remarks->GetObjectAt(i))->m_Comment);
    }
    return keys;
}

// A minigame's strip at the top of the screen, as a HUD lays it out: the help line on its plate and the
// hero's remarks of the minigames on a plate of their own over it. Every help line and every remark of the
// maps keeps inside both plates, in English and in German; the plates keep clear of the HUD's buttons and of
// every control of every board of the maps (so a remark never covers what the player clicks), and the
// remark is drawn over the help line.
void ExpectTheMinigameStripClearOfEveryControl(DemoTest::DemoFixture& test,
                                               const std::vector<std::shared_ptr<CHierarchy>>& maps,
                                               const std::vector<const char*>& hudButtons, size_t texts,
                                               int boardControls)
{
    auto help = test.InHud<CLabel>("MinigameHelp");
    auto plate = test.InHud<CWidget>("MinigameHelpPlate");
    std::shared_ptr<CComment> remark = test.InHud<CComment>("MinigameRemark");
    if (!remark)
        remark = test.InHud<CComment>("HeroRemark");
    ASSERT_TRUE(help && plate && remark);
    EXPECT_EQ(remark->GetCommentType(), "Minigame") << "the minigames' remarks name this type";
    std::shared_ptr<CLabel> remarkText = remark->m_CommentTextLabel.Lock();
    ASSERT_TRUE(remarkText);
    EXPECT_GT(plate->GetColor().a, 0.9f) << "the plate shows with the help line";
    EXPECT_LT(plate->GetDrawOrder(), help->GetDrawOrder()) << "the text is written over its plate";
    EXPECT_LT(help->GetDrawOrder(), remark->GetDrawOrder()) << "a remark is drawn over the help line";
    const Rect places[2] = {WidgetRect(*plate), WidgetRect(*remark)};
    for (const Rect& place : places) {
        EXPECT_GE(place.top, kScreen.top) << place;
        for (const char* name : hudButtons) {
            auto button = test.InHud<CHierarchyObject2D>(name);
            ASSERT_TRUE(button) << name;
            EXPECT_FALSE(place.Overlaps(WidgetRect(*button)))
                << name << " " << WidgetRect(*button) << " " << place;
        }
    }

    // No control of any board (a widget that takes a click) lies under the remark's plate.
    const Rect remarkPlace = WidgetRect(*remark);
    int controls = 0;
    for (const std::shared_ptr<CHierarchy>& map : maps) {
        auto games = map ? map->FindObjectsOfClass(CBaseMinigame::GetStaticClass()) : nullptr;
        for (uint32_t g = 0; games && g < games->Count(); ++g) {
            std::shared_ptr<CHierarchyObject> game = games->GetObjectAt(g);
            std::function<void(const HierarchyObjectPtr&)> walk = [&](const HierarchyObjectPtr& object) {
                if (!object)
                    return;
                auto widget = CastByClassDescriptor<CWidget>(object);
                if (widget && object != game && !widget->GetNoInput() && widget->GetWidth() > 0 &&
                    widget->GetHeight() > 0) {
                    // The widget's extent round its middle, unturned (a turned piece keeps its reach).
                    const float w = widget->GetWidth(), h = widget->GetHeight();
                    const vec2 middle = widget->LocalToWorld(vec2{w / 2, h / 2}, true);
                    const Rect place{middle.x - w / 2, middle.y - h / 2, middle.x + w / 2, middle.y + h / 2};
                    // A surface under the whole screen is the board itself (a map dragged about), as the
                    // game is.
                    const bool surface = place.left <= kScreen.left && place.top <= kScreen.top &&
                                         place.right >= kScreen.right && place.bottom >= kScreen.bottom;
                    controls += surface ? 0 : 1;
                    EXPECT_TRUE(surface || !place.Overlaps(remarkPlace))
                        << game->GetName() << "." << widget->GetName() << " " << place
                        << " lies under the remark " << remarkPlace;
                }
                for (unsigned i = 0; i < object->GetChildCount(); ++i)
                    walk(object->GetChildObject(i));
            };
            walk(game);
        }
    }
    EXPECT_GE(controls, boardControls) << "the boards' controls were found";

    const std::vector<std::string> keys = PuzzlesTexts(maps);
    EXPECT_GE(keys.size(), texts) << "every game's help line and the remarks";
    std::shared_ptr<IFileSystem> files = GetEngine()->GetFileSystem();
    std::shared_ptr<ILocaleSystem> locale = GetEngine()->GetLocaleSystem();
    ASSERT_TRUE(files && locale);
    for (const char* language : {"en", "de"}) {
        SCOPED_TRACE(language);
        files->SetLanguage(language);
        locale->LoadDictionaries("");
        for (const std::string& key : keys) {
            SCOPED_TRACE(key);
            ASSERT_NE(locale->GetText(key.c_str()), key) << "the text is in the dictionary";
            const std::shared_ptr<CLabel> labels[2] = {help, remarkText};
            for (int i = 0; i < 2; ++i) {
                labels[i]->SetTextKey(key);
                test.Play(1.0 / 30);
                ASSERT_FALSE(labels[i]->GetLines().empty());
                const Rect text = TextRect(*labels[i]);
                const Rect& place = places[i];
                EXPECT_TRUE(text.left >= place.left + 4.0f && text.right <= place.right - 4.0f &&
                            text.top >= place.top + 2.0f && text.bottom <= place.bottom - 2.0f)
                    << (i == 0 ? "help line " : "remark ") << text << " on " << place;
            }
        }
    }
    files->SetLanguage("en");
    locale->LoadDictionaries("");
}

// The Puzzles page: every game of every collection, under the puzzles' HUD.
TEST_F(DemoPuzzlesHelpLineTest, EveryHelpLineAndRemarkKeepsInsideItsPlateInBothLanguagesClearOfEveryControl)
{
    ASSERT_NO_FATAL_FAILURE(OpenThePage());
    ASSERT_NO_FATAL_FAILURE(ChooseTheCollection());
    ASSERT_NO_FATAL_FAILURE(EnterTheGame(0));
    Play(1.0);
    // Every map of the puzzles: the page's collections and the boards with maps of their own.
    std::vector<std::shared_ptr<CHierarchy>> maps{Project()->GetActiveMap()};
    HierarchyObjectPtr content = Project()->FindChild("Puzzles");
    ASSERT_TRUE(content);
    for (unsigned i = 0; i < content->GetChildCount(); ++i)
        if (auto node = CastByClassDescriptor<CProject_Hierarchy>(content->GetChildObject(i)))
            if (std::shared_ptr<CHierarchy> map = Project()->GetNodeHierarchy(node))
                maps.push_back(map);
    ASSERT_GE(maps.size(), 15u);
    ExpectTheMinigameStripClearOfEveryControl(
        *this, maps, {"HintButton", "MinigameControls.Skip", "MinigameControls.Charge"}, 100, 200);
}

// The story's minigames lay their strip out as the Puzzles page does, under the story's HUD: in the lantern's
// cage the hint's remark (the help line) shows on the remark's plate at the top, not at the bottom of the
// screen over the cage's lowest ring and its latch; and so for the cage, the padlock and the puzzles in the
// garden, whose remarks and help lines all fit the plates.
TEST_F(DemoLayoutTest, TheStoryMinigamesRemarksStandOnTheStripsPlateClearOfEveryControl)
{
    ASSERT_NO_FATAL_FAILURE(StartFrom(Stage::CandleInTheBar));
    ASSERT_NO_FATAL_FAILURE(EnterTheCage());
    PressTheHint();
    Play(0.5);
    std::shared_ptr<CComment> strip = MinigameRemark();
    ASSERT_TRUE(strip && Remark());
    EXPECT_TRUE(strip->IsShown() && strip->IsVisibleInTree()) << "the hint's remark shows in the strip";
    EXPECT_FALSE(Remark()->IsShown()) << "and not at the bottom";
    EXPECT_EQ(RemarkKey(), "CAGE_HELP");
    for (int ring = 0; ring < 3; ++ring) {
        std::shared_ptr<CLanternPart> part = CageRing(ring);
        ASSERT_TRUE(part);
        EXPECT_FALSE(WidgetRect(*strip).Overlaps(WidgetRect(*part))) << ring;
    }
    std::vector<std::shared_ptr<CHierarchy>> maps{Project()->GetActiveMap()};
    for (const char* place : {"Padlock", "Cat", "GatePanel", "Strongbox", "Cupboard", "TrapDoor"})
        if (std::shared_ptr<CHierarchy> map = MapOf(place))
            maps.push_back(map);
    ExpectTheMinigameStripClearOfEveryControl(
        *this, maps,
        {"HintButton", "DiaryButton", "MapButton", "MinigameControls.Skip", "MinigameControls.Charge"}, 1, 3);
}

} // namespace

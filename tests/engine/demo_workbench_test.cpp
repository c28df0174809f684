// The demo's hidden-object scene on the shed's workbench, played through the real application shell with
// real clicks: the lit shed's workbench leads into it, its list names the twelve things hidden on the bench,
// each thing clicked is found, flies off the bench to the list, and its name is greyed and struck out; the
// twelfth find ends the round, whose reward is the candle, and the workbench takes no more clicks; quick
// clicks at random on the bench are punished at the harder difficulties (and never at the casual one), a find
// refused while it lasts; a round left in the middle keeps its finds and its candle box's carved lid across
// a restart, and the lid put right ends the round with the candle; and a kill seconds after finds keeps
// them, the round going on from where it stood.
#include "demo_fixture.h"

#include "core/zull.h"
#include "game/hidden_objects/ho_relief_minigame.h"
#include "game/hud/switchers.h"
#include "gfx/gfx_renderer.h"
#include "platform/platform_files.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "renderer/renderer.h"
#include "support/frame_picture.h"
#include "widgets/label.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <utility>
#include <vector>

using namespace Tovik;

namespace {

struct DemoWorkbenchTest : DemoTest::DemoFixture {
    // From the main menu: the shed door opened, the jar and the glowworms fetched, the jar hung on the hook
    // in the lit shed, and into the workbench's scene.
    void ComeToTheWorkbench(bool drawTheWorkbench = false)
    {
        ASSERT_NO_FATAL_FAILURE(StartFrom(Stage::GlowJarInTheBar));
        ASSERT_NO_FATAL_FAILURE(EnterTheShed());
        ASSERT_NO_FATAL_FAILURE(HangTheJarOnTheHook());
        if (drawTheWorkbench)
            DrawFrames();
        ASSERT_NO_FATAL_FAILURE(EnterTheWorkbench());
    }
    // The labels of the list, by the text key each shows.
    std::vector<std::shared_ptr<CLabel>> ListLabels() const
    {
        std::vector<std::shared_ptr<CLabel>> labels;
        std::shared_ptr<CHOInventory> list = WorkbenchList();
        for (unsigned i = 0; list && i < list->GetChildCount(); ++i)
            if (auto label = CastByClassDescriptor<CLabel>(list->GetChildObject(i)))
                labels.push_back(label);
        return labels;
    }
    std::shared_ptr<CLabel> LabelOf(const std::string& name) const
    {
        std::shared_ptr<CHOItem> thing = Thing(name);
        for (const std::shared_ptr<CLabel>& label : ListLabels())
            if (thing && label->GetText() == thing->GetItemName())
                return label;
        return nullptr;
    }
    // The colour of a pixel of the window's last frame, as 0xRRGGBB.
    std::uint32_t PixelAt(const std::vector<unsigned char>& rgba, int x, int y) const
    {
        const size_t i = (size_t(y) * 1024 + size_t(x)) * 4;
        return (std::uint32_t(rgba[i]) << 16) | (std::uint32_t(rgba[i + 1]) << 8) | rgba[i + 2];
    }
    // The window's last frame as RGBA, also written beside the test program to be looked at.
    std::vector<unsigned char> TakeTheFrame(const char* fileName)
    {
        std::shared_ptr<IRenderTarget> window = GetEngine()->GetRenderer()->GetBackend()->GetRenderWindow();
        std::vector<std::uint32_t> pixels(size_t(window->GetWidth()) * size_t(window->GetHeight()));
        window->ReadPixels(reinterpret_cast<std::uint8_t*>(pixels.data()), std::uint32_t(pixels.size() * 4));
        std::vector<unsigned char> rgba = TovikTest::ToRgba(pixels);
        if (window->GetWidth() != 1024 || window->GetHeight() != 768)
            return {};
        const std::vector<unsigned char> png = TovikTest::EncodePng(rgba, 1024, 768);
        std::ofstream file(GetExecutableDirectory() + "/" + fileName, std::ios::binary);
        file.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        return rgba;
    }
    // A line lies over the label at its width: a copy of the list's strike-out, drawn to its end.
    void ExpectStruckOut(const std::shared_ptr<CLabel>& label) const
    {
        HierarchyObjectPtr copies = WorkbenchList()->FindChild("TempObjectsParent");
        ASSERT_TRUE(copies);
        const vec2 centre =
            label->LocalToWorld(vec2{label->GetWidth() * 0.5f, label->GetHeight() * 0.5f}, true);
        for (unsigned i = 0; i < copies->GetChildCount(); ++i) {
            auto line = CastByClassDescriptor<CPanel>(copies->GetChildObject(i)->FindChild("Line"));
            if (!line || std::abs(line->GetWorldPosition().x - centre.x) > 0.5f ||
                std::abs(line->GetWorldPosition().y - centre.y) > 0.5f)
                continue;
            EXPECT_FLOAT_EQ(line->GetWidth(), label->GetWidth());
            EXPECT_FLOAT_EQ(line->GetColor().a, 0.9f) << "the line is drawn";
            EXPECT_TRUE(line->IsVisibleInTree());
            return;
        }
        ADD_FAILURE() << "no line strikes out " << label->GetText();
    }
    static void SetDifficulty(int difficulty)
    {
        std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
        std::shared_ptr<IProfile> player = profiles ? profiles->GetCurrentProfile() : nullptr;
        ASSERT_TRUE(player);
        player->SetDifficulty(difficulty);
    }
    // The carved lid puzzle of the candle box, once the round has loaded it.
    std::shared_ptr<CHOReliefMinigame> Lid() const
    {
        std::shared_ptr<CHOInstance> round = WorkbenchRound();
        return CastByClassDescriptor<CHOReliefMinigame>(round ? round->GetHoMinigame() : nullptr);
    }
    // A click on the candle box in the bottom right corner, and the lid's fade.
    void ClickTheCandleBox()
    {
        Click(976, 520);
        Play(0.6);
    }
    // The middle of a square of the lid on the screen.
    static vec2 SquareAt(int column, int row) { return vec2{365.0f + 98.0f * column, 302.0f + 98.0f * row}; }
    // The square a piece lies in now, (-1, -1) when it lies in none.
    std::pair<int, int> CellOf(const std::shared_ptr<CHOReliefPiece>& piece) const
    {
        return CellOf(Lid(), piece);
    }
    static std::pair<int, int> CellOf(const std::shared_ptr<CHOReliefMinigame>& lid,
                                      const std::shared_ptr<CHOReliefPiece>& piece)
    {
        for (int row = 0; lid && row < 3; ++row)
            for (int column = 0; column < 4; ++column)
                if (lid->FindPieceAtCell(column, row) == piece)
                    return {column, row};
        return {-1, -1};
    }
    // Two squares clicked one after the other swap their pieces.
    void SwapSquares(std::pair<int, int> a, std::pair<int, int> b)
    {
        const vec2 first = SquareAt(a.first, a.second), second = SquareAt(b.first, b.second);
        Click(int(first.x), int(first.y));
        Play(0.2);
        Click(int(second.x), int(second.y));
        Play(0.8);
    }
    // Square by square, the piece that belongs there is swapped into it, with real clicks. The lid is held
    // here: once put right it leaves the scene with its frame.
    void PutTheLidRight()
    {
        const std::shared_ptr<CHOReliefMinigame> lid = Lid();
        ASSERT_TRUE(lid);
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 4; ++column) {
                if (lid->IsMinigameFinished())
                    return;
                std::shared_ptr<CHOReliefPiece> home;
                for (const std::shared_ptr<CHOReliefPiece>& piece : lid->GetPieces())
                    if (piece->m_homeColumn == column && piece->m_homeRow == row)
                        home = piece;
                ASSERT_TRUE(home);
                const std::pair<int, int> now = CellOf(lid, home);
                ASSERT_NE(now.first, -1) << "every piece lies in a square";
                if (now != std::make_pair(column, row)) {
                    ASSERT_NO_FATAL_FAILURE(SwapSquares(now, {column, row}));
                }
                ASSERT_EQ(CellOf(lid, home), std::make_pair(column, row)) << "a swap by clicks";
            }
        EXPECT_TRUE(lid->IsMinigameFinished());
        EXPECT_TRUE(lid->IsPuzzleFinished());
    }
    // Clicks on the bare bench, each the given seconds after the one before.
    void MissTheThings(int count, double gap)
    {
        for (int i = 0; i < count; ++i) {
            Click(420 + 20 * i, 640);
            Play(gap);
        }
    }
};

TEST_F(DemoWorkbenchTest, EveryThingClickedIsFoundAndGreyedOutAndTheLastGivesTheCandle)
{
    // The workbench's frames are looked at.
    ASSERT_NO_FATAL_FAILURE(ComeToTheWorkbench(true));
    EXPECT_EQ(RemarkKey(), "HO_WELCOME");
    std::shared_ptr<CHOInstance> round = WorkbenchRound();
    ASSERT_TRUE(round && WorkbenchList());
    ASSERT_TRUE(round->IsRunning()) << "the round starts with the scene";
    EXPECT_EQ(round->GetRealItemsToFind(), 12);
    EXPECT_EQ(Item("Candle")->GetObjectState(), CItem::kStateInScene) << "the candle is still to be won";

    // The list names every thing, one label each, none greyed out yet.
    std::vector<std::string> listed, expected;
    for (const std::shared_ptr<CLabel>& label : ListLabels())
        listed.push_back(label->GetText());
    for (const std::string& name : ThingNames())
        expected.push_back(Thing(name)->GetItemName());
    std::sort(listed.begin(), listed.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);
    const color open = WorkbenchList()->m_NotFoundColor;
    const color done = WorkbenchList()->m_FoundColor;
    for (const std::shared_ptr<CLabel>& label : ListLabels()) {
        SCOPED_TRACE(label->GetText());
        EXPECT_TRUE(label->IsVisibleInTree());
        EXPECT_FLOAT_EQ(label->GetColor().a, open.a);
        // Every label lies inside the list's strip at the top of the screen.
        const vec2 at = label->GetWorldPosition();
        EXPECT_GE(at.y, 0.0f);
        EXPECT_LE(at.y, 96.0f);
    }

    // On screen: the list's dark strip over the bench, the bell's brass, dulled to the bench's colours,
    // where it lies.
    {
        const std::vector<unsigned char> frame = TakeTheFrame("demo_workbench_frame.png");
        ASSERT_FALSE(frame.empty());
        const std::uint32_t strip = PixelAt(frame, 860, 90), bell = PixelAt(frame, 700, 190);
        EXPECT_LT((strip >> 16) & 0xFF, 0x40u) << "the list's strip: " << std::hex << strip;
        EXPECT_GT((bell >> 16) & 0xFF, 0xA0u) << "the bell: " << std::hex << bell;
        EXPECT_GT((bell >> 8) & 0xFF, 0x80u) << "the bell: " << std::hex << bell;
        EXPECT_LT(bell & 0xFF, 0x80u) << "the bell: " << std::hex << bell;
    }

    // A miss on the bare bench finds nothing; each thing clicked is found, leaves the bench and is greyed
    // out.
    MissTheThings(1, 0.5);
    EXPECT_EQ(round->GetFoundItems(), 0);
    int found = 0;
    for (const std::string& name : ThingNames()) {
        SCOPED_TRACE(name);
        ASSERT_NO_FATAL_FAILURE(FindTheThing(name));
        ++found;
        EXPECT_FALSE(Thing(name)->IsVisibleInTree());
        if (found < 12) {
            EXPECT_EQ(round->GetFoundItems(), found);
            std::shared_ptr<CLabel> label = LabelOf(name);
            ASSERT_TRUE(label);
            EXPECT_FLOAT_EQ(label->GetColor().r, done.r) << "the found thing is greyed out in the list";
            EXPECT_FLOAT_EQ(label->GetColor().a, done.a);
            ASSERT_NO_FATAL_FAILURE(ExpectStruckOut(label));
        }
        if (found == 1) {
            // On screen: the name struck out in the list.
            const std::vector<unsigned char> frame = TakeTheFrame("demo_workbench_struck.png");
            ASSERT_FALSE(frame.empty());
            DrawFrames(false);
        }
    }
    EXPECT_TRUE(round->IsCompleted(false));
    EXPECT_FALSE(round->IsRunning());

    // The round's reward: the candle, presented and sent into the bar.
    Play(0.6);
    auto window = InHud<CNewObjectPanel>("NewObject");
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->IsShown());
    EXPECT_EQ(window->m_ItemNameLabel.Lock()->GetText(), "ITEM_CANDLE");
    Click(512, 300);
    Play(2.5);
    EXPECT_EQ(Item("Candle")->GetObjectState(), CItem::kStateInInventory);
    EXPECT_TRUE(SlotOf(Item("Candle")));

    // Back in the shed the workbench takes no more clicks.
    ASSERT_NO_FATAL_FAILURE(LeaveTheWorkbench());
    ASSERT_TRUE(WorkbenchSwitcher());
    EXPECT_FALSE(WorkbenchSwitcher()->IsInteractive());
    Click(760, 455);
    Play(1.0);
    EXPECT_EQ(CurrentNode(), "Shed");
    ASSERT_NO_FATAL_FAILURE(LeaveTheShed());
    ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());
    EXPECT_TRUE(Quit());
}

TEST_F(DemoWorkbenchTest, QuickRandomClicksArePunishedAtTheHarderDifficultiesOnly)
{
    ASSERT_NO_FATAL_FAILURE(ComeToTheWorkbench());
    std::shared_ptr<CHOInventory> list = WorkbenchList();
    std::shared_ptr<CHOInstance> round = WorkbenchRound();
    ASSERT_TRUE(list && round);
    struct Case {
        const char* name;
        int difficulty;
        int misses;
        double gap;
        bool punished;
    } cases[] = {
        {"a fresh player's casual difficulty", 0, 6, 0.1, false},
        {"four misses in quick succession at the advanced difficulty", 1, 4, 0.3, true},
        {"four misses each after a pause at the advanced difficulty", 1, 4, 1.6, false},
        {"three misses in quick succession at the expert difficulty", 2, 3, 0.3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(SetDifficulty(c.difficulty));
        Play(3.5); // any punishment of the case before is over
        ASSERT_FALSE(list->IsPunishing());
        MissTheThings(c.misses, c.gap);
        EXPECT_EQ(list->IsPunishing(), c.punished);
        if (!c.punished)
            continue;
        EXPECT_EQ(RemarkKey(), "HO_PUNISH");
        // While the punishment lasts a thing clicked is not found; afterwards it is.
        std::shared_ptr<CHOItem> bell = Thing("Bell");
        ASSERT_TRUE(bell);
        if (bell->IsFound())
            continue;
        const int before = round->GetFoundItems();
        const vec2 at = bell->GetWorldPosition();
        Click(int(at.x), int(at.y));
        Play(0.3);
        EXPECT_FALSE(bell->IsFound());
        EXPECT_EQ(round->GetFoundItems(), before);
        Play(3.5);
        EXPECT_FALSE(list->IsPunishing());
        ASSERT_NO_FATAL_FAILURE(FindTheThing("Bell"));
        EXPECT_EQ(round->GetFoundItems(), before + 1);
    }
    EXPECT_TRUE(Thing("Bell")->IsFound()) << "a punishing case reached the find";
}

// The round left in the middle is saved with the shed: after a restart the finds are kept, off the bench
// and greyed out in the list, and the carved lid of the candle box, opened and muddled before, lies as it was
// left. Put right with real clicks, the lid ends the round at once with the candle, the things left on the
// bench unfound.
TEST_F(DemoWorkbenchTest, ARoundLeftInTheMiddleKeepsItsFindsAndItsLidAcrossARestartAndTheLidEndsIt)
{
    ASSERT_NO_FATAL_FAILURE(ComeToTheWorkbench());
    const std::vector<std::string> first{"Hammer", "Cup", "Apple", "Button", "Feather"};
    for (const std::string& name : first)
        ASSERT_NO_FATAL_FAILURE(FindTheThing(name));
    ASSERT_EQ(WorkbenchRound()->GetFoundItems(), 5);

    // The candle box opens its lid over the dimmed bench, muddled; a click on the bench beside the lid
    // finds nothing there, and the box closes the lid again.
    ASSERT_TRUE(Lid()) << "the round has loaded its lid puzzle";
    std::shared_ptr<CWidget> box = OnTheWorkbench<CWidget>("CandleBox");
    ASSERT_TRUE(box && box->IsVisibleInTree());
    EXPECT_FALSE(WorkbenchRound()->IsHoMinigameShown());
    ASSERT_NO_FATAL_FAILURE(ClickTheCandleBox());
    ASSERT_TRUE(WorkbenchRound()->IsHoMinigameShown());
    EXPECT_TRUE(Lid()->IsMinigameActive());
    EXPECT_TRUE(Lid()->IsVisibleInTree());
    EXPECT_EQ(RemarkKey(), "RELIEF_HELP");
    DrawFrames(); // the dimmed bench is looked at
    Play(0.6);
    bool muddled = false;
    for (const std::shared_ptr<CHOReliefPiece>& piece : Lid()->GetPieces())
        muddled = muddled || CellOf(piece) != std::make_pair(piece->m_homeColumn, piece->m_homeRow);
    EXPECT_TRUE(muddled);
    {
        const std::vector<unsigned char> frame = TakeTheFrame("demo_workbench_lid.png");
        ASSERT_FALSE(frame.empty());
        const std::uint32_t dimmed = PixelAt(frame, 150, 650);
        EXPECT_LT((dimmed >> 16) & 0xFF, 0x50u) << "the bench is dimmed: " << std::hex << dimmed;
    }
    DrawFrames(false);
    const vec2 bell = Thing("Bell")->GetWorldPosition();
    Click(int(bell.x), int(bell.y));
    Play(0.7);
    EXPECT_FALSE(Thing("Bell")->IsFound()) << "the lid's dimming takes the click";
    const std::vector<std::shared_ptr<CHOReliefPiece>> pieces = Lid()->GetPieces();
    ASSERT_EQ(pieces.size(), 12u);
    const std::pair<int, int> corner = CellOf(pieces[0]), other = CellOf(pieces[11]);
    ASSERT_NO_FATAL_FAILURE(SwapSquares(corner, other));
    EXPECT_EQ(CellOf(pieces[0]), other);
    EXPECT_EQ(CellOf(pieces[11]), corner);
    const std::string board = Lid()->m_SaveString;
    ASSERT_NO_FATAL_FAILURE(ClickTheCandleBox());
    EXPECT_FALSE(WorkbenchRound()->IsHoMinigameShown());
    EXPECT_TRUE(Lid()->IsMinigamePaused());
    EXPECT_FALSE(Lid()->IsVisibleInTree());

    ASSERT_NO_FATAL_FAILURE(LeaveTheWorkbench());
    EXPECT_TRUE(WorkbenchSwitcher()->IsInteractive()) << "the round is not over";
    ASSERT_NO_FATAL_FAILURE(LeaveTheShed());
    ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());
    ASSERT_NO_FATAL_FAILURE(Restart());

    ASSERT_NO_FATAL_FAILURE(EnterTheGarden());
    ASSERT_NO_FATAL_FAILURE(EnterTheShed());
    ASSERT_TRUE(WorkbenchSwitcher());
    EXPECT_TRUE(WorkbenchSwitcher()->IsInteractive());
    ASSERT_NO_FATAL_FAILURE(EnterTheWorkbench());
    std::shared_ptr<CHOInstance> round = WorkbenchRound();
    ASSERT_TRUE(round);
    EXPECT_TRUE(round->IsRunning());
    EXPECT_EQ(round->GetFoundItems(), 5);
    for (const std::string& name : ThingNames()) {
        SCOPED_TRACE(name);
        const bool kept = std::find(first.begin(), first.end(), name) != first.end();
        EXPECT_EQ(Thing(name)->IsFound(), kept);
        EXPECT_EQ(Thing(name)->IsVisibleInTree(), !kept);
        std::shared_ptr<CLabel> label = LabelOf(name);
        ASSERT_TRUE(label);
        EXPECT_FLOAT_EQ(label->GetColor().r,
                        kept ? WorkbenchList()->m_FoundColor.r : WorkbenchList()->m_NotFoundColor.r);
    }
    ASSERT_NO_FATAL_FAILURE(FindTheThing("Bell"));
    EXPECT_EQ(round->GetFoundItems(), 6);

    // The lid comes back as it was left, once, and opens where it was.
    ASSERT_TRUE(Lid());
    std::vector<HierarchyObjectPtr> loaded;
    CHierarchy::CollectSubtree(OnTheWorkbench<CWidget>("ReliefSpot"), loaded);
    EXPECT_EQ(std::count_if(loaded.begin(), loaded.end(),
                            [](const HierarchyObjectPtr& o) {
                                return CastByClassDescriptor<CHOReliefMinigame>(o) != nullptr;
                            }),
              1);
    EXPECT_EQ(Lid()->m_SaveString, board);
    EXPECT_FALSE(round->IsHoMinigameShown());
    ASSERT_NO_FATAL_FAILURE(ClickTheCandleBox());
    ASSERT_TRUE(round->IsHoMinigameShown());
    EXPECT_EQ(Lid()->m_SaveString, board) << "a resumed lid is not muddled again";

    ASSERT_NO_FATAL_FAILURE(PutTheLidRight());
    Play(1.0);
    EXPECT_FALSE(Lid()) << "the lid's frame is gone with it";
    EXPECT_FALSE(round->IsRunning());
    EXPECT_TRUE(round->IsCompleted(false)) << "the round counts as done and does not start again";
    EXPECT_FALSE(Thing("Glasses")->IsFound()) << "the things left on the bench stay unfound";
    ASSERT_NO_FATAL_FAILURE(TakeTheCandleFromItsWindow()) << "the lid put right gives the candle";
    EXPECT_FALSE(OnTheWorkbench<CWidget>("CandleBox")->IsVisibleInTree())
        << "the box has nothing more to open";
    ASSERT_NO_FATAL_FAILURE(LeaveTheWorkbench());
    EXPECT_FALSE(WorkbenchSwitcher()->IsInteractive());
    ASSERT_NO_FATAL_FAILURE(LeaveTheShed());
    ASSERT_NO_FATAL_FAILURE(LeaveTheGarden());
    EXPECT_TRUE(Quit());
}

// Five things found, then a kill -9 a few seconds or a while after the last find, with no way out of the
// round in between: after the next start the round goes on in the workbench with the five finds kept, off the
// bench and greyed out in the list, and the next find counts on from them.
struct DemoWorkbenchKillTest : DemoWorkbenchTest, ::testing::WithParamInterface<double> {};

TEST_P(DemoWorkbenchKillTest, FindsAreKeptByAKillAfterThemAndTheRoundGoesOn)
{
    ASSERT_NO_FATAL_FAILURE(ComeToTheWorkbench());
    const std::vector<std::string> found{"Hammer", "Cup", "Apple", "Button", "Feather"};
    for (const std::string& name : found)
        ASSERT_NO_FATAL_FAILURE(FindTheThing(name));
    ASSERT_EQ(WorkbenchRound()->GetFoundItems(), 5);
    Play(GetParam());

    ASSERT_NO_FATAL_FAILURE(AbandonAndStartAgain());
    ASSERT_NO_FATAL_FAILURE(StartAt("Workbench"));
    std::shared_ptr<CHOInstance> round = WorkbenchRound();
    ASSERT_TRUE(round);
    EXPECT_TRUE(round->IsRunning()) << "the round goes on";
    EXPECT_EQ(round->GetFoundItems(), 5);
    for (const std::string& name : ThingNames()) {
        SCOPED_TRACE(name);
        const bool kept = std::find(found.begin(), found.end(), name) != found.end();
        EXPECT_EQ(Thing(name)->IsFound(), kept);
        EXPECT_EQ(Thing(name)->IsVisibleInTree(), !kept);
        std::shared_ptr<CLabel> label = LabelOf(name);
        ASSERT_TRUE(label);
        EXPECT_FLOAT_EQ(label->GetColor().r,
                        kept ? WorkbenchList()->m_FoundColor.r : WorkbenchList()->m_NotFoundColor.r);
    }
    ASSERT_NO_FATAL_FAILURE(FindTheThing("Bell"));
    EXPECT_EQ(round->GetFoundItems(), 6);
}

INSTANTIATE_TEST_SUITE_P(SecondsAfterTheFinds, DemoWorkbenchKillTest, ::testing::Values(3.0, 20.0),
                         [](const ::testing::TestParamInfo<double>& info) {
                             return std::to_string(int(info.param)) + "s";
                         });

} // namespace

// The item-choosing search and the label layout: seeded searches over maps read from XML (the same seed
// gives the same choice, every game gets its required names and fitting labels, own names head their
// slices), the layout scores, the old quota choice, and the column layout of the labels.
#include "game/hidden_objects/ho_effects.h"
#include "game/hidden_objects/ho_find_logic.h"
#include "game/hidden_objects/ho_instance.h"
#include "game/hidden_objects/ho_inventory.h"
#include "game/hidden_objects/ho_item.h"
#include "game/scene/scene_fixture.h"
#include "support/map_xml.h"
#include "support/test_engine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace HoFindLogicTest {

using namespace Tovik;
using namespace TovikTest;

std::string G(int n)
{
    return Guid(139, n);
}

// A scene with two games (required 3 and 4; the first owns two items named KEY), a pool of the given
// names with difficulties cycling 0, 0, 1, 2, and an inventory whose label area is 600 x 80.
std::string Scene(const std::vector<std::string>& poolNames, int required1 = 3, int required2 = 4)
{
    auto item = [](const std::string& object, int id, const std::string& name, int difficulty) {
        return Object(object, "CHOItem", G(id),
                      Property("HO Item name", name) +
                          Property("Item difficulty", std::to_string(difficulty)));
    };
    std::string pool;
    const int cycle[] = {0, 0, 1, 2};
    for (size_t i = 0; i < poolNames.size(); ++i)
        pool += item("Pool" + std::to_string(i), 100 + int(i), poolNames[i], cycle[i % 4]);
    const std::string first = Object("First", "CHOInstance", G(10),
                                     Property("HO Scene Root", G(3)) + Property("Order Number", "1") +
                                         Property("HO Required Items count", std::to_string(required1)),
                                     item("KeyA", 11, "KEY", 0) + item("KeyB", 12, "KEY", 0));
    const std::string second = Object("Second", "CHOInstance", G(20),
                                      Property("HO Scene Root", G(3)) + Property("Order Number", "2") +
                                          Property("HO Required Items count", std::to_string(required2)));
    const std::string inventory =
        Object("Inventory", "CHOInventory", G(30),
               Property("Width", "600") + Property("Height", "80") + Property("Use old logic", "0") +
                   Property("Max label columns count", "3"));
    return Map(Object("Hall", "CHierarchyRoot", G(1), "",
                      Object("Scene", "CPanel", G(3), "", first + second + pool) + inventory));
}

std::vector<std::string> Names(int count)
{
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back("THING" + std::to_string(i));
    return names;
}

// Ten pixels a character, lines 20 high.
SHOLabelMeasure TenPerCharacter()
{
    SHOLabelMeasure measure;
    measure.width = [](const std::string& text) { return 10.0f * float(text.size()); };
    measure.height = 20;
    return measure;
}

class HoFindLogicTest : public ::testing::Test {
protected:
    TestEngine engine;
    std::shared_ptr<CHierarchy> map;

    void SetUp() override
    {
        ASSERT_TRUE(SceneTest::SceneClassesReady());
        engine.Start();
    }
    void TearDown() override
    {
        if (map)
            map->Shutdown();
    }
    void Load(const std::string& text)
    {
        if (map)
            map->Shutdown();
        map = SceneTest::LoadMapXml(text);
        ASSERT_TRUE(map);
    }
    std::shared_ptr<CHOInstance> Game(const std::string& name)
    {
        return CastByClassDescriptor<CHOInstance>(map->FindObjectByPath("Hall.Scene." + name));
    }
    std::shared_ptr<CHOInventory> Inventory()
    {
        return CastByClassDescriptor<CHOInventory>(map->FindObjectByPath("Hall.Inventory"));
    }
    // The object names each game was given, after one search with the seed.
    std::map<std::string, std::vector<std::string>> Solve(unsigned seed, const SHOLabelMeasure& measure)
    {
        srand(seed);
        std::shared_ptr<CHOItemFindLogic> logic = Inventory()->GetItemFindLogic();
        EXPECT_TRUE(logic);
        if (!logic)
            return {};
        logic->SetMeasure(measure);
        logic->Solve(map);
        std::map<std::string, std::vector<std::string>> chosen;
        for (const char* name : {"First", "Second"}) {
            std::vector<std::weak_ptr<CHOItemBase>> items;
            Game(name)->CollectItemsToCollect(items);
            for (const std::weak_ptr<CHOItemBase>& item : items)
                chosen[name].push_back(item.lock() ? item.lock()->GetName() : "(none)");
        }
        return chosen;
    }
};

TEST_F(HoFindLogicTest, TheSameSeedGivesTheSameChoiceAndEveryGameGetsItsNames)
{
    Load(Scene(Names(12)));
    const auto chosen = Solve(11, TenPerCharacter());
    Load(Scene(Names(12)));
    EXPECT_EQ(Solve(11, TenPerCharacter()), chosen);

    for (int seed : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE(seed);
        Load(Scene(Names(12)));
        const auto list = Solve(unsigned(seed), TenPerCharacter());
        // The first game shows KEY (its two objects) and two pool names; the second four pool names.
        ASSERT_EQ(list.at("First").size(), 4u);
        EXPECT_EQ(list.at("First")[0], "KeyA");
        EXPECT_EQ(list.at("First")[1], "KeyB");
        ASSERT_EQ(list.at("Second").size(), 4u);
        std::set<std::string> all(list.at("First").begin(), list.at("First").end());
        all.insert(list.at("Second").begin(), list.at("Second").end());
        EXPECT_EQ(all.size(), 8u) << "no object serves two games";
        EXPECT_EQ(Game("First")->GetRealItemsToFind(), 4);
        EXPECT_TRUE(Game("Second")->AreItemsAssigned());
        for (const char* name : {"First", "Second"}) {
            std::vector<std::weak_ptr<CHOItemBase>> items;
            Game(name)->CollectItemsToCollect(items);
            for (const std::weak_ptr<CHOItemBase>& item : items)
                EXPECT_EQ(item.lock()->GetInstance(), Game(name));
        }
    }
}

TEST_F(HoFindLogicTest, GamesThatHoldTheirItemsKeepThemWhenTheSearchRunsAgain)
{
    Load(Scene(Names(12)));
    const auto chosen = Solve(3, TenPerCharacter());
    const auto again = Solve(99, TenPerCharacter());
    EXPECT_EQ(again, chosen);
}

TEST_F(HoFindLogicTest, ThePoolLacksTheNamesOfBoundObjectsAndNamesAlikeCountAsOneWithTheirCounter)
{
    Load(Scene({"KEY", "CUP", "CUP", "CUP", "RING"}));
    std::shared_ptr<CHOItemFindLogic> logic = Inventory()->GetItemFindLogic();
    ASSERT_TRUE(logic);
    logic->SetMeasure(TenPerCharacter());
    const auto pool = logic->BuildPool(Game("First"), false);
    std::vector<std::string> names;
    for (const auto& item : pool)
        names.push_back(item->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"Pool1", "Pool2", "Pool3", "Pool4"}))
        << "a free KEY is left out";
    const auto records = logic->BuildFindItems(pool);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_FLOAT_EQ(records[0]->Width, 10.0f * float(std::string("CUP 3/3").size()));
    EXPECT_FLOAT_EQ(records[1]->Width, 40.0f);
    EXPECT_EQ(logic->BuildPool(Game("First"), true).size(), 5u) << "the quota choice takes every free object";
}

FindItemPtr Name(float width, int cls = 0, int height = 20)
{
    auto item = std::make_shared<CHOItemFindItem>();
    item->Width = width;
    item->Height = height;
    item->Class = cls;
    return item;
}

TEST_F(HoFindLogicTest, TheLayoutScoreIsTheSlackOfTheFirstFittingLayoutOrTheSmallestOverflow)
{
    SHOFindLayout layout;
    layout.areaWidth = 300.0f;
    layout.areaHeight = 60.0f;
    layout.maxColumns = 3;
    layout.spacing = 0.5f;
    layout.minLine = 0.2f;
    struct Case {
        const char* name;
        std::vector<float> widths;
        float score;
    } cases[] = {
        {"two short names in two columns leave 175 of slack", {50, 50}, 175.0f},
        {"six names in three columns of two rows leave 140", {40, 40, 40, 40, 40, 40}, 140.0f},
        {"two columns too wide and one column too tall score the overflow", {200, 100, 100}, -75.0f},
        {"a layout too tall for every count is not scored", {290, 290, 290}, -1000.0f},
        {"names wider than the area try no column count", {400, 400}, -1000.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<FindItemPtr> slice;
        for (float w : c.widths)
            slice.push_back(Name(w));
        EXPECT_FLOAT_EQ(CHOItemFindSearch::EvaluateLayout(slice, layout), c.score);
    }
    EXPECT_FLOAT_EQ(CHOItemFindSearch::EvaluateLayout({}, layout), -1000.0f);
    // Without widths (no label font) no column count is tried.
    EXPECT_FLOAT_EQ(CHOItemFindSearch::EvaluateLayout({Name(0), Name(0)}, layout), -1000.0f);
}

TEST_F(HoFindLogicTest, AFittingSliceWithTheWantedMixScoresOneAndOwnNamesSpillIntoTheNextSlice)
{
    SHOFindSpace space;
    space.layout.areaWidth = 1000.0f;
    space.layout.areaHeight = 1000.0f;
    space.layout.maxColumns = 10;
    space.required = {10};
    space.constraints = {{}};
    std::vector<FindItemPtr> pool;
    for (int cls : {0, 0, 0, 0, 0, 0, 0, 1, 1, 2})
        pool.push_back(Name(30.0f, cls));
    CHOItemFindSearch search(1, 2, pool, space);
    CHOItemFindSolution solution;
    solution.Order = pool;
    EXPECT_FLOAT_EQ(search.Score(solution), 1.0f);

    // Three own names of a game that shows two: the third heads the next game's slice.
    SHOFindSpace two;
    two.required = {2, 2};
    const FindItemPtr a = Name(10), b = Name(10), c = Name(10), p = Name(10), q = Name(10);
    two.constraints = {{a, b, c}, {}};
    const std::vector<FindItemPtr> order{p, q};
    EXPECT_EQ(two.SliceForInstance(order, 0, 2), (std::vector<FindItemPtr>{c, b}));
    EXPECT_EQ(two.SliceForInstance(order, 2, 2), (std::vector<FindItemPtr>{a, p}));
}

TEST_F(HoFindLogicTest, TheQuotaChoiceFollowsTheDifficultySharesAndTakesNamesAlikeTogether)
{
    Load(Scene(Names(40), 12));
    srand(5);
    std::shared_ptr<CHOInstance> first = Game("First");
    std::vector<std::weak_ptr<CHOItemBase>> list;
    Inventory()->GetItemFindLogic()->SolveOldLogic(first, list);
    int classes[3] = {0, 0, 0};
    for (const std::weak_ptr<CHOItemBase>& entry : list) {
        std::shared_ptr<CHOItemBase> item = entry.lock();
        ASSERT_TRUE(item);
        EXPECT_EQ(item->GetInstance(), first);
        ++classes[item->GetDifficulty() == 0 ? 0 : (item->GetDifficulty() == 1 ? 1 : 2)];
    }
    // Twelve names: the keys (class 0) and eleven more; of the thirteen objects 20 % and 10 %, rounded half
    // up, are of classes 1 and 2.
    EXPECT_EQ(int(list.size()), 13);
    EXPECT_EQ(classes[0], 9);
    EXPECT_EQ(classes[1], 3);
    EXPECT_EQ(classes[2], 1);
    EXPECT_EQ(first->GetRealItemsToFind(), 13);
    EXPECT_FALSE(first->AreItemsAssigned()) << "the quota choice runs again at every start";

    // The one name wanted falls to class 1, the second COIN; its twin of class 0 comes with it.
    Load(Scene({"RING", "COIN", "COIN"}, 2));
    srand(5);
    list.clear();
    Inventory()->GetItemFindLogic()->SolveOldLogic(Game("First"), list);
    std::vector<std::string> names;
    for (const std::weak_ptr<CHOItemBase>& entry : list)
        names.push_back(entry.lock()->GetDisplayName());
    EXPECT_EQ(names, (std::vector<std::string>{"KEY", "KEY", "COIN", "COIN"}));
}

// ---- the label layout ----------------------------------------------------------------------------------

// A layout that fits nowhere still never leaves labels on one another: the old logic keeps only places of
// their own, and labels wider than the area stand in one column.
TEST_F(HoFindLogicTest, LabelsAreLaidOutInColumnsAndTheFallbackStaysInsideTheLabels)
{
    struct Case {
        const char* name;
        int count;
        float width;
        float areaWidth;
        float areaHeight;
        bool oldLogic;
        // The labels start on places of their own (else all on one spot, as new labels do).
        bool ownPlaces;
        bool placed;
        size_t columns;
    } cases[] = {
        {"seven equal labels take four columns of two rows", 7, 100.0f, 900.0f, 60.0f, true, false, true, 4},
        {"a layout that does not fit keeps the old places with the old logic", 5, 300.0f, 1000.0f, 20.0f,
         true, true, false, 0},
        {"labels on one spot that do not fit fall back to columns with the old logic too", 5, 300.0f, 1000.0f,
         20.0f, true, false, true, 3},
        // Five labels in four columns of two rows: the pitch would be read from the seventh label, and the
        // fourth column stays empty.
        {"five labels that fit nowhere fall back to four columns", 5, 250.0f, 1000.0f, 20.0f, false, false,
         true, 3},
        {"labels wider than the area stand in one column", 3, 500.0f, 400.0f, 100.0f, false, false, true, 1},
        {"labels wider than the area on one spot, the old logic", 3, 500.0f, 400.0f, 100.0f, true, false,
         true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SLabelBox> boxes(size_t(c.count));
        std::vector<SLabelBox*> order;
        for (SLabelBox& box : boxes) {
            box.width = c.width;
            box.height = 20.0f;
            if (c.ownPlaces)
                box.position = vec2{float(order.size()) * 7.0f, 3.0f};
            order.push_back(&box);
        }
        SLabelLayoutSettings settings;
        settings.areaWidth = c.areaWidth;
        settings.areaHeight = c.areaHeight;
        settings.maxColumns = 4;
        settings.oldLogic = c.oldLogic;
        EXPECT_EQ(LayoutLabelBoxes(order, settings), c.placed);
        if (!c.placed) {
            for (size_t i = 0; i < boxes.size(); ++i)
                EXPECT_EQ(boxes[i].position, (vec2{float(i) * 7.0f, 3.0f})) << i;
            continue;
        }
        std::set<float> columns;
        for (const SLabelBox& box : boxes) {
            EXPECT_TRUE(box.placed);
            EXPECT_GE(box.position.x, 0.0f);
            EXPECT_LT(box.position.x, c.areaWidth);
            columns.insert(box.position.x);
        }
        EXPECT_EQ(columns.size(), c.columns);
    }
}

} // namespace HoFindLogicTest

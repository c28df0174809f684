// Diary objectives in a room read from XML: given and completed by the story's actions, their labels
// styled and laid out over the generation areas of pages that reuse the same areas, the generator's page
// events and status labels, and the records kept across a save and a restart (also into a hierarchy of
// another identifier scope, and from a damaged state chunk). Labels without a font keep their default
// height of 100, so every record is 200 high.
#include "core/stream_memory.h"
#include "game/diary/diary.h"
#include "game/diary/diary_fixture.h"
#include "game/diary/diary_objectives.h"
#include "reflection/delegate.h"
#include "reflection/serialize_binary.h"
#include "support/map_xml.h"
#include "widgets/label_variants.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace DiaryTest {

using namespace Tovik;
using TovikTest::Object;
using TovikTest::Property;

namespace {

// Identifiers count up from G(51) and objectives start at G(60), so at most nine heights fit
// before the numbers collide. An empty list gives an empty string, which RoomXml takes as a
// request for its two default areas.
std::string Areas(std::initializer_list<int> heights)
{
    std::string text;
    int n = 51;
    for (int height : heights) {
        text += Object("Area" + std::to_string(n - 51), "CDiaryPageGenerationArea", G(n),
                       Property("Width", "300") + Property("Height", std::to_string(height)));
        ++n;
    }
    return text;
}

// Takes G(60) to G(64). Five records of 200 are one more than the two default areas of 400 can
// hold, so the last needs a second page.
std::string FiveObjectives()
{
    std::string text;
    int n = 60;
    for (const char* name : {"One", "Two", "Three", "Four", "Five"})
        text += ObjectiveXml(name, n++);
    return text;
}

} // namespace

// The helpers look objects up by path in the current map on each call, so they stay usable after
// Restart, while pointers kept from before it do not.
class DiaryObjectivesTest : public DiaryFixture {
protected:
    std::shared_ptr<CDiaryPageGenerator> Generator() const
    {
        return Find<CDiaryPageGenerator>("Diary.Goals.Generator");
    }
    std::shared_ptr<CDiaryObjective> Objective(const std::string& name) const
    {
        return Find<CDiaryObjective>("Diary.Goals.Generator." + name);
    }
    void Give(const std::string& name) { Generator()->AddObjective(Objective(name)); }
    // Where the title of the objective sits: "<area>@<y>", "generator" when under the generator, "" when
    // gone.
    std::string Place(const std::string& name) const
    {
        // The empty entry stands for the generator itself and adds no path step. Only two areas
        // are searched, so a title in a third would count as gone.
        for (const char* parent : {"Area0", "Area1", ""}) {
            const std::string path = std::string("Room.Diary.Goals.Generator.") +
                                     (*parent ? std::string(parent) + "." : "") + "title_" + name;
            if (auto title = CastByClassDescriptor<CLabel>(map->FindObjectByPath(path)))
                return *parent ? std::string(parent) + "@" + std::to_string(int(title->GetPosition().y))
                               : std::string("generator");
        }
        return "";
    }
    std::shared_ptr<CLabel> Title(const std::string& name) const
    {
        for (const char* parent : {"Area0.", "Area1.", ""})
            if (auto title = CastByClassDescriptor<CLabel>(map->FindObjectByPath(
                    std::string("Room.Diary.Goals.Generator.") + parent + "title_" + name)))
                return title;
        return nullptr;
    }
};

// Two records fill an area: One at 0 and Two at 200, then Three and Four the same way in the
// second. Five finds nothing left in either, so a second page opens and starts again at the top of
// Area0. One and Five then share a place, and only visibility tells their pages apart.
TEST_F(DiaryObjectivesTest, ObjectivesFillTheAreasTopDownAndOpenPagesThatReuseThem)
{
    SRoom room;
    room.objectives = FiveObjectives();
    Load(room);
    TakeLog();
    for (const char* name : {"One", "Two", "Three", "Four", "Five"})
        Give(name);
    struct Case {
        const char* name;
        const char* place;
        bool shown;
    };
    const Case cases[] = {
        {"One", "Area0@0", false},   {"Two", "Area0@200", false}, // the second fits exactly (200 <= 200)
        {"Three", "Area1@0", false}, {"Four", "Area1@200", false}, {"Five", "Area0@0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Place(c.name), c.place);
        ASSERT_TRUE(Title(c.name));
        EXPECT_EQ(Title(c.name)->IsVisible(), c.shown);
        EXPECT_EQ(Objective(c.name)->GetState(), CDiaryObjective::kGiven);
    }
    std::shared_ptr<CDiaryPageGenerator> generator = Generator();
    EXPECT_EQ(generator->GetPageCount(), 2);
    EXPECT_EQ(generator->GetCurrentPageIndex(), 1);
    EXPECT_FLOAT_EQ(Find<CWidget>("Diary.Goals.Generator.Area0")->GetPivot().x, 0.0f);
    // Titles take the active style; the added label shows the prefix and the title.
    EXPECT_EQ(Title("Five")->GetText(), "goal_Five");
    EXPECT_FLOAT_EQ(Title("Five")->GetColor().r, 1.0f);
    EXPECT_FLOAT_EQ(Title("Five")->GetColor().g, 0.0f);
    EXPECT_EQ(Find<CLabel>("Added")->GetText(), "New: goal_Five");

    // Paging through the tab: the first page shows, the second hides.
    std::shared_ptr<CDiaryTab> goals = Find<CDiaryTab>("Diary.Goals");
    TakeLog();
    ASSERT_TRUE(goals->SetCurrentPage(0));
    EXPECT_TRUE(Title("One")->IsVisible());
    EXPECT_FALSE(Title("Five")->IsVisible());
    // With two pages, index 1 is the last and index 0 the first, so one step back logs both
    // events, leaving before reaching.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"OnLastPageLeaved_goals", "OnFirstPageReached_goals"}));
    EXPECT_EQ(Find<CLabel>("Diary.Goals.GoalNumber")->GetText(), "1");
}

TEST_F(DiaryObjectivesTest, AnObjectiveIsGivenOnceCompletedWithItsInactiveLookAndTellsTheDiary)
{
    Load({});
    TakeLog();
    ASSERT_TRUE(Run("GiveLantern"));
    ASSERT_TRUE(Run("GiveLantern"));
    EXPECT_EQ(Generator()->GetRecords().size(), 1u);
    std::vector<std::string> log = TakeLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "OnObjectiveAdded_goals"), 1);
    EXPECT_TRUE(Find<CDiary>("Diary")->HasUnreadContent());
    EXPECT_TRUE(Find<CDiaryButton>("Button")->IsNewContentWanted());

    ASSERT_TRUE(Run("FinishLantern"));
    EXPECT_EQ(Objective("Lantern")->GetState(), CDiaryObjective::kDone);
    // The open title style has green 0, so green 1 shows that the style was changed.
    EXPECT_FLOAT_EQ(Title("Lantern")->GetColor().g, 1.0f);
    EXPECT_EQ(Find<CLabel>("Completed")->GetText(), "Done: goal_lantern");
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"OnObjectiveCompleted_goals"}));
    // Completing one never given changes nothing.
    Generator()->CompleteObjective(Objective("Key"));
    EXPECT_EQ(Objective("Key")->GetState(), CDiaryObjective::kNotGiven);
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(DiaryObjectivesTest, AnObjectiveThatFitsNoAreaLeavesNoLabelsBehind)
{
    struct Case {
        const char* name;
        std::initializer_list<int> areas;
        const char* place;
        size_t records;
    };
    // A record needs 200. On a fresh page an area of exactly 200 is expected to be refused,
    // although 200 left over in a partly filled area is enough in the test above. In the last case
    // 300 passes but 150, the first area, does not, so the labels stay directly under the
    // generator.
    const Case cases[] = {
        {"no area", {}, "", 0},
        {"every area too small", {200, 150}, "", 0},
        // Passes the fit test on the second area, but a fresh page only tries the first: recorded, unplaced.
        {"fits only a later area", {150, 300}, "generator", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SRoom room;
        // An empty areas string would bring back the default pair, so a plain widget is passed to
        // leave the generator without any area.
        room.areas = c.areas.size() ? Areas(c.areas) : Object("Nothing", "CWidget", G(51), "");
        Load(room);
        Give("Lantern");
        // Labels are named after the objective object, Lantern, and not after its title text
        // goal_lantern, so the lower-case lookup finds nothing.
        EXPECT_EQ(Place("lantern"), "");
        EXPECT_EQ(Place("Lantern"), c.place);
        EXPECT_EQ(Generator()->GetRecords().size(), c.records);
        EXPECT_EQ(Objective("Lantern")->GetState(),
                  c.records ? CDiaryObjective::kGiven : CDiaryObjective::kNotGiven);
        // With no record the description label must be gone as well; with one, this line accepts
        // either outcome.
        EXPECT_FALSE(map->FindObjectByPath("Room.Diary.Goals.Generator.desc_Lantern") && c.records == 0);
        map->Shutdown();
        map.reset();
    }
}

TEST_F(DiaryObjectivesTest, GivenAndCompletedObjectivesAreKeptAcrossARestart)
{
    // Scope 5 reads the saved bytes into a map of another identifier scope, where the stored
    // references must still find their labels and objectives.
    for (int scope : {0, 5}) {
        SCOPED_TRACE(scope);
        SRoom room;
        room.objectives = FiveObjectives();
        Load(room);
        for (const char* name : {"One", "Two", "Three", "Four", "Five"})
            Give(name);
        Generator()->CompleteObjective(Objective("Two"));
        Restart(scope);
        std::shared_ptr<CDiaryPageGenerator> generator = Generator();
        ASSERT_TRUE(generator);
        ASSERT_EQ(generator->GetRecords().size(), 5u);
        for (const std::shared_ptr<CObjective>& record : generator->GetRecords()) {
            EXPECT_TRUE(record->GetTitleLabel());
            EXPECT_TRUE(record->GetObjective());
        }
        EXPECT_EQ(generator->GetPageCount(), 2);
        EXPECT_EQ(generator->GetCurrentPageIndex(), 1);
        EXPECT_EQ(Place("Four"), "Area1@200");
        EXPECT_TRUE(Title("Five")->IsVisible());
        EXPECT_FALSE(Title("One")->IsVisible());
        EXPECT_EQ(Objective("Two")->GetState(), CDiaryObjective::kDone);
        // A given objective is not given twice after the restart.
        Give("One");
        // One was given before the save, so a count still at 5 shows that giving it again after
        // the restart adds no record.
        EXPECT_EQ(generator->GetRecords().size(), 5u);
        map->Shutdown();
        map.reset();
    }
}

TEST_F(DiaryObjectivesTest, ADamagedStateChunkGivesNoRecordsAndReadsNothingBeyondIt)
{
    SRoom room;
    room.objectives = FiveObjectives();
    Load(room);
    Give("One");
    Give("Two");
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(Generator()->WriteCustomData(std::make_shared<CMemoryStreamWriter>(bytes)));
    // The objectives' chunk comes last: {size, id 2}, count, then 80 bytes per record; a word follows it as
    // the next data.
    ASSERT_GE(bytes.size(), 8u + 4u + 160u);
    // The chunk's header starts 172 bytes from the end: 8 for size and id, 4 for the count, 160
    // for two records. This holds only while exactly two objectives are given and nothing is
    // written after the chunk.
    const size_t base = bytes.size() - (8u + 4u + 160u);
    const uint32_t tail = 0xC0FFEEu;
    struct Case {
        const char* name;
        uint32_t count;
        size_t keep; // bytes of the chunk's payload kept (its size word says so too)
        size_t records;
    };
    // The payload is 4 bytes plus 80 per record. Two records need 164; three would need 244, more
    // than is there, and 84 holds only one of the two announced. The damaged cases expect no
    // records at all, not the ones that could still be read.
    const Case cases[] = {
        {"intact", 2, 164, 2},
        {"count beyond the chunk", 3, 164, 0},
        {"huge count", 0xFFFFFFFFu, 164, 0},
        {"chunk shorter than its count", 2, 84, 0},
        {"chunk without a count", 0, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<unsigned char> damaged(bytes.begin(), bytes.begin() + long(base + 8 + c.keep));
        const uint32_t size = uint32_t(c.keep);
        std::memcpy(damaged.data() + base, &size, 4);
        // With only 2 bytes kept, writing the count would run past the end of the vector.
        if (c.keep >= 4)
            std::memcpy(damaged.data() + base + 8, &c.count, 4);
        damaged.insert(damaged.end(), reinterpret_cast<const unsigned char*>(&tail),
                       reinterpret_cast<const unsigned char*>(&tail) + 4);
        auto fresh = CastByClassDescriptor<CDiaryPageGenerator>(
            map->CreateObjectByClassName("Fresh", "CDiaryPageGenerator", map->GetRoot()));
        ASSERT_TRUE(fresh);
        auto reader = std::make_shared<CMemoryStreamReader>(damaged, "generator.state");
        // Damage is not reported as a failure: the read still returns true and the generator just
        // has no records.
        EXPECT_TRUE(fresh->ReadCustomData(reader, GuidRemapMap()));
        EXPECT_EQ(fresh->GetRecords().size(), c.records);
        uint32_t next = 0;
        // Getting this word whole shows that the reader stands exactly at the chunk's end, neither
        // short of it nor past it.
        EXPECT_EQ(reader->Read(&next, 4), 4u);
        EXPECT_EQ(next, tail);
        map->GetRoot()->RemoveChild(fresh);
    }
}

TEST_F(DiaryObjectivesTest, ClickingATitleOpensItsPageInTheNotesTab)
{
    Load({});
    // Gate's associated page is G(22), the page "Three", which has the lowest number of 3, 5 and
    // 7.
    ASSERT_TRUE(Run("GiveGate"));
    std::shared_ptr<CLabel> title = Title("Gate");
    ASSERT_TRUE(title);
    SEventCallInfo info{title};
    Generator()->OnObjectiveClicked(info);
    EXPECT_EQ(Find<CDiaryTab>("Diary.Notes")->GetCurrentPage(), 0);
    // Moving to index 2 first makes the next call cause a visible change; the check above would
    // also pass if the tab had been on page 0 all along.
    ASSERT_TRUE(Find<CDiaryTab>("Diary.Notes")->SetCurrentPage(2));
    Generator()->OnObjectiveClicked(info);
    EXPECT_EQ(Find<CDiaryTab>("Diary.Notes")->GetCurrentPage(), 0); // "Three" is the first page
}

} // namespace DiaryTest

// An achievement's own progress (kept in 0..1, never lowered by play, reset for a new game unless
// persistent), its platform object built from the identifiers and the platforms that answer, the unified
// object's forwarding and releasing, and the notifier told of each completion.
#include "game/game_fixture.h"

#include "core/platform_services.h"
#include "core/zull.h"
#include "game/diary/achievement_container.h"
#include "game/diary/achievement_kinds.h"
#include "support/test_engine.h"

#include <cmath>
#include <vector>

namespace {

using namespace Tovik;

// What the fake platforms saw, in order.
struct SPlatformLog {
    // The fake services and achievements append here through a reference, so calls to different
    // platforms can be compared as one sequence. The notifier keeps its own list instead.
    std::vector<std::string> lines;
};

// Records the progress it is told but answers only with the two public fields, which a test sets
// by hand. As SetProgress leaves the progress field alone, a value read back must have been
// planted by the test.
class CFakeAchievement : public IAchievement {
public:
    CFakeAchievement(std::shared_ptr<IPlatformAchievementService> manager, std::string name,
                     SPlatformLog& log)
        : m_manager(std::move(manager)), m_name(std::move(name)), m_log(log)
    {
    }
    std::shared_ptr<IPlatformAchievementService> GetManager() override { return m_manager.lock(); }
    bool IsCompleted() override { return completed; }
    void SetProgress(float value) override
    {
        // Logged as a whole percentage, rounded so that float error cannot change the text: 0.4
        // becomes "40".
        m_log.lines.push_back(m_name + " progress " + std::to_string(int(std::lround(value * 100))));
    }
    float GetProgress() override { return progress; }

    bool completed = false;
    float progress = 0.0f;

private:
    // Weak because the service holds its latest achievement strongly in "made"; a shared pointer
    // back would keep both alive forever.
    std::weak_ptr<IPlatformAchievementService> m_manager;
    std::string m_name;
    SPlatformLog& m_log;
};

// CreateAchievement calls shared_from_this, so an instance must be owned by a shared_ptr, as
// CFakePlatforms arranges.
class CFakeAchievementService : public IPlatformAchievementService,
                                public std::enable_shared_from_this<CFakeAchievementService> {
public:
    CFakeAchievementService(int type, SPlatformLog& log) : m_type(type), m_log(log) {}
    void ClearAchievements() override {}
    std::shared_ptr<IAchievement> CreateAchievement(const std::string& identifier) override
    {
        // Logged before the refusal below, so a platform that does not know the identifier still
        // shows up as asked.
        m_log.lines.push_back("platform " + std::to_string(m_type) + " asked for " + identifier);
        if (!knows)
            return nullptr;
        made = std::make_shared<CFakeAchievement>(shared_from_this(), "p" + std::to_string(m_type), m_log);
        return made;
    }
    void Release(const std::shared_ptr<IAchievement>&) override
    {
        m_log.lines.push_back("platform " + std::to_string(m_type) + " released");
    }

    bool knows = true;
    // Only the latest achievement is kept, and Release does not clear it. Tests reach through it
    // to set what the platform answers.
    std::shared_ptr<CFakeAchievement> made;

private:
    int m_type;
    SPlatformLog& m_log;
};

class CFakeNotifier : public IAchievementNotifier {
public:
    void AchievementCompleted(const std::string& identifier) override { completed.push_back(identifier); }
    std::vector<std::string> completed;
};

class CFakePlatforms : public IPlatformServices {
public:
    explicit CFakePlatforms(SPlatformLog& log)
    {
        for (int type = 0; type < 3; ++type)
            services.push_back(std::make_shared<CFakeAchievementService>(type, log));
    }
    std::shared_ptr<IPlatformAchievementService> GetAchievementService(int type) override
    {
        // A type is also its index in services, so 0 to 2 find a fake and anything else gets null.
        return type >= 0 && type < 3 ? services[size_t(type)] : nullptr;
    }
    std::shared_ptr<IAchievementNotifier> GetAchievementNotifier() override { return notifier; }

    std::vector<std::shared_ptr<CFakeAchievementService>> services;
    std::shared_ptr<CFakeNotifier> notifier = std::make_shared<CFakeNotifier>();
};

class AchievementPlatformTest : public GameTest::GameFixture {
protected:
    TovikTest::TestEngine engine;
    // Declared before the platforms because the fakes refer to it: members are destroyed in
    // reverse order, so the log outlives this fixture's hold on them.
    SPlatformLog log;
    std::shared_ptr<CFakePlatforms> platforms;

    void SetUp() override
    {
        GameTest::GameFixture::SetUp();
        engine.Start();
        // Only created here. A test that wants platforms installs them with SetPlatformServices,
        // and the first test runs without.
        platforms = std::make_shared<CFakePlatforms>(log);
    }
    void TearDown() override
    {
        // Takes the fakes out of the engine while the log they write to still exists.
        if (GetEngine())
            GetEngine()->SetPlatformServices(nullptr);
        GameTest::GameFixture::TearDown();
    }
    std::shared_ptr<CBasicAchievement> Achievement(const std::string& name)
    {
        return MakeAs<CBasicAchievement>("CBasicAchievement", name);
    }
};

TEST_F(AchievementPlatformTest, ProgressOnlyRisesWithinZeroToOne)
{
    auto a = Achievement("Local");
    a->SetProgress(-2.0f);
    EXPECT_FLOAT_EQ(a->GetProgress(), 0.0f);
    a->SetProgress(0.5f);
    // Lower than the 0.5 already reached, so it is ignored.
    a->SetProgress(0.3f);
    EXPECT_FLOAT_EQ(a->GetProgress(), 0.5f);
    // NaN compares false with everything, so it could slip through a careless range check; the
    // stored 0.5 has to survive it.
    a->SetProgress(std::nanf(""));
    EXPECT_FLOAT_EQ(a->GetProgress(), 0.5f);
    // The largest float below 1. Completion has no tolerance, so even this is not enough.
    a->SetProgress(0.99999994f);
    EXPECT_FALSE(a->IsCompleted());
    a->SetProgress(1.7f);
    EXPECT_FLOAT_EQ(a->GetProgress(), 1.0f);
    EXPECT_TRUE(a->IsCompleted());

    // A new game resets an achievement, but not a persistent one, whose counting state stays too.
    auto persistent = Achievement("Persistent");
    persistent->m_Persistent = true;
    persistent->SetProgress(0.5f);
    persistent->m_RepetitionCount = 2;
    persistent->ResetProgress();
    EXPECT_FLOAT_EQ(persistent->GetProgress(), 0.5f);
    EXPECT_EQ(persistent->m_RepetitionCount, 2);
    a->ResetProgress();
    EXPECT_FLOAT_EQ(a->GetProgress(), 0.0f);
}

TEST_F(AchievementPlatformTest, ThePlatformObjectAsksThePrimaryPlatformFirstWithTheChosenIdentifier)
{
    GetEngine()->SetPlatformServices(platforms);
    struct Case {
        const char* name;
        int primary;
        const char* gameCenter;
        const char* facebook;
        std::vector<std::string> asked;
    };
    // The primary type is asked first, and one identifier goes to every platform: in the first
    // case type 0 also gets "fb" although a Game Center identifier is set.
    const std::vector<Case> cases = {
        {"Facebook first, with its identifier everywhere",
         2,
         "gc",
         "fb",
         {"platform 2 asked for fb", "platform 1 asked for fb", "platform 0 asked for fb"}},
        {"no Game Center identifier: the Facebook one",
         0,
         "",
         "fb",
         {"platform 0 asked for fb", "platform 1 asked for fb", "platform 2 asked for fb"}},
        {"no identifier: nobody is asked", 1, "", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.lines.clear();
        auto a = Achievement("Ids");
        a->m_PrimaryType = c.primary;
        a->m_GameCenterId = c.gameCenter;
        a->m_FacebookId = c.facebook;
        // Cleared again so that only the calls made by the explicit rebuild are compared, whatever
        // the setup above may have logged.
        log.lines.clear();
        a->RebuildPlatformAchievement();
        EXPECT_EQ(log.lines, c.asked);
        EXPECT_EQ(bool(a->GetPlatformAchievement()), !c.asked.empty());
        h->DeleteObject(a);
    }
}

TEST_F(AchievementPlatformTest, TheUnifiedObjectAnswersFromThePrimaryAndTellsEveryPlatform)
{
    GetEngine()->SetPlatformServices(platforms);
    // Type 0 refuses, so the unified object holds just types 2 and 1, in that order.
    platforms->services[0]->knows = false;
    auto a = Achievement("Shared");
    a->m_PrimaryType = 2;
    a->m_FacebookId = "fb";
    a->RebuildPlatformAchievement();
    ASSERT_TRUE(a->GetPlatformAchievement());
    log.lines.clear();
    a->SetProgress(0.4f);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"p2 progress 40", "p1 progress 40"}));
    // Completion and progress come from the primary platform object only.
    platforms->services[1]->made->completed = true;
    // Type 1 reports completion, but the primary is type 2, which does not yet.
    EXPECT_FALSE(a->IsCompleted());
    platforms->services[2]->made->completed = true;
    EXPECT_TRUE(a->IsCompleted());
    platforms->services[2]->made->progress = 0.25f;
    // Pulling takes over the primary's value even when it is lower: 0.4 was set above and 0.25 is
    // read afterwards, which SetProgress would have refused.
    a->PullProgress();
    EXPECT_FLOAT_EQ(a->GetProgress(), 0.25f);
    // Dropping the object releases each platform object through its own platform, first to last.
    log.lines.clear();
    a->DetachAll();
    EXPECT_FALSE(a->GetPlatformAchievement());
    EXPECT_EQ(log.lines, (std::vector<std::string>{"platform 2 released", "platform 1 released"}));

    UnifiedAchievement empty;
    // With no platform objects to forward to, Init reports failure.
    EXPECT_FALSE(empty.Init({}));
}

TEST_F(AchievementPlatformTest, TheNotifierHearsOfEachCompletion)
{
    GetEngine()->SetPlatformServices(platforms);
    // Every platform refuses, so the achievement has no platform object and the notifier must be
    // told without one.
    platforms->services[0]->knows = platforms->services[1]->knows = platforms->services[2]->knows = false;
    auto container = MakeAs<CAchievementContainer>("CAchievementContainer", "Container");
    auto a = MakeAs<CBasicAchievement>("CBasicAchievement", "Hints", container);
    a->m_Type = kAchVerbUse;
    a->m_Category = kAchSubjectHint;
    a->m_GameCenterId = "hints";
    a->RebuildPlatformAchievement();
    EXPECT_EQ(a->GetIdentifier(), "hints");
    // The event's type and category both match the achievement's, and this single event is enough
    // to complete it.
    EXPECT_TRUE(container->OnGameEvent(SGameEvent(SGameEvent(kAchVerbUse, kAchSubjectHint), 3.0f)));
    // Comparing the whole list also proves that the completion was announced exactly once.
    EXPECT_EQ(platforms->notifier->completed, std::vector<std::string>{"hints"});
    // A disabled container judges nothing.
    auto b = MakeAs<CBasicAchievement>("CBasicAchievement", "More", container);
    // Set up with the same type and category as the first, which one event completed, so the
    // disabled container is what keeps this one from completing.
    b->m_Type = kAchVerbUse;
    b->m_Category = kAchSubjectHint;
    container->m_Enabled = false;
    EXPECT_FALSE(container->OnGameEvent(SGameEvent(SGameEvent(kAchVerbUse, kAchSubjectHint), 4.0f)));
    EXPECT_FALSE(b->IsCompleted());
}

} // namespace

// The background loader and saver: the gate, refused requests, listeners, the one-job-at-a-time rule, and
// a background load into one hierarchy while another one updates.
#include "hierarchy/io_manager.h"

#include "core/async_task.h"
#include "core/stream_memory.h"
#include "core/xml.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object.h"
#include "hierarchy/register_hierarchy.h"
#include "platform/thread.h"
#include "reflection/class_binder.h"
#include "reflection/register_reflection.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace Tovik {

// An object whose after-load hook can be held, so a job stays running as long as a test needs.
class CIOTestObject : public CHierarchyObject {
    TOVIK_CLASS(CIOTestObject, CHierarchyObject)
public:
    static std::atomic<CEvent*> s_hold;
    static std::atomic<int> s_postLoads;
    // Objects whose destructor has ended; with s_slowEnd set each destructor takes 30 ms first, so a
    // destruction that is still under way when the manager reports idle shows.
    static std::atomic<int> s_ended;
    static std::atomic<bool> s_slowEnd;
    int m_updates = 0;
    ~CIOTestObject() override
    {
        if (s_slowEnd.load())
            SleepMs(30);
        ++s_ended;
    }
    void PostLoad() override
    {
        ++s_postLoads;
        if (CEvent* hold = s_hold.load())
            hold->Wait();
    }
    void Update(float dt) override
    {
        ++m_updates;
        CHierarchyObject::Update(dt);
    }
};
std::atomic<CEvent*> CIOTestObject::s_hold{nullptr};
std::atomic<int> CIOTestObject::s_postLoads{0};
std::atomic<int> CIOTestObject::s_ended{0};
std::atomic<bool> CIOTestObject::s_slowEnd{false};

TOVIK_IMPLEMENT_CLASS(CIOTestObject, 0) {}

} // namespace Tovik

using namespace Tovik;

namespace {

void InitOnce()
{
    static bool done = [] {
        RegisterReflectionClasses();
        RegisterHierarchyClasses();
        RegisterHierarchyObjectClasses();
        CIOTestObject::GetStaticClass();
        return InitializeReflection();
    }();
    (void)done;
}

class Listener : public IIOListener {
public:
    std::atomic<int> started{0}, notStarted{0}, finished{0};
    void OnLoadStarted(const std::shared_ptr<IIOManager>&) override { ++started; }
    void OnLoadNotStarted(const std::shared_ptr<IIOManager>&) override { ++notStarted; }
    void OnLoadFinished(const std::shared_ptr<IIOManager>&) override { ++finished; }
};

// A map document with a root and count CIOTestObject children.
std::shared_ptr<IXMLNode> MakeDocument(int count)
{
    auto doc = CreateXmlNode();
    doc->SetName("HIERARCHY");
    auto root = doc->AddChild();
    root->SetName("OBJECT");
    root->SetAttribute("NAME", "root");
    root->SetAttribute("CLASSNAME", "CHierarchyRoot");
    root->SetAttribute("GUID", FormatGuidText(ZULL_GUID::Generate()));
    for (int i = 0; i < count; ++i) {
        auto o = root->AddChild();
        o->SetName("OBJECT");
        o->SetAttribute("NAME", "item" + std::to_string(i));
        o->SetAttribute("CLASSNAME", "CIOTestObject");
        o->SetAttribute("GUID", FormatGuidText(ZULL_GUID::Generate()));
    }
    return doc;
}

// A memory writer whose first write waits for the test's event, so a save stays running while a test
// needs.
class HeldWriter : public IStreamWriter {
public:
    HeldWriter(std::vector<unsigned char>& bytes, CEvent& hold) : m_inner(bytes), m_hold(hold) {}
    using IStreamWriter::Write;
    unsigned int Write(const void* data, unsigned int size) override
    {
        if (!m_waited) {
            m_waited = true;
            m_hold.Wait();
        }
        return m_inner.Write(data, size);
    }
    unsigned int Tell() override { return m_inner.Tell(); }
    unsigned int WriteAt(const void* data, unsigned int size, unsigned int position) override
    {
        return m_inner.WriteAt(data, size, position);
    }

private:
    CMemoryStreamWriter m_inner;
    CEvent& m_hold;
    bool m_waited = false;
};

class IOManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitOnce();
        manager = CIOManager::GetInstance();
    }
    void TearDown() override
    {
        manager->WaitUntilIdle();
        manager->ClearListeners();
        CIOTestObject::s_hold = nullptr;
    }
    std::shared_ptr<CIOManager> manager;
};

} // namespace

TEST_F(IOManagerTest, NewManagerIsIdleAndInstanceIsShared)
{
    EXPECT_FALSE(manager->IsBusy());
    EXPECT_FALSE(manager->IsBusy());
    manager->WaitUntilIdle();
    EXPECT_FALSE(manager->IsBusy());
    EXPECT_EQ(CIOManager::GetInstance(), manager);
    EXPECT_NE(manager->CreateTask(), nullptr);
}

TEST_F(IOManagerTest, RefusedRequestsGiveTheGateBack)
{
    auto h = CHierarchy::Create(false);
    EXPECT_FALSE(manager->Save(h, nullptr));
    EXPECT_FALSE(manager->Load(nullptr, "x.zullmap", true));
    EXPECT_FALSE(manager->RunLoadHooks(nullptr));
    EXPECT_FALSE(manager->IsBusy());
    // A following request starts at once.
    EXPECT_TRUE(manager->LoadXmlDoc(h, MakeDocument(3), true));
    manager->WaitUntilIdle();
    EXPECT_EQ(h->GetRoot()->GetChildCount(), 3u);
}

TEST_F(IOManagerTest, ListenersAreKeptOnceAndHearLoads)
{
    auto listener = std::make_shared<Listener>();
    manager->AddListener(listener);
    manager->AddListener(listener);
    manager->RemoveListener(std::make_shared<Listener>());
    auto h = CHierarchy::Create(false);
    ASSERT_TRUE(manager->LoadXmlDoc(h, MakeDocument(1), true));
    manager->WaitUntilIdle();
    EXPECT_EQ(listener->started.load(), 1);
    EXPECT_EQ(listener->finished.load(), 1);
    EXPECT_EQ(listener->notStarted.load(), 0);
    manager->RemoveListener(listener);
    ASSERT_TRUE(manager->RunLoadHooks(h));
    manager->WaitUntilIdle();
    EXPECT_EQ(listener->started.load(), 1);
}

TEST_F(IOManagerTest, SecondRequestWaitsForTheRunningJob)
{
    auto h = CHierarchy::Create(false);
    ASSERT_TRUE(manager->LoadXmlDoc(h, MakeDocument(1), true));
    manager->WaitUntilIdle();
    CEvent hold;
    ASSERT_TRUE(hold.Create(true, false));
    CIOTestObject::s_hold = &hold;
    ASSERT_TRUE(manager->RunLoadHooks(h));
    EXPECT_TRUE(manager->IsBusy());
    std::atomic<bool> secondReturned{false};
    std::thread second([&] {
        EXPECT_TRUE(manager->RunLoadHooks(h));
        secondReturned = true;
    });
    SleepMs(30);
    EXPECT_FALSE(secondReturned.load());
    CIOTestObject::s_hold = nullptr;
    hold.Set();
    second.join();
    EXPECT_TRUE(secondReturned.load());
    manager->WaitUntilIdle();
    EXPECT_FALSE(manager->IsBusy());
    hold.Close();
}

TEST_F(IOManagerTest, HierarchyUnderBackgroundJobIsNotUpdatedWhileOthersAre)
{
    auto loading = CHierarchy::Create(false);
    auto other = CHierarchy::Create(false);
    ASSERT_TRUE(manager->LoadXmlDoc(loading, MakeDocument(2), true));
    manager->WaitUntilIdle();
    other->LoadXmlDoc(MakeDocument(2), true);
    auto busyChild = std::static_pointer_cast<CIOTestObject>(loading->GetRoot()->GetChildObject(0));
    auto otherChild = std::static_pointer_cast<CIOTestObject>(other->GetRoot()->GetChildObject(0));

    CEvent hold;
    ASSERT_TRUE(hold.Create(true, false));
    CIOTestObject::s_hold = &hold;
    ASSERT_TRUE(manager->RunLoadHooks(loading));
    EXPECT_TRUE(loading->IsBackgroundJobRunning());
    for (int i = 0; i < 10; ++i) {
        loading->Update(0.1f);
        other->Update(0.1f);
    }
    EXPECT_EQ(busyChild->m_updates, 0);
    EXPECT_FLOAT_EQ(loading->GetTime(), 0.0f);
    EXPECT_EQ(otherChild->m_updates, 10);
    CIOTestObject::s_hold = nullptr;
    hold.Set();
    manager->WaitUntilIdle();
    EXPECT_FALSE(loading->IsBackgroundJobRunning());
    loading->Update(0.1f);
    EXPECT_EQ(busyChild->m_updates, 1);
    hold.Close();
}

TEST_F(IOManagerTest, BackgroundLoadWhileMainThreadUpdatesAnotherHierarchy)
{
    auto loading = CHierarchy::Create(false);
    auto other = CHierarchy::Create(false);
    other->LoadXmlDoc(MakeDocument(50), true);
    auto document = MakeDocument(3000);
    ASSERT_TRUE(manager->LoadXmlDoc(loading, document, true));
    int frames = 0;
    while (manager->IsBusy()) {
        other->Update(0.01f);
        other->CreateObjectByClassName("spawned" + std::to_string(frames), "CIOTestObject", nullptr);
        ++frames;
        SleepMs(1);
    }
    manager->WaitUntilIdle();
    EXPECT_EQ(loading->GetRoot()->GetChildCount(), 3000u);
    EXPECT_EQ(other->GetRoot()->GetChildCount(), 50u + unsigned(frames));
}

TEST_F(IOManagerTest, SaveRunsOnTheSaverThread)
{
    auto h = CHierarchy::Create(false);
    h->LoadXmlDoc(MakeDocument(4), true);
    std::vector<unsigned char> bytes;
    auto writer = std::make_shared<CMemoryStreamWriter>(bytes);
    ASSERT_TRUE(manager->Save(h, writer));
    manager->WaitUntilIdle();
    ASSERT_GT(bytes.size(), 12u);
    auto copy = CHierarchy::Create(false);
    copy->LoadBinaryStream(std::make_shared<CMemoryStreamReader>(bytes, "saved"), true);
    EXPECT_EQ(copy->GetRoot()->GetChildCount(), 4u);
}

// A hierarchy handed to the worker alone is gone once the manager is idle: the worker lets go of it
// before it opens the gate, so its destruction never runs on a worker the process has stopped waiting for
// (at exit, after the static objects it uses are gone).
TEST_F(IOManagerTest, HierarchyLeftToTheWorkerIsGoneWhenIdle)
{
    const struct {
        const char* name;
        bool save;
    } cases[] = {{"load", false}, {"save", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<unsigned char> bytes;
        auto h = CHierarchy::Create(false);
        h->LoadXmlDoc(MakeDocument(2), true);
        CEvent hold;
        ASSERT_TRUE(hold.Create(true, false));
        if (!c.save)
            CIOTestObject::s_hold = &hold;
        ASSERT_TRUE(c.save ? manager->Save(h, std::make_shared<HeldWriter>(bytes, hold))
                           : manager->RunLoadHooks(h));
        const int endedBefore = CIOTestObject::s_ended.load();
        CIOTestObject::s_slowEnd = true;
        h.reset();
        CIOTestObject::s_hold = nullptr;
        hold.Set();
        manager->WaitUntilIdle();
        EXPECT_EQ(CIOTestObject::s_ended.load() - endedBefore, 2);
        CIOTestObject::s_slowEnd = false;
        hold.Close();
    }
}

TEST(IOManagerInstance, NewManagerAfterEveryHolderReleased)
{
    std::weak_ptr<CIOManager> weak;
    {
        auto a = CIOManager::GetInstance();
        weak = a;
    }
    // A worker of an earlier test may still be letting go of its reference: waited for, within a bound of the
    // wall clock that a busy machine's scheduling does not reach.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!weak.expired() && std::chrono::steady_clock::now() < giveUp)
        SleepMs(1);
    EXPECT_TRUE(weak.expired()) << "a worker still holds the manager after 30 s";
    auto b = CIOManager::GetInstance();
    EXPECT_NE(b, nullptr);
    EXPECT_FALSE(b->IsBusy());
}

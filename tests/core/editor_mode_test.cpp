// Tests of the editor-mode dispatcher: registration, expired listeners, suspension and changes of the
// listener list during a notification.
#include "core/editor_mode.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Tovik;

namespace {

// Sends notifications through CEditorModeDispatcher and checks who received them, in which order.
// The callbacks of RecordingListener end in Note, which adds "name:event" to a log shared by the
// listeners of a test, so the log's order is the order of delivery. The optional onNote hook then
// runs, which lets a listener alter the dispatcher's list in the middle of a notification. The
// fixture owns the log and the dispatcher, while the tests own the listeners, because the
// dispatcher doesn't keep them alive.
class RecordingListener : public IEditorModeListner {
public:
    explicit RecordingListener(std::vector<std::string>* log, std::string name)
        : m_log(log), m_name(std::move(name))
    {
    }
    void OnObjectRemoved(HierarchyObjectPtr) override { Note("removed"); }
    void OnObject(HierarchyObjectPtr) override { Note("object"); }
    void OnObjectChanged(HierarchyObjectPtr, HierarchyObjectPtr) override { Note("changed"); }
    void OnParentChanged(HierarchyObjectPtr, HierarchyObjectPtr, HierarchyObjectPtr) override
    {
        Note("parent");
    }
    void OnMovedUp(HierarchyObjectPtr) override { Note("up"); }
    void OnMovedDown(HierarchyObjectPtr) override { Note("down"); }
    void OnNameChanged(HierarchyObjectPtr) override { Note("name"); }
    // Keeps the level and the caption but not the third text: level 1 with "Missing class" and
    // "CFoo" becomes "message 1 Missing class".
    void OnMessage(int level, const std::string& caption, const std::string&) override
    {
        Note("message " + std::to_string(level) + " " + caption);
    }

    // Empty unless a test sets it. A hook that uses its own listener should capture the pointer by
    // reference, because a copied shared pointer would make the listener own itself and never be
    // destroyed.
    std::function<void()> onNote;

private:
    // The entry is added before the hook runs, so it is in the log even if the hook removes this
    // listener.
    void Note(const std::string& what)
    {
        m_log->push_back(m_name + ":" + what);
        if (onNote)
            onNote();
    }
    // Not owned: the log must outlive the listener. It does here, since the fixture outlives the
    // locals of its test.
    std::vector<std::string>* m_log;
    std::string m_name;
};

struct EditorModeFixture : ::testing::Test {
    std::vector<std::string> log;
    CEditorModeDispatcher dispatcher;
    // The caller must hold the result. Passing it straight to AddListener would leave the
    // dispatcher with a listener that has already been destroyed.
    std::shared_ptr<RecordingListener> Make(const std::string& name)
    {
        return std::make_shared<RecordingListener>(&log, name);
    }
};

} // namespace

TEST_F(EditorModeFixture, EveryNotificationReachesListenersInOrder)
{
    auto a = Make("a");
    auto b = Make("b");
    dispatcher.AddListener(a);
    dispatcher.AddListener(b);
    // Adding a listener twice has no effect; otherwise a would show up twice for each event below.
    dispatcher.AddListener(a);
    // Null objects will do, because the recorder ignores the object arguments.
    dispatcher.OnObjectRemoved(nullptr);
    dispatcher.OnObject(nullptr);
    dispatcher.OnObjectChanged(nullptr, nullptr);
    dispatcher.OnParentChanged(nullptr, nullptr, nullptr);
    dispatcher.OnMovedUp(nullptr);
    dispatcher.OnMovedDown(nullptr);
    dispatcher.OnNameChanged(nullptr);
    dispatcher.OnMessage(1, "Missing class", "CFoo");
    // Eight notifications to two listeners make 16 entries. An event reaches both, in the order
    // they were added, before the next one starts.
    const std::vector<std::string> expected = {"a:removed",
                                               "b:removed",
                                               "a:object",
                                               "b:object",
                                               "a:changed",
                                               "b:changed",
                                               "a:parent",
                                               "b:parent",
                                               "a:up",
                                               "b:up",
                                               "a:down",
                                               "b:down",
                                               "a:name",
                                               "b:name",
                                               "a:message 1 Missing class",
                                               "b:message 1 Missing class"};
    EXPECT_EQ(log, expected);
}

TEST_F(EditorModeFixture, RemovedAndDestroyedListenersAreSkipped)
{
    auto a = Make("a");
    auto b = Make("b");
    auto c = Make("c");
    dispatcher.AddListener(a);
    dispatcher.AddListener(b);
    dispatcher.AddListener(c);
    dispatcher.RemoveListener(a);
    // Destroyed without being removed first: its entry in the dispatcher has expired and must be
    // passed over, while c after it is still reached.
    b.reset();
    dispatcher.OnNameChanged(nullptr);
    EXPECT_EQ(log, std::vector<std::string>{"c:name"});
    // Removing an unknown or empty listener is harmless.
    dispatcher.RemoveListener(Make("x"));
    dispatcher.RemoveListener(nullptr);
}

TEST_F(EditorModeFixture, SuspensionStopsAllButMessages)
{
    auto a = Make("a");
    dispatcher.AddListener(a);
    EXPECT_FALSE(dispatcher.AreNotificationsSuspended());
    dispatcher.SetNotificationsSuspended(true);
    dispatcher.OnNameChanged(nullptr);
    dispatcher.OnParentChanged(nullptr, nullptr, nullptr);
    // Messages get through the suspension, so errors are still reported while changes to objects
    // are kept quiet.
    dispatcher.OnMessage(2, "Wrong Resources Sets Group", "");
    EXPECT_EQ(log, std::vector<std::string>{"a:message 2 Wrong Resources Sets Group"});
    dispatcher.SetNotificationsSuspended(false);
    dispatcher.OnMovedUp(nullptr);
    EXPECT_EQ(log.back(), "a:up");
}

TEST_F(EditorModeFixture, ListenerMayChangeTheListDuringANotification)
{
    auto a = Make("a");
    auto b = Make("b");
    auto late = Make("late");
    dispatcher.AddListener(a);
    dispatcher.AddListener(b);
    // The list goes from a, b to a, b, late and then to b, late while the dispatcher is at index
    // 0. Index 1 is now late, so b misses this round, and the test checks just the first entry.
    a->onNote = [&] {
        dispatcher.AddListener(late);
        dispatcher.RemoveListener(a);
    };
    dispatcher.OnMovedDown(nullptr);
    // a removed itself at index 0, so the walk's next index lands on "late"; nothing crashes.
    EXPECT_EQ(log.front(), "a:down");
    log.clear();
    // By now a is out of the list, so its hook doesn't run again and the order is settled: b
    // first, then late, once each.
    dispatcher.OnMovedDown(nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"b:down", "late:down"}));
}

TEST_F(EditorModeFixture, WithNoListenerEveryNotificationReturns)
{
    // One ordinary notification and one message are tried, because suspension treats the two kinds
    // differently.
    dispatcher.OnObjectRemoved(nullptr);
    dispatcher.OnMessage(1, "Missing class", "");
    EXPECT_TRUE(log.empty());
}

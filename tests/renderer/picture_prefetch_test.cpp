// The queue of pictures decoded ahead: every queued file is decoded once, by a worker or by the thread that
// takes it first; declined and dropped files are answered as not decoded, and dropping waits for a decode
// under way.
#include "renderer/picture_prefetch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace Tovik {
namespace {

// A decoder that counts its calls per name, declines names starting with "x" and can be held at a gate.
struct SCountingDecoder {
    // Guards gateOpen, calls and threads, which the workers, the taking thread and the test body
    // all touch.
    std::mutex mutex;
    std::condition_variable opened;
    // Open from the start, so tests that never call SetGate are not held up.
    bool gateOpen = true;
    std::map<std::string, int> calls;
    std::map<std::string, std::thread::id> threads;

    // The returned function keeps a pointer to this object, so the decoder must outlive the queue.
    // The tests declare it before the queue, which destroys it after the queue.
    CPicturePrefetch::Decoder Make()
    {
        return [this](const std::string& name, SDecodedPicture& picture) {
            std::unique_lock<std::mutex> lock(mutex);
            // Counted before the wait at the gate, so a test that polls Calls sees a decode begin
            // while it is still held.
            ++calls[name];
            threads[name] = std::this_thread::get_id();
            // The wait releases the mutex while it blocks. Otherwise SetGate and Calls could not
            // get in, and a held decode would never end.
            opened.wait(lock, [&] { return gateOpen; });
            if (name[0] == 'x')
                return false;
            // The picture is made from its name, so a test can tell whose picture it got: "a.png"
            // gives width 5 and those five bytes as pixels.
            picture.width = uint32_t(name.size());
            picture.height = 1;
            picture.pixels.assign(name.begin(), name.end());
            return true;
        };
    }
    void SetGate(bool open)
    {
        std::lock_guard<std::mutex> lock(mutex);
        gateOpen = open;
        // Wakes all waiters, as several workers can be held at once.
        opened.notify_all();
    }
    int Calls(const std::string& name)
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Looking up an unseen name adds it with count 0, so a file that was never decoded answers
        // 0.
        return calls[name];
    }
};

TEST(PicturePrefetchTest, QueuedFilesAreDecodedOnceAndTakenOnce)
{
    for (unsigned workers : {0u, 1u, 3u}) {
        SCOPED_TRACE(workers);
        SCountingDecoder decoder;
        CPicturePrefetch prefetch(decoder.Make());
        prefetch.Start({"a.png", "bb.png", "a.png", "", "xbad.png"}, workers);
        prefetch.Start({"bb.png", "ccc.png"}, workers);
        // The four are a.png, bb.png, xbad.png and ccc.png. Workers may already have decoded some
        // of them by now, so a decoded picture has to stay in the count until it is taken.
        EXPECT_EQ(prefetch.GetPendingCount(), 4u)
            << "duplicates and empty names are queued once or not at all";

        // Taken in another order than queued.
        for (const std::string name : {"ccc.png", "a.png", "bb.png"}) {
            SDecodedPicture picture;
            ASSERT_TRUE(prefetch.Take(name, picture)) << name;
            EXPECT_EQ(std::string(picture.pixels.begin(), picture.pixels.end()), name);
            EXPECT_EQ(picture.width, name.size());
            EXPECT_EQ(decoder.Calls(name), 1) << name;
            EXPECT_FALSE(prefetch.Take(name, picture)) << "a picture is handed out once";
        }
        SDecodedPicture picture;
        EXPECT_FALSE(prefetch.Take("xbad.png", picture)) << "a declined file is left to the ordinary load";
        EXPECT_FALSE(prefetch.Take("never.png", picture));
        EXPECT_EQ(decoder.Calls("never.png"), 0);
        // Reaching zero shows that asking for the declined file removed it too, although Take
        // answered false.
        EXPECT_EQ(prefetch.GetPendingCount(), 0u);
    }
}

TEST(PicturePrefetchTest, WithoutWorkersTheTakingThreadDecodes)
{
    SCountingDecoder decoder;
    CPicturePrefetch prefetch(decoder.Make());
    prefetch.Start({"a.png"}, 0);
    SDecodedPicture picture;
    ASSERT_TRUE(prefetch.Take("a.png", picture));
    // The map is read directly here and not through Calls, so the test takes the lock itself.
    std::lock_guard<std::mutex> lock(decoder.mutex);
    EXPECT_EQ(decoder.threads["a.png"], std::this_thread::get_id());
}

TEST(PicturePrefetchTest, TakeWaitsForTheWorkerThatBeganTheFile)
{
    SCountingDecoder decoder;
    decoder.SetGate(false);
    CPicturePrefetch prefetch(decoder.Make());
    prefetch.Start({"a.png"}, 1);
    // Going on only once the worker is inside the decoder ensures that the file was begun by the
    // worker and not by the taker.
    while (decoder.Calls("a.png") == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::atomic<bool> taken{false};
    std::thread taker([&] {
        SDecodedPicture picture;
        taken = prefetch.Take("a.png", picture) && picture.width == 5;
    });
    // The gate has to open before the join: Take cannot return while the decode is held, so the
    // other order would hang.
    decoder.SetGate(true);
    taker.join();
    EXPECT_TRUE(taken);
    EXPECT_EQ(decoder.Calls("a.png"), 1) << "the taker waited instead of decoding the file again";
}

TEST(PicturePrefetchTest, ClearDropsQueuedAndDecodedFilesAndWaitsForDecodesUnderWay)
{
    SCountingDecoder decoder;
    decoder.SetGate(false);
    CPicturePrefetch prefetch(decoder.Make());
    prefetch.Start({"a.png", "b.png", "c.png"}, 1);
    // The only worker is now held on a.png, which leaves b.png and c.png queued when Clear runs.
    while (decoder.Calls("a.png") == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::atomic<bool> cleared{false};
    std::thread clearer([&] {
        prefetch.Clear();
        cleared = true;
    });
    // Gives a Clear that does not wait enough time to return and set the flag.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(cleared) << "the decode under way is waited for";
    decoder.SetGate(true);
    clearer.join();
    SDecodedPicture picture;
    EXPECT_FALSE(prefetch.Take("a.png", picture)) << "a decode that ended after the drop is not kept";
    EXPECT_FALSE(prefetch.Take("b.png", picture));
    EXPECT_EQ(decoder.Calls("b.png"), 0) << "queued files are not decoded after the drop";
    EXPECT_EQ(prefetch.GetPendingCount(), 0u);

    // The queue works again after a drop, with the workers already there.
    prefetch.Start({"b.png"}, 1);
    EXPECT_TRUE(prefetch.Take("b.png", picture));
}

TEST(PicturePrefetchTest, DestroyingWithFilesQueuedLeavesNoWorkerBehindOnTheDecoder)
{
    // Held by pointer so that the test can free it at a chosen moment, after the queue's scope has
    // ended.
    auto decoder = std::make_unique<SCountingDecoder>();
    {
        CPicturePrefetch prefetch(decoder->Make());
        std::vector<std::string> names;
        for (int i = 0; i < 200; ++i)
            names.push_back("f" + std::to_string(i));
        // With 200 files for four workers, the queue's destructor is likely to run while many are
        // still waiting.
        prefetch.Start(names, 4);
    }
    // The decoder goes now: a worker still calling it would touch freed memory (caught by the sanitizers).
    decoder.reset();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

} // namespace
} // namespace Tovik

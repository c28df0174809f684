// The sound manager and the container trees it plays: random and sequence containers, delays, forced
// ends, the live-instance limit, volume categories and the ambient fade, stops, pauses, console words.
#include "sound_script_test_support.h"

#include <gtest/gtest.h>

using namespace Tovik;
using namespace AudioTest;

namespace {

// The extra attributes go on the CSample and not on its file, so Looped given here repeats the
// sample and leaves the file's own loop flag alone.
std::string Sample(const std::string& path, const std::string& extra = "")
{
    return "<CSample " + extra + "><f FileName=\"" + path + "\"/></CSample>";
}

} // namespace

// With weights 1, 3 and 0 the total is 4, so the chances are 1/4, 3/4 and none. Forty rounds give
// about 10 and 30, and the test asks only for their order, because the draws are random.
TEST_F(SoundScriptFixture, ARandomContainerChoosesByWeight)
{
    const std::string script = "<s><CRandomContainer>" + Sample(shortTone, "Weight=\"1\"") +
                               Sample(shortTone, "Weight=\"3\"") + Sample(shortTone, "Weight=\"0\"") +
                               "</CRandomContainer></s>";
    int chosen[3] = {};
    for (int i = 0; i < 40; ++i) {
        // The log is emptied each round so that a line from an earlier draw is not counted again.
        logBytes.clear();
        auto played = manager->PlaySoundText(script);
        ASSERT_TRUE(played);
        // The choice is made in the play step, which runs in Update and not in PlaySoundText.
        manager->Update(0.0f);
        for (int k = 0; k < 3; ++k)
            if (Logged("on random sample " + std::to_string(k) +
                       " of 3 , total weight = 4 , sample weight = " +
                       std::to_string(k == 0   ? 1
                                      : k == 1 ? 3
                                               : 0)))
                ++chosen[k];
        manager->StopAllSounds();
    }
    EXPECT_GT(chosen[0], 0);
    EXPECT_GT(chosen[1], chosen[0]);
    EXPECT_EQ(chosen[2], 0);
    // Together the two counts show that every round logged a choice.
    EXPECT_EQ(chosen[0] + chosen[1], 40);
}

TEST_F(SoundScriptFixture, ASequencePlaysItsChildrenInTurnWithWaitsBetween)
{
    auto played = manager->PlaySoundText("<s><CSequenceContainer WaitAfter=\"1\">" + Sample(shortTone) +
                                         Sample(shortTone) + Sample(shortTone) + "</CSequenceContainer></s>");
    ASSERT_TRUE(played);
    std::vector<int> order, frames;
    int frame = 0;
    // The three samples with their waits take roughly 45 frames, so the limit of 200 matters only
    // when the sequence never ends.
    for (; frame < 200 && manager->GetPlayingCount() > 0; ++frame) {
        logBytes.clear();
        // The sample's length runs on pumped audio and the wait runs on update time. A pump is
        // about 0.023 s, so 0.1 s of sound needs five frames, and the wait of 1 s needs ten
        // updates of 0.1 s. That makes about 15 frames from one start to the next, inside the
        // bounds of 14 and 17.
        Pump(1024);
        manager->Update(0.1f);
        for (int k = 0; k < 3; ++k)
            if (Logged("CSequenceContainer::ExecutePlay() on sample " + std::to_string(k))) {
                order.push_back(k);
                frames.push_back(frame);
            }
    }
    ASSERT_EQ(order, (std::vector<int>{0, 1, 2}));
    // Each sample (0.1 s) plays out, then its wait of 1 s runs, before the next one starts.
    EXPECT_GE(frames[1] - frames[0], 14);
    EXPECT_GE(frames[2] - frames[1], 14);
    EXPECT_LE(frames[2] - frames[1], 17);
    EXPECT_GE(frame - frames[2], 11); // the last sample's wait too
    EXPECT_EQ(manager->GetPlayingCount(), 0);
}

TEST_F(SoundScriptFixture, DelaysAndForcedEnds)
{
    // A force-end during the delay empties the queue: nothing below starts.
    auto delayed = manager->PlaySoundText("<s Delay=\"1\">" + Sample(tone) + "</s>");
    ASSERT_TRUE(delayed);
    manager->Update(0.5f);
    delayed->ForceEnd();
    // This second half second would have completed the delay of 1 s, so a play step left in the
    // queue would start the sample here.
    manager->Update(0.5f);
    EXPECT_EQ(manager->GetPlayingCount(), 0);
    EXPECT_FALSE(Files(delayed)[0]->IsPlaying());

    // A looped root force-ended while it plays fades out and does not start again.
    auto looped = manager->PlaySoundText("<s Looped=\"1\" ForcedEndTime=\"0.5\">" + Sample(tone) + "</s>");
    manager->Update(0.0f);
    EXPECT_TRUE(Files(looped)[0]->IsPlaying());
    // Sounds played from text go by this fixed name. The true asks for a forced end with its fade,
    // where false stops the sound at once.
    manager->StopSound("CustomGivenSound", true);
    // Ten updates of 0.1 s are twice the forced fade of 0.5 s, which leaves time for a wrongly
    // repeated loop to show.
    for (int i = 0; i < 10; ++i) {
        Pump(1024);
        manager->Update(0.1f);
    }
    EXPECT_EQ(manager->GetPlayingCount(), 0);
    EXPECT_FALSE(looped->IsPlaying());
}

// The cached template counts as a live instance too, so nine plays bring the count to 10 and the
// next play is refused.
TEST_F(SoundScriptFixture, AScriptHasAtMostTenLiveInstances)
{
    files->Put("loop.snd", "<s>" + Sample(tone, "Looped=\"1\"") + "</s>");
    std::vector<std::shared_ptr<CSoundInstance>> held;
    for (int i = 0; i < 9; ++i) {
        held.push_back(manager->PlaySound("loop.snd"));
        ASSERT_TRUE(held.back()) << i;
    }
    EXPECT_EQ(held[0]->GetLiveCount(), 10);
    EXPECT_EQ(manager->FindScript("loop.snd")->GetLiveCount(), 10);
    EXPECT_FALSE(manager->PlaySound("loop.snd"));
    manager->StopSound("loop.snd", false);
    // The vector still owns the stopped instances, so one of them is released to bring the count
    // below the limit before playing again.
    held.pop_back();
    EXPECT_TRUE(manager->PlaySound("loop.snd"));
}

TEST_F(SoundScriptFixture, VolumeCategoriesAndTheAmbientFade)
{
    files->Put("amb.snd", "<s Ambient=\"1\">" + Sample(tone, "Looped=\"1\"") + "</s>");
    files->Put("sfx.snd", "<s>" + Sample(tone, "Looped=\"1\"") + "</s>");
    files->Put("vo.snd", "<s>" + Sample(tone, "Looped=\"1\"") + "</s>");
    manager->SetAmbientVolume(0.3f);
    auto ambient = manager->PlaySound("amb.snd");
    auto plain = manager->PlaySound("sfx.snd");
    auto voice = manager->PlayVoiceOver("vo.snd");
    EXPECT_NEAR(Files(ambient)[0]->GetCategoryVolume(), 0.21f, 1e-6);
    EXPECT_NEAR(Files(plain)[0]->GetCategoryVolume(), 0.7f, 1e-6);
    manager->SetVoiceOverVolume(0.2f);
    // The value is clamped to 1. With the sound volume at 1, the ambient figures below equal the
    // ambient factor itself. The changes reach sounds that are already playing.
    manager->SetSoundVolume(1.5f);
    EXPECT_FLOAT_EQ(manager->GetSoundVolume(), 1.0f);
    EXPECT_NEAR(Files(voice)[0]->GetCategoryVolume(), 0.2f, 1e-6);
    EXPECT_NEAR(Files(plain)[0]->GetCategoryVolume(), 1.0f, 1e-6);

    // A fade of no length takes effect at once, without an Update.
    manager->FadeAmbientVolume(0.2f, 0.0f);
    EXPECT_FLOAT_EQ(manager->GetAmbientVolume(), 0.2f);
    manager->FadeAmbientVolume(1.0f, 0.0f);
    manager->FadeAmbientVolume(0.2f, 2.0f);
    EXPECT_FLOAT_EQ(manager->GetAmbientVolume(), 0.2f); // the target while it fades
    manager->Update(0.0f);                              // a paused frame: no step, nothing divided
    manager->Update(1.0f);
    // One second into the two-second fade from 1.0 to 0.2 is halfway: 1.0 - 0.5 × 0.8 = 0.6.
    EXPECT_NEAR(Files(ambient)[0]->GetCategoryVolume(), 0.6f, 1e-6);
    manager->Update(1.5f); // overshoots: lands on the target
    EXPECT_NEAR(Files(ambient)[0]->GetCategoryVolume(), 0.2f, 1e-6);
    // The fade target is clamped as well, so 1.5 ends at 1.0.
    manager->FadeAmbientVolume(1.5f, 1.0f);
    manager->Update(5.0f);
    EXPECT_NEAR(Files(ambient)[0]->GetCategoryVolume(), 1.0f, 1e-6);
    EXPECT_NEAR(Files(plain)[0]->GetCategoryVolume(), 1.0f, 1e-6);
}

TEST_F(SoundScriptFixture, StopsMatchTheExactNameAndPausesLayer)
{
    files->Put("a.snd", "<s>" + Sample(tone, "Looped=\"1\"") + "</s>");
    files->Put("A.snd", "<s>" + Sample(tone, "Looped=\"1\"") + "</s>");
    // The returned pointers are dropped, so the manager itself keeps both instances playing until
    // the stop by name removes them. "A.snd" differs only in case and survives.
    manager->PlaySound("a.snd");
    manager->PlaySound("a.snd");
    auto other = manager->PlaySound("A.snd");
    manager->Update(0.0f);
    manager->StopSound("a.snd", false);
    EXPECT_EQ(manager->GetPlayingCount(), 1);

    // The explicit pause and the inactive state are kept apart. Turning the manager active again,
    // even twice, does not lift the pause.
    manager->PauseAllSounds(true);
    manager->SetActive(false);
    manager->SetActive(true);
    manager->SetActive(true);
    EXPECT_TRUE(Files(other)[0]->GetHandle()->IsPaused());
    manager->SetActive(false);
    // An update while inactive must not drop the remaining sound from the playing list.
    manager->Update(1.0f);
    EXPECT_EQ(manager->GetPlayingCount(), 1);
}

TEST_F(SoundScriptFixture, ADisabledManagerPlaysOnlyWhatItHadLoaded)
{
    files->Put("old.snd", "<s>" + Sample(tone) + "</s>");
    files->Put("new.snd", "<s>" + Sample(tone) + "</s>");
    // Loading before the disable puts this script in the cache. "new.snd" exists as a file too,
    // but it would have to be read after the disable, and that is refused.
    ASSERT_TRUE(manager->GetOrLoadScript("old.snd"));
    manager->ExecuteConsoleCommand("disable");
    EXPECT_FALSE(manager->PlaySound("new.snd"));
    EXPECT_TRUE(manager->PlaySound("old.snd"));
    EXPECT_FALSE(manager->PlaySound("missing.snd"));
}

TEST_F(SoundScriptFixture, ScriptsAreCachedUnloadedAndReloaded)
{
    files->Put("s.snd", "<s>" + Sample(tone) + "</s>");
    auto first = manager->GetOrLoadScript("s.snd");
    ASSERT_TRUE(first);
    EXPECT_EQ(manager->GetOrLoadScript("s.snd"), first);
    EXPECT_TRUE(manager->UnloadScript("s.snd"));
    // The first unload empties the entry, so a second one finds nothing to unload and says so.
    EXPECT_FALSE(manager->UnloadScript("s.snd"));
    manager->UnloadAllData(); // skips the emptied entry
    files->Put("s.snd", "<s>" + Sample(tone) + Sample(shortTone) + "</s>");
    auto second = manager->GetOrLoadScript("s.snd");
    ASSERT_TRUE(second);
    // The old script is still held by first, so the new object cannot have landed at the same
    // address and the comparison is meaningful.
    EXPECT_NE(second, first);
    files->Put("s.snd", "<s>" + Sample(shortTone) + "</s>");
    // A reload refills the same object, so pointers already held see the new tree. The old
    // children are replaced and not added to: two become one.
    EXPECT_EQ(manager->ReloadScript("s.snd"), second);
    EXPECT_EQ(second->GetChildCount(), 1u);
    EXPECT_TRUE(manager->CanLoadScript("s.snd"));
    EXPECT_FALSE(manager->CanLoadScript("none.snd"));

    std::vector<std::string> names{"kept.wav"};
    // Collected names are appended, and what the caller already had in the list stays.
    manager->CollectSoundFiles("s.snd", names);
    EXPECT_EQ(names, (std::vector<std::string>{"kept.wav", shortTone}));

    // A template with loaded data plays as a copy sharing it.
    second->LoadData();
    auto shared = manager->PlayInstance(second);
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->GetScriptName(), "s.snd");
    EXPECT_TRUE(Files(shared)[0]->GetHandle()->IsLoaded());
}

TEST_F(SoundScriptFixture, ConsoleWordsAndTheDebugLog)
{
    // The override records what it was asked to open and returns a writer that fills this object's
    // own bytes, so the test can read the log text back from them.
    struct Writes : TovikTest::MemoryFileSystem {
        std::string name, folder;
        std::uint32_t flags = 0;
        std::vector<unsigned char> bytes;
        std::shared_ptr<IStreamWriter> OpenForWrite(const std::string& n, const std::string& f,
                                                    std::uint32_t fl) override
        {
            name = n, folder = f, flags = fl;
            return std::make_shared<CMemoryStreamWriter>(bytes);
        }
    };
    auto writes = std::make_shared<Writes>();
    writes->Put("s.snd", "<s>" + Sample(tone, "Looped=\"1\"") + "</s>");
    manager->SetFileSystem(writes);
    // The fixture's log stream is removed first, so what is written later can only go to the
    // stream the command opens.
    manager->SetLogStream(nullptr);
    auto playing = manager->PlaySound("s.snd");
    ASSERT_TRUE(playing);
    // Command words are matched by exact case, so the capital makes this one do nothing. Below,
    // the words after the command are ignored.
    manager->ExecuteConsoleCommand("Unloaddata");
    EXPECT_TRUE(Files(playing)[0]->GetHandle()->IsLoaded());
    manager->ExecuteConsoleCommand("unloaddata now");
    EXPECT_FALSE(Files(playing)[0]->GetHandle()->IsLoaded());
    manager->ExecuteConsoleCommand("loaddata please");
    EXPECT_TRUE(Files(playing)[0]->GetHandle()->IsLoaded());

    manager->ExecuteConsoleCommand("teststream");
    EXPECT_EQ(writes->name, "SoundDebug.txt");
    EXPECT_EQ(writes->folder, "./");
    EXPECT_EQ(writes->flags, 8u);
    // The stream was opened after the first play, so the text searched below comes from this
    // second one.
    manager->PlaySound("s.snd");
    const std::string text(writes->bytes.begin(), writes->bytes.end());
    EXPECT_NE(text.find("W:[1,0]  CSoundInstance::Play() file = 's.snd'\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("I:[1,0]  CSoundInstance::Play()\r\n"), std::string::npos) << text;
}

TEST_F(SoundScriptFixture, AForcedEndBeforeTheFirstStepEndsEvenALoopedScript)
{
    // The loop is set on the file itself, which the Sample helper cannot do. Such a sound never
    // runs out, so only the forced end can finish it.
    files->Put("loop.snd",
               "<s ForcedEndTime=\"0.2\"><CSample><f Looped=\"1\" FileName=\"" + tone + "\"/></CSample></s>");
    ASSERT_TRUE(manager->PlaySound("loop.snd"));
    ASSERT_TRUE(manager->PlaySound("loop.snd"));
    // This update begins the first two instances, so the stop by name meets two that are sounding
    // and one whose play step is still waiting.
    manager->Update(0.05f);
    // A third is asked to end in the frame it was started, before its sample has begun.
    auto late = manager->PlaySound("loop.snd");
    ASSERT_TRUE(late);
    manager->StopSound("loop.snd", true);
    for (int frame = 0; frame < 20 && manager->GetPlayingCount() > 0; ++frame) {
        // 2205 frames are 0.05 s at 44100 per second, the same as the update step, so audio and
        // fades advance together. The fade of 0.2 s needs about four of the twenty frames.
        Pump(2205);
        manager->Update(0.05f);
    }
    EXPECT_EQ(manager->GetPlayingCount(), 0);
    EXPECT_FALSE(late->IsPlaying());
}

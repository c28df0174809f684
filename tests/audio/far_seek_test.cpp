// Playing from a time whose bytes lie past what 32 bits hold: the position stays past the end, as any
// position past the end does, for an ordinary sound and for a stream whose last granule position claims
// some 2^56 samples (its length is then the largest the buffer counts).
#include "audio/audio_system.h"
#include "audio/sound_buffer.h"
#include "audio_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Tovik;
using namespace AudioTest;

namespace {

cSoundBuffer& FarSeekBuffer(const std::shared_ptr<ISoundControler>& controler)
{
    return *static_cast<cSoundControler*>(controler.get())->GetBuffer();
}

} // namespace

TEST_F(AudioSystemFixture, APlayFromPastFourGigabytesStaysPastTheEnd)
{
    // 200,000 frames of 4 bytes: streamed, 176,400 bytes a second. 2^32 + 400,000 bytes would wrap round to
    // a place inside the tone.
    auto tone = system->LoadSound(Put("tone.wav", MakeToneWave(200000, 2, 44100, 300.0)).c_str(), true);
    ASSERT_NE(tone, nullptr);
    cSoundBuffer& toneBuffer = FarSeekBuffer(tone);
    ASSERT_TRUE(toneBuffer.IsStreamed());
    const float wrapping = static_cast<float>((4294967296.0 + 400000.0) / 176400.0);
    for (float seconds : {wrapping, 1e30f, std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(seconds);
        const std::uint32_t start = toneBuffer.GetDecodePosition();
        ASSERT_TRUE(tone->PlayFrom(seconds));
        EXPECT_EQ(toneBuffer.GetDecodePosition(), start); // past the end: the buffer stays where it is
        tone->Stop();
    }
    ASSERT_TRUE(tone->PlayFrom(std::nanf("")));
    EXPECT_LT(tone->GetStreamPosition(), toneBuffer.GetBufferBytes()); // not a number: from the start
    tone->Stop();

    // The music with its last granule position claiming about 2^56 samples: its length is 2^32 - 1 bytes,
    // which as a float of seconds rounds to a time a little past them; resuming at the end (a song's
    // resume fraction of 1) or past it lands at the end, not near the start.
    auto far = system->LoadSound(Put("far.ogg", FixtureBytes("music_far_granule.ogg")).c_str(), true);
    ASSERT_NE(far, nullptr);
    cSoundBuffer& farBuffer = FarSeekBuffer(far);
    ASSERT_EQ(farBuffer.GetTotalBytes(), 0xFFFFFFFFu);
    for (float times : {1.0f, 1.25f, 1.5f}) {
        SCOPED_TRACE(times);
        far->PlayFrom(far->GetLength() * times);
        EXPECT_GE(farBuffer.GetDecodePosition(), 0xFFFFFFFFu - farBuffer.GetBufferBytes());
        far->Stop();
    }
}

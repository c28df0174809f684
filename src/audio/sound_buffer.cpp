// Sound buffers: loading with the streaming decision, the whole fill and the half refills of a streaming
// ring (with wrap-around for looped data and a clean end for the rest), positions and playback on the
// sound-output back end, the unit conversions, and the locked controller.
#include "audio/sound_buffer.h"

#include "audio/audio_file.h"
#include "audio/audio_system.h"
#include "audio/decoder.h"
#include "platform/dsound/dsound.h"
#include "platform/thread.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace Tovik {

namespace {
bool g_keepStreamDecoders = true;
}

// A decoder already kept when this is turned off still serves the next refill that starts at its
// position, and is dropped after that.
void SetKeepStreamDecoders(bool keep)
{
    g_keepStreamDecoders = keep;
}

std::int32_t VolumeToHundredthsDb(float volume)
{
    // The negated test also catches a volume that is not a number, which would otherwise reach the
    // logarithm and the cast.
    if (!(volume > 0.0f))
        return DSound::DSBVOLUME_MIN;
    // Half volume gives -1000 x ln 2, cut to -693. Below about 0.0000454 the result passes -10000
    // and is held at the minimum.
    const double value = -1000.0 * std::log(1.0 / static_cast<double>(std::min(volume, 1.0f)));
    return std::max(DSound::DSBVOLUME_MIN, static_cast<std::int32_t>(value));
}

std::int32_t PanToOutputUnits(float pan)
{
    // Left mirrors right: -0.5 is worked out as 0.5, which gives 693, and comes back as -693.
    if (pan < 0.0f)
        return -PanToOutputUnits(-pan);
    const double away = 1.0 - std::min(static_cast<double>(pan), 1.0);
    if (!(away > 0.0))
        return DSound::DSBPAN_RIGHT;
    return std::min(DSound::DSBPAN_RIGHT, static_cast<std::int32_t>(1000.0 * std::log(1.0 / away)));
}

// ---- Format-independent buffer ---------------------------------------------------------------------------

cSoundBuffer::~cSoundBuffer() = default;

void cSoundBuffer::ResetState()
{
    if (m_decoder)
        m_decoder->Close();
    m_decoder.reset();
    m_streamDecoder.reset();
    m_name.clear();
    // FLAG_ACTIVE is not in the mask, so a buffer marked active stays marked across a release.
    m_flags &= ~(FLAG_STREAMED | FLAG_RING_LOOPING | FLAG_LOOPED | FLAG_PLAYING);
    m_pitch = 1.0f;
    m_volume = 1.0f;
    m_pan = 0.0f;
    m_totalBytes = m_bufferBytes = m_decodePosition = m_bytesPerSecond = m_sampleRate = 0;
    m_finishing = false;
}

void cSoundBuffer::Release()
{
    ResetState();
}

// Whole frames keep a frame from being split between the halves: 6-byte frames give 131072 / 6 * 6
// = 131070. A block size of zero counts as 1, so the division holds.
std::uint32_t cSoundBuffer::HalfBytes() const
{
    const std::uint32_t block = std::max<std::uint32_t>(1, m_blockAlign);
    return kStreamHalfBytes / block * block;
}

// Loads only into a buffer that has no output yet. The decoder found for the file serves as a
// template: one clone opens the file and fills the buffer, and the template stays in m_decoder for
// later seeks to clone again.
bool cSoundBuffer::Load(const std::string& name, bool streamed)
{
    if (IsValid())
        return false;
    auto system = GetPublishedAudioSystem();
    if (!system || !system->GetFileAccess())
        return false;
    auto file = system->GetFileAccess()->Open(name);
    if (!file)
        return false;
    auto prototype = system->FindDecoder(file);
    if (!prototype)
        return false;
    auto instance = prototype->Clone();
    if (!instance || !instance->Open(file))
        return false;
    const std::uint32_t total = instance->GetSize();
    if (total < 2)
        return false;
    const WaveFormat* format = instance->GetFormat();
    m_sampleRate = format->samplesPerSec;
    m_blockAlign = format->blockAlign;
    // A sound of 200000 bytes is loaded whole even when streaming is asked for, one of 300000
    // streams only when asked, and one of 6000000 streams regardless.
    const bool stream = (streamed || total > kStreamAlwaysAbove) && total > kStreamRingBytes;
    const std::uint32_t size = stream ? 2 * HalfBytes() : total;
    // A buffer the output cannot make would load and never play: the load fails instead.
    if (!CreateBuffer(size, system.get(), format)) {
        system->Log(1, "Can't create a sound buffer of %u bytes for '%s'", size, name.c_str());
        instance->Close();
        return false;
    }
    m_totalBytes = total;
    m_name = name;
    SetFlag(FLAG_STREAMED, stream);
    m_decoder = prototype;
    m_bytesPerSecond = format->avgBytesPerSec;
    // Fill returns the size of the whole output buffer, so the first half refill of a stream reads
    // on from the end of the ring.
    m_decodePosition = Fill(0, instance);
    if (stream && g_keepStreamDecoders) {
        m_streamDecoder = instance;
        m_streamDecoderPosition = m_decodePosition;
    }
    SetFlag(FLAG_RING_LOOPING, stream);
    SetFlag(FLAG_LOOPED, false);
    return true;
}

std::shared_ptr<IDecoder> cSoundBuffer::CreateDecoderAt(std::uint32_t position)
{
    auto system = GetPublishedAudioSystem();
    if (!m_decoder || !system || !system->GetFileAccess())
        return nullptr;
    auto file = system->GetFileAccess()->Open(m_name);
    if (!file)
        return nullptr;
    auto instance = m_decoder->Clone();
    if (!instance || !instance->Open(file) || !instance->Seek(position))
        return nullptr;
    return instance;
}

// Rewrites the whole ring after a jump, so the kept decoder, which stands elsewhere, is dropped
// first. The result is the full ring size even where the data ran out and zeroes fill the rest, or
// 0 if no decoder could be placed or read.
std::uint32_t cSoundBuffer::RefillFrom(std::uint32_t position)
{
    m_streamDecoder.reset();
    auto decoder = CreateDecoderAt(position);
    if (!decoder)
        return 0;
    const std::uint32_t filled = Fill(position, decoder);
    if (g_keepStreamDecoders && filled != 0) {
        m_streamDecoder = decoder;
        m_streamDecoderPosition = position + filled;
    }
    return filled;
}

// Returns false only when data is left but no decoder could be opened; nothing is written or
// advanced then, so the same chunk can be tried again. Data that stops exactly at the end of a
// chunk leaves ended false, and the next call reports the end with c at 0.
bool cSoundBuffer::FillFromDecoder(unsigned char* destination, std::uint32_t n, bool& ended)
{
    ended = false;
    // The inner minimum matters after a seek near the end: refilling from 200000 in 300000 bytes
    // leaves m_decodePosition at 462144, and the plain difference would wrap round to a huge
    // unsigned count.
    const std::uint32_t c = std::min(n, m_totalBytes - std::min(m_totalBytes, m_decodePosition));
    std::shared_ptr<IDecoder> decoder;
    // The kept decoder is used only if it stands exactly where this chunk starts. The member is
    // cleared either way and set again only after complete reads.
    if (m_streamDecoder && m_streamDecoderPosition == m_decodePosition)
        decoder = m_streamDecoder;
    m_streamDecoder.reset();
    bool keep = true;
    // Data that ended exactly where the last chunk did needs no decoder to tell so: there is nothing to
    // seek to at the end of the data.
    if (c > 0) {
        if (!decoder)
            decoder = CreateDecoderAt(m_decodePosition);
        if (!decoder)
            return false;
        std::uint32_t delivered = 0;
        if (decoder->Read(destination, c, delivered))
            m_decodePosition += c;
        // Zeroes replace whatever the ring held before, and the decoder is not kept because its
        // real place may no longer agree with m_decodePosition.
        if (delivered < c) {
            std::memset(destination + delivered, 0, c - delivered);
            keep = false;
        }
    }
    if (c < n) {
        ended = true;
        if (IsLooped()) {
            // With 300000 bytes, a position of 262144 and n at 131072, c is 37856; the other 93216
            // bytes come from the start, where the position then stands. One wrap is enough
            // because a streamed sound is longer than the whole ring.
            m_decodePosition = n - c;
            std::uint32_t delivered = 0;
            if (!decoder)
                decoder = CreateDecoderAt(0);
            if (decoder && decoder->Seek(0))
                decoder->Read(destination + c, n - c, delivered);
            if (delivered < n - c) {
                std::memset(destination + c + delivered, 0, n - c - delivered);
                keep = false;
            }
        } else {
            std::memset(destination + c, 0, n - c);
            keep = false;
        }
    }
    if (keep && decoder && g_keepStreamDecoders) {
        m_streamDecoder = decoder;
        m_streamDecoderPosition = m_decodePosition;
    }
    return true;
}

// A position equal to the total is accepted; one beyond it is refused with nothing changed. A
// sound held whole only moves its cursor, while a stream has to be stopped and its ring written
// anew.
bool cSoundBuffer::SetPosition(std::uint32_t bytes)
{
    if (bytes > m_totalBytes || !IsValid())
        return false;
    if (!IsStreamed()) {
        SetCursor(bytes);
        return true;
    }
    // This is asked before Stop, which ends playback and sets the decode position to 0. The refill
    // has to follow Stop, or the position it sets would be lost.
    const bool wasPlaying = IsPlaying();
    Stop();
    const std::uint32_t block = std::max<std::uint32_t>(1, m_blockAlign);
    // Reading must begin on a frame: with 4-byte frames, 1003 becomes 1000.
    const std::uint32_t rounded = bytes / block * block;
    m_decodePosition = rounded + RefillFrom(rounded);
    if (wasPlaying)
        Start();
    return true;
}

bool cSoundBuffer::Start()
{
    if (!IsValid())
        return false;
    if (IsStreamed() && !HasFlag(FLAG_RING_LOOPING))
        SetFlag(FLAG_RING_LOOPING, true);
    m_finishing = false;
    StartPlayback(HasFlag(FLAG_RING_LOOPING) || IsLooped());
    SetFlag(FLAG_PLAYING, true);
    return true;
}

// Rewinds as well as stops. The ring of a stream still holds the halves last written, so PlayFrom
// sets the position, which refills it, before starting again.
void cSoundBuffer::Stop()
{
    if (!IsValid())
        return;
    StopAndRewind();
    SetFlag(FLAG_PLAYING, false);
    m_decodePosition = 0;
    m_finishing = false;
}

// Brings FLAG_PLAYING up to date with the output. A sound that ran out by itself keeps the flag
// until this is called.
bool cSoundBuffer::IsPlaying()
{
    const bool playing = QueryPlaying();
    SetFlag(FLAG_PLAYING, playing);
    return playing;
}

void cSoundBuffer::SetVolume(float volume)
{
    m_volume = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume();
}

void cSoundBuffer::SetPitch(float pitch)
{
    m_pitch = std::clamp(pitch, 0.5f, 2.0f);
    ApplyPitch();
}

void cSoundBuffer::SetPan(float pan)
{
    m_pan = std::clamp(pan, -1.0f, 1.0f);
    ApplyPan();
}

void cSoundBuffer::SetLooped(bool looped)
{
    if (looped == IsLooped())
        return;
    SetFlag(FLAG_LOOPED, looped);
    // Playing again without a rewind gives the output the new loop mode. For a stream, Start also
    // clears m_finishing, so that refills resume and can wrap.
    if (HasFlag(FLAG_PLAYING) && IsValid())
        Start();
}

void cSoundBuffer::SetRingLooping(bool ringLooping)
{
    if (ringLooping == HasFlag(FLAG_RING_LOOPING))
        return;
    SetFlag(FLAG_RING_LOOPING, ringLooping);
    // StartPlayback is called directly because Start would switch FLAG_RING_LOOPING back on for a
    // stream and undo a request to clear it.
    if (HasFlag(FLAG_PLAYING) && IsValid())
        StartPlayback(HasFlag(FLAG_RING_LOOPING) || IsLooped());
}

// ---- Sound-output back end -------------------------------------------------------------------------------

cDSSoundBuffer::~cDSSoundBuffer()
{
    if (m_buffer)
        m_buffer->Release();
    m_buffer = nullptr;
}

bool cDSSoundBuffer::CreateBuffer(std::uint32_t bytes, cAudioSystem* system, const WaveFormat* format)
{
    auto* ds = dynamic_cast<cDSAudioSystem*>(system);
    if (!ds || !ds->GetDirectSound() || m_buffer || !format)
        return false;
    m_volume = 1.0f;
    m_pan = 0.0f;
    m_pitch = 1.0f;
    DSound::BufferDesc desc;
    desc.size = 36;
    desc.flags = DSound::DSBCAPS_CTRLFREQUENCY | DSound::DSBCAPS_CTRLPAN | DSound::DSBCAPS_CTRLVOLUME |
                 DSound::DSBCAPS_GETCURRENTPOSITION2;
    // An odd size is rounded up, 1001 to 1002, and Fill zeroes the byte that the decoder does not
    // deliver.
    desc.bufferBytes = (bytes + 1) & ~1u;
    desc.format = format;
    if (DSound::Failed(ds->GetDirectSound()->CreateSoundBuffer(&desc, &m_buffer, nullptr)) || !m_buffer) {
        m_buffer = nullptr;
        return false;
    }
    m_bufferBytes = desc.bufferBytes;
    return true;
}

std::uint32_t cDSSoundBuffer::Fill(std::uint32_t start, const std::shared_ptr<IDecoder>& decoder)
{
    if (!m_buffer || !decoder)
        return 0;
    void* memory = nullptr;
    std::uint32_t bytes = 0;
    if (DSound::Failed(m_buffer->Lock(0, m_bufferBytes, &memory, &bytes, nullptr, nullptr,
                                      DSound::DSBLOCK_ENTIREBUFFER)))
        return 0;
    m_halfPosition[0] = start;
    m_halfPosition[1] = start + m_bufferBytes / 2;
    std::uint32_t delivered = 0;
    const bool ok = decoder->Read(memory, bytes, delivered);
    if (delivered < bytes)
        std::memset(static_cast<unsigned char*>(memory) + delivered, 0, bytes - delivered);
    m_buffer->Unlock(memory, bytes, nullptr, 0);
    if (!ok && delivered == 0)
        return 0;
    // The cursor begins in half 0, so the first refill is due when it enters half 1 and leaves
    // half 0 free.
    m_nextHalf = 1;
    return m_bufferBytes;
}

// Writes at most one half per call and returns true only when it did. It has to be called at least
// once for each half played, or the cursor runs into old data.
bool cDSSoundBuffer::Refill()
{
    if (!IsStreamed() || !m_decoder || !m_buffer)
        return false;
    if (m_finishing) {
        // The last data is in the ring: the stream stops once the cursor has played past it.
        if (GetStreamPosition() >= m_totalBytes)
            m_buffer->Stop();
        return false;
    }
    const std::uint32_t half = m_bufferBytes / 2;
    // With halves of 131072, a cursor at 140000 is in half 1; if that is m_nextHalf, half 0 has
    // been played and is rewritten. The mask brings a cursor equal to the buffer size back to half
    // 0.
    const std::uint8_t h = static_cast<std::uint8_t>((GetPlayCursor() / half) & 1);
    if (h != m_nextHalf)
        return false;
    const std::uint8_t other = static_cast<std::uint8_t>(1 - h);
    void* memory = nullptr;
    std::uint32_t bytes = 0;
    if (DSound::Failed(m_buffer->Lock(other * half, half, &memory, &bytes, nullptr, nullptr, 0)))
        return false;
    // Recorded before the fill, which moves m_decodePosition on.
    m_halfPosition[other] = m_decodePosition;
    bool ended = false;
    const bool ok = FillFromDecoder(static_cast<unsigned char*>(memory), bytes, ended);
    // The memory is unlocked whether or not the fill worked. After a failure m_nextHalf is
    // unchanged, so the next call tries the same half while the cursor is still in the other one.
    m_buffer->Unlock(memory, bytes, nullptr, 0);
    if (!ok)
        return false;
    if (ended && !IsLooped())
        m_finishing = true;
    m_nextHalf = other;
    return true;
}

std::uint32_t cDSSoundBuffer::GetPlayCursor()
{
    std::uint32_t play = 0;
    if (m_buffer)
        m_buffer->GetCurrentPosition(&play, nullptr);
    return play;
}

std::uint32_t cDSSoundBuffer::GetStreamPosition()
{
    const std::uint32_t cursor = GetPlayCursor();
    if (!IsStreamed())
        return cursor;
    const std::uint32_t half = m_bufferBytes / 2;
    // The data position of the half is added to the cursor's place inside it. A cursor 50000 bytes
    // into a half that starts at 262144 gives 312144, which looped data of 300000 bytes reports as
    // 12144.
    std::uint32_t position = cursor < half ? m_halfPosition[0] + cursor : m_halfPosition[1] + cursor - half;
    // Looped data wraps inside a half; its position wraps with it.
    if (IsLooped() && m_totalBytes != 0)
        position %= m_totalBytes;
    return position;
}

void cDSSoundBuffer::SetCursor(std::uint32_t bytes)
{
    if (m_buffer)
        m_buffer->SetCurrentPosition(bytes);
}

void cDSSoundBuffer::ApplyVolume()
{
    if (m_buffer)
        m_buffer->SetVolume(VolumeToHundredthsDb(GetOutputFactor() * m_volume));
}

void cDSSoundBuffer::ApplyPan()
{
    if (m_buffer)
        m_buffer->SetPan(PanToOutputUnits(m_pan));
}

void cDSSoundBuffer::ApplyPitch()
{
    if (!m_buffer)
        return;
    const auto hertz = static_cast<std::uint32_t>(m_pitch * static_cast<float>(m_sampleRate));
    m_buffer->SetFrequency(std::clamp(hertz, DSound::DSBFREQUENCY_MIN, DSound::DSBFREQUENCY_MAX));
}

bool cDSSoundBuffer::StartPlayback(bool looping)
{
    return m_buffer && !DSound::Failed(m_buffer->Play(0, 0, looping ? DSound::DSBPLAY_LOOPING : 0));
}

void cDSSoundBuffer::StopAndRewind()
{
    if (!m_buffer)
        return;
    m_buffer->Stop();
    m_buffer->SetCurrentPosition(0);
}

bool cDSSoundBuffer::QueryPlaying()
{
    std::uint32_t status = 0;
    return m_buffer && !DSound::Failed(m_buffer->GetStatus(&status)) &&
           (status & DSound::DSBSTATUS_PLAYING) != 0;
}

// The copy plays the same sample memory with its own cursor. Only FLAG_STREAMED is carried over,
// so it is neither looped nor playing, and its volume, pan and pitch members have their defaults.
// It has no open decoder of its own until a refill makes one.
std::shared_ptr<cSoundBuffer> cDSSoundBuffer::Duplicate(cAudioSystem& system)
{
    auto* ds = dynamic_cast<cDSAudioSystem*>(&system);
    if (!m_buffer || !ds || !ds->GetDirectSound())
        return nullptr;
    auto copy = std::make_shared<cDSSoundBuffer>();
    copy->m_totalBytes = m_totalBytes;
    copy->m_decodePosition = m_decodePosition;
    copy->m_name = m_name;
    copy->SetFlag(FLAG_STREAMED, IsStreamed());
    copy->m_decoder = m_decoder;
    copy->m_bytesPerSecond = m_bytesPerSecond;
    copy->m_bufferBytes = m_bufferBytes;
    copy->m_sampleRate = m_sampleRate;
    copy->m_blockAlign = m_blockAlign;
    copy->m_halfPosition[0] = m_halfPosition[0];
    copy->m_halfPosition[1] = m_halfPosition[1];
    copy->m_nextHalf = m_nextHalf;
    if (DSound::Failed(ds->GetDirectSound()->DuplicateSoundBuffer(m_buffer, &copy->m_buffer)) ||
        !copy->m_buffer) {
        copy->m_buffer = nullptr;
        return nullptr;
    }
    return copy;
}

void cDSSoundBuffer::Release()
{
    if (m_buffer)
        m_buffer->Release();
    // A null pointer makes IsValid false, which is what lets Load use this object again.
    m_buffer = nullptr;
    m_nextHalf = 0;
    m_halfPosition[0] = m_halfPosition[1] = 0;
    cSoundBuffer::Release();
}

// ---- Controller ------------------------------------------------------------------------------------------

cSoundControler::~cSoundControler()
{
    CScopedLock lock(GetAudioLock());
    m_buffer.reset();
}

// Seconds are counted at the current pitch: 2 seconds at pitch 1.5 and 176400 bytes per second is
// byte 529200.
bool cSoundControler::PlayFrom(float seconds)
{
    CScopedLock lock(GetAudioLock());
    // A time past what 32 bits of bytes hold (a far seek, or the length of a file whose last granule
    // position claims more than it has, rounded up as a float) is held at the largest position before the
    // conversion, so that it stays past the end rather than wrapping round to somewhere inside the data.
    const double target = static_cast<double>(seconds) * m_buffer->GetPitch() * m_buffer->GetBytesPerSecond();
    const auto bytes = static_cast<std::uint32_t>(
        target > 0.0 ? std::min(target, static_cast<double>(UINT32_MAX)) : 0.0); // not a number: 0
    m_buffer->SetPosition(bytes);
    if (!m_buffer->Start())
        return false;
    if (auto system = GetPublishedAudioSystem())
        system->AddToActive(m_buffer);
    return true;
}

bool cSoundControler::Play()
{
    return PlayFrom(0.0f);
}

void cSoundControler::Stop()
{
    CScopedLock lock(GetAudioLock());
    m_buffer->Stop();
}

void cSoundControler::SetVolume(float volume)
{
    CScopedLock lock(GetAudioLock());
    m_buffer->SetVolume(volume);
}

void cSoundControler::SetPitch(float pitch)
{
    CScopedLock lock(GetAudioLock());
    m_buffer->SetPitch(pitch);
}

void cSoundControler::SetPan(float pan)
{
    CScopedLock lock(GetAudioLock());
    m_buffer->SetPan(pan);
}

void cSoundControler::SetLooped(bool looped)
{
    CScopedLock lock(GetAudioLock());
    m_buffer->SetLooped(looped);
}

bool cSoundControler::IsPlaying()
{
    CScopedLock lock(GetAudioLock());
    return m_buffer->IsPlaying();
}

bool cSoundControler::IsLooped()
{
    CScopedLock lock(GetAudioLock());
    return m_buffer->IsLooped();
}

float cSoundControler::GetLength()
{
    CScopedLock lock(GetAudioLock());
    const double rate = static_cast<double>(m_buffer->GetPitch()) * m_buffer->GetBytesPerSecond();
    // The reverse of the sum in PlayFrom: 1058400 bytes at 176400 bytes per second and pitch 2
    // last 3 seconds. The rate is 0 while nothing is loaded, and so is the length.
    return rate > 0 ? static_cast<float>(m_buffer->GetTotalBytes() / rate) : 0.0f;
}

std::uint32_t cSoundControler::GetStreamPosition()
{
    CScopedLock lock(GetAudioLock());
    return m_buffer->HasFlag(cSoundBuffer::FLAG_PLAYING) ? m_buffer->GetStreamPosition() : 0;
}

float cSoundControler::GetPosition()
{
    // GetStreamPosition takes the same lock again below, so the audio lock must let one thread
    // enter it twice.
    CScopedLock lock(GetAudioLock());
    const double rate = static_cast<double>(m_buffer->GetPitch()) * m_buffer->GetBytesPerSecond();
    return rate > 0 ? static_cast<float>(GetStreamPosition() / rate) : 0.0f;
}

float cSoundControler::GetPitch()
{
    CScopedLock lock(GetAudioLock());
    return m_buffer->GetPitch();
}

float cSoundControler::GetPan()
{
    CScopedLock lock(GetAudioLock());
    return m_buffer->GetPan();
}

float cSoundControler::GetVolume()
{
    CScopedLock lock(GetAudioLock());
    return m_buffer->GetVolume();
}

bool cSoundControler::Unsettled(int a, int b)
{
    CScopedLock lock(GetAudioLock());
    return m_buffer->Unsettled(a, b);
}

} // namespace Tovik

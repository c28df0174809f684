// Sound script trees: reading and writing the script elements, the step queue of a container, the three
// ways of choosing what plays, and volume, pitch, pan, categories and fade times flowing to the leaves.
#include "audio/sound_instance.h"

#include "audio/sample.h"
#include "audio/sound_manager.h"
#include "core/string_utils.h"
#include "core/xml.h"
#include "platform/log.h"
#include "platform/random.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdlib>

namespace Tovik {

namespace {

float Finite(float v, float fallback)
{
    return std::isfinite(v) ? v : fallback;
}

// What one script read has used so far; the root sets it up, every node below counts itself against it.
struct SScriptRead {
    int nodes = 0;
    bool damaged = false;
};
// Points at a local of CSoundInstance::LoadXml and is set only while that read runs. Being
// thread-local, it keeps reads on different threads from counting against each other.
thread_local SScriptRead* g_read = nullptr;

} // namespace

// Outside a root's read there is nothing to count against and each node passes. A node exactly at
// either limit is still accepted. The first one over it logs and marks the read as damaged, which
// makes the whole tree fail to load; later ones do not log again.
bool CountSoundScriptNode(int depth)
{
    if (!g_read)
        return true;
    if (depth > kMaxSoundScriptDepth || ++g_read->nodes > kMaxSoundScriptNodes) {
        if (!g_read->damaged)
            TOVIK_LOG(nullptr, LOG_ERROR, "CSoundContainer::LoadXml",
                      "sound script nests deeper than %d or holds more than %d nodes", kMaxSoundScriptDepth,
                      kMaxSoundScriptNodes);
        g_read->damaged = true;
        return false;
    }
    return true;
}

namespace {

std::shared_ptr<CContainerContent> MakeNode(const IXMLNode& element)
{
    if (element.NameIs("CSoundContainer"))
        return std::make_shared<CSoundContainer>();
    if (element.NameIs("CRandomContainer"))
        return std::make_shared<CRandomContainer>();
    if (element.NameIs("CSequenceContainer"))
        return std::make_shared<CSequenceContainer>();
    if (element.NameIs("CSample"))
        return std::make_shared<CSample>();
    return nullptr;
}

float Between(float low, float high)
{
    // SoundRandom stays below 1, so the result goes at most 0.9999 of the way to high: 1 to 3 ends
    // at 2.9998. Equal ends give that value itself.
    return low + (high - low) * SoundRandom();
}

} // namespace

// The fallback stands in only for a missing attribute. Text that is not a number reads as 0, and
// atof can also return infinity or a value that is not a number, so callers pass the result
// through Finite or ClampSoundValue.
float ReadScriptFloat(const IXMLNode& element, const char* name, float fallback)
{
    if (!element.HasAttribute(name))
        return fallback;
    return static_cast<float>(std::atof(element.GetAttribute(name)));
}

bool ReadScriptBool(const IXMLNode& element, const char* name, bool fallback)
{
    if (!element.HasAttribute(name))
        return fallback;
    // Only the first character counts: "1", "true" and "T" are true, while "yes" and an empty text
    // are false whatever the fallback.
    const char c = element.GetAttribute(name)[0];
    return c == '1' || c == 'T' || c == 't';
}

void WriteScriptFloat(IXMLNode& element, const char* name, float value)
{
    element.SetAttribute(name, StringPrintf("%g", static_cast<double>(value)));
}

float ClampSoundValue(float v, float low, float high)
{
    // std::clamp would let a value that is not a number through. Here it becomes low, as minus
    // infinity does, and plus infinity becomes high.
    if (!std::isfinite(v))
        return v > 0.0f ? high : low;
    return std::clamp(v, low, high);
}

// Each pan is taken as a gain for the right side and one for the left; the gains of both pans are
// multiplied per side and the result is right minus left. Two pans of 0.5 give 1 - 0.25 = 0.75,
// and 1 with -1 silences both sides and gives 0.
float CombinePan(float a, float b)
{
    a = ClampSoundValue(a, -1.0f, 1.0f);
    b = ClampSoundValue(b, -1.0f, 1.0f);
    return (1.0f + std::min(a, 0.0f)) * (1.0f + std::min(b, 0.0f)) -
           (1.0f - std::max(a, 0.0f)) * (1.0f - std::max(b, 0.0f));
}

float SoundRandom()
{
    return static_cast<float>(RandomNumber() % 10000) / 10000.0f;
}

void SoundNodeLog(char kind, int serial, int depth, const char* format, ...)
{
    if (!SoundLogEnabled())
        return;
    std::string message;
    va_list args;
    va_start(args, format);
    StringPrintfV(message, format, args);
    va_end(args);
    // The width of 2 * depth indents the message by its place in the tree.
    SoundLog("%c:[%d,%d]%*c %s", kind, serial, depth, 2 * depth, ' ', message.c_str());
}

// ---- shared node state ----

void CContainerContent::SetParentVolume(float volume)
{
    m_parentVolume = ClampSoundValue(volume, 0.0f, 100.0f);
    // Setting the node's own volume again makes it work out the new product and hand it down, so
    // one call at the top reaches the leaves. Pitch and pan below work the same way.
    SetVolume(m_volume);
}

void CContainerContent::SetParentPitch(float pitch)
{
    m_parentPitch = Finite(pitch, 1.0f);
    SetPitch(m_pitch);
}

void CContainerContent::SetParentPan(float pan)
{
    m_parentPan = ClampSoundValue(pan, -1.0f, 1.0f);
    SetPan(m_pan);
}

// A time given in the node's own script wins over one from above, and the winner is passed on. A
// leaf therefore ends up with the time of its nearest ancestor that gave one, unless it gave its
// own. The fade-out and forced end times follow the same rule.
void CContainerContent::SetFadeInTime(float seconds)
{
    if (!m_fadeInGiven)
        m_fadeInTime = seconds;
    PassFadeInTime();
}

void CContainerContent::SetFadeOutTime(float seconds)
{
    if (!m_fadeOutGiven)
        m_fadeOutTime = seconds;
    PassFadeOutTime();
}

void CContainerContent::SetForcedEndTime(float seconds)
{
    if (!m_forcedEndGiven)
        m_forcedEndTime = seconds;
    PassForcedEndTime();
}

void CContainerContent::ReadNodeAttributes(const IXMLNode& element)
{
    m_pan = ClampSoundValue(ReadScriptFloat(element, "Pan", 0.0f), -1.0f, 1.0f);
    m_pitch = Finite(ReadScriptFloat(element, "Pitch", 1.0f), 1.0f);
    m_volume = ClampSoundValue(ReadScriptFloat(element, "Volume", 1.0f), 0.0f, 100.0f);
    m_weight = element.HasAttribute("Weight") ? std::atoi(element.GetAttribute("Weight")) : 1;
    m_looped = ReadScriptBool(element, "Looped", false);
    // Presence is recorded apart from the value, so an explicit 0 still blocks the time coming
    // from the parent.
    m_fadeInGiven = element.HasAttribute("FadeInTime");
    m_fadeInTime = Finite(ReadScriptFloat(element, "FadeInTime", 0.0f), 0.0f);
    m_fadeOutGiven = element.HasAttribute("FadeOutTime");
    m_fadeOutTime = Finite(ReadScriptFloat(element, "FadeOutTime", 0.0f), 0.0f);
    m_forcedEndGiven = element.HasAttribute("ForcedEndTime");
    m_forcedEndTime = Finite(ReadScriptFloat(element, "ForcedEndTime", 2.0f), 2.0f);
}

void CContainerContent::WriteNodeAttributes(IXMLNode& element) const
{
    WriteScriptFloat(element, "Pan", m_pan);
    WriteScriptFloat(element, "Pitch", m_pitch);
    WriteScriptFloat(element, "Volume", m_volume);
    element.SetAttribute("Weight", StringPrintf("%d", m_weight));
    element.SetAttribute("Looped", m_looped ? "1" : "0");
}

void CContainerContent::CopyCommon(const CContainerContent& from)
{
    m_pitch = from.m_pitch;
    m_pan = from.m_pan;
    m_volume = from.m_volume;
    m_parentPitch = from.m_parentPitch;
    m_parentPan = from.m_parentPan;
    m_parentVolume = from.m_parentVolume;
    m_fadeInTime = from.m_fadeInTime;
    m_fadeOutTime = from.m_fadeOutTime;
    m_forcedEndTime = from.m_forcedEndTime;
    m_looped = from.m_looped;
    // A copy begins stopped and without a serial, whatever the source was doing.
    m_playing = false;
    m_fadeInGiven = from.m_fadeInGiven;
    m_fadeOutGiven = from.m_fadeOutGiven;
    m_forcedEndGiven = from.m_forcedEndGiven;
    m_weight = from.m_weight;
    m_depth = from.m_depth;
    m_serial = -1;
}

// ---- steps ----

bool CSoundActionPlay::Run(float dt)
{
    // The container is started on the first run, not when the step is queued, so a wait ahead of
    // it is respected. The step then lasts for as long as a child is playing.
    if (!m_started) {
        m_started = true;
        m_container->ExecutePlay();
    }
    return m_container->UpdateChildren(dt);
}

bool CSoundActionWait::Run(float dt)
{
    // Time left over is not carried on: a wait of 0.5 run with 0.3 twice ends 0.1 late, and the
    // next step starts with the following update.
    m_secondsLeft -= dt;
    return m_secondsLeft > 0.0f;
}

// ---- containers ----

std::shared_ptr<ISoundComponent> CSoundContainer::GetChild(unsigned index) const
{
    return index < m_children.size() ? m_children[index] : nullptr;
}

// Builds a fresh queue of an optional delay, the play step and an optional wait. m_playing is set
// at once, so the container counts as playing during the delay too.
void CSoundContainer::QueuePlay()
{
    m_queue.clear();
    SoundNodeLog('I', m_serial, m_depth, "%s::Play()", GetClassName());
    m_playing = true;
    std::string notes;
    const float delay = Between(m_delayMin, m_delayMax);
    if (delay > 0.0f) {
        m_queue.push_back(std::make_shared<CSoundActionWait>(delay));
        notes += StringPrintf(" wait before play = %f", static_cast<double>(delay));
    }
    // The step holds a plain pointer back to the container that owns the queue, so no ownership
    // cycle arises. It must not outlive the container or be moved to another one.
    m_queue.push_back(std::make_shared<CSoundActionPlay>(this));
    const float wait = QueueWaitAfter();
    if (wait != 0.0f)
        notes += StringPrintf(" wait after play = %f", static_cast<double>(wait));
    if (!notes.empty())
        SoundNodeLog('I', m_serial, m_depth, "%s", notes.c_str());
}

float CSoundContainer::QueueWaitAfter()
{
    const float wait = Between(m_waitAfterMin, m_waitAfterMax);
    if (wait != 0.0f)
        m_queue.push_back(std::make_shared<CSoundActionWait>(wait));
    return wait;
}

void CSoundContainer::Play()
{
    if (m_playing)
        return;
    QueuePlay();
}

void CSoundContainer::ExecutePlay()
{
    SoundNodeLog('I', m_serial, m_depth, "CSoundContainer::ExecutePlay() on %d samples",
                 static_cast<int>(m_children.size()));
    for (auto& child : m_children)
        child->Play();
}

// Runs only from a play step, so children stand still while the container waits. They are asked
// whether they play after all of them have been updated, and a child that loops by itself keeps
// the step going.
bool CSoundContainer::UpdateChildren(float dt)
{
    bool any = false;
    for (auto& child : m_children)
        child->Update(dt);
    for (auto& child : m_children)
        any = child->IsPlaying() || any;
    return any;
}

void CSoundContainer::Update(float dt)
{
    m_playing = !m_queue.empty();
    if (!m_playing)
        return;
    // The step stays alive while it runs even if running it reshapes the queue.
    std::shared_ptr<CSoundAction> head = m_queue.front();
    // A step that has ended is removed only if it is still at the front, because running it may
    // have cleared or rebuilt the queue. At most one step runs per update.
    if (!head->Run(dt) && !m_queue.empty() && m_queue.front() == head)
        m_queue.pop_front();
    m_playing = !m_queue.empty();
    if (!m_playing)
        OnActionsFinished();
}

void CSoundContainer::OnActionsFinished()
{
    // m_playing is already false here, so Play is not turned away. A looped container is playing
    // again before Update returns, and its delays are drawn anew.
    if (m_looped)
        Play();
}

void CSoundContainer::ForceEnd()
{
    SoundNodeLog('I', m_serial, m_depth, "CSoundContainer::ForceEnd()");
    for (auto& child : m_children)
        child->ForceEnd();
    // Cleared so that the container does not start over when the remaining step runs out.
    m_looped = false;
    // A play step that is under way goes on so that its children can fade out; one that has not started
    // yet is dropped with the rest, or its children would start after the end was asked for (and a looped
    // one would never end).
    auto* head = m_queue.empty() ? nullptr : dynamic_cast<CSoundActionPlay*>(m_queue.front().get());
    if (head && head->HasStarted()) {
        // The shared pointer keeps the running step alive while the queue is emptied around it.
        auto head = m_queue.front();
        m_queue.clear();
        m_queue.push_back(head);
    } else {
        m_queue.clear();
    }
}

// Cuts everything off at once, unlike ForceEnd. The loop setting is kept, so a later Play loops
// again.
void CSoundContainer::Stop()
{
    m_queue.clear();
    for (auto& child : m_children)
        child->Stop();
    m_playing = false;
}

void CSoundContainer::SetVolume(float volume)
{
    m_volume = ClampSoundValue(volume, 0.0f, 100.0f);
    // Children receive the product: a parent volume of 0.5 and an own volume of 0.8 give them 0.4,
    // which each multiplies by its own.
    for (auto& child : m_children)
        child->SetParentVolume(m_parentVolume * m_volume);
}

void CSoundContainer::SetPitch(float pitch)
{
    m_pitch = Finite(pitch, 1.0f);
    for (auto& child : m_children)
        child->SetParentPitch(m_parentPitch * m_pitch);
}

void CSoundContainer::SetPan(float pan)
{
    m_pan = ClampSoundValue(pan, -1.0f, 1.0f);
    for (auto& child : m_children)
        child->SetParentPan(CombinePan(m_parentPan, m_pan));
}

void CSoundContainer::CollectHandles(SoundHandleList& list)
{
    for (auto& child : m_children)
        child->CollectHandles(list);
}

void CSoundContainer::CollectPlayingHandles(SoundHandleList& list)
{
    // The cast picks out the children that are CContainerContent nodes; others are passed over.
    for (auto& child : m_children)
        if (auto* node = dynamic_cast<CContainerContent*>(child.get()))
            node->CollectPlayingHandles(list);
}

void CSoundContainer::CollectFileNames(SoundFileNameList& list)
{
    for (auto& child : m_children)
        child->CollectFileNames(list);
}

void CSoundContainer::LoadData()
{
    for (auto& child : m_children)
        child->LoadData();
}

void CSoundContainer::UnloadData()
{
    for (auto& child : m_children)
        child->UnloadData();
}

// Lets the current round play to its end and only prevents the next one, in the whole subtree.
void CSoundContainer::StopLooping()
{
    m_looped = false;
    for (auto& child : m_children)
        child->StopLooping();
}

void CSoundContainer::PauseChildren(bool paused)
{
    for (auto& child : m_children)
        child->SetPaused(paused);
}

void CSoundContainer::SetPaused(bool paused)
{
    PauseChildren(paused);
}

void CSoundContainer::SetCategoryVolume(float volume)
{
    for (auto& child : m_children)
        child->SetCategoryVolume(volume);
}

void CSoundContainer::SetSerial(std::int16_t serial)
{
    m_serial = serial;
    for (auto& child : m_children)
        child->SetSerial(serial);
}

void CSoundContainer::PassFadeInTime()
{
    for (auto& child : m_children)
        child->SetFadeInTime(m_fadeInTime);
}

void CSoundContainer::PassFadeOutTime()
{
    for (auto& child : m_children)
        child->SetFadeOutTime(m_fadeOutTime);
}

void CSoundContainer::PassForcedEndTime()
{
    for (auto& child : m_children)
        child->SetForcedEndTime(m_forcedEndTime);
}

void CSoundContainer::CopyContainer(const CSoundContainer& from, bool shareHandles)
{
    CopyCommon(from);
    m_delayMin = from.m_delayMin;
    m_delayMax = from.m_delayMax;
    m_waitAfterMin = from.m_waitAfterMin;
    m_waitAfterMax = from.m_waitAfterMax;
    // Queued steps point at the container that made them, so they are not copied; in the copy they
    // would run the source.
    m_queue.clear();
    m_children.clear();
    m_children.reserve(from.m_children.size());
    for (const auto& child : from.m_children)
        m_children.push_back(child->Clone(shareHandles));
}

std::shared_ptr<ISoundInstance> CSoundContainer::Clone(bool shareHandles)
{
    auto copy = MakeEmpty();
    copy->CopyContainer(*this, shareHandles);
    return copy;
}

bool CSoundContainer::ReadContainer(const std::shared_ptr<IXMLNode>& element)
{
    if (!element)
        return false;
    ReadNodeAttributes(*element);
    m_children.clear();
    m_queue.clear();
    const float delay = Finite(ReadScriptFloat(*element, "Delay", 0.0f), 0.0f);
    m_delayMin = Finite(ReadScriptFloat(*element, "DelayMin", delay), 0.0f);
    m_delayMax = Finite(ReadScriptFloat(*element, "DelayMax", delay), 0.0f);
    const float wait = Finite(ReadScriptFloat(*element, "WaitAfter", 0.0f), 0.0f);
    m_waitAfterMin = Finite(ReadScriptFloat(*element, "WaitAfterMin", wait), 0.0f);
    m_waitAfterMax = Finite(ReadScriptFloat(*element, "WaitAfterMax", wait), 0.0f);
    // Delay is the default for both ends: Delay 2 with DelayMax 5 gives 2 to 5. Here the upper end
    // is raised to the lower one, so Delay 2 with DelayMin 3 gives 3 to 3.
    m_delayMax = std::max(m_delayMax, m_delayMin);
    m_waitAfterMax = std::max(m_waitAfterMax, m_waitAfterMin);

    const unsigned count = element->GetChildCount();
    for (unsigned i = 0; i < count; ++i) {
        auto childElement = element->GetChild(i);
        if (!childElement)
            continue;
        auto child = MakeNode(*childElement);
        if (!child) {
            SoundNodeLog('E', m_serial, m_depth,
                         "Unknown container type '%s' found during load of sound script",
                         childElement->GetName());
            continue;
        }
        // Counted before the child is read, so that the recursion stops at the depth limit instead
        // of running past it.
        if (!CountSoundScriptNode(m_depth + 1))
            return false;
        // Depth and serial have to be set before LoadXml, because the child derives those of its
        // own children from them.
        child->SetDepth(static_cast<std::int16_t>(m_depth + 1));
        child->SetSerial(m_serial);
        child->LoadXml(childElement);
        // A damaged read is abandoned at each level on the way up. Any other failure inside a
        // child does not stop its parent's read.
        if (g_read && g_read->damaged)
            return false;
        m_children.push_back(child);
        // Passed after the child has been read: only then is it known which times its script gave,
        // and an earlier call would be overwritten by the reading.
        child->SetFadeInTime(m_fadeInTime);
        child->SetFadeOutTime(m_fadeOutTime);
        child->SetForcedEndTime(m_forcedEndTime);
    }
    // The children exist only now, so the values read at the start are set again to reach them.
    SetPan(m_pan);
    SetPitch(m_pitch);
    SetVolume(m_volume);
    return true;
}

bool CSoundContainer::LoadXml(const std::shared_ptr<IXMLNode>& element)
{
    return ReadContainer(element);
}

bool CSoundContainer::SaveXml(const std::shared_ptr<IXMLNode>& element)
{
    if (!element)
        return false;
    WriteNodeAttributes(*element);
    WriteScriptFloat(*element, "DelayMin", m_delayMin);
    WriteScriptFloat(*element, "DelayMax", m_delayMax);
    WriteScriptFloat(*element, "WaitAfterMin", m_waitAfterMin);
    WriteScriptFloat(*element, "WaitAfterMax", m_waitAfterMax);
    for (auto& child : m_children) {
        auto childElement = element->AddChild();
        // The element name is what MakeNode compares when the script is read back.
        childElement->SetName(child->GetClassName());
        child->SaveXml(childElement);
    }
    return true;
}

void CRandomContainer::ExecutePlay()
{
    if (m_children.empty())
        return;
    // A wide sum keeps large weights from overflowing. Negative weights count as 0, and if nothing
    // is left no child starts and the play step ends by itself.
    long long total = 0;
    for (auto& child : m_children)
        total += std::max(child->GetWeight(), 0);
    if (total <= 0)
        return;
    long long x = RandomNumber() % total;
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        const int weight = std::max(m_children[i]->GetWeight(), 0);
        // With weights 1 and 3 the total is 4: x = 0 picks the first child, and x = 2 fails
        // against 1, drops to 1 and picks the second. A weight of 0 can never be picked.
        if (x < weight) {
            SoundNodeLog(
                'I', m_serial, m_depth,
                "CRandomContainer::ExecutePlay() on random sample %d of %d , total weight = %d , sample "
                "weight = %d",
                static_cast<int>(i), static_cast<int>(m_children.size()), static_cast<int>(total), weight);
            m_children[i]->Play();
            return;
        }
        x -= weight;
    }
}

// QueuePlay supplies the delay, the first play step and its wait; the loop adds one play step for
// each further child, with a wait drawn separately for each. Three children give delay, play,
// wait, play, wait, play, wait, where waits of 0 are left out.
void CSequenceContainer::Play()
{
    if (m_playing)
        return;
    QueuePlay();
    m_nextChild = 0;
    for (std::size_t i = 1; i < m_children.size(); ++i) {
        m_queue.push_back(std::make_shared<CSoundActionPlay>(this));
        QueueWaitAfter();
    }
}

void CSequenceContainer::ExecutePlay()
{
    if (m_nextChild < m_children.size()) {
        SoundNodeLog('I', m_serial, m_depth, "CSequenceContainer::ExecutePlay() on sample %d",
                     static_cast<int>(m_nextChild));
        // Each play step takes the next child, so the index has to move on here and goes back to 0
        // only in Play.
        m_children[m_nextChild++]->Play();
    }
}

// ---- the root ----

CSoundInstance::CSoundInstance() : m_liveCount(std::make_shared<int>(1)) {}

// A clone shares the counter of its source, so the count covers a root and all copies descended
// from it. It is a plain int, so instances that share it must not be created or destroyed on two
// threads at once.
CSoundInstance::CSoundInstance(std::shared_ptr<int> liveCount) : m_liveCount(std::move(liveCount))
{
    ++*m_liveCount;
}

CSoundInstance::~CSoundInstance()
{
    --*m_liveCount;
}

void CSoundInstance::Play()
{
    SoundLog("W:[%d,%d]%*c CSoundInstance::Play() file = '%s'", m_serial, m_depth, 2 * m_depth, ' ',
             m_scriptName.c_str());
    CSoundContainer::Play();
}

void CSoundInstance::Update(float dt)
{
    // While paused by call the queue is not run either, so waits do not count down.
    if (m_pausedByCall || !m_playing)
        return;
    CSoundContainer::Update(dt);
    if (!m_playing && m_looped)
        Play();
}

std::shared_ptr<ISoundInstance> CSoundInstance::Clone(bool shareHandles)
{
    std::shared_ptr<CSoundInstance> copy(new CSoundInstance(m_liveCount));
    copy->CopyContainer(*this, shareHandles);
    copy->m_scriptName = m_scriptName;
    copy->m_pausedByCall = m_pausedByCall;
    copy->m_ambient = m_ambient;
    copy->m_voiceOver = m_voiceOver;
    copy->m_categoryVolume = m_categoryVolume;
    copy->m_ambientFactor = m_ambientFactor;
    return copy;
}

bool CSoundInstance::LoadXml(const std::shared_ptr<IXMLNode>& element)
{
    SScriptRead read;
    SScriptRead* outer = g_read;
    // The previous pointer is put back after the read, so a root read inside another counts
    // separately and g_read never points at a local that is gone.
    g_read = &read;
    // The root starts from the default fade times; what it was given overrides them.
    m_fadeInTime = 0.0f;
    m_fadeOutTime = 0.0f;
    m_forcedEndTime = 2.0f;
    const bool ok = ReadContainer(element) && !read.damaged;
    g_read = outer;
    if (!ok) {
        // A tree that failed part way is emptied rather than left half built.
        m_children.clear();
        return false;
    }
    m_looped = ReadScriptBool(*element, "Looped", false);
    m_ambient = ReadScriptBool(*element, "Ambient", false);
    m_volume = 1.0f;
    m_pan = 0.0f;
    m_pitch = 1.0f;
    // The script's volume, pan and pitch go into the parent's place and the root's own are set to
    // neutral. A later SetVolume(0.8) on a script with Volume 0.5 then scales it to 0.4 instead of
    // replacing it.
    m_parentVolume = ClampSoundValue(ReadScriptFloat(*element, "Volume", 1.0f), 0.0f, 100.0f);
    m_parentPan = ClampSoundValue(ReadScriptFloat(*element, "Pan", 0.0f), -1.0f, 1.0f);
    m_parentPitch = Finite(ReadScriptFloat(*element, "Pitch", 1.0f), 1.0f);
    SetPan(m_pan);
    SetPitch(m_pitch);
    SetVolume(m_volume);
    return true;
}

bool CSoundInstance::SaveXml(const std::shared_ptr<IXMLNode>& element)
{
    if (!CSoundContainer::SaveXml(element))
        return false;
    element->SetAttribute("Looped", m_looped ? "1" : "0");
    element->SetAttribute("Ambient", m_ambient ? "1" : "0");
    return true;
}

void CSoundInstance::SetPaused(bool paused)
{
    // Pausing goes through regardless, but resuming is ignored while a pause by call is in force.
    // That one is lifted only by SetPausedByCall(false), which resumes the children directly.
    if (paused || !m_pausedByCall)
        PauseChildren(paused);
}

void CSoundInstance::SetPausedByCall(bool paused)
{
    m_pausedByCall = paused;
    PauseChildren(paused);
}

void CSoundInstance::SetCategoryVolume(float volume)
{
    m_categoryVolume = volume;
    // The category volume is stored without the ambient factor, so either can change later and the
    // product is formed again: 0.5 and 0.4 give 0.2 in whichever order they arrive.
    CSoundContainer::SetCategoryVolume(volume * m_ambientFactor);
}

void CSoundInstance::SetAmbientVolume(float volume)
{
    if (m_ambient)
        m_ambientFactor = volume;
    // The container's version is named explicitly because the root's own would store this product
    // as the category volume and apply the factor twice. A root that is not ambient leaves its
    // factor alone and sends the same value again.
    CSoundContainer::SetCategoryVolume(m_ambientFactor * m_categoryVolume);
}

} // namespace Tovik

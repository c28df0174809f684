// CFireActionsTrack: a track whose clock runs the "OnFire" action list of every fire key it passes,
// forward or backward, and of the keys a seek or a finish passes over.
#include "hierarchy/hierarchy_services.h"
#include "reflection/class_binder.h"
#include "scenario/keyframe.h"
#include "scenario/track.h"

#include <algorithm>

namespace Tovik {

CFireActionsTrack::CFireActionsTrack() = default;
CFireActionsTrack::~CFireActionsTrack() = default;

void CFireActionsTrack::FireKey(int index)
{
    if (index < 0 || size_t(index) >= m_Keys.size())
        return;
    // Hold the key for the call: an action may delete it or the track.
    std::shared_ptr<CKey> key = m_Keys[size_t(index)];
    if (key)
        key->FireEvent("OnFire");
}

void CFireActionsTrack::Update(float dt)
{
    CHierarchyObject::Update(dt);
    if (!m_Running)
        return;
    // Hold the track: an action fired below may delete it.
    auto self = GetSelf();
    if (m_Forward) {
        m_Time += dt;
        if (m_KeyIndex < 0)
            m_KeyIndex = -1;
        int target = -1;
        for (int i = int(m_Keys.size()) - 1; i >= 0; --i) {
            if (m_Keys[size_t(i)] && m_Keys[size_t(i)]->GetTimeOffset() <= m_Time) {
                target = i;
                break;
            }
        }
        while (m_KeyIndex < target) {
            ++m_KeyIndex;
            FireKey(m_KeyIndex);
        }
        if (size_t(m_KeyIndex + 1) == m_Keys.size())
            m_Running = false;
    } else {
        m_Time -= dt;
        if (m_KeyIndex == -1)
            m_KeyIndex = int(m_Keys.size()) - 1;
        const int target = FindKeyIndex(m_Time);
        while (m_KeyIndex > target) {
            FireKey(m_KeyIndex);
            --m_KeyIndex;
        }
        if (m_KeyIndex < 0)
            m_Running = false;
    }
}

void CFireActionsTrack::Start(float time, bool forward)
{
    m_Time = time;
    m_Forward = forward;
    m_KeyIndex = -1;
    m_Running = true;
}

void CFireActionsTrack::SortKeys()
{
    if (!m_AutoSort && !m_NeedsSort)
        return;
    std::sort(m_Keys.begin(), m_Keys.end(),
              [](const std::shared_ptr<CKey>& a, const std::shared_ptr<CKey>& b) {
                  return a->GetTimeOffset() < b->GetTimeOffset();
              });
    m_NeedsSort = false;
}

void CFireActionsTrack::SetPaused(bool paused)
{
    if (!m_Keys.empty())
        m_Running = !paused;
}

float CFireActionsTrack::GetDuration()
{
    SortKeys();
    return m_Keys.empty() || !m_Keys.back() ? 0.0f : m_Keys.back()->GetTimeOffset();
}

void CFireActionsTrack::Finish(float end, int)
{
    StopAt(end);
}

void CFireActionsTrack::StopAt(float t)
{
    m_Running = false;
    SetTime(t);
}

void CFireActionsTrack::SetTime(float t)
{
    auto self = GetSelf();
    if (m_Time <= t) {
        // Work on a copy: an action may change the key list.
        const auto keys = m_Keys;
        for (const auto& key : keys) {
            if (!key)
                continue;
            const float k = key->GetTimeOffset();
            if (m_Time <= k && k <= t)
                key->FireEvent("OnFire");
        }
    } else {
        const int from = FindKeyIndex(m_Time);
        const int to = FindKeyIndex(t);
        for (int i = from; i > to; --i)
            FireKey(i);
    }
    m_Time = t;
}

TOVIK_IMPLEMENT_CLASS(CFireActionsTrack, 0) {}

namespace {

// The hierarchy's clean-up drops redundant keys of every track and deletes tracks left empty.
class CTrackPruning : public IHierarchyScenario {
public:
    bool PruneTrack(const std::shared_ptr<CHierarchyObject>& object) override
    {
        auto track = CastByClassDescriptor<CTrack>(object);
        return track && track->PruneKeys();
    }
};

} // namespace

void RegisterTrackClasses()
{
    CTrack::GetStaticClass();
    CFireActionsTrack::GetStaticClass();
    InstallHierarchyScenario(std::make_shared<CTrackPruning>());
}

} // namespace Tovik

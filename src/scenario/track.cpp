// CTrack: finding the target property, keeping keys and timed actions in time order, the keyed clock,
// the values written at a time, seeking, packing the keys into a key store and dropping redundant keys.
#include "scenario/track.h"

#include "core/editor_mode.h"
#include "core/stream.h"
#include "core/stream_memory.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_services.h"
#include "hierarchy/save_as_played.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/property.h"
#include "reflection/serialize_binary.h"
#include "scenario/key_store.h"
#include "scenario/keyframe.h"
#include "scenario/scenario.h"
#include "scenario/timed_action.h"

#include <algorithm>

namespace Tovik {

namespace {

// The id is shared by WriteCustomData and ReadCustomData. Changing it on one side would make the
// reader miss the packed keys and load the track without them.
constexpr uint32_t kKeyStoreChunk = 3;

// The value list of "Property": the names of the target's properties, in the target's order.
void ListTargetProperties(std::vector<std::string>& values, CRttiClass* object)
{
    // Any object that is not a track, or a track whose target does not resolve, leaves the list as
    // it was passed in.
    auto* track = dynamic_cast<CTrack*>(object);
    auto target = track ? track->GetTarget() : nullptr;
    if (!target)
        return;
    const unsigned count = target->GetPropertyCount();
    for (unsigned i = 0; i < count; ++i)
        if (auto p = target->GetProperty(i))
            values.push_back(p->GetName());
}

// The typed step of ApplyKey: the key's value at fraction 0, else the interpolation over every key's value.
template <class T, class Get, class Set>
bool ApplyTyped(CTrack& track, unsigned count, int index, float fraction, Get get, Set set)
{
    // The blend mode is fetched even when the fraction is 0, so a key that cannot report one
    // writes nothing at all. The index is tested for being negative first, because the cast to
    // unsigned would turn -1 into a huge number.
    int mode = 0;
    if (index < 0 || unsigned(index) >= count || !track.GetKeyBlendMode(unsigned(index), mode))
        return false;
    // A segment whose first key has no value of the property's type writes nothing (rather than a blend
    // of default values).
    T value{};
    if (!get(unsigned(index), value))
        return false;
    // At fraction 0 the key's own value is exact and no neighbour is needed. ApplyLastKey relies
    // on this, since the last key has no following key to blend towards.
    if (fraction != 0.0f) {
        std::vector<T> values;
        values.reserve(count);
        for (unsigned i = 0; i < count; ++i) {
            // A key whose value cannot be read still takes up a slot, so that values[index]
            // remains the key at that index. Skipping it would shift all later keys by one.
            T v{};
            get(i, v);
            values.push_back(v);
        }
        if (!InterpolateKeyValues(mode, values, unsigned(index), fraction, value))
            return false;
    }
    set(value);
    return true;
}

} // namespace

CTrack::CTrack() = default;
CTrack::~CTrack() = default;

// ---- hierarchy hooks ----

void CTrack::RemoveChildAt(unsigned index)
{
    // The typed list is trimmed before the base call, while the index still names the child. An
    // index out of range touches neither list and is passed on to the base class.
    // DeleteObjectByGuid in RemoveRedundantKeys counts on the key leaving m_Keys.
    if (index < GetChildCount()) {
        const HierarchyObjectPtr& child = GetChildObject(index);
        if (auto key = CastByClassDescriptor<CKey>(child)) {
            m_Keys.erase(std::remove(m_Keys.begin(), m_Keys.end(), key), m_Keys.end());
        } else if (auto action = CastByClassDescriptor<CAction>(child)) {
            m_Actions.erase(std::remove(m_Actions.begin(), m_Actions.end(), action), m_Actions.end());
        }
    }
    CHierarchyObject::RemoveChildAt(index);
}

// Timed actions are advanced by the base update whether or not the keyed clock runs. The clock
// then moves m_Time, brings m_KeyIndex up to the segment reached and writes the value there. An
// m_KeyIndex of -1 means that no key has been reached since Start, and the target is left alone
// until one is.
void CTrack::Update(float dt)
{
    if (!m_Actions.empty())
        CHierarchyObject::Update(dt);
    if (!m_Running)
        return;
    const unsigned count = GetKeyCount();
    float keyTime = 0.0f;
    if (m_Forward) {
        m_Time += dt;
        if (m_KeyIndex == -1) {
            if (!GetKeyTime(0, keyTime) || keyTime > m_Time)
                return;
            m_KeyIndex = FindKeyIndex(m_Time);
        }
        // A long frame may pass several keys, hence a loop. With keys at 0, 2 and 5, index 0 and a
        // time going from 1.9 to 2.1, the index becomes 1; a jump to 6 takes it to 2, the last
        // key, and ends the run.
        while (unsigned(m_KeyIndex + 1) < count && GetKeyTime(unsigned(m_KeyIndex + 1), keyTime) &&
               keyTime <= m_Time)
            ++m_KeyIndex;
        // Reaching the last key ends the run with exactly that key's value, however far the frame
        // overshot it.
        if (unsigned(m_KeyIndex + 1) == count) {
            m_Running = false;
            ApplyLastKey();
            return;
        }
        ApplyAtTime(m_Time);
    } else {
        m_Time -= dt;
        if (m_KeyIndex == -1) {
            // The count is tested first because count - 1 would wrap around on an empty track.
            // Playing backwards, the clock waits until it has come down to the last key.
            if (count == 0 || !GetKeyTime(count - 1, keyTime) || keyTime < m_Time)
                return;
            m_KeyIndex = FindKeyIndex(m_Time);
        }
        // The index steps below every key at or after the current time. With keys at 0, 2 and 5
        // and a time of 1.5, it goes from 1 to 0; at time 0 it goes to -1, which here means that
        // the first key was reached.
        while (m_KeyIndex >= 0 && GetKeyTime(unsigned(m_KeyIndex), keyTime) && keyTime >= m_Time)
            --m_KeyIndex;
        if (m_KeyIndex < 0) {
            m_Running = false;
            ApplyFirstKey();
            return;
        }
        ApplyAtTime(m_Time);
    }
}

// Saving can change the track: the first save of a track that may be packed turns its key objects
// into a store, and later saves write that store. When nothing is to be packed, no chunk is
// written and the result is still true.
bool CTrack::WriteCustomData(const std::shared_ptr<IStreamWriter>& writer)
{
    if (!CHierarchyObject::WriteCustomData(writer))
        return false;
    if (!writer || !CanPackKeys())
        return true;
    // A save of the map as it is played writes the key objects as they are: packing them would take them
    // out of the live map, from under the code that moves keys (hint flights, aimed effects).
    auto owner = GetOwner();
    // A store that already exists is written even in such a save, since the keys are no longer
    // objects by then.
    if (!m_KeyStore && IsSavingAsPlayed(owner.get()))
        return true;
    if (!m_KeyStore) {
        // The store is filled in list order, and lookups by index expect times to ascend, so the
        // sort has to come before the packing.
        SortKeys();
        // Keys of mixed kinds give kind 0 and no store. The key objects then stay in the track and
        // no chunk is written.
        m_KeyStore = CreateKeyStore(KeysKindCode(), m_Keys);
        if (m_KeyStore) {
            // From now on the store holds the keys: the key objects leave the track and the hierarchy.
            const std::vector<std::shared_ptr<CKey>> keys = m_Keys;
            // The loop runs over a copy because RemoveChildAt erases from m_Keys, which would
            // invalidate an iteration over the member itself.
            for (const auto& key : keys) {
                const int index = GetChildIndex(key);
                if (index >= 0)
                    RemoveChildAt(unsigned(index));
                if (owner)
                    owner->DeleteObjectByGuid(key->GetGuid());
            }
            m_Keys.clear();
        }
    }
    if (m_KeyStore) {
        const uint32_t start = BeginChunk(kKeyStoreChunk, *writer);
        m_KeyStore->Write(*writer);
        // The length leaves out the 8 bytes between start and the payload. With start at 100 and
        // the writer now at 148, the length is 40.
        EndChunk(start, writer->Tell() - start - 8, *writer);
    }
    return true;
}

bool CTrack::ReadCustomData(const std::shared_ptr<IStreamReader>& reader, const GuidRemapMap& map)
{
    if (!CHierarchyObject::ReadCustomData(reader, map))
        return false;
    if (!reader)
        return true;
    // A size of 0 is taken as no packed keys, which is a normal track and not a failure.
    const uint32_t size = ReadChunkHeader(kKeyStoreChunk, *reader);
    if (size == 0)
        return true;
    const uint32_t end = reader->Tell() + size;
    auto store = CreateKeyStoreFromStream(*reader);
    if (store)
        m_KeyStore = store;
    // The reader is moved to the chunk's end whether or not a store could be made, so that an
    // unknown kind or a partly read store does not put the data that follows out of step.
    reader->Seek(end);
    return true;
}

void CTrack::DetachAll()
{
    m_KeyStore.reset();
    m_Keys.clear();
    m_Actions.clear();
    CHierarchyObject::DetachAll();
}

void CTrack::PostLoad()
{
    RefreshPropertyList();
}

// The source's store is written to memory and read back, giving this track a store of its own;
// sharing the pointer would let SetKeyFloat on one track change the other. Nothing is copied if
// this track already has a store or key objects, as a store would take precedence over those
// objects.
void CTrack::TakeCopiedState(CHierarchyObject& source)
{
    CHierarchyObject::TakeCopiedState(source);
    auto* from = dynamic_cast<CTrack*>(&source);
    if (!from || from == this || !from->m_KeyStore || m_KeyStore || !m_Keys.empty())
        return;
    std::vector<unsigned char> bytes;
    CMemoryStreamWriter writer(bytes);
    from->m_KeyStore->Write(writer);
    CMemoryStreamReader reader(bytes, "");
    m_KeyStore = CreateKeyStoreFromStream(reader);
}

// Keys and actions are kept both as ordinary children and in their typed lists, so both must be
// updated here. Other children go to the base class only.
void CTrack::AddChild(const HierarchyObjectPtr& child)
{
    if (auto key = CastByClassDescriptor<CKey>(child)) {
        const float t = key->GetTimeOffset();
        // The new key goes before the first later one, so a key with an equal time lands after
        // those already there. Adding time 2 to 0, 2, 5 gives 0, 2, 2, 5 with the new key third.
        auto it = std::find_if(m_Keys.begin(), m_Keys.end(),
                               [t](const std::shared_ptr<CKey>& k) { return k && k->GetTimeOffset() > t; });
        // An insertion at the end, including the first into an empty list, requests a sort, which
        // the next lookup carries out.
        if (it == m_Keys.end())
            m_NeedsSort = true;
        m_Keys.insert(it, key);
    } else if (auto action = CastByClassDescriptor<CAction>(child)) {
        const float t = action->GetTimeOffset();
        auto it = std::find_if(m_Actions.begin(), m_Actions.end(), [t](const std::shared_ptr<CAction>& a) {
            return a && a->GetTimeOffset() > t;
        });
        if (it == m_Actions.end())
            m_NeedsSort = true;
        m_Actions.insert(it, action);
    }
    CHierarchyObject::AddChild(child);
}

// A point never picks a track, and the found flag is left as the caller set it.
HierarchyObjectPtr CTrack::GetObjectAt(const vec2&, bool, bool&)
{
    return nullptr;
}

// ---- track operations ----

std::shared_ptr<CAction> CTrack::GetAction(unsigned index) const
{
    return index < m_Actions.size() ? m_Actions[index] : nullptr;
}

HierarchyObjectPtr CTrack::GetTarget() const
{
    // Resolving only refreshes the reference's cache; the track itself does not change.
    return const_cast<reference_ptr<CHierarchyObject>&>(m_Object).Lock();
}

// A key store takes precedence over key objects here and in the typed accessors, so an index
// always refers to the same source as the count.
unsigned CTrack::GetKeyCount() const
{
    return m_KeyStore ? m_KeyStore->Count() : unsigned(m_Keys.size());
}

// Only key objects can be returned. Once packing has emptied m_Keys, every index gives null, so
// callers that must work in both forms use the typed accessors. The pending sort runs first
// because it may change which key an index names.
std::shared_ptr<CKey> CTrack::GetKey(unsigned index)
{
    if (m_NeedsSort)
        SortKeys();
    return index < m_Keys.size() ? m_Keys[index] : nullptr;
}

std::shared_ptr<IProperty> CTrack::GetTargetProperty() const
{
    auto target = GetTarget();
    if (!target || m_PropertyName.empty())
        return nullptr;
    std::vector<std::string> parts;
    size_t from = 0;
    while (true) {
        // The name is cut at each dot. "Transform.Position" becomes a search for "Position" under
        // "Transform", while "Alpha" is searched for with an empty prefix.
        const size_t dot = m_PropertyName.find('.', from);
        parts.push_back(
            m_PropertyName.substr(from, dot == std::string::npos ? std::string::npos : dot - from));
        if (dot == std::string::npos)
            break;
        from = dot + 1;
    }
    if (parts.size() == 2)
        return target->FindProperty(parts[1], parts[0]);
    return target->FindProperty(parts[0], "");
}

void CTrack::SetTargetGuid(const ZULL_GUID& guid)
{
    if (auto p = FindProperty("Object", ""))
        p->SetGuid(guid);
    RefreshPropertyList();
}

void CTrack::SetAnimatedProperty(const std::string& name, const std::string& prefix)
{
    // An empty prefix still leaves the dot, as in ".Alpha". GetTargetProperty splits that into an
    // empty part and "Alpha", so it finds the same property as the bare name.
    if (auto p = FindProperty("Property", ""))
        p->SetString(prefix + "." + name);
    RefreshPropertyList();
}

// With two or more keys the keyed clock is set up and the value at the start time is written at
// once, without waiting for the next Update. With fewer keys the actions are started instead, and
// the time and direction are not used.
void CTrack::Start(float time, bool forward)
{
    if (GetKeyCount() >= 2) {
        m_Time = time;
        m_Forward = forward;
        // Resetting the index makes Update search for the segment anew, since the start time may
        // lie anywhere, even outside the keys.
        m_KeyIndex = -1;
        PreviewAtTime(time);
        m_Running = true;
        return;
    }
    // The copy keeps the loop valid, and the actions alive, if starting one changes the track's
    // action list.
    const auto actions = m_Actions;
    for (const auto& action : actions)
        action->Start();
}

std::shared_ptr<CAction> CTrack::GetLastAction() const
{
    return m_Actions.empty() ? nullptr : m_Actions.back();
}

// Gives the last key at or before the time, 0 for a time before the first key, and -1 only when
// there are no keys. With keys at 0, 2 and 5, time 2 gives 1, time -1 gives 0 and time 9 gives 2.
int CTrack::FindKeyIndex(float t)
{
    if (m_NeedsSort)
        SortKeys();
    const unsigned count = GetKeyCount();
    if (count <= 1)
        return int(count) - 1;
    for (unsigned i = 1; i < count; ++i) {
        float time = 0.0f;
        if (GetKeyTime(i, time) && time > t)
            return int(i) - 1;
    }
    return int(count) - 1;
}

// Unlike the key search, this one excludes an exact match and can give -1 on a filled list. With
// actions at 1 and 4, time 4 gives 0 and time 1 gives -1.
int CTrack::FindActionIndex(float t)
{
    if (m_NeedsSort)
        SortKeys();
    for (size_t i = 0; i < m_Actions.size(); ++i)
        if (m_Actions[i]->GetTimeOffset() >= t)
            return int(i) - 1;
    return int(m_Actions.size()) - 1;
}

void CTrack::SortKeys()
{
    // Suspending the sorting holds back routine sorts only; one requested through m_NeedsSort
    // still takes place.
    if (!m_AutoSort && !m_NeedsSort)
        return;
    if (!m_Keys.empty()) {
        std::sort(m_Keys.begin(), m_Keys.end(),
                  [](const std::shared_ptr<CKey>& a, const std::shared_ptr<CKey>& b) {
                      return a->GetTimeOffset() < b->GetTimeOffset();
                  });
    } else {
        // Actions are ordered by when they end, not when they start, so that the last entry is the
        // one GetDuration needs. An action from 4 to 5 comes before one from 0 to 6, and the
        // duration is 6.
        std::sort(m_Actions.begin(), m_Actions.end(),
                  [](const std::shared_ptr<CAction>& a, const std::shared_ptr<CAction>& b) {
                      return a->GetTimeOffset() + a->GetDuration() < b->GetTimeOffset() + b->GetDuration();
                  });
    }
    m_NeedsSort = false;
}

// A track with actions has no preview, as showing a moment of it would mean running them.
void CTrack::PreviewAtTime(float t)
{
    if (!m_Actions.empty() || GetKeyCount() == 0)
        return;
    if (FindKeyIndex(t) >= 0)
        ApplyAtTime(t);
}

std::shared_ptr<CKey> CTrack::GetNearestKey(float t)
{
    const int k = FindKeyIndex(t);
    if (k < 0)
        return nullptr;
    auto key = GetKey(unsigned(k));
    auto next = GetKey(unsigned(k + 1));
    // The following key wins only if it is strictly nearer. Between keys at 2 and 5, time 3.5 is a
    // tie and gives the key at 2, while time 4 gives the key at 5.
    if (key && next && t - key->GetTimeOffset() > next->GetTimeOffset() - t)
        return next;
    return key;
}

void CTrack::ResumeKeySorting()
{
    m_AutoSort = true;
    SortKeys();
}

void CTrack::SetPaused(bool paused)
{
    if (GetKeyCount() >= 1) {
        // The running flag doubles as the pause state. The time and key index are kept, so Update
        // carries on from where it stood.
        m_Running = !paused;
        return;
    }
    const auto actions = m_Actions;
    for (const auto& action : actions)
        action->SetPaused(paused);
}

float CTrack::GetDuration()
{
    SortKeys();
    const unsigned count = GetKeyCount();
    if (count > 0) {
        float t = 0.0f;
        GetKeyTime(count - 1, t);
        return t;
    }
    if (!m_Actions.empty())
        return m_Actions.back()->GetTimeOffset() + m_Actions.back()->GetDuration();
    return 0.0f;
}

void CTrack::ResetActions()
{
    for (const auto& action : m_Actions)
        action->ResetInitState();
}

// For keys the mode picks the value left on the target: 0 the first key, 1 the last, 2 the value
// at the end time; any other mode just stops the clock. For actions, mode 0 does nothing, and
// other modes start them all before advancing each by the end time.
void CTrack::Finish(float end, int mode)
{
    if (GetKeyCount() >= 2) {
        m_Running = false;
        if (mode == 1)
            ApplyLastKey();
        else if (mode == 2)
            ApplyAtTime(end);
        else if (mode == 0)
            ApplyFirstKey();
        return;
    }
    if (m_Actions.empty() || mode == 0)
        return;
    const auto actions = m_Actions;
    for (const auto& action : actions)
        action->Start();
    for (const auto& action : actions)
        action->Update(end);
}

// For keys, only a time of exactly 0 restores the first key; any other time leaves the last key's
// value. Actions are started and advanced by the time in one step, and a time of 0 does not run
// them.
void CTrack::StopAt(float t)
{
    if (GetKeyCount() >= 2) {
        m_Running = false;
        if (t == 0.0f)
            ApplyFirstKey();
        else
            ApplyLastKey();
        return;
    }
    if (m_Actions.empty() || t == 0.0f)
        return;
    const auto actions = m_Actions;
    for (const auto& action : actions)
        action->Start();
    for (const auto& action : actions)
        action->Update(t);
}

// This moves the clock without writing a value or changing m_KeyIndex; PreviewAtTime is the call
// that shows a keyed value.
void CTrack::SetTime(float t)
{
    m_Time = t;
    const auto actions = m_Actions;
    for (const auto& action : actions)
        action->SetTime(t);
}

// ---- typed key access ----

bool CTrack::GetKeyString(unsigned index, std::string& out)
{
    if (m_KeyStore)
        return m_KeyStore->GetString(index, out);
    return index < m_Keys.size() && m_Keys[index] && m_Keys[index]->TryGetString(out);
}

bool CTrack::GetKeyVec3(unsigned index, vec3& out)
{
    if (m_KeyStore)
        return m_KeyStore->GetVec3(index, out);
    return index < m_Keys.size() && m_Keys[index] && m_Keys[index]->TryGetVec3(out);
}

bool CTrack::GetKeyVec2(unsigned index, vec2& out)
{
    if (m_KeyStore)
        return m_KeyStore->GetVec2(index, out);
    return index < m_Keys.size() && m_Keys[index] && m_Keys[index]->TryGetVec2(out);
}

bool CTrack::GetKeyColor(unsigned index, color& out)
{
    if (m_KeyStore)
        return m_KeyStore->GetColor(index, out);
    return index < m_Keys.size() && m_Keys[index] && m_Keys[index]->TryGetColor(out);
}

bool CTrack::GetKeyBool(unsigned index, bool& out)
{
    if (m_KeyStore)
        return m_KeyStore->GetBool(index, out);
    return index < m_Keys.size() && m_Keys[index] && m_Keys[index]->TryGetBool(out);
}

bool CTrack::GetKeyFloat(unsigned index, float& out)
{
    if (m_KeyStore)
        return m_KeyStore->GetFloat(index, out);
    return index < m_Keys.size() && m_Keys[index] && m_Keys[index]->TryGetFloat(out);
}

// Most typed setters work on packed keys only and give false while the keys are still objects.
// SetKeyVec2 and SetKeyTime also write to key objects.
bool CTrack::SetKeyString(unsigned index, const std::string& value)
{
    return m_KeyStore && m_KeyStore->SetString(index, value);
}

bool CTrack::SetKeyVec3(unsigned index, const vec3& value)
{
    return m_KeyStore && m_KeyStore->SetVec3(index, value);
}

bool CTrack::SetKeyVec2(unsigned index, const vec2& value)
{
    if (m_KeyStore)
        return m_KeyStore->SetVec2(index, value);
    // The cast checks the key's class, so a key of another kind is refused and not overwritten.
    auto key = index < m_Keys.size() ? CastByClassDescriptor<CKeyVec2>(m_Keys[index]) : nullptr;
    if (!key)
        return false;
    key->SetPosition(value);
    return true;
}

bool CTrack::SetKeyColor(unsigned index, const color& value)
{
    return m_KeyStore && m_KeyStore->SetColor(index, value);
}

bool CTrack::SetKeyBool(unsigned index, bool value)
{
    return m_KeyStore && m_KeyStore->SetBool(index, value);
}

bool CTrack::SetKeyFloat(unsigned index, float value)
{
    return m_KeyStore && m_KeyStore->SetFloat(index, value);
}

bool CTrack::GetKeyBlendMode(unsigned index, int& out)
{
    if (m_KeyStore) {
        int32_t mode = 0;
        if (!m_KeyStore->GetBlendMode(index, mode))
            return false;
        out = mode;
        return true;
    }
    if (index >= m_Keys.size() || !m_Keys[index])
        return false;
    out = m_Keys[index]->GetBlendMode();
    return true;
}

bool CTrack::GetKeyTime(unsigned index, float& out)
{
    if (m_KeyStore)
        return m_KeyStore->GetTime(index, out);
    if (index >= m_Keys.size() || !m_Keys[index])
        return false;
    out = m_Keys[index]->GetTimeOffset();
    return true;
}

bool CTrack::SetKeyTime(unsigned index, float time)
{
    if (m_KeyStore)
        return m_KeyStore->SetTime(index, time);
    if (index >= m_Keys.size() || !m_Keys[index])
        return false;
    // The list is not reordered here. A caller that moves a key past its neighbour has to have the
    // keys sorted before the next lookup by time, which expects ascending order.
    m_Keys[index]->SetTimeOffset(time);
    return true;
}

bool CTrack::KeysEqual(unsigned a, unsigned b)
{
    if (m_KeyStore)
        return m_KeyStore->ValuesEqual(a, b);
    // Keys that cannot be compared count as different, which makes RemoveRedundantKeys keep them.
    if (a >= m_Keys.size() || b >= m_Keys.size() || !m_Keys[a] || !m_Keys[b])
        return false;
    return m_Keys[a]->ValueEquals(m_Keys[b]);
}

bool CTrack::CanPackKeys() const
{
    auto scenario = CastByClassDescriptor<CScenario>(GetParentObject());
    return scenario && scenario->AllowsKeyPacking();
}

// ---- values ----

bool CTrack::ApplyAtTime(float t)
{
    const unsigned count = GetKeyCount();
    if (count == 0)
        return false;
    if (count == 1)
        return ApplyKey(0, 0.0f);
    const int k = FindKeyIndex(t);
    // At or after the last key there is no following key to read, so its value is held. Below this
    // point k + 1 is a valid index.
    if (unsigned(k + 1) == count)
        return ApplyLastKey();
    float t0 = 0.0f, t1 = 0.0f;
    if (!GetKeyTime(unsigned(k), t0) || !GetKeyTime(unsigned(k + 1), t1))
        return false;
    float f = 0.0f;
    // Two keys at the same time would divide by zero, so the fraction stays 0 and the earlier
    // key's value is used.
    if (t1 - t0 > 0.0f) {
        // For keys at 2 and 6, time 3 gives 1 - 3/4 = 0.25. Time 1 lies before the first key and
        // gives -0.25, which is raised to 0 so that the first key's value is held.
        f = 1.0f - (t1 - t) / (t1 - t0);
        if (f < 0.0f)
            f = 0.0f;
    }
    return ApplyKey(k, f);
}

bool CTrack::ApplyFirstKey()
{
    return GetKeyCount() > 0 && ApplyKey(0, 0.0f);
}

bool CTrack::ApplyLastKey()
{
    const unsigned count = GetKeyCount();
    return count > 0 && ApplyKey(int(count) - 1, 0.0f);
}

// Every keyed write to the target ends up here. A store applies its own values; with key objects
// the target property's kind, not the key's, selects the typed path, and a kind without a case
// writes nothing and gives false.
bool CTrack::ApplyKey(int index, float fraction)
{
    auto property = GetTargetProperty();
    if (!property)
        return false;
    if (m_KeyStore)
        return index >= 0 && m_KeyStore->Apply(property, unsigned(index), fraction);
    const unsigned count = GetKeyCount();
    IProperty& p = *property;
    switch (p.GetKind()) {
    case PROP_FLOAT:
        return ApplyTyped<float>(
            *this, count, index, fraction, [this](unsigned i, float& v) { return GetKeyFloat(i, v); },
            [&p](float v) { p.SetFloat(v); });
    case PROP_BOOL: {
        // std::vector<bool> hands out proxies, so the bool path reads into a plain bool.
        return ApplyTyped<bool>(
            *this, count, index, fraction, [this](unsigned i, bool& v) { return GetKeyBool(i, v); },
            [&p](bool v) { p.SetBool(v); });
    }
    case PROP_STRING:
        return ApplyTyped<std::string>(
            *this, count, index, fraction, [this](unsigned i, std::string& v) { return GetKeyString(i, v); },
            [&p](const std::string& v) { p.SetString(v); });
    case PROP_VEC2:
        return ApplyTyped<vec2>(
            *this, count, index, fraction, [this](unsigned i, vec2& v) { return GetKeyVec2(i, v); },
            [&p](const vec2& v) { p.SetVec2(v); });
    case PROP_VEC3:
        return ApplyTyped<vec3>(
            *this, count, index, fraction, [this](unsigned i, vec3& v) { return GetKeyVec3(i, v); },
            [&p](const vec3& v) { p.SetVec3(v); });
    case PROP_COLOR:
        return ApplyTyped<color>(
            *this, count, index, fraction, [this](unsigned i, color& v) { return GetKeyColor(i, v); },
            [&p](const color& v) { p.SetColor(v); });
    default:
        return false;
    }
}

void CTrack::RefreshPropertyList()
{
    // The allowed values of "Property" are listed on demand from the target (the field's value list);
    // the editor is told that the track changed so that it asks again.
    auto hierarchy = GetOwner();
    if (!hierarchy || !hierarchy->IsEditorMode())
        return;
    const auto& listener = GetHierarchyServices().editorListener;
    if (listener && !listener->AreNotificationsSuspended())
        listener->OnObjectChanged(GetSelfObject(), nullptr);
}

// A store holds one kind of value, so this decides whether packing is possible. Two float keys
// give PROP_FLOAT; adding a color key gives 0, which CreateKeyStore refuses.
int CTrack::KeysKindCode()
{
    int result = 0;
    for (const auto& key : m_Keys) {
        int kind = 0;
        if (!key)
            kind = 0;
        else if (key->IsKindOf(CKeyBaseFloat::GetStaticClass()))
            kind = PROP_FLOAT;
        else if (key->IsKindOf(CKeyBool::GetStaticClass()))
            kind = PROP_BOOL;
        else if (key->IsKindOf(CKeyColor::GetStaticClass()))
            kind = PROP_COLOR;
        else if (key->IsKindOf(CKeyQuaternion::GetStaticClass()))
            kind = PROP_QUATERNION;
        else if (key->IsKindOf(CKeyString::GetStaticClass()))
            kind = PROP_STRING;
        else if (key->IsKindOf(CKeyVec2::GetStaticClass()))
            kind = PROP_VEC2;
        else if (key->IsKindOf(CKeyVec3::GetStaticClass()))
            kind = PROP_VEC3;
        if (result == 0) {
            result = kind;
        } else if (kind != result) {
            return 0;
        }
    }
    return result;
}

// Only the inner keys of a flat run go; its two ends stay, so the value is held for just as long.
// Values 1, 1, 1, 1, 4 become 1, 1, 4. The result says whether the track is empty, not whether
// keys were dropped.
bool CTrack::RemoveRedundantKeys()
{
    if (GetKeyCount() == 0 && m_Actions.empty())
        return true;
    if (GetKeyCount() <= 2)
        return false;
    SortKeys();
    auto hierarchy = GetOwner();
    unsigned i = 1;
    while (i + 1 < GetKeyCount()) {
        if (KeysEqual(i - 1, i) && KeysEqual(i, i + 1)) {
            const unsigned before = GetKeyCount();
            if (m_KeyStore || !hierarchy || i >= m_Keys.size())
                break; // keys held by a store, or a track outside a hierarchy, cannot be deleted
            hierarchy->DeleteObjectByGuid(m_Keys[i]->GetGuid());
            if (GetKeyCount() == before)
                break; // the key did not leave the list: stop rather than loop
            // The next key has moved into index i, so the same index is tested again; stepping on
            // would skip it.
            continue;
        }
        ++i;
    }
    return false;
}

std::shared_ptr<CTrackData> CTrack::CreateKeyStore(int kind, const std::vector<std::shared_ptr<CKey>>& keys)
{
    if (kind <= 0)
        return nullptr;
    auto store = MakeTrackData(uint32_t(kind));
    if (store)
        store->FromKeys(keys);
    return store;
}

std::shared_ptr<CTrackData> CTrack::CreateKeyStoreFromStream(IStreamReader& reader)
{
    uint32_t tag = 0;
    // The kind comes first in the stored data, with the same numbering that CreateKeyStore passes
    // on. On failure the reader is left where it stopped, and ReadCustomData moves it past the
    // chunk.
    if (reader.Read(tag) != 4)
        return nullptr;
    auto store = MakeTrackData(tag);
    if (!store || !store->FromStream(reader))
        return nullptr;
    return store;
}

// ---- registration ----

TOVIK_IMPLEMENT_CLASS(CTrack, 0)
{
    // SetTargetGuid and SetAnimatedProperty look these fields up by the names given here. If a
    // name changed only here, those setters would find no field and silently do nothing.
    bind.Field("Object", &CTrack::m_Object)
        .Description("Select an object which will have one of its properties animated by this Track.")
        .OnChange(&CTrack::RefreshPropertyList);
    bind.Field("Property", &CTrack::m_PropertyName, FIELD_EDITOR_40)
        .Description("The property which will have its value animated by this Track.")
        .Values(&ListTargetProperties);
}

} // namespace Tovik

// The key stores: one class per value type over two flat arrays, their binary form (every count and
// length checked against the bytes that remain) and the segment filling from them.
#include "scenario/key_store.h"

#include "core/stream.h"
#include "platform/log.h"
#include "reflection/property.h"
#include "scenario/key_interpolation.h"
#include "scenario/keyframe.h"

#include <bit>
#include <type_traits>

namespace Tovik {

// Write and FromStream move whole arrays as raw memory without swapping bytes, so the host's byte
// order has to be that of the stored form.
static_assert(std::endian::native == std::endian::little, "key stores are written as little-endian blocks");
// Padding or an added member in one of these types would change the stored layout, and the build
// stops here instead.
static_assert(sizeof(vec2) == 8 && sizeof(vec3) == 12 && sizeof(color) == 16,
              "value blocks are plain floats");

namespace {

// More keys than this in one track is taken as damage, whatever the stream's size.
constexpr uint32_t kMaxStoredKeys = 1u << 20;

// Only the specialisations below have a body, so a store for a further value type needs its own.
// The result tells FromKeys whether the key supplied a value of that type.
template <class T> bool TryGetFromKey(const CKey& key, T& out);
template <> bool TryGetFromKey<float>(const CKey& key, float& out)
{
    return key.TryGetFloat(out);
}
template <> bool TryGetFromKey<bool>(const CKey& key, bool& out)
{
    return key.TryGetBool(out);
}
template <> bool TryGetFromKey<std::string>(const CKey& key, std::string& out)
{
    return key.TryGetString(out);
}
template <> bool TryGetFromKey<vec2>(const CKey& key, vec2& out)
{
    return key.TryGetVec2(out);
}
template <> bool TryGetFromKey<vec3>(const CKey& key, vec3& out)
{
    return key.TryGetVec3(out);
}
template <> bool TryGetFromKey<color>(const CKey& key, color& out)
{
    return key.TryGetColor(out);
}

// Apply picks the setter by the static type of its value. A string literal passed here would
// convert to bool rather than std::string, so pass a real std::string.
void WriteToProperty(IProperty& p, float v)
{
    p.SetFloat(v);
}
void WriteToProperty(IProperty& p, bool v)
{
    p.SetBool(v);
}
void WriteToProperty(IProperty& p, const std::string& v)
{
    p.SetString(v);
}
void WriteToProperty(IProperty& p, const vec2& v)
{
    p.SetVec2(v);
}
void WriteToProperty(IProperty& p, const vec3& v)
{
    p.SetVec3(v);
}
void WriteToProperty(IProperty& p, const color& v)
{
    p.SetColor(v);
}

// A position at or past the end counts as 0 bytes left instead of wrapping to a huge number. The
// 64-bit result lets callers compare it with products that would overflow 32 bits.
uint64_t KeyStoreRemaining(IStreamReader& reader)
{
    const unsigned size = reader.GetSize();
    const unsigned position = reader.Tell();
    return position < size ? uint64_t(size - position) : 0;
}

} // namespace

// Holds one key per index across two parallel arrays, which have equal length after FromKeys and
// FromStream. The setters change entries in place and never add or remove any, so that equality
// survives them.
template <class T, uint32_t N> class track_data final : public CTrackData {
public:
    uint32_t Write(IStreamWriter& writer) const override;
    uint32_t Count() const override { return uint32_t(m_Timings.size()); }

    bool GetString(unsigned index, std::string& out) const override { return GetAs(index, out); }
    bool GetVec3(unsigned index, vec3& out) const override { return GetAs(index, out); }
    bool GetVec2(unsigned index, vec2& out) const override { return GetAs(index, out); }
    bool GetColor(unsigned index, color& out) const override { return GetAs(index, out); }
    bool GetBool(unsigned index, bool& out) const override { return GetAs(index, out); }
    bool GetFloat(unsigned index, float& out) const override { return GetAs(index, out); }
    bool SetString(unsigned index, const std::string& value) override { return SetAs(index, value); }
    bool SetVec3(unsigned index, const vec3& value) override { return SetAs(index, value); }
    bool SetVec2(unsigned index, const vec2& value) override { return SetAs(index, value); }
    bool SetColor(unsigned index, const color& value) override { return SetAs(index, value); }
    bool SetBool(unsigned index, bool value) override { return SetAs(index, value); }
    bool SetFloat(unsigned index, float value) override { return SetAs(index, value); }

    bool GetBlendMode(unsigned index, int32_t& out) const override
    {
        if (index >= m_Timings.size())
            return false;
        out = m_Timings[index].blendMode;
        return true;
    }
    // The mode is stored as given; its range is tested when InterpolateKeyValues fills a segment.
    bool SetBlendMode(unsigned index, int32_t mode) override
    {
        if (index >= m_Timings.size())
            return false;
        m_Timings[index].blendMode = mode;
        return true;
    }
    bool GetTime(unsigned index, float& out) const override
    {
        if (index >= m_Timings.size())
            return false;
        out = m_Timings[index].time;
        return true;
    }
    // The key keeps its index whatever the new time is, as nothing is sorted here.
    bool SetTime(unsigned index, float time) override
    {
        if (index >= m_Timings.size())
            return false;
        m_Timings[index].time = time;
        return true;
    }
    bool ValuesEqual(unsigned i, unsigned j) const override
    {
        // The bounds come first, so two equal indices past the end answer false as well.
        if (i >= m_Values.size() || j >= m_Values.size())
            return false;
        return T(m_Values[i]) == T(m_Values[j]);
    }
    bool Apply(const std::shared_ptr<IProperty>& property, unsigned index, float t) const override;
    void FromKeys(const std::vector<std::shared_ptr<CKey>>& keys) override;
    bool FromStream(IStreamReader& reader) override;

private:
    template <class V> bool GetAs(unsigned index, V& out) const
    {
        // The choice is made at compile time, because the assignment below would not compile for
        // unrelated types. Nothing is converted: GetFloat on a bool store answers false and leaves
        // out alone.
        if constexpr (std::is_same_v<V, T>) {
            if (index >= m_Values.size())
                return false;
            out = m_Values[index];
            return true;
        } else {
            return false;
        }
    }
    template <class V> bool SetAs(unsigned index, const V& value)
    {
        if constexpr (std::is_same_v<V, T>) {
            if (index >= m_Values.size())
                return false;
            m_Values[index] = value;
            return true;
        } else {
            return false;
        }
    }
    // Emptying both arrays keeps a half-read store from being used, and the constant false lets
    // FromStream log, clear and return in one statement.
    bool Fail(const char* what)
    {
        TOVIK_LOG(this, LOG_ERROR, "track_data::FromStream", "damaged key store (tag %u): %s", unsigned(N),
                  what);
        m_Values.clear();
        m_Timings.clear();
        return false;
    }

    // Bools are packed one bit per key.
    std::vector<T> m_Values;
    // Entry i belongs to value i. Count() is taken from this array.
    std::vector<KeyTiming> m_Timings;
};

// With a four-byte tag and count, a float store of two keys takes 4 + 4 + 2 * 4 + 2 * 8 = 32
// bytes. FromStream must read the same order, so a change here needs its counterpart there.
template <class T, uint32_t N> uint32_t track_data<T, N>::Write(IStreamWriter& writer) const
{
    const uint32_t n = Count();
    uint32_t written = writer.Write(static_cast<unsigned int>(N));
    written += writer.Write(static_cast<unsigned int>(n));
    // An empty store ends after its count, and FromStream likewise stops reading at a count of 0.
    if (n == 0)
        return written;
    if constexpr (std::is_same_v<T, std::string>) {
        for (const std::string& value : m_Values)
            written += writer.Write(value);
    } else if constexpr (std::is_same_v<T, bool>) {
        // The packed bools offer no plain array to write as a block, so each one goes out as its
        // own byte.
        for (bool value : m_Values)
            written += writer.Write(static_cast<unsigned char>(value ? 1 : 0));
    } else {
        written += writer.Write(m_Values.data(), unsigned(n * sizeof(T)));
    }
    written += writer.Write(m_Timings.data(), unsigned(n * sizeof(KeyTiming)));
    return written;
}

template <class T, uint32_t N> bool track_data<T, N>::FromStream(IStreamReader& reader)
{
    // Old contents go first, so a count of 0 leaves an empty store and still succeeds.
    m_Values.clear();
    m_Timings.clear();
    uint32_t n = 0;
    if (KeyStoreRemaining(reader) < 4 || reader.Read(n) != 4)
        return Fail("the key count is cut short");
    if (n == 0)
        return true;
    // The smallest size of one stored key: its value (a string at least its length) and its timing.
    constexpr uint64_t kMinValueSize = std::is_same_v<T, std::string> ? 4
                                       : std::is_same_v<T, bool>      ? 1
                                                                      : sizeof(T);
    // Tested before the arrays are sized, so a damaged count cannot cause a huge allocation. A
    // thousand vec3 keys need 1000 * (12 + 8) = 20000 remaining bytes; for strings this is only a
    // lower bound, and the loop below checks each length.
    if (n > kMaxStoredKeys || uint64_t(n) * (kMinValueSize + sizeof(KeyTiming)) > KeyStoreRemaining(reader))
        return Fail("the key count exceeds the data");

    m_Values.resize(n);
    if constexpr (std::is_same_v<T, std::string>) {
        for (uint32_t i = 0; i < n; ++i) {
            uint32_t length = 0;
            if (reader.Read(length) != 4)
                return Fail("a string length is cut short");
            // The keys after this one still need their lengths and every key its timing.
            const uint64_t needAfter = uint64_t(n - i - 1) * 4 + uint64_t(n) * sizeof(KeyTiming);
            const uint64_t remaining = KeyStoreRemaining(reader);
            // With three strings, the first must leave 2 * 4 + 3 * 8 = 32 bytes, so if 40 remain
            // its length may be 8 at most. The first comparison keeps the subtraction in the
            // second from wrapping.
            if (remaining < needAfter || length > remaining - needAfter)
                return Fail("a string exceeds the data");
            m_Values[i].resize(length);
            if (length && reader.Read(m_Values[i].data(), length) != length)
                return Fail("a string is cut short");
        }
    } else if constexpr (std::is_same_v<T, bool>) {
        for (uint32_t i = 0; i < n; ++i) {
            unsigned char byte = 0;
            if (reader.Read(&byte, 1) != 1)
                return Fail("a state is cut short");
            // Any byte other than 0 reads as true, though Write only produces 0 and 1.
            m_Values[i] = byte != 0;
        }
    } else {
        // The key limit keeps this within 32 bits: 2^20 colours of 16 bytes make 2^24 bytes.
        const unsigned size = unsigned(n * sizeof(T));
        if (reader.Read(m_Values.data(), size) != size)
            return Fail("the values are cut short");
    }
    m_Timings.resize(n);
    const unsigned timingSize = unsigned(n * sizeof(KeyTiming));
    if (reader.Read(m_Timings.data(), timingSize) != timingSize)
        return Fail("the timings are cut short");
    return true;
}

template <class T, uint32_t N> void track_data<T, N>::FromKeys(const std::vector<std::shared_ptr<CKey>>& keys)
{
    m_Values.clear();
    m_Timings.clear();
    m_Values.reserve(keys.size());
    m_Timings.reserve(keys.size());
    // Skipped keys leave no gap, so a store index can differ from the list position: if the second
    // of three keys is null, the third is stored at index 1.
    for (const std::shared_ptr<CKey>& key : keys) {
        if (!key)
            continue;
        T value{};
        if (!TryGetFromKey<T>(*key, value))
            continue;
        // Value and timing are added together, and only once the value is known, which keeps the
        // arrays parallel.
        m_Values.push_back(value);
        m_Timings.push_back({key->GetTimeOffset(), key->GetBlendMode()});
    }
}

template <class T, uint32_t N>
bool track_data<T, N>::Apply(const std::shared_ptr<IProperty>& property, unsigned index, float t) const
{
    int32_t mode = 0;
    if (!property || index >= m_Values.size() || !GetBlendMode(index, mode))
        return false;
    T value{};
    // At the start of a segment the key's own value is the answer in every valid mode, so no
    // interpolation is needed.
    if (t == 0.0f)
        value = m_Values[index];
    else if (!InterpolateKeyValues(mode, m_Values, index, t, value))
        return false;
    // The property is written last, so each failure above leaves it unchanged.
    WriteToProperty(*property, value);
    return true;
}

// The member bodies exist only here, so the aliases in the header rely on these instantiations. A
// new value type also needs its TryGetFromKey, WriteToProperty and InterpolateKeyValues
// counterparts and a case below.
template class track_data<float, 3>;
template class track_data<bool, 5>;
template class track_data<std::string, 6>;
template class track_data<vec2, 8>;
template class track_data<vec3, 9>;
template class track_data<color, 11>;

// Each case has to match the N of the alias it creates, because Write stores that N as the tag.
// For a stored track the caller reads the tag, passes it here and then calls FromStream; an
// unknown kind gives an empty pointer to check first.
std::shared_ptr<CTrackData> MakeTrackData(uint32_t kind)
{
    switch (kind) {
    case 3:
        return std::make_shared<CFloatTrackData>();
    case 5:
        return std::make_shared<CBoolTrackData>();
    case 6:
        return std::make_shared<CStringTrackData>();
    case 8:
        return std::make_shared<CVec2TrackData>();
    case 9:
        return std::make_shared<CVec3TrackData>();
    case 11:
        return std::make_shared<CColorTrackData>();
    default:
        return nullptr;
    }
}

} // namespace Tovik

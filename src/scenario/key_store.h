// Key stores: a compact copy of a track's keys as two flat arrays (values, and each key's time and blend
// mode), with their binary form, typed access by index and the segment filling a track runs from them.
#pragma once

#include "core/math_types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CKey;
class IProperty;
class IStreamReader;
class IStreamWriter;

// Time and blend mode of one stored key.
struct KeyTiming {
    float time = 0.0f;
    int32_t blendMode = 0;
};
static_assert(sizeof(KeyTiming) == 8, "a timing is stored as 8 bytes");

// The interface of every key store. An operation for another value type answers false and touches nothing.
class CTrackData {
public:
    virtual ~CTrackData() = default;

    // Writes tag, count, values and timings; answers the bytes the writer reported.
    virtual uint32_t Write(IStreamWriter& writer) const = 0;
    virtual uint32_t Count() const = 0;

    virtual bool GetString(unsigned index, std::string& out) const = 0;
    virtual bool GetVec3(unsigned index, vec3& out) const = 0;
    virtual bool GetVec2(unsigned index, vec2& out) const = 0;
    virtual bool GetColor(unsigned index, color& out) const = 0;
    virtual bool GetBool(unsigned index, bool& out) const = 0;
    virtual bool GetFloat(unsigned index, float& out) const = 0;
    virtual bool SetString(unsigned index, const std::string& value) = 0;
    virtual bool SetVec3(unsigned index, const vec3& value) = 0;
    virtual bool SetVec2(unsigned index, const vec2& value) = 0;
    virtual bool SetColor(unsigned index, const color& value) = 0;
    virtual bool SetBool(unsigned index, bool value) = 0;
    virtual bool SetFloat(unsigned index, float value) = 0;
    virtual bool GetBlendMode(unsigned index, int32_t& out) const = 0;
    virtual bool SetBlendMode(unsigned index, int32_t mode) = 0;
    virtual bool GetTime(unsigned index, float& out) const = 0;
    virtual bool SetTime(unsigned index, float time) = 0;
    // True when both indices hold a value and the values are equal (exact comparison).
    virtual bool ValuesEqual(unsigned i, unsigned j) const = 0;
    // Fills the segment that starts at index at fraction t and writes the value into the property.
    // False (the property untouched) for an index past the store, an unknown blend mode or no property.
    virtual bool Apply(const std::shared_ptr<IProperty>& property, unsigned index, float t) const = 0;

    // Replaces the contents with the keys of the store's type, in list order (others are skipped).
    virtual void FromKeys(const std::vector<std::shared_ptr<CKey>>& keys) = 0;
    // Reads count, values and timings (the tag is already consumed). A damaged or truncated form is
    // logged and answers false, leaving the store empty.
    virtual bool FromStream(IStreamReader& reader) = 0;
};

// The store for value type T; N is T's property kind and the store's tag in the binary form.
template <class T, uint32_t N> class track_data;

using CFloatTrackData = track_data<float, 3>;
using CBoolTrackData = track_data<bool, 5>;
using CStringTrackData = track_data<std::string, 6>;
using CVec2TrackData = track_data<vec2, 8>;
using CVec3TrackData = track_data<vec3, 9>;
using CColorTrackData = track_data<color, 11>;

// An empty store for a property kind or tag (3, 5, 6, 8, 9, 11); empty for any other.
std::shared_ptr<CTrackData> MakeTrackData(uint32_t kind);

} // namespace Tovik

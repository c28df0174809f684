// The conversion table of variants: which viewed type converts to which target and how. Included only by
// the .cpp files that instantiate variants (the value types in variant.cpp, references per class family).
#pragma once

#include "core/value_text.h"
#include "reflection/reference_ptr.h"
#include "reflection/variant.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

namespace Tovik::VariantDetail {

// Turns one viewed value into a requested type through a table resolved at compile time. Each To
// method of CVariantImpl passes the viewed value and its out-parameter to Convert, whose outer
// branch picks the source type and whose inner branch picks the target. A pair without an entry
// falls through to the final false and leaves the out-parameter alone. The two truncation helpers
// serve the floating-point sources, where a plain cast is undefined for NaN and for values out of
// range.
template <class T> constexpr bool kIsReference = std::is_base_of_v<base_reference_ptr, T>;

// Truncation toward zero with the out-of-range cases pinned (NaN gives 0).
inline int32_t TruncInt(double v)
{
    // NaN needs its own test: it fails both range comparisons below and would reach the cast.
    if (std::isnan(v))
        return 0;
    // Pins to the limits, so 3e9 gives 2147483647 and -3e9 gives -2147483648.
    if (v >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return int32_t(v);
}
// Truncates to 64 bits and keeps the low 32, so -1.0 gives 4294967295 and 4294967301.0 gives 5,
// where TruncInt would pin the latter to its maximum.
inline uint32_t Trunc64Low(double v)
{
    if (std::isnan(v))
        return 0;
    // The bound lies a little below 2^63, so whatever passes it fits an int64_t. The pinned ends
    // keep their low words: 0xFFFFFFFF at the top and 0 at the bottom.
    if (v >= 9.2e18)
        return uint32_t(std::numeric_limits<int64_t>::max());
    if (v <= -9.2e18)
        return uint32_t(std::numeric_limits<int64_t>::min());
    return uint32_t(uint64_t(int64_t(v)));
}

// Converts v to To; false (nothing written) where the table has no entry.
template <class To, class From> bool Convert(const From& v, To& out)
{
    if constexpr (std::is_same_v<From, bool>) {
        if constexpr (std::is_same_v<To, std::string>) {
            out = BoolToString(v);
            return true;
        } else if constexpr (std::is_same_v<To, bool>) {
            out = v;
            return true;
        }
    } else if constexpr (std::is_same_v<From, int> || std::is_same_v<From, unsigned int>) {
        if constexpr (std::is_same_v<To, uint8_t>) {
            // Keeps the low byte: 300 gives 44 and -1 gives 255.
            out = uint8_t(uint32_t(v) & 0xFF);
            return true;
        } else if constexpr (std::is_same_v<To, std::string>) {
            // Unsigned values are formatted as signed, so 4294967295 reaches FormatInt as -1.
            out = FormatInt(int(v));
            return true;
        } else if constexpr (std::is_same_v<To, bool>) {
            out = v != 0;
            return true;
        } else if constexpr (std::is_same_v<To, double> || std::is_same_v<To, float>) {
            out = To(v);
            return true;
        } else if constexpr (std::is_same_v<To, unsigned int> || std::is_same_v<To, int>) {
            // Carries the bit pattern across signedness: int -1 becomes 4294967295, and that value
            // becomes -1 again on the way back.
            uint32_t bits = uint32_t(v);
            std::memcpy(&out, &bits, 4);
            return true;
        }
    } else if constexpr (std::is_same_v<From, float> || std::is_same_v<From, double>) {
        if constexpr (std::is_same_v<To, uint8_t>) {
            // Truncates and pins first, then keeps the low byte: 300.7 becomes 300 and then 44.
            out = uint8_t(uint32_t(TruncInt(v)) & 0xFF);
            return true;
        } else if constexpr (std::is_same_v<To, std::string>) {
            out = DoubleToString(double(v));
            return true;
        } else if constexpr (std::is_same_v<To, bool>) {
            // NaN compares unequal to zero and so converts to true; -0 converts to false.
            out = v != 0.0;
            return true;
        } else if constexpr (std::is_same_v<To, double> || std::is_same_v<To, float>) {
            out = To(v);
            return true;
        } else if constexpr (std::is_same_v<To, unsigned int>) {
            out = Trunc64Low(double(v));
            return true;
        } else if constexpr (std::is_same_v<To, int>) {
            out = TruncInt(double(v));
            return true;
        }
    } else if constexpr (std::is_same_v<From, std::string>) {
        if constexpr (std::is_same_v<To, base_reference_ptr>) {
            // Writes the key alone; the scope word and the cached object of the reference stay the
            // caller's concern.
            out.Key() = StringToGuid(v);
            return true;
        } else if constexpr (std::is_same_v<To, ZULL_GUID>) {
            out = StringToGuid(v);
            return true;
        } else if constexpr (std::is_same_v<To, color>) {
            out = StringToColor(v);
            return true;
        } else if constexpr (std::is_same_v<To, vec3>) {
            out = StringToVec3(v);
            return true;
        } else if constexpr (std::is_same_v<To, vec2>) {
            out = StringToVec2(v);
            return true;
        } else if constexpr (std::is_same_v<To, std::string>) {
            out = v;
            return true;
        } else if constexpr (std::is_same_v<To, bool>) {
            out = StringToBool(v);
            return true;
        } else if constexpr (std::is_same_v<To, double>) {
            out = StringToDouble(v);
            return true;
        } else if constexpr (std::is_same_v<To, float>) {
            out = CStringToFloat(v.c_str());
            return true;
        } else if constexpr (std::is_same_v<To, unsigned int> || std::is_same_v<To, int>) {
            // The text is parsed as a signed int and its bits copied, so a parsed -1 reads as
            // 4294967295 through ToUInt.
            int i = CStringToInt(v.c_str());
            std::memcpy(&out, &i, 4);
            return true;
        }
    } else if constexpr (std::is_same_v<From, vec2> || std::is_same_v<From, vec3> ||
                         std::is_same_v<From, color>) {
        // These kinds convert to themselves or to text, never to one another.
        if constexpr (std::is_same_v<To, From>) {
            out = v;
            return true;
        } else if constexpr (std::is_same_v<To, std::string>) {
            if constexpr (std::is_same_v<From, vec2>)
                out = Vec2ToString(v);
            else if constexpr (std::is_same_v<From, vec3>)
                out = Vec3ToString(v);
            else
                out = ColorToString(v);
            return true;
        }
    } else if constexpr (std::is_same_v<From, quaternion>) {
        if constexpr (std::is_same_v<To, quaternion>) {
            out = v;
            return true;
        }
    } else if constexpr (std::is_same_v<From, ZULL_GUID> || kIsReference<From>) {
        // Points at the key inside v, so GUIDs and references share the entries below without a
        // copy.
        const ZULL_GUID* key;
        if constexpr (std::is_same_v<From, ZULL_GUID>)
            key = &v;
        else
            key = &v.GetKey();
        if constexpr (std::is_same_v<To, base_reference_ptr>) {
            out.Key() = *key;
            return true;
        } else if constexpr (std::is_same_v<To, ZULL_GUID>) {
            out = *key;
            return true;
        } else if constexpr (std::is_same_v<To, std::string>) {
            out = FormatGuidText(*key);
            return true;
        }
    }
    (void)v;
    (void)out;
    return false;
}

} // namespace Tovik::VariantDetail

namespace Tovik {

template <class T> bool CVariantImpl<T>::ToReference(base_reference_ptr& out) const
{
    // The type of the out-parameter selects the table column, here and in the methods below.
    // m_value is dereferenced unchecked, so it must be non-null and its target must still be
    // alive.
    return VariantDetail::Convert(*m_value, out);
}
template <class T> bool CVariantImpl<T>::ToGuid(ZULL_GUID& out) const
{
    return VariantDetail::Convert(*m_value, out);
}
template <class T> bool CVariantImpl<T>::ToColor(color& out) const
{
    return VariantDetail::Convert(*m_value, out);
}
template <class T> bool CVariantImpl<T>::ToQuaternion(quaternion& out) const
{
    return VariantDetail::Convert(*m_value, out);
}
template <class T> bool CVariantImpl<T>::ToVec3(vec3& out) const
{
    return VariantDetail::Convert(*m_value, out);
}
template <class T> bool CVariantImpl<T>::ToVec2(vec2& out) const
{
    return VariantDetail::Convert(*m_value, out);
}
template <class T> bool CVariantImpl<T>::ToByte(uint8_t& out) const
{
    return VariantDetail::Convert(*m_value, out);
}
template <class T> bool CVariantImpl<T>::ToString(std::string& out) const
{
    return VariantDetail::Convert(*m_value, out);
}
template <class T> bool CVariantImpl<T>::ToBool(bool& out) const
{
    return VariantDetail::Convert(*m_value, out);
}
template <class T> bool CVariantImpl<T>::ToDouble(double& out) const
{
    return VariantDetail::Convert(*m_value, out);
}
template <class T> bool CVariantImpl<T>::ToFloat(float& out) const
{
    return VariantDetail::Convert(*m_value, out);
}
template <class T> bool CVariantImpl<T>::ToUInt(unsigned int& out) const
{
    return VariantDetail::Convert(*m_value, out);
}
template <class T> bool CVariantImpl<T>::ToInt(int& out) const
{
    return VariantDetail::Convert(*m_value, out);
}
template <class T> std::shared_ptr<IVariant> CVariantImpl<T>::Clone() const
{
    // Copies the value into the new variant, which then no longer depends on the lifetime of the
    // viewed object.
    return std::make_shared<CVariantValImpl<T>>(*m_value);
}

} // namespace Tovik

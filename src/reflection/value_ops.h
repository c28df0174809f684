// Per-type operations shared by the field descriptors, boxed values and vectors: type binding, text and
// binary forms, comparison, variant conversion and the handling of reference keys. Included only by the
// .cpp files that instantiate the reflection templates.
#pragma once

#include "core/stream.h"
#include "core/value_text.h"
#include "reflection/class_field.h"
#include "reflection/reference_ptr.h"
#include "reflection/rtti_class.h"
#include "reflection/serialize_binary.h"
#include "reflection/variant.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

namespace Tovik {

// The class descriptor a reference to C binds. A reference to IHierarchyObject binds the hierarchy
// object's class.
template <class C> std::shared_ptr<CClassTypeInfo> ReflectedClassOf()
{
    return C::GetStaticClass();
}
template <> std::shared_ptr<CClassTypeInfo> ReflectedClassOf<IHierarchyObject>();

namespace ValueDetail {

template <class T> struct IsSharedPtr : std::false_type {
};
template <class X> struct IsSharedPtr<std::shared_ptr<X>> : std::true_type {
};

template <class T> constexpr bool kIsRef = std::is_base_of_v<base_reference_ptr, T>;
template <class T> constexpr bool kIsShared = IsSharedPtr<T>::value;
template <class T>
constexpr bool kIsFloatVec = std::is_same_v<T, float> || std::is_same_v<T, vec2> || std::is_same_v<T, vec3> ||
                             std::is_same_v<T, color> || std::is_same_v<T, quaternion>;

template <class T> struct IsVector : std::false_type {
};
template <class E> struct IsVector<std::vector<E>> : std::true_type {
};

template <class T> struct RefTarget;
template <class C> struct RefTarget<reference_ptr<C>> {
    using type = C;
};

} // namespace ValueDetail

template <class T> struct ValueOps {
    // Binds the type record of T (modifier word and record).
    static void Bind(TypeRef& ref)
    {
        using namespace ValueDetail;
        ref.Reset();
        if constexpr (IsVector<T>::value) {
            ValueOps<typename T::value_type>::Bind(ref);
            ref.modifiers |= MOD_VECTOR;
        } else if constexpr (kIsRef<T>) {
            ref.modifiers = MOD_REFERENCE_PTR;
            ref.type = ReflectedClassOf<typename RefTarget<T>::type>();
        } else if constexpr (kIsShared<T>) {
            ref.modifiers = MOD_SHARED_PTR;
            ref.type = ReflectedClassOf<typename T::element_type>();
        } else {
            ESimpleType st = ST_TNONE;
            if constexpr (std::is_same_v<T, bool>)
                st = ST_BOOL;
            else if constexpr (std::is_same_v<T, int>)
                st = ST_INT32;
            else if constexpr (std::is_same_v<T, unsigned int>)
                st = ST_UINT32;
            else if constexpr (std::is_same_v<T, float>)
                st = ST_FLOAT;
            else if constexpr (std::is_same_v<T, double>)
                st = ST_DOUBLE;
            else if constexpr (std::is_same_v<T, std::string>)
                st = ST_STRING;
            else if constexpr (std::is_same_v<T, vec2>)
                st = ST_VEC2;
            else if constexpr (std::is_same_v<T, vec3>)
                st = ST_VEC3;
            else if constexpr (std::is_same_v<T, color>)
                st = ST_COLOR;
            else if constexpr (std::is_same_v<T, quaternion>)
                st = ST_QUATERNION;
            else
                static_assert(sizeof(T) == 0, "not a reflected value type");
            ref.type = GetSimpleType(st);
        }
    }

    static bool ToText(const T& v, std::string& out)
    {
        using namespace ValueDetail;
        if constexpr (std::is_same_v<T, bool>)
            out = BoolToString(v);
        else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, unsigned int>)
            out = FormatInt(int(v));
        else if constexpr (std::is_same_v<T, float>)
            out = FloatToString(v);
        else if constexpr (std::is_same_v<T, std::string>)
            out = v;
        else if constexpr (std::is_same_v<T, vec2>)
            out = Vec2ToString(v);
        else if constexpr (std::is_same_v<T, vec3>)
            out = Vec3ToString(v);
        else if constexpr (std::is_same_v<T, color>)
            out = ColorToString(v);
        else if constexpr (kIsRef<T>)
            out = v.GetKeyText();
        else
            return false; // quaternions and shared pointers have no text form
        return true;
    }

    // Parses text into v; references get scope word 0 and an empty cache.
    static bool FromText(const std::string& text, T& v)
    {
        using namespace ValueDetail;
        if constexpr (std::is_same_v<T, bool>)
            v = StringToBool(text);
        else if constexpr (std::is_same_v<T, int>)
            v = StringToInt(text);
        else if constexpr (std::is_same_v<T, unsigned int>)
            v = (unsigned int)StringToInt(text);
        else if constexpr (std::is_same_v<T, float>)
            v = StringToFloat(text);
        else if constexpr (std::is_same_v<T, std::string>)
            v = text;
        else if constexpr (std::is_same_v<T, vec2>)
            v = StringToVec2(text);
        else if constexpr (std::is_same_v<T, vec3>)
            v = StringToVec3(text);
        else if constexpr (std::is_same_v<T, color>)
            v = StringToColor(text);
        else if constexpr (kIsRef<T>)
            v = T(StringToGuid(text));
        else
            return false;
        return true;
    }

    // Exact comparison: floats component by component (NaN never equal, -0 equals 0); references by key.
    static bool Equal(const T& a, const T& b)
    {
        if constexpr (ValueDetail::kIsRef<T>)
            return a.GetKey() == b.GetKey();
        else
            return a == b;
    }

    // Into a stream, or straight into the bytes of a block container (the same bytes).
    template <class W> static size_t Write(W& w, const T& v)
    {
        using namespace ValueDetail;
        if constexpr (std::is_same_v<T, std::string>) {
            return w.Write(v);
        } else if constexpr (kIsRef<T>) {
            return Put(w, &v.GetKey(), 20);
        } else if constexpr (std::is_same_v<T, bool>) {
            uint8_t b = v ? 1 : 0;
            return Put(w, &b, 1);
        } else if constexpr (std::is_same_v<T, quaternion> || kIsShared<T>) {
            return 0;
        } else {
            return Put(w, &v, unsigned(sizeof(T)));
        }
    }

    static size_t Put(IStreamWriter& w, const void* data, unsigned size) { return w.Write(data, size); }
    // A value of a fixed size: a plain copy once inlined.
    static size_t Put(CBlockBuffer& b, const void* data, unsigned size)
    {
        std::memcpy(b.Extend(size), data, size);
        return size;
    }

    static size_t Read(IStreamReader& r, T& v)
    {
        using namespace ValueDetail;
        if constexpr (std::is_same_v<T, std::string>) {
            return r.Read(v);
        } else if constexpr (kIsRef<T>) {
            return r.Read(&v.Key(), 20);
        } else if constexpr (std::is_same_v<T, bool>) {
            uint8_t b = 0;
            unsigned n = r.Read(&b, 1);
            if (n == 1)
                v = b != 0;
            return n;
        } else if constexpr (std::is_same_v<T, quaternion> || kIsShared<T>) {
            return 0;
        } else {
            return r.Read(&v, unsigned(sizeof(T)));
        }
    }

    // The same read from a value's bytes in memory, when they are exactly one whole value of a fixed-size
    // kind or a string: true, v set as Read sets it. False for any other size or kind, v untouched, so the
    // caller takes the stream read and its handling of a value cut short or overlong.
    static bool ReadInPlace(const unsigned char* bytes, uint32_t size, T& v)
    {
        using namespace ValueDetail;
        if constexpr (std::is_same_v<T, std::string>) {
            uint32_t count = 0;
            if (size < 4)
                return false;
            std::memcpy(&count, bytes, 4);
            if (count != size - 4 || count > kMaxStreamStringLength)
                return false;
            v.assign(reinterpret_cast<const char*>(bytes + 4), count);
            return true;
        } else if constexpr (kIsRef<T>) {
            if (size != 20)
                return false;
            std::memcpy(&v.Key(), bytes, 20);
            return true;
        } else if constexpr (std::is_same_v<T, bool>) {
            if (size != 1)
                return false;
            v = bytes[0] != 0;
            return true;
        } else if constexpr (std::is_same_v<T, quaternion> || kIsShared<T>) {
            return false;
        } else {
            if (size != sizeof(T))
                return false;
            std::memcpy(&v, bytes, sizeof(T));
            return true;
        }
    }

    // The variant's value as T (for references only the key is written).
    static bool FromVariant(const ICastInterface& var, T& v)
    {
        using namespace ValueDetail;
        if constexpr (std::is_same_v<T, bool>)
            return var.ToBool(v);
        else if constexpr (std::is_same_v<T, int>)
            return var.ToInt(v);
        else if constexpr (std::is_same_v<T, unsigned int>)
            return var.ToUInt(v);
        else if constexpr (std::is_same_v<T, float>)
            return var.ToFloat(v);
        else if constexpr (std::is_same_v<T, std::string>)
            return var.ToString(v);
        else if constexpr (std::is_same_v<T, vec2>)
            return var.ToVec2(v);
        else if constexpr (std::is_same_v<T, vec3>)
            return var.ToVec3(v);
        else if constexpr (std::is_same_v<T, color>)
            return var.ToColor(v);
        else if constexpr (std::is_same_v<T, quaternion>)
            return var.ToQuaternion(v);
        else if constexpr (kIsRef<T>)
            return var.ToReference(v);
        else
            return false;
    }

    // Whether the text form of v reads back as v itself, so that a copy need not write and read the text:
    // numbers written whole (floats finite, whole and within six digits, never -0), strings that a map
    // element keeps whole (no NUL, where its text ends), booleans and references. Kinds without a text
    // form answer false.
    static bool ReadsBackAsItself(const T& v)
    {
        using namespace ValueDetail;
        if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, unsigned int> ||
                      kIsRef<T>)
            return true;
        else if constexpr (std::is_same_v<T, std::string>)
            return v.find('\0') == std::string::npos;
        else if constexpr (std::is_same_v<T, float>)
            return WholeInText(v);
        else if constexpr (std::is_same_v<T, vec2>)
            return WholeInText(v.x) && WholeInText(v.y);
        else if constexpr (std::is_same_v<T, vec3>)
            return WholeInText(v.x) && WholeInText(v.y) && WholeInText(v.z);
        else if constexpr (std::is_same_v<T, color>)
            return WholeInText(v.r) && WholeInText(v.g) && WholeInText(v.b) && WholeInText(v.a);
        else
            return false;
    }
    // A whole number of at most six digits: "%g" writes all its digits and a read gives it back.
    static bool WholeInText(float f)
    {
        return f > -1e6f && f < 1e6f && f == float(int(f)) && !(f == 0.0f && std::signbit(f));
    }

    // References: the caller's scope word and no cached object.
    static void Stamp(T& v, uint32_t scope)
    {
        if constexpr (ValueDetail::kIsRef<T>) {
            v.ResetCache();
            v.SetScope(scope);
        }
        (void)v;
        (void)scope;
    }

    static void Remap(T& v, const GuidRemapMap& map)
    {
        if constexpr (ValueDetail::kIsRef<T>)
            v.Key() = RemapGuid(map, v.GetKey());
        (void)v;
        (void)map;
    }
};

} // namespace Tovik

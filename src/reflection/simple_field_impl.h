// Bodies of the simple and vector field descriptors. Included only by the .cpp files that instantiate them
// (field_instances.cpp, and the reference families through reflection/reference_family.h).
#pragma once

#include "reflection/simple_field.h"
#include "reflection/value_impl.h"
#include "reflection/variant_impl.h"

#include <cstring>

namespace Tovik {

// Binds the member type (F = 1: the flag form binds "bool") and finishes the base part.
template <class T, int N, int F> class cClassSimpleFieldImplBase : public CClassField {
public:
    using CClassField::CClassField;

    // The type must be bound before the base part finishes. m_type holds it weakly, so an expired
    // type stops the setup here with false.
    bool Finish() override
    {
        if constexpr (F == 1)
            ValueOps<bool>::Bind(m_type);
        else
            ValueOps<T>::Bind(m_type);
        if (m_type.type.expired())
            return false;
        return CClassField::Finish();
    }
    // For the indirect form this is the address of the value behind the pointer, not of the
    // pointer member, and it is null while that pointer is unset.
    void* GetStorageAddress(void* obj) const override { return Ptr(obj); }

protected:
    // The value inside obj; for the indirect form (N = 1) through the pointer member, null when unset.
    T* Ptr(void* obj) const
    {
        if (!obj)
            return nullptr;
        if constexpr (N == 0) {
            return reinterpret_cast<T*>(Member(obj));
        } else {
            uint8_t* p = nullptr;
            // The pointer is copied out as bytes because its declared type isn't known here. If it
            // holds 0x1000 and m_subOffset is 8, the value is at 0x1008.
            std::memcpy(&p, Member(obj), sizeof p);
            return p ? reinterpret_cast<T*>(p + m_subOffset) : nullptr;
        }
    }
    // The cast only serves to share the address computation, which writes nothing; the result is
    // const again.
    const T* Ptr(const void* obj) const { return Ptr(const_cast<void*>(obj)); }
};

// Describes a member holding a single value. Access goes through Ptr, so each method must handle
// null, which the indirect form can give even for a valid object. The descriptor is shared by the
// objects it is used on, and its own state here is just the default value.
template <class T, int N> class cClassSimpleFieldImpl : public cClassSimpleFieldImplBase<T, N, 0> {
    using Base = cClassSimpleFieldImplBase<T, N, 0>;
    using Ops = ValueOps<T>;
    static constexpr bool kRef = ValueDetail::kIsRef<T>;

public:
    cClassSimpleFieldImpl(const std::string& prefix, const std::string& name, int offset, int subOffset)
        : Base(prefix, name, offset, subOffset), m_default()
    {
    }

    // A value that can't be reached counts as default. After StoreDefault took 5 from an object,
    // an int member holding 5 is default and one holding 0 is not.
    bool IsDefault(const void* obj) const override
    {
        const T* v = this->Ptr(obj);
        return !v || Ops::Equal(*v, m_default);
    }
    // The variant is converted into a temporary so that the comparison leaves the object alone. A
    // variant that doesn't convert is unequal, but a missing value counts as equal, in line with
    // IsDefault.
    bool EqualsVariant(const void* obj, const ICastInterface& variant) const override
    {
        const T* v = this->Ptr(obj);
        if (!v)
            return true;
        T tmp{};
        if (!Ops::FromVariant(variant, tmp))
            return false;
        return Ops::Equal(*v, tmp);
    }
    // Both sides must use this very descriptor, which ensures that the two addresses hold the same
    // type at the same offset. Two unset pointers compare as unequal.
    bool Equals(const void* obj, const CClassField* other, const void* otherObj) const override
    {
        if (other != this || !obj || !otherObj)
            return false;
        const T* a = this->Ptr(obj);
        const T* b = this->Ptr(otherObj);
        return a && b && Ops::Equal(*a, *b);
    }
    void* GetAddress(void* obj) const override { return this->Ptr(obj); }
    // The source must point to a T, since nothing here can check its type. The stamp comes after
    // the assignment, which would otherwise overwrite it with the source's own scope.
    bool SetRaw(void* obj, const void* source, uint32_t scope) const override
    {
        T* v = this->Ptr(obj);
        if (!v || !source)
            return false;
        *v = *static_cast<const T*>(source);
        Ops::Stamp(*v, scope);
        return true;
    }
    // Acts on references only; for other types it does nothing. A null map means that the scope is
    // stamped and the key is not remapped.
    void ApplyKeyScope(void* obj, uint32_t scope, const GuidRemapMap* map) const override
    {
        if constexpr (kRef) {
            if (T* v = this->Ptr(obj)) {
                Ops::Stamp(*v, scope);
                if (map)
                    Ops::Remap(*v, *map);
            }
        }
        (void)obj;
        (void)scope;
        (void)map;
    }
    void RemapGuids(void* obj, const GuidRemapMap& map) const override
    {
        if constexpr (kRef) {
            if (T* v = this->Ptr(obj)) {
                Ops::Remap(*v, map);
                // The cached object belongs to the key held before the remap, so it is dropped to
                // make the reference resolve again.
                v->ResetCache();
            }
        }
        (void)obj;
        (void)map;
    }
    // The conversion writes straight into the member, without the temporary that Parse uses. The
    // stamp is applied whatever the conversion returns, and ok reports only the conversion.
    bool SetFromVariant(void* obj, const ICastInterface& variant, uint32_t scope) const override
    {
        T* v = this->Ptr(obj);
        if (!v)
            return false;
        bool ok = Ops::FromVariant(variant, *v);
        Ops::Stamp(*v, scope);
        return ok;
    }
    bool FromStringRemap(void* obj, const std::string& text, uint32_t scope,
                         const GuidRemapMap& map) const override
    {
        return Parse(obj, text, scope, &map);
    }
    bool FromString(void* obj, const std::string& text, uint32_t scope) const override
    {
        return Parse(obj, text, scope, nullptr);
    }
    // Gives the result of writing source as text and reading it back, without building the text.
    // Each false is returned before obj is written, so a caller can still take the text route.
    bool CopyAsStored(void* obj, const void* source, uint32_t scope, const GuidRemapMap& map) const override
    {
        // The indirect form writes no text while its pointer is unset, which a read takes otherwise.
        if constexpr (N != 0) {
            (void)obj;
            (void)source;
            (void)scope;
            (void)map;
            return false;
        } else {
            T* v = this->Ptr(obj);
            const T* from = this->Ptr(source);
            // The shortcut holds only for values whose text reads back as the same value; others
            // are refused here.
            if (!v || !from || !Ops::ReadsBackAsItself(*from))
                return false;
            if constexpr (kRef) {
                // The text carries no scope word and no cached object: the read's key is the bare key.
                T copied(from->GetKey());
                // The order matches Parse: the map is applied while the scope is still 0, and the
                // new scope is stamped last.
                copied.SetScope(0);
                Ops::Remap(copied, map);
                Ops::Stamp(copied, scope);
                *v = std::move(copied);
            } else if (v != from) {
                *v = *from;
            }
            return true;
        }
    }
    // Each call allocates a new variant and hands it out as a raw pointer; the result is null when
    // there is no value to present.
    IVariant* CreateVariant(void* obj) const override
    {
        T* v = this->Ptr(obj);
        return v ? new CVariantImpl<T>(v) : nullptr;
    }
    bool ToString(const void* obj, std::string& out) const override
    {
        const T* v = this->Ptr(obj);
        return v && Ops::ToText(*v, out);
    }
    // Two references that differ only in scope give the same key here. GetElementKey of the vector
    // form, by contrast, keeps the scope.
    bool GetReferenceKey(const void* obj, ZULL_GUID& out) const override
    {
        if constexpr (kRef) {
            // The text form is the key without its scope word, and reads back as it.
            const T* v = this->Ptr(obj);
            if (!v)
                return false;
            out = v->GetKey();
            out.scope = 0;
            return true;
        } else {
            return Base::GetReferenceKey(obj, out);
        }
    }
    std::shared_ptr<IValue> CreateValue() const override { return std::make_shared<CSimpleValue<T>>(); }
    // Takes the object's current value as the one that IsDefault compares with and that the binary
    // writers use when a value is missing. Without a value the old default stays.
    bool StoreDefault(const void* obj) override
    {
        if constexpr (kRef) {
            return true; // the default of a reference is always the empty reference
        } else {
            const T* v = this->Ptr(obj);
            if (!v)
                return false;
            m_default = *v;
            return true;
        }
    }
    size_t ReadBinary(void* obj, IStreamReader& reader) const override
    {
        if (T* v = this->Ptr(obj))
            return Ops::Read(reader, *v);
        // No value behind the pointer: read into a scratch value to keep the stream in step.
        T scratch{};
        return Ops::Read(reader, scratch);
    }
    // Unlike ReadBinary, this has no stream to keep in step, so a missing value simply gives
    // false.
    bool ReadBinaryInPlace(void* obj, const unsigned char* bytes, uint32_t size) const override
    {
        T* v = this->Ptr(obj);
        return v && Ops::ReadInPlace(bytes, size, *v);
    }
    size_t WriteBinary(const void* obj, IStreamWriter& writer) const override
    {
        const T* v = this->Ptr(obj);
        // A missing value is written as the default because the reader takes one T from the stream
        // in either case. Writing nothing would shift everything stored after it.
        return Ops::Write(writer, v ? *v : m_default);
    }
    size_t WriteBinaryTo(const void* obj, CBlockBuffer& buffer) const override
    {
        const T* v = this->Ptr(obj);
        return Ops::Write(buffer, v ? *v : m_default);
    }

    const T& GetDefault() const { return m_default; }

private:
    // Shared by FromString and FromStringRemap, which differ only in the map. The text is parsed
    // into a temporary, so text that fails to parse leaves the member as it was. The remap
    // precedes the stamp, so the map is applied before the caller's scope is set.
    bool Parse(void* obj, const std::string& text, uint32_t scope, const GuidRemapMap* map) const
    {
        T* v = this->Ptr(obj);
        if (!v)
            return false;
        T parsed{};
        if (!Ops::FromText(text, parsed))
            return false;
        if (map)
            Ops::Remap(parsed, *map);
        Ops::Stamp(parsed, scope);
        *v = std::move(parsed);
        return true;
    }

    // Starts value-initialised; for a reference type StoreDefault never changes it, so it stays
    // the empty reference.
    T m_default;
};

template <class T>
std::shared_ptr<CClassField> MakeSimpleField(const T*, const std::string& group, const std::string& name,
                                             int offset, int secondOffset)
{
    return WrapField<CClassField>(new cClassSimpleFieldImpl<T, 0>(group, name, offset, secondOffset));
}

// ---- Vector members ---------------------------------------------------------------------------------

template <class V, int N> class cClassVectorFieldImpl;

// Describes a whole list as one field: Ops handles single elements and List the text form and
// positions. The default is fixed as the empty list, which is why StoreDefault refuses, and there
// is no variant form, so the variant methods refuse too.
template <class E>
class cClassVectorFieldImpl<std::vector<E>, 0> : public cClassSimpleFieldImplBase<std::vector<E>, 0, 0> {
    using Base = cClassSimpleFieldImplBase<std::vector<E>, 0, 0>;
    using Vec = std::vector<E>;
    using Ops = ValueOps<E>;
    using List = VectorOps<E>;
    static constexpr bool kRef = ValueDetail::kIsRef<E>;

public:
    using Base::Base;

    bool IsVector() const override { return true; }
    bool IsDefault(const void* obj) const override { return !obj || V(obj).empty(); }
    bool EqualsVariant(const void*, const ICastInterface&) const override { return false; }
    bool Equals(const void*, const CClassField*, const void*) const override { return false; }
    void* GetAddress(void* obj) const override { return this->Ptr(obj); }
    bool SetRaw(void* obj, const void* source, uint32_t scope) const override
    {
        if (!obj || !source)
            return false;
        const Vec& src = *static_cast<const Vec*>(source);
        Vec& v = V(obj);
        // When a list is set from itself, the clear below would destroy the source before it was
        // copied, so only the stamps are renewed.
        if (&src == &v) {
            for (auto& e : v)
                Ops::Stamp(e, scope);
            return true;
        }
        // Clearing first makes resize build fresh elements, so nothing of the old ones remains
        // beneath the assignments.
        v.clear();
        v.resize(src.size());
        for (size_t i = 0; i < src.size(); ++i) {
            v[i] = src[i];
            Ops::Stamp(v[i], scope);
        }
        return true;
    }
    // The same rule as for a single reference, applied to each element; lists of other types are
    // left alone.
    void ApplyKeyScope(void* obj, uint32_t scope, const GuidRemapMap* map) const override
    {
        if constexpr (kRef) {
            if (obj) {
                for (auto& e : V(obj)) {
                    Ops::Stamp(e, scope);
                    if (map)
                        Ops::Remap(e, *map);
                }
            }
        }
        (void)obj;
        (void)scope;
        (void)map;
    }
    void RemapGuids(void* obj, const GuidRemapMap& map) const override
    {
        if constexpr (kRef) {
            if (obj) {
                for (auto& e : V(obj)) {
                    Ops::Remap(e, map);
                    // Each element's cache is dropped after its remap, as it was filled for the
                    // previous key.
                    e.ResetCache();
                }
            }
        }
        (void)obj;
        (void)map;
    }
    bool IsInitialised(void*) const override { return true; }
    bool SetFromVariant(void*, const ICastInterface&, uint32_t) const override { return false; }
    bool FromStringRemap(void* obj, const std::string& text, uint32_t scope,
                         const GuidRemapMap& map) const override
    {
        // The null test must come first, because V dereferences the address without checking it.
        return obj && List::Split(V(obj), text, scope, &map);
    }
    bool FromString(void* obj, const std::string& text, uint32_t scope) const override
    {
        return obj && List::Split(V(obj), text, scope, nullptr);
    }
    IVariant* CreateVariant(void*) const override { return nullptr; }
    bool ToString(const void* obj, std::string& out) const override { return obj && List::Join(V(obj), out); }
    std::shared_ptr<IValue> CreateValue() const override { return std::make_shared<CVectorValue<E>>(); }
    bool StoreDefault(const void*) override { return false; }

    // Binary form: u32 count, then each element. The count is checked against the bytes left in the stream
    // before anything is allocated, so damaged data cannot ask for a huge list.
    size_t ReadBinary(void* obj, IStreamReader& reader) const override
    {
        if constexpr (ValueDetail::kIsShared<E>) {
            // Pointer lists are never stored: only the count 0 that WriteBinary wrote is taken back, and the
            // list stays as it was.
            (void)obj;
            unsigned int count = 0;
            return reader.Read(count);
        } else {
            if (!obj)
                return 0;
            unsigned int count = 0;
            size_t n = reader.Read(count);
            // Fewer than 4 bytes means that the count itself is incomplete, so the list is left
            // alone and the bytes taken so far are reported.
            if (n < 4)
                return n;
            // The least an element can take in the stream: 4 bytes for a string, 20 for a
            // reference, otherwise the size of the type.
            const unsigned minElement = std::is_same_v<E, std::string> ? 4u : unsigned(kRef ? 20 : sizeof(E));
            // The comparison guards the unsigned subtraction, which would wrap to a huge number if
            // the position were past the end.
            unsigned int left = reader.GetSize() > reader.Tell() ? reader.GetSize() - reader.Tell() : 0;
            // With 40 bytes left and float elements of 4 bytes, a count of 10 passes, while 11
            // returns 4 with the list unchanged. Dividing avoids the overflow that multiplying a
            // large count could cause.
            if (minElement && count > left / minElement)
                return n;
            Vec& v = V(obj);
            v.resize(count);
            for (auto& e : v) {
                size_t got = Ops::Read(reader, e);
                n += got;
                // An element that yields no bytes ends the reading, but the list keeps the size
                // that the count gave it.
                if (got == 0)
                    break;
            }
            return n;
        }
    }
    // Takes one element with no count before it and appends it, where ReadBinary sets the size of
    // the whole list.
    size_t ReadElementBinary(void* obj, IStreamReader& reader) const override
    {
        if constexpr (ValueDetail::kIsShared<E>) {
            (void)obj;
            (void)reader;
            return 0;
        } else {
            if (!obj)
                return 0;
            E e{};
            size_t n = Ops::Read(reader, e);
            V(obj).push_back(std::move(e));
            return n;
        }
    }
    size_t WriteBinary(const void* obj, IStreamWriter& writer) const override
    {
        if (!obj)
            return 0;
        // Pointer lists still write a count of 0, so that the reader finds the 4 bytes it expects.
        // A null object writes nothing at all, count included.
        if constexpr (ValueDetail::kIsShared<E>) {
            return writer.Write((unsigned int)0);
        } else {
            const Vec& v = V(obj);
            size_t n = writer.Write((unsigned int)v.size());
            for (auto& e : v)
                n += Ops::Write(writer, e);
            return n;
        }
    }

    bool InsertDefaultAt(void* obj, int index) const override
    {
        return obj && List::Insert(V(obj), index, E{});
    }
    // The text is parsed before the list is touched, so bad text changes nothing.
    bool InsertTextAt(void* obj, int index, const std::string& text, uint32_t scope) const override
    {
        E e{};
        if (!obj || !List::ParseOne(text, e))
            return false;
        Ops::Stamp(e, scope);
        return List::Insert(V(obj), index, std::move(e));
    }
    bool InsertAt(void* obj, int index, const void* element, uint32_t scope) const override
    {
        if (!obj || !element)
            return false;
        // The copy is made before the insertion because element may point into this same list,
        // whose storage can move as it grows. It also keeps the stamp off the caller's element.
        E e = *static_cast<const E*>(element);
        Ops::Stamp(e, scope);
        return List::Insert(V(obj), index, std::move(e));
    }
    bool PushBackText(void* obj, const std::string& text, uint32_t scope) const override
    {
        E e{};
        if (!obj || !List::ParseOne(text, e))
            return false;
        Ops::Stamp(e, scope);
        V(obj).push_back(std::move(e));
        return true;
    }
    bool PushBack(void* obj, const void* element, uint32_t scope) const override
    {
        if (!obj || !element)
            return false;
        // As in InsertAt, a copy is stamped and appended, so the caller's element keeps its own
        // scope.
        E e = *static_cast<const E*>(element);
        Ops::Stamp(e, scope);
        V(obj).push_back(std::move(e));
        return true;
    }
    bool SetTextAt(void* obj, int index, const std::string& text, uint32_t scope) const override
    {
        E e{};
        // The index is checked before it is used and the text parsed before the old element is
        // replaced, so a failure leaves the list as it was.
        if (!obj || !List::InRange(V(obj), index) || !List::ParseOne(text, e))
            return false;
        Ops::Stamp(e, scope);
        V(obj)[index] = std::move(e);
        return true;
    }
    bool SetAt(void* obj, int index, const void* element, uint32_t scope) const override
    {
        if (!obj || !element || !List::InRange(V(obj), index))
            return false;
        // Stamping a copy keeps the source unchanged, unless it is the very element being
        // replaced.
        E e = *static_cast<const E*>(element);
        Ops::Stamp(e, scope);
        V(obj)[index] = std::move(e);
        return true;
    }
    bool ElementToString(const void* obj, int index, std::string& out) const override
    {
        // Element types without a text form are refused through kHasText before the object or
        // index is looked at.
        if (!List::kHasText || !obj || !List::InRange(V(obj), index))
            return false;
        return Ops::ToText(V(obj)[index], out);
    }
    bool GetAt(const void* obj, int index, void* element) const override
    {
        if (!obj || !element || !List::InRange(V(obj), index))
            return false;
        *static_cast<E*>(element) = V(obj)[index];
        return true;
    }
    bool GetElementKey(const void* obj, int index, ZULL_GUID& out) const override
    {
        if constexpr (kRef) {
            if (!obj || !List::InRange(V(obj), index))
                return false;
            // The key is given out with the scope it holds, so a caller that wants the bare key
            // must clear the scope itself.
            out = V(obj)[index].GetKey();
            return true;
        } else {
            (void)obj;
            (void)index;
            (void)out;
            return false;
        }
    }
    bool SetElementKey(void* obj, int index, const ZULL_GUID& key, uint32_t scope, bool insert) const override
    {
        if constexpr (kRef) {
            // The range check applies only to replacing. When inserting, the index goes to
            // List::Insert, whose answer is returned.
            if (!obj || (!insert && !List::InRange(V(obj), index)))
                return false;
            E e(key);
            Ops::Stamp(e, scope);
            if (insert)
                return List::Insert(V(obj), index, std::move(e));
            V(obj)[index] = std::move(e);
            return true;
        } else {
            (void)obj;
            (void)index;
            (void)key;
            (void)scope;
            (void)insert;
            return false;
        }
    }
    bool PopBack(void* obj) const override
    {
        // pop_back on an empty vector is undefined, so an empty list is left alone and still
        // reports true; only a null object gives false.
        if (obj && !V(obj).empty())
            V(obj).pop_back();
        return obj != nullptr;
    }
    // Growing from 2 to 5 adds three value-initialised elements at the end, and shrinking drops
    // elements from the end.
    bool Resize(void* obj, unsigned count) const override
    {
        if (!obj)
            return false;
        V(obj).resize(count);
        return true;
    }
    bool EraseAt(void* obj, int index) const override
    {
        if (!obj || !List::InRange(V(obj), index))
            return false;
        // Elements after the index move down by one: erasing index 1 of a, b, c leaves c at index
        // 1. A caller that erases while counting upwards must allow for this.
        V(obj).erase(V(obj).begin() + index);
        return true;
    }
    bool MoveDown(void* obj, int index) const override { return obj && List::MoveDown(V(obj), index); }
    bool MoveUp(void* obj, int index) const override { return obj && List::MoveUp(V(obj), index); }
    unsigned Size(const void* obj) const override { return obj ? unsigned(V(obj).size()) : 0; }

private:
    // The address is dereferenced unchecked, so callers test obj first. That test is enough
    // because this form is not indirect, and Ptr is then null only for a null object.
    Vec& V(void* obj) const { return *this->Ptr(obj); }
    const Vec& V(const void* obj) const { return *this->Ptr(obj); }
};

template <class E>
std::shared_ptr<CClassField> MakeVectorField(const std::string& name, const std::string& group, int offset)
{
    // The arguments swap places here: this factory takes the name first, but the constructor takes
    // the group first, as MakeSimpleField does. Both are strings, so a mix-up would compile
    // without complaint.
    return WrapField<CClassField>(new cClassVectorFieldImpl<std::vector<E>, 0>(group, name, offset, 0));
}

} // namespace Tovik

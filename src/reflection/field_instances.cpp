// The field descriptor instances of the value types: simple fields, the indirect vec2, flag bits and
// vector members; plus the boxed values of the same types.
#include "reflection/simple_field_impl.h"

namespace Tovik {

// ---- Simple fields and boxes of the value types -----------------------------------------------------

#define TOVIK_SIMPLE_FIELD(T)                                                                                \
    template std::shared_ptr<CClassField> MakeSimpleField<T>(const T*, const std::string&,                   \
                                                             const std::string&, int, int);                  \
    template class CSimpleValue<T>
// Each line explicitly instantiates both the field maker and the boxed value of one type, so a new
// value type needs its own line here. The macro body leaves off the final semicolon, which the use
// supplies.
TOVIK_SIMPLE_FIELD(bool);
TOVIK_SIMPLE_FIELD(int);
TOVIK_SIMPLE_FIELD(unsigned int);
TOVIK_SIMPLE_FIELD(float);
TOVIK_SIMPLE_FIELD(std::string);
TOVIK_SIMPLE_FIELD(vec2);
TOVIK_SIMPLE_FIELD(vec3);
TOVIK_SIMPLE_FIELD(color);
TOVIK_SIMPLE_FIELD(quaternion);
#undef TOVIK_SIMPLE_FIELD

// E is the element type, not the vector. The maker takes a single offset, where the simple one
// takes two.
#define TOVIK_VECTOR_FIELD(E)                                                                                \
    template std::shared_ptr<CClassField> MakeVectorField<E>(const std::string&, const std::string&, int);   \
    template class CVectorValue<E>
TOVIK_VECTOR_FIELD(int);
TOVIK_VECTOR_FIELD(unsigned int);
TOVIK_VECTOR_FIELD(float);
TOVIK_VECTOR_FIELD(std::string);
TOVIK_VECTOR_FIELD(vec2);
TOVIK_VECTOR_FIELD(color);
#undef TOVIK_VECTOR_FIELD

std::shared_ptr<CClassField> MakeIndirectVec2Field(const std::string& group, const std::string& name,
                                                   int offset, int secondOffset)
{
    // Naming CClassField as the template argument makes the shared pointer one to the base type,
    // which is what the function returns. WrapField also sets the self pointer that GetSelf locks.
    return WrapField<CClassField>(new cClassSimpleFieldImpl<vec2, 1>(group, name, offset, secondOffset));
}

// ---- Flag fields ------------------------------------------------------------------------------------

template <class W, int N> class cClassFlagFieldImpl;

// One or more bits of the object word presented as a bool. Never written on its own in binary form: the
// word travels whole in the object's header.
template <>
class cClassFlagFieldImpl<unsigned int, 0> : public cClassSimpleFieldImplBase<unsigned int, 0, 1> {
public:
    cClassFlagFieldImpl(const std::string& prefix, const std::string& name, int offset, uint32_t mask)
        : cClassSimpleFieldImplBase(prefix, name, offset, 0)
    {
        // Added to whatever flags the base constructor left, so none of those are lost.
        m_flags |= FIELD_FLAG_BIT;
        m_bitMask = mask;
    }

    // A null object counts as default.
    bool IsDefault(const void* obj) const override { return !obj || Bit(obj) == m_default; }
    bool EqualsVariant(const void* obj, const ICastInterface& variant) const override
    {
        bool tmp = false;
        return obj && variant.ToBool(tmp) && tmp == Bit(obj);
    }
    bool Equals(const void* obj, const CClassField* other, const void* otherObj) const override
    {
        // A flag field compares only with itself, since another field may have a different mask.
        // The masked bits must match exactly: with mask 0x6, words 0x2 and 0x4 both read as true
        // yet are not equal.
        if (other != this || !obj || !otherObj)
            return false;
        return (*Ptr(obj) & m_bitMask) == (*Ptr(otherObj) & m_bitMask);
    }
    // A cell holding the bit; each address keeps its value for the next 15 calls.
    void* GetAddress(void* obj) const override
    {
        // The cells are shared by all flag fields, so calls on other fields also use up the 15.
        // The cell is a copy: writing to it leaves the object's word unchanged, and a change has
        // to go through SetRaw or another setter.
        static uint8_t cells[16];
        static uint8_t counter = 0;
        uint8_t* cell = &cells[++counter % 16];
        *cell = obj && Bit(obj) ? 1 : 0;
        return cell;
    }
    bool SetRaw(void* obj, const void* source, uint32_t) const override
    {
        if (!obj || !source)
            return false;
        // The source is a bool, not a word to be masked.
        Set(obj, *static_cast<const bool*>(source));
        return true;
    }
    bool SetFromVariant(void* obj, const ICastInterface& variant, uint32_t) const override
    {
        bool v = false;
        if (!obj || !variant.ToBool(v))
            return false;
        Set(obj, v);
        return true;
    }
    bool FromStringRemap(void* obj, const std::string& text, uint32_t scope,
                         const GuidRemapMap&) const override
    {
        // A flag holds no reference key, so the map has nothing to change.
        return FromString(obj, text, scope);
    }
    bool FromString(void* obj, const std::string& text, uint32_t) const override
    {
        if (!obj)
            return false;
        Set(obj, StringToBool(text));
        return true;
    }
    bool CopyAsStored(void* obj, const void* source, uint32_t, const GuidRemapMap&) const override
    {
        if (!obj || !source)
            return false;
        // Copies the bool and not the bit pattern, as a trip through the text "1" would. With mask
        // 0x6, a source word of 0x2 sets both bits in the target.
        Set(obj, Bit(source));
        return true;
    }
    IVariant* CreateVariant(void* obj) const override
    {
        return obj ? new CFlagVariantImpl(Ptr(obj), m_bitMask) : nullptr;
    }
    bool ToString(const void* obj, std::string& out) const override
    {
        if (!obj)
            return false;
        out.assign(1, Bit(obj) ? '1' : '0');
        return true;
    }
    // The box holds a bool, although the member itself is an unsigned word.
    std::shared_ptr<IValue> CreateValue() const override { return std::make_shared<CSimpleValue<bool>>(); }
    bool StoreDefault(const void* obj) override
    {
        if (!obj)
            return false;
        m_default = Bit(obj);
        return true;
    }

private:
    // True when at least one bit of the mask is set.
    bool Bit(const void* obj) const { return (*Ptr(obj) & m_bitMask) != 0; }
    void Set(void* obj, bool on) const
    {
        // Turning on sets every bit of the mask, turning off clears them all, and bits outside it
        // stay. With mask 0x4, word 0x9 becomes 0xD and then 0x9 again.
        if (on)
            *Ptr(obj) |= m_bitMask;
        else
            *Ptr(obj) &= ~m_bitMask;
    }

    // Stands as the default until StoreDefault takes the value from an object.
    bool m_default = false;
};

std::shared_ptr<CClassField> MakeFlagField(const uint32_t*, const std::string& group, const std::string& name,
                                           int offset, int, uint32_t mask)
{
    return WrapField<CClassField>(new cClassFlagFieldImpl<unsigned int, 0>(group, name, offset, mask));
}

} // namespace Tovik

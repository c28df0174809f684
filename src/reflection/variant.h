// Variants: typed views of one value that hand it out as any of a fixed set of types (the conversion table
// lives in variant_impl.h). CVariantImpl<T> views a T elsewhere, CVariantValImpl<T> owns its T, and
// CFlagVariantImpl views one bit of a flag word.
#pragma once

#include "core/guid.h"
#include "core/math_types.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Tovik {

class base_reference_ptr;
template <class T> class reference_ptr;

// The conversions. Each writes its out-parameter and answers true, or answers false and writes nothing.
class ICastInterface {
public:
    virtual ~ICastInterface() = default;
    virtual bool ToReference(base_reference_ptr& out) const = 0;
    virtual bool ToGuid(ZULL_GUID& out) const = 0;
    virtual bool ToColor(color& out) const = 0;
    virtual bool ToQuaternion(quaternion& out) const = 0;
    virtual bool ToVec3(vec3& out) const = 0;
    virtual bool ToVec2(vec2& out) const = 0;
    virtual bool ToByte(uint8_t& out) const = 0;
    virtual bool ToString(std::string& out) const = 0;
    virtual bool ToBool(bool& out) const = 0;
    virtual bool ToDouble(double& out) const = 0;
    virtual bool ToFloat(float& out) const = 0;
    virtual bool ToUInt(unsigned int& out) const = 0;
    virtual bool ToInt(int& out) const = 0;
};

class IVariant : public ICastInterface {
public:
    // An owning copy of the viewed value.
    virtual std::shared_ptr<IVariant> Clone() const = 0;
};

// Refuses every conversion.
class CVariant : public IVariant {
public:
    bool ToReference(base_reference_ptr&) const override { return false; }
    bool ToGuid(ZULL_GUID&) const override { return false; }
    bool ToColor(color&) const override { return false; }
    bool ToQuaternion(quaternion&) const override { return false; }
    bool ToVec3(vec3&) const override { return false; }
    bool ToVec2(vec2&) const override { return false; }
    bool ToByte(uint8_t&) const override { return false; }
    bool ToString(std::string&) const override { return false; }
    bool ToBool(bool&) const override { return false; }
    bool ToDouble(double&) const override { return false; }
    bool ToFloat(float&) const override { return false; }
    bool ToUInt(unsigned int&) const override { return false; }
    bool ToInt(int&) const override { return false; }
    std::shared_ptr<IVariant> Clone() const override { return nullptr; }
};

// A view of a T that lives elsewhere (not owned).
template <class T> class CVariantImpl : public CVariant {
public:
    explicit CVariantImpl(const T* value) : m_value(value) {}

    bool ToReference(base_reference_ptr& out) const override;
    bool ToGuid(ZULL_GUID& out) const override;
    bool ToColor(color& out) const override;
    bool ToQuaternion(quaternion& out) const override;
    bool ToVec3(vec3& out) const override;
    bool ToVec2(vec2& out) const override;
    bool ToByte(uint8_t& out) const override;
    bool ToString(std::string& out) const override;
    bool ToBool(bool& out) const override;
    bool ToDouble(double& out) const override;
    bool ToFloat(float& out) const override;
    bool ToUInt(unsigned int& out) const override;
    bool ToInt(int& out) const override;
    std::shared_ptr<IVariant> Clone() const override;

protected:
    const T* m_value;
};

// A variant that owns its value.
template <class T> class CVariantValImpl : public CVariantImpl<T> {
public:
    explicit CVariantValImpl(const T& value) : CVariantImpl<T>(nullptr), m_own(value)
    {
        this->m_value = &m_own;
    }
    CVariantValImpl(const CVariantValImpl&) = delete;
    CVariantValImpl& operator=(const CVariantValImpl&) = delete;

private:
    T m_own;
};

// A view of the bits of a flag word under a mask: true when any of them is set.
class CFlagVariantImpl : public CVariant {
public:
    CFlagVariantImpl(const uint32_t* word, uint32_t mask) : m_word(word), m_mask(mask) {}

    bool ToByte(uint8_t& out) const override;
    bool ToString(std::string& out) const override;
    bool ToBool(bool& out) const override;
    bool ToDouble(double& out) const override;
    bool ToFloat(float& out) const override;
    bool ToUInt(unsigned int& out) const override;
    bool ToInt(int& out) const override;
    // A bool variant holding the flag's current value.
    std::shared_ptr<IVariant> Clone() const override;

private:
    bool Bit() const { return (*m_word & m_mask) != 0; }
    const uint32_t* m_word;
    uint32_t m_mask;
};

// The value types with variants; the reference instances are made per class family
// (TOVIK_REFERENCE_FAMILY in reflection/reference_family.h).
extern template class CVariantImpl<bool>;
extern template class CVariantImpl<int>;
extern template class CVariantImpl<unsigned int>;
extern template class CVariantImpl<float>;
extern template class CVariantImpl<double>;
extern template class CVariantImpl<std::string>;
extern template class CVariantImpl<vec2>;
extern template class CVariantImpl<vec3>;
extern template class CVariantImpl<color>;
extern template class CVariantImpl<quaternion>;
extern template class CVariantImpl<ZULL_GUID>;

} // namespace Tovik

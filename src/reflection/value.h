// Boxed values: one value of a field's type (CSimpleValue<T>) or a whole vector (CVectorValue<T>) held
// apart from any object behind the type-free interface IValue. Template bodies are in value_impl.h.
#pragma once

#include "core/guid.h"
#include "core/guid_remap.h"
#include "core/math_types.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

// Lets callers hold, copy, edit and convert a field's value without knowing its C++ type: they
// pass raw pointers or text, and the concrete box casts or parses these to its own T. SetRaw and
// FromString fill a box, GetRaw and ToString read it back, and RemapGuids passes the held value or
// elements through a key map. The element operations refuse by default, so a caller may try them
// on a single value and learn from the result that they do not apply. No box checks the type
// behind a raw pointer, so the caller must know which T the box was made for.
class IValue {
public:
    virtual ~IValue() = default;
    // Copies the raw value of the box's type at source; references take the scope word.
    virtual bool SetRaw(const void* source, uint32_t scope) = 0;
    // Points into the box itself, so writes change the held value and the pointer must not outlive
    // the box. It addresses a T in a single box but a whole std::vector<T> in a vector box.
    virtual void* GetRaw() = 0;
    virtual std::shared_ptr<IValue> Clone() const = 0;
    virtual void RemapGuids(const GuidRemapMap& map) = 0;
    virtual bool FromString(const std::string&, uint32_t) { return false; }
    virtual bool ToString(std::string&) const { return false; }
    // The element operations, which only vectors answer.
    virtual bool ElementToString(int, std::string&) const { return false; }
    virtual bool PushBackText(const std::string&) { return false; }
    virtual bool PopBack() { return false; }
    virtual bool InsertDefaultAt(int) { return false; }
    virtual bool InsertTextAt(int, const std::string&) { return false; }
    virtual bool SetTextAt(int, const std::string&) { return false; }
    virtual bool Resize(unsigned) { return false; }
    virtual bool EraseAt(int) { return false; }
    virtual bool MoveDown(int) { return false; }
    virtual bool MoveUp(int) { return false; }
    // Zero is also the answer of an empty vector, so the size alone does not tell a single value
    // from an empty list.
    virtual uint32_t Size() const { return 0; }
    // The out pointer must address a live element object, since vectors assign to it rather than
    // construct in it.
    virtual bool GetAt(int, void*) const { return false; }
    virtual bool PushBack(const void*) { return false; }
    virtual bool InsertAt(int, const void*) { return false; }
    virtual bool SetAt(int, const void*) { return false; }
};

template <class T> class CSimpleValue : public IValue {
public:
    // Value-initialises the member, so a bool, int or float box starts at false or zero rather
    // than with an indeterminate value.
    CSimpleValue() : m_value() {}
    explicit CSimpleValue(const T& value) : m_value(value) {}

    bool SetRaw(const void* source, uint32_t scope) override;
    void* GetRaw() override { return &m_value; }
    std::shared_ptr<IValue> Clone() const override;
    void RemapGuids(const GuidRemapMap& map) override;
    bool FromString(const std::string& text, uint32_t scope) override;
    bool ToString(std::string& out) const override;

    T& Value() { return m_value; }

private:
    T m_value;
};

template <class T> class CVectorValue : public IValue {
public:
    // The source is a whole std::vector<T>, while PushBack, InsertAt and SetAt take a pointer to
    // one T.
    bool SetRaw(const void* source, uint32_t scope) override;
    void* GetRaw() override { return &m_values; }
    std::shared_ptr<IValue> Clone() const override;
    void RemapGuids(const GuidRemapMap& map) override;
    bool FromString(const std::string& text, uint32_t scope) override;
    bool ToString(std::string& out) const override;
    bool ElementToString(int index, std::string& out) const override;
    bool PushBackText(const std::string& text) override;
    bool PopBack() override;
    bool InsertDefaultAt(int index) override;
    bool InsertTextAt(int index, const std::string& text) override;
    bool SetTextAt(int index, const std::string& text) override;
    bool Resize(unsigned count) override;
    bool EraseAt(int index) override;
    bool MoveDown(int index) override;
    bool MoveUp(int index) override;
    uint32_t Size() const override { return uint32_t(m_values.size()); }
    bool GetAt(int index, void* out) const override;
    bool PushBack(const void* element) override;
    bool InsertAt(int index, const void* element) override;
    bool SetAt(int index, const void* element) override;

    std::vector<T>& Values() { return m_values; }

private:
    std::vector<T> m_values;
};

// These declarations stop including files from instantiating the boxes themselves. Each listed
// type needs one explicit instantiation definition in a source file that includes value_impl.h, or
// its members fail to link.
extern template class CSimpleValue<bool>;
extern template class CSimpleValue<int>;
extern template class CSimpleValue<unsigned int>;
extern template class CSimpleValue<float>;
extern template class CSimpleValue<std::string>;
extern template class CSimpleValue<vec2>;
extern template class CSimpleValue<vec3>;
extern template class CSimpleValue<color>;
extern template class CSimpleValue<quaternion>;
extern template class CVectorValue<int>;
extern template class CVectorValue<unsigned int>;
extern template class CVectorValue<float>;
extern template class CVectorValue<std::string>;
extern template class CVectorValue<vec2>;
extern template class CVectorValue<color>;

} // namespace Tovik

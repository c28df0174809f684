// Properties: a handle on one member of one reflected object, read and written through value types or as
// text without knowing the member's type. Field properties hold weak links to the object and the field.
#pragma once

#include "core/guid.h"
#include "core/math_types.h"
#include "reflection/class_field.h"

#include <memory>
#include <string>

namespace Tovik {

// Declares the property interface, its shared base for fields and the two concrete kinds, one for
// single values and one for vectors. Callers work through IProperty and need not know which kind
// they hold: an operation that does not fit the kind does nothing or gives a neutral answer. The
// base resolves weak links to the object and the field anew in its calls, so a property can
// outlive both. MakeFieldProperty chooses the kind, and the concrete classes supply the typed
// access, the element operations and the whole-value text write that the base leaves open or
// refuses.
class CRttiClass;
class CTypeInfo;
class IDropDownList;
class IVariant;

// The interface carries no data. Descriptive accessors, typed access, element operations and
// editor hints stand side by side, so an implementation has to answer all of them, also those that
// do not fit its member.
class IProperty {
public:
    virtual ~IProperty() = default;
    virtual std::shared_ptr<CRttiClass> GetObject() const = 0;
    virtual unsigned GetSubPropertyCount() const = 0;
    virtual std::shared_ptr<IProperty> GetSubProperty(unsigned index) const = 0;
    virtual const std::string& GetName() const = 0;
    virtual int GetKind() const = 0;
    virtual const std::string& GetGroup() const = 0;
    virtual const std::string& GetPrefix() const = 0;
    virtual const std::string& GetClassName() const = 0;
    virtual const std::string& GetDescription() const = 0;
    virtual const std::string& GetFullName() const = 0;

    // The typed getters report no failure. An implementation leaves the argument as it was when it
    // cannot read, so a caller sets a default in it first.
    virtual void GetColor(color& out) const = 0;
    virtual void GetQuaternion(quaternion& out) const = 0;
    virtual void GetVec3(vec3& out) const = 0;
    virtual void GetVec2(vec2& out) const = 0;
    virtual void GetGuid(ZULL_GUID& out) const = 0;
    virtual void GetString(std::string& out) const = 0;
    virtual void GetDouble(double& out) const = 0;
    virtual void GetFloat(float& out) const = 0;
    virtual void GetInt(int& out) const = 0;
    virtual void GetBool(bool& out) const = 0;

    // The typed setters return nothing; a caller that must know whether a write was accepted uses
    // SetVariant.
    virtual void SetColor(const color& v) = 0;
    virtual void SetQuaternion(const quaternion& v) = 0;
    virtual void SetVec3(const vec3& v) = 0;
    virtual void SetVec2(const vec2& v) = 0;
    virtual void SetGuid(const ZULL_GUID& v) = 0;
    virtual void SetString(const std::string& v) = 0;
    virtual void SetString(const char* v) = 0;
    virtual void SetDouble(double v) = 0;
    virtual void SetFloat(float v) = 0;
    virtual void SetInt(int v) = 0;
    virtual void SetBool(bool v) = 0;
    // For a single value, true also covers a value that was already there.
    virtual bool SetVariant(const std::shared_ptr<IVariant>& value) = 0;

    // Element operations of vector members; values are addresses of one element of the type code given.
    virtual bool GetElementGuid(int index, ZULL_GUID& out) const = 0;
    // The address must point to one element of exactly the type named by the code; nothing is
    // converted.
    virtual bool GetElementValue(int index, void* out, int typeCode) const = 0;
    virtual bool GetElementText(int index, std::string& out) const = 0;
    virtual bool SetElementGuid(int index, const ZULL_GUID& key) = 0;
    virtual bool SetElementValue(int index, const void* value, int typeCode) = 0;
    virtual bool SetElementText(int index, const std::string& text) = 0;
    // The insert calls add an element, where the set calls of the same form replace the one at the
    // index.
    virtual bool InsertElementGuid(int index, const ZULL_GUID& key) = 0;
    virtual bool InsertElementValue(int index, const void* value, int typeCode) = 0;
    virtual bool InsertDefaultElement(int index) = 0;
    virtual bool EraseElement(int index) = 0;
    virtual bool MoveElementDown(int index) = 0;
    virtual bool MoveElementUp(int index) = 0;
    virtual bool ResizeElements(unsigned count) = 0;
    virtual bool PopBackElement() = 0;

    virtual bool IsFileName() const = 0;
    virtual bool IsFont() const = 0;
    virtual bool IsTextKey() const = 0;
    virtual bool HasFlags(uint32_t mask) const = 0;
    virtual bool IsVector() const = 0;
    virtual uint32_t GetFlags() const = 0;
    virtual int GetTypeCode() const = 0;
    // Null once the field record is gone, so the result is tested before use.
    virtual std::shared_ptr<CClassField> GetField() const = 0;
    virtual std::shared_ptr<IVariant> GetValueCopy() const = 0;
    // The writes of the field properties call this themselves. It is for callers that changed the
    // member by another way.
    virtual void NotifyChanged() = 0;
    virtual int GetElementCount() const = 0;
    virtual bool SetText(const std::string& text) = 0;

    // The As forms return the value directly and give a default when nothing can be read, so a 0
    // may be a real value or a failed read.
    virtual int AsInt() const = 0;
    virtual float AsFloat() const = 0;
    virtual double AsDouble() const = 0;
    virtual bool AsBool() const = 0;
    virtual std::string AsString() const = 0;
    // One result buffer, overwritten by the next call.
    virtual const ZULL_GUID& AsGuid() const = 0;
    virtual vec2 AsVec2() const = 0;
    virtual vec3 AsVec3() const = 0;
    virtual quaternion AsQuaternion() const = 0;
    virtual color AsColor() const = 0;

    virtual bool HasFlag1() const = 0;
    virtual bool HasMixedValues() const = 0;
    virtual bool HasValueList() const = 0;
    virtual std::shared_ptr<IDropDownList> GetDropDownList() = 0;
    virtual void SelectListEntry(int index) = 0;
    virtual uint8_t GetCharParam() const = 0;
    virtual float GetStep() const = 0;
    // The factor between the stored and the shown number; the getters and setters do not apply it.
    virtual float GetDisplayScale() const = 0;
    virtual const std::string& GetFileFilter() const = 0;
    virtual bool IsDefault() const = 0;
    virtual const std::string& GetExtraText() const = 0;
    // Tells whether an object of the given type may be put into this reference member; false for
    // members that are not references.
    virtual bool CanReference(const std::shared_ptr<CTypeInfo>& type) const = 0;
    virtual std::shared_ptr<CTypeInfo> GetReferencedType() const = 0;
};

// The part both field properties share: the links, the descriptive accessors and the element operations
// (which answer false on a member of one value).
class cFieldPropertyBase : public IProperty {
public:
    // Either link may be null; the property then answers as if the object or the field were gone.
    cFieldPropertyBase(const std::shared_ptr<CRttiClass>& object, const std::shared_ptr<CClassField>& field);

    // The returned pointer keeps the object alive for as long as the caller holds it, which the
    // property itself does not do.
    std::shared_ptr<CRttiClass> GetObject() const override { return m_object.lock(); }
    // A field property is a leaf: the count of 0 and the null below go together.
    unsigned GetSubPropertyCount() const override { return 0; }
    std::shared_ptr<IProperty> GetSubProperty(unsigned) const override { return nullptr; }
    const std::string& GetName() const override;
    int GetKind() const override;
    const std::string& GetGroup() const override;
    const std::string& GetPrefix() const override;
    const std::string& GetClassName() const override;
    const std::string& GetDescription() const override;
    const std::string& GetFullName() const override;

    // These refusals are what a single-value property answers. The vector kind overrides each of
    // them, so an operation added here needs its override there too, or vectors will refuse it as
    // well.
    bool GetElementGuid(int, ZULL_GUID&) const override { return false; }
    bool GetElementValue(int, void*, int) const override { return false; }
    bool GetElementText(int, std::string&) const override { return false; }
    bool SetElementGuid(int, const ZULL_GUID&) override { return false; }
    bool SetElementValue(int, const void*, int) override { return false; }
    bool SetElementText(int, const std::string&) override { return false; }
    bool InsertElementGuid(int, const ZULL_GUID&) override { return false; }
    bool InsertElementValue(int, const void*, int) override { return false; }
    bool InsertDefaultElement(int) override { return false; }
    bool EraseElement(int) override { return false; }
    bool MoveElementDown(int) override { return false; }
    bool MoveElementUp(int) override { return false; }
    bool ResizeElements(unsigned) override { return false; }
    bool PopBackElement() override { return false; }
    // Introduced here and not in IProperty, so inserting by text needs a pointer to this class or
    // to the vector kind.
    virtual bool InsertElementText(int, const std::string&) { return false; }
    // A single value counts as 0 elements, not as 1, so a loop over the elements does not run for
    // it.
    int GetElementCount() const override { return 0; }

    bool IsFileName() const override;
    bool IsFont() const override;
    bool IsTextKey() const override;
    bool HasFlags(uint32_t mask) const override;
    bool IsVector() const override;
    uint32_t GetFlags() const override;
    int GetTypeCode() const override;
    std::shared_ptr<CClassField> GetField() const override { return m_field.lock(); }
    void NotifyChanged() override;

    // Each of these calls the virtual getter of the matching type, so the concrete class decides
    // what is read.
    int AsInt() const override;
    float AsFloat() const override;
    double AsDouble() const override;
    bool AsBool() const override;
    std::string AsString() const override;
    const ZULL_GUID& AsGuid() const override;
    vec2 AsVec2() const override;
    vec3 AsVec3() const override;
    quaternion AsQuaternion() const override;
    color AsColor() const override;

    bool HasFlag1() const override { return HasFlags(FIELD_EDITOR_1); }
    // One property stands for one object, so its value cannot differ within it.
    bool HasMixedValues() const override { return false; }
    // This false matches the null list and the empty SelectListEntry below; a kind that offers a
    // list must override the three together.
    bool HasValueList() const override { return false; }
    std::shared_ptr<IDropDownList> GetDropDownList() override { return nullptr; }
    void SelectListEntry(int) override {}
    uint8_t GetCharParam() const override;
    float GetStep() const override;
    float GetDisplayScale() const override;
    const std::string& GetFileFilter() const override;
    bool IsDefault() const override;
    const std::string& GetExtraText() const override;
    bool CanReference(const std::shared_ptr<CTypeInfo>& type) const override;
    std::shared_ptr<CTypeInfo> GetReferencedType() const override;

    // From here to RemapReferences the calls are not part of IProperty and need a pointer to this
    // class. This one returns false when a link is gone or the field gives no text.
    bool GetValueText(std::string& out) const;
    bool IsValid() const;
    bool Equals(const std::shared_ptr<IProperty>& other) const;
    // Changes the keys in place and does not notify the object.
    void RemapReferences(const GuidRemapMap& map);

protected:
    // The scope word that reference members take on a write.
    uint32_t Scope() const;

    // Weak, so an open property never keeps its object alive. A method locks the link once and
    // works with that lock, since the object could go away between two separate locks.
    std::weak_ptr<CRttiClass> m_object;
    // Weak as well, and tested apart from the object, because either of them can go first.
    std::weak_ptr<CClassField> m_field;
};

// A member that holds one value, read through a variant view made when the property was made.
class cFieldProperty final : public cFieldPropertyBase {
public:
    // Makes the view at once, so the property stays tied to this object and field for its whole
    // life.
    cFieldProperty(const std::shared_ptr<CRttiClass>& object, const std::shared_ptr<CClassField>& field);

    void GetColor(color& out) const override;
    void GetQuaternion(quaternion& out) const override;
    void GetVec3(vec3& out) const override;
    void GetVec2(vec2& out) const override;
    void GetGuid(ZULL_GUID& out) const override;
    void GetString(std::string& out) const override;
    void GetDouble(double& out) const override;
    void GetFloat(float& out) const override;
    void GetInt(int& out) const override;
    void GetBool(bool& out) const override;

    void SetColor(const color& v) override;
    void SetQuaternion(const quaternion& v) override;
    void SetVec3(const vec3& v) override;
    void SetVec2(const vec2& v) override;
    void SetGuid(const ZULL_GUID& v) override;
    void SetString(const std::string& v) override;
    // A null pointer is taken as an empty text.
    void SetString(const char* v) override;
    void SetDouble(double v) override;
    void SetFloat(float v) override;
    void SetInt(int v) override;
    void SetBool(bool v) override;
    bool SetVariant(const std::shared_ptr<IVariant>& value) override;
    // Writes through SetString, so an equal text causes no notification here either.
    bool SetText(const std::string& text) override;
    std::shared_ptr<IVariant> GetValueCopy() const override;

    // The one path of all writes of this class: it tests the links, skips an equal value, stores
    // through the field and then notifies. A new setter should end here, or the object will miss
    // the change.
    bool SetValue(const IVariant& value);

private:
    // Both templates are defined in the source file and are private, so they can be used only by
    // the members defined there.
    template <class T> void Read(T& out) const;
    template <class T> void Write(const T& value);

    // Null when the property was made without an object or a field. It is used for reading; writes
    // go through the field.
    std::shared_ptr<IVariant> m_view;
};

// A std::vector member: read and written whole as text and element by element.
class cVectorFieldProperty final : public cFieldPropertyBase {
public:
    using cFieldPropertyBase::cFieldPropertyBase;

    // A vector has no single value to convert, so the argument keeps what the caller put in it.
    // The As forms of the base therefore give their defaults: AsInt returns 0 even for a vector
    // that holds one int.
    void GetColor(color&) const override {}
    void GetQuaternion(quaternion&) const override {}
    void GetVec3(vec3&) const override {}
    void GetVec2(vec2&) const override {}
    void GetGuid(ZULL_GUID&) const override {}
    void GetString(std::string&) const override {}
    void GetDouble(double&) const override {}
    void GetFloat(float&) const override {}
    void GetInt(int&) const override {}
    void GetBool(bool&) const override {}
    // The typed whole-value writes have no effect on a vector, and no notification follows. Its
    // contents are changed with SetText or the element operations.
    void SetColor(const color&) override {}
    void SetQuaternion(const quaternion&) override {}
    void SetVec3(const vec3&) override {}
    void SetVec2(const vec2&) override {}
    void SetGuid(const ZULL_GUID&) override {}
    void SetString(const std::string&) override {}
    void SetString(const char*) override {}
    void SetDouble(double) override {}
    void SetFloat(float) override {}
    void SetInt(int) override {}
    void SetBool(bool) override {}
    // Refuses openly, unlike the silent setters above, because this call has a result to give.
    bool SetVariant(const std::shared_ptr<IVariant>&) override { return false; }
    std::shared_ptr<IVariant> GetValueCopy() const override { return nullptr; }

    bool GetElementGuid(int index, ZULL_GUID& out) const override;
    bool GetElementValue(int index, void* out, int typeCode) const override;
    bool GetElementText(int index, std::string& out) const override;
    // Works on vectors of references only; other element types are refused before the object is
    // touched.
    bool SetElementGuid(int index, const ZULL_GUID& key) override;
    bool SetElementValue(int index, const void* value, int typeCode) override;
    bool SetElementText(int index, const std::string& text) override;
    bool InsertElementGuid(int index, const ZULL_GUID& key) override;
    bool InsertElementValue(int index, const void* value, int typeCode) override;
    bool InsertElementText(int index, const std::string& text) override;
    // Needs neither a value nor a type code, so a caller can grow the vector without knowing its
    // element type.
    bool InsertDefaultElement(int index) override;
    bool EraseElement(int index) override;
    bool MoveElementDown(int index) override;
    bool MoveElementUp(int index) override;
    // Notifies once for the whole change, however many elements are added or removed.
    bool ResizeElements(unsigned count) override;
    bool PopBackElement() override;
    int GetElementCount() const override;
    // Replaces the whole contents from one text and gives the field's own answer, so false means
    // that the text was refused or a link is gone.
    bool SetText(const std::string& text) override;
    // The only As form with a meaning for vectors: the whole contents as text, or an empty text
    // when that fails.
    std::string AsString() const override;
};

// A new property for the member of the object described by the field.
std::shared_ptr<IProperty> MakeFieldProperty(CRttiClass* object, const std::shared_ptr<CClassField>& field);

} // namespace Tovik

// The field descriptor: one reflected member of a class, with its name, group, offset, editor hints and the
// operations that read, write, compare, convert and persist the member of any object of the class.
#pragma once

#include "core/guid_remap.h"
#include "core/string_utils.h"
#include "reflection/type_info.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Tovik {

class CBlockBuffer;
class CRttiClass;
class ICastInterface;
class IValue;
class IVariant;
class IStreamReader;
class IStreamWriter;

// Field flags.
enum EFieldFlag : uint32_t {
    FIELD_EDITOR_1 = 0x01,
    FIELD_ANGLE = 0x02,
    FIELD_FILE_NAME = 0x04,
    FIELD_TEXT = 0x08,
    FIELD_FONT_NAME = 0x10,
    FIELD_MARK_20 = 0x20,
    FIELD_EDITOR_40 = 0x40,
    FIELD_EVENT_SLOT = 0x80,
    FIELD_NOT_BINARY = 0x100,
    FIELD_NOT_SAVED_XML = 0x200,
    FIELD_SKIP_XML_READ = 0x400,
    FIELD_SKIP_XML_WRITE = 0x800,
    FIELD_FLAG_BIT = 0x1000,
    FIELD_ALWAYS_SAVE = 0x2000,
    FIELD_ACTION_BUTTON = 0x80000,
};

// Fills an editor drop-down list with the allowed values of a field.
using ValueListProviderFn = void (*)(std::vector<std::string>& values, CRttiClass* object);

// A field's reaction to a change of its member through a property (the editor, the console, an action):
// set on the field's binding line, run by the object's property-changed step.
class IFieldChangeHandler {
public:
    virtual ~IFieldChangeHandler() = default;
    virtual void Changed(CRttiClass& object) const = 0;
};

class CClassField {
public:
    CClassField(const std::string& prefix, const std::string& name, int offset, int subOffset);
    // An event slot: no member, flags 0x300.
    CClassField(const std::string& prefix, const std::string& name);
    virtual ~CClassField();
    CClassField(const CClassField&) = delete;
    CClassField& operator=(const CClassField&) = delete;

    virtual bool IsVector() const { return false; }
    virtual bool IsDefault(const void* obj) const;
    virtual bool EqualsVariant(const void* obj, const ICastInterface& variant) const;
    virtual bool Equals(const void* obj, const CClassField* other, const void* otherObj) const;
    virtual void* GetAddress(void* obj) const;
    virtual bool SetRaw(void* obj, const void* source, uint32_t scope) const;
    virtual void RemapGuids(void* obj, const GuidRemapMap& map) const;
    // Gives every reference key the member holds the scope word, then passes it through the map (when
    // given). Readers of binary values call it, since a stored key carries the scope of the writer.
    virtual void ApplyKeyScope(void* obj, uint32_t scope, const GuidRemapMap* map) const;
    virtual bool IsInitialised(void* obj) const;
    virtual bool SetFromVariant(void* obj, const ICastInterface& variant, uint32_t scope) const;
    virtual bool FromStringRemap(void* obj, const std::string& text, uint32_t scope,
                                 const GuidRemapMap& map) const;
    virtual bool FromString(void* obj, const std::string& text, uint32_t scope) const;
    // The member of obj set from the member of source as a write of its text form and a read of that text
    // give it (references scoped and passed through the map as FromStringRemap does), without the text,
    // when the value is one whose text reads back as it stands: true then. False, and nothing done, for
    // any other value or kind; the caller takes the text.
    virtual bool CopyAsStored(void* obj, const void* source, uint32_t scope, const GuidRemapMap& map) const;
    // A new view of the member, owned by the caller.
    virtual IVariant* CreateVariant(void* obj) const;
    virtual bool ToString(const void* obj, std::string& out) const;
    virtual std::shared_ptr<IValue> CreateValue() const;
    virtual bool StoreDefault(const void* obj);
    virtual size_t ReadBinary(void* obj, IStreamReader& reader) const;
    // The member read from one whole value's bytes in memory (the rest of a field block): true when the
    // field reads that many bytes in place, false, and nothing read, when it takes the stream read.
    virtual bool ReadBinaryInPlace(void* obj, const unsigned char* bytes, uint32_t size) const;
    virtual size_t ReadElementBinary(void* obj, IStreamReader& reader) const;
    virtual size_t WriteBinary(const void* obj, IStreamWriter& writer) const;
    // The same bytes written into the buffer of a block container: plain values are laid in place, with no
    // stream call; other kinds go through WriteBinary.
    virtual size_t WriteBinaryTo(const void* obj, CBlockBuffer& buffer) const;
    // Element operations of vector members.
    virtual bool InsertDefaultAt(void* obj, int index) const;
    virtual bool InsertTextAt(void* obj, int index, const std::string& text, uint32_t scope) const;
    virtual bool InsertAt(void* obj, int index, const void* element, uint32_t scope) const;
    virtual bool PushBackText(void* obj, const std::string& text, uint32_t scope) const;
    virtual bool PushBack(void* obj, const void* element, uint32_t scope) const;
    virtual bool SetTextAt(void* obj, int index, const std::string& text, uint32_t scope) const;
    virtual bool SetAt(void* obj, int index, const void* element, uint32_t scope) const;
    virtual bool ElementToString(const void* obj, int index, std::string& out) const;
    virtual bool GetAt(const void* obj, int index, void* element) const;
    // The key a reference field holds, as its text gives it back (scope 0), read without the text where
    // the field keeps a reference itself; false where the field has no value to give.
    virtual bool GetReferenceKey(const void* obj, ZULL_GUID& out) const;
    // Keys of the elements of a vector of references; insert puts a new element at the index.
    virtual bool GetElementKey(const void* obj, int index, ZULL_GUID& out) const;
    virtual bool SetElementKey(void* obj, int index, const ZULL_GUID& key, uint32_t scope, bool insert) const;
    virtual bool PopBack(void* obj) const;
    virtual bool Resize(void* obj, unsigned count) const;
    virtual bool EraseAt(void* obj, int index) const;
    virtual bool MoveDown(void* obj, int index) const;
    virtual bool MoveUp(void* obj, int index) const;
    virtual unsigned Size(const void* obj) const;
    // Derives property kind and type code from the bound member type.
    virtual bool Finish();
    virtual void* GetStorageAddress(void* obj) const;

    // Builder calls (chainable through the shared pointer helpers below).
    CClassField& ApplyFlags(uint32_t flags);
    CClassField& SetCharParam(uint8_t value)
    {
        m_charParam = value;
        return *this;
    }
    CClassField& SetStep(float step)
    {
        m_step = step;
        return *this;
    }
    CClassField& SetValueListProvider(ValueListProviderFn fn)
    {
        m_valueList = fn;
        return *this;
    }
    CClassField& SetDescription(const std::string& text)
    {
        m_description = text;
        return *this;
    }
    CClassField& SetFileFilter(const std::string& text)
    {
        m_fileFilter = text;
        return *this;
    }
    CClassField& SetGroup(const std::string& text)
    {
        m_group = text;
        return *this;
    }
    // A plain string the engine reads as a text key, though it is edited as plain text (it has no
    // FIELD_TEXT): the reports of the texts a map uses count its value as a key.
    CClassField& SetReadAsTextKey()
    {
        m_readAsTextKey = true;
        return *this;
    }
    CClassField& SetChangeHandler(std::shared_ptr<const IFieldChangeHandler> handler)
    {
        m_changeHandler = std::move(handler);
        return *this;
    }
    // Runs the field's reaction to a change of its member of the object, when it has one.
    void RunChangeHandler(CRttiClass& object) const
    {
        if (m_changeHandler)
            m_changeHandler->Changed(object);
    }
    bool HasChangeHandler() const { return m_changeHandler != nullptr; }

    const TypeRef& GetTypeRef() const { return m_type; }
    uint32_t GetFlags() const { return m_flags; }
    int GetPropertyKind() const { return m_propertyKind; }
    int GetTypeCode() const { return m_typeCode; }
    int GetNumber() const { return m_number; }
    uint32_t GetBitMask() const { return m_bitMask; }
    uint32_t GetNameHash() const { return m_nameHash; }
    uint32_t GetFullNameHash() const { return m_fullNameHash; }
    float GetStep() const { return m_step; }
    uint16_t GetOffset() const { return m_offset; }
    uint16_t GetSubOffset() const { return m_subOffset; }
    uint16_t GetIndex() const { return m_index; }
    uint8_t GetCharParam() const { return m_charParam; }
    bool IsReadAsTextKey() const { return m_readAsTextKey; }
    const std::string& GetName() const { return m_name; }
    const std::string& GetPrefix() const { return m_prefix; }
    const std::string& GetFullName() const { return m_fullName; }
    const std::string& GetGroup() const { return m_group; }
    const std::string& GetDescription() const { return m_description; }
    const std::string& GetFileFilter() const { return m_fileFilter; }
    const std::string& GetExtraText() const { return m_extraText; }
    ValueListProviderFn GetValueListProvider() const { return m_valueList; }
    std::shared_ptr<CClassField> GetSelf() const { return m_self.lock(); }
    std::shared_ptr<CClassTypeInfo> GetOwnerClass() const { return m_owner.lock(); }

    // Number of fields made so far in this run.
    static int GetFieldCounter();

protected:
    friend class CClassTypeInfo;
    template <class F> friend std::shared_ptr<F> WrapField(F* field);

    uint8_t* Member(void* obj) const { return static_cast<uint8_t*>(obj) + m_offset; }
    const uint8_t* Member(const void* obj) const { return static_cast<const uint8_t*>(obj) + m_offset; }

    TypeRef m_type;
    uint32_t m_flags = 0;
    int m_propertyKind = 0;
    int m_typeCode = 0;
    int m_number;
    uint32_t m_bitMask = 0;
    uint32_t m_nameHash;
    uint32_t m_fullNameHash;
    float m_step = 1.0f;
    uint16_t m_offset;
    uint16_t m_subOffset;
    uint16_t m_index = 0;
    uint8_t m_charParam = 2;
    bool m_readAsTextKey = false;
    std::string m_name;
    std::string m_prefix;
    std::string m_fullName;
    std::string m_group;
    std::string m_description;
    std::string m_fileFilter;
    std::string m_extraText;
    ValueListProviderFn m_valueList = nullptr;
    std::shared_ptr<const IFieldChangeHandler> m_changeHandler;
    std::weak_ptr<CClassField> m_self;
    std::weak_ptr<CClassTypeInfo> m_owner;
};

// Wraps a freshly made field in a shared pointer and sets its self pointer.
template <class F> std::shared_ptr<F> WrapField(F* field)
{
    std::shared_ptr<F> p(field);
    p->m_self = p;
    return p;
}

// Chainable builder calls on a field's shared pointer; an empty pointer passes through unchanged.
inline const std::shared_ptr<CClassField>& ApplyFlags(const std::shared_ptr<CClassField>& f, uint32_t flags)
{
    if (f)
        f->ApplyFlags(flags);
    return f;
}

// An event slot "prefix.name" to which actions are attached.
std::shared_ptr<CClassField> MakeEventField(const std::string& prefix, const std::string& name);

// A static handle by which a class recognises one of its fields later (by its number). It also keeps the
// field itself (fields live as long as their class), so that announcing a change of it takes no lock.
struct FieldHandle {
    std::weak_ptr<CClassField> field;
    int number = 0;

    void Assign(const std::shared_ptr<CClassField>& f)
    {
        field = f;
        kept = f;
        number = f ? f->GetNumber() : 0;
    }
    bool Matches(const CClassField* f) const { return f && f->GetNumber() == number; }
    const std::shared_ptr<CClassField>& Get() const { return kept; }

private:
    std::shared_ptr<CClassField> kept;
};

// A field name with its hash: a property-changed handler that tells fields apart by name compares the
// hashes first and the text only when they agree, so the fields it does not react to cost no text compare.
class FieldName {
public:
    explicit FieldName(const char* name) : m_name(name), m_hash(StringHash(name, true)) {}
    bool Names(const CClassField& field) const
    {
        return field.GetNameHash() == m_hash && field.GetName() == m_name;
    }

private:
    std::string m_name;
    uint32_t m_hash;
};

} // namespace Tovik

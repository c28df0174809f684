// The field descriptor base: construction with the name hashes, the finishing step that derives property
// kind and type code from the member type, the builder calls, and the refusing defaults of the operations.
#include "reflection/class_field.h"

#include "core/guid.h"
#include "core/string_utils.h"
#include "reflection/serialize_binary.h"
#include "reflection/value.h"
#include "reflection/variant.h"

#include <cstring>

namespace Tovik {

namespace {
// Holds the number of the last field constructed. The constructor increments it before use, so the
// first field is number 1, and destroying a field does not lower it.
int g_fieldCounter = 0;

// An empty prefix adds no leading dot: "Speed" stays "Speed", while "Events" and "Hit" give
// "Events.Hit".
std::string MakeFullName(const std::string& prefix, const std::string& name)
{
    return prefix.empty() ? name : prefix + "." + name;
}

// The property kind a string field's flags choose (file name, text, font name), or -1 for a plain string.
int StringKindOf(uint32_t flags)
{
    // The order of the tests settles combined flags: file name wins over text, and text over font
    // name.
    if (flags & FIELD_FILE_NAME)
        return PROP_FILENAME;
    if (flags & FIELD_TEXT)
        return PROP_TEXT;
    if (flags & FIELD_FONT_NAME)
        return PROP_FONTNAME;
    return -1;
}
} // namespace

// Offsets are kept in 16 bits, so they must be below 65536; 65540 would be stored as 4.
CClassField::CClassField(const std::string& prefix, const std::string& name, int offset, int subOffset)
    : m_number(++g_fieldCounter), m_nameHash(StringHash(name.c_str(), true)), m_offset(uint16_t(offset)),
      m_subOffset(uint16_t(subOffset)), m_name(name), m_prefix(prefix), m_fullName(MakeFullName(prefix, name))
{
    // Without a prefix the full name equals the name, so its hash is reused.
    m_fullNameHash = prefix.empty() ? m_nameHash : StringHash(m_fullName.c_str(), true);
}

CClassField::CClassField(const std::string& prefix, const std::string& name) : CClassField(prefix, name, 0, 0)
{
    // With both offsets 0 there is no member to store. ApplyFlags only adds bits, so these two
    // stay set whatever flags the binding gives later.
    m_flags = FIELD_NOT_BINARY | FIELD_NOT_SAVED_XML;
}

CClassField::~CClassField() = default;

int CClassField::GetFieldCounter()
{
    return g_fieldCounter;
}

// The base has no value that could differ from a default. The operations below refuse in the same
// way, so a derived kind overrides just those it supports.
bool CClassField::IsDefault(const void*) const
{
    return true;
}
bool CClassField::CopyAsStored(void*, const void*, uint32_t, const GuidRemapMap&) const
{
    return false;
}
bool CClassField::EqualsVariant(const void*, const ICastInterface&) const
{
    return false;
}
bool CClassField::Equals(const void*, const CClassField*, const void*) const
{
    return false;
}
void* CClassField::GetAddress(void*) const
{
    return nullptr;
}
bool CClassField::SetRaw(void*, const void*, uint32_t) const
{
    return false;
}
void CClassField::RemapGuids(void*, const GuidRemapMap&) const {}
void CClassField::ApplyKeyScope(void*, uint32_t, const GuidRemapMap*) const {}
bool CClassField::GetReferenceKey(const void* obj, ZULL_GUID& out) const
{
    std::string text;
    // The text comes from the virtual ToString, so a kind that overrides it gets this operation
    // too. On failure out is left untouched.
    if (!ToString(obj, text))
        return false;
    out = ParseGuidText(text.c_str());
    return true;
}
bool CClassField::GetElementKey(const void*, int, ZULL_GUID&) const
{
    return false;
}
bool CClassField::SetElementKey(void*, int, const ZULL_GUID&, uint32_t, bool) const
{
    return false;
}

// A simple value counts as uninitialised only when every byte of its storage is 0xFE: FE FE FE FE
// answers false, FE FE FE 00 answers true. Whatever cannot be examined counts as initialised.
bool CClassField::IsInitialised(void* obj) const
{
    // The range test relies on the simple types lying together in the enum, from TYPE_BOOL to
    // TYPE_DOUBLE.
    if (m_typeCode < TYPE_BOOL || m_typeCode > TYPE_DOUBLE)
        return true;
    if (m_type.modifiers & (0x04 | 0x10 | 0x20 | 0x40 | 0x80 | 0x100))
        return true;
    auto t = m_type.type.lock();
    const uint8_t* p = static_cast<const uint8_t*>(GetStorageAddress(obj));
    if (!t || !p)
        return true;
    for (unsigned i = 0; i < t->GetSize(); ++i) {
        if (p[i] != 0xFE)
            return true;
    }
    return false;
}

bool CClassField::SetFromVariant(void*, const ICastInterface&, uint32_t) const
{
    return false;
}
bool CClassField::FromStringRemap(void*, const std::string&, uint32_t, const GuidRemapMap&) const
{
    return false;
}
bool CClassField::FromString(void*, const std::string&, uint32_t) const
{
    return false;
}
IVariant* CClassField::CreateVariant(void*) const
{
    return nullptr;
}
bool CClassField::ToString(const void*, std::string&) const
{
    return false;
}
std::shared_ptr<IValue> CClassField::CreateValue() const
{
    return nullptr;
}
bool CClassField::StoreDefault(const void*)
{
    return false;
}
size_t CClassField::ReadBinary(void*, IStreamReader&) const
{
    return 0;
}
bool CClassField::ReadBinaryInPlace(void*, const unsigned char*, uint32_t) const
{
    return false;
}
size_t CClassField::ReadElementBinary(void*, IStreamReader&) const
{
    return 0;
}
size_t CClassField::WriteBinary(const void*, IStreamWriter&) const
{
    return 0;
}
size_t CClassField::WriteBinaryTo(const void* obj, CBlockBuffer& buffer) const
{
    // The buffer is passed as the stream writer, so overriding WriteBinary is enough to serve both
    // calls.
    return WriteBinary(obj, buffer);
}
bool CClassField::InsertDefaultAt(void*, int) const
{
    return false;
}
bool CClassField::InsertTextAt(void*, int, const std::string&, uint32_t) const
{
    return false;
}
bool CClassField::InsertAt(void*, int, const void*, uint32_t) const
{
    return false;
}
bool CClassField::PushBackText(void*, const std::string&, uint32_t) const
{
    return false;
}
bool CClassField::PushBack(void*, const void*, uint32_t) const
{
    return false;
}
bool CClassField::SetTextAt(void*, int, const std::string&, uint32_t) const
{
    return false;
}
bool CClassField::SetAt(void*, int, const void*, uint32_t) const
{
    return false;
}
bool CClassField::ElementToString(const void*, int, std::string&) const
{
    return false;
}
bool CClassField::GetAt(const void*, int, void*) const
{
    return false;
}
bool CClassField::PopBack(void*) const
{
    return false;
}
bool CClassField::Resize(void*, unsigned) const
{
    return false;
}
bool CClassField::EraseAt(void*, int) const
{
    return false;
}
bool CClassField::MoveDown(void*, int) const
{
    return false;
}
bool CClassField::MoveUp(void*, int) const
{
    return false;
}
unsigned CClassField::Size(const void*) const
{
    return 0;
}
void* CClassField::GetStorageAddress(void*) const
{
    return nullptr;
}

// Derives the kind and type code afresh from m_type and m_flags, so the member type must be set
// before the call. A field without a type is also accepted.
bool CClassField::Finish()
{
    m_propertyKind = PROP_NONE;
    m_typeCode = TYPE_NONE;
    // Done before the type is looked at, so that a slot without a member type still leaves with
    // its event kind.
    if (m_flags & FIELD_EVENT_SLOT) {
        m_propertyKind = PROP_EVENT;
        m_flags |= FIELD_MARK_20;
    }
    auto t = m_type.type.lock();
    if (!t)
        return true;
    // This step remains only for floating types that leave by an early return below; the others
    // get 0.1 further down.
    if (t->GetTypeCode() == TYPE_FLOAT || t->GetTypeCode() == TYPE_DOUBLE)
        m_step = 0.01f;
    const uint32_t mods = m_type.modifiers;
    if (mods & (0x04 | 0x10 | 0x20 | 0x40))
        return true;
    if (mods & MOD_VECTOR) {
        m_flags |= FIELD_MARK_20;
        m_propertyKind = PROP_VECTOR;
    }
    if (mods & MOD_REFERENCE_PTR) {
        // Added by OR to keep the vector bit: a vector of references becomes PROP_VECTOR |
        // PROP_REFERENCE. The return keeps the pointed-to type's own kind and code out.
        m_propertyKind |= PROP_REFERENCE;
        m_typeCode = TYPE_REFERENCE;
        return true;
    }
    m_propertyKind |= t->GetPropertyKind();
    m_typeCode = t->GetTypeCode();
    if (m_typeCode == TYPE_STRING) {
        const int kind = StringKindOf(m_flags);
        // The assignment replaces the type's general kind, so the vector bit has to be put back: a
        // vector of file names ends as PROP_FILENAME | PROP_VECTOR.
        if (kind >= 0)
            m_propertyKind = kind | ((mods & MOD_VECTOR) ? PROP_VECTOR : 0);
    } else {
        // String flags mean nothing on other types and are removed, including those given before
        // the type was known.
        m_flags &= ~uint32_t(FIELD_FILE_NAME | FIELD_TEXT | FIELD_FONT_NAME);
        if (m_typeCode == TYPE_FLOAT || m_typeCode == TYPE_DOUBLE) {
            m_step = 0.1f;
            m_charParam = 2;
        }
    }
    return true;
}

// Adds flags and never clears any. The result depends on the type code at the time of the call:
// until it is TYPE_STRING, the string flags in f are dropped and must be given again.
CClassField& CClassField::ApplyFlags(uint32_t f)
{
    if (m_typeCode == TYPE_STRING) {
        const int kind = StringKindOf(f);
        // The kind follows the flags of this call, not those already held; a call without string
        // flags leaves it alone.
        if (kind >= 0)
            m_propertyKind = kind | ((m_type.modifiers & MOD_VECTOR) ? PROP_VECTOR : 0);
    } else {
        f &= ~uint32_t(FIELD_FILE_NAME | FIELD_TEXT | FIELD_FONT_NAME);
    }
    // Comes last, so an event slot overrides a string kind chosen above.
    if (f & FIELD_EVENT_SLOT) {
        m_propertyKind = PROP_EVENT;
        f |= FIELD_MARK_20;
    }
    m_flags |= f;
    return *this;
}

std::shared_ptr<CClassField> MakeEventField(const std::string& prefix, const std::string& name)
{
    // The slot flag is not set here: ClassBinder::EventSlot passes it to Add, and ApplyFlags then
    // makes the kind PROP_EVENT.
    return WrapField(new CClassField(prefix, name));
}

} // namespace Tovik

// Type records, class descriptors with their tables, and the registry: registration, numbering of the
// class tree, set-up of every class from a prototype, lookups by name and class aliases.
#include "reflection/type_info.h"

#include "core/guid.h"
#include "core/math_types.h"
#include "core/string_utils.h"
#include "reflection/class_field.h"
#include "reflection/function_def.h"
#include "reflection/rtti_class.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <unordered_set>

namespace Tovik {

namespace {

CTypeInfo* g_globalListHead = nullptr;
int g_typeSerial = 0;
std::string g_defaultGroup;

// Old class names that maps may still carry, with the names of the classes that replaced them.
const char* const kBuiltInAliases[][2] = {
    {"CShowHideTutorialAction", "CHideTutorialAction"},
    {"CNewSafeLock", "CNewSafeLockMinigame"},
    {"CScene2D", "CNonWideScene2D"},
    {nullptr, nullptr},
};

} // namespace

// ---- TypeRef ----------------------------------------------------------------------------------------

std::string TypeRef::GetText() const
{
    auto t = type.lock();
    if (!t)
        return std::string();
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d.", int(modifiers));
    return buf + t->GetName();
}

// ---- CTypeInfo --------------------------------------------------------------------------------------

CTypeInfo::CTypeInfo(std::string name, uint16_t size, int kind, int typeCode, int propertyKind)
    : m_propertyKind(propertyKind), m_name(std::move(name)), m_kind(kind), m_typeCode(typeCode), m_size(size),
      m_serial(++g_typeSerial)
{
    m_nextGlobal = g_globalListHead;
    g_globalListHead = this;
}

CTypeInfo::~CTypeInfo()
{
    // Records live until exit; a record destroyed earlier (tests) leaves the global list here.
    for (CTypeInfo** p = &g_globalListHead; *p; p = &(*p)->m_nextGlobal) {
        if (*p == this) {
            *p = m_nextGlobal;
            break;
        }
    }
}

CTypeInfo* CTypeInfo::GetGlobalListHead()
{
    return g_globalListHead;
}

int CTypeInfo::GetDistance(const std::shared_ptr<CTypeInfo>& base) const
{
    if (!base)
        return -1;
    if (base.get() == this)
        return 0;
    if (m_number < 0 || base->m_number < 0)
        return -1;
    int d = base->m_number - m_number;
    if (d < 0 || d > base->m_descendantCount)
        return -1;
    return m_depth - base->m_depth;
}

bool CTypeInfo::RunFieldRoutine(void*, size_t)
{
    MarkSetUp();
    return true;
}

std::shared_ptr<CClassTypeInfo> CTypeInfo::GetChildClass(int index) const
{
    if (index < 0)
        return nullptr;
    CTypeInfo* c = m_firstChild;
    for (int i = 0; c && i < index; ++i)
        c = c->m_nextSibling;
    if (!c || c->m_kind != KIND_CLASS)
        return nullptr;
    return std::static_pointer_cast<CClassTypeInfo>(c->GetSelf());
}

// ---- CNameIndex --------------------------------------------------------------------------------------

int CNameIndex::Find(std::string_view name) const
{
    auto it = std::lower_bound(m_entries.begin(), m_entries.end(), name,
                               [](const SEntry& e, std::string_view n) { return e.name < n; });
    return it != m_entries.end() && it->name == name ? int(it->position) : -1;
}

void CNameIndex::Set(std::string_view name, uint32_t position)
{
    auto it = std::lower_bound(m_entries.begin(), m_entries.end(), name,
                               [](const SEntry& e, std::string_view n) { return e.name < n; });
    if (it != m_entries.end() && it->name == name)
        *it = SEntry{name, position};
    else
        m_entries.insert(it, SEntry{name, position});
}

// ---- CClassTypeInfo ---------------------------------------------------------------------------------

CClassTypeInfo::CClassTypeInfo(std::string name, uint16_t size, ClassFactoryFn factory,
                               PlacementCtorFn placement, const SClassRoutines* routines, uint32_t classFlags,
                               std::atomic<int>* liveCount)
    : CTypeInfo(std::move(name), size, KIND_CLASS, TYPE_NONE, PROP_NONE), m_routines(routines),
      m_factory(factory), m_placement(placement), m_classFlags(classFlags),
      m_liveCount(liveCount ? liveCount : &m_ownLiveCount)
{
}

CClassTypeInfo::~CClassTypeInfo() = default;

std::shared_ptr<CClassTypeInfo> CClassTypeInfo::GetSelfClass() const
{
    return std::static_pointer_cast<CClassTypeInfo>(m_self.lock());
}

bool CClassTypeInfo::RunSetBaseRoutine()
{
    if (!m_routines || !m_routines->setBase)
        return true;
    return m_routines->setBase(GetSelfClass());
}

void CClassTypeInfo::SetBaseClass(const std::shared_ptr<CClassTypeInfo>& base)
{
    m_base = base;
}

std::shared_ptr<CClassTypeInfo> CClassTypeInfo::GetBaseClass() const
{
    return std::static_pointer_cast<CClassTypeInfo>(m_base.lock());
}

std::shared_ptr<CRttiClass> CClassTypeInfo::CreateInstance(const ZULL_GUID& key, const std::string& name)
{
    if (!m_factory || (m_classFlags & CLASS_NO_CREATE))
        return nullptr;
    ++m_createdCount;
    ++*m_liveCount;
    std::shared_ptr<CRttiClass> out;
    m_factory(out, key, name);
    return out;
}

CRttiClass* CClassTypeInfo::MakePrototype(void* buffer, size_t bufferSize,
                                          std::shared_ptr<CRttiClass>& heapOwner)
{
    if (buffer && m_placement && GetSize() <= bufferSize)
        return m_placement(buffer);
    heapOwner = CreateInstance(GetNullGuid(), std::string());
    return heapOwner.get();
}

bool CClassTypeInfo::RunFieldRoutine(void* buffer, size_t bufferSize)
{
    if (m_registered && m_setUp && m_defaultsChecked)
        return true;
    std::shared_ptr<CRttiClass> heapOwner;
    CRttiClass* proto = MakePrototype(buffer, bufferSize, heapOwner);
    if (!proto)
        return false;
    bool ok = SetupFields(proto);
    if (ok)
        ComputeDefaultOverrides(proto);
    if (!heapOwner)
        proto->~CRttiClass();
    return ok;
}

bool CClassTypeInfo::SetupFields(CRttiClass* prototype)
{
    if (m_registered && m_setUp)
        return true;
    if (!prototype)
        return false;
    if (auto base = GetBaseClass()) {
        base->SetupFields(prototype);
        Inherit(*base);
    }
    if (m_routines && m_routines->fields && !m_routines->fields(GetSelfClass()))
        return false;
    for (auto& f : m_ownFields) {
        f->StoreDefault(prototype);
        if (!(f->GetFlags() & (FIELD_NOT_BINARY | FIELD_NOT_SAVED_XML | FIELD_FLAG_BIT)))
            m_storedFields.push_back(f);
    }
    std::shared_ptr<CClassTypeInfo> base = GetBaseClass();
    ComputeChangeReactions(base.get());
    m_updateOwnerDepth = m_ownsUpdate ? m_chainDepth : base ? base->m_updateOwnerDepth : -1;
    m_restOwnerDepth = m_ownsRestCheck ? m_chainDepth : base ? base->m_restOwnerDepth : -1;
    m_restCheckedUpdate = m_restOwnerDepth >= 0 && m_restOwnerDepth >= m_updateOwnerDepth;
    MarkSetUp();
    return true;
}

void CClassTypeInfo::AddOwnChangeReactions(std::initializer_list<const char*> names)
{
    m_ownReactionsNamed = true;
    for (const char* name : names)
        m_ownReactionNames.emplace_back(name);
}

void CClassTypeInfo::ComputeChangeReactions(const CClassTypeInfo* base)
{
    m_chainDepth = base ? base->m_chainDepth + 1 : 0;
    m_everyFieldReactionDepth = base ? base->m_everyFieldReactionDepth : -1;
    m_changeReactions = base ? base->m_changeReactions : std::vector<SChangeReaction>{};
    if (m_ownsChangeReaction && !m_ownReactionsNamed)
        m_everyFieldReactionDepth = m_chainDepth;
    if (m_ownsChangeReaction)
        for (const std::string& name : m_ownReactionNames)
            AddChangeReaction(name);
    // Each field's answer, looked up once: an announcement asks it of every move.
    m_fieldReactionDepths.clear();
    m_fieldReactionDepths.reserve(m_fields.size());
    for (const std::shared_ptr<CClassField>& field : m_fields)
        m_fieldReactionDepths.push_back(field ? FindChangeReactionByName(*field) : m_everyFieldReactionDepth);
}

void CClassTypeInfo::AddChangeReaction(const std::string& name)
{
    const uint32_t hash = StringHash(name.c_str(), true);
    auto it = std::lower_bound(m_changeReactions.begin(), m_changeReactions.end(), hash,
                               [](const SChangeReaction& r, uint32_t h) { return r.hash < h; });
    for (auto same = it; same != m_changeReactions.end() && same->hash == hash; ++same)
        if (same->name == name) {
            same->depth = m_chainDepth;
            return;
        }
    m_changeReactions.insert(it, SChangeReaction{hash, m_chainDepth, name});
}

int CClassTypeInfo::FindChangeReaction(const CClassField& field) const
{
    // A field of the class is answered from its table; any other by name.
    const unsigned index = field.GetIndex();
    if (index < m_fieldReactionDepths.size() && m_fields[index].get() == &field)
        return m_fieldReactionDepths[index];
    return FindChangeReactionByName(field);
}

int CClassTypeInfo::FindChangeReactionByName(const CClassField& field) const
{
    int depth = m_everyFieldReactionDepth;
    const uint32_t hash = field.GetNameHash();
    auto it = std::lower_bound(m_changeReactions.begin(), m_changeReactions.end(), hash,
                               [](const SChangeReaction& r, uint32_t h) { return r.hash < h; });
    for (; it != m_changeReactions.end() && it->hash == hash; ++it)
        if (it->name == field.GetName())
            return std::max(depth, it->depth);
    return depth;
}

bool CClassTypeInfo::ReactsToChangeOf(const CClassField& field) const
{
    return field.HasChangeHandler() || FindChangeReaction(field) >= 0;
}

void CClassTypeInfo::ComputeDefaultOverrides(CRttiClass* prototype)
{
    // Field defaults are captured once, from whichever class set the field's owner up first. Where this
    // class's own constructor leaves another value, remember it, so the value is always saved here.
    m_nonDefaultHere.assign(m_fields.size(), false);
    for (size_t i = 0; i < m_fields.size(); ++i)
        m_nonDefaultHere[i] = !m_fields[i]->IsVector() && !m_fields[i]->IsDefault(prototype);
    m_storedSetHere.assign(m_storedFields.size(), 0);
    for (size_t i = 0; i < m_storedFields.size(); ++i)
        m_storedSetHere[i] = IsSetHere(*m_storedFields[i]) ? 1 : 0;
    m_defaultsChecked = true;
}

bool CClassTypeInfo::IsSetHere(const CClassField& field) const
{
    unsigned i = field.GetIndex();
    return i < m_nonDefaultHere.size() && m_fields[i].get() == &field && m_nonDefaultHere[i];
}

bool CClassTypeInfo::IsFieldDefault(const CClassField& field, const void* obj) const
{
    return field.IsDefault(obj) && !IsSetHere(field);
}

bool CClassTypeInfo::CheckDefaults(void* buffer, size_t bufferSize)
{
    if (!m_registered || !m_setUp)
        return false;
    std::shared_ptr<CRttiClass> heapOwner;
    CRttiClass* proto = MakePrototype(buffer, bufferSize, heapOwner);
    if (!proto)
        return false;
    bool all = true;
    for (auto& f : m_fields) {
        if (!f->IsDefault(proto) && !(f->GetFlags() & FIELD_ALWAYS_SAVE) && !f->IsVector())
            all = false;
    }
    if (!heapOwner)
        proto->~CRttiClass();
    return all;
}

void CClassTypeInfo::Inherit(const CClassTypeInfo& base)
{
    // The base's lists come first, so its name indexes hold for this class as they are, as long as nothing
    // was added here before them.
    const bool fresh = m_fields.empty() && m_functions.empty() && m_triggers.empty();
    m_fields.insert(m_fields.end(), base.m_fields.begin(), base.m_fields.end());
    m_storedFields.insert(m_storedFields.end(), base.m_storedFields.begin(), base.m_storedFields.end());
    m_functions.insert(m_functions.end(), base.m_functions.begin(), base.m_functions.end());
    m_triggers.insert(m_triggers.end(), base.m_triggers.begin(), base.m_triggers.end());
    if (fresh) {
        m_fieldsByName = base.m_fieldsByName;
        m_functionsByName = base.m_functionsByName;
        m_functionsBySignature = base.m_functionsBySignature;
        m_triggersByName = base.m_triggersByName;
        return;
    }
    const size_t fieldsAt = m_fields.size() - base.m_fields.size();
    for (size_t i = fieldsAt; i < m_fields.size(); ++i)
        m_fieldsByName.Set(m_fields[i]->GetFullName(), uint32_t(i));
    const size_t functionsAt = m_functions.size() - base.m_functions.size();
    for (size_t i = functionsAt; i < m_functions.size(); ++i) {
        m_functionsByName.Set(m_functions[i]->GetName(), uint32_t(i));
        m_functionsBySignature.Set(m_functions[i]->GetSignatureText(), uint32_t(i));
    }
    const size_t triggersAt = m_triggers.size() - base.m_triggers.size();
    for (size_t i = triggersAt; i < m_triggers.size(); ++i)
        m_triggersByName.Set(m_triggers[i]->GetName(), uint32_t(i));
}

std::shared_ptr<CClassField> CClassTypeInfo::AddField(const std::shared_ptr<CClassField>& field)
{
    if (!field || !field->Finish())
        return nullptr;
    if (m_classFlags & CLASS_FLAG_FIELDS)
        field->m_flags |= FIELD_MARK_20;
    field->m_owner = GetSelfClass();
    field->m_index = uint16_t(m_fields.size());
    if (field->m_group.empty() && !g_defaultGroup.empty())
        field->m_group = g_defaultGroup;
    m_fieldsByName.Set(field->GetFullName(), uint32_t(m_fields.size()));
    m_ownFieldsByName.Set(field->GetFullName(), uint32_t(m_fields.size()));
    m_fields.push_back(field);
    m_ownFields.push_back(field);
    return field;
}

bool CClassTypeInfo::AddFunction(const std::shared_ptr<CFunctionDef>& def)
{
    if (!def || !def->Finish())
        return false;
    const int previous = m_functionsByName.Find(def->GetName());
    if (previous >= 0)
        def->SetPreviousDefinition(m_functions[size_t(previous)]);
    m_functionsByName.Set(def->GetName(), uint32_t(m_functions.size()));
    m_functionsBySignature.Set(def->GetSignatureText(), uint32_t(m_functions.size()));
    m_functions.push_back(def);
    m_ownFunctions.push_back(def);
    return true;
}

std::shared_ptr<CTriggerDef> CClassTypeInfo::AddTrigger(const std::shared_ptr<CTriggerDef>& def)
{
    if (!def || !def->BindSignature())
        return nullptr;
    def->SetOwnerClass(GetSelfClass());
    m_triggersByName.Set(def->GetName(), uint32_t(m_triggers.size()));
    m_triggers.push_back(def);
    m_ownTriggers.push_back(def);
    return def;
}

void CClassTypeInfo::SetDefaultGroup(const std::string& group)
{
    g_defaultGroup = group;
}

const std::string& CClassTypeInfo::GetDefaultGroup()
{
    return g_defaultGroup;
}

std::shared_ptr<CClassField> CClassTypeInfo::FindField(std::string_view fullName) const
{
    const int at = m_fieldsByName.Find(fullName);
    return at < 0 ? nullptr : m_fields[size_t(at)];
}

namespace {

// The position under the prefix and name put together ("prefix.name", or the name alone without a prefix).
int FindByPrefix(const CNameIndex& index, std::string_view name, std::string_view prefix)
{
    if (prefix.empty())
        return index.Find(name);
    // A field is looked up by its group and name each time an event fires: the full name is put together
    // in a buffer of the thread's own (plain characters, so it is usable up to the very end of the
    // process), and only a name too long for it is made on the heap.
    thread_local char buffer[256];
    const size_t size = prefix.size() + 1 + name.size();
    std::string longName;
    std::string_view full;
    if (size <= sizeof buffer) {
        std::memcpy(buffer, prefix.data(), prefix.size());
        buffer[prefix.size()] = '.';
        std::memcpy(buffer + prefix.size() + 1, name.data(), name.size());
        full = std::string_view(buffer, size);
    } else {
        longName.append(prefix).append(1, '.').append(name);
        full = longName;
    }
    return index.Find(full);
}
} // namespace

std::shared_ptr<CClassField> CClassTypeInfo::FindFieldByName(std::string_view name,
                                                             std::string_view prefix) const
{
    const int at = FindByPrefix(m_fieldsByName, name, prefix);
    return at < 0 ? nullptr : m_fields[size_t(at)];
}

std::shared_ptr<CClassField> CClassTypeInfo::FindOwnFieldByName(std::string_view name,
                                                                std::string_view prefix) const
{
    const int at = FindByPrefix(m_ownFieldsByName, name, prefix);
    return at < 0 ? nullptr : m_fields[size_t(at)];
}

bool CClassTypeInfo::HasFieldGroup(std::string_view prefix) const
{
    for (auto& f : m_fields) {
        if (f->GetPrefix() == prefix)
            return true;
    }
    return false;
}

std::shared_ptr<CFunctionDef> CClassTypeInfo::GetFunction(unsigned index) const
{
    return index < m_functions.size() ? m_functions[index] : nullptr;
}

std::shared_ptr<CFunctionDef> CClassTypeInfo::FindFunction(std::string_view name,
                                                           const std::shared_ptr<CFunctionType>& type) const
{
    const int at = m_functionsByName.Find(name);
    if (at < 0)
        return nullptr;
    const std::shared_ptr<CFunctionDef>& latest = m_functions[size_t(at)];
    if (!type)
        return latest;
    for (auto d = latest; d; d = d->GetPreviousDefinition()) {
        if (d->GetFunctionType() == type)
            return d;
    }
    for (auto d = latest; d; d = d->GetPreviousDefinition()) {
        if (type->IsCompatible(d->GetFunctionType()))
            return d;
    }
    return nullptr;
}

std::shared_ptr<CFunctionDef> CClassTypeInfo::FindFunctionBySignature(std::string_view signature) const
{
    const int at = m_functionsBySignature.Find(signature);
    return at < 0 ? nullptr : m_functions[size_t(at)];
}

std::shared_ptr<CTriggerDef> CClassTypeInfo::GetTriggerDef(unsigned index) const
{
    return index < m_triggers.size() ? m_triggers[index] : nullptr;
}

std::shared_ptr<CTriggerDef> CClassTypeInfo::FindTriggerDef(std::string_view name) const
{
    const int at = m_triggersByName.Find(name);
    return at < 0 ? nullptr : m_triggers[size_t(at)];
}

// ---- Registration helpers ---------------------------------------------------------------------------

std::shared_ptr<CTypeInfo> MakeSimpleTypeInfo(const std::string& name, uint16_t size, int propertyKind,
                                              int typeCode)
{
    return WrapTypeRecord(new CTypeInfo(name, size, KIND_SIMPLE, typeCode, propertyKind));
}

std::shared_ptr<CClassTypeInfo> MakeClassTypeInfo(const std::string& name, uint16_t size,
                                                  ClassFactoryFn factory, PlacementCtorFn placement,
                                                  const SClassRoutines* routines, uint32_t classFlags,
                                                  std::atomic<int>* liveCount)
{
    return WrapTypeRecord(
        new CClassTypeInfo(name, size, factory, placement, routines, classFlags, liveCount));
}

const std::shared_ptr<CTypeInfo>& GetSimpleType(ESimpleType which)
{
    // Sizes are those of this program's own types.
    static const std::shared_ptr<CTypeInfo> types[ST_COUNT] = {
        MakeSimpleTypeInfo("void", 0, PROP_NONE, TYPE_VOID),
        MakeSimpleTypeInfo("bool", sizeof(bool), PROP_BOOL, TYPE_BOOL),
        MakeSimpleTypeInfo("byte", 1, PROP_NONE, TYPE_BYTE),
        MakeSimpleTypeInfo("char", 1, PROP_NONE, TYPE_CHAR),
        MakeSimpleTypeInfo("int16", 2, PROP_NONE, TYPE_INT16),
        MakeSimpleTypeInfo("uint16", 2, PROP_NONE, TYPE_UINT16),
        MakeSimpleTypeInfo("int32", 4, PROP_INT, TYPE_INT32),
        MakeSimpleTypeInfo("uint32", 4, PROP_INT, TYPE_UINT32),
        MakeSimpleTypeInfo("float", 4, PROP_FLOAT, TYPE_FLOAT),
        MakeSimpleTypeInfo("double", 8, PROP_DOUBLE, TYPE_DOUBLE),
        MakeSimpleTypeInfo("TNone", 0, PROP_NONE, TYPE_NONE),
        MakeSimpleTypeInfo("string", uint16_t(sizeof(std::string)), PROP_STRING, TYPE_STRING),
        MakeSimpleTypeInfo("vec2", sizeof(vec2), PROP_VEC2, TYPE_VEC2),
        MakeSimpleTypeInfo("vec3", sizeof(vec3), PROP_VEC3, TYPE_VEC3),
        MakeSimpleTypeInfo("color", sizeof(color), PROP_COLOR, TYPE_COLOR),
        MakeSimpleTypeInfo("quaternion", sizeof(quaternion), PROP_QUATERNION, TYPE_QUATERNION),
        // The gesture records belong to the input layer; only their names and kinds matter here.
        MakeSimpleTypeInfo("SDragGestureEventInfo", 76, PROP_EVENT, TYPE_NONE),
        MakeSimpleTypeInfo("SGrabGestureEventInfo", 84, PROP_EVENT, TYPE_NONE),
    };
    return types[which];
}

// ---- CRTTISystem ------------------------------------------------------------------------------------

struct CRTTISystem::FunctionTypeCache {
    struct Less {
        bool operator()(const std::shared_ptr<CFunctionTypeImpl>& a,
                        const std::shared_ptr<CFunctionTypeImpl>& b) const
        {
            return *a < *b;
        }
    };
    std::map<std::shared_ptr<CFunctionTypeImpl>, std::shared_ptr<CFunctionTypeImpl>, Less> records;
    std::shared_ptr<CFunctionTypeImpl> scratch = std::make_shared<CFunctionTypeImpl>();
};

namespace {
CRTTISystem* g_rttiSystem = nullptr;
} // namespace

CRTTISystem::CRTTISystem() : m_functionTypes(std::make_unique<FunctionTypeCache>()) {}

CRTTISystem::~CRTTISystem()
{
    Clear();
    if (g_rttiSystem == this)
        g_rttiSystem = nullptr;
}

} // namespace Tovik

// The reflection singleton.
class cRTTISystemImpl final : public Tovik::CRTTISystem {};

namespace Tovik {

CRTTISystem* CRTTISystem::Get()
{
    // Made on first use and destroyed at exit; the global pointer is cleared then, so late callers see null.
    static cRTTISystemImpl instance;
    static bool published = (g_rttiSystem = &instance, true);
    (void)published;
    return g_rttiSystem;
}

bool CRTTISystem::Initialize()
{
    // The simple type records and the root class exist before any class registers.
    for (int i = 0; i < ST_COUNT; ++i)
        GetSimpleType(ESimpleType(i));
    CRttiClass::GetStaticClass();

    std::vector<std::shared_ptr<CTypeInfo>> collected;
    for (CTypeInfo* t = CTypeInfo::GetGlobalListHead(); t; t = t->GetNextInGlobalList()) {
        if (!t->IsRegistered()) {
            if (auto p = t->GetSelf())
                collected.push_back(std::move(p));
        }
    }
    for (auto& t : collected)
        RegisterType(t);
    NumberTypes();
    // Bases made on the way (by the set-base routines) are registered now too: set them up as well.
    std::unordered_set<const CTypeInfo*> known;
    known.reserve(collected.size());
    for (const auto& t : collected)
        known.insert(t.get());
    for (auto& t : m_types) {
        if (!t->IsSetUp() && known.insert(t.get()).second)
            collected.push_back(t);
    }
    std::stable_sort(collected.begin(), collected.end(),
                     [](const std::shared_ptr<CTypeInfo>& a, const std::shared_ptr<CTypeInfo>& b) {
                         return a->GetDescendantCount() < b->GetDescendantCount();
                     });
    // The buffer is aligned for any object, since prototypes of every class are built in it.
    std::unique_ptr<std::max_align_t[]> buffer(
        new std::max_align_t[kPrototypeBufferSize / sizeof(std::max_align_t)]);
    for (auto& t : collected) {
        if (t->IsRegistered())
            t->RunFieldRoutine(buffer.get(), kPrototypeBufferSize);
    }
    return true;
}

bool CRTTISystem::RegisterType(const std::shared_ptr<CTypeInfo>& t)
{
    if (!t)
        return false;
    if (t->m_registered)
        return true;
    if (!t->RunSetBaseRoutine())
        return false;
    auto base = t->m_base.lock();
    if (base && !base->m_registered && !RegisterType(base))
        return false;
    if (m_typesByName.count(t->m_name))
        return false;
    t->m_childCount = 0;
    t->m_descendantCount = 0;
    if (!base) {
        t->m_number = int(m_types.size());
        t->m_depth = 0;
    } else {
        t->m_prevSibling = nullptr;
        t->m_nextSibling = base->m_firstChild;
        if (base->m_firstChild)
            base->m_firstChild->m_prevSibling = t.get();
        base->m_firstChild = t.get();
        t->m_number = base->m_number;
        t->m_depth = base->m_depth + 1;
    }
    t->m_registered = true;
    m_typesByName[t->m_name] = t;
    m_types.push_back(t);
    return true;
}

void CRTTISystem::NumberSubtree(CTypeInfo* t, int& counter)
{
    t->m_childCount = 0;
    t->m_descendantCount = 0;
    for (CTypeInfo* c = t->m_firstChild; c; c = c->m_nextSibling) {
        NumberSubtree(c, counter);
        t->m_childCount += 1;
        t->m_descendantCount += c->m_descendantCount + 1;
    }
    t->m_number = counter++;
}

void CRTTISystem::NumberTypes()
{
    int counter = 0;
    for (auto& t : m_types) {
        if (!t->m_base.lock())
            NumberSubtree(t.get(), counter);
    }
}

bool CRTTISystem::UnregisterType(const std::shared_ptr<CTypeInfo>& t)
{
    return t && UnregisterRecord(t.get());
}

bool CRTTISystem::UnregisterRecord(CTypeInfo* t)
{
    if (!t->m_registered)
        return true;
    // Keep the record alive while it is taken out of the tables.
    std::shared_ptr<CTypeInfo> keep = t->GetSelf();
    m_typesByName.erase(t->m_name);
    std::vector<CTypeInfo*> children;
    for (CTypeInfo* c = t->m_firstChild; c; c = c->m_nextSibling)
        children.push_back(c);
    for (CTypeInfo* c : children)
        UnregisterRecord(c);
    if (t->m_prevSibling)
        t->m_prevSibling->m_nextSibling = t->m_nextSibling;
    if (t->m_nextSibling)
        t->m_nextSibling->m_prevSibling = t->m_prevSibling;
    if (auto base = t->m_base.lock()) {
        base->m_childCount -= 1;
        for (CTypeInfo* a = base.get(); a; a = a->m_base.lock().get())
            a->m_descendantCount -= 1 + std::max(0, t->m_descendantCount);
        if (base->m_firstChild == t)
            base->m_firstChild = t->m_nextSibling;
    }
    t->m_prevSibling = t->m_nextSibling = nullptr;
    auto it = std::find_if(m_types.begin(), m_types.end(), [t](auto& p) { return p.get() == t; });
    if (it != m_types.end())
        m_types.erase(it);
    for (auto& other : m_types) {
        if (other->m_number > t->m_number)
            other->m_number -= 1;
    }
    t->m_registered = false;
    return true;
}

std::shared_ptr<CTypeInfo> CRTTISystem::FindType(std::string_view name) const
{
    auto it = m_typesByName.find(name);
    return it == m_typesByName.end() ? nullptr : it->second;
}

std::shared_ptr<CClassTypeInfo> CRTTISystem::FindClass(std::string_view name) const
{
    auto asClass = [](const std::shared_ptr<CTypeInfo>& t) -> std::shared_ptr<CClassTypeInfo> {
        if (t && t->GetKind() == KIND_CLASS)
            return std::static_pointer_cast<CClassTypeInfo>(t);
        return nullptr;
    };
    auto it = m_typesByName.find(name);
    if (it != m_typesByName.end() && it->second->GetKind() == KIND_CLASS)
        return asClass(it->second);
    for (int i = 0; kBuiltInAliases[i][0]; ++i) {
        if (name == kBuiltInAliases[i][0])
            return asClass(FindType(kBuiltInAliases[i][1]));
    }
    auto a = m_aliases.find(name);
    if (a != m_aliases.end())
        return asClass(FindType(a->second));
    return nullptr;
}

std::shared_ptr<CFunctionType> CRTTISystem::GetFunctionType(const TypeRef& ret, const TypeRef* args,
                                                            int count)
{
    auto rt = ret.type.lock();
    if (!rt || count < 0 || count > kMaxFunctionArguments || (count > 0 && !args))
        return nullptr;
    CFunctionTypeImpl& s = *m_functionTypes->scratch;
    s = CFunctionTypeImpl();
    s.argCount = count;
    s.returnModifiers = ret.modifiers;
    s.returnType = rt->GetSerial();
    for (int i = 0; i < count; ++i) {
        auto at = args[i].type.lock();
        if (!at)
            return nullptr;
        s.args[i].modifiers = args[i].modifiers;
        s.args[i].serial = at->GetSerial();
    }
    auto& records = m_functionTypes->records;
    auto it = records.find(m_functionTypes->scratch);
    if (it != records.end())
        return it->second;
    auto inserted = m_functionTypes->scratch;
    records.emplace(inserted, inserted);
    m_functionTypes->scratch = std::make_shared<CFunctionTypeImpl>();
    return inserted;
}

void CRTTISystem::Clear()
{
    m_typesByName.clear();
    while (!m_types.empty()) {
        auto t = m_types.back();
        m_types.pop_back();
        t->m_number = -1;
        t->m_childCount = t->m_descendantCount = 0;
        t->m_firstChild = t->m_nextSibling = t->m_prevSibling = nullptr;
        t->m_registered = false;
    }
}

// ---- Free functions ---------------------------------------------------------------------------------

bool InitializeReflection()
{
    CRTTISystem* s = CRTTISystem::Get();
    return s && s->Initialize();
}

std::shared_ptr<CClassTypeInfo> FindClassByName(std::string_view name)
{
    CRTTISystem* s = CRTTISystem::Get();
    return s ? s->FindClass(name) : nullptr;
}

std::shared_ptr<CTypeInfo> FindTypeByName(std::string_view name)
{
    CRTTISystem* s = CRTTISystem::Get();
    return s ? s->FindType(name) : nullptr;
}

std::shared_ptr<CFunctionType> GetFunctionType(const TypeRef& ret, const TypeRef* args, int count)
{
    CRTTISystem* s = CRTTISystem::Get();
    return s ? s->GetFunctionType(ret, args, count) : nullptr;
}

} // namespace Tovik

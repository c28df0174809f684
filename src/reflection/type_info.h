// Type records of the reflection layer: simple value types and reflected classes, the class tree with its
// interval numbering, and the registry (CRTTISystem) that finds types and classes by name.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Tovik {

struct ZULL_GUID;
class CTypeInfo;
class CClassTypeInfo;
class CClassField;
class CFunctionDef;
class CTriggerDef;
class CFunctionType;
class CRttiClass;

// Type codes: the number the binary object form writes for each field.
enum ETypeCode : int {
    TYPE_NONE = 0,
    TYPE_VOID = 1,
    TYPE_BOOL = 2,
    TYPE_BYTE = 3,
    TYPE_CHAR = 4,
    TYPE_INT16 = 5,
    TYPE_UINT16 = 6,
    TYPE_INT32 = 7,
    TYPE_UINT32 = 8,
    TYPE_FLOAT = 9,
    TYPE_DOUBLE = 10,
    TYPE_STRING = 11,
    TYPE_REFERENCE = 13,
    TYPE_VEC2 = 14,
    TYPE_VEC3 = 15,
    TYPE_COLOR = 16,
    TYPE_QUATERNION = 17,
};

// Property kinds: how the editor and the property layer present a member.
enum EPropertyKind : int {
    PROP_NONE = 0,
    PROP_EVENT = 1,
    PROP_INT = 2,
    PROP_FLOAT = 3,
    PROP_DOUBLE = 4,
    PROP_BOOL = 5,
    PROP_STRING = 6,
    PROP_REFERENCE = 7,
    PROP_VEC2 = 8,
    PROP_VEC3 = 9,
    PROP_QUATERNION = 10,
    PROP_COLOR = 11,
    PROP_FILENAME = 12,
    PROP_FONTNAME = 13,
    PROP_TEXT = 14,
    PROP_VECTOR = 0x80,
};

// Record kinds.
enum ETypeKind : int {
    KIND_SIMPLE = 0,
    KIND_CLASS = 3,
};

// Modifier bits of a type reference.
enum ETypeModifier : uint32_t {
    MOD_CONST_REF = 0x06,
    MOD_POINTER = 0x10,
    MOD_SHARED_PTR = 0x20,
    MOD_REFERENCE_PTR = 0x80,
    MOD_VECTOR = 0x100,
};

// Class flags given at registration.
enum EClassFlag : uint32_t {
    CLASS_NO_CREATE = 0x1,
    CLASS_FLAG_FIELDS = 0x2, // every field of the class gets field flag 0x20
    CLASS_NOT_LISTED = 0x4,  // left out of the editor's class lists
    // Set by some registrations and kept with the class; nothing reads them.
    CLASS_MARK_8 = 0x8,
    CLASS_MARK_10 = 0x10,
    CLASS_MARK_20 = 0x20,
    CLASS_MARK_40 = 0x40,
};

// A member or argument type: a modifier word and the type record.
struct TypeRef {
    uint32_t modifiers = 0;
    std::weak_ptr<CTypeInfo> type;

    void Reset()
    {
        modifiers = 0;
        type.reset();
    }
    // "%d.%s" of the modifier word and the type name; empty when the record is gone.
    std::string GetText() const;
};

class CTypeInfo {
public:
    CTypeInfo(std::string name, uint16_t size, int kind, int typeCode, int propertyKind);
    virtual ~CTypeInfo();
    CTypeInfo(const CTypeInfo&) = delete;
    CTypeInfo& operator=(const CTypeInfo&) = delete;

    // This record lies in the subtree of base (true for base itself).
    virtual bool IsKindOf(const std::shared_ptr<CTypeInfo>& base) const { return IsKindOf(base.get()); }
    virtual bool IsSame(const std::shared_ptr<CTypeInfo>& other) const { return other.get() == this; }
    // Depth difference to base when this record is kind of base, else -1.
    virtual int GetDistance(const std::shared_ptr<CTypeInfo>& base) const;
    virtual void MarkSetUp() { m_setUp = true; }
    virtual bool RunSetBaseRoutine() { return true; }
    virtual bool RunFieldRoutine(void* buffer, size_t bufferSize);

    // A record and its descendants hold one range of numbers, which ends at the record's own.
    bool IsKindOf(const CTypeInfo* base) const
    {
        if (!base)
            return false;
        if (base == this)
            return true;
        if (m_number < 0 || base->m_number < 0)
            return false;
        return base->m_number - base->m_descendantCount <= m_number && m_number <= base->m_number;
    }

    const std::string& GetName() const { return m_name; }
    int GetKind() const { return m_kind; }
    int GetTypeCode() const { return m_typeCode; }
    uint16_t GetSize() const { return m_size; }
    int GetPropertyKind() const { return m_propertyKind; }
    int GetChildCount() const { return m_childCount; }
    int GetDescendantCount() const { return m_descendantCount; }
    int GetNumber() const { return m_number; }
    int GetDepth() const { return m_depth; }
    int GetSerial() const { return m_serial; }
    bool IsSetUp() const { return m_setUp; }
    bool IsRegistered() const { return m_registered; }
    bool IsClassRecord() const { return (m_kind & 3) != 0; }
    // The i-th direct subclass in child-list order (newest first); empty when out of range.
    std::shared_ptr<CClassTypeInfo> GetChildClass(int index) const;
    std::shared_ptr<CTypeInfo> GetSelf() const { return m_self.lock(); }
    std::shared_ptr<CTypeInfo> GetBase() const { return m_base.lock(); }

    // The global list of every record ever made, newest first.
    static CTypeInfo* GetGlobalListHead();
    CTypeInfo* GetNextInGlobalList() const { return m_nextGlobal; }

protected:
    friend class CRTTISystem;
    friend class CClassTypeInfo;
    template <class T> friend std::shared_ptr<T> WrapTypeRecord(T* record);

    std::weak_ptr<CTypeInfo> m_base;
    std::weak_ptr<CTypeInfo> m_self;
    int m_propertyKind;
    std::string m_name;
    int m_kind;
    int m_typeCode;
    CTypeInfo* m_nextGlobal = nullptr;
    uint16_t m_size;
    CTypeInfo* m_nextSibling = nullptr;
    CTypeInfo* m_prevSibling = nullptr;
    CTypeInfo* m_firstChild = nullptr;
    int m_childCount = -1;
    int m_descendantCount = -1;
    int m_number = -1;
    int m_depth = 0;
    int m_serial;
    bool m_setUp = false;
    bool m_registered = false;
};

// Wraps a freshly made record in a shared pointer and sets its self pointer.
template <class T> std::shared_ptr<T> WrapTypeRecord(T* record)
{
    std::shared_ptr<T> p(record);
    p->m_self = p;
    return p;
}

using ClassRoutineFn = bool (*)(const std::shared_ptr<CClassTypeInfo>& cls);
struct SClassRoutines {
    ClassRoutineFn setBase;
    ClassRoutineFn fields;
};
using ClassFactoryFn = void (*)(std::shared_ptr<CRttiClass>& out, const ZULL_GUID& key,
                                const std::string& name);
using PlacementCtorFn = CRttiClass* (*)(void* memory);

template <class V> using NameMap = std::map<std::string, std::shared_ptr<V>, std::less<>>;

// The names of a class's fields, functions or events, kept sorted, each with the position of its member in
// the class's list of them. The names are views of the members' own names, which are set when a member is
// made and live as long as it. A class starts from a copy of its base's index: the inherited members keep
// their positions, since a class's list begins with its base's.
class CNameIndex {
public:
    // The position of the member under the name, or -1.
    int Find(std::string_view name) const;
    // The name now names the member at the position (a member of the same name gives way to it).
    void Set(std::string_view name, uint32_t position);

private:
    struct SEntry {
        std::string_view name;
        uint32_t position;
    };
    std::vector<SEntry> m_entries;
};

class CClassTypeInfo : public CTypeInfo {
public:
    // liveCount, when given, is the counter the class's factory drops as its objects are destroyed: it
    // lives in static storage that outlasts the descriptor, so an object destroyed at exit after the
    // descriptor still finds it. Without it the descriptor counts in a member of its own.
    CClassTypeInfo(std::string name, uint16_t size, ClassFactoryFn factory, PlacementCtorFn placement,
                   const SClassRoutines* routines, uint32_t classFlags,
                   std::atomic<int>* liveCount = nullptr);
    ~CClassTypeInfo() override;

    bool RunSetBaseRoutine() override;
    bool RunFieldRoutine(void* buffer, size_t bufferSize) override;
    virtual std::shared_ptr<CRttiClass> CreateInstance(const ZULL_GUID& key, const std::string& name);
    virtual bool CheckDefaults(void* buffer, size_t bufferSize);

    std::shared_ptr<CClassTypeInfo> GetSelfClass() const;
    void SetBaseClass(const std::shared_ptr<CClassTypeInfo>& base);
    std::shared_ptr<CClassTypeInfo> GetBaseClass() const;
    uint32_t GetClassFlags() const { return m_classFlags; }
    bool IsKindOfClass(const CClassTypeInfo* base) const { return IsKindOf(base); }

    // Building the tables (field routines).
    std::shared_ptr<CClassField> AddField(const std::shared_ptr<CClassField>& field);
    bool AddFunction(const std::shared_ptr<CFunctionDef>& def);
    std::shared_ptr<CTriggerDef> AddTrigger(const std::shared_ptr<CTriggerDef>& def);
    static void SetDefaultGroup(const std::string& group);
    static const std::string& GetDefaultGroup();

    bool SetupFields(CRttiClass* prototype);

    // Fields.
    unsigned GetFieldCount() const { return unsigned(m_fields.size()); }
    const std::shared_ptr<CClassField>& GetField(unsigned index) const { return m_fields[index]; }
    unsigned GetOwnFieldCount() const { return unsigned(m_ownFields.size()); }
    const std::shared_ptr<CClassField>& GetOwnField(unsigned index) const { return m_ownFields[index]; }
    unsigned GetStoredFieldCount() const { return unsigned(m_storedFields.size()); }
    const std::shared_ptr<CClassField>& GetStoredField(unsigned index) const { return m_storedFields[index]; }
    std::shared_ptr<CClassField> FindField(std::string_view fullName) const;
    std::shared_ptr<CClassField> FindFieldByName(std::string_view name, std::string_view prefix) const;
    std::shared_ptr<CClassField> FindOwnFieldByName(std::string_view name, std::string_view prefix) const;
    bool HasFieldGroup(std::string_view prefix) const;
    // Whether the member of obj holds the default of this class. A field inherited from a base (or one
    // whose default was captured from a subclass) is not default here when this class's constructor leaves
    // another value, so savers that ask the class never drop a value the constructor would not restore.
    bool IsFieldDefault(const CClassField& field, const void* obj) const;
    // This class's part of that answer for the stored field at `index`: true when its constructor leaves
    // another value than the field's captured default (the value is then never default here). Looked up
    // once at set-up, as the binary saver asks it of every stored field of every object.
    bool IsStoredFieldSetHere(unsigned index) const
    {
        return index < m_storedSetHere.size() ? m_storedSetHere[index] != 0
                                              : IsSetHere(*m_storedFields[index]);
    }

    // Functions.
    unsigned GetFunctionCount() const { return unsigned(m_functions.size()); }
    std::shared_ptr<CFunctionDef> GetFunction(unsigned index) const;
    std::shared_ptr<CFunctionDef> FindFunction(std::string_view name,
                                               const std::shared_ptr<CFunctionType>& type = nullptr) const;
    std::shared_ptr<CFunctionDef> FindFunctionBySignature(std::string_view signature) const;

    // Events.
    unsigned GetTriggerDefCount() const { return unsigned(m_triggers.size()); }
    std::shared_ptr<CTriggerDef> GetTriggerDef(unsigned index) const;
    std::shared_ptr<CTriggerDef> FindTriggerDef(std::string_view name) const;

    // Change reactions: which announced field changes some class of the chain takes in its own
    // OnPropertyChanged override, found once per class when its fields are set up. A class tells whether it
    // has an override of its own (its descriptor's maker does), and its binding block may name the fields
    // the override reacts to (ClassBinder::ReactsTo); an override that names none reacts to every field,
    // for its class and every class below it. A class not set up yet takes every change.
    void SetOwnsChangeReaction(bool owns) { m_ownsChangeReaction = owns; }
    void AddOwnChangeReactions(std::initializer_list<const char*> names);
    // The place in the chain (0 for a class with no base, one more for each class below it) of the most
    // derived class whose override reacts to a change of the field, -1 when none does. The field's own
    // reaction (its OnChange handler) is not counted here.
    int FindChangeReaction(const CClassField& field) const;
    // Some override of the chain or the field's own reaction takes a change of the field: an announcement
    // that none takes is skipped.
    bool ReactsToChangeOf(const CClassField& field) const;
    int GetChainDepth() const { return m_chainDepth; }
    // The per-frame update: whether the class declares its own, and the place in the chain of the most
    // derived class that does (-1 for none; the largest number until the class is set up).
    void SetOwnsUpdate(bool owns) { m_ownsUpdate = owns; }
    int GetUpdateOwnerDepth() const { return m_updateOwnerDepth; }
    // The rest check of the per-frame update (IsAtRest): whether the class declares its own. An object may
    // be passed by in the update walk only where the class that answers the rest check is the class whose
    // update runs or one below it: an update added below the last rest check is never taken for at rest.
    void SetOwnsRestCheck(bool owns) { m_ownsRestCheck = owns; }
    bool IsRestCheckedUpdate() const { return m_restCheckedUpdate; }

    // Instances. The counters are atomic: background loaders create and drop objects too.
    int GetCreatedCount() const { return m_createdCount.load(std::memory_order_relaxed); }
    int GetLiveCount() const { return m_liveCount->load(std::memory_order_relaxed); }

private:
    // Takes the base's fields, functions and events, with their names.
    void Inherit(const CClassTypeInfo& base);
    void ComputeDefaultOverrides(CRttiClass* prototype);
    // This class's constructor leaves another value in the field than its captured default.
    bool IsSetHere(const CClassField& field) const;
    // The chain's change reactions from the base's and this class's own.
    void ComputeChangeReactions(const CClassTypeInfo* base);
    void AddChangeReaction(const std::string& name);
    int FindChangeReactionByName(const CClassField& field) const;
    // Builds a prototype of the class in the buffer (or on the heap when it does not fit).
    CRttiClass* MakePrototype(void* buffer, size_t bufferSize, std::shared_ptr<CRttiClass>& heapOwner);

    const SClassRoutines* m_routines;
    ClassFactoryFn m_factory;
    PlacementCtorFn m_placement;
    uint32_t m_classFlags;
    std::vector<std::shared_ptr<CClassField>> m_fields, m_ownFields, m_storedFields;
    // By full name, positions in m_fields: of every field, and of this class's own.
    CNameIndex m_fieldsByName, m_ownFieldsByName;
    std::vector<std::shared_ptr<CFunctionDef>> m_functions, m_ownFunctions;
    // Positions in m_functions by name (the latest definition) and by signature text.
    CNameIndex m_functionsByName, m_functionsBySignature;
    std::vector<std::shared_ptr<CTriggerDef>> m_triggers, m_ownTriggers;
    CNameIndex m_triggersByName;        // positions in m_triggers
    std::vector<bool> m_nonDefaultHere; // by field index: the constructor of this class sets another value
    // By stored field index, the same (taken when the defaults are checked; stored fields are only ever
    // appended, so a field stored later falls back to the lookup by field index).
    std::vector<uint8_t> m_storedSetHere;
    bool m_defaultsChecked = false;
    // A field name some override of the chain reacts to, with the place in the chain of the most derived
    // class whose override names it; kept sorted by the name's hash.
    struct SChangeReaction {
        uint32_t hash;
        int depth;
        std::string name;
    };
    bool m_ownsChangeReaction = false;
    bool m_ownReactionsNamed = false;
    std::vector<std::string> m_ownReactionNames;
    std::vector<SChangeReaction> m_changeReactions;
    // The same answer for each of the class's fields, by field index.
    std::vector<int> m_fieldReactionDepths;
    // The place of the most derived class whose override reacts to every field, -1 for none; until the
    // class is set up every change is taken.
    int m_everyFieldReactionDepth = std::numeric_limits<int>::max();
    int m_chainDepth = 0;
    bool m_ownsUpdate = false;
    int m_updateOwnerDepth = std::numeric_limits<int>::max();
    bool m_ownsRestCheck = false;
    // Until the class is set up, no object of it rests.
    bool m_restCheckedUpdate = false;
    int m_restOwnerDepth = -1;
    std::atomic<int> m_createdCount{0};
    std::atomic<int> m_ownLiveCount{0};
    std::atomic<int>* m_liveCount;
};

// The registry of type records.
class CRTTISystem {
public:
    CRTTISystem();
    virtual ~CRTTISystem();

    bool Initialize();
    bool RegisterType(const std::shared_ptr<CTypeInfo>& type);
    bool UnregisterType(const std::shared_ptr<CTypeInfo>& type);
    void NumberTypes();
    std::shared_ptr<CClassTypeInfo> FindClass(std::string_view name) const;
    std::shared_ptr<CTypeInfo> FindType(std::string_view name) const;
    std::shared_ptr<CFunctionType> GetFunctionType(const TypeRef& ret, const TypeRef* args, int count);
    void AddAlias(const std::string& oldName, const std::string& newName) { m_aliases[oldName] = newName; }
    void Clear();

    unsigned GetTypeCount() const { return unsigned(m_types.size()); }
    const std::shared_ptr<CTypeInfo>& GetTypeAt(unsigned i) const { return m_types[i]; }

    // The singleton; null once it has been destroyed at exit.
    static CRTTISystem* Get();

private:
    struct FunctionTypeKey;
    void NumberSubtree(CTypeInfo* t, int& counter);
    bool UnregisterRecord(CTypeInfo* t);

    NameMap<CTypeInfo> m_typesByName;
    std::vector<std::shared_ptr<CTypeInfo>> m_types;
    struct FunctionTypeCache;
    std::unique_ptr<FunctionTypeCache> m_functionTypes;
    std::map<std::string, std::string, std::less<>> m_aliases;
};

// Registration helpers.
std::shared_ptr<CTypeInfo> MakeSimpleTypeInfo(const std::string& name, uint16_t size, int propertyKind,
                                              int typeCode);
std::shared_ptr<CClassTypeInfo> MakeClassTypeInfo(const std::string& name, uint16_t size,
                                                  ClassFactoryFn factory, PlacementCtorFn placement,
                                                  const SClassRoutines* routines, uint32_t classFlags,
                                                  std::atomic<int>* liveCount = nullptr);

// The simple type records, made on first use in their fixed order.
enum ESimpleType : int {
    ST_VOID,
    ST_BOOL,
    ST_BYTE,
    ST_CHAR,
    ST_INT16,
    ST_UINT16,
    ST_INT32,
    ST_UINT32,
    ST_FLOAT,
    ST_DOUBLE,
    ST_TNONE,
    ST_STRING,
    ST_VEC2,
    ST_VEC3,
    ST_COLOR,
    ST_QUATERNION,
    ST_DRAG_GESTURE_INFO,
    ST_GRAB_GESTURE_INFO,
    ST_COUNT
};
const std::shared_ptr<CTypeInfo>& GetSimpleType(ESimpleType which);

// Registers every record made so far, numbers the class tree and builds the class tables.
bool InitializeReflection();
std::shared_ptr<CClassTypeInfo> FindClassByName(std::string_view name);
std::shared_ptr<CTypeInfo> FindTypeByName(std::string_view name);

// Size of the scratch buffer in which prototypes are built.
constexpr size_t kPrototypeBufferSize = 4096;

} // namespace Tovik

// CRttiClass: the base of every reflected object: its key, weak self pointer, flag bits and object word,
// access to its class descriptor (fields, functions, events) and the kind tests. The interface chain below
// it carries the hierarchy operations, which the hierarchy object fills in.
#pragma once

#include "core/guid.h"
#include "core/guid_remap.h"
#include "reflection/type_info.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class IHierarchy;
class IHierarchyObject;
class CTrigger;
class CBlockReader;
class CBlockWriter;
class IFunction;
class IProperty;
class IStreamReader;
class IStreamWriter;
class IXMLNode;
template <class T> class ClassBinder;
// TOVIK_CLASS(CClass, CBase): the one line a reflected class carries in its header, first in its body.
// The class's .cpp implements it with TOVIK_IMPLEMENT_CLASS (reflection/class_binder.h).
#define TOVIK_CLASS(Class, Base)                                                                             \
public:                                                                                                      \
    using Super = Base;                                                                                      \
    static const std::shared_ptr<::Tovik::CClassTypeInfo>& GetStaticClass();                                 \
    const std::shared_ptr<::Tovik::CClassTypeInfo>& GetClass() const override;                               \
    static void BindClass(::Tovik::ClassBinder<Class>& bind);                                                \
                                                                                                             \
private:

// The property operations of an object.
class IProperties {
public:
    virtual ~IProperties() = default;
    virtual const ZULL_GUID* GetGuid() const = 0;
    virtual unsigned GetPropertyCount() const = 0;
    virtual int GetPropertyKind(unsigned index) const = 0;
};

// The schema operations: class name, published functions and events, the class descriptor.
class ISchema : public IProperties {
public:
    virtual const std::string& GetName() const = 0;
    virtual const std::string& GetClassName() const = 0;
    virtual unsigned GetFunctionCount() const = 0;
    virtual std::shared_ptr<CFunctionDef> GetFunction(unsigned index) const = 0;
    virtual std::shared_ptr<CFunctionDef> FindFunction(std::string_view name) const = 0;
    virtual std::shared_ptr<CFunctionDef> FindFunction(std::string_view name,
                                                       const std::shared_ptr<CFunctionType>& type) const = 0;
    virtual unsigned GetTriggerDefCount() const = 0;
    virtual std::shared_ptr<CTriggerDef> GetTriggerDef(unsigned index) const = 0;
    virtual bool ListFunctionsOfType(const std::shared_ptr<CFunctionType>& type,
                                     std::vector<std::string>& names) const = 0;
    virtual bool ListFunctionsForTriggerDef(const std::shared_ptr<CTriggerDef>& def,
                                            std::vector<std::string>& names) const = 0;
    virtual bool ListTriggersForFunction(const std::shared_ptr<CFunctionDef>& def,
                                         std::vector<std::string>& names) const = 0;
    // The descriptor of the object's class; it outlives every object of the class.
    virtual const std::shared_ptr<CClassTypeInfo>& GetClass() const = 0;
    virtual bool HasPropertyGroup(std::string_view group) const = 0;
};

// The operations every object answers; the hierarchy object (and the classes below it) fill in the
// hierarchy ones and add more of their own.
class IHierarchyObject : public ISchema {
public:
    virtual std::shared_ptr<IHierarchy> GetHierarchy() const = 0;
    virtual bool SetName(const std::string& name) = 0;
    virtual std::string GetFullName() const = 0;
    virtual std::shared_ptr<IHierarchyObject> GetParent() const = 0;
    virtual unsigned GetChildCount() const = 0;
    virtual std::shared_ptr<IHierarchyObject> GetChild(unsigned index) const = 0;
    virtual bool IsAlive() const = 0;
    virtual void SetHidden(bool hidden) = 0;
    virtual bool IsHidden() const = 0;
    virtual bool IsKindOf(const std::shared_ptr<CClassTypeInfo>& cls) const = 0;
    virtual bool IsClass(const std::shared_ptr<CClassTypeInfo>& cls) const = 0;
    virtual bool FireEvent(const std::string& eventName) = 0;
    virtual void Update(float seconds) = 0;
    virtual void SetNameRaw(const std::string& name) = 0;
};

// Empty answers for the hierarchy operations of objects that are not hierarchy objects.
class CNullImplClass : public IHierarchyObject {
public:
    std::shared_ptr<IHierarchy> GetHierarchy() const override { return nullptr; }
    bool SetName(const std::string&) override { return false; }
    std::string GetFullName() const override { return std::string(); }
    std::shared_ptr<IHierarchyObject> GetParent() const override { return nullptr; }
    unsigned GetChildCount() const override { return 0; }
    std::shared_ptr<IHierarchyObject> GetChild(unsigned) const override { return nullptr; }
    bool FireEvent(const std::string&) override { return false; }
    void Update(float) override {}
    void SetNameRaw(const std::string&) override {}
};

// Bits of the object's flag word.
enum ERttiFlag : uint32_t {
    RTTI_ALIVE = 0x1,
    RTTI_HIDDEN = 0x2,
};

class CRttiClass : public CNullImplClass {
public:
    CRttiClass();
    ~CRttiClass() override;
    CRttiClass(const CRttiClass&) = delete;
    CRttiClass& operator=(const CRttiClass&) = delete;

    using Super = CNullImplClass;
    static const std::shared_ptr<CClassTypeInfo>& GetStaticClass();
    static void BindClass(ClassBinder<CRttiClass>& bind);
    static std::shared_ptr<CRttiClass> Create(const ZULL_GUID& key, const std::string& name);

    // IProperties
    const ZULL_GUID* GetGuid() const override { return &m_key; }
    unsigned GetPropertyCount() const override;
    int GetPropertyKind(unsigned index) const override;

    // ISchema
    const std::string& GetName() const override;
    const std::string& GetClassName() const override;
    unsigned GetFunctionCount() const override;
    std::shared_ptr<CFunctionDef> GetFunction(unsigned index) const override;
    std::shared_ptr<CFunctionDef> FindFunction(std::string_view name) const override;
    std::shared_ptr<CFunctionDef> FindFunction(std::string_view name,
                                               const std::shared_ptr<CFunctionType>& type) const override;
    unsigned GetTriggerDefCount() const override;
    std::shared_ptr<CTriggerDef> GetTriggerDef(unsigned index) const override;
    bool ListFunctionsOfType(const std::shared_ptr<CFunctionType>& type,
                             std::vector<std::string>& names) const override;
    bool ListFunctionsForTriggerDef(const std::shared_ptr<CTriggerDef>& def,
                                    std::vector<std::string>& names) const override;
    bool ListTriggersForFunction(const std::shared_ptr<CFunctionDef>& def,
                                 std::vector<std::string>& names) const override;
    const std::shared_ptr<CClassTypeInfo>& GetClass() const override;
    bool HasPropertyGroup(std::string_view group) const override;

    // Flags and kind tests.
    bool IsAlive() const override { return (m_flags & RTTI_ALIVE) != 0; }
    void SetHidden(bool hidden) override { SetFlagBits(RTTI_HIDDEN, hidden); }
    bool IsHidden() const override { return (m_flags & RTTI_HIDDEN) != 0; }
    bool IsKindOf(const std::shared_ptr<CClassTypeInfo>& cls) const override;
    bool IsClass(const std::shared_ptr<CClassTypeInfo>& cls) const override;

    void SetFlagBits(uint32_t mask, bool on)
    {
        if (on)
            m_flags |= mask;
        else
            m_flags &= ~mask;
    }
    void ClearFlagBits(uint32_t mask) { m_flags &= ~mask; }
    uint32_t GetFlags() const { return m_flags; }

    // The word that the binary header saves; the flag fields of derived classes live in it.
    uint32_t GetObjectWord() const { return m_objectWord; }
    void SetObjectWord(uint32_t word) { m_objectWord = word; }
    static uint16_t GetObjectWordOffset();

    // The object's own shared pointer; empty when it was not made by its class factory or is going away.
    std::shared_ptr<CRttiClass> GetSelf() const { return m_self.lock(); }

    // Called by the class factories right after the object is owned by a shared pointer.
    void InitCreated(const std::shared_ptr<CRttiClass>& self, const ZULL_GUID& key, const std::string& name);
    void SetGuid(const ZULL_GUID& key) { m_key = key; }

    // The scope word that keys read into this object take: the key scope byte of the hierarchy the object
    // is loaded into, 0 when it belongs to none. The hierarchy object answers it from its hierarchy.
    virtual uint32_t GetGuidScope() const { return 0; }

    // Called after a write through a property changed a member; the hierarchy object hands it to its
    // classes, which recognise the field by its handle. Every override passes it on to its base, where the
    // field's own reaction, set on its binding line with OnChange, runs.
    virtual void OnPropertyChanged(const std::shared_ptr<CClassField>& field);
    // Called after every write through a property that changed a member, before OnPropertyChanged and
    // whether or not anything of the class takes the change: the hierarchy object forgets what its update
    // walk keeps of its rest check, which may read the member.
    virtual void OnWrittenByName() {}

    // Properties: one member of this object by field index or by name and group prefix.
    std::shared_ptr<IProperty> GetProperty(unsigned index);
    std::shared_ptr<IProperty> FindProperty(std::string_view name, std::string_view prefix);

    // The event list (newest instance first).
    unsigned GetTriggerCount() const;
    std::shared_ptr<CTrigger> GetTriggerAt(unsigned position) const;
    const std::shared_ptr<CTrigger>& GetTriggerList() const { return m_triggers; }
    std::shared_ptr<CTrigger> GetTrigger(const std::shared_ptr<CTriggerDef>& def) const;
    std::shared_ptr<CTrigger> GetTrigger(std::string_view name) const;
    std::shared_ptr<CTrigger> GetTrigger(std::string_view name,
                                         const std::shared_ptr<CFunctionType>& type) const;
    std::shared_ptr<CTrigger> AcquireTrigger(const std::shared_ptr<CTriggerDef>& def);
    std::shared_ptr<CTrigger> AcquireTrigger(std::string_view name);
    std::shared_ptr<CTrigger> AcquireTrigger(std::string_view name,
                                             const std::shared_ptr<CFunctionType>& type);
    bool ListFunctionsForTrigger(const std::shared_ptr<CTrigger>& trigger,
                                 std::vector<std::string>& names) const;
    // Binds the delegate to this object's function of that name that the delegate's signature accepts.
    bool BindFunction(const std::string& functionName, IFunction& delegate);
    // Fires the instance with this object as the sender; FIRE_NO_INSTANCE when there is none.
    int FireTrigger(const std::shared_ptr<CTriggerDef>& def);
    int FireTrigger(std::string_view name);
    bool ConnectTrigger(const std::shared_ptr<CTriggerDef>& def, const std::shared_ptr<CRttiClass>& target,
                        const std::string& functionName);
    bool ConnectTrigger(std::string_view name, const std::shared_ptr<CRttiClass>& target,
                        const std::string& functionName);
    bool ConnectTriggerOnce(const std::shared_ptr<CTriggerDef>& def,
                            const std::shared_ptr<CRttiClass>& target, const std::string& functionName);
    bool ConnectTriggerOnce(std::string_view name, const std::shared_ptr<CRttiClass>& target,
                            const std::string& functionName);
    bool DisconnectTrigger(const std::shared_ptr<CTriggerDef>& def, const std::shared_ptr<CRttiClass>& target,
                           const std::string& functionName);
    bool DisconnectTrigger(std::string_view name, const std::shared_ptr<CRttiClass>& target,
                           const std::string& functionName);
    bool RemoveTrigger(const std::shared_ptr<CTriggerDef>& def);
    bool RemoveTrigger(std::string_view name);

    // Binary forms: plain records straight on a stream, and objects in a block container.
    bool WriteBinaryRaw(const std::shared_ptr<IStreamWriter>& writer, uint32_t& bytes);
    bool ReadBinaryRaw(const std::shared_ptr<IStreamReader>& reader, const GuidRemapMap& map,
                       uint32_t& bytes);
    bool WriteBinaryBlocks(CBlockWriter& writer);
    bool ReadBinaryBlocks(CBlockReader& reader, const GuidRemapMap& map);
    // The same read with the object's key scope (GetGuidScope) given by a caller that knows it.
    bool ReadBinaryBlocks(CBlockReader& reader, const GuidRemapMap& map, uint32_t scope);
    // Data that is not a field; the base writes and reads nothing. The stream written to may already hold
    // other bytes (a block container hands its own), so a writer patches only at positions it took from Tell.
    virtual bool WriteCustomData(const std::shared_ptr<IStreamWriter>& writer);
    virtual bool ReadCustomData(const std::shared_ptr<IStreamReader>& reader, const GuidRemapMap& map);

    // XML form: PROPERTY elements and one TRIGGERS element inside the given element.
    bool SaveXml(const std::shared_ptr<IXMLNode>& node);
    void SavePropertiesXml(const std::shared_ptr<IXMLNode>& node, const std::shared_ptr<CClassTypeInfo>& cls);
    void SavePropertyXml(const std::shared_ptr<IXMLNode>& node, const CClassField& field);
    // unread, when given, receives what the object does not take: "field \"X\"" for a PROPERTY that names no
    // field of the class (nor one its legacy and unknown-property hooks take), "event \"X\"" for a TRIGGER
    // that names no event of it.
    bool LoadXml(const std::shared_ptr<IXMLNode>& node, const GuidRemapMap& map,
                 std::vector<std::string>* unread = nullptr);
    // False when the property names nothing the object takes.
    bool LoadPropertyXml(const std::shared_ptr<CClassTypeInfo>& cls, const std::shared_ptr<IXMLNode>& node,
                         const GuidRemapMap& map);
    // The same read of a property's text, its full name split at its last '.' into group and name.
    bool LoadPropertyText(const std::shared_ptr<CClassTypeInfo>& cls, const std::string& group,
                          const std::string& name, const std::string& text, const GuidRemapMap& map);
    // The TRIGGERS element SaveXml writes (none when no event instance has a connection), and whether
    // there is one to write.
    void SaveEventsXml(const std::shared_ptr<IXMLNode>& node);
    bool HasEventsToSave() const;
    void LoadEventsXml(const std::shared_ptr<IXMLNode>& node, const GuidRemapMap& map,
                       std::vector<std::string>* unread = nullptr);
    // Hooks for property names of older files and for properties no field takes.
    virtual std::shared_ptr<CClassField> FindLegacyProperty(const std::string& name, const std::string& group,
                                                            bool& wholeValue);
    virtual bool LoadUnknownProperty(const std::string& name, const std::string& group,
                                     const std::string& text);

private:
    bool ReadClassDataRaw(IStreamReader& reader, const GuidRemapMap& map, uint32_t end);
    bool WriteClassDataRaw(IStreamWriter& writer, uint32_t& bytes);
    bool ReadClassDataBlocks(CBlockReader& reader, const GuidRemapMap& map);
    bool ReadFieldRecordRaw(IStreamReader& reader, uint32_t end, uint32_t scope, const GuidRemapMap& map);
    bool ReadEventRecordRaw(IStreamReader& reader, uint32_t end, uint32_t scope);
    std::shared_ptr<CTriggerDef> FindOwnTriggerDef(const std::shared_ptr<CTriggerDef>& def) const;
    bool ConnectTriggerImpl(const std::shared_ptr<CTriggerDef>& def,
                            const std::shared_ptr<CRttiClass>& target, const std::string& functionName,
                            bool once);

    std::weak_ptr<CRttiClass> m_self;
    ZULL_GUID m_key;
    uint32_t m_objectWord = 0;
    std::shared_ptr<CTrigger> m_triggers; // the event instances, newest first
    uint32_t m_flags = 0;
};

// The engine-wide shared empty string.
const std::string& EmptyString();

} // namespace Tovik

// Event instances seen from their object: the shared part of CTrigger, the event list of every reflected
// object (find, acquire, connect, disconnect, fire) and binding a delegate by function name.
#include "reflection/trigger.h"

#include "core/object_registry.h"
#include "reflection/rtti_class.h"

namespace Tovik {

// The result is an owning pointer, so an object found here stays alive for as long as the caller
// keeps it.
std::shared_ptr<CRttiClass> FindCallerTarget(const ZULL_GUID& key)
{
    return ObjectRegistry::Find(key);
}

CTrigger::~CTrigger()
{
    // A long event list is released one instance at a time rather than by recursion.
    std::shared_ptr<CTrigger> next = std::move(m_next);
    // The walk stops at an instance that someone else still holds, because that holder also owns
    // the rest of the chain through it.
    while (next && next.use_count() == 1) {
        // The link is taken out before the instance is released, so its own destructor finds no
        // next one. With A, B and C chained, B is freed with an empty link and C is then freed by
        // this loop, not from inside B's destructor.
        std::shared_ptr<CTrigger> after = std::move(next->m_next);
        next = std::move(after);
    }
}

// Matches on the target's key and the function's name, not its signature. A null target searches
// for the null key.
int CTrigger::FindConnection(const std::shared_ptr<CRttiClass>& target, const std::string& functionName)
{
    const ZULL_GUID& key = target ? *target->GetGuid() : GetNullGuid();
    for (unsigned i = 0; i < GetConnectionCount(); ++i) {
        IFunction* c = GetConnection(i);
        CallerBase* caller = c ? c->GetCaller(false) : nullptr;
        // Empty connections are passed over but still hold their index: with an empty one first
        // and a match second, the result is 1.
        if (!caller)
            continue;
        auto def = caller->GetFunctionDef();
        if (def && caller->GetTargetKey() == key && def->GetName() == functionName)
            return int(i);
    }
    return -1;
}

// Lists functions for hierarchy objects only; it also fails when the class CHierarchyObject cannot
// be found by name.
bool CTrigger::GetMatchingFunctions(const std::shared_ptr<CRttiClass>& target,
                                    std::vector<std::string>* names) const
{
    if (!target || !names)
        return false;
    auto hierarchyObject = FindClassByName("CHierarchyObject");
    if (!hierarchyObject || !target->IsKindOf(hierarchyObject))
        return false;
    return target->ListFunctionsOfType(GetFunctionType(), *names);
}

const std::string& CTrigger::GetName() const
{
    return m_def ? m_def->GetName() : EmptyString();
}

std::shared_ptr<CFunctionType> CTrigger::GetFunctionType() const
{
    return m_def ? m_def->GetFunctionType() : nullptr;
}

// A null target fails here, and CTriggerImpl::Connect then appends nothing.
bool BindConnectionToTarget(IFunction& delegate, const std::shared_ptr<CRttiClass>& target,
                            const std::string& functionName)
{
    return target && target->BindFunction(functionName, delegate);
}

int FireEventWithArg(CRttiClass* object, const std::string& eventName, void* arg)
{
    if (!object)
        return FIRE_NO_INSTANCE;
    std::shared_ptr<CTrigger> trigger = object->GetTrigger(eventName);
    if (!trigger)
        return FIRE_NO_INSTANCE;
    // Entry 0 of the arguments is the address of this shared pointer, so the sender is held until
    // Fire returns. Two entries serve an event with at most one argument; one with two arguments
    // needs 3 entries and gives FIRE_SHORT_ARGS.
    std::shared_ptr<CRttiClass> sender = object->GetSelf();
    void* args[2] = {&sender, arg};
    return trigger->Fire(2, args);
}

// ---- the event list of an object ----

unsigned CRttiClass::GetTriggerCount() const
{
    unsigned n = 0;
    for (const CTrigger* t = m_triggers.get(); t; t = t->GetNext().get())
        ++n;
    return n;
}

// Position 0 is the instance linked last, because new ones go to the front of the list. A position
// past the end runs off the list and gives null.
std::shared_ptr<CTrigger> CRttiClass::GetTriggerAt(unsigned position) const
{
    std::shared_ptr<CTrigger> t = m_triggers;
    for (; t && position; --position)
        t = t->GetNext();
    return t;
}

// Does no search: it hands the definition back when its owner class is this object's class or a
// base of it, and null otherwise. The lookups, connects and removals below use it as their gate,
// which is also why they can be passed a null definition.
std::shared_ptr<CTriggerDef> CRttiClass::FindOwnTriggerDef(const std::shared_ptr<CTriggerDef>& def) const
{
    if (!def)
        return nullptr;
    auto owner = def->GetOwnerClass();
    if (!owner || !IsKindOf(owner))
        return nullptr;
    return def;
}

std::shared_ptr<CTrigger> CRttiClass::GetTrigger(const std::shared_ptr<CTriggerDef>& def) const
{
    if (!FindOwnTriggerDef(def))
        return nullptr;
    for (std::shared_ptr<CTrigger> t = m_triggers; t; t = t->GetNext()) {
        // Definitions are compared by identity, so an event of the same name from another class
        // does not match.
        if (t->GetDefinition() == def)
            return t;
    }
    return nullptr;
}

std::shared_ptr<CTrigger> CRttiClass::GetTrigger(std::string_view name) const
{
    return GetTrigger(GetClass()->FindTriggerDef(name));
}

std::shared_ptr<CTrigger> CRttiClass::GetTrigger(std::string_view name,
                                                 const std::shared_ptr<CFunctionType>& type) const
{
    auto def = GetClass()->FindTriggerDef(name);
    // A null type accepts the event whatever its signature; otherwise it must be the very same
    // type object.
    if (!def || (type && def->GetFunctionType() != type))
        return nullptr;
    return GetTrigger(def);
}

std::shared_ptr<CTrigger> CRttiClass::AcquireTrigger(const std::shared_ptr<CTriggerDef>& def)
{
    if (!FindOwnTriggerDef(def))
        return nullptr;
    if (auto t = GetTrigger(def))
        return t;
    std::shared_ptr<CTrigger> t = def->CreateInstance();
    if (!t)
        return nullptr;
    // The old head moves into the new instance before the head is replaced; in the other order the
    // existing list would be lost.
    t->SetNext(std::move(m_triggers));
    m_triggers = t;
    return t;
}

std::shared_ptr<CTrigger> CRttiClass::AcquireTrigger(std::string_view name)
{
    return AcquireTrigger(GetClass()->FindTriggerDef(name));
}

std::shared_ptr<CTrigger> CRttiClass::AcquireTrigger(std::string_view name,
                                                     const std::shared_ptr<CFunctionType>& type)
{
    auto def = GetClass()->FindTriggerDef(name);
    if (!def || (type && def->GetFunctionType() != type))
        return nullptr;
    return AcquireTrigger(def);
}

bool CRttiClass::ListFunctionsForTrigger(const std::shared_ptr<CTrigger>& trigger,
                                         std::vector<std::string>& names) const
{
    return trigger && ListFunctionsOfType(trigger->GetFunctionType(), names);
}

// The function must exist under this name with the delegate's own type. The delegate is bound to
// this object's key, not to a pointer to the object.
bool CRttiClass::BindFunction(const std::string& functionName, IFunction& delegate)
{
    auto def = GetClass()->FindFunction(functionName, delegate.GetFunctionType());
    return def && def->Bind(delegate, m_key);
}

int CRttiClass::FireTrigger(const std::shared_ptr<CTriggerDef>& def)
{
    // Both the instance and this object are held for the firing, whatever the called functions do.
    std::shared_ptr<CTrigger> trigger = GetTrigger(def);
    if (!trigger)
        return FIRE_NO_INSTANCE;
    std::shared_ptr<CRttiClass> self = GetSelf();
    // The sender is the single entry, which is enough for an event without arguments. An event
    // taking a bool needs 2 entries, so firing it this way returns FIRE_SHORT_ARGS and calls
    // nothing.
    void* args[1] = {&self};
    return trigger->Fire(1, args);
}

int CRttiClass::FireTrigger(std::string_view name)
{
    return FireTrigger(GetClass()->FindTriggerDef(name));
}

bool CRttiClass::ConnectTriggerImpl(const std::shared_ptr<CTriggerDef>& def,
                                    const std::shared_ptr<CRttiClass>& target,
                                    const std::string& functionName, bool once)
{
    if (!FindOwnTriggerDef(def) || !target)
        return false;
    // The function is resolved before the list is touched, so a wrong name or signature changes
    // nothing.
    auto function = target->FindFunction(functionName, def->GetFunctionType());
    if (!function)
        return false;
    if (auto existing = GetTrigger(def)) {
        // With once set, a connection to the same key and function counts as success and nothing
        // is added. Without it duplicates are allowed, and a function connected twice is called
        // twice per firing.
        if (once) {
            for (unsigned i = 0; i < existing->GetConnectionCount(); ++i) {
                CallerBase* c = existing->GetConnection(i)->GetCaller(false);
                if (c && c->GetTargetKey() == *target->GetGuid() && c->GetFunctionDef() == function)
                    return true;
            }
        }
        return existing->Connect(target, functionName);
    }
    // A new instance is linked only after its first connection is bound, so a failed connect
    // leaves no empty instance in the list. AcquireTrigger would link it first.
    std::shared_ptr<CTrigger> t = def->CreateInstance();
    if (!t || !t->Connect(target, functionName))
        return false;
    t->SetNext(std::move(m_triggers));
    m_triggers = t;
    return true;
}

bool CRttiClass::ConnectTrigger(const std::shared_ptr<CTriggerDef>& def,
                                const std::shared_ptr<CRttiClass>& target, const std::string& functionName)
{
    return ConnectTriggerImpl(def, target, functionName, false);
}

bool CRttiClass::ConnectTrigger(std::string_view name, const std::shared_ptr<CRttiClass>& target,
                                const std::string& functionName)
{
    return ConnectTriggerImpl(GetClass()->FindTriggerDef(name), target, functionName, false);
}

bool CRttiClass::ConnectTriggerOnce(const std::shared_ptr<CTriggerDef>& def,
                                    const std::shared_ptr<CRttiClass>& target,
                                    const std::string& functionName)
{
    return ConnectTriggerImpl(def, target, functionName, true);
}

bool CRttiClass::ConnectTriggerOnce(std::string_view name, const std::shared_ptr<CRttiClass>& target,
                                    const std::string& functionName)
{
    return ConnectTriggerImpl(GetClass()->FindTriggerDef(name), target, functionName, true);
}

// Removes the first match only; a function connected twice needs two calls.
bool CRttiClass::DisconnectTrigger(const std::shared_ptr<CTriggerDef>& def,
                                   const std::shared_ptr<CRttiClass>& target, const std::string& functionName)
{
    if (!FindOwnTriggerDef(def) || !target)
        return false;
    auto function = target->FindFunction(functionName, def->GetFunctionType());
    std::shared_ptr<CTrigger> t = GetTrigger(def);
    if (!function || !t)
        return false;
    for (unsigned i = 0; i < t->GetConnectionCount(); ++i) {
        CallerBase* c = t->GetConnection(i)->GetCaller(false);
        if (c && c->GetTargetKey() == *target->GetGuid() && c->GetFunctionDef() == function) {
            t->RemoveConnection(i);
            // Dropping the last connection also unlinks the instance, so a later FireTrigger
            // returns FIRE_NO_INSTANCE rather than FIRE_NONE_CALLED.
            if (t->GetConnectionCount() == 0)
                RemoveTrigger(def);
            return true;
        }
    }
    return false;
}

bool CRttiClass::DisconnectTrigger(std::string_view name, const std::shared_ptr<CRttiClass>& target,
                                   const std::string& functionName)
{
    return DisconnectTrigger(GetClass()->FindTriggerDef(name), target, functionName);
}

bool CRttiClass::RemoveTrigger(const std::shared_ptr<CTriggerDef>& def)
{
    if (!FindOwnTriggerDef(def))
        return false;
    CTrigger* previous = nullptr;
    for (std::shared_ptr<CTrigger> t = m_triggers; t; t = t->GetNext()) {
        if (t->GetDefinition() == def) {
            if (previous)
                previous->SetNext(t->GetNext());
            else
                m_triggers = t->GetNext();
            // The link is cleared after the neighbour has taken it over, so anyone still holding
            // the removed instance does not keep the rest of the list alive.
            t->SetNext(nullptr);
            return true;
        }
        previous = t.get();
    }
    return false;
}

bool CRttiClass::RemoveTrigger(std::string_view name)
{
    return RemoveTrigger(GetClass()->FindTriggerDef(name));
}

} // namespace Tovik

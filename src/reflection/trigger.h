// Event instances: CTrigger is the wiring of one event of one object, an ordered list of connections
// (delegates of the event's signature); CTriggerImpl<F> implements it per signature and cTriggerDefImpl<F>
// is the event definition that makes the instances. Also the stored forms of the connections.
#pragma once

#include "reflection/delegate.h"

#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CBlockReader;
class CBlockWriter;
class IStreamReader;
class IStreamWriter;
class IXMLNode;

// Results of firing an event.
enum EFireResult : int {
    FIRE_CALLED = 1,      // at least one connection was called
    FIRE_NONE_CALLED = 2, // no connection was called
    FIRE_NO_INSTANCE = 3, // the object has no instance of the event
    FIRE_SHORT_ARGS = 4,  // fewer arguments than the event needs; nothing was called
};

class CTrigger : public std::enable_shared_from_this<CTrigger> {
public:
    explicit CTrigger(std::shared_ptr<CTriggerDef> def) : m_def(std::move(def)) {}
    CTrigger(const CTrigger&) = delete;
    CTrigger& operator=(const CTrigger&) = delete;
    virtual ~CTrigger();

    virtual unsigned GetConnectionCount() const = 0;
    // The connection at the index; null past the end.
    virtual IFunction* GetConnection(unsigned index) = 0;
    // Appends a connection that shares the delegate's caller, when the delegate's signature takes the
    // event's arguments.
    virtual bool ConnectDelegate(IFunctionBase* delegate) = 0;
    // Binds a new connection to the named function of the target; appended only when bound.
    virtual bool Connect(const std::shared_ptr<CRttiClass>& target, const std::string& functionName) = 0;
    virtual bool CopyConnections(const std::shared_ptr<CTrigger>& other, bool replace) = 0;
    bool IsConnected(const std::shared_ptr<CRttiClass>& target, const std::string& functionName)
    {
        return FindConnection(target, functionName) >= 0;
    }
    // Index of the first bound connection to the target's key and the named function; -1 when none.
    int FindConnection(const std::shared_ptr<CRttiClass>& target, const std::string& functionName);
    bool GetMatchingFunctions(const std::shared_ptr<CRttiClass>& target,
                              std::vector<std::string>* names) const;
    const std::string& GetName() const;
    std::shared_ptr<CFunctionType> GetFunctionType() const;
    std::shared_ptr<CTriggerDef> GetDefinition() const { return m_def; }
    CTrigger* AsTrigger() { return this; }

    virtual void Clear() = 0;
    virtual bool RemoveConnection(unsigned index) = 0;
    // Appends an empty connection and returns it.
    virtual IFunction* AddEmptyConnection() = 0;
    virtual int Fire(int count, void** args) = 0;

    // Stored forms. The readers replace the list; keys they read take the given scope word.
    bool WriteBinary(CBlockWriter& writer);
    bool ReadBinary(CBlockReader& reader, uint32_t scope);
    bool WriteBinaryRaw(const std::shared_ptr<IStreamWriter>& writer, uint32_t& bytes);
    bool ReadBinaryRaw(const std::shared_ptr<IStreamReader>& reader, uint32_t scope, uint32_t& bytes);
    bool SaveXml(const std::shared_ptr<IXMLNode>& node);
    bool LoadXml(const std::shared_ptr<IXMLNode>& node, uint32_t scope);
    // True when the node is a "TRIGGER" element; name gets its "name" attribute.
    static bool ReadNameXml(const std::shared_ptr<IXMLNode>& node, std::string& name);

    // The next instance of the same object's event list.
    const std::shared_ptr<CTrigger>& GetNext() const { return m_next; }
    void SetNext(std::shared_ptr<CTrigger> next) { m_next = std::move(next); }

private:
    std::shared_ptr<CTriggerDef> m_def;
    std::shared_ptr<CTrigger> m_next;
};

// The connection list of signature F.
template <class F> class CTriggerImpl final : public CTrigger {
public:
    static constexpr int kMinCount = 1 + SignatureTraits<F>::kArgs;
    using CTrigger::CTrigger;

    unsigned GetConnectionCount() const override { return unsigned(m_connections.size()); }
    IFunction* GetConnection(unsigned index) override
    {
        return index < m_connections.size() ? &m_connections[index] : nullptr;
    }
    bool ConnectDelegate(IFunctionBase* delegate) override
    {
        if (!delegate || !FunctionTypeAccepts(delegate->GetFunctionType(), GetFunctionType()))
            return false;
        CallerBase* caller = delegate->GetCaller(false);
        if (!caller)
            return false;
        m_connections.emplace_back(caller);
        return true;
    }
    bool Connect(const std::shared_ptr<CRttiClass>& target, const std::string& functionName) override;
    bool CopyConnections(const std::shared_ptr<CTrigger>& other, bool replace) override
    {
        auto* same = dynamic_cast<CTriggerImpl<F>*>(other.get());
        auto mine = GetFunctionType();
        if (!other || !mine || !other->GetFunctionType() || mine != other->GetFunctionType() || !same)
            return false;
        if (replace)
            m_connections.clear();
        if (same == this) {
            auto copy = m_connections;
            m_connections.insert(m_connections.end(), copy.begin(), copy.end());
        } else {
            m_connections.insert(m_connections.end(), same->m_connections.begin(), same->m_connections.end());
        }
        return !same->m_connections.empty();
    }
    void Clear() override { m_connections.clear(); }
    bool RemoveConnection(unsigned index) override
    {
        if (index >= m_connections.size())
            return false;
        m_connections.erase(m_connections.begin() + index);
        return true;
    }
    IFunction* AddEmptyConnection() override
    {
        m_connections.emplace_back();
        return &m_connections.back();
    }
    int Fire(int count, void** args) override
    {
        if (count < kMinCount)
            return FIRE_SHORT_ARGS;
        // A called function may connect, disconnect or remove this event's owner: the instance is held
        // for the firing, and each connection is copied (sharing its caller) before it is called, so
        // neither the list nor the caller can vanish under the call.
        std::shared_ptr<CTrigger> hold = weak_from_this().lock();
        int calls = 0;
        for (size_t i = 0; i < m_connections.size(); ++i) {
            Function<F> connection = m_connections[i];
            if (connection.IsBound()) {
                connection.Call(count, args);
                ++calls;
            }
        }
        return calls > 0 ? FIRE_CALLED : FIRE_NONE_CALLED;
    }

private:
    std::vector<Function<F>> m_connections;
};

// Binds a new delegate of the event's signature to the named function of the target (the target's
// BindFunction); out of line because it needs the object base.
bool BindConnectionToTarget(IFunction& delegate, const std::shared_ptr<CRttiClass>& target,
                            const std::string& functionName);

template <class F>
bool CTriggerImpl<F>::Connect(const std::shared_ptr<CRttiClass>& target, const std::string& functionName)
{
    Function<F> delegate;
    if (!BindConnectionToTarget(delegate, target, functionName))
        return false;
    m_connections.push_back(delegate);
    return true;
}

// The definition of an event of signature F.
template <class F> class cTriggerDefImpl final : public CTriggerDef {
public:
    using CTriggerDef::CTriggerDef;
    std::shared_ptr<CTrigger> CreateInstance() override
    {
        return std::make_shared<CTriggerImpl<F>>(GetSelf());
    }
    bool BindSignature() override
    {
        m_functionType = GetSignatureFunctionType<F>();
        return m_functionType != nullptr;
    }
};

// A new event definition of signature F; the binding routine adds it with bind.Event.
template <class F> std::shared_ptr<CTriggerDef> MakeTriggerDef(const std::string& name)
{
    auto def = std::make_shared<cTriggerDefImpl<F>>(name);
    def->SetSelf(def);
    return def;
}

// The event signatures in use are compiled once (trigger_instances.cpp).
extern template class CTriggerImpl<void()>;
extern template class CTriggerImpl<void(bool)>;
extern template class CTriggerImpl<void(vec2)>;
extern template class CTriggerImpl<void(SDragGestureEventInfo*)>;
extern template class CTriggerImpl<void(SGrabGestureEventInfo*)>;
extern template class cTriggerDefImpl<void()>;
extern template class cTriggerDefImpl<void(bool)>;
extern template class cTriggerDefImpl<void(vec2)>;
extern template class cTriggerDefImpl<void(SDragGestureEventInfo*)>;
extern template class cTriggerDefImpl<void(SGrabGestureEventInfo*)>;

// Fires the object's instance of the named event with one argument (entry 1 = arg); 3 when it has none.
int FireEventWithArg(CRttiClass* object, const std::string& eventName, void* arg);

// Passes over a stored event record that no event of the class takes (it must end by end); true when it
// was an event record.
bool SkipUnknownEventBlock(IStreamReader& reader, uint32_t end, uint32_t& bytes);

// Texts of function signatures in the stored forms.
void BuildFullSignature(const CFunctionDef& def, std::string& out);
std::string TypeRefToText(const TypeRef& ref);
// Parses a full signature; empty when it does not parse.
std::shared_ptr<CFunctionType> ParseFunctionSignature(const std::string& text, std::string& className,
                                                      std::string& functionName);
// Parses one type at text; the position after it, or null.
const char* ParseTypeRef(const char* text, TypeRef& ref);

} // namespace Tovik

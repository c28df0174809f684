// Published member functions and events of reflected classes: function definitions, interned function
// types (one record per distinct signature) and event definitions.
#pragma once

#include "reflection/type_info.h"

namespace Tovik {

class IFunction; // a typed delegate; the delegate templates derive from it
class CTrigger;  // an event instance of an object

// The interned signature of a function: equal signatures are the same record.
class CFunctionType {
public:
    virtual ~CFunctionType() = default;
    // Accepts a function of the other signature: same return, no more arguments, same leading arguments.
    virtual bool IsCompatible(const std::shared_ptr<CFunctionType>& other) const = 0;
    virtual bool IsSame(const std::shared_ptr<CFunctionType>& other) const { return other.get() == this; }
};

// Function flags, given at the function's registration.
enum EFunctionFlag : uint32_t {
    // A call of the function changes what the story's save keeps of its object (its state, its visibility,
    // its place, an item's owner): the call by an action of the story is a step the save keeps. A function
    // without it (a bar's own open and close, a zoom's show and hide, a hover's feedback, an effect, a
    // board's own move, which the board's win or the way out of it saves) asks no save when an action calls
    // it.
    FUNCTION_STORY_STEP = 0x01,
    // With FUNCTION_STORY_STEP: what the call changes is kept in the fields of the objects below its object
    // (a cipher's root solving its fields), not in its own.
    FUNCTION_STEP_BELOW = 0x02,
};

class CFunctionDef {
public:
    CFunctionDef(std::string name, uint32_t flags);
    virtual ~CFunctionDef();

    // Binds a delegate to this function of the object under the key.
    virtual bool Bind(IFunction& delegate, const ZULL_GUID& target) = 0;
    // Calls the function on the object with arguments given as texts.
    virtual bool Invoke(const std::string* args, int count, CRttiClass* target);
    // Binds the types, interns the function type and builds the signature text. The concrete definitions
    // fill the types first, then call FinishBase.
    virtual bool Finish() { return false; }

    const std::string& GetName() const { return m_name; }
    const std::string& GetSignatureText() const { return m_signature; }
    const TypeRef* GetArgumentType(int index) const;
    const TypeRef& GetReturnType() const { return m_returnType; }
    std::shared_ptr<CFunctionType> GetFunctionType() const { return m_functionType; }
    std::shared_ptr<CFunctionDef> GetSelf() const { return m_self.lock(); }
    std::shared_ptr<CClassTypeInfo> GetOwnerClass() const { return m_owner.lock(); }
    std::shared_ptr<CFunctionDef> GetPreviousDefinition() const { return m_previous.lock(); }
    int GetParameterCount() const { return m_paramCount; }
    uint32_t GetFlags() const { return m_flags; }
    int GetNumber() const { return m_number; }
    bool IsConst() const { return m_const; }
    bool IsFinished() const { return m_finished; }

    void SetSelf(const std::shared_ptr<CFunctionDef>& self) { m_self = self; }
    void SetPreviousDefinition(const std::shared_ptr<CFunctionDef>& def) { m_previous = def; }

protected:
    // Finishing with the given types: fails when a type record is gone or there are too many arguments.
    bool FinishBase(const std::shared_ptr<CClassTypeInfo>& owner, const TypeRef& ret, const TypeRef* args,
                    int count);

    uint32_t m_flags;
    const TypeRef* m_args = nullptr;
    TypeRef m_returnType;
    std::weak_ptr<CClassTypeInfo> m_owner;
    std::shared_ptr<CFunctionType> m_functionType;
    std::weak_ptr<CFunctionDef> m_previous;
    std::string m_signature;
    std::string m_name;
    int m_paramCount = 0;
    bool m_static = false;
    bool m_const = false;
    bool m_finished = false;
    std::weak_ptr<CFunctionDef> m_self;
    int m_number;
};

class CTriggerDef {
public:
    explicit CTriggerDef(std::string name);
    virtual ~CTriggerDef();

    virtual const std::string& GetName() const { return m_name; }
    virtual std::shared_ptr<CFunctionType> GetFunctionType() const { return m_functionType; }
    virtual std::shared_ptr<CClassTypeInfo> GetOwnerClass() const { return m_owner.lock(); }
    virtual std::shared_ptr<CTrigger> CreateInstance() { return nullptr; }
    virtual bool BindSignature() { return false; }

    std::shared_ptr<CTriggerDef> GetSelf() const { return m_self.lock(); }
    void SetSelf(const std::shared_ptr<CTriggerDef>& self) { m_self = self; }
    void SetOwnerClass(const std::shared_ptr<CClassTypeInfo>& owner) { m_owner = owner; }
    int GetNumber() const { return m_number; }

protected:
    std::weak_ptr<CTriggerDef> m_self;
    std::shared_ptr<CFunctionType> m_functionType;
    std::weak_ptr<CClassTypeInfo> m_owner;
    std::string m_name;
    int m_number;
};

// The interned function type for the return type and argument types; empty for more than ten arguments
// or a type record that is gone.
std::shared_ptr<CFunctionType> GetFunctionType(const TypeRef& ret, const TypeRef* args, int count);

constexpr int kMaxFunctionArguments = 10;

// The function of that name that the class publishes (its own or a base's) and that takes no arguments and
// gives no result, as an action that calls a function by its name calls it; null when there is none.
std::shared_ptr<CFunctionDef> FindCallableFunction(const CClassTypeInfo& cls, std::string_view name);
// Of the functions the class publishes that a call by name can call, the name nearest to the misspelt one;
// empty when none is near.
std::string FindNearestCallableFunction(const CClassTypeInfo& cls, const std::string& name);
// What is wrong with a call by name of the function on the object of that name and class, which publishes
// none of that name without arguments, for a message: "'Cart' (CActiveElement) publishes no function
// \"Hyde\", so the call does nothing; the nearest it publishes is \"Hide\"".
std::string DescribeCallToNoFunction(const CClassTypeInfo& cls, const std::string& objectName,
                                     const std::string& function);

} // namespace Tovik

// The only implementation of a function type. Its contents are the cache key.
class CFunctionTypeImpl final : public Tovik::CFunctionType {
public:
    struct Arg {
        uint32_t modifiers = 0;
        int serial = 0;
    };
    int argCount = 0;
    uint32_t returnModifiers = 0;
    int returnType = 0;
    Arg args[Tovik::kMaxFunctionArguments];

    bool IsCompatible(const std::shared_ptr<Tovik::CFunctionType>& other) const override;
    bool operator<(const CFunctionTypeImpl& o) const;
};

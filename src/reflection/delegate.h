// Delegates: Function<F> stands for one function of one object, typed by the signature F, through one
// shared caller; NullCaller<F> is the empty caller an unbound delegate holds. Also the type references of
// argument types and the interned function type of each signature.
#pragma once

#include "core/math_types.h"
#include "reflection/caller.h"
#include "reflection/function_def.h"
#include "reflection/type_info.h"

#include <string>
#include <type_traits>

namespace Tovik {

struct SDragGestureEventInfo;
struct SGrabGestureEventInfo;
template <class T> class reference_ptr;

// The call information in entry 0 of every argument array: its first member is the sender.
struct SEventCallInfo {
    std::shared_ptr<CRttiClass> sender;
};

const std::string& EmptyString();

namespace DelegateDetail {

template <class T> struct IsShared : std::false_type {
};
template <class X> struct IsShared<std::shared_ptr<X>> : std::true_type {
};
template <class T> struct IsReference : std::false_type {
};
template <class X> struct IsReference<reference_ptr<X>> : std::true_type {
};

} // namespace DelegateDetail

// Binds ref to the type record and modifier bits of the argument or result type T.
template <class T> void BindTypeRef(TypeRef& ref)
{
    using U = std::remove_cv_t<std::remove_reference_t<T>>;
    ref.Reset();
    if constexpr (std::is_same_v<U, std::string> && std::is_reference_v<T>) {
        ref.modifiers = MOD_CONST_REF;
        ref.type = GetSimpleType(ST_STRING);
    } else if constexpr (std::is_same_v<U, SDragGestureEventInfo*>) {
        ref.modifiers = MOD_POINTER;
        ref.type = GetSimpleType(ST_DRAG_GESTURE_INFO);
    } else if constexpr (std::is_same_v<U, SGrabGestureEventInfo*>) {
        ref.modifiers = MOD_POINTER;
        ref.type = GetSimpleType(ST_GRAB_GESTURE_INFO);
    } else if constexpr (DelegateDetail::IsShared<U>::value) {
        ref.modifiers = MOD_SHARED_PTR;
        ref.type = U::element_type::GetStaticClass();
    } else if constexpr (DelegateDetail::IsReference<U>::value) {
        ref.modifiers = MOD_REFERENCE_PTR;
        ref.type = U::element_type::GetStaticClass();
    } else if constexpr (std::is_base_of_v<CRttiClass, U>) {
        ref.type = U::GetStaticClass();
    } else {
        ESimpleType st = ST_TNONE;
        if constexpr (std::is_void_v<U>)
            st = ST_VOID;
        else if constexpr (std::is_same_v<U, bool>)
            st = ST_BOOL;
        else if constexpr (std::is_same_v<U, int>)
            st = ST_INT32;
        else if constexpr (std::is_same_v<U, unsigned int>)
            st = ST_UINT32;
        else if constexpr (std::is_same_v<U, float>)
            st = ST_FLOAT;
        else if constexpr (std::is_same_v<U, double>)
            st = ST_DOUBLE;
        else if constexpr (std::is_same_v<U, std::string>)
            st = ST_STRING;
        else if constexpr (std::is_same_v<U, vec2>)
            st = ST_VEC2;
        else if constexpr (std::is_same_v<U, vec3>)
            st = ST_VEC3;
        else if constexpr (std::is_same_v<U, color>)
            st = ST_COLOR;
        else if constexpr (std::is_same_v<U, quaternion>)
            st = ST_QUATERNION;
        else
            static_assert(!sizeof(U*), "no type record for this argument type");
        ref.type = GetSimpleType(st);
    }
}

template <class F> struct SignatureTraits;
template <class R, class... A> struct SignatureTraits<R(A...)> {
    using Result = R;
    static constexpr int kArgs = int(sizeof...(A));
};

// The interned function type of the signature R(A...): made on first use and kept while it lives.
template <class F> std::shared_ptr<CFunctionType> GetSignatureFunctionType();
template <class R, class... A> struct SignatureType {
    static std::shared_ptr<CFunctionType> Get()
    {
        static std::weak_ptr<CFunctionType> s_type;
        if (auto t = s_type.lock())
            return t;
        TypeRef ret;
        BindTypeRef<R>(ret);
        TypeRef args[sizeof...(A) + 1];
        int i = 0;
        ((BindTypeRef<A>(args[i++])), ...);
        (void)i;
        auto t = GetFunctionType(ret, args, int(sizeof...(A)));
        s_type = t;
        return t;
    }
};
template <class F> struct SignatureOf;
template <class R, class... A> struct SignatureOf<R(A...)> {
    using Type = SignatureType<R, A...>;
};
template <class F> std::shared_ptr<CFunctionType> GetSignatureFunctionType()
{
    return SignatureOf<F>::Type::Get();
}

// Whether the function type accept takes a function of type offered (same return type, offered's arguments
// a prefix of accept's).
inline bool FunctionTypeAccepts(const std::shared_ptr<CFunctionType>& accept,
                                const std::shared_ptr<CFunctionType>& offered)
{
    return accept && offered && accept->IsCompatible(offered);
}

// The empty caller of signature F.
template <class F> class NullCaller : public CallerTmp<typename SignatureTraits<F>::Result> {
public:
    using R = typename SignatureTraits<F>::Result;
    R Call(int, void**) override
    {
        if constexpr (std::is_same_v<R, bool>)
            return false;
        else if constexpr (!std::is_void_v<R>)
            return R{};
    }
};

// The delegate interface.
class IFunctionBase {
public:
    virtual ~IFunctionBase() = default;
    virtual bool IsBound() const = 0;
    virtual const std::string& GetFunctionName() const = 0;
    virtual ZULL_GUID GetTargetKey() const = 0;
    virtual void Reset() = 0;
    virtual std::shared_ptr<CFunctionType> GetFunctionType() const = 0;
    // The caller; with any false, null unless the caller has a function.
    virtual CallerBase* GetCaller(bool any) const = 0;
    virtual bool SetCaller(CallerBase* caller) = 0;
};

// What a function definition binds (CFunctionDef::Bind).
class IFunction : public IFunctionBase {};

class FunctionBase : public IFunction {};

// Fixes the result type, so a bound function can test that a delegate answers its own result type.
template <class R> class FunctionLowBase : public FunctionBase {
public:
    virtual R Call(int count, void** args) const = 0;
};

template <class F> class Function : public FunctionLowBase<typename SignatureTraits<F>::Result> {
public:
    using R = typename SignatureTraits<F>::Result;
    static constexpr int kArgs = SignatureTraits<F>::kArgs;

    Function() : m_caller(new NullCaller<F>()) { m_caller->AddRef(); }
    // Takes the caller when F accepts its function; otherwise the delegate is empty.
    explicit Function(CallerBase* caller) : Function()
    {
        if (caller && Accepts(caller))
            Take(caller);
    }
    Function(const Function& other) : m_caller(other.m_caller) { m_caller->AddRef(); }
    Function& operator=(const Function& other)
    {
        if (m_caller != other.m_caller) {
            other.m_caller->AddRef();
            m_caller->Release();
            m_caller = other.m_caller;
        }
        return *this;
    }
    ~Function() override { ReleaseCaller(); }

    bool IsBound() const override
    {
        CallerBase* c = GetCaller(false);
        return c && c->IsBound();
    }
    const std::string& GetFunctionName() const override;
    ZULL_GUID GetTargetKey() const override
    {
        CallerBase* c = GetCaller(false);
        return c ? c->GetTargetKey() : GetNullGuid();
    }
    void Reset() override { Take(new NullCaller<F>()); }
    std::shared_ptr<CFunctionType> GetFunctionType() const override { return GetSignatureFunctionType<F>(); }
    CallerBase* GetCaller(bool any) const override
    {
        return (any || m_caller->HasDef()) ? m_caller : nullptr;
    }
    bool SetCaller(CallerBase* caller) override
    {
        if (!caller) {
            Reset();
            return true;
        }
        if (!Accepts(caller))
            return false;
        Take(caller);
        return true;
    }
    R Call(int count, void** args) const override
    {
        // The caller stays alive for the call even when the call drops this delegate.
        CallerBase* c = m_caller;
        c->AddRef();
        struct Hold {
            CallerBase* c;
            ~Hold() { c->Release(); }
        } hold{c};
        return static_cast<CallerTmp<R>*>(c)->Call(count, args);
    }
    std::shared_ptr<CFunctionDef> GetFunctionDef() const
    {
        CallerBase* c = GetCaller(false);
        return c ? c->GetFunctionDef() : nullptr;
    }
    void ReleaseCaller()
    {
        if (m_caller) {
            m_caller->Release();
            m_caller = nullptr;
        }
    }

private:
    bool Accepts(CallerBase* caller) const
    {
        auto offered = caller->GetFunctionType();
        return offered && FunctionTypeAccepts(GetSignatureFunctionType<F>(), offered);
    }
    void Take(CallerBase* caller)
    {
        caller->AddRef();
        if (m_caller)
            m_caller->Release();
        m_caller = caller;
    }

    CallerBase* m_caller;
};

template <class F> const std::string& Function<F>::GetFunctionName() const
{
    auto def = GetFunctionDef();
    // Definitions live as long as their class descriptor, that is for the program.
    return def ? def->GetName() : EmptyString();
}

// Calls a delegate without arguments: entry 0 is the sender.
template <class F>
typename Function<F>::R CallDelegate1(const Function<F>& d, std::shared_ptr<CRttiClass> sender)
{
    void* args[1] = {&sender};
    return d.Call(1, args);
}

// Calls a one-argument delegate: entry 0 the sender, entry 1 the address of the argument's value.
template <class F>
typename Function<F>::R CallDelegate2(const Function<F>& d, std::shared_ptr<CRttiClass> sender, void* arg)
{
    void* args[2] = {&sender, arg};
    return d.Call(2, args);
}

} // namespace Tovik

// Bound member functions: CFunctionDefImpl publishes one member function of a reflected class under a name,
// binds delegates to it through a caller (cCallerMid) and calls it with an argument array.
// Included by the .cpp files of classes that publish functions.
#pragma once

#include "core/value_text.h"
#include "reflection/delegate.h"
#include "reflection/reference_ptr.h"
#include "reflection/rtti_class.h"

#include <cstdint>
#include <tuple>
#include <type_traits>

namespace Tovik {

// Fixes the result type of CallMember.
template <class R> class CFunctionDefImplBase : public CFunctionDef {
public:
    using CFunctionDef::CFunctionDef;
};

// The part that depends only on the class and the result type: calling on a C, and Bind.
template <class R, class C> class CFunctionDefClass : public CFunctionDefImplBase<R> {
public:
    using CFunctionDefImplBase<R>::CFunctionDefImplBase;
    virtual R CallMember(int64_t count, void** args, C* target) = 0;
    bool Bind(IFunction& delegate, const ZULL_GUID& target) override;
};

// The caller of one binding of class C with result R.
template <class R, class C> class cCallerMid : public CallerTmp<R> {
public:
    cCallerMid(CFunctionDefClass<R, C>* function, const ZULL_GUID& key) : m_key(key), m_function(function) {}

    std::shared_ptr<CFunctionDef> GetFunctionDef() const override { return m_function->GetSelf(); }
    std::shared_ptr<CFunctionType> GetFunctionType() const override { return m_function->GetFunctionType(); }
    const ZULL_GUID& GetTargetKey() const override { return m_key; }
    void SetTargetKey(const ZULL_GUID& key) override { m_key = key; }
    bool IsBound() const override { return Resolve() != nullptr; }
    bool HasDef() const override { return true; }

    R Call(int count, void** args) override
    {
        // The target is held for the duration of the call, so a function that removes its own object
        // (or drops the last other owner) does not run on a destroyed object.
        std::shared_ptr<CRttiClass> hold = FindReferenceTargetOf<C>(m_key);
        C* target = hold ? dynamic_cast<C*>(hold.get()) : nullptr;
        if (!target) {
            if constexpr (std::is_void_v<R>)
                return;
            else
                return R{};
        }
        return m_function->CallMember(int64_t(count), args, target);
    }

    // The resolved target, or null.
    C* GetTarget() const { return Resolve(); }

private:
    C* Resolve() const
    {
        std::shared_ptr<CRttiClass> found = FindReferenceTargetOf<C>(m_key);
        return found ? dynamic_cast<C*>(found.get()) : nullptr;
    }

    ZULL_GUID m_key;
    CFunctionDefClass<R, C>* m_function;
};

template <class R, class C> bool CFunctionDefClass<R, C>::Bind(IFunction& delegate, const ZULL_GUID& target)
{
    auto* typed = dynamic_cast<FunctionLowBase<R>*>(&delegate);
    if (!typed)
        return false;
    auto* caller = new cCallerMid<R, C>(this, target);
    if (typed->SetCaller(caller))
        return true;
    delete caller;
    return false;
}

namespace BindDetail {

template <class... A> struct ArgList {
};

// The published parameters: a leading const SEventCallInfo& is not one.
template <class... A> struct Published {
    using Type = ArgList<A...>;
    static constexpr bool kHasInfo = false;
};
template <class... A> struct Published<const SEventCallInfo&, A...> {
    using Type = ArgList<A...>;
    static constexpr bool kHasInfo = true;
};

// The value of published argument k, read from its entry.
template <class A> A TakeArgument(void* entry)
{
    using U = std::remove_cv_t<std::remove_reference_t<A>>;
    if constexpr (std::is_same_v<U, bool>)
        return *static_cast<const uint8_t*>(entry) != 0;
    else
        return *static_cast<U*>(entry);
}

// Text conversions of an Invoke call: bool and vec2 only.
template <class A> bool ArgumentFromText(const std::string& text, std::remove_cvref_t<A>& out)
{
    using U = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<U, bool>) {
        out = ParseBoolText(text.c_str());
        return true;
    } else if constexpr (std::is_same_v<U, vec2>) {
        out = StringToVec2(text);
        return true;
    } else {
        (void)text;
        (void)out;
        return false;
    }
}

} // namespace BindDetail

template <class M> class CFunctionDefImpl;

template <class R, class C, class... A>
class CFunctionDefImpl<R (C::*)(A...)> : public CFunctionDefClass<R, C> {
    using Pub = BindDetail::Published<A...>;
    template <class... P> static constexpr int CountOf(BindDetail::ArgList<P...>*)
    {
        return int(sizeof...(P));
    }
    static constexpr int kPublished = CountOf(static_cast<typename Pub::Type*>(nullptr));
    static_assert(kPublished <= kMaxFunctionArguments, "at most ten published parameters");

public:
    using Member = R (C::*)(A...);
    CFunctionDefImpl(const char* name, Member member, uint32_t flags)
        : CFunctionDefClass<R, C>(name, flags), m_member(member)
    {
    }

    bool Finish() override
    {
        if (this->m_finished)
            return true;
        TypeRef ret;
        BindTypeRef<R>(ret);
        if (ret.type.expired())
            return false;
        if (!BindPublished(static_cast<typename Pub::Type*>(nullptr)))
            return false;
        auto owner = C::GetStaticClass();
        if (!owner || owner->GetKind() != KIND_CLASS)
            return false;
        return this->FinishBase(owner, ret, m_argTypes, kPublished);
    }

    R CallMember(int64_t, void** args, C* target) override
    {
        return CallWith(args, target, static_cast<typename Pub::Type*>(nullptr),
                        std::make_index_sequence<kPublished>());
    }

    bool Invoke(const std::string* texts, int count, CRttiClass* target) override
    {
        if (!(this->m_flags & 2) || count < kPublished || !target)
            return false;
        auto owner = this->GetOwnerClass();
        if (!owner || !target->IsKindOf(owner))
            return false;
        C* typed = dynamic_cast<C*>(target);
        if (!typed)
            return false;
        InvokeWith(texts, typed, static_cast<typename Pub::Type*>(nullptr),
                   std::make_index_sequence<kPublished>());
        return false;
    }

private:
    template <class... P> bool BindPublished(BindDetail::ArgList<P...>*)
    {
        int i = 0;
        bool ok = true;
        ((BindTypeRef<P>(m_argTypes[i]), ok = ok && !m_argTypes[i].type.expired(), ++i), ...);
        (void)i;
        return ok;
    }

    template <class... P, size_t... I>
    R CallWith(void** args, C* target, BindDetail::ArgList<P...>*, std::index_sequence<I...>)
    {
        if constexpr (Pub::kHasInfo)
            return (target->*m_member)(*static_cast<const SEventCallInfo*>(args[0]),
                                       BindDetail::TakeArgument<P>(args[I + 1])...);
        else
            return (target->*m_member)(BindDetail::TakeArgument<P>(args[I + 1])...);
    }

    template <class... P, size_t... I>
    void InvokeWith(const std::string* texts, C* target, BindDetail::ArgList<P...>*,
                    std::index_sequence<I...>)
    {
        std::tuple<std::remove_cvref_t<P>...> values;
        bool ok = true;
        ((ok = ok && BindDetail::ArgumentFromText<P>(texts[I], std::get<I>(values))), ...);
        if (!ok)
            return;
        SEventCallInfo info;
        void* args[kPublished + 1] = {&info, &std::get<I>(values)...};
        CallMember(kPublished + 1, args, target);
    }

    Member m_member;
    TypeRef m_argTypes[kMaxFunctionArguments + 1];
};

// A binding of a member function under a name; the binding routine adds it with bind.Function.
template <class M>
std::shared_ptr<CFunctionDef> MakeFunctionDef(const char* name, M member, uint32_t flags = 0)
{
    auto def = std::make_shared<CFunctionDefImpl<M>>(name, member, flags);
    def->SetSelf(def);
    return def;
}

} // namespace Tovik

// How a reflected class is implemented: TOVIK_IMPLEMENT_CLASS makes the class descriptor, the factory and
// the prototype constructor, and opens the class's binding function, in which one line per field, function
// and event describes everything the editor and the maps see of the class (docs/reflection.md).
// Included by the .cpp files of reflected classes only.
#pragma once

#include "reflection/rtti_class.h"
#include "reflection/simple_field.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <new>
#include <type_traits>

namespace Tovik {

class CFunctionDef;
class CTriggerDef;

// Chainable builder calls on one field just added; every call on a refused field does nothing.
class FieldBuilder {
public:
    explicit FieldBuilder(std::shared_ptr<CClassField> field) : m_field(std::move(field)) {}

    FieldBuilder& Flags(uint32_t flags)
    {
        if (m_field)
            m_field->ApplyFlags(flags);
        return *this;
    }
    FieldBuilder& Step(float step)
    {
        if (m_field)
            m_field->SetStep(step);
        return *this;
    }
    FieldBuilder& CharParam(uint8_t value)
    {
        if (m_field)
            m_field->SetCharParam(value);
        return *this;
    }
    FieldBuilder& Description(const std::string& text)
    {
        if (m_field)
            m_field->SetDescription(text);
        return *this;
    }
    FieldBuilder& FileFilter(const std::string& text)
    {
        if (m_field)
            m_field->SetFileFilter(text);
        return *this;
    }
    FieldBuilder& Group(const std::string& text)
    {
        if (m_field)
            m_field->SetGroup(text);
        return *this;
    }
    // The plain string is read by the engine as a text key (CClassField::SetReadAsTextKey).
    FieldBuilder& ReadAsTextKey()
    {
        if (m_field)
            m_field->SetReadAsTextKey();
        return *this;
    }
    FieldBuilder& Values(ValueListProviderFn fn)
    {
        if (m_field)
            m_field->SetValueListProvider(fn);
        return *this;
    }
    // The field's reaction to a change of its member through a property: the method of the class that
    // binds it, run for objects of that class and of its descendants when their chain of OnPropertyChanged
    // reaches the root class's, before what each override does after passing the change on.
    template <class C> FieldBuilder& OnChange(void (C::*method)())
    {
        static_assert(std::is_base_of_v<CRttiClass, C>, "the reaction belongs to a reflected class");
        if (m_field)
            m_field->SetChangeHandler(std::make_shared<MethodChangeHandler<C>>(method));
        return *this;
    }
    // Remembers the field so a property-changed handler can recognise it.
    FieldBuilder& Handle(FieldHandle& handle)
    {
        handle.Assign(m_field);
        return *this;
    }
    const std::shared_ptr<CClassField>& Get() const { return m_field; }

private:
    template <class C> class MethodChangeHandler final : public IFieldChangeHandler {
    public:
        explicit MethodChangeHandler(void (C::*method)()) : m_method(method) {}
        void Changed(CRttiClass& object) const override { (static_cast<C&>(object).*m_method)(); }

    private:
        void (C::*m_method)();
    };

    std::shared_ptr<CClassField> m_field;
};

namespace BindDetail {

template <class T> struct IsVector : std::false_type {
};
template <class E> struct IsVector<std::vector<E>> : std::true_type {
};

// Byte offset of a member from the object's CRttiClass part, the address the field operations receive.
template <class T, class M, class Owner> int MemberOffset(M Owner::*member)
{
    static_assert(std::is_base_of_v<Owner, T>, "the member belongs to another class");
    // Any suitably aligned address serves: only the distance between two addresses inside it is used.
    const T* obj = reinterpret_cast<const T*>(std::uintptr_t(alignof(T)) << 12);
    const auto* m = reinterpret_cast<const volatile char*>(&(static_cast<const Owner*>(obj)->*member));
    const auto* base = reinterpret_cast<const volatile char*>(static_cast<const CRttiClass*>(obj));
    return int(m - base);
}

// Byte offset of a member inside a plain record (a structure that is not a reflected class).
template <class R, class M> int RecordOffset(M R::*member)
{
    const R* record = reinterpret_cast<const R*>(std::uintptr_t(alignof(R)) << 12);
    return int(reinterpret_cast<const char*>(&(record->*member)) - reinterpret_cast<const char*>(record));
}

bool CheckOffset(const std::string& className, const std::string& fieldName, int offset);

} // namespace BindDetail

// The binding function's view of its class: adds fields, functions and events in registration order.
template <class T> class ClassBinder {
public:
    explicit ClassBinder(const std::shared_ptr<CClassTypeInfo>& cls) : m_class(cls) {}
    ~ClassBinder()
    {
        if (m_groupSet)
            CClassTypeInfo::SetDefaultGroup(std::string());
    }
    ClassBinder(const ClassBinder&) = delete;
    ClassBinder& operator=(const ClassBinder&) = delete;

    // The fields the class's own OnPropertyChanged override reacts to, by name (those of its bases among
    // them): an announced change of any other field skips the override. Without it an override of the
    // class's own reacts to every field.
    void ReactsTo(std::initializer_list<const char*> names) { m_class->AddOwnChangeReactions(names); }

    // The group given to the following fields that name none.
    void Group(const std::string& group)
    {
        CClassTypeInfo::SetDefaultGroup(group);
        m_groupSet = true;
    }

    // A member field: a simple value, a reference, or a std::vector of them.
    template <class M, class Owner>
    FieldBuilder Field(const std::string& name, M Owner::*member, uint32_t flags = 0)
    {
        int offset = BindDetail::MemberOffset<T>(member);
        if (!BindDetail::CheckOffset(m_class->GetName(), name, offset))
            return FieldBuilder(nullptr);
        if constexpr (BindDetail::IsVector<M>::value)
            return Add(MakeVectorField<typename M::value_type>(name, std::string(), offset), flags);
        else
            return Add(MakeSimpleField(static_cast<const M*>(nullptr), std::string(), name, offset, 0),
                       flags);
    }

    // A bool presenting the bits of mask in the object word (saved whole in the object's binary header).
    FieldBuilder Flag(const std::string& name, uint32_t mask, uint32_t flags = 0)
    {
        return Add(MakeFlagField(nullptr, std::string(), name, CRttiClass::GetObjectWordOffset(), 0, mask),
                   flags);
    }

    // A member of a record the object holds by value: the field's offset is the record's plus the
    // member's inside it. The second form takes element index of an array of records.
    template <class R, class M, class Owner>
    FieldBuilder Nested(const std::string& name, R Owner::*record, M R::*member, uint32_t flags = 0)
    {
        return AddNested<M>(name, BindDetail::MemberOffset<T>(record), BindDetail::RecordOffset(member),
                            flags);
    }
    template <class R, std::size_t N, class M, class Owner>
    FieldBuilder Nested(const std::string& name, R (Owner::*records)[N], std::size_t index, M R::*member,
                        uint32_t flags = 0)
    {
        if (index >= N)
            return FieldBuilder(nullptr);
        const int at = BindDetail::MemberOffset<T>(records) + int(index * sizeof(R));
        return AddNested<M>(name, at, BindDetail::RecordOffset(member), flags);
    }

    // A vec2 inside a structure that the object reaches through a pointer member.
    template <class S, class Owner>
    FieldBuilder Indirect(const std::string& name, S* Owner::*pointer, vec2 S::*member, uint32_t flags = 0)
    {
        int offset = BindDetail::MemberOffset<T>(pointer);
        int sub = BindDetail::RecordOffset(member);
        if (!BindDetail::CheckOffset(m_class->GetName(), name, offset) ||
            !BindDetail::CheckOffset(m_class->GetName(), name, sub))
            return FieldBuilder(nullptr);
        return Add(MakeIndirectVec2Field(std::string(), name, offset, sub), flags);
    }

    // An event slot "Events.<name>" to which actions are attached.
    FieldBuilder EventSlot(const std::string& name, uint32_t flags = 0)
    {
        return Add(MakeEventField("Events", name), flags | FIELD_EVENT_SLOT);
    }

    // Any field descriptor: flags are applied before and after the class takes it, since the string kinds
    // (file name, font name) can only be given once the member type is known.
    FieldBuilder Add(const std::shared_ptr<CClassField>& field, uint32_t flags = 0)
    {
        if (!field)
            return FieldBuilder(nullptr);
        field->ApplyFlags(flags);
        auto added = m_class->AddField(field);
        if (added)
            added->ApplyFlags(flags);
        return FieldBuilder(added);
    }

    // Published functions and events, made by the function and event templates.
    bool Function(const std::shared_ptr<CFunctionDef>& def) { return m_class->AddFunction(def); }
    std::shared_ptr<CTriggerDef> Event(const std::shared_ptr<CTriggerDef>& def)
    {
        return m_class->AddTrigger(def);
    }

    const std::shared_ptr<CClassTypeInfo>& Class() const { return m_class; }

private:
    template <class M>
    FieldBuilder AddNested(const std::string& name, int recordOffset, int inner, uint32_t flags)
    {
        if (!BindDetail::CheckOffset(m_class->GetName(), name, recordOffset) ||
            !BindDetail::CheckOffset(m_class->GetName(), name, recordOffset + inner))
            return FieldBuilder(nullptr);
        return Add(
            MakeSimpleField(static_cast<const M*>(nullptr), std::string(), name, recordOffset + inner, 0),
            flags);
    }

    std::shared_ptr<CClassTypeInfo> m_class;
    bool m_groupSet = false;
};

namespace BindDetail {

template <class T> bool SetBaseRoutine(const std::shared_ptr<CClassTypeInfo>& cls)
{
    if constexpr (!std::is_same_v<T, CRttiClass>)
        cls->SetBaseClass(T::Super::GetStaticClass());
    return true;
}

template <class T> bool FieldRoutine(const std::shared_ptr<CClassTypeInfo>& cls)
{
    ClassBinder<T> binder(cls);
    T::BindClass(binder);
    return true;
}

// The live count of class T's objects. It sits in static storage that is never freed, so an object that
// outlives its class descriptor at exit still finds it.
template <class T> struct SLiveCount {
    static inline std::atomic<int> count{0};
};

// Places an object and its reference counts in one block, and drops the live count of its class when the
// object is destroyed.
template <class U> class CInstanceAllocator {
public:
    using value_type = U;
    explicit CInstanceAllocator(std::atomic<int>* live) : m_live(live) {}
    template <class V> CInstanceAllocator(const CInstanceAllocator<V>& other) : m_live(other.m_live) {}
    U* allocate(std::size_t n) { return std::allocator<U>().allocate(n); }
    void deallocate(U* memory, std::size_t n) { std::allocator<U>().deallocate(memory, n); }
    template <class V> void destroy(V* object)
    {
        object->~V();
        m_live->fetch_sub(1, std::memory_order_relaxed);
    }
    template <class V> bool operator==(const CInstanceAllocator<V>& other) const
    {
        return m_live == other.m_live;
    }

    std::atomic<int>* m_live;
};

template <class T>
void CreateObject(std::shared_ptr<CRttiClass>& out, const ZULL_GUID& key, const std::string& name)
{
    std::shared_ptr<CRttiClass> object =
        std::allocate_shared<T>(CInstanceAllocator<T>(&SLiveCount<T>::count));
    object->InitCreated(object, key, name);
    out = std::move(object);
}

template <class T> CRttiClass* ConstructInPlace(void* memory)
{
    return memory ? new (memory) T() : nullptr;
}

} // namespace BindDetail

namespace BindDetail {

// Whether class C has an OnPropertyChanged or an Update of its own, declared in it or in a class that is not
// reflected between it and its reflected base: the member named through C is then another than the one
// named through the base. The root, whose base has no OnPropertyChanged, has its own.
template <class C> constexpr bool OwnsChangeReaction()
{
    using B = typename C::Super;
    if constexpr (requires { &B::OnPropertyChanged; })
        return !std::is_same_v<decltype(&C::OnPropertyChanged), decltype(&B::OnPropertyChanged)>;
    else
        return true;
}

template <class C> constexpr bool OwnsUpdate()
{
    using B = typename C::Super;
    return !std::is_same_v<decltype(&C::Update), decltype(&B::Update)>;
}

// The same for the update's rest check, which classes without a per-frame update do not have.
template <class C> constexpr bool OwnsRestCheck()
{
    using B = typename C::Super;
    if constexpr (!requires { &C::IsAtRest; })
        return false;
    else if constexpr (requires { &B::IsAtRest; })
        return !std::is_same_v<decltype(&C::IsAtRest), decltype(&B::IsAtRest)>;
    else
        return true;
}

} // namespace BindDetail

// The descriptor of class T; abstract classes get no factory.
template <class T> std::shared_ptr<CClassTypeInfo> MakeClassDescriptor(const char* name, uint32_t classFlags)
{
    static_assert(sizeof(T) < 65536, "object sizes are 16-bit");
    static const SClassRoutines routines = {&BindDetail::SetBaseRoutine<T>, &BindDetail::FieldRoutine<T>};
    if constexpr (std::is_abstract_v<T>)
        return MakeClassTypeInfo(name, uint16_t(sizeof(T)), nullptr, nullptr, &routines, classFlags);
    else
        return MakeClassTypeInfo(name, uint16_t(sizeof(T)), &BindDetail::CreateObject<T>,
                                 &BindDetail::ConstructInPlace<T>, &routines, classFlags,
                                 &BindDetail::SLiveCount<T>::count);
}

} // namespace Tovik

// TOVIK_IMPLEMENT_CLASS(CClass, classFlags) { bind.Field(...); ... }
// In the class's .cpp, inside namespace Tovik. The block that follows is the binding function.
// The descriptor learns whether the class has an OnPropertyChanged and an Update of its own.
#define TOVIK_IMPLEMENT_CLASS(Class, classFlags)                                                             \
    const std::shared_ptr<::Tovik::CClassTypeInfo>& Class::GetStaticClass()                                  \
    {                                                                                                        \
        static const std::shared_ptr<::Tovik::CClassTypeInfo> s_class = [] {                                 \
            std::shared_ptr<::Tovik::CClassTypeInfo> made =                                                  \
                ::Tovik::MakeClassDescriptor<Class>(#Class, (classFlags));                                   \
            made->SetOwnsChangeReaction(::Tovik::BindDetail::OwnsChangeReaction<Class>());                   \
            made->SetOwnsUpdate(::Tovik::BindDetail::OwnsUpdate<Class>());                                   \
            made->SetOwnsRestCheck(::Tovik::BindDetail::OwnsRestCheck<Class>());                             \
            return made;                                                                                     \
        }();                                                                                                 \
        return s_class;                                                                                      \
    }                                                                                                        \
    const std::shared_ptr<::Tovik::CClassTypeInfo>& Class::GetClass() const                                  \
    {                                                                                                        \
        return GetStaticClass();                                                                             \
    }                                                                                                        \
    void Class::BindClass([[maybe_unused]] ::Tovik::ClassBinder<Class>& bind)

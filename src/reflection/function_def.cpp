// Function definitions (numbering, finishing with their signature text), event definitions, and the
// acceptance rule and order of interned function types.
#include "reflection/function_def.h"

#include "core/guid.h"
#include "core/mistake_text.h"

#include <tuple>

namespace Tovik {

namespace {
// Numbers function and event definitions as they are constructed, finishes function definitions,
// resolves calls by name and compares interned signatures. A concrete definition passes its types
// to FinishBase, which stores them, obtains the shared function type and then builds the signature
// text. A call by name walks from the latest definition of the name back through the earlier ones,
// and the message for a failed call uses the same test of what can be called. The two comparisons
// at the end look at counts, modifiers and type numbers, not at the signature text.
int g_functionCounter = 0;
int g_triggerCounter = 0;
} // namespace

CFunctionDef::CFunctionDef(std::string name, uint32_t flags)
    : m_flags(flags), m_name(std::move(name)), m_number(++g_functionCounter)
{
}

CFunctionDef::~CFunctionDef() = default;

bool CFunctionDef::Invoke(const std::string*, int, CRttiClass*)
{
    return false;
}

const TypeRef* CFunctionDef::GetArgumentType(int index) const
{
    // With two parameters, indices 0 and 1 are answered and 2 gives null.
    if (index < 0 || index >= m_paramCount || !m_args)
        return nullptr;
    return &m_args[index];
}

bool CFunctionDef::FinishBase(const std::shared_ptr<CClassTypeInfo>& owner, const TypeRef& ret,
                              const TypeRef* args, int count)
{
    // A second call keeps the first result, even when it brings other types.
    if (m_finished)
        return true;
    m_static = false;
    m_const = false;
    if (count < 0 || count > kMaxFunctionArguments)
        return false;
    m_returnType = ret;
    // Only the address is kept, so the argument array must outlive this definition.
    m_args = args;
    m_paramCount = count;
    m_owner = owner;
    // The namespace is spelt out because the member GetFunctionType, which takes no arguments,
    // would hide the free function here.
    m_functionType = Tovik::GetFunctionType(ret, args, count);
    if (!m_functionType)
        return false;
    std::string sig = ret.GetText();
    sig += ' ';
    sig += m_name;
    sig += '(';
    // With the type texts R, A and B and the name Move the result is "R Move(A,B)"; without
    // arguments it is "R Move()".
    for (int i = 0; i < count; ++i) {
        if (i)
            sig += ',';
        sig += args[i].GetText();
    }
    sig += ')';
    m_signature = std::move(sig);
    m_finished = true;
    return true;
}

namespace {

// Takes no arguments and gives no result.
bool IsCallableByName(const CFunctionDef& def)
{
    // A type link that leads to no record counts as no result, the same as void.
    std::shared_ptr<CTypeInfo> result = def.GetReturnType().type.lock();
    return def.GetParameterCount() == 0 && (!result || result->GetTypeCode() == TYPE_VOID);
}

} // namespace

std::shared_ptr<CFunctionDef> FindCallableFunction(const CClassTypeInfo& cls, std::string_view name)
{
    // The latest definition of the name first, then the ones it overrides.
    for (std::shared_ptr<CFunctionDef> def = cls.FindFunction(name); def; def = def->GetPreviousDefinition())
        if (IsCallableByName(*def))
            return def;
    return nullptr;
}

std::string FindNearestCallableFunction(const CClassTypeInfo& cls, const std::string& name)
{
    std::vector<std::string> names;
    for (unsigned i = 0; i < cls.GetFunctionCount(); ++i)
        if (std::shared_ptr<CFunctionDef> def = cls.GetFunction(i); def && IsCallableByName(*def))
            names.push_back(def->GetName());
    return FindNearestName(name, names);
}

std::string DescribeCallToNoFunction(const CClassTypeInfo& cls, const std::string& objectName,
                                     const std::string& function)
{
    std::string what = "'" + objectName + "' (" + cls.GetName() + ") ";
    if (cls.FindFunction(function))
        what += "publishes \"" + function +
                "\" only with arguments or a result, which a call by name does not "
                "take";
    else
        what += "publishes no function \"" + function + "\"";
    what += ", so the call does nothing";
    const std::string nearest = FindNearestCallableFunction(cls, function);
    if (!nearest.empty() && nearest != function)
        what += "; the nearest it publishes is \"" + nearest + "\"";
    return what;
}

CTriggerDef::CTriggerDef(std::string name) : m_name(std::move(name)), m_number(++g_triggerCounter) {}

CTriggerDef::~CTriggerDef() = default;

} // namespace Tovik

bool CFunctionTypeImpl::IsCompatible(const std::shared_ptr<Tovik::CFunctionType>& otherType) const
{
    auto* other = dynamic_cast<const CFunctionTypeImpl*>(otherType.get());
    if (!other)
        return false;
    if (other->returnModifiers != returnModifiers || other->returnType != returnType)
        return false;
    if (other->argCount > argCount)
        return false;
    // Where this type takes (A, B, C), a function of (A, B) is accepted and one of (A, C) is
    // refused at index 1.
    for (int i = 0; i < other->argCount; ++i) {
        if (other->args[i].modifiers != args[i].modifiers || other->args[i].serial != args[i].serial)
            return false;
    }
    return true;
}

bool CFunctionTypeImpl::operator<(const CFunctionTypeImpl& o) const
{
    auto key = [](const CFunctionTypeImpl& f) {
        return std::tie(f.argCount, f.returnModifiers, f.returnType);
    };
    if (key(*this) != key(o))
        return key(*this) < key(o);
    // The slots past argCount are compared too, so they must be equal for equal signatures; their
    // initializers make them 0.
    for (int i = 0; i < Tovik::kMaxFunctionArguments; ++i) {
        if (args[i].modifiers != o.args[i].modifiers)
            return args[i].modifiers < o.args[i].modifiers;
        if (args[i].serial != o.args[i].serial)
            return args[i].serial < o.args[i].serial;
    }
    return false;
}

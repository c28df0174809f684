// The variants of the value types, and the flag-bit variant.
#include "reflection/variant_impl.h"

namespace Tovik {

// Builds the variant conversions once for the value types that variant.h declares extern, so other
// .cpp files link to these instances. Below them, the flag variant answers its numeric and text
// conversions itself. Its methods read the word again through Bit(), so a view follows later
// changes of the flag.
template class CVariantImpl<bool>;
template class CVariantImpl<int>;
template class CVariantImpl<unsigned int>;
template class CVariantImpl<float>;
template class CVariantImpl<double>;
template class CVariantImpl<std::string>;
template class CVariantImpl<vec2>;
template class CVariantImpl<vec3>;
template class CVariantImpl<color>;
template class CVariantImpl<quaternion>;
template class CVariantImpl<ZULL_GUID>;

bool CFlagVariantImpl::ToByte(uint8_t& out) const
{
    out = Bit() ? 1 : 0;
    return true;
}
bool CFlagVariantImpl::ToString(std::string& out) const
{
    out.assign(1, Bit() ? '1' : '0');
    return true;
}
bool CFlagVariantImpl::ToBool(bool& out) const
{
    out = Bit();
    return true;
}
bool CFlagVariantImpl::ToDouble(double& out) const
{
    out = Bit() ? 1.0 : 0.0;
    return true;
}
bool CFlagVariantImpl::ToFloat(float& out) const
{
    out = Bit() ? 1.0f : 0.0f;
    return true;
}
bool CFlagVariantImpl::ToUInt(unsigned int& out) const
{
    out = Bit() ? 1u : 0u;
    return true;
}
bool CFlagVariantImpl::ToInt(int& out) const
{
    out = Bit() ? 1 : 0;
    return true;
}
std::shared_ptr<IVariant> CFlagVariantImpl::Clone() const
{
    // Takes the flag's state now; the copy converts by the table's bool row, to text and bool
    // alone.
    return std::make_shared<CVariantValImpl<bool>>(Bit());
}

} // namespace Tovik

// Instances of the reference templates for one target class: the field descriptor of a reference_ptr<C>
// member, its boxed value and variant, and (separately) the vector forms. A family's .cpp includes this
// header and the headers of its target classes, and names each target once inside namespace Tovik.
#pragma once

#include "reflection/simple_field_impl.h"

// reference_ptr<C> members, boxes and variants.
#define TOVIK_REFERENCE_FAMILY(C)                                                                            \
    template std::shared_ptr<CClassField> MakeSimpleField<reference_ptr<C>>(                                 \
        const reference_ptr<C>*, const std::string&, const std::string&, int, int);                          \
    template class CSimpleValue<reference_ptr<C>>;                                                           \
    template class CVariantImpl<reference_ptr<C>>

// std::vector<reference_ptr<C>> members and boxed vectors.
#define TOVIK_REFERENCE_VECTOR_FAMILY(C)                                                                     \
    template std::shared_ptr<CClassField> MakeVectorField<reference_ptr<C>>(const std::string&,              \
                                                                            const std::string&, int);        \
    template class CVectorValue<reference_ptr<C>>

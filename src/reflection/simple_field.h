// Factories of the field descriptors: simple members (one value), flag bits of the object word, vector
// members and the indirect vec2 member. The descriptors are templates whose instances are made in .cpp
// files (field_instances.cpp for the value types, TOVIK_REFERENCE_FAMILY for reference targets), so this
// header stays light.
#pragma once

#include "reflection/class_field.h"

#include <string>
#include <vector>

namespace Tovik {

struct vec2;
struct vec3;
struct color;
struct quaternion;
template <class T> class reference_ptr;

// A descriptor of a member of type T at offset (member only selects T; its value is not used).
template <class T>
std::shared_ptr<CClassField> MakeSimpleField(const T* member, const std::string& group,
                                             const std::string& name, int offset, int secondOffset = 0);

// A vec2 reached through a pointer member at offset: the value lies secondOffset bytes into the structure.
std::shared_ptr<CClassField> MakeIndirectVec2Field(const std::string& group, const std::string& name,
                                                   int offset, int secondOffset);

// One or more bits (mask) of the 32-bit word at offset, presented as a bool.
std::shared_ptr<CClassField> MakeFlagField(const uint32_t* member, const std::string& group,
                                           const std::string& name, int offset, int secondOffset,
                                           uint32_t mask);

// A descriptor of a std::vector<E> member at offset.
template <class E>
std::shared_ptr<CClassField> MakeVectorField(const std::string& name, const std::string& group, int offset);

#define TOVIK_EXTERN_SIMPLE_FIELD(T)                                                                         \
    extern template std::shared_ptr<CClassField> MakeSimpleField<T>(const T*, const std::string&,            \
                                                                    const std::string&, int, int)
TOVIK_EXTERN_SIMPLE_FIELD(bool);
TOVIK_EXTERN_SIMPLE_FIELD(int);
TOVIK_EXTERN_SIMPLE_FIELD(unsigned int);
TOVIK_EXTERN_SIMPLE_FIELD(float);
TOVIK_EXTERN_SIMPLE_FIELD(std::string);
TOVIK_EXTERN_SIMPLE_FIELD(vec2);
TOVIK_EXTERN_SIMPLE_FIELD(vec3);
TOVIK_EXTERN_SIMPLE_FIELD(color);
TOVIK_EXTERN_SIMPLE_FIELD(quaternion);
#undef TOVIK_EXTERN_SIMPLE_FIELD

#define TOVIK_EXTERN_VECTOR_FIELD(E)                                                                         \
    extern template std::shared_ptr<CClassField> MakeVectorField<E>(const std::string&, const std::string&,  \
                                                                    int)
TOVIK_EXTERN_VECTOR_FIELD(int);
TOVIK_EXTERN_VECTOR_FIELD(unsigned int);
TOVIK_EXTERN_VECTOR_FIELD(float);
TOVIK_EXTERN_VECTOR_FIELD(std::string);
TOVIK_EXTERN_VECTOR_FIELD(vec2);
TOVIK_EXTERN_VECTOR_FIELD(color);
#undef TOVIK_EXTERN_VECTOR_FIELD

} // namespace Tovik

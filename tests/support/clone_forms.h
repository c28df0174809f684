// Two copies of one subtree compared field by field (CopyDifferences), and a subtree cloned both ways, by
// the direct clone and through its XML form, with the warnings each logged (CloneBothWays).
// Header-only, as the test support library does not link the engine.
#pragma once

#include "core/guid.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object.h"
#include "reflection/caller.h"
#include "reflection/class_field.h"
#include "reflection/delegate.h"
#include "reflection/reference_ptr.h"
#include "reflection/trigger.h"
#include "reflection/type_info.h"
#include "support/log_counter.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace TovikTest {

namespace CloneForms {

// The subtree in preorder, each object with its path inside the subtree ("" for its top).
inline void List(const Tovik::HierarchyObjectPtr& object, const std::string& path,
                 std::vector<std::pair<std::string, Tovik::HierarchyObjectPtr>>& out)
{
    out.emplace_back(path, object);
    for (unsigned i = 0; i < object->GetChildCount(); ++i)
        if (Tovik::HierarchyObjectPtr child = object->GetChildObject(i))
            List(child, path + "/" + child->GetName(), out);
}

// A link: "inside:<path>" for an object of the copy, else the GUID's text with its scope.
inline std::string LinkText(const Tovik::ZULL_GUID& key,
                            const std::map<Tovik::ZULL_GUID, std::string>& inside)
{
    auto it = inside.find(key);
    if (it != inside.end())
        return "inside:" + it->second;
    return Tovik::FormatGuidText(key) + "@" + std::to_string(key.scope);
}

// The value of one field as the comparison sees it: floats by their bits as well as their text, links by
// what they reach.
inline std::string FieldText(const Tovik::CClassField& field, Tovik::CHierarchyObject& object,
                             const std::map<Tovik::ZULL_GUID, std::string>& inside)
{
    using namespace Tovik;
    void* member = static_cast<CRttiClass*>(&object);
    const TypeRef& type = field.GetTypeRef();
    if (type.modifiers & MOD_REFERENCE_PTR) {
        if (field.IsVector()) {
            std::string text;
            for (unsigned i = 0; i < field.Size(member); ++i) {
                ZULL_GUID key;
                field.GetElementKey(member, int(i), key);
                text += LinkText(key, inside) + ";";
            }
            return text;
        }
        const auto* reference = static_cast<const base_reference_ptr*>(field.GetAddress(member));
        return reference ? LinkText(reference->GetKey(), inside) : "(none)";
    }
    std::string text;
    field.ToString(member, text);
    size_t size = 0;
    switch (field.GetTypeCode()) {
    case TYPE_FLOAT:
        size = sizeof(float);
        break;
    case TYPE_VEC2:
        size = 2 * sizeof(float);
        break;
    case TYPE_VEC3:
        size = 3 * sizeof(float);
        break;
    case TYPE_COLOR:
        size = 4 * sizeof(float);
        break;
    default:
        break;
    }
    if (size && !field.IsVector() && !(field.GetFlags() & FIELD_FLAG_BIT))
        if (const void* at = field.GetAddress(member)) {
            unsigned char bytes[16];
            std::memcpy(bytes, at, size);
            text += " bits";
            for (size_t i = 0; i < size; ++i)
                text += " " + std::to_string(bytes[i]);
        }
    return text;
}

inline std::string EventsText(Tovik::CHierarchyObject& object,
                              const std::map<Tovik::ZULL_GUID, std::string>& inside)
{
    std::string text;
    for (Tovik::CTrigger* t = object.GetTriggerList().get(); t; t = t->GetNext().get()) {
        text += t->GetName() + "[";
        for (unsigned i = 0; i < t->GetConnectionCount(); ++i) {
            Tovik::IFunction* connection = t->GetConnection(i);
            Tovik::CallerBase* caller = connection ? connection->GetCaller(true) : nullptr;
            text += (connection ? connection->GetFunctionName() : std::string("?")) + "@" +
                    (caller ? LinkText(caller->GetTargetKey(), inside) : std::string("-")) + ";";
        }
        text += "]";
    }
    return text;
}

} // namespace CloneForms

// Each difference between the two copies, a line each, named by the place inside the copies; empty when
// they are the same.
inline std::vector<std::string> CopyDifferences(const Tovik::HierarchyObjectPtr& a,
                                                const Tovik::HierarchyObjectPtr& b)
{
    using namespace CloneForms;
    std::vector<std::string> differences;
    if (!a || !b) {
        differences.push_back(std::string("a copy is missing: ") + (a ? "" : "first ") + (b ? "" : "second"));
        return differences;
    }
    std::vector<std::pair<std::string, Tovik::HierarchyObjectPtr>> left, right;
    List(a, "", left);
    List(b, "", right);
    std::map<Tovik::ZULL_GUID, std::string> insideLeft, insideRight;
    for (const auto& [path, object] : left)
        insideLeft[*object->GetGuid()] = path;
    for (const auto& [path, object] : right)
        insideRight[*object->GetGuid()] = path;
    if (left.size() != right.size()) {
        differences.push_back("object counts " + std::to_string(left.size()) + " and " +
                              std::to_string(right.size()));
        return differences;
    }
    for (size_t i = 0; i < left.size(); ++i) {
        Tovik::CHierarchyObject& x = *left[i].second;
        Tovik::CHierarchyObject& y = *right[i].second;
        const std::string place = "'" + left[i].first + "'";
        auto differ = [&](const std::string& what, const std::string& one, const std::string& other) {
            if (one != other)
                differences.push_back(place + " " + what + ": \"" + one + "\" against \"" + other + "\"");
        };
        differ("path", left[i].first, right[i].first);
        differ("class", x.GetClassName(), y.GetClassName());
        differ("name", x.GetName(), y.GetName());
        differ("hidden", x.IsHidden() ? "1" : "0", y.IsHidden() ? "1" : "0");
        differ("events", EventsText(x, insideLeft), EventsText(y, insideRight));
        if (x.GetClass() != y.GetClass() || !x.GetClass())
            continue;
        const Tovik::CClassTypeInfo& cls = *x.GetClass();
        for (unsigned f = 0; f < cls.GetFieldCount(); ++f) {
            const Tovik::CClassField& field = *cls.GetField(f);
            differ("field \"" + field.GetFullName() + "\"", FieldText(field, x, insideLeft),
                   FieldText(field, y, insideRight));
        }
    }
    return differences;
}

// A subtree cloned under one parent by the direct clone and under another through its XML form, with the
// warnings (and errors) each clone logged.
struct SClonedBothWays {
    Tovik::HierarchyObjectPtr direct, throughXml;
    std::vector<std::string> directWarnings, xmlWarnings;
};

inline SClonedBothWays CloneBothWays(Tovik::CHierarchy& map, const Tovik::HierarchyObjectPtr& source,
                                     const Tovik::HierarchyObjectPtr& directParent,
                                     const Tovik::HierarchyObjectPtr& xmlParent)
{
    SClonedBothWays cloned;
    {
        ErrorLogCounter warnings(nullptr, Tovik::LOG_WARNING);
        cloned.direct = map.Clone(source, directParent);
        cloned.directWarnings = warnings.messages();
    }
    {
        ErrorLogCounter warnings(nullptr, Tovik::LOG_WARNING);
        cloned.throughXml = map.CloneThroughXml(source, xmlParent);
        cloned.xmlWarnings = warnings.messages();
    }
    return cloned;
}

} // namespace TovikTest

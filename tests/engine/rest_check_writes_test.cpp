// Every class of the engine whose update has a rest check, each of its fields written by name on a resting
// object: the answer the update walk keeps on the object afterwards is the object's own check, so that a
// write by a track, an action, a script or the editor never leaves an object passed by that has work.
#include "core/guid.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object.h"
#include "reflection/class_field.h"
#include "reflection/property.h"
#include "reflection/type_info.h"
#include "support/test_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace RestCheckWritesTest {

using namespace Tovik;
using namespace TovikTest;

// The object and its subtree at rest by their own checks now, whatever the walk keeps.
bool RestsByItsOwnChecks(const CHierarchyObject& object)
{
    if (!object.GetClass()->IsRestCheckedUpdate() || !object.IsAtRest())
        return false;
    for (unsigned i = 0; i < object.GetChildCount(); ++i)
        if (!RestsByItsOwnChecks(*object.GetChildObject(i)))
            return false;
    return true;
}

// The writes tried on a field: each sets another value than the one the object has.
using Write = std::function<void(IProperty&)>;

std::vector<Write> WritesFor(IProperty& property, const ZULL_GUID* target)
{
    std::vector<Write> writes;
    if (property.IsVector()) {
        if (property.GetTypeCode() == TYPE_REFERENCE) {
            if (target)
                writes.push_back([key = *target](IProperty& p) { p.InsertElementGuid(0, key); });
        } else {
            writes.push_back([](IProperty& p) { p.InsertDefaultElement(0); });
        }
        return writes;
    }
    switch (property.GetTypeCode()) {
    case TYPE_BOOL:
        writes.push_back([](IProperty& p) { p.SetBool(!p.AsBool()); });
        break;
    case TYPE_BYTE:
    case TYPE_CHAR:
    case TYPE_INT16:
    case TYPE_UINT16:
    case TYPE_INT32:
    case TYPE_UINT32: {
        // The numbers the fields that name a state or a kind take, and one past the value.
        const int now = property.AsInt();
        for (int value : {now + 1, 1, 2, 3, 4, 5})
            if (value != now)
                writes.push_back([value](IProperty& p) { p.SetInt(value); });
        break;
    }
    case TYPE_FLOAT:
    case TYPE_DOUBLE: {
        const float now = property.AsFloat();
        for (float value : {now + 1.0f, 0.5f, 0.0f})
            if (value != now)
                writes.push_back([value](IProperty& p) { p.SetFloat(value); });
        break;
    }
    case TYPE_STRING: {
        const std::string now = property.AsString();
        for (const char* value : {"x", ""})
            if (now != value)
                writes.push_back([value](IProperty& p) { p.SetString(std::string(value)); });
        break;
    }
    case TYPE_VEC2:
        writes.push_back([](IProperty& p) { p.SetVec2(p.AsVec2() + vec2{3.0f, 2.0f}); });
        break;
    case TYPE_VEC3:
        writes.push_back([](IProperty& p) {
            const vec3 now = p.AsVec3();
            p.SetVec3(vec3{now.x + 3.0f, now.y + 2.0f, now.z + 1.0f});
        });
        break;
    case TYPE_COLOR:
        writes.push_back([](IProperty& p) {
            const color now = p.AsColor();
            p.SetColor(now.a > 0.75f ? color{0.5f, 0.5f, 0.5f, 0.5f} : color{1.0f, 1.0f, 1.0f, 1.0f});
        });
        break;
    case TYPE_REFERENCE:
        if (target)
            writes.push_back([key = *target](IProperty& p) { p.SetGuid(key); });
        break;
    default:
        break;
    }
    return writes;
}

class RestCheckWritesTest : public ::testing::Test {
protected:
    TestEngine engine;
    std::shared_ptr<CHierarchy> map;
    HierarchyObjectPtr targets;
    // An object of each class a reference names, made once, to point references at; null when none of the
    // class and the classes below it can be made.
    std::map<const CTypeInfo*, HierarchyObjectPtr> targetOf;
    std::vector<std::shared_ptr<CClassTypeInfo>> classes;
    int next = 0;

    void SetUp() override
    {
        engine.Start();
        map = CHierarchy::Create(false);
        targets = map->CreateObjectByClassName("Targets", "CHierarchyObject", nullptr);
        CRTTISystem* rtti = CRTTISystem::Get();
        for (unsigned i = 0; i < rtti->GetTypeCount(); ++i)
            if (rtti->GetTypeAt(i)->IsClassRecord())
                classes.push_back(std::static_pointer_cast<CClassTypeInfo>(rtti->GetTypeAt(i)));
    }
    void TearDown() override
    {
        if (map)
            map->Shutdown();
    }

    const ZULL_GUID* TargetFor(const IProperty& property)
    {
        std::shared_ptr<CTypeInfo> type = property.GetReferencedType();
        if (!type)
            return nullptr;
        auto [it, added] = targetOf.try_emplace(type.get());
        if (added)
            for (const auto& cls : classes)
                if (cls->IsKindOf(type.get()) &&
                    cls->IsKindOfClass(CHierarchyObject::GetStaticClass().get()) &&
                    (it->second = map->CreateObjectByClassName("Target" + std::to_string(++next),
                                                               cls->GetName(), targets)))
                    break;
        return it->second ? it->second->GetGuid() : nullptr;
    }

    // A fresh object of the class, left to come to rest; null when it cannot be made or does not rest.
    HierarchyObjectPtr Resting(const CClassTypeInfo& cls)
    {
        HierarchyObjectPtr object =
            map->CreateObjectByClassName("Probe" + std::to_string(++next), cls.GetName(), nullptr);
        if (!object)
            return nullptr;
        for (int frame = 0; frame < 4 && !object->IsPassedByInUpdate(); ++frame)
            map->Update(1.0f / 30.0f);
        if (object->IsPassedByInUpdate())
            return object;
        map->DeleteObject(object);
        return nullptr;
    }
};

TEST_F(RestCheckWritesTest, AFieldWrittenByNameOnARestingObjectLeavesNoStaleRestAnswer)
{
    std::vector<std::string> resting, stale;
    int writes = 0;
    for (const auto& cls : classes) {
        if (!cls->IsRestCheckedUpdate() || !cls->IsKindOfClass(CHierarchyObject::GetStaticClass().get()))
            continue;
        HierarchyObjectPtr probe = Resting(*cls);
        if (!probe)
            continue;
        resting.push_back(cls->GetName());
        const unsigned fields = probe->GetPropertyCount();
        map->DeleteObject(probe);
        for (unsigned field = 0; field < fields; ++field) {
            // The writes the field takes, each then made on a fresh resting object.
            std::vector<Write> tried;
            if (HierarchyObjectPtr object = Resting(*cls)) {
                std::shared_ptr<IProperty> property = object->GetProperty(field);
                if (property && !(property->GetFlags() & FIELD_EVENT_SLOT) &&
                    property->GetTypeCode() > TYPE_VOID)
                    tried = WritesFor(*property, TargetFor(*property));
                map->DeleteObject(object);
            }
            for (size_t w = 0; w < tried.size(); ++w) {
                HierarchyObjectPtr object = Resting(*cls);
                if (!object)
                    break;
                std::shared_ptr<IProperty> property = object->GetProperty(field);
                tried[w](*property);
                ++writes;
                if (object->IsPassedByInUpdate() != RestsByItsOwnChecks(*object))
                    stale.push_back(cls->GetName() + " \"" + property->GetName() + "\", write " +
                                    std::to_string(w));
                map->DeleteObject(object);
            }
        }
    }
    // The probe reaches the engine's classes, the match-many gems among them.
    EXPECT_GT(resting.size(), 300u);
    EXPECT_NE(std::find(resting.begin(), resting.end(), "CMMGem"), resting.end());
    std::string list;
    for (const std::string& entry : stale)
        list += "\n" + entry;
    EXPECT_TRUE(stale.empty()) << stale.size() << " stale answers of " << writes << " writes on "
                               << resting.size() << " classes:" << list;
}

} // namespace RestCheckWritesTest

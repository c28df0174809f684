// Object lists by naming, event firing and condition checks over them, the pre-order walk and the class
// queries of objects.
#include "hierarchy/hierarchy_lists.h"

#include "hierarchy/hierarchy_object.h"
#include "hierarchy/hierarchy_services.h"
#include "reflection/class_field.h"
#include "reflection/type_info.h"

namespace Tovik {

std::shared_ptr<IHierarchyObject> CHierarchyObjectCollection::GetAt(uint32_t index) const
{
    return m_Items[index];
}

std::shared_ptr<CHierarchyObjectCollection>
CollectFieldObjectsOfClass(const std::shared_ptr<CHierarchyObject>& owner,
                           const std::shared_ptr<CClassField>& field,
                           const std::shared_ptr<CClassTypeInfo>& cls)
{
    auto result = std::make_shared<CHierarchyObjectCollection>();
    if (!owner || !field)
        return result;
    auto accept = [&](const HierarchyObjectPtr& candidate) {
        if (candidate && (!cls || candidate->IsKindOf(cls)))
            result->Add(candidate);
    };
    const std::string& listName = field->GetName();
    if (HierarchyObjectPtr folder = owner->FindChild(listName)) {
        for (unsigned i = 0; i < folder->GetChildCount(); ++i)
            accept(folder->GetChildObject(i));
    }
    const std::string prefix = listName + "_";
    for (unsigned i = 0; i < owner->GetChildCount(); ++i) {
        HierarchyObjectPtr child = owner->GetChildObject(i);
        if (child && child->GetName().compare(0, prefix.size(), prefix) == 0)
            accept(child);
    }
    return result;
}

std::shared_ptr<CHierarchyObjectCollection>
CollectFieldObjects(const std::shared_ptr<CHierarchyObject>& owner, const std::shared_ptr<CClassField>& field)
{
    return CollectFieldObjectsOfClass(owner, field, nullptr);
}

bool CHierarchyObject::FireEvent(const std::string& eventName)
{
    auto cls = GetClass();
    auto field = cls ? cls->FindFieldByName(eventName, "Events") : nullptr;
    auto list = CollectFieldObjects(GetSelfObject(), field);
    const auto& fire = GetHierarchyServices().fireAction;
    bool result = false;
    for (int i = 0; i < int(list->Count()); ++i) {
        if (!fire)
            break;
        if (fire(list->GetObjectAt(uint32_t(i))) == LOGIC_TRUE)
            result = true;
    }
    return result;
}

bool CHierarchyObject::CheckConditions(const std::string& listName, bool allMustHold)
{
    auto cls = GetClass();
    auto field = cls ? cls->FindFieldByName(listName, "") : nullptr;
    auto list = CollectFieldObjects(GetSelfObject(), field);
    if (list->Count() == 0)
        return true;
    const auto& check = GetHierarchyServices().checkCondition;
    for (int i = 0; i < int(list->Count()); ++i) {
        int r = check ? check(list->GetObjectAt(uint32_t(i))) : LOGIC_NOT_APPLICABLE;
        if (r == LOGIC_NOT_APPLICABLE)
            continue;
        if (allMustHold && r == LOGIC_FALSE)
            return false;
        if (!allMustHold && r == LOGIC_TRUE)
            return true;
    }
    return allMustHold;
}

std::shared_ptr<CHierarchyObjectCollection>
CHierarchyObject::FindObjectsOfClass(const std::shared_ptr<CClassTypeInfo>& cls)
{
    if (!cls)
        return nullptr;
    auto result = std::make_shared<CHierarchyObjectCollection>();
    struct Visitor {
        const std::shared_ptr<CClassTypeInfo>& cls;
        CHierarchyObjectCollection& out;
        void Visit(const HierarchyObjectPtr& o)
        {
            if (o->IsKindOf(cls))
                out.Add(o);
            for (unsigned i = 0; i < o->GetChildCount(); ++i)
                Visit(o->GetChildObject(i));
        }
    } visitor{cls, *result};
    if (auto self = GetSelfObject())
        visitor.Visit(self);
    return result;
}

void FillClassList(std::vector<std::string>& values, const char* baseName)
{
    values.clear();
    values.push_back("...");
    auto base = FindClassByName(baseName);
    CRTTISystem* rtti = CRTTISystem::Get();
    if (!base || !rtti)
        return;
    for (unsigned i = 0; i < rtti->GetTypeCount(); ++i) {
        const auto& type = rtti->GetTypeAt(i);
        if (type && type != base && type->IsClassRecord() && type->IsKindOf(base))
            values.push_back(type->GetName());
    }
}

void MakeActionClassList(std::vector<std::string>& values, CRttiClass*)
{
    FillClassList(values, "CActionLogic");
}

void MakeConditionClassList(std::vector<std::string>& values, CRttiClass*)
{
    FillClassList(values, "CCondition");
}

CHierarchyIterator::CHierarchyIterator(const std::shared_ptr<CHierarchyObject>& start) : m_Current(start)
{
    m_Pending.reserve(128);
    if (start)
        PushChildren(start);
}

void CHierarchyIterator::PushChildren(const std::shared_ptr<CHierarchyObject>& object)
{
    for (unsigned i = object->GetChildCount(); i-- > 0;)
        m_Pending.push_back(object->GetChildObject(i));
}

void CHierarchyIterator::Next()
{
    if (m_Pending.empty()) {
        m_Current.reset();
        return;
    }
    while (!m_Pending.empty()) {
        m_Current = m_Pending.back();
        m_Pending.pop_back();
        if (auto live = m_Current.lock()) {
            PushChildren(live);
            return;
        }
    }
}

} // namespace Tovik

// Copies of object subtrees through the XML and raw object forms, and the change of an object's class
// that keeps its name, GUID, place, shared field values, connections and children.
#include "hierarchy/hierarchy.h"

#include "core/stream_memory.h"
#include "core/xml.h"
#include "hierarchy/hierarchy_locks.h"
#include "hierarchy/hierarchy_object.h"
#include "platform/thread.h"
#include "reflection/property.h"
#include "reflection/trigger.h"

#include <cstring>

namespace Tovik {

namespace {
void EnterCopy(CHierarchy& hierarchy, const HierarchyObjectPtr& copy)
{
    if (!copy || !hierarchy.IsActive())
        return;
    std::vector<HierarchyObjectPtr> all;
    CHierarchy::CollectSubtree(copy, all);
    for (const auto& o : all)
        o->Enter();
}

// Each object of the copy takes what its form did not carry from its source, the two trees walked side by
// side: children by index while both have as many, else by name (a child left out of the copy, as an
// editor-only one in a game, has no partner).
void HandOverCopiedState(CHierarchyObject& source, CHierarchyObject& copy)
{
    copy.TakeCopiedState(source);
    const unsigned count = source.GetChildCount();
    if (count == copy.GetChildCount()) {
        for (unsigned i = 0; i < count; ++i)
            if (HierarchyObjectPtr from = source.GetChildObject(i), to = copy.GetChildObject(i); from && to)
                HandOverCopiedState(*from, *to);
        return;
    }
    for (unsigned i = 0; i < count; ++i)
        if (HierarchyObjectPtr from = source.GetChildObject(i))
            if (HierarchyObjectPtr to = copy.FindChild(from->GetName()))
                HandOverCopiedState(*from, *to);
}

// Stores the source with `save` and reads it back under the parent with `load`; the copy is the one new
// child. Under the source's own parent the source is stored under a passing "_cloned" name.
template <class Save, class Load>
HierarchyObjectPtr CopyUnder(CHierarchy& hierarchy, const HierarchyObjectPtr& source,
                             const HierarchyObjectPtr& parent, SLoadContext& context, Save save, Load load)
{
    const unsigned before = parent->GetChildCount();
    SLoadContext loadContext;
    loadContext.wantReplacer = context.wantReplacer;
    const bool sameParent = source->GetParentObject() == parent;
    const std::string name = source->GetName();
    if (sameParent)
        source->SetName(name + "_cloned");
    save();
    if (sameParent)
        source->SetName(name);
    load(loadContext);
    context.replacer = loadContext.replacer;
    if (parent->GetChildCount() != before + 1)
        return nullptr;
    HierarchyObjectPtr copy = parent->GetChildObject(before);
    if (copy)
        HandOverCopiedState(*source, *copy);
    EnterCopy(hierarchy, copy);
    return copy;
}

// The maps of a clone's source and parent; false when either is missing or belongs to no map.
bool MapsOf(const HierarchyObjectPtr& source, const HierarchyObjectPtr& parent,
            std::shared_ptr<CHierarchy>& from, std::shared_ptr<CHierarchy>& to)
{
    if (!source || !parent)
        return false;
    from = source->GetOwner();
    to = parent->GetOwner();
    return from && to;
}

// The object and its subtree in preorder, as its XML form would hold them: each with its name as the form
// keeps it (up to a NUL) and where its subtree ends.
void ListCopySources(const HierarchyObjectPtr& object, std::string name,
                     std::vector<CHierarchy::SCopySource>& order)
{
    name.resize(std::strlen(name.c_str()));
    const size_t at = order.size();
    order.push_back({object, std::move(name), 0});
    for (unsigned i = 0; i < object->GetChildCount(); ++i)
        if (HierarchyObjectPtr child = object->GetChildObject(i))
            ListCopySources(child, child->GetName(), order);
    order[at].end = order.size();
}

// True when the object's class or one of its bases bears the name.
bool IsKindOfName(const CHierarchyObject& object, const std::string& name)
{
    for (auto cls = object.GetClass(); cls; cls = cls->GetBaseClass())
        if (cls->GetName() == name)
            return true;
    return false;
}
} // namespace

HierarchyObjectPtr CHierarchy::Clone(const HierarchyObjectPtr& source, const HierarchyObjectPtr& parent,
                                     SLoadContext& context)
{
    std::shared_ptr<CHierarchy> sourceHierarchy, targetHierarchy;
    if (!MapsOf(source, parent, sourceHierarchy, targetHierarchy))
        return nullptr;
    // The form of a root is read as its children; a copy put inside its own source would meet itself in
    // the walk, where the form was written before the copy began: both take the form.
    if (source->GetClassName() == "CHierarchyRoot" || parent == source || parent->IsDescendantOf(source))
        return CloneThroughXml(source, parent, context);
    std::vector<SCopySource> order;
    return CopyUnder(
        *this, source, parent, context,
        [&] {
            // As a save of the form does.
            sourceHierarchy->SetModified(false);
            ListCopySources(source, source->GetName(), order);
        },
        [&](SLoadContext& load) { targetHierarchy->LoadCopy(order, parent, load); });
}

HierarchyObjectPtr CHierarchy::Clone(const HierarchyObjectPtr& source, const HierarchyObjectPtr& parent)
{
    SLoadContext context;
    return Clone(source, parent, context);
}

HierarchyObjectPtr CHierarchy::CloneThroughXml(const HierarchyObjectPtr& source,
                                               const HierarchyObjectPtr& parent, SLoadContext& context)
{
    std::shared_ptr<CHierarchy> sourceHierarchy, targetHierarchy;
    if (!MapsOf(source, parent, sourceHierarchy, targetHierarchy))
        return nullptr;
    auto node = CreateXmlNode();
    return CopyUnder(
        *this, source, parent, context, [&] { sourceHierarchy->SaveObjectXml(node, source, true); },
        [&](SLoadContext& load) { targetHierarchy->LoadXmlTree(node, parent, load); });
}

HierarchyObjectPtr CHierarchy::CloneThroughXml(const HierarchyObjectPtr& source,
                                               const HierarchyObjectPtr& parent)
{
    SLoadContext context;
    return CloneThroughXml(source, parent, context);
}

HierarchyObjectPtr CHierarchy::CloneRaw(const HierarchyObjectPtr& source, const HierarchyObjectPtr& parent,
                                        SLoadContext& context)
{
    if (!source || !parent)
        return nullptr;
    std::vector<unsigned char> buffer;
    return CopyUnder(
        *this, source, parent, context,
        [&] {
            auto writer = std::make_shared<CMemoryStreamWriter>(buffer);
            SaveObjectRaw(writer, source);
        },
        [&](SLoadContext& load) {
            auto reader = std::make_shared<CMemoryStreamReader>(buffer, "");
            LoadRawObjects(reader, parent, load);
        });
}

HierarchyObjectPtr CHierarchy::CloneRaw(const HierarchyObjectPtr& source, const HierarchyObjectPtr& parent)
{
    SLoadContext context;
    return CloneRaw(source, parent, context);
}

HierarchyObjectPtr CHierarchy::ChangeClass(const HierarchyObjectPtr& object, std::string className)
{
    if (!object)
        return nullptr;
    if (object->GetClassName() == className)
        return object;
    HierarchyObjectPtr parent = object->GetParentObject();
    int index = 0, count = 0;
    if (parent) {
        index = std::max(0, parent->GetChildIndex(object));
        count = int(parent->GetChildCount());
    }
    const std::string name = object->GetName();
    const ZULL_GUID guid = *object->GetGuid();
    // Creation registers the new object under the old GUID; when the class is unknown the old object
    // stays where it is and keeps its registration.
    auto created = CreateLoadedObject(guid, name, className, parent, false);
    if (!created)
        return nullptr;
    for (int pass = 0; pass < 2; ++pass) {
        for (unsigned i = 0; i < created->GetPropertyCount(); ++i) {
            auto target = created->GetProperty(i);
            if (!target)
                continue;
            auto source = object->FindProperty(target->GetName(), target->GetPrefix());
            if (source && source->GetKind() == target->GetKind())
                if (auto value = source->GetValueCopy())
                    target->SetVariant(value);
        }
    }
    for (CTrigger* t = object->GetTriggerList().get(); t; t = t->GetNext().get()) {
        auto mine = created->AcquireTrigger(t->GetName(), t->GetFunctionType());
        if (mine)
            mine->CopyConnections(object->GetTrigger(t->GetDefinition()), true);
    }
    while (object->GetChildCount() > 0) {
        HierarchyObjectPtr child = object->GetChildObject(0);
        bool move = !child->IsHidden() || IsKindOfName(*created, child->GetName()) ||
                    created->FindProperty(child->GetName(), "Events") != nullptr;
        if (move && Reparent(child, created, false))
            continue;
        // A dropped child goes with its subtree, so no parent/child cycle outlives it.
        CScopedLock lock(GetHierarchyLoadLock());
        DeleteObjectInternal(child, true);
        if (object->GetChildCount() > 0 && object->GetChildObject(0) == child)
            object->RemoveChildAt(0);
    }
    {
        CScopedLock lock(GetHierarchyLoadLock());
        DeleteObjectInternal(object, false);
    }
    created->SetName(name);
    if (parent)
        for (int i = 0; i < count - index - 1; ++i)
            created->MoveUp();
    return created;
}

} // namespace Tovik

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

namespace {

// An owner with fewer children than this has its lists found by their names each time: a few names read
// cost less than the kept record's memory, which a walk over many owners finds cold.
constexpr unsigned kKeptListChildren = 8;

// The child count without a virtual call: no hierarchy object counts its children otherwise.
inline unsigned ChildCount(const CHierarchyObject& parent)
{
    return parent.CHierarchyObject::GetChildCount();
}

// The index after the member just visited at index: where it sits now when the visit moved it, the same
// index when the visit took it out of the list (the member behind it has moved up into its place).
unsigned FindNextIndex(const CHierarchyObject& parent, unsigned index, const CHierarchyObject* visited)
{
    for (unsigned i = 0; i < ChildCount(parent); ++i)
        if (parent.GetChildObject(i).get() == visited)
            return i + 1;
    return index;
}

inline unsigned NextIndex(const CHierarchyObject& parent, unsigned index, const CHierarchyObject* visited)
{
    // Nearly always the list is as it was.
    if (index < ChildCount(parent) && parent.GetChildObject(index).get() == visited)
        return index + 1;
    return FindNextIndex(parent, index, visited);
}

// The name is the list name followed by "_" and more.
inline bool IsPrefixedMember(const std::string& name, std::string_view listName)
{
    return name.size() > listName.size() && name[listName.size()] == '_' &&
           std::string_view(name).substr(0, listName.size()) == listName;
}

} // namespace

namespace {

// The children of the folder in list order from the position start on.
bool VisitFolderFrom(const CHierarchyObject& folder, unsigned start, ListMemberVisit visit, void* context)
{
    for (unsigned j = start; j < ChildCount(folder);) {
        const HierarchyObjectPtr& member = folder.GetChildObject(j);
        const CHierarchyObject* visited = member.get();
        if (visited && !visit(context, member))
            return false;
        j = NextIndex(folder, j, visited);
    }
    return true;
}

// The children of the owner's child at that position, the list's folder, in list order.
bool VisitFolder(const CHierarchyObject& owner, unsigned at, ListMemberVisit visit, void* context)
{
    // Held, so that a member's work cannot free the folder under the walk.
    const HierarchyObjectPtr folder = owner.GetChildObject(at);
    return !folder || VisitFolderFrom(*folder, 0, visit, context);
}

// The owner's children named the list name, "_" and more, from the position start on, by their names.
bool VisitPrefixedByName(const CHierarchyObject& owner, std::string_view listName, unsigned start,
                         ListMemberVisit visit, void* context)
{
    for (unsigned i = start; i < ChildCount(owner);) {
        const HierarchyObjectPtr& child = owner.GetChildObject(i);
        const CHierarchyObject* visited = child.get();
        if (!visited || !IsPrefixedMember(child->GetName(), listName)) {
            ++i;
            continue;
        }
        if (!visit(context, child))
            return false;
        i = NextIndex(owner, i, visited);
    }
    return true;
}

// The owner's prefixed members at the positions found at generation. While the children stay as they
// were found, the positions hold; once a visit changes them, the walk goes on by name after the member it
// visited, where that member now sits.
bool VisitPrefixedAt(const CHierarchyObject& owner, std::string_view listName,
                     const std::vector<uint32_t>& prefixed, uint32_t generation, ListMemberVisit visit,
                     void* context)
{
    for (size_t k = 0; k < prefixed.size(); ++k) {
        const unsigned i = prefixed[k];
        const HierarchyObjectPtr& child = owner.GetChildObject(i);
        const CHierarchyObject* visited = child.get();
        if (!visit(context, child))
            return false;
        if (owner.GetChildGeneration() != generation)
            return VisitPrefixedByName(owner, listName, NextIndex(owner, i, visited), visit, context);
    }
    return true;
}

} // namespace

bool VisitListMembers(const CHierarchyObject& owner, std::string_view listName, ListMemberVisit visit,
                      void* context)
{
    // The members as the owner keeps them found, when it has enough children for a scan of their names to
    // cost more than reading what it keeps; else (and for an owner that keeps no more lists) by their names.
    const CHierarchyObject::SListMembers* kept =
        ChildCount(owner) >= kKeptListChildren ? owner.FindListMembers(listName) : nullptr;
    int folder = -1;
    // Without them, one pass over the names finds the folder and where the first prefixed member sits
    // (none: past the end); while the children stay the same, the prefixed walk starts there.
    unsigned firstPrefixed = 0;
    const uint32_t scanned = owner.GetChildGeneration();
    if (kept) {
        folder = kept->folder;
    } else {
        const unsigned count = ChildCount(owner);
        firstPrefixed = count;
        for (unsigned i = 0; i < count && (folder < 0 || firstPrefixed == count); ++i) {
            const HierarchyObjectPtr& child = owner.GetChildObject(i);
            if (!child)
                continue;
            const std::string& name = child->GetName();
            if (folder < 0 && name == listName)
                folder = int(i);
            else if (firstPrefixed == count && IsPrefixedMember(name, listName))
                firstPrefixed = i;
        }
    }
    if (folder >= 0) {
        if (!VisitFolder(owner, unsigned(folder), visit, context))
            return false;
        // The folder's members may have changed the owner's children.
        if (owner.GetChildGeneration() != scanned) {
            firstPrefixed = 0;
            if (kept)
                kept = owner.FindListMembers(listName);
        }
    }
    if (!kept)
        return VisitPrefixedByName(owner, listName, firstPrefixed, visit, context);
    return VisitPrefixedAt(owner, listName, kept->prefixed, kept->generation, visit, context);
}

bool VisitListMembersAfter(const CHierarchyObject& owner, std::string_view listName,
                           const CHierarchyObject* folder, unsigned index, const CHierarchyObject* visited,
                           ListMemberVisit visit, void* context)
{
    if (folder) {
        if (!VisitFolderFrom(*folder, NextIndex(*folder, index, visited), visit, context))
            return false;
        return VisitPrefixedByName(owner, listName, 0, visit, context);
    }
    return VisitPrefixedByName(owner, listName, NextIndex(owner, index, visited), visit, context);
}

void CKeptListMembers::AddMember(CHierarchyObject& object, uint32_t index)
{
    const SMember member{&object, Typed(object), index};
    if (m_count < kInlineMembers) {
        m_inline[m_count++] = member;
        return;
    }
    if (m_count++ == kInlineMembers)
        m_spilled.assign(m_inline, m_inline + kInlineMembers);
    m_spilled.push_back(member);
}

bool CKeptListMembers::GatherAgain(const CHierarchyObject& owner, std::string_view listName)
{
    ++m_gathering;
    m_owner = nullptr;
    m_folder = nullptr;
    m_folderMembers = 0;
    m_count = 0;
    m_spilled.clear();
    // The first child named like the list is its folder, whose members come first.
    for (unsigned i = 0; i < ChildCount(owner) && !m_folder; ++i) {
        CHierarchyObject* child = owner.GetChildObject(i).get();
        if (child && child->GetName() == listName) {
            m_folder = child;
            m_folderIndex = i;
        }
    }
    if (m_folder) {
        for (unsigned j = 0; j < ChildCount(*m_folder); ++j)
            if (CHierarchyObject* member = m_folder->GetChildObject(j).get())
                AddMember(*member, j);
        m_folderMembers = m_count;
        m_folderGeneration = m_folder->GetChildGeneration();
    }
    for (unsigned i = 0; i < ChildCount(owner); ++i) {
        CHierarchyObject* child = owner.GetChildObject(i).get();
        if (!child)
            continue;
        const std::string& name = child->GetName();
        // A name the class answers otherwise changes without the owner's generation.
        if (&name != &child->CHierarchyObject::GetName()) {
            m_folder = nullptr;
            m_count = 0;
            return false;
        }
        if (IsPrefixedMember(name, listName))
            AddMember(*child, i);
    }
    m_owner = &owner;
    m_generation = owner.GetChildGeneration();
    return true;
}

std::shared_ptr<CHierarchyObject> CKeptListMembers::HoldFolder(const CHierarchyObject& owner) const
{
    return owner.GetChildObject(m_folderIndex);
}

const HierarchyObjectPtr* FindParentSlot(const CHierarchyObject& object, unsigned& hint)
{
    const CHierarchyObject* parent = object.GetParentObject().get();
    if (!parent)
        return nullptr;
    const unsigned count = ChildCount(*parent);
    if (hint < count && parent->GetChildObject(hint).get() == &object)
        return &parent->GetChildObject(hint);
    for (unsigned i = 0; i < count; ++i) {
        if (parent->GetChildObject(i).get() == &object) {
            hint = i;
            return &parent->GetChildObject(i);
        }
    }
    return nullptr;
}

std::shared_ptr<CHierarchyObjectCollection>
CollectFieldObjectsOfClass(const std::shared_ptr<CHierarchyObject>& owner,
                           const std::shared_ptr<CClassField>& field,
                           const std::shared_ptr<CClassTypeInfo>& cls)
{
    auto result = std::make_shared<CHierarchyObjectCollection>();
    if (!owner || !field)
        return result;
    VisitListMembers(*owner, field->GetName(), [&](const HierarchyObjectPtr& member) {
        if (!cls || member->IsKindOf(cls))
            result->Add(member);
        return true;
    });
    return result;
}

std::shared_ptr<CHierarchyObjectCollection>
CollectFieldObjects(const std::shared_ptr<CHierarchyObject>& owner, const std::shared_ptr<CClassField>& field)
{
    return CollectFieldObjectsOfClass(owner, field, nullptr);
}

bool CHierarchyObject::FireEvent(const std::string& eventName)
{
    const CClassTypeInfo* cls = GetClass().get();
    if (!cls || !cls->FindFieldByName(eventName, "Events"))
        return false;
    return FireDeclaredEvent(eventName);
}

bool CHierarchyObject::FireDeclaredEvent(std::string_view eventName)
{
    return FireListActions(*this, eventName, nullptr);
}

bool FireListActions(const CHierarchyObject& owner, std::string_view eventName, CKeptListMembers* kept)
{
    IHierarchyLogic* logic = HierarchyLogic();
    if (!logic)
        return false;
    bool result = false;
    auto fire = [&](const HierarchyObjectPtr& member) {
        // The action may change the tree (even drop itself from it) while it runs.
        const HierarchyObjectPtr action = member;
        if (logic->FireAction(action) == LOGIC_TRUE)
            result = true;
        return true;
    };
    if (kept)
        kept->Visit(owner, eventName, fire);
    else
        VisitListMembers(owner, eventName, fire);
    return result;
}

bool CheckListConditions(const CHierarchyObject& owner, std::string_view listName, bool allMustHold)
{
    IHierarchyLogic* logic = HierarchyLogic();
    bool any = false;
    bool answer = allMustHold;
    auto check = [&](const HierarchyObjectPtr& member) {
        any = true;
        const int r = logic ? logic->CheckCondition(member) : LOGIC_NOT_APPLICABLE;
        if (r == LOGIC_NOT_APPLICABLE)
            return true;
        if (allMustHold && r == LOGIC_FALSE) {
            answer = false;
            return false;
        }
        if (!allMustHold && r == LOGIC_TRUE) {
            answer = true;
            return false;
        }
        return true;
    };
    VisitListMembers(owner, listName, check);
    return any ? answer : true;
}

bool CHierarchyObject::CheckConditions(const std::string& listName, bool allMustHold)
{
    const CClassTypeInfo* cls = GetClass().get();
    if (!cls || !cls->FindFieldByName(listName, ""))
        return true;
    return CheckListConditions(*this, listName, allMustHold);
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

namespace {
int g_storyOwnLists = 0;
} // namespace

CStoryOwnListScope::CStoryOwnListScope()
{
    ++g_storyOwnLists;
}

CStoryOwnListScope::~CStoryOwnListScope()
{
    --g_storyOwnLists;
}

bool IsStoryOwnListRunning()
{
    return g_storyOwnLists > 0;
}

} // namespace Tovik

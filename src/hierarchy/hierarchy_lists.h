// Named object lists (members found by naming under the owner), the ordered snapshot collections that
// list and class queries hand out, and CHierarchyIterator, the pre-order walk over weak pointers.
#pragma once

#include "hierarchy/hierarchy_object.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Tovik {

class CClassField;
class CClassTypeInfo;
class CHierarchyObject;
class IHierarchyObject;

class IHierarchyObjectCollection {
public:
    virtual ~IHierarchyObjectCollection() = default;
    virtual uint32_t Count() const = 0;
    // No bounds check: callers stay below Count().
    virtual std::shared_ptr<IHierarchyObject> GetAt(uint32_t index) const = 0;
};

// A snapshot: holds its members strongly, later changes to the tree do not change it.
class CHierarchyObjectCollection : public IHierarchyObjectCollection {
public:
    uint32_t Count() const override { return uint32_t(m_Items.size()); }
    std::shared_ptr<IHierarchyObject> GetAt(uint32_t index) const override;
    const std::shared_ptr<CHierarchyObject>& GetObjectAt(uint32_t index) const { return m_Items[index]; }
    void Add(const std::shared_ptr<CHierarchyObject>& object) { m_Items.push_back(object); }

private:
    std::vector<std::shared_ptr<CHierarchyObject>> m_Items;
};

// Walks the members of the list named listName under owner in list order, in place (no collection is
// built): the children of the owner's first child named like the list, then the owner's children whose
// names start with the list name and "_". The walk stops at the first visit that answers false and then
// answers false itself. The member is handed out as it sits in the tree: a visit whose work may change the
// tree holds its own copy first. When a visit changes the list, the walk goes on after the visited member
// where it now sits: a member taken out before its turn is not visited, one added behind is.
using ListMemberVisit = bool (*)(void* context, const std::shared_ptr<CHierarchyObject>& member);
bool VisitListMembers(const CHierarchyObject& owner, std::string_view listName, ListMemberVisit visit,
                      void* context);
// The visit that calls the callable of type V its context points to.
template <class V> bool CallListMemberVisit(void* context, const std::shared_ptr<CHierarchyObject>& member)
{
    return (*static_cast<V*>(context))(member);
}
template <class Visit>
bool VisitListMembers(const CHierarchyObject& owner, std::string_view listName, Visit&& visit)
{
    using V = std::remove_reference_t<Visit>;
    return VisitListMembers(owner, listName, &CallListMemberVisit<V>,
                            const_cast<void*>(static_cast<const void*>(&visit)));
}

// Goes on with the walk of the list named listName under owner after a visit that changed the tree, as
// VisitListMembers goes on after it: after the visited member where it now sits, from index among the
// children of folder when the member was the folder's (then the owner's members named the list name, "_"
// and more), else from index among the owner's children.
bool VisitListMembersAfter(const CHierarchyObject& owner, std::string_view listName,
                           const CHierarchyObject* folder, unsigned index, const CHierarchyObject* visited,
                           ListMemberVisit visit, void* context);

// One list of one owner as the owner keeps it for the walks it makes again and again (an action's guards,
// read at every check and every hint probe): the members themselves in list order, each with the pointer
// the keeper's cast gives it (null for a member the keeper does not take), gathered by their names once and
// kept while the owner's children and those of the list's folder stay the same (their child generations),
// so that a walk then reads no names, asks no classes and takes no references. The walk is
// VisitListMembers' own: the same members in the same order, the same answer to a visit that changes the
// list. Where a child's name is not its own (a class answers another), the walk finds them by name.
class CKeptListMembers {
public:
    using MemberCast = void* (*)(CHierarchyObject& member);

    // No cast: the pointer is the member's own.
    explicit CKeptListMembers(MemberCast cast = nullptr) : m_cast(cast) {}
    CKeptListMembers(const CKeptListMembers&) = delete;
    CKeptListMembers& operator=(const CKeptListMembers&) = delete;

    // Walks the members: visit(typed) with each member's cast pointer, stopping at the first visit that
    // answers false and then answering false itself.
    template <class F> bool Walk(const CHierarchyObject& owner, std::string_view listName, F&& visit);
    // The same walk for a keeper without a cast, visit(member) with each member held: for visits that
    // hold the member anyway (an action fired may drop itself from the tree).
    template <class F> bool Visit(const CHierarchyObject& owner, std::string_view listName, F&& visit)
    {
        return Walk(owner, listName, [&](void* typed) {
            const std::shared_ptr<CHierarchyObject> member =
                static_cast<CHierarchyObject*>(typed)->GetSelfObject();
            return visit(member);
        });
    }

private:
    struct SMember {
        CHierarchyObject* object;
        void* typed;
        // The position among the folder's children (the first m_folderMembers members) or the owner's.
        uint32_t index;
    };

    // Up to this many members are kept in the record itself, read with the keeper, without a pointer to
    // follow.
    static constexpr uint32_t kInlineMembers = 3;

    const SMember* Members() const { return m_count <= kInlineMembers ? m_inline : m_spilled.data(); }
    void AddMember(CHierarchyObject& object, uint32_t index);
    void* Typed(CHierarchyObject& member) const { return m_cast ? m_cast(member) : &member; }
    bool Holds(const CHierarchyObject& owner) const
    {
        return m_owner == &owner && m_generation == owner.GetChildGeneration() &&
               (!m_folder || m_folderGeneration == m_folder->GetChildGeneration());
    }
    // True when the members hold for owner's children as they are now (gathered again when they changed);
    // false when they cannot be kept.
    bool Gather(const CHierarchyObject& owner, std::string_view listName)
    {
        return Holds(owner) || GatherAgain(owner, listName);
    }
    bool GatherAgain(const CHierarchyObject& owner, std::string_view listName);
    // The folder held for a walk that reads its members (a visit may take it out of the tree).
    std::shared_ptr<CHierarchyObject> HoldFolder(const CHierarchyObject& owner) const;
    template <class F>
    bool WalkWithFolder(const CHierarchyObject& owner, std::string_view listName, F& visit);
    // The walk by name, for a list that cannot be kept.
    template <class F> bool WalkByName(const CHierarchyObject& owner, std::string_view listName, F& visit)
    {
        auto each = [&](const std::shared_ptr<CHierarchyObject>& member) { return visit(Typed(*member)); };
        return VisitListMembers(owner, listName, each);
    }
    template <class F>
    bool WalkAfter(const CHierarchyObject& owner, std::string_view listName, const CHierarchyObject* folder,
                   const SMember& visited, F& visit)
    {
        auto each = [&](const std::shared_ptr<CHierarchyObject>& member) { return visit(Typed(*member)); };
        return VisitListMembersAfter(owner, listName, folder, visited.index, visited.object,
                                     &CallListMemberVisit<decltype(each)>, &each);
    }

    MemberCast m_cast;
    const CHierarchyObject* m_owner = nullptr;
    uint32_t m_generation = 0;
    const CHierarchyObject* m_folder = nullptr;
    unsigned m_folderIndex = 0;
    uint32_t m_folderGeneration = 0;
    // Counts the gatherings, so that a walk tells one made by a visit from its own.
    uint32_t m_gathering = 0;
    uint32_t m_folderMembers = 0;
    uint32_t m_count = 0;
    SMember m_inline[kInlineMembers] = {};
    std::vector<SMember> m_spilled;
};

// The actions of the event list of that name under owner fired through the hierarchy's logic in list
// order, as FireDeclaredEvent fires them; true when one of them ran. With kept, the list's members are
// read from it.
bool FireListActions(const CHierarchyObject& owner, std::string_view eventName, CKeptListMembers* kept);

template <class F>
bool CKeptListMembers::Walk(const CHierarchyObject& owner, std::string_view listName, F&& visit)
{
    if (!Gather(owner, listName))
        return WalkByName(owner, listName, visit);
    if (m_folderMembers)
        return WalkWithFolder(owner, listName, visit);
    // Only the owner's children can change these members; a visit that gathers them again has changed them.
    const uint32_t count = m_count;
    const uint32_t gathering = m_gathering;
    const uint32_t generation = m_generation;
    const SMember* members = Members();
    for (uint32_t k = 0; k < count; ++k) {
        const SMember member = members[k];
        if (!visit(member.typed))
            return false;
        if (gathering != m_gathering || generation != owner.GetChildGeneration())
            return WalkAfter(owner, listName, nullptr, member, visit);
    }
    return true;
}

template <class F>
bool CKeptListMembers::WalkWithFolder(const CHierarchyObject& owner, std::string_view listName, F& visit)
{
    const uint32_t count = m_count;
    const uint32_t gathering = m_gathering;
    const std::shared_ptr<CHierarchyObject> folder = HoldFolder(owner);
    const SMember* members = Members();
    for (uint32_t k = 0; k < count; ++k) {
        const SMember member = members[k];
        if (!visit(member.typed))
            return false;
        if (gathering != m_gathering || !Holds(owner))
            return WalkAfter(owner, listName, k < m_folderMembers ? folder.get() : nullptr, member, visit);
    }
    return true;
}

// The pointer by which the object's parent holds it, read in place (no reference is taken): for a caller
// that hands the object on as a pointer to work that does not change the parent's children. hint is the
// position it was found at last, looked at first and kept up to date. Null for an object without a parent.
const std::shared_ptr<CHierarchyObject>* FindParentSlot(const CHierarchyObject& object, unsigned& hint);

// The condition list of that name under owner through the hierarchy's condition hook: with allMustHold
// set false at the first false condition, else true at the first true one; members the hook does not take
// are passed over; an empty list gives true.
bool CheckListConditions(const CHierarchyObject& owner, std::string_view listName, bool allMustHold);

// The members of the list named by field under owner (the members VisitListMembers walks), held in a
// snapshot. Never empty pointer.
std::shared_ptr<CHierarchyObjectCollection>
CollectFieldObjects(const std::shared_ptr<CHierarchyObject>& owner,
                    const std::shared_ptr<CClassField>& field);
// The same, keeping members whose class is cls or derives from it (no cls: every member).
std::shared_ptr<CHierarchyObjectCollection>
CollectFieldObjectsOfClass(const std::shared_ptr<CHierarchyObject>& owner,
                           const std::shared_ptr<CClassField>& field,
                           const std::shared_ptr<CClassTypeInfo>& cls);

// Editor value lists of event lists and condition lists: "..." and the classes derived from the action
// base "CActionLogic" or the condition base "CCondition".
// "..." followed by the name of every class derived from the named one (not the class itself).
void FillClassList(std::vector<std::string>& values, const char* baseName);
void MakeActionClassList(std::vector<std::string>& values, class CRttiClass* object);
void MakeConditionClassList(std::vector<std::string>& values, class CRttiClass* object);

class CHierarchyIterator {
public:
    explicit CHierarchyIterator(const std::shared_ptr<CHierarchyObject>& start);
    std::shared_ptr<CHierarchyObject> Current() const { return m_Current.lock(); }
    void Next();

private:
    void PushChildren(const std::shared_ptr<CHierarchyObject>& object);

    std::weak_ptr<CHierarchyObject> m_Current;
    std::vector<std::weak_ptr<CHierarchyObject>> m_Pending;
};

// While one lives, the lists fired are the story's own (a place's first enter, a timer's end), not an
// answer to something the player did: what they ask the player stays to be asked until it is answered,
// as nothing fires them again after a restart. Main thread only; scopes nest.
class CStoryOwnListScope {
public:
    CStoryOwnListScope();
    ~CStoryOwnListScope();
    CStoryOwnListScope(const CStoryOwnListScope&) = delete;
    CStoryOwnListScope& operator=(const CStoryOwnListScope&) = delete;
};
// Whether a list of the story's own is being fired now.
bool IsStoryOwnListRunning();

} // namespace Tovik

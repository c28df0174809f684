// Named object lists (members found by naming under the owner), the ordered snapshot collections that
// list and class queries hand out, and CHierarchyIterator, the pre-order walk over weak pointers.
#pragma once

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

// One list of one owner as the owner keeps it found for the walks it makes again and again (an action's
// guards, read at every check and every hint probe): the position of the first child named like the list
// and those of the children named the list name, "_" and more, found by their names once and kept while
// the owner's children stay the same (its child generation), so that a walk then reads no names. The walk
// is VisitListMembers' own: the same members in the same order, the same answer to a visit that changes
// the list. Where a child's name is not its own (a class answers another), the walk finds them by name.
class CKeptListMembers {
public:
    bool Visit(const CHierarchyObject& owner, std::string_view listName, ListMemberVisit visit,
               void* context);
    template <class F> bool Visit(const CHierarchyObject& owner, std::string_view listName, F&& visit)
    {
        using V = std::remove_reference_t<F>;
        return Visit(owner, listName, &CallListMemberVisit<V>,
                     const_cast<void*>(static_cast<const void*>(&visit)));
    }

private:
    // True when the positions hold for owner's children as they are now (found again when they changed).
    bool Find(const CHierarchyObject& owner, std::string_view listName);

    const CHierarchyObject* m_owner = nullptr;
    uint32_t m_generation = 0;
    int m_folder = -1;
    std::vector<uint32_t> m_prefixed;
};

// The actions of the event list of that name under owner fired through the hierarchy's logic in list
// order, as FireDeclaredEvent fires them; true when one of them ran. With kept, the list's members are
// read from it.
bool FireListActions(const CHierarchyObject& owner, std::string_view eventName, CKeptListMembers* kept);

// The condition list of that name under owner through the hierarchy's condition hook: with allMustHold
// set false at the first false condition, else true at the first true one; members the hook does not take
// are passed over; an empty list gives true. With kept, the list's members are read from it.
bool CheckListConditions(const CHierarchyObject& owner, std::string_view listName, bool allMustHold,
                         CKeptListMembers* kept = nullptr);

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

} // namespace Tovik

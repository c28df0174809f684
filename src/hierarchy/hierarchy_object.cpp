// The hierarchy object's tree operations, naming, update and render recursion, hit test, and the root's
// location events; the class bindings of both classes.
#include "hierarchy/hierarchy_object.h"

#include "core/editor_mode.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_locks.h"
#include "hierarchy/hierarchy_services.h"
#include "hierarchy/save_as_played.h"
#include "hierarchy/visible_object.h"
#include "platform/thread.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/property.h"
#include "reflection/trigger.h"
#include "reflection/type_info.h"
#include "renderer/renderer_types.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <unordered_map>

namespace Tovik {

namespace {
// The editor dispatcher when a notice would reach a listener; the notices of this file are never forced.
CEditorModeDispatcher* ObjectEditor()
{
    CEditorModeDispatcher* editor = GetHierarchyServices().editorListener.get();
    return editor && editor->HasActiveListeners() ? editor : nullptr;
}

// The 2D scene class, named because it lives in a layer above. Every world position asked of an object
// without a 2D parent comes here, so the lookup is kept, per thread, for as long as the class lives and
// stays registered. The weak link only tells whether it still lives (a plain read, no reference taken);
// the class is answered by its address.
const CClassTypeInfo* SceneClassOfObjects()
{
    thread_local std::weak_ptr<CClassTypeInfo> cached;
    thread_local const CClassTypeInfo* address = nullptr;
    if (address && !cached.expired() && address->IsRegistered())
        return address;
    std::shared_ptr<CClassTypeInfo> cls = FindClassByName("CBaseScene2D");
    cached = cls;
    address = cls.get();
    return address;
}
// Raised under the child-list lock by every change to a child list; read without it.
std::atomic<uint64_t>& TreeChanges()
{
    static std::atomic<uint64_t> changes{0};
    return changes;
}

// The count after the change.
uint64_t CountTreeChange()
{
    return TreeChanges().fetch_add(1, std::memory_order_relaxed) + 1;
}

// The walks over the children (update, render preparation, transform marking) call each child through
// the list's own pointer, without a reference of their own. What keeps the called child, and every
// object above it in the walk, alive through its call is the walk's own record of them: a child list's or a
// parent link's reference that a removal or a detach gives up while one of them is in the record is kept
// until the outermost walk of the thread ends (a child that deletes itself, or its parent, in its update).
// Anything else dropped goes at once, as outside a walk.
constexpr unsigned kWalkRecord = 64;
thread_local const CHierarchyObject* t_walked[kWalkRecord];
thread_local unsigned t_walkDepth = 0;

std::vector<HierarchyObjectPtr>& DroppedDuringWalks()
{
    thread_local std::vector<HierarchyObjectPtr> dropped;
    return dropped;
}

// Keeps a reference to an object of the walk's record that is about to be dropped. A copy, not a move: a
// caller may hold the very pointer being dropped by reference (a deletion handed a child list's last entry,
// say) and still read it until the drop.
void KeepIfWalking(const HierarchyObjectPtr& dropped)
{
    const unsigned depth = std::min(t_walkDepth, kWalkRecord);
    for (unsigned i = depth; i-- > 0;)
        if (t_walked[i] == dropped.get()) {
            DroppedDuringWalks().push_back(dropped);
            return;
        }
}

void ReleaseDroppedDuringWalks()
{
    std::vector<HierarchyObjectPtr>& dropped = DroppedDuringWalks();
    // Released from a list of their own: a destructor that walks or drops again adds to a fresh list.
    while (!dropped.empty()) {
        std::vector<HierarchyObjectPtr> held;
        held.swap(dropped);
        held.clear();
    }
}

// One child's call in a walk: the child goes into the record for the call. Below a record's depth (a tree
// deeper than any map makes) the call holds a reference of its own, as a plain walk would.
template <class Call> void CallInWalk(const HierarchyObjectPtr& child, Call&& call)
{
    const unsigned depth = t_walkDepth++;
    if (depth < kWalkRecord) {
        t_walked[depth] = child.get();
        call(*child);
    } else {
        const HierarchyObjectPtr held = child;
        call(*held);
    }
    if (--t_walkDepth == 0 && !DroppedDuringWalks().empty())
        ReleaseDroppedDuringWalks();
}

// Calls every child in list order; a child added during the walk behind the current one is called too.
template <class Call> void WalkChildren(const std::vector<HierarchyObjectPtr>& children, Call&& call)
{
    for (size_t i = 0; i < children.size(); ++i)
        CallInWalk(children[i], call);
}
// A child list this long or longer is looked up by name through an index; a shorter one is scanned, which
// costs less than hashing the name.
constexpr size_t kIndexedChildren = 16;
// The lists an object keeps found (an element is asked for a handful); past them a caller scans.
constexpr unsigned kKeptLists = 12;
} // namespace

bool CHierarchyObject::HasTrackedName() const
{
    // A root answers its map's name while the map has one, whatever its own is, so its own is no answer
    // either: a root is never tracked, whether or not its map is named yet.
    return &GetName() == &m_Name && !GetClass()->IsKindOfClass(CHierarchyRoot::GetStaticClass().get());
}

struct CHierarchyObject::SChildLookup {
    // The children under a name: the one child when there is one, and how many there are.
    struct SNamed {
        CHierarchyObject* child = nullptr;
        uint32_t count = 0;
    };
    struct SHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    std::unordered_map<std::string, SNamed, SHash, std::equal_to<>> byName;
    bool indexed = false;
    // The generation at which a child's name was found untracked: no index until the children change.
    uint32_t untrackedAt = ~0u;
    // The lists found, side by side, each at a fixed place while the object lives.
    SListMembers lists[kKeptLists];
    unsigned listCount = 0;

    void Add(const CHierarchyObject& child, const std::string& name)
    {
        SNamed& named = byName[name];
        if (named.count++ == 0)
            named.child = const_cast<CHierarchyObject*>(&child);
    }
    void Remove(const CHierarchyObject& child, const std::string& name)
    {
        auto it = byName.find(name);
        if (it == byName.end())
            return;
        if (--it->second.count == 0)
            byName.erase(it);
        else if (it->second.child == &child)
            it->second.child = nullptr;
    }
    void Drop()
    {
        byName.clear();
        indexed = false;
    }
};

CHierarchyObject::CHierarchyObject() = default;

CHierarchyObject::~CHierarchyObject()
{
    m_Children.clear();
    m_Parent.reset();
    m_Hierarchy.reset();
    m_Name.clear();
}

std::shared_ptr<IHierarchy> CHierarchyObject::GetHierarchy() const
{
    return m_Hierarchy.lock();
}

HierarchyObjectPtr CHierarchyObject::GetSelfObject() const
{
    return std::static_pointer_cast<CHierarchyObject>(GetSelf());
}

uint32_t CHierarchyObject::GetGuidScope() const
{
    auto h = m_Hierarchy.lock();
    return h ? h->GetGuidScope() : 0;
}

uint64_t CHierarchyObject::GetTreeChangeCount()
{
    return TreeChanges().load(std::memory_order_relaxed);
}

bool CHierarchyObject::IsKindOfObject(const std::shared_ptr<CRttiClass>& object) const
{
    return object && IsKindOf(object->GetClass());
}

bool CHierarchyObject::SetName(const std::string& name)
{
    if (name == m_Name)
        return true;
    if (m_Parent) {
        if (m_Parent->FindChild(name))
            return false;
    } else if (auto h = m_Hierarchy.lock()) {
        if (h->FindObjectByPath(name))
            return false;
    }
    {
        CScopedLock lock(GetHierarchyChildListLock());
        RenameTo(name);
    }
    if (auto* editor = ObjectEditor())
        editor->OnNameChanged(GetSelfObject());
    return true;
}

void CHierarchyObject::SetNameRaw(const std::string& name)
{
    // An object not yet in a tree (one being made or loaded) has no parent to tell, and takes no lock.
    if (!m_Parent) {
        m_Name = name;
        return;
    }
    CScopedLock lock(GetHierarchyChildListLock());
    RenameTo(name);
}

void CHierarchyObject::RenameTo(const std::string& name)
{
    if (name == m_Name)
        return;
    std::string old = std::move(m_Name);
    m_Name = name;
    if (m_Parent)
        m_Parent->OnChildRenamed(*this, old);
}

void CHierarchyObject::OnChildRenamed(const CHierarchyObject& child, const std::string& oldName)
{
    OnChildrenChanged();
    if (m_Lookup && m_Lookup->indexed) {
        m_Lookup->Remove(child, oldName);
        m_Lookup->Add(child, child.m_Name);
    }
}

bool CHierarchyObject::FindChildIndexed(const std::string& name, HierarchyObjectPtr& found) const
{
    if (m_Children.size() < kIndexedChildren)
        return false;
    if (!m_Lookup || !m_Lookup->indexed) {
        CScopedLock lock(GetHierarchyChildListLock());
        if (!m_Lookup)
            m_Lookup = std::make_unique<SChildLookup>();
        SChildLookup& lookup = *m_Lookup;
        if (lookup.untrackedAt == m_ChildGeneration)
            return false;
        if (!lookup.indexed) {
            for (const HierarchyObjectPtr& child : m_Children) {
                if (!child || !child->HasTrackedName()) {
                    lookup.Drop();
                    lookup.untrackedAt = m_ChildGeneration;
                    return false;
                }
                lookup.Add(*child, child->m_Name);
            }
            lookup.indexed = true;
        }
    }
    auto it = m_Lookup->byName.find(std::string_view(name));
    if (it == m_Lookup->byName.end()) {
        found = nullptr;
        return true;
    }
    // A name several children share is answered by the scan: the first of them in list order.
    if (it->second.count != 1 || !it->second.child)
        return false;
    found = it->second.child->GetSelfObject();
    return found != nullptr;
}

const CHierarchyObject::SListMembers* CHierarchyObject::FindListMembers(std::string_view listName) const
{
    if (!m_Lookup) {
        CScopedLock lock(GetHierarchyChildListLock());
        if (!m_Lookup)
            m_Lookup = std::make_unique<SChildLookup>();
    }
    SChildLookup& lookup = *m_Lookup;
    SListMembers* kept = nullptr;
    for (unsigned i = 0; i < lookup.listCount; ++i) {
        SListMembers& list = lookup.lists[i];
        if (list.name == listName) {
            if (list.generation == m_ChildGeneration)
                return &list;
            kept = &list;
            break;
        }
    }
    CScopedLock lock(GetHierarchyChildListLock());
    if (!kept) {
        if (lookup.listCount >= kKeptLists)
            return nullptr;
        kept = &lookup.lists[lookup.listCount];
        kept->name = std::string(listName);
        kept->generation = m_ChildGeneration - 1;
        ++lookup.listCount;
    }
    // Found again, as the list walk finds them: the first child named like the list, the children named
    // the list name, "_" and more.
    int folder = -1;
    std::vector<uint32_t> prefixed;
    for (size_t i = 0; i < m_Children.size(); ++i) {
        const CHierarchyObject* child = m_Children[i].get();
        if (!child)
            continue;
        const std::string& name = child->GetName();
        if (!child->HasTrackedName())
            return nullptr;
        if (name == listName) {
            if (folder < 0)
                folder = int(i);
        } else if (name.size() > listName.size() && name[listName.size()] == '_' &&
                   std::string_view(name).substr(0, listName.size()) == listName) {
            prefixed.push_back(uint32_t(i));
        }
    }
    kept->folder = folder;
    kept->prefixed = std::move(prefixed);
    kept->generation = m_ChildGeneration;
    return kept;
}

std::string CHierarchyObject::GetFullName() const
{
    // The names from the root down, joined by dots: measured in one walk up and filled from the end in a
    // second, so a deep object's name takes one allocation and no partial copies.
    size_t length = 0;
    for (const CHierarchyObject* o = this; o; o = o->m_Parent.get())
        length += o->GetName().size() + (o->m_Parent ? 1 : 0);
    std::string full(length, '.');
    size_t end = length;
    for (const CHierarchyObject* o = this; o; o = o->m_Parent.get()) {
        const std::string& name = o->GetName();
        end -= name.size();
        full.replace(end, name.size(), name);
        if (o->m_Parent)
            --end;
    }
    return full;
}

HierarchyObjectPtr CHierarchyObject::FindChild(const std::string& name) const
{
    HierarchyObjectPtr found;
    if (FindChildIndexed(name, found))
        return found;
    for (const auto& child : m_Children)
        if (child->GetName() == name)
            return child;
    return nullptr;
}

int CHierarchyObject::GetChildIndex(const HierarchyObjectPtr& child) const
{
    for (size_t i = 0; i < m_Children.size(); ++i)
        if (m_Children[i] == child)
            return int(i);
    return -1;
}

bool CHierarchyObject::IsParent(const HierarchyObjectPtr& object) const
{
    return object && m_Parent == object;
}

bool CHierarchyObject::IsDescendantOf(const HierarchyObjectPtr& object) const
{
    if (!object)
        return false;
    for (auto p = m_Parent; p; p = p->m_Parent)
        if (p == object)
            return true;
    return false;
}

bool CHierarchyObject::MoveUp()
{
    if (!m_Parent)
        return false;
    auto self = GetSelfObject();
    bool moved = m_Parent->MoveChildUp(self);
    if (moved)
        if (auto* editor = ObjectEditor())
            editor->OnMovedUp(self);
    return moved;
}

bool CHierarchyObject::MoveDown()
{
    if (!m_Parent)
        return false;
    auto self = GetSelfObject();
    bool moved = m_Parent->MoveChildDown(self);
    if (moved)
        if (auto* editor = ObjectEditor())
            editor->OnMovedDown(self);
    return moved;
}

bool CHierarchyObject::IsInFlight(float&) const
{
    return false;
}

HierarchyObjectPtr CHierarchyObject::CreateChild(const std::string& name, const std::string& className)
{
    auto h = m_Hierarchy.lock();
    if (!h)
        return nullptr;
    return h->CreateObjectByClassName(name, className, GetSelfObject());
}

bool CHierarchyObject::Reparent(const HierarchyObjectPtr& newParent, bool keepWorldPosition)
{
    if (newParent == m_Parent)
        return true;
    auto h = m_Hierarchy.lock();
    if (!h)
        return false;
    return h->Reparent(GetSelfObject(), newParent, keepWorldPosition);
}

void CHierarchyObject::RemoveChildAt(unsigned index)
{
    CScopedLock lock(GetHierarchyChildListLock());
    KeepIfWalking(m_Children[index]);
    if (m_Lookup && m_Lookup->indexed && m_Children[index])
        m_Lookup->Remove(*m_Children[index], m_Children[index]->m_Name);
    m_Children.erase(m_Children.begin() + index);
    OnChildListChanged();
}

void CHierarchyObject::RemoveChild(const HierarchyObjectPtr& child)
{
    CScopedLock lock(GetHierarchyChildListLock());
    int index = GetChildIndex(child);
    if (index >= 0)
        RemoveChildAt(unsigned(index));
}

bool CHierarchyObject::IsInEditorMap() const
{
    std::shared_ptr<CHierarchy> owner = GetOwner();
    return owner && owner->IsEditorMode();
}

std::shared_ptr<CProject> CHierarchyObject::GetProject() const
{
    auto h = m_Hierarchy.lock();
    return h ? h->GetProject() : nullptr;
}

HierarchyObjectPtr CHierarchyObject::FindZoomContentAbove() const
{
    auto cls = FindClassByName("CZoomContent");
    if (!cls)
        return nullptr;
    for (auto o = GetSelfObject(); o; o = o->GetParentObject())
        if (o->IsKindOf(cls))
            return o;
    return nullptr;
}

bool CHierarchyObject::HasFlaggedProperty()
{
    for (unsigned i = 0; i < GetPropertyCount(); ++i) {
        auto p = GetProperty(i);
        if (p && p->HasFlag1())
            return true;
    }
    return false;
}

HierarchyObjectPtr CHierarchyObject::GetScene() const
{
    const CClassTypeInfo* cls = SceneClassOfObjects();
    if (!cls)
        return nullptr;
    // Up through the parent links themselves: no reference is taken but for the answer.
    for (const HierarchyObjectPtr* o = &m_Parent; *o; o = &(*o)->GetParentObject())
        if ((*o)->GetClass()->IsKindOfClass(cls))
            return *o;
    return nullptr;
}

const matrix4& CHierarchyObject::GetWorldMatrix()
{
    static const matrix4 identity;
    return identity;
}

void CHierarchyObject::Update(float dt)
{
    // A child updated may have come to rest, or still have work: its answer is found again next time.
    const auto update = [dt](CHierarchyObject& child) {
        child.Update(dt);
        child.ForgetQuietAnswer();
    };
    for (size_t i = 0; i < m_Children.size(); ++i)
        if (!m_Children[i]->IsQuietInUpdate())
            CallInWalk(m_Children[i], update);
}

namespace {
std::atomic<bool> g_passingByAtRest{true};
} // namespace

void CHierarchyObject::SetPassingByAtRest(bool on)
{
    g_passingByAtRest.store(on, std::memory_order_relaxed);
}

bool CHierarchyObject::IsPassingByAtRest()
{
    return g_passingByAtRest.load(std::memory_order_relaxed);
}

bool CHierarchyObject::FindQuietInUpdate() const
{
    if (!IsPassingByAtRest())
        return false;
    bool quiet = GetClass()->IsRestCheckedUpdate() && IsAtRest();
    for (size_t i = 0; quiet && i < m_Children.size(); ++i)
        quiet = m_Children[i]->IsQuietInUpdate();
    m_quiet = quiet;
    m_quietKnown.store(true, std::memory_order_relaxed);
    return quiet;
}

void CHierarchyObject::WakeInUpdate()
{
    // Every ancestor: an object that walks a child's update itself may keep that child's answer forgotten
    // below an ancestor whose own is kept.
    for (const CHierarchyObject* o = this; o; o = o->m_Parent.get())
        o->ForgetQuietAnswer();
}

void CHierarchyObject::OnWrittenByName()
{
    // An object whose class has no rest check is never passed by, nor is any ancestor of it: none of them
    // keeps an answer the write could make wrong.
    if (GetClass()->IsRestCheckedUpdate())
        WakeInUpdate();
}

void CHierarchyObject::OnChildListChanged()
{
    OnChildrenChanged();
    MarkSubtreeChangedUpward(CountTreeChange());
}

void CHierarchyObject::MarkSubtreeChangedUpward(uint64_t change)
{
    // Every ancestor, not only up to the first one already forgotten: an answer found not quiet stops at
    // its first busy child, so an ancestor may hold an answer while a child below it holds none.
    for (CHierarchyObject* o = this; o; o = o->m_Parent.get()) {
        o->m_quietKnown.store(false, std::memory_order_relaxed);
        o->m_subtreeChangedAt.store(change, std::memory_order_relaxed);
    }
}

void CHierarchyObject::PrepareRender()
{
    WalkChildren(m_Children, [](CHierarchyObject& child) { child.PrepareRender(); });
}

void CHierarchyObject::SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy)
{
    m_Hierarchy = hierarchy;
    SetFlagBits(RTTI_ALIVE, hierarchy != nullptr);
}

void CHierarchyObject::DetachAll()
{
    m_Hierarchy.reset();
    ClearFlagBits(RTTI_ALIVE);
    KeepIfWalking(m_Parent);
    m_Parent.reset();
    CScopedLock lock(GetHierarchyChildListLock());
    if (!m_Children.empty()) {
        OnChildListChanged();
    }
    for (const HierarchyObjectPtr& child : m_Children)
        KeepIfWalking(child);
    m_Children.clear();
    if (m_Lookup)
        m_Lookup->Drop();
}

void CHierarchyObject::SetParent(const HierarchyObjectPtr& parent)
{
    KeepIfWalking(m_Parent);
    m_Parent = parent;
    if (auto* editor = ObjectEditor())
        editor->OnParentChanged(GetSelfObject(), parent, nullptr);
}

void CHierarchyObject::AddChild(const HierarchyObjectPtr& child)
{
    CScopedLock lock(GetHierarchyChildListLock());
    m_Children.push_back(child);
    OnChildListChanged();
    if (m_Lookup && m_Lookup->indexed) {
        if (child && child->HasTrackedName())
            m_Lookup->Add(*child, child->m_Name);
        else
            m_Lookup->Drop();
    }
}

int CHierarchyObject::GetSiblingIndex() const
{
    auto self = GetSelfObject();
    if (!m_Parent) {
        auto h = m_Hierarchy.lock();
        return (h && h->HasRoot() && h->GetRoot() == self) ? 0 : -1;
    }
    for (unsigned i = 0; i < m_Parent->GetChildCount(); ++i)
        if (m_Parent->GetChildObject(i) == self)
            return int(i);
    return -1;
}

bool CHierarchyObject::MoveChildUp(const HierarchyObjectPtr& child)
{
    CScopedLock lock(GetHierarchyChildListLock());
    int index = GetChildIndex(child);
    if (m_Children.size() < 2 || index <= 0)
        return false;
    std::swap(m_Children[size_t(index)], m_Children[size_t(index) - 1]);
    OnChildListChanged();
    return true;
}

bool CHierarchyObject::MoveChildDown(const HierarchyObjectPtr& child)
{
    CScopedLock lock(GetHierarchyChildListLock());
    int index = GetChildIndex(child);
    if (m_Children.size() < 2 || index < 0 || size_t(index) + 1 >= m_Children.size())
        return false;
    std::swap(m_Children[size_t(index)], m_Children[size_t(index) + 1]);
    OnChildListChanged();
    return true;
}

HierarchyObjectPtr CHierarchyObject::GetObjectAt(const vec2& point, bool force, bool& found)
{
    IHierarchyWidgets* widgets = HierarchyWidgets();
    auto stateOf = [&](const CHierarchyObject& o) {
        return widgets ? widgets->WidgetInputState(o) : int(WIDGET_NONE);
    };
    const bool inside = ContainsPoint(point);
    for (size_t i = m_Children.size(); i-- > 0;) {
        if (i >= m_Children.size())
            continue;
        HierarchyObjectPtr child = m_Children[i];
        const bool visible = child->IsVisibleInTree();
        if (force || (visible && child->AcceptsInput())) {
            HierarchyObjectPtr hit = child->GetObjectAt(point, force, found);
            if (found)
                return hit;
        } else if (visible && child->ContainsPoint(point)) {
            int state = stateOf(*child);
            if (state == WIDGET_NONE || state == WIDGET_ACCEPTED) {
                found = true;
                return nullptr;
            }
        }
    }
    if (inside && stateOf(*this) == WIDGET_ACCEPTED) {
        found = true;
        return GetSelfObject();
    }
    return nullptr;
}

void CHierarchyObject::InvalidateTransformTree()
{
    WalkChildren(m_Children, [](CHierarchyObject& child) { child.InvalidateTransformTree(); });
}

void CHierarchyObject::NotifyPropertyChangedEx(const std::shared_ptr<CClassField>& field, bool callHandler)
{
    // A change that no override of the object's class chain and no reaction of the field takes is not
    // handed down the chain at all.
    if (field && field->GetTypeCode() > TYPE_VOID && callHandler && GetClass()->ReactsToChangeOf(*field))
        OnPropertyChanged(field);
}

const std::string& CHierarchyObject::GetContentTypeSuffix(int type)
{
    static const std::string se = "_SE", ce = "_CE", extras = "_Extras", none;
    switch (type) {
    case 0:
        return se;
    case 1:
        return ce;
    case 2:
        return extras;
    default:
        return none;
    }
}

bool CHierarchyObject::IsHierarchyFirstEnter() const
{
    auto h = m_Hierarchy.lock();
    if (!h || !h->HasRoot())
        return false;
    auto root = CastByClassDescriptor<CHierarchyRoot>(h->GetRoot());
    return root && root->IsFirstEnter();
}

bool IsReadBackFromPlay(const CHierarchyObject& object)
{
    std::shared_ptr<CHierarchy> h = object.GetOwner();
    if (!h || h->IsActive() || !h->HasRoot())
        return false;
    auto root = CastByClassDescriptor<CHierarchyRoot>(h->GetRoot());
    return root && root->IsFirstEnterPassed();
}

bool CHierarchyObject::CollectFontNames(const std::string&, int, std::vector<std::string>& fonts,
                                        std::string&)
{
    for (unsigned i = 0; i < GetPropertyCount(); ++i) {
        auto p = GetProperty(i);
        if (p && p->GetName() == "Font Name") {
            fonts.push_back(p->AsString());
            return true;
        }
    }
    return false;
}

void CHierarchyObject::CollectFontUsage(std::vector<FontUsageRecord>& records)
{
    auto font = FindProperty("Font Name", "");
    if (!font)
        return;
    const std::string fontName = font->AsString();
    // A property view is made for the text fields alone.
    const auto& cls = GetClass();
    for (unsigned i = 0; cls && i < cls->GetFieldCount(); ++i) {
        const auto& field = cls->GetField(i);
        if (!field || field->GetPropertyKind() != PROP_TEXT)
            continue;
        auto p = MakeFieldProperty(this, field);
        if (p && p->GetKind() == PROP_TEXT)
            records.emplace_back(fontName, p->AsString());
    }
}

void CHierarchyObject::ReportGameEventWithParam(int category, int param, int code,
                                                const HierarchyObjectPtr& object, float delay)
{
    IHierarchyProject* project = HierarchyProject();
    auto h = m_Hierarchy.lock();
    if (!project || !h)
        return;
    SGameEventReport record;
    record.code = code;
    record.object = object;
    record.category = category;
    record.param = param;
    if (delay >= 0) {
        record.delay = delay;
        record.timed = true;
    }
    project->ReportGameEvent(h, record);
}

void CHierarchyObject::ReportGameEvent(int category, int code, const HierarchyObjectPtr& object, float delay)
{
    ReportGameEventWithParam(category, 0, code, object, delay);
}

void CHierarchyObject::ReportGameEventSimple(int category, int code, float delay)
{
    ReportGameEventWithParam(category, 0, code, nullptr, delay);
}

// The cues go to the project's published table whether or not the object belongs to a hierarchy; only the
// fast-forward check needs the object's project.
void CHierarchyObject::RegisterMechanicsSound(const std::string& name)
{
    if (IHierarchyProject* project = HierarchyProject())
        project->RegisterMechanicsSound(m_Hierarchy.lock(), name);
}

bool CHierarchyObject::PlayMechanicsSound(const std::string& name)
{
    IHierarchyProject* project = HierarchyProject();
    if (!project)
        return false;
    auto h = m_Hierarchy.lock();
    if (h && project->IsFastForwarding(h))
        return true;
    return project->PlayMechanicsSound(h, name);
}

std::shared_ptr<CSoundInstance> CHierarchyObject::PlaySound(const std::string& name)
{
    IHierarchyAudio* audio = HierarchyAudio();
    return audio ? audio->PlaySound(name) : nullptr;
}

TOVIK_IMPLEMENT_CLASS(CHierarchyObject, 0) {}

// CHierarchyRoot

CHierarchyRoot::CHierarchyRoot()
{
    SetObjectWord((GetObjectWord() | kFirstEnter) & ~kFirstEnterPassed);
}

CHierarchyRoot::~CHierarchyRoot() = default;

const std::string& CHierarchyRoot::GetName() const
{
    if (auto h = GetOwner())
        if (!h->GetName().empty())
            return h->GetName();
    return CHierarchyObject::GetName();
}

void CHierarchyRoot::Enter()
{
    FireTrigger("OnEnterLocation");
    if (IsFirstEnterPassed()) {
        SetObjectWord(GetObjectWord() & ~kFirstEnter);
        return;
    }
    FireTrigger("OnFirstEnterLocation");
    SetObjectWord(GetObjectWord() | kFirstEnterPassed);
}

void CHierarchyRoot::Leave()
{
    FireTrigger("OnLeaveLocation");
}

TOVIK_IMPLEMENT_CLASS(CHierarchyRoot, CLASS_MARK_10)
{
    bind.Flag("FirstEnter", CHierarchyRoot::kFirstEnter).Flags(0x1);
    bind.Flag("FirstEnterPassed", CHierarchyRoot::kFirstEnterPassed).Flags(0x1);
    bind.Event(MakeTriggerDef<void()>("OnLeaveLocation"));
    bind.Event(MakeTriggerDef<void()>("OnEnterLocation"));
    bind.Event(MakeTriggerDef<void()>("OnFirstEnterLocation"));
}

void RegisterHierarchyObjectClasses()
{
    CHierarchyObject::GetStaticClass();
    CHierarchyRoot::GetStaticClass();
    CVisibleObject::GetStaticClass();
}

} // namespace Tovik

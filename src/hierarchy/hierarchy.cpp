// The hierarchy container: root, creation and deletion of objects, linking, moves, lookups, per-frame
// update, rendering and picking, the object life-cycle passes, render callbacks and the dialog stack.
#include "hierarchy/hierarchy.h"

#include "core/editor_mode.h"
#include "core/object_registry.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/hierarchy_lists.h"
#include "hierarchy/hierarchy_locks.h"
#include "hierarchy/hierarchy_object.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "hierarchy/hierarchy_services.h"
#include "hierarchy/visible_object.h"
#include "platform/log.h"
#include "platform/thread.h"
#include "reflection/type_info.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <unordered_map>

namespace Tovik {

namespace {
CEditorModeDispatcher* Editor()
{
    return GetHierarchyServices().editorListener.get();
}

// The dispatcher when a notice that is not forced would reach a listener.
CEditorModeDispatcher* ListeningEditor()
{
    CEditorModeDispatcher* editor = Editor();
    return editor && editor->HasActiveListeners() ? editor : nullptr;
}

bool EqualNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z')
            x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}
} // namespace

CHierarchy::CHierarchy(bool editorMode) : m_EditorMode(editorMode), m_Guid(ZULL_GUID::Generate())
{
    m_Guid.scope = 0;
}

CHierarchy::~CHierarchy()
{
    // Break the parent/child cycles of whatever tree is left.
    if (m_Root) {
        std::vector<HierarchyObjectPtr> all;
        CollectSubtree(m_Root, all);
        std::vector<ZULL_GUID> guids;
        guids.reserve(all.size());
        for (auto& o : all) {
            guids.push_back(*o->GetGuid());
            o->DetachAll();
        }
        all.clear();
        m_Root.reset();
        // The identifiers of the objects that went with the tree are free again (an object's memory stays
        // while a weak reference to it does); objects still held elsewhere keep their entries.
        ObjectRegistry::ReleaseUnclaimed(guids.data(), guids.size());
    }
}

std::shared_ptr<CHierarchy> CHierarchy::Create(bool editorMode)
{
    auto h = std::make_shared<CHierarchy>(editorMode);
    h->SetSelf(h);
    return h;
}

void CHierarchy::SetSelf(const std::weak_ptr<CHierarchy>& self)
{
    m_Self = self;
    m_HasSelf = true;
}

ZULL_GUID CHierarchy::NewGuid() const
{
    ZULL_GUID g = ObjectRegistry::CreateGuid();
    g.scope = m_GuidScope;
    return g;
}

void CHierarchy::AddName(const std::string& name)
{
    if (!name.empty())
        m_Names.insert(name);
}

std::vector<std::string> CHierarchy::GetNames() const
{
    return std::vector<std::string>(m_Names.begin(), m_Names.end());
}

void CHierarchy::SetHoveredObject(const HierarchyObjectPtr& object)
{
    m_HoveredObject = object;
}

// Root

HierarchyObjectPtr CHierarchy::CreateRoot()
{
    return CreateObjectByClassName(m_Name.empty() ? std::string("root") : m_Name, "CHierarchyRoot", nullptr);
}

HierarchyObjectPtr CHierarchy::GetRoot()
{
    if (m_Root && m_Root->IsKindOf(CHierarchyRoot::GetStaticClass()))
        return m_Root;
    CreateRoot();
    return m_Root;
}

void CHierarchy::NotifyRoot()
{
    if (m_Root)
        m_Root->OnRootNotified();
}

// Per frame

void CHierarchy::Update(float dt)
{
    if (IsBackgroundJobRunning())
        return;
    CScopedLock lock(GetHierarchyUpdateLock());
    m_Time += dt;
    m_FrameTime = dt;
    if (auto root = GetRoot())
        root->Update(dt);
}

void CHierarchy::Render()
{
    RenderTimed(nullptr, nullptr, nullptr);
}

void CHierarchy::RenderTimed(int64_t* prepareMs, int64_t* renderMs, int64_t* rendererMs)
{
    // The graphics layer's renderer draws the frame; without one (before the engine made it, after it
    // went, or in a test without graphics) nothing is prepared or drawn.
    if (!GetGfxRenderer() || IsBackgroundJobRunning())
        return;
    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::time_point a, Clock::time_point b) {
        return int64_t(std::chrono::duration_cast<std::chrono::milliseconds>(b - a).count());
    };
    CScopedLock lock(GetHierarchyRenderLock());
    std::shared_ptr<IGfxRenderer> passRenderer = GetGfxRenderer();
    if (passRenderer)
        passRenderer->SetDrawOrderCounter(1);
    auto t0 = Clock::now();
    if (m_Root) {
        // The objects take their draw order from the renderer held here for the pass.
        CHierarchyObject2D::SDrawPass pass(passRenderer.get());
        m_Root->PrepareRender();
    }
    if (prepareMs)
        *prepareMs = ms(t0, Clock::now());
    for (size_t i = 0; i < m_RenderCallbacks.size(); ++i) {
        if (auto cb = m_RenderCallbacks[i].lock())
            cb->OnHierarchyRender();
    }
    if (std::shared_ptr<IGfxRenderer> renderer = GetGfxRenderer()) {
        auto t1 = Clock::now();
        renderer->Render();
        if (renderMs)
            *renderMs = ms(t1, Clock::now());
        if (rendererMs)
            *rendererMs = int64_t(renderer->TakeEndSceneTime());
    }
}

HierarchyObjectPtr CHierarchy::PickObject(const vec2& point, bool force)
{
    if (IsBackgroundJobRunning())
        return nullptr;
    IHierarchyInput* input = HierarchyInput();
    if (input && input->IsPickingBlocked())
        return nullptr;
    if (!force && (point.x < 1.0f || point.y < 1.0f))
        return nullptr;
    HierarchyObjectPtr target;
    if (m_Dialogs.empty()) {
        target = GetRoot();
    } else {
        target = m_Dialogs.back().lock();
        if (!target)
            return nullptr;
    }
    bool found = false;
    HierarchyObjectPtr result;
    if (force) {
        result = target->GetObjectAt(point, true, found);
    } else if (target->IsVisibleInTree() && target->AcceptsInput()) {
        result = target->GetObjectAt(point, false, found);
    } else if (target->IsVisibleInTree() && target->ContainsPoint(point)) {
        IHierarchyWidgets* widgets = HierarchyWidgets();
        int state = widgets ? widgets->WidgetInputState(*target) : int(WIDGET_NONE);
        if (state != WIDGET_NONE) {
            result = target;
            found = state != WIDGET_NO_INPUT;
        }
    }
    return found ? result : nullptr;
}

// Creating

HierarchyObjectPtr CHierarchy::CreateObjectInternal(const ZULL_GUID& guid, const std::string& name,
                                                    const std::shared_ptr<CClassTypeInfo>& cls,
                                                    const HierarchyObjectPtr& parent, bool loading)
{
    if (!cls)
        return nullptr;
    CScopedLock lock(GetHierarchyLoadLock());
    std::string unique;
    // The hash of the name, when the sibling index took it: the same name is noted below with it (a
    // hash that happens to be kNoHash is only taken again).
    constexpr size_t kNoHash = ~size_t(0);
    size_t nameHash = kNoHash;
    if (ChildNameTaken(parent, name, loading, &nameHash))
        unique = MakeUniqueChildName(parent, name, loading);
    std::shared_ptr<CRttiClass> instance = cls->CreateInstance(guid, unique.empty() ? name : unique);
    if (!instance || !instance->IsKindOf(CHierarchyObject::GetStaticClass())) {
        if (loading)
            TOVIK_LOG(this, LOG_WARNING, "CHierarchy::CreateLoadedObject",
                      "%s: object '%s' of the class '%s' is not loaded, nor the objects inside it: the class "
                      "makes no map object",
                      LoadSourceName(), name.c_str(), cls->GetName().c_str());
        return nullptr;
    }
    ObjectRegistry::Register(guid, instance);
    // The one reference the factory made becomes the typed one.
    CHierarchyObject* typed = static_cast<CHierarchyObject*>(instance.get());
    HierarchyObjectPtr object(std::move(instance), typed);
    // A load holds the hierarchy's reference for all its objects (unless the hierarchy shut down since).
    if (m_LoadSelf && m_HasSelf)
        object->SetHierarchy(m_LoadSelf);
    else
        object->SetHierarchy(m_Self.lock());
    object->OnCreated(loading);
    if (m_GraphicsCreated) {
        object->LoadGfxResources();
        object->OnGfxResourcesLoaded();
    }
    Attach(parent, object);
    if (loading || m_NamingDepth > 0) {
        const bool hashed = nameHash != kNoHash && unique.empty() && object->GetName() == name;
        NoteChildName(parent, *object, hashed ? &nameHash : nullptr);
    }
    if (auto* editor = ListeningEditor())
        editor->OnObject(object);
    m_ObjectsUnchanged = false;
    return object;
}

HierarchyObjectPtr CHierarchy::CreateLoadedObject(const ZULL_GUID& guid, const std::string& name,
                                                  const std::string& className,
                                                  const HierarchyObjectPtr& parent, bool loading)
{
    CScopedLock lock(GetHierarchyLoadLock());
    auto cls = FindClassByName(className);
    if (!cls) {
        WarnOfMissingClass(className, name);
        if (auto* editor = Editor())
            editor->OnMessage(1, "Missing class",
                              "Class: " + className + "doesn't exist." + "Object: " + name +
                                  " would be deleted from map.\n" + "Probably you have old program build.");
        return nullptr;
    }
    return CreateObjectInternal(guid, name, cls, parent, loading);
}

void CHierarchy::WarnOfMissingClass(const std::string& className, const std::string& objectName)
{
    TOVIK_LOG(this, LOG_WARNING, "CHierarchy::CreateLoadedObject",
              "%s: object '%s' of the missing class '%s' is not loaded, nor the objects inside it",
              LoadSourceName(), objectName.c_str(), className.c_str());
}

HierarchyObjectPtr CHierarchy::CreateObject(const std::shared_ptr<CClassTypeInfo>& cls,
                                            const std::string& name, const HierarchyObjectPtr& parent)
{
    return CreateObjectInternal(NewGuid(), name, cls, parent, false);
}

HierarchyObjectPtr CHierarchy::CreateObjectByClassName(const std::string& name, const std::string& className,
                                                       const HierarchyObjectPtr& parent)
{
    return CreateLoadedObject(NewGuid(), name, className, parent, false);
}

namespace {
// The first name of the form base_k (k above the number the name ends in) that taken does not refuse.
// takenBelow, when given, holds a number below which every base_k from base_1 is known to be taken (1 when
// nothing is known): a search that starts within that run starts at its end, and one that goes on from it
// leaves the end of the longer run there.
template <class Taken>
std::string UniqueNameFor(const std::string& name, Taken taken, long* takenBelow = nullptr)
{
    size_t cut = name.rfind('_');
    std::string base = cut == std::string::npos ? name : name.substr(0, cut);
    std::string last = cut == std::string::npos ? name : name.substr(cut + 1);
    long n = std::strtol(last.c_str(), nullptr, 10);
    if (n < 0 || n > 1000000000L)
        n = 0;
    const bool inRun = takenBelow && n + 1 <= *takenBelow;
    base += '_';
    const size_t stem = base.size();
    for (long k = inRun ? *takenBelow : n + 1;; ++k) {
        base.resize(stem);
        base += std::to_string(k);
        if (!taken(base)) {
            if (inRun)
                *takenBelow = k;
            return base;
        }
    }
}
} // namespace

std::string CHierarchy::MakeUniqueName(const HierarchyObjectPtr& parent, const std::string& name)
{
    return UniqueNameFor(name,
                         [&](const std::string& candidate) { return HasChildNamed(parent, candidate); });
}

namespace {

// The names of one parent's children during a load: the names in the order they came and an open-addressing
// table of their places, so a check and an addition hash the name once each and nothing is allocated
// until the table grows.
class CSiblingNameSet {
public:
    static size_t Hash(const std::string& name) { return std::hash<std::string>()(name); }

    void Clear()
    {
        m_names.clear();
        m_hashes.clear();
        std::fill(m_slots.begin(), m_slots.end(), 0u);
    }

    bool Contains(const std::string& name, size_t hash) const
    {
        return !m_slots.empty() && m_slots[Place(name, hash)] != 0;
    }

    void Insert(const std::string& name, size_t hash)
    {
        if ((m_names.size() + 1) * 2 > m_slots.size())
            Grow();
        uint32_t& slot = m_slots[Place(name, hash)];
        if (slot != 0)
            return;
        m_names.push_back(name);
        m_hashes.push_back(hash);
        slot = uint32_t(m_names.size());
    }

private:
    // The slot holding the name, or the free slot where it would go; names are compared only where the
    // hashes agree.
    size_t Place(const std::string& name, size_t hash) const
    {
        const size_t mask = m_slots.size() - 1;
        size_t i = hash & mask;
        while (m_slots[i] != 0 && (m_hashes[m_slots[i] - 1] != hash || m_names[m_slots[i] - 1] != name))
            i = (i + 1) & mask;
        return i;
    }

    void Grow()
    {
        // Room for 64 names at first: a parent is indexed from 16 children, and groups of a few dozen
        // then fill it without a regrowth.
        m_slots.assign(std::max<size_t>(128, m_slots.size() * 2), 0u);
        // Room for every name the table takes before it grows again.
        m_names.reserve(m_slots.size() / 2);
        m_hashes.reserve(m_slots.size() / 2);
        // The names are distinct: each goes to the first free slot from its hash.
        const size_t mask = m_slots.size() - 1;
        for (size_t n = 0; n < m_names.size(); ++n) {
            size_t i = m_hashes[n] & mask;
            while (m_slots[i] != 0)
                i = (i + 1) & mask;
            m_slots[i] = uint32_t(n + 1);
        }
    }

    std::vector<std::string> m_names;
    std::vector<size_t> m_hashes;  // the hash of each name, in the same order
    std::vector<uint32_t> m_slots; // a power of two in size: 1 + the index of a name, or 0 when free
};

} // namespace

struct CHierarchy::SSiblingEntry {
    HierarchyObjectPtr parent; // kept alive, so that its address names it for the length of the load
    uint32_t generation = 0;   // the parent's child generation the names were taken at
    // A child whose name is not its own (a map root) was among them: a walk answers until they change.
    bool untracked = false;
    CSiblingNameSet names;
    // For a name's base ("Panel" of "Panel_3"), the number below which every base_k from base_1 is taken:
    // the names only grow while the index holds, so a run of taken numbers stays taken.
    std::unordered_map<std::string, long> takenBelow;
};

struct CHierarchy::SSiblingNames {
    using Entry = SSiblingEntry;
    std::unordered_map<const CHierarchyObject*, Entry> parents;
    // The entry asked for last: a load creates the children of one parent one after another.
    const CHierarchyObject* lastParent = nullptr;
    Entry* last = nullptr;

    Entry* Find(const CHierarchyObject* parent, bool add)
    {
        if (parent != lastParent || !last) {
            auto it = parents.find(parent);
            if (it == parents.end() && !add)
                return nullptr;
            last = it != parents.end() ? &it->second : &parents[parent];
            lastParent = parent;
        }
        return last;
    }
};

CHierarchy::CLoadScope::CLoadScope(CHierarchy& hierarchy) : m_Hierarchy(hierarchy)
{
    CScopedLock lock(GetHierarchyLoadLock());
    if (++m_Hierarchy.m_LoadDepth == 1)
        m_Hierarchy.m_LoadSelf = m_Hierarchy.m_Self.lock();
}

CHierarchy::CLoadScope::~CLoadScope()
{
    CScopedLock lock(GetHierarchyLoadLock());
    if (--m_Hierarchy.m_LoadDepth > 0)
        return;
    if (m_Hierarchy.m_NamingDepth == 0)
        m_Hierarchy.m_SiblingNames.reset();
    m_Hierarchy.m_LoadMemos.clear();
    // Let go last: the reference may be the hierarchy's last one.
    std::shared_ptr<CHierarchy> self = std::move(m_Hierarchy.m_LoadSelf);
}

std::shared_ptr<void>& CHierarchy::LoadMemo(const void* key)
{
    if (m_LoadDepth == 0) {
        m_NoLoadMemo.reset();
        return m_NoLoadMemo;
    }
    return m_LoadMemos[key];
}

CHierarchy::CNamingScope::CNamingScope(CHierarchy& hierarchy) : m_Hierarchy(hierarchy)
{
    CScopedLock lock(GetHierarchyLoadLock());
    ++m_Hierarchy.m_NamingDepth;
}

CHierarchy::CNamingScope::~CNamingScope()
{
    CScopedLock lock(GetHierarchyLoadLock());
    if (--m_Hierarchy.m_NamingDepth == 0 && m_Hierarchy.m_LoadDepth == 0)
        m_Hierarchy.m_SiblingNames.reset();
}

CHierarchy::SSiblingEntry* CHierarchy::SiblingIndexOf(const HierarchyObjectPtr& parent, bool loading)
{
    // Below this many children a walk costs less than keeping the names.
    constexpr unsigned kIndexFrom = 16;
    const bool indexed = (loading && m_LoadDepth > 0) || m_NamingDepth > 0;
    if (!indexed || !parent || parent->GetChildCount() < kIndexFrom)
        return nullptr;
    if (!m_SiblingNames)
        m_SiblingNames = std::make_shared<SSiblingNames>();
    SSiblingNames::Entry& entry = *m_SiblingNames->Find(parent.get(), true);
    // The children changed by anything but this scope's own creations (added, taken out, moved, renamed):
    // take the names afresh.
    const uint32_t generation = parent->GetChildGeneration();
    if (entry.parent != parent || entry.generation != generation) {
        entry.parent = parent;
        entry.generation = generation;
        entry.untracked = false;
        entry.names.Clear();
        entry.takenBelow.clear();
        for (unsigned i = 0; i < parent->GetChildCount() && !entry.untracked; ++i) {
            const CHierarchyObject& child = *parent->GetChildObject(i);
            entry.untracked = !child.HasTrackedName();
            const std::string& taken = child.GetName();
            entry.names.Insert(taken, CSiblingNameSet::Hash(taken));
        }
    }
    return entry.untracked ? nullptr : &entry;
}

bool CHierarchy::ChildNameTaken(const HierarchyObjectPtr& parent, const std::string& name, bool loading,
                                size_t* nameHash)
{
    SSiblingEntry* entry = SiblingIndexOf(parent, loading);
    if (!entry)
        return HasChildNamed(parent, name);
    const size_t hash = CSiblingNameSet::Hash(name);
    if (nameHash)
        *nameHash = hash;
    return entry->names.Contains(name, hash);
}

std::string CHierarchy::MakeUniqueChildName(const HierarchyObjectPtr& parent, const std::string& name,
                                            bool loading)
{
    SSiblingEntry* entry = SiblingIndexOf(parent, loading);
    if (!entry)
        return UniqueNameFor(name,
                             [&](const std::string& candidate) { return HasChildNamed(parent, candidate); });
    // Nothing changes the children during the search, so the index holds for all of it.
    const size_t cut = name.rfind('_');
    long& takenBelow =
        entry->takenBelow.try_emplace(cut == std::string::npos ? name : name.substr(0, cut), 1L)
            .first->second;
    return UniqueNameFor(
        name,
        [&](const std::string& candidate) {
            return entry->names.Contains(candidate, CSiblingNameSet::Hash(candidate));
        },
        &takenBelow);
}

void CHierarchy::NoteChildName(const HierarchyObjectPtr& parent, const CHierarchyObject& child,
                               const size_t* nameHash)
{
    if (!m_SiblingNames || !parent)
        return;
    SSiblingNames::Entry* found = m_SiblingNames->Find(parent.get(), false);
    if (!found)
        return;
    SSiblingNames::Entry& entry = *found;
    // The child's own addition is the one change since the names were taken; after any other the entry
    // stays behind the generation and is taken afresh when next asked for. An entry with an untracked name
    // among them stays so, without a walk, until the children change otherwise.
    if (entry.parent == parent && entry.generation + 1 == parent->GetChildGeneration()) {
        const std::string& name = child.GetName();
        if (!entry.untracked)
            entry.names.Insert(name, nameHash ? *nameHash : CSiblingNameSet::Hash(name));
        entry.generation = parent->GetChildGeneration();
        entry.untracked = entry.untracked || !child.HasTrackedName();
    }
}

bool CHierarchy::HasChildNamed(const HierarchyObjectPtr& parent, const std::string& name)
{
    return parent && parent->FindChild(name) != nullptr;
}

void CHierarchy::Attach(const HierarchyObjectPtr& parent, const HierarchyObjectPtr& object)
{
    if (parent) {
        parent->AddChild(object);
        object->SetParent(parent);
        return;
    }
    if (object->IsKindOf(CHierarchyRoot::GetStaticClass())) {
        // The replaced tree can no longer be reached from this hierarchy: cut it loose and unregister it,
        // so its parent/child links do not keep it alive forever.
        if (m_Root && m_Root != object) {
            std::vector<HierarchyObjectPtr> old;
            CollectSubtree(m_Root, old);
            for (auto& o : old) {
                ObjectRegistry::Unregister(*o->GetGuid());
                o->DetachAll();
            }
        }
        m_Root = object;
        return;
    }
    HierarchyObjectPtr root =
        (m_Root && m_Root->IsKindOf(CHierarchyRoot::GetStaticClass())) ? m_Root : nullptr;
    if (!root)
        root = CreateRoot();
    if (!root)
        return;
    root->AddChild(object);
    object->SetParent(root);
}

void CHierarchy::DetachFromParent(const HierarchyObjectPtr& parent, const HierarchyObjectPtr& object)
{
    if (parent)
        parent->RemoveChild(object);
    else if (m_Root == object)
        m_Root.reset();
}

// Deleting

bool CHierarchy::IsOwnerOf(const HierarchyObjectPtr& object) const
{
    return object && object->GetOwner() && object->GetOwner() == m_Self.lock();
}

void CHierarchy::DeleteObject(const HierarchyObjectPtr& object)
{
    if (!IsOwnerOf(object))
        return;
    CScopedLock lock(GetHierarchyLoadLock());
    // The argument may be a slot of its parent's child list (GetChildObject), which the removal shifts
    // onto the next sibling: the delete holds its own copy.
    const HierarchyObjectPtr doomed = object;
    DeleteObjectInternal(doomed, true);
}

void CHierarchy::DeleteObjectInternal(const HierarchyObjectPtr& object, bool unregister)
{
    if (!object || !object->GetSelf())
        return;
    if (IHierarchyWidgets* widgets = HierarchyWidgets())
        widgets->ForgetWidget(object);
    if (auto* editor = ListeningEditor())
        editor->OnObjectRemoved(object);
    while (object->GetChildCount() > 0) {
        HierarchyObjectPtr child = object->GetChildObject(0);
        DeleteObjectInternal(child, unregister);
        // A child that refused to go (no self pointer) is unlinked so the loop ends.
        if (object->GetChildCount() > 0 && object->GetChildObject(0) == child)
            object->RemoveChildAt(0);
    }
    DetachFromParent(object->GetParentObject(), object);
    object->DetachAll();
    if (unregister)
        ObjectRegistry::Unregister(*object->GetGuid());
}

void CHierarchy::DeleteObjectByGuid(const ZULL_GUID* guid)
{
    DeleteObject(FindObjectByGuid(guid));
}

void CHierarchy::Clear()
{
    if (m_Root) {
        CHierarchyIterator it(m_Root);
        for (auto o = it.Current(); o; it.Next(), o = it.Current()) {
            ObjectRegistry::Unregister(*o->GetGuid());
            // The walk has already taken the children's weak pointers; keep them alive until then.
        }
        std::vector<HierarchyObjectPtr> all;
        CollectSubtree(m_Root, all);
        for (auto& o : all)
            o->DetachAll();
    }
    m_Names.clear();
    m_Root.reset();
}

void CHierarchy::Shutdown()
{
    if (!m_HasSelf)
        return;
    m_ShuttingDown = true;
    Clear();
    m_Self.reset();
    m_ShuttingDown = false;
    m_HasSelf = false;
}

// Moving

void CHierarchy::NotifyParentChanged(const HierarchyObjectPtr& moved, const HierarchyObjectPtr& node,
                                     int distance)
{
    for (unsigned i = 0; i < node->GetChildCount(); ++i) {
        HierarchyObjectPtr child = node->GetChildObject(i);
        child->OnParentChanged(moved, distance);
        NotifyParentChanged(moved, child, distance + 1);
    }
}

void CHierarchy::CollectSubtree(const HierarchyObjectPtr& object, std::vector<HierarchyObjectPtr>& out)
{
    if (!object)
        return;
    out.push_back(object);
    for (unsigned i = 0; i < object->GetChildCount(); ++i)
        CollectSubtree(object->GetChildObject(i), out);
}

bool CHierarchy::MoveObject(const HierarchyObjectPtr& movedArgument, const HierarchyObjectPtr& parentArgument)
{
    // The arguments may be slots of a child list (GetChildObject), which the detach below shifts onto the
    // next sibling: the move works on its own copies.
    const HierarchyObjectPtr object = movedArgument, newParent = parentArgument;
    if (!object || !newParent)
        return false;
    CScopedLock lock(GetHierarchyLoadLock());
    if (HasChildNamed(newParent, object->GetName()))
        return false;
    // A move under the object itself or one of its descendants would cut the subtree loose.
    if (newParent == object || newParent->IsDescendantOf(object))
        return false;
    DetachFromParent(object->GetParentObject(), object);
    Attach(newParent, object);
    NotifyParentChanged(object, object, 1);
    m_ObjectsUnchanged = false;
    return true;
}

bool CHierarchy::MoveObjectToHierarchy(const HierarchyObjectPtr& movedArgument,
                                       const HierarchyObjectPtr& parentArgument)
{
    // Own copies, as in MoveObject: a slot of the old parent's child list changes under the detach.
    const HierarchyObjectPtr object = movedArgument, newParent = parentArgument;
    if (!object || !newParent)
        return false;
    auto target = newParent->GetOwner();
    if (!target)
        return false;
    if (HasChildNamed(newParent, object->GetName()))
        return false;
    std::vector<HierarchyObjectPtr> subtree;
    CollectSubtree(object, subtree);
    DetachFromParent(object->GetParentObject(), object);
    for (auto& o : subtree)
        o->SetHierarchyLink(target);
    target->Attach(newParent, object);
    NotifyParentChanged(object, object, 1);
    if (m_GraphicsCreated && !target->m_GraphicsCreated) {
        for (auto& o : subtree)
            o->ReleaseGfxResources();
    } else if (!m_GraphicsCreated && target->m_GraphicsCreated) {
        for (auto& o : subtree)
            o->LoadGfxResources();
        for (auto& o : subtree)
            o->OnGfxResourcesLoaded();
    }
    m_ObjectsUnchanged = false;
    return true;
}

bool CHierarchy::Reparent(const HierarchyObjectPtr& movedArgument, const HierarchyObjectPtr& parentArgument,
                          bool keepPosition)
{
    // Own copies, as in MoveObject; the world position is put back on the object that moved.
    const HierarchyObjectPtr object = movedArgument, newParent = parentArgument;
    if (!object || !newParent)
        return false;
    // Only 2D objects have a world position to keep.
    auto object2D = keepPosition ? CastByClassDescriptor<CHierarchyObject2D>(object) : nullptr;
    const vec2 world = object2D ? object2D->GetWorldPosition() : vec2{};
    bool moved = object->GetOwner() == newParent->GetOwner() ? MoveObject(object, newParent)
                                                             : MoveObjectToHierarchy(object, newParent);
    if (moved && object2D)
        object2D->SetWorldPosition(world);
    return moved;
}

// Finding

HierarchyObjectPtr CHierarchy::FindByPath(const std::string& path, bool rootNoCase)
{
    if (path.empty())
        return nullptr;
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t dot = path.find('.', start);
        parts.push_back(path.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos)
            break;
        start = dot + 1;
    }
    HierarchyObjectPtr root = GetRoot();
    if (!root)
        return nullptr;
    HierarchyObjectPtr current;
    if (rootNoCase ? EqualNoCase(root->GetName(), parts[0]) : root->GetName() == parts[0])
        current = root;
    else
        current = root->FindChild(parts[0]);
    for (size_t i = 1; current && i < parts.size(); ++i)
        current = current->FindChild(parts[i]);
    return current;
}

HierarchyObjectPtr CHierarchy::FindObjectByPath(const std::string& path)
{
    return FindByPath(path, false);
}

HierarchyObjectPtr CHierarchy::FindObjectByPathNoCase(const std::string& path)
{
    return FindByPath(path, true);
}

HierarchyObjectPtr CHierarchy::FindObjectByGuid(const ZULL_GUID* guid)
{
    if (!guid)
        return nullptr;
    auto object = CastByClassDescriptor<CHierarchyObject>(ObjectRegistry::Find(*guid));
    return IsOwnerOf(object) ? object : nullptr;
}

void CHierarchy::CollectObjects(std::vector<HierarchyObjectPtr>& out)
{
    out.clear();
    CollectSubtree(GetRoot(), out);
}

// Life cycle

void CHierarchy::CreateGraphics()
{
    if (m_GraphicsCreated)
        return;
    m_GraphicsCreated = true;
    if (!m_Root)
        return;
    {
        CHierarchyIterator it(m_Root);
        for (auto o = it.Current(); o; it.Next(), o = it.Current())
            o->LoadGfxResources();
    }
    CHierarchyIterator it(m_Root);
    for (auto o = it.Current(); o; it.Next(), o = it.Current())
        o->OnGfxResourcesLoaded();
}

namespace {

// The names of the subtree's pictures, the object's first, then each child's subtree in order. A plain walk
// of the child lists (collecting changes nothing in the tree): the switch that asks for the names walks a
// map of thousands of objects within its frame.
void CollectTextureNamesBelow(CHierarchyObject& object, std::vector<std::string>& names)
{
    object.CollectTextureNames(names);
    for (unsigned i = 0, count = object.GetChildCount(); i < count; ++i)
        if (const HierarchyObjectPtr& child = object.GetChildObject(i))
            CollectTextureNamesBelow(*child, names);
}

} // namespace

std::vector<std::string> CHierarchy::CollectTextureNames()
{
    std::vector<std::string> names;
    if (m_GraphicsCreated || !m_Root)
        return names;
    CollectTextureNamesBelow(*m_Root, names);
    return names;
}

void CHierarchy::ReleaseGraphics()
{
    if (!m_GraphicsCreated)
        return;
    if (m_Root) {
        CHierarchyIterator it(m_Root);
        for (auto o = it.Current(); o; it.Next(), o = it.Current())
            o->ReleaseGfxResources();
    }
    m_GraphicsCreated = false;
}

void CHierarchy::Activate()
{
    if (m_Active)
        return;
    m_Active = true;
    if (!m_Root)
        return;
    CHierarchyIterator it(m_Root);
    for (auto o = it.Current(); o; it.Next(), o = it.Current())
        o->Enter();
}

void CHierarchy::Deactivate()
{
    if (!m_Active)
        return;
    // Nobody answered what stands open when the map is left (a switch, a save's settling, a quit, the way
    // to the menu): every dialog is dismissed, so neither its "OnAccept" nor its "OnCancel" list gives or
    // takes what the player never chose, and the next visit asks it again.
    DismissDialogs();
    if (auto hovered = m_HoveredObject.lock())
        if (IHierarchyWidgets* widgets = HierarchyWidgets())
            widgets->MouseLeave(hovered);
    m_HoveredObject.reset();
    if (m_Root) {
        CHierarchyIterator it(m_Root);
        for (auto o = it.Current(); o; it.Next(), o = it.Current())
            o->Leave();
    }
    if (IHierarchyHud* hud = HierarchyHud())
        hud->PauseLipsyncComment();
    m_Active = false;
}

void CHierarchy::FinishAllFlights(int argument)
{
    m_FinishingFlights = true;
    m_FinishFlightsArgument = argument;
    if (IHierarchyInput* input = HierarchyInput())
        input->ResetInput(true);
    auto collect = [this](std::vector<std::weak_ptr<CHierarchyObject>>& out) {
        out.clear();
        std::vector<HierarchyObjectPtr> all;
        CollectObjects(all);
        out.assign(all.begin(), all.end());
        m_ObjectsUnchanged = true;
    };
    std::vector<std::weak_ptr<CHierarchyObject>> objects;
    collect(objects);
    // Bounded: an object that never lands (its flight restarts every frame) cannot hold the game forever.
    int round = 0;
    for (; round < kMaxFlightRounds; ++round) {
        std::vector<HierarchyObjectPtr> earliest;
        float best = 0;
        for (auto& w : objects) {
            auto o = w.lock();
            if (!o)
                continue;
            float remaining = 0;
            if (!o->IsInFlight(remaining))
                continue;
            if (earliest.empty() || remaining < best) {
                earliest.clear();
                best = remaining;
            }
            if (remaining == best)
                earliest.push_back(o);
        }
        if (earliest.empty())
            break;
        for (auto& o : earliest)
            o->FinishFlight();
        Update(0);
        if (!m_ObjectsUnchanged)
            collect(objects);
    }
    if (round == kMaxFlightRounds)
        TOVIK_LOG(this, LOG_WARNING, "CHierarchy::FinishAllFlights",
                  "flights still running after %d rounds in '%s'", kMaxFlightRounds, m_Name.c_str());
    m_FinishFlightsArgument = 0;
    m_FinishingFlights = false;
}

namespace {

// The first object of the subtree, in preorder, that is in flight. An object in flight has work in its update
// (a class whose flight check reads state its base's rest check does not answers for it in a rest check of
// its own), so a subtree the update walk passes by holds none and is not walked: the check costs the objects
// that have work, as a frame's update does, not a walk of the whole map.
HierarchyObjectPtr FindInFlightBelow(const HierarchyObjectPtr& object)
{
    float remaining = 0;
    if (object->IsInFlight(remaining))
        return object;
    for (unsigned i = 0; i < object->GetChildCount(); ++i) {
        const HierarchyObjectPtr& child = object->GetChildObject(i);
        if (!child || child->IsPassedByInUpdate())
            continue;
        if (HierarchyObjectPtr found = FindInFlightBelow(child))
            return found;
    }
    return nullptr;
}

} // namespace

HierarchyObjectPtr CHierarchy::FindObjectInFlight(int argument)
{
    // The argument is what the objects read while they answer; no pass runs, so none of them lands.
    const int32_t previous = m_FinishFlightsArgument;
    m_FinishFlightsArgument = argument;
    HierarchyObjectPtr root = GetRoot();
    HierarchyObjectPtr found = root && !root->IsPassedByInUpdate() ? FindInFlightBelow(root) : nullptr;
    m_FinishFlightsArgument = previous;
    return found;
}

// Render callbacks

void CHierarchy::AddRenderCallback(const std::shared_ptr<IRenderCallback>& callback)
{
    RemoveRenderCallback(callback);
    m_RenderCallbacks.push_back(callback);
}

void CHierarchy::RemoveRenderCallback(const std::shared_ptr<IRenderCallback>& callback)
{
    m_RenderCallbacks.erase(std::remove_if(m_RenderCallbacks.begin(), m_RenderCallbacks.end(),
                                           [&](const std::weak_ptr<IRenderCallback>& w) {
                                               auto p = w.lock();
                                               return p && p == callback;
                                           }),
                            m_RenderCallbacks.end());
}

unsigned CHierarchy::PurgeRenderCallbacks()
{
    m_RenderCallbacks.erase(
        std::remove_if(m_RenderCallbacks.begin(), m_RenderCallbacks.end(),
                       [](const std::weak_ptr<IRenderCallback>& w) { return w.expired(); }),
        m_RenderCallbacks.end());
    return unsigned(m_RenderCallbacks.size());
}

std::shared_ptr<IRenderCallback> CHierarchy::GetRenderCallback(unsigned index) const
{
    return index < m_RenderCallbacks.size() ? m_RenderCallbacks[index].lock() : nullptr;
}

// Dialogs

void CHierarchy::PushDialog(const HierarchyObjectPtr& dialog, float fadeTime)
{
    if (!dialog)
        return;
    for (auto& w : m_Dialogs)
        if (w.lock() == dialog)
            return;
    const bool wasEmpty = m_Dialogs.empty();
    m_Dialogs.push_back(dialog);
    IHierarchyWidgets* widgets = HierarchyWidgets();
    if (fadeTime == 0) {
        if (widgets)
            widgets->SetAlpha(dialog, 1.0f);
        if (auto v = CastByClassDescriptor<CVisibleObject>(dialog))
            v->MakeVisible();
    } else if (widgets) {
        widgets->FadeIn(dialog, fadeTime);
    }
    dialog->FireEvent("OnOpen");
    if (IHierarchyProject* project = HierarchyProject())
        project->DialogOpened(m_Self.lock(), wasEmpty);
}

void CHierarchy::RemoveDialog(const HierarchyObjectPtr& dialog)
{
    for (size_t i = m_Dialogs.size(); i-- > 0;) {
        if (m_Dialogs[i].lock() == dialog) {
            m_Dialogs.erase(m_Dialogs.begin() + long(i));
            if (IHierarchyProject* project = HierarchyProject())
                project->DialogStackChanged(m_Self.lock(), m_Dialogs.empty());
            return;
        }
    }
}

bool CHierarchy::HasDialog(const HierarchyObjectPtr& dialog) const
{
    for (const auto& w : m_Dialogs)
        if (dialog && w.lock() == dialog)
            return true;
    return false;
}

HierarchyObjectPtr CHierarchy::GetTopDialog() const
{
    return m_Dialogs.empty() ? nullptr : m_Dialogs.back().lock();
}

void CHierarchy::CloseTopDialogs(const HierarchyObjectPtr& stopAt, bool cancel, float fadeTime)
{
    for (size_t pos = m_Dialogs.size(); pos-- > 0;) {
        if (pos >= m_Dialogs.size())
            continue; // closing shortened the stack
        HierarchyObjectPtr dialog = m_Dialogs[pos].lock();
        IHierarchyWidgets* widgets = HierarchyWidgets();
        if (dialog && !(widgets && widgets->IsFading(dialog))) {
            if (widgets)
                widgets->FadeOut(dialog, dialog == stopAt ? fadeTime : 0.0f);
            const char* name = cancel ? "OnCancel" : "OnAccept";
            dialog->FireTrigger(name);
            if (IHierarchyDialogs* dialogs = HierarchyDialogs())
                dialogs->HandleDialogClose(dialog, cancel);
            dialog->FireEvent(name);
        }
        if (dialog && dialog == stopAt)
            break;
        fadeTime = 0;
    }
}

void CHierarchy::DismissDialogs()
{
    for (size_t pos = m_Dialogs.size(); pos-- > 0;) {
        if (pos >= m_Dialogs.size())
            continue; // dismissing shortened the stack
        HierarchyObjectPtr dialog = m_Dialogs[pos].lock();
        if (!dialog)
            continue;
        IHierarchyDialogs* dialogs = HierarchyDialogs();
        if (dialogs && dialogs->DismissDialog(dialog))
            continue;
        if (IHierarchyWidgets* widgets = HierarchyWidgets())
            widgets->FadeOut(dialog, 0.0f);
    }
}

void CHierarchy::CollectDialogsFrom(const std::string& className, bool exactClass,
                                    std::vector<HierarchyObjectPtr>& out)
{
    auto cls = FindClassByName(className);
    if (!cls)
        return;
    size_t first = m_Dialogs.size();
    for (size_t i = 0; i < m_Dialogs.size(); ++i) {
        auto d = m_Dialogs[i].lock();
        if (d && (exactClass ? d->IsClass(cls) : d->IsKindOf(cls))) {
            first = i;
            break;
        }
    }
    for (size_t i = first; i < m_Dialogs.size(); ++i)
        if (auto d = m_Dialogs[i].lock())
            out.push_back(d);
}

void CHierarchy::BroadcastToWidgets(const std::function<void(const HierarchyObjectPtr&)>& deliver)
{
    IHierarchyWidgets* widgets = HierarchyWidgets();
    if (!deliver || !widgets || !m_Root)
        return;
    CHierarchyIterator it(m_Root);
    for (auto o = it.Current(); o; it.Next(), o = it.Current())
        if (widgets->WidgetInputState(*o) != WIDGET_NONE)
            deliver(o);
}

HierarchyObjectPtr CHierarchy::CreateFromTemplate(const std::string& newName, const std::string& templateName,
                                                  const HierarchyObjectPtr& parent, int contentKind)
{
    IHierarchyProject* project = HierarchyProject();
    if (!parent || !project)
        return nullptr;
    HierarchyObjectPtr source = project->FindTemplate(m_Self.lock(), templateName, contentKind);
    if (!source)
        return nullptr;
    HierarchyObjectPtr copy = Clone(source, parent);
    if (copy)
        copy->SetName(newName);
    return copy;
}

// Class queries

namespace {
// Adds the object and every object below it of the class, depth first.
void CollectOfClass(const HierarchyObjectPtr& object, const std::shared_ptr<CClassTypeInfo>& cls,
                    CHierarchyObjectCollection& out)
{
    // A load asks a whole map for a class it may not hold at all: the walk takes no references on the way.
    if (!object)
        return;
    if (object->IsKindOf(cls))
        out.Add(object);
    const unsigned count = object->GetChildCount();
    for (unsigned i = 0; i < count; ++i)
        CollectOfClass(object->GetChildObject(i), cls, out);
}
} // namespace

std::shared_ptr<CHierarchyObjectCollection>
CHierarchy::FindObjectsOfClass(const std::shared_ptr<CClassTypeInfo>& cls)
{
    CScopedLock lock(GetHierarchyLoadLock());
    auto result = std::make_shared<CHierarchyObjectCollection>();
    if (cls)
        CollectOfClass(GetRoot(), cls, *result);
    return result;
}

std::shared_ptr<CHierarchyObjectCollection> CHierarchy::FindObjectsOfClassOf(const HierarchyObjectPtr& object)
{
    if (!object)
        return std::make_shared<CHierarchyObjectCollection>();
    return FindObjectsOfClass(object->GetClass());
}

void CHierarchy::CollectFontUsage(std::vector<FontUsageRecord>& records)
{
    CHierarchyIterator it(GetRoot());
    for (auto o = it.Current(); o; it.Next(), o = it.Current())
        o->CollectFontUsage(records);
}

void CHierarchy::RunLoadHooks()
{
    if (!m_Root)
        return;
    {
        CHierarchyIterator it(m_Root);
        for (auto o = it.Current(); o; it.Next(), o = it.Current())
            o->PostLoad();
    }
    CHierarchyIterator it(m_Root);
    for (auto o = it.Current(); o; it.Next(), o = it.Current())
        o->OnGfxResourcesLoaded();
}

} // namespace Tovik

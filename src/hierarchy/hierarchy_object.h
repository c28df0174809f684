// CHierarchyObject: the node of every scene graph (name, owning hierarchy, parent, ordered children, the
// per-frame update, hit testing and the hooks the container calls), and CHierarchyRoot, the root of a map
// with its location events and first-enter flags.
#pragma once

#include "core/math_types.h"
#include "core/weak_link.h"
#include "reflection/rtti_class.h"

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Tovik {

class CHierarchy;
class CHierarchyObject;
class CHierarchyObjectCollection;
class CProject;
class CSoundInstance;
class IGfxScene2D;
struct matrix4;

using HierarchyObjectPtr = std::shared_ptr<CHierarchyObject>;

// One font usage record: font name, then text.
using FontUsageRecord = std::pair<std::string, std::string>;

class CHierarchyObject : public CRttiClass {
    TOVIK_CLASS(CHierarchyObject, CRttiClass)
public:
    CHierarchyObject();
    ~CHierarchyObject() override;

    // Object interface of the reflection base.
    const std::string& GetName() const override { return m_Name; }
    std::shared_ptr<IHierarchy> GetHierarchy() const override;
    bool SetName(const std::string& name) override;
    std::string GetFullName() const override;
    std::shared_ptr<IHierarchyObject> GetParent() const override { return m_Parent; }
    unsigned GetChildCount() const override { return unsigned(m_Children.size()); }
    std::shared_ptr<IHierarchyObject> GetChild(unsigned index) const override { return m_Children[index]; }
    bool FireEvent(const std::string& eventName) override;
    void Update(float dt) override;
    void SetNameRaw(const std::string& name) override;
    uint32_t GetGuidScope() const override;

    // Typed forms of the tree accessors.
    const HierarchyObjectPtr& GetParentObject() const { return m_Parent; }
    const HierarchyObjectPtr& GetChildObject(unsigned index) const { return m_Children[index]; }
    std::shared_ptr<CHierarchy> GetOwner() const { return m_Hierarchy.lock(); }
    // The owning hierarchy while it lives, without taking a reference (for reads during its own update).
    CHierarchy* GetLiveOwner() const { return m_Hierarchy.Get(); }
    // True while the map that owns the object is open in the editor.
    bool IsInEditorMap() const;
    // The object belongs to this live hierarchy; told without taking a reference.
    bool IsOwnedBy(const std::shared_ptr<CHierarchy>& hierarchy) const
    {
        return hierarchy && !m_Hierarchy.Weak().owner_before(hierarchy) &&
               !hierarchy.owner_before(m_Hierarchy.Weak());
    }
    HierarchyObjectPtr GetSelfObject() const;

    virtual bool IsKindOfObject(const std::shared_ptr<CRttiClass>& object) const;
    virtual HierarchyObjectPtr FindChild(const std::string& name) const;
    virtual int GetChildIndex(const HierarchyObjectPtr& child) const;
    virtual bool IsParent(const HierarchyObjectPtr& object) const;
    virtual bool IsDescendantOf(const HierarchyObjectPtr& object) const;
    // This object and its descendants whose class is cls or derives from it, pre-order; empty for no cls.
    virtual std::shared_ptr<CHierarchyObjectCollection>
    FindObjectsOfClass(const std::shared_ptr<CClassTypeInfo>& cls);
    virtual bool MoveUp();
    virtual bool MoveDown();
    virtual bool IsInFlight(float& remaining) const;
    virtual void FinishFlight() {}
    // The story the object plays in has ended: whatever of it would still play later (a countdown, a delay,
    // a scenario, a movement of the story) stops where it is, and nothing of it runs its lists any more.
    virtual void EndWithStory() {}
    // While a save writes the map as played: with landed set, puts the fields a movement of the story under
    // way (a flight, a fade) still changes where its end leaves them, and answers whether it did; with
    // landed clear, puts back what that call changed. Plain members only: nothing is announced or redrawn.
    virtual bool PutLandingInSave(bool /*landed*/) { return false; }
    // A movement of the story whose end a save puts in (PutLandingInSave) has started on the object: a save
    // as played asks only the objects noted so, and an object that answers that nothing of it is under way
    // leaves them until it is noted again.
    void NoteMovementUnderWay();
    // Whether the object word holds that bit of an end a save found owed (a movement written landed whose
    // end's events a load fires once).
    bool IsEndOwed(uint32_t bit) const { return (GetObjectWord() & bit) != 0; }
    // The end owed, fired once: the bit cleared, then fire run with the object held (the end's events may
    // delete it). Nothing where no end is owed.
    template <class Fire> void FireOwedEnd(uint32_t bit, Fire&& fire)
    {
        if (!IsEndOwed(bit))
            return;
        std::shared_ptr<CRttiClass> self = GetSelf();
        SetObjectWord(GetObjectWord() & ~bit);
        fire();
    }
    virtual HierarchyObjectPtr CreateChild(const std::string& name, const std::string& className);
    virtual bool Reparent(const HierarchyObjectPtr& newParent, bool keepWorldPosition);
    virtual void RemoveChildAt(unsigned index);
    virtual void RemoveChild(const HierarchyObjectPtr& child);
    virtual bool ContainsPoint(const vec2&) const { return true; }
    virtual std::shared_ptr<CProject> GetProject() const;
    // The nearest of this object and its ancestors that is a zoom content ("CZoomContent"), else empty.
    virtual HierarchyObjectPtr FindZoomContentAbove() const;
    // True when one of the object's properties answers the flag query of the property layer.
    virtual bool HasFlaggedProperty();
    // The nearest ancestor (not the object itself) that is a 2D scene ("CBaseScene2D"), else empty.
    virtual HierarchyObjectPtr GetScene() const;
    // The graphics scene the drawables of this object (a 2D scene: of its subtree) go into; empty here.
    virtual std::shared_ptr<IGfxScene2D> GetGfxScene() const { return nullptr; }
    // The object's transform to the screen (a 2D scene: its view); the identity here.
    virtual const matrix4& GetWorldMatrix();
    virtual void OnGfxResourcesLoaded() {}
    virtual void LoadGfxResources() {}
    // Adds the image names LoadGfxResources will ask for, so that their files can be decoded ahead.
    virtual void CollectTextureNames(std::vector<std::string>&) {}
    virtual void ReleaseGfxResources() {}
    virtual void PrepareRender();
    virtual void OnParentChanged(const HierarchyObjectPtr&, int) {}
    virtual bool CollectFontNames(const std::string& fieldName, int contentPart,
                                  std::vector<std::string>& fonts, std::string& extraCharacters);
    virtual void CollectFontUsage(std::vector<FontUsageRecord>& records);
    virtual void Enter() {}
    virtual void Leave() {}
    virtual void SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy);
    virtual void DetachAll();
    virtual void OnCreated(bool) {}
    virtual void PostLoad() {}
    // Called on each object of a copy with the object it was copied from, once the copy is loaded and before
    // it enters: state that the copy's form does not carry (a track's packed keys) is handed over here.
    virtual void TakeCopiedState(CHierarchyObject&) {}
    virtual void SetParent(const HierarchyObjectPtr& parent);
    virtual void AddChild(const HierarchyObjectPtr& child);
    virtual int GetSiblingIndex() const;
    virtual bool MoveChildUp(const HierarchyObjectPtr& child);
    virtual bool MoveChildDown(const HierarchyObjectPtr& child);
    virtual bool IsVisibleInTree() const { return true; }
    virtual bool AcceptsInput() const { return true; }
    // Hit test: the object that takes input at the point, or empty; found tells whether the search ended.
    virtual HierarchyObjectPtr GetObjectAt(const vec2& point, bool force, bool& found);
    virtual void InvalidateTransformTree();
    // The root hook that CHierarchy::NotifyRoot calls.
    virtual void OnRootNotified() {}

    // Game events for the project's achievements tracker; a negative delay reports the event at once.
    void ReportGameEvent(int category, int code, const HierarchyObjectPtr& object, float delay);
    void ReportGameEventWithParam(int category, int param, int code, const HierarchyObjectPtr& object,
                                  float delay);
    void ReportGameEventSimple(int category, int code, float delay);
    virtual void RegisterMechanicsSound(const std::string& name);
    virtual bool PlayMechanicsSound(const std::string& name);
    // Plays the sound script of that name through the sound manager; empty when nothing plays.
    std::shared_ptr<CSoundInstance> PlaySound(const std::string& name);

    // The members of the event list of that name fired, as FireEvent fires them, for a caller whose own
    // class declares the event: FireEvent first asks the class whether it has an event of that name.
    bool FireDeclaredEvent(std::string_view eventName);
    // Evaluates the condition list of that name: all must hold, or any one.
    bool CheckConditions(const std::string& listName, bool allMustHold);

    // Announces a change of a reflected field to OnPropertyChanged (fields with a value type only).
    void NotifyPropertyChanged(const std::shared_ptr<CClassField>& field)
    {
        NotifyPropertyChangedEx(field, true);
    }
    void NotifyPropertyChangedEx(const std::shared_ptr<CClassField>& field, bool callHandler);

    // "_SE", "_CE", "_Extras" for content types 0, 1, 2; empty otherwise.
    static const std::string& GetContentTypeSuffix(int type);
    // True when the root of the object's hierarchy is a CHierarchyRoot with "FirstEnter" set.
    bool IsHierarchyFirstEnter() const;
    // Replaces the hierarchy link only (moves between hierarchies).
    void SetHierarchyLink(const std::shared_ptr<CHierarchy>& hierarchy) { m_Hierarchy = hierarchy; }
    static bool IsDetached(const CHierarchyObject& object) { return !object.IsAlive(); }
    // A count of the changes to any object's children (added, taken out, cleared, moved up or down) in
    // every hierarchy of the process: unchanged, every tree has the objects, in the order, it had when the
    // count was read, so what was gathered from a tree then still holds.
    static uint64_t GetTreeChangeCount();
    // The tree change count at the last change to a child list of this object or of an object below it
    // (0 for none since it was made): unchanged, the subtree has the objects, in the order, it had when it
    // was read, whatever changed elsewhere.
    uint64_t GetSubtreeChangeCount() const { return m_subtreeChangedAt.load(std::memory_order_relaxed); }
    // A count of the changes to this object's children (added, taken out, cleared, moved up or down, one
    // of them renamed): while it stays the same, what was found among them by name still holds.
    uint32_t GetChildGeneration() const { return m_ChildGeneration; }
    // Whether the name the object answers is its own, whose every change its parent hears of (a rename
    // moves the parent's child generation on): only such names are kept in an index of child names. A map
    // root held as a child (a particle system is one) answers its map's name while the map has one, and
    // the map is named without the root's parent hearing of it.
    bool HasTrackedName() const;

    // The members of the list named listName among the children, as VisitListMembers walks them: the
    // position of the first child named like the list (-1 for none) and the positions, in list order, of
    // the children named the list name, "_" and more. Found by name once and kept by the object while its
    // children stay the same (the generation it was found at); null where the object keeps no more lists
    // (a caller then finds them by name itself). The record stays where it is as long as the object lives:
    // a caller that reads it after work that may change the children compares the generation first.
    struct SListMembers {
        std::string name;
        uint32_t generation = 0;
        int folder = -1;
        std::vector<uint32_t> prefixed;
    };
    const SListMembers* FindListMembers(std::string_view listName) const;
    static bool IsVisibleFlagSet(const CHierarchyObject& object)
    {
        return (object.GetObjectWord() & 1u) != 0;
    }

    // Whether the object's own part of the per-frame update has nothing to do until something wakes it
    // (WakeInUpdate). The update walk passes by an object at rest whose children all rest too, so that a
    // frame costs the objects that have work, not the objects of the tree. A class that adds to the update
    // answers for what it adds (and asks its base): an update below the last class with a rest check of
    // its own is never taken for at rest. The hierarchy object's own update only walks its children.
    virtual bool IsAtRest() const { return true; }
    // Something gave the object work in its update again (a flight, a fade, a state that steps): it and
    // its ancestors are walked from the next update on.
    void WakeInUpdate();
    // A member written by name (a track, an action, a script, the editor) may be one the rest check reads:
    // an object whose class has one is woken, so that its answer is found again with the new value.
    void OnWrittenByName() override;
    // Whether the update walk passes the object by: its subtree at rest, as the answer kept on the object
    // says while one is kept (else found now, and kept).
    bool IsPassedByInUpdate() const { return IsQuietInUpdate(); }
    // Whether the update walk passes by subtrees at rest (on; off, every object is updated every frame, as
    // a check that passing them by changes nothing of what a frame does).
    static void SetPassingByAtRest(bool on);
    static bool IsPassingByAtRest();

private:
    // True when the object and every object below it are at rest (IsAtRest, for classes whose update is
    // rest-checked): the update walk then passes the subtree by. Kept on the object until the object is
    // updated, woken or a child list of its subtree changes.
    bool IsQuietInUpdate() const
    {
        return m_quietKnown.load(std::memory_order_relaxed) ? m_quiet : FindQuietInUpdate();
    }
    bool FindQuietInUpdate() const;
    // The object was updated: its answer is found again when it is next asked for.
    void ForgetQuietAnswer() const { m_quietKnown.store(false, std::memory_order_relaxed); }
    // A child list of this object changed, at that tree change count: its own quiet answer and those of its
    // ancestors are found again and their subtree change counts move to it; those of other subtrees hold.
    void MarkSubtreeChangedUpward(uint64_t change);
    struct SChildLookup;
    // The child list changed (or a child's name): the generation moves on, and the name index follows.
    void OnChildrenChanged() { ++m_ChildGeneration; }
    // A child was added, taken out or moved: the generation, the process-wide count and the quiet answers
    // of the object and its ancestors.
    void OnChildListChanged();
    void OnChildRenamed(const CHierarchyObject& child, const std::string& oldName);
    void RenameTo(const std::string& name);
    // The child of that name through the index of the children by name, built once the list is long; false
    // when the index cannot answer (a short list, names shared by several children), and a scan must.
    bool FindChildIndexed(const std::string& name, HierarchyObjectPtr& found) const;

    std::string m_Name;
    // The owning hierarchy is held weakly, so a hierarchy and its tree do not keep each other alive.
    WeakLink<CHierarchy> m_Hierarchy;
    HierarchyObjectPtr m_Parent;
    std::vector<HierarchyObjectPtr> m_Children;
    // IsQuietInUpdate's answer, and whether it still holds (cleared by a change below the object, which may
    // be made on the thread that loads a map while another reads its own tree's answers).
    mutable std::atomic<bool> m_quietKnown{false};
    mutable bool m_quiet = false;
    std::atomic<uint64_t> m_subtreeChangedAt{0};
    uint32_t m_ChildGeneration = 0;
    // The children by name and the lists found among them; made when first asked for.
    mutable std::unique_ptr<SChildLookup> m_Lookup;
};

// The object typed as T when its class is T or derives from it, else empty.
template <class T, class U> std::shared_ptr<T> CastByClassDescriptor(const std::shared_ptr<U>& object)
{
    static_assert(std::is_base_of_v<CRttiClass, U>, "the object is a reflected object");
    if (!object || !object->IsKindOf(T::GetStaticClass()))
        return nullptr;
    return std::shared_ptr<T>(object, static_cast<T*>(static_cast<CRttiClass*>(object.get())));
}
// The same for a pointer given up (a locked weak link, say): its reference passes on, without a second one.
template <class T, class U> std::shared_ptr<T> CastByClassDescriptor(std::shared_ptr<U>&& object)
{
    static_assert(std::is_base_of_v<CRttiClass, U>, "the object is a reflected object");
    if (!object || !object->IsKindOf(T::GetStaticClass()))
        return nullptr;
    T* typed = static_cast<T*>(static_cast<CRttiClass*>(object.get()));
    return std::shared_ptr<T>(std::move(object), typed);
}

class CHierarchyRoot : public CHierarchyObject {
    TOVIK_CLASS(CHierarchyRoot, CHierarchyObject)
public:
    static constexpr uint32_t kFirstEnter = 0x1;
    static constexpr uint32_t kFirstEnterPassed = 0x2;

    CHierarchyRoot();
    ~CHierarchyRoot() override;

    // The owning hierarchy's name when it has one, else the object's own name.
    const std::string& GetName() const override;
    void Enter() override;
    void Leave() override;
    void SetParent(const HierarchyObjectPtr& parent) override { CHierarchyObject::SetParent(parent); }

    bool IsFirstEnter() const { return (GetObjectWord() & kFirstEnter) != 0; }
    bool IsFirstEnterPassed() const { return (GetObjectWord() & kFirstEnterPassed) != 0; }
};

// The hierarchy's own classes, touched for registration (before InitializeReflection).
void RegisterHierarchyObjectClasses();

} // namespace Tovik

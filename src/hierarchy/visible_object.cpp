// Showing and hiding of visible objects, visibility through the ancestors, and the class binding.
#include "hierarchy/visible_object.h"

#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/function_bind.h"
#include "reflection/trigger.h"

namespace Tovik {

namespace {
// Filled in by the class binding below; MakeVisible and Hide name the changed field through it.
FieldHandle s_visibleField;
} // namespace

CVisibleObject::CVisibleObject()
{
    // Objects begin visible. The bit is set directly, so construction notifies nobody and fires no
    // OnShow.
    SetObjectWord(GetObjectWord() | kVisible);
}

CVisibleObject::~CVisibleObject() = default;

void CVisibleObject::Show(const SEventCallInfo&)
{
    // The same steps as MakeVisible, but not through its override: a class that does more when code makes
    // it visible (a subtitle speaks) does not do it when a script shows it.
    CVisibleObject::MakeVisible();
}

// Does nothing on an object whose own flag is already set, so OnShow fires only on a change, even
// if a hidden ancestor keeps the object out of sight.
void CVisibleObject::MakeVisible()
{
    if (IsVisible())
        return;
    // The bit changes before the notification, so that whatever reacts to it already reads the new
    // state from IsVisible; the event comes last.
    SetObjectWord(GetObjectWord() | kVisible);
    NotifyPropertyChanged(s_visibleField.field.lock());
    FireTrigger("OnShow");
}

void CVisibleObject::Hide()
{
    if (!IsVisible())
        return;
    // Clears this one bit and leaves the other flags of the shared word as they are.
    SetObjectWord(GetObjectWord() & ~kVisible);
    NotifyPropertyChanged(s_visibleField.field.lock());
    FireTrigger("OnHide");
}

void CVisibleObject::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CHierarchyObject::OnPropertyChanged(field);
    static const FieldName visible("Visible");
    // Must match the name the binding gives the flag, or a change of visibility would not reach
    // the graphics.
    if (!field || !visible.Names(*field))
        return;
    UpdateGfxVisibility();
    RefreshSubtreeVisibility();
}

bool CVisibleObject::IsVisibleInTree() const
{
    if (!IsVisible())
        return false;
    // Ancestors of other classes are skipped; the nearest visible object above answers for the
    // rest of the chain. If a grandparent is hidden, its shown child answers false, and so does
    // this object.
    for (auto p = GetParentObject(); p; p = p->GetParentObject())
        if (p->IsKindOf(CVisibleObject::GetStaticClass()))
            return p->IsVisibleInTree();
    return true;
}

// Collects the subtree first and updates it afterwards, so the updates cannot disturb the walk,
// and the shared pointers keep each collected object alive meanwhile. The walk also passes through
// objects of other classes and hidden ones, since visible objects may lie below them.
void CVisibleObject::RefreshSubtreeVisibility()
{
    std::vector<std::shared_ptr<CVisibleObject>> collected;
    struct Walker {
        std::vector<std::shared_ptr<CVisibleObject>>& out;
        void Visit(const HierarchyObjectPtr& o)
        {
            if (auto v = CastByClassDescriptor<CVisibleObject>(o))
                out.push_back(v);
            for (unsigned i = 0; i < o->GetChildCount(); ++i)
                Visit(o->GetChildObject(i));
        }
    } walker{collected};
    if (auto self = GetSelfObject())
        walker.Visit(self);
    for (const auto& v : collected)
        v->UpdateGfxVisibility();
}

void CVisibleObject::SetParent(const HierarchyObjectPtr& parent)
{
    // The base class goes first, so the update sees the new parent's chain.
    CHierarchyObject::SetParent(parent);
    UpdateGfxVisibility();
}

void CVisibleObject::OnParentChanged(const HierarchyObjectPtr&, int)
{
    UpdateGfxVisibility();
}

void CVisibleObject::PostLoad()
{
    UpdateGfxVisibility();
}

TOVIK_IMPLEMENT_CLASS(CVisibleObject, CLASS_NOT_LISTED)
{
    bind.ReactsTo({"Visible"});
    bind.Group("|General|Graphics");
    bind.Flag("Visible", CVisibleObject::kVisible)
        .Description("This flag must be enabled for the object to be visible.")
        .Handle(s_visibleField);
    bind.Group("");
    bind.Function(MakeFunctionDef("Show", &CVisibleObject::Show, FUNCTION_STORY_STEP));
    bind.Function(MakeFunctionDef("Hide", &CVisibleObject::Hide, FUNCTION_STORY_STEP));
    bind.Event(MakeTriggerDef<void()>("OnShow"));
    bind.Event(MakeTriggerDef<void()>("OnHide"));
}

} // namespace Tovik

// The level actions' enter step and the item logic settings' singleton slot, with their binding blocks.
#include "game/scene/level_settings.h"

#include "game/loaded_list.h"
#include "reflection/class_binder.h"
#include "reflection/function_bind.h"
#include "reflection/trigger.h"

namespace Tovik {

namespace {
// The published item logic settings, held weakly so that a settings object that goes leaves no dangling
// slot behind.
CPublishedSlot<CItemLogicSettings>& PublishedItemLogicSettings()
{
    // Built on the first call, so publishing and withdrawing do not depend on the order in which
    // static objects are initialised.
    static CPublishedSlot<CItemLogicSettings> slot;
    return slot;
}
} // namespace

CLevelActions::CLevelActions() = default;
CLevelActions::~CLevelActions() = default;

void CLevelActions::Enter()
{
    CHierarchyObject::Enter();
    if (m_OnEnterOnlyOnce && m_OnEnterAlreadyInvoked)
        return;
    // Set before the trigger fires, so an action that leads back into Enter already finds the
    // mark. It is set even when repeats are allowed: with "On enter only once" off, every enter
    // fires, and switching it on later blocks the next one.
    m_OnEnterAlreadyInvoked = true;
    FireTrigger("On level enter");
}

TOVIK_IMPLEMENT_CLASS(CLevelActions, 0)
{
    bind.Field("On enter only once", &CLevelActions::m_OnEnterOnlyOnce)
        .Description("Call on enter trigger only once");
    bind.Field("OnEnterAlreadyInvoked", &CLevelActions::m_OnEnterAlreadyInvoked).Flags(FIELD_EDITOR_1);
    bind.Event(MakeTriggerDef<void()>("On level enter"));
}

CItemLogicSettings::CItemLogicSettings() = default;

CItemLogicSettings::~CItemLogicSettings()
{
    // Covers an object destroyed without a detach. The raw pointer is passed because a shared one
    // can no longer be had in the destructor.
    PublishedItemLogicSettings().Withdraw(this);
}

void CItemLogicSettings::OnCreated(bool loading)
{
    CHierarchyObject::OnCreated(loading);
    // While loading, the fields still hold their defaults, so a reader would get false for a rule
    // saved as true; PostLoad publishes instead.
    if (!loading)
        PublishedItemLogicSettings().Publish(std::static_pointer_cast<CItemLogicSettings>(GetSelf()));
}

void CItemLogicSettings::PostLoad()
{
    CHierarchyObject::PostLoad();
    PublishedItemLogicSettings().Publish(std::static_pointer_cast<CItemLogicSettings>(GetSelf()));
}

void CItemLogicSettings::DetachAll()
{
    CHierarchyObject::DetachAll();
    PublishedItemLogicSettings().Withdraw(this);
}

bool CItemLogicSettings::DropItemOnWrongMove()
{
    // The shared pointer keeps the settings alive between the null test and the read, even if they
    // are withdrawn meanwhile.
    std::shared_ptr<CItemLogicSettings> settings = PublishedItemLogicSettings().Get();
    return settings && settings->m_DropItemOnWrongMove;
}

TOVIK_IMPLEMENT_CLASS(CItemLogicSettings, 0)
{
    bind.Field("Drop Item On Wrong Move", &CItemLogicSettings::m_DropItemOnWrongMove);
}

} // namespace Tovik

// The key trigger's key release and its binding block.
#include "game/scene/key_trigger.h"

#include "hierarchy/hierarchy_lists.h"
#include "reflection/class_binder.h"

namespace Tovik {

CKeyTrigger::CKeyTrigger() = default;
CKeyTrigger::~CKeyTrigger() = default;

void CKeyTrigger::HandleKeyUp(int key)
{
    CWidget::HandleKeyUp(key);
    if (key == m_Character && (m_debugMode || !m_DebugModeOnly))
        FireEvent("OnKeyPressed");
}

TOVIK_IMPLEMENT_CLASS(CKeyTrigger, 0)
{
    bind.Field("Character", &CKeyTrigger::m_Character, FIELD_EDITOR_40);
    bind.Field("Debug mode only", &CKeyTrigger::m_DebugModeOnly);
    bind.EventSlot("OnKeyPressed").Values(&MakeActionClassList);
}

} // namespace Tovik

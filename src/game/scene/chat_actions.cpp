// The chat action and condition: starting a chat, asking whether a state was reached, and their bindings.
#include "game/scene/chat_actions.h"

#include "game/scene/chat.h"
#include "reflection/class_binder.h"

namespace Tovik {

// Both classes keep just a reference to their target and resolve it on each call, so a target that
// does not resolve gives false or an empty pointer.
CInvokeChatAction::CInvokeChatAction() = default;
CInvokeChatAction::~CInvokeChatAction() = default;

bool CInvokeChatAction::Execute()
{
    std::shared_ptr<CChat> chat = m_TargetChat.Lock();
    // True means the conversation has begun, not finished; the panel plays it on over later
    // updates.
    return chat && chat->Start();
}

std::shared_ptr<CHierarchyObject> CInvokeChatAction::GetOpenedAnswer()
{
    return m_TargetChat.Lock();
}

TOVIK_IMPLEMENT_CLASS(CInvokeChatAction, 0)
{
    bind.Field("Target Chat", &CInvokeChatAction::m_TargetChat);
}

CIsChatStateReachedCondition::CIsChatStateReachedCondition() = default;
CIsChatStateReachedCondition::~CIsChatStateReachedCondition() = default;

bool CIsChatStateReachedCondition::Evaluate()
{
    std::shared_ptr<CChatState> state = m_TargetState.Lock();
    // The panel sets the flag before it fires "OnFirstShow", so this already holds for actions run
    // by that event.
    return state && state->m_Reached;
}

TOVIK_IMPLEMENT_CLASS(CIsChatStateReachedCondition, 0)
{
    bind.Field("Target State", &CIsChatStateReachedCondition::m_TargetState);
}

} // namespace Tovik

// The story logic of chats: CInvokeChatAction starts a chat on the chat panel, and
// CIsChatStateReachedCondition holds once a chat state has been shown to the player.
#pragma once

#include "logic/actions/action_logic.h"
#include "logic/conditions/condition.h"

namespace Tovik {

class CChat;
class CChatState;

class CInvokeChatAction : public CActionLogic {
    TOVIK_CLASS(CInvokeChatAction, CActionLogic)
public:
    CInvokeChatAction();
    ~CInvokeChatAction() override;

    // True when the chat panel took the conversation; false without a chat.
    bool Execute() override;
    // The chat it starts.
    std::shared_ptr<CHierarchyObject> GetOpenedAnswer() override;

    reference_ptr<CChat> m_TargetChat;
};

class CIsChatStateReachedCondition : public CCondition {
    TOVIK_CLASS(CIsChatStateReachedCondition, CCondition)
public:
    CIsChatStateReachedCondition();
    ~CIsChatStateReachedCondition() override;

    // The state's "Reached"; false without a state.
    bool Evaluate() override;

    reference_ptr<CChatState> m_TargetState;
};

} // namespace Tovik

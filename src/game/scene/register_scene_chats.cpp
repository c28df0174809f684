// The chat family's class list, in registration order.
#include "game/scene/register_scene_chats.h"

#include "game/scene/chat.h"
#include "game/scene/chat_actions.h"
#include "game/scene/chat_panel.h"

namespace Tovik {

void RegisterSceneChatClasses()
{
    CChat::GetStaticClass();
    CChatState::GetStaticClass();
    CChatOption::GetStaticClass();
    CChatPanel::GetStaticClass();
    CInvokeChatAction::GetStaticClass();
    CIsChatStateReachedCondition::GetStaticClass();
}

} // namespace Tovik

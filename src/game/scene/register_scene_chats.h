// The registration of the chat family: the chat, its states and options, the chat panel, and the chat
// action and condition.
#pragma once

namespace Tovik {

// Touches every class of the family in registration order; the game folder's registration calls it.
void RegisterSceneChatClasses();

} // namespace Tovik

// The reference template instances for the chat classes, which chats, their options, the chat panel and
// the chat action and condition point at; each is instantiated once here.
#include "reflection/reference_family.h"

#include "game/scene/chat.h"
#include "widgets/label_variants.h"

namespace Tovik {

TOVIK_REFERENCE_FAMILY(CChat);
TOVIK_REFERENCE_FAMILY(CChatState);
TOVIK_REFERENCE_VECTOR_FAMILY(CChatOption);
TOVIK_REFERENCE_VECTOR_FAMILY(CLabel);

} // namespace Tovik

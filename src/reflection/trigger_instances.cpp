// The event instance and definition templates for the event signatures in use.
#include "reflection/trigger.h"

namespace Tovik {

template class CTriggerImpl<void()>;
template class CTriggerImpl<void(bool)>;
template class CTriggerImpl<void(vec2)>;
template class CTriggerImpl<void(SDragGestureEventInfo*)>;
template class CTriggerImpl<void(SGrabGestureEventInfo*)>;
template class cTriggerDefImpl<void()>;
template class cTriggerDefImpl<void(bool)>;
template class cTriggerDefImpl<void(vec2)>;
template class cTriggerDefImpl<void(SDragGestureEventInfo*)>;
template class cTriggerDefImpl<void(SGrabGestureEventInfo*)>;

} // namespace Tovik

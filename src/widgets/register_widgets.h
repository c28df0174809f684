// The widget unit's class list: touches every widget class for registration, in the unit's order.
#pragma once

namespace Tovik {

// Called by RegisterEngineClasses, before InitializeReflection.
void RegisterWidgetClasses();

} // namespace Tovik

// The registration of the actions and conditions: touches every class and installs the hierarchy's
// firing and condition hooks.
#pragma once

namespace Tovik {

void RegisterLogicClasses();

} // namespace Tovik
